// An automation object made from a description and its bindings, called as a script calls it:
// through GetIDsOfNames and Invoke only.
#include "platform/com/dispatch_table.h"

#include <gtest/gtest.h>

#include "platform/com/auto_object.h"

namespace platform {
namespace {

// Between them the methods cover an input, a retval, an [out] that is not the retval, and a
// property whose getter and setter share a name.
struct ISample : IDispatch {
  static constexpr IID kIid = {0xAAAAAAAA, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  virtual HRESULT Echo(BSTR text, BSTR* value) = 0;
  virtual HRESULT Fail(LONG code) = 0;
  virtual HRESULT Hold(IDispatch* other) = 0;
  virtual HRESULT get_Name(BSTR* value) = 0;
  virtual HRESULT put_Name(BSTR value) = 0;
  virtual HRESULT Flag(VARIANT_BOOL on, VARIANT* seen) = 0;

 protected:
  // Protected, so nobody can delete an object through this interface; its life ends by Release.
  ~ISample() = default;
};

// Must agree with ISample method by method, or the table's constructor throws. Both Name members
// have id 7, so the kind of call has to choose between them.
constexpr char kText[] = R"(
[uuid(11111111-2222-3333-4444-555555555555), version(1.0)]
library Sample {
  [uuid(AAAAAAAA-0000-0000-0000-000000000001), dual, oleautomation]
  interface ISample : IDispatch {
    [id(1)] HRESULT Echo([in] BSTR text, [out, retval] BSTR* value);
    [id(2)] HRESULT Fail([in] long code);
    [id(3)] HRESULT Hold([in] IDispatch* other);
    [id(7), propget] HRESULT Name([out, retval] BSTR* value);
    [id(7), propput] HRESULT Name([in] BSTR value);
    [id(8)] HRESULT Flag([in] VARIANT_BOOL on, [out] VARIANT* seen);
  };
};
)";

// The order is free, since the table looks bindings up by name, but property accessors need their
// get_ or put_ prefix.
std::vector<DispatchBinding> Bindings() {
  return {DispatchMethod<&ISample::Echo>("Echo"),
          DispatchMethod<&ISample::Fail>("Fail"),
          DispatchMethod<&ISample::Hold>("Hold"),
          DispatchMethod<&ISample::get_Name>("get_Name"),
          DispatchMethod<&ISample::put_Name>("put_Name"),
          DispatchMethod<&ISample::Flag>("Flag")};
}

// The text is parsed once; every call builds a new table, which keeps its own copy of the
// description.
std::shared_ptr<const DispatchTable> Table() {
  static const TypeLibrary library = ParseTypeLibrary(kText);
  return std::make_shared<DispatchTable>(library.interfaces.front(), Bindings());
}

class Sample final : public AutoObject<ISample> {
 public:
  Sample() : AutoObject(Table(), u"Sample.Object") {}

  // The brackets show that the method ran even for an empty text, which gives "<>". The new string
  // belongs to whoever receives the retval.
  HRESULT Echo(BSTR text, BSTR* value) override {
    *value = AllocBstr(u"<" + std::u16string(BstrView(text)) + u">");
    return S_OK;
  }
  // The given code becomes the method's result, so a test can choose the failure. 0 would be
  // success, which leaves it free to select the other path.
  HRESULT Fail(LONG code) override {
    if (code == 0) return E_FAIL;  // without error information
    return ReportFailure(code, u"it failed");
  }
  // The pointer is only lent for the call: Invoke drops its own reference on return, so an object
  // kept longer needs one here.
  HRESULT Hold(IDispatch* other) override {
    held = ComPtr<IDispatch>(other);
    return S_OK;
  }
  HRESULT get_Name(BSTR* value) override {
    *value = AllocBstr(name);
    return S_OK;
  }
  HRESULT put_Name(BSTR value) override {
    name = BstrView(value);
    return S_OK;
  }
  // `seen` is the caller's variable and may already hold something, which is freed before it is
  // overwritten.
  HRESULT Flag(VARIANT_BOOL on, VARIANT* seen) override {
    VariantClear(seen);
    *seen = VariantBool(on != VARIANT_FALSE);
    return S_OK;
  }

  ComPtr<IDispatch> held;
  std::u16string name = u"first";
};

// A failed lookup is recorded but does not stop the test. The message narrows the name character
// by character, which suits ASCII names.
DISPID Id(IDispatch* object, std::u16string_view name) {
  DISPID id = 0;
  EXPECT_EQ(DispatchId(object, name, &id), S_OK) << std::string(name.begin(), name.end());
  return id;
}

TEST(DispatchTableTest, NamesResolveIgnoringCase) {
  auto sample = MakeComObject<Sample>();
  EXPECT_EQ(Id(sample.Get(), u"echo"), 1);
  EXPECT_EQ(Id(sample.Get(), u"NAME"), 7);
  // Any value other than DISPID_UNKNOWN would do: the check below shows that a failed lookup
  // overwrites it.
  DISPID id = 5;
  EXPECT_EQ(DispatchId(sample.Get(), u"Echoes", &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);

  // The parameters' names after the member's.
  std::u16string names[] = {u"Echo", u"TEXT", u"nope"};
  // LPOLESTR points to writable characters, hence the array of strings instead of literals.
  LPOLESTR pointers[] = {names[0].data(), names[1].data(), names[2].data()};
  DISPID ids[3];
  // One unknown name fails the whole call, yet the others still get their ids: "TEXT" is parameter
  // 0 of Echo.
  EXPECT_EQ(sample->GetIDsOfNames(IID_NULL, pointers, 3, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], 0);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
}

TEST(DispatchTableTest, CallsConvertTheirArgumentsAndGiveTheRetval) {
  auto sample = MakeComObject<Sample>();
  struct Case {
    VARIANT argument;
    const char16_t* result;
  } cases[] = {
      {VariantBstr(u"text"), u"<text>"},
      {VariantI4(42), u"<42>"},
      {[] {
         VARIANT v{};
         v.vt = VT_R8;
         v.dblVal = 2.5;
         return v;
       }(),
       u"<2.5>"},
      {VARIANT{}, u"<>"},  // VT_EMPTY: no string
  };
  for (Case& c : cases) {
    // Takes over the case's string and frees it at the end of the round; the call below gets a
    // shallow copy.
    Variant argument = Variant::Adopt(c.argument);
    Variant result;
    EXPECT_EQ(InvokeDispatch(sample.Get(), 1, DISPATCH_METHOD, {*argument}, result.Put()), S_OK);
    ASSERT_EQ(result->vt, VT_BSTR);
    EXPECT_EQ(BstrView(result->bstrVal), c.result);
  }

  // By reference, as a caller may pass a variable.
  Bstr text(u"ref");
  // `text` stays the owner. `variable` and `by_reference` only point to the string, so neither is
  // wrapped in a Variant.
  BSTR variable = text.Get();
  VARIANT by_reference{};
  by_reference.vt = VT_BYREF | VT_BSTR;
  by_reference.pbstrVal = &variable;
  Variant result;
  EXPECT_EQ(InvokeDispatch(sample.Get(), 1, DISPATCH_METHOD, {by_reference}, result.Put()), S_OK);
  EXPECT_EQ(BstrView(result->bstrVal), u"<ref>");
  // No place for the result: it is freed (the sanitizer build would see a leak).
  EXPECT_EQ(InvokeDispatch(sample.Get(), 1, DISPATCH_METHOD, {by_reference}, nullptr), S_OK);

  // An [out] parameter that is not the retval writes the caller's variable.
  Variant seen;
  // The type must be exactly VT_BYREF | VT_VARIANT, as Invoke hands this storage to the method
  // unconverted.
  VARIANT out{};
  out.vt = VT_BYREF | VT_VARIANT;
  out.pvarVal = seen.get();
  // The 3 is converted to Flag's VARIANT_BOOL: any integer but 0 becomes VARIANT_TRUE.
  EXPECT_EQ(InvokeDispatch(sample.Get(), 8, DISPATCH_METHOD, {VariantI4(3), out}, nullptr), S_OK);
  EXPECT_EQ(seen->vt, VT_BOOL);
  EXPECT_EQ(seen->boolVal, VARIANT_TRUE);
}

TEST(DispatchTableTest, ObjectsPassAsDispatchPointers) {
  auto sample = MakeComObject<Sample>();
  auto other = MakeComObject<Sample>();
  // Passed as VT_UNKNOWN, so the table has to query it for the IDispatch that Hold declares.
  Variant as_unknown = Variant::Adopt(VariantUnknown(other->Unknown()));
  EXPECT_EQ(InvokeDispatch(sample.Get(), 3, DISPATCH_METHOD, {*as_unknown}, nullptr), S_OK);
  EXPECT_EQ(sample->held.Get(), static_cast<IDispatch*>(other.Get()));
  // VT_NULL converts to a null pointer, which replaces the object held since the call above.
  VARIANT null{};
  null.vt = VT_NULL;
  EXPECT_EQ(InvokeDispatch(sample.Get(), 3, DISPATCH_METHOD, {null}, nullptr), S_OK);
  EXPECT_FALSE(sample->held);
}

TEST(DispatchTableTest, PropertiesGetAndPut) {
  auto sample = MakeComObject<Sample>();
  Variant value;
  // Both calls use id 7; the flags alone pick the getter or the setter.
  EXPECT_EQ(InvokeDispatch(sample.Get(), 7, DISPATCH_PROPERTYGET, {}, value.Put()), S_OK);
  EXPECT_EQ(BstrView(value->bstrVal), u"first");
  Variant next = Variant::Adopt(VariantBstr(u"second"));
  EXPECT_EQ(InvokeDispatch(sample.Get(), 7, DISPATCH_PROPERTYPUT, {*next}, nullptr), S_OK);
  EXPECT_EQ(sample->name, u"second");
}

TEST(DispatchTableTest, CallsThatDoNotFitAreRefused) {
  auto sample = MakeComObject<Sample>();
  Variant text = Variant::Adopt(VariantBstr(u"x"));
  Variant sample_object = Variant::Adopt(VariantDispatch(sample.Get()));
  // The cases follow the order of Invoke's checks: first the member and the kind of call, then the
  // count of arguments, then their conversion. None of them reaches a method. The `args` are
  // shallow copies, so `text` and `sample_object` must outlive them.
  struct Case {
    DISPID member;
    WORD flags;
    std::vector<VARIANT> args;
    HRESULT result;
  } cases[] = {
      {9, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
      // A method is not a property, nor the reverse.
      {1, DISPATCH_PROPERTYGET, {*text}, DISP_E_MEMBERNOTFOUND},
      {7, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
      {1, DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
      {1, DISPATCH_METHOD, {*text, *text}, DISP_E_BADPARAMCOUNT},
      {1, DISPATCH_METHOD, {*sample_object}, DISP_E_TYPEMISMATCH},
      {2, DISPATCH_METHOD, {*text}, DISP_E_TYPEMISMATCH},
      {3, DISPATCH_METHOD, {*text}, DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InvokeDispatch(sample.Get(), c.member, c.flags, c.args, nullptr), c.result)
        << c.member;
  }

  // Named arguments only for a setter's value.
  VARIANT args[] = {*text};
  DISPID named = DISPID_PROPERTYPUT;
  // One argument, and it is named. Echo would accept the same argument unnamed, so the name alone
  // causes the refusal.
  DISPPARAMS params{args, &named, 1, 1};
  UINT arg_err = 0;
  EXPECT_EQ(sample->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &arg_err),
            DISP_E_NONAMEDARGS);
  // Now the opposite: the setter gets its value without the name that it requires.
  params.cNamedArgs = 0;
  EXPECT_EQ(
      sample->Invoke(7, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, &arg_err),
      DISP_E_PARAMNOTFOUND);
  // These parameters suit Echo; the call is refused for its interface id, which is IID_NULL in the
  // other calls.
  EXPECT_EQ(
      sample->Invoke(1, IID_IDispatch, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &arg_err),
      DISP_E_UNKNOWNINTERFACE);

  // The position of the argument that does not convert, as rgvarg holds it (reversed).
  Variant flag = Variant::Adopt(VariantBool(true));
  // two[1] is `on` and converts. two[0] is meant for `seen` but is a plain string, not a reference
  // to a VARIANT, so the position reported is 2 - 1 - 1 = 0.
  VARIANT two[] = {*text, *flag};
  DISPPARAMS pair{two, nullptr, 2, 0};
  EXPECT_EQ(sample->Invoke(8, IID_NULL, 0, DISPATCH_METHOD, &pair, nullptr, nullptr, &arg_err),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(arg_err, 0u);
}

TEST(DispatchTableTest, AFailureCarriesItsDescriptionOut) {
  auto sample = MakeComObject<Sample>();
  EXCEPINFO info{};
  // An HRESULT for a failure is negative as a LONG, so it passes through the [in] long unchanged.
  Variant code = Variant::Adopt(VariantI4(static_cast<LONG>(E_ACCESSDENIED)));
  EXPECT_EQ(InvokeDispatch(sample.Get(), 2, DISPATCH_METHOD, {*code}, nullptr, &info),
            DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, E_ACCESSDENIED);
  EXPECT_EQ(BstrView(info.bstrDescription), u"it failed");
  EXPECT_EQ(BstrView(info.bstrSource), u"Sample.Object");
  // EXCEPINFO is a plain struct whose strings the caller frees. It must happen before `info` is
  // used again below, because the next failure clears the struct without freeing anything.
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  EXPECT_EQ(sample->InterfaceSupportsErrorInfo(ISample::kIid), S_OK);
  EXPECT_EQ(sample->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

  // A failure without error information does not take up what an earlier call left.
  ReportError(E_FAIL, ISample::kIid, u"x", u"stale");
  Variant zero = Variant::Adopt(VariantI4(0));
  EXPECT_EQ(InvokeDispatch(sample.Get(), 2, DISPATCH_METHOD, {*zero}, nullptr, &info),
            DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, E_FAIL);
  // Null, not "stale": Invoke empties the thread's slot just before it calls the method.
  EXPECT_EQ(info.bstrDescription, nullptr);
  // Without EXCEPINFO, the method's own code.
  EXPECT_EQ(InvokeDispatch(sample.Get(), 2, DISPATCH_METHOD, {*code}, nullptr), E_ACCESSDENIED);
}

TEST(DispatchTableTest, TheDescriptionAndTheCodeMustAgree) {
  const TypeLibrary library = ParseTypeLibrary(kText);
  const TypeInterface& description = library.interfaces.front();
  // Members are checked in the description's order and the first mismatch throws. With Echo alone
  // bound, Echo passes and Fail is the one named.
  struct Case {
    std::vector<DispatchBinding> bindings;
    const char* message;
  } cases[] = {
      {{DispatchMethod<&ISample::Echo>("Echo")}, "ISample.Fail has no implementation"},
      {[] {
         // put_Name takes one BSTR, while Echo is described with a BSTR and an output, so the
         // signatures differ in length.
         auto bindings = Bindings();
         bindings[0] = DispatchMethod<&ISample::put_Name>("Echo");
         return bindings;
       }(),
       "ISample.Echo is implemented with other parameters than described"},
      {[] {
         // All six members find their bindings; only the final count, seven against six, gives the
         // extra one away.
         auto bindings = Bindings();
         bindings.push_back(DispatchMethod<&ISample::Hold>("Extra"));
         return bindings;
       }(),
       "ISample implements members that it does not describe"},
  };
  for (Case& c : cases) {
    try {
      DispatchTable table(description, std::move(c.bindings));
      // Reached only when the constructor did not throw.
      ADD_FAILURE() << c.message;
    } catch (const TypeLibraryError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace platform
