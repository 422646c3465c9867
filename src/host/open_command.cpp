#include "host/open_command.h"

#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/dom/document.h"
#include "host/dom/html_writer.h"
#include "host/toolbar_bands.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/windows.h"

namespace host {
namespace {

struct OpenOptions {
  std::string page;
  std::string save;
  std::string band;
  std::vector<std::string> clicks;
  std::string screenshot;
};

// One line per document, frames after the page that holds them, in document order.
void Report(const dom::Document& document, const Console& console) {
  console.out << document.path() << " charset=" << document.charset()
              << " nodes=" << document.CountNodes() << '\n';
  for (const std::string& warning : document.warnings())
    console.err << document.path() << ": " << warning << '\n';
  for (const dom::Embedding& embedding : document.Embeddings())
    if (embedding.document) Report(*embedding.document, console);
}

// What the toolbar shows beside its message boxes: a hint that has come up or changed.
void ReportHints(const ToolbarBands& bands, std::string& shown, const Console& console) {
  std::string now;
  for (const platform::AutomationElement& element : bands.Elements())
    if (element.kind == "hint" && element.visible) now += "[hint] " + element.caption + '\n';
  if (now != shown) console.out << now;
  shown = now;
}

// Shows the toolbars in the browser's window and does what the person asked of them.
bool UseToolbars(IWebBrowser2* browser, const OpenOptions& options, const Console& console) {
  platform::WindowParams params;
  params.class_name = "IEFrame";
  params.title = options.page;
  params.style = WS_VISIBLE;
  HWND window = platform::CreateWindow(params);
  bool ok = true;
  {
    ToolbarBands bands;
    std::string error;
    const bool listed_only = options.band.empty();
    if (!bands.Show(window, browser, options.band, error) &&
        (!listed_only || !options.clicks.empty() || !options.screenshot.empty())) {
      console.err << error << '\n';
      ok = false;
    }
    std::string hints;
    for (std::size_t i = 0; ok && i < options.clicks.size(); ++i) {
      console.out << "[click] " << options.clicks[i] << '\n';
      if (!bands.Click(options.clicks[i])) {
        console.err << "the toolbar has no part named " << options.clicks[i] << '\n';
        ok = false;
      }
      platform::PumpMessages();
      ReportHints(bands, hints, console);
    }
    if (ok && !options.screenshot.empty()) {
      ok = bands.Screenshot(options.screenshot, error);
      if (!ok) console.err << error << '\n';
    }
  }
  DestroyWindow(window);
  return ok;
}

int Open(const OpenOptions& options, const Console& console) {
  std::string error;
  platform::ComPtr<IWebBrowser2> browser = com::OpenBrowser(options.page, GetACP(), error);
  if (!browser) {
    console.err << error << '\n';
    return kExitFailed;
  }
  dom::Document& document = *com::DocumentOf(browser.Get());
  Report(document, console);
  if (!UseToolbars(browser.Get(), options, console)) return kExitFailed;
  if (options.save.empty()) return kExitOk;
  if (!dom::WriteDocument(document, options.save, error)) {
    console.err << "cannot save " << options.page << ": " << error << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

// The value after option args[i], which must be there and not empty.
std::string OptionValue(std::span<const std::string> args, std::size_t& i, const char* what) {
  if (i + 1 >= args.size() || args[i + 1].empty())
    throw UsageError(std::string("open: ") + args[i] + " needs " + what);
  return args[++i];
}

}  // namespace

PreparedCommand PrepareOpenCommand(std::span<const std::string> args) {
  OpenOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--save" || arg == "--band" || arg == "--screenshot") {
      std::string& slot = arg == "--save"   ? options.save
                          : arg == "--band" ? options.band
                                            : options.screenshot;
      if (!slot.empty()) throw UsageError("open: " + arg + " given twice");
      slot = OptionValue(args, i, arg == "--band" ? "a library" : "a file name");
    } else if (arg == "--click") {
      options.clicks.push_back(OptionValue(args, i, "the name of a button or menu item"));
    } else if (options.page.empty() && !arg.empty() && arg[0] != '-') {
      options.page = arg;
    } else {
      throw UsageError("open: unexpected argument " + arg);
    }
  }
  if (options.page.empty()) throw UsageError("open: missing argument (the page)");
  return [options](const Console& console) { return Open(options, console); };
}

}  // namespace host
