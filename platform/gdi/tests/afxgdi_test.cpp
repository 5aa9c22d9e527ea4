// The drawing classes of the class library: object ownership, temporary
// objects of handles, CDC helpers, the window contexts and printing.
#include <gtest/gtest.h>

#include <string>

#include "afxgdi.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

TEST(AfxGdi, ObjectsOwnTheirHandles) {
  HPEN handle = nullptr;
  {
    CPen pen(PS_SOLID, 1, kRed);
    handle = pen;
    EXPECT_EQ(GetObjectType(handle), static_cast<UINT>(OBJ_PEN));
    EXPECT_EQ(CPen::FromHandle(handle), &pen);  // the permanent object
  }
  EXPECT_EQ(GetObjectType(handle), 0u);  // deleted with its object
  CBrush brush;
  ASSERT_TRUE(brush.CreateSolidBrush(kBlue));
  HGDIOBJ detached = brush.Detach();
  EXPECT_EQ(brush.GetSafeHandle(), nullptr);
  EXPECT_EQ(GetObjectType(detached), static_cast<UINT>(OBJ_BRUSH));
  DeleteObject(detached);
}

TEST(AfxGdi, TemporaryObjectsWrapWithoutOwning) {
  HFONT handle = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  CFont* temp = CFont::FromHandle(handle);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(CFont::FromHandle(handle), temp);
  LOGFONTA lf{};
  temp->GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  // A stock object comes back as an object of its own class.
  CGdiObject* stock = CGdiObject::FromHandle(GetStockObject(BLACK_PEN));
  EXPECT_TRUE(stock->IsKindOf(RUNTIME_CLASS(CPen)));
  CGdiObject::DeleteTempMap();
  EXPECT_EQ(GetObjectType(handle), static_cast<UINT>(OBJ_FONT));  // still alive
  DeleteObject(handle);
  EXPECT_EQ(CFont::FromHandle(nullptr), nullptr);
}

TEST(AfxGdi, MemoryContextSelectionAndHelpers) {
  CDC screen;
  ASSERT_TRUE(screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 20, 20));
  CBitmap* oldBmp = dc.SelectObject(&bmp);
  ASSERT_NE(oldBmp, nullptr);
  dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));  // left as the background colour
  dc.Draw3dRect(2, 2, 10, 8, kRed, kBlue);
  EXPECT_EQ(dc.GetPixel(2, 2), kRed);
  EXPECT_EQ(dc.GetPixel(10, 2), kRed);
  EXPECT_EQ(dc.GetPixel(11, 2), kBlue);
  EXPECT_EQ(dc.GetPixel(2, 9), kBlue);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, kBlue);
  CPen* oldPen = dc.SelectObject(&pen);
  EXPECT_EQ(oldPen->GetSafeHandle(), GetStockObject(BLACK_PEN));
  dc.MoveTo(0, 15);
  dc.LineTo(CPoint(20, 15));
  EXPECT_EQ(dc.GetPixel(7, 15), kBlue);
  dc.SelectObject(oldPen);
  CSize ext = dc.GetTextExtent(CString("Wand"));
  EXPECT_GT(ext.cx, 0);
  EXPECT_FALSE(dc.IsPrinting());
  dc.SelectObject(oldBmp);
}

TEST(AfxGdi, PointFontsAndSizeConversions) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(80, "Tahoma"));
  LOGFONTA lf{};
  font.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -11);  // 8 points at 96 pixels per inch
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CSize s(96, 96);
  dc.DPtoHIMETRIC(&s);
  EXPECT_EQ(s.cx, 2540);
  dc.HIMETRICtoDP(&s);
  EXPECT_EQ(s.cx, 96);
  dc.SetMapMode(MM_LOMETRIC);
  CSize one(96, 96);
  dc.DPtoLP(&one);
  EXPECT_EQ(one.cx, 254);
  EXPECT_EQ(one.cy, 254);
}

TEST(AfxGdi, RegionsThroughTheirClass) {
  CRgn a, b, c;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateEllipticRgn(5, 5, 25, 25);
  c.CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(c.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(c.PtInRegion(CPoint(15, 15)));
  CRect box;
  c.GetRgnBox(&box);
  EXPECT_EQ(box.right, 25);
  EXPECT_EQ(c.CopyRgn(&a), SIMPLEREGION);
  EXPECT_TRUE(c.EqualRgn(&a));
}

TEST(AfxGdi, PrintDialogAnswersWithoutAUser) {
  {
    CPrintDialog dlg(FALSE);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    CDC dc;
    ASSERT_TRUE(dc.Attach(dlg.GetPrinterDC()));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dlg.GetDeviceName(), CString(KesuPrinterName()));
    EXPECT_TRUE(dlg.PrintAll());
    EXPECT_EQ(dlg.GetCopies(), 1);
  }
  KesuSetPrintDialogAnswer(IDCANCEL);
  CPrintDialog cancelled(FALSE);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetPrinterDC(), nullptr);
  KesuSetPrintDialogAnswer(IDOK);
  CPrintInfo info;
  EXPECT_EQ(info.GetMinPage(), 1u);
  info.SetMaxPage(3);
  EXPECT_EQ(info.GetMaxPage(), 3u);
  EXPECT_EQ(info.m_nCurPage, 1u);
  EXPECT_TRUE(info.m_bContinuePrinting);
}

// A plain window that paints through CPaintDC.
LRESULT CALLBACK PaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    CPaintDC dc(CWnd::FromHandle(hwnd));
    CRect r;
    GetClientRect(hwnd, &r);
    CBrush red(kRed);
    dc.FillRect(&r, &red);
    CRect clip;
    dc.GetClipBox(&clip);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(2, 2, CString("Paint"));
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(AfxGdi, WindowContexts) {
  KesuResetWindowSystem();
  WNDCLASSA wc{};
  wc.lpfnWndProc = PaintProc;
  wc.lpszClassName = "KesuAfxGdiPaint";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(0, "KesuAfxGdiPaint", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  UpdateWindow(hwnd);
  EXPECT_EQ(KesuGetWindowPixel(hwnd, 50, 30), kRed);
  CWnd* wnd = CWnd::FromHandle(hwnd);
  {
    CClientDC dc(wnd);
    dc.SetPixel(1, 1, kBlue);
    EXPECT_EQ(dc.GetWindow(), wnd);
  }
  EXPECT_EQ(KesuGetWindowPixel(hwnd, 1, 1), kBlue);
  CDC* temp = wnd->GetDC();
  ASSERT_NE(temp, nullptr);
  temp->SetPixel(3, 3, kBlue);
  EXPECT_EQ(wnd->ReleaseDC(temp), 1);
  EXPECT_EQ(KesuGetWindowPixel(hwnd, 3, 3), kBlue);
  {
    CWindowDC whole(wnd);
    EXPECT_NE(whole.GetSafeHdc(), nullptr);
  }
  KesuResetWindowSystem();
}

}  // namespace
