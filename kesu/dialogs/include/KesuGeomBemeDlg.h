// The dialog "Bemessung" of the geometry page: the four concrete covers of
// wall and foundation, edited on a working copy of the position data so
// that "Abbrechen" leaves the position untouched.
#pragma once

#include "DlgBaseKesu.h"
#include "ZUXGridCtrlKesu.h"

class CKesuData;

// Wall d1/d2 and foundation d1/d2 in one row under two group titles.
class CKesuGeomBemeGrid : public CZUXGridCtrlKesu {
  DECLARE_DYNAMIC(CKesuGeomBemeGrid)
 public:
  CKesuGeomBemeGrid() { m_bHeaderGrid = TRUE; }
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
};

class CKesuGeomBemeDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuGeomBemeDlg)
 public:
  static constexpr UINT IDD = 5564;
  static constexpr int IDC_GRID = 13374;

  explicit CKesuGeomBemeDlg(CWnd* pParent = nullptr);
  ~CKesuGeomBemeDlg() override;
  CKesuGeomBemeDlg(const CKesuGeomBemeDlg&) = delete;
  CKesuGeomBemeDlg& operator=(const CKesuGeomBemeDlg&) = delete;

  CKesuGeomBemeGrid m_Grid;
  // Owned; made with the dialog and released with it.
  CKesuData* m_pWork;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
