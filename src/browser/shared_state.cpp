/*
 * Holds the settings, the settings file and the lists of hand-converted browsers and toolbar
 * windows behind one mutex. Readers get copies and writers run a change under the lock, while the
 * settings file is reached through a wrapper that takes the same mutex for every call. The mutex
 * is not recursive, so code that already holds it has to use the members directly and never the
 * public methods or the wrapper.
 */
#include "browser/shared_state.h"

#include <algorithm>

#include "platform/win32/code_pages.h"

namespace browser {

// The settings file behind the lock: each operation holds it only for itself.
class SharedState::LockedIni : public engine::TCustomIniFile2 {
 public:
  // Both are kept as references, so the wrapper must be destroyed before the file object it
  // forwards to.
  LockedIni(std::mutex& mutex, engine::TMemIniFile2& ini)
      : TCustomIniFile2(ini.FileName()), mutex_(mutex), ini_(ini) {}

  // A read followed by a write takes the lock twice, so another thread's change can fall between
  // the two.
  engine::AnsiString ReadStringValue(const engine::AnsiString& section,
                                     const engine::AnsiString& ident,
                                     const engine::AnsiString& default_value) const override {
    std::lock_guard lock(mutex_);
    return ini_.ReadStringValue(section, ident, default_value);
  }
  void WriteStringValue(const engine::AnsiString& section, const engine::AnsiString& ident,
                        const engine::AnsiString& value) override {
    std::lock_guard lock(mutex_);
    ini_.WriteStringValue(section, ident, value);
  }
  void ReadSectionKeys(const engine::AnsiString& section,
                       std::vector<engine::AnsiString>& target) const override {
    std::lock_guard lock(mutex_);
    ini_.ReadSectionKeys(section, target);
  }
  void ReadSectionNames(std::vector<engine::AnsiString>& target) const override {
    std::lock_guard lock(mutex_);
    ini_.ReadSectionNames(target);
  }
  void ReadSectionLines(const engine::AnsiString& section,
                        std::vector<engine::AnsiString>& target) const override {
    std::lock_guard lock(mutex_);
    ini_.ReadSectionLines(section, target);
  }
  void RemoveSection(const engine::AnsiString& section) override {
    std::lock_guard lock(mutex_);
    ini_.RemoveSection(section);
  }
  void RemoveKey(const engine::AnsiString& section, const engine::AnsiString& ident) override {
    std::lock_guard lock(mutex_);
    ini_.RemoveKey(section, ident);
  }
  void FlushFile() override {
    std::lock_guard lock(mutex_);
    ini_.FlushFile();
  }

 private:
  std::mutex& mutex_;
  engine::TMemIniFile2& ini_;
};

SharedState::SharedState() = default;
SharedState::~SharedState() = default;

SharedState& SharedState::Get() {
  // Built on the first call, which the language makes safe when several threads arrive at once.
  static SharedState state;
  return state;
}

Settings SharedState::Snapshot() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

unsigned SharedState::SystemCodePage() const {
  std::lock_guard lock(mutex_);
  // 0 means that start-up has not recorded a code page yet.
  return settings_.system_code_page ? settings_.system_code_page : GetACP();
}

// `change` runs with the lock held: calling Snapshot, Update or the settings file from inside it
// would deadlock.
void SharedState::Update(const std::function<void(Settings&)>& change) {
  std::lock_guard lock(mutex_);
  change(settings_);
}

// The lock covers only the fetching of the pointer. The pointer itself dangles after the next
// OpenSettingsIni, CloseSettingsIni or Clear, so whoever keeps it must drop it first.
engine::TCustomIniFile2* SharedState::SettingsIni() {
  std::lock_guard lock(mutex_);
  return locked_ini_.get();
}

void SharedState::OpenSettingsIni(std::unique_ptr<engine::TMemIniFile2> ini) {
  std::lock_guard lock(mutex_);
  // The wrapper is made while `ini` still owns the object. The move below hands over ownership
  // without moving the object, so the wrapper's reference stays good. A null `ini` leaves both
  // pointers null.
  locked_ini_ = ini ? std::make_unique<LockedIni>(mutex_, *ini) : nullptr;
  ini_ = std::move(ini);
}

void SharedState::CloseSettingsIni() {
  std::lock_guard lock(mutex_);
  if (ini_ && ini_->Modified()) {
    try {
      // Goes to the file object directly, since the wrapper's FlushFile would wait for the mutex
      // held here.
      ini_->FlushFile();
    } catch (const std::exception&) {
      // A settings file that cannot be written at unload loses the changes; the unload goes on.
    }
  }
  locked_ini_.reset();
  ini_.reset();
}

void SharedState::AddHandConverted(const void* browser) {
  std::lock_guard lock(mutex_);
  // Duplicates are kept on purpose of the pairing below: a browser added twice stays listed until
  // it has been removed twice.
  hand_converted_.push_back(browser);
}

void SharedState::RemoveHandConverted(const void* browser) {
  std::lock_guard lock(mutex_);
  auto it = std::find(hand_converted_.begin(), hand_converted_.end(), browser);
  if (it != hand_converted_.end()) hand_converted_.erase(it);
}

bool SharedState::IsHandConverted(const void* browser) const {
  std::lock_guard lock(mutex_);
  return std::find(hand_converted_.begin(), hand_converted_.end(), browser) !=
         hand_converted_.end();
}

void SharedState::AddBandWindow(HWND window) {
  std::lock_guard lock(mutex_);
  band_windows_.push_back(window);
}

void SharedState::RemoveBandWindow(HWND window) {
  std::lock_guard lock(mutex_);
  // Unlike the browsers above, a window loses all its entries at once; an unknown window changes
  // nothing.
  band_windows_.erase(std::remove(band_windows_.begin(), band_windows_.end(), window),
                      band_windows_.end());
}

std::vector<HWND> SharedState::BandWindows() const {
  std::lock_guard lock(mutex_);
  return band_windows_;
}

// Unsaved changes to the settings file are dropped here, so CloseSettingsIni has to run first
// where they matter. The class factories in `server_` are left alone; start-up and unload remove
// them separately.
void SharedState::Clear() {
  std::lock_guard lock(mutex_);
  locked_ini_.reset();
  ini_.reset();
  settings_ = Settings{};
  hand_converted_.clear();
  band_windows_.clear();
  conversion_busy = false;
  themed_toolbar = false;
  options_form = nullptr;
  add_zoom_form = nullptr;
}

}  // namespace browser
