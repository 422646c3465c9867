/*
 * Translates dialog types and button sets into message box flags and captions, then shows the box.
 * The overloads without an owner pass null to those that take one.
 */
#include "toolkit/message_dialogs.h"

#include "platform/win32/message_box.h"

namespace toolkit {

namespace {

UINT IconOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return MB_ICONWARNING;
    case TMsgDlgType::mtError:
      return MB_ICONERROR;
    case TMsgDlgType::mtInformation:
      return MB_ICONINFORMATION;
    case TMsgDlgType::mtConfirmation:
      return MB_ICONQUESTION;
    case TMsgDlgType::mtCustom:
      break;
  }
  // Custom dialogs end here: zero adds no icon when combined with the button flags.
  return 0;
}

UINT ButtonsOf(TMsgDlgButtons buttons) {
  switch (buttons) {
    case TMsgDlgButtons::mbOK:
      return MB_OK;
    case TMsgDlgButtons::mbOKCancel:
      return MB_OKCANCEL;
    case TMsgDlgButtons::mbYesNo:
      return MB_YESNO;
  }
  // Reached only by a value outside the listed ones; the box still gets an OK button.
  return MB_OK;
}

}  // namespace

const char* MessageDlgCaption(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return "Warning";
    case TMsgDlgType::mtError:
      return "Error";
    case TMsgDlgType::mtInformation:
      return "Information";
    case TMsgDlgType::mtConfirmation:
      return "Confirm";
    case TMsgDlgType::mtCustom:
      break;
  }
  // An empty string rather than null, since a null caption makes MessageBoxA show its default
  // title, "Error".
  return "";
}

// Buttons and icon occupy separate bits of the type argument, so they combine with a plain OR.
TModalResult MessageDlg(HWND owner, const std::string& text, TMsgDlgType type,
                        TMsgDlgButtons buttons) {
  // The box's answers (IDOK, IDCANCEL, IDYES, IDNO) are the modal results of the same name.
  return MessageBoxA(owner, text.c_str(), MessageDlgCaption(type),
                     ButtonsOf(buttons) | IconOf(type));
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return MessageDlg(nullptr, text, type, buttons);
}

void ShowMessage(HWND owner, const std::string& text) {
  // OK is the only button, so the answer is not returned.
  MessageBoxA(owner, text.c_str(), "", MB_OK);
}

void ShowMessage(const std::string& text) {
  ShowMessage(nullptr, text);
}

}  // namespace toolkit
