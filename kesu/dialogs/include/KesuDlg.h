// The wall module's input dialog, the window the host places in its own: a
// tab control with seven pages (printout variables, control values,
// geometry, soil mechanics, soil and wall layers, loads, results) on the
// position data the dialog owns. One page shows at a time; every page that
// is hidden stores its input into the data, the page shown is filled from
// it, and entering the results page calculates the position.
#pragma once

#include "CommonResultsDlg.h"
#include "DlgVarDef.h"
#include "KesuBomeDlg.h"
#include "KesuBowaDlg.h"
#include "KesuData.h"
#include "KesuGeomDlg.h"
#include "KesuLastDlg.h"
#include "KesuSteuDlg.h"
#include "MainDlgBase.h"
#include "ResizeCtrl.h"
#include "afxcmn.h"

class CKesuPreviewDlg;

class CKesuDlg : public CMainDlgBase {
  DECLARE_DYNCREATE(CKesuDlg)
 public:
  static constexpr UINT IDD = 5510;
  static constexpr int IDC_TAB = 21001;
  static constexpr int IDC_PAGE_FRAME = 21015;
  static constexpr int kPageCount = 7;
  static constexpr int kResultsTab = 6;

  CKesuDlg();
  ~CKesuDlg() override;

  // Shows the page of the current tab; entering the results page from
  // another page calculates.
  void ShowCurrentPage() override;
  // Places the tab control and the pages in the client area.
  virtual void RecalcLayout();
  // The dialog's own exchange, then every page's in tab order; the result
  // of the dialog's own.
  BOOL ExchangeAllPages(BOOL bSave);
  // The exchange of one page (TRUE: page into data); TRUE for a page without
  // a window.
  BOOL ExchangePage(int tab, BOOL bSave);
  // Deletes tab item `tab` and inserts it again with `caption`, keeping the
  // current selection.
  void SetTabCaption(int tab, const CString& caption);
  // The page window of a tab; null for another index.
  CWnd* GetPage(int tab);

  // Whether the object frees itself once its window is gone; the host's
  // dialogs do, since the host only destroys windows.
  void SetAutoDelete(bool bAutoDelete) { m_bAutoDelete = bAutoDelete; }

  // Members in the order of construction: the position data goes first
  // when the dialog is destroyed.
  CTabCtrl m_Tab;
  CDlgVarDef m_PageVarDef;
  CKesuSteuDlg m_PageSteu;
  CKesuGeomDlg m_PageGeom;
  CKesuBomeDlg m_PageBome;
  CKesuBowaDlg m_PageBowa;
  CKesuLastDlg m_PageLast;
  CCommonResultsDlg m_PageResults;
  CResizeCtrl m_Layout;
  CKesuData m_Data;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  DECLARE_MESSAGE_MAP()

 private:
  // The calculation when the results page is entered.
  void EnterResults();
  // The preview no longer reaches the data.
  void DetachPreview();

  bool m_bAutoDelete = false;
};

// The text of the main dialog in the user's language.
CString KesuDlgTranslate(LPCSTR text);
