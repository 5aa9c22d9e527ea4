// The overview of the document's formulas: each with its variable,
// expression and result; a formula can be marked as an export value or an
// input value, with a description and a unit.
#pragma once

#include "ZUXGridCtrl.h"
#include "afxtempl.h"
#include "afxwin.h"
#include "oRIXRichEditCtrl.h"
#include "oRIXSubData.h"

constexpr UINT IDD_ORIXDLGFORMULA = 11505;
constexpr int IDC_ORIX_FORMULAGRID = 11556;

class CFormulaGrid : public CZUXGridCtrl {
 public:
  using CValueList = CArray<CoRIXSubData::CVariableDef, const CoRIXSubData::CVariableDef&>;
  enum Column { kDesc, kName, kExpression, kResult, kUnit, kExport, kInput, kColumnCount };

  void SetupGrid() override;
  void OnCheckClicked(int nRow, int nCol) override;
  // FALSE fills the rows from the formulas and the two lists; TRUE rebuilds
  // both lists from the rows.
  void ExchangeData(BOOL bSave);

  CoRIXRichEditCtrl::CFormulaArray* formulas = nullptr;
  CValueList* exportValues = nullptr;
  CValueList* inputValues = nullptr;

 private:
  // Description and unit are only edited for a marked formula.
  void EnableMarkedCells(int nRow);
};

class CoRIXDlgFormula : public CDialog {
 public:
  explicit CoRIXDlgFormula(CWnd* pParent = nullptr);
  ~CoRIXDlgFormula() override;

  CFormulaGrid m_grid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
