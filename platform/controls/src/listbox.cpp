// "ListBox" and the drop-down list of combo boxes ("ComboLBox"): items with
// data, single, multiple and extended selection, sorting, scrolling, the
// LB_ messages and LBN_ notifications.
#include <cmath>
#include <cstring>

#include "ctlint.h"
#include "listbox.h"

namespace kesuctl {

UINT ComboListMessage() {
  static UINT m = RegisterWindowMessageA("KesuComboListEvent");
  return m;
}

namespace {

class ListBox : public Control {
 public:
  using Control::Control;

  std::vector<ListItem> items;
  int cur = -1;    // the selection of a single-selection box
  int caret = 0;   // the focus item
  int anchor = -1;  // extended selection: where a shift range starts
  int top = 0;
  int itemHeight = 0;
  int hExtent = 0;
  bool tracking = false;
  HWND combo = nullptr;  // the combo box this list drops down for
  std::string typed;     // type-ahead search
  DWORD typedAt = 0;

  // The list drops down (it is a popup window of a combo box).
  bool Dropping() const { return combo && (Style() & WS_POPUP); }
  bool Multi() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0 && !combo; }
  bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0 && !combo; }
  int Count() const { return static_cast<int>(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  bool Notifies() const { return (Style() & LBS_NOTIFY) != 0 && !combo; }
  bool OwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool HasStrings() const { return !OwnerDraw() || (Style() & LBS_HASSTRINGS); }

  int ItemHeight() {
    if (itemHeight > 0) return itemHeight;
    MeasureScope m(*this);
    itemHeight = LineHeight(m.dc());
    if (OwnerDraw() && !combo) {
      MEASUREITEMSTRUCT mis{};
      mis.CtlType = ODT_LISTBOX;
      mis.CtlID = static_cast<UINT>(Id());
      mis.itemHeight = static_cast<UINT>(itemHeight);
      if (HWND parent = Parent()) SendMessageA(parent, WM_MEASUREITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&mis));
      if (mis.itemHeight > 0) itemHeight = static_cast<int>(mis.itemHeight);
    }
    return itemHeight;
  }
  int PageSize() {
    RECT r = Client();
    return std::max(1, static_cast<int>((r.bottom - r.top) / ItemHeight()));
  }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    if (m == ComboListMessage()) return 0;
    switch (m) {
      case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(l);
        char cls[16] = {};
        GetClassNameA(hwnd, cls, sizeof(cls));
        if (CompareNoCase(cls, WC_COMBOLBOX) == 0 && cs) combo = static_cast<HWND>(cs->lpCreateParams);
        // The drop-down list of a combo box keeps its own edge.
        if (!combo) SunkenEdgeInDialog();
        return DefWindowProcA(hwnd, m, w, l);
      }
      case WM_CREATE:
        UpdateScroll();
        return 0;
      case WM_SIZE:
        UpdateScroll();
        return 0;
      case WM_SETFONT:
        font = reinterpret_cast<HFONT>(w);
        itemHeight = 0;
        UpdateScroll();
        if (LOWORD(l)) Invalidate();
        return 0;
      case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
      case WM_MOUSEACTIVATE:
        return combo ? MA_NOACTIVATE : DefWindowProcA(hwnd, m, w, l);
      case WM_SETFOCUS:
        Invalidate();
        if (!combo) Command(LBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        Invalidate();
        if (!combo) Command(LBN_KILLFOCUS);
        return 0;
      case WM_ENABLE:
        Invalidate();
        return 0;
      case WM_LBUTTONDOWN:
        return MouseDown(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, static_cast<UINT>(w), false);
      case WM_LBUTTONDBLCLK:
        return MouseDown(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}, static_cast<UINT>(w), true);
      case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        int i = ItemAt(pt);
        if (combo) {
          // The dropped list follows the mouse.
          RECT c = Client();
          if (Dropping() && PtInRect(&c, pt) && Valid(i) && i != cur) SelectSingle(i, false);
          return 0;
        }
        if (tracking && Valid(i) && !Multi()) SelectSingle(i, true);
        return 0;
      }
      case WM_LBUTTONUP: {
        if (combo) {
          POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
          RECT c = Client();
          // A release over an item chooses it; elsewhere the list stays.
          if (Dropping() && PtInRect(&c, pt) && Valid(ItemAt(pt)))
            SendMessageA(combo, ComboListMessage(), KESU_COMBOLIST_CHOSEN, ItemAt(pt));
          return 0;
        }
        if (tracking) {
          tracking = false;
          if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
      }
      case WM_CAPTURECHANGED:
        tracking = false;
        return 0;
      case WM_KEYDOWN:
        KeyDown(static_cast<UINT>(w));
        return 0;
      case WM_CHAR:
        TypeAhead(static_cast<unsigned char>(w));
        return 0;
      case WM_VSCROLL:
        if (auto to = ScrollRowTarget(w, top, PageSize(), Count())) SetTop(*to);
        return 0;
      case WM_MOUSEWHEEL:
        SetTop(top - GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA * 3);
        return 0;

      case LB_ADDSTRING:
      case LB_INSERTSTRING: {
        ListItem item;
        if (HasStrings()) item.text = StringArg(l);
        else item.data = static_cast<ULONG_PTR>(l);
        int at;
        if (m == LB_ADDSTRING && (Style() & LBS_SORT) && HasStrings()) {
          at = 0;
          while (at < Count() && CompareNoCase(items[static_cast<size_t>(at)].text, item.text) <= 0) ++at;
        } else if (m == LB_ADDSTRING) {
          at = Count();
        } else {
          at = static_cast<int>(w);
          if (at < 0) at = Count();
          if (at > Count()) return LB_ERR;
        }
        items.insert(items.begin() + at, item);
        if (cur >= at) ++cur;
        if (caret >= at && Count() > 1 && caret < Count() - 1) ++caret;
        Changed();
        return at;
      }
      case LB_DELETESTRING: {
        int i = static_cast<int>(w);
        if (!Valid(i)) return LB_ERR;
        DeleteNotify(i);
        items.erase(items.begin() + i);
        if (cur == i) cur = -1;
        else if (cur > i) --cur;
        if (caret >= Count()) caret = std::max(0, Count() - 1);
        Changed();
        return Count();
      }
      case LB_RESETCONTENT:
        for (int i = 0; i < Count(); ++i) DeleteNotify(i);
        items.clear();
        cur = -1;
        caret = 0;
        top = 0;
        anchor = -1;
        Changed();
        return 0;
      case LB_GETCOUNT:
        return Count();
      case LB_GETTEXT: {
        int i = static_cast<int>(w);
        if (!Valid(i) || !l) return LB_ERR;
        const ListItem& it = items[static_cast<size_t>(i)];
        if (!HasStrings()) {
          std::memcpy(reinterpret_cast<void*>(l), &it.data, sizeof(it.data));
          return sizeof(it.data);
        }
        std::memcpy(reinterpret_cast<char*>(l), it.text.c_str(), it.text.size() + 1);
        return static_cast<LRESULT>(it.text.size());
      }
      case LB_GETTEXTLEN: {
        int i = static_cast<int>(w);
        if (!Valid(i)) return LB_ERR;
        return HasStrings() ? static_cast<LRESULT>(items[static_cast<size_t>(i)].text.size()) : sizeof(ULONG_PTR);
      }
      case LB_GETITEMDATA: {
        int i = static_cast<int>(w);
        return Valid(i) ? static_cast<LRESULT>(items[static_cast<size_t>(i)].data) : LB_ERR;
      }
      case LB_SETITEMDATA: {
        int i = static_cast<int>(w);
        if (!Valid(i)) return LB_ERR;
        items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(l);
        return TRUE;
      }
      case LB_GETCURSEL:
        return Multi() ? (Count() ? caret : LB_ERR) : cur;
      case LB_SETCURSEL: {
        if (Multi()) return LB_ERR;
        int i = static_cast<int>(w);
        if (!Valid(i)) {
          SelectSingle(-1, false);
          return i == -1 ? LB_ERR : LB_ERR;
        }
        SelectSingle(i, false);
        EnsureVisible(i);
        return i;
      }
      case LB_GETSEL: {
        int i = static_cast<int>(w);
        if (!Valid(i)) return LB_ERR;
        return Multi() ? (items[static_cast<size_t>(i)].selected ? 1 : 0) : (i == cur ? 1 : 0);
      }
      case LB_SETSEL: {
        if (!Multi()) return LB_ERR;
        int i = static_cast<int>(l);
        if (i == -1) {
          for (ListItem& it : items) it.selected = w != 0;
        } else if (Valid(i)) {
          items[static_cast<size_t>(i)].selected = w != 0;
          caret = i;
        } else {
          return LB_ERR;
        }
        Invalidate();
        return 0;
      }
      case LB_SELITEMRANGE:
      case LB_SELITEMRANGEEX: {
        if (!Multi()) return LB_ERR;
        int a, b;
        bool on;
        if (m == LB_SELITEMRANGE) {
          a = LOWORD(l), b = HIWORD(l), on = w != 0;
        } else {
          a = static_cast<int>(w), b = static_cast<int>(l), on = a <= b;
        }
        if (a > b) std::swap(a, b);
        for (int i = std::max(0, a); i <= std::min(b, Count() - 1); ++i) items[static_cast<size_t>(i)].selected = on;
        Invalidate();
        return 0;
      }
      case LB_GETSELCOUNT: {
        if (!Multi()) return LB_ERR;
        return std::count_if(items.begin(), items.end(), [](const ListItem& it) { return it.selected; });
      }
      case LB_GETSELITEMS: {
        if (!Multi()) return LB_ERR;
        int n = 0;
        auto* out = reinterpret_cast<int*>(l);
        for (int i = 0; i < Count() && n < static_cast<int>(w); ++i)
          if (items[static_cast<size_t>(i)].selected) out[n++] = i;
        return n;
      }
      case LB_FINDSTRING:
      case LB_FINDSTRINGEXACT:
      case LB_SELECTSTRING: {
        int found = Find(static_cast<int>(w), StringArg(l), m == LB_FINDSTRINGEXACT, static_cast<ULONG_PTR>(l));
        if (m == LB_SELECTSTRING && found >= 0) {
          if (Multi()) {
            items[static_cast<size_t>(found)].selected = true;
            caret = found;
            Invalidate();
          } else {
            SelectSingle(found, false);
          }
          EnsureVisible(found);
        }
        return found;
      }
      case LB_GETTOPINDEX:
        return top;
      case LB_SETTOPINDEX:
        if (static_cast<int>(w) >= Count() && Count() > 0) return LB_ERR;
        SetTop(static_cast<int>(w));
        return 0;
      case LB_GETCARETINDEX:
        return caret;
      case LB_SETCARETINDEX:
        if (!Valid(static_cast<int>(w))) return LB_ERR;
        caret = static_cast<int>(w);
        EnsureVisible(caret);
        Invalidate();
        return 0;
      case LB_GETITEMRECT: {
        int i = static_cast<int>(w);
        if (!Valid(i) && !(i == 0 && Count() == 0)) return LB_ERR;
        if (l) *reinterpret_cast<RECT*>(l) = ItemRect(i);
        return 1;
      }
      case LB_SETITEMHEIGHT:
        if (LOWORD(l) == 0 || LOWORD(l) > 255) return LB_ERR;
        itemHeight = LOWORD(l);
        UpdateScroll();
        Invalidate();
        return 0;
      case LB_GETITEMHEIGHT:
        return ItemHeight();
      case LB_ITEMFROMPOINT: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        int i = ItemAt(pt);
        RECT c = Client();
        bool outside = !PtInRect(&c, pt) || !Valid(i);
        if (!Valid(i)) i = std::max(0, Count() - 1);
        return MAKELRESULT(i, outside ? 1 : 0);
      }
      case LB_SETHORIZONTALEXTENT:
        hExtent = static_cast<int>(w);
        return 0;
      case LB_GETHORIZONTALEXTENT:
        return hExtent;
      case LB_SETCOLUMNWIDTH:
        return 0;
      case LB_SETTABSTOPS:
        return TRUE;
      case LB_DIR:
        return LB_ERR;
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      default:
        return Default(m, w, l);
    }
  }

  void DeleteNotify(int i) {
    if (!OwnerDraw() || combo) return;
    DELETEITEMSTRUCT d{};
    d.CtlType = ODT_LISTBOX;
    d.CtlID = static_cast<UINT>(Id());
    d.itemID = static_cast<UINT>(i);
    d.hwndItem = hwnd;
    d.itemData = items[static_cast<size_t>(i)].data;
    if (HWND parent = Parent()) SendMessageA(parent, WM_DELETEITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&d));
  }

  int Find(int after, const std::string& s, bool exact, ULONG_PTR data) const {
    int n = Count();
    if (n == 0) return LB_ERR;
    int start = (after < -1 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
      int i = (start + k) % n;
      const ListItem& it = items[static_cast<size_t>(i)];
      bool match = !HasStrings() ? it.data == data : exact ? CompareNoCase(it.text, s) == 0 : StartsWithNoCase(it.text, s);
      if (match) return i;
    }
    return LB_ERR;
  }

  void Changed() {
    if (top > std::max(0, Count() - 1)) top = std::max(0, Count() - 1);
    UpdateScroll();
    Invalidate();
  }

  void UpdateScroll() {
    if (!(Style() & WS_VSCROLL)) return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((Style() & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    si.nMax = std::max(0, Count() - 1);
    si.nPage = static_cast<UINT>(PageSize());
    si.nPos = top;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  }

  void SetTop(int t) {
    t = std::clamp(t, 0, std::max(0, Count() - PageSize()));
    if (t == top) return;
    top = t;
    UpdateScroll();
    Invalidate();
  }

  void EnsureVisible(int i) {
    if (!Valid(i)) return;
    int page = PageSize();
    if (i < top) SetTop(i);
    else if (i >= top + page) SetTop(i - page + 1);
  }

  RECT ItemRect(int i) {
    RECT c = Client();
    int h = ItemHeight();
    int y = (i - top) * h;
    return RECT{0, y, c.right, y + h};
  }

  int ItemAt(POINT pt) {
    int h = ItemHeight();
    int i = top + static_cast<int>(std::floor(static_cast<double>(pt.y) / h));
    if (pt.y < 0) i = top - 1;
    return std::clamp(i, -1, Count());
  }

  // Selects one item (or none with -1); `user` changes notify.
  void SelectSingle(int i, bool user) {
    if (i == cur && (i < 0 || i == caret)) return;
    cur = i;
    if (i >= 0) caret = i;
    EnsureVisible(i);
    Invalidate();
    if (user && Notifies()) Command(LBN_SELCHANGE);
  }

  LRESULT MouseDown(POINT pt, UINT keys, bool dbl) {
    if (!combo && !Focused()) SetFocus(hwnd);
    if (Gone()) return 0;
    RECT c = Client();
    if (combo) {
      if (!Dropping()) {
        // The list of a simple combo box: a click chooses.
        SetFocus(combo);
        if (Gone()) return 0;
        int i = ItemAt(pt);
        if (Valid(i) && i != cur) {
          SelectSingle(i, false);
          SendMessageA(combo, ComboListMessage(), KESU_COMBOLIST_MOVED, i);
        }
        return 0;
      }
      // A press outside the dropped list closes it without a choice.
      if (!PtInRect(&c, pt)) SendMessageA(combo, ComboListMessage(), KESU_COMBOLIST_CANCEL, 0);
      return 0;
    }
    int i = ItemAt(pt);
    if (!Valid(i)) return 0;
    if (Style() & LBS_NOSEL) return 0;
    if (Multi()) {
      bool ctrl = (keys & MK_CONTROL) != 0, shift = (keys & MK_SHIFT) != 0;
      if (!Extended() || ctrl) {
        items[static_cast<size_t>(i)].selected = !items[static_cast<size_t>(i)].selected;
        anchor = i;
      } else if (shift && anchor >= 0) {
        for (ListItem& it : items) it.selected = false;
        for (int k = std::min(anchor, i); k <= std::max(anchor, i); ++k) items[static_cast<size_t>(k)].selected = true;
      } else {
        for (ListItem& it : items) it.selected = false;
        items[static_cast<size_t>(i)].selected = true;
        anchor = i;
      }
      caret = i;
      Invalidate();
      if (Notifies()) Command(LBN_SELCHANGE);
    } else {
      SelectSingle(i, true);
      if (Gone()) return 0;
      tracking = true;
      SetCapture(hwnd);
    }
    if (dbl && !Gone() && Notifies()) Command(LBN_DBLCLK);
    return 0;
  }

  void KeyDown(UINT vk) {
    int n = Count();
    if (n == 0) return;
    int page = PageSize();
    int from = Multi() ? caret : (cur < 0 ? -1 : cur);
    int to;
    switch (vk) {
      case VK_UP: to = from - 1; break;
      case VK_DOWN: to = from + 1; break;
      case VK_PRIOR: to = from - page + 1; break;
      case VK_NEXT: to = from + page - 1; break;
      case VK_HOME: to = 0; break;
      case VK_END: to = n - 1; break;
      case VK_SPACE:
        if (Multi()) {
          items[static_cast<size_t>(caret)].selected = !items[static_cast<size_t>(caret)].selected;
          Invalidate();
          if (Notifies()) Command(LBN_SELCHANGE);
        }
        return;
      default:
        return;
    }
    to = std::clamp(to, 0, n - 1);
    if (Multi()) {
      caret = to;
      if (Extended()) {
        bool shift = GetKeyState(VK_SHIFT) < 0;
        for (ListItem& it : items) it.selected = false;
        if (!shift || anchor < 0) anchor = to;
        for (int k = std::min(anchor, to); k <= std::max(anchor, to); ++k) items[static_cast<size_t>(k)].selected = true;
        if (Notifies()) Command(LBN_SELCHANGE);
      }
      EnsureVisible(to);
      Invalidate();
      return;
    }
    if (to != cur) {
      SelectSingle(to, true);
      if (combo && !Gone()) SendMessageA(combo, ComboListMessage(), KESU_COMBOLIST_MOVED, to);
    }
  }

  void TypeAhead(unsigned char ch) {
    if (ch < 0x20) return;
    DWORD now = KesuGetClock();
    if (now - typedAt > 1000) typed.clear();
    typedAt = now;
    typed += static_cast<char>(ch);
    int from = Multi() ? caret : cur;
    int found = Find(typed.size() == 1 ? from : from - 1, typed, false, 0);
    if (found < 0) return;
    if (Multi()) {
      caret = found;
      EnsureVisible(found);
      Invalidate();
    } else if (found != cur) {
      SelectSingle(found, true);
      if (combo && !Gone()) SendMessageA(combo, ComboListMessage(), KESU_COMBOLIST_MOVED, found);
    }
  }

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT c = Client();
    HBRUSH bg = ControlColor(*this, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &c, bg);
    COLORREF text = Enabled() ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    SetBkMode(dc, TRANSPARENT);
    bool focused = Focused() || (combo && GetFocus() && (GetFocus() == combo || IsChild(combo, GetFocus())));
    for (int i = top; i < Count(); ++i) {
      RECT r = ItemRect(i);
      if (r.top >= c.bottom) break;
      const ListItem& it = items[static_cast<size_t>(i)];
      bool selected = Multi() ? it.selected : i == cur;
      if (OwnerDraw() && !combo) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = static_cast<UINT>(Id());
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (selected ? ODS_SELECTED : 0) | (focused && i == caret ? ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = it.data;
        if (HWND parent = Parent()) SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
        continue;
      }
      if (selected) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
      RECT tr = r;
      tr.left += 2;
      DrawTextA(dc, it.text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
      if (focused && i == caret && !combo) DrawFocusRect(dc, &r);
    }
  }
};

}  // namespace

void RegisterListBox() {
  RegisterControlClass(WC_LISTBOX, ControlProc<ListBox>, CS_DBLCLKS | CS_PARENTDC, nullptr, -1);
  RegisterControlClass(WC_COMBOLBOX, ControlProc<ListBox>, CS_DBLCLKS | CS_SAVEBITS, nullptr, -1);
}

}  // namespace kesuctl
