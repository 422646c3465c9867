// Closing the options dialog, however it closes: every control applied to the settings
// variables, the registry and the settings file; the toolbar that opened it updated.
//
// A step that fails (a registry value or the settings file that cannot be written) does not
// stop the others: what they apply is kept, the failures are shown once in one error box, and
// the dialog closes all the same. What did not reach the file stays in the settings in memory,
// so the unload tries to write it again.
#include "ui/options_form.h"

#include <algorithm>
#include <functional>

#include "browser/auto_settings.h"
#include "browser/helper_registration.h"
#include "browser/library_file.h"
#include "browser/menu_ext.h"
#include "browser/shared_state.h"
#include "browser/url_mask.h"
#include "engine/tables.h"
#include "platform/win32/error_text.h"
#include "platform/win32/message_box.h"
#include "toolkit/integer_text.h"
#include "ui/band_form.h"
#include "ui/band_refresh.h"

namespace ui {
namespace {

using browser::SharedState;

// Runs `step`; its error goes to `errors`, once however often it comes.
void Attempt(std::vector<std::string>& errors, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    const char* text = platform::ExceptionText(e);
    if (std::find(errors.begin(), errors.end(), text) == errors.end()) errors.emplace_back(text);
  }
}

// A spin edit's number kept within its limits, however the dialog was closed.
int ValueOf(const toolkit::TSpinEdit& spin) {
  return spin.CheckValue(spin.Value());
}

}  // namespace

void TForm1::FormClose(toolkit::TObject*, toolkit::TCloseAction&) {
  std::vector<std::string> errors;
  SharedState& state = SharedState::Get();
  // What is being typed into the grid goes into its cell first.
  EndGridEdit();
  const browser::Settings before = state.Snapshot();
  const bool buttons_changed = cb_EnableHelper->Checked() != before.helper_enabled ||
                               cb_showclipbtn->Checked() != before.show_clip_btn ||
                               cb_ShowZoomBtn->Checked() != before.show_zoom_btn;

  const toolkit::TCheckBox* boxes[4] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  const std::string library = browser::GetLibraryFileName();
  for (int i = 1; i <= browser::kMenuExtCount; ++i) {
    const bool checked = boxes[i - 1]->Checked();
    if (checked == MenuExtPresent[static_cast<std::size_t>(i - 1)]) continue;
    const std::string caption = browser::MenuExtCaption(i);
    if (checked)
      Attempt(errors,
              [&] { browser::RegisterMenuExt(caption, browser::MenuExtUrl(library, i), 1, 0); });
    else
      browser::UnregisterMenuExt(caption);
  }

  const bool submit = cb_ConvertOnSubmit->Checked();
  const bool alter = cb_AlterWBCharset->Checked();
  const bool clip = cb_showclipbtn->Checked();
  const bool zoom = cb_ShowZoomBtn->Checked();
  const int step = ValueOf(*SpinEdit1);
  const int general = ValueOf(*SpinEdit2);
  state.Update([&](browser::Settings& s) {
    s.convert_on_submit = submit;
    s.alter_charset = alter;
    s.zoom_increment = step;
    s.auto_zoom_default = general;
    s.show_clip_btn = clip;
    s.show_zoom_btn = zoom;
  });
  ReadHotKeys();
  SaveSettings(errors);

  const bool helper = cb_EnableHelper->Checked();
  if (buttons_changed && OwnerBandForm) ApplyToOwner(helper, errors);
  if (cb_autozoom->Checked() != before.auto_zoom_enabled) {
    Attempt(errors, [this] { browser::SetAutoZoom(cb_autozoom->Checked()); });
    BroadcastRefresh();
  }
  engine::TCustomIniFile2* ini = state.SettingsIni();
  if (FixTablesChanged) {
    const bool user_fix = cb2->Checked();
    state.Update([user_fix](browser::Settings& s) { s.user_fix_enabled = user_fix; });
    if (ini) {
      ini->WriteBoolValue("Text_Convert", "UserFix", user_fix);
      engine::SetEmendationContext(before.module_dir, ini, user_fix);
    }
    // Each set is built whole and then swapped in: a conversion on another window's thread
    // keeps the set it started with.
    Attempt(errors, engine::LoadB5FixTables);
    Attempt(errors, engine::LoadGBFixTables);
  }
  if (ini) Attempt(errors, [ini] { ini->FlushFile(); });

  if (errors.empty()) return;
  std::string text;
  for (const std::string& error : errors) text += (text.empty() ? "" : "\r\n") + error;
  MessageBoxA(Handle(), text.c_str(), "Error", MB_OK | MB_ICONERROR);
}

void TForm1::ReadHotKeys() {
  browser::HotKeyTable keys{};
  for (std::size_t n = 1; n <= keys.size(); ++n)
    if (auto* control =
            dynamic_cast<toolkit::THotKey*>(FindComponent("HotKey" + std::to_string(n))))
      keys[n - 1] = control->HotKey();
  SharedState::Get().Update([&keys](browser::Settings& s) { s.hot_keys = keys; });
}

void TForm1::SaveSettings(std::vector<std::string>& errors) {
  SharedState& state = SharedState::Get();
  const bool helper = cb_EnableHelper->Checked();
  // Follows the box whatever the registry does; the next load reads the key's real state.
  state.Update([helper](browser::Settings& s) { s.helper_enabled = helper; });
  if (helper)
    Attempt(errors, browser::RegisterHelper);
  else
    browser::UnregisterHelper();

  engine::TCustomIniFile2* ini = state.SettingsIni();
  if (!ini) {
    RebuildAutoZoomList();
    return;
  }
  const browser::Settings settings = state.Snapshot();
  ini->WriteBoolValue("Text_Convert", "ConvertOnSubmit", settings.convert_on_submit);
  ini->WriteBoolValue("Text_Convert", "AlterWBCharset", settings.alter_charset);
  ini->WriteBoolValue("Interface", "ShowClipBtn", settings.show_clip_btn);
  ini->WriteBoolValue("Interface", "ShowZoomBtn", settings.show_zoom_btn);
  ini->WriteIntegerValue("Zoom", "ZoomIncrement", settings.zoom_increment);
  ini->WriteIntegerValue("Zoom", "AutoZoomToValue", settings.auto_zoom_default);
  const std::string caption = edtCaption->Text();
  if (caption != settings.caption_setting) {
    ini->WriteStringValue("Interface", "Caption", caption);
    state.Update([&caption](browser::Settings& s) { s.caption_setting = caption; });
  }
  for (std::size_t n = 1; n <= settings.hot_keys.size(); ++n)
    ini->WriteIntegerValue("HotKeys", "Key" + std::to_string(n), settings.hot_keys[n - 1]);
  RebuildAutoZoomList();
}

void TForm1::RebuildAutoZoomList() {
  SharedState& state = SharedState::Get();
  // Without a settings file (before start-up) the list changes in memory only.
  engine::TMemIniFile2 none(engine::WideString{});
  engine::TCustomIniFile2& ini = state.SettingsIni() ? *state.SettingsIni() : none;
  const std::int32_t old_count = ini.ReadIntegerValue("Zoom_Ex", "AutoURLCount", 0);
  // Built aside and swapped in under the lock, so that another window's thread that searches
  // the list meanwhile sees the old one or the new one, never one half made.
  std::vector<browser::TAutoZoomEntry> list;
  std::int32_t n = 0;
  for (int row = 1; row < StringGrid1->RowCount(); ++row) {
    const std::string& url = StringGrid1->Cells(1, row);
    if (url.empty()) continue;
    ++n;
    std::string ratio = StringGrid1->Cells(0, row);
    if (ratio.empty()) ratio = "100%";
    ratio.pop_back();
    const std::int32_t zoom = toolkit::IntegerOf(ratio).value_or(100);
    const std::string pattern = browser::UrlToMask(url);
    const std::string number = std::to_string(n);
    ini.WriteIntegerValue("Zoom_Ex", "AutoZoomValue" + number, zoom);
    ini.WriteStringValue("Zoom_Ex", "AutoZoomURL" + number, pattern);
    list.push_back(
        {static_cast<std::uint16_t>(zoom), browser::CutAnsi(pattern, browser::kMaxPatternBytes)});
  }
  ini.WriteIntegerValue("Zoom_Ex", "AutoURLCount", n);
  for (std::int32_t k = old_count; k > n; --k) {
    ini.RemoveKey("Zoom_Ex", "AutoZoomValue" + std::to_string(k));
    ini.RemoveKey("Zoom_Ex", "AutoZoomURL" + std::to_string(k));
  }
  state.Update([&list](browser::Settings& s) { s.auto_zoom_list.swap(list); });
}

void TForm1::ApplyToOwner(bool helper_enabled, std::vector<std::string>& errors) {
  TBandForm& band = *OwnerBandForm;
  const browser::Settings settings = SharedState::Get().Snapshot();
  band.ToolButton9->SetVisible(helper_enabled);
  band.ToolButton8->SetVisible(helper_enabled);
  for (toolkit::TToolButton* button : {band.ToolButton3, band.ToolButton4, band.ToolButton5})
    button->SetVisible(settings.show_clip_btn);
  for (toolkit::TToolButton* button : {band.ToolButton10, band.ToolButton11, band.ToolButton12})
    button->SetVisible(settings.show_zoom_btn);
  band.ToolBar1->RecreateWnd();
  if (helper_enabled) return;
  Attempt(errors, [] { browser::SetAutoConvert(browser::acNone); });
  band.UpdateAutoButton();
}

}  // namespace ui
