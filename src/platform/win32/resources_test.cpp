#include "platform/win32/resources.h"

#include <gtest/gtest.h>

namespace {

const unsigned char kData[] = {'a', 'b', 'c'};
const platform::ResourceItem kItems[] = {{"RCDATA", "STRTBL", kData, 3},
                                         {"HTML", "PageToTrad", kData, 1}};

TEST(ResourcesTest, FindsByTypeAndNameIgnoringCase) {
  auto found = platform::FindResourceData(kItems, "rcdata", "strtbl");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, "abc");
  EXPECT_EQ(platform::FindResourceData(kItems, "HTML", "PAGETOTRAD")->size(), 1u);
  EXPECT_FALSE(platform::FindResourceData(kItems, "HTML", "STRTBL"));
  EXPECT_FALSE(platform::FindResourceData(kItems, "RCDATA", "STRTB"));
}

}  // namespace
