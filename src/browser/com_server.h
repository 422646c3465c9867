// The library's side of an in-process COM server: its class factories, the count of live
// objects and server locks, and the registration of its classes and type library. The one
// instance belongs to the shared state.
//
// Registering writes the type library's keys, then for each class its CLSID key (the
// description), InprocServer32 (the library's file, apartment threading), the ProgID keys when
// it has a class name, Version and TypeLib when it has a version, and runs the class's own
// registry work. Unregistering deletes the same and runs the class's work to undo its own.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/guid.h"
#include "platform/com/type_library.h"
#include "platform/com/unknown.h"

namespace browser {

struct ClassInfo {
  GUID clsid;
  // With a class name the class gets the ProgID "Kestrova." + name.
  std::string class_name;
  std::string description;
  // Creates one object answering `iid`; empty while the class is not built yet.
  std::function<HRESULT(const IID& iid, void** object)> create;
  // More registry work after the class's own keys: true when registering.
  std::function<void(bool register_server)> update_registry;
  // For a class of the type library, its version: registered with the library's identifier.
  std::string version;
};

class ComServer {
 public:
  void AddClass(ClassInfo info);
  // The type library that registration registers; the classes' version keys name it.
  void SetTypeLibrary(std::shared_ptr<const platform::TypeLibrary> library);
  // Forgets the classes and the type library.
  void RemoveClasses();

  HRESULT GetClassObject(const CLSID& clsid, const IID& iid, void** object);
  // S_OK only while no object and no server lock is alive.
  HRESULT CanUnloadNow() const;
  HRESULT RegisterServer();
  HRESULT UnregisterServer();

  // Every object of the library counts itself for as long as it lives.
  void ObjectCreated() { objects_.fetch_add(1); }
  void ObjectDestroyed() { objects_.fetch_sub(1); }
  void Lock(bool lock) { locks_.fetch_add(lock ? 1 : -1); }

 private:
  std::vector<ClassInfo> Classes() const;
  std::shared_ptr<const platform::TypeLibrary> TypeLibrary() const;

  mutable std::mutex mutex_;
  std::vector<ClassInfo> classes_;
  std::shared_ptr<const platform::TypeLibrary> type_library_;
  std::atomic<long> objects_{0};
  std::atomic<long> locks_{0};
};

}  // namespace browser
