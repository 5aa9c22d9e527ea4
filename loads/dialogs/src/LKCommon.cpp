/*
 * Helpers for the load-combination dialogs: translated texts, list cells that show an entry by its
 * index, and column titles.
 */
#include "LKCommon.h"

#include "TreloManager.h"

namespace lkdlg {

CString Translate(const char* text) { return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "LKDlg", text)); }

void ShowChoice(CZUXGridCtrl& grid, int nRow, int nCol, int index) {
  CStringArray items;
  const int count = grid.GetComboItems(nRow, nCol, items);
  // A stored index can miss the cell's present list; -1, for instance, stands for no choice.
  if (index >= 0 && index < count)
    grid.SelectComboItem(nRow, nCol, index);
  else
    grid.SetComboText(nRow, nCol, "");
}

void SetTitles(CZUXGridCtrl& grid, const char* const* titles, int count) {
  for (int col = 1; col <= count && col < grid.GetColumnCount(); ++col) grid.SetCenteredText(0, col, Translate(titles[col - 1]));
}

}  // namespace lkdlg
