// "ComboBox": simple, drop-down and drop-down-list combo boxes. The items
// live in a list window ("ComboLBox"): a child below the edit part for
// simple boxes, a popup window that drops down for the others. The edit
// part of simple and drop-down boxes is an "Edit" child with the id 1001.
#include <cstring>

#include "ctlint.h"
#include "listbox.h"

namespace kesuctl {

namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;
constexpr int kEdge = 3;  // sunken edge and padding around the field

// The list window holds the items and the highlight; the box forwards the CB_ messages to it and
// keeps only what concerns the pair. The highlight (Cur) may run ahead of committed, and CloseUp
// and SelectionMoved bring them together and tell the parent. Layout places the parts, FitHeight
// keeps the window at the height of its field.
class ComboBox : public Control {
 public:
  using Control::Control;

  HWND list = nullptr;
  HWND edit = nullptr;
  bool dropped = false;
  bool buttonDown = false;
  int dropHeight = 100;     // the height of the list when it drops
  // A minimum only: the list is at least as wide as the box, so 0 means the width of the box.
  int droppedWidth = 0;
  // 0 means not measured yet; FieldHeight then works it out from the font.
  int fieldHeight = 0;      // inner height of the selection field
  bool extendedUI = false;
  bool settingEdit = false;  // the combo box itself changes the edit's text
  // It is -1 for no selection. CloseUp compares it with the list to decide on CBN_SELCHANGE and,
  // on cancel, restores it.
  int committed = -1;        // the selection the parent knows of

  // The low two bits are a number from 1 to 3, so the kinds are compared, not tested as flags:
  // CBS_DROPDOWNLIST (3) contains the bits of both others.
  DWORD Kind() const { return Style() & 3; }
  bool Simple() const { return Kind() == CBS_SIMPLE; }
  bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }

  // Without a list the answer is CB_ERR, which has the same value as LB_ERR. Failures therefore
  // pass to the caller unchanged, also before creation and during destruction.
  LRESULT ToList(UINT m, WPARAM w, LPARAM l) const { return list ? SendMessageA(list, m, w, l) : CB_ERR; }
  int Cur() const { return static_cast<int>(ToList(LB_GETCURSEL, 0, 0)); }
  int Count() const { return static_cast<int>(ToList(LB_GETCOUNT, 0, 0)); }
  std::string ItemText(int i) const {
    LRESULT n = ToList(LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n < 0) return {};
    // One byte more for the terminator that LB_GETTEXT writes; it is cut off again below.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    ToList(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
  }

  int FieldHeight() {
    if (fieldHeight > 0) return fieldHeight;
    MeasureScope m(*this);
    fieldHeight = LineHeight(m.dc()) + 2;
    return fieldHeight;
  }
  int TotalFieldHeight() { return FieldHeight() + 2 * kEdge; }
  int ButtonWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }

  LRESULT Handle(UINT m, WPARAM w, LPARAM l) override {
    // This message number comes from a function call, so it cannot be a case label of the switch
    // below.
    if (m == ComboListMessage()) {
      if (w == KESU_COMBOLIST_CHOSEN) {
        // Moves the highlight first, because CloseUp takes the choice from the list.
        ToList(LB_SETCURSEL, static_cast<WPARAM>(l), 0);
        CloseUp(true);
      }
      if (w == KESU_COMBOLIST_CANCEL) CloseUp(false);
      if (w == KESU_COMBOLIST_MOVED) SelectionMoved();
      return 0;
    }
    switch (m) {
      case WM_NCCREATE: {
        // The box draws its own edge; its scroll-bar styles belong to the list.
        DWORD style = Style();
        // Create still finds WS_VSCROLL in the creation structure and gives it to the list, so
        // removing it here loses nothing.
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL)));
        return DefWindowProcA(hwnd, m, w, l);
      }
      case WM_CREATE:
        return Create(reinterpret_cast<CREATESTRUCTA*>(l));
      case WM_DESTROY:
        // A dropping list is a popup, not a child, so it is destroyed here; the list of a simple
        // box goes with its parent.
        if (list && !Simple()) DestroyWindow(list);
        list = nullptr;
        return 0;
      case WM_SETFONT:
        font = reinterpret_cast<HFONT>(w);
        // Forces a new measurement with the new font. It must come before the item height,
        // FitHeight and Layout, which all use FieldHeight.
        fieldHeight = 0;
        if (edit) SendMessageA(edit, WM_SETFONT, w, FALSE);
        if (list) {
          SendMessageA(list, WM_SETFONT, w, FALSE);
          SendMessageA(list, LB_SETITEMHEIGHT, 0, FieldHeight() - 2);
        }
        FitHeight();
        Layout();
        if (LOWORD(l)) Invalidate();
        return 0;
      case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(l);
        // A height beyond the field is the height of the dropped list.
        if (!Simple() && wp && !(wp->flags & SWP_NOSIZE) && wp->cy != TotalFieldHeight()) {
          // With a field of 24 in total, a height of 124 makes the list 100 high and the window
          // 24. A smaller height leaves dropHeight alone, but the window still gets 24.
          if (wp->cy > TotalFieldHeight()) dropHeight = wp->cy - TotalFieldHeight();
          wp->cy = TotalFieldHeight();
        }
        return 0;
      }
      case WM_SIZE:
        Layout();
        return 0;
      case WM_ENABLE:
        if (edit) EnableWindow(edit, w != 0);
        if (!w) CloseUp(false);
        Invalidate();
        return 0;
      case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        // While the list is down, Enter and Escape must reach the box instead of pressing a
        // dialog's buttons.
        if (dropped) code |= DLGC_WANTMESSAGE;
        return code;
      }
      case WM_SETFOCUS:
        // With an edit part the focus moves on to it, and its EN_SETFOCUS brings the parent
        // CBN_SETFOCUS; sending it here too would report it twice.
        if (edit) {
          SetFocus(edit);
          if (!Gone() && edit) SendMessageA(edit, EM_SETSEL, 0, -1);
        } else {
          Invalidate();
          Command(CBN_SETFOCUS);
        }
        return 0;
      case WM_KILLFOCUS: {
        HWND to = reinterpret_cast<HWND>(w);
        if (!edit) {
          // Focus going to the box's own list does not count as leaving.
          if (to != list) {
            CloseUp(false);
            if (!Gone()) Command(CBN_KILLFOCUS);
          }
          Invalidate();
        }
        return 0;
      }
      case WM_COMMAND:
        if (reinterpret_cast<HWND>(l) == edit && edit) EditNotification(HIWORD(w));
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        if (Simple()) return 0;
        POINT pt{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // The click gives the focus to the part that takes the typing. Focus handlers may destroy
        // the box, hence the test that follows.
        SetFocus(edit ? edit : hwnd);
        if (Gone()) return 0;
        RECT button = ButtonRect();
        // A drop-down list opens from anywhere in the field, as it has no text to edit; with an
        // edit part only the button opens it.
        if (DropList() || PtInRect(&button, pt)) {
          if (dropped) {
            CloseUp(true);
          } else {
            buttonDown = true;
            DropDown();
          }
        }
        return 0;
      }
      case WM_LBUTTONUP:
        if (buttonDown) {
          buttonDown = false;
          Invalidate();
        }
        return 0;
      case WM_KEYDOWN:
        KeyDown(static_cast<UINT>(w), false);
        return 0;
      case WM_SYSKEYDOWN:
        if (w == VK_DOWN || w == VK_UP) {
          // Alt with an up or down arrow does what F4 does: opens or closes the list.
          KeyDown(VK_F4, true);
          return 0;
        }
        return DefWindowProcA(hwnd, m, w, l);
      case WM_CHAR:
        if (w == '\r' || w == 0x1B) {
          // Enter accepts the highlighted item, Escape cancels.
          if (dropped) CloseUp(w == '\r');
          return 0;
        }
        if (DropList() && list) {
          SendMessageA(list, WM_CHAR, w, l);
        } else if (edit) {
          SendMessageA(edit, WM_CHAR, w, l);
        }
        return 0;
      case WM_MOUSEWHEEL:
        if (dropped && list) return SendMessageA(list, m, w, l);
        return DefWindowProcA(hwnd, m, w, l);
      case WM_SETTEXT: {
        std::string s = StringArg(l);
        if (!DropList()) {
          SetEditText(s);
          return TRUE;
        }
        // A drop-down list has no text of its own: setting it selects the item with exactly this
        // text, or fails with CB_ERR. Starting from -1 searches from the top.
        int i = static_cast<int>(ToList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), l));
        if (i < 0) return CB_ERR;
        SetCurSel(i);
        return TRUE;
      }
      case WM_GETTEXT: {
        // The text of the box is that of its edit part or, without one, that of the selected item.
        if (edit) return SendMessageA(edit, m, w, l);
        int i = Cur();
        return CopyOut(i >= 0 ? ItemText(i) : std::string(), reinterpret_cast<char*>(l), static_cast<int>(w));
      }
      case WM_GETTEXTLENGTH: {
        if (edit) return SendMessageA(edit, m, w, l);
        int i = Cur();
        return i >= 0 ? static_cast<LRESULT>(ItemText(i).size()) : 0;
      }

      case CB_ADDSTRING:
        return ToList(LB_ADDSTRING, w, l);
      case CB_INSERTSTRING:
        return ToList(LB_INSERTSTRING, w, l);
      case CB_DELETESTRING: {
        int before = Cur();
        LRESULT r = ToList(LB_DELETESTRING, w, l);
        if (r != CB_ERR && static_cast<int>(w) == before) committed = -1;
        Invalidate();
        return r;
      }
      case CB_RESETCONTENT:
        ToList(LB_RESETCONTENT, 0, 0);
        committed = -1;
        if (edit) SetEditText("");
        Invalidate();
        return CB_OKAY;
      case CB_GETCOUNT:
        return Count();
      case CB_GETCURSEL:
        return Cur();
      case CB_SETCURSEL:
        return SetCurSel(static_cast<int>(w));
      case CB_GETLBTEXT: {
        int i = static_cast<int>(w);
        if (i < 0 || i >= Count() || !l) return CB_ERR;
        return ToList(LB_GETTEXT, w, l);
      }
      case CB_GETLBTEXTLEN:
        return ToList(LB_GETTEXTLEN, w, l);
      case CB_FINDSTRING:
        return ToList(LB_FINDSTRING, w, l);
      case CB_FINDSTRINGEXACT:
        return ToList(LB_FINDSTRINGEXACT, w, l);
      case CB_SELECTSTRING: {
        int i = static_cast<int>(ToList(LB_FINDSTRING, w, l));
        if (i < 0) return CB_ERR;
        // Going through SetCurSel updates the edit part as well, and the parent gets no
        // CBN_SELCHANGE for a selection the program made.
        return SetCurSel(i);
      }
      case CB_GETITEMDATA:
        return ToList(LB_GETITEMDATA, w, l);
      case CB_SETITEMDATA:
        return ToList(LB_SETITEMDATA, w, l);
      case CB_GETTOPINDEX:
        return ToList(LB_GETTOPINDEX, w, l);
      case CB_SETTOPINDEX:
        return ToList(LB_SETTOPINDEX, w, l);
      case CB_SETHORIZONTALEXTENT:
        return ToList(LB_SETHORIZONTALEXTENT, w, l);
      case CB_GETHORIZONTALEXTENT:
        return ToList(LB_GETHORIZONTALEXTENT, w, l);
      case CB_INITSTORAGE:
        // Nothing is reserved ahead. With 3 items and a request for 50 the answer is 53.
        return Count() + static_cast<int>(w);
      case CB_LIMITTEXT:
        if (!edit) return CB_ERR;
        SendMessageA(edit, EM_LIMITTEXT, w, 0);
        return TRUE;
      case CB_GETEDITSEL: {
        if (!edit) return CB_ERR;
        return SendMessageA(edit, EM_GETSEL, w, l);
      }
      case CB_SETEDITSEL: {
        if (!edit) return CB_ERR;
        // Both ends are signed 16-bit values: a high word of 0xFFFF becomes -1, which EM_SETSEL
        // takes as the end of the text.
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(l))), static_cast<short>(HIWORD(l)));
        return TRUE;
      }
      case CB_SHOWDROPDOWN:
        if (w) DropDown();
        else CloseUp(false);
        return TRUE;
      case CB_GETDROPPEDSTATE:
        return dropped ? TRUE : FALSE;
      case CB_GETDROPPEDCONTROLRECT: {
        if (!l) return CB_ERR;
        RECT r{};
        GetWindowRect(hwnd, &r);
        // Counts the full drop height, although DropDown shows a shorter list when there are few
        // items.
        if (!Simple()) r.bottom += dropHeight;
        *reinterpret_cast<RECT*>(l) = r;
        return TRUE;
      }
      case CB_SETDROPPEDWIDTH:
        droppedWidth = std::max(0, static_cast<int>(w));
        // Answers with the width in effect: 80 asked on a box 120 wide gives 120.
        return SendMessageA(hwnd, CB_GETDROPPEDWIDTH, 0, 0);
      case CB_GETDROPPEDWIDTH: {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return std::max<LRESULT>(droppedWidth, r.right - r.left);
      }
      case CB_SETITEMHEIGHT: {
        int h = static_cast<int>(l);
        if (h <= 0 || h > 255) return CB_ERR;
        // Index -1 means the selection field, other values the items, which share one height. A
        // field height set here lasts until the next WM_SETFONT.
        if (static_cast<int>(w) == -1) {
          fieldHeight = h;
          FitHeight();
          Layout();
        } else {
          ToList(LB_SETITEMHEIGHT, 0, h);
        }
        Invalidate();
        return CB_OKAY;
      }
      case CB_GETITEMHEIGHT:
        return static_cast<int>(w) == -1 ? FieldHeight() : ToList(LB_GETITEMHEIGHT, 0, 0);
      case CB_SETEXTENDEDUI:
        extendedUI = w != 0;
        return CB_OKAY;
      case CB_GETEXTENDEDUI:
        return extendedUI ? TRUE : FALSE;
      case CB_SETLOCALE:
      case CB_GETLOCALE:
        return 0;
      case CB_DIR:
        return CB_ERR;
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT:
        Paint();
        return 0;
      default:
        return Default(m, w, l);
    }
  }

  LRESULT Create(CREATESTRUCTA* cs) {
    DWORD style = cs ? static_cast<DWORD>(cs->style) : Style();
    // The list gets its own style bits, translated from those of the box. LBS_NOINTEGRALHEIGHT
    // keeps it at the height DropDown or Layout gives it, without rounding to whole rows.
    DWORD listStyle = LBS_NOTIFY | (style & CBS_SORT ? LBS_SORT : 0) | ((style & CBS_HASSTRINGS) ? LBS_HASSTRINGS : 0) |
                      (cs && (cs->style & WS_VSCROLL) ? WS_VSCROLL : 0) |
                      ((style & CBS_DISABLENOSCROLL) ? LBS_DISABLENOSCROLL : 0) | LBS_NOINTEGRALHEIGHT;
    int total = cs ? cs->cy : 100;
    if (Kind() != CBS_DROPDOWNLIST) {
      DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                        ((style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
      // The size is provisional; Layout, called at the end, puts the parts in place.
      edit = CreateWindowExA(0, WC_EDIT, "", editStyle, 0, 0, 10, 10, hwnd,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), nullptr, nullptr);
    }
    if (Simple()) {
      // The last argument hands the box's window to the list as its creation parameter.
      list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_COMBOLBOX, "", WS_CHILD | WS_VISIBLE | listStyle, 0, 0, 10, 10, hwnd,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(kListId)), nullptr, hwnd);
    } else {
      list = CreateWindowExA(WS_EX_TOOLWINDOW, WC_COMBOLBOX, "", WS_POPUP | WS_BORDER | listStyle, 0, 0, 10, 10, hwnd,
                             nullptr, nullptr, hwnd);
      // The creation height covers field and list. It has to be split before FitHeight shrinks the
      // window: 124 with a field of 24 leaves 100 for the list.
      dropHeight = std::max(0, total - TotalFieldHeight());
      FitHeight();
    }
    // Returning -1 from WM_CREATE makes the creation of the box fail.
    if (!list) return -1;
    SendMessageA(list, LB_SETITEMHEIGHT, 0, FieldHeight() - 2);
    Layout();
    return 0;
  }

  void FitHeight() {
    if (Simple()) return;
    RECT r{};
    GetWindowRect(hwnd, &r);
    // Asks for exactly the field height, so WM_WINDOWPOSCHANGING does not take the change for a
    // new drop height.
    if (r.bottom - r.top != TotalFieldHeight())
      SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, TotalFieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  RECT ButtonRect() const {
    RECT c = Client();
    // Two pixels inside the window, clear of the sunken edge. With a client area of 100 by 24 and
    // a button 16 wide it spans 82 to 98, and the field of a dropping box ends at 81.
    return RECT{c.right - 2 - ButtonWidth(), 2, c.right - 2, c.bottom - 2};
  }

  RECT FieldRect() {
    RECT c = Client();
    if (Simple()) return RECT{0, 0, c.right, TotalFieldHeight()};
    return RECT{kEdge, kEdge, ButtonRect().left - 1, kEdge + FieldHeight()};
  }

  void Layout() {
    RECT c = Client();
    if (edit) {
      RECT f = FieldRect();
      if (Simple()) f = RECT{kEdge, kEdge, c.right - kEdge, kEdge + FieldHeight()};
      // The edit part starts one pixel lower and is one shorter, so its bottom stays on that of
      // the field.
      MoveWindow(edit, f.left, f.top + 1, f.right - f.left, f.bottom - f.top - 1, TRUE);
    }
    // The list of a simple box takes the height left below the field, or none if the box is too
    // low.
    if (Simple() && list) MoveWindow(list, 0, TotalFieldHeight(), c.right, std::max(0, static_cast<int>(c.bottom) - TotalFieldHeight()), TRUE);
  }

  void SetEditText(const std::string& s) {
    if (!edit) return;
    // The edit sends EN_UPDATE and EN_CHANGE from within SetWindowTextA. The flag keeps
    // EditNotification from reporting them to the parent as typing.
    settingEdit = true;
    SetWindowTextA(edit, s.c_str());
    settingEdit = false;
    if (GetFocus() == edit) SendMessageA(edit, EM_SETSEL, 0, -1);
  }

  LRESULT SetCurSel(int i) {
    // An index past the end clears the selection and the edit text, and the result is CB_ERR, as
    // it is when -1 is asked for.
    if (i >= Count()) i = -1;
    ToList(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    // Recorded as known at once, so a later CloseUp does not report the program's own selection as
    // a change.
    committed = Cur();
    if (edit) SetEditText(committed >= 0 ? ItemText(committed) : std::string());
    Invalidate();
    return i < 0 ? CB_ERR : i;
  }

  void EditNotification(UINT code) {
    switch (code) {
      case EN_CHANGE:
        if (!settingEdit) Command(CBN_EDITCHANGE);
        break;
      case EN_UPDATE:
        if (!settingEdit) Command(CBN_EDITUPDATE);
        break;
      case EN_SETFOCUS:
        Command(CBN_SETFOCUS);
        break;
      case EN_KILLFOCUS: {
        HWND to = GetFocus();
        // Focus moving between the parts of the box is no loss of focus for the parent.
        if (to != hwnd && to != list) {
          CloseUp(false);
          if (!Gone()) Command(CBN_KILLFOCUS);
        }
        break;
      }
      default:
        break;
    }
  }

  void DropDown() {
    if (dropped || Simple() || !list || !Enabled()) return;
    // Sent before the items are counted, because parents often fill the list on this notification.
    // They may also destroy the box, so that is tested next.
    Command(CBN_DROPDOWN);
    if (Gone() || !list) return;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    int width = std::max<int>(droppedWidth, wr.right - wr.left);
    int itemH = static_cast<int>(ToList(LB_GETITEMHEIGHT, 0, 0));
    int rows = std::max(1, Count());
    // As high as the items need, up to dropHeight; 2 is for the border. Three items of 16 need 50
    // of an allowed 100. The next line keeps room for one row even if dropHeight is 0.
    int height = std::min(dropHeight, rows * itemH + 2);
    height = std::max(height, itemH + 2);
    // Show the whole selection: at least the selected item fits.
    SetWindowPos(list, HWND_TOPMOST, wr.left, wr.bottom, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    dropped = true;
    // The list takes the mouse while it is down: a click elsewhere closes it.
    SetCapture(list);
    int cur = Cur();
    // Scrolls so that the selected item is the last visible row: at a height of 100 with items of
    // 16, six rows fit, and item 10 puts item 5 on top.
    if (cur >= 0) ToList(LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, cur - (height / itemH) + 1)), 0);
    Invalidate();
  }

  // Closes the list: with `ok` the highlighted item is the choice, else the
  // selection goes back to what it was.
  void CloseUp(bool ok) {
    if (!dropped) return;
    // Cleared first: releasing the capture and telling the parent can lead back here, and the
    // second call must then return at once.
    dropped = false;
    buttonDown = false;
    if (list) {
      if (GetCapture() == list) ReleaseCapture();
      ShowWindow(list, SW_HIDE);
    }
    Invalidate();
    int cur = Cur();
    if (ok) {
      // The edit part gets its new text before the parent hears of the choice, so a handler reads
      // the right one.
      if (edit && cur >= 0 && cur != committed) SetEditText(ItemText(cur));
      Command(CBN_SELENDOK);
    } else {
      if (cur != committed) {
        ToList(LB_SETCURSEL, static_cast<WPARAM>(committed), 0);
      }
      Command(CBN_SELENDCANCEL);
    }
    if (Gone()) return;
    Command(CBN_CLOSEUP);
    if (Gone()) return;
    // The parent may have set the selection itself on closing (a choice it
    // refused): the selection it knows of is then the one shown.
    cur = Cur();
    if (ok && cur != committed) {
      // Updated before the parent is told. If 2 was committed and 5 is accepted, the parent gets
      // CBN_SELENDOK, CBN_CLOSEUP and then CBN_SELCHANGE. If it sets 2 again during CBN_CLOSEUP,
      // both values are 2 and no CBN_SELCHANGE follows.
      committed = cur;
      Command(CBN_SELCHANGE);
    }
  }

  // The keyboard moved the selection in the list: the parent hears of each
  // move at once.
  void SelectionMoved() {
    int cur = Cur();
    if (edit && cur >= 0) SetEditText(ItemText(cur));
    Invalidate();
    if (cur != committed) {
      // With committed moved along, CloseUp does not report the same item a second time.
      committed = cur;
      Command(CBN_SELCHANGE);
    }
  }

  void KeyDown(UINT vk, bool alt) {
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
      if (Simple()) return;
      if (dropped) CloseUp(true);
      else DropDown();
      return;
    }
    if (vk == VK_RETURN || vk == VK_ESCAPE) {
      if (dropped) CloseUp(vk == VK_RETURN);
      return;
    }
    // In the extended interface the down arrow opens a closed list instead of changing the
    // selection.
    if (extendedUI && vk == VK_DOWN && !dropped && !Simple()) {
      DropDown();
      return;
    }
    if (vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_HOME || vk == VK_END) {
      // With the list up, Home and End are left to the caret in the edit part.
      if (!DropList() && !dropped && !Simple() && (vk == VK_HOME || vk == VK_END)) return;
      // The list handles the movement even while hidden, so the arrows also change the selection
      // of a closed box.
      if (list) SendMessageA(list, WM_KEYDOWN, vk, 0);
    }
  }

  void Paint() {
    PaintScope p(*this);
    HDC dc = p.dc();
    if (!dc) return;
    RECT c = Client();
    if (Simple()) {
      HBRUSH bg = ControlColor(*this, dc, WM_CTLCOLORSTATIC);
      FillRect(dc, &c, bg);
      // A simple box draws only the edge around its field; the edit and list children paint the
      // rest.
      RECT f{0, 0, c.right, TotalFieldHeight()};
      DrawEdge(dc, &f, EDGE_SUNKEN, BF_RECT);
      return;
    }
    RECT all = c;
    // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill below does not paint
    // over it.
    DrawEdge(dc, &all, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    bool enabled = Enabled();
    HBRUSH bg = ControlColor(*this, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    FillRect(dc, &all, bg);
    RECT b = ButtonRect();
    UINT state = DFCS_SCROLLCOMBOBOX | (buttonDown && dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &b, DFC_SCROLL, state);
    // For a drop-down box the edit child shows the text, so just the drop-down list draws its
    // selected item.
    if (!DropList()) return;
    RECT f = FieldRect();
    int cur = Cur();
    // While the list is down the highlight is shown there, and the field is drawn plain.
    bool focused = Focused() && !dropped;
    if (focused) {
      RECT hl = f;
      FillSolid(dc, hl, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    if (cur >= 0) {
      std::string s = ItemText(cur);
      RECT t = f;
      t.left += 2;
      SetBkMode(dc, TRANSPARENT);
      // DT_NOPREFIX shows an ampersand in an item as it is, instead of underlining the next
      // letter.
      DrawTextA(dc, s.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (focused) DrawFocusRect(dc, &f);
  }
};

}  // namespace

void RegisterComboBox() {
  // CS_DBLCLKS makes quick second presses arrive as WM_LBUTTONDBLCLK, which Handle treats like a
  // first press.
  RegisterControlClass(WC_COMBOBOX, ControlProc<ComboBox>, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, nullptr, -1);
}

}  // namespace kesuctl
