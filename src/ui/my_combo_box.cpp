/*
 * Draws each combo box item as a picture followed by text, both taken from one string.
 * LastSeparator finds the split, ItemText takes what stands before it, ItemImageIndex reads the
 * number behind it, and DrawOwnItem puts the two together. The item height depends on the font and
 * the picture size, so setting either works it out again and recreates the window.
 */
#include "ui/my_combo_box.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/win32/text_metrics.h"
#include "toolkit/ansi_text.h"
#include "toolkit/integer_text.h"

namespace ui {

TMyComboBox::TMyComboBox(toolkit::TComponent* owner) : TCustomComboBox(owner) {
  SetStyle(toolkit::TComboBoxStyle::csOwnerDrawFixed);
  OnDrawItem = [this](toolkit::TObject*, int index, RECT rect, unsigned,
                      toolkit::TItemCanvas& canvas) { DrawOwnItem(index, rect, canvas); };
  RecomputeItemHeight();
}

void TMyComboBox::SetImageList(toolkit::TImageList* images) {
  image_list_ = images;
  image_width_ = images ? images->Width() : 0;
  image_height_ = images ? images->Height() : 0;
  RecomputeItemHeight();
  RecreateWnd();
}

void TMyComboBox::RecomputeItemHeight() {
  const int font_height =
      platform::TextExtent(static_cast<const TMyComboBox*>(this)->Font().ToDeviceFont(), "X").cy;
  // The taller of the two decides: a font 17 high and pictures 19 high give max(21, 23) = 23.
  SetItemHeight(std::max(font_height + 4, image_height_ + 4));
}

void TMyComboBox::FontChanged() {
  TCustomComboBox::FontChanged();
  RecomputeItemHeight();
  RecreateWnd();
}

void TMyComboBox::MeasureItem(int, int& height) {
  height = ItemHeight() + 4;
}

void TMyComboBox::Notification(toolkit::TComponent* component, toolkit::TOperation operation) {
  if (operation == toolkit::TOperation::opRemove && component == image_list_) {
    // Forgets the list as it is removed, so that DrawOwnItem does not draw from it afterwards.
    image_list_ = nullptr;
    image_width_ = image_height_ = 0;
  }
  TCustomComboBox::Notification(component, operation);
}

const std::string& TMyComboBox::Item(int index) const {
  if (index < 0 || index >= static_cast<int>(Items().size()))
    throw std::out_of_range("Combo box item " + std::to_string(index) + " out of range (" +
                            std::to_string(Items().size()) + " items)");
  return Items()[static_cast<std::size_t>(index)];
}

std::size_t TMyComboBox::LastSeparator(int index) const {
  const std::string& item = Item(index);
  std::size_t last = 0;
  // Steps by whole characters and keeps the position just behind the bar, which leaves 0 free to
  // mean none: "a|b|1" gives 4.
  for (std::size_t at = 0; at < item.size(); at = toolkit::AnsiCharEnd(item, at))
    if (item[at] == '|') last = at + 1;
  return last;
}

int TMyComboBox::ItemImageIndex(int index) const {
  const std::size_t separator = LastSeparator(index);
  if (separator == 0) return 0;
  std::string_view digits = Item(index);
  digits.remove_prefix(separator);
  // Without the cast, bytes from 80 up would be negative where char is signed, and would be
  // trimmed as blanks.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!digits.empty() && blank(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && blank(digits.back())) digits.remove_suffix(1);
  const std::optional<int> value = toolkit::IntegerOf(digits);
  return value && *value >= 0 ? *value : -1;
}

std::string TMyComboBox::ItemText(int index) const {
  const std::size_t separator = LastSeparator(index);
  const std::string& item = Item(index);
  // The 1 taken off leaves out the bar itself: for "a|b|1", substr(0, 3) is "a|b".
  return separator == 0 ? item : item.substr(0, separator - 1);
}

void TMyComboBox::DrawOwnItem(int index, RECT rect, toolkit::TItemCanvas& canvas) {
  canvas.Context.FillRect(rect, canvas.Brush);
  int offset = 0;
  if (image_list_) {
    // Each half is rounded down by itself: height 23 and a picture of 19 put it 11 - 9 = 2 pixels
    // down.
    image_list_->Draw(canvas.Context, rect.left, rect.top + ItemHeight() / 2 - image_height_ / 2,
                      ItemImageIndex(index));
    // Added even when the index draws no picture, so that the texts stay aligned.
    offset = image_width_ + 4;
  }
  // The text goes on without a background of its own.
  const platform::Font font = canvas.Font.ToDeviceFont();
  const int h = platform::TextExtent(font, "X").cy;
  canvas.Context.Text({rect.left + offset, rect.top + ItemHeight() / 2 - h / 2},
                      toolkit::AnsiToUtf8(ItemText(index), canvas.Font.Charset), font);
}

}  // namespace ui
