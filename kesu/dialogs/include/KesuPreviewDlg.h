// The preview beside the input dialog: a tab control over the 3D view, the
// 2D sketch, the printout and the result sketch of the position, with the
// buttons that open and print the printout. It keeps in step with the main
// dialog: choosing the result tab takes the main dialog to its results page.
#pragma once

#include "ButtonST.h"
#include "DlgBaseKesu.h"
#include "afxcmn.h"

class CVistrel2D;
class CVistrel3D;

class CKesuPreviewDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuPreviewDlg)
 public:
  static constexpr UINT IDD = 5517;
  static constexpr int IDC_TAB = 21342;
  static constexpr int IDC_PAGE_FRAME = 21343;
  static constexpr int IDC_EDIT = 11051;
  static constexpr int IDC_PRINT = 11052;
  static constexpr int kTabCount = 4;
  static constexpr int kResultTab = 3;

  explicit CKesuPreviewDlg(CWnd* pParent = nullptr);
  ~CKesuPreviewDlg() override;

  // Selects a tab unless it is current, remembering the tab it leaves
  // (never the result tab), and shows it; `bSyncMain` lets the result tab
  // take the main dialog to its results page.
  void SelectTab(int index, BOOL bSyncMain);
  void ShowCurrentTab(BOOL bSyncMain);
  // The 3D page restores the stored view; nothing while there is none.
  void RestoreView3D() {}
  void RecalcLayout();

  int GetCurrentTab() const;
  int GetPreviousTab() const { return m_nPreviousTab; }
  // The drawing controls of the pages; none yet.
  CVistrel2D* GetGraph2D() const { return nullptr; }
  CVistrel2D* GetGraphResult() const { return nullptr; }
  CVistrel3D* GetGraph3D() const { return nullptr; }

  // Whether the object frees itself once its window is gone.
  void SetAutoDelete(bool bAutoDelete) { m_bAutoDelete = bAutoDelete; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the preview open.
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override;
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  CTabCtrl m_Tab;
  CButtonST m_btnPrint;
  CButtonST m_btnEdit;
  // The tab shown before the result tab was entered.
  int m_nPreviousTab = 0;
  bool m_bAutoDelete = false;
};
