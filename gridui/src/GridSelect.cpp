// The grid's selection, focus and keyboard navigation: ranges, rows and
// columns selected from the anchor, the focus walk that skips hidden and
// unfocusable cells and wraps, the key table and the Edit commands' states.
#include "GridCtrl.h"
#include "winclip.h"

namespace {
bool IsShiftPressed() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool IsCtrlPressed() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
}  // namespace

void CGridCtrl::RedrawOrInvalidate(int nRow, int nCol, CDC* pDC) {
  if (pDC)
    RedrawCell(nRow, nCol, pDC);
  else
    InvalidateCellRect(nRow, nCol);
}

void CGridCtrl::SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint, BOOL bSelectCells) {
  SetSelectedRange(Range.GetMinRow(), Range.GetMinCol(), Range.GetMaxRow(), Range.GetMaxCol(), bForceRepaint,
                   bSelectCells);
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells) {
  if (!m_bEnableSelection) return;
  HDC hdc = (bForceRepaint && ::IsWindow(m_hWnd)) ? ::GetDC(m_hWnd) : nullptr;
  CDC* pDC = hdc ? CDC::FromHandle(hdc) : nullptr;

  const CCellRange visCellRange = ::IsWindow(m_hWnd) ? GetVisibleNonFixedCellRange() : CCellRange();
  if (nMinRow >= 0 && nMinRow < m_nFixedRows) nMinRow = m_nFixedRows;
  if (nMaxRow >= 0 && nMaxRow < m_nFixedRows) nMaxRow = m_nFixedRows;
  if (nMinCol >= 0 && nMinCol < m_nFixedCols) nMinCol = m_nFixedCols;
  if (nMaxCol >= 0 && nMaxCol < m_nFixedCols) nMaxCol = m_nFixedCols;
  const CCellRange newRange(nMinRow, nMinCol, nMaxRow, nMaxCol);

  // 1. Deselect what is selected now.
  if (bSelectCells) {
    const auto selected = m_SelectedCellMap;
    for (const auto& entry : selected) {
      const CCellID cell = entry.second;
      if (!IsValid(cell) || !GetCell(cell.row, cell.col)) {
        m_SelectedCellMap.erase(entry.first);
        continue;
      }
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
      if (!newRange.InRange(cell) && visCellRange.InRange(cell)) RedrawOrInvalidate(cell.row, cell.col, pDC);
    }
  }

  // 2. The cells kept by a Ctrl-extended selection come back.
  if (bSelectCells && nMinRow >= 0 && nMinCol >= 0 && nMaxRow >= 0 && nMaxCol >= 0 &&
      !(m_bListMode && m_bSingleRowSelection)) {
    for (const auto& entry : m_PrevSelectedCellMap) {
      const CCellID cell = entry.second;
      if (!IsValid(cell)) continue;
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
      if (visCellRange.InRange(cell)) RedrawOrInvalidate(cell.row, cell.col, pDC);
    }
  }

  // 3. The new range.
  if (nMinRow >= 0 && nMinCol >= 0 && nMaxRow >= 0 && nMaxCol >= 0 && nMaxRow < m_nRows && nMaxCol < m_nCols &&
      nMinRow <= nMaxRow && nMinCol <= nMaxCol) {
    for (int row = nMinRow; row <= nMaxRow; ++row)
      for (int col = nMinCol; col <= nMaxCol; ++col) {
        const BOOL bSelected = IsCellSelected(row, col);
        if ((bSelectCells != FALSE) == (bSelected != FALSE)) continue;
        const UINT state = GetItemState(row, col);
        SetItemState(row, col, bSelectCells ? (state | GVIS_SELECTED) : (state & ~GVIS_SELECTED));
        if (visCellRange.InRange(row, col)) RedrawOrInvalidate(row, col, pDC);
      }
  }
  if (hdc) ::ReleaseDC(m_hWnd, hdc);
}

void CGridCtrl::ResetSelectedRange() {
  m_PrevSelectedCellMap.clear();
  SetSelectedRange(-1, -1, -1, -1, FALSE, TRUE);
  SetFocusCell(-1, -1);
}

void CGridCtrl::SelectAllCells() {
  if (!m_bEnableSelection) return;
  SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

void CGridCtrl::SelectCells(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || IsCellFixed(currentCell.row, currentCell.col)) return;
  const int row = currentCell.row, col = currentCell.col;
  const CCellID& start = m_SelectionStartCell;
  SetSelectedRange(std::min(start.row, row), std::min(start.col, col), std::max(start.row, row),
                   std::max(start.col, col), bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectRows(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.row < m_nFixedRows) return;
  if (m_bListMode && m_bSingleRowSelection)
    SetSelectedRange(currentCell.row, m_nFixedCols, currentCell.row, m_nCols - 1, bForceRedraw, bSelectCells);
  else
    SetSelectedRange(std::min(m_SelectionStartCell.row, currentCell.row), m_nFixedCols,
                     std::max(m_SelectionStartCell.row, currentCell.row), m_nCols - 1, bForceRedraw, bSelectCells);
}

void CGridCtrl::SelectColumns(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
  if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.col < m_nFixedCols) return;
  if (m_bSingleColSelection)
    SetSelectedRange(m_nFixedRows, currentCell.col, m_nRows - 1, currentCell.col, bForceRedraw, bSelectCells);
  else
    SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, currentCell.col), m_nRows - 1,
                     std::max(m_SelectionStartCell.col, currentCell.col), bForceRedraw, bSelectCells);
}

void CGridCtrl::OnSelecting(const CCellID& currentCell) {
  OnCellSelecting(currentCell.row, currentCell.col);
  if (!m_bEnableSelection) return;
  switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(currentCell, FALSE, TRUE); break;
    case MOUSE_SELECT_ROW: SelectRows(currentCell, FALSE, TRUE); break;
    case MOUSE_SELECT_CELLS: SelectCells(currentCell, FALSE, TRUE); break;
    default: break;
  }
}

BOOL CGridCtrl::GetNextFocusableCell(const CCellID& from, int dRow, int dCol, CCellID& result, BOOL bFocusableOnly) {
  if ((dRow == 0 && dCol == 0) || m_nRows <= m_nFixedRows || m_nCols <= m_nFixedCols) return FALSE;
  CCellID cell = from;
  // One full round at most, wherever the walk starts.
  const long long limit =
      static_cast<long long>(m_nRows - m_nFixedRows + 1) * static_cast<long long>(m_nCols - m_nFixedCols + 1) + 2;
  for (long long step = 0; step < limit; ++step) {
    cell.row += dRow;
    cell.col += dCol;
    if (cell.col >= m_nCols) {
      cell.col = m_nFixedCols;
      cell.row++;
    }
    if (cell.row >= m_nRows) cell.row = m_nFixedRows;
    if (cell.col < m_nFixedCols) {
      cell.col = m_nCols - 1;
      cell.row--;
    }
    if (cell.row < m_nFixedRows) cell.row = m_nRows - 1;
    if (cell == from) return FALSE;
    if (GetRowHeight(cell.row) == 0 || GetColumnWidth(cell.col) == 0) continue;
    if (bFocusableOnly) {
      CGridCellBase* pCell = GetCell(cell.row, cell.col);
      if (!pCell || !pCell->IsFocusable()) continue;
    }
    result = cell;
    return TRUE;
  }
  return FALSE;
}

CCellID CGridCtrl::GetNextItem(CCellID& cell, int nFlags) const {
  auto matches = [&](int row, int col) {
    const UINT state = GetItemState(row, col);
    if (nFlags & state & (GVNI_FOCUSED | GVNI_SELECTED | GVNI_DROPHILITED | GVNI_READONLY | GVNI_FIXED)) return true;
    return (nFlags & GVNI_MODIFIED) && (state & GVIS_MODIFIED);
  };
  if ((nFlags & GVNI_ALL) == GVNI_ALL || (nFlags & GVNI_AREA) == GVNI_AREA) {
    const bool area = (nFlags & GVNI_ALL) != GVNI_ALL;
    int row = cell.row, col = cell.col + 1;
    if (row <= 0) row = m_nFixedRows;
    for (; row < m_nRows; ++row) {
      if (col <= 0) col = m_nFixedCols;
      for (; col < m_nCols; ++col)
        if (matches(row, col)) return CCellID(row, col);
      col = area ? cell.col + 1 : m_nFixedCols;
    }
    return CCellID(-1, -1);
  }
  if (nFlags & GVNI_ABOVE) {
    for (int row = cell.row - 1; row >= m_nFixedRows; --row)
      if (matches(row, cell.col)) return CCellID(row, cell.col);
  } else if (nFlags & GVNI_BELOW) {
    for (int row = cell.row + 1; row < m_nRows; ++row)
      if (matches(row, cell.col)) return CCellID(row, cell.col);
  } else if (nFlags & GVNI_TOLEFT) {
    for (int col = cell.col - 1; col >= m_nFixedCols; --col)
      if (matches(cell.row, col)) return CCellID(cell.row, col);
  } else if (nFlags & GVNI_TORIGHT) {
    for (int col = cell.col + 1; col < m_nCols; ++col)
      if (matches(cell.row, col)) return CCellID(cell.row, col);
  }
  return CCellID(-1, -1);
}

// ---------------------------------------------------------------------------
// Keyboard

UINT CGridCtrl::OnGetDlgCode() {
  UINT nCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (m_bHandleTabKey && !IsCtrlPressed()) nCode |= DLGC_WANTTAB;
  return nCode;
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsCtrlPressed() && m_MouseMode == MOUSE_NOTHING && nChar != VK_ESCAPE && !(m_bHandleTabKey && nChar == VK_TAB)) {
    const bool editorOpen = ::GetDlgItem(m_hWnd, IDC_INPLACE_CONTROL) != nullptr;
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nChar);
    // The characters ! " # $ % & ' ( share their codes with the page, Home,
    // End and arrow keys, for which a new editor only selects its text: the
    // typed character must still replace it.
    HWND hEditor = ::GetDlgItem(m_hWnd, IDC_INPLACE_CONTROL);
    if (!editorOpen && hEditor && nChar >= 0x21 && nChar <= 0x28) ::PostMessageA(hEditor, WM_CHAR, nChar, 0);
  }
  CWnd::OnChar(nChar, nRepCnt, nFlags);
}

LRESULT CGridCtrl::OnImeChar(WPARAM wCharCode, LPARAM) {
  if (!IsCtrlPressed() && m_MouseMode == MOUSE_NOTHING && wCharCode != VK_ESCAPE)
    OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), static_cast<UINT>(wCharCode));
  return 0;
}

void CGridCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { CWnd::OnSysKeyDown(nChar, nRepCnt, nFlags); }

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!IsValid(m_idCurrentCell)) {
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  const CCellID focus = m_idCurrentCell;
  CCellID next = focus;
  bool bHorzScrollAction = false, bVertScrollAction = false;

  if (IsCtrlPressed()) {
    switch (nChar) {
      case VK_INSERT:
      case 'C': OnEditCopy(); break;
      case 'A': OnEditSelectAll(); break;
      case 'V': OnEditPaste(); break;
      case 'X': OnEditCut(); break;
      default: break;
    }
  }
  if (IsShiftPressed() && nChar == VK_INSERT) {
    OnEditPaste();
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }

  // The next cell in a direction: a focusable one, else any visible one.
  auto step = [&](int dRow, int dCol) {
    CCellID found;
    if (GetNextFocusableCell(focus, dRow, dCol, found, TRUE) || GetNextFocusableCell(focus, dRow, dCol, found, FALSE))
      next = found;
  };

  switch (nChar) {
    case VK_SPACE:
      if (CGridCellBase* pCell = GetCell(focus.row, focus.col)) pCell->OnSpaceKey();
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
    case VK_DELETE:
      CutSelectedText();
      break;
    case VK_DOWN:
    case VK_UP:
      step(nChar == VK_DOWN ? 1 : -1, 0);
      next.col = focus.col;
      break;
    case VK_RIGHT:
    case VK_LEFT:
      step(0, nChar == VK_RIGHT ? 1 : -1);
      next.row = focus.row;
      break;
    case VK_TAB:
      if (m_bCallTabHook && OnTabKey(focus.row, focus.col, IsShiftPressed())) return;
      step(0, IsShiftPressed() ? -1 : 1);
      break;
    case VK_NEXT:
    case VK_PRIOR: {
      const CCellID oldTopLeft = GetTopleftNonFixedCell();
      SendMessage(WM_VSCROLL, nChar == VK_NEXT ? SB_PAGEDOWN : SB_PAGEUP, 0);
      bVertScrollAction = true;
      const int moved = GetTopleftNonFixedCell().row - oldTopLeft.row;
      if (nChar == VK_NEXT)
        next.row = moved ? std::min(next.row + moved, m_nRows - 1) : m_nRows - 1;
      else
        next.row = moved ? std::max(next.row + moved, m_nFixedRows) : m_nFixedRows;
      break;
    }
    case VK_HOME:
      if (IsCtrlPressed()) {
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        SendMessage(WM_HSCROLL, SB_LEFT, 0);
        next.row = m_nFixedRows;
        bVertScrollAction = true;
      } else {
        SendMessage(WM_HSCROLL, SB_LEFT, 0);
      }
      next.col = m_nFixedCols;
      while (next.col < m_nCols - 1 && GetColumnWidth(next.col) == 0) next.col++;
      while (next.row < m_nRows - 1 && GetRowHeight(next.row) == 0) next.row++;
      bHorzScrollAction = true;
      break;
    case VK_END:
      if (IsCtrlPressed()) {
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        next.row = m_nRows - 1;
        bVertScrollAction = true;
      } else {
        SendMessage(WM_HSCROLL, SB_RIGHT, 0);
      }
      next.col = m_nCols - 1;
      while (next.col > m_nFixedCols + 1 && GetColumnWidth(next.col) == 0) next.col--;
      while (next.row > m_nFixedRows + 1 && GetRowHeight(next.row) == 0) next.row--;
      bHorzScrollAction = true;
      break;
    case VK_F2:
      OnEditCell(focus.row, focus.col, CPoint(-1, -1), VK_LBUTTON);
      break;
    default:
      CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
  }

  if (next != m_idCurrentCell) {
    if (m_MouseMode == MOUSE_NOTHING) {
      m_PrevSelectedCellMap.clear();
      m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
      if (!IsShiftPressed() || nChar == VK_TAB) m_SelectionStartCell = next;
      SendMessageToParent(next.row, next.col, GVN_SELCHANGING);
      OnSelecting(next);
      SendMessageToParent(next.row, next.col, GVN_SELCHANGED);
      m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    if (!IsCellVisible(next)) {
      switch (nChar) {
        case VK_RIGHT: SendMessage(WM_HSCROLL, SB_LINERIGHT, 0); bHorzScrollAction = true; break;
        case VK_LEFT: SendMessage(WM_HSCROLL, SB_LINELEFT, 0); bHorzScrollAction = true; break;
        case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); bVertScrollAction = true; break;
        case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, 0); bVertScrollAction = true; break;
        case VK_TAB:
          SendMessage(WM_HSCROLL, IsShiftPressed() ? SB_LINELEFT : SB_LINERIGHT, 0);
          bHorzScrollAction = true;
          break;
        default: break;
      }
      EnsureVisible(next);
      Invalidate();
    }
    EnsureVisible(next);
    if (bHorzScrollAction) SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    if (bVertScrollAction) SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
  }
  OnKeyMoved(next.row, next.col, nChar);
}

// ---------------------------------------------------------------------------
// Edit command states

void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(GetSelectedCount() > 0); }

void CGridCtrl::OnUpdateEditCut(CCmdUI* pCmdUI) { pCmdUI->Enable(IsEditable() && GetSelectedCount() > 0); }

void CGridCtrl::OnUpdateEditPaste(CCmdUI* pCmdUI) {
  const CCellID cell = GetFocusCell();
  pCmdUI->Enable(IsValid(cell) && IsCellEditable(cell) && ::IsClipboardFormatAvailable(CF_TEXT));
}

void CGridCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bEnableSelection); }
