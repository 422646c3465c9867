/*
 * Checks timers and hint windows on a clock that the tests move by hand. Wait advances the clock
 * and then pumps, since OnTimer is called from message handling and not from the clock itself. The
 * last test joins both classes: a timer whose event takes the hint down.
 */
#include "toolkit/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "toolkit/form.h"
#include "toolkit/hint_window.h"
#include "toolkit/test_support.h"

namespace toolkit {
namespace {

// Moves the process's clock and delivers what fell due.
void Wait(DWORD milliseconds) {
  platform::AdvanceClock(milliseconds);
  platform::PumpMessages();
}

TEST(TimerTest, FiresEachIntervalWhileEnabled) {
  TTimer timer(nullptr);
  EXPECT_EQ(timer.Interval(), 1000u);
  int fired = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++fired;
  };
  // One millisecond short of the default interval of 1000.
  Wait(999);
  EXPECT_EQ(fired, 0);
  Wait(1);
  EXPECT_EQ(fired, 1);
  timer.SetEnabled(false);
  Wait(5000);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer.Running());
}

TEST(TimerTest, ANewIntervalOrAStartBeginsThePeriodAnew) {
  TTimer timer(nullptr);
  timer.SetEnabled(false);
  int fired = 0;
  timer.OnTimer = [&](TObject*) { ++fired; };
  timer.SetEnabled(true);
  Wait(600);
  timer.SetInterval(500);
  // 1000 ms have passed since the start, but just 400 of the new 500, so nothing has fired; the
  // next 100 complete the period.
  Wait(400);
  EXPECT_EQ(fired, 0);
  Wait(100);
  EXPECT_EQ(fired, 1);
  // An interval of 0 stops the timer though Enabled stays true.
  timer.SetInterval(0);
  Wait(1000);
  EXPECT_EQ(fired, 1);
}

TEST(TimerTest, AnErrorInOnTimerBecomesTheErrorBox) {
  testing::RecordedBoxes boxes;
  TForm form(nullptr);
  HWND window = form.Handle();
  auto* timer = new TTimer(&form);
  timer->OnTimer = [](TObject*) { throw std::runtime_error("List index out of bounds (3)"); };
  // The exception does not come out of Wait: it ends as one recorded box, owned by the form's
  // window.
  Wait(1000);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].owner, window);
  EXPECT_EQ(boxes.calls[0].text, "List index out of bounds (3)");
}

TEST(HintWindowTest, ShowsItsTextInItsRectangleUntilReleased) {
  THintWindow hint(nullptr);
  EXPECT_FALSE(hint.Shown());
  hint.ActivateHint({10, 30, 50, 46}, "110%");
  ASSERT_TRUE(hint.Shown());
  EXPECT_EQ(hint.Caption(), "110%");
  EXPECT_EQ(hint.HintRect().left, 10);
  EXPECT_EQ(hint.HintRect().bottom, 46);
  HWND window = hint.Handle();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetParent(window), nullptr);
  // A second hint moves the same window.
  hint.ActivateHint({20, 30, 60, 46}, "120%");
  EXPECT_EQ(hint.Handle(), window);
  EXPECT_EQ(hint.HintRect().left, 20);
  // Releasing destroys the window instead of hiding it, so the old handle is no longer valid.
  hint.ReleaseHandle();
  EXPECT_FALSE(hint.Shown());
  EXPECT_FALSE(hint.HandleAllocated());
  EXPECT_FALSE(IsWindow(window));
}

// The zoom hint's life: up for one interval after the last step, a new step restarting it.
TEST(HintWindowTest, ATimerTakesTheHintDownAfterTheLastStep) {
  THintWindow hint(nullptr);
  TTimer timer(nullptr);
  timer.SetEnabled(false);
  timer.OnTimer = [&](TObject*) {
    hint.ReleaseHandle();
    timer.SetEnabled(false);
  };
  const auto step = [&](const char* text) {
    // An enabled timer means a hint is still up. It has to be disabled first, because
    // SetEnabled(true) on an enabled timer returns at once and would not restart the period.
    if (timer.Enabled()) {
      hint.ReleaseHandle();
      timer.SetEnabled(false);
    }
    hint.ActivateHint({0, -20, 40, -4}, text);
    timer.SetEnabled(true);
  };
  step("110%");
  Wait(500);
  step("120%");
  // 1100 ms after the first step but 600 after the second: the hint is still up because the second
  // step restarted the period. The next 400 complete it.
  Wait(600);
  EXPECT_TRUE(hint.Shown());
  EXPECT_EQ(hint.Caption(), "120%");
  Wait(400);
  EXPECT_FALSE(hint.Shown());
  EXPECT_FALSE(timer.Enabled());
}

}  // namespace
}  // namespace toolkit
