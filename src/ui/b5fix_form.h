// The emendation editor: the modal dialog in which the user keeps one of the two emendation
// tables, pairs of a text to find and its replacement. Table mode 0 is the table used when
// converting to Traditional (user_b5fix.dat, Big5), mode 1 the one used when converting to
// Simplified (user_gbfix.dat, GBK); both files lie in the module folder.
//
// The options dialog makes it with its table mode, shows it modally and frees it. The table
// lives in the grid alone, as bytes: what the edit boxes give goes into the grid and the file
// unchanged, the fonts' character sets only decide how the bytes are shown. The file is read
// once, when the editor is made, and written at most once, on OK when the table changed; the
// options dialog's flag then tells it to reload the tables. A file that exists but cannot be
// read is said so, and replaced only when the user confirms; a save that fails is said so and
// keeps the editor open with the edits. On the thread of the options dialog.
#pragma once

#include <string>

#include "toolkit/bit_btn_with_color.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/image_list.h"
#include "toolkit/label.h"
#include "ui/my_combo_box.h"
#include "ui/sort_grid.h"

namespace ui {

class TFormB5fix : public toolkit::TForm {
 public:
  // `table_mode` is the options dialog's FixTableMode; `tables_changed` its FixTablesChanged,
  // set after a save.
  TFormB5fix(toolkit::TComponent* owner, unsigned char table_mode, bool& tables_changed);
  ~TFormB5fix() override;

  // Event handlers, as the form binds them.
  void FormCreate(toolkit::TObject* Sender);
  void FormShow(toolkit::TObject* Sender);
  void FormClose(toolkit::TObject* Sender, toolkit::TCloseAction& Action);
  void btnInsClick(toolkit::TObject* Sender);
  void btnSearchClick(toolkit::TObject* Sender);
  void BtnShowAllClick(toolkit::TObject* Sender);
  void btnDelClick(toolkit::TObject* Sender);
  void btnCloseClick(toolkit::TObject* Sender);
  void SortGrid1DblClick(toolkit::TObject* Sender);

  // The file of the table being edited; empty for a mode other than 0 and 1.
  const std::string& FileName() const { return file_name_; }
  bool TableModified() const { return table_modified_; }

  toolkit::TLabel* Label5;
  toolkit::TLabel* Label1;
  toolkit::TEdit* edtSearch;
  toolkit::TLabel* Label2;
  TMyComboBox* ComboBox1;
  toolkit::TBitBtnWithColor* btnSearch;
  toolkit::TLabel* Label3;
  toolkit::TEdit* edtGB;
  toolkit::TEdit* edtB5;
  toolkit::TBitBtnWithColor* btnIns;
  TSortGrid* SortGrid1;
  toolkit::TBitBtnWithColor* btnShowAll;
  toolkit::TBitBtnWithColor* btnDel;
  toolkit::TBitBtnWithColor* btnClose;
  toolkit::TLabel* Label4;
  toolkit::TImageList* ImageList1;

 private:
  void BuildControls();
  void UpdateCountLabel();
  void SetLabelCharset();
  void SetTexts();
  // The grid holds exactly its title row and one empty data row.
  bool TableEmpty() const;
  // The first data row whose first cell is `key` (compared up to a NUL), or 0.
  int FindKey(const std::string& key) const;

  unsigned code_page_ = 0;
  int label_charset_ = 0;
  unsigned char table_mode_ = 0;
  bool table_modified_ = false;
  bool& tables_changed_;
  std::string file_name_;
  // The file existed but could not be read: saving over it needs the user's word.
  bool load_failed_ = false;
};

}  // namespace ui
