// What the desk band's class adds to the registry after its standard keys: its own class keys'
// values, its place on the browser's list of toolbars (HKEY_LOCAL_MACHINE) and the library's
// four context-menu entries (HKEY_CURRENT_USER).
#pragma once

#include "platform/browser/registry_keys.h"

namespace browser {

// The context-menu entries in the system code page's captions, then the class keys' values and
// the toolbar list's value. Throws when any of them cannot be written (a read-only
// HKEY_LOCAL_MACHINE included): the browser would lack the toolbar, and registration must not
// look like a success.
void RegisterDeskBand();

// Removes the context-menu entries under the captions of every code page (the system code page
// may have changed since registration), the desk-band component category's keys, the class keys
// and the toolbar list's value. What is absent or cannot be removed is passed over.
void UnregisterDeskBand();

// The band class's registry work after its standard keys (ClassInfo::update_registry).
void UpdateDeskBandRegistry(bool register_server);

}  // namespace browser
