/*
 * Draws a push button with a picture, a caption or both, and keeps the default-button state
 * itself. PreSubclassWindow reads that state from the style and makes the button owner-drawn; from
 * then on WindowProc answers the dialog manager from m_bDefault and updates it. DrawItem paints
 * the button from the item state, the window text and the bitmap, and leaves the image to
 * DrawPicture. The bitmap is deleted with the button only when the button loaded it itself.
 */
#include "ButtonST.h"

#include <string>

#include "wingdi.h"

IMPLEMENT_DYNAMIC(CButtonST, CButton)

namespace {

// Gap between the picture and the caption, and between the frame and the
// contents.
constexpr int kGap = 4;

// The weights add up to 100, so the brightness stays within 0 to 255: pure red gives 76 and is
// dark, pure green gives 150 and is light.
bool IsDark(COLORREF c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100 < 128; }

}  // namespace

CButtonST::CButtonST() = default;

CButtonST::~CButtonST() { FreeBitmap(); }

void CButtonST::FreeBitmap() {
  if (m_bOwnsBitmap && m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_bOwnsBitmap = false;
}

BOOL CButtonST::SetButtonBitmap(UINT nBitmapId) {
  // Loaded before the old bitmap is freed, so a failed load keeps the present picture.
  HBITMAP loaded = ::LoadBitmapA(nullptr, MAKEINTRESOURCE(nBitmapId));
  if (loaded == nullptr) return FALSE;
  FreeBitmap();
  m_hBitmap = loaded;
  m_bOwnsBitmap = true;
  if (m_hWnd != nullptr) Invalidate();
  return TRUE;
}

BOOL CButtonST::SetButtonBitmap(HBITMAP hBitmap) {
  // Also clears m_bOwnsBitmap, so the handle passed in stays the caller's to delete; null removes
  // the picture.
  FreeBitmap();
  m_hBitmap = hBitmap;
  if (m_hWnd != nullptr) Invalidate();
  return TRUE;
}

void CButtonST::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // The button draws itself; whether it is the default button is kept here,
  // since the owner-drawn kind replaces the default kind of the style.
  const UINT type = GetStyle() & BS_TYPEMASK;
  m_bDefault = type == BS_DEFPUSHBUTTON;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

LRESULT CButtonST::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // The owner-drawn style no longer tells the dialog manager which button is the default, so
      // this answer has to.
      return DLGC_BUTTON | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: {
      // The dialog manager moves the default state with this message: keep
      // the state, not the style.
      m_bDefault = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
      if (LOWORD(lParam)) Invalidate();
      return 0;
    }
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}

void CButtonST::DrawPicture(HDC dc, int x, int y, int cx, int cy, bool disabled) const {
  HDC memory = ::CreateCompatibleDC(dc);
  if (memory == nullptr) return;
  HGDIOBJ old = ::SelectObject(memory, m_hBitmap);
  if (!disabled) {
    ::BitBlt(dc, x, y, cx, cy, memory, 0, 0, SRCCOPY);
  } else {
    // Greyed as the system greys a disabled picture: its dark parts in the
    // shadow colour over a highlight moved down and right by one pixel, the
    // light parts gone into the face.
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // The highlight is finished before the shadow, so the shadow wins where both fall: with dark
    // pixels at (2,2) and (3,3), the highlight of the first lands on (3,3) and is then covered.
    for (int pass = 0; pass < 2; ++pass) {
      const int shift = pass == 0 ? 1 : 0;
      for (int py = 0; py < cy; ++py)
        for (int px = 0; px < cx; ++px)
          if (IsDark(::GetPixel(memory, px, py)))
            ::SetPixel(dc, x + px + shift, y + py + shift, pass == 0 ? highlight : shadow);
    }
  }
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
}

void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr) return;
  HDC dc = lpDrawItemStruct->hDC;
  const bool pushed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  const bool focused = (lpDrawItemStruct->itemState & ODS_FOCUS) != 0;
  const bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
  RECT r = lpDrawItemStruct->rcItem;

  HBRUSH face = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
  ::FillRect(dc, &r, face);
  ::DeleteObject(face);
  if (m_bDefault || focused) {
    HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOWFRAME));
    ::FrameRect(dc, &r, frame);
    ::DeleteObject(frame);
    ::InflateRect(&r, -1, -1);
  }
  if (pushed) {
    HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
    ::FrameRect(dc, &r, frame);
    ::DeleteObject(frame);
  } else {
    ::DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  }

  RECT content = r;
  ::InflateRect(&content, -kGap, -kGap);
  if (pushed) ::OffsetRect(&content, 1, 1);

  CString caption;
  GetWindowText(caption);
  const std::string text = static_cast<LPCSTR>(caption);
  HGDIOBJ oldFont = nullptr;
  // Selected before the text is measured, so that the measured and the drawn size agree; without a
  // font set, the DC keeps the one it has.
  if (HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0))) oldFont = ::SelectObject(dc, font);

  BITMAP bm{};
  const bool picture = m_hBitmap != nullptr && ::GetObjectA(m_hBitmap, sizeof bm, &bm) != 0;
  SIZE textSize{0, 0};
  if (!text.empty()) {
    RECT calc{0, 0, 0, 0};
    ::DrawTextA(dc, text.c_str(), -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    textSize = SIZE{calc.right - calc.left, calc.bottom - calc.top};
  }
  const int pictureWidth = picture ? static_cast<int>(bm.bmWidth) : 0;
  const int pictureHeight = picture ? static_cast<int>(bm.bmHeight) : 0;
  const int gap = picture && !text.empty() ? kGap : 0;
  // Picture, gap and text are centred as one block. With content from 5 to 95, a picture 16 wide
  // and text 40 wide, total is 60 and x is 5 + (90 - 60) / 2 = 20, so the text starts at 40.
  const int total = pictureWidth + gap + textSize.cx;
  int x = content.left + ((content.right - content.left) - total) / 2;
  if (x < content.left) x = content.left;
  const int middle = (content.top + content.bottom) / 2;
  if (picture) DrawPicture(dc, x, middle - pictureHeight / 2, pictureWidth, pictureHeight, disabled);
  if (!text.empty()) {
    RECT t{x + pictureWidth + gap, middle - textSize.cy / 2, content.right, middle - textSize.cy / 2 + textSize.cy};
    ::SetBkMode(dc, TRANSPARENT);
    if (disabled) {
      RECT shifted = t;
      ::OffsetRect(&shifted, 1, 1);
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
      ::DrawTextA(dc, text.c_str(), -1, &shifted, DT_SINGLELINE);
      ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    } else {
      ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    }
    ::DrawTextA(dc, text.c_str(), -1, &t, DT_SINGLELINE);
  }
  if (oldFont != nullptr) ::SelectObject(dc, oldFont);

  // DrawFocusRect inverts pixels, so a second call on the same spot would erase it; the face
  // filled at the start of each DrawItem gives it a fresh ground.
  if (focused) {
    RECT focus = r;
    ::InflateRect(&focus, -3, -3);
    ::DrawFocusRect(dc, &focus);
  }
}
