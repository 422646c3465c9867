// The dialogs that the toolbar opens: one of each kind in the process at a time, and what the
// add-URL dialog starts with.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/dom/document.h"
#include "ui/band_form_factory.h"
#include "ui/band_form_test_support.h"

namespace ui {
namespace {

using browser::SharedState;
using platform::ComPtr;
using testing::Click;
using testing::Part;

class BandDialogsTest : public testing::ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    first_ = CreateBandForm(site_);
    second_ = CreateBandForm(site_);
    ASSERT_TRUE(first_ && second_);
  }
  void TearDown() override {
    first_.reset();
    second_.reset();
    ToolbarTest::TearDown();
  }

  std::unique_ptr<browser::BandFormPort> first_;
  std::unique_ptr<browser::BandFormPort> second_;
};

TEST_F(BandDialogsTest, OneOptionsDialogInTheProcess) {
  int shown = 0;
  platform::SetModalWindowHandler([&](HWND dialog) {
    ++shown;
    EXPECT_EQ(SharedState::Get().options_form.load(), dialog);
    // The same command on any toolbar, from a button or the menu, does nothing meanwhile.
    EXPECT_TRUE(Click(second_->Handle(), "ToolButton7"));
    EXPECT_TRUE(Click(first_->Handle(), "Options2"));
    return IDCANCEL;
  });
  ASSERT_TRUE(Click(first_->Handle(), "ToolButton7"));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(SharedState::Get().options_form.load(), nullptr);
  ASSERT_TRUE(Click(second_->Handle(), "Options2"));
  EXPECT_EQ(shown, 2);
}

TEST_F(BandDialogsTest, DialogThatEndsInAnErrorLeavesNoneOpen) {
  platform::SetModalWindowHandler([](HWND) -> int { throw std::runtime_error("dialog failed"); });
  ASSERT_TRUE(Click(first_->Handle(), "ToolButton7"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "dialog failed");
  EXPECT_EQ(SharedState::Get().options_form.load(), nullptr);

  ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
  first_->SetBandBrowser(page.Get());
  ASSERT_TRUE(Click(first_->Handle(), "AddZoomList1"));
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(SharedState::Get().add_zoom_form.load(), nullptr);

  // Both can be opened again.
  int shown = 0;
  platform::SetModalWindowHandler([&](HWND) { return ++shown, IDCANCEL; });
  ASSERT_TRUE(Click(first_->Handle(), "ToolButton7"));
  ASSERT_TRUE(Click(first_->Handle(), "AddZoomList2"));
  EXPECT_EQ(shown, 2);
}

// What the add-URL dialog showed: its URL box and its zoom.
struct Proposal {
  int shown = 0;
  std::string url;
  std::string zoom;
};

void Record(Proposal& proposal) {
  platform::SetModalWindowHandler([&proposal](HWND dialog) {
    ++proposal.shown;
    EXPECT_EQ(SharedState::Get().add_zoom_form.load(), dialog);
    proposal.url = Part(dialog, "Edit1").caption;
    proposal.zoom = Part(dialog, "SpinEdit1").caption;
    return IDCANCEL;
  });
}

TEST_F(BandDialogsTest, AddUrlProposesTheFolderAndTheClampedZoom) {
  struct Case {
    const char16_t* zoom;
    const char* shown;
  } cases[] = {
      {u"150%", "150"}, {u"500%", "400"},   {u"5%", "10"},
      {u"1.5", "100"},  {u"normal", "100"}, {u"", "100"},
  };
  ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
  host::com::DocumentOf(page.Get())->set_path("/Docs/News/Page.htm");
  first_->SetBandBrowser(page.Get());
  Proposal proposal;
  Record(proposal);
  for (const Case& c : cases) {
    testing::SetZoomText(page.Get(), c.zoom);
    ASSERT_TRUE(Click(first_->Handle(), "AddZoomList1"));
    EXPECT_EQ(proposal.url, "file:///docs/news/*");
    EXPECT_EQ(proposal.zoom, c.shown) << proposal.shown;
  }
  EXPECT_EQ(proposal.shown, 6);
  EXPECT_EQ(SharedState::Get().add_zoom_form.load(), nullptr);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(BandDialogsTest, AddUrlDoesNothingWithoutAPageOrWhileOneIsOpen) {
  Proposal proposal;
  Record(proposal);
  ASSERT_TRUE(Click(first_->Handle(), "AddZoomList1"));
  EXPECT_EQ(proposal.shown, 0);

  ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
  first_->SetBandBrowser(page.Get());
  second_->SetBandBrowser(page.Get());
  platform::SetModalWindowHandler([&](HWND) {
    ++proposal.shown;
    EXPECT_TRUE(Click(second_->Handle(), "AddZoomList2"));
    return IDCANCEL;
  });
  ASSERT_TRUE(Click(first_->Handle(), "AddZoomList1"));
  EXPECT_EQ(proposal.shown, 1);

  // A page whose document cannot be read is an error, shown in the error box.
  host::com::FaultsOf(page.Get())->document_fails = true;
  ASSERT_TRUE(Click(first_->Handle(), "AddZoomList1"));
  EXPECT_EQ(proposal.shown, 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "Error");
}

TEST_F(BandDialogsTest, AddUrlOnAPageWithoutBodyOrStyle) {
  ComPtr<IWebBrowser2> page = testing::OpenSimplifiedPage();
  first_->SetBandBrowser(page.Get());
  Proposal proposal;
  Record(proposal);
  // Without a body there is no zoom to read: the dialog starts at 100.
  host::com::FaultsOf(page.Get())->null_body = true;
  ASSERT_TRUE(Click(first_->Handle(), "AddZoomList1"));
  EXPECT_EQ(proposal.shown, 1);
  EXPECT_EQ(proposal.zoom, "100");

  // A body without a style is an error, and no dialog opens.
  host::com::FaultsOf(page.Get())->null_body = false;
  host::com::FaultsOf(page.Get())->null_style = true;
  ASSERT_TRUE(Click(first_->Handle(), "AddZoomList1"));
  EXPECT_EQ(proposal.shown, 1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].caption, "Error");
}

}  // namespace
}  // namespace ui
