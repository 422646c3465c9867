/*
 * Runs windows, messages and timers inside the process. One State, under one mutex, holds the
 * windows and timers and maps thread ids to queues. Posting appends to the owner's queue;
 * SendMessageA calls the handler directly on the owner's thread, or leaves a SentMessage there and
 * waits for its reply. PeekMessageA and GetMessageA take messages out and DispatchMessageA hands
 * them to handlers, which run with the mutex released because they call back into these functions.
 * Time moves only through AdvanceClock. A thread's queue is made on first need and ends with the
 * thread.
 */
#include "platform/win32/windows.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

struct ThreadQueue;

// A send that waits for another thread. The sender and the owner's queue share it, and both touch
// `result` and `done` only under the State's mutex.
struct SentMessage {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  // Keeps the sender's queue alive for the wake-up in Complete.
  std::shared_ptr<ThreadQueue> sender;
  LRESULT result = 0;
  bool done = false;
};

// The message state of one thread, guarded by the State's mutex. It is shared so that a send in
// flight can still reach it after the thread has left the map.
struct ThreadQueue {
  explicit ThreadQueue(DWORD id) : thread_id(id) {}
  const DWORD thread_id;
  std::condition_variable wake;  // a send, a post, a reply or the clock
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<MSG> posted;
  bool quit = false;
  WPARAM quit_code = 0;
  HWND focus = nullptr;
  // 0 when attached to none.
  DWORD attached_to = 0;  // AttachThreadInput: whose input this thread shares
};

struct Window {
  DWORD thread;
  HWND parent;
  std::vector<HWND> children;
  std::string class_name;
  std::string title;
  DWORD style;
  // Shared and constant, so a call in progress keeps its handler while SetWindowHandler puts
  // another in place.
  std::shared_ptr<const platform::WindowHandler> handler;
  // Set on a whole subtree before the first WM_DESTROY, so that a handler's own DestroyWindow
  // cannot start over.
  bool destroying = false;
};

struct Timer {
  DWORD thread;
  HWND window;
  UINT_PTR id;
  UINT elapse;
  // In the 64-bit time of State::clock, which doesn't wrap as GetTickCount does.
  std::uint64_t due;
  TIMERPROC proc;
};

// The windows, queues and timers of the process: their one owner.
struct State {
  // Guards the members below except `clock`, which is atomic so that GetTickCount needs no lock.
  std::mutex mutex;
  std::unordered_map<HWND, Window> windows;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  std::vector<Timer> timers;
  // Only counts up, so a stale handle is not passed on to a later window.
  std::uintptr_t next_handle = 0x10000;
  UINT_PTR next_thread_timer = 0x7FFF0000;  // apart from the ids that windows choose
  HWND foreground = nullptr;
  std::atomic<std::uint64_t> clock{0};
};

State& TheState() {
  static State& state = *new State;  // never destroyed: threads may end after exit begins
  return state;
}

using Lock = std::unique_lock<std::mutex>;

Window* Find(State& s, HWND window) {
  const auto it = s.windows.find(window);
  return it == s.windows.end() ? nullptr : &it->second;
}

Window* FindOrFail(State& s, HWND window) {
  Window* w = window ? Find(s, window) : nullptr;
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

ThreadQueue* QueueOf(State& s, DWORD thread) {
  const auto it = s.queues.find(thread);
  return it == s.queues.end() ? nullptr : it->second.get();
}

// The queue whose input state (focus) the thread uses.
ThreadQueue* InputOf(State& s, ThreadQueue* queue) {
  // Attachments can form a ring, such as A to B and B to A; the limit on hops makes the walk end
  // even then.
  for (std::size_t hops = 0; queue && queue->attached_to && hops < s.queues.size(); ++hops) {
    ThreadQueue* next = QueueOf(s, queue->attached_to);
    if (!next) break;
    queue = next;
  }
  return queue;
}

// Forgets a window that is being destroyed or whose thread ended. The lock is held.
void RemoveWindow(State& s, HWND handle) {
  Window* w = Find(s, handle);
  if (!w) return;
  if (Window* parent = w->parent ? Find(s, w->parent) : nullptr)
    std::erase(parent->children, handle);
  // Children stay and become top-level windows; they may belong to a thread that lives on.
  for (HWND child : w->children)
    if (Window* c = Find(s, child)) c->parent = nullptr;
  std::erase_if(s.timers, [handle](const Timer& t) { return t.window == handle; });
  if (ThreadQueue* q = QueueOf(s, w->thread))
    std::erase_if(q->posted, [handle](const MSG& m) { return m.hwnd == handle; });
  // All queues are looked through, since an attached thread's focus is kept in another thread's
  // queue.
  for (auto& [id, q] : s.queues)
    if (q->focus == handle) q->focus = nullptr;
  if (s.foreground == handle) s.foreground = nullptr;
  // Comes last: `w` points into this map and is used above.
  s.windows.erase(handle);
}

// The lock is held, so the waiting sender sees the result and `done` together.
void Complete(SentMessage& sent, LRESULT result) {
  sent.result = result;
  sent.done = true;
  sent.sender->wake.notify_all();
}

// The end of a thread: its windows and timers go, and whoever waits for it is answered.
void EndThread(ThreadQueue& queue) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const DWORD id = queue.thread_id;
  std::vector<HWND> owned;
  for (const auto& [handle, w] : s.windows)
    if (w.thread == id) owned.push_back(handle);
  // Handles are gathered first because RemoveWindow erases from the map that the loop above walks.
  for (HWND handle : owned) RemoveWindow(s, handle);
  std::erase_if(s.timers, [id](const Timer& t) { return t.thread == id; });
  // Without an answer the senders would wait forever, since this thread will not run their
  // messages.
  for (const auto& sent : queue.sent) Complete(*sent, 0);
  queue.sent.clear();
  for (auto& [other, q] : s.queues)
    if (q->attached_to == id) q->attached_to = 0;
  // The caller's holder still owns the queue, so the reference stays good after this.
  s.queues.erase(id);
}

// As a thread-local object, it runs EndThread when its thread exits. A thread that never needed a
// queue has nothing to end.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (queue) EndThread(*queue);
  }
};

// The calling thread's queue, made on first use. The lock is held.
std::shared_ptr<ThreadQueue> OwnQueue(State& s) {
  static thread_local QueueHolder holder;
  if (!holder.queue) {
    holder.queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
    s.queues[holder.queue->thread_id] = holder.queue;
  }
  return holder.queue;
}

// Calls the window's handler with the lock released, so it must not be held on entry. The pointer
// taken under the lock keeps the handler alive even if it replaces itself or destroys its window.
// A window that is gone answers 0, and an empty handler falls back to DefWindowProcA.
LRESULT CallHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  State& s = TheState();
  std::shared_ptr<const platform::WindowHandler> handler;
  {
    std::lock_guard lock(s.mutex);
    const Window* w = Find(s, window);
    if (!w) return 0;
    handler = w->handler;
  }
  if (!handler || !*handler) return DefWindowProcA(window, message, wparam, lparam);
  return (*handler)(window, message, wparam, lparam);
}

// Handles one message sent to the queue's thread, if any. Called and returns with the lock
// held; releases it while the handler runs.
bool HandleOneSent(Lock& lock, ThreadQueue& queue) {
  if (queue.sent.empty()) return false;
  const std::shared_ptr<SentMessage> sent = queue.sent.front();
  // Taken off before the lock is released, or a message loop inside the handler would run it a
  // second time.
  queue.sent.pop_front();
  lock.unlock();
  LRESULT result = 0;
  try {
    result = CallHandler(sent->window, sent->message, sent->wparam, sent->lparam);
  } catch (...) {
    // The sender must not wait forever; the failure stays with the handler's thread.
    lock.lock();
    Complete(*sent, 0);
    throw;
  }
  lock.lock();
  Complete(*sent, result);
  return true;
}

// A null window accepts messages of any window, and a range of 0 to 0 accepts any message.
bool Matches(const MSG& msg, HWND window, UINT first, UINT last) {
  if (window && msg.hwnd != window) return false;
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

// One pending message for the queue's thread, as PeekMessageA describes. The lock is held.
bool TakeMessage(State& s, Lock& lock, ThreadQueue& queue, MSG* msg, HWND window, UINT first,
                 UINT last, bool remove) {
  // Sent messages run whatever the filter says. They come before the search because handlers run
  // unlocked and may change the posted queue, which would spoil an iterator taken earlier.
  while (HandleOneSent(lock, queue)) {
  }
  const auto it = std::find_if(queue.posted.begin(), queue.posted.end(),
                               [&](const MSG& m) { return Matches(m, window, first, last); });
  if (it != queue.posted.end()) {
    *msg = *it;
    if (remove) queue.posted.erase(it);
    return true;
  }
  const auto now = static_cast<DWORD>(s.clock.load());
  // Quitting waits until no posted message matches. It passes the filter as a message without a
  // window, so asking for one window's messages leaves it pending.
  if (queue.quit && Matches(MSG{nullptr, WM_QUIT, 0, 0, 0}, window, first, last)) {
    *msg = MSG{nullptr, WM_QUIT, queue.quit_code, 0, now};
    if (remove) queue.quit = false;
    return true;
  }
  Timer* due = nullptr;
  for (Timer& t : s.timers) {
    if (t.thread != queue.thread_id || t.due > s.clock.load()) continue;
    MSG as_message{t.window, WM_TIMER, t.id, 0, 0};
    // Of several timers that are due, the one due longest goes first; on a tie, the one set first.
    if (Matches(as_message, window, first, last) && (!due || t.due < due->due)) due = &t;
  }
  if (!due) return false;
  *msg = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->proc), now};
  // Counted from now, so missed rounds merge: a timer of 100 due at 100 and first seen at 350
  // gives one message and is next due at 450. Without `remove` it stays due.
  if (remove) due->due = s.clock.load() + due->elapse;
  return true;
}

BOOL Post(State& s, ThreadQueue& queue, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  queue.posted.push_back(MSG{window, message, wparam, lparam, static_cast<DWORD>(s.clock.load())});
  queue.wake.notify_all();
  return TRUE;
}

// Copies at most size - 1 characters and a null, and returns the count without the null: "button"
// into 5 bytes gives "butt" and 4. The window is checked before the buffer, so a bad handle sets
// the error even when there is no room.
template <typename Get>
int CopyText(HWND window, char* out, int size, Get get) {
  State& s = TheState();
  std::string text;
  {
    std::lock_guard lock(s.mutex);
    const Window* w = FindOrFail(s, window);
    if (!w) return 0;
    text = get(*w);
  }
  if (!out || size <= 0) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace

namespace platform {

// The calling thread becomes the owner: its queue gets the window's messages and only it may
// destroy the window. No message is sent to the new window.
HWND CreateWindow(const WindowParams& params) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const std::shared_ptr<ThreadQueue> queue = OwnQueue(s);
  if (params.parent && !FindOrFail(s, params.parent)) return nullptr;
  if ((params.style & WS_CHILD) && !params.parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  const HWND handle = reinterpret_cast<HWND>(s.next_handle++);
  s.windows[handle] = Window{queue->thread_id,
                             params.parent,
                             {},
                             params.class_name,
                             params.title,
                             params.style,
                             std::make_shared<const WindowHandler>(params.handler)};
  if (params.parent) Find(s, params.parent)->children.push_back(handle);
  return handle;
}

WindowHandler SetWindowHandler(HWND window, WindowHandler handler) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  Window* w = FindOrFail(s, window);
  if (!w) return {};
  // Copied for the caller, who can call it from the new handler or install it again later.
  WindowHandler old = *w->handler;
  w->handler = std::make_shared<const WindowHandler>(std::move(handler));
  return old;
}

std::vector<HWND> ChildWindows(HWND window) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const Window* w = FindOrFail(s, window);
  return w ? w->children : std::vector<HWND>{};
}

int PumpMessages() {
  int dispatched = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Puts the quit back, so that the loop around this one ends too. It isn't counted as
      // dispatched.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    DispatchMessageA(&msg);
    ++dispatched;
  }
  return dispatched;
}

void AdvanceClock(DWORD milliseconds) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.clock.fetch_add(milliseconds);
  // Any thread in GetMessageA may now have a timer due. Timers don't run here; each thread finds
  // its own in TakeMessage.
  for (auto& [id, queue] : s.queues) queue->wake.notify_all();
}

}  // namespace platform

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

// Works in three steps: mark the subtree under the lock, send WM_DESTROY without it, then remove
// under the lock. The windows therefore still exist, with parents and titles, while their handlers
// run.
BOOL DestroyWindow(HWND window) {
  State& s = TheState();
  std::vector<HWND> doomed;
  {
    std::lock_guard lock(s.mutex);
    Window* w = FindOrFail(s, window);
    if (!w) return FALSE;
    if (w->thread != GetCurrentThreadId()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    if (w->destroying) return FALSE;
    // Parents before children, each subtree in creation order.
    const auto collect = [&s, &doomed](const auto& self, HWND handle) -> void {
      Window* d = Find(s, handle);
      d->destroying = true;
      doomed.push_back(handle);
      // Skips a child whose own destruction is already under way; that call removes it.
      for (HWND child : d->children)
        if (!Find(s, child)->destroying) self(self, child);
    };
    collect(collect, window);
  }
  // Sent rather than called, since a child may belong to another thread; this then waits for that
  // thread to answer.
  for (HWND d : doomed) SendMessageA(d, WM_DESTROY, 0, 0);
  std::lock_guard lock(s.mutex);
  // A window may have gone meanwhile, with its thread for example; RemoveWindow then does nothing.
  for (HWND d : doomed) RemoveWindow(s, d);
  return TRUE;
}

BOOL IsWindow(HWND window) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return window && Find(s, window) ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const Window* w = FindOrFail(s, window);
  return w ? w->parent : nullptr;
}

HWND SetParent(HWND window, HWND parent) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  Window* w = FindOrFail(s, window);
  if (!w || (parent && !FindOrFail(s, parent))) return nullptr;
  // Walks up from the new parent before any link changes, so a refusal leaves the tree as it was.
  // It also catches a window given as its own parent.
  for (HWND up = parent; up; up = Find(s, up)->parent) {
    if (up == window) {  // a window cannot become its own descendant
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  const HWND old = w->parent;
  if (Window* p = old ? Find(s, old) : nullptr) std::erase(p->children, window);
  w->parent = parent;
  // Goes to the end of the list, even when the parent is the same as before.
  if (parent) Find(s, parent)->children.push_back(window);
  return old;
}

BOOL IsChild(HWND parent, HWND window) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const Window* w = window ? Find(s, window) : nullptr;
  // Finds ancestors at any depth; a window is not its own child.
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = Find(s, w->parent);
  }
  return FALSE;
}

BOOL ShowWindow(HWND window, int command) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  Window* w = FindOrFail(s, window);
  if (!w) return FALSE;
  const BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  // Commands other than SW_HIDE all show the window. The answer is the window's own earlier flag,
  // whatever its parents' flags are.
  if (command == SW_HIDE)
    w->style &= ~WS_VISIBLE;
  else
    w->style |= WS_VISIBLE;
  return was_visible;
}

BOOL IsWindowVisible(HWND window) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const Window* w = window ? Find(s, window) : nullptr;
  if (!w) return FALSE;
  // One hidden ancestor is enough to hide the window.
  for (; w; w = w->parent ? Find(s, w->parent) : nullptr)
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL SetWindowTextA(HWND window, const char* text) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  Window* w = FindOrFail(s, window);
  if (!w) return FALSE;
  w->title = text ? text : "";
  return TRUE;
}

int GetWindowTextA(HWND window, char* text, int size) {
  return CopyText(window, text, size, [](const Window& w) { return w.title; });
}

int GetClassNameA(HWND window, char* name, int size) {
  return CopyText(window, name, size, [](const Window& w) { return w.class_name; });
}

DWORD GetCurrentThreadId() {
  static thread_local const auto id = static_cast<DWORD>(gettid());
  return id;
}

DWORD GetCurrentProcessId() {
  return static_cast<DWORD>(getpid());
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* process_id) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const Window* w = FindOrFail(s, window);
  if (process_id) *process_id = w ? GetCurrentProcessId() : 0;
  return w ? w->thread : 0;
}

// Returns the handler's answer, waiting for it when another thread owns the window. That thread
// answers when it next looks for messages or waits in a send of its own.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  State& s = TheState();
  Lock lock(s.mutex);
  const std::shared_ptr<ThreadQueue> self = OwnQueue(s);
  const Window* w = FindOrFail(s, window);
  if (!w) return 0;
  // On its own thread the handler is called at once, ahead of anything sent or posted that still
  // waits.
  if (w->thread == self->thread_id) {
    lock.unlock();
    return CallHandler(window, message, wparam, lparam);
  }
  ThreadQueue* owner = QueueOf(s, w->thread);
  if (!owner) return 0;
  auto sent = std::make_shared<SentMessage>(SentMessage{window, message, wparam, lparam, self});
  owner->sent.push_back(sent);
  owner->wake.notify_all();
  while (!sent->done) {
    // Serving sends while waiting lets two threads send to each other without both getting stuck.
    // The wait gives up the lock, and the loop checks `done` again because posts and the clock
    // wake it too.
    if (!HandleOneSent(lock, *self)) self->wake.wait(lock);
  }
  return sent->result;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  // Without a window the message goes to the caller's own queue.
  if (!window) return Post(s, *OwnQueue(s), nullptr, message, wparam, lparam);
  const Window* w = FindOrFail(s, window);
  ThreadQueue* owner = w ? QueueOf(s, w->thread) : nullptr;
  return owner ? Post(s, *owner, window, message, wparam, lparam) : FALSE;
}

BOOL PostThreadMessageA(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  ThreadQueue* queue = QueueOf(s, thread_id);
  // A thread has a queue only after a call that needs one, such as PeekMessageA, so posting to a
  // thread that has just started can fail.
  if (!queue) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Post(s, *queue, nullptr, message, wparam, lparam);
}

void PostQuitMessage(int exit_code) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const std::shared_ptr<ThreadQueue> queue = OwnQueue(s);
  // A flag and not a posted message: messages already posted come out first, and of several calls
  // before the quit is taken the last code counts.
  queue->quit = true;
  queue->quit_code = static_cast<WPARAM>(exit_code);
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  State& s = TheState();
  Lock lock(s.mutex);
  const std::shared_ptr<ThreadQueue> queue = OwnQueue(s);
  return TakeMessage(s, lock, *queue, msg, window, first, last, remove & PM_REMOVE) ? TRUE : FALSE;
}

// Blocks until a message matches. The check and the start of the wait share one hold of the lock,
// so a post in between can't be missed. FALSE means WM_QUIT or a null `msg`.
BOOL GetMessageA(MSG* msg, HWND window, UINT first, UINT last) {
  if (!msg) return FALSE;
  State& s = TheState();
  Lock lock(s.mutex);
  const std::shared_ptr<ThreadQueue> queue = OwnQueue(s);
  while (!TakeMessage(s, lock, *queue, msg, window, first, last, true)) queue->wake.wait(lock);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

// Keys are not turned into character messages.
BOOL TranslateMessage(const MSG*) {
  return FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  // TakeMessage puts the timer's callback in lParam. It runs instead of the window's handler and
  // needs no window.
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  return CallHandler(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  // A window's timer belongs to the thread that owns the window, whichever thread sets it.
  DWORD thread = OwnQueue(s)->thread_id;
  if (window) {
    const Window* w = FindOrFail(s, window);
    if (!w) return 0;
    thread = w->thread;
  }
  // Raised before the due time is computed, so a timer set with 0 is not due at once.
  elapse = std::max(elapse, USER_TIMER_MINIMUM);
  const std::uint64_t due = s.clock.load() + elapse;
  // A thread timer is restarted only by the id that SetTimer gave it.
  const auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
    return t.window == window && t.id == id && t.thread == thread;
  });
  if (it != s.timers.end()) {
    it->elapse = elapse;
    it->due = due;
    it->proc = proc;
    return id;
  }
  // An id passed without a window is dropped unless it matched above; the caller must keep the
  // returned one for KillTimer.
  if (!window) id = s.next_thread_timer++;
  s.timers.push_back(Timer{thread, window, id, elapse, due, proc});
  return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  const DWORD self = GetCurrentThreadId();
  const auto gone = std::erase_if(s.timers, [&](const Timer& t) {
    // Any thread may stop a window's timer, but one without a window only from the thread that set
    // it.
    return t.window == window && t.id == id && (window || t.thread == self);
  });
  return gone ? TRUE : FALSE;
}

DWORD GetTickCount() {
  // Keeps the low 32 bits, so the count starts again at 0 after 4294967296 milliseconds.
  return static_cast<DWORD>(TheState().clock.load());
}

// The focus is stored with the input that the window's thread uses, not the caller's. Returns the
// window that had it; null can also mean that the handle was bad. No message tells either window.
HWND SetFocus(HWND window) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  ThreadQueue* queue = OwnQueue(s).get();
  if (window) {
    const Window* w = FindOrFail(s, window);
    if (!w) return nullptr;
    queue = QueueOf(s, w->thread);
  }
  ThreadQueue* input = InputOf(s, queue);
  return input ? std::exchange(input->focus, window) : nullptr;
}

HWND GetFocus() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  // Threads attached to the same one get the same answer.
  return InputOf(s, OwnQueue(s).get())->focus;
}

HWND GetForegroundWindow() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  return s.foreground;
}

BOOL SetForegroundWindow(HWND window) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (!FindOrFail(s, window)) return FALSE;
  // Kept apart from the focus, which doesn't move.
  s.foreground = window;
  return TRUE;
}

BOOL AttachThreadInput(DWORD attach, DWORD attach_to, BOOL do_attach) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  ThreadQueue* from = QueueOf(s, attach);
  // Both threads need a queue already.
  if (attach == attach_to || !from || !QueueOf(s, attach_to)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (do_attach) {
    // A thread has one attachment at a time, so this replaces an earlier one.
    from->attached_to = attach_to;
    return TRUE;
  }
  // Detaching must name the thread that is attached to now.
  if (from->attached_to != attach_to) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  from->attached_to = 0;
  return TRUE;
}
