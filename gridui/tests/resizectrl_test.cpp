// Anchored controls: where Resize puts them for a client rectangle, the
// anchors kept per window, the child-rectangle helpers, and a dialog that
// follows its size.
#include <gtest/gtest.h>

#include <string>

#include "ResizeCtrl.h"
#include "afxcmn.h"
#include "dlgtest.h"

namespace {

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

std::string Str(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

class ResizeTest : public testing::Test {
 protected:
  HWND Child() {
    return ::CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, host_.Hwnd(), nullptr, nullptr,
                             nullptr);
  }
  // The child's rectangle in the host's client area.
  RECT Placed(HWND child) const {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, host_.Hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  dlgtest::HostWindow host_{1200, 800};
};

TEST_F(ResizeTest, EdgesArePercentagesOfTheRectanglePlusOffsetsFromItsOrigin) {
  struct Case {
    const char* what;
    int pct[4];
    int off[4];
    RECT client;
    RECT expected;
  };
  const Case cases[] = {
      {"2-pixel margin all round", {0, 0, 100, 100}, {2, 2, -2, -2}, Rect(0, 0, 400, 300), Rect(2, 2, 398, 298)},
      {"75 pixels wide at the right edge", {100, 0, 100, 0}, {-80, 10, -5, 30}, Rect(0, 0, 400, 300),
       Rect(320, 10, 395, 30)},
      {"the same after a resize", {100, 0, 100, 0}, {-80, 10, -5, 30}, Rect(0, 0, 640, 480), Rect(560, 10, 635, 30)},
      {"half of an odd width is truncated", {0, 0, 50, 50}, {0, 0, 3, 0}, Rect(0, 0, 1001, 201),
       Rect(0, 0, 503, 100)},
      // In single precision 29 % of 100 is 29; in double it would be 28.
      {"single precision", {29, 0, 29, 100}, {0, 0, 10, 0}, Rect(0, 0, 100, 50), Rect(29, 0, 39, 50)},
      // A rectangle that does not start at (0, 0): the sizes are the same,
      // the place moves with the origin.
      {"margin in a moved rectangle", {0, 0, 100, 100}, {2, 2, -2, -2}, Rect(10, 20, 410, 320),
       Rect(12, 22, 408, 318)},
      {"right edge in a moved rectangle", {100, 0, 100, 0}, {-80, 10, -5, 30}, Rect(10, 20, 410, 320),
       Rect(330, 30, 405, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CResizeCtrl resize;
    HWND child = Child();
    resize.Add(child, c.pct[0], c.pct[1], c.pct[2], c.pct[3], c.off[0], c.off[1], c.off[2], c.off[3]);
    resize.Resize(c.client);
    EXPECT_EQ(Str(Placed(child)), Str(c.expected));
    ::DestroyWindow(child);
  }
}

TEST_F(ResizeTest, EmptyOrInvertedRectanglesMoveNothing) {
  CResizeCtrl resize;
  HWND child = Child();
  resize.Add(child, 0, 0, 100, 100, 2, 2, -2, -2);
  const RECT before = Placed(child);
  for (const RECT& client : {Rect(0, 0, 0, 0), Rect(0, 0, 400, 0), Rect(0, 0, 0, 300), Rect(400, 300, 0, 0),
                             Rect(10, 10, 5, 400)}) {
    resize.Resize(client);
    EXPECT_EQ(Str(Placed(child)), Str(before)) << Str(client);
  }
  // A window that has gone in the meantime is passed over.
  ::DestroyWindow(child);
  resize.Resize(Rect(0, 0, 400, 300));
}

TEST_F(ResizeTest, AnchorsAreKeptPerEntryInRegistrationOrder) {
  CResizeCtrl resize;
  HWND a = Child();
  HWND b = Child();
  resize.Add(a, 0, 0, 50, 50, 1, 2, 3, 4);
  resize.Add(b, 10, 10, 10, 10, 0, 0, 20, 20);
  resize.Add(a, 0, 0, 100, 100, 5, 6, 7, 8);
  EXPECT_EQ(resize.GetCount(), 3);

  int v[8] = {};
  EXPECT_EQ(resize.GetAnchors(a, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]), 2);
  EXPECT_EQ(std::vector<int>(v, v + 8), (std::vector<int>{0, 0, 100, 100, 5, 6, 7, 8}));  // the last entry wins

  // The later entry decides where the window ends up.
  resize.Resize(Rect(0, 0, 200, 100));
  EXPECT_EQ(Str(Placed(a)), Str(Rect(5, 6, 207, 108)));

  EXPECT_EQ(resize.SetAnchors(a, 0, 0, 0, 0, 10, 10, 30, 40), 2);
  EXPECT_EQ(resize.GetAnchors(a, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]), 2);
  EXPECT_EQ(std::vector<int>(v, v + 8), (std::vector<int>{0, 0, 0, 0, 10, 10, 30, 40}));
  resize.Resize(Rect(0, 0, 200, 100));
  EXPECT_EQ(Str(Placed(a)), Str(Rect(10, 10, 30, 40)));
  EXPECT_EQ(Str(Placed(b)), Str(Rect(20, 10, 40, 30)));  // untouched by the other window's anchors

  // A window without entries.
  int untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  HWND none = Child();
  EXPECT_EQ(resize.SetAnchors(none, 1, 1, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(resize.GetAnchors(none, untouched[0], untouched[1], untouched[2], untouched[3], untouched[4],
                              untouched[5], untouched[6], untouched[7]),
            0);
  EXPECT_EQ(untouched[0], 9);
  EXPECT_EQ(resize.GetCount(), 3);
}

TEST_F(ResizeTest, ChildRectanglesAreRelativeToTheParentsWindow) {
  HWND child = Child();
  ::MoveWindow(child, 30, 40, 120, 25, TRUE);
  RECT parent{};
  RECT client{};
  ::GetWindowRect(host_.Hwnd(), &parent);
  POINT origin{0, 0};
  ::ClientToScreen(host_.Hwnd(), &origin);
  (void)client;
  const int dx = origin.x - parent.left;  // the frame and caption
  const int dy = origin.y - parent.top;

  RECT r{};
  EXPECT_TRUE(CResizeCtrl::GetChildRect(host_.Hwnd(), child, &r));
  EXPECT_EQ(Str(r), Str(Rect(30 + dx, 40 + dy, 150 + dx, 65 + dy)));
  int x = -1;
  int y = -1;
  CResizeCtrl::GetChildPos(host_.Hwnd(), child, &x, &y);
  EXPECT_EQ(x, 30 + dx);
  EXPECT_EQ(y, 40 + dy);
  EXPECT_EQ(CResizeCtrl::GetChildWidth(host_.Hwnd(), child), 120);
  EXPECT_EQ(CResizeCtrl::GetChildHeight(host_.Hwnd(), child), 25);

  // Handles that are no windows.
  ::DestroyWindow(child);
  for (HWND bad : {child, static_cast<HWND>(nullptr)}) {
    r = Rect(1, 2, 3, 4);
    EXPECT_FALSE(CResizeCtrl::GetChildRect(host_.Hwnd(), bad, &r));
    EXPECT_FALSE(CResizeCtrl::GetChildRect(bad, host_.Hwnd(), &r));
    EXPECT_EQ(Str(r), Str(Rect(1, 2, 3, 4)));
    CResizeCtrl::GetChildPos(host_.Hwnd(), bad, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(CResizeCtrl::GetChildWidth(bad, host_.Hwnd()), 0);
    EXPECT_EQ(CResizeCtrl::GetChildHeight(host_.Hwnd(), bad), 0);
  }
}

// ---- A dialog that follows its size -------------------------------------------

constexpr UINT kResizableId = 64110;

const char* const kResizableTemplate = R"(
64110 DIALOGEX 0, 0, 240, 150
STYLE WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE
CAPTION "Größe ändern"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL         "", 300, "SysTabControl32", 0, 2, 2, 236, 146
    LISTBOX         301, 10, 20, 150, 100
    PUSHBUTTON      "OK", IDOK, 180, 20, 50, 14
    PUSHBUTTON      "Abbrechen", IDCANCEL, 180, 40, 50, 14
END
)";

class ResizableDlg : public CDialog {
 public:
  ResizableDlg() : CDialog(kResizableId) {}
  CResizeCtrl resize;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Tab control with a 2-pixel margin, list filling the rest on the
    // left, buttons 75 pixels wide at the right edge.
    resize.Add(::GetDlgItem(m_hWnd, 300), 0, 0, 100, 100, 2, 2, -2, -2);
    resize.Add(::GetDlgItem(m_hWnd, 301), 0, 0, 100, 100, 12, 30, -100, -12);
    resize.Add(::GetDlgItem(m_hWnd, IDOK), 100, 0, 100, 0, -85, 30, -10, 53);
    resize.Add(::GetDlgItem(m_hWnd, IDCANCEL), 100, 0, 100, 0, -85, 60, -10, 83);
    ::SendDlgItemMessageA(m_hWnd, 301, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Wand"));
    ::SendDlgItemMessageA(m_hWnd, 301, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Fundament"));
    return TRUE;
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    CRect client;
    GetClientRect(&client);
    resize.Resize(client);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ResizableDlg, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(ResizableDialog, ControlsFollowTheDialogsSize) {
  ASSERT_TRUE(dlgtest::LoadTemplates("resizectrl_test", kResizableTemplate));
  ResizableDlg dlg;
  ASSERT_TRUE(dlg.Create(kResizableId, nullptr));
  for (const SIZE size : {SIZE{420, 300}, SIZE{640, 420}}) {
    dlg.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    dlg.GetClientRect(&client);
    RECT ok{};
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDOK), &ok);
    ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&ok), 2);
    EXPECT_EQ(Str(ok), Str(Rect(client.right - 85, 30, client.right - 10, 53)));
    RECT tab{};
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, 300), &tab);
    ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&tab), 2);
    EXPECT_EQ(Str(tab), Str(Rect(2, 2, client.right - 2, client.bottom - 2)));
    const std::string name = "resizable_" + std::to_string(size.cx) + "x" + std::to_string(size.cy) + ".png";
    EXPECT_TRUE(dlgtest::Render(dlg.m_hWnd, name.c_str()));
  }
  dlg.DestroyWindow();
}

}  // namespace
