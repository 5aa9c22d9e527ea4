// The page "Boden- und Wandaufbau" ("Bodenaufbau" for the gabion wall) of the
// main dialog: the valley-side soil and the hill-side layers, and how the
// wall friction angle δ is entered.
#pragma once

#include "ChoiceList.h"
#include "DlgBaseKesu.h"
#include "KesuData.h"
#include "ZUXGridCtrlKesu.h"

class CZUXGridCtrl;

namespace kesusoil {
// The nine rules of δ (ids 0 to 8) as the user reads them.
void FillDeltaRules(CChoiceList& rules);
// δ := rule(φ): rules 0 to 7 give the plain number, rule 8 copies φ with its
// formula, any other rule leaves δ.
void ApplyDeltaRule(int rule, const CDouble& phi, CDouble& delta);
}  // namespace kesusoil

// The valley-side layer in row 1.
class CKesuBowaGridTal : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  void OnCellChanged(int nRow, int nCol, int nType) override;
  void OnCellSelecting(int nRow, int nCol) override;
  // The sketch item a cell stands for: the depth is item 11, the rest none.
  static int ItemCode(int nRow, int nCol);

  CChoiceList m_Rules;
};

// The hill-side layers, one per row from the top, with an empty last row
// that takes a new layer.
class CKesuBowaGridBerg : public CZUXGridCtrlKesu {
 public:
  enum { kDelete = 1, kCopy = 2, kPaste = 3, kDuplicate = 4, kInsertEmpty = 5 };

  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  void OnCellChanged(int nRow, int nCol, int nType) override;
  void OnCellSelecting(int nRow, int nCol) override;
  void OnMenuCommand(int nRow, int nCol, UINT nID) override;
  // The sketch item of a row: the layer 0x1000 + its index.
  static int ItemCode(int nRow, int nCol);
  // Column 2: the depth of each layer's bottom.
  void UpdateDepths();

  CChoiceList m_Rules;
  // Set while ExchangeData runs; a nested exchange returns at once.
  bool m_bExchanging = false;
  bool m_bClipboard = false;
  CKesuData::CSoilLayer m_Clipboard;

 private:
  // The layer as the row shows it.
  CKesuData::CSoilLayer ReadRow(int nRow, const CKesuData::CSoilLayer& stored);
  // A layer whose numbers evaluate through the position's parser.
  void LinkLayer(CKesuData::CSoilLayer& layer) const;
  bool IsZeroEntry(int nRow, int nCol);
};

class CKesuBowaDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuBowaDlg)
 public:
  static constexpr UINT IDD = 5550;
  enum { IDC_GRID_TAL = 21004, IDC_GRID_BERG = 21003, IDC_DELTA_MODE = 21046 };

  explicit CKesuBowaDlg(CWnd* pParent = nullptr);
  ~CKesuBowaDlg() override;

  // TRUE stores the page's controls into the data, FALSE fills them from it.
  virtual BOOL ExchangeData(BOOL bSave);
  // Run after the host handed a new position over; the page has nothing to
  // lay out.
  void UpdateControlStates();

  // The grids that plausibility messages and sketch clicks jump to.
  CZUXGridCtrl* GetValleyGrid() { return &m_GridTal; }
  CZUXGridCtrl* GetHillGrid() { return &m_GridBerg; }

  // 0 "als Bruchteil von phi", 1 "in Grad"; its id target is in_grad.
  CChoiceList m_DeltaMode;
  CKesuBowaGridTal m_GridTal;
  CKesuBowaGridBerg m_GridBerg;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnModeChanged();
  DECLARE_MESSAGE_MAP()
};
