// COM error information: a failing call may leave a description of the failure for its caller,
// one per thread. The callee creates it (CreateErrorInfo), fills it in and hands it over with
// SetErrorInfo; the caller, after checking that the object answers ISupportErrorInfo for the
// interface, takes it with GetErrorInfo, which clears the thread's slot.
#pragma once

#include <string>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

struct ISupportErrorInfo : IUnknown {
  static constexpr IID kIid = {
      0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
  // S_OK when the object's methods of `riid` set error information, else S_FALSE.
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

struct IErrorInfo : IUnknown {
  static constexpr IID kIid = {
      0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
  // The strings are new BSTRs that the caller frees.
  virtual HRESULT GetGUID(GUID* guid) = 0;
  virtual HRESULT GetSource(BSTR* source) = 0;
  virtual HRESULT GetDescription(BSTR* description) = 0;
  virtual HRESULT GetHelpFile(BSTR* help_file) = 0;
  virtual HRESULT GetHelpContext(DWORD* help_context) = 0;

 protected:
  ~IErrorInfo() = default;
};

struct ICreateErrorInfo : IUnknown {
  static constexpr IID kIid = {
      0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
  virtual HRESULT SetGUID(REFGUID guid) = 0;
  virtual HRESULT SetSource(LPOLESTR source) = 0;
  virtual HRESULT SetDescription(LPOLESTR description) = 0;
  virtual HRESULT SetHelpFile(LPOLESTR help_file) = 0;
  virtual HRESULT SetHelpContext(DWORD help_context) = 0;

 protected:
  ~ICreateErrorInfo() = default;
};

inline constexpr IID IID_ISupportErrorInfo = ISupportErrorInfo::kIid;
inline constexpr IID IID_IErrorInfo = IErrorInfo::kIid;
inline constexpr IID IID_ICreateErrorInfo = ICreateErrorInfo::kIid;

// A new, empty error object (it also answers IErrorInfo).
HRESULT CreateErrorInfo(ICreateErrorInfo** info);
// Replaces the calling thread's error object (null clears it); `reserved` must be 0.
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info);
// Hands the calling thread's error object over and clears the slot: S_OK with it, or S_FALSE
// and null when there is none.
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info);

namespace platform {

// Sets the thread's error object to one with these fields and returns `code`, so that a COM
// method can end with `return ReportError(...)`.
HRESULT ReportError(HRESULT code, const IID& iid, std::u16string_view source,
                    std::u16string_view description);

}  // namespace platform
