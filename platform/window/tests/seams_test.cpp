// The seams other libraries plug into: the drawing hooks (device contexts,
// background, dialog fonts) and unknown window classes in templates.
#include "testsupport.h"
#include "winres.h"

namespace {

struct FakeDrawing {
  static FakeDrawing*& Current() {
    static FakeDrawing* current = nullptr;
    return current;
  }
  int gets = 0;
  int releases = 0;
  int erases = 0;
  int fontsMade = 0;
  int fontsDeleted = 0;
  RECT lastClip{};
  HBRUSH lastBrush = nullptr;
  HDC dc = reinterpret_cast<HDC>(static_cast<uintptr_t>(0xD0));
  HFONT font = reinterpret_cast<HFONT>(static_cast<uintptr_t>(0xF0));

  static HDC GetDC(HWND, BOOL, const RECT* clip) {
    ++Current()->gets;
    if (clip) Current()->lastClip = *clip;
    return Current()->dc;
  }
  static int ReleaseDC(HWND, HDC) { return ++Current()->releases; }
  static BOOL Erase(HWND, HDC, HBRUSH brush) {
    ++Current()->erases;
    Current()->lastBrush = brush;
    return TRUE;
  }
  static HBRUSH SysBrush(int index) { return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x100 + index)); }
  static HFONT MakeFont(const char*, int, int, BOOL) {
    ++Current()->fontsMade;
    return Current()->font;
  }
  static void DeleteFont(HFONT) { ++Current()->fontsDeleted; }

  UINT lastAction = 0;
  int iconsDestroyed = 0;
  HICON madeIcon = reinterpret_cast<HICON>(static_cast<uintptr_t>(0x1C0));
  static BOOL Parameters(UINT action, UINT, PVOID data) {
    Current()->lastAction = action;
    if (!data) return FALSE;
    *static_cast<int*>(data) = 7;
    return TRUE;
  }
  static BOOL DestroyIcon(HICON icon) {
    if (icon != Current()->madeIcon) return FALSE;
    ++Current()->iconsDestroyed;
    return TRUE;
  }
};

class SeamTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FakeDrawing::Current() = &drawing_;
    KesuDrawingHooks hooks{};
    hooks.getDC = FakeDrawing::GetDC;
    hooks.releaseDC = FakeDrawing::ReleaseDC;
    hooks.eraseBackground = FakeDrawing::Erase;
    hooks.sysColorBrush = FakeDrawing::SysBrush;
    hooks.createDialogFont = FakeDrawing::MakeFont;
    hooks.deleteFont = FakeDrawing::DeleteFont;
    hooks.systemParameters = FakeDrawing::Parameters;
    hooks.destroyIcon = FakeDrawing::DestroyIcon;
    KesuSetDrawingHooks(&hooks);
  }
  void TearDown() override {
    WindowTest::TearDown();
    KesuSetDrawingHooks(nullptr);
    FakeDrawing::Current() = nullptr;
  }
  FakeDrawing drawing_;
};

TEST_F(SeamTest, PaintingGetsItsContextFromTheDrawingLibrary) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = Recorder::Proc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "Painted";
  RegisterClassA(&wc);
  HWND h = Top(0, 0, 100, 80, WS_POPUP | WS_VISIBLE, "Painted");
  KesuPumpMessages();
  drawing_ = FakeDrawing{};
  RECT r{10, 10, 30, 20};
  InvalidateRect(h, &r, TRUE);
  KesuPumpMessages();
  EXPECT_EQ(drawing_.gets, 1);
  EXPECT_EQ(drawing_.releases, 1);
  EXPECT_TRUE(EqualRect(&drawing_.lastClip, &r));
  const RecordedMessage* erase = Recorder::Last(h, WM_ERASEBKGND);
  ASSERT_NE(erase, nullptr);
  EXPECT_EQ(reinterpret_cast<HDC>(erase->wParam), drawing_.dc);
  // "colour index + 1" brushes of a class are the system colour brushes.
  EXPECT_EQ(drawing_.lastBrush, FakeDrawing::SysBrush(COLOR_BTNFACE));
  DestroyWindow(h);
  UnregisterClassA("Painted", nullptr);
}

TEST_F(SeamTest, ADialogOwnsTheFontOfItsTemplateAndGivesItToItsControls) {
  ASSERT_TRUE(KesuLoadResourceText("seam.rc", R"(
8101 DIALOG 0, 0, 100, 50
STYLE WS_POPUP
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "", 1, "NotYetRegistered", WS_TABSTOP, 5, 5, 50, 12
END
)"));
  HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCE(8101), nullptr, nullptr, 0);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(drawing_.fontsMade, 1);
  HWND item = GetDlgItem(dlg, 1);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0)), drawing_.font);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0)), drawing_.font);
  EXPECT_TRUE(KesuIsPlaceholderWindow(item));
  ASSERT_FALSE(logged_.empty());
  EXPECT_NE(logged_.back().find("NotYetRegistered"), std::string::npos);
  DestroyWindow(dlg);
  EXPECT_EQ(drawing_.fontsDeleted, 1);
}

TEST_F(SeamTest, FontParametersAndMadeIconsBelongToTheDrawingLibrary) {
  // The font descriptions come from the drawing library ...
  for (UINT action : {static_cast<UINT>(SPI_GETNONCLIENTMETRICS), static_cast<UINT>(SPI_GETICONTITLELOGFONT)}) {
    int answer = 0;
    drawing_.lastAction = 0;
    EXPECT_TRUE(SystemParametersInfoA(action, 0, &answer, 0)) << action;
    EXPECT_EQ(drawing_.lastAction, action);
    EXPECT_EQ(answer, 7);
  }
  // ... the rest is the window system's own.
  drawing_.lastAction = 0;
  UINT lines = 0;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(drawing_.lastAction, 0u);

  // Icons the drawing library made are freed there; the shared icons of
  // LoadIcon stay; null and unknown handles fail.
  EXPECT_TRUE(DestroyIcon(drawing_.madeIcon));
  EXPECT_EQ(drawing_.iconsDestroyed, 1);
  HICON shared = LoadIconA(nullptr, IDI_APPLICATION);
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(DestroyIcon(shared));
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), shared);
  EXPECT_FALSE(DestroyIcon(nullptr));
  EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(static_cast<uintptr_t>(0x1C8))));
  EXPECT_EQ(drawing_.iconsDestroyed, 1);

  // Without the drawing library there are no font descriptions.
  KesuSetDrawingHooks(nullptr);
  int answer = 0;
  EXPECT_FALSE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, 0, &answer, 0));
  EXPECT_FALSE(DestroyIcon(drawing_.madeIcon));
}

}  // namespace
