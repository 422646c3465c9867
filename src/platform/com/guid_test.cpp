#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/com/error_info.h"
#include "platform/com/hresult.h"
#include "platform/com/service_provider.h"

namespace {

constexpr GUID kSample = {
    0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

TEST(GuidTest, FormatsBracedUpperCase) {
  EXPECT_EQ(platform::StringFromGUID(kSample), "{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(platform::WideStringFromGUID(kSample), u"{0123ABCD-4567-89EF-FEDC-BA9876543210}");
  EXPECT_EQ(platform::StringFromGUID(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

// The published identifiers, as their documented string forms.
TEST(GuidTest, WellKnownIdentifiers) {
  struct Case {
    IID iid;
    const char* text;
  } const cases[] = {
      {IID_IUnknown, "{00000000-0000-0000-C000-000000000046}"},
      {IID_IDispatch, "{00020400-0000-0000-C000-000000000046}"},
      {IID_IClassFactory, "{00000001-0000-0000-C000-000000000046}"},
      {IID_IConnectionPointContainer, "{B196B284-BAB4-101A-B69C-00AA00341D07}"},
      {IID_IEnumConnectionPoints, "{B196B285-BAB4-101A-B69C-00AA00341D07}"},
      {IID_IConnectionPoint, "{B196B286-BAB4-101A-B69C-00AA00341D07}"},
      {IID_IEnumConnections, "{B196B287-BAB4-101A-B69C-00AA00341D07}"},
      {IID_IServiceProvider, "{6D5140C1-7436-11CE-8034-00AA006009FA}"},
      {IID_ISupportErrorInfo, "{DF0B3D60-548F-101B-8E65-08002B2BD119}"},
      {IID_IErrorInfo, "{1CF2B120-547D-101B-8E65-08002B2BD119}"},
      {IID_ICreateErrorInfo, "{22F03340-547D-101B-8E65-08002B2BD119}"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::StringFromGUID(c.iid), c.text);
}

TEST(GuidTest, ParsesWhatItFormatsInEitherCase) {
  EXPECT_EQ(platform::ParseGUID("{0123ABCD-4567-89EF-FEDC-BA9876543210}"), kSample);
  EXPECT_EQ(platform::ParseGUID("{0123abcd-4567-89ef-fedc-ba9876543210}"), kSample);
  EXPECT_EQ(platform::ParseGUID(u"{0123abcd-4567-89EF-fedc-BA9876543210}"), kSample);
  const GUID all_ones = {0xFFFFFFFF, 0xFFFF, 0xFFFF, {255, 255, 255, 255, 255, 255, 255, 255}};
  EXPECT_EQ(platform::ParseGUID(platform::StringFromGUID(all_ones)), all_ones);
}

TEST(GuidTest, RejectsAnythingButTheBracedForm) {
  const char* const bad[] = {
      "",
      "0123ABCD-4567-89EF-FEDC-BA9876543210",     // no braces
      "{0123ABCD-4567-89EF-FEDC-BA9876543210",    // one brace
      "{0123ABCD-4567-89EF-FEDC-BA98765432100}",  // too long
      "{0123ABCD-4567-89EF-FEDC-BA987654321}",    // too short
      "{0123ABCD-4567-89EFF-EDC-BA9876543210}",   // dash moved
      "{0123ABCD+4567-89EF-FEDC-BA9876543210}",   // not a dash
      "{0123ABCG-4567-89EF-FEDC-BA9876543210}",   // not hex
      "{ 123ABCD-4567-89EF-FEDC-BA9876543210}",   // space
      "{0123ABCD-4567-89EF-FEDC-BA98765432-0}",   // dash among the last digits
      "Kestrova.ConFace",                         // a ProgID
  };
  for (const char* text : bad) EXPECT_FALSE(platform::ParseGUID(text)) << text;

  CLSID clsid = kSample;
  EXPECT_EQ(CLSIDFromString(u"{0123ABCD-4567-89EF-FEDC-BA98765432}", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(clsid, GUID_NULL);
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(u"{0123ABCD-4567-89EF-FEDC-BA9876543210}", &clsid), S_OK);
  EXPECT_EQ(clsid, kSample);
}

TEST(GuidTest, StringFromGuid2NeedsRoomForTheNul) {
  WCHAR buffer[40];
  EXPECT_EQ(StringFromGUID2(kSample, buffer, 38), 0);
  ASSERT_EQ(StringFromGUID2(kSample, buffer, 39), 39);
  EXPECT_EQ(std::u16string(buffer), platform::WideStringFromGUID(kSample));
}

TEST(GuidTest, ComparesAndHashesAllSixteenBytes) {
  std::unordered_set<GUID> seen{kSample};
  for (int byte = 0; byte < 16; ++byte) {
    GUID changed = kSample;
    reinterpret_cast<unsigned char*>(&changed)[byte] ^= 1;
    EXPECT_NE(changed, kSample) << byte;
    EXPECT_TRUE(seen.insert(changed).second) << byte;
  }
}

TEST(HresultTest, CodesAndTests) {
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_EQ(static_cast<std::uint32_t>(E_UNEXPECTED), 0x8000FFFFu);
  EXPECT_EQ(static_cast<std::uint32_t>(SELFREG_E_CLASS), 0x80040201u);
  EXPECT_EQ(static_cast<std::uint32_t>(HRESULT_FROM_WIN32(126)), 0x8007007Eu);
  EXPECT_EQ(HRESULT_FROM_WIN32(0), S_OK);
}

}  // namespace
