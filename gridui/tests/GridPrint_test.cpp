// Sizing rows and columns to their cells and to the window, printing over
// several pages, and separated text files.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <signal.h>
#include <sys/resource.h>

#include "GridTestSupport.h"
#include "kesugdi.h"
#include "msgbox.h"

using gridtest::GridTest;
using gridtest::NoteWnd;

namespace {

// A grid of the given column widths and 20-pixel rows in a borderless
// window of the given size.
struct FitGrid {
  // Declared before the grid, so it is constructed first and destroyed last: the parent window is
  // still there when the grid goes.
  NoteWnd owner;
  CGridCtrl grid;
  // The number of widths sets the number of columns. There is no fixed row, so rows that are
  // expanded share the height evenly from row 0 on.
  FitGrid(std::vector<int> widths, int width, int height = 100, int rows = 3, int fixedCols = 0)
      : grid(rows, static_cast<int>(widths.size()), 0, fixedCols) {
    owner.CreateTop(width, height);
    grid.Create(CRect(0, 0, width, height), &owner, 42, WS_CHILD | WS_VISIBLE);
    for (int row = 0; row < rows; ++row) grid.SetRowHeight(row, 20);
    for (size_t col = 0; col < widths.size(); ++col) grid.SetColumnWidth(static_cast<int>(col), widths[col]);
  }
  std::vector<int> Widths() {
    std::vector<int> out;
    for (int col = 0; col < grid.GetColumnCount(); ++col) out.push_back(grid.GetColumnWidth(col));
    return out;
  }
  std::vector<int> Heights() {
    std::vector<int> out;
    for (int row = 0; row < grid.GetRowCount(); ++row) out.push_back(grid.GetRowHeight(row));
    return out;
  }
};

// The process id in the folder name keeps test runs side by side apart. Only that folder is
// created: a name such as "missing/none.txt" gives a path whose parent does not exist, which the
// file error cases rely on.
std::string TempFile(const char* name) {
  const auto folder = std::filesystem::temp_directory_path() / ("kesu-grid-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// Binary mode keeps "\r\n" as two bytes, so line ends can be compared. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Replaces what the file held. The stream closes on return, so the grid can read the bytes at
// once.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace

// ---- fit to the window ------------------------------------------------------------

TEST_F(GridTest, ExpandingColumnsSpreadsTheDifferenceAndItsRemainder) {
  // First case: 187 - 180 = 7 pixels over 3 columns is 2 each, and the 1 left over goes to the
  // first column, giving 53, 62, 72. Too wide by 7 works the same way with -2 and -1. With the
  // hidden column there are 8 pixels: 2 for each of the 3 visible columns, and the 2 left over go
  // to columns 0 and 1. Column 1 is hidden, so its pixel is dropped and the widths add up to 187,
  // not 188.
  struct Case {
    const char* name;
    std::vector<int> widths;
    int client;
    int fixedCols;
    BOOL expandFixed;
    std::vector<int> expected;
  } cases[] = {
      {"7 pixels over 3 columns", {50, 60, 70}, 187, 0, TRUE, {53, 62, 72}},
      {"7 pixels too wide", {50, 60, 70}, 173, 0, TRUE, {47, 58, 68}},
      {"a zero-width column stays hidden but counts for the remainder", {50, 0, 60, 70}, 188, 0, TRUE, {53, 0, 62, 72}},
      {"fixed columns left as they are", {40, 50, 60}, 160, 1, FALSE, {40, 55, 65}},
      {"fixed columns taken along", {40, 50, 60}, 153, 1, TRUE, {41, 51, 61}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FitGrid g(c.widths, c.client, 100, 3, c.fixedCols);
    g.grid.ExpandColumnsToFit(c.expandFixed);
    EXPECT_EQ(c.expected, g.Widths());
  }
}

TEST_F(GridTest, ExpandingRowsAndBoth) {
  // Three rows of 20 leave 67 - 60 = 7 pixels: 2 each, and the odd one goes to row 0.
  FitGrid rows({50, 50}, 100, 67, 3);
  rows.grid.ExpandRowsToFit();
  EXPECT_EQ(std::vector<int>({23, 22, 22}), rows.Heights());

  // Columns gain (100 - 60) / 2 = 20 and rows (100 - 40) / 2 = 30, so both end at 50 from
  // different starting sizes.
  FitGrid both({30, 30}, 100, 100, 2);
  both.grid.ExpandToFit();
  EXPECT_EQ(std::vector<int>({50, 50}), both.Widths());
  EXPECT_EQ(std::vector<int>({50, 50}), both.Heights());
}

TEST_F(GridTest, TheLastColumnGrowsButNeverShrinks) {
  // The growing column takes the whole difference: 200 - 180 = 20 makes 70 into 90. When the last
  // column is hidden, the nearest visible one before it grows instead: 200 - 110 = 90 makes 60
  // into 150. The search stops before column 0, so that one keeps its 50 even when it alone is
  // visible.
  struct Case {
    const char* name;
    std::vector<int> widths;
    int client;
    std::vector<int> expected;
  } cases[] = {
      {"grows to the client edge", {50, 60, 70}, 200, {50, 60, 90}},
      {"never shrinks", {50, 60, 70}, 150, {50, 60, 70}},
      {"the last visible column", {50, 60, 0}, 200, {50, 150, 0}},
      {"never column 0", {50, 0, 0}, 200, {50, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FitGrid g(c.widths, c.client);
    g.grid.ExpandLastColumn();
    EXPECT_EQ(c.expected, g.Widths());
  }
}

TEST_F(GridTest, FitCountsToClientFillsTheWindowWithDefaultCells) {
  // Starts with one narrow column, one row and nothing fixed, so the counts and the fixed row and
  // column found afterwards come from the call.
  FitGrid g({10}, 400, 200, 1);
  const CGridDefaultCell* def = g.grid.GetDefaultCell(FALSE, FALSE);
  g.grid.FitCountsToClient();
  // The count is the whole default cells that fit, plus one. With a default width of 100 that
  // would be 5 columns, 500 pixels in a window of 400, so the exact virtual size checked below
  // also shows that the cells were resized to fit.
  EXPECT_EQ(400 / def->GetWidth() + 1, g.grid.GetColumnCount());
  EXPECT_EQ(200 / def->GetHeight() + 1, g.grid.GetRowCount());
  EXPECT_EQ(1, g.grid.GetFixedRowCount());
  EXPECT_EQ(1, g.grid.GetFixedColumnCount());
  EXPECT_EQ(400, g.grid.GetVirtualWidth());
  EXPECT_EQ(200, g.grid.GetVirtualHeight());
}

// ---- auto-size --------------------------------------------------------------------

TEST_F(GridTest, AutoSizeFitsTheCellsAndKeepsHiddenOnesHidden) {
  FitGrid g({10, 10, 10}, 400, 200, 4);
  // Makes row 0 the heading, which is what separates GVS_HEADER from GVS_DATA in the cases below.
  g.grid.SetFixedRowCount(1);
  g.grid.SetItemText(0, 0, "Heading");
  g.grid.SetItemText(1, 0, "a longer text than the heading");
  g.grid.SetItemText(2, 1, "x");
  g.grid.SetItemText(3, 2, "in a hidden column");
  // A size of 0 is what hides a column or row. Column 2 and row 3 both hold text, so auto-sizing
  // that ignored the 0 would bring them back.
  g.grid.SetColumnWidth(2, 0);
  g.grid.SetRowHeight(3, 0);
  EXPECT_FALSE(g.grid.AutoSizeColumn(2));
  EXPECT_EQ(0, g.grid.GetColumnWidth(2));

  // Row 1 has the longer text in column 0, so it decides the width unless only the heading is
  // measured. The order makes the column shrink for GVS_HEADER and grow again for GVS_DATA, so a
  // width left from the case before would be noticed.
  struct Case {
    UINT style;
    int widestRow;  // the row whose cell sets column 0
  } cases[] = {{GVS_BOTH, 1}, {GVS_HEADER, 0}, {GVS_DATA, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    g.grid.AutoSize(c.style);
    CClientDC dc(&g.grid);
    EXPECT_EQ(g.grid.GetCell(c.widestRow, 0)->GetCellExtent(&dc).cx, g.grid.GetColumnWidth(0));
    EXPECT_EQ(0, g.grid.GetColumnWidth(2));
    EXPECT_EQ(0, g.grid.GetRowHeight(3));
    EXPECT_GT(g.grid.GetRowHeight(c.widestRow), 1);
  }
  // Columns one by one, by the grid's style when none is given.
  g.grid.SetColumnWidth(0, 5);
  g.grid.SetColumnWidth(1, 5);
  // Sets the style that AutoSizeColumns falls back on. Column 0 must then fit "Heading" and not
  // the longer text in row 1.
  g.grid.SetAutoSizeStyle(GVS_HEADER);
  g.grid.AutoSizeColumns();
  CClientDC dc(&g.grid);
  EXPECT_EQ(g.grid.GetCell(0, 0)->GetCellExtent(&dc).cx, g.grid.GetColumnWidth(0));
  EXPECT_EQ(0, g.grid.GetColumnWidth(2));
  g.grid.AutoSizeRows();
  EXPECT_EQ(0, g.grid.GetRowHeight(3));
  // A row takes the height of its tallest cell, so the expected value is the maximum over row 1.
  int tallest = 0;
  for (int col = 0; col < 3; ++col) tallest = std::max(tallest, static_cast<int>(g.grid.GetCell(1, col)->GetCellExtent(&dc).cy));
  EXPECT_EQ(tallest, g.grid.GetRowHeight(1));
}

TEST_F(GridTest, AnEmptyTextIsMeasuredOnlyAMissingOneTakesTheDefaultSize) {
  FitGrid g({10, 10, 10}, 400, 200, 4);
  CGridCellBase* pCell = g.grid.GetCell(1, 1);
  ASSERT_NE(nullptr, pCell);
  auto* pDefault = dynamic_cast<CGridDefaultCell*>(pCell->GetDefaultCell());
  ASSERT_NE(nullptr, pDefault);
  CClientDC dc(&g.grid);
  const int margin = static_cast<int>(pCell->GetMargin());
  // A null text skips measuring and gives the default cell's size as it is.
  EXPECT_EQ(CSize(pDefault->GetWidth(), pDefault->GetHeight()), pCell->GetTextExtent(nullptr, &dc));
  const CSize empty = pCell->GetTextExtent("", &dc);
  EXPECT_EQ(4 * margin, empty.cx);  // no text: only the margins
  // An empty text still has the height of a line, so a row of empty cells does not collapse.
  EXPECT_EQ(pCell->GetTextExtent("x", &dc).cy, empty.cy);
  // Guards the test itself: if the default width happened to equal the margins, the two paths
  // could not be told apart.
  EXPECT_NE(pDefault->GetWidth(), empty.cx);
  // A column of empty cells is sized to its margins.
  ASSERT_TRUE(g.grid.AutoSizeColumn(1));
  EXPECT_EQ(4 * margin, g.grid.GetColumnWidth(1));
}

// ---- text files -------------------------------------------------------------------

TEST_F(GridTest, SavedGridsLoadWithTheSameTexts) {
  for (const char separator : {',', ';', '\t'}) {
    SCOPED_TRACE(separator);
    // Neither grid here gets a window: saving and loading work on the cells alone.
    CGridCtrl saved(4, 3, 1, 1);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col) saved.SetItemTextFmt(row, col, "Kohäsion %d.%d kN/m²", row, col);
    // An empty field in the middle of a row must not move its neighbour to the left when loaded.
    saved.SetItemText(2, 2, "");
    const std::string path = TempFile("roundtrip.txt");
    ASSERT_TRUE(saved.Save(path.c_str(), separator));
    const std::string sep(1, separator);
    // Separators stand between fields, with none after the last, and the line ends in "\r\n". The
    // texts use a dot and no comma, since Save refuses a text that contains the separator.
    const std::string firstLine = "Kohäsion 0.0 kN/m²" + sep + "Kohäsion 0.1 kN/m²" + sep + "Kohäsion 0.2 kN/m²\r\n";
    EXPECT_EQ(firstLine, ReadAll(path).substr(0, firstLine.size()));

    CGridCtrl loaded;
    ASSERT_TRUE(loaded.Load(path.c_str(), separator));
    ASSERT_EQ(4, loaded.GetRowCount());
    ASSERT_EQ(3, loaded.GetColumnCount());
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col) EXPECT_EQ(saved.GetItemText(row, col), loaded.GetItemText(row, col));
    // The file holds texts only, so this centred format comes from the loading grid, not from the
    // saved one.
    EXPECT_EQ(DT_CENTER | DT_VCENTER | DT_SINGLELINE, loaded.GetItemFormat(0, 1));
  }
}

TEST_F(GridTest, LoadReadsWholeLinesAndKeepsEmptyFieldsBetweenSeparators) {
  // Long enough to show up a line buffer of fixed size, which would cut the text or split the row.
  const std::string longText(3000, 'w');
  const std::string path = TempFile("fields.txt");
  // Mixes "\r\n" and "\n" line ends. "r1,,x" has an empty field in the middle and "r2,y," one at
  // the end. The final line break adds no fifth row.
  WriteAll(path, "Zeile,A,B\r\nr1,,x\nr2,y,\n" + std::string("r3,") + longText + ",z\n");
  CGridCtrl grid;
  ASSERT_TRUE(grid.Load(path.c_str()));
  ASSERT_EQ(4, grid.GetRowCount());
  EXPECT_EQ(3, grid.GetColumnCount());
  EXPECT_EQ("", std::string(grid.GetItemText(1, 1)));
  EXPECT_EQ("x", std::string(grid.GetItemText(1, 2)));
  EXPECT_EQ("y", std::string(grid.GetItemText(2, 1)));
  EXPECT_EQ("", std::string(grid.GetItemText(2, 2)));
  EXPECT_EQ(longText, std::string(grid.GetItemText(3, 1)));
  EXPECT_EQ("z", std::string(grid.GetItemText(3, 2)));
}

TEST_F(GridTest, TextsThatTheFileCannotHoldAreNotSaved) {
  // The format has no quoting: "2,5" saved with a comma would load as the two fields "2" and "5",
  // while a semicolon keeps it whole. A line break would split the row under either separator.
  struct Case {
    const char* text;
    char separator;
    bool saves;
  } cases[] = {
      {"2,5", ',', false}, {"2,5", ';', true}, {"zwei\nZeilen", ';', false}, {"a\rb", ',', false}, {"a;b", ';', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KesuScriptedMessageBoxes boxes;
    const std::string path = TempFile("refused.txt");
    // Written again for each case, since a successful save replaces it. The old bytes show that a
    // refused save leaves the file alone.
    WriteAll(path, "before");
    CGridCtrl grid(2, 2);
    grid.SetItemText(1, 1, c.text);
    EXPECT_EQ(c.saves, grid.Save(path.c_str(), c.separator) != FALSE);
    if (c.saves) {
      EXPECT_TRUE(boxes.Boxes().empty());
    } else {
      ASSERT_EQ(1u, boxes.Boxes().size());
      EXPECT_EQ("Unable to save grid list", boxes.Boxes()[0].text);
      EXPECT_EQ("before", ReadAll(path));
    }
  }
}

TEST_F(GridTest, FileErrorsAreReportedAndGiveFalse) {
  struct Case {
    const char* name;
    std::function<BOOL(CGridCtrl&)> act;
    const char* message;  // null: the platform's report of the file error
  } cases[] = {
      {"loading a missing file", [](CGridCtrl& g) { return g.Load(TempFile("missing/none.txt").c_str()); }, nullptr},
      {"saving into a missing folder", [](CGridCtrl& g) { return g.Save(TempFile("missing/none.txt").c_str()); },
       nullptr},
      // Reading the process's own memory from its start fails with an I/O
      // error after the file is open.
      {"a file that breaks off while it is read", [](CGridCtrl& g) { return g.Load("/proc/self/mem"); },
       "Unable to load grid data"},
      // A file-size limit stands for a disk that fills up while the list is
      // written; the file before stays.
      {"a disk that fills up while the list is written",
       [](CGridCtrl& g) {
         const std::string path = TempFile("full.txt");
         WriteAll(path, "before");
         struct rlimit old;
         EXPECT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
         // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
         // one again afterwards. The 8 bytes hold "before" but not the list: with "kept" in the
         // middle, its three lines take 4 + 8 + 4 = 16 bytes.
         struct rlimit small = old;
         small.rlim_cur = 8;
         // By default this signal ends the process. Ignored, it lets the write fail with an error
         // that Save can report, so it must be set before the limit.
         auto previous = ::signal(SIGXFSZ, SIG_IGN);
         EXPECT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
         // The result is kept so that limit and signal are restored before anything else is
         // written: both apply to the whole process, the test's own output included.
         const BOOL saved = g.Save(path.c_str());
         ::setrlimit(RLIMIT_FSIZE, &old);
         ::signal(SIGXFSZ, previous);
         EXPECT_EQ("before", ReadAll(path));
         return saved;
       },
       "Unable to save grid list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KesuScriptedMessageBoxes boxes;
    CGridCtrl grid(3, 3);
    grid.SetItemText(1, 1, "kept");
    EXPECT_FALSE(c.act(grid));
    // One failure gives one message, not one from each layer it passes through.
    ASSERT_EQ(1u, boxes.Boxes().size());
    if (c.message) {
      EXPECT_EQ(c.message, boxes.Boxes()[0].text);
    } else {
      // The wording belongs to the platform, so only its presence is checked.
      EXPECT_FALSE(boxes.Boxes()[0].text.empty());
    }
  }
  CGridCtrl virtualGrid(3, 3);
  virtualGrid.SetVirtualMode(TRUE);
  EXPECT_FALSE(virtualGrid.Load(TempFile("fields.txt").c_str()));
}

// ---- printing ---------------------------------------------------------------------

TEST_F(GridTest, PrintMarginsKeepWhatIsGivenAsNegative) {
  CGridCtrl grid;
  int v[7];
  grid.GetPrintMarginInfo(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  EXPECT_EQ(std::vector<int>({2, 2, 4, 4, 1, 1, 1}), std::vector<int>(v, v + 7));
  // Negative values keep what was there, -5 just like -1, while 0 is a real value and is stored.
  // So 2, 2, 4, 4, 1, 1, 1 becomes 3, 2, 0, 4, 7, 1, 2.
  grid.SetPrintMarginInfo(3, -1, 0, -5, 7, -1, 2);
  grid.GetPrintMarginInfo(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  EXPECT_EQ(std::vector<int>({3, 2, 0, 4, 7, 1, 2}), std::vector<int>(v, v + 7));
}

namespace {

// A grid that records what each printed page shows.
class PrintGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;
  struct Page {
    UINT number, of;
    int firstRow, firstColumn, headings;
  };
  std::vector<Page> pages;
  // Counts headings since the last footer; PrintFooter stores the count with the page and resets
  // it.
  int headings = 0;
  void PrintColumnHeadings(CDC* pDC, CPrintInfo* pInfo) override {
    ++headings;
    CGridCtrl::PrintColumnHeadings(pDC, pInfo);
  }
  // Takes the record at the footer, when m_nCurrPrintRow still names the first row of the page.
  // The expectations on firstRow depend on that.
  void PrintFooter(CDC* pDC, CPrintInfo* pInfo) override {
    pages.push_back({pInfo->m_nCurPage, pInfo->GetMaxPage(), m_nCurrPrintRow, m_nPrintColumn, headings});
    headings = 0;
    CGridCtrl::PrintFooter(pDC, pInfo);
  }
};

struct PrintWindow {
  NoteWnd owner;
  PrintGrid grid;
  PrintWindow(int rows, int cols) : grid(rows, cols, 1, 1) {
    owner.CreateTop(300, 200);
    owner.SetWindowText("Bodenschichten");
    grid.Create(CRect(0, 0, 300, 200), &owner, 42, WS_CHILD | WS_VISIBLE);
    for (int row = 0; row < rows; ++row) {
      grid.SetRowHeight(row, 20);
      // The inner choice makes a temporary std::string, which lives until SetItemText returns, so
      // its c_str() is valid for the call.
      for (int col = 0; col < cols; ++col)
        grid.SetItemText(row, col, row == 0 ? "Spalte" : (col == 0 ? std::to_string(row) : "Wert").c_str());
    }
    // Comes after the loop, which has put "Spalte" into the corner too.
    grid.SetItemText(0, 0, "Nr.");
    for (int col = 0; col < cols; ++col) grid.SetColumnWidth(col, 80);
  }
};

}  // namespace

TEST_F(GridTest, AGridPrintedOverThreePages) {
  KesuSetPrinterFolder(TempFile("printer").c_str());
  // How many rows a page holds depends on the print font: learn it first.
  int rowsPerPage;
  {
    // A small print job fills in m_nPageHeight; divided by the row height of 20 it gives the rows
    // per page.
    PrintWindow probe(3, 3);
    probe.grid.Print();
    rowsPerPage = probe.grid.m_nPageHeight / 20;
    ASSERT_GT(rowsPerPage, 2);
  }
  // One heading, two full pages and one row more. With 30 rows per page that is 62 rows, and the
  // pages start at rows 1, 31 and 61.
  PrintWindow w(1 + 2 * rowsPerPage + 1, 3);
  w.grid.Print();
  ASSERT_EQ(3u, w.grid.pages.size());
  for (UINT i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i + 1, w.grid.pages[i].number);
    EXPECT_EQ(3u, w.grid.pages[i].of);
    EXPECT_EQ(1 + static_cast<int>(i) * rowsPerPage, w.grid.pages[i].firstRow);
    EXPECT_EQ(1, w.grid.pages[i].firstColumn);
    EXPECT_EQ(1, w.grid.pages[i].headings);
  }
  const std::string pdf = KesuGetLastPrintFile();
  ASSERT_FALSE(pdf.empty());
  std::filesystem::copy_file(pdf, gridtest::PicturePath("grid_print.pdf"),
                             std::filesystem::copy_options::overwrite_existing);
  // Checks the page count in the PDF's own page tree, independently of what the grid recorded.
  EXPECT_NE(std::string::npos, ReadAll(pdf).find("/Count 3"));
  KesuSetPrinterFolder(nullptr);
}

TEST_F(GridTest, RowsLargerThanAPageGetPagesOfTheirOwn) {
  KesuSetPrinterFolder(TempFile("printer").c_str());
  PrintWindow w(5, 2);
  // Row 1 has to leave the first page, row 2 fills the second although it does not fit, and rows 3
  // and 4 share the third.
  w.grid.SetRowHeight(2, 5000);
  w.grid.Print();
  ASSERT_EQ(3u, w.grid.pages.size());
  EXPECT_EQ(1, w.grid.pages[0].firstRow);
  EXPECT_EQ(2, w.grid.pages[1].firstRow);
  EXPECT_EQ(3, w.grid.pages[2].firstRow);

  // A page with no room at all prints a row on each page, and ends.
  w.grid.pages.clear();
  w.grid.SetRowHeight(2, 20);
  w.grid.SetPrintMarginInfo(400, -1, -1, -1, -1, -1, -1);
  w.grid.Print();
  // Rows 1 to 4 get a page each: printing moves on by at least one row per page, or it would never
  // end.
  EXPECT_EQ(4u, w.grid.pages.size());

  // With the page as wide as the screen shows it, wide grids go across.
  w.grid.pages.clear();
  w.grid.SetPrintMarginInfo(2, -1, -1, -1, -1, -1, -1);
  w.grid.SetColumnWidth(1, 3000);
  w.grid.EnableWysiwygPrinting(TRUE);
  w.grid.Print();
  // One scrolling column, however wide, needs one page across.
  EXPECT_EQ(1, w.grid.m_nPageMultiplier);
  w.grid.SetColumnCount(4);
  w.grid.SetColumnWidth(2, 3000);
  w.grid.SetColumnWidth(3, 3000);
  w.grid.pages.clear();
  w.grid.Print();
  // Columns 1 to 3 are each too wide to share a page, so every band of rows takes three pages
  // across.
  EXPECT_EQ(3, w.grid.m_nPageMultiplier);
  ASSERT_FALSE(w.grid.pages.empty());
  EXPECT_EQ(static_cast<size_t>(w.grid.m_nNumPages), w.grid.pages.size());
  // Pages run across before they run down: the second and third page show the next columns.
  EXPECT_EQ(2, w.grid.pages[1].firstColumn);
  EXPECT_EQ(3, w.grid.pages[2].firstColumn);

  // A cancelled print dialog prints nothing.
  w.grid.pages.clear();
  KesuSetPrintDialogAnswer(IDCANCEL);
  w.grid.Print();
  // The answer outlasts this call, so it is set back for later print jobs.
  KesuSetPrintDialogAnswer(IDOK);
  EXPECT_TRUE(w.grid.pages.empty());
  KesuSetPrinterFolder(nullptr);
}
