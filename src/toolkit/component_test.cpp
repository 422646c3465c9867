#include "toolkit/component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/edit.h"
#include "toolkit/form.h"

namespace toolkit {
namespace {

TEST(ComponentTest, OwnersAndParentsFreeWhatTheyHoldOnce) {
  std::vector<std::string> freed;
  struct Noted : TEdit {
    Noted(TComponent* owner, std::vector<std::string>& log) : TEdit(owner), log_(log) {}
    ~Noted() override { log_.push_back(Name()); }
    std::vector<std::string>& log_;
  };
  {
    TForm form(nullptr);
    TForm other(nullptr);
    // Owned by the form, placed on it: freed once, by whichever comes first.
    auto* edit1 = new Noted(&form, freed);
    edit1->SetName("Edit1");
    edit1->SetParent(&form);
    // Placed on the form, owned by nobody: its parent frees it.
    auto* edit2 = new Noted(nullptr, freed);
    edit2->SetName("Edit2");
    edit2->SetParent(&form);
    // Owned by the form, placed on another form that goes first.
    auto* edit3 = new Noted(&form, freed);
    edit3->SetName("Edit3");
    edit3->SetParent(&other);
    EXPECT_EQ(form.FindComponent("edit1"), edit1);  // names match in any case
    // Freed on its own: it leaves both lists.
    auto* edit4 = new Noted(&form, freed);
    edit4->SetName("Edit4");
    edit4->SetParent(&form);
    delete edit4;
    EXPECT_EQ(form.FindComponent("Edit4"), nullptr);
    EXPECT_EQ(form.ControlCount(), 2);
  }
  EXPECT_EQ(freed, (std::vector<std::string>{"Edit4", "Edit3", "Edit2", "Edit1"}));
}

}  // namespace
}  // namespace toolkit
