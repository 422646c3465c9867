/*
 * Fills the options dialog from the shared settings, words it in the language of the system code
 * page, and answers the clicks made while it is shown. Construction builds the pages first and
 * then runs the create handler, so that handler can count on the controls being there. The tick
 * boxes, hot keys and zoom list are held in the controls, while the colour buttons change the
 * toolbar and the settings file at once. Zoom ratios are edited in a spin edit laid over the grid,
 * and its value must be put back before rows move.
 */
#include "ui/options_form.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "browser/menu_ext.h"
#include "browser/shared_state.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/registry_access.h"
#include "toolkit/integer_text.h"
#include "ui/b5fix_form.h"
#include "ui/band_form.h"
#include "ui/options_texts.h"

namespace ui {
namespace {

using browser::SharedState;
using toolkit::TObject;

// A null sender, or one that is not a component, gives 0, which matches no tag the click handlers
// test for.
int TagOf(TObject* sender) {
  const auto* component = dynamic_cast<toolkit::TComponent*>(sender);
  return component ? component->Tag() : 0;
}

// A text of the language table; an empty one keeps what the control had.
void Take(const char* text, const std::function<void(const std::string&)>& set) {
  // Null and "" are both skipped, so a language without a hint text leaves the hint as it was.
  if (text && *text) set(text);
}

}  // namespace

TForm1::TForm1(toolkit::TComponent* owner) : TForm(owner) {
  SetName("Form1");
  SetBorderStyle(toolkit::TFormBorderStyle::bsDialog);
  SetClientWidth(461);
  SetClientHeight(391);
  SetColor(toolkit::clBtnFace);
  SetShowHint(true);
  BuildPages();
  // Both handlers must be set before DoCreate, which runs FormCreate through OnCreate.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnClose = [this](TObject* sender, toolkit::TCloseAction& action) { FormClose(sender, action); };
  DoCreate();
}

TForm1::~TForm1() {
  // Called here, while the members of this class still exist; they are gone by the time the base
  // destructor runs.
  DoDestroy();
}

void TForm1::FormCreate(TObject*) {
  // The ratio editor stays hidden until StringGrid1GetEditText lays it over a cell.
  SpinEdit3->Hide();
  toolkit::TFont font = Font();
  if (font.Size() != 9) font.SetSize(9);
  SetFont(font);
  if (SharedState::Get().themed_toolbar) {
    BitBtn1->Hide();
    Button2->Hide();
  }
  FixTablesChanged = false;

  const browser::Settings settings = SharedState::Get().Snapshot();
  cb2->SetChecked(settings.user_fix_enabled);
  cb_EnableHelper->SetChecked(settings.helper_enabled);
  cb_autozoom->SetChecked(settings.auto_zoom_enabled);
  cb_ConvertOnSubmit->SetChecked(settings.convert_on_submit);
  cb_ConvertOnSubmit->SetEnabled(cb_EnableHelper->Checked());
  EnableHelperControls(settings.helper_enabled);
  cb_AlterWBCharset->SetChecked(settings.alter_charset);
  cb_showclipbtn->SetChecked(settings.show_clip_btn);
  cb_ShowZoomBtn->SetChecked(settings.show_zoom_btn);
  SpinEdit1->SetValue(settings.zoom_increment);
  // The spin edit limits what it shows: a stored 500 appears as 400.
  SpinEdit2->SetValue(settings.auto_zoom_default);
  // The caption as this process last saved it: the band shows a new one only after a restart,
  // but the box must show what the file holds.
  edtCaption->SetText(settings.caption_setting);
  ShowHotKeys();
  FillAutoZoomGrid();
  SetTexts();
  ReadMenuExtPresent();
}

void TForm1::SetTexts() {
  // The code page picks the whole set of texts along with its character set; 936 and 54936 give
  // the same Chinese texts.
  const OptionsTexts& t = OptionsTextsFor(SharedState::Get().Snapshot().system_code_page);
  // Starts from the current font, so the size set in FormCreate survives and only the character
  // set changes.
  toolkit::TFont font = Font();
  font.Charset = t.charset;
  SetFont(font);
  SetCaption(t.caption);
  Button1->SetCaption(t.ok);
  Button2->SetCaption(t.toolbar_color);
  BitBtn1->SetCaption(t.reset);
  TabSheet1->SetCaption(t.about);
  TabSheet2->SetCaption(t.interface);
  TabSheet4->SetCaption(t.conversion);
  TabSheet6->SetCaption(t.zoom);
  TabSheet5->SetCaption(t.hotkeys);
  TabSheet3->SetCaption(t.help);
  GroupBox1->SetCaption(t.context_menu);
  CheckBox1->SetCaption(t.web_trad);
  CheckBox2->SetCaption(t.web_sim);
  CheckBox3->SetCaption(t.clip_trad_box);
  CheckBox4->SetCaption(t.clip_sim_box);
  // The order must match HotKeyLabels. The two page captions are shared with the check boxes
  // above, but the clipboard ones have a separate wording for the keys.
  const char* keys[7] = {t.web_trad,    t.web_sim,      t.clip_trad_key,  t.clip_sim_key,
                         t.zoom_in_key, t.zoom_out_key, t.zoom_normal_key};
  for (std::size_t i = 0; i < 7; ++i) HotKeyLabels[i]->SetCaption(keys[i]);
  cb_showclipbtn->SetCaption(t.show_clip);
  cb_ShowZoomBtn->SetCaption(t.show_zoom);
  Label15->SetCaption(t.caption_label);
  Label16->SetCaption(t.restart_note);
  cb_EnableHelper->SetCaption(t.enable_helper);
  cb_ConvertOnSubmit->SetCaption(t.convert_on_submit);
  cb_AlterWBCharset->SetCaption(t.alter_charset);
  GroupBox2->SetCaption(t.emendation_editor);
  BitBtn2->SetCaption(t.edit_to_trad);
  BitBtn3->SetCaption(t.edit_to_sim);
  cb2->SetCaption(t.user_fix);
  GroupBox3->SetCaption(t.manual_zoom);
  Label6->SetCaption(t.zoom_step);
  GroupBox4->SetCaption(t.auto_zoom);
  cb_autozoom->SetCaption(t.auto_zoom_on);
  Label17->SetCaption(t.general);
  Label26->SetCaption(t.exclusive);
  // Row 0 holds the titles, so this does not disturb the entries FillAutoZoomGrid has already put
  // in from row 1 on.
  StringGrid1->SetCells(0, 0, t.ratio_title);
  StringGrid1->SetCells(1, 0, t.url_title);
  SpeedButton1->SetHint(t.add_hint);
  SpeedButton2->SetHint(t.delete_hint);
  SpeedButton3->SetHint(t.edit_hint);
  Take(t.enable_helper_hint, [this](const std::string& s) { cb_EnableHelper->SetHint(s); });
  Take(t.convert_on_submit_hint, [this](const std::string& s) { cb_ConvertOnSubmit->SetHint(s); });
  Take(t.alter_charset_hint, [this](const std::string& s) { cb_AlterWBCharset->SetHint(s); });
  const char* legend[7] = {t.legend_web_trad, t.legend_web_sim, t.legend_clip_trad,
                           t.legend_clip_sim, t.legend_auto,    t.legend_zoom_in,
                           t.legend_zoom_out};
  for (std::size_t i = 0; i < 7; ++i) LegendLabels[i]->SetCaption(legend[i]);
  StringGrid1->SetHint(t.grid_hint);
}

// Looks up each menu entry by its caption under the current code page. With entries 1 and 4
// registered under the captions of 1252 and entry 2 under that of 950, a 1252 system ticks only
// boxes 1 and 4. If the key does not open, the flags keep their earlier values.
void TForm1::ReadMenuExtPresent() {
  try {
    platform::Registry registry(HKEY_CURRENT_USER);
    if (registry.OpenKey(kMenuExtKey, true)) {
      for (int i = 1; i <= browser::kMenuExtCount; ++i)
        MenuExtPresent[static_cast<std::size_t>(i - 1)] =
            registry.KeyExists(std::string(kMenuExtKey) + "\\" + browser::MenuExtCaption(i));
    }
  } catch (const std::exception&) {
    // The boxes show what was read before the error; no message.
  }
  CheckBox1->SetChecked(MenuExtPresent[0]);
  CheckBox2->SetChecked(MenuExtPresent[1]);
  CheckBox3->SetChecked(MenuExtPresent[2]);
  CheckBox4->SetChecked(MenuExtPresent[3]);
}

// Finds the controls by name, "HotKey1" for keys[0] and so on. A name that is not found is skipped
// silently, so renaming a control would leave its key unshown.
void TForm1::ShowHotKeys() {
  const browser::HotKeyTable keys = SharedState::Get().Snapshot().hot_keys;
  for (std::size_t n = 1; n <= keys.size(); ++n)
    if (auto* control =
            dynamic_cast<toolkit::THotKey*>(FindComponent("HotKey" + std::to_string(n))))
      control->SetHotKey(keys[n - 1]);
}

void TForm1::FillAutoZoomGrid() {
  const std::vector<browser::TAutoZoomEntry> list = SharedState::Get().Snapshot().auto_zoom_list;
  // Leaves the grid with its one empty row, which can then be edited like any other.
  if (list.empty()) return;
  // One more than the entries, for the title row: two entries make three rows, with the first
  // entry in row 1.
  StringGrid1->SetRowCount(static_cast<int>(list.size()) + 1);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    StringGrid1->SetCells(0, row, std::to_string(list[i].zoom) + "%");
    StringGrid1->SetCells(1, row, list[i].pattern);
  }
}

// cb_ConvertOnSubmit is not in this list, so both callers set it themselves.
void TForm1::EnableHelperControls(bool enabled) {
  for (toolkit::TControl* control : std::initializer_list<toolkit::TControl*>{
           Label17, Label18, GroupBox4, SpinEdit2, Label26, SpeedButton1, SpeedButton2,
           SpeedButton3, StringGrid1})
    control->SetEnabled(enabled);
}

void TForm1::cb_EnableHelperClick(TObject*) {
  cb_ConvertOnSubmit->SetEnabled(cb_EnableHelper->Checked());
  EnableHelperControls(cb_EnableHelper->Checked());
}

// The flag is only ever raised here. With a stored value of off, ticking the box sets it, and
// unticking matches the stored value again but does not clear it.
void TForm1::cb2Click(TObject*) {
  if (cb2->Checked() != SharedState::Get().Snapshot().user_fix_enabled) FixTablesChanged = true;
}

// The colour takes effect as soon as the colour dialog is accepted, without waiting for the
// options dialog to close. Without an owning toolbar, or when the choice is cancelled, nothing
// changes.
void TForm1::Button2Click(TObject*) {
  if (!OwnerBandForm) return;
  ColorDialog1->SetColor(OwnerBandForm->Color());
  if (!ColorDialog1->Execute()) return;
  OwnerBandForm->SetColor(ColorDialog1->Color());
  if (engine::TCustomIniFile2* ini = SharedState::Get().SettingsIni())
    ini->WriteIntegerValue("Interface", "BKColor",
                           static_cast<std::int32_t>(ColorDialog1->Color()));
}

void TForm1::BitBtn1Click(TObject*) {
  if (!OwnerBandForm) return;
  OwnerBandForm->SetColor(toolkit::clBtnFace);
  if (engine::TCustomIniFile2* ini = SharedState::Get().SettingsIni())
    ini->WriteIntegerValue("Interface", "BKColor", static_cast<std::int32_t>(toolkit::clBtnFace));
}

void TForm1::BitBtn2Click(TObject* Sender) {
  const int tag = TagOf(Sender);
  // Any other tag keeps the table chosen last.
  if (tag == 1) FixTableMode = 0;
  if (tag == 2) FixTableMode = 1;
  // Owned by the application; it saves its table itself and marks FixTablesChanged when it did.
  const auto editor = std::make_unique<TFormB5fix>(nullptr, FixTableMode, FixTablesChanged);
  // Returns only when the editor has closed, so the pointer destroys it after use.
  editor->ShowModal();
}

// Replaces the grid's own editor for ratio cells. The title row and the URL column return early
// and keep the ordinary text editing.
void TForm1::StringGrid1GetEditText(TObject*, int ACol, int ARow, std::string&) {
  if (ACol != 0 || ARow < StringGrid1->FixedRows()) return;
  StringGrid1->Perform(WM_CANCELMODE, 0, 0);
  const RECT cell = StringGrid1->CellRect(ACol, ARow);
  // From the grid's client coordinates to those of the group box that holds both.
  SpinEdit3->SetBounds(StringGrid1->Left() + cell.left, StringGrid1->Top() + cell.top,
                       cell.right - cell.left, cell.bottom - cell.top);
  const std::string& text = StringGrid1->Cells(ACol, ARow);
  // Drops the last character, the percent sign, so "120%" gives 120. Text that yields no number
  // starts at 100.
  SpinEdit3->SetValue(
      toolkit::IntegerOf(text.empty() ? text : text.substr(0, text.size() - 1)).value_or(100));
  SpinEdit3->Show();
  SpinEdit3->BringToFront();
  // Focus comes last, once the editor is in place and shown, because losing it is what ends the
  // edit.
  SpinEdit3->SetFocus();
}

void TForm1::SpinEdit3Exit(TObject*) {
  // The number as typed: the limits apply only after this handler. Read before hiding, which
  // ends the focus and so may call this handler once more.
  const int value = SpinEdit3->Value();
  SpinEdit3->Hide();
  // Writes to the grid's current cell, so the selection must still be on the cell being edited. If
  // hiding called this handler again, that inner call has already written, and the value read
  // first wins.
  StringGrid1->SetCells(StringGrid1->Col(), StringGrid1->Row(), std::to_string(value) + "%");
}

void TForm1::EndGridEdit() {
  // The check matters: with no edit open, the spin edit's leftover number would overwrite the
  // current cell, even a URL.
  if (SpinEdit3->Visible()) SpinEdit3Exit(SpinEdit3);
  StringGrid1->SetEditorMode(false);
}

// Shared by the three buttons beside the grid, told apart by their Tag: 1 adds a row, 2 deletes
// one, 3 starts editing.
void TForm1::SpeedButton1Click(TObject* Sender) {
  switch (TagOf(Sender)) {
    case 1: {
      // What is being typed belongs to the row it was typed in, not to the one opened above it.
      EndGridEdit();
      const int row = StringGrid1->Row();
      // The new row takes the current index and the old one moves down, so the cells cleared below
      // are those of the new row.
      StringGrid1->InsertRows(row, 1);
      for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, row, "");
      StringGrid1->SetCells(0, row, "100%");
      break;
    }
    case 2:
      EndGridEdit();
      // Two rows are the titles and a single entry. That last entry is emptied rather than
      // deleted, so a row to edit remains; with three rows or more the current one goes.
      if (StringGrid1->RowCount() > 2) {
        StringGrid1->DeleteRows(StringGrid1->Row(), 1);
      } else {
        for (int col = 0; col < StringGrid1->ColCount(); ++col) StringGrid1->SetCells(col, 1, "");
      }
      break;
    case 3:
      StringGrid1->SetFocus();
      StringGrid1->SetEditorMode(true);
      break;
    default:
      break;
  }
}

// Catches Tab in the ratio editor before the form uses it to move to another control.
void TForm1::WndProc(toolkit::TMessage& message) {
  if (message.Msg == toolkit::CM_DIALOGKEY && ActiveControl() == SpinEdit3 &&
      message.WParam == VK_TAB) {
    // The grid takes the focus, which ends the ratio edit, then the Tab as its own.
    StringGrid1->SetFocus();
    // Sent after the focus change, so SpinEdit3Exit has stored the ratio in its cell before the
    // grid acts on the key.
    StringGrid1->Perform(WM_KEYDOWN, message.WParam, message.LParam);
    // Marks the key as handled; the return keeps the form from acting on it too.
    message.Result = 1;
    return;
  }
  TForm::WndProc(message);
}

}  // namespace ui
