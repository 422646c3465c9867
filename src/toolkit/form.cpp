/*
 * Runs the life of a form: showing, focus, key presses, closing, modal rounds and the painting of
 * its frame. Window messages arrive in WndProc, which passes them to the same methods that code
 * calls directly. The recorded active control ties these together: before showing it is the
 * control to focus first, afterwards the one with the focus, and key presses start from it. While
 * a form is modal, Close and the buttons only set a result, and the loop in ShowModal decides
 * whether the form may go.
 */
#include "toolkit/form.h"

#include <stdexcept>

#include <algorithm>

#include "platform/win32/automation.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/modal_windows.h"
#include "toolkit/ansi_text.h"
#include "toolkit/button.h"
#include "toolkit/event_dispatch.h"
#include "toolkit/form_automation.h"

namespace toolkit {

namespace {

// A modal form whose close is refused this often is closed all the same, so that a driver
// that always gives the same answer cannot hang the process.
constexpr int kModalRounds = 16;

// The frame around the client area, by border style: edge width and title bar height.
constexpr int kFrameEdge = 3;
constexpr int kTitleHeight = 24;
constexpr int kToolTitleHeight = 21;

// Every push button of the form's controls, at any depth.
template <typename Visit>
void ForEachButton(const TWinControl& parent, const Visit& visit) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* control = parent.Controls(i);
    if (auto* button = dynamic_cast<TButton*>(control)) visit(*button);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) ForEachButton(*windowed, visit);
  }
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  // The base setter is called directly, so a new form starts hidden without passing through the
  // override that fires OnShow and OnHide.
  TControl::SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  SetFont(TFont{});
}

TForm::TForm(TComponent* owner, HWND parent_window) : TForm(owner) {
  SetParentWindow(parent_window);
}

TForm::~TForm() {
  DoDestroy();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (HandleAllocated()) SetWindowTextA(Handle(), caption_.c_str());
}

void TForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  TWinControl::SetVisible(visible);
  if (visible) {
    // Asked for its effect: the window has to exist before OnShow handlers run and before the
    // focus is set.
    Handle();
    FireEvent(OnShow, this);
    // A top-level form is activated as it shows; one inside another window is not.
    if (!Parent() && !ParentWindow()) FocusFirst();
  } else {
    FireEvent(OnHide, this);
  }
}

void TForm::SetActiveControl(TWinControl* control) {
  if (Visible() && HandleAllocated() && control && control->CanFocus())
    control->SetFocus();
  else
    active_control_ = control;
}

void TForm::FocusFirst() {
  TWinControl* first = active_control_;
  // Cleared first because FocusControl does nothing for OnEnter when the control is already the
  // recorded one; the first control would get the focus without its event.
  active_control_ = nullptr;
  if (first && first->CanFocus())
    FocusControl(first);
  else
    SelectNext(nullptr, true);
}

void TForm::FocusControl(TWinControl* control) {
  // The form itself having the focus is recorded as null.
  if (control == this) control = nullptr;
  if (control != active_control_) {
    TWinControl* had = active_control_;
    // Recorded first: an OnExit that hides `had` finds the focus gone already.
    active_control_ = control;
    if (had) had->DoExit();
    if (control && active_control_ == control) control->DoEnter();
  }
  // Tested again because OnEnter may have moved the focus as well. The nested call has then set
  // the system focus already, and setting it here would take it back.
  if (active_control_ == control) ::SetFocus(control ? control->Handle() : Handle());
}

// With the order A, B, C and `current` B, going forward tries C then A; going back, the reversed
// list C, B, A gives A then C. `current` itself is not tried, so a lone tab stop gives false. When
// `current` is null or not in the list, the whole order is tried from its start.
bool TForm::SelectNext(TWinControl* current, bool forward) {
  std::vector<TWinControl*> order;
  GetTabOrderList(order);
  if (!forward) std::reverse(order.begin(), order.end());
  const auto at = std::find(order.begin(), order.end(), current);
  // From the control after `current`, round to the one before it.
  std::vector<TWinControl*> walk(at == order.end() ? order.begin() : at + 1, order.end());
  walk.insert(walk.end(), order.begin(), at == order.end() ? order.begin() : at);
  for (TWinControl* control : walk) {
    if (!control->TabStop() || !control->CanFocus()) continue;
    control->SetFocus();
    return true;
  }
  return false;
}

void TForm::PressKey(WORD key, TShiftState shift) {
  // Holds the modifier keys down for as long as the press is delivered and lets them up on each
  // way out, an exception included. CM_DIALOGKEY carries no shift state, so WndProc reads it from
  // the keyboard.
  const struct Held {
    TShiftState shift;
    void Set(bool down) const {
      if (shift & ssShift) platform::SetKeyDown(VK_SHIFT, down);
      if (shift & ssCtrl) platform::SetKeyDown(VK_CONTROL, down);
      if (shift & ssAlt) platform::SetKeyDown(VK_MENU, down);
    }
    explicit Held(TShiftState s) : shift(s) { Set(true); }
    ~Held() { Set(false); }
  } held(shift);
  TWinControl* target = active_control_ ? active_control_ : this;
  const bool dialog_key = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
  const LPARAM key_data = 1;
  // The form is offered the key first unless the focused control wants it. An answer of 0, such as
  // Escape with no Cancel button, lets the key go on as a plain WM_KEYDOWN.
  if (dialog_key && (target == this || !target->WantsKey(key, shift)) &&
      Perform(CM_DIALOGKEY, key, key_data) != 0)
    return;
  target->Perform(WM_KEYDOWN, key, key_data);
}

bool TForm::DialogKey(WORD key, TShiftState shift) {
  if (key == VK_TAB) return SelectNext(active_control_, !(shift & ssShift));
  TButton* chosen = nullptr;
  if (key == VK_RETURN) {
    // A focused push button takes Enter ahead of the Default one. Otherwise the first fitting
    // button in the walk wins, a parent before its children.
    chosen = dynamic_cast<TButton*>(active_control_);
    if (!chosen)
      ForEachButton(*this, [&](TButton& b) {
        if (!chosen && b.Default() && b.CanFocus()) chosen = &b;
      });
  } else if (key == VK_ESCAPE) {
    ForEachButton(*this, [&](TButton& b) {
      if (!chosen && b.Cancel() && b.CanFocus()) chosen = &b;
    });
  }
  if (!chosen) return false;
  chosen->Click();
  return true;
}

void TForm::SetModalResult(TModalResult result) {
  modal_result_ = result;
  // ShowModal also comes through here with mrNone when it takes back a refused result.
  if (modal_ && HandleAllocated()) platform::EndModalWindow(Handle(), result);
}

RECT TForm::FrameRect() const {
  const RECT client = ClientRect();
  if (BorderStyle() == TFormBorderStyle::bsNone) return client;
  const int title =
      BorderStyle() == TFormBorderStyle::bsToolWindow ? kToolTitleHeight : kTitleHeight;
  // A client area of 300 by 200 at the origin with the 24-pixel title gives {-3, -27, 303, 203}.
  return {client.left - kFrameEdge, client.top - kFrameEdge - title, client.right + kFrameEdge,
          client.bottom + kFrameEdge};
}

void TForm::PaintFrame(platform::DeviceContext& context) {
  const RECT frame = FrameRect();
  if (BorderStyle() == TFormBorderStyle::bsNone) return;
  context.FillRect(frame, clBtnFace);
  context.FrameRect(frame, cl3DDkShadow);
  // Lies above the client area, hence the negative bottom. For the 300-pixel wide form it is {0,
  // -24, 300, -3}, 21 high, which gives a font height of 13 and a close box of 15.
  const RECT title{frame.left + kFrameEdge, frame.top + kFrameEdge, frame.right - kFrameEdge,
                   -kFrameEdge};
  context.FillRect(title, clActiveCaption);
  const int height = title.bottom - title.top;
  platform::Font font{"Tahoma", std::max(height - 8, 13), true, clCaptionText};
  context.Text({title.left + 4, title.top + (height - font.height) / 2}, AnsiToUtf8(caption_),
               font);
  // The close box at the title's right end.
  const int box = height - 6;
  const RECT close{title.right - 3 - box, title.top + 3, title.right - 3, title.top + 3 + box};
  context.FillRect(close, clBtnFace);
  context.FrameRect(close, clBtnShadow);
  context.Line({close.left + 4, close.top + 4}, {close.right - 5, close.bottom - 5}, clBtnText, 2);
  context.Line({close.right - 5, close.top + 4}, {close.left + 4, close.bottom - 5}, clBtnText, 2);
}

bool TForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(this, can_close);
  return can_close;
}

void TForm::Close() {
  if (modal_) {
    // ShowModal asks OnCloseQuery and OnClose when it ends.
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caHide) Hide();
  if (action == TCloseAction::caFree) Release();
}

// Each round lets the driver answer once, then asks the close handlers. A round without any result
// skips the handlers but still counts towards kModalRounds.
TModalResult TForm::ShowModal() {
  if (modal_ || Visible()) throw std::logic_error("Cannot make a visible window modal");
  modal_ = true;
  modal_result_ = mrNone;
  TCloseAction action = TCloseAction::caHide;
  try {
    Show();
    HWND window = Handle();
    for (int round = 1;; ++round) {
      const int answer = platform::RunModalWindow(window);
      // What the form's own buttons set wins over the driver's answer.
      if (modal_result_ == mrNone) modal_result_ = answer;
      if (modal_result_ != mrNone) {
        action = TCloseAction::caHide;
        // An error from either handler is shown and makes Guarded return false, which counts as a
        // refusal to close.
        const bool closes = Guarded(window, [&] {
          if (!CloseQuery()) {
            action = TCloseAction::caNone;
            return;
          }
          if (OnClose) OnClose(this, action);
        });
        if (closes && action != TCloseAction::caNone) break;
        // Without this the refused result would still be set in the next round and would win over
        // the new answer.
        SetModalResult(mrNone);
      }
      if (round == kModalRounds) {
        modal_result_ = mrCancel;
        action = TCloseAction::caHide;
        break;
      }
    }
  } catch (...) {
    // Left set, the flag would make Close treat the form as modal and the next ShowModal throw.
    modal_ = false;
    throw;
  }
  // Cleared before Hide, so an OnHide handler that sets a result no longer ends a modal window.
  // The result is copied for the same reason: the handler may change the member.
  modal_ = false;
  const TModalResult result = modal_result_;
  Hide();
  if (action == TCloseAction::caFree) Release();
  return result;
}

void TForm::Release() {
  // Posted instead of deleting here, so a handler of this form that leads to the call still
  // returns into a live object.
  PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

void TForm::DoCreate() {
  FireEvent(OnCreate, this);
}

void TForm::DoDestroy() {
  if (destroyed_) return;
  // Set before the event fires, so a second call made from within OnDestroy does nothing.
  destroyed_ = true;
  FireEvent(OnDestroy, this);
}

void TForm::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = "TForm";
  params.Caption = caption_;
  if (Parent() || ParentWindow()) {
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  } else {
    params.Style = WS_POPUP | WS_CLIPCHILDREN;
    params.WndParent = nullptr;
  }
}

void TForm::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_AUTOMATION:
      if (auto* request = reinterpret_cast<platform::AutomationRequest*>(message.LParam)) {
        AnswerAutomation(*this, *request);
        message.Result = 1;
      }
      return;
    case WM_CLOSE:
      Close();
      return;
    case CM_RELEASE:
      // The object is gone after this; nothing on the way out may touch a member.
      delete this;
      return;
    case CM_DIALOGKEY:
      message.Result = DialogKey(static_cast<WORD>(message.WParam), KeyboardShiftState());
      return;
    case WM_PRINT:
      if (auto* context = reinterpret_cast<HDC>(message.WParam)) {
        if (message.LParam & PRF_NONCLIENT) PaintFrame(*context);
        PaintTo(*context);
      }
      return;
    default:
      TWinControl::WndProc(message);
  }
}

void TForm::Paint(platform::DeviceContext& context) {
  context.FillRect(ClientRect(), Color());
}

void TForm::Notification(TComponent* component, TOperation operation) {
  // A control going away takes the focus with it, without its OnExit: it is half gone.
  if (operation == TOperation::opRemove && component == active_control_) active_control_ = nullptr;
  TWinControl::Notification(component, operation);
}

}  // namespace toolkit
