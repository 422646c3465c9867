#include "engine/unicode_codecs.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/test_bytes.h"

namespace engine {
namespace {

TEST(Utf8Test, EveryUnitRoundTripsOnItsOwn) {
  // Surrogates and U+0000 included: each unit is written as a sequence of its own.
  WideString all;
  for (char32_t u = 0; u < 0x10000; ++u) all.push_back(static_cast<char16_t>(u));
  EXPECT_EQ(Utf8BytesToWide(WideToUtf8Bytes(all)), all);
}

// Long texts go eight ASCII bytes or four ASCII units at a time where they can: they must give
// what coding each unit, or each sequence, on its own gives, at every offset.
TEST(Utf8Test, LongTextsCodeAsUnitByUnit) {
  const char16_t units[] = {u'a',      u'\n',     u'\0',     u'\u00E9',       u'\u4E2D',
                            u'\u007F', u'\u0080', u'\uFFFF', char16_t{0xD83D}};
  std::mt19937 random(5);
  for (int round = 0; round < 500; ++round) {
    WideString text;
    AnsiString expected;
    for (std::size_t k = random() % 40; k > 0; --k) {
      // Runs of one kind, so that the fast ways are taken and left at every offset.
      const char16_t u = units[random() % std::size(units)];
      for (std::size_t r = random() % 9; r > 0; --r) {
        text += u;
        expected += WideToUtf8Bytes(WideString(1, u));
      }
    }
    ASSERT_EQ(WideToUtf8Bytes(text), expected) << testing::PrintToString(text);
    ASSERT_EQ(Utf8BytesToWide(expected), text) << testing::PrintToString(text);
  }
}

// The decoder reads ahead where a sequence must be whole; on any bytes, cut anywhere, it must
// read and write what taking one sequence at a time does.
TEST(Utf8Test, DecodesAnyBytesAsOneSequenceAtATime) {
  const auto reference = [](std::string_view bytes, WideString& out) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const unsigned b = static_cast<unsigned char>(bytes[i]);
      const auto at = [&bytes, i](std::size_t k) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      };
      const std::size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : 3;
      if (i + length > bytes.size()) break;
      out.push_back(static_cast<char16_t>(length == 1   ? b
                                          : length == 2 ? (b & 0x1F) << 6 | at(1)
                                                        : (b & 0x0F) << 12 | at(1) << 6 | at(2)));
      i += length;
    }
    return i;
  };
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    // Any byte value, and runs of ASCII long enough for the eight-byte steps.
    AnsiString bytes;
    while (bytes.size() < 48) {
      if (random() % 3 == 0) {
        bytes.append(random() % 20, static_cast<char>('a' + random() % 26));
      } else {
        bytes.push_back(static_cast<char>(random()));
      }
    }
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      const std::string_view piece(bytes.data(), cut);
      WideString expected;
      const std::size_t read = reference(piece, expected);
      WideString units(piece.size(), u'\0');
      const Utf8Decoded d = DecodeUtf8(piece, units.data());
      units.resize(d.units);
      ASSERT_EQ(d.bytes, read) << testing::PrintToString(piece);
      ASSERT_EQ(units, expected) << testing::PrintToString(piece);
    }
  }
}

TEST(Utf8Test, WritesTheFixedForms) {
  struct Case {
    WideString in;
    AnsiString out;
  } cases[] = {
      {u"A\u00E9", Bytes({0x41, 0xC3, 0xA9})},
      {WideString(1, u'\0'), Bytes({0xE0, 0x80, 0x80})},
      {u"\u4E2D", Bytes({0xE4, 0xB8, 0xAD})},
      {u"\U0001F600", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
  };
  for (const Case& c : cases) EXPECT_EQ(WideToUtf8Bytes(c.in), c.out);
}

TEST(Utf8Test, ReadsWithoutValidating) {
  struct Case {
    AnsiString in;
    WideString out;
  } cases[] = {
      {Bytes({0xE4, 0xB8, 0xAD}), u"\u4E2D"},
      // A sequence cut off at the end is dropped.
      {Bytes({0x41, 0xC3}), u"A"},
      {Bytes({0xE4, 0xB8}), u""},
      // Continuation bits are not checked; any other byte from 0x80 up leads three bytes.
      {Bytes({0xC3, 0x41}), u"\u00C1"},
      {Bytes({0x80, 0x41, 0x42}), WideString(1, 0x0042 | 0x01 << 6)},
      // A four-byte sequence is not understood, and the stop takes the bytes after it along.
      {Bytes({0xF0, 0x9F, 0x98, 0x80, 0x41}), WideString(1, 0x07D8)},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8BytesToWide(c.in), c.out);
}

TEST(DecodeStreamTest, SkipsTheMarkAndDropsAnOddByte) {
  struct Case {
    AnsiString in;
    TTextEncoding encoding;
    WideString out;
  } cases[] = {
      {Bytes({0xFF, 0xFE, 0x26, 0x4E}), teUTF16LE, u"\u4E26"},
      {Bytes({0x26, 0x4E, 0x41}), teUTF16LE, u"\u4E26"},
      {Bytes({0x41}), teUTF16LE, u""},
      {Bytes({0xFE, 0xFF, 0x4E, 0x26}), teUTF16BE, u"\u4E26"},
      {Bytes({0x4E, 0x26}), teUTF16BE, u"\u4E26"},
      // A byte-order mark meant as the text's first character is lost all the same.
      {Bytes({0xFF, 0xFE}), teUTF16LE, u""},
      {Bytes({0xEF, 0xBB, 0xBF, 0x41}), teUTF8, u"A"},
      {Bytes({0xEF, 0xBB}), teUTF8, u""},
  };
  for (const Case& c : cases) {
    WideString text = u"old";
    DecodeStream(c.in, c.encoding, text);
    EXPECT_EQ(text, c.out);
  }
  WideString text = u"old";
  DecodeStream("abc", teGBK, text);
  EXPECT_EQ(text, u"old");
}

TEST(SwapByteOrderTest, SwapsEveryUnit) {
  WideString text = u"\u4E26A";
  SwapByteOrder(text);
  EXPECT_EQ(text, (WideString{0x264E, 0x4100}));
}

}  // namespace
}  // namespace engine
