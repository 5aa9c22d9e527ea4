// Copy, cut and paste as byte strings, drag and drop between grids through
// the drag hook, and sorting by the headings.
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "GridTestSupport.h"
#include "msgbox.h"

using gridtest::GridTest;
using gridtest::NoteWnd;

namespace {

// 6 x 5 cells of 20 x 60 pixels, one fixed row and column, texts "r,c". The
// owner refuses changes to the cells in `refused`.
struct ClipGrid {
  // Declared before the grid and so destroyed after it, which keeps the owner alive while its
  // child window is torn down.
  NoteWnd owner;
  CGridCtrl grid;
  // Looked up when a change is announced, so a test may add cells at any time after construction.
  std::vector<CCellID> refused;
  // `x` is the owner's position on the screen. Tests with two grids put the second at 500, clear
  // of the first, which is 400 wide.
  explicit ClipGrid(int rows = 6, int cols = 5, int x = 0) : grid(rows, cols, 1, 1) {
    owner.CreateTop(400, 200);
    owner.SetWindowPos(nullptr, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    grid.Create(CRect(0, 0, 400, 200), &owner, 42, WS_CHILD | WS_VISIBLE);
    for (int row = 0; row < rows; ++row) {
      grid.SetRowHeight(row, 20);
      for (int col = 0; col < cols; ++col) grid.SetItemTextFmt(row, col, "%d,%d", row, col);
    }
    for (int col = 0; col < cols; ++col) grid.SetColumnWidth(col, 60);
    // Clears the modified flag after the filling, so a test starts from an unmodified grid.
    grid.SetModified(FALSE);
    // Answers -1 to an end-of-edit notification for a refused cell, and 0 otherwise, which lets
    // the change through. The lambda holds `this`, so a ClipGrid must not be copied or moved.
    owner.answer = [this](NMHDR* hdr) -> LRESULT {
      if (hdr->code != static_cast<UINT>(GVN_ENDLABELEDIT)) return 0;
      auto* view = reinterpret_cast<NM_GRIDVIEW*>(hdr);
      for (const CCellID& cell : refused)
        if (cell.row == view->iRow && cell.col == view->iColumn) return -1;
      return 0;
    };
  }
  CPoint At(int row, int col) {
    CRect rect;
    EXPECT_TRUE(grid.GetCellRect(row, col, &rect));
    return rect.CenterPoint();
  }
  // Goes through real mouse input, so it also moves the focus and the selection; Ctrl and Shift
  // are passed as modifiers.
  void Click(int row, int col, UINT modifiers = 0) {
    const CPoint p = At(row, col);
    KesuClick(grid.m_hWnd, p.x, p.y, modifiers);
  }
  void ReadOnly(int row, int col) { grid.SetItemState(row, col, grid.GetItemState(row, col) | GVIS_READONLY); }
  std::string Text(int row, int col) { return std::string(grid.GetItemText(row, col)); }
  // The texts of rows 1.. and columns 1.., "|" between cells, "/" between rows.
  std::string Texts() {
    // The texts contain commas themselves, hence the other separators: a 3 x 3 grid gives
    // "1,1|1,2/2,1|2,2". Fixed cells are left out, hidden rows and columns are not.
    std::string out;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
      if (row > 1) out += "/";
      for (int col = 1; col < grid.GetColumnCount(); ++col) out += (col > 1 ? "|" : "") + Text(row, col);
    }
    return out;
  }
};

// Puts bytes on the clipboard as CF_TEXT, exactly as given (no zero byte is
// added).
void PutOnClipboard(const std::string& bytes) {
  // At least one byte, because a movable block of size 0 cannot be locked and written to. An empty
  // string therefore arrives as a single zero byte.
  HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(bytes.size(), 1));
  if (!bytes.empty()) std::memcpy(::GlobalLock(hMem), bytes.data(), bytes.size());
  else *static_cast<char*>(::GlobalLock(hMem)) = '\0';
  ::GlobalUnlock(hMem);
  // Not deleted here: once it is on the clipboard, the data source lives by its reference count
  // and is released there. The memory block in turn belongs to the data source.
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_TEXT, hMem);
  source->SetClipboard();
}

// The CF_TEXT bytes on the clipboard, the whole block.
std::string ClipboardBytes() {
  COleDataObject data;
  if (!data.AttachClipboard() || !data.IsDataAvailable(CF_TEXT)) return "<none>";
  HGLOBAL hMem = data.GetGlobalData(CF_TEXT);
  // Takes the length from the block and not from a terminating zero, so tests can see whether the
  // zero byte was written too.
  std::string bytes(static_cast<const char*>(::GlobalLock(hMem)), ::GlobalSize(hMem));
  ::GlobalUnlock(hMem);
  ::GlobalFree(hMem);
  return bytes;
}

// Corners as "minRow,minCol-maxRow,maxCol", so a single cell reads "5,1-5,1".
std::string Describe(const CCellRange& r) {
  return std::to_string(r.GetMinRow()) + "," + std::to_string(r.GetMinCol()) + "-" + std::to_string(r.GetMaxRow()) +
         "," + std::to_string(r.GetMaxCol());
}

}  // namespace

// ---- copy -------------------------------------------------------------------------

TEST_F(GridTest, CopyWritesTheSelectedBlockAsTabsAndLineFeeds) {
  struct Case {
    const char* name;
    std::function<void(ClipGrid&)> select;
    // Built with an explicit length, since a plain literal would lose the zero byte at the end:
    // "4,2" and its zero make 4 bytes.
    std::string bytes;
  } cases[] = {
      {"two cells at opposite corners of 2 x 3",
       [](ClipGrid& g) {
         g.Click(1, 1);
         // Only two cells are selected, but the copy covers the block they span. The four others
         // become empty fields: 3 + 2 tabs + 1 line feed + 2 tabs + 3 + 1 zero byte = 12.
         g.Click(2, 3, KESU_CONTROL);
       },
       std::string("1,1\t\t\n\t\t2,3\0", 12)},
      {"a block over a hidden column and row",
       [](ClipGrid& g) {
         g.grid.SetColumnWidth(2, 0);
         // Column 2 and row 2 lie inside the range but leave no trace, not even an empty field:
         // only 1,1, 1,3, 3,1 and 3,3 are written.
         g.grid.SetRowHeight(2, 0);
         g.grid.SetFocusCell(1, 1);
         g.grid.SetSelectedRange(1, 1, 3, 3);
       },
       std::string("1,1\t1,3\n3,1\t3,3\0", 16)},
      {"one cell", [](ClipGrid& g) { g.Click(4, 2); }, std::string("4,2\0", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipGrid g;
    // The second case never clicks, so without this Ctrl+C would not reach the grid.
    g.grid.SetFocus();
    c.select(g);
    KesuKeyPress('C', KESU_CONTROL);
    EXPECT_EQ(c.bytes, ClipboardBytes());
  }
  // Nothing selected: nothing is copied.
  ClipGrid g;
  // A known text goes on the clipboard first; if the copy without a selection wrote anything, even
  // an empty block, it would be replaced.
  PutOnClipboard(std::string("before", 7));
  g.grid.OnEditCopy();
  EXPECT_EQ(std::string("before", 7), ClipboardBytes());
}

TEST_F(GridTest, CopiedTextStaysOnTheClipboardAfterItsGridIsGone) {
  {
    // The inner scope ends the grid and its window before the clipboard is read, so the bytes must
    // not depend on either.
    ClipGrid g;
    g.Click(3, 4);
    KesuKeyPress(VK_INSERT, KESU_CONTROL);
  }
  EXPECT_EQ(std::string("3,4\0", 4), ClipboardBytes());
}

// ---- paste ------------------------------------------------------------------------

TEST_F(GridTest, PasteFillsCellsFromTheTargetOnward) {
  struct Case {
    const char* name;
    // Fields are split at tabs and rows at line ends, never at commas. "  a \t\tb\r \t" gives "a",
    // an empty field and "b": blanks are trimmed, the empty field in the middle empties its cell,
    // and the tab at the end adds none.
    std::string bytes;
    CCellID target;
    std::function<void(ClipGrid&)> prepare;
    const char* texts;
    const char* selected;  // the selection afterwards
  } cases[] = {
      {"a decimal comma stays in its cell", "1,2\t3", CCellID(1, 1), nullptr,
       "1,2|3|1,3|1,4/2,1|2,2|2,3|2,4/3,1|3,2|3,3|3,4/4,1|4,2|4,3|4,4/5,1|5,2|5,3|5,4", "1,1-1,2"},
      {"CR LF line ends", "x\r\ny", CCellID(2, 2), nullptr,
       "1,1|1,2|1,3|1,4/2,1|x|2,3|2,4/3,1|y|3,3|3,4/4,1|4,2|4,3|4,4/5,1|5,2|5,3|5,4", "2,2-3,2"},
      {"a hidden column is skipped", "a\tb\tc", CCellID(1, 1),
       [](ClipGrid& g) { g.grid.SetColumnWidth(2, 0); },
       "a|1,2|b|c/2,1|2,2|2,3|2,4/3,1|3,2|3,3|3,4/4,1|4,2|4,3|4,4/5,1|5,2|5,3|5,4", "1,1-1,4"},
      {"a hidden row is skipped", "a\nb", CCellID(1, 1), [](ClipGrid& g) { g.grid.SetRowHeight(2, 0); },
       "a|1,2|1,3|1,4/2,1|2,2|2,3|2,4/b|3,2|3,3|3,4/4,1|4,2|4,3|4,4/5,1|5,2|5,3|5,4", "1,1-3,1"},
      {"fields are trimmed", "  a \t\tb\r \t", CCellID(4, 2), nullptr,
       "1,1|1,2|1,3|1,4/2,1|2,2|2,3|2,4/3,1|3,2|3,3|3,4/4,1|a||b/5,1|5,2|5,3|5,4", "4,2-4,4"},
      {"a separator at the end of a line gives no empty field", "a\t\nb", CCellID(4, 3), nullptr,
       "1,1|1,2|1,3|1,4/2,1|2,2|2,3|2,4/3,1|3,2|3,3|3,4/4,1|4,2|a|4,4/5,1|5,2|b|5,4", "4,3-5,3"},
      {"what lies beyond the grid is dropped", "a\tb\tc\nd\te\tf\ng", CCellID(4, 3), nullptr,
       "1,1|1,2|1,3|1,4/2,1|2,2|2,3|2,4/3,1|3,2|3,3|3,4/4,1|4,2|a|b/5,1|5,2|d|e", "4,3-5,4"},
      {"a refused and a read-only cell keep their texts", "a\tb\tc\td", CCellID(2, 1),
       [](ClipGrid& g) {
         // Unlike a hidden column, a refused or read-only cell uses up its field: "b" and "c" are
         // lost and "d" still lands in column 4. With a hidden column, "b" moves on to the next
         // visible one.
         g.refused.push_back(CCellID(2, 2));
         g.ReadOnly(2, 3);
       },
       "1,1|1,2|1,3|1,4/a|2,2|2,3|d/3,1|3,2|3,3|3,4/4,1|4,2|4,3|4,4/5,1|5,2|5,3|5,4", "2,1-2,4"},
      {"a block without a zero byte is read up to its size", std::string("ab\tcd"), CCellID(5, 3), nullptr,
       "1,1|1,2|1,3|1,4/2,1|2,2|2,3|2,4/3,1|3,2|3,3|3,4/4,1|4,2|4,3|4,4/5,1|5,2|ab|cd", "5,3-5,4"},
      {"bytes after a zero byte are not read", std::string("q\0r\tz", 5), CCellID(5, 1), nullptr,
       "1,1|1,2|1,3|1,4/2,1|2,2|2,3|2,4/3,1|3,2|3,3|3,4/4,1|4,2|4,3|4,4/q|5,2|5,3|5,4", "5,1-5,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipGrid g;
    // Most cases leave this empty, and calling an empty std::function would throw.
    if (c.prepare) c.prepare(g);
    PutOnClipboard(c.bytes);
    // The click gives the grid the keyboard focus and makes the target the focus cell, from which
    // the paste runs right and down.
    g.Click(c.target.row, c.target.col);
    KesuKeyPress('V', KESU_CONTROL);
    EXPECT_EQ(c.texts, g.Texts());
    // The selection covers the pasted area including cells skipped on the way: with column 2
    // hidden, three fields select 1,1 to 1,4.
    EXPECT_EQ(c.selected, Describe(g.grid.GetSelectedCellRange()));
    EXPECT_EQ("", gridtest::CheckInvariants(g.grid));
  }
}

TEST_F(GridTest, PasteGoesIntoAnOpenEditorAndNeedsAnEditableGrid) {
  ClipGrid g;
  PutOnClipboard(std::string("neu\0", 4));
  g.Click(2, 2);
  KesuKeyPress(VK_F2);
  // The open editor is a child window of the grid with a fixed control id, so it can be found
  // without going through the cell.
  HWND editor = ::GetDlgItem(g.grid.m_hWnd, IDC_INPLACE_CONTROL);
  ASSERT_NE(nullptr, editor);
  // The editor has the keyboard focus now, so the key goes there and the text is added behind the
  // "2,2" already in it.
  KesuKeyPress('V', KESU_CONTROL);
  char text[64] = {};
  ::GetWindowTextA(editor, text, sizeof text);
  EXPECT_STREQ("2,2neu", text);
  // The grid's own paste command must also go to the open editor, hence the second "neu".
  g.grid.OnEditPaste();
  ::GetWindowTextA(editor, text, sizeof text);
  EXPECT_STREQ("2,2neuneu", text);
  // What was pasted is still only in the editor; the cell keeps its text while the edit is open.
  EXPECT_EQ("2,2", g.Text(2, 2));
  // Drops the edit, so the part below starts without an open editor.
  KesuKeyPress(VK_ESCAPE);

  g.grid.SetEditable(FALSE);
  g.Click(3, 3);
  KesuKeyPress('V', KESU_CONTROL);
  // Shift+Insert is the second shortcut for pasting and has to be refused as well.
  KesuKeyPress(VK_INSERT, KESU_SHIFT);
  EXPECT_EQ("3,3", g.Text(3, 3));
}

TEST_F(GridTest, CutAndDeleteEmptyOnlyTheCellsTheOwnerLetsGo) {
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "Ctrl+X" : "Delete");
    ClipGrid g;
    g.refused.push_back(CCellID(1, 2));
    g.ReadOnly(2, 1);
    g.Click(1, 1);
    // Selects the block 1,1 to 2,2. One of its cells is refused by the owner and one is read-only,
    // which leaves two that can be emptied.
    g.Click(2, 2, KESU_SHIFT);
    KesuKeyPress(cut ? 'X' : VK_DELETE, cut ? KESU_CONTROL : 0);
    EXPECT_EQ("", g.Text(1, 1));
    EXPECT_EQ("1,2", g.Text(1, 2));  // refused
    EXPECT_EQ("2,1", g.Text(2, 1));  // read-only
    EXPECT_EQ("", g.Text(2, 2));
    EXPECT_EQ("1,3", g.Text(1, 3));
    if (cut) {
      // The copy is made of the whole block, so the two cells that keep their texts are on the
      // clipboard as well.
      EXPECT_EQ(std::string("1,1\t1,2\n2,1\t2,2\0", 16), ClipboardBytes());
    }
  }
}

TEST_F(GridTest, ClearCellsEmptiesTheVisibleEditableCellsOfARange) {
  ClipGrid g;
  g.grid.SetColumnWidth(2, 0);
  g.ReadOnly(3, 3);
  // The range is passed in, so no selection is needed. Of its six cells, column 2 is hidden and
  // 3,3 is read-only; 2,1, 2,3 and 3,1 are emptied.
  g.grid.ClearCells(CCellRange(2, 1, 3, 3));
  EXPECT_EQ("1,1|1,2|1,3|1,4/|2,2||2,4/|3,2|3,3|3,4/4,1|4,2|4,3|4,4/5,1|5,2|5,3|5,4", g.Texts());
}

TEST_F(GridTest, CopyInOneGridAndPasteInAnother) {
  ClipGrid from;
  ClipGrid to(6, 5, 500);
  from.Click(1, 1);
  from.Click(2, 2, KESU_SHIFT);
  KesuKeyPress('C', KESU_CONTROL);
  // Moves the keyboard focus to the second grid, so the Ctrl+V after it goes there.
  to.Click(3, 3);
  KesuKeyPress('V', KESU_CONTROL);
  EXPECT_EQ("1,1|1,2|1,3|1,4/2,1|2,2|2,3|2,4/3,1|3,2|1,1|1,2/4,1|4,2|2,1|2,2/5,1|5,2|5,3|5,4", to.Texts());
  EXPECT_EQ("3,3-4,4", Describe(to.grid.GetSelectedCellRange()));
}

// ---- drag and drop ----------------------------------------------------------------

TEST_F(GridTest, DraggingCellsOntoAnotherGridCopiesWithCtrlAndMovesWithout) {
  for (const bool copy : {true, false}) {
    SCOPED_TRACE(copy ? "copy" : "move");
    ClipGrid from;
    ClipGrid to(6, 5, 500);
    from.grid.EnableDragAndDrop();
    to.grid.EnableDragAndDrop();
    // The receiving grid must be registered as a drop target, or the drag would find nothing to
    // drop on.
    ASSERT_TRUE(to.grid.m_DropTarget.Register(&to.grid));
    std::vector<DROPEFFECT> offered;
    bool highlighted = false;
    // The hook plays the mouse during the drag. It refers to local variables, so the previous hook
    // is put back before they go out of scope.
    KesuDragHook previous = KesuSetDragHook([&](KesuDragSession& drag) {
      const DWORD keys = MK_LBUTTON | (copy ? MK_CONTROL : 0);
      // Each move returns the effect the target offers at that point. Ctrl in the key state asks
      // for a copy; without it a move is offered.
      offered.push_back(drag.MoveTo(to.grid.m_hWnd, to.At(2, 2), keys));
      offered.push_back(drag.MoveTo(to.grid.m_hWnd, to.At(0, 0), keys));  // a heading takes nothing
      offered.push_back(drag.MoveTo(to.grid.m_hWnd, to.At(3, 2), keys));
      // Read before the drop, because the drop takes the mark away again. Only the cell under the
      // cursor may carry it, so the mark on 2,2 must have gone by now.
      highlighted = (to.grid.GetItemState(3, 2) & GVIS_DROPHILITED) && !(to.grid.GetItemState(2, 2) & GVIS_DROPHILITED);
      drag.Drop();
    });
    from.Click(1, 1);
    from.Click(2, 2, KESU_SHIFT);
    // The drag needs a selection to start from; a press on a cell outside it would begin a new
    // selection instead.
    ASSERT_EQ(4, from.grid.GetSelectedCount());
    KesuDrag(from.grid.m_hWnd, from.At(1, 1), from.At(2, 2));
    KesuSetDragHook(previous);

    const DROPEFFECT effect = copy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    EXPECT_EQ(std::vector<DROPEFFECT>({effect, DROPEFFECT_NONE, effect}), offered);
    EXPECT_TRUE(highlighted);
    EXPECT_EQ(0u, to.grid.GetItemState(3, 2) & GVIS_DROPHILITED);
    // The block 1,1 to 2,2 lands with its top-left cell on 3,2, where it was dropped, and fills
    // 3,2 to 4,3.
    EXPECT_EQ("1,1|1,2|1,3|1,4/2,1|2,2|2,3|2,4/3,1|1,1|1,2|3,4/4,1|2,1|2,2|4,4/5,1|5,2|5,3|5,4", to.Texts());
    // The drop selects nothing; a move empties the source.
    EXPECT_EQ(0, to.grid.GetSelectedCount());
    // Compares the start of the first row only: 11 characters for the three texts left by a copy,
    // 5 for "||1,3" after a move.
    EXPECT_EQ(copy ? "1,1|1,2|1,3" : "||1,3", from.Texts().substr(0, copy ? 11 : 5));
    EXPECT_EQ(1, from.owner.Count(GVN_BEGINDRAG));
    EXPECT_EQ("", gridtest::CheckInvariants(to.grid));
  }
}

TEST_F(GridTest, WithoutDragAndDropAPressOnTheSelectionStartsNoDrag) {
  ClipGrid g;
  int drags = 0;
  // Counts a drag that should not begin. Cancelling it keeps the cells unchanged even if one does.
  KesuDragHook previous = KesuSetDragHook([&](KesuDragSession& drag) {
    ++drags;
    drag.Cancel();
  });
  g.Click(1, 1);
  g.Click(2, 2, KESU_SHIFT);
  KesuDrag(g.grid.m_hWnd, g.At(1, 1), g.At(3, 3));
  KesuSetDragHook(previous);
  EXPECT_EQ(0, drags);
  EXPECT_EQ(0, g.owner.Count(GVN_BEGINDRAG));
}

TEST_F(GridTest, TheDragImageIsTheFocusCell) {
  ClipGrid g;
  CPoint hotSpot(-1, -1);
  // Without a focus cell there is nothing to draw, so no image is made.
  EXPECT_EQ(nullptr, g.grid.CreateDragImage(&hotSpot));
  g.Click(2, 2);
  // The caller owns the image list, hence the unique_ptr.
  std::unique_ptr<CImageList> image(g.grid.CreateDragImage(&hotSpot));
  ASSERT_NE(nullptr, image);
  // The whole cell, 60 x 20, with the cursor at its bottom-right corner.
  ASSERT_EQ(60, g.grid.GetColumnWidth(2));
  ASSERT_EQ(20, g.grid.GetRowHeight(2));
  EXPECT_EQ(CPoint(60, 20), hotSpot);
  EXPECT_EQ(1, image->GetImageCount());
  int cx = 0, cy = 0;
  // Asks the image list itself, so the size of the picture is checked and not just that of the
  // cell.
  ASSERT_TRUE(::ImageList_GetIconSize(image->GetSafeHandle(), &cx, &cy));
  EXPECT_EQ(60, cx);
  EXPECT_EQ(20, cy);
}

// ---- sorting ----------------------------------------------------------------------

namespace {

// Keys in column 1, the row's identity in column 2.
struct SortGrid : ClipGrid {
  // One row more than there are keys, for the heading, and three columns: the fixed one, the key
  // and the identity. Key i stands in row i + 1.
  explicit SortGrid(const std::vector<const char*>& keys) : ClipGrid(static_cast<int>(keys.size()) + 1, 3) {
    for (size_t i = 0; i < keys.size(); ++i) {
      grid.SetItemText(static_cast<int>(i) + 1, 1, keys[i]);
      grid.SetItemTextFmt(static_cast<int>(i) + 1, 2, "#%zu", i);
      // Every row gets its own height, 20 + i, so a test can tell whether heights moved along with
      // the texts.
      grid.SetRowHeight(static_cast<int>(i) + 1, 20 + static_cast<int>(i));
    }
  }
  std::string Column(int col) {
    std::string out;
    for (int row = 1; row < grid.GetRowCount(); ++row) out += (row > 1 ? " " : "") + Text(row, col);
    return out;
  }
};

}  // namespace

TEST_F(GridTest, ClickingAHeadingSortsInBothOrders) {
  SortGrid g({"b", "a", "c", "a", "Z", "ä"});
  g.grid.SetHeaderSort(TRUE);
  g.Click(0, 1);
  // The order goes by character code, not by dictionary: the capital Z comes before the small
  // letters and ä after them.
  EXPECT_EQ("Z a a b c ä", g.Column(1));
  EXPECT_EQ(1, g.grid.GetSortColumn());
  EXPECT_TRUE(g.grid.GetSortAscending());
  // Each row keeps its height and its cells learn their new places.
  for (int row = 1; row < g.grid.GetRowCount(); ++row) {
    // Skips the "#" and reads the row's old place: "#3" gives 3, so that row must be 23 high
    // wherever it stands now.
    const int original = std::atoi(g.Text(row, 2).c_str() + 1);
    EXPECT_EQ(20 + original, g.grid.GetRowHeight(row));
  }
  EXPECT_EQ("", gridtest::CheckInvariants(g.grid));
  // A second click on the same heading turns the order round.
  g.Click(0, 1);
  EXPECT_EQ("ä c b a a Z", g.Column(1));
  EXPECT_FALSE(g.grid.GetSortAscending());
  g.grid.UpdateWindow();
  ASSERT_TRUE(KesuRenderWindowToPng(g.grid.m_hWnd, gridtest::PicturePath("grid_sorted.png").c_str()));
  // Another heading sorts ascending again, and the arrow moves there.
  g.Click(0, 2);
  EXPECT_EQ(2, g.grid.GetSortColumn());
  EXPECT_TRUE(g.grid.GetSortAscending());
  // Sorting by the identity column brings back the original order, so no row was lost or doubled
  // by the two sorts before.
  EXPECT_EQ("#0 #1 #2 #3 #4 #5", g.Column(2));
  // Without sorting on click a heading click sorts nothing.
  g.grid.SetHeaderSort(FALSE);
  g.Click(0, 1);
  EXPECT_EQ(2, g.grid.GetSortColumn());
}

namespace {

// Compares as the grid does and notes the cursor shown meanwhile.
HCURSOR g_cursorWhileSorting = nullptr;
// A plain function pointer is required here, so the cursor seen is left in a global variable. The
// result comes from the grid's own comparison, and the order is the usual one.
int CALLBACK CompareNotingCursor(LPARAM a, LPARAM b, LPARAM sort) {
  g_cursorWhileSorting = ::GetCursor();
  return CGridCtrl::pfnCellTextCompare(a, b, sort);
}

}  // namespace

TEST_F(GridTest, AHeadingClickShowsTheWaitCursorWhileItSorts) {
  SortGrid g({"b", "a", "c"});
  g.grid.SetHeaderSort(TRUE);
  g.grid.SetCompareFunction(CompareNotingCursor);
  // System cursors are shared: loading one again gives the same handle, so handles can be compared
  // and need not be destroyed.
  const HCURSOR wait = ::LoadCursorA(nullptr, IDC_WAIT);
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  // Reset first, so the value checked below can only come from this sort.
  g_cursorWhileSorting = nullptr;
  g.Click(0, 1);
  EXPECT_EQ("a b c", g.Column(1));
  EXPECT_EQ(wait, g_cursorWhileSorting);
  EXPECT_NE(wait, ::GetCursor());  // and no longer once sorted
}

TEST_F(GridTest, EqualKeysStayInPlace) {
  SortGrid g({"x", "x", "x", "x", "x"});
  EXPECT_TRUE(g.grid.SortTextItems(1, TRUE));
  EXPECT_EQ("#0 #1 #2 #3 #4", g.Column(2));
  // Descending must leave equal rows alone too; simply reversing an ascending result would turn
  // them round.
  EXPECT_TRUE(g.grid.SortTextItems(1, FALSE));
  EXPECT_EQ("#0 #1 #2 #3 #4", g.Column(2));
}

TEST_F(GridTest, SortRefusesWhatItCannotSort) {
  SortGrid g({"b", "a"});
  // The grid has columns 0 to 2, so 3 is the first that does not exist.
  EXPECT_FALSE(g.grid.SortItems(CGridCtrl::pfnCellTextCompare, 3, TRUE, 0, 1));   // no such column
  EXPECT_FALSE(g.grid.SortItems(CGridCtrl::pfnCellTextCompare, 1, TRUE, 0, 2, 2));  // one row
  g.grid.SetVirtualMode(TRUE);
  // Five rows would be enough to sort, so the refusal must come from the virtual mode.
  g.grid.SetRowCount(5);
  EXPECT_FALSE(g.grid.SortItems(1, TRUE));
}

TEST_F(GridTest, TheComparisonFunctions) {
  CGridCell a, b;
  struct Case {
    const char *left, *right;
    // As texts "10" comes before "9", as numbers after it. The numeric comparison reads the
    // leading number only: "7 kN" equals "7", and texts without a number count as 0 and so equal
    // each other.
    int text, numeric;
  } cases[] = {
      {"10", "9", -1, 1}, {"abc", "abd", -1, 0}, {"7 kN", "7", 1, 0}, {"", "x", -1, 0}, {"-3", "2", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " " + c.right);
    a.SetText(c.left);
    b.SetText(c.right);
    const auto pa = reinterpret_cast<LPARAM>(&a), pb = reinterpret_cast<LPARAM>(&b);
    EXPECT_EQ(c.text, CGridCtrl::pfnCellTextCompare(pa, pb, 0));
    EXPECT_EQ(c.numeric, CGridCtrl::pfnCellNumericCompare(pa, pb, 0));
    // Swapping the sides must reverse the sign, or a sort could not rely on the comparison.
    EXPECT_EQ(-c.numeric, CGridCtrl::pfnCellNumericCompare(pb, pa, 0));
  }
  // A missing cell on either side compares as equal instead of being read.
  EXPECT_EQ(0, CGridCtrl::pfnCellTextCompare(0, reinterpret_cast<LPARAM>(&a), 0));
  EXPECT_EQ(0, CGridCtrl::pfnCellNumericCompare(reinterpret_cast<LPARAM>(&a), 0, 0));
}

TEST_F(GridTest, SortingManyRowsInAnyOrderKeepsTheStack) {
  constexpr int kRows = 100000;
  CGridCtrl grid(kRows + 1, 2, 1, 1);
  // The middle pivot splits an organ pipe badly: every partition takes a
  // few rows off, so the parts nest deeply (and slowly: fewer rows there).
  constexpr int kPipe = 10000;
  // `key` gives the sort key for a row number. The random order has at most 1000 different keys
  // for 100000 rows, so it is full of duplicates. The organ pipe rises to 5000 in the middle and
  // falls again: 4999, 5000, 4999.
  struct Order {
    const char* name;
    int rows;
    std::function<int(int)> key;
  } orders[] = {
      {"ascending", kRows, [](int i) { return i; }},
      {"all equal", kRows, [](int) { return 7; }},
      {"random", kRows, [](int i) { return static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % 1000); }},
      {"organ pipe", kPipe, [](int i) { return i < kPipe / 2 ? i : kPipe - i; }},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    // One row more for the heading. The same grid serves all the orders, so the row count is set
    // anew and each key cell is overwritten.
    grid.SetRowCount(order.rows + 1);
    // Zero-padded keys sort the same as texts and as numbers.
    for (int row = 1; row <= order.rows; ++row) grid.SetItemTextFmt(row, 1, "%06d", order.key(row));
    // Fatal, since comparing neighbours makes no sense if the sort was refused.
    ASSERT_TRUE(grid.SortTextItems(1, TRUE));
    // If each row is not greater than the next, the whole column is in order. The check stops at
    // the first wrong pair and so reports one row, not thousands.
    for (int row = 2; row <= order.rows; ++row)
      ASSERT_LE(std::strcmp(grid.GetCell(row - 1, 1)->GetText(), grid.GetCell(row, 1)->GetText()), 0) << row;
  }
}
