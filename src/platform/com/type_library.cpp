#include "platform/com/type_library.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/com/guid.h"
#include "platform/win32/registry_access.h"

namespace platform {
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The automation types that a parameter may have, by their names in the text.
constexpr std::pair<std::string_view, VARTYPE> kTypes[] = {
    {"BSTR", VT_BSTR},       {"IDispatch", VT_DISPATCH}, {"IUnknown", VT_UNKNOWN},
    {"VARIANT", VT_VARIANT}, {"VARIANT_BOOL", VT_BOOL},  {"long", VT_I4},
    {"short", VT_I2},        {"double", VT_R8},
};

// A reader of the text, a token at a time; every failure names the line.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  [[noreturn]] void Fail(const std::string& what) const { FailAt(line_, what); }
  [[noreturn]] static void FailAt(int line, const std::string& what) {
    throw TypeLibraryError("line " + std::to_string(line) + ": " + what);
  }

  // Skips blanks and comments; true when text is left.
  bool More() {
    for (;;) {
      while (at_ < text_.size() &&
             (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
        if (text_[at_++] == '\n') ++line_;
      if (text_.substr(at_).starts_with("//")) {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else if (text_.substr(at_).starts_with("/*")) {
        const std::size_t end = text_.find("*/", at_ + 2);
        if (end == std::string_view::npos) Fail("a comment that does not end");
        line_ +=
            static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                                        text_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        at_ = end + 2;
      } else {
        return at_ < text_.size();
      }
    }
  }

  bool Peek(char c) { return More() && text_[at_] == c; }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++at_;
    return true;
  }
  void Expect(char c) {
    if (!Take(c)) Fail(std::string("expected '") + c + "'");
  }

  std::string Name() {
    if (!More() || !IsNameChar(text_[at_])) Fail("expected a name");
    const std::size_t start = at_;
    while (at_ < text_.size() && IsNameChar(text_[at_])) ++at_;
    return std::string(text_.substr(start, at_ - start));
  }
  void ExpectWord(std::string_view word) {
    if (Name() != word) Fail("expected '" + std::string(word) + "'");
  }

  // The text of an attribute's argument: a quoted string unquoted, anything else as it stands.
  std::string Argument() {
    Expect('(');
    std::string value;
    if (Take('"')) {
      for (; at_ < text_.size() && text_[at_] != '"'; ++at_) {
        if (text_[at_] == '\n') Fail("a string that does not end on its line");
        if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
        value += text_[at_];
      }
      Expect('"');
    } else {
      const std::size_t end = text_.find(')', at_);
      if (end == std::string_view::npos) Fail("expected ')'");
      value = std::string(text_.substr(at_, end - at_));
      at_ = end;
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t") + 1);
    }
    Expect(')');
    return value;
  }

  int line() const { return line_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
};

// One [ ... ] list: each attribute with its argument ("" when it has none).
using Attributes = std::vector<std::pair<std::string, std::string>>;

Attributes ReadAttributes(Reader& in) {
  Attributes attributes;
  if (!in.Take('[')) return attributes;
  do {
    std::string name = in.Name();
    std::string argument = in.Peek('(') ? in.Argument() : std::string();
    attributes.emplace_back(std::move(name), std::move(argument));
  } while (in.Take(','));
  in.Expect(']');
  return attributes;
}

GUID ParseUuid(Reader& in, const std::string& text) {
  const std::optional<GUID> guid = ParseGUID("{" + text + "}");
  if (!guid) in.Fail("uuid(" + text + ") is not a GUID");
  return *guid;
}

TypeVersion ParseVersion(Reader& in, const std::string& text) {
  TypeVersion version;
  const char* end = text.data() + text.size();
  const auto major = std::from_chars(text.data(), end, version.major);
  const bool ok = major.ec == std::errc() && major.ptr != end && *major.ptr == '.' &&
                  std::from_chars(major.ptr + 1, end, version.minor).ptr == end &&
                  major.ptr + 1 != end;
  if (!ok) in.Fail("version(" + text + ") is not MAJOR.MINOR");
  return version;
}

std::uint32_t ParseNumber(Reader& in, const std::string& text) {
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const char* begin = text.data() + (hex ? 2 : 0);
  const char* end = text.data() + text.size();
  std::uint32_t value = 0;
  if (begin == end || std::from_chars(begin, end, value, hex ? 16 : 10).ptr != end)
    in.Fail("'" + text + "' is not a number");
  return value;
}

// Calls `take` for each attribute; `take` answers whether it knew it.
template <typename Take>
void Apply(Reader& in, const Attributes& attributes, const char* where, Take take) {
  for (const auto& [name, argument] : attributes)
    if (!take(name, argument)) in.Fail("the attribute '" + name + "' does not belong to " + where);
}

TypeParameter ReadParameter(Reader& in) {
  TypeParameter parameter;
  bool in_flag = false;
  Apply(in, ReadAttributes(in), "a parameter", [&](const std::string& name, const std::string&) {
    if (name == "in") return in_flag = true;
    if (name == "out") return parameter.out = true;
    if (name == "retval") return parameter.retval = true;
    return false;
  });
  const std::string type = in.Name();
  const auto known = std::ranges::find(kTypes, type, &std::pair<std::string_view, VARTYPE>::first);
  if (known == std::end(kTypes)) in.Fail("the type '" + type + "' is not an automation type");
  parameter.type = known->second;
  int stars = 0;
  while (in.Take('*')) ++stars;
  parameter.name = in.Name();
  // An interface is passed as a pointer, and an [out] parameter as a pointer to its value.
  const bool interface = parameter.type == VT_DISPATCH || parameter.type == VT_UNKNOWN;
  if (in_flag == parameter.out) in.Fail(parameter.name + " must be either [in] or [out]");
  if (parameter.retval && !parameter.out) in.Fail(parameter.name + " is a retval but not [out]");
  if (stars != (interface ? 1 : 0) + (parameter.out ? 1 : 0))
    in.Fail(parameter.name + ": the wrong number of '*' for " + type +
            (parameter.out ? " [out]" : " [in]"));
  return parameter;
}

TypeMember ReadMember(Reader& in, const Attributes& attributes) {
  TypeMember member;
  bool has_id = false;
  Apply(in, attributes, "a method", [&](const std::string& name, const std::string& argument) {
    if (name == "id") {
      member.id = static_cast<DISPID>(ParseNumber(in, argument));
      return has_id = true;
    }
    if (name == "propget") return (member.kind = MemberKind::kPropertyGet), true;
    if (name == "propput") return (member.kind = MemberKind::kPropertyPut), true;
    if (name == "helpstring") return (member.help = argument), true;
    return false;
  });
  if (in.Name() != "HRESULT") in.Fail("a method returns HRESULT");
  member.name = in.Name();
  if (!has_id) in.Fail(member.name + " has no id()");
  in.Expect('(');
  if (!in.Take(')')) {
    if (in.Peek('[')) {
      do member.parameters.push_back(ReadParameter(in));
      while (in.Take(','));
    } else {
      in.ExpectWord("void");
    }
    in.Expect(')');
  }
  in.Expect(';');
  for (std::size_t i = 0; i < member.parameters.size(); ++i)
    if (member.parameters[i].retval && i + 1 != member.parameters.size())
      in.Fail(member.name + ": the retval must come last");
  const bool gets = member.kind == MemberKind::kPropertyGet;
  if (gets && (member.parameters.empty() || !member.parameters.back().retval))
    in.Fail(member.name + ": a propget gives its value as a retval");
  if (member.kind == MemberKind::kPropertyPut && member.InputCount() == 0)
    in.Fail(member.name + ": a propput takes its value");
  return member;
}

TypeInterface ReadInterface(Reader& in, const Attributes& attributes) {
  TypeInterface interface;
  bool has_uuid = false;
  Apply(in, attributes, "an interface", [&](const std::string& name, const std::string& arg) {
    if (name == "uuid") return (interface.iid = ParseUuid(in, arg)), has_uuid = true;
    if (name == "version") return (interface.version = ParseVersion(in, arg)), true;
    if (name == "helpstring") return (interface.help = arg), true;
    if (name == "dual") return interface.dual = true;
    if (name == "oleautomation") return interface.oleautomation = true;
    return false;
  });
  interface.name = in.Name();
  if (!has_uuid) in.Fail(interface.name + " has no uuid()");
  in.Expect(':');
  interface.base = in.Name();
  if (interface.base != "IDispatch" && interface.base != "IUnknown")
    in.Fail(interface.name + " must derive from IDispatch or IUnknown");
  if (interface.dual && !interface.Dispatchable())
    in.Fail(interface.name + " is dual but does not derive from IDispatch");
  in.Expect('{');
  while (!in.Take('}')) {
    TypeMember member = ReadMember(in, ReadAttributes(in));
    for (const TypeMember& other : interface.members) {
      // A property's getter and setter share one id and one name; nothing else does.
      const bool pair = other.kind != member.kind && other.kind != MemberKind::kMethod &&
                        member.kind != MemberKind::kMethod;
      if ((other.id == member.id || EqualIgnoringAsciiCase(other.name, member.name)) &&
          !(pair && other.id == member.id && EqualIgnoringAsciiCase(other.name, member.name)))
        in.Fail(member.name + " has the id or the name of " + other.name);
    }
    interface.members.push_back(std::move(member));
  }
  in.Expect(';');
  return interface;
}

TypeClass ReadClass(Reader& in, const Attributes& attributes, const TypeLibrary& library) {
  TypeClass type_class;
  bool has_uuid = false;
  Apply(in, attributes, "a coclass", [&](const std::string& name, const std::string& arg) {
    if (name == "uuid") return (type_class.clsid = ParseUuid(in, arg)), has_uuid = true;
    if (name == "version") return (type_class.version = ParseVersion(in, arg)), true;
    if (name == "helpstring") return (type_class.help = arg), true;
    if (name == "noncreatable") {
      type_class.creatable = false;
      return true;
    }
    return false;
  });
  type_class.name = in.Name();
  if (!has_uuid) in.Fail(type_class.name + " has no uuid()");
  in.Expect('{');
  while (!in.Take('}')) {
    bool is_default = false;
    Apply(in, ReadAttributes(in), "a class's interface",
          [&](const std::string& name, const std::string&) {
            return name == "default" && (is_default = true);
          });
    in.ExpectWord("interface");
    const std::string name = in.Name();
    in.Expect(';');
    if (!library.FindInterface(name)) in.Fail(type_class.name + ": no interface " + name);
    type_class.interfaces.push_back(name);
    if (is_default) type_class.default_interface = name;
  }
  in.Expect(';');
  if (type_class.interfaces.empty()) in.Fail(type_class.name + " lists no interface");
  if (type_class.default_interface.empty())
    type_class.default_interface = type_class.interfaces.front();
  return type_class;
}

std::string HexLcid(LCID lcid) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(lcid));
  return text;
}

void WriteKey(const std::string& path, const char* name, const std::string& value) {
  Registry registry(HKEY_CLASSES_ROOT);
  registry.OpenKey(path, true);
  registry.WriteString(name, value);
}

}  // namespace

std::size_t TypeMember::InputCount() const {
  return static_cast<std::size_t>(std::ranges::count_if(
      parameters, [](const TypeParameter& parameter) { return !parameter.retval; }));
}

const TypeInterface* TypeLibrary::FindInterface(std::string_view wanted) const {
  for (const TypeInterface& interface : interfaces)
    if (EqualIgnoringAsciiCase(interface.name, wanted)) return &interface;
  return nullptr;
}

const TypeClass* TypeLibrary::FindClass(std::string_view wanted) const {
  for (const TypeClass& type_class : classes)
    if (EqualIgnoringAsciiCase(type_class.name, wanted)) return &type_class;
  return nullptr;
}

TypeLibrary ParseTypeLibrary(std::string_view text) {
  Reader in(text);
  TypeLibrary library;
  bool has_uuid = false;
  Apply(in, ReadAttributes(in), "the library",
        [&](const std::string& name, const std::string& arg) {
          if (name == "uuid") return (library.id = ParseUuid(in, arg)), has_uuid = true;
          if (name == "version") return (library.version = ParseVersion(in, arg)), true;
          if (name == "lcid") return (library.lcid = ParseNumber(in, arg)), true;
          if (name == "helpstring") return (library.help = arg), true;
          return false;
        });
  in.ExpectWord("library");
  library.name = in.Name();
  if (!has_uuid) in.Fail(library.name + " has no uuid()");
  in.Expect('{');
  while (!in.Take('}')) {
    const Attributes attributes = ReadAttributes(in);
    in.More();
    const int line = in.line();
    const std::string word = in.Name();
    std::string name;
    if (word == "interface") {
      library.interfaces.push_back(ReadInterface(in, attributes));
      name = library.interfaces.back().name;
      if (library.FindInterface(name) != &library.interfaces.back())
        Reader::FailAt(line, "a second interface " + name);
    } else if (word == "coclass") {
      library.classes.push_back(ReadClass(in, attributes, library));
      name = library.classes.back().name;
      if (library.FindClass(name) != &library.classes.back())
        Reader::FailAt(line, "a second coclass " + name);
    } else {
      Reader::FailAt(line, "'" + word + "' is neither an interface nor a coclass");
    }
  }
  in.Take(';');
  if (in.More()) in.Fail("text after the library");
  return library;
}

void RegisterTypeLibrary(const TypeLibrary& library, const std::string& file) {
  const std::string id = StringFromGUID(library.id);
  const std::string key = "TypeLib\\" + id + "\\" + library.version.Text();
  WriteKey(key, "", library.help);
  WriteKey(key + "\\" + HexLcid(library.lcid) + "\\win32", "", file);
  WriteKey(key + "\\FLAGS", "", "0");
  WriteKey(key + "\\HELPDIR", "", file.substr(0, file.rfind('/') + 1));
  for (const TypeInterface& interface : library.interfaces) {
    if (!interface.Dispatchable()) continue;
    const std::string interface_key = "Interface\\" + StringFromGUID(interface.iid);
    WriteKey(interface_key, "", interface.name);
    WriteKey(interface_key + "\\TypeLib", "", id);
    WriteKey(interface_key + "\\TypeLib", "Version", library.version.Text());
  }
}

void UnregisterTypeLibrary(const TypeLibrary& library) {
  Registry registry(HKEY_CLASSES_ROOT);
  registry.DeleteKey("TypeLib\\" + StringFromGUID(library.id));
  for (const TypeInterface& interface : library.interfaces)
    if (interface.Dispatchable()) registry.DeleteKey("Interface\\" + StringFromGUID(interface.iid));
}

}  // namespace platform
