// The automation object as scripts reach it, through IDispatch only, on real pages opened by
// the host's browser objects; its type library and the context-menu scripts as the library
// holds them.
#include "browser/con_face.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browser/frames.h"
#include "browser/shared_state.h"
#include "host/com/open_browser.h"
#include "host/dom/document.h"
#include "platform/browser/html_document.h"
#include "platform/com/com_object.h"
#include "platform/machine.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/message_box.h"
#include "platform/win32/pumping_thread.h"
#include "platform/win32/resources.h"
#include "platform/win32/windows.h"

// The library's own resource table, so the script tests read what the library really carries.
platform::ResourceTable KestrovaBrowserResources();

namespace browser {
namespace {

namespace fs = std::filesystem;
using platform::ComPtr;

// An object that offers nothing but IDispatch's IUnknown, as a window object would not.
class Plain final : public platform::ComObject<IUnknown> {};

// Gives each test a fresh machine state, a ConFace object, a folder with a framed page and a
// record of the message boxes shown. Tests call through Call and its wrappers, which look a method
// up by name as a script would.
class ConFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    // Boxes are recorded and answered with IDOK, so no test waits for a user. The earlier handler
    // is kept and put back in TearDown.
    previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
      boxes_.push_back(call.text);
      return IDOK;
    });
    const AutomationTypes types = LoadAutomationTypes();
    ASSERT_EQ(CreateConFace(types.con_face, IID_IDispatch, con_face_.PutVoid()), S_OK);
    // A page with one frame, both in Simplified script.
    Write("frame.html", "<html><head><meta charset=\"utf-8\"></head><body>头发</body></html>");
    // The frame is named by a relative address, so both files must lie in the same folder. Their
    // texts differ, which lets a test tell which of the two documents was converted.
    Write("top.html",
          "<html><head><meta charset=\"utf-8\"><title>t</title></head>"
          "<body>简体<iframe src=\"frame.html\"></iframe></body></html>");
  }
  void TearDown() override {
    // The object is let go before the machine is reset, so its destructor still runs in the state
    // it was used in.
    con_face_.Reset();
    platform::SetMessageBoxHandler(previous_);
    platform::ResetMachine();
  }

  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // the statement, so the file is complete before a browser opens it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  ComPtr<IWebBrowser2> Open(const std::string& name) {
    std::string error;
    ComPtr<IWebBrowser2> browser = host::com::OpenBrowser((dir_ / name).string(), 936, error);
    // An ASSERT cannot be used in a function that returns a value, so a failed opening is noted
    // and the null pointer is returned.
    EXPECT_TRUE(browser) << error;
    return browser;
  }

  static ComPtr<IDispatch> WindowOf(IWebBrowser2* browser) {
    ComPtr<IDispatch> window = host::com::WindowObject(browser);
    EXPECT_TRUE(window);
    return window;
  }

  static std::u16string Text(IWebBrowser2* browser) {
    // Reads the body alone; the title "t" of the top page is therefore no part of the compared
    // text.
    return host::dom::InnerText(*host::com::DocumentOf(browser)->body());
  }

  // Calls a member by name, as a script does; the description of a failure in `error`.
  HRESULT Call(std::u16string_view name, const std::vector<VARIANT>& args, VARIANT* result,
               std::u16string* error = nullptr) {
    DISPID id = 0;
    EXPECT_EQ(platform::DispatchId(con_face_.Get(), name, &id), S_OK);
    // Zeroed because a call that raises no exception need not fill it, while its description is
    // read below in either case.
    EXCEPINFO info{};
    const HRESULT hr =
        platform::InvokeDispatch(con_face_.Get(), id, DISPATCH_METHOD, args, result, &info);
    // Copied out here, since the string itself is freed a few lines further down.
    if (error) *error = platform::BstrView(info.bstrDescription);
    // A method's own failure arrives wrapped as DISP_E_EXCEPTION, with the real code in scode.
    // Returning that code lets tests compare with what the object reported. The strings belong to
    // the caller, who has to free them.
    if (hr == DISP_E_EXCEPTION) {
      EXPECT_EQ(platform::BstrView(info.bstrSource), u"Kestrova.ConFace");
      SysFreeString(info.bstrSource);
      SysFreeString(info.bstrDescription);
      return info.scode;
    }
    // Success, or a failure of the dispatching itself, such as DISP_E_TYPEMISMATCH for an argument
    // that does not fit.
    return hr;
  }

  HRESULT CallWithWindow(std::u16string_view name, IDispatch* window,
                         std::u16string* error = nullptr) {
    // The list passed on holds a bare copy of the VARIANT without a reference of its own, so this
    // variable has to outlive the call.
    platform::Variant argument = platform::Variant::Adopt(platform::VariantDispatch(window));
    return Call(name, {*argument}, nullptr, error);
  }

  std::u16string Convert(std::u16string_view name, std::u16string_view text) {
    platform::Variant argument = platform::Variant::Adopt(platform::VariantBstr(text));
    platform::Variant result;
    EXPECT_EQ(Call(name, {*argument}, result.Put()), S_OK);
    EXPECT_EQ(result->vt, VT_BSTR);
    // The text is copied into a string of its own before the variant that holds it goes out of
    // scope.
    return std::u16string(platform::BstrView(result->bstrVal));
  }

  // Must be declared before dir_, which is initialised from it; members are built in the order of
  // their declaration.
  platform::testing::TempFolder temp_{"kestrova-conface"};
  fs::path dir_ = temp_.dir();
  ComPtr<IDispatch> con_face_;
  std::vector<std::string> boxes_;
  platform::MessageBoxHandler previous_;
};

TEST_F(ConFaceTest, StringsConvertWithoutABrowser) {
  EXPECT_EQ(Convert(u"Str2Trad", u"头发"), u"頭髮");
  // The name is in lower case on purpose: scripts may write a method's name in any case.
  EXPECT_EQ(Convert(u"str2sim", u"頭髮"), u"头发");
  EXPECT_EQ(Convert(u"Str2Sim", u""), u"");
  EXPECT_EQ(Convert(u"Str2Trad", u"plain ASCII"), u"plain ASCII");

  // Through the vtable, a null place for the result is refused.
  ComPtr<IConFace> direct;
  // Asks the same object for its dual interface, because the helper by name gives no way to pass a
  // null result place.
  ASSERT_EQ(con_face_.As(&direct), S_OK);
  platform::Bstr text(u"头");
  EXPECT_EQ(direct->Str2Trad(text.Get(), nullptr), E_POINTER);
  EXPECT_EQ(direct->Str2Sim(text.Get(), nullptr), E_POINTER);
}

TEST_F(ConFaceTest, ThePageUnderTheMenuIsConvertedWithItsFrames) {
  ComPtr<IWebBrowser2> top = Open("top.html");
  ComPtr<IWebBrowser2> frame = GetFrameBrowser(top.Get(), 0);
  ASSERT_TRUE(frame);
  // The menu opened over the frame converts the whole page on the NT family.
  EXPECT_EQ(CallWithWindow(u"ConToTrad", WindowOf(frame.Get()).Get()), S_OK);
  EXPECT_EQ(Text(top.Get()), u"簡體");
  EXPECT_EQ(Text(frame.Get()), u"頭髮");
  // The browser is listed as converted by hand only while the call runs.
  EXPECT_FALSE(SharedState::Get().IsHandConverted(top.Get()));

  // Only the frame's document on the Windows 95 family.
  platform::SetWindowsFamily(platform::WindowsFamily::k95);
  EXPECT_EQ(CallWithWindow(u"ConToSim", WindowOf(frame.Get()).Get()), S_OK);
  EXPECT_EQ(Text(frame.Get()), u"头发");
  // The top page keeps the Traditional text of the first step, which shows that this call touched
  // the frame alone.
  EXPECT_EQ(Text(top.Get()), u"簡體");
  EXPECT_TRUE(boxes_.empty());

  // No window: nothing.
  VARIANT null{};
  // A script's null becomes a null IDispatch pointer, and the method then returns at its first
  // test.
  null.vt = VT_NULL;
  EXPECT_EQ(Call(u"ConToSim", {null}, nullptr), S_OK);
}

TEST_F(ConFaceTest, FailuresReachTheScriptWithTheirDescription) {
  std::u16string error;
  auto plain = platform::MakeComObject<Plain>();
  platform::Variant object = platform::Variant::Adopt(platform::VariantUnknown(plain->Unknown()));
  // An object without IDispatch does not even pass as the argument.
  EXPECT_EQ(Call(u"ConToSim", {*object}, nullptr), DISP_E_TYPEMISMATCH);

  // A dispatch object that is no window: it offers no services.
  EXPECT_EQ(CallWithWindow(u"ConToSim", con_face_.Get(), &error), E_NOINTERFACE);
  EXPECT_EQ(error, u"Interface not supported");
  platform::SetWindowsFamily(platform::WindowsFamily::k95);
  // The answer is the same on this family, since the service provider is asked for before the two
  // families part.
  EXPECT_EQ(CallWithWindow(u"ConToTrad", con_face_.Get(), &error), E_NOINTERFACE);

  // On the 95 family the one document's failure is the method's.
  ComPtr<IWebBrowser2> top = Open("top.html");
  // Taken before the fault is switched on, so that the fault meets the conversion and not this
  // preparation.
  ComPtr<IDispatch> window = WindowOf(top.Get());
  host::com::FaultsOf(top.Get())->document_fails = true;
  // The document's E_FAIL travels as a ComError to the method's guard, which reports that code and
  // message unchanged.
  EXPECT_EQ(CallWithWindow(u"ConToTrad", window.Get(), &error), E_FAIL);
  EXPECT_EQ(error, u"A call to the browser failed: unspecified error");
  // The listing is undone on the way out of a failure too.
  EXPECT_FALSE(SharedState::Get().IsHandConverted(top.Get()));

  // The clipboard.
  platform::SetClipboardFailure({true, {}});
  // This failure is no ComError, so it carries no HRESULT of its own: the script gets the general
  // code together with the message.
  EXPECT_EQ(Call(u"ClipToTrad", {}, nullptr, &error), E_UNEXPECTED);
  EXPECT_EQ(error, u"Cannot open clipboard");
}

TEST_F(ConFaceTest, AMissingCodePageIsNamedWhicheverTheTarget) {
  ComPtr<IWebBrowser2> top = Open("top.html");
  struct Case {
    const char16_t* method;
    unsigned missing;
    const char* message;
  } cases[] = {
      {u"ConToTrad", 950, "Traditional Chinese Support is not installed!"},
      {u"ConToSim", 950, "Traditional Chinese Support is not installed!"},
      {u"ConToTrad", 936, "Simplified Chinese Support is not installed!"},
      {u"ConToSim", 936, "Simplified Chinese Support is not installed!"},
  };
  platform::SetSystemCodePage(1252);
  for (const Case& c : cases) {
    platform::SetCodePageInstalled(c.missing, false);
    // Emptied for each case, so the comparison below also proves that exactly one box was shown.
    boxes_.clear();
    EXPECT_EQ(CallWithWindow(c.method, WindowOf(top.Get()).Get()), S_OK);
    EXPECT_EQ(boxes_, std::vector<std::string>{c.message});
    // The page is untouched although the call succeeded, so the code pages are checked before any
    // text is changed.
    EXPECT_EQ(Text(top.Get()), u"简体");
    // Put back so that the next case lacks one page and not two.
    platform::SetCodePageInstalled(c.missing, true);
  }
}

TEST_F(ConFaceTest, TheClipboardIsConverted) {
  // Nothing on it: nothing happens.
  EXPECT_EQ(Call(u"ClipToTrad", {}, nullptr), S_OK);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const std::u16string text = u"头发";
  // Room for the terminating null as well: two characters and the null make three units of two
  // bytes, 6 bytes in all.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
  std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * 2);
  GlobalUnlock(block);
  // From here on the clipboard owns the block, so the test must not free it.
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  // The clipboard was closed first, because the method has to open it for itself.
  EXPECT_EQ(Call(u"ClipToTrad", {}, nullptr), S_OK);
  ASSERT_TRUE(OpenClipboard(nullptr));
  const auto* converted =
      static_cast<const char16_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  EXPECT_EQ(std::u16string(converted), u"頭髮");
  GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();
}

TEST_F(ConFaceTest, TheForegroundWindowsFocusIsFoundFromAnyThread) {
  // After the reset there is no foreground window, so there is no thread to ask.
  EXPECT_EQ(GetForegroundFocus(), nullptr);
  // The foreground window on this thread.
  HWND mine = platform::CreateWindow({});
  SetForegroundWindow(mine);
  SetFocus(mine);
  EXPECT_EQ(GetForegroundFocus(), mine);
  // On another thread, reached by sharing its input for a moment.
  platform::PumpingThread other;
  HWND theirs = nullptr;
  other.Run([&] {
    theirs = platform::CreateWindow({});
    SetForegroundWindow(theirs);
    SetFocus(theirs);
  });
  // The window belongs to the other thread's input, so a plain GetFocus on this thread would not
  // find it.
  EXPECT_EQ(GetForegroundFocus(), theirs);
  // The shared input has been parted again: this thread still has its own focus.
  EXPECT_EQ(GetFocus(), mine);
  // A window can be destroyed only by the thread that created it, so this runs over there.
  other.Run([&] { DestroyWindow(theirs); });
  DestroyWindow(mine);
}

// The context-menu scripts, byte for byte: nine ASCII lines joined by CR LF, no line end after
// the last; the script tag deferred; three statements indented by three blanks.
TEST(ContextMenuScriptsTest, EachScriptCreatesTheObjectAndMakesOneCall) {
  struct Case {
    const char* name;
    const char* call;
  } cases[] = {
      {"PageToTrad", "obj.ConToTrad(external.menuArguments);"},
      {"PageToSim", "obj.ConToSim(external.menuArguments);"},
      {"ClipToTrad", "obj.ClipToTrad();"},
      {"ClipToSim", "obj.ClipToSim();"},
  };
  for (const Case& c : cases) {
    const std::string expected = std::string(
                                     "<html>\r\n"
                                     "<body>\r\n"
                                     "<script language=\"JavaScript\" defer>\r\n"
                                     "   var obj = new ActiveXObject(\"Kestrova.ConFace\");\r\n"
                                     "   ") +
                                 c.call +
                                 "\r\n"
                                 "   obj = null;\r\n"
                                 "</script>\r\n"
                                 "</body>\r\n"
                                 "</html>";
    // A type given by name, in Chinese (Taiwan), found by any case of its name.
    EXPECT_EQ(platform::FindResourceData(KestrovaBrowserResources(), "RT_HTML", c.name, 1028),
              expected)
        << c.name;
    // Looked up under the type name "HTML" the script must not be found; only "RT_HTML" leads to
    // it.
    EXPECT_FALSE(platform::FindResourceData(KestrovaBrowserResources(), "HTML", c.name));
    std::string upper = c.name;
    // The cast to unsigned char keeps the argument within the range that toupper accepts.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(platform::FindResourceData(KestrovaBrowserResources(), "rt_html", upper, 1028));
  }
}

TEST(AutomationTypesTest, TheTypeLibraryDescribesTheObject) {
  const AutomationTypes types = LoadAutomationTypes();
  const platform::TypeLibrary& library = *types.library;
  EXPECT_EQ(library.name, "Kestrova");
  EXPECT_EQ(library.help, "Kestrova Library");
  EXPECT_EQ(library.version.Text(), "1.0");
  EXPECT_EQ(library.lcid, 0x409u);
  EXPECT_EQ(library.id, kTypeLibId);
  const platform::TypeClass& con_face = *library.FindClass("ConFace");
  EXPECT_EQ(con_face.help, "ConFace Object");
  EXPECT_TRUE(con_face.creatable);
  // Found through the class's default interface and not by its own name, so the link between the
  // two is tested as well.
  const platform::TypeInterface& face = *library.FindInterface(con_face.default_interface);
  EXPECT_EQ(face.help, "Dispatch interface for ConFace Object");
  EXPECT_TRUE(face.dual && face.oleautomation && face.Dispatchable());
  const char* names[] = {"ConToSim", "ConToTrad", "ClipToSim", "ClipToTrad", "Str2Sim", "Str2Trad"};
  // An ASSERT, since the loop below indexes six members and must not run on a shorter list.
  ASSERT_EQ(face.members.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(face.members[i].name, names[i]);
    // Identifiers follow the order of declaration, from 1 for ConToSim to 6 for Str2Trad. Callers
    // that stored a number depend on it, so a reordering would break them.
    EXPECT_EQ(face.members[i].id, i + 1);
  }
}

}  // namespace
}  // namespace browser
