// "Static": labels, frames and rectangles, icons and bitmaps.
#include "ctlint.h"

namespace kesuctl {

namespace {

// Draws one static control in the form its style type selects, and holds at most an icon and a
// bitmap for it. Handle receives the messages: creation and the STM_ messages fill the two image
// handles, and Fit may then resize the window to the image. Changes that show only invalidate; the
// drawing happens later in Paint, which reads style, text and handles afresh.
class Static : public Control {
 public:
  using Control::Control;

  // Also holds a cursor set through STM_SETIMAGE. The class destroys neither handle: setters
  // return the previous one, so freeing it is left to the caller.
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;

  // The types are numbers, not flags, so compare the masked value with ==. SS_ICON is 3 and shares
  // bits with SS_CENTER (1) and SS_RIGHT (2).
  DWORD Type() const { return Style() & SS_TYPEMASK; }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
        const char* name = cs ? cs->lpszName : nullptr;
        if (name && *name) {
          // An image named by the text ("#id" or a resource name).
          if (Type() == SS_ICON) icon = LoadIconA(nullptr, name);
          if (Type() == SS_BITMAP) bitmap = LoadBitmapA(nullptr, name);
          if (icon && (Style() & SS_CENTERIMAGE) == 0) Fit(32, 32);
        }
        // A failed load just leaves the handle null; creation still goes on, and Paint then draws
        // the background alone.
        return 0;
      }
      case WM_SETTEXT: {
        // DefWindowProcA stores the text; the invalidation is what gets the new text drawn.
        LRESULT r = DefWindowProcA(hwnd, m, w, l);
        Invalidate();
        return r;
      }
      case WM_ENABLE:
        Invalidate();
        return 0;
      case WM_NCHITTEST:
        // Labels let the mouse through to what lies below unless they notify.
        if (!(Style() & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProcA(hwnd, m, w, l);
      case WM_LBUTTONDOWN:
        if (Style() & SS_NOTIFY) Command(STN_CLICKED);
        return 0;
      case WM_LBUTTONDBLCLK:
        // A double click sends STN_CLICKED for the first press, then STN_DBLCLK for the second.
        // This message arrives only because the class is registered with CS_DBLCLKS.
        if (Style() & SS_NOTIFY) Command(STN_DBLCLK);
        return 0;
      case WM_GETDLGCODE:
        return DLGC_STATIC;
      case STM_SETICON: {
        HICON old = icon;
        icon = reinterpret_cast<HICON>(w);
        Invalidate();
        return reinterpret_cast<LRESULT>(old);
      }
      case STM_GETICON:
        return reinterpret_cast<LRESULT>(icon);
      case STM_SETIMAGE: {
        LRESULT old;
        // Icons and cursors share one slot, so setting either replaces the other; the bitmap slot
        // is left alone.
        if (w == 1 /* IMAGE_ICON */ || w == 2 /* IMAGE_CURSOR */) {
          old = reinterpret_cast<LRESULT>(icon);
          icon = reinterpret_cast<HICON>(l);
        } else {
          old = reinterpret_cast<LRESULT>(bitmap);
          bitmap = reinterpret_cast<HBITMAP>(l);
          if (bitmap && !(Style() & SS_CENTERIMAGE)) {
            BITMAP bm{};
            // GetObjectA returns 0 for a handle it can't read, and the window then keeps its size.
            if (GetObjectA(bitmap, sizeof(bm), &bm)) Fit(bm.bmWidth, bm.bmHeight);
          }
        }
        Invalidate();
        return old;
      }
      case STM_GETIMAGE:
        return w == 0 ? reinterpret_cast<LRESULT>(bitmap) : reinterpret_cast<LRESULT>(icon);
      case WM_ERASEBKGND:
        // Nonzero tells the system that erasing is done, so no separate erase shows as flicker
        // before Paint.
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      default:
        return Default(m, w, l);
    }
  }

  // Image statics take the size of their image.
  void Fit(int cx, int cy) {
    DWORD type = Type();
    // Other types may be sent an image too, but must keep the size they were given.
    if (type != SS_ICON && type != SS_BITMAP) return;
    SetWindowPos(hwnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT r = Client();
    DWORD style = Style(), type = Type();
    // BF_ADJUST shrinks r past the one-pixel edge, so a 100x20 client leaves 1,1 to 99,19 and
    // later drawing doesn't cover the border.
    if (style & SS_SUNKEN) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    switch (type) {
      case SS_BLACKRECT:
      case SS_GRAYRECT:
      case SS_WHITERECT: {
        int index = type == SS_BLACKRECT ? COLOR_WINDOWFRAME : type == SS_GRAYRECT ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
        FillSolid(dc, r, GetSysColor(index));
        return;
      }
      case SS_BLACKFRAME:
      case SS_GRAYFRAME:
      case SS_WHITEFRAME: {
        HBRUSH bg = ControlColor(*this, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &r, bg);
        int index = type == SS_BLACKFRAME ? COLOR_WINDOWFRAME : type == SS_GRAYFRAME ? COLOR_3DSHADOW : COLOR_3DHILIGHT;
        HBRUSH b = CreateSolidBrush(GetSysColor(index));
        FrameRect(dc, &r, b);
        // Only the brush created here is deleted; bg comes from ControlColor and is not this
        // method's to free.
        DeleteObject(b);
        return;
      }
      case SS_ETCHEDHORZ: {
        RECT line{r.left, r.top, r.right, r.top + 2};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
      }
      case SS_ETCHEDVERT: {
        RECT line{r.left, r.top, r.left + 2, r.bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        return;
      }
      case SS_ETCHEDFRAME:
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        return;
      default:
        break;
    }
    HBRUSH bg = ControlColor(*this, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, bg);
    if (type == SS_ICON) {
      if (icon) {
        int cx = r.right - r.left, cy = r.bottom - r.top;
        // Icons shrink to fit but never grow past 32. A 48x40 area gives size 32, centred at
        // offset 8,4; a 20x50 area gives size 20.
        int size = std::min(32, std::min(cx, cy));
        int x = r.left, y = r.top;
        if (style & SS_CENTERIMAGE) x += (cx - size) / 2, y += (cy - size) / 2;
        DrawIconEx(dc, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
      }
      return;
    }
    if (type == SS_BITMAP) {
      if (bitmap) {
        BITMAP bm{};
        GetObjectA(bitmap, sizeof(bm), &bm);
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, bitmap);
        int x = r.left, y = r.top;
        // Bitmaps aren't scaled. A 40-wide one in a 100-wide area starts at 30; in a 20-wide area
        // it starts at -10, so its middle shows.
        if (style & SS_CENTERIMAGE) x += (r.right - r.left - bm.bmWidth) / 2, y += (r.bottom - r.top - bm.bmHeight) / 2;
        BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        // The bitmap must leave the memory DC before that is deleted, as a bitmap can be selected
        // into only one DC at a time.
        SelectObject(mem, old);
        DeleteDC(mem);
      }
      return;
    }
    if (type == SS_OWNERDRAW) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_STATIC;
      dis.CtlID = static_cast<UINT>(Id());
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = Enabled() ? 0 : ODS_DISABLED;
      dis.hwndItem = hwnd;
      dis.hDC = dc;
      dis.rcItem = r;
      // SendMessageA returns only after the parent has drawn, so dis and dc may live just for this
      // call.
      if (HWND parent = Parent()) SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
      return;
    }
    std::string text = Text();
    UINT format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
    if (type == SS_CENTER) format = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
    if (type == SS_RIGHT) format = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
    if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format = DT_LEFT | DT_SINGLELINE | DT_EXPANDTABS;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // DT_VCENTER works only with DT_SINGLELINE, so wrapping goes. This must follow the type
    // choices above, which assign format whole.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    DrawLabel(dc, text.c_str(), r, format, Enabled());
  }
};

}  // namespace

void RegisterStatic() {
  RegisterControlClass(WC_STATIC, ControlProc<Static>, CS_DBLCLKS | CS_PARENTDC, nullptr, -1);
}

}  // namespace kesuctl
