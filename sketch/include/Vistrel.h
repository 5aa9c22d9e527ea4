// The two drawing controls as the module reaches them: thin window classes
// whose every method is one automation call by a fixed dispatch id, with
// fixed argument and result types. No logic, no checks, no state: what a
// call does is the control's business, and a call the control cannot answer
// raises COleDispatchException in the caller.
#pragma once

#include "afxwin.h"

// Create has to succeed before the other calls are made, because a default-constructed object has
// no control window behind it. Create is declared with LPCSTR, so its override matches
// CWnd::Create, which takes LPCTSTR, only in a build where TCHAR is char; a Unicode build rejects
// it.
class CVistrel2D : public CWnd {
  // Lets MFC construct the class by name or runtime class, and needs a matching
  // IMPLEMENT_DYNCREATE in one source file. It relies on the implicit default constructor;
  // declaring a constructor with arguments would remove that and break the macro.
  DECLARE_DYNCREATE(CVistrel2D)

 public:
  static CRuntimeClass* _GetBaseClass() { return RUNTIME_CLASS(CWnd); }
  // Creates the control window through the control containment from the 2D
  // control's class identifier.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;

  void Clear();
  void SetViewMode(BOOL bOn);
  void DrawLine(double x1, double y1, double x2, double y2);
  // One count covers both arrays, so pX and pY each need at least nCount doubles. The pointers are
  // not const, so a const array cannot be passed without a copy or a cast.
  void DrawPolygon(long nCount, double* pX, double* pY);
  void DrawRectangle(double x1, double y1, double x2, double y2);
  void DrawText(double x, double y, double dAngle, double dHeight, LPCSTR lpszText);
  void DrawTextInRect(double x1, double y1, double x2, double y2, double dAngle, double dHeight, LPCSTR lpszText);
  // The last three parameters convert into one another silently, so swapping nKind, bFlag and
  // nFlag still compiles.
  void DrawDimension(double x1, double y1, double x2, double y2, double e, double f, double dTextHeight, double dArrowSize, LPCSTR lpszText, short nKind, BOOL bFlag, short nFlag);
  void Refresh();
  // Values must fit a 16-bit short: 40000 would arrive as -25536.
  void MoveControl(short x, short y, short cx, short cy);
  void SetEditMode(BOOL bOn);
  void SetItemId(long nId, long nMode);
  // Takes float where the line, arc and text calls take double. A double passed here narrows to
  // about seven significant digits: 16777217.0 arrives as 16777216.0.
  void DrawPointLoad(float x, float y, float dx, float dy, float fLength, LPCSTR lpszText);
  void DrawLineLoad(float x1, float y1, float x2, float y2, float dx, float dy, float fLength1, float fLength2, LPCSTR lpszText1, LPCSTR lpszText2);
  void DrawArc(double cx, double cy, double x1, double y1, double x2, double y2);
  void DrawCircle(double cx, double cy, double r);
  void SetTitle(LPCSTR lpszText, short nFlags, short nSize);
  double GetTextWidth(double dHeight, LPCSTR lpszText);
  void SetZoomWindow(double x1, double y1, double x2, double y2);
  void SetPen(long nColor, long nLineKind, long nFillKind, BOOL bFlag);
  // The colour comes second here but first in SetPen. Both take four integer-like arguments, so an
  // argument list meant for one compiles for the other.
  void SetItemStyle(long nId, long nColor, long nLineKind, long nFillKind);
  void SaveMetafile(LPCSTR lpszPath);
  void DrawSymbol(double x, double y, double a, double b, double c, double d, double e, BOOL bFlag);
  void GetExtents(double* pXMin, double* pYMin, double* pXMax, double* pYMax);
  void AddMenuItem(LPCSTR lpszText, long nCommand, BOOL bEnabled, BOOL bChecked);
  void ZoomExtents();
  void Invoke4(const KesuVariant& a0, const KesuVariant& a1);
  void Invoke8(double a0, double a1, double a2, short a3, LPCSTR a4);
  void Invoke10(double a0, double a1, double a2, double a3, double a4, short a5, LPCSTR a6);
  void Invoke12(double a0, double a1, double a2, double a3, double a4, double a5, short a6, double a7, LPCSTR a8, short a9, BOOL a10, short a11);
  void Invoke13(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7, LPCSTR a8, short a9, short a10);
  // Differs from Invoke13 only in the seventh argument, a short here and a double there. A
  // fractional value is truncated on the way in, so 2.7 becomes 2.
  void Invoke14(double a0, double a1, double a2, double a3, double a4, double a5, short a6, double a7, LPCSTR a8, short a9, short a10);
  void Invoke18(long a0, double a1, double a2);
  void Invoke19(long a0, long a1, double a2, double a3, double a4, double a5);
  void Invoke20(long a0, long a1, double a2, double a3, short a4, short a5);
  void Invoke25(double a0, double a1, short a2);
  void Invoke26(BOOL a0);
  void Invoke27(long a0);
  void Invoke28(long a0);
  double Invoke32(short a0, LPCSTR a1);
  double Invoke33(short a0, LPCSTR a1);
  void Invoke36(double a0, double a1, double a2, double a3, long a4, long a5);
  void Invoke39(double a0, double a1, double a2, double a3, double a4, double a5);
  void Invoke40(double a0, double a1, double a2, double a3, double a4, LPCSTR a5);
  void Invoke41(long a0, double* a1, double a2, double a3, long a4, long a5);
  // The first six parameters are those of Invoke41, and Invoke46 takes the first five of them. The
  // array pointer carries no length of its own.
  void Invoke42(long a0, double* a1, double a2, double a3, long a4, long a5, LPCSTR a6, double a7, double a8);
  void Invoke43(BOOL a0, long a1);
  void Invoke44(LPCSTR a0);
  void Invoke46(long a0, double* a1, double a2, double a3, long a4);
  long Invoke47(double a0);
  void Invoke48(double a0, long* a1);
  void Invoke49();
  void Invoke50(double a0, long a1, double* a2, double* a3);
  void Invoke52(BOOL a0);
  void Invoke54(BOOL a0, BOOL a1, LPCSTR a2, BOOL a3, LPCSTR a4);
  void Invoke56(LPCSTR a0);
  void Invoke57(double a0, double a1, double a2, double a3, double a4, LPCSTR a5);
  void AboutBox();
};

// Geometry is passed mostly as float arrays, where the 2D class takes mostly separate doubles. An
// equal number in an InvokeN name does not mean an equal call: Invoke43 takes a BOOL and a long in
// the 2D class, but a long pointer here, and returns a long.
class CVistrel3D : public CWnd {
  DECLARE_DYNCREATE(CVistrel3D)

 public:
  static CRuntimeClass* _GetBaseClass() { return RUNTIME_CLASS(CWnd); }
  // Creates the control window through the control containment from the 3D
  // control's class identifier.
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;

  void Refresh();
  // The count is a short, so one call can describe at most 32767 points; DrawPolylineLoad and
  // AddContour take a long instead.
  void DrawPolyline(short nCount, float* pPoints);
  void DrawPolygonPtr(short nCount, float* pPoints, BOOL bFlag);
  long AddContour(long nCount, float* pXY);
  // No contour array is passed, so the outline can come only from what the control kept from
  // earlier calls such as AddContour.
  void ExtrudeContour(float* pFrom, float* pTo, long nStartId, long nEndId, float fValue);
  void MoveControl(short x, short y, short cx, short cy);
  void SetCoordinateSystem(float* pOrigin, float* pXAxis, float* pYAxis, float* pZAxis, BOOL bFlag);
  void SetBackgroundColor(long nColor);
  void DrawPointLoad(float* pPoint, float* pDirection, float fValue1, float fValue2, LPCSTR lpszText);
  void DrawLineLoad(float* p1, float* p2, float* pDirection, float fArrowSize, float fLength1, float fLength2, long nKind, LPCSTR lpszText1, LPCSTR lpszText2);
  void DrawPolylineLoad(long nCount, float* pPoints, float* pDirection, float fArrowSize, float* pValues, LPCSTR lpszText);
  void SetStyle(long nColor, BOOL bReflective, LPCSTR lpszFont, short nFontSize, float fTextHeight);
  void DrawText(float* pPoint, LPCSTR lpszText);
  void DrawDimension(float* p1, float* p2, float* p3, float* pExtents, LPCSTR lpszText);
  void DrawSymbol(float* pPoint, float* pDirection, float* pSecond, float fSize, BOOL bFlag);
  void SetDisplayFlags(BOOL b1, BOOL b2, BOOL b3);
  long GetPerspectiveSize();
  // The pointer comes without a capacity, so the caller must provide a large enough buffer
  // beforehand; GetPerspectiveSize is the call that reports a size.
  void GetPerspective(float* pValues);
  void SetPerspective(float* pValues);
  void SaveBitmap(LPCSTR lpszPath);
  void AddMenuItem(LPCSTR lpszText, long nCommand, BOOL bEnabled, BOOL bChecked);
  void SetAxisLabels(BOOL bShow, LPCSTR lpszX, LPCSTR lpszY, LPCSTR lpszZ);
  long Triangulate(long nCount, float* pPoints);
  // Receives neither points nor a count, so its result depends on state the control holds from an
  // earlier call, and the buffer must be sized before the call.
  long GetTriangles(float* pValues);
  void Invoke4(float* a0, BOOL a1, BOOL a2);
  void Invoke8(short a0);
  void Invoke9(float* a0, LPCSTR a1);
  void Invoke10(long a0, float* a1, long a2, float a3);
  void Invoke19(long a0, BOOL a1, short a2, float a3);
  void Invoke20(short a0, LPCSTR a1);
  void Invoke21(float* a0, float* a1, float a2, LPCSTR a3, LPCSTR a4, LPCSTR a5);
  void Invoke24(long a0, float* a1, long* a2, float* a3);
  void Invoke25(long a0, long* a1, float* a2, BOOL a3);
  // Takes the same arguments as Invoke25 without the final BOOL, and returns a long. Invoke24
  // places a float pointer ahead of the long pointer instead.
  long Invoke26(long a0, long* a1, float* a2);
  void Invoke27(long a0, float* a1, float a2, float a3, long a4, long a5);
  // Starts like Invoke27 but with doubles in place of floats. A float array does not convert to
  // double*, so the points must be copied into a double array first.
  void Invoke28(long a0, double* a1, double a2, double a3, long a4, long a5, LPCSTR a6, double a7);
  void Invoke29(float* a0, LPCSTR a1, BOOL a2);
  void Invoke34(float* a0, float* a1, float* a2, float* a3, BOOL a4);
  void Invoke35(long a0, BOOL a1, BOOL a2);
  void Invoke37(float* a0, float* a1, float a2, float a3);
  void Invoke41(float* a0, float* a1, float a2, LPCSTR a3, BOOL a4);
  void Invoke42(long a0, long a1);
  long Invoke43(long* a0);
  void Invoke44(long a0, long* a1);
  long Invoke45(long a0);
  void AboutBox();
};
