// "ScrollBar": a scroll-bar control. It keeps its range, page and position
// and tells its parent what the user does with WM_HSCROLL / WM_VSCROLL; the
// parent moves the position.
#include "ctlint.h"

namespace kesuctl {

namespace {

class ScrollBarCtl : public Control {
 public:
  using Control::Control;

  SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  UINT disabledArrows = 0;
  int tracking = 0;  // 0 none, 1 arrow/page held, 2 thumb dragged
  int grab = 0;      // where in the thumb the mouse took it

  bool Vert() const { return (Style() & SBS_VERT) != 0; }
  int Length() const {
    RECT c = Client();
    return Vert() ? c.bottom : c.right;
  }
  int Arrow() const {
    RECT c = Client();
    int a = Vert() ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
    return std::min(a, (Vert() ? static_cast<int>(c.bottom) : static_cast<int>(c.right)) / 2);
  }
  int MaxPos() const {
    int page = static_cast<int>(std::max<UINT>(si.nPage, 1));
    return si.nPage ? std::max(si.nMin, si.nMax - page + 1) : si.nMax;
  }
  bool Active() const { return si.nMax > si.nMin && (si.nPage == 0 || static_cast<int>(si.nPage) <= si.nMax - si.nMin); }

  // The thumb: its start and length along the track.
  void Thumb(int* start, int* length) const {
    int track = std::max(0, Length() - 2 * Arrow());
    int range = si.nMax - si.nMin + 1;
    int len = si.nPage ? std::max(8, static_cast<int>(static_cast<long long>(track) * si.nPage / std::max(1, range))) : Arrow();
    len = std::min(len, track);
    int span = std::max(1, MaxPos() - si.nMin);
    int off = static_cast<int>(static_cast<long long>(track - len) * (si.nPos - si.nMin) / span);
    *start = Arrow() + std::clamp(off, 0, std::max(0, track - len));
    *length = len;
  }

  void Notify(int code, int pos = 0) {
    HWND parent = Parent();
    if (!parent) return;
    SendMessageA(parent, Vert() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 reinterpret_cast<LPARAM>(hwnd));
  }

  int SetInfo(const SCROLLINFO& in, bool redraw) {
    if (in.fMask & SIF_RANGE) si.nMin = in.nMin, si.nMax = std::max(in.nMin, in.nMax);
    if (in.fMask & SIF_PAGE) si.nPage = std::min<UINT>(in.nPage, static_cast<UINT>(si.nMax - si.nMin + 1));
    if (in.fMask & SIF_POS) si.nPos = in.nPos;
    si.nPos = std::clamp(si.nPos, si.nMin, MaxPos());
    if (redraw) Invalidate();
    return si.nPos;
  }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
      case WM_ENABLE:
      case WM_SIZE:
        Invalidate();
        return 0;
      case SBM_SETPOS: {
        int old = si.nPos;
        SCROLLINFO in{sizeof(in), SIF_POS, 0, 0, 0, static_cast<int>(w), 0};
        SetInfo(in, l != 0);
        return old;
      }
      case SBM_GETPOS:
        return si.nPos;
      case SBM_SETRANGE:
      case SBM_SETRANGEREDRAW: {
        int old = si.nPos;
        SCROLLINFO in{sizeof(in), SIF_RANGE, static_cast<int>(w), static_cast<int>(l), 0, 0, 0};
        SetInfo(in, m == SBM_SETRANGEREDRAW);
        return old;
      }
      case SBM_GETRANGE:
        if (w) *reinterpret_cast<int*>(w) = si.nMin;
        if (l) *reinterpret_cast<int*>(l) = si.nMax;
        return 0;
      case SBM_SETSCROLLINFO: {
        auto* in = reinterpret_cast<const SCROLLINFO*>(l);
        return in ? SetInfo(*in, w != 0) : si.nPos;
      }
      case SBM_GETSCROLLINFO: {
        auto* out = reinterpret_cast<SCROLLINFO*>(l);
        if (!out) return FALSE;
        if (out->fMask & SIF_RANGE) out->nMin = si.nMin, out->nMax = si.nMax;
        if (out->fMask & SIF_PAGE) out->nPage = si.nPage;
        if (out->fMask & SIF_POS) out->nPos = si.nPos;
        if (out->fMask & SIF_TRACKPOS) out->nTrackPos = si.nTrackPos;
        return TRUE;
      }
      case SBM_ENABLE_ARROWS:
        disabledArrows = static_cast<UINT>(w);
        Invalidate();
        return TRUE;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        if (!Active() || (Style() & SBS_SIZEBOX)) return 0;
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        int along = Vert() ? pt.y : pt.x;
        int start = 0, len = 0;
        Thumb(&start, &len);
        SetCapture(hwnd);
        if (along < Arrow()) {
          tracking = 1;
          if (!(disabledArrows & ESB_DISABLE_UP)) Notify(SB_LINEUP);
        } else if (along >= Length() - Arrow()) {
          tracking = 1;
          if (!(disabledArrows & ESB_DISABLE_DOWN)) Notify(SB_LINEDOWN);
        } else if (along < start) {
          tracking = 1;
          Notify(SB_PAGEUP);
        } else if (along >= start + len) {
          tracking = 1;
          Notify(SB_PAGEDOWN);
        } else {
          tracking = 2;
          grab = along - start;
          si.nTrackPos = si.nPos;
        }
        return 0;
      }
      case WM_MOUSEMOVE:
        if (tracking == 2) {
          POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
          int along = (Vert() ? pt.y : pt.x) - grab;
          int start = 0, len = 0;
          Thumb(&start, &len);
          int track = std::max(1, Length() - 2 * Arrow() - len);
          int p = si.nMin + static_cast<int>(static_cast<long long>(along - Arrow()) * (MaxPos() - si.nMin) / track);
          p = std::clamp(p, si.nMin, MaxPos());
          if (p != si.nTrackPos) {
            si.nTrackPos = p;
            Notify(SB_THUMBTRACK, p);
          }
        }
        return 0;
      case WM_LBUTTONUP:
        if (tracking) {
          int was = tracking;
          tracking = 0;
          if (GetCapture() == hwnd) ReleaseCapture();
          if (was == 2) Notify(SB_THUMBPOSITION, si.nTrackPos);
          if (!Gone()) Notify(SB_ENDSCROLL);
        }
        return 0;
      case WM_CAPTURECHANGED:
        tracking = 0;
        return 0;
      case WM_KEYDOWN: {
        int code = -1;
        switch (w) {
          case VK_UP:
          case VK_LEFT: code = SB_LINEUP; break;
          case VK_DOWN:
          case VK_RIGHT: code = SB_LINEDOWN; break;
          case VK_PRIOR: code = SB_PAGEUP; break;
          case VK_NEXT: code = SB_PAGEDOWN; break;
          case VK_HOME: code = SB_TOP; break;
          case VK_END: code = SB_BOTTOM; break;
          default: break;
        }
        if (code >= 0) {
          Notify(code);
          if (!Gone()) Notify(SB_ENDSCROLL);
        }
        return 0;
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

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT c = Client();
    if (Style() & SBS_SIZEBOX) {
      FillSolid(dc, c, GetSysColor(COLOR_3DFACE));
      DrawFrameControl(dc, &c, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
      return;
    }
    bool active = Active() && Enabled();
    int a = Arrow();
    RECT first = Vert() ? RECT{0, 0, c.right, a} : RECT{0, 0, a, c.bottom};
    RECT last = Vert() ? RECT{0, c.bottom - a, c.right, c.bottom} : RECT{c.right - a, 0, c.right, c.bottom};
    UINT off = active ? 0 : DFCS_INACTIVE;
    DrawFrameControl(dc, &first, DFC_SCROLL, (Vert() ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | off |
                                                 ((disabledArrows & ESB_DISABLE_UP) ? DFCS_INACTIVE : 0));
    DrawFrameControl(dc, &last, DFC_SCROLL, (Vert() ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | off |
                                                ((disabledArrows & ESB_DISABLE_DOWN) ? DFCS_INACTIVE : 0));
    RECT track = Vert() ? RECT{0, a, c.right, c.bottom - a} : RECT{a, 0, c.right - a, c.bottom};
    HBRUSH bg = ControlColor(*this, dc, WM_CTLCOLORSCROLLBAR);
    (void)bg;
    // The track: a fine checker of the face and highlight colours.
    COLORREF face = GetSysColor(COLOR_3DFACE), light = GetSysColor(COLOR_3DHILIGHT);
    FillSolid(dc, track, face);
    for (int y = track.top; y < track.bottom; ++y)
      for (int x = track.left + ((y + track.left) & 1); x < track.right; x += 2) SetPixelV(dc, x, y, light);
    if (active) {
      int start = 0, len = 0;
      Thumb(&start, &len);
      RECT th = Vert() ? RECT{0, start, c.right, start + len} : RECT{start, 0, start + len, c.bottom};
      DrawEdge(dc, &th, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
  }
};

}  // namespace

void RegisterScrollBar() {
  RegisterControlClass(WC_SCROLLBAR, ControlProc<ScrollBarCtl>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, nullptr, -1);
}

}  // namespace kesuctl
