// Windowed controls: controls that hold child controls and own a platform window.
//
// The window is made when it is first needed (Handle()), as a child of the parent's window, or
// of ParentWindow for a control placed in a window of another program; CreateParams is the
// hook where a class changes the style before that. Every message of the window goes through
// WndProc; an exception that escapes it is caught there and shown as the standard error box
// (see event_dispatch.h), so none crosses the window procedure. Freeing the control destroys
// its window and frees its child controls.
//
// Focus: a control that can take it (shown, enabled with its parents) gets it through SetFocus,
// which its form records; OnExit of the control that had it fires first, then OnEnter of the new
// one. A key press reaches the focused control as WM_KEYDOWN (KeyDown), unless it is a dialog key
// (Tab, Enter, Escape) that the control does not want (WantsKey): the form gets those as
// CM_DIALOGKEY (see form.h). A notification that a child sends its parent (WM_COMMAND with the
// child's window as lParam) comes back to that child as CN_COMMAND, as the form library
// reflects them; an edit's change reaches OnChange that way.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/windows.h"
#include "toolkit/control.h"

namespace toolkit {

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Messages of the form library (CM_) and the notifications it reflects to controls (CN_).
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 5;  // wParam: the key, lParam: the key data
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
// The notification code in the high word of a WM_COMMAND's wParam.
inline constexpr WORD EN_CHANGE = 0x0300;

constexpr WPARAM MakeWParam(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | static_cast<WPARAM>(high) << 16;
}
constexpr WORD HighWord(WPARAM value) {
  return static_cast<WORD>(value >> 16 & 0xFFFF);
}

// Shift, Alt and Ctrl as the keyboard holds them now (platform/win32/keyboard.h).
TShiftState KeyboardShiftState();

struct TCreateParams {
  std::string Caption;  // bytes in the system code page
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  std::string WinClassName;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  // Destroys the window, then frees the child controls, last first.
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }

  // The window, made now when there is none. Throws std::runtime_error when the platform
  // refuses it (e.g. WS_CHILD without a parent window).
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  // A window of another program to make this control's window in (when it has no Parent).
  HWND ParentWindow() const { return parent_window_; }
  void SetParentWindow(HWND window) { parent_window_ = window; }
  // Destroys the window and, when there was one, makes it anew (and lays the children out).
  virtual void RecreateWnd();
  // Destroys the window, the children's windows with it; Handle() makes it again.
  void DestroyHandle();

  // Hiding or disabling the control that has the focus, or one that holds it, leaves the form
  // without a focused control (firing OnExit).
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  // A control moved to another parent loses its window (made again when needed).
  void SetParent(TWinControl* parent) override;
  // A new size lays the aligned children out again.
  void SetBounds(int left, int top, int width, int height) override;

  // The area the aligned children share: the client area, less what the control keeps for
  // itself (a group box's caption, a page control's tabs).
  virtual RECT AlignRect() const { return ClientRect(); }
  // Places the aligned children (see TControl::Align).
  virtual void AlignControls();

  // Sends the message to the window's procedure, as SendMessageA to Handle() does.
  LRESULT Perform(UINT message, WPARAM wparam, LPARAM lparam);

  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop) { tab_stop_ = tab_stop; }
  // The place among the parent's windowed controls that Tab follows (from 0; new controls come
  // last). Setting it moves the others up or down to make room.
  int TabOrder() const;
  void SetTabOrder(int order);
  // Appends the windowed controls inside this one, each followed by those inside it, in tab
  // order: the order that Tab walks.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  // Shown and enabled with every parent: it could take the focus.
  bool CanFocus() const;
  // Takes the focus (see the top of this file). Throws std::runtime_error when it cannot.
  void SetFocus();
  bool Focused() const;

  // What a key press does when the control has the focus; `key` set to 0 means handled.
  virtual void KeyDown(WORD& key, TShiftState shift);
  // Whether the control takes this dialog key itself rather than leave it to the form.
  virtual bool WantsKey(WORD key, TShiftState shift) const;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  void PaintTo(platform::DeviceContext& context) override;

 protected:
  friend class TControl;

  // Fills in the window's parameters; overrides call the base first and then change them.
  virtual void CreateParams(TCreateParams& params);
  // Every message of the window. Overrides handle their own numbers and pass the rest on to
  // the base, which answers WM_PRINT by painting, WM_ERASEBKGND by filling with Color and
  // everything else through DefaultHandler.
  virtual void WndProc(TMessage& message);
  // DefWindowProcA.
  virtual void DefaultHandler(TMessage& message);
  // After the window has been made / before it is destroyed.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // A child control was added, removed, moved, resized, shown or hidden; lays out the aligned
  // children by default.
  virtual void ControlsChanged() { AlignControls(); }
  // Fire OnEnter and OnExit; the form calls them as the focus moves.
  friend class TForm;
  virtual void DoEnter();
  virtual void DoExit();
  void FontChanged() override;
  // Paints the children in their order, each at its own top left.
  void PaintControls(platform::DeviceContext& context);

 private:
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  void MoveToFront(TControl* control);
  LRESULT MainWndProc(UINT message, WPARAM wparam, LPARAM lparam);

  // Leaves the form without a focused control when the focus lies in this one.
  void Defocus();

  std::vector<TControl*> controls_;
  // The windowed children in tab order.
  std::vector<TWinControl*> tab_list_;
  HWND handle_ = nullptr;
  HWND parent_window_ = nullptr;
  bool tab_stop_ = false;
  bool destroying_ = false;
  bool aligning_ = false;
};

// A windowed control that paints itself (hint windows, grids).
class TCustomControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
};

}  // namespace toolkit
