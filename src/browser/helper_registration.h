// The browser helper object's entry under the browser's Browser Helper Objects key
// (HKEY_LOCAL_MACHINE), through which the browser creates a helper for each window.
#pragma once

#include <string>

namespace browser {

// The helper's key below HKEY_LOCAL_MACHINE: the helpers' key, "\", the class identifier.
std::string HelperKeyPath();

// Creates the key (again: its default value is then set anew) with the default value
// "Kestrova_Helper". Throws platform::RegistryError when the key cannot be created or its value
// cannot be written, as without write access to HKEY_LOCAL_MACHINE: a registration that leaves
// the browser without its helper must not look like a success.
void RegisterHelper();

// Deletes the key with any subkeys. A key that is absent, or that cannot be deleted, is no error.
void UnregisterHelper();

// The helper class's registry work after the class's own keys (ClassInfo::update_registry).
void UpdateHelperRegistry(bool register_server);

}  // namespace browser
