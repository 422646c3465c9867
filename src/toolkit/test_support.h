// For the toolkit's tests only: records the message boxes and answers the modal windows of
// the process while a test runs, and gives back the handlers it replaced.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/code_page_strings.h"
#include "platform/win32/message_box.h"
#include "platform/win32/modal_windows.h"

namespace toolkit::testing {

class RecordedBoxes {
 public:
  RecordedBoxes()
      : previous_(platform::SetMessageBoxHandler([this](const platform::MessageBoxCall& call) {
          calls.push_back(call);
          return answer;
        })) {}
  ~RecordedBoxes() { platform::SetMessageBoxHandler(previous_); }
  RecordedBoxes(const RecordedBoxes&) = delete;
  RecordedBoxes& operator=(const RecordedBoxes&) = delete;

  std::vector<platform::MessageBoxCall> calls;
  int answer = 1;  // IDOK

 private:
  platform::MessageBoxHandler previous_;
};

class ModalAnswers {
 public:
  explicit ModalAnswers(platform::ModalWindowHandler handler)
      : previous_(platform::SetModalWindowHandler(std::move(handler))) {}
  ~ModalAnswers() { platform::SetModalWindowHandler(previous_); }
  ModalAnswers(const ModalAnswers&) = delete;
  ModalAnswers& operator=(const ModalAnswers&) = delete;

 private:
  platform::ModalWindowHandler previous_;
};

// UTF-8 text as bytes of the system code page, as the form classes keep it.
inline std::string Ansi(const std::string& utf8) {
  std::u16string wide;
  platform::CodePageToWide(CP_UTF8, utf8, wide);
  std::string ansi;
  platform::WideToCodePage(CP_ACP, wide, ansi);
  return ansi;
}

}  // namespace toolkit::testing
