// The toolbar's zoom commands: the steps with their hint, the reset, the auto-zoom switch.
#include <gtest/gtest.h>

#include "ui/band_form_factory.h"
#include "ui/band_form_test_support.h"

namespace ui {
namespace {

using browser::SharedState;
using platform::ComPtr;
using testing::Click;
using testing::Part;

class BandZoomTest : public testing::ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    Make();
    page_ = testing::OpenSimplifiedPage();
  }
  void TearDown() override {
    form_.reset();
    page_.Reset();
    ToolbarTest::TearDown();
  }

  // Moves the clock and lets the toolbar's timer fire.
  static void Wait(DWORD milliseconds) {
    platform::AdvanceClock(milliseconds);
    platform::PumpMessages();
  }

  platform::AutomationElement Hint() const { return Part(window_, "ZoomHintWindow"); }

  ComPtr<IWebBrowser2> page_;
};

TEST_F(BandZoomTest, StepShowsTheNewZoomAboveTheButtonForOneSecond) {
  form_->SetBandBrowser(page_.Get());
  ASSERT_TRUE(Click(window_, "ToolButton10"));
  EXPECT_EQ(testing::Zoom(page_.Get()), u"110%");
  platform::AutomationElement hint = Hint();
  EXPECT_TRUE(hint.visible);
  EXPECT_EQ(hint.caption, "110%");
  // A box 40 wide, from 20 to 4 pixels above ToolButton10 (left 148).
  EXPECT_EQ(hint.bounds.left, 148);
  EXPECT_EQ(hint.bounds.top, -20);
  EXPECT_EQ(hint.bounds.right, 188);
  EXPECT_EQ(hint.bounds.bottom, -4);

  Wait(999);
  EXPECT_TRUE(Hint().visible);
  Wait(1);
  EXPECT_FALSE(Hint().visible);
}

TEST_F(BandZoomTest, ASecondStepMovesTheHintAndRestartsItsSecond) {
  form_->SetBandBrowser(page_.Get());
  ASSERT_TRUE(Click(window_, "ToolButton10"));
  Wait(500);
  ASSERT_TRUE(Click(window_, "ToolButton11"));
  EXPECT_EQ(testing::Zoom(page_.Get()), u"100%");
  platform::AutomationElement hint = Hint();
  EXPECT_TRUE(hint.visible);
  EXPECT_EQ(hint.caption, "100%");
  EXPECT_EQ(hint.bounds.left, 174);  // above ToolButton11 now
  Wait(600);
  EXPECT_TRUE(Hint().visible) << "1100 ms after the first step, 600 after the second";
  Wait(400);
  EXPECT_FALSE(Hint().visible);
}

TEST_F(BandZoomTest, StepWithoutABrowserOrFromTheMenu) {
  // No browser: the page's zoom cannot be read, so 100% is shown.
  ASSERT_TRUE(Click(window_, "ToolButton10"));
  EXPECT_EQ(Hint().caption, "100%");
  Wait(1000);
  EXPECT_FALSE(Hint().visible);

  // From the right-click menu the box sits above the toolbar's left edge.
  Change([](browser::Settings& s) { s.zoom_increment = 25; });
  form_->SetBandBrowser(page_.Get());
  testing::SetZoomText(page_.Get(), u"150%");
  ASSERT_TRUE(Click(window_, "ZoomOut2"));
  const platform::AutomationElement hint = Hint();
  EXPECT_EQ(hint.caption, "125%");
  EXPECT_EQ(hint.bounds.left, 0);
  EXPECT_EQ(hint.bounds.top, -20);
  EXPECT_EQ(hint.bounds.right, 40);
  EXPECT_EQ(hint.bounds.bottom, -4);
}

TEST_F(BandZoomTest, ResetFromEitherMenu) {
  form_->SetBandBrowser(page_.Get());
  for (const char* item : {"ZoomReset", "ResizetoNormal2"}) {
    testing::SetZoomText(page_.Get(), u"170%");
    ASSERT_TRUE(Click(window_, item));
    EXPECT_EQ(testing::Zoom(page_.Get()), u"100%") << item;
  }
}

TEST_F(BandZoomTest, AutoZoomSwitchIsSavedAndZoomsThePage) {
  Change([](browser::Settings& s) { s.auto_zoom_list = {{130, "file:///*"}, {90, "http://*"}}; });
  form_->SetBandBrowser(page_.Get());
  ASSERT_TRUE(Click(window_, "AutoZoom1"));
  EXPECT_TRUE(Now().auto_zoom_enabled);
  EXPECT_NE(SettingsFile().find("AutoZoom=1"), std::string::npos) << SettingsFile();
  EXPECT_EQ(testing::Zoom(page_.Get()), u"130%");
  EXPECT_EQ(Part(window_, "ToolButton8").image, 11);

  // Off again from the other menu: nothing is zoomed.
  testing::SetZoomText(page_.Get(), u"100%");
  ASSERT_TRUE(Click(window_, "AutoZoom2"));
  EXPECT_FALSE(Now().auto_zoom_enabled);
  EXPECT_EQ(testing::Zoom(page_.Get()), u"100%");
  EXPECT_EQ(Part(window_, "ToolButton8").image, 5);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(BandZoomTest, AutoZoomSwitchWithoutAPageOrWithABadPattern) {
  ASSERT_TRUE(Click(window_, "AutoZoom1"));
  EXPECT_TRUE(Now().auto_zoom_enabled);
  EXPECT_TRUE(boxes_.empty());
  ASSERT_TRUE(Click(window_, "AutoZoom1"));

  // A pattern that the matcher rejects reaches the error box; the switch is saved already.
  Change([](browser::Settings& s) { s.auto_zoom_list = {{150, "file:///[x"}}; });
  form_->SetBandBrowser(page_.Get());
  ASSERT_TRUE(Click(window_, "AutoZoom1"));
  EXPECT_TRUE(Now().auto_zoom_enabled);
  EXPECT_EQ(Part(window_, "ToolButton8").image, 11);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "Error");
  EXPECT_NE(boxes_[0].text.find("invalid mask"), std::string::npos) << boxes_[0].text;
  EXPECT_EQ(testing::Zoom(page_.Get()), u"");
}

}  // namespace
}  // namespace ui
