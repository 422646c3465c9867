// Tool buttons: the buttons and separators of a tool bar, which places them.
//
// A press (Press) is a left click as a person makes it: a separator does nothing; a button
// that carries a DropdownMenu (and is not of the drop-down style) opens that menu below itself
// and fires no OnClick; any other button fires OnClick (a check button toggles Down first).
// A drop-down-style button opens its menu only from its arrow (PressArrow).
#pragma once

#include <string>

#include "toolkit/control.h"

namespace toolkit {

class TMenuItem;
class TToolBar;

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

// The width a separator takes.
inline constexpr int kSeparatorWidth = 6;

class TToolButton : public TGraphicControl {
 public:
  explicit TToolButton(TComponent* owner);

  TToolButtonStyle Style() const { return style_; }
  // A separator or divider takes kSeparatorWidth unless given another width afterwards.
  void SetStyle(TToolButtonStyle style);
  bool IsSeparator() const;
  TPopupMenu* DropdownMenu() const { return dropdown_menu_; }
  void SetDropdownMenu(TPopupMenu* menu) { dropdown_menu_ = menu; }
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index) { image_index_ = index; }
  // Bytes in the system code page; drawn only when the tool bar's ShowCaptions is on.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  bool Down() const { return down_; }
  void SetDown(bool down) { down_ = down; }
  bool Grouped() const { return grouped_; }
  void SetGrouped(bool grouped) { grouped_ = grouped; }

  // The tool bar that holds it (its Parent), or null.
  TToolBar* ToolBar() const;
  // Its place among the tool bar's buttons, -1 off a tool bar.
  int Index() const;

  // See the top of this file. Returns the item chosen in the menu it opened, if any.
  TMenuItem* Press();
  TMenuItem* PressArrow();
  // Opens DropdownMenu below the button (at its bottom left in screen coordinates). False
  // without a menu.
  bool CheckMenuDropdown();

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // Flat: the picture centred; a thin vertical line for a separator; a frame when Down.
  void Paint(platform::DeviceContext& context) override;

 private:
  TToolButtonStyle style_ = TToolButtonStyle::tbsButton;
  TPopupMenu* dropdown_menu_ = nullptr;
  int image_index_ = -1;
  std::string caption_;
  bool down_ = false;
  bool grouped_ = false;
};

}  // namespace toolkit
