// The suite grid inside a dialog page: editing of number and formula cells,
// Tab across the dialog's controls, focus and mouse, the context menu with
// its row commands and the variables of formula cells, linked grids and the
// column layout with its header grid.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <strings.h>
#include <map>
#include <vector>

#include "CommonText.h"
#include "GridCellRich.h"
#include "MenuCreator.h"
#include "ZUXGridCells.h"
#include "ZUXGridCtrl.h"

BEGIN_MESSAGE_MAP(CZUXGridCtrl, CGridCtrl)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

// Sets a flag for the time of a call, restoring what it was.
class CFlagScope {
 public:
  CFlagScope(BOOL& flag, BOOL value) : m_flag(flag), m_old(flag) { m_flag = value; }
  ~CFlagScope() { m_flag = m_old; }
  CFlagScope(const CFlagScope&) = delete;
  CFlagScope& operator=(const CFlagScope&) = delete;

 private:
  BOOL& m_flag;
  BOOL m_old;
};

}  // namespace

// ---------------------------------------------------------------------------
// The hooks the suite grid leaves to its users

void CZUXGridCtrl::OnCheckClicked(int, int) {}
void CZUXGridCtrl::OnComboSelChanged(int, int, int) {}
void CZUXGridCtrl::OnButtonClicked(int, int) {}
void CZUXGridCtrl::OnKeyMoved(int, int, UINT) {}
CString CZUXGridCtrl::GetCellTipText(int, int) { return CString(); }

void CZUXGridCtrl::OnEditStarted(int nRow, int nCol, int /*nType*/) {
  SetFocusCell(nRow, nCol);
  m_bFocusPlaced = TRUE;
}

// ---------------------------------------------------------------------------
// Editing

void CZUXGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
  cellInfo* pInfo = FindRecord(nRow, nCol);
  const int type = pInfo != nullptr ? pInfo->type : 0;
  if ((type == cellCombo || type == cellComboList || type == cellRich) && nChar == VK_TAB) return;
  // The editor shows the full value without its unit, or the formula. Only
  // a cell that can be edited is rewritten: a read-only cell keeps what it
  // shows.
  const CString shown = GetItemText(nRow, nCol);
  bool rewritten = false;
  if (pInfo != nullptr && IsValid(nRow, nCol) && CGridCtrl::IsCellEditable(nRow, nCol)) {
    const bool formula = type == cellFormula && pInfo->formula && pInfo->formula->IsFormula();
    if (type == cellDouble || (type == cellFormula && !formula)) {
      double value = 0.0;
      if (ScanFloating(ZUXCells::Points(shown), pInfo->scanFormat, value)) {
        SetItemText(nRow, nCol, FormatFloating("%lg", value));
        rewritten = true;
      }
    } else if (formula) {
      SetItemText(nRow, nCol, pInfo->formula->GetText());
      rewritten = true;
    }
  }
  CGridCtrl::OnEditCell(nRow, nCol, point, nChar);
  if (rewritten && !IsItemEditing(nRow, nCol)) {
    SetItemText(nRow, nCol, shown);  // no editor came up: the cell shows what it showed
    return;
  }
  if (!IsValid(nRow, nCol)) return;
  OnEditStarted(nRow, nCol, type);
}

namespace {

// Whether a text is a whole number alone (blanks around it aside), or no
// text at all.
bool WholeNumberOrEmpty(const CString& text) {
  const std::string t(text.GetString());
  const size_t first = t.find_first_not_of(" \t"), last = t.find_last_not_of(" \t");
  if (first == std::string::npos) return true;
  const std::string digits = t.substr(first, last - first + 1);
  const char* p = digits.c_str();
  if (*p == '+' || *p == '-') ++p;
  if (*p == '\0') return false;
  for (; *p != '\0'; ++p)
    if (*p < '0' || *p > '9') return false;
  char* end = nullptr;
  errno = 0;
  std::strtoll(digits.c_str(), &end, 10);
  return errno != ERANGE;
}

// Whether a text is nothing but a number no calculation can use ("inf",
// "nan", "1e999").
bool NumberWithoutValue(const CString& text) {
  const std::string t(text.GetString());
  const char* begin = t.c_str();
  char* end = nullptr;
  const double read = std::strtod(begin, &end);
  if (end == begin || std::isfinite(read)) return false;
  for (; *end != '\0'; ++end)
    if (*end != ' ' && *end != '\t') return false;
  return true;
}

}  // namespace

void CZUXGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
  if (m_bInEndEdit) return;
  CFlagScope guard(m_bInEndEdit, TRUE);
  cellInfo* pInfo = FindRecord(nRow, nCol);
  const int type = pInfo != nullptr ? pInfo->type : 0;
  // The formula value as it was, for a text the grid or its owner refuses.
  std::optional<CDouble> formulaBefore;
  if (type == cellInt) {
    // A count is a whole number. Any other text ("3,5", "2.5", "12abc")
    // would be read as the number it begins with while the cell shows what
    // was typed: it is refused and the cell keeps its number.
    if (!WholeNumberOrEmpty(str)) str = GetItemText(nRow, nCol);
  } else if (type == cellDouble) {
    str = ZUXCells::Points(str);
    double value = 0.0;
    if (NumberWithoutValue(str)) {
      // "inf", "nan" or "1e999": no number the cell can hold either.
      str = GetItemText(nRow, nCol);
    } else if (ScanFloating(str, "%lf", value)) {
      // The user types display units; a number that the factor would carry
      // beyond the largest double is refused and the cell keeps its value.
      if (std::isfinite(value / pInfo->factor)) {
        str = FormatFloating(pInfo->displayFormat, value);
      } else {
        str = GetItemText(nRow, nCol);
      }
    }
  } else if (type == cellFormula) {
    if (pInfo->formula) formulaBefore = *pInfo->formula;
    if (str.IsEmpty()) {
      if (pInfo->formula) pInfo->formula->SetValue(0.0);
      SetUnderline(nRow, nCol, FALSE);
    } else {
      double value = 0.0;
      if (pInfo->formula) {
        const CDouble& before = *formulaBefore;
        // "inf", "nan" or "1e999" alone is a number worth nothing either.
        if (!NumberWithoutValue(ZUXCells::Points(str))) pInfo->formula->SetText(str);
        value = pInfo->formula->GetValue();
        if (!std::isfinite(value)) {
          // A formula worth no number ("0^-1", "1e200^2") is refused like
          // any unreadable text: the cell keeps its formula and its value.
          *pInfo->formula = before;
          value = before.GetValue();
        }
        SetUnderline(nRow, nCol, pInfo->formula->IsFormula());
      } else if (!ScanFloating(ZUXCells::Points(str), pInfo->scanFormat, value)) {
        value = 0.0;
      }
      str = FormatFloating(pInfo->displayFormat, value);
    }
  }
  const CString shownBefore = GetItemText(nRow, nCol);
  CGridCtrl::OnEndEditCell(nRow, nCol, str);
  // Refused by the cell or its owner, the text went back: so does the value.
  if (formulaBefore && str != shownBefore && GetItemText(nRow, nCol) != str) {
    *pInfo->formula = *formulaBefore;
    SetUnderline(nRow, nCol, pInfo->formula->IsFormula());
  }
  OnCellChanged(nRow, nCol, type);
}

// Cut and paste store a number or formula cell's text as the end of an
// edit does: the value follows what the cell shows (a pasted "7" is the
// value 7, a cut formula cell is worth 0), text the cell cannot take is
// refused alike, and the page hears of the change.
void CZUXGridCtrl::ValidateAndModifyCellContents(int nRow, int nCol, LPCSTR strText) {
  const cellInfo* pInfo = FindRecord(nRow, nCol);
  const int type = pInfo != nullptr ? pInfo->type : 0;
  if (type != cellInt && type != cellDouble && type != cellFormula) {
    CGridCtrl::ValidateAndModifyCellContents(nRow, nCol, strText);
    return;
  }
  if (!IsValid(nRow, nCol) || !CGridCtrl::IsCellEditable(nRow, nCol)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
  const CString text(strText != nullptr ? strText : "");
  if (GetItemText(nRow, nCol) == text) return;
  OnEndEditCell(nRow, nCol, text);
}

// ---------------------------------------------------------------------------
// Tab, focus and mouse

void CZUXGridCtrl::LeaveGrid() {
  HighlightRow(-1);
  SetFocusCell(-1, -1);
  Refresh();
}

bool CZUXGridCtrl::OnTabKey(int nRow, int nCol, BOOL bShift) {
  if (!GetHandleTabKey()) return false;
  int firstRow = -1, firstCol = -1, lastRow = -1, lastCol = -1;
  const BOOL any = GetFirstFocusableCell(firstRow, firstCol, TRUE);
  GetLastFocusableCell(lastRow, lastCol, TRUE);
  const bool atFirst = nRow == firstRow && nCol == firstCol;
  const bool atLast = nRow == lastRow && nCol == lastCol;
  if (any && !(atFirst && bShift) && !(atLast && !bShift)) return false;
  CWnd* pParent = GetParent();
  if (pParent == nullptr) return false;
  // One round over the dialog's tab order at most: a grid outside the order
  // never comes back to itself.
  CWnd* pTarget = nullptr;
  CWnd* pFirstSeen = nullptr;
  for (CWnd* pItem = pParent->GetNextDlgTabItem(this, bShift); pItem != nullptr && pItem != this;
       pItem = pParent->GetNextDlgTabItem(pItem, bShift)) {
    if (pItem == pFirstSeen) break;
    if (pFirstSeen == nullptr) pFirstSeen = pItem;
    CString text;
    pItem->GetWindowText(text);
    if (!text.IsEmpty()) {
      pTarget = pItem;
      break;
    }
  }
  if (pTarget == nullptr) return false;
  LeaveGrid();
  if (auto* pGrid = dynamic_cast<CZUXGridCtrl*>(CWnd::FromHandlePermanent(pTarget->GetSafeHwnd())))
    pGrid->m_bEnteredBackwards = bShift;
  pTarget->SetFocus();
  return true;
}

void CZUXGridCtrl::OnSetFocus(CWnd* pOldWnd) {
  CGridCtrl::OnSetFocus(pOldWnd);
  if (!GetHandleTabKey()) return;
  if (m_bMouseAction) {
    const CCellID focus = GetFocusCell();
    GotoCell(focus.row, focus.col);
    return;
  }
  if (m_bFocusPlaced && IsValid(GetFocusCell())) return;
  if (CWnd* pParent = GetParent()) {
    CWnd* pNext = pParent->GetNextDlgTabItem(this, FALSE);
    const bool cameBack = pNext != nullptr && pNext != this && pOldWnd != nullptr &&
                          pOldWnd->GetSafeHwnd() == pNext->GetSafeHwnd() &&
                          dynamic_cast<CZUXGridCtrl*>(CWnd::FromHandlePermanent(pNext->GetSafeHwnd())) == nullptr;
    int row = -1, col = -1;
    if (cameBack || m_bEnteredBackwards)
      GetLastFocusableCell(row, col, TRUE);
    else
      GetFirstFocusableCell(row, col, TRUE);
    m_bEnteredBackwards = FALSE;
    GotoCell(row, col);
    SetFocusCell(row, col);
  }
  m_bFocusPlaced = TRUE;
}

void CZUXGridCtrl::OnKillFocus(CWnd* pNewWnd) {
  CGridCtrl::OnKillFocus(pNewWnd);
  CWnd* pParent = GetParent();
  if (pNewWnd == nullptr || pParent == nullptr || !pParent->IsChild(pNewWnd)) return;
  char className[64] = {};
  ::GetClassNameA(pNewWnd->GetSafeHwnd(), className, sizeof className);
  if (::strcasecmp(className, "Edit") == 0 || !m_bFocusPlaced) return;
  m_bFocusPlaced = FALSE;
  LeaveGrid();
}

void CZUXGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  CFlagScope mouse(m_bMouseAction, TRUE);
  CGridCtrl::OnLButtonDown(nFlags, point);
}

void CZUXGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  {
    CFlagScope mouse(m_bMouseAction, TRUE);
    CGridCtrl::OnLButtonUp(nFlags, point);
  }
  if (::IsWindow(m_hWnd) && IsValid(cell)) OnCellClicked(cell.row, cell.col);
}

void CZUXGridCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  CFlagScope mouse(m_bMouseAction, TRUE);
  CGridCtrl::OnRButtonDown(nFlags, point);
}

void CZUXGridCtrl::OnShowWindow(BOOL bShow, UINT nStatus) {
  CGridCtrl::OnShowWindow(bShow, nStatus);
  if (m_bHeaderGrid && ::IsWindow(m_HeaderGrid.m_hWnd)) m_HeaderGrid.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// ---------------------------------------------------------------------------
// The context menu

void CZUXGridCtrl::AddMenuItem(const CCellRange& range, LPCSTR text, UINT id, BOOL bChecked) {
  menuItem item;
  item.range = range;
  item.text = text != nullptr ? text : "";
  item.id = id;
  item.checked = bChecked;
  m_MenuItems.Add(item);
}

void CZUXGridCtrl::AddGridMenuItem(LPCSTR text, UINT id, BOOL bChecked) {
  AddMenuItem(menuItem().range, text, id, bChecked);
}

void CZUXGridCtrl::AddRowMenuItemsTo(int nLastCol) {
  ClearMenuItems();
  const CCellRange range(1, 0, GetRowCount() - 1, nLastCol < 0 ? GetColumnCount() : nLastCol);
  static constexpr const char* kTexts[] = {"Zeile löschen", "Zeile kopieren", "Zeile einfügen", "Zeile duplizieren",
                                           "Leerzeile einfügen"};
  UINT id = 1;
  for (const char* text : kTexts) AddMenuItem(range, CommonTranslate("ZUXGridCtrl", text), id++, FALSE);
}

void CZUXGridCtrl::OnRButtonUp(UINT nFlags, CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) return;
  CMenuCreator menu;
  bool added = false;
  UINT largest = 0;
  for (INT_PTR i = 0; i < m_MenuItems.GetSize(); ++i) {
    const menuItem& item = m_MenuItems[i];
    if (!item.range.InRange(cell)) continue;
    menu.AddItem(item.text, item.id, item.text.Find("Separator") >= 0, item.checked);
    largest = std::max(largest, item.id);
    added = true;
  }
  std::map<UINT, CString> variables;
  if (cellInfo* pInfo = TypedRecord(cell.row, cell.col, cellFormula); pInfo != nullptr && pInfo->formula) {
    CZUXParser* pParser = pInfo->formula->GetParser();
    CStringArray lines, symbols;
    if (pParser != nullptr) pParser->GetVariableMenu(lines, symbols);
    if (added) menu.AddItem("Seperator1", static_cast<UINT>(-1), TRUE, FALSE);
    for (INT_PTR i = 0; i < lines.GetSize() && i < symbols.GetSize(); ++i) {
      const UINT id = largest + 1 + static_cast<UINT>(i);
      menu.AddItem(lines[i], id, FALSE, FALSE);
      variables[id] = symbols[i];
      added = true;
    }
  }
  if (!added) return;
  HighlightRow(cell.row);
  Refresh();
  CPoint screen = point;
  ClientToScreen(&screen);
  const UINT chosen = menu.TrackMenu(screen.x, screen.y, this);
  if (chosen == 0 || !::IsWindow(m_hWnd)) return;
  if (const auto found = variables.find(chosen); found != variables.end()) {
    if (IsItemEditing(cell.row, cell.col)) EndEditing();
    CDouble value = GetCellDouble(cell.row, cell.col);
    CString text = value.GetText();
    const char last = text.IsEmpty() ? '\0' : text[text.GetLength() - 1];
    if (last != '\0' && std::strchr("(*+-/", last) != nullptr)
      text += found->second;
    else
      text = found->second;
    value.SetText(text);
    SetCellDouble(cell.row, cell.col, value);
    OnCellChanged(cell.row, cell.col, cellFormula);
    if (::IsWindow(m_hWnd) && !IsItemEditing(cell.row, cell.col)) OnEditCell(cell.row, cell.col, CPoint(-1, -1), 1);
    return;
  }
  {
    CFlagScope mouse(m_bMouseAction, TRUE);
    CGridCtrl::OnRButtonUp(nFlags, point);
  }
  if (::IsWindow(m_hWnd)) OnMenuCommand(cell.row, cell.col, chosen);
}

// ---------------------------------------------------------------------------
// Selection, linked grids and painting

void CZUXGridCtrl::OnCellSelecting(int nRow, int nCol) {
  (void)nCol;
  if (m_bRecordRows) HighlightRow(nRow);
  for (INT_PTR i = 0; i < m_LinkedGrids.GetSize(); ++i) {
    CZUXGridCtrl* pOther = m_LinkedGrids[i];
    if (pOther == nullptr || pOther == this) continue;
    pOther->HighlightRow(-1);
    pOther->SetFocusCell(-1, -1);
  }
}

void CZUXGridCtrl::AddLinkedGrid(CZUXGridCtrl* pGrid) {
  if (pGrid != nullptr) m_LinkedGrids.Add(pGrid);
}

void CZUXGridCtrl::OnDraw(CDC* pDC) {
  // Each rich cell that is drawn makes its child anew over its current
  // place; a rich cell that is not drawn (scrolled away, fixed or not) loses
  // its child, which would otherwise stay over other cells.
  m_RichDrawn.clear();
  CGridCtrl::OnDraw(pDC);
  std::vector<CZUXGridCellRich*> stale;
  for (CZUXGridCellRich* pCell : m_RichCells)
    if (m_RichDrawn.count(pCell) == 0 && pCell->GetChildWindow() != nullptr) stale.push_back(pCell);
  for (CZUXGridCellRich* pCell : stale) pCell->DestroyChild();
  m_RichDrawn.clear();
}

// ---------------------------------------------------------------------------
// Layout

void CZUXGridCtrl::SetColumnWeight(int nCol, int weight) {
  if (nCol < 0 || nCol >= m_ColumnWeights.GetSize()) return;
  m_ColumnWeights[nCol] = weight;
}

void CZUXGridCtrl::PaintHeaderGrid() {
  if (m_bHeaderGrid && ::IsWindow(m_HeaderGrid.m_hWnd)) m_HeaderGrid.Invalidate();
}

int CZUXGridCtrl::AdjustLayout() {
  if (!m_bInitialised || m_nDataRows <= 0 || !::IsWindow(m_hWnd)) return 0;
  const int cols = GetColumnCount();
  auto visible = [&](int col) { return col < m_ColumnVisible.GetSize() ? m_ColumnVisible[col] != 0 : true; };
  auto weight = [&](int col) { return col < m_ColumnWeights.GetSize() ? m_ColumnWeights[col] : 0; };
  long long sum = 0;
  int last = -1, visibleCount = 0;
  for (int col = 0; col < cols; ++col)
    if (visible(col)) {
      sum += weight(col);
      last = col;
      ++visibleCount;
    }
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  for (int col = 0; col < cols; ++col) {
    int w = 0;
    if (col == last)
      w = 1;
    else if (visible(col))
      // Weights that sum to 0 share the width equally.
      w = sum != 0 ? static_cast<int>(static_cast<double>(weight(col)) * width / static_cast<double>(sum) + 0.5)
                   : static_cast<int>(static_cast<double>(width) / visibleCount + 0.5);
    SetColumnWidth(col, std::max(w, 0));
  }
  ExpandLastColumn();
  ResetScrollBars();
  Refresh();

  if (!m_bHeaderGrid || !::IsWindow(m_HeaderGrid.m_hWnd)) return 1;
  int firstShown = -1;
  for (int row = 0; row < GetRowCount() && firstShown < 0; ++row)
    if (GetRowHeight(row) != 0) firstShown = row;
  if (firstShown < 0) return 1;
  const int h = GetFixedRowCount() > 0 ? GetFixedRowHeight() : GetRowHeight(firstShown);
  CWnd* pParent = GetParent();
  CRect rect;
  GetWindowRect(&rect);
  if (pParent != nullptr) pParent->ScreenToClient(&rect);
  m_GridRect = rect;
  m_HeaderGrid.MoveWindow(rect.left, rect.top - h - 1, rect.Width(), h + 1);

  // Groups: a titled column starts one, an untitled one widens the current
  // one (an untitled column 0 starts an untitled group).
  std::vector<std::pair<CString, int>> groups;
  for (int col = 0; col < cols; ++col) {
    const CString title = col < m_GroupTitles.GetSize() ? m_GroupTitles[col] : CString();
    if (!title.IsEmpty() || groups.empty())
      groups.emplace_back(title, GetColumnWidth(col));
    else
      groups.back().second += GetColumnWidth(col);
  }
  const int nGroups = static_cast<int>(groups.size());
  if (m_HeaderGrid.GetColumnCount() == 0) {
    m_HeaderGrid.SetRowCount(1);
    m_HeaderGrid.SetFixedRowCount(1);
    m_HeaderGrid.SetColumnCount(nGroups);
    for (int g = 0; g < nGroups; ++g) {
      m_HeaderGrid.SetItemFormat(0, g, kCentredFormat);
      m_HeaderGrid.SetItemText(0, g, groups[static_cast<size_t>(g)].first);
      m_HeaderGrid.SetColumnWidth(g, groups[static_cast<size_t>(g)].second);
    }
    if (nGroups > 1) {
      m_HeaderGrid.SetColumnWidth(nGroups - 1, 1);
      m_HeaderGrid.ExpandLastColumn();
    }
  } else {
    const int nHeader = m_HeaderGrid.GetColumnCount();
    for (int g = 0; g < std::min(nGroups, nHeader); ++g)
      m_HeaderGrid.SetColumnWidth(g, groups[static_cast<size_t>(g)].second);
    if (nGroups > 1 && nGroups < nHeader) {
      m_HeaderGrid.SetColumnWidth(nGroups - 1, 1);
      m_HeaderGrid.ExpandLastColumn();
    }
  }
  m_HeaderGrid.ResetScrollBars();
  PaintHeaderGrid();
  return 1;
}
