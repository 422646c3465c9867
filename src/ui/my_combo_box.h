// The image combo box of the emendation editor: each item shows a picture of its ImageList in
// front of its text. Which picture is written into the item behind its last "|": the item
// " All|2" shows " All" after picture 2; an item without "|" shows picture 0.
//
// The "|" is found character by character in the system code page, so the second byte of a
// double-byte character is never taken for one. The index behind it is read with blanks
// trimmed; one that is no whole number, negative or outside the list draws no picture, and
// drawing never fails. An item index outside the items throws std::out_of_range.
#pragma once

#include <string>

#include "toolkit/combo_box.h"
#include "toolkit/image_list.h"

namespace ui {

class TMyComboBox : public toolkit::TCustomComboBox {
 public:
  explicit TMyComboBox(toolkit::TComponent* owner);

  toolkit::TImageList* ImageList() const { return image_list_; }
  // Takes the list's picture size (none: 0), works out the item height again and makes the
  // window anew so that it takes effect.
  void SetImageList(toolkit::TImageList* images);

  // The picture's index (0 without a "|", -1 for one that is no whole number).
  int ItemImageIndex(int index) const;
  // What is shown of the item: all before its last "|".
  std::string ItemText(int index) const;
  std::string ItemCaption(int index) const override { return ItemText(index); }

 protected:
  void MeasureItem(int index, int& height) override;
  void FontChanged() override;
  void Notification(toolkit::TComponent* component, toolkit::TOperation operation) override;

 private:
  void RecomputeItemHeight();
  void DrawOwnItem(int index, RECT rect, toolkit::TItemCanvas& canvas);
  // The position of the item's last stand-alone "|", counted from 1; 0 for none.
  std::size_t LastSeparator(int index) const;
  const std::string& Item(int index) const;

  toolkit::TImageList* image_list_ = nullptr;
  int image_width_ = 0;
  int image_height_ = 0;
};

}  // namespace ui
