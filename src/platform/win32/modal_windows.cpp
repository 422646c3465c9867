/*
 * Runs a modal window by calling the installed handler, and keeps the answers that windows give
 * themselves in a map with its own mutex.
 */
#include "platform/win32/modal_windows.h"

#include <map>
#include <mutex>

#include "platform/win32/process_handler.h"

namespace {

platform::ProcessHandler<platform::ModalWindowHandler>& Handler() {
  static platform::ProcessHandler<platform::ModalWindowHandler> handler;
  return handler;
}

std::mutex answers_mutex;
std::map<HWND, int>& Answers() {
  static std::map<HWND, int> answers;
  return answers;
}

}  // namespace

namespace platform {

ModalWindowHandler SetModalWindowHandler(ModalWindowHandler handler) {
  return Handler().Exchange(std::move(handler));
}

int RunModalWindow(HWND window) {
  const ModalWindowHandler handler = Handler().Get();
  EndModalWindow(window, 0);
  // Clears in a destructor, so that the answer goes after the handler has returned and also when
  // it throws.
  struct Cleared {
    HWND window;
    ~Cleared() { EndModalWindow(window, 0); }
  } cleared{window};
  return handler ? handler(window) : 2;
}

void EndModalWindow(HWND window, int answer) {
  std::lock_guard lock(answers_mutex);
  // Zero is kept as a missing entry, so windows without an answer take no room.
  if (answer == 0)
    Answers().erase(window);
  else
    Answers()[window] = answer;
}

int ModalWindowAnswer(HWND window) {
  std::lock_guard lock(answers_mutex);
  const auto it = Answers().find(window);
  return it == Answers().end() ? 0 : it->second;
}

}  // namespace platform
