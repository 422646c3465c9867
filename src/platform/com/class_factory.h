// IClassFactory: how an in-process server hands out new objects of one class.
#pragma once

#include "platform/com/unknown.h"

struct IClassFactory : IUnknown {
  static constexpr IID kIid = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  // A new object answering `riid`; CLASS_E_NOAGGREGATION when `outer` is given and the class
  // cannot be aggregated.
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  // Keeps the server loaded (TRUE) or lets it go (FALSE), counted.
  virtual HRESULT LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};
inline constexpr IID IID_IClassFactory = IClassFactory::kIid;

// The entry points that an in-process server library exports, extern "C".
using DllGetClassObjectFunc = HRESULT (*)(REFCLSID clsid, REFIID riid, void** object);
using DllCanUnloadNowFunc = HRESULT (*)();
