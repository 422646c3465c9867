// The events that the browser fires, as its window's sinks receive them: DWebBrowserEvents2 on
// the window's top-level browser (about the top page or one of its frames), HTMLDocumentEvents2
// on a document, HTMLFormElementEvents2 on a form. Each goes to every sink through Invoke, its
// arguments last first, the URL by reference. Fired on the thread of the browser's window; the
// browsers are this host's, and a foreign one is passed over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/com/html_event.h"
#include "host/dom/node.h"
#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"

namespace host::com {

// How a scripted event may differ from the browser's own, to show what a sink does with an
// event that it should never get.
struct EventShape {
  enum class Url { kByReference, kPlainString, kNullReference };
  Url url = Url::kByReference;
  // Only the first `arguments` of the event's parameters are passed (all when absent).
  std::optional<unsigned> arguments;
  // The first argument passed goes as a named argument with this identifier.
  std::optional<DISPID> named;
};

// The URL of the browser's document as the events carry it.
std::u16string BrowserUrl(IWebBrowser2* browser);

// Every browser of the page that `top` shows, in document order: `top` first, then each
// frame's browser before that frame's own frames (those of FrameBrowsers).
std::vector<platform::ComPtr<IWebBrowser2>> PageBrowsers(IWebBrowser2* top);

// DWebBrowserEvents2 about `target` (the top browser or a frame's), on the top browser's point.
// BeforeNavigate2 answers whether a sink cancelled the navigation.
bool FireBeforeNavigate2(IWebBrowser2* target, const std::u16string& url,
                         const EventShape& shape = {});
void FireNavigateComplete2(IWebBrowser2* target, const std::u16string& url,
                           const EventShape& shape = {});
void FireDocumentComplete(IWebBrowser2* target, const std::u16string& url,
                          const EventShape& shape = {});
void FireDownloadBegin(IWebBrowser2* top);
void FireDownloadComplete(IWebBrowser2* top);
void FireOnQuit(IWebBrowser2* top);

// The forms of the page that `top` shows, in the order of PageBrowsers, each document's in
// document order; with the browser whose document holds each.
struct PageForm {
  platform::ComPtr<IWebBrowser2> browser;
  dom::Node* form;
};
std::vector<PageForm> PageForms(IWebBrowser2* top);

// A key going down in the browser's document: in `form` (a form of that document), when
// given, whose sinks hear it first, then the document's as it bubbles; else on the body.
void FireKeyDown(IWebBrowser2* browser, dom::Node* form, const KeyPress& key);
// The form's onsubmit, to the form's sinks; they return before the browser reads the values.
void FireSubmit(IWebBrowser2* browser, dom::Node* form);

// How many sinks listen to the browser's events, to its document's, and to a form's.
std::size_t BrowserSinkCount(IWebBrowser2* browser);
std::size_t DocumentSinkCount(IWebBrowser2* browser);
std::size_t FormSinkCount(IWebBrowser2* browser, dom::Node* form);

}  // namespace host::com
