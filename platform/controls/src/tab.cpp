// "SysTabControl32": one row of tabs above a page area. The control draws
// its tabs and the frame of the page area but not the inside, so that pages
// placed over it (before or behind it) show. When the tabs are wider than
// the control, a pair of arrows (an up-down control) at the right end of the
// row scrolls them, and a tab chosen with the keys is scrolled into view.
#include "ctlint.h"

namespace kesuctl {

namespace {

struct TabItem {
  std::string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

class Tab : public Control {
 public:
  using Control::Control;

  std::vector<TabItem> items;
  int cur = -1;
  int focusItem = -1;
  HIMAGELIST images = nullptr;
  SIZE fixedSize{0, 0};
  int minWidth = -1;
  SIZE padding{6, 3};
  HWND tooltips = nullptr;
  int first = 0;           // the first tab shown at the left end of the row
  HWND arrows = nullptr;   // the scroll arrows, created when first needed
  bool scrolling = false;  // whether the arrows show (the tabs do not fit)

  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }

  int RowHeight() {
    if (fixedSize.cy > 0) return fixedSize.cy;
    MeasureScope m(*this);
    int h = LineHeight(m.dc()) + 2 * padding.cy;
    if (images) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(images, &cx, &cy);
      h = std::max(h, cy + 2 * padding.cy);
    }
    return h + 2;
  }

  // The rectangles of the tabs (unselected size), left to right, as if the
  // row were not scrolled.
  std::vector<RECT> RowRects() {
    std::vector<RECT> out;
    MeasureScope m(*this);
    int x = 2, h = RowHeight();
    int iconW = 0;
    if (images) {
      int cy = 0;
      ImageList_GetIconSize(images, &iconW, &cy);
    }
    for (const TabItem& it : items) {
      int w;
      if ((Style() & TCS_FIXEDWIDTH) && fixedSize.cx > 0) {
        w = fixedSize.cx;
      } else {
        w = TextSize(m.dc(), it.text).cx + 2 * padding.cx + (it.image >= 0 && images ? iconW + 3 : 0);
        int minimum = minWidth >= 0 ? minWidth : 42;
        w = std::max(w, minimum);
      }
      out.push_back(RECT{x, 2, x + w, h});
      x += w;
    }
    return out;
  }

  // The rectangles of the tabs where they stand in the scrolled row: the
  // tabs before the first one shown lie left of the control.
  std::vector<RECT> Rects() {
    std::vector<RECT> out = RowRects();
    if (first > 0 && first < Count()) {
      const int shift = out[static_cast<size_t>(first)].left - 2;
      for (RECT& r : out) OffsetRect(&r, -shift, 0);
    }
    return out;
  }

  // The arrows' place at the right end of the row: two scroll-bar buttons
  // side by side, as high as a scroll bar, within the row.
  RECT ArrowsRect() {
    const RECT c = Client();
    const int w = 2 * GetSystemMetrics(SM_CXHSCROLL);
    const int h = std::max(1, std::min(GetSystemMetrics(SM_CYHSCROLL), RowHeight() - 3));
    return RECT{std::max<LONG>(0, c.right - w), 2, c.right, 2 + h};
  }
  bool Scrolling() const { return scrolling; }
  // The right end of the tabs shown: the arrows' left edge while they show.
  LONG VisibleRight() { return Scrolling() ? ArrowsRect().left : Client().right; }

  // The last tab that may stand first: from it on, every tab fits left of
  // the arrows.
  int LastFirst(const std::vector<RECT>& row) {
    if (row.empty()) return 0;
    const LONG room = ArrowsRect().left;
    int i = Count() - 1;
    while (i > 0 && row.back().right - row[static_cast<size_t>(i - 1)].left + 2 <= room) --i;
    return i;
  }

  // Shows the arrows when the tabs do not fit, hides them when they do,
  // and keeps the first tab shown within what can be scrolled to.
  void Layout() {
    const std::vector<RECT> row = RowRects();
    const bool needed = !row.empty() && row.back().right > Client().right;
    scrolling = false;
    if (!needed) {
      first = 0;
      if (arrows) ShowWindow(arrows, SW_HIDE);
      return;
    }
    const RECT a = ArrowsRect();
    if (!arrows) {
      arrows = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | UDS_HORZ, a.left, a.top, a.right - a.left,
                               a.bottom - a.top, hwnd, nullptr, nullptr, nullptr);
      if (!arrows) return;
    } else {
      MoveWindow(arrows, a.left, a.top, a.right - a.left, a.bottom - a.top, TRUE);
    }
    const int last = LastFirst(row);
    first = std::clamp(first, 0, last);
    SendMessageA(arrows, UDM_SETRANGE32, 0, last);
    SendMessageA(arrows, UDM_SETPOS32, 0, first);
    ShowWindow(arrows, SW_SHOW);
    scrolling = true;
  }

  // Scrolls the row so that tab i shows whole (as far as the row allows).
  void ScrollIntoView(int i) {
    if (!Scrolling() || !Valid(i)) return;
    const std::vector<RECT> row = RowRects();
    const int last = LastFirst(row);
    const LONG room = VisibleRight();
    int want = std::min(first, i);
    while (want < std::min(i, last) &&
           row[static_cast<size_t>(i)].right - row[static_cast<size_t>(want)].left + 2 > room) {
      ++want;
    }
    ScrollTo(want);
  }

  void ScrollTo(int i) {
    const int to = std::clamp(i, 0, LastFirst(RowRects()));
    if (to == first) return;
    first = to;
    if (arrows) SendMessageA(arrows, UDM_SETPOS32, 0, first);
    Invalidate();
  }

  int HitTest(POINT pt) {
    // The arrows cover the tabs behind them.
    if (Scrolling() && pt.x >= VisibleRight()) return -1;
    auto rects = Rects();
    for (int i = first; i < Count(); ++i) {
      RECT r = rects[static_cast<size_t>(i)];
      if (i == cur) InflateRect(&r, 2, 2);
      if (PtInRect(&r, pt)) return i;
    }
    return -1;
  }

  // A change of the current tab by the user: the parent may refuse it.
  void UserSelect(int i) {
    if (!Valid(i) || i == cur) return;
    if (Notify(TCN_SELCHANGING)) return;
    if (Gone()) return;
    cur = i;
    focusItem = i;
    ScrollIntoView(i);
    Invalidate();
    Notify(TCN_SELCHANGE);
  }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_NCHITTEST: {
        // Pages are siblings laid over the display area and created after
        // the control, so they lie below it: only the tab headers take the
        // mouse, everything else falls through to what lies beneath.
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ScreenToClient(hwnd, &pt);
        if (Scrolling()) {
          const RECT a = ArrowsRect();
          if (PtInRect(&a, pt)) return Default(m, w, l);
        }
        if (HitTest(pt) < 0) return HTTRANSPARENT;
        return Default(m, w, l);
      }
      case WM_SIZE:
        Layout();
        return Default(m, w, l);
      case WM_SETFONT: {
        const LRESULT r = Default(m, w, l);
        Layout();
        return r;
      }
      case WM_HSCROLL:
        // The arrows' position is the first tab shown.
        if (Scrolling() && reinterpret_cast<HWND>(l) == arrows && LOWORD(w) == SB_THUMBPOSITION) {
          ScrollTo(static_cast<short>(HIWORD(w)));
        }
        return 0;
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_ENABLE:
        Invalidate();
        return 0;
      case WM_LBUTTONDOWN: {
        int i = HitTest(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        if (i < 0) return 0;
        if (!(Style() & TCS_FOCUSNEVER)) SetFocus(hwnd);
        if (Gone()) return 0;
        UserSelect(i);
        return 0;
      }
      case WM_LBUTTONUP:
        if (HitTest(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}) >= 0) Notify(NM_CLICK);
        return 0;
      case WM_RBUTTONUP:
        if (!Notify(NM_RCLICK) && !Gone()) return DefWindowProcA(hwnd, m, w, l);
        return 0;
      case WM_KEYDOWN: {
        NMTCKEYDOWN kd{};
        kd.wVKey = static_cast<WORD>(w);
        kd.flags = static_cast<UINT>(HIWORD(l));
        Notify(&kd.hdr, TCN_KEYDOWN);
        if (Gone()) return 0;
        if (w == VK_LEFT && cur > 0) UserSelect(cur - 1);
        if (w == VK_RIGHT && cur + 1 < Count()) UserSelect(cur + 1);
        if (w == VK_HOME) UserSelect(0);
        if (w == VK_END) UserSelect(Count() - 1);
        return 0;
      }
      case TCM_GETITEMCOUNT:
        return Count();
      case TCM_INSERTITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(l);
        if (!item) return -1;
        int at = std::clamp(static_cast<int>(w), 0, Count());
        TabItem t;
        Apply(t, *item);
        items.insert(items.begin() + at, t);
        if (cur >= at) ++cur;
        if (cur < 0) cur = 0;
        if (focusItem < 0) focusItem = cur;
        Layout();
        Invalidate();
        return at;
      }
      case TCM_SETITEMA: {
        auto* item = reinterpret_cast<const TCITEMA*>(l);
        int i = static_cast<int>(w);
        if (!item || !Valid(i)) return FALSE;
        Apply(items[static_cast<size_t>(i)], *item);
        Layout();
        Invalidate();
        return TRUE;
      }
      case TCM_GETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(l);
        int i = static_cast<int>(w);
        if (!item || !Valid(i)) return FALSE;
        const TabItem& t = items[static_cast<size_t>(i)];
        if (item->mask & TCIF_TEXT) CopyOut(t.text, item->pszText, item->cchTextMax);
        if (item->mask & TCIF_IMAGE) item->iImage = t.image;
        if (item->mask & TCIF_PARAM) item->lParam = t.param;
        if (item->mask & TCIF_STATE) item->dwState = t.state & item->dwStateMask;
        return TRUE;
      }
      case TCM_DELETEITEM: {
        int i = static_cast<int>(w);
        if (!Valid(i)) return FALSE;
        items.erase(items.begin() + i);
        if (cur == i) cur = -1;
        else if (cur > i) --cur;
        if (focusItem >= Count()) focusItem = Count() - 1;
        Layout();
        Invalidate();
        return TRUE;
      }
      case TCM_DELETEALLITEMS:
        items.clear();
        cur = -1;
        focusItem = -1;
        Layout();
        Invalidate();
        return TRUE;
      case TCM_GETCURSEL:
        return cur;
      case TCM_SETCURSEL: {
        int i = static_cast<int>(w);
        // -1 selects no tab at all.
        if (!Valid(i) && i != -1) return -1;
        int old = cur;
        cur = i;
        focusItem = i;
        ScrollIntoView(i);
        Invalidate();
        return old;
      }
      case TCM_GETCURFOCUS:
        return focusItem;
      case TCM_SETCURFOCUS: {
        int i = static_cast<int>(w);
        if (Valid(i)) UserSelect(i);
        return 0;
      }
      case TCM_GETITEMRECT: {
        int i = static_cast<int>(w);
        if (!Valid(i) || !l) return FALSE;
        *reinterpret_cast<RECT*>(l) = Rects()[static_cast<size_t>(i)];
        return TRUE;
      }
      case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(l);
        if (!info) return -1;
        int i = HitTest(info->pt);
        info->flags = i < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
        return i;
      }
      case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(l);
        if (!r) return 0;
        int top = RowHeight() + 2;
        if (w) {
          r->left -= 4, r->right += 4, r->bottom += 4, r->top -= top;
        } else {
          r->left += 4, r->right -= 4, r->bottom -= 4, r->top += top;
        }
        return 0;
      }
      case TCM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(images);
      case TCM_SETIMAGELIST: {
        HIMAGELIST old = images;
        images = reinterpret_cast<HIMAGELIST>(l);
        Layout();
        Invalidate();
        return reinterpret_cast<LRESULT>(old);
      }
      case TCM_SETITEMSIZE: {
        SIZE old = fixedSize;
        fixedSize = SIZE{LOWORD(l), HIWORD(l)};
        Layout();
        Invalidate();
        return MAKELRESULT(old.cx, old.cy);
      }
      case TCM_SETMINTABWIDTH: {
        int old = minWidth;
        minWidth = static_cast<int>(l);
        Layout();
        Invalidate();
        return old;
      }
      case TCM_SETPADDING:
        padding = SIZE{LOWORD(l), HIWORD(l)};
        Layout();
        Invalidate();
        return 0;
      case TCM_GETROWCOUNT:
        return 1;
      case TCM_HIGHLIGHTITEM: {
        int i = static_cast<int>(w);
        if (!Valid(i)) return FALSE;
        DWORD& s = items[static_cast<size_t>(i)].state;
        s = LOWORD(l) ? (s | TCIS_HIGHLIGHTED) : (s & ~static_cast<DWORD>(TCIS_HIGHLIGHTED));
        Invalidate();
        return TRUE;
      }
      case TCM_DESELECTALL:
        for (TabItem& t : items) t.state &= ~static_cast<DWORD>(TCIS_BUTTONPRESSED);
        Invalidate();
        return 0;
      case TCM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tooltips);
      case TCM_SETTOOLTIPS:
        tooltips = reinterpret_cast<HWND>(w);
        return 0;
      case TCM_SETITEMEXTRA:
        return TRUE;
      case TCM_REMOVEIMAGE: {
        int gone = static_cast<int>(w);
        for (TabItem& t : items) {
          if (t.image == gone) t.image = -1;
          else if (t.image > gone) --t.image;
        }
        Invalidate();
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

  static void Apply(TabItem& t, const TCITEMA& item) {
    if ((item.mask & TCIF_TEXT) && item.pszText && item.pszText != LPSTR_TEXTCALLBACKA) t.text = item.pszText;
    if (item.mask & TCIF_IMAGE) t.image = item.iImage;
    if (item.mask & TCIF_PARAM) t.param = item.lParam;
    if (item.mask & TCIF_STATE) t.state = (t.state & ~item.dwStateMask) | (item.dwState & item.dwStateMask);
  }

  void DrawTab(HDC dc, RECT r, const TabItem& t, bool selected, bool last) {
    (void)last;
    COLORREF light = GetSysColor(COLOR_3DHILIGHT), shadow = GetSysColor(COLOR_3DSHADOW),
             dark = GetSysColor(COLOR_3DDKSHADOW), face = GetSysColor(COLOR_3DFACE);
    FillSolid(dc, RECT{r.left, r.top, r.right, r.bottom}, face);
    // Left and top in the light colour with a cut corner, right in the
    // shadow colours.
    FillSolid(dc, RECT{r.left, r.top + 2, r.left + 1, r.bottom}, light);
    FillSolid(dc, RECT{r.left + 1, r.top + 1, r.left + 2, r.top + 2}, light);
    FillSolid(dc, RECT{r.left + 2, r.top, r.right - 2, r.top + 1}, light);
    FillSolid(dc, RECT{r.right - 2, r.top + 1, r.right - 1, r.top + 2}, dark);
    FillSolid(dc, RECT{r.right - 1, r.top + 2, r.right, r.bottom}, dark);
    FillSolid(dc, RECT{r.right - 2, r.top + 2, r.right - 1, r.bottom}, shadow);
    RECT tr{r.left + padding.cx, r.top, r.right - padding.cx, r.bottom};
    if (t.image >= 0 && images) {
      int cx = 0, cy = 0;
      ImageList_GetIconSize(images, &cx, &cy);
      ImageList_Draw(images, t.image, dc, tr.left, r.top + (r.bottom - r.top - cy) / 2, ILD_TRANSPARENT);
      tr.left += cx + 3;
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    if (t.state & TCIS_HIGHLIGHTED) FillSolid(dc, RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom}, GetSysColor(COLOR_HIGHLIGHT));
    if (t.state & TCIS_HIGHLIGHTED) SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (selected) OffsetRect(&tr, 0, -1);
    DrawLabel(dc, t.text.c_str(), tr, format, Enabled());
    if (selected && Focused()) {
      RECT calc{0, 0, 0, 0};
      DrawTextA(dc, t.text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
      int w = calc.right - calc.left, h = calc.bottom - calc.top;
      int cx = (tr.left + tr.right) / 2, cy = (tr.top + tr.bottom) / 2;
      RECT f{cx - w / 2 - 2, cy - h / 2 - 1, cx - w / 2 + w + 2, cy - h / 2 + h + 1};
      DrawFocusRect(dc, &f);
    }
  }

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT c = Client();
    int h = RowHeight();
    // The strip of the tabs, then the frame of the page area.
    FillSolid(dc, RECT{0, 0, c.right, h}, GetSysColor(COLOR_3DFACE));
    RECT frame{0, h, c.right, c.bottom};
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    auto rects = Rects();
    int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    // The arrows draw themselves over the end of the row.
    if (Scrolling()) {
      const RECT a = ArrowsRect();
      ExcludeClipRect(dc, a.left, 0, a.right, h);
    }
    for (int i = first; i < Count(); ++i) {
      if (i == cur) continue;
      DrawTab(dc, rects[static_cast<size_t>(i)], items[static_cast<size_t>(i)], false, i + 1 == Count());
    }
    if (Valid(cur) && cur >= first) {
      RECT r = rects[static_cast<size_t>(cur)];
      r.left -= 2, r.right += 2, r.top -= 2, r.bottom += 1;
      DrawTab(dc, r, items[static_cast<size_t>(cur)], true, cur + 1 == Count());
      // The selected tab opens into the page: no frame line below it.
      FillSolid(dc, RECT{r.left + 1, h, r.right - 2, h + 2}, GetSysColor(COLOR_3DFACE));
    }
    RestoreDC(dc, saved);
  }
};

}  // namespace

void RegisterTab() {
  RegisterControlClass(WC_TABCONTROL, ControlProc<Tab>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, nullptr, -1);
}

}  // namespace kesuctl
