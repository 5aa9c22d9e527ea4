// The pages "Bodenmechanik" and "Boden- und Wandaufbau" with their grids and
// the three dialogs of the soil-mechanics page, driven on the G1 example as a
// user drives them: clicks, typed text, list choices, the context menu and
// the modal dialogs through the modal hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GridCellCombo.h"
#include "KesuBomeSubDlgs.h"
#include "KesuCheckInput.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "KesuPreviewDlg.h"
#include "VAVIR.h"
#include "kesugdi.h"
#include "kesutest/Pictures.h"
#include "msgbox.h"
#include "vistrel2d.h"
#include "winhost.h"

namespace {

using Grid = CZUXGridCtrl;

// ---- the user's hands ---------------------------------------------------------------

CPoint CellCentre(Grid& grid, int row, int col) {
  CRect rect;
  EXPECT_TRUE(grid.GetCellRect(row, col, &rect)) << row << "," << col;
  return rect.CenterPoint();
}

void EndOpenEditor(Grid& grid) {
  if (::IsWindow(::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL))) {
    KesuKeyPress(VK_ESCAPE);
    KesuPumpMessages();
  }
}

// Opens the cell's editor with F2, replaces its text and ends with Return.
void TypeInto(Grid& grid, int row, int col, const char* text) {
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  ::SendMessageA(::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL), EM_SETSEL, 0, -1);
  KesuKeyPress(VK_DELETE);
  KesuTypeText(text);
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
  EndOpenEditor(grid);
}

// Opens a list cell with F2 and picks entry `nth` with the keys.
[[maybe_unused]] void Choose(Grid& grid, int row, int col, int nth) {
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  KesuKeyPress(VK_HOME);
  for (int i = 0; i < nth; ++i) KesuKeyPress(VK_DOWN);
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
  EndOpenEditor(grid);
}

[[maybe_unused]] void ClickCell(Grid& grid, int row, int col) {
  const CPoint p = CellCentre(grid, row, col);
  KesuClick(grid.m_hWnd, p.x, p.y);
  KesuPumpMessages();
}

void Press(HWND dialog, int id) {
  HWND button = ::GetDlgItem(dialog, id);
  ASSERT_NE(button, nullptr) << id;
  KesuClick(button);
  KesuPumpMessages();
}

// Right-clicks the cell and answers the context menu with the item `text`.
[[maybe_unused]] bool ChooseFromMenu(Grid& grid, int row, int col, const char* text) {
  bool found = false;
  const KesuMenuHook previous = KesuSetMenuHook([&](const KesuMenuChoice& choice) -> UINT {
    const UINT id = KesuFindMenuCommand(choice.menu, text);
    found = id != 0;
    return id;
  });
  const CPoint p = CellCentre(grid, row, col);
  KesuRightClick(grid.m_hWnd, p.x, p.y);
  KesuPumpMessages();
  KesuSetMenuHook(previous);
  return found;
}

// Picks entry `index` of a drop-down list as the mouse does: the selection,
// then the notification to the owner.
[[maybe_unused]] void PickFromList(HWND dialog, int id, int index) {
  HWND combo = ::GetDlgItem(dialog, id);
  ASSERT_NE(nullptr, combo);
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  KesuPumpMessages();
}

bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
[[maybe_unused]] bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
std::string Text(Grid& grid, int row, int col) { return std::string(grid.GetItemText(row, col)); }
std::string WindowText(HWND dialog, int id) {
  char text[256] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}
std::string FontOf(Grid& grid, int row, int col) {
  const LOGFONT* font = grid.GetCell(row, col)->GetFont();
  return font != nullptr ? std::string(font->lfFaceName) : std::string();
}

void Picture(HWND window, const char* name) {
  EXPECT_TRUE(KesuRenderWindowToPng(window, kesutest::PicturePath(name).c_str())) << name;
}

std::string Example(const char* variant) {
  return (std::filesystem::path(KESU_DATA_DIR) / "examples" / (std::string("KESU_") + variant + ".csx")).string();
}

// ---- the main dialog on an example ----------------------------------------------------

class SoilPagesTest : public testing::Test {
 protected:
  void SetUp() override {
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
    dlg_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
    ASSERT_NE(nullptr, dlg_);
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    for (int doc : docs_) VAVIR_CloseDoc(doc);
  }
  // Hands the example over as the host does and shows the page `tab`.
  void Open(const char* variant, int tab) { OpenDocument(VAVIR_OpenDoc(Example(variant).c_str()), tab); }
  void OpenDocument(int doc, int tab) {
    ASSERT_NE(0, doc);
    docs_.push_back(doc);
    g_KesuDialogActions.setData(dlg_, doc);
    ShowTab(tab);
  }
  // The stand-in tab control is not hit-transparent over its display area,
  // as the real one is: the page shown is raised above it, so that clicks
  // reach the page.
  void ShowTab(int tab) {
    dlg_->SelectTab(tab, &dlg_->m_Tab);
    ::SetWindowPos(dlg_->GetPage(tab)->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    KesuPumpMessages();
  }
  // The host collects the input into the document it handed over.
  int Collect() {
    g_KesuDialogActions.getData(dlg_, docs_.back());
    return docs_.back();
  }
  // The page shown again after another page: it stores and fills itself.
  void LeaveAndComeBack(int tab) {
    dlg_->SelectTab(tab == 1 ? 2 : 1, &dlg_->m_Tab);
    ShowTab(tab);
  }
  CKesuData& Data() { return dlg_->m_Data; }
  CKesuBomeDlg& Bome() { return dlg_->m_PageBome; }
  CKesuBowaDlg& Bowa() { return dlg_->m_PageBowa; }
  HWND BomeWnd() { return dlg_->m_PageBome.m_hWnd; }
  HWND BowaWnd() { return dlg_->m_PageBowa.m_hWnd; }

  CWnd host_;
  CKesuDlg* dlg_ = nullptr;
  std::vector<int> docs_;
};

// ---- "Bodenmechanik" -----------------------------------------------------------------

TEST_F(SoilPagesTest, TheProofKindAndTheNormShowTheirControls) {
  Open("G1", 3);
  const std::vector<int> grundbruchOnly = {CKesuBomeDlg::IDC_GRID_BOKE, CKesuBomeDlg::IDC_BOKE_GROUP};
  const std::vector<int> normOnly = {CKesuBomeDlg::IDC_NORM_GROUP, CKesuBomeDlg::IDC_DIN4017,
                                     CKesuBomeDlg::IDC_DIN4017_2006};
  const std::vector<int> sohldruckOnly = {
      21158, 21155, 21156, 21157, 21159, 21152, 21154, 13162, 21169, 21161, 21160, 21166, 21163, 21164, 21167};
  const std::vector<int> always = {21218, 21147, 21148, 21149, 21151, 21146, 21059};
  struct Case {
    int clicked;
    int norm;
    int nachweisart;
    bool normShown;
  };
  for (const Case c : {Case{21147, 1, 0, true}, Case{21147, 30, 0, false}, Case{21148, 1, 1, false},
                       Case{21147, 0, 0, false}, Case{21148, 30, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.clicked << " norm " << c.norm);
    Data().m_nNorm = c.norm;
    Press(BomeWnd(), c.clicked);

    EXPECT_EQ(c.nachweisart, Data().bome.nachweisart);
    for (int id : grundbruchOnly) EXPECT_EQ(c.nachweisart == 0, Visible(BomeWnd(), id)) << id;
    for (int id : normOnly) EXPECT_EQ(c.normShown, Visible(BomeWnd(), id)) << id;
    for (int id : sohldruckOnly) EXPECT_EQ(c.nachweisart == 1, Visible(BomeWnd(), id)) << id;
    for (int id : always) EXPECT_TRUE(Visible(BomeWnd(), id)) << id;
    if (c.clicked == 21147 && c.norm == 1) Picture(dlg_->m_hWnd, "soilpage_bome_G1_grundbruch_norm1.png");
  }
  EXPECT_EQ("zulässiger Sohldruck [kN/m²] -DESIGNWERTE-", WindowText(BomeWnd(), 21158));
}

TEST_F(SoilPagesTest, TheGridsShowTheirTitlesFormatsAndTheExamplesValues) {
  Open("G1", 3);
  Picture(dlg_->m_hWnd, "soilpage_bome_G1_sohldruck.png");
  Grid& boke = Bome().m_GridBoke;
  EXPECT_EQ((std::vector<std::string>{"g", "j", "d", "Kohäsion"}),
            (std::vector<std::string>{Text(boke, 0, 1), Text(boke, 0, 2), Text(boke, 0, 3), Text(boke, 0, 4)}));
  for (int col = 1; col <= 3; ++col) EXPECT_EQ("Symbol", FontOf(boke, 0, col)) << col;
  Grid& erg = Bome().m_GridErg;
  const char* const ergTitles[] = {"Einbindetiefe", "Tiefe Grundwasser", "Tiefe Grundwasser talseitig",
                                   "Tiefe Grundwasser bergseitig", "Sohlreibungsbeiwert"};
  const char* const ergValues[] = {"0.800 m", "2.000 m", "2.800 m", "2.000 m", "0.550"};
  for (int col = 1; col <= 5; ++col) {
    EXPECT_EQ(ergTitles[col - 1], Text(erg, 0, col));
    EXPECT_EQ(ergValues[col - 1], Text(erg, 1, col));
  }
  // The stored table of the example stays as loaded: loading never refills.
  Grid& b = Bome().m_GridFundbreite;
  EXPECT_EQ("280.0 kN/m²", Text(b, 1, 1));
  EXPECT_EQ("340.0 kN/m²", Text(b, 1, 2));
  EXPECT_EQ("280.0 kN/m²", Text(Bome().m_GridAlter, 0, 1));
  EXPECT_EQ("1.00", Text(Bome().m_GridFaktor, 0, 1));
  EXPECT_EQ(1, Data().bome.boden);
  EXPECT_TRUE(Checked(BomeWnd(), 21156));
  EXPECT_TRUE(Checked(BomeWnd(), 21148));
  EXPECT_TRUE(Checked(BomeWnd(), 21149));
  EXPECT_EQ(280.0, Data().bome.sigma00.GetValue());
  // A typed pressure and a typed formula reach the data.
  TypeInto(b, 1, 1, "310");
  EXPECT_EQ(310.0, Data().bome.sigma00.GetValue());
  TypeInto(boke, 1, 2, "30+2,5");
  EXPECT_EQ(32.5, Data().bome.phiu.GetValue());
  EXPECT_TRUE(Data().bome.phiu.IsFormula());
  EXPECT_EQ(&Data().m_Parser, Data().bome.phiu.GetParser());
}

// ---- "Boden- und Wandaufbau" -----------------------------------------------------------

TEST_F(SoilPagesTest, TheLayerGridsShowTheExampleWithTitlesDepthsAndColumnsByMode) {
  Open("G1", 4);
  Picture(dlg_->m_hWnd, "soilpage_bowa_G1_grad.png");
  Grid& tal = Bowa().m_GridTal;
  Grid& berg = Bowa().m_GridBerg;
  EXPECT_EQ("Tiefe   ", Text(tal, 0, 1));
  EXPECT_EQ("", Text(tal, 0, 2));
  EXPECT_EQ("\\symbol g", std::string(tal.GetRichText(0, 4)));
  EXPECT_EQ("\\symbol g\\symbol0\\sub  feucht", std::string(tal.GetRichText(0, 5)));
  EXPECT_EQ("Symbol", FontOf(tal, 0, 6));
  EXPECT_EQ("2.600 m", Text(tal, 1, 1));
  EXPECT_EQ("Sand, mitteldicht", Text(tal, 1, 3));
  EXPECT_EQ("32.5 °", Text(tal, 1, 6));
  // Degree mode: δ in degrees, no rule column.
  EXPECT_EQ("in Grad", WindowText(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE));
  EXPECT_TRUE(tal.IsColumnVisible(7));
  EXPECT_FALSE(tal.IsColumnVisible(8));
  EXPECT_TRUE(berg.IsColumnVisible(8));
  EXPECT_FALSE(berg.IsColumnVisible(9));
  // Two layers and the empty last row, with their running depths.
  ASSERT_EQ(4, berg.GetRowCount());
  EXPECT_EQ("1", Text(berg, 1, 0));
  EXPECT_EQ("2", Text(berg, 2, 0));
  EXPECT_EQ("1.200 m", Text(berg, 1, 2));
  EXPECT_EQ("3.700 m", Text(berg, 2, 2));
  EXPECT_EQ("Schluff, steif", Text(berg, 2, 4));
  EXPECT_EQ("21.7 °", Text(berg, 1, 8));
  EXPECT_EQ(" ", Text(berg, 3, 1));
  EXPECT_TRUE(berg.IsColumnVisible(11));
  EXPECT_TRUE(berg.IsColumnVisible(12));
  // Fraction mode: the rule columns instead.
  PickFromList(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, 0);
  EXPECT_EQ(0, Data().in_grad);
  EXPECT_FALSE(tal.IsColumnVisible(7));
  EXPECT_TRUE(tal.IsColumnVisible(8));
  EXPECT_FALSE(berg.IsColumnVisible(8));
  EXPECT_TRUE(berg.IsColumnVisible(9));
  EXPECT_EQ("- 1/2 phi", Text(berg, 1, 9));
  Picture(dlg_->m_hWnd, "soilpage_bowa_G1_bruchteil.png");
}

}  // namespace
