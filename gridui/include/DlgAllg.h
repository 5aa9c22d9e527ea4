// The general printout settings of a position: the free text line, the
// number of the first page, the page break after the pre-text tables and the
// thicker lines in graphics. The values come from the position data when the
// dialog opens and go back into it on OK.
#pragma once

#include "afxcmn.h"
#include "afxwin.h"

class CBaseData;

constexpr UINT IDD_DLGALLG = 517;
constexpr int IDC_DLGALLG_FREETEXT = 11071;
constexpr int IDC_DLGALLG_PAGE = 11072;
constexpr int IDC_DLGALLG_PAGESPIN = 11073;
constexpr int IDC_DLGALLG_PAGEBREAK = 11075;
constexpr int IDC_DLGALLG_THICKLINES = 11138;

class CDlgAllg : public CDialog {
 public:
  explicit CDlgAllg(CWnd* pParent = nullptr);

  // The position data the values come from and go to; may stay null (the
  // fields are empty then and OK stores nothing).
  CBaseData* m_pData = nullptr;
  // Whether the thick-lines check box is offered.
  BOOL m_bShowThickLines = FALSE;

  // The highest first page number the spin buttons reach.
  static constexpr int kMaxPage = 16960;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  CSpinButtonCtrl m_Spin;
  int m_nPage = 0;
  CString m_strFreeText;
  BOOL m_bPageBreak = FALSE;
  BOOL m_bThickLines = FALSE;
};
