// A dialog as a person uses it through the automation message: values entered into its
// controls, pages brought forward, cells of a grid edited, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/win32/automation.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/group_box.h"
#include "toolkit/hot_key.h"
#include "toolkit/page_control.h"
#include "toolkit/spin_edit.h"
#include "toolkit/string_grid.h"
#include "toolkit/test_support.h"

namespace toolkit {
namespace {

using platform::AutomationElement;
using platform::AutomationRequest;

// A dialog with two pages whose input controls all lie in a group box on the second, so a test
// starts with them hidden behind the first. Tests act through Set and Part, which go through Send
// to the form's window, and then compare the reply with the controls themselves. The form owns the
// controls, so the plain pointers stay good as long as the fixture does.
class DialogLikeForm : public ::testing::Test {
 protected:
  DialogLikeForm() {
    form.SetName("Dialog");
    form.SetBorderStyle(TFormBorderStyle::bsDialog);
    form.SetBounds(0, 0, 460, 390);
    pages = Place<TPageControl>(&form, "Pages");
    pages->SetBounds(0, 0, 460, 390);
    first = Sheet("TabSheet1");
    second = Sheet("TabSheet2");
    group = Place<TGroupBox>(second, "GroupBox1");
    group->SetBounds(0, 0, 400, 300);
    box = Place<TCheckBox>(group, "CheckBox1");
    edit = Place<TEdit>(group, "Edit1");
    edit->SetTop(30);
    spin = Place<TSpinEdit>(group, "SpinEdit1");
    spin->SetTop(60);
    // The limits that the tests run into: 999 ends up as 300 once the focus leaves.
    spin->SetMinValue(1);
    spin->SetMaxValue(300);
    hot_key = Place<THotKey>(group, "HotKey1");
    hot_key->SetTop(90);
    // Refuses a key alone and Shift plus a key. With no modifier to add in their place, such a
    // press leaves the shortcut as it was.
    hot_key->SetInvalidKeys(hcNone | hcShift);
    hot_key->SetModifiers(0);
    grid = Place<TStringGrid>(group, "Grid");
    grid->SetBounds(0, 120, 380, 128);
    grid->SetColCount(2);
    // With no fixed column, column 0 can be edited too; only the title row stays fixed.
    grid->SetFixedCols(0);
    grid->SetRowCount(3);
    // Added to the options already set, so the grid keeps its defaults.
    grid->SetOptions(grid->Options() | goEditing | goTabs);
    box->SetHint("A tip");
    box->SetShowHint(true);
    form.Show();
  }

  // Makes a control that the form owns but that lies on `parent`. The name is what requests find
  // it by, so it must be unique within the dialog.
  template <typename T>
  T* Place(TWinControl* parent, const std::string& name) {
    auto* control = new T(&form);
    control->SetName(name);
    control->SetParent(parent);
    return control;
  }
  // A page joins through SetPageControl rather than SetParent. The first one made is the page
  // showing at the start.
  TTabSheet* Sheet(const std::string& name) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetName(name);
    sheet->SetCaption(name);
    sheet->SetPageControl(pages);
    return sheet;
  }

  // Sends one request and returns it with the answer filled in: `found`, `error` and, for a list,
  // `elements`.
  AutomationRequest Send(AutomationRequest::Action action, const std::string& name,
                         const std::string& value = "") {
    AutomationRequest request;
    request.action = action;
    request.name = name;
    request.value = value;
    // SendMessageA returns only after the window has handled the message, so a pointer to a local
    // is good for the whole call. A posted message would outlive it.
    SendMessageA(form.Handle(), WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
    return request;
  }
  AutomationRequest Set(const std::string& name, const std::string& value) {
    return Send(AutomationRequest::Action::kSet, name, value);
  }
  // Asks for a new list at each call, so the answer shows the dialog as it is now.
  AutomationElement Part(const std::string& name) {
    // The loop binds to a member of the returned request, which keeps the whole temporary alive
    // until the loop ends.
    for (const AutomationElement& e : Send(AutomationRequest::Action::kList, "").elements)
      if (e.name == name) return e;
    // Marks the test as failed but lets it go on, with an empty element to compare.
    ADD_FAILURE() << "no part " << name;
    return {};
  }

  TForm form{nullptr};
  TPageControl* pages;
  TTabSheet* first;
  TTabSheet* second;
  TGroupBox* group;
  TCheckBox* box;
  TEdit* edit;
  TSpinEdit* spin;
  THotKey* hot_key;
  TStringGrid* grid;
};

// The steps build on each other: the first request brings the second page forward, and each later
// one moves the focus on from the control before it.
TEST_F(DialogLikeForm, EachKindTakesItsValueAsAPersonEntersIt) {
  ASSERT_EQ(pages->ActivePage(), first);
  // A control on a page not shown: its tab is clicked first.
  AutomationRequest set = Set("CheckBox1", "1");
  EXPECT_TRUE(set.found);
  EXPECT_EQ(set.error, "");
  EXPECT_EQ(pages->ActivePage(), second);
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(Set("CheckBox1", "1").found);  // no change, no click
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(Set("Edit1", "http://host/*").found);
  EXPECT_EQ(edit->Text(), "http://host/*");
  EXPECT_TRUE(Set("SpinEdit1", "999").found);
  EXPECT_EQ(spin->Text(), "999");  // typed; kept within the limits when the focus leaves
  EXPECT_TRUE(Set("HotKey1", "Ctrl+Alt+T").found);
  // Setting the hot key took the focus from the spin edit, which cut the typed 999 down to its
  // upper limit.
  EXPECT_EQ(spin->Value(), 300);
  EXPECT_EQ(hot_key->HotKey(), scCtrl | scAlt | 'T');
  EXPECT_EQ(form.ActiveControl(), hot_key);
  EXPECT_TRUE(Set("HotKey1", "None").found);
  // "None" is the text of the empty shortcut, so it clears the hot key instead of naming a key.
  EXPECT_EQ(hot_key->HotKey(), 0);
  // Read back as a person sees them.
  EXPECT_EQ(Part("HotKey1").caption, "None");
  EXPECT_EQ(Part("HotKey1").kind, "hot key");
  EXPECT_EQ(Part("SpinEdit1").caption, "300");
  EXPECT_TRUE(Part("CheckBox1").checked);
  EXPECT_EQ(Part("CheckBox1").hint, "A tip");
  EXPECT_EQ(Part("Edit1").hint, "");
  EXPECT_TRUE(Part("TabSheet2").checked);
  EXPECT_TRUE(Part("TabSheet1").visible);  // its tab shows
}

// Three outcomes are told apart. A part that was reached but refused the value is found and has an
// error; an unknown name is not found and has no error; a disabled part is not found, and the
// error says why.
TEST_F(DialogLikeForm, RefusedValuesAndUnreachablePartsSayWhy) {
  struct Case {
    const char* name;
    const char* value;
    bool found;
    const char* error;
  } cases[] = {
      {"CheckBox1", "2", true, "CheckBox1 takes 0 or 1, not \"2\""},
      {"SpinEdit1", "abc", true, "SpinEdit1 takes a whole number, not \"abc\""},
      {"HotKey1", "Shift+A", true, "HotKey1 refuses Shift+A"},
      {"HotKey1", "A", true, "HotKey1 refuses A"},
      {"HotKey1", "Ctrl+Bogus", true,
       "HotKey1: \"Ctrl+Bogus\" names no key (e.g. Ctrl+Alt+T, or None)"},
      {"Edit1", "\xE5\xA4\xB4", true,
       "Edit1: \"\xE5\xA4\xB4\" holds characters that code page "
       "1252 cannot carry"},
      {"GroupBox1", "x", true, "GroupBox1 takes no value"},
      {"Grid[5,1]", "x", true, "Grid has no cell [5,1] (2 columns, 3 rows)"},
      {"NoSuchPart", "x", false, ""},
  };
  // The Edit1 row depends on this: its three bytes are one Chinese character in UTF-8, for which
  // code page 1252 has no code.
  platform::SetSystemCodePage(1252);
  // A shortcut that no row asks for, so the check after the loop can tell that the three refused
  // hot keys left it alone.
  hot_key->SetHotKey(scCtrl | 'K');
  for (const Case& c : cases) {
    const AutomationRequest set = Set(c.name, c.value);
    EXPECT_EQ(set.found, c.found) << c.name;
    EXPECT_EQ(set.error, c.error) << c.name;
  }
  EXPECT_EQ(hot_key->HotKey(), scCtrl | 'K');
  EXPECT_EQ(edit->Text(), "");
  // A disabled group box makes what is in it unreachable.
  group->SetEnabled(false);
  // Only the group was switched off, yet the error names the check box: being disabled reaches
  // down to what lies inside. The value is a valid one, so nothing else can be the cause of the
  // refusal.
  const AutomationRequest set = Set("CheckBox1", "1");
  EXPECT_FALSE(set.found);
  EXPECT_EQ(set.error, "CheckBox1 is disabled");
  EXPECT_FALSE(box->Checked());
  EXPECT_FALSE(Part("CheckBox1").enabled);
  EXPECT_TRUE(Part("CheckBox1").visible);
  // A plain click is turned away with the same words as a value.
  const AutomationRequest click = Send(AutomationRequest::Action::kInvoke, "CheckBox1");
  EXPECT_FALSE(click.found);
  EXPECT_EQ(click.error, "CheckBox1 is disabled");
  platform::ResetMachine();
}

TEST_F(DialogLikeForm, ACellIsClickedItsEditingBegunAndTheValueTyped) {
  // Cells are named column first, then row: [1,2] is the second column of the last row.
  EXPECT_TRUE(Set("Grid[1,2]", "http://a/*").found);
  EXPECT_EQ(grid->Cells(1, 2), "http://a/*");
  // The cell's editor stays open after the value is typed, and the text can already be read from
  // the grid.
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  // Cells are listed as they show, the current one checked.
  const AutomationElement cell = Part("Grid[1,2]");
  EXPECT_EQ(cell.kind, "cell");
  EXPECT_EQ(cell.caption, "http://a/*");
  EXPECT_TRUE(cell.checked);
  EXPECT_FALSE(Part("Grid[0,1]").checked);
  // The title row is fixed: a click there edits nothing.
  EXPECT_EQ(Set("Grid[0,0]", "x").error, "Grid[0,0] cannot be edited");
  // Takes away just this one option. Cell [0,1] lies below the title row, so the missing option
  // alone makes it refuse.
  grid->SetOptions(grid->Options() & ~goEditing);
  EXPECT_EQ(Set("Grid[0,1]", "x").error, "Grid[0,1] cannot be edited");
  EXPECT_EQ(grid->Cells(0, 1), "");
}

// An edit in a Big5 or GB2312 font takes the text in that code page, as typing through the
// font would; a combo box takes an item by its caption or its number.
TEST_F(DialogLikeForm, EditsTypeInTheirFontsCodePageAndComboBoxesPickItems) {
  // Read through a const edit, which picks the overload that leaves ParentFont as it is; SetFont
  // below is what gives the edit its own font.
  TFont big5 = static_cast<const TEdit*>(edit)->Font();
  big5.Charset = CHINESEBIG5_CHARSET;
  edit->SetFont(big5);
  EXPECT_TRUE(Set("Edit1", "\xE9\xA0\xAD").error.empty());  // 頭
  EXPECT_EQ(edit->Text(), "\xC0\x59");                      // in Big5, on a GBK system
  EXPECT_EQ(Set("Edit1", "\xE5\xA4\xB4").error,             // 头 has no Big5 code
            "Edit1: \"\xE5\xA4\xB4\" holds characters that code page 950 cannot carry");
  auto* combo = Place<TCustomComboBox>(group, "Combo");
  combo->SetTop(260);
  combo->SetItems({"first", "second", "third"});
  int changes = 0;
  combo->OnChange = [&](TObject*) { ++changes; };
  // Matches a caption. "0" below matches none, so it is taken as the item's number.
  EXPECT_TRUE(Set("Combo", "third").error.empty());
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_TRUE(Set("Combo", "0").error.empty());
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(Set("Combo", "7").error, "Combo has no item \"7\" (3 items, numbered from 0)");
  // One for each item picked; the refused "7" fires nothing.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Part("Combo").kind, "combo box");
  EXPECT_EQ(Part("Combo").caption, "first");
}

}  // namespace
}  // namespace toolkit
