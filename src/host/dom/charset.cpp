/*
 * Works out the charset of a page, decodes its bytes to UTF-16 and encodes text back to bytes.
 * Detection yields a canonical name, which CodePageOfCharset turns into a code page, and both
 * directions branch on that number. A new charset therefore needs an alias and a code page, plus a
 * branch each way if the platform cannot convert it. TextEncoder takes text in pieces through Add
 * and holds state between them, so Finish has to come last to flush it. EncodeText does the same
 * for text in one piece.
 */
#include "host/dom/charset.h"

#include <algorithm>
#include <optional>

#include "host/console_text.h"
#include "host/dom/node.h"
#include "platform/win32/code_page_strings.h"

namespace host::dom {
namespace {

// These three are converted by the code here and are not passed to the platform's converters; HZ
// goes by way of code page 936.
constexpr UINT kUtf16Le = 1200;
constexpr UINT kUtf16Be = 1201;
constexpr UINT kHz = 52936;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// One <meta ...> tag's attributes, read the way a browser's prescan reads them.
struct MetaTag {
  // The values are lower-case, as the text they are cut from is. has_charset tells an empty
  // charset attribute from none at all.
  std::string charset, http_equiv, content;
  bool has_charset = false;
};

// Starts just after "<meta" and leaves pos at the closing '>' or at the end of the text, where the
// caller's search goes on. The text must already be lower-case, because the names are compared as
// they stand.
MetaTag ReadMetaAttributes(std::string_view text, std::size_t& pos) {
  MetaTag tag;
  const std::size_t n = text.size();
  // Each round moves pos forward: the name takes at least one character, or, when an '=' comes
  // first, the '=' is consumed with an empty name.
  while (pos < n) {
    while (pos < n && (IsSpace(text[pos]) || text[pos] == '/')) ++pos;
    if (pos >= n || text[pos] == '>') break;
    const std::size_t name_start = pos;
    while (pos < n && !IsSpace(text[pos]) && text[pos] != '=' && text[pos] != '>' &&
           text[pos] != '/')
      ++pos;
    const std::string_view name = text.substr(name_start, pos - name_start);
    while (pos < n && IsSpace(text[pos])) ++pos;
    std::string_view value;
    // An attribute without '=' keeps an empty value.
    if (pos < n && text[pos] == '=') {
      ++pos;
      while (pos < n && IsSpace(text[pos])) ++pos;
      if (pos < n && (text[pos] == '"' || text[pos] == '\'')) {
        const char quote = text[pos++];
        const std::size_t end = text.find(quote, pos);
        // An unclosed quote takes the rest of the text as its value, and pos then ends the loop.
        const std::size_t stop = end == std::string_view::npos ? n : end;
        value = text.substr(pos, stop - pos);
        pos = stop == n ? n : stop + 1;
      } else {
        // An unquoted value ends at a space but not at '/'. So content=text/html; charset=gbk
        // gives the content "text/html;", and charset=gbk is then read as an attribute of its own.
        const std::size_t start = pos;
        while (pos < n && !IsSpace(text[pos]) && text[pos] != '>') ++pos;
        value = text.substr(start, pos - start);
      }
    }
    // The first charset attribute of a tag counts; for http-equiv and content the last one does.
    if (name == "charset" && !tag.has_charset) {
      tag.charset = std::string(value);
      tag.has_charset = true;
    } else if (name == "http-equiv") {
      tag.http_equiv = std::string(value);
    } else if (name == "content") {
      tag.content = std::string(value);
    }
  }
  return tag;
}

// A page whose declaration could be read as ASCII is not in UTF-16, whatever it says: as the
// HTML standard has it, it is read as UTF-8. Only a byte-order mark makes a page UTF-16.
std::string ReadableCharset(std::string charset) {
  return charset == "unicode" || charset == "unicodefffe" ? "utf-8" : charset;
}

// "text/html; charset=gbk" gives "gbk".
std::string CharsetOfContent(std::string_view content) {
  std::size_t pos = content.find("charset");
  if (pos == std::string_view::npos) return {};
  // Steps over the seven letters of "charset". Only the first place where the word occurs is
  // looked at, and without an '=' after it the result is empty.
  pos += 7;
  while (pos < content.size() && IsSpace(content[pos])) ++pos;
  if (pos >= content.size() || content[pos] != '=') return {};
  ++pos;
  while (pos < content.size() && IsSpace(content[pos])) ++pos;
  if (pos < content.size() && (content[pos] == '"' || content[pos] == '\'')) {
    const char quote = content[pos++];
    const std::size_t end = content.find(quote, pos);
    // With no closing quote, the rest of the content is the name.
    return std::string(content.substr(pos, end == std::string_view::npos ? end : end - pos));
  }
  const std::size_t start = pos;
  while (pos < content.size() && !IsSpace(content[pos]) && content[pos] != ';') ++pos;
  return std::string(content.substr(start, pos - start));
}

// The bytes 60 4F give U+4F60 in little-endian order. A byte left over at the end becomes U+FFFD,
// which is the extra unit in the reserve. A byte-order mark is not removed here.
std::u16string DecodeUtf16(std::string_view bytes, bool big_endian) {
  std::u16string text;
  text.reserve(bytes.size() / 2 + 1);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    text += static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  }
  if (bytes.size() % 2 != 0) text += u'\uFFFD';
  return text;
}

// HZ is GB2312 in 7 bits: "~{" enters GB mode, where each byte pair is a GB2312 character
// less 0x80 per byte; "~}" leaves it; "~~" is "~", "~" before a line break joins lines.
std::string HzToGb(std::string_view bytes) {
  // "~{VP~}" gives D6 D0: the markers vanish, and 0x56 and 0x50 get their high bit back. The
  // result is meant for code page 936.
  std::string gb;
  bool gb_mode = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // A '~' before any other character is no escape and falls through as an ordinary one.
    if (c == '~' && i + 1 < bytes.size()) {
      const char next = bytes[i + 1];
      if (next == '{' || next == '}' || next == '~' || next == '\n') {
        ++i;
        if (next == '{') gb_mode = true;
        if (next == '}') gb_mode = false;
        if (next == '~') gb += '~';
        continue;
      }
    }
    // Line breaks stay as they are even in GB mode, and do not end it.
    if (gb_mode && c != '\n' && c != '\r')
      gb += static_cast<char>(static_cast<unsigned char>(c) | 0x80);
    else
      gb += c;
  }
  return gb;
}

// A decimal HTML reference: U+4F60 gives "&#20320;".
std::string Reference(char32_t code_point) {
  return "&#" + std::to_string(static_cast<unsigned long>(code_point)) + ";";
}

// The text in the code page; nullopt when any unit needed the default character.
std::optional<std::string> EncodeStrict(UINT code_page, std::u16string_view text) {
  std::string bytes;
  bool used_default = false;
  if (!platform::WideToCodePage(code_page, text, bytes, nullptr, &used_default) || used_default)
    return std::nullopt;
  return bytes;
}

// Calls `each(units, code_point)` for every character, a surrogate pair as one.
template <typename Each>
void ForEachCharacter(std::u16string_view text, Each each) {
  // A surrogate without its partner is passed on as a single unit, with its own value as the code
  // point.
  for (std::size_t i = 0; i < text.size();) {
    const char16_t unit = text[i];
    std::size_t length = 1;
    char32_t code_point = unit;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      length = 2;
      code_point = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
    }
    each(text.substr(i, length), code_point);
    i += length;
  }
}

// Encodes a chunk at a time and goes character by character only through a chunk that does not fit
// whole, so one rare character slows down at most 512 units and not the entire text.
void EncodeWithReferences(UINT code_page, std::u16string_view text, std::string& out) {
  constexpr std::size_t kChunk = 512;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t length = std::min(kChunk, text.size() - start);
    // Never split a surrogate pair between two chunks.
    if (start + length < text.size() && text[start + length - 1] >= 0xD800 &&
        text[start + length - 1] < 0xDC00 && length > 1)
      --length;
    const std::u16string_view chunk = text.substr(start, length);
    if (std::optional<std::string> bytes = EncodeStrict(code_page, chunk)) {
      out += *bytes;
    } else {
      ForEachCharacter(chunk, [&](std::u16string_view units, char32_t code_point) {
        // A pair is tried as a whole, since half of one has no encoding of its own. In Big5, 页
        // fails here and becomes "&#39029;".
        std::optional<std::string> one = EncodeStrict(code_page, units);
        if (one)
          out += *one;
        else  // ASCII stays markup even when the machine lacks the code page
          out += code_point < 0x80 ? std::string(1, static_cast<char>(code_point))
                                   : Reference(code_point);
      });
    }
    start += length;
  }
}

// `gb_mode` carries HZ's state from one piece to the next.
void EncodeHz(std::u16string_view text, bool& gb_mode, std::string& out) {
  ForEachCharacter(text, [&](std::u16string_view units, char32_t code_point) {
    // ASCII skips the encoder, as HZ writes it outside GB mode.
    std::optional<std::string> gb =
        code_point < 0x80 ? std::optional<std::string>() : EncodeStrict(936, units);
    // Code page 936 holds more than HZ can carry. Both bytes must be at least 0xA1, because
    // clearing the high bit of a pair such as 81 40 would give bytes that read back as something
    // else. Such characters become references.
    const bool in_gb2312 = gb && gb->size() == 2 && static_cast<unsigned char>((*gb)[0]) >= 0xA1 &&
                           static_cast<unsigned char>((*gb)[1]) >= 0xA1;
    if (in_gb2312) {
      if (!gb_mode) out += "~{";
      gb_mode = true;
      for (char byte : *gb) out += static_cast<char>(static_cast<unsigned char>(byte) & 0x7F);
      return;
    }
    // Whatever is not a GB2312 pair leaves GB mode first, line breaks included, so no line ends
    // inside it.
    if (gb_mode) out += "~}";
    gb_mode = false;
    // A single '~' could be read back as the start of an escape.
    if (code_point == '~')
      out += "~~";
    else if (code_point < 0x80)
      out += static_cast<char>(code_point);
    else
      out += Reference(code_point);
  });
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}

}  // namespace

// Trims and lower-cases the label, then looks it up: " GBK " gives "gb2312". An unknown label
// comes back in lower case and is not refused; CodePageOfCharset later treats it as 1252. An empty
// result means that nothing was declared.
std::string CanonicalCharset(std::string_view label) {
  while (!label.empty() && IsSpace(label.front())) label.remove_prefix(1);
  while (!label.empty() && IsSpace(label.back())) label.remove_suffix(1);
  const std::string name = AsciiLower(label);
  struct Alias {
    std::string_view label, canonical;
  };
  static constexpr Alias kAliases[] = {
      {"gbk", "gb2312"},
      {"x-gbk", "gb2312"},
      {"gb2312", "gb2312"},
      {"euc-cn", "gb2312"},
      {"big5", "big5"},
      {"big5-hkscs", "big5"},
      {"cn-big5", "big5"},
      {"x-x-big5", "big5"},
      {"gb18030", "gb18030"},
      {"hz-gb-2312", "hz-gb-2312"},
      {"utf-8", "utf-8"},
      {"utf8", "utf-8"},
      {"utf-16", "unicode"},
      {"utf-16le", "unicode"},
      {"utf-16be", "unicodefffe"},
  };
  for (const Alias& alias : kAliases)
    if (name == alias.label) return std::string(alias.canonical);
  return name;
}

// Tries a byte-order mark, then the first meta tag with a usable charset attribute, then the first
// usable http-equiv declaration, and last a guess from the system code page. The values returned
// are the canonical name, the length of the mark, and whether the page itself named the charset.
DeclaredCharset DetectCharset(std::string_view bytes, UINT system_code_page) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return {"utf-8", 3, true};
  if (bytes.starts_with("\xFF\xFE")) return {"unicode", 2, true};
  if (bytes.starts_with("\xFE\xFF")) return {"unicodefffe", 2, true};

  // Only the first 1024 bytes are searched. Lower-casing them lets tags, names and values match in
  // any case.
  const std::string head = AsciiLower(bytes.substr(0, 1024));
  std::string from_http_equiv;
  for (std::size_t pos = head.find("<meta"); pos != std::string::npos;
       pos = head.find("<meta", pos)) {
    pos += 5;
    // Turns away longer names such as "<metadata". pos is already past the match, so the search
    // cannot find it again.
    if (pos < head.size() && !IsSpace(head[pos]) && head[pos] != '/') continue;
    const MetaTag tag = ReadMetaAttributes(head, pos);
    if (tag.has_charset && !CanonicalCharset(tag.charset).empty())
      return {ReadableCharset(CanonicalCharset(tag.charset)), 0, true};
    // Kept aside and not returned at once, because a charset attribute in a later tag outranks it:
    // gbk here and then charset=utf-8 gives utf-8.
    if (from_http_equiv.empty() && tag.http_equiv == "content-type")
      from_http_equiv = ReadableCharset(CanonicalCharset(CharsetOfContent(tag.content)));
  }
  if (!from_http_equiv.empty()) return {from_http_equiv, 0, true};

  switch (system_code_page) {
    case 936:
    case 54936:
      return {"gb2312", 0, false};
    case 950:
      return {"big5", 0, false};
    default:
      return {"windows-1252", 0, false};
  }
}

// Expects a canonical name. "gbk" itself would fall through to 1252, so labels have to go through
// CanonicalCharset first.
UINT CodePageOfCharset(std::string_view charset) {
  if (charset == "gb2312") return 936;
  if (charset == "gb18030") return 54936;
  if (charset == "big5") return 950;
  if (charset == "utf-8") return CP_UTF8;
  if (charset == "unicode") return kUtf16Le;
  if (charset == "unicodefffe") return kUtf16Be;
  if (charset == "hz-gb-2312") return kHz;
  return 1252;
}

std::u16string DecodeText(std::string_view bytes, std::string_view charset) {
  const UINT code_page = CodePageOfCharset(charset);
  if (code_page == kUtf16Le || code_page == kUtf16Be)
    return DecodeUtf16(bytes, code_page == kUtf16Be);
  std::optional<std::u16string> text = code_page == kHz
                                           ? platform::CodePageToWide(936, HzToGb(bytes))
                                           : platform::CodePageToWide(code_page, bytes);
  if (text) return *text;
  // When the platform cannot convert the code page, each byte becomes the unit of the same value,
  // 0xE9 giving U+00E9, so that ASCII markup still parses.
  std::u16string latin1;
  for (char c : bytes) latin1 += static_cast<char16_t>(static_cast<unsigned char>(c));
  return latin1;
}

// UTF-16 output begins with its byte-order mark, without which DetectCharset would not take it for
// UTF-16: "a" in "unicode" comes out as FF FE 61 00. UTF-8 gets no mark.
TextEncoder::TextEncoder(std::string_view charset)
    : code_page_(CodePageOfCharset(charset)),
      bytes_(code_page_ == kUtf16Le   ? "\xFF\xFE"
             : code_page_ == kUtf16Be ? "\xFE\xFF"
                                      : "") {}

void TextEncoder::Add(std::u16string_view text) {
  // Declared outside the block because text becomes a view of it and is used to the end of the
  // function.
  std::u16string joined;
  if (pending_) {
    joined = pending_ + std::u16string(text);
    text = joined;
    pending_ = 0;
  }
  // A pair cut between two pieces is encoded whole with the next one.
  if (!text.empty() && IsHighSurrogate(text.back())) {
    // An empty piece passes through here as well: the held unit is taken up, found at the end
    // again and kept for the next call.
    pending_ = text.back();
    text.remove_suffix(1);
  }
  Encode(text);
}

std::string TextEncoder::Finish() {
  // The other half never came, so the unit is encoded alone; in UTF-8 it becomes U+FFFD.
  if (pending_) Encode(std::u16string_view(&pending_, 1));
  pending_ = 0;
  // Comes after the held unit, whose encoding may itself close GB mode, so that "~}" is written
  // once at most.
  if (gb_mode_) bytes_ += "~}";
  gb_mode_ = false;
  // Hands over the buffer, and the constructor's mark with it. Text added afterwards would have no
  // mark.
  return std::move(bytes_);
}

void TextEncoder::Encode(std::u16string_view text) {
  if (code_page_ == CP_UTF8) {
    bytes_ += Utf16ToUtf8(text);
  } else if (code_page_ == kHz) {
    EncodeHz(text, gb_mode_, bytes_);
  } else if (code_page_ == kUtf16Le || code_page_ == kUtf16Be) {
    const bool big_endian = code_page_ == kUtf16Be;
    for (char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      // U+4F60 is written as 4F 60 in big-endian order and as 60 4F in little-endian.
      bytes_ += big_endian ? high : low;
      bytes_ += big_endian ? low : high;
    }
  } else {
    EncodeWithReferences(code_page_, text, bytes_);
  }
}

std::string EncodeText(std::u16string_view text, std::string_view charset) {
  TextEncoder encoder(charset);
  encoder.Add(text);
  return encoder.Finish();
}

// Gives the two UTF-16 names a label that CanonicalCharset maps back to the same name: "unicode"
// becomes "utf-16" and returns as "unicode". Other names are their own labels.
std::string CharsetLabel(std::string_view charset) {
  if (charset == "unicode") return "utf-16";
  if (charset == "unicodefffe") return "utf-16be";
  return std::string(charset);
}

}  // namespace host::dom
