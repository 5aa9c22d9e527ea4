// The plausibility dialogs.
#include "PlauDlg.h"

#include "FontCache.h"
#include "TreePath.h"
#include "TreloManager.h"
#include "texttools.h"

namespace {

CString TranslatePlau(LPCSTR text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "PlauCtrlV2", text));
}

// An image list with the system's stop (0) and exclamation (1) icons.
CImageList* MakeIconList(int size) {
  auto* list = new CImageList;
  if (list->Create(size, size, ILC_COLOR8 | ILC_MASK, 2, 4)) {
    list->Add(::LoadIconA(nullptr, IDI_HAND));
    list->Add(::LoadIconA(nullptr, IDI_EXCLAMATION));
  }
  return list;
}

void ShowControl(CWnd* dialog, int id, bool show) {
  if (CWnd* control = dialog->GetDlgItem(id); control != nullptr) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}  // namespace

// ---- CPlauCtrlV2::CPlauDlg ------------------------------------------------------

BEGIN_MESSAGE_MAP(CPlauCtrlV2::CPlauDlg, CDialog)
ON_BN_CLICKED(IDC_PLAU_JUMP, &CPlauCtrlV2::CPlauDlg::OnJump)
ON_BN_CLICKED(IDC_PLAU_START, &CPlauCtrlV2::CPlauDlg::OnStartCalculation)
ON_NOTIFY(NM_DBLCLK, IDC_PLAU_TREE, &CPlauCtrlV2::CPlauDlg::OnTreeDblClk)
ON_NOTIFY(TVN_SELCHANGEDA, IDC_PLAU_TREE, &CPlauCtrlV2::CPlauDlg::OnTreeSelChanged)
END_MESSAGE_MAP()

CPlauCtrlV2::CPlauDlg::CPlauDlg(CWnd* pParent)
    : CDialog(IDD_PLAUSIBILITAET, pParent), m_pPlauCtrl(nullptr), m_pImageList(nullptr) {}

CPlauCtrlV2::CPlauDlg::~CPlauDlg() { delete m_pImageList; }

void CPlauCtrlV2::CPlauDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PLAU_TREE, m_Tree);
}

BOOL CPlauCtrlV2::CPlauDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_common", "PlauCtrlV2", m_hWnd);
  SetWindowText(TranslatePlau("Plausibilitätskontrolle v.2.0"));

  m_MessageItems.clear();
  m_Tree.DeleteAllItems();
  if (m_pImageList == nullptr) m_pImageList = MakeIconList(24);
  m_Tree.SetImageList(m_pImageList, TVSIL_NORMAL);

  // Each message in list order; its item keeps the message's index.
  HTREEITEM first = nullptr;
  const int count = m_pPlauCtrl != nullptr ? m_pPlauCtrl->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    const CMessage message = m_pPlauCtrl->GetMessage(i);
    HTREEITEM item = nullptr;
    if (!InsertTreePathWithImage(item, message.text, static_cast<DWORD_PTR>(i), message.image % 2, &m_Tree, TVI_LAST,
                                 TRUE) ||
        item == nullptr)
      continue;
    m_MessageItems.insert(item);
    if (first == nullptr) first = item;
  }
  if (first != nullptr) {
    m_Tree.SelectItem(first);
    m_Tree.EnsureVisible(first);
  }

  const int errors = m_pPlauCtrl != nullptr ? m_pPlauCtrl->GetErrorCount() : 0;
  const int warnings = m_pPlauCtrl != nullptr ? m_pPlauCtrl->GetWarningCount() : 0;
  ShowControl(this, IDC_PLAU_JUMP, true);
  ShowControl(this, IDOK, false);
  for (int id : {IDC_PLAU_ERRORS, IDC_PLAU_ERRORS_LABEL, IDC_PLAU_WARNINGS, IDC_PLAU_WARNINGS_LABEL})
    ShowControl(this, id, true);
  ShowControl(this, IDCANCEL, errors > 0);
  ShowControl(this, IDC_PLAU_START, errors == 0);
  SetDlgItemText(IDC_PLAU_ERRORS, IntToString(errors, 10));
  SetDlgItemText(IDC_PLAU_WARNINGS, IntToString(warnings, 10));

  UpdateJumpButton(m_Tree.GetSelectedItem());
  theFontCache.SetBoldFont(GetDlgItem(IDC_PLAU_HEADING));
  return TRUE;
}

int CPlauCtrlV2::CPlauDlg::MessageIndex(HTREEITEM item) const {
  // Items made only to hold a path carry no message.
  if (item == nullptr || m_MessageItems.count(item) == 0 || m_pPlauCtrl == nullptr) return -1;
  const DWORD_PTR index = m_Tree.GetItemData(item);
  return index < static_cast<DWORD_PTR>(m_pPlauCtrl->GetCount()) ? static_cast<int>(index) : -1;
}

void CPlauCtrlV2::CPlauDlg::UpdateJumpButton(HTREEITEM item) {
  const int index = MessageIndex(item);
  const bool canJump = index >= 0 && m_pPlauCtrl->GetMessage(index).HasLocation();
  if (CWnd* jump = GetDlgItem(IDC_PLAU_JUMP); jump != nullptr) jump->EnableWindow(canJump ? TRUE : FALSE);
}

void CPlauCtrlV2::CPlauDlg::ChooseSelected() {
  const int index = MessageIndex(m_Tree.GetSelectedItem());
  if (index < 0) return;
  m_SelectedMessage = m_pPlauCtrl->GetMessage(index);
  EndDialog(static_cast<int>(kJump));
}

void CPlauCtrlV2::CPlauDlg::OnOK() { ChooseSelected(); }
void CPlauCtrlV2::CPlauDlg::OnJump() { ChooseSelected(); }
void CPlauCtrlV2::CPlauDlg::OnCancel() { EndDialog(static_cast<int>(kCancel)); }
void CPlauCtrlV2::CPlauDlg::OnStartCalculation() { EndDialog(static_cast<int>(kCalculate)); }

void CPlauCtrlV2::CPlauDlg::OnTreeDblClk(NMHDR*, LRESULT* pResult) {
  ChooseSelected();
  *pResult = 0;
}

void CPlauCtrlV2::CPlauDlg::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  UpdateJumpButton(reinterpret_cast<NMTREEVIEWA*>(pNMHDR)->itemNew.hItem);
  *pResult = 0;
}

// ---- CPlausibilitaetDlg -------------------------------------------------------

CPlausibilitaetDlg::CPlausibilitaetDlg(CWnd* pParent)
    : CDialog(IDD_PLAUSIBILITAET, pParent), m_pImageList(nullptr) {}

CPlausibilitaetDlg::~CPlausibilitaetDlg() { delete m_pImageList; }

void CPlausibilitaetDlg::SetMessages(const CStringArray& texts) {
  m_Entries.clear();
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) m_Entries.push_back({1, texts[i], 0});
}

void CPlausibilitaetDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PLAU_TREE, m_Tree);
}

BOOL CPlausibilitaetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Tree.DeleteAllItems();
  if (m_pImageList == nullptr) m_pImageList = MakeIconList(16);
  m_Tree.SetImageList(m_pImageList, TVSIL_NORMAL);

  HTREEITEM last = nullptr;
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    HTREEITEM item = nullptr;
    if (InsertTreePathWithImage(item, m_Entries[i].text, static_cast<DWORD_PTR>(i), m_Entries[i].image, &m_Tree,
                                TVI_LAST, TRUE) &&
        item != nullptr)
      last = item;
  }
  if (last != nullptr) m_Tree.EnsureVisible(last);
  ShowControl(this, IDC_PLAU_JUMP, false);
  return TRUE;
}
