#include "host/open_steps.h"

#include <cstdio>
#include <mutex>
#include <optional>

#include "host/message_boxes.h"
#include "platform/png/png_writer.h"
#include "platform/win32/automation.h"
#include "platform/win32/color_dialog.h"
#include "platform/win32/modal_windows.h"

namespace host {
namespace {

using platform::AutomationRequest;

std::optional<COLORREF> ParseColor(const std::string& text) {
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return std::nullopt;
  const unsigned long rgb = std::stoul(text, nullptr, 16);
  return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

std::string ColorText(COLORREF color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, color >> 8 & 0xFF,
                color >> 16 & 0xFF);
  return text;
}

AutomationRequest Send(HWND window, AutomationRequest::Action action, const std::string& name,
                       const std::string& value = "") {
  AutomationRequest request;
  request.action = action;
  request.name = name;
  request.value = value;
  SendMessageA(window, WM_AUTOMATION, 0, reinterpret_cast<LPARAM>(&request));
  return request;
}

// The window with its frame, as a person sees it on the screen.
bool DrawDialog(HWND dialog, const std::string& path, std::string& error) {
  RECT frame{};
  for (const platform::AutomationElement& part :
       Send(dialog, AutomationRequest::Action::kList, "").elements)
    if (part.kind == "form") frame = part.bounds;
  platform::DeviceContext context(frame.right - frame.left, frame.bottom - frame.top);
  context.SetOrigin({-frame.left, -frame.top});
  SendMessageA(dialog, WM_PRINT, reinterpret_cast<WPARAM>(&context),
               PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN);
  if (FAILED(platform::WritePng(context, path))) {
    error = "cannot write the picture " + path;
    return false;
  }
  return true;
}

class StepRunner;

// The runner of the calling thread's window; each window's dialogs are answered by its own.
thread_local StepRunner* thread_runner = nullptr;

// The process's dialog and colour-box handlers send each box to the runner of its thread while
// any runner is at work; the handlers from before take the rest and come back after.
class ThreadRunners {
 public:
  explicit ThreadRunners(StepRunner* runner);
  ~ThreadRunners();
  ThreadRunners(const ThreadRunners&) = delete;
  ThreadRunners& operator=(const ThreadRunners&) = delete;

 private:
  static std::mutex mutex_;
  static int users_;
  static platform::ModalWindowHandler modal_before_;
  static platform::ColorDialogHandler colors_before_;
  StepRunner* outer_;
};

class StepRunner {
 public:
  StepRunner(ToolbarBands& bands, const std::vector<OpenStep>& steps, const Console& console,
             const PageStep& page_step, bool& drawn)
      : bands_(bands), steps_(steps), console_(console), page_step_(page_step), drawn_(drawn) {}

  bool Run() {
    const ThreadRunners installed(this);
    while (ok_ && next_ < steps_.size()) OnToolbar(steps_[next_++]);
    return ok_;
  }

  // A dialog shown modally: the flags that follow are its, until it answers.
  int Dialog(HWND dialog);
  std::optional<COLORREF> ColorBox(const platform::ColorDialogCall& call);

 private:
  void Fail(const std::string& why) {
    console_.err << why << '\n';
    ok_ = false;
  }
  // A picture is an output: the steps go on without it.
  void NotDrawn(const std::string& why) {
    console_.err << why << '\n';
    drawn_ = false;
  }

  // What the toolbar shows beside its message boxes: a hint that has come up or changed.
  void ReportHints() {
    std::string now;
    for (const platform::AutomationElement& element : bands_.Elements())
      if (element.kind == "hint" && element.visible) now += "[hint] " + element.caption + '\n';
    if (now != hints_) console_.out << now;
    hints_ = now;
  }

  void OnToolbar(const OpenStep& step) {
    std::string error;
    switch (step.kind) {
      case OpenStep::Kind::kClick:
        console_.out << "[click] " << step.name << '\n' << std::flush;
        if (!bands_.Click(step.name)) Fail("the toolbar has no part named " + step.name);
        platform::PumpMessages();
        ReportHints();
        return;
      case OpenStep::Kind::kScreenshot:
        if (!bands_.Screenshot(step.name, error)) NotDrawn(error);
        return;
      case OpenStep::Kind::kColor:
        color_ = ParseColor(step.value);
        return;
      case OpenStep::Kind::kAction:
        ok_ = page_step_(step);
        return;
      default:
        Fail(FlagOf(step) + ": no dialog is open");
        return;
    }
  }

  static std::string FlagOf(const OpenStep& step) {
    switch (step.kind) {
      case OpenStep::Kind::kSet:
        return "--dialog-set " + step.name;
      case OpenStep::Kind::kInvoke:
        return "--dialog-click " + step.name;
      case OpenStep::Kind::kPage:
        return "--dialog-page " + step.name;
      case OpenStep::Kind::kClose:
        return "--dialog-close";
      default:
        return step.name;
    }
  }

  void OnDialog(HWND dialog, const std::string& name, const OpenStep& step) {
    std::string error;
    switch (step.kind) {
      case OpenStep::Kind::kClick:
        Fail("--click " + step.name + ": the toolbar cannot be used while the dialog " + name +
             " is open");
        return;
      case OpenStep::Kind::kAction:
        Fail("the page cannot be used while the dialog " + name + " is open");
        return;
      case OpenStep::Kind::kScreenshot:
        if (!DrawDialog(dialog, step.name, error)) NotDrawn(error);
        return;
      case OpenStep::Kind::kColor:
        color_ = ParseColor(step.value);
        return;
      case OpenStep::Kind::kClose:
        console_.out << "[dialog-close] " << name << '\n' << std::flush;
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        return;
      case OpenStep::Kind::kPage:
        if (!IsTabSheet(dialog, step.name)) {
          Fail(FlagOf(step) + ": the dialog " + name + " has no page named " + step.name);
          return;
        }
        [[fallthrough]];
      case OpenStep::Kind::kInvoke:
      case OpenStep::Kind::kSet: {
        console_.out << (step.kind == OpenStep::Kind::kSet
                             ? "[dialog-set] " + step.name + "=" + step.value
                             : (step.kind == OpenStep::Kind::kPage ? "[dialog-page] "
                                                                   : "[dialog-click] ") +
                                   step.name)
                     << '\n'
                     << std::flush;
        const AutomationRequest request =
            Send(dialog,
                 step.kind == OpenStep::Kind::kSet ? AutomationRequest::Action::kSet
                                                   : AutomationRequest::Action::kInvoke,
                 step.name, step.value);
        if (!request.error.empty())
          Fail(FlagOf(step) + ": " + request.error);
        else if (!request.found)
          Fail(FlagOf(step) + ": the dialog " + name + " has no part named " + step.name);
        return;
      }
    }
  }

  static bool IsTabSheet(HWND dialog, const std::string& name) {
    for (const platform::AutomationElement& part :
         Send(dialog, AutomationRequest::Action::kList, "").elements)
      if (part.name == name) return part.kind == "tab sheet";
    return false;
  }

  ToolbarBands& bands_;
  const std::vector<OpenStep>& steps_;
  const Console& console_;
  const PageStep& page_step_;
  bool& drawn_;
  std::size_t next_ = 0;
  bool ok_ = true;
  std::string hints_;
  std::optional<COLORREF> color_;
};

int StepRunner::Dialog(HWND dialog) {
  const std::string name = DialogName(dialog);
  console_.out << "[dialog] " << name << '\n' << std::flush;
  while (!platform::ModalWindowAnswer(dialog)) {
    if (!ok_ || next_ == steps_.size()) {
      // As a person who leaves: the close box.
      SendMessageA(dialog, WM_CLOSE, 0, 0);
      break;
    }
    OnDialog(dialog, name, steps_[next_++]);
    platform::PumpMessages();
  }
  return IDCANCEL;
}

std::optional<COLORREF> StepRunner::ColorBox(const platform::ColorDialogCall& call) {
  console_.out << "[colour box] " << ColorText(call.start) << " -> "
               << (color_ ? ColorText(*color_) : std::string("cancelled")) << '\n'
               << std::flush;
  return color_;
}

std::mutex ThreadRunners::mutex_;
int ThreadRunners::users_ = 0;
platform::ModalWindowHandler ThreadRunners::modal_before_;
platform::ColorDialogHandler ThreadRunners::colors_before_;

ThreadRunners::ThreadRunners(StepRunner* runner) : outer_(thread_runner) {
  thread_runner = runner;
  std::lock_guard lock(mutex_);
  if (users_++ > 0) return;
  modal_before_ = platform::SetModalWindowHandler([](HWND dialog) {
    if (thread_runner) return thread_runner->Dialog(dialog);
    platform::ModalWindowHandler before;
    {
      std::lock_guard inner(mutex_);
      before = modal_before_;
    }
    return before ? before(dialog) : IDCANCEL;
  });
  colors_before_ = platform::SetColorDialogHandler(
      [](const platform::ColorDialogCall& call) -> std::optional<COLORREF> {
        if (thread_runner) return thread_runner->ColorBox(call);
        platform::ColorDialogHandler before;
        {
          std::lock_guard inner(mutex_);
          before = colors_before_;
        }
        return before ? before(call) : std::nullopt;
      });
}

ThreadRunners::~ThreadRunners() {
  thread_runner = outer_;
  std::lock_guard lock(mutex_);
  if (--users_ > 0) return;
  platform::SetModalWindowHandler(std::move(modal_before_));
  platform::SetColorDialogHandler(std::move(colors_before_));
}

}  // namespace

bool ParseOpenStep(std::span<const std::string> args, std::size_t& i,
                   std::vector<OpenStep>& steps) {
  const std::string& arg = args[i];
  if (arg == "--click") {
    steps.push_back({OpenStep::Kind::kClick,
                     OpenOptionValue(args, i, "the name of a button or menu item"), ""});
  } else if (arg == "--screenshot") {
    steps.push_back({OpenStep::Kind::kScreenshot, OpenOptionValue(args, i, "a file name"), ""});
  } else if (arg == "--dialog-set") {
    const std::string pair = OpenOptionValue(args, i, "NAME=VALUE");
    const std::size_t equals = pair.find('=');
    if (equals == 0 || equals == std::string::npos)
      throw UsageError("open: --dialog-set needs NAME=VALUE, not " + pair);
    steps.push_back({OpenStep::Kind::kSet, pair.substr(0, equals), pair.substr(equals + 1)});
  } else if (arg == "--dialog-click") {
    steps.push_back({OpenStep::Kind::kInvoke, OpenOptionValue(args, i, "the name of a part"), ""});
  } else if (arg == "--dialog-page") {
    steps.push_back(
        {OpenStep::Kind::kPage, OpenOptionValue(args, i, "the name of a tab sheet"), ""});
  } else if (arg == "--dialog-close") {
    steps.push_back({OpenStep::Kind::kClose, "", ""});
  } else if (arg == "--dialog-color") {
    const std::string color = OpenOptionValue(args, i, "a colour RRGGBB");
    if (!ParseColor(color))
      throw UsageError("open: --dialog-color needs six hexadecimal digits RRGGBB, not " + color);
    steps.push_back({OpenStep::Kind::kColor, "", color});
  } else {
    return false;
  }
  return true;
}

bool NeedsToolbar(const OpenStep& step) {
  return step.kind != OpenStep::Kind::kAction;
}

bool RunOpenSteps(ToolbarBands& bands, const std::vector<OpenStep>& steps, const Console& console,
                  const PageStep& page_step, bool& drawn) {
  return StepRunner(bands, steps, console, page_step, drawn).Run();
}

}  // namespace host
