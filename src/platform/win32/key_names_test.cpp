/*
 * Checks ParseKeyCombination with tables of texts: those that must parse, with their code and
 * modifiers, and those that must fail, with the exact message.
 */
#include "platform/win32/key_names.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(KeyNames, ModifiersAndKeysAsAPersonWritesThem) {
  // The flags stand in the order alt, ctrl, shift, which is not the order in KeyCombination.
  struct Case {
    const char* text;
    LONG code;
    bool alt, ctrl, shift;
  };
  const Case cases[] = {
      {"Ctrl+Alt+T", 'T', true, true, false},
      {"alt+control+t", 'T', true, true, false},
      {"Shift+F5", 0x74, false, false, true},
      {"F24", 0x87, false, false, false},
      {"7", '7', false, false, false},
      {"Ctrl+Plus", 0xBB, false, true, false},
      {"PageDown", 0x22, false, false, false},
      {"esc", 0x1B, false, false, false},
      // The names a hot-key box shows, blanks around the signs, a "+" that is the key's own.
      {"alt + ctrl + t", 'T', true, true, false},
      {"Shift+Num 1", 0x61, false, false, true},
      {"Ctrl+Num +", 0x6B, false, true, false},
      {"Shift+PgUp", 0x21, false, false, true},
      // Codes for keys without a name, and beyond one byte.
      {"Ctrl+0x1F5", 0x1F5, false, true, false},
      {"#65", 65, false, false, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<KeyCombination> key = ParseKeyCombination(c.text, error);
    // Has to be an ASSERT, because the lines below dereference the result.
    ASSERT_TRUE(key) << c.text << ": " << error;
    EXPECT_EQ(key->key, c.code) << c.text;
    EXPECT_EQ(key->alt, c.alt) << c.text;
    EXPECT_EQ(key->ctrl, c.ctrl) << c.text;
    EXPECT_EQ(key->shift, c.shift) << c.text;
  }
}

TEST(KeyNames, WhatIsWrongIsNamed) {
  // "Ctrl+" ends in its sign, so the whole text is taken as the key and no modifier is read.
  // 0x80000000 is one above the limit. A repeated modifier is quoted as it was typed, hence the
  // lower-case "ctrl".
  const std::pair<const char*, const char*> cases[] = {
      {"Ctrl+Meta+T", "unknown modifier \"Meta\""},
      {"Ctrl+", "unknown key \"Ctrl+\""},
      {"", "unknown key \"\""},
      {"F25", "unknown key \"F25\""},
      {"TT", "unknown key \"TT\""},
      {"0x", "unknown key \"0x\""},
      {"0x80000000", "unknown key \"0x80000000\""},
      {"#1a", "unknown key \"#1a\""},
      {"+", "unknown key \"+\""},
      {"Ctrl+Alt+ctrl+T", "\"ctrl\" given twice"},
  };
  for (const auto& [text, message] : cases) {
    // Fresh for each case, so a message cannot carry over from the one before.
    std::string error;
    EXPECT_FALSE(ParseKeyCombination(text, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

}  // namespace
}  // namespace platform
