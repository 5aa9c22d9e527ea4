// The tip that shows the whole text of a cut-off cell exactly over the cell,
// and passes mouse and key input on to the window below.
#pragma once

#include "afxgdi.h"
#include "afxwin.h"

#define TITLETIP_CLASSNAME "ZTitleTip"

class CTitleTip : public CWnd {
 public:
  CTitleTip();
  ~CTitleTip() override;

  virtual BOOL Create(CWnd* pParentWnd);
  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  void Show(CRect rectTitle, LPCSTR lpszTitleText, int xoffset = 0, LPRECT lpHoverRect = nullptr,
            const LOGFONT* lpLogFont = nullptr, COLORREF crTextClr = CLR_DEFAULT, COLORREF crBackClr = CLR_DEFAULT);
  void Hide();

  void SetParentWnd(CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    m_hParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
  }
  CWnd* GetParentWnd() const { return m_pParentWnd; }
  const CRect& GetHoverRect() const { return m_rectHover; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
  // Draws the shown text (at Show and again whenever the tip is repainted).
  void DrawTitle(CDC* pDC);

  CWnd* m_pParentWnd;
  CRect m_rectTitle;
  CRect m_rectHover;
  DWORD m_dwLastLButtonDown;
  DWORD m_dwDblClickMsecs;
  BOOL m_bCreated;
  // The parent's window handle: a tip event after its grid is gone does
  // nothing.
  HWND m_hParent;
  // What the tip shows.
  CString m_strTitle;
  LOGFONT m_lf{};
  bool m_bOwnFont = false;
  COLORREF m_crText = CLR_DEFAULT;
  COLORREF m_crBack = CLR_DEFAULT;
};
