// The refresh between the toolbars of one process: toolbars on two threads, and windows that
// go while the refresh runs.
#include "ui/band_refresh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/win32/pumping_thread.h"
#include "ui/band_form_factory.h"
#include "ui/band_form_test_support.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using browser::SharedState;
using testing::Click;
using testing::Part;

using WindowThread = platform::PumpingThread;

using BandRefreshTest = testing::ToolbarTest;

TEST_F(BandRefreshTest, ModeChosenOnOneToolbarShowsOnAToolbarOfAnotherThread) {
  std::unique_ptr<browser::BandFormPort> here = CreateBandForm(site_);
  ASSERT_TRUE(here);
  WindowThread other;
  std::unique_ptr<browser::BandFormPort> there;
  HWND there_window = other.Run([&] {
    HWND site = testing::MakeWindow("BandSite");
    there = CreateBandForm(site);
    return there ? there->Handle() : nullptr;
  });
  ASSERT_TRUE(there_window);
  EXPECT_EQ(SharedState::Get().BandWindows(), (std::vector<HWND>{here->Handle(), there_window}));

  ASSERT_TRUE(Click(here->Handle(), "AutoTrad"));
  EXPECT_EQ(Part(here->Handle(), "ToolButton8").image, 6);
  EXPECT_EQ(Part(there_window, "ToolButton8").image, 6);

  // The other way, with auto zoom switched on there.
  ASSERT_TRUE(Click(there_window, "AutoZoom2"));
  EXPECT_EQ(Part(here->Handle(), "ToolButton8").image, 12);
  EXPECT_EQ(Part(there_window, "ToolButton8").image, 12);

  other.Run([&] { there.reset(); });
  EXPECT_EQ(SharedState::Get().BandWindows(), std::vector<HWND>{here->Handle()});
}

TEST_F(BandRefreshTest, WindowsThatGoMeanwhileAreSkipped) {
  std::vector<HWND> refreshed;
  std::vector<HWND> windows(3);
  for (HWND& window : windows) {
    window = testing::MakeWindow("Band", 0, [&](HWND w, UINT message, WPARAM, LPARAM) -> LRESULT {
      if (message != WM_BANDREFRESH) return 0;
      refreshed.push_back(w);
      // The first one closes the last, as a toolbar closed by a handler would.
      if (w == windows[0]) {
        SharedState::Get().RemoveBandWindow(windows[2]);
        DestroyWindow(windows[2]);
      }
      return 0;
    });
    SharedState::Get().AddBandWindow(window);
  }
  HWND gone = testing::MakeWindow("Band", 0);
  SharedState::Get().AddBandWindow(gone);
  DestroyWindow(gone);

  BroadcastRefresh();
  EXPECT_EQ(refreshed, (std::vector<HWND>{windows[0], windows[1]}));
  DestroyWindow(windows[0]);
  DestroyWindow(windows[1]);
}

}  // namespace
}  // namespace ui
