// Window objects: creation and destruction order, geometry, visibility,
// texts, window data, focus and capture.
#include <cstring>

#include "testsupport.h"

namespace {

using Seq = std::vector<std::pair<HWND, UINT>>;

// Top gets its WM_PARENTNOTIFY only once Child runs, so that message stands last in its list. The
// filter names the messages of interest; others that arrive in between do not disturb the
// comparison.
TEST_F(WindowTest, CreationSendsTheMessagesOfWindowsInOrder) {
  HWND top = Top(10, 20, 200, 100, WS_POPUP);
  HWND child = Child(top, 7, 5, 5, 50, 20);
  EXPECT_EQ(Recorder::Messages(top, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}));
  // The child carries WS_VISIBLE and is told so with WM_SHOWWINDOW after its first size and move,
  // although its parent is still hidden. The parent was made without WS_VISIBLE, and the message
  // is left out of its list.
  EXPECT_EQ(Recorder::Messages(child, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
            (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
  // For a creation, WM_PARENTNOTIFY packs the event in the low word of wParam, the child's
  // identifier in the high word, and the child's handle in lParam.
  const RecordedMessage* notify = Recorder::Last(top, WM_PARENTNOTIFY);
  ASSERT_NE(notify, nullptr);
  EXPECT_EQ(LOWORD(notify->wParam), WM_CREATE);
  EXPECT_EQ(HIWORD(notify->wParam), 7);
  EXPECT_EQ(reinterpret_cast<HWND>(notify->lParam), child);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  char name[32];
  // The returned length leaves out the closing zero: "top" gives 3.
  EXPECT_EQ(GetWindowTextA(top, name, sizeof(name)), 3);
  EXPECT_STREQ(name, "top");
}

TEST_F(WindowTest, DestructionGoesDownWithDestroyAndUpWithNcDestroy) {
  HWND top = Top(0, 0, 200, 200, WS_POPUP);
  HWND a = Child(top, 1, 0, 0, 10, 10);
  HWND a1 = Child(a, 11, 0, 0, 5, 5);
  HWND b = Child(top, 2, 20, 0, 10, 10);
  Recorder::Log().clear();
  EXPECT_TRUE(DestroyWindow(top));
  // The tree is top with a and b, and a1 below a. WM_DESTROY visits a parent before its children,
  // WM_NCDESTROY the children before their parent, and the first WM_NCDESTROY comes only after the
  // whole tree has had WM_DESTROY. A handler of WM_DESTROY can therefore still reach its child
  // windows.
  EXPECT_EQ(Recorder::Sequence({WM_DESTROY, WM_NCDESTROY}),
            (Seq{{top, WM_DESTROY}, {a, WM_DESTROY}, {a1, WM_DESTROY}, {b, WM_DESTROY},
                 {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {b, WM_NCDESTROY}, {top, WM_NCDESTROY}}));
  for (HWND h : {top, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(top));
  // Handles are never handed out again.
  HWND again = Top(0, 0, 10, 10);
  // A stale handle kept by a caller must not come to name a window made later, so the new handle
  // has to differ from all four destroyed ones.
  for (HWND h : {top, a, a1, b}) EXPECT_NE(again, h);
}

TEST_F(WindowTest, DestroyingAChildNotifiesTheParentFirstAndOwnedWindowsGoFirst) {
  HWND owner = Top(0, 0, 100, 100, WS_POPUP);
  // Without WS_CHILD the window handed over as parent becomes the owner. The new window stays a
  // top-level one, and GetParent answers the owner for such a popup.
  HWND owned = CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
  HWND child = Child(owner, 3, 0, 0, 10, 10);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner);
  Recorder::Log().clear();
  DestroyWindow(child);
  EXPECT_EQ(Recorder::Sequence({WM_PARENTNOTIFY, WM_DESTROY}), (Seq{{owner, WM_PARENTNOTIFY}, {child, WM_DESTROY}}));
  Recorder::Log().clear();
  DestroyWindow(owner);
  // The owned window goes completely by itself before the owner gets its own WM_DESTROY, unlike a
  // child, whose WM_DESTROY follows that of its parent.
  EXPECT_EQ(Recorder::Sequence({WM_DESTROY}), (Seq{{owned, WM_DESTROY}, {owner, WM_DESTROY}}));
}

TEST_F(WindowTest, CreateFailsWhenCreateAnswersMinusOneOrTheClassIsUnknown) {
  // Only WM_CREATE is answered here. For other messages the handler returns false, so that
  // WM_NCCREATE still reaches DefWindowProcA and the creation gets as far as WM_CREATE.
  Recorder::OnMessage() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_CREATE) return false;
    *r = -1;
    return true;
  };
  int before = KesuWindowCount();
  EXPECT_EQ(Top(0, 0, 10, 10), nullptr);
  EXPECT_EQ(KesuWindowCount(), before);
  // The handle of the failed window was never returned, so the messages are asked for without one.
  // The half-made window still gets both destruction messages, which lets a window procedure
  // release what it allocated in WM_NCCREATE.
  EXPECT_EQ(Recorder::Messages(nullptr, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  // With the handler gone, the next creation can fail only because of its class name.
  Recorder::OnMessage() = nullptr;
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, ClientAreaFollowsBordersCaptionAndScrollBars) {
  struct Case {
    DWORD style;
    DWORD exStyle;
    // Captions and frames move the origin as well as the far edges. With WS_CAPTION the client
    // starts at (3, 22) and ends at (197, 97), which leaves 194 x 75. Scroll bars take 16 pixels
    // from the right and the bottom only: 200 - 16 = 184 and 100 - 16 = 84.
    RECT client;  // in window coordinates
  } cases[] = {
      {WS_POPUP, 0, {0, 0, 200, 100}},
      {WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
      {WS_POPUP | WS_CAPTION, 0, {3, 22, 197, 97}},
      {WS_POPUP | WS_THICKFRAME, 0, {4, 4, 196, 96}},
      {WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 198, 98}},
      {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 184, 84}},
  };
  for (const Case& c : cases) {
    HWND h = CreateWindowExA(c.exStyle, "Recorder", "", c.style, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    RECT rc;
    GetClientRect(h, &rc);
    // GetClientRect answers in client coordinates, which start at 0, so right and bottom are the
    // width and height themselves.
    EXPECT_EQ(rc.right, c.client.right - c.client.left) << std::hex << c.style;
    EXPECT_EQ(rc.bottom, c.client.bottom - c.client.top) << std::hex << c.style;
    POINT p{0, 0};
    ClientToScreen(h, &p);
    // The client origin on the screen is the window's place plus the frame: with WS_CAPTION 100 +
    // 3 = 103 and 50 + 22 = 72.
    EXPECT_EQ(p.x, 100 + c.client.left);
    EXPECT_EQ(p.y, 50 + c.client.top);
    RECT adjusted = {0, 0, rc.right, rc.bottom};
    // The reverse way: the client size grown by the frame must give the window's width again, for
    // WS_CAPTION 194 + 3 + 3 = 200. AdjustWindowRectEx makes no room for scroll bars, so the case
    // with them would stay at 184 and is left out of the width check.
    AdjustWindowRectEx(&adjusted, c.style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, c.exStyle);
    if (!(c.style & WS_VSCROLL)) {
      EXPECT_EQ(adjusted.right - adjusted.left, 200);
    }
    DestroyWindow(h);
  }
}

TEST_F(WindowTest, CoordinatesMapBetweenNestedWindows) {
  HWND top = Top(100, 100, 400, 300, WS_POPUP | WS_BORDER);
  HWND a = Child(top, 1, 10, 20, 100, 100, WS_CHILD | WS_VISIBLE | WS_BORDER);
  HWND b = Child(a, 2, 5, 5, 30, 30);
  RECT r;
  GetWindowRect(b, &r);
  // A child's place counts from the client area of its parent, so each border on the way adds one
  // pixel. The sums come to 117 and 127.
  EXPECT_EQ(r.left, 100 + 1 + 10 + 1 + 5);
  EXPECT_EQ(r.top, 100 + 1 + 20 + 1 + 5);
  POINT p{3, 4};
  // The result is relative to the client area of `top`, so the border of `top` does not count, but
  // that of `a` does: (3, 4) becomes (19, 30).
  MapWindowPoints(b, top, &p, 1);
  EXPECT_EQ(p.x, 3 + 5 + 1 + 10);
  EXPECT_EQ(p.y, 4 + 5 + 1 + 20);
  POINT s{r.left + 2, r.top + 2};
  ScreenToClient(b, &s);
  EXPECT_EQ(s.x, 2);
  EXPECT_EQ(s.y, 2);
  // In client coordinates of `top`, `a` covers x from 10 to 109 and y from 20 to 119, so the first
  // point hits it. A point over no child answers the parent itself, and one outside the client
  // area answers null.
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{15, 25}), a);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{300, 250}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 0}), nullptr);
}

TEST_F(WindowTest, SetWindowPosSendsChangesAndOnlyTheMovesAndSizesThatHappened) {
  HWND top = Top(0, 0, 300, 300, WS_POPUP);
  HWND c = Child(top, 1, 10, 10, 50, 50);
  Recorder::Log().clear();
  // SWP_NOSIZE makes the zero width and height irrelevant, and the old y is passed again, so x
  // alone changes from 10 to 20.
  SetWindowPos(c, nullptr, 20, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(Recorder::Messages(c, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  EXPECT_EQ(Recorder::Last(c, WM_MOVE)->lParam, MAKELPARAM(20, 10));
  Recorder::Log().clear();
  // The place is the one the window already has, so WM_SIZE must come without a WM_MOVE.
  MoveWindow(c, 20, 10, 70, 40, TRUE);
  EXPECT_EQ(Recorder::Messages(c, {WM_MOVE, WM_SIZE}), (std::vector<UINT>{WM_SIZE}));
  EXPECT_EQ(Recorder::Last(c, WM_SIZE)->lParam, MAKELPARAM(70, 40));
  Recorder::Log().clear();
  SetWindowPos(c, nullptr, 20, 10, 70, 40, SWP_NOZORDER);
  EXPECT_TRUE(Recorder::Messages(c, {WM_MOVE, WM_SIZE}).empty());
  // A handler of WM_WINDOWPOSCHANGING may change the new place.
  Recorder::OnMessage() = [c](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
    // The lParam points at the WINDOWPOS the system goes on to use, so writing to it changes the
    // outcome: the requested width 100 becomes 33 while the height stays 100. The handler returns
    // false so that the default handling still runs.
    if (h == c && m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 33;
    return false;
  };
  MoveWindow(c, 0, 0, 100, 100, TRUE);
  RECT rc;
  GetClientRect(c, &rc);
  EXPECT_EQ(rc.right, 33);
  EXPECT_EQ(rc.bottom, 100);
}

TEST_F(WindowTest, ZOrderDecidesSiblingsAndWindowFromPoint) {
  HWND top = Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND first = Child(top, 1, 0, 0, 100, 100);
  HWND second = Child(top, 2, 50, 50, 100, 100);
  // Siblings start in the order of their creation, the first one on top. The two overlap from (50,
  // 50) to (99, 99), and (60, 60) lies in both, so the z-order alone decides who is hit there.
  EXPECT_EQ(GetWindow(top, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), first);
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(top, GW_CHILD), second);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), second);
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), first);
  // A hidden window is passed over, although it stays on top in the z-order.
  ShowWindow(second, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), first);
  EXPECT_EQ(WindowFromPoint(POINT{250, 250}), top);
}

TEST_F(WindowTest, VisibilityFollowsTheParentsAndShowWindowTellsTheWindow) {
  HWND top = Top(0, 0, 100, 100, WS_POPUP);
  HWND c = Child(top, 1, 0, 0, 10, 10);
  EXPECT_FALSE(IsWindowVisible(c));
  // The style bit is the child's own and stays set. IsWindowVisible also asks the parents, which
  // is why the two answers differ while `top` is hidden.
  EXPECT_TRUE(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE);
  Recorder::Log().clear();
  // ShowWindow answers whether the window was visible before the call, not whether it worked:
  // first FALSE, then TRUE.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(c));
  EXPECT_EQ(Recorder::Last(top, WM_SHOWWINDOW)->wParam, static_cast<WPARAM>(TRUE));
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));  // already visible: nothing more
  EXPECT_EQ(Recorder::Messages(top, {WM_SHOWWINDOW}).size(), 1u);
  ShowWindow(top, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(c));
}

TEST_F(WindowTest, TextsAreCutAtCharacterBoundaries) {
  HWND h = Top(0, 0, 10, 10);
  // The literal is split before "e" because "e" is a hexadecimal digit and would otherwise be read
  // as part of the escape \x9F. The text has 7 bytes, as the two characters outside ASCII take two
  // each.
  SetWindowTextA(h, "Gr\xC3\xB6\xC3\x9F" "e");  // "Größe"
  EXPECT_EQ(GetWindowTextLengthA(h), 7);
  char buf[5];
  EXPECT_EQ(GetWindowTextA(h, buf, sizeof(buf)), 4);  // "Grö" and the zero fill it
  EXPECT_STREQ(buf, "Gr\xC3\xB6");
  char small[4];
  // Three bytes would fit beside the zero, but the third is the first half of a two-byte
  // character, so the copy stops after "Gr".
  EXPECT_EQ(GetWindowTextA(h, small, sizeof(small)), 2);
  EXPECT_STREQ(small, "Gr");
  char one[1];
  EXPECT_EQ(GetWindowTextA(h, one, 1), 0);
  EXPECT_EQ(one[0], '\0');
}

// A subclass procedure that passes everything on and doubles the answer to WM_USER. It learns the
// procedure to call through WM_USER + 1, which has to reach it before any other message, because
// `next` is null until then.
LRESULT CALLBACK Doubler(HWND h, UINT m, WPARAM w, LPARAM l) {
  static WNDPROC* next = nullptr;
  if (m == WM_USER + 1) {
    next = reinterpret_cast<WNDPROC*>(l);
    return 0;
  }
  if (m == WM_USER) return 2 * CallWindowProcA(*next, h, m, w, l);
  return CallWindowProcA(*next, h, m, w, l);
}

TEST_F(WindowTest, WindowDataAndSubclassing) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Recorder::Proc;
  // Offsets count in bytes: with an 8-byte LONG_PTR, 16 extra bytes hold values at 0 and 8, and
  // offset 16 is the first one outside.
  wc.cbWndExtra = 16;
  wc.lpszClassName = "WithExtra";
  RegisterClassA(&wc);
  HWND h = Top(0, 0, 10, 10, WS_POPUP, "WithExtra");
  SetWindowLongPtrA(h, 8, 0x1234);
  EXPECT_EQ(GetWindowLongPtrA(h, 8), 0x1234);
  EXPECT_EQ(GetWindowLongPtrA(h, 16), 0);  // past the extra bytes
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&wc));
  EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&wc));
  EXPECT_TRUE(SetPropA(h, "key", reinterpret_cast<HANDLE>(5)));
  EXPECT_EQ(GetPropA(h, "key"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(RemovePropA(h, "key"), reinterpret_cast<HANDLE>(5));
  EXPECT_EQ(GetPropA(h, "key"), nullptr);

  Recorder::OnMessage() = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
    if (m != WM_USER) return false;
    *r = static_cast<LRESULT>(w) + 1;
    return true;
  };
  // Doubler keeps the address of this variable rather than its value, so the variable is static
  // and outlives the test body.
  static WNDPROC previous = nullptr;
  previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Doubler)));
  SendMessageA(h, WM_USER + 1, 0, reinterpret_cast<LPARAM>(&previous));
  // The call runs through Doubler into Recorder::Proc and its handler: 20 + 1 = 21, doubled on the
  // way back to 42.
  EXPECT_EQ(SendMessageA(h, WM_USER, 20, 0), 42);
  // Subclassing replaced the procedure of this one window; the class keeps its own for windows
  // made later.
  EXPECT_EQ(GetClassLongPtrA(h, GCLP_WNDPROC), reinterpret_cast<ULONG_PTR>(Recorder::Proc));
  char cls[32];
  GetClassNameA(h, cls, sizeof(cls));
  EXPECT_STREQ(cls, "WithExtra");
  EXPECT_FALSE(UnregisterClassA("WithExtra", nullptr));  // a window of the class lives
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassA("WithExtra", nullptr));
}

TEST_F(WindowTest, StyleChangesAreAnnounced) {
  HWND h = Top(0, 0, 10, 10, WS_POPUP);
  Recorder::Log().clear();
  // WS_POPUP is the top bit of the DWORD, hence the casts to and from the signed LONG.
  SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
  EXPECT_EQ(Recorder::Messages(h, {WM_STYLECHANGING, WM_STYLECHANGED}),
            (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & WS_BORDER, static_cast<DWORD>(WS_BORDER));
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocusAndLeavesDisabledOrDestroyedWindows) {
  HWND top = Top(0, 0, 100, 100);
  HWND a = Child(top, 1, 0, 0, 10, 10);
  HWND b = Child(top, 2, 20, 0, 10, 10);
  SetFocus(a);
  Recorder::Log().clear();
  // SetFocus answers the window that had the focus before.
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(Recorder::Sequence({WM_KILLFOCUS, WM_SETFOCUS}), (Seq{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
  // Each message names the other window in wParam: the loser learns who gets the focus, the winner
  // who had it.
  EXPECT_EQ(reinterpret_cast<HWND>(Recorder::Last(a, WM_KILLFOCUS)->wParam), b);
  EXPECT_EQ(reinterpret_cast<HWND>(Recorder::Last(b, WM_SETFOCUS)->wParam), a);
  EXPECT_EQ(GetActiveWindow(), top);

  // Disabling the focused window leaves the focus nowhere instead of handing it to a sibling or
  // the parent.
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(IsWindowEnabled(b));
  EXPECT_TRUE(EnableWindow(b, TRUE));  // it was disabled

  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), nullptr);

  // A window that takes the focus elsewhere while it loses it wins.
  SetFocus(b);
  HWND c = Child(top, 3, 40, 0, 10, 10);
  Recorder::OnMessage() = [b, top](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    // This SetFocus runs nested inside the SetFocus(c) below. When it returns, the outer call must
    // notice that the focus has gone elsewhere and not give it to `c`. The test on `b` keeps the
    // handler from answering the other windows' messages.
    if (h == b && m == WM_KILLFOCUS) SetFocus(top);
    return false;
  };
  SetFocus(c);
  EXPECT_EQ(GetFocus(), top);
}

TEST_F(WindowTest, CaptureTellsTheWindowThatLosesIt) {
  HWND a = Top(0, 0, 10, 10);
  HWND b = Top(20, 0, 10, 10);
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(SetCapture(b), a);
  // The lParam names the new holder of the capture, and is zero when the capture is simply
  // released.
  EXPECT_EQ(reinterpret_cast<HWND>(Recorder::Last(a, WM_CAPTURECHANGED)->lParam), b);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Recorder::Last(b, WM_CAPTURECHANGED)->lParam, 0);
}

TEST_F(WindowTest, SetParentMovesAWindowIntoAnotherTree) {
  HWND host = Top(0, 0, 500, 500);
  HWND loose = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
  HWND inner = Child(loose, 5, 0, 0, 10, 10);
  // The answer is the previous parent, which for a top-level window is the desktop.
  EXPECT_EQ(SetParent(loose, host), GetDesktopWindow());
  EXPECT_EQ(GetParent(loose), host);
  EXPECT_TRUE(IsChild(host, inner));
  EXPECT_EQ(GetAncestor(inner, GA_ROOT), host);
  // `loose` now belongs to the tree of `host`, so it and its own child `inner` go with it.
  DestroyWindow(host);
  EXPECT_FALSE(IsWindow(loose));
  EXPECT_FALSE(IsWindow(inner));
}

TEST_F(WindowTest, TheScreenFollowsTheFixedClassicScheme) {
  // What painted controls and laid-out dialogs rely on.
  struct Colour {
    int index;
    COLORREF rgb;
  };
  for (const Colour& c : {Colour{COLOR_3DFACE, RGB(212, 208, 200)}, Colour{COLOR_3DLIGHT, RGB(212, 208, 200)},
                          Colour{COLOR_3DHIGHLIGHT, RGB(255, 255, 255)}, Colour{COLOR_3DSHADOW, RGB(128, 128, 128)},
                          Colour{COLOR_3DDKSHADOW, RGB(64, 64, 64)}, Colour{COLOR_WINDOW, RGB(255, 255, 255)},
                          Colour{COLOR_WINDOWTEXT, RGB(0, 0, 0)}, Colour{COLOR_HIGHLIGHT, RGB(10, 36, 106)},
                          Colour{COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}, Colour{COLOR_ACTIVECAPTION, RGB(10, 36, 106)},
                          Colour{COLOR_INFOBK, RGB(255, 255, 225)}, Colour{COLOR_GRAYTEXT, RGB(128, 128, 128)}}) {
    EXPECT_EQ(GetSysColor(c.index), c.rgb) << c.index;
  }
  // Indexes outside the table answer 0, which is also the value of black; the result alone does
  // not tell the two apart.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(1000), 0u);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1024);
  // The work area ends above the bottom of the screen, at the height SM_CYFULLSCREEN reports.
  EXPECT_EQ(work.bottom, GetSystemMetrics(SM_CYFULLSCREEN));
  EXPECT_LT(work.bottom, 768);
  // A window's scroll bar takes its width from the client area.
  HWND h = Top(0, 0, 200, 100, WS_POPUP | WS_VSCROLL);
  RECT client{};
  GetClientRect(h, &client);
  EXPECT_EQ(client.right, 200 - 16);
  DestroyWindow(h);
}

}  // namespace
