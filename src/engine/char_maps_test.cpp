/*
 * Pins the range checks, byte order, map building and in-place mapping of the Big5 and GBK code
 * maps. The map-building tests feed small handmade tables into a fixture's own maps and read
 * single entries at code - kFirstCode, while a replaced message box handler records the warnings.
 * The MapCodes tests pass no maps, so their expected bytes rest on the engine's built-in table.
 */
#include "engine/char_maps.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/test_bytes.h"
#include "platform/win32/message_box.h"

namespace engine {
namespace {

TEST(CharMapsTest, CodeRanges) {
  // 0x8230 lies between the outer bounds and still fails, because its trail byte 0x30 is under
  // 0x40; comparing whole codes alone would let it through.
  struct Case {
    std::uint16_t code;
    bool gb2312, gbk, big5;
  } cases[] = {
      // Bounds of each range.
      {0xA1A1, true, true, true},
      {0xF7FE, true, true, true},
      {0xA1A0, false, true, true},
      {0xF8A1, false, true, true},
      {0x8140, false, true, true},
      {0xFEFE, false, true, true},
      {0x813F, false, false, false},
      {0xFEFF, false, false, false},
      // The trail test is a lower bound only.
      {0x817F, false, true, true},
      {0xA1FF, true, true, true},
      {0x8230, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IsGBCode(c.code, 0), c.gb2312);
    EXPECT_EQ(IsGBCode(c.code, 1), c.gbk);
    EXPECT_FALSE(IsGBCode(c.code, 2));
    EXPECT_EQ(IsBig5Code(c.code), c.big5);
  }
}

TEST(CharMapsTest, CodeToBytesPutsLeadFirst) {
  EXPECT_EQ(CodeToBytes(0xA1BC), Bytes({0xA1, 0xBC}));
}

// A bad table raises a warning box, so the handler records the call and answers IDOK at once. It
// captures this fixture, so TearDown must put the previous handler back before the fixture is
// destroyed.
class BuildCharMapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
      boxes_.push_back(call);
      return IDOK;
    });
  }
  void TearDown() override { platform::SetMessageBoxHandler(previous_); }

  // Starts zeroed, so a square found in an entry was written by the build itself.
  CharMaps maps_{};
  std::vector<platform::MessageBoxCall> boxes_;
  platform::MessageBoxHandler previous_;
};

TEST_F(BuildCharMapsTest, LaterLinesWinAndUnmappedCodesGetTheSquare) {
  // The first two lines share the Big5 code 0xA140: its entry is first 0xAAA5, then 0xA1A1 from
  // the later line, while the GB entry of 0xAAA5 keeps pointing to 0xA140.
  const AnsiString table = Bytes({0xAA, 0xA5, 0xA1, 0x40, '\n', 0xA1, 0xA1, 0xA1, 0x40, '\n',  //
                                  0xB2, 0xA2, 0xA8, 0xC3, 0xA8, 0xD6, 0xA6, 0x7D, 0x41});
  BuildCharMaps(maps_, table);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(maps_.gb_to_big5[0xAAA5 - kFirstCode], 0xA140);
  EXPECT_EQ(maps_.big5_to_gb[0xA140 - kFirstCode], 0xA1A1);
  // Every Big5 code of a line maps to its GB code; the odd last byte is ignored.
  for (unsigned big5 : {0xA8C3u, 0xA8D6u, 0xA67Du})
    EXPECT_EQ(maps_.big5_to_gb[big5 - kFirstCode], 0xB2A2);
  // Of several Big5 codes on a line, the first is the one the GB code maps to.
  EXPECT_EQ(maps_.gb_to_big5[0xB2A2 - kFirstCode], 0xA8C3);
  EXPECT_EQ(maps_.gb_to_big5[0xB0A1 - kFirstCode], kBig5Square);
  EXPECT_EQ(maps_.big5_to_gb[0xA440 - kFirstCode], kGBSquare);
}

TEST_F(BuildCharMapsTest, BadLineStopsWithWarningAndKeepsWhatWasFilled) {
  struct Case {
    AnsiString table;
    std::string message;
  } cases[] = {
      {Bytes({0xB0, 0xA1, 0xB0, 0xDA, '\n', 0x41, 0x41, 0xA4, 0x40, '\n', 0xB0, 0xA2, 0xA4, 0x41}),
       "Invalid GBK code in line 1"},
      {Bytes({0xB0, 0xA1, 0xB0, 0xDA, '\n', 0xB0, 0xA2, 0xA4, 0x41, 0x81, 0x30, '\n', 0xB0, 0xA3,
              0xA4, 0x42}),
       "Invalid Big5 code in line 1"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    BuildCharMaps(maps_, c.table);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, c.message);
    EXPECT_EQ(boxes_[0].caption, "Warning");
    EXPECT_EQ(boxes_[0].type, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(maps_.gb_to_big5[0xB0A1 - kFirstCode], 0xB0DA);
    EXPECT_EQ(maps_.gb_to_big5[0xB0A3 - kFirstCode], kBig5Square);
  }
  // The Big5 codes before the bad one on the failing line are already written.
  EXPECT_EQ(maps_.big5_to_gb[0xA441 - kFirstCode], 0xB0A2);
  // The maps still hold the second table's result here. Its failing line wrote 0xA441 before
  // reaching 0x8130, but its GB entry stayed the square.
  EXPECT_EQ(maps_.gb_to_big5[0xB0A2 - kFirstCode], kBig5Square);
}

TEST(MapCodesTest, MapsDoubleByteCodesInPlace) {
  // A lone lead byte at the end and 0x80 pass through unchanged. 0xFF41 and 0xFEFF lie past
  // kLastCode and 0x8130 lies below kFirstCode, so each gives the target's square.
  struct Case {
    AnsiString in;
    TConvDirection direction;
    AnsiString out;
  } cases[] = {
      {Bytes({0x41, 0xB2, 0xA2, 0x42}), cdToTraditional, Bytes({0x41, 0xA8, 0xC3, 0x42})},
      {Bytes({0xB2}), cdToTraditional, Bytes({0xB2})},
      {Bytes({0x80, 0xB2, 0xA2}), cdToTraditional, Bytes({0x80, 0xA8, 0xC3})},
      {Bytes({0xA8, 0xD6, 0x31}), cdToSimplified, Bytes({0xB2, 0xA2, 0x31})},
      // Past the table, or a trail byte below it: the square.
      {Bytes({0xFF, 0x41}), cdToSimplified, Bytes({0xA1, 0xF5})},
      {Bytes({0x81, 0x30}), cdToSimplified, Bytes({0xA1, 0xF5})},
      {Bytes({0xFE, 0xFF}), cdToTraditional, Bytes({0xA1, 0xBC})},
      {Bytes({0x41, 0xB2, 0xA2, 0xB2}), cdNone, Bytes({0x41, 0xB2, 0xA2, 0xB2})},
      {AnsiString(), cdToTraditional, AnsiString()},
  };
  for (const Case& c : cases) {
    AnsiString bytes = c.in;
    MapCodes(bytes, c.direction);
    EXPECT_EQ(bytes, c.out);
  }
}

}  // namespace
}  // namespace engine
