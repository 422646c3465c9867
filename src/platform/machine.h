// The settings of the machine that the platform stands in for. Owned here, read by the
// platform's services; tests and the host set them.
#pragma once

#include <string>

#include "platform/win32/types.h"

namespace platform {

// The system ANSI code page that GetACP answers (default 936).
void SetSystemCodePage(UINT code_page);
UINT SystemCodePage();

// Whether a code page counts as installed; by default every code page the platform can convert
// is (936, 950, 1252, 54936, 65001 and the others ICU knows).
void SetCodePageInstalled(UINT code_page, bool installed);
bool CodePageInstalled(UINT code_page);

// The Windows family the machine plays (default NT): the 95 family lacks, for one, the
// clipboard's synthesis of one text form from the other.
enum class WindowsFamily { kNT, k95 };
void SetWindowsFamily(WindowsFamily family);
WindowsFamily GetWindowsFamily();

// Whether HKEY_LOCAL_MACHINE is read-only, as for a user without administrator rights.
void SetHklmReadOnly(bool read_only);
bool HklmReadOnly();

// The executable file name that GetModuleFileName gives for the process ("" = the real one);
// a test can run as "explorer.exe".
void SetExecutableName(const std::string& name);
std::string ExecutableName();

// Back to the defaults above.
void ResetMachine();

}  // namespace platform
