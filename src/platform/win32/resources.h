// Resources compiled into a module (see cmake/embed_resources.cmake) and their lookup.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

struct ResourceItem {
  const char* type;  // "RCDATA", "HTML", ...
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

using ResourceTable = std::span<const ResourceItem>;

// Finds a resource by type and name, both compared ignoring ASCII case.
std::optional<std::string_view> FindResourceData(ResourceTable table, std::string_view type,
                                                 std::string_view name);

}  // namespace platform
