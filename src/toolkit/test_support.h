// For the toolkit's tests only: records the message boxes and answers the modal windows of
// the process while a test runs, and gives back the handlers it replaced.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/code_pages.h"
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
  std::u16string wide(utf8.size(), u'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                        wide.data(), static_cast<int>(wide.size()));
  std::string ansi(static_cast<std::size_t>(units) * 2, '\0');
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, ansi.data(),
                                        static_cast<int>(ansi.size()), nullptr, nullptr);
  ansi.resize(static_cast<std::size_t>(bytes));
  return ansi;
}

}  // namespace toolkit::testing
