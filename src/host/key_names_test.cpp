/*
 * Checks ParseKey from both sides: accepted texts with their code and modifier flags, and refused
 * texts with the exact error. Both tests walk a table, and their failure messages carry the text,
 * so the row at fault can be found.
 */
#include "host/key_names.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(KeyNames, ModifiersAndKeysAsAPersonWritesThem) {
  struct Case {
    const char* spec;
    LONG code;
    bool alt, ctrl, shift;
  };
  // The flags stand in the order alt, ctrl, shift, not in that of the text: "Ctrl+Plus" has its
  // true in the second place.
  const Case cases[] = {
      {"Ctrl+Alt+T", 'T', true, true, false},
      {"alt+control+t", 'T', true, true, false},
      {"Shift+F5", 0x74, false, false, true},
      {"F24", 0x87, false, false, false},
      {"7", '7', false, false, false},
      {"Ctrl+Plus", 0xBB, false, true, false},
      {"PageDown", 0x22, false, false, false},
      {"esc", 0x1B, false, false, false},
      // Codes for keys without a name, and beyond one byte.
      {"Ctrl+0x1F5", 0x1F5, false, true, false},
      {"#65", 65, false, false, false},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<com::KeyPress> key = ParseKey(c.spec, error);
    // Ends the test at a refused text, since key is dereferenced below.
    ASSERT_TRUE(key) << c.spec << ": " << error;
    EXPECT_EQ(key->key_code, c.code) << c.spec;
    EXPECT_EQ(key->alt, c.alt) << c.spec;
    EXPECT_EQ(key->ctrl, c.ctrl) << c.spec;
    EXPECT_EQ(key->shift, c.shift) << c.spec;
  }
}

TEST(KeyNames, WhatIsWrongIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"Ctrl+Meta+T", "unknown modifier \"Meta\""},
      {"Ctrl+", "unknown key \"Ctrl+\""},
      {"", "unknown key \"\""},
      {"F25", "unknown key \"F25\""},
      {"TT", "unknown key \"TT\""},
      {"0x", "unknown key \"0x\""},
      {"0x80000000", "unknown key \"0x80000000\""},
      {"#1a", "unknown key \"#1a\""},
  };
  for (const auto& [spec, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseKey(spec, error)) << spec;
    // Only the part at fault is quoted, in the writer's own letter case: "Ctrl+Meta+T" names Meta
    // alone, because Ctrl has been taken off by then.
    EXPECT_EQ(error, message) << spec;
  }
}

}  // namespace
}  // namespace host
