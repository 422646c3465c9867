// IUnknown, the root of every COM interface. Interfaces are plain abstract structs; each
// names its identifier as `static constexpr IID kIid`, which ComObject and ComPtr::As read.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

using ULONG = std::uint32_t;
using LCID = DWORD;
using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

struct IUnknown {
  static constexpr IID kIid = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  // On success *object holds a new reference; on failure it is null (E_NOINTERFACE).
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  // Both return the new count, for diagnostics only.
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  // Objects go away through Release, never through delete on an interface.
  ~IUnknown() = default;
};
inline constexpr IID IID_IUnknown = IUnknown::kIid;
