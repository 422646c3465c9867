/*
 * Maintains a tree of menu items with links in both directions: a parent's list and the item's
 * parent pointer change together in Insert and Remove. The destructor, the radio check marks and
 * the search for the owning menu all rely on these links agreeing.
 */
#include "toolkit/menu_item.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/popup_menu.h"

namespace toolkit {

TMenuItem::~TMenuItem() {
  // Each sub-item's destructor takes it out of this list.
  while (!items_.empty()) delete items_.back();
  if (parent_) parent_->Remove(this);
}

void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  if (!checked || !radio_item_ || !parent_) return;
  // Writes the siblings' flags directly, so unchecking them starts no further round.
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radio_item_ && sibling->group_index_ == group_index_)
      sibling->checked_ = false;
}

void TMenuItem::Add(TMenuItem* item) {
  Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item || item == this) throw std::invalid_argument("Menu inserted twice");
  // Putting an ancestor below its own descendant would close a loop that the climb in
  // GetParentMenu could never leave.
  for (TMenuItem* up = parent_; up; up = up->parent_)
    if (up == item) throw std::invalid_argument("Menu inserted into itself");
  if (item->parent_) item->parent_->Remove(item);
  if (index < 0 || index > Count()) throw std::out_of_range("Menu index out of range");
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
}

void TMenuItem::Remove(TMenuItem* item) {
  const auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
  // Only the root carries the menu pointer, hence the climb.
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

void TMenuItem::Click() {
  if (!enabled_) return;
  // Happens before the handler, which thus sees the new state; a radio item clicked again stays
  // checked.
  if (auto_check_) SetChecked(radio_item_ ? true : !checked_);
  // A copy: the handler may free the item.
  if (const TNotifyEvent handler = OnClick) handler(this);
}

}  // namespace toolkit
