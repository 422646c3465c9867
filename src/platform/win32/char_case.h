// Lower case as the system has it: letters of the system code page, not only ASCII's.
#pragma once

#include "platform/win32/types.h"

// Lower-cases `length` bytes of text in the system code page in place: each character that the
// code page reads as one byte becomes the code page's byte for its lower-case form (under 1252,
// "Ä" becomes "ä"), when there is one. Characters of two bytes stay as they are, their trail
// bytes included. Returns `length`.
DWORD CharLowerBuffA(char* text, DWORD length);
