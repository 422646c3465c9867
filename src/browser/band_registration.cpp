/*
 * Registers the band by writing the context-menu entries, the class keys and the toolbar list in
 * turn, and unregisters it by deleting under the same names. A failed write throws, which ends the
 * registration there and leaves the earlier writes in place. Both directions build their paths
 * from the same class id, so a change to one needs the matching change in the other.
 */
#include "browser/band_registration.h"

#include <string>

#include "browser/ids.h"
#include "browser/library_file.h"
#include "browser/menu_ext.h"
#include "platform/com/guid.h"
#include "platform/win32/registry_access.h"

namespace browser {
namespace {

constexpr char kBandName[] = "Kestrova";
// The desk bands' component category.
constexpr char kDeskBandCategory[] = "{00021492-0000-0000-C000-000000000046}";

// Opens `path`, creating it, and writes one string value; throws when either fails.
void WriteString(HKEY root, const std::string& path, const char* name, const char* value) {
  platform::Registry registry(root);
  registry.OpenKey(path, true);
  registry.WriteString(name, value);
}

}  // namespace

void RegisterDeskBand() {
  const std::string id = platform::StringFromGUID(kDeskBandClsid);
  const std::string library = GetLibraryFileName();
  for (int index = 1; index <= kMenuExtCount; ++index)
    RegisterMenuExt(MenuExtCaption(index), MenuExtUrl(library, index), 1, 0);
  WriteString(HKEY_CLASSES_ROOT, "CLSID\\" + id, "", kBandName);
  // With this value COM creates the band directly in a caller's single-threaded apartment; without
  // it the object would go to the process's main one.
  WriteString(HKEY_CLASSES_ROOT, "CLSID\\" + id + "\\InProcServer32", "ThreadingModel",
              "Apartment");
  WriteString(HKEY_LOCAL_MACHINE, kToolbarListKey, id.c_str(), kBandName);
}

void UnregisterDeskBand() {
  const std::string id = platform::StringFromGUID(kDeskBandClsid);
  // An entry is removed by its caption, which depends on the code page, so each index is tried
  // under all three.
  for (const unsigned code_page : {1252u, 950u, 936u})
    for (int index = 1; index <= kMenuExtCount; ++index)
      UnregisterMenuExt(MenuExtCaption(index, code_page));
  platform::Registry classes(HKEY_CLASSES_ROOT);
  classes.DeleteKey(std::string("Component Categories\\") + kDeskBandCategory + "\\Enum");
  classes.DeleteKey("CLSID\\" + id + "\\Implemented Categories\\" + kDeskBandCategory);
  classes.DeleteKey("CLSID\\" + id + "\\InProcServer32");
  classes.DeleteKey("CLSID\\" + id);
  platform::Registry machine(HKEY_LOCAL_MACHINE);
  // Opened without creating, so that unregistering does not add the list where it is absent; only
  // the band's own value goes, as other toolbars share the key.
  if (machine.OpenKey(kToolbarListKey, false)) machine.DeleteValue(id);
}

void UpdateDeskBandRegistry(bool register_server) {
  if (register_server)
    RegisterDeskBand();
  else
    UnregisterDeskBand();
}

}  // namespace browser
