#include "toolkit/tool_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/image_list.h"
#include "toolkit/popup_menu.h"
#include "toolkit/tool_button.h"

namespace toolkit {
namespace {

// A bar laid out as the toolbar form's: buttons 26 x 24, separators 6 wide.
struct Bar {
  explicit Bar(const std::vector<bool>& separators) {
    bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(0, 0, 348, 29);
    bar->SetEdgeBorders(0);
    bar->SetButtonWidth(26);
    bar->SetButtonHeight(24);
    bar->SetAutoSize(true);
    bar->SetWrapable(false);
    for (bool separator : separators) {
      auto* button = new TToolButton(&form);
      if (separator) button->SetStyle(TToolButtonStyle::tbsSeparator);
      button->SetParent(bar);
      buttons.push_back(button);
    }
  }
  std::vector<int> Lefts() const {
    std::vector<int> lefts;
    for (TToolButton* b : buttons)
      if (b->Visible()) lefts.push_back(b->Left());
    return lefts;
  }

  TForm form{nullptr};
  TToolBar* bar;
  std::vector<TToolButton*> buttons;
};

// The toolbar form's row: B B | B B | B | B B | B.
const std::vector<bool> kBandRow = {false, false, true,  false, false, true,
                                    false, true,  false, false, true,  false};

TEST(ToolBarTest, LaysButtonsOutLeftToRight) {
  Bar b(kBandRow);
  EXPECT_EQ(b.Lefts(), (std::vector<int>{0, 26, 52, 58, 84, 110, 116, 142, 148, 174, 200, 206}));
  EXPECT_EQ(b.buttons[0]->Width(), 26);
  EXPECT_EQ(b.buttons[2]->Width(), kSeparatorWidth);
  EXPECT_EQ(b.buttons[0]->Height(), 24);
  EXPECT_EQ(b.bar->Height(), 24);  // AutoSize, no edges
  EXPECT_EQ(b.bar->ButtonCount(), 12);
  EXPECT_EQ(b.bar->Buttons(11), b.buttons[11]);
  EXPECT_EQ(b.buttons[11]->Index(), 11);
}

TEST(ToolBarTest, HiddenButtonsTakeNoRoom) {
  struct Case {
    std::vector<int> hidden;
    std::vector<int> lefts;
  };
  const Case cases[] = {
      // The clipboard buttons with their separator.
      {{2, 3, 4}, {0, 26, 52, 58, 84, 90, 116, 142, 148}},
      // The auto-mode button with its separator.
      {{5, 6}, {0, 26, 52, 58, 84, 110, 116, 142, 168, 174}},
      // The zoom buttons with theirs: the last two rows of the table close up.
      {{7, 8, 9}, {0, 26, 52, 58, 84, 110, 116, 142, 148}},
      // The first button: everything moves left.
      {{0}, {0, 26, 32, 58, 84, 90, 116, 122, 148, 174, 180}},
  };
  for (const Case& c : cases) {
    Bar b(kBandRow);
    for (int i : c.hidden) b.buttons[i]->Hide();
    EXPECT_EQ(b.Lefts(), c.lefts);
  }
}

TEST(ToolBarTest, AButtonShownAgainTakesItsPlaceBack) {
  Bar b(kBandRow);
  b.buttons[3]->Hide();
  EXPECT_EQ(b.buttons[4]->Left(), 58);
  // A hidden button stands where it would go.
  EXPECT_EQ(b.buttons[3]->Left(), 58);
  b.buttons[3]->Show();
  EXPECT_EQ(b.buttons[4]->Left(), 84);
}

TEST(ToolBarTest, WrapsRowsAndSizesToThem) {
  Bar b({false, false, false, false});
  b.bar->SetEdgeBorders(ebTop | ebBottom);  // 2 pixels each, as inner and outer edges are set
  b.bar->SetWrapable(true);
  b.bar->SetWidth(60);
  EXPECT_EQ(b.buttons[1]->Left(), 26);
  EXPECT_EQ(b.buttons[2]->Left(), 0);
  EXPECT_EQ(b.buttons[2]->Top(), 2 + 24);
  EXPECT_EQ(b.bar->Height(), 2 + 48 + 2);
}

TEST(ToolBarTest, RecreateWndMakesANewWindowAndKeepsTheLayout) {
  Bar b(kBandRow);
  HWND before = b.bar->Handle();
  b.buttons[0]->Hide();
  b.bar->RecreateWnd();
  ASSERT_TRUE(b.bar->HandleAllocated());
  EXPECT_NE(b.bar->Handle(), before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_EQ(GetParent(b.bar->Handle()), b.form.Handle());
  EXPECT_EQ(b.buttons[1]->Left(), 0);
}

TEST(ToolBarTest, FreeingTheImageListOrAButtonLeavesNoDanglingReference) {
  Bar b({false, false});
  auto* images = new TImageList(&b.form);
  b.bar->SetImages(images);
  delete images;
  EXPECT_EQ(b.bar->Images(), nullptr);
  delete b.buttons[0];
  EXPECT_EQ(b.bar->ButtonCount(), 1);
  EXPECT_EQ(b.buttons[1]->Left(), 0);
}

TEST(ToolButtonTest, APressClicksOrOpensTheDropDownMenuBelowTheButton) {
  TForm form(nullptr);
  form.SetBounds(100, 50, 348, 47);
  auto* bar = new TToolBar(&form);
  bar->SetParent(&form);
  bar->SetButtonWidth(26);
  bar->SetButtonHeight(24);
  bar->SetEdgeBorders(0);
  auto* page = new TToolButton(&form);
  page->SetParent(bar);
  auto* separator = new TToolButton(&form);
  separator->SetStyle(TToolButtonStyle::tbsSeparator);
  separator->SetParent(bar);
  auto* autoButton = new TToolButton(&form);
  autoButton->SetParent(bar);
  auto* menu = new TPopupMenu(&form);
  autoButton->SetDropdownMenu(menu);

  std::vector<std::string> events;
  page->OnClick = [&](TObject* sender) { events.push_back(sender == page ? "page" : "?"); };
  separator->OnClick = [&](TObject*) { events.push_back("separator"); };
  autoButton->OnClick = [&](TObject*) { events.push_back("auto click"); };
  menu->OnPopup = [&](TObject*) { events.push_back("popup"); };

  page->Press();
  separator->Press();
  autoButton->Press();
  EXPECT_EQ(events, (std::vector<std::string>{"page", "popup"}));
  // Below the button: its bottom left on the screen (form at 100, 50; button at 32, 0).
  EXPECT_EQ(menu->PopupPoint().x, 100 + 32);
  EXPECT_EQ(menu->PopupPoint().y, 50 + 24);
  EXPECT_EQ(menu->PopupComponent(), autoButton);

  // Freeing the menu leaves the button a plain one.
  delete menu;
  EXPECT_EQ(autoButton->DropdownMenu(), nullptr);
  autoButton->Press();
  EXPECT_EQ(events.back(), "auto click");
}

}  // namespace
}  // namespace toolkit
