// A user's hands on a grid of the suite: clicking or typing into a cell,
// choosing an entry of a list cell, clicking a dialog button, and
// right-clicking a cell to read and answer its context menu. For targets
// that link the grid library.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridCtrl.h"
#include "InPlaceEdit.h"
#include "winhost.h"

namespace kesutest {

inline CPoint CellCentre(CGridCtrl& grid, int row, int col) {
  CRect rect;
  EXPECT_TRUE(grid.GetCellRect(row, col, &rect)) << row << "," << col;
  return rect.CenterPoint();
}

// Rests the mouse on a cell: the rectangle of the title tip shown over it
// then (empty when none shows).
inline CRect TitleTipOver(CGridCtrl& grid, int row, int col) {
  CPoint cell = CellCentre(grid, row, col);
  grid.ClientToScreen(&cell);
  KesuMouseMove(cell);
  KesuPumpMessages();
  CTitleTip& tip = grid.GetTitleTip();
  CRect shown(0, 0, 0, 0);
  if (::IsWindow(tip.m_hWnd) && tip.IsWindowVisible()) tip.GetWindowRect(&shown);
  return shown;
}

// An editor still open (a refused text, say) is closed with Esc.
inline void EndOpenEditor(CGridCtrl& grid) {
  if (::IsWindow(::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL))) {
    KesuKeyPress(VK_ESCAPE);
    KesuPumpMessages();
  }
}

// Opens the cell's editor with F2, replaces its text and ends with Return.
inline void TypeInto(CGridCtrl& grid, int row, int col, const char* text) {
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  ::SendMessageA(::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL), EM_SETSEL, 0, -1);
  KesuKeyPress(VK_DELETE);
  KesuTypeText(text);
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
  EndOpenEditor(grid);
}

// Opens a list cell with F2 and picks entry `nth` with the keys.
inline void Choose(CGridCtrl& grid, int row, int col, int nth) {
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  KesuKeyPress(VK_HOME);
  for (int i = 0; i < nth; ++i) KesuKeyPress(VK_DOWN);
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
  EndOpenEditor(grid);
}

// A left click into the middle of the cell.
inline void ClickCell(CGridCtrl& grid, int row, int col) {
  const CPoint p = CellCentre(grid, row, col);
  KesuClick(grid.m_hWnd, p.x, p.y);
  KesuPumpMessages();
}

inline void Press(HWND dialog, int id) {
  HWND button = ::GetDlgItem(dialog, id);
  ASSERT_NE(button, nullptr) << id;
  KesuClick(button);
  KesuPumpMessages();
}

// Right-clicks the cell and lets `answer` read and answer the context menu
// it opens; the hook in place before is back afterwards.
template <class Answer>
void AnswerContextMenu(CGridCtrl& grid, int row, int col, Answer answer) {
  const KesuMenuHook previous = KesuSetMenuHook([&](const KesuMenuChoice& choice) -> UINT { return answer(choice); });
  const CPoint p = CellCentre(grid, row, col);
  KesuRightClick(grid.m_hWnd, p.x, p.y);
  KesuPumpMessages();
  KesuSetMenuHook(previous);
}

// Right-clicks the cell and returns the texts of its context menu ("-" for
// a separator); the menu is answered with the item `choose`, or dismissed.
inline std::vector<std::string> RightClick(CGridCtrl& grid, int row, int col, const char* choose = nullptr) {
  std::vector<std::string> texts;
  AnswerContextMenu(grid, row, col, [&](const KesuMenuChoice& choice) -> UINT {
    char text[128];
    for (int i = 0; i < ::GetMenuItemCount(choice.menu); ++i) {
      text[0] = 0;
      ::GetMenuStringA(choice.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      texts.push_back(::GetMenuItemID(choice.menu, i) == 0 || text[0] == 0 ? "-" : text);
    }
    return choose != nullptr ? KesuFindMenuCommand(choice.menu, choose) : 0;
  });
  return texts;
}

// Right-clicks the cell and answers the context menu with the item `text`;
// false when the menu offers no such item.
inline bool ChooseFromMenu(CGridCtrl& grid, int row, int col, const char* text) {
  bool found = false;
  AnswerContextMenu(grid, row, col, [&](const KesuMenuChoice& choice) -> UINT {
    const UINT id = KesuFindMenuCommand(choice.menu, text);
    found = id != 0;
    return id;
  });
  return found;
}

}  // namespace kesutest
