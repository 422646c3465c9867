// Menus and pop-up menus.
//
// A pop-up menu is "shown" headlessly: Popup fires OnPopup and then takes the choice of
// whoever drives the process. That is the item set with ChooseNext before the call (the
// automation of the form does so, reaching an item as a person would): its sub-menus open on
// the way (their items' OnClick) and the item is chosen (TMenuItem::Click) when it is still
// visible and enabled after OnPopup. With no choice the menu closes without one.
#pragma once

#include "platform/win32/types.h"
#include "toolkit/component.h"
#include "toolkit/menu_item.h"

namespace toolkit {

class TImageList;

enum class TMenuAutoFlag { maAutomatic, maManual, maParent };

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  // The root item: the menu's items are its sub-items.
  TMenuItem* Items() const { return items_; }
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images) { images_ = images; }
  // Whether the menu gives its items accelerator letters of its own; kept, never applied.
  TMenuAutoFlag AutoHotkeys() const { return auto_hotkeys_; }
  void SetAutoHotkeys(TMenuAutoFlag flag) { auto_hotkeys_ = flag; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TMenuItem* items_;
  TImageList* images_ = nullptr;
  TMenuAutoFlag auto_hotkeys_ = TMenuAutoFlag::maAutomatic;
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner) : TMenu(owner) {}

  // Shows the menu at (x, y) in screen coordinates: see the top of this file. Returns the
  // item chosen, or null when the menu closed without a choice.
  TMenuItem* Popup(int x, int y);
  // The item that the next Popup chooses (an item of this menu's tree; null: none).
  void ChooseNext(TMenuItem* item) { next_choice_ = item; }

  // Where and for which control the menu was last shown (null when opened directly).
  POINT PopupPoint() const { return popup_point_; }
  TComponent* PopupComponent() const { return popup_component_; }
  void SetPopupComponent(TComponent* component) { popup_component_ = component; }
  // How many times the menu has been shown.
  int PopupCount() const { return popup_count_; }

  TNotifyEvent OnPopup;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TMenuItem* next_choice_ = nullptr;
  POINT popup_point_{0, 0};
  TComponent* popup_component_ = nullptr;
  int popup_count_ = 0;
};

}  // namespace toolkit
