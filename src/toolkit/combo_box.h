// Combo boxes: a drop-down list of items (text of the system code page), one of them shown as
// chosen. With an owner-drawn style each item is drawn by OnDrawItem (or DrawItem) on the canvas
// the box prepares for it: its brush and font carry the selection colours when the box has the
// focus. A person picks an item from the list (SelectItem), or steps with the up and down
// keys; either fires OnChange.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/win_control.h"

namespace toolkit {

enum class TComboBoxStyle {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable
};

// The state bits of an item being drawn.
inline constexpr unsigned odSelected = 0x1;
inline constexpr unsigned odFocused = 0x2;

// What an item is drawn on: the context, and the brush and font set for it.
struct TItemCanvas {
  platform::DeviceContext& Context;
  TColor Brush;
  TFont Font;
};

using TDrawItemEvent = std::function<void(TObject* Control, int Index, RECT Rect, unsigned State,
                                          TItemCanvas& Canvas)>;

class TCustomComboBox : public TWinControl {
 public:
  explicit TCustomComboBox(TComponent* owner);

  const std::vector<std::string>& Items() const { return items_; }
  // All at once; the chosen item stays chosen when it still exists, else none is (-1).
  void SetItems(const std::vector<std::string>& items);
  // The chosen item, -1 for none; a value outside the items chooses none.
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  // What a person does on picking an item from the list: it becomes the chosen one and
  // OnChange fires. False for an index outside the items.
  bool SelectItem(int index);
  int DropDownCount() const { return drop_down_count_; }
  void SetDropDownCount(int count) { drop_down_count_ = count; }
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle style) { style_ = style; }
  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int height) { item_height_ = height; }

  // What a person reads of the item: its text (an owner-drawn class says otherwise).
  virtual std::string ItemCaption(int index) const {
    return items_.at(static_cast<std::size_t>(index));
  }

  void KeyDown(WORD& key, TShiftState shift) override;

  TDrawItemEvent OnDrawItem;
  TNotifyEvent OnChange;

 protected:
  // OnDrawItem, or the item's text on its brush.
  virtual void DrawItem(int index, RECT rect, unsigned state, TItemCanvas& canvas);
  // For csOwnerDrawVariable only: the height of one item.
  virtual void MeasureItem(int index, int& height);
  // The box with the chosen item and its button.
  void Paint(platform::DeviceContext& context) override;

 private:
  void PaintItem(platform::DeviceContext& context, int index, RECT rect, bool selected);

  std::vector<std::string> items_;
  int item_index_ = -1;
  int drop_down_count_ = 8;
  TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
  int item_height_ = 16;
};

}  // namespace toolkit
