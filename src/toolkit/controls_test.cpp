// The small controls of the dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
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

}  // namespace
}  // namespace toolkit
