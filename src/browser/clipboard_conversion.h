// Converting the clipboard's text, and telling the user that a code page is missing.
#pragma once

#include "engine/types.h"
#include "platform/win32/types.h"

namespace browser {

// Converts the clipboard's text (its Unicode form, else its ANSI form in the system code page)
// and puts it back in both forms, the ANSI one in the system code page. The text is read and
// converted first; only then is the clipboard emptied and written, in one opening, so that a
// failure leaves the user's text where it was. A clipboard without text, or one that lists a
// text form but gives no data for it, is left alone. Throws EngineError("Cannot open
// clipboard") when the clipboard cannot be opened.
void ConvertClipboard(engine::TConvDirection direction);

// The box saying that support for code page 936 or 950 is not installed, in the language of the
// system code page; system-modal without an owner.
void ShowSupportMissing(HWND owner, unsigned code_page);

// Whether code pages 950 and 936 are both installed, as page conversion needs them; when one is
// missing, ShowSupportMissing for the first that is.
bool CheckChineseCodePages(HWND owner);

}  // namespace browser
