/*
 * Keeps the process's regional settings in one slot under a lock, starting from the struct's
 * defaults; readers get a copy.
 */
#include "platform/win32/regional_settings.h"

#include <utility>

#include "platform/win32/process_handler.h"

namespace platform {
namespace {

ProcessHandler<RegionalSettings>& Settings() {
  static ProcessHandler<RegionalSettings> settings;
  return settings;
}

}  // namespace

RegionalSettings GetRegionalSettings() {
  return Settings().Get();
}

RegionalSettings SetRegionalSettings(const RegionalSettings& settings) {
  return Settings().Exchange(settings);
}

}  // namespace platform
