/*
 * Checks how the image combo box splits its items, sizes them, draws them and reports a choice.
 * The fixture builds a form with three pictures of 25 by 19 and a box with a font of Height -17,
 * and the expected positions follow from those sizes. Drawing is checked through the operations
 * that a device context records while the box paints itself.
 */
#include "ui/my_combo_box.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/text_metrics.h"
#include "toolkit/form.h"

namespace ui {
namespace {

using platform::DrawOp;

class MyComboBoxTest : public ::testing::Test {
 protected:
  // Replaces the text measurer for the whole test, so that the font's height comes out as the 17
  // that the expectations count on; the old one is kept for the destructor.
  MyComboBoxTest() : previous_(platform::SetTextMeasurer({})) {
    form.SetBounds(0, 0, 300, 100);
    images = new toolkit::TImageList(&form);
    images->SetWidth(25);
    images->SetHeight(19);
    // Each picture a frame in a colour of its own.
    for (BYTE i = 0; i < 3; ++i)
      images->Add([i](platform::DeviceContext& dc, POINT at) {
        // Picture i has the line colour RGB(i + 1, 0, 0), so a recorded frame tells which picture
        // was drawn.
        dc.FrameRect({at.x, at.y, at.x + 25, at.y + 19}, RGB(i + 1, 0, 0));
      });
    box = new TMyComboBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 174, 31);
    toolkit::TFont font = box->Font();
    font.Height = -17;
    box->SetFont(font);
  }
  // The measurer and the code page outlive the fixture, so both are set back here for the tests
  // that follow.
  ~MyComboBoxTest() override {
    platform::SetTextMeasurer(previous_);
    platform::SetSystemCodePage(936);
  }
  std::vector<DrawOp> Paint() const {
    platform::DeviceContext dc(300, 100);
    box->PaintTo(dc);
    return dc.Ops();
  }

  toolkit::TForm form{nullptr};
  toolkit::TImageList* images;
  TMyComboBox* box;

 private:
  platform::TextMeasurer previous_;
};

TEST_F(MyComboBoxTest, TheLastStandAloneBarSplitsTextFromPicture) {
  struct Case {
    unsigned code_page;
    std::string item;
    std::string text;
    int image;
  } cases[] = {
      {936, " 1st column|0", " 1st column", 0},
      {936, "a|b|1", "a|b", 1},
      {936, "plain", "plain", 0},
      {936, "x| 2\t", "x", 2},
      {936, "x|", "x", -1},
      {936, "x|two", "x", -1},
      {936, "x|-1", "x", -1},
      // 7C is the second byte of the character B0 7C (GBK) and A4 7C (Big5).
      {936, "\xB0\x7C|1", "\xB0\x7C", 1},
      {936, "\xB0\x7C", "\xB0\x7C", 0},
      {950, "\xA4\x7C|2", "\xA4\x7C", 2},
      {950, "\xA4\x7C", "\xA4\x7C", 0},
      // A single-byte system takes every 7C for a bar.
      {1252, "\xB0\x7C", "\xB0", -1},
  };
  for (const Case& c : cases) {
    // Set before the item is read, since the same bytes split differently: B0 7C is one character
    // under 936, but a character and a bar under 1252.
    platform::SetSystemCodePage(c.code_page);
    box->SetItems({c.item});
    EXPECT_EQ(box->ItemText(0), c.text) << c.item;
    EXPECT_EQ(box->ItemImageIndex(0), c.image) << c.item;
  }
  // One item is left from the loop, so 1 is the first index past the end.
  EXPECT_THROW(box->ItemText(1), std::out_of_range);
  EXPECT_THROW(box->ItemImageIndex(-1), std::out_of_range);
}

TEST_F(MyComboBoxTest, TheItemHeightFitsTheFontAndThePictures) {
  EXPECT_EQ(box->ItemHeight(), 17 + 4);
  box->SetImageList(images);
  // The pictures now decide: 19 + 4 = 23 against 17 + 4 = 21.
  EXPECT_EQ(box->ItemHeight(), 19 + 4);
  form.Show();
  const HWND before = box->Handle();
  toolkit::TFont font = box->Font();
  font.Height = -21;
  box->SetFont(font);
  // The font has overtaken the pictures, 25 against 23, so taking the list away below leaves the
  // height at 25.
  EXPECT_EQ(box->ItemHeight(), 21 + 4);
  EXPECT_NE(box->Handle(), before);  // made anew for the new height
  box->SetImageList(nullptr);
  EXPECT_EQ(box->ItemHeight(), 25);
}

TEST_F(MyComboBoxTest, TheChosenItemIsDrawnAfterItsPicture) {
  box->SetImageList(images);
  box->SetItems({" 1st column|0", " 2nd column|1", " All|2", "bad|9", "worse|x"});
  const auto drawn = [&] {
    std::pair<std::vector<DrawOp>, std::vector<DrawOp>> frames_and_texts;
    for (const DrawOp& op : Paint()) {
      // Lets through just the three picture colours, so that a frame drawn by the box itself is
      // not counted.
      if (op.kind == DrawOp::Kind::kFrameRect && op.line >= RGB(1, 0, 0) && op.line <= RGB(3, 0, 0))
        frames_and_texts.first.push_back(op);
      if (op.kind == DrawOp::Kind::kText) frames_and_texts.second.push_back(op);
    }
    return frames_and_texts;
  };
  box->SetItemIndex(2);
  auto [frames, texts] = drawn();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].line, RGB(3, 0, 0));
  const LONG top = 3;  // the item's area inside the box's border
  // 3 + 11 - 9 = 5; the text below starts at 3 + 11 - 8 = 6.
  EXPECT_EQ(frames[0].rect.top, top + 23 / 2 - 19 / 2);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, " All");
  EXPECT_EQ(texts[0].points[0].x, frames[0].rect.left + 25 + 4);
  EXPECT_EQ(texts[0].points[0].y, top + 23 / 2 - 17 / 2);
  // A picture outside the list, or no number at all: the text alone, where it would be.
  for (int index : {3, 4}) {
    // Item 3 asks for picture 9 of three, and item 4 has the index -1.
    box->SetItemIndex(index);
    auto [none, text] = drawn();
    EXPECT_TRUE(none.empty());
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].points[0].x, frames[0].rect.left + 25 + 4);
  }
  // Without a list the text starts at the item's left edge.
  box->SetImageList(nullptr);
  box->SetItemIndex(0);
  auto [no_frames, plain] = drawn();
  EXPECT_TRUE(no_frames.empty());
  // The offset is 0 now, so the text starts where the picture stood.
  EXPECT_EQ(plain[0].points[0].x, frames[0].rect.left);
}

TEST_F(MyComboBoxTest, PickingAnItemFiresOnChange) {
  box->SetItems({"a", "b", "c"});
  box->SetItemIndex(0);
  int changes = 0;
  // Set after the first SetItemIndex, so that the count starts with the picks below.
  box->OnChange = [&](toolkit::TObject*) { ++changes; };
  EXPECT_TRUE(box->SelectItem(2));
  EXPECT_FALSE(box->SelectItem(3));
  form.Show();
  box->SetFocus();
  form.PressKey(VK_UP);
  EXPECT_EQ(box->ItemIndex(), 1);
  // One change from SelectItem(2) and one from the key that moves 2 to 1; the refused
  // SelectItem(3) adds none.
  EXPECT_EQ(changes, 2);
  box->SetItems({"only"});
  // New items drop the old choice, even though index 1 was chosen before.
  EXPECT_EQ(box->ItemIndex(), -1);
}

}  // namespace
}  // namespace ui
