// Check, combo and button cells of the suite grid, the property grid and
// choice lists.
#include <cstdlib>

#include "ChoiceList.h"
#include "GridCellButton.h"
#include "GridCellCheck.h"
#include "GridCellCombo.h"
#include "GridCellRadio.h"
#include "SimpleGrid.h"
#include "ZUXGridTestSupport.h"

using gridtest::GridTest;
using zuxtest::Page;
using CZ = CZUXGridCtrl;

namespace {

class ZUXGridKinds : public GridTest {};

// A list of choices written in place.
class Choices {
 public:
  Choices(std::initializer_list<const char*> texts) {
    for (const char* text : texts) m_texts.Add(text);
  }
  // The reference lives no longer than this object. A temporary written as an argument lasts until
  // the end of the calling statement.
  operator const CStringArray&() const { return m_texts; }  // NOLINT(google-explicit-constructor)

 private:
  CStringArray m_texts;
};

// Opens a combo cell's list with F2 and picks the nth entry with the keys.
void ChooseByKeys(CZUXGridCtrl& grid, int row, int col, int nth) {
  // The grid needs the window focus as well as a focus cell, since the keys go to the focused
  // window.
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  // One Down more than nth, because the first one moves from no choice onto entry 0. The cell must
  // therefore show no entry beforehand; nth 3 means four presses.
  for (int i = 0; i <= nth; ++i) KesuKeyPress(VK_DOWN);
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
  // If the in-place control outlived Return, Escape closes it so that it cannot catch the keys of
  // later steps.
  if (::IsWindow(::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL))) {
    KesuKeyPress(VK_ESCAPE);
    KesuPumpMessages();
  }
}

TEST_F(ZUXGridKinds, EachKindInstallsItsCellByItsRules) {
  Page<> page;
  auto& g = page.grid;
  auto className = [&](int row, int col) { return std::string(g.GetCell(row, col)->GetRuntimeClass()->m_lpszClassName); };
  // A class change keeps text, colours, state and font.
  g.SetItemText(1, 1, "Text");
  g.SetItemFgColour(1, 1, RGB(0, 0, 200));
  g.SetCellFont(1, 1, "Courier New", TRUE, FALSE, -1, FW_BOLD);
  EXPECT_EQ(CZ::cellCombo, g.SetCellType(1, 1, CZ::cellCombo));
  EXPECT_EQ("CGridCellCombo", className(1, 1));
  EXPECT_EQ("Text", page.Text(1, 1));
  EXPECT_EQ(RGB(0, 0, 200), g.GetItemFgColour(1, 1));
  EXPECT_EQ(std::string("Courier New"), g.GetItemFont(1, 1)->lfFaceName);
  EXPECT_EQ(DWORD(CBS_DROPDOWN), dynamic_cast<CGridCellCombo*>(g.GetCell(1, 1))->GetStyle());
  // The cell is already a CGridCellCombo here, so the new style must arrive without a change of
  // class.
  g.SetCellType(1, 1, CZ::cellComboList);  // the style is set on every call
  EXPECT_EQ(DWORD(CBS_DROPDOWNLIST), dynamic_cast<CGridCellCombo*>(g.GetCell(1, 1))->GetStyle());
  EXPECT_EQ("CGridCellCombo", className(1, 1));

  g.SetCellType(1, 2, CZ::cellCheck);
  EXPECT_EQ("CGridCellCheck", className(1, 2));
  EXPECT_EQ(CZ::kGrey, g.GetItemBkColour(1, 2));
  EXPECT_TRUE(g.GetItemState(1, 2) & GVIS_READONLY);
  // Goes straight from check to radio, without a text cell in between.
  g.SetCellType(1, 2, CZ::cellRadio);
  EXPECT_EQ("CZUXGridCellRadio", className(1, 2));

  g.SetCellType(1, 3, CZ::cellButton);
  EXPECT_EQ("CGridCellButton", className(1, 3));
  EXPECT_TRUE(g.GetItemState(1, 3) & GVIS_READONLY);
  EXPECT_EQ(UINT(CZ::kCentredFormat), g.GetItemFormat(1, 3));
  EXPECT_EQ(CZ::kButtonBack, g.GetItemBkColour(1, 3));
  // GVIS_READONLY was already set when the cell became a button, so that bit cannot show the
  // difference; the caption colour does.
  g.SetCellReadOnly(1, 3, TRUE);  // a read-only button greys its caption
  EXPECT_EQ(CZ::kGreyText, g.GetItemFgColour(1, 3));
  g.HighlightRow(1);
  EXPECT_EQ(CZ::kButtonBack, g.GetItemBkColour(1, 3));  // buttons keep their face
  g.HighlightRow(-1);

  g.SetCellType(2, 1, CZ::cellRich);
  EXPECT_EQ("CZUXGridCellRich", className(2, 1));
  // Number cells have no class of their own: cellDouble gives the same CGridCell as plain text.
  g.SetCellType(2, 1, CZ::cellDouble);  // back to the text cell
  EXPECT_EQ("CGridCell", className(2, 1));
  EXPECT_EQ("", gridtest::CheckInvariants(g));
}

TEST_F(ZUXGridKinds, ComboValuesFindTheLastEqualChoiceAndSelectByIndex) {
  Page<> page;
  auto& g = page.grid;
  g.SetCellType(1, 1, CZ::cellComboList);
  // "locker" stands at 0 and 2, so a search by text has two candidates.
  g.SetComboItems(1, 1, Choices({"locker", "dicht", "locker", "fest"}));
  CStringArray copy;
  EXPECT_EQ(4, g.GetComboItems(1, 1, copy));
  g.SetComboText(1, 1, "locker");
  EXPECT_EQ(2, g.FindComboIndex(1, 1));  // the last equal one
  // The result is the index shown before the call: 2 here, then 1 from the next call, which
  // changes nothing.
  EXPECT_EQ(2, g.SelectComboItem(1, 1, 1));
  EXPECT_EQ("dicht", std::string(g.GetComboText(1, 1)));
  EXPECT_EQ(1, g.SelectComboItem(1, 1, 7));  // out of range: nothing
  EXPECT_EQ("dicht", std::string(g.GetComboText(1, 1)));
  // Unlike 7, the index -1 is a valid request: it empties the cell.
  g.SelectComboItem(1, 1, -1);
  EXPECT_EQ("", page.Text(1, 1));
  EXPECT_EQ(-1, g.FindComboIndex(1, 1));
  // Cell 1,2 is still a text cell, and both combo calls answer -1 for it.
  EXPECT_EQ(-1, g.FindComboIndex(1, 2));  // another kind
  EXPECT_EQ(-1, g.SelectComboItem(1, 2, 0));

  // The user's choice by keys.
  ChooseByKeys(g, 1, 1, 3);
  EXPECT_EQ(3, g.FindComboIndex(1, 1));
  // Check and button values.
  g.SetCellType(2, 1, CZ::cellCheck);
  // SetCheck too returns the earlier value, 0 for a new check cell.
  EXPECT_EQ(0, g.SetCheck(2, 1, 1));
  EXPECT_EQ(1, g.GetCheck(2, 1));
  g.SetCellType(2, 2, CZ::cellButton);
  g.SetButtonText(2, 2, "...");
  EXPECT_EQ("...", std::string(g.GetButtonText(2, 2)));
  // Cell 2,1 is a check cell, so it has no button text to give.
  EXPECT_EQ("", std::string(g.GetButtonText(2, 1)));
  // Writes with bOnlyIfEditable: a disabled check and a read-only combo
  // keep what they have.
  g.SetCellReadOnly(2, 1, TRUE);
  // TRUE is bOnlyIfEditable: the 0 is dropped and the check stays 1.
  g.WriteCheck(2, 1, 0, TRUE);
  EXPECT_EQ(1, g.GetCheck(2, 1));
  g.SetCellReadOnly(1, 1, TRUE);
  g.WriteComboIndex(1, 1, 0, TRUE);
  EXPECT_EQ(3, g.FindComboIndex(1, 1));
  // The text write differs from the index write above: on the read-only cell it neither keeps
  // "fest" nor stores "dicht" but leaves the cell empty.
  g.WriteComboText(1, 1, "dicht", TRUE);
  EXPECT_EQ("", page.Text(1, 1));
  // No choice has the index 9, so the value surely differs from the cell, yet a read-only cell
  // reports no change.
  int index = 9;
  EXPECT_FALSE(g.IsCellIntChanged(1, 1, index, TRUE));
}

TEST_F(ZUXGridKinds, TabNeverOpensAComboCell) {
  Page<> page;
  auto& g = page.grid;
  g.SetCellType(1, 2, CZ::cellCombo);
  g.SetComboItems(1, 2, Choices({"a", "b"}));
  g.SetFocus();
  g.SetFocusCell(1, 1);
  // Tab has to come from an open editor, the case in which the grid might carry editing on into
  // the next cell.
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  KesuKeyPress(VK_TAB);
  KesuPumpMessages();
  EXPECT_EQ(CCellID(1, 2), g.GetFocusCell());
  EXPECT_EQ(nullptr, dynamic_cast<CGridCellCombo*>(g.GetCell(1, 2))->GetInPlaceList());
}

// ---- The property grid ---------------------------------------------------------------

struct SimplePage {
  // The host is declared before the grid, so the grid object is destroyed first, after the
  // destructor body has taken down the windows.
  CWnd host;
  CSimpleGrid grid;
  // The rows are bound to the addresses of these four variables, so they live in the page beside
  // the grid.
  CDouble formula{2.5};
  BOOL check = TRUE;
  int index = -1;
  double number = 0.125;
  explicit SimplePage(BOOL transposed) {
    host.CreateEx(0, "#32770", "Einstellungen", WS_POPUP | WS_VISIBLE, CRect(0, 0, 360, 160), nullptr, 0);
    grid.Create(CRect(10, 10, 330, 130), &host, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // Set before SetupGrid, which makes the rows and columns from the list of properties.
    grid.m_bTransposed = transposed;
    grid.AddCDoubleRow("Formel", &formula, "%.2lf");
    grid.AddCheckRow("Prüfen", &check);
    grid.AddComboRow("Boden", &index, Choices({"locker", "mittel", "dicht"}));
    // The factor 100 turns the stored 0.125 into the shown "12.5 cm".
    grid.AddDoubleRow("Tiefe", &number, "%.1lf cm", 100.0);
    grid.SetupGrid();
    // FALSE copies the variables into the cells, TRUE reads the cells back. The cells must exist
    // first, hence after SetupGrid.
    grid.ExchangeData(FALSE);
  }
  ~SimplePage() {
    if (::IsWindow(host.m_hWnd)) host.DestroyWindow();
  }
};

TEST_F(ZUXGridKinds, ThePropertyGridBindsItsRowsNormalAndTransposed) {
  for (const BOOL transposed : {FALSE, TRUE}) {
    SCOPED_TRACE(transposed ? "transposed" : "normal");
    SimplePage page(transposed);
    CSimpleGrid& g = page.grid;
    // Four properties with a title and a value each make 4 rows by 2 columns, or 2 by 4 when
    // transposed.
    EXPECT_EQ(transposed ? 2 : 4, g.GetRowCount());
    EXPECT_EQ(transposed ? 4 : 2, g.GetColumnCount());
    // TitleCell and ValueCell hide the orientation, so the same checks serve both passes.
    const CCellID title = g.TitleCell(1), formula = g.ValueCell(0), check = g.ValueCell(1), combo = g.ValueCell(2),
                  depth = g.ValueCell(3);
    EXPECT_EQ("Prüfen", std::string(g.GetItemText(title.row, title.col)));
    EXPECT_EQ(CZ::kGrey, g.GetItemBkColour(title.row, title.col));
    EXPECT_FALSE(g.IsCellEditable(title.row, title.col));
    if (!transposed) {
      // An odd width cannot be halved evenly, so one pixel of difference is allowed.
      EXPECT_LE(std::abs(g.GetColumnWidth(0) - g.GetColumnWidth(1)), 1);  // equal weights
    }
    EXPECT_EQ("2.50", std::string(g.GetItemText(formula.row, formula.col)));
    EXPECT_EQ(1, g.GetCheck(check.row, check.col));
    EXPECT_EQ("12.5 cm", std::string(g.GetItemText(depth.row, depth.col)));  // its own format after a formula row
    // The index -1 shows no choice, which is also the state ChooseByKeys needs for its count of
    // key presses.
    EXPECT_EQ("", std::string(g.GetItemText(combo.row, combo.col)));

    ChooseByKeys(g, combo.row, combo.col, 1);
    g.SetCheck(check.row, check.col, 0);
    g.ExchangeData(TRUE);
    EXPECT_EQ(1, page.index);  // the second choice
    EXPECT_FALSE(page.check);
    // These two rows were not edited and must survive the way through the cells: "12.5 cm" has to
    // come back divided by 100.
    EXPECT_DOUBLE_EQ(2.5, page.formula.GetValue());
    EXPECT_DOUBLE_EQ(0.125, page.number);
    EXPECT_EQ("", gridtest::CheckInvariants(g));
  }
}

TEST_F(ZUXGridKinds, PropertyGridRowsChangeAndGoAway) {
  // No window is created in this test: adding, changing and removing rows works on the lists
  // alone.
  CSimpleGrid g;
  CString text = "a", other = "b";
  int number = 0;
  EXPECT_EQ(0, g.AddTextRow("Text", &text));
  EXPECT_EQ(1, g.AddComboTextRow("Wahl", &text, Choices({"x"})));
  EXPECT_EQ(2, g.AddTitleRow("Gruppe"));
  EXPECT_EQ(3, g.AddIntRow("Zahl", &number));
  EXPECT_EQ(4, g.AddButtonRow("Knopf", &other));
  g.ChangeRow(0, "Neu", &other, "%s");
  g.ChangeRow(9, "nichts", &other);
  g.ChangeComboRow(1, "Wahl 2", &other, Choices({}));  // an empty list keeps the choices
  // The choices are found under the row number, so the combo row 1 uses slot 1 although the text
  // row before it has none.
  EXPECT_EQ(1, g.m_Choices[1]->GetSize());
  g.ChangeComboRow(1, "Wahl 2", &other, Choices({"y", "z"}));
  EXPECT_EQ("z", std::string(g.m_Choices[1]->GetAt(1)));
  EXPECT_EQ("Neu", std::string(g.m_Titles[0]));
  // ChangeRow replaced the bound address along with the title.
  EXPECT_EQ(&other, g.m_Variables[0]);
  g.RemoveAllRows();
  EXPECT_EQ(0, g.GetRowTotal());
  EXPECT_EQ(0, g.m_Choices.GetSize());
}

// ---- Choice lists ------------------------------------------------------------------------

CChoiceList Soils() {
  // Test data with a shared id: 20 belongs to both "dicht" and "fest", which differ in value and
  // name.
  CChoiceList list;
  list.Add(10, 0.3, "locker");
  list.Add(20, 0.5, "dicht");
  list.Add(20, 0.7, "fest");
  return list;
}

TEST_F(ZUXGridKinds, ChoiceListLookUpsAndAdds) {
  CChoiceList list = Soils();
  EXPECT_EQ(1, list.GetIndexById(20, -1));  // two entries with one id: the first
  // In doubles 0.1 + 0.2 is 0.30000000000000004, not the stored 0.3, so nothing matches.
  EXPECT_EQ(-1, list.GetIndexByValue(0.1 + 0.2, -1));  // exact comparison
  EXPECT_EQ(-1, list.GetIndexByName("LOCKER", -1));     // case-sensitive
  EXPECT_EQ(2, list.GetIndexByName("fest", -1));
  EXPECT_EQ(20, list.GetIdByName("fest", -1));
  // Index 3 is one past the last entry and yields the default given by the caller.
  EXPECT_EQ(-1, list.GetIdByIndex(3, -1));
  EXPECT_EQ("?", std::string(list.GetNameByIndex(-1, "?")));

  // One case for each way to add. What the call leaves out is filled with the position of the new
  // entry: after three soils that is 3 for index and id, 3.0 for the value.
  struct Case {
    std::function<void(CChoiceList&)> add;
    int index, id;
    double value;
    const char* name;
  } cases[] = {
      {[](CChoiceList& l) { l.Add(7, 5, 1.5, "a"); }, 7, 5, 1.5, "a"},
      {[](CChoiceList& l) { l.Add(5, 1.5, "a"); }, 3, 5, 1.5, "a"},
      {[](CChoiceList& l) { l.Add(5, "a"); }, 3, 5, 3.0, "a"},
      {[](CChoiceList& l) { l.Add(1.5, "a"); }, 3, 3, 1.5, "a"},
      {[](CChoiceList& l) { l.Add("a"); }, 3, 3, 3.0, "a"},
      {[](CChoiceList& l) { l.AddNames(STRVector{CString("a")}); }, 3, 3, 3.0, "a"},
  };
  for (const Case& c : cases) {
    CChoiceList l = Soils();
    c.add(l);
    ASSERT_EQ(4, l.GetCount());
    EXPECT_EQ(c.index, l.m_indexes[3]);
    EXPECT_EQ(c.id, l.m_ids[3]);
    EXPECT_DOUBLE_EQ(c.value, l.m_values[3]);
    EXPECT_EQ(c.name, std::string(l.m_names[3]));
  }

  // The empty list answers with the defaults.
  CChoiceList empty;
  int id = 3;
  double value = 3;
  CString name = "x";
  // The targets start with 3, 3 and "x", so the checks below prove that WriteBack overwrote them.
  empty.m_pIdTarget = &id;
  empty.m_pValueTarget = &value;
  empty.m_pNameTarget = &name;
  empty.WriteBack();
  EXPECT_EQ(-1, id);
  EXPECT_DOUBLE_EQ(-1.0, value);
  EXPECT_EQ("", std::string(name));

  // Bound targets: the id wins over the name.
  CChoiceList bound = Soils();
  int storedId = 10;
  CString storedName = "fest";
  // The name is bound first and points to entry 2, the id to entry 0. The result 0 shows that the
  // order of binding does not matter.
  bound.m_pNameTarget = &storedName;
  bound.m_pIdTarget = &storedId;
  bound.ReadTargets();
  EXPECT_EQ(0, bound.m_current);
  // Copies keep the targets; Assign keeps the receiver's.
  CChoiceList copy(bound);
  EXPECT_EQ(&storedId, copy.m_pIdTarget);
  CChoiceList other;
  other.Assign(bound);
  // The receiver had no target, so it stays null although the three entries came over.
  EXPECT_EQ(nullptr, other.m_pIdTarget);
  EXPECT_EQ(3, other.GetCount());
}

TEST_F(ZUXGridKinds, ChoiceListRemovingAndChildren) {
  CChoiceList list;
  list.Add(4, 40, 0.0, "a");
  list.Add(9, 90, 0.0, "b");
  list.Add(2, 20, 0.0, "c");
  // RemoveById returns the number of entries left, not the number removed.
  EXPECT_EQ(2, list.RemoveById(90));
  EXPECT_EQ((std::vector<int>{0, 1}), list.GetListIndexes());  // renumbered
  // The entries keep their order; only the list indexes 4 and 2 became 0 and 1.
  EXPECT_EQ((std::vector<int>{40, 20}), list.GetIds());
  EXPECT_EQ(2, list.RemoveById(77));  // an id nobody has removes nothing
  CChoiceList empty;
  EXPECT_EQ(0, empty.RemoveById(1));

  CChoiceList child;
  child.Add("innen");
  // Id 20 is now the second entry. Its child goes to slot 1, so the vector grows to two and slot 0
  // stays an empty list for id 40.
  list.SetChildList(20, child);  // slot 1
  EXPECT_EQ(2u, list.m_childLists.size());
  EXPECT_EQ(1, list.GetChildList(20).GetCount());
  EXPECT_EQ(0, list.GetChildList(40).GetCount());
  CChoiceList mine;
  list.SetChildPointer(40, &mine);
  EXPECT_EQ(&mine, list.GetChildPointer(40));
  CChoiceList* missing = list.GetChildPointer(20);  // no pointer in slot 1
  ASSERT_NE(nullptr, missing);
  EXPECT_EQ(0, missing->GetCount());  // owned by the list: nobody has to free it
}

TEST_F(ZUXGridKinds, ChoiceListsFillAndReadComboCellsAndBoxes) {
  Page<> page;
  auto& g = page.grid;
  g.SetCellType(1, 1, CZ::cellComboList);
  g.SetCellType(2, 1, CZ::cellComboList);
  const CChoiceList list = Soils();
  list.FillGridCombo(&g, 1, 1, 2);
  EXPECT_EQ("fest", page.Text(1, 1));
  // Filled with no choice selected, then locked, so that the calls below meet a read-only cell.
  list.FillGridCombo(&g, 2, 1, -1);
  g.SetCellReadOnly(2, 1, TRUE);
  list.SetGridById(&g, 1, 1, 99, "nur lesen");  // unknown id: entry 0
  EXPECT_EQ("locker", page.Text(1, 1));
  // Id 20 is known, but a read-only cell receives the substitute text instead of a choice.
  list.SetGridById(&g, 2, 1, 20, "nur lesen");
  EXPECT_EQ("nur lesen", page.Text(2, 1));
  list.SetGridByValue(&g, 1, 1, 0.7, "");
  EXPECT_EQ("fest", page.Text(1, 1));
  list.SetGridByName(&g, 1, 1, "dicht", "");
  EXPECT_EQ("dicht", page.Text(1, 1));
  // An unknown name empties the cell, whereas the unknown id above fell back to entry 0.
  list.FillGridComboByName(&g, 1, 1, "gibt es nicht");
  EXPECT_EQ("", page.Text(1, 1));

  // A requested index wins also when the cell showed no entry before.
  CChoiceList::SetGridByIndex(&g, 1, 1, 2, "");
  EXPECT_EQ("fest", page.Text(1, 1));
  // An index past the end falls back to entry 0 as well.
  CChoiceList::SetGridByIndex(&g, 1, 1, 9, "");
  EXPECT_EQ("locker", page.Text(1, 1));

  // The readers treat an unknown text differently: the id keeps its 5 and reports no change, while
  // the value becomes -1.0 and reports one.
  struct Read {
    const char* text;
    int id;
    BOOL idChanged;
    double value;
    BOOL valueChanged;
  } reads[] = {{"dicht", 20, TRUE, 0.5, TRUE}, {"nichts", 5, FALSE, -1.0, TRUE}};
  for (const Read& r : reads) {
    g.SetItemText(1, 1, r.text);
    int id = 5;
    double value = 0.0;
    EXPECT_EQ(r.idChanged, list.GetGridId(&g, 1, 1, id)) << r.text;
    EXPECT_EQ(r.id, id) << r.text;
    EXPECT_EQ(r.valueChanged, list.GetGridValue(&g, 1, 1, value)) << r.text;
    EXPECT_DOUBLE_EQ(r.value, value) << r.text;
  }
  // The cell still shows "nichts" from the last pass. The value read is -1.0 again, equal to the
  // variable, so no change is reported.
  double minusOne = -1.0;
  EXPECT_FALSE(list.GetGridValue(&g, 1, 1, minusOne));
  CString name = "x";
  EXPECT_TRUE(list.GetGridName(&g, 1, 1, name));
  EXPECT_EQ("", std::string(name));
  CDouble d(0.5);
  EXPECT_TRUE(list.GetGridCDouble(&g, 1, 1, d));
  EXPECT_DOUBLE_EQ(-1.0, d.GetValue());
  int index = 4;
  EXPECT_TRUE(CChoiceList::GetGridIndex(&g, 1, 1, index));
  EXPECT_EQ(-1, index);
  int untouched = 4;
  EXPECT_FALSE(list.GetGridId(&g, 2, 1, untouched));  // read-only: not read
  // Row -1 lies outside the grid; the variable must keep its 4.
  EXPECT_FALSE(list.GetGridId(&g, -1, 1, untouched));
  EXPECT_EQ(4, untouched);

  // A dialog combo box.
  CWnd combo;
  combo.Create("ComboBox", nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 220, 150, 300), &page.host, 300);
  list.FillComboBox(&combo, 1);
  EXPECT_EQ(3, combo.SendMessage(CB_GETCOUNT, 0, 0));
  EXPECT_EQ(1, combo.SendMessage(CB_GETCURSEL, 0, 0));
  // An empty list still clears the box of its three earlier entries.
  CChoiceList().FillComboBox(&combo, 0);
  EXPECT_EQ(0, combo.SendMessage(CB_GETCOUNT, 0, 0));
  // A null box must be accepted; the check is that the call returns.
  list.FillComboBox(nullptr, 0);
}

}  // namespace
