// "ToolbarWindow32": a row of buttons with images from an image list,
// separators (which may leave room for other controls), check buttons and
// groups, WM_COMMAND on a click, and tooltips that ask the parent for their
// texts.
#include <cstring>

#include "ctlint.h"

namespace kesuctl {

namespace {

// Keeps the buttons in one vector and lays them out left to right in a single row, so a button's
// place is computed from its predecessors whenever it is needed, not stored. TB_ messages find an
// entry by command id or by index, change it, and repaint; when rectangles or ids may have
// changed, the tooltip's tools are rebuilt too. A mouse press lives in pressed and pressedInside
// while the window holds the capture, and a release over the same button becomes a click. Painting
// and hit testing share ItemRect, so what is drawn and what can be clicked agree.
struct ToolButton {
  int image = 0;
  int id = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  DWORD_PTR data = 0;
  std::string text;
  int width = 0;  // a separator's width (0: the usual one)
};

// Commands, forwarded tooltip requests and state live here per window. Methods that change the
// order, ids, visibility or size of buttons must end in Changed(), since the tooltip keeps its own
// copy of the rectangles and ids; pure looks need just Invalidate().
class ToolBar : public Control {
 public:
  using Control::Control;

  std::vector<ToolButton> buttons;
  SIZE bitmapSize{16, 15};
  SIZE buttonSize{23, 22};
  // Set by TB_SETIMAGELIST and owned by the caller: WM_DESTROY leaves it alone and destroys
  // ownImages instead.
  HIMAGELIST images = nullptr;
  HIMAGELIST ownImages = nullptr;  // made from TB_ADDBITMAP bitmaps
  HWND tooltips = nullptr;
  // The window that gets WM_COMMAND and the tooltip requests. It starts as the parent at creation
  // and TB_SETPARENT can redirect it; when null, Target() falls back to the current parent.
  HWND notify = nullptr;
  // Index of the button held down by the mouse, -1 when there is none. This is separate from
  // TBSTATE_PRESSED, which the program sets by message.
  int pressed = -1;
  bool pressedInside = false;
  DWORD exStyle = 0;

  HWND Target() const { return notify ? notify : Parent(); }
  int Count() const { return static_cast<int>(buttons.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  // Buttons win over separators with the same id: separators are often all given id 0, which would
  // otherwise hide a real button with that id. The second pass still lets a separator be found,
  // for instance to set its width by id. Returns -1 when nothing matches, which callers test with
  // Valid().
  int IndexOf(int id) const {
    for (int i = 0; i < Count(); ++i)
      if (buttons[static_cast<size_t>(i)].id == id && !(buttons[static_cast<size_t>(i)].style & TBSTYLE_SEP)) return i;
    for (int i = 0; i < Count(); ++i)
      if (buttons[static_cast<size_t>(i)].id == id) return i;
    return -1;
  }

  // Walks the row and adds up widths until it reaches the index. With the default sizes, a button,
  // a plain separator and a button give the third x = 23 + 8 = 31, so its rectangle is {31, 2, 54,
  // 24}. An index outside the row gives an empty rectangle.
  RECT ItemRect(int index) {
    int x = 0, y = 2;
    for (int i = 0; i < Count(); ++i) {
      const ToolButton& b = buttons[static_cast<size_t>(i)];
      int w = 0;
      // A hidden item keeps its index but takes no width, so later buttons close up and PtInRect
      // can't hit its empty rectangle. A separator without a positive width of its own takes 8
      // pixels.
      if (!(b.state & TBSTATE_HIDDEN)) w = (b.style & TBSTYLE_SEP) ? (b.width > 0 ? b.width : 8) : buttonSize.cx;
      if (i == index) return RECT{x, y, x + w, y + buttonSize.cy};
      x += w;
    }
    return RECT{};
  }

  // Returns separators as well as buttons, so callers that care must check the style themselves.
  // Points above, below or beyond the row give -1.
  int At(POINT pt) {
    for (int i = 0; i < Count(); ++i) {
      RECT r = ItemRect(i);
      if (PtInRect(&r, pt)) return i;
    }
    return -1;
  }

  // Tooltips: one tool per button, texts asked from the parent.
  HWND Tips() {
    // Created at first need, and just for toolbars with TBSTYLE_TOOLTIPS. SyncTools must follow at
    // once, because changes made before this point had no tooltip to go to.
    if (!tooltips && (Style() & TBSTYLE_TOOLTIPS)) {
      tooltips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
      SyncTools();
    }
    return tooltips;
  }

  void SyncTools() {
    if (!tooltips) return;
    // Empties the control from the front: index 0 is read back to learn the window and id that
    // TTM_DELTOOLA matches on, then deleted, until the count reaches zero.
    while (SendMessageA(tooltips, TTM_GETTOOLCOUNT, 0, 0) > 0) {
      TOOLINFOA ti{};
      ti.cbSize = sizeof(ti);
      SendMessageA(tooltips, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&ti));
      SendMessageA(tooltips, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
    for (int i = 0; i < Count(); ++i) {
      const ToolButton& b = buttons[static_cast<size_t>(i)];
      if (b.style & TBSTYLE_SEP) continue;
      TOOLINFOA ti{};
      ti.cbSize = sizeof(ti);
      // The toolbar itself is the tool's window, so the tooltip's text request arrives here as
      // WM_NOTIFY and is passed on. The command id is the tool id, which tells the parent which
      // button is meant.
      ti.hwnd = hwnd;
      ti.uId = static_cast<UINT_PTR>(b.id);
      ti.rect = ItemRect(i);
      ti.lpszText = LPSTR_TEXTCALLBACKA;
      SendMessageA(tooltips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }

  void Changed() {
    SyncTools();
    Invalidate();
  }

  // A click releases over the button it pressed: check buttons change,
  // then the command goes out.
  void Click(int i) {
    ToolButton& b = buttons[static_cast<size_t>(i)];
    if (b.style & TBSTYLE_CHECK) {
      // Both bits are set here, check and group, so the button behaves like a radio button:
      // clicking it when it is already checked leaves it checked. A check button without the group
      // bit toggles.
      if ((b.style & TBSTYLE_GROUP) == TBSTYLE_GROUP) {
        SetGroupCheck(i);
      } else {
        b.state ^= TBSTATE_CHECKED;
      }
    }
    Invalidate();
    // The id is copied before the message goes out, because the receiver may add or delete buttons
    // and leave the reference b dangling. Nothing touches b afterwards.
    int id = b.id;
    if (HWND t = Target()) SendMessageA(t, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
  }

  // Checks one button of a check group and clears the others of its run.
  void SetGroupCheck(int i) {
    int first = i, last = i;
    auto inGroup = [&](int k) {
      const ToolButton& b = buttons[static_cast<size_t>(k)];
      return !(b.style & TBSTYLE_SEP) && (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    while (first > 0 && inGroup(first - 1)) --first;
    while (last + 1 < Count() && inGroup(last + 1)) ++last;
    for (int k = first; k <= last; ++k) {
      BYTE& s = buttons[static_cast<size_t>(k)].state;
      s = k == i ? (s | TBSTATE_CHECKED) : (s & ~TBSTATE_CHECKED);
    }
  }

  // Shared by the TB_ messages that switch one state bit. The result tells whether the id exists,
  // not whether anything changed; setting a flag that is already set returns TRUE without a
  // repaint.
  LRESULT SetFlag(int id, BYTE flag, bool on) {
    int i = IndexOf(id);
    if (!Valid(i)) return FALSE;
    ToolButton& b = buttons[static_cast<size_t>(i)];
    BYTE before = b.state;
    // Checking a group member has to clear its neighbours, so it can't be a plain bit change.
    // Unchecking takes the other branch and may leave the group with no button checked.
    if (flag == TBSTATE_CHECKED && on && (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
      SetGroupCheck(i);
    } else {
      b.state = on ? (b.state | flag) : (b.state & ~flag);
    }
    if (b.state != before) {
      // Hiding or showing shifts the buttons that follow, so the tooltip's rectangles have to be
      // rebuilt. The other flags alter just the look.
      if (flag == TBSTATE_HIDDEN) Changed();
      else Invalidate();
    }
    return TRUE;
  }

  LRESULT IsFlag(int id, BYTE flag) const {
    int i = IndexOf(id);
    if (!Valid(i)) return FALSE;
    return (buttons[static_cast<size_t>(i)].state & flag) ? TRUE : FALSE;
  }

  // A list given by the program takes precedence over the one built from TB_ADDBITMAP; setting it
  // back to null brings the built one into use again.
  HIMAGELIST Images() const { return images ? images : ownImages; }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_NCCREATE: {
        notify = GetParent(hwnd);
        return DefWindowProcA(hwnd, m, w, l);
      }
      case WM_DESTROY:
        if (tooltips) DestroyWindow(tooltips);
        tooltips = nullptr;
        if (ownImages) ImageList_Destroy(ownImages);
        ownImages = nullptr;
        return 0;
      case WM_NOTIFY: {
        // The tooltips ask for their texts: the parent answers.
        auto* h = reinterpret_cast<NMHDR*>(l);
        // Compared with the toolbar's own tooltip so that notifications from other child windows
        // are not sent on. The parent's result and its changes to the structure at l go straight
        // back to the tooltip.
        if (h && h->hwndFrom == tooltips && Target()) return SendMessageA(Target(), WM_NOTIFY, w, l);
        return 0;
      }
      case WM_MOUSEMOVE: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // Tips() rather than tooltips, as the first mouse move is what creates the tooltip. The
        // coordinates are signed, since a captured mouse can be left of or above the window.
        if (HWND tips = Tips()) {
          MSG msg{hwnd, m, w, l, 0, {0, 0}};
          SendMessageA(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        }
        if (pressed >= 0) {
          // While the button is held, sliding off it lifts it and sliding back pushes it down
          // again. Repainting happens just when that changes, not on each move.
          bool inside = At(pt) == pressed;
          if (inside != pressedInside) {
            pressedInside = inside;
            Invalidate();
          }
        }
        return 0;
      }
      case WM_LBUTTONDOWN:
      // With CS_DBLCLKS the second press of a fast pair arrives as a double click; handling it as
      // a press makes two quick clicks count twice.
      case WM_LBUTTONDBLCLK: {
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (tooltips) {
          MSG msg{hwnd, m, w, l, 0, {0, 0}};
          SendMessageA(tooltips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        }
        int i = At(pt);
        if (!Valid(i)) return 0;
        const ToolButton& b = buttons[static_cast<size_t>(i)];
        if ((b.style & TBSTYLE_SEP) || !(b.state & TBSTATE_ENABLED)) return 0;
        pressed = i;
        pressedInside = true;
        // The capture makes sure the release is seen even outside the window, without which the
        // button would stay down.
        SetCapture(hwnd);
        Invalidate();
        return 0;
      }
      case WM_LBUTTONUP: {
        if (pressed < 0) return 0;
        int i = pressed;
        bool inside = At(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}) == i;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: that handler then
        // sees no press to cancel. The index and the hit result were saved in locals for the click
        // below.
        pressed = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
        Invalidate();
        if (inside && Valid(i)) Click(i);
        return 0;
      }
      // Another window took the capture during a press, so the press is dropped and no command is
      // sent.
      case WM_CAPTURECHANGED:
        if (pressed >= 0) {
          pressed = -1;
          Invalidate();
        }
        return 0;
      case WM_RBUTTONUP:
        if (Notify(NM_RCLICK)) return 0;
        return DefWindowProcA(hwnd, m, w, l);
      case TB_BUTTONSTRUCTSIZE:
        return 0;
      case TB_SETPARENT: {
        HWND old = notify;
        notify = reinterpret_cast<HWND>(w);
        return reinterpret_cast<LRESULT>(old);
      }
      case TB_ENABLEBUTTON:
        return SetFlag(static_cast<int>(w), TBSTATE_ENABLED, LOWORD(l) != 0);
      case TB_CHECKBUTTON:
        return SetFlag(static_cast<int>(w), TBSTATE_CHECKED, LOWORD(l) != 0);
      case TB_PRESSBUTTON:
        return SetFlag(static_cast<int>(w), TBSTATE_PRESSED, LOWORD(l) != 0);
      case TB_HIDEBUTTON:
        return SetFlag(static_cast<int>(w), TBSTATE_HIDDEN, LOWORD(l) != 0);
      case TB_INDETERMINATE:
        return SetFlag(static_cast<int>(w), TBSTATE_INDETERMINATE, LOWORD(l) != 0);
      case TB_ISBUTTONENABLED:
        return IsFlag(static_cast<int>(w), TBSTATE_ENABLED);
      case TB_ISBUTTONCHECKED:
        return IsFlag(static_cast<int>(w), TBSTATE_CHECKED);
      case TB_ISBUTTONPRESSED:
        return IsFlag(static_cast<int>(w), TBSTATE_PRESSED);
      case TB_ISBUTTONHIDDEN:
        return IsFlag(static_cast<int>(w), TBSTATE_HIDDEN);
      case TB_ISBUTTONINDETERMINATE:
        return IsFlag(static_cast<int>(w), TBSTATE_INDETERMINATE);
      case TB_SETSTATE: {
        int i = IndexOf(static_cast<int>(w));
        if (!Valid(i)) return FALSE;
        buttons[static_cast<size_t>(i)].state = static_cast<BYTE>(LOWORD(l));
        Changed();
        return TRUE;
      }
      case TB_GETSTATE: {
        int i = IndexOf(static_cast<int>(w));
        return Valid(i) ? buttons[static_cast<size_t>(i)].state : -1;
      }
      case TB_ADDBITMAP: {
        auto* ab = reinterpret_cast<const TBADDBITMAP*>(l);
        if (!ab) return -1;
        // A small nID is a resource number to load from hInst; anything larger is a bitmap handle.
        HBITMAP bitmap = IS_INTRESOURCE(ab->nID) ? LoadBitmapA(ab->hInst, MAKEINTRESOURCE(ab->nID))
                                                 : reinterpret_cast<HBITMAP>(ab->nID);
        if (!bitmap) return -1;
        // The cell size is fixed when the first bitmap is added, so TB_SETBITMAPSIZE has to come
        // before TB_ADDBITMAP.
        if (!ownImages) ownImages = ImageList_Create(bitmapSize.cx, bitmapSize.cy, ILC_COLOR32 | ILC_MASK, 0, 4);
        // Light grey pixels become transparent. The result is the index of the first new picture,
        // which callers add to their own image numbers.
        int first = ImageList_AddMasked(ownImages, bitmap, RGB(192, 192, 192));
        // The image list has copied the pixels. A bitmap loaded above is deleted here, while a
        // handle passed in stays with the caller.
        if (IS_INTRESOURCE(ab->nID)) DeleteObject(bitmap);
        Invalidate();
        return first;
      }
      case TB_ADDBUTTONSA:
      case TB_INSERTBUTTONA: {
        if (m == TB_INSERTBUTTONA) {
          auto* b = reinterpret_cast<const TBBUTTON*>(l);
          if (!b) return FALSE;
          // A negative position or one past the end appends: with 3 buttons, inserting at 5 puts
          // the new one at index 3.
          int at = static_cast<int>(w) < 0 || static_cast<int>(w) > Count() ? Count() : static_cast<int>(w);
          buttons.insert(buttons.begin() + at, FromTB(*b));
        } else {
          auto* b = reinterpret_cast<const TBBUTTON*>(l);
          if (!b) return FALSE;
          for (WPARAM k = 0; k < w; ++k) buttons.push_back(FromTB(b[k]));
        }
        Changed();
        return TRUE;
      }
      case TB_DELETEBUTTON: {
        int i = static_cast<int>(w);
        if (!Valid(i)) return FALSE;
        buttons.erase(buttons.begin() + i);
        Changed();
        return TRUE;
      }
      case TB_GETBUTTON: {
        int i = static_cast<int>(w);
        auto* out = reinterpret_cast<TBBUTTON*>(l);
        if (!Valid(i) || !out) return FALSE;
        const ToolButton& b = buttons[static_cast<size_t>(i)];
        *out = TBBUTTON{};
        // Mirrors FromTB: for a separator iBitmap carries the width, not a picture number.
        out->iBitmap = (b.style & TBSTYLE_SEP) ? b.width : b.image;
        out->idCommand = b.id;
        out->fsState = b.state;
        out->fsStyle = b.style;
        out->dwData = b.data;
        return TRUE;
      }
      case TB_BUTTONCOUNT:
        return Count();
      case TB_COMMANDTOINDEX:
        return IndexOf(static_cast<int>(w));
      case TB_SETCMDID: {
        int i = static_cast<int>(w);
        if (!Valid(i)) return FALSE;
        buttons[static_cast<size_t>(i)].id = static_cast<int>(l);
        // The tooltip's tools are keyed by command id, so they are rebuilt even though no button
        // moves.
        Changed();
        return TRUE;
      }
      case TB_GETBITMAP: {
        int i = IndexOf(static_cast<int>(w));
        return Valid(i) ? buttons[static_cast<size_t>(i)].image : -1;
      }
      case TB_GETITEMRECT:
      case TB_GETRECT: {
        // The one message takes an index, the other a command id; the rest is the same.
        int i = m == TB_GETITEMRECT ? static_cast<int>(w) : IndexOf(static_cast<int>(w));
        auto* r = reinterpret_cast<RECT*>(l);
        if (!Valid(i) || !r) return FALSE;
        *r = ItemRect(i);
        return TRUE;
      }
      case TB_SETBUTTONSIZE:
        // A zero in either half leaves the size as it was, but the result is still TRUE.
        if (LOWORD(l) && HIWORD(l)) buttonSize = SIZE{LOWORD(l), HIWORD(l)};
        Changed();
        return TRUE;
      case TB_GETBUTTONSIZE:
        return MAKELRESULT(buttonSize.cx, buttonSize.cy);
      case TB_SETBUTTONWIDTH:
        return TRUE;
      case TB_SETBITMAPSIZE:
        bitmapSize = SIZE{LOWORD(l), HIWORD(l)};
        // Buttons grow to leave 7 pixels beyond the picture each way and never shrink here: 24x24
        // pictures raise the default 23x22 to 31x31. The starting sizes keep the same margin (16 +
        // 7, 15 + 7).
        if (buttonSize.cx < bitmapSize.cx + 7) buttonSize.cx = bitmapSize.cx + 7;
        if (buttonSize.cy < bitmapSize.cy + 7) buttonSize.cy = bitmapSize.cy + 7;
        Changed();
        return TRUE;
      case TB_AUTOSIZE: {
        if (Style() & CCS_NORESIZE) return 0;
        HWND parent = Parent();
        RECT pc{};
        if (parent) GetClientRect(parent, &pc);
        // Moves the bar to the parent's top left corner and stretches it across. The height adds 2
        // pixels above the buttons, where ItemRect starts them, and 2 below: 22 + 4 = 26.
        SetWindowPos(hwnd, nullptr, 0, 0, pc.right, buttonSize.cy + 4, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(Tips());
      case TB_SETTOOLTIPS:
        tooltips = reinterpret_cast<HWND>(w);
        SyncTools();
        return 0;
      case TB_SETIMAGELIST: {
        HIMAGELIST old = images;
        images = reinterpret_cast<HIMAGELIST>(l);
        Invalidate();
        return reinterpret_cast<LRESULT>(old);
      }
      case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(images);
      case TB_SETSTYLE:
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(l));
        Invalidate();
        return 0;
      case TB_GETSTYLE:
        return Style();
      case TB_SETEXTENDEDSTYLE: {
        DWORD old = exStyle;
        exStyle = static_cast<DWORD>(l);
        return old;
      }
      case TB_GETEXTENDEDSTYLE:
        return exStyle;
      case TB_GETBUTTONINFOA:
      case TB_SETBUTTONINFOA: {
        auto* info = reinterpret_cast<TBBUTTONINFOA*>(l);
        if (!info) return -1;
        // w is an index with TBIF_BYINDEX, otherwise a command id. A failed lookup gives -1 when
        // reading, as 0 is a valid index there, and FALSE when writing.
        int i = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(w) : IndexOf(static_cast<int>(w));
        if (!Valid(i)) return m == TB_GETBUTTONINFOA ? -1 : FALSE;
        ToolButton& b = buttons[static_cast<size_t>(i)];
        if (m == TB_GETBUTTONINFOA) {
          if (info->dwMask & TBIF_COMMAND) info->idCommand = b.id;
          if (info->dwMask & TBIF_IMAGE) info->iImage = b.image;
          if (info->dwMask & TBIF_STATE) info->fsState = b.state;
          if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
          if (info->dwMask & TBIF_LPARAM) info->lParam = b.data;
          // The width as laid out, so a hidden button reports 0. Writing TBIF_SIZE stores a width
          // that ItemRect uses for separators.
          if (info->dwMask & TBIF_SIZE) info->cx = static_cast<WORD>(ItemRect(i).right - ItemRect(i).left);
          if (info->dwMask & TBIF_TEXT) CopyOut(b.text, info->pszText, info->cchText);
          return i;
        }
        if (info->dwMask & TBIF_COMMAND) b.id = info->idCommand;
        if (info->dwMask & TBIF_IMAGE) b.image = info->iImage;
        if (info->dwMask & TBIF_STATE) b.state = info->fsState;
        if (info->dwMask & TBIF_STYLE) b.style = info->fsStyle;
        if (info->dwMask & TBIF_LPARAM) b.data = info->lParam;
        if (info->dwMask & TBIF_SIZE) b.width = info->cx;
        if ((info->dwMask & TBIF_TEXT) && info->pszText) b.text = info->pszText;
        Changed();
        return TRUE;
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

  static ToolButton FromTB(const TBBUTTON& t) {
    ToolButton b;
    b.id = t.idCommand;
    b.state = t.fsState;
    b.style = t.fsStyle;
    b.data = t.dwData;
    if (t.fsStyle & TBSTYLE_SEP) b.width = t.iBitmap;
    else b.image = t.iBitmap;
    // iString may hold a small number instead of a pointer; reading that as text would crash, so
    // just real pointers are copied.
    if (t.iString && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(t.iString))) b.text = reinterpret_cast<LPCSTR>(t.iString);
    return b;
  }

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT c = Client();
    FillSolid(dc, c, GetSysColor(COLOR_3DFACE));
    bool flat = (Style() & TBSTYLE_FLAT) != 0;
    HIMAGELIST list = Images();
    for (int i = 0; i < Count(); ++i) {
      const ToolButton& b = buttons[static_cast<size_t>(i)];
      if (b.state & TBSTATE_HIDDEN) continue;
      RECT r = ItemRect(i);
      if (b.style & TBSTYLE_SEP) {
        // A separator wider than 8 pixels is taken as room for another control and stays blank.
        // The line sits in the middle: a rectangle from 23 to 31 gives x = 26.
        if (flat && b.width <= 8) {
          int x = (r.left + r.right) / 2 - 1;
          RECT line{x, r.top + 1, x + 2, r.bottom - 1};
          DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
        }
        continue;
      }
      bool enabled = (b.state & TBSTATE_ENABLED) != 0;
      // Three causes look alike: the mouse holding the button while over it, a state set by the
      // program, and a check mark.
      bool down = (pressed == i && pressedInside) || (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED));
      if (b.state & TBSTATE_CHECKED && pressed != i) {
        // A checked button: sunken, with a light checkered face.
        FillSolid(dc, r, GetSysColor(COLOR_3DHILIGHT));
        // Starting one pixel further right on odd rows turns the columns of dots into a
        // checkerboard.
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left + (y & 1); x < r.right; x += 2) SetPixelV(dc, x, y, GetSysColor(COLOR_3DFACE));
      }
      if (down) {
        RECT e = r;
        DrawEdge(dc, &e, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
      } else if (!flat) {
        RECT e = r;
        DrawEdge(dc, &e, EDGE_RAISED, BF_RECT);
      }
      int off = down ? 1 : 0;
      // Centres the picture and shifts it by one pixel when down: a 16x15 picture in the first
      // 23x22 button is drawn at 3, 5, or at 4, 6 when pressed.
      int x = r.left + (r.right - r.left - bitmapSize.cx) / 2 + off;
      int y = r.top + (r.bottom - r.top - bitmapSize.cy) / 2 + off;
      // The text is drawn just when there is no usable picture, as with a missing list or an image
      // number out of range.
      if (list && b.image >= 0 && b.image < ImageList_GetImageCount(list)) {
        if (enabled) {
          ImageList_Draw(list, b.image, dc, x, y, ILD_TRANSPARENT);
        } else {
          // Disabled: the picture's shape embossed in the shadow colours.
          ImageList_DrawEx(list, b.image, dc, x + 1, y + 1, 0, 0, CLR_NONE, GetSysColor(COLOR_3DHILIGHT), ILD_BLEND50 | ILD_TRANSPARENT);
          ImageList_DrawEx(list, b.image, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_3DSHADOW), ILD_BLEND50 | ILD_TRANSPARENT);
        }
      } else if (!b.text.empty()) {
        RECT t = r;
        OffsetRect(&t, off, off);
        DrawLabel(dc, b.text.c_str(), t, DT_SINGLELINE | DT_CENTER | DT_VCENTER, enabled);
      }
    }
  }
};

}  // namespace

void RegisterToolBar() { RegisterControlClass(TOOLBARCLASSNAMEA, ControlProc<ToolBar>, CS_DBLCLKS, nullptr, -1); }

}  // namespace kesuctl
