#include "platform/machine.h"

#include <atomic>
#include <mutex>
#include <set>

namespace platform {
namespace {

constexpr UINT kDefaultSystemCodePage = 936;

std::atomic<UINT> system_code_page{kDefaultSystemCodePage};

// Every code page counts as installed unless listed here. Conversions ask on every call, so
// the common case (nothing removed) is one atomic load and no lock.
std::mutex uninstalled_mutex;
std::set<UINT> uninstalled;
std::atomic<bool> any_uninstalled{false};

std::atomic<WindowsFamily> windows_family{WindowsFamily::kNT};
std::atomic<bool> hklm_read_only{false};
std::mutex executable_mutex;
std::string executable_name;

}  // namespace

void SetSystemCodePage(UINT code_page) {
  system_code_page.store(code_page, std::memory_order_relaxed);
}

UINT SystemCodePage() {
  return system_code_page.load(std::memory_order_relaxed);
}

void SetCodePageInstalled(UINT code_page, bool installed) {
  std::lock_guard lock(uninstalled_mutex);
  if (installed)
    uninstalled.erase(code_page);
  else
    uninstalled.insert(code_page);
  any_uninstalled.store(!uninstalled.empty(), std::memory_order_release);
}

bool CodePageInstalled(UINT code_page) {
  if (!any_uninstalled.load(std::memory_order_acquire)) return true;
  std::lock_guard lock(uninstalled_mutex);
  return !uninstalled.contains(code_page);
}

void SetWindowsFamily(WindowsFamily family) { windows_family.store(family); }
WindowsFamily GetWindowsFamily() { return windows_family.load(); }

void SetHklmReadOnly(bool read_only) { hklm_read_only.store(read_only); }
bool HklmReadOnly() { return hklm_read_only.load(); }

void SetExecutableName(const std::string& name) {
  std::lock_guard lock(executable_mutex);
  executable_name = name;
}
std::string ExecutableName() {
  std::lock_guard lock(executable_mutex);
  return executable_name;
}

void ResetMachine() {
  SetWindowsFamily(WindowsFamily::kNT);
  SetHklmReadOnly(false);
  SetExecutableName("");
  std::lock_guard lock(uninstalled_mutex);
  uninstalled.clear();
  any_uninstalled.store(false, std::memory_order_release);
  system_code_page.store(kDefaultSystemCodePage, std::memory_order_relaxed);
}

}  // namespace platform
