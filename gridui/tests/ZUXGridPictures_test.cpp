// Pictures of a suite grid with every cell kind and of the property grid.
#include "SimpleGrid.h"
#include "ZUXGridTestSupport.h"

using gridtest::GridTest;
using CZ = CZUXGridCtrl;

namespace {

class ZUXGridPictures : public GridTest {};

// A layer table as a wall page shows it: group titles over rich titles.
struct LayerGrid : zuxtest::RecordingGrid {
  // The flags are set in the constructor because InitGrid already makes room above the grid for
  // the header.
  LayerGrid() {
    m_bHeaderGrid = TRUE;
    m_bRecordRows = TRUE;
  }
};

TEST_F(ZUXGridPictures, ASuiteGridWithEveryCellKind) {
  CWnd host;
  host.CreateEx(0, "#32770", "Bodenschichten", WS_POPUP | WS_VISIBLE, CRect(0, 0, 780, 260), nullptr, 0);
  LayerGrid g;
  ASSERT_TRUE(g.Create(CRect(10, 10, 770, 250), &host, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  // The counts include the fixed ones: row 0 holds the titles and column 0 the row numbers, which
  // leaves five layers.
  g.InitGrid(6, 9, 1, 1);
  // The weights add up to 40, so a column of weight 5 gets about an eighth of the client width.
  const int weights[] = {3, 5, 5, 6, 6, 4, 3, 3, 5};
  for (int col = 0; col < 9; ++col) g.SetColumnWeight(col, weights[col]);
  // A group runs from its column to the one before the next title: "Kennwerte" covers columns 1 to
  // 3, "Boden" 4 and 5, "Optionen" 6 to 8.
  g.SetGroupTitle(0, "Schicht");
  g.SetGroupTitle(1, "Kennwerte");
  g.SetGroupTitle(4, "Boden");
  g.SetGroupTitle(6, "Optionen");
  g.SetCenteredText(0, 0, "Nr.");
  g.SetRichTitleCell(0, 1, "d\\sub s\\sub0  [m]");
  g.SetRichTitleCell(0, 2, "\\greek g\\greek0  [kN/m\\'b3]");
  g.SetRichTitleCell(0, 3, "\\greek j\\greek0 \\sub k\\sub0  [\\'b0]");
  g.SetCenteredText(0, 4, "Bodenart");
  g.SetCenteredText(0, 5, "Lagerung");
  g.SetCenteredText(0, 6, "Wasser");
  g.SetCenteredText(0, 7, "Ansatz");
  g.SetCenteredText(0, 8, "Details");
  CStringArray soils, states;
  for (const char* s : {"Kies", "Sand", "Schluff", "Ton"}) soils.Add(s);
  for (const char* s : {"locker", "mitteldicht", "dicht"}) states.Add(s);
  CZUXParser parser;
  // The formula further down refers to this h, so the parser has to know it by then.
  parser.AddVariable("Geometrie\\h", "Wandhöhe", "m", 3.2);
  for (int row = 1; row < 6; ++row) {
    g.SetItemTextFmt(row, 0, "%d", row);
    g.SetCellTypeFormat(row, 1, CZ::cellDouble, "%.2lf m");
    // The depths run from 0.75 m in row 1 to 2.75 m in row 5.
    g.SetCellValue(row, 1, 0.5 * row + 0.25);
    g.SetCellTypeFormat(row, 2, CZ::cellFormula, "%.1lf");
    g.SetCellDouble(row, 2, CDouble(18.0 + row, &parser));
    g.SetCellTypeFormat(row, 3, CZ::cellDouble, "%.1lf");
    g.SetCellValue(row, 3, 27.5 + row);
    g.SetCellTypeFormat(row, 4, CZ::cellCombo, "");
    g.SetComboItems(row, 4, soils);
    // Rows 1 to 5 select 1, 2, 3, 0 and 1, so each of the four soils appears.
    g.SelectComboItem(row, 4, row % 4);
    g.SetCellTypeFormat(row, 5, CZ::cellComboList, "");
    g.SetComboItems(row, 5, states);
    g.SelectComboItem(row, 5, row % 3);
    g.SetCellType(row, 6, CZ::cellCheck);
    g.SetCheck(row, 6, row % 2);
    g.SetCellType(row, 7, CZ::cellRadio);
    // Just row 2 has its radio set, while the checks in column 6 alternate.
    g.SetRadio(row, 7, row == 2);
    g.SetCellType(row, 8, CZ::cellButton);
    g.SetButtonText(row, 8, "...");
  }
  CDouble formula(0.0, &parser);
  // The text is worked out with the parser given above: 6 * 3.2 = 19.2.
  formula.SetText("6*h");
  g.SetCellDouble(2, 2, formula);                      // underlined
  g.SetRichText(4, 3, "\\cfred 35\\cfdefault  \\greek a\\greek0 \\super x\\super0 ");  // a rich value
  g.SetCellReadOnly(3, 1, TRUE);                       // grey read-only
  g.EnableCell(5, 1, FALSE);                           // disabled: grey text
  g.EnableCell(5, 6, FALSE);                           // a disabled box
  g.SetCellReadOnly(5, 8, TRUE);                       // a read-only button
  // The weights and group titles take effect here, so this comes after they are set and before the
  // picture.
  g.AdjustLayout();
  g.GotoCell(3, 2);  // the record row highlighted: editable and read-only cells
  EXPECT_EQ(3, g.GetHighlightedRow());
  // Column 2 is an editable formula cell, column 1 was made read-only above; the same highlighted
  // row must show two colours.
  EXPECT_EQ(CZ::kHighlightEditable, g.GetItemBkColour(3, 2));
  EXPECT_EQ(CZ::kHighlightReadOnly, g.GetItemBkColour(3, 1));
  EXPECT_EQ(CZ::kHighlightReadOnly, g.GetItemBkColour(3, 6));  // check and radio cells are read-only
  EXPECT_EQ(CZ::kHighlightReadOnly, g.GetItemBkColour(3, 7));
  // The focus cell is taken away before drawing; CheckInvariants accepts (-1, -1) as no focus.
  g.SetFocusCell(-1, -1);
  // Paints the host and its child windows at once, so the picture does not depend on paint
  // messages still waiting.
  host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  KesuPumpMessages();
  // The picture is not compared with a stored one: the test just requires that writing it
  // succeeds.
  EXPECT_TRUE(KesuRenderWindowToPng(host.m_hWnd, gridtest::PicturePath("suitegrid_kinds.png").c_str()));
  // Checked while the windows still exist, before the host takes the grid down with it.
  EXPECT_EQ("", gridtest::CheckInvariants(g));
  host.DestroyWindow();
}

TEST_F(ZUXGridPictures, ThePropertyGridNormalAndTransposed) {
  for (const BOOL transposed : {FALSE, TRUE}) {
    CWnd host;
    host.CreateEx(0, "#32770", "Einstellungen", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 170), nullptr, 0);
    CSimpleGrid g;
    g.m_bHeaderGrid = TRUE;
    g.m_GroupTitle = "Darstellung";
    // Must be known before SetupGrid arranges the properties as rows or columns.
    g.m_bTransposed = transposed;
    // Room above for the header grid: without fixed rows it stands a row high over the grid.
    ASSERT_TRUE(g.Create(CRect(10, 40, 410, 160), &host, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
    // The rows are bound to the addresses of these variables, which therefore stay in scope for
    // the whole pass.
    CDouble scale(1.5);
    BOOL frame = TRUE;
    int colour = 1;
    double width = 0.35;
    CStringArray colours;
    for (const char* s : {"schwarz", "blau", "rot"}) colours.Add(s);
    // A title row has no variable but counts as a row, which makes "Linienbreite" number 4 below.
    g.AddTitleRow("Zeichnung");
    g.AddCDoubleRow("Maßstab", &scale, "%.2lf");
    g.AddCheckRow("Rahmen", &frame);
    g.AddComboRow("Farbe", &colour, colours);
    g.AddDoubleRow("Linienbreite", &width, "%.1lf mm", 10.0);
    g.SetupGrid();
    g.ExchangeData(FALSE);
    // 0.35 times the factor 10 gives 3.5.
    EXPECT_EQ("3.5 mm", std::string(g.GetItemText(g.ValueCell(4).row, g.ValueCell(4).col)));
    host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    KesuPumpMessages();
    // Each pass has its own file name, so the second picture does not overwrite the first.
    EXPECT_TRUE(KesuRenderWindowToPng(
        host.m_hWnd, gridtest::PicturePath(transposed ? "simplegrid_transposed.png" : "simplegrid.png").c_str()));
    host.DestroyWindow();
  }
}

}  // namespace
