#include "platform/win32/resources.h"

#include <algorithm>

namespace platform {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::string_view> FindResourceData(ResourceTable table, std::string_view type,
                                                 std::string_view name) {
  for (const ResourceItem& item : table) {
    if (EqualIgnoringCase(item.type, type) && EqualIgnoringCase(item.name, name))
      return std::string_view(reinterpret_cast<const char*>(item.data), item.size);
  }
  return std::nullopt;
}

}  // namespace platform
