/*
 * Sends WM_AUTOMATION to the window of a small form and checks what comes back: the list of the
 * form's parts, and whether a part invoked by name was found. The fixture's constructor builds the
 * form, and its helpers pass a request by pointer in LPARAM, then read the answer from that same
 * object once SendMessageA returns. Handlers on the menus, the items and one button append to a
 * shared log, so a test can check which handlers ran and in what order.
 */
#include "toolkit/form_automation.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/hint_window.h"
#include "toolkit/popup_menu.h"
#include "toolkit/test_support.h"
#include "toolkit/tool_bar.h"
#include "toolkit/tool_button.h"

namespace toolkit {
namespace {

using platform::AutomationElement;
using platform::AutomationRequest;
using testing::Ansi;

// A small toolbar form: a page button, a separator, an auto-mode button with a drop-down
// menu, a right-click menu with a sub-menu, a hint, and a menu that no control carries.
class BandLikeForm : public ::testing::Test {
 protected:
  BandLikeForm() {
    form.SetName("BandForm");
    form.SetBounds(0, 0, 348, 47);
    bar = Make<TToolBar>("ToolBar1");
    bar->SetParent(&form);
    bar->SetEdgeBorders(0);
    // With no edge borders the buttons start at x = 0, so these sizes fix the bounds the listing
    // test expects.
    bar->SetButtonWidth(26);
    bar->SetButtonHeight(24);
    page = Button("ToolButton1", TToolButtonStyle::tbsButton);
    page->SetImageIndex(0);
    page->SetTag(1);
    Button("ToolButton3", TToolButtonStyle::tbsSeparator);
    auto_button = Button("ToolButton8", TToolButtonStyle::tbsButton);
    auto_button->SetImageIndex(5);

    drop_down = Make<TPopupMenu>("PopupMenu1");
    auto_button->SetDropdownMenu(drop_down);
    auto_none = Item(drop_down->Items(), "AutoNone", Ansi("手动转换"));
    auto_trad = Item(drop_down->Items(), "AutoTrad", "Traditional Chinese (auto)");
    auto_none->SetRadioItem(true);
    auto_trad->SetRadioItem(true);
    auto_none->SetChecked(true);

    right_click = Make<TPopupMenu>("PopupMenu2");
    bar->SetPopupMenu(right_click);
    // The caption "-" is what makes this item a separator: it is listed with that kind, and
    // invoking it is not found.
    Item(right_click->Items(), "N1", "-");
    TMenuItem* sub = Item(right_click->Items(), "AutoCon2", "Auto conversion");
    sub->SetImageIndex(5);
    auto_trad2 = Item(sub, "AutoTrad2", "Traditional Chinese (auto)");

    loose = Make<TPopupMenu>("LooseMenu");
    loose_item = Item(loose->Items(), "LooseItem", "Loose");

    hint = new THintWindow(bar);  // owned by the bar, as the zoom hint is
    hint->SetName("ZoomHintWindow");

    for (TPopupMenu* menu : {drop_down, right_click, loose})
      menu->OnPopup = [this](TObject* sender) {
        events.push_back("popup " + static_cast<TComponent*>(sender)->Name());
      };
    for (TMenuItem* item : {auto_none, auto_trad, auto_trad2, loose_item})
      item->OnClick = [this](TObject* sender) {
        events.push_back("click " + static_cast<TComponent*>(sender)->Name());
      };
    page->OnClick = [this](TObject* sender) {
      events.push_back("click tag " + std::to_string(static_cast<TComponent*>(sender)->Tag()));
    };
    form.Show();
  }

  template <typename T>
  T* Make(const std::string& name) {
    // The form is the owner even of buttons and menu items whose parent is something else. The
    // listing looks for menus among what the form owns, and the fixture keeps plain pointers that
    // it does not delete.
    T* component = new T(&form);
    component->SetName(name);
    return component;
  }
  TToolButton* Button(const std::string& name, TToolButtonStyle style) {
    auto* button = Make<TToolButton>(name);
    button->SetStyle(style);
    button->SetParent(bar);
    return button;
  }
  TMenuItem* Item(TMenuItem* parent, const std::string& name, const std::string& caption) {
    auto* item = Make<TMenuItem>(name);
    item->SetCaption(caption);
    // Position in the menu comes from Add, not from the owner, so the order of these calls is the
    // order in which the items are listed.
    parent->Add(item);
    return item;
  }

  std::vector<AutomationElement> List() {
    AutomationRequest request;
    // The action is left at its default, which the window answers with the list; a result of 1
    // shows that the message was handled.
    EXPECT_EQ(SendMessageA(form.Handle(), WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request)), 1);
    return request.elements;
  }
  AutomationElement Part(const std::string& name) {
    // Lists the form afresh on each call, so a test sees the effect of a change made just before.
    // A missing name fails the test but still returns an empty element, so the caller's checks go
    // on.
    for (const AutomationElement& e : List())
      if (e.name == name) return e;
    ADD_FAILURE() << "no part " << name;
    return {};
  }
  bool Invoke(const std::string& name) {
    AutomationRequest request;
    request.action = AutomationRequest::Action::kInvoke;
    request.name = name;
    SendMessageA(form.Handle(), WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
    // Tells only whether the part could be reached; a handler that raised an error still gives
    // true.
    return request.found;
  }

  // Each test gets a new fixture, so hidden controls, replaced handlers and logged events do not
  // carry over to the next test.
  TForm form{nullptr};
  TToolBar* bar;
  TToolButton* page;
  TToolButton* auto_button;
  TPopupMenu* drop_down;
  TPopupMenu* right_click;
  TPopupMenu* loose;
  TMenuItem* auto_none;
  TMenuItem* auto_trad;
  TMenuItem* auto_trad2;
  TMenuItem* loose_item;
  THintWindow* hint;
  std::vector<std::string> events;
};

TEST_F(BandLikeForm, ListsControlsHintsAndMenuItems) {
  std::vector<std::string> names, kinds;
  for (const AutomationElement& e : List()) {
    names.push_back(e.name);
    kinds.push_back(e.kind);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"BandForm", "ToolBar1", "ToolButton1", "ToolButton3",
                                             "ToolButton8", "ZoomHintWindow", "PopupMenu1",
                                             "AutoNone", "AutoTrad", "PopupMenu2", "N1", "AutoCon2",
                                             "AutoTrad2", "LooseMenu", "LooseItem"}));
  EXPECT_EQ(kinds,
            (std::vector<std::string>{"form", "toolbar", "button", "separator", "button", "hint",
                                      "menu", "menu item", "menu item", "menu", "separator",
                                      "menu item", "menu item", "menu", "menu item"}));

  const AutomationElement button = Part("ToolButton8");
  EXPECT_EQ(button.image, 5);
  // The first button takes 0 to 26 and the separator 6 more, so this one runs from 32 to 58.
  EXPECT_EQ(button.bounds.left, 32);
  EXPECT_EQ(button.bounds.right, 58);
  EXPECT_EQ(button.bounds.bottom, 24);
  EXPECT_TRUE(button.visible);
  // Captions are kept in the system code page and listed in UTF-8.
  EXPECT_EQ(Part("AutoNone").caption, "手动转换");
  EXPECT_TRUE(Part("AutoNone").checked);
  EXPECT_EQ(Part("AutoCon2").image, 5);

  EXPECT_FALSE(Part("ZoomHintWindow").visible);
  hint->ActivateHint({0, -20, 40, -4}, "110%");
  const AutomationElement shown = Part("ZoomHintWindow");
  EXPECT_TRUE(shown.visible);
  EXPECT_EQ(shown.caption, "110%");
  // The hint lies above the client area, so its top stays negative rather than being cut to the
  // form.
  EXPECT_EQ(shown.bounds.top, -20);

  auto_button->Hide();
  // A hidden control stays in the list with its flag cleared; were it dropped, Part would report a
  // failure.
  EXPECT_FALSE(Part("ToolButton8").visible);
}

TEST_F(BandLikeForm, InvokeClicksButtonsAndReachesMenuItemsAsAPersonWould) {
  EXPECT_TRUE(Invoke("ToolButton1"));
  EXPECT_TRUE(Invoke("ToolButton3"));  // a separator: found, nothing happens
  // The drop-down menu opens below the button that carries it, then the item is chosen.
  EXPECT_TRUE(Invoke("AutoTrad"));
  EXPECT_EQ(drop_down->PopupComponent(), auto_button);
  EXPECT_EQ(drop_down->PopupPoint().y, 24);
  // The sub-menu item of the right-click menu: a right click on the tool bar first.
  EXPECT_TRUE(Invoke("AutoTrad2"));
  EXPECT_EQ(right_click->PopupComponent(), bar);
  // A menu that no control carries opens directly; a menu by its own name just opens.
  EXPECT_TRUE(Invoke("LooseItem"));
  EXPECT_TRUE(Invoke("PopupMenu1"));
  // Each OnPopup comes before the click it leads to. The last entry has no click after it, because
  // a menu invoked by its own name opens without an item being chosen.
  EXPECT_EQ(events,
            (std::vector<std::string>{"click tag 1", "popup PopupMenu1", "click AutoTrad",
                                      "popup PopupMenu2", "click AutoTrad2", "popup LooseMenu",
                                      "click LooseItem", "popup PopupMenu1"}));
}

TEST_F(BandLikeForm, WhatAPersonCannotReachIsNotFound) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"NoSuchPart", [] {}},
      {"", [] {}},
      {"N1", [] {}},  // a menu separator cannot be chosen
      {"ToolButton1", [this] { page->Hide(); }},
      {"ToolButton1", [this] { page->SetEnabled(false); }},
      // The drop-down menu's button is hidden: its items are out of reach.
      {"AutoTrad", [this] { auto_button->Hide(); }},
      // A hidden sub-menu hides its items.
      {"AutoTrad2", [this] { auto_trad2->Parent()->SetVisible(false); }},
  };
  for (const Case& c : cases) {
    // The cases share one form, so the lines after the check undo every change whichever case ran.
    // A new case that alters something else needs its own undo there.
    c.change();
    EXPECT_FALSE(Invoke(c.name)) << c.name;
    page->Show();
    page->SetEnabled(true);
    auto_button->Show();
    auto_trad2->Parent()->SetVisible(true);
  }
  // Being out of reach is settled before anything opens: even the item under the hidden sub-menu
  // did not fire its menu's OnPopup.
  EXPECT_TRUE(events.empty());
  // The right-click menu still reaches its items with the drop-down button hidden.
  auto_button->Hide();
  EXPECT_TRUE(Invoke("AutoTrad2"));
}

TEST_F(BandLikeForm, AHandlersErrorIsShownAndTheItemStillFound) {
  testing::RecordedBoxes boxes;
  auto_trad2->OnClick = [](TObject*) { throw std::runtime_error("Invalid variant type"); };
  EXPECT_TRUE(Invoke("AutoTrad2"));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].owner, form.Handle());
  EXPECT_EQ(boxes.calls[0].text, "Invalid variant type");
  EXPECT_EQ(boxes.calls[0].caption, "Error");
  EXPECT_EQ(boxes.calls[0].type, MB_OK | MB_ICONERROR);
  // OnPopup failing leaves no choice behind for the next opening.
  right_click->OnPopup = [](TObject*) { throw std::runtime_error("no document"); };
  EXPECT_TRUE(Invoke("AutoTrad2"));
  // Cleared so that the next opening cannot raise the error itself and hide a choice left over
  // from the failed one.
  right_click->OnPopup = nullptr;
  EXPECT_EQ(right_click->Popup(0, 0), nullptr);
  // One box came from the item's click and one from OnPopup. The item's handler still throws, so a
  // third would mean that it ran after its menu had failed to open.
  EXPECT_EQ(boxes.calls.size(), 2u);
}

}  // namespace
}  // namespace toolkit
