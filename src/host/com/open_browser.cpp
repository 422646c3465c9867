#include "host/com/open_browser.h"

#include "host/com/html_node.h"
#include "host/com/web_browser.h"
#include "host/dom/html_loader.h"
#include "platform/browser/html_document.h"

namespace host::com {
namespace {

// Our browsers are the only IWebBrowser2 objects whose dynamic type is WebBrowser.
WebBrowser* Ours(IWebBrowser2* browser) {
  return browser ? dynamic_cast<WebBrowser*>(browser) : nullptr;
}

}  // namespace

platform::ComPtr<IWebBrowser2> OpenBrowser(const std::string& path, UINT system_code_page,
                                           std::string& error) {
  try {
    return MakeBrowser(dom::LoadDocument(path, system_code_page));
  } catch (const dom::LoadError& e) {
    error = e.what();
    return nullptr;
  }
}

platform::ComPtr<IWebBrowser2> MakeBrowser(std::unique_ptr<dom::Document> document) {
  auto page = std::make_shared<Page>();
  page->document = std::move(document);
  dom::Document* top = page->document.get();
  return platform::MakeComObject<WebBrowser>(std::move(page), top, nullptr);
}

dom::Document* DocumentOf(IWebBrowser2* browser) {
  WebBrowser* ours = Ours(browser);
  return ours ? ours->document() : nullptr;
}

FaultPlan* FaultsOf(IWebBrowser2* browser) {
  WebBrowser* ours = Ours(browser);
  return ours ? &ours->page()->faults : nullptr;
}

bool SetReadyState(IWebBrowser2* browser, READYSTATE state) {
  WebBrowser* ours = Ours(browser);
  if (!ours || state < READYSTATE_UNINITIALIZED || state > READYSTATE_COMPLETE) return false;
  ours->set_ready_state(state);
  return true;
}

int StopCalls(IWebBrowser2* browser) {
  WebBrowser* ours = Ours(browser);
  return ours ? ours->stop_calls() : -1;
}

platform::ComPtr<IDispatch> WindowObject(IWebBrowser2* browser) {
  platform::ComPtr<IDispatch> document;
  platform::ComPtr<IHTMLDocument2> html;
  platform::ComPtr<IHTMLWindow2> window;
  if (!browser || FAILED(browser->get_Document(document.Put())) || FAILED(document.As(&html)) ||
      FAILED(html->get_parentWindow(window.Put())))
    return nullptr;
  return platform::ComPtr<IDispatch>(window.Get());
}

std::vector<platform::ComPtr<IWebBrowser2>> FrameBrowsers(IWebBrowser2* browser) {
  std::vector<platform::ComPtr<IWebBrowser2>> frames;
  WebBrowser* ours = Ours(browser);
  if (!ours) return frames;
  for (const EmbeddedItem& item : ours->embeddings()) {
    platform::ComPtr<IWebBrowser2> frame;
    if (FAILED(item.object.As(&frame))) continue;
    frames.push_back(frame);
    for (auto& inner : FrameBrowsers(frame.Get())) frames.push_back(std::move(inner));
  }
  return frames;
}

dom::Node* NodeOf(IUnknown* object) {
  if (!object) return nullptr;
  platform::ComPtr<IHTMLDOMNode> node;
  if (FAILED(platform::ComPtr<IUnknown>(object).As(&node))) return nullptr;
  auto* ours = dynamic_cast<HTMLNode*>(node.Get());
  return ours ? ours->node() : nullptr;
}

}  // namespace host::com
