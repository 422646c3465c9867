// The clipboard: one per machine, holding blocks of global memory (win32/global_memory.h) by
// format number. CF_TEXT, CF_BITMAP, CF_UNICODETEXT and any other number are all bytes to it.
//
// One thread at a time has it open. OpenClipboard fails at once (FALSE, ERROR_ACCESS_DENIED)
// while another thread has it open, or, with a machine folder, another process: the opener
// holds an flock on clipboard.lock in the folder, so nothing ever waits. A thread that already
// has it open may open it again; one CloseClipboard closes it. EmptyClipboard, GetClipboardData,
// SetClipboardData, EnumClipboardFormats and CloseClipboard need it open by the calling thread
// (ERROR_CLIPBOARD_NOT_OPEN otherwise); IsClipboardFormatAvailable and CountClipboardFormats
// do not.
//
// SetClipboardData takes the block over: the clipboard frees it when it is emptied or the format
// is set again. A null block lists the format without data, as for an owner that never renders
// it. GetClipboardData gives a block that the clipboard keeps owning, valid until the clipboard
// next changes.
//
// The NT family makes up the missing text form: with CF_TEXT alone, CF_UNICODETEXT is its text
// (up to the first NUL) decoded in the system code page with a NUL after it, and with
// CF_UNICODETEXT alone, CF_TEXT is encoded the same way; both are listed, after the formats that
// were set. The 95 family makes up nothing.
//
// With a machine folder the content lives in its file clipboard.txt, read when the clipboard is
// opened or asked about (and changed on disk), written atomically when it is closed after a
// change, so that processes share one clipboard. While the file does not read as a clipboard,
// OpenClipboard fails with ERROR_INVALID_DATA and no format is available: it is never taken for
// an empty clipboard. Calls are safe from any thread.
#pragma once

#include <set>
#include <string>

#include "platform/win32/types.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_UNICODETEXT = 13;

inline constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

BOOL OpenClipboard(HWND new_owner);
// FALSE with the file error when the changed content could not be written; closed all the same.
BOOL CloseClipboard();
// Frees every block, and makes the window that opened the clipboard its owner.
BOOL EmptyClipboard();
HANDLE GetClipboardData(UINT format);
// The block given, or null (a null block, or a failure with the last error set).
HANDLE SetClipboardData(UINT format, HANDLE data);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after `format` (0: the first) in the listed order; 0 after the last, with the last
// error ERROR_SUCCESS.
UINT EnumClipboardFormats(UINT format);
// The window that last emptied the clipboard in this process; null when another process did.
HWND GetClipboardOwner();

namespace platform {

// Failure injection for tests; ResetMachine clears it. While cannot_open is set, OpenClipboard
// fails with ERROR_ACCESS_DENIED. Every format in no_data_formats is listed as available
// (counted and enumerated, after the others) and GetClipboardData gives null for it, whatever
// the clipboard holds.
struct ClipboardFailure {
  bool cannot_open = false;
  std::set<UINT> no_data_formats;
};
void SetClipboardFailure(const ClipboardFailure& failure);

// For the machine: closes the clipboard if open, drops its content and keeps it from now on in
// `folder` ("" = in memory only), removing what a killed process left of a write. False, with
// `error` naming the file and line, when the folder's clipboard.txt does not read.
bool AttachClipboard(const std::string& folder, std::string& error);

}  // namespace platform
