/*
 * Wraps the registry calls around root_ and at most one open key, key_. OpenKey must succeed
 * before values can be read, written or deleted, while KeyExists and DeleteKey start from root_
 * and leave key_ as it is. Failures come back as false or an empty optional, except that a failed
 * write throws RegistryError.
 */
#include "platform/win32/registry_access.h"

namespace platform {
namespace {

bool Succeeded(LONG result) {
  return result == static_cast<LONG>(ERROR_SUCCESS);
}

}  // namespace

// The previous key is closed first, so a failed open leaves none open. Full rights are requested
// even for reading, so a key that refuses writes does not open.
bool Registry::OpenKey(std::string_view path, bool create) {
  CloseKey();
  const std::string key(path);
  HKEY opened = nullptr;
  const LONG result = create
                          ? RegCreateKeyExA(root_, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_ALL_ACCESS, nullptr, &opened, nullptr)
                          : RegOpenKeyExA(root_, key.c_str(), 0, KEY_ALL_ACCESS, &opened);
  if (!Succeeded(result)) return false;
  key_ = opened;
  return true;
}

void Registry::CloseKey() {
  if (key_) RegCloseKey(key_);
  key_ = nullptr;
}

void Registry::Write(std::string_view name, DWORD type, const void* data, std::size_t size) {
  const std::string value_name(name);
  if (!key_ || !Succeeded(RegSetValueExA(key_, value_name.c_str(), 0, type,
                                         static_cast<const BYTE*>(data), static_cast<DWORD>(size))))
    throw RegistryError("Failed to set data for '" + value_name + "'");
}

void Registry::WriteString(std::string_view name, std::string_view value) {
  const std::string text(value);
  // The size counts the terminating NUL: "abc" is stored as 4 bytes.
  Write(name, REG_SZ, text.c_str(), text.size() + 1);
}

void Registry::WriteBinaryInteger(std::string_view name, std::int32_t value) {
  // Goes through unsigned so that the shifts work on plain bits; the low byte comes first, so 258
  // becomes 02 01 00 00.
  const auto bits = static_cast<std::uint32_t>(value);
  const BYTE bytes[4] = {static_cast<BYTE>(bits), static_cast<BYTE>(bits >> 8),
                         static_cast<BYTE>(bits >> 16), static_cast<BYTE>(bits >> 24)};
  Write(name, REG_BINARY, bytes, sizeof bytes);
}

std::optional<std::string> Registry::ReadString(std::string_view name) const {
  if (!key_) return std::nullopt;
  const std::string value_name(name);
  DWORD type = 0;
  DWORD size = 0;
  if (!Succeeded(RegQueryValueExA(key_, value_name.c_str(), nullptr, &type, nullptr, &size)) ||
      type != REG_SZ)
    return std::nullopt;
  std::string text(size, '\0');
  if (!Succeeded(RegQueryValueExA(key_, value_name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(text.data()), &size)))
    return std::nullopt;
  // The value may have shrunk since the size was asked for; one that grew fails the second call
  // instead.
  text.resize(size);
  if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

bool Registry::DeleteValue(std::string_view name) {
  const std::string value_name(name);
  return key_ && Succeeded(RegDeleteValueA(key_, value_name.c_str()));
}

bool Registry::KeyExists(std::string_view path) const {
  const std::string key(path);
  HKEY opened = nullptr;
  if (!Succeeded(RegOpenKeyExA(root_, key.c_str(), 0, KEY_ALL_ACCESS, &opened))) return false;
  RegCloseKey(opened);
  return true;
}

// Removes the subkeys too. A path of backslashes alone is refused, since empty parts are skipped
// and it would name the root.
bool Registry::DeleteKey(std::string_view path) {
  const std::string key(path);
  // An empty path would empty the root itself.
  return !key.empty() && key.find_first_not_of('\\') != std::string::npos &&
         Succeeded(RegDeleteTreeA(root_, key.c_str()));
}

}  // namespace platform
