// The table dialog driven from the editor page: a new table, a marked one
// changed, the column sketch's commands and the total-width buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorPageFixture.h"
#include "kesutest/Pictures.h"
#include "msgbox.h"
#include "oRIXDlgTable.h"
#include "oRIXSubData.h"
#include "VAVIR.h"
#include "winctrlhost.h"
#include "winres.h"

namespace {

using Rows = std::vector<COleRichEditCtrl::CRtfTableRow>;
using Edges = std::vector<std::vector<int>>;

// `edges` holds running right edges in twips, not widths: {1000, 3000} is a column of 1000 beside
// one of 2000. Each cell gets a single blank as its text. A start and end of -1 stand for a row
// without a place in the editor's text; the dialog gives the rows it appends the same start.
COleRichEditCtrl::CRtfTableRow Row(const std::vector<int>& edges) {
  COleRichEditCtrl::CRtfTableRow row;
  row.cellCount = static_cast<int>(edges.size());
  for (int e : edges) {
    row.cellRight.Add(e);
    row.cellTexts.Add(" ");
  }
  row.start = -1;
  row.end = -1;
  return row;
}

// Also checks on each row that cellCount agrees with the number of edges, so a test comparing
// through this helper fails when the dialog changes one without the other.
Edges EdgesOf(const Rows& rows) {
  Edges out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::vector<int> edges;
    for (INT_PTR k = 0; k < rows[i].cellRight.GetSize(); ++k) edges.push_back(rows[i].cellRight[k]);
    EXPECT_EQ(static_cast<int>(edges.size()), rows[i].cellCount);
    out.push_back(edges);
  }
  return out;
}

class EditorTable : public pagetest::EditorPageTest {
 protected:
  // The rows of the editor's whole text.
  Rows TextRows() {
    CRtfBlockBuffer buffer;
    Editor().StreamOut(buffer, FALSE);
    COleRichEditCtrl::CRtfTableRowArray rows;
    // Only a stream of exactly one block is parsed. With none or several the array stays empty,
    // and the caller's comparison with its expected rows fails.
    if (buffer.GetCount() == 1) COleRichEditCtrl::ParseRtfTables(CString(buffer.GetBlock(0)), rows);
    Rows out;
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) out.push_back(rows[i]);
    return out;
  }
  // Runs the dialog on `rows` and lets `act` work in it before OK.
  Rows RunDialog(const Edges& edges, const std::function<void(CoRIXGridDlg&, HWND)>& act) {
    // The rows go in through the dialog's public array and are read from the same array after
    // DoModal, so no editor text takes part. Rows that the dialog marked deleted are still in the
    // result.
    CoRIXGridDlg dialog(&Page());
    for (const auto& e : edges) dialog.rows.Add(Row(e));
    // The hook has to stand before DoModal, which returns only once the dialog has closed; the
    // lambda plays the user in between.
    KesuScopedModalHook hook([&](HWND dlg) {
      act(dialog, dlg);
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    Rows out;
    for (INT_PTR i = 0; i < dialog.rows.GetSize(); ++i) out.push_back(dialog.rows[i]);
    return out;
  }
};

TEST_F(EditorTable, ANewTableIsEditedInTheDialogAndInserted) {
  CoRIXSubData::CTableProp& prop = data_.m_oRIXData.tableProp;
  prop.nCol = 2;
  prop.nRow = 2;
  prop.colWidth.RemoveAll();
  // Together 3500 twips. At about 567 twips to the cm that is 6.17 cm, which the dialog shows as
  // 6.2.
  prop.colWidth.Add(2000);
  prop.colWidth.Add(1500);
  UINT shown = 0;
  // Copied out of the controls inside the hook and compared later, because the dialog's window is
  // gone by then.
  std::string caption, widthText, columns, rows;
  {
    KesuScopedModalHook hook([&](HWND dlg) {
      shown = KesuGetDialogTemplateId(dlg);
      caption = Caption(dlg);
      widthText = ItemText(dlg, orixgrid::kWidthText);
      columns = ItemText(dlg, orixgrid::kColumns);
      rows = ItemText(dlg, orixgrid::kRows);
      Type(dlg, orixgrid::kColumns, "3");
      Type(dlg, orixgrid::kRows, "3");
      KesuClick(::GetDlgItem(dlg, orixgrid::kChangeCounts));
      // The page creates this dialog itself, so the test gets the object back from the window
      // handle. FromHandlePermanent finds only windows that already have a CWnd object and makes
      // no temporary one.
      auto* grid = dynamic_cast<CoRIXGridDlg*>(CWnd::FromHandlePermanent(dlg));
      ASSERT_NE(nullptr, grid);
      // Column 1 picked in the sketch and split by "Spalte einfügen LINKS".
      grid->OnItemClick(1, 0, 0, FALSE, FALSE);
      EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("orixgriddlg11503.png").c_str()));
      // The command number carries both the action and the column: 2000 plus 1 inserts to the left
      // of column 1. The picked column of 2000 is halved for it, so the table's total width stays.
      grid->OnMenuCommand(2001);
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    // The dialog runs inside this call, which comes back only after the hook has clicked OK.
    Page().SendMessage(WM_COMMAND, 11541);
    KesuPumpMessages();
  }
  EXPECT_EQ(IDD_ORIXGRIDDLG, shown);
  EXPECT_EQ("Tabelle", caption);
  EXPECT_EQ("Aktuell: 6.2 cm ändern auf:", widthText);
  EXPECT_EQ("2", columns);
  EXPECT_EQ("2", rows);
  // The new column is 1 cm wide; the first one was split in halves.
  const std::vector<int> edges{1000, 2000, 3500, 4067};
  // Three columns first give the edges 2000, 3500 and 3500 + 567 = 4067; the split then puts 1000
  // in front. All three rows share these edges.
  EXPECT_EQ(Edges(3, edges), EdgesOf(TextRows()));
  EXPECT_EQ(4, prop.nCol);
  EXPECT_EQ(3, prop.nRow);
  ASSERT_EQ(4, prop.colWidth.GetSize());
  // The document keeps widths, not edges: each number is the distance from one edge to the next,
  // the last one 4067 - 3500 = 567.
  EXPECT_EQ((std::vector<int>{1000, 1000, 1500, 567}),
            (std::vector<int>{prop.colWidth[0], prop.colWidth[1], prop.colWidth[2], prop.colWidth[3]}));
}

TEST_F(EditorTable, AMarkedTableLosesARowAndRefusalsChangeNothing) {
  CArray<int, int> widths;
  widths.Add(1500);
  widths.Add(1500);
  CStringArray texts;
  Editor().InsertTable(2, 2, widths, texts);
  KesuPumpMessages();
  ASSERT_EQ(2u, TextRows().size());
  const std::string before = Text();

  KesuScriptedMessageBoxes boxes;
  // An empty selection marks no table, so the command ends at the message box and needs no dialog
  // hook.
  Editor().SetSel(0, 0);
  Page().SendMessage(WM_COMMAND, 11542);
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Bitte zunächst die zu ändernde Tabelle markieren.", boxes.Boxes()[0].text);
  EXPECT_EQ(before, Text());

  {
    KesuScopedModalHook hook([&](HWND dlg) {
      Type(dlg, orixgrid::kRows, "1");
      KesuClick(::GetDlgItem(dlg, orixgrid::kChangeCounts));
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    // From 0 to -1 selects the whole text and with it the table. The dialog then starts from that
    // table's rows, and OK writes the one remaining row back into the text.
    Editor().SetSel(0, -1);
    Page().SendMessage(WM_COMMAND, 309);
    KesuPumpMessages();
  }
  EXPECT_EQ(Edges(1, std::vector<int>{1500, 3000}), EdgesOf(TextRows()));
  EXPECT_EQ(2, data_.m_oRIXData.tableProp.nRow) << "a changed table keeps the document's default size";
}

TEST_F(EditorTable, TheTotalWidthChangesAllRowsOrNone) {
  struct Case {
    const char* name;
    Edges rows;
    const char* width;
    // Index in the width combo box: 0 spreads the change over all columns, 1 gives it to the first
    // column alone, 2 to the last.
    int mode;
    Edges expected;
    const char* message;  // nullptr: no box
  };
  // A cm counts as 567 twips here, so 4 cm are 2268, which is 732 less than 3000. The first column
  // bears it all, 1000 - 732 = 268, and the edges after it move along. In the table of two rows
  // the second would fall to 100 - 732, below zero, and the first row stays unchanged with it. At
  // 1.8 cm the last column would keep about 20 twips, which is refused as well.
  const Case cases[] = {
      {"all evenly, truncated", {{1000, 3000}}, "3", 0, {{567, 1701}}, nullptr},
      {"first column", {{1000, 3000}}, "4", 1, {{268, 2268}}, nullptr},
      {"last column", {{1000, 3000}}, "2", 2, {{1000, 1134}}, nullptr},
      {"first too narrow in the second row only", {{1000, 3000}, {100, 3000}}, "4", 1,
       {{1000, 3000}, {100, 3000}}, "Die erste Spalte ist zu schmal für die gewünschte Änderung"},
      {"last too narrow", {{1000, 3000}}, "1.8", 2, {{1000, 3000}},
       "Die letzte Spalte ist zu schmal für die gewünschte Änderung"},
      {"last column of a one-column table", {{3000}}, "4", 2, {{3000}},
       "Die letzte Spalte ist zu schmal für die gewünschte Änderung"},
      {"a zero-width table", {{0, 0}}, "4", 0, {{0, 0}},
       "Die erste Spalte ist zu schmal für die gewünschte Änderung"},
      {"0.1 cm only redraws", {{1000, 3000}}, "0.1", 0, {{1000, 3000}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KesuScriptedMessageBoxes boxes;
    const Rows out = RunDialog(c.rows, [&](CoRIXGridDlg&, HWND dlg) {
      // Typing and choosing change no row yet; the button does. CB_SETCURSEL sends no
      // CBN_SELCHANGE to the parent, so the mode has to be taken from the combo box when the
      // button is clicked.
      Type(dlg, orixgrid::kNewWidth, c.width);
      ::SendMessageA(::GetDlgItem(dlg, orixgrid::kWidthMode), CB_SETCURSEL, c.mode, 0);
      KesuClick(::GetDlgItem(dlg, orixgrid::kChangeWidth));
    });
    EXPECT_EQ(c.expected, EdgesOf(out));
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.Boxes().empty());
    } else {
      ASSERT_EQ(1u, boxes.Boxes().size());
      EXPECT_EQ(c.message, boxes.Boxes()[0].text);
    }
  }
}

TEST_F(EditorTable, ColumnCommandsAndBorderDrags) {
  struct Case {
    const char* name;
    Edges rows;
    // The sketch numbers the columns from 1 and then the borders between them. With two columns,
    // item 3 is the border after the first; with three columns, item 5 is the border after the
    // second.
    int item;
    long command;  // 0: a drag of dx cm
    double dx;
    Edges expected;
  };
  // Commands are 1000 + k to delete column k, 2000 + k to insert at its left and 3000 + k at its
  // right, so 3002 halves the column from 2000 to 3000 at 2500. A deleted column leaves its room
  // to the right neighbour. For a drag of 0.5 cm, 283.46 + 0.5 is cut to 283. One of 5 cm would
  // carry the border from 1000 to 3835, past the edge at 3000, and nothing moves.
  const Case cases[] = {
      {"insert left of column 1", {{2000, 3000}}, 1, 2001, 0, {{1000, 2000, 3000}}},
      {"insert right of column 2", {{2000, 3000}}, 2, 3002, 0, {{2000, 2500, 3000}}},
      {"delete column 1", {{2000, 3000}, {2000, 3000}}, 1, 1001, 0, {{3000}, {3000}}},
      {"delete the last column narrows the table", {{2000, 3000}}, 2, 1002, 0, {{2000}}},
      {"the only column stays", {{3000}}, 1, 1001, 0, {{3000}}},
      // -0.5 cm are -283.46 twips; half a twip added and cut towards zero: -282.
      {"drag left", {{1000, 3000}, {1000, 3000}}, 3, 0, -0.5, {{718, 3000}, {718, 3000}}},
      // -0.3 cm are -170.08 twips: -169.58 cut to -169.
      {"short drag left", {{1000, 3000}}, 3, 0, -0.3, {{831, 3000}}},
      {"drag right", {{1000, 3000}}, 3, 0, 0.5, {{1283, 3000}}},
      {"drag across the right neighbour", {{1000, 3000}}, 3, 0, 5.0, {{1000, 3000}}},
      {"drag past the left edge", {{1000, 3000}}, 3, 0, -2.0, {{1000, 3000}}},
      {"drag across the left neighbour", {{1000, 2000, 3000}}, 5, 0, -2.0, {{1000, 2000, 3000}}},
      {"a column is no border", {{1000, 3000}}, 1, 0, 0.5, {{1000, 3000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows out = RunDialog(c.rows, [&](CoRIXGridDlg& grid, HWND) {
      // OnDragMove gets only a distance, so the border it moves is the one picked by this click.
      grid.OnItemClick(c.item, 0, 0, FALSE, FALSE);
      if (c.command != 0) {
        grid.OnMenuCommand(c.command);
      } else {
        grid.OnDragMove(c.dx, 0);
      }
    });
    EXPECT_EQ(c.expected, EdgesOf(out));
  }
}

TEST_F(EditorTable, CountsAppendEmptyRowsAndMarkSurplusRowsDeleted) {
  Rows out = RunDialog({{1000, 2000}, {1000, 2000}}, [&](CoRIXGridDlg&, HWND dlg) {
    Type(dlg, orixgrid::kRows, "3");
    KesuClick(::GetDlgItem(dlg, orixgrid::kChangeCounts));
  });
  ASSERT_EQ(3u, out.size());
  EXPECT_EQ(-1, out[2].start);
  EXPECT_FALSE(out[2].deleted);
  out = RunDialog({{1000, 2000}, {1000, 2000}}, [&](CoRIXGridDlg&, HWND dlg) {
    Type(dlg, orixgrid::kRows, "1");
    Type(dlg, orixgrid::kColumns, "1");
    KesuClick(::GetDlgItem(dlg, orixgrid::kChangeCounts));
  });
  // Both rows are still in the array; the surplus one only carries the deleted mark. The column
  // beyond the new count is really gone, which leaves the single edge 1000.
  ASSERT_EQ(2u, out.size());
  EXPECT_FALSE(out[0].deleted);
  EXPECT_TRUE(out[1].deleted);
  EXPECT_EQ((std::vector<int>{1000}), EdgesOf(out)[0]);

  // Long tables up to the bound that keeps the editor responsive.
  out = RunDialog({{1000, 2000}}, [&](CoRIXGridDlg&, HWND dlg) {
    Type(dlg, orixgrid::kRows, "1500");
    KesuClick(::GetDlgItem(dlg, orixgrid::kChangeCounts));
  });
  ASSERT_EQ(1500u, out.size());
  EXPECT_FALSE(out[1499].deleted);
  EXPECT_EQ((std::vector<int>{1000, 2000}), EdgesOf(out)[1499]);

  // Out of range counts get the data-exchange message and change nothing.
  COleRichEditCtrl::CRtfTableRowArray one;
  one.Add(Row({1000, 2000}));
  // The bound depends on the table passed in. For one of a single row it is the general kMostRows,
  // and the 1500 rows above must lie below it.
  const int most = orixgrid::MaxRowCount(one);
  EXPECT_EQ(orixgrid::kMostRows, most);
  ASSERT_GT(most, 1500);
  const struct {
    int control;
    std::string typed;
    std::string message;
  } refused[] = {
      {orixgrid::kColumns, "64", "Bitte geben Sie eine ganze Zahl zwischen 0 und 63 ein."},
      {orixgrid::kRows, std::to_string(most + 1),
       "Bitte geben Sie eine ganze Zahl zwischen 0 und " + std::to_string(most) + " ein."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    KesuScriptedMessageBoxes boxes;
    out = RunDialog({{1000, 2000}}, [&](CoRIXGridDlg&, HWND dlg) {
      Type(dlg, c.control, c.typed.c_str());
      KesuClick(::GetDlgItem(dlg, orixgrid::kChangeCounts));
      // Puts the table's own count back, one row or two columns, so that the OK click in RunDialog
      // meets an acceptable number and the rows stay as they were.
      Type(dlg, c.control, c.control == orixgrid::kRows ? "1" : "2");
    });
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(c.message, boxes.Boxes()[0].text);
    EXPECT_EQ(Edges(1, std::vector<int>{1000, 2000}), EdgesOf(out));
  }
}

// A table that already has more rows or columns than the dialog gives a
// new one is changed like any other: its counts pass, OK ends the dialog,
// and the bound is its own size.
TEST_F(EditorTable, ATableBeyondTheBoundsKeepsItsSizeAndIsChanged) {
  std::vector<int> wide;
  // One column more than the bound, 64 in all, with edges from 100 to 6400.
  for (int k = 1; k <= orixgrid::kMostColumns + 1; ++k) wide.push_back(100 * k);
  // 5001 rows, one above kMostRows, so the refusal of 5002 has to name 5001 as the limit.
  const Edges tall(orixgrid::kMostRows + 1, std::vector<int>{1000, 2000});
  const struct {
    const char* name;
    Edges rows;
    int control;
    const char* typed;     // nullptr: nothing typed
    const char* message;   // nullptr: no box
    size_t rowsLeft;       // rows not marked deleted
    size_t columns;        // of the first row
  } cases[] = {
      {"a long table as it is", tall, 0, nullptr, nullptr, tall.size(), 2},
      {"a long table shortened", tall, orixgrid::kRows, "4000", nullptr, 4000, 2},
      {"a long table lengthened", tall, orixgrid::kRows, "5002",
       "Bitte geben Sie eine ganze Zahl zwischen 0 und 5001 ein.", tall.size(), 2},
      {"a wide table as it is", {wide}, 0, nullptr, nullptr, 1, wide.size()},
      {"a wide table narrowed", {wide}, orixgrid::kColumns, "10", nullptr, 1, 10},
      {"a wide table widened", {wide}, orixgrid::kColumns, "65",
       "Bitte geben Sie eine ganze Zahl zwischen 0 und 64 ein.", 1, wide.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KesuScriptedMessageBoxes boxes;
    CoRIXGridDlg dialog(&Page());
    for (const auto& e : c.rows) dialog.rows.Add(Row(e));
    KesuScopedModalHook hook([&](HWND dlg) {
      // Works on the dialog directly and not through RunDialog, because the steps before OK depend
      // on whether a box appeared.
      if (c.typed != nullptr) {
        Type(dlg, c.control, c.typed);
        KesuClick(::GetDlgItem(dlg, orixgrid::kChangeCounts));
        // A refused count is typed back, as a user would.
        if (!boxes.Boxes().empty()) {
          Type(dlg, c.control, std::to_string(c.control == orixgrid::kRows ? c.rows.size() : c.columns).c_str());
        }
      }
      KesuClick(::GetDlgItem(dlg, IDOK));
      // A dialog that refuses OK is left with Cancel, so that the test ends.
      if (::IsWindow(dlg)) KesuClick(::GetDlgItem(dlg, IDCANCEL));
    });
    // IDOK also shows that the Cancel click in the hook did not end the dialog.
    EXPECT_EQ(IDOK, dialog.DoModal());
    if (c.message == nullptr) {
      EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
    } else {
      ASSERT_FALSE(boxes.Boxes().empty());
      EXPECT_EQ(c.message, boxes.Boxes()[0].text);
      EXPECT_EQ(1u, boxes.Boxes().size()) << "the refusal was shown again";
    }
    size_t left = 0;
    // Shortening marks rows and leaves the array's length alone, so only the unmarked ones are
    // counted.
    for (INT_PTR i = 0; i < dialog.rows.GetSize(); ++i) left += dialog.rows[i].deleted ? 0 : 1;
    EXPECT_EQ(c.rowsLeft, left);
    ASSERT_GT(dialog.rows.GetSize(), 0);
    EXPECT_EQ(c.columns, static_cast<size_t>(dialog.rows[0].cellRight.GetSize()));
  }
}

TEST_F(EditorTable, ATemplateSavedIsLoadedIntoAnotherTable) {
  const std::string path = tree_.Path("zwei.ttp");
  // Every modal window goes through the one hook: the table dialog, then
  // the file dialog its button opens.
  auto drive = [&](const Edges& edges, int button) {
    CoRIXGridDlg dialog(&Page());
    for (const auto& e : edges) dialog.rows.Add(Row(e));
    KesuScopedModalHook hook([&](HWND dlg) {
      if (KesuGetDialogTemplateId(dlg) == KESU_IDD_FILEDIALOG) {
        EXPECT_TRUE(KesuAnswerFileDialog(dlg, path.c_str()));
        return;
      }
      // The button's file dialog is opened and answered within this click, so OK follows after the
      // template has been saved or loaded.
      KesuClick(::GetDlgItem(dlg, button));
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    Rows out;
    for (INT_PTR i = 0; i < dialog.rows.GetSize(); ++i) out.push_back(dialog.rows[i]);
    return out;
  };
  drive({{1000, 3000}, {1000, 3000}}, orixgrid::kSaveTemplate);
  const int doc = VAVIR_OpenDoc(path.c_str());
  ASSERT_NE(0, doc);
  const int table = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "table");
  ASSERT_NE(0, table);
  EXPECT_EQ(2, VAVIR_GetInt(table, "nCol"));
  EXPECT_EQ(3000, VAVIR_GetInt(table, "nWidth"));
  // Widths are stored with an index from 0: colWidth_1 is the second column, 3000 - 1000 = 2000.
  EXPECT_EQ(2000, VAVIR_GetInt(table, "colWidth_1"));
  VAVIR_CloseDoc(doc);

  // Three columns ending at 1500 become the two of the template, in both rows.
  EXPECT_EQ(Edges(2, std::vector<int>{1000, 3000}),
            EdgesOf(drive({{500, 1000, 1500}, {500, 1000, 1500}}, orixgrid::kLoadTemplate)));

  // A file without "table" changes nothing.
  const int empty = VAVIR_CreateDoc(path.c_str());
  ASSERT_TRUE(VAVIR_SaveDoc(empty));
  VAVIR_CloseDoc(empty);
  EXPECT_EQ(Edges(1, std::vector<int>{500, 1500}), EdgesOf(drive({{500, 1500}}, orixgrid::kLoadTemplate)));
}

}  // namespace
