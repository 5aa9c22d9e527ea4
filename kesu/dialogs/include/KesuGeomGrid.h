// The five grids of the page "Geometrie": the wall, the foundation with its
// two spurs, the berm, the inclinations of the gabion wall and the list of
// gabion groups. The one-row grids store only what the user changed, so that
// retyping a value neither touches the data nor redraws the sketch; the wall
// and the foundation keep the wall's bottom thickness and the foundation's
// middle width in step. A selected cell marks its item in the 2D sketch.
#pragma once

#include "KesuData.h"
#include "ZUXGridCtrlKesu.h"

// The colour a geometry cell marks its sketch item with.
constexpr COLORREF kGeomHighlightColor = RGB(64, 64, 192);

// What the one-row grids share: the selected cell marks its sketch item, and
// an edit is one store of row 1.
class CKesuGeomOneRowGrid : public CZUXGridCtrlKesu {
 public:
  // A formula cell of row 1 and its field.
  struct DoubleColumn {
    int col;
    CDouble CKesuData::CGeomValues::*field;
  };
  void OnCellSelecting(int nRow, int nCol) override;
  // Every finished edit stores the row at once.
  void OnCellChanged(int nRow, int nCol, int nType) override;
  // The sketch item of a cell (0 for none) and whether it is marked filled.
  virtual int SketchItemOf(int nRow, int nCol) const = 0;
  virtual BOOL SketchItemFilled() const { return FALSE; }

  // Counts the stores that changed the data; a test sees that a retyped
  // value changes nothing.
  int m_nChangedStores = 0;

 protected:
  // Fills the cells of row 1 from their fields, then repaints.
  void ShowDoubles(const DoubleColumn* columns, int count);
  // Stores the cells that differ from their fields; TRUE when any did.
  // `watchedChanged` (when given) tells whether the cell of `watchedCol` did.
  BOOL StoreDoubles(const DoubleColumn* columns, int count, int watchedCol = -1, BOOL* watchedChanged = nullptr);
  // The end of a store: after a change the sketch and the grid, else only
  // the grid.
  void FinishStore(BOOL changed);
  // Sets the title of column `nCol`, translated.
  void SetTitle(int nCol, LPCSTR text);
  // Makes (1, nCol) a formula cell with the display format.
  void SetFormulaCell(int nCol, LPCSTR format);
  // Stores the formula cell (1, nCol) into `field` when it differs; the
  // field keeps its parser. Returns whether it differed.
  BOOL StoreDouble(int nCol, CDouble& field);
  BOOL StoreText(int nCol, CString& field);
};

class CKesuGeomGrid01 : public CKesuGeomOneRowGrid {
  DECLARE_DYNAMIC(CKesuGeomGrid01)
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  int SketchItemOf(int nRow, int nCol) const override;
};

class CKesuGeomGrid02 : public CKesuGeomOneRowGrid {
  DECLARE_DYNAMIC(CKesuGeomGrid02)
 public:
  // The grid has a band of group titles above it.
  CKesuGeomGrid02() { m_bHeaderGrid = TRUE; }
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  int SketchItemOf(int nRow, int nCol) const override;
  // Columns 3, 8 and 9 (the spurs' labels and the rounding) belong to the
  // cantilever wall only.
  void ShowVariantColumns();
};

class CKesuGeomGrid03 : public CKesuGeomOneRowGrid {
  DECLARE_DYNAMIC(CKesuGeomGrid03)
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  int SketchItemOf(int nRow, int nCol) const override;
};

class CKesuGeomGrid04 : public CKesuGeomOneRowGrid {
  DECLARE_DYNAMIC(CKesuGeomGrid04)
 public:
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void ExchangeData(BOOL bSave) override;
  int SketchItemOf(int nRow, int nCol) const override;
};

// The gabion groups: one row per group and an empty last row that grows the
// list when the user fills it; row commands on a clipboard of one group.
class CKesuGeomGrid05 : public CZUXGridCtrlKesu {
  DECLARE_DYNAMIC(CKesuGeomGrid05)
 public:
  // The grid appends a row when its last one is filled.
  CKesuGeomGrid05() { m_bRecordRows = TRUE; }
  void OnCellSelecting(int nRow, int nCol) override;
  void SetupGrid() override;
  void InitRow(int nRow) override;
  void OnMenuCommand(int nRow, int nCol, UINT nID) override;
  void ExchangeData(BOOL bSave) override;
  void FillNewRow(int nRow, int nCol) override;
  // The sketch item of a row: 0x3000 + the group's index; 0 for the title
  // row.
  static int SketchItemOf(int nRow, int nCol);

  // Row commands of the context menu.
  static constexpr UINT kDeleteRow = 1;
  static constexpr UINT kCopyRow = 2;
  static constexpr UINT kInsertRow = 3;
  static constexpr UINT kDuplicateRow = 4;
  static constexpr UINT kInsertEmptyRow = 5;

  // The copied group; valid once m_bCopied is set. It survives reloads.
  BOOL m_bCopied = FALSE;
  CKesuData::CGabionGroup m_Clipboard;

 private:
  // A group with 0 and empty texts, its numbers on the data's parser.
  CKesuData::CGabionGroup DefaultGroup() const;
  // Inserts `group` before group `nRow` (1-based; at the end beyond the
  // list) and shows the list again.
  void InsertGroup(int nRow, const CKesuData::CGabionGroup& group);
  // The exchange under way.
  bool m_bExchanging = false;
};
