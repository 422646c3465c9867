// The helper's watching of forms, and the conversion of what is typed into them when they are
// submitted: to the script of the page's own character set, unless that is already the script
// of the system's code page.
#include "browser/browser_helper.h"
#include "browser/browser_properties.h"
#include "browser/com_check.h"
#include "browser/document_text.h"
#include "browser/frames.h"
#include "browser/shared_state.h"
#include "browser/url_mask.h"
#include "platform/browser/html_document.h"
#include "platform/com/service_provider.h"
#include "platform/text_language.h"
#include "platform/win32/windows.h"

namespace browser {
namespace {

using platform::ComPtr;

bool IsGbCharset(const std::string& charset) {
  return charset == "gb2312" || charset == "hz-gb-2312" || charset == "gb18030";
}

// The member at position i of a form collection or of a form's controls.
template <typename List>
ComPtr<IDispatch> ItemAt(List& list, LONG i) {
  const platform::Variant index = platform::Variant::Adopt(platform::VariantI4(i));
  const platform::Variant zero = platform::Variant::Adopt(platform::VariantI4(0));
  ComPtr<IDispatch> item;
  OleCheck(list.item(*index, *zero, item.Put()));
  return item;
}

}  // namespace

HRESULT TIEBrowserHelper::HookForms(IWebBrowser2* browser) {
  const ComPtr<IIEBrowserHelper> hold(this);
  WatchForms(browser);
  return S_OK;
}

// Each form once, however often its document is watched: a form connected twice would have
// its values converted twice on one submit and every hot key run twice.
void TIEBrowserHelper::WatchForms(IWebBrowser2* browser) {
  if (!browser) return;
  try {
    const ComPtr<IHTMLDocument2> document = HtmlDocument(*browser);
    if (!document) return;
    ComPtr<IHTMLElementCollection> forms;
    OleCheck(document->get_forms(forms.Put()));
    if (!forms) return;
    LONG count = 0;
    OleCheck(forms->get_length(&count));
    for (LONG i = 0; i < count; ++i) {
      const ComPtr<IDispatch> item = ItemAt(*forms, i);
      ComPtr<IHTMLFormElement> form;
      // The forms after one that is missing or no form are not watched.
      if (!item || FAILED(item.As(&form)) || !form) return;
      ComPtr<IConnectionPointContainer> container;
      ComPtr<IConnectionPoint> point;
      if (FAILED(form.As(&container)) ||
          FAILED(container->FindConnectionPoint(DIID_HTMLFormElementEvents2, point.Put())) ||
          !point)
        continue;
      bool watched = false;
      for (const TFormCPInfo& sink : FormSinks)
        watched = watched || SameObject(sink.ConnectionPoint.Get(), point.Get());
      DWORD cookie = 0;
      if (watched || FAILED(point->Advise(Unknown(), &cookie)) || !cookie) continue;
      FormSinks.push_back({point, cookie});
    }
  } catch (const std::exception&) {
    // The forms connected so far stay connected and recorded.
  }
}

void TIEBrowserHelper::UnhookForms() {
  // Emptied first: an Unadvise may call back into this helper.
  const std::vector<TFormCPInfo> sinks = std::move(FormSinks);
  FormSinks.clear();
  for (const TFormCPInfo& sink : sinks) sink.ConnectionPoint->Unadvise(sink.Cookie);
}

void TIEBrowserHelper::HookFramesForms(IWebBrowser2* browser) {
  if (!browser) return;
  try {
    WatchForms(browser);
    const int count = GetFrameCount(browser);
    for (int i = 0; i < count; ++i)
      if (const ComPtr<IWebBrowser2> frame = GetFrameBrowser(browser, i))
        HookFramesForms(frame.Get());
  } catch (const std::exception&) {
    // Only this level's frames are left; the levels above go on.
  }
}

void TIEBrowserHelper::HandleFormSubmit(IHTMLEventObj* event) {
  ComPtr<IHTMLElement> source;
  OleCheck(event->get_srcElement(source.Put()));
  if (!source) OleCheck(E_POINTER);
  ComPtr<IHTMLFormElement> form;
  OleCheck(source.As(&form));
  ComPtr<IDispatch> dispatch;
  OleCheck(source->get_document(dispatch.Put()));
  ComPtr<IHTMLDocument2> document;
  OleCheck(dispatch ? dispatch.As(&document) : E_POINTER);
  platform::Bstr declared;
  OleCheck(document->get_charset(declared.Put()));
  std::string charset = LowerAnsi(AnsiText(std::u16string(declared.view())));

  if (SharedState::Get().Snapshot().alter_charset) {
    const ComPtr<IWebBrowser2> browser = GetDocumentBrowser(document.Get());
    if (!browser) return;
    const std::string orig = AnsiText(ReadOrigCharset(browser.Get()));
    if (!orig.empty() && !SameTextIgnoringCase(std::u16string(charset.begin(), charset.end()),
                                               std::u16string(orig.begin(), orig.end()))) {
      const platform::Bstr relabel(std::u16string(orig.begin(), orig.end()));
      OleCheck(document->put_charset(relabel.Get()));
      charset = orig;
    }
  }

  platform::PumpMessages();

  const Settings settings = SharedState::Get().Snapshot();
  if (!settings.convert_on_submit) return;
  // Typed text already in the system code page's script stays as it is.
  const platform::TextLanguage system = platform::LanguageOfCodePage(settings.system_code_page);
  if (system == platform::TextLanguage::kTraditional && charset == "big5") return;
  if (system == platform::TextLanguage::kSimplified && IsGbCharset(charset)) return;
  ConvertFormValues(form.Get(), charset);
}

void ConvertFormValues(IHTMLFormElement* form, const std::string& charset) {
  engine::TConvDirection direction;
  if (IsGbCharset(charset))
    direction = engine::cdToSimplified;
  else if (charset == "big5")
    direction = engine::cdToTraditional;
  else
    return;
  LONG count = 0;
  OleCheck(form->get_length(&count));
  const platform::Bstr value(u"value");
  for (LONG i = 0; i < count; ++i) {
    const ComPtr<IDispatch> item = ItemAt(*form, i);
    ComPtr<IHTMLElement> element;
    OleCheck(item ? item.As(&element) : E_POINTER);
    ConvertAttribute(*element, value.Get(), direction, engine::teUnknown, false);
  }
}

ComPtr<IWebBrowser2> GetDocumentBrowser(IHTMLDocument2* document) {
  ComPtr<IHTMLWindow2> window;
  OleCheck(document->get_parentWindow(window.Put()));
  ComPtr<IServiceProvider> services;
  OleCheck(window ? window.As(&services) : E_POINTER);
  ComPtr<IWebBrowser2> browser;
  if (FAILED(services->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, browser.PutVoid())))
    browser.Reset();
  return browser;
}

}  // namespace browser
