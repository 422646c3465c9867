#include "browser/auto_settings.h"

namespace browser {

// Without a settings file (before start-up, after unload) the change stays in memory.

void SetAutoConvert(TAutoConvertMode mode) {
  SharedState& state = SharedState::Get();
  state.Update([mode](Settings& s) { s.auto_convert_mode = mode; });
  if (engine::TCustomIniFile2* ini = state.SettingsIni()) {
    ini->WriteIntegerValue("Text_Convert", "AutoConvert", mode);
    ini->FlushFile();
  }
}

void SetAutoZoom(bool on) {
  SharedState& state = SharedState::Get();
  state.Update([on](Settings& s) { s.auto_zoom_enabled = on; });
  if (engine::TCustomIniFile2* ini = state.SettingsIni()) {
    ini->WriteBoolValue("Zoom", "AutoZoom", on);
    ini->FlushFile();
  }
}

}  // namespace browser
