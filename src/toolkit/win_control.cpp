#include "toolkit/win_control.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/event_dispatch.h"

namespace toolkit {

namespace {

// Windowed descendants that have a window, parents first.
void CollectHandles(TWinControl& control, std::vector<TWinControl*>& out) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(control.Controls(i));
    if (!child || !child->HandleAllocated()) continue;
    out.push_back(child);
    CollectHandles(*child, out);
  }
}

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  destroying_ = true;
  if (handle_) {
    // What is left of this object must not hear its own WM_DESTROY; the children, whole
    // still, hear theirs and forget their windows.
    platform::SetWindowHandler(handle_, {});
    DestroyWindow(handle_);
    handle_ = nullptr;
  }
  while (!controls_.empty()) delete controls_.back();
}

HWND TWinControl::Handle() {
  if (handle_) return handle_;
  if (Parent()) Parent()->Handle();
  TCreateParams params;
  CreateParams(params);
  platform::WindowParams window;
  window.class_name = params.WinClassName;
  window.title = params.Caption;
  // Shown below, as Visible says.
  window.style = params.Style & ~WS_VISIBLE;
  window.parent = params.WndParent;
  window.handler = [this](HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    return MainWndProc(message, wparam, lparam);
  };
  HWND made = platform::CreateWindow(window);
  if (!made)
    throw std::runtime_error("Error creating window (" + params.WinClassName + ", code " +
                             std::to_string(GetLastError()) + ")");
  handle_ = made;
  if (Visible()) ShowWindow(handle_, SW_SHOW);
  CreateWnd();
  return handle_;
}

void TWinControl::RecreateWnd() {
  if (!handle_) return;
  std::vector<TWinControl*> had;
  CollectHandles(*this, had);
  DestroyHandle();
  Handle();
  for (TWinControl* child : had) child->Handle();
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  DestroyWnd();
  HWND window = handle_;
  DestroyWindow(window);
  handle_ = nullptr;
}

void TWinControl::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  if (handle_) ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  DestroyHandle();
  TControl::SetParent(parent);
}

LRESULT TWinControl::Perform(UINT message, WPARAM wparam, LPARAM lparam) {
  TMessage m{message, wparam, lparam, 0};
  WndProc(m);
  return m.Result;
}

void TWinControl::SetFocus() {
  ::SetFocus(Handle());
}

bool TWinControl::Focused() const {
  return handle_ && GetFocus() == handle_;
}

void TWinControl::PaintTo(platform::DeviceContext& context) {
  Paint(context);
  PaintControls(context);
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.WinClassName = "TWinControl";
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  if (Parent()) {
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    params.WndParent = Parent()->handle_;
  } else if (parent_window_) {
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    params.WndParent = parent_window_;
  } else {
    // No window to be a child of: CreateWindow refuses it, as the form library does.
    params.Style = WS_CHILD;
  }
}

void TWinControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_PRINT:
      if (auto* context = reinterpret_cast<HDC>(message.WParam)) PaintTo(*context);
      return;
    case WM_ERASEBKGND:
      if (auto* context = reinterpret_cast<HDC>(message.WParam)) {
        context->FillRect(ClientRect(), Color());
        message.Result = 1;
      }
      return;
    default:
      DefaultHandler(message);
  }
}

void TWinControl::DefaultHandler(TMessage& message) {
  message.Result = DefWindowProcA(handle_, message.Msg, message.WParam, message.LParam);
}

void TWinControl::CreateWnd() {}

void TWinControl::DestroyWnd() {}

void TWinControl::PaintControls(platform::DeviceContext& context) {
  for (TControl* control : controls_) {
    if (!control->Visible()) continue;
    const POINT origin = context.Origin();
    context.SetOrigin({origin.x + control->Left(), origin.y + control->Top()});
    control->PaintTo(context);
    context.SetOrigin(origin);
  }
}

void TWinControl::AddControl(TControl* control) {
  controls_.push_back(control);
  ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
  const auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  if (!destroying_) ControlsChanged();
}

LRESULT TWinControl::MainWndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  TMessage m{message, wparam, lparam, 0};
  try {
    WndProc(m);
  } catch (...) {
    ShowException(OwnerWindow(this), std::current_exception());
  }
  // `this` may be gone here (a form that released itself): only WM_DESTROY touches it.
  if (message == WM_DESTROY) handle_ = nullptr;
  return m.Result;
}

}  // namespace toolkit
