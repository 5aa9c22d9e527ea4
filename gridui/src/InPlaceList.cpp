// The drop-down list of combo cells and its edit part.
#include "InPlaceList.h"

#include <algorithm>

#include "GridCtrl.h"
#include "InPlaceEdit.h"

namespace {

bool IsCtrlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool IsLeaveKey(UINT nChar) {
  return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_DOWN || nChar == VK_UP || nChar == VK_RIGHT ||
         nChar == VK_LEFT;
}

}  // namespace

// ---------------------------------------------------------------------------
// CComboEdit

BEGIN_MESSAGE_MAP(CComboEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
END_MESSAGE_MAP()

BOOL CComboEdit::PreTranslateMessage(MSG* pMsg) {
  // The keys go straight to the edit part, so a dialog around the grid never
  // takes Tab, Enter or the arrows away from the list.
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
    ::TranslateMessage(pMsg);
    ::DispatchMessage(pMsg);
    return TRUE;
  }
  if (pMsg->message == WM_SYSCHAR) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

void CComboEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  if (auto* pList = dynamic_cast<CInPlaceList*>(GetParent())) pList->EndEdit();
}

void CComboEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsLeaveKey(nChar) && IsCtrlDown() && GetDlgCtrlID() == IDC_COMBOEDIT) {
    if (CWnd* pOwner = GetOwner()) pOwner->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CComboEdit::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE || nChar == VK_TAB || nChar == VK_RETURN) {
    if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_KEYUP, nChar, MAKELPARAM(nRepCnt, nFlags));
    return;
  }
  CEdit::OnKeyUp(nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------------------
// CInPlaceList

BEGIN_MESSAGE_MAP(CInPlaceList, CComboBox)
  ON_WM_KILLFOCUS()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT(CBN_DROPDOWN, &CInPlaceList::OnDropdown)
  ON_CONTROL_REFLECT(CBN_CLOSEUP, &CInPlaceList::OnCloseUp)
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CInPlaceList::CInPlaceList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           COLORREF crFore, COLORREF crBack, CStringArray& Items, CString sInitText, UINT nFirstChar,
                           CGridCtrl* pGrid)
    : m_nNumLines(4),
      m_sInitText(sInitText),
      m_nRow(nRow),
      m_nCol(nColumn),
      m_nLastChar(0),
      m_bExitOnArrows(FALSE),
      m_crForeClr(crFore),
      m_crBackClr(crBack),
      m_pGrid(pGrid) {
  const int nItems = static_cast<int>(Items.GetSize());
  if (nItems > m_nNumLines) m_nNumLines = std::min(nItems, 15);

  // The window reaches down over the lines of the list.
  const int nHeight = rect.Height();
  rect.bottom = rect.bottom + m_nNumLines * nHeight + ::GetSystemMetrics(SM_CYHSCROLL);
  const DWORD dwComboStyle = WS_BORDER | WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL | dwStyle;
  if (!Create(dwComboStyle, rect, pParent, nID)) return;

  for (int i = 0; i < nItems; ++i) AddString(Items[i]);
  SetFont(pParent->GetFont());
  SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), nHeight);
  SetDroppedWidth(static_cast<UINT>(GetCorrectDropWidth()));
  SendMessage(CB_SETHORIZONTALEXTENT, 0, 0);

  const int nComboIndex = FindStringExact(-1, sInitText);
  if (nComboIndex == CB_ERR)
    SetWindowText(sInitText);
  else
    SetCurSel(nComboIndex);

  ShowDropDown();

  if ((dwStyle & 3) == CBS_DROPDOWNLIST) {
    SetFocus();
    return;
  }
  m_edit.SubclassDlgItem(IDC_COMBOEDIT, this);
  SetFocus();
  const int length = sInitText.GetLength();
  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      SetEditSel(length, -1);
      return;
    case VK_BACK:
      SetEditSel(length, -1);
      break;
    default:
      SetEditSel(0, -1);
      // The key that moved the grid here (Tab among them) is not typed:
      // Tab would end this edit at once and the grid would open the next.
      if (IsEditNavigationKey(nFirstChar)) return;
      break;
  }
  // The typed character replaces the text (Backspace takes its last one).
  if (::IsWindow(m_edit.GetSafeHwnd())) m_edit.SendMessage(WM_CHAR, nFirstChar, 0);
}

CInPlaceList::~CInPlaceList() = default;

void CInPlaceList::PostNcDestroy() {
  CComboBox::PostNcDestroy();
  delete this;
}

int CInPlaceList::GetCorrectDropWidth() {
  const int nMaxWidth = 200;
  if (!::IsWindow(m_hWnd)) return 0;
  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(GetFont());
  const int nScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  int nWidth = 0;
  const int nCount = GetCount();
  for (int i = 0; i < nCount; ++i) {
    CString str;
    GetLBText(i, str);
    nWidth = std::max(nWidth, static_cast<int>(dc.GetTextExtent(str).cx) + nScrollWidth);
  }
  nWidth += dc.GetTextExtent("0").cx;
  dc.SelectObject(pOldFont);
  return std::min(nWidth, nMaxWidth);
}

void CInPlaceList::EndEdit() {
  CString str;
  if (::IsWindow(m_hWnd)) GetWindowText(str);
  // A drop list cannot show a text that is not one of its choices: without
  // a chosen entry, and after Esc, the cell keeps the text it had.
  if (m_nLastChar == VK_ESCAPE || (::IsWindow(m_hWnd) && (GetStyle() & 3) == CBS_DROPDOWNLIST && GetCurSel() == CB_ERR))
    str = m_sInitText;

  GV_DISPINFO dispinfo{};
  dispinfo.hdr.hwndFrom = GetSafeHwnd();
  dispinfo.hdr.idFrom = ::IsWindow(m_hWnd) ? static_cast<UINT_PTR>(GetDlgCtrlID()) : 0;
  dispinfo.hdr.code = static_cast<UINT>(GVN_ENDLABELEDIT);
  dispinfo.item.mask = GVIF_TEXT | GVIF_PARAM;
  dispinfo.item.row = m_nRow;
  dispinfo.item.col = m_nCol;
  dispinfo.item.strText = str;
  dispinfo.item.lParam = static_cast<LPARAM>(m_nLastChar);
  if (m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd()))
    m_pGrid->SendMessage(WM_NOTIFY, dispinfo.hdr.idFrom, reinterpret_cast<LPARAM>(&dispinfo));

  m_nLastChar = 0;
  // Closing destroys the window, and the list with it.
  if (::IsWindow(m_hWnd)) PostMessage(WM_CLOSE, 0, 0);
}

void CInPlaceList::EndWithKey(UINT nChar) {
  m_nLastChar = nChar;
  if (m_pGrid && ::IsWindow(m_pGrid->GetSafeHwnd()))
    GetParent()->SetFocus();
  else
    EndEdit();
}

void CInPlaceList::OnKillFocus(CWnd* pNewWnd) {
  CComboBox::OnKillFocus(pNewWnd);
  if (pNewWnd == this || !::IsWindow(m_hWnd)) return;
  // A drop list has no edit part to end the edit for it.
  if ((GetStyle() & 3) == CBS_DROPDOWNLIST) EndEdit();
}

void CInPlaceList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (IsLeaveKey(nChar) && (m_bExitOnArrows || IsCtrlDown())) {
    EndWithKey(nChar);
    return;
  }
  CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceList::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) SetWindowText(m_sInitText);
  if (nChar == VK_ESCAPE || nChar == VK_TAB || nChar == VK_RETURN) {
    // Tab moves on as Enter does.
    EndWithKey(nChar == VK_TAB ? VK_RETURN : nChar);
    return;
  }
  CComboBox::OnChar(nChar, nRepCnt, nFlags);
}

UINT CInPlaceList::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

HBRUSH CInPlaceList::CtlColor(CDC* /*pDC*/, UINT /*nCtlColor*/) { return nullptr; }

void CInPlaceList::OnDropdown() { SetDroppedWidth(static_cast<UINT>(GetCorrectDropWidth())); }

void CInPlaceList::OnCloseUp() {
  if (!m_pGrid || !::IsWindow(m_pGrid->GetSafeHwnd())) return;
  const int nIndex = GetCurSel();
  if (nIndex == CB_ERR) return;
  CString str;
  GetLBText(nIndex, str);
  m_pGrid->SetItemText(m_nRow, m_nCol, str);
  m_pGrid->OnComboSelChanged(m_nRow, m_nCol, nIndex);
}

void CInPlaceList::OnRButtonUp(UINT nFlags, CPoint point) {
  if (!m_pGrid || !::IsWindow(m_pGrid->GetSafeHwnd())) return;
  ClientToScreen(&point);
  m_pGrid->ScreenToClient(&point);
  m_pGrid->OnRButtonUp(nFlags, point);
}
