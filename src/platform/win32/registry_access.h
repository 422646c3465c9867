// Registry access as the product's code uses it, in the manner of the class library's registry
// object: one root key and at most one open key at a time.
//
// Every key is opened with full access (KEY_ALL_ACCESS), so under a read-only
// HKEY_LOCAL_MACHINE nothing there opens, not even to read. Paths always start at the root,
// with or without a leading "\". Keys are deleted with all their subkeys. Writing a value with
// no key open, or one that the registry refuses, throws RegistryError "Failed to set data for
// 'NAME'" (an empty NAME for the key's default value). An object is used on one thread; the
// registry below it is safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/win32/registry.h"

namespace platform {

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Registry {
 public:
  explicit Registry(HKEY root) : root_(root) {}
  ~Registry() { CloseKey(); }
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Closes the open key, then opens `path`, creating it and the keys on the way when `create`.
  // False when it does not exist (without `create`) or cannot be opened or made.
  bool OpenKey(std::string_view path, bool create);
  void CloseKey();
  bool HasOpenKey() const { return key_ != nullptr; }

  // Values of the open key; "" names the default value.
  void WriteString(std::string_view name, std::string_view value);
  // Four bytes of REG_BINARY, low byte first.
  void WriteBinaryInteger(std::string_view name, std::int32_t value);
  // A REG_SZ value's text; nullopt when there is none, or no key is open.
  std::optional<std::string> ReadString(std::string_view name) const;
  // True when the value was there and is gone.
  bool DeleteValue(std::string_view name);

  // Whether `path` exists (and opens with full access).
  bool KeyExists(std::string_view path) const;
  // Deletes `path` with everything under it; true when it was there and is gone.
  bool DeleteKey(std::string_view path);

 private:
  void Write(std::string_view name, DWORD type, const void* data, std::size_t size);

  HKEY root_;
  HKEY key_ = nullptr;
};

}  // namespace platform
