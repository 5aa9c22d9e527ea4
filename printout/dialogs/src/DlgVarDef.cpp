#include "DlgVarDef.h"

IMPLEMENT_DYNAMIC(CDlgVarDef, CDlgBase)

CDlgVarDef::CDlgVarDef(CWnd* pParent) : CDlgBase(IDD_DLGVARDEF, pParent) {}

CDlgVarDef::~CDlgVarDef() = default;

BOOL CDlgVarDef::UpdateData(BOOL bSave) {
  if (!::IsWindow(GetSafeHwnd())) return TRUE;
  return CDlgBase::UpdateData(bSave);
}
