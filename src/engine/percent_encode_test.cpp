/*
 * Checks the encoder at the limits of its range, and the module folder against the running test
 * program.
 */
#include "engine/percent_encode.h"

#include <gtest/gtest.h>

#include "engine/module_dir.h"
#include "engine/test_bytes.h"

namespace engine {
namespace {

TEST(PercentEncodeTest, EncodesBytesFromTheHighHalf) {
  EXPECT_EQ(PercentEncode(Bytes({0x61, 0xA4, 0xA4})), "a%A4%A4");
  // 0x7F is the last byte copied and 0x80 the first encoded; a "%" in the input stays single.
  EXPECT_EQ(PercentEncode(Bytes({0x7F, 0x80, 0xFF, '%'})), "\x7F%80%FF%");
  EXPECT_EQ(PercentEncode(""), "");
}

TEST(ModuleDirTest, IsTheFolderOfTheModuleWithATrailingSlash) {
  // Here the engine is linked into the test program itself.
  const AnsiString dir = GetModuleDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_EQ(dir.back(), '/');
  EXPECT_NE(dir.find("src/engine/"), AnsiString::npos);
}

}  // namespace
}  // namespace engine
