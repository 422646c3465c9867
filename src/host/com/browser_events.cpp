/*
 * Packs each browser event into a DISPPARAMS and hands it to a connection point. Window events go
 * through FireOnTop to the top-level browser's point; those about a page or frame pass through
 * FireAbout first, which puts the browser and URL in front. Key and submit events wrap a node as
 * the event's source and go through FireEvent to the form's or document's point. Arguments are
 * lent, so whatever stands behind them must live until FireInvoke returns.
 */
#include "host/com/browser_events.h"

#include <algorithm>

#include "host/com/html_document.h"
#include "host/com/html_node.h"
#include "host/com/open_browser.h"

namespace host::com {
namespace {

using platform::ComPtr;

// The result only points at `value` and owns nothing, so `value` must outlive the call.
VARIANT ByReference(VARIANT* value) {
  VARIANT out;
  VariantInit(&out);
  out.vt = VT_BYREF | VT_VARIANT;
  out.pvarVal = value;
  return out;
}

VARIANT BorrowedDispatch(IDispatch* object) {
  VARIANT out;
  VariantInit(&out);
  out.vt = VT_DISPATCH;
  out.pdispVal = object;  // borrowed: the caller holds the object for the call
  return out;
}

// Fires on the window's point, the arguments given in their declared order and borrowed.
void FireOnTop(WebBrowser& browser, DISPID id, std::vector<VARIANT> args, const EventShape& shape) {
  // Cut while still in declared order: a count of 1 keeps the browser and drops the URL, and a
  // count beyond the size changes nothing.
  if (shape.arguments) args.resize(std::min<std::size_t>(args.size(), *shape.arguments));
  // Invoke takes arguments last first: browser, URL becomes URL, browser.
  std::reverse(args.begin(), args.end());
  DISPID named = shape.named.value_or(0);
  DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  // Names pair with the front of the array, which now holds the last declared argument kept: the
  // URL when NavigateComplete2 passes both of its arguments.
  if (shape.named && !args.empty()) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  // Without arguments, as for OnQuit or a shape that keeps none, FireInvoke gets null and not an
  // empty block.
  browser.TopLevel()->events().FireInvoke(id, args.empty() ? nullptr : &params);
}

// An event about one browser and its URL, the URL as the shape asks.
void FireAbout(DISPID id, IWebBrowser2* target, const std::u16string& url,
               std::vector<VARIANT> more, const EventShape& shape) {
  WebBrowser* ours = AsWebBrowser(target);
  if (!ours) return;
  // Owns the string until the function returns; both forms of the argument below rely on it.
  platform::Variant text = platform::Variant::Adopt(platform::VariantBstr(url));
  VARIANT url_argument = ByReference(text.get());
  // A plain copy of the structure: it shares the string that `text` still frees.
  if (shape.url == EventShape::Url::kPlainString) url_argument = *text;
  // The type still says by reference, but nothing stands behind it.
  if (shape.url == EventShape::Url::kNullReference) url_argument.pvarVal = nullptr;
  // The target may be a frame's browser: sinks on the top browser's point tell pages apart by this
  // argument.
  std::vector<VARIANT> args{BorrowedDispatch(target), url_argument};
  args.insert(args.end(), more.begin(), more.end());
  // Held for the call: a sink may let the window go meanwhile.
  ComPtr<IWebBrowser2> hold(target);
  FireOnTop(*ours, id, std::move(args), shape);
}

HTMLDocument* DocumentObjectOf(IWebBrowser2* browser) {
  WebBrowser* ours = AsWebBrowser(browser);
  return ours ? &ours->DocumentObject() : nullptr;
}

void FireEvent(platform::ConnectionPoint& point, DISPID id, IHTMLEventObj* event) {
  VARIANT argument = BorrowedDispatch(event);
  DISPPARAMS params{&argument, nullptr, 1, 0};
  point.FireInvoke(id, &params);
}

}  // namespace

std::u16string BrowserUrl(IWebBrowser2* browser) {
  WebBrowser* ours = AsWebBrowser(browser);
  return ours ? DocumentUrl(*ours->document()) : std::u16string();
}

std::vector<ComPtr<IWebBrowser2>> PageBrowsers(IWebBrowser2* top) {
  std::vector<ComPtr<IWebBrowser2>> browsers;
  // A foreign browser gives an empty list, and so no forms in PageForms either.
  if (!AsWebBrowser(top)) return browsers;
  browsers.emplace_back(top);
  for (ComPtr<IWebBrowser2>& frame : FrameBrowsers(top)) browsers.push_back(std::move(frame));
  return browsers;
}

bool FireBeforeNavigate2(IWebBrowser2* target, const std::u16string& url, const EventShape& shape) {
  // Flags, target frame name, post data and headers: all empty, as for a link followed.
  platform::Variant flags = platform::Variant::Adopt(platform::VariantI4(0));
  platform::Variant frame_name, post_data, headers;
  // Every sink gets a pointer to this one flag, so the answer is what the last writer left. It is
  // the seventh argument: a shape that keeps fewer drops it, and the answer stays false.
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT cancel_argument;
  VariantInit(&cancel_argument);
  cancel_argument.vt = VT_BYREF | VT_BOOL;
  cancel_argument.pboolVal = &cancel;
  FireAbout(DISPID_BEFORENAVIGATE2, target, url,
            {ByReference(flags.get()), ByReference(frame_name.get()), ByReference(post_data.get()),
             ByReference(headers.get()), cancel_argument},
            shape);
  return cancel != VARIANT_FALSE;
}

void FireNavigateComplete2(IWebBrowser2* target, const std::u16string& url,
                           const EventShape& shape) {
  FireAbout(DISPID_NAVIGATECOMPLETE2, target, url, {}, shape);
}

void FireDocumentComplete(IWebBrowser2* target, const std::u16string& url,
                          const EventShape& shape) {
  FireAbout(DISPID_DOCUMENTCOMPLETE, target, url, {}, shape);
}

void FireDownloadBegin(IWebBrowser2* top) {
  if (WebBrowser* ours = AsWebBrowser(top)) FireOnTop(*ours, DISPID_DOWNLOADBEGIN, {}, {});
}

void FireDownloadComplete(IWebBrowser2* top) {
  if (WebBrowser* ours = AsWebBrowser(top)) FireOnTop(*ours, DISPID_DOWNLOADCOMPLETE, {}, {});
}

void FireOnQuit(IWebBrowser2* top) {
  if (WebBrowser* ours = AsWebBrowser(top)) FireOnTop(*ours, DISPID_ONQUIT, {}, {});
}

std::vector<PageForm> PageForms(IWebBrowser2* top) {
  std::vector<PageForm> forms;
  for (const ComPtr<IWebBrowser2>& browser : PageBrowsers(top))
    for (dom::Node* form : dom::ElementsByTagName(*DocumentOf(browser.Get()), "form"))
      forms.push_back({browser, form});
  return forms;
}

void FireKeyDown(IWebBrowser2* browser, dom::Node* form, const KeyPress& key) {
  HTMLDocument* document = DocumentObjectOf(browser);
  if (!document) return;
  // Held over both firings, since the document's point is still needed after the form's sinks have
  // run.
  ComPtr<IWebBrowser2> hold(browser);
  // Without a form the body is the source; if there is no wrapper, the event carries a null source
  // element.
  ComPtr<HTMLNode> source = document->Wrap(form ? form : document->document().body());
  auto event = platform::MakeComObject<HTMLEventObj>(
      ComPtr<IHTMLElement>(source ? static_cast<IHTMLElement*>(source.Get()) : nullptr), key);
  if (platform::ConnectionPoint* point = source && form ? source->FormEvents() : nullptr)
    FireEvent(*point, DISPID_HTMLDOCUMENTEVENTS2_ONKEYDOWN, event.Get());
  // The same event object goes on to the document, after the form's sinks or, without a form, on
  // its own.
  FireEvent(document->events(), DISPID_HTMLDOCUMENTEVENTS2_ONKEYDOWN, event.Get());
}

void FireSubmit(IWebBrowser2* browser, dom::Node* form) {
  HTMLDocument* document = DocumentObjectOf(browser);
  if (!document || !form) return;
  ComPtr<IWebBrowser2> hold(browser);
  ComPtr<HTMLNode> source = document->Wrap(form);
  platform::ConnectionPoint* point = source->FormEvents();
  // The event ends here: unlike a key press, a submit does not go on to the document's sinks.
  if (!point) return;
  auto event = platform::MakeComObject<HTMLEventObj>(
      ComPtr<IHTMLElement>(static_cast<IHTMLElement*>(source.Get())), KeyPress{});
  FireEvent(*point, DISPID_HTMLFORMELEMENTEVENTS2_ONSUBMIT, event.Get());
}

std::size_t BrowserSinkCount(IWebBrowser2* browser) {
  WebBrowser* ours = AsWebBrowser(browser);
  return ours ? ours->events().SinkCount() : 0;
}

std::size_t DocumentSinkCount(IWebBrowser2* browser) {
  HTMLDocument* document = DocumentObjectOf(browser);
  return document ? document->events().SinkCount() : 0;
}

std::size_t FormSinkCount(IWebBrowser2* browser, dom::Node* form) {
  HTMLDocument* document = DocumentObjectOf(browser);
  if (!document || !form) return 0;
  // The count holds only as long as wrapping a node again leads to the point that its sinks
  // joined.
  ComPtr<HTMLNode> wrapper = document->Wrap(form);
  platform::ConnectionPoint* point = wrapper ? wrapper->FormEvents() : nullptr;
  return point ? point->SinkCount() : 0;
}

}  // namespace host::com
