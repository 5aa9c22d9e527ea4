// The suite's material dialog "Material": the concrete (group and object)
// and the reinforcing steel of the foundation and of the wall, chosen from
// the material catalogues under the position's norm, and the material
// editor. The caller hands over its six names as the target and a working
// copy that the grids edit; OK copies the working names into the target.
//
// The six names, in order: foundation concrete group, foundation concrete
// object, wall concrete group, wall concrete object, foundation steel, wall
// steel.
#pragma once

#include "CommonZUXGridCtrl.h"
#include "DlgBase.h"

// Concrete: group and object of rows 1 (names 0, 1) and 2 (names 2, 3).
class CCommonMate02Grid01 : public CCommonZUXGridCtrl {
  DECLARE_DYNAMIC(CCommonMate02Grid01)
 public:
  void OnComboSelChanged(int nRow, int nCol, int nIndex) override;
  // Lays the grid out with the untranslated row titles.
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  // Builds the grid anew with these row titles.
  virtual void SetRowTitles(CString row1, CString row2);

 private:
  // Another group in a row: its first object replaces the object.
  void OnGroupChanged(int nRow);
};

// Reinforcing steel: the object of rows 1 (name 4) and 2 (name 5).
class CCommonMate02Grid02 : public CCommonZUXGridCtrl {
  DECLARE_DYNAMIC(CCommonMate02Grid02)
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  virtual void SetRowTitles(CString row1, CString row2);
};

class CCommonMate02Dlg : public CDlgBase {
  DECLARE_DYNAMIC(CCommonMate02Dlg)
 public:
  static constexpr UINT IDD = 516;
  static constexpr int IDC_GRID_CONCRETE = 11065;
  static constexpr int IDC_GRID_STEEL = 11067;
  static constexpr int IDC_EDITOR = 11068;

  explicit CCommonMate02Dlg(CWnd* pParent = nullptr);
  ~CCommonMate02Dlg() override;

  CString m_strRow1Title;
  CString m_strRow2Title;
  BYTE m_bRow1Visible = 1;
  BYTE m_bRow2Visible = 1;
  CString m_strFundament;
  CString m_strSohle;
  CString m_strWand;
  int m_nNorm = 0;
  // The caller's six names, written on OK; not owned.
  CString* m_pTarget = nullptr;
  // The six names the grids edit; not owned.
  CString* m_pNames = nullptr;
  CCommonMate02Grid01 m_GridConcrete;
  CCommonMate02Grid02 m_GridSteel;

  void SetData(CBaseData*) override {}

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnMaterialEditor();
  DECLARE_MESSAGE_MAP()
};
