// The OLE drop target of a grid: it hands drags over the grid's own window to
// the grid's drag handlers. Nothing registers it by default, so a grid only
// accepts drops once its drop target is registered.
#pragma once

#include "afxole.h"

class CGridCtrl;

class CGridDropTarget : public COleDropTarget {
 public:
  CGridDropTarget() = default;
  ~CGridDropTarget() override = default;

  // FALSE when already registered or when `pGridCtrl` is not a grid window.
  BOOL Register(CGridCtrl* pGridCtrl);
  void Revoke();
  BOOL IsRegistered() const { return m_bRegistered; }

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

  CGridCtrl* m_pGridCtrl = nullptr;
  BOOL m_bRegistered = FALSE;

 private:
  bool IsOurs(const CWnd* pWnd) const;
};
