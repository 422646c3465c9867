/*
 * Takes a form from its first window through messages, errors, modal runs and closing to its
 * release. ChildForm writes its events into a log that the test owns, so the order of events can
 * be compared as plain strings. The modal tests put a ModalAnswers callback in the place of a
 * user, and RecordedBoxes collects message boxes for inspection. Where a release is deferred,
 * PumpMessages has to run before its effect can be checked.
 */
#include "toolkit/form.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/event_dispatch.h"
#include "toolkit/test_support.h"

namespace toolkit {
namespace {

using testing::ModalAnswers;
using testing::RecordedBoxes;

constexpr UINT WM_REFRESH = WM_USER + 123;

// A form class as the toolbar's is written: its own window style, two messages by number,
// its events bound in its constructor.
class ChildForm : public TForm {
 public:
  explicit ChildForm(HWND parent, std::vector<std::string>& log)
      : TForm(nullptr, parent), log_(log) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetClientWidth(348);
    SetClientHeight(47);
    OnCreate = [this](TObject*) { log_.push_back("create " + std::to_string(Width())); };
    OnShow = [this](TObject*) { log_.push_back("show"); };
    OnDestroy = [this](TObject*) { log_.push_back("destroy"); };
    // Comes after the size and the handlers are set: OnCreate then has a handler to call and logs
    // the final width, "create 348".
    DoCreate();
  }
  // DoDestroy runs here, while log_ and the handlers that use it still exist.
  ~ChildForm() override { DoDestroy(); }

 protected:
  void CreateParams(TCreateParams& params) override {
    TForm::CreateParams(params);
    // Replaces the whole style instead of adding to it, so the window is a plain child and depends
    // on having a parent window.
    params.Style = WS_CHILD;
  }
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_REFRESH) {
      log_.push_back("refresh");
      // Handled completely here; the base class does not see this message.
      return;
    }
    // Leaves the window procedure as an exception, which gives the error-box test something to
    // catch.
    if (message.Msg == WM_USER) throw std::runtime_error("Invalid pointer operation");
    TForm::WndProc(message);
  }

 private:
  // Held by reference, so the log must be declared before the form: the destructor still writes
  // "destroy" to it.
  std::vector<std::string>& log_;
};

HWND MakeSite() {
  platform::WindowParams site;
  site.class_name = "Site";
  site.style = WS_VISIBLE;
  return platform::CreateWindow(site);
}

// The inner block ends the form while the site still exists, so the "destroy" entry and the site's
// empty child list can both be checked afterwards.
TEST(FormTest, AChildFormLivesInItsParentWindowWithItsOwnStyle) {
  HWND site = MakeSite();
  std::vector<std::string> log;
  {
    ChildForm form(site, log);
    EXPECT_FALSE(form.HandleAllocated());  // made when first needed
    form.Show();
    ASSERT_TRUE(form.HandleAllocated());
    EXPECT_EQ(GetParent(form.Handle()), site);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    SendMessageA(form.Handle(), WM_REFRESH, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"create 348", "show", "refresh"}));
  }
  EXPECT_EQ(log.back(), "destroy");
  EXPECT_TRUE(platform::ChildWindows(site).empty());
  DestroyWindow(site);
}

// Construction succeeds because no window is made yet; the call to Handle() makes it, and that is
// where the error appears.
TEST(FormTest, WithoutItsParentWindowTheChildStyleCannotBeMade) {
  std::vector<std::string> log;
  ChildForm form(nullptr, log);
  EXPECT_THROW(form.Handle(), std::runtime_error);
}

TEST(FormTest, AnErrorInAMessageHandlerBecomesTheErrorBox) {
  RecordedBoxes boxes;
  HWND site = MakeSite();
  std::vector<std::string> log;
  ChildForm form(site, log);
  // The exception does not reach the sender: SendMessageA returns 0 and the text turns up in one
  // recorded box owned by the form.
  EXPECT_EQ(SendMessageA(form.Handle(), WM_USER, 0, 0), 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].owner, form.Handle());
  EXPECT_EQ(boxes.calls[0].text, "Invalid pointer operation");
  EXPECT_EQ(boxes.calls[0].caption, "Error");
  EXPECT_EQ(boxes.calls[0].type, MB_OK | MB_ICONERROR);
  // The window goes on working.
  SendMessageA(form.Handle(), WM_REFRESH, 0, 0);
  EXPECT_EQ(log.back(), "refresh");
  DestroyWindow(site);
}

TEST(FormTest, AFailedAllocationIsShownInWordsNotByItsTypeName) {
  RecordedBoxes boxes;
  // Guarded reports the throw by returning false. The text of bad_alloc's what() varies between
  // libraries, so fixed words are expected.
  EXPECT_FALSE(Guarded(nullptr, [] { throw std::bad_alloc(); }));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, "not enough memory");
}

TEST(FormTest, ShowModalTakesTheDriversAnswerOrTheButtonsResult) {
  TForm form(nullptr);
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->SetModalResult(mrOk);
  std::vector<bool> shown;
  {
    ModalAnswers answers([&](HWND window) {
      // Records true only if the driver got this form's own window and it was already showing.
      shown.push_back(window == form.Handle() && IsWindowVisible(window));
      return mrCancel;
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_FALSE(form.Visible());
  }
  {
    // The OK button is clicked while the dialog is up: it wins over the answer.
    ModalAnswers answers([&](HWND) {
      ok->Click();
      return mrCancel;
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
  }
  // One entry, since only the first driver records.
  EXPECT_EQ(shown, (std::vector<bool>{true}));
  // Without a driver the dialog is cancelled.
  EXPECT_EQ(form.ShowModal(), mrCancel);
}

// A driver that acts on a dialog step by step learns from the platform when the dialog has
// answered itself: by a button with a modal result, or by its close box.
TEST(FormTest, AModalFormTellsTheDriverWhenItHasAnswered) {
  TForm form(nullptr);
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->SetModalResult(mrOk);
  std::vector<int> seen;
  ModalAnswers answers([&](HWND window) {
    seen.push_back(platform::ModalWindowAnswer(window));
    // The size is 1 on the first run, which clicks OK, and 3 on the second, which sends WM_CLOSE.
    // The driver returns mrNone both times, so the results come from the dialog itself.
    if (seen.size() == 1) {
      ok->Click();
    } else {
      SendMessageA(window, WM_CLOSE, 0, 0);  // the close box
    }
    seen.push_back(platform::ModalWindowAnswer(window));
    return mrNone;
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_EQ(seen, (std::vector<int>{0, mrOk, 0, mrCancel}));
}

TEST(FormTest, ARefusedModalCloseAsksAgain) {
  TForm form(nullptr);
  int asked = 0;
  int refusals = 1;
  // With refusals at 1, the first query tests 1 <= 0 and refuses; the second tests 0 <= 0 and
  // allows. The driver is therefore asked twice, while OnClose fires once, for the close that went
  // through.
  form.OnCloseQuery = [&](TObject*, bool& can_close) { can_close = refusals-- <= 0; };
  std::vector<TCloseAction> closes;
  form.OnClose = [&](TObject*, TCloseAction& action) { closes.push_back(action); };
  ModalAnswers answers([&](HWND) {
    ++asked;
    return mrOk;
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(closes, (std::vector<TCloseAction>{TCloseAction::caHide}));

  // A dialog that never lets go ends all the same.
  form.OnCloseQuery = [](TObject*, bool& can_close) { can_close = false; };
  asked = 0;
  EXPECT_EQ(form.ShowModal(), mrCancel);
  // Constant refusal is bounded: after 16 questions ShowModal gives up, hides the form and returns
  // mrCancel.
  EXPECT_EQ(asked, 16);
  EXPECT_FALSE(form.Visible());
}

TEST(FormTest, ReleaseFreesTheFormWhenItsMessageArrives) {
  TForm owner(nullptr);
  auto* form = new TForm(&owner);
  form->SetName("Dialog");
  bool destroyed = false;
  form->OnDestroy = [&](TObject*) { destroyed = true; };
  // Kept in a variable because `form` dangles once the messages are pumped.
  HWND window = form->Handle();
  form->Release();
  EXPECT_FALSE(destroyed);
  platform::PumpMessages();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(IsWindow(window));
  // The owner has dropped the form too, so it will not free it a second time.
  EXPECT_EQ(owner.FindComponent("Dialog"), nullptr);
}

TEST(FormTest, CloseHidesOrFreesAsOnCloseSays) {
  TForm owner(nullptr);
  auto* form = new TForm(&owner);
  form->Show();
  form->Close();
  EXPECT_FALSE(form->Visible());
  form->Show();
  form->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
  // WM_CLOSE consults OnClose just as Close() does; caNone leaves the form showing.
  SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(form->Visible());
  form->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
  form->Close();
  // caFree takes effect only by the time the messages are pumped, and `form` must not be used
  // after this.
  platform::PumpMessages();
  EXPECT_EQ(owner.ComponentCount(), 0);
}

}  // namespace
}  // namespace toolkit
