// The list cells of a suite grid as a test reads and works them: the
// entries of a cell, and an entry chosen by its text as the list's closing
// selection chooses it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZUXGridCtrl.h"

namespace kesutest {

inline std::vector<std::string> ListItems(CZUXGridCtrl& grid, int row, int col) {
  CStringArray items;
  grid.GetComboItems(row, col, items);
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) out.emplace_back(items[i].GetString());
  return out;
}

inline void ChooseListItem(CZUXGridCtrl& grid, int row, int col, const char* text) {
  const std::vector<std::string> items = ListItems(grid, row, col);
  int index = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == text) index = static_cast<int>(i);
  ASSERT_LE(0, index) << text;
  grid.GotoCell(row, col);
  grid.SelectComboItem(row, col, index);
  grid.OnComboSelChanged(row, col, index);
}

}  // namespace kesutest
