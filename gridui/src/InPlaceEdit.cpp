// The in-place editor of text cells.
#include "InPlaceEdit.h"

#include "GridCtrl.h"

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_CREATE()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(WM_IME_CHAR, &CInPlaceEdit::OnImeChar)
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           CString sInitText, UINT nFirstChar)
    : m_nRow(nRow),
      m_nColumn(nColumn),
      m_pGrid(pParent),
      m_sInitText(sInitText),
      m_nLastChar(0),
      m_bExitOnArrows(FALSE),
      m_Rect(rect) {
  const DWORD dwEditStyle = WS_BORDER | WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | dwStyle;
  if (!Create(dwEditStyle, rect, pParent, nID)) return;
  SetFont(pParent->GetFont());
  SetWindowText(sInitText);
  SetFocus();
  const int length = sInitText.GetLength();
  if (nFirstChar == VK_LBUTTON || nFirstChar == VK_RETURN) {
    SetSel(length, -1);
    return;
  }
  if (nFirstChar == VK_SPACE || IsEditNavigationKey(nFirstChar)) {
    SetSel(0, -1);
    return;
  }
  // Backspace keeps the text with the caret at its end; any other character
  // replaces it.
  SetSel(nFirstChar == VK_BACK ? length : 0, -1);
  // The typed character replaces the text.
  PostMessage(nFirstChar < 0x80 ? WM_CHAR : WM_IME_CHAR, nFirstChar, 0);
}

CInPlaceEdit::~CInPlaceEdit() = default;

void SendEndLabelEdit(CWnd* pEditor, CWnd* pGrid, int nRow, int nCol, const CString& text, UINT nLastChar) {
  GV_DISPINFO dispinfo{};
  const bool bAlive = pEditor && ::IsWindow(pEditor->GetSafeHwnd());
  dispinfo.hdr.hwndFrom = bAlive ? pEditor->GetSafeHwnd() : nullptr;
  dispinfo.hdr.idFrom = bAlive ? static_cast<UINT_PTR>(pEditor->GetDlgCtrlID()) : 0;
  dispinfo.hdr.code = static_cast<UINT>(GVN_ENDLABELEDIT);
  dispinfo.item.mask = GVIF_TEXT | GVIF_PARAM;
  dispinfo.item.row = nRow;
  dispinfo.item.col = nCol;
  dispinfo.item.strText = text;
  dispinfo.item.lParam = static_cast<LPARAM>(nLastChar);
  if (pGrid && ::IsWindow(pGrid->GetSafeHwnd()))
    pGrid->SendMessage(WM_NOTIFY, dispinfo.hdr.idFrom, reinterpret_cast<LPARAM>(&dispinfo));
}

void CInPlaceEdit::PostNcDestroy() {
  CEdit::PostNcDestroy();
  delete this;
}

int CInPlaceEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CEdit::OnCreate(lpCreateStruct); }

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg) {
  // An Alt mnemonic must not take the focus away in the middle of an edit.
  if (pMsg->message == WM_SYSCHAR) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::EndWithKey(UINT nChar) {
  m_nLastChar = nChar;
  if (m_pGrid && ::IsWindow(m_pGrid->m_hWnd))
    m_pGrid->SetFocus();
  else
    EndEdit();
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (nChar == VK_UP || nChar == VK_DOWN ||
      ((nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_RIGHT || nChar == VK_LEFT) && (m_bExitOnArrows || ctrl))) {
    EndWithKey(nChar);
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_TAB || nChar == VK_RETURN) {
    EndWithKey(nChar);
    return;
  }
  if (nChar == VK_ESCAPE) {
    SetWindowText(m_sInitText);
    EndWithKey(nChar);
    return;
  }
  // The edit control takes the character (also when it came as WM_IME_CHAR).
  DefWindowProc(WM_CHAR, nChar, MAKELPARAM(nRepCnt, nFlags));

  // Widen to the text plus two blanks, never past the grid's client area.
  CString str;
  GetWindowText(str);
  str += "  ";
  CSize size;
  {
    CWindowDC dc(this);
    CFont* pOld = dc.SelectObject(GetFont());
    size = dc.GetTextExtent(str);
    dc.SelectObject(pOld);
  }
  CRect parentRect;
  GetParent()->GetClientRect(&parentRect);
  if (size.cx > m_Rect.Width()) {
    if (size.cx + m_Rect.left < parentRect.right)
      m_Rect.right = m_Rect.left + size.cx;
    else
      m_Rect.right = parentRect.right;
    MoveWindow(&m_Rect);
  }
}

LRESULT CInPlaceEdit::OnImeChar(WPARAM wChar, LPARAM) {
  // The edit control takes the byte as a typed character.
  OnChar(static_cast<UINT>(wChar), 1, 0);
  return 0;
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd) {
  CEdit::OnKillFocus(pNewWnd);
  EndEdit();
}

void CInPlaceEdit::EndEdit() {
  static BOOL bAlreadyEnding = FALSE;
  if (bAlreadyEnding || !::IsWindow(m_hWnd)) return;
  bAlreadyEnding = TRUE;

  CString str;
  GetWindowText(str);
  SendEndLabelEdit(this, GetOwner(), m_nRow, m_nColumn, str, m_nLastChar);

  // Closing destroys the window, and the editor with it.
  const HWND hWnd = m_hWnd;
  if (::IsWindow(hWnd)) ::SendMessageA(hWnd, WM_CLOSE, 0, 0);
  bAlreadyEnding = FALSE;
}

void CInPlaceEdit::OnRButtonUp(UINT nFlags, CPoint point) {
  // Right clicks over the editor reach the grid, in its coordinates.
  CGridCtrl* pGrid = dynamic_cast<CGridCtrl*>(m_pGrid);
  if (!pGrid || !::IsWindow(pGrid->m_hWnd)) return;
  ClientToScreen(&point);
  pGrid->ScreenToClient(&point);
  pGrid->OnRButtonUp(nFlags, point);
}
