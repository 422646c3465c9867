/*
 * Checks the code-page conversions in both directions. Pages 936 and 950 are swept in full against
 * ICU converters that stop at whatever they cannot map; fixed codes, malformed input, random
 * texts, length rules and the layout of the committed tables are checked on top. Decode and Encode
 * wrap short conversions and turn a failed call into an empty string, so tests of sizes and error
 * codes call the functions directly. The machine's settings outlive a test, so tests that change
 * them use MachineTest, which resets them before and after.
 */
#include "platform/win32/code_pages.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace {

// A failed call returns 0 and so gives an empty string, the same as a result with nothing in it.
// Output is limited to 64 units; longer texts need a direct call with their own buffer, as in
// LongTextsDecodeAsCharacterByCharacter.
std::u16string Decode(UINT code_page, std::string_view bytes) {
  WCHAR out[64];
  int n = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), out,
                              static_cast<int>(std::size(out)));
  return std::u16string(out, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string Encode(UINT code_page, std::u16string_view text, BOOL* used_default = nullptr,
                   const char* default_char = nullptr) {
  char out[64];
  int n = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out,
                              static_cast<int>(std::size(out)), default_char, used_default);
  return std::string(out, n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string Hex(std::string_view bytes) {
  std::string out;
  char buffer[4];
  // The unsigned loop variable matters: a plain char of 0xA1 may be signed and would then be
  // widened to FFFFFFA1, too long for a buffer meant for two digits and a NUL.
  for (unsigned char byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X", byte);
    out += buffer;
  }
  return out;
}

std::string Hex(std::u16string_view units) {
  std::string out;
  char buffer[8];
  for (char16_t unit : units) {
    std::snprintf(buffer, sizeof buffer, "%s%04X", out.empty() ? "" : " ", unsigned{unit});
    out += buffer;
  }
  return out;
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

// ICU's Windows tables, each code on its own, strictly: the source the platform's tables are
// generated from.
class IcuReference {
 public:
  explicit IcuReference(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    converter_ = ucnv_open(name, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << name;
    // With the STOP callbacks a sequence or unit without a mapping ends in an error status; ICU's
    // default callbacks would put in a substitute, and the reference could not tell it from a real
    // character.
    ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    // Without this, ICU could encode by fallback mappings, which do not round-trip, where the code
    // page must give its default character. Decoding one-way codes is not affected by the setting.
    ucnv_setFallback(converter_, false);
  }
  ~IcuReference() { ucnv_close(converter_); }
  IcuReference(const IcuReference&) = delete;
  IcuReference& operator=(const IcuReference&) = delete;

  std::optional<std::u16string> Decode(std::string_view bytes) const {
    UChar out[8];
    UErrorCode status = U_ZERO_ERROR;
    // ucnv_toUChars resets the converter first and treats the input as complete, so nothing
    // carries over between calls and a lone lead byte fails as truncated.
    int32_t n = ucnv_toUChars(converter_, out, 8, bytes.data(), static_cast<int32_t>(bytes.size()),
                              &status);
    if (U_FAILURE(status) || n == 0) return std::nullopt;
    return std::u16string(out, static_cast<std::size_t>(n));
  }

  // Nothing when ICU cannot encode the unit, or silently drops it.
  std::optional<std::string> Encode(char16_t unit) const {
    char out[8];
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(converter_, out, 8, &unit, 1, &status);
    // A default-ignorable such as U+200B is skipped even under the STOP callback, with a success
    // status and zero bytes, so the length has to be tested as well as the status.
    if (U_FAILURE(status) || n == 0) return std::nullopt;
    return std::string(out, static_cast<std::size_t>(n));
  }

  // What a lone byte must decode to: its character, or "?" for a lead byte or unmapped byte.
  std::u16string ExpectedSingle(unsigned char byte) const {
    return Decode(std::string(1, static_cast<char>(byte))).value_or(u"?");
  }

 private:
  UConverter* converter_ = nullptr;
};

struct TablePage {
  UINT code_page;
  const char* icu_name;
};
constexpr TablePage kTablePages[] = {{936, "windows-936-2000"}, {950, "windows-950-2000"}};

TEST(CodePagesTest, MatchesIcuForEverySingleAndDoubleByteCode) {
  for (const TablePage& page : kTablePages) {
    SCOPED_TRACE(page.code_page);
    IcuReference icu(page.icu_name);
    std::vector<std::string> mismatches;
    int mapped_pairs = 0;
    for (unsigned byte = 0; byte < 0x100; ++byte) {
      const std::string input(1, static_cast<char>(byte));
      const std::u16string expected = icu.ExpectedSingle(static_cast<unsigned char>(byte));
      const std::u16string actual = Decode(page.code_page, input);
      if (actual != expected) mismatches.push_back(Hex(input) + " -> " + Hex(actual));
    }
    // These are the 32192 codes the table files hold, trails below 0x40 and 0x7F included, so
    // codes that must not map are checked as well.
    for (unsigned code = 0x8140; code <= 0xFEFF; ++code) {
      const std::string input{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
      // A pair that is no character gives "?" for the lead and reads the trail afresh.
      const std::optional<std::u16string> pair = icu.Decode(input);
      if (pair) ++mapped_pairs;
      const std::u16string expected =
          pair ? *pair : u'?' + icu.ExpectedSingle(static_cast<unsigned char>(code & 0xFF));
      const std::u16string actual = Decode(page.code_page, input);
      if (actual != expected) mismatches.push_back(Hex(input) + " -> " + Hex(actual));
    }
    // The count guards the reference itself. For 936 it is 126 leads (0x81-0xFE) times 190 trails
    // (0x40-0xFE without 0x7F), 23940; 950 has gaps.
    EXPECT_EQ(mapped_pairs, page.code_page == 936 ? 23940 : 19720);
    // front() is evaluated only when the assertion fails, so it is not called on an empty vector.
    EXPECT_TRUE(mismatches.empty())
        << mismatches.size() << " mismatches, first " << mismatches.front();
  }
}

TEST(CodePagesTest, MatchesIcuForEveryUtf16UnitStrictly) {
  for (const TablePage& page : kTablePages) {
    SCOPED_TRACE(page.code_page);
    IcuReference icu(page.icu_name);
    std::vector<std::string> mismatches;
    for (unsigned value = 0; value < 0x10000; ++value) {
      const char16_t unit = static_cast<char16_t>(value);
      const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
      const std::optional<std::string> carried = surrogate ? std::nullopt : icu.Encode(unit);
      // -1 is neither TRUE nor FALSE, so a call that leaves the flag unset counts as a mismatch.
      BOOL used_default = -1;
      const std::string actual =
          Encode(page.code_page, std::u16string_view(&unit, 1), &used_default);
      // The flag is what tells a real "?" from a replaced unit: U+003F must give "?" with FALSE,
      // U+D800 "?" with TRUE.
      if (actual != carried.value_or("?") || used_default != (carried ? FALSE : TRUE))
        mismatches.push_back(Hex(std::u16string_view(&unit, 1)) + " -> " + Hex(actual));
    }
    EXPECT_TRUE(mismatches.empty())
        << mismatches.size() << " mismatches, first " << mismatches.front();
  }
}

// Fixed values that do not depend on ICU. Each code must work both ways; codes that do not
// round-trip belong in Big5OneWayCodes.
TEST(CodePagesTest, KnownCodes) {
  struct Case {
    UINT code_page;
    const char* bytes;
    char16_t unit;
  };
  // The private-use codes run on from one area to the next. In 936, six rows of 94 (0x234) lead
  // from U+E000 at AAA1 to U+E234 at F8A1, and seven more (0x292) to U+E4C6 at A140. In 950, five
  // rows of 157 (0x311) lead from U+E000 at FA40 to U+E311 at 8E40, 19 more to U+EEB8 at 8140, and
  // 13 more to U+F6B1 at C6A1.
  const Case cases[] = {
      {936, "\x80", u'\u20AC'},     {936, "\xFF", u'\uF8F5'},     {936, "\xAA\xA1", u'\uE000'},
      {936, "\xF8\xA1", u'\uE234'}, {936, "\xA1\x40", u'\uE4C6'}, {936, "\xA1\xA1", u'\u3000'},
      {950, "\x80", u'\u0080'},     {950, "\xFF", u'\uF8F8'},     {950, "\xA3\xE1", u'\u20AC'},
      {950, "\xA1\x45", u'\u2027'}, {950, "\xA1\xC2", u'\u00AF'}, {950, "\xFA\x40", u'\uE000'},
      {950, "\x8E\x40", u'\uE311'}, {950, "\x81\x40", u'\uEEB8'}, {950, "\xC6\xA1", u'\uF6B1'},
      {950, "\xA4\x40", u'\u4E00'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(Decode(c.code_page, c.bytes), std::u16string(1, c.unit));
    EXPECT_EQ(Encode(c.code_page, std::u16string(1, c.unit)), c.bytes);
  }
}

// The 41 trails D6 to FE give 7 Han characters and 34 drawing characters, so the box drawing
// starts at F9DD. All 41 units fit Decode's buffer.
TEST(CodePagesTest, Big5EndOfRowF9IsSevenHanThenBoxDrawing) {
  const std::u16string expected =
      u"\u7881\u92B9\u88CF\u58BB\u6052\u7CA7\u5AFA"
      u"\u2554\u2566\u2557\u2560\u256C\u2563\u255A\u2569\u255D\u2552\u2564\u2555\u255E\u256A"
      u"\u2561\u2558\u2567\u255B\u2553\u2565\u2556\u255F\u256B\u2562\u2559\u2568\u255C\u2551"
      u"\u2550\u256D\u256E\u2570\u256F\u2593";
  std::string row;
  for (unsigned trail = 0xD6; trail <= 0xFE; ++trail) {
    row += '\xF9';
    row += static_cast<char>(trail);
  }
  EXPECT_EQ(Hex(Decode(950, row)), Hex(expected));
}

// Big5 codes that decode to a character which encodes back to another code.
TEST(CodePagesTest, Big5OneWayCodes) {
  struct Case {
    const char* decoded_from;
    char16_t unit;
    const char* encoded_to;
  };
  // Neither the lower nor the higher code wins throughout: U+2550 is at A2A4 and F9F9 and encodes
  // to F9F9, while U+256D is at A27E and F9FA and encodes to A27E.
  const Case cases[] = {
      {"\xA2\xCC", u'\u5341', "\xA4\x51"}, {"\xA2\xCE", u'\u5345', "\xA4\xCA"},
      {"\xA2\xA4", u'\u2550', "\xF9\xF9"}, {"\xA2\xA5", u'\u255E', "\xF9\xE9"},
      {"\xA2\xA6", u'\u256A', "\xF9\xEA"}, {"\xA2\xA7", u'\u2561', "\xF9\xEB"},
      {"\xF9\xFA", u'\u256D', "\xA2\x7E"}, {"\xF9\xFB", u'\u256E', "\xA2\xA1"},
      {"\xF9\xFC", u'\u2570', "\xA2\xA2"}, {"\xF9\xFD", u'\u256F', "\xA2\xA3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.decoded_from));
    EXPECT_EQ(Decode(950, c.decoded_from), std::u16string(1, c.unit));
    EXPECT_EQ(Hex(Encode(950, std::u16string(1, c.unit))), Hex(c.encoded_to));
  }
}

TEST(CodePagesTest, BadSequencesGiveOneQuestionMarkPerLeadAndReadTheTrailAfresh) {
  struct Case {
    UINT code_page;
    // A string_view made from an sv literal keeps the length, which the case with a NUL after the
    // lead needs; a const char* would end there.
    std::string_view bytes;
    std::u16string_view expected;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {936, "\x81"sv, u"?"sv},                        // lone lead at the end
      {936, "\xA1\xA1\xA1"sv, u"\u3000?"sv},          // the same after a character
      {936, "\x81\x7F"sv, u"?\x7F"sv},                // 0x7F is never a GBK trail
      {936, "\xB0\x30\xB0\xA1"sv, u"?0\u554A"sv},     // an ASCII byte after a lead
      {936, "\xB0\x00"sv, u"?\0"sv},                  // a NUL after a lead
      {950, "\x81\x81\x40"sv, u"?\uEEB8"sv},          // the would-be trail starts a character
      {950, "\xA4\x80"sv, u"?\u0080"sv},              // 0x80 is a single byte in Big5
      {950, "\xA1\x7F\xA4\x40"sv, u"?\x7F\u4E00"sv},  // 0x7F is never a Big5 trail
      {950, "\xA4\x40\xA4"sv, u"\u4E00?"sv},
  };
  // In B0 30 B0 A1 the first B0 cannot pair with 30 and gives "?"; 30 is then read as "0", and B0
  // A1 as U+554A. Skipping the trail with its lead would lose the "0".
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.bytes));
    EXPECT_EQ(Hex(Decode(c.code_page, c.bytes)), Hex(c.expected));
  }
}

// Long texts decode as the character-by-character reading does, whatever their mix: ASCII,
// mapped codes, unmapped ones, lone leads and 0x80/0xFF, at every offset from eight.
TEST(CodePagesTest, LongTextsDecodeAsCharacterByCharacter) {
  // Pieces can join across their borders: in 936, 81 before B0 A1 makes the pair 81 B0 and leaves
  // A1 to lead whatever follows.
  const std::string pieces[] = {"a",    "0\n",  "\xB0\xA1", "\xA4\x40",         "\xA1\x7F",
                                "\x81", "\xFF", "\x80",     "\xA3\xAC\xA1\xA3", "\x95\x40"};
  std::mt19937 random(3);
  for (const UINT code_page : {936u, 950u}) {
    for (int round = 0; round < 400; ++round) {
      std::string bytes;
      // Up to 59 pieces of at most four bytes make 236 bytes, beyond the 64 units of Decode, so
      // the whole text is converted by a direct call below. Zero pieces can occur too.
      const int count = static_cast<int>(random() % 60);
      for (int k = 0; k < count; ++k) bytes += pieces[random() % std::size(pieces)];
      // The reference: at each place one byte, or two when they make one character.
      std::u16string expected;
      for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::u16string two = b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()
                                       ? Decode(code_page, bytes.substr(i, 2))
                                       : u"";
        // A good pair gives one unit, a bad one "?" plus the trail's own unit, so the size tells
        // whether to step over two bytes or one.
        if (two.size() == 1) {
          expected += two;
          i += 2;
        } else {
          expected += Decode(code_page, bytes.substr(i, 1));
          i += 1;
        }
      }
      std::u16string out(bytes.size() + 1, u'\0');
      // A length of 0 is an error to the function, so an empty text is not passed on.
      const int n = bytes.empty() ? 0
                                  : MultiByteToWideChar(code_page, 0, bytes.data(),
                                                        static_cast<int>(bytes.size()), out.data(),
                                                        static_cast<int>(out.size()));
      out.resize(static_cast<std::size_t>(n));
      ASSERT_EQ(Hex(out), Hex(expected)) << code_page << " " << Hex(bytes);
      if (!bytes.empty()) {
        EXPECT_EQ(MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                                      nullptr, 0),
                  n);
      }
    }
  }
}

TEST(CodePagesTest, EncodingIsStrictWithOneDefaultCharacterPerUnit) {
  struct Case {
    UINT code_page;
    std::u16string_view text;
    std::string_view expected;
    BOOL used_default;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      // ICU drops these default-ignorables; here each still takes one place.
      {936, u"a\u200Bb"sv, "a?b"sv, TRUE},
      {950, u"\uFEFF"sv, "?"sv, TRUE},
      {936, u"\u00AD"sv, "?"sv, TRUE},
      {950, u"\U0001F600"sv, "??"sv, TRUE},       // a pair: one per unit
      {936, u"\xD800x\xDC00"sv, "?x?"sv, TRUE},   // lone surrogates
      {950, u"\u00E0"sv, "?"sv, TRUE},            // no best fit to "a"
      {936, u"\u00E0"sv, "\xA8\xA4"sv, FALSE},    // GBK has it
      {936, u"\u2027"sv, "?"sv, TRUE},            // Big5's hyphenation point
      {950, u"?\u4E00"sv, "?\xA4\x40"sv, FALSE},  // a real "?" is no default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.text));
    BOOL used_default = -1;
    EXPECT_EQ(Hex(Encode(c.code_page, c.text, &used_default)), Hex(c.expected));
    EXPECT_EQ(used_default, c.used_default);
  }
  EXPECT_EQ(Encode(950, u"\u00E0\u4E00\U0001F600", nullptr, "*"), "*\xA4\x40**");
}

// Other tools read the committed tables directly.
TEST(CodePagesTest, TableFilesHaveTheSharedLayout) {
  struct Case {
    const char* file;
    unsigned a140;         // what double-byte code A140 decodes to
    unsigned ideographic;  // the code of U+3000
  };
  const Case cases[] = {{"cp936.tbl", 0xE4C6, 0xA1A1}, {"cp950.tbl", 0x3000, 0xA140}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream file(std::string(KESTROVA_SOURCE_DIR) + "/resources/" + c.file, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(file), {}};
    // The file is three runs of 16-bit units: 256 single bytes, 32192 double-byte codes from
    // 0x8140 to 0xFEFF, and 65536 UTF-16 units mapped to codes. That is 97984 units, low byte
    // first, or 195968 bytes. 0xFFFF marks an entry with no character or code. The test stops here
    // on another size, since the reads below index without a check.
    ASSERT_EQ(data.size(), 195968u);
    auto unit = [&](std::size_t index) {
      return static_cast<unsigned>(static_cast<unsigned char>(data[2 * index]) |
                                   static_cast<unsigned char>(data[2 * index + 1]) << 8);
    };
    // A140 is at index 256 + 0x2000 = 8448.
    auto pair = [&](std::size_t code) { return unit(256 + code - 0x8140); };
    const std::size_t from_wide = 256 + 32192;
    EXPECT_EQ(unit('A'), 0x41u);
    EXPECT_EQ(unit(0x81), 0xFFFFu);  // a lead byte
    EXPECT_EQ(pair(0xA140), c.a140);
    EXPECT_EQ(pair(0x8200), 0xFFFFu);  // trails below 0x40 are in the table
    EXPECT_EQ(pair(0xFEFF), 0xFFFFu);
    EXPECT_EQ(unit(from_wide + 0x41), 0x41u);
    // A code is stored with its lead in the high byte, so A1 A1 is 0xA1A1; a single byte stands as
    // its plain value.
    EXPECT_EQ(unit(from_wide + 0x3000), c.ideographic);
    EXPECT_EQ(unit(from_wide + 0xD800), 0xFFFFu);
    EXPECT_EQ(unit(from_wide + 0x200B), 0xFFFFu);
  }
}

// CP_ACP is looked up at each call, so the same two bytes A1 40 read as U+E4C6 under 936 and
// U+3000 after the switch to 950. ResetMachine goes back to 936.
TEST_F(MachineTest, AnsiCodePageFollowsTheMachine) {
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(Decode(CP_ACP, "\xA1\x40"), u"\uE4C6");
  platform::SetSystemCodePage(950);
  EXPECT_EQ(GetACP(), 950u);
  EXPECT_EQ(Decode(CP_ACP, "\xA1\x40"), u"\u3000");
  EXPECT_EQ(Encode(CP_ACP, u"\u20AC"), "\xA3\xE1");
  platform::ResetMachine();
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(Encode(CP_ACP, u"\u20AC"), "\x80");
}

TEST_F(MachineTest, UninstalledCodePageIsInvalidAndDoesNotConvert) {
  EXPECT_TRUE(IsValidCodePage(950));
  platform::SetCodePageInstalled(950, false);
  EXPECT_FALSE(IsValidCodePage(950));
  EXPECT_TRUE(IsValidCodePage(936));
  WCHAR wide[4];
  char bytes[4];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(950, 0, "a", 1, wide, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(950, 0, u"a", 1, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A system code page that is not installed fails through CP_ACP as well.
  platform::SetSystemCodePage(950);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a", 1, wide, 4), 0);

  platform::SetCodePageInstalled(950, true);
  EXPECT_TRUE(IsValidCodePage(950));
  platform::SetCodePageInstalled(1252, false);
  platform::ResetMachine();
  EXPECT_TRUE(IsValidCodePage(1252));
}

TEST_F(MachineTest, ValidCodePages) {
  for (UINT code_page : {936u, 950u, 1252u, 54936u, 65001u, 932u, 949u, 437u})
    EXPECT_TRUE(IsValidCodePage(code_page)) << code_page;
  // 0 is CP_ACP, which the conversions accept, yet it is not itself a valid code page.
  for (UINT code_page : {0u, 1u, 1200u, 12345u, 99999u})
    EXPECT_FALSE(IsValidCodePage(code_page)) << code_page;
}

TEST_F(MachineTest, OtherCodePagesGoThroughIcu) {
  struct Case {
    UINT code_page;
    std::u16string_view text;
    std::string_view bytes;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {1252, u"caf\u00E9 \u20AC"sv, "caf\xE9 \x80"sv},
      {54936, u"\u4E2D\u00E9\U0001F600"sv, "\xD6\xD0\xA8\xA6\x94\x39\xFC\x36"sv},
      {CP_UTF8, u"\u4E2D\U0001F600"sv, "\xE4\xB8\xAD\xF0\x9F\x98\x80"sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(Hex(Encode(c.code_page, c.text)), Hex(c.bytes));
    EXPECT_EQ(Hex(Decode(c.code_page, c.bytes)), Hex(c.text));
  }
  // Strict there too, one default character per unit, default-ignorables included.
  BOOL used_default = FALSE;
  // U+4E2D gives one "?", the surrogate pair two and U+200B one: four in all.
  EXPECT_EQ(Encode(1252, u"a\u4E2D\U0001F600\u200Bb", &used_default), "a????b");
  EXPECT_EQ(used_default, TRUE);
  EXPECT_EQ(Encode(1252, u"\u0101", nullptr, "#"), "#");  // no best fit to "a"
  EXPECT_EQ(Encode(1252, u"abc", &used_default), "abc");
  EXPECT_EQ(used_default, FALSE);
  // UTF-8 replaces what it cannot carry with U+FFFD and accepts no default character.
  EXPECT_EQ(Encode(CP_UTF8, u"a\xD800"), "a\xEF\xBF\xBD");
  EXPECT_EQ(Decode(CP_UTF8, "a\xFF"), u"a\uFFFD");
  // 81 cannot pair with 20, so it gives "?" and the 20 is read afresh as a space; the last 81 is
  // cut off and gives another "?".
  EXPECT_EQ(Decode(54936, "a\x81\x20\x81"), u"a? ?");
  char bytes[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 8, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePagesTest, WindowsLengthConventions) {
  for (UINT code_page : {936u, 950u, 1252u, 54936u}) {
    SCOPED_TRACE(code_page);
    // The filler shows writes past the result: after "abc" and its NUL the fifth unit must still
    // be x.
    WCHAR wide[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    // -1: up to and including the NUL.
    EXPECT_EQ(MultiByteToWideChar(code_page, 0, "abc", -1, nullptr, 0), 4);
    ASSERT_EQ(MultiByteToWideChar(code_page, 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide, 5), std::u16string(u"abc\0x", 5));
    // Exactly enough, and one short.
    EXPECT_EQ(MultiByteToWideChar(code_page, 0, "abc", 3, wide, 3), 3);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(code_page, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    char bytes[8] = "xxxxxxx";
    EXPECT_EQ(WideCharToMultiByte(code_page, 0, u"ab", -1, nullptr, 0, nullptr, nullptr), 3);
    ASSERT_EQ(WideCharToMultiByte(code_page, 0, u"ab", -1, bytes, 8, nullptr, nullptr), 3);
    EXPECT_EQ(std::string(bytes, 4), std::string("ab\0x", 4));
    EXPECT_EQ(WideCharToMultiByte(code_page, 0, u"ab", 2, bytes, 2, nullptr, nullptr), 2);
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(code_page, 0, u"ab", 2, bytes, 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

    struct BadCall {
      const char* what;
      std::function<int()> call;
      DWORD error;
    };
    const BadCall bad_calls[] = {
        {"empty input", [&] { return MultiByteToWideChar(code_page, 0, "a", 0, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"null input", [&] { return MultiByteToWideChar(code_page, 0, nullptr, 1, wide, 8); },
         ERROR_INVALID_PARAMETER},
        {"null output", [&] { return MultiByteToWideChar(code_page, 0, "a", 1, nullptr, 8); },
         ERROR_INVALID_PARAMETER},
        {"flags", [&] { return MultiByteToWideChar(code_page, 1, "a", 1, wide, 8); },
         ERROR_INVALID_FLAGS},
        {"wide empty input",
         [&] { return WideCharToMultiByte(code_page, 0, u"a", 0, bytes, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"wide negative output size",
         [&] { return WideCharToMultiByte(code_page, 0, u"a", 1, bytes, -2, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"wide flags",
         [&] { return WideCharToMultiByte(code_page, 2, u"a", 1, bytes, 8, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
    };
    for (const BadCall& bad : bad_calls) {
      SetLastError(0);
      EXPECT_EQ(bad.call(), 0) << bad.what;
      EXPECT_EQ(GetLastError(), bad.error) << bad.what;
    }
  }
  SetLastError(0);
  // An unknown code page is refused even when only the size is asked for.
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", 1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Sizing counts what a double-byte code page really gives, not the input length.
  WCHAR wide[2];
  char bytes[3];
  EXPECT_EQ(MultiByteToWideChar(950, 0, "\xA4\x40\xA4\x40", 4, nullptr, 0), 2);
  EXPECT_EQ(MultiByteToWideChar(950, 0, "\xA4\x40\xA4\x40", 4, wide, 2), 2);
  EXPECT_EQ(WideCharToMultiByte(950, 0, u"\u4E00a", 2, nullptr, 0, nullptr, nullptr), 3);
  EXPECT_EQ(WideCharToMultiByte(950, 0, u"\u4E00a", 2, bytes, 3, nullptr, nullptr), 3);
  // The literal is split because \x40a would be read as a single escape.
  EXPECT_EQ(std::string(bytes, 3),
            "\xA4\x40"
            "a");
  SetLastError(0);
  // Three bytes are needed: two for U+4E00 and one for "a". Two bytes would hold the first
  // character, but the call must still fail.
  EXPECT_EQ(WideCharToMultiByte(950, 0, u"\u4E00a", 2, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace
