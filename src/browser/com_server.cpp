#include "browser/com_server.h"

#include <algorithm>

#include "browser/ids.h"
#include "platform/com/class_factory.h"
#include "platform/win32/modules.h"
#include "platform/win32/registry.h"

namespace browser {
namespace {

// The library's own path, for the registry.
std::string LibraryPath() {
  char path[4096];
  const DWORD n = GetModuleFileNameA(ModuleFromAddress(reinterpret_cast<const void*>(&LibraryPath)),
                                     path, sizeof path);
  return std::string(path, n);
}

bool SetString(HKEY root, const std::string& key, const char* name, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                      nullptr) != ERROR_SUCCESS)
    return false;
  const LONG result =
      RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
  RegCloseKey(handle);
  return result == ERROR_SUCCESS;
}

void DeleteTree(HKEY root, const std::string& key) {
  RegDeleteTreeA(root, key.c_str());
}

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
      return E_UNEXPECTED;
    }
  }
  HRESULT LockServer(BOOL lock) override {
    server_.Lock(lock != FALSE);
    return S_OK;
  }

 private:
  ~ClassFactory() { server_.ObjectDestroyed(); }

  ComServer& server_;
  ClassInfo info_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace

void ComServer::AddClass(ClassInfo info) {
  std::lock_guard lock(mutex_);
  classes_.push_back(std::move(info));
}

void ComServer::RemoveClasses() {
  std::lock_guard lock(mutex_);
  classes_.clear();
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
    auto* factory = new ClassFactory(*this, std::move(info));
    const HRESULT result = factory->QueryInterface(iid, object);
    factory->Release();
    return result;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComServer::CanUnloadNow() const {
  return objects_.load() == 0 && locks_.load() == 0 ? S_OK : S_FALSE;
}

HRESULT ComServer::RegisterServer() {
  const std::string path = LibraryPath();
  const std::string dir = path.substr(0, path.rfind('/') + 1);
  const std::string lib = "TypeLib\\" + platform::StringFromGUID(kTypeLibId);
  bool ok =
      SetString(HKEY_CLASSES_ROOT, lib + "\\1.0", "", std::string(kTypeLibName) + " Library") &&
      SetString(HKEY_CLASSES_ROOT, lib + "\\1.0\\0\\win32", "", path) &&
      SetString(HKEY_CLASSES_ROOT, lib + "\\1.0\\FLAGS", "", "0") &&
      SetString(HKEY_CLASSES_ROOT, lib + "\\1.0\\HELPDIR", "", dir);
  for (const ClassInfo& info : Classes()) {
    const std::string clsid = platform::StringFromGUID(info.clsid);
    const std::string key = "CLSID\\" + clsid;
    ok = ok && SetString(HKEY_CLASSES_ROOT, key, "", info.description) &&
         SetString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "", path) &&
         SetString(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel", "Apartment");
    if (const std::string prog_id = ProgId(info); ok && !prog_id.empty()) {
      ok = SetString(HKEY_CLASSES_ROOT, key + "\\ProgID", "", prog_id) &&
           SetString(HKEY_CLASSES_ROOT, prog_id, "", info.description) &&
           SetString(HKEY_CLASSES_ROOT, prog_id + "\\CLSID", "", clsid);
    }
    if (!ok) break;
    try {
      if (info.update_registry) info.update_registry(true);
    } catch (...) {
      ok = false;
    }
  }
  return ok ? S_OK : E_FAIL;
}

HRESULT ComServer::UnregisterServer() {
  bool ok = true;
  for (const ClassInfo& info : Classes()) {
    DeleteTree(HKEY_CLASSES_ROOT, "CLSID\\" + platform::StringFromGUID(info.clsid));
    if (const std::string prog_id = ProgId(info); !prog_id.empty())
      DeleteTree(HKEY_CLASSES_ROOT, prog_id);
    try {
      if (info.update_registry) info.update_registry(false);
    } catch (...) {
      ok = false;
    }
  }
  DeleteTree(HKEY_CLASSES_ROOT, "TypeLib\\" + platform::StringFromGUID(kTypeLibId));
  return ok ? S_OK : E_FAIL;
}

}  // namespace browser
