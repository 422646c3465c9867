/*
 * Keeps a list of texts with one chosen index, and draws the closed box with that item in it.
 * Setting the items or the index from code changes the choice silently, while SelectItem, which
 * the arrow keys also use, fires OnChange. The index is kept at -1 or inside the list, and drawing
 * relies on that to read the item unchecked.
 */
#include "toolkit/combo_box.h"

#include <algorithm>

#include "platform/win32/keyboard.h"
#include "toolkit/ansi_text.h"
#include "toolkit/event_dispatch.h"

namespace toolkit {
namespace {

constexpr int kButtonWidth = 17;
constexpr int kBorder = 2;

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  SetTabStop(true);
}

void TCustomComboBox::SetItems(const std::vector<std::string>& items) {
  items_ = items;
  // A choice survives by position, not by text: index 2 stays 2 as long as the new list has three
  // or more items.
  if (item_index_ >= static_cast<int>(items_.size())) item_index_ = -1;
}

void TCustomComboBox::SetItemIndex(int index) {
  item_index_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
}

bool TCustomComboBox::SelectItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return false;
  item_index_ = index;
  FireEvent(OnChange, this);
  return true;
}

void TCustomComboBox::KeyDown(WORD& key, TShiftState shift) {
  if ((key == VK_UP || key == VK_DOWN) && shift == 0 && !items_.empty()) {
    const int last = static_cast<int>(items_.size()) - 1;
    // With nothing chosen (-1), down gives 0 and up clamps -2 to 0, so either key picks the first
    // item.
    const int next = std::clamp(item_index_ + (key == VK_DOWN ? 1 : -1), 0, last);
    key = 0;
    if (next != item_index_) SelectItem(next);
    return;
  }
  TWinControl::KeyDown(key, shift);
}

void TCustomComboBox::MeasureItem(int, int& height) {
  height = item_height_;
}

void TCustomComboBox::DrawItem(int index, RECT rect, unsigned state, TItemCanvas& canvas) {
  if (const TDrawItemEvent handler = OnDrawItem) {
    handler(this, index, rect, state, canvas);
    return;
  }
  canvas.Context.FillRect(rect, canvas.Brush);
  canvas.Context.Text({rect.left + 2, rect.top + 1},
                      AnsiToUtf8(items_[static_cast<std::size_t>(index)], canvas.Font.Charset),
                      canvas.Font.ToDeviceFont());
}

void TCustomComboBox::PaintItem(platform::DeviceContext& context, int index, RECT rect,
                                bool selected) {
  TItemCanvas canvas{context, selected ? clHighlight : Color(), Font()};
  if (selected) canvas.Font.Color = clHighlightText;
  // Comes after the selection colour so that grey wins on a disabled box.
  if (!Enabled()) canvas.Font.Color = clGrayText;
  // Keeps long text or a handler's drawing from spilling over the button and frame.
  const platform::Clip clip = context.IntersectClip(rect);
  // Only the owner-drawn styles reach an override of DrawItem; the others call the base version by
  // name.
  if (style_ == TComboBoxStyle::csOwnerDrawFixed || style_ == TComboBoxStyle::csOwnerDrawVariable)
    DrawItem(index, rect, selected ? odSelected : 0, canvas);
  else
    TCustomComboBox::DrawItem(index, rect, selected ? odSelected : 0, canvas);
  context.RestoreClip(clip);
}

void TCustomComboBox::Paint(platform::DeviceContext& context) {
  const RECT box{0, 0, Width(), Height()};
  context.FillRect(box, Enabled() ? Color() : clBtnFace);
  context.FrameRect(box, clBtnShadow);
  // At the default 145 x 21 the button spans 126 to 143 across, and the item's area 3 to 125.
  const RECT button{Width() - kBorder - kButtonWidth, kBorder, Width() - kBorder,
                    Height() - kBorder};
  context.FillRect(button, clBtnFace);
  context.FrameRect(button, clBtnShadow);
  const LONG cx = (button.left + button.right) / 2;
  const LONG cy = (button.top + button.bottom) / 2;
  context.Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}}, clBtnText, clBtnText, 0);
  if (item_index_ >= 0) {
    const RECT area{kBorder + 1, kBorder + 1, button.left - 1, Height() - kBorder - 1};
    PaintItem(context, item_index_, area, Focused());
  }
}

}  // namespace toolkit
