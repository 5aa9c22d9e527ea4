// Messages: sending, the queue, timers on the window system's clock, the
// message pump, the default window procedure and the log.
#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

#include "wininternal.h"

namespace kesuwin {

// Carries messages to window procedures in one process, with everything kept in the shared state
// that S() returns. Sent messages run the procedure at once on the caller's stack, while posted
// ones wait in a single queue. PeekMessageA is the one place that takes from that queue, and it
// makes quit, paint and timer messages on demand when nothing queued matches. KesuPumpMessages
// passes what it takes to KesuProcessMessage, which offers it to a hook or dialog, then translates
// and dispatches it. Key state and the current message are updated on removal, so a message must
// be taken before it is translated.
LRESULT DefTextMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam);
HWND WindowFromPointHit(POINT screen, int* hit);

// Milliseconds on the clock that timers and message stamps share. Once the manual clock is on,
// real time no longer counts. The result is 32 bits wide and wraps after about 49.7 days, so times
// must be compared by signed difference and not with a plain less-than.
DWORD Now() {
  State& s = S();
  if (s.manualClock) return s.manualNow;
  // The first call fixes the zero point, so the real clock starts at 1000 and not at 0.
  static const auto start = std::chrono::steady_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  return static_cast<DWORD>(ms) + 1000;
}

// Queues without checking the handle; PostMessageA does that check. Time and cursor position are
// stamped now, so a handler sees them as they were at posting, however late the message is taken.
void PostInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = Now();
  m.pt = s.cursorPos;
  s.queue.push_back(m);
}

// The wait until the earliest timer: 0 if one is overdue, -1 if there are no timers. The display
// wait callback receives this value, so it has to treat -1 as having no timer to wake for.
int MillisecondsToNextTimer() {
  State& s = S();
  const DWORD now = Now();
  int best = -1;
  for (const Timer& t : s.timers) {
    // The unsigned difference read as signed survives the clock's wrap: with now at 0xFFFFFFF0 and
    // due at 5, it gives 21 ms.
    const int wait = std::max(0, static_cast<int>(static_cast<int32_t>(t.due - now)));
    if (best < 0 || wait < best) best = wait;
  }
  return best;
}

// Removes what is queued for exactly this handle; messages for its children stay. A null handle
// would remove the messages posted to no window.
void DropMessagesFor(HWND hwnd) {
  State& s = S();
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                s.queue.end());
}

void KillTimersFor(HWND hwnd) {
  State& s = S();
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
                 s.timers.end());
}

namespace {

// A filter of -1 takes only messages without a window, a null filter takes messages of every
// window and of none, and any other handle takes that window and its children. The message range
// is inclusive, and 0 to 0 means no range limit.
bool MatchesFilter(const MSG& m, HWND filter, UINT minMsg, UINT maxMsg) {
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) {
    if (m.hwnd) return false;
  } else if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) {
    return false;
  }
  if (minMsg == 0 && maxMsg == 0) return true;
  return m.message >= minMsg && m.message <= maxMsg;
}

// PeekMessageA calls this on removal, so the key table follows the messages the program has taken,
// not those still waiting. Bit 0x80 means held down and bit 0x01 is the toggle.
void UpdateKeyStateFor(const MSG& m) {
  State& s = S();
  auto down = [&](int vk) {
    // Only a press from the up state flips the toggle, so auto-repeat leaves it alone. From 0x00 a
    // press gives 0x81, a repeat keeps 0x81, release gives 0x01, and the next press gives 0x80.
    if (!(s.keys[vk] & 0x80)) s.keys[vk] ^= 0x01;  // toggle on each press
    s.keys[vk] |= 0x80;
  };
  auto up = [&](int vk) { s.keys[vk] &= ~0x80; };
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      down(static_cast<int>(m.wParam & 0xFF));
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      up(static_cast<int>(m.wParam & 0xFF));
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      down(VK_LBUTTON);
      break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
      up(VK_LBUTTON);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
      down(VK_RBUTTON);
      break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
      up(VK_RBUTTON);
      break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      down(VK_MBUTTON);
      break;
    case WM_MBUTTONUP:
      up(VK_MBUTTON);
      break;
    default:
      break;
  }
}

// The timer that has been due longest among those the window filter lets through, or null. The
// pointer goes into s.timers, so it must not be kept across a change to that list.
Timer* NextDueTimer(HWND filter, DWORD now) {
  State& s = S();
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (static_cast<int32_t>(now - t.due) < 0) continue;
    // A stand-alone WM_TIMER message lets timers go through the same window filter as queued
    // messages; the caller has already checked the message range.
    MSG probe{};
    probe.hwnd = t.hwnd;
    probe.message = WM_TIMER;
    if (!MatchesFilter(probe, filter, 0, 0)) continue;
    if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
  }
  return best;
}

UINT_PTR g_msgLogPumpLimitHit = 0;

}  // namespace

HWND FindPaintWindow(HWND filter);

}  // namespace kesuwin

using namespace kesuwin;

// ---------------------------------------------------------------------------
// Clock

DWORD KesuGetClock() { return Now(); }

// The first call freezes the clock at its current value and then adds the step: at 1500, advancing
// by 200 gives 1700. From then on time moves through this call and through the waits in
// GetMessageA and WaitMessage. It delivers no timers itself; they become due and are found by the
// next peek.
void KesuAdvanceClock(DWORD milliseconds) {
  State& s = S();
  if (!s.manualClock) {
    s.manualNow = Now();
    s.manualClock = true;
  }
  s.manualNow += milliseconds;
}

// ---------------------------------------------------------------------------
// Sending

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  State& s = S();
  // The depth counts nested procedure calls. The guard lowers it again on each way out, including
  // an exception thrown by the procedure.
  ++s.sendDepth;
  struct Guard {
    State& s;
    ~Guard() { --s.sendDepth; }
  } guard{s};
  return proc(hwnd, message, wParam, lParam);
}

// Runs the procedure directly and returns its result. The shared pointer keeps the Window object
// alive until the call returns, even if the procedure destroys the window. A result of 0 can also
// mean an unknown handle, a freed window or a null procedure.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) {
    SetLastError(1400 /* ERROR_INVALID_WINDOW_HANDLE */);
    return 0;
  }
  if (w->freed) return 0;
  return CallWindowProcA(w->proc, hwnd, message, wParam, lParam);
}

// Delivery is synchronous here: the procedure has finished by the time this returns, and its
// result is dropped.
BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Get(hwnd)) return FALSE;
  SendMessageA(hwnd, message, wParam, lParam);
  return TRUE;
}

// The flags and the timeout are ignored, so the call lasts as long as the procedure does. The
// return value reports only that the window existed; the procedure's own answer goes to result.
LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT, PDWORD_PTR result) {
  if (!Get(hwnd)) return 0;
  LRESULT r = SendMessageA(hwnd, message, wParam, lParam);
  if (result) *result = static_cast<DWORD_PTR>(r);
  return 1;
}

BOOL InSendMessage() { return FALSE; }

// The same name gets the same number for as long as the state lasts; a new name takes the next
// number from the counter. 0 means a null or empty name.
UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) return 0;
  State& s = S();
  auto it = s.registeredMessages.find(name);
  if (it != s.registeredMessages.end()) return it->second;
  UINT id = s.nextRegisteredMessage++;
  s.registeredMessages[name] = id;
  return id;
}

// ---------------------------------------------------------------------------
// The queue

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Get(hwnd)) {
    SetLastError(1400);
    return FALSE;
  }
  PostInternal(hwnd, message, wParam, lParam);
  return TRUE;
}

// The thread id is ignored, as there is one queue for all.
BOOL PostThreadMessageA(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
  PostInternal(nullptr, message, wParam, lParam);
  return TRUE;
}

// Quit is a flag and not a queue entry, so messages already waiting are handed out first. A second
// call before it is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
  State& s = S();
  s.quitPosted = true;
  s.quitCode = exitCode;
}

// Looks in a fixed order: the queue, then quit, then paint, then timers. Paint and timer messages
// therefore wait while matching posted messages keep coming. Without PM_REMOVE the queue, the quit
// flag, the timers, the key state and the current message all stay as they are.
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  State& s = S();
  bool remove = (removeFlags & PM_REMOVE) != 0;
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!MatchesFilter(*it, hwnd, filterMin, filterMax)) continue;
    // Copied first, because the erase below invalidates the iterator and the message it refers to.
    MSG m = *it;
    if (remove) {
      s.queue.erase(it);
      UpdateKeyStateFor(m);
      s.current = m;
    }
    if (msg) *msg = m;
    return TRUE;
  }
  // The window and message filters are not applied to quit, so a loop that filters still learns
  // that it must end.
  if (s.quitPosted) {
    MSG m{};
    m.message = WM_QUIT;
    m.wParam = static_cast<WPARAM>(s.quitCode);
    m.time = Now();
    m.pt = s.cursorPos;
    if (remove) s.quitPosted = false;
    if (msg) *msg = m;
    return TRUE;
  }
  bool wantPaint = (filterMin == 0 && filterMax == 0) || (filterMin <= WM_PAINT && WM_PAINT <= filterMax);
  if (wantPaint) {
    // Taking WM_PAINT clears nothing: the message stands for the window's invalid state and is
    // found again until that state is cleared. DispatchMessageA does so after the window procedure
    // returns.
    if (HWND p = FindPaintWindow(hwnd)) {
      MSG m{};
      m.hwnd = p;
      m.message = WM_PAINT;
      m.time = Now();
      m.pt = s.cursorPos;
      if (remove) s.current = m;
      if (msg) *msg = m;
      return TRUE;
    }
  }
  bool wantTimer = (filterMin == 0 && filterMax == 0) || (filterMin <= WM_TIMER && WM_TIMER <= filterMax);
  if (wantTimer) {
    DWORD now = Now();
    if (Timer* t = NextDueTimer(hwnd, now)) {
      MSG m{};
      m.hwnd = t->hwnd;
      m.message = WM_TIMER;
      m.wParam = t->id;
      m.lParam = reinterpret_cast<LPARAM>(t->proc);
      m.time = now;
      m.pt = s.cursorPos;
      if (remove) {
        // The next tick counts from now and not from the old due time, so missed ticks merge into
        // one. A 100 ms timer due at 1000 but taken at 1350 gives one message and is next due at
        // 1450.
        t->due = now + t->interval;
        s.current = m;
      }
      if (msg) *msg = m;
      return TRUE;
    }
  }
  return FALSE;
}

// Waits by looping: each round peeks with removal, then lets time pass until something may have
// arrived. FALSE means WM_QUIT, real or made up below, so a loop that tests the result ends in
// both cases.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  State& s = S();
  for (;;) {
    MSG m{};
    if (PeekMessageA(&m, hwnd, filterMin, filterMax, PM_REMOVE)) {
      if (msg) *msg = m;
      return m.message != WM_QUIT;
    }
    // Nothing waiting: on a display the loop waits for input or the next
    // timer; headless, time passes until the next timer is due.
    if (s.displayWait) {
      // The wait callback returns false when the display can no longer deliver anything. The
      // WM_QUIT made up here has exit code 0.
      if (!s.displayWait(MillisecondsToNextTimer())) {
        KesuWindowLog("GetMessage: the display is gone; the loop ends as if WM_QUIT came");
        if (msg) {
          *msg = MSG{};
          msg->message = WM_QUIT;
        }
        return FALSE;
      }
      continue;
    }
    const Timer* next = nullptr;
    for (const Timer& t : s.timers) {
      if (!next || static_cast<int32_t>(t.due - next->due) < 0) next = &t;
    }
    // With no display and no timers, nothing would ever end the wait, so the loop is ended instead
    // of hanging.
    if (!next) {
      KesuWindowLog("GetMessage: no message is waiting and none can arrive; the loop ends as if WM_QUIT came");
      if (msg) {
        *msg = MSG{};
        msg->message = WM_QUIT;
      }
      return FALSE;
    }
    DWORD now = Now();
    int32_t wait = static_cast<int32_t>(next->due - now);
    if (wait > 0) {
      if (s.manualClock) {
        // The manual clock jumps straight to the due time, so a run with long timers takes no real
        // time. The next round then finds the timer due.
        s.manualNow += static_cast<DWORD>(wait);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      }
    }
  }
}

// Returns TRUE once a message may be waiting, without taking it. FALSE means that the display is
// gone or that, without a display, there is no timer to wait for.
BOOL WaitMessage() {
  MSG m;
  if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  State& s = S();
  if (s.displayWait) return s.displayWait(MillisecondsToNextTimer()) ? TRUE : FALSE;
  const Timer* next = nullptr;
  for (const Timer& t : s.timers) {
    if (!next || static_cast<int32_t>(t.due - next->due) < 0) next = &t;
  }
  if (!next) return FALSE;
  int32_t wait = static_cast<int32_t>(next->due - Now());
  if (wait > 0) {
    if (s.manualClock) {
      s.manualNow += static_cast<DWORD>(wait);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
  }
  return TRUE;
}

namespace {

// The character a key makes, or 0.
char CharOfKey(UINT vk, bool shift, bool control, bool capsLock) {
  if (vk >= 'A' && vk <= 'Z') {
    // Control turns letters into the codes 1 to 26: Ctrl+C is 67 - 65 + 1 = 3. Shift and Caps Lock
    // make no difference to it.
    if (control) return static_cast<char>(vk - 'A' + 1);
    // Shift and Caps Lock cancel out, so both together give a lower-case letter.
    bool upper = shift != capsLock;
    return static_cast<char>(upper ? vk : vk - 'A' + 'a');
  }
  // With Control held, keys other than letters make no character, and that includes Space, Return
  // and Tab.
  if (control) return 0;
  if (vk >= '0' && vk <= '9') {
    // Indexed by digit, in the order of a US keyboard: Shift+2 picks entry 2, which is '@'.
    static const char shifted[] = ")!@#$%^&*(";
    return shift ? shifted[vk - '0'] : static_cast<char>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 0x1B;
    case VK_DECIMAL: return '.';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_MULTIPLY: return '*';
    case VK_DIVIDE: return '/';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    default: return 0;
  }
}

}  // namespace

// Turns a key press into a character message at the front of the queue and leaves msg itself
// unchanged. Shift, Control and Caps Lock come from the key table, so the key message must have
// been removed through PeekMessageA first. Returns FALSE for other messages and for keys that make
// no character.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  State& s = S();
  char ch;
  if (msg->lParam & KESU_KEY_CARRIES_CHAR) {
    // With the flag set, the character travels in bits 16 to 23 of lParam, so the key table and
    // the built-in layout are not consulted.
    ch = static_cast<char>((msg->lParam >> 16) & 0xFF);
  } else {
    bool shift = (s.keys[VK_SHIFT] & 0x80) != 0;
    bool control = (s.keys[VK_CONTROL] & 0x80) != 0;
    bool caps = (s.keys[VK_CAPITAL] & 0x01) != 0;
    ch = CharOfKey(static_cast<UINT>(msg->wParam), shift, control, caps);
  }
  if (!ch) return FALSE;
  UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character comes before anything else that is waiting.
  MSG m{};
  m.hwnd = msg->hwnd;
  m.message = charMessage;
  // Going through unsigned char stops sign extension: a character of 0xE9 arrives as 0xE9 and not
  // as a huge value.
  m.wParam = static_cast<unsigned char>(ch);
  m.lParam = msg->lParam & ~KESU_KEY_CARRIES_CHAR;
  m.time = msg->time;
  m.pt = msg->pt;
  s.queue.push_front(m);
  return TRUE;
}

// Delivers a message that has already been taken. A timer with a callback goes to the callback
// instead of the window procedure; messages without a window, or whose window is gone, give 0.
LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  State& s = S();
  if (msg->message == WM_TIMER && msg->lParam) {
    TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // The timer may have been killed or given another callback since the message was taken, so the
    // callback runs only if handle, id and callback still match a timer in the list.
    bool live = std::any_of(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
      return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
    });
    if (live) proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;
  std::shared_ptr<Window> w = Find(msg->hwnd);
  if (!w) return 0;
  LRESULT r = CallWindowProcA(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A window procedure that does not validate would get WM_PAINT forever;
    // headless runs must not hang on that.
    if (Window* after = Get(msg->hwnd)) {
      after->invalid = RECT{};
      after->eraseNeeded = false;
      after->internalPaint = false;
    }
  }
  return r;
}

DWORD GetMessageTime() { return S().current.time; }

// The cursor position of the message last removed, x in the low word and y in the high word. Each
// is cut to 16 bits, so callers must read them as signed: x = -5 is stored as 0xFFFB.
DWORD GetMessagePos() {
  const POINT& p = S().current.pt;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(static_cast<SHORT>(p.x)), static_cast<WORD>(static_cast<SHORT>(p.y))));
}

// Reports what is waiting without taking it. Both halves of the result hold the same bits, with no
// distinction between new and older messages. A pending quit is not reported.
DWORD GetQueueStatus(UINT flags) {
  State& s = S();
  DWORD status = 0;
  for (const MSG& m : s.queue) {
    if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
      status |= QS_KEY;
    } else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
      status |= m.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
    } else {
      status |= QS_POSTMESSAGE;
    }
  }
  if (FindPaintWindow(nullptr)) status |= QS_PAINT;
  if (NextDueTimer(nullptr, Now())) status |= QS_TIMER;
  status &= flags;
  return (status << 16) | status;
}

BOOL GetInputState() { return (GetQueueStatus(QS_INPUT) & 0xFFFF) != 0; }

int KesuPendingMessageCount() { return static_cast<int>(S().queue.size()); }

// ---------------------------------------------------------------------------
// Timers

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  State& s = S();
  if (hwnd && !Get(hwnd)) return 0;
  elapse = std::max<UINT>(elapse, 10);  // the shortest interval of the platform
  if (!hwnd) {
    // Without a window, the caller's id only serves to find an existing timer. If it is 0 or
    // unknown, a new id is assigned, and the caller must keep the returned value to kill the
    // timer.
    auto it = std::find_if(s.timers.begin(), s.timers.end(),
                           [&](const Timer& t) { return !t.hwnd && id && t.id == id; });
    if (it == s.timers.end()) {
      id = s.nextTimerId++;
      s.timers.push_back(Timer{nullptr, id, elapse, Now() + elapse, proc});
    } else {
      it->interval = elapse;
      it->due = Now() + elapse;
      it->proc = proc;
    }
    return id;
  }
  auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it != s.timers.end()) {
    it->interval = elapse;
    it->due = Now() + elapse;
    it->proc = proc;
  } else {
    s.timers.push_back(Timer{hwnd, id, elapse, Now() + elapse, proc});
  }
  // An id of 0 is reported as 1, because a result of 0 means failure.
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  State& s = S();
  auto it = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == s.timers.end()) return FALSE;
  s.timers.erase(it);
  // A WM_TIMER of the killed timer that is already waiting is dropped.
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(),
                               [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; }),
                s.queue.end());
  return TRUE;
}

// ---------------------------------------------------------------------------
// Pump

KesuPreTranslateHook KesuSetPreTranslateHook(KesuPreTranslateHook hook) {
  State& s = S();
  KesuPreTranslateHook old = s.preTranslate;
  s.preTranslate = hook;
  return old;
}

// Handles one message already taken from the queue. Whoever accepts it first, hook or dialog, ends
// its journey, so it is neither translated nor dispatched.
void KesuProcessMessage(MSG* msg) {
  if (!msg) return;
  State& s = S();
  if (s.preTranslate) {
    // An installed hook replaces the dialog search entirely: if it declines, the message goes
    // straight to translation.
    if (s.preTranslate(msg)) return;
  } else if (msg->hwnd) {
    // Without the class library: the nearest dialog takes its keys.
    for (Window* w = Get(msg->hwnd); w; w = Get(w->parent)) {
      if (w->dialog) {
        if (IsDialogMessageA(w->handle, msg)) return;
        // The search ends at the nearest dialog even if that declines, so an outer dialog does not
        // get the keys of an inner one.
        break;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
}

// Handles what is waiting without blocking and returns how many messages it processed, not
// counting a quit. The limit ends the pump when handlers keep posting new messages; it is tested
// after each message, so at least one is handled even with a limit of 0.
int KesuPumpMessages(int limit) {
  int count = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Leave the quit for the loop that owns it.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    KesuProcessMessage(&msg);
    if (++count >= limit) {
      KesuWindowLog("message pump stopped after %d messages: something keeps posting", count);
      ++g_msgLogPumpLimitHit;
      break;
    }
  }
  return count;
}

// ---------------------------------------------------------------------------
// The display's loop

KesuDisplayWait KesuSetDisplayWait(KesuDisplayWait wait) {
  State& s = S();
  KesuDisplayWait old = s.displayWait;
  s.displayWait = wait;
  return old;
}

BOOL KesuDisplayActive() { return S().displayWait ? TRUE : FALSE; }

KesuDisplayPresent KesuSetDisplayPresent(KesuDisplayPresent present) {
  State& s = S();
  KesuDisplayPresent old = s.displayPresent;
  s.displayPresent = present;
  return old;
}

// Pumps and waits until done() holds, which gives TRUE. FALSE means that quit is pending, the
// display is gone or none was set. A pending quit is left in place for the outer loop.
BOOL KesuRunDisplayLoop(const std::function<bool()>& done) {
  State& s = S();
  while (!done()) {
    if (s.quitPosted || !s.displayWait) return FALSE;
    const int processed = KesuPumpMessages();
    // Checked again before waiting, because the messages just handled may have met the condition,
    // and an idle display could then sleep with nothing to wake it.
    if (done()) break;
    if (s.quitPosted) return FALSE;
    // After work the display only presents and takes what came meanwhile;
    // idle, it sleeps until input or the next timer.
    if (!s.displayWait(processed > 0 ? 0 : MillisecondsToNextTimer())) return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Log

KesuWindowLogSink KesuSetWindowLogSink(KesuWindowLogSink sink) {
  State& s = S();
  KesuWindowLogSink old = std::move(s.logSink);
  s.logSink = std::move(sink);
  return old;
}

// Formats into a fixed buffer, so text beyond 1023 characters is cut off. The line goes to the
// sink if one is set, otherwise to stderr.
void KesuWindowLog(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  State& s = S();
  if (s.logSink) {
    s.logSink(buffer);
  } else {
    std::fprintf(stderr, "[window] %s\n", buffer);
  }
}

// ---------------------------------------------------------------------------
// The default window procedure

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) return 0;
  State& s = S();
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return DefTextMessage(*w, message, wParam, lParam);
    case WM_SETFONT:
      w->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
      // A nonzero wParam selects the big icon and zero the small one. The old icon is returned to
      // the caller and not destroyed here.
      HICON old = wParam ? w->iconBig : w->iconSmall;
      (wParam ? w->iconBig : w->iconSmall) = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam ? w->iconBig : w->iconSmall);
    case WM_NCHITTEST: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT wr = WindowRectOnScreen(*w);
      if (!PtInRect(&wr, pt)) return HTNOWHERE;
      RECT c = ClientRectOf(*w);
      // The client rectangle is relative to the window's top left corner, so the screen point is
      // shifted to match: with the window at (100, 50), the point (110, 60) becomes (10, 10).
      POINT local{pt.x - wr.left, pt.y - wr.top};
      if (PtInRect(&c, local)) return HTCLIENT;
      // The scroll bar styles are masked out so that the insets cover only the frame and caption.
      RECT in = NonClientInsets(w->style & ~(WS_HSCROLL | WS_VSCROLL), w->exStyle);
      // A bar lies just outside the client area and spans only its height or width, so the corner
      // where two bars meet counts as border.
      if ((w->style & WS_VSCROLL) && local.x >= c.right && local.y >= c.top && local.y < c.bottom) return HTVSCROLL;
      if ((w->style & WS_HSCROLL) && local.y >= c.bottom && local.x >= c.left && local.x < c.right) return HTHSCROLL;
      // WS_CAPTION is made of two bits, so both must be present. The caption is the lowest strip
      // of the top inset: with an inset of 22 and a caption height of 18, rows 4 to 21 are caption
      // and rows 0 to 3 are border.
      if ((w->style & WS_CAPTION) == WS_CAPTION && local.y < in.top && local.y >= in.top - GetSystemMetrics(SM_CYCAPTION))
        return HTCAPTION;
      return HTBORDER;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls->background;
      if (!brush) return 0;
      // A class background may be a system colour number plus one instead of a brush handle.
      // COLOR_WINDOW + 1 is 6, which gives colour 5.
      if (reinterpret_cast<uintptr_t>(brush) <= 31) brush = GetSysColorBrush(static_cast<int>(reinterpret_cast<uintptr_t>(brush)) - 1);
      if (s.drawing.eraseBackground && wParam) s.drawing.eraseBackground(hwnd, reinterpret_cast<HDC>(wParam), brush);
      return 1;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      // A null lParam counts as both a move and a size change.
      bool move = !wp || !(wp->flags & 0x1000);
      bool size = !wp || !(wp->flags & 0x0800);
      ReportClientChange(hwnd, move, size);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETREDRAW:
      w->redraw = wParam != 0;
      return 0;
    case WM_SETCURSOR: {
      if ((w->style & WS_CHILD) && w->parent) {
        // The parent is asked first, and a nonzero answer from it stops the child from setting its
        // own cursor.
        if (SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      }
      // The parent's handler may have destroyed this window, hence the second look at the handle.
      if (LOWORD(lParam) == HTCLIENT && Get(hwnd) && w->cls->cursor) {
        SetCursor(w->cls->cursor);
        return TRUE;
      }
      return FALSE;
    }
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent) {
        LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
    case WM_HELP:
      if ((w->style & WS_CHILD) && w->parent) return SendMessageA(w->parent, message, wParam, lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The click arrives in client coordinates, while WM_CONTEXTMENU carries screen coordinates.
      ClientToScreen(hwnd, &pt);
      SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_F1) {
        // The structure lives on this stack frame, so a WM_HELP handler must not keep the pointer.
        // If it is not handled, the message climbs through the parents of child windows.
        HELPINFO hi{};
        hi.cbSize = sizeof(hi);
        hi.iContextType = HELPINFO_WINDOW;
        hi.iCtrlId = static_cast<int>(w->id);
        hi.hItemHandle = hwnd;
        hi.MousePos = s.cursorPos;
        SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
      }
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system and must be masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_CANCELMODE:
      if (s.capture == hwnd) ReleaseCapture();
      return 0;
    case WM_ACTIVATE:
      // Focus is left alone when the window is minimized, which the high word tells, and while a
      // focus change is already under way. Focus already inside the window also stays where it is.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && !s.settingFocus) {
        if (!s.focus || !IsDescendant(hwnd, s.focus)) SetFocusInternal(hwnd);
      }
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_NOTIFYFORMAT:
      return NFR_ANSI;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
      // The scroll bars of a window: arrows at both ends, pages either side
      // of the thumb.
      if (wParam != HTVSCROLL && wParam != HTHSCROLL) return 0;
      bool vert = wParam == HTVSCROLL;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT wr = WindowRectOnScreen(*w);
      RECT c = ClientRectOf(*w);
      // The click's distance along the bar, from the client edge where the bar starts; lParam
      // holds screen coordinates.
      int along = vert ? pt.y - wr.top - c.top : pt.x - wr.left - c.left;
      int length = vert ? c.bottom - c.top : c.right - c.left;
      int arrow = vert ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
      const ScrollBar& sb = w->scroll[vert ? SB_VERT : SB_HORZ];
      int code;
      if (along < arrow) {
        code = SB_LINEUP;
      } else if (along >= length - arrow) {
        code = SB_LINEDOWN;
      } else {
        // Both values are kept at 1 or more, so a very short bar or an empty range cannot cause a
        // division by zero.
        int track = std::max(1, length - 2 * arrow);
        int range = std::max(1, sb.nMax - sb.nMin + 1);
        // Multiplied in 64 bits to avoid overflow. With length 200, arrows of 16, range 0 to 100
        // and position 50, the track is 168 and the thumb starts at 16 + 8400 / 101 = 99, so a
        // click at 60 pages up and one at 120 pages down.
        int thumb = arrow + static_cast<int>(static_cast<long long>(sb.nPos - sb.nMin) * track / range);
        code = along < thumb ? SB_PAGEUP : SB_PAGEDOWN;
      }
      UINT msg = vert ? WM_VSCROLL : WM_HSCROLL;
      // The up and down codes have the same values as left and right, so one code serves both
      // directions.
      SendMessageA(hwnd, msg, MAKEWPARAM(code, 0), 0);
      // The scroll handler may have destroyed the window, so the closing message goes out only if
      // it still exists.
      if (Get(hwnd)) SendMessageA(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
      return 0;
    }
    case WM_GETDLGCODE:
    case WM_QUERYDRAGICON:
    case WM_PARENTNOTIFY:
    case WM_SHOWWINDOW:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // Only the colour messages get a brush; the others sharing these labels fall through to 0.
      // Edit fields and list boxes get the window colour, the rest the button face.
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        int index = (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW : COLOR_BTNFACE;
        return reinterpret_cast<LRESULT>(GetSysColorBrush(index));
      }
      return 0;
    default:
      return 0;
  }
}
