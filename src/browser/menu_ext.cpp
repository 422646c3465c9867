#include "browser/menu_ext.h"

#include "browser/shared_state.h"
#include "platform/text_language.h"
#include "platform/win32/registry_access.h"

namespace browser {
namespace {

constexpr const char* kScripts[kMenuExtCount] = {"PageToTrad", "PageToSim", "ClipToTrad",
                                                 "ClipToSim"};

constexpr const char* kEnglish[kMenuExtCount] = {
    "Display:  Traditional Chinese",
    "Display:  Simplified Chinese",
    "Clipboard: Simp > Trad Chinese",
    "Clipboard: Trad > Simp Chinese",
};

// In Big5.
constexpr const char* kTraditional[kMenuExtCount] = {
    "\xBA\xF4\xAD\xB6:  [\xC1\x63\xC5\xE9] \xC5\xE3\xA5\xDC",          // 網頁:  [繁體] 顯示
    "\xBA\xF4\xAD\xB6:  [\xC2\xB2\xC5\xE9] \xC5\xE3\xA5\xDC",          // 網頁:  [簡體] 顯示
    "\xB0\xC5\xB6\x4B\xC3\xAF\xA4\xE5\xA6\x72:  \xC2\xB2 > \xC1\x63",  // 剪貼簿文字:  簡 > 繁
    "\xB0\xC5\xB6\x4B\xC3\xAF\xA4\xE5\xA6\x72:  \xC1\x63 > \xC2\xB2",  // 剪貼簿文字:  繁 > 簡
};

// In GBK.
constexpr const char* kSimplified[kMenuExtCount] = {
    "\xCD\xF8\xD2\xB3:  [\xB7\xB1\xCC\xE5] \xCF\xD4\xCA\xBE",          // 网页:  [繁体] 显示
    "\xCD\xF8\xD2\xB3:  [\xBC\xF2\xCC\xE5] \xCF\xD4\xCA\xBE",          // 网页:  [简体] 显示
    "\xBC\xF4\xCC\xF9\xB0\xE5\xCE\xC4\xD7\xD6:  \xBC\xF2 > \xB7\xB1",  // 剪贴板文字:  简 > 繁
    "\xBC\xF4\xCC\xF9\xB0\xE5\xCE\xC4\xD7\xD6:  \xB7\xB1 > \xBC\xF2",  // 剪贴板文字:  繁 > 简
};

std::string EntryKey(const std::string& caption) {
  return std::string(kMenuExtKey) + "\\" + caption;
}

}  // namespace

const char* MenuExtScript(int index) {
  return kScripts[index - 1];
}

std::string MenuExtCaption(int index, unsigned code_page) {
  return platform::InLanguageOf(code_page, kEnglish, kTraditional, kSimplified)[index - 1];
}

std::string MenuExtCaption(int index) {
  return MenuExtCaption(index, SharedState::Get().SystemCodePage());
}

std::string MenuExtUrl(const std::string& library_file, int index) {
  return "res://" + library_file + "/RT_HTML/" + MenuExtScript(index);
}

void RegisterMenuExt(const std::string& caption, const std::string& url, std::int32_t context,
                     std::int32_t flags) {
  platform::Registry registry(HKEY_CURRENT_USER);
  // A key that cannot be made leaves none open: the first write then fails with its name.
  registry.OpenKey(EntryKey(caption), true);
  registry.WriteString("", url);
  registry.WriteBinaryInteger("Context", context);
  registry.WriteBinaryInteger("Flags", flags);
}

bool UnregisterMenuExt(const std::string& caption) {
  // An empty caption would name the MenuExt key itself, with every other program's entries.
  return !caption.empty() && platform::Registry(HKEY_CURRENT_USER).DeleteKey(EntryKey(caption));
}

}  // namespace browser
