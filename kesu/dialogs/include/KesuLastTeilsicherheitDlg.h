// The modal dialog "Teilsicherheitsbeiwerte auf Widerstandsseite": the
// partial safety factors of the passive earth pressure, the bearing and the
// sliding resistance for the three design situations. It edits a working
// copy of the position data, so "Abbrechen" leaves the position as it was.
#pragma once

#include <memory>

#include "DlgBaseKesu.h"
#include "KesuData.h"
#include "ZUXGridCtrlKesu.h"

// Three resistances by three design situations, each a number or formula.
class CKesuLastTeilsicherheitGrid : public CZUXGridCtrlKesu {
  DECLARE_DYNAMIC(CKesuLastTeilsicherheitGrid)
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
};

class CKesuLastTeilsicherheitDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuLastTeilsicherheitDlg)
 public:
  static constexpr UINT IDD = 5521;
  static constexpr int IDC_GRID = 13374;

  explicit CKesuLastTeilsicherheitDlg(CWnd* pParent = nullptr);
  ~CKesuLastTeilsicherheitDlg() override;

  BOOL OnInitDialog() override;
  // The copy the grid edits while the dialog runs.
  CKesuData* GetWorkingCopy() const { return m_pWork.get(); }

  CKesuLastTeilsicherheitGrid m_Grid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Writes the copy back into the caller's data.
  void OnOK() override;
  void OnCancel() override;

 private:
  std::unique_ptr<CKesuData> m_pWork;
};
