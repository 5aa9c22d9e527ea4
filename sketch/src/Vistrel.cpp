/*
 * Passes the calls of two MFC wrapper classes, one for a 2D and one for a 3D drawing control, on
 * to the ActiveX controls behind them. Create makes the control from its class id and has to
 * succeed first; the other methods each make one InvokeHelper call with a dispatch id, the result
 * type, a place for the result, a VTS list of parameter types and the arguments. The arguments are
 * variadic, so the compiler does not compare them with the VTS list: both must change together and
 * keep the same order. Ids count per class; 1 clears the 2D control but refreshes the 3D one.
 */
#include "Vistrel.h"

#include "vistrel2d.h"
#include "vistrel3d.h"

// Lets MFC create the class at run time from its CRuntimeClass, which needs DECLARE_DYNCREATE and
// a default constructor in the header.
IMPLEMENT_DYNCREATE(CVistrel2D, CWnd)
IMPLEMENT_DYNCREATE(CVistrel3D, CWnd)

BOOL CVistrel2D::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext*) {
  // The class name and the create context are ignored, since the class id alone selects the
  // control. The trailing arguments say that there is no saved state to load, no storage and no
  // licence key. A zero result means that no control exists, for instance because it is not
  // registered.
  return CreateControl(kVistrel2DClsid, lpszWindowName, dwStyle, rect, pParentWnd, nID, nullptr, FALSE, nullptr);
}

// Works as in CVistrel2D with the class id of the 3D control. Callers have to look at the result
// before they draw.
BOOL CVistrel3D::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext*) {
  return CreateControl(KESU_VISTREL3D_CLSID, lpszWindowName, dwStyle, rect, pParentWnd, nID, nullptr, FALSE, nullptr);
}

// ---------------------------------------------------------------------------
// CVistrel2D

void CVistrel2D::Clear() {
  // VT_EMPTY with a null pointer says that no result is expected; VTS_NONE stands for an empty
  // parameter list.
  InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

// VTS_BOOL takes a C BOOL and hands the control an automation boolean, so any nonzero value
// arrives as true.
void CVistrel2D::SetViewMode(BOOL bOn) {
  InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL, bOn);
}

// The VTS macros are string literals that the compiler joins into one, a type byte for each
// argument.
void CVistrel2D::DrawLine(double x1, double y1, double x2, double y2) {
  InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8, x1, y1, x2, y2);
}

// VTS_PR8 passes a bare address. The control learns the length only from nCount, so both arrays
// must hold at least that many doubles.
void CVistrel2D::DrawPolygon(long nCount, double* pX, double* pY) {
  InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR8 VTS_PR8, nCount, pX, pY);
}

// Takes the same arguments as DrawLine; the dispatch id alone makes it a rectangle.
void CVistrel2D::DrawRectangle(double x1, double y1, double x2, double y2) {
  InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8, x1, y1, x2, y2);
}

// VTS_BSTR makes a BSTR from the C string for the length of the call. DrawText is also a macro in
// the Windows headers, so the header of this class and this file must see it in the same state.
void CVistrel2D::DrawText(double x, double y, double dAngle, double dHeight, LPCSTR lpszText) {
  InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, x, y, dAngle, dHeight, lpszText);
}

void CVistrel2D::DrawTextInRect(double x1, double y1, double x2, double y2, double dAngle, double dHeight, LPCSTR lpszText) {
  InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, x1, y1, x2, y2, dAngle, dHeight, lpszText);
}

// Twelve arguments. The short and the BOOL values all reach the variadic call as int, and only
// VTS_I2 and VTS_BOOL tell them apart.
void CVistrel2D::DrawDimension(double x1, double y1, double x2, double y2, double e, double f, double dTextHeight, double dArrowSize, LPCSTR lpszText, short nKind, BOOL bFlag, short nFlag) {
  InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2, x1, y1, x2, y2, e, f, dTextHeight, dArrowSize, lpszText, nKind, bFlag, nFlag);
}

void CVistrel2D::Refresh() {
  InvokeHelper(15, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

// The control takes its position and size as shorts, so pixel values beyond 32767 are cut before
// the call.
void CVistrel2D::MoveControl(short x, short y, short cx, short cy) {
  InvokeHelper(16, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_I2 VTS_I2 VTS_I2, x, y, cx, cy);
}

void CVistrel2D::SetEditMode(BOOL bOn) {
  InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL, bOn);
}

// VTS_I4 fits because long has 32 bits on Windows.
void CVistrel2D::SetItemId(long nId, long nMode) {
  InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, nId, nMode);
}

// Floats grow to double in a variadic call, and VTS_R4 narrows them again. Coordinates keep about
// seven digits here, unlike the doubles of DrawLine.
void CVistrel2D::DrawPointLoad(float x, float y, float dx, float dy, float fLength, LPCSTR lpszText) {
  InvokeHelper(22, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR, x, y, dx, dy, fLength, lpszText);
}

// Eight floats, then one text for each end; the lengths and the texts follow the same order of the
// ends.
void CVistrel2D::DrawLineLoad(float x1, float y1, float x2, float y2, float dx, float dy, float fLength1, float fLength2, LPCSTR lpszText1, LPCSTR lpszText2) {
  InvokeHelper(23, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR VTS_BSTR, x1, y1, x2, y2, dx, dy, fLength1, fLength2, lpszText1, lpszText2);
}

void CVistrel2D::DrawArc(double cx, double cy, double x1, double y1, double x2, double y2) {
  InvokeHelper(24, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, cx, cy, x1, y1, x2, y2);
}

void CVistrel2D::DrawCircle(double cx, double cy, double r) {
  InvokeHelper(29, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8, cx, cy, r);
}

void CVistrel2D::SetTitle(LPCSTR lpszText, short nFlags, short nSize) {
  InvokeHelper(30, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I2 VTS_I2, lpszText, nFlags, nSize);
}

// VT_R8 must match the type of `result`, because the value is written through an untyped pointer.
// The initial 0 is what the caller gets if nothing is written.
double CVistrel2D::GetTextWidth(double dHeight, LPCSTR lpszText) {
  double result = 0;
  InvokeHelper(31, DISPATCH_METHOD, VT_R8, &result, VTS_R8 VTS_BSTR, dHeight, lpszText);
  return result;
}

void CVistrel2D::SetZoomWindow(double x1, double y1, double x2, double y2) {
  InvokeHelper(34, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8, x1, y1, x2, y2);
}

// SetItemStyle takes the same colour, line kind and fill kind, but with an item id in front and
// without the flag.
void CVistrel2D::SetPen(long nColor, long nLineKind, long nFillKind, BOOL bFlag) {
  InvokeHelper(35, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_I4 VTS_BOOL, nColor, nLineKind, nFillKind, bFlag);
}

void CVistrel2D::SetItemStyle(long nId, long nColor, long nLineKind, long nFillKind) {
  InvokeHelper(37, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_I4 VTS_I4, nId, nColor, nLineKind, nFillKind);
}

// There is no result to test; MFC reports a failed dispatch call by throwing an exception.
void CVistrel2D::SaveMetafile(LPCSTR lpszPath) {
  InvokeHelper(38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, lpszPath);
}

void CVistrel2D::DrawSymbol(double x, double y, double a, double b, double c, double d, double e, BOOL bFlag) {
  InvokeHelper(45, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL, x, y, a, b, c, d, e, bFlag);
}

// Four values come back through addresses, since a dispatch call has a single result. Initialise
// the variables first: they keep their old contents if the control writes nothing.
void CVistrel2D::GetExtents(double* pXMin, double* pYMin, double* pXMax, double* pYMax) {
  InvokeHelper(51, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8, pXMin, pYMin, pXMax, pYMax);
}

void CVistrel2D::AddMenuItem(LPCSTR lpszText, long nCommand, BOOL bEnabled, BOOL bChecked) {
  InvokeHelper(53, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, lpszText, nCommand, bEnabled, bChecked);
}

void CVistrel2D::ZoomExtents() {
  InvokeHelper(55, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

// VTS_VARIANT expects the address of a VARIANT, hence the & on both references. Passing the
// objects themselves would compile but put the wrong data in the list. KesuVariant therefore has
// to be usable as a VARIANT in memory.
void CVistrel2D::Invoke4(const KesuVariant& a0, const KesuVariant& a1) {
  InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_VARIANT VTS_VARIANT, &a0, &a1);
}

// The number in such a name is the dispatch id, and a0, a1 and so on count the arguments by
// position.
void CVistrel2D::Invoke8(double a0, double a1, double a2, short a3, LPCSTR a4) {
  InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR, a0, a1, a2, a3, a4);
}

// The argument list of Invoke8 with two more doubles in front.
void CVistrel2D::Invoke10(double a0, double a1, double a2, double a3, double a4, short a5, LPCSTR a6) {
  InvokeHelper(10, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR, a0, a1, a2, a3, a4, a5, a6);
}

// The short a6 stands between doubles, so the types cannot be grouped when this list is edited.
void CVistrel2D::Invoke12(double a0, double a1, double a2, double a3, double a4, double a5, short a6, double a7, LPCSTR a8, short a9, BOOL a10, short a11) {
  InvokeHelper(12, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

// Differs from the list of DrawDimension only by the missing BOOL between the two shorts at the
// end.
void CVistrel2D::Invoke13(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, LPCSTR a8, short a9, short a10) {
  InvokeHelper(13, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_I2, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}

// Like Invoke12 up to a9, but a10 is a short and a11 is absent. A 1 arrives here as 1, whereas the
// BOOL of Invoke12 turns it into automation's true, -1.
void CVistrel2D::Invoke14(double a0, double a1, double a2, double a3, double a4, double a5, short a6, double a7, LPCSTR a8, short a9, short a10) {
  InvokeHelper(14, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_R8 VTS_BSTR VTS_I2 VTS_I2, a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10);
}

void CVistrel2D::Invoke18(long a0, double a1, double a2) {
  InvokeHelper(18, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_R8 VTS_R8, a0, a1, a2);
}

void CVistrel2D::Invoke19(long a0, long a1, double a2, double a3, double a4, double a5) {
  InvokeHelper(19, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8, a0, a1, a2, a3, a4, a5);
}

void CVistrel2D::Invoke20(long a0, long a1, double a2, double a3, short a4, short a5) {
  InvokeHelper(20, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_I2 VTS_I2, a0, a1, a2, a3, a4, a5);
}

void CVistrel2D::Invoke25(double a0, double a1, short a2) {
  InvokeHelper(25, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_I2, a0, a1, a2);
}

void CVistrel2D::Invoke26(BOOL a0) {
  InvokeHelper(26, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL, a0);
}

// Has the same signature as Invoke28, so a mix-up of the two compiles without a word.
void CVistrel2D::Invoke27(long a0) {
  InvokeHelper(27, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, a0);
}

void CVistrel2D::Invoke28(long a0) {
  InvokeHelper(28, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, a0);
}

// Has the same signature and result type as Invoke33; only the id separates them.
double CVistrel2D::Invoke32(short a0, LPCSTR a1) {
  double result = 0;
  InvokeHelper(32, DISPATCH_METHOD, VT_R8, &result, VTS_I2 VTS_BSTR, a0, a1);
  return result;
}

double CVistrel2D::Invoke33(short a0, LPCSTR a1) {
  double result = 0;
  InvokeHelper(33, DISPATCH_METHOD, VT_R8, &result, VTS_I2 VTS_BSTR, a0, a1);
  return result;
}

void CVistrel2D::Invoke36(double a0, double a1, double a2, double a3, long a4, long a5) {
  InvokeHelper(36, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4 VTS_I4, a0, a1, a2, a3, a4, a5);
}

// Takes six doubles as DrawArc does, under another id.
void CVistrel2D::Invoke39(double a0, double a1, double a2, double a3, double a4, double a5) {
  InvokeHelper(39, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, a0, a1, a2, a3, a4, a5);
}

// Shares its argument list with Invoke57.
void CVistrel2D::Invoke40(double a0, double a1, double a2, double a3, double a4, LPCSTR a5) {
  InvokeHelper(40, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, a0, a1, a2, a3, a4, a5);
}

// Only the address in a1 reaches the control; nothing in the call describes how many doubles lie
// behind it.
void CVistrel2D::Invoke41(long a0, double* a1, double a2, double a3, long a4, long a5) {
  InvokeHelper(41, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4, a0, a1, a2, a3, a4, a5);
}

// The arguments of Invoke41 followed by a text and two doubles.
void CVistrel2D::Invoke42(long a0, double* a1, double a2, double a3, long a4, long a5, LPCSTR a6, double a7, double a8) {
  InvokeHelper(42, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8 VTS_R8, a0, a1, a2, a3, a4, a5, a6, a7, a8);
}

void CVistrel2D::Invoke43(BOOL a0, long a1) {
  InvokeHelper(43, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL VTS_I4, a0, a1);
}

void CVistrel2D::Invoke44(LPCSTR a0) {
  InvokeHelper(44, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, a0);
}

// The arguments of Invoke41 without the last long.
void CVistrel2D::Invoke46(long a0, double* a1, double a2, double a3, long a4) {
  InvokeHelper(46, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4, a0, a1, a2, a3, a4);
}

// VT_I4 writes 32 bits into `result`, which a long on Windows holds exactly.
long CVistrel2D::Invoke47(double a0) {
  long result = 0;
  InvokeHelper(47, DISPATCH_METHOD, VT_I4, &result, VTS_R8, a0);
  return result;
}

// Takes a long by address, whereas Invoke47 returns its long as the result of the call.
void CVistrel2D::Invoke48(double a0, long* a1) {
  InvokeHelper(48, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_PI4, a0, a1);
}

void CVistrel2D::Invoke49() {
  InvokeHelper(49, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

// Two separate addresses of doubles; both have to stay valid until the call returns.
void CVistrel2D::Invoke50(double a0, long a1, double* a2, double* a3) {
  InvokeHelper(50, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_I4 VTS_PR8 VTS_PR8, a0, a1, a2, a3);
}

void CVistrel2D::Invoke52(BOOL a0) {
  InvokeHelper(52, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL, a0);
}

// The order of flags and texts is uneven: two flags, a text, a flag, a text.
void CVistrel2D::Invoke54(BOOL a0, BOOL a1, LPCSTR a2, BOOL a3, LPCSTR a4) {
  InvokeHelper(54, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL VTS_BOOL VTS_BSTR VTS_BOOL VTS_BSTR, a0, a1, a2, a3, a4);
}

void CVistrel2D::Invoke56(LPCSTR a0) {
  InvokeHelper(56, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, a0);
}

void CVistrel2D::Invoke57(double a0, double a1, double a2, double a3, double a4, LPCSTR a5) {
  InvokeHelper(57, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR, a0, a1, a2, a3, a4, a5);
}

// -552 is the standard dispatch id of an about box, DISPID_ABOUTBOX, and the same in both
// controls.
void CVistrel2D::AboutBox() {
  InvokeHelper(-552, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

// ---------------------------------------------------------------------------
// CVistrel3D

void CVistrel3D::Refresh() {
  // Id 1 here, but 15 in the 2D control, so ids must not be copied between the classes.
  InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

// The count is a short, which limits a polyline to 32767 points. At three floats a point, the
// array must hold 3 * nCount floats.
void CVistrel3D::DrawPolyline(short nCount, float* pPoints) {
  InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_PR4, nCount, pPoints);
}

// Has the same short count. DrawFace3D tests the size before its cast, because 32768 would arrive
// as a negative number.
void CVistrel3D::DrawPolygonPtr(short nCount, float* pPoints, BOOL bFlag) {
  InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_PR4 VTS_BOOL, nCount, pPoints, bFlag);
}

// The count is a long here, and the points are x, y pairs. The returned id is what ExtrudeContour
// takes; the drawing code negates it for edges only.
long CVistrel3D::AddContour(long nCount, float* pXY) {
  long result = 0;
  InvokeHelper(5, DISPATCH_METHOD, VT_I4, &result, VTS_I4 VTS_PR4, nCount, pXY);
  return result;
}

// The two ids may differ, which gives a body whose section changes from pFrom to pTo. Both
// pointers lead to three floats.
void CVistrel3D::ExtrudeContour(float* pFrom, float* pTo, long nStartId, long nEndId, float fValue) {
  InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_I4 VTS_I4 VTS_R4, pFrom, pTo, nStartId, nEndId, fValue);
}

void CVistrel3D::MoveControl(short x, short y, short cx, short cy) {
  InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_I2 VTS_I2 VTS_I2, x, y, cx, cy);
}

void CVistrel3D::SetCoordinateSystem(float* pOrigin, float* pXAxis, float* pYAxis, float* pZAxis, BOOL bFlag) {
  InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL, pOrigin, pXAxis, pYAxis, pZAxis, bFlag);
}

void CVistrel3D::SetBackgroundColor(long nColor) {
  InvokeHelper(12, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, nColor);
}

// The point and the direction are arrays here, unlike the single floats of the 2D method of the
// same name.
void CVistrel3D::DrawPointLoad(float* pPoint, float* pDirection, float fValue1, float fValue2, LPCSTR lpszText) {
  InvokeHelper(13, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_BSTR, pPoint, pDirection, fValue1, fValue2, lpszText);
}

// nKind sits between the lengths and the texts, and the arrow size comes before both lengths.
void CVistrel3D::DrawLineLoad(float* p1, float* p2, float* pDirection, float fArrowSize, float fLength1, float fLength2, long nKind, LPCSTR lpszText1, LPCSTR lpszText2) {
  InvokeHelper(14, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_R4 VTS_I4 VTS_BSTR VTS_BSTR, p1, p2, pDirection, fArrowSize, fLength1, fLength2, nKind, lpszText1, lpszText2);
}

// nCount governs two arrays at once: three floats per point in pPoints and one per point in
// pValues.
void CVistrel3D::DrawPolylineLoad(long nCount, float* pPoints, float* pDirection, float fArrowSize, float* pValues, LPCSTR lpszText) {
  InvokeHelper(15, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR4 VTS_PR4 VTS_R4 VTS_PR4 VTS_BSTR, nCount, pPoints, pDirection, fArrowSize, pValues, lpszText);
}

// Sets colour, reflection and font in one call, so a caller that wants to change just one of them
// must pass the others again.
void CVistrel3D::SetStyle(long nColor, BOOL bReflective, LPCSTR lpszFont, short nFontSize, float fTextHeight) {
  InvokeHelper(16, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4, nColor, bReflective, lpszFont, nFontSize, fTextHeight);
}

void CVistrel3D::DrawText(float* pPoint, LPCSTR lpszText) {
  InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_BSTR, pPoint, lpszText);
}

// Four separate float arrays whose lengths the call does not state.
void CVistrel3D::DrawDimension(float* p1, float* p2, float* p3, float* pExtents, LPCSTR lpszText) {
  InvokeHelper(18, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BSTR, p1, p2, p3, pExtents, lpszText);
}

void CVistrel3D::DrawSymbol(float* pPoint, float* pDirection, float* pSecond, float fSize, BOOL bFlag) {
  InvokeHelper(22, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_BOOL, pPoint, pDirection, pSecond, fSize, bFlag);
}

void CVistrel3D::SetDisplayFlags(BOOL b1, BOOL b2, BOOL b3) {
  InvokeHelper(23, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL VTS_BOOL VTS_BOOL, b1, b2, b3);
}

long CVistrel3D::GetPerspectiveSize() {
  long result = 0;
  InvokeHelper(30, DISPATCH_METHOD, VT_I4, &result, VTS_NONE);
  return result;
}

// The control is given no buffer length, so pValues must be large enough before the call.
void CVistrel3D::GetPerspective(float* pValues) {
  InvokeHelper(31, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4, pValues);
}

// Has the same parameter list as GetPerspective; only id 32 instead of 31 makes the values go in
// instead of out.
void CVistrel3D::SetPerspective(float* pValues) {
  InvokeHelper(32, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4, pValues);
}

void CVistrel3D::SaveBitmap(LPCSTR lpszPath) {
  InvokeHelper(33, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, lpszPath);
}

// The same arguments as in the 2D class, where the id is 53.
void CVistrel3D::AddMenuItem(LPCSTR lpszText, long nCommand, BOOL bEnabled, BOOL bChecked) {
  InvokeHelper(36, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL, lpszText, nCommand, bEnabled, bChecked);
}

void CVistrel3D::SetAxisLabels(BOOL bShow, LPCSTR lpszX, LPCSTR lpszY, LPCSTR lpszZ) {
  InvokeHelper(38, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BOOL VTS_BSTR VTS_BSTR VTS_BSTR, bShow, lpszX, lpszY, lpszZ);
}

long CVistrel3D::Triangulate(long nCount, float* pPoints) {
  long result = 0;
  InvokeHelper(39, DISPATCH_METHOD, VT_I4, &result, VTS_I4 VTS_PR4, nCount, pPoints);
  return result;
}

// The long is the result of the call, while the values themselves go through pValues, again
// without a length.
long CVistrel3D::GetTriangles(float* pValues) {
  long result = 0;
  InvokeHelper(40, DISPATCH_METHOD, VT_I4, &result, VTS_PR4, pValues);
  return result;
}

// Shares its name and id with the 2D method, but takes a float address and two flags instead of
// two variants.
void CVistrel3D::Invoke4(float* a0, BOOL a1, BOOL a2) {
  InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_BOOL VTS_BOOL, a0, a1, a2);
}

void CVistrel3D::Invoke8(short a0) {
  InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2, a0);
}

void CVistrel3D::Invoke9(float* a0, LPCSTR a1) {
  InvokeHelper(9, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_BSTR, a0, a1);
}

void CVistrel3D::Invoke10(long a0, float* a1, long a2, float a3) {
  InvokeHelper(10, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR4 VTS_I4 VTS_R4, a0, a1, a2, a3);
}

void CVistrel3D::Invoke19(long a0, BOOL a1, short a2, float a3) {
  InvokeHelper(19, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_BOOL VTS_I2 VTS_R4, a0, a1, a2, a3);
}

void CVistrel3D::Invoke20(short a0, LPCSTR a1) {
  InvokeHelper(20, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_BSTR, a0, a1);
}

void CVistrel3D::Invoke21(float* a0, float* a1, float a2, LPCSTR a3, LPCSTR a4, LPCSTR a5) {
  InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_R4 VTS_BSTR VTS_BSTR VTS_BSTR, a0, a1, a2, a3, a4, a5);
}

// float and long are both four bytes wide, so a swapped VTS_PR4 and VTS_PI4 would not show in the
// size of the data.
void CVistrel3D::Invoke24(long a0, float* a1, long* a2, float* a3) {
  InvokeHelper(24, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR4 VTS_PI4 VTS_PR4, a0, a1, a2, a3);
}

// The long array comes before the float array, the reverse of a1 and a2 in Invoke24.
void CVistrel3D::Invoke25(long a0, long* a1, float* a2, BOOL a3) {
  InvokeHelper(25, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PI4 VTS_PR4 VTS_BOOL, a0, a1, a2, a3);
}

// Takes the arguments of Invoke25 without the flag and returns a long.
long CVistrel3D::Invoke26(long a0, long* a1, float* a2) {
  long result = 0;
  InvokeHelper(26, DISPATCH_METHOD, VT_I4, &result, VTS_I4 VTS_PI4 VTS_PR4, a0, a1, a2);
  return result;
}

void CVistrel3D::Invoke27(long a0, float* a1, float a2, float a3, long a4, long a5) {
  InvokeHelper(27, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR4 VTS_R4 VTS_R4 VTS_I4 VTS_I4, a0, a1, a2, a3, a4, a5);
}

// The array and the values are doubles here, VTS_PR8 and VTS_R8, whereas Invoke27 takes floats.
void CVistrel3D::Invoke28(long a0, double* a1, double a2, double a3, long a4, long a5, LPCSTR a6, double a7) {
  InvokeHelper(28, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8, a0, a1, a2, a3, a4, a5, a6, a7);
}

void CVistrel3D::Invoke29(float* a0, LPCSTR a1, BOOL a2) {
  InvokeHelper(29, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_BSTR VTS_BOOL, a0, a1, a2);
}

// Has the same signature as SetCoordinateSystem; only the id differs.
void CVistrel3D::Invoke34(float* a0, float* a1, float* a2, float* a3, BOOL a4) {
  InvokeHelper(34, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL, a0, a1, a2, a3, a4);
}

void CVistrel3D::Invoke35(long a0, BOOL a1, BOOL a2) {
  InvokeHelper(35, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_BOOL VTS_BOOL, a0, a1, a2);
}

void CVistrel3D::Invoke37(float* a0, float* a1, float a2, float a3) {
  InvokeHelper(37, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_R4 VTS_R4, a0, a1, a2, a3);
}

void CVistrel3D::Invoke41(float* a0, float* a1, float a2, LPCSTR a3, BOOL a4) {
  InvokeHelper(41, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR4 VTS_PR4 VTS_R4 VTS_BSTR VTS_BOOL, a0, a1, a2, a3, a4);
}

void CVistrel3D::Invoke42(long a0, long a1) {
  InvokeHelper(42, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, a0, a1);
}

// Yields two things, the long result and whatever is written through a0.
long CVistrel3D::Invoke43(long* a0) {
  long result = 0;
  InvokeHelper(43, DISPATCH_METHOD, VT_I4, &result, VTS_PI4, a0);
  return result;
}

void CVistrel3D::Invoke44(long a0, long* a1) {
  InvokeHelper(44, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_PI4, a0, a1);
}

// The result starts at 0, so 0 is also what comes back if the call writes nothing.
long CVistrel3D::Invoke45(long a0) {
  long result = 0;
  InvokeHelper(45, DISPATCH_METHOD, VT_I4, &result, VTS_I4, a0);
  return result;
}

void CVistrel3D::AboutBox() {
  InvokeHelper(-552, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

