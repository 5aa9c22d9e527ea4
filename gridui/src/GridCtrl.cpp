// The grid window: construction, the window class, default cells,
// notifications, system colours and fonts, and the hooks that derived grids
// override.
#include "GridCtrl.h"

#include <cstdlib>
#include <cstring>

#include "winbase.h"
#include "winreg.h"

// Sets up the grid window and ties it to its owner, the system settings and the default cells. The
// constructor registers the window class, gives the default cells their colours and applies the
// row and column counts; the window comes later, through Create or by subclassing. Events go to
// the owner as synchronous WM_NOTIFY messages, and without a window they are dropped and answered
// with 0. Focus and selection live in m_idCurrentCell and m_SelectedCellMap, with matching state
// bits in the cells, so both sides must change together.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_RBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_WM_TIMER()
  ON_NOTIFY(static_cast<UINT>(GVN_ENDLABELEDIT), IDC_INPLACE_CONTROL, &CGridCtrl::OnEndInPlaceEdit)
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_MESSAGE(WM_IME_CHAR, &CGridCtrl::OnImeChar)
  ON_WM_SYSKEYDOWN()
  ON_WM_GETDLGCODE()
  ON_COMMAND(ID_EDIT_COPY, &CGridCtrl::OnEditCopy)
  ON_COMMAND(ID_EDIT_CUT, &CGridCtrl::OnEditCut)
  ON_COMMAND(ID_EDIT_PASTE, &CGridCtrl::OnEditPaste)
  ON_COMMAND(ID_EDIT_SELECT_ALL, &CGridCtrl::OnEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &CGridCtrl::OnUpdateEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &CGridCtrl::OnUpdateEditCut)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &CGridCtrl::OnUpdateEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, &CGridCtrl::OnUpdateEditSelectAll)
  ON_MESSAGE(WM_SETFONT, &CGridCtrl::OnSetFont)
  ON_MESSAGE(WM_GETFONT, &CGridCtrl::OnGetFont)
END_MESSAGE_MAP()

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : m_crGridBkColour(0),
      m_crGridLineColour(RGB(192, 192, 192)),
      m_crWindowText(::GetSysColor(COLOR_WINDOWTEXT)),
      m_crWindowColour(::GetSysColor(COLOR_WINDOW)),
      m_cr3DFace(::GetSysColor(COLOR_3DFACE)),
      m_crShadow(::GetSysColor(COLOR_3DSHADOW)),
      m_crTTipBackClr(CLR_DEFAULT),
      m_crTTipTextClr(CLR_DEFAULT),
      m_bVirtualMode(FALSE),
      m_lParam(0),
      m_pfnCallback(nullptr),
      m_nGridLines(GVL_BOTH),
      m_bEditable(TRUE),
      m_bModified(FALSE),
      m_bAllowDragAndDrop(FALSE),
      m_bListMode(FALSE),
      m_bSingleRowSelection(FALSE),
      m_bSingleColSelection(FALSE),
      m_bAllowDraw(TRUE),
      m_bEnableSelection(TRUE),
      m_bFixedColumnSelection(TRUE),
      m_bFixedRowSelection(TRUE),
      m_bSortOnClick(FALSE),
      m_bHandleTabKey(TRUE),
      m_bDoubleBuffer(TRUE),
      m_bTitleTips(TRUE),
      m_nBarState(0),
      m_bWysiwygPrinting(FALSE),
      m_bHiddenColUnhide(TRUE),
      m_bHiddenRowUnhide(TRUE),
      m_bAllowColHide(TRUE),
      m_bAllowRowHide(TRUE),
      m_bTrackFocusCell(TRUE),
      m_bFrameFocus(TRUE),
      m_nAutoSizeColumnStyle(GVS_BOTH),
      m_bCallTabHook(true),
      m_nRows(0),
      m_nFixedRows(0),
      m_nCols(0),
      m_nFixedCols(0),
      m_nVScrollMax(0),
      m_nHScrollMax(0),
      m_nEnterKeySubstitute(VK_TAB),
      m_bEditOnFirstClick(FALSE),
      m_pRtcDefault(RUNTIME_CLASS(CGridCell)),
      m_pImageList(nullptr),
      m_MouseMode(MOUSE_NOTHING),
      m_bLMouseButtonDown(FALSE),
      m_bRMouseButtonDown(FALSE),
      m_LeftClickDownPoint(0, 0),
      m_LastMousePoint(0, 0),
      m_nTimerID(0),
      m_nTimerInterval(25),
      m_nResizeCaptureRange(3),
      m_bAllowRowResize(TRUE),
      m_bAllowColumnResize(TRUE),
      m_nRowsPerWheelNotch(3),
      m_CharSize(0, 0),
      m_nPageHeight(0),
      m_LogicalPageSize(0, 0),
      m_PaperSize(0, 0),
      m_nPageWidth(0),
      m_nPrintColumn(0),
      m_nCurrPrintRow(0),
      m_nNumPages(0),
      m_nPageMultiplier(0),
      m_bAscending(TRUE),
      m_nSortColumn(-1),
      m_pfnCompare(nullptr),
      m_bShadedPrintOut(TRUE),
      m_nHeaderHeight(2),
      m_nFooterHeight(2),
      m_nLeftMargin(4),
      m_nRightMargin(4),
      m_nTopMargin(1),
      m_nBottomMargin(1),
      m_nGap(1) {
  // Registered this early so that the class exists before a window is made, whether by Create or
  // from a dialog template that names it.
  RegisterWindowClass();
  // The clipboard and drag and drop code works through OLE, which must be initialised first. A
  // failure is reported but does not stop the construction.
  if (!AfxOleIsInitialized() && !AfxOleInit())
    AfxMessageBox("OLE initialization failed. Make sure that the OLE libraries are the correct version");

  // The setting for scrolling a page at a time, WHEEL_PAGESCROLL, is the largest UINT and becomes
  // -1 in this cast.
  m_nRowsPerWheelNotch = static_cast<int>(GetMouseScrollLines());
  // Reads the system colours stored by the initialiser list, so it cannot run before they are set.
  SetupDefaultCells();
  m_crGridBkColour = ::GetSysColor(COLOR_3DFACE);

  // The totals go first, since the fixed rows and columns are a part of them.
  SetRowCount(nRows);
  SetColumnCount(nCols);
  SetFixedRowCount(nFixedRows);
  SetFixedColumnCount(nFixedCols);

  SetTitleTipTextClr(CLR_DEFAULT);
  SetTitleTipBackClr(CLR_DEFAULT);
  m_SelectedCellMap.clear();
  m_PrevSelectedCellMap.clear();
}

CGridCtrl::~CGridCtrl() {
  DeleteAllItems();
  if (m_bTitleTips && ::IsWindow(m_TitleTip.m_hWnd)) m_TitleTip.DestroyWindow();
  // The window is destroyed here, while the object is still a CGridCtrl. In the base destructor
  // virtual calls would no longer reach this class.
  if (::IsWindow(m_hWnd)) DestroyWindow();
  // Copied cells stay on the clipboard after the grid is gone.
  if (COleDataSource::GetClipboardOwner()) ::OleFlushClipboard();
}

BOOL CGridCtrl::RegisterWindowClass() {
  WNDCLASSA wndcls{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  // The class is registered once per module; a later grid finds it and returns at once.
  if (::GetClassInfoA(hInst, GRIDCTRL_CLASSNAME, &wndcls)) return TRUE;
  // Without CS_DBLCLKS Windows sends no double-click messages, and the handler in the message map
  // would stay silent.
  wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wndcls.lpfnWndProc = ::DefWindowProcA;
  wndcls.cbClsExtra = 0;
  wndcls.cbWndExtra = 0;
  wndcls.hInstance = hInst;
  wndcls.hIcon = nullptr;
  wndcls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  // Windows expects a system colour given as a brush to be its index plus one.
  wndcls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1));
  wndcls.lpszMenuName = nullptr;
  wndcls.lpszClassName = GRIDCTRL_CLASSNAME;
  if (!AfxRegisterClass(&wndcls)) AfxThrowResourceException();
  return TRUE;
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
  if (!CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
  try {
    StorageGrowthPoint();
    // Every row and column gets the default size, which replaces sizes set before the window was
    // created. The arrays need one entry for each row and column counted so far.
    m_arRowHeights.assign(static_cast<size_t>(m_nRows), static_cast<UINT>(m_cellDefault.GetHeight()));
    m_arColWidths.assign(static_cast<size_t>(m_nCols), static_cast<UINT>(m_cellDefault.GetWidth()));
  } catch (CMemoryException* e) {
    e->ReportError();
    e->Delete();
    return FALSE;
  }
  SizesChanged();
  m_TitleTip.SetParentWnd(this);
  // Repeated after Initialise, which runs while the window is being made, because the heights and
  // widths are filled in only afterwards.
  ResetScrollBars();
  return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
  // MFC calls this both for a window it creates and for an existing one being subclassed, so a
  // grid placed in a dialog is set up without Create.
  CWnd::PreSubclassWindow();
  Initialise();
}

void CGridCtrl::Initialise() {
  // The title tip takes the grid as its parent; the guard keeps a nested
  // subclassing from running this twice.
  static BOOL bInProcedure = FALSE;
  // The flag is static and so shared by all grids: a grid set up while another is inside this
  // method is turned away too.
  if (bInProcedure) return;
  bInProcedure = TRUE;
  m_TitleTip.SetParentWnd(this);
  ResetScrollBars();
  bInProcedure = FALSE;
}

void CGridCtrl::SetupDefaultCells() {
  // Ordinary cells take the window colour as background, the three kinds of fixed cells the face
  // colour.
  m_cellDefault.SetGrid(this);
  m_cellDefault.SetTextClr(m_crWindowText);
  m_cellDefault.SetBackClr(m_crWindowColour);
  for (CGridDefaultCell* pCell : {&m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    pCell->SetGrid(this);
    pCell->SetTextClr(m_crWindowText);
    pCell->SetBackClr(m_cr3DFace);
  }
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const {
  // The four default cells are members of the grid, so the pointer is valid as long as the grid
  // and must not be deleted. The cast lets const callers have a cell they can change.
  CGridCtrl* self = const_cast<CGridCtrl*>(this);
  if (bFixedRow && bFixedCol) return &self->m_cellFixedRowColDef;
  if (bFixedRow) return &self->m_cellFixedRowDef;
  if (bFixedCol) return &self->m_cellFixedColDef;
  return &self->m_cellDefault;
}

void CGridCtrl::SetFixedTextColor(COLORREF clr) {
  // Covers fixed rows, fixed columns and the corner where they meet; the default for ordinary
  // cells keeps its colour.
  m_cellFixedRowDef.SetTextClr(clr);
  m_cellFixedColDef.SetTextClr(clr);
  m_cellFixedRowColDef.SetTextClr(clr);
}

void CGridCtrl::SetFixedBkColor(COLORREF clr) {
  m_cellFixedRowDef.SetBackClr(clr);
  m_cellFixedColDef.SetBackClr(clr);
  m_cellFixedRowColDef.SetBackClr(clr);
}

CFont* CGridCtrl::GetCachedFont(const LOGFONT& lf) const {
  // The whole LOGFONT is compared byte by byte, including what follows the end of the face name.
  // Structures that differ only there get separate entries, which costs a font but still gives the
  // right one.
  for (auto& entry : m_fontCache)
    if (std::memcmp(&entry.first, &lf, sizeof(LOGFONT)) == 0) return entry.second.get();
  auto font = std::make_unique<CFont>();
  // A failed creation is not stored, so the next request for the same font tries again.
  if (!font->CreateFontIndirect(&lf)) return nullptr;
  m_fontCache.emplace_back(lf, std::move(font));
  // The cache owns the font. The pointer stays good when the vector grows, because only the
  // unique_ptr moves and not the CFont behind it.
  return m_fontCache.back().second.get();
}

// ---------------------------------------------------------------------------
// Notifications

LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage) const {
  if (!::IsWindow(m_hWnd)) return 0;
  // The structure can live on the stack because SendMessage returns only after the owner has
  // handled it. The owner must not keep the pointer.
  NM_GRIDVIEW nmgv{};
  nmgv.iRow = nRow;
  nmgv.iColumn = nCol;
  nmgv.hdr.hwndFrom = m_hWnd;
  nmgv.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nmgv.hdr.code = static_cast<UINT>(nMessage);
  CWnd* pOwner = GetOwner();
  if (pOwner && ::IsWindow(pOwner->m_hWnd))
    return pOwner->SendMessage(WM_NOTIFY, nmgv.hdr.idFrom, reinterpret_cast<LPARAM>(&nmgv));
  return 0;
}

LRESULT CGridCtrl::SendDisplayRequestToParent(GV_DISPINFO* pDisplayInfo) const {
  // Only the header is filled in here; the caller sets the rest beforehand. The owner receives the
  // caller's own structure, so whatever it writes there is what the caller reads afterwards.
  if (!::IsWindow(m_hWnd) || !pDisplayInfo) return 0;
  pDisplayInfo->hdr.hwndFrom = m_hWnd;
  pDisplayInfo->hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  pDisplayInfo->hdr.code = static_cast<UINT>(GVN_GETDISPINFO);
  CWnd* pOwner = GetOwner();
  if (pOwner && ::IsWindow(pOwner->m_hWnd))
    return pOwner->SendMessage(WM_NOTIFY, pDisplayInfo->hdr.idFrom, reinterpret_cast<LPARAM>(pDisplayInfo));
  return 0;
}

LRESULT CGridCtrl::SendCacheHintToParent(const CCellRange& range) const {
  if (!::IsWindow(m_hWnd)) return 0;
  GV_CACHEHINT hint{};
  // A range of four -1 values, as sent after a copy, tells the owner that the block is no longer
  // needed.
  hint.range = range;
  hint.hdr.hwndFrom = m_hWnd;
  hint.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  hint.hdr.code = static_cast<UINT>(GVN_ODCACHEHINT);
  CWnd* pOwner = GetOwner();
  if (pOwner && ::IsWindow(pOwner->m_hWnd))
    return pOwner->SendMessage(WM_NOTIFY, hint.hdr.idFrom, reinterpret_cast<LPARAM>(&hint));
  return 0;
}

// ---------------------------------------------------------------------------
// System colours, settings and fonts

void CGridCtrl::OnSysColorChange() {
  CWnd::OnSysColorChange();
  const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
  // Colours a program set stay; those that still follow the system move.
  for (CGridDefaultCell* pCell : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) {
    // Colours are compared with the values stored at the last change. A colour that a program
    // chose but that happens to equal the old system one cannot be told apart and moves too.
    if (pCell->GetTextClr() == m_crWindowText) pCell->SetTextClr(crText);
    if (pCell->GetBackClr() == m_crWindowColour) pCell->SetBackClr(crWindow);
  }
  // The stored colours are replaced only after the loop, which still needs the old ones for its
  // test.
  m_crWindowText = crText;
  m_crWindowColour = crWindow;
  m_cr3DFace = ::GetSysColor(COLOR_3DFACE);
  m_crShadow = ::GetSysColor(COLOR_3DSHADOW);
  // The grid background follows the face colour without a test, so a value set by a program is
  // lost here.
  m_crGridBkColour = m_cr3DFace;
}

void CGridCtrl::OnSettingChange(UINT uFlags, LPCSTR lpszSection) {
  CWnd::OnSettingChange(uFlags, lpszSection);
  OnSysColorChange();
  m_nRowsPerWheelNotch = static_cast<int>(GetMouseScrollLines());
}

LRESULT CGridCtrl::OnSetFont(WPARAM hFont, LPARAM /*lParam*/) {
  // The default handling runs first and its result is returned, whatever becomes of the cells.
  const LRESULT result = Default();
  LOGFONT lf{};
  // The handle is turned into a LOGFONT, which all four default cells then receive. With a null
  // handle, or one that cannot be read, they keep their fonts.
  if (hFont && ::GetObjectA(reinterpret_cast<HGDIOBJ>(hFont), sizeof(lf), &lf)) {
    m_cellDefault.SetFont(&lf);
    m_cellFixedColDef.SetFont(&lf);
    m_cellFixedRowDef.SetFont(&lf);
    m_cellFixedRowColDef.SetFont(&lf);
    Refresh();
  }
  return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM /*hFont*/, LPARAM /*lParam*/) {
  // Answers with the font of the ordinary default cell, or null if it has none.
  CFont* pFont = m_cellDefault.GetFontObject();
  return reinterpret_cast<LRESULT>(pFont ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr);
}

UINT CGridCtrl::GetMouseScrollLines() {
  UINT nScrollLines = 3;
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);
  const BOOL bVersion = ::GetVersionExA(&info);
  // Systems that know SPI_GETWHEELSCROLLLINES are asked directly. If the version cannot be read,
  // or is the platform WINDOWS with minor version 0, the registry is read instead. The answer
  // stays 3 if neither source gives a value.
  if (bVersion && !(info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMinorVersion == 0)) {
    UINT lines = 0;
    if (::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) nScrollLines = lines;
    return nScrollLines;
  }
  HKEY hKey = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE, &hKey) == ERROR_SUCCESS) {
    char szData[129] = {};
    DWORD dwKeyDataType = 0;
    // One byte less than the buffer. A registry string may lack its terminating zero, and the last
    // byte, zeroed above, then ends it for strtoul.
    DWORD dwDataBufSize = 128;
    if (::RegQueryValueExA(hKey, "WheelScrollLines", nullptr, &dwKeyDataType, reinterpret_cast<LPBYTE>(szData),
                           &dwDataBufSize) == ERROR_SUCCESS)
      nScrollLines = static_cast<UINT>(std::strtoul(szData, nullptr, 10));
    ::RegCloseKey(hKey);
  }
  return nScrollLines;
}

// ---------------------------------------------------------------------------
// Focus and the selection map

CCellID CGridCtrl::SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }

CCellID CGridCtrl::SetFocusCell(CCellID cell) {
  // The focus lies in the non-fixed area; -1 in either index means none.
  if (cell.row == -1 || cell.col == -1) cell = CCellID(-1, -1);
  // A cell in the fixed area is moved to the nearest one outside it. With one fixed row and one
  // fixed column, (0,3) becomes (1,3).
  if (cell.row != -1 && cell.row < m_nFixedRows) cell.row = m_nFixedRows;
  if (cell.col != -1 && cell.col < m_nFixedCols) cell.col = m_nFixedCols;
  // The result is the previous focus cell. When the request is out of range or changes nothing,
  // that is also the current one.
  if (cell.row != -1 && !IsValid(cell)) return m_idCurrentCell;
  if (cell == m_idCurrentCell) return m_idCurrentCell;
  CCellID idPrev = m_idCurrentCell;
  // Stored before the redraws below, so that both cells are drawn with the new focus already in
  // place.
  m_idCurrentCell = cell;

  if (IsValid(idPrev)) {
    SetItemState(idPrev.row, idPrev.col, GetItemState(idPrev.row, idPrev.col) & ~GVIS_FOCUSED);
    RedrawCell(idPrev);
    // The fixed cells above the old column are redrawn only if the column changed, so moving down
    // a column leaves them alone. The next test does the same for the row.
    if (m_bTrackFocusCell && idPrev.col != m_idCurrentCell.col)
      for (int row = 0; row < m_nFixedRows; row++) RedrawCell(row, idPrev.col);
    if (m_bTrackFocusCell && idPrev.row != m_idCurrentCell.row)
      for (int col = 0; col < m_nFixedCols; col++) RedrawCell(idPrev.row, col);
  }
  if (IsValid(m_idCurrentCell)) {
    SetItemState(m_idCurrentCell.row, m_idCurrentCell.col,
                 GetItemState(m_idCurrentCell.row, m_idCurrentCell.col) | GVIS_FOCUSED);
    RedrawCell(m_idCurrentCell);
    // If there was no focus before, the stored -1 values differ from any real row and column, so
    // both sets of fixed cells are redrawn.
    if (m_bTrackFocusCell && idPrev.col != m_idCurrentCell.col)
      for (int row = 0; row < m_nFixedRows; row++) RedrawCell(row, m_idCurrentCell.col);
    if (m_bTrackFocusCell && idPrev.row != m_idCurrentCell.row)
      for (int col = 0; col < m_nFixedCols; col++) RedrawCell(m_idCurrentCell.row, col);
  }
  return idPrev;
}

void CGridCtrl::ClearSelection() {
  m_PrevSelectedCellMap.clear();
  // The loop runs over a copy, so a change to the map while the cell states are updated cannot
  // invalidate its iterator.
  const auto selected = m_SelectedCellMap;
  for (const auto& entry : selected) {
    const CCellID& cell = entry.second;
    if (IsValid(cell)) {
      SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
      RedrawCell(cell);
    }
  }
  m_SelectedCellMap.clear();
  // A map entry whose cell is gone (no cell object) must not survive.
}

CCellRange CGridCtrl::GetSelectedCellRange() const {
  // Starts inside out, so the first cell sets all four borders. With nothing selected the maxima
  // stay -1, and callers test the range with IsValid before using it.
  CCellRange range(m_nRows, m_nCols, -1, -1);
  for (const auto& entry : m_SelectedCellMap) {
    const CCellID& cell = entry.second;
    range.SetMinRow(std::min(range.GetMinRow(), cell.row));
    range.SetMinCol(std::min(range.GetMinCol(), cell.col));
    range.SetMaxRow(std::max(range.GetMaxRow(), cell.row));
    range.SetMaxCol(std::max(range.GetMaxCol(), cell.col));
  }
  return range;
}

void CGridCtrl::SetSelectedMapEntry(int nRow, int nCol, bool selected) {
  // Adding a cell twice leaves a single entry, and removing one that is not there does nothing.
  const auto key = std::make_pair(nRow, nCol);
  if (selected)
    m_SelectedCellMap[key] = CCellID(nRow, nCol);
  else
    m_SelectedCellMap.erase(key);
}

void CGridCtrl::EnableSelection(BOOL bEnable) {
  // The selection is reset on both sides of the change, once under the old setting and once under
  // the new.
  ResetSelectedRange();
  m_bEnableSelection = bEnable;
  ResetSelectedRange();
}

void CGridCtrl::SetSortColumn(int nCol) {
  // The header cells of the old and the new column are both redrawn. A negative column means that
  // the grid has no sort column, and there is no cell to redraw for it.
  if (m_nSortColumn >= 0) InvalidateCellRect(0, m_nSortColumn);
  m_nSortColumn = nCol;
  if (nCol >= 0) InvalidateCellRect(0, nCol);
}

// ---------------------------------------------------------------------------
// Hooks and operations whose behaviour derived grids or later parts supply.
// The neutral answers keep a plain grid working.

void CGridCtrl::OnEditSelectAll() {
  // The owner hears of the change before and after it: first with the cell where the left button
  // went down, then with the focus cell.
  SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
  SelectAllCells();
  SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}
void CGridCtrl::OnCheckClicked(int, int) {}
void CGridCtrl::OnComboSelChanged(int, int, int) {}
void CGridCtrl::OnButtonClicked(int, int) {}
void CGridCtrl::OnCellSelecting(int, int) {}
void CGridCtrl::OnKeyMoved(int, int, UINT) {}
CString CGridCtrl::GetCellTipText(int, int) { return CString(""); }
bool CGridCtrl::OnTabKey(int, int, BOOL) { return TRUE; }
