// "Button": push and default push buttons, check boxes (two- and
// three-state, automatic or not), radio buttons with their group, group
// boxes and owner-drawn buttons.
#include "ctlint.h"

namespace kesuctl {

namespace {

constexpr int kBox = 13;  // side of a check box or radio circle

// Window messages enter through Handle. A press starts by mouse or space bar, shows through
// SetPushed and ends in Click, which changes the state of the automatic kinds and tells the
// parent; BM_CLICK goes to Click directly. SetPushed and SetCheck repaint on a change, and Paint
// draws from the stored state.
class Button : public Control {
 public:
  using Control::Control;

  UINT check = BST_UNCHECKED;
  bool pushed = false;     // drawn pressed (mouse held over it or space down)
  // Goes with the mouse capture. It has to be cleared before the capture is released, or
  // WM_CAPTURECHANGED would take the release for a loss.
  bool tracking = false;   // the mouse is held after a press on the button
  // Set by the space key going down here, so that a key release whose press went to another window
  // does not click.
  bool spaceDown = false;
  // The image handles stay the caller's: BM_SETIMAGE hands back the old one and this class does
  // not delete either.
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;

  // The type is a number within the mask, not a set of flags, so compare the whole value instead
  // of testing bits.
  DWORD Type() const { return Style() & BS_TYPEMASK; }
  bool IsPush() const {
    DWORD t = Type();
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_PUSHBOX;
  }
  bool IsCheck() const {
    DWORD t = Type();
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
  }
  bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
  bool IsGroup() const { return Type() == BS_GROUPBOX; }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    switch (m) {
      case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, m, w, l);
        Invalidate();
        return r;
      }
      case WM_ENABLE:
        // Disabling in the middle of a press drops it. Since pushed is cleared too, releasing the
        // mouse or the space bar afterwards does not click.
        if (!w) EndTracking();
        Invalidate();
        return 0;
      case WM_NCHITTEST:
        // The mouse passes through a group box to the sibling windows below it, which would
        // otherwise be covered.
        if (IsGroup()) return HTTRANSPARENT;
        return DefWindowProcA(hwnd, m, w, l);
      case WM_GETDLGCODE:
        // CheckInGroup asks siblings for this code and looks for DLGC_RADIOBUTTON, so both radio
        // types must keep that bit.
        switch (Type()) {
          case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
          case BS_PUSHBUTTON:
          case BS_PUSHBOX:
          case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
          case BS_RADIOBUTTON:
          case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
          case BS_GROUPBOX: return DLGC_STATIC;
          case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
          default: return DLGC_BUTTON;
        }
      case WM_LBUTTONDOWN:
      // With CS_DBLCLKS the second of two quick presses arrives as a double click. It is handled
      // as a press too, or every second quick click would be lost.
      case WM_LBUTTONDBLCLK:
        if (IsGroup()) return 0;
        if (m == WM_LBUTTONDBLCLK && (Style() & BS_NOTIFY) && !IsPush()) Command(BN_DOUBLECLICKED);
        SetFocus(hwnd);
        // SetFocus runs the handlers of other windows, which may destroy this button; no capture
        // may be taken after that.
        if (Gone()) return 0;
        SetCapture(hwnd);
        tracking = true;
        SetPushed(true);
        return 0;
      case WM_MOUSEMOVE:
        if (tracking) {
          // Under capture the mouse can be left of or above the button. The signed macros keep
          // such coordinates negative, so dragging out lifts the button and dragging back presses
          // it again.
          POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
          RECT c = Client();
          SetPushed(PtInRect(&c, pt) != FALSE);
        }
        return 0;
      case WM_LBUTTONUP: {
        if (!tracking) return 0;
        // Read before EndTracking, which clears pushed. A release outside the button ends the
        // press without a click.
        bool inside = pushed;
        EndTracking();
        if (inside) Click();
        return 0;
      }
      case WM_CAPTURECHANGED:
        // Another window took the capture: the press is cancelled, with no click.
        if (tracking && reinterpret_cast<HWND>(l) != hwnd) {
          tracking = false;
          SetPushed(false);
        }
        return 0;
      case WM_KEYDOWN:
        if (w == VK_SPACE && !IsGroup()) {
          // Auto-repeat sends this again while the key is held; SetPushed ignores the repeats.
          spaceDown = true;
          SetPushed(true);
          return 0;
        }
        return DefWindowProcA(hwnd, m, w, l);
      case WM_KEYUP:
        if (w == VK_SPACE && spaceDown) {
          spaceDown = false;
          bool was = pushed;
          SetPushed(false);
          if (was) Click();
          return 0;
        }
        return DefWindowProcA(hwnd, m, w, l);
      case WM_CHAR:
        // The check state by key, for plain check boxes.
        if (IsCheck() && (w == '+' || w == '=' || w == '-')) {
          SetCheck(w == '-' ? BST_UNCHECKED : BST_CHECKED);
          Command(BN_CLICKED);
          return 0;
        }
        return 0;
      case WM_SETFOCUS:
        Invalidate();
        if (Style() & BS_NOTIFY) Command(BN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        spaceDown = false;
        // While the mouse is held, the pressed look belongs to the mouse and stays until its
        // release or the loss of the capture.
        if (!tracking) SetPushed(false);
        Invalidate();
        if (!Gone() && (Style() & BS_NOTIFY)) Command(BN_KILLFOCUS);
        return 0;
      case BM_GETCHECK:
        return IsCheck() || IsRadio() || (Style() & BS_PUSHLIKE) ? check : 0;
      case BM_SETCHECK: {
        UINT value = static_cast<UINT>(w);
        // Types with two states have no third one: BST_INDETERMINATE (2) on a BS_AUTOCHECKBOX is
        // stored as BST_CHECKED (1). No BN_CLICKED follows, so a program can set the state without
        // hearing itself.
        if (value == BST_INDETERMINATE && Type() != BS_3STATE && Type() != BS_AUTO3STATE) value = BST_CHECKED;
        if (!IsCheck() && !IsRadio()) return 0;
        SetCheck(value);
        return 0;
      }
      case BM_GETSTATE:
        // The check state fills the two low bits and the others lie above: checked (1) with the
        // focus (8) gives 9.
        return check | (pushed ? BST_PUSHED : 0) | (Focused() ? BST_FOCUS : 0);
      case BM_SETSTATE:
        // Changes the look only; neither Click nor a notification follows.
        SetPushed(w != 0);
        return 0;
      case BM_SETSTYLE: {
        // Takes just the type from w. Alignment, WS_GROUP and the other style bits of the window
        // survive the change.
        DWORD style = (Style() & ~BS_TYPEMASK) | (static_cast<DWORD>(w) & BS_TYPEMASK);
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
        if (LOWORD(l)) Invalidate();
        return 0;
      }
      case BM_CLICK:
        if (!Enabled() || IsGroup()) return 0;
        SetFocus(hwnd);
        if (Gone()) return 0;
        Click();
        return 0;
      case BM_SETIMAGE: {
        LRESULT old;
        if (w == 1 /* IMAGE_ICON */) {
          old = reinterpret_cast<LRESULT>(icon);
          icon = reinterpret_cast<HICON>(l);
        } else {
          old = reinterpret_cast<LRESULT>(bitmap);
          bitmap = reinterpret_cast<HBITMAP>(l);
        }
        Invalidate();
        // The caller gets the previous handle back and can free it or set it again later.
        return old;
      }
      case BM_GETIMAGE:
        return w == 1 ? reinterpret_cast<LRESULT>(icon) : reinterpret_cast<LRESULT>(bitmap);
      case WM_ERASEBKGND:
        // Claims the erasing as done, because the paint methods fill what they need; erasing first
        // would flicker.
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      default:
        return Default(m, w, l);
    }
  }

  void EndTracking() {
    // Cleared first: ReleaseCapture sends WM_CAPTURECHANGED at once, and that handler must find no
    // press to cancel.
    tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    SetPushed(false);
  }

  void SetPushed(bool on) {
    // Mouse moves call this constantly during a press; without the test each would repaint the
    // button.
    if (pushed == on) return;
    pushed = on;
    Invalidate();
  }

  void SetCheck(UINT value) {
    if (check == value) return;
    check = value;
    Invalidate();
  }

  // What a click does: automatic kinds change their state, then the parent
  // hears BN_CLICKED.
  void Click() {
    switch (Type()) {
      case BS_AUTOCHECKBOX:
        SetCheck(check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
      case BS_AUTO3STATE:
        // Goes round unchecked, checked, indeterminate and back to unchecked.
        SetCheck(check == BST_UNCHECKED ? BST_CHECKED : check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
        break;
      case BS_AUTORADIOBUTTON:
        CheckInGroup();
        break;
      default:
        break;
    }
    // CheckInGroup sends messages to other windows, so the button may be gone by now. The manual
    // types arrive here unchanged and leave the new state to the parent.
    if (!Gone()) Command(BN_CLICKED);
  }

  // Checks this radio button and clears the other radio buttons of its
  // group (the siblings from the last WS_GROUP before it to the next one).
  void CheckInGroup() {
    SetCheck(BST_CHECKED);
    HWND parent = Parent();
    if (!parent) return;
    HWND first = hwnd;
    // Walks back to the start of the group. For siblings A (WS_GROUP), B, C, D (WS_GROUP) and a
    // click on C, it stops at A; the loop below then clears A and B, skips C and ends at D.
    // Without WS_GROUP the first sibling starts the group.
    while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
      HWND prev = GetWindow(first, GW_HWNDPREV);
      if (!prev) break;
      first = prev;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
      // The first window carries WS_GROUP itself, so only a later one with it ends the group.
      if (h != first && (GetWindowLongA(h, GWL_STYLE) & WS_GROUP)) break;
      if (h == hwnd) continue;
      // The dialog code picks out radio buttons, so a check box or a label within the group keeps
      // its state.
      if (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }

  UINT TextFormat(bool push) const {
    DWORD style = Style();
    UINT f = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER likewise combines top and bottom,
    // so the masked value is compared as a whole. Without horizontal bits push buttons centre and
    // the others stay left.
    DWORD h = style & BS_CENTER;
    if (h == BS_LEFT) f |= DT_LEFT;
    else if (h == BS_RIGHT) f |= DT_RIGHT;
    else if (h == BS_CENTER || (h == 0 && push)) f |= DT_CENTER;
    DWORD v = style & BS_VCENTER;
    // DT_VCENTER and DT_BOTTOM work on single lines only; DrawContent places wrapped text itself.
    if (!(style & BS_MULTILINE)) {
      if (v == BS_TOP) f |= DT_TOP;
      else if (v == BS_BOTTOM) f |= DT_BOTTOM;
      else f |= DT_VCENTER;
    }
    return f;
  }

  void DrawContent(HDC dc, RECT r, bool push) {
    if (icon && (Style() & BS_ICON)) {
      // At most 32 pixels, less in a small button: a space of 50 by 20 gives an icon of 20,
      // centred.
      int size = std::min<int>(32, std::min(r.right - r.left, r.bottom - r.top));
      DrawIconEx(dc, r.left + (r.right - r.left - size) / 2, r.top + (r.bottom - r.top - size) / 2, icon, size, size,
                 0, nullptr, DI_NORMAL);
      return;
    }
    if (bitmap) {
      BITMAP bm{};
      GetObjectA(bitmap, sizeof(bm), &bm);
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, bitmap);
      BitBlt(dc, r.left + (r.right - r.left - bm.bmWidth) / 2, r.top + (r.bottom - r.top - bm.bmHeight) / 2,
             bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      // The bitmap must leave the memory DC before that is deleted, so its owner can use or delete
      // it again.
      SelectObject(mem, old);
      DeleteDC(mem);
      return;
    }
    std::string text = Text();
    UINT f = TextFormat(push);
    if (Style() & BS_MULTILINE) {
      // Centre the wrapped block vertically.
      RECT calc = r;
      // Measures in a copy, since DT_CALCRECT changes the rectangle. Text 26 high in a space of 40
      // starts 7 lower; text too tall starts at the top edge.
      int h = DrawTextA(dc, text.c_str(), -1, &calc, f | DT_CALCRECT);
      int top = r.top + std::max(0, static_cast<int>((r.bottom - r.top - h) / 2));
      r.top = top;
    }
    DrawLabel(dc, text.c_str(), r, f, Enabled());
  }

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT r = Client();
    DWORD type = Type();
    if (type == BS_OWNERDRAW) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_BUTTON;
      dis.CtlID = static_cast<UINT>(Id());
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (pushed ? ODS_SELECTED : 0) | (Focused() ? ODS_FOCUS : 0) | (Enabled() ? 0 : ODS_DISABLED);
      dis.hwndItem = hwnd;
      dis.hDC = dc;
      dis.rcItem = r;
      // SendMessageA returns after the parent has drawn, so the structure can live on the stack
      // and the DC is still valid meanwhile.
      if (HWND parent = Parent()) SendMessageA(parent, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
      return;
    }
    if (IsPush() || (Style() & BS_PUSHLIKE)) {
      PaintPush(dc, r);
    } else if (IsGroup()) {
      PaintGroup(dc, r);
    } else {
      PaintCheck(dc, r);
    }
  }

  void PaintPush(HDC dc, RECT r) {
    HBRUSH bg = ControlColor(*this, dc, WM_CTLCOLORBTN);
    FillRect(dc, &r, bg);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    bool isDefault = Type() == BS_DEFPUSHBUTTON;
    if (isDefault) {
      HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
      FrameRect(dc, &r, frame);
      DeleteObject(frame);
      // The button proper moves inside the default frame, so the face, text and focus rectangle do
      // not cover it.
      InflateRect(&r, -1, -1);
    }
    bool checked = (Style() & BS_PUSHLIKE) && check != BST_UNCHECKED;
    UINT state = DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (checked ? DFCS_CHECKED : 0) | (Enabled() ? 0 : DFCS_INACTIVE);
    if (pushed && isDefault) {
      // A pressed default button shows a flat shadow frame.
      HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_3DSHADOW));
      FillSolid(dc, r, GetSysColor(COLOR_3DFACE));
      FrameRect(dc, &r, shadow);
      DeleteObject(shadow);
    } else {
      DrawFrameControl(dc, &r, DFC_BUTTON, state);
    }
    RECT text = r;
    InflateRect(&text, -4, -3);
    // The content moves down and right by one pixel along with the sunken look.
    if (pushed || checked) OffsetRect(&text, 1, 1);
    DrawContent(dc, text, true);
    if (Focused()) {
      RECT f = r;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
  }

  void PaintCheck(HDC dc, RECT r) {
    HBRUSH bg = ControlColor(*this, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, bg);
    bool right = (Style() & BS_LEFTTEXT) != 0;
    // Centres the box: in a height of 20 it starts at 3 and ends at 16.
    int top = r.top + (r.bottom - r.top - kBox) / 2;
    RECT box = right ? RECT{r.right - kBox, top, r.right, top + kBox} : RECT{r.left, top, r.left + kBox, top + kBox};
    UINT state = IsRadio() ? DFCS_BUTTONRADIO : (Type() == BS_3STATE || Type() == BS_AUTO3STATE) && check == BST_INDETERMINATE
                                                    ? DFCS_BUTTON3STATE
                                                    : DFCS_BUTTONCHECK;
    if (check != BST_UNCHECKED) state |= DFCS_CHECKED;
    if (pushed) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
    RECT text = right ? RECT{r.left, r.top, box.left - 4, r.bottom} : RECT{box.right + 4, r.top, r.right, r.bottom};
    DrawContent(dc, text, false);
    if (Focused()) {
      std::string s = Text();
      RECT calc = text;
      // Measures without the vertical flags, then centres by hand. Text 16 high in a height of 20
      // spans 2 to 18, and the focus rectangle, one pixel larger, 1 to 19.
      DrawTextA(dc, s.c_str(), -1, &calc, (TextFormat(false) & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
      int h = calc.bottom - calc.top, w = calc.right - calc.left;
      RECT f{text.left - 1, text.top + (text.bottom - text.top - h) / 2 - 1, text.left + w + 1,
             text.top + (text.bottom - text.top - h) / 2 + h + 1};
      if (!s.empty()) DrawFocusRect(dc, &f);
    }
  }

  // A group box lies above the controls it groups: it draws only its frame
  // and its title, never its inside.
  void PaintGroup(HDC dc, RECT r) {
    HBRUSH bg = ControlColor(*this, dc, WM_CTLCOLORSTATIC);
    std::string text = Text();
    int h = LineHeight(dc);
    RECT frame{r.left, r.top + h / 2, r.right, r.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!text.empty()) {
      RECT calc{0, 0, 0, 0};
      DrawTextA(dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
      // The title gets 2 pixels of background on each side, which cut the frame line behind it. A
      // text 50 wide fills 7 to 61 and starts at 9.
      RECT t{r.left + 7, r.top, r.left + 7 + (calc.right - calc.left) + 4, r.top + h};
      if (t.right > r.right - 2) t.right = r.right - 2;
      FillRect(dc, &t, bg);
      RECT inner = t;
      inner.left += 2;
      DrawLabel(dc, text.c_str(), inner, DT_SINGLELINE | DT_LEFT | DT_TOP, Enabled());
    }
  }
};

}  // namespace

void RegisterButton() {
  // Since content is placed relative to the size, CS_HREDRAW and CS_VREDRAW repaint the whole
  // button when it is resized.
  RegisterControlClass(WC_BUTTON, ControlProc<Button>, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, nullptr, -1);
}

}  // namespace kesuctl
