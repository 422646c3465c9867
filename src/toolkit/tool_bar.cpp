/*
 * Places a bar's child controls from left to right inside its borders, in the order of Controls,
 * and paints the background and border lines. The setters, a change of width, a change of the
 * controls and a recreated window lead to LayoutButtons, which works out the positions from the
 * start each time. Edges gives it the room the borders take.
 */
#include "toolkit/tool_bar.h"

#include <stdexcept>

#include "toolkit/image_list.h"
#include "toolkit/tool_button.h"

namespace toolkit {

namespace {

// From 0 to 2 pixels: one for each style other than esNone.
int EdgeWidth(TEdgeStyle inner, TEdgeStyle outer) {
  return (inner != TEdgeStyle::esNone) + (outer != TEdgeStyle::esNone);
}

}  // namespace

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 150, 29);
  SetControlStyle(ControlStyle() | csAcceptsControls);
}

int TToolBar::ButtonCount() const {
  int count = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (dynamic_cast<TToolButton*>(Controls(i))) ++count;
  return count;
}

// The index counts tool buttons alone: with a button, an edit and a button, index 1 gives the
// third control. It drops by one at each button passed, so a negative index never matches and
// throws as one too large does.
TToolButton* TToolBar::Buttons(int index) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* button = dynamic_cast<TToolButton*>(Controls(i)); button && index-- == 0)
      return button;
  throw std::out_of_range("Tool button index out of range");
}

void TToolBar::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  LayoutButtons();
}

void TToolBar::SetButtonWidth(int width) {
  button_width_ = width;
  LayoutButtons();
}

void TToolBar::SetButtonHeight(int height) {
  button_height_ = height;
  LayoutButtons();
}

void TToolBar::SetWrapable(bool wrapable) {
  wrapable_ = wrapable;
  LayoutButtons();
}

void TToolBar::SetEdgeBorders(unsigned borders) {
  edge_borders_ = borders;
  LayoutButtons();
}

void TToolBar::RecreateWnd() {
  TWinControl::RecreateWnd();
  LayoutButtons();
}

void TToolBar::SetBounds(int left, int top, int width, int height) {
  // True for a narrower bar too. A change of height alone moves no button, as wrapping depends on
  // the width.
  const bool wider = width != Width();
  TWinControl::SetBounds(left, top, width, height);
  if (wider) LayoutButtons();
}

void TToolBar::LayoutButtons() {
  // Placing the buttons moves them, which reports back here.
  if (laying_out_) return;
  laying_out_ = true;
  const RECT edges = Edges();
  const int right = Width() - edges.right;
  int x = edges.left;
  int y = edges.top;
  bool any = false;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* control = Controls(i);
    auto* button = dynamic_cast<TToolButton*>(control);
    // Separators and other controls keep their own width; a separator still takes the common
    // button height.
    const int width = button && !button->IsSeparator() ? button_width_ : control->Width();
    const int height = button ? button_height_ : control->Height();
    if (!control->Visible()) {
      // Out of the row; it stands where it would be, so its Left still tells where it goes.
      control->SetBounds(x, y, width, height);
      continue;
    }
    // The first visible control never wraps, however wide it is. In a bar 150 wide without
    // borders, six buttons of 23 reach 138; a seventh would end at 161 and starts a new row.
    if (wrapable_ && any && x + width > right) {
      x = edges.left;
      y += button_height_;
    }
    control->SetBounds(x, y, width, height);
    x += width;
    any = true;
  }
  // y is the top of the last row. With borders of 2 and two rows of 22, y is 24 and the height 24
  // + 22 + 2 = 48. With nothing visible, the borders alone remain.
  if (auto_size_) SetHeight((any ? y + button_height_ : edges.top) + edges.bottom);
  laying_out_ = false;
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
  // Forgets the image list when it is removed, so that no dangling pointer stays behind.
  if (operation == TOperation::opRemove && component == images_) images_ = nullptr;
  TWinControl::Notification(component, operation);
}

void TToolBar::ControlsChanged() {
  LayoutButtons();
}

void TToolBar::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  if (!transparent_) context.FillRect(client, Color());
  if (EdgeWidth(edge_inner_, edge_outer_) == 0) return;
  // The client rectangle's right and bottom lie one past the last pixel.
  const LONG r = client.right - 1;
  const LONG b = client.bottom - 1;
  if (edge_borders_ & ebTop) context.Line({0, 0}, {r, 0}, clBtnShadow);
  if (edge_borders_ & ebLeft) context.Line({0, 0}, {0, b}, clBtnShadow);
  if (edge_borders_ & ebBottom) context.Line({0, b}, {r, b}, clBtnHighlight);
  if (edge_borders_ & ebRight) context.Line({r, 0}, {r, b}, clBtnHighlight);
}

RECT TToolBar::Edges() const {
  const int edge = EdgeWidth(edge_inner_, edge_outer_);
  return {edge_borders_ & ebLeft ? edge : 0, edge_borders_ & ebTop ? edge : 0,
          edge_borders_ & ebRight ? edge : 0, edge_borders_ & ebBottom ? edge : 0};
}

}  // namespace toolkit
