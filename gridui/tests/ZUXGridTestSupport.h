// What the suite-grid tests share: a page window holding a suite grid that
// records its protocol calls, and reading cells as the user sees them.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "GridTestSupport.h"
#include "ZUXGridCtrl.h"

namespace zuxtest {

// A suite grid that records what its protocol tells it.
class RecordingGrid : public CZUXGridCtrl {
 public:
  std::vector<std::tuple<int, int, int>> changes;  // row, col, type
  std::vector<std::tuple<int, int, UINT>> commands;
  std::vector<int> initRows;
  std::vector<std::pair<int, int>> clicks;
  void OnCellChanged(int row, int col, int type) override { changes.emplace_back(row, col, type); }
  void OnMenuCommand(int row, int col, UINT id) override { commands.emplace_back(row, col, id); }
  void InitRow(int row) override { initRows.push_back(row); }
  void OnCellClicked(int row, int col) override { clicks.emplace_back(row, col); }
};

// A menu hook for the time of a scope.
class ScopedMenuHook {
 public:
  explicit ScopedMenuHook(KesuMenuHook hook) : previous_(KesuSetMenuHook(std::move(hook))) {}
  ~ScopedMenuHook() { KesuSetMenuHook(std::move(previous_)); }
  ScopedMenuHook(const ScopedMenuHook&) = delete;
  ScopedMenuHook& operator=(const ScopedMenuHook&) = delete;

 private:
  KesuMenuHook previous_;
};

// A dialog-like window with the grid as its first control.
template <typename Grid = RecordingGrid>
struct Page {
  CWnd host;
  Grid grid;
  explicit Page(int rows = 4, int cols = 4, int fixedRows = 1, int fixedCols = 1, int width = 420, int height = 200) {
    host.CreateEx(0, "#32770", "Seite", WS_POPUP | WS_VISIBLE, CRect(0, 0, width + 40, height + 80), nullptr, 0);
    grid.Create(CRect(10, 40, 10 + width, 40 + height), &host, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    if (rows > 0) grid.InitGrid(rows, cols, fixedRows, fixedCols);
  }
  ~Page() {
    if (::IsWindow(host.GetSafeHwnd())) host.DestroyWindow();
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  CPoint At(int row, int col) {
    CRect rect;
    EXPECT_TRUE(grid.GetCellRect(row, col, &rect));
    return rect.CenterPoint();
  }
  void Click(int row, int col) {
    const CPoint p = At(row, col);
    KesuClick(grid.m_hWnd, p.x, p.y);
    KesuPumpMessages();
  }
  void RightClick(int row, int col) {
    const CPoint p = At(row, col);
    KesuRightClick(grid.m_hWnd, p.x, p.y);
    KesuPumpMessages();
  }
  HWND Editor() { return ::GetDlgItem(grid.m_hWnd, IDC_INPLACE_CONTROL); }
  std::string EditorText() {
    char text[256] = {};
    ::GetWindowTextA(Editor(), text, sizeof text);
    return text;
  }
  std::string Text(int row, int col) { return std::string(grid.GetItemText(row, col)); }
  // Opens the cell's editor with F2, types, and ends with `key`.
  void Type(int row, int col, const char* text, UINT key = VK_RETURN) {
    grid.SetFocus();
    grid.SetFocusCell(row, col);
    KesuKeyPress(VK_F2);
    KesuPumpMessages();
    ::SendMessageA(Editor(), EM_SETSEL, 0, -1);
    KesuKeyPress(VK_DELETE);
    KesuTypeText(text);
    KesuKeyPress(key);
    KesuPumpMessages();
    // Enter goes on in the next cell: that editor is left alone.
    if (::IsWindow(Editor())) {
      KesuKeyPress(VK_ESCAPE);
      KesuPumpMessages();
    }
  }
  // Whether the grid heard of a change of the cell, and with which kind.
  int ChangedAs(int row, int col) const {
    for (auto it = grid.changes.rbegin(); it != grid.changes.rend(); ++it)
      if (std::get<0>(*it) == row && std::get<1>(*it) == col) return std::get<2>(*it);
    return -1;
  }
  bool Underlined(int row, int col) {
    const LOGFONT* lf = grid.GetItemFont(row, col);
    return lf != nullptr && lf->lfUnderline != 0;
  }
};

}  // namespace zuxtest
