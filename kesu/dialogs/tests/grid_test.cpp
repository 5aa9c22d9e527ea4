// How a wall grid stores an edit: a small loads grid of ours over the wall
// data, edited as the user does, with the grid's exchanges counted.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "DlgBaseKesu.h"
#include "KesuData.h"
#include "ZUXGridCtrlKesu.h"
#include "winhost.h"

namespace {

constexpr int kValue = 1;   // formula: the vertical load
constexpr int kName = 2;    // text: the description
constexpr int kSide = 3;    // check: hill side
constexpr int kKind = 4;    // list: the kind of load
constexpr int kCase = 5;    // integer: the load case

// One row per load and an empty last row for the next.
class LoadsGrid : public CZUXGridCtrlKesu {
 public:
  void SetupGrid() override {
    InitGrid(2, 6, 1, 1);
    for (int col = 1; col < 6; ++col) SetColumnWeight(col, 1);
  }
  void InitRow(int row) override {
    SetCellType(row, kValue, cellFormula);
    SetCellType(row, kName, cellText);
    SetCellType(row, kSide, cellCheck);
    SetCellType(row, kKind, cellComboList);
    CStringArray kinds;
    kinds.Add("Flächenl.");
    kinds.Add("Teilfl.");
    kinds.Add("Linienl.");
    SetComboItems(row, kKind, kinds);
    SetCellType(row, kCase, cellInt);
  }
  void ExchangeData(BOOL bSave) override {
    if (bSave) {
      ++stores;
      // Every row but the empty last one is a load.
      m_pData->lasten.RemoveAll();
      for (int row = 1; row < GetRowCount() - 1; ++row) {
        CKesuData::CWallLoad load;
        load.v = GetCellDouble(row, kValue);
        load.bez = GetItemText(row, kName);
        load.seite = GetCheck(row, kSide);
        load.art = FindComboIndex(row, kKind) + 1;
        load.lf = GetCellInt(row, kCase);
        m_pData->lasten.Add(load);
      }
      return;
    }
    ++fills;
    m_bBusy = TRUE;
    const int count = static_cast<int>(m_pData->lasten.GetSize());
    SetDataRowCount(count + 2);
    for (int row = 1; row < count + 2; ++row) {
      const bool isLoad = row <= count;
      const CKesuData::CWallLoad load = isLoad ? m_pData->lasten[row - 1] : CKesuData::CWallLoad();
      SetCellDouble(row, kValue, load.v);
      SetItemText(row, kName, load.bez);
      SetCheck(row, kSide, load.seite);
      SelectComboItem(row, kKind, isLoad ? load.art - 1 : -1);
      if (!isLoad) SetComboText(row, kKind, "");
      SetCellInt(row, kCase, load.lf);
    }
    m_bBusy = FALSE;
  }
  void FillNewRow(int row, int col) override {
    filledAfter.emplace_back(row, col);
    // A new load starts in load case 1.
    for (INT_PTR i = 0; i < m_pData->lasten.GetSize(); ++i)
      if (m_pData->lasten[i].lf == 0) m_pData->lasten[i].lf = 1;
  }

  int stores = 0;
  int fills = 0;
  std::vector<std::pair<int, int>> filledAfter;
};

class GridProtocolTest : public testing::Test {
 protected:
  void SetUp() override {
    host_.CreateEx(0, "#32770", "Seite", WS_POPUP | WS_VISIBLE, CRect(0, 0, 560, 260), nullptr, 0);
    grid_.Create(CRect(10, 10, 540, 200), &host_, 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    other_.Create("Button", "anders", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 210, 100, 235), &host_, 103);
    CKesuData::CWallLoad load;
    load.lf = 2;
    load.art = 1;
    load.bez = "Auflast";
    load.v = 2.5;
    data_.lasten.Add(load);
    CDlgBaseKesu::BindGrid(&grid_, &data_);
    Reset();
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
  }
  void Reset() {
    grid_.stores = grid_.fills = 0;
    grid_.filledAfter.clear();
  }
  // Types into a cell as the user does: F2 and the text; the edit ends
  // when the user turns to another window.
  void Type(int row, int col, const char* text) {
    grid_.SetFocus();
    grid_.SetFocusCell(row, col);
    KesuKeyPress(VK_F2);
    KesuPumpMessages();
    HWND editor = ::GetDlgItem(grid_.m_hWnd, IDC_INPLACE_CONTROL);
    ASSERT_NE(nullptr, editor);
    ::SendMessageA(editor, EM_SETSEL, 0, -1);
    KesuKeyPress(VK_DELETE);
    KesuTypeText(text);
    ::SetFocus(other_.GetSafeHwnd());
    KesuPumpMessages();
    ASSERT_EQ(nullptr, ::GetDlgItem(grid_.m_hWnd, IDC_INPLACE_CONTROL));
  }
  std::pair<int, int> Focus() {
    int row = -1;
    int col = -1;
    grid_.GetFocusCell(row, col);
    return {row, col};
  }

  CWnd host_;
  CWnd other_;
  LoadsGrid grid_;
  CKesuData data_;
};

TEST_F(GridProtocolTest, BindingLaysTheGridOutAndFillsIt) {
  LoadsGrid grid;
  grid.Create(CRect(10, 10, 300, 100), &host_, 101, WS_CHILD | WS_VISIBLE);
  CDlgBaseKesu::BindGrid(&grid, &data_);
  EXPECT_EQ(&data_, grid.m_pData);
  EXPECT_EQ(1, grid.fills);
  EXPECT_EQ(0, grid.stores);
  EXPECT_EQ(3, grid.GetRowCount());
  EXPECT_EQ("Auflast", std::string(grid.GetItemText(1, kName)));
  EXPECT_EQ("Flächenl.", std::string(grid.GetComboText(1, kKind)));
  EXPECT_EQ(CZUXGridCtrl::cellComboList, grid.GetCellType(1, kKind));
  // A grid bound to no data is laid out and never exchanged, whatever the
  // user does in it.
  LoadsGrid unbound;
  unbound.Create(CRect(10, 110, 300, 200), &host_, 102, WS_CHILD | WS_VISIBLE);
  CDlgBaseKesu::BindGrid(&unbound, nullptr);
  EXPECT_EQ(2, unbound.GetRowCount());
  unbound.OnCellChanged(1, kValue, CZUXGridCtrl::cellFormula);
  unbound.OnCheckClicked(1, kSide);
  unbound.OnComboSelChanged(1, kKind, 0);
  unbound.m_bRecordRows = TRUE;
  unbound.OnCellChanged(1, kValue, CZUXGridCtrl::cellFormula);
  EXPECT_EQ(0, unbound.stores + unbound.fills);
}

TEST_F(GridProtocolTest, WithoutRecordRowsEveryEditStoresAndRefills) {
  Type(1, kValue, "7,5");
  EXPECT_EQ(7.5, data_.lasten[0].v.GetValue());
  EXPECT_EQ(1, grid_.stores);
  EXPECT_EQ(1, grid_.fills);
  // Even in the last row nothing is appended.
  Type(2, kValue, "4");
  EXPECT_EQ(3, grid_.GetRowCount());
  EXPECT_EQ(1, data_.lasten.GetSize());
  // A list entry stores, refills and selects its cell again.
  Reset();
  grid_.SetItemText(1, kKind, "Linienl.");
  grid_.OnComboSelChanged(1, kKind, 2);
  EXPECT_EQ(CKesuData::kLineLoad, data_.lasten[0].art);
  EXPECT_EQ(2, grid_.stores);  // the list's own, then the edit's
  EXPECT_EQ(2, grid_.fills);
  EXPECT_EQ(std::make_pair(1, kKind), Focus());
  EXPECT_TRUE(grid_.filledAfter.empty());
}

TEST_F(GridProtocolTest, FillingTheLastRecordRowAppendsExactlyOneRow) {
  grid_.m_bRecordRows = TRUE;
  struct Case {
    const char* what;
    int col;
    const char* typed;
    bool appends;
  };
  const Case cases[] = {
      {"a number", kValue, "12", true},
      {"a formula that gives a number", kValue, "2*3", true},
      {"zero", kValue, "0", false},
      {"a formula that gives zero", kValue, "3-3", false},
      {"a text", kName, "Kran", true},
      {"an empty text", kName, "", false},
      {"a load case", kCase, "3", true},
      {"load case zero", kCase, "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    data_.lasten.SetSize(1);
    grid_.ExchangeData(FALSE);
    Reset();
    Type(2, c.col, c.typed);
    if (c.appends) {
      EXPECT_EQ(4, grid_.GetRowCount());
      ASSERT_EQ(2, data_.lasten.GetSize());
      EXPECT_NE(0, data_.lasten[1].lf);
      EXPECT_EQ((std::vector<std::pair<int, int>>{{2, c.col}}), grid_.filledAfter);
      EXPECT_EQ(std::make_pair(2, c.col), Focus());
      // Store, store after the new row, fill with the new load's defaults.
      EXPECT_EQ(2, grid_.stores);
      EXPECT_EQ(1, grid_.fills);
    } else {
      EXPECT_EQ(3, grid_.GetRowCount());
      EXPECT_EQ(1, data_.lasten.GetSize());
      EXPECT_TRUE(grid_.filledAfter.empty());
      EXPECT_EQ(1, grid_.stores);
      EXPECT_EQ(0, grid_.fills);
    }
    EXPECT_FALSE(grid_.busy);
  }
}

TEST_F(GridProtocolTest, AnEditAboveTheLastRowIsStoredWithoutRefilling) {
  grid_.m_bRecordRows = TRUE;
  Type(1, kValue, "9");
  EXPECT_EQ(9.0, data_.lasten[0].v.GetValue());
  EXPECT_EQ(1, grid_.stores);
  EXPECT_EQ(0, grid_.fills);
  EXPECT_EQ(3, grid_.GetRowCount());
  EXPECT_FALSE(grid_.busy);
}

TEST_F(GridProtocolTest, ChecksNeverFillTheLastRowButListEntriesDo) {
  grid_.m_bRecordRows = TRUE;
  grid_.SetCheck(2, kSide, 1);
  grid_.OnCheckClicked(2, kSide);
  EXPECT_EQ(3, grid_.GetRowCount());
  EXPECT_TRUE(grid_.filledAfter.empty());
  // A chosen kind fills the row.
  grid_.SetItemText(2, kKind, "Teilfl.");
  grid_.OnComboSelChanged(2, kKind, 1);
  EXPECT_EQ(4, grid_.GetRowCount());
  ASSERT_EQ(2, data_.lasten.GetSize());
  EXPECT_EQ(CKesuData::kPartialAreaLoad, data_.lasten[1].art);
  EXPECT_EQ(1, data_.lasten[1].seite);
  EXPECT_EQ(std::make_pair(2, kKind), Focus());
}

TEST_F(GridProtocolTest, ChangesWhileTheGridFillsItselfAreNoEdits) {
  grid_.m_bRecordRows = TRUE;
  grid_.m_bBusy = TRUE;
  grid_.SetCellDouble(2, kValue, CDouble());
  grid_.OnCellChanged(2, kValue, CZUXGridCtrl::cellFormula);
  grid_.m_bBusy = FALSE;
  EXPECT_EQ(0, grid_.stores + grid_.fills);
  // A change that arrives while a row is being appended only stores and
  // refills.
  grid_.busy = true;
  grid_.SetItemText(2, kName, "x");
  grid_.OnCellChanged(2, kName, CZUXGridCtrl::cellText);
  grid_.busy = false;
  EXPECT_EQ(3, grid_.GetRowCount());
  EXPECT_EQ(1, grid_.stores);
  EXPECT_EQ(1, grid_.fills);
}

}  // namespace
