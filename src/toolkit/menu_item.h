// Menu items: a caption, a tag, a picture, a check mark and sub-items.
//
// A radio item that becomes checked unchecks every other radio item of the same parent and
// GroupIndex. An item whose caption is "-" is a separator. Items belong to their parent item
// (or to the menu's root item) for their place, and to their owner for their life: freeing an
// item takes it out of its parent and frees its sub-items.
#pragma once

#include <string>
#include <vector>

#include "toolkit/component.h"

namespace toolkit {

class TMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
  // Frees its sub-items and leaves its parent.
  ~TMenuItem() override;

  // Bytes in the system code page.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  bool IsLine() const { return caption_ == "-"; }
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index) { image_index_ = index; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool RadioItem() const { return radio_item_; }
  void SetRadioItem(bool radio) { radio_item_ = radio; }
  int GroupIndex() const { return group_index_; }
  void SetGroupIndex(int index) { group_index_ = index; }
  // Toggles the check mark (checks a radio item) before OnClick.
  bool AutoCheck() const { return auto_check_; }
  void SetAutoCheck(bool auto_check) { auto_check_ = auto_check; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(index); }
  // Appends `item` (taken out of its former parent first).
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Takes `item` out without freeing it.
  void Remove(TMenuItem* item);
  int IndexOf(const TMenuItem* item) const;
  TMenuItem* Parent() const { return parent_; }
  // The menu whose tree holds this item, or null.
  TMenu* GetParentMenu() const;

  // What choosing the item does: AutoCheck, then OnClick. An item with sub-items fires its
  // OnClick when its sub-menu opens.
  void Click();

  TNotifyEvent OnClick;

 private:
  friend class TMenu;

  std::string caption_;
  int image_index_ = -1;
  bool checked_ = false;
  bool radio_item_ = false;
  int group_index_ = 0;
  bool auto_check_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on a menu's root item only
};

}  // namespace toolkit
