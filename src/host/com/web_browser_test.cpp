/*
 * Tests browsers through their COM interfaces, using saved pages with nested frames. The helpers
 * list a document's embedded objects, narrow one to a browser and ask a browser or window for a
 * service; objects are compared by their IUnknown pointer. The cases cover which embeddings are
 * browsers, enumeration, services, properties, ready state, a page that cannot be opened and the
 * fault switches. They depend on the number and order of embeddings in the pages they open.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/com/com_test_support.h"
#include "platform/com/service_provider.h"

namespace host::com {
namespace {

using platform::Bstr;
using platform::ComPtr;
using platform::Variant;
using testing::DocumentObject;
using testing::Identity;
using testing::Open;

// Goes the way a client would, from the document to its container to an enumerator, taking one
// object at a time until Next stops answering S_OK. The count argument may be null because just
// one object is asked for.
std::vector<ComPtr<IUnknown>> Embeddings(IWebBrowser2* browser) {
  ComPtr<IOleContainer> container;
  EXPECT_EQ(DocumentObject(browser).As(&container), S_OK);
  ComPtr<IEnumUnknown> objects;
  EXPECT_EQ(container->EnumObjects(OLECONTF_EMBEDDINGS, objects.Put()), S_OK);
  std::vector<ComPtr<IUnknown>> out;
  ComPtr<IUnknown> item;
  while (objects->Next(1, item.Put(), nullptr) == S_OK) out.push_back(item);
  return out;
}

// Gives null when the object does not answer IWebBrowser2, which is how the tests tell frames from
// plain objects.
ComPtr<IWebBrowser2> AsBrowser(const ComPtr<IUnknown>& object) {
  ComPtr<IWebBrowser2> browser;
  object.As(&browser);
  return browser;
}

// Asks for IUnknown because COM defines an object's identity by that pointer, so it can be
// compared with Identity(). The pointer returned holds no reference and serves for comparison
// only.
IUnknown* Service(IUnknown* provider, REFGUID service) {
  ComPtr<IServiceProvider> services;
  EXPECT_EQ(ComPtr<IUnknown>(provider).As(&services), S_OK);
  ComPtr<IUnknown> answer;
  EXPECT_EQ(services->QueryService(service, IID_IUnknown, answer.PutVoid()), S_OK);
  return answer.Get();  // the browsers live as long as the page's top browser
}

TEST(BrowserCom, FramesAreBrowsersAndObjectsAreNot) {
  auto top = Open("frames/top.html");
  // Only the two frames whose documents loaded; the remote and outside ones have none.
  const auto frames = Embeddings(top.Get());
  // An ASSERT, since the lines below index into the list and must not run on a shorter one.
  ASSERT_EQ(frames.size(), 2u);
  auto left = AsBrowser(frames[0]);
  ASSERT_TRUE(left);
  EXPECT_TRUE(DocumentOf(left.Get())->path().ends_with("frames/left.html"));
  // The left frame holds an object, an iframe and an embed, in that order.
  const auto inside = Embeddings(left.Get());
  ASSERT_EQ(inside.size(), 3u);
  // Positions 0 and 2 are the object and the embed. They answer neither the browser interface nor
  // the service provider's.
  for (std::size_t i : {0u, 2u}) {
    ComPtr<IServiceProvider> services;
    EXPECT_FALSE(AsBrowser(inside[i]));
    EXPECT_EQ(inside[i].As(&services), E_NOINTERFACE);
  }
  ASSERT_TRUE(AsBrowser(inside[1]));
  EXPECT_TRUE(DocumentOf(AsBrowser(inside[1]).Get())->path().ends_with("inner/deep.html"));
  // The same objects on every enumeration.
  EXPECT_EQ(Identity(Embeddings(left.Get())[0].Get()), Identity(inside[0].Get()));
}

TEST(BrowserCom, EnumeratorCountsAndSkips) {
  auto left = Open("frames/left.html");
  ComPtr<IOleContainer> container;
  ASSERT_EQ(DocumentObject(left.Get()).As(&container), S_OK);
  ComPtr<IEnumUnknown> objects;
  ASSERT_EQ(container->EnumObjects(OLECONTF_EMBEDDINGS, objects.Put()), S_OK);
  // The page has three embeddings, so skipping one leaves the iframe and the embed. Asking for
  // four then delivers two with S_FALSE, because fewer came than were asked for.
  EXPECT_EQ(objects->Skip(1), S_OK);
  IUnknown* items[4] = {};
  ULONG fetched = 0;
  EXPECT_EQ(objects->Next(4, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  // Next hands over one reference per item. Adopt takes charge of the first, and the second is
  // released by hand.
  EXPECT_TRUE(AsBrowser(ComPtr<IUnknown>::Adopt(items[0])));
  items[1]->Release();
  // The enumerator stands at the end, so there is nothing left to skip.
  EXPECT_EQ(objects->Skip(1), S_FALSE);
}

TEST(BrowserCom, ServicesLeadToTheTopAndToTheOwnBrowser) {
  auto top = Open("frames/top.html");
  auto right = AsBrowser(Embeddings(top.Get())[1]);
  auto deep = AsBrowser(Embeddings(right.Get())[0]);  // right's iframe of left.html
  ASSERT_TRUE(deep);
  // Takes one browser from each depth: the page, its frame, and a frame inside that frame. For the
  // top one both services give the same identity.
  for (IWebBrowser2* browser : {top.Get(), right.Get(), deep.Get()}) {
    EXPECT_EQ(Service(browser, SID_STopLevelBrowser), Identity(top.Get()));
    EXPECT_EQ(Service(browser, SID_SWebBrowserApp), Identity(browser));
    // The document's window leads to the same browsers.
    ComPtr<IHTMLWindow2> window;
    ASSERT_EQ(DocumentObject(browser)->get_parentWindow(window.Put()), S_OK);
    EXPECT_EQ(Service(window.Get(), SID_STopLevelBrowser), Identity(top.Get()));
    EXPECT_EQ(Service(window.Get(), SID_SWebBrowserApp), Identity(browser));
  }
  ComPtr<IServiceProvider> services;
  ASSERT_EQ(right.As(&services), S_OK);
  // Starts as something other than null, so the check below proves that QueryService cleared it on
  // failure.
  void* unknown = &services;
  EXPECT_EQ(services->QueryService(IID_IUnknown, IID_IUnknown, &unknown), E_NOTIMPL);
  EXPECT_EQ(unknown, nullptr);
}

TEST(BrowserCom, PropertiesAreCopiesKeptPerBrowser) {
  auto top = Open("frames/top.html");
  auto left = AsBrowser(Embeddings(top.Get())[0]);
  Bstr name(u"kestrova.state");
  Variant text = Variant::Adopt(platform::VariantBstr(u"converted"));
  ASSERT_EQ(top->PutProperty(name.Get(), *text), S_OK);
  // Replaces the caller's variant after the call; the property must still read "converted", so the
  // browser has to hold its own copy.
  text = Variant::Adopt(platform::VariantBstr(u"changed after"));
  Variant read;
  ASSERT_EQ(top->GetProperty(name.Get(), read.Put()), S_OK);
  ASSERT_EQ(read->vt, VT_BSTR);
  EXPECT_EQ(platform::BstrView(read->bstrVal), u"converted");
  // A new value replaces the old; other names and other browsers see nothing.
  ASSERT_EQ(top->PutProperty(name.Get(), platform::VariantI4(7)), S_OK);
  ASSERT_EQ(top->GetProperty(name.Get(), read.Put()), S_OK);
  EXPECT_EQ(read->vt, VT_I4);
  EXPECT_EQ(read->lVal, 7);
  // A name never set is no error: the call succeeds and gives an empty variant.
  ASSERT_EQ(top->GetProperty(Bstr(u"other").Get(), read.Put()), S_OK);
  EXPECT_EQ(read->vt, VT_EMPTY);
  ASSERT_EQ(left->GetProperty(name.Get(), read.Put()), S_OK);
  EXPECT_EQ(read->vt, VT_EMPTY);
}

TEST(BrowserCom, ReadyStateAndStop) {
  auto browser = Open("gbk.html");
  READYSTATE state = READYSTATE_UNINITIALIZED;
  ASSERT_EQ(browser->get_ReadyState(&state), S_OK);
  // A freshly opened page is complete without any call to SetReadyState.
  EXPECT_EQ(state, READYSTATE_COMPLETE);
  for (READYSTATE set : {READYSTATE_LOADING, READYSTATE_INTERACTIVE}) {
    ASSERT_TRUE(SetReadyState(browser.Get(), set));
    ASSERT_EQ(browser->get_ReadyState(&state), S_OK);
    EXPECT_EQ(state, set);
  }
  // The document follows the browser, so it carries the name of the last state set in the loop.
  EXPECT_EQ(DocumentOf(browser.Get())->ready_state(), "interactive");
  // Setting a state directly does not count as a stop.
  EXPECT_EQ(StopCalls(browser.Get()), 0);
  EXPECT_EQ(browser->Stop(), S_OK);
  EXPECT_EQ(StopCalls(browser.Get()), 1);
  ASSERT_EQ(browser->get_ReadyState(&state), S_OK);
  EXPECT_EQ(state, READYSTATE_COMPLETE);
}

TEST(BrowserCom, AMissingPageIsAnError) {
  std::string error;
  EXPECT_FALSE(OpenBrowser(testing::kPages + "no-such.html", 936, error));
  // Only the fixed start of the message is looked for, as the path and the reason after it vary.
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(BrowserCom, InjectedFaults) {
  auto browser = Open("frames/left.html");
  FaultPlan* faults = FaultsOf(browser.Get());
  ASSERT_TRUE(faults);
  // The document, body and container are fetched while all the switches are off. The cases below
  // therefore show that a switch works on objects already handed out.
  auto document = DocumentObject(browser.Get());
  ComPtr<IHTMLElement> body;
  ASSERT_EQ(document->get_body(body.Put()), S_OK);
  ASSERT_TRUE(body);
  ComPtr<IOleContainer> container;
  ASSERT_EQ(document.As(&container), S_OK);

  // Names a switch by pointer to member, so one loop can set any of them and also pick the call it
  // affects.
  struct Case {
    bool FaultPlan::*fault;
    HRESULT expected;
  };
  for (const Case& c :
       {Case{&FaultPlan::null_body, S_OK}, Case{&FaultPlan::null_style, S_OK},
        Case{&FaultPlan::enum_objects_fails, E_FAIL}, Case{&FaultPlan::document_fails, E_FAIL}}) {
    // The second pass turns the switch off again. It checks that the call recovers and leaves the
    // plan as the next case needs it.
    for (bool on : {true, false}) {
      faults->*c.fault = on;
      // Fresh for each pass, so an object from an earlier call cannot hide a null result.
      ComPtr<IUnknown> got;
      HRESULT hr = E_UNEXPECTED;
      if (c.fault == &FaultPlan::null_body)
        hr = document->get_body(reinterpret_cast<IHTMLElement**>(got.Put()));
      else if (c.fault == &FaultPlan::null_style)
        hr = body->get_style(reinterpret_cast<IHTMLStyle**>(got.Put()));
      else if (c.fault == &FaultPlan::enum_objects_fails)
        hr = container->EnumObjects(OLECONTF_EMBEDDINGS,
                                    reinterpret_cast<IEnumUnknown**>(got.Put()));
      else
        hr = browser->get_Document(reinterpret_cast<IDispatch**>(got.Put()));
      EXPECT_EQ(hr, on ? c.expected : S_OK);
      // With the switch on, the two null faults answer S_OK with no object, and the other two fail
      // with E_FAIL; in all four the pointer must stay null.
      EXPECT_EQ(static_cast<bool>(got), !on);
    }
  }
  // The switches belong to the page: a frame's browser sees them too.
  auto deep = AsBrowser(Embeddings(browser.Get())[1]);
  // Compares addresses, not values: page and frame must share a single plan.
  EXPECT_EQ(FaultsOf(deep.Get()), faults);
}

}  // namespace
}  // namespace host::com
