// IPersist and IPersistStreamInit: how the browser saves and restores an object's state in a
// stream. The desk band keeps no state, so it only answers them.
#pragma once

#include <cstdint>

#include "platform/com/unknown.h"

// Streams are passed through and never read here.
struct IStream;

struct ULARGE_INTEGER {
  std::uint64_t QuadPart;
};

struct IPersist : IUnknown {
  static constexpr IID kIid = {0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  virtual HRESULT GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};
inline constexpr IID IID_IPersist = IPersist::kIid;

struct IPersistStreamInit : IPersist {
  static constexpr IID kIid = {
      0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};

  // S_OK when there are changes since the last save, S_FALSE when not.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clear_dirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;
  virtual HRESULT InitNew() = 0;

 protected:
  ~IPersistStreamInit() = default;
};
inline constexpr IID IID_IPersistStreamInit = IPersistStreamInit::kIid;
