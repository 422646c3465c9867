// IServiceProvider: an object's way to hand out services of its surroundings (the browser of
// a document, the top-level browser of a frame), each named by a service identifier.
#pragma once

#include "platform/com/unknown.h"

struct IServiceProvider : IUnknown {
  static constexpr IID kIid = {
      0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};

  // The service `service` through its interface `riid`; E_NOINTERFACE or E_NOTIMPL (the
  // service is unknown) leave *object null.
  virtual HRESULT QueryService(REFGUID service, REFIID riid, void** object) = 0;

 protected:
  ~IServiceProvider() = default;
};
inline constexpr IID IID_IServiceProvider = IServiceProvider::kIid;
