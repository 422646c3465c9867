/*
 * Checks who owns what in BSTR and VARIANT values, through the raw functions and through the
 * owning classes Bstr and Variant. Strings are checked by comparing pointers as well as text,
 * since equal text at the same address would mean sharing. Interface references are checked by
 * counting: Counted reports its own count, and each test that uses it ends with the single
 * reference of its smart pointer.
 */
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/com/com_object.h"

namespace {

// An IUnknown whose count the tests read.
class Counted final : public platform::ComObject<IUnknown> {
 public:
  // Adds a reference and drops it again, because Release returns the count that remains. With one
  // holder the count goes to 2 and back, and the result is 1. The caller must hold a reference, or
  // the Release here would be the last one.
  ULONG Count() {
    AddRef();
    return Release();
  }
};

TEST(BstrTest, KeepsLengthPrefixAndTrailingNul) {
  BSTR b = SysAllocString(u"abc");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  std::uint32_t prefix;
  // The prefix is four bytes in front of the pointer that callers hold. Three characters of two
  // bytes each make it 6; the terminating NUL is not counted.
  std::memcpy(&prefix, reinterpret_cast<char*>(b) - 4, 4);
  EXPECT_EQ(prefix, 6u) << "the byte length sits just before the characters";
  EXPECT_EQ(b[3], u'\0');
  SysFreeString(b);
}

TEST(BstrTest, LengthCountsInnerNuls) {
  const char16_t text[] = u"a\0b";
  // The explicit length carries the text past its inner NUL; SysAllocString would stop after the
  // first character.
  BSTR b = SysAllocStringLen(text, 3);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(platform::BstrView(b), std::u16string_view(text, 3));
  SysFreeString(b);

  // A null source with a length asks for room alone. The test looks at the length and the
  // terminator, not at the four characters between.
  BSTR blank = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(SysStringLen(blank), 4u);
  EXPECT_EQ(blank[4], u'\0');
  SysFreeString(blank);
}

TEST(BstrTest, NullCountsAsEmpty) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_TRUE(platform::BstrView(nullptr).empty());
  SysFreeString(nullptr);
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr) << "an empty string is not a null one";
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
}

TEST(BstrTest, ReAllocAndOwner) {
  BSTR b = SysAllocString(u"old");
  // The call replaces the string that b points to, so the old pointer is gone and just the new one
  // is freed below.
  ASSERT_TRUE(SysReAllocString(&b, u"newer"));
  EXPECT_EQ(platform::BstrView(b), u"newer");
  SysFreeString(b);

  platform::Bstr owned(u"text");
  platform::Bstr copy = owned;
  // Two owners with one pointer would free it twice.
  EXPECT_NE(copy.Get(), owned.Get());
  EXPECT_EQ(copy.view(), u"text");
  *copy.Put() = SysAllocString(u"out");
  EXPECT_EQ(copy.view(), u"out");
}

TEST(VariantTest, ClearFreesWhatItOwns) {
  auto object = platform::MakeComObject<Counted>();
  VARIANT v = platform::VariantUnknown(object.Get());
  // One reference belongs to the smart pointer and one to the variant.
  EXPECT_EQ(object->Count(), 2u);
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(object->Count(), 1u);

  // By reference the variant owns nothing.
  IUnknown* slot = object.Get();
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_UNKNOWN | VT_BYREF;
  ref.ppunkVal = &slot;
  EXPECT_EQ(VariantClear(&ref), S_OK);
  EXPECT_EQ(object->Count(), 1u);

  VARIANT bad;
  VariantInit(&bad);
  bad.vt = 0x7F;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  // The array flag must make the type unknown. If just the base type were looked at, the variant's
  // unset pointer would be freed as a string.
  bad.vt = VT_BSTR | VT_ARRAY;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}

TEST(VariantTest, CopyDuplicatesStringsAndReferences) {
  VARIANT text = platform::VariantBstr(std::u16string_view(u"x\0y", 3));
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(platform::BstrView(copy.bstrVal), platform::BstrView(text.bstrVal));

  // Copying over a variant frees what it held (checked by the sanitizer build).
  auto object = platform::MakeComObject<Counted>();
  VARIANT unknown = platform::VariantUnknown(object.Get());
  ASSERT_EQ(VariantCopy(&copy, &unknown), S_OK);
  // The references are those of object, unknown and copy.
  EXPECT_EQ(object->Count(), 3u);
  VariantClear(&copy);
  VariantClear(&unknown);
  VariantClear(&text);
  EXPECT_EQ(object->Count(), 1u);

  VARIANT null_string;
  VariantInit(&null_string);
  null_string.vt = VT_BSTR;
  null_string.bstrVal = nullptr;
  // A null BSTR is a valid value: the copy must succeed and not take the null for a failed
  // allocation.
  ASSERT_EQ(VariantCopy(&copy, &null_string), S_OK);
  EXPECT_EQ(copy.bstrVal, nullptr);
  EXPECT_EQ(VariantCopy(&copy, &copy), S_OK);
}

TEST(VariantTest, CopyIndFollowsOneReference) {
  LONG number = 12;
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_I4 | VT_BYREF;
  ref.plVal = &number;

  VARIANT shallow, deep;
  VariantInit(&shallow);
  VariantInit(&deep);
  ASSERT_EQ(VariantCopy(&shallow, &ref), S_OK);
  EXPECT_EQ(shallow.vt, VT_I4 | VT_BYREF);
  EXPECT_EQ(shallow.plVal, &number);
  // The shallow copy above kept the address of number; this one holds 12 itself and no longer
  // depends on number.
  ASSERT_EQ(VariantCopyInd(&deep, &ref), S_OK);
  EXPECT_EQ(deep.vt, VT_I4);
  EXPECT_EQ(deep.lVal, 12);

  BSTR text = SysAllocString(u"held");
  VARIANT inner = platform::VariantBool(true);
  VARIANT to_variant;
  VariantInit(&to_variant);
  to_variant.vt = VT_VARIANT | VT_BYREF;
  to_variant.pvarVal = &inner;
  // Two steps in one call: the reference leads to inner, and the value of inner is what arrives,
  // with its own type VT_BOOL.
  ASSERT_EQ(VariantCopyInd(&deep, &to_variant), S_OK);
  EXPECT_EQ(deep.vt, VT_BOOL);
  EXPECT_EQ(deep.boolVal, VARIANT_TRUE);

  VARIANT to_bstr;
  VariantInit(&to_bstr);
  to_bstr.vt = VT_BSTR | VT_BYREF;
  to_bstr.pbstrVal = &text;
  ASSERT_EQ(VariantCopyInd(&deep, &to_bstr), S_OK);
  EXPECT_EQ(deep.vt, VT_BSTR);
  EXPECT_NE(deep.bstrVal, text) << "the string is copied, not shared";
  EXPECT_EQ(platform::BstrView(deep.bstrVal), u"held");
  VariantClear(&deep);
  SysFreeString(text);

  // A reference to a reference is refused.
  inner = ref;
  // to_variant still points at inner, which has just become a VT_I4 reference itself. Following it
  // would take a second step.
  EXPECT_EQ(VariantCopyInd(&deep, &to_variant), E_INVALIDARG);
}

TEST(VariantTest, OwnerClearsOnScopeExit) {
  auto object = platform::MakeComObject<Counted>();
  {
    // Adopt takes over the reference that VariantUnknown added and adds none, while the copy below
    // adds its own: 1 + 1 + 1 = 3.
    auto held = platform::Variant::Adopt(platform::VariantUnknown(object.Get()));
    platform::Variant copy = held;
    EXPECT_EQ(object->Count(), 3u);
  }
  EXPECT_EQ(object->Count(), 1u);
}

}  // namespace
