// The printout-variables page, the first page of a module's main dialog. It
// edits the position's printout variables (or its editor document); its
// exchange with the data is the window's own, so the variables in the data
// stay as they were loaded and travel back into the document untouched.
#pragma once

#include "DlgBase.h"

class CBaseData;

constexpr UINT IDD_DLGVARDEF = 509;

class CDlgVarDef : public CDlgBase {
  DECLARE_DYNAMIC(CDlgVarDef)
 public:
  explicit CDlgVarDef(CWnd* pParent = nullptr);
  ~CDlgVarDef() override;

  void SetData(CBaseData* pData) override { m_pData = pData; }
  CBaseData* GetData() const { return m_pData; }
  // TRUE stores the page into the data, FALSE fills it from the data; the
  // result of the window's exchange. Nothing without a window.
  BOOL UpdateData(BOOL bSave = TRUE);

 protected:
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  CBaseData* m_pData = nullptr;
};
