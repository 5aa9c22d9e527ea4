// The check-box cell.
#include "GridCellCheck.h"

#include <algorithm>

#include "GridCtrl.h"

IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)

CGridCellCheck::CGridCellCheck() : m_bChecked(FALSE), m_bDisabled(FALSE), m_Rect(0, 0, 0, 0) {}

void CGridCellCheck::InvalidateLastRect() {
  CGridCtrl* pGrid = GetGrid();
  if (m_Rect.IsRectEmpty() || !pGrid || !::IsWindow(pGrid->GetSafeHwnd())) return;
  pGrid->InvalidateRect(&m_Rect, TRUE);
}

BOOL CGridCellCheck::SetCheck(BOOL bChecked) {
  const BOOL bPrevious = m_bChecked;
  m_bChecked = bChecked;
  InvalidateLastRect();
  return bPrevious;
}

BOOL CGridCellCheck::SetDisabled(BOOL bDisabled) {
  const BOOL bPrevious = m_bDisabled;
  m_bDisabled = bDisabled;
  InvalidateLastRect();
  return bPrevious;
}

CRect CGridCellCheck::GetCheckPlacement(const CRect& rect) const {
  const int nSide = ::GetSystemMetrics(SM_CXHSCROLL);
  const int nInset = static_cast<int>(GetMargin()) - 1;
  CRect place(rect.left + nInset, rect.top + nInset, rect.left + nInset + nSide, rect.top + nInset + nSide);
  // A wide cell shows its box in the middle; a narrow one at its left edge.
  if (rect.Width() > nSide) {
    place.left = rect.left + nInset + (rect.Width() - nSide) / 2;
    place.right = place.left + nSide;
  }
  return place;
}

BOOL CGridCellCheck::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  const BOOL bResult = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  if (!pDC) return bResult;
  m_Rect = rect;
  CRect box = GetCheckPlacement(rect);
  box.right--;
  box.bottom--;
  UINT nState = DFCS_BUTTONCHECK;
  if (m_bChecked) nState |= DFCS_CHECKED;
  if (m_bDisabled) nState |= DFCS_INACTIVE;
  pDC->DrawFrameControl(&box, DFC_BUTTON, nState);
  return bResult;
}

BOOL CGridCellCheck::GetTextRect(LPRECT pRect) {
  const BOOL bResult = CGridCell::GetTextRect(pRect);
  const int nOffset = 2 * static_cast<int>(GetMargin()) + ::GetSystemMetrics(SM_CXHSCROLL);
  pRect->left = std::min(pRect->left + nOffset, pRect->right);
  return bResult;
}

CSize CGridCellCheck::GetCellExtent(CDC* pDC) {
  const int nExtra = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  const CSize size = CGridCell::GetCellExtent(pDC);
  return CSize(size.cx + nExtra, size.cy + nExtra);
}

void CGridCellCheck::OnClick(CPoint PointCellRelative) {
  if (m_bDisabled) return;
  // The point is relative to the cell; the box is placed in grid coordinates.
  const CPoint point = PointCellRelative + m_Rect.TopLeft();
  if (!GetCheckPlacement(m_Rect).PtInRect(point)) return;
  m_bChecked = !m_bChecked;
  InvalidateLastRect();
  if (CGridCtrl* pGrid = GetGrid()) pGrid->OnCheckClicked(GetRow(), GetCol());
}

BOOL CGridCellCheck::OnSpaceKey() {
  if (m_bDisabled) return TRUE;
  SetCheck(!m_bChecked);
  if (CGridCtrl* pGrid = GetGrid()) pGrid->OnCheckClicked(GetRow(), GetCol());
  return TRUE;
}
