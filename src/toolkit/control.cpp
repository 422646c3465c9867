/*
 * Holds what a control keeps about its place, look and mouse events, and works out what it takes
 * from its parents. Colour, font and hint switch are looked up through the parent chain at each
 * read, so a parent's new value needs no copying down. SetParent makes and breaks the link
 * together with the parent's own list. Changes to bounds, visibility or alignment end in Changed,
 * which hands them to the parent for layout, while font changes end in FontChanged.
 */
#include "toolkit/control.h"

#include <cstdlib>

#include "platform/win32/text_metrics.h"
#include "toolkit/ansi_text.h"
#include "toolkit/form.h"
#include "toolkit/popup_menu.h"
#include "toolkit/win_control.h"

namespace toolkit {

int TFont::Size() const {
  // Adding half the divisor rounds to the nearest point. SetSize(8) gives (960 + 36) / 72 = 13,
  // stored as -13, and reading it back gives (936 + 60) / 120 = 8.
  return (std::abs(Height) * 72 + kPixelsPerInch / 2) / kPixelsPerInch;
}

void TFont::SetSize(int points) {
  Height = -((points * kPixelsPerInch + 36) / 72);
}

platform::Font TFont::ToDeviceFont() const {
  platform::Font font;
  font.face = Name;
  // Both signs of Height give the same device size here, and 0 stands for 14 pixels.
  font.height = Height == 0 ? 14 : std::abs(Height);
  font.bold = Bold;
  font.italic = Italic;
  font.color = Color;
  return font;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // Not the virtual: the override belongs to a part already gone.
  if (parent_) TControl::SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    TWinControl* old = parent_;
    // Cleared before the old parent drops the control, so during RemoveControl the control already
    // counts as having no parent.
    parent_ = nullptr;
    old->RemoveControl(this);
  }
  parent_ = parent;
  if (parent_) parent_->AddControl(this);
  // Only a control that follows its parent's font can see another font after the move.
  if (parent_font_) FontChanged();
}

void TControl::BringToFront() {
  if (parent_) parent_->MoveToFront(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

RECT TControl::BoundsRect() const {
  return {left_, top_, left_ + width_, top_ + height_};
}

RECT TControl::ClientRect() const {
  return {0, 0, width_, height_};
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

bool TControl::EnabledWithParents() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->enabled_) return false;
    // The form's own switch has been tested by now; whatever the form itself lies on has no say.
    if (dynamic_cast<const TForm*>(c)) break;
  }
  return true;
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  Changed();
}

bool TControl::Showing() const {
  return visible_ && (!parent_ || parent_->Showing());
}

TColor TControl::Color() const {
  return parent_color_ && parent_ ? parent_->Color() : color_;
}

void TControl::SetColor(TColor color) {
  color_ = color;
  parent_color_ = false;
}

const TFont& TControl::Font() const {
  // The cast picks the const overload. The other one would cut the parent off from its own
  // parent's font just by reading it.
  return parent_font_ && parent_ ? static_cast<const TControl*>(parent_)->Font() : font_;
}

TFont& TControl::Font() {
  // Copied while the flag is still on, so an in-place change starts from the font that was
  // showing. FontChanged is not called here; SetFont does that.
  if (parent_font_ && parent_) font_ = static_cast<const TControl*>(parent_)->Font();
  parent_font_ = false;
  return font_;
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parent_font_ = false;
  FontChanged();
}

void TControl::SetParentFont(bool parent_font) {
  if (parent_font == parent_font_) return;
  // Turning the flag off brings back whatever font_ last held, not the parent's current font.
  parent_font_ = parent_font;
  FontChanged();
}

SIZE TControl::TextExtent(const std::string& ansi) const {
  return platform::TextExtent(Font().ToDeviceFont(), AnsiToUtf8(ansi, Font().Charset));
}

bool TControl::ShowHint() const {
  return parent_show_hint_ && parent_ ? parent_->ShowHint() : show_hint_;
}

void TControl::SetShowHint(bool show_hint) {
  show_hint_ = show_hint;
  parent_show_hint_ = false;
}

POINT TControl::ClientToScreen(POINT point) const {
  for (const TControl* control = this; control; control = control->parent_) {
    point.x += control->left_;
    point.y += control->top_;
  }
  return point;
}

POINT TControl::ScreenToClient(POINT point) const {
  const POINT origin = ClientToScreen({0, 0});
  return {point.x - origin.x, point.y - origin.y};
}

TForm* TControl::ParentForm() const {
  const TControl* top = this;
  while (top->parent_) top = top->parent_;
  // Null when the topmost control is not a form.
  return dynamic_cast<TForm*>(const_cast<TControl*>(top));
}

void TControl::Click() {
  // A copy: the handler may free the control.
  if (const TNotifyEvent handler = OnClick) handler(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (const TMouseEvent handler = OnMouseDown) handler(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (const TMouseEvent handler = OnMouseUp) handler(this, button, shift, x, y);
}

void TControl::DblClick() {
  if (const TNotifyEvent handler = OnDblClick) handler(this);
}

bool TControl::ContextPopup(POINT at) {
  for (TControl* control = this; control; control = control->parent_) {
    if (TPopupMenu* menu = control->popup_menu_) {
      const POINT screen = control->ClientToScreen(at);
      // The menu is told the control it belongs to, which may be a parent of the one clicked.
      menu->SetPopupComponent(control);
      menu->Popup(screen.x, screen.y);
      return true;
    }
    // Moves the point into the parent's coordinates before trying its menu: (3, 4) on a control at
    // (10, 20) becomes (13, 24).
    at.x += control->left_;
    at.y += control->top_;
  }
  return false;
}

void TControl::PaintTo(platform::DeviceContext& context) {
  Paint(context);
}

void TControl::Paint(platform::DeviceContext&) {}

void TControl::Notification(TComponent* component, TOperation operation) {
  // Without this a later right click would open a menu that is gone.
  if (operation == TOperation::opRemove && component == popup_menu_) popup_menu_ = nullptr;
  TComponent::Notification(component, operation);
}

void TControl::Changed() {
  if (parent_) parent_->ControlsChanged();
}

}  // namespace toolkit
