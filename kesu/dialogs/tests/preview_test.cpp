// The preview beside the main dialog, opened through the host's actions
// ("CreateInputDlg", "CreatePreviewDlg", "SetData") and driven as a user
// does: clicks on the tab headers and the sketches, the sketches' context
// menus through the menu hook, message boxes through their script.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HostInterface.h"
#include "KesuData.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "KesuPreviewDlg.h"
#include "ProgDB.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "commctrl.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winhost.h"
#include "winproc.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

Texts& Tips() {
  static Texts tips;
  return tips;
}
void RecordTip(const char* name) { Tips().push_back(name); }

bool Visible(const CWnd& window) { return ::IsWindowVisible(window.GetSafeHwnd()) != FALSE; }

void SavePicture(HWND window, const std::string& name) {
  EXPECT_TRUE(KesuRenderWindowToPng(window, kesutest::PicturePath(("preview_" + name + ".png").c_str()).c_str()))
      << name;
}

class PreviewTest : public testing::Test {
 protected:
  // The program database as the program root's files describe it (the
  // global one was read before the tests pointed the root at data/).
  static void SetUpTestSuite() {
    CProgDB installed;
    for (const char* variant : {"G1", "G2", "G3"}) {
      if (CProgDB::CEntry* entry = installed.FindEntry("KESU", variant)) g_ProgDB.AddEntry("KESU", variant, *entry);
    }
  }

  void SetUp() override {
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1300, 800), nullptr, 0);
    Tips().clear();
    g_ShowRtfTip = &RecordTip;
    previousLog_ = KesuSetWindowLogSink([this](const std::string& line) { logged_.push_back(line); });
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    g_ShowRtfTip = nullptr;
    KesuSetWindowLogSink(std::move(previousLog_));
    for (int doc : docs_) VAVIR_CloseDoc(doc);
  }

  // A copy of an example position in the test's folder, opened. Hill-side
  // layers without the wall's thickness at their bottom get the wall's, so
  // that the example passes the input check.
  int Example(const char* variant) {
    const fs::path source = fs::path(KESU_DATA_DIR) / "examples" / (std::string("KESU_") + variant + ".csx");
    const fs::path copy = fs::path(tree_.Path(source.filename().string()));
    fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
    const int doc = VAVIR_OpenDoc(copy.c_str());
    docs_.push_back(doc);
    const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
    const double wall = VAVIR_GetDouble(VAVIR_FindFirstChild(input, "geom"), "wand_dwu");
    const int bowa = VAVIR_FindFirstChild(input, "bowa");
    for (int layer = VAVIR_FindFirstChild(bowa, "bowagruppe"); layer; layer = VAVIR_FindNextChild(layer, "bowagruppe")) {
      if (VAVIR_GetDouble(layer, "wdu") <= 0) VAVIR_SetDouble(layer, "wdu", wall);
    }
    return doc;
  }

  // Main dialog and preview, as the host opens a position: the preview
  // below the main dialog.
  void Open(int doc) {
    main_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
    ASSERT_NE(nullptr, main_);
    preview_ = static_cast<CKesuPreviewDlg*>(g_KesuDialogActions.createPreviewDlg(&host_, main_));
    ASSERT_NE(nullptr, preview_);
    ::SetWindowPos(preview_->GetSafeHwnd(), nullptr, 0, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    g_KesuDialogActions.setData(main_, doc);
  }
  void OpenExample(const char* variant) { Open(Example(variant)); }

  CKesuData& Data() { return main_->m_Data; }
  HWND Preview() const { return preview_->GetSafeHwnd(); }
  HWND PreviewTab() const { return ::GetDlgItem(Preview(), CKesuPreviewDlg::IDC_TAB); }
  int MainTab() const { return main_->m_Tab.GetCurSel(); }

  // Clicks the header of a tab.
  static void ClickTab(HWND tab, int index) {
    RECT r{};
    ::SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    KesuClick(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void ClickPreviewTab(int index) { ClickTab(PreviewTab(), index); }
  void ClickMainTab(int index) { ClickTab(main_->m_Tab.GetSafeHwnd(), index); }

  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const KesuMessageBox& box : boxes_.Boxes()) texts.push_back(box.text);
    return texts;
  }

  kesutest::TempTree tree_;
  CWnd host_;
  CKesuDlg* main_ = nullptr;
  CKesuPreviewDlg* preview_ = nullptr;
  std::vector<int> docs_;
  std::vector<std::string> logged_;
  KesuWindowLogSink previousLog_;
  KesuScriptedMessageBoxes boxes_;
};

TEST_F(PreviewTest, EveryTabIsChosenByItsHeaderAndShowsItsPage) {
  for (const char* variant : {"G1", "G3"}) {
    SCOPED_TRACE(variant);
    OpenExample(variant);
    // The host's "SetData" shows the 2D sketch.
    EXPECT_EQ(1, preview_->GetCurrentTab());
    EXPECT_FALSE(vistrel2d::Items(preview_->GetGraph2D()->m_hWnd).empty());
    SavePicture(Preview(), std::string(variant) + "_after_setdata");
    const char* const names[] = {"3d", "2d", "printout", "result"};
    for (int tab : {0, 2, 3, 1}) {
      ClickPreviewTab(tab);
      EXPECT_EQ(tab, preview_->GetCurrentTab());
      for (int other = 0; other < CKesuPreviewDlg::kTabCount; ++other)
        EXPECT_EQ(other == tab, Visible(*preview_->GetPage(other))) << tab << " " << other;
      SavePicture(Preview(), std::string(variant) + "_tab" + std::to_string(tab) + "_" + names[tab]);
    }
    main_->DestroyWindow();
    preview_->DestroyWindow();
  }
  EXPECT_EQ(Texts{}, Shown());
}

}  // namespace
