// The settings of the machine that the platform stands in for. Owned here, read by the
// platform's services; tests and the host set them.
//
// A process may attach to a machine folder, which holds what a machine keeps across processes:
// machine.ini (the settings below as key=value lines), registry.txt (win32/registry.h) and the
// clipboard (win32/clipboard.h). Attaching reads them; from then on every change of a setting
// is written back at once, atomically (the Set functions below cannot report a failed write and
// keep the change in memory; SetMachineSetting reports it). Without a folder everything stays in
// memory. All calls are safe from any thread; readers of a setting take no lock.
#pragma once

#include <string>
#include <utility>
#include <vector>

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

// Attaches the process to `dir`, creating it when missing, and reads the machine from it: the
// settings (defaults for those the file lacks), the registry and the clipboard. False with
// `error` saying what and where when the folder cannot be made or a file is malformed; the
// process then stays as it was.
bool OpenMachineFolder(const std::string& dir, std::string& error);

// The folder attached to, as given; "" when in memory only.
std::string MachineFolder();

// Every setting with its value as text, in this order: system-code-page (a number),
// windows-family ("nt" or "95"), missing-code-pages (ascending numbers joined by ",", ""
// for none), hklm-read-only ("0" or "1"), executable-name (text, "" for the real one).
std::vector<std::pair<std::string, std::string>> MachineSettings();

// Sets one setting from its text form and saves the settings. False with `error` for an unknown
// key, a bad value (the system code page must be one the platform converts and not missing) or
// a file that cannot be written, and then nothing changes.
bool SetMachineSetting(const std::string& key, const std::string& value, std::string& error);

// Back to the defaults above, in memory only: detaches from the folder and empties the registry
// and the clipboard (and clears the clipboard's and the files' failure injection).
void ResetMachine();

}  // namespace platform
