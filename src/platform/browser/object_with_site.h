// IObjectWithSite: how the browser hands an add-on object (the desk band, the helper) the
// site it lives in. A null site means the browser is letting the object go.
#pragma once

#include "platform/com/unknown.h"

struct IObjectWithSite : IUnknown {
  static constexpr IID kIid = {
      0xFC4801A3, 0x2BA9, 0x11CF, {0xA2, 0x29, 0x00, 0xAA, 0x00, 0x3D, 0x73, 0x52}};

  virtual HRESULT SetSite(IUnknown* site) = 0;
  // The site through `riid`; *site is null on failure.
  virtual HRESULT GetSite(REFIID riid, void** site) = 0;

 protected:
  ~IObjectWithSite() = default;
};
inline constexpr IID IID_IObjectWithSite = IObjectWithSite::kIid;
