/*
 * Starts and stops the library as a list of paired steps, run forwards at start-up and backwards
 * at unload. The steps pass their results on through SharedState: the host check and the library's
 * folder go in first, then the settings are loaded on top, and the class factories are registered
 * along the way. A step that throws causes a rollback through the same stop functions that unload
 * uses. Both ways down finish by removing the classes and clearing the shared state.
 */
#include "browser/startup.h"

#include <functional>
#include <vector>

#include "browser/band_registration.h"
#include "browser/browser_helper.h"
#include "browser/con_face.h"
#include "browser/desk_band.h"
#include "browser/helper_registration.h"
#include "browser/ids.h"
#include "browser/settings_loading.h"
#include "browser/shared_state.h"
#include "engine/tables.h"
#include "platform/win32/code_page_strings.h"
#include "platform/win32/error_text.h"
#include "platform/win32/message_box.h"
#include "platform/win32/modules.h"

namespace browser {
namespace {

// `stop` must cope with a `start` that failed halfway or never ran, because the rollback also
// stops the step that threw.
struct Step {
  const char* name;
  std::function<void()> start;
  std::function<void()> stop;
};

engine::WideString WidePath(const std::string& utf8) {
  engine::WideString wide;
  platform::CodePageToWide(CP_UTF8, utf8, wide);
  return wide;
}

// The modules' steps in the order they start; they stop in the reverse order.
std::vector<Step> Steps(const std::string& module_dir, const BandFormFactory& make_form) {
  // The lambdas may hold this by reference because it is a static object; the folder and the form
  // factory are copied into them.
  SharedState& state = SharedState::Get();
  return {
      {"helper",
       [&state] {
         const unsigned char host = CheckExplorerHost();
         state.Update([host](Settings& s) { s.host_is_explorer = host; });
         state.Server().AddClass({kHelperClsid, "Kestrova_Helper", "Kestrova_Helper",
                                  CreateBrowserHelper, UpdateHelperRegistry, ""});
       },
       [&state] { state.Update([](Settings& s) { s.auto_zoom_list.clear(); }); }},
      // The toolbar draws unthemed: there is no visual-styles library to bind.
      {"toolbar", [] {}, [] {}},
      {"band",
       [&state, module_dir, make_form] {
         // Stored before the snapshot below, so that writing the whole structure back keeps it, as
         // it keeps the host value from the helper step.
         state.Update([&module_dir](Settings& s) { s.module_dir = module_dir; });
         state.OpenSettingsIni(
             std::make_unique<engine::TMemIniFile2>(WidePath(module_dir + "Kestrova.ini")));
         // Loading works on a copy outside the lock. LoadAllSettings reads through the locking
         // wrapper, so running it inside Update would deadlock.
         Settings loaded = state.Snapshot();
         LoadAllSettings(*state.SettingsIni(), loaded);
         state.Update([&loaded](Settings& s) { s = loaded; });
         engine::SetEmendationContext(module_dir, state.SettingsIni(), loaded.user_fix_enabled);
         state.Server().AddClass({kDeskBandClsid, "", loaded.band_caption,
                                  [make_form](const IID& iid, void** object) {
                                    return CreateDeskBand(make_form, iid, object);
                                  },
                                  UpdateDeskBandRegistry, ""});
       },
       [&state] {
         // The engine was given the wrapper's pointer, so it has to let go of it before the next
         // line destroys the wrapper.
         engine::SetEmendationContext("", nullptr, false);
         state.CloseSettingsIni();
         state.Update([](Settings& s) { s.band_caption.clear(); });
       }},
      {"automation object",
       [&state] {
         const AutomationTypes types = LoadAutomationTypes();
         const platform::TypeClass& con_face = *types.library->FindClass("ConFace");
         state.Server().SetTypeLibrary(types.library);
         // The factory outlives this step, so it captures its own `table` instead of referring to
         // the local `types`.
         state.Server().AddClass({con_face.clsid, con_face.name, con_face.help,
                                  [table = types.con_face](const IID& iid, void** object) {
                                    return CreateConFace(table, iid, object);
                                  },
                                  nullptr, types.library->version.Text()});
       },
       [] {}},
  };
}

}  // namespace

unsigned char CheckExplorerHost() {
  char path[261] = {};
  // The limit is one less than the zero-filled buffer, so even a cut path ends in a zero. If the
  // call fails, the name stays empty and the result is 0.
  GetModuleFileNameA(nullptr, path, 260);
  std::string name(path);
  // Keeps what follows the last separator: "C:\Windows\EXPLORER.EXE" becomes "EXPLORER.EXE", is
  // lowered below and gives 2.
  const std::size_t cut = name.find_last_of("\\/:");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return name == "explorer.exe" ? 2 : 0;
}

bool StartLibrary(const std::string& module_dir, const BandFormFactory& make_form) {
  SharedState& state = SharedState::Get();
  const std::vector<Step> steps = Steps(module_dir, make_form);
  std::size_t started = 0;
  try {
    // `started` lives outside the try block so that the handler knows which step threw.
    for (; started < steps.size(); ++started) steps[started].start();
    return true;
  } catch (const std::exception& e) {
    const std::string text = std::string("Kestrova cannot start (") + steps[started].name +
                             "): " + platform::ExceptionText(e);
    // The failing step may have done part of its work: it is undone with the others.
    for (std::size_t i = started + 1; i-- > 0;) {
      // If step 2 threw, `i` begins at 3 and the body sees 2, 1 and 0. An exception from one stop
      // is swallowed so that the earlier steps are still undone.
      try {
        steps[i].stop();
      } catch (...) {
      }
    }
    state.Server().RemoveClasses();
    state.Clear();
    // Shown last, when the rollback is complete and no lock is held, since the box blocks until it
    // is dismissed.
    MessageBoxA(nullptr, text.c_str(), "Kestrova", MB_OK | MB_ICONERROR);
    return false;
  }
}

void StopLibrary() {
  SharedState& state = SharedState::Get();
  // Only the stop functions run here, and they use neither the folder nor the form factory, so
  // empty values do.
  const std::vector<Step> steps = Steps("", nullptr);
  for (std::size_t i = steps.size(); i-- > 0;) {
    try {
      steps[i].stop();
    } catch (...) {
      // An unload step that fails does not keep the others from running.
    }
  }
  state.Server().RemoveClasses();
  state.Clear();
}

}  // namespace browser
