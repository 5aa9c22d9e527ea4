// "tooltips_class32": small popup windows that name the tool under the
// mouse after a moment. Tools are windows (TTF_IDISHWND) or rectangles of a
// window; their texts are given or asked for with TTN_GETDISPINFO.
#include <cstring>

#include "ctlint.h"

namespace kesuctl {

namespace {

// Keeps a list of tools and turns relayed mouse moves into a tip: Relay finds the tool under the
// pointer and starts a timer, the timer calls Show, and Show fetches the text, sizes the popup and
// starts the timers that take it away again. Hide ends whichever stage is running, so it is the
// common exit for clicks, leaving, deletion and deactivation. A second part keeps one such control
// per owner window and adds child controls as tools while messages are relayed through it.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;
constexpr UINT_PTR kCheckTimer = 3;  // is the mouse still over the tool?

// One registered area, identified by hwnd and id together. With TTF_IDISHWND the id is itself a
// window handle and rect plays no part in finding the tool; otherwise rect is in client
// coordinates of hwnd.
struct Tool {
  UINT flags = 0;
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  std::string text;
  // True when the text is to be asked for at display time; text is then empty.
  bool callback = false;
  LPARAM param = 0;
};

class ToolTip : public Control {
 public:
  using Control::Control;

  std::vector<Tool> tools;
  bool active = true;
  // Delays in milliseconds: before the first tip, before a tip goes away by itself, and before the
  // next one when moving straight from one tool to another.
  int initial = 500, autopop = 5000, reshow = 100;
  // Indexes into tools, -1 for none: the tool whose tip is up, and the one waiting for the show
  // timer. Erasing from tools shifts indexes, so TTM_DELTOOLA adjusts shown.
  int shown = -1, pending = -1;
  // The text on display, kept apart from the tool's own so that measuring, painting and WM_GETTEXT
  // agree and a callback is not asked again for each paint.
  std::string tipText;
  COLORREF bk = CLR_DEFAULT, fore = CLR_DEFAULT;
  int maxWidth = -1;
  // Screen position for the next tip. Relay sets it from the mouse and TTM_TRACKPOSITION from the
  // program.
  POINT trackAt{0, 0};

  int Find(HWND h, UINT_PTR id) const {
    for (size_t i = 0; i < tools.size(); ++i)
      if (tools[i].hwnd == h && tools[i].id == id) return static_cast<int>(i);
    return -1;
  }
  int Find(const TOOLINFOA* ti) const { return ti ? Find(ti->hwnd, ti->uId) : -1; }
  static HWND WindowOf(const Tool& t) { return (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.hwnd; }

  // The tool under a point on the screen.
  int ToolAt(POINT screen) const {
    for (size_t i = 0; i < tools.size(); ++i) {
      const Tool& t = tools[i];
      if (t.flags & TTF_IDISHWND) {
        HWND w = WindowOf(t);
        RECT r{};
        if (IsWindow(w) && IsWindowVisible(w) && GetWindowRect(w, &r) && PtInRect(&r, screen)) return static_cast<int>(i);
      } else if (IsWindow(t.hwnd)) {
        POINT p = screen;
        ScreenToClient(t.hwnd, &p);
        if (PtInRect(&t.rect, p)) return static_cast<int>(i);
      }
    }
    return -1;
  }

  // Leaves lpszText alone, so a caller's text buffer or pointer survives the query; the text has
  // its own message.
  void Fill(TOOLINFOA* ti, const Tool& t) const {
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = t.hinst;
    ti->lParam = t.param;
  }

  void Set(Tool& t, const TOOLINFOA& ti) {
    t.flags = ti.uFlags;
    t.hwnd = ti.hwnd;
    t.id = ti.uId;
    t.rect = ti.rect;
    t.hinst = ti.hinst;
    // Callers with an older, shorter structure have no lParam, so cbSize is checked before reading
    // it.
    t.param = ti.cbSize >= sizeof(TOOLINFOA) ? ti.lParam : 0;
    SetText(t, ti.lpszText, ti.hinst);
  }

  static void SetText(Tool& t, LPSTR text, HINSTANCE hinst) {
    // The callback marker is a special pointer value that must not be dereferenced, so it is
    // recognised before the string is copied.
    t.callback = text == LPSTR_TEXTCALLBACKA;
    if (t.callback || !text) {
      t.text.clear();
    } else if (IS_INTRESOURCE(text)) {
      char buffer[512] = {};
      // Resource strings are loaded right away and cut at 511 characters, so the module is not
      // needed when the tip appears.
      LoadStringA(hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), buffer, sizeof(buffer));
      t.text = buffer;
    } else {
      t.text = text;
    }
  }

  // The text of a tool; a callback tool asks its window.
  std::string TextOf(int i) {
    Tool& t = tools[static_cast<size_t>(i)];
    if (!t.callback) return t.text;
    NMTTDISPINFOA di{};
    di.hdr.hwndFrom = hwnd;
    di.hdr.idFrom = t.id;
    di.hdr.code = TTN_GETDISPINFOA;
    di.uFlags = t.flags;
    di.lParam = t.param;
    di.hinst = nullptr;
    SendMessageA(t.hwnd, WM_NOTIFY, static_cast<WPARAM>(t.id), reinterpret_cast<LPARAM>(&di));
    std::string text;
    // The answer can come in three forms, tried in order: a string resource with its module, a
    // pointer, or the built-in buffer. As the structure starts zeroed, a window that does not
    // answer gives an empty text.
    if (di.hinst && di.lpszText && IS_INTRESOURCE(di.lpszText)) {
      char buffer[512] = {};
      LoadStringA(di.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(di.lpszText)), buffer, sizeof(buffer));
      text = buffer;
    } else if (di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKA) {
      text = di.lpszText;
    } else {
      // The buffer may be filled to its last byte without a terminator, hence the bounded length.
      text.assign(di.szText, strnlen(di.szText, sizeof(di.szText)));
    }
    // The window may ask for its answer to be kept; the tool then stops being a callback and is
    // not asked again. The index is tested since the list may have shrunk meanwhile.
    if (i < static_cast<int>(tools.size()) && (di.uFlags & TTF_DI_SETITEM)) {
      tools[static_cast<size_t>(i)].text = text;
      tools[static_cast<size_t>(i)].callback = false;
    }
    return text;
  }

  void Hide() {
    KillTimer(hwnd, kShowTimer);
    KillTimer(hwnd, kHideTimer);
    KillTimer(hwnd, kCheckTimer);
    pending = -1;
    if (shown < 0) return;
    int was = shown;
    // Cleared before the window is hidden and TTN_POP is sent, so a nested call to Hide from the
    // receiver returns early and the notification isn't repeated.
    shown = -1;
    ShowWindow(hwnd, SW_HIDE);
    if (was < static_cast<int>(tools.size())) {
      NMHDR h{hwnd, tools[static_cast<size_t>(was)].id, TTN_POP};
      SendMessageA(tools[static_cast<size_t>(was)].hwnd, WM_NOTIFY, h.idFrom, reinterpret_cast<LPARAM>(&h));
    }
  }

  void Show(int i, POINT at) {
    if (i < 0 || i >= static_cast<int>(tools.size())) return;
    std::string text = TextOf(i);
    // Asking for the text ran foreign code, which may have destroyed this window or removed the
    // tool.
    if (Gone() || i >= static_cast<int>(tools.size())) return;
    if (text.empty()) return;
    tipText = text;
    shown = i;
    MeasureScope m(*this);
    // With no maximum width the text is measured as a single line in a very wide rectangle; with
    // one, it wraps at that width.
    RECT calc{0, 0, maxWidth > 0 ? maxWidth : 10000, 0};
    UINT format = (Style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0;
    DrawTextA(m.dc(), tipText.c_str(), -1, &calc, DT_CALCRECT | format | (maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    // The margins match the InflateRect in WM_PAINT, 4 pixels left and right, 2 above and below: a
    // text of 60x13 gives a window of 68x17.
    int w = calc.right - calc.left + 8, h = calc.bottom - calc.top + 4;
    SetWindowPos(hwnd, HWND_TOPMOST, at.x, at.y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    const Tool& t = tools[static_cast<size_t>(i)];
    NMHDR hdr{hwnd, t.id, TTN_SHOW};
    SendMessageA(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&hdr));
    if (!Gone() && autopop > 0) SetTimer(hwnd, kHideTimer, static_cast<UINT>(autopop), nullptr);
    if (!Gone()) SetTimer(hwnd, kCheckTimer, 100, nullptr);
    Invalidate();
  }

  // A mouse message of a tool's window.
  void Relay(const MSG& msg) {
    if (!active) return;
    switch (msg.message) {
      case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        if (msg.hwnd) ClientToScreen(msg.hwnd, &pt);
        int i = ToolAt(pt);
        // Moves within the tool whose tip is up leave it and its timers alone.
        if (i == shown && i >= 0) return;
        if (i < 0) {
          Hide();
          return;
        }
        // Without this, each small move would restart the delay and the tip would wait until the
        // mouse stood still.
        if (i == pending) return;
        // Read before Hide, which resets shown. Coming from a visible tip, the next one takes the
        // reshow delay, 100 ms by default, instead of 500.
        bool wasShown = shown >= 0;
        Hide();
        // Set after Hide, because Hide clears pending and stops the show timer.
        pending = i;
        trackAt = POINT{pt.x, pt.y + 20};
        SetTimer(hwnd, kShowTimer, static_cast<UINT>(wasShown ? reshow : initial), nullptr);
        return;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP:
      case WM_MOUSELEAVE:
        Hide();
        return;
      default:
        return;
    }
  }

  // With TTF_SUBCLASS the control watches the tool's window itself, so the program need not relay
  // messages. The hook sends them through TTM_RELAYEVENT, the same path as relayed ones, and holds
  // the window handle instead of a pointer to this object.
  void HookTool(const Tool& t) {
    if (!(t.flags & TTF_SUBCLASS)) return;
    HWND target = WindowOf(t);
    HWND self = hwnd;
    HookWindow(target, hwnd, [self](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
      // WM_MOUSELEAVE lies outside the range of mouse messages and needs its own test.
      if ((m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || m == WM_MOUSELEAVE) {
        MSG msg{h, m, w, l, 0, {0, 0}};
        SendMessageA(self, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
      }
      return false;
    });
  }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_NCHITTEST:
        // Lets the mouse through to the window below, so a tip under the pointer doesn't steal the
        // moves that keep it up.
        return HTTRANSPARENT;
      case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
      case WM_DESTROY:
        for (const Tool& t : tools) UnhookWindow(WindowOf(t), hwnd);
        return 0;
      case WM_TIMER:
        if (w == kShowTimer) {
          // Windows timers repeat, so this one is stopped by hand to fire once. pending is cleared
          // before Show so that the tool no longer counts as waiting.
          KillTimer(hwnd, kShowTimer);
          int i = pending;
          pending = -1;
          Show(i, trackAt);
        } else if (w == kHideTimer) {
          Hide();
        } else if (w == kCheckTimer && shown >= 0) {
          // The mouse left the tool without the tool's window seeing it.
          POINT pt{};
          GetCursorPos(&pt);
          if (ToolAt(pt) != shown) Hide();
        }
        return 0;
      case TTM_ACTIVATE:
        active = w != 0;
        if (!active) Hide();
        return 0;
      case TTM_SETDELAYTIME: {
        // The delay is a signed 16-bit value; a negative one restores the default.
        int v = static_cast<short>(LOWORD(l));
        switch (w) {
          case TTDT_INITIAL: initial = v < 0 ? 500 : v; break;
          case TTDT_AUTOPOP: autopop = v < 0 ? 5000 : v; break;
          case TTDT_RESHOW: reshow = v < 0 ? 100 : v; break;
          default:
            // Sets the three together from one value: 200 gives 200, 2000 and 40 ms, and a
            // negative value gives the defaults 500, 5000 and 100.
            initial = v < 0 ? 500 : v, autopop = initial * 10, reshow = initial / 5;
            break;
        }
        return 0;
      }
      case TTM_GETDELAYTIME:
        return w == TTDT_AUTOPOP ? autopop : w == TTDT_RESHOW ? reshow : initial;
      case TTM_ADDTOOLA: {
        auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
        if (!ti) return FALSE;
        int existing = Find(ti);
        Tool t;
        Set(t, *ti);
        // Adding a tool with a known window and id replaces the entry, so the list holds no
        // duplicates and indexes stay put.
        if (existing >= 0) tools[static_cast<size_t>(existing)] = t;
        else tools.push_back(t);
        HookTool(t);
        return TRUE;
      }
      case TTM_DELTOOLA: {
        int i = Find(reinterpret_cast<const TOOLINFOA*>(l));
        if (i < 0) return 0;
        // Must come before the erase: Hide sends TTN_POP using this entry.
        if (i == shown) Hide();
        HWND target = WindowOf(tools[static_cast<size_t>(i)]);
        tools.erase(tools.begin() + i);
        if (shown > i) --shown;
        // Several tools can share one window, as with rectangles in a toolbar, so the hook is
        // removed just when the last of them is gone.
        bool stillUsed = false;
        for (const Tool& t : tools)
          if (WindowOf(t) == target) stillUsed = true;
        if (!stillUsed) UnhookWindow(target, hwnd);
        return 0;
      }
      case TTM_NEWTOOLRECTA: {
        auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
        int i = Find(ti);
        // Find returns -1 for a null pointer, so ti can be read whenever an index was found.
        if (i >= 0) tools[static_cast<size_t>(i)].rect = ti->rect;
        return 0;
      }
      case TTM_GETTOOLINFOA:
      case TTM_GETCURRENTTOOLA: {
        auto* ti = reinterpret_cast<TOOLINFOA*>(l);
        int i = m == TTM_GETCURRENTTOOLA ? shown : Find(ti);
        if (i < 0) return FALSE;
        // With a null structure, TTM_GETCURRENTTOOLA merely tells whether a tip is up.
        if (!ti) return TRUE;
        Fill(ti, tools[static_cast<size_t>(i)]);
        return TRUE;
      }
      case TTM_SETTOOLINFOA: {
        auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
        int i = Find(ti);
        if (i >= 0) Set(tools[static_cast<size_t>(i)], *ti);
        return 0;
      }
      case TTM_HITTESTA: {
        auto* hit = reinterpret_cast<TTHITTESTINFOA*>(l);
        if (!hit) return FALSE;
        POINT pt = hit->pt;
        ClientToScreen(hit->hwnd, &pt);
        int i = ToolAt(pt);
        if (i < 0) return FALSE;
        Fill(&hit->ti, tools[static_cast<size_t>(i)]);
        return TRUE;
      }
      case TTM_GETTEXTA: {
        auto* ti = reinterpret_cast<TOOLINFOA*>(l);
        int i = Find(ti);
        if (i < 0 || !ti->lpszText) return 0;
        std::string text = TextOf(i);
        // w is the buffer size; callers that pass 0 are taken to have the traditional 80
        // characters.
        int size = w ? static_cast<int>(w) : 80;
        return CopyOut(text, ti->lpszText, size);
      }
      case TTM_UPDATETIPTEXTA: {
        auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
        int i = Find(ti);
        if (i < 0) return 0;
        SetText(tools[static_cast<size_t>(i)], ti->lpszText, ti->hinst);
        if (i == shown) {
          tipText = TextOf(i);
          Invalidate();
        }
        return 0;
      }
      case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(tools.size());
      case TTM_ENUMTOOLSA: {
        auto* ti = reinterpret_cast<TOOLINFOA*>(l);
        if (w >= tools.size() || !ti) return FALSE;
        Fill(ti, tools[w]);
        return TRUE;
      }
      case TTM_RELAYEVENT:
        if (auto* msg = reinterpret_cast<const MSG*>(l)) Relay(*msg);
        return 0;
      case TTM_WINDOWFROMPOINT:
        return reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(l)));
      case TTM_TRACKACTIVATE: {
        auto* ti = reinterpret_cast<const TOOLINFOA*>(l);
        // Shows at trackAt without waiting for a timer, so the position should be set first. An
        // unknown tool gives -1, which Show ignores.
        if (w) Show(Find(ti), trackAt);
        else Hide();
        return 0;
      }
      case TTM_TRACKPOSITION:
        trackAt = POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (shown >= 0) SetWindowPos(hwnd, nullptr, trackAt.x, trackAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      case TTM_POP:
        Hide();
        return 0;
      case TTM_UPDATE:
        Invalidate();
        return 0;
      case TTM_SETTIPBKCOLOR:
        bk = static_cast<COLORREF>(w);
        Invalidate();
        return 0;
      case TTM_SETTIPTEXTCOLOR:
        fore = static_cast<COLORREF>(w);
        Invalidate();
        return 0;
      case TTM_GETTIPBKCOLOR:
        // CLR_DEFAULT is resolved when used rather than when stored, so the tip follows changes of
        // the system colours.
        return static_cast<LRESULT>(bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : bk);
      case TTM_GETTIPTEXTCOLOR:
        return static_cast<LRESULT>(fore == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : fore);
      case TTM_SETMAXTIPWIDTH: {
        int old = maxWidth;
        maxWidth = static_cast<int>(l);
        return old;
      }
      case TTM_GETMAXTIPWIDTH:
        return maxWidth;
      case WM_GETTEXT:
        return CopyOut(tipText, reinterpret_cast<char*>(l), static_cast<int>(w));
      case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(tipText.size());
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PaintScope p(*this);
        HDC dc = p.dc();
        if (!dc) return 0;
        RECT c = Client();
        FillSolid(dc, c, bk == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : bk);
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &c, frame);
        DeleteObject(frame);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, fore == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : fore);
        RECT t = c;
        InflateRect(&t, -4, -2);
        UINT format = ((Style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0) | (maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
        DrawTextA(dc, tipText.c_str(), -1, &t, format);
        return 0;
      }
      default:
        return Default(m, w, l);
    }
  }
};

// The tooltips of the class library's windows (CWnd::EnableToolTips): one
// tooltip control per window, owned by it so that it goes with it. Each child
// control becomes a tool when the mouse first comes over it; its text is
// asked of the window each time (TTN_NEEDTEXT with TTF_IDISHWND and the
// child's handle as the tool id).
std::vector<std::pair<HWND, HWND>>& WindowTips() {
  static auto* tips = new std::vector<std::pair<HWND, HWND>>;
  return *tips;
}

// With make false this is a pure lookup, returning null when the owner has no tooltip yet.
HWND TipOf(HWND owner, bool make) {
  auto& tips = WindowTips();
  // Entries of windows that are gone are dropped (handles are not reused).
  std::erase_if(tips, [](const std::pair<HWND, HWND>& e) { return !IsWindow(e.first) || !IsWindow(e.second); });
  for (const auto& e : tips)
    if (e.first == owner) return e.second;
  if (!make) return nullptr;
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                             0, 0, owner, nullptr, nullptr, nullptr);
  if (tip) tips.emplace_back(owner, tip);
  return tip;
}

void RelayWindowToolTip(HWND owner, const MSG* msg) {
  // A null message means the tip should go. It looks without creating, as there is nothing to hide
  // for a window that never had one.
  if (!msg) {
    if (HWND tip = TipOf(owner, false)) SendMessageA(tip, TTM_POP, 0, 0);
    return;
  }
  HWND tip = TipOf(owner, true);
  if (!tip) return;
  // The child of the window that holds the control under the mouse.
  HWND child = msg->hwnd;
  while (child && child != owner && GetParent(child) != owner) child = GetParent(child);
  if (child && child != owner) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = owner;
    ti.uId = reinterpret_cast<UINT_PTR>(child);
    // Serves as a test whether the child is already known; the lookup needs just the window and
    // id, so the flags and text are filled in only for a new tool.
    if (!SendMessageA(tip, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti))) {
      ti.uFlags = TTF_IDISHWND;
      ti.lpszText = LPSTR_TEXTCALLBACKA;
      SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }
  // Comes after the tool is added, so the very first move over a control already finds it and
  // starts the delay.
  SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

}  // namespace

void RegisterToolTip() {
  // The class is registered before the relay is handed over, since the relay creates windows of
  // this class. CS_SAVEBITS lets the system restore what the small popup covered without
  // repainting the windows below.
  RegisterControlClass(TOOLTIPS_CLASSA, ControlProc<ToolTip>, CS_SAVEBITS, nullptr, -1);
  KesuSetToolTipRelay(RelayWindowToolTip);
}

}  // namespace kesuctl
