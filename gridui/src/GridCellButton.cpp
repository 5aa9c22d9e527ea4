// The push-button cell.
#include "GridCellButton.h"

#include "GridCtrl.h"

IMPLEMENT_DYNCREATE(CGridCellButton, CGridCell)

CGridCellButton::CGridCellButton() : m_Rect(0, 0, 0, 0) {}

BOOL CGridCellButton::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL /*bEraseBkgnd*/) {
  m_Rect = rect;
  CGridCell::Draw(pDC, nRow, nCol, rect, TRUE);
  if (!pDC) return FALSE;
  CRect button = rect;
  button.DeflateRect(1, 1);
  pDC->DrawFrameControl(&button, DFC_BUTTON, DFCS_BUTTONPUSH);
  // The text again, now on the button's face.
  return CGridCell::Draw(pDC, nRow, nCol, rect, FALSE);
}

BOOL CGridCellButton::GetTextRect(LPRECT pRect) {
  const BOOL bResult = CGridCell::GetTextRect(pRect);
  const int nMargin = static_cast<int>(GetMargin());
  pRect->left += nMargin;
  pRect->right -= nMargin;
  pRect->bottom -= nMargin;
  return bResult;
}

CSize CGridCellButton::GetCellExtent(CDC* pDC) {
  const int nExtra = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  const CSize size = CGridCell::GetCellExtent(pDC);
  return CSize(size.cx + nExtra, size.cy + nExtra);
}

void CGridCellButton::OnClick(CPoint PointCellRelative) {
  CRect button = m_Rect;
  button.DeflateRect(1, 1);
  if (!button.PtInRect(PointCellRelative + m_Rect.TopLeft())) return;
  CGridCtrl* pGrid = GetGrid();
  if (!pGrid) return;
  if (::IsWindow(pGrid->GetSafeHwnd())) pGrid->InvalidateRect(&m_Rect, TRUE);
  pGrid->OnButtonClicked(GetRow(), GetCol());
}

BOOL CGridCellButton::OnSpaceKey() {
  if (CGridCtrl* pGrid = GetGrid()) pGrid->OnButtonClicked(GetRow(), GetCol());
  return TRUE;
}
