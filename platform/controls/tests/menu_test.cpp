// Popup menus: the hook chooses by command or by text path, the shown menu
// has a window that pictures show.
#include <cstdlib>
#include <filesystem>

#include "afxcmn.h"
#include "ctltest.h"
#include "kesugdi.h"

namespace {

const char* kOwner = R"(
750 DIALOG 0, 0, 160, 80
STYLE WS_POPUP | WS_CAPTION
CAPTION "Menus"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Rechts klicken", -1, 5, 5, 100, 8
END
)";

class MenuTest : public ControlTest {
 protected:
  void TearDown() override {
    KesuSetMenuHook(nullptr);
    ControlTest::TearDown();
  }
  // Datei / Ansicht menus as a context menu would have them.
  static void Build(CMenu& menu, CMenu& view) {
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(view.CreatePopupMenu());
    view.AppendMenu(MF_STRING | MF_CHECKED, 30, "&Bemaßung");
    view.AppendMenu(MF_STRING, 31, "&Raster");
    menu.AppendMenu(MF_STRING, 10, "&Kopieren\tStrg+C");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 11, "&Einfügen\tStrg+V");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), "&Ansicht");
  }
};

TEST_F(MenuTest, HookChoosesByPathAndTheMenuIsShown) {
  HWND dlg = Dialog(kOwner, 750);
  CMenu menu, view;
  Build(menu, view);
  HWND seenWindow = nullptr;
  RECT seenRect{};
  std::string picture;
  KesuSetMenuHook([&](const KesuMenuChoice& c) -> UINT {
    seenWindow = c.window;
    if (c.window) {
      GetWindowRect(c.window, &seenRect);
      const char* dir = std::getenv("KESU_TEST_OUTPUT");
      std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
      picture = (folder / "popup_menu.png").string();
      KesuRenderWindowToPng(c.window, picture.c_str());
    }
    return KesuFindMenuPath(c.menu, "Ansicht\\Raster");
  });
  UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 100, 120, CWnd::FromHandle(dlg)));
  EXPECT_EQ(chosen, 31u);
  ASSERT_NE(seenWindow, nullptr);
  EXPECT_FALSE(IsWindow(seenWindow)) << "the menu window goes with the menu";
  EXPECT_EQ(seenRect.left, 100);
  EXPECT_EQ(seenRect.top, 120);
  EXPECT_GT(seenRect.right - seenRect.left, 60);
  EXPECT_GT(seenRect.bottom - seenRect.top, 4 * 15);
  EXPECT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(Commands(31, 0), 0) << "TPM_RETURNCMD sends nothing";
  // Without TPM_RETURNCMD the owner gets the command.
  KesuSetMenuHook([](const KesuMenuChoice& c) { return KesuFindMenuPath(c.menu, "&Kopieren"); });
  EXPECT_TRUE(menu.TrackPopupMenu(TPM_RIGHTALIGN, 100, 120, CWnd::FromHandle(dlg)));
  KesuPumpMessages();
  EXPECT_EQ(Commands(10, 0), 1);
  // Grayed items, submenus themselves and unknown paths choose nothing.
  for (const char* path : {"Einfügen", "Ansicht", "Ansicht\\Gitter", "Kopieren\\Mehr"}) {
    KesuSetMenuHook([path](const KesuMenuChoice& c) { return KesuFindMenuPath(c.menu, path); });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, CWnd::FromHandle(dlg)), 0) << path;
  }
}

}  // namespace
