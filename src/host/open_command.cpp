#include "host/open_command.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/context_menu.h"
#include "host/dom/document.h"
#include "host/dom/html_writer.h"
#include "host/script/script_host.h"
#include "host/toolbar_bands.h"
#include "platform/com/activation.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/windows.h"

namespace host {
namespace {

// What a person does in the window, in the order given.
struct Action {
  enum Kind { kClick, kMenu, kMenuScript, kEval } kind;
  std::string text;
};

struct OpenOptions {
  std::string page;
  std::string save;
  std::string band;
  std::vector<Action> actions;
  std::string screenshot;
  int in_frame = 0;  // 0: the page itself; n: its n-th frame, counted from 1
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

// The window object and document of the page, or of the frame the person named.
struct ScriptTarget {
  platform::ComPtr<IDispatch> window;
  platform::ComPtr<IDispatch> document;
};

bool FindTarget(IWebBrowser2* page, int in_frame, ScriptTarget& target, std::string& error) {
  platform::ComPtr<IWebBrowser2> browser(page);
  if (in_frame > 0) {
    const auto frames = com::FrameBrowsers(page);
    if (static_cast<std::size_t>(in_frame) > frames.size()) {
      error = "--in-frame " + std::to_string(in_frame) + ": the page has " +
              std::to_string(frames.size()) + " frames with a document";
      return false;
    }
    browser = frames[static_cast<std::size_t>(in_frame - 1)];
  }
  target.window = com::WindowObject(browser.Get());
  if (!target.window || FAILED(browser->get_Document(target.document.Put()))) {
    error = "the page has no window object";
    return false;
  }
  return true;
}

// The context-menu entry an action names, or why there is none.
std::optional<MenuEntry> FindEntry(const Action& action, std::string& error) {
  std::optional<MenuEntry> entry = action.kind == Action::kMenu
                                       ? FindMenuEntryByCaption(action.text)
                                       : FindMenuEntryByScript(action.text);
  if (entry) return entry;
  error = std::string("the context menu has no entry ") +
          (action.kind == Action::kMenu ? "captioned \"" : "running the script \"") + action.text +
          "\"";
  const std::vector<MenuEntry> entries = MenuEntries();
  if (entries.empty()) return std::nullopt;
  error += "; its entries:";
  for (const MenuEntry& other : entries)
    error += "\n  \"" + CodePageToUtf8(CP_ACP, other.caption).value_or(other.caption) + "\" " +
             other.url;
  return std::nullopt;
}

// Does one action; false, having said why, when it fails.
bool Act(const Action& action, ToolbarBands& bands, const ScriptTarget& target,
         std::unique_ptr<script::ScriptHost>& page_scripts, std::string& hints,
         const Console& console) {
  std::string error;
  switch (action.kind) {
    case Action::kClick:
      console.out << "[click] " << action.text << '\n';
      if (!bands.Click(action.text)) {
        console.err << "the toolbar has no part named " << action.text << '\n';
        return false;
      }
      platform::PumpMessages();
      ReportHints(bands, hints, console);
      return true;
    case Action::kMenu:
    case Action::kMenuScript: {
      const std::optional<MenuEntry> entry = FindEntry(action, error);
      if (entry) {
        console.out << "[menu] " << CodePageToUtf8(CP_ACP, entry->caption).value_or(entry->caption)
                    << '\n';
        if (RunMenuEntry(*entry, target.window.Get(), error)) {
          CoFreeUnusedLibraries();
          return true;
        }
      }
      break;
    }
    case Action::kEval: {
      if (!page_scripts) {
        page_scripts = std::make_unique<script::ScriptHost>();
        page_scripts->SetMenuArguments(target.window.Get());
        page_scripts->SetWindow(target.window.Get(), target.document.Get());
      }
      const script::ScriptOutcome outcome = page_scripts->Run(action.text, "--eval");
      if (outcome.ok) {
        if (outcome.value) console.out << Utf16ToUtf8(*outcome.value) << '\n';
        return true;
      }
      error = outcome.error;
      break;
    }
  }
  console.err << error << '\n';
  return false;
}

// Shows the toolbars in the browser's window and does what the person asked in it.
bool Browse(IWebBrowser2* browser, const OpenOptions& options, const Console& console) {
  ScriptTarget target;
  std::string error;
  if (!FindTarget(browser, options.in_frame, target, error)) {
    console.err << error << '\n';
    return false;
  }
  platform::WindowParams params;
  params.class_name = "IEFrame";
  params.title = options.page;
  params.style = WS_VISIBLE;
  HWND window = platform::CreateWindow(params);
  bool ok = true;
  {
    ToolbarBands bands;
    const bool wants_toolbar = !options.band.empty() || !options.screenshot.empty() ||
                               std::ranges::any_of(options.actions, [](const Action& a) {
                                 return a.kind == Action::kClick;
                               });
    if (!bands.Show(window, browser, options.band, error) && wants_toolbar) {
      console.err << error << '\n';
      ok = false;
    }
    std::unique_ptr<script::ScriptHost> page_scripts;
    std::string hints;
    for (std::size_t i = 0; ok && i < options.actions.size(); ++i)
      ok = Act(options.actions[i], bands, target, page_scripts, hints, console);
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
  const bool browsed = Browse(browser.Get(), options, console);
  // The browser closes: the libraries that COM loaded for the page go with it.
  CoFreeAllLibraries();
  if (!browsed) return kExitFailed;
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
      options.actions.push_back(
          {Action::kClick, OptionValue(args, i, "the name of a button or menu item")});
    } else if (arg == "--menu") {
      options.actions.push_back({Action::kMenu, OptionValue(args, i, "a context-menu caption")});
    } else if (arg == "--menu-script") {
      options.actions.push_back(
          {Action::kMenuScript, OptionValue(args, i, "the name of a context-menu script")});
    } else if (arg == "--eval") {
      options.actions.push_back({Action::kEval, OptionValue(args, i, "a script")});
    } else if (arg == "--in-frame") {
      if (options.in_frame) throw UsageError("open: --in-frame given twice");
      const std::string number = OptionValue(args, i, "a frame's number, from 1");
      const char* end = number.data() + number.size();
      if (std::from_chars(number.data(), end, options.in_frame).ptr != end || options.in_frame < 1)
        throw UsageError("open: --in-frame needs a frame's number, from 1, not " + number);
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
