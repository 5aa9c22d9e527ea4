// The drawing classes of the class library: GDI objects (CGdiObject, CPen,
// CBrush, CFont, CBitmap, CPalette, CRgn), device contexts (CDC, CPaintDC,
// CClientDC, CWindowDC) and printing (CPrintDialog, CPrintInfo), over the
// plain functions of wingdi.h.
//
// FromHandle gives the permanent object of a handle (one that created or
// attached it) or a temporary object that only wraps it; temporary objects
// never delete their handle and are dropped once their handle is gone.
// A CGdiObject deletes its object, a CDC its context, when destroyed.
#pragma once

#include "afxwin.h"
#include "kesugdi.h"
#include "wingdi.h"
#include "winprint.h"

// Wraps each GDI handle in an object and turns the plain drawing functions into methods on it. The
// Create methods make a handle with the plain function and pass it to Attach, so the object then
// owns it. A context sends its drawing to m_hDC, and selecting a tool returns the one it
// displaced, wrapped through FromHandle, so the caller can put it back before deleting its own.
// Overloads taking a point, rectangle, size or CString mostly unpack it and call the basic
// overload, so an override of that one serves both. The print run description keeps its page range
// in the print dialog's structure.
class CDC;
class CBitmap;

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  // Copying is ruled out because two objects with the same handle would both delete it.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Null while no GDI object is attached. The inline methods pass it on untested, so a Create
  // method or Attach has to come first.
  HGDIOBJ m_hObject = nullptr;
  // Also through a null object pointer, as callers of the class library
  // expect: the handle or null.
  operator HGDIOBJ() const { return HandleOf(this); }
  HGDIOBJ GetSafeHandle() const { return HandleOf(this); }
  static HGDIOBJ PASCAL HandleOf(const CGdiObject* object);

  // A temporary object of the class that fits the handle's kind.
  static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
  static void PASCAL DeleteTempMap();
  // Takes ownership: the handle is deleted with this object. Call Detach first if the handle has
  // to outlive it.
  BOOL Attach(HGDIOBJ hObject);
  // Gives up the handle without deleting it; from then on the caller must see to its deletion.
  HGDIOBJ Detach();

  BOOL DeleteObject();
  // nCount is the size of the buffer in bytes, and the result is the number of bytes stored, 0 on
  // failure.
  int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
  UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
  BOOL CreateStockObject(int nIndex);
  BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
  // Compares handles, not properties: two pens of the same style, width and colour are unequal,
  // while two wrappers of one handle, or two empty objects, are equal.
  BOOL operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
  BOOL operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }
};

class CPen : public CGdiObject {
  DECLARE_DYNCREATE(CPen)
 public:
  CPen() = default;
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr);
  static CPen* PASCAL FromHandle(HPEN hPen);
  operator HPEN() const { return static_cast<HPEN>(GetSafeHandle()); }
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
  // lpStyle holds nStyleCount alternating dash and gap lengths and matters only for a pen with
  // PS_USERSTYLE. The int arguments are cast to unsigned, so they must not be negative.
  BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                 const DWORD* lpStyle = nullptr) {
    return Attach(::ExtCreatePen(static_cast<DWORD>(nPenStyle), static_cast<DWORD>(nWidth), pLogBrush,
                                 static_cast<DWORD>(nStyleCount), lpStyle));
  }
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
  int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
  // The structure has room for a single style entry. A pen with a longer user style needs a larger
  // buffer, passed through GetObject.
  int GetExtLogPen(EXTLOGPEN* pLogPen) { return GetObject(sizeof(EXTLOGPEN), pLogPen); }
};

class CBrush : public CGdiObject {
  DECLARE_DYNCREATE(CBrush)
 public:
  CBrush() = default;
  explicit CBrush(COLORREF crColor);
  CBrush(int nIndex, COLORREF crColor);  // a hatch brush
  explicit CBrush(CBitmap* pBitmap);
  static CBrush* PASCAL FromHandle(HBRUSH hBrush);
  operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }
  BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
  BOOL CreatePatternBrush(CBitmap* pBitmap);
  // A brush of a system colour (the system's own brush: deleting it does
  // nothing).
  BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
  int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};

class CFont : public CGdiObject {
  DECLARE_DYNCREATE(CFont)
 public:
  CFont() = default;
  static CFont* PASCAL FromHandle(HFONT hFont);
  operator HFONT() const { return static_cast<HFONT>(GetSafeHandle()); }
  BOOL CreateFontIndirect(const LOGFONTA* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }
  // A positive nHeight is the height of the character cell, a negative one that of the characters
  // without internal leading, and 0 takes a default. Angles are in tenths of a degree, so an
  // nEscapement of 900 writes upwards.
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
  }
  // A font of nPointSize tenths of a point, for the context (the screen
  // when null).
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = nullptr);
  // Reads lfHeight as tenths of a point rather than logical units: 120 asks for a 12 point font.
  BOOL CreatePointFontIndirect(const LOGFONTA* lpLogFont, CDC* pDC = nullptr);
  int GetLogFont(LOGFONTA* pLogFont) { return GetObject(sizeof(LOGFONTA), pLogFont); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNCREATE(CBitmap)
 public:
  CBitmap() = default;
  static CBitmap* PASCAL FromHandle(HBITMAP hBitmap);
  operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
  }
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
  // The numeric id travels in the string pointer by way of MAKEINTRESOURCE, so both overloads end
  // in the same call with a null module.
  BOOL LoadBitmap(UINT nIDResource) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCE(nIDResource))); }
  BOOL LoadBitmap(LPCSTR lpszResourceName) { return Attach(::LoadBitmapA(nullptr, lpszResourceName)); }
  // The colour format comes from what pDC holds. A fresh memory context holds a monochrome bitmap,
  // so pass the window or printer context to get a colour one.
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);
  int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) {
    return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits));
  }
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(dwCount), lpBits));
  }
  // Stores a size in tenths of a millimetre as a note on the bitmap; its pixels do not change. The
  // result is the earlier note, or 0 by 0 if the call fails, because s starts zeroed.
  CSize SetBitmapDimension(int nWidth, int nHeight) {
    SIZE s{};
    ::SetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), nWidth, nHeight, &s);
    return s;
  }
  CSize GetBitmapDimension() const {
    SIZE s{};
    ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &s);
    return s;
  }
};

class CPalette : public CGdiObject {
  DECLARE_DYNCREATE(CPalette)
 public:
  CPalette() = default;
  static CPalette* PASCAL FromHandle(HPALETTE hPalette);
  operator HPALETTE() const { return static_cast<HPALETTE>(GetSafeHandle()); }
  BOOL CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
  // For a palette GetObject stores just a WORD with the number of entries. n keeps its 0 if
  // nothing is stored.
  int GetEntryCount() {
    WORD n = 0;
    GetObject(sizeof(n), &n);
    return n;
  }
  // With a null buffer the plain function returns the number of entries instead of copying them.
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
  }
  UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) {
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
  }
  UINT GetNearestPaletteIndex(COLORREF crColor) const {
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), crColor);
  }
};

class CRgn : public CGdiObject {
  DECLARE_DYNCREATE(CRgn)
 public:
  CRgn() = default;
  static CRgn* PASCAL FromHandle(HRGN hRgn);
  operator HRGN() const { return static_cast<HRGN>(GetSafeHandle()); }
  // The right and bottom edges lie outside: a region from 0, 0 to 10, 10 contains the point 9, 9
  // but not 10, 10.
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
  BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
  // The outline is closed from the last point to the first. nMode, ALTERNATE or WINDING, decides
  // whether areas enclosed twice count as inside.
  BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode) {
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
  }
  // lpPoints holds the polygons one after another, and lpPolyCounts gives the length of each:
  // counts of 4 and 3 use up 7 points.
  BOOL CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode) {
    return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
  }
  // x3 and y3 are the full width and height of the corner ellipse, not its radii: 10 rounds a
  // corner with a radius of 5.
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
  }
  // Stores the result in this region, which must already have a handle; no new one is made. pRgn2
  // may be null for RGN_COPY, which ignores it. The result is the kind of region, with ERROR for
  // failure.
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    return ::CombineRgn(static_cast<HRGN>(m_hObject), pRgn1 ? static_cast<HRGN>(pRgn1->m_hObject) : nullptr,
                        pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr, nCombineMode);
  }
  // The target must exist first, for example as an empty rectangle region, because its contents
  // are replaced.
  int CopyRgn(const CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }
  // Null compares as unequal, and any answer of the plain function other than TRUE also counts as
  // unequal.
  BOOL EqualRgn(const CRgn* pRgn) const {
    return pRgn && ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn->m_hObject)) == TRUE;
  }
  int OffsetRgn(int x, int y) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y); }
  int OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }
  int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  // TRUE as soon as some part of the rectangle lies in the region.
  BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), lpRect); }
  // Reshapes the existing region and keeps its handle, where CreateRectRgn makes a new one.
  void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(static_cast<HRGN>(m_hObject), x1, y1, x2, y2); }
  void SetRectRgn(LPCRECT lpRect) { SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
};

// ---------------------------------------------------------------------------
// Device contexts.

class CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  CDC() = default;
  ~CDC() override;
  // Copying is ruled out because the destructor deletes the context, and two copies would do so
  // twice.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;        // where drawing goes
  HDC m_hAttribDC = nullptr;  // what attribute queries read (the same context here)
  BOOL m_bPrinting = FALSE;

  // Also through a null object pointer: the handle or null.
  operator HDC() const { return HandleOf(this); }
  HDC GetSafeHdc() const { return HandleOf(this); }
  static HDC PASCAL HandleOf(const CDC* dc);
  static CDC* PASCAL FromHandle(HDC hDC);
  static void PASCAL DeleteTempMap();
  // Takes ownership of the context, which is then deleted with this object unless it is detached
  // first.
  BOOL Attach(HDC hDC);
  HDC Detach();
  virtual void SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
  // Moves the drawing alone. Until SetAttribDC follows, GetTextExtent and GetTextMetrics still
  // measure on the earlier attribute context.
  virtual void SetOutputDC(HDC hDC) { m_hDC = hDC; }
  virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
  // Merely forgets the handle; the context itself is neither deleted nor released here.
  virtual void ReleaseOutputDC() { m_hDC = nullptr; }
  BOOL IsPrinting() const { return m_bPrinting; }
  // A memory or printer context belongs to no window, and then null is what FromHandle receives.
  CWnd* GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

  BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
  // An information context answers queries about the device but cannot be drawn on.
  BOOL CreateIC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
  // A new memory context holds a bitmap of one monochrome pixel. Select a bitmap of the needed
  // size before drawing, or nothing useful remains.
  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL DeleteDC();
  virtual int SaveDC() { return ::SaveDC(m_hDC); }
  // Takes the number SaveDC returned, or -1 for the latest state. Going back to an older state
  // drops the later ones: after saves 1 and 2, restoring 1 also removes 2.
  virtual BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
  // The handle stays the same, so success returns this object and failure null. A printer context
  // can be reset between pages, not between StartPage and EndPage.
  CDC* ResetDC(const DEVMODEA* lpDevMode) { return ::ResetDCA(m_hDC, lpDevMode) ? this : nullptr; }

  // Drawing tools.
  CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
  // If no permanent object stands for the handle, the result is a temporary wrapper. Use it at
  // once and do not store the pointer.
  CBrush* GetCurrentBrush() const { return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
  CFont* GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
  CBitmap* GetCurrentBitmap() const {
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
  }
  CPalette* GetCurrentPalette() const {
    return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
  }
  // Keep the result and select it again before pPen is destroyed, because a pen still selected in
  // a context cannot be deleted. A null pPen leaves the selection as it is.
  CPen* SelectObject(CPen* pPen) { return CPen::FromHandle(static_cast<HPEN>(Select(pPen))); }
  CBrush* SelectObject(CBrush* pBrush) { return CBrush::FromHandle(static_cast<HBRUSH>(Select(pBrush))); }
  // Virtual, unlike the pen, brush and bitmap overloads, so a derived context can follow font
  // changes.
  virtual CFont* SelectObject(CFont* pFont) { return CFont::FromHandle(static_cast<HFONT>(Select(pFont))); }
  CBitmap* SelectObject(CBitmap* pBitmap) { return CBitmap::FromHandle(static_cast<HBITMAP>(Select(pBitmap))); }
  // A region is not held like a tool: it sets the clipping, and the result is the kind of region,
  // not the earlier one. Save the context state if the old clipping is needed again.
  int SelectObject(CRgn* pRgn) { return SelectClipRgn(pRgn); }
  CGdiObject* SelectObject(CGdiObject* pObject) { return CGdiObject::FromHandle(Select(pObject)); }
  // Works on raw handles, and the displaced one comes back without a wrapper.
  HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
  virtual CGdiObject* SelectStockObject(int nIndex) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
  }
  // Selecting changes no colours on the device yet; RealizePalette has to follow. A null pPalette
  // passes a null handle on.
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, static_cast<HPALETTE>(pPalette ? pPalette->m_hObject : nullptr), bForceBackground));
  }
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }

  // Colours and modes.
  COLORREF GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hDC, crColor); }
  // Returns the earlier colour, so a caller can restore it, or CLR_INVALID on failure.
  virtual COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  virtual COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
  // After choosing HALFTONE the brush origin has to be set again, or brush patterns may be
  // misaligned.
  int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  // With TA_UPDATECP the text functions start at the current position and ignore the x and y given
  // to them.
  UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  int SetTextCharacterExtra(int nCharExtra) { return ::SetTextCharacterExtra(m_hDC, nCharExtra); }
  int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hDC); }
  int SetArcDirection(int nArcDirection) { return ::SetArcDirection(m_hDC, nArcDirection); }
  int GetArcDirection() const { return ::GetArcDirection(m_hDC); }
  // Returns the earlier origin, or 0, 0 on failure, since p starts zeroed. The new origin takes
  // effect for the next brush selected.
  CPoint SetBrushOrg(int x, int y) {
    POINT p{};
    ::SetBrushOrgEx(m_hDC, x, y, &p);
    return p;
  }
  CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
  CPoint GetBrushOrg() const {
    POINT p{};
    ::GetBrushOrgEx(m_hDC, &p);
    return p;
  }

  // Coordinates.
  virtual int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  // Viewport values are in device units, window values in logical ones. A coordinate becomes
  // (logical - window origin) * viewport extent / window extent + viewport origin: with extents
  // 500 over 1000, window origin 0 and viewport origin 10, logical 200 lands on 200 * 500 / 1000 +
  // 10 = 110.
  virtual CPoint SetViewportOrg(int x, int y) {
    POINT p{};
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return p;
  }
  // Goes through the virtual overload, so a derived context needs to override just that one.
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  virtual CPoint OffsetViewportOrg(int nWidth, int nHeight) {
    POINT p{};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &p);
    return p;
  }
  CPoint GetViewportOrg() const {
    POINT p{};
    ::GetViewportOrgEx(m_hDC, &p);
    return p;
  }
  // Extents count only in the MM_ISOTROPIC and MM_ANISOTROPIC modes; the other modes fix them. In
  // MM_ISOTROPIC set the window extent first, because the viewport is adjusted to keep both axes
  // to one scale.
  virtual CSize SetViewportExt(int cx, int cy) {
    SIZE s{};
    ::SetViewportExtEx(m_hDC, cx, cy, &s);
    return s;
  }
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  // Multiplies before it divides: an extent of 300 scaled by 2 over 3 becomes 200. Neither
  // denominator may be 0.
  virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
    SIZE s{};
    ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return s;
  }
  CSize GetViewportExt() const {
    SIZE s{};
    ::GetViewportExtEx(m_hDC, &s);
    return s;
  }
  // Names the logical point that falls on the viewport origin, so raising it moves the drawing to
  // the left or up in a mode without flipped axes.
  CPoint SetWindowOrg(int x, int y) {
    POINT p{};
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return p;
  }
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  // Adds to the current origin in logical units instead of replacing it.
  CPoint OffsetWindowOrg(int nWidth, int nHeight) {
    POINT p{};
    ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &p);
    return p;
  }
  CPoint GetWindowOrg() const {
    POINT p{};
    ::GetWindowOrgEx(m_hDC, &p);
    return p;
  }
  virtual CSize SetWindowExt(int cx, int cy) {
    SIZE s{};
    ::SetWindowExtEx(m_hDC, cx, cy, &s);
    return s;
  }
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
    SIZE s{};
    ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return s;
  }
  CSize GetWindowExt() const {
    SIZE s{};
    ::GetWindowExtEx(m_hDC, &s);
    return s;
  }
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
  // A RECT is four LONGs in the order of two POINTs, left and top, then right and bottom, so both
  // corners are converted in one call. Where the y axis points up, top may end up greater than
  // bottom.
  void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void DPtoLP(LPSIZE lpSize) const;
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
  void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void LPtoDP(LPSIZE lpSize) const;
  // A HIMETRIC unit is a hundredth of a millimetre, 2540 to the inch. At 96 dots per inch, 96
  // pixels correspond to 2540 units.
  void DPtoHIMETRIC(LPSIZE lpSize) const;
  void HIMETRICtoDP(LPSIZE lpSize) const;
  void LPtoHIMETRIC(LPSIZE lpSize) const;
  void HIMETRICtoLP(LPSIZE lpSize) const;

  // Clipping.
  virtual int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
  virtual BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
  // TRUE if some part of the rectangle is inside the clipping, so a caller can skip drawing that
  // would not show.
  virtual BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
  // The context takes a copy, so the region may be deleted afterwards. Its coordinates are device
  // units, whatever the mapping mode. Null removes the clipping.
  int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr); }
  // nMode combines the region with the current clipping. A null region is meaningful only with
  // RGN_COPY, where it removes the clipping.
  int SelectClipRgn(CRgn* pRgn, int nMode) {
    return ::ExtSelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr, nMode);
  }
  int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
  int ExcludeClipRect(LPCRECT lpRect) { return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  // Can only narrow the clipping. To widen it again, restore a saved state or select another
  // region. The edges are logical coordinates, unlike those of SelectClipRgn.
  int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
  int IntersectClipRect(LPCRECT lpRect) {
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  virtual int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
  int OffsetClipRgn(SIZE size) { return OffsetClipRgn(size.cx, size.cy); }

  // Lines.
  CPoint GetCurrentPosition() const {
    POINT p{};
    ::GetCurrentPositionEx(m_hDC, &p);
    return p;
  }
  // Draws nothing and returns the earlier position, which LineTo and the other To methods continue
  // from.
  CPoint MoveTo(int x, int y) {
    POINT p{};
    ::MoveToEx(m_hDC, x, y, &p);
    return p;
  }
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // The end point itself is not drawn but becomes the current position: from 0, 0 to 10, 0 a thin
  // pen marks x from 0 to 9.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  // The first four values bound the whole ellipse. The last two points only give directions from
  // its centre, so they need not lie on the curve. The arc runs in the direction set by
  // SetArcDirection.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
    return Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
  }
  // Differs from Arc in that it first draws a line from the current position to the start and then
  // moves the position to the end of the arc.
  BOOL ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  // Angles are in degrees, counterclockwise from the x axis. The radius is cast to unsigned, so it
  // must not be negative.
  BOOL AngleArc(int x, int y, int nRadius, float fStartAngle, float fSweepAngle) {
    return ::AngleArc(m_hDC, x, y, static_cast<DWORD>(nRadius), fStartAngle, fSweepAngle);
  }
  // Neither uses nor moves the current position, whereas PolylineTo does both.
  BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
  BOOL PolylineTo(const POINT* lpPoints, int nCount) { return ::PolylineTo(m_hDC, lpPoints, static_cast<DWORD>(nCount)); }
  // lpPolyPoints holds nCount lengths of at least 2, and lpPoints the points of the lines one
  // after another.
  BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount) {
    return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, static_cast<DWORD>(nCount));
  }
  // Takes a start point and then three points for each curve, so nCount must be 4, 7, 10 and so
  // on.
  BOOL PolyBezier(const POINT* lpPoints, int nCount) { return ::PolyBezier(m_hDC, lpPoints, static_cast<DWORD>(nCount)); }
  // The start is the current position, so here nCount is a multiple of three.
  BOOL PolyBezierTo(const POINT* lpPoints, int nCount) {
    return ::PolyBezierTo(m_hDC, lpPoints, static_cast<DWORD>(nCount));
  }

  // Rectangles and shapes.
  void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle())); }
  // The frame is drawn with the brush, not the pen, one logical unit thick and inside the
  // rectangle.
  void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle())); }
  // Inverting the same area a second time restores it.
  void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL DrawIcon(POINT point, HICON hIcon) { return DrawIcon(point.x, point.y, hIcon); }
  // The rectangle is not const because BF_ADJUST shrinks it to the area inside the edge.
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
    return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
  }
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  // Here cx and cy are a width and a height, unlike the x2 and y2 of Rectangle.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // Drawn by exclusive or, so a second call with the same rectangle removes the frame.
  void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Chord(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
    return Chord(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
  }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
    return Pie(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
  }
  // Closes the outline itself and fills it with the selected brush by the rule of SetPolyFillMode.
  BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
  BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
  }
  // Outlines with the selected pen and fills with the selected brush. The right and bottom edges
  // are left out, so 0, 0, 10, 10 covers 0 to 9 in device pixels with a thin pen.
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
  BOOL RoundRect(LPCRECT lpRect, POINT point) {
    return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
  }
  // Both pointers are followed directly and must not be null. The region is read in logical
  // coordinates, unlike one used for clipping.
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) {
    return ::FillRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject), static_cast<HBRUSH>(pBrush->m_hObject));
  }
  // nWidth is the thickness of upright strokes and nHeight that of level ones.
  BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
    return ::FrameRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject), static_cast<HBRUSH>(pBrush->m_hObject), nWidth, nHeight);
  }
  BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject)); }
  BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject)); }

  // Bitmaps.
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
  // A null pSrcDC is passed on as a null handle, which suits raster operations without a source,
  // such as BLACKNESS. Otherwise the pixels come from the source's output context.
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
  }
  // Sizes with opposite signs in source and target mirror the picture. SetStretchBltMode decides
  // how dropped rows and columns are treated.
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
  }
  // The mask must be monochrome. dwRop packs two raster operations, one for the set mask bits and
  // one for the cleared ones, as MAKEROP4 builds it.
  BOOL MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
               int xMask, int yMask, DWORD dwRop) {
    return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                     static_cast<HBITMAP>(maskBitmap.m_hObject), xMask, yMask, dwRop);
  }
  BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                      int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                            nSrcWidth, nSrcHeight, clrTransparent);
  }
  // With AC_SRC_ALPHA in blend the source needs 32 bits per pixel and colours already multiplied
  // by their alpha. A constant alpha of 255 then leaves the per-pixel values unchanged.
  BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, blend);
  }
  // Returns CLR_INVALID for a point outside the clipping, so test for it before using the colour.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
  COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
  COLORREF SetPixel(POINT point, COLORREF crColor) { return SetPixel(point.x, point.y, crColor); }
  // Reports only success, where SetPixel returns the colour that was really set.
  BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }

  // Text.
  virtual BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
  BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
  // lpDxWidths gives the distance from one character to the next, and null uses the font's own
  // widths. The rectangle matters with ETO_OPAQUE or ETO_CLIPPED.
  virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths) {
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
  }
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), static_cast<UINT>(str.GetLength()), lpDxWidths);
  }
  virtual CSize TabbedTextOut(int x, int y, LPCSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions,
                              int nTabOrigin) {
    LONG r = ::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
    // The size comes packed into one value, width in the low word and height in the high one:
    // 0x00100050 is 80 wide and 16 high.
    return CSize(LOWORD(r), HIWORD(r));
  }
  CSize TabbedTextOut(int x, int y, const CString& str, int nTabPositions, LPINT lpnTabStopPositions, int nTabOrigin) {
    return TabbedTextOut(x, y, str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions, nTabOrigin);
  }
  // An nCount of -1 takes the text up to its terminating zero. With DT_CALCRECT nothing is drawn
  // and lpRect receives the needed size. The result is the text height.
  virtual int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
  }
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
  }
  // The text is not const because DT_MODIFYSTRING writes the shortened text back into the caller's
  // buffer.
  virtual int DrawTextEx(LPSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
    return ::DrawTextExA(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
  }
  // Measures on the attribute context if there is one, while Select puts fonts into m_hDC. When
  // the two differ, the font measured here may not be the one drawn with.
  CSize GetTextExtent(LPCSTR lpszString, int nCount) const {
    SIZE s{};
    ::GetTextExtentPoint32A(m_hAttribDC ? m_hAttribDC : m_hDC, lpszString, nCount, &s);
    return s;
  }
  CSize GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }
  CSize GetOutputTextExtent(LPCSTR lpszString, int nCount) const {
    SIZE s{};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &s);
    return s;
  }
  CSize GetOutputTextExtent(const CString& str) const { return GetOutputTextExtent(str.GetString(), str.GetLength()); }
  CSize GetTabbedTextExtent(LPCSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const {
    DWORD r = ::GetTabbedTextExtentA(m_hDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
    return CSize(LOWORD(r), HIWORD(r));
  }
  // lpnFit receives how many characters fit into nMaxExtent and alpDx the running width after each
  // character, so alpDx needs room for nCount values. lpSize is the size of the whole text.
  BOOL GetTextExtentExPoint(LPCSTR lpszString, int nCount, int nMaxExtent, LPINT lpnFit, LPINT alpDx,
                            LPSIZE lpSize) const {
    return ::GetTextExtentExPointA(m_hDC, lpszString, nCount, nMaxExtent, lpnFit, alpDx, lpSize);
  }
  int GetTextFace(int nCount, LPSTR lpszFacename) const { return ::GetTextFaceA(m_hDC, nCount, lpszFacename); }
  int GetTextFace(CString& rString) const;
  BOOL GetTextMetrics(LPTEXTMETRICA lpMetrics) const {
    return ::GetTextMetricsA(m_hAttribDC ? m_hAttribDC : m_hDC, lpMetrics);
  }
  BOOL GetOutputTextMetrics(LPTEXTMETRICA lpMetrics) const { return ::GetTextMetricsA(m_hDC, lpMetrics); }
  // lpBuffer needs one int for each character including both ends: 26 for A to Z.
  BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
    return ::GetCharWidth32A(m_hDC, nFirstChar, nLastChar, lpBuffer);
  }

  // Printing.
  int StartDoc(LPDOCINFOA lpDocInfo) { return ::StartDocA(m_hDC, lpDocInfo); }
  int StartDoc(LPCSTR lpszDocName);
  // Pages go between StartDoc and EndDoc, each closed by EndPage before the next one starts.
  int StartPage() { return ::StartPage(m_hDC); }
  int EndPage() { return ::EndPage(m_hDC); }
  // The callback is asked during printing; a result of 0 from it cancels the job.
  int SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int));
  // Ends the job by discarding it, so EndDoc must not follow.
  int AbortDoc() { return ::AbortDoc(m_hDC); }
  int EndDoc() { return ::EndDoc(m_hDC); }
  int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) {
    return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
  }

 protected:
  // The common step of the typed SelectObject overloads. A null object leaves the context
  // untouched and returns null, so there is no displaced tool to restore.
  HGDIOBJ Select(CGdiObject* pObject) {
    return pObject ? ::SelectObject(m_hDC, pObject->m_hObject) : nullptr;
  }
};

// The context of a WM_PAINT: BeginPaint on construction, EndPaint on
// destruction.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  // EndPaint needs the window and the same PAINTSTRUCT that BeginPaint filled, so both are kept
  // for the life of the object.
  HWND m_hWnd = nullptr;
  PAINTSTRUCT m_ps{};
};

// The context of a window's client area (GetDC / ReleaseDC).
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;
  // Kept because ReleaseDC needs the window the context was taken from.
  HWND m_hWnd = nullptr;
};

// The context of a whole window, frame included (GetWindowDC / ReleaseDC).
class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;
  HWND m_hWnd = nullptr;
};

// ---------------------------------------------------------------------------
// Printing: the print dialog (answered without a user, see winprint.h) and
// the description of a print run.

class CPrintDialog : public CObject {
 public:
  // The default flags contain neither PD_PAGENUMS nor PD_SELECTION. With them unchanged PrintAll
  // answers TRUE and the page getters answer -1.
  explicit CPrintDialog(BOOL bPrintSetupOnly,
                        DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                        CWnd* pParentWnd = nullptr);
  CPrintDialog(const CPrintDialog&) = delete;
  CPrintDialog& operator=(const CPrintDialog&) = delete;

  PRINTDLGA m_pd{};

  // IDOK or IDCANCEL; with IDOK and PD_RETURNDC the printer context is in
  // m_pd.hDC (GetPrinterDC) and belongs to the caller.
  virtual INT_PTR DoModal();
  BOOL GetDefaults();
  // A count of 0 is read as one copy, so a loop over copies runs at least once.
  int GetCopies() const { return m_pd.nCopies ? m_pd.nCopies : 1; }
  BOOL GetCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
  BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
  BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
  BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
  BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
  // Returns -1 unless a page range was chosen, because nFromPage has no meaning then.
  int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
  int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
  // Gives writable access to the structure inside this object, even from a const dialog. The
  // pointer is valid as long as the dialog is and must not be freed.
  LPDEVMODEA GetDevMode() const { return const_cast<LPDEVMODEA>(&m_devMode); }
  CString GetDriverName() const { return "WINSPOOL"; }
  CString GetDeviceName() const { return KesuPrinterName(); }
  CString GetPortName() const { return "PDF"; }
  // Creates nothing: null unless a printer context has been stored in m_pd.
  HDC GetPrinterDC() const { return m_pd.hDC; }
  HDC CreatePrinterDC();

 private:
  DEVMODEA m_devMode{};
};

class CPrintInfo {
 public:
  CPrintInfo();
  ~CPrintInfo();
  CPrintInfo(const CPrintInfo&) = delete;
  CPrintInfo& operator=(const CPrintInfo&) = delete;

  // The page getters and setters follow this pointer without a test, so it has to stay valid for
  // the life of the object.
  CPrintDialog* m_pPD;
  BOOL m_bDocObject = FALSE;
  DWORD m_dwFlags = 0;
  UINT m_nOffsetPage = 0;
  BOOL m_bPreview = FALSE;
  BOOL m_bDirect = FALSE;
  // Starts TRUE, so a print loop that tests it before the first page still begins.
  BOOL m_bContinuePrinting = TRUE;
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  CString m_strPageDesc;
  LPVOID m_lpUserData = nullptr;
  CRect m_rectDraw;
  int m_nJobNumber = 0;

  // Stored as a WORD, so page numbers must stay within 65535: 70000 would be kept as 4464.
  void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
  void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
  UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
  UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
  UINT GetOffsetPage() const { return m_nOffsetPage; }
  // Returns the raw field, without the -1 that the dialog's own getter gives when no range is
  // chosen.
  UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
  UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
};
