/*
 * Lists the context menu's entries from the registry, finds one by caption or script name, and
 * runs the scripts of its page. The list is read afresh on each call, and both searches return the
 * first match in the order in which the registry enumerates the keys. A run opens the page, parses
 * it and puts its JavaScript through one engine, so a later script can use what an earlier one
 * left behind.
 */
#include "host/context_menu.h"

#include <algorithm>

#include "host/console_text.h"
#include "host/dom/document.h"
#include "host/dom/html_loader.h"
#include "host/res_url.h"
#include "host/script/script_host.h"
#include "platform/ascii_case.h"
#include "platform/browser/registry_keys.h"
#include "platform/win32/code_page_strings.h"
#include "platform/win32/registry.h"

namespace host {
namespace {

// Asks for the type and size first, then reads into a buffer of that size. A missing value, or one
// that is not REG_SZ, gives an empty string.
std::string DefaultValue(HKEY key) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key, "", nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
    return {};
  std::string text(size, '\0');
  if (RegQueryValueExA(key, "", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
      ERROR_SUCCESS)
    return {};
  // The size normally counts the terminating NUL, which must not end up in the URL. Without a NUL,
  // find gives npos and the whole text is kept.
  return text.substr(0, text.find('\0'));
}

// Whether a script element holds JavaScript: no language or type, or one that names it.
bool IsJavaScript(const dom::Node& script) {
  const std::u16string* language = script.GetAttribute("language");
  const std::u16string* type = script.GetAttribute("type");
  // The language attribute wins over type when both are there: language="vbscript" with
  // type="text/javascript" is passed over. The prefix test below also admits names with a version,
  // such as "javascript1.2".
  const std::string value = dom::AsciiLower(Utf16ToUtf8(language ? *language : type ? *type : u""));
  return value.empty() || value.starts_with("javascript") || value == "jscript" ||
         value == "text/javascript" || value == "application/javascript" || value == "text/jscript";
}

}  // namespace

std::vector<MenuEntry> MenuEntries() {
  std::vector<MenuEntry> entries;
  HKEY list = nullptr;
  // A missing key means a menu without entries, not an error.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kMenuExtKey, 0, KEY_READ, &list) != ERROR_SUCCESS)
    return entries;
  for (DWORD i = 0;; ++i) {
    char name[1024];
    // Set again on each round, because the call replaces the buffer's size with the length of the
    // name.
    DWORD size = sizeof name;
    if (RegEnumKeyExA(list, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    HKEY entry = nullptr;
    const std::string caption(name, size);
    if (RegOpenKeyExA(list, caption.c_str(), 0, KEY_READ, &entry) != ERROR_SUCCESS) continue;
    entries.push_back({caption, DefaultValue(entry)});
    RegCloseKey(entry);
  }
  RegCloseKey(list);
  return entries;
}

std::optional<MenuEntry> FindMenuEntryByCaption(const std::string& caption) {
  const DecodedUtf8 wide = Utf8ToUtf16(caption);
  if (wide.error_at != kNoError || wide.text.empty()) return std::nullopt;
  std::string bytes;
  bool lost = false;
  // A character that the code page lacks would turn into the default character and might then
  // match another caption, so a lossy conversion finds nothing.
  if (!platform::WideToCodePage(CP_ACP, wide.text, bytes, nullptr, &lost) || lost)
    return std::nullopt;
  for (MenuEntry& entry : MenuEntries())
    if (platform::EqualIgnoringAsciiCase(entry.caption, bytes)) return entry;
  return std::nullopt;
}

std::optional<MenuEntry> FindMenuEntryByScript(const std::string& name) {
  for (MenuEntry& entry : MenuEntries()) {
    // Entries whose URL does not parse as a res: URL are passed over.
    const std::optional<ResUrl> url = ParseResUrl(entry.url);
    if (url && platform::EqualIgnoringAsciiCase(url->name, name)) return entry;
  }
  return std::nullopt;
}

bool RunMenuEntry(const MenuEntry& entry, IDispatch* window, std::string& error) {
  ResPage page;
  if (!page.Open(entry.url, error)) return false;
  const std::unique_ptr<dom::Document> document = dom::ParseHtml(page.bytes());
  // Declared after the page, so that the objects it holds go before the page's module.
  script::ScriptHost engine;
  // Has to come before the first Run, as the scripts read external.menuArguments while they run.
  engine.SetMenuArguments(window);
  for (const dom::Node* script : dom::ElementsByTagName(*document, "script")) {
    if (!IsJavaScript(*script)) continue;
    // The URL serves as the script's name, which is what puts it at the front of error messages.
    const script::ScriptOutcome outcome =
        engine.Run(Utf16ToUtf8(dom::TextContent(*script)), entry.url);
    if (!outcome.ok) {
      error = outcome.error;
      return false;
    }
  }
  return true;
}

}  // namespace host
