// The pages "Bodenmechanik" and "Boden- und Wandaufbau" with their grids and
// the three dialogs of the soil-mechanics page, driven on the G1 example as a
// user drives them: clicks, typed text, list choices, the context menu and
// the modal dialogs through the modal hook.
#include <gtest/gtest.h>

#include <array>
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
#include "Vistrel.h"
#include "kesugdi.h"
#include "kesutest/GridInput.h"
#include "kesutest/Pictures.h"
#include "msgbox.h"
#include "vistrel2d.h"
#include "winhost.h"

namespace {

using Grid = CZUXGridCtrl;

using kesutest::ChooseFromMenu;
using kesutest::ClickCell;
using kesutest::Choose;
using kesutest::Press;
using kesutest::TypeInto;

// Picks entry `index` of a drop-down list as the mouse does: the selection,
// then the notification to the owner.
void PickFromList(HWND dialog, int id, int index) {
  // CB_SETCURSEL changes the selection without telling the parent, as Windows sends CBN_SELCHANGE
  // for user actions alone. Without the second message the page's handler would not run and the
  // data would keep its old value.
  HWND combo = ::GetDlgItem(dialog, id);
  // A failed ASSERT here leaves this helper and not the test that called it, so the checks after
  // the call still run.
  ASSERT_NE(nullptr, combo);
  ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  KesuPumpMessages();
}

// IsWindowVisible is true only if the parents are visible too, so a control on a page that is not
// shown counts as hidden. Tests must bring up its tab first.
bool Visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
// Looks at the control's own state and not at its parents. An id without a control gives false as
// well.
bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
// The third state of a three-state box counts as not checked, because the comparison is with
// BST_CHECKED alone.
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
std::string Text(Grid& grid, int row, int col) { return std::string(grid.GetItemText(row, col)); }
// Returns at most 255 characters. The zeroed buffer makes the result an empty string if nothing
// could be read.
std::string WindowText(HWND dialog, int id) {
  char text[256] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}
// A cell without a font of its own gives an empty name, so the comparison in the test fails with a
// readable message instead of reading through a null pointer.
std::string FontOf(Grid& grid, int row, int col) {
  const LOGFONT* font = grid.GetCell(row, col)->GetFont();
  return font != nullptr ? std::string(font->lfFaceName) : std::string();
}

// Checks that the picture could be written, not what it shows. The pictures are there to be looked
// at; the name is printed on failure.
void Picture(HWND window, const char* name) {
  EXPECT_TRUE(KesuRenderWindowToPng(window, kesutest::PicturePath(name).c_str())) << name;
}

// "G1" gives examples/KESU_G1.csx below KESU_DATA_DIR.
std::string Example(const char* variant) {
  return (std::filesystem::path(KESU_DATA_DIR) / "examples" / (std::string("KESU_") + variant + ".csx")).string();
}

// ---- the main dialog on an example ----------------------------------------------------

class SoilPagesTest : public testing::Test {
 protected:
  // The host is a real, visible window because the visibility checks depend on visible parents. If
  // the dialog is not created, the ASSERT keeps the test body from running, while TearDown still
  // runs.
  void SetUp() override {
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
    dlg_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
    ASSERT_NE(nullptr, dlg_);
  }
  // Windows go first and documents after them: destroying the host also destroys the dialog below
  // it, so no page is left that could still work on a document when it is closed.
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    for (int doc : docs_) VAVIR_CloseDoc(doc);
  }
  // Hands the example over as the host does and shows the page `tab`.
  void Open(const char* variant, int tab) { OpenDocument(VAVIR_OpenDoc(Example(variant).c_str()), tab); }
  // From here on the fixture closes `doc`, so a caller must not close it itself. A test may open
  // several; the last one counts as the current one.
  void OpenDocument(int doc, int tab) {
    // Stands before the push_back so that a failed open, which gives 0, does not get into the list
    // that TearDown closes.
    ASSERT_NE(0, doc);
    docs_.push_back(doc);
    g_KesuDialogActions.setData(dlg_, doc);
    ShowTab(tab);
  }
  // Changing the tab is also what makes the page being left store its controls, so tests use this
  // to trigger a store as well.
  void ShowTab(int tab) {
    dlg_->SelectTab(tab, &dlg_->m_Tab);
    KesuPumpMessages();
  }
  // The host collects the input into the document it handed over.
  int Collect() {
    // Writes to the newest entry of docs_, which has to be the document the dialog was given last.
    // A test that calls setData itself must add its document to the list first.
    g_KesuDialogActions.getData(dlg_, docs_.back());
    return docs_.back();
  }
  // The page shown again after another page: it stores and fills itself.
  void LeaveAndComeBack(int tab) {
    // The detour needs a tab other than the one asked for: 4 goes 4, 1, 4, while 1 goes 1, 2, 1.
    dlg_->SelectTab(tab == 1 ? 2 : 1, &dlg_->m_Tab);
    ShowTab(tab);
  }
  // A reference to the dialog's live data, not a copy. Tests plant values through it and read back
  // what the pages stored, but a planted value shows in the controls only after
  // ExchangeData(FALSE) or a reload.
  CKesuData& Data() { return dlg_->m_Data; }
  CKesuBomeDlg& Bome() { return dlg_->m_PageBome; }
  CKesuBowaDlg& Bowa() { return dlg_->m_PageBowa; }
  HWND BomeWnd() { return dlg_->m_PageBome.m_hWnd; }
  HWND BowaWnd() { return dlg_->m_PageBowa.m_hWnd; }

  CWnd host_;
  CKesuDlg* dlg_ = nullptr;
  // Every document to close at the end, in the order of opening; Collect relies on the last one
  // being current.
  std::vector<int> docs_;
};

// ---- "Bodenmechanik" -----------------------------------------------------------------

TEST_F(SoilPagesTest, TheProofKindAndTheNormShowTheirControls) {
  // Tab 3 is "Bodenmechanik" and tab 4 "Boden- und Wandaufbau"; the jump test further down
  // confirms both numbers through GetCurSel.
  Open("G1", 3);
  const std::vector<int> grundbruchOnly = {CKesuBomeDlg::IDC_GRID_BOKE, CKesuBomeDlg::IDC_BOKE_GROUP};
  const std::vector<int> normOnly = {CKesuBomeDlg::IDC_NORM_GROUP, CKesuBomeDlg::IDC_DIN4017,
                                     CKesuBomeDlg::IDC_DIN4017_2006};
  const std::vector<int> sohldruckOnly = {
      21158, 21155, 21156, 21157, 21159, 21152, 21154, 13162, 21169, 21161, 21160, 21166, 21163, 21164, 21167};
  // These controls depend neither on the kind of proof nor on the norm and must stay visible
  // through all the cases.
  const std::vector<int> always = {21218, 21147, 21148, 21149, 21151, 21146, 21059};
  // Button 21147 stores nachweisart 0 and button 21148 stores 1. The norm controls need both
  // nachweisart 0 and norm 1, so norm 1 with 21148 hides them again.
  struct Case {
    int clicked;
    int norm;
    int nachweisart;
    bool normShown;
  };
  // The cases run on one dialog, so the order matters. The second clicks the button that is
  // already chosen, with another norm: the layout must be worked out anew even though the choice
  // did not change.
  for (const Case c : {Case{21147, 1, 0, true}, Case{21147, 30, 0, false}, Case{21148, 1, 1, false},
                       Case{21147, 0, 0, false}, Case{21148, 30, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.clicked << " norm " << c.norm);
    // Set before the click, since it is the click that makes the page look at the norm again.
    // Changing the data alone moves no control.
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
  // The titles are plain Latin letters; the Symbol font draws g, j and d as the Greek gamma, phi
  // and delta. With another font the user would read the bare letters.
  for (int col = 1; col <= 3; ++col) EXPECT_EQ("Symbol", FontOf(boke, 0, col)) << col;
  Grid& erg = Bome().m_GridErg;
  const char* const ergTitles[] = {"Einbindetiefe", "Tiefe Grundwasser", "Tiefe Grundwasser talseitig",
                                   "Tiefe Grundwasser bergseitig", "Sohlreibungsbeiwert"};
  const char* const ergValues[] = {"0.800 m", "2.000 m", "2.800 m", "2.000 m", "0.520"};
  // Row 0 holds the titles and row 1 the values; the arrays start at 0 and the grid's columns at
  // 1, hence col - 1.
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
  // The cell shows the value with its format and unit, while the data holds the plain number 280.
  EXPECT_EQ(280.0, Data().bome.sigma00.GetValue());
  // A typed pressure and a typed formula reach the data.
  TypeInto(b, 1, 1, "310");
  EXPECT_EQ(310.0, Data().bome.sigma00.GetValue());
  // The decimal comma is accepted inside a formula: "30+2,5" evaluates to 32.5, and the value
  // keeps the formula, not just its result.
  TypeInto(boke, 1, 2, "30+2,5");
  EXPECT_EQ(32.5, Data().bome.phiu.GetValue());
  EXPECT_TRUE(Data().bome.phiu.IsFormula());
  // Compares addresses: the value must hang on the parser of the page's own data, not on that of
  // some temporary copy, or its formula would be tied to an object that may be gone.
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
  // GetRichText returns the title with its markup, GetItemText the plain text. The doubled
  // backslash in the source is a single one in the title.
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
  // The hill-side grid has the running depth as an extra column 2, so its columns lie one further
  // right: delta is 7 and the rule 8 on the valley side, but 8 and 9 here.
  EXPECT_TRUE(berg.IsColumnVisible(8));
  EXPECT_FALSE(berg.IsColumnVisible(9));
  // Two layers and the empty last row, with their running depths.
  ASSERT_EQ(4, berg.GetRowCount());
  EXPECT_EQ("1", Text(berg, 1, 0));
  EXPECT_EQ("2", Text(berg, 2, 0));
  // Column 2 adds up the thicknesses from the top: the first layer ends at 1.2 m, the second is
  // 2.5 m thick and ends at 3.7 m.
  EXPECT_EQ("1.200 m", Text(berg, 1, 2));
  EXPECT_EQ("3.700 m", Text(berg, 2, 2));
  EXPECT_EQ("Schluff, steif", Text(berg, 2, 4));
  EXPECT_EQ("21.7 °", Text(berg, 1, 8));
  // The untouched last row shows one blank in its cells, not an empty text, so a comparison with
  // "" would fail here.
  EXPECT_EQ(" ", Text(berg, 3, 1));
  EXPECT_TRUE(berg.IsColumnVisible(11));
  EXPECT_TRUE(berg.IsColumnVisible(12));
  // Fraction mode: the rule columns instead.
  PickFromList(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, 0);
  // The index in the list is also the stored code: entry 0 gives in_grad 0 for the fraction mode,
  // entry 1 gives 1 for degrees.
  EXPECT_EQ(0, Data().in_grad);
  EXPECT_FALSE(tal.IsColumnVisible(7));
  EXPECT_TRUE(tal.IsColumnVisible(8));
  EXPECT_FALSE(berg.IsColumnVisible(8));
  EXPECT_TRUE(berg.IsColumnVisible(9));
  EXPECT_EQ("- 1/2 phi", Text(berg, 1, 9));
  Picture(dlg_->m_hWnd, "soilpage_bowa_G1_bruchteil.png");
}

TEST_F(SoilPagesTest, TheSoilKindLaysOutThePressureTablesAndAClickRefillsThem) {
  Open("G1", 3);
  Grid& b = Bome().m_GridFundbreite;
  Grid& a = Bome().m_GridAlter;
  // `pressureCells` counts the editable pressure cells from column 1 on; `alternative` is for the
  // cells of the second pressure grid, and the other flags are for the controls checked below.
  struct Case {
    int radio;
    int boden;
    std::vector<std::string> titles;  // columns 1 to 6 of the pressure grid
    const char* firstFont;
    int pressureCells;
    bool alternative, tableButton, widthGroup, alternativeText, factors;
  };
  const std::vector<std::string> none = {"", "", "", "", ""};
  // The example starts on kind 1, so the list begins with 2 and puts 1 later. That way each click
  // really changes the kind and has to lay out the page afresh.
  const Case cases[] = {
      {21157, 2, {"b=0.5m", "b=1.0m", "b=1.5m", "b=2.0m", "", ""}, "Verdana", 4, false, true, true, false, true},
      {21155, 0, {"s", "", "", "", "", ""}, "Symbol", 1, false, false, false, false, false},
      {21156, 1, {"s", "", "", "", "", ""}, "Symbol", 1, false, true, false, false, true},
      {21159, 3, {"b=0.5m", "b=1.0m", "b=1.5m", "b=2.0m", "b=2.5m", "b=3.0m"}, "Verdana", 6, true, true, true, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boden);
    // What the built-in tables give for this soil kind at the example's
    // embedment depth of 0.8 m, from the data as it stands before the click.
    CKesuData expected;
    // Works on a copy, so the expected pressures are found without touching the page. It is taken
    // anew for each case because earlier clicks have already changed the data.
    expected = Data();
    // The tables are read by soil kind, so the copy must get the new kind before the call, as the
    // page does on the click.
    expected.bome.boden = c.boden;
    expected.GetTabulatedBearingPressures(expected.bome);
    Press(BomeWnd(), c.radio);
    EXPECT_EQ(c.boden, Data().bome.boden);
    for (int col = 1; col <= 6; ++col) {
      EXPECT_EQ(c.titles[col - 1], Text(b, 0, col)) << col;
      // IsCellEditable returns a BOOL; comparing it with FALSE makes a real bool of it that
      // EXPECT_EQ can set against the other side. With four pressure cells, columns 5 and 6 must
      // be locked.
      EXPECT_EQ(col <= c.pressureCells, b.IsCellEditable(1, col) != FALSE) << col;
    }
    EXPECT_EQ(c.firstFont, FontOf(b, 0, 1));
    // The second pressure grid has no title row, so its values stand in row 0.
    for (int col = 1; col <= 4; ++col) EXPECT_EQ(c.alternative, a.IsCellEditable(0, col) != FALSE) << col;
    EXPECT_EQ(c.tableButton, Enabled(BomeWnd(), 21160));
    EXPECT_EQ(c.widthGroup, Enabled(BomeWnd(), 21169));
    EXPECT_EQ(c.alternativeText, Enabled(BomeWnd(), 21161));
    for (int id : {21166, 21163, 21164, 21167}) EXPECT_EQ(c.factors, Enabled(BomeWnd(), id)) << id;
    EXPECT_EQ(c.factors, Bome().m_GridFaktor.IsWindowEnabled() != FALSE);
    const CKesuData::CBomeValues& shown = Data().bome;
    // Both arrays list the fields in the same order and are compared by index: six values of the
    // first grid, then four of the second. A field added to one array must be added to the other
    // at the same place.
    const CDouble* got[] = {&shown.sigma00, &shown.sigma01, &shown.sigma02, &shown.sigma03, &shown.sigma04,
                            &shown.sigma05, &shown.sigma10, &shown.sigma11, &shown.sigma12, &shown.sigma13};
    const CDouble* want[] = {&expected.bome.sigma00, &expected.bome.sigma01, &expected.bome.sigma02,
                             &expected.bome.sigma03, &expected.bome.sigma04, &expected.bome.sigma05,
                             &expected.bome.sigma10, &expected.bome.sigma11, &expected.bome.sigma12,
                             &expected.bome.sigma13};
    // Compares all ten values, also those whose cells are locked for this kind, so leftovers of
    // the previous kind would show. EXPECT_DOUBLE_EQ allows for the last few bits of rounding.
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(want[i]->GetValue(), got[i]->GetValue()) << i;
    if (c.boden == 3) Picture(dlg_->m_hWnd, "soilpage_bome_G1_nichtbindig_empfindlich.png");
  }
  // The non-cohesive kinds come from the tables, so at least their widths
  // changed from the example's stored cohesive table.
  EXPECT_NE(280.0, Data().bome.sigma00.GetValue());
}

TEST_F(SoilPagesTest, LoadingLaysOutWithoutRefilling) {
  Open("G1", 3);
  // A second document from the same file, altered before the dialog sees it. It is put into docs_
  // by hand because OpenDocument, which normally does so, is not used here.
  const int doc = VAVIR_OpenDoc(Example("G1").c_str());
  docs_.push_back(doc);
  CKesuData stored;
  stored.Load(doc);
  // The kind is changed in the stored data without a click, so the pressures do not match it. 123
  // serves as a marker that a refill from the tables would overwrite.
  stored.bome.boden = 3;
  stored.bome.sigma05.SetValue(123.0);
  stored.Save(doc);
  // Drops the handle of the first document before the second one is handed over, so the dialog's
  // data is tied to no document at that moment.
  dlg_->m_Data.m_hDoc = 0;
  g_KesuDialogActions.setData(dlg_, doc);
  ShowTab(3);
  EXPECT_EQ(123.0, Data().bome.sigma05.GetValue());
  EXPECT_EQ("123.0 kN/m²", Text(Bome().m_GridFundbreite, 1, 6));
  // The layout does follow the loaded kind: six widths and an editable second grid, just as a
  // click on button 21159 gives, yet with the stored values.
  EXPECT_EQ("b=3.0m", Text(Bome().m_GridFundbreite, 0, 6));
  EXPECT_TRUE(Bome().m_GridAlter.IsCellEditable(0, 4));
}

TEST_F(SoilPagesTest, TheNormEditionIsAStoredCodeAndAnUnknownCodeBecomesNoneOnAStore) {
  Open("G1", 3);
  // Norm 1 together with the click on 21147 is the state in which the two edition buttons are
  // visible, so the page is brought there first.
  Data().m_nNorm = 1;
  Press(BomeWnd(), 21147);
  struct Case {
    int stored;
    int checked;  // 0 none
    int afterStore;
  };
  // Codes 20 and 21 come back unchanged. 0 and 1 check the same two buttons but are stored as 20
  // and 21. With 7 no button is checked, and a store then writes -1, which itself stays -1.
  for (const Case c : {Case{20, 21051, 20}, Case{21, 21052, 21}, Case{0, 21051, 20}, Case{1, 21052, 21},
                       Case{7, 0, -1}, Case{-1, 0, -1}}) {
    SCOPED_TRACE(c.stored);
    Data().bome.dinart = c.stored;
    // FALSE takes the data to the controls, TRUE the controls to the data. Both are called
    // directly so that the check covers this exchange alone, without a change of page.
    Bome().ExchangeData(FALSE);
    EXPECT_EQ(c.checked == 21051, Checked(BomeWnd(), 21051));
    EXPECT_EQ(c.checked == 21052, Checked(BomeWnd(), 21052));
    Bome().ExchangeData(TRUE);
    EXPECT_EQ(c.afterStore, Data().bome.dinart);
  }
  // The user's pick replaces the unknown code.
  Press(BomeWnd(), 21052);
  EXPECT_EQ(21, Data().bome.dinart);
  Press(BomeWnd(), 21051);
  EXPECT_EQ(20, Data().bome.dinart);
}

// ---- the three dialogs ------------------------------------------------------------------

// Runs `user` on the dialog of template `id` that the next action opens; the
// user closes it. Returns how often such a dialog was opened.
int OnDialog(UINT id, const std::function<void(HWND)>& user, const std::function<void()>& action) {
  // Counts the dialogs of the wanted template alone; other modal windows leave it as it is.
  // Callers that expect no dialog check for 0.
  int opened = 0;
  // The hook must be in place before the action starts, since the dialog runs its own message loop
  // inside action(). `user` has to close the dialog, or action() would not come back.
  KesuScopedModalHook hook([&](HWND window) {
    if (KesuGetDialogTemplateId(window) != id) return;
    ++opened;
    user(window);
  });
  action();
  return opened;
}

Grid& GridOf(HWND dialog, int id) {
  // FromHandlePermanent finds the C++ object the dialog attached to the window. FromHandle could
  // give a temporary plain CWnd for an unattached window, on which this cast has no use.
  auto* grid = dynamic_cast<Grid*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, id)));
  EXPECT_NE(nullptr, grid);
  return *grid;
}

TEST_F(SoilPagesTest, TableValuesAskForTheCohesiveSoilOnlyAndFillOnlyAfterOk) {
  Open("G1", 3);
  struct Case {
    int boden;
    int closeWith;  // 0: no dialog expected
    bool filled;
  };
  // Only kind 1 asks. Kind 0 neither asks nor fills; kinds 2 and 3 fill at once. For kind 1 the
  // close button decides: Cancel leaves the pressures, OK fills them.
  for (const Case c : {Case{1, IDCANCEL, false}, Case{1, IDOK, true}, Case{0, 0, false}, Case{2, 0, true},
                       Case{3, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.boden << " " << c.closeWith);
    Data().bome.boden = c.boden;
    // Both answers start from 0 in each case, so what is found afterwards comes from this dialog
    // and not from the case before.
    Data().bome.bodenart1054 = 0;
    Data().bome.bodenzustand1054 = 0;
    // 1.0 marks the first value of each pressure grid as not filled, and the checks look for it
    // where no filling is expected.
    Data().bome.sigma00.SetValue(1.0);
    Data().bome.sigma10.SetValue(1.0);
    // Puts the planted values into the controls too. Otherwise a store of the page could bring
    // back the values of the previous case.
    Bome().ExchangeData(FALSE);
    CKesuData expected;
    expected = Data();
    // The user clicks IDC_FETT and IDC_FEST, which are stored as 3 and 2. The copy gets the same
    // answers so that it looks up the same table entry.
    if (c.closeWith == IDOK) {
      expected.bome.bodenart1054 = 3;
      expected.bome.bodenzustand1054 = 2;
    }
    expected.GetTabulatedBearingPressures(expected.bome);
    const int opened = OnDialog(
        CKesuBomeAusDINTabDlg::IDD,
        [&](HWND w) {
          // These clicks are made before Cancel as well, so the Cancel case also shows that
          // changed answers are dropped. Where no dialog is expected the lambda must not run at
          // all.
          Press(w, CKesuBomeAusDINTabDlg::IDC_FETT);
          Press(w, CKesuBomeAusDINTabDlg::IDC_FEST);
          Press(w, c.closeWith);
        },
        [&] {
          ::EnableWindow(::GetDlgItem(BomeWnd(), 21160), TRUE);
          // Kind 0 greys this button on the page, so it is enabled by force first. The click then
          // gets to the handler, which must still do nothing for that kind.
          Press(BomeWnd(), 21160);
        });
    EXPECT_EQ(c.closeWith != 0 ? 1 : 0, opened);
    EXPECT_EQ(c.closeWith == IDOK ? 3 : 0, Data().bome.bodenart1054);
    EXPECT_EQ(c.closeWith == IDOK ? 2 : 0, Data().bome.bodenzustand1054);
    EXPECT_EQ(c.filled ? expected.bome.sigma00.GetValue() : 1.0, Data().bome.sigma00.GetValue());
    EXPECT_EQ(c.filled ? expected.bome.sigma10.GetValue() : 1.0, Data().bome.sigma10.GetValue());
    EXPECT_EQ(&Data().m_Parser, Data().bome.sigma00.GetParser());
  }
}

TEST_F(SoilPagesTest, PureSiltGreysTheConsistencyAndKeepsIt) {
  Open("G1", 3);
  // The codes are places in the button groups, as the first two checks in the dialog show: 2 is
  // IDC_TONIG and 1 is IDC_HALBFEST.
  Data().bome.bodenart1054 = 2;
  Data().bome.bodenzustand1054 = 1;
  const std::vector<int> consistency = {CKesuBomeAusDINTabDlg::IDC_ZUSTAND_GROUP, CKesuBomeAusDINTabDlg::IDC_STEIF,
                                        CKesuBomeAusDINTabDlg::IDC_HALBFEST, CKesuBomeAusDINTabDlg::IDC_FEST};
  OnDialog(
      CKesuBomeAusDINTabDlg::IDD,
      [&](HWND w) {
        EXPECT_TRUE(Checked(w, CKesuBomeAusDINTabDlg::IDC_TONIG));
        EXPECT_TRUE(Checked(w, CKesuBomeAusDINTabDlg::IDC_HALBFEST));
        for (int id : consistency) EXPECT_TRUE(Enabled(w, id)) << id;
        Press(w, CKesuBomeAusDINTabDlg::IDC_SCHLUFF);
        for (int id : consistency) EXPECT_FALSE(Enabled(w, id)) << id;
        EXPECT_TRUE(Checked(w, CKesuBomeAusDINTabDlg::IDC_HALBFEST));
        Picture(w, "soilpage_tabellenwerte_schluff.png");
        // Goes away from silt and back, so that the greying is seen to be undone and not just set
        // once.
        Press(w, CKesuBomeAusDINTabDlg::IDC_GEMISCHT);
        for (int id : consistency) EXPECT_TRUE(Enabled(w, id)) << id;
        Press(w, CKesuBomeAusDINTabDlg::IDC_SCHLUFF);
        Press(w, IDOK);
      },
      [&] { Press(BomeWnd(), 21160); });
  EXPECT_EQ(0, Data().bome.bodenart1054);
  // Although the consistency was grey on OK, it is stored with its old value 1 and not reset, so
  // it is there again when another soil is chosen later.
  EXPECT_EQ(1, Data().bome.bodenzustand1054);
}

TEST_F(SoilPagesTest, EarthResistanceEnablesEachShareByItsCheckAndCancelDiscards) {
  Open("G1", 3);
  // A reference into the dialog's data, so the same `b` shows what each of the two dialogs stored.
  CKesuData::CBomeValues& b = Data().bome;
  b.miterdwiderstand_kipp = TRUE;
  b.erdwiderstandprozent_kipp = 40.0;
  // Each row ties a check box to its edit field, label and unit. By the fields they store, rows 0
  // to 3 are gleit, kipp, grund and beme; this order matters to the indices below.
  const auto& rows = CKesuBomeErdwiderstandDlg::kRows;
  // Cancel keeps everything, whatever was changed.
  OnDialog(
      CKesuBomeErdwiderstandDlg::IDD,
      [&](HWND w) {
        Press(w, rows[0].check);
        ::SetDlgItemTextA(w, rows[1].edit, "75");
        Press(w, IDCANCEL);
      },
      [&] { Press(BomeWnd(), 21151); });
  EXPECT_FALSE(b.miterdwiderstand_gleit);
  EXPECT_EQ(40.0, b.erdwiderstandprozent_kipp);
  // Clearing "Kippen" greys its share; OK stores the flag and keeps the share.
  OnDialog(
      CKesuBomeErdwiderstandDlg::IDD,
      [&](HWND w) {
        // The share is shown without needless decimals: 40.0 appears as "40". It also shows that
        // the "75" typed before Cancel is gone.
        EXPECT_EQ("40", WindowText(w, rows[1].edit));
        for (int i = 0; i < 4; ++i) {
          // Only row 1 was switched on above, so only its three controls are enabled. Row 0 being
          // grey confirms that its click in the cancelled dialog left no trace.
          for (int id : {rows[i].edit, rows[i].label, rows[i].unit}) EXPECT_EQ(i == 1, Enabled(w, id)) << id;
        }
        Press(w, rows[1].check);
        for (int id : {rows[1].edit, rows[1].label, rows[1].unit}) EXPECT_FALSE(Enabled(w, id)) << id;
        Press(w, rows[3].check);
        ::SetDlgItemTextA(w, rows[3].edit, "12.5");
        Picture(w, "soilpage_erdwiderstand.png");
        Press(w, IDOK);
      },
      [&] { Press(BomeWnd(), 21151); });
  EXPECT_FALSE(b.miterdwiderstand_kipp);
  EXPECT_EQ(40.0, b.erdwiderstandprozent_kipp);
  EXPECT_TRUE(b.miterdwiderstand_beme);
  EXPECT_EQ(12.5, b.erdwiderstandprozent_beme);
}

TEST_F(SoilPagesTest, AShareThatIsNoNumberKeepsEarthResistanceOpenAndStoresNothing) {
  Open("G1", 3);
  CKesuData::CBomeValues& b = Data().bome;
  const auto& rows = CKesuBomeErdwiderstandDlg::kRows;
  // Must exist before the dialog opens: it takes the message boxes in place of the screen, where
  // one would wait for a click, and keeps them to be counted.
  KesuScriptedMessageBoxes boxes;
  bool openAfterBadOk = false;
  int focusAfterBadOk = 0;
  const int opened = OnDialog(
      CKesuBomeErdwiderstandDlg::IDD,
      [&](HWND w) {
        Press(w, rows[0].check);
        ::SetDlgItemTextA(w, rows[0].edit, "30");
        ::SetDlgItemTextA(w, rows[2].edit, "viel");
        Press(w, IDOK);
        // Taken right after the refused OK and kept outside the lambda, because the window no
        // longer exists once the dialog has been closed.
        openAfterBadOk = ::IsWindow(w) && ::IsWindowVisible(w);
        focusAfterBadOk = ::GetDlgCtrlID(::GetFocus());
        EXPECT_EQ(1u, boxes.Boxes().size());
        // Nothing reached the page's data while the dialog is open.
        EXPECT_FALSE(b.miterdwiderstand_gleit);
        ::SetDlgItemTextA(w, rows[2].edit, "60");
        // The corrected text lets the same dialog close, without another box. The check of row 2
        // is not clicked here, yet its text was tested and its share of 60 is stored.
        Press(w, IDOK);
      },
      [&] { Press(BomeWnd(), 21151); });
  EXPECT_EQ(1, opened);
  EXPECT_TRUE(openAfterBadOk);
  // The focus goes to the field that was refused, not to the first field or the button.
  EXPECT_EQ(rows[2].edit, focusAfterBadOk);
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_TRUE(b.miterdwiderstand_gleit);
  EXPECT_EQ(30.0, b.erdwiderstandprozent_gleit);
  EXPECT_EQ(60.0, b.erdwiderstandprozent_grund);
}

TEST_F(SoilPagesTest, CompactionPressureProposesEvhByTheEarthPressureKindAndWidth) {
  Open("G1", 3);
  struct Case {
    int nwstand;
    const char* width;
    const char* evh;  // the cell after "Berechnen"
  };
  // For nwstand 2 and 3 the values fit a line from 40 at 1 m down to 25 at 2.5 m, flat outside:
  // 1.75 m gives 40 - 10 * 0.75 = 32.5. With 0 and 1 the width does not matter. With 7 the cell
  // keeps its value.
  const Case cases[] = {{2, "0,8", "40.00 kN/m²"},   {2, "1.75", "32.50 kN/m²"}, {2, "3", "25.00 kN/m²"},
                        {3, "0.8", "40.00 kN/m²"},   {3, "1.75", "32.50 kN/m²"}, {3, "3", "25.00 kN/m²"},
                        {3, "1.0005", "40.00 kN/m²"}, {3, "1.001", "39.99 kN/m²"}, {3, "2.4995", "25.00 kN/m²"}, {0, "1.75", "25.00 kN/m²"},
                        {1, "0.8", "25.00 kN/m²"},   {1, "3", "25.00 kN/m²"},   {7, "1.75", "17.00 kN/m²"},
                        {2, "1+0,75", "32.50 kN/m²"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nwstand << " " << c.width);
    Data().nwstand = c.nwstand;
    // 17 is a value that no proposal gives, so the case with nwstand 7 can show that "Berechnen"
    // left the cell alone.
    Data().eg.SetValue(17.0);
    Data().mitverd = 0;
    OnDialog(
        CKesuAusgVerdDlg::IDD,
        [&](HWND w) {
          Grid& g = GridOf(w, CKesuAusgVerdDlg::IDC_GRID);
          TypeInto(g, 2, 1, c.width);
          // Cell (3, 1) is the button "Berechnen". It uses the width typed just before, which
          // therefore has to be a finished edit by now.
          ClickCell(g, 3, 1);
          EXPECT_EQ(c.evh, Text(g, 4, 1));
          // Switches the check cell from the planted 0 to 1. This is a finished edit after the
          // proposal; in the abort test below none follows, and there the proposal does not reach
          // the data.
          ClickCell(g, 1, 1);
          Press(w, IDOK);
        },
        [&] { Press(BomeWnd(), 21059); });
    EXPECT_EQ(1, Data().mitverd);
    // std::stod stops at the unit, so "39.99 kN/m²" reads as 39.99. The comparison is exact: the
    // data gets the value as shown with two decimals. A width of 1.0005 lies at 39.995 on the line
    // but is stored as 40.
    EXPECT_EQ(std::stod(std::string(c.evh)), Data().eg.GetValue());
    // Holds for the width "1+0,75" too: the formula belongs to the width, and the pressure found
    // from it is a plain number.
    EXPECT_FALSE(Data().eg.IsFormula());
  }
}

TEST_F(SoilPagesTest, CompactionPressureShowsItsRowsAndAbortKeepsFinishedEdits) {
  Open("G1", 3);
  Data().bp.SetValue(1.0);
  Data().nwstand = 2;
  OnDialog(
      CKesuAusgVerdDlg::IDD,
      [&](HWND w) {
        Grid& g = GridOf(w, CKesuAusgVerdDlg::IDC_GRID);
        ASSERT_EQ(5, g.GetRowCount());
        // Row 0 exists but is hidden, so the four visible rows are numbered from 1 and the row
        // count is 5.
        EXPECT_FALSE(g.IsRowVisible(0));
        EXPECT_FALSE(g.m_bHeaderGrid);
        const char* const titles[] = {"mit Verdichtungserddruck", "Breite des zu verfüllenden Raumes",
                                      "evh ermitteln", "evh [kN/m²] Verdichtungserddruck horizontal"};
        for (int row = 1; row <= 4; ++row) {
          EXPECT_EQ(titles[row - 1], Text(g, row, 0));
          EXPECT_TRUE(g.IsCellReadOnly(row, 0)) << row;
        }
        EXPECT_EQ("Berechnen", std::string(g.GetButtonText(3, 1)));
        EXPECT_EQ("1.00 m", Text(g, 2, 1));
        TypeInto(g, 2, 1, "2");
        // "Berechnen" proposes; without a finished edit the proposal stays
        // in the cell.
        ClickCell(g, 3, 1);
        Picture(w, "soilpage_verdichtungserddruck.png");
        Press(w, IDCANCEL);
      },
      [&] { Press(BomeWnd(), 21059); });
  // Cancel does not take this back: a finished edit in the grid goes straight to the data. The
  // proposed pressure had no such edit after it, so it stays at 0.
  EXPECT_EQ(2.0, Data().bp.GetValue());
  EXPECT_EQ(0.0, Data().eg.GetValue());
}

TEST_F(SoilPagesTest, FractionModeDerivesDeltaFromEachRuleWhenThePageStores) {
  Open("G1", 4);
  PickFromList(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, 0);
  struct Case {
    int rule;
    double delta;
  };
  // Delta is phi times a factor that rises with the rule: -1, -2/3, -1/2, -1/3, 0, 1/3, 1/2, 2/3,
  // 1. With phi at 30, rule 1 gives -20 and rule 6 gives 15.
  const Case cases[] = {{0, -30.0}, {1, -20.0}, {2, -15.0}, {3, -10.0}, {4, 0.0},
                        {5, 10.0},  {6, 15.0},  {7, 20.0},  {8, 30.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Data().tal.phi_tal = CDouble(30.0, &Data().m_Parser);
    // 7 is the result of no rule, so finding it afterwards would mean that nothing was derived.
    Data().tal.delta_tal.SetValue(7.0);
    Data().tal.delta_phi_tal = c.rule;
    // A formula that also gives 30, so both sides expect the same delta while the layer can show
    // whether the formula is carried along.
    Data().schichten[1].phi.SetText("3*10");
    Data().schichten[1].delta.SetValue(7.0);
    Data().schichten[1].delta_phi = c.rule;
    // The controls must be filled first. A store straight away would read the old cells and write
    // them over the planted values. The derivation itself belongs to the store.
    Bowa().ExchangeData(FALSE);
    Bowa().ExchangeData(TRUE);
    EXPECT_EQ(c.rule, Data().tal.delta_phi_tal);
    EXPECT_EQ(c.delta, Data().tal.delta_tal.GetValue());
    EXPECT_EQ(c.delta, Data().schichten[1].delta.GetValue());
    // Rule 8 carries φ's formula along, the others give plain numbers.
    EXPECT_EQ(c.rule == 8, Data().schichten[1].delta.IsFormula() != FALSE);
    EXPECT_EQ(&Data().m_Parser, Data().schichten[1].delta.GetParser());
    if (c.rule == 8) {
      EXPECT_EQ("3*10", std::string(Data().schichten[1].delta.GetText()));
    }
  }
  // A rule number outside the nine leaves δ as it is.
  CDouble delta(7.0);
  // Values on both sides of the valid range 0 to 8. The function changes its third argument in
  // place, so the 7 would be lost if either call wrote a result.
  kesusoil::ApplyDeltaRule(11, CDouble(30.0), delta);
  kesusoil::ApplyDeltaRule(-1, CDouble(30.0), delta);
  EXPECT_EQ(7.0, delta.GetValue());
}

TEST_F(SoilPagesTest, AChosenRuleGivesDeltaWhenThePageIsLeftAndTheDegreeModeKeepsIt) {
  Open("G1", 4);
  PickFromList(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, 0);
  Grid& tal = Bowa().m_GridTal;
  TypeInto(tal, 1, 6, "30");
  Choose(tal, 1, 8, 1);
  EXPECT_EQ("- 2/3 phi", Text(tal, 1, 8));
  EXPECT_EQ(1, Data().tal.delta_phi_tal);
  // Choosing the rule stored its number but delta is not checked until here, since it is derived
  // when the page stores: -2/3 of 30 is -20.
  LeaveAndComeBack(4);
  EXPECT_EQ(-20.0, Data().tal.delta_tal.GetValue());
  PickFromList(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, 1);
  EXPECT_EQ(1, Data().in_grad);
  EXPECT_TRUE(tal.IsColumnVisible(7));
  EXPECT_EQ("-20.0 °", Text(tal, 1, 7));
  // Now the page stores in degree mode, where delta comes from its own column; the value must come
  // back unchanged from the cell text "-20.0 °".
  LeaveAndComeBack(4);
  EXPECT_EQ(-20.0, Data().tal.delta_tal.GetValue());
  EXPECT_EQ("-20.0 °", Text(tal, 1, 7));
}

TEST_F(SoilPagesTest, AnUnknownDeltaModeShowsNoneAndIsStoredAsNoEntry) {
  Open("G1", 4);
  // 5 is neither of the two entries, so the list can select nothing and both delta columns stay
  // hidden.
  Data().in_grad = 5;
  Bowa().ExchangeData(FALSE);
  EXPECT_EQ(CB_ERR, ::SendDlgItemMessageA(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, CB_GETCURSEL, 0, 0));
  EXPECT_FALSE(Bowa().m_GridTal.IsColumnVisible(7));
  EXPECT_FALSE(Bowa().m_GridTal.IsColumnVisible(8));
  // Read before the page is left, because leaving it is the step that could derive a new delta.
  const double delta = Data().schichten[0].delta.GetValue();
  LeaveAndComeBack(4);
  // The id of no entry; nothing is derived.
  EXPECT_EQ(-1, Data().in_grad);
  EXPECT_EQ(delta, Data().schichten[0].delta.GetValue());
  EXPECT_EQ(CB_ERR, ::SendDlgItemMessageA(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, CB_GETCURSEL, 0, 0));
  // The state is not a dead end: a choice from the list gives a valid code again.
  PickFromList(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, 1);
  EXPECT_EQ(1, Data().in_grad);
}

TEST_F(SoilPagesTest, AThicknessInTheEmptyLastRowAddsALayerAndZeroOrANameDoNot) {
  Open("G1", 4);
  Grid& berg = Bowa().m_GridBerg;
  ASSERT_EQ(4, berg.GetRowCount());
  // A thickness of zero, a name and a unit weight of zero. Each entry is refused and its cell
  // emptied, so the text typed does not linger in a row that is no layer.
  for (const auto& [col, text] : std::vector<std::pair<int, const char*>>{{1, "0"}, {4, "Lehm"}, {5, "0,0"}}) {
    SCOPED_TRACE(text);
    TypeInto(berg, 3, col, text);
    EXPECT_EQ(4, berg.GetRowCount());
    EXPECT_EQ("", Text(berg, 3, col));
    EXPECT_EQ(2, Data().schichten.GetSize());
  }
  // Row 3 becomes layer 3 and a new empty row follows, which makes five rows with the title. Its
  // depth is 3.7 + 2.5 = 6.2 m.
  TypeInto(berg, 3, 1, "2,5");
  ASSERT_EQ(5, berg.GetRowCount());
  EXPECT_EQ("3", Text(berg, 3, 0));
  EXPECT_EQ("2.500 m", Text(berg, 3, 1));
  EXPECT_EQ("6.200 m", Text(berg, 3, 2));
  // The cells not typed take the values of a new layer, zero with the proper unit, in place of the
  // blanks of the empty row. The rule starts at 0, shown as "- phi".
  EXPECT_EQ("0.0 kN/m³", Text(berg, 3, 5));
  EXPECT_EQ("0.0 °", Text(berg, 3, 7));
  EXPECT_EQ("0.0 cm", Text(berg, 3, 12));
  EXPECT_EQ("- phi", Text(berg, 3, 9));
  EXPECT_EQ(3, berg.GetHighlightedRow());
  // The new layer reaches the data with the next store.
  TypeInto(berg, 3, 7, "35");
  ASSERT_EQ(3, Data().schichten.GetSize());
  const CKesuData::CSoilLayer& layer = Data().schichten[2];
  EXPECT_EQ(3, layer.nr);
  EXPECT_EQ(2.5, layer.sd.GetValue());
  EXPECT_EQ(35.0, layer.phi.GetValue());
  EXPECT_EQ(0, layer.delta_phi);
  EXPECT_EQ(&Data().m_Parser, layer.sd.GetParser());
  EXPECT_EQ(5, berg.GetRowCount());
  // A rule chosen in the empty last row adds a layer as well, and the list's
  // reload of the grid keeps it.
  PickFromList(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, 0);
  // Row 4 is now the empty one. The entry is a rule and not a thickness, so the new layer is 0 m
  // thick and ends where the third does, at 6.2 m.
  Choose(berg, 4, 9, 2);
  ASSERT_EQ(6, berg.GetRowCount());
  ASSERT_EQ(4, Data().schichten.GetSize());
  EXPECT_EQ(2, Data().schichten[3].delta_phi);
  EXPECT_EQ("- 1/2 phi", Text(berg, 4, 9));
  EXPECT_EQ("0.000 m", Text(berg, 4, 1));
  EXPECT_EQ("6.200 m", Text(berg, 4, 2));
}

TEST_F(SoilPagesTest, TheRowCommandsActOnLayersAndRenumber) {
  Open("G1", 4);
  Grid& berg = Bowa().m_GridBerg;
  // Lists number and short name from the data, not from the grid, so after a row command the page
  // has to store before the result can be trusted to match the grid.
  auto names = [&] {
    std::string all;
    for (INT_PTR i = 0; i < Data().schichten.GetSize(); ++i)
      all += std::to_string(Data().schichten[i].nr) + ":" + std::string(Data().schichten[i].kurz) + " ";
    return all;
  };
  // Nothing copied yet: pasting does nothing.
  EXPECT_TRUE(ChooseFromMenu(berg, 3, 1, "Zeile einfügen"));
  EXPECT_EQ("1:SE 2:UL ", names());
  EXPECT_EQ(4, berg.GetRowCount());
  // A copied layer goes before the row it is pasted on, or at the end.
  EXPECT_TRUE(ChooseFromMenu(berg, 2, 1, "Zeile kopieren"));
  // Pasting UL on the empty row appends it: SE, UL, UL. Duplicating row 1 then gives SE, SE, UL,
  // UL, with depths adding up to 1.2 + 1.2 + 2.5 + 2.5 = 7.4 m.
  EXPECT_TRUE(ChooseFromMenu(berg, 3, 1, "Zeile einfügen"));
  EXPECT_TRUE(ChooseFromMenu(berg, 1, 1, "Zeile duplizieren"));
  LeaveAndComeBack(4);
  EXPECT_EQ("1:SE 2:SE 3:UL 4:UL ", names());
  EXPECT_EQ("7.400 m", Text(berg, 4, 2));
  EXPECT_TRUE(ChooseFromMenu(berg, 2, 1, "Leerzeile einfügen"));
  // The title, four layers, the inserted blank one and the empty last row make seven. The inserted
  // row is a real layer of 0 m, as its depth text shows.
  EXPECT_EQ(7, berg.GetRowCount());
  EXPECT_EQ("0.000 m", Text(berg, 2, 1));
  // Deleting renumbers and updates the depths; the empty row stays.
  EXPECT_TRUE(ChooseFromMenu(berg, 2, 1, "Zeile löschen"));
  // The first deletion takes out the inserted blank layer, so row 1 is still the first SE and SE,
  // UL, UL remain.
  EXPECT_TRUE(ChooseFromMenu(berg, 1, 1, "Zeile löschen"));
  // (The empty last row is scrolled out of the small grid: its command
  // goes straight to the grid.)
  berg.OnMenuCommand(4, 1, CKesuBowaGridBerg::kDelete);
  // Title, three layers and the empty row: the delete command on row 4 removed nothing, since that
  // row is no layer.
  EXPECT_EQ(5, berg.GetRowCount());
  EXPECT_EQ("1", Text(berg, 1, 0));
  EXPECT_EQ("3", Text(berg, 3, 0));
  EXPECT_EQ("1.200 m", Text(berg, 1, 2));
  EXPECT_EQ("3.700 m", Text(berg, 2, 2));
  EXPECT_EQ("6.200 m", Text(berg, 3, 2));
  EXPECT_EQ(4, berg.GetFocusRow());
  LeaveAndComeBack(4);
  EXPECT_EQ("1:SE 2:UL 3:UL ", names());
}

TEST_F(SoilPagesTest, CopyAndDuplicateOnTheEmptyLastRowGiveAnEmptyLayer) {
  Open("G1", 4);
  Grid& berg = Bowa().m_GridBerg;
  ASSERT_EQ(4, berg.GetRowCount());
  // Duplicating the empty last row appends the empty layer it shows.
  EXPECT_TRUE(ChooseFromMenu(berg, 3, 1, "Zeile duplizieren"));
  EXPECT_EQ(5, berg.GetRowCount());
  ASSERT_EQ(3, Data().schichten.GetSize());
  // Copied from the empty last row, pasted before the first layer. (The
  // small grid may have scrolled that row out: its command goes straight to
  // the grid.)
  berg.OnMenuCommand(4, 1, CKesuBowaGridBerg::kCopy);
  // The copy may have scrolled the grid down to its last row; row 1 has to be in view again before
  // the menu can be opened on it with the mouse.
  berg.EnsureVisible(1, 1);
  KesuPumpMessages();
  EXPECT_TRUE(ChooseFromMenu(berg, 1, 1, "Zeile einfügen"));
  LeaveAndComeBack(4);
  ASSERT_EQ(4, Data().schichten.GetSize());
  // Index 0 is the pasted layer and index 3 the duplicated one, with SE and UL between them.
  for (int i : {0, 3}) {
    SCOPED_TRACE(i);
    const CKesuData::CSoilLayer& layer = Data().schichten[i];
    EXPECT_EQ(i + 1, layer.nr);
    EXPECT_EQ(0.0, layer.sd.GetValue());
    EXPECT_EQ(0.0, layer.gamma.GetValue());
    EXPECT_EQ(0.0, layer.phi.GetValue());
    // Trims a copy, since the layer is const. A name made of blanks, as the empty row shows,
    // counts as empty.
    EXPECT_EQ("", std::string(CString(layer.kurz).Trim()));
  }
  EXPECT_EQ("SE", std::string(Data().schichten[1].kurz));
  EXPECT_EQ("UL", std::string(Data().schichten[2].kurz));
  EXPECT_EQ("0.000 m", Text(berg, 1, 1));
  EXPECT_EQ("3.700 m", Text(berg, 4, 2));
}

// The empty last row may stand where a deleted layer stood: it shows
// nothing of that layer, and a layer made from it takes nothing of it.
TEST_F(SoilPagesTest, TheEmptyLastRowKeepsNothingOfALayerDeletedBeforeIt) {
  // The two ways a layer is made from the empty last row.
  const std::vector<std::function<void(Grid&)>> makes = {
      [this](Grid& berg) { EXPECT_TRUE(ChooseFromMenu(berg, 2, 1, "Zeile duplizieren")); },
      [](Grid& berg) { TypeInto(berg, 2, 1, "1,5"); },
  };
  for (size_t way = 0; way < makes.size(); ++way) {
    SCOPED_TRACE(way);
    // Each way starts from a newly loaded example, since the first one has changed the layers.
    // Both documents are closed at the end.
    Open("G1", 4);
    Grid& berg = Bowa().m_GridBerg;
    // Gives the layer a value in a column that neither way of making a layer fills in, so a value
    // left behind could not be hidden by new input.
    TypeInto(berg, 2, 12, "5");
    ASSERT_EQ(5.0, Data().schichten[1].deltax.GetValue());
    EXPECT_TRUE(ChooseFromMenu(berg, 2, 1, "Zeile löschen"));
    // Title, one layer and the empty row: row 2, where the deleted layer stood, is now the empty
    // one.
    ASSERT_EQ(3, berg.GetRowCount());
    EXPECT_EQ(" ", Text(berg, 2, 12));
    makes[way](berg);
    LeaveAndComeBack(4);
    ASSERT_EQ(2, Data().schichten.GetSize());
    EXPECT_EQ(0.0, Data().schichten[1].deltax.GetValue());
    EXPECT_EQ("0.0 cm", Text(berg, 2, 12));
  }
}

TEST_F(SoilPagesTest, TheGabionWallShowsOneGroundwaterDepthAndNoWallColumns) {
  Open("G3", 3);
  // The grid belongs to the page and not to a document, so this reference still holds after the
  // second Open below.
  Grid& erg = Bome().m_GridErg;
  EXPECT_TRUE(erg.IsColumnVisible(2));
  EXPECT_FALSE(erg.IsColumnVisible(3));
  EXPECT_FALSE(erg.IsColumnVisible(4));
  Picture(dlg_->m_hWnd, "soilpage_bome_G3.png");
  ShowTab(4);
  EXPECT_FALSE(Bowa().m_GridBerg.IsColumnVisible(11));
  EXPECT_FALSE(Bowa().m_GridBerg.IsColumnVisible(12));
  Picture(dlg_->m_hWnd, "soilpage_bowa_G3.png");
  // G1 has the two sides' depths.
  Open("G1", 3);
  // The same dialog now gets the other kind of wall: columns hidden for G3 have to come back, and
  // the single depth has to go.
  EXPECT_FALSE(erg.IsColumnVisible(2));
  EXPECT_TRUE(erg.IsColumnVisible(3));
  EXPECT_TRUE(erg.IsColumnVisible(4));
}

// ---- jumps, sketch items and the host's round trip ------------------------------------

TEST_F(SoilPagesTest, SketchClicksAndInputMessagesLandInTheirCells) {
  Open("G1", 5);
  struct Jump {
    int code;
    int tab;
    Grid* grid;
    int col;
  };
  for (const Jump j : {Jump{11, 4, &Bowa().m_GridTal, 1}, Jump{12, 3, &Bome().m_GridErg, 3},
                       Jump{13, 3, &Bome().m_GridErg, 4}, Jump{14, 3, &Bome().m_GridErg, 2}}) {
    SCOPED_TRACE(j.code);
    // Goes back to tab 5 before each jump, so the jump must change the page itself even when the
    // previous one led to the same page.
    ShowTab(5);
    Data().OnSketchItemClicked(nullptr, j.code);
    EXPECT_EQ(j.tab, dlg_->m_Tab.GetCurSel());
    // Start values that no cell has, so a GetFocusCell that sets nothing cannot pass as a hit.
    int row = -1, col = -1;
    EXPECT_TRUE(j.grid->GetFocusCell(row, col));
    EXPECT_EQ(1, row);
    EXPECT_EQ(j.col, col);
  }
  // The item code of every cell is what the selection marks.
  struct Item {
    int row, col, supplementary, valley, hill;
  };
  // On the hill side the code is 0x1000 plus the layer's index from 0, whatever the column: row 3
  // gives 0x1002. The codes 11 to 14 lead back to the cells the jumps above went to, and 0 stands
  // for no item.
  for (const Item i : {Item{1, 1, 0, 11, 0x1000}, Item{1, 2, 14, 0, 0x1000}, Item{1, 3, 12, 0, 0x1000},
                       Item{1, 4, 13, 0, 0x1000}, Item{1, 5, 0, 0, 0x1000}, Item{2, 7, 0, 0, 0x1001},
                       Item{3, 12, 0, 0, 0x1002}}) {
    EXPECT_EQ(i.supplementary, CKesuBomeGridErgAngaben::ItemCode(i.row, i.col)) << i.row << "," << i.col;
    EXPECT_EQ(i.valley, CKesuBowaGridTal::ItemCode(i.row, i.col)) << i.row << "," << i.col;
    EXPECT_EQ(i.hill, CKesuBowaGridBerg::ItemCode(i.row, i.col)) << i.row << "," << i.col;
  }
  // The marks go to the data's 2D sketch.
  CVistrel2D sketch;
  ASSERT_TRUE(sketch.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 300, 100, 390), &host_, 21345));
  Data().m_pGraph2D = &sketch;
  ShowTab(4);
  Bowa().m_GridBerg.GotoCell(2, 4);
  EXPECT_EQ(0x1001, Data().m_nHighlightItem);
  EXPECT_EQ(2, Bowa().m_GridBerg.GetHighlightedRow());
  Bowa().m_GridTal.GotoCell(1, 1);
  EXPECT_EQ(11, Data().m_nHighlightItem);
  // Moving to the valley grid takes the highlight off the hill grid, so a single item is marked at
  // a time across both.
  EXPECT_EQ(-1, Bowa().m_GridBerg.GetHighlightedRow());
  ShowTab(3);
  Bome().m_GridErg.GotoCell(1, 3);
  EXPECT_EQ(12, Data().m_nHighlightItem);
  Bome().m_GridErg.GotoCell(1, 1);
  // Column 1 stands for no item: the mark comes off the sketch.
  EXPECT_EQ(12, Data().m_nHighlightItem);
  // The sketch is a local object and goes at the end of the test, while the data lives until
  // TearDown, so the pointer must be cleared first.
  Data().m_pGraph2D = nullptr;

  // A friction angle of 40° or more on a hill-side layer, and a missing
  // valley depth, point at their cells.
  Data().schichten[1].phi.SetValue(42.0);
  Data().tal.tiefe_tal.SetValue(0.0);
  // A share of earth resistance switched on at 0 % is warned about on the
  // soil-mechanics page.
  Data().bome.miterdwiderstand_kipp = TRUE;
  Data().bome.erdwiderstandprozent_kipp = 0.0;
  CPlauCtrlV2 messages;
  // The messages are gathered in full before the first jump. The planted values are not in the
  // controls, and changing the page stores the page being left, which could overwrite them.
  CheckKesuInputDetailed(Data(), messages, FindKesuInputPlaces(Data()));
  bool hill = false, valley = false;
  for (int i = 0; i < messages.GetCount(); ++i) {
    const CPlauCtrlV2::CMessage m = messages.GetMessage(i);
    // Row 2 is schichten[1], as row 0 holds the titles, and column 7 is phi.
    if (m.grid == Bowa().GetHillGrid() && m.row == 2 && m.col == 7) hill = true;
    if (m.grid == Bowa().GetValleyGrid() && m.row == 1) valley = true;
    if (m.grid == Bowa().GetHillGrid() || m.grid == Bowa().GetValleyGrid()) {
      // Leaves for a page without these grids, so that JumpTo has to bring up the page as well as
      // set the focus.
      ShowTab(1);
      messages.JumpTo(m);
      EXPECT_EQ(4, dlg_->m_Tab.GetCurSel());
      EXPECT_EQ(m.row, m.grid->GetFocusRow());
      EXPECT_EQ(m.col, m.grid->GetFocusColumn());
    }
  }
  bool earthResistance = false;
  for (int i = 0; i < messages.GetCount(); ++i) {
    const CPlauCtrlV2::CMessage m = messages.GetMessage(i);
    if (std::string(m.text).find("Erdwiderstand für Kippen") == std::string::npos) continue;
    earthResistance = true;
    ShowTab(1);
    messages.JumpTo(m);
    EXPECT_EQ(3, dlg_->m_Tab.GetCurSel());
    EXPECT_TRUE(::IsWindowVisible(BomeWnd()));
  }
  EXPECT_TRUE(hill);
  EXPECT_TRUE(valley);
  EXPECT_TRUE(earthResistance);
}

TEST_F(SoilPagesTest, UserInputOnBothPagesIsInTheDocumentTheHostCollects) {
  Open("G1", 3);
  // The click comes before the typing because it refills the pressures from the tables; the other
  // way round the 444 would be lost.
  Press(BomeWnd(), 21157);
  TypeInto(Bome().m_GridFundbreite, 1, 2, "444");
  ShowTab(4);
  PickFromList(BowaWnd(), CKesuBowaDlg::IDC_DELTA_MODE, 0);
  Grid& berg = Bowa().m_GridBerg;
  // The thickness has to come first: it turns the empty row into a layer, which the next two
  // entries then fill in.
  TypeInto(berg, 3, 1, "1,5");
  TypeInto(berg, 3, 7, "30");
  Choose(berg, 3, 9, 1);
  const int doc = Collect();
  // Read into a fresh object, so the checks see what is in the document and not what the dialog
  // still holds.
  CKesuData saved;
  saved.Load(doc);
  EXPECT_EQ(2, saved.bome.boden);
  EXPECT_EQ(444.0, saved.bome.sigma01.GetValue());
  EXPECT_EQ(0, saved.in_grad);
  ASSERT_EQ(3, saved.schichten.GetSize());
  EXPECT_EQ(1.5, saved.schichten[2].sd.GetValue());
  EXPECT_EQ(1, saved.schichten[2].delta_phi);
  // Not typed anywhere: the page derived it from rule 1 and phi 30 when it stored, so Collect has
  // to include that store.
  EXPECT_EQ(-20.0, saved.schichten[2].delta.GetValue());
  EXPECT_EQ(20, saved.bome.dinart);
}

TEST_F(SoilPagesTest, AFractionModePositionWhoseDeltasFollowTheirRulesRoundTrips) {
  // The G1 example in fraction mode, its deltas set by their rules.
  const int doc = VAVIR_OpenDoc(Example("G1").c_str());
  CKesuData position;
  position.m_hDoc = doc;
  position.Load(doc);
  // The rules are applied beforehand so that the page, deriving delta again on each store, arrives
  // at the same values. With other deltas the document would rightly change.
  position.in_grad = 0;
  kesusoil::ApplyDeltaRule(position.tal.delta_phi_tal, position.tal.phi_tal, position.tal.delta_tal);
  for (INT_PTR i = 0; i < position.schichten.GetSize(); ++i)
    kesusoil::ApplyDeltaRule(position.schichten[i].delta_phi, position.schichten[i].phi, position.schichten[i].delta);
  position.Save(doc);
  // The fingerprint covers the "bowa" element below "input" alone, so changes in other parts of
  // the document do not count.
  auto print = [](int document) {
    std::array<unsigned char, 16> digest{};
    const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(document), "input");
    EXPECT_TRUE(VAVIR_GetFingerPrint(VAVIR_FindFirstChild(input, "bowa"), digest.data()));
    return digest;
  };
  // Taken after the Save, so the comparison is between two saved states and not with the file as
  // it was read.
  const auto before = print(doc);
  OpenDocument(doc, 4);
  // Together with the change to tab 3 this makes the page store twice, so a value that drifts with
  // each store would be found as well.
  LeaveAndComeBack(4);
  ShowTab(3);
  Collect();
  EXPECT_EQ(before, print(doc));
}

// Counts the sketch redraws: the data asks the preview for its tab on each.
int g_redraws = 0;
// Returns -1 without looking at the preview. The count is a global so that the test can reset it
// before each entry.
int CountRedraw(CKesuPreviewDlg*) {
  ++g_redraws;
  return -1;
}

TEST_F(SoilPagesTest, OnlyAChangedValueOfASketchedInputRedrawsTheSketch) {
  ASSERT_NE(nullptr, g_KesuDialogActions.createPreviewDlg(&host_, dlg_));
  Open("G1", 3);
  // The callback is static and so shared by all tests in the program; the old one is kept and put
  // back after the loop.
  const auto previous = CKesuData::s_pfnGetPreviewTab;
  CKesuData::s_pfnGetPreviewTab = &CountRedraw;
  struct Case {
    int tab;
    Grid* grid;
    int row, col;
    const char* typed;
    int redraws;
  };
  // The cases build on each other: 0.8 is the stored depth and changes nothing, then 0,9 does.
  // Values that are not sketched give 0 even when they change, such as 19 or 300.
  const Case cases[] = {
      {3, &Bome().m_GridErg, 1, 1, "0.8", 0},      {3, &Bome().m_GridErg, 1, 1, "0,9", 1},
      {3, &Bome().m_GridErg, 1, 5, "0.52", 0},     {3, &Bome().m_GridBoke, 1, 1, "19", 0},
      {3, &Bome().m_GridFundbreite, 1, 1, "300", 0}, {4, &Bowa().m_GridTal, 1, 1, "2.6", 0},
      {4, &Bowa().m_GridTal, 1, 1, "2.7", 1},      {4, &Bowa().m_GridTal, 1, 3, "Kies", 1},
      {4, &Bowa().m_GridBerg, 1, 1, "1.2", 0},     {4, &Bowa().m_GridBerg, 1, 1, "1.4", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << " " << c.typed);
    ShowTab(c.tab);
    // Reset after the change of tab, so that redraws caused by showing the page are not counted
    // for the entry.
    g_redraws = 0;
    TypeInto(*c.grid, c.row, c.col, c.typed);
    EXPECT_EQ(c.redraws, g_redraws);
  }
  CKesuData::s_pfnGetPreviewTab = previous;
  EXPECT_EQ(0.9, Data().bome.einbindetiefe.GetValue());
  // The value was stored although it caused no redraw: storing and redrawing are separate
  // decisions.
  EXPECT_EQ(19.0, Data().bome.spezu.GetValue());
  EXPECT_EQ("Kies", std::string(Data().tal.bez));
  EXPECT_EQ("1.400 m", Text(Bowa().m_GridBerg, 1, 2));
  // The depths follow the new thickness: 1.4 + 2.5 = 3.9 m for the second layer, which itself was
  // not touched.
  EXPECT_EQ("3.900 m", Text(Bowa().m_GridBerg, 2, 2));
}

}  // namespace
