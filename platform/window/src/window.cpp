// Window classes and window objects: creation and destruction, the window
// tree, geometry, styles, texts and window data.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "wininternal.h"

namespace kesuwin {

bool CaseLess::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

namespace {

LRESULT CALLBACK DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterSystemClasses(State& s) {
  auto dialog = std::make_shared<WndClass>();
  dialog->name = WC_DIALOG;
  dialog->atom = 32770;
  dialog->style = CS_DBLCLKS | CS_SAVEBITS;
  dialog->proc = DefDlgProcInternal;
  dialog->cbWndExtra = DLGWINDOWEXTRA;
  s.classes[dialog->name] = dialog;

  auto desktop = std::make_shared<WndClass>();
  desktop->name = "#32769";
  desktop->atom = 32769;
  desktop->proc = DesktopProc;
  s.classes[desktop->name] = desktop;
}

// Copies `text` into a buffer of `max` bytes, never cutting a UTF-8 sequence.
int CopyText(const std::string& text, LPSTR buffer, int max) {
  if (!buffer || max <= 0) return 0;
  size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

std::vector<HWND>& SiblingList(State& s, Window& w) {
  if (w.parent) {
    if (Window* p = Get(w.parent)) return p->children;
  }
  return s.topLevel;
}

void Unlink(State& s, Window& w) {
  auto& list = SiblingList(s, w);
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

void ApplyZOrder(State& s, Window& w, HWND insertAfter) {
  auto& list = SiblingList(s, w);
  auto it = std::find(list.begin(), list.end(), w.handle);
  if (it == list.end()) return;
  if (insertAfter == w.handle) return;
  list.erase(it);
  if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
    list.insert(list.begin(), w.handle);
  } else if (insertAfter == HWND_BOTTOM) {
    list.push_back(w.handle);
  } else {
    auto pos = std::find(list.begin(), list.end(), insertAfter);
    if (pos == list.end()) {
      list.insert(list.begin(), w.handle);
    } else {
      list.insert(pos + 1, w.handle);
    }
  }
}

void SendDestroyTree(HWND hwnd) {
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  Window* w = Get(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND child : children) {
    Window* c = Get(child);
    if (!c || c->destroying) continue;
    c->destroying = true;
    SendDestroyTree(child);
  }
}

void FreeWindow(HWND hwnd) {
  State& s = S();
  auto it = s.windows.find(hwnd);
  if (it == s.windows.end()) return;
  std::shared_ptr<Window> w = it->second;
  Unlink(s, *w);
  for (HWND& top : s.topLevel) {
    if (Window* t = Get(top); t && t->owner == hwnd) t->owner = nullptr;
  }
  KillTimersFor(hwnd);
  DropMessagesFor(hwnd);
  ForgetWindow(hwnd);
  if (w->dialog && w->dialog->ownsFont && w->dialog->font && s.drawing.deleteFont) {
    s.drawing.deleteFont(w->dialog->font);
  }
  w->freed = true;
  s.windows.erase(it);
  if (s.freedHook) s.freedHook(hwnd);
}

void SendNcDestroyTree(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND child : children) SendNcDestroyTree(child);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  FreeWindow(hwnd);
}

// What a larger window uncovers (`area`, client coordinates) is painted again
// by every window that shows there, whether or not its parent clips it: a
// smaller size had cut those parts off.
void InvalidateUncovered(HWND hwnd, const RECT& area) {
  InvalidateInternal(hwnd, &area, true, false);
  Window* w = Get(hwnd);
  if (!w) return;
  for (HWND c : w->children) {
    Window* cw = Get(c);
    RECT overlap{};
    if (!cw || !IntersectRect(&overlap, &area, &cw->rect)) continue;
    RECT cc = ClientRectOf(*cw);
    OffsetRect(&overlap, -(cw->rect.left + cc.left), -(cw->rect.top + cc.top));
    InvalidateUncovered(c, overlap);
  }
}

}  // namespace

State& S() {
  static State* state = [] {
    auto* s = new State;
    RegisterSystemClasses(*s);
    return s;
  }();
  return *state;
}

std::shared_ptr<Window> Find(HWND hwnd) {
  if (!hwnd) return nullptr;
  State& s = S();
  auto it = s.windows.find(hwnd);
  return it == s.windows.end() ? nullptr : it->second;
}

Window* Get(HWND hwnd) {
  if (!hwnd) return nullptr;
  State& s = S();
  auto it = s.windows.find(hwnd);
  return it == s.windows.end() ? nullptr : it->second.get();
}

RECT NonClientInsets(DWORD style, DWORD exStyle) {
  int frame = 0;
  if (style & WS_THICKFRAME) {
    frame = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    frame = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    frame = GetSystemMetrics(SM_CXBORDER);
  }
  if (exStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) frame += GetSystemMetrics(SM_CXBORDER);
  RECT r{frame, frame, frame, frame};
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += GetSystemMetrics(SM_CYCAPTION);
  if (style & WS_VSCROLL) r.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return r;
}

RECT ClientRectOf(const Window& w) {
  RECT in = NonClientInsets(w.style, w.exStyle);
  int width = w.rect.right - w.rect.left;
  int height = w.rect.bottom - w.rect.top;
  RECT c{in.left, in.top, width - in.right, height - in.bottom};
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

RECT WindowRectOnScreen(const Window& w) {
  RECT r = w.rect;
  if (Window* p = Get(w.parent)) {
    POINT o = ClientOriginOnScreen(*p);
    OffsetRect(&r, o.x, o.y);
  }
  return r;
}

POINT ClientOriginOnScreen(const Window& w) {
  RECT r = WindowRectOnScreen(w);
  RECT c = ClientRectOf(w);
  return POINT{r.left + c.left, r.top + c.top};
}

bool IsVisibleChain(const Window& w) {
  const Window* p = &w;
  while (p) {
    if (!(p->style & WS_VISIBLE)) return false;
    p = Get(p->parent);
  }
  return true;
}

bool IsDescendant(HWND ancestor, HWND hwnd) {
  if (!ancestor) return false;
  for (Window* w = Get(hwnd); w; w = Get(w->parent)) {
    if (w->handle == ancestor) return true;
  }
  return false;
}

HWND RootOf(HWND hwnd) {
  Window* w = Get(hwnd);
  while (w && w->parent) {
    Window* p = Get(w->parent);
    if (!p) break;
    w = p;
  }
  return w ? w->handle : nullptr;
}

void SetStyleBits(Window& w, DWORD style) { w.style = style; }

void ReportClientChange(HWND hwnd, bool moveMessage, bool sizeMessage) {
  Window* w = Get(hwnd);
  if (!w) return;
  RECT c = ClientRectOf(*w);
  POINT origin{w->rect.left + c.left, w->rect.top + c.top};
  SIZE size{c.right - c.left, c.bottom - c.top};
  bool moved = origin.x != w->reportedPos.x || origin.y != w->reportedPos.y;
  bool sized = size.cx != w->reportedSize.cx || size.cy != w->reportedSize.cy;
  w->reportedPos = origin;
  w->reportedSize = size;
  if (sized && sizeMessage) {
    UINT type = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, type, MAKELPARAM(size.cx, size.cy));
  }
  if (moved && moveMessage) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

HWND CreateWindowInternal(CreateParams& p) {
  State& s = S();
  std::shared_ptr<WndClass> cls;
  auto found = s.classes.find(p.className);
  if (found != s.classes.end()) {
    cls = found->second;
  } else if (p.allowPlaceholder) {
    static std::map<std::string, std::shared_ptr<WndClass>, CaseLess> placeholders;
    auto& ph = placeholders[p.className];
    if (!ph) {
      ph = std::make_shared<WndClass>();
      ph->name = p.className;
      ph->proc = DefWindowProcA;
      ph->placeholder = true;
      KesuWindowLog("window class \"%s\" is not registered: its dialog items are plain windows",
                    p.className.c_str());
    }
    cls = ph;
  } else {
    SetLastError(1407 /* ERROR_CANNOT_FIND_WND_CLASS */);
    return nullptr;
  }

  HWND parent = p.parent == s.desktop ? nullptr : p.parent;
  if (parent && !Get(parent)) {
    SetLastError(1400 /* ERROR_INVALID_WINDOW_HANDLE */);
    return nullptr;
  }
  HWND owner = nullptr;
  if (!(p.style & WS_CHILD) && parent) {
    // A top-level window given a parent is owned by the parent's top-level window.
    owner = RootOf(parent);
    parent = nullptr;
  }

  auto w = std::make_shared<Window>();
  w->handle = reinterpret_cast<HWND>(s.nextHandle);
  s.nextHandle += 4;
  w->cls = cls;
  w->style = p.style & ~WS_VISIBLE;
  if (!(p.style & WS_CHILD)) w->style |= WS_CLIPSIBLINGS;
  w->exStyle = p.exStyle;
  w->parent = parent;
  w->owner = owner;
  w->proc = cls->proc;
  w->instance = p.instance;
  w->extra.assign(static_cast<size_t>(std::max(0, cls->cbWndExtra)), 0);
  if (p.style & WS_CHILD) {
    w->id = reinterpret_cast<UINT_PTR>(p.menu);
  } else {
    w->menu = p.menu;
  }
  w->dialog = std::move(p.dialog);
  if (w->dialog && w->extra.size() >= static_cast<size_t>(DLGWINDOWEXTRA)) {
    std::memcpy(w->extra.data() + DWLP_DLGPROC, &w->dialog->proc, sizeof(DLGPROC));
  }

  int x = p.x, y = p.y, cx = p.cx, cy = p.cy;
  if (!(p.style & WS_CHILD)) {
    if (x == CW_USEDEFAULT) x = 40 + 20 * static_cast<int>(s.topLevel.size() % 10), y = x;
    if (cx == CW_USEDEFAULT) cx = GetSystemMetrics(SM_CXSCREEN) * 3 / 4, cy = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
  } else {
    if (x == CW_USEDEFAULT) x = 0, y = 0;
    if (cx == CW_USEDEFAULT) cx = 0, cy = 0;
  }
  w->rect = RECT{x, y, x + std::max(0, cx), y + std::max(0, cy)};

  HWND hwnd = w->handle;
  s.windows[hwnd] = w;
  if (parent) {
    Get(parent)->children.push_back(hwnd);
  } else {
    s.topLevel.insert(s.topLevel.begin(), hwnd);
  }

  CREATESTRUCTA cs{};
  cs.lpCreateParams = p.param;
  cs.hInstance = p.instance;
  cs.hMenu = p.menu;
  cs.hwndParent = parent ? parent : owner;
  cs.cy = cy;
  cs.cx = cx;
  cs.y = y;
  cs.x = x;
  cs.style = static_cast<LONG>(p.style);
  cs.lpszName = p.windowName.c_str();
  cs.lpszClass = cls->name.c_str();
  cs.dwExStyle = p.exStyle;

  if (s.createHook) s.createHook(hwnd, &cs);

  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Get(hwnd)) {
      SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
      FreeWindow(hwnd);
    }
    return nullptr;
  }
  if (!Get(hwnd)) return nullptr;
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!Get(hwnd)) return nullptr;
  ReportClientChange(hwnd, true, true);
  if (!Get(hwnd)) return nullptr;
  if ((p.style & WS_CHILD) && parent && !(p.exStyle & WS_EX_NOPARENTNOTIFY)) {
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)),
                 reinterpret_cast<LPARAM>(hwnd));
  }
  if ((p.style & WS_VISIBLE) && Get(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return Get(hwnd) ? hwnd : nullptr;
}

}  // namespace kesuwin

using namespace kesuwin;

// ---------------------------------------------------------------------------
// Classes

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || !wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  State& s = S();
  if (s.classes.count(wc->lpszClassName)) {
    SetLastError(1410 /* ERROR_CLASS_ALREADY_EXISTS */);
    return 0;
  }
  auto c = std::make_shared<WndClass>();
  c->name = wc->lpszClassName;
  c->atom = s.nextAtom++;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc ? wc->lpfnWndProc : DefWindowProcA;
  c->cbClsExtra = wc->cbClsExtra;
  c->cbWndExtra = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->iconSmall = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c->menuName = wc->lpszMenuName;
  s.classes[c->name] = c;
  return c->atom;
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) return 0;
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  if (!className) return FALSE;
  State& s = S();
  auto it = s.classes.find(className);
  if (it == s.classes.end()) return FALSE;
  for (auto& [h, w] : s.windows) {
    if (w->cls == it->second) {
      SetLastError(1412 /* ERROR_CLASS_HAS_WINDOWS */);
      return FALSE;
    }
  }
  s.classes.erase(it);
  return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* wc) {
  if (!className || !wc) return FALSE;
  State& s = S();
  auto it = s.classes.find(className);
  if (it == s.classes.end()) {
    SetLastError(1411 /* ERROR_CLASS_DOES_NOT_EXIST */);
    return FALSE;
  }
  const WndClass& c = *it->second;
  wc->style = c.style;
  wc->lpfnWndProc = c.proc;
  wc->cbClsExtra = c.cbClsExtra;
  wc->cbWndExtra = c.cbWndExtra;
  wc->hInstance = c.instance;
  wc->hIcon = c.icon;
  wc->hIconSm = c.iconSmall;
  wc->hCursor = c.cursor;
  wc->hbrBackground = c.background;
  wc->lpszMenuName = nullptr;
  wc->lpszClassName = c.name.c_str();
  return c.atom ? c.atom : TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
  WNDCLASSEXA ex{};
  if (!wc || !GetClassInfoExA(instance, className, &ex)) return FALSE;
  wc->style = ex.style;
  wc->lpfnWndProc = ex.lpfnWndProc;
  wc->cbClsExtra = ex.cbClsExtra;
  wc->cbWndExtra = ex.cbWndExtra;
  wc->hInstance = ex.hInstance;
  wc->hIcon = ex.hIcon;
  wc->hCursor = ex.hCursor;
  wc->hbrBackground = ex.hbrBackground;
  wc->lpszMenuName = nullptr;
  wc->lpszClassName = ex.lpszClassName;
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int maxCount) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  return CopyText(w->cls->name, buffer, maxCount);
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  const WndClass& c = *w->cls;
  switch (index) {
    case GCL_STYLE: return c.style;
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.cbWndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.cbClsExtra);
    default: return 0;
  }
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  WndClass& c = *w->cls;
  ULONG_PTR old = GetClassLongPtrA(hwnd, index);
  switch (index) {
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.iconSmall = reinterpret_cast<HICON>(value); break;
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    default: return 0;
  }
  return old;
}

// ---------------------------------------------------------------------------
// Creation and destruction

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  if (!className) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CreateParams p;
  p.exStyle = exStyle;
  p.className = IS_INTRESOURCE(className) ? "" : className;
  if (IS_INTRESOURCE(className)) {
    // A class given by its atom.
    ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
    for (auto& [name, c] : S().classes) {
      if (c->atom == atom) p.className = name;
    }
  }
  p.windowName = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
  p.style = style;
  p.x = x, p.y = y, p.cx = width, p.cy = height;
  p.parent = parent;
  p.menu = menuOrId;
  p.instance = instance;
  p.param = param;
  return CreateWindowInternal(p);
}

BOOL DestroyWindow(HWND hwnd) {
  State& s = S();
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w || w->destroying || hwnd == s.desktop) return FALSE;
  w->destroying = true;

  // Owned windows go first.
  std::vector<HWND> owned;
  for (HWND top : s.topLevel) {
    if (Window* t = Get(top); t && t->owner == hwnd) owned.push_back(top);
  }
  for (HWND o : owned) DestroyWindow(o);

  if ((w->style & WS_CHILD) && w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
    if (Window* p = Get(w->parent); p && !p->destroying) {
      SendMessageA(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(w->id)),
                   reinterpret_cast<LPARAM>(hwnd));
    }
  }
  if (!Get(hwnd)) return TRUE;
  if (w->style & WS_VISIBLE) {
    w->style &= ~WS_VISIBLE;
    if (w->parent) {
      RECT r = w->rect;
      InvalidateInternal(w->parent, &r, true, false);
    }
  }
  if (s.focus && IsDescendant(hwnd, s.focus)) SetFocusInternal(nullptr);
  if (s.capture && IsDescendant(hwnd, s.capture)) ReleaseCapture();
  if (!Get(hwnd)) return TRUE;

  SendDestroyTree(hwnd);
  SendNcDestroyTree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Get(hwnd) != nullptr; }

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w || !Get(parent)) return FALSE;
  for (Window* p = Get(w->parent); p; p = Get(p->parent)) {
    if (p->handle == parent) return TRUE;
  }
  return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && IsVisibleChain(*w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    State& s = S();
    if (s.focus && IsDescendant(hwnd, s.focus)) SetFocusInternal(nullptr);
    if (s.capture == hwnd) ReleaseCapture();
    SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

BOOL ShowWindow(HWND hwnd, int command) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  bool show = command != SW_HIDE;
  bool activate = show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
                  !(w->style & WS_CHILD);
  if (command == SW_MAXIMIZE) {
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  } else if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED || command == SW_SHOWMINNOACTIVE) {
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  } else if (command == SW_RESTORE || command == SW_SHOWNORMAL) {
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  }
  if (show != static_cast<bool>(wasVisible)) {
    SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!Get(hwnd)) return wasVisible;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (!Get(hwnd)) return wasVisible;
    State& s = S();
    if (!show && s.focus && IsDescendant(hwnd, s.focus)) {
      HWND parent = w->parent;
      SetFocusInternal(parent && IsWindowVisible(parent) ? parent : nullptr);
    }
    if (!show && s.active == hwnd) {
      HWND next = w->owner && IsWindowVisible(w->owner) ? w->owner : nullptr;
      SetActiveWindow(next);
    }
  }
  if (activate && Get(hwnd)) SetActiveWindow(hwnd);
  return wasVisible;
}

// ---------------------------------------------------------------------------
// The tree

HWND SetParent(HWND hwnd, HWND newParent) {
  State& s = S();
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) return nullptr;
  if (newParent == s.desktop) newParent = nullptr;
  if (newParent && (!Get(newParent) || IsDescendant(hwnd, newParent))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old = w->parent ? w->parent : s.desktop;
  bool wasVisible = IsVisibleChain(*w);
  if (w->parent && wasVisible) {
    RECT r = w->rect;
    InvalidateInternal(w->parent, &r, true, false);
  }
  Unlink(s, *w);
  w->parent = newParent;
  if (newParent) {
    Get(newParent)->children.insert(Get(newParent)->children.begin(), hwnd);
    w->owner = nullptr;
  } else {
    s.topLevel.insert(s.topLevel.begin(), hwnd);
  }
  if (IsVisibleChain(*w)) InvalidateInternal(hwnd, nullptr, true, true);
  return old ? old : GetDesktopWindow();
}

HWND GetParent(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (w->parent) return w->parent;
  return w->owner;
}

HWND GetDesktopWindow() {
  State& s = S();
  if (!s.desktop) {
    CreateParams p;
    p.className = "#32769";
    p.style = WS_POPUP | WS_CLIPCHILDREN;
    p.cx = GetSystemMetrics(SM_CXSCREEN);
    p.cy = GetSystemMetrics(SM_CYSCREEN);
    s.desktop = CreateWindowInternal(p);
    if (Window* d = Get(s.desktop)) {
      d->style |= WS_VISIBLE;
      s.topLevel.erase(std::remove(s.topLevel.begin(), s.topLevel.end(), s.desktop), s.topLevel.end());
    }
  }
  return s.desktop;
}

HWND GetTopWindow(HWND hwnd) {
  State& s = S();
  if (!hwnd || hwnd == s.desktop) return s.topLevel.empty() ? nullptr : s.topLevel.front();
  Window* w = Get(hwnd);
  return w && !w->children.empty() ? w->children.front() : nullptr;
}

HWND GetWindow(HWND hwnd, UINT command) {
  State& s = S();
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (command == GW_OWNER) return w->owner;
  std::vector<HWND>& list = w->parent ? Get(w->parent)->children : s.topLevel;
  auto it = std::find(list.begin(), list.end(), hwnd);
  if (it == list.end()) return nullptr;
  switch (command) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetNextWindow(HWND hwnd, UINT command) { return GetWindow(hwnd, command); }

HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent : GetDesktopWindow();
    case GA_ROOT: return RootOf(hwnd);
    case GA_ROOTOWNER: {
      HWND h = RootOf(hwnd);
      for (Window* r = Get(h); r && r->owner; r = Get(r->owner)) h = RootOf(r->owner);
      return h;
    }
    default: return nullptr;
  }
}

HWND GetLastActivePopup(HWND hwnd) {
  State& s = S();
  for (HWND top : s.topLevel) {
    Window* t = Get(top);
    if (t && t->owner == hwnd && IsWindowVisible(top) && IsWindowEnabled(top)) return top;
  }
  return hwnd;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
  Window* w = Get(parent);
  if (!w || !proc) return FALSE;
  std::vector<HWND> children = w->children;
  for (HWND c : children) {
    if (!Get(c)) continue;
    if (!proc(c, param)) return FALSE;
    if (!EnumChildWindows(c, proc, param) && Get(c)) {
      // A child without children answers FALSE too; only a proc's FALSE stops.
    }
  }
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
  if (!proc) return FALSE;
  std::vector<HWND> tops = S().topLevel;
  for (HWND t : tops) {
    if (Get(t) && !proc(t, param)) return FALSE;
  }
  return TRUE;
}

namespace {

constexpr const char* kForeignClass = "KesuForeignWindow";

const KesuForeignWindows* g_foreignSource = nullptr;

// The stand-ins of other programs' windows: the display's name of each, with
// the process that shows it.
struct ForeignStandIn {
  HWND hwnd;
  unsigned long process;
};
std::map<unsigned long, ForeignStandIn>& ForeignStandIns() {
  static std::map<unsigned long, ForeignStandIn> standIns;
  return standIns;
}

LRESULT CALLBACK ForeignProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // The program decides whether its window goes; the stand-in goes now,
    // and a window that stays gets a new one when it is listed again.
    for (auto it = ForeignStandIns().begin(); it != ForeignStandIns().end(); ++it) {
      if (it->second.hwnd != hwnd) continue;
      const unsigned long id = it->first;
      ForeignStandIns().erase(it);
      if (g_foreignSource && g_foreignSource->close) g_foreignSource->close(id);
      break;
    }
    DestroyWindow(hwnd);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool IsForeignStandIn(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->cls && strcasecmp(w->cls->name.c_str(), kForeignClass) == 0;
}

// Brings the stand-ins of `process` in line with the windows the display
// shows for it; the stand-ins of windows that went are destroyed.
std::vector<HWND> ForeignWindowsOf(unsigned long process) {
  std::vector<HWND> out;
  if (!g_foreignSource || !g_foreignSource->list) return out;
  const std::vector<KesuForeignWindow> shown = g_foreignSource->list(process);
  auto& standIns = ForeignStandIns();
  for (auto it = standIns.begin(); it != standIns.end();) {
    const bool listed = std::any_of(shown.begin(), shown.end(), [&](const KesuForeignWindow& f) { return f.id == it->first; });
    if (it->second.process != process || (listed && IsWindow(it->second.hwnd))) {
      ++it;
      continue;
    }
    const HWND gone = it->second.hwnd;
    it = standIns.erase(it);
    if (IsWindow(gone)) DestroyWindow(gone);
  }
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, kForeignClass, &wc)) {
    wc.lpfnWndProc = ForeignProc;
    wc.lpszClassName = kForeignClass;
    RegisterClassA(&wc);
  }
  for (const KesuForeignWindow& f : shown) {
    const int width = f.rect.right - f.rect.left, height = f.rect.bottom - f.rect.top;
    auto it = standIns.find(f.id);
    HWND hwnd = nullptr;
    if (it != standIns.end()) {
      hwnd = it->second.hwnd;
      SetWindowTextA(hwnd, f.title.c_str());
      SetWindowPos(hwnd, nullptr, f.rect.left, f.rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      // Never shown here: the program shows it itself.
      hwnd = CreateWindowExA(0, kForeignClass, f.title.c_str(), WS_POPUP | WS_CAPTION, f.rect.left, f.rect.top,
                             width, height, nullptr, nullptr, nullptr, nullptr);
      if (!hwnd) continue;
      standIns[f.id] = ForeignStandIn{hwnd, process};
    }
    out.push_back(hwnd);
  }
  return out;
}

}  // namespace

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param) {
  if (!proc) return FALSE;
  std::vector<HWND> windows;
  if (threadId == static_cast<DWORD>(getpid())) {
    // Every window of this process lives on its one user-interface thread.
    for (HWND t : S().topLevel)
      if (!IsForeignStandIn(t)) windows.push_back(t);
  } else {
    windows = ForeignWindowsOf(threadId);
  }
  for (HWND h : windows) {
    if (Get(h) && !proc(h, param)) return FALSE;
  }
  return !windows.empty();
}

const KesuForeignWindows* KesuSetForeignWindows(const KesuForeignWindows* source) {
  const KesuForeignWindows* old = g_foreignSource;
  g_foreignSource = source;
  return old;
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  State& s = S();
  std::vector<HWND> list = (parent && parent != s.desktop) ? (Get(parent) ? Get(parent)->children : std::vector<HWND>{})
                                                            : s.topLevel;
  bool started = childAfter == nullptr;
  for (HWND h : list) {
    if (!started) {
      started = h == childAfter;
      continue;
    }
    Window* w = Get(h);
    if (!w) continue;
    if (className && !IS_INTRESOURCE(className) && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) { return FindWindowExA(nullptr, nullptr, className, windowName); }

// ---------------------------------------------------------------------------
// Texts and window data

int GetWindowTextA(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = '\0';
  if (!Get(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!Get(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!Get(hwnd)) return FALSE;
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

namespace kesuwin {
// The default handling of the text messages.
LRESULT DefTextMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      w.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      return TRUE;
    case WM_GETTEXT:
      return CopyText(w.text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w.text.size());
    default:
      return 0;
  }
}
}  // namespace kesuwin

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w) {
    SetLastError(1400);
    return 0;
  }
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    default: break;
  }
  if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
    // Reading a 32-bit value at the end of the extra bytes.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
      LONG v;
      std::memcpy(&v, w->extra.data() + index, sizeof(v));
      return v;
    }
    SetLastError(1413 /* ERROR_INVALID_INDEX */);
    return 0;
  }
  LONG_PTR v;
  std::memcpy(&v, w->extra.data() + index, sizeof(v));
  return v;
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w) {
    SetLastError(1400);
    return 0;
  }
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC:
      w->proc = value ? reinterpret_cast<WNDPROC>(value) : DefWindowProcA;
      return old;
    case GWLP_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      if (!w->parent) w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWLP_ID:
      w->id = static_cast<UINT_PTR>(value);
      return old;
    case GWLP_USERDATA:
      w->userData = value;
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      if (!Get(hwnd)) return old;
      if (index == GWL_STYLE) {
        w->style = ss.styleNew;
      } else {
        w->exStyle = ss.styleNew;
      }
      SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      return old;
    }
    default:
      break;
  }
  if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    std::memcpy(w->extra.data() + index, &value, sizeof(value));
    if (w->dialog && index == DWLP_DLGPROC) w->dialog->proc = reinterpret_cast<DLGPROC>(value);
    return old;
  }
  if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
    LONG v = static_cast<LONG>(value);
    std::memcpy(w->extra.data() + index, &v, sizeof(v));
    return old;
  }
  SetLastError(1413);
  return 0;
}

namespace {

// A property's key: its name, or "#" and the number of an atom. (Appended
// rather than "#" + ..., which GCC's -O3 -Wrestrict misreads.)
std::string PropKey(LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return name;
  std::string key = "#";
  key += std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return key;
}

}  // namespace

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* w = Get(hwnd);
  if (!w || !name) return FALSE;
  w->props[PropKey(name)] = data;
  return TRUE;
}

HANDLE GetPropA(HWND hwnd, LPCSTR name) {
  Window* w = Get(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(PropKey(name));
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
  Window* w = Get(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(PropKey(name));
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  w->props.erase(it);
  return h;
}

// ---------------------------------------------------------------------------
// Geometry

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  *rect = WindowRectOnScreen(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  RECT c = ClientRectOf(*w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = Get(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOriginOnScreen(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = Get(hwnd);
  if (!w || !point) return FALSE;
  POINT o = ClientOriginOnScreen(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  State& s = S();
  POINT a{0, 0}, b{0, 0};
  if (from && from != s.desktop) {
    Window* w = Get(from);
    if (!w) return 0;
    a = ClientOriginOnScreen(*w);
  }
  if (to && to != s.desktop) {
    Window* w = Get(to);
    if (!w) return 0;
    b = ClientOriginOnScreen(*w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) points[i].x += dx, points[i].y += dy;
  SetLastError(0);
  return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)), static_cast<WORD>(static_cast<SHORT>(dy)));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Internal flags of WM_WINDOWPOSCHANGED: the client area did not move or change
// its size (DefWindowProc sends no WM_MOVE / WM_SIZE then).
#define KESU_SWP_NOCLIENTSIZE 0x0800
#define KESU_SWP_NOCLIENTMOVE 0x1000

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  State& s = S();
  std::shared_ptr<Window> w = Find(hwnd);
  if (!w || hwnd == s.desktop) return FALSE;
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) wp.x = w->rect.left, wp.y = w->rect.top;
  if (flags & SWP_NOSIZE) wp.cx = w->rect.right - w->rect.left, wp.cy = w->rect.bottom - w->rect.top;
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!Get(hwnd)) return FALSE;
  }
  wp.cx = std::max(0, wp.cx);
  wp.cy = std::max(0, wp.cy);
  RECT oldRect = w->rect;
  RECT oldClient = ClientRectOf(*w);
  bool wasVisible = IsVisibleChain(*w);
  w->rect = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  if (!(wp.flags & SWP_NOZORDER)) ApplyZOrder(s, *w, wp.hwndInsertAfter);
  if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  bool isVisible = IsVisibleChain(*w);
  RECT newClient = ClientRectOf(*w);
  bool sized = (oldRect.right - oldRect.left) != wp.cx || (oldRect.bottom - oldRect.top) != wp.cy;
  bool moved = oldRect.left != wp.x || oldRect.top != wp.y;

  if (!(wp.flags & SWP_NOREDRAW)) {
    // A child that moved shows all of itself at its new place with all its
    // children (there are no old pixels that could go along with it); one
    // whose size changed draws its frame (border, scroll bars) anew.
    const bool framed =
        !(newClient.left == 0 && newClient.top == 0 && newClient.right == wp.cx && newClient.bottom == wp.cy);
    if (isVisible && (!wasVisible || (wp.flags & SWP_FRAMECHANGED) || (w->parent && (moved || (sized && framed))))) {
      InvalidateInternal(hwnd, nullptr, true, true);
    } else if (isVisible && sized) {
      UINT cs = w->cls->style;
      bool whole = ((cs & CS_HREDRAW) && (oldClient.right - oldClient.left) != (newClient.right - newClient.left)) ||
                   ((cs & CS_VREDRAW) && (oldClient.bottom - oldClient.top) != (newClient.bottom - newClient.top));
      if (whole) {
        InvalidateInternal(hwnd, nullptr, true, true);
      } else {
        // Only the area that became uncovered needs painting.
        int ow = oldClient.right - oldClient.left, oh = oldClient.bottom - oldClient.top;
        int nw = newClient.right - newClient.left, nh = newClient.bottom - newClient.top;
        if (nw > ow) InvalidateUncovered(hwnd, RECT{ow, 0, nw, nh});
        if (nh > oh) InvalidateUncovered(hwnd, RECT{0, oh, nw, nh});
      }
    }
    if (w->parent && (moved || sized || wasVisible != isVisible)) {
      // A parent that does not clip its children paints over them there:
      // they paint again on top.
      Window* parent = Get(w->parent);
      const bool overChildren = parent && !(parent->style & WS_CLIPCHILDREN);
      if (wasVisible) InvalidateInternal(w->parent, &oldRect, true, overChildren);
      if (isVisible) InvalidateInternal(w->parent, &w->rect, true, overChildren);
    }
  }

  RECT c = ClientRectOf(*w);
  POINT origin{w->rect.left + c.left, w->rect.top + c.top};
  SIZE size{c.right - c.left, c.bottom - c.top};
  if (origin.x == w->reportedPos.x && origin.y == w->reportedPos.y) wp.flags |= KESU_SWP_NOCLIENTMOVE;
  if (size.cx == w->reportedSize.cx && size.cy == w->reportedSize.cy) wp.flags |= KESU_SWP_NOCLIENTSIZE;
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  RECT in = NonClientInsets(style & ~(WS_HSCROLL | WS_VSCROLL), exStyle);
  rect->left -= in.left;
  rect->top -= in.top;
  rect->right += in.right;
  rect->bottom += in.bottom;
  if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

namespace {

int HitTest(HWND hwnd, POINT screen) {
  return static_cast<int>(SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

// The deepest visible window under `screen` among `list` and their children.
HWND FindUnder(const std::vector<HWND>& list, POINT screen, int* hit) {
  std::vector<HWND> copy = list;
  for (HWND h : copy) {
    Window* w = Get(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    RECT r = WindowRectOnScreen(*w);
    if (!PtInRect(&r, screen)) continue;
    int code = HitTest(h, screen);
    if (code == HTTRANSPARENT) continue;
    w = Get(h);
    if (!w) continue;
    if (code == HTCLIENT && !(w->style & WS_DISABLED)) {
      HWND child = FindUnder(w->children, screen, hit);
      if (child) return child;
    }
    if (hit) *hit = code;
    return h;
  }
  return nullptr;
}

}  // namespace

namespace kesuwin {
HWND WindowFromPointHit(POINT screen, int* hit) {
  if (hit) *hit = HTNOWHERE;
  return FindUnder(S().topLevel, screen, hit);
}
}  // namespace kesuwin

HWND WindowFromPoint(POINT point) {
  HWND h = WindowFromPointHit(point, nullptr);
  return h ? h : GetDesktopWindow();
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  Window* p = Get(parent);
  if (!p) return nullptr;
  RECT c = ClientRectOf(*p);
  RECT client{0, 0, c.right - c.left, c.bottom - c.top};
  if (!PtInRect(&client, point)) return nullptr;
  for (HWND h : p->children) {
    Window* w = Get(h);
    if (!w) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(w->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (w->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (w->exStyle & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(&w->rect, point)) return h;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

HWND RealChildWindowFromPoint(HWND parent, POINT point) {
  return ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

// ---------------------------------------------------------------------------
// Inspection

BOOL KesuIsPlaceholderWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && w->cls->placeholder;
}

int KesuWindowCount() {
  State& s = S();
  return static_cast<int>(s.windows.size()) - (s.desktop ? 1 : 0);
}

void KesuResetWindowSystem() {
  State& s = S();
  for (int round = 0; round < 4; ++round) {
    std::vector<HWND> tops = s.topLevel;
    if (tops.empty()) break;
    for (HWND t : tops) DestroyWindow(t);
  }
  s.queue.clear();
  s.timers.clear();
  s.quitPosted = false;
  s.focus = nullptr;
  s.active = nullptr;
  s.capture = nullptr;
  KesuResetInput();
  s.clipSet = false;
  s.cursor = nullptr;
  s.lastClickWindow = nullptr;
  FreeAllMenus();
}

KesuCreateHook KesuSetCreateHook(KesuCreateHook hook) {
  State& s = S();
  KesuCreateHook old = s.createHook;
  s.createHook = hook;
  return old;
}

KesuFreedHook KesuSetFreedHook(KesuFreedHook hook) {
  State& s = S();
  KesuFreedHook old = s.freedHook;
  s.freedHook = hook;
  return old;
}
