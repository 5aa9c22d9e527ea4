// A cell drawn as a push button with its text on the face. Its text is not
// edited, but it takes the focus, and a click on it or the space key reaches
// the grid through OnButtonClicked (also when the cell is read-only).
#pragma once

#include "GridCell.h"

class CGridCellButton : public CGridCell {
  DECLARE_DYNCREATE(CGridCellButton)
 public:
  CGridCellButton();

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL GetTextRect(LPRECT pRect) override;
  CSize GetCellExtent(CDC* pDC) override;
  BOOL IsFocusable() const override { return TRUE; }
  BOOL OnSpaceKey() override;
  void OnClick(CPoint PointCellRelative) override;

  const CRect& GetLastDrawnRect() const { return m_Rect; }

 protected:
  CRect m_Rect;
};
