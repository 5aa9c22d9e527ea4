// A user let loose on two suite grids bound to data: clicks, right clicks
// with menu choices (row commands and variables), typing numbers with
// commas, formulas and rubbish, Tab and Shift+Tab across the grids and an
// edit control, Space and Esc. Every finished edit stores the grid into the
// data and reloads it, the row commands insert and delete records. Nothing
// may crash; afterwards storing and reloading changes nothing, read-only
// cells are untouched and the grid's invariants hold.
#include <cstdlib>
#include <random>
#include <sstream>

#include "ZUXGridTestSupport.h"
#include "dlgtest.h"

using gridtest::GridTest;
using CZ = CZUXGridCtrl;

namespace {

class ZUXGridRandom : public GridTest {};

struct Record {
  double depth = 1.0;
  CDouble weight;
  int soil = 0;
  BOOL wet = FALSE;
  BOOL chosen = FALSE;
  bool operator==(const Record& o) const {
    return depth == o.depth && weight == o.weight && soil == o.soil && wet == o.wet && chosen == o.chosen;
  }
};

constexpr int kReadOnlyCol = 8;

// A wall grid's pattern: one record per row, stored and reloaded after
// every change, rows inserted and deleted by the row commands.
class BoundGrid : public CZUXGridCtrl {
 public:
  std::vector<Record> data;
  CZUXParser* parser = nullptr;
  CStringArray soils;

  void SetupGrid() override {
    for (const char* s : {"Kies", "Sand", "Ton"}) soils.Add(s);
    m_bRecordRows = TRUE;
    InitGrid(static_cast<int>(data.size()) + 1, 9, 1, 1);
    for (int col = 0; col < 9; ++col) SetColumnWeight(col, col == 0 ? 1 : 2);
    SetCenteredText(0, 1, "Tiefe");
    SetRichTitleCell(0, 2, "\\greek g\\greek0 ");
    AddRowMenuItems();
    AdjustLayout();
  }
  void InitRow(int row) override {
    SetCellTypeFormat(row, 1, cellDouble, "%.2lf m");
    SetCellTypeFormat(row, 2, cellFormula, "%.3lf");
    SetCellType(row, 3, cellComboList);
    SetComboItems(row, 3, soils);
    SetCellType(row, 4, cellCheck);
    SetCellType(row, 5, cellRadio);
    SetCellType(row, 6, cellButton);
    // One rich cell per grid is enough to have children come and go.
    if (row == 1) SetRichText(row, 7, "x\\sub i");
    SetCellReadOnly(row, kReadOnlyCol, TRUE);
  }
  BOOL ExchangeData(BOOL bSave) {
    for (int i = 0; i < static_cast<int>(data.size()) && i + 1 < GetRowCount(); ++i) {
      Record& r = data[static_cast<size_t>(i)];
      const int row = i + 1;
      if (bSave) {
        r.depth = GetCellValue(row, 1);
        r.weight = GetCellDouble(row, 2);
        r.soil = FindComboIndex(row, 3);
        r.wet = GetCheck(row, 4);
        r.chosen = GetRadio(row, 5);
      } else {
        SetItemTextFmt(row, 0, "%d", row);
        SetCellValue(row, 1, r.depth);
        SetCellDouble(row, 2, r.weight);
        SelectComboItem(row, 3, r.soil);
        SetCheck(row, 4, r.wet);
        SetRadio(row, 5, r.chosen);
        SetButtonText(row, 6, "...");
        SetCellText(row, kReadOnlyCol, "fest");
      }
    }
    return TRUE;
  }
  void OnCellChanged(int, int, int) override {
    ExchangeData(TRUE);
    ExchangeData(FALSE);
  }
  void OnCheckClicked(int row, int col) override { OnCellChanged(row, col, GetCellType(row, col)); }
  void OnComboSelChanged(int row, int col, int) override { OnCellChanged(row, col, GetCellType(row, col)); }
  void OnMenuCommand(int row, int, UINT id) override {
    const size_t at = static_cast<size_t>(std::max(row - 1, 0));
    if (at >= data.size() && id != 5) return;
    Record fresh;
    fresh.weight = CDouble(0.0, parser);
    switch (id) {
      case 1: data.erase(data.begin() + static_cast<std::ptrdiff_t>(at)); break;
      case 3:
      case 5: data.insert(data.begin() + static_cast<std::ptrdiff_t>(std::min(at, data.size())), fresh); break;
      case 4: data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), data[at]); break;
      default: return;
    }
    SetDataRowCount(static_cast<int>(data.size()) + 1);
    AddRowMenuItems();
    ExchangeData(FALSE);
  }
};

// A page: Enter and Esc leave it open.
class PageDialog : public CDialog {
 protected:
  void OnOK() override {}
  void OnCancel() override {}
};

const char* const kTemplate = R"(
64220 DIALOGEX 0, 0, 460, 280
STYLE WS_CHILD | WS_VISIBLE
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        201, 10, 250, 60, 12
END
)";

TEST_F(ZUXGridRandom, AUserNeverBreaksTheGridOrItsData) {
  ASSERT_TRUE(dlgtest::LoadTemplates("zuxgrid_random", kTemplate));
  // KESU_SEED repeats a run.
  const char* given = std::getenv("KESU_SEED");
  const unsigned seed = given != nullptr ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

  dlgtest::HostWindow host(1000, 700);
  PageDialog dialog;
  ASSERT_TRUE(dialog.Create(64220, host.Wnd()));
  dialog.ShowWindow(SW_SHOW);
  CRect client;
  dialog.GetClientRect(&client);
  ASSERT_GE(client.bottom, 310);  // both grids lie inside the dialog
  ASSERT_GE(client.right, 600);
  ::SetDlgItemTextA(dialog.m_hWnd, 201, "Bemerkung");
  CZUXParser parser;
  parser.AddVariable("Geometrie\\h", "Höhe", "m", 2.5);
  BoundGrid first, second;
  for (BoundGrid* g : {&first, &second}) {
    g->parser = &parser;
    for (int i = 0; i < 4; ++i) {
      Record r;
      r.depth = 0.5 * (i + 1);
      r.weight = CDouble(18.0 + i, &parser);
      r.soil = i % 3;
      g->data.push_back(r);
    }
  }
  ASSERT_TRUE(first.Create(CRect(10, 10, 590, 170), &dialog, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  ASSERT_TRUE(second.Create(CRect(10, 180, 590, 300), &dialog, 101, WS_CHILD | WS_VISIBLE | WS_TABSTOP));
  for (BoundGrid* g : {&first, &second}) {
    g->SetupGrid();
    g->ExchangeData(FALSE);
  }
  first.AddLinkedGrid(&second);
  second.AddLinkedGrid(&first);

  const char* const texts[] = {"3,75", "abc", "2*h", "h+", "", "1e999", "-0,5", "1,2,3", " 7 ", "(h"};
  const char* const menuTexts[] = {"Zeile löschen", "Zeile kopieren", "Zeile einfügen", "Zeile duplizieren",
                                   "Leerzeile einfügen"};
  int menus = 0;
  zuxtest::ScopedMenuHook hook([&](const KesuMenuChoice& choice) -> UINT {
    ++menus;
    switch (pick(7)) {
      case 0: return 0;
      case 1: {  // a variable, when the menu has one
        for (int i = 0; i < ::GetMenuItemCount(choice.menu); ++i)
          if (HMENU sub = ::GetSubMenu(choice.menu, i)) return ::GetMenuItemID(sub, 0);
        return 0;
      }
      default: return KesuFindMenuCommand(choice.menu, menuTexts[pick(5)]);
    }
  });

  auto check = [&](const char* what, int step) {
    for (BoundGrid* g : {&first, &second}) {
      const std::string fault = gridtest::CheckInvariants(*g);
      ASSERT_EQ("", fault) << what << " at step " << step;
      ASSERT_EQ(static_cast<int>(g->data.size()) + 1, g->GetRowCount()) << what << " at step " << step;
      for (int row = 1; row < g->GetRowCount(); ++row)
        ASSERT_EQ("fest", std::string(g->GetItemText(row, kReadOnlyCol))) << what << " at step " << step;
    }
  };

  for (int step = 0; step < 80; ++step) {
    BoundGrid& g = pick(3) == 0 ? second : first;
    const int rows = g.GetRowCount();
    const int row = rows > 1 ? 1 + pick(rows - 1) : 0, col = pick(9);
    CRect rect;
    g.GetCellRect(row, col, &rect);
    const CPoint at = rect.CenterPoint();
    const char* what = "";
    switch (pick(8)) {
      case 0:
        what = "click";
        KesuClick(g.m_hWnd, at.x, at.y);
        break;
      case 1:
        what = "right click";
        KesuRightClick(g.m_hWnd, at.x, at.y);
        break;
      case 2:
      case 3: {
        what = "typing";
        g.SetFocus();
        g.SetFocusCell(row, col);
        KesuKeyPress(VK_F2);
        KesuPumpMessages();
        KesuTypeText(texts[pick(10)]);
        static const UINT ends[] = {VK_RETURN, VK_TAB, VK_ESCAPE, VK_DOWN};
        KesuKeyPress(ends[pick(4)]);
        break;
      }
      case 4:
        what = "Tab";
        KesuKeyPress(VK_TAB, pick(2) ? KESU_SHIFT : 0);
        break;
      case 5:
        what = "space";
        KesuKeyPress(VK_SPACE);
        break;
      case 6:
        what = "Esc";
        KesuKeyPress(VK_ESCAPE);
        break;
      default:
        what = "arrow";
        KesuKeyPress(pick(2) ? VK_DOWN : VK_RIGHT);
        break;
    }
    KesuPumpMessages();
    check(what, step);
    if (HasFatalFailure()) return;
  }
  // The user did reach the menus.
  EXPECT_GT(menus, 0);
  // Whatever is still open ends; then storing and reloading changes nothing.
  for (BoundGrid* g : {&first, &second}) {
    g->ExchangeData(TRUE);
    const std::vector<Record> stored = g->data;
    g->ExchangeData(FALSE);
    g->ExchangeData(TRUE);
    EXPECT_TRUE(stored == g->data);
  }
  check("the end", 80);
  dialog.DestroyWindow();
}

}  // namespace
