// The library's entries in the browser's context menu: one key per entry under
// HKEY_CURRENT_USER's MenuExt key, named by the entry's caption in the system code page, whose
// default value is the URL of the script that the browser runs for it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/browser/registry_keys.h"

namespace browser {

inline constexpr int kMenuExtCount = 4;

// The script resource of entry `index` (1 to 4): PageToTrad, PageToSim, ClipToTrad, ClipToSim.
const char* MenuExtScript(int index);

// The caption of entry `index` (1 to 4) for a system code page: Big5 for 950, GBK for 936 and
// 54936, English for any other. It is also the name of the entry's key.
std::string MenuExtCaption(int index, unsigned code_page);
// The same for the system code page that start-up recorded.
std::string MenuExtCaption(int index);

// "res://" + the library's file name + "/RT_HTML/" + the script of entry `index`.
std::string MenuExtUrl(const std::string& library_file, int index);

// Creates or updates one entry: the URL as its default value, `Context` and `Flags` as four
// bytes of REG_BINARY each. Throws platform::RegistryError "Failed to set data for '...'" when
// the key cannot be made or a value written.
void RegisterMenuExt(const std::string& caption, const std::string& url, std::int32_t context,
                     std::int32_t flags);

// Deletes one entry's key with its subkeys; true when it was there and is gone.
bool UnregisterMenuExt(const std::string& caption);

}  // namespace browser
