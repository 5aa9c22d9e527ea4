// The combo-box cell.
#include "GridCellCombo.h"

#include "GridCtrl.h"

IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)

CGridCellCombo::CGridCellCombo() : m_dwStyle(CBS_DROPDOWN) {}

void CGridCellCombo::SetOptions(const CStringArray& ar) {
  m_Strings.RemoveAll();
  for (INT_PTR i = 0; i < ar.GetSize(); ++i) m_Strings.Add(ar[i]);
}

int CGridCellCombo::GetOptions(CStringArray& ar) const {
  ar.RemoveAll();
  for (INT_PTR i = 0; i < m_Strings.GetSize(); ++i) ar.Add(m_Strings[i]);
  return static_cast<int>(m_Strings.GetSize());
}

BOOL CGridCellCombo::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  CGridCtrl* pGrid = GetGrid();
  if (!pGrid || !pDC) return FALSE;
  const int nButtonHeight = ::GetSystemMetrics(SM_CYHSCROLL);
  CRect button;
  const bool bShowButton = pGrid->IsCellEditable(nRow, nCol) && !IsEditing() && nButtonHeight < rect.Width() &&
                           nButtonHeight < rect.Height();
  if (bShowButton) {
    button = CRect(rect.right - ::GetSystemMetrics(SM_CXVSCROLL), rect.top, rect.right, rect.top + nButtonHeight);
    rect.right = button.left;
  }
  BOOL bResult;
  if (IsEditing()) {
    // Nothing shows behind the open list.
    const CString strSaved = m_strText;
    m_strText.Empty();
    bResult = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
    m_strText = strSaved;
  } else {
    bResult = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
  }
  if (bShowButton) pDC->DrawFrameControl(&button, DFC_SCROLL, DFCS_SCROLLDOWN);
  return bResult;
}

CSize CGridCellCombo::GetCellExtent(CDC* pDC) {
  const CSize size = CGridCell::GetCellExtent(pDC);
  return CSize(size.cx + ::GetSystemMetrics(SM_CXVSCROLL), size.cy + ::GetSystemMetrics(SM_CYHSCROLL));
}

BOOL CGridCellCombo::Edit(int nRow, int nCol, CRect rect, CPoint /*point*/, UINT nID, UINT nChar) {
  CGridCtrl* pGrid = GetGrid();
  if (m_bEditing || !pGrid || !::IsWindow(pGrid->GetSafeHwnd())) return m_bEditing;
  m_bEditing = TRUE;
  auto* pList = new CInPlaceList(pGrid, rect, m_dwStyle, nID, nRow, nCol, GetTextClr(), GetBackClr(), m_Strings,
                                 GetText(), nChar, pGrid);
  if (!::IsWindow(pList->GetSafeHwnd())) {
    // Without a window nothing deletes the list; the cell is not left
    // editing with nothing to end it.
    delete pList;
    m_bEditing = FALSE;
    return FALSE;
  }
  m_pEditWnd = pList;
  m_hEditWnd = pList->GetSafeHwnd();
  return TRUE;
}

CInPlaceList* CGridCellCombo::GetInPlaceList() const { return dynamic_cast<CInPlaceList*>(CGridCell::GetEditWnd()); }

void CGridCellCombo::EndEdit() {
  if (CInPlaceList* pList = GetInPlaceList()) pList->EndEdit();
}

CWnd* CGridCellCombo::GetEditWnd() const {
  CInPlaceList* pList = GetInPlaceList();
  if (!pList || (m_dwStyle & 3) == CBS_DROPDOWNLIST) return nullptr;
  return ::IsWindow(pList->m_edit.GetSafeHwnd()) ? &pList->m_edit : nullptr;
}
