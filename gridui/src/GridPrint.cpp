// Sizing rows and columns to their cells and to the window, printing, and
// separated text files.
#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "GridCtrl.h"
#include "afxfile.h"
#include "kesufile.h"
#include "kesupath.h"

namespace {

// Where each page starts along one direction: a new page begins with the
// item that no longer fits; an item larger than a page (or any item when a
// page has no room) gets a page of its own, so every item is printed and the
// count ends.
std::vector<int> PageStarts(const std::vector<UINT>& sizes, int first, int room) {
  // The list holds at least `first`, even when there are no items from there on, so a grid with
  // only fixed rows still gets one page with its headings.
  std::vector<int> starts{first};
  long long used = 0;
  int onPage = 0;
  for (int i = first; i < static_cast<int>(sizes.size()); ++i) {
    const long long size = sizes[static_cast<size_t>(i)];
    // With sizes 20, 20, 20 and a room of 50, the third item would bring the page to 60, so the
    // result is {first, first + 2}. Testing onPage before the room keeps an oversized first item
    // from starting the same page again. Zero-sized items are hidden ones: they neither start a
    // page nor count as being on it. The sum is 64-bit, so large sizes cannot overflow it.
    if (onPage > 0 && size > 0 && used + size > room) {
      starts.push_back(i);
      used = 0;
      onPage = 0;
    }
    used += size;
    if (size > 0) ++onPage;
  }
  return starts;
}

// The fields of a line of a text file: an empty field between two
// separators is kept, one at the very end of the line is not.
std::vector<std::string> SplitFields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  // "a;;b;" split at ';' gives "a", "" and "b": after the last separator start equals the line's
  // length and the loop ends. An empty line gives no fields at all, which callers must allow for
  // before reading field 0.
  while (start < line.size()) {
    size_t end = line.find(separator, start);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// The caption of the first ancestor that has one.
CString AncestorCaption(CWnd* pWnd) {
  // The walk starts at the parent, so the window's own text is not considered. A null window, or a
  // chain without any caption, gives an empty string.
  for (CWnd* pParent = pWnd ? pWnd->GetParent() : nullptr; pParent; pParent = pParent->GetParent()) {
    CString caption;
    pParent->GetWindowText(caption);
    if (!caption.IsEmpty()) return caption;
  }
  return CString();
}

}  // namespace

// ---------------------------------------------------------------------------
// Auto-size

void CGridCtrl::AutoSizeColumns(UINT nAutoSizeStyle) {
  // Columns of width 0 are hidden and are passed over, because fitting them to their contents
  // would make them visible again. The scroll bars are recomputed once, after all the widths are
  // known.
  for (int col = 0; col < m_nCols; ++col)
    if (GetColumnWidth(col) > 0) AutoSizeColumn(col, nAutoSizeStyle, FALSE);
  ResetScrollBars();
}

void CGridCtrl::AutoSizeRows() {
  for (int row = 0; row < m_nRows; ++row)
    if (GetRowHeight(row) > 0) AutoSizeRow(row, FALSE);
  ResetScrollBars();
}

// Measures each visible cell once and sizes rows and columns together. The style picks the rows
// that count: GVS_HEADER starts the range at row 0 instead of the first scrolling row, and
// GVS_DATA extends it to the last row instead of the last fixed one. GVS_DEFAULT stands for the
// grid's own stored style.
void CGridCtrl::AutoSize(UINT nAutoSizeStyle) {
  if (nAutoSizeStyle == GVS_DEFAULT) nAutoSizeStyle = m_nAutoSizeColumnStyle;
  const int nStartRow = (nAutoSizeStyle & GVS_HEADER) ? 0 : m_nFixedRows;
  const int nEndRow = (nAutoSizeStyle & GVS_DATA) ? m_nRows - 1 : m_nFixedRows - 1;
  // In virtual mode the parent is told which block of cells is about to be asked for; the range of
  // -1s after the loops ends that hint.
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(nStartRow, 0, nEndRow, m_nCols - 1));
  HDC hdc = ::GetDC(m_hWnd);
  CDC* pDC = hdc ? CDC::FromHandle(hdc) : nullptr;

  // Hidden rows and columns stay hidden.
  for (int row = nStartRow; row <= nEndRow; ++row)
    if (GetRowHeight(row) > 0) SetRowHeight(row, 1);
  for (int col = 0; col < m_nCols; ++col) {
    if (GetColumnWidth(col) <= 0) continue;
    // The column may shrink to 0 here because its own hidden test has been passed. The rows were
    // put at 1 rather than 0, since the loop below takes a height of 0 to mean hidden and would
    // never measure them.
    SetColumnWidth(col, 0);
    for (int row = nStartRow; row <= nEndRow; ++row) {
      if (GetRowHeight(row) <= 0) continue;
      CGridCellBase* pCell = GetCell(row, col);
      if (!pCell) continue;
      const CSize size = pCell->GetCellExtent(pDC);
      // Both sizes only grow from here, so a column ends at its widest cell, and a row at its
      // tallest cell over all the columns visited.
      if (size.cx > GetColumnWidth(col)) SetColumnWidth(col, size.cx);
      if (size.cy > GetRowHeight(row)) SetRowHeight(row, size.cy);
    }
  }

  if (hdc) ::ReleaseDC(m_hWnd, hdc);
  if (m_bVirtualMode) SendCacheHintToParent(CCellRange(-1, -1, -1, -1));
  ResetScrollBars();
  Refresh();
}

// ---------------------------------------------------------------------------
// Fit to the window

namespace {

// Adds `difference` spread over the non-zero sizes from `first` on: the
// quotient to each, the remainder a pixel at a time over the first ones
// (zero sizes passed over but counted).
template <typename Get, typename Set>
bool SpreadDifference(int first, int count, long long difference, Get get, Set set) {
  // Three sizes of 50 and a difference of 11 give an adjustment of 3 and a remainder of 2, so they
  // become 54, 54 and 53. With -11 the division truncates towards zero to -3, the step is -1, and
  // they become 46, 46 and 47. Returns false, with nothing changed, when there is no visible size
  // to take the difference.
  int nAffected = 0;
  for (int i = first; i < count; ++i)
    if (get(i) > 0) ++nAffected;
  if (nAffected == 0) return false;
  const long long adjustment = difference / nAffected;
  for (int i = first; i < count; ++i)
    if (get(i) > 0) set(i, static_cast<int>(get(i) + adjustment));
  const long long leftOver = (difference > 0 ? difference : -difference) % nAffected;
  const int step = difference > 0 ? 1 : -1;
  for (int i = first, n = 0; i < count && n < leftOver; ++i, ++n)
    if (get(i) > 0) set(i, get(i) + step);
  return true;
}

}  // namespace

// Shared by columns and rows. The difference is client size less total grid size, so a grid larger
// than the window is shrunk and a smaller one stretched. Without bExpandFixed the fixed part keeps
// its size and the scrolling part takes the whole difference.
void CGridCtrl::ExpandAlong(bool columns, BOOL bExpandFixed) {
  const int nCount = columns ? m_nCols : m_nRows;
  const int nFirst = bExpandFixed ? 0 : (columns ? m_nFixedCols : m_nFixedRows);
  if (nCount <= nFirst) return;
  // The bar has to be off before the client area is read, so that the strip it occupied counts as
  // room.
  EnableScrollBars(columns ? SB_HORZ : SB_VERT, FALSE);
  CRect rect;
  GetClientRect(&rect);
  const long long difference = columns ? static_cast<long long>(rect.Width()) - GetVirtualWidth()
                                       : static_cast<long long>(rect.Height()) - GetVirtualHeight();
  auto get = [&](int i) { return columns ? GetColumnWidth(i) : GetRowHeight(i); };
  auto set = [&](int i, int size) { columns ? SetColumnWidth(i, size) : SetRowHeight(i, size); };
  if (!SpreadDifference(nFirst, nCount, difference, get, set)) return;
  Refresh();
  ResetScrollBars();
}

void CGridCtrl::ExpandColumnsToFit(BOOL bExpandFixed) { ExpandAlong(true, bExpandFixed); }

void CGridCtrl::ExpandRowsToFit(BOOL bExpandFixed) { ExpandAlong(false, bExpandFixed); }

void CGridCtrl::ExpandToFit(BOOL bExpandFixed) {
  // The first pass may take away a scroll bar, which gives the second room.
  ExpandColumnsToFit(bExpandFixed);
  ExpandRowsToFit(bExpandFixed);
  // Widths are fitted a second time because the row pass may have changed the client width after
  // they were first computed.
  ExpandColumnsToFit(bExpandFixed);
  Refresh();
}

// Gives spare width to the last visible column, skipping hidden ones at the end. It only widens,
// so a grid already wider than the window keeps its widths. Column 0 is never stretched: a grid
// with nothing visible beyond it is left alone.
void CGridCtrl::ExpandLastColumn() {
  int nLastColumn = m_nCols - 1;
  while (nLastColumn >= 0 && GetColumnWidth(nLastColumn) <= 0) --nLastColumn;
  if (nLastColumn <= 0) return;
  EnableScrollBars(SB_HORZ, FALSE);
  CRect rect;
  GetClientRect(&rect);
  const long long difference = static_cast<long long>(rect.Width()) - GetVirtualWidth();
  if (difference > 0) {
    SetColumnWidth(nLastColumn, GetColumnWidth(nLastColumn) + static_cast<int>(difference));
    Refresh();
  }
  ResetScrollBars();
}

// Chooses the counts from the default cell size, then fits the cells to the window. A client width
// of 400 with cells of 100 gives 400 / 100 + 1 = 5 columns. The added 1 leaves at least one row
// and column for the fixed counts below, and the lower bound of 1 on the cell size prevents a
// division by zero.
void CGridCtrl::FitCountsToClient() {
  if (!::IsWindow(m_hWnd)) return;
  CRect rect;
  GetClientRect(&rect);
  const int nWidth = std::max(1, m_cellDefault.GetWidth());
  const int nHeight = std::max(1, m_cellDefault.GetHeight());
  SetColumnCount(rect.Width() / nWidth + 1);
  SetRowCount(rect.Height() / nHeight + 1);
  SetFixedRowCount(1);
  SetFixedColumnCount(1);
  ExpandToFit(TRUE);
}

// ---------------------------------------------------------------------------
// Printing

void CGridCtrl::SetPrintMarginInfo(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin,
                                   int nTopMargin, int nBottomMargin, int nGap) {
  // A negative argument leaves that setting as it was, so a caller can change one value alone;
  // zero is accepted. The page layout multiplies header, footer and gap by the character height
  // and the left and right margins by the character width, so these are counts of characters, not
  // pixels.
  if (nHeaderHeight >= 0) m_nHeaderHeight = nHeaderHeight;
  if (nFooterHeight >= 0) m_nFooterHeight = nFooterHeight;
  if (nLeftMargin >= 0) m_nLeftMargin = nLeftMargin;
  if (nRightMargin >= 0) m_nRightMargin = nRightMargin;
  if (nTopMargin >= 0) m_nTopMargin = nTopMargin;
  if (nBottomMargin >= 0) m_nBottomMargin = nBottomMargin;
  if (nGap >= 0) m_nGap = nGap;
}

void CGridCtrl::GetPrintMarginInfo(int& nHeaderHeight, int& nFooterHeight, int& nLeftMargin, int& nRightMargin,
                                   int& nTopMargin, int& nBottomMargin, int& nGap) const {
  nHeaderHeight = m_nHeaderHeight;
  nFooterHeight = m_nFooterHeight;
  nLeftMargin = m_nLeftMargin;
  nRightMargin = m_nRightMargin;
  nTopMargin = m_nTopMargin;
  nBottomMargin = m_nBottomMargin;
  nGap = m_nGap;
}

// Runs a whole print job: into the caller's context if one is given, otherwise into one chosen
// through the print dialog, where cancelling ends the call with nothing printed. OnBeginPrinting
// works out the pages, OnPrint draws one page per call and OnEndPrinting frees the font.
void CGridCtrl::Print(CDC* pPrntDC) {
  CDC dc;
  CPrintDialog printDlg(FALSE);
  if (pPrntDC) {
    // The local CDC only borrows the caller's handle. It must be detached before this method
    // returns, or its destructor would delete a context that belongs to the caller.
    dc.Attach(pPrntDC->GetSafeHdc());
  } else {
    if (printDlg.DoModal() != IDOK) return;
    HDC hdc = printDlg.GetPrinterDC();
    if (!hdc) hdc = printDlg.CreatePrinterDC();
    if (!hdc) return;
    dc.Attach(hdc);
  }

  CString strTitle = AfxGetAppName();
  if (strTitle.IsEmpty()) strTitle = AncestorCaption(this);
  DOCINFOA di{};
  di.cbSize = sizeof(di);
  // This points into strTitle's buffer, so strTitle must stay alive and unchanged until StartDoc
  // has used it.
  di.lpszDocName = strTitle.GetString();

  dc.m_bPrinting = TRUE;
  BOOL bPrintingOK = dc.StartDoc(&di) > 0;
  CPrintInfo info;
  info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
  if (bPrintingOK) {
    OnBeginPrinting(&dc, &info);
    // The last page is known only after OnBeginPrinting has set it, so this loop cannot come
    // earlier. A page that fails to start or end stops the run, but OnEndPrinting still follows
    // and the job is then aborted instead of ended.
    for (UINT page = info.GetMinPage(); page <= info.GetMaxPage() && bPrintingOK; ++page) {
      info.m_nCurPage = page;
      if (dc.StartPage() <= 0) {
        bPrintingOK = FALSE;
        break;
      }
      OnPrint(&dc, &info);
      bPrintingOK = dc.EndPage() > 0;
    }
    OnEndPrinting(&dc, &info);
  }
  if (bPrintingOK)
    dc.EndDoc();
  else
    dc.AbortDoc();
  const HDC hdc = dc.Detach();
  // A context the print dialog made is ours to delete.
  if (!pPrntDC && hdc) {
    // The dialog's copy of the handle is cleared first, so that it does not go on holding a
    // context that has been deleted.
    if (hdc == printDlg.m_pd.hDC) printDlg.m_pd.hDC = nullptr;
    ::DeleteDC(hdc);
  }
}

// Works out everything OnPrint relies on: font, character size, logical page size, page starts and
// page count. It must run before the first page, and again if row heights or column widths change,
// because the page starts are computed from them.
void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo) return;
  m_PrinterFont.DeleteObject();
  m_PrinterFont.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                           CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  const CSize letters = pDC->GetTextExtent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 52);
  // The average width of the 52 letters, for example 286 / 52 = 5, and the height of the line.
  // Both are at least 1, so margins counted in characters never collapse to nothing.
  m_CharSize = CSize(std::max<int>(1, letters.cx / 52), std::max<int>(1, letters.cy));
  pDC->SelectObject(pOldFont);

  m_PaperSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
  if (m_bWysiwygPrinting) {
    HDC hScreen = ::GetDC(nullptr);
    const int screenX = hScreen ? ::GetDeviceCaps(hScreen, LOGPIXELSX) : 96;
    const int screenY = hScreen ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 96;
    if (hScreen) ::ReleaseDC(nullptr, hScreen);
    const int printerX = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
    const int printerY = std::max(1, pDC->GetDeviceCaps(LOGPIXELSY));
    // Paper size converted from printer to screen pixels, then cut to three quarters. A width of
    // 4800 at 600 dpi with a 96 dpi screen becomes 768, then 576. The page thus holds 72 grid
    // pixels to the inch, and a 96-pixel column prints 1 1/3 inches wide.
    m_LogicalPageSize.cx = ::MulDiv(m_PaperSize.cx, screenX, printerX) * 3 / 4;
    m_LogicalPageSize.cy = ::MulDiv(m_PaperSize.cy, screenY, printerY) * 3 / 4;
  } else {
    // Here the page is made as wide as the whole grid plus its margins, so all columns fit on one
    // sheet and a wider grid prints smaller. The height follows the paper's proportions: a logical
    // width of 1000 on paper of 4800 by 6400 gives 1333.
    m_LogicalPageSize.cx = static_cast<int>(GetVirtualWidth()) + (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
    m_LogicalPageSize.cy = ::MulDiv(m_LogicalPageSize.cx, m_PaperSize.cy, std::max<int>(1, m_PaperSize.cx));
  }

  // The room left for scrolling rows once header, footer, a gap on either side of the cells and
  // the repeated fixed rows are taken off. It can come out zero or negative; PageStarts then puts
  // one visible row on each page.
  m_nPageHeight = m_LogicalPageSize.cy - (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.cy -
                  GetFixedRowHeight();
  m_printRowStarts = PageStarts(m_arRowHeights, m_nFixedRows, m_nPageHeight);

  m_nPageWidth = m_LogicalPageSize.cx - GetFixedColumnWidth() - (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  if (m_bWysiwygPrinting)
    m_printColStarts = PageStarts(m_arColWidths, m_nFixedCols, m_nPageWidth);
  else
    m_printColStarts = {m_nFixedCols};
  m_nPageMultiplier = static_cast<int>(m_printColStarts.size());

  // The page numbers of the print run are 16-bit.
  const long long nPages = static_cast<long long>(m_printRowStarts.size()) * m_nPageMultiplier;
  m_nNumPages = static_cast<int>(std::min<long long>(nPages, 0xFFFF));
  pInfo->SetMaxPage(static_cast<UINT>(m_nNumPages));
  pInfo->m_nCurPage = 1;
}

namespace {

// The grid lines of a printed cell: its bottom and right edges, and the top
// (left) edge of the first row (column) of a page.
void PrintCellLines(CDC* pDC, int nGridLines, const CRect& rect, bool firstRow, bool firstCol) {
  // Neighbouring cells share an edge, so bottom and right lines are enough inside the page, and
  // only the first row and column need the opposite edge drawn as well.
  if (nGridLines == GVL_BOTH || nGridLines == GVL_HORZ) {
    pDC->MoveTo(rect.left, rect.bottom);
    pDC->LineTo(rect.right, rect.bottom);
    if (firstRow) {
      pDC->MoveTo(rect.left, rect.top);
      pDC->LineTo(rect.right, rect.top);
    }
  }
  if (nGridLines == GVL_BOTH || nGridLines == GVL_VERT) {
    pDC->MoveTo(rect.right, rect.top);
    pDC->LineTo(rect.right, rect.bottom);
    if (firstCol) {
      pDC->MoveTo(rect.left, rect.top);
      pDC->LineTo(rect.left, rect.bottom);
    }
  }
}

}  // namespace

// Last row or column of the page that begins at nStart, found as the item before the next start.
// With starts {1, 5, 9}, a start of 5 gives 8, and 9 gives the last item of the grid. The starts
// must be in ascending order, as PageStarts leaves them.
int CGridCtrl::PrintPageEnd(bool rows, int nStart) const {
  const std::vector<int>& starts = rows ? m_printRowStarts : m_printColStarts;
  const auto next = std::upper_bound(starts.begin(), starts.end(), nStart);
  return next == starts.end() ? (rows ? m_nRows : m_nCols) - 1 : *next - 1;
}

// Prints one row's cells over a range of columns. On return rect.left is the right edge of the
// last cell printed and bFirst tells whether a cell is still to come first, so a second call
// carries on along the same row. An empty range changes neither.
void CGridCtrl::PrintFixedRowCells(int nStartColumn, int nStopColumn, int& row, CRect& rect, CDC* pDC,
                                   BOOL& bFirst) {
  for (int col = nStartColumn; col <= nStopColumn; ++col) {
    const int width = GetColumnWidth(col);
    if (width <= 0) continue;
    rect.right = rect.left + width;
    if (CGridCellBase* pCell = GetCell(row, col)) pCell->PrintCell(pDC, row, col, rect);
    PrintCellLines(pDC, m_nGridLines, rect, row == 0, bFirst != FALSE);
    bFirst = FALSE;
    rect.left = rect.right;
  }
}

void CGridCtrl::PrintColumnHeadings(CDC* pDC, CPrintInfo* /*pInfo*/) {
  const int nLastColumn = PrintPageEnd(false, m_nPrintColumn);
  CRect rect;
  rect.bottom = m_nPrintTop;
  for (int row = 0; row < m_nFixedRows; ++row) {
    rect.top = rect.bottom;
    rect.bottom = rect.top + GetRowHeight(row);
    if (rect.Height() <= 0) continue;
    rect.left = 0;
    BOOL bFirst = TRUE;
    // The fixed columns head every page.
    PrintFixedRowCells(0, m_nFixedCols - 1, row, rect, pDC, bFirst);
    // Continues from where the fixed columns ended. If there are none, or all are hidden, bFirst
    // is still TRUE and the left edge is drawn by the first cell here.
    PrintFixedRowCells(m_nPrintColumn, nLastColumn, row, rect, pDC, bFirst);
  }
}

void CGridCtrl::PrintFixedColumnCells(CDC* pDC, CPrintInfo* /*pInfo*/) {
  const int nLastRow = PrintPageEnd(true, m_nCurrPrintRow);
  CRect rect;
  // Starts below the fixed rows; the corner cells, where fixed rows and fixed columns meet, are
  // printed by PrintColumnHeadings.
  rect.bottom = m_nPrintTop + GetFixedRowHeight();
  for (int row = m_nCurrPrintRow; row <= nLastRow && row < m_nRows; ++row) {
    rect.top = rect.bottom;
    rect.bottom = rect.top + GetRowHeight(row);
    if (rect.Height() <= 0) continue;
    rect.left = 0;
    BOOL bFirst = TRUE;
    PrintFixedRowCells(0, m_nFixedCols - 1, row, rect, pDC, bFirst);
  }
}

// Draws one page, chosen by pInfo->m_nCurPage: header, fixed cells, the page's own block of cells,
// then footer. It sets the members for the current row, column and top that the heading methods
// read, so those must be called after them.
void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo || m_printRowStarts.empty() || m_printColStarts.empty()) return;
  CFont* pOldFont = pDC->SelectObject(&m_PrinterFont);
  const int nSavedDC = pDC->SaveDC();
  // The extents take effect only in a mapping mode that allows them, so the mode is set first.
  // From here on one logical page fills the paper, and the origin puts x = 0 at the left margin.
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(m_LogicalPageSize);
  pDC->SetViewportExt(m_PaperSize);
  pDC->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, 0);

  const int nPageWidth = m_LogicalPageSize.cx - (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  pInfo->m_rectDraw.SetRect(0, 0, nPageWidth, m_nHeaderHeight * m_CharSize.cy);
  PrintHeader(pDC, pInfo);

  // Which part of the grid this page shows.
  const int nAcross = std::max(1, m_nPageMultiplier);
  const int nPage = static_cast<int>(pInfo->m_nCurPage);
  // Pages run across first and then down. With 3 pages across, page 5 gives row (5 + 2) / 3 = 2
  // and column 5 - 3 = 2: the second band of rows and the second group of columns. The clamps
  // below keep the indices valid for a page number outside the run.
  const int nPageRow = (nPage + nAcross - 1) / nAcross;
  const int nPageCol = nPage - (nPageRow - 1) * nAcross;
  m_nCurrPrintRow = m_printRowStarts[static_cast<size_t>(std::clamp(nPageRow - 1, 0, static_cast<int>(m_printRowStarts.size()) - 1))];
  m_nPrintColumn = m_printColStarts[static_cast<size_t>(std::clamp(nPageCol - 1, 0, static_cast<int>(m_printColStarts.size()) - 1))];
  m_nPrintTop = (m_nHeaderHeight + m_nGap) * m_CharSize.cy;

  // A row or column larger than the page is cut off at the page's edge.
  const int nCellsTop = m_nPrintTop + GetFixedRowHeight();
  const int nCellsLeft = GetFixedColumnWidth();
  // (One more pixel keeps the lines along the right and bottom edges.)
  CRect clip(0, m_nPrintTop, nCellsLeft + std::max(0, m_nPageWidth) + 1, nCellsTop + std::max(0, m_nPageHeight) + 1);
  pDC->IntersectClipRect(&clip);

  PrintFixedColumnCells(pDC, pInfo);
  PrintColumnHeadings(pDC, pInfo);

  const int nLastRow = PrintPageEnd(true, m_nCurrPrintRow);
  const int nLastColumn = PrintPageEnd(false, m_nPrintColumn);
  CRect rect;
  rect.bottom = nCellsTop;
  // Set by the first row actually drawn, not by its index, so a hidden row at the top of a page
  // does not lose the top line.
  bool firstRow = true;
  for (int row = m_nCurrPrintRow; row <= nLastRow; ++row) {
    rect.top = rect.bottom;
    rect.bottom = rect.top + GetRowHeight(row);
    if (rect.Height() <= 0) continue;
    rect.left = nCellsLeft;
    bool firstCol = true;
    for (int col = m_nPrintColumn; col <= nLastColumn; ++col) {
      const int width = GetColumnWidth(col);
      if (width <= 0) continue;
      rect.right = rect.left + width;
      if (CGridCellBase* pCell = GetCell(row, col)) pCell->PrintCell(pDC, row, col, rect);
      PrintCellLines(pDC, m_nGridLines, rect, firstRow, firstCol);
      firstCol = false;
      rect.left = rect.right;
    }
    firstRow = false;
  }

  // The clip covers only the cell area, so it has to be lifted before the footer is drawn below
  // it.
  pDC->SelectClipRgn(nullptr);
  pInfo->m_rectDraw.SetRect(0, m_LogicalPageSize.cy - m_nFooterHeight * m_CharSize.cy, nPageWidth,
                            m_LogicalPageSize.cy);
  PrintFooter(pDC, pInfo);

  // The font was selected before the state was saved, so restoring the state brings the print font
  // back, and the caller's font is put back after that.
  pDC->RestoreDC(nSavedDC);
  pDC->SelectObject(pOldFont);
}

namespace {

// The bold version of the print font, black text on a transparent ground.
struct BoldPrintFont {
  CFont font;
  CFont* old = nullptr;
  CDC* dc;
  BoldPrintFont(CDC* pDC, CFont& printerFont) : dc(pDC) {
    LOGFONT lf{};
    printerFont.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    font.CreateFontIndirect(&lf);
    old = pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(0, 0, 0));
  }
  ~BoldPrintFont() { dc->SelectObject(old); }
  BoldPrintFont(const BoldPrintFont&) = delete;
  BoldPrintFont& operator=(const BoldPrintFont&) = delete;
};

void PrintRule(CDC* pDC, int left, int right, int y) {
  // A pen of width 0 draws one device pixel whatever the scaling, so the rule stays thin on any
  // page size.
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* pOldPen = pDC->SelectObject(&pen);
  pDC->MoveTo(left, y);
  pDC->LineTo(right, y);
  pDC->SelectObject(pOldPen);
}

}  // namespace

// Draws within m_rectDraw, which OnPrint sets just before the call: the caption in the centre, the
// application name at the right and a rule along the bottom. Empty texts are left out, but the
// rule is still drawn.
void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo) return;
  BoldPrintFont bold(pDC, m_PrinterFont);
  CRect rc(pInfo->m_rectDraw);
  const CString strCaption = AncestorCaption(this);
  if (!strCaption.IsEmpty()) pDC->DrawText(strCaption, &rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  const CString strTitle = AfxGetAppName();
  if (!strTitle.IsEmpty()) pDC->DrawText(strTitle, &rc, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  PrintRule(pDC, rc.left, rc.right, rc.bottom);
}

// The total comes from the page count OnBeginPrinting stored in pInfo. The rule runs along the top
// of the box, between the cells and the text.
void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo) return;
  BoldPrintFont bold(pDC, m_PrinterFont);
  CRect rc(pInfo->m_rectDraw);
  CString strPage;
  strPage.Format("Page %d of %d", static_cast<int>(pInfo->m_nCurPage), static_cast<int>(pInfo->GetMaxPage()));
  pDC->DrawText(strPage, &rc, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  const CString strDate = CTime::GetCurrentTime().Format("%c");
  pDC->DrawText(strDate, &rc, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  PrintRule(pDC, rc.left, rc.right, rc.top);
}

void CGridCtrl::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) { m_PrinterFont.DeleteObject(); }

// ---------------------------------------------------------------------------
// Text files

BOOL CGridCtrl::Load(LPCSTR szFileName, char chSeparator) {
  if (m_bVirtualMode || !szFileName) return FALSE;
  CStdioFile file;
  CFileException error;
  if (!file.Open(szFileName, CFile::modeRead | CFile::typeText, &error)) {
    error.ReportError();
    return FALSE;
  }
  // The grid is emptied only once the file is open, so a name that cannot be opened leaves the
  // contents alone. A read error later on leaves the rows loaded so far.
  DeleteAllItems();
  try {
    CString line;
    bool bHeadings = true;
    // Whole lines, however long.
    while (file.ReadString(line)) {
      const std::vector<std::string> fields = SplitFields(std::string(line.GetString()), chSeparator);
      // The first line supplies the columns, one for each field, and every later line becomes a
      // row.
      if (bHeadings) {
        for (const std::string& field : fields) InsertColumn(field.c_str(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        bHeadings = false;
        continue;
      }
      // The first field goes in with the row itself, and an empty line still makes a row with an
      // empty first text. Fields beyond the last column are dropped, and a short line sets only
      // the cells it has.
      const int row = InsertRow(fields.empty() ? "" : fields[0].c_str());
      if (row < 0) continue;
      for (size_t i = 1; i < fields.size() && static_cast<int>(i) < m_nCols; ++i)
        SetItemText(row, static_cast<int>(i), fields[i].c_str());
    }
    AutoSizeColumns(GetAutoSizeStyle());
    file.Close();
  } catch (CFileException* e) {
    e->Delete();
    file.Abort();
    AfxMessageBox("Unable to load grid data");
    return FALSE;
  }
  return TRUE;
}

BOOL CGridCtrl::Save(LPCSTR szFileName, char chSeparator) {
  if (!szFileName) return FALSE;
  // The format has no quoting: a text holding the separator or a line break
  // would come back split, so such a grid is not written at all.
  for (int row = 0; row < m_nRows; ++row)
    for (int col = 0; col < m_nCols; ++col) {
      const CString text = GetItemText(row, col);
      const char* p = text.GetString();
      // This check of every cell comes before the file is touched, so a refused grid leaves an
      // existing file as it was.
      if (std::strchr(p, chSeparator) || std::strchr(p, '\n') || std::strchr(p, '\r')) {
        AfxMessageBox("Unable to save grid list");
        return FALSE;
      }
    }

  const char separator[2] = {chSeparator, '\0'};
  std::string text;
  for (int row = 0; row < m_nRows; ++row) {
    for (int col = 0; col < m_nCols; ++col) {
      text += GetItemText(row, col).GetString();
      text += col == m_nCols - 1 ? "\n" : separator;
    }
  }
  // A file that could be made but not filled (a full disk, a file-size
  // limit) is the list that could not be saved; one that could not be made
  // gets the file error's report.
  const std::string bytes = KesuWindowsText(text);
  // Keeps the result of the write itself apart from the result of the whole operation, so that a
  // failure below can be told to be in the writing or in making the file.
  int writing = 0;
  if (const int err = KesuWriteFileWith(KesuToNativePath(szFileName), [&](int fd) {
        writing = KesuWriteAll(fd, bytes.data(), bytes.size());
        return writing;
      })) {
    if (writing != 0) {
      AfxMessageBox("Unable to save grid list");
      return FALSE;
    }
    // KESU_WRITE_PROTECTED is turned into EACCES because ErrnoToCause works on errno values; the
    // user then gets the access-denied report.
    const int cause = err == KESU_WRITE_PROTECTED ? EACCES : err;
    CFileException(CFileException::ErrnoToCause(cause), cause, szFileName).ReportError();
    return FALSE;
  }
  return TRUE;
}
