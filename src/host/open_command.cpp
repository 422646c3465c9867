#include "host/open_command.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "host/browser_window.h"
#include "host/com/open_browser.h"
#include "host/console_text.h"
#include "host/context_menu.h"
#include "host/dom/document.h"
#include "host/dom/html_writer.h"
#include "host/message_boxes.h"
#include "host/navigation.h"
#include "host/open_steps.h"
#include "host/script/script_host.h"
#include "host/toolbar_bands.h"
#include "host/window_steps.h"
#include "platform/com/activation.h"
#include "platform/png/png_writer.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/windows.h"

namespace host {
namespace {

// At most this many windows at once.
constexpr int kMaxWindows = 64;

// What a person does on the page, apart from the toolbar and its dialogs (open_steps.h).
struct Action {
  enum Kind { kMenu, kMenuScript, kEval, kStep } kind;
  std::string text;
  std::size_t step = 0;  // kStep: its place in OpenOptions::steps
};

struct OpenOptions {
  std::string page;
  std::string save;
  std::string band;
  // Everything a person does in the window, in the order given: the toolbar's and dialogs'
  // steps, and kAction steps that name one of `actions` by its place.
  std::vector<OpenStep> order;
  std::vector<Action> actions;
  std::vector<WindowStep> steps;
  int in_frame = 0;  // 0: the page itself; n: its n-th frame, counted from 1
  int windows = 1;
};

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
              std::to_string(frames.size()) + (frames.size() == 1 ? " frame" : " frames") +
              " with a document";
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

// What the actions in one window share. The page's scripts run in the document they started
// in; after a navigation they start afresh in the new one.
struct Session {
  BrowserWindow& window;
  std::unique_ptr<script::ScriptHost> page_scripts;
  const dom::Document* scripts_document = nullptr;
};

// Does one action; false, having said why, when it fails.
bool Act(const Action& action, const OpenOptions& options, Session& session,
         const Console& console) {
  std::string error;
  ScriptTarget target;
  if ((action.kind == Action::kMenu || action.kind == Action::kMenuScript ||
       action.kind == Action::kEval) &&
      !FindTarget(session.window.browser(), options.in_frame, target, error)) {
    console.err << error << '\n';
    return false;
  }
  switch (action.kind) {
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
      const dom::Document* document = com::DocumentOf(session.window.browser());
      if (!session.page_scripts || session.scripts_document != document) {
        session.page_scripts = std::make_unique<script::ScriptHost>();
        session.page_scripts->SetMenuArguments(target.window.Get());
        session.page_scripts->SetWindow(target.window.Get(), target.document.Get());
        session.scripts_document = document;
      }
      const script::ScriptOutcome outcome = session.page_scripts->Run(action.text, "--eval");
      if (outcome.ok) {
        if (outcome.value) console.out << Utf16ToUtf8(*outcome.value) << '\n';
        return true;
      }
      error = outcome.error;
      break;
    }
    case Action::kStep: {
      const bool ok = RunWindowSteps(session.window, {options.steps[action.step]}, console);
      platform::PumpMessages();
      return ok;
    }
  }
  console.err << error << '\n';
  return false;
}

// Shows the toolbars in the browser's window, does what the person asked in it, and closes it.
// False when something asked of the page failed; `drawn` false when its picture could not be
// written.
bool Browse(BrowserWindow& window, const OpenOptions& options, const Console& console,
            bool& drawn) {
  ScriptTarget target;
  std::string error;
  bool ok = FindTarget(window.browser(), options.in_frame, target, error);
  if (!ok) console.err << error << '\n';
  if (ok) {
    ToolbarBands bands;
    const bool wants_toolbar =
        !options.band.empty() || std::ranges::any_of(options.order, NeedsToolbar);
    if (!bands.Show(window.handle(), window.browser(), options.band, error) && wants_toolbar) {
      console.err << error << '\n';
      ok = false;
    }
    Session session{window, nullptr, nullptr};
    if (ok)
      ok = RunOpenSteps(
          bands, options.order, console,
          [&](const OpenStep& step) {
            return Act(options.actions[step.index], options, session, console);
          },
          drawn);
  }
  window.Close();
  return ok;
}

// One browser window from its opening to its close, the page then saved to `save`.
bool RunWindow(const OpenOptions& options, const std::string& save, const Console& console) {
  BrowserWindow window(options.page, true);
  for (const std::string& warning : window.warnings()) console.err << warning << '\n';
  std::string error;
  const NavigationOutcome outcome = Navigate(window.browser(), options.page, GetACP(), error);
  if (outcome == NavigationOutcome::kFailed) {
    console.err << error << '\n';
    return false;
  }
  if (outcome == NavigationOutcome::kCancelled) console.out << "[navigate] cancelled\n";
  ReportPage(*com::DocumentOf(window.browser()), console);
  bool written = true;
  if (!Browse(window, options, console, written)) return false;
  // Each output asked for is attempted, whatever became of the others.
  if (!save.empty() && !dom::WriteDocument(*com::DocumentOf(window.browser()), save, error)) {
    console.err << "cannot save " << options.page << ": " << error << '\n';
    written = false;
  }
  return written;
}

// Where window k (from 1) saves its page: the first to OUT, the others to window-K/ beside it.
std::string SavePathOf(const std::string& save, int k) {
  if (save.empty() || k == 1) return save;
  const std::filesystem::path out(save);
  return (out.parent_path() / ("window-" + std::to_string(k)) / out.filename()).string();
}

// Several windows at once, each on a thread of its own; what each printed follows in window
// order once all have closed.
bool RunWindows(const OpenOptions& options, const Console& console) {
  struct Output {
    std::ostringstream out, err;
    bool ok = false;
  };
  std::vector<Output> outputs(static_cast<std::size_t>(options.windows));
  std::vector<std::thread> threads;
  for (int k = 1; k <= options.windows; ++k) {
    threads.emplace_back([&options, &output = outputs[k - 1], k] {
      const ThreadOutput boxes(output.out);
      output.ok = RunWindow(options, SavePathOf(options.save, k), {output.out, output.err});
    });
  }
  for (std::thread& thread : threads) thread.join();
  bool ok = true;
  for (int k = 1; k <= options.windows; ++k) {
    const Output& output = outputs[k - 1];
    console.out << "[window " << k << "]\n" << output.out.str();
    console.err << output.err.str();
    ok = ok && output.ok;
  }
  return ok;
}

int Open(const OpenOptions& options, const Console& console) {
  // What the toolbars and the dialogs lay out is measured as it will be drawn.
  const struct Metrics {
    platform::TextMeasurer previous = platform::UseRendererTextMetrics();
    ~Metrics() { platform::SetTextMeasurer(previous); }
  } metrics;
  const bool ok = options.windows == 1 ? RunWindow(options, options.save, console)
                                       : RunWindows(options, console);
  // The browser closes: the libraries that COM loaded for the pages go with it.
  CoFreeAllLibraries();
  return ok ? kExitOk : kExitFailed;
}

// A count from 1 to `most`, or UsageError naming the option.
int CountValue(std::span<const std::string> args, std::size_t& i, const char* what, int most) {
  const std::string option = args[i];
  const std::string number = OpenOptionValue(args, i, what);
  int n = 0;
  const char* end = number.data() + number.size();
  if (std::from_chars(number.data(), end, n).ptr != end || n < 1 || n > most)
    throw UsageError("open: " + option + " needs " + what + ", not " + number);
  return n;
}

}  // namespace

PreparedCommand PrepareOpenCommand(std::span<const std::string> args) {
  OpenOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t steps_before = options.steps.size();
    const std::size_t actions_before = options.actions.size();
    if (arg == "--save" || arg == "--band") {
      std::string& slot = arg == "--save" ? options.save : options.band;
      if (!slot.empty()) throw UsageError("open: " + arg + " given twice");
      slot = OpenOptionValue(args, i, arg == "--band" ? "a library" : "a file name");
    } else if (ParseOpenStep(args, i, options.order)) {
    } else if (arg == "--menu") {
      options.actions.push_back(
          {Action::kMenu, OpenOptionValue(args, i, "a context-menu caption")});
    } else if (arg == "--menu-script") {
      options.actions.push_back(
          {Action::kMenuScript, OpenOptionValue(args, i, "the name of a context-menu script")});
    } else if (arg == "--eval") {
      options.actions.push_back({Action::kEval, OpenOptionValue(args, i, "a script")});
    } else if (arg == "--in-frame") {
      if (options.in_frame) throw UsageError("open: --in-frame given twice");
      options.in_frame = CountValue(args, i, "a frame's number, from 1", INT32_MAX);
    } else if (arg == "--windows") {
      options.windows = CountValue(args, i, "a number of windows, from 1 to 64", kMaxWindows);
    } else if (ParseWindowOption(args, i, options.steps)) {
      if (options.steps.size() > steps_before)
        options.actions.push_back({Action::kStep, "", steps_before});
      else if (options.order.empty() || options.order.back().kind != OpenStep::Kind::kAction ||
               options.actions[options.order.back().index].kind != Action::kStep)
        throw UsageError("open: --in-form goes right after --key KEY");
    } else if (options.page.empty() && !arg.empty() && arg[0] != '-') {
      options.page = arg;
    } else {
      throw UsageError("open: unexpected argument " + arg);
    }
    if (options.actions.size() > actions_before)
      options.order.push_back({OpenStep::Kind::kAction, "", "", actions_before});
  }
  if (options.page.empty()) throw UsageError("open: missing argument (the page)");
  return [options](const Console& console) { return Open(options, console); };
}

}  // namespace host
