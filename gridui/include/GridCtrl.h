// The spreadsheet grid window on which every input table rests: rows and
// columns of cells, the first ones optionally fixed as headings, a focus
// cell and a selection, pixel scrolling by whole rows and columns, and
// notifications to the owner window.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CellRange.h"
#include "GridCell.h"
#include "GridCellBase.h"
#include "GridDropTarget.h"
#include "InPlaceEdit.h"
#include "TitleTip.h"
#include "afxcmn.h"
#include "afxgdi.h"
#include "afxole.h"
#include "afxwin.h"

// The window class of every grid, also as the custom-control class of grids
// in dialog templates.
#define GRIDCTRL_CLASSNAME "MFCGridCtrl"

// Grid lines.
#define GVL_NONE 0
#define GVL_HORZ 1
#define GVL_VERT 2
#define GVL_BOTH 3

// Auto-size styles.
#define GVS_DEFAULT 0
#define GVS_HEADER 1
#define GVS_DATA 2
#define GVS_BOTH 3

// Notification codes sent to the owner as WM_NOTIFY.
#define GVN_SELCHANGING (-100)
#define GVN_SELCHANGED (-101)
#define GVN_BEGINLABELEDIT (-105)
#define GVN_ENDLABELEDIT (-106)
#define GVN_BEGINDRAG (-109)
#define GVN_ODCACHEHINT (-113)
#define GVN_GETDISPINFO (-150)

// The Edit commands.
#ifndef ID_EDIT_COPY
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#endif

// Scroll-bar state bits of m_nBarState and the bars of EnableScrollBars.
#define GVSB_HORZ 1
#define GVSB_VERT 2

// GetNextItem flags.
#define GVNI_FOCUSED 0x0001
#define GVNI_SELECTED 0x0002
#define GVNI_DROPHILITED 0x0004
#define GVNI_READONLY 0x0008
#define GVNI_FIXED 0x0010
#define GVNI_MODIFIED 0x0020
#define GVNI_ABOVE 0x0100
#define GVNI_BELOW 0x0200
#define GVNI_TOLEFT 0x0400
#define GVNI_TORIGHT 0x0800
#define GVNI_ALL (GVNI_BELOW | GVNI_TORIGHT | GVNI_TOLEFT)
#define GVNI_AREA (GVNI_BELOW | GVNI_TORIGHT)

// Hit-test codes of the mouse state machine.
#define MOUSE_NOTHING 0
#define MOUSE_SELECT_ALL 1
#define MOUSE_SELECT_COL 2
#define MOUSE_SELECT_ROW 3
#define MOUSE_SELECT_CELLS 4
#define MOUSE_SCROLLING_CELLS 5
#define MOUSE_OVER_ROW_DIVIDE 6
#define MOUSE_SIZING_ROW 7
#define MOUSE_OVER_COL_DIVIDE 8
#define MOUSE_SIZING_COL 9
#define MOUSE_PREPARE_EDIT 10
#define MOUSE_PREPARE_DRAG 11
#define MOUSE_DRAGGING 12

// Notification records; each begins with the platform's NMHDR.
struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};
struct GV_DISPINFO {
  NMHDR hdr;
  GV_ITEM item;
};
struct GV_CACHEHINT {
  NMHDR hdr;
  CCellRange range;
};

// The virtual-mode callback; its result is ignored.
typedef BOOL(CALLBACK* GRIDCALLBACK)(GV_DISPINFO*, LPARAM);
// Sort comparison of two cells.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

// The grid's off-screen drawing surface: drawing goes to a bitmap of the
// target's clip box, copied onto the target when the surface ends. Printing
// goes straight to the printer.
class CMemDC : public CDC {
 public:
  explicit CMemDC(CDC* pDC, const CRect* pRect = nullptr);
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;
  CMemDC* operator->() { return this; }
  operator CMemDC*() { return this; }

 private:
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap;
  CDC* m_pDC;
  CRect m_rect;
  BOOL m_bMemDC;
};

class CGridCtrl : public CWnd {
  DECLARE_DYNCREATE(CGridCtrl)
 public:
  explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  BOOL Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  // Registers the window class "MFCGridCtrl" once; a failure raises the
  // resource exception.
  static BOOL RegisterWindowClass();

  // ---- counts and structure -------------------------------------------------
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  BOOL SetRowCount(int nRows = 10);
  BOOL SetColumnCount(int nCols = 10);
  BOOL SetFixedRowCount(int nFixedRows = 1);
  BOOL SetFixedColumnCount(int nFixedCols = 1);
  int InsertRow(LPCSTR strHeading, int nRow = -1);
  int InsertColumn(LPCSTR strHeading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int nColumn = -1);
  BOOL DeleteRow(int nRow);
  BOOL DeleteColumn(int nColumn);
  BOOL DeleteNonFixedRows();
  BOOL DeleteAllItems();

  int GetRowHeight(int nRow) const;
  BOOL SetRowHeight(int row, int height);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  long GetVirtualWidth() const;
  long GetVirtualHeight() const;

  // ---- cells ------------------------------------------------------------------
  CGridCellBase* GetCell(int nRow, int nCol) const;
  BOOL SetCell(int nRow, int nCol, CGridCellBase* pCell);
  BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass = nullptr);
  BOOL SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass);
  CGridDefaultCell* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;

  BOOL SetItem(const GV_ITEM* pItem);
  BOOL GetItem(GV_ITEM* pItem);
  BOOL SetItemText(int nRow, int nCol, LPCSTR str);
  BOOL SetItemTextFmt(int nRow, int nCol, LPCSTR szFmt, ...) __attribute__((format(printf, 4, 5)));
  BOOL SetItemTextFmtID(int nRow, int nCol, UINT nID, ...);
  CString GetItemText(int nRow, int nCol) const;
  BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
  LPARAM GetItemData(int nRow, int nCol) const;
  BOOL SetItemImage(int nRow, int nCol, int iImage);
  int GetItemImage(int nRow, int nCol) const;
  BOOL SetItemState(int nRow, int nCol, UINT state);
  UINT GetItemState(int nRow, int nCol) const;
  BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
  UINT GetItemFormat(int nRow, int nCol) const;
  BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
  COLORREF GetItemBkColour(int nRow, int nCol) const;
  BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
  COLORREF GetItemFgColour(int nRow, int nCol) const;
  BOOL SetItemFont(int nRow, int nCol, const LOGFONT* lf);
  const LOGFONT* GetItemFont(int nRow, int nCol);
  BOOL IsCellText(int nRow, int nCol, LPCSTR text) const;

  BOOL IsValid(int nRow, int nCol) const;
  BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  BOOL IsValid(const CCellRange& range) const;
  BOOL IsCellFixed(int nRow, int nCol) const;
  BOOL IsCellHidden(const CCellID& cell) const;
  BOOL IsCellEditable(int nRow, int nCol) const;
  BOOL IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
  BOOL IsCellSelected(int nRow, int nCol) const;
  BOOL IsCellSelected(const CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
  CCellRange GetCellRange() const;

  // ---- flags and colours --------------------------------------------------------
  void SetVirtualMode(BOOL bVirtual);
  BOOL GetVirtualMode() const { return m_bVirtualMode; }
  void SetCallbackFunc(GRIDCALLBACK pCallback, LPARAM lParam) {
    m_pfnCallback = pCallback;
    m_lParam = lParam;
  }
  GRIDCALLBACK GetCallbackFunc() const { return m_pfnCallback; }
  void SetListMode(BOOL bEnableListMode = TRUE);
  BOOL GetListMode() const { return m_bListMode; }
  void SetGridLines(int nWhichLines = GVL_BOTH);
  int GetGridLines() const { return m_nGridLines; }
  void SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars = FALSE);
  void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
  BOOL GetModified(int nRow = -1, int nCol = -1) const;
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsEditable() const { return m_bEditable; }
  void EnableSelection(BOOL bEnable = TRUE);
  BOOL IsSelectable() const { return m_bEnableSelection; }
  void SetFixedColumnSelection(BOOL bSelect) { m_bFixedColumnSelection = bSelect; }
  BOOL GetFixedColumnSelection() const { return m_bFixedColumnSelection; }
  void SetFixedRowSelection(BOOL bSelect) { m_bFixedRowSelection = bSelect; }
  BOOL GetFixedRowSelection() const { return m_bFixedRowSelection; }
  void SetSingleRowSelection(BOOL bSing = TRUE) { m_bSingleRowSelection = bSing; }
  BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
  void SetSingleColSelection(BOOL bSing = TRUE) { m_bSingleColSelection = bSing; }
  BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
  void SetHeaderSort(BOOL bSortOnClick = TRUE) { m_bSortOnClick = bSortOnClick; }
  BOOL GetHeaderSort() const { return m_bSortOnClick; }
  void SetHandleTabKey(BOOL bHandleTab = TRUE) { m_bHandleTabKey = bHandleTab; }
  BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
  void SetDoubleBuffering(BOOL bBuffer = TRUE) { m_bDoubleBuffer = bBuffer; }
  BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
  void EnableTitleTips(BOOL bEnable = TRUE) { m_bTitleTips = bEnable; }
  BOOL GetTitleTips() const { return m_bTitleTips; }
  void SetTrackFocusCell(BOOL bTrack) { m_bTrackFocusCell = bTrack; }
  BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
  void SetFrameFocusCell(BOOL bFrame) { m_bFrameFocus = bFrame; }
  BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
  void SetAutoSizeStyle(UINT nStyle = GVS_BOTH) { m_nAutoSizeColumnStyle = nStyle; }
  UINT GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
  void SetEditOnFirstClick(BOOL bEdit) { m_bEditOnFirstClick = bEdit; }
  BOOL GetEditOnFirstClick() const { return m_bEditOnFirstClick; }
  void SetCallTabHook(bool bCall) { m_bCallTabHook = bCall; }
  bool GetCallTabHook() const { return m_bCallTabHook; }
  void SetEnterKeySubstitute(UINT nKey) { m_nEnterKeySubstitute = nKey; }
  UINT GetEnterKeySubstitute() const { return m_nEnterKeySubstitute; }
  void EnableHiddenColUnhide(BOOL bEnable = TRUE) { m_bHiddenColUnhide = bEnable; }
  void EnableHiddenRowUnhide(BOOL bEnable = TRUE) { m_bHiddenRowUnhide = bEnable; }
  void EnableColumnHide(BOOL bEnable = TRUE) { m_bAllowColHide = bEnable; }
  void EnableRowHide(BOOL bEnable = TRUE) { m_bAllowRowHide = bEnable; }
  void SetRowResize(BOOL bResize = TRUE) { m_bAllowRowResize = bResize; }
  BOOL GetRowResize() const { return m_bAllowRowResize; }
  void SetColumnResize(BOOL bResize = TRUE) { m_bAllowColumnResize = bResize; }
  BOOL GetColumnResize() const { return m_bAllowColumnResize; }
  void EnableDragAndDrop(BOOL bAllow = TRUE) { m_bAllowDragAndDrop = bAllow; }
  BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
  void SetShadedPrintOut(BOOL bEnable = TRUE) { m_bShadedPrintOut = bEnable; }
  BOOL GetShadedPrintOut() const { return m_bShadedPrintOut; }
  void EnableWysiwygPrinting(BOOL bEnable = TRUE) { m_bWysiwygPrinting = bEnable; }
  BOOL GetWysiwygPrinting() const { return m_bWysiwygPrinting; }
  int GetSortColumn() const { return m_nSortColumn; }
  void SetSortColumn(int nCol);
  BOOL GetSortAscending() const { return m_bAscending; }
  void SetSortAscending(BOOL bAscending) { m_bAscending = bAscending; }

  void SetImageList(CImageList* pList) { m_pImageList = pList; }
  CImageList* GetImageList() const { return m_pImageList; }

  void SetGridBkColor(COLORREF clr) { m_crGridBkColour = clr; }
  COLORREF GetGridBkColor() const { return m_crGridBkColour; }
  void SetGridLineColor(COLORREF clr) { m_crGridLineColour = clr; }
  COLORREF GetGridLineColor() const { return m_crGridLineColour; }
  void SetTitleTipBackClr(COLORREF clr = CLR_DEFAULT) { m_crTTipBackClr = clr; }
  COLORREF GetTitleTipBackClr() const { return m_crTTipBackClr; }
  void SetTitleTipTextClr(COLORREF clr = CLR_DEFAULT) { m_crTTipTextClr = clr; }
  COLORREF GetTitleTipTextClr() const { return m_crTTipTextClr; }
  // The colours of the normal default cell.
  void SetTextColor(COLORREF clr) { m_cellDefault.SetTextClr(clr); }
  COLORREF GetTextColor() const { return m_cellDefault.GetTextClr(); }
  void SetTextBkColor(COLORREF clr) { m_cellDefault.SetBackClr(clr); }
  COLORREF GetTextBkColor() const { return m_cellDefault.GetBackClr(); }
  void SetFixedTextColor(COLORREF clr);
  COLORREF GetFixedTextColor() const { return m_cellFixedRowDef.GetTextClr(); }
  void SetFixedBkColor(COLORREF clr);
  COLORREF GetFixedBkColor() const { return m_cellFixedRowDef.GetBackClr(); }
  int GetRowsPerWheelNotch() const { return m_nRowsPerWheelNotch; }
  void SetRowsPerWheelNotch(int nRows) { m_nRowsPerWheelNotch = nRows; }
  UINT GetMouseScrollLines();

  // ---- focus, selection and keyboard navigation ----------------------------------
  CCellID GetFocusCell() const { return m_idCurrentCell; }
  CCellID SetFocusCell(int nRow, int nCol);
  CCellID SetFocusCell(CCellID cell);
  void SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                        BOOL bSelectCells = TRUE);
  // Clears the selection and the focus.
  void ResetSelectedRange();
  void SelectAllCells();
  void SelectCells(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectRows(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectColumns(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void OnSelecting(const CCellID& currentCell);
  CCellID GetNextItem(CCellID& cell, int nFlags) const;
  BOOL GetNextFocusableCell(const CCellID& from, int dRow, int dCol, CCellID& result, BOOL bFocusableOnly);
  CCellID GetSelectionStartCell() const { return m_SelectionStartCell; }
  void SetSelectionStartCell(const CCellID& cell) { m_SelectionStartCell = cell; }
  int GetMouseMode() const { return m_MouseMode; }
  // The Edit commands' states.
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
  int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }
  CCellRange GetSelectedCellRange() const;
  // The selected cells, keyed by the full (row, column) pair.
  const std::map<std::pair<int, int>, CCellID>& GetSelectedCellMap() const { return m_SelectedCellMap; }

  // ---- mouse and editing -----------------------------------------------------------
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  BOOL MouseOverRowResizeArea(CPoint point);
  BOOL MouseOverColumnResizeArea(CPoint point);
  virtual void ValidateAndModifyCellContents(int nRow, int nCol, LPCSTR strText);
  BOOL IsItemEditing(int nRow, int nCol);
  // Fit a column's width (a row's height) to its cells; TRUE when it changed.
  BOOL AutoSizeColumn(int nCol, UINT nAutoSizeStyle = GVS_DEFAULT, BOOL bResetScroll = TRUE);
  BOOL AutoSizeRow(int nRow, BOOL bResetScroll = TRUE);
  void AutoSizeColumns(UINT nAutoSizeStyle = GVS_DEFAULT);
  void AutoSizeRows();
  void AutoSize(UINT nAutoSizeStyle = GVS_DEFAULT);
  // Stretch (or narrow) the columns or rows to fill the client area.
  void ExpandColumnsToFit(BOOL bExpandFixed = TRUE);
  void ExpandLastColumn();
  void ExpandRowsToFit(BOOL bExpandFixed = TRUE);
  void ExpandToFit(BOOL bExpandFixed = TRUE);
  void FitCountsToClient();

  // ---- clipboard and sorting --------------------------------------------------------
  // Empties every visible cell of the range that is editable and that the
  // owner lets go.
  void ClearCells(CCellRange Selection);
  BOOL SortTextItems(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortItems(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
  // Sorts rows low..high (-1: the last row); FALSE for a grid in virtual
  // mode, a column outside the grid or fewer than two rows.
  BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high = -1);
  void SetCompareFunction(PFNLVCOMPARE pfnCompare);
  PFNLVCOMPARE GetCompareFunction() const { return m_pfnCompare; }
  static int CALLBACK pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  static int CALLBACK pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

  // ---- printing and text files ------------------------------------------------------
  // Prints into `pPrntDC`, or, without one, on the printer the print dialog
  // gives.
  void Print(CDC* pPrntDC = nullptr);
  // A negative value keeps the current one.
  void SetPrintMarginInfo(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                          int nBottomMargin, int nGap);
  void GetPrintMarginInfo(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin,
                          int& nTopMargin, int& nBottomMargin, int& nGap) const;
  // Separated text: row 0 and column 0 are the headings.
  BOOL Load(LPCSTR szFileName, char chSeparator = ',');
  BOOL Save(LPCSTR szFileName, char chSeparator = ',');
  CTitleTip& GetTitleTip() { return m_TitleTip; }
  // The id of the selection timer.
  static constexpr UINT_PTR kSelectionTimerId = 513;

  // ---- drawing and geometry ------------------------------------------------------
  BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
  BOOL RedrawCell(const CCellID& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
  BOOL RedrawRow(int row);
  BOOL RedrawColumn(int col);
  void Refresh();
  BOOL InvalidateCellRect(int row, int col);
  BOOL InvalidateCellRect(const CCellID& cell) { return InvalidateCellRect(cell.row, cell.col); }
  BOOL InvalidateCellRect(const CCellRange& cellRange);
  void EraseBkgnd(CDC* pDC);

  BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p);
  BOOL GetCellOrigin(const CCellID& cell, LPPOINT p) { return GetCellOrigin(cell.row, cell.col, p); }
  BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
  BOOL GetCellRect(const CCellID& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
  BOOL GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect);
  CCellID GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck = TRUE);
  CCellID GetTopleftNonFixedCell(BOOL bForceRecalculation = FALSE);
  CCellRange GetVisibleNonFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE);
  CCellRange GetUnobstructedNonFixedCellRange(BOOL bForceRecalculation = FALSE);
  BOOL IsCellVisible(int nRow, int nCol);
  BOOL IsCellVisible(CCellID cell) { return IsCellVisible(cell.row, cell.col); }
  CPoint GetPointClicked(int nRow, int nCol, const CPoint& point);
  BOOL GetTextRect(int nRow, int nCol, LPRECT pRect);
  BOOL GetTextRect(const CCellID& cell, LPRECT pRect) { return GetTextRect(cell.row, cell.col, pRect); }
  CSize GetTextExtent(int nRow, int nCol, LPCSTR str);

  // ---- scrolling -----------------------------------------------------------------
  void ResetScrollBars();
  void EnableScrollBars(int nBar, BOOL bEnable = TRUE);
  int GetScrollPos32(int nBar, BOOL bGetTrackPos = FALSE);
  BOOL SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);
  void EnsureVisible(int nRow, int nCol);
  void EnsureVisible(CCellID cell) { EnsureVisible(cell.row, cell.col); }
  int GetVScrollMax() const { return m_nVScrollMax; }
  int GetHScrollMax() const { return m_nHScrollMax; }
  int GetBarState() const { return m_nBarState; }

  // ---- notifications ---------------------------------------------------------------
  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage) const;
  LRESULT SendDisplayRequestToParent(GV_DISPINFO* pDisplayInfo) const;
  LRESULT SendCacheHintToParent(const CCellRange& range) const;

  // One font object per distinct font description, kept for the grid's
  // lifetime, so that a font selected into a context is never deleted while
  // another cell asks for its own.
  CFont* GetCachedFont(const LOGFONT& lf) const;

  // ---- the grid's own virtual operations, in their fixed order ----------------------
  virtual void CutSelectedText();
  virtual COleDataSource* CopyTextFromGrid();
  virtual BOOL PasteTextToGrid(CCellID cell, COleDataObject* pDataObject, BOOL bSelectPastedCells = TRUE);
  virtual void OnBeginDrag();
  virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave();
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFixedRowCells(int nStartColumn, int nStopColumn, int& row, CRect& rect, CDC* pDC, BOOL& bFirst);
  virtual void PrintColumnHeadings(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFixedColumnCells(CDC* pDC, CPrintInfo* pInfo);
  virtual CImageList* CreateDragImage(CPoint* pHotSpot);
  virtual void OnFixedColumnClick(CCellID& cell);
  virtual void OnFixedRowClick(CCellID& cell);
  virtual void OnCheckClicked(int nRow, int nCol);
  virtual void OnComboSelChanged(int nRow, int nCol, int nIndex);
  virtual void OnButtonClicked(int nRow, int nCol);
  virtual void OnCellSelecting(int nRow, int nCol);
  virtual void OnKeyMoved(int nRow, int nCol, UINT nChar);
  virtual CString GetCellTipText(int nRow, int nCol);
  virtual void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar);
  virtual void OnEndEditCell(int nRow, int nCol, CString str);
  virtual BOOL ValidateEdit(int nRow, int nCol, LPCSTR str);
  virtual void EndEditing();
  virtual bool OnTabKey(int nRow, int nCol, BOOL bShift);
  virtual void OnDraw(CDC* pDC);
  virtual CGridCellBase* CreateCell(int nRow, int nCol);
  virtual void DestroyCell(int nRow, int nCol);
  afx_msg virtual void OnRButtonUp(UINT nFlags, CPoint point);

  // ---- test seams --------------------------------------------------------------------
  // The next `nth` growth of a grid's storage (1 = the next one) fails as if
  // memory ran out; 0 switches the failure off.
  static void KesuFailStorageGrowth(int nth);

 protected:
  void PreSubclassWindow() override;
  void Initialise();
  void SetupDefaultCells();
  CGridCellBase* GetVirtualCell(int nRow, int nCol) const;
  void ResetVirtualOrder();

  // Clears the selection (not the focus): what structural changes do.
  void ClearSelection();
  void RedrawOrInvalidate(int nRow, int nCol, CDC* pDC);

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult);
  void StoreCheckedText(int nRow, int nCol, LPCSTR strText, const CString& strOldText);
  // The drag line of a divider being dragged.
  void InvertDragLine(bool vertical, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnImeChar(WPARAM wCharCode, LPARAM lParam);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnSysColorChange();
  afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
  afx_msg LRESULT OnSetFont(WPARAM hFont, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM hFont, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // Pixel offsets of rows and columns: the running sums of the sizes, kept
  // so that painting and scrolling never walk from the first row.
  long long RowTop(int nRow) const;     // sum of the heights of rows 0..nRow-1
  long long ColumnLeft(int nCol) const; // sum of the widths of columns 0..nCol-1
  // The first row whose bottom edge lies beyond `offset` (sum of heights),
  // searching from `nFirst`; m_nRows when none.
  int RowAtOffset(long long offset, int nFirst) const;
  int ColumnAtOffset(long long offset, int nFirst) const;
  void SizesChanged() const;
  BOOL CheckSizeSum(const std::vector<UINT>& sizes, int index, int newSize) const;
  // Scroll handling shared by both directions.
  void OnScroll(bool vertical, UINT nSBCode);
  void SetSelectedMapEntry(int nRow, int nCol, bool selected);
  // Exchanges two rows' cells (telling them their new places) and heights.
  void SwapRows(int nRow1, int nRow2);
  void StorageGrowthPoint() const;
  void FixedStateChanged(bool rows, int oldCount, int newCount);

 public:
  // ---- members ---------------------------------------------------------------
  COLORREF m_crGridBkColour;
  COLORREF m_crGridLineColour;
  COLORREF m_crWindowText, m_crWindowColour, m_cr3DFace, m_crShadow;
  COLORREF m_crTTipBackClr, m_crTTipTextClr;
  BOOL m_bVirtualMode;
  LPARAM m_lParam;
  GRIDCALLBACK m_pfnCallback;
  int m_nGridLines;
  BOOL m_bEditable;
  BOOL m_bModified;
  BOOL m_bAllowDragAndDrop;
  BOOL m_bListMode;
  BOOL m_bSingleRowSelection;
  BOOL m_bSingleColSelection;
  BOOL m_bAllowDraw;
  BOOL m_bEnableSelection;
  BOOL m_bFixedColumnSelection, m_bFixedRowSelection;
  BOOL m_bSortOnClick;
  BOOL m_bHandleTabKey;
  BOOL m_bDoubleBuffer;
  BOOL m_bTitleTips;
  int m_nBarState;
  BOOL m_bWysiwygPrinting;
  BOOL m_bHiddenColUnhide, m_bHiddenRowUnhide;
  BOOL m_bAllowColHide, m_bAllowRowHide;
  BOOL m_bTrackFocusCell;
  BOOL m_bFrameFocus;
  UINT m_nAutoSizeColumnStyle;
  bool m_bCallTabHook;

  int m_nRows, m_nFixedRows, m_nCols, m_nFixedCols;
  std::vector<UINT> m_arRowHeights, m_arColWidths;
  int m_nVScrollMax, m_nHScrollMax;
  UINT m_nEnterKeySubstitute;
  BOOL m_bEditOnFirstClick;

  CRuntimeClass* m_pRtcDefault;
  CGridDefaultCell m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
  CFont m_PrinterFont;
  CImageList* m_pImageList;

  typedef std::vector<CGridCellBase*> GRID_ROW;
  std::vector<std::unique_ptr<GRID_ROW>> m_RowData;

  int m_MouseMode;
  BOOL m_bLMouseButtonDown, m_bRMouseButtonDown;
  CPoint m_LeftClickDownPoint, m_LastMousePoint;
  CCellID m_LeftClickDownCell, m_SelectionStartCell;
  CCellID m_idCurrentCell, m_idTopLeftCell;
  UINT_PTR m_nTimerID;
  int m_nTimerInterval;
  int m_nResizeCaptureRange;
  BOOL m_bAllowRowResize, m_bAllowColumnResize;
  int m_nRowsPerWheelNotch;
  // Keyed by the full (row, column) pair: a key packed into 32 bits would
  // let two cells share a key beyond 65,535 rows or columns.
  std::map<std::pair<int, int>, CCellID> m_SelectedCellMap, m_PrevSelectedCellMap;

  CTitleTip m_TitleTip;
  CCellID m_LastDragOverCell;
  CGridDropTarget m_DropTarget;

  CSize m_CharSize;
  int m_nPageHeight;
  CSize m_LogicalPageSize, m_PaperSize;
  int m_nPageWidth;
  int m_nPrintColumn;
  int m_nCurrPrintRow;
  int m_nNumPages;
  int m_nPageMultiplier;

  BOOL m_bAscending;
  int m_nSortColumn;
  PFNLVCOMPARE m_pfnCompare;

  BOOL m_bShadedPrintOut;
  int m_nHeaderHeight, m_nFooterHeight, m_nLeftMargin, m_nRightMargin, m_nTopMargin, m_nBottomMargin, m_nGap;

 private:
  // Running sums of the row heights and column widths (size count + 1),
  // rebuilt on the first use after a change.
  mutable std::vector<long long> m_rowEdges, m_colEdges;
  mutable bool m_bEdgesValid = false;
  // The shared virtual-mode cell and record, one per grid.
  mutable std::unique_ptr<CGridCell> m_pVirtualCell;
  mutable GV_DISPINFO m_VirtualDispInfo{};
  mutable std::vector<std::pair<LOGFONT, std::unique_ptr<CFont>>> m_fontCache;
  // The first non-fixed row (column) of each page down (across) of a print
  // run, and where the grid starts below the header.
  std::vector<int> m_printRowStarts, m_printColStarts;
  int m_nPrintTop = 0;
  // The last row (column) of the printed page that starts at `nStart`.
  int PrintPageEnd(bool rows, int nStart) const;
  // Stretches the columns (rows) to the client width (height).
  void ExpandAlong(bool columns, BOOL bExpandFixed);
};
