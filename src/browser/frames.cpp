/*
 * Finds frames by enumerating the objects embedded in a document through COM, and climbs from a
 * site to its window's top browser through two service queries. Counting and fetching each start
 * their own enumerator, so an index holds only while the document's objects stay the same between
 * the calls. Callers run the index from 0 to one below the count and skip nulls, since the count
 * includes objects that are no browsers.
 */
#include "browser/frames.h"

#include <array>

#include "browser/com_check.h"
#include "platform/browser/ole_container.h"
#include "platform/com/service_provider.h"

namespace browser {
namespace {

// A fresh enumerator of the document's embedded objects; null when there is none.
platform::ComPtr<IEnumUnknown> EnumEmbeddings(IDispatch* document) {
  platform::ComPtr<IOleContainer> container;
  platform::ComPtr<IEnumUnknown> objects;
  if (!document || FAILED(document->QueryInterface(IID_IOleContainer, container.PutVoid())) ||
      !container)
    return objects;
  if (FAILED(container->EnumObjects(OLECONTF_EMBEDDINGS, objects.Put()))) objects.Reset();
  return objects;
}

}  // namespace

int GetFrameCount(IWebBrowser2* browser) {
  if (!browser) return 0;
  platform::ComPtr<IDispatch> document;
  if (FAILED(browser->get_Document(document.Put()))) return 0;
  platform::ComPtr<IEnumUnknown> objects = EnumEmbeddings(document.Get());
  if (!objects) return 0;
  // Zeroed, so that the release loop can tell the slots that Next filled from those it left alone.
  std::array<IUnknown*, kMaxFrameObjects> items{};
  ULONG fetched = 0;
  // With fewer objects than asked for, Next gives S_FALSE, which is no failure: 3 objects leave
  // fetched at 3.
  if (FAILED(objects->Next(kMaxFrameObjects, items.data(), &fetched))) fetched = 0;
  if (fetched > kMaxFrameObjects) fetched = kMaxFrameObjects;
  // Only the count is wanted; the references go at once.
  for (IUnknown* item : items)
    if (item) item->Release();
  return static_cast<int>(fetched);
}

platform::ComPtr<IWebBrowser2> GetFrameBrowser(IWebBrowser2* browser, int index) {
  platform::ComPtr<IWebBrowser2> frame;
  if (!browser || index < 0) return frame;
  platform::ComPtr<IDispatch> document;
  OleCheck(browser->get_Document(document.Put()));
  platform::ComPtr<IEnumUnknown> objects = EnumEmbeddings(document.Get());
  if (!objects) return frame;
  // Compared with S_OK because Skip gives S_FALSE when it runs past the end. For index 2 it passes
  // two objects and Next takes the third.
  if (index > 0 && objects->Skip(static_cast<ULONG>(index)) != S_OK) return frame;
  platform::ComPtr<IUnknown> object;
  ULONG fetched = 0;
  if (objects->Next(1, object.Put(), &fetched) != S_OK || fetched != 1 || !object) return frame;
  if (FAILED(object.As(&frame))) frame.Reset();
  return frame;
}

platform::ComPtr<IWebBrowser2> GetTopLevelBrowser(IUnknown* site) {
  platform::ComPtr<IWebBrowser2> top;
  platform::ComPtr<IServiceProvider> provider;
  OleCheck(site ? site->QueryInterface(IID_IServiceProvider, provider.PutVoid()) : E_POINTER);
  // The first query leads to the top-level browser's own service provider; only that one is then
  // asked for the browser object.
  platform::ComPtr<IServiceProvider> top_provider;
  if (FAILED(provider->QueryService(SID_STopLevelBrowser, IID_IServiceProvider,
                                    top_provider.PutVoid())) ||
      !top_provider)
    return top;
  if (FAILED(top_provider->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2, top.PutVoid())))
    top.Reset();
  return top;
}

}  // namespace browser
