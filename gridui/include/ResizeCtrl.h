// Anchored controls: for each registered control, where its four edges sit
// in the client area of its dialog, as a percentage of the width or height
// plus a fixed offset in pixels. Resize moves every control to the size the
// dialog has now.
#pragma once

#include "afxtempl.h"
#include "afxwin.h"

class CResizeCtrl {
 public:
  CResizeCtrl() = default;
  virtual ~CResizeCtrl();
  CResizeCtrl(const CResizeCtrl&) = delete;
  CResizeCtrl& operator=(const CResizeCtrl&) = delete;

  // Appends one entry; a window may be registered more than once.
  void Add(HWND hWnd, int pctLeft, int pctTop, int pctRight, int pctBottom, int offLeft, int offTop, int offRight,
           int offBottom);
  // Replaces the values of every entry of the window; the number of entries.
  int SetAnchors(HWND hWnd, int pctLeft, int pctTop, int pctRight, int pctBottom, int offLeft, int offTop,
                 int offRight, int offBottom);
  // The values of the window's entries (the last one wins); the number of
  // entries. The out values are left alone without an entry.
  int GetAnchors(HWND hWnd, int& pctLeft, int& pctTop, int& pctRight, int& pctBottom, int& offLeft, int& offTop,
                 int& offRight, int& offBottom) const;
  // Moves every control, in registration order, into `client`. Nothing
  // moves when the rectangle is empty or inverted (a minimised dialog).
  void Resize(const RECT& client);

  int GetCount() const { return static_cast<int>(m_Windows.GetSize()); }

  // A percentage of an extent as Resize takes it: in single precision, as
  // the stored layouts were made with, truncated toward zero.
  static int PartOf(int percent, int extent);

  // A child's window rectangle relative to the parent's window rectangle;
  // FALSE when either handle is no window.
  static BOOL GetChildRect(HWND hParent, HWND hChild, RECT* rect);
  // That rectangle's top-left corner; 0 and 0 when either is no window.
  static void GetChildPos(HWND hParent, HWND hChild, int* x, int* y);
  static int GetChildWidth(HWND hParent, HWND hChild);
  static int GetChildHeight(HWND hParent, HWND hChild);

 private:
  CArray<HWND, HWND> m_Windows;
  CArray<int, int> m_PctLeft;
  CArray<int, int> m_PctTop;
  CArray<int, int> m_PctRight;
  CArray<int, int> m_PctBottom;
  CArray<int, int> m_OffLeft;
  CArray<int, int> m_OffTop;
  CArray<int, int> m_OffRight;
  CArray<int, int> m_OffBottom;
};
