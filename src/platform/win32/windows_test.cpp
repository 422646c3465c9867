/*
 * Exercises the window, message, timer and focus calls on real threads. Cases build windows with
 * Make, note what reaches a handler through a Recorder or a capturing lambda, and pump by hand, so
 * delivery happens at a known point. Time moves only through AdvanceClock; that clock belongs to
 * the process and is not set back between cases, so the timer cases rely on differences and not on
 * absolute times. Cases on the main thread share its queue and focus, so each one destroys the
 * windows it made there.
 */
#include "platform/win32/windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/pumping_thread.h"

namespace {

using namespace std::chrono_literals;

using platform::PumpingThread;

// Placed one past kRunTask so that a test message to a window of a PumpingThread has a different
// number from that constant. kPing + 1 and kPing + 2 serve as further distinct messages.
constexpr UINT kPing = PumpingThread::kRunTask + 1;

// Records the messages that reach a window.
struct Recorder {
  std::vector<std::pair<HWND, UINT>> seen;
  platform::WindowHandler Handler(LRESULT answer = 0) {
    // The handler keeps a pointer to this Recorder, so the Recorder must stay in place for as long
    // as a window uses the handler.
    return [this, answer](HWND window, UINT message, WPARAM w, LPARAM l) {
      seen.emplace_back(window, message);
      // The fixed answer also covers WM_CLOSE, so a recorded window is not destroyed by it; only
      // WM_DESTROY reaches the default handling.
      return message == WM_DESTROY ? DefWindowProcA(window, message, w, l) : answer;
    };
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> out;
    for (const auto& [window, message] : seen) out.push_back(message);
    return out;
  }
};

// Adds WS_CHILD only when a parent is given, because creating a window with that style and no
// parent fails. An empty handler leaves the messages to DefWindowProcA.
HWND Make(platform::WindowHandler handler = {}, HWND parent = nullptr, DWORD style = 0) {
  return platform::CreateWindow(
      {"TestWindow", "title", style | (parent ? WS_CHILD : 0), parent, std::move(handler)});
}

// Windows.

TEST(WindowsTest, DestroyGoesParentFirstWhileAllAreStillWindows) {
  std::vector<HWND> order;
  std::vector<bool> all_alive;
  // Declared ahead of the handler, which captures them by reference. They are read only on
  // WM_DESTROY, by which time all four have been assigned.
  HWND top = nullptr, child = nullptr, grandchild = nullptr, second = nullptr;
  const auto handler = [&](HWND window, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_DESTROY) {
      order.push_back(window);
      // Runs inside DestroyWindow. If windows were removed one by one as they were notified, a
      // later entry would be false.
      all_alive.push_back(IsWindow(top) && IsWindow(child) && IsWindow(grandchild) &&
                          IsWindow(second));
    }
    return 0;
  };
  top = Make(handler);
  child = Make(handler, top);
  grandchild = Make(handler, child);
  second = Make(handler, top);
  // Lists direct children only: grandchild is absent here although IsChild counts it as a
  // descendant of top.
  EXPECT_EQ(platform::ChildWindows(top), (std::vector<HWND>{child, second}));
  EXPECT_TRUE(IsChild(top, grandchild));
  EXPECT_FALSE(IsChild(child, second));

  ASSERT_TRUE(DestroyWindow(top));
  // The order is depth first: grandchild is told before second, even though second is a direct
  // child of top.
  EXPECT_EQ(order, (std::vector<HWND>{top, child, grandchild, second}));
  EXPECT_EQ(all_alive, std::vector<bool>(4, true));
  for (HWND window : {top, child, grandchild, second}) EXPECT_FALSE(IsWindow(window));
  // Cleared first, so that the code read below must come from the failed call.
  SetLastError(0);
  EXPECT_FALSE(DestroyWindow(top));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowsTest, DestroyingAChildLeavesTheParent) {
  HWND parent = Make();
  HWND child = Make({}, parent);
  ASSERT_TRUE(DestroyWindow(child));
  EXPECT_TRUE(IsWindow(parent));
  EXPECT_TRUE(platform::ChildWindows(parent).empty());
  DestroyWindow(parent);
}

TEST(WindowsTest, CreationFailures) {
  // Supplies a handle that once named a window, beside the made-up one in the table.
  HWND gone = Make();
  DestroyWindow(gone);
  struct Case {
    const char* what;
    DWORD style;
    HWND parent;
    DWORD error;
  } const cases[] = {
      {"child without parent", WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
      {"destroyed parent", WS_CHILD, gone, ERROR_INVALID_WINDOW_HANDLE},
      {"made-up parent", 0, reinterpret_cast<HWND>(std::uintptr_t{12}),
       ERROR_INVALID_WINDOW_HANDLE},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(platform::CreateWindow({"X", "", c.style, c.parent, {}}), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
}

TEST(WindowsTest, VisibilityFollowsTheAncestors) {
  HWND top = Make({}, nullptr, WS_VISIBLE);
  HWND child = Make({}, top, WS_VISIBLE);
  HWND hidden = Make({}, top);
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_FALSE(IsWindowVisible(hidden));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE)) << "returns whether it was visible";
  // Hiding top leaves the child's own visible state alone, which is why the child shows again
  // below without a ShowWindow of its own.
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_FALSE(ShowWindow(hidden, SW_SHOWNORMAL));
  EXPECT_TRUE(IsWindowVisible(hidden));
  DestroyWindow(top);
}

TEST(WindowsTest, ReparentingKeepsTheTreeATree) {
  HWND a = Make();
  HWND b = Make();
  HWND child = Make({}, a);
  EXPECT_EQ(SetParent(child, b), a);
  EXPECT_EQ(GetParent(child), b);
  EXPECT_TRUE(platform::ChildWindows(a).empty());
  SetLastError(0);
  // child already sits under b, so this would close a loop. Null is also the answer when a window
  // without a parent is moved successfully, so only the last error tells the refusal apart.
  EXPECT_EQ(SetParent(b, child), nullptr) << "b would become its own descendant";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetParent(b), nullptr);
  // Destroying b takes child with it, which shows that the move changed the tree used for
  // destruction and not just the answer of GetParent.
  DestroyWindow(b);
  EXPECT_FALSE(IsWindow(child));
  DestroyWindow(a);
}

TEST(WindowsTest, TextAndClassName) {
  HWND window = platform::CreateWindow({"Kestrova.Band", "caption", 0, nullptr, {}});
  // Eight bytes hold seven characters and the terminator: "caption" just fits, while the
  // 13-character class name is cut to seven. The returned lengths leave the terminator out.
  char buffer[8];
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "caption");
  EXPECT_EQ(GetClassNameA(window, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "Kestrov") << "cut to the buffer";
  EXPECT_TRUE(SetWindowTextA(window, "new"));
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "new");
  DestroyWindow(window);
  EXPECT_EQ(GetWindowTextA(window, buffer, sizeof buffer), 0);
}

// Messages on one thread.

TEST(MessagesTest, SendOnTheSameThreadCallsAtOnce) {
  Recorder recorder;
  HWND window = Make(recorder.Handler(17));
  EXPECT_EQ(SendMessageA(window, kPing, 1, 2), 17);
  EXPECT_EQ(recorder.Messages(), (std::vector<UINT>{kPing}));

  // Subclassing: the new handler passes on to the old one.
  platform::WindowHandler old = platform::SetWindowHandler(window, {});
  // The lambda keeps its own copy of the old handler. kPing stops here with 99; kPing + 1 passes
  // through and gets the recorder's 17, and WM_DESTROY passes through as well.
  platform::SetWindowHandler(window, [old](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return m == kPing ? 99 : old(w, m, wp, lp);
  });
  EXPECT_EQ(SendMessageA(window, kPing, 0, 0), 99);
  EXPECT_EQ(SendMessageA(window, kPing + 1, 0, 0), 17);
  DestroyWindow(window);
  EXPECT_EQ(SendMessageA(window, kPing, 0, 0), 0);
}

TEST(MessagesTest, DefaultHandlingClosesByDestroying) {
  HWND window = Make();
  EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST(MessagesTest, PostedMessagesWaitForThePumpInOrder) {
  Recorder recorder;
  HWND a = Make(recorder.Handler());
  HWND b = Make(recorder.Handler());
  EXPECT_TRUE(PostMessageA(a, kPing, 0, 0));
  EXPECT_TRUE(PostMessageA(b, kPing + 1, 0, 0));
  EXPECT_TRUE(PostMessageA(a, kPing + 2, 0, 0));
  // Unlike a send, a post does not call the handler, even when the window belongs to the posting
  // thread.
  EXPECT_TRUE(recorder.seen.empty());

  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE)) << "filtered by window";
  EXPECT_EQ(msg.message, kPing + 1);
  // Takes the last of the three posts out from behind the other two. It is never dispatched, so
  // the recorder does not see it and the pump below counts only two.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, kPing + 2, kPing + 2, PM_REMOVE)) << "by range";
  EXPECT_EQ(msg.hwnd, a);
  // Two posts are still waiting, but neither lies in the range.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));

  EXPECT_EQ(platform::PumpMessages(), 2);
  EXPECT_EQ(recorder.seen, (std::vector<std::pair<HWND, UINT>>{{a, kPing}, {b, kPing + 1}}));
  EXPECT_EQ(platform::PumpMessages(), 0);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST(MessagesTest, MessagesOfADestroyedWindowAreDropped) {
  Recorder recorder;
  HWND window = Make(recorder.Handler());
  PostMessageA(window, kPing, 0, 0);
  DestroyWindow(window);
  // A message without a window still counts when pumped, as the next test shows, so 0 means that
  // the post left the queue with its window.
  EXPECT_EQ(platform::PumpMessages(), 0);
  EXPECT_EQ(recorder.Messages(), (std::vector<UINT>{WM_DESTROY}));
  EXPECT_FALSE(PostMessageA(window, kPing, 0, 0));
}

TEST(MessagesTest, QuitComesLastAndStaysForGetMessage) {
  Recorder recorder;
  HWND window = Make(recorder.Handler());
  // Posted ahead of the others on purpose: the pump must still dispatch both later messages and
  // leave the quit pending.
  PostQuitMessage(3);
  PostMessageA(window, kPing, 0, 0);
  PostMessageA(nullptr, kPing + 1, 0, 0);  // a thread message: no window to dispatch to
  EXPECT_EQ(platform::PumpMessages(), 2);
  EXPECT_EQ(recorder.Messages(), (std::vector<UINT>{kPing}));
  MSG msg;
  // Does not block, because the quit is pending; the result is 0, yet msg is filled in, exit code
  // included.
  EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "taken once";
  DestroyWindow(window);
}

// Messages between threads.

TEST(MessagesTest, SendToAnotherThreadRunsThereAndWaitsForItsPump) {
  std::promise<HWND> made;
  std::promise<void> may_pump, done;
  std::atomic<DWORD> handled_on{0};
  std::thread owner([&] {
    HWND window = Make([&](HWND, UINT message, WPARAM w, LPARAM) -> LRESULT {
      if (message != kPing) return 0;
      handled_on = GetCurrentThreadId();
      return static_cast<LRESULT>(w * 2);
    });
    made.set_value(window);
    may_pump.get_future().wait();
    // Fetched once, outside the loop, because a promise hands out its future only once.
    auto finished = done.get_future();
    while (finished.wait_for(1ms) != std::future_status::ready) platform::PumpMessages();
    // Has to happen on this thread, since only the owner may destroy the window.
    DestroyWindow(window);
  });
  const HWND window = made.get_future().get();
  DWORD owner_process = 0;
  const DWORD owner_thread = GetWindowThreadProcessId(window, &owner_process);
  EXPECT_NE(owner_thread, GetCurrentThreadId());
  EXPECT_EQ(owner_process, static_cast<DWORD>(getpid()));

  // Atomic because it is read while the sender may be running. The plain result is read only after
  // the join.
  std::atomic<bool> answered{false};
  LRESULT result = 0;
  std::thread sender([&] {
    result = SendMessageA(window, kPing, 21, 0);
    answered = true;
  });
  // Gives the sender time to reach its wait. A sender that starts late cannot fail the check
  // below, since answered is then still false.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(answered) << "the owner has not pumped yet";
  may_pump.set_value();
  sender.join();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(handled_on, owner_thread);
  // Set only after the sender has its answer; earlier, the owner could destroy the window first
  // and the send would return 0.
  done.set_value();
  owner.join();
}

TEST(MessagesTest, ThreadsThatSendToEachOtherDoNotDeadlock) {
  PumpingThread other;
  LRESULT inner = 0;
  HWND mine =
      Make([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT { return message == kPing ? 5 : 0; });
  // Made inside Run so that the other thread owns the window.
  HWND theirs = other.Run([&] {
    return Make([&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
      // Handled on the other thread while this one waits in its own send.
      if (message == kPing) inner = SendMessageA(mine, kPing, 0, 0);
      return inner + 1;
    });
  });
  // This thread waits in its send while the other handler sends kPing back to mine; the wait
  // handles that and answers 5, so the outer answer is 5 + 1 = 6.
  EXPECT_EQ(SendMessageA(theirs, kPing, 0, 0), 6);
  EXPECT_EQ(inner, 5);
  EXPECT_FALSE(DestroyWindow(theirs)) << "only its own thread may destroy it";
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  other.Run([&] { return DestroyWindow(theirs); });
  DestroyWindow(mine);
}

TEST(MessagesTest, WindowsGoWithTheirThread) {
  std::promise<HWND> made;
  std::promise<void> may_end;
  std::thread owner([&] {
    // The window is left for the end of the thread to remove; nothing here destroys it.
    made.set_value(Make());
    may_end.get_future().wait();
    std::this_thread::sleep_for(20ms);  // lets the send below start waiting, most runs
  });
  const HWND window = made.get_future().get();
  std::thread sender([&] { EXPECT_EQ(SendMessageA(window, kPing, 0, 0), 0); });
  may_end.set_value();
  owner.join();
  sender.join();  // answered 0 whether it was queued before the end or came after
  EXPECT_FALSE(IsWindow(window));
}

// Timers.

TEST(TimersTest, DueOncePerPeriodWhenTheClockPassesIt) {
  Recorder recorder;
  HWND window = Make(recorder.Handler());
  // Forgets earlier messages, pumps once and returns how many messages that one pump delivered.
  const auto timers = [&recorder] {
    recorder.seen.clear();
    platform::PumpMessages();
    return recorder.seen.size();
  };
  ASSERT_EQ(SetTimer(window, 7, 1000, nullptr), 7u);
  EXPECT_EQ(timers(), 0u);
  platform::AdvanceClock(999);
  EXPECT_EQ(timers(), 0u);
  platform::AdvanceClock(1);
  EXPECT_EQ(timers(), 1u);
  EXPECT_EQ(recorder.seen[0], std::make_pair(window, WM_TIMER));
  // Five periods pass in one step, and the next period counts from the pump that follows.
  platform::AdvanceClock(5000);
  EXPECT_EQ(timers(), 1u) << "missed periods make one message";

  // Setting it again restarts the period.
  platform::AdvanceClock(600);
  // Set 600 ms into a period. Without the restart, the next 600 would make 1200 and the timer
  // would fire; with it, it fires at 600 + 400 = 1000.
  SetTimer(window, 7, 1000, nullptr);
  platform::AdvanceClock(600);
  EXPECT_EQ(timers(), 0u);
  platform::AdvanceClock(400);
  EXPECT_EQ(timers(), 1u);

  EXPECT_TRUE(KillTimer(window, 7));
  EXPECT_FALSE(KillTimer(window, 7));
  platform::AdvanceClock(5000);
  EXPECT_EQ(timers(), 0u);
  DestroyWindow(window);
}

TEST(TimersTest, TimerMessageCarriesIdAndGoesWithTheWindow) {
  HWND window = Make();
  SetTimer(window, 1, 0, nullptr);  // below the minimum period
  // Nothing at 9 ms and a message at 10 show that the period of 0 was raised to the minimum.
  platform::AdvanceClock(USER_TIMER_MINIMUM - 1);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE));
  platform::AdvanceClock(1);
  ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 1u);
  // Makes the timer due again before its window goes, so the empty peek below shows that the timer
  // went too.
  platform::AdvanceClock(100);
  DestroyWindow(window);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(SetTimer(window, 1, 10, nullptr), 0u) << "not a window";
}

// At namespace scope because a TIMERPROC is a plain function pointer and cannot capture; the test
// clears it before use.
std::vector<UINT_PTR> proc_calls;
void OnTimer(HWND window, UINT message, UINT_PTR id, DWORD) {
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(message, WM_TIMER);
  proc_calls.push_back(id);
}

TEST(TimersTest, ThreadTimerWithAProc) {
  proc_calls.clear();
  const UINT_PTR id = SetTimer(nullptr, 0, 50, &OnTimer);
  ASSERT_NE(id, 0u);
  const UINT_PTR second = SetTimer(nullptr, 0, 50, &OnTimer);
  EXPECT_NE(second, id) << "each new thread timer gets an id";
  // Stopped before the clock moves, so only the first id may show up in proc_calls.
  EXPECT_TRUE(KillTimer(nullptr, second));
  platform::AdvanceClock(50);
  platform::PumpMessages();
  EXPECT_EQ(proc_calls, (std::vector<UINT_PTR>{id}));
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST(TimersTest, ClockWakesAThreadWaitingInGetMessage) {
  PumpingThread other;
  std::promise<DWORD> fired;
  HWND window = other.Run([&] {
    HWND w = Make([&](HWND self, UINT message, WPARAM, LPARAM) -> LRESULT {
      if (message == WM_TIMER) {
        // Stops the timer at its first message, because setting the promise a second time would
        // throw.
        KillTimer(self, 3);
        fired.set_value(GetCurrentThreadId());
      }
      return 0;
    });
    SetTimer(w, 3, 200, nullptr);
    return w;
  });
  platform::AdvanceClock(200);
  auto result = fired.get_future();
  // The bounded wait turns a missed wake-up into a failure instead of a hang.
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(result.get(), other.id());
  other.Run([&] { return DestroyWindow(window); });
}

// Focus and foreground.

TEST(FocusTest, FocusIsPerThreadUnlessAttached) {
  PumpingThread other;
  HWND mine = Make();
  HWND theirs = other.Run([] {
    HWND w = Make();
    SetFocus(w);
    return w;
  });
  // Null although the other thread has a focused window: the previous focus is looked up per
  // thread.
  EXPECT_EQ(SetFocus(mine), nullptr);
  EXPECT_EQ(GetFocus(), mine);
  EXPECT_EQ(other.Run([] { return GetFocus(); }), theirs);

  ASSERT_TRUE(SetForegroundWindow(theirs));
  EXPECT_EQ(GetForegroundWindow(), theirs);
  const DWORD foreground_thread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  EXPECT_EQ(foreground_thread, other.id());

  ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), foreground_thread, TRUE));
  EXPECT_EQ(GetFocus(), theirs) << "the attached thread sees the other's focus";
  ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), foreground_thread, FALSE));
  // Detaching gives this thread its own earlier focus back, not a copy of the shared one.
  EXPECT_EQ(GetFocus(), mine);

  EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), GetCurrentThreadId(), TRUE));
  EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), 0, TRUE));
  EXPECT_FALSE(AttachThreadInput(GetCurrentThreadId(), foreground_thread, FALSE)) << "not attached";

  other.Run([&] { return DestroyWindow(theirs); });
  // The foreground window belonged to the other thread, and its destruction clears the
  // process-wide value.
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(SetFocus(nullptr), mine);
  EXPECT_EQ(GetFocus(), nullptr);
  SetFocus(mine);
  DestroyWindow(mine);
  EXPECT_EQ(GetFocus(), nullptr) << "a destroyed window loses the focus";
}

}  // namespace
