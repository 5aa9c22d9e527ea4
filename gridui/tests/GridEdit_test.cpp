// Working a grid as a user does: keys, clicks, drags, typing into cells, the
// title tip and resizing by the headings.
#include <functional>
#include <map>
#include <random>

#include "GridTestSupport.h"

using gridtest::GridTest;
using gridtest::NoteWnd;

namespace {

// A cell that counts the space key.
class CSpaceCell : public CGridCell {
  DECLARE_DYNCREATE(CSpaceCell)
 public:
  BOOL OnSpaceKey() override {
    ++spaces;
    return TRUE;
  }
  int spaces = 0;
};
IMPLEMENT_DYNCREATE(CSpaceCell, CGridCell)

// A grid that records its navigation hook.
class HookGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;
  std::vector<std::pair<CCellID, UINT>> moves;
  void OnKeyMoved(int row, int col, UINT nChar) override { moves.push_back({CCellID(row, col), nChar}); }
};

// 5 x 6 cells of 20 x 50 pixels, one fixed row and column; row 3 and column 2
// hidden; cell (2, 4) read-only. Texts "r,c".
struct UserGrid {
  NoteWnd owner;
  HookGrid grid;
  explicit UserGrid(int rows = 5, int cols = 6, int width = 360, int height = 200) : grid(rows, cols, 1, 1) {
    owner.CreateTop(width, height);
    grid.Create(CRect(0, 0, width, height), &owner, 42, WS_CHILD | WS_VISIBLE);
    for (int row = 0; row < rows; ++row) {
      grid.SetRowHeight(row, 20);
      for (int col = 0; col < cols; ++col) grid.SetItemTextFmt(row, col, "%d,%d", row, col);
    }
    for (int col = 0; col < cols; ++col) grid.SetColumnWidth(col, 50);
    grid.SetModified(FALSE);
  }
  void Hidden() {
    grid.SetRowHeight(3, 0);
    grid.SetColumnWidth(2, 0);
    grid.SetItemState(2, 4, grid.GetItemState(2, 4) | GVIS_READONLY);
  }
  // Client coordinates of a cell's middle.
  CPoint At(int row, int col) {
    CRect rect;
    EXPECT_TRUE(grid.GetCellRect(row, col, &rect));
    return rect.CenterPoint();
  }
  void Click(int row, int col, UINT modifiers = 0) {
    const CPoint p = At(row, col);
    KesuClick(grid.m_hWnd, p.x, p.y, modifiers);
  }
  HWND Editor() { return ::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL); }
  std::string EditorText() {
    char text[256] = {};
    ::GetWindowTextA(Editor(), text, sizeof text);
    return text;
  }
  std::string Text(int row, int col) { return std::string(grid.GetItemText(row, col)); }
  std::vector<CCellID> Selected() {
    std::vector<CCellID> cells;
    for (const auto& entry : grid.GetSelectedCellMap()) cells.push_back(entry.second);
    return cells;
  }
};

std::string Describe(const std::vector<CCellID>& cells) {
  std::string out;
  for (const CCellID& c : cells) out += "(" + std::to_string(c.row) + "," + std::to_string(c.col) + ")";
  return out;
}

}  // namespace

// ---- keyboard ---------------------------------------------------------------------

TEST_F(GridTest, KeysMoveTheFocusOverHiddenAndUnfocusableCellsAndWrap) {
  struct Case {
    const char* name;
    CCellID from;
    UINT key, modifiers;
    bool tabHook;
    CCellID to;
  } cases[] = {
      {"Right", CCellID(1, 3), VK_RIGHT, 0, false, CCellID(1, 4)},
      {"Right over the hidden column", CCellID(1, 1), VK_RIGHT, 0, false, CCellID(1, 3)},
      {"Right at the last column stays in its row", CCellID(1, 5), VK_RIGHT, 0, false, CCellID(1, 1)},
      {"Left at the first column stays in its row", CCellID(1, 1), VK_LEFT, 0, false, CCellID(1, 5)},
      {"Down over the hidden row", CCellID(2, 1), VK_DOWN, 0, false, CCellID(4, 1)},
      {"Down over the read-only cell", CCellID(1, 4), VK_DOWN, 0, false, CCellID(4, 4)},
      {"Down at the last row wraps to the first", CCellID(4, 1), VK_DOWN, 0, false, CCellID(1, 1)},
      {"Up at the first row wraps to the last", CCellID(1, 3), VK_UP, 0, false, CCellID(4, 3)},
      {"Tab goes on to the next row", CCellID(1, 5), VK_TAB, 0, false, CCellID(2, 1)},
      {"Tab skips the read-only cell", CCellID(2, 3), VK_TAB, 0, false, CCellID(2, 5)},
      {"Tab from the last cell to the first", CCellID(4, 5), VK_TAB, 0, false, CCellID(1, 1)},
      {"Shift+Tab back to the previous row", CCellID(2, 1), VK_TAB, KESU_SHIFT, false, CCellID(1, 5)},
      {"Tab does nothing with the base hook", CCellID(1, 1), VK_TAB, 0, true, CCellID(1, 1)},
      {"Home", CCellID(4, 4), VK_HOME, 0, false, CCellID(4, 1)},
      {"Ctrl+Home", CCellID(4, 4), VK_HOME, KESU_CONTROL, false, CCellID(1, 1)},
      {"End", CCellID(2, 1), VK_END, 0, false, CCellID(2, 5)},
      {"Ctrl+End", CCellID(1, 1), VK_END, KESU_CONTROL, false, CCellID(4, 5)},
      {"a letter moves nothing", CCellID(2, 1), 'Q', KESU_CONTROL, false, CCellID(2, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserGrid g;
    g.Hidden();
    g.grid.SetCallTabHook(c.tabHook);
    g.Click(c.from.row, c.from.col);
    ASSERT_EQ(c.from, g.grid.GetFocusCell());
    g.grid.moves.clear();
    KesuKeyPress(c.key, c.modifiers);
    EXPECT_EQ(c.to, g.grid.GetFocusCell());
    EXPECT_EQ(nullptr, g.Editor());
  }
}

TEST_F(GridTest, ACellWithNoFocusableNeighbourKeepsTheFocus) {
  UserGrid g(3, 3);
  g.Click(1, 1);
  for (int row = 1; row < 3; ++row)
    for (int col = 1; col < 3; ++col) g.grid.SetItemState(row, col, g.grid.GetItemState(row, col) | GVIS_READONLY);
  g.grid.SetColumnWidth(2, 0);
  g.grid.SetRowHeight(2, 0);
  for (UINT key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
    KesuKeyPress(key);
    EXPECT_EQ(CCellID(1, 1), g.grid.GetFocusCell()) << key;
  }
  // A walk that starts outside the non-fixed area ends after one round.
  CCellID found;
  EXPECT_FALSE(g.grid.GetNextFocusableCell(CCellID(0, 0), 0, 1, found, TRUE));
}

TEST_F(GridTest, ShiftArrowsExtendFromTheAnchorAndPlainArrowsStartAgain) {
  UserGrid g;
  g.Hidden();
  g.Click(1, 1);
  KesuKeyPress(VK_DOWN, KESU_SHIFT);
  EXPECT_EQ(CCellID(2, 1), g.grid.GetFocusCell());
  EXPECT_EQ("(1,1)(2,1)", Describe(g.Selected()));
  KesuKeyPress(VK_RIGHT, KESU_SHIFT);
  EXPECT_EQ("(1,1)(1,2)(1,3)(2,1)(2,2)(2,3)", Describe(g.Selected()));
  KesuKeyPress(VK_DOWN);
  EXPECT_EQ(CCellID(4, 3), g.grid.GetFocusCell());
  EXPECT_EQ("(4,3)", Describe(g.Selected()));
  EXPECT_GE(g.owner.Count(GVN_SELCHANGING), 3);
  EXPECT_EQ(g.owner.Count(GVN_SELCHANGING), g.owner.Count(GVN_SELCHANGED));
}

TEST_F(GridTest, TheNavigationHookHearsEveryKeyButSpace) {
  UserGrid g;
  g.grid.SetDefaultCellType(RUNTIME_CLASS(CSpaceCell));
  g.grid.SetRowCount(7);
  g.grid.SetEditable(FALSE);
  g.Click(6, 2);
  g.grid.moves.clear();
  KesuKeyPress(VK_SPACE);
  // Space reaches the cell even in a read-only grid, without the hook.
  EXPECT_EQ(1, dynamic_cast<CSpaceCell*>(g.grid.GetCell(6, 2))->spaces);
  EXPECT_TRUE(g.grid.moves.empty());
  KesuKeyPress(VK_F2);     // nothing to edit: the focus stays, the hook hears it
  KesuKeyPress(VK_DELETE);
  KesuKeyPress(VK_LEFT);
  ASSERT_EQ(3u, g.grid.moves.size());
  EXPECT_EQ(CCellID(6, 2), g.grid.moves[0].first);
  EXPECT_EQ(static_cast<UINT>(VK_F2), g.grid.moves[0].second);
  EXPECT_EQ(static_cast<UINT>(VK_DELETE), g.grid.moves[1].second);
  EXPECT_EQ(CCellID(6, 1), g.grid.moves[2].first);
  EXPECT_EQ(nullptr, g.Editor());
}

TEST_F(GridTest, PageKeysMoveByTheRowsTheScrollMoved) {
  UserGrid g(40, 4, 300, 200);  // 9 rows a page
  g.Click(2, 1);
  KesuKeyPress(VK_NEXT);
  const int moved = g.grid.GetTopleftNonFixedCell().row - 1;
  EXPECT_GT(moved, 0);
  EXPECT_EQ(CCellID(2 + moved, 1), g.grid.GetFocusCell());
  KesuKeyPress(VK_END, KESU_CONTROL);
  EXPECT_EQ(CCellID(39, 3), g.grid.GetFocusCell());
  KesuKeyPress(VK_NEXT);  // nothing more to scroll: the last row
  EXPECT_EQ(39, g.grid.GetFocusCell().row);
  KesuKeyPress(VK_HOME, KESU_CONTROL);
  KesuKeyPress(VK_PRIOR);  // at the top: the first row
  EXPECT_EQ(CCellID(1, 1), g.grid.GetFocusCell());
  EXPECT_TRUE(g.grid.IsCellVisible(1, 1));
}

TEST_F(GridTest, EditCommandStatesFollowSelectionEditabilityAndTheClipboard) {
  UserGrid g;
  struct Probe : CCmdUI {
    BOOL enabled = -1;
    void Enable(BOOL b) override { enabled = b; }
  };
  auto state = [&](void (CGridCtrl::*update)(CCmdUI*)) {
    Probe probe;
    (g.grid.*update)(&probe);
    return probe.enabled;
  };
  EXPECT_FALSE(state(&CGridCtrl::OnUpdateEditCopy));
  EXPECT_TRUE(state(&CGridCtrl::OnUpdateEditSelectAll));
  g.Click(1, 1);
  EXPECT_TRUE(state(&CGridCtrl::OnUpdateEditCopy));
  EXPECT_TRUE(state(&CGridCtrl::OnUpdateEditCut));
  g.grid.SetEditable(FALSE);
  EXPECT_FALSE(state(&CGridCtrl::OnUpdateEditCut));
  EXPECT_FALSE(state(&CGridCtrl::OnUpdateEditPaste));
  KesuKeyPress('A', KESU_CONTROL);  // select all, then like any other key
  EXPECT_EQ(4 * 5, g.grid.GetSelectedCount());
  g.grid.EnableSelection(FALSE);
  EXPECT_FALSE(state(&CGridCtrl::OnUpdateEditSelectAll));
}

// ---- editing --------------------------------------------------------------------------

TEST_F(GridTest, TypingReplacesAndF2OrAClickKeepTheText) {
  struct Case {
    const char* name;
    std::function<void(UserGrid&)> start;
    const char* typed;
    std::string editorAfterStart, stored;
  } cases[] = {
      {"a typed letter replaces", [](UserGrid&) {}, "neu", "", "neu"},
      {"F2 keeps it with the caret at the end", [](UserGrid&) { KesuKeyPress(VK_F2); }, "X", "1,1", "1,1X"},
      {"a click on the focus cell keeps it", [](UserGrid& g) { g.Click(1, 1); }, "Y", "1,1", "1,1Y"},
      {"UTF-8 arrives whole", [](UserGrid&) {}, "äb", "", "äb"},
      {"a character sharing a key's code is kept", [](UserGrid&) {}, "(2+3)", "", "(2+3)"},
      {"Backspace deletes a whole character", [](UserGrid& g) { g.grid.SetItemText(1, 1, "Maß"); KesuKeyPress(VK_F2); },
       "\b", "Maß", "Ma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserGrid g;
    g.grid.SetCallTabHook(false);
    g.Click(1, 1);
    c.start(g);
    if (!c.editorAfterStart.empty()) {
      ASSERT_NE(nullptr, g.Editor());
      EXPECT_EQ(c.editorAfterStart, g.EditorText());
    }
    KesuTypeText(c.typed);
    ASSERT_NE(nullptr, g.Editor());
    EXPECT_EQ(c.stored, g.EditorText());
    KesuKeyPress(VK_RETURN);
    EXPECT_EQ(c.stored, g.Text(1, 1));
    EXPECT_TRUE(g.grid.GetModified(1, 1));
    // Enter went on like Tab and editing continues in the next cell.
    EXPECT_EQ(CCellID(1, 2), g.grid.GetFocusCell());
    ASSERT_NE(nullptr, g.Editor());
    EXPECT_EQ("1,2", g.EditorText());
    KesuKeyPress(VK_ESCAPE);
    EXPECT_EQ(nullptr, g.Editor());
  }
}

TEST_F(GridTest, KeysThatEndAnEdit) {
  struct Case {
    const char* name;
    UINT key, modifiers;
    bool stored;
    CCellID focus;
    bool editorAgain;
  } cases[] = {
      {"Escape restores and stays", VK_ESCAPE, 0, false, CCellID(2, 2), false},
      {"Down stores and moves down", VK_DOWN, 0, true, CCellID(3, 2), true},
      {"Up stores and moves up", VK_UP, 0, true, CCellID(1, 2), true},
      {"Ctrl+Left stores and moves left", VK_LEFT, KESU_CONTROL, true, CCellID(2, 1), true},
      {"Left alone stays in the editor", VK_LEFT, 0, false, CCellID(2, 2), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserGrid g;
    g.Click(2, 2);
    KesuTypeText("7");
    KesuKeyPress(c.key, c.modifiers);
    EXPECT_EQ(c.focus, g.grid.GetFocusCell());
    EXPECT_EQ(c.editorAgain, g.Editor() != nullptr);
    if (c.key == VK_LEFT && !c.modifiers) {
      EXPECT_EQ("7", g.EditorText());
      KesuKeyPress(VK_ESCAPE);
    }
    EXPECT_EQ(c.stored ? "7" : "2,2", g.Text(2, 2));
  }
}

TEST_F(GridTest, TheOwnerRefusesStartsAndRejectsEnds) {
  UserGrid g;
  int beginAnswer = 0, endAnswer = 0;
  g.owner.answer = [&](NMHDR* hdr) -> LRESULT {
    if (static_cast<int>(hdr->code) == GVN_BEGINLABELEDIT) return beginAnswer;
    if (static_cast<int>(hdr->code) == GVN_ENDLABELEDIT) return endAnswer;
    return 0;
  };
  g.Click(1, 1);
  beginAnswer = -1;
  KesuTypeText("x");
  EXPECT_EQ(nullptr, g.Editor());
  EXPECT_EQ("1,1", g.Text(1, 1));

  beginAnswer = 0;
  endAnswer = -1;
  KesuTypeText("y");
  ASSERT_NE(nullptr, g.Editor());
  KesuKeyPress(VK_ESCAPE);  // nothing changed: no end notification needed
  KesuTypeText("z");
  g.Click(2, 3);  // a click elsewhere ends the edit
  EXPECT_EQ(nullptr, g.Editor());
  EXPECT_EQ("1,1", g.Text(1, 1));
  EXPECT_EQ(1, g.owner.Count(GVN_ENDLABELEDIT));

  // A read-only cell opens nothing.
  g.grid.SetItemState(2, 3, g.grid.GetItemState(2, 3) | GVIS_READONLY);
  KesuTypeText("q");
  EXPECT_EQ(nullptr, g.Editor());
}

TEST_F(GridTest, EditOnTheFirstClickOpensOnlyEditableCells) {
  UserGrid g;
  g.grid.SetEditOnFirstClick(TRUE);
  g.grid.SetItemState(2, 3, g.grid.GetItemState(2, 3) | GVIS_READONLY);
  g.Click(2, 3);
  EXPECT_EQ(CCellID(2, 3), g.grid.GetFocusCell());
  EXPECT_EQ(nullptr, g.Editor());
  g.Click(1, 4);
  ASSERT_NE(nullptr, g.Editor());
  EXPECT_EQ("1,4", g.EditorText());
  EXPECT_TRUE(g.grid.GetEditOnFirstClick());
}

// Where cells may be dragged, a click on a selected cell that is not the
// focus cell prepares a drag; released without moving, it clears the
// selection and the focus. Edit on the first click runs the press and
// release once more in that same mode, so the outcome is the same.
TEST_F(GridTest, AClickOnASelectedCellOfADraggableGridClearsTheSelection) {
  for (BOOL editOnFirstClick : {FALSE, TRUE}) {
    SCOPED_TRACE(editOnFirstClick ? "edit on first click" : "plain");
    UserGrid g;
    g.grid.EnableDragAndDrop(TRUE);
    g.grid.SetEditOnFirstClick(editOnFirstClick);
    g.grid.SetSelectedRange(1, 1, 2, 3);
    g.grid.SetFocusCell(2, 3);
    g.Click(1, 1);
    EXPECT_EQ(CCellID(-1, -1), g.grid.GetFocusCell());
    EXPECT_EQ("", Describe(g.Selected()));
    EXPECT_EQ(nullptr, g.Editor());
    EXPECT_EQ(editOnFirstClick, g.grid.GetEditOnFirstClick());
  }
}

TEST_F(GridTest, ARightClickInTheEditorEndsItAndReachesTheGrid) {
  UserGrid g;
  g.Click(2, 4);
  KesuTypeText("neu");
  ASSERT_NE(nullptr, g.Editor());
  KesuRightClick(g.Editor(), 5, 5);
  EXPECT_EQ(nullptr, g.Editor());
  EXPECT_EQ("neu", g.Text(2, 4));
  ASSERT_GE(g.owner.Count(NM_RCLICK), 1);
  EXPECT_EQ(CCellID(2, 4), CCellID(g.owner.notes.back().row, g.owner.notes.back().col));
  EXPECT_EQ(CCellID(2, 4), g.grid.GetFocusCell());
  // Outside the cells the right click reports (-1, -1).
  KesuRightClick(g.grid.m_hWnd, 340, 150);
  EXPECT_EQ(-1, g.owner.notes.back().row);
}

TEST_F(GridTest, TheEditorWidensWithItsTextUpToTheGridsEdge) {
  UserGrid g;
  g.Click(1, 4);
  KesuTypeText("kurz");
  CRect before;
  ::GetWindowRect(g.Editor(), &before);
  KesuTypeText(" und dann ein viel längerer Text, der nicht passt");
  CRect after;
  ::GetWindowRect(g.Editor(), &after);
  EXPECT_EQ(before.left, after.left);
  EXPECT_GT(after.Width(), before.Width());
  CRect grid;
  g.grid.GetWindowRect(&grid);
  EXPECT_LE(after.right, grid.right);
  // The picture: the widened editor beside a block selected with Shift and the arrows.
  KesuKeyPress(VK_ESCAPE);
  g.Click(1, 1);
  KesuKeyPress(VK_DOWN, KESU_SHIFT);
  KesuKeyPress(VK_RIGHT, KESU_SHIFT);
  KesuKeyPress(VK_RIGHT, KESU_SHIFT);
  EXPECT_EQ(6, g.grid.GetSelectedCount());
  KesuKeyPress(VK_F2);
  KesuTypeText(" mit mehr Text");
  ASSERT_TRUE(KesuRenderWindowToPng(g.grid.m_hWnd, gridtest::PicturePath("grid_editor.png").c_str()));
  KesuKeyPress(VK_ESCAPE);
}

// ---- mouse selection -------------------------------------------------------------------

TEST_F(GridTest, MouseSelectionByClicksDragsAndHeadings) {
  struct Case {
    const char* name;
    std::function<void(UserGrid&)> act;
    std::string selected;
  } cases[] = {
      {"click", [](UserGrid& g) { g.Click(2, 2); }, "(2,2)"},
      {"shift+click", [](UserGrid& g) { g.Click(1, 1); g.Click(2, 3, KESU_SHIFT); }, "(1,1)(1,2)(1,3)(2,1)(2,2)(2,3)"},
      {"ctrl+click adds", [](UserGrid& g) { g.Click(1, 1); g.Click(3, 4, KESU_CONTROL); }, "(1,1)(3,4)"},
      {"ctrl+click removes", [](UserGrid& g) { g.Click(1, 1); g.Click(3, 4, KESU_CONTROL); g.Click(1, 1, KESU_CONTROL); }, "(3,4)"},
      {"drag", [](UserGrid& g) { KesuDrag(g.grid.m_hWnd, g.At(1, 2), g.At(3, 3)); }, "(1,2)(1,3)(2,2)(2,3)(3,2)(3,3)"},
      {"a row heading selects the row", [](UserGrid& g) { g.Click(2, 0); }, "(2,1)(2,2)(2,3)(2,4)(2,5)"},
      {"a column heading selects the column", [](UserGrid& g) { g.Click(0, 3); }, "(1,3)(2,3)(3,3)(4,3)"},
      {"the corner selects everything", [](UserGrid& g) { g.Click(0, 0); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserGrid g;
    c.act(g);
    if (*c.name == 't' && std::string(c.name).find("corner") != std::string::npos)
      EXPECT_EQ(4 * 5, g.grid.GetSelectedCount());
    else
      EXPECT_EQ(c.selected, Describe(g.Selected()));
  }
}

// ---- resizing ------------------------------------------------------------------------------

TEST_F(GridTest, DraggingADividerResizesOrHidesTheColumn) {
  struct Case {
    const char* name;
    BOOL allowHide;
    int dx;
    int width;
  } cases[] = {{"wider", TRUE, 30, 79}, {"narrower", TRUE, -20, 29}, {"hidden", TRUE, -80, 0}, {"kept at 1", FALSE, -80, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserGrid g;
    g.grid.EnableColumnHide(c.allowHide);
    // The divider right of column 2 lies at x = 150 in the heading row; the
    // column starts at x = 100.
    KesuMouseMove(CPoint(0, 0));
    POINT from = {149, 10}, to = {149 + c.dx, 10};
    KesuDrag(g.grid.m_hWnd, from, to);
    EXPECT_EQ(c.width, g.grid.GetColumnWidth(2));
  }
}

TEST_F(GridTest, ADoubleClickOnADividerFitsTheColumnToItsLeft) {
  UserGrid g;
  g.grid.SetItemText(2, 2, "ein langer Text in Spalte zwei");
  const int fitted = g.grid.GetCell(2, 2)->GetCellExtent(nullptr).cx;
  ASSERT_GT(fitted, 50);
  POINT divider = {149, 10};
  POINT screen = divider;
  ::ClientToScreen(g.grid.m_hWnd, &screen);
  KesuMouseMove(screen);  // hovering over the divider
  KesuDoubleClick(g.grid.m_hWnd, divider.x, divider.y);
  EXPECT_EQ(fitted, g.grid.GetColumnWidth(2));
}

TEST_F(GridTest, PictureOfADividerBeingDragged) {
  UserGrid g;
  POINT from = {149, 10};
  ::ClientToScreen(g.grid.m_hWnd, &from);
  KesuMouseMove(from);
  KesuMouseDown(from);
  POINT to = {from.x + 40, from.y + 60};
  KesuMouseMove(to);
  // The band is drawn over what was painted: the picture takes the window's
  // pixels as they are, without painting it again.
  HDC hdc = ::GetDC(g.grid.m_hWnd);
  ASSERT_TRUE(KesuSaveDCPng(hdc, gridtest::PicturePath("grid_divider_drag.png").c_str()));
  ::ReleaseDC(g.grid.m_hWnd, hdc);
  KesuMouseUp(to);
  EXPECT_EQ(89, g.grid.GetColumnWidth(2));
}

// ---- title tips -----------------------------------------------------------------------------

TEST_F(GridTest, TheTitleTipShowsCutOffTextOnlyAndPassesTheMouseOn) {
  UserGrid g;
  g.grid.SetItemText(2, 2, "ein Text, der nicht in die Zelle passt");
  g.Click(1, 1);
  auto moveTo = [&](CPoint client) {
    POINT p = client;
    ::ClientToScreen(g.grid.m_hWnd, &p);
    KesuMouseMove(p);
  };
  CTitleTip& tip = g.grid.GetTitleTip();
  moveTo(g.At(1, 3));  // a text that fits
  EXPECT_FALSE(::IsWindow(tip.m_hWnd) && tip.IsWindowVisible());
  const CPoint cell = g.At(2, 2);
  moveTo(cell);
  ASSERT_TRUE(::IsWindow(tip.m_hWnd));
  EXPECT_TRUE(tip.IsWindowVisible());
  CRect tipRect, cellRect;
  tip.GetWindowRect(&tipRect);
  g.grid.GetCellRect(2, 2, &cellRect);
  g.grid.ClientToScreen(&cellRect);
  EXPECT_EQ(cellRect.left, tipRect.left);
  EXPECT_EQ(cellRect.top, tipRect.top);
  EXPECT_GT(tipRect.Width(), cellRect.Width());
  ASSERT_TRUE(KesuRenderWindowToPng(tip.m_hWnd, gridtest::PicturePath("grid_title_tip.png").c_str()));
  moveTo(CPoint(cell.x + 10, cell.y + 2));  // still inside the cell
  EXPECT_TRUE(tip.IsWindowVisible());
  // Scrolling takes the cell away from under its tip: the tip goes, whatever
  // the scroll does.
  int x = cell.x + 10;
  for (UINT message : {WM_VSCROLL, WM_HSCROLL}) {
    x += 2;
    moveTo(CPoint(x, cell.y + 2));
    KesuPumpMessages();
    ASSERT_TRUE(tip.IsWindowVisible()) << message;
    g.grid.SendMessage(message, SB_ENDSCROLL, 0);
    EXPECT_FALSE(tip.IsWindowVisible()) << message;
  }
  moveTo(g.At(4, 4));  // out: hidden, and the grid hears the move
  KesuPumpMessages();
  EXPECT_FALSE(tip.IsWindowVisible());

  // A double click through the tip reaches the grid as a double click.
  moveTo(cell);
  ASSERT_TRUE(tip.IsWindowVisible());
  g.owner.notes.clear();
  POINT screen = cell;
  ::ClientToScreen(g.grid.m_hWnd, &screen);
  KesuMouseDown(screen);  // the tip hides and passes the press on
  KesuMouseUp(screen);
  EXPECT_FALSE(tip.IsWindowVisible());
  moveTo(CPoint(cell.x + 1, cell.y));  // the tip shows again under the still mouse
  ASSERT_TRUE(tip.IsWindowVisible());
  screen.x += 1;
  KesuMouseDown(screen);  // a second press in time: the grid hears a double click
  KesuMouseUp(screen);
  KesuPumpMessages();
  EXPECT_EQ(1, g.owner.Count(NM_DBLCLK));
}

TEST_F(GridTest, AnEditEndingAfterItsGridIsGoneDoesNothing) {
  auto g = std::make_unique<UserGrid>();
  g->Click(1, 1);
  KesuTypeText("weg");
  ASSERT_NE(nullptr, g->Editor());
  g.reset();  // the grid with its editor goes
  KesuPumpMessages();
  SUCCEED();
}

// ---- selection auto-scroll ----------------------------------------------------------------

TEST_F(GridTest, ASelectionDraggedPastTheBottomScrollsAndExtends) {
  UserGrid g(60, 4, 300, 200);
  POINT from = g.At(2, 1);
  ::ClientToScreen(g.grid.m_hWnd, &from);
  KesuMouseMove(from);
  KesuMouseDown(from);
  POINT below = {from.x, from.y + 400};
  KesuMouseMove(below);
  const int selectedBefore = g.grid.GetSelectedCount();
  for (int i = 0; i < 10; ++i) {
    KesuAdvanceClock(30);
    KesuPumpMessages();
  }
  KesuMouseUp(below);
  EXPECT_GT(g.grid.GetTopleftNonFixedCell().row, 1);
  EXPECT_GT(g.grid.GetSelectedCount(), selectedBefore);
  EXPECT_GT(g.grid.GetFocusCell().row, 9);
  // The release stopped the timer: time passing changes nothing more.
  const CCellID focus = g.grid.GetFocusCell();
  KesuAdvanceClock(300);
  KesuPumpMessages();
  EXPECT_EQ(focus, g.grid.GetFocusCell());
}

// ---- random user input --------------------------------------------------------------------

TEST_F(GridTest, RandomUserInputLosesNothing) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };

  // The texts as the owner accepted them (it outlives the grid, which may
  // still end an edit as it goes).
  std::map<std::pair<int, int>, std::string> mirror;
  UserGrid g(12, 7, 330, 200);
  g.Hidden();
  g.grid.SetCallTabHook(false);
  g.grid.SetItemState(5, 5, g.grid.GetItemState(5, 5) | GVIS_READONLY);
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 7; ++col) mirror[{row, col}] = g.Text(row, col);
  g.owner.answer = [&](NMHDR* hdr) -> LRESULT {
    const int code = static_cast<int>(hdr->code);
    auto* nm = reinterpret_cast<NM_GRIDVIEW*>(hdr);
    if (code == GVN_BEGINLABELEDIT) return (nm->iRow + nm->iColumn) % 5 == 0 ? -1 : 0;
    if (code == GVN_ENDLABELEDIT) {
      const std::string text = g.Text(nm->iRow, nm->iColumn);
      if (text.find('!') != std::string::npos) return -1;  // rejected
      mirror[{nm->iRow, nm->iColumn}] = text;
    }
    return 0;
  };
  const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_TAB, VK_NEXT, VK_PRIOR, VK_HOME, VK_END, VK_F2, VK_RETURN, VK_ESCAPE};
  const char* texts[] = {"a", "12,5", "x!", "äö", "(", " "};
  for (int step = 0; step < 180; ++step) {
    const int kind = pick(0, 9);
    const CPoint p(pick(-5, 335), pick(-5, 205));
    switch (kind) {
      case 0: KesuClick(g.grid.m_hWnd, std::max(0, p.x), std::max(0, p.y), pick(0, 3) == 0 ? KESU_SHIFT : 0); break;
      case 1: KesuDoubleClick(g.grid.m_hWnd, std::max(0, p.x), std::max(0, p.y)); break;
      case 2: KesuRightClick(g.grid.m_hWnd, std::max(0, p.x), std::max(0, p.y)); break;
      case 3: KesuDrag(g.grid.m_hWnd, POINT{pick(0, 330), pick(0, 20)}, POINT{pick(0, 330), pick(0, 200)}); break;
      case 4: KesuWheel(g.grid.m_hWnd, 100, 100, pick(0, 1) ? 120 : -120); break;
      case 5: case 6: KesuKeyPress(keys[pick(0, 11)], static_cast<UINT>(pick(0, 3) == 0 ? KESU_SHIFT : pick(0, 5) == 0 ? KESU_CONTROL : 0)); break;
      default: KesuTypeText(texts[pick(0, 5)]); break;
    }
    const std::string fault = gridtest::CheckInvariants(g.grid);
    ASSERT_EQ("", fault) << "after step " << step << " (kind " << kind << ")";
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < 7; ++col)
        ASSERT_EQ(mirror[std::make_pair(row, col)], g.Text(row, col)) << "cell " << row << "," << col << " after step " << step;
  }
  EXPECT_EQ("5,5", g.Text(5, 5));
}

// ---- drop target ----------------------------------------------------------------------------

TEST_F(GridTest, TheDropTargetServesItsOwnGridOnly) {
  UserGrid g;
  UserGrid other;
  CGridDropTarget target;
  EXPECT_TRUE(target.Register(&g.grid));
  EXPECT_FALSE(target.Register(&g.grid));  // a second registration
  CGridCtrl windowless(2, 2);
  CGridDropTarget unused;
  EXPECT_FALSE(unused.Register(&windowless));
  EXPECT_FALSE(unused.Register(nullptr));
  EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_COPY), target.OnDragScroll(&g.grid, MK_CONTROL, CPoint(5, 5)));
  EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_MOVE), target.OnDragScroll(&g.grid, 0, CPoint(5, 5)));
  EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), target.OnDragScroll(&other.grid, 0, CPoint(5, 5)));
  EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), target.OnDragOver(&other.grid, nullptr, 0, CPoint(5, 5)));
  EXPECT_FALSE(target.OnDrop(&other.grid, nullptr, DROPEFFECT_COPY, CPoint(5, 5)));
  target.Revoke();
  EXPECT_FALSE(target.IsRegistered());
}
