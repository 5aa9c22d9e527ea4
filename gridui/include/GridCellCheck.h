// A cell with a check box in front of its text: a click on the box or the
// space key toggles it, and the grid hears of it through OnCheckClicked.
#pragma once

#include "GridCell.h"

class CGridCellCheck : public CGridCell {
  DECLARE_DYNCREATE(CGridCellCheck)
 public:
  CGridCellCheck();

  // Each stores the flag, repaints the cell where it was last drawn and
  // returns the previous value.
  BOOL SetCheck(BOOL bChecked = TRUE);
  BOOL GetCheck() const { return m_bChecked; }
  BOOL SetDisabled(BOOL bDisabled = TRUE);
  BOOL IsDisabled() const { return m_bDisabled; }

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  CSize GetCellExtent(CDC* pDC) override;
  BOOL GetTextRect(LPRECT pRect) override;
  BOOL IsFocusable() const override { return !m_bDisabled; }
  BOOL OnSpaceKey() override;
  void OnClick(CPoint PointCellRelative) override;

  // The box inside the cell rectangle `rect`.
  CRect GetCheckPlacement(const CRect& rect) const;
  // Where the cell was drawn last (empty before its first drawing).
  const CRect& GetLastDrawnRect() const { return m_Rect; }

 protected:
  void InvalidateLastRect();

  BOOL m_bChecked;
  BOOL m_bDisabled;
  CRect m_Rect;
};
