// The suite's grid: every table of an input page derives from it. It adds
// typed cells to the grid control (numbers with scan and display formats and
// a display factor, formulas, check, combo, button, radio and rich-text
// cells), typed read, write and change-test operations for data exchange,
// enabling and read-only colouring, a highlighted record row, a count of
// data rows with a per-row set-up hook, the context menu with row commands
// and the variables of formula cells, Tab navigation across the dialog's
// controls, linked grids, and the column layout from weights with a header
// grid of group titles.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>

#include "Double.h"
#include "GridCtrl.h"
#include "afxcoll.h"
#include "afxtempl.h"

class CZUXGridCellRich;

class CZUXGridCtrl : public CGridCtrl {
  DECLARE_DYNCREATE(CZUXGridCtrl)
 public:
  enum preDefCellType {
    cellText = 0,
    cellInt = 1,
    cellDouble = 2,
    cellCheck = 3,
    cellCombo = 4,
    cellComboList = 5,
    cellButton = 6,
    cellFormula = 7,
    cellTitle = 8,
    cellRadio = 9,
    cellRich = 10,
  };

  // One typed cell's record.
  struct cellInfo {
    int row = 0;
    int col = 0;
    preDefCellType type = cellDouble;
    CString scanFormat;     // reads a number from the cell text
    CString displayFormat;  // writes the number as cell text
    double factor = 1.0;    // the shown number is value x factor
    std::unique_ptr<CDouble> formula;  // formula cells only
  };

  // One context-menu entry, offered in its range of cells.
  struct menuItem {
    CCellRange range{0, 0, 0x40000000, 0x40000000};
    CString text;
    UINT id = 0;
    BOOL checked = FALSE;
  };

  // Colours of the typed-cell operations.
  static constexpr COLORREF kWhite = 0xFFFFFF;
  static constexpr COLORREF kGrey = 0xE0E0E0;
  static constexpr COLORREF kGreyText = 0x808080;
  static constexpr COLORREF kBlackText = 0x000000;
  static constexpr COLORREF kHighlightReadOnly = 0xC8A078;
  static constexpr COLORREF kHighlightEditable = 0xFFC080;
  static constexpr COLORREF kButtonBack = 0xFF000000;
  // Centred single-line text; left, centred or right with vertical centring,
  // no prefix and an ellipsis.
  static constexpr UINT kCentredFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  static constexpr UINT kAlignFormats[3] = {0x8824 | DT_LEFT, 0x8824 | DT_CENTER, 0x8824 | DT_RIGHT};

  CZUXGridCtrl();
  ~CZUXGridCtrl() override;

  // ---- structure ------------------------------------------------------------------
  void InitGrid(int nRows, int nCols, int nFixedRows, int nFixedCols);
  int SetDataRowCount(int nRows);
  int AppendRow() { return SetDataRowCount(m_nDataRows + 1); }
  int RemoveLastRow() { return SetDataRowCount(m_nDataRows - 1); }
  void SetGridRowCount(int nRows) { SetRowCount(nRows); }
  int GetDataRowCount() const { return m_nDataRows; }
  void Refresh(BOOL bErase = TRUE);
  void SetGroupTitle(int nCol, LPCSTR text);
  void SetHeaderText(int nCol, LPCSTR text);
  void SetColumnVisible(int nCol, BOOL bVisible, BOOL bRecalc = TRUE);
  BOOL IsColumnVisible(int nCol) const;
  void SetRowVisible(int nRow, BOOL bVisible);
  BOOL IsRowVisible(int nRow) const { return GetRowHeight(nRow) != 0; }
  BOOL IsCellShown(int nRow, int nCol);
  int GetHeaderHeight() const;
  int GetTotalRowHeight() const;
  void GotoCell(int nRow, int nCol);
  using CGridCtrl::GetFocusCell;
  BOOL GetFocusCell(int& nRow, int& nCol) const;
  int GetFocusRow() const;
  int GetFocusColumn() const;
  BOOL GetFirstFocusableCell(int& nRow, int& nCol, BOOL bFocusable);
  BOOL GetLastFocusableCell(int& nRow, int& nCol, BOOL bFocusable);
  void HighlightRow(int nRow);
  int GetHighlightedRow() const { return m_nHighlightRow; }

  // ---- cell kinds, appearance and state ----------------------------------------------
  int SetCellType(int nRow, int nCol, int nType);
  int GetCellType(int nRow, int nCol) const;
  void SetCellFormat(int nRow, int nCol, LPCSTR scanFormat, LPCSTR displayFormat, double factor);
  int SetCellTypeFormat(int nRow, int nCol, int nType, LPCSTR displayFormat);
  void SetCellAlignment(int nRow, int nCol, int align);
  void SetCellFont(int nRow, int nCol, LPCSTR faceName, BOOL bItalic, BOOL bUnderline, int height, int weight);
  void SetCellFontStyle(int nRow, int nCol, BOOL bItalic, BOOL bUnderline, BOOL bBold);
  void SetCellColors(int nRow, int nCol, COLORREF text, COLORREF back);
  void SetCellTextColor(int nRow, int nCol, COLORREF text);
  void SetCenteredText(int nRow, int nCol, LPCSTR text);
  void SetCenteredSymbolText(int nRow, int nCol, LPCSTR text, BOOL bSymbol);
  void SetCenteredSymbolText(int nRow, int nCol, const std::string& text, BOOL bSymbol) {
    SetCenteredSymbolText(nRow, nCol, text.c_str(), bSymbol);
  }
  CString SetSymbolText(int nRow, int nCol, LPCSTR text, BOOL bSymbol);
  void SetRichTitleCell(int nRow, int nCol, LPCSTR text);
  void EnableCell(int nRow, int nCol, BOOL bEnable);
  void EnableCellClear(int nRow, int nCol, BOOL bEnable, BOOL bClear);
  void EnableRow(int nRow, BOOL bEnable);
  void EnableColumn(int nCol, BOOL bEnable);
  void EnableGrid(BOOL bEnable);
  void EnableGridTitles(int nTitleCols, BOOL bEnable);
  void SetCellReadOnly(int nRow, int nCol, BOOL bReadOnly);
  void SetColumnReadOnly(int nCol, BOOL bReadOnly);
  using CGridCtrl::IsCellEditable;
  BOOL IsCellEditable(int nRow, int nCol) const;
  BOOL IsCellReadOnly(int nRow, int nCol) const;

  // ---- values ----------------------------------------------------------------------------
  CString GetCellText(int nRow, int nCol);
  CString SetCellText(int nRow, int nCol, LPCSTR text);
  BOOL IsCellEmpty(int nRow, int nCol);
  int GetCellInt(int nRow, int nCol);
  int SetCellInt(int nRow, int nCol, int value);
  double GetCellValue(int nRow, int nCol);
  double SetCellValue(int nRow, int nCol, double value);
  CDouble GetCellDouble(int nRow, int nCol);
  CDouble SetCellDouble(int nRow, int nCol, const CDouble& value);
  int GetCheck(int nRow, int nCol);
  int SetCheck(int nRow, int nCol, int state);
  int GetRadio(int nRow, int nCol);
  int SetRadio(int nRow, int nCol, int state);
  int FindComboIndex(int nRow, int nCol);
  int SelectComboItem(int nRow, int nCol, int index);
  CString GetComboText(int nRow, int nCol);
  CString SetComboText(int nRow, int nCol, LPCSTR text);
  void SetComboItems(int nRow, int nCol, const CStringArray& choices);
  int GetComboItems(int nRow, int nCol, CStringArray& choices);
  CString GetButtonText(int nRow, int nCol);
  CString SetButtonText(int nRow, int nCol, LPCSTR text);
  CString GetRichText(int nRow, int nCol);
  CString SetRichText(int nRow, int nCol, LPCSTR text);

  // Read, write and change-test families for data exchange: with
  // bOnlyIfEditable a non-editable cell is neither read nor written (a
  // written text becomes empty instead) and never counts as changed.
  CString ReadCellText(int nRow, int nCol, CString& value, BOOL bOnlyIfEditable);
  int ReadCellInt(int nRow, int nCol, int& value, BOOL bOnlyIfEditable);
  double ReadCellValue(int nRow, int nCol, double& value, BOOL bOnlyIfEditable);
  CDouble ReadCellDouble(int nRow, int nCol, CDouble& value, BOOL bOnlyIfEditable);
  CDouble ReadCellDoubleOr(int nRow, int nCol, const CDouble& fallback);
  int ReadCheck(int nRow, int nCol, int& value, BOOL bOnlyIfEditable);
  bool ReadCheck(int nRow, int nCol, bool& value, BOOL bOnlyIfEditable);
  int ReadRadio(int nRow, int nCol, int& value, BOOL bOnlyIfEditable);
  bool ReadRadio(int nRow, int nCol, bool& value, BOOL bOnlyIfEditable);
  int ReadComboIndex(int nRow, int nCol, int& value, BOOL bOnlyIfEditable);
  CString ReadComboText(int nRow, int nCol, CString& value, BOOL bOnlyIfEditable);
  void WriteCellText(int nRow, int nCol, LPCSTR value, BOOL bOnlyIfEditable);
  void WriteCellInt(int nRow, int nCol, int value, BOOL bOnlyIfEditable);
  void WriteCellValue(int nRow, int nCol, double value, BOOL bOnlyIfEditable);
  void WriteCellDouble(int nRow, int nCol, const CDouble& value, BOOL bOnlyIfEditable);
  void WriteCellDoubleOr(int nRow, int nCol, const CDouble& value, BOOL bClear);
  void WriteComboText(int nRow, int nCol, LPCSTR value, BOOL bOnlyIfEditable);
  void WriteCheck(int nRow, int nCol, int value, BOOL bOnlyIfEditable);
  void WriteRadio(int nRow, int nCol, int value, BOOL bOnlyIfEditable);
  void WriteComboIndex(int nRow, int nCol, int value, BOOL bOnlyIfEditable);
  BOOL IsCellIntChanged(int nRow, int nCol, int old, BOOL bOnlyIfEditable);
  BOOL IsCellTextChanged(int nRow, int nCol, LPCSTR old, BOOL bOnlyIfEditable);
  BOOL IsCellDoubleChanged(int nRow, int nCol, const CDouble& old, BOOL bOnlyIfEditable);
  BOOL IsCellDoubleChanged(int nRow, int nCol, double old, BOOL bOnlyIfEditable);

  // ---- context menu and layout ---------------------------------------------------------
  void AddMenuItem(const CCellRange& range, LPCSTR text, UINT id, BOOL bChecked = FALSE);
  void AddGridMenuItem(LPCSTR text, UINT id, BOOL bChecked = FALSE);
  void ClearMenuItems() { m_MenuItems.RemoveAll(); }
  void AddRowMenuItems() { AddRowMenuItemsTo(-1); }
  void AddRowMenuItemsTo(int nLastCol);
  const CArray<menuItem, const menuItem&>& GetMenuItems() const { return m_MenuItems; }
  void SetColumnWeight(int nCol, int weight);
  int AdjustLayout();

  // ---- linked grids and flags -------------------------------------------------------------
  void AddLinkedGrid(CZUXGridCtrl* pGrid);
  const CArray<CZUXGridCtrl*, CZUXGridCtrl*>& GetLinkedGrids() const { return m_LinkedGrids; }
  CGridCtrl& GetHeaderGrid() { return m_HeaderGrid; }
  // The record of a typed cell, or null.
  const cellInfo* GetCellInfo(int nRow, int nCol) const { return FindRecord(nRow, nCol); }
  size_t GetRecordCount() const { return m_Records.size(); }

  // ---- the rich cells' children ---------------------------------------------------------------
  void RegisterRichCell(CZUXGridCellRich* pCell) { m_RichCells.insert(pCell); }
  void UnregisterRichCell(CZUXGridCellRich* pCell) { m_RichCells.erase(pCell); }
  void NoteRichCellDrawn(CZUXGridCellRich* pCell) { m_RichDrawn.insert(pCell); }

  // ---- the grid's virtual operations ------------------------------------------------------------
  void OnCheckClicked(int nRow, int nCol) override;
  void OnComboSelChanged(int nRow, int nCol, int nIndex) override;
  void OnButtonClicked(int nRow, int nCol) override;
  void OnCellSelecting(int nRow, int nCol) override;
  void OnKeyMoved(int nRow, int nCol, UINT nChar) override;
  CString GetCellTipText(int nRow, int nCol) override;
  void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) override;
  void OnEndEditCell(int nRow, int nCol, CString str) override;
  void ValidateAndModifyCellContents(int nRow, int nCol, LPCSTR strText) override;
  bool OnTabKey(int nRow, int nCol, BOOL bShift) override;
  void OnDraw(CDC* pDC) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;

  // ---- the suite's protocol, in its order ---------------------------------------------------------
  virtual void SetupGrid() {}
  virtual void OnCellChanged(int /*nRow*/, int /*nCol*/, int /*nType*/) {}
  virtual void OnEditStarted(int nRow, int nCol, int nType);
  virtual void OnCellClicked(int /*nRow*/, int /*nCol*/) {}
  virtual void InitRow(int /*nRow*/) {}
  virtual void OnMenuCommand(int /*nRow*/, int /*nCol*/, UINT /*nID*/) {}

  // ---- number formats -------------------------------------------------------------------------------
  // Reads one number from `text` as the scan format says; FALSE when the text
  // holds none, or one out of range, or one that runs on into more of a
  // number ("1.2.3"). Only a format with exactly one conversion of the kind
  // (integer or floating) is used; any other falls back to the default.
  static BOOL ScanInteger(LPCSTR text, LPCSTR format, long long& value);
  static BOOL ScanFloating(LPCSTR text, LPCSTR format, double& value);
  static CString FormatInteger(LPCSTR format, long long value);
  static CString FormatFloating(LPCSTR format, double value);
  // Whether a caller's format may be used for a cell of the kind.
  static BOOL IsIntegerFormat(LPCSTR format, BOOL bScan);
  static BOOL IsFloatingFormat(LPCSTR format, BOOL bScan);

 public:
  // The record-rows flag: the current row is highlighted, and the wall grids
  // append a row when the last one is filled.
  BOOL m_bRecordRows = FALSE;
  // Set by derived grids while they fill themselves.
  BOOL m_bBusy = FALSE;
  // Set by a derived grid before InitGrid: a header grid of group titles.
  BOOL m_bHeaderGrid = FALSE;

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

  // The read family: the getter's result unless a non-editable cell must
  // not be read; the write family: the setter, or for a non-editable cell
  // nothing or (bEmpty) an empty text.
  template <typename T, typename Get>
  T ReadIfEditable(int nRow, int nCol, T& value, BOOL bOnlyIfEditable, Get get) {
    if (!bOnlyIfEditable || IsCellEditable(nRow, nCol)) value = get();
    return value;
  }
  template <typename Set>
  void WriteIfEditable(int nRow, int nCol, BOOL bOnlyIfEditable, BOOL bEmpty, Set set) {
    if (!bOnlyIfEditable || IsCellEditable(nRow, nCol))
      set();
    else if (bEmpty)
      SetCellText(nRow, nCol, "");
  }

  cellInfo* FindRecord(int nRow, int nCol) const;
  cellInfo* TypedRecord(int nRow, int nCol, int nType) const;
  void DeleteRecord(int nRow, int nCol);
  // The state word of a cell, whole but for the focus cell's focus mark.
  void SetWholeCellState(int nRow, int nCol, DWORD state);
  void SetUnderline(int nRow, int nCol, BOOL bUnderline);
  void PaintHeaderGrid();
  void SetFixedTextColours(COLORREF colour);
  void LeaveGrid();
  // The cell classes of the typed kinds.
  CGridCellBase* CellOf(int nRow, int nCol) const { return GetCell(nRow, nCol); }
  static bool IsClass(const CGridCellBase* pCell, const char* name);

  static uint64_t Key(int nRow, int nCol) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(nRow)) << 32) | static_cast<uint32_t>(nCol);
  }

  std::unordered_map<uint64_t, std::unique_ptr<cellInfo>> m_Records;
  CArray<menuItem, const menuItem&> m_MenuItems;
  int m_nDataRows = -1, m_nDataCols = -1, m_nDataFixedRows = -1, m_nDataFixedCols = -1;
  int m_nHighlightRow = -1;
  CArray<int, int> m_ColumnWeights;
  CArray<int, int> m_ColumnVisible;
  CArray<int, int> m_RowHeights;
  CGridCtrl m_HeaderGrid;
  CStringArray m_GroupTitles;
  RECT m_GridRect{};
  BOOL m_bInitialised = FALSE;
  BOOL m_bSecondFlag = FALSE;
  BOOL m_bInEndEdit = FALSE;
  CArray<CZUXGridCtrl*, CZUXGridCtrl*> m_LinkedGrids;
  int m_nUnused = 0;
  BOOL m_bFocusPlaced = FALSE;
  BOOL m_bEnteredBackwards = FALSE;
  BOOL m_bMouseAction = FALSE;
  int m_nNine = 9;

  std::set<CZUXGridCellRich*> m_RichCells;
  std::set<CZUXGridCellRich*> m_RichDrawn;
};
