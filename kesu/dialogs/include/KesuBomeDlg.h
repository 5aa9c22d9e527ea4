// The page "Bodenmechanik" of the main dialog: the kind of bearing proof, the
// soil values under the foundation, the permitted bearing pressures by
// foundation width, the supplementary depths and the base friction, and the
// edition of the bearing-capacity standard.
#pragma once

#include "DlgBaseKesu.h"
#include "ZUXGridCtrlKesu.h"

class CZUXGridCtrl;

// Unit weight, friction angle, wall friction and cohesion under the
// foundation (row 1, columns 1 to 4).
class CKesuBomeGridBokeKesu : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
};

// The permitted bearing pressures for the widths 0.5 m to 3.0 m (row 1).
class CKesuBomeGridFundbreite : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
};

// The alternative pressures for the widths 0.5 m to 2.0 m; no title row, the
// values stand in row 0.
class CKesuBomeGridFundbreiteAlter : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
};

// Embedment depth, the three groundwater depths and the base friction.
class CKesuBomeGridErgAngaben : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  // Every finished edit is stored; the sketch is redrawn only on a change.
  void OnCellChanged(int nRow, int nCol, int nType) override;
  void OnCellSelecting(int nRow, int nCol) override;
  // The sketch item a cell stands for: the groundwater depths, else none.
  static int ItemCode(int nRow, int nCol);
};

// The single cell (0, 1) of the overall increase/reduction factor.
class CKesuBomeGridAbminderung : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
};

class CKesuBomeDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuBomeDlg)
 public:
  static constexpr UINT IDD = 5513;
  enum {
    IDC_GRID_BOKE = 21153,
    IDC_GRID_FUNDBREITE = 21152,
    IDC_GRID_ALTER = 21154,
    IDC_GRID_ERG = 21146,
    IDC_GRID_FAKTOR = 13162,
    IDC_NACHWEISART_GROUP = 21218,
    IDC_GRUNDBRUCH = 21147,
    IDC_SOHLDRUCK = 21148,
    IDC_GLEITSICHERHEIT = 21149,
    IDC_ERDWIDERSTAND = 21151,
    IDC_SOHLDRUCK_GROUP = 21158,
    IDC_BODEN_KONSTANT = 21155,
    IDC_BODEN_BINDIG = 21156,
    IDC_BODEN_UNEMPFINDLICH = 21157,
    IDC_BODEN_EMPFINDLICH = 21159,
    IDC_BOKE_GROUP = 21165,
    IDC_ALTERNATIV_TEXT = 21161,
    IDC_TABELLENWERTE = 21160,
    IDC_ERHOEHUNG_GROUP = 21166,
    IDC_ERHOEHUNG = 21163,
    IDC_ABMINDERUNG = 21164,
    IDC_FAKTOR_TEXT = 21167,
    IDC_BREITE_GROUP = 21169,
    IDC_NORM_GROUP = 21050,
    IDC_DIN4017 = 21051,
    IDC_DIN4017_2006 = 21052,
    IDC_VERDICHTUNG = 21059,
  };
  // The stored codes of the two editions of the bearing-capacity standard.
  static constexpr int kDin4017 = 20;
  static constexpr int kDin4017_2006 = 21;

  explicit CKesuBomeDlg(CWnd* pParent = nullptr);
  ~CKesuBomeDlg() override;

  // TRUE stores the page's controls into the data, FALSE fills them from it.
  virtual BOOL ExchangeData(BOOL bSave);
  // Run after the host handed a new position over: lays the page out
  // without refilling the pressure table.
  void UpdateControlStates();
  // Shows the controls of the chosen proof.
  void ShowMethodControls();
  // Lays the pressure tables out by soil kind; `bFillTable` refills them
  // from the built-in tables.
  void ApplySoilKind(BOOL bFillTable);

  // The grid of the supplementary input that plausibility messages and
  // sketch clicks jump to.
  CZUXGridCtrl* GetSupplementaryGrid() { return &m_GridErg; }

  // The grids, in the order the page binds and exchanges them.
  CKesuBomeGridBokeKesu m_GridBoke;
  CKesuBomeGridFundbreite m_GridFundbreite;
  CKesuBomeGridFundbreiteAlter m_GridAlter;
  CKesuBomeGridErgAngaben m_GridErg;
  CKesuBomeGridAbminderung m_GridFaktor;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}

  // The edition of the standard as radio index while ExchangeData runs
  // UpdateData.
  int m_nDinartRadio = -1;

  afx_msg void OnMethodClicked();
  afx_msg void OnNormClicked();
  afx_msg void OnSoilKindClicked();
  afx_msg void OnTabellenwerte();
  afx_msg void OnVerdichtungserddruck();
  afx_msg void OnErdwiderstand();
  DECLARE_MESSAGE_MAP()
};
