// The radio cell of the suite grid: a check cell drawn as a radio button.
// A click in the button or the space key toggles it and tells the grid; it
// clears no other radio cell (a grid that groups its radio cells does so
// when it hears of the click).
#pragma once

#include "GridCell.h"

class CZUXGridCellRadio : public CGridCell {
  DECLARE_DYNCREATE(CZUXGridCellRadio)
 public:
  CZUXGridCellRadio();
  ~CZUXGridCellRadio() override;

  // Each stores the flag, repaints the last drawn rectangle and returns the
  // previous value.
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

 protected:
  // The button's square inside a cell rectangle.
  CRect ButtonRect(const CRect& cell) const;
  void InvalidateLastRect();

  BOOL m_bChecked = FALSE;
  BOOL m_bDisabled = FALSE;
  CRect m_Rect{0, 0, 0, 0};
};
