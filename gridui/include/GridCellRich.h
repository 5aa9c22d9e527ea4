// The rich-text cell of the suite grid: its text is a small markup of RTF
// body text with the suite's own control words (sub- and superscripts,
// fonts, colours), shown in a read-only rich-edit child laid over the cell.
// The grid's column titles with indices are made this way.
#pragma once

#include <string>

#include "GridCell.h"
#include "afxcmn.h"

// The child: clicks reach the grid at the matching point.
class CZUXRichEditCtrl : public CRichEditCtrl {
  DECLARE_DYNAMIC(CZUXRichEditCtrl)
 public:
  // Painting is the window's own.
  virtual void PaintDefault() { Default(); }

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void ToParent(UINT message, UINT nFlags, CPoint point);
};

class CZUXGridCellRich : public CGridCell {
  DECLARE_DYNCREATE(CZUXGridCellRich)
 public:
  CZUXGridCellRich();
  ~CZUXGridCellRich() override;

  // The suite's markup as RTF, replacement by replacement.
  static CString MarkupToRtf(LPCSTR text);
  // The whole document the child shows: the grid's face ("Tahoma" when
  // empty) as font 0, the text and background colours as colours 1 and 2
  // (a background of 0x1000000 or more counts as white), the alignment from
  // the format, then the converted text.
  static std::string BuildDocument(LPCSTR faceName, COLORREF text, COLORREF back, DWORD format, LPCSTR markup);
  // The background the document uses for a cell colour.
  static COLORREF DocumentBackground(COLORREF back) { return back >= 0x1000000 ? 0xFFFFFF : back; }

  // Streams the document of `text` into the child.
  BOOL ShowText(LPCSTR text);
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  void SetGrid(CGridCtrl* pGrid) override;

  // The child window, while it exists.
  HWND GetChildWindow() const { return m_bCreated ? m_Child.GetSafeHwnd() : nullptr; }
  void DestroyChild();
  // The suite grid is being destroyed: no more reports to it.
  void ForgetGrid() { m_pSuiteGrid = nullptr; }
  // The last document streamed into the child.
  const std::string& GetLastDocument() const { return m_LastDocument; }

 protected:
  bool m_bCreated = false;
  CZUXRichEditCtrl m_Child;

 private:
  class CZUXGridCtrl* m_pSuiteGrid = nullptr;
  std::string m_LastDocument;
};
