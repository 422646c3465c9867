/*
 * Implements the automation object that scripts create to convert a page, the clipboard or a
 * string between Simplified and Traditional Chinese. Its public methods pick a direction and run
 * the work inside Guard, which turns exceptions into failing results with a description. For a
 * page, the window object leads through IServiceProvider to a browser, and the Windows family
 * decides whether the top-level page with its frames or just that browser's document is converted.
 * LoadAutomationTypes must come first, since CreateConFace needs the dispatch table it builds from
 * the type library.
 */
#include "browser/con_face.h"

#include <new>

#include "browser/clipboard_conversion.h"
#include "browser/com_check.h"
#include "browser/frames.h"
#include "browser/hand_conversion.h"
#include "browser/page_conversion.h"
#include "browser/shared_state.h"
#include "browser/wide_string_conversion.h"
#include "engine/code_page_text.h"
#include "platform/com/auto_object.h"
#include "platform/com/service_provider.h"
#include "platform/machine.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/error_text.h"
#include "platform/win32/resources.h"
#include "platform/win32/windows.h"

// Declared outside the namespace because the function itself is global.
platform::ResourceTable KestrovaBrowserResources();

namespace browser {
namespace {

using engine::TConvDirection;

// Scripts also see this name as the source of an error.
constexpr char16_t kProgId[] = u"Kestrova.ConFace";

// The object passed as the page's window answers no IServiceProvider.
class InterfaceNotSupported : public std::runtime_error {
 public:
  InterfaceNotSupported() : std::runtime_error("Interface not supported") {}
};

class TConFace final : public platform::AutoObject<IConFace> {
 public:
  explicit TConFace(std::shared_ptr<const platform::DispatchTable> table)
      : AutoObject(std::move(table), kProgId) {
    SharedState::Get().Server().ObjectCreated();
  }

  HRESULT ConToSim(IDispatch* pDisp) override { return ConvertPage(pDisp, engine::cdToSimplified); }
  HRESULT ConToTrad(IDispatch* pDisp) override {
    return ConvertPage(pDisp, engine::cdToTraditional);
  }
  HRESULT ClipToSim() override {
    return Guard([] { ConvertClipboard(engine::cdToSimplified); });
  }
  HRESULT ClipToTrad() override {
    return Guard([] { ConvertClipboard(engine::cdToTraditional); });
  }
  HRESULT Str2Sim(BSTR wstr, BSTR* Value) override {
    return ConvertString(wstr, engine::cdToSimplified, Value);
  }
  HRESULT Str2Trad(BSTR wstr, BSTR* Value) override {
    return ConvertString(wstr, engine::cdToTraditional, Value);
  }

 private:
  ~TConFace() override { SharedState::Get().Server().ObjectDestroyed(); }

  // Runs `body`; a failure becomes a failing result with error information: the failed COM
  // call's own code, else E_UNEXPECTED, and the failure's message.
  template <typename Body>
  HRESULT Guard(Body body) {
    // The first matching handler wins, so the specific types stand before std::exception, which
    // they derive from. Moved below it, a ComError would lose its own code and be reported as
    // E_UNEXPECTED.
    try {
      body();
      return S_OK;
    } catch (const InterfaceNotSupported& e) {
      return Report(E_NOINTERFACE, e.what());
    } catch (const ComError& e) {
      return Report(e.code(), e.what());
    } catch (const std::bad_alloc& e) {
      // The standard leaves the wording of bad_alloc's what() to the implementation, so the text
      // is taken from the platform layer.
      return Report(E_OUTOFMEMORY, platform::ExceptionText(e));
    } catch (const std::exception& e) {
      return Report(E_UNEXPECTED, e.what());
    } catch (...) {
      return Report(E_UNEXPECTED, "Unexpected failure");
    }
  }

  HRESULT Report(HRESULT code, const std::string& message) {
    return ReportFailure(code, engine::CodePageToWide(message, CP_UTF8));
  }

  HRESULT ConvertPage(IDispatch* window, TConvDirection direction) {
    return Guard([&] {
      // Leaving the body early is a success: a null window, a missing browser or a missing code
      // page all give the script S_OK.
      if (!window) return;
      platform::PumpMessages();
      platform::ComPtr<IServiceProvider> provider;
      if (FAILED(window->QueryInterface(IID_IServiceProvider, provider.PutVoid())) || !provider)
        throw InterfaceNotSupported();
      // A menu over a frame hands in the frame's window. On the NT family the search goes up to
      // the top-level browser, so the whole page is converted; otherwise the frame's own browser
      // is used.
      const bool nt = platform::GetWindowsFamily() == platform::WindowsFamily::kNT;
      platform::ComPtr<IWebBrowser2> browser;
      if (nt) {
        browser = GetTopLevelBrowser(provider.Get());
      } else if (FAILED(provider->QueryService(SID_SWebBrowserApp, IID_IWebBrowser2,
                                               browser.PutVoid()))) {
        // The window's own browser, which is a frame's when the menu was over a frame.
        return;
      }
      if (!browser) return;
      if (!CheckChineseCodePages(GetForegroundFocus())) return;
      // A named object, so the browser stays listed until the conversion ends, and is taken off
      // the list even when it throws.
      const HandConvertedScope listed(browser.Get());
      // The qualified name in the second branch is needed: a bare ConvertPage would find this
      // class's own member instead of the namespace's function.
      if (nt)
        ConvertPageWithFrames(browser.Get(), direction, true, false);
      else
        browser::ConvertPage(browser.Get(), direction, true, false);
    });
  }

  HRESULT ConvertString(BSTR text, TConvDirection direction, BSTR* result) {
    // Tested ahead of Guard, because the result is cleared before the body runs.
    if (!result) return E_POINTER;
    *result = nullptr;
    return Guard([&] {
      WideString converted;
      ConvertWideString(WideString(platform::BstrView(text)), direction, engine::teUnknown, false,
                        converted);
      // An empty conversion leaves the result null, which a BSTR's reader takes as an empty
      // string. A null from the allocation is a real failure and reaches the caller as
      // E_OUTOFMEMORY.
      if (!converted.empty() && !(*result = platform::AllocBstr(converted))) throw std::bad_alloc();
    });
  }
};

// The classes and interface that this code implements, as the type library must describe them.
void CheckDescription(const platform::TypeLibrary& library) {
  const platform::TypeClass* con_face = library.FindClass("ConFace");
  const platform::TypeInterface* interface = library.FindInterface("IConFace");
  // The order matters: each pointer is tested for null before its fields are read, so a missing
  // class or interface ends in the exception below.
  if (library.name != kTypeLibName || library.id != kTypeLibId || !con_face ||
      con_face->clsid != kConFaceClsid || !interface || interface->iid != kIConFaceIid ||
      con_face->default_interface != interface->name || !interface->dual)
    throw platform::TypeLibraryError(
        "the type library does not describe the class ConFace and its dual interface IConFace");
}

}  // namespace

AutomationTypes LoadAutomationTypes() {
  const std::optional<std::string_view> text =
      platform::FindResourceData(KestrovaBrowserResources(), "TYPELIB", "1");
  if (!text) throw platform::TypeLibraryError("the type library is missing");
  auto library = std::make_shared<const platform::TypeLibrary>(platform::ParseTypeLibrary(*text));
  // Must precede the table, which dereferences the result of FindInterface without a test of its
  // own.
  CheckDescription(*library);
  using platform::DispatchMethod;
  auto table = std::make_shared<const platform::DispatchTable>(
      *library->FindInterface("IConFace"),
      std::vector{DispatchMethod<&IConFace::ConToSim>("ConToSim"),
                  DispatchMethod<&IConFace::ConToTrad>("ConToTrad"),
                  DispatchMethod<&IConFace::ClipToSim>("ClipToSim"),
                  DispatchMethod<&IConFace::ClipToTrad>("ClipToTrad"),
                  DispatchMethod<&IConFace::Str2Sim>("Str2Sim"),
                  DispatchMethod<&IConFace::Str2Trad>("Str2Trad")});
  return {std::move(library), std::move(table)};
}

HRESULT CreateConFace(std::shared_ptr<const platform::DispatchTable> table, const IID& iid,
                      void** object) {
  auto con_face = platform::MakeComObject<TConFace>(std::move(table));
  return con_face->QueryInterface(iid, object);
}

HWND GetForegroundFocus() {
  // Without a foreground window the thread is 0; attaching to it then fails and the answer is
  // null.
  const DWORD thread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const DWORD self = GetCurrentThreadId();
  // A thread cannot attach to itself; it has the focus at hand.
  if (thread != 0 && thread == self) return GetFocus();
  if (!AttachThreadInput(self, thread, TRUE)) return nullptr;
  // GetFocus sees only the calling thread's input state, so it has to be asked while the two
  // threads are attached.
  const HWND focus = GetFocus();
  AttachThreadInput(self, thread, FALSE);
  return focus;
}

}  // namespace browser
