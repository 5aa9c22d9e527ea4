// The three modal dialogs of the page "Bodenmechanik": the class and
// consistency of a cohesive soil for the table values, the shares of earth
// resistance, and the compaction earth pressure.
#pragma once

#include <memory>

#include "DlgBaseKesu.h"
#include "ZUXGridCtrlKesu.h"

class CKesuData;

// "Tabellenwerte": edits a working copy of the page's data and copies it
// back on OK.
class CKesuBomeAusDINTabDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuBomeAusDINTabDlg)
 public:
  static constexpr UINT IDD = 5519;
  enum {
    IDC_SCHLUFF = 21178,
    IDC_GEMISCHT = 21179,
    IDC_TONIG = 21180,
    IDC_FETT = 21181,
    IDC_STEIF = 21182,
    IDC_HALBFEST = 21183,
    IDC_FEST = 21184,
    IDC_ZUSTAND_GROUP = 21185,
  };

  explicit CKesuBomeAusDINTabDlg(CWnd* pParent = nullptr);
  ~CKesuBomeAusDINTabDlg() override;

  // The copy the dialog's controls edit; owned.
  std::unique_ptr<CKesuData> m_pCopy;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Pure silt has no consistency: its group is greyed, its value kept.
  void ApplyClassRule();
  afx_msg void OnClassClicked(UINT nID);
  afx_msg void OnStateClicked(UINT nID);
  DECLARE_MESSAGE_MAP()
};

// "Erdwiderstand": which proofs count on earth resistance, and its share.
// A plain dialog on the page's data with a working copy.
class CKesuBomeErdwiderstandDlg : public CDialog {
 public:
  static constexpr UINT IDD = 5518;
  // The four rows: check box, share edit, its label and its "%".
  struct Row {
    int check;
    int edit;
    int label;
    int unit;
  };
  static constexpr Row kRows[4] = {
      {21186, 21152, 21061, 21189}, {21187, 21153, 21062, 21190}, {21188, 21154, 21063, 21191}, {21192, 21155, 21064, 21193}};

  explicit CKesuBomeErdwiderstandDlg(CWnd* pParent = nullptr);
  ~CKesuBomeErdwiderstandDlg() override;

  // The page's data; not owned.
  CKesuData* m_pData = nullptr;
  // The copy the dialog's controls edit; owned.
  std::unique_ptr<CKesuData> m_pCopy;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void ApplyCheckRules();
  afx_msg void OnCheckClicked();
  DECLARE_MESSAGE_MAP()
};

// The grid of the compaction earth pressure: with it, the width of the space
// to be backfilled, the button that proposes evh, and evh.
class CKesuAusgVerdGrid : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  void OnButtonClicked(int nRow, int nCol) override;
  // The evh proposed for the earth-pressure kind `nwstand` and the width
  // `width`; false for a kind without a rule (the cell is left alone).
  static bool ProposedPressure(int nwstand, double width, double& evh);
};

// "Verdichtungserddruck": edits the page's data directly (the page does not
// show these values).
class CKesuAusgVerdDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuAusgVerdDlg)
 public:
  static constexpr UINT IDD = 5015;
  enum { IDC_GRID = 21061 };

  explicit CKesuAusgVerdDlg(CWnd* pParent = nullptr);
  ~CKesuAusgVerdDlg() override;

  CKesuAusgVerdGrid m_Grid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
