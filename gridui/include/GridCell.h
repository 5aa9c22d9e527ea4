// The standard text cell of the grid and the default cell that supplies
// every property a cell leaves unset.
#pragma once

#include <memory>

#include "GridCellBase.h"

class CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)
 public:
  CGridCell();
  ~CGridCell() override;

  void SetText(LPCSTR szText) override { m_strText = szText ? szText : ""; }
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(DWORD nFormat) override { m_nFormat = nFormat; }
  void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
  void SetFont(const LOGFONT* plf) override;
  void SetMargin(UINT nMargin) override { m_nMargin = nMargin; }
  void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
  void SetCoords(int nRow, int nCol) override {
    m_nRow = nRow;
    m_nCol = nCol;
  }

  LPCSTR GetText() const override { return m_strText.GetString(); }
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  DWORD GetFormat() const override;
  COLORREF GetTextClr() const override { return m_crFgClr; }
  COLORREF GetBackClr() const override { return m_crBkClr; }
  LOGFONT* GetFont() const override;
  CFont* GetFontObject() const override;
  CGridCtrl* GetGrid() const override { return m_pGrid; }
  CWnd* GetEditWnd() const override;
  UINT GetMargin() const override;

  BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
  BOOL IsEditing() const override { return m_bEditing; }

  void Reset() override;
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

  // Where the grid placed the cell.
  int GetRow() const { return m_nRow; }
  int GetCol() const { return m_nCol; }

 protected:
  CString m_strText;
  LPARAM m_lParam;
  int m_nImage;
  DWORD m_nFormat;
  COLORREF m_crFgClr;
  COLORREF m_crBkClr;
  std::unique_ptr<LOGFONT> m_plfFont;
  UINT m_nMargin;
  int m_nRow;
  int m_nCol;
  BOOL m_bEditing;
  CGridCtrl* m_pGrid;
  CWnd* m_pEditWnd;
  // The editor's window: an editor that is gone is never touched.
  HWND m_hEditWnd = nullptr;
};

class CGridDefaultCell : public CGridCell {
  DECLARE_DYNCREATE(CGridDefaultCell)
 public:
  CGridDefaultCell();
  ~CGridDefaultCell() override;

  // A default cell holds no user data, is always read-only and has no place.
  void SetData(LPARAM) override {}
  void SetState(DWORD) override {}
  DWORD GetState() const override { return CGridCell::GetState() | GVIS_READONLY; }
  void SetCoords(int, int) override {}
  void SetFont(const LOGFONT* plf) override;
  LOGFONT* GetFont() const override;
  CFont* GetFontObject() const override;

  virtual DWORD GetStyle() const { return m_dwStyle; }
  virtual void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  virtual int GetWidth() const { return m_Size.cx; }
  virtual int GetHeight() const { return m_Size.cy; }
  virtual void SetWidth(int nWidth) { m_Size.cx = nWidth; }
  virtual void SetHeight(int nHeight) { m_Size.cy = nHeight; }

 protected:
  CSize m_Size;
  CFont m_Font;
  DWORD m_dwStyle;
};
