// Windowed controls: controls that hold child controls and own a platform window.
//
// The window is made when it is first needed (Handle()), as a child of the parent's window, or
// of ParentWindow for a control placed in a window of another program; CreateParams is the
// hook where a class changes the style before that. Every message of the window goes through
// WndProc; an exception that escapes it is caught there and shown as the standard error box
// (see event_dispatch.h), so none crosses the window procedure. Freeing the control destroys
// its window and frees its child controls.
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

  void SetVisible(bool visible) override;
  // A control moved to another parent loses its window (made again when needed).
  void SetParent(TWinControl* parent) override;

  // Sends the message to the window's procedure, as SendMessageA to Handle() does.
  LRESULT Perform(UINT message, WPARAM wparam, LPARAM lparam);

  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool tab_stop) { tab_stop_ = tab_stop; }
  // Gives the window the calling thread's focus.
  void SetFocus();
  bool Focused() const;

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
  // A child control was added, removed, moved, resized, shown or hidden.
  virtual void ControlsChanged() {}
  // Paints the children in their order, each at its own top left.
  void PaintControls(platform::DeviceContext& context);

 private:
  void AddControl(TControl* control);
  void RemoveControl(TControl* control);
  LRESULT MainWndProc(UINT message, WPARAM wparam, LPARAM lparam);

  std::vector<TControl*> controls_;
  HWND handle_ = nullptr;
  HWND parent_window_ = nullptr;
  bool tab_stop_ = false;
  bool destroying_ = false;
};

// A windowed control that paints itself (hint windows, grids).
class TCustomControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
};

}  // namespace toolkit
