// Resources compiled into a module (see cmake/embed_resources.cmake) and their lookup.
//
// A resource has a type, a name and a language. Types and names are text compared ignoring
// ASCII case: the numeric types of Windows are written by their names without the "RT_"
// ("RCDATA" for RT_RCDATA), so a type given by name, such as "RT_HTML", is another type.
// Languages are Windows language identifiers (1028 Chinese, Taiwan); 0 is neutral.
//
// Each table that a module embeds is also listed in the module's image (an ELF note), so that
// the resources of any loaded module can be found from its handle, as on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/win32/modules.h"

namespace platform {

struct ResourceItem {
  const char* type;
  const char* name;
  WORD language;
  const unsigned char* data;
  std::size_t size;
};

using ResourceTable = std::span<const ResourceItem>;

// What each embedded table puts in its module's image for FindModuleResource: a note named
// kResourceNoteName of type kResourceNoteType whose four bytes are the offset from themselves
// to the table's ResourceDirectory.
struct ResourceDirectory {
  const ResourceItem* items;
  std::size_t count;
};
inline constexpr char kResourceNoteName[] = "Kestrova";
inline constexpr std::uint32_t kResourceNoteType = 0x52455300;  // "RES"

// Finds a resource by type and name. With a language, only a resource of that language
// answers; without one, the first of any language, a neutral one before the others.
std::optional<std::string_view> FindResourceData(ResourceTable table, std::string_view type,
                                                 std::string_view name,
                                                 std::optional<WORD> language = std::nullopt);

// The same over every table of a loaded module (null: the program itself). The data lives as
// long as the module stays loaded.
std::optional<std::string_view> FindModuleResource(HMODULE module, std::string_view type,
                                                   std::string_view name,
                                                   std::optional<WORD> language = std::nullopt);

}  // namespace platform
