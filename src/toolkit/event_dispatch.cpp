/*
 * Catches what event handlers throw and shows it in an error box owned by the form's window.
 * Guarded and FireEvent do the catching, ShowException turns the error into text, and OwnerWindow
 * picks the window.
 */
#include "toolkit/event_dispatch.h"

#include <string>

#include "platform/win32/error_text.h"
#include "platform/win32/message_box.h"
#include "toolkit/control.h"
#include "toolkit/form.h"

namespace toolkit {

void ShowException(HWND owner, std::exception_ptr error) {
  std::string text = "Unknown error";
  try {
    // An exception_ptr cannot be read directly, so the error is thrown again to sort it by type.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    text = platform::ExceptionText(e);
  } catch (...) {
  }
  try {
    MessageBoxA(owner, text.c_str(), "Error", MB_OK | MB_ICONERROR);
  } catch (...) {
    // A box that cannot be shown must still not let the error past the dispatch.
  }
}

bool Guarded(HWND owner, const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (...) {
    ShowException(owner, std::current_exception());
    return false;
  }
}

void FireEvent(const TNotifyEvent& event, TObject* sender) {
  if (!event) return;
  try {
    event(sender);
  } catch (...) {
    ShowException(OwnerWindow(dynamic_cast<TComponent*>(sender)), std::current_exception());
  }
}

// Climbs the owners until a control lies on a form. That form settles the answer, even when it has
// no window yet.
HWND OwnerWindow(TComponent* component) {
  for (TComponent* c = component; c; c = c->Owner()) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control) continue;
    TForm* form = control->ParentForm();
    if (!form) continue;
    return form->HandleAllocated() ? form->Handle() : nullptr;
  }
  return nullptr;
}

void ProcessMessages() {
  platform::PumpMessages();
}

}  // namespace toolkit
