// The options dialog's layout, as its form resource would give it: the pages and their
// controls with their fonts, sizes and bindings. The texts are set when the dialog opens.
#include "ui/options_form.h"

#include <string>

#include "ui/band_images.h"
#include "ui/options_glyphs.h"
#include "ui/place_control.h"

namespace ui {
namespace {

using toolkit::TObject;

// Sets the face and height only; colour and style stay at the TFont defaults, so a caller that
// wants more changes the returned copy, as BuildPages does for the title.
toolkit::TFont FontOf(const char* name, int height) {
  toolkit::TFont font;
  font.Name = name;
  font.Height = height;
  return font;
}

// Wraps a band image as a glyph drawer. The index is captured by value, so the drawer stays valid
// after this call returns; DrawBandImage runs when the drawer is called, not here.
toolkit::TImageDrawer BandGlyph(int index) {
  return [index](platform::DeviceContext& context, POINT at) { DrawBandImage(index, context, at); };
}

// The legend's pictures: the toolbar's page, clipboard, automatic-mode and zoom buttons.
constexpr int kLegendImages[7] = {0, 1, 2, 3, 11, 8, 9};

}  // namespace

// The order matters: the page control must exist before the sheets join it, and the sheets before
// the page builders, which place their controls on them.
void TForm1::BuildPages() {
  Conversion = Place<toolkit::TPageControl>(this, this, "Conversion", 16, 12, 429, 321);
  auto sheet = [this](const char* name) {
    auto* made = new toolkit::TTabSheet(this);
    made->SetName(name);
    made->SetPageControl(Conversion);
    return made;
  };
  // In page order: About, Interface, Conversion, Zoom, Hotkeys, Help. The numbers in the names do
  // not follow it, and the member called Conversion is the page control, while the Conversion page
  // is TabSheet4.
  TabSheet1 = sheet("TabSheet1");
  TabSheet2 = sheet("TabSheet2");
  TabSheet4 = sheet("TabSheet4");
  TabSheet6 = sheet("TabSheet6");
  TabSheet5 = sheet("TabSheet5");
  TabSheet3 = sheet("TabSheet3");
  Conversion->SetActivePage(TabSheet1);

  Label1 = Place<toolkit::TLabel>(this, TabSheet1, "Label1", 48, 110, 0, 0);
  toolkit::TFont title = FontOf("Times New Roman", -30);
  title.Color = toolkit::clBlue;
  title.Bold = true;
  title.Italic = true;
  Label1->SetFont(title);
  Label1->SetCaption("Kestrova ver 5.10");

  BuildInterfacePage();
  BuildConversionPage();
  BuildZoomPage();
  BuildHotKeysPage();
  BuildHelpPage();

  // No OnClick is bound: the button only closes the dialog, and FormClose does the applying, as it
  // does for any other way of closing.
  Button1 = Place<toolkit::TBitBtn>(this, this, "Button1", 344, 346, 101, 29);
  Button1->SetKind(toolkit::TBitBtnKind::bkOK);
  ColorDialog1 = new toolkit::TColorDialog(this);
  ColorDialog1->SetName("ColorDialog1");
  ColorDialog1->SetOptions(toolkit::cdFullOpen);
}

void TForm1::BuildInterfacePage() {
  GroupBox1 = Place<toolkit::TGroupBox>(this, TabSheet2, "GroupBox1", 8, 6, 409, 118);
  toolkit::TCheckBox* boxes[4];
  // Box i + 1 stands for context-menu entry i + 1: FormClose compares it with MenuExtPresent[i],
  // so the order of the four must not change.
  for (int i = 0; i < 4; ++i)
    boxes[i] = Place<toolkit::TCheckBox>(this, GroupBox1, "CheckBox" + std::to_string(i + 1), 16,
                                         24 + 22 * i, 380, 20);
  CheckBox1 = boxes[0];
  CheckBox2 = boxes[1];
  CheckBox3 = boxes[2];
  CheckBox4 = boxes[3];
  cb_showclipbtn = Place<toolkit::TCheckBox>(this, TabSheet2, "cb_showclipbtn", 16, 134, 390, 20);
  cb_ShowZoomBtn = Place<toolkit::TCheckBox>(this, TabSheet2, "cb_ShowZoomBtn", 16, 158, 390, 20);
  Label15 = Place<toolkit::TLabel>(this, TabSheet2, "Label15", 16, 196, 0, 0);
  edtCaption = Place<toolkit::TEdit>(this, TabSheet2, "edtCaption", 96, 192, 170, 24);
  Label16 = Place<toolkit::TLabel>(this, TabSheet2, "Label16", 276, 196, 0, 0);
  Button2 = Place<toolkit::TBitBtn>(this, TabSheet2, "Button2", 16, 234, 170, 29);
  Button2->SetGlyph(DrawColorGlyph);
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  BitBtn1 = Place<toolkit::TBitBtn>(this, TabSheet2, "BitBtn1", 196, 234, 100, 29);
  BitBtn1->SetGlyph(BandGlyph(10));
  BitBtn1->OnClick = [this](TObject* s) { BitBtn1Click(s); };
}

void TForm1::BuildConversionPage() {
  cb_EnableHelper = Place<toolkit::TCheckBox>(this, TabSheet4, "cb_EnableHelper", 16, 12, 390, 20);
  cb_EnableHelper->OnClick = [this](TObject* s) { cb_EnableHelperClick(s); };
  cb_ConvertOnSubmit =
      Place<toolkit::TCheckBox>(this, TabSheet4, "cb_ConvertOnSubmit", 16, 38, 390, 20);
  cb_AlterWBCharset =
      Place<toolkit::TCheckBox>(this, TabSheet4, "cb_AlterWBCharset", 16, 64, 390, 20);
  for (toolkit::TCheckBox* box : {cb_EnableHelper, cb_ConvertOnSubmit, cb_AlterWBCharset})
    box->SetShowHint(true);
  GroupBox2 = Place<toolkit::TGroupBox>(this, TabSheet4, "GroupBox2", 8, 100, 409, 72);
  // Both buttons share one handler, which tells them apart by Tag, so each tag must stay with its
  // button.
  const toolkit::TNotifyEvent editor = [this](TObject* s) { BitBtn2Click(s); };
  BitBtn2 = Place<toolkit::TBitBtn>(this, GroupBox2, "BitBtn2", 16, 28, 180, 29);
  BitBtn2->SetTag(1);
  BitBtn2->SetGlyph(BandGlyph(0));
  BitBtn2->OnClick = editor;
  BitBtn3 = Place<toolkit::TBitBtn>(this, GroupBox2, "BitBtn3", 212, 28, 180, 29);
  BitBtn3->SetTag(2);
  BitBtn3->SetGlyph(BandGlyph(1));
  BitBtn3->OnClick = editor;
  cb2 = Place<toolkit::TCheckBox>(this, TabSheet4, "cb2", 16, 186, 390, 20);
  // FormClose looks at this box only when FixTablesChanged is set. Without the binding, a click
  // here would be dropped unless the editor had also saved a table.
  cb2->OnClick = [this](TObject* s) { cb2Click(s); };
}

void TForm1::BuildZoomPage() {
  const toolkit::TFont spin_font = FontOf("Arial", -13);
  // The width of 0 is a placeholder, since alTop stretches the box across the page; only the
  // height of 58 counts. GroupBox4 below is aligned to the bottom in the same way.
  GroupBox3 = Place<toolkit::TGroupBox>(this, TabSheet6, "GroupBox3", 0, 0, 0, 58);
  GroupBox3->SetAlign(toolkit::TAlign::alTop);
  Label6 = Place<toolkit::TLabel>(this, GroupBox3, "Label6", 16, 28, 0, 0);
  SpinEdit1 = Place<toolkit::TSpinEdit>(this, GroupBox3, "SpinEdit1", 200, 24, 69, 24);
  SpinEdit1->SetFont(spin_font);
  // These limits also count at closing: FormClose passes the number through CheckValue, so one
  // typed outside 1 to 300 is not saved as it stands. The same goes for SpinEdit2 with 10 to 400.
  SpinEdit1->SetMinValue(1);
  SpinEdit1->SetMaxValue(300);
  SpinEdit1->SetValue(10);
  Label12 = Place<toolkit::TLabel>(this, GroupBox3, "Label12", 274, 28, 0, 0);
  Label12->SetCaption("%");

  GroupBox4 = Place<toolkit::TGroupBox>(this, TabSheet6, "GroupBox4", 0, 0, 0, 232);
  GroupBox4->SetAlign(toolkit::TAlign::alBottom);
  cb_autozoom = Place<toolkit::TCheckBox>(this, GroupBox4, "cb_autozoom", 16, 20, 200, 20);
  Label17 = Place<toolkit::TLabel>(this, GroupBox4, "Label17", 16, 48, 0, 0);
  SpinEdit2 = Place<toolkit::TSpinEdit>(this, GroupBox4, "SpinEdit2", 130, 44, 69, 24);
  SpinEdit2->SetFont(spin_font);
  SpinEdit2->SetMinValue(10);
  SpinEdit2->SetMaxValue(400);
  SpinEdit2->SetValue(100);
  Label18 = Place<toolkit::TLabel>(this, GroupBox4, "Label18", 204, 48, 0, 0);
  Label18->SetCaption("%");
  Label26 = Place<toolkit::TLabel>(this, GroupBox4, "Label26", 16, 76, 0, 0);
  const toolkit::TNotifyEvent rows = [this](TObject* s) { SpeedButton1Click(s); };
  toolkit::TSpeedButton* speed[3];
  // In the order of the tags set below: 1 add, 2 delete, 3 edit. A glyph moved here without its
  // tag would show the wrong action.
  const toolkit::TImageDrawer glyphs[3] = {BandGlyph(15), DrawMinusGlyph, DrawPencilGlyph};
  for (int i = 0; i < 3; ++i) {
    speed[i] = Place<toolkit::TSpeedButton>(this, GroupBox4, "SpeedButton" + std::to_string(i + 1),
                                            330 + 24 * i, 72, 23, 22);
    speed[i]->SetTag(i + 1);
    speed[i]->SetGlyph(glyphs[i]);
    speed[i]->SetFlat(true);
    speed[i]->SetShowHint(true);
    speed[i]->OnClick = rows;
  }
  SpeedButton1 = speed[0];
  SpeedButton2 = speed[1];
  SpeedButton3 = speed[2];

  StringGrid1 = Place<TControlStringgrid>(this, GroupBox4, "StringGrid1", 0, 0, 0, 128);
  StringGrid1->SetAlign(toolkit::TAlign::alBottom);
  StringGrid1->SetFont(FontOf("MS Sans Serif", -15));
  // Column 0 holds the ratio and column 1 the URL pattern; RebuildAutoZoomList reads them by these
  // numbers. Row 0 is the fixed heading, so data starts at row 1 and two rows are the least the
  // grid has.
  StringGrid1->SetColCount(2);
  StringGrid1->SetRowCount(2);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetColWidths(0, 68);
  StringGrid1->SetColWidths(1, 311);
  // goEditing lets a cell open an editor, and goTabs makes Tab go from cell to cell instead of
  // leaving the grid.
  StringGrid1->SetOptions(toolkit::goFixedVertLine | toolkit::goFixedHorzLine |
                          toolkit::goVertLine | toolkit::goHorzLine | toolkit::goRangeSelect |
                          toolkit::goDrawFocusSelected | toolkit::goEditing | toolkit::goTabs);
  StringGrid1->SetShowHint(true);
  StringGrid1->OnGetEditText = [this](TObject* s, int col, int row, std::string& value) {
    StringGrid1GetEditText(s, col, row, value);
  };

  // One editor serves every ratio cell. It starts at the corner of the group box and is laid over
  // the cell being edited, so its width and font match column 0 of the grid. Its limits do not
  // bind what is typed: after Tab, 999 gives "999%" and 5 gives "5%", while "abc" gives "10%".
  SpinEdit3 = Place<toolkit::TSpinEdit>(this, GroupBox4, "SpinEdit3", 0, 0, 68, 24);
  SpinEdit3->SetFont(FontOf("MS Sans Serif", -15));
  SpinEdit3->SetMinValue(10);
  SpinEdit3->SetMaxValue(400);
  // Leaving the editor is what writes its number into the cell.
  SpinEdit3->OnExit = [this](TObject* s) { SpinEdit3Exit(s); };
}

void TForm1::BuildHotKeysPage() {
  TabSheet5->SetFont(FontOf("Tahoma", -13));
  for (int i = 0; i < 7; ++i) {
    const int top = 18 + 34 * i;
    HotKeyLabels[static_cast<std::size_t>(i)] = Place<toolkit::TLabel>(
        this, TabSheet5, "Label" + std::to_string(19 + i), 16, top + 3, 0, 0);
    // The name is needed, not just a label: no member keeps the control, and ReadHotKeys finds it
    // with FindComponent("HotKey1") and so on. A control it cannot find would have its key stored
    // as 0.
    auto* hot_key = Place<toolkit::THotKey>(this, TabSheet5, "HotKey" + std::to_string(i + 1), 240,
                                            top, 160, 23);
    // A key alone or with Shift alone is refused, and no modifier is added to it.
    hot_key->SetInvalidKeys(toolkit::hcNone | toolkit::hcShift);
    hot_key->SetModifiers(0);
  }
}

void TForm1::BuildHelpPage() {
  // 12 is left out because Label12 is the percent sign on the Zoom page.
  const int labels[7] = {7, 8, 9, 10, 11, 13, 14};
  for (std::size_t i = 0; i < 7; ++i) {
    const int top = 18 + 34 * static_cast<int>(i);
    Images[i] =
        Place<toolkit::TImage>(this, TabSheet3, "Image" + std::to_string(i + 1), 24, top, 16, 16);
    // Picture, label and row share the index: for i = 5, Image6 shows band image 8 beside Label13,
    // both at top 18 + 34 * 5 = 188.
    Images[i]->SetPicture(BandGlyph(kLegendImages[i]));
    LegendLabels[i] =
        Place<toolkit::TLabel>(this, TabSheet3, "Label" + std::to_string(labels[i]), 56, top, 0, 0);
  }
}

}  // namespace ui
