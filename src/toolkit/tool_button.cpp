/*
 * Turns a press on a tool button into a click or a menu, and draws the button. Press and
 * PressArrow choose by style, enabled state and whether a menu is set, and each menu opens through
 * one helper. The button keeps no pointer to its bar: it casts Parent() each time it needs it, so
 * off a bar it still works, with no frame unless down, no picture and no caption.
 */
#include "toolkit/tool_button.h"

#include "toolkit/ansi_text.h"
#include "toolkit/image_list.h"
#include "toolkit/popup_menu.h"
#include "toolkit/tool_bar.h"

namespace toolkit {

namespace {

// The point {0, Height()} is the button's bottom left, turned into screen coordinates: a button 24
// high at (32, 0) in a form at (100, 50) opens its menu at (132, 74). The popup component is set
// first, so it is in place while the menu is open.
TMenuItem* OpenBelow(TToolButton& button, TPopupMenu& menu) {
  const POINT at = button.ClientToScreen({0, button.Height()});
  menu.SetPopupComponent(&button);
  return menu.Popup(at.x, at.y);
}

}  // namespace

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 23, 22);
}

void TToolButton::SetStyle(TToolButtonStyle style) {
  if (style == style_) return;
  style_ = style;
  if (IsSeparator()) SetWidth(kSeparatorWidth);
  Changed();
}

bool TToolButton::IsSeparator() const {
  return style_ == TToolButtonStyle::tbsSeparator || style_ == TToolButtonStyle::tbsDivider;
}

TToolBar* TToolButton::ToolBar() const {
  return dynamic_cast<TToolBar*>(Parent());
}

int TToolButton::Index() const {
  const TToolBar* bar = ToolBar();
  if (!bar) return -1;
  for (int i = 0; i < bar->ButtonCount(); ++i)
    if (bar->Buttons(i) == this) return i;
  return -1;
}

TMenuItem* TToolButton::Press() {
  if (!Enabled() || IsSeparator()) return nullptr;
  if (dropdown_menu_ && style_ != TToolButtonStyle::tbsDropDown)
    return OpenBelow(*this, *dropdown_menu_);
  // Toggled before Click, so an OnClick handler reads the new Down.
  if (style_ == TToolButtonStyle::tbsCheck) down_ = !down_;
  Click();
  return nullptr;
}

TMenuItem* TToolButton::PressArrow() {
  if (style_ != TToolButtonStyle::tbsDropDown) return Press();
  if (!Enabled() || !dropdown_menu_) return nullptr;
  return OpenBelow(*this, *dropdown_menu_);
}

bool TToolButton::CheckMenuDropdown() {
  if (!dropdown_menu_) return false;
  OpenBelow(*this, *dropdown_menu_);
  return true;
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == dropdown_menu_) dropdown_menu_ = nullptr;
  TGraphicControl::Notification(component, operation);
}

void TToolButton::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  if (IsSeparator()) {
    const int x = Width() / 2;
    context.Line({x, 2}, {x, Height() - 2}, clBtnShadow);
    return;
  }
  const TToolBar* bar = ToolBar();
  if (down_ || (bar && !bar->Flat())) context.FrameRect(client, clBtnShadow);
  const TImageList* images = bar ? bar->Images() : nullptr;
  const bool captions = bar && bar->ShowCaptions() && !caption_.empty();
  const bool list = bar && bar->List();
  // An index outside the list, such as the initial -1, draws no picture.
  if (images && image_index_ >= 0 && image_index_ < images->Count()) {
    int x = (Width() - images->Width()) / 2;
    int y = (Height() - images->Height()) / 2;
    if (captions && list) x = 3;
    if (captions && !list) y = 3;
    images->Draw(context, x, y, image_index_, Enabled());
  }
  if (captions) {
    platform::Font font = DeviceFont();
    if (!Enabled()) font.color = clGrayText;
    // With a picture 16 wide, List puts the text at 22: the picture's left margin of 3, its width
    // and a gap of 3.
    const int x = list && images ? images->Width() + 6 : 3;
    const int y = list || !images ? (Height() - font.height) / 2 : images->Height() + 4;
    context.Text({x, y}, AnsiToUtf8(caption_), font);
  }
}

}  // namespace toolkit
