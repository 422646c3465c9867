// Loading the settings variables from the settings file at start-up.
#pragma once

#include "browser/shared_state.h"

namespace browser {

// The band's title for the system code page, unless [Interface] Caption gives another.
std::string LoadBandCaption(const engine::TCustomIniFile2& ini, unsigned system_code_page);

// The conversion, interface, zoom and hot-key settings, and whether the helper is registered.
void LoadConvertSettings(const engine::TCustomIniFile2& ini, Settings& settings);

// The automatic-conversion mode, the auto-zoom switch, the default zoom and the auto-zoom list.
void LoadAutoSettings(const engine::TCustomIniFile2& ini, Settings& settings);

// All of the above and UserFix, in that order, with the system code page read from the
// platform.
void LoadAllSettings(const engine::TCustomIniFile2& ini, Settings& settings);

// Whether the helper's key exists under the browser's helper objects; read without write access.
bool HelperRegistered();

}  // namespace browser
