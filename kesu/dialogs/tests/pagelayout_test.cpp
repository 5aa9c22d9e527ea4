// The pages of the main dialog at sizes other than their layout's: a frame
// made small cuts the pages' grids back to what it shows, and they scroll the
// rest; made large again, every grid has its own size back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "InPlaceEdit.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "VAVIR.h"
#include "ZUXGridCtrl.h"
#include "kesugdi.h"
#include "kesutest/Pictures.h"
#include "winhost.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGeometryTab = 2, kLayersTab = 4, kLoadsTab = 5;

class PageLayoutTest : public testing::Test {
 protected:
  void SetUp() override {
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 400), nullptr, 0);
    dlg_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
    ASSERT_NE(nullptr, dlg_);
    CRect r;
    dlg_->GetWindowRect(&r);
    layoutSize_ = r.Size();
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    for (int doc : docs_) VAVIR_CloseDoc(doc);
  }
  void Load(const char* variant) {
    const fs::path example = fs::path(KESU_DATA_DIR) / "examples" / (std::string("KESU_") + variant + ".csx");
    const int doc = VAVIR_OpenDoc(example.c_str());
    ASSERT_NE(0, doc) << example;
    docs_.push_back(doc);
    g_KesuDialogActions.setData(dlg_, doc);
  }
  void Show(int tab) {
    dlg_->SelectTab(tab, &dlg_->m_Tab);
    // The page above the tab control, as on screen, so that clicks reach it.
    ::SetWindowPos(Page(tab), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    KesuPumpMessages();
  }
  HWND Page(int tab) { return dlg_->GetPage(tab)->GetSafeHwnd(); }
  CZUXGridCtrl* Grid(int tab, int id) {
    return dynamic_cast<CZUXGridCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(Page(tab), id)));
  }
  // Every suite grid of the five input pages with its rectangle in its page.
  std::map<HWND, CRect> GridPlaces() {
    std::map<HWND, CRect> places;
    for (int tab = 1; tab <= kLoadsTab; ++tab) {
      for (HWND c = ::GetWindow(Page(tab), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (dynamic_cast<CZUXGridCtrl*>(CWnd::FromHandlePermanent(c)) == nullptr) continue;
        CRect r;
        ::GetWindowRect(c, &r);
        ::MapWindowPoints(nullptr, Page(tab), reinterpret_cast<POINT*>(&r), 2);
        places[c] = r;
      }
    }
    return places;
  }
  void Resize(int width, int height) {
    dlg_->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    KesuPumpMessages();
  }
  // The right edge of the grid's last column as it shows now, or -1 when
  // that column is scrolled off or beyond the grid's window.
  static int LastColumnRight(CZUXGridCtrl& grid) {
    CRect cell;
    const int last = grid.GetColumnCount() - 1;
    if (!grid.IsCellVisible(1, last) || !grid.GetCellRect(1, last, &cell)) return -1;
    CRect client;
    grid.GetClientRect(&client);
    return cell.right <= client.right ? cell.right : -1;
  }

  // The bottom of the grid's last row as it shows now, or -1 when that row
  // is scrolled off or reaches below the grid's window.
  static int LastRowBottom(CZUXGridCtrl& grid) {
    CRect cell;
    const int last = grid.GetRowCount() - 1;
    if (!grid.IsCellVisible(last, 1) || !grid.GetCellRect(last, 1, &cell)) return -1;
    CRect client;
    grid.GetClientRect(&client);
    return cell.bottom <= client.bottom ? cell.bottom : -1;
  }

  CWnd host_;
  CKesuDlg* dlg_ = nullptr;
  CSize layoutSize_;
  std::vector<int> docs_;
};

// Small, a page's grids end at its edge: their columns share the narrower
// width by their weights (a band of group titles above follows), and a grid
// cut at the bottom scrolls its rows by clicks on its scroll bar. Large
// again, everything is as laid out.
TEST_F(PageLayoutTest, ASmallFrameCutsTheGridsBackAndTheyScrollTheRest) {
  Load("G1");
  const std::map<HWND, CRect> laidOut = GridPlaces();
  ASSERT_GE(laidOut.size(), 8u);
  struct Case {
    int tab, grid;
    bool scrolls;  // cut at the bottom with more rows than room
  };
  const Case cases[] = {{kLayersTab, 21003, true}, {kLayersTab, 21004, false}, {kGeometryTab, 21001, false},
                        {kLoadsTab, 21047, false}};
  // A frame of two thirds of the layout's width, with room for about ten
  // rows of a grid below the tabs.
  Resize(layoutSize_.cx * 2 / 3, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    Show(c.tab);
    CZUXGridCtrl* grid = Grid(c.tab, c.grid);
    ASSERT_NE(nullptr, grid);
    CRect page, r;
    ::GetClientRect(Page(c.tab), &page);
    grid->GetWindowRect(&r);
    ::MapWindowPoints(nullptr, Page(c.tab), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_LE(r.right, page.right);
    EXPECT_LE(r.bottom, page.bottom);
    EXPECT_EQ(laidOut.at(grid->GetSafeHwnd()).TopLeft(), r.TopLeft());
    EXPECT_LT(r.Width(), laidOut.at(grid->GetSafeHwnd()).Width());
    // The last column shows without scrolling; a band is as wide as its grid.
    EXPECT_FALSE(grid->GetStyle() & WS_HSCROLL);
    EXPECT_NE(-1, LastColumnRight(*grid));
    if (grid->m_bHeaderGrid) {
      CRect band;
      grid->GetHeaderGrid().GetWindowRect(&band);
      EXPECT_EQ(r.Width(), band.Width());
    }
    const bool bar = (grid->GetStyle() & WS_VSCROLL) != 0;
    ASSERT_EQ(c.scrolls, bar) << "vertical scroll bar";
    if (!c.scrolls) continue;
    EXPECT_EQ(-1, LastRowBottom(*grid)) << "the last row showed before scrolling";
    // The user clicks the bar's lower arrow until the last row shows.
    CRect client;
    grid->GetClientRect(&client);
    grid->ClientToScreen(&client);
    const POINT arrow{client.right + ::GetSystemMetrics(SM_CXVSCROLL) / 2,
                      client.bottom - ::GetSystemMetrics(SM_CYVSCROLL) / 2};
    int clicks = 0;
    while (LastRowBottom(*grid) == -1 && clicks < 40) {
      KesuClickAt(arrow);
      ++clicks;
    }
    EXPECT_NE(-1, LastRowBottom(*grid)) << "after " << clicks << " clicks";
    EXPECT_GT(grid->GetScrollPos32(SB_VERT), 0);
    const std::string name = "page-small-" + std::to_string(c.grid) + ".png";
    KesuRenderWindowToPng(dlg_->GetSafeHwnd(), kesutest::PicturePath(name.c_str()).c_str());
  }

  // Back at the layout's size every grid has its place and size again and
  // shows all its rows and columns.
  Resize(layoutSize_.cx, layoutSize_.cy);
  EXPECT_EQ(laidOut, GridPlaces());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    Show(c.tab);
    CZUXGridCtrl* grid = Grid(c.tab, c.grid);
    EXPECT_FALSE(grid->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_NE(-1, LastColumnRight(*grid));
  }
}

// A frame larger than the layout leaves the grids as they are laid out.
TEST_F(PageLayoutTest, ALargeFrameLeavesTheGridsAsLaidOut) {
  Load("G3");
  const std::map<HWND, CRect> laidOut = GridPlaces();
  Resize(layoutSize_.cx + 300, layoutSize_.cy + 200);
  EXPECT_EQ(laidOut, GridPlaces());
}

// What cuts the text of a control at its size (empty when nothing does):
// its text measured in its font against the room the control draws it in.
std::string CutText(HWND control) {
  char text[256] = {}, cls[32] = {};
  ::GetWindowTextA(control, text, sizeof text);
  ::GetClassNameA(control, cls, sizeof cls);
  if (text[0] == '\0') return "";
  const LONG style = ::GetWindowLongA(control, GWL_STYLE);
  CRect client;
  ::GetClientRect(control, &client);
  int room = client.Width();
  UINT format = DT_SINGLELINE;
  if (std::string(cls) == "Static") {
    const LONG kind = style & SS_TYPEMASK;
    if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT && kind != SS_LEFTNOWORDWRAP) return "";
    if (kind != SS_LEFTNOWORDWRAP) format = DT_WORDBREAK;
  } else if (std::string(cls) == "Button") {
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON: room -= 8; break;      // the frame and its margin
      case BS_GROUPBOX: room -= 13; break;          // the indent of the title
      default: room -= 17; break;                   // the box or circle beside
    }
    if (style & BS_MULTILINE) format = DT_WORDBREAK;
  } else {
    return "";
  }
  HDC dc = ::GetDC(control);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
  RECT need{0, 0, room, 0};
  ::DrawTextA(dc, text, -1, &need, format | DT_CALCRECT);
  ::SelectObject(dc, old);
  ::ReleaseDC(control, dc);
  std::string cut;
  if (need.right > room) cut += " " + std::to_string(need.right) + " wide for " + std::to_string(room);
  if (need.bottom > client.Height()) cut += " " + std::to_string(need.bottom) + " high for " + std::to_string(client.Height());
  return cut.empty() ? "" : std::string("\"") + text + "\"" + cut;
}

// The body cells of a grid whose text its column cuts, as "row,col "text"
// needs N for M" (empty when every text shows whole): the text measured in
// the cell's font against the room the cell draws it in, inside the grid
// line and the margins, less what a button or check box takes.
std::string CutCells(CZUXGridCtrl& grid) {
  std::string cut;
  for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row) {
    if (grid.GetRowHeight(row) == 0) continue;
    for (int col = grid.GetFixedColumnCount(); col < grid.GetColumnCount(); ++col) {
      CGridCellBase* cell = grid.GetCell(row, col);
      const CString text = grid.GetItemText(row, col);
      if (cell == nullptr || grid.GetColumnWidth(col) == 0 || CString(text).Trim().IsEmpty()) continue;
      const int margin = static_cast<int>(cell->GetMargin());
      CRect room(0, 0, grid.GetColumnWidth(col) - 1, grid.GetRowHeight(row) - 1);
      room.DeflateRect(margin, 0);
      cell->GetTextRect(&room);
      const int need = static_cast<int>(cell->GetTextExtent(text).cx) - 4 * margin;
      if (need > room.Width())
        cut += " " + std::to_string(row) + "," + std::to_string(col) + " \"" + text.GetString() + "\" needs " +
               std::to_string(need) + " for " + std::to_string(room.Width());
    }
  }
  return cut;
}

// Every input page of the three variants at the layout's size: each text
// shows whole, and no two controls lie over each other (group boxes aside,
// which frame others). The pages are pictured for a person to look at.
TEST_F(PageLayoutTest, EveryPageShowsItsTextsWholeAndNothingOverlaps) {
  for (const char* variant : {"G1", "G2", "G3"}) {
    Load(variant);
    for (int tab = 1; tab <= kLoadsTab; ++tab) {
      SCOPED_TRACE(std::string(variant) + " tab " + std::to_string(tab));
      Show(tab);
      std::vector<std::pair<HWND, CRect>> shown;
      for (HWND c = ::GetWindow(Page(tab), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(c)) continue;
        EXPECT_EQ("", CutText(c)) << ::GetDlgCtrlID(c);
        if (auto* grid = dynamic_cast<CZUXGridCtrl*>(CWnd::FromHandlePermanent(c))) {
          EXPECT_EQ("", CutCells(*grid)) << ::GetDlgCtrlID(c);
          // The column titles show whole (rich titles aside): the text
          // between the column's grid line and a pixel before the next.
          for (int col = 0; col < grid->GetColumnCount(); ++col) {
            const CString title = grid->GetItemText(0, col);
            if (title.IsEmpty() || title[0] == '\\' || grid->GetColumnWidth(col) == 0) continue;
            const int margins = 2 * static_cast<int>(grid->GetCell(0, col)->GetMargin());
            EXPECT_LE(grid->GetTextExtent(0, col, title).cx - margins, grid->GetColumnWidth(col) - 2)
                << ::GetDlgCtrlID(c) << " \"" << title.GetString() << "\"";
          }
        }
        const LONG style = ::GetWindowLongA(c, GWL_STYLE);
        char cls[32] = {};
        ::GetClassNameA(c, cls, sizeof cls);
        if (std::string(cls) == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) continue;
        CRect r;
        ::GetWindowRect(c, &r);
        for (const auto& [other, rect] : shown) {
          CRect both;
          EXPECT_FALSE(both.IntersectRect(&r, &rect)) << ::GetDlgCtrlID(c) << " lies over " << ::GetDlgCtrlID(other);
        }
        shown.emplace_back(c, r);
      }
      const std::string name = std::string("page-") + variant + "-" + std::to_string(tab) + ".png";
      KesuRenderWindowToPng(dlg_->GetSafeHwnd(), kesutest::PicturePath(name.c_str()).c_str());
    }
  }
}

// The cell editor of the hill-side soil group and soil name shows what it
// edits whole: its text fits the editor's room for text.
TEST_F(PageLayoutTest, TheLayerCellEditorsShowTheirTextWhole) {
  Load("G1");
  Show(kLayersTab);
  CZUXGridCtrl* grid = Grid(kLayersTab, 21003);
  ASSERT_NE(nullptr, grid);
  for (int col : {3, 4}) {
    SCOPED_TRACE(col);
    const CString text = grid->GetItemText(1, col);
    ASSERT_FALSE(text.IsEmpty());
    grid->SetFocus();
    grid->SetFocusCell(1, col);
    KesuKeyPress(VK_F2);
    KesuPumpMessages();
    HWND editor = ::GetDlgItem(grid->m_hWnd, IDC_INPLACE_CONTROL);
    ASSERT_NE(nullptr, editor);
    RECT room{};
    ::SendMessageA(editor, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    HDC dc = ::GetDC(editor);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(editor, WM_GETFONT, 0, 0)));
    SIZE need{};
    ::GetTextExtentPoint32A(dc, text.GetString(), text.GetLength(), &need);
    ::SelectObject(dc, old);
    ::ReleaseDC(editor, dc);
    EXPECT_LE(need.cx, room.right - room.left) << text.GetString();
    const std::string name = "page-G1-4-editing-" + std::to_string(col) + ".png";
    KesuRenderWindowToPng(dlg_->GetSafeHwnd(), kesutest::PicturePath(name.c_str()).c_str());
    KesuKeyPress(VK_ESCAPE);
    KesuPumpMessages();
    EXPECT_EQ(nullptr, ::GetDlgItem(grid->m_hWnd, IDC_INPLACE_CONTROL));
  }
}

}  // namespace
