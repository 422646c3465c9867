/*
 * Checks menu items alone first (radio groups, auto-check, freeing) and then whole pop-up menus,
 * where ChooseNext names the item and Popup plays the choice. The form in each test owns the menu
 * and the items, so what a test doesn't delete itself goes with the form.
 */
#include "toolkit/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/form.h"

namespace toolkit {
namespace {

// The owner and the parent are separate links: `owner` frees the item and finds it by name, while
// `parent` places it in the menu's tree.
TMenuItem* Item(TComponent* owner, TMenuItem* parent, const std::string& name, int tag = 0) {
  auto* item = new TMenuItem(owner);
  item->SetName(name);
  item->SetTag(tag);
  parent->Add(item);
  return item;
}

TEST(MenuItemTest, CheckingARadioItemUnchecksItsGroupOnly) {
  TForm form(nullptr);
  auto* menu = new TPopupMenu(&form);
  TMenuItem* root = menu->Items();
  TMenuItem* none = Item(&form, root, "AutoNone");
  TMenuItem* trad = Item(&form, root, "AutoTrad");
  TMenuItem* sim = Item(&form, root, "AutoSim");
  TMenuItem* other = Item(&form, root, "OtherGroup");
  TMenuItem* plain = Item(&form, root, "Plain");  // a check mark, not a radio item
  for (TMenuItem* item : {none, trad, sim, other}) item->SetRadioItem(true);
  // Puts this item in a group apart from the other three radio items, which keep the default
  // index.
  other->SetGroupIndex(1);
  other->SetChecked(true);
  plain->SetChecked(true);
  // Checked last of the three, and neither `other` nor `plain` may lose its mark to it.
  none->SetChecked(true);

  trad->SetChecked(true);
  EXPECT_FALSE(none->Checked());
  EXPECT_TRUE(trad->Checked());
  EXPECT_TRUE(other->Checked());
  EXPECT_TRUE(plain->Checked());
  sim->SetChecked(true);
  EXPECT_FALSE(trad->Checked());
  // Unchecking touches nobody else.
  sim->SetChecked(false);
  // `none` stays unchecked: clearing the group's checked item hands the mark to no other item, so
  // a group may end up with none.
  EXPECT_FALSE(none->Checked());
  EXPECT_TRUE(other->Checked());
}

TEST(MenuItemTest, AutoCheckTogglesBeforeOnClickAndADisabledItemDoesNothing) {
  TForm form(nullptr);
  auto* menu = new TPopupMenu(&form);
  TMenuItem* zoom = Item(&form, menu->Items(), "AutoZoom1");
  zoom->SetAutoCheck(true);
  std::vector<bool> seen;
  zoom->OnClick = [&](TObject* sender) {
    // Records the state as the handler sees it, so the expected true, then false shows that the
    // toggle comes before OnClick. The third click, on the disabled item, adds no entry.
    seen.push_back(static_cast<TMenuItem*>(sender)->Checked());
  };
  zoom->Click();
  zoom->Click();
  zoom->SetEnabled(false);
  zoom->Click();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(MenuItemTest, FreeingAnItemTakesItOutAndFreesItsSubItems) {
  TForm form(nullptr);
  auto* menu = new TPopupMenu(&form);
  TMenuItem* sub = Item(&form, menu->Items(), "AutoCon2");
  Item(&form, sub, "AutoNone2");
  Item(&form, sub, "AutoTrad2");
  const int components = form.ComponentCount();
  delete sub;
  EXPECT_EQ(menu->Items()->Count(), 0);
  // Three fewer: `sub` and its two sub-items. The form owns all three directly, so the sub-items
  // go because of their parent, not their owner.
  EXPECT_EQ(form.ComponentCount(), components - 3);
  EXPECT_EQ(form.FindComponent("AutoTrad2"), nullptr);
}

TEST(PopupMenuTest, PopupFiresOnPopupThenChoosesThroughSubMenus) {
  TForm form(nullptr);
  auto* menu = new TPopupMenu(&form);
  TMenuItem* sub = Item(&form, menu->Items(), "AutoCon2");
  TMenuItem* trad = Item(&form, sub, "AutoTrad2", 2);
  std::vector<std::string> events;
  menu->OnPopup = [&](TObject*) { events.push_back("popup"); };
  sub->OnClick = [&](TObject*) { events.push_back("AutoCon2"); };
  trad->OnClick = [&](TObject* sender) {
    events.push_back("AutoTrad2 tag " + std::to_string(static_cast<TMenuItem*>(sender)->Tag()));
  };

  // No choice: the menu opens and closes.
  EXPECT_EQ(menu->Popup(10, 20), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"popup"}));
  EXPECT_EQ(menu->PopupPoint().x, 10);
  EXPECT_EQ(menu->PopupPoint().y, 20);

  events.clear();
  menu->ChooseNext(trad);
  EXPECT_EQ(menu->Popup(0, 0), trad);
  // The sub-menu's own item is clicked between OnPopup and the choice, as if it opened on the way.
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "AutoCon2", "AutoTrad2 tag 2"}));
  // The choice is used once.
  events.clear();
  menu->Popup(0, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"popup"}));
  // Shows without a choice count too: the first and third calls chose nothing.
  EXPECT_EQ(menu->PopupCount(), 3);
}

TEST(PopupMenuTest, OnPopupDecidesWhatCanBeChosen) {
  TForm form(nullptr);
  auto* menu = new TPopupMenu(&form);
  TMenuItem* item = Item(&form, menu->Items(), "AddZoomList2");
  TMenuItem* gone = Item(&form, menu->Items(), "Gone");
  int clicks = 0;
  item->OnClick = [&](TObject*) { ++clicks; };
  // Hides the item after ChooseNext has accepted it, so the refusal must come from a check made
  // once OnPopup has run.
  menu->OnPopup = [&](TObject*) { item->SetVisible(false); };
  menu->ChooseNext(item);
  EXPECT_EQ(menu->Popup(0, 0), nullptr);
  EXPECT_EQ(clicks, 0);

  // An item freed while the menu opens is no longer chosen.
  menu->OnPopup = [&](TObject*) { delete gone; };
  menu->ChooseNext(gone);
  // This handler deletes `gone` whenever it runs, so the menu may be shown only once from here on.
  EXPECT_EQ(menu->Popup(0, 0), nullptr);
}

}  // namespace
}  // namespace toolkit
