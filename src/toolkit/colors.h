// Colours of the form classes: plain COLORREF values (0x00BBGGRR). The system colours are fixed
// here to the classic desktop scheme, since there is no display theme to ask.
#pragma once

#include "platform/win32/types.h"

namespace toolkit {

using TColor = COLORREF;

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(0xFF, 0xFF, 0xFF);
inline constexpr TColor clBlue = RGB(0, 0, 0xFF);
inline constexpr TColor clRed = RGB(0xFF, 0, 0);
inline constexpr TColor clGreen = RGB(0, 0x80, 0);
inline constexpr TColor clBtnFace = RGB(0xEC, 0xE9, 0xD8);
inline constexpr TColor clBtnShadow = RGB(0xAC, 0xA8, 0x99);
inline constexpr TColor clBtnHighlight = RGB(0xFF, 0xFF, 0xFF);
inline constexpr TColor clBtnText = RGB(0, 0, 0);
inline constexpr TColor clWindow = RGB(0xFF, 0xFF, 0xFF);
inline constexpr TColor clWindowText = RGB(0, 0, 0);
inline constexpr TColor clGrayText = RGB(0xAC, 0xA8, 0x99);
inline constexpr TColor clHighlight = RGB(0x31, 0x6A, 0xC5);
inline constexpr TColor clInfoBk = RGB(0xFF, 0xFF, 0xE1);
inline constexpr TColor clInfoText = RGB(0, 0, 0);

}  // namespace toolkit
