/*
 * Checks the lookup first on a small table built here, then on the tables that the build embedded,
 * reached through module handles. In the first part the size of the data found tells which item
 * answered; in the second the text itself or its mere presence does.
 */
#include "platform/win32/resources.h"

#include <gtest/gtest.h>

#include "platform/win32/code_pages.h"

platform::ResourceTable PlatformTestResources();

namespace {

// The items share these bytes and take 1 to 3 of them; items of one type and name differ in size,
// so a size is enough to tell them apart.
const unsigned char kData[] = {'a', 'b', 'c'};
// The order matters: 1033 stands before 1028 to show that the first listed answers, and the
// neutral item stands last to show that it still wins over an earlier one.
const platform::ResourceItem kItems[] = {{"RCDATA", "STRTBL", 0, kData, 3},
                                         {"HTML", "PageToTrad", 1033, kData, 1},
                                         {"HTML", "PageToTrad", 1028, kData, 2},
                                         {"HTML", "Neutral", 1028, kData, 1},
                                         {"HTML", "Neutral", 0, kData, 2}};

TEST(ResourcesTest, FindsByTypeNameAndLanguage) {
  struct Case {
    const char* type;
    const char* name;
    std::optional<WORD> language;
    // Empty when nothing should be found.
    std::optional<std::size_t> size;
  } cases[] = {
      {"rcdata", "strtbl", std::nullopt, 3},
      {"RCDATA", "STRTBL", 0, 3},
      {"RCDATA", "STRTBL", 1028, std::nullopt},
      {"HTML", "STRTBL", std::nullopt, std::nullopt},
      {"RCDATA", "STRTB", std::nullopt, std::nullopt},
      // Any language: the first listed, unless there is a neutral one.
      {"HTML", "PAGETOTRAD", std::nullopt, 1},
      {"HTML", "PageToTrad", 1028, 2},
      {"HTML", "PageToTrad", 2052, std::nullopt},
      {"HTML", "Neutral", std::nullopt, 2},
      {"HTML", "Neutral", 1028, 1},
  };
  for (const Case& c : cases) {
    const auto found = platform::FindResourceData(kItems, c.type, c.name, c.language);
    // Comparing optionals checks presence and size in one step; 65535 in the failure text stands
    // for no language given.
    EXPECT_EQ(found ? std::optional(found->size()) : std::nullopt, c.size)
        << c.type << " " << c.name << " " << c.language.value_or(65535);
  }
}

// The tables that the build embedded, found from the modules that hold them.
TEST(ResourcesTest, FindsWhatAModuleEmbeds) {
  // The program's own (this test), by a type given by name.
  EXPECT_EQ(platform::FindModuleResource(nullptr, "RT_HTML", "sample", 1028), "<p>1028</p>");
  EXPECT_EQ(platform::FindModuleResource(nullptr, "RT_HTML", "sample"), "<p>1028</p>");
  EXPECT_EQ(platform::FindModuleResource(nullptr, "HTML", "sample"), std::nullopt);
  EXPECT_EQ(platform::FindModuleResource(nullptr, "RT_HTML", "sample", 1033), std::nullopt);
  // A handle obtained from an address inside the module must work as well as null does for the
  // program.
  EXPECT_EQ(platform::FindModuleResource(
                ModuleFromAddress(reinterpret_cast<const void*>(&PlatformTestResources)), "RCDATA",
                "Sample"),
            "neutral");
  EXPECT_EQ(PlatformTestResources().size(), 2u);
  // The platform library's, and only there.
  const HMODULE platform_library = ModuleFromAddress(reinterpret_cast<const void*>(&GetACP));
  // Asserted, since the checks below can tell the modules apart only if their handles differ.
  ASSERT_NE(platform_library,
            ModuleFromAddress(reinterpret_cast<const void*>(&PlatformTestResources)));
  EXPECT_TRUE(platform::FindModuleResource(platform_library, "RCDATA", "CP936"));
  EXPECT_FALSE(platform::FindModuleResource(platform_library, "RT_HTML", "sample"));
  // A null handle searches the program alone, not each loaded module.
  EXPECT_FALSE(platform::FindModuleResource(nullptr, "RCDATA", "CP936"));
}

}  // namespace
