// The event object that the browser hands the sinks of a document's or a form's events: the
// element the event happened on and, for a key, its code and the modifier keys held.
#pragma once

#include "host/com/com_support.h"
#include "platform/browser/html_events.h"
#include "platform/com/com_ptr.h"

namespace host::com {

struct KeyPress {
  LONG key_code = 0;  // the virtual-key code
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
};

class HTMLEventObj final : public platform::ComObject<IHTMLEventObj> {
 public:
  HTMLEventObj(platform::ComPtr<IHTMLElement> source, KeyPress key)
      : source_(std::move(source)), key_(key) {}

  KESTROVA_HOST_NO_DISPATCH

  HRESULT get_srcElement(IHTMLElement** element) override { return source_.CopyTo(element); }
  HRESULT get_altKey(VARIANT_BOOL* down) override { return Flag(key_.alt, down); }
  HRESULT get_ctrlKey(VARIANT_BOOL* down) override { return Flag(key_.ctrl, down); }
  HRESULT get_shiftKey(VARIANT_BOOL* down) override { return Flag(key_.shift, down); }
  HRESULT get_keyCode(LONG* code) override {
    if (!code) return E_POINTER;
    *code = key_.key_code;
    return S_OK;
  }

 protected:
  void* FindInterface(REFIID riid) override {
    return riid == IID_IDispatch ? static_cast<IDispatch*>(this) : nullptr;
  }

 private:
  static HRESULT Flag(bool on, VARIANT_BOOL* out) {
    if (!out) return E_POINTER;
    *out = on ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }

  platform::ComPtr<IHTMLElement> source_;
  KeyPress key_;
};

}  // namespace host::com
