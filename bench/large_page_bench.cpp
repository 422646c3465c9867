// A 100 MB page through the stand-in browser, from the file to the file again: opened (read,
// decoded, parsed, its tree built), converted to Traditional with ConvertPageWithFrames (forced)
// and saved. One pass per page shape, in a process of its own; its peak memory is reported
// against the page's size (`peak_x_page`, target below 8).
//
// The peak is the resident set's high-water mark above the resident set that the pass starts
// from (Linux keeps it in /proc/self/status as VmHWM; writing 5 to /proc/self/clear_refs resets
// it to the current size).

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "browser/page_conversion.h"
#include "browser/shared_state.h"
#include "engine/tables.h"
#include "host/com/open_browser.h"
#include "host/dom/html_writer.h"
#include "platform/testing/temp_folder.h"
#include "platform/win32/code_page_strings.h"

namespace {

constexpr std::size_t kPageBytes = 100'000'000;

constexpr std::u16string_view kText =
    u"今天的天气很好，气温大约二十度，我们决定坐火车去海边看看。车厢里很安静，"
    u"窗外的田野和村庄一闪而过，邻座的老人一边看报纸一边和我们聊天。"
    u"到了码头，船长告诉我们这条航线大约有十五海里，天气好的时候只需要一个小时。"
    u"他说年轻时在远洋货轮上工作，见过很多国家的港口，并且学会了几种语言。"
    u"回城以后，我去理发店剪了头发，理发师建议我把头发留长一点，说这样更适合秋天。"
    u"晚上我在图书馆借了两本关于历史和地理的书，准备周末在家里慢慢看。";

// `length` characters of the sample from `at`, wrapping round, in GBK.
std::string Slice(std::size_t at, std::size_t length) {
  std::u16string text;
  for (std::size_t i = 0; i < length; ++i) text += kText[(at + i) % kText.size()];
  std::string bytes;
  platform::WideToCodePage(936, text, bytes);
  return bytes;
}

// One stretch of a page of each shape: paragraphs of text alone, as an article is; or a news
// list, headings with links, a bold word, two paragraphs, in a div with a class (one element
// or text for every 33 bytes).
std::string Stretch(int shape, std::size_t n) {
  const std::size_t at = n * 37;
  if (shape == 0) return "<p>" + Slice(at, 60) + "</p>\n";
  return "<div class=\"item\">\n<h2><a href=\"/news/" + std::to_string(n) + ".html\">" +
         Slice(at, 14) + "</a></h2>\n<p>" + Slice(at + 3, 60) + "<b>" + Slice(at + 7, 4) + "</b>" +
         Slice(at + 11, 60) + "</p>\n<p>" + Slice(at + 17, 80) + "</p>\n</div>\n";
}

// Written a stretch at a time, so that making the page costs the process nothing to speak of.
std::size_t WritePage(const std::string& path, int shape) {
  std::ofstream out(path, std::ios::binary);
  const std::string head = "<!DOCTYPE html>\n<html><head><meta charset=\"gb2312\"><title>" +
                           Slice(0, 4) + "</title></head><body>\n";
  out << head;
  std::size_t size = head.size();
  for (std::size_t n = 0; size < kPageBytes; ++n) {
    const std::string stretch = Stretch(shape, n);
    out << stretch;
    size += stretch.size();
  }
  out << "</body></html>\n";
  return size + 15;
}

std::int64_t StatusKilobytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with(field)) return std::stoll(line.substr(field.size() + 1));
  return -1;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct PassResult {
  double open_s = 0, convert_s = 0, save_s = 0;
  double start_kb = 0, peak_kb = 0;
  char error[256] = {};
};

// One pass: open, convert, save, close.
PassResult Pass(const std::string& page, const std::string& out) {
  PassResult result;
  std::ofstream("/proc/self/clear_refs") << "5";
  result.start_kb = static_cast<double>(StatusKilobytes("VmRSS:"));
  auto start = std::chrono::steady_clock::now();
  std::string error;
  platform::ComPtr<IWebBrowser2> browser = host::com::OpenBrowser(page, 936, error);
  result.open_s = Seconds(start);
  if (browser) {
    start = std::chrono::steady_clock::now();
    browser::ConvertPageWithFrames(browser.Get(), engine::cdToTraditional, true, false);
    result.convert_s = Seconds(start);
    start = std::chrono::steady_clock::now();
    host::dom::WriteDocument(*host::com::DocumentOf(browser.Get()), out, error);
    result.save_s = Seconds(start);
    browser = nullptr;
  }
  error.copy(result.error, sizeof result.error - 1);
  result.peak_kb = static_cast<double>(StatusKilobytes("VmHWM:")) - result.start_kb;
  return result;
}

// Each pass runs in a process of its own, as the stand-in browser opens a page: the memory
// that an earlier pass gave back to the allocator would otherwise hide part of the peak.
PassResult PassInChild(const std::string& page, const std::string& out) {
  PassResult result;
  int fds[2];
  if (::pipe(fds) != 0) return result;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const PassResult done = Pass(page, out);
    const ssize_t ignored = ::write(fds[1], &done, sizeof done);
    (void)ignored;
    ::_exit(0);
  }
  ::close(fds[1]);
  if (child < 0 || ::read(fds[0], &result, sizeof result) != sizeof result)
    std::snprintf(result.error, sizeof result.error, "the pass did not finish");
  ::close(fds[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return result;
}

void LargePage(benchmark::State& state) {
  const int shape = static_cast<int>(state.range(0));
  platform::testing::TempFolder folder("kestrova-large-page");
  const std::string page = folder.Path("page.html");
  const auto page_bytes = static_cast<double>(WritePage(page, shape));
  PassResult result;
  for (auto _ : state) result = PassInChild(page, folder.Path("out.html"));
  if (result.error[0]) {
    state.SkipWithError(result.error);
    return;
  }
  state.counters["page_MB"] = page_bytes / 1e6;
  state.counters["start_MB"] = result.start_kb * 1024 / 1e6;
  state.counters["peak_MB"] = result.peak_kb * 1024 / 1e6;
  state.counters["peak_x_page"] = result.peak_kb * 1024 / page_bytes;
  state.counters["open_s"] = result.open_s;
  state.counters["convert_s"] = result.convert_s;
  state.counters["save_s"] = result.save_s;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  engine::EnsureTables();  // start-up work, not part of a page
  browser::SharedState::Get().Update([](browser::Settings& s) { s.system_code_page = 936; });
  benchmark::RegisterBenchmark("LargePage/Paragraphs", LargePage)
      ->Arg(0)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("LargePage/NewsList", LargePage)
      ->Arg(1)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
