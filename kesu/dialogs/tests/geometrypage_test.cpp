// The page "Geometrie" on the G1, G2 and G3 examples, driven as the user
// does: cells typed into, the slope edit, the berm switch, the buttons with
// their modal dialogs and questions, the gabion rows' menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommonMate02Dlg.h"
#include "HostInterface.h"
#include "KesuCheckInput.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "KesuGeomBemeDlg.h"
#include "KesuGeomDlg.h"
#include "PlauCtrlV2.h"
#include "Vistrel.h"
#include "VAVIR.h"
#include "kesugdi.h"
#include "kesutest/ListCells.h"
#include "kesutest/Pictures.h"
#include "msgbox.h"
#include "winhost.h"

namespace {

namespace fs = std::filesystem;

// Outlives the fixtures, so a test clears it before it installs RecordTip; names from an earlier
// test would otherwise be counted too.
std::vector<std::string> g_tips;
// Installed through g_ShowRtfTip by the tests that check which tip a dialog asks for. The name is
// copied into a string, so the caller's pointer need not stay valid after the call.
[[maybe_unused]] void RecordTip(const char* name) { g_tips.emplace_back(name); }

// Keeps one main dialog in a plain host window and steers it with simulated keys and clicks. page_
// and data_ point into the dialog dlg_ points to, so the three are valid together and are replaced
// together by Open.
class GeometryPageTest : public testing::Test {
 protected:
  void SetUp() override { Open("G1"); }
  void TearDown() override {
    // Runs also after a failed Open, so each step copes with a half-built fixture. The tip hook
    // goes first, so that closing the windows records nothing, and the windows go before the
    // document they show.
    g_ShowRtfTip = nullptr;
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    if (doc_ != 0) VAVIR_CloseDoc(doc_);
  }
  // The main dialog on the example of a variant, the geometry page shown.
  void Open(const char* variant) {
    // A test may call Open again to change the variant. The old windows must be gone before host_
    // is created anew, and references to the page, its grids or the data taken before this call
    // are dangling afterwards.
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    if (doc_ != 0) VAVIR_CloseDoc(doc_);
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
    dlg_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
    // A failed ASSERT leaves only this function. In SetUp that also skips the test body; after a
    // later call the test itself runs on.
    ASSERT_NE(nullptr, dlg_);
    const std::string name = std::string("KESU_") + variant + ".csx";
    doc_ = VAVIR_OpenDoc((fs::path(KESU_DATA_DIR) / "examples" / name).c_str());
    ASSERT_NE(0, doc_);
    // The document is handed over before the tab is selected, so the geometry page comes up on the
    // data of the example. Tab 2 is this page; the tests use tabs 1 and 5 as places to come back
    // from.
    g_KesuDialogActions.setData(dlg_, doc_);
    dlg_->SelectTab(2, &dlg_->m_Tab);
    page_ = &dlg_->m_PageGeom;
    data_ = &dlg_->m_Data;
  }

 public:
  // Types into a cell as the user does: F2, the text, Enter. Enter moves
  // on to edit the next cell, which Escape leaves as it was.
  static void Type(CZUXGridCtrl& grid, int row, int col, const char* text) {
    // Works on any grid of this kind, including one inside a modal dialog, because it needs
    // nothing from the fixture. The cell must be editable: on a read-only one no editor opens and
    // the ASSERT below fails.
    grid.SetFocus();
    grid.SetFocusCell(row, col);
    KesuKeyPress(VK_F2);
    KesuPumpMessages();
    // The editor is a child window of the grid under a fixed id, so its presence tells whether a
    // cell is being edited.
    HWND editor = ::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL);
    ASSERT_NE(nullptr, editor);
    ::SendMessageA(editor, EM_SETSEL, 0, -1);
    // The whole text is selected at this point, so Delete empties the editor. Without it the new
    // text could mix with the old one.
    KesuKeyPress(VK_DELETE);
    KesuTypeText(text);
    KesuKeyPress(VK_RETURN);
    KesuPumpMessages();
    if (::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL) != nullptr) KesuKeyPress(VK_ESCAPE);
    KesuPumpMessages();
    // An editor left open would take the keys of the next call, so a cell still in edit mode ends
    // the helper with a failure.
    ASSERT_EQ(nullptr, ::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL));
  }

 protected:
  // Types into the slope edit and leaves it.
  void TypeSlope(const char* text) {
    CWnd* edit = page_->GetDlgItem(CKesuGeomDlg::IDC_NEIGUNG);
    edit->SetFocus();
    ::SendMessageA(edit->m_hWnd, EM_SETSEL, 0, -1);
    // Delete is a real key, so typing "" still counts as an edit that clears the field, unlike
    // merely entering and leaving it.
    KesuKeyPress(VK_DELETE);
    KesuTypeText(text);
    // Moving the focus to a grid makes the edit lose it, which is what leaving the field means to
    // the page. The pump then handles whatever was posted before the caller checks the data.
    page_->m_GridFoundation.SetFocus();
    KesuPumpMessages();
  }
  std::string SlopeText() {
    // Zeroed, so an empty edit gives an empty string; texts of 64 characters or more would be cut.
    char text[64] = {};
    page_->GetDlgItemText(CKesuGeomDlg::IDC_NEIGUNG, text, sizeof text);
    return text;
  }
  // IsWindowVisible also asks the parents, so this is true only while the host is visible and the
  // geometry page is the selected tab.
  bool Visible(int id) { return ::IsWindowVisible(page_->GetDlgItem(id)->m_hWnd) != FALSE; }
  void Render(const char* name) {
    // Pending paint messages are handled first, so the picture shows the state after the last
    // change.
    KesuPumpMessages();
    ASSERT_TRUE(KesuRenderWindowToPng(dlg_->m_hWnd, kesutest::PicturePath(name).c_str()));
  }

  CWnd host_;
  // 0 stands for no open document, both before the first Open and after one that failed to load.
  int doc_ = 0;
  CKesuDlg* dlg_ = nullptr;
  CKesuGeomDlg* page_ = nullptr;
  CKesuData* data_ = nullptr;
};

TEST_F(GeometryPageTest, TheExampleIsShownAndDrawn) {
  // Row 0 holds the titles and row 1 the values, so column 1 of the wall grid is the wall height
  // and column 2 of the foundation grid is fund_bv.
  EXPECT_EQ(data_->geom.wand_hw.GetValue(), page_->m_GridWall.GetCellDouble(1, 1).GetValue());
  EXPECT_EQ(data_->geom.fund_bv.GetValue(), page_->m_GridFoundation.GetCellDouble(1, 2).GetValue());
  Render("geometrypage_G1.png");
  data_->geom.mitberme = TRUE;
  // FALSE fills the page from the data and TRUE stores the page into the data. The berm was
  // switched on behind the page's back, so the button's handler is called as well to bring the
  // berm grid into line.
  page_->ExchangeData(FALSE);
  page_->OnMitBerme();
  Render("geometrypage_G1_berm.png");
  Open("G3");
  Render("geometrypage_G3.png");
}


TEST_F(GeometryPageTest, EachVariantShowsItsControls) {
  struct Case {
    const char* variant;
    bool wall;
    bool buttons;
    bool gabions;
  };
  // Lower-case names must act like the upper-case ones. "G4" stands for a name with no controls of
  // its own: the wall, button and gabion controls all hide, while the foundation, berm and slope
  // stay.
  const Case cases[] = {
      {"G1", true, true, false}, {"G2", true, true, false}, {"G3", false, true, true},
      {"g3", false, true, true}, {"g1", true, true, false}, {"G4", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    // Only the name changes; the loaded data stay those of the G1 example. Refilling the page is
    // what applies the new visibility.
    data_->m_strModuleName = c.variant;
    page_->ExchangeData(FALSE);
    EXPECT_EQ(c.wall, Visible(CKesuGeomDlg::IDC_BOX_WALL));
    EXPECT_EQ(c.wall, Visible(CKesuGeomDlg::IDC_GRID_WALL));
    EXPECT_EQ(c.buttons, Visible(CKesuGeomDlg::IDC_BEMESSUNG));
    EXPECT_EQ(c.buttons, Visible(CKesuGeomDlg::IDC_MATERIAL));
    for (int id : {CKesuGeomDlg::IDC_BOX_GABION_WALL, CKesuGeomDlg::IDC_GRID_GABION_WALL,
                   CKesuGeomDlg::IDC_BOX_GABION_GROUPS, CKesuGeomDlg::IDC_GRID_GABION_GROUPS})
      EXPECT_EQ(c.gabions, Visible(id)) << id;
    for (int id : {CKesuGeomDlg::IDC_GRID_FOUNDATION, CKesuGeomDlg::IDC_GRID_BERM, CKesuGeomDlg::IDC_NEIGUNG,
                   CKesuGeomDlg::IDC_MIT_BERME})
      EXPECT_TRUE(Visible(id)) << id;
  }
}

TEST_F(GeometryPageTest, TheBermSwitchGreysAndEnablesTheWholeBermGrid) {
  CKesuGeomGrid03& berm = page_->m_GridBerm;
  ASSERT_FALSE(data_->geom.mitberme);
  // Counts columns 1 to 6 of the value row. A result between 0 and 6 would mean that the switch
  // reached only part of the grid.
  auto editableCells = [&berm]() {
    int count = 0;
    for (int col = 1; col < 7; ++col) count += berm.IsCellEditable(1, col) ? 1 : 0;
    return count;
  };
  EXPECT_EQ(0, editableCells());
  // The window state is checked besides the cells, since an enabled grid with read-only cells
  // would still take the focus.
  EXPECT_FALSE(berm.IsWindowEnabled());
  // A real click on the check box, so the route from the control through the page's handler to the
  // data is covered, not just the handler.
  KesuClick(page_->GetDlgItem(CKesuGeomDlg::IDC_MIT_BERME)->m_hWnd);
  EXPECT_EQ(BST_CHECKED, page_->IsDlgButtonChecked(CKesuGeomDlg::IDC_MIT_BERME));
  EXPECT_TRUE(data_->geom.mitberme);
  EXPECT_EQ(6, editableCells());
  EXPECT_TRUE(berm.IsWindowEnabled());
  // Typing doubles as proof that the cells opened: the helper fails if no editor appears.
  Type(berm, 1, 2, "Böschung");
  EXPECT_EQ("Böschung", std::string(data_->geom.berme_bez));
  KesuClick(page_->GetDlgItem(CKesuGeomDlg::IDC_MIT_BERME)->m_hWnd);
  EXPECT_FALSE(data_->geom.mitberme);
  EXPECT_EQ(0, editableCells());
  EXPECT_FALSE(berm.IsWindowEnabled());
  // The text stays for when the berm comes back.
  EXPECT_EQ("Böschung", std::string(data_->geom.berme_bez));
}

TEST_F(GeometryPageTest, TheSlopeKeepsItsDecimalsAndReadsADecimalComma) {
  data_->geom.gela_neigung = 12.34;
  page_->ExchangeData(FALSE);
  // The edit shows one decimal, so 12.34 appears as 12.3. A store that read the text back would
  // lose the second decimal.
  EXPECT_EQ("12.3", SlopeText());
  // Showing and storing the page, without an edit, keeps the stored value.
  page_->ExchangeData(TRUE);
  // A second round shows that refilling the page does not count as an edit either.
  page_->ExchangeData(FALSE);
  page_->ExchangeData(TRUE);
  EXPECT_DOUBLE_EQ(12.34, data_->geom.gela_neigung);
  struct Case {
    const char* typed;
    double stored;
    // A readable text stays as it was typed, comma and trailing characters included. An unreadable
    // one is replaced by the stored value with one decimal.
    const char* shownAfterLeaving;
  };
  // The order matters: the last three rows expect the 7.0 that the row "7" stored. "nan" is listed
  // because the C library's own number parsing accepts it, while here it must count as no number.
  const Case cases[] = {
      {"20,5", 20.5, "20,5"},
      {"12,34", 12.34, "12,34"},
      // The number the text starts with; the rest is ignored.
      {"15°", 15.0, "15°"},
      {"1,2,3", 1.2, "1,2,3"},
      {"7", 7.0, "7"},
      // Not a number: the field stays and the edit shows it again.
      {"steil", 7.0, "7.0"},
      {"", 7.0, "7.0"},
      {"nan", 7.0, "7.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeSlope(c.typed);
    EXPECT_DOUBLE_EQ(c.stored, data_->geom.gela_neigung);
    EXPECT_EQ(c.shownAfterLeaving, SlopeText());
  }
  TypeSlope("12,34");
  // Refilling the page drops the typed text "12,34" in favour of the one-decimal form, while the
  // data keep 12.34, as the store at the end of the test shows.
  page_->ExchangeData(FALSE);
  EXPECT_EQ("12.3", SlopeText());
  // Enter in the edit reaches the page's default button, which leaves the
  // page as it is.
  page_->GetDlgItem(CKesuGeomDlg::IDC_NEIGUNG)->SetFocus();
  // In a dialog Enter goes to the default button, whose usual handling would close the window. The
  // page must survive that, still visible and with its slope unchanged.
  KesuKeyPress(VK_RETURN);
  EXPECT_TRUE(::IsWindow(page_->m_hWnd));
  EXPECT_TRUE(page_->IsWindowVisible());
  EXPECT_EQ("12.3", SlopeText());
  page_->ExchangeData(TRUE);
  EXPECT_DOUBLE_EQ(12.34, data_->geom.gela_neigung);
}

// What the user typed is stored, also when it reads as the text the edit
// showed: the stored slope's decimals are kept only while the edit is left
// untouched.
TEST_F(GeometryPageTest, ATypedSlopeIsStoredAlsoWhenItLooksLikeTheShownOne) {
  struct Case {
    const char* name;
    std::vector<const char*> typed;  // each typed into the edit, which is then left
    double stored;
  };
  // In the fourth case from the first, "20" then "12.3", the page must store 12.3: comparing with
  // the text first shown would wrongly bring back 12.34. With nothing typed the focus alone
  // changes nothing and 12.34 stays.
  const Case cases[] = {
      {"the shown text typed again", {"12.3"}, 12.3},
      {"the shown text with a comma", {"12,3"}, 12.3},
      {"another value, then the first shown text", {"20", "12.3"}, 12.3},
      {"another value typed twice", {"20", "20"}, 20.0},
      {"nothing typed", {}, 12.34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same pair, 12.34 stored and 12.3 shown, whatever the previous one
    // left behind.
    data_->geom.gela_neigung = 12.34;
    page_->ExchangeData(FALSE);
    ASSERT_EQ("12.3", SlopeText());
    for (const char* text : c.typed) TypeSlope(text);
    // Into the edit and out again without a key.
    page_->GetDlgItem(CKesuGeomDlg::IDC_NEIGUNG)->SetFocus();
    page_->m_GridFoundation.SetFocus();
    KesuPumpMessages();
    EXPECT_DOUBLE_EQ(c.stored, data_->geom.gela_neigung);
    // A page switch stores the page again and keeps the value.
    dlg_->SelectTab(1, &dlg_->m_Tab);
    dlg_->SelectTab(2, &dlg_->m_Tab);
    EXPECT_DOUBLE_EQ(c.stored, data_->geom.gela_neigung);
  }
  // Typed and stored by the page switch alone, without leaving the edit.
  data_->geom.gela_neigung = 12.34;
  page_->ExchangeData(FALSE);
  CWnd* edit = page_->GetDlgItem(CKesuGeomDlg::IDC_NEIGUNG);
  // The focus stays in the edit until the tab changes, so the value has to be taken by the store
  // of the page switch and not by the loss of focus alone.
  edit->SetFocus();
  ::SendMessageA(edit->m_hWnd, EM_SETSEL, 0, -1);
  KesuKeyPress(VK_DELETE);
  KesuTypeText("12.3");
  dlg_->SelectTab(1, &dlg_->m_Tab);
  EXPECT_DOUBLE_EQ(12.3, data_->geom.gela_neigung);
}

TEST_F(GeometryPageTest, WallFootAndFoundationMiddleStayInStep) {
  // The two grids are meant to keep in step without a preview window, so the test first makes sure
  // that none exists.
  ASSERT_EQ(nullptr, data_->GetPreviewDlg());
  CKesuGeomGrid01& wall = page_->m_GridWall;
  CKesuGeomGrid02& foundation = page_->m_GridFoundation;
  // The wall foot is in centimetres and the foundation's middle width in metres, so 35 becomes
  // 0.35 here and 0,4 typed on the other side becomes 40.0.
  Type(wall, 1, 3, "35");
  EXPECT_DOUBLE_EQ(0.35, data_->geom.fund_bm.GetValue());
  // The derived side receives the value as a plain number, not as an expression on the other cell.
  EXPECT_FALSE(data_->geom.fund_bm.IsFormula());
  EXPECT_DOUBLE_EQ(0.35, foundation.GetCellDouble(1, 5).GetValue());
  EXPECT_EQ("0.350 m", std::string(foundation.GetItemText(1, 5)));
  Type(foundation, 1, 5, "0,4");
  EXPECT_DOUBLE_EQ(40.0, data_->geom.wand_dwu.GetValue());
  EXPECT_EQ("40.0 cm", std::string(wall.GetItemText(1, 3)));
  // A formula for the foot gives a plain width.
  Type(wall, 1, 3, "30+5");
  // "30+5" stays a formula on the side where it was typed; the other side gets its value, 35 cm,
  // as the number 0.35 m.
  EXPECT_TRUE(data_->geom.wand_dwu.IsFormula());
  EXPECT_FALSE(data_->geom.fund_bm.IsFormula());
  EXPECT_DOUBLE_EQ(0.35, data_->geom.fund_bm.GetValue());
  // Any other value of either grid leaves the other alone.
  const CDouble foot = data_->geom.wand_dwu;
  // Column 5 is the coupled width and is left out. So are 3 and 8, which hold the labels \"max\"
  // and \"fest\" and are no place for a number.
  for (int col : {1, 2, 4, 6, 7, 9, 10, 11}) {
    Type(foundation, 1, col, "12");
    EXPECT_TRUE(foot == data_->geom.wand_dwu) << col;
  }
  // Column 3, the foot, is the coupled one and is left out. The last pass puts 27 into column 4,
  // the wall's unit weight, which is checked after the loop.
  for (int col : {1, 2, 4}) {
    Type(wall, 1, col, "27");
    EXPECT_DOUBLE_EQ(0.35, data_->geom.fund_bm.GetValue()) << col;
  }
  EXPECT_DOUBLE_EQ(27.0, data_->geom.wand_spezgew.GetValue());
}

TEST_F(GeometryPageTest, TheSpursAreLabelledAndStoredByTheKindOfCalculation) {
  struct Case {
    int berart;
    const char* valley;
    const char* mountain;
    int ibv;
    int ibh;
    const char* thickness;
  };
  // A label "max" goes with a stored 0 and "fest" with a 1, for the valley and the mountain side
  // separately. The thicknesses differ from row to row so that typing one is a real change;
  // retyping the same value would store nothing.
  const Case cases[] = {{0, "max", "max", 0, 0, "42"},
                        {1, "max", "fest", 0, 1, "43"},
                        {2, "fest", "max", 1, 0, "44"},
                        {4, "fest", "fest", 1, 1, "45"}};
  CKesuGeomGrid02& foundation = page_->m_GridFoundation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.berart);
    data_->berart = c.berart;
    // -1 is neither of the values a store writes, so it shows whether the field was written at
    // all.
    data_->geom.fund_ibv = data_->geom.fund_ibh = -1;
    page_->ExchangeData(FALSE);
    EXPECT_EQ(c.valley, std::string(foundation.GetItemText(1, 3)));
    EXPECT_EQ(c.mountain, std::string(foundation.GetItemText(1, 8)));
    EXPECT_TRUE(foundation.IsCellReadOnly(1, 3));
    // A store without a change writes nothing; a changed value writes both.
    page_->ExchangeData(TRUE);
    EXPECT_EQ(-1, data_->geom.fund_ibv);
    // Changing an unrelated cell, the thickness, is enough to write both spur kinds for the
    // current calculation.
    Type(foundation, 1, 1, c.thickness);
    EXPECT_EQ(c.ibv, data_->geom.fund_ibv);
    EXPECT_EQ(c.ibh, data_->geom.fund_ibh);
  }
}

TEST_F(GeometryPageTest, TheGabionWallHidesTheLabelsAndTheRoundingAfterAStore) {
  CKesuGeomGrid02& foundation = page_->m_GridFoundation;
  // The first half is the counterpart on G1: after a store the same three columns stay visible.
  page_->ExchangeData(TRUE);
  for (int col : {3, 8, 9}) EXPECT_TRUE(foundation.IsColumnVisible(col)) << col;
  Open("G3");
  // The reference taken at the top belongs to the dialog that Open has just destroyed, so the grid
  // is fetched again.
  CKesuGeomGrid02& gabionFoundation = page_->m_GridFoundation;
  page_->ExchangeData(TRUE);
  for (int col : {3, 8, 9}) EXPECT_FALSE(gabionFoundation.IsColumnVisible(col)) << col;
  // Together with the three hidden columns this covers columns 1 to 11, so hiding one too many is
  // noticed as well.
  for (int col : {1, 2, 4, 5, 6, 7, 10, 11}) EXPECT_TRUE(gabionFoundation.IsColumnVisible(col)) << col;
}

TEST_F(GeometryPageTest, RetypingAValueStoresNothing) {
  struct Case {
    const char* what;
    CKesuGeomOneRowGrid* grid;
    int col;
    const char* typed;
  };
  // The berm grid takes input only while the berm is on, and one of the cases types into it.
  data_->geom.mitberme = TRUE;
  data_->geom.berme_bez = "Berme";
  data_->geom.wand_dwo = CDouble("20+5");
  // A formula needs the parser of the data to be evaluated, so it is attached before the page
  // reads the value.
  data_->geom.wand_dwo.SetParser(&data_->m_Parser);
  page_->ExchangeData(FALSE);
  page_->OnMitBerme();
  const Case cases[] = {
      {"a height", &page_->m_GridWall, 1, "3"},
      {"the same number with a comma", &page_->m_GridWall, 1, "3,000"},
      {"the same formula", &page_->m_GridWall, 2, "20+5"},
      {"a foundation width", &page_->m_GridFoundation, 2, "1"},
      {"a text", &page_->m_GridBerm, 2, "Berme"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The grid counts the stores that changed something. Resetting the counter keeps the cases
    // independent, although several share a grid.
    c.grid->m_nChangedStores = 0;
    Type(*c.grid, 1, c.col, c.typed);
    EXPECT_EQ(0, c.grid->m_nChangedStores);
  }
  EXPECT_TRUE(data_->geom.wand_dwo.IsFormula());
  // A text differs by case, a formula by its text, a number by its flag.
  const Case changes[] = {
      {"a text in another case", &page_->m_GridBerm, 2, "berme"},
      {"another formula of the same value", &page_->m_GridWall, 2, "30-5"},
      {"the formula's value as a number", &page_->m_GridWall, 2, "25"},
  };
  // These cases build on each other in column 2 of the wall grid: 20+5, 30-5 and 25 have the same
  // value, yet each step counts as one change, first of the formula's text and then from formula
  // to number.
  for (const Case& c : changes) {
    SCOPED_TRACE(c.what);
    c.grid->m_nChangedStores = 0;
    Type(*c.grid, 1, c.col, c.typed);
    EXPECT_EQ(1, c.grid->m_nChangedStores);
  }
  EXPECT_EQ("berme", std::string(data_->geom.berme_bez));
  EXPECT_FALSE(data_->geom.wand_dwo.IsFormula());
}

// The gabion groups of the G3 example as short names, "-" for an empty one,
// each with its group number.
std::vector<std::string> Groups(const CKesuData& data) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < data.geom.gabionen.GetSize(); ++i) {
    const CKesuData::CGabionGroup& g = data.geom.gabionen[i];
    // Number and name are joined, as in "2:G2", so that one comparison covers the order, the
    // content and the numbering of the groups.
    out.push_back(std::to_string(g.gruppe) + ":" + (g.kurz.IsEmpty() ? std::string("-") : std::string(g.kurz)));
  }
  return out;
}

// Starts on G3, because the gabion grid is shown for that variant and the example brings three
// groups.
class GabionGroupsTest : public GeometryPageTest {
 protected:
  void SetUp() override {
    Open("G3");
    // Taken after Open, since the grid is part of the dialog that Open creates. A test that opened
    // another variant would have to fetch it again.
    grid_ = &page_->m_GridGabionGroups;
  }
  // Right-clicks a row and chooses the command through the menu hook.
  void Command(int row, const char* text) {
    CRect cell;
    // The row may be scrolled out of view, and a click needs a rectangle on the screen.
    grid_->EnsureVisible(row, 2);
    ASSERT_TRUE(grid_->GetCellRect(row, 2, &cell));
    std::string offered;
    // The hook stands in for the user at the popup menu: it looks the command up by its text and
    // returns its id, or 0 when the menu does not offer it.
    KesuMenuHook previous = KesuSetMenuHook([&](const KesuMenuChoice& choice) {
      const UINT id = KesuFindMenuCommand(choice.menu, text);
      offered = id != 0 ? text : "";
      return id;
    });
    KesuRightClick(grid_->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
    // The hook refers to local variables of this helper, so it has to be replaced before they go
    // out of scope.
    KesuSetMenuHook(previous);
    // Tells a command that had no effect from one that was missing: the commands must be offered
    // on the empty row too, even where they do nothing.
    EXPECT_EQ(text, offered) << row;
  }
  CKesuGeomGrid05* grid_ = nullptr;
};

TEST_F(GabionGroupsTest, TheGroupsFillTheRowsAndAnEmptyRowFollows) {
  ASSERT_EQ((std::vector<std::string>{"1:G1", "2:G2", "3:G3"}), Groups(*data_));
  // The title row, three groups and the empty row. Grid row n shows the group at index n - 1.
  EXPECT_EQ(5, grid_->GetRowCount());
  EXPECT_EQ("3", std::string(grid_->GetItemText(3, 0)));
  EXPECT_EQ("Gabione 1,5 x 1,0 m", std::string(grid_->GetItemText(2, 2)));
  EXPECT_EQ(1, grid_->GetCellInt(1, 3));
  EXPECT_EQ("2.00 m", std::string(grid_->GetItemText(3, 4)));
  EXPECT_EQ("17.00 kN/m³", std::string(grid_->GetItemText(1, 6)));
  EXPECT_EQ("", std::string(grid_->GetItemText(4, 1)));
  // The empty row already has the cell types of a filled one, so a group can be started by typing
  // into it.
  EXPECT_EQ(CZUXGridCtrl::cellFormula, grid_->GetCellType(4, 5));
  EXPECT_EQ(CZUXGridCtrl::cellInt, grid_->GetCellType(4, 3));
}

TEST_F(GabionGroupsTest, AWidthTypedIntoTheEmptyRowTakesTheGroupAbove) {
  // Only the width is typed. The other values come from group 3, while the number is the new row's
  // own, 4.
  Type(*grid_, 4, 4, "2,5");
  ASSERT_EQ((std::vector<std::string>{"1:G1", "2:G2", "3:G3", "4:G3"}), Groups(*data_));
  const CKesuData::CGabionGroup& added = data_->geom.gabionen[3];
  // The description is copied as text and not derived from the size: it still says 2,0 although
  // the width is now 2.5.
  EXPECT_EQ("Gabione 2,0 x 1,0 m", std::string(added.bez));
  EXPECT_EQ(1, added.anzahl);
  EXPECT_DOUBLE_EQ(2.5, added.breite.GetValue());
  EXPECT_DOUBLE_EQ(1.0, added.hoehe.GetValue());
  EXPECT_DOUBLE_EQ(17.0, added.gamma.GetValue());
  // The filled row is followed by a new empty one, so the grid grows from five rows to six.
  EXPECT_EQ(6, grid_->GetRowCount());
  EXPECT_EQ("4", std::string(grid_->GetItemText(4, 0)));
  EXPECT_EQ("G3", std::string(grid_->GetItemText(4, 1)));
  EXPECT_EQ("", std::string(grid_->GetItemText(5, 1)));
  // The first group of an empty list starts from a default group.
  data_->geom.gabionen.RemoveAll();
  page_->ExchangeData(FALSE);
  // An empty list still leaves the title row and one row to type into.
  ASSERT_EQ(2, grid_->GetRowCount());
  Type(*grid_, 1, 1, "Fuß");
  ASSERT_EQ((std::vector<std::string>{"1:Fuß"}), Groups(*data_));
  EXPECT_EQ(0, data_->geom.gabionen[0].anzahl);
  EXPECT_EQ(0.0, data_->geom.gabionen[0].breite.GetValue());
  // The values of a default group need the parser as well, or a formula typed later could not use
  // the position's variables.
  EXPECT_EQ(&data_->m_Parser, data_->geom.gabionen[0].breite.GetParser());
  // An edit above the last row only stores.
  Type(*grid_, 1, 3, "4");
  EXPECT_EQ(4, data_->geom.gabionen[0].anzahl);
  EXPECT_EQ(1, data_->geom.gabionen.GetSize());
}

TEST_F(GabionGroupsTest, TheRowCommandsWorkOnTheGroupsAndRenumberOnTheNextStore) {
  struct Step {
    int row;
    const char* command;
    std::vector<std::string> groups;
  };
  // The steps work on one list, each starting from the groups the previous step left, so a step
  // cannot be moved or dropped without changing those after it.
  const Step steps[] = {
      // Nothing to paste yet, and the empty row is no group.
      {2, "Zeile einfügen", {"1:G1", "2:G2", "3:G3"}},
      {4, "Zeile löschen", {"1:G1", "2:G2", "3:G3"}},
      {4, "Zeile kopieren", {"1:G1", "2:G2", "3:G3"}},
      {4, "Zeile duplizieren", {"1:G1", "2:G2", "3:G3"}},
      {4, "Zeile einfügen", {"1:G1", "2:G2", "3:G3"}},
      // A copy goes in before the row, or at the end on the empty row;
      // the inserted group keeps its number until the next store.
      {1, "Zeile kopieren", {"1:G1", "2:G2", "3:G3"}},
      {3, "Zeile einfügen", {"1:G1", "2:G2", "1:G1", "3:G3"}},
      {5, "Zeile einfügen", {"1:G1", "2:G2", "1:G1", "3:G3", "1:G1"}},
      {2, "Zeile duplizieren", {"1:G1", "2:G2", "2:G2", "1:G1", "3:G3", "1:G1"}},
      {1, "Leerzeile einfügen", {"0:-", "1:G1", "2:G2", "2:G2", "1:G1", "3:G3", "1:G1"}},
      {4, "Zeile löschen", {"0:-", "1:G1", "2:G2", "1:G1", "3:G3", "1:G1"}},
      // Duplicating the last group copies it, not the older copy.
      {6, "Zeile duplizieren", {"0:-", "1:G1", "2:G2", "1:G1", "3:G3", "1:G1", "1:G1"}},
      // On the empty row there is nothing to duplicate, whatever was copied.
      {8, "Zeile duplizieren", {"0:-", "1:G1", "2:G2", "1:G1", "3:G3", "1:G1", "1:G1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.command) + " on row " + std::to_string(step.row));
    Command(step.row, step.command);
    EXPECT_EQ(step.groups, Groups(*data_));
    // The title row and the empty row come on top of the groups, also after commands that changed
    // nothing.
    EXPECT_EQ(static_cast<int>(step.groups.size()) + 2, grid_->GetRowCount());
  }
  // The store numbers the groups by their position, so the copied numbers and the 0 of the blank
  // group give way to 1 to 7.
  page_->ExchangeData(TRUE);
  EXPECT_EQ((std::vector<std::string>{"1:-", "2:G1", "3:G2", "4:G1", "5:G3", "6:G1", "7:G1"}), Groups(*data_));
  // The copied group survives a reload of the data.
  data_->geom.gabionen.RemoveAll();
  page_->ExchangeData(FALSE);
  // Row 1 is the empty row of an empty list here, so the paste appends the first group.
  Command(1, "Zeile einfügen");
  EXPECT_EQ((std::vector<std::string>{"1:G1"}), Groups(*data_));
}

// Counts the sketch redraws: the data asks the preview for its tab on each.
int g_groupRedraws = 0;
// The data reach this through a plain function pointer, which cannot carry any state, so the count
// lives in a global.
int CountGroupRedraw(CKesuPreviewDlg*) {
  ++g_groupRedraws;
  return -1;
}

TEST_F(GabionGroupsTest, AStoreRedrawsOncePerRowWhoseCellsChangedNotForRenumbering) {
  // The inserted groups keep their numbers until the store renumbers every
  // row; no row shows anything new.
  Command(1, "Leerzeile einfügen");
  Command(3, "Zeile duplizieren");
  ASSERT_EQ((std::vector<std::string>{"0:-", "1:G1", "2:G2", "2:G2", "3:G3"}), Groups(*data_));
  // The redraws are counted through the question for the preview's tab, so there has to be a
  // preview to ask about.
  ASSERT_NE(nullptr, g_KesuDialogActions.createPreviewDlg(&host_, dlg_));
  // The pointer is static and shared by the tests that follow, so it is put back at the end.
  const auto previous = CKesuData::s_pfnGetPreviewTab;
  CKesuData::s_pfnGetPreviewTab = &CountGroupRedraw;
  g_groupRedraws = 0;
  // The numbers go from 0, 1, 2, 2, 3 to 1, 2, 3, 4, 5, so each group is written although no cell
  // shows anything new. That must cost no redraw.
  grid_->ExchangeData(TRUE);
  EXPECT_EQ((std::vector<std::string>{"1:-", "2:G1", "3:G2", "4:G2", "5:G3"}), Groups(*data_));
  EXPECT_EQ(0, g_groupRedraws);
  // Two rows that show other values redraw twice.
  grid_->SetItemText(1, 1, "F");
  grid_->SetItemText(4, 2, "Schotter");
  g_groupRedraws = 0;
  grid_->ExchangeData(TRUE);
  // One redraw for each of the two edited rows; one for each stored row would give five.
  EXPECT_EQ(2, g_groupRedraws);
  EXPECT_EQ((std::vector<std::string>{"1:F", "2:G1", "3:G2", "4:G2", "5:G3"}), Groups(*data_));
  CKesuData::s_pfnGetPreviewTab = previous;
}

TEST_F(GeometryPageTest, EveryCellNamesItsSketchItem) {
  // The position in each list is the column and the value the item in the sketch, with 0 for a
  // cell that has none.
  const std::vector<int> wall = {0, 2, 1, 0, 0};
  const std::vector<int> foundation = {0, 4, 3, 0, 8, 7, 6, 5, 0, 0, 15, 0};
  const std::vector<int> berm = {0, 0, 0, 9, 17, 10, 0};
  const std::vector<int> gabionWall = {0, 0, 0, 0};
  const std::pair<CKesuGeomOneRowGrid*, const std::vector<int>*> grids[] = {
      {&page_->m_GridWall, &wall},
      {&page_->m_GridFoundation, &foundation},
      {&page_->m_GridBerm, &berm},
      {&page_->m_GridGabionWall, &gabionWall}};
  for (const auto& [grid, codes] : grids) {
    // Ties the length of the list to the grid, so a new column has to be given its code here too.
    ASSERT_EQ(static_cast<int>(codes->size()), grid->GetColumnCount());
    for (int col = 0; col < grid->GetColumnCount(); ++col) {
      EXPECT_EQ((*codes)[col], grid->SketchItemOf(1, col)) << grid->GetDlgCtrlID() << " column " << col;
      EXPECT_FALSE(grid->SketchItemFilled());
    }
  }
  for (int col = 0; col < 7; ++col) {
    // A group's code is 0x3000 plus its index, whichever column is asked: row 3 gives 0x3002. The
    // title row has no group and gives 0.
    EXPECT_EQ(0x3000, CKesuGeomGrid05::SketchItemOf(1, col));
    EXPECT_EQ(0x3002, CKesuGeomGrid05::SketchItemOf(3, col));
  }
  EXPECT_EQ(0, CKesuGeomGrid05::SketchItemOf(0, 2));
}

TEST_F(GeometryPageTest, SelectingACellMarksItsItemInTheSketch) {
  struct Case {
    const char* variant;
    int grid;
    int row;
    int col;
    int item;
    bool filled;
  };
  const Case cases[] = {
      {"G1", CKesuGeomDlg::IDC_GRID_FOUNDATION, 1, 10, 15, false},
      {"G1", CKesuGeomDlg::IDC_GRID_WALL, 1, 1, 2, false},
      {"G3", CKesuGeomDlg::IDC_GRID_GABION_GROUPS, 3, 4, 0x3002, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The dialog is built anew for each case, and the sketch below becomes a child of the new host
    // window.
    Open(c.variant);
    CVistrel2D sketch;
    ASSERT_TRUE(sketch.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 250, 300, 390), &host_, 21345));
    data_->m_pGraph2D = &sketch;
    static_cast<CZUXGridCtrl*>(page_->GetDlgItem(c.grid))->GotoCell(c.row, c.col);
    EXPECT_EQ(c.item, data_->m_nHighlightItem);
    EXPECT_EQ(kGeomHighlightColor, data_->m_HighlightColor);
    EXPECT_EQ(c.filled, data_->m_bHighlightFilled);
    // The data hold a bare pointer to a local sketch, so it is cleared before the sketch is
    // destroyed and goes out of scope.
    data_->m_pGraph2D = nullptr;
    sketch.DestroyWindow();
  }
}

TEST_F(GeometryPageTest, ASketchClickGoesToItsCell) {
  struct Case {
    int code;
    CZUXGridCtrl* grid;
    int col;
  };
  CZUXGridCtrl* const wall = &page_->m_GridWall;
  CZUXGridCtrl* const foundation = &page_->m_GridFoundation;
  CZUXGridCtrl* const berm = &page_->m_GridBerm;
  // The way back of the table in EveryCellNamesItsSketchItem: foundation column 4 names item 8
  // there, and item 8 leads to foundation column 4 here. A change to one table needs the same
  // change in the other.
  const Case cases[] = {{1, wall, 2},        {2, wall, 1},        {3, foundation, 2},  {4, foundation, 1},
                        {5, foundation, 7},  {6, foundation, 6},  {7, foundation, 5},  {8, foundation, 4},
                        {9, berm, 3},        {10, berm, 5},       {15, foundation, 10}, {17, berm, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Starting on another tab makes the click prove that it brings the geometry page forward as
    // well as choosing the cell.
    dlg_->SelectTab(5, &dlg_->m_Tab);
    data_->OnSketchItemClicked(nullptr, c.code);
    EXPECT_EQ(2, dlg_->m_Tab.GetCurSel());
    int row = -1;
    int col = -1;
    c.grid->GetFocusCell(row, col);
    EXPECT_EQ(std::make_pair(1, c.col), std::make_pair(row, col));
  }
  // 16 shows the page and leaves every cell alone.
  page_->m_GridWall.GotoCell(1, 4);
  dlg_->SelectTab(5, &dlg_->m_Tab);
  data_->OnSketchItemClicked(nullptr, 16);
  EXPECT_EQ(2, dlg_->m_Tab.GetCurSel());
  int row = -1;
  int col = -1;
  page_->m_GridWall.GetFocusCell(row, col);
  EXPECT_EQ(std::make_pair(1, 4), std::make_pair(row, col));
}

TEST_F(GeometryPageTest, PlausibilityMessagesLandInTheirCells) {
  // One bad value for each of the three grids. The berm is switched on so that its negative
  // thickness is part of the position being checked.
  data_->geom.wand_hw = 0.0;
  data_->geom.fund_dm = 0.0;
  data_->geom.mitberme = TRUE;
  data_->geom.berme_dicke = -1.0;
  CPlauCtrlV2 messages;
  data_->CheckInputDetailed(&messages, 0);
  std::vector<std::pair<CZUXGridCtrl*, int>> landed;
  for (int i = 0; i < messages.GetCount(); ++i) {
    const CPlauCtrlV2::CMessage message = messages.GetMessage(i);
    // Messages that belong to no cell lead to a button instead; the tests after this one follow
    // those.
    if (message.grid == nullptr) continue;
    EXPECT_EQ(1, message.row);
    dlg_->SelectTab(5, &dlg_->m_Tab);
    messages.JumpTo(message);
    EXPECT_EQ(2, dlg_->m_Tab.GetCurSel());
    int row = -1;
    int col = -1;
    message.grid->GetFocusCell(row, col);
    EXPECT_EQ(std::make_pair(1, message.col), std::make_pair(row, col)) << message.text;
    landed.emplace_back(message.grid, message.col);
  }
  auto has = [&landed](CZUXGridCtrl* grid) {
    for (const auto& entry : landed)
      if (entry.first == grid) return true;
    return false;
  };
  // At least one message per grid is asked for, not a fixed number, so further checks on the same
  // data do not break the test.
  EXPECT_TRUE(has(&page_->m_GridWall));
  EXPECT_TRUE(has(&page_->m_GridFoundation));
  EXPECT_TRUE(has(&page_->m_GridBerm));
}

TEST_F(GeometryPageTest, AMissingDesignHeightOpensTheCoverDialog) {
  data_->beme.bedwtal = 0.0;
  CPlauCtrlV2 messages;
  data_->CheckInputDetailed(&messages, 0);
  std::vector<UINT> opened;
  // Records which dialog templates open, so the test can tell that the jump led to the cover
  // dialog and to no other.
  KesuScopedModalHook hook([&opened](HWND dialog) { opened.push_back(KesuGetDialogTemplateId(dialog)); });
  g_tips.clear();
  g_ShowRtfTip = &RecordTip;
  int found = 0;
  for (int i = 0; i < messages.GetCount(); ++i) {
    const CPlauCtrlV2::CMessage message = messages.GetMessage(i);
    // A message can name a control to focus instead of a cell; those naming the "Bemessung" button
    // are the ones to follow here.
    if (message.focus != page_->GetBemessungButton()) continue;
    ++found;
    dlg_->SelectTab(5, &dlg_->m_Tab);
    messages.JumpTo(message);
    EXPECT_EQ(2, dlg_->m_Tab.GetCurSel());
  }
  EXPECT_EQ(1, found);
  EXPECT_EQ(std::vector<UINT>{CKesuGeomBemeDlg::IDD}, opened);
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(g_tips.empty());
  EXPECT_EQ("KesuGeomBeme.rtf", g_tips.back());
}

TEST_F(GeometryPageTest, AnEmptyConcreteIsRefusedAndItsMessageOpensTheMaterialDialog) {
  data_->mate.beton_wand_spez = "";
  CPlauCtrlV2 messages;
  EXPECT_FALSE(data_->CheckInputDetailed(&messages, 0));
  std::vector<UINT> opened;
  KesuScopedModalHook hook([&opened](HWND dialog) {
    opened.push_back(KesuGetDialogTemplateId(dialog));
    // Ends the dialog as its Cancel button would, so the modal loop returns and JumpTo can finish.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  // Fatal, because the message at index 0 is read next. It also shows that the empty concrete
  // brings no follow-up messages.
  ASSERT_EQ(1, messages.GetCount());
  const CPlauCtrlV2::CMessage message = messages.GetMessage(0);
  EXPECT_EQ("Beton der Wand nicht definiert", std::string(message.text));
  EXPECT_EQ(page_->GetMaterialButton(), message.focus);
  dlg_->SelectTab(5, &dlg_->m_Tab);
  messages.JumpTo(message);
  EXPECT_EQ(2, dlg_->m_Tab.GetCurSel());
  EXPECT_EQ(std::vector<UINT>{CCommonMate02Dlg::IDD}, opened);
}

class MaterialQuestionTest : public GeometryPageTest {
 protected:
  // Clicks "Material"; `act` works the material dialog, which then ends
  // with `button`. The questions are answered from `answers`.
  void RunMaterial(const std::function<void(CCommonMate02Dlg&)>& act, int button, std::vector<int> answers) {
    // A fresh script for each run: answers left over and questions recorded earlier are dropped,
    // so Questions() reports on the latest run alone.
    boxes_.emplace();
    // Answers are used in the order of the questions. There may be more answers than questions,
    // and several cases rely on that to show that nothing was asked.
    for (int answer : answers) boxes_->Answer(answer);
    KesuScopedModalHook hook([&](HWND window) {
      EXPECT_EQ(516u, KesuGetDialogTemplateId(window));
      // The permanent map gives the C++ object that belongs to the window, and null if there is
      // none; the cast then makes sure it is the material dialog.
      auto* dlg = dynamic_cast<CCommonMate02Dlg*>(CWnd::FromHandlePermanent(window));
      ASSERT_NE(nullptr, dlg);
      EXPECT_EQ(30, dlg->m_nNorm);
      if (act) act(*dlg);
      KesuClick(::GetDlgItem(window, button));
    });
    // The click returns only after the modal dialog and the questions are done, so the hook may
    // refer to local variables and the caller can check the results at once.
    KesuClick(page_->GetDlgItem(CKesuGeomDlg::IDC_MATERIAL)->m_hWnd);
  }
  std::vector<std::string> Questions() const {
    std::vector<std::string> out;
    for (const KesuMessageBox& box : boxes_->Boxes()) {
      // Checks the style of each box along the way, so a message with other buttons or another
      // icon cannot pass as a question.
      EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), box.type);
      out.push_back(box.text);
    }
    return out;
  }
  // Kept beyond RunMaterial so that the recorded boxes can still be read afterwards.
  std::optional<KesuScriptedMessageBoxes> boxes_;
};

const char* const kUnitWeightQuestion = "Sollen die veränderten, spez. Gewichte für Wand und Fundament übernommen werden?";
const char* const kWallUnitWeightQuestion = "Soll das veränderte, spez. Gewicht für die Wand übernommen werden?";
const char* const kFoundationUnitWeightQuestion =
    "Soll das veränderte, spez. Gewicht für das Fundament übernommen werden?";

TEST_F(MaterialQuestionTest, ALightConcreteOffersItsUnitWeights) {
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    Open("G1");
    // Row 2 of the concrete grid is the wall and row 1 the foundation; column 1 is the group and
    // column 2 the class. Choosing the group alone also sets a class, here LC12/13.
    RunMaterial([](CCommonMate02Dlg& dlg) { kesutest::ChooseListItem(dlg.m_GridConcrete, 2, 1, "Leichtbeton"); }, IDOK, {answer});
    // The foundation's concrete keeps its 25 kN/m³: only the wall is asked for.
    EXPECT_EQ(std::vector<std::string>{kWallUnitWeightQuestion}, Questions());
    EXPECT_EQ("Leichtbeton", std::string(data_->mate.beton_wand_gruppe));
    EXPECT_EQ("LC12/13", std::string(data_->mate.beton_wand_spez));
    // The answer decides on the unit weight only; the chosen concrete is taken over with No as
    // well.
    EXPECT_DOUBLE_EQ(answer == IDYES ? 19.0 : 25.0, data_->geom.wand_spezgew.GetValue());
    EXPECT_DOUBLE_EQ(25.0, data_->geom.fund_spezgew.GetValue());
    // The page shows the data again.
    EXPECT_DOUBLE_EQ(data_->geom.wand_spezgew.GetValue(), page_->m_GridWall.GetCellDouble(1, 4).GetValue());
  }
  // The same unit weights to two decimals: nothing is asked.
  Open("G1");
  // Both round to 25.00, the value the concrete brings, so there is no difference worth asking
  // about. The stored 25.004 must not be rounded on the way either.
  data_->geom.wand_spezgew = 25.004;
  data_->geom.fund_spezgew = 24.996;
  RunMaterial([](CCommonMate02Dlg& dlg) { kesutest::ChooseListItem(dlg.m_GridConcrete, 1, 2, "C30/37"); }, IDOK, {});
  EXPECT_TRUE(Questions().empty());
  EXPECT_DOUBLE_EQ(25.004, data_->geom.wand_spezgew.GetValue());
}

// The question names the parts whose unit weight changes, and Yes sets
// only those: a part whose concrete gives the value it holds keeps it, a
// formula too.
TEST_F(MaterialQuestionTest, TheUnitWeightQuestionNamesOnlyThePartsWhoseValueChanges) {
  struct Case {
    const char* name;
    const char* wallNow;        // a formula or a number, kN/m³
    const char* foundationNow;
    const char* foundationClass;
    std::vector<std::string> questions;  // the unit weight's, then the tensile strength's
    const char* wallAfter;      // the text kept, or "" for the plain number 25
    const char* foundationAfter;
  };
  const char* const fct =
      "Soll die wirksame Zugfestigkeit fct_eff für\nden Fundamentbeton von 3.00 MN/m² auf 3.80 MN/m² gesetzt werden?";
  // In the first case the wall's 20+5 already gives 25 and stays a formula, while the foundation
  // goes from 24 to the number 25. Its C45/55 also raises the second question, about the tensile
  // strength, which is answered with No.
  const Case cases[] = {
      {"wall kept as a formula", "20+5", "24", "C45/55", {kFoundationUnitWeightQuestion, fct}, "20+5", ""},
      {"foundation kept as a formula", "24", "20+5", "C25/30", {kWallUnitWeightQuestion}, "", "20+5"},
      {"both change", "24", "24", "C25/30", {kUnitWeightQuestion}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("G1");
    data_->geom.wand_spezgew.SetText(c.wallNow);
    data_->geom.fund_spezgew.SetText(c.foundationNow);
    page_->ExchangeData(FALSE);
    RunMaterial(
        [&c](CCommonMate02Dlg& dlg) {
          kesutest::ChooseListItem(dlg.m_GridConcrete, 2, 2, "C30/37");
          kesutest::ChooseListItem(dlg.m_GridConcrete, 1, 2, c.foundationClass);
        },
        IDOK, {IDYES, IDNO});
    EXPECT_EQ(c.questions, Questions());
    for (const auto& [part, after] : {std::pair{&data_->geom.wand_spezgew, c.wallAfter},
                                      std::pair{&data_->geom.fund_spezgew, c.foundationAfter}}) {
      EXPECT_DOUBLE_EQ(25.0, part->GetValue());
      // A kept formula is expected exactly where the case names a text; a part that was taken over
      // must have become a plain number.
      EXPECT_EQ(*after != '\0', part->IsFormula());
      if (*after) {
        EXPECT_EQ(after, std::string(part->m_strFormula));
      }
    }
  }
}

// A concrete the catalogue lacks has no "gamma": 0 kN/m³ must not be
// offered for its part, and the other part's change is still asked for,
// named alone, and taken over alone.
TEST_F(MaterialQuestionTest, AConcreteWithoutUnitWeightIsLeftOutOfTheQuestion) {
  struct Case {
    const char* name;
    bool wallUnknown;   // else the foundation's concrete is the unknown one
    int chosenRow;      // the row given a light concrete: 1 foundation, 2 wall, 0 none
    int answer;
    std::vector<std::string> questions;
    double wall, foundation;
  };
  const Case cases[] = {
      {"unknown wall, light foundation, yes", true, 1, IDYES,
       {"Soll das veränderte, spez. Gewicht für das Fundament übernommen werden?"}, 25.0, 19.0},
      {"unknown foundation, light wall, yes", false, 2, IDYES,
       {"Soll das veränderte, spez. Gewicht für die Wand übernommen werden?"}, 19.0, 25.0},
      {"unknown foundation, light wall, no", false, 2, IDNO,
       {"Soll das veränderte, spez. Gewicht für die Wand übernommen werden?"}, 25.0, 25.0},
      {"unknown wall, nothing changed", true, 0, IDYES, {}, 25.0, 25.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("G1");
    // Taken after Open, since data_ then points to the new dialog's data. The references stay good
    // through the run, so the name can be checked afterwards.
    CString& group = c.wallUnknown ? data_->mate.beton_wand_gruppe : data_->mate.beton_fund_gruppe;
    CString& name = c.wallUnknown ? data_->mate.beton_wand_spez : data_->mate.beton_fund_spez;
    group = "Sonderbeton";
    name = "S 40";
    page_->ExchangeData(FALSE);
    const int row = c.chosenRow;
    RunMaterial(
        [row](CCommonMate02Dlg& dlg) {
          if (row != 0) kesutest::ChooseListItem(dlg.m_GridConcrete, row, 1, "Leichtbeton");
        },
        IDOK, {c.answer, IDNO});
    EXPECT_EQ(c.questions, Questions());
    // Ending the dialog with OK must not swap the unknown concrete for one from the catalogue.
    EXPECT_EQ("S 40", std::string(name));
    EXPECT_DOUBLE_EQ(c.wall, data_->geom.wand_spezgew.GetValue());
    EXPECT_DOUBLE_EQ(c.foundation, data_->geom.fund_spezgew.GetValue());
  }
}

TEST_F(MaterialQuestionTest, TheTensileStrengthsAreOfferedForTheFirstVariantOnly) {
  struct Case {
    const char* variant;
    const char* wall;
    const char* foundation;
    int answer;
    std::vector<std::string> questions;
    double wallFct;
    double foundationFct;
  };
  // A strength is offered only where the concrete's own value is above the 3.0 set below: C50/60
  // gives 0.30 · 50^(2/3) = 4.07 and C45/55 gives 3.80, while C30/37 with 2.90 and C25/30 with
  // 2.56 raise no question. For G2 and G3 nothing is asked, so the waiting Yes has no effect.
  const Case cases[] = {
      {"G1", "C50/60", "C25/30", IDYES,
       {"Soll die wirksame Zugfestigkeit fct_eff für\nden Wandbeton von 3.00 MN/m² auf 4.07 MN/m² gesetzt werden?"},
       4.0716, 3.0},
      {"G1", "C30/37", "C45/55", IDNO,
       {"Soll die wirksame Zugfestigkeit fct_eff für\nden Fundamentbeton von 3.00 MN/m² auf 3.80 MN/m² gesetzt "
        "werden?"},
       3.0, 3.0},
      {"G1", "C50/60", "C45/55", IDYES,
       {"Sollen die wirksamen Zugfestigkeiten fct_eff für\nden Wandbeton von 3.00 MN/m² auf 4.07 MN/m² und\nden "
        "Fundamentbeton von 3.00 MN/m² auf 3.80 MN/m² gesetzt werden?"},
       4.0716, 3.7955},
      {"G1", "C30/37", "C25/30", IDYES, {}, 3.0, 3.0},
      {"G2", "C50/60", "C45/55", IDYES, {}, 3.0, 3.0},
      {"G3", "C50/60", "C45/55", IDYES, {}, 3.0, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + c.wall + " " + c.foundation);
    Open(c.variant);
    // The same start value for both parts, whatever the example holds, so that the "von 3.00" in
    // the questions is fixed.
    data_->riss_wand.fcteff = 3.0;
    data_->riss_fund.fcteff = 3.0;
    RunMaterial(
        [&c](CCommonMate02Dlg& dlg) {
          kesutest::ChooseListItem(dlg.m_GridConcrete, 2, 2, c.wall);
          kesutest::ChooseListItem(dlg.m_GridConcrete, 1, 2, c.foundation);
        },
        IDOK, {c.answer});
    EXPECT_EQ(c.questions, Questions());
    // The catalogue's fctm = 0.30 fck^(2/3), recalculated.
    EXPECT_NEAR(c.wallFct, data_->riss_wand.fcteff.GetValue(), 1e-4);
    EXPECT_NEAR(c.foundationFct, data_->riss_fund.fcteff.GetValue(), 1e-4);
    EXPECT_FALSE(data_->riss_wand.fcteff.IsFormula());
  }
}

// Each part's effective tensile strength may be a formula on the
// position's variables: Yes takes over only the part the question named,
// and the other keeps its formula.
TEST_F(MaterialQuestionTest, YesSetsOnlyTheTensileStrengthTheQuestionNamed) {
  struct Case {
    const char* wall;
    const char* foundation;
    std::string question;
    bool wallKept;  // else the foundation keeps its formula
    double changed;
  };
  const Case cases[] = {
      {"C30/37", "C45/55",
       "Soll die wirksame Zugfestigkeit fct_eff für\nden Fundamentbeton von 3.00 MN/m² auf 3.80 MN/m² gesetzt werden?",
       true, 3.7955},
      {"C50/60", "C25/30",
       "Soll die wirksame Zugfestigkeit fct_eff für\nden Wandbeton von 3.00 MN/m² auf 4.07 MN/m² gesetzt werden?",
       false, 4.0716},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wall) + " " + c.foundation);
    Open("G1");
    // The variable is filed under a group prefix, while the formula names it by the last part
    // alone, "fw".
    data_->m_Parser.AddVariable("Vortext\\fw", "fct,eff Wand", "MN/m²", 3.0);
    data_->m_Parser.AddVariable("Vortext\\ff", "fct,eff Fundament", "MN/m²", 3.0);
    data_->riss_wand.fcteff.SetText("fw");
    data_->riss_fund.fcteff.SetText("ff");
    // Makes sure of the starting point: without a working formula, the check that it was kept
    // would prove nothing.
    ASSERT_TRUE(data_->riss_wand.fcteff.IsFormula());
    ASSERT_DOUBLE_EQ(3.0, data_->riss_wand.fcteff.GetValue());
    RunMaterial(
        [&c](CCommonMate02Dlg& dlg) {
          kesutest::ChooseListItem(dlg.m_GridConcrete, 2, 2, c.wall);
          kesutest::ChooseListItem(dlg.m_GridConcrete, 1, 2, c.foundation);
        },
        IDOK, {IDYES});
    EXPECT_EQ(std::vector<std::string>{c.question}, Questions());
    // The part not named in the question must still hold its own formula, and the named one must
    // have become a number.
    const CDouble& kept = c.wallKept ? data_->riss_wand.fcteff : data_->riss_fund.fcteff;
    const CDouble& set = c.wallKept ? data_->riss_fund.fcteff : data_->riss_wand.fcteff;
    EXPECT_TRUE(kept.IsFormula());
    EXPECT_EQ(c.wallKept ? "fw" : "ff", std::string(kept.m_strFormula));
    EXPECT_FALSE(set.IsFormula());
    EXPECT_NEAR(c.changed, set.GetValue(), 1e-4);
  }
}

TEST_F(MaterialQuestionTest, CancelAsksNothingAndKeepsTheNames) {
  g_tips.clear();
  g_ShowRtfTip = &RecordTip;
  const CString before = data_->mate.beton_wand_spez;
  // Changed in the data without telling the page, so the last check can see whether the page was
  // filled again.
  data_->geom.wand_hw = 4.25;
  // A Yes is kept ready: if Cancel did lead to a question, it would be recorded and show up in the
  // check below.
  RunMaterial([](CCommonMate02Dlg& dlg) { kesutest::ChooseListItem(dlg.m_GridConcrete, 2, 1, "Leichtbeton"); }, IDCANCEL, {IDYES});
  EXPECT_TRUE(Questions().empty());
  EXPECT_EQ(before, data_->mate.beton_wand_spez);
  EXPECT_EQ(std::vector<std::string>{"KesuGeomMate.rtf"}, g_tips);
  // The page is filled again all the same.
  EXPECT_DOUBLE_EQ(4.25, page_->m_GridWall.GetCellDouble(1, 1).GetValue());
}

TEST_F(MaterialQuestionTest, TheMaterialDialogOnTheExample) {
  RunMaterial(
      [](CCommonMate02Dlg& dlg) {
        EXPECT_EQ("C30/37", std::string(dlg.m_GridConcrete.GetComboText(2, 2)));
        // The picture is taken inside the callback, while the dialog is still open.
        EXPECT_TRUE(KesuRenderWindowToPng(dlg.m_hWnd, kesutest::PicturePath("geometrypage_material_G1.png").c_str()));
      },
      IDOK, {});
  EXPECT_TRUE(Questions().empty());
}

// ---- the concrete covers --------------------------------------------------------------------

class CoverDialogTest : public GeometryPageTest {
 protected:
  // Clicks "Bemessung"; `act` works the dialog, which then ends with
  // `button`.
  void RunCovers(const std::function<void(CKesuGeomBemeDlg&)>& act, int button) {
    // The hook lives as long as this function, which outlasts the modal dialog opened by the click
    // below.
    KesuScopedModalHook hook([&](HWND window) {
      EXPECT_EQ(5564u, KesuGetDialogTemplateId(window));
      auto* dlg = dynamic_cast<CKesuGeomBemeDlg*>(CWnd::FromHandlePermanent(window));
      ASSERT_NE(nullptr, dlg);
      if (act) act(*dlg);
      KesuClick(::GetDlgItem(window, button));
    });
    KesuClick(page_->GetDlgItem(CKesuGeomDlg::IDC_BEMESSUNG)->m_hWnd);
  }
  std::vector<double> Covers() const {
    const CKesuData::CBemeValues& b = data_->beme;
    // In the order of the grid's columns 1 to 4, wall first and then foundation, so the index here
    // is the column minus one.
    return {b.bedwberg.GetValue(), b.bedwtal.GetValue(), b.bedfu.GetValue(), b.bedfo.GetValue()};
  }
};

TEST_F(CoverDialogTest, TheGridShowsTheFourCovers) {
  const std::vector<double> covers = Covers();
  RunCovers(
      [&covers](CKesuGeomBemeDlg& dlg) {
        CKesuGeomBemeGrid& grid = dlg.m_Grid;
        EXPECT_EQ(2, grid.GetRowCount());
        EXPECT_EQ(5, grid.GetColumnCount());
        EXPECT_EQ(0, grid.GetFixedColumnCount());
        // The first entry fills the place of column 0, so that the index is the column. d1 and d2
        // come twice, for the wall and for the foundation.
        const char* const titles[] = {"", "d1", "d2", "d1", "d2"};
        for (int col = 1; col < 5; ++col) {
          EXPECT_EQ(titles[col], std::string(grid.GetItemText(0, col)));
          EXPECT_DOUBLE_EQ(covers[col - 1], grid.GetCellDouble(1, col).GetValue());
          EXPECT_EQ(CZUXGridCtrl::cellFormula, grid.GetCellType(1, col));
        }
        EXPECT_EQ("6.0 cm", std::string(grid.GetItemText(1, 3)));
        EXPECT_TRUE(KesuRenderWindowToPng(dlg.m_hWnd, kesutest::PicturePath("geometrypage_covers.png").c_str()));
      },
      IDCANCEL);
}

TEST_F(CoverDialogTest, CancelKeepsTheCoversAndOkCopiesTheWholeCopyBack) {
  const std::vector<double> before = Covers();
  // The edit is finished in the grid before Cancel is clicked, so this checks that a completed
  // entry is dropped and not merely an open editor.
  RunCovers([](CKesuGeomBemeDlg& dlg) { Type(dlg.m_Grid, 1, 1, "7,5"); }, IDCANCEL);
  EXPECT_EQ(before, Covers());
  // The page changes the position while nothing is open; OK then brings
  // back the covers and the rest as the dialog found it.
  data_->geom.wand_hw = 3.5;
  RunCovers(
      [this, &before](CKesuGeomBemeDlg& dlg) {
        Type(dlg.m_Grid, 1, 1, "7,5");
        Type(dlg.m_Grid, 1, 4, "4");
        // The dialog edits a working copy, which has the new cover at once, while the page's data
        // keep the old one until OK.
        EXPECT_DOUBLE_EQ(7.5, dlg.m_pWork->beme.bedwberg.GetValue());
        // Nothing reaches the page's data before OK.
        EXPECT_DOUBLE_EQ(before[0], data_->beme.bedwberg.GetValue());
      },
      IDOK);
  // The two typed covers arrive and the two between them are unchanged.
  EXPECT_EQ((std::vector<double>{7.5, before[1], before[2], 4.0}), Covers());
  // The copy was made when the dialog opened, after the height had become 3.5, so copying it back
  // whole does not undo that change.
  EXPECT_DOUBLE_EQ(3.5, data_->geom.wand_hw.GetValue());
  EXPECT_EQ("C30/37", std::string(data_->mate.beton_wand_spez));
}

TEST_F(CoverDialogTest, AFormulaStaysAFormulaOnThePagesVariables) {
  // A printout variable of the position, which the formula names.
  data_->m_Parser.AddVariable("Vortext\\cv", "Deckung", "cm", 4.5);
  RunCovers([](CKesuGeomBemeDlg& dlg) { Type(dlg.m_Grid, 1, 2, "cv+1"); }, IDOK);
  const CDouble& cover = data_->beme.bedwtal;
  EXPECT_TRUE(cover.IsFormula());
  EXPECT_EQ("cv+1", std::string(cover.m_strFormula));
  // The working copy is gone: the formula evaluates through the page's
  // data, and follows its variable.
  data_->m_Parser.AddVariable("Vortext\\cv", "Deckung", "cm", 6.0);
  // 6.0 + 1. A value fixed when OK was clicked would still be 5.5, and a formula tied to the
  // working copy's parser could not see the new 6.0.
  EXPECT_DOUBLE_EQ(7.0, cover.GetValue());
}

}  // namespace
