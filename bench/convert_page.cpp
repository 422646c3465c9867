// convert_page PAGE --to trad|simp [--forced] [--automatic] [--alter-charset] [--machine DIR]
//              --save OUT
//
// Opens a page with its frames as the host's browser objects, converts it the way the product
// does (browser::ConvertPageWithFrames), writes the result and its frames, and reports for each
// document its character set before and after, the one the conversion recorded, and what the
// conversion decided: the page mode and whether the page was found mislabelled.

#include <chrono>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/frames.h"
#include "browser/page_conversion.h"
#include "browser/shared_state.h"
#include "driver_support.h"
#include "engine/types.h"
#include "host/com/open_browser.h"
#include "host/dom/document.h"
#include "host/dom/html_writer.h"
#include "platform/browser/web_browser.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/machine.h"
#include "platform/win32/code_pages.h"

namespace {

using platform::ComPtr;

constexpr char kUsage[] =
    "usage: convert_page PAGE --to trad|simp [--forced] [--automatic] [--alter-charset]\n"
    "                    [--machine DIR] --save OUT\n"
    "  --to trad|simp    convert to Traditional or Simplified script\n"
    "  --forced          convert as when the user asks for it\n"
    "  --automatic       convert as the helper does when a download completes\n"
    "  --alter-charset   let the conversion change the declared character set\n"
    "  --machine DIR     attach the machine folder DIR first (its system code page)\n"
    "  --save OUT        write the page to OUT and its frames beside it\n"
    "  --help            show this text\n";

struct Options {
  std::string page;
  std::string out;
  std::string machine;
  engine::TConvDirection direction = engine::cdToTraditional;
  bool forced = false;
  bool automatic = false;
  bool alter_charset = false;
};

// What is wrong with the arguments, or nothing; every option may come once, before or after PAGE.
std::string ParseArgs(const std::vector<std::string_view>& args, Options& options) {
  bool have_to = false;
  bool have_machine = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const bool takes_value = arg == "--to" || arg == "--save" || arg == "--machine";
    if (takes_value && (i + 1 == args.size() || args[i + 1].empty()))
      return std::string(arg) + " needs a value";
    if (arg == "--to") {
      if (have_to) return "--to given twice";
      const std::string_view value = args[++i];
      if (value == "trad")
        options.direction = engine::cdToTraditional;
      else if (value == "simp")
        options.direction = engine::cdToSimplified;
      else
        return "unknown direction '" + std::string(value) + "' (use trad or simp)";
      have_to = true;
    } else if (arg == "--save") {
      if (!options.out.empty()) return "--save given twice";
      options.out = args[++i];
    } else if (arg == "--machine") {
      if (have_machine) return "--machine given twice";
      options.machine = args[++i];
      have_machine = true;
    } else if (arg == "--forced") {
      options.forced = true;
    } else if (arg == "--automatic") {
      options.automatic = true;
    } else if (arg == "--alter-charset") {
      options.alter_charset = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + std::string(arg) + "'";
    } else if (!options.page.empty()) {
      return "unexpected argument '" + std::string(arg) + "' after PAGE";
    } else {
      options.page = std::string(arg);
    }
  }
  if (options.page.empty()) return "missing PAGE";
  if (!have_to) return "missing --to trad|simp";
  if (options.out.empty()) return "missing --save OUT";
  return "";
}

// The page's charset labels are ASCII; anything else would show as "?".
std::string Narrow(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::string RecordedCharset(IWebBrowser2* browser) {
  platform::Bstr name(browser::kOrigCharsetProperty);
  platform::Variant value;
  if (FAILED(browser->GetProperty(name.Get(), value.Put())) || value->vt != VT_BSTR) return "-";
  const std::string text = Narrow(platform::BstrView(value->bstrVal));
  return text.empty() ? "-" : text;
}

struct Entry {
  ComPtr<IWebBrowser2> browser;
  std::string path;
  std::string declared;
};

// A browser's identity: its IUnknown.
IUnknown* Identity(IWebBrowser2* browser) {
  ComPtr<IUnknown> unknown;
  if (FAILED(browser->QueryInterface(IID_IUnknown, unknown.PutVoid()))) return nullptr;
  return unknown.Get();  // the browser itself keeps it alive
}

struct Outcome {
  browser::PageDecision decision;
  bool failed = false;
};

// "mode=gbk mislabelled=no"; "-" for both when the conversion stopped before deciding, and
// " failed" after a conversion that failed; "mode=- mislabelled=- skipped" for a document that
// the conversion never reached.
std::string DescribeOutcome(const Outcome* outcome) {
  if (!outcome) return "mode=- mislabelled=- skipped";
  const browser::PageDecision& d = outcome->decision;
  std::string text = "mode=";
  if (!d.decided)
    text += "- mislabelled=-";
  else
    text += std::string(d.page_mode == engine::teBig5 ? "big5" : "gbk") +
            " mislabelled=" + (d.mislabelled ? "yes" : "no");
  if (outcome->failed) text += " failed";
  return text;
}

// The page, then each frame's subtree in document order, as the conversion visits them.
void CollectDocuments(IWebBrowser2* browser, std::vector<Entry>& entries) {
  const host::dom::Document* document = host::com::DocumentOf(browser);
  if (!document) return;
  entries.push_back({ComPtr<IWebBrowser2>(browser), document->path(), document->charset()});
  const int count = browser::GetFrameCount(browser);
  for (int i = 0; i < count; ++i) {
    const ComPtr<IWebBrowser2> frame = browser::GetFrameBrowser(browser, i);
    if (frame) CollectDocuments(frame.Get(), entries);
  }
}

// What loading passed over (frames not loaded and why), the page's first, then its frames'.
void PrintWarnings(const host::dom::Document& page) {
  std::vector<const host::dom::Document*> documents{&page};
  for (std::size_t i = 0; i < documents.size(); ++i) {
    for (const std::string& warning : documents[i]->warnings())
      std::fprintf(stderr, "convert_page: %s: %s\n", documents[i]->path().c_str(), warning.c_str());
    for (const host::dom::Embedding& embedding : documents[i]->Embeddings())
      if (embedding.document) documents.push_back(embedding.document);
  }
}

int Run(const Options& options) {
  std::string error;
  if (!options.machine.empty() && !platform::OpenMachineFolder(options.machine, error)) {
    std::fprintf(stderr, "convert_page: %s\n", error.c_str());
    return 1;
  }
  const UINT code_page = GetACP();
  const ComPtr<IWebBrowser2> browser = host::com::OpenBrowser(options.page, code_page, error);
  if (!browser) {
    std::fprintf(stderr, "convert_page: %s\n", error.c_str());
    return 1;
  }
  PrintWarnings(*host::com::DocumentOf(browser.Get()));
  browser::SharedState::Get().Update([&](browser::Settings& settings) {
    settings.alter_charset = options.alter_charset;
    settings.system_code_page = code_page;
    // No helper object lives in this process to watch the forms.
    settings.helper_enabled = false;
  });

  std::vector<Entry> entries;
  CollectDocuments(browser.Get(), entries);

  std::map<IUnknown*, Outcome> outcomes;
  const auto start = std::chrono::steady_clock::now();
  browser::ConvertPageWithFrames(
      browser.Get(), options.direction, options.forced, options.automatic,
      [&](IWebBrowser2* converted, const browser::PageDecision& decision, bool failed) {
        outcomes[Identity(converted)] = {decision, failed};
      });
  const auto elapsed = std::chrono::steady_clock::now() - start;

  const host::dom::Document* document = host::com::DocumentOf(browser.Get());
  if (!document || !host::dom::WriteDocument(*document, options.out, error)) {
    std::fprintf(stderr, "convert_page: %s\n", document ? error.c_str() : "no document");
    return 1;
  }
  for (const Entry& entry : entries) {
    const host::dom::Document* now = host::com::DocumentOf(entry.browser.Get());
    const auto outcome = outcomes.find(Identity(entry.browser.Get()));
    std::printf("%s declared=%s now=%s recorded=%s %s\n", entry.path.c_str(),
                entry.declared.c_str(), now ? now->charset().c_str() : "-",
                RecordedCharset(entry.browser.Get()).c_str(),
                DescribeOutcome(outcome == outcomes.end() ? nullptr : &outcome->second).c_str());
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "convert_page: cannot write to standard output\n");
    return 1;
  }
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  std::fprintf(stderr, "converted in %lld ms\n", ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const std::optional<int> status = drivers::Help("convert_page", args, kUsage)) return *status;
  Options options;
  if (const std::string error = ParseArgs(args, options); !error.empty()) {
    std::fprintf(stderr, "convert_page: %s\nTry 'convert_page --help'.\n", error.c_str());
    return 2;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "convert_page: %s\n", e.what());
    return 1;
  }
}
