#include "platform/win32/system_colors.h"

#include <array>

namespace {

constexpr std::array<COLORREF, 25> kScheme = {
    RGB(0xD4, 0xD0, 0xC8),  // scroll bar
    RGB(0x3A, 0x6E, 0xA5),  // desktop
    RGB(0x00, 0x54, 0xE3),  // active caption
    RGB(0x7A, 0x96, 0xDF),  // inactive caption
    RGB(0xFF, 0xFF, 0xFF),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x00, 0x00, 0x00),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0xFF, 0xFF, 0xFF),  // caption text
    RGB(0xD4, 0xD0, 0xC8),  // active border
    RGB(0xD4, 0xD0, 0xC8),  // inactive border
    RGB(0x80, 0x80, 0x80),  // application work space
    RGB(0x31, 0x6A, 0xC5),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlighted text
    RGB(0xEC, 0xE9, 0xD8),  // button face
    RGB(0xAC, 0xA8, 0x99),  // button shadow
    RGB(0xAC, 0xA8, 0x99),  // grey text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0xD8, 0xE4, 0xF8),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x71, 0x6F, 0x64),  // dark 3-D shadow
    RGB(0xF1, 0xEF, 0xE2),  // 3-D light
    RGB(0x00, 0x00, 0x00),  // tool-tip text
    RGB(0xFF, 0xFF, 0xE1),  // tool-tip background
};

}  // namespace

COLORREF GetSysColor(int index) {
  return index >= 0 && index < static_cast<int>(kScheme.size()) ? kScheme[index] : 0;
}

namespace platform {

COLORREF ResolveColor(COLORREF color) {
  return (color & 0xFF000000) == 0x80000000 ? GetSysColor(static_cast<int>(color & 0xFF)) : color;
}

}  // namespace platform
