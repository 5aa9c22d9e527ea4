// The suite grid in a page: editing number and formula cells through the
// keyboard, Tab across the page's controls, the context menu and the layout.
#include <cstring>

#include "MenuCreator.h"
#include "dlgtest.h"
#include "ZUXGridTestSupport.h"

using gridtest::GridTest;
using zuxtest::Page;
using CZ = CZUXGridCtrl;

namespace {

class ZUXGridProtocol : public GridTest {};

TEST_F(ZUXGridProtocol, EditingANumberShowsTheValueAndStoresItInDisplayUnits) {
  Page<> page;
  auto& g = page.grid;
  g.SetCellType(1, 1, CZ::cellDouble);
  g.SetCellFormat(1, 1, "%lf", "%.2lf m", 1.0);
  g.SetCellValue(1, 1, 2.5);
  g.SetFocus();
  g.SetFocusCell(1, 1);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  ASSERT_NE(nullptr, page.Editor());
  EXPECT_EQ("2.5", page.EditorText());  // the full value, no unit
  ::SendMessageA(page.Editor(), EM_SETSEL, 0, -1);
  KesuTypeText("3,75");
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
  EXPECT_EQ("3.75 m", page.Text(1, 1));
  EXPECT_DOUBLE_EQ(3.75, g.GetCellValue(1, 1));
  EXPECT_EQ(CZ::cellDouble, page.ChangedAs(1, 1));

  // With a factor the user types display units: 150 cm are 1.5 m.
  g.SetCellFormat(1, 2, "%lf", "%.0lf cm", 100.0);
  g.SetCellType(1, 2, CZ::cellDouble);
  g.SetCellFormat(1, 2, "%lf", "%.0lf cm", 100.0);
  g.SetCellValue(1, 2, 0.5);
  EXPECT_EQ("50 cm", page.Text(1, 2));
  page.Type(1, 2, "150");
  EXPECT_EQ("150 cm", page.Text(1, 2));
  EXPECT_DOUBLE_EQ(1.5, g.GetCellValue(1, 2));
  // More than a number: the number it begins with.
  page.Type(1, 2, "120,7.3");
  EXPECT_EQ("121 cm", page.Text(1, 2));
  EXPECT_DOUBLE_EQ(1.21, g.GetCellValue(1, 2));

  // A read-only number cell keeps what it shows when the user tries to edit.
  g.SetCellReadOnly(1, 1, TRUE);
  page.Click(1, 1);
  EXPECT_EQ(nullptr, page.Editor());
  EXPECT_EQ("3.75 m", page.Text(1, 1));
}

TEST_F(ZUXGridProtocol, ANumberTheFactorWouldCarryBeyondTheDoublesIsRefused) {
  Page<> page;
  auto& g = page.grid;
  g.SetCellType(1, 1, CZ::cellDouble);
  struct Case {
    double factor;
    const char* typed;
    bool taken;
    double value;  // the cell's value afterwards
  } cases[] = {
      {1e-300, "555555555", false, 2.0},  // 5.6e308 does not fit a double
      {0.5, "1,7e308", false, 2.0},
      {1e-300, "1e-10", true, 1e290},     // a small number with the same factor does
      {1e300, "25", true, 25e-300},
      {1.0, "1e999", false, 2.0},  // no number a double holds at all
      {1.0, "-inf", false, 2.0},
  };
  for (const Case& c : cases) {
    g.SetCellFormat(1, 1, "%lg", "%lg", c.factor);
    g.SetCellValue(1, 1, 2.0);
    const std::string before = page.Text(1, 1);
    page.Type(1, 1, c.typed);
    if (!c.taken) {
      EXPECT_EQ(before, page.Text(1, 1)) << c.typed;
    }
    EXPECT_DOUBLE_EQ(c.value, g.GetCellValue(1, 1)) << c.factor << ' ' << c.typed;
    // Such a text put there otherwise reads as a text that is no number.
    g.SetItemText(1, 1, c.typed);
    EXPECT_DOUBLE_EQ(c.taken ? c.value : 0.0, g.GetCellValue(1, 1)) << c.factor << ' ' << c.typed;
  }
}

// A formula whose value is no number is refused as a whole: the cell keeps
// the formula and value it had, whatever variable or power made it infinite.
TEST_F(ZUXGridProtocol, AFormulaWorthNoNumberIsRefused) {
  Page<> page;
  auto& g = page.grid;
  CZUXParser parser;
  parser.AddVariable("Geometrie\\q", "Null", "m", 0.0);
  g.SetCellType(1, 1, CZ::cellFormula);
  g.SetCellFormat(1, 1, "%s", "%s", 1.0);
  for (const char* typed : {"-q^-1", "0^-1", "1e200^2", "-qdq^---qdq^---q", "1e999", "inf", "-Infinity", " nan "}) {
    CDouble six(0.0, &parser);
    six.SetText("2*3");
    g.SetCellDouble(1, 1, six);
    const std::string before = page.Text(1, 1);
    page.Type(1, 1, typed);
    EXPECT_EQ(before, page.Text(1, 1)) << typed;
    const CDouble kept = g.GetCellDouble(1, 1);
    EXPECT_DOUBLE_EQ(6.0, kept.GetValue()) << typed;
    EXPECT_EQ(CString("2*3"), kept.GetText()) << typed;
  }
  // A formula that is worth a number is taken.
  page.Type(1, 1, "q+4");
  EXPECT_DOUBLE_EQ(4.0, g.GetCellDouble(1, 1).GetValue());
}

// A count is a whole number: text that is none is refused, where it would
// be read as the number it begins with while the cell shows the text.
TEST_F(ZUXGridProtocol, AnIntegerCellTakesOnlyAWholeNumber) {
  Page<> page;
  auto& g = page.grid;
  g.SetCellType(1, 1, CZ::cellInt);
  struct Case {
    const char* typed;
    const char* shown;  // afterwards
    int value;
  } cases[] = {
      {"3,5", "4", 4}, {"2.5", "4", 4},   {"12abc", "4", 4}, {"1e3", "4", 4},
      {"-", "4", 4},   {"99999999999999999999", "4", 4},     {"7", "7", 7},
      {" -2 ", " -2 ", -2},                                  {"", "", 0},
  };
  for (const Case& c : cases) {
    g.SetCellInt(1, 1, 4);
    page.Type(1, 1, c.typed);
    EXPECT_EQ(c.shown, page.Text(1, 1)) << c.typed;
    EXPECT_EQ(c.value, g.GetCellInt(1, 1)) << c.typed;
    EXPECT_EQ(CZ::cellInt, page.ChangedAs(1, 1)) << c.typed;
  }
}

// Pasted cells hold what they show: a formula cell's value follows the
// pasted text, text a cell refuses when typed is refused when pasted, and
// the page hears of each change.
TEST_F(ZUXGridProtocol, PasteChangesTheValuesOfNumberCellsAsTypingDoes) {
  Page<> page;
  auto& g = page.grid;
  CZUXParser parser;
  parser.AddVariable("Geometrie\\a", "Breite", "m", 1.5);
  g.SetCellType(1, 1, CZ::cellFormula);
  g.SetCellFormat(1, 1, "%lf", "%.2lf", 1.0);
  g.SetCellType(1, 2, CZ::cellDouble);
  g.SetCellFormat(1, 2, "%lf", "%.2lf m", 1.0);
  g.SetCellType(1, 3, CZ::cellInt);
  auto paste = [&](const char* bytes) {
    const size_t n = std::strlen(bytes) + 1;
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(::GlobalLock(hMem), bytes, n);
    ::GlobalUnlock(hMem);
    auto* source = new COleDataSource;
    source->CacheGlobalData(CF_TEXT, hMem);
    source->SetClipboard();
    // From the keyboard: a click would open the cell's editor.
    g.SetFocus();
    g.SetFocusCell(1, 1);
    g.SetSelectedRange(1, 1, 1, 1);
    KesuKeyPress('V', KESU_CONTROL);
    KesuPumpMessages();
  };
  auto reset = [&] {
    g.changes.clear();
    CDouble formula(1.25, &parser);
    g.SetCellDouble(1, 1, formula);
    g.SetCellValue(1, 2, 2.0);
    g.SetCellInt(1, 3, 4);
  };

  reset();
  paste("7\t2,5\t9");
  EXPECT_EQ("7.00", page.Text(1, 1));
  EXPECT_DOUBLE_EQ(7.0, g.GetCellDouble(1, 1).GetValue());
  EXPECT_EQ("2.50 m", page.Text(1, 2));
  EXPECT_DOUBLE_EQ(2.5, g.GetCellValue(1, 2));
  EXPECT_EQ(9, g.GetCellInt(1, 3));
  for (int col = 1; col <= 3; ++col) EXPECT_NE(-1, page.ChangedAs(1, col)) << col;

  // A formula pasted is a formula, underlined as typed.
  reset();
  paste("2*a");
  EXPECT_EQ("3.00", page.Text(1, 1));
  EXPECT_EQ(CString("2*a"), g.GetCellDouble(1, 1).GetText());
  EXPECT_TRUE(page.Underlined(1, 1));

  // What typing refuses, pasting refuses: the cells keep their values.
  reset();
  paste("inf\t1e999\t3,5");
  EXPECT_DOUBLE_EQ(1.25, g.GetCellDouble(1, 1).GetValue());
  EXPECT_EQ("1.25", page.Text(1, 1));
  EXPECT_DOUBLE_EQ(2.0, g.GetCellValue(1, 2));
  EXPECT_EQ(4, g.GetCellInt(1, 3));
  EXPECT_EQ("4", page.Text(1, 3));
}

TEST_F(ZUXGridProtocol, FormulaCellsThroughTheKeyboard) {
  Page<> page;
  auto& g = page.grid;
  CZUXParser parser;
  parser.AddVariable("Geometrie\\a", "Breite", "m", 1.5);
  g.SetCellType(1, 1, CZ::cellFormula);
  g.SetCellFormat(1, 1, "%lf", "%.2lf", 1.0);
  g.SetCellDouble(1, 1, CDouble(1.0, &parser));

  page.Type(1, 1, "2*a");
  EXPECT_EQ("3.00", page.Text(1, 1));
  EXPECT_TRUE(page.Underlined(1, 1));
  EXPECT_TRUE(g.GetCellDouble(1, 1).IsFormula());
  EXPECT_EQ(CZ::cellFormula, page.ChangedAs(1, 1));

  // The editor shows the formula, not its value.
  g.SetFocusCell(1, 1);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  EXPECT_EQ("2*a", page.EditorText());
  KesuKeyPress(VK_ESCAPE);
  KesuPumpMessages();

  page.Type(1, 1, "2");
  EXPECT_EQ("2.00", page.Text(1, 1));
  EXPECT_FALSE(page.Underlined(1, 1));

  // A number with a unit cannot be worked out: the number it begins with.
  page.Type(1, 1, "2*a");
  page.Type(1, 1, "2,5 m");
  EXPECT_EQ("2.50", page.Text(1, 1));
  EXPECT_FALSE(page.Underlined(1, 1));
  EXPECT_FALSE(g.GetCellDouble(1, 1).IsFormula());
  EXPECT_DOUBLE_EQ(2.5, g.GetCellDouble(1, 1).GetValue());

  // Emptied: the plain 0, an empty cell, and the change reported.
  g.changes.clear();
  page.Type(1, 1, "");
  EXPECT_EQ("", page.Text(1, 1));
  const CDouble value = g.GetCellDouble(1, 1);
  EXPECT_FALSE(value.IsFormula());
  EXPECT_DOUBLE_EQ(0.0, value.GetValue());
  EXPECT_EQ(CZ::cellFormula, page.ChangedAs(1, 1));

  // Leaving a cell unchanged (Esc) still reports the end of the edit.
  g.changes.clear();
  g.SetFocusCell(1, 2);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  KesuKeyPress(VK_ESCAPE);
  KesuPumpMessages();
  EXPECT_EQ((std::vector<std::tuple<int, int, int>>{{1, 2, 0}}), g.changes);
}

// A dialog with an edit without text and an edit with text, and the grid
// after them in the tab order.
const char* const kTabTemplate = R"(
64210 DIALOGEX 0, 0, 240, 140
STYLE WS_POPUP | WS_VISIBLE
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        201, 10, 110, 60, 12
    EDITTEXT        202, 80, 110, 60, 12
END
)";

struct TabPage {
  dlgtest::HostWindow host;
  CDialog dialog;
  zuxtest::RecordingGrid grid;
  TabPage() {
    EXPECT_TRUE(dlgtest::LoadTemplates("zuxgrid_tab", kTabTemplate));
    EXPECT_TRUE(dialog.Create(64210, host.Wnd()));
    ::SetDlgItemTextA(dialog.m_hWnd, 202, "Weiter");
    grid.Create(CRect(10, 10, 310, 110), &dialog, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    grid.InitGrid(3, 3, 1, 1);
  }
  ~TabPage() {
    if (::IsWindow(dialog.m_hWnd)) dialog.DestroyWindow();
  }
  HWND Item(int id) { return ::GetDlgItem(dialog.m_hWnd, id); }
};

TEST_F(ZUXGridProtocol, TabLeavesTheGridForTheNextControlWithATextAndShiftTabComesBack) {
  TabPage page;
  auto& g = page.grid;
  g.SetCellType(2, 2, CZ::cellInt);
  g.m_bRecordRows = TRUE;
  ::SetFocus(page.Item(202));
  g.SetFocus();
  KesuPumpMessages();
  EXPECT_EQ(CCellID(1, 1), g.GetFocusCell());  // entered forwards: the first cell
  g.GotoCell(2, 2);
  EXPECT_EQ(2, g.GetHighlightedRow());
  KesuKeyPress(VK_TAB);
  KesuPumpMessages();
  EXPECT_EQ(page.Item(202), ::GetFocus());  // the edit without text is passed over
  EXPECT_EQ(CCellID(-1, -1), g.GetFocusCell());
  EXPECT_EQ(-1, g.GetHighlightedRow());

  KesuKeyPress(VK_TAB, KESU_SHIFT);
  KesuPumpMessages();
  KesuKeyPress(VK_TAB, KESU_SHIFT);
  KesuPumpMessages();
  EXPECT_EQ(g.GetSafeHwnd(), ::GetFocus());
  EXPECT_EQ(CCellID(2, 2), g.GetFocusCell());  // back onto the last cell
  KesuKeyPress(VK_TAB, KESU_SHIFT);
  KesuPumpMessages();
  EXPECT_EQ(CCellID(2, 1), g.GetFocusCell());  // inside the grid Shift+Tab moves a cell back
}

TEST_F(ZUXGridProtocol, TabWithNowhereToGoStaysInTheGrid) {
  // The grid outside the tab order and no other control with a text: the
  // walk over the tab order ends after one round.
  Page<> page(3, 3, 1, 1, 300, 100);
  CEdit a, b;
  a.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 150, 100, 170), &page.host, 201);
  b.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(110, 150, 200, 170), &page.host, 202);
  page.grid.ModifyStyle(WS_TABSTOP, 0);
  page.grid.SetFocus();
  page.grid.GotoCell(2, 2);
  EXPECT_FALSE(page.grid.OnTabKey(2, 2, FALSE));
  EXPECT_EQ(page.grid.GetSafeHwnd(), ::GetFocus());
  page.grid.SetHandleTabKey(FALSE);  // the switch off: Tab is nobody's business here
  EXPECT_FALSE(page.grid.OnTabKey(2, 2, FALSE));
}

TEST_F(ZUXGridProtocol, TabNeverOpensARichCell) {
  Page<> page;
  auto& g = page.grid;
  g.SetRichText(1, 2, "x\\sub 1\\sub0 ");
  g.SetFocus();
  g.SetFocusCell(1, 1);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  ASSERT_NE(nullptr, page.Editor());
  KesuKeyPress(VK_TAB);
  KesuPumpMessages();
  EXPECT_EQ(CCellID(1, 2), g.GetFocusCell());
  EXPECT_EQ(nullptr, page.Editor());
}

// The menu hook's view of the shown menu: every item text, "-" for a
// separator.
std::vector<std::string> MenuTexts(HMENU menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    texts.push_back(::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR ? "-" : text);
  }
  return texts;
}

TEST_F(ZUXGridProtocol, ContextMenuOffersItsRangesAndTheFormulaVariables) {
  Page<> page;
  auto& g = page.grid;
  CZUXParser parser;
  parser.AddVariable("Geometrie\\h", "Höhe", "m", 3.0);
  g.SetCellType(2, 2, CZ::cellFormula);
  g.SetCellDouble(2, 2, CDouble(1.0, &parser));
  g.AddRowMenuItems();
  g.AddMenuItem(CCellRange(3, 1, 3, 3), "Separator", 0);
  g.AddMenuItem(CCellRange(3, 1, 3, 3), "Nur unten", 40);

  int shown = 0;
  std::vector<std::string> texts;
  const char* choose = nullptr;
  zuxtest::ScopedMenuHook hook([&](const KesuMenuChoice& choice) -> UINT {
    ++shown;
    texts = MenuTexts(choice.menu);
    return choose ? KesuFindMenuCommand(choice.menu, choose) : 0;
  });
  // Outside the cells, and on a cell without entries or variables: nothing.
  KesuRightClick(g.m_hWnd, 415, 195);
  KesuPumpMessages();
  g.ClearMenuItems();
  g.SetFocusCell(1, 1);
  page.RightClick(1, 3);
  EXPECT_EQ(0, shown);
  EXPECT_EQ(CCellID(1, 1), g.GetFocusCell());

  g.AddRowMenuItems();
  g.AddMenuItem(CCellRange(3, 1, 3, 3), "Separator", 0);
  g.AddMenuItem(CCellRange(3, 1, 3, 3), "Nur unten", 40);
  page.RightClick(3, 1);
  EXPECT_EQ((std::vector<std::string>{"Zeile löschen", "Zeile kopieren", "Zeile einfügen", "Zeile duplizieren",
                                      "Leerzeile einfügen", "-", "Nur unten"}),
            texts);
  EXPECT_EQ(3, g.GetHighlightedRow());  // the row shows whose menu it is

  // A formula cell adds its variables after a separator; a row command
  // reaches the grid with its cell.
  choose = "Zeile kopieren";
  page.RightClick(2, 2);
  ASSERT_EQ(7u, texts.size());
  EXPECT_EQ("-", texts[5]);
  EXPECT_EQ("Geometrie", texts[6]);  // the variables' group as a submenu
  EXPECT_EQ((std::vector<std::tuple<int, int, UINT>>{{2, 2, 2u}}), g.commands);
  EXPECT_EQ(CCellID(2, 2), g.GetFocusCell());

  // A formula cell whose parser knows no variables still ends the entries
  // with the separator.
  choose = nullptr;
  CZUXParser bare;
  g.SetCellType(1, 2, CZ::cellFormula);
  g.SetCellDouble(1, 2, CDouble(1.0, &bare));
  page.RightClick(1, 2);
  EXPECT_EQ((std::vector<std::string>{"Zeile löschen", "Zeile kopieren", "Zeile einfügen", "Zeile duplizieren",
                                      "Leerzeile einfügen", "-"}),
            texts);

  // A variable is appended after an operator and replaces anything else;
  // the cell reports the change and opens its editor.
  choose = nullptr;
  CStringArray lines, symbols;
  parser.GetVariableMenu(lines, symbols);
  ASSERT_EQ(1, lines.GetSize());
  const CString line = lines[0].Mid(lines[0].ReverseFind('\\') + 1);
  zuxtest::ScopedMenuHook variable(
      [&](const KesuMenuChoice& choice) -> UINT { return KesuFindMenuCommand(choice.menu, line); });
  struct Case {
    const char* formula;
    const char* expected;
  } cases[] = {{"a+", "a+h"}, {"(", "(h"}, {"a*", "a*h"}, {"a-", "a-h"}, {"x/", "x/h"},
               {"2", "h"},  {"x+1", "h"}, {"2+", "h"}};  // "2+" cannot be worked out: it is the number 2
  g.SetFocus();
  for (const Case& c : cases) {
    if (::IsWindow(page.Editor())) {
      KesuKeyPress(VK_ESCAPE);
      KesuPumpMessages();
    }
    CDouble value(0.0, &parser);
    value.SetText(c.formula);
    g.SetCellDouble(2, 2, value);
    const size_t before = g.changes.size();
    page.RightClick(2, 2);
    ASSERT_EQ(before + 1, g.changes.size()) << c.formula;
    EXPECT_EQ(std::make_tuple(2, 2, int(CZ::cellFormula)), g.changes.back());
    EXPECT_EQ(c.expected, page.EditorText()) << c.formula;  // the user goes on typing
    EXPECT_EQ(c.expected, std::string(g.GetCellDouble(2, 2).GetText())) << c.formula;
  }
}

TEST_F(ZUXGridProtocol, WeightsShareTheClientWidthAndTheLastColumnTakesTheRest) {
  Page<> page(3, 3, 1, 0, 400, 120);
  auto& g = page.grid;
  CRect client;
  g.GetClientRect(&client);
  ASSERT_EQ(400, client.Width());
  struct Case {
    int w0, w1, w2;
    bool middleVisible;
    int c0, c1, c2;
  } cases[] = {
      {1, 2, 1, true, 100, 200, 100},
      {1, 2, 1, false, 200, 0, 200},
      {0, 0, 0, true, 133, 133, 134},  // weights that sum to 0: equal widths
      {1, 0, 1, true, 200, 0, 200},
  };
  for (const Case& c : cases) {
    g.SetColumnWeight(0, c.w0);
    g.SetColumnWeight(1, c.w1);
    g.SetColumnWeight(2, c.w2);
    g.SetColumnWeight(7, 5);  // outside: ignored
    g.SetColumnVisible(1, c.middleVisible, FALSE);
    g.AdjustLayout();
    EXPECT_EQ(c.c0, g.GetColumnWidth(0)) << c.w0 << c.w1 << c.w2 << c.middleVisible;
    EXPECT_EQ(c.c1, g.GetColumnWidth(1)) << c.w0 << c.w1 << c.w2 << c.middleVisible;
    EXPECT_EQ(c.c2, g.GetColumnWidth(2)) << c.w0 << c.w1 << c.w2 << c.middleVisible;
  }
  CZUXGridCtrl never;  // before InitGrid the layout does nothing
  EXPECT_EQ(0, never.AdjustLayout());
}

// A grid with a header grid of group titles over its title row.
struct HeaderGrid : zuxtest::RecordingGrid {
  HeaderGrid() { m_bHeaderGrid = TRUE; }
};

TEST_F(ZUXGridProtocol, GroupTitlesMakeTheHeaderGridAboveTheGrid) {
  Page<HeaderGrid> page(0, 0, 0, 0, 400, 120);
  auto& g = page.grid;
  g.InitGrid(3, 4, 1, 0);
  CRect gridRect;
  g.GetWindowRect(&gridRect);
  page.host.ScreenToClient(&gridRect);
  const int h = g.GetFixedRowHeight();
  EXPECT_EQ(40 + h + 1, gridRect.top);  // moved down below the header's strip
  EXPECT_EQ(160, gridRect.bottom);      // its bottom kept
  for (int col = 0; col < 4; ++col) g.SetColumnWeight(col, 1);
  g.SetGroupTitle(0, "Schicht");
  g.SetGroupTitle(2, "Boden");
  // A column outside the grid raises the framework's invalid-argument
  // exception and titles nothing.
  for (int col : {4, -1}) {
    CException* pRaised = nullptr;
    try {
      g.SetGroupTitle(col, "ausserhalb");
    } catch (CException* e) {
      pRaised = e;
    }
    ASSERT_NE(nullptr, pRaised) << col;
    EXPECT_TRUE(pRaised->IsKindOf(RUNTIME_CLASS(CInvalidArgException))) << col;
    pRaised->Delete();
  }
  g.AdjustLayout();
  CGridCtrl& header = g.GetHeaderGrid();
  ASSERT_TRUE(::IsWindow(header.m_hWnd));
  ASSERT_EQ(2, header.GetColumnCount());
  EXPECT_EQ("Schicht", std::string(header.GetItemText(0, 0)));
  EXPECT_EQ("Boden", std::string(header.GetItemText(0, 1)));
  EXPECT_EQ(g.GetColumnWidth(0) + g.GetColumnWidth(1), header.GetColumnWidth(0));
  CRect headerRect;
  header.GetWindowRect(&headerRect);
  page.host.ScreenToClient(&headerRect);
  EXPECT_EQ(gridRect.top - h - 1, headerRect.top);
  EXPECT_EQ(h + 1, headerRect.Height());
  EXPECT_EQ(gridRect.left, headerRect.left);
  EXPECT_EQ(gridRect.Width(), headerRect.Width());
  EXPECT_EQ(::GetSysColor(COLOR_MENU), header.GetGridBkColor());
  // Its one title row keeps the height every new row of it gets, though the
  // strip is one pixel higher.
  ASSERT_EQ(1, header.GetRowCount());
  EXPECT_EQ(1, header.GetFixedRowCount());
  EXPECT_EQ(header.GetDefaultCell(FALSE, FALSE)->GetHeight(), header.GetRowHeight(0));

  // A later layout sets only the widths again.
  g.SetColumnVisible(3, FALSE);
  EXPECT_EQ(2, header.GetColumnCount());
  EXPECT_EQ(g.GetColumnWidth(0) + g.GetColumnWidth(1), header.GetColumnWidth(0));

  // An untitled first column starts an untitled group.
  Page<HeaderGrid> other(0, 0, 0, 0, 400, 120);
  other.grid.InitGrid(3, 3, 1, 0);
  other.grid.SetGroupTitle(1, "Werte");
  other.grid.AdjustLayout();
  ASSERT_EQ(2, other.grid.GetHeaderGrid().GetColumnCount());
  EXPECT_EQ("", std::string(other.grid.GetHeaderGrid().GetItemText(0, 0)));
  EXPECT_EQ("Werte", std::string(other.grid.GetHeaderGrid().GetItemText(0, 1)));
}

TEST_F(ZUXGridProtocol, AClickSelectsTheCellAndHighlightsItsRecordRowWhileLinkedGridsLetGo) {
  Page<> page;
  zuxtest::RecordingGrid second;
  second.Create(CRect(10, 250, 200, 330), &page.host, 101, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  second.InitGrid(3, 3, 1, 1);
  page.grid.m_bRecordRows = TRUE;
  second.m_bRecordRows = TRUE;
  page.grid.AddLinkedGrid(&second);
  second.AddLinkedGrid(&page.grid);
  second.GotoCell(2, 1);
  EXPECT_EQ(2, second.GetHighlightedRow());
  page.Click(3, 2);
  EXPECT_EQ(CCellID(3, 2), page.grid.GetFocusCell());
  EXPECT_EQ(3, page.grid.GetHighlightedRow());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 2}}), page.grid.clicks);
  EXPECT_EQ(-1, second.GetHighlightedRow());
  EXPECT_EQ(CCellID(-1, -1), second.GetFocusCell());
}

}  // namespace
