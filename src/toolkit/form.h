// Forms: top-level windowed controls with a caption, a border style, the events of their life
// and modal showing.
//
// A form class builds its controls in its constructor and then calls DoCreate (OnCreate). Its
// destructor should call DoDestroy first (OnDestroy), while its members still live; TForm's
// own destructor calls it only when that has not happened. The form's window answers
// WM_AUTOMATION (the form's parts, see form_automation.h), WM_PRINT (the form and its
// controls painted; with PRF_NONCLIENT its frame and title bar too, around the client area),
// WM_CLOSE (Close, as its close box does) and WM_ERASEBKGND (filled with Color, answer 1).
// The client area is the whole form: Width equals ClientWidth, whatever the border style; the
// frame lies outside it (FrameRect).
//
// Keys: PressKey is a key as a person presses it, on the focused control. A dialog key that the
// control does not want goes to the form as CM_DIALOGKEY, which a form class may answer itself
// (Result 1); otherwise Tab and Shift+Tab move the focus along the tab order, Enter clicks the
// focused push button or else the Default one, Escape clicks the Cancel button.
#pragma once

#include <string>

#include "toolkit/win_control.h"

namespace toolkit {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Modal results (the dialog-box answers of message_box.h).
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

// Posted to a form by Release; the form frees itself when it arrives.
inline constexpr UINT CM_RELEASE = 0xB000 + 33;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  // Made inside `parent_window` (a window of another program), as ParentWindow says.
  TForm(TComponent* owner, HWND parent_window);
  ~TForm() override;

  // Bytes in the system code page; also the window's title.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle style) { border_style_ = style; }
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetClientWidth(int width) { SetWidth(width); }
  void SetClientHeight(int height) { SetHeight(height); }
  // The control that has the focus, or the one to get it when the form is shown.
  TWinControl* ActiveControl() const { return active_control_; }
  // Before the form is shown: the control to focus first. Once shown: gives it the focus.
  void SetActiveControl(TWinControl* control);
  // Moves the focus to `control` (null: the form itself), OnExit of the control that had it
  // first, then OnEnter of the new one unless OnExit moved the focus elsewhere meanwhile.
  void FocusControl(TWinControl* control);
  // Focuses the next (or previous) control after `current` in tab order that is a tab stop and
  // can take the focus, wrapping round; false when there is none.
  bool SelectNext(TWinControl* current, bool forward);

  // A key pressed by a person with `shift` held (see the top of this file).
  void PressKey(WORD key, TShiftState shift = 0);

  // The window's outer rectangle, frame and title bar included, in client coordinates: the
  // client rectangle for bsNone.
  RECT FrameRect() const;

  // Shows the form (window made, OnShow) and hides it (OnHide).
  void SetVisible(bool visible) override;
  // OnCloseQuery, then OnClose with caHide; caHide hides, caFree releases, caNone keeps it.
  void Close();
  // Shows the form and lets whoever drives the process answer it (platform::RunModalWindow);
  // its buttons may set ModalResult meanwhile, which then wins over the answer. A close that
  // OnCloseQuery or OnClose refuses asks again, at most 16 times, then ends with mrCancel.
  // Returns the ModalResult; the form is hidden afterwards.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modal_result_; }
  // While shown modally, a result other than mrNone also tells the driver that the form has
  // answered (platform::EndModalWindow).
  void SetModalResult(TModalResult result);
  bool Modal() const { return modal_; }
  // Frees the form once the messages pending now have been handled (posts CM_RELEASE).
  void Release();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  // Fires OnCreate; an exception from it is shown as the error box and goes no further.
  void DoCreate();
  // Fires OnDestroy, once; an exception from it is shown as the error box.
  void DoDestroy();

  // Style WS_POPUP | WS_CLIPCHILDREN, or WS_CHILD | WS_CLIPSIBLINGS inside a ParentWindow;
  // class name "TForm"; the caption; the bounds.
  void CreateParams(TCreateParams& params) override;
  // WM_AUTOMATION, WM_CLOSE, CM_RELEASE, CM_DIALOGKEY, WM_PRINT, then the base's.
  void WndProc(TMessage& message) override;
  void Paint(platform::DeviceContext& context) override;
  // The default answer to a dialog key; true when it was used.
  bool DialogKey(WORD key, TShiftState shift);
  // The frame and title bar, drawn around the client area (at the context's origin).
  void PaintFrame(platform::DeviceContext& context);
  void Notification(TComponent* component, TOperation operation) override;

 private:
  bool CloseQuery();
  // On showing a top-level form: the focus to ActiveControl, else to the first control in tab
  // order.
  void FocusFirst();

  std::string caption_;
  TFormBorderStyle border_style_ = TFormBorderStyle::bsSizeable;
  TWinControl* active_control_ = nullptr;
  TModalResult modal_result_ = mrNone;
  bool modal_ = false;
  bool destroyed_ = false;
};

}  // namespace toolkit
