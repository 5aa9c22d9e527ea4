// "msctls_progress32": a bar that fills from the left (or the bottom) in
// chunks or smoothly as its position moves through its range.
#include "ctlint.h"

namespace kesuctl {

namespace {

class Progress : public Control {
 public:
  using Control::Control;

  int low = 0, high = 100, pos = 0, step = 10;
  COLORREF bar = CLR_DEFAULT, back = CLR_DEFAULT;

  int Clamp(int p) const { return std::clamp(p, std::min(low, high), std::max(low, high)); }

  int SetPos(int p) {
    int old = pos;
    pos = Clamp(p);
    if (pos != old) Invalidate();
    return old;
  }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case PBM_SETRANGE: {
        LRESULT old = MAKELRESULT(low, high);
        low = LOWORD(l);
        high = HIWORD(l);
        pos = Clamp(pos);
        Invalidate();
        return old;
      }
      case PBM_SETRANGE32: {
        LRESULT old = MAKELRESULT(low, high);
        low = static_cast<int>(w);
        high = static_cast<int>(l);
        pos = Clamp(pos);
        Invalidate();
        return old;
      }
      case PBM_GETRANGE: {
        if (auto* r = reinterpret_cast<PBRANGE*>(l)) *r = PBRANGE{low, high};
        return w ? low : high;
      }
      case PBM_SETPOS:
        return SetPos(static_cast<int>(w));
      case PBM_DELTAPOS:
        return SetPos(pos + static_cast<int>(w));
      case PBM_GETPOS:
        return pos;
      case PBM_SETSTEP: {
        int old = step;
        step = static_cast<int>(w);
        return old;
      }
      case PBM_GETSTEP:
        return step;
      case PBM_STEPIT: {
        // Past the end the bar starts over.
        int old = pos;
        int next = pos + step;
        if (next > std::max(low, high)) next = std::min(low, high) + (next - std::max(low, high));
        if (next < std::min(low, high)) next = std::max(low, high) - (std::min(low, high) - next);
        pos = Clamp(next);
        Invalidate();
        return old;
      }
      case PBM_SETBARCOLOR: {
        COLORREF old = bar;
        bar = static_cast<COLORREF>(l);
        Invalidate();
        return static_cast<LRESULT>(old);
      }
      case PBM_SETBKCOLOR: {
        COLORREF old = back;
        back = static_cast<COLORREF>(l);
        Invalidate();
        return static_cast<LRESULT>(old);
      }
      case WM_NCHITTEST:
        return HTTRANSPARENT;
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
    RECT r = Client();
    if (!(ExStyle() & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) && !(Style() & WS_BORDER))
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FillSolid(dc, r, back == CLR_DEFAULT ? GetSysColor(COLOR_3DFACE) : back);
    InflateRect(&r, -1, -1);
    int range = std::max(1, std::abs(high - low));
    double part = static_cast<double>(std::abs(pos - std::min(low, high))) / range;
    COLORREF color = bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : bar;
    bool vertical = (Style() & PBS_VERTICAL) != 0;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int filled = static_cast<int>(length * part + 0.5);
    if (Style() & PBS_SMOOTH) {
      RECT f = vertical ? RECT{r.left, r.bottom - filled, r.right, r.bottom} : RECT{r.left, r.top, r.left + filled, r.bottom};
      FillSolid(dc, f, color);
      return;
    }
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    int chunk = std::max(2, thickness * 2 / 3), gap = 2;
    for (int at = 0; at < filled; at += chunk + gap) {
      int end = std::min(at + chunk, length);
      RECT c = vertical ? RECT{r.left, r.bottom - end, r.right, r.bottom - at} : RECT{r.left + at, r.top, r.left + end, r.bottom};
      FillSolid(dc, c, color);
    }
  }
};

}  // namespace

void RegisterProgress() { RegisterControlClass(PROGRESS_CLASSA, ControlProc<Progress>, CS_HREDRAW | CS_VREDRAW, nullptr, -1); }

}  // namespace kesuctl
