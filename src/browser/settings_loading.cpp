/*
 * Fills a Settings value from the ini file, giving most keys a fallback for when the file lacks
 * them. LoadAllSettings runs the steps in turn: caption, code page, conversion settings, user fix,
 * then automatic conversion and zoom. The loaders write into the caller's Settings, so hot keys
 * and the auto-zoom list keep their earlier contents when the file has none. Whether the helper is
 * enabled comes from the registry instead.
 */
#include "browser/settings_loading.h"

#include "browser/ids.h"
#include "browser/url_mask.h"
#include "engine/emendations.h"
#include "platform/browser/registry_keys.h"
#include "platform/com/guid.h"
#include "platform/text_language.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/registry.h"

namespace browser {
namespace {

// A stored list longer than this is a damaged file, not a user's list.
constexpr std::int32_t kMaxAutoZoomEntries = 1000;

}  // namespace

// A caption in the file wins over the built-in names. Those are ANSI bytes, Big5 for the
// traditional one and GBK for the simplified.
std::string LoadBandCaption(const engine::TCustomIniFile2& ini, unsigned system_code_page) {
  static constexpr std::string_view kEnglish = "Kestrova";
  static constexpr std::string_view kTraditional = "\xC1\x63\xC2\xB2\xC2\xE0\xB4\xAB";  // 繁簡轉換
  static constexpr std::string_view kSimplified = "\xB7\xB1\xBC\xF2\xD7\xAA\xBB\xBB";  // 繁简转换
  return ini.ReadStringValue(
      "Interface", "Caption",
      std::string(platform::InLanguageOf(system_code_page, kEnglish, kTraditional, kSimplified)));
}

void LoadConvertSettings(const engine::TCustomIniFile2& ini, Settings& settings) {
  settings.convert_on_submit = ini.ReadBoolValue("Text_Convert", "ConvertOnSubmit", true);
  settings.alter_charset = ini.ReadBoolValue("Text_Convert", "AlterWBCharset", false);
  settings.show_clip_btn = ini.ReadBoolValue("Interface", "ShowClipBtn", true);
  settings.show_zoom_btn = ini.ReadBoolValue("Interface", "ShowZoomBtn", true);
  settings.zoom_increment = ini.ReadIntegerValue("Zoom", "ZoomIncrement", 10);
  for (std::size_t n = 1; n <= settings.hot_keys.size(); ++n) {
    const std::string key = "Key" + std::to_string(n);
    // An absent key leaves its slot as it was, where reading with the fallback 0 would clear it.
    // Key1 fills slot 0.
    if (ini.HasKey("HotKeys", key))
      settings.hot_keys[n - 1] =
          static_cast<std::uint16_t>(ini.ReadIntegerValue("HotKeys", key, 0));
  }
  settings.helper_enabled = HelperRegistered();
}

void LoadAutoSettings(const engine::TCustomIniFile2& ini, Settings& settings) {
  settings.auto_convert_mode =
      static_cast<TAutoConvertMode>(ini.ReadIntegerValue("Text_Convert", "AutoConvert", 0) & 0xFF);
  settings.auto_zoom_enabled = ini.ReadBoolValue("Zoom", "AutoZoom", false);
  settings.auto_zoom_default = ini.ReadIntegerValue("Zoom", "AutoZoomToValue", 100);
  const std::int32_t count =
      std::min(ini.ReadIntegerValue("Zoom_Ex", "AutoURLCount", 0), kMaxAutoZoomEntries);
  // Also keeps a negative count from being cast to a huge size below.
  if (count <= 0) return;
  settings.auto_zoom_list.assign(static_cast<std::size_t>(count), {});
  for (std::int32_t i = 0; i < count; ++i) {
    // The file numbers entries from 1, so i = 0 reads AutoZoomValue1 and AutoZoomURL1. Order
    // matters: ApplyAutoZoom searches from the end, so higher numbers win.
    const std::string n = std::to_string(i + 1);
    TAutoZoomEntry& entry = settings.auto_zoom_list[static_cast<std::size_t>(i)];
    entry.zoom =
        static_cast<std::uint16_t>(ini.ReadIntegerValue("Zoom_Ex", "AutoZoomValue" + n, 100));
    // Cut before and after normalising, never inside a character.
    const std::string stored =
        CutAnsi(ini.ReadStringValue("Zoom_Ex", "AutoZoomURL" + n, ""), kMaxPatternBytes);
    // The second cut holds the limit whatever length UrlToMask returns.
    entry.pattern = CutAnsi(UrlToMask(stored), kMaxPatternBytes);
  }
}

void LoadAllSettings(const engine::TCustomIniFile2& ini, Settings& settings) {
  settings.band_caption = LoadBandCaption(ini, GetACP());
  settings.caption_setting = settings.band_caption;
  settings.system_code_page = GetACP();
  LoadConvertSettings(ini, settings);
  settings.user_fix_enabled = engine::ReadUserFix(ini);
  LoadAutoSettings(ini, settings);
}

// Only the existence of the helper's key counts, not its contents; a key that cannot be opened
// reads as not registered.
bool HelperRegistered() {
  HKEY helpers = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBrowserHelperObjectsKey, 0, KEY_READ, &helpers) !=
      ERROR_SUCCESS)
    return false;
  HKEY helper = nullptr;
  const bool found = RegOpenKeyExA(helpers, platform::StringFromGUID(kHelperClsid).c_str(), 0,
                                   KEY_READ, &helper) == ERROR_SUCCESS;
  if (found) RegCloseKey(helper);
  RegCloseKey(helpers);
  return found;
}

}  // namespace browser
