// The grid's drop target.
#include "GridDropTarget.h"

#include "GridCtrl.h"

BOOL CGridDropTarget::Register(CGridCtrl* pGridCtrl) {
  static BOOL bInProcedure = FALSE;
  if (bInProcedure || m_bRegistered || !pGridCtrl || !::IsWindow(pGridCtrl->m_hWnd)) return FALSE;
  if (!dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(pGridCtrl->m_hWnd))) return FALSE;
  bInProcedure = TRUE;
  m_pGridCtrl = pGridCtrl;
  m_bRegistered = COleDropTarget::Register(pGridCtrl);
  bInProcedure = FALSE;
  return m_bRegistered;
}

void CGridDropTarget::Revoke() {
  m_bRegistered = FALSE;
  COleDropTarget::Revoke();
}

bool CGridDropTarget::IsOurs(const CWnd* pWnd) const {
  return m_pGridCtrl && pWnd && pWnd->m_hWnd && pWnd->m_hWnd == m_pGridCtrl->m_hWnd;
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return IsOurs(pWnd) ? m_pGridCtrl->OnDragEnter(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return IsOurs(pWnd) ? m_pGridCtrl->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CGridDropTarget::OnDragLeave(CWnd* pWnd) {
  if (IsOurs(pWnd)) m_pGridCtrl->OnDragLeave();
}

BOOL CGridDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  return IsOurs(pWnd) ? m_pGridCtrl->OnDrop(pDataObject, dropEffect, point) : FALSE;
}

DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint) {
  if (!IsOurs(pWnd)) return DROPEFFECT_NONE;
  return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
