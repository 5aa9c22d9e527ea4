// The list of values taken over from other positions that are no longer
// available: the user may drop their references, one file or value at a
// time (right mouse button) or all at once, or keep them.
#pragma once

#include "afxcmn.h"
#include "afxcoll.h"
#include "afxwin.h"

constexpr UINT IDD_IMPVAL_WARNING = 562;
constexpr int IDC_IMPVAL_TREE = 11159;
constexpr int IDC_IMPVAL_REMOVE_ALL = 11160;

class CDlgImpValWarning : public CDialog {
 public:
  explicit CDlgImpValWarning(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  // Fills the tree with the messages that are not empty, each as a path
  // split at backslashes; the item that ends a path carries its index + 1.
  void FillTree();

  // One line per unavailable value; a line emptied here drops its reference.
  CStringArray messages;

  // The command of the context menu's only item.
  static constexpr UINT kRemoveCommand = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg void OnRemoveAll();
  afx_msg void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CTreeCtrl m_tree;
};
