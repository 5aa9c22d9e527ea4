// What the suite grid needs to know of its cell classes: which kind a cell
// is and the kind-specific state, in one place.
#pragma once

#include "GridCellBase.h"
#include "afxcoll.h"

namespace ZUXCells {

// Numbers typed with a decimal comma read as with a point.
inline CString Points(CString text) {
  text.Replace(",", ".");
  return text;
}

CRuntimeClass* CheckClass();
CRuntimeClass* ComboClass();
CRuntimeClass* ButtonClass();

bool IsCheckOrRadio(const CGridCellBase* pCell);
bool IsButton(const CGridCellBase* pCell);

BOOL IsDisabled(const CGridCellBase* pCell);
void SetDisabled(CGridCellBase* pCell, BOOL bDisabled);
// Check and radio state; -1 for a cell of another kind.
int GetCheck(const CGridCellBase* pCell);
int SetCheck(CGridCellBase* pCell, BOOL bChecked);
void SetComboStyle(CGridCellBase* pCell, DWORD style);
void SetComboItems(CGridCellBase* pCell, const CStringArray& choices);
void GetComboItems(const CGridCellBase* pCell, CStringArray& choices);

}  // namespace ZUXCells
