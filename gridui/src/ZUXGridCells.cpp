#include "ZUXGridCells.h"

#include "GridCellButton.h"
#include "GridCellCheck.h"
#include "GridCellCombo.h"

namespace ZUXCells {

namespace {
// Check and radio cells share the check cell's state.
template <typename T>
T* As(const CGridCellBase* pCell) {
  return const_cast<T*>(dynamic_cast<const T*>(pCell));
}
}  // namespace

CRuntimeClass* CheckClass() { return RUNTIME_CLASS(CGridCellCheck); }
CRuntimeClass* ComboClass() { return RUNTIME_CLASS(CGridCellCombo); }
CRuntimeClass* ButtonClass() { return RUNTIME_CLASS(CGridCellButton); }

bool IsCheckOrRadio(const CGridCellBase* pCell) { return As<CGridCellCheck>(pCell) != nullptr; }
bool IsButton(const CGridCellBase* pCell) { return As<CGridCellButton>(pCell) != nullptr; }

BOOL IsDisabled(const CGridCellBase* pCell) {
  const CGridCellCheck* pCheck = As<CGridCellCheck>(pCell);
  return pCheck != nullptr ? pCheck->IsDisabled() : FALSE;
}

void SetDisabled(CGridCellBase* pCell, BOOL bDisabled) {
  if (CGridCellCheck* pCheck = As<CGridCellCheck>(pCell)) pCheck->SetDisabled(bDisabled);
}

int GetCheck(const CGridCellBase* pCell) {
  const CGridCellCheck* pCheck = As<CGridCellCheck>(pCell);
  return pCheck != nullptr ? (pCheck->GetCheck() ? 1 : 0) : -1;
}

int SetCheck(CGridCellBase* pCell, BOOL bChecked) {
  CGridCellCheck* pCheck = As<CGridCellCheck>(pCell);
  return pCheck != nullptr ? (pCheck->SetCheck(bChecked) ? 1 : 0) : -1;
}

void SetComboStyle(CGridCellBase* pCell, DWORD style) {
  if (CGridCellCombo* pCombo = As<CGridCellCombo>(pCell)) pCombo->SetStyle(style);
}

void SetComboItems(CGridCellBase* pCell, const CStringArray& choices) {
  if (CGridCellCombo* pCombo = As<CGridCellCombo>(pCell)) pCombo->SetOptions(choices);
}

void GetComboItems(const CGridCellBase* pCell, CStringArray& choices) {
  choices.RemoveAll();
  if (const CGridCellCombo* pCombo = As<CGridCellCombo>(pCell)) pCombo->GetOptions(choices);
}

}  // namespace ZUXCells
