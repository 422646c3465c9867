/*
 * Parses the steps to play in a browser window from two sources, the options of the command line
 * and the lines of an events file, into the same WindowStep records. It only builds the steps;
 * nothing here carries them out. Helpers shared by both sources take a `fail` callback, and each
 * source passes one that throws with its own context: the option's name, or the file and line
 * number. An events file goes line by line through Split and ParseLine, which picks the step's
 * form by its first word.
 */
#include "host/window_script.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "host/console_text.h"
#include "platform/win32/files.h"
#include "platform/win32/key_names.h"

namespace host {
namespace {

// A decimal number that fills `text`.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  T n = 0;
  // from_chars takes no leading blanks or plus sign and reports overflow as an error. The test of
  // `end` refuses trailing text, so "12x" is no number.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

std::optional<int> PositiveNumber(std::string_view text) {
  const std::optional<int> n = WholeNumber<int>(text);
  // Zero is refused, which leaves 0 free to mean that no form or frame was given.
  return n && *n >= 1 ? n : std::nullopt;
}

// The parts of a step that the command line and a file write alike; `fail` reports a bad one.
template <typename Fail>
int FormNumber(std::string_view text, Fail fail) {
  const std::optional<int> n = PositiveNumber(text);
  if (!n) fail("a form's number (from 1), not \"" + std::string(text) + "\"");
  // Both sources pass a `fail` that throws, so this line is reached with a number. A callback that
  // returned would give form 0.
  return n.value_or(0);
}

// Keeps the combination as it was written in `text` and its parsed parts in `key`.
template <typename Fail>
WindowStep KeyStep(std::string_view keys, Fail fail) {
  WindowStep step;
  step.kind = WindowStep::Kind::kKey;
  step.text = keys;
  std::string error;
  if (const std::optional<platform::KeyCombination> key =
          platform::ParseKeyCombination(keys, error))
    step.key = {key->key, key->alt, key->ctrl, key->shift};
  else
    fail(error);
  return step;
}

template <typename Fail>
WindowStep TypeStep(std::string_view form, std::string_view name, std::string_view text,
                    Fail fail) {
  WindowStep step;
  step.kind = WindowStep::Kind::kType;
  step.form = FormNumber(form, fail);
  step.text = name;
  DecodedUtf8 value = Utf8ToUtf16(text);
  // The messages are fragments that the callback completes: on the command line this one reads
  // "open: --type needs text in UTF-8".
  if (value.error_at != kNoError) fail("text in UTF-8");
  step.value = std::move(value.text);
  return step;
}

// One line of an events file, split at blanks.
struct Line {
  std::string_view text;
  std::vector<std::string_view> words;  // views into `text`
  // The line from word k on, as written (for "type N NAME TEXT": the text with its blanks).
  std::string_view From(std::size_t k) const {
    // The subtraction works because each word is a view into `text`. In "type 1 q a  b", From(3)
    // gives "a  b" with both blanks. `k` must be the index of an existing word.
    return text.substr(static_cast<std::size_t>(words[k].data() - text.data()));
  }
};

Line Split(std::string_view text) {
  Line line{text, {}};
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    // Blanks at the end of the line stop here and add no empty word.
    if (at == text.size()) break;
    // find_first_of gives npos for the last word, which min turns into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
    line.words.push_back(text.substr(at, end - at));
    at = end;
  }
  return line;
}

struct EventName {
  const char* name;
  DISPID id;
  bool about_browser;  // takes a target and a URL
};

// The names are in lower case because they are compared with the lowered first word of a line.
constexpr EventName kEvents[] = {
    {"beforenavigate2", DISPID_BEFORENAVIGATE2, true},
    {"navigatecomplete2", DISPID_NAVIGATECOMPLETE2, true},
    {"documentcomplete", DISPID_DOCUMENTCOMPLETE, true},
    {"downloadbegin", DISPID_DOWNLOADBEGIN, false},
    {"downloadcomplete", DISPID_DOWNLOADCOMPLETE, false},
    {"onquit", DISPID_ONQUIT, false},
};

std::optional<READYSTATE> ReadyStateNamed(std::string_view name) {
  static constexpr const char* kNames[] = {"uninitialized", "loading", "loaded", "interactive",
                                           "complete"};
  // Takes the name or its number, so "interactive" and "3" give the same state. The order of
  // kNames has to match the values of READYSTATE, since the index is cast.
  for (int i = 0; i < 5; ++i)
    if (name == kNames[i] || name == std::to_string(i)) return static_cast<READYSTATE>(i);
  return std::nullopt;
}

// Reads an optional "top" or "frame N" at words[at] and moves `at` past what it took: with "frame
// 2 url=x" it sets frame 2 and leaves `at` on the url. Any other word is left in place for the
// caller to judge.
template <typename Fail>
void ReadTarget(const std::vector<std::string_view>& words, std::size_t& at, WindowStep& step,
                Fail fail) {
  if (at < words.size() && dom::AsciiLower(words[at]) == "top") {
    ++at;
  } else if (at < words.size() && dom::AsciiLower(words[at]) == "frame") {
    const std::optional<int> n =
        at + 1 < words.size() ? PositiveNumber(words[at + 1]) : std::nullopt;
    if (!n) fail("\"frame\" needs the frame's number (from 1)");
    step.frame = n.value_or(0);
    at += 2;
  }
}

std::string Resolve(const std::filesystem::path& folder, std::string_view path) {
  const std::filesystem::path given(path);
  // Relative paths start from the events file's folder, not the current directory, so a script and
  // its pages can be moved together.
  return given.is_absolute() ? given.string() : (folder / given).string();
}

// The line must have at least one word, as words[0] is read at once; ReadEventsFile skips blank
// lines before it calls this.
WindowStep ParseLine(const Line& line, const std::filesystem::path& folder,
                     const std::function<void(const std::string&)>& fail) {
  const std::vector<std::string_view>& words = line.words;
  const std::string verb = dom::AsciiLower(words[0]);
  if (verb == "while-converting") {
    if (words.size() < 2) fail("\"while-converting\" takes a step");
    WindowStep step;
    step.kind = WindowStep::Kind::kWhileConverting;
    // The rest of the line is parsed as a step of its own, so every check applies to it as well.
    // From(1) keeps its blanks, which a nested "type" needs for its text.
    step.nested.push_back(ParseLine(Split(line.From(1)), folder, fail));
    return step;
  }
  // Checks the number of words after the verb, both limits included.
  const auto arguments = [&](std::size_t least, std::size_t most) {
    if (words.size() - 1 < least || words.size() - 1 > most)
      fail("\"" + std::string(words[0]) + "\" takes " +
           (least == most ? std::to_string(least)
                          : std::to_string(least) + " to " + std::to_string(most)) +
           " argument" + (most == 1 ? "" : "s"));
  };
  WindowStep step;
  if (verb == "navigate" || verb == "load") {
    arguments(1, 1);
    step.kind = verb == "load" ? WindowStep::Kind::kLoad : WindowStep::Kind::kNavigate;
    step.text = Resolve(folder, words[1]);
    return step;
  }
  if (verb == "key") {
    // Either "key Ctrl+T" or "key Ctrl+T in-form 2"; three words are refused.
    if (words.size() != 2 && !(words.size() == 4 && dom::AsciiLower(words[2]) == "in-form"))
      fail("\"key\" takes a key and, after \"in-form\", a form's number");
    step = KeyStep(words[1], fail);
    if (words.size() == 4) step.form = FormNumber(words[3], fail);
    return step;
  }
  if (verb == "type") {
    if (words.size() < 4) fail("\"type\" takes a form's number, a field's name and the text");
    // The text runs from the fourth word to the end of the line, so it may contain blanks.
    return TypeStep(words[1], words[2], line.From(3), fail);
  }
  if (verb == "submit") {
    arguments(1, 1);
    step.kind = WindowStep::Kind::kSubmit;
    step.form = FormNumber(words[1], fail);
    return step;
  }
  if (verb == "attach" || verb == "detach") {
    arguments(0, 0);
    step.kind = verb == "attach" ? WindowStep::Kind::kAttach : WindowStep::Kind::kDetach;
    return step;
  }
  std::size_t at = 1;
  if (verb == "ready") {
    // Up to three arguments, because a state may be followed by "frame" and a number.
    arguments(1, 3);
    step.kind = WindowStep::Kind::kReady;
    const std::optional<READYSTATE> state = ReadyStateNamed(dom::AsciiLower(words[1]));
    if (!state) fail("a ready state (0 to 4, or uninitialized to complete)");
    step.state = state.value_or(READYSTATE_COMPLETE);
    at = 2;
    ReadTarget(words, at, step, fail);
    // Catches what ReadTarget did not take, such as the last word of "ready 4 top x".
    if (at != words.size()) fail("unexpected \"" + std::string(words[at]) + "\"");
    return step;
  }
  for (const EventName& event : kEvents) {
    if (verb != event.name) continue;
    step.kind = WindowStep::Kind::kEvent;
    step.event = event.id;
    // The target has to come before the other words: in "documentcomplete url=x top" the loop
    // below meets "top" and refuses it.
    if (event.about_browser) ReadTarget(words, at, step, fail);
    for (; at < words.size(); ++at) {
      const std::string_view word = words[at];
      // These words are matched in lower case only, unlike the verb and the target. As the line is
      // split at blanks, a URL cannot contain one.
      if (event.about_browser && word.starts_with("url=")) {
        DecodedUtf8 url = Utf8ToUtf16(word.substr(4));
        if (url.error_at != kNoError) fail("a URL in UTF-8");
        step.url = std::move(url.text);
      } else if (event.about_browser && word == "url-plain") {
        step.shape.url = com::EventShape::Url::kPlainString;
      } else if (event.about_browser && word == "url-null") {
        step.shape.url = com::EventShape::Url::kNullReference;
      } else if (word.starts_with("args=")) {
        // Unsigned, so "args=0" is accepted and "args=-1" refused; named= below reads a signed
        // number, as dispatch identifiers can be negative.
        const std::optional<unsigned> n = WholeNumber<unsigned>(word.substr(5));
        if (!n) fail("args= needs a count of arguments");
        step.shape.arguments = n.value_or(0);
      } else if (word.starts_with("named=")) {
        const std::optional<int> id = WholeNumber<int>(word.substr(6));
        if (!id) fail("named= needs a dispatch identifier");
        step.shape.named = id.value_or(0);
      } else {
        fail("unexpected \"" + std::string(word) + "\"");
      }
    }
    return step;
  }
  fail("unknown step \"" + std::string(words[0]) + "\"");
  return step;
}

}  // namespace

bool ParseWindowOption(std::span<const std::string> args, std::size_t& i,
                       std::vector<WindowStep>& steps) {
  // Refers to the option's own element, so the messages still name the option after `i` has moved
  // on to its values.
  const std::string& option = args[i];
  const auto fail = [&option](const std::string& what) {
    throw UsageError("open: " + option + " needs " + what);
  };
  if (option == "--navigate" || option == "--events") {
    WindowStep step;
    // For --events just the file's name is stored in the step; its lines are not read here.
    step.kind = option == "--navigate" ? WindowStep::Kind::kNavigate : WindowStep::Kind::kScript;
    step.text = OpenOptionValue(args, i, option == "--navigate" ? "a page" : "a file");
    steps.push_back(std::move(step));
  } else if (option == "--key") {
    steps.push_back(KeyStep(OpenOptionValue(args, i, "a key (e.g. Ctrl+Alt+T)"), fail));
  } else if (option == "--in-form") {
    // The key must be the last step added and have no form yet. Form numbers start at 1, so a
    // non-zero form shows that --in-form was already given for this key.
    if (steps.empty() || steps.back().kind != WindowStep::Kind::kKey || steps.back().form)
      throw UsageError("open: --in-form goes right after --key KEY");
    steps.back().form = FormNumber(OpenOptionValue(args, i, "a form's number"), fail);
  } else if (option == "--type") {
    // Three more words must follow: with `i` at 0 and three words in all, 0 + 3 >= 3 and the
    // option is refused.
    if (i + 3 >= args.size())
      throw UsageError("open: --type needs a form's number, a name and text");
    const std::string& form = args[i + 1];
    const std::string& name = args[i + 2];
    const std::string& text = args[i + 3];
    if (name.empty()) fail("a field's name");
    // Leaves `i` on the last word used, the text.
    i += 3;
    steps.push_back(TypeStep(form, name, text, fail));
  } else if (option == "--submit") {
    WindowStep step;
    step.kind = WindowStep::Kind::kSubmit;
    step.form = FormNumber(OpenOptionValue(args, i, "a form's number"), fail);
    steps.push_back(std::move(step));
  } else {
    // Neither `i` nor `steps` has changed here, so the caller can try the option as something
    // else.
    return false;
  }
  return true;
}

std::vector<WindowStep> ReadEventsFile(const std::string& path) {
  std::string contents;
  if (!platform::ReadWholeFile(path, contents))
    throw std::runtime_error("cannot read the events file " + path);
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::vector<WindowStep> steps;
  std::size_t number = 0;
  for (std::size_t at = 0; at < contents.size();) {
    std::size_t end = contents.find('\n', at);
    // The last line may lack a newline; `at` then goes one past the end, which stops the loop.
    if (end == std::string::npos) end = contents.size();
    std::string_view text(contents.data() + at, end - at);
    at = end + 1;
    // Counted before blank lines and comments are skipped, so the number in a message is the
    // line's place in the file.
    ++number;
    // Drops the carriage return of a CRLF ending, which would otherwise become part of the last
    // word.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const Line line = Split(text);
    // A "#" starts a comment only in the first word; in "type 1 q #5" it is part of the text.
    if (line.words.empty() || line.words[0].starts_with("#")) continue;
    steps.push_back(ParseLine(line, folder, [&](const std::string& what) {
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + what);
    }));
  }
  return steps;
}

}  // namespace host
