// The library's side of an in-process COM server: its class factories, the count of live
// objects and server locks, and the registration of its classes and type library. The one
// instance belongs to the shared state.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/guid.h"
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
};

class ComServer {
 public:
  void AddClass(ClassInfo info);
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

  mutable std::mutex mutex_;
  std::vector<ClassInfo> classes_;
  std::atomic<long> objects_{0};
  std::atomic<long> locks_{0};
};

}  // namespace browser
