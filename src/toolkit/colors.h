// Colours of the form classes: COLORREF values (0x00BBGGRR), or a system colour named by its
// index with the top byte 0x80 (clBtnFace is 0x8000000F), which the platform's device contexts
// draw as that system colour (platform/win32/system_colors.h) and ColorToRGB resolves.
#pragma once

#include "platform/win32/system_colors.h"
#include "platform/win32/types.h"

namespace toolkit {

using TColor = COLORREF;

constexpr TColor SystemColor(int index) {
  return 0x80000000u | static_cast<TColor>(index);
}

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(0xFF, 0xFF, 0xFF);
inline constexpr TColor clBlue = RGB(0, 0, 0xFF);
inline constexpr TColor clRed = RGB(0xFF, 0, 0);
inline constexpr TColor clGreen = RGB(0, 0x80, 0);
inline constexpr TColor clNavy = RGB(0, 0, 0x80);
inline constexpr TColor clMaroon = RGB(0x80, 0, 0);
inline constexpr TColor clGray = RGB(0x80, 0x80, 0x80);
inline constexpr TColor clSilver = RGB(0xC0, 0xC0, 0xC0);
inline constexpr TColor clYellow = RGB(0xFF, 0xFF, 0);

inline constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
inline constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
inline constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
inline constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
inline constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
inline constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
inline constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
inline constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
inline constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
inline constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);

// The RGB value a colour stands for.
inline TColor ColorToRGB(TColor color) {
  return platform::ResolveColor(color);
}

}  // namespace toolkit
