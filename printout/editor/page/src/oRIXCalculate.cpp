// The editor page's calculation and the take-over of values from other
// positions: the calculation of the text, the take-over commands found in
// it, the protocol of the imported values, single values and the input
// values of a template.

#include "BaseData.h"
#include "ProgressDlg.h"
#include "RegSettings.h"
#include "TreloManager.h"
#include "VAVIR.h"
#include "VarDef.h"
#include "ZUXParser.h"
#include "oRIXDlgInputVal.h"
#include "oRIXOutput.h"
#include "oRIXSubData.h"
#include "oRIXSubDlg.h"
#include "texttools.h"

CoRIXPageLinks CoRIXSubDlg::links;

namespace {

CString Translate(const char* text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "SubDlg", text)); }

constexpr UINT kCalculationCaption = 40051;

}  // namespace

void CoRIXSubDlg::Calculate(int mode) {
  if (pData == nullptr || !::IsWindow(editor.GetSafeHwnd())) return;
  long start = 0, end = 0;
  editor.GetSel(start, end);
  CProgressDlg progress(kCalculationCaption);
  const BOOL shown = progress.Create(this);
  const auto step = [&] {
    if (shown) progress.StepIt();
  };
  if (shown) {
    progress.SetStep(1);
    progress.SetRange(0, 4);
  }
  step();
  editor.StreamOut(pData->text, FALSE);
  step();
  COLORREF colour = editor.formulaColour;
  CalculateDocument(pData->text, &colour, pData, mode);
  step();
  // Streaming in collects the text's commands again.
  editor.StreamIn(pData->text, FALSE);
  step();
  if (shown) progress.DestroyWindow();

  editor.SetFocus();
  editor.SetSel(start, end);
  ApplyZoom();
  UpdateData(TRUE);
  CStringArray commands;
  commands.Copy(editor.commands);
  TakeOverLoadTransfers(commands);
  editor.Invalidate();
}

void CoRIXSubDlg::TakeOverLoadTransfers(const CStringArray& list) {
  if (pData == nullptr || pData->ownerVarDef == nullptr || links.addImportedValue == nullptr) return;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    CStringArray parts;
    SplitString(list[i], '|', &parts);
    if (parts.GetSize() != 3 || parts[0].CompareNoCase("LT") != 0) continue;
    CImportData::ImpVal value;
    value.varPath = parts[1];
    value.varName = parts[2];
    // A source that is gone leaves its message in the value, which is
    // taken over all the same.
    value.Update();
    links.addImportedValue(*pData->ownerVarDef, value);
  }
}

void CoRIXSubDlg::InsertLoadTransferProtocol() {
  if (pData == nullptr || pData->ownerVarDef == nullptr) return;
  CArray<CImportData::ImpVal, const CImportData::ImpVal&> values;
  pData->ownerVarDef->GetImportedValues(values);
  if (values.GetSize() == 0) {
    AfxMessageBox(Translate("Es sind keine Lastübernahmen in der aktuellen Position vorhanden!"), MB_OK);
    return;
  }
  int hide = 0, command = 0;
  theRegSettings.GetInt("oRIX", "ltHide", &hide, 0);
  theRegSettings.GetInt("oRIX", "ltCmd", &command, 0);
  if (hide != 0) editor.ReplaceSelection("/*");

  static constexpr int kWidths[] = {4422, 2268, 397, 1134, 850};
  CArray<int, int> widths;
  for (int width : kWidths) widths.Add(width);
  CStringArray texts;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    const CImportData::ImpVal& value = values[i];
    CString shownPath(value.varPath);
    shownPath.Replace("\\", " - ");
    CString first = RtfEscapeText(shownPath);
    if (command != 0) {
      CString call;
      call.Format("$C_LT(\"%s\",\"%s\")", value.varPath.GetString(), value.varName.GetString());
      // The escaping doubles every backslash of the path.
      call = RtfEscapeText(call);
      first += hide != 0 ? call : "\\v " + call + "\\v0 ";
    }
    CString name;
    name.Format("\\cf%ld %s", 2L, RtfEscapeText(value.varName).GetString());
    texts.Add(first);
    texts.Add(name);
    texts.Add("==");
    texts.Add("\\qr #.##");
    texts.Add("\\qr [" + RtfEscapeText(value.unit) + "]\\cf0 ");
  }
  editor.InsertTable(static_cast<int>(values.GetSize()), 5, widths, texts);
  if (hide != 0) editor.ReplaceSelection("*/");
}

void CoRIXSubDlg::InsertSingleValue() {
  if (links.takeOverSingleValue != nullptr) links.takeOverSingleValue(this);
}

void CoRIXSubDlg::ApplyInputValues(BOOL bAlways, CoRIXSubData* document) {
  if (document == nullptr || document->inputValues.GetSize() == 0) return;
  if (!bAlways) {
    const int doc = document->ownerDocument != nullptr ? *document->ownerDocument : 0;
    if (doc == 0 || VAVIR_GetIntByPath(doc, "info", "bIsTemplate", 0) == 0) return;
  }
  CoRIXDlgInputVal dialog(&document->inputValues, this);
  if (dialog.DoModal() != IDOK) return;

  CoRIXRichEditCtrl::CFormulaArray formulas;
  CoRIXRichEditCtrl::ScanFormulas(document->text, formulas, editor.formulaColour);
  for (INT_PTR i = 0; i < formulas.GetSize(); ++i) CoRIXRichEditCtrl::ParseFormula(formulas[i]);
  CZUXParser ownParser;
  CZUXParser* parser = document->ownerParser != nullptr ? document->ownerParser : &ownParser;
  for (INT_PTR v = 0; v < document->inputValues.GetSize(); ++v) {
    const CoRIXSubData::CVariableDef& value = document->inputValues[v];
    for (INT_PTR i = 0; i < formulas.GetSize(); ++i) {
      CoRIXRichEditCtrl::CFormula& formula = formulas[i];
      if (formula.kind != 2 || formula.resultPos == -1 || formula.name != value.varName) continue;
      CString number;
      number.Format("%.*lf", formula.digits, value.val);
      formula.expression = number;
      formula.result = number;
      CoRIXRichEditCtrl::EvaluateFormula(formulas, static_cast<int>(i), document->session, parser, nullptr);
    }
  }
  CoRIXRichEditCtrl::ApplyFormulas(document->text, formulas);
}

BOOL CoRIXSubDlg::RunDialogCommand(UINT id) {
  if (RunImportCommand(id)) return TRUE;
  if (RunTableCommand(id)) return TRUE;
  switch (id) {
    case 11544:  // F5
      Calculate(-1);
      return TRUE;
    case 11547:
      if (pData != nullptr && pData->owner != nullptr && links.takeOverValues != nullptr &&
          links.takeOverValues(pData->owner, this)) {
        pData->owner->UpdateVariables();
        Calculate(-1);
      }
      return TRUE;
    case 40052:  // Shift+F5
      if (pData == nullptr) return TRUE;
      UpdateData(TRUE);
      if (pData->owner != nullptr && pData->ownerDocument != nullptr) pData->owner->Save(*pData->ownerDocument);
      ApplyInputValues(TRUE, pData);
      UpdateData(FALSE);
      Calculate(-1);
      return TRUE;
    case orixcmd::kOutput:
      UpdateData(TRUE);
      if (pData != nullptr && pData->owner != nullptr) pData->owner->CalculateAndOpenOutput();
      return TRUE;
    case 11545:
      ShowFormulaOverview();
      return TRUE;
    case 340:
      InsertLoadTransferProtocol();
      return TRUE;
    case 400:
      InsertSingleValue();
      return TRUE;
    default:
      return RunSearchCommand(id);
  }
}
