/*
 * Checks clipboard conversion and the missing-support box on a platform whose code page, Windows
 * family, clipboard failures and message boxes the tests set themselves. In the conversion tests
 * the clipboard is filled, ConvertClipboard runs, and Get reads back whole blocks, terminator
 * included, so that the expected values compare byte for byte. The platform's state outlives a
 * single test, so it is reset after each.
 */
#include "browser/clipboard_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/code_page_text.h"
#include "engine/engine_error.h"
#include "platform/machine.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/global_memory.h"
#include "platform/win32/message_box.h"

namespace browser {
namespace {

void Put(UINT format, const void* bytes, std::size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  // The clipboard must already be open; the block passes to it and is not freed here.
  SetClipboardData(format, block);
}

void SetClipboard(const std::u16string* unicode, const std::string* ansi) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  if (unicode) Put(CF_UNICODETEXT, unicode->data(), unicode->size() * 2);
  if (ansi) Put(CF_TEXT, ansi->data(), ansi->size());
  CloseClipboard();
}

std::string Get(UINT format) {
  if (!OpenClipboard(nullptr)) return "<cannot open>";
  std::string bytes = "<none>";
  if (HANDLE h = GetClipboardData(format)) {
    bytes.assign(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return bytes;
}

std::string Utf16Bytes(const std::u16string& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

class ClipboardConversionTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

TEST_F(ClipboardConversionTest, ConvertsTheUnicodeFormAndWritesBoth) {
  // The length is given because construction from a plain literal would stop at the first NUL and
  // lose the terminator.
  const std::u16string text(u"\u5934\u53D1\0", 3);
  SetClipboard(&text, nullptr);
  ConvertClipboard(engine::cdToTraditional);
  EXPECT_EQ(Get(CF_UNICODETEXT), Utf16Bytes(std::u16string(u"\u982D\u9AEE\0", 3)));
  // Holds only if the system code page after the reset is 936; both Traditional characters exist
  // there, so neither turns into "?".
  EXPECT_EQ(Get(CF_TEXT), engine::WideToCodePage(u"\u982D\u9AEE", 936) + '\0');
}

TEST_F(ClipboardConversionTest, TheNinetyFiveFamilyReadsTheAnsiFormInTheSystemCodePage) {
  // Windows NT offers a Unicode form made from CF_TEXT and Windows 95 does not, which leads
  // ReadClipboardText to its CF_TEXT branch.
  platform::SetWindowsFamily(platform::WindowsFamily::k95);
  platform::SetSystemCodePage(950);
  const std::string ansi = engine::WideToCodePage(u"\u570B\u8A9E", 950) + '\0';
  SetClipboard(nullptr, &ansi);
  ConvertClipboard(engine::cdToSimplified);
  EXPECT_EQ(Get(CF_UNICODETEXT), Utf16Bytes(std::u16string(u"\u56FD\u8BED\0", 3)));
  // The ANSI form is in the system code page, which lacks the Simplified characters.
  EXPECT_EQ(Get(CF_TEXT), std::string("??\0", 3));
}

TEST_F(ClipboardConversionTest, UnterminatedBlockIsTakenWhole) {
  // One unit, two bytes, no NUL: find gives npos and the whole block is converted. What is written
  // back has the terminator and so takes four bytes.
  const std::u16string text = u"\u56FD";
  SetClipboard(&text, nullptr);
  ConvertClipboard(engine::cdToTraditional);
  EXPECT_EQ(Get(CF_UNICODETEXT), Utf16Bytes(std::u16string(u"\u570B\0", 2)));
}

TEST_F(ClipboardConversionTest, NothingToConvertOrAFailureLeavesTheClipboardAlone) {
  // A picture only.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  Put(CF_BITMAP, "pixels", 6);
  CloseClipboard();
  ConvertClipboard(engine::cdToTraditional);
  // The conversion returns before EmptyClipboard, so a format it never looks at survives.
  EXPECT_EQ(Get(CF_BITMAP), "pixels");

  // A text form listed without data.
  const std::u16string text(u"\u56FD\0", 2);
  SetClipboard(&text, nullptr);
  // The clipboard opens and lists the form, but GetClipboardData gives nothing. The failure is
  // lifted before Get, which needs the same call.
  platform::SetClipboardFailure({false, {CF_UNICODETEXT}});
  ConvertClipboard(engine::cdToTraditional);
  platform::SetClipboardFailure({});
  EXPECT_EQ(Get(CF_UNICODETEXT), Utf16Bytes(text));

  // A clipboard that cannot be opened: the error goes to the caller, the text stays.
  platform::SetClipboardFailure({true, {}});
  // The first opening, in ReadClipboardText, already throws.
  EXPECT_THROW(ConvertClipboard(engine::cdToTraditional), engine::EngineError);
  platform::SetClipboardFailure({});
  EXPECT_EQ(Get(CF_UNICODETEXT), Utf16Bytes(text));
}

TEST(ShowSupportMissingTest, SpeaksTheSystemLanguage) {
  std::vector<platform::MessageBoxCall> boxes;
  auto previous = platform::SetMessageBoxHandler([&boxes](const platform::MessageBoxCall& call) {
    boxes.push_back(call);
    return IDOK;
  });
  platform::SetSystemCodePage(936);
  ShowSupportMissing(nullptr, 950);
  platform::SetSystemCodePage(1252);
  // An arbitrary non-null owner; here it only decides that MB_SYSTEMMODAL is left out.
  ShowSupportMissing(reinterpret_cast<HWND>(1), 950);
  platform::SetSystemCodePage(950);
  ShowSupportMissing(nullptr, 936);
  platform::SetMessageBoxHandler(previous);
  platform::ResetMachine();
  // Fatal on a mismatch, as the lines below index the boxes.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(
      boxes[0].text,
      engine::WideToCodePage(
          u"\u7CFB\u7EDF\u5C1A\u672A\u5B89\u88C5\u7E41\u4F53\u4E2D\u6587\u652F\u63F4\uFF01", 936));
  EXPECT_EQ(boxes[0].type, MB_OK | MB_SYSTEMMODAL);
  EXPECT_EQ(boxes[1].text, "Traditional Chinese Support is not installed!");
  EXPECT_EQ(boxes[1].type, MB_OK);
  EXPECT_EQ(
      boxes[2].text,
      engine::WideToCodePage(
          u"\u7CFB\u7D71\u5C1A\u672A\u5B89\u88DD\u7C21\u9AD4\u4E2D\u6587\u652F\u63F4\uFF01", 950));
  for (const auto& box : boxes) EXPECT_EQ(box.caption, "Kestrova");
}

}  // namespace
}  // namespace browser
