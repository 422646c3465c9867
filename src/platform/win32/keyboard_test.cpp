/*
 * Checks that key state is kept per thread and that out-of-range codes are ignored.
 */
#include "platform/win32/keyboard.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(KeyboardTest, KeysAreDownForTheThreadThatPressedThem) {
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  platform::SetKeyDown(VK_SHIFT, true);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
  // The key is still down here; a new thread starts with none down.
  std::thread([] { EXPECT_EQ(GetKeyState(VK_SHIFT), 0); }).join();
  platform::SetKeyDown(VK_SHIFT, false);
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
  // Codes outside a byte are no keys.
  platform::SetKeyDown(300, true);
  EXPECT_EQ(GetKeyState(300), 0);
}

}  // namespace
