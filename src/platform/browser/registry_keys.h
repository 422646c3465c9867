// Where the browser finds the add-ons it loads: the registry keys that an add-on's
// registration writes and that the browser reads as a window opens.
#pragma once

// Under HKEY_LOCAL_MACHINE: one value per toolbar, named by its class identifier.
inline constexpr char kToolbarListKey[] = "SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar";

// Under HKEY_LOCAL_MACHINE: one subkey per browser helper object, named by its class
// identifier.
inline constexpr char kBrowserHelperObjectsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\explorer\\Browser Helper Objects";

// Under HKEY_CURRENT_USER: one subkey per context-menu entry, named by its caption (bytes in
// the system code page), whose default value is the URL of the script that the entry runs.
inline constexpr char kMenuExtKey[] = "Software\\Microsoft\\Internet Explorer\\MenuExt";
