// Code-page services: GetACP, IsValidCodePage, MultiByteToWideChar and WideCharToMultiByte.
//
// 936 and 950 come from the platform's own tables (resources/cp936.tbl, cp950.tbl); other code
// pages that a machine may have as its system code page (1252, 54936, ...) go through ICU.
// Wide to code page is strict: a UTF-16 unit that the code page cannot carry becomes one
// default character, with no best fit. Code page to wide turns a bad or incomplete sequence
// into one U+003F per bad lead byte and reads the byte after the lead afresh.
#pragma once

#include "platform/win32/types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

// The machine's system ANSI code page (platform/machine.h sets it).
UINT GetACP();

// Whether the machine has the code page installed.
BOOL IsValidCodePage(UINT code_page);

// Whether `byte` can lead a two-byte character of the code page (CP_ACP: the system's):
// 0x81-0xFE in 936, 949, 950 and 54936 (whose four-byte forms lead with the same bytes),
// 0x81-0x9F and 0xE0-0xFC in 932, none in the other code pages.
BOOL IsDBCSLeadByteEx(UINT code_page, BYTE byte);

// As on Windows: a length of -1 means up to and including the terminating NUL; an output size
// of 0 asks for the needed size. Returns the number of units (bytes) written or needed, or 0
// with the last error set (ERROR_INVALID_PARAMETER for an unknown code page or bad arguments,
// ERROR_INSUFFICIENT_BUFFER when the output is too small, ERROR_INVALID_FLAGS for flags != 0).
int MultiByteToWideChar(UINT code_page, DWORD flags, const char* multi_byte, int multi_byte_len,
                        WCHAR* wide, int wide_len);

// default_char null: the code page's own default character ("?"). used_default, when given,
// is set to whether any unit was replaced. UTF-7 and UTF-8 take neither (ERROR_INVALID_PARAMETER),
// and UTF-8 writes U+FFFD for a lone surrogate.
int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* wide, int wide_len,
                        char* multi_byte, int multi_byte_len, const char* default_char,
                        BOOL* used_default);
