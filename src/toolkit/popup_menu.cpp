#include "toolkit/popup_menu.h"

#include <utility>
#include <vector>

#include "toolkit/image_list.h"

namespace toolkit {

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(this)) {
  items_->menu_ = this;
}

TMenu::~TMenu() {
  // The root item goes with the owned components; it must not point back here meanwhile.
  items_->menu_ = nullptr;
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
  TComponent::Notification(component, operation);
}

TMenuItem* TPopupMenu::Popup(int x, int y) {
  popup_point_ = {x, y};
  ++popup_count_;
  // The choice is read after OnPopup, which may change or free items; Notification clears a
  // freed one.
  try {
    if (OnPopup) OnPopup(this);
  } catch (...) {
    next_choice_ = nullptr;
    throw;
  }
  TMenuItem* choice = std::exchange(next_choice_, nullptr);
  if (!choice) return nullptr;
  std::vector<TMenuItem*> path;  // from the first level down to the choice
  for (TMenuItem* item = choice; item && item != Items(); item = item->Parent())
    path.insert(path.begin(), item);
  if (path.empty() || path.front()->Parent() != Items()) return nullptr;
  // Read before the clicks, which may free the item.
  const bool line = choice->IsLine();
  for (TMenuItem* item : path) {
    if (!item->Visible() || !item->Enabled()) return nullptr;
    // A sub-menu's own item fires OnClick as the sub-menu opens; the choice is then clicked.
    if (item != choice || !line) item->Click();
  }
  return line ? nullptr : choice;
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove) {
    if (component == next_choice_) next_choice_ = nullptr;
    if (component == popup_component_) popup_component_ = nullptr;
  }
  TMenu::Notification(component, operation);
}

}  // namespace toolkit
