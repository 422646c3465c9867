#include "toolkit/form.h"

#include <stdexcept>

#include "platform/win32/automation.h"
#include "platform/win32/modal_windows.h"
#include "toolkit/event_dispatch.h"
#include "toolkit/form_automation.h"

namespace toolkit {

namespace {

// A modal form whose close is refused this often is closed all the same, so that a driver
// that always gives the same answer cannot hang the process.
constexpr int kModalRounds = 16;

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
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
    Handle();
    FireEvent(OnShow, this);
  } else {
    FireEvent(OnHide, this);
  }
}

bool TForm::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(this, can_close);
  return can_close;
}

void TForm::Close() {
  if (modal_) {
    // ShowModal asks OnCloseQuery and OnClose when it ends.
    modal_result_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caHide) Hide();
  if (action == TCloseAction::caFree) Release();
}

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
        const bool closes = Guarded(window, [&] {
          if (!CloseQuery()) {
            action = TCloseAction::caNone;
            return;
          }
          if (OnClose) OnClose(this, action);
        });
        if (closes && action != TCloseAction::caNone) break;
        modal_result_ = mrNone;
      }
      if (round == kModalRounds) {
        modal_result_ = mrCancel;
        action = TCloseAction::caHide;
        break;
      }
    }
  } catch (...) {
    modal_ = false;
    throw;
  }
  modal_ = false;
  const TModalResult result = modal_result_;
  Hide();
  if (action == TCloseAction::caFree) Release();
  return result;
}

void TForm::Release() {
  PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

void TForm::DoCreate() {
  FireEvent(OnCreate, this);
}

void TForm::DoDestroy() {
  if (destroyed_) return;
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
      delete this;
      return;
    default:
      TWinControl::WndProc(message);
  }
}

void TForm::Paint(platform::DeviceContext& context) {
  context.FillRect(ClientRect(), Color());
}

void TForm::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove && component == active_control_) active_control_ = nullptr;
  TWinControl::Notification(component, operation);
}

}  // namespace toolkit
