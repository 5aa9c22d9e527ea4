// Cell helpers of the soil pages and their grids: formula cells, the
// translation of their texts, and numbers that keep the position's parser
// when a grid's value is stored into them.
#pragma once

#include <initializer_list>

#include "Double.h"
#include "KesuData.h"
#include "TreloManager.h"
#include "ZUXGridCtrl.h"

namespace kesusoil {

// The colour the sketch gives back to an item whose mark a grid clears.
constexpr COLORREF kSketchItemColour = RGB(64, 64, 192);

inline CString Translate(LPCSTR context, LPCSTR text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_kesu", context, text));
}

// The column weights from column 0 on.
inline void SetColumnWeights(CZUXGridCtrl& grid, std::initializer_list<int> weights) {
  int col = 0;
  for (int weight : weights) grid.SetColumnWeight(col++, weight);
}

// A centred formula cell read with "%lf" and shown in `display`.
inline void SetFormulaCell(CZUXGridCtrl& grid, int row, int col, LPCSTR display) {
  grid.SetCellType(row, col, CZUXGridCtrl::cellFormula);
  grid.SetCellFormat(row, col, "%lf", display, 1.0);
  grid.SetCellAlignment(row, col, 1);
}

// The cell's number (or formula) into a field of the data; the field keeps
// evaluating through the position's own parser, whatever parser the cell's
// number came with.
inline void StoreNumber(CDouble& field, const CDouble& cell) {
  CZUXParser* const parser = field.GetParser();
  field = cell;
  field.SetParser(parser);
}

// Marks the sketch item of a selected cell (0 clears the mark).
inline void HighlightItem(CKesuData* data, int itemCode) {
  if (data != nullptr) data->HighlightSketchItem(data->m_pGraph2D, itemCode, FALSE, kSketchItemColour);
}

}  // namespace kesusoil
