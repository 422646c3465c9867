// The small controls of the dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/color_dialog.h"
#include "platform/win32/keyboard.h"
#include "toolkit/bit_btn.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/color_dialog.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/hot_key.h"
#include "toolkit/label.h"
#include "toolkit/spin_edit.h"

namespace toolkit {
namespace {

TEST(SpinEditTest, KeepsTheValueWithinItsLimits) {
  struct Case {
    int given, kept;
  };
  const Case cases[] = {{150, 150}, {500, 400}, {10, 10}, {9, 10}, {-5, 10}, {400, 400}};
  for (const Case& c : cases) {
    TSpinEdit spin(nullptr);
    spin.SetMinValue(10);
    spin.SetMaxValue(400);
    spin.SetValue(c.given);
    EXPECT_EQ(spin.Value(), c.kept) << c.given;
  }
  // Equal limits are no limits; a limit set later clamps the value already there.
  TSpinEdit spin(nullptr);
  spin.SetValue(1000);
  EXPECT_EQ(spin.Value(), 1000);
  spin.SetMaxValue(400);
  EXPECT_EQ(spin.Value(), 400);
  spin.StepUp();
  EXPECT_EQ(spin.Value(), 400);
}

// The spin edit holds what was typed; Value reads it without the limits, which apply only once
// the focus leaves, after OnExit.
TEST(SpinEditTest, TypedTextIsKeptWithinTheLimitsOnlyAfterOnExit) {
  TForm form(nullptr);
  auto* spin = new TSpinEdit(&form);
  spin->SetParent(&form);
  spin->SetMinValue(10);
  spin->SetMaxValue(400);
  auto* other = new TEdit(&form);
  other->SetParent(&form);
  form.Show();
  std::vector<int> seen_on_exit;
  spin->OnExit = [&](TObject*) { seen_on_exit.push_back(spin->Value()); };
  struct Case {
    const char* typed;
    int value;         // as read while the box has the focus
    const char* kept;  // the text once it has lost it
  } cases[] = {
      {"999", 999, "400"}, {"150", 150, "150"}, {"5", 5, "10"},
      {"abc", 10, "10"},   {"", 10, "10"},      {" 42", 42, " 42"},
  };
  for (const Case& c : cases) {
    spin->SetFocus();
    ASSERT_TRUE(spin->TypeText(c.typed));
    EXPECT_EQ(spin->Value(), c.value) << c.typed;
    other->SetFocus();
    EXPECT_EQ(spin->Text(), c.kept) << c.typed;
  }
  EXPECT_EQ(seen_on_exit, (std::vector<int>{999, 150, 5, 10, 10, 42}));
  // The arrow keys step within the limits.
  spin->SetFocus();
  spin->SetValue(399);
  form.PressKey(VK_UP);
  form.PressKey(VK_UP);
  EXPECT_EQ(spin->Value(), 400);
}

TEST(EditTest, KeepsAtMostMaxLengthBytesAndReportsChanges) {
  TEdit edit(nullptr);
  int changes = 0;
  edit.OnChange = [&](TObject*) { ++changes; };
  edit.SetMaxLength(5);
  edit.SetText("http://host/*");
  EXPECT_EQ(edit.Text(), "http:");
  edit.SetText("http:");
  EXPECT_EQ(changes, 1);
}

// Its text ends up as a line of a settings file: no line break gets in, typed or set.
TEST(EditTest, NeverHoldsALineBreak) {
  struct Case {
    const char* given;
    const char* kept;
  } cases[] = {
      {"http://a/*\r\nAutoURLCount=99", "http://a/*"},
      {"one\ntwo", "one"},
      {"one\rtwo", "one"},
      {"\r\n", ""},
      {"no break", "no break"},
  };
  for (const Case& c : cases) {
    TEdit edit(nullptr);
    edit.TypeText(c.given);
    EXPECT_EQ(edit.Text(), c.kept) << c.given;
    edit.SetText(std::string("x") + c.given);
    EXPECT_EQ(edit.Text(), std::string("x") + c.kept) << c.given;
  }
  TEdit read_only(nullptr);
  read_only.SetReadOnly(true);
  EXPECT_FALSE(read_only.TypeText("typed"));
  EXPECT_EQ(read_only.Text(), "");
}

// With windows, a change travels as the system's edit reports it: to the parent, back as
// CN_COMMAND, then OnChange. A parent that keeps the notification keeps OnChange from firing.
class SwallowingParent : public TForm {
 public:
  using TForm::TForm;
  bool swallow = false;
  int commands = 0;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_COMMAND) {
      ++commands;
      if (swallow) return;
    }
    TForm::WndProc(message);
  }
};

TEST(EditTest, AChangeReachesOnChangeThroughTheParentsNotification) {
  SwallowingParent form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  form.Show();
  edit->TypeText("a");
  EXPECT_EQ(form.commands, 1);
  EXPECT_EQ(changes, 1);
  form.swallow = true;
  edit->TypeText("b");
  EXPECT_EQ(form.commands, 2);
  EXPECT_EQ(changes, 1);
}

TEST(ButtonTest, GivesItsModalResultToItsFormBeforeOnClick) {
  TForm form(nullptr);
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->SetModalResult(mrOk);
  // OnClick may refuse the result, as a dialog that checks its fields does.
  ok->OnClick = [&](TObject*) {
    EXPECT_EQ(form.ModalResult(), mrOk);
    form.SetModalResult(mrNone);
  };
  ok->Click();
  EXPECT_EQ(form.ModalResult(), mrNone);
  ok->OnClick = nullptr;
  ok->Click();
  EXPECT_EQ(form.ModalResult(), mrOk);
}

TEST(CheckBoxTest, AClickTogglesAndFiresOnClick) {
  TCheckBox box(nullptr);
  std::vector<bool> seen;
  box.OnClick = [&](TObject*) { seen.push_back(box.Checked()); };
  box.Click();
  box.SetChecked(true);  // no change, no event
  box.SetChecked(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// The refusals that the options dialog's hot keys use: a key alone and Shift plus a key, with
// no modifier to add.
TEST(HotKeyTest, RefusedPressesLeaveTheShortcutAndBackspaceClearsIt) {
  TForm form(nullptr);
  auto* hot_key = new THotKey(&form);
  hot_key->SetParent(&form);
  hot_key->SetInvalidKeys(hcNone | hcShift);
  hot_key->SetModifiers(0);
  form.Show();
  hot_key->SetFocus();
  struct Case {
    WORD key;
    TShiftState shift;
    TShortCut kept;
  } cases[] = {
      {'T', ssCtrl | ssAlt, scCtrl | scAlt | 'T'},
      {'A', 0, scCtrl | scAlt | 'T'},        // refused: no modifier
      {'A', ssShift, scCtrl | scAlt | 'T'},  // refused: Shift alone
      {'A', ssShift | ssCtrl, scShift | scCtrl | 'A'},
      {VK_F1 + 4, ssAlt, scAlt | (VK_F1 + 4)},
      {VK_CONTROL, ssCtrl, scAlt | (VK_F1 + 4)},  // modifiers alone change nothing
      {VK_BACK, 0, 0},
  };
  for (const Case& c : cases) {
    form.PressKey(c.key, c.shift);
    EXPECT_EQ(hot_key->HotKey(), c.kept) << c.key << " " << c.shift;
  }
  // With a modifier to add, a key alone takes it.
  hot_key->SetModifiers(scAlt);
  form.PressKey('B');
  EXPECT_EQ(hot_key->HotKey(), scAlt | 'B');
  // Set from code, any shortcut stands, refused combination or not.
  hot_key->SetHotKey(scShift | 'Q');
  EXPECT_EQ(hot_key->HotKey(), scShift | 'Q');
}

TEST(ShortCutTest, TextBothWays) {
  struct Case {
    TShortCut shortcut;
    const char* text;
  } cases[] = {
      {0, "None"},
      {scCtrl | scAlt | 'T', "Ctrl+Alt+T"},
      {scShift | scCtrl | scAlt | '7', "Shift+Ctrl+Alt+7"},
      {scAlt | (VK_F1 + 11), "Alt+F12"},
      {scCtrl | (VK_NUMPAD0 + 1), "Ctrl+Num 1"},
      {scCtrl | VK_ADD, "Ctrl+Num +"},
      {scShift | VK_PRIOR, "Shift+PgUp"},
      {scCtrl | 0xBA, "Ctrl+$BA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortcut), c.text);
    if (c.shortcut != (scCtrl | 0xBA)) {
      EXPECT_EQ(TextToShortCut(c.text), c.shortcut) << c.text;
    }
  }
  // Other spellings, case and blanks.
  EXPECT_EQ(TextToShortCut("alt + ctrl + t"), scCtrl | scAlt | 'T');
  EXPECT_EQ(TextToShortCut("Ctrl+Delete"), scCtrl | VK_DELETE);
  EXPECT_EQ(TextToShortCut(""), 0);
  for (const char* bad : {"Ctrl+", "Ctrl+Ctrl+T", "Hyper+T", "Ctrl+TT", "+"})
    EXPECT_FALSE(TextToShortCut(bad)) << bad;
}

TEST(BitBtnTest, AKindGivesCaptionResultAndKey) {
  TBitBtn ok(nullptr);
  ok.SetKind(TBitBtnKind::bkOK);
  EXPECT_EQ(ok.Caption(), "OK");
  EXPECT_EQ(ok.ModalResult(), mrOk);
  EXPECT_TRUE(ok.Default());
  EXPECT_TRUE(ok.Glyph());
  TBitBtn cancel(nullptr);
  cancel.SetKind(TBitBtnKind::bkCancel);
  EXPECT_EQ(cancel.ModalResult(), mrCancel);
  EXPECT_TRUE(cancel.Cancel());
  EXPECT_FALSE(cancel.Default());
}

TEST(LabelTest, TakesTheSizeOfItsCaptionAsItsFontChanges) {
  TForm form(nullptr);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetCaption("Caption");
  // The fixed measure: half the cell height per byte.
  EXPECT_EQ(label->Width(), 7 * (form.DeviceFont().height / 2));
  TFont bigger = form.Font();
  bigger.Height = -20;
  form.SetFont(bigger);
  EXPECT_EQ(label->Width(), 7 * 10);
  EXPECT_EQ(label->Height(), 20);
  label->SetAutoSize(false);
  label->SetCaption("A longer caption");
  EXPECT_EQ(label->Width(), 70);
}

TEST(ColorDialogComponentTest, StartsAtTheColourItStandsForAndKeepsTheChoice) {
  TForm form(nullptr);
  auto* dialog = new TColorDialog(&form);
  dialog->SetColor(clBtnFace);
  dialog->SetOptions(cdFullOpen);
  std::vector<platform::ColorDialogCall> calls;
  std::optional<COLORREF> answer;
  platform::SetColorDialogHandler([&](const platform::ColorDialogCall& call) {
    calls.push_back(call);
    return answer;
  });
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->Color(), clBtnFace);
  answer = RGB(0x12, 0x34, 0x56);
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->Color(), RGB(0x12, 0x34, 0x56));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].start, ColorToRGB(clBtnFace));
  EXPECT_TRUE(calls[0].flags & CC_FULLOPEN);
  platform::SetColorDialogHandler(nullptr);
}

}  // namespace
}  // namespace toolkit
