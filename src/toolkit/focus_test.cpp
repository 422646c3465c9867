// The focus as a person moves it: OnEnter and OnExit, the tab order, the dialog keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/keyboard.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/group_box.h"

namespace toolkit {
namespace {

class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    form.SetBounds(0, 0, 300, 200);
    group = Place<TGroupBox>(&form, "GroupBox1");
    first = Place<TEdit>(group, "Edit1");
    second = Place<TEdit>(group, "Edit2");
    third = Place<TEdit>(&form, "Edit3");
    for (TEdit* edit : {first, second, third}) {
      edit->OnEnter = [this](TObject* s) { log.push_back("enter " + Name(s)); };
      edit->OnExit = [this](TObject* s) { log.push_back("exit " + Name(s)); };
    }
  }

  template <typename T>
  T* Place(TWinControl* parent, const std::string& name) {
    auto* control = new T(&form);
    control->SetName(name);
    control->SetParent(parent);
    return control;
  }
  static std::string Name(TObject* sender) { return static_cast<TComponent*>(sender)->Name(); }

  TForm form{nullptr};
  TGroupBox* group;
  TEdit* first;
  TEdit* second;
  TEdit* third;
  std::vector<std::string> log;
};

TEST_F(FocusTest, ExitFiresBeforeEnterAndTheFormKnowsWhoHasTheFocus) {
  form.SetActiveControl(second);
  form.Show();
  EXPECT_EQ(form.ActiveControl(), second);
  EXPECT_TRUE(second->Focused());
  third->SetFocus();
  EXPECT_TRUE(third->Focused());
  EXPECT_FALSE(second->Focused());
  EXPECT_EQ(log, (std::vector<std::string>{"enter Edit2", "exit Edit2", "enter Edit3"}));
}

TEST_F(FocusTest, HidingOrDisablingWhatHoldsTheFocusEndsItOnce) {
  form.Show();
  second->SetFocus();
  // An OnExit that hides its own control, as the options dialog's ratio editor does.
  second->OnExit = [this](TObject*) {
    log.push_back("exit Edit2");
    second->Hide();
  };
  log.clear();
  second->Hide();
  EXPECT_EQ(form.ActiveControl(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"exit Edit2"}));

  first->SetFocus();
  log.clear();
  group->SetEnabled(false);  // holds the focused control
  EXPECT_EQ(form.ActiveControl(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"exit Edit1"}));
  // What lies in a disabled group box cannot take the focus, whatever its own switch.
  EXPECT_TRUE(first->Enabled());
  EXPECT_FALSE(first->CanFocus());
  EXPECT_THROW(first->SetFocus(), std::runtime_error);
}

TEST_F(FocusTest, TabWalksTheTabOrderAndSkipsWhatCannotTakeTheFocus) {
  third->SetTabOrder(0);  // before the group box
  form.Show();
  EXPECT_EQ(form.ActiveControl(), third);  // the first in tab order
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    form.PressKey(VK_TAB);
    order.push_back(form.ActiveControl()->Name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "Edit1"}));
  form.PressKey(VK_TAB, ssShift);
  EXPECT_EQ(form.ActiveControl(), third);
  second->SetEnabled(false);
  first->SetTabStop(false);
  form.PressKey(VK_TAB);
  EXPECT_EQ(form.ActiveControl(), third);  // nothing else to go to
}

TEST_F(FocusTest, EnterAndEscapeClickTheDefaultAndCancelButtons) {
  auto* ok = Place<TButton>(&form, "OK");
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* cancel = Place<TButton>(&form, "Cancel");
  std::vector<std::string> clicks;
  ok->OnClick = [&](TObject*) { clicks.push_back("ok"); };
  cancel->OnClick = [&](TObject*) { clicks.push_back("cancel"); };
  form.Show();
  first->SetFocus();
  form.PressKey(VK_ESCAPE);  // no Cancel button yet
  form.PressKey(VK_RETURN);
  cancel->SetCancel(true);
  form.PressKey(VK_ESCAPE);
  // Enter on a focused push button clicks that one.
  cancel->SetFocus();
  form.PressKey(VK_RETURN);
  form.PressKey(VK_SPACE);
  EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel", "cancel", "cancel"}));
  // A disabled default button is not pressed.
  first->SetFocus();
  ok->SetEnabled(false);
  form.PressKey(VK_RETURN);
  EXPECT_EQ(clicks.size(), 4u);
}

// A form class that answers a dialog key itself, as the options dialog does for Tab.
class TabTakingForm : public TForm {
 public:
  using TForm::TForm;
  int tabs = 0;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == CM_DIALOGKEY && message.WParam == VK_TAB) {
      ++tabs;
      message.Result = 1;
      return;
    }
    TForm::WndProc(message);
  }
};

TEST(FormDialogKeyTest, AFormClassMayAnswerADialogKeyFirst) {
  TabTakingForm form(nullptr);
  auto* a = new TEdit(&form);
  a->SetParent(&form);
  auto* b = new TEdit(&form);
  b->SetParent(&form);
  form.Show();
  EXPECT_EQ(form.ActiveControl(), a);
  form.PressKey(VK_TAB, ssShift);
  EXPECT_EQ(form.tabs, 1);
  EXPECT_EQ(form.ActiveControl(), a);
  // The keys were down while the press was delivered, and are up again.
  EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

}  // namespace
}  // namespace toolkit
