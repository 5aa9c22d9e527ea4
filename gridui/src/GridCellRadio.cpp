#include "GridCellRadio.h"

#include <algorithm>

#include "GridCtrl.h"

IMPLEMENT_DYNCREATE(CZUXGridCellRadio, CGridCell)

CZUXGridCellRadio::CZUXGridCellRadio() = default;
CZUXGridCellRadio::~CZUXGridCellRadio() = default;

CRect CZUXGridCellRadio::ButtonRect(const CRect& cell) const {
  const int side = ::GetSystemMetrics(SM_CXHSCROLL);
  const int margin = static_cast<int>(GetMargin()) - 1;
  int left = cell.left + margin;
  if (cell.Width() > side) left += (cell.Width() - side) / 2;
  const int top = cell.top + margin;
  return CRect(left, top, left + side, top + side);
}

void CZUXGridCellRadio::InvalidateLastRect() {
  CGridCtrl* pGrid = GetGrid();
  if (!m_Rect.IsRectEmpty() && pGrid != nullptr && ::IsWindow(pGrid->m_hWnd)) pGrid->InvalidateRect(&m_Rect, TRUE);
}

BOOL CZUXGridCellRadio::SetCheck(BOOL bChecked) {
  const BOOL previous = m_bChecked;
  m_bChecked = bChecked;
  InvalidateLastRect();
  return previous;
}

BOOL CZUXGridCellRadio::SetDisabled(BOOL bDisabled) {
  const BOOL previous = m_bDisabled;
  m_bDisabled = bDisabled;
  InvalidateLastRect();
  return previous;
}

BOOL CZUXGridCellRadio::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  const BOOL result = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  if (pDC == nullptr) return result;
  m_Rect = rect;
  CRect button = ButtonRect(rect);
  button.right -= 1;
  button.bottom -= 1;
  UINT state = DFCS_BUTTONRADIO;
  if (m_bChecked) state |= DFCS_CHECKED;
  if (m_bDisabled) state |= DFCS_INACTIVE;
  pDC->DrawFrameControl(&button, DFC_BUTTON, state);
  return result;
}

CSize CZUXGridCellRadio::GetCellExtent(CDC* pDC) {
  const CSize extent = CGridCell::GetCellExtent(pDC);
  const int grow = ::GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  return CSize(extent.cx + grow, extent.cy + grow);
}

BOOL CZUXGridCellRadio::GetTextRect(LPRECT pRect) {
  const BOOL result = CGridCell::GetTextRect(pRect);
  if (result && pRect != nullptr) {
    const int shift = 2 * static_cast<int>(GetMargin()) + ::GetSystemMetrics(SM_CXHSCROLL);
    pRect->left = std::min(pRect->left + shift, pRect->right);
  }
  return result;
}

BOOL CZUXGridCellRadio::OnSpaceKey() {
  if (!m_bDisabled) {
    SetCheck(!m_bChecked);
    if (CGridCtrl* pGrid = GetGrid()) pGrid->OnCheckClicked(GetRow(), GetCol());
  }
  return TRUE;
}

void CZUXGridCellRadio::OnClick(CPoint PointCellRelative) {
  if (m_bDisabled) return;
  const CPoint at = PointCellRelative + m_Rect.TopLeft();
  if (!ButtonRect(m_Rect).PtInRect(at)) return;
  m_bChecked = !m_bChecked;
  InvalidateLastRect();
  if (CGridCtrl* pGrid = GetGrid()) pGrid->OnCheckClicked(GetRow(), GetCol());
}
