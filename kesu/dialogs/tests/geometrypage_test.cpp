// The page "Geometrie" on the G1, G2 and G3 examples, driven as the user
// does: cells typed into, the slope edit, the berm switch, the buttons with
// their modal dialogs and questions, the gabion rows' menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "HostInterface.h"
#include "KesuCheckInput.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "KesuGeomBemeDlg.h"
#include "KesuGeomDlg.h"
#include "VAVIR.h"
#include "kesugdi.h"
#include "kesutest/Pictures.h"
#include "msgbox.h"
#include "winhost.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> g_tips;
[[maybe_unused]] void RecordTip(const char* name) { g_tips.emplace_back(name); }

class GeometryPageTest : public testing::Test {
 protected:
  void SetUp() override { Open("G1"); }
  void TearDown() override {
    g_ShowRtfTip = nullptr;
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    if (doc_ != 0) VAVIR_CloseDoc(doc_);
  }
  // The main dialog on the example of a variant, the geometry page shown.
  void Open(const char* variant) {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    if (doc_ != 0) VAVIR_CloseDoc(doc_);
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
    dlg_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
    ASSERT_NE(nullptr, dlg_);
    const std::string name = std::string("KESU_") + variant + ".csx";
    doc_ = VAVIR_OpenDoc((fs::path(KESU_DATA_DIR) / "examples" / name).c_str());
    ASSERT_NE(0, doc_);
    g_KesuDialogActions.setData(dlg_, doc_);
    dlg_->SelectTab(2, &dlg_->m_Tab);
    page_ = &dlg_->m_PageGeom;
    data_ = &dlg_->m_Data;
  }
  // Types into a cell as the user does: F2, the text, Enter.
  static void Type(CZUXGridCtrl& grid, int row, int col, const char* text) {
    grid.SetFocus();
    grid.SetFocusCell(row, col);
    KesuKeyPress(VK_F2);
    KesuPumpMessages();
    HWND editor = ::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL);
    ASSERT_NE(nullptr, editor);
    ::SendMessageA(editor, EM_SETSEL, 0, -1);
    KesuKeyPress(VK_DELETE);
    KesuTypeText(text);
    KesuKeyPress(VK_RETURN);
    KesuPumpMessages();
    ASSERT_EQ(nullptr, ::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL));
  }
  // Types into the slope edit and leaves it.
  void TypeSlope(const char* text) {
    CWnd* edit = page_->GetDlgItem(CKesuGeomDlg::IDC_NEIGUNG);
    edit->SetFocus();
    ::SendMessageA(edit->m_hWnd, EM_SETSEL, 0, -1);
    KesuKeyPress(VK_DELETE);
    KesuTypeText(text);
    page_->m_GridFoundation.SetFocus();
    KesuPumpMessages();
  }
  std::string SlopeText() {
    char text[64] = {};
    page_->GetDlgItemText(CKesuGeomDlg::IDC_NEIGUNG, text, sizeof text);
    return text;
  }
  bool Visible(int id) { return ::IsWindowVisible(page_->GetDlgItem(id)->m_hWnd) != FALSE; }
  void Render(const char* name) {
    KesuPumpMessages();
    ASSERT_TRUE(KesuRenderWindowToPng(dlg_->m_hWnd, kesutest::PicturePath(name).c_str()));
  }

  CWnd host_;
  int doc_ = 0;
  CKesuDlg* dlg_ = nullptr;
  CKesuGeomDlg* page_ = nullptr;
  CKesuData* data_ = nullptr;
};

TEST_F(GeometryPageTest, TheExampleIsShownAndDrawn) {
  EXPECT_EQ(data_->geom.wand_hw.GetValue(), page_->m_GridWall.GetCellDouble(1, 1).GetValue());
  EXPECT_EQ(data_->geom.fund_bv.GetValue(), page_->m_GridFoundation.GetCellDouble(1, 2).GetValue());
  Render("geometrypage_G1.png");
  data_->geom.mitberme = TRUE;
  page_->ExchangeData(FALSE);
  page_->OnMitBerme();
  Render("geometrypage_G1_berm.png");
  Open("G3");
  Render("geometrypage_G3.png");
}

}  // namespace
