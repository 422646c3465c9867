// Module handles and file names.
#pragma once

#include "platform/win32/types.h"

using HMODULE = struct HINSTANCE__*;

// The module (shared library or executable) that holds `address`, or null.
HMODULE ModuleFromAddress(const void* address);

// The full path of the module, null meaning the process's executable, as UTF-8 bytes. Writes at
// most `size` bytes with the terminating NUL and returns the length without it; a path that
// does not fit is cut to size - 1 bytes and the last error is ERROR_INSUFFICIENT_BUFFER.
// Returns 0 with ERROR_INVALID_PARAMETER for an unknown module.
DWORD GetModuleFileNameA(HMODULE module, char* file_name, DWORD size);
