#include "ShortInfoDlg.h"

#include "texttools.h"

BEGIN_MESSAGE_MAP(CShortInfoDlg, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

CShortInfoDlg::CShortInfoDlg(CWnd* pParent) : CDialog(IDD_SHORTINFO, pParent), m_duration(1000), m_timerId(kTimerId) {}

void CShortInfoDlg::SetInfo(LPCSTR text, UINT milliseconds) {
  m_text = text != nullptr ? text : "";
  m_duration = milliseconds;
}

void CShortInfoDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

BOOL CShortInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_SHORTINFO_TEXT, m_text);
  SetTimer(m_timerId, m_duration, nullptr);
  // The focus stays where the dialog manager put it.
  return FALSE;
}

void CShortInfoDlg::OnTimer(UINT_PTR nIDEvent) {
  CDialog::OnTimer(nIDEvent);
  if (nIDEvent == m_timerId) OnOK();
}

namespace {

void ShowShortInfo(LPCSTR text, int milliseconds) {
  CShortInfoDlg dialog;
  // A negative time would wrap to weeks: the window closes at once instead.
  dialog.SetInfo(text, milliseconds > 0 ? static_cast<UINT>(milliseconds) : 0u);
  dialog.DoModal();
}

// The toolkit's ShowTextDialog shows this dialog once the framework is linked.
struct InstallShortInfo {
  InstallShortInfo() { g_pfnShowTextDialog = &ShowShortInfo; }
} installShortInfo;

}  // namespace

// Named by gridui's link options, so that every program linking the framework
// pulls this file in, and with it the installation above.
extern "C" const char kesu_gridui_short_info_dialog = 0;
