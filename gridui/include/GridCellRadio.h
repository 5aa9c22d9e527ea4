// The radio cell of the suite grid: the check cell drawn as a radio button.
// A click in the button or the space key toggles it and tells the grid; it
// clears no other radio cell (a grid that groups its radio cells does so
// when it hears of the click).
#pragma once

#include "GridCellCheck.h"

class CZUXGridCellRadio : public CGridCellCheck {
  DECLARE_DYNCREATE(CZUXGridCellRadio)
 public:
  CZUXGridCellRadio();
  ~CZUXGridCellRadio() override;

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
};
