/*
 * Builds browser objects over loaded or hand-made pages, and leads from such objects back to the
 * tree beneath them. Every way of building ends in a WebBrowser with no parent that shares
 * ownership of its Page. The functions that take an IWebBrowser2 and need this host's own state
 * first pass it through AsWebBrowser, so a null or foreign object gives a fallback answer and is
 * never cast blindly.
 */
#include "host/com/open_browser.h"

#include "host/com/html_node.h"
#include "host/com/web_browser.h"
#include "host/dom/html_loader.h"
#include "platform/browser/html_document.h"

namespace host::com {

platform::ComPtr<IWebBrowser2> OpenBrowser(const std::string& path, UINT system_code_page,
                                           std::string& error) {
  std::shared_ptr<Page> page = LoadPage(path, system_code_page, error);
  if (!page) return nullptr;
  // Read before the move below, which empties `page`; the document itself stays where it is, so
  // the pointer remains good.
  dom::Document* top = page->document.get();
  return platform::MakeComObject<WebBrowser>(std::move(page), top, nullptr);
}

platform::ComPtr<IWebBrowser2> MakeBrowser(std::unique_ptr<dom::Document> document) {
  auto page = std::make_shared<Page>();
  page->document = std::move(document);
  dom::Document* top = page->document.get();
  return platform::MakeComObject<WebBrowser>(std::move(page), top, nullptr);
}

platform::ComPtr<IWebBrowser2> MakeBlankBrowser() {
  std::unique_ptr<dom::Document> blank = dom::ParseHtml("");
  blank->set_path("about:blank");
  return MakeBrowser(std::move(blank));
}

std::shared_ptr<Page> LoadPage(const std::string& path, UINT system_code_page, std::string& error) {
  try {
    auto page = std::make_shared<Page>();
    page->document = dom::LoadDocument(path, system_code_page);
    // Only a LoadError becomes a null page with its text in `error`; other exceptions pass through
    // to the caller.
    return page;
  } catch (const dom::LoadError& e) {
    error = e.what();
    return nullptr;
  }
}

bool ShowPage(IWebBrowser2* browser, std::shared_ptr<Page> page) {
  WebBrowser* ours = AsWebBrowser(browser);
  // A null page has to be refused here, because Navigate dereferences it at once.
  if (!ours || !page) return false;
  ours->Navigate(std::move(page));
  return true;
}

void CloseBrowser(IWebBrowser2* browser) {
  if (WebBrowser* ours = AsWebBrowser(browser)) ours->Close();
}

dom::Document* DocumentOf(IWebBrowser2* browser) {
  WebBrowser* ours = AsWebBrowser(browser);
  return ours ? ours->document() : nullptr;
}

FaultPlan* FaultsOf(IWebBrowser2* browser) {
  WebBrowser* ours = AsWebBrowser(browser);
  return ours ? &ours->page()->faults : nullptr;
}

bool SetReadyState(IWebBrowser2* browser, READYSTATE state) {
  WebBrowser* ours = AsWebBrowser(browser);
  // The state later indexes a table of five names, so a value outside 0 to 4 must not get through.
  if (!ours || state < READYSTATE_UNINITIALIZED || state > READYSTATE_COMPLETE) return false;
  ours->set_ready_state(state);
  return true;
}

int StopCalls(IWebBrowser2* browser) {
  WebBrowser* ours = AsWebBrowser(browser);
  return ours ? ours->stop_calls() : -1;
}

platform::ComPtr<IDispatch> WindowObject(IWebBrowser2* browser) {
  platform::ComPtr<IDispatch> document;
  platform::ComPtr<IHTMLDocument2> html;
  platform::ComPtr<IHTMLWindow2> window;
  if (!browser || FAILED(browser->get_Document(document.Put())) || FAILED(document.As(&html)) ||
      FAILED(html->get_parentWindow(window.Put())))
    return nullptr;
  // The window is handed out as its IDispatch base, with a reference of its own that outlives the
  // local one.
  return platform::ComPtr<IDispatch>(window.Get());
}

std::vector<platform::ComPtr<IWebBrowser2>> ChildFrames(IWebBrowser2* browser) {
  std::vector<platform::ComPtr<IWebBrowser2>> frames;
  if (WebBrowser* ours = AsWebBrowser(browser)) {
    for (const EmbeddedItem& item : ours->embeddings()) {
      platform::ComPtr<IWebBrowser2> frame;
      // Plain embedded objects do not answer IWebBrowser2 and drop out here.
      if (SUCCEEDED(item.object.As(&frame))) frames.push_back(frame);
    }
  }
  return frames;
}

std::vector<platform::ComPtr<IWebBrowser2>> FrameBrowsers(IWebBrowser2* browser) {
  std::vector<platform::ComPtr<IWebBrowser2>> frames;
  for (platform::ComPtr<IWebBrowser2>& frame : ChildFrames(browser)) {
    // The recursion comes before the move, which would leave `frame` null. If the page holds A and
    // B, and A holds A1, the result is A, A1, B.
    std::vector<platform::ComPtr<IWebBrowser2>> inner = FrameBrowsers(frame.Get());
    frames.push_back(std::move(frame));
    for (auto& below : inner) frames.push_back(std::move(below));
  }
  return frames;
}

dom::Node* NodeOf(IUnknown* object) {
  if (!object) return nullptr;
  platform::ComPtr<IHTMLDOMNode> node;
  if (FAILED(platform::ComPtr<IUnknown>(object).As(&node))) return nullptr;
  // Another implementation could also answer IHTMLDOMNode, so the dynamic type decides. The result
  // is a plain pointer into the tree and keeps nothing alive.
  auto* ours = dynamic_cast<HTMLNode*>(node.Get());
  return ours ? ours->node() : nullptr;
}

}  // namespace host::com
