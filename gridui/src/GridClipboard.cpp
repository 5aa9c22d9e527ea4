// Clipboard, drag and drop, and sorting of the grid.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "GridCtrl.h"

namespace {

// Moves cell text between the grid and the clipboard or a drag, and reorders rows by the cells of
// one column. Copy, cut and drag start from one CF_TEXT block built from the selection; paste and
// drop both end in the same routine, which splits such a block into lines and tab-separated fields
// and writes it from a target cell onwards. The drag handlers share m_LastDragOverCell, which
// carries the highlighted target from one call to the next and on to the drop. Sorting swaps the
// cell pointers and heights of whole rows, so it needs cells that the grid itself stores.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the caller's characters, so it must not outlive them. A text of blanks
// only becomes an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The place of the next pasted line (field): `index` moved on by the hidden
// rows (columns) skipped so far, then past any hidden ones from there, which
// are counted in `skipped`.
template <typename Size>
int SkipHidden(int index, int& skipped, int count, Size size) {
  int at = index + skipped;
  while (at < count && size(at) == 0) {
    // If every remaining row or column is hidden, the result reaches count, which the callers take
    // as the signal to stop.
    ++at;
    ++skipped;
  }
  return at;
}

}  // namespace

// ---------------------------------------------------------------------------
// Copy, cut and paste

COleDataSource* CGridCtrl::CopyTextFromGrid() {
  // This is the bounding box of the selection, not the selection itself. With (2,1) and (4,3)
  // selected, the text has three lines of three fields, and seven of the nine fields are empty.
  const CCellRange selection = GetSelectedCellRange();
  if (!IsValid(selection)) return nullptr;
  // In virtual mode the owner supplies the cells, so it is told the block before the reads start.
  // The range of -1 values after the loop ends that hint.
  if (m_bVirtualMode) SendCacheHintToParent(selection);

  // Tabs between the visible columns of the block, line feeds between its
  // visible rows; unselected cells stay empty.
  std::string text;
  for (int row = selection.GetMinRow(); row <= selection.GetMaxRow(); ++row) {
    if (GetRowHeight(row) <= 0) continue;
    for (int col = selection.GetMinCol(); col <= selection.GetMaxCol(); ++col) {
      if (GetColumnWidth(col) <= 0) continue;
      if (IsCellSelected(row, col)) text += GetItemText(row, col).GetString();
      if (col != selection.GetMaxCol()) text += '\t';
    }
    if (row != selection.GetMaxRow()) text += '\n';
  }
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));

  // The extra byte holds the terminating zero that CF_TEXT requires.
  HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, text.size() + 1);
  if (!hMem) return nullptr;
  if (char* p = static_cast<char*>(::GlobalLock(hMem))) {
    std::memcpy(p, text.c_str(), text.size() + 1);
    ::GlobalUnlock(hMem);
  }
  auto* pSource = new COleDataSource;
  // From here the data source owns the memory block, so it must not be freed in this method. The
  // caller in turn receives the data source.
  pSource->CacheGlobalData(CF_TEXT, hMem);
  return pSource;
}

void CGridCtrl::OnEditCopy() {
  // SetClipboard passes the data source on to the clipboard, which is why it is not deleted here.
  if (COleDataSource* pSource = CopyTextFromGrid()) pSource->SetClipboard();
}

void CGridCtrl::OnEditCut() {
  if (!IsEditable()) return;
  COleDataSource* pSource = CopyTextFromGrid();
  if (!pSource) return;
  // The text was gathered before any cell is emptied, so the clipboard keeps the old contents.
  pSource->SetClipboard();
  CutSelectedText();
}

void CGridCtrl::CutSelectedText() {
  // Tested again although the cut command already did so, because the end of a drag calls this
  // method directly.
  if (!IsEditable()) return;
  // A copy: emptying a cell may change the selection through the owner.
  const auto selected = m_SelectedCellMap;
  for (const auto& entry : selected) ValidateAndModifyCellContents(entry.second.row, entry.second.col, "");
}

void CGridCtrl::ClearCells(CCellRange Selection) {
  // Works on a rectangle and passes over hidden rows and columns, whereas cutting goes through the
  // selection map cell by cell. The grid is refreshed once, after the last cell.
  for (int row = Selection.GetMinRow(); row <= Selection.GetMaxRow(); ++row) {
    if (GetRowHeight(row) <= 0) continue;
    for (int col = Selection.GetMinCol(); col <= Selection.GetMaxCol(); ++col) {
      if (GetColumnWidth(col) <= 0) continue;
      ValidateAndModifyCellContents(row, col, "");
    }
  }
  Refresh();
}

void CGridCtrl::OnEditPaste() {
  if (!IsEditable()) return;
  CCellID cell;
  const CCellRange selection = GetSelectedCellRange();
  // The target is the top-left cell of the selection, else the focus cell, else the first
  // non-fixed cell.
  if (IsValid(selection))
    cell = selection.GetTopLeft();
  else if (IsValid(m_idCurrentCell))
    cell = m_idCurrentCell;
  else
    cell = GetTopleftNonFixedCell();
  if (!IsValid(cell)) return;

  // An open editor takes the text itself.
  CGridCellBase* pCell = GetCell(cell.row, cell.col);
  if (pCell && pCell->IsEditing()) {
    // Only an editor that is a CEdit takes WM_PASTE. With another kind of editor window the text
    // goes to the grid cells as usual.
    if (CWnd* pEdit = pCell->GetEditWnd(); pEdit && dynamic_cast<CEdit*>(pEdit)) {
      pEdit->SendMessage(WM_PASTE, 0, 0);
      return;
    }
  }
  COleDataObject data;
  if (!data.AttachClipboard()) return;
  PasteTextToGrid(cell, &data, TRUE);
}

BOOL CGridCtrl::PasteTextToGrid(CCellID cell, COleDataObject* pDataObject, BOOL bSelectPastedCells) {
  // Only the start cell is tested here: if it cannot be edited, the whole paste is refused and
  // nothing changes.
  if (!IsValid(cell) || !IsCellEditable(cell) || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT)) return FALSE;
  // GetGlobalData hands the block over to the caller, so the text is copied into a string and the
  // block freed before any cell is touched.
  HGLOBAL hMem = pDataObject->GetGlobalData(CF_TEXT);
  if (!hMem) return FALSE;
  // Data from another program need not end with a zero byte: it is read
  // only up to its size.
  std::string buffer;
  if (const char* p = static_cast<const char*>(::GlobalLock(hMem))) {
    const size_t size = ::GlobalSize(hMem);
    // GlobalSize may report more bytes than the sender asked for. Stopping at the first zero keeps
    // that surplus out of the last field.
    buffer.assign(p, strnlen(p, size));
    ::GlobalUnlock(hMem);
  }
  ::GlobalFree(hMem);

  CCellRange pasteRange(cell.row, cell.col, -1, -1);
  const std::string_view text(buffer);
  int nSkippedRows = 0;
  size_t lineStart = 0;
  // For "a\nb", of size 3, the lines start at 0 and 2, and the next start, 4, ends the loop. A
  // text that ends in a line feed yields one more, empty line, which writes no cell.
  for (int nLine = 0; lineStart <= text.size(); ++nLine) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;

    const int row = SkipHidden(cell.row + nLine, nSkippedRows, m_nRows, [&](int i) { return GetRowHeight(i); });
    if (row >= m_nRows) break;  // lines beyond the last row are dropped

    // Fields are split at tabs only, which is what a copy writes: a decimal
    // comma stays inside its field.
    int nSkippedCols = 0;
    size_t fieldStart = 0;
    // The column counter starts afresh for each line, since each begins again at the target
    // column. "a\t\tb" gives three fields, and the empty one in the middle blanks its cell.
    for (int nField = 0; fieldStart < line.size(); ++nField) {
      size_t fieldEnd = line.find('\t', fieldStart);
      if (fieldEnd == std::string_view::npos) fieldEnd = line.size();
      const std::string_view field = line.substr(fieldStart, fieldEnd - fieldStart);
      fieldStart = fieldEnd + 1;

      const int col = SkipHidden(cell.col + nField, nSkippedCols, m_nCols, [&](int i) { return GetColumnWidth(i); });
      if (col >= m_nCols) break;  // fields beyond the last column are dropped

      // Trimming also takes off the carriage return that remains when lines end in CR LF. The copy
      // into a string supplies the terminating zero that a view lacks.
      const std::string value(Trim(field));
      ValidateAndModifyCellContents(row, col, value.c_str());
      SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
      // The range grows only with cells that were reached, so its lower right corner is the
      // furthest row and column written, not the size of the text.
      pasteRange.SetMaxRow(std::max(pasteRange.GetMaxRow(), row));
      pasteRange.SetMaxCol(std::max(pasteRange.GetMaxCol(), col));
    }
  }

  if (bSelectPastedCells) {
    SetSelectedRange(pasteRange, TRUE);
  } else {
    ResetSelectedRange();
    Refresh();
  }
  return TRUE;
}

// ---------------------------------------------------------------------------
// Drag and drop

void CGridCtrl::OnBeginDrag() {
  if (!m_bAllowDragAndDrop) return;
  COleDataSource* pSource = CopyTextFromGrid();
  if (!pSource) return;
  // The range is valid at this point, because a null data source for an invalid one has already
  // ended the method.
  const CCellRange selection = GetSelectedCellRange();
  SendMessageToParent(selection.GetTopLeft().row, selection.GetTopLeft().col, GVN_BEGINDRAG);
  m_MouseMode = MOUSE_DRAGGING;
  m_bLMouseButtonDown = FALSE;
  const DROPEFFECT dropEffect = pSource->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
  if (dropEffect & DROPEFFECT_MOVE) CutSelectedText();
  delete pSource;
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (!m_bAllowDragAndDrop || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
  // The cell is stored even when it is then rejected. OnDrop therefore tests it again for validity
  // and editing.
  m_LastDragOverCell = GetCellFromPt(point, FALSE);
  if (!IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return DROPEFFECT_NONE;
  SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
               GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) | GVIS_DROPHILITED);
  RedrawCell(m_LastDragOverCell);
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  if (!m_bAllowDragAndDrop || !IsEditable() || !pDataObject || !pDataObject->IsDataAvailable(CF_TEXT))
    return DROPEFFECT_NONE;
  const CCellID cell = GetCellFromPt(point, FALSE);
  if (!IsValid(cell)) {
    // The highlight must go before the stored cell is reset, because OnDragLeave finds the cell to
    // restore through m_LastDragOverCell.
    OnDragLeave();
    m_LastDragOverCell = CCellID(-1, -1);
    return DROPEFFECT_NONE;
  }
  if (!IsCellEditable(cell)) return DROPEFFECT_NONE;
  // This runs at every mouse move of the drag, so states change and cells are redrawn only when
  // the cursor enters another cell.
  if (cell != m_LastDragOverCell) {
    if (IsValid(m_LastDragOverCell)) {
      SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
                   GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~GVIS_DROPHILITED);
      RedrawCell(m_LastDragOverCell);
    }
    m_LastDragOverCell = cell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
    RedrawCell(cell);
  }
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CGridCtrl::OnDragLeave() {
  // Takes away the highlight but leaves m_LastDragOverCell set. OnDrop depends on this, as it
  // pastes into that cell after calling here.
  if (!m_bAllowDragAndDrop || !IsValid(m_LastDragOverCell)) return;
  SetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col,
               GetItemState(m_LastDragOverCell.row, m_LastDragOverCell.col) & ~GVIS_DROPHILITED);
  RedrawCell(m_LastDragOverCell);
}

BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT /*dropEffect*/, CPoint /*point*/) {
  m_MouseMode = MOUSE_NOTHING;
  // The target is the cell last highlighted during the drag; the drop point itself is not used.
  if (!m_bAllowDragAndDrop || !IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell)) return FALSE;
  OnDragLeave();
  return PasteTextToGrid(m_LastDragOverCell, pDataObject, FALSE);
}

CImageList* CGridCtrl::CreateDragImage(CPoint* pHotSpot) {
  CRect rect;
  const CCellID cell = GetFocusCell();
  if (!GetCellRect(cell.row, cell.col, &rect)) return nullptr;
  CGridCellBase* pCell = GetCell(cell.row, cell.col);
  if (!pCell) return nullptr;
  // The cell's rectangle ends on its last pixel; the image holds the whole
  // cell and the cursor sits at its bottom-right corner.
  rect.OffsetRect(-rect.left, -rect.top);
  const int width = rect.Width() + 1;
  const int height = rect.Height() + 1;
  if (pHotSpot) {
    pHotSpot->x = width;
    pHotSpot->y = height;
  }
  CClientDC dc(this);
  CDC memDC;
  if (!memDC.CreateCompatibleDC(&dc)) return nullptr;
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(&dc, width, height)) return nullptr;
  CBitmap* pOldBitmap = memDC.SelectObject(&bitmap);
  memDC.SelectObject(GetFont());
  pCell->Draw(&memDC, cell.row, cell.col, rect, TRUE);
  // The bitmap has to leave the device context before it is added to the image list, since a
  // bitmap still selected into one cannot be used there.
  memDC.SelectObject(pOldBitmap);

  auto* pList = new CImageList;
  // The background colour of the default cell serves as the mask colour, so those pixels become
  // transparent. On success the caller owns the returned list.
  if (!pList->Create(width, height, ILC_MASK, 1, 1) ||
      pList->Add(&bitmap, GetDefaultCell(FALSE, FALSE)->GetBackClr()) < 0) {
    delete pList;
    return nullptr;
  }
  return pList;
}

// ---------------------------------------------------------------------------
// Sorting

void CGridCtrl::SetCompareFunction(PFNLVCOMPARE pfnCompare) { m_pfnCompare = pfnCompare; }

int CALLBACK CGridCtrl::pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM /*lParamSort*/) {
  auto* pCell1 = reinterpret_cast<CGridCellBase*>(lParam1);
  auto* pCell2 = reinterpret_cast<CGridCellBase*>(lParam2);
  if (!pCell1 || !pCell2) return 0;
  // Byte order: the texts are UTF-8, compared character by character.
  const int result = std::strcmp(pCell1->GetText(), pCell2->GetText());
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CALLBACK CGridCtrl::pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM /*lParamSort*/) {
  auto* pCell1 = reinterpret_cast<CGridCellBase*>(lParam1);
  auto* pCell2 = reinterpret_cast<CGridCellBase*>(lParam2);
  if (!pCell1 || !pCell2) return 0;
  // Text that does not start with a number counts as 0, and digits are read up to the first other
  // character. By value 9 comes before 10, while the text comparison puts "10" before "9".
  const long long n1 = std::strtoll(pCell1->GetText(), nullptr, 10);
  const long long n2 = std::strtoll(pCell2->GetText(), nullptr, 10);
  return n1 < n2 ? -1 : (n1 == n2 ? 0 : 1);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, LPARAM data) {
  return SortItems(pfnCellTextCompare, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data) {
  return SortItems(m_pfnCompare ? m_pfnCompare : pfnCellTextCompare, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
  // Column and direction are recorded even if the sort below then returns FALSE, as it does in
  // virtual mode. Selection and focus are dropped because they are kept by position, and the rows
  // are about to move.
  SetSortColumn(nCol);
  SetSortAscending(bAscending);
  ResetSelectedRange();
  SetFocusCell(-1, -1);
  return SortItems(pfnCompare, nCol, bAscending, data, GetFixedRowCount(), -1);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high) {
  // A grid in virtual mode stores no cells to reorder.
  if (m_bVirtualMode || !pfnCompare || nCol < 0 || nCol >= GetColumnCount()) return FALSE;
  // A high of -1 stands for the last row. A range of fewer than two rows gives FALSE, as there is
  // nothing to sort.
  if (high == -1) high = GetRowCount() - 1;
  if (low < 0 || high >= GetRowCount() || high <= low) return FALSE;

  auto key = [&](int row) { return reinterpret_cast<LPARAM>(GetCell(row, nCol)); };
  auto before = [&](LPARAM a, LPARAM b) {
    const int result = pfnCompare(a, b, data);
    return bAscending ? result < 0 : result > 0;
  };
  // Recurse into the smaller part and loop over the larger, so that no order
  // of the rows exhausts the stack.
  while (high > low) {
    int lo = low, hi = high;
    // The pivot is held as a cell pointer, not a row number. SwapRows moves the pointers between
    // rows, so the pivot stays the same cell wherever it ends up.
    const LPARAM pMidCell = key((low + high) / 2);
    while (lo <= hi) {
      while (lo < high && before(key(lo), pMidCell)) ++lo;
      while (hi > low && before(pMidCell, key(hi))) --hi;
      if (lo <= hi) {
        // Two cells that compare equal here both equal the pivot and can stay where they are.
        // Ascending with "3", "1", "2" in rows 1 to 3, the pivot is "1": rows 1 and 2 swap, lo
        // becomes 2 and hi 1, and rows 2 and 3 remain to be sorted.
        if (pfnCompare(key(lo), key(hi), data) != 0) SwapRows(lo, hi);
        ++lo;
        --hi;
      }
    }
    if (hi - low < high - lo) {
      if (low < hi) SortItems(pfnCompare, nCol, bAscending, data, low, hi);
      low = lo;
    } else {
      if (lo < high) SortItems(pfnCompare, nCol, bAscending, data, lo, high);
      high = hi;
    }
  }
  return TRUE;
}

void CGridCtrl::SwapRows(int nRow1, int nRow2) {
  GRID_ROW& row1 = *m_RowData[static_cast<size_t>(nRow1)];
  GRID_ROW& row2 = *m_RowData[static_cast<size_t>(nRow2)];
  for (int col = 0; col < GetColumnCount(); ++col) {
    // Cells carry their own coordinates, so after the exchange each is told its new row. Empty
    // slots move as well but have nothing to tell.
    std::swap(row1[static_cast<size_t>(col)], row2[static_cast<size_t>(col)]);
    if (row1[static_cast<size_t>(col)]) row1[static_cast<size_t>(col)]->SetCoords(nRow1, col);
    if (row2[static_cast<size_t>(col)]) row2[static_cast<size_t>(col)]->SetCoords(nRow2, col);
  }
  // The height belongs to the row's contents and moves with them. Equal heights need no
  // recalculation.
  if (m_arRowHeights[static_cast<size_t>(nRow1)] != m_arRowHeights[static_cast<size_t>(nRow2)]) {
    std::swap(m_arRowHeights[static_cast<size_t>(nRow1)], m_arRowHeights[static_cast<size_t>(nRow2)]);
    SizesChanged();
  }
}

void CGridCtrl::OnFixedRowClick(CCellID& cell) {
  if (!IsValid(cell)) return;
  if (m_bSortOnClick) {
    // A long table takes a while to sort: the wait cursor says so.
    BeginWaitCursor();
    // A click on the column already sorted reverses the direction; another column starts
    // ascending.
    if (cell.col == GetSortColumn())
      SortItems(cell.col, !GetSortAscending());
    else
      SortItems(cell.col, TRUE);
    EndWaitCursor();
    Invalidate();
  }
  if (m_bFixedRowSelection) {
    // A click in the corner, above the fixed columns, selects everything; further right it selects
    // the column. OnSelecting is called after the mode is set.
    m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
    OnSelecting(cell);
  }
}
