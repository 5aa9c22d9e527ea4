// "Rissesicherheitsnachweise": the crack-width proofs of the wall and of the
// foundation, one property grid each, bound straight to the position data
// and stored on OK ("Abbrechen" writes nothing).
#pragma once

#include "KesuData.h"
#include "SimpleGrid.h"
#include "afxwin.h"

// The eight rows of one member's crack-width proofs.
class CKesuRisseGrid : public CSimpleGrid {
 public:
  static constexpr int kRowRequirement = 0;
  static constexpr int kRowBundle = 1;
  static constexpr int kRowLoad = 2;
  static constexpr int kRowRestraint = 3;
  static constexpr int kRowDiameter = 4;
  static constexpr int kRowFctEff = 5;
  static constexpr int kRowRestraintKind = 6;
  static constexpr int kRowHydration = 7;

  // The restraint check or the kind of restraint changed: the rows that
  // depend on them follow.
  void OnCheckClicked(int nRow, int nCol) override;
  void OnComboSelChanged(int nRow, int nCol, int nIndex) override;
  // The restraint check makes the rows 4 to 7 editable (set) or read-only
  // (clear).
  void ApplyRestraintCheck();
  // The kind of restraint (the index into the restraint list) makes the
  // hydration row (7) editable for a centric restraint and read-only for a
  // bending restraint, whatever the check says.
  void ApplyRestraintKind(int nIndex);
};

class CKesuGebrDlg : public CDialog {
 public:
  static constexpr UINT IDD = 5568;
  static constexpr int IDC_WALL_GRID = 21048;
  static constexpr int IDC_FOUNDATION_GRID = 21049;

  CKesuGebrDlg();
  ~CKesuGebrDlg() override;

  // The position data; set by the caller before the dialog runs.
  CKesuData* m_pData = nullptr;
  CKesuRisseGrid m_WallGrid;
  CKesuRisseGrid m_FoundationGrid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  void BuildGrid(CKesuRisseGrid& grid, CKesuData::CRissValues& values, LPCSTR title);

  CStringArray m_Requirements;
  CStringArray m_RestraintKinds;
};
