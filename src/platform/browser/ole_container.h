// A document's embedded objects (its frames' browsers among them), as page conversion and the
// helper count and fetch them.
#pragma once

#include "platform/com/unknown.h"

// Hands out new references. Next answers S_FALSE when it gave fewer than asked; Skip answers
// S_FALSE when fewer were left than asked to skip.
struct IEnumUnknown : IUnknown {
  static constexpr IID kIid = {0x00000100, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  // `fetched` may be null only when `count` is 1.
  virtual HRESULT Next(ULONG count, IUnknown** items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;

 protected:
  ~IEnumUnknown() = default;
};
inline constexpr IID IID_IEnumUnknown = IEnumUnknown::kIid;

// The embedded objects of the container, in document order.
inline constexpr DWORD OLECONTF_EMBEDDINGS = 0x1;

struct IOleContainer : IUnknown {
  static constexpr IID kIid = {0x0000011B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  // A fresh enumerator, at the start, of the objects that `flags` select.
  virtual HRESULT EnumObjects(DWORD flags, IEnumUnknown** objects) = 0;

 protected:
  ~IOleContainer() = default;
};
inline constexpr IID IID_IOleContainer = IOleContainer::kIid;
