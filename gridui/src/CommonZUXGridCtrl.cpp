#include "CommonZUXGridCtrl.h"

IMPLEMENT_DYNAMIC(CCommonZUXGridCtrl, CZUXGridCtrl)

BEGIN_MESSAGE_MAP(CCommonZUXGridCtrl, CZUXGridCtrl)
END_MESSAGE_MAP()

CCommonZUXGridCtrl::CCommonZUXGridCtrl() = default;

CCommonZUXGridCtrl::~CCommonZUXGridCtrl() = default;

void CCommonZUXGridCtrl::OnCellSelecting(int nRow, int nCol) { CZUXGridCtrl::OnCellSelecting(nRow, nCol); }

void CCommonZUXGridCtrl::OnCellFocused(int nRow, int nCol) { CZUXGridCtrl::OnCellSelecting(nRow, nCol); }
