#include "DlgImpValWarning.h"

#include "MenuCreator.h"
#include "TreePath.h"
#include "TreloManager.h"
#include "VarDef.h"

namespace {

constexpr const char* kContext = "CDlgImpValWarning";

CString Translate(const char* text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", kContext, text)); }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgImpValWarning, CDialog)
ON_WM_CONTEXTMENU()
ON_BN_CLICKED(IDC_IMPVAL_REMOVE_ALL, &CDlgImpValWarning::OnRemoveAll)
ON_NOTIFY(NM_RCLICK, IDC_IMPVAL_TREE, &CDlgImpValWarning::OnTreeRightClick)
END_MESSAGE_MAP()

CDlgImpValWarning::CDlgImpValWarning(CWnd* pParent) : CDialog(IDD_IMPVAL_WARNING, pParent) {}

void CDlgImpValWarning::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_IMPVAL_TREE, m_tree);
}

BOOL CDlgImpValWarning::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_common", kContext, m_hWnd);
  FillTree();
  return TRUE;
}

void CDlgImpValWarning::FillTree() {
  for (INT_PTR i = 0; i < messages.GetSize(); ++i) {
    if (messages[i].IsEmpty()) continue;
    HTREEITEM item = nullptr;
    if (InsertTreePath(item, messages[i], &m_tree, TVI_LAST, FALSE)) m_tree.SetItemData(item, static_cast<DWORD_PTR>(i + 1));
  }
  if (m_tree.GetCount() > 1) {
    CArray<HTREEITEM, HTREEITEM> items;
    CollectTreeItems(nullptr, &m_tree, items, TRUE);
    for (INT_PTR i = 0; i < items.GetSize(); ++i) m_tree.Expand(items[i], TVE_EXPAND);
    m_tree.SelectItem(m_tree.GetRootItem());
  }
  RedrawTree(&m_tree);
}

void CDlgImpValWarning::OnContextMenu(CWnd* pWnd, CPoint point) {
  (void)pWnd;
  HTREEITEM selected = m_tree.GetSafeHwnd() != nullptr ? m_tree.GetSelectedItem() : nullptr;
  if (selected == nullptr) return;
  CMenuCreator menu;
  menu.AddItem(Translate("Übernahme entfernen"), kRemoveCommand, FALSE, FALSE);
  if (menu.TrackMenu(point.x, point.y, this) != kRemoveCommand) return;
  // The item and everything below it: a file node takes all its values.
  CArray<HTREEITEM, HTREEITEM> items;
  CollectTreeItems(selected, &m_tree, items, TRUE);
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    const DWORD_PTR data = m_tree.GetItemData(items[i]);
    if (data != 0 && data <= static_cast<DWORD_PTR>(messages.GetSize())) messages[static_cast<INT_PTR>(data - 1)].Empty();
  }
  m_tree.DeleteAllItems();
  FillTree();
}

void CDlgImpValWarning::OnRemoveAll() {
  for (INT_PTR i = 0; i < messages.GetSize(); ++i) messages[i].Empty();
  OnOK();
}

void CDlgImpValWarning::OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult) {
  (void)pNMHDR;
  *pResult = 0;  // the context menu message follows
}

void CDlgImpValWarning::OnOK() { EndDialog(IDOK); }

namespace {

int ShowImpValWarning(CStringArray& lines) {
  CDlgImpValWarning dialog;
  dialog.messages.Copy(lines);
  const INT_PTR answer = dialog.DoModal();
  if (answer == IDOK) lines.Copy(dialog.messages);
  return static_cast<int>(answer);
}

// The printout variables ask through this hook once the dialogs are linked.
struct InstallImpValWarning {
  InstallImpValWarning() { CVarDef::s_pfnImpValWarning = &ShowImpValWarning; }
} installImpValWarning;

}  // namespace

// Named by the library's link options, so that every program linking it pulls
// this file in, and with it the installation above.
extern "C" const char kesu_printout_impval_warning = 0;
