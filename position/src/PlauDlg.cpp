// The plausibility dialogs.
#include "PlauDlg.h"

#include <string>

#include "FontCache.h"
#include "TreloManager.h"
#include "commctrl.h"
#include "texttools.h"

namespace {

CString TranslatePlau(LPCSTR text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "PlauCtrlV2", text));
}

// ---- The tree by backslash paths ----------------------------------------------

HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT code) {
  return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

CString ItemText(HWND tree, HTREEITEM item) {
  char buffer[1024] = {};
  TVITEMA tvi{};
  tvi.mask = TVIF_TEXT | TVIF_HANDLE;
  tvi.hItem = item;
  tvi.pszText = buffer;
  tvi.cchTextMax = sizeof(buffer);
  ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
  return CString(buffer);
}

// The child of `parent` (0: the top level) with that text, or 0.
HTREEITEM FindChild(HWND tree, HTREEITEM parent, const CString& text) {
  HTREEITEM child = parent == nullptr ? NextItem(tree, nullptr, TVGN_ROOT) : NextItem(tree, parent, TVGN_CHILD);
  for (; child != nullptr; child = NextItem(tree, child, TVGN_NEXT))
    if (ItemText(tree, child).CompareNoCase(text) == 0) return child;
  return nullptr;
}

HTREEITEM InsertChild(HWND tree, HTREEITEM parent, const CString& text, HTREEITEM insertAfter) {
  TVINSERTSTRUCTA insert{};
  insert.hParent = parent == nullptr ? TVI_ROOT : parent;
  insert.hInsertAfter = insertAfter;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<LPSTR>(text.GetString());
  return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Finds the item of a backslash path (without regard to case) or inserts it
// with every missing parent; 0 when the path is empty or the tree refuses.
HTREEITEM InsertPath(HWND tree, const CString& path, HTREEITEM insertAfter) {
  if (tree == nullptr || path.IsEmpty()) return nullptr;
  HTREEITEM parent = nullptr;
  int start = 0;
  while (true) {
    const int slash = path.Find('\\', start);
    const CString part = slash < 0 ? path.Mid(start) : path.Mid(start, slash - start);
    HTREEITEM item = FindChild(tree, parent, part);
    if (item == nullptr) item = InsertChild(tree, parent, part, insertAfter);
    if (item == nullptr) return nullptr;
    if (slash < 0) return item;
    parent = item;
    start = slash + 1;
  }
}

void SetItemImage(HWND tree, HTREEITEM item, LPARAM data, int image) {
  TVITEMA tvi{};
  tvi.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tvi.hItem = item;
  tvi.lParam = data;
  tvi.iImage = image;
  tvi.iSelectedImage = image;
  ::SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
}

// An image list with the system's stop and exclamation icons.
HIMAGELIST MakeIconList(int size) {
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR8 | ILC_MASK, 2, 4);
  if (list != nullptr) {
    ImageList_AddIcon(list, ::LoadIconA(nullptr, IDI_HAND));
    ImageList_AddIcon(list, ::LoadIconA(nullptr, IDI_EXCLAMATION));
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
    : CDialog(IDD_PLAUSIBILITAET, pParent), m_pPlauCtrl(nullptr), m_hImageList(nullptr) {}

CPlauCtrlV2::CPlauDlg::~CPlauDlg() {
  if (m_hImageList != nullptr) ImageList_Destroy(m_hImageList);
}

BOOL CPlauCtrlV2::CPlauDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_common", "PlauCtrlV2", m_hWnd);
  SetWindowText(TranslatePlau("Plausibilitätskontrolle v.2.0"));

  const HWND tree = ::GetDlgItem(m_hWnd, IDC_PLAU_TREE);
  m_MessageItems.clear();
  ::SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  if (m_hImageList == nullptr) m_hImageList = MakeIconList(24);
  ::SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_hImageList));

  // Each message after the one before it: the tree keeps the list's order.
  HTREEITEM first = nullptr;
  const int count = m_pPlauCtrl != nullptr ? m_pPlauCtrl->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    const CMessage message = m_pPlauCtrl->GetMessage(i);
    HTREEITEM item = InsertPath(tree, message.text, TVI_LAST);
    if (item == nullptr) continue;
    SetItemImage(tree, item, i, message.image % 2);
    m_MessageItems.insert(item);
    if (first == nullptr) first = item;
  }
  if (first != nullptr) {
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
    ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(first));
  }

  const int errors = m_pPlauCtrl != nullptr ? m_pPlauCtrl->GetErrorCount() : 0;
  const int warnings = m_pPlauCtrl != nullptr ? m_pPlauCtrl->GetWarningCount() : 0;
  ShowControl(this, IDC_PLAU_JUMP, true);
  if (CWnd* jump = GetDlgItem(IDC_PLAU_JUMP); jump != nullptr) jump->EnableWindow(FALSE);
  ShowControl(this, IDOK, false);
  for (int id : {IDC_PLAU_ERRORS, IDC_PLAU_ERRORS_LABEL, IDC_PLAU_WARNINGS, IDC_PLAU_WARNINGS_LABEL})
    ShowControl(this, id, true);
  ShowControl(this, IDCANCEL, errors > 0);
  ShowControl(this, IDC_PLAU_START, errors == 0);
  SetDlgItemText(IDC_PLAU_ERRORS, IntToString(errors, 10));
  SetDlgItemText(IDC_PLAU_WARNINGS, IntToString(warnings, 10));

  UpdateJumpButton(NextItem(tree, nullptr, TVGN_CARET));
  theFontCache.SetBoldFont(GetDlgItem(IDC_PLAU_HEADING));
  return TRUE;
}

int CPlauCtrlV2::CPlauDlg::MessageIndex(HTREEITEM item) const {
  // Items made only to hold a path carry no message.
  if (item == nullptr || m_MessageItems.count(item) == 0 || m_pPlauCtrl == nullptr) return -1;
  TVITEMA tvi{};
  tvi.mask = TVIF_HANDLE | TVIF_PARAM;
  tvi.hItem = item;
  ::SendMessageA(::GetDlgItem(m_hWnd, IDC_PLAU_TREE), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
  const LPARAM index = tvi.lParam;
  return index >= 0 && index < m_pPlauCtrl->GetCount() ? static_cast<int>(index) : -1;
}

void CPlauCtrlV2::CPlauDlg::UpdateJumpButton(HTREEITEM item) {
  const int index = MessageIndex(item);
  const bool canJump = index >= 0 && m_pPlauCtrl->GetMessage(index).HasLocation();
  if (CWnd* jump = GetDlgItem(IDC_PLAU_JUMP); jump != nullptr) jump->EnableWindow(canJump ? TRUE : FALSE);
}

void CPlauCtrlV2::CPlauDlg::ChooseSelected() {
  const int index = MessageIndex(NextItem(::GetDlgItem(m_hWnd, IDC_PLAU_TREE), nullptr, TVGN_CARET));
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
    : CDialog(IDD_PLAUSIBILITAET, pParent), m_hImageList(nullptr) {}

CPlausibilitaetDlg::~CPlausibilitaetDlg() {
  if (m_hImageList != nullptr) ImageList_Destroy(m_hImageList);
}

void CPlausibilitaetDlg::SetMessages(const CStringArray& texts) {
  m_Entries.clear();
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) m_Entries.push_back({1, texts[i], 0});
}

BOOL CPlausibilitaetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HWND tree = ::GetDlgItem(m_hWnd, IDC_PLAU_TREE);
  ::SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  if (m_hImageList == nullptr) m_hImageList = MakeIconList(16);
  ::SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(m_hImageList));

  HTREEITEM last = nullptr;
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    HTREEITEM item = InsertPath(tree, m_Entries[i].text, TVI_LAST);
    if (item == nullptr) continue;
    SetItemImage(tree, item, static_cast<LPARAM>(i), m_Entries[i].image);
    last = item;
  }
  if (last != nullptr) ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(last));
  ShowControl(this, IDC_PLAU_JUMP, false);
  return TRUE;
}
