/*
 * Checks a parser for interface description texts and the registry entries made from what it
 * returns. One sample text serves two tests: the first reads the parsed tree field by field, the
 * last registers the same library, reads the keys back and takes them away again. The test between
 * them feeds in broken texts and compares the whole message, with the place it names. The registry
 * test works on process-wide machine state, so it resets that state at both ends.
 */
#include "platform/com/type_library.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/win32/registry_access.h"

namespace platform {
namespace {

// Several choices here are what the assertions below depend on. SampleObject lists IPlain first
// but marks ISample as default, so taking the first interface would give a wrong answer. Hidden
// marks no default at all. Name appears twice under id 4, once as propget and once as propput.
// Both has a plain [out] ahead of its retval, which tells the two kinds of output apart. Change
// the text and the counts and indexes in the tests change with it.
constexpr char kText[] = R"(// A sample.
[uuid(11111111-2222-3333-4444-555555555555), version(2.5), lcid(0x409),
 helpstring("Sample Library")]
library Sample
{
  /* Two interfaces: one to reach through IDispatch, one not. */
  [uuid(AAAAAAAA-0000-0000-0000-000000000001), helpstring("The \"sample\" interface"), dual,
   oleautomation]
  interface ISample : IDispatch
  {
    [id(1)] HRESULT Echo([in] BSTR text, [out, retval] BSTR* value);
    [id(2), helpstring("none")] HRESULT Nothing(void);
    [id(3)] HRESULT Hold([in] IDispatch* other);
    [id(4), propget] HRESULT Name([out, retval] BSTR* value);
    [id(4), propput] HRESULT Name([in] BSTR value);
    [id(5)] HRESULT Both([in] long n, [out] VARIANT* seen, [out, retval] IDispatch** made);
  };
  [uuid(AAAAAAAA-0000-0000-0000-000000000002)]
  interface IPlain : IUnknown
  {
  };
  [uuid(BBBBBBBB-0000-0000-0000-000000000001), helpstring("Sample Object")]
  coclass SampleObject
  {
    interface IPlain;
    [default] interface ISample;
  };
  [uuid(BBBBBBBB-0000-0000-0000-000000000002), noncreatable]
  coclass Hidden { interface IPlain; };
};
)";

TEST(TypeLibraryTest, ReadsTheDescription) {
  const TypeLibrary library = ParseTypeLibrary(kText);
  EXPECT_EQ(StringFromGUID(library.id), "{11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(library.name, "Sample");
  EXPECT_EQ(library.help, "Sample Library");
  EXPECT_EQ(library.version.Text(), "2.5");
  // The attribute is written in hexadecimal, lcid(0x409), so the number parser has to accept the
  // 0x form as well as decimal digits.
  EXPECT_EQ(library.lcid, 0x409u);
  ASSERT_EQ(library.interfaces.size(), 2u);

  // The lower-case spelling is deliberate: the lookup has to ignore case, as COM names do.
  const TypeInterface* sample = library.FindInterface("isample");
  // ASSERT rather than EXPECT, because the pointer is dereferenced from here on.
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->help, "The \"sample\" interface");
  EXPECT_TRUE(sample->dual && sample->oleautomation && sample->Dispatchable());
  // IPlain derives from IUnknown and carries no dual attribute, so it cannot be called through
  // IDispatch.
  EXPECT_FALSE(library.FindInterface("IPlain")->Dispatchable());
  // Five names but six members: the getter and the setter of Name count separately and share an
  // id.
  ASSERT_EQ(sample->members.size(), 6u);
  const TypeMember& echo = sample->members[0];
  EXPECT_EQ(echo.id, 1);
  EXPECT_EQ(echo.kind, MemberKind::kMethod);
  ASSERT_EQ(echo.parameters.size(), 2u);
  EXPECT_EQ(echo.parameters[0].name, "text");
  EXPECT_EQ(echo.parameters[0].type, VT_BSTR);
  EXPECT_FALSE(echo.parameters[0].out);
  EXPECT_TRUE(echo.parameters[1].out && echo.parameters[1].retval);
  // Echo takes text and gives back value, so one argument is left for the caller to supply.
  EXPECT_EQ(echo.InputCount(), 1u);
  EXPECT_EQ(sample->members[1].help, "none");
  // A parameter list of (void) means no parameters, not one parameter of type void.
  EXPECT_TRUE(sample->members[1].parameters.empty());
  EXPECT_EQ(sample->members[2].parameters[0].type, VT_DISPATCH);
  EXPECT_EQ(sample->members[3].kind, MemberKind::kPropertyGet);
  EXPECT_EQ(sample->members[4].kind, MemberKind::kPropertyPut);
  const TypeMember& both = sample->members[5];
  EXPECT_EQ(both.parameters[0].type, VT_I4);
  EXPECT_TRUE(both.parameters[1].out && !both.parameters[1].retval);
  EXPECT_EQ(both.parameters[2].type, VT_DISPATCH);
  // The count leaves out the retval alone. Of n, seen and made, the caller passes n and also seen,
  // although seen is [out], which makes 2.
  EXPECT_EQ(both.InputCount(), 2u);

  const TypeClass* object = library.FindClass("SampleObject");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->help, "Sample Object");
  EXPECT_TRUE(object->creatable);
  EXPECT_EQ(object->default_interface, "ISample");
  // The interfaces keep the order of the text; the [default] mark does not move ISample to the
  // front.
  EXPECT_EQ(object->interfaces, (std::vector<std::string>{"IPlain", "ISample"}));
  EXPECT_FALSE(library.FindClass("Hidden")->creatable);
  // With no [default] mark, the interface that the class lists becomes the default.
  EXPECT_EQ(library.FindClass("Hidden")->default_interface, "IPlain");
}

TEST(TypeLibraryTest, SaysWhereATextGoesWrong) {
  const std::string head = "[uuid(11111111-2222-3333-4444-555555555555)]\nlibrary L {\n";
  const std::string face =
      "[uuid(AAAAAAAA-0000-0000-0000-000000000001)]\ninterface I : IDispatch {\n";
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      // The library.
      {"library L {};", "line 1: L has no uuid()"},
      {"[uuid(1234)] library L {};", "line 1: uuid(1234) is not a GUID"},
      {"[uuid(11111111-2222-3333-4444-555555555555), version(1)] library L {};",
       "line 1: version(1) is not MAJOR.MINOR"},
      {"[uuid(11111111-2222-3333-4444-555555555555), lcid(x)] library L {};",
       "line 1: 'x' is not a number"},
      {"[uuid(11111111-2222-3333-4444-555555555555), dual] library L {};",
       "line 1: the attribute 'dual' does not belong to the library"},
      {head + "};\nmore", "line 4: text after the library"},
      {head + "typedef x;\n};", "line 3: 'typedef' is neither an interface nor a coclass"},
      {head + "/* open\n\n", "line 3: a comment that does not end"},
      {head + face + "[id(1), helpstring(\"open\n",
       "line 5: a string that does not end on its line"},
      // Interfaces and their members.
      {head + "interface I : IDispatch {};\n};", "line 3: I has no uuid()"},
      {head + "[uuid(AAAAAAAA-0000-0000-0000-000000000001)]\ninterface I : IFoo {};\n};",
       "line 4: I must derive from IDispatch or IUnknown"},
      {head + "[uuid(AAAAAAAA-0000-0000-0000-000000000001), dual]\ninterface I : IUnknown {};\n};",
       "line 4: I is dual but does not derive from IDispatch"},
      {head + face + "HRESULT M();\n};\n};", "line 5: M has no id()"},
      {head + face + "[id(1)] void M();\n};\n};", "line 5: a method returns HRESULT"},
      {head + face + "[id(1)] HRESULT M([in] float f);\n};\n};",
       "line 5: the type 'float' is not an automation type"},
      {head + face + "[id(1)] HRESULT M([in] BSTR* s);\n};\n};",
       "line 5: s: the wrong number of '*' for BSTR [in]"},
      {head + face + "[id(1)] HRESULT M([out] BSTR s);\n};\n};",
       "line 5: s: the wrong number of '*' for BSTR [out]"},
      {head + face + "[id(1)] HRESULT M([in] IDispatch d);\n};\n};",
       "line 5: d: the wrong number of '*' for IDispatch [in]"},
      {head + face + "[id(1)] HRESULT M(BSTR s);\n};\n};", "line 5: expected 'void'"},
      {head + face + "[id(1)] HRESULT M([retval] BSTR* s);\n};\n};",
       "line 5: s must be either [in] or [out]"},
      {head + face + "[id(1)] HRESULT M([out, retval] BSTR* r, [in] long n);\n};\n};",
       "line 5: M: the retval must come last"},
      {head + face + "[id(1), propget] HRESULT P([out] BSTR* r);\n};\n};",
       "line 5: P: a propget gives its value as a retval"},
      {head + face + "[id(1), propput] HRESULT P();\n};\n};",
       "line 5: P: a propput takes its value"},
      {head + face + "[id(1)] HRESULT A();\n[id(1)] HRESULT B();\n};\n};",
       "line 6: B has the id or the name of A"},
      {head + face + "[id(1)] HRESULT A();\n[id(2)] HRESULT a();\n};\n};",
       "line 6: a has the id or the name of A"},
      {head + face + "[id(1), hidden] HRESULT A();\n};\n};",
       "line 5: the attribute 'hidden' does not belong to a method"},
      {head + face + "};\n" + face + "};\n};", "line 7: a second interface I"},
      // Classes.
      {head + "[uuid(BBBBBBBB-0000-0000-0000-000000000001)]\ncoclass C { interface I; };\n};",
       "line 4: C: no interface I"},
      {head + "[uuid(BBBBBBBB-0000-0000-0000-000000000001)]\ncoclass C { };\n};",
       "line 4: C lists no interface"},
  };
  for (const Case& c : cases) {
    try {
      ParseTypeLibrary(c.text);
      // Reached when the parser accepts a broken text. The failure is recorded and the loop goes
      // on, so one run shows every case that is wrong.
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const TypeLibraryError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
}

TEST(TypeLibraryTest, RegistersTheLibraryAndItsDispatchInterfaces) {
  // The registry is shared by the whole process; without this, keys left by an earlier test could
  // satisfy the checks.
  ResetMachine();
  const TypeLibrary library = ParseTypeLibrary(kText);
  RegisterTypeLibrary(library, "/opt/sample/libsample.so");
  Registry registry(HKEY_CLASSES_ROOT);
  // An empty value name stands for the key's default value. The locale part of the path is the
  // lcid in hexadecimal without a prefix, 409, and HELPDIR is the library's path cut after its
  // last slash.
  struct Case {
    const char* key;
    const char* value;
    const char* data;
  } cases[] = {
      {"TypeLib\\{11111111-2222-3333-4444-555555555555}\\2.5", "", "Sample Library"},
      {"TypeLib\\{11111111-2222-3333-4444-555555555555}\\2.5\\409\\win32", "",
       "/opt/sample/libsample.so"},
      {"TypeLib\\{11111111-2222-3333-4444-555555555555}\\2.5\\FLAGS", "", "0"},
      {"TypeLib\\{11111111-2222-3333-4444-555555555555}\\2.5\\HELPDIR", "", "/opt/sample/"},
      {"Interface\\{AAAAAAAA-0000-0000-0000-000000000001}", "", "ISample"},
      {"Interface\\{AAAAAAAA-0000-0000-0000-000000000001}\\TypeLib", "",
       "{11111111-2222-3333-4444-555555555555}"},
      {"Interface\\{AAAAAAAA-0000-0000-0000-000000000001}\\TypeLib", "Version", "2.5"},
  };
  for (const Case& c : cases) {
    // ReadString reads from the key opened here, so a failed open has to end the test.
    ASSERT_TRUE(registry.OpenKey(c.key, false)) << c.key;
    EXPECT_EQ(registry.ReadString(c.value), c.data) << c.key;
  }
  // IPlain is not dispatchable, so registration leaves it out.
  EXPECT_FALSE(registry.KeyExists("Interface\\{AAAAAAAA-0000-0000-0000-000000000002}"));

  UnregisterTypeLibrary(library);
  // The whole key of the library must go, not just its 2.5 subkey.
  EXPECT_FALSE(registry.KeyExists("TypeLib\\{11111111-2222-3333-4444-555555555555}"));
  EXPECT_FALSE(registry.KeyExists("Interface\\{AAAAAAAA-0000-0000-0000-000000000001}"));
  ResetMachine();
}

}  // namespace
}  // namespace platform
