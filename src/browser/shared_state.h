// The browser layer's process-wide state: what start-up sets up and every window's objects
// share. The one owner of that state; one mutex guards it, and it is never held while a
// message is sent, the browser is called or the engine converts.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "browser/com_server.h"
#include "engine/mem_ini_file.h"
#include "platform/win32/types.h"

namespace browser {

enum TAutoConvertMode : std::uint8_t { acNone = 0, acToSimplified = 1, acToTraditional = 2 };

struct TAutoZoomEntry {
  std::uint16_t zoom = 100;
  std::string pattern;  // a URL wildcard pattern
};

// Shortcuts: virtual-key code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0 none.
// Order: page to Traditional, page to Simplified, clipboard to Traditional, clipboard to
// Simplified, zoom in, zoom out, zoom to 100%.
using HotKeyTable = std::array<std::uint16_t, 7>;

// The settings variables, as start-up leaves them and the commands change them.
struct Settings {
  std::string module_dir;    // the library's folder, with a trailing "/"
  std::string band_caption;  // fixed for the process's life
  // [Interface] Caption as the file holds it: as loaded, then as the options dialog saved it.
  std::string caption_setting;
  unsigned system_code_page = 0;
  bool convert_on_submit = false;
  bool alter_charset = false;
  bool helper_enabled = false;
  bool show_clip_btn = false;
  bool show_zoom_btn = false;
  std::int32_t zoom_increment = 0;
  HotKeyTable hot_keys{};
  bool user_fix_enabled = false;
  TAutoConvertMode auto_convert_mode = acNone;
  bool auto_zoom_enabled = false;
  std::int32_t auto_zoom_default = 0;
  std::vector<TAutoZoomEntry> auto_zoom_list;
  std::uint8_t host_is_explorer = 0;  // 2 in Windows Explorer, where the helper does nothing
};

class SharedState {
 public:
  static SharedState& Get();

  // A copy of the settings variables, or a change to them, under the lock.
  Settings Snapshot() const;
  void Update(const std::function<void(Settings&)>& change);
  // The system code page as start-up recorded it (the platform's before start-up), without a
  // copy of the rest.
  unsigned SystemCodePage() const;

  // The settings file of the process (null before start-up and after unload). Every call on it
  // goes through the lock, so the engine and the windows can share it.
  engine::TCustomIniFile2* SettingsIni();
  void OpenSettingsIni(std::unique_ptr<engine::TMemIniFile2> ini);
  // Flushes it when this process changed it since it was read or written; drops a failure.
  void CloseSettingsIni();

  // Browsers under conversion by hand, held as plain identities without a reference.
  void AddHandConverted(const void* browser);
  void RemoveHandConverted(const void* browser);
  bool IsHandConverted(const void* browser) const;

  // The toolbar windows of the process.
  void AddBandWindow(HWND window);
  void RemoveBandWindow(HWND window);
  std::vector<HWND> BandWindows() const;

  // Set while a page conversion started by hand runs.
  std::atomic<bool> conversion_busy{false};
  // Whether the toolbar created last draws with visual styles (never here: no such library).
  std::atomic<bool> themed_toolbar{false};
  // The window of the one options dialog and of the one add-URL dialog open in the process.
  std::atomic<HWND> options_form{nullptr};
  std::atomic<HWND> add_zoom_form{nullptr};

  // The library's class factories and object counts.
  ComServer& Server() { return server_; }

  // Back to the state before start-up.
  void Clear();

 private:
  class LockedIni;
  SharedState();
  ~SharedState();

  mutable std::mutex mutex_;
  Settings settings_;
  std::unique_ptr<engine::TMemIniFile2> ini_;
  std::unique_ptr<LockedIni> locked_ini_;
  std::vector<const void*> hand_converted_;
  std::vector<HWND> band_windows_;
  ComServer server_;
};

}  // namespace browser
