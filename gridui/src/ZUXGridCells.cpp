#include "ZUXGridCells.h"

#include <cstring>

#include "GridCellRadio.h"

namespace ZUXCells {

namespace {
template <typename T>
T* As(const CGridCellBase* pCell) {
  return const_cast<T*>(dynamic_cast<const T*>(pCell));
}
}  // namespace

CRuntimeClass* CheckClass() { return nullptr; }
CRuntimeClass* ComboClass() { return nullptr; }
CRuntimeClass* ButtonClass() { return nullptr; }

bool IsCheckOrRadio(const CGridCellBase* pCell) { return As<CZUXGridCellRadio>(pCell) != nullptr; }
bool IsButton(const CGridCellBase*) { return false; }
bool IsCombo(const CGridCellBase*) { return false; }

BOOL IsDisabled(const CGridCellBase* pCell) {
  if (auto* pRadio = As<CZUXGridCellRadio>(pCell)) return pRadio->IsDisabled();
  return FALSE;
}

void SetDisabled(CGridCellBase* pCell, BOOL bDisabled) {
  if (auto* pRadio = As<CZUXGridCellRadio>(pCell)) pRadio->SetDisabled(bDisabled);
}

int GetCheck(const CGridCellBase* pCell) {
  if (auto* pRadio = As<CZUXGridCellRadio>(pCell)) return pRadio->GetCheck() ? 1 : 0;
  return -1;
}

int SetCheck(CGridCellBase* pCell, BOOL bChecked) {
  if (auto* pRadio = As<CZUXGridCellRadio>(pCell)) return pRadio->SetCheck(bChecked) ? 1 : 0;
  return -1;
}

void SetComboStyle(CGridCellBase*, DWORD) {}
void SetComboItems(CGridCellBase*, const CStringArray&) {}
void GetComboItems(const CGridCellBase*, CStringArray& choices) { choices.RemoveAll(); }

}  // namespace ZUXCells
