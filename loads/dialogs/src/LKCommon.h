// What the load-combination dialogs share: their texts' translation and the
// list cells that show an entry by its index.
#pragma once

#include "ZUXGridCtrl.h"
#include "afx.h"

namespace lkdlg {

// Every visible text of the dialogs goes through the translation call.
CString Translate(const char* text);

// Selects entry `index` of a list cell; an index that is no entry empties it.
void ShowChoice(CZUXGridCtrl& grid, int nRow, int nCol, int index);

// Titles of the fixed row, centred, from column 1 on.
void SetTitles(CZUXGridCtrl& grid, const char* const* titles, int count);

}  // namespace lkdlg
