// The single-line editor a text cell opens over itself. It reports the end of
// editing, with the key that ended it, to the grid as GVN_ENDLABELEDIT and
// deletes itself when its window is gone.
#pragma once

#include "afxwin.h"

// The control id of the in-place editor.
#define IDC_INPLACE_CONTROL 8

// The keys that end an edit and move on (and with which the next edit starts
// with its text selected): Tab, the arrows, the page keys, Home and End.
inline bool IsEditNavigationKey(UINT nChar) {
  return nChar == VK_TAB || nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_HOME || nChar == VK_END ||
         (nChar >= VK_LEFT && nChar <= VK_DOWN);
}

// Tells `pGrid` that the editor `pEditor` ended on (nRow, nCol) with `text`
// and the key `nLastChar`: GVN_ENDLABELEDIT with the text and the key.
void SendEndLabelEdit(CWnd* pEditor, CWnd* pGrid, int nRow, int nCol, const CString& text, UINT nLastChar);

class CInPlaceEdit : public CEdit {
 public:
  CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, CString sInitText,
               UINT nFirstChar);
  ~CInPlaceEdit() override;

  void EndEdit();
  BOOL PreTranslateMessage(MSG* pMsg) override;

  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nColumn; }

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnImeChar(WPARAM wChar, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Ends editing with `nChar`: the focus goes back to the grid, whose focus
  // loss here ends the edit.
  void EndWithKey(UINT nChar);

  int m_nRow;
  int m_nColumn;
  CWnd* m_pGrid;
  CString m_sInitText;
  UINT m_nLastChar;
  BOOL m_bExitOnArrows;
  CRect m_Rect;
};
