// Controls: components that have a place on a parent and paint themselves.
//
// Bounds are design pixels at 120 pixels per inch, relative to the parent's client area, and
// are drawn 1:1. Colour, font and hint switch follow the parent while their Parent* flag is
// on; setting one of them turns the flag off. A control without a window (a label, a tool
// button) is painted and hit by its parent.
//
// Screen coordinates are kept simple: a control's screen position is the sum of its own and
// its parents' Left and Top, up to the form, plus the form's Left and Top; a form shown inside
// another program's window counts that window as lying at the screen's origin.
#pragma once

#include <string>

// First: device_context.h uses LPARAM without including windows.h.
#include "platform/win32/windows.h"

#include "platform/win32/device_context.h"
#include "toolkit/colors.h"
#include "toolkit/component.h"

namespace toolkit {

class TWinControl;
class TPopupMenu;
class TForm;

// Design pixels per inch, the resolution that sizes and font heights are given in.
inline constexpr int kPixelsPerInch = 120;

// Font character sets, as a form chooses one for its language.
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int GB2312_CHARSET = 134;
inline constexpr int CHINESEBIG5_CHARSET = 136;

struct TFont {
  std::string Name = "MS Sans Serif";
  // Negative: the character height in pixels; positive: the cell height.
  int Height = -11;
  TColor Color = clWindowText;
  bool Bold = false;
  bool Italic = false;
  // The character set the text is meant for; the renderer's one face covers them all.
  int Charset = ANSI_CHARSET;

  // In points, from the height in design pixels (rounded); setting it makes the height negative.
  int Size() const;
  void SetSize(int points);

  // The font as the device context draws it (cell height in pixels).
  platform::Font ToDeviceFont() const;
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Which of Shift, Alt and Ctrl are held.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// Control style flags (ControlStyle).
inline constexpr unsigned csCaptureMouse = 0x0001;  // takes the mouse while pressed
inline constexpr unsigned csClickEvents = 0x0002;
inline constexpr unsigned csOpaque = 0x0004;
inline constexpr unsigned csAcceptsControls = 0x0008;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  // Leaves its parent first.
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  // Moves the control to the end of `parent`'s controls (null: off any parent).
  virtual void SetParent(TWinControl* parent);
  // Moves the control to the end of its parent's controls: painted last, over its siblings.
  void BringToFront();

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  virtual void SetBounds(int left, int top, int width, int height);
  // (Left, Top, Left + Width, Top + Height) in the parent's client coordinates.
  RECT BoundsRect() const;
  // (0, 0, Width, Height).
  virtual RECT ClientRect() const;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent up to the form too.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled, and every parent up to the form too: a disabled group box makes what lies in it
  // unusable, whatever their own switch says.
  bool EnabledWithParents() const;

  // Where the parent keeps the control: at its own bounds, or against one side of the parent's
  // client area (taking its full width or height), in the order top, bottom, left, right,
  // client, each in the order of the parent's controls.
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  // The colour in effect: the parent's while ParentColor is on.
  TColor Color() const;
  void SetColor(TColor color);
  bool ParentColor() const { return parent_color_; }
  void SetParentColor(bool parent_color) { parent_color_ = parent_color; }

  // The font in effect: the parent's while ParentFont is on.
  const TFont& Font() const;
  // The control's own font, to change in place: it starts as the font in effect and turns
  // ParentFont off, as changing a font property does. So this overload is for changing it;
  // to read the font and keep following the parent, read through a const control.
  TFont& Font();
  // The font in effect as the device context draws it.
  platform::Font DeviceFont() const { return Font().ToDeviceFont(); }
  // A changed font reaches the controls that follow this one's (FontChanged).
  void SetFont(const TFont& font);
  bool ParentFont() const { return parent_font_; }
  void SetParentFont(bool parent_font);
  // The room `ansi` (text of the system code page) takes in the font in effect.
  SIZE TextExtent(const std::string& ansi) const;

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint) { hint_ = hint; }
  // The switch in effect: the parent's while ParentShowHint is on.
  bool ShowHint() const;
  void SetShowHint(bool show_hint);
  bool ParentShowHint() const { return parent_show_hint_; }
  void SetParentShowHint(bool parent_show_hint) { parent_show_hint_ = parent_show_hint; }

  unsigned ControlStyle() const { return control_style_; }
  void SetControlStyle(unsigned style) { control_style_ = style; }

  // The right-click menu; a right click on a control without one goes to its parent's.
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* menu) { popup_menu_ = menu; }

  // Client coordinates to screen coordinates and back (see the top of this file).
  POINT ClientToScreen(POINT point) const;
  POINT ScreenToClient(POINT point) const;
  // The form that the control lies on (itself for a form), or null.
  TForm* ParentForm() const;

  // What a left click does: OnClick (controls with more to do override it).
  virtual void Click();
  // A mouse button pressed or let go at (x, y) in client coordinates, and a double click: the
  // events by default; controls that act on where they are clicked override them.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void DblClick();
  // A right click at `at` (client coordinates): opens the first PopupMenu found from this
  // control up through its parents, at that point in screen coordinates. False when none.
  bool ContextPopup(POINT at);

  // Paints the control at the context's origin (its own top left); windowed controls paint
  // their children after themselves.
  virtual void PaintTo(platform::DeviceContext& context);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

 protected:
  friend class TWinControl;
  void Notification(TComponent* component, TOperation operation) override;
  // Paints the control itself at the context's origin; the default paints nothing.
  virtual void Paint(platform::DeviceContext& context);
  // Told after the bounds or the visibility changed, so that a parent may lay out again.
  virtual void Changed();
  // Told after the font in effect may have changed (SetFont, ParentFont, a new parent, or the
  // parent's font while ParentFont is on).
  virtual void FontChanged() {}

 private:
  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TAlign align_ = TAlign::alNone;
  TColor color_ = clBtnFace;
  bool parent_color_ = true;
  TFont font_;
  bool parent_font_ = true;
  std::string hint_;
  bool show_hint_ = false;
  bool parent_show_hint_ = true;
  unsigned control_style_ = csClickEvents | csCaptureMouse;
  TPopupMenu* popup_menu_ = nullptr;
};

// A control without a window of its own (labels, tool buttons).
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

}  // namespace toolkit
