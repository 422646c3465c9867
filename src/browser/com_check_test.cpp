/*
 * Checks that OleCheck throws only for failures, and that the ComError carries the readable
 * message, the code and the calling line separately.
 */
#include "browser/com_check.h"

#include <gtest/gtest.h>

namespace browser {
namespace {

TEST(ComErrorTest, SaysWhatFailedInWordsAndKeepsThePlaceApart) {
  struct Case {
    HRESULT code;
    const char* message;
  } cases[] = {
      {E_NOINTERFACE, "A call to the browser failed: no such interface"},
      {DISP_E_TYPEMISMATCH, "A call to the browser failed: a value of the wrong type"},
      {E_FAIL, "A call to the browser failed: unspecified error"},
      // A code without words of its own is not shown as a number.
      {platform::MakeHresult(0x80041234), "A call to the browser failed"},
  };
  for (const Case& c : cases) {
    int line = 0;
    try {
      // The expected line is that of the OleCheck call just below, since its default arguments are
      // filled in there; keep the two lines adjacent.
      line = __LINE__ + 1;
      OleCheck(c.code);
      // Reached only when nothing was thrown; the message then tells which case it was.
      ADD_FAILURE() << c.message;
    } catch (const ComError& e) {
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(e.code(), c.code);
      EXPECT_STREQ(e.file(), "src/browser/com_check_test.cpp");
      EXPECT_EQ(e.line(), line);
    }
  }
  EXPECT_NO_THROW(OleCheck(S_OK));
  EXPECT_NO_THROW(OleCheck(S_FALSE));
}

}  // namespace
}  // namespace browser
