// The bitmap button: how it looks in its states, and that it still is a
// push button for the mouse, the keyboard and the dialog's default button.
#include <gtest/gtest.h>

#include <vector>

#include "ButtonST.h"
#include "dlgtest.h"
#include "wingdi.h"

namespace {

constexpr UINT kDialogId = 64300;
constexpr int kPrint = 300;
constexpr int kEditButton = 301;
constexpr int kPictureOnly = 302;
constexpr int kEdit = 303;

const char* const kTemplate = R"(
64300 DIALOGEX 30, 30, 200, 70
STYLE WS_POPUP | WS_CAPTION | WS_VISIBLE
CAPTION "Knöpfe"
FONT 8, "MS Sans Serif"
BEGIN
    PUSHBUTTON      "Drucken", 300, 7, 7, 60, 16
    DEFPUSHBUTTON   "Bearbeiten", 301, 72, 7, 60, 16
    PUSHBUTTON      "", 302, 137, 7, 20, 16
    EDITTEXT        303, 7, 35, 80, 12
    PUSHBUTTON      "Schließen", IDCANCEL, 137, 35, 50, 14
END
)";

constexpr COLORREF kBlue = RGB(0, 0, 200);

// A 16 x 16 picture: a blue square with a black frame on white.
HBITMAP MakePicture() {
  std::vector<DWORD> pixels(16 * 16, 0x00FFFFFF);
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 14; ++x) pixels[static_cast<size_t>(y * 16 + x)] = (y == 2 || y == 13 || x == 2 || x == 13) ? 0 : 0x000000C8;
  return ::CreateBitmap(16, 16, 1, 32, pixels.data());
}

class ButtonDlg : public CDialog {
 public:
  ButtonDlg() : CDialog(kDialogId) {}
  CButtonST print;
  CButtonST edit;
  CButtonST pictureOnly;
  std::vector<int> clicked;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPrint, print);
    DDX_Control(pDX, kEditButton, edit);
    DDX_Control(pDX, kPictureOnly, pictureOnly);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDCANCEL) clicked.push_back(LOWORD(wParam));
    return CDialog::OnCommand(wParam, lParam);
  }
};

class ButtonSTTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlgtest::LoadTemplates("buttonst_test", kTemplate));
    picture_ = MakePicture();
    ASSERT_NE(picture_, nullptr);
    ASSERT_TRUE(dlg_.Create(kDialogId, nullptr));
    dlg_.print.SetButtonBitmap(picture_);
    dlg_.edit.SetButtonBitmap(picture_);
    dlg_.pictureOnly.SetButtonBitmap(picture_);
    KesuPumpMessages();
  }
  void TearDown() override {
    dlg_.DestroyWindow();
    ::DeleteObject(picture_);
  }
  // How many pixels of the button show the picture's blue.
  static int BluePixels(CWnd& button) {
    ::UpdateWindow(button.m_hWnd);
    CRect r;
    button.GetClientRect(&r);
    int n = 0;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x) n += KesuGetWindowPixel(button.m_hWnd, x, y) == kBlue;
    return n;
  }

  ButtonDlg dlg_;
  HBITMAP picture_ = nullptr;
};

TEST_F(ButtonSTTest, ShowsItsPictureRaisedPushedAndGreyed) {
  EXPECT_EQ(BluePixels(dlg_.print), 100);  // the 10 x 10 inside of the square
  EXPECT_EQ(BluePixels(dlg_.pictureOnly), 100);
  EXPECT_TRUE(dlgtest::Render(dlg_.m_hWnd, "buttonst_normal.png"));

  // Held down: pushed until the mouse is released.
  RECT r{};
  ::GetWindowRect(dlg_.print.m_hWnd, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  KesuMouseDown(centre);
  EXPECT_EQ(BluePixels(dlg_.print), 100);
  EXPECT_TRUE(dlgtest::Render(dlg_.m_hWnd, "buttonst_pushed.png"));
  KesuMouseUp(centre);
  EXPECT_EQ(dlg_.clicked, std::vector<int>{kPrint});

  // Disabled: greyed, no blue left, and clicks do nothing.
  dlg_.print.EnableWindow(FALSE);
  dlg_.pictureOnly.EnableWindow(FALSE);
  EXPECT_EQ(BluePixels(dlg_.print), 0);
  EXPECT_EQ(BluePixels(dlg_.pictureOnly), 0);
  EXPECT_TRUE(dlgtest::Render(dlg_.m_hWnd, "buttonst_disabled.png"));
  KesuClick(dlg_.print.m_hWnd);
  EXPECT_EQ(dlg_.clicked, std::vector<int>{kPrint});

  // The picture taken away; an unknown bitmap resource keeps the picture.
  dlg_.pictureOnly.EnableWindow(TRUE);
  EXPECT_FALSE(dlg_.pictureOnly.SetButtonBitmap(64999u));
  EXPECT_EQ(BluePixels(dlg_.pictureOnly), 100);
  dlg_.pictureOnly.SetButtonBitmap(static_cast<HBITMAP>(nullptr));
  EXPECT_EQ(BluePixels(dlg_.pictureOnly), 0);
}

TEST_F(ButtonSTTest, WorksAsAPushButtonFromTheKeyboardAndAsTheDefault) {
  // The dialog starts with the focus on the first button, which is the
  // default while it has the focus; in the edit the template's default
  // button is the default again.
  EXPECT_TRUE(dlg_.print.IsDefault());
  EXPECT_FALSE(dlg_.edit.IsDefault());
  dlg_.GotoDlgCtrl(dlg_.GetDlgItem(kEdit));
  EXPECT_TRUE(dlg_.edit.IsDefault());
  EXPECT_FALSE(dlg_.print.IsDefault());
  EXPECT_EQ(dlg_.print.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  EXPECT_EQ(dlg_.edit.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));

  // Enter in the edit goes to the default button.
  KesuKeyPress(VK_RETURN);
  EXPECT_EQ(dlg_.clicked, std::vector<int>{kEditButton});

  // The focused button becomes the default while it has the focus, and its
  // space bar clicks it.
  KesuKeyPress(VK_TAB, KESU_SHIFT);
  ASSERT_EQ(::GetFocus(), dlg_.pictureOnly.m_hWnd);
  KesuKeyPress(VK_TAB, KESU_SHIFT);
  KesuKeyPress(VK_TAB, KESU_SHIFT);
  ASSERT_EQ(::GetFocus(), dlg_.print.m_hWnd);
  EXPECT_TRUE(dlg_.print.IsDefault());
  EXPECT_FALSE(dlg_.edit.IsDefault());
  EXPECT_EQ(dlg_.print.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  KesuKeyPress(VK_SPACE);
  KesuKeyPress(VK_RETURN);
  EXPECT_EQ(dlg_.clicked, (std::vector<int>{kEditButton, kPrint, kPrint}));
  EXPECT_TRUE(dlgtest::Render(dlg_.m_hWnd, "buttonst_focused.png"));

  // Back in the edit, the dialog's default button is the default again.
  dlg_.GotoDlgCtrl(dlg_.GetDlgItem(kEdit));
  EXPECT_FALSE(dlg_.print.IsDefault());
  EXPECT_TRUE(dlg_.edit.IsDefault());
}

}  // namespace
