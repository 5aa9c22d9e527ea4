#include "KesuPreviewDlg.h"

#include "HostInterface.h"
#include "KesuData.h"
#include "KesuDlg.h"
#include "TreloManager.h"
#include "handletable.h"

IMPLEMENT_DYNAMIC(CKesuPreviewDlg, CDlgBaseKesu)

BEGIN_MESSAGE_MAP(CKesuPreviewDlg, CDlgBaseKesu)
ON_WM_DESTROY()
ON_WM_SIZE()
ON_NOTIFY(TCN_SELCHANGE, CKesuPreviewDlg::IDC_TAB, &CKesuPreviewDlg::OnSelchangeTab)
END_MESSAGE_MAP()

namespace {

constexpr const char* kCatalogue = "ZUX Eingabe";
constexpr const char* kModule = "tragon_i_kesu";
constexpr const char* kContext = "KesuPreview";

constexpr const char* kTabTexts[CKesuPreviewDlg::kTabCount] = {"3D - Ansicht", "2D - Ansicht", "Vorschau Ausgabe",
                                                               "Ergebnis Ausgabe"};
constexpr const char* kHelpNames[CKesuPreviewDlg::kTabCount] = {"Kesu3DDlg.rtf", "Kesu2DDlg.rtf", "KesuRtfDlg.rtf",
                                                                "KesuResuDlg.rtf"};
constexpr int kPrintoutTab = 2;

CString Translate(LPCSTR text) { return CString(TRELO_Translate(kCatalogue, kModule, kContext, text)); }

}  // namespace

CKesuPreviewDlg::CKesuPreviewDlg(CWnd* pParent) : CDlgBaseKesu(IDD, pParent) {}

CKesuPreviewDlg::~CKesuPreviewDlg() = default;

void CKesuPreviewDlg::DoDataExchange(CDataExchange* pDX) {
  CDlgBaseKesu::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TAB, m_Tab);
  DDX_Control(pDX, IDC_PRINT, m_btnPrint);
  DDX_Control(pDX, IDC_EDIT, m_btnEdit);
}

BOOL CKesuPreviewDlg::OnInitDialog() {
  CDlgBaseKesu::OnInitDialog();
  TRELO_HWNDTranslate(kCatalogue, kModule, kContext, m_hWnd);
  if (CWnd* frame = GetDlgItem(IDC_PAGE_FRAME)) frame->ShowWindow(SW_HIDE);
  for (int tab = 0; tab < kTabCount; ++tab) m_Tab.InsertItem(tab, Translate(kTabTexts[tab]));
  m_Tab.SetCurSel(0);
  RecalcLayout();
  ShowCurrentTab(TRUE);
  SetDlgItemText(IDC_EDIT, Translate("bearbeiten"));
  SetDlgItemText(IDC_PRINT, Translate("drucken"));
  return TRUE;
}

void CKesuPreviewDlg::PostNcDestroy() {
  CDlgBaseKesu::PostNcDestroy();
  CHandleTable::RemoveObject(static_cast<CWnd*>(this));
  if (m_bAutoDelete) delete this;
}

void CKesuPreviewDlg::OnDestroy() {
  // The data and the main dialog's results page stop reaching the preview
  // and its drawing controls.
  if (m_pData != nullptr && m_pData->GetPreviewDlg() == this) {
    m_pData->SetPreviewDlg(nullptr);
    m_pData->m_pGraph2D = nullptr;
    m_pData->m_pGraphResult = nullptr;
    m_pData->m_pGraph3D = nullptr;
    if (CKesuDlg* mainDlg = m_pData->GetMainDlg()) mainDlg->m_PageResults.SetResults(&m_pData->results.list, nullptr);
  }
  m_pData = nullptr;
  CDlgBaseKesu::OnDestroy();
}

int CKesuPreviewDlg::GetCurrentTab() const {
  return ::IsWindow(m_Tab.GetSafeHwnd()) ? m_Tab.GetCurSel() : -1;
}

void CKesuPreviewDlg::SelectTab(int index, BOOL bSyncMain) {
  if (!::IsWindow(m_Tab.GetSafeHwnd())) return;
  const int current = m_Tab.GetCurSel();
  if (current == index) return;
  if (current != kResultTab) m_nPreviousTab = current;
  m_Tab.SetCurSel(index);
  ShowCurrentTab(bSyncMain);
}

void CKesuPreviewDlg::ShowCurrentTab(BOOL bSyncMain) {
  const int current = GetCurrentTab();
  if (current >= 0 && current < kTabCount) ShowRtfTip(Translate(kHelpNames[current]));
  CKesuDlg* const mainDlg = m_pData != nullptr ? m_pData->GetMainDlg() : nullptr;
  if (current == kResultTab && mainDlg != nullptr) {
    mainDlg->ExchangeAllPages(TRUE);
    if (bSyncMain) mainDlg->SelectTab(CKesuDlg::kResultsTab, &mainDlg->m_Tab);
  }
  const int show = current == kPrintoutTab ? SW_SHOW : SW_HIDE;
  if (CWnd* edit = GetDlgItem(IDC_EDIT)) edit->ShowWindow(show);
  if (CWnd* print = GetDlgItem(IDC_PRINT)) print->ShowWindow(show);
}

void CKesuPreviewDlg::RecalcLayout() {
  CWnd* tab = GetDlgItem(IDC_TAB);
  CWnd* frame = GetDlgItem(IDC_PAGE_FRAME);
  if (tab == nullptr) return;
  if (m_Resize.GetCount() == 0) {
    m_Resize.Add(tab->GetSafeHwnd(), 0, 0, 100, 100, 2, 2, -2, -2);
    if (frame != nullptr) m_Resize.Add(frame->GetSafeHwnd(), 0, 0, 100, 100, 4, 23, -4, -4);
  }
  CRect client;
  GetClientRect(&client);
  m_Resize.Resize(client);
}

void CKesuPreviewDlg::OnSize(UINT nType, int cx, int cy) {
  CDlgBaseKesu::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CKesuPreviewDlg::OnSelchangeTab(NMHDR*, LRESULT* pResult) {
  ShowCurrentTab(TRUE);
  if (pResult != nullptr) *pResult = 0;
}
