/*
 * Answers COM's requests for class objects from a list of ClassInfo, and writes or removes the
 * registry keys that let COM find the library. GetClassObject wraps a matching entry in a
 * ClassFactory, whose CreateInstance runs the entry's create function. Factories count as live
 * objects while they exist, and CanUnloadNow reads that count together with the locks. Classes and
 * type library are guarded by one mutex, and readers take a copy, so callbacks run without the
 * lock held.
 */
#include "browser/com_server.h"

#include <algorithm>

#include "browser/ids.h"
#include "browser/library_file.h"
#include "platform/com/class_factory.h"
#include "platform/win32/registry_access.h"

namespace browser {
namespace {

// Writes one string value, creating the key; throws when either fails.
void WriteString(HKEY root, const std::string& key, const char* name, const std::string& value) {
  platform::Registry registry(root);
  if (!registry.OpenKey(key, true))
    throw platform::RegistryError("Error creating system registry entry");
  registry.WriteString(name, value);
}

// With the class name "ConFace" this gives "Kestrova.ConFace". An empty answer means that the
// class has no ProgID keys, and both registration and removal test for it.
std::string ProgId(const ClassInfo& info) {
  return info.class_name.empty() ? std::string()
                                 : std::string(kTypeLibName) + "." + info.class_name;
}

class ClassFactory final : public IClassFactory {
 public:
  ClassFactory(ComServer& server, ClassInfo info) : server_(server), info_(std::move(info)) {
    server_.ObjectCreated();
  }

  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *object = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is kept in a local because the object, and refs_ with it, is gone after the
    // delete.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!info_.create) return E_NOTIMPL;
    try {
      return info_.create(iid, object);
    } catch (...) {
      // An exception must not cross a COM interface, so whatever the create function throws ends
      // as a plain result.
      return E_UNEXPECTED;
    }
  }
  HRESULT LockServer(BOOL lock) override {
    server_.Lock(lock != FALSE);
    return S_OK;
  }

 private:
  // Private, so that only Release can end a factory; it pairs with the count taken in the
  // constructor.
  ~ClassFactory() { server_.ObjectDestroyed(); }

  ComServer& server_;
  // The factory's own copy, so it keeps working after RemoveClasses has emptied the list.
  ClassInfo info_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace

void ComServer::AddClass(ClassInfo info) {
  std::lock_guard lock(mutex_);
  classes_.push_back(std::move(info));
}

void ComServer::SetTypeLibrary(std::shared_ptr<const platform::TypeLibrary> library) {
  std::lock_guard lock(mutex_);
  type_library_ = std::move(library);
}

void ComServer::RemoveClasses() {
  std::lock_guard lock(mutex_);
  classes_.clear();
  type_library_.reset();
}

std::shared_ptr<const platform::TypeLibrary> ComServer::TypeLibrary() const {
  std::lock_guard lock(mutex_);
  return type_library_;
}

std::vector<ClassInfo> ComServer::Classes() const {
  std::lock_guard lock(mutex_);
  return classes_;
}

HRESULT ComServer::GetClassObject(const CLSID& clsid, const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (ClassInfo& info : Classes()) {
    if (info.clsid != clsid) continue;
    // Moving from the entry is harmless to the server, because Classes() returned a copy of its
    // list.
    auto* factory = new ClassFactory(*this, std::move(info));
    const HRESULT result = factory->QueryInterface(iid, object);
    // Gives up the creator's reference. When the interface was found the count went from 1 to 2
    // and now returns to 1, the caller's; otherwise it falls to 0 and the factory deletes itself.
    factory->Release();
    return result;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComServer::CanUnloadNow() const {
  return objects_.load() == 0 && locks_.load() == 0 ? S_OK : S_FALSE;
}

HRESULT ComServer::RegisterServer() {
  try {
    const std::string path = GetLibraryFileName();
    const std::shared_ptr<const platform::TypeLibrary> library = TypeLibrary();
    if (library) platform::RegisterTypeLibrary(*library, path);
    for (const ClassInfo& info : Classes()) {
      const std::string clsid = platform::StringFromGUID(info.clsid);
      const std::string key = "CLSID\\" + clsid;
      WriteString(HKEY_CLASSES_ROOT, key, "", info.description);
      WriteString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "", path);
      WriteString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel", "Apartment");
      if (const std::string prog_id = ProgId(info); !prog_id.empty()) {
        WriteString(HKEY_CLASSES_ROOT, key + "\\ProgID", "", prog_id);
        WriteString(HKEY_CLASSES_ROOT, prog_id, "", info.description);
        // The two names point at each other: the CLSID key gives the ProgID, and the ProgID key
        // leads back to the CLSID.
        WriteString(HKEY_CLASSES_ROOT, prog_id + "\\Clsid", "", clsid);
      }
      // The TypeLib key needs the library's identifier, so without a type library neither of these
      // two keys is written.
      if (!info.version.empty() && library) {
        WriteString(HKEY_CLASSES_ROOT, key + "\\Version", "", info.version);
        WriteString(HKEY_CLASSES_ROOT, key + "\\TypeLib", "",
                    platform::StringFromGUID(library->id));
      }
      if (info.update_registry) info.update_registry(true);
    }
    return S_OK;
  } catch (...) {
    // The first failure ends registration, unlike removal below; keys written before it stay in
    // place.
    return E_FAIL;
  }
}

HRESULT ComServer::UnregisterServer() {
  // Every class is unregistered even after one fails, so that as little as possible stays.
  bool ok = true;
  if (const std::shared_ptr<const platform::TypeLibrary> library = TypeLibrary())
    platform::UnregisterTypeLibrary(*library);
  platform::Registry classes(HKEY_CLASSES_ROOT);
  // A key that is not there is no failure; one that stays is (a registry that cannot be saved).
  const auto remove = [&](const std::string& path) {
    if (!classes.DeleteKey(path) && classes.KeyExists(path)) ok = false;
  };
  for (const ClassInfo& info : Classes()) {
    remove("CLSID\\" + platform::StringFromGUID(info.clsid));
    // Without the test, a class that has no ProgID would ask for the deletion of an empty path.
    if (const std::string prog_id = ProgId(info); !prog_id.empty()) remove(prog_id);
    try {
      if (info.update_registry) info.update_registry(false);
    } catch (...) {
      ok = false;
    }
  }
  return ok ? S_OK : E_FAIL;
}

}  // namespace browser
