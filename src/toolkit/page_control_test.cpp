// Page controls and the containers that lay their aligned children out.
#include "toolkit/page_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/group_box.h"

namespace toolkit {
namespace {

TEST(PageControlTest, OneSheetShownAtATimeAndOnlyAClickTellsOfIt) {
  TForm form(nullptr);
  auto* pages = new TPageControl(&form);
  pages->SetParent(&form);
  pages->SetBounds(10, 10, 300, 200);
  std::vector<TTabSheet*> sheets;
  for (const char* caption : {"About", "Zoom", "Hotkeys"}) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    sheets.push_back(sheet);
  }
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  // The first page joins as the active one; every sheet fills the area below the tabs.
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  const RECT area = pages->AlignRect();
  for (TTabSheet* sheet : sheets) {
    EXPECT_EQ(sheet->Visible(), sheet == sheets[0]);
    EXPECT_EQ(sheet->Left(), area.left);
    EXPECT_EQ(sheet->Top(), area.top);
    EXPECT_EQ(sheet->Width(), area.right - area.left);
    EXPECT_EQ(sheet->Height(), area.bottom - area.top);
  }
  pages->SetActivePageIndex(2);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(sheets[2]->Visible());
  EXPECT_FALSE(sheets[0]->Visible());
  EXPECT_TRUE(pages->SelectPage(sheets[1]));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sheets[1]->PageIndex(), 1);
  // Tabs lie side by side, each as wide as its caption needs.
  const RECT about = pages->TabRect(sheets[0]);
  const RECT zoom = pages->TabRect(sheets[1]);
  EXPECT_EQ(zoom.left, about.right);
  EXPECT_GT(pages->TabRect(sheets[2]).right - zoom.right, zoom.right - zoom.left);
  // A hidden tab cannot be clicked and takes no room.
  sheets[1]->SetTabVisible(false);
  EXPECT_FALSE(pages->SelectPage(sheets[1]));
  EXPECT_EQ(pages->TabRect(sheets[2]).left, about.right);
  // The active sheet freed: the first one left takes its place.
  delete sheets[2];
  EXPECT_EQ(pages->PageCount(), 2);
  pages->SetActivePage(sheets[1]);
  delete sheets[1];
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_TRUE(sheets[0]->Visible());
}

TEST(AlignTest, AlignedControlsShareTheRoomInsideAGroupBox) {
  TForm form(nullptr);
  auto* box = new TGroupBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 200, 300);
  auto add = [&](TAlign align, int height) {
    auto* control = new TGroupBox(&form);
    control->SetParent(box);
    control->SetHeight(height);
    control->SetAlign(align);
    return control;
  };
  TControl* top = add(TAlign::alTop, 40);
  TControl* bottom = add(TAlign::alBottom, 128);
  TControl* rest = add(TAlign::alClient, 0);
  const RECT room = box->AlignRect();
  EXPECT_GT(room.top, 0);  // below the caption
  EXPECT_EQ(top->Top(), room.top);
  EXPECT_EQ(top->Width(), room.right - room.left);
  EXPECT_EQ(bottom->Top(), room.bottom - 128);
  EXPECT_EQ(rest->Top(), room.top + 40);
  EXPECT_EQ(rest->Height(), room.bottom - 128 - (room.top + 40));
  // A new size lays them out again; a hidden one takes no room.
  box->SetHeight(400);
  EXPECT_EQ(bottom->Top(), box->AlignRect().bottom - 128);
  top->Hide();
  EXPECT_EQ(rest->Top(), box->AlignRect().top);
}

}  // namespace
}  // namespace toolkit
