#include "ui/b5fix_form.h"

#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "browser/shared_state.h"
#include "platform/text_language.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/error_text.h"
#include "platform/win32/files.h"
#include "toolkit/message_dialogs.h"
#include "toolkit/regional_text.h"
#include "ui/b5fix_images.h"
#include "ui/b5fix_texts.h"
#include "ui/place_control.h"

namespace ui {
namespace {

using toolkit::TColor;

struct ModeLook {
  TColor form;
  TColor color_in;
  TColor color_out;
  int charset;
  const char* file;
};

constexpr ModeLook kModes[2] = {
    {14208763, 14604028, 14142715, toolkit::CHINESEBIG5_CHARSET, "user_b5fix.dat"},
    {13424809, 14081722, 13293221, toolkit::GB2312_CHARSET, "user_gbfix.dat"},
};

void SetCharset(toolkit::TControl& control, int charset) {
  toolkit::TFont font = static_cast<const toolkit::TControl&>(control).Font();
  font.Charset = charset;
  control.SetFont(font);
}

// Texts compared as the system compares C strings: up to the first NUL byte.
bool SameText(const std::string& a, const std::string& b) {
  return std::strcmp(a.c_str(), b.c_str()) == 0;
}

std::string FileLabel(const std::string& path) {
  return "\"" + path.substr(path.find_last_of('/') + 1) + "\"";
}

}  // namespace

TFormB5fix::TFormB5fix(toolkit::TComponent* owner, unsigned char table_mode, bool& tables_changed)
    : TForm(owner), table_mode_(table_mode), tables_changed_(tables_changed) {
  BuildControls();
  OnCreate = [this](toolkit::TObject* sender) { FormCreate(sender); };
  OnShow = [this](toolkit::TObject* sender) { FormShow(sender); };
  OnClose = [this](toolkit::TObject* sender, toolkit::TCloseAction& action) {
    FormClose(sender, action);
  };
  DoCreate();
}

TFormB5fix::~TFormB5fix() {
  DoDestroy();
}

void TFormB5fix::BuildControls() {
  SetName("FormB5fix");
  SetBorderStyle(toolkit::TFormBorderStyle::bsDialog);
  SetClientWidth(625);
  SetClientHeight(432);
  Font().SetSize(9);
  Label5 = Place<toolkit::TLabel>(this, "Label5", 32, 8, 0, 0);
  toolkit::TFont title = static_cast<const toolkit::TControl*>(Label5)->Font();
  title.Name = "Tahoma";
  title.Height = -20;
  Label5->SetFont(title);
  Label1 = Place<toolkit::TLabel>(this, "Label1", 32, 62, 0, 0);
  edtSearch = Place<toolkit::TEdit>(this, "edtSearch", 88, 54, 138, 29);
  Label2 = Place<toolkit::TLabel>(this, "Label2", 232, 62, 0, 0);
  ComboBox1 = Place<TMyComboBox>(this, "ComboBox1", 262, 54, 174, 31);
  ComboBox1->SetDropDownCount(3);
  btnSearch = Place<toolkit::TBitBtnWithColor>(this, "btnSearch", 462, 54, 142, 34);
  btnSearch->SetDefault(true);
  btnSearch->SetGlyph(DrawSearchGlyph);
  Label3 = Place<toolkit::TLabel>(this, "Label3", 32, 95, 0, 0);
  edtGB = Place<toolkit::TEdit>(this, "edtGB", 20, 118, 194, 29);
  edtB5 = Place<toolkit::TEdit>(this, "edtB5", 216, 118, 194, 29);
  btnIns = Place<toolkit::TBitBtnWithColor>(this, "btnIns", 462, 116, 142, 34);
  btnIns->SetGlyph(DrawAddGlyph);
  SortGrid1 = Place<TSortGrid>(this, "SortGrid1", 20, 155, 416, 223);
  SortGrid1->SetColCount(2);
  SortGrid1->SetRowCount(2);
  SortGrid1->SetOptions(SortGrid1->Options() | toolkit::goRowSelect | toolkit::goColSizing |
                        toolkit::goRowMoving);
  SortGrid1->SearchOptions().SetCaseSensitive(true);
  SortGrid1->SortOptions().SetSortStyle(TSortStyle::ssNormal);
  SortGrid1->SortOptions().SetSortCaseSensitive(true);
  SortGrid1->SortOptions().SetSortDirection(TSortDirection::sdAscending);
  btnShowAll = Place<toolkit::TBitBtnWithColor>(this, "btnShowAll", 462, 178, 142, 34);
  btnShowAll->SetGlyph(DrawShowAllGlyph);
  btnDel = Place<toolkit::TBitBtnWithColor>(this, "btnDel", 462, 240, 142, 34);
  btnDel->SetGlyph(DrawDeleteGlyph);
  btnClose = Place<toolkit::TBitBtnWithColor>(this, "btnClose", 462, 332, 142, 47);
  btnClose->SetModalResult(toolkit::mrOk);
  btnClose->SetGlyph(DrawDoneGlyph);
  Label4 = Place<toolkit::TLabel>(this, "Label4", 22, 399, 0, 0);
  ImageList1 = new toolkit::TImageList(this);
  ImageList1->SetName("ImageList1");
  ImageList1->SetWidth(25);
  ImageList1->SetHeight(19);
  ComboBox1->SetImageList(ImageList1);
  // The tab order of the form resource.
  const std::vector<toolkit::TWinControl*> order = {edtSearch, ComboBox1, edtGB,  edtB5,
                                                    SortGrid1, btnSearch, btnIns, btnShowAll,
                                                    btnDel,    btnClose};
  for (std::size_t i = 0; i < order.size(); ++i) order[i]->SetTabOrder(static_cast<int>(i));
  SetActiveControl(edtSearch);
  btnSearch->OnClick = [this](toolkit::TObject* sender) { btnSearchClick(sender); };
  btnIns->OnClick = [this](toolkit::TObject* sender) { btnInsClick(sender); };
  btnShowAll->OnClick = [this](toolkit::TObject* sender) { BtnShowAllClick(sender); };
  btnDel->OnClick = [this](toolkit::TObject* sender) { btnDelClick(sender); };
  btnClose->OnClick = [this](toolkit::TObject* sender) { btnCloseClick(sender); };
  SortGrid1->OnDblClick = [this](toolkit::TObject* sender) { SortGrid1DblClick(sender); };
}

void TFormB5fix::FormCreate(toolkit::TObject*) {
  code_page_ = GetACP();
  for (int number = 1; number <= 3; ++number) {
    const toolkit::TBitmap picture = B5fixPicture(number);
    ImageList1->Add([picture](platform::DeviceContext& context, POINT at) {
      toolkit::DrawTransparentBitmap(context, at.x, at.y, picture, toolkit::clFuchsia);
    });
  }
  const B5fixTexts& texts = B5fixTextsFor(code_page_);
  Label5->SetCaption(table_mode_ == 1 ? texts.direction_to_simp : texts.direction_to_trad);
  SetCaption(texts.caption);
  label_charset_ = platform::InLanguageOf(code_page_, toolkit::ANSI_CHARSET,
                                          toolkit::CHINESEBIG5_CHARSET, toolkit::GB2312_CHARSET);
  ComboBox1->SetItemIndex(0);
  SetLabelCharset();
  SetTexts();
  table_modified_ = false;
  if (table_mode_ <= 1) {
    const ModeLook& look = kModes[table_mode_];
    SetColor(look.form);
    for (toolkit::TBitBtnWithColor* button : {btnSearch, btnIns, btnShowAll, btnDel, btnClose}) {
      button->SetColorIn(look.color_in);
      button->SetColorOut(look.color_out);
    }
    for (toolkit::TControl* control :
         std::initializer_list<toolkit::TControl*>{edtSearch, edtGB, edtB5, SortGrid1})
      SetCharset(*control, look.charset);
    file_name_ = browser::SharedState::Get().Snapshot().module_dir + look.file;
    if (platform::FileExists(file_name_) && !SortGrid1->LoadTableFile(file_name_, false)) {
      load_failed_ = true;
      toolkit::MessageDlg(FileLabel(file_name_) +
                              " cannot be read as an emendation table. It is left as it is "
                              "unless you confirm replacing it when you close.",
                          toolkit::TMsgDlgType::mtError, toolkit::TMsgDlgButtons::mbOK);
    }
    const std::vector<std::string> titles = B5fixColumnTitles(code_page_, table_mode_);
    SortGrid1->SetCells(0, 0, titles[0]);
    SortGrid1->SetCells(1, 0, titles[1]);
  }
  ComboBox1->SetItemIndex(0);
  SortGrid1->SetDefaultColWidth((SortGrid1->Width() - 48) / 2);
  UpdateCountLabel();
}

void TFormB5fix::SetLabelCharset() {
  for (toolkit::TControl* control :
       std::initializer_list<toolkit::TControl*>{Label1, Label2, Label3, Label4, btnSearch, btnIns,
                                                 btnShowAll, btnDel, btnClose, ComboBox1})
    SetCharset(*control, label_charset_);
}

void TFormB5fix::SetTexts() {
  const B5fixTexts& texts = B5fixTextsFor(code_page_);
  Label1->SetCaption(texts.search_label);
  Label2->SetCaption(texts.in_label);
  Label3->SetCaption(texts.add_label);
  btnSearch->SetCaption(texts.search_button);
  btnIns->SetCaption(texts.add_button);
  btnShowAll->SetCaption(texts.show_all_button);
  btnDel->SetCaption(texts.delete_button);
  btnClose->SetCaption(texts.close_button);
  ComboBox1->SetItems({texts.first_column_item, texts.second_column_item, texts.all_item});
}

bool TFormB5fix::TableEmpty() const {
  return SortGrid1->RowCount() == 2 && SortGrid1->Cells(0, 1).empty();
}

void TFormB5fix::UpdateCountLabel() {
  const std::string n = TableEmpty() ? "0" : toolkit::FormatThousands(SortGrid1->RowCount() - 1);
  const B5fixTexts& texts = B5fixTextsFor(code_page_);
  Label4->SetCaption(texts.count_before + n + texts.count_after);
}

int TFormB5fix::FindKey(const std::string& key) const {
  for (int row = 1; row < SortGrid1->RowCount(); ++row)
    if (SameText(SortGrid1->Cells(0, row), key)) return row;
  return 0;
}

void TFormB5fix::btnInsClick(toolkit::TObject*) {
  const B5fixTexts& texts = B5fixTextsFor(code_page_);
  if (edtGB->Text().empty()) {
    toolkit::MessageDlg(texts.empty_text, toolkit::TMsgDlgType::mtError,
                        toolkit::TMsgDlgButtons::mbOK);
    edtGB->SetFocus();
    return;
  }
  SortGrid1->SearchOptions().SetFiltered(false);
  if (const int row = FindKey(edtGB->Text())) {
    toolkit::MessageDlg(texts.duplicate_before + std::to_string(row) + texts.duplicate_after,
                        toolkit::TMsgDlgType::mtError, toolkit::TMsgDlgButtons::mbOK);
    SortGrid1->SetRow(row);
    return;
  }
  if (!TableEmpty()) SortGrid1->InsertRowAt(1);
  SortGrid1->SetCells(0, 1, edtGB->Text());
  SortGrid1->SetCells(1, 1, edtB5->Text());
  table_modified_ = true;
  UpdateCountLabel();
}

void TFormB5fix::btnSearchClick(toolkit::TObject*) {
  TSearchOptions& search = SortGrid1->SearchOptions();
  search.SetFiltered(false);
  if (edtSearch->Text().empty()) {
    toolkit::MessageDlg(B5fixTextsFor(code_page_).not_found, toolkit::TMsgDlgType::mtInformation,
                        toolkit::TMsgDlgButtons::mbOK);
    UpdateCountLabel();
    return;
  }
  search.SetCaseSensitive(true);
  search.SetSearchText(edtSearch->Text());
  const int index = ComboBox1->ItemIndex();
  if (index >= 0 && index <= 2) search.SetSearchCol(index == 2 ? -1 : index);
  if (SortGrid1->SearchGrid())
    search.SetFiltered(true);
  else
    toolkit::MessageDlg(B5fixTextsFor(code_page_).not_found, toolkit::TMsgDlgType::mtInformation,
                        toolkit::TMsgDlgButtons::mbOK);
  UpdateCountLabel();
}

void TFormB5fix::BtnShowAllClick(toolkit::TObject*) {
  SortGrid1->SearchOptions().SetFiltered(false);
  UpdateCountLabel();
}

void TFormB5fix::btnDelClick(toolkit::TObject*) {
  // Read while the grid still shows what the user sees, filtered or not.
  const std::string key = SortGrid1->Cells(0, SortGrid1->Row());
  SortGrid1->SearchOptions().SetFiltered(false);
  if (const int row = FindKey(key)) {
    SortGrid1->DeleteRowAt(row);
    SortGrid1->SetRow(SortGrid1->RowCount() <= 2 || row == 1 ? 1 : row - 1);
  }
  UpdateCountLabel();
  table_modified_ = true;
}

void TFormB5fix::SortGrid1DblClick(toolkit::TObject*) {
  edtGB->SetText(SortGrid1->Cells(0, SortGrid1->Row()));
  edtB5->SetText(SortGrid1->Cells(1, SortGrid1->Row()));
}

void TFormB5fix::btnCloseClick(toolkit::TObject*) {
  if (table_mode_ <= 1 && table_modified_) {
    if (load_failed_ &&
        toolkit::MessageDlg("Replace " + FileLabel(file_name_) +
                                ", which could not be read, with the table shown here?",
                            toolkit::TMsgDlgType::mtConfirmation,
                            toolkit::TMsgDlgButtons::mbYesNo) != toolkit::mrYes) {
      SetModalResult(toolkit::mrNone);
      return;
    }
    try {
      SortGrid1->SaveTableFile(file_name_, false);
    } catch (const std::exception& e) {
      // The edits stay, and the dialog open, so that nothing typed is lost.
      toolkit::MessageDlg(platform::ExceptionText(e), toolkit::TMsgDlgType::mtError,
                          toolkit::TMsgDlgButtons::mbOK);
      SetModalResult(toolkit::mrNone);
      return;
    }
    load_failed_ = false;
    tables_changed_ = true;
  }
  Close();
}

void TFormB5fix::FormClose(toolkit::TObject*, toolkit::TCloseAction&) {
  if (SortGrid1->SearchOptions().Filtered()) SortGrid1->SearchOptions().SetFiltered(false);
}

void TFormB5fix::FormShow(toolkit::TObject*) {
  edtSearch->RecreateWnd();
}

}  // namespace ui
