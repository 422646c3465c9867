// AutoObject<Dual>: an automation object behind a dual interface, answering IDispatch through a
// DispatchTable made from the type library's description of that interface, and supporting COM
// error information for it. The class that derives from it implements Dual's methods; a method
// that fails ends with ReportFailure(...), which sets the thread's error information with the
// object's ProgID as its source, so that a script's caller sees the description.
//
// No type information is handed out (GetTypeInfoCount answers 0): names and calls go through
// GetIDsOfNames and Invoke, as scripts use them.
#pragma once

#include <memory>
#include <string>

#include "platform/com/com_object.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"

namespace platform {

template <typename Dual>
class AutoObject : public ComObject<Dual, ISupportErrorInfo> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return table_->GetIDsOfNames(names, count, ids);
  }
  HRESULT Invoke(DISPID member, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* excep_info, UINT* arg_err) override {
    if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return table_->Invoke(static_cast<Dual*>(this), member, flags, params, result, excep_info,
                          arg_err);
  }
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == Dual::kIid ? S_OK : S_FALSE;
  }

 protected:
  // `table` describes Dual (its identifier is checked); `prog_id` names the object in errors.
  AutoObject(std::shared_ptr<const DispatchTable> table, std::u16string prog_id)
      : table_(std::move(table)), prog_id_(std::move(prog_id)) {
    if (table_->description().iid != Dual::kIid)
      throw TypeLibraryError("the dispatch table of " + table_->description().name +
                             " serves another interface");
  }

  void* FindInterface(REFIID riid) override {
    return riid == IID_IDispatch ? static_cast<IDispatch*>(static_cast<Dual*>(this)) : nullptr;
  }

  // Sets the thread's error information and returns `code`.
  HRESULT ReportFailure(HRESULT code, std::u16string_view description) {
    return ReportError(code, Dual::kIid, prog_id_, description);
  }

 private:
  std::shared_ptr<const DispatchTable> table_;
  std::u16string prog_id_;
};

}  // namespace platform
