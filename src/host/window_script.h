// The steps done in a browser window once its page has opened, as read from the command line
// (--navigate, --key, --type, --submit, --events) or, line by line, from an events file. A file
// may also fire the browser's events one by one, as the browser would or as it never should,
// set ready states, put a page in place without any event, and attach or detach the helpers,
// so that any ordering of a page load can be played. The grammar of a file is in README.md;
// window_steps.h runs them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/com/browser_events.h"
#include "host/command_line.h"

namespace host {

struct WindowStep {
  enum class Kind {
    kNavigate,         // the typical sequence to `text`
    kKey,              // `key`, in form `form` when not 0
    kType,             // `value` into field `text` of form `form`
    kSubmit,           // form `form`
    kScript,           // the steps of the events file `text`
    kLoad,             // the page `text` shown, no event fired
    kReady,            // `state` set on the target
    kEvent,            // `event` fired about the target
    kAttach,           // the helpers created and sited
    kDetach,           // the helpers let go
    kWhileConverting,  // `nested` done when a document of the page is next asked for its body
  };
  Kind kind = Kind::kNavigate;
  std::string text;
  com::KeyPress key;
  int form = 0;  // forms count from 1 over the page, then its frames (see PageForms)
  std::u16string value;
  // The target of kReady and kEvent: 0 the top browser, N the page's Nth frame (from 1, in the
  // order of PageBrowsers).
  int frame = 0;
  READYSTATE state = READYSTATE_COMPLETE;
  DISPID event = 0;
  std::optional<std::u16string> url;  // the target's own URL when absent
  com::EventShape shape;
  std::vector<WindowStep> nested;  // one step
};

// Takes the window option at args[i], with its values, moving i to its last value. False when
// args[i] is no window option. Throws UsageError for a missing or bad value.
bool ParseWindowOption(std::span<const std::string> args, std::size_t& i,
                       std::vector<WindowStep>& steps);

// The steps of an events file; paths in it are taken from the file's folder. Throws
// std::runtime_error saying which file and line are wrong, or that it cannot be read.
std::vector<WindowStep> ReadEventsFile(const std::string& path);

}  // namespace host
