// The desk band's interface results, on the real product with its real toolbar form, sited as
// the browser sites it.
#include <gtest/gtest.h>

#include "browser/ids.h"
#include "host/band_site.h"
#include "host/com/open_browser.h"
#include "platform/browser/object_with_site.h"
#include "platform/browser/persist_stream.h"
#include "platform/com/class_factory.h"
#include "platform/com/error_info.h"
#include "platform/win32/automation.h"
#include "platform/win32/code_pages.h"
#include "product_fixture.h"

namespace toolbar_test {
namespace {

using platform::ComPtr;

// Sites that lack part of what the browser offers.
class WindowOnlySite final : public platform::ComObject<IOleWindow> {
 public:
  explicit WindowOnlySite(HWND window) : window_(window) {}
  HRESULT GetWindow(HWND* window) override {
    *window = window_;
    // With a null window this stores null and fails, so one class covers both a site without a
    // window and a site that offers nothing but its window.
    return window_ ? S_OK : E_FAIL;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  HWND window_;
};

// Adds IInputObjectSite to what WindowOnlySite offers and nothing more, so the two refusals are
// tested one interface apart.
class NoServicesSite final : public platform::ComObject<IOleWindow, IInputObjectSite> {
 public:
  explicit NoServicesSite(HWND window) : window_(window) {}
  HRESULT GetWindow(HWND* window) override {
    *window = window_;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  HWND window_;
};

// Gives each test a visible parent window, and keeps the browser and site in members so that they
// outlast SitedBand. The tests hold their bands in locals, which are destroyed before TearDown.
class DeskBandTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    platform::WindowParams params;
    params.class_name = "IEFrame";
    // IsWindowVisible is true for a child only when its parent is visible too, so the ShowDW
    // checks need this style.
    params.style = WS_VISIBLE;
    window_ = platform::CreateWindow(params);
  }
  void TearDown() override {
    // The references go first, then the window, and the base class unloads the library last:
    // releasing a band runs code inside that library, so it must still be loaded.
    band_.Reset();
    site_.Reset();
    browser_.Reset();
    DestroyWindow(window_);
    ProductTest::TearDown();
  }

  // Takes the factory from the library's exported entry point. The first call also loads the
  // product, so a test that needs settings must write them earlier. The checks are EXPECT because
  // gtest's ASSERT macros cannot be used in a function that returns a value.
  ComPtr<IDeskBand> NewBand() {
    auto get_class_object =
        reinterpret_cast<DllGetClassObjectFunc>(GetProcAddress(Product(), "DllGetClassObject"));
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(get_class_object(browser::kDeskBandClsid, IID_IClassFactory, factory.PutVoid()),
              S_OK);
    ComPtr<IDeskBand> band;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDeskBand, band.PutVoid()), S_OK);
    return band;
  }

  // A band sited in the test's window with a browser showing a page.
  ComPtr<IDeskBand> SitedBand() {
    ComPtr<IDeskBand> band = NewBand();
    std::string error;
    browser_ = host::com::OpenBrowser(PagePath("gbk.html"), GetACP(), error);
    site_ = platform::MakeComObject<host::BandSite>(window_, browser_.Get());
    EXPECT_EQ(SetSite(band.Get(), site_->Unknown()), S_OK);
    return band;
  }

  static HRESULT SetSite(IDeskBand* band, IUnknown* site) {
    ComPtr<IObjectWithSite> with_site;
    EXPECT_EQ(ComPtr<IDeskBand>(band).As(&with_site), S_OK);
    return with_site->SetSite(site);
  }

  static HWND Window(IDeskBand* band) {
    HWND window = nullptr;
    band->GetWindow(&window);
    return window;
  }

  HWND window_ = nullptr;
  ComPtr<IWebBrowser2> browser_;
  ComPtr<host::BandSite> site_;
  ComPtr<IDeskBand> band_;
};

// IDeskBand derives from IDockingWindow, and that from IOleWindow, so a band has the methods of
// both and still refuses their identifiers. IPersist, the base of IPersistStreamInit, is answered.
TEST_F(DeskBandTest, AnswersItsInterfacesButNotTheBasesByTheirOwnIdentifiers) {
  ComPtr<IDeskBand> band = NewBand();
  const struct {
    const char* name;
    IID iid;
    bool answered;
  } cases[] = {
      {"IDeskBand", IID_IDeskBand, true},
      {"IObjectWithSite", IID_IObjectWithSite, true},
      {"IPersistStreamInit", IID_IPersistStreamInit, true},
      {"IPersist", IID_IPersist, true},
      {"IInputObject", IID_IInputObject, true},
      {"ISupportErrorInfo", ISupportErrorInfo::kIid, true},
      {"IOleWindow", IID_IOleWindow, false},
      {"IDockingWindow", IID_IDockingWindow, false},
      {"IClassFactory", IID_IClassFactory, false},
  };
  for (const auto& c : cases) {
    ComPtr<IUnknown> answer;
    EXPECT_EQ(SUCCEEDED(band->QueryInterface(c.iid, answer.PutVoid())), c.answered) << c.name;
  }
}

TEST_F(DeskBandTest, PersistenceAndInputObjectResults) {
  ComPtr<IDeskBand> band = NewBand();
  ComPtr<IPersistStreamInit> persist;
  ASSERT_EQ(band.As(&persist), S_OK);
  CLSID clsid{};
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, browser::kDeskBandClsid);
  // S_FALSE is a success code, so only an exact comparison tells "nothing to save" from S_OK,
  // which would mean dirty.
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  EXPECT_EQ(persist->Load(nullptr), S_OK);
  EXPECT_EQ(persist->Save(nullptr, TRUE), S_OK);
  ULARGE_INTEGER size{};
  EXPECT_EQ(persist->GetSizeMax(&size), E_NOTIMPL);
  EXPECT_EQ(persist->InitNew(), E_NOTIMPL);
  EXPECT_EQ(persist->GetClassID(nullptr), E_POINTER);

  EXPECT_EQ(band->ContextSensitiveHelp(TRUE), E_NOTIMPL);
  EXPECT_EQ(band->ResizeBorderDW(nullptr, nullptr, FALSE), E_NOTIMPL);
  EXPECT_EQ(band->GetWindow(nullptr), E_POINTER);
  EXPECT_EQ(band->GetBandInfo(0, 0, nullptr), E_POINTER);

  ComPtr<IInputObject> input;
  ASSERT_EQ(band.As(&input), S_OK);
  EXPECT_EQ(input->UIActivateIO(TRUE, nullptr), S_OK);
  EXPECT_EQ(input->HasFocusIO(), S_OK);  // whatever has the focus
}

TEST_F(DeskBandTest, WithoutASiteThereIsNoFormAndNothingToClose) {
  ComPtr<IDeskBand> band = NewBand();
  // Both outputs in this test start as the non-null value 1, so the null checks prove that the
  // band clears them even when it fails.
  HWND window = reinterpret_cast<HWND>(1);
  EXPECT_EQ(band->GetWindow(&window), E_FAIL);
  EXPECT_EQ(window, nullptr);
  ComPtr<IObjectWithSite> with_site;
  ASSERT_EQ(band.As(&with_site), S_OK);
  void* site = reinterpret_cast<void*>(1);
  EXPECT_EQ(with_site->GetSite(IID_IUnknown, &site), E_FAIL);
  EXPECT_EQ(site, nullptr);
  EXPECT_EQ(band->ShowDW(TRUE), S_OK);
  EXPECT_EQ(band->CloseDW(0), S_OK);
}

TEST_F(DeskBandTest, SitesThatLackAPartAreRefusedWithoutAForm) {
  // One band meets all three sites in turn: no window, a window without IInputObjectSite, then
  // both but nothing further.
  ComPtr<IDeskBand> band = NewBand();
  auto no_window = platform::MakeComObject<WindowOnlySite>(nullptr);
  auto window_only = platform::MakeComObject<WindowOnlySite>(window_);
  auto no_services = platform::MakeComObject<NoServicesSite>(window_);
  EXPECT_EQ(SetSite(band.Get(), no_window->Unknown()), E_FAIL);
  EXPECT_EQ(SetSite(band.Get(), window_only->Unknown()), E_FAIL);
  EXPECT_EQ(SetSite(band.Get(), no_services->Unknown()), E_FAIL);
  EXPECT_EQ(Window(band.Get()), nullptr);
  // A null answer from GetWindow could hide a form that was made and then forgotten; the parent's
  // child list would show it.
  EXPECT_TRUE(platform::ChildWindows(window_).empty());
}

TEST_F(DeskBandTest, ASiteMakesTheFormAsAChildOfItsWindow) {
  ComPtr<IDeskBand> band = SitedBand();
  HWND form = Window(band.Get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(GetParent(form), window_);
  EXPECT_EQ(band->ShowDW(TRUE), S_OK);
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(band->ShowDW(FALSE), S_OK);
  EXPECT_FALSE(IsWindowVisible(form));

  // The site is the input-object site, asked for what the caller wants.
  ComPtr<IObjectWithSite> with_site;
  ASSERT_EQ(band.As(&with_site), S_OK);
  ComPtr<IInputObjectSite> input_site;
  EXPECT_EQ(with_site->GetSite(IID_IInputObjectSite, input_site.PutVoid()), S_OK);
  EXPECT_EQ(input_site.Get(), static_cast<IInputObjectSite*>(site_.Get()));

  // A second site keeps the form where it is.
  EXPECT_EQ(SetSite(band.Get(), site_->Unknown()), S_OK);
  EXPECT_EQ(Window(band.Get()), form);
}

TEST_F(DeskBandTest, BandInfoFillsWhatIsAskedAndLeavesTheBackground) {
  ComPtr<IDeskBand> band = SitedBand();
  constexpr LONG kUntouched = 12345;
  DESKBANDINFO all{};
  all.dwMask = DBIM_MINSIZE | DBIM_MAXSIZE | DBIM_INTEGRAL | DBIM_ACTUAL | DBIM_TITLE |
               DBIM_MODEFLAGS | DBIM_BKCOLOR;
  all.dwModeFlags = 7;
  all.crBkgnd = kUntouched;
  ASSERT_EQ(band->GetBandInfo(3, 0, &all), S_OK);
  EXPECT_EQ(all.ptMinSize.x, 52);  // the two page buttons
  EXPECT_EQ(all.ptMinSize.y, 26);  // a button and two pixels
  EXPECT_EQ(all.ptMaxSize.x, -1);
  EXPECT_EQ(all.ptMaxSize.y, -1);
  EXPECT_EQ(all.ptIntegral.x, 1);
  EXPECT_EQ(all.ptIntegral.y, 1);
  EXPECT_GT(all.ptActual.x, 0);
  EXPECT_GT(all.ptActual.y, 0);
  EXPECT_EQ(all.dwModeFlags, DBIMF_NORMAL);
  // Clearing the bit tells the caller that no background colour was supplied, which is why crBkgnd
  // may stay as it came.
  EXPECT_EQ(all.dwMask & DBIM_BKCOLOR, 0u);
  EXPECT_EQ(all.crBkgnd, static_cast<COLORREF>(kUntouched));

  DESKBANDINFO title_only{};
  title_only.dwMask = DBIM_TITLE;
  // Fields outside the mask must keep what the caller put there: with only DBIM_TITLE set, 12345
  // has to come back from both sizes.
  title_only.ptMinSize = {kUntouched, kUntouched};
  title_only.ptActual = {kUntouched, kUntouched};
  ASSERT_EQ(band->GetBandInfo(3, 0, &title_only), S_OK);
  EXPECT_EQ(title_only.ptMinSize.x, kUntouched);
  EXPECT_EQ(title_only.ptActual.y, kUntouched);
  // The default caption of a GBK system.
  EXPECT_EQ(std::u16string(title_only.wszTitle), u"繁简转换");
}

// wszTitle has room for 256 characters with the terminator, so 300 letters come back as 255 and a
// null. An empty caption must give an empty title, not the default one.
TEST_F(DeskBandTest, TitlesAreCutAt255Characters) {
  const struct {
    std::string caption;
    std::u16string title;
  } cases[] = {
      {std::string(300, 'k'), std::u16string(255, u'k')},
      {"", u""},
  };
  for (const auto& c : cases) {
    WriteSettings("[Interface]\nCaption=" + c.caption + "\n");
    ComPtr<IDeskBand> band = NewBand();
    DESKBANDINFO info{};
    info.dwMask = DBIM_TITLE;
    // Without this mark an empty title could pass merely because info starts zeroed.
    info.wszTitle[0] = u'x';
    ASSERT_EQ(band->GetBandInfo(0, 0, &info), S_OK);
    EXPECT_EQ(std::u16string(info.wszTitle), c.title) << c.caption.size();
    band.Reset();
    // Each row needs a fresh load to pick up its own settings. The null handle makes the next
    // NewBand load the library again and keeps TearDown from freeing it twice.
    FreeLibrary(product_);
    product_ = nullptr;
  }
}

TEST_F(DeskBandTest, TabGoesBackToTheBrowserAndOtherKeysAreDispatched) {
  ComPtr<IDeskBand> band = NewBand();
  ComPtr<IInputObject> input;
  ASSERT_EQ(band.As(&input), S_OK);
  int keys = 0;
  platform::WindowParams params;
  params.handler = [&keys](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_KEYDOWN) ++keys;
    return 0;
  };
  HWND target = platform::CreateWindow(params);
  MSG tab{target, WM_KEYDOWN, 9, 0, 0};
  MSG enter{target, WM_KEYDOWN, 13, 0, 0};
  // S_FALSE leaves the key to the caller, so Tab never reaches the target window and the browser
  // can move the focus on.
  EXPECT_EQ(input->TranslateAcceleratorIO(&tab), S_FALSE);
  EXPECT_EQ(keys, 0);
  // No message loop runs here, so a count of 1 shows that the band dispatched Enter itself before
  // it returned.
  EXPECT_EQ(input->TranslateAcceleratorIO(&enter), S_OK);
  EXPECT_EQ(keys, 1);
  DestroyWindow(target);
}

TEST_F(DeskBandTest, CloseFreesTheFormOnceAndANewSiteMakesANewOne) {
  ComPtr<IDeskBand> band = SitedBand();
  HWND form = Window(band.Get());
  ASSERT_TRUE(IsWindow(form));
  EXPECT_EQ(band->CloseDW(0), S_OK);
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ(band->CloseDW(0), S_OK);
  EXPECT_EQ(SetSite(band.Get(), nullptr), S_OK);
  EXPECT_EQ(Window(band.Get()), nullptr);
  EXPECT_EQ(SetSite(band.Get(), site_->Unknown()), S_OK);
  // Only the existence of a window is checked, not a new handle value, because the system may
  // reuse the old one.
  EXPECT_TRUE(IsWindow(Window(band.Get())));
}

// Sited again in another window's browser, the toolbar works on that browser's page.
TEST_F(DeskBandTest, ASecondSiteGivesTheToolbarItsBrowser) {
  ComPtr<IDeskBand> band = SitedBand();
  const ComPtr<IWebBrowser2> first = browser_;
  std::string error;
  const ComPtr<IWebBrowser2> second = host::com::OpenBrowser(PagePath("gbk.html"), GetACP(), error);
  ASSERT_TRUE(second) << error;
  // Both browsers show the same page, so this one text serves for both: unchanged in the first,
  // changed in the second.
  const std::string before = PageText(first.Get());
  const auto other_site = platform::MakeComObject<host::BandSite>(window_, second.Get());
  ASSERT_EQ(SetSite(band.Get(), other_site->Unknown()), S_OK);

  platform::AutomationRequest request;
  request.action = platform::AutomationRequest::Action::kInvoke;
  request.name = "ToolButton1";  // the page to Traditional
  // SendMessageA returns only after the form has handled the message, so the request can live on
  // the stack and its result can be read at once.
  SendMessageA(Window(band.Get()), WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
  ASSERT_TRUE(request.found);
  EXPECT_EQ(PageText(first.Get()), before);
  EXPECT_NE(PageText(second.Get()), before);
}

TEST_F(DeskBandTest, FormsGoWithTheirBandWhateverHappenedToTheirWindow) {
  // A band released without CloseDW takes its form with it.
  ComPtr<IDeskBand> band = SitedBand();
  HWND form = Window(band.Get());
  band.Reset();
  EXPECT_FALSE(IsWindow(form));
  EXPECT_EQ(platform::ChildWindows(window_).size(), 0u);

  // A form whose window was destroyed under it is still freed by CloseDW.
  band = SitedBand();
  // The window is destroyed behind the band's back; CloseDW must cope with that, and GetWindow
  // must then give null.
  DestroyWindow(Window(band.Get()));
  EXPECT_EQ(band->CloseDW(0), S_OK);
  EXPECT_EQ(Window(band.Get()), nullptr);
}

}  // namespace
}  // namespace toolbar_test
