// ComObject<Interfaces...>: the reference counting and QueryInterface of an object that
// implements the listed interfaces. An object starts with one reference, owned by its creator
// (MakeComObject adopts it); the last Release deletes it. The count is atomic, so references
// may be taken and dropped on any thread; everything else about the object is the concern of
// the class that derives from this.
#pragma once

#include <atomic>
#include <tuple>
#include <utility>

#include "platform/com/com_ptr.h"

namespace platform {

template <typename... Interfaces>
class ComObject : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0);
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // Answers IUnknown and each listed interface by its kIid, then asks FindInterface. The
  // IUnknown pointer is always the same one, so identity tests work.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid == IID_IUnknown)
      *object = static_cast<IUnknown*>(static_cast<First*>(this));
    else if (!(Offer<Interfaces>(riid, object) || ...))
      *object = FindInterface(riid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

  // The object's IUnknown, borrowed.
  IUnknown* Unknown() { return static_cast<First*>(this); }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

  // Interfaces of this object answered beyond the listed ones (a base interface such as
  // IDispatch under a dual interface). Returns the pointer without a reference, or null.
  virtual void* FindInterface(REFIID /*riid*/) { return nullptr; }

 private:
  template <typename Interface>
  bool Offer(REFIID riid, void** object) {
    if (riid != Interface::kIid) return false;
    *object = static_cast<Interface*>(this);
    return true;
  }

  std::atomic<ULONG> refs_{1};
};

// A new object of type T, adopted into a ComPtr.
template <typename T, typename... Args>
ComPtr<T> MakeComObject(Args&&... args) {
  return ComPtr<T>::Adopt(new T(std::forward<Args>(args)...));
}

}  // namespace platform
