// What a form paints when sent WM_PRINT, read from the display list.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/check_box.h"
#include "toolkit/form.h"
#include "toolkit/image_list.h"
#include "toolkit/label.h"
#include "toolkit/test_support.h"
#include "toolkit/tool_bar.h"
#include "toolkit/tool_button.h"

namespace toolkit {
namespace {

using Kind = platform::DrawOp::Kind;

TEST(FormPaintTest, ToolbarButtonsDrawTheirPicturesCentredAndSeparatorsALine) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 30);
  auto* images = new TImageList(&form);
  // Each picture marks its top left with a 16 x 16 frame in a colour of its own.
  for (BYTE i = 0; i < 3; ++i)
    images->Add([i](platform::DeviceContext& dc, POINT at) {
      dc.FrameRect({at.x, at.y, at.x + 16, at.y + 16}, RGB(i, 0, 0));
    });
  auto* bar = new TToolBar(&form);
  bar->SetParent(&form);
  bar->SetBounds(0, 0, 100, 24);
  bar->SetEdgeBorders(0);
  bar->SetButtonWidth(26);
  bar->SetButtonHeight(24);
  bar->SetFlat(true);
  bar->SetTransparent(true);
  bar->SetImages(images);
  for (int image : {2, -1, 1}) {
    auto* button = new TToolButton(&form);
    if (image < 0) button->SetStyle(TToolButtonStyle::tbsSeparator);
    button->SetImageIndex(image);
    button->SetParent(bar);
  }
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetBounds(10, 26, 50, 4);
  label->SetCaption(testing::Ansi("繁"));
  label->SetVisible(false);

  platform::DeviceContext dc(200, 100);
  dc.SetOrigin({5, 7});  // the caller's place for the form is kept
  SendMessageA(form.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(&dc), PRF_CLIENT);
  const std::vector<platform::DrawOp>& ops = dc.Ops();
  ASSERT_EQ(ops.size(), 4u);
  // The form's background in its colour; the transparent bar paints none.
  EXPECT_EQ(ops[0].kind, Kind::kFillRect);
  EXPECT_EQ(ops[0].fill, ColorToRGB(clBtnFace));
  EXPECT_EQ(ops[0].rect.left, 5);
  EXPECT_EQ(ops[0].rect.bottom, 37);
  // Image 2 centred on a 26 x 24 button: (5, 4); flat, so no frame around it.
  EXPECT_EQ(ops[1].kind, Kind::kFrameRect);
  EXPECT_EQ(ops[1].line, RGB(2, 0, 0));
  EXPECT_EQ(ops[1].rect.left, 5 + 5);
  EXPECT_EQ(ops[1].rect.top, 7 + 4);
  // The separator (at 26, 6 wide): a thin vertical line in its middle.
  EXPECT_EQ(ops[2].kind, Kind::kLine);
  EXPECT_EQ(ops[2].points[0].x, 5 + 26 + 3);
  EXPECT_EQ(ops[2].points[0].x, ops[2].points[1].x);
  EXPECT_EQ(ops[3].line, RGB(1, 0, 0));
  EXPECT_EQ(ops[3].rect.left, 5 + 32 + 5);
  EXPECT_EQ(dc.Origin().x, 5);

  // A visible label draws its caption in UTF-8, in the form's font.
  label->SetVisible(true);
  form.Font().Height = -14;
  platform::DeviceContext again(200, 100);
  SendMessageA(form.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(&again), PRF_CLIENT);
  ASSERT_EQ(again.Ops().back().kind, Kind::kText);
  EXPECT_EQ(again.Ops().back().text, "繁");
  EXPECT_EQ(again.Ops().back().font.height, 14);
  EXPECT_EQ(again.Ops().back().points[0].y, 26);

  // Painting did not make the form's font the label's own: it still follows the form.
  form.Font().Height = -20;
  platform::DeviceContext third(200, 100);
  SendMessageA(form.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(&third), PRF_CLIENT);
  EXPECT_EQ(third.Ops().back().font.height, 20);
  EXPECT_TRUE(label->ParentFont());
}

TEST(FormPaintTest, EraseBackgroundFillsWithTheFormsColour) {
  TForm form(nullptr);
  form.SetColor(RGB(1, 2, 3));
  platform::DeviceContext dc(320, 240);
  EXPECT_EQ(SendMessageA(form.Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0), 1);
  ASSERT_EQ(dc.Ops().size(), 1u);
  EXPECT_EQ(dc.Ops()[0].fill, RGB(1, 2, 3));
}

// Each control shows only inside its own bounds, as a window does: a long caption is cut at
// the control's edge, not drawn over its neighbour.
TEST(FormPaintTest, ControlsAreClippedToTheirBounds) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  auto* box = new TCheckBox(&form);
  box->SetParent(&form);
  box->SetBounds(10, 20, 50, 17);
  box->SetCaption("A caption much longer than the box");
  platform::DeviceContext dc(200, 100);
  SendMessageA(form.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(&dc), PRF_CLIENT);
  std::size_t texts = 0;
  for (const platform::DrawOp& op : dc.Ops()) {
    if (op.kind != Kind::kText) continue;
    ++texts;
    ASSERT_TRUE(op.clipped);
    EXPECT_EQ(op.clip.left, 10);
    EXPECT_EQ(op.clip.top, 20);
    EXPECT_EQ(op.clip.right, 60);
    EXPECT_EQ(op.clip.bottom, 37);
  }
  EXPECT_EQ(texts, 1u);
  EXPECT_FALSE(dc.Ops().front().clipped);  // the form's own background
}

// With PRF_NONCLIENT a bordered form draws its frame and title around the client area, which
// stays where the caller put it.
TEST(FormPaintTest, TheFrameAndTitleLieOutsideTheClientArea) {
  TForm form(nullptr);
  form.SetBorderStyle(TFormBorderStyle::bsDialog);
  form.SetBounds(0, 0, 200, 100);
  form.SetCaption("Kestrova - Options");
  const RECT frame = form.FrameRect();
  EXPECT_LT(frame.left, 0);
  EXPECT_LT(frame.top, -10);
  EXPECT_GT(frame.right, 200);
  platform::DeviceContext dc(frame.right - frame.left, frame.bottom - frame.top);
  dc.SetOrigin({-frame.left, -frame.top});
  SendMessageA(form.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(&dc), PRF_NONCLIENT | PRF_CLIENT);
  bool title = false;
  for (const platform::DrawOp& op : dc.Ops())
    if (op.kind == Kind::kText && op.text == "Kestrova - Options") {
      title = true;
      EXPECT_LT(op.points[0].y, -frame.top);  // above the client area
    }
  EXPECT_TRUE(title);
  // Without PRF_NONCLIENT, and for a form without a border, no frame.
  platform::DeviceContext plain(200, 100);
  SendMessageA(form.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(&plain), PRF_CLIENT);
  for (const platform::DrawOp& op : plain.Ops()) EXPECT_NE(op.text, "Kestrova - Options");
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  EXPECT_EQ(form.FrameRect().top, 0);
}

}  // namespace
}  // namespace toolkit
