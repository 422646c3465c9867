// The options dialog: every setting but the automatic-conversion mode, on six pages (About,
// Interface, Conversion, Zoom, Hotkeys, Help), in the language of the system code page.
//
// Made by a toolbar's options command, shown modally and freed; one per process at a time.
// Opening fills every control from the settings variables (FormCreate); nothing the person
// does takes effect before the dialog closes, however it closes (there is no cancel): then
// FormClose applies and saves everything. Two things act at once: the toolbar colour (on the
// owner toolbar and in the settings in memory) and the emendation editor, which saves its table
// itself. On the thread of the toolbar that opened it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "toolkit/bit_btn.h"
#include "toolkit/check_box.h"
#include "toolkit/color_dialog.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/group_box.h"
#include "toolkit/hot_key.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/page_control.h"
#include "toolkit/speed_button.h"
#include "toolkit/spin_edit.h"
#include "ui/control_string_grid.h"

namespace ui {

class TBandForm;

class TForm1 : public toolkit::TForm {
 public:
  explicit TForm1(toolkit::TComponent* owner);
  ~TForm1() override;

  // Whether the context-menu entries PageToTrad, PageToSim, ClipToTrad, ClipToSim (0 to 3)
  // existed when the dialog opened.
  std::array<bool, 4> MenuExtPresent{};
  // An emendation table was saved by the editor, or cb2 was clicked into a state other than
  // the emendation switch; only ever goes from false to true.
  bool FixTablesChanged = false;
  // The toolbar that opened the dialog (set by the opener right after creation), or null.
  TBandForm* OwnerBandForm = nullptr;
  // The table the emendation editor edits: 0 Simplified to Traditional, 1 the other.
  unsigned char FixTableMode = 0;

  // Event handlers, as the form binds them.
  void FormCreate(toolkit::TObject* Sender);
  void FormClose(toolkit::TObject* Sender, toolkit::TCloseAction& Action);
  void Button2Click(toolkit::TObject* Sender);          // toolbar colour
  void BitBtn1Click(toolkit::TObject* Sender);          // toolbar colour back to default
  void BitBtn2Click(toolkit::TObject* Sender);          // the editor: Tag 1 or 2
  void cb2Click(toolkit::TObject* Sender);              // emendation switch
  void cb_EnableHelperClick(toolkit::TObject* Sender);  // what needs the helper
  void StringGrid1GetEditText(toolkit::TObject* Sender, int ACol, int ARow, std::string& Value);
  void SpinEdit3Exit(toolkit::TObject* Sender);      // the ratio editor's value
  void SpeedButton1Click(toolkit::TObject* Sender);  // Tag 1 add, 2 delete, 3 edit

  // The hot-key table into the seven controls, and back.
  void ShowHotKeys();
  void ReadHotKeys();
  // The auto-zoom list into the grid.
  void FillAutoZoomGrid();
  // The helper's registration and the settings of the controls (not UserFix) into the
  // settings in memory, the auto-zoom list rebuilt from the grid. Registry failures are added
  // to `errors`.
  void SaveSettings(std::vector<std::string>& errors);

  toolkit::TBitBtn* Button1;
  toolkit::TPageControl* Conversion;
  toolkit::TColorDialog* ColorDialog1;
  toolkit::TTabSheet* TabSheet1;
  toolkit::TLabel* Label1;
  toolkit::TTabSheet* TabSheet2;
  toolkit::TGroupBox* GroupBox1;
  toolkit::TCheckBox* CheckBox1;
  toolkit::TCheckBox* CheckBox2;
  toolkit::TCheckBox* CheckBox3;
  toolkit::TCheckBox* CheckBox4;
  toolkit::TCheckBox* cb_showclipbtn;
  toolkit::TCheckBox* cb_ShowZoomBtn;
  toolkit::TLabel* Label15;
  toolkit::TEdit* edtCaption;
  toolkit::TLabel* Label16;
  toolkit::TBitBtn* Button2;
  toolkit::TBitBtn* BitBtn1;
  toolkit::TTabSheet* TabSheet4;
  toolkit::TCheckBox* cb_EnableHelper;
  toolkit::TCheckBox* cb_ConvertOnSubmit;
  toolkit::TCheckBox* cb_AlterWBCharset;
  toolkit::TGroupBox* GroupBox2;
  toolkit::TBitBtn* BitBtn2;
  toolkit::TBitBtn* BitBtn3;
  toolkit::TCheckBox* cb2;
  toolkit::TTabSheet* TabSheet6;
  toolkit::TGroupBox* GroupBox3;
  toolkit::TLabel* Label6;
  toolkit::TSpinEdit* SpinEdit1;
  toolkit::TLabel* Label12;
  toolkit::TGroupBox* GroupBox4;
  toolkit::TCheckBox* cb_autozoom;
  toolkit::TLabel* Label17;
  toolkit::TSpinEdit* SpinEdit2;
  toolkit::TLabel* Label18;
  toolkit::TLabel* Label26;
  toolkit::TSpeedButton* SpeedButton1;
  toolkit::TSpeedButton* SpeedButton2;
  toolkit::TSpeedButton* SpeedButton3;
  TControlStringgrid* StringGrid1;
  toolkit::TSpinEdit* SpinEdit3;
  toolkit::TTabSheet* TabSheet5;
  std::array<toolkit::TLabel*, 7> HotKeyLabels{};  // Label19 ... Label25; HotKey1 ... HotKey7
  toolkit::TTabSheet* TabSheet3;
  std::array<toolkit::TImage*, 7> Images{};        // Image1 ... Image7
  std::array<toolkit::TLabel*, 7> LegendLabels{};  // Label7 ... Label11, Label13, Label14

 protected:
  // CM_DIALOGKEY: Tab in the ratio editor goes on in the grid.
  void WndProc(toolkit::TMessage& message) override;

 private:
  void BuildPages();
  void BuildInterfacePage();
  void BuildConversionPage();
  void BuildZoomPage();
  void BuildHotKeysPage();
  void BuildHelpPage();
  void SetTexts();
  void ReadMenuExtPresent();
  // Ends whatever edits the grid: the ratio editor (its value into the current cell) and the
  // grid's own editor.
  void EndGridEdit();
  // The controls that need the browser helper object.
  void EnableHelperControls(bool enabled);
  void ApplyToOwner(bool helper_enabled, std::vector<std::string>& errors);
  void RebuildAutoZoomList();
};

}  // namespace ui
