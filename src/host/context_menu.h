// The browser's context menu as the library extends it: one key per entry under
// HKEY_CURRENT_USER's MenuExt key, named by the entry's caption (bytes in the system code page),
// whose default value is the URL of the page that the browser opens, unseen, to run the entry.
// Running an entry fetches that page (a res: URL) and runs its scripts in a script engine of
// their own, where external.menuArguments is the window object of the page under the menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"

namespace host {

struct MenuEntry {
  std::string caption;  // as the registry holds it
  std::string url;
};

std::vector<MenuEntry> MenuEntries();

// The entry of the caption, given as UTF-8 and looked for in the system code page (ignoring the
// case of ASCII letters, as the registry does).
std::optional<MenuEntry> FindMenuEntryByCaption(const std::string& caption);
// The first entry whose URL names the script `name` as its last part, ignoring case.
std::optional<MenuEntry> FindMenuEntryByScript(const std::string& name);

// Runs the entry's page scripts in order; false with `error` ("NAME:LINE: Error: message", or
// why the page cannot be had) at the first that fails.
bool RunMenuEntry(const MenuEntry& entry, IDispatch* window, std::string& error);

}  // namespace host
