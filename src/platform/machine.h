// The settings of the machine that the platform stands in for. Owned here, read by the
// platform's services; tests and the host set them.
#pragma once

#include "platform/win32/types.h"

namespace platform {

// The system ANSI code page that GetACP answers (default 936).
void SetSystemCodePage(UINT code_page);
UINT SystemCodePage();

// Whether a code page counts as installed; by default every code page the platform can convert
// is (936, 950, 1252, 54936, 65001 and the others ICU knows).
void SetCodePageInstalled(UINT code_page, bool installed);
bool CodePageInstalled(UINT code_page);

// Back to the defaults above.
void ResetMachine();

}  // namespace platform
