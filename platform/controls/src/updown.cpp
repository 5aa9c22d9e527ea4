// "msctls_updown32": two arrows that step a position through a range, with
// a buddy window that can show the position and take the arrow keys.
#include <cstdlib>

#include "ctlint.h"

namespace kesuctl {

namespace {

// Keeps a position inside a range and moves it by clicks on its two halves, by messages, or by up
// and down keys caught from the buddy. Step reads the buddy, lets the parent change or refuse the
// step, stores the result, writes it to the buddy and then sends the parent a scroll message.
// Under UDS_SETBUDDYINT the buddy's text can be newer than pos, so stepping and the position
// queries call ReadBuddy first. Parent code runs in the middle of a step, which is why Step asks
// Gone() before it goes on.
class UpDown : public Control {
 public:
  using Control::Control;

  int lower = 100, upper = 0;  // the classic default: the up arrow counts down
  int pos = 0;
  HWND buddy = nullptr;
  int base = 10;
  std::vector<UDACCEL> accel{{0, 1}};
  // In a horizontal control 1 is the left half, although that half steps towards lower; Paint
  // relies on this.
  int pressed = 0;  // 1: up arrow, -1: down arrow

  bool Horz() const { return (Style() & UDS_HORZ) != 0; }
  // The range may run backwards, as 100 to 0 does, but std::clamp needs its bounds in order.
  int Min() const { return std::min(lower, upper); }
  int Max() const { return std::max(lower, upper); }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_CREATE:
        if (Style() & UDS_AUTOBUDDY) SetBuddy(GetWindow(hwnd, GW_HWNDPREV));
        return 0;
      case WM_DESTROY:
        if (buddy) UnhookWindow(buddy, hwnd);
        return 0;
      case WM_ENABLE:
        Invalidate();
        return 0;
      // Where a double-click message replaces the second press of a quick pair, it has to step as
      // well.
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        if (!Enabled()) return 0;
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        RECT c = Client();
        bool first = Horz() ? pt.x < c.right / 2 : pt.y < c.bottom / 2;
        // Up (or right) moves towards the upper end of the range.
        int dir = Horz() ? (first ? -1 : 1) : (first ? 1 : -1);
        pressed = first ? 1 : -1;
        Invalidate();
        SetCapture(hwnd);
        if (buddy && GetFocus() != buddy) SetFocus(buddy);
        Step(dir);
        return 0;
      }
      case WM_LBUTTONUP:
        if (pressed) {
          // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window; that case
          // then finds nothing to do.
          pressed = 0;
          Invalidate();
          if (GetCapture() == hwnd) ReleaseCapture();
          Scroll(SB_ENDSCROLL);
        }
        return 0;
      case WM_CAPTURECHANGED:
        // Capture lost without a release of the button: the arrow pops up, and a later
        // WM_LBUTTONUP sends no SB_ENDSCROLL.
        if (pressed) {
          pressed = 0;
          Invalidate();
        }
        return 0;
      case UDM_SETRANGE:
        // Both words are signed 16-bit values, so 0xFFFF means -1.
        upper = static_cast<short>(LOWORD(l));
        lower = static_cast<short>(HIWORD(l));
        pos = std::clamp(pos, Min(), Max());
        return 0;
      case UDM_SETRANGE32:
        lower = static_cast<int>(w);
        upper = static_cast<int>(l);
        pos = std::clamp(pos, Min(), Max());
        return 0;
      case UDM_GETRANGE:
        return MAKELRESULT(static_cast<short>(upper), static_cast<short>(lower));
      case UDM_GETRANGE32:
        if (w) *reinterpret_cast<int*>(w) = lower;
        if (l) *reinterpret_cast<int*>(l) = upper;
        return 0;
      case UDM_SETPOS:
        return SetPos(static_cast<short>(LOWORD(l)));
      case UDM_SETPOS32:
        return SetPos(static_cast<int>(l));
      case UDM_GETPOS: {
        // On an error pos keeps its last good value and the high word of the result is 1.
        bool error = !ReadBuddy();
        return MAKELRESULT(static_cast<short>(pos), error ? 1 : 0);
      }
      case UDM_GETPOS32: {
        bool error = !ReadBuddy();
        if (l) *reinterpret_cast<BOOL*>(l) = error ? TRUE : FALSE;
        return pos;
      }
      case UDM_SETBUDDY: {
        HWND old = buddy;
        SetBuddy(reinterpret_cast<HWND>(w));
        return reinterpret_cast<LRESULT>(old);
      }
      case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(buddy);
      case UDM_SETBASE: {
        if (w != 10 && w != 16) return 0;
        int old = base;
        base = static_cast<int>(w);
        // Text left in the old base would be misread: "10" from base 10 reads back as 16 in base
        // 16.
        WriteBuddy();
        return old;
      }
      case UDM_GETBASE:
        return base;
      case UDM_SETACCEL: {
        auto* a = reinterpret_cast<const UDACCEL*>(l);
        if (!a || w == 0) return FALSE;
        accel.assign(a, a + w);
        return TRUE;
      }
      case UDM_GETACCEL: {
        auto* a = reinterpret_cast<UDACCEL*>(l);
        size_t n = std::min<size_t>(w, accel.size());
        // A null array is allowed and just yields the number of entries.
        for (size_t i = 0; i < n && a; ++i) a[i] = accel[i];
        return static_cast<LRESULT>(accel.size());
      }
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      default:
        return Default(m, w, l);
    }
  }

  int SetPos(int p) {
    int old = pos;
    pos = std::clamp(p, Min(), Max());
    WriteBuddy();
    return old;
  }

  // The buddy's text as a number of the range; false when it is none.
  bool ReadBuddy() {
    // With no number to fetch from a buddy, pos itself is the truth, so this counts as success.
    if (!buddy || !(Style() & UDS_SETBUDDYINT)) return true;
    char text[64] = {};
    GetWindowTextA(buddy, text, sizeof(text));
    std::string s;
    for (const char* p = text; *p; ++p)
      if (*p != '.' && *p != ' ' && *p != '\'') s += *p;  // thousands separators
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, base);
    // Trailing characters, as in "12a", and numbers outside the range are refused rather than
    // clamped, and pos stays. In base 16 strtol accepts the "0x" that WriteBuddy puts in front.
    if (!end || *end || v < Min() || v > Max()) return false;
    pos = static_cast<int>(v);
    return true;
  }

  void WriteBuddy() {
    if (!buddy || !(Style() & UDS_SETBUDDYINT)) return;
    char text[32];
    if (base == 16) std::snprintf(text, sizeof(text), "0x%04X", static_cast<unsigned>(pos) & 0xFFFF);
    else std::snprintf(text, sizeof(text), "%d", pos);
    SetWindowTextA(buddy, text);
  }

  void Scroll(int code) {
    HWND parent = Parent();
    if (!parent) return;
    UINT msg = Horz() ? WM_HSCROLL : WM_VSCROLL;
    // The high word holds just the low 16 bits of pos; UDM_GETPOS32 gives the full value.
    SendMessageA(parent, msg, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd));
  }

  // One step in a direction (+1 towards upper): the parent may refuse or
  // change the step.
  void Step(int dir) {
    ReadBuddy();
    // With the default range 100 to 0, the up arrow gives -1 * 1 * 1 = -1, so 50 becomes 49; with
    // 0 to 100 it gives +1.
    int delta = (upper >= lower ? 1 : -1) * dir * static_cast<int>(accel.empty() ? 1 : accel[0].nInc);
    NMUPDOWN nm{};
    nm.iPos = pos;
    nm.iDelta = delta;
    if (Notify(&nm.hdr, UDN_DELTAPOS) || Gone()) return;
    int target = pos + nm.iDelta;
    // Wrapping lands on the opposite end and drops the excess: in 0 to 10, 9 plus 5 becomes 0.
    // Without the style the clamp below gives 10.
    if (Style() & UDS_WRAP) {
      if (target > Max()) target = Min();
      else if (target < Min()) target = Max();
    }
    target = std::clamp(target, Min(), Max());
    if (target == pos) return;
    pos = target;
    // Written before the scroll message, so the parent's handler finds the new number in the
    // buddy.
    WriteBuddy();
    if (!Gone()) Scroll(SB_THUMBPOSITION);
  }

  void SetBuddy(HWND h) {
    if (buddy) UnhookWindow(buddy, hwnd);
    buddy = h && IsWindow(h) ? h : nullptr;
    if (!buddy) return;
    // Aligned to the buddy: take its side and make it narrower.
    DWORD style = Style();
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
      RECT b{};
      GetWindowRect(buddy, &b);
      POINT tl{b.left, b.top}, br{b.right, b.bottom};
      HWND parent = GetParent(buddy);
      ScreenToClient(parent, &tl);
      ScreenToClient(parent, &br);
      RECT me = Client();
      int w = me.right > 0 ? std::min<int>(me.right, GetSystemMetrics(SM_CXVSCROLL)) : GetSystemMetrics(SM_CXVSCROLL);
      int h = br.y - tl.y;
      if (style & UDS_ALIGNRIGHT) {
        // The two windows overlap by 2 pixels. For a buddy from 0 to 100 and w = 16, the buddy
        // ends at 86 and the arrows cover 84 to 100.
        MoveWindow(buddy, tl.x, tl.y, br.x - tl.x - w + 2, h, TRUE);
        MoveWindow(hwnd, br.x - w, tl.y, w, h, TRUE);
      } else {
        MoveWindow(buddy, tl.x + w - 2, tl.y, br.x - tl.x - w + 2, h, TRUE);
        MoveWindow(hwnd, tl.x, tl.y, w, h, TRUE);
      }
    }
    if (style & UDS_ARROWKEYS) {
      // The hook keeps the window handle instead of this and looks the object up at each key, so
      // it holds no pointer that could outlive the control.
      HWND self = hwnd;
      HookWindow(buddy, hwnd, [self](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
        if (m == WM_KEYDOWN && (w == VK_UP || w == VK_DOWN)) {
          if (UpDown* u = StateOf<UpDown>(self)) u->Step(w == VK_UP ? 1 : -1);
          return true;
        }
        return false;
      });
    }
    WriteBuddy();
  }

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT c = Client();
    UINT off = Enabled() ? 0 : DFCS_INACTIVE;
    if (Horz()) {
      RECT a{0, 0, c.right / 2, c.bottom}, b{c.right / 2, 0, c.right, c.bottom};
      DrawFrameControl(dc, &a, DFC_SCROLL, DFCS_SCROLLLEFT | off | (pressed == 1 ? DFCS_PUSHED : 0));
      DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLRIGHT | off | (pressed == -1 ? DFCS_PUSHED : 0));
    } else {
      RECT a{0, 0, c.right, c.bottom / 2}, b{0, c.bottom / 2, c.right, c.bottom};
      DrawFrameControl(dc, &a, DFC_SCROLL, DFCS_SCROLLUP | off | (pressed == 1 ? DFCS_PUSHED : 0));
      DrawFrameControl(dc, &b, DFC_SCROLL, DFCS_SCROLLDOWN | off | (pressed == -1 ? DFCS_PUSHED : 0));
    }
  }
};

}  // namespace

// The halves depend on the client size, so a resize in either direction must repaint the whole
// control.
void RegisterUpDown() { RegisterControlClass(UPDOWN_CLASSA, ControlProc<UpDown>, CS_HREDRAW | CS_VREDRAW, nullptr, -1); }

}  // namespace kesuctl
