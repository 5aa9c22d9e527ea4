// Arbitrary bytes as clipboard text pasted into a grid with fixed, hidden,
// read-only and refused cells (with and without a closing zero byte, at a
// target cell taken from the first bytes), then as a separated text file
// loaded into a grid. After each step the grid holds together and no cell
// the paste must not touch has changed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzFolder.h"
#include "GridCtrl.h"
#include "msgbox.h"
#include "winhost.h"

namespace {

constexpr int kRows = 9, kCols = 7;
constexpr int kHiddenRow = 4, kHiddenCol = 3;
constexpr int kReadOnlyRow = 2, kReadOnlyCol = 5;
constexpr int kRefusedRow = 6, kRefusedCol = 2;

// The owner refuses every change of one cell.
class Owner : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* view = reinterpret_cast<NM_GRIDVIEW*>(lParam);
      if (view->hdr.code == static_cast<UINT>(GVN_ENDLABELEDIT) && view->iRow == kRefusedRow &&
          view->iColumn == kRefusedCol)
        return -1;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

std::string Original(int row, int col) { return std::to_string(row) + ":" + std::to_string(col); }

// The grid's structure holds together.
void CheckStructure(CGridCtrl& grid) {
  const int rows = grid.GetRowCount(), cols = grid.GetColumnCount();
  if (static_cast<int>(grid.m_arRowHeights.size()) != rows || static_cast<int>(grid.m_arColWidths.size()) != cols ||
      static_cast<int>(grid.m_RowData.size()) != rows)
    std::abort();
  int selected = 0;
  for (int row = 0; row < rows; ++row) {
    if (static_cast<int>(grid.m_RowData[static_cast<size_t>(row)]->size()) != cols) std::abort();
    for (int col = 0; col < cols; ++col) {
      auto* cell = dynamic_cast<CGridCell*>(grid.GetCell(row, col));
      if (!cell || cell->GetGrid() != &grid || cell->GetRow() != row || cell->GetCol() != col) std::abort();
      if (cell->GetState() & GVIS_SELECTED) {
        ++selected;
        if (!grid.GetSelectedCellMap().count({row, col})) std::abort();
      }
    }
  }
  if (selected != grid.GetSelectedCount()) std::abort();
}

struct World {
  Owner owner;
  CGridCtrl grid;
  World() : grid(kRows, kCols, 1, 1) {
    KesuResetWindowSystem();
    owner.CreateEx(0, AfxRegisterWndClass(0), "fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, nullptr, nullptr);
    grid.Create(CRect(0, 0, 500, 300), &owner, 7, WS_CHILD | WS_VISIBLE);
  }
  void Reset() {
    if (grid.GetRowCount() != kRows || grid.GetColumnCount() != kCols) {
      grid.DeleteAllItems();
      grid.SetRowCount(kRows);
      grid.SetColumnCount(kCols);
      grid.SetFixedRowCount(1);
      grid.SetFixedColumnCount(1);
    }
    grid.ResetSelectedRange();
    for (int row = 0; row < kRows; ++row) {
      grid.SetRowHeight(row, row == kHiddenRow ? 0 : 20);
      for (int col = 0; col < kCols; ++col) {
        grid.SetItemText(row, col, Original(row, col).c_str());
        grid.SetItemState(row, col, grid.GetItemState(row, col) & ~GVIS_READONLY);
      }
    }
    for (int col = 0; col < kCols; ++col) grid.SetColumnWidth(col, col == kHiddenCol ? 0 : 60);
    grid.SetItemState(kReadOnlyRow, kReadOnlyCol, grid.GetItemState(kReadOnlyRow, kReadOnlyCol) | GVIS_READONLY);
  }
};

World& TheWorld() {
  static World* world = new World;
  return *world;
}

void Paste(World& w, const uint8_t* data, size_t size, bool closingZero, CCellID target, bool select) {
  w.Reset();
  HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, size + (closingZero ? 1 : 0) + (size == 0 && !closingZero ? 1 : 0));
  if (!hMem) return;
  if (auto* p = static_cast<char*>(::GlobalLock(hMem))) {
    if (size) std::memcpy(p, data, size);
    if (closingZero || size == 0) p[size] = '\0';
    ::GlobalUnlock(hMem);
  }
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_TEXT, hMem);
  COleDataObject object;
  object.Attach(source);
  w.grid.PasteTextToGrid(target, &object, select);
  object.Release();
  delete source;

  CheckStructure(w.grid);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      // Headings only where the target itself is one.
      const bool untouchable = row == kHiddenRow || col == kHiddenCol ||
                               (row == kReadOnlyRow && col == kReadOnlyCol) ||
                               (row == kRefusedRow && col == kRefusedCol) || row < target.row || col < target.col;
      if (untouchable && Original(row, col) != w.grid.GetItemText(row, col).GetString()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static KesuScriptedMessageBoxes* boxes = new KesuScriptedMessageBoxes;
  World& w = TheWorld();
  const int row = size > 0 ? data[0] % (kRows + 2) - 1 : 1;
  const int col = size > 1 ? data[1] % (kCols + 2) - 1 : 1;
  const CCellID target(row, col);
  Paste(w, data, size, true, target, true);
  Paste(w, data, size, false, target, false);

  // The same bytes as a text file; a line of many fields makes many columns,
  // so the file is kept short.
  const std::string path = FuzzFolder() + "/grid.txt";
  const size_t fileSize = size < 600 ? size : 600;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (fileSize) std::fwrite(data, 1, fileSize, f);
    std::fclose(f);
  }
  const char separator = size > 2 ? static_cast<char>(data[2]) : ',';
  w.grid.Load(path.c_str(), separator);
  CheckStructure(w.grid);
  boxes->Clear();
  return 0;
}
