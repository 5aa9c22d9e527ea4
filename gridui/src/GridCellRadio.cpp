#include "GridCellRadio.h"

IMPLEMENT_DYNCREATE(CZUXGridCellRadio, CGridCellCheck)

CZUXGridCellRadio::CZUXGridCellRadio() = default;
CZUXGridCellRadio::~CZUXGridCellRadio() = default;

BOOL CZUXGridCellRadio::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  // The check cell's placement and behaviour, a radio button's frame.
  const BOOL result = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  if (pDC == nullptr) return result;
  m_Rect = rect;
  CRect button = GetCheckPlacement(rect);
  button.right -= 1;
  button.bottom -= 1;
  UINT state = DFCS_BUTTONRADIO;
  if (m_bChecked) state |= DFCS_CHECKED;
  if (m_bDisabled) state |= DFCS_INACTIVE;
  pDC->DrawFrameControl(&button, DFC_BUTTON, state);
  return result;
}
