/*
 * Keeps one error object per thread and passes it from a failing method to its caller. ReportError
 * creates an object, fills it through ICreateErrorInfo, then queries the same object for
 * IErrorInfo and puts that in the thread's slot. GetErrorInfo moves it out, so an error can be
 * taken once.
 */
#include "platform/com/error_info.h"

#include "platform/com/com_object.h"

namespace {

class ErrorObject final : public platform::ComObject<ICreateErrorInfo, IErrorInfo> {
 public:
  HRESULT GetGUID(GUID* guid) override {
    if (!guid) return E_INVALIDARG;
    *guid = guid_;
    return S_OK;
  }
  HRESULT GetSource(BSTR* source) override { return Copy(source_, source); }
  HRESULT GetDescription(BSTR* description) override { return Copy(description_, description); }
  HRESULT GetHelpFile(BSTR* help_file) override { return Copy(help_file_, help_file); }
  HRESULT GetHelpContext(DWORD* help_context) override {
    if (!help_context) return E_INVALIDARG;
    *help_context = help_context_;
    return S_OK;
  }

  HRESULT SetGUID(REFGUID guid) override {
    guid_ = guid;
    return S_OK;
  }
  HRESULT SetSource(LPOLESTR source) override { return Assign(source, source_); }
  HRESULT SetDescription(LPOLESTR description) override {
    return Assign(description, description_);
  }
  HRESULT SetHelpFile(LPOLESTR help_file) override { return Assign(help_file, help_file_); }
  HRESULT SetHelpContext(DWORD help_context) override {
    help_context_ = help_context;
    return S_OK;
  }

 private:
  // Each call allocates a new string, so the caller may free it whatever becomes of this object.
  static HRESULT Copy(const std::u16string& from, BSTR* to) {
    if (!to) return E_INVALIDARG;
    *to = platform::AllocBstr(from);
    return *to ? S_OK : E_OUTOFMEMORY;
  }
  // A null pointer counts as an empty text, since a std::u16string cannot be built from null.
  static HRESULT Assign(LPOLESTR from, std::u16string& to) {
    to = from ? from : u"";
    return S_OK;
  }

  GUID guid_ = GUID_NULL;
  std::u16string source_;
  std::u16string description_;
  std::u16string help_file_;
  DWORD help_context_ = 0;
};

// The calling thread's error object: its one owner.
thread_local platform::ComPtr<IErrorInfo> thread_error;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
  if (!info) return E_INVALIDARG;
  *info = new ErrorObject;
  return S_OK;
}

HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  // The assignment releases the object that was there before; a null `info` just empties the slot.
  thread_error = platform::ComPtr<IErrorInfo>(info);
  return S_OK;
}

HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info) {
  // The output is set to null before `reserved` is checked, so a refused call leaves no stale
  // pointer behind.
  if (!info) return E_INVALIDARG;
  *info = nullptr;
  if (reserved != 0) return E_INVALIDARG;
  *info = thread_error.Detach();
  return *info ? S_OK : S_FALSE;
}

namespace platform {

HRESULT ReportError(HRESULT code, const IID& iid, std::u16string_view source,
                    std::u16string_view description) {
  ComPtr<ICreateErrorInfo> create;
  // Failing to describe the error must not hide it, so the caller's code is returned all the same.
  if (FAILED(CreateErrorInfo(create.Put()))) return code;
  // The setters want writable, zero-terminated text, and a string_view promises neither.
  std::u16string source_text(source), description_text(description);
  create->SetGUID(iid);
  create->SetSource(source_text.data());
  create->SetDescription(description_text.data());
  ComPtr<IErrorInfo> info;
  // `create` and `info` drop their references on return; the slot's own keeps the object alive.
  if (SUCCEEDED(create.As(&info))) SetErrorInfo(0, info.Get());
  return code;
}

}  // namespace platform
