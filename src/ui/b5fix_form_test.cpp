// The emendation editor: its texts and looks by code page and table mode, its buttons, and the
// files it writes, read back by the engine.
#include "ui/b5fix_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "browser/shared_state.h"
#include "engine/convert_script.h"
#include "engine/mem_ini_file.h"
#include "engine/tables.h"
#include "platform/machine.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/automation.h"
#include "platform/win32/code_page_strings.h"
#include "platform/win32/files.h"
#include "platform/win32/regional_settings.h"
#include "platform/win32/text_metrics.h"
#include "toolkit/test_support.h"
#include "ui/code_page_test_support.h"

namespace ui {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// When the conversion gives no value, this returns an empty string. As a find text the editor
// refuses that, so a literal that does not fit the code page shows up in a later expectation, not
// here.
std::string Encode(const std::u16string& wide, unsigned code_page) {
  return platform::WideToCodePage(code_page, wide).value_or("");
}

// The exact bytes of a table without pairs. Tests append rows such as "a,b\r\n" to build an input
// file or an expected result. The titles are the English ones, so it matches a saved file while
// the system code page is the fixture's 1252.
const std::string kEmptyFile = "-1,-1,-1,-1,-1,-1\r\nSearch,\"Replace with\"\r\n";

// Points the shared module folder at a temporary one, so the editor reads and writes its tables
// there. The text measurer, system code page, file failures and settings outlive a test, so the
// destructor resets them.
class B5fixFormTest : public ::testing::Test {
 protected:
  B5fixFormTest() : measurer_(platform::SetTextMeasurer({})) {
    // The trailing slash is needed: the editor appends the bare file name to this string.
    browser::SharedState::Get().Update(
        [this](browser::Settings& s) { s.module_dir = dir_.string() + "/"; });
    platform::SetSystemCodePage(1252);
  }
  ~B5fixFormTest() override {
    // Set outright, whatever page the test chose, so that the next fixture does not inherit it.
    platform::SetSystemCodePage(936);
    platform::SetTextMeasurer(measurer_);
    platform::SetFileFailure({});
    browser::SharedState::Get().Update([](browser::Settings& s) { s.module_dir.clear(); });
  }
  // Opening reads the table file, so a test must call Put first. The window is shown without a
  // modal loop and the call returns at once. The editor keeps a reference to tables_changed and
  // must be gone before the fixture is.
  std::unique_ptr<TFormB5fix> Open(unsigned char mode) {
    auto editor = std::make_unique<TFormB5fix>(nullptr, mode, tables_changed);
    editor->Show();
    return editor;
  }
  // Binary mode keeps the CR LF pairs for the comparison. A missing file reads as an empty string.
  std::string File(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // before an editor opens it.
  void Put(const char* name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  bool Exists(const char* name) const { return fs::exists(dir_ / name); }
  // Goes through the button, so the editor's own checks apply: a refused pair leaves a recorded
  // message box and an unchanged grid.
  static void Add(TFormB5fix& editor, const std::string& find, const std::string& replace) {
    editor.edtGB->SetText(find);
    editor.edtB5->SetText(replace);
    editor.btnIns->Click();
  }
  // Starts at row 1 because row 0 holds the titles. A table without pairs still has one blank data
  // row and gives one empty string, not an empty list.
  static Strings Column(const TSortGrid& grid, int col) {
    Strings cells;
    for (int row = 1; row < grid.RowCount(); ++row) cells.push_back(grid.Cells(col, row));
    return cells;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const platform::MessageBoxCall& call : boxes.calls) texts.push_back(call.text);
    return texts;
  }

  bool tables_changed = false;
  toolkit::testing::RecordedBoxes boxes;
  platform::testing::TempFolder folder_{"kestrova-b5fix"};
  // Must stay declared after folder_, from which it is initialised.
  const fs::path dir_ = folder_.dir();

 private:
  platform::TextMeasurer measurer_;
};

TEST_F(B5fixFormTest, TheBig5TableOnAnEnglishSystem) {
  auto editor = Open(0);
  EXPECT_EQ(editor->Caption(), "Text Emendation");
  EXPECT_EQ(editor->Label5->Caption(), "Simp. Chinese > Trad. Chinese");
  EXPECT_EQ(editor->Label3->Caption(), "Add new strings here:");
  EXPECT_EQ(editor->btnIns->Caption(), "Add(&A)");
  // The folder holds no file yet. The grid then has one blank data row, which the count leaves
  // out.
  EXPECT_EQ(editor->Label4->Caption(), "Total: 0 records");
  EXPECT_EQ(editor->ComboBox1->Items(), (Strings{" 1st column|0", " 2nd column|1", " All|2"}));
  EXPECT_EQ(editor->ComboBox1->ItemIndex(), 0);
  EXPECT_EQ(editor->Color(), 14208763u);
  EXPECT_EQ(editor->btnDel->ColorIn(), 14604028u);
  EXPECT_EQ(editor->btnDel->ColorOut(), 14142715u);
  // These four show the table's bytes and take its character set even on an English system. Label1
  // shows one of the editor's own texts and does not.
  const toolkit::TControl* charset136[] = {editor->edtSearch, editor->edtGB, editor->edtB5,
                                           editor->SortGrid1};
  for (const toolkit::TControl* control : charset136) EXPECT_EQ(control->Font().Charset, 136);
  EXPECT_EQ(static_cast<const toolkit::TControl*>(editor->Label1)->Font().Charset, 0);
  EXPECT_EQ(editor->SortGrid1->Cells(0, 0), "Search");
  EXPECT_EQ(editor->SortGrid1->Cells(1, 0), "Replace with");
  EXPECT_EQ(editor->SortGrid1->DefaultColWidth(), (416 - 48) / 2);
  EXPECT_EQ(editor->ImageList1->Count(), 3);
  EXPECT_EQ(editor->FileName(), dir_.string() + "/user_b5fix.dat");
}

// Each language's texts read back in its own code page; the GB table on a Big5 system keeps its
// titles in GBK, the font of its grid being GB2312.
TEST_F(B5fixFormTest, TextsFollowTheSystemAndTitlesTheTable) {
  // The system code page picks the language of the labels, the mode picks the encoding of the
  // titles. In the case 950 with mode 1, the labels decode as Big5 while the titles decode as GBK
  // and end in 后, not 後.
  struct Case {
    unsigned code_page;
    unsigned char mode;
    unsigned title_code_page;
    std::u16string caption;
    std::u16string direction;
    std::u16string count;
    std::u16string first_title;
    std::u16string second_title;
    int grid_charset;
  } cases[] = {
      {950, 0, 950, u"詞彙修正", u"簡體 > 繁體", u"總共: 0 組修正詞", u"修正前", u"修正後", 136},
      {950, 1, 936, u"詞彙修正", u"繁體 > 簡體", u"總共: 0 組修正詞", u"修正前", u"修正后", 134},
      {936, 0, 950, u"词汇修正", u"简体 > 繁体", u"总共: 0 组修正词", u"修正前", u"修正後", 136},
      {54936, 1, 936, u"词汇修正", u"繁体 > 简体", u"总共: 0 组修正词", u"修正前", u"修正后", 134},
  };
  for (const Case& c : cases) {
    platform::SetSystemCodePage(c.code_page);
    // 54936 decodes as 936 too, since the Simplified texts are stored as GBK bytes for both.
    const unsigned texts = c.code_page == 950 ? 950 : 936;
    auto editor = Open(c.mode);
    using testing::Decode;
    EXPECT_EQ(Decode(editor->Caption().c_str(), texts), c.caption) << c.code_page;
    EXPECT_EQ(Decode(editor->Label5->Caption().c_str(), texts), c.direction) << c.code_page;
    EXPECT_EQ(Decode(editor->Label4->Caption().c_str(), texts), c.count) << c.code_page;
    EXPECT_EQ(Decode(editor->SortGrid1->Cells(0, 0).c_str(), c.title_code_page), c.first_title);
    EXPECT_EQ(Decode(editor->SortGrid1->Cells(1, 0).c_str(), c.title_code_page), c.second_title);
    EXPECT_EQ(static_cast<const toolkit::TControl*>(editor->SortGrid1)->Font().Charset,
              c.grid_charset);
    // The button follows the system, not the table: with 950 and mode 1 it has 136 while the grid
    // has 134.
    EXPECT_EQ(static_cast<const toolkit::TControl*>(editor->btnDel)->Font().Charset,
              c.code_page == 950 ? 136 : 134);
  }
}

TEST_F(B5fixFormTest, AddingFillsTheEmptyRowThenOpensNewOnesAtTheTop) {
  auto editor = Open(1);
  editor->btnIns->Click();  // nothing to find
  EXPECT_EQ(Texts(), (Strings{"Cannot insert empty string!"}));
  EXPECT_TRUE(editor->edtGB->Focused());
  EXPECT_FALSE(editor->TableModified());
  Add(*editor, "b", "");  // an empty replacement is allowed
  // Still the title row and one data row: the first pair went into the blank row instead of a new
  // one.
  EXPECT_EQ(editor->SortGrid1->RowCount(), 2);
  EXPECT_EQ(editor->Label4->Caption(), "Total: 1 records");
  Add(*editor, "a", "x");
  EXPECT_EQ(Column(*editor->SortGrid1, 0), (Strings{"a", "b"}));
  EXPECT_TRUE(editor->TableModified());
  // The edit boxes keep what was typed.
  EXPECT_EQ(editor->edtGB->Text(), "a");
}

TEST_F(B5fixFormTest, ADuplicateIsRefusedWithItsRowAndCaseCounts) {
  auto editor = Open(1);
  // Entered backwards, and a new pair goes in at row 1, so "e", the first one in, ends up lowest.
  for (const char* key : {"e", "d", "c", "b", "a"}) Add(*editor, key, "v");
  // After the next change the table is sorted: "e" stands in row 5.
  editor->BtnShowAllClick(nullptr);
  boxes.calls.clear();
  Add(*editor, "e", "other");
  // The number is the grid's own row index. The title is row 0, so the first pair counts as #1.
  EXPECT_EQ(Texts(), (Strings{"Duplicate record is found on row #5"}));
  EXPECT_EQ(editor->SortGrid1->Row(), 5);
  EXPECT_EQ(editor->SortGrid1->RowCount(), 6);
  Add(*editor, "E", "upper");  // another text
  // Five pairs and the title made 6 rows, and "E" adds one because it differs from "e" in case.
  EXPECT_EQ(editor->SortGrid1->RowCount(), 7);
  EXPECT_EQ(editor->SortGrid1->Cells(0, 1), "E");
}

TEST_F(B5fixFormTest, SearchingFiltersFromTheWholeTableAndIsAlwaysCaseSensitive) {
  auto editor = Open(1);
  // The four pairs have empty replacements except "cx", whose replacement is "x1".
  for (const char* key : {"xa", "ab", "Xb", "cx"}) Add(*editor, key, key[0] == 'c' ? "x1" : "");
  // Switched off behind the editor's back: the search must turn it on again, or "Xb" would be
  // found as well.
  editor->SortGrid1->SearchOptions().SetCaseSensitive(false);
  editor->edtSearch->SetText("x");
  editor->btnSearchClick(nullptr);  // first column
  // "cx" contains an x but is not listed: a cell has to begin with the search text.
  EXPECT_EQ(Column(*editor->SortGrid1, 0), (Strings{"xa"}));
  EXPECT_EQ(editor->Label4->Caption(), "Total: 1 records");
  editor->ComboBox1->SelectItem(2);  // every column; the filter comes off first
  editor->btnSearchClick(nullptr);
  // "cx" comes in through its second cell, "x1". The previous filter had hidden that row, so
  // finding it shows that the search started from the whole table.
  EXPECT_EQ(Column(*editor->SortGrid1, 0), (Strings{"cx", "xa"}));
  editor->edtSearch->SetText("zz");
  editor->btnSearchClick(nullptr);
  editor->edtSearch->SetText("");
  editor->btnSearchClick(nullptr);
  EXPECT_EQ(Texts(), (Strings{"Search string not found!", "Search string not found!"}));
  // A search without a hit leaves no filter behind: all four pairs are counted again.
  EXPECT_EQ(editor->Label4->Caption(), "Total: 4 records");
}

TEST_F(B5fixFormTest, DeletingInAFilteredViewDeletesTheFirstSuchRowOfTheTable) {
  auto editor = Open(1);
  for (const char* key : {"k", "b", "a"}) Add(*editor, key, "1");
  // A second "k" cannot be added: put one in by hand, as a file could hold it.
  editor->SortGrid1->InsertRowAt(1);
  editor->SortGrid1->SetCells(0, 1, "k");
  editor->SortGrid1->SetCells(1, 1, "2");
  editor->edtSearch->SetText("k");
  editor->btnSearchClick(nullptr);
  // The title and the two "k" rows; "a" and "b" are filtered out.
  EXPECT_EQ(editor->SortGrid1->RowCount(), 3);
  editor->SortGrid1->SetRow(2);
  editor->btnDelClick(nullptr);
  // Of the two, the first of the whole table goes; the table is back, sorted.
  EXPECT_EQ(Column(*editor->SortGrid1, 0), (Strings{"a", "b", "k"}));
  // The "k" that is left carries "2", so the pair deleted was k,1.
  EXPECT_EQ(Column(*editor->SortGrid1, 1), (Strings{"1", "1", "2"}));
  // The selection stands on row 2, the number it had in the filtered view, though in the whole
  // table that row now holds "b".
  EXPECT_EQ(editor->SortGrid1->Row(), 2);
}

TEST_F(B5fixFormTest, DeletingTheOnlyPairThenOkWritesAnEmptyTable) {
  Put("user_b5fix.dat", kEmptyFile + "a,b\r\n");
  auto editor = Open(0);
  EXPECT_EQ(editor->Label4->Caption(), "Total: 1 records");
  editor->btnDelClick(nullptr);
  EXPECT_EQ(editor->Label4->Caption(), "Total: 0 records");
  // The last pair is blanked rather than its row removed: the grid keeps one data row under the
  // titles.
  EXPECT_EQ(editor->SortGrid1->RowCount(), 2);
  editor->btnClose->Click();
  // The blank data row is not written, so the file ends after its title line.
  EXPECT_EQ(File("user_b5fix.dat"), kEmptyFile);
  EXPECT_TRUE(tables_changed);
}

TEST_F(B5fixFormTest, TheCloseBoxDropsTheEdits) {
  Put("user_b5fix.dat", kEmptyFile + "z,y\r\n");
  auto editor = Open(0);
  Add(*editor, "new", "pair");
  // Close takes the way of the window's close box. The button btnClose is the one that saves.
  editor->Close();
  EXPECT_FALSE(editor->Visible());
  EXPECT_EQ(File("user_b5fix.dat"), kEmptyFile + "z,y\r\n");
  EXPECT_FALSE(tables_changed);
}

// Delete marks the table whatever it deleted: OK then writes the file again.
TEST_F(B5fixFormTest, DeleteOnAnEmptyTableStillWritesTheFileOnOk) {
  Put("user_b5fix.dat", kEmptyFile);
  const std::string path = (dir_ / "user_b5fix.dat").string();
  // The table is written back with the same bytes, so the contents cannot show that a save took
  // place. With the time set to 0 beforehand, a later time does.
  ASSERT_TRUE(platform::SetFileWriteTime(path, 0));
  auto editor = Open(0);
  editor->btnDelClick(nullptr);
  editor->btnClose->Click();
  std::int64_t written = 0;
  ASSERT_TRUE(platform::FileWriteTime(path, written));
  EXPECT_GT(written, 0);
  EXPECT_EQ(File("user_b5fix.dat"), kEmptyFile);
  EXPECT_TRUE(tables_changed);
}

TEST_F(B5fixFormTest, TheCountTakesTheUsersThousandSeparator) {
  std::string file = kEmptyFile;
  // 1234 pairs give a count of four digits, the shortest that takes a thousand separator.
  for (int i = 0; i < 1234; ++i) file += "k" + std::to_string(i) + ",v\r\n";
  Put("user_gbfix.dat", file);
  platform::RegionalSettings dotted;
  dotted.thousand_separator = '.';
  const platform::RegionalSettings before = platform::SetRegionalSettings(dotted);
  auto editor = Open(1);
  EXPECT_EQ(editor->Label4->Caption(), "Total: 1.234 records");
  // The label keeps its old text until the editor counts again, which the Show All handler does.
  // The separator is therefore read at each count, not once when the editor opens.
  platform::SetRegionalSettings(before);
  editor->BtnShowAllClick(nullptr);
  EXPECT_EQ(editor->Label4->Caption(), "Total: 1,234 records");
}

// A file that cannot be read is said so and kept until the user agrees to replace it.
TEST_F(B5fixFormTest, AnUnreadableFileIsReportedAndReplacedOnlyWhenConfirmed) {
  const std::string damaged = "not,a,table\r\n";
  Put("user_gbfix.dat", damaged);
  auto editor = Open(1);
  // This one box comes from opening the editor, before anything was clicked.
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(boxes.calls[0].text.find("\"user_gbfix.dat\" cannot be read"), std::string::npos);
  EXPECT_EQ(boxes.calls[0].caption, "Error");
  Add(*editor, "a", "b");
  // Stands for the user's reply to the question that OK asks before it replaces the unreadable
  // file.
  boxes.answer = IDNO;
  editor->btnClose->Click();
  EXPECT_EQ(File("user_gbfix.dat"), damaged);
  EXPECT_FALSE(tables_changed);
  EXPECT_TRUE(editor->Visible());
  boxes.answer = IDYES;
  // A refusal is not remembered: the second click asks again, and Yes lets the save go ahead.
  editor->btnClose->Click();
  // The file is written from the grid alone, so nothing of the damaged contents remains.
  EXPECT_EQ(File("user_gbfix.dat"), kEmptyFile + "a,b\r\n");
  EXPECT_TRUE(tables_changed);
}

// A save that fails says why and keeps the dialog with the edits.
TEST_F(B5fixFormTest, AFailedSaveKeepsTheDialogOpenWithTheEdits) {
  const std::string path = (dir_ / "user_gbfix.dat").string();
  // Made here and not with Open, which would show it without a modal loop: whether the dialog
  // ended is read from its modal answer.
  TFormB5fix editor(nullptr, 1, tables_changed);
  // Must exist before ShowModal, which does not return until the dialog ends. The steps in this
  // function run while the dialog is up.
  toolkit::testing::ModalAnswers driver([&](HWND window) {
    platform::SetFileFailure({{}, {path}});
    Add(editor, "a", "b");
    editor.btnClose->Click();
    EXPECT_EQ(platform::ModalWindowAnswer(window), 0);  // still open
    EXPECT_EQ(Column(*editor.SortGrid1, 0), (Strings{"a"}));
    EXPECT_FALSE(tables_changed);
    platform::SetFileFailure({});
    // With the failure lifted, the same edits are saved without being typed again.
    editor.btnClose->Click();
    return platform::ModalWindowAnswer(window);
  });
  editor.ShowModal();
  // One box in all: the failed save reported itself and the second one had nothing to say.
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, "Cannot write file " + path + ": the disk is full");
  EXPECT_EQ(File("user_gbfix.dat"), kEmptyFile + "a,b\r\n");
  EXPECT_TRUE(tables_changed);
}

// A person's hand through the automation message: typed through the boxes' GB2312 font on an
// English system, and a click on a title that sorts.
TEST_F(B5fixFormTest, DrivenAsAPersonDrivesIt) {
  auto editor = Open(1);
  // SendMessageA returns after the window has handled the message, so the request may live on the
  // stack and its result fields can be read straight afterwards.
  const auto send = [&](platform::AutomationRequest::Action action, const std::string& name,
                        const std::string& value = "") {
    platform::AutomationRequest request;
    request.action = action;
    request.name = name;
    request.value = value;
    SendMessageA(editor->Handle(), WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_TRUE(request.found && request.error.empty()) << name << ": " << request.error;
  };
  using Action = platform::AutomationRequest::Action;
  // The find text is given in UTF-8, E5 A4 B4, and must arrive in the grid as the GBK bytes CD B7.
  for (const auto& [find, replace] : {std::pair{"\xE5\xA4\xB4", "b"}, std::pair{"a", "c"}}) {
    send(Action::kSet, "edtGB", find);  // 头
    send(Action::kSet, "edtB5", replace);
    send(Action::kInvoke, "btnIns");
  }
  EXPECT_EQ(Column(*editor->SortGrid1, 0), (Strings{"a", "\xCD\xB7"}));  // 头 in GBK
  // Column 1, row 0: the title of the replacement column. Before the click that column read c, b
  // from the top.
  send(Action::kInvoke, "SortGrid1[1,0]");
  EXPECT_EQ(editor->SortGrid1->SortOptions().SortCol(), 1);
  EXPECT_EQ(Column(*editor->SortGrid1, 1), (Strings{"b", "c"}));
  // The item is named by its visible text, without the "|2" that picks its picture.
  send(Action::kSet, "ComboBox1", " All");
  EXPECT_EQ(editor->ComboBox1->ItemIndex(), 2);
}

// What the editor writes is what the engine merges: the next conversion to Simplified uses the
// new pair.
TEST_F(B5fixFormTest, ThePairAddedChangesTheNextConversion) {
  platform::SetSystemCodePage(936);
  const std::u16string traditional = u"頭髮很長";
  std::u16string before = traditional;
  engine::EnsureTables();
  engine::ConvertScript(before, engine::cdToSimplified);
  // Without the pair the phrase converts to 头发很长, so the later difference comes from the
  // emendation.
  ASSERT_EQ(before, u"头发很长");
  {
    auto editor = Open(1);
    // Both texts are Simplified although the input is Traditional: the pair has to match what the
    // conversion produced, 头发, not 頭髮.
    Add(*editor, Encode(u"头发", 936), Encode(u"秀发", 936));
    editor->btnClose->Click();
  }
  ASSERT_TRUE(tables_changed);
  const std::string ini = (dir_ / "Kestrova.ini").string();
  engine::TMemIniFile2 settings(std::u16string(ini.begin(), ini.end()));
  const std::string module_dir = dir_.string() + "/";
  // Has to come before the load, which takes the folder of the table from this context.
  engine::SetEmendationContext(module_dir, &settings, true);
  engine::LoadGBFixTables();
  std::u16string after = traditional;
  engine::ConvertScript(after, engine::cdToSimplified);
  // The engine's tables belong to the process. Clearing the context and loading again takes the
  // pair out before other tests convert text.
  engine::SetEmendationContext("", nullptr, false);
  engine::LoadGBFixTables();
  EXPECT_EQ(after, u"秀发很长");
  EXPECT_TRUE(Exists("gbfix.ndx"));
}

}  // namespace
}  // namespace ui
