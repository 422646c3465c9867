// Page conversion against the engine alone: a GBK page of 20,000 text nodes (a tenth of them in
// an iframe) converted to Traditional with ConvertPageWithFrames, and the same text in one
// buffer converted with engine::ConvertScript. `x_buffer` on the page benchmark is the ratio of
// the two times, both taken in each of its passes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/page_conversion.h"
#include "engine/convert_script.h"
#include "engine/tables.h"
#include "engine/types.h"
#include "host/com/open_browser.h"
#include "host/dom/document.h"

namespace {

using host::dom::Node;

constexpr int kTextNodes = 20000;
constexpr int kFrameNodes = kTextNodes / 10;
constexpr std::size_t kNodeUnits = 26;  // 20,000 nodes of 26 units: about 1 MB as GBK

constexpr std::u16string_view kSimplified =
    u"今天的天气很好，气温大约二十度，我们决定坐火车去海边看看。车厢里很安静，"
    u"窗外的田野和村庄一闪而过，邻座的老人一边看报纸一边和我们聊天。"
    u"到了码头，船长告诉我们这条航线大约有十五海里，天气好的时候只需要一个小时。"
    u"他说年轻时在远洋货轮上工作，见过很多国家的港口，并且学会了几种语言。"
    u"回城以后，我去理发店剪了头发，理发师建议我把头发留长一点，说这样更适合秋天。"
    u"晚上我在图书馆借了两本关于历史和地理的书，准备周末在家里慢慢看。"
    u"这个城市的面馆很多，每家的面条味道都不一样。我们点了牛肉面和几个小菜，"
    u"吃完以后沿着河边散步，一直走到很晚才回去。";

std::vector<std::u16string> g_nodes;
std::u16string g_buffer;

// Consecutive slices of the sample, wrapping round, so every node holds different text.
void BuildText() {
  std::size_t at = 0;
  for (int i = 0; i < kTextNodes; ++i) {
    std::u16string node;
    for (std::size_t k = 0; k < kNodeUnits; ++k, at = (at + 1) % kSimplified.size())
      node.push_back(kSimplified[at]);
    g_buffer += node;
    g_nodes.push_back(std::move(node));
  }
}

std::unique_ptr<host::dom::Document> MakeDocument(int first, int last) {
  auto document = std::make_unique<host::dom::Document>();
  document->set_charset("gb2312");
  Node* html = document->AppendChild(Node::CreateElement("html"));
  Node* head = html->AppendChild(Node::CreateElement("head"));
  head->AppendChild(Node::CreateElement("title"))->AppendChild(Node::CreateText(u"简体中文页面"));
  Node* body = html->AppendChild(Node::CreateElement("body"));
  for (int i = first; i < last; ++i)
    body->AppendChild(Node::CreateElement("p"))
        ->AppendChild(Node::CreateText(g_nodes[static_cast<std::size_t>(i)]));
  return document;
}

platform::ComPtr<IWebBrowser2> MakePage() {
  auto top = MakeDocument(0, kTextNodes - kFrameNodes);
  Node* frame = top->body()->AppendChild(Node::CreateElement("iframe"));
  frame->set_content_document(MakeDocument(kTextNodes - kFrameNodes, kTextNodes));
  return host::com::MakeBrowser(std::move(top));
}

// Whether the last text node of the frame changed: the frames were reached and converted.
bool FrameConverted(IWebBrowser2* browser) {
  const auto frames = host::com::DocumentOf(browser)->Embeddings();
  if (frames.empty() || !frames.front().document) return false;
  const Node* body = frames.front().document->body();
  const Node* last = body->child(body->child_count() - 1)->first_child();
  return last->data() != g_nodes.back();
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The text in one buffer; returns the time of the conversion alone.
double ConvertBuffer(std::u16string& work) {
  work.assign(g_buffer);  // the conversion is in place
  const auto start = std::chrono::steady_clock::now();
  engine::ConvertScript(work, engine::cdToTraditional);
  const double ns = Since(start);
  benchmark::DoNotOptimize(work.data());
  benchmark::ClobberMemory();
  return ns;
}

void WholeBuffer(benchmark::State& state) {
  std::u16string work;
  work.reserve(g_buffer.size() * 2);
  for (auto _ : state) {
    state.PauseTiming();
    work.assign(g_buffer);
    state.ResumeTiming();
    engine::ConvertScript(work, engine::cdToTraditional);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.counters["units"] = static_cast<double>(g_buffer.size());
}

// Every pass also converts the buffer, outside the page's timing, before or after the page by
// turns: both sides of the ratio are measured at the same moments of a shared machine, with
// the engine's tables as warm for one as for the other.
void WholePage(benchmark::State& state) {
  platform::ComPtr<IWebBrowser2> page = MakePage();
  browser::ConvertPageWithFrames(page.Get(), engine::cdToTraditional, true, false);
  if (!FrameConverted(page.Get())) {
    state.SkipWithError("the page's frame was not converted");
    return;
  }
  std::u16string work;
  work.reserve(g_buffer.size() * 2);
  double page_ns = 0;
  double buffer_ns = 0;
  bool buffer_first = true;
  for (auto _ : state) {
    state.PauseTiming();
    page = nullptr;
    page = MakePage();
    if (buffer_first) buffer_ns += ConvertBuffer(work);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    browser::ConvertPageWithFrames(page.Get(), engine::cdToTraditional, true, false);
    page_ns += Since(start);
    benchmark::ClobberMemory();
    state.PauseTiming();
    if (!buffer_first) buffer_ns += ConvertBuffer(work);
    buffer_first = !buffer_first;
    state.ResumeTiming();
  }
  state.counters["text_nodes"] = kTextNodes;
  if (buffer_ns > 0) state.counters["x_buffer"] = page_ns / buffer_ns;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  engine::EnsureTables();  // start-up work, not part of a conversion
  (void)engine::ScriptUnitsFor(engine::cdToTraditional);
  (void)engine::ScriptUnitsFor(engine::cdToSimplified);
  BuildText();
  benchmark::AddCustomContext("text", std::to_string(kTextNodes) + " nodes, " +
                                          std::to_string(g_buffer.size()) + " UTF-16 units, " +
                                          std::to_string(kFrameNodes) + " of the nodes in a frame");
  benchmark::RegisterBenchmark("ConvertScript/ToTraditional/PageText", WholeBuffer)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ConvertPageWithFrames/ToTraditional/Page", WholePage)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
