// Whole pages converted as the page driver converts them, compared byte for byte with the
// pages written when each case was checked by eye. A case is a folder under
// tests/data/golden/: input/ (index.html and its frames), args (the driver's flags, one line),
// expected/ (the written page and frames) and report (what the driver prints for each
// document, its paths relative to input/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(KESTROVA_SOURCE_DIR) / "tests/data/golden";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<fs::path> Cases() {
  std::vector<fs::path> cases;
  for (const auto& entry : fs::directory_iterator(kCases))
    if (entry.is_directory()) cases.push_back(entry.path());
  std::sort(cases.begin(), cases.end());
  return cases;
}

class GoldenPagesTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(GoldenPagesTest, ConvertsAsChecked) {
  const fs::path& dir = GetParam();
  const platform::testing::TempFolder temp("kestrova-golden");
  const fs::path out = temp.dir();
  std::string args = ReadFile(dir / "args");
  while (!args.empty() && (args.back() == '\n' || args.back() == '\r')) args.pop_back();
  const std::string command = std::string(KESTROVA_CONVERT_PAGE) + " '" +
                              (dir / "input/index.html").string() + "' " + args + " --machine '" +
                              (out / "machine").string() + "' --save '" +
                              (out / "page/index.html").string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::size_t compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "expected")) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), dir / "expected");
    EXPECT_EQ(ReadFile(out / "page" / relative), ReadFile(entry.path())) << relative;
    ++compared;
  }
  EXPECT_GT(compared, 0u);
}

// The driver's line per document: character sets before, after and recorded, the page mode
// and whether the page was found mislabelled.
TEST_P(GoldenPagesTest, ReportsWhatWasDecided) {
  const fs::path& dir = GetParam();
  const platform::testing::TempFolder temp("kestrova-report");
  const fs::path out = temp.dir();
  std::string args = ReadFile(dir / "args");
  while (!args.empty() && (args.back() == '\n' || args.back() == '\r')) args.pop_back();
  const std::string input = (dir / "input").string() + "/";
  const std::string command = std::string(KESTROVA_CONVERT_PAGE) + " '" + input + "index.html' " +
                              args + " --machine '" + (out / "machine").string() + "' --save '" +
                              (out / "page/index.html").string() + "' > '" +
                              (out / "report").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::string report = ReadFile(out / "report");
  for (std::size_t at; (at = report.find(input)) != std::string::npos;)
    report.erase(at, input.size());
  EXPECT_EQ(report, ReadFile(dir / "report"));
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenPagesTest, ::testing::ValuesIn(Cases()),
                         [](const auto& c) { return c.param.filename().string(); });

}  // namespace
