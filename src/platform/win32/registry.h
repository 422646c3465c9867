// The registry: keys and values under HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE, kept by the machine (platform/machine.h). The three trees are separate:
// HKEY_CLASSES_ROOT is not a view of HKEY_LOCAL_MACHINE here.
//
// Names are compared ignoring ASCII case and keep the case they were created with; paths are
// separated by "\" (empty parts are skipped); the default value has the empty (or null) name.
// Subkeys enumerate in the order of their upper-cased names, values in the order they were first
// set. REG_SZ holds text up to its first NUL and is read back with one NUL after it; REG_DWORD
// takes exactly four bytes; any other type is kept as opaque bytes.
//
// Each call returns ERROR_SUCCESS or a Windows error code (they do not set the last error). A
// handle answers for the rights that it was opened with (ERROR_ACCESS_DENIED otherwise); the
// predefined handles have every right. A handle whose key someone deleted stays open, and every
// call on it but RegCloseKey gives ERROR_KEY_DELETED. While platform::HklmReadOnly() holds,
// opening a key under HKEY_LOCAL_MACHINE with any write right, and creating, setting or deleting
// there, give ERROR_ACCESS_DENIED.
//
// With a machine folder, every change is written to its registry file at once (atomically);
// when that write fails, the change is undone and the call returns the file error. Processes
// that share the folder take turns through its registry.lock: a change first takes in what
// another process wrote since (ERROR_REGISTRY_CORRUPT when the file no longer reads; keys that
// another process deleted then give ERROR_KEY_DELETED), so that changes to different keys all
// survive. Calls are safe from any thread: one lock guards the keys and the handles.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/types.h"

using HKEY = struct HKEY__*;
using REGSAM = DWORD;

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
struct SECURITY_ATTRIBUTES;  // accepted and ignored

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))

inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM DELETE = 0x00010000;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr DWORD ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr DWORD ERROR_KEY_DELETED = 1018;

// A null or empty sub_key opens `key` again (a new handle). ERROR_FILE_NOT_FOUND when it does
// not exist; *result is null on failure.
LONG RegOpenKeyExA(HKEY key, const char* sub_key, DWORD options, REGSAM desired, HKEY* result);

// Opens sub_key, creating it and any missing keys on the way (which needs KEY_CREATE_SUB_KEY on
// `key`); *disposition, when given, says which. Options, class and security are ignored.
LONG RegCreateKeyExA(HKEY key, const char* sub_key, DWORD reserved, char* class_name, DWORD options,
                     REGSAM desired, SECURITY_ATTRIBUTES* security, HKEY* result,
                     DWORD* disposition);

// ERROR_INVALID_HANDLE for a handle that is not open; closing a predefined handle does nothing.
LONG RegCloseKey(HKEY key);

// Needs KEY_QUERY_VALUE. Null data asks for the size alone; a buffer that is too small gives
// ERROR_MORE_DATA with *data_size set to the size needed (the buffer is left alone).
LONG RegQueryValueExA(HKEY key, const char* value_name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* data_size);

// Needs KEY_SET_VALUE. A value that exists under another case keeps its name and its place.
LONG RegSetValueExA(HKEY key, const char* value_name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD data_size);

// Needs KEY_ENUMERATE_SUB_KEYS. *name_size is the buffer's size in, the name's length (without
// its NUL) out; a buffer that is too small gives ERROR_MORE_DATA and changes nothing. Keys keep
// no class or write time: the class comes back empty and the time zero.
LONG RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* name_size, DWORD* reserved,
                   char* class_name, DWORD* class_size, FILETIME* last_write_time);

// Needs KEY_QUERY_VALUE. The name as for RegEnumKeyExA, the data as for RegQueryValueExA: when
// only the data buffer is too small, the name and type are filled in and *data_size tells the
// size needed.
LONG RegEnumValueA(HKEY key, DWORD index, char* value_name, DWORD* value_name_size, DWORD* reserved,
                   DWORD* type, BYTE* data, DWORD* data_size);

// Needs KEY_SET_VALUE.
LONG RegDeleteValueA(HKEY key, const char* value_name);

// Deletes sub_key (an empty one: `key` itself), which must have no subkeys: ERROR_ACCESS_DENIED
// otherwise, as for a predefined key. The rights of `key` do not matter.
LONG RegDeleteKeyA(HKEY key, const char* sub_key);

// Deletes sub_key with everything under it; a null or empty sub_key deletes the subkeys and
// values of `key` but keeps the key, which then needs DELETE, KEY_ENUMERATE_SUB_KEYS and
// KEY_QUERY_VALUE.
LONG RegDeleteTreeA(HKEY key, const char* sub_key);

namespace platform {

// For the machine. Attaching reads `folder`/registry.txt (a missing file is an empty registry)
// and puts its keys in place of the current ones; a malformed file gives false with `error`
// saying where, and nothing changes. Attaching to "" empties the registry, in memory only.
// Either way every handle but the predefined ones is closed.
bool AttachRegistry(const std::string& folder, std::string& error);

}  // namespace platform
