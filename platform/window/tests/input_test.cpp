// Simulated input: hit testing, capture, double clicks, wheel and keys.
#include "testsupport.h"

namespace {

class InputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    top_ = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE);
    left_ = Child(top_, 1, 10, 10, 100, 100);
    inner_ = Child(left_, 11, 20, 20, 30, 30);
    right_ = Child(top_, 2, 150, 10, 100, 100, WS_CHILD | WS_VISIBLE, "RecorderNoDbl");
    KesuPumpMessages();
    Recorder::Log().clear();
  }
  HWND top_, left_, inner_, right_;
};

TEST_F(InputTest, AClickReachesTheDeepestChildUnderThePointInItsClientCoordinates) {
  KesuClick(inner_, 5, 6);
  const RecordedMessage* down = Recorder::Last(inner_, WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->lParam, MAKELPARAM(5, 6));
  EXPECT_EQ(down->wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(Recorder::Messages(inner_, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN,
                               WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONUP}));
  EXPECT_EQ(Recorder::Last(inner_, WM_LBUTTONUP)->wParam & MK_LBUTTON, 0u);
  EXPECT_EQ(Recorder::Last(left_, WM_LBUTTONDOWN), nullptr);
  // A point in `left` beside `inner` goes to `left`.
  KesuClick(left_, 80, 80);
  EXPECT_EQ(Recorder::Last(left_, WM_LBUTTONDOWN)->lParam, MAKELPARAM(80, 80));
  POINT cursor;
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 100 + 10 + 80);
}

TEST_F(InputTest, TransparentAndDisabledWindowsAreHandledLikeWindows) {
  Recorder::OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (h != inner_ || m != WM_NCHITTEST) return false;
    *r = HTTRANSPARENT;
    return true;
  };
  KesuClick(inner_, 5, 5);
  EXPECT_EQ(Recorder::Last(inner_, WM_LBUTTONDOWN), nullptr);
  EXPECT_EQ(Recorder::Last(left_, WM_LBUTTONDOWN)->lParam, MAKELPARAM(25, 25));
  Recorder::OnMessage() = nullptr;
  Recorder::Log().clear();
  EnableWindow(left_, FALSE);
  KesuClick(inner_, 5, 5);
  EXPECT_TRUE(Recorder::Messages(nullptr, {WM_LBUTTONDOWN}).empty());
}

TEST_F(InputTest, TheCaptureWindowTakesEveryMouseMessageOfADrag) {
  Recorder::OnMessage() = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (h == left_ && m == WM_LBUTTONDOWN) SetCapture(h);
    if (h == left_ && m == WM_LBUTTONUP) ReleaseCapture();
    return false;
  };
  KesuDrag(left_, POINT{10, 10}, POINT{190, 50}, 3);
  std::vector<LPARAM> moves;
  for (const RecordedMessage& m : Recorder::Log()) {
    if (m.hwnd == left_ && m.message == WM_MOUSEMOVE) moves.push_back(m.lParam);
  }
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves.back(), MAKELPARAM(190, 50));  // over `right`, still to `left`
  EXPECT_EQ(Recorder::Last(right_, WM_MOUSEMOVE), nullptr);
  EXPECT_EQ(Recorder::Last(left_, WM_LBUTTONUP)->lParam, MAKELPARAM(190, 50));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_NE(Recorder::Last(left_, WM_CAPTURECHANGED), nullptr);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleAndSeparateClicksAreNeverOne) {
  KesuDoubleClick(left_, 5, 5);
  EXPECT_EQ(Recorder::Messages(left_, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  KesuDoubleClick(right_, 5, 5);
  EXPECT_EQ(Recorder::Messages(right_, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
  Recorder::Log().clear();
  KesuClick(left_, 5, 5);
  KesuClick(left_, 5, 5);
  EXPECT_TRUE(Recorder::Messages(left_, {WM_LBUTTONDBLCLK}).empty());
}

TEST_F(InputTest, RightClicksBecomeContextMenusThatClimbToTheParent) {
  KesuRightClick(inner_, 3, 4);
  const RecordedMessage* menu = Recorder::Last(top_, WM_CONTEXTMENU);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(menu->wParam), inner_);
  EXPECT_EQ(menu->lParam, MAKELPARAM(100 + 10 + 20 + 3, 100 + 10 + 20 + 4));
}

TEST_F(InputTest, TheWheelGoesToTheWindowUnderThePointAndClimbsWhenUnhandled) {
  KesuWheel(inner_, 1, 1, -240, KESU_CONTROL);
  const RecordedMessage* w = Recorder::Last(inner_, WM_MOUSEWHEEL);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(w->wParam), -240);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(w->wParam) & MK_CONTROL, MK_CONTROL);
  EXPECT_NE(Recorder::Last(top_, WM_MOUSEWHEEL), nullptr);
}

TEST_F(InputTest, KeysGoToTheFocusWindowWithTheirCharacters) {
  SetFocus(right_);
  Recorder::Log().clear();
  bool shiftSeen = false;
  Recorder::OnMessage() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_KEYDOWN && w == 'A') shiftSeen = GetKeyState(VK_SHIFT) < 0;
    return false;
  };
  KesuKeyPress('A', KESU_SHIFT);
  EXPECT_TRUE(shiftSeen);
  EXPECT_EQ(Recorder::Messages(right_, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
            (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
  EXPECT_EQ(Recorder::Last(right_, WM_CHAR)->wParam, static_cast<WPARAM>('A'));
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  Recorder::Log().clear();
  KesuTypeText("a1,\xC3\xA4");
  std::string typed;
  for (const RecordedMessage& m : Recorder::Log()) {
    if (m.hwnd == right_ && m.message == WM_CHAR) typed += static_cast<char>(m.wParam);
  }
  EXPECT_EQ(typed, "a1,\xC3\xA4");
  EXPECT_TRUE(Recorder::Messages(left_, {WM_CHAR}).empty());
}

}  // namespace
