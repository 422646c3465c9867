// The toolbar form's layout, as its form resource gives it: the tool bar with its buttons, the
// two menus with their items, and the captions that follow the system code page.
#include "ui/band_form.h"

#include <utility>

#include "browser/shared_state.h"
#include "ui/band_commands.h"
#include "ui/band_menu_texts.h"

namespace ui {

using toolkit::TMenuItem;
using toolkit::TObject;
using toolkit::TToolButton;
using toolkit::TToolButtonStyle;

// Buttons stand in the order in which they are made here. ImageList1 and both menus must exist
// already, since the bar and ToolButton8 take them.
void TBandForm::BuildToolBar() {
  ToolBar1 = new toolkit::TToolBar(this);
  ToolBar1->SetName("ToolBar1");
  ToolBar1->SetParent(this);
  ToolBar1->SetBounds(0, 0, 348, 24);
  ToolBar1->SetButtonWidth(26);
  ToolBar1->SetButtonHeight(24);
  ToolBar1->SetAutoSize(true);
  ToolBar1->SetFlat(true);
  ToolBar1->SetList(true);
  ToolBar1->SetTransparent(true);
  ToolBar1->SetWrapable(false);
  ToolBar1->SetEdgeBorders(0);
  ToolBar1->SetEdgeInner(toolkit::TEdgeStyle::esNone);
  ToolBar1->SetEdgeOuter(toolkit::TEdgeStyle::esNone);
  ToolBar1->SetParentColor(false);
  ToolBar1->SetColor(toolkit::clBtnFace);
  ToolBar1->SetImages(ImageList1);
  // The right-click menu hangs on the bar itself, so hiding button groups does not take their
  // commands away.
  ToolBar1->SetPopupMenu(PopupMenu2);
  ToolBar1->SetShowHint(false);
  ToolBar1->SetShowCaptions(false);

  const toolkit::TNotifyEvent page = [this](TObject* s) { ToolButton1Click(s); };
  const toolkit::TNotifyEvent clipboard = [this](TObject* s) { ToolButton4Click(s); };
  const toolkit::TNotifyEvent zoom = [this](TObject* s) { ToolButton10Click(s); };
  // The numbers passed are the Tag, which the shared handler reads to choose the command, and the
  // index into ImageList1. The parent is set last, so a button joins the bar complete.
  auto add = [this](const char* name, int tag, int image, toolkit::TNotifyEvent on_click) {
    auto* button = new TToolButton(this);
    button->SetName(name);
    button->SetTag(tag);
    button->SetImageIndex(image);
    button->OnClick = std::move(on_click);
    button->SetParent(ToolBar1);
    return button;
  };
  // A separator has no Tag, image or handler, but is kept in a member because FormCreate hides it
  // with its group.
  auto separator = [this](const char* name) {
    auto* button = new TToolButton(this);
    button->SetName(name);
    button->SetStyle(TToolButtonStyle::tbsSeparator);
    button->SetParent(ToolBar1);
    return button;
  };
  ToolButton1 = add("ToolButton1", 1, 0, page);
  ToolButton2 = add("ToolButton2", 2, 1, page);
  ToolButton3 = separator("ToolButton3");
  ToolButton4 = add("ToolButton4", 11, 2, clipboard);
  ToolButton5 = add("ToolButton5", 12, 3, clipboard);
  ToolButton9 = separator("ToolButton9");
  // A plain button with a drop-down menu: a press anywhere on it opens the menu.
  ToolButton8 = add("ToolButton8", 0, 5, nullptr);
  // It has no click handler of its own. The image 5 it starts with stands for no automatic mode,
  // and UpdateAutoButton replaces it when the form is shown or refreshed.
  ToolButton8->SetDropdownMenu(PopupMenu1);
  ToolButton12 = separator("ToolButton12");
  // Tags need to differ only within one handler: 1 and 2 mean in and out here, but Traditional and
  // Simplified for the page buttons.
  ToolButton10 = add("ToolButton10", 1, 8, zoom);
  ToolButton11 = add("ToolButton11", 2, 9, zoom);
  ToolButton6 = separator("ToolButton6");
  ToolButton7 = add("ToolButton7", 0, 4, [this](TObject* s) { ToolButton7Click(s); });
}

// Makes the items without captions, which SetMenuCaptions adds later from FormCreate. Both menus
// use the same handlers and Tags for the same commands, so a command behaves alike wherever it is
// chosen.
void TBandForm::BuildMenus() {
  // The parent may be a menu's root or another item; in the second case the new item lands in a
  // submenu.
  auto item = [this](TMenuItem* parent, const char* name, int tag, int image,
                     toolkit::TNotifyEvent on_click) {
    auto* made = new TMenuItem(this);
    made->SetName(name);
    made->SetTag(tag);
    made->SetImageIndex(image);
    made->OnClick = std::move(on_click);
    parent->Add(made);
    return made;
  };
  // Radio items under one parent exclude each other, so checking one mode clears the others.
  auto radio = [&](TMenuItem* parent, const char* name, int tag, int image,
                   toolkit::TNotifyEvent on_click) {
    TMenuItem* made = item(parent, name, tag, image, std::move(on_click));
    made->SetRadioItem(true);
    return made;
  };
  auto line = [this](TMenuItem* parent) {
    auto* made = new TMenuItem(this);
    // A caption of a single dash makes the item a dividing line.
    made->SetCaption("-");
    parent->Add(made);
  };
  const toolkit::TNotifyEvent menu = [this](TObject* s) { MenuClick(s); };

  PopupMenu1 = new toolkit::TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  PopupMenu1->SetImages(ImageList1);
  // Manual keeps the menu from adding accelerator letters to the captions by itself.
  PopupMenu1->SetAutoHotkeys(toolkit::TMenuAutoFlag::maManual);
  PopupMenu1->OnPopup = [this](TObject* s) { PopupMenu1Popup(s); };
  TMenuItem* root = PopupMenu1->Items();
  AutoNone = radio(root, "AutoNone", 1, 5, menu);
  // Only a starting state: PopupMenu1Popup sets the check from the settings before the menu is
  // seen.
  AutoNone->SetChecked(true);
  AutoTrad = radio(root, "AutoTrad", 2, 6, menu);
  AutoSim = radio(root, "AutoSim", 3, 7, menu);
  line(root);
  AutoZoom1 = item(root, "AutoZoom1", 4, 14, menu);
  AddZoomList1 = item(root, "AddZoomList1", 6, 15, menu);
  ZoomReset = item(root, "ZoomReset", 5, 10, menu);

  PopupMenu2 = new toolkit::TPopupMenu(this);
  PopupMenu2->SetName("PopupMenu2");
  PopupMenu2->SetImages(ImageList1);
  PopupMenu2->SetAutoHotkeys(toolkit::TMenuAutoFlag::maManual);
  PopupMenu2->OnPopup = [this](TObject* s) { PopupMenu2Popup(s); };
  root = PopupMenu2->Items();
  // These items call the button handlers directly, so their Tags must match the buttons': 1 and 2
  // for the page, 11 and 12 for the clipboard, 1 and 2 for zoom.
  webTrad2 = item(root, "webTrad2", 1, 0, [this](TObject* s) { ToolButton1Click(s); });
  webSim2 = item(root, "webSim2", 2, 1, [this](TObject* s) { ToolButton1Click(s); });
  line(root);
  ClipTrad2 = item(root, "ClipTrad2", 11, 2, [this](TObject* s) { ToolButton4Click(s); });
  ClipSim2 = item(root, "ClipSim2", 12, 3, [this](TObject* s) { ToolButton4Click(s); });
  line(root);
  ZoomIn2 = item(root, "ZoomIn2", 1, 8, [this](TObject* s) { ToolButton10Click(s); });
  ZoomOut2 = item(root, "ZoomOut2", 2, 9, [this](TObject* s) { ToolButton10Click(s); });
  // Tag 5 goes to MenuClick, as with ZoomReset in the other menu, and sets the page to 100.
  ResizetoNormal2 = item(root, "ResizetoNormal2", 5, 10, menu);
  line(root);
  // It only opens the submenu, hence no handler. The image -1 means none until PopupMenu2Popup
  // puts in the one for the current mode.
  AutoCon2 = item(root, "AutoCon2", 0, -1, nullptr);
  AutoNone2 = radio(AutoCon2, "AutoNone2", 1, 5, menu);
  AutoTrad2 = radio(AutoCon2, "AutoTrad2", 2, 6, menu);
  AutoSim2 = radio(AutoCon2, "AutoSim2", 3, 7, menu);
  AutoZoom2 = item(root, "AutoZoom2", 4, 14, menu);
  AddZoomList2 = item(root, "AddZoomList2", 6, 15, menu);
  line(root);
  Options2 = item(root, "Options2", 0, 4, [this](TObject* s) { ToolButton7Click(s); });
}

// Needs the items from BuildMenus. The texts follow the system code page, not a setting, so
// setting them once per form is enough.
void TBandForm::SetMenuCaptions() {
  const BandMenuTexts& texts = BandMenuTextsFor(browser::SharedState::Get().SystemCodePage());
  AutoNone->SetCaption(texts.auto_none);
  AutoTrad->SetCaption(texts.auto_trad);
  AutoSim->SetCaption(texts.auto_sim);
  AutoZoom1->SetCaption(texts.auto_zoom);
  AutoZoom2->SetCaption(texts.auto_zoom);
  AddZoomList1->SetCaption(texts.add_zoom_list);
  // Copied from the first menu's item, so it has to come after that caption is set.
  AddZoomList2->SetCaption(AddZoomList1->Caption());
  ZoomReset->SetCaption(texts.zoom_reset);
  ResizetoNormal2->SetCaption(texts.zoom_reset);
  webTrad2->SetCaption(texts.web_trad);
  webSim2->SetCaption(texts.web_sim);
  ClipTrad2->SetCaption(texts.clip_trad);
  ClipSim2->SetCaption(texts.clip_sim);
  // The bare texts, without a step; PopupMenu2Popup appends the current increment each time the
  // menu opens.
  ZoomIn2->SetCaption(texts.zoom_in);
  ZoomOut2->SetCaption(texts.zoom_out);
  AutoCon2->SetCaption(texts.auto_con);
  AutoNone2->SetCaption(texts.auto_none2);
  AutoTrad2->SetCaption(texts.auto_trad2);
  AutoSim2->SetCaption(texts.auto_sim2);
  Options2->SetCaption(texts.options);
}

}  // namespace ui
