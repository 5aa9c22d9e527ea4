// Rich-text cells: the markup, the document they stream into their child,
// the child over the cell and its clicks; and radio cells.
#include "GridCellRadio.h"
#include "GridCellRich.h"
#include "ZUXGridTestSupport.h"

using gridtest::GridTest;
using zuxtest::Page;
using CZ = CZUXGridCtrl;

namespace {

// The tests go from the inside out: first the markup turned into RTF, then the whole document
// around it, then the child window that shows it. The window tests paint with UpdateWindow before
// they look at a child, because a rich cell has one while it is being painted in view.
class ZUXGridRich : public GridTest {};

// Font and colour numbers are positions in the tables of the document built in the next test: \f2
// is Symbol, and \cfred gives \cf5 because entries 1 and 2 are the cell's text and back colour,
// followed by black, white and red. Sizes are in half points, so \fs20 is 10 pt. A \fs0 turns into
// \fs16 when a blank follows, as `\fs0 y` shows; `\super0` at the end of the string therefore
// stays \fs0.
TEST_F(ZUXGridRich, MarkupBecomesRtfStepByStep) {
  struct Case {
    const char* markup;
    const char* rtf;
  } cases[] = {
      // A subscript in 10 pt; after it 8 pt again when a blank follows.
      {"A\\sub s\\sub0 ", "A\\sub \\fs20s\\nosupersub\\fs16 "},
      {"x\\super 2\\super0", "x\\super \\fs202\\nosupersub\\fs0"},
      {"\\greek a\\greek0 b", "\\f2 a\\f0 b"},
      {"\\cfred X\\cfdefault Y", "\\cf5 X\\cf1 Y"},
      {"\\defaultfont a\\defaultfont0\\default b\\default0", "\\f0 a\\f0\\f0 b\\f0"},
      {"\\arial A\\arial0\\times B\\times0\\symbol C\\symbol0", "\\f1 A\\f0\\f3 B\\f0\\f2 C\\f0"},
      {"\\defaultsize x\\fs0 y\\cfblack\\cfwhite\\cfgreen\\cfblue", "\\fs16 x\\fs16 y\\cf3\\cf4\\cf6\\cf7"},
      {"\\SUB x\\Greek y", "\\SUB x\\Greek y"},  // exact and case-sensitive
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.rtf, std::string(CZUXGridCellRich::MarkupToRtf(c.markup))) << c.markup;
}

TEST_F(ZUXGridRich, TheDocumentIsExactlyTheSuitesOwn) {
  // The expected document is cut where a case puts in its own values: the face name goes between
  // head and fonts, and the two colours between fonts and tail. Since fonts ends in `\red`, a case
  // starts with the bare red value, such as `1\green2\blue3` for RGB(1, 2, 3).
  const std::string head =
      "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}";
  const std::string fonts =
      ";}{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}{\\f2\\froman\\fcharset2\\fprq2{\\*"
      "\\panose 05050102010706020507}Symbol;}{\\f3\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Times "
      "New Roman;}}{\\colortbl;\\red";
  const std::string tail =
      ";\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0"
      "\\blue255;}\\deflang1033\\pard\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2520\\tx2880\\tx3240\\tx3600\\tx39"
      "60\\tx4320\\tx4680\\tx5040\\tx5400\\tx5760\\tx6120\\tx6480\\plain\\f0\\fs16\\cf1\\cb2";
  struct Case {
    const char* face;
    COLORREF text, back;
    DWORD format;
    const char* markup;
    std::string expected;
  } cases[] = {
      {"", RGB(255, 0, 0), CLR_DEFAULT, DT_CENTER, "\\greek a",
       head + "Tahoma" + fonts + "255\\green0\\blue0;\\red255\\green255\\blue255" + tail + "\\qc \\f2 a\\par }"},
      {"Verdana", RGB(1, 2, 3), RGB(224, 224, 224), DT_RIGHT | DT_CENTER, "x",
       head + "Verdana" + fonts + "1\\green2\\blue3;\\red224\\green224\\blue224" + tail + "\\qr x\\par }"},
      {"Arial", 0, 0x1000000, DT_LEFT, "Größe",
       head + "Arial" + fonts + "0\\green0\\blue0;\\red255\\green255\\blue255" + tail + "\\ql Gr\\u246?\\u223?e\\par }"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, CZUXGridCellRich::BuildDocument(c.face, c.text, c.back, c.format, c.markup)) << c.markup;
}

// The rich-edit child's plain text.
std::string ChildText(HWND child) {
  // Zeroed, so a window without text yields an empty string; text beyond 255 characters is cut
  // off.
  char text[256] = {};
  ::GetWindowTextA(child, text, sizeof text);
  return text;
}

TEST_F(ZUXGridRich, ARichCellShowsItsDocumentInAChildOverTheCell) {
  Page<> page(4, 4, 1, 1, 400, 120);
  auto& g = page.grid;
  EXPECT_EQ("", std::string(g.SetRichText(2, 2, "A\\sub s\\sub0 b")));
  EXPECT_EQ(CZ::cellRich, g.GetCellType(2, 2));
  g.SetCellAlignment(2, 2, 1);
  g.UpdateWindow();
  auto* cell = dynamic_cast<CZUXGridCellRich*>(g.GetCell(2, 2));
  ASSERT_NE(nullptr, cell);
  const HWND child = cell->GetChildWindow();
  ASSERT_NE(nullptr, child);
  EXPECT_EQ(g.m_hWnd, ::GetParent(child));
  // Page::Editor() looks up its window by id, so the check below that no editor is open relies on
  // this child not carrying IDC_INPLACE_CONTROL.
  EXPECT_EQ(0xFFFF, ::GetDlgCtrlID(child));
  CRect cellRect, childRect;
  g.GetCellRect(2, 2, &cellRect);
  ::GetWindowRect(child, &childRect);
  g.ScreenToClient(&childRect);
  // The child is inset by two pixels at the left and top but runs flush to the cell's right edge.
  EXPECT_EQ(cellRect.left + 2, childRect.left);
  EXPECT_EQ(cellRect.top + 2, childRect.top);
  EXPECT_EQ(cellRect.right, childRect.right);
  EXPECT_EQ("Asb\r\n", ChildText(child));  // the document ends its paragraph
  EXPECT_EQ("A\\sub s\\sub0 b", std::string(g.GetRichText(2, 2)));  // the cell keeps its markup
  // Alignment 1 shows up as \qc, and `\sub0 b` has its blank, so the size returns to \fs16.
  const std::string ending = "\\qc A\\sub \\fs20s\\nosupersub\\fs16 b\\par }";
  // Sizes are unsigned: with a shorter document the subtraction below would wrap around and substr
  // would throw.
  ASSERT_GT(cell->GetLastDocument().size(), ending.size());
  EXPECT_EQ(ending, cell->GetLastDocument().substr(cell->GetLastDocument().size() - ending.size()));
  const std::string first = cell->GetLastDocument();
  g.Invalidate();
  g.UpdateWindow();
  EXPECT_EQ(first, cell->GetLastDocument());  // drawn again: the same document
  EXPECT_NE(std::string::npos, first.find("\\qc "));

  // A click on the child reaches the grid at the cell, which becomes the
  // focus cell; no editor opens on it.
  const CPoint mid = page.At(2, 2);
  KesuClick(g.m_hWnd, mid.x, mid.y);
  KesuPumpMessages();
  EXPECT_EQ(CCellID(2, 2), g.GetFocusCell());
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  EXPECT_EQ(nullptr, page.Editor());

  // Making the cell plain again takes its child away with the cell.
  g.SetCellType(2, 2, CZ::cellText);
  // Checked through the saved handle, because the cell object behind `cell` went with the type
  // change.
  EXPECT_FALSE(::IsWindow(child));
  EXPECT_EQ("A\\sub s\\sub0 b", page.Text(2, 2));
}

TEST_F(ZUXGridRich, ACellThatIsNotPaintedLosesItsChildFixedOrNot) {
  Page<> page(30, 12, 1, 1, 300, 120);
  auto& g = page.grid;
  // Twelve columns of 60 make 720 pixels in a grid 300 wide, so there is room to scroll column 2
  // away. The title in row 0 moves along, since only column 0 is fixed sideways.
  for (int col = 0; col < 12; ++col) g.SetColumnWidth(col, 60);
  g.SetRichTitleCell(0, 2, "\\greek s\\greek0 '");
  g.SetRichText(1, 2, "c\\sub u");
  EXPECT_TRUE(g.GetItemState(0, 2) & GVIS_FIXEDROW);
  EXPECT_EQ(g.GetDefaultCell(TRUE, FALSE)->GetBackClr(), g.GetItemBkColour(0, 2));
  g.UpdateWindow();
  auto* title = dynamic_cast<CZUXGridCellRich*>(g.GetCell(0, 2));
  auto* data = dynamic_cast<CZUXGridCellRich*>(g.GetCell(1, 2));
  ASSERT_TRUE(title && data);
  ASSERT_NE(nullptr, title->GetChildWindow());
  ASSERT_NE(nullptr, data->GetChildWindow());
  // Scrolled to the right, column 2 is out of view: neither child stays
  // over the cells that now stand there.
  for (int i = 0; i < 6; ++i) g.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  g.Invalidate();
  g.UpdateWindow();
  KesuPumpMessages();
  // Makes sure the scrolling really hid column 2; otherwise the checks for missing children would
  // say nothing about hidden cells.
  ASSERT_FALSE(g.IsCellVisible(0, 2));
  EXPECT_EQ(nullptr, title->GetChildWindow());
  EXPECT_EQ(nullptr, data->GetChildWindow());
  // Back in view, both come again; the paints come to rest.
  g.SendMessage(WM_HSCROLL, SB_LEFT, 0);
  g.Invalidate();
  g.UpdateWindow();
  // The bound catches a grid whose children set off one repaint after another once they are back.
  EXPECT_LT(KesuPumpMessages(), 1000);
  EXPECT_NE(nullptr, title->GetChildWindow());
  EXPECT_NE(nullptr, data->GetChildWindow());
}

TEST_F(ZUXGridRich, RadioCellsToggleByClickAndSpaceAndTellTheGrid) {
  // Radio cells report through OnCheckClicked, which RecordingGrid does not record, so this grid
  // collects the calls itself.
  struct RadioGrid : zuxtest::RecordingGrid {
    std::vector<std::pair<int, int>> checked;
    void OnCheckClicked(int row, int col) override { checked.emplace_back(row, col); }
  };
  Page<RadioGrid> page(3, 3, 1, 1, 300, 100);
  auto& g = page.grid;
  g.SetCellType(1, 1, CZ::cellRadio);
  g.SetCellType(1, 2, CZ::cellRadio);
  // Switched on beforehand, to show later that clicking its neighbour leaves it on. Setting it
  // from code is not reported: `checked` holds just the click on (1, 1) afterwards.
  g.SetRadio(1, 2, 1);
  g.UpdateWindow();
  auto* radio = dynamic_cast<CZUXGridCellRadio*>(g.GetCell(1, 1));
  ASSERT_NE(nullptr, radio);
  CRect rect;
  g.GetCellRect(1, 1, &rect);
  const int side = ::GetSystemMetrics(SM_CXHSCROLL);
  // The button is a square as wide as a scroll bar arrow, centred across the cell but placed at
  // its top. With a cell 100 wide and a side of 17, it starts (100 - 17) / 2 = 41 pixels in, plus
  // the margin less one. The first click lands three pixels left of that and must not toggle the
  // cell.
  const int left = rect.left + static_cast<int>(radio->GetMargin()) - 1 + (rect.Width() - side) / 2;
  const int top = rect.top + static_cast<int>(radio->GetMargin()) - 1;
  KesuClick(g.m_hWnd, left - 3, top + side / 2);  // beside the button
  KesuPumpMessages();
  EXPECT_EQ(0, g.GetRadio(1, 1));
  KesuClick(g.m_hWnd, left + side / 2, top + side / 2);
  KesuPumpMessages();
  EXPECT_EQ(1, g.GetRadio(1, 1));
  EXPECT_EQ(1, g.GetRadio(1, 2));  // no other radio cell is cleared
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}}), g.checked);
  g.SetFocusCell(1, 1);
  KesuKeyPress(VK_SPACE);
  KesuPumpMessages();
  EXPECT_EQ(0, g.GetRadio(1, 1));
  g.SetCellReadOnly(1, 1, TRUE);  // disabled: clicks and Space are ignored
  KesuKeyPress(VK_SPACE);
  KesuClick(g.m_hWnd, left + side / 2, top + side / 2);
  KesuPumpMessages();
  EXPECT_EQ(0, g.GetRadio(1, 1));
  // One call from the click on the button and one from the first Space; the click beside it and
  // the input after read-only added none.
  EXPECT_EQ(2u, g.checked.size());
  EXPECT_EQ(CZ::kGrey, g.GetItemBkColour(1, 1));
}

}  // namespace
