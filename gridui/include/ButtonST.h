// A push button that shows a bitmap beside its caption (or alone, without a
// caption). It draws itself in the classic look: raised, pushed, with the
// focus frame, with the default button's frame, and disabled with the
// picture and the caption greyed. Otherwise it is a normal push button: it
// reports BN_CLICKED, works from the keyboard and can be the default button.
#pragma once

#include "afxwin.h"

class CButtonST : public CButton {
  DECLARE_DYNAMIC(CButtonST)
 public:
  CButtonST();
  ~CButtonST() override;
  CButtonST(const CButtonST&) = delete;
  CButtonST& operator=(const CButtonST&) = delete;

  // Gives the button its picture: a bitmap resource (FALSE when there is no
  // such bitmap; the button keeps the picture it had), or a bitmap handle
  // that the caller keeps alive (null takes the picture away).
  BOOL SetButtonBitmap(UINT nBitmapId);
  BOOL SetButtonBitmap(HBITMAP hBitmap);

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // Whether the dialog manager made it the default button.
  bool IsDefault() const { return m_bDefault; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FreeBitmap();
  void DrawPicture(HDC dc, int x, int y, int cx, int cy, bool disabled) const;

  HBITMAP m_hBitmap = nullptr;
  bool m_bOwnsBitmap = false;
  bool m_bDefault = false;
};
