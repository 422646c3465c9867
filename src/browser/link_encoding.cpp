/*
 * Each link goes through ConvertLinks, which skips plain-ASCII and non-text hrefs and then lets
 * IsLocalLink choose the route: a local link is at most repaired and written back as characters,
 * another goes through ReencodeLink and comes back as percent escapes. The local tests lower-case
 * their text in the system code page that SharedState holds, while ReencodeLink works in the
 * page's own code page.
 */
#include "browser/link_encoding.h"

#include "browser/com_check.h"
#include "browser/shared_state.h"
#include "browser/wide_string_conversion.h"
#include "engine/code_page_text.h"
#include "engine/detect_encoding.h"
#include "engine/percent_encode.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"

namespace browser {
namespace {

using engine::AnsiString;
using engine::WideString;
using platform::ComPtr;

AnsiString LowerAscii(AnsiString text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

bool BeginsWithFile(std::string_view text) {
  return text.starts_with("file:");
}

}  // namespace

bool IsLocalDocument(IHTMLDocument2& document) {
  platform::Bstr url;
  OleCheck(document.get_URL(url.Put()));
  return BeginsWithFile(
      LowerAscii(engine::WideToCodePage(url.view(), SharedState::Get().SystemCodePage())));
}

bool IsLocalLink(IHTMLDocument2& document, const WideString& href) {
  const unsigned code_page = SharedState::Get().SystemCodePage();
  const WideString copy =
      engine::CodePageToWide(LowerAscii(engine::WideToCodePage(href, code_page)), code_page);
  if (IsLocalDocument(document) && copy.find(u"://") == WideString::npos) return true;
  return copy.starts_with(u"file:");
}

// The mislabelled flag flips the code page: teGBK with the flag set gives true != true, so Big5;
// teBig5 with it set gives GBK.
std::optional<WideString> ReencodeLink(const WideString& href, TTextEncoding page_mode,
                                       bool mislabelled) {
  if (engine::IsAsciiText(href)) return href;
  WideString text = href;
  if (mislabelled) FixCodePage(href, page_mode, text);
  // A mislabelled page's text really is in the other code page.
  const bool gbk = (page_mode == engine::teGBK) != mislabelled;
  bool used_default = false;
  const AnsiString bytes = engine::WideToCodePage(
      text, gbk ? engine::kGBKCodePage : engine::kBig5CodePage, '?', used_default);
  if (used_default) return std::nullopt;
  const AnsiString escaped = engine::PercentEncode(bytes);
  return WideString(escaped.begin(), escaped.end());
}

void ConvertLinks(IHTMLDocument2* document, TTextEncoding page_mode, bool mislabelled) {
  if (!document) return;
  const platform::Bstr name(u"href");
  ForEachItem<IHTMLElement>(*Links(*document), [&](IHTMLElement& element) {
    const AttributeValue href = GetAttributeValue(element, name.Get());
    if (href.kind != AttributeValue::kText || engine::IsAsciiText(href.text)) return;
    if (IsLocalLink(*document, href.text)) {
      if (!mislabelled) return;
      WideString repaired = href.text;
      FixCodePage(href.text, page_mode, repaired);
      SetAttributeText(element, name.Get(), repaired);
      return;
    }
    // Without a value the element is not touched, so the link keeps the href it had.
    if (const std::optional<WideString> encoded = ReencodeLink(href.text, page_mode, mislabelled))
      SetAttributeText(element, name.Get(), *encoded);
  });
}

}  // namespace browser
