/*
 * Shows the generated combinations and, if the data allows it, lets the user edit them. The dialog
 * copies the list before it fills the grid, the grid stores each change straight into the data,
 * and cancel copies the list back. Storing drops rows without a kind, so a row and its combination
 * can have different positions.
 */
#include "LKResultDlg.h"

#include "LKCommon.h"

using lkdlg::Translate;

CLKResultDlg::CLKResultDlg(CWnd* pParent) : CDialog(IDD_LKRESULTDLG, pParent) {}

void CLKResultDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LK_RESULTGRID, resultGrid);
}

BOOL CLKResultDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (data != nullptr) m_opened.Copy(data->resultTab);
  if (::IsWindow(resultGrid.GetSafeHwnd())) {
    resultGrid.data = data;
    resultGrid.SetupGrid();
    resultGrid.ExchangeData(FALSE);
  }
  return TRUE;
}

void CLKResultDlg::OnOK() {
  // Does nothing for a read-only list, so its combinations keep their own regel text.
  resultGrid.ExchangeData(TRUE);
  EndDialog(IDOK);
}

// Editable rows are stored at every change; cancel undoes them.
void CLKResultDlg::OnCancel() {
  if (data != nullptr && data->kombiEditierbar) data->resultTab.Copy(m_opened);
  EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------
// The grid

namespace {

enum ResultColumn { kKollektiv = 1, kNachweis, kRegel, kResultColumns };

}  // namespace

// Needs data set beforehand, because InitRow decides on locks and menu from it.
void CLKResultDlg::CLKResultGrid::SetupGrid() {
  const int count = data != nullptr ? static_cast<int>(data->resultTab.GetSize()) : 0;
  InitGrid(count + 1, kResultColumns, 1, 1);
  static const char* const kTitles[] = {"Kollektiv", "Nachweis", "Bildungsvorschrift"};
  lkdlg::SetTitles(*this, kTitles, kResultColumns - 1);
  static const int kWeights[kResultColumns] = {0, 10, 15, 60};
  for (int col = 0; col < kResultColumns; ++col) SetColumnWeight(col, kWeights[col]);
  AdjustLayout();
}

void CLKResultDlg::CLKResultGrid::InitRow(int nRow) {
  SetCellType(nRow, kKollektiv, cellInt);
  SetCellType(nRow, kNachweis, cellText);
  SetCellType(nRow, kRegel, cellText);
  // Read-only rows get no menu either, so both ways of changing them are closed.
  if (!Editable())
    for (int col = kKollektiv; col <= kRegel; ++col) SetCellReadOnly(nRow, col, TRUE);
  AdjustLayout();
  if (Editable()) SetupMenu();
}

void CLKResultDlg::CLKResultGrid::SetupMenu() {
  ClearMenuItems();
  const CCellRange rows(1, 0, GetRowCount(), kResultColumns - 1);
  AddMenuItem(rows, Translate("Einwirkung löschen"), kDeleteCommand);
  AddMenuItem(rows, Translate("Einwirkung kopieren"), kCopyCommand);
}

int CLKResultDlg::CLKResultGrid::CombinationOfRow(int nRow) {
  // An empty kind marks a row that storing leaves out. If row 1 has none and row 2 does, row 2 has
  // index 0.
  if (data == nullptr || nRow < 1 || nRow >= GetRowCount() || GetCellText(nRow, kNachweis).IsEmpty()) return -1;
  int index = 0;
  for (int row = 1; row < nRow; ++row)
    if (!GetCellText(row, kNachweis).IsEmpty()) ++index;
  return index < data->resultTab.GetSize() ? index : -1;
}

// Storing rebuilds the list from the rows and is refused unless it may be edited; loading adds an
// empty row after the combinations.
BOOL CLKResultDlg::CLKResultGrid::ExchangeData(BOOL bSave) {
  if (data == nullptr) return FALSE;
  if (bSave) {
    if (!data->kombiEditierbar) return FALSE;
    data->resultTab.RemoveAll();
    for (int row = 1; row < GetRowCount(); ++row) {
      CLKData::LK_ResultType result;
      result.art = GetCellText(row, kNachweis);
      result.regelUser = GetCellText(row, kRegel);
      // An edited list uses the user's text for both rules, so the former regel is replaced even
      // where a row was not touched.
      result.regel = result.regelUser;
      if (!result.art.IsEmpty()) data->resultTab.Add(result);
    }
    Refresh();
    return TRUE;
  }
  const int count = static_cast<int>(data->resultTab.GetSize());
  SetDataRowCount(count + 2);
  for (int i = 0; i < count; ++i) {
    // The first column is just the running number and is not stored.
    SetCellInt(i + 1, kKollektiv, i + 1);
    SetCellText(i + 1, kNachweis, data->resultTab[i].art);
    SetCellText(i + 1, kRegel, data->resultTab[i].regelUser);
  }
  for (int col = kKollektiv; col <= kRegel; ++col) SetItemText(count + 1, col, "");
  Refresh();
  return TRUE;
}

void CLKResultDlg::CLKResultGrid::OnCellChanged(int nRow, int nCol, int) {
  if (data == nullptr) return;
  if (nRow == GetRowCount() - 1) {
    // The number column counts as filled when it is not 0, the text columns when they are not
    // empty.
    const bool entry = nCol == kKollektiv ? GetCellInt(nRow, nCol) != 0 : !GetCellText(nRow, nCol).IsEmpty();
    if (entry) {
      // The new combination takes what was typed, so that filling the grid
      // again does not wipe it out.
      CLKData::LK_ResultType result;
      result.art = GetCellText(nRow, kNachweis);
      result.regelUser = GetCellText(nRow, kRegel);
      result.regel = result.regelUser;
      AppendRow();
      data->resultTab.Add(result);
      ExchangeData(FALSE);
    }
  }
  // A new row without a kind drops out of the data again here, but its text stays in the grid.
  ExchangeData(TRUE);
}

void CLKResultDlg::CLKResultGrid::OnMenuCommand(int nRow, int, UINT nID) {
  if (!Editable() || (nID != kDeleteCommand && nID != kCopyCommand)) return;
  if (CombinationOfRow(nRow) < 0) return;
  ExchangeData(TRUE);
  // The position is taken again because the storing may have dropped rows before this one.
  const int index = CombinationOfRow(nRow);
  if (index < 0) return;
  if (nID == kDeleteCommand) {
    data->resultTab.RemoveAt(index);
  } else {
    // Copied by value: InsertAt can move the array's elements, and a reference into it would then
    // be invalid.
    const CLKData::LK_ResultType copy = data->resultTab[index];
    data->resultTab.InsertAt(index + 1, copy);
  }
  ExchangeData(FALSE);
}
