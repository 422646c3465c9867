/*
 * Checks that a handler's answer decides each colour box and that requests with a wrong size or no
 * structure do not reach it.
 */
#include "platform/win32/color_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

TEST(ColorDialogTest, TheDriverAnswersOrCancels) {
  CHOOSECOLORA choose{};
  choose.lStructSize = sizeof choose;
  choose.rgbResult = RGB(1, 2, 3);
  choose.Flags = CC_RGBINIT | CC_FULLOPEN;
  // Nobody to answer: cancelled, the colour unchanged.
  EXPECT_EQ(ChooseColorA(&choose), FALSE);
  EXPECT_EQ(choose.rgbResult, RGB(1, 2, 3));

  std::vector<platform::ColorDialogCall> calls;
  // The handler holds answer and calls by reference, so resetting answer turns its next reply into
  // Cancel.
  std::optional<COLORREF> answer = RGB(9, 8, 7);
  platform::SetColorDialogHandler([&](const platform::ColorDialogCall& call) {
    calls.push_back(call);
    return answer;
  });
  EXPECT_EQ(ChooseColorA(&choose), TRUE);
  EXPECT_EQ(choose.rgbResult, RGB(9, 8, 7));
  answer.reset();
  EXPECT_EQ(ChooseColorA(&choose), FALSE);
  EXPECT_EQ(choose.rgbResult, RGB(9, 8, 7));
  // Without CC_RGBINIT the box starts at black.
  choose.Flags = 0;
  EXPECT_EQ(ChooseColorA(&choose), FALSE);
  // The first box, opened with no handler set, is not among the three.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].start, RGB(1, 2, 3));
  EXPECT_EQ(calls[0].flags, CC_RGBINIT | CC_FULLOPEN);
  EXPECT_EQ(calls[2].start, 0u);

  // A structure of another size is no request.
  choose.lStructSize = 4;
  EXPECT_EQ(ChooseColorA(&choose), FALSE);
  EXPECT_EQ(ChooseColorA(nullptr), FALSE);
  EXPECT_EQ(calls.size(), 3u);
  // The handler must go before the locals it refers to do.
  platform::SetColorDialogHandler(nullptr);
}

}  // namespace
