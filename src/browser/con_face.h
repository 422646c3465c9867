// The automation object ConFace (ProgID "Kestrova.ConFace") behind its dual interface IConFace,
// which the context-menu scripts create to convert the page under the menu or the clipboard,
// and any script to convert a string. Its dispatch side comes from the library's type library
// (resources/Kestrova.idl), read once at start-up.
#pragma once

#include <memory>

#include "browser/ids.h"
#include "platform/com/dispatch_table.h"
#include "platform/win32/types.h"

namespace browser {

struct IConFace : IDispatch {
  static constexpr IID kIid = kIConFaceIid;
  // Convert the page whose window object is `pDisp` (null: nothing happens), with its frames.
  virtual HRESULT ConToSim(IDispatch* pDisp) = 0;
  virtual HRESULT ConToTrad(IDispatch* pDisp) = 0;
  // Convert the clipboard's text.
  virtual HRESULT ClipToSim() = 0;
  virtual HRESULT ClipToTrad() = 0;
  // The string converted; E_POINTER without a place for it.
  virtual HRESULT Str2Sim(BSTR wstr, BSTR* Value) = 0;
  virtual HRESULT Str2Trad(BSTR wstr, BSTR* Value) = 0;

 protected:
  ~IConFace() = default;
};

// The library's type library and the dispatch table of IConFace made from it. Throws
// platform::TypeLibraryError when the library's resource is missing or malformed, or does not
// describe the classes and the interface as this code implements them.
struct AutomationTypes {
  std::shared_ptr<const platform::TypeLibrary> library;
  std::shared_ptr<const platform::DispatchTable> con_face;
};
AutomationTypes LoadAutomationTypes();

// One new ConFace answering `iid`.
HRESULT CreateConFace(std::shared_ptr<const platform::DispatchTable> table, const IID& iid,
                      void** object);

// The window with the keyboard focus in the thread of the foreground window; null when there is
// none or it cannot be reached.
HWND GetForegroundFocus();

}  // namespace browser
