#include "oRIXDlgFormula.h"

#include <cstdlib>

#include "TreloManager.h"
#include "ZUXParser.h"
#include "oRIXSubDlg.h"

void CFormulaGrid::SetupGrid() {
  InitGrid(1, kColumnCount, 1, 0);
  static const char* const kTitles[kColumnCount] = {"Bezeichnung", "Variable", "Ausdruck", "Ergebnis",
                                                    "Einheit",     "Export",   "Eingabe"};
  static const int kWeights[kColumnCount] = {20, 10, 20, 5, 5, 5, 5};
  for (int col = 0; col < kColumnCount; ++col) {
    SetCenteredText(0, col, TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "FormulaGrid", kTitles[col]));
    SetColumnWeight(col, kWeights[col]);
  }
  AdjustLayout();
}

void CFormulaGrid::EnableMarkedCells(int nRow) {
  const BOOL marked = GetCheck(nRow, kExport) != 0 || GetCheck(nRow, kInput) != 0;
  SetCellReadOnly(nRow, kDesc, !marked);
  SetCellReadOnly(nRow, kUnit, !marked);
}

void CFormulaGrid::OnCheckClicked(int nRow, int /*nCol*/) {
  if (formulas == nullptr || nRow < 1 || nRow > formulas->GetSize()) return;
  EnableMarkedCells(nRow);
  Refresh();
}

void CFormulaGrid::ExchangeData(BOOL bSave) {
  if (formulas == nullptr || exportValues == nullptr || inputValues == nullptr) return;
  const int count = static_cast<int>(formulas->GetSize());
  if (bSave) {
    exportValues->RemoveAll();
    inputValues->RemoveAll();
    for (int row = 1; row <= count && row < GetRowCount(); ++row) {
      CoRIXSubData::CVariableDef value;
      value.desc = GetCellText(row, kDesc);
      value.varName = GetCellText(row, kName);
      value.val = GetCellValue(row, kResult);
      value.unit = GetCellText(row, kUnit);
      if (GetCheck(row, kExport) != 0) exportValues->Add(value);
      if (GetCheck(row, kInput) != 0) inputValues->Add(value);
    }
    return;
  }
  SetDataRowCount(count + 1);
  for (int row = 1; row <= count; ++row) {
    const CoRIXRichEditCtrl::CFormula& formula = (*formulas)[row - 1];
    SetCellType(row, kDesc, cellText);
    SetCellType(row, kName, cellText);
    SetCellType(row, kExpression, cellText);
    SetCellType(row, kResult, cellDouble);
    SetCellType(row, kUnit, cellText);
    SetCellType(row, kExport, cellCheck);
    SetCellType(row, kInput, cellCheck);
    SetCellReadOnly(row, kName, TRUE);
    SetCellReadOnly(row, kExpression, TRUE);
    SetCellReadOnly(row, kResult, TRUE);
    if (formula.kind == 3) {
      SetCellReadOnly(row, kExport, TRUE);
      SetCellReadOnly(row, kDesc, TRUE);
      SetCellReadOnly(row, kUnit, TRUE);
    } else {
      SetCellText(row, kName, formula.name);
      const struct {
        CValueList* list;
        int column;
      } marks[] = {{exportValues, kExport}, {inputValues, kInput}};
      for (const auto& mark : marks) {
        for (INT_PTR i = 0; i < mark.list->GetSize(); ++i) {
          const CoRIXSubData::CVariableDef& value = (*mark.list)[i];
          if (value.varName != formula.name) continue;
          SetCheck(row, mark.column, 1);
          SetCellText(row, kDesc, value.desc);
          SetCellText(row, kUnit, value.unit);
        }
      }
      EnableMarkedCells(row);
    }
    SetCellText(row, kExpression, formula.expression);
    SetCellValue(row, kResult, std::atof(formula.result));
  }
  Refresh();
}

// ---------------------------------------------------------------------------

CoRIXDlgFormula::CoRIXDlgFormula(CWnd* pParent) : CDialog(IDD_ORIXDLGFORMULA, pParent) {}

CoRIXDlgFormula::~CoRIXDlgFormula() = default;

void CoRIXDlgFormula::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ORIX_FORMULAGRID, m_grid);
}

BOOL CoRIXDlgFormula::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_oRIX", "DlgFormula", m_hWnd);
  m_grid.SetupGrid();
  m_grid.ExchangeData(FALSE);
  return TRUE;
}

void CoRIXDlgFormula::OnOK() {
  m_grid.ExchangeData(TRUE);
  CDialog::OnOK();
}

// ---------------------------------------------------------------------------
// The page's command

void CoRIXSubDlg::ShowFormulaOverview() {
  if (pData == nullptr) return;
  if (pData->ownerParser != nullptr) pData->ownerParser->RemoveAllVariables();
  pData->Recalculate(TRUE);
  // A copy of the text is calculated: the editor stays as it is.
  CRtfBlockBuffer copy;
  editor.StreamOut(copy, FALSE);
  CoRIXRichEditCtrl::CFormulaArray formulas;
  CoRIXRichEditCtrl::RunFormulas(copy, editor.formulaColour, formulas, pData->session, nullptr, pData->ownerParser,
                                 nullptr);
  CoRIXDlgFormula dialog(this);
  dialog.m_grid.formulas = &formulas;
  dialog.m_grid.exportValues = &pData->exportValues;
  dialog.m_grid.inputValues = &pData->inputValues;
  dialog.DoModal();
  editor.SetFocus();
}
