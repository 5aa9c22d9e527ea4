// The abstract cell of the grid: every position of a CGridCtrl holds an object
// of a class derived from CGridCellBase, which draws, measures, prints and
// edits itself. The base holds only the state word; CGridCell (GridCell.h)
// supplies the text cell.
#pragma once

#include "CellRange.h"
#include "afxgdi.h"
#include "afxwin.h"

class CGridCtrl;
class CGridDefaultCell;

// Cell state bits.
#define GVIS_FOCUSED 0x0001
#define GVIS_SELECTED 0x0002
#define GVIS_DROPHILITED 0x0004
#define GVIS_READONLY 0x0008
#define GVIS_FIXED 0x0010
#define GVIS_FIXEDROW 0x0020
#define GVIS_FIXEDCOL 0x0040
#define GVIS_MODIFIED 0x0080

// Which properties a GV_ITEM carries.
#define GVIF_TEXT 0x0001
#define GVIF_IMAGE 0x0002
#define GVIF_PARAM 0x0004
#define GVIF_STATE 0x0008
#define GVIF_BKCLR 0x0010
#define GVIF_FGCLR 0x0020
#define GVIF_FORMAT 0x0040
#define GVIF_FONT 0x0080
#define GVIF_MARGIN 0x0100
#define GVIF_ALL (GVIF_TEXT | GVIF_IMAGE | GVIF_PARAM | GVIF_STATE | GVIF_BKCLR | GVIF_FGCLR | GVIF_FORMAT | GVIF_FONT | GVIF_MARGIN)

// One cell's properties as exchanged with the owner or the virtual-mode
// callback. The user data is pointer-sized.
struct GV_ITEM {
  int row = 0;
  int col = 0;
  UINT mask = 0;
  UINT nState = 0;
  UINT nFormat = 0;
  int iImage = -1;
  COLORREF crBkClr = CLR_DEFAULT;
  COLORREF crFgClr = CLR_DEFAULT;
  LPARAM lParam = 0;
  LOGFONT lfFont{};
  UINT nMargin = 0;
  CString strText;
};

class CGridCellBase : public CObject {
  DECLARE_DYNAMIC(CGridCellBase)
 public:
  CGridCellBase();
  ~CGridCellBase() override;
  CGridCellBase(const CGridCellBase&) = delete;
  CGridCellBase& operator=(const CGridCellBase&) = delete;

  // Setters.
  virtual void SetText(LPCSTR szText) = 0;
  virtual void SetImage(int nImage) = 0;
  virtual void SetData(LPARAM lParam) = 0;
  virtual void SetState(DWORD nState) { m_nState = nState; }
  virtual void SetFormat(DWORD nFormat) = 0;
  virtual void SetTextClr(COLORREF clr) = 0;
  virtual void SetBackClr(COLORREF clr) = 0;
  virtual void SetFont(const LOGFONT* plf) = 0;
  virtual void SetMargin(UINT nMargin) = 0;
  virtual void SetGrid(CGridCtrl* pGrid) = 0;
  virtual void SetCoords(int nRow, int nCol) = 0;

  // Getters.
  virtual LPCSTR GetText() const = 0;
  virtual LPCSTR GetTipText() const { return GetText(); }
  virtual int GetImage() const = 0;
  virtual LPARAM GetData() const = 0;
  virtual DWORD GetState() const { return m_nState; }
  virtual DWORD GetFormat() const = 0;
  virtual COLORREF GetTextClr() const = 0;
  virtual COLORREF GetBackClr() const = 0;
  virtual LOGFONT* GetFont() const = 0;
  virtual CFont* GetFontObject() const = 0;
  virtual CGridCtrl* GetGrid() const = 0;
  virtual CWnd* GetEditWnd() const = 0;
  virtual UINT GetMargin() const = 0;
  virtual CGridCellBase* GetDefaultCell() const;

  // State questions.
  virtual BOOL IsDefaultFont() const = 0;
  virtual BOOL IsEditing() const = 0;
  virtual BOOL IsFocused() const { return (m_nState & GVIS_FOCUSED) != 0; }
  virtual BOOL IsFixed() const { return (m_nState & GVIS_FIXED) != 0; }
  virtual BOOL IsFixedCol() const { return (m_nState & GVIS_FIXEDCOL) != 0; }
  virtual BOOL IsFixedRow() const { return (m_nState & GVIS_FIXEDROW) != 0; }
  virtual BOOL IsSelected() const { return (m_nState & GVIS_SELECTED) != 0; }
  virtual BOOL IsReadOnly() const { return (m_nState & GVIS_READONLY) != 0; }
  virtual BOOL IsModified() const { return (m_nState & GVIS_MODIFIED) != 0; }
  virtual BOOL IsDropHighlighted() const { return (m_nState & GVIS_DROPHILITED) != 0; }
  // Check, radio and button cells take the focus and the space key although
  // their text cannot be edited.
  virtual BOOL IsFocusable() const { return !IsReadOnly(); }
  virtual BOOL OnSpaceKey() { return FALSE; }

  // Copies every property of `cell`, resolved through its getters.
  virtual void Assign(const CGridCellBase& cell);
  virtual void Reset();

  // Drawing and measuring.
  virtual BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
  virtual BOOL GetTextRect(LPRECT pRect);
  virtual BOOL GetTipTextRect(LPRECT pRect) { return GetTextRect(pRect); }
  virtual CSize GetTextExtent(LPCSTR str, CDC* pDC = nullptr);
  virtual CSize GetCellExtent(CDC* pDC);

  // Editing.
  virtual BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar);
  virtual BOOL ValidateEdit(LPCSTR str);
  virtual void EndEdit() {}

  // Printing.
  virtual BOOL PrintCell(CDC* pDC, int nRow, int nCol, CRect rect);

  // Notifications from the grid.
  virtual void OnEndEdit() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseLeave() {}
  virtual void OnClick(CPoint PointCellRelative);
  virtual void OnClickDown(CPoint PointCellRelative);
  virtual void OnRClick(CPoint PointCellRelative);
  virtual void OnDblClick(CPoint PointCellRelative);
  virtual BOOL OnSetCursor();

  // Sends the grid's notification `nMessage` for this cell to the grid's
  // owner; 0 without a grid.
  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage);

 protected:
  DWORD m_nState;
};
