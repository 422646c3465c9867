/*
 * Ties a control to a platform window and runs what depends on that tie: messages, child layout,
 * tab order, focus and painting. Handle() makes the window on demand, parents first, and routes
 * its messages through MainWndProc to the virtual WndProc. Two lists hold the children: controls_
 * gives the order of layout and painting, tab_list_ that of Tab. The flags destroying_ and
 * aligning_ keep changes to the children from starting a layout during destruction or inside
 * another layout.
 */
#include "toolkit/win_control.h"

#include <algorithm>
#include <stdexcept>

#include "platform/win32/error_text.h"
#include "platform/win32/keyboard.h"
#include "toolkit/event_dispatch.h"
#include "toolkit/form.h"

namespace toolkit {

TShiftState KeyboardShiftState() {
  TShiftState shift = 0;
  // GetKeyState sets the high bit of its short result while the key is down, which makes it
  // negative.
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

namespace {

// Windowed descendants that have a window, parents first.
void CollectHandles(TWinControl& control, std::vector<TWinControl*>& out) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(control.Controls(i));
    // The whole branch can be skipped: Handle() makes a parent's window before a child's, so
    // nothing below a control without a window has one.
    if (!child || !child->HandleAllocated()) continue;
    out.push_back(child);
    CollectHandles(*child, out);
  }
}

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Set before the children go, so that RemoveControl does not call ControlsChanged on a
  // half-destroyed object. The loop at the end relies on each deleted child leaving controls_.
  destroying_ = true;
  if (handle_) {
    // What is left of this object must not hear its own WM_DESTROY; the children, whole
    // still, hear theirs and forget their windows.
    platform::SetWindowHandler(handle_, {});
    DestroyWindow(handle_);
    // Cleared by hand, because the handler that does it on WM_DESTROY has just been taken off.
    handle_ = nullptr;
  }
  while (!controls_.empty()) delete controls_.back();
}

HWND TWinControl::Handle() {
  if (handle_) return handle_;
  // CreateParams reads the parent's handle_ directly, so that window has to exist by then.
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
    throw std::runtime_error("Error creating window (" + params.WinClassName + ": " +
                             platform::ErrorText(GetLastError()) + ")");
  // Stored before ShowWindow and CreateWnd: code they run may call Handle(), which would otherwise
  // make a second window.
  handle_ = made;
  if (Visible()) ShowWindow(handle_, SW_SHOW);
  CreateWnd();
  return handle_;
}

void TWinControl::RecreateWnd() {
  if (!handle_) return;
  std::vector<TWinControl*> had;
  // Collected before the window goes, since the children's windows go with it and their handles
  // are cleared. Only those that had a window get one again below.
  CollectHandles(*this, had);
  DestroyHandle();
  Handle();
  for (TWinControl* child : had) child->Handle();
}

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  DestroyWnd();
  // A copy, because MainWndProc clears handle_ while DestroyWindow is still running.
  HWND window = handle_;
  DestroyWindow(window);
  handle_ = nullptr;
}

void TWinControl::SetVisible(bool visible) {
  TControl::SetVisible(visible);
  if (handle_) ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
  if (!visible) Defocus();
}

void TWinControl::SetEnabled(bool enabled) {
  TControl::SetEnabled(enabled);
  if (!enabled) Defocus();
}

void TWinControl::Defocus() {
  TForm* form = ParentForm();
  if (!form || form == this) return;
  // Climbs from the focused control, so a container counts too: hiding a panel whose edit has the
  // focus matches at the second step.
  for (TWinControl* c = form->ActiveControl(); c; c = c->Parent())
    if (c == this) {
      form->FocusControl(nullptr);
      return;
    }
}

void TWinControl::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  // Both steps come before the parent changes: the form to clear is found through the old parent,
  // and the window is a child of the old parent's window.
  Defocus();
  DestroyHandle();
  TControl::SetParent(parent);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Compared before the base call overwrites the old size. A mere move leaves the children's
  // layout alone, as their places are relative to this control.
  const bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (resized) AlignControls();
}

void TWinControl::AlignControls() {
  // Placing a child can report back through ControlsChanged; without this guard the layout would
  // start itself again.
  if (aligning_) return;
  aligning_ = true;
  // What is left for later controls. In a room of 200 x 100, a top control 20 high and a left one
  // 50 wide leave the client control 150 x 80 at (50, 20).
  RECT room = AlignRect();
  // Each side in turn, in the order of the controls, as the form library lays them out.
  for (TAlign side :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* control : controls_) {
      if (control->Align() != side || !control->Visible()) continue;
      const int w = room.right - room.left;
      const int h = room.bottom - room.top;
      switch (side) {
        case TAlign::alTop:
          control->SetBounds(room.left, room.top, w, control->Height());
          room.top += control->Height();
          break;
        case TAlign::alBottom:
          room.bottom -= control->Height();
          control->SetBounds(room.left, room.bottom, w, control->Height());
          break;
        case TAlign::alLeft:
          control->SetBounds(room.left, room.top, control->Width(), h);
          room.left += control->Width();
          break;
        case TAlign::alRight:
          room.right -= control->Width();
          control->SetBounds(room.right, room.top, control->Width(), h);
          break;
        default:
          // The room is not reduced here, so several alClient controls get the same rectangle.
          control->SetBounds(room.left, room.top, w, h);
          break;
      }
    }
  }
  aligning_ = false;
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tab_list_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->tab_list_;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped to the list without this control. With A, B, C, moving A to 2 gives B, C, A; 9 does
  // the same, and a negative order puts it first.
  const auto at = std::clamp<std::ptrdiff_t>(order, 0, static_cast<std::ptrdiff_t>(list.size()));
  list.insert(list.begin() + at, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* child : tab_list_) {
    list.push_back(child);
    child->GetTabOrderList(list);
  }
}

bool TWinControl::CanFocus() const {
  return Showing() && EnabledWithParents();
}

void TWinControl::KeyDown(WORD&, TShiftState) {}

bool TWinControl::WantsKey(WORD, TShiftState) const {
  return false;
}

void TWinControl::DoEnter() {
  FireEvent(OnEnter, this);
}

void TWinControl::DoExit() {
  FireEvent(OnExit, this);
}

void TWinControl::FontChanged() {
  for (TControl* control : controls_)
    if (control->ParentFont()) control->FontChanged();
}

// Goes straight to WndProc, past MainWndProc: an exception reaches the caller, and no window is
// made for it.
LRESULT TWinControl::Perform(UINT message, WPARAM wparam, LPARAM lparam) {
  TMessage m{message, wparam, lparam, 0};
  WndProc(m);
  return m.Result;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw std::runtime_error("Cannot focus a disabled or invisible window");
  TForm* form = ParentForm();
  // Inside a form the form moves the focus, so that OnExit and OnEnter fire. A form itself, or a
  // control outside one, asks the platform directly.
  if (form && form != this)
    form->FocusControl(this);
  else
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
    case WM_KEYDOWN: {
      WORD key = static_cast<WORD>(message.WParam);
      KeyDown(key, KeyboardShiftState());
      // KeyDown takes the key by reference; one set to 0 gives Result 1, handled.
      message.Result = key == 0;
      return;
    }
    case WM_COMMAND:
      // Back to the child that sent it, as CN_COMMAND.
      for (TControl* control : controls_) {
        auto* child = dynamic_cast<TWinControl*>(control);
        // The handle_ test matters: menu commands carry a zero lParam, which would match a child
        // without a window.
        if (child && child->handle_ && reinterpret_cast<LPARAM>(child->handle_) == message.LParam) {
          message.Result = child->Perform(CN_COMMAND, message.WParam, message.LParam);
          return;
        }
      }
      DefaultHandler(message);
      return;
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
    // Origins add up through the nesting: from (10, 20), a child at (5, 6) paints from (15, 26).
    // Clip and origin are put back afterwards so that the next sibling starts from the same state.
    context.SetOrigin({origin.x + control->Left(), origin.y + control->Top()});
    // Each control shows only inside its bounds, as a window does.
    const platform::Clip clip = context.IntersectClip({0, 0, control->Width(), control->Height()});
    control->PaintTo(context);
    context.RestoreClip(clip);
    context.SetOrigin(origin);
  }
}

void TWinControl::AddControl(TControl* control) {
  controls_.push_back(control);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) tab_list_.push_back(windowed);
  ControlsChanged();
}

// The last control is painted last, hence on top. The tab order stays as it was.
void TWinControl::MoveToFront(TControl* control) {
  const auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
  const auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), control), tab_list_.end());
  if (!destroying_) ControlsChanged();
}

LRESULT TWinControl::MainWndProc(UINT message, WPARAM wparam, LPARAM lparam) {
  // Lives on the stack, so Result can still be returned when the object is gone.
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
