// Throughput of engine::ConvertScript on realistic text, in each direction.
//
// The corpus is built at start-up from the zh_CN and zh_TW message catalogues installed on the
// machine (their translations, through msgunfmt), so nothing of it is kept in the repository.
// zh_CN text is converted to Traditional and zh_TW text to Simplified. Without catalogues a
// built-in sample is used instead.

#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/char_maps.h"
#include "engine/convert_script.h"
#include "engine/phrase_table.h"
#include "engine/tables.h"
#include "engine/types.h"

namespace {

// Large enough that one pass is far beyond the caches, as a whole document would be.
constexpr std::size_t kMinCorpusUnits = std::size_t{1} << 19;  // 1 MiB of UTF-16
constexpr std::size_t kNodeUnits = 32;
constexpr std::size_t kNodeCount = 1024;  // a power of two: the loop wraps with a mask

constexpr std::u16string_view kBuiltinSimplified =
    u"今天的天气很好，气温大约二十度，我们决定坐火车去海边看看。车厢里很安静，"
    u"窗外的田野和村庄一闪而过，邻座的老人一边看报纸一边和我们聊天。\n"
    u"到了码头，船长告诉我们这条航线大约有十五海里，天气好的时候只需要一个小时。"
    u"他说年轻时在远洋货轮上工作，见过很多国家的港口，并且学会了几种语言。\n"
    u"回城以后，我去理发店剪了头发，理发师建议我把头发留长一点，说这样更适合秋天。"
    u"晚上我在图书馆借了两本关于历史和地理的书，准备周末在家里慢慢看。\n"
    u"这个城市的面馆很多，每家的面条味道都不一样。我们点了牛肉面和几个小菜，"
    u"吃完以后沿着河边散步，一直走到很晚才回去。\n";

constexpr std::u16string_view kBuiltinTraditional =
    u"今天的天氣很好，氣溫大約二十度，我們決定坐火車去海邊看看。車廂裡很安靜，"
    u"窗外的田野和村莊一閃而過，鄰座的老人一邊看報紙一邊和我們聊天。\n"
    u"到了碼頭，船長告訴我們這條航線大約有十五海里，天氣好的時候只需要一個小時。"
    u"他說年輕時在遠洋貨輪上工作，見過很多國家的港口，並且學會了幾種語言。\n"
    u"回城以後，我去理髮店剪了頭髮，理髮師建議我把頭髮留長一點，說這樣更適合秋天。"
    u"晚上我在圖書館借了兩本關於歷史和地理的書，準備週末在家裡慢慢看。\n"
    u"這個城市的麵館很多，每家的麵條味道都不一樣。我們點了牛肉麵和幾個小菜，"
    u"吃完以後沿著河邊散步，一直走到很晚才回去。\n";

struct Corpus {
  std::u16string text;
  std::string origin;
};

Corpus g_to_traditional;
Corpus g_to_simplified;
std::vector<std::u16string> g_nodes_to_traditional;
std::vector<std::u16string> g_nodes_to_simplified;

// ---- Corpus from the message catalogues ----

std::vector<std::filesystem::path> Catalogues(const std::string& locale) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  const std::filesystem::path dir = "/usr/share/locale/" + locale + "/LC_MESSAGES";
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".mo") found.push_back(it->path());
  }
  // Directory order is arbitrary; sorted, two runs measure the same text.
  std::sort(found.begin(), found.end());
  return found;
}

std::string ShellQuote(const std::string& s) {
  std::string quoted = "'";
  for (const char c : s) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string Decompile(const std::filesystem::path& catalogue) {
  const std::string command = "msgunfmt -- " + ShellQuote(catalogue.string()) + " 2>/dev/null";
  std::string po;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return po;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) po.append(buffer, n);
  ::pclose(pipe);
  return po;
}

// The text of one quoted PO string, with its C escapes undone; control escapes are dropped.
void AppendUnquoted(std::string_view quoted, std::string& out) {
  const std::size_t open = quoted.find('"');
  const std::size_t close = quoted.rfind('"');
  if (open == std::string_view::npos || close <= open) return;
  const std::string_view body = quoted.substr(open + 1, close - open - 1);
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 == body.size()) {
      out += body[i];
      continue;
    }
    switch (body[++i]) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      default:
        break;
    }
  }
}

// True when most of the UTF-8 text is Han or CJK punctuation (U+3000 and up, three-byte
// sequences) and it holds some Han of U+4000..U+9FFF: help texts that are mostly option names
// and format strings are left out, so the corpus reads like running Chinese text.
bool MostlyHan(std::string_view utf8) {
  std::size_t chars = 0;
  std::size_t wide = 0;
  bool han = false;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) == 0x80 || b == ' ' || b == '\n' || b == '\t') continue;
    ++chars;
    if (b >= 0xE3 && b <= 0xEF) ++wide;
    if (b >= 0xE4 && b <= 0xE9) han = true;
  }
  return han && wide * 2 >= chars;
}

// Appends the translations (msgstr) of a PO text that are mostly Han, one per line; the header
// is skipped, as are the source strings.
void AppendTranslations(std::string_view po, std::string& out) {
  enum class Field { kNone, kMsgid, kMsgstr, kOther };
  Field field = Field::kNone;
  std::string msgid;
  std::string msgstr;
  const auto finish = [&] {
    if (field == Field::kMsgstr && !msgid.empty() && MostlyHan(msgstr)) {
      out += msgstr;
      if (msgstr.back() != '\n') out += '\n';
    }
    msgstr.clear();
    field = Field::kNone;
  };
  while (!po.empty()) {
    const std::size_t lf = po.find('\n');
    const std::string_view line = po.substr(0, lf);
    po.remove_prefix(lf == std::string_view::npos ? po.size() : lf + 1);
    if (line.starts_with('"')) {
      if (field == Field::kMsgid) AppendUnquoted(line, msgid);
      if (field == Field::kMsgstr) AppendUnquoted(line, msgstr);
    } else if (line.starts_with("msgid_plural")) {
      finish();
      field = Field::kOther;
    } else if (line.starts_with("msgid ")) {
      finish();
      field = Field::kMsgid;
      msgid.clear();
      AppendUnquoted(line, msgid);
    } else if (line.starts_with("msgstr")) {
      finish();
      field = Field::kMsgstr;
      AppendUnquoted(line, msgstr);
    } else {
      finish();
      if (line.starts_with("msgctxt")) field = Field::kOther;
    }
  }
  finish();
}

std::u16string FromUtf8(std::string_view utf8) {
  std::u16string wide(utf8.size(), u'\0');  // never more units than bytes
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  wide.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return wide;
}

std::u16string RepeatToSize(std::u16string_view text) {
  std::u16string out;
  if (text.empty()) return out;
  out.reserve(kMinCorpusUnits + text.size());
  while (out.size() < kMinCorpusUnits) out += text;
  return out;
}

bool IsHan(char16_t u) {
  return (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF);
}

Corpus LoadCorpus(const std::string& locale, std::u16string_view builtin) {
  const std::vector<std::filesystem::path> catalogues = Catalogues(locale);
  std::string utf8;
  for (const auto& catalogue : catalogues) AppendTranslations(Decompile(catalogue), utf8);
  std::u16string text = FromUtf8(utf8);
  Corpus corpus;
  const std::size_t units = text.size();
  if (text.empty()) {
    std::fprintf(stderr, "note: no %s message catalogues could be read; using the built-in text\n",
                 locale.c_str());
    corpus.text = RepeatToSize(builtin);
    corpus.origin = "built-in text";
  } else {
    corpus.text = RepeatToSize(text);
    corpus.origin = std::to_string(catalogues.size()) + " " + locale + " catalogues, " +
                    std::to_string(units) + " units";
    if (corpus.text.size() > units) corpus.origin += " repeated";
  }
  const auto han = std::count_if(corpus.text.begin(), corpus.text.end(), IsHan);
  corpus.origin += ", " + std::to_string(corpus.text.size()) + " units in the buffer, " +
                   std::to_string(han * 100 / static_cast<std::ptrdiff_t>(corpus.text.size())) +
                   "% Han";
  return corpus;
}

// 32-unit nodes spread over the corpus, none of them splitting a surrogate pair.
std::vector<std::u16string> Nodes(const std::u16string& text) {
  std::vector<std::u16string> nodes;
  const std::size_t stride = (text.size() - kNodeUnits - 1) / kNodeCount;
  for (std::size_t i = 0; i < kNodeCount; ++i) {
    std::size_t start = i * stride;
    if (text[start] >= 0xDC00 && text[start] <= 0xDFFF) ++start;
    std::size_t length = kNodeUnits;
    if (text[start + length - 1] >= 0xD800 && text[start + length - 1] <= 0xDBFF) --length;
    nodes.emplace_back(text, start, length);
  }
  return nodes;
}

// How much of the corpus one conversion changes: a check that the engine does real work.
std::string ChangedShare(const std::u16string& text, engine::TConvDirection direction) {
  std::u16string converted = text;
  engine::ConvertScript(converted, direction);
  const std::size_t common = std::min(text.size(), converted.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < common; ++i) changed += text[i] != converted[i] ? 1 : 0;
  char share_text[64];
  std::snprintf(share_text, sizeof share_text, "%.1f%% of units changed",
                100.0 * static_cast<double>(changed) / static_cast<double>(text.size()));
  std::string share = share_text;
  if (converted.size() != text.size()) share += " (length changed)";
  return share;
}

// ---- Table size ----

// The process's resident set in KiB, from the kernel's status file.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

std::string TableSizes() {
  const std::size_t maps = sizeof(engine::CharMaps);
  const auto b5 = engine::B5FixTable();
  const auto gb = engine::GBFixTable();
  const std::size_t b5_bytes = b5 ? b5->MemoryBytes() : 0;
  const std::size_t gb_bytes = gb ? gb->MemoryBytes() : 0;
  const std::size_t units = engine::ScriptUnitsFor(engine::cdToTraditional).MemoryBytes() +
                            engine::ScriptUnitsFor(engine::cdToSimplified).MemoryBytes();
  return std::to_string(maps + b5_bytes + gb_bytes + units) + " bytes (maps " +
         std::to_string(maps) + ", Big5 phrases " + std::to_string(b5 ? b5->keys.size() : 0) +
         " keys " + std::to_string(b5_bytes) + ", GB phrases " +
         std::to_string(gb ? gb->keys.size() : 0) + " keys " + std::to_string(gb_bytes) +
         ", unit tables " + std::to_string(units) + ")";
}

// ---- Benchmarks ----

void WholeBuffer(benchmark::State& state, const Corpus* corpus, engine::TConvDirection direction) {
  const std::u16string& source = corpus->text;
  std::u16string work;
  work.reserve(source.size() * 2);
  for (auto _ : state) {
    // Conversion is in place, so each pass starts again from the source text.
    state.PauseTiming();
    work.assign(source);
    state.ResumeTiming();
    engine::ConvertScript(work, direction);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  const auto units = static_cast<std::int64_t>(source.size());
  state.SetBytesProcessed(state.iterations() * units * 2);
  state.counters["units"] = benchmark::Counter(static_cast<double>(state.iterations() * units),
                                               benchmark::Counter::kIsRate);
}

void TextNode(benchmark::State& state, const std::vector<std::u16string>* nodes,
              engine::TConvDirection direction) {
  std::u16string work;
  work.reserve(kNodeUnits * 4);
  std::size_t next = 0;
  std::int64_t units = 0;
  for (auto _ : state) {
    // Copying 64 bytes into reserved space costs a few nanoseconds and allocates nothing.
    const std::u16string& node = (*nodes)[next];
    next = (next + 1) & (kNodeCount - 1);
    work.assign(node);
    units += static_cast<std::int64_t>(node.size());
    engine::ConvertScript(work, direction);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["units"] =
      benchmark::Counter(static_cast<double>(units), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Loading the tables is start-up work, not part of any conversion measured below.
  const long before = ResidentKiB();
  engine::EnsureTables();
  (void)engine::ScriptUnitsFor(engine::cdToTraditional);
  (void)engine::ScriptUnitsFor(engine::cdToSimplified);
  const long tables_resident = ResidentKiB() - before;
  g_to_traditional = LoadCorpus("zh_CN", kBuiltinSimplified);
  g_to_simplified = LoadCorpus("zh_TW", kBuiltinTraditional);
  g_nodes_to_traditional = Nodes(g_to_traditional.text);
  g_nodes_to_simplified = Nodes(g_to_simplified.text);

  benchmark::AddCustomContext("tables", TableSizes());
  benchmark::AddCustomContext("tables resident", std::to_string(tables_resident) + " KiB");
  benchmark::AddCustomContext("corpus to Traditional",
                              g_to_traditional.origin + ", " +
                                  ChangedShare(g_to_traditional.text, engine::cdToTraditional));
  benchmark::AddCustomContext(
      "corpus to Simplified",
      g_to_simplified.origin + ", " + ChangedShare(g_to_simplified.text, engine::cdToSimplified));

  benchmark::RegisterBenchmark("ConvertScript/ToTraditional/WholeBuffer", WholeBuffer,
                               &g_to_traditional, engine::cdToTraditional)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ConvertScript/ToSimplified/WholeBuffer", WholeBuffer,
                               &g_to_simplified, engine::cdToSimplified)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ConvertScript/ToTraditional/Node32", TextNode,
                               &g_nodes_to_traditional, engine::cdToTraditional)
      ->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("ConvertScript/ToSimplified/Node32", TextNode,
                               &g_nodes_to_simplified, engine::cdToSimplified)
      ->Unit(benchmark::kNanosecond);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
