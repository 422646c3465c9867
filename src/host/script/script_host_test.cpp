// The script engine with COM objects: a sample automation object made with the platform's
// dispatch support, and the window and document of a real page.
#include "host/script/script_host.h"

#include <gtest/gtest.h>

#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/script/script_text.h"
#include "host/test_support.h"
#include "platform/browser/html_document.h"
#include "platform/com/auto_object.h"
#include "platform/win32/files.h"

namespace host::script {
namespace {

using platform::ComPtr;

// kIid must match the uuid in kDescription: the eight 3 bytes are its 0303-030303030303.
struct ISample : IDispatch {
  static constexpr IID kIid = {0x5A4D1E00, 0x1111, 0x2222, {3, 3, 3, 3, 3, 3, 3, 3}};
  virtual HRESULT Echo(BSTR text, BSTR* value) = 0;
  virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
  virtual HRESULT Fail() = 0;
  virtual HRESULT Other(IDispatch** made) = 0;
  virtual HRESULT Same(IDispatch* other, VARIANT_BOOL* same) = 0;
  virtual HRESULT get_Name(BSTR* value) = 0;
  virtual HRESULT put_Name(BSTR value) = 0;

 protected:
  // Protected, so nobody can delete an object through the interface; its life ends through
  // Release.
  ~ISample() = default;
};

// The type description that Sample's dispatch table is built from. Both Name entries share id 6,
// which makes them one property: a read invokes the propget, an assignment the propput.
constexpr char kDescription[] = R"(
[uuid(5A4D1E00-0000-0000-0000-000000000000)]
library Sample {
  [uuid(5A4D1E00-1111-2222-0303-030303030303), dual, oleautomation]
  interface ISample : IDispatch {
    [id(1)] HRESULT Echo([in] BSTR text, [out, retval] BSTR* value);
    [id(2)] HRESULT Add([in] long a, [in] long b, [out, retval] long* sum);
    [id(3)] HRESULT Fail(void);
    [id(4)] HRESULT Other([out, retval] IDispatch** made);
    [id(5)] HRESULT Same([in] IDispatch* other, [out, retval] VARIANT_BOOL* same);
    [id(6), propget] HRESULT Name([out, retval] BSTR* value);
    [id(6), propput] HRESULT Name([in] BSTR value);
  };
};
)";

// Counts the Sample objects alive, up in the constructor and down in the destructor, so a test can
// see whether the engine has really released one.
int live_samples = 0;

// The automation object that scripts call. Its methods cover one kind of traffic each: strings,
// numbers, a failure, an object handed out, an object handed in, and a property that can be read
// and written.
class Sample final : public platform::AutoObject<ISample> {
 public:
  Sample() : AutoObject(Table(), u"Sample.Object") { ++live_samples; }

  HRESULT Echo(BSTR text, BSTR* value) override {
    *value = platform::AllocBstr(platform::BstrView(text));
    return S_OK;
  }
  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    *sum = a + b;
    return S_OK;
  }
  // The description given here, not the code's own words, is what the script finds in the error's
  // message.
  HRESULT Fail() override { return ReportFailure(E_ACCESSDENIED, u"它失败了 (it failed)"); }
  HRESULT Other(IDispatch** made) override {
    *made = platform::MakeComObject<Sample>().Detach();
    return S_OK;
  }
  HRESULT Same(IDispatch* other, VARIANT_BOOL* same) override {
    *same = other == static_cast<IDispatch*>(this) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT get_Name(BSTR* value) override {
    *value = platform::AllocBstr(name_);
    return S_OK;
  }
  HRESULT put_Name(BSTR value) override {
    // Copies the text, since the BSTR belongs to the caller and may be freed after the call.
    name_ = platform::BstrView(value);
    return S_OK;
  }

 private:
  // Private, so a Sample cannot stand on the stack or be deleted by hand; it goes when its last
  // reference does.
  ~Sample() override { --live_samples; }

  // Parses the description on first use and shares one table among all samples. A property's
  // accessors are listed under their get_ and put_ names, though the description calls both Name.
  static std::shared_ptr<const platform::DispatchTable> Table() {
    static const platform::TypeLibrary library = platform::ParseTypeLibrary(kDescription);
    using platform::DispatchMethod;
    static const auto table = std::make_shared<const platform::DispatchTable>(
        library.interfaces.front(),
        std::vector{
            DispatchMethod<&ISample::Echo>("Echo"), DispatchMethod<&ISample::Add>("Add"),
            DispatchMethod<&ISample::Fail>("Fail"), DispatchMethod<&ISample::Other>("Other"),
            DispatchMethod<&ISample::Same>("Same"), DispatchMethod<&ISample::get_Name>("get_Name"),
            DispatchMethod<&ISample::put_Name>("put_Name")});
    return table;
  }

  std::u16string name_ = u"first";
};

// Gives each test a fresh engine with one Sample in it, so globals set by one test are not seen by
// the next.
class ScriptHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before the sample is made, so that it counts as 1. Once SetUp returns, the script's
    // proxy holds the only reference to it.
    live_samples = 0;
    auto sample = platform::MakeComObject<Sample>();
    // The sample stands where the page's window would, so scripts reach it as
    // external.menuArguments.
    host_.SetMenuArguments(sample.Get());
  }

  // The value of the script's last expression as UTF-8, or its error after "error: ".
  std::string Run(const std::string& source) {
    const ScriptOutcome outcome = host_.Run(source, "test");
    if (!outcome.ok) return "error: " + outcome.error;
    // "<undefined>" keeps a missing value apart from an empty string, which o.Echo('') gives.
    return outcome.value ? Utf16ToUtf8(*outcome.value) : "<undefined>";
  }

  ScriptHost host_;
};

TEST_F(ScriptHostTest, MethodsAndPropertiesGoThroughIDispatch) {
  // `o` is a global and lives on in the engine, so each case below can use it.
  Run("var o = external.menuArguments;");
  struct Case {
    const char* script;
    const char* value;
  } cases[] = {
      // Strings pass as BSTR both ways, characters outside the BMP as two units.
      {"o.Echo('头发𝄞')", "头发𝄞"},
      {"o.Echo('𝄞').length", "2"},
      {"o.Echo('')", ""},
      // Numbers, and the conversions that the object's description asks for.
      {"o.Add(2, 40)", "42"},
      {"o.Add(-1, 1)", "0"},
      {"o.Echo(7)", "7"},
      {"o.Add(1.5, 1)", "error: test:1: Error: Add: an argument of the wrong type"},
      {"o.Add(1)", "error: test:1: Error: Add: the wrong number of arguments"},
      // Properties.
      {"o.Name", "first"},
      {"o.Name = '第二'; o.Name", "第二"},
      {"o.name", "第二"},
      // Objects pass as IDispatch both ways.
      {"o.Same(o)", "true"},
      {"var p = o.Other(); o.Same(p) + ',' + p.Same(p)", "false,true"},
      {"o.Other()", "[object]"},
      {"typeof o.Echo", "function"},
      // What the object does not have.
      {"o.Missing", "<undefined>"},
      {"o.Missing()",
       "error: test:1: TypeError: undefined not callable (property 'Missing' of "
       "[object Object])"},
      {"o.Missing = 1", "error: test:1: TypeError: the object has no property Missing"},
      {"o.Echo({})",
       "error: test:1: TypeError: argument 1 of Echo: only COM objects, strings, "
       "numbers and Booleans pass to COM"},
  };
  // The order of the cases matters, as they share one engine: o.name reads '第二' only because an
  // earlier case assigned it, and it also shows that member names are found regardless of case.
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.value) << c.script;
}

TEST_F(ScriptHostTest, AFailingCallThrowsItsDescription) {
  EXPECT_EQ(Run("\n\nexternal.menuArguments.Fail()"), "error: test:3: Error: 它失败了 (it failed)");
  // The script may catch it, as any error.
  EXPECT_EQ(Run("try { external.menuArguments.Fail(); } catch (e) { e.message }"),
            "它失败了 (it failed)");
  // Only error objects have a lineNumber; a thrown string shows "?" in its place.
  EXPECT_EQ(Run("throw 'thrown'"), "error: test:?: thrown");
  // Compiling happens under the same protection as running, so a syntax error is reported in the
  // same form.
  EXPECT_EQ(Run("if ("), "error: test:1: SyntaxError: parse error (line 1, end of input)");
}

TEST_F(ScriptHostTest, ObjectsGoWhenTheScriptLetsThemGo) {
  Run("var made = external.menuArguments.Other();");
  // The fixture's sample and the one in `made`.
  EXPECT_EQ(live_samples, 2);
  Run("made = null;");
  // The engine counts references, so the proxy's finalizer runs as soon as `made` is overwritten,
  // with no collection needed.
  EXPECT_EQ(live_samples, 1);
  // A method kept after its object keeps the object.
  Run("var echo = external.menuArguments.Other().Echo;");
  // Only the function is kept here, but it stores the proxy's target under a hidden key, and that
  // target holds the COM reference. The call below therefore works without any `this`.
  EXPECT_EQ(live_samples, 2);
  EXPECT_EQ(Run("echo('still')"), "still");
}

TEST(ScriptHostLifeTest, DestroyingTheEngineReleasesEverything) {
  live_samples = 0;
  {
    ScriptHost host;
    // The temporary pointer is gone at the end of this statement; from then on only the engine
    // keeps the sample alive.
    host.SetMenuArguments(platform::MakeComObject<Sample>().Get());
    host.Run("var kept = [external.menuArguments.Other(), external.menuArguments.Other()];", "t");
    // One sample in external.menuArguments and two in the array.
    EXPECT_EQ(live_samples, 3);
  }
  EXPECT_EQ(live_samples, 0);
}

TEST(ScriptHostLifeTest, AScriptReachesOnlyThePage) {
  ScriptHost host;
  for (const char* name :
       {"Duktape", "Buffer", "require", "print", "alert", "console", "process",
        "String.fromBufferRaw", "external.menuArguments", "window", "document"}) {
    // typeof does not raise for an unknown name, so a missing global yields the text "undefined"
    // with ok true. That text is a real value, unlike the empty one that an undefined result
    // gives.
    const ScriptOutcome outcome = host.Run(std::string("typeof ") + name, "t");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(*outcome.value, u"undefined") << name;
  }
  const ScriptOutcome unknown = host.Run("new ActiveXObject('No.Such.Class')", "t");
  EXPECT_EQ(unknown.error, "t:1: Error: no class is registered as No.Such.Class");
  // The function is registered with one argument, so a missing one arrives as undefined and fails
  // the string test.
  EXPECT_EQ(host.Run("new ActiveXObject()", "t").error,
            "t:1: TypeError: ActiveXObject needs a ProgID");
}

TEST(ScriptHostLifeTest, AScriptThatWantsTooMuchMemoryFails) {
  // The limit is 4,194,304 bytes. Doubling from 2 characters must fail at 2^22 at the latest,
  // since that string alone would need the whole limit while other data is already in use.
  ScriptHost host(4 << 20);
  const ScriptOutcome outcome = host.Run("var s = 'xx'; while (true) s = s + s;", "t");
  EXPECT_EQ(outcome.error, "t:1: Error: alloc failed");
  // The engine goes on.
  EXPECT_EQ(*host.Run("1 + 1", "t").value, u"2");
}

TEST(ScriptHostLifeTest, ScriptsReadThePagesWindowAndDocument) {
  // Declared first and so destroyed last, after the browser that has a page from this folder open.
  testing::TempFolder folder;
  ComPtr<IWebBrowser2> browser = testing::OpenPageText(
      folder, "<html><head><meta charset='utf-8'><title>标题</title></head><body>x</body></html>");
  // Fatal on failure, because the lines below dereference the browser.
  ASSERT_TRUE(browser);
  ComPtr<IDispatch> window = com::WindowObject(browser.Get());
  ComPtr<IDispatch> document;
  ASSERT_EQ(browser->get_Document(document.Put()), S_OK);
  // Declared after the COM pointers, so the engine lets go of the window and document before they
  // do.
  ScriptHost host;
  host.SetMenuArguments(window.Get());
  host.SetWindow(window.Get(), document.Get());
  const ScriptOutcome outcome = host.Run(
      "external.menuArguments.document.title + ' ' + document.charset + ' ' + "
      "(window.document.URL.indexOf('file://') == 0) + ' ' + typeof window.location",
      "t");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(*outcome.value, u"标题 utf-8 true undefined");
}

TEST(ScriptTextTest, UnitsOnTheirOwnAndBadBytesReplaced) {
  const std::u16string text = u"a\u00E9\u4E2D\U0001D11E";
  // U+1D11E is the pair D834 DD1E, and script text encodes each half as three bytes of its own: ED
  // A0 B4, then ED B4 9E.
  const std::string cesu = ToScriptText(text);
  EXPECT_EQ(cesu, "a\xC3\xA9\xE4\xB8\xAD\xED\xA0\xB4\xED\xB4\x9E");
  EXPECT_EQ(FromScriptText(cesu), text);
  // Four-byte UTF-8 becomes the same pair.
  EXPECT_EQ(FromScriptText("\xF0\x9D\x84\x9E"), u"\U0001D11E");
  // A lone surrogate stays the unit it was.
  EXPECT_EQ(FromScriptText(ToScriptText(std::u16string(1, u'\xD800'))),
            std::u16string(1, u'\xD800'));
  // Each byte that belongs to no valid sequence becomes one U+FFFD, and decoding resumes at the
  // next byte. So the cut-off E4 B8 gives two, E4 before an x gives one and keeps the x, and F7 BF
  // BF BF, which would stand for 0x1FFFFF, beyond the last code point 0x10FFFF, gives four.
  struct Case {
    std::string bytes;
    std::u16string text;
  } bad[] = {
      {"\xFF", u"\uFFFD"},
      {"\x80x", u"\uFFFDx"},
      {"\xE4\xB8", u"\uFFFD\uFFFD"},
      {"\xE4x", u"\uFFFDx"},
      {"\xF7\xBF\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : bad) EXPECT_EQ(FromScriptText(c.bytes), c.text);
}

}  // namespace
}  // namespace host::script
