// Type libraries: the description of a library's automation classes and their interfaces,
// written in a small subset of the interface definition language and read at run time.
//
// The text holds one library: its attributes (uuid, version, lcid, helpstring), then interfaces
// and classes. An interface derives from IDispatch or IUnknown and may be dual and
// oleautomation; its members are HRESULT methods, property getters (propget) and setters
// (propput), each with a dispatch id. Parameters are [in], [out] or [out, retval], of the
// automation types BSTR, IDispatch*, IUnknown*, VARIANT, VARIANT_BOOL, long, short, double;
// an out parameter is a pointer to one of them, and a retval comes last. A class (coclass)
// lists its interfaces, one of them [default]; it is creatable unless [noncreatable].
// Comments are // and /* */. Names are compared ignoring ASCII case, as dispatch names are.
//
// Registering writes HKEY_CLASSES_ROOT\TypeLib\{id}\<version> (the help string, the file under
// its locale in hexadecimal and "win32", FLAGS, HELPDIR) and, for each interface that can be
// reached through IDispatch, Interface\{iid} (its name, its TypeLib with the Version).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/dispatch.h"

namespace platform {

// A text that is not a type library; the message says which line and what.
class TypeLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TypeVersion {
  WORD major = 1;
  WORD minor = 0;
  std::string Text() const { return std::to_string(major) + "." + std::to_string(minor); }
};

struct TypeParameter {
  std::string name;
  VARTYPE type = VT_EMPTY;  // VT_BSTR, VT_DISPATCH, VT_UNKNOWN, VT_VARIANT, VT_BOOL, VT_I4...
  bool out = false;         // passed by pointer; [in] otherwise
  bool retval = false;      // the result of a dispatch call
};

enum class MemberKind { kMethod, kPropertyGet, kPropertyPut };

struct TypeMember {
  DISPID id = 0;
  std::string name;
  MemberKind kind = MemberKind::kMethod;
  std::vector<TypeParameter> parameters;
  std::string help;
  // The parameters that a caller passes: all but the retval.
  std::size_t InputCount() const;
};

struct TypeInterface {
  IID iid{};
  std::string name;
  std::string help;
  TypeVersion version;
  std::string base;  // "IDispatch" or "IUnknown"
  bool dual = false;
  bool oleautomation = false;
  std::vector<TypeMember> members;
  bool Dispatchable() const { return base == "IDispatch"; }
};

struct TypeClass {
  CLSID clsid{};
  std::string name;
  std::string help;
  TypeVersion version;
  bool creatable = true;
  std::string default_interface;
  std::vector<std::string> interfaces;
};

struct TypeLibrary {
  GUID id{};
  std::string name;
  std::string help;
  TypeVersion version;
  LCID lcid = 0;
  std::vector<TypeInterface> interfaces;
  std::vector<TypeClass> classes;

  const TypeInterface* FindInterface(std::string_view name) const;
  const TypeClass* FindClass(std::string_view name) const;
};

// Throws TypeLibraryError.
TypeLibrary ParseTypeLibrary(std::string_view text);

// Throws RegistryError (win32/registry_access.h) when a key cannot be written.
void RegisterTypeLibrary(const TypeLibrary& library, const std::string& file);
// Deletes what registering wrote; what is absent is passed over.
void UnregisterTypeLibrary(const TypeLibrary& library);

}  // namespace platform
