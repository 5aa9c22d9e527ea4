// The drop-down list a combo cell opens over itself, and the edit part of
// that list. The list reports the end of editing to the grid as
// GVN_ENDLABELEDIT (with the key that ended it) and deletes itself when its
// window is gone.
#pragma once

#include "afxcoll.h"
#include "afxwin.h"

class CGridCtrl;

// The control id of a combo box's edit part.
#define IDC_COMBOEDIT 1001

class CComboEdit : public CEdit {
 public:
  CComboEdit() = default;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()
};

class CInPlaceList : public CComboBox {
 public:
  CInPlaceList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, COLORREF crFore,
               COLORREF crBack, CStringArray& Items, CString sInitText, UINT nFirstChar, CGridCtrl* pGrid);
  ~CInPlaceList() override;

  void EndEdit();
  // The widest choice plus a scroll bar and one digit, at most 200 pixels.
  int GetCorrectDropWidth();

  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nCol; }
  int GetNumLines() const { return m_nNumLines; }
  CComboEdit& GetComboEdit() { return m_edit; }

  CComboEdit m_edit;

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnDropdown();
  afx_msg void OnCloseUp();
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  // Ends with `nChar`: the focus goes back to the grid, which ends the edit.
  void EndWithKey(UINT nChar);

  int m_nNumLines;
  CString m_sInitText;
  int m_nRow;
  int m_nCol;
  UINT m_nLastChar;
  BOOL m_bExitOnArrows;
  COLORREF m_crForeClr, m_crBackClr;
  CGridCtrl* m_pGrid;
};
