// Global memory: the blocks that the clipboard passes around, behind handles.
//
// A fixed block's handle is its address; a moveable block has a handle of its own and its address
// comes from GlobalLock, which counts locks as on Windows. Blocks hold exactly the size asked for
// and start zeroed whatever the flags. Calls are safe from any thread (one lock guards the
// blocks), and a handle that GlobalAlloc did not give out, or that is freed already, fails with
// ERROR_INVALID_HANDLE rather than touching memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/win32/types.h"

using HGLOBAL = HANDLE;
using SIZE_T = std::size_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

inline constexpr DWORD ERROR_NOT_LOCKED = 158;

// Null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had; more than 2 GiB never can,
// as in the 32-bit process that the add-on was written for. A size of 0 gives a valid block.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);

// The block's first byte; a moveable block's lock count goes up by one.
void* GlobalLock(HGLOBAL block);

// Counts a lock down: TRUE while the block stays locked, FALSE once it is not (last error
// ERROR_SUCCESS), FALSE with ERROR_NOT_LOCKED when it was not locked (a fixed block never is).
BOOL GlobalUnlock(HGLOBAL block);

// The size asked for at allocation; 0 with the last error set for a bad handle.
SIZE_T GlobalSize(HGLOBAL block);

// Null once freed (locked or not, as on Windows); the handle itself when it is not a block.
HGLOBAL GlobalFree(HGLOBAL block);

namespace platform {

// For the clipboard: a copy of a block's bytes (false for a bad handle), and a new moveable
// block holding `bytes` (null when it cannot be had).
bool GlobalBlockBytes(HGLOBAL block, std::string& bytes);
HGLOBAL GlobalBlockFromBytes(std::string_view bytes);

}  // namespace platform
