// Modules: loading shared libraries as Windows loads DLLs, their handles and file names.
//
// A module handle is the address of the module's first byte (its load base), so the handle
// that LoadLibraryA returns equals what ModuleFromAddress gives for any address inside it.
// Loading is reference-counted per module. A library may export the entry
// extern "C" BOOL DllMain(HMODULE module, DWORD reason, void* reserved): it is called with
// DLL_PROCESS_ATTACH when the library is first loaded and with DLL_PROCESS_DETACH when the
// last FreeLibrary lets it go (reserved is null for both). Thread attach and detach are not
// delivered. As on Windows, one lock (recursive, so DllMain may load other libraries) is held
// around every load, unload and DllMain call; loads from several threads wait for each other.
// Libraries still loaded at exit get no detach call: whoever loaded them frees them.
#pragma once

#include "platform/win32/types.h"

using HMODULE = struct HINSTANCE__*;
using HINSTANCE = HMODULE;
using FARPROC = void (*)();

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;

// The entry that a library may export as "DllMain".
using DllMainFunc = BOOL (*)(HMODULE module, DWORD reason, void* reserved);

// Last-error codes of the loader.
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
inline constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
inline constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;

// Loads the library at `path` (as dlopen finds it: a name without "/" is searched for) with
// every symbol bound now and kept local. A library already loaded gets one more reference
// and the same handle, without another DllMain call. When DllMain answers FALSE to the attach,
// it is called with DLL_PROCESS_DETACH, the library is unloaded and the result is null with
// ERROR_DLL_INIT_FAILED. A library that cannot be loaded gives null and ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryA(const char* path);

// Drops one reference; the last one calls DllMain with DLL_PROCESS_DETACH and unloads the
// library. FALSE with ERROR_INVALID_HANDLE for a handle that LoadLibraryA did not give out or
// that is freed already.
BOOL FreeLibrary(HMODULE module);

// The address of the function that the module itself exports as `name` (not one of its
// dependencies'), or null with ERROR_PROC_NOT_FOUND; the caller casts it to its real type.
FARPROC GetProcAddress(HMODULE module, const char* name);

// The module (shared library or executable) that holds `address`, or null.
HMODULE ModuleFromAddress(const void* address);

// The full path of the module as UTF-8 bytes. Null means the process's executable: the name
// that platform::SetExecutableName gave, when one is set, else the real one. Writes at most
// `size` bytes with the terminating NUL and returns the length without it; a path that does
// not fit is cut to size - 1 bytes and the last error is ERROR_INSUFFICIENT_BUFFER.
// Returns 0 with ERROR_INVALID_PARAMETER for an unknown module.
DWORD GetModuleFileNameA(HMODULE module, char* file_name, DWORD size);
