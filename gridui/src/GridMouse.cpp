// The grid's mouse handling: the mouse-mode state machine (selection,
// divider dragging, edit and drag preparation), clicks on the headings, the
// title tip on hover, right and double clicks; and the start and end of cell
// editing.
#include <algorithm>

#include "GridCtrl.h"

namespace {
bool IsShiftPressed() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool IsCtrlPressed() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
}  // namespace

// ---------------------------------------------------------------------------
// Divider areas: only inside the headings.

namespace {
// Whether `point` lies within `range` of a divider of the cell under it,
// along x for columns and y for rows; the first divider of index 0 does not
// count.
bool NearDivider(CGridCtrl& grid, CPoint point, bool columns, int range) {
  const CCellID cell = grid.GetCellFromPt(point);
  CPoint start;
  if (!grid.GetCellOrigin(cell, &start)) return false;
  const int along = columns ? point.x : point.y;
  const int first = columns ? start.x : start.y;
  const int end = first + (columns ? grid.GetColumnWidth(cell.col) : grid.GetRowHeight(cell.row));
  const int index = columns ? cell.col : cell.row;
  return (along - first < range && index != 0) || end - along < range;
}
}  // namespace

BOOL CGridCtrl::MouseOverColumnResizeArea(CPoint point) {
  return point.y < GetFixedRowHeight() && NearDivider(*this, point, true, m_nResizeCaptureRange);
}

BOOL CGridCtrl::MouseOverRowResizeArea(CPoint point) {
  return point.x < GetFixedColumnWidth() && NearDivider(*this, point, false, m_nResizeCaptureRange);
}

void CGridCtrl::InvertDragLine(bool vertical, CPoint point) {
  CRect client;
  GetClientRect(&client);
  CRect band = vertical ? CRect(point.x, client.top, point.x + 2, client.bottom)
                        : CRect(client.left, point.y, client.right, point.y + 2);
  CClientDC dc(this);
  dc.InvertRect(&band);
}

// ---------------------------------------------------------------------------
// Buttons

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  SetFocus();
  m_LeftClickDownPoint = point;
  m_bLMouseButtonDown = TRUE;
  m_LeftClickDownCell = GetCellFromPt(point);
  if (!IsValid(m_LeftClickDownCell)) return;

  if (!IsShiftPressed())
    m_SelectionStartCell = m_LeftClickDownCell;
  else if (!IsValid(m_SelectionStartCell))
    m_SelectionStartCell = m_idCurrentCell;

  EndEditing();
  CGridCellBase* pCell = GetCell(m_LeftClickDownCell.row, m_LeftClickDownCell.col);
  if (pCell) pCell->OnClickDown(GetPointClicked(m_LeftClickDownCell.row, m_LeftClickDownCell.col, point));

  CRect textRect;
  bool inTextRect = false;
  if (pCell && GetCellRect(m_LeftClickDownCell, &textRect)) {
    pCell->GetTextRect(&textRect);
    inTextRect = textRect.PtInRect(point) != FALSE;
  }

  if (m_LeftClickDownCell == m_idCurrentCell && !IsCtrlPressed() && inTextRect &&
      IsCellEditable(m_LeftClickDownCell)) {
    m_MouseMode = MOUSE_PREPARE_EDIT;
    return;
  }
  if (IsCellSelected(m_LeftClickDownCell)) {
    if (IsCtrlPressed()) {
      SetFocusCell(m_LeftClickDownCell);
      if (m_bListMode)
        SelectRows(m_LeftClickDownCell, TRUE, FALSE);
      else
        SelectCells(m_LeftClickDownCell, TRUE, FALSE);
      return;
    }
    if (m_bAllowDragAndDrop) m_MouseMode = MOUSE_PREPARE_DRAG;
  } else if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
    if (!IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col))
      SetFocusCell(m_LeftClickDownCell);
    else
      SetFocusCell(-1, -1);
  }

  SetCapture();

  if (m_MouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
      ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
      ::SetCursor(::LoadCursorA(nullptr, IDC_SIZENS));
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    }
  }

  CRect rect;
  GetClientRect(&rect);
  if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
    const bool columns = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
    m_MouseMode = columns ? MOUSE_SIZING_COL : MOUSE_SIZING_ROW;
    CCellID& cell = m_LeftClickDownCell;
    CPoint start;
    if (!GetCellOrigin(cell, &start)) return;
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int last = columns ? m_nCols - 1 : m_nRows - 1;
    const int lastSize = columns ? GetColumnWidth(last) : GetRowHeight(last);
    const int along = columns ? point.x : point.y;
    const int edge = columns ? visible.right : visible.bottom;
    // A last column narrower than the capture range is taken by its right border.
    const bool lastTiny = lastSize < m_nResizeCaptureRange && along >= edge - m_nResizeCaptureRange;
    int& index = columns ? cell.col : cell.row;
    if (lastTiny) index = last;
    const int startAlong = columns ? start.x : start.y;
    const bool nearStart = along - startAlong < m_nResizeCaptureRange;
    const BOOL unhide = columns ? m_bHiddenColUnhide : m_bHiddenRowUnhide;
    if (!unhide && !lastTiny) {
      // Hidden ones cannot be dragged open: the divider is the nearest shown one's.
      int probe = nearStart ? index - 1 : index;
      while (probe >= 0 && (columns ? GetColumnWidth(probe) : GetRowHeight(probe)) == 0) --probe;
      if (probe < 0) return;
      index = probe;
    } else if (nearStart && !lastTiny && index > 0) {
      index--;
    }
    InvertDragLine(columns, point);
    if (!GetCellOrigin(cell, &start)) return;
    // Where hiding is allowed the divider may reach the left (top) edge.
    const int inset = (columns ? m_bAllowColHide : m_bAllowRowHide) ? 0 : 1;
    CRect clip = rect;
    if (columns) {
      clip.left = start.x + inset;
      clip.right = clip.left + rect.Width() - GetFixedColumnWidth();
    } else {
      clip.top = start.y + inset;
      clip.bottom = clip.top + rect.Height() - GetFixedRowHeight();
    }
    ClientToScreen(&clip);
    ::ClipCursor(&clip);
  } else if (m_MouseMode != MOUSE_PREPARE_DRAG) {
    SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
    m_PrevSelectedCellMap.clear();
    if (IsCtrlPressed()) m_PrevSelectedCellMap = m_SelectedCellMap;
    if (m_LeftClickDownCell.row < m_nFixedRows) {
      OnFixedRowClick(m_LeftClickDownCell);
    } else if (m_LeftClickDownCell.col < m_nFixedCols) {
      OnFixedColumnClick(m_LeftClickDownCell);
    } else {
      m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
      OnSelecting(m_LeftClickDownCell);
      m_nTimerID = SetTimer(kSelectionTimerId, static_cast<UINT>(m_nTimerInterval), nullptr);
    }
  }
  m_LastMousePoint = point;
  (void)nFlags;
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell) {
  if (!IsValid(cell) || !m_bFixedColumnSelection) return;
  m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
  OnSelecting(cell);
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  CRect rect;
  GetClientRect(&rect);
  if (!rect.PtInRect(point) && m_MouseMode != MOUSE_DRAGGING) return;

  if (!m_bLMouseButtonDown || m_MouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
      if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE));
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
      if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) ::SetCursor(::LoadCursorA(nullptr, IDC_SIZENS));
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
    } else if (m_MouseMode != MOUSE_NOTHING) {
      ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
      m_MouseMode = MOUSE_NOTHING;
    }

    const CCellID idCurrentCell = GetCellFromPt(point);
    CGridCellBase* pCell = IsValid(idCurrentCell) ? GetCell(idCurrentCell.row, idCurrentCell.col) : nullptr;
    if (pCell && (!m_bVirtualMode || m_bTitleTips)) pCell->OnMouseOver();
    if (m_bTitleTips && pCell) {
      CString tip = GetCellTipText(idCurrentCell.row, idCurrentCell.col);
      if (tip.IsEmpty()) tip = pCell->GetTipText();
      CRect cellRect, tipRect;
      if (!m_bRMouseButtonDown && !tip.IsEmpty() && !pCell->IsEditing() && GetCellRect(idCurrentCell, &cellRect)) {
        tipRect = cellRect;
        if (pCell->GetTipTextRect(&tipRect)) {
          m_TitleTip.SetParentWnd(this);
          m_TitleTip.Show(tipRect, tip, 0, &cellRect, pCell->GetFont(), m_crTTipTextClr, m_crTTipBackClr);
        }
      }
    }
    m_LastMousePoint = point;
    return;
  }

  if (!IsValid(m_LeftClickDownCell)) {
    m_LastMousePoint = point;
    return;
  }

  if (m_bLMouseButtonDown) {
    switch (m_MouseMode) {
      case MOUSE_SELECT_ALL:
      case MOUSE_SELECT_COL:
      case MOUSE_SELECT_ROW:
      case MOUSE_SELECT_CELLS: {
        const CCellID idCurrentCell = GetCellFromPt(point);
        if (!IsValid(idCurrentCell)) break;
        if (idCurrentCell != m_idCurrentCell) {
          OnSelecting(idCurrentCell);
          if (idCurrentCell.row >= m_nFixedRows && idCurrentCell.col >= m_nFixedCols)
            SetFocusCell(idCurrentCell);
          else if (m_MouseMode == MOUSE_SELECT_COL || m_MouseMode == MOUSE_SELECT_ROW)
            SetFocusCell(std::max(idCurrentCell.row, m_nFixedRows), std::max(idCurrentCell.col, m_nFixedCols));
        }
        break;
      }
      case MOUSE_SIZING_COL:
        InvertDragLine(true, m_LastMousePoint);
        InvertDragLine(true, point);
        break;
      case MOUSE_SIZING_ROW:
        InvertDragLine(false, m_LastMousePoint);
        InvertDragLine(false, point);
        break;
      case MOUSE_PREPARE_EDIT:
      case MOUSE_PREPARE_DRAG:
        m_MouseMode = MOUSE_PREPARE_DRAG;
        OnBeginDrag();
        break;
      default:
        break;
    }
  }
  m_LastMousePoint = point;
  (void)nFlags;
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnLButtonUp(nFlags, point);
  m_bLMouseButtonDown = FALSE;
  ::ClipCursor(nullptr);
  if (::GetCapture() == m_hWnd) {
    ::ReleaseCapture();
    KillTimer(kSelectionTimerId);
    m_nTimerID = 0;
  }

  const CPoint pointClickedRel = GetPointClicked(m_idCurrentCell.row, m_idCurrentCell.col, point);
  switch (m_MouseMode) {
    case MOUSE_PREPARE_EDIT:
      OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, pointClickedRel, VK_LBUTTON);
      break;
    case MOUSE_PREPARE_DRAG: {
      if (CGridCellBase* pCell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col)) pCell->OnClick(pointClickedRel);
      SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
      SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
      ResetSelectedRange();
      SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
      break;
    }
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW: {
      const bool columns = m_MouseMode == MOUSE_SIZING_COL;
      InvertDragLine(columns, m_LastMousePoint);
      if (m_LeftClickDownPoint != point && (point.x != 0 || point.y != 0)) {
        CPoint start;
        if (GetCellOrigin(m_LeftClickDownCell, &start)) {
          const BOOL allowHide = columns ? m_bAllowColHide : m_bAllowRowHide;
          const int size = std::max(columns ? point.x - start.x : point.y - start.y, allowHide ? 0 : 1);
          if (columns)
            SetColumnWidth(m_LeftClickDownCell.col, size);
          else
            SetRowHeight(m_LeftClickDownCell.row, size);
          ResetScrollBars();
          Invalidate();
        }
      }
      break;
    }
    default: {
      SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
      if (CGridCellBase* pCell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col)) pCell->OnClick(pointClickedRel);
      SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
      break;
    }
  }

  // With edit on the first click, one click on an editable cell opens it:
  // the press and release run again, now on the focus cell. They run in the
  // mode the first release left, so a prepared drag stays one.
  if (m_bEditOnFirstClick && m_MouseMode != MOUSE_PREPARE_EDIT && IsValid(m_LeftClickDownCell) &&
      IsCellEditable(m_LeftClickDownCell) && !IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) {
    m_bEditOnFirstClick = FALSE;
    OnLButtonDown(nFlags, point);
    OnLButtonUp(nFlags, point);
    m_bEditOnFirstClick = TRUE;
  }

  m_MouseMode = MOUSE_NOTHING;
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  if (!IsValid(m_LeftClickDownCell)) return;
  CWnd* pOwner = GetOwner();
  if (pOwner && ::IsWindow(pOwner->m_hWnd))
    pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) {
    CWnd::OnLButtonDblClk(nFlags, point);
    return;
  }
  // The release before a double click ended the hover over a divider; the
  // mouse has not moved since.
  if (m_MouseMode == MOUSE_NOTHING) {
    if (m_bAllowColumnResize && MouseOverColumnResizeArea(point))
      m_MouseMode = MOUSE_OVER_COL_DIVIDE;
    else if (m_bAllowRowResize && MouseOverRowResizeArea(point))
      m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
  }
  if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
    const bool columns = m_MouseMode == MOUSE_OVER_COL_DIVIDE;
    CPoint start;
    if (GetCellOrigin(cell, &start)) {
      int index = columns ? cell.col : cell.row;
      if ((columns ? point.x - start.x : point.y - start.y) < m_nResizeCaptureRange) index--;
      while (index >= 0 && (columns ? GetColumnWidth(index) : GetRowHeight(index)) == 0) index--;
      if (index >= 0) {
        if (columns)
          AutoSizeColumn(index, m_nAutoSizeColumnStyle, TRUE);
        else
          AutoSizeRow(index, TRUE);
        Invalidate();
      }
    }
  } else if (m_MouseMode == MOUSE_NOTHING) {
    CRect textRect;
    CGridCellBase* pCell = GetCell(cell.row, cell.col);
    bool inText = false;
    if (pCell && GetCellRect(cell, &textRect)) {
      pCell->GetTextRect(&textRect);
      inText = textRect.PtInRect(point) != FALSE;
    }
    const CPoint relative = GetPointClicked(cell.row, cell.col, point);
    if (!IsCellFixed(cell.row, cell.col) && inText && IsValid(m_LeftClickDownCell) &&
        IsCellEditable(m_LeftClickDownCell)) {
      OnEditCell(cell.row, cell.col, relative, VK_LBUTTON);
    } else if (m_bListMode && !IsCellFixed(cell.row, cell.col) && inText) {
      OnEditCell(cell.row, cell.col, relative, VK_LBUTTON);
    }
    if ((pCell = GetCell(cell.row, cell.col)) != nullptr) pCell->OnDblClick(relative);
    SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
  }
  if (m_MouseMode == MOUSE_OVER_COL_DIVIDE || m_MouseMode == MOUSE_OVER_ROW_DIVIDE) m_MouseMode = MOUSE_NOTHING;
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  CWnd::OnRButtonDown(nFlags, point);
  m_bRMouseButtonDown = TRUE;
}

void CGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  CWnd::OnRButtonUp(nFlags, point);
  m_bRMouseButtonDown = FALSE;
  const CCellID focusCell = GetCellFromPt(point);
  EndEditing();
  if (!IsValid(focusCell)) {
    SendMessageToParent(-1, -1, NM_RCLICK);
    return;
  }
  SetFocusCell(-1, -1);
  const CCellID clamped(std::max(focusCell.row, m_nFixedRows), std::max(focusCell.col, m_nFixedCols));
  OnSelecting(clamped);
  SetFocusCell(clamped);
  if (CGridCellBase* pCell = GetCell(focusCell.row, focusCell.col))
    pCell->OnRClick(GetPointClicked(focusCell.row, focusCell.col, point));
  SendMessageToParent(focusCell.row, focusCell.col, NM_RCLICK);
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest != HTCLIENT) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  switch (m_MouseMode) {
    case MOUSE_OVER_COL_DIVIDE: ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE)); return TRUE;
    case MOUSE_OVER_ROW_DIVIDE: ::SetCursor(::LoadCursorA(nullptr, IDC_SIZENS)); return TRUE;
    case MOUSE_DRAGGING: return TRUE;
    default: break;
  }
  if (!m_bVirtualMode) {
    const DWORD pos = ::GetMessagePos();
    CPoint pt(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
    ScreenToClient(&pt);
    const CCellID cell = GetCellFromPt(pt);
    if (CGridCellBase* pCell = IsValid(cell) ? GetCell(cell.row, cell.col) : nullptr) return pCell->OnSetCursor();
  }
  ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
  return TRUE;
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd && pWnd->m_hWnd == m_hWnd) return;
  if (m_nTimerID != 0) {
    KillTimer(kSelectionTimerId);
    m_nTimerID = 0;
  }
  if (m_MouseMode == MOUSE_DRAGGING) m_MouseMode = MOUSE_NOTHING;
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kSelectionTimerId) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // A selection dragged past an edge scrolls and extends.
  DWORD pos = ::GetMessagePos();
  CPoint pt(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
  ScreenToClient(&pt);
  CRect rect;
  GetClientRect(&rect);
  const int nFixedRowHeight = GetFixedRowHeight();
  const int nFixedColWidth = GetFixedColumnWidth();
  auto clampX = [&](int x) { return std::clamp(x, nFixedColWidth, std::max(nFixedColWidth, static_cast<int>(rect.right) - 1)); };
  auto clampY = [&](int y) { return std::clamp(y, nFixedRowHeight, std::max(nFixedRowHeight, static_cast<int>(rect.bottom) - 1)); };
  auto extendTo = [&](UINT key, CPoint at) {
    SendMessage(WM_KEYDOWN, key, 0);
    const CCellID cell = GetCellFromPt(at);
    if (IsValid(cell)) {
      OnSelecting(cell);
      SetFocusCell(cell);
    }
  };
  if (pt.y > rect.bottom) extendTo(VK_DOWN, CPoint(clampX(pt.x), rect.bottom - 1));
  else if (pt.y < nFixedRowHeight) extendTo(VK_UP, CPoint(clampX(pt.x), nFixedRowHeight + 1));
  if (pt.x > rect.right) extendTo(VK_RIGHT, CPoint(rect.right - 1, clampY(pt.y)));
  else if (pt.x < nFixedColWidth) extendTo(VK_LEFT, CPoint(nFixedColWidth + 1, clampY(pt.y)));
}

// ---------------------------------------------------------------------------
// Editing

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
  if (m_bTitleTips) m_TitleTip.Hide();
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  EnsureVisible(nRow, nCol);
  if (!IsCellVisible(nRow, nCol)) return;
  CRect rect;
  if (!GetCellRect(nRow, nCol, &rect)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
  if (CGridCellBase* pCell = GetCell(nRow, nCol)) pCell->Edit(nRow, nCol, rect, point, IDC_INPLACE_CONTROL, nChar);
}

void CGridCtrl::EndEditing() {
  if (!IsValid(m_idCurrentCell)) return;
  if (CGridCellBase* pCell = GetCell(m_idCurrentCell.row, m_idCurrentCell.col)) pCell->EndEdit();
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (!::IsWindow(m_hWnd) || !pNMHDR) return;
  GV_DISPINFO* pgvDispInfo = reinterpret_cast<GV_DISPINFO*>(pNMHDR);
  GV_ITEM* pgvItem = &pgvDispInfo->item;
  OnEndEditCell(pgvItem->row, pgvItem->col, pgvItem->strText);
  UINT key = static_cast<UINT>(pgvItem->lParam);
  if (key == VK_RETURN) key = m_nEnterKeySubstitute;
  else if (!IsEditNavigationKey(key)) return;  // Escape, a click elsewhere: editing stops
  OnKeyDown(key, 0, 0);
  OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), key);
}

void CGridCtrl::StoreCheckedText(int nRow, int nCol, LPCSTR strText, const CString& strOldText) {
  // The new text stays only when the cell and the owner accept it.
  SetItemText(nRow, nCol, strText);
  if (ValidateEdit(nRow, nCol, strText) && SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
    SetModified(TRUE, nRow, nCol);
    RedrawCell(nRow, nCol);
  } else {
    SetItemText(nRow, nCol, strOldText);
  }
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
  const CString strCurrentText = GetItemText(nRow, nCol);
  if (strCurrentText != str) StoreCheckedText(nRow, nCol, str, strCurrentText);
  if (CGridCellBase* pCell = GetCell(nRow, nCol)) pCell->OnEndEdit();
}

BOOL CGridCtrl::ValidateEdit(int nRow, int nCol, LPCSTR str) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell ? pCell->ValidateEdit(str) : TRUE;
}

void CGridCtrl::ValidateAndModifyCellContents(int nRow, int nCol, LPCSTR strText) {
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
  const CString strCurrentText = GetItemText(nRow, nCol);
  if (strCurrentText == (strText ? strText : "")) return;
  StoreCheckedText(nRow, nCol, strText, strCurrentText);
}

BOOL CGridCtrl::IsItemEditing(int nRow, int nCol) {
  CGridCellBase* pCell = GetCell(nRow, nCol);
  return pCell ? pCell->IsEditing() : FALSE;
}

// ---------------------------------------------------------------------------
// Sizing one column or row to its cells

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll) {
  if (nCol < 0 || nCol >= m_nCols || GetColumnWidth(nCol) == 0) return FALSE;
  if (nAutoSizeStyle == GVS_DEFAULT) nAutoSizeStyle = m_nAutoSizeColumnStyle;
  const int nStartRow = (nAutoSizeStyle & GVS_HEADER) ? 0 : m_nFixedRows;
  const int nEndRow = (nAutoSizeStyle & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(nStartRow, nCol, nEndRow, nCol));
  HDC hdc = ::GetDC(m_hWnd);
  CDC* pDC = hdc ? CDC::FromHandle(hdc) : nullptr;
  int width = 0;
  for (int row = nStartRow; row <= nEndRow; ++row)
    if (CGridCellBase* pCell = GetCell(row, nCol)) width = std::max(width, static_cast<int>(pCell->GetCellExtent(pDC).cx));
  if (hdc) ::ReleaseDC(m_hWnd, hdc);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  SetColumnWidth(nCol, width);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll) {
  if (nRow < 0 || nRow >= m_nRows || GetRowHeight(nRow) == 0) return FALSE;
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(nRow, 0, nRow, m_nCols - 1));
  HDC hdc = ::GetDC(m_hWnd);
  CDC* pDC = hdc ? CDC::FromHandle(hdc) : nullptr;
  int height = 0;
  for (int col = 0; col < m_nCols; ++col)
    if (CGridCellBase* pCell = GetCell(nRow, col)) height = std::max(height, static_cast<int>(pCell->GetCellExtent(pDC).cy));
  if (hdc) ::ReleaseDC(m_hWnd, hdc);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  SetRowHeight(nRow, height);
  if (bResetScroll) ResetScrollBars();
  return TRUE;
}
