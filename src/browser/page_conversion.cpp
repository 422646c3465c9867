#include "browser/page_conversion.h"

#include <string>
#include <string_view>

#include "browser/browser_properties.h"
#include "browser/com_check.h"
#include "browser/document_text.h"
#include "browser/font_names.h"
#include "browser/frames.h"
#include "browser/helper_interface.h"
#include "browser/link_encoding.h"
#include "browser/shared_state.h"
#include "browser/wide_string_conversion.h"
#include "engine/convert_script.h"
#include "engine/convert_stream.h"
#include "engine/detect_encoding.h"
#include "platform/browser/html_document.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"

namespace browser {
namespace {

using engine::TTextEncoding;
using platform::Bstr;
using platform::ComPtr;
using platform::Variant;

bool IsBig5Name(std::string_view charset) {
  return charset == "big5";
}
bool IsGbName(std::string_view charset) {
  return charset == "gb2312" || charset == "gb18030" || charset == "hz-gb-2312";
}
bool IsUnicodeName(std::string_view charset) {
  return charset == "utf-8" || charset == "unicode" || charset == "unicodefffe";
}

// The declared character set, lower-cased in ASCII only; units beyond ASCII never match a name.
struct DeclaredCharset {
  WideString wide;
  std::string narrow;
};

DeclaredCharset LowerCharset(std::u16string_view text) {
  DeclaredCharset out;
  for (char16_t unit : text) {
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    out.wide.push_back(unit);
    out.narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
  return out;
}

// What OrigCharset records for a page: its own name, or for a mislabelled page the other
// script's; nothing for a mislabelled HZ page, whose real code page is unknown.
const char16_t* OrigCharsetFor(const DeclaredCharset& charset, bool mislabelled) {
  if (!mislabelled) return charset.wide.c_str();
  if (IsBig5Name(charset.narrow)) return u"gb2312";
  if (charset.narrow == "gb2312" || charset.narrow == "gb18030") return u"big5";
  return nullptr;
}

TTextEncoding PageModeFor(std::string_view charset, TConvDirection direction) {
  if (IsBig5Name(charset)) return engine::teBig5;
  if (IsGbName(charset)) return engine::teGBK;
  return direction == engine::cdToTraditional ? engine::teGBK : engine::teBig5;
}

void PutCharset(IHTMLDocument2* document, std::u16string_view charset) {
  Bstr text(charset);
  OleCheck(document->put_charset(text.Get()));
}

// Asks the helper, published on the browser or else on the top-level browser, to watch the
// browser's forms. No helper published: nothing.
void HookHelperForms(IWebBrowser2* browser, IWebBrowser2* top) {
  const std::u16string name = HelperPropertyName();
  Variant helper = GetBrowserProperty(browser, name);
  if (HoldsNothing(*helper) && top) helper = GetBrowserProperty(top, name);
  if (helper->vt != VT_DISPATCH || !helper->pdispVal) return;
  ComPtr<IIEBrowserHelper> hooks;
  OleCheck(helper->pdispVal->QueryInterface(IIEBrowserHelper::kIid, hooks.PutVoid()));
  if (!hooks) OleCheck(E_NOINTERFACE);
  hooks->HookForms(browser);
}

// The first head of a long body text that the charset test converts, enough for the vote of
// a text of mostly Chinese; each next one is four times longer.
constexpr std::size_t kFirstHead = 6144;

engine::AnsiString Utf16LeBytes(std::u16string_view text) {
  engine::AnsiString bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

// The text's first `units` units and on to the next line break, without it; the whole text
// when no line break follows.
std::u16string_view HeadOf(std::u16string_view text, std::size_t units) {
  if (units >= text.size()) return text;
  const std::size_t end = text.find(u'\n', units);
  return end == std::u16string_view::npos ? text : text.substr(0, end);
}

// The text in `target`'s code page as ConvertStream makes it, or as much of its start as
// decides the detector's verdict.
engine::AnsiString BytesForDetection(std::u16string_view text, TTextEncoding target,
                                     TConvDirection direction) {
  // The script that ConvertStream converts to on the way to the target.
  const TConvDirection script = target == engine::teBig5 ? engine::cdToTraditional : direction;
  // A head cut before a line break converts to the start of what the whole text converts to
  // when the engine allows a cut there; every other step of the way works unit by unit.
  const bool by_heads =
      text.size() > kFirstHead && engine::ScriptConverter(script).CutsBefore(u'\n');
  for (std::size_t units = kFirstHead; by_heads && units < text.size(); units *= 4) {
    const std::u16string_view head = HeadOf(text, units);
    if (head.size() == text.size()) break;
    engine::AnsiString bytes = Utf16LeBytes(head);
    engine::ConvertStream(bytes, engine::teUTF16LE, target, direction, false);
    if (engine::DetectionSettledWithin(bytes)) return bytes;
  }
  engine::AnsiString bytes = Utf16LeBytes(text);
  engine::ConvertStream(bytes, engine::teUTF16LE, target, direction, false);
  return bytes;
}

}  // namespace

bool TextMatchesCharset(std::u16string_view text, TConvDirection direction,
                        std::string_view charset) {
  if (text.empty()) return true;
  TTextEncoding target;
  if (IsBig5Name(charset))
    target = engine::teBig5;
  else if (IsGbName(charset))
    target = engine::teGBK;
  else
    return true;
  const TTextEncoding detected =
      engine::DetectEncoding(BytesForDetection(text, target, direction)).encoding;
  return detected == target || detected == engine::teUnknown;
}

bool CharsetIsTarget(TConvDirection direction, std::string_view charset) {
  if (direction == engine::cdToTraditional) return IsBig5Name(charset);
  if (direction == engine::cdToSimplified) return IsGbName(charset);
  return false;
}

int ClassifyHanKana(std::u16string_view text) {
  std::size_t han = 0;
  std::size_t kana = 0;
  // The ranges do not overlap, so both counts can be taken without branches (a body text is
  // long).
  for (const char16_t unit : text) {
    han += static_cast<unsigned>(unit - 0x4E00u <= 0x9FFFu - 0x4E00u) |
           static_cast<unsigned>(unit - 0xF900u <= 0xFAFFu - 0xF900u);
    kana += static_cast<unsigned>(unit - 0x3041u <= 0x30FEu - 0x3041u) |
            static_cast<unsigned>(unit - 0xFF61u <= 0xFFEEu - 0xFF61u);
  }
  if (han == 0 && kana == 0) return 0;
  return han > kana ? 1 : 2;
}

void ConvertPage(IWebBrowser2* browser, TConvDirection direction, bool forced, bool automatic) {
  PageDecision ignored;
  ConvertPage(browser, direction, forced, automatic, ignored);
}

void ConvertPage(IWebBrowser2* browser, TConvDirection direction, bool forced, bool automatic,
                 PageDecision& decision) {
  decision = PageDecision();
  if (!browser) return;
  const ComPtr<IHTMLDocument2> document = HtmlDocument(*browser);
  if (!document) return;

  Bstr charset_text;
  OleCheck(document->get_charset(charset_text.Put()));
  const DeclaredCharset charset = LowerCharset(charset_text.view());
  const std::string& name = charset.narrow;
  if (!forced && !IsBig5Name(name) && !IsGbName(name) && !IsUnicodeName(name)) return;

  const Settings settings = SharedState::Get().Snapshot();
  const ComPtr<IWebBrowser2> top = GetTopLevelBrowser(browser);

  ComPtr<IHTMLElement> body;
  OleCheck(document->get_body(body.Put()));
  if (!body) OleCheck(E_POINTER);
  Bstr body_text_bstr;
  OleCheck(body->get_innerText(body_text_bstr.Put()));
  const std::u16string_view body_text = body_text_bstr.view();

  bool mislabelled = false;
  if (TextMatchesCharset(body_text, direction, name)) {
    if (!forced && CharsetIsTarget(direction, name)) return;
  } else {
    mislabelled = true;
  }
  const TTextEncoding page_mode = PageModeFor(name, direction);
  decision = {true, mislabelled, page_mode};

  // Recorded once per page: a later conversion, in either direction, keeps the first value.
  if (ReadOrigCharset(browser).empty()) {
    if (const char16_t* orig = OrigCharsetFor(charset, mislabelled))
      WriteOrigCharset(browser, orig);
  }

  Bstr title;
  OleCheck(document->get_title(title.Put()));
  if (ClassifyHanKana(title.view()) == 1) {
    WideString converted;
    ConvertWideString(WideString(title.view()), direction, page_mode, mislabelled, converted);
    Bstr new_title(converted);
    OleCheck(document->put_title(new_title.Get()));
  }

  // A mislabelled page goes on whatever its text looks like: its text cannot be trusted.
  if (!mislabelled) {
    const int kind = ClassifyHanKana(body_text);
    if (kind == 0 || (kind == 2 && !forced)) return;
  }

  if (settings.alter_charset) ConvertLinks(document.Get(), page_mode, mislabelled);

  ComPtr<IHTMLDocument3> document3;
  OleCheck(document.As(&document3));
  ComPtr<IHTMLElement> root;
  OleCheck(document3->get_documentElement(root.Put()));
  ComPtr<IHTMLDOMNode> root_node;
  if (root) OleCheck(root.As(&root_node));
  ConvertTextNodes(root_node.Get(), direction, mislabelled, page_mode);

  ConvertFontFaces(document.Get(), direction, page_mode, mislabelled);
  ConvertBaseFontFaces(document.Get(), direction, page_mode, mislabelled);
  ConvertInlineStyles(document.Get(), direction, page_mode, mislabelled);
  ConvertInputValues(document.Get(), direction, page_mode, mislabelled);
  ConvertAltTitle(document.Get(), direction, page_mode, mislabelled);
  ConvertStyleSheets(document.Get(), direction, page_mode, mislabelled);

  if (IsUnicodeName(name)) return;

  if (!automatic && settings.alter_charset) {
    if (forced) {
      // A page still arriving would be decoded in the old character set; stop it first.
      READYSTATE state = READYSTATE_UNINITIALIZED;
      OleCheck(browser->get_ReadyState(&state));
      if (state < READYSTATE_COMPLETE) OleCheck(browser->Stop());
    }
    PutCharset(document.Get(), direction == engine::cdToTraditional ? u"big5" : u"gb2312");
    if (settings.helper_enabled && forced) HookHelperForms(browser, top.Get());
  } else if (mislabelled) {
    if (IsBig5Name(name))
      PutCharset(document.Get(), u"gb2312");
    else if (name == "gb2312" || name == "gb18030")
      PutCharset(document.Get(), u"big5");
  }
}

void ConvertPageWithFrames(IWebBrowser2* browser, TConvDirection direction, bool forced,
                           bool automatic) noexcept {
  ConvertPageWithFrames(browser, direction, forced, automatic, nullptr);
}

void ConvertPageWithFrames(IWebBrowser2* browser, TConvDirection direction, bool forced,
                           bool automatic, const PageDecisionSink& sink) noexcept {
  try {
    if (!browser) return;
    PageDecision decision;
    try {
      ConvertPage(browser, direction, forced, automatic, decision);
    } catch (...) {
      if (sink) sink(browser, decision, true);
      throw;
    }
    if (sink) sink(browser, decision, false);
    const int count = GetFrameCount(browser);
    for (int i = 0; i < count; ++i) {
      // A failing look-up ends this loop; a failing frame only skips its own subtree.
      const ComPtr<IWebBrowser2> frame = GetFrameBrowser(browser, i);
      if (frame) ConvertPageWithFrames(frame.Get(), direction, forced, automatic, sink);
    }
  } catch (...) {
  }
}

}  // namespace browser
