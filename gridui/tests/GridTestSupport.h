// What the grid tests share: an owner window that records the grid's
// notifications, a fixture that leaves a clean window system behind, and
// where pictures go.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GridCtrl.h"
#include "kesugdi.h"
#include "winhost.h"

namespace gridtest {

// One notification as the owner received it.
struct Note {
  int code;
  UINT_PTR id;
  HWND from;
  // Row and column stay -1 for a cache hint, which names its cells in range instead.
  int row = -1;
  int col = -1;
  CCellRange range;
};

// A top-level window that records WM_NOTIFY from its grids; `answer` may
// fill a display request or return a result.
class NoteWnd : public CWnd {
 public:
  std::vector<Note> notes;
  // Called after the note is stored. Its result goes back to the grid as the answer to WM_NOTIFY;
  // without a function the answer is 0.
  std::function<LRESULT(NMHDR*)> answer;

  BOOL CreateTop(int width, int height) {
    return CreateEx(0, AfxRegisterWndClass(0), "Grid owner", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                    nullptr);
  }
  int Count(int code) const {
    int n = 0;
    for (const Note& note : notes)
      if (note.code == code) ++n;
    return n;
  }

 protected:
  // WM_NOTIFY ends here and does not reach CWnd::WindowProc, so base class handling of it does not
  // run.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      Note note{static_cast<int>(hdr->code), hdr->idFrom, hdr->hwndFrom, -1, -1, CCellRange()};
      // The code decides which struct lParam points to, because the fields after the common header
      // differ.
      if (note.code == GVN_ODCACHEHINT) {
        note.range = reinterpret_cast<GV_CACHEHINT*>(lParam)->range;
      } else if (note.code == GVN_GETDISPINFO) {
        note.row = reinterpret_cast<GV_DISPINFO*>(lParam)->item.row;
        note.col = reinterpret_cast<GV_DISPINFO*>(lParam)->item.col;
      } else {
        // Any other code is read as NM_GRIDVIEW, so the children of this window must send that
        // struct.
        note.row = reinterpret_cast<NM_GRIDVIEW*>(lParam)->iRow;
        note.col = reinterpret_cast<NM_GRIDVIEW*>(lParam)->iColumn;
      }
      notes.push_back(note);
      return answer ? answer(hdr) : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override { KesuResetWindowSystem(); }
  // The storage setting belongs to the class, not to one grid, so it is put back to 0 before the
  // next test makes its grids.
  void TearDown() override {
    CGridCtrl::KesuFailStorageGrowth(0);
    KesuResetWindowSystem();
  }
};

// Where the pictures go: $KESU_TEST_OUTPUT, else the temporary folder.
inline std::string PicturePath(const char* name) {
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  // An empty variable counts as unset.
  std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// The invariants every grid keeps.
// The grid's invariants; an empty text when they hold.
inline std::string CheckInvariants(CGridCtrl& grid) {
  std::ostringstream fault;
  const int rows = grid.GetRowCount(), cols = grid.GetColumnCount();
  if (static_cast<int>(grid.m_arRowHeights.size()) != rows) fault << "row heights " << grid.m_arRowHeights.size() << "; ";
  if (static_cast<int>(grid.m_arColWidths.size()) != cols) fault << "column widths " << grid.m_arColWidths.size() << "; ";
  if (grid.GetFixedRowCount() > rows || grid.GetFixedColumnCount() > cols) fault << "fixed counts; ";
  int selected = 0;
  // For a virtual grid the cells and the selection are left out; sizes, fixed counts and focus are
  // still checked.
  if (!grid.GetVirtualMode()) {
    if (static_cast<int>(grid.m_RowData.size()) != rows) fault << "row arrays; ";
    // Both loops stop at the first fault, including one found above: with wrong sizes the index
    // into m_RowData could run past its end.
    for (int row = 0; row < rows && fault.str().empty(); ++row) {
      if (static_cast<int>(grid.m_RowData[static_cast<size_t>(row)]->size()) != cols) fault << "cells in row " << row << "; ";
      for (int col = 0; col < cols && fault.str().empty(); ++col) {
        // A null cell or one of a class not derived from CGridCell comes out of the cast as null
        // and counts as misplaced.
        auto* cell = dynamic_cast<CGridCell*>(grid.GetCell(row, col));
        if (!cell || cell->GetGrid() != &grid || cell->GetRow() != row || cell->GetCol() != col) {
          fault << "cell " << row << "," << col << " misplaced; ";
          break;
        }
        const DWORD state = cell->GetState();
        const bool fixedRow = row < grid.GetFixedRowCount(), fixedCol = col < grid.GetFixedColumnCount();
        // With one fixed row and one fixed column, cell 0,2 must carry GVIS_FIXEDROW and
        // GVIS_FIXED but not GVIS_FIXEDCOL.
        if (((state & GVIS_FIXEDROW) != 0) != fixedRow || ((state & GVIS_FIXEDCOL) != 0) != fixedCol ||
            ((state & GVIS_FIXED) != 0) != (fixedRow || fixedCol))
          fault << "fixed bits of " << row << "," << col << "; ";
        if (state & GVIS_SELECTED) {
          ++selected;
          if (!grid.GetSelectedCellMap().count({row, col})) fault << "selected " << row << "," << col << " not in map; ";
        }
      }
    }
    // After an earlier fault the loops ended early and selected covers just part of the grid, so
    // this message may then be a mere consequence.
    if (selected != grid.GetSelectedCount()) fault << "map holds " << grid.GetSelectedCount() << " for " << selected << "; ";
  }
  const CCellID focus = grid.GetFocusCell();
  // The pair (-1, -1) stands for no focus. Any other focus cell must exist and lie outside the
  // fixed rows and columns.
  if (!(focus == CCellID(-1, -1)) &&
      (!grid.IsValid(focus) || focus.row < grid.GetFixedRowCount() || focus.col < grid.GetFixedColumnCount()))
    fault << "focus " << focus.row << "," << focus.col << "; ";
  return fault.str();
}

}  // namespace gridtest
