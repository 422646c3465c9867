// IDispatch: late-bound calls by member number (DISPID), with arguments in DISPPARAMS.
#pragma once

#include <vector>

#include "platform/com/variant.h"

using DISPID = LONG;
using MEMBERID = DISPID;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// The arguments of one call. rgvarg holds them in REVERSE order: the last argument is
// rgvarg[0], the first is rgvarg[cArgs - 1]. Named arguments (only DISPID_PROPERTYPUT in
// practice) are the first cNamedArgs entries of rgvarg, their DISPIDs in rgdispidNamedArgs.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

// What Invoke fills in when it answers DISP_E_EXCEPTION; the caller frees the strings.
struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

// No type information is offered by the platform's objects; GetTypeInfo may answer E_NOTIMPL.
struct ITypeInfo;

struct IDispatch : IUnknown {
  static constexpr IID kIid = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  // One DISPID per name; an unknown name gives DISP_E_UNKNOWNNAME and DISPID_UNKNOWN.
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* excep_info, UINT* arg_err) = 0;

 protected:
  ~IDispatch() = default;
};
inline constexpr IID IID_IDispatch = IDispatch::kIid;

namespace platform {

// The argument at `index` in the order the caller wrote them (0 = first), or null when there
// are not that many.
const VARIANT* DispArgument(const DISPPARAMS& params, UINT index);

// Calls `member` with `args` in written order (borrowed, not cleared). A property put passes
// its last argument as the named DISPID_PROPERTYPUT. `result` may be null.
HRESULT InvokeDispatch(IDispatch* object, DISPID member, WORD flags,
                       const std::vector<VARIANT>& args, VARIANT* result,
                       EXCEPINFO* excep_info = nullptr);

// GetIDsOfNames for one name.
HRESULT DispatchId(IDispatch* object, std::u16string_view name, DISPID* id);

}  // namespace platform
