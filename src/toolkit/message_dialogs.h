// Message dialogs: the form library's ready-made boxes, shown through MessageBoxA so that the
// host or a test sees and answers them.
#pragma once

#include <string>

#include "platform/win32/windows.h"
#include "toolkit/form.h"

namespace toolkit {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button sets, as MessageBoxA offers them.
enum class TMsgDlgButtons { mbOK, mbOKCancel, mbYesNo };

// The box's caption for a type: "Warning", "Error", "Information", "Confirm", "" (custom).
const char* MessageDlgCaption(TMsgDlgType type);

// Shows `text` (bytes in the system code page) with the type's caption and icon; returns
// mrOk, mrCancel, mrYes or mrNo.
TModalResult MessageDlg(HWND owner, const std::string& text, TMsgDlgType type,
                        TMsgDlgButtons buttons);
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

// An OK box without an icon or caption of its own.
void ShowMessage(HWND owner, const std::string& text);
void ShowMessage(const std::string& text);

}  // namespace toolkit
