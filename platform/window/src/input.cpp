// Focus, activation, capture, the keyboard state, the cursor and the input
// simulation.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "wininternal.h"

namespace kesuwin {

HWND WindowFromPointHit(POINT screen, int* hit);

void ForgetWindow(HWND hwnd) {
  State& s = S();
  if (s.focus == hwnd) s.focus = nullptr;
  if (s.capture == hwnd) s.capture = nullptr;
  if (s.active == hwnd) s.active = nullptr;
  if (s.lastClickWindow == hwnd) s.lastClickWindow = nullptr;
}

HWND SetFocusInternal(HWND hwnd) {
  State& s = S();
  HWND old = s.focus;
  if (hwnd == old) return old;
  if (hwnd) {
    if (!Get(hwnd)) return nullptr;
    HWND top = RootOf(hwnd);
    if (top != s.active) {
      bool was = s.settingFocus;
      s.settingFocus = true;
      SetActiveWindow(top);
      s.settingFocus = was;
      if (!Get(hwnd)) return nullptr;
    }
    old = s.focus;
    if (hwnd == old) return old;
  }
  s.focus = hwnd;
  if (old && Get(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (s.focus != hwnd) return old;  // the focus moved on while the old window let go of it
  if (hwnd && Get(hwnd)) SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(Get(old) ? old : nullptr), 0);
  return old;
}

}  // namespace kesuwin

using namespace kesuwin;

// ---------------------------------------------------------------------------
// Focus, activation, capture

HWND SetFocus(HWND hwnd) {
  if (hwnd && !Get(hwnd)) {
    SetLastError(1400);
    return nullptr;
  }
  return SetFocusInternal(hwnd);
}

HWND GetFocus() { return S().focus; }

HWND SetActiveWindow(HWND hwnd) {
  State& s = S();
  if (hwnd) {
    if (!Get(hwnd)) return nullptr;
    hwnd = RootOf(hwnd);
  }
  HWND old = s.active;
  if (hwnd == old) return old;
  s.active = hwnd;
  if (old && Get(old)) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  }
  if (hwnd && Get(hwnd) && s.active == hwnd) {
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
                 reinterpret_cast<LPARAM>(Get(old) ? old : nullptr));
  }
  return Get(old) ? old : nullptr;
}

HWND GetActiveWindow() { return S().active; }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!Get(hwnd)) return FALSE;
  SetActiveWindow(hwnd);
  return TRUE;
}

HWND GetForegroundWindow() { return S().active; }

HWND SetCapture(HWND hwnd) {
  State& s = S();
  if (hwnd && !Get(hwnd)) return nullptr;
  HWND old = s.capture;
  s.capture = hwnd;
  if (old && old != hwnd && Get(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

HWND GetCapture() { return S().capture; }

BOOL ReleaseCapture() {
  State& s = S();
  HWND old = s.capture;
  s.capture = nullptr;
  if (old && Get(old)) SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Keyboard state and cursor

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  BYTE k = S().keys[virtualKey];
  if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU) {
    int left = virtualKey == VK_SHIFT ? VK_LSHIFT : virtualKey == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
    k |= S().keys[left] & 0x80;
    k |= S().keys[left + 1] & 0x80;
  }
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return static_cast<SHORT>((S().asyncKeys[virtualKey] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keyState) {
  if (!keyState) return FALSE;
  std::memcpy(keyState, S().keys, 256);
  return TRUE;
}

BOOL SetKeyboardState(BYTE* keyState) {
  if (!keyState) return FALSE;
  std::memcpy(S().keys, keyState, 256);
  return TRUE;
}

UINT MapVirtualKeyA(UINT code, UINT mapType) {
  if (mapType == 2 /* MAPVK_VK_TO_CHAR */) {
    if (code >= 'A' && code <= 'Z') return code;
    if (code >= '0' && code <= '9') return code;
    if (code == VK_SPACE) return ' ';
    return 0;
  }
  return code & 0xFF;
}

SHORT VkKeyScanA(CHAR ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') return static_cast<SHORT>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<SHORT>(0x100 | c);
  if (c >= '0' && c <= '9') return static_cast<SHORT>(c);
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r':
    case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case 0x1B: return VK_ESCAPE;
    case ',': return VK_OEM_COMMA;
    case '.': return VK_OEM_PERIOD;
    case '-': return VK_OEM_MINUS;
    case '=': return VK_OEM_PLUS;
    case '+': return static_cast<SHORT>(0x100 | VK_OEM_PLUS);
    case '_': return static_cast<SHORT>(0x100 | VK_OEM_MINUS);
    default: return -1;
  }
}

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = S();
  HCURSOR old = s.cursor;
  s.cursor = cursor;
  return old;
}

HCURSOR GetCursor() { return S().cursor; }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = S().cursorPos;
  return TRUE;
}

namespace {
POINT ClipPoint(POINT p) {
  State& s = S();
  if (s.clipSet) {
    if (p.x < s.clip.left) p.x = s.clip.left;
    if (p.x >= s.clip.right) p.x = s.clip.right - 1;
    if (p.y < s.clip.top) p.y = s.clip.top;
    if (p.y >= s.clip.bottom) p.y = s.clip.bottom - 1;
  }
  return p;
}
}  // namespace

BOOL SetCursorPos(int x, int y) {
  S().cursorPos = ClipPoint(POINT{x, y});
  return TRUE;
}

BOOL ClipCursor(LPCRECT rect) {
  State& s = S();
  if (!rect) {
    s.clipSet = false;
    return TRUE;
  }
  s.clip = *rect;
  s.clipSet = true;
  s.cursorPos = ClipPoint(s.cursorPos);
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) return FALSE;
  State& s = S();
  *rect = s.clipSet ? s.clip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRUE;
}

int ShowCursor(BOOL show) {
  State& s = S();
  s.cursorCount += show ? 1 : -1;
  return s.cursorCount;
}

UINT GetDoubleClickTime() { return 500; }

BOOL DragDetect(HWND, POINT) {
  // Whether the user drags is decided by the input that follows; the
  // simulation starts its drags with an explicit move.
  return FALSE;
}

// ---------------------------------------------------------------------------
// Input simulation

namespace {

WPARAM MouseKeyFlags() {
  State& s = S();
  WPARAM mk = 0;
  if (s.asyncKeys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
  if (s.asyncKeys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
  if (s.asyncKeys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
  if (s.asyncKeys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
  if (s.asyncKeys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
  return mk;
}

bool InputBlocked(HWND hwnd) {
  for (Window* w = Get(hwnd); w; w = Get(w->parent)) {
    if (w->style & WS_DISABLED) return true;
  }
  return false;
}

enum class MouseEvent { Move, Down, Up };

void SimulateMouse(MouseEvent kind, int button, POINT screen) {
  State& s = S();
  screen = ClipPoint(screen);
  s.cursorPos = screen;
  static const int buttonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  static const UINT downMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT upMessages[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  if (button < 0 || button > 2) button = 0;
  if (kind == MouseEvent::Down) s.asyncKeys[buttonKeys[button]] |= 0x80;
  if (kind == MouseEvent::Up) s.asyncKeys[buttonKeys[button]] &= ~0x80;

  int hit = HTCLIENT;
  HWND target = s.capture;
  if (!target) target = WindowFromPointHit(screen, &hit);
  if (!target) return;
  if (!s.capture && InputBlocked(target)) {
    MessageBeep(0);
    return;
  }
  UINT message = kind == MouseEvent::Move ? WM_MOUSEMOVE : kind == MouseEvent::Down ? downMessages[button] : upMessages[button];

  if (kind == MouseEvent::Down && !s.capture) {
    HWND top = RootOf(target);
    if (top != s.active) {
      LRESULT ma = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(hit, message));
      if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT && Get(top)) SetActiveWindow(top);
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) {
        KesuPumpMessages();
        return;
      }
      if (!Get(target)) return;
    }
  }
  if (!s.capture) {
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
    if (!Get(target)) return;
  }
  if (kind == MouseEvent::Down) {
    Window* w = Get(target);
    DWORD now = Now();
    bool dbl = w && (w->cls->style & CS_DBLCLKS) && s.lastClickWindow == target && s.lastClickMessage == message &&
               now - s.lastClickTime <= GetDoubleClickTime() &&
               std::abs(screen.x - s.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(screen.y - s.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    if (dbl) {
      message += 2;  // the double-click message follows the up message
      s.lastClickWindow = nullptr;
    } else {
      s.lastClickWindow = target;
      s.lastClickMessage = message;
      s.lastClickTime = now;
      s.lastClickPoint = screen;
    }
  }
  if (hit == HTCLIENT || s.capture) {
    POINT client = screen;
    ScreenToClient(target, &client);
    PostInternal(target, message, MouseKeyFlags(), MAKELPARAM(client.x, client.y));
  } else {
    PostInternal(target, message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), static_cast<WPARAM>(hit),
                 MAKELPARAM(screen.x, screen.y));
  }
  KesuPumpMessages();
}

void SimulateKey(UINT vk, bool down, LPARAM extra) {
  State& s = S();
  vk &= 0xFF;
  if (down) {
    if (!(s.asyncKeys[vk] & 0x80)) s.asyncKeys[vk] ^= 0x01;
    s.asyncKeys[vk] |= 0x80;
  } else {
    s.asyncKeys[vk] &= ~0x80;
  }
  // A popup menu tracked on the display takes the keys while it is open.
  HWND target = s.menuWindow ? s.menuWindow : s.focus ? s.focus : s.active;
  if (!target) return;
  bool alt = (s.asyncKeys[VK_MENU] & 0x80) != 0;
  bool control = (s.asyncKeys[VK_CONTROL] & 0x80) != 0;
  bool sys = (alt && !control) || !s.focus || vk == VK_F10;
  UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lParam = 1 | (static_cast<LPARAM>(MapVirtualKeyA(vk, 0) & 0xFF) << 16);
  if (alt) lParam |= 1 << 29;
  if (!down) lParam |= static_cast<LPARAM>(0xC0000000u);
  if (extra) lParam = (lParam & ~static_cast<LPARAM>(0x00FF0000)) | extra;
  PostInternal(target, message, vk, lParam);
  KesuPumpMessages();
}

void PressModifiers(UINT modifiers, bool down) {
  if (down) {
    if (modifiers & KESU_CONTROL) SimulateKey(VK_CONTROL, true, 0);
    if (modifiers & KESU_SHIFT) SimulateKey(VK_SHIFT, true, 0);
    if (modifiers & KESU_ALT) SimulateKey(VK_MENU, true, 0);
  } else {
    if (modifiers & KESU_ALT) SimulateKey(VK_MENU, false, 0);
    if (modifiers & KESU_SHIFT) SimulateKey(VK_SHIFT, false, 0);
    if (modifiers & KESU_CONTROL) SimulateKey(VK_CONTROL, false, 0);
  }
}

POINT ScreenPoint(HWND hwnd, int x, int y) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  POINT p{x < 0 ? rc.right / 2 : x, y < 0 ? rc.bottom / 2 : y};
  ClientToScreen(hwnd, &p);
  return p;
}

void ClickWith(HWND hwnd, int x, int y, UINT modifiers, int button, int clicks) {
  if (!Get(hwnd)) return;
  POINT p = ScreenPoint(hwnd, x, y);
  PressModifiers(modifiers, true);
  SimulateMouse(MouseEvent::Move, button, p);
  for (int i = 0; i < clicks; ++i) {
    // The presses of one call follow each other at once, as a quick hand
    // makes them: the time the program took over the press before (long
    // on a loaded machine) does not part them. Windows likewise times a
    // double click by the input's own time stamps, not by when the program
    // takes the messages.
    if (i > 0 && S().lastClickWindow != nullptr) S().lastClickTime = Now();
    SimulateMouse(MouseEvent::Down, button, p);
    SimulateMouse(MouseEvent::Up, button, p);
  }
  PressModifiers(modifiers, false);
  // Separate clicks are never taken for a double click.
  S().lastClickWindow = nullptr;
}

}  // namespace

void KesuMouseMove(POINT screen) { SimulateMouse(MouseEvent::Move, KESU_LEFT, screen); }
void KesuMouseDown(POINT screen, int button) { SimulateMouse(MouseEvent::Down, button, screen); }
void KesuMouseUp(POINT screen, int button) { SimulateMouse(MouseEvent::Up, button, screen); }

void KesuClick(HWND hwnd, int x, int y, UINT modifiers) { ClickWith(hwnd, x, y, modifiers, KESU_LEFT, 1); }
void KesuRightClick(HWND hwnd, int x, int y, UINT modifiers) { ClickWith(hwnd, x, y, modifiers, KESU_RIGHT, 1); }
void KesuDoubleClick(HWND hwnd, int x, int y, UINT modifiers) { ClickWith(hwnd, x, y, modifiers, KESU_LEFT, 2); }

void KesuClickAt(POINT screen, int button, UINT modifiers) {
  PressModifiers(modifiers, true);
  SimulateMouse(MouseEvent::Move, button, screen);
  SimulateMouse(MouseEvent::Down, button, screen);
  SimulateMouse(MouseEvent::Up, button, screen);
  PressModifiers(modifiers, false);
  S().lastClickWindow = nullptr;
}

void KesuDrag(HWND hwnd, POINT from, POINT to, int steps, int button) {
  if (!Get(hwnd)) return;
  POINT a = from, b = to;
  ClientToScreen(hwnd, &a);
  ClientToScreen(hwnd, &b);
  if (steps < 1) steps = 1;
  SimulateMouse(MouseEvent::Move, button, a);
  SimulateMouse(MouseEvent::Down, button, a);
  for (int i = 1; i <= steps; ++i) {
    POINT p{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps};
    SimulateMouse(MouseEvent::Move, button, p);
  }
  SimulateMouse(MouseEvent::Up, button, b);
  S().lastClickWindow = nullptr;
}

void KesuWheel(HWND hwnd, int x, int y, int delta, UINT modifiers) {
  if (!Get(hwnd)) return;
  State& s = S();
  POINT p = ScreenPoint(hwnd, x, y);
  PressModifiers(modifiers, true);
  SimulateMouse(MouseEvent::Move, KESU_LEFT, p);
  HWND target = s.capture ? s.capture : WindowFromPointHit(p, nullptr);
  if (target && !InputBlocked(target)) {
    PostInternal(target, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(), static_cast<WORD>(static_cast<short>(delta))),
                 MAKELPARAM(p.x, p.y));
    KesuPumpMessages();
  }
  PressModifiers(modifiers, false);
}

void KesuKeyDown(UINT virtualKey) { SimulateKey(virtualKey, true, 0); }
void KesuKeyUp(UINT virtualKey) { SimulateKey(virtualKey, false, 0); }

void KesuKeyPress(UINT virtualKey, UINT modifiers) {
  PressModifiers(modifiers, true);
  SimulateKey(virtualKey, true, 0);
  SimulateKey(virtualKey, false, 0);
  PressModifiers(modifiers, false);
}

void KesuTypeText(const char* text) {
  if (!text) return;
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p == '\n' ? '\r' : *p);
    UINT vk = 0xE7;  // a packet key: it carries any character
    if (c < 0x80) {
      SHORT scan = VkKeyScanA(static_cast<CHAR>(c));
      if (scan != -1) vk = static_cast<UINT>(scan & 0xFF);
    }
    LPARAM carry = (static_cast<LPARAM>(c) << 16) | KESU_KEY_CARRIES_CHAR;
    SimulateKey(vk, true, carry);
    SimulateKey(vk, false, static_cast<LPARAM>(c) << 16);
  }
}

void KesuResetInput() {
  State& s = S();
  std::memset(s.keys, 0, sizeof(s.keys));
  std::memset(s.asyncKeys, 0, sizeof(s.asyncKeys));
  s.lastClickWindow = nullptr;
}

// ---------------------------------------------------------------------------
// Text helpers

LPSTR CharUpperA(LPSTR text) {
  if (IS_INTRESOURCE(text)) {
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(std::toupper(static_cast<int>(reinterpret_cast<ULONG_PTR>(text)))));
  }
  for (char* p = text; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return text;
}

LPSTR CharLowerA(LPSTR text) {
  if (IS_INTRESOURCE(text)) {
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(std::tolower(static_cast<int>(reinterpret_cast<ULONG_PTR>(text)))));
  }
  for (char* p = text; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return text;
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, 1024, format, args);  // the platform's limit for this call
  va_end(args);
  return n;
}

BOOL WinHelpA(HWND, LPCSTR helpFile, UINT command, ULONG_PTR) {
  KesuWindowLog("help requested: \"%s\" (command %u)", helpFile ? helpFile : "", command);
  return TRUE;
}
