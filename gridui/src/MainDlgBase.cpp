#include "MainDlgBase.h"

#include <cstring>

#include "FileSystem.h"
#include "PlauCtrlV2.h"
#include "ProgramDirs.h"
#include "Registry.h"
#include "VAVIR.h"
#include "ZUXGridCtrl.h"
#include "ZUXTabCtrl.h"

IMPLEMENT_DYNCREATE(CMainDlgBase, CDialog)

BEGIN_MESSAGE_MAP(CMainDlgBase, CDialog)
ON_WM_DESTROY()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CMainDlgBase::CMainDlgBase() = default;

CMainDlgBase::CMainDlgBase(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CMainDlgBase::~CMainDlgBase() = default;

BOOL CMainDlgBase::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect rect;
  GetWindowRect(&rect);
  m_nOrigWidth = rect.Width();
  m_nOrigHeight = rect.Height();
  // The host decides where the focus goes.
  return FALSE;
}

void CMainDlgBase::GetOrigSize(int* cx, int* cy) const {
  if (cx != nullptr) *cx = m_nOrigWidth;
  if (cy != nullptr) *cy = m_nOrigHeight;
}

void CMainDlgBase::SelectTab(int index, CTabCtrl* pTab) {
  if (pTab == nullptr) return;
  if (std::strcmp(pTab->GetRuntimeClass()->m_lpszClassName, "CZUXTabCtrl") == 0) {
    auto* pZuxTab = static_cast<CZUXTabCtrl*>(pTab);
    if (index == pZuxTab->GetCurPageId() && index != 0) return;
    pZuxTab->SelectPage(index);
  } else {
    if (index == pTab->GetCurSel() && index != 0) return;
    pTab->SetCurSel(index);
  }
  ShowCurrentPage();
}

CString CMainDlgBase::GetTemplatePath(LPCSTR module, LPCSTR variant) {
  CString folder = GetCommonDataDir() + "\\Vorlagen\\VQ-";
  CRegistry registry;
  CString userFolder;
  if (registry.Connect(HKEY_CURRENT_USER) && registry.OpenKey("software\\ZUX\\INI\\start", KEY_READ) &&
      registry.GetString("VorlagenDir", userFolder) && !userFolder.IsEmpty())
    folder = userFolder + "\\VQ-";
  registry.Close();
  CString path = folder + (module != nullptr ? module : "");
  if (variant != nullptr && *variant != '\0') path += CString("_") + variant;
  return path + " Vorbelegung.csx";
}

int CMainDlgBase::OpenTemplateCopy(LPCSTR module, LPCSTR variant, LPCSTR target) {
  if (target == nullptr || *target == '\0') return 0;
  const CString source = GetTemplatePath(module, variant);
  if (!CopyFileKeepStatus(target, source)) return 0;
  SetReadOnly(target, FALSE);
  return VAVIR_OpenDoc(target);
}

// ---- The plausibility jump ------------------------------------------------

namespace {

void JumpSelectTab(CMainDlgBase* pMainDlg, int tab, CTabCtrl* pTab) {
  // A message that names no page leaves the page as it is.
  if (pMainDlg == nullptr || tab < 0) return;
  pMainDlg->SelectTab(tab, pTab);
}

void JumpGotoCell(CZUXGridCtrl* pGrid, int row, int col) {
  if (pGrid != nullptr && ::IsWindow(pGrid->GetSafeHwnd())) pGrid->GotoCell(row, col);
}

void JumpRedraw(CMainDlgBase* pMainDlg) {
  if (pMainDlg != nullptr && ::IsWindow(pMainDlg->GetSafeHwnd()))
    pMainDlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The plausibility messages' jump selects the page, moves the grid to its
// cell and repaints through the framework once it is linked.
struct InstallJumpHandlers {
  InstallJumpHandlers() {
    CPlauCtrlV2::CJumpHandlers handlers;
    handlers.selectTab = &JumpSelectTab;
    handlers.gotoCell = &JumpGotoCell;
    handlers.redraw = &JumpRedraw;
    CPlauCtrlV2::SetJumpHandlers(handlers);
  }
} installJumpHandlers;

}  // namespace

// Named by gridui's link options, so that every program linking the framework
// pulls this file in, and with it the installation above.
extern "C" const char kesu_gridui_jump_handlers = 0;
