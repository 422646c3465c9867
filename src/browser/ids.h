// The identifiers of the library's own classes, interfaces and type library, fixed once here,
// and the registry keys through which the browser finds the library's objects.
#pragma once

#include "platform/com/guid.h"

namespace browser {

// The desk band (toolbar); it has no ProgID.
inline constexpr GUID kDeskBandClsid = {
    0xE08DA1C3, 0x8F34, 0x4A35, {0x92, 0x68, 0x02, 0xFE, 0x28, 0xDD, 0xF5, 0xCE}};
// The browser helper object, ProgID "Kestrova.Kestrova_Helper".
inline constexpr GUID kHelperClsid = {
    0x80F854F7, 0x4194, 0x4B38, {0xAC, 0x93, 0xB6, 0xA0, 0x99, 0x35, 0x80, 0xAB}};
// The automation object, ProgID "Kestrova.ConFace".
inline constexpr GUID kConFaceClsid = {
    0x9A44D0B2, 0xD39B, 0x4F0B, {0xA8, 0x2C, 0x7F, 0xA5, 0x15, 0xEB, 0xEF, 0xC8}};
inline constexpr GUID kIConFaceIid = {
    0xF2701AD6, 0xA218, 0x47D1, {0x87, 0x93, 0x8D, 0xB4, 0x52, 0x2A, 0x22, 0xBB}};
inline constexpr GUID kIIEBrowserHelperIid = {
    0xE07EA0EE, 0x60EF, 0x4DDE, {0x9F, 0x36, 0x60, 0xE4, 0xCB, 0xCA, 0xA6, 0xF0}};
// The type library "Kestrova", version 1.0.
inline constexpr GUID kTypeLibId = {
    0xDFACE14F, 0x2F94, 0x49FB, {0xA7, 0xBB, 0xA4, 0x84, 0x13, 0xF3, 0x1A, 0x5F}};

inline constexpr char kTypeLibName[] = "Kestrova";

// Under HKEY_LOCAL_MACHINE: one subkey per helper object, named by its class identifier.
inline constexpr char kBrowserHelperObjectsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\explorer\\Browser Helper Objects";

}  // namespace browser
