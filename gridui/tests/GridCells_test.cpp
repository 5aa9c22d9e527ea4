// Check, combo and button cells worked by clicks and keys, their drop-down
// list, and their pictures.
#include "GridCellButton.h"
#include "GridCellCheck.h"
#include "GridCellCombo.h"
#include "GridTestSupport.h"

using gridtest::GridTest;
using gridtest::NoteWnd;

namespace {

// One recorded hook call. Check and button records carry index -1, so a test can compare the whole
// sequence of calls with one vector comparison.
struct Hook {
  char kind;  // 'k' check, 'b' button, 'c' combo
  int row, col, index;
  bool operator==(const Hook& o) const { return kind == o.kind && row == o.row && col == o.col && index == o.index; }
};
// Lets a failed comparison print a record as c(1,2,1) instead of raw bytes. It stands in the
// namespace of Hook, because gtest finds it there by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Hook& h) {
  return os << h.kind << "(" << h.row << "," << h.col << "," << h.index << ")";
}

// A grid that records its cell hooks and the end-of-edit records its editors
// send it.
class HookGrid : public CGridCtrl {
 public:
  using CGridCtrl::CGridCtrl;
  std::vector<Hook> hooks;
  // Text and lParam of each end-of-edit record, in order of arrival. The lParam holds the key that
  // ended the edit.
  std::vector<std::pair<std::string, LPARAM>> endEdits;
  void OnCheckClicked(int row, int col) override { hooks.push_back({'k', row, col, -1}); }
  void OnButtonClicked(int row, int col) override { hooks.push_back({'b', row, col, -1}); }
  void OnComboSelChanged(int row, int col, int index) override { hooks.push_back({'c', row, col, index}); }

 protected:
  // Records the notification first and then passes the message on unchanged, so editing ends just
  // as it does in a plain grid.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The message is tested first because lParam points to an NMHDR only for WM_NOTIFY; with other
    // messages the cast pointer must not be read.
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(GVN_ENDLABELEDIT)) {
      auto* info = reinterpret_cast<GV_DISPINFO*>(lParam);
      // The text is copied into a std::string, so the record stays valid after the notification
      // has returned.
      endEdits.push_back({std::string(info->item.strText), info->item.lParam});
    }
    return CGridCtrl::WindowProc(message, wParam, lParam);
  }
};

// 5 x 4 cells of 24 x 90 pixels, one fixed row and column. Column 1 holds
// check cells, column 2 combo cells, column 3 button cells; check and button
// cells are read-only, as the suite grid makes them.
struct CellGrid {
  // Declared before the grid and so destroyed after it: the grid goes while its owner still
  // exists. Keep this order.
  NoteWnd owner;
  HookGrid grid;
  // The owner window must exist before the grid is created as its child. Four columns of 90 make
  // 360 and five rows of 24 make 120, so the cells fit into 400 x 160 without scrolling.
  CellGrid() : grid(5, 4, 1, 1) {
    owner.CreateTop(400, 160);
    grid.Create(CRect(0, 0, 400, 160), &owner, 42, WS_CHILD | WS_VISIBLE);
    for (int row = 0; row < 5; ++row) grid.SetRowHeight(row, 24);
    for (int col = 0; col < 4; ++col) grid.SetColumnWidth(col, 90);
    grid.SetItemText(0, 1, "Check");
    grid.SetItemText(0, 2, "Combo");
    grid.SetItemText(0, 3, "Button");
    for (int row = 1; row < 5; ++row) {
      grid.SetCellType(row, 1, RUNTIME_CLASS(CGridCellCheck));
      grid.SetCellType(row, 2, RUNTIME_CLASS(CGridCellCombo));
      grid.SetCellType(row, 3, RUNTIME_CLASS(CGridCellButton));
      // The read-only bit is added to the state the cell already has; setting GVIS_READONLY alone
      // would drop the other bits.
      grid.SetItemState(row, 1, grid.GetItemState(row, 1) | GVIS_READONLY);
      grid.SetItemState(row, 3, grid.GetItemState(row, 3) | GVIS_READONLY);
      grid.SetItemTextFmt(row, 0, "%d", row);
    }
    // Paints at once, so the cells have been drawn at their final size before a test clicks on
    // them or asks for the rectangle last drawn.
    grid.UpdateWindow();
  }
  // Null if the cell is of another class, so use it only for rows 1 to 4.
  CGridCellCheck* Check(int row) { return dynamic_cast<CGridCellCheck*>(grid.GetCell(row, 1)); }
  CGridCellCombo* Combo(int row) { return dynamic_cast<CGridCellCombo*>(grid.GetCell(row, 2)); }
  CRect Rect(int row, int col) {
    CRect rect;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(grid.GetCellRect(row, col, &rect));
    return rect;
  }
  // Takes client coordinates of the grid and repaints after the click, so the next step finds the
  // cells drawn in their new state.
  void ClickAt(CPoint p) {
    KesuClick(grid.m_hWnd, p.x, p.y);
    grid.UpdateWindow();
  }
  void SetOptions(int row, std::initializer_list<const char*> options, DWORD style = CBS_DROPDOWNLIST) {
    CStringArray ar;
    for (const char* s : options) ar.Add(s);
    Combo(row)->SetOptions(ar);
    Combo(row)->SetStyle(style);
  }
  // Opens the editor as a user would, with F2 on the focus cell. The key press names no window, so
  // the grid must have the keyboard focus first. Callers check the result for null before using
  // it.
  CInPlaceList* OpenList(int row) {
    grid.SetFocus();
    grid.SetFocusCell(row, 2);
    KesuKeyPress(VK_F2);
    return Combo(row)->GetInPlaceList();
  }
};

}  // namespace

// ---- check cells ------------------------------------------------------------------

TEST_F(GridTest, CheckBoxSitsAtTheMarginAndIsCentredOnlyInWideCells) {
  CGridCellCheck cell;
  CGridCtrl grid(2, 2);
  cell.SetGrid(&grid);
  // The box is a square with the side of a scroll bar's width. The expected rectangles are built
  // from this and the margin, so they hold at any display scaling.
  const int m = static_cast<int>(cell.GetMargin()), side = ::GetSystemMetrics(SM_CXHSCROLL);
  struct Case {
    const char* name;
    CRect cell, box;
  } cases[] = {
      {"narrower than the box", CRect(10, 20, 10 + side - 4, 44), CRect(10 + m - 1, 20 + m - 1, 10 + m - 1 + side, 20 + m - 1 + side)},
      {"as wide as the box", CRect(10, 20, 10 + side, 44), CRect(10 + m - 1, 20 + m - 1, 10 + m - 1 + side, 20 + m - 1 + side)},
      {"wide", CRect(10, 20, 111, 44),
       CRect(10 + m - 1 + (101 - side) / 2, 20 + m - 1, 10 + m - 1 + (101 - side) / 2 + side, 20 + m - 1 + side)},
  };
  // With a margin of 3 and a side of 17, the wide cell of 101 pixels leaves 84, half of it on each
  // side: the box starts at 10 + 2 + 42 = 54 and ends at 71. In the two narrow cells it starts at
  // 12 and keeps its full size, even where it sticks out of the cell.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.box, cell.GetCheckPlacement(c.cell));
  }
  // The text starts right of the box, never past the right edge.
  CRect text(0, 0, 100, 20);
  cell.GetTextRect(&text);
  // With the same numbers the text starts at 2 * 3 + 17 = 23.
  EXPECT_EQ(2 * m + side, text.left);
  // Five pixels are less than the box alone, so the left edge stops at the right edge and the text
  // rectangle becomes empty instead of inverted.
  CRect narrow(0, 0, 5, 20);
  cell.GetTextRect(&narrow);
  EXPECT_EQ(5, narrow.left);
  // Setters report the previous value.
  EXPECT_FALSE(cell.SetCheck(TRUE));
  EXPECT_TRUE(cell.SetCheck(FALSE));
  EXPECT_FALSE(cell.SetDisabled(TRUE));
  EXPECT_TRUE(cell.SetDisabled(FALSE));
  // The grid is declared after the cell and is destroyed before it; detaching leaves the cell no
  // pointer to a grid that is gone.
  cell.SetGrid(nullptr);
}

TEST_F(GridTest, CheckCellsToggleOnlyInTheirBoxAndOnlyWhenEnabled) {
  struct Case {
    const char* name;
    bool disabled;
    bool inBox;  // click inside the box, else beside it
    bool space;  // the space key instead of a click
    bool toggles;
  } cases[] = {
      {"click in the box", false, true, false, true},
      {"click beside the box", false, false, false, false},
      {"space", false, false, true, true},
      {"disabled: click in the box", true, true, false, false},
      {"disabled: space", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh grid for each case, so neither a toggled box nor a recorded hook carries over into
    // the next one.
    CellGrid g;
    g.Check(2)->SetDisabled(c.disabled);
    // Focus on the cell first, so the test click is a second one.
    g.grid.SetFocus();
    g.grid.SetFocusCell(2, 1);
    g.grid.UpdateWindow();
    const CRect rect = g.Rect(2, 1);
    // The click points below are worked out from this rectangle, so it has to be where the cell
    // was really painted.
    ASSERT_EQ(rect, g.Check(2)->GetLastDrawnRect());
    const CRect box = g.Check(2)->GetCheckPlacement(rect);
    if (c.space)
      KesuKeyPress(VK_SPACE);
    else
      g.ClickAt(c.inBox ? box.CenterPoint() : CPoint(box.right + 8, box.CenterPoint().y));
    // A new check cell is unchecked, so after a single action being checked means the same as
    // having toggled.
    EXPECT_EQ(c.toggles, g.Check(2)->GetCheck() != FALSE);
    if (c.toggles) {
      EXPECT_EQ(std::vector<Hook>({{'k', 2, 1, -1}}), g.grid.hooks);
    } else {
      EXPECT_TRUE(g.grid.hooks.empty());
    }
    EXPECT_EQ(c.disabled, !g.Check(2)->IsFocusable());
    // The space key counts as handled, disabled or not.
    if (c.space) {
      // This works the cell a second time, so it comes after the check state and the hooks have
      // been compared.
      EXPECT_TRUE(g.Check(2)->OnSpaceKey());
    }
  }
}

// ---- button cells -------------------------------------------------------------------

TEST_F(GridTest, ReadOnlyButtonCellsReportClicksAndTheSpaceKey) {
  CellGrid g;
  // Guards the point of the test: the clicks below must be reported although the cell cannot be
  // edited.
  ASSERT_FALSE(g.grid.IsCellEditable(3, 3));
  g.ClickAt(g.Rect(3, 3).CenterPoint());
  EXPECT_EQ(std::vector<Hook>({{'b', 3, 3, -1}}), g.grid.hooks);
  // The click before has made 3,3 the focus cell, so the space key goes there. The hooks are not
  // cleared in between, hence two equal records.
  KesuKeyPress(VK_SPACE);
  EXPECT_EQ(std::vector<Hook>({{'b', 3, 3, -1}, {'b', 3, 3, -1}}), g.grid.hooks);
  // The button's outer pixel ring is not the button.
  g.grid.hooks.clear();
  const CRect rect = g.Rect(1, 3);
  g.grid.SetFocusCell(1, 3);
  g.grid.UpdateWindow();
  // The top-left pixel still belongs to the cell but lies on the outer ring, so the focus cell
  // gets the click and no hook is called.
  g.ClickAt(CPoint(rect.left, rect.top));
  EXPECT_TRUE(g.grid.hooks.empty());
  EXPECT_FALSE(g.grid.IsCellEditable(1, 3));
}

// ---- combo cells ----------------------------------------------------------------------

TEST_F(GridTest, ComboCellsShowTheirButtonOnlyWhenEditable) {
  CellGrid g;
  g.grid.SetItemState(2, 2, g.grid.GetItemState(2, 2) | GVIS_READONLY);
  // Forces a full repaint, because the pixels read below must show the read-only state just set.
  g.grid.Invalidate();
  g.grid.UpdateWindow();
  const int side = ::GetSystemMetrics(SM_CXVSCROLL);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  for (int row : {1, 2}) {
    const CRect rect = g.Rect(row, 2);
    // Half a button's width in from the right edge and three pixels below the top. With a side of
    // 17 that is 8 pixels from the right. The check can tell the rows apart only while the cell
    // background differs from the button face colour.
    const COLORREF inButton = KesuGetWindowPixel(g.grid.m_hWnd, rect.right - side / 2, rect.top + 3);
    EXPECT_EQ(row == 1, inButton == face) << "row " << row;
  }
  // Too small a cell has no button either.
  g.grid.SetRowHeight(3, ::GetSystemMetrics(SM_CYHSCROLL));
  g.grid.Invalidate();
  g.grid.UpdateWindow();
  const CRect small = g.Rect(3, 2);
  EXPECT_NE(face, KesuGetWindowPixel(g.grid.m_hWnd, small.right - side / 2, small.top + 3));
}

TEST_F(GridTest, TheDropDownListHasFourToFifteenLines) {
  struct Case {
    int choices, lines;
  } cases[] = {{0, 4}, {2, 4}, {4, 4}, {5, 5}, {15, 15}, {30, 15}};
  // The number of lines follows the number of choices, held between 4 and 15: 2 choices still give
  // 4 lines, 5 give 5, and 30 give 15.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choices);
    CellGrid g;
    CStringArray ar;
    for (int i = 0; i < c.choices; ++i) ar.Add(CString(std::to_string(i).c_str()));
    g.Combo(1)->SetOptions(ar);
    CInPlaceList* list = g.OpenList(1);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(c.lines, list->GetNumLines());
    EXPECT_TRUE(list->GetDroppedState());
    // The limit applies to the visible lines only: with 30 choices the list still holds 30 entries
    // and shows 15.
    EXPECT_EQ(list->GetCount(), c.choices);
  }
}

TEST_F(GridTest, ComboChoicesSetTheTextAndReportOnce) {
  // Each case opens the list in cell 1,2 holding `start`, runs `act`, and compares the cell text,
  // the hooks and the key reported at the end of the edit. An `endKey` of 0 means that no key
  // ended it.
  struct Case {
    const char* name;
    DWORD style;
    const char* start;
    std::function<void(CellGrid&, CInPlaceList*)> act;
    const char* text;
    std::vector<Hook> hooks;
    LPARAM endKey;
  } cases[] = {
      {"a click on a choice", CBS_DROPDOWNLIST, "",
       [](CellGrid&, CInPlaceList* list) {
         // The second entry of the dropped popup list.
         HWND popup = nullptr;
         ::EnumWindows(
             [](HWND h, LPARAM p) -> BOOL {
               char cls[32] = {};
               ::GetClassNameA(h, cls, sizeof cls);
               // The dropped list is a window of its own and not a child of the combo box, so it
               // is searched for by class among the visible top-level windows. The lambda must not
               // capture, since it is passed as a plain callback; the handle comes back through
               // the LPARAM.
               if (std::string(cls) == "ComboLBox" && ::IsWindowVisible(h)) *reinterpret_cast<HWND*>(p) = h;
               return TRUE;
             },
             reinterpret_cast<LPARAM>(&popup));
         ASSERT_NE(nullptr, popup);
         const int itemHeight = static_cast<int>(list->SendMessage(CB_GETITEMHEIGHT, 0, 0));
         // Hits the middle of the second entry: with entries 16 pixels high, y is 24, between 16
         // and 32. That is index 1, "mittel".
         KesuClick(popup, 5, itemHeight + itemHeight / 2);
         // The click only chooses; Enter ends the edit, which is why this case too expects
         // VK_RETURN.
         KesuKeyPress(VK_RETURN);
       },
       "mittel", {{'c', 1, 2, 1}}, VK_RETURN},
      {"keys and Enter", CBS_DROPDOWNLIST, "",
       [](CellGrid&, CInPlaceList*) {
         // The cell is empty, so nothing is selected yet: the first Down goes to index 0, the
         // second to index 1. One hook with index 1 is expected and none for the entry passed on
         // the way.
         KesuKeyPress(VK_DOWN);
         KesuKeyPress(VK_DOWN);
         KesuKeyPress(VK_RETURN);
       },
       "mittel", {{'c', 1, 2, 1}}, VK_RETURN},
      {"Tab in a drop list is reported as Enter", CBS_DROPDOWNLIST, "",
       [](CellGrid&, CInPlaceList*) { KesuKeyPress(VK_TAB); }, "", {}, VK_RETURN},
      {"Esc without a selection reports nothing", CBS_DROPDOWNLIST, "frei",
       [](CellGrid&, CInPlaceList*) { KesuKeyPress(VK_ESCAPE); }, "frei", {}, VK_ESCAPE},
      {"a click elsewhere closes without a selection", CBS_DROPDOWNLIST, "frei",
       [](CellGrid& g, CInPlaceList*) {
         g.ClickAt(g.Rect(4, 0).CenterPoint());
         g.ClickAt(g.Rect(4, 0).CenterPoint());
       },
       "frei", {}, 0},
      {"typing into a drop-down list", CBS_DROPDOWN, "",
       [](CellGrid&, CInPlaceList*) {
         // The typed word is none of the three choices, so it becomes the cell text without a
         // selection hook.
         KesuTypeText("eigen");
         KesuKeyPress(VK_RETURN);
       },
       "eigen", {}, VK_RETURN},
      {"Ctrl+Down leaves a drop-down list", CBS_DROPDOWN, "locker",
       [](CellGrid&, CInPlaceList*) { KesuKeyPress(VK_DOWN, KESU_CONTROL); }, "locker", {{'c', 1, 2, 0}}, VK_DOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellGrid g;
    // Choices, style and text are set before the list opens, so the editor starts out from them.
    g.SetOptions(1, {"locker", "mittel", "dicht"}, c.style);
    g.grid.SetItemText(1, 2, c.start);
    CInPlaceList* list = g.OpenList(1);
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(g.Combo(1)->IsEditing());
    // Only the CBS_DROPDOWN style has an edit field to type into; a drop-down list has none.
    EXPECT_EQ(c.style == CBS_DROPDOWN, g.Combo(1)->GetEditWnd() != nullptr);
    // The handle is kept because closing the editor may destroy the list object; after `act` the
    // pointer must not be used any more.
    const HWND listWindow = list->m_hWnd;
    c.act(g, list);
    // Handles the messages still queued, so whatever was posted while the editor closed is done
    // before the results are compared.
    KesuPumpMessages();
    EXPECT_EQ(c.text, std::string(g.grid.GetItemText(1, 2)));
    // The hook stands for a choice made, not for a changed text: leaving with Ctrl+Down reports
    // index 0 although the cell held "locker" before.
    EXPECT_EQ(c.hooks, g.grid.hooks);
    // Fatal, because front() below must not be called on an empty vector.
    ASSERT_FALSE(g.grid.endEdits.empty());
    EXPECT_EQ(c.endKey, g.grid.endEdits.front().second);
    EXPECT_EQ(1u, g.grid.endEdits.size());
    // The list is gone (Enter goes on editing in the grid's next cell, which
    // here is the same one).
    EXPECT_FALSE(::IsWindow(listWindow));
    EXPECT_EQ("", gridtest::CheckInvariants(g.grid));
  }
}

TEST_F(GridTest, ARightClickOnTheListReachesTheGrid) {
  CellGrid g;
  g.SetOptions(2, {"a", "b"}, CBS_DROPDOWN);
  CInPlaceList* list = g.OpenList(2);
  ASSERT_NE(nullptr, list);
  // With the popup closed the right click falls on the combo box itself.
  list->ShowDropDown(FALSE);
  KesuRightClick(list->m_hWnd, 3, 3);
  bool rightClick = false;
  // Other notifications may have arrived as well, so the records are searched for the one from
  // cell 2,2.
  for (const gridtest::Note& note : g.owner.notes)
    if (note.code == static_cast<int>(NM_RCLICK) && note.row == 2 && note.col == 2) rightClick = true;
  EXPECT_TRUE(rightClick);
}

// ---- pictures -------------------------------------------------------------------------

namespace {

// The grid's window with the dropped popup list laid over it where it is on
// the screen.
bool SaveGridWithList(CWnd& top, HWND popup, const std::string& path) {
  // The popup is a separate window and does not appear in the picture of the top window, so each
  // is rendered into its own bitmap and the two are joined below.
  HBITMAP base = KesuRenderWindow(top.m_hWnd);
  HBITMAP over = KesuRenderWindow(popup);
  if (!base || !over) return false;
  CRect topRect, popupRect;
  top.GetWindowRect(&topRect);
  ::GetWindowRect(popup, &popupRect);
  // The canvas starts at the top window's corner and reaches to whichever window ends further
  // right or down. A popup hanging below the grid makes the picture taller.
  const int width = std::max(topRect.right, popupRect.right) - topRect.left;
  const int height = std::max(topRect.bottom, popupRect.bottom) - topRect.top;
  HDC screen = ::GetDC(nullptr);
  HDC target = ::CreateCompatibleDC(screen), source = ::CreateCompatibleDC(screen);
  // Made compatible with the screen, not with `target`: a new memory context holds a monochrome
  // bitmap, and the canvas would become black and white.
  HBITMAP canvas = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ oldTarget = ::SelectObject(target, canvas);
  // A new bitmap has undefined contents, and the area beside a popup that sticks out is covered by
  // neither picture.
  RECT all{0, 0, width, height};
  ::FillRect(target, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  // One source context serves both bitmaps in turn. The original objects are put back afterwards,
  // since a bitmap must not be deleted while it is selected into a context.
  HGDIOBJ oldSource = ::SelectObject(source, base);
  ::BitBlt(target, 0, 0, topRect.Width(), topRect.Height(), source, 0, 0, SRCCOPY);
  ::SelectObject(source, over);
  ::BitBlt(target, popupRect.left - topRect.left, popupRect.top - topRect.top, popupRect.Width(), popupRect.Height(),
           source, 0, 0, SRCCOPY);
  ::SelectObject(source, oldSource);
  ::SelectObject(target, oldTarget);
  // The result is kept until the end, so the handles are released whether or not the file could be
  // written.
  const bool saved = KesuSaveBitmapPng(canvas, path.c_str()) != FALSE;
  ::DeleteDC(source);
  ::DeleteDC(target);
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(canvas);
  ::DeleteObject(base);
  ::DeleteObject(over);
  return saved;
}

}  // namespace

TEST_F(GridTest, PicturesOfCheckComboAndButtonCells) {
  CellGrid g;
  // The rows show the box states side by side: checked, unchecked, checked but disabled, and
  // unchecked again.
  g.Check(1)->SetCheck(TRUE);
  g.Check(3)->SetCheck(TRUE);
  g.Check(3)->SetDisabled(TRUE);
  g.grid.SetItemText(1, 2, "mittel");
  g.grid.SetItemText(2, 2, "nur lesen");
  // Puts a read-only combo cell without a button directly under one that has it.
  g.grid.SetItemState(2, 2, g.grid.GetItemState(2, 2) | GVIS_READONLY);
  g.grid.SetItemText(1, 3, "Details...");
  g.grid.SetItemText(2, 3, "Berechnen");
  g.grid.Invalidate();
  g.grid.UpdateWindow();
  ASSERT_TRUE(KesuRenderWindowToPng(g.grid.m_hWnd, gridtest::PicturePath("grid_cells_kinds.png").c_str()));

  g.SetOptions(1, {"locker", "mittel", "dicht", "sehr dicht"}, CBS_DROPDOWNLIST);
  CInPlaceList* list = g.OpenList(1);
  ASSERT_NE(nullptr, list);
  g.grid.UpdateWindow();
  HWND popup = nullptr;
  ::EnumWindows(
      [](HWND h, LPARAM p) -> BOOL {
        char cls[32] = {};
        ::GetClassNameA(h, cls, sizeof cls);
        if (std::string(cls) == "ComboLBox" && ::IsWindowVisible(h)) *reinterpret_cast<HWND*>(p) = h;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&popup));
  ASSERT_NE(nullptr, popup);
  // The popup is placed relative to the owner, so the owner's window is rendered, with the grid in
  // it as a child.
  EXPECT_TRUE(SaveGridWithList(g.owner, popup, gridtest::PicturePath("grid_combo_open.png")));
}
