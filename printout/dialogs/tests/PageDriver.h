// What the page tests share: position data that records the operations the
// page calls, the printout-variables page on a host window, and a user's
// hands on its grid.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseData.h"
#include "DlgVarDef.h"
#include "winhost.h"

namespace pagetest {

class RecordingData : public CBaseData {
 public:
  bool CheckInput(CStringArray&, int) override { return true; }
  void UpdateVariables() override {
    calls.push_back("UpdateVariables");
    CBaseData::UpdateVariables();
  }
  void Draw2DSketch(int option) override { calls.push_back("Draw2DSketch " + std::to_string(option)); }
  void Draw3DSketch(int option) override { calls.push_back("Draw3DSketch " + std::to_string(option)); }
  void RefreshSketches(int option) override { calls.push_back("RefreshSketches " + std::to_string(option)); }
  std::vector<std::string> calls;
};

// A menu hook for the time of a scope.
class MenuHook {
 public:
  explicit MenuHook(KesuMenuHook hook) : previous_(KesuSetMenuHook(std::move(hook))) {}
  ~MenuHook() { KesuSetMenuHook(std::move(previous_)); }
  MenuHook(const MenuHook&) = delete;
  MenuHook& operator=(const MenuHook&) = delete;

 private:
  KesuMenuHook previous_;
};

// The page as the main dialog holds it: a child of a frame window.
struct PageHost {
  CWnd host;
  CDlgVarDef page;
  explicit PageHost(CBaseData* data, int width = 900, int height = 330) {
    host.CreateEx(0, "#32770", "Hauptdialog", WS_POPUP | WS_VISIBLE | WS_CAPTION, CRect(0, 0, width, height), nullptr,
                  0);
    page.SetData(data);
    page.Create(IDD_DLGVARDEF, &host);
    CRect client;
    host.GetClientRect(&client);
    page.MoveWindow(&client);
    page.ShowWindow(SW_SHOW);
    page.UpdateData(FALSE);
  }
  ~PageHost() {
    if (::IsWindow(page.GetSafeHwnd())) page.DestroyWindow();
    if (::IsWindow(host.GetSafeHwnd())) host.DestroyWindow();
  }
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  CVarDefGrid& Grid() { return page.m_grid; }
  int Rows() { return Grid().GetRowCount(); }
  std::string Text(int row, int col) { return std::string(Grid().GetItemText(row, col)); }

  CPoint At(int row, int col) {
    CRect rect;
    EXPECT_TRUE(Grid().GetCellRect(row, col, &rect)) << row << "," << col;
    return rect.CenterPoint();
  }
  void Click(int row, int col) {
    const CPoint p = At(row, col);
    KesuClick(Grid().m_hWnd, p.x, p.y);
    KesuPumpMessages();
  }
  void RightClick(int row, int col) {
    const CPoint p = At(row, col);
    KesuRightClick(Grid().m_hWnd, p.x, p.y);
    KesuPumpMessages();
  }
  HWND Editor() { return ::GetDlgItem(Grid().m_hWnd, IDC_INPLACE_CONTROL); }
  // Opens the cell's editor with F2, replaces its text and ends with Enter.
  void Type(int row, int col, const char* text) {
    Grid().SetFocus();
    Grid().SetFocusCell(row, col);
    KesuKeyPress(VK_F2);
    KesuPumpMessages();
    ::SendMessageA(Editor(), EM_SETSEL, 0, -1);
    KesuKeyPress(VK_DELETE);
    KesuTypeText(text);
    KesuKeyPress(VK_RETURN);
    KesuPumpMessages();
    if (::IsWindow(Editor())) {
      KesuKeyPress(VK_ESCAPE);
      KesuPumpMessages();
    }
  }
  // Opens the kind list of the row with F2 and picks the kind with the keys.
  void ChooseKind(int row, int kind) {
    Grid().SetFocus();
    Grid().SetFocusCell(row, CVarDefGrid::kKindColumn);
    KesuKeyPress(VK_F2);
    KesuPumpMessages();
    KesuKeyPress(VK_HOME);
    for (int i = 0; i < kind; ++i) KesuKeyPress(VK_DOWN);
    KesuKeyPress(VK_RETURN);
    KesuPumpMessages();
  }
  // Right-clicks the cell and picks the menu item of that text; returns
  // whether the menu offered it.
  bool Command(int row, int col, const char* text) {
    UINT found = 0;
    {
      MenuHook hook([&](const KesuMenuChoice& choice) -> UINT {
        found = KesuFindMenuCommand(choice.menu, text);
        return found;
      });
      RightClick(row, col);
    }
    return found != 0;
  }
};

}  // namespace pagetest
