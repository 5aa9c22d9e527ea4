#include "DlgBaseKesu.h"

#include "KesuData.h"
#include "ZUXGridCtrlKesu.h"

IMPLEMENT_DYNAMIC(CDlgBaseKesu, CDlgBase)

BEGIN_MESSAGE_MAP(CDlgBaseKesu, CDlgBase)
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgBaseKesu::CDlgBaseKesu(UINT nIDTemplate, CWnd* pParent) : CDlgBase(nIDTemplate, pParent) {}

CDlgBaseKesu::~CDlgBaseKesu() = default;

void CDlgBaseKesu::SetData(CBaseData* pData) { m_pData = dynamic_cast<CKesuData*>(pData); }

void CDlgBaseKesu::OnSize(UINT nType, int cx, int cy) { CDlgBase::OnSize(nType, cx, cy); }

void CDlgBaseKesu::BindGrid(CZUXGridCtrlKesu* pGrid, CKesuData* pData) {
  if (pGrid == nullptr) return;
  pGrid->m_pData = pData;
  pGrid->SetupGrid();
  if (pData != nullptr) pGrid->ExchangeData(FALSE);
}
