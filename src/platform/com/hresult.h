// HRESULT: the 32-bit result of COM calls; negative means failure. The codes that the product,
// the host and the platform's COM services return.
#pragma once

#include "platform/win32/types.h"

constexpr bool SUCCEEDED(HRESULT hr) {
  return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
  return hr < 0;
}

namespace platform {
// The codes are written as the unsigned values that documentation gives.
constexpr HRESULT MakeHresult(std::uint32_t code) {
  return static_cast<HRESULT>(code);
}
}  // namespace platform

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT NOERROR = 0;
inline constexpr HRESULT S_FALSE = 1;

inline constexpr HRESULT E_NOTIMPL = platform::MakeHresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = platform::MakeHresult(0x80004002);
inline constexpr HRESULT E_POINTER = platform::MakeHresult(0x80004003);
inline constexpr HRESULT E_ABORT = platform::MakeHresult(0x80004004);
inline constexpr HRESULT E_FAIL = platform::MakeHresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = platform::MakeHresult(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = platform::MakeHresult(0x80070005);
inline constexpr HRESULT E_HANDLE = platform::MakeHresult(0x80070006);
inline constexpr HRESULT E_OUTOFMEMORY = platform::MakeHresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = platform::MakeHresult(0x80070057);

inline constexpr HRESULT CLASS_E_NOAGGREGATION = platform::MakeHresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = platform::MakeHresult(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = platform::MakeHresult(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = platform::MakeHresult(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = platform::MakeHresult(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = platform::MakeHresult(0x800401F9);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = platform::MakeHresult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = platform::MakeHresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = platform::MakeHresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = platform::MakeHresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = platform::MakeHresult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = platform::MakeHresult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = platform::MakeHresult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = platform::MakeHresult(0x80020009);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = platform::MakeHresult(0x8002000E);

inline constexpr HRESULT CONNECT_E_NOCONNECTION = platform::MakeHresult(0x80040200);
inline constexpr HRESULT CONNECT_E_ADVISELIMIT = platform::MakeHresult(0x80040201);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = platform::MakeHresult(0x80040202);

inline constexpr HRESULT SELFREG_E_TYPELIB = platform::MakeHresult(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = platform::MakeHresult(0x80040201);

inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = platform::MakeHresult(0x8002802B);

// A Win32 error code as an HRESULT (facility 7), as COM reports failed system calls.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD code) {
  return static_cast<HRESULT>(code) <= 0 ? static_cast<HRESULT>(code)
                                         : static_cast<HRESULT>((code & 0xFFFF) | 0x80070000u);
}
