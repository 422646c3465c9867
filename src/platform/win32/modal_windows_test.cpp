#include "platform/win32/modal_windows.h"

#include <gtest/gtest.h>

namespace {

HWND MakeWindow() {
  platform::WindowParams params;
  params.class_name = "Dialog";
  return platform::CreateWindow(params);
}

// A driver that acts step by step sees the window answer itself, and stops.
TEST(ModalWindowsTest, TheWindowsOwnAnswerLastsForOneRun) {
  HWND dialog = MakeWindow();
  std::vector<int> seen;
  platform::SetModalWindowHandler([&](HWND window) {
    seen.push_back(platform::ModalWindowAnswer(window));
    platform::EndModalWindow(window, 1);  // its OK button
    seen.push_back(platform::ModalWindowAnswer(window));
    platform::EndModalWindow(window, 0);  // taken back
    seen.push_back(platform::ModalWindowAnswer(window));
    platform::EndModalWindow(window, 2);
    return 2;
  });
  EXPECT_EQ(platform::RunModalWindow(dialog), 2);
  // Gone once the run is over, and not there when the next run starts.
  EXPECT_EQ(platform::ModalWindowAnswer(dialog), 0);
  platform::EndModalWindow(dialog, 6);
  EXPECT_EQ(platform::RunModalWindow(dialog), 2);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 0, 1, 0}));
  platform::SetModalWindowHandler(nullptr);
  EXPECT_EQ(platform::RunModalWindow(dialog), 2);
  DestroyWindow(dialog);
}

}  // namespace
