// The title tip of cut-off cells.
#include "TitleTip.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// The window under a screen point; the tip itself stands for its parent.
CWnd* WindowUnder(CTitleTip* tip, POINT screen) {
  CWnd* pWnd = CWnd::WindowFromPoint(screen);
  if (!pWnd || pWnd->m_hWnd == tip->m_hWnd) pWnd = tip->GetParentWnd();
  return pWnd && ::IsWindow(pWnd->m_hWnd) ? pWnd : nullptr;
}

}  // namespace

CTitleTip::CTitleTip()
    : m_pParentWnd(nullptr),
      m_dwLastLButtonDown(0xFFFFFFFFu),
      m_dwDblClickMsecs(::GetDoubleClickTime()),
      m_bCreated(FALSE),
      m_hParent(nullptr) {
  WNDCLASSA wndcls{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (!::GetClassInfoA(hInst, TITLETIP_CLASSNAME, &wndcls)) {
    wndcls.style = CS_SAVEBITS;
    wndcls.lpfnWndProc = ::DefWindowProcA;
    wndcls.hInstance = hInst;
    wndcls.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wndcls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
    wndcls.lpszClassName = TITLETIP_CLASSNAME;
    if (!AfxRegisterClass(&wndcls)) AfxThrowResourceException();
  }
}

CTitleTip::~CTitleTip() {
  if (::IsWindow(m_hWnd)) CWnd::DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* pParentWnd) {
  if (m_bCreated && ::IsWindow(m_hWnd)) return TRUE;
  m_pParentWnd = pParentWnd;
  m_hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TITLETIP_CLASSNAME, nullptr, WS_BORDER | WS_POPUP,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr);
  return m_bCreated;
}

BOOL CTitleTip::DestroyWindow() {
  m_bCreated = FALSE;
  return ::IsWindow(m_hWnd) ? CWnd::DestroyWindow() : TRUE;
}

void CTitleTip::Show(CRect rectTitle, LPCSTR lpszTitleText, int xoffset, LPRECT lpHoverRect, const LOGFONT* lpLogFont,
                     COLORREF crTextClr, COLORREF crBackClr) {
  if (!m_pParentWnd || !::IsWindow(m_hParent)) return;
  if (!::IsWindow(m_hWnd) && !Create(m_pParentWnd)) return;
  if (rectTitle.IsRectEmpty() || IsWindowVisible()) return;

  m_rectHover = lpHoverRect ? CRect(*lpHoverRect) : rectTitle;
  m_rectHover.right++;
  m_rectHover.bottom++;
  m_pParentWnd->ClientToScreen(&m_rectHover);
  ScreenToClient(&m_rectHover);

  // Only while the program has the keyboard focus.
  if (!::GetFocus()) return;

  m_rectTitle.top = -1;
  m_rectTitle.left = -xoffset - 1;
  m_rectTitle.right = rectTitle.Width() - xoffset;
  m_rectTitle.bottom = rectTitle.Height() + 1;

  m_pParentWnd->ClientToScreen(&rectTitle);
  CClientDC dc(this);
  CString strTitle = " ";
  strTitle += lpszTitleText ? lpszTitleText : "";
  strTitle += " ";

  CFont font;
  CFont* pOldFont = nullptr;
  if (lpLogFont) {
    font.CreateFontIndirect(lpLogFont);
    pOldFont = dc.SelectObject(&font);
  } else {
    pOldFont = dc.SelectObject(m_pParentWnd->GetFont());
  }
  CSize size = dc.GetTextExtent(strTitle);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  size.cx += tm.tmOverhang;

  CRect rectDisplay = rectTitle;
  rectDisplay.left += xoffset;
  rectDisplay.right = rectDisplay.left + size.cx + xoffset;

  dc.SelectObject(pOldFont);

  // Only a text that does not fit shows a tip.
  if (rectDisplay.right > rectTitle.right - xoffset) {
    m_strTitle = strTitle;
    m_bOwnFont = lpLogFont != nullptr;
    if (lpLogFont) m_lf = *lpLogFont;
    m_crText = crTextClr;
    m_crBack = crBackClr;
    SetWindowPos(&wndTop, rectDisplay.left, rectDisplay.top, rectDisplay.Width(), rectDisplay.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    DrawTitle(&dc);
    SetCapture();
  }
}

void CTitleTip::DrawTitle(CDC* pDC) {
  CFont font;
  CFont* pOldFont = nullptr;
  if (m_bOwnFont && font.CreateFontIndirect(&m_lf))
    pOldFont = pDC->SelectObject(&font);
  else if (m_pParentWnd && ::IsWindow(m_hParent))
    pOldFont = pDC->SelectObject(m_pParentWnd->GetFont());
  if (m_crBack != CLR_DEFAULT) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_crBack);
  }
  if (m_crText != CLR_DEFAULT) pDC->SetTextColor(m_crText);
  pDC->SetBkMode(TRANSPARENT);
  pDC->TextOut(0, 0, m_strTitle);
  if (pOldFont) pDC->SelectObject(pOldFont);
}

void CTitleTip::OnPaint() {
  CPaintDC dc(this);
  DrawTitle(&dc);
}

void CTitleTip::Hide() {
  if (!::IsWindow(m_hWnd)) return;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CTitleTip::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_rectHover.PtInRect(point)) return;
  Hide();
  ClientToScreen(&point);
  CWnd* pWnd = WindowUnder(this, point);
  if (!pWnd) return;
  const LRESULT hitTest = pWnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
  if (hitTest == HTCLIENT) {
    pWnd->ScreenToClient(&point);
    pWnd->PostMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
  } else {
    pWnd->PostMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(hitTest), MAKELPARAM(point.x, point.y));
  }
}

BOOL CTitleTip::PreTranslateMessage(MSG* pMsg) {
  if (!::IsWindow(m_hParent)) {
    Hide();
    return CWnd::PreTranslateMessage(pMsg);
  }
  switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      Hide();
      m_pParentWnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      bool doubleClick = false;
      if (pMsg->message == WM_LBUTTONDOWN) {
        const DWORD now = ::GetTickCount();
        doubleClick = m_dwLastLButtonDown != 0xFFFFFFFFu && now - m_dwLastLButtonDown <= m_dwDblClickMsecs;
        m_dwLastLButtonDown = now;
      }
      POINT pt = {GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
      ::ClientToScreen(pMsg->hwnd, &pt);
      Hide();
      CWnd* pWnd = WindowUnder(this, pt);
      if (!pWnd) return CWnd::PreTranslateMessage(pMsg);
      UINT message = pMsg->message;
      WPARAM wParam = pMsg->wParam;
      const LRESULT hitTest = pWnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      if (hitTest == HTCLIENT) {
        pWnd->ScreenToClient(&pt);
        if (doubleClick) message = WM_LBUTTONDBLCLK;
      } else {
        message = message == WM_LBUTTONDOWN ? 0xA1u : message == WM_RBUTTONDOWN ? 0xA4u : 0xA7u;
        wParam = static_cast<WPARAM>(hitTest);
      }
      pWnd->PostMessage(message, wParam, MAKELPARAM(pt.x, pt.y));
      return TRUE;
    }
    default:
      break;
  }
  if (!::GetFocus()) {
    Hide();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}
