// Shapes, lines, fills, clipping and raster operations on memory bitmaps,
// checked pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wingdi.h"

namespace {

// A memory context over a white colour bitmap.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h) {
    screen_ = CreateCompatibleDC(nullptr);
    dc_ = CreateCompatibleDC(nullptr);
    HDC ref = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    bmp_ = CreateCompatibleBitmap(ref, w, h);
    DeleteDC(ref);
    old_ = SelectObject(dc_, bmp_);
    RECT r{0, 0, w, h};
    FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
    DeleteDC(screen_);
  }
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
  // The pixels of one colour as a picture: '#' where it is, '.' elsewhere.
  std::string Map(COLORREF c, RECT r) const {
    std::string s;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) s += GetPixel(dc_, x, y) == c ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) n += GetPixel(dc_, x, y) == c;
    return n;
  }

 private:
  int w_, h_;
  HDC screen_, dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

TEST(Shapes, FillRectCoversLeftTopButNotRightBottom) {
  Canvas c(20, 20);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{2, 3, 7, 9};
  FillRect(c.dc(), &r, red);
  EXPECT_EQ(c.at(2, 3), kRed);
  EXPECT_EQ(c.at(6, 8), kRed);
  EXPECT_EQ(c.at(7, 8), kWhite);
  EXPECT_EQ(c.at(6, 9), kWhite);
  EXPECT_EQ(c.Count(kRed), 5 * 6);
  DeleteObject(red);
}

TEST(Shapes, LineToOmitsItsLastPixel) {
  Canvas c(12, 6);
  MoveToEx(c.dc(), 1, 2, nullptr);
  LineTo(c.dc(), 6, 2);
  EXPECT_EQ(c.Map(kBlack, RECT{0, 2, 8, 3}), ".#####..\n");
  POINT p{};
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 6);
  EXPECT_EQ(p.y, 2);
}

TEST(Shapes, DiagonalLineIsOnePixelPerStep) {
  Canvas c(8, 8);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 5, 5);
  EXPECT_EQ(c.Map(kBlack, RECT{0, 0, 6, 6}), "#.....\n.#....\n..#...\n...#..\n....#.\n......\n");
}

TEST(Shapes, RectangleOutlineAndInterior) {
  Canvas c(10, 8);
  HBRUSH blue = CreateSolidBrush(kBlue);
  HGDIOBJ old = SelectObject(c.dc(), blue);
  Rectangle(c.dc(), 1, 1, 7, 6);
  SelectObject(c.dc(), old);
  EXPECT_EQ(c.Map(kBlack, RECT{0, 0, 8, 7}),
            "........\n"
            ".######.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".#....#.\n"
            ".######.\n"
            "........\n");
  EXPECT_EQ(c.Count(kBlue), 4 * 3);
  DeleteObject(blue);
}

TEST(Shapes, RectangleWithNullPenFillsOnePixelLess) {
  Canvas c(10, 10);
  HGDIOBJ oldPen = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Rectangle(c.dc(), 2, 2, 6, 6);
  SelectObject(c.dc(), oldPen);
  SelectObject(c.dc(), oldBrush);
  EXPECT_EQ(c.Count(kBlack), 3 * 3);
}

TEST(Shapes, DashedPenLeavesGapsFilledByBackgroundWhenOpaque) {
  struct Case {
    int bkMode;
    COLORREF gap;
  };
  for (Case k : {Case{TRANSPARENT, kWhite}, Case{OPAQUE, kBlue}}) {
    Canvas c(40, 3);
    HPEN pen = CreatePen(PS_DASH, 1, kRed);
    HGDIOBJ old = SelectObject(c.dc(), pen);
    SetBkMode(c.dc(), k.bkMode);
    SetBkColor(c.dc(), kBlue);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 30, 1);
    SelectObject(c.dc(), old);
    DeleteObject(pen);
    // Dash 18 on, 6 off.
    for (int x = 0; x < 18; ++x) EXPECT_EQ(c.at(x, 1), kRed) << x;
    for (int x = 18; x < 24; ++x) EXPECT_EQ(c.at(x, 1), k.gap) << x;
    for (int x = 24; x < 30; ++x) EXPECT_EQ(c.at(x, 1), kRed) << x;
    EXPECT_EQ(c.at(30, 1), kWhite);
  }
}

TEST(Shapes, ThinLinesKeepToAComplexClipRegionAndTheViewport) {
  // Solid and dashed (opaque gaps) one-pixel lines, steep, flat and
  // backwards, drawn once freely and once through a clip region with a
  // hole: inside the region the pixels are the same, outside it nothing
  // changes. (The points stay near the region: lines reaching far beyond
  // it are cut first and may step differently.)
  struct Case {
    int style;
    POINT viewport;
  };
  const POINT path[] = {{2, 2}, {25, 9}, {4, 27}, {25, 27}, {24, 2}, {11, 26}};
  for (Case k : {Case{PS_SOLID, {0, 0}}, Case{PS_DASH, {0, 0}}, Case{PS_SOLID, {1, 1}}, Case{PS_DOT, {-1, 1}}}) {
    Canvas free(30, 30), clipped(30, 30);
    for (Canvas* c : {&free, &clipped}) {
      HPEN pen = CreatePen(k.style, 1, kRed);
      HGDIOBJ old = SelectObject(c->dc(), pen);
      SetBkMode(c->dc(), OPAQUE);
      SetBkColor(c->dc(), kBlue);
      if (c == &clipped) {
        IntersectClipRect(c->dc(), 3, 4, 24, 26);
        ExcludeClipRect(c->dc(), 10, 10, 16, 15);
      }
      SetViewportOrgEx(c->dc(), k.viewport.x, k.viewport.y, nullptr);
      Polyline(c->dc(), path, 6);
      SetViewportOrgEx(c->dc(), 0, 0, nullptr);
      SelectObject(c->dc(), old);
      DeleteObject(pen);
    }
    SelectClipRgn(clipped.dc(), nullptr);
    int inside = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        bool in = x >= 3 && x < 24 && y >= 4 && y < 26 && !(x >= 10 && x < 16 && y >= 10 && y < 15);
        COLORREF want = in ? free.at(x, y) : kWhite;
        if (in && want != kWhite) ++inside;
        EXPECT_EQ(clipped.at(x, y), want) << "style " << k.style << " at " << x << "," << y;
      }
    EXPECT_GT(inside, 20) << "style " << k.style;
  }
}

TEST(Shapes, WidePenIsSolidAndCentredOnTheLine) {
  Canvas c(20, 11);
  HPEN pen = CreatePen(PS_DOT, 3, kBlue);
  HGDIOBJ old = SelectObject(c.dc(), pen);
  MoveToEx(c.dc(), 5, 5, nullptr);
  LineTo(c.dc(), 15, 5);
  SelectObject(c.dc(), old);
  DeleteObject(pen);
  for (int x = 6; x < 15; ++x) {
    EXPECT_EQ(c.at(x, 4), kBlue) << x;
    EXPECT_EQ(c.at(x, 5), kBlue) << x;
    EXPECT_EQ(c.at(x, 6), kBlue) << x;
    EXPECT_EQ(c.at(x, 3), kWhite) << x;
    EXPECT_EQ(c.at(x, 7), kWhite) << x;
  }
}

TEST(Shapes, EllipseStaysInsideItsBox) {
  Canvas c(30, 30);
  HGDIOBJ old = SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(c.dc(), 5, 5, 25, 21);
  SelectObject(c.dc(), old);
  int minX = 99, minY = 99, maxX = -1, maxY = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      if (c.at(x, y) == kBlack) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  EXPECT_EQ(minX, 5);
  EXPECT_EQ(maxX, 24);
  EXPECT_EQ(minY, 5);
  EXPECT_EQ(maxY, 20);
  EXPECT_EQ(c.at(15, 13), kBlack);
  EXPECT_EQ(c.at(5, 5), kWhite);  // corners stay free
}

TEST(Shapes, PolygonFillsAlternateAndWinding) {
  // A pentagram: the centre is outside with ALTERNATE, inside with WINDING.
  POINT star[5] = {{20, 2}, {32, 38}, {1, 15}, {39, 15}, {8, 38}};
  for (int mode : {ALTERNATE, WINDING}) {
    Canvas c(40, 40);
    HGDIOBJ oldPen = SelectObject(c.dc(), GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.dc(), mode);
    Polygon(c.dc(), star, 5);
    SelectObject(c.dc(), oldPen);
    SelectObject(c.dc(), oldBrush);
    EXPECT_EQ(c.at(20, 22), mode == WINDING ? kBlack : kWhite);
    EXPECT_EQ(c.at(20, 8), kBlack);
  }
}

TEST(Shapes, PieAndArcRunCounterClockwise) {
  Canvas c(41, 41);
  HGDIOBJ oldBrush = SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  // From the right (3 o'clock) counter-clockwise to the top: the upper right quarter.
  Pie(c.dc(), 0, 0, 41, 41, 40, 20, 20, 0);
  SelectObject(c.dc(), oldBrush);
  EXPECT_EQ(c.at(30, 10), kBlack);
  EXPECT_EQ(c.at(10, 10), kWhite);
  EXPECT_EQ(c.at(30, 30), kWhite);
  EXPECT_EQ(c.at(10, 30), kWhite);
}

TEST(Shapes, ClippingHolds) {
  Canvas c(20, 20);
  HBRUSH red = CreateSolidBrush(kRed);
  IntersectClipRect(c.dc(), 5, 5, 10, 10);
  ExcludeClipRect(c.dc(), 7, 7, 8, 8);
  RECT all{0, 0, 20, 20};
  FillRect(c.dc(), &all, red);
  EXPECT_EQ(c.Count(kRed), 25 - 1);
  // Pixels outside the clip region can't be read through it.
  EXPECT_EQ(c.at(7, 7), CLR_INVALID);
  RECT box{};
  EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 10);
  // Removing the clip region paints everything again.
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(c.at(7, 7), kWhite);
  FillRect(c.dc(), &all, red);
  EXPECT_EQ(c.Count(kRed), 400);
  DeleteObject(red);
}

TEST(Shapes, SaveAndRestoreBringBackClipAndObjects) {
  Canvas c(10, 10);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  int level = SaveDC(c.dc());
  EXPECT_EQ(level, 1);
  SelectObject(c.dc(), pen);
  SetTextColor(c.dc(), kBlue);
  IntersectClipRect(c.dc(), 0, 0, 2, 2);
  EXPECT_TRUE(RestoreDC(c.dc(), -1));
  EXPECT_EQ(GetTextColor(c.dc()), kBlack);
  EXPECT_EQ(GetCurrentObject(c.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  RECT box{};
  GetClipBox(c.dc(), &box);
  EXPECT_EQ(box.right, 10);
  EXPECT_FALSE(RestoreDC(c.dc(), 1));  // nothing saved any more
  DeleteObject(pen);
}

TEST(Shapes, MapModesScaleLogicalUnits) {
  Canvas c(100, 100);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(c.dc(), 10, 10, nullptr);
  SetViewportExtEx(c.dc(), 50, 50, nullptr);
  SetViewportOrgEx(c.dc(), 10, 0, nullptr);
  RECT r{1, 1, 3, 2};
  HBRUSH red = CreateSolidBrush(kRed);
  FillRect(c.dc(), &r, red);
  DeleteObject(red);
  POINT p{2, 2};
  LPtoDP(c.dc(), &p, 1);
  EXPECT_EQ(p.x, 20);
  EXPECT_EQ(p.y, 10);
  DPtoLP(c.dc(), &p, 1);
  EXPECT_EQ(p.x, 2);
  // Probe in device pixels.
  SetMapMode(c.dc(), MM_TEXT);
  SetViewportOrgEx(c.dc(), 0, 0, nullptr);
  EXPECT_EQ(c.at(15, 5), kRed);
  EXPECT_EQ(c.at(24, 9), kRed);
  EXPECT_EQ(c.at(25, 9), kWhite);
  EXPECT_EQ(c.at(14, 5), kWhite);
  // Isotropic mode keeps both scales equal (the smaller one).
  SetMapMode(c.dc(), MM_ISOTROPIC);
  SetWindowExtEx(c.dc(), 100, 100, nullptr);
  SetViewportExtEx(c.dc(), 50, 200, nullptr);
  SIZE vp{};
  GetViewportExtEx(c.dc(), &vp);
  EXPECT_EQ(vp.cx, 50);
  EXPECT_EQ(vp.cy, 50);
}

TEST(Shapes, InvertAndFocusRectAreTheirOwnUndo) {
  Canvas c(10, 10);
  RECT r{2, 2, 8, 8};
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.at(2, 2), kBlack);
  EXPECT_EQ(c.at(3, 2), kWhite);
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.Count(kWhite), 100);
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.Count(kBlack), 36);
  InvertRect(c.dc(), &r);
  EXPECT_EQ(c.Count(kWhite), 100);
}

TEST(Shapes, XorPenDrawsAndErases) {
  Canvas c(10, 4);
  HBRUSH blue = CreateSolidBrush(kBlue);
  RECT r{0, 0, 10, 4};
  FillRect(c.dc(), &r, blue);
  HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
  HGDIOBJ old = SelectObject(c.dc(), pen);
  SetROP2(c.dc(), R2_XORPEN);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 10, 1);
  EXPECT_EQ(c.at(3, 1), RGB(255, 255, 0));
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 10, 1);
  EXPECT_EQ(c.at(3, 1), kBlue);
  SelectObject(c.dc(), old);
  DeleteObject(pen);
  DeleteObject(blue);
}

TEST(Shapes, HatchBrushUsesBackgroundOnlyWhenOpaque) {
  for (int mode : {TRANSPARENT, OPAQUE}) {
    Canvas c(16, 16);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
    SetBkMode(c.dc(), mode);
    SetBkColor(c.dc(), kBlue);
    RECT r{0, 0, 16, 16};
    FillRect(c.dc(), &r, hatch);
    DeleteObject(hatch);
    EXPECT_EQ(c.Count(kRed), 2 * (16 + 16) - 4);
    EXPECT_EQ(c.Count(mode == OPAQUE ? kBlue : kWhite), 256 - (2 * 32 - 4));
  }
}

// Shapes reaching far beyond the bitmap are cut to what can show (and cost
// no more than that).
TEST(Shapes, FarAwayCoordinatesAreCut) {
  Canvas c(100, 100);
  MoveToEx(c.dc(), -2000000000, 50, nullptr);
  LineTo(c.dc(), 2000000000, 50);
  EXPECT_EQ(c.Count(kBlack), 100);
  MoveToEx(c.dc(), -20000000, -20000000, nullptr);
  LineTo(c.dc(), 20000000, 20000000);
  EXPECT_EQ(c.at(30, 30), kBlack);
  EXPECT_EQ(c.at(30, 31), kWhite);
  RECT huge{-2000000000, 60, 2000000000, 70};
  FillRect(c.dc(), &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.at(0, 65), kBlack);
  EXPECT_EQ(c.at(99, 69), kBlack);
  // A triangle whose far corners are millions of pixels away: its edges
  // still pass where they should.
  POINT tri[3] = {{-100000000, 90}, {100000000, 90}, {0, 80}};
  HGDIOBJ oldBrush = SelectObject(c.dc(), GetStockObject(GRAY_BRUSH));
  HGDIOBJ oldPen = SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Polygon(c.dc(), tri, 3);
  EXPECT_EQ(c.at(50, 85), RGB(128, 128, 128));
  EXPECT_EQ(c.at(50, 79), kWhite);
  Rectangle(c.dc(), -2000000000, 92, 2000000000, 2000000000);
  EXPECT_EQ(c.at(50, 95), RGB(128, 128, 128));
  SelectObject(c.dc(), oldPen);
  SelectObject(c.dc(), oldBrush);
  EXPECT_TRUE(Ellipse(c.dc(), -2000000000, -2000000000, 2000000000, 2000000000));
  // A blit onto an enormous rectangle samples only the visible part.
  Canvas src(2, 2);
  SetPixel(src.dc(), 0, 0, kRed);
  SetPixel(src.dc(), 1, 1, kBlue);
  EXPECT_TRUE(StretchBlt(c.dc(), 0, 0, 2000000, 2000000, src.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(c.at(99, 99), kRed);
  HRGN r = CreateEllipticRgn(-2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  DeleteObject(r);
}

TEST(Regions, CombineAndQuery) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), SIMPLEREGION);
  RECT box{};
  GetRgnBox(r, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(CombineRgn(r, a, b, RGN_OR), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(r, 12, 12));
  EXPECT_FALSE(PtInRegion(r, 12, 2));
  EXPECT_EQ(CombineRgn(r, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(r, a, b, RGN_XOR), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(r, 7, 7));
  HRGN e = CreateEllipticRgn(0, 0, 10, 10);
  EXPECT_TRUE(PtInRegion(e, 5, 5));
  EXPECT_FALSE(PtInRegion(e, 0, 0));
  OffsetRgn(e, 100, 0);
  EXPECT_TRUE(PtInRegion(e, 105, 5));
  for (HRGN h : {a, b, r, e}) EXPECT_TRUE(DeleteObject(h));
  // A deleted handle is dead.
  EXPECT_EQ(GetRgnBox(a, &box), ERROR);
}

TEST(Objects, StockObjectsSurviveDeletionAndStaleHandlesFail) {
  HGDIOBJ white = GetStockObject(WHITE_BRUSH);
  EXPECT_TRUE(DeleteObject(white));
  LOGBRUSH lb{};
  EXPECT_EQ(GetObject(white, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbColor, kWhite);
  HPEN pen = CreatePen(PS_SOLID, 2, kRed);
  LOGPEN lp{};
  EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), static_cast<int>(sizeof(lp)));
  EXPECT_EQ(lp.lopnWidth.x, 2);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), 0);
  EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST(Objects, ObjectDeletedWhileSelectedKeepsDrawing) {
  Canvas c(10, 3);
  HPEN pen = CreatePen(PS_SOLID, 1, kRed);
  SelectObject(c.dc(), pen);
  DeleteObject(pen);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 5, 1);
  EXPECT_EQ(c.at(2, 1), kRed);
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
}

TEST(Blits, BitBltCopiesAndRasterOperationsCombine) {
  Canvas src(10, 10), dst(10, 10);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT r{0, 0, 5, 5};
  FillRect(src.dc(), &r, red);
  EXPECT_TRUE(BitBlt(dst.dc(), 2, 2, 6, 6, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.at(2, 2), kRed);
  EXPECT_EQ(dst.at(6, 6), kRed);
  EXPECT_EQ(dst.at(7, 7), kWhite);
  EXPECT_EQ(dst.at(1, 1), kWhite);
  // SRCAND with red over blue gives black; DSTINVERT inverts.
  HBRUSH blue = CreateSolidBrush(kBlue);
  RECT all{0, 0, 10, 10};
  FillRect(dst.dc(), &all, blue);
  BitBlt(dst.dc(), 0, 0, 5, 5, src.dc(), 0, 0, SRCAND);
  EXPECT_EQ(dst.at(1, 1), kBlack);
  PatBlt(dst.dc(), 0, 0, 10, 10, DSTINVERT);
  EXPECT_EQ(dst.at(1, 1), kWhite);
  EXPECT_EQ(dst.at(8, 8), RGB(255, 255, 0));
  // StretchBlt doubles a 5 x 5 block to 10 x 10.
  StretchBlt(dst.dc(), 0, 0, 10, 10, src.dc(), 0, 0, 5, 5, SRCCOPY);
  EXPECT_EQ(dst.Count(kRed), 100);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST(Blits, MonochromeBitmapsTakeTheColoursOfTheContext) {
  // A 1-bit mask: left half black (0), right half white (1).
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP bits = CreateBitmap(8, 2, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mono, bits);
  BITMAP bm{};
  GetObject(bits, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  RECT right{4, 0, 8, 2};
  FillRect(mono, &right, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Canvas dst(8, 2);
  SetTextColor(dst.dc(), kRed);
  SetBkColor(dst.dc(), kBlue);
  BitBlt(dst.dc(), 0, 0, 8, 2, mono, 0, 0, SRCCOPY);
  EXPECT_EQ(dst.at(1, 0), kRed);
  EXPECT_EQ(dst.at(6, 1), kBlue);
  // Colour into monochrome: the source background colour becomes white.
  SetBkColor(dst.dc(), kRed);
  BitBlt(mono, 0, 0, 8, 2, dst.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mono, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(mono, 6, 0), kBlack);
  SelectObject(mono, old);
  DeleteObject(bits);
  DeleteDC(mono);
}

TEST(Blits, BitmapSelectedIntoOneContextOnly) {
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(a, 4, 4);
  EXPECT_NE(SelectObject(a, bmp), nullptr);
  EXPECT_EQ(SelectObject(b, bmp), nullptr);
  DeleteDC(a);
  EXPECT_NE(SelectObject(b, bmp), nullptr);
  DeleteDC(b);
  DeleteObject(bmp);
}

TEST(Blits, DibRoundTrip) {
  Canvas c(3, 2);
  SetPixel(c.dc(), 0, 0, kRed);
  SetPixel(c.dc(), 2, 1, kBlue);
  HBITMAP bmp = static_cast<HBITMAP>(GetCurrentObject(c.dc(), OBJ_BITMAP));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 3;
  bi.bmiHeader.biHeight = 2;  // bottom-up
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  std::vector<BYTE> rows(2 * 12);
  EXPECT_EQ(GetDIBits(c.dc(), bmp, 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
  // Bottom row first: its last pixel is blue (B, G, R order).
  EXPECT_EQ(rows[6], 255);
  EXPECT_EQ(rows[8], 0);
  // The top row's first pixel is red.
  EXPECT_EQ(rows[12 + 2], 255);
  HBITMAP copy = CreateCompatibleBitmap(c.dc(), 3, 2);
  EXPECT_EQ(SetDIBits(c.dc(), copy, 0, 2, rows.data(), &bi, DIB_RGB_COLORS), 2);
  HDC m = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(m, copy);
  EXPECT_EQ(GetPixel(m, 0, 0), kRed);
  EXPECT_EQ(GetPixel(m, 2, 1), kBlue);
  EXPECT_EQ(GetPixel(m, 1, 1), kWhite);
  SelectObject(m, old);
  DeleteDC(m);
  DeleteObject(copy);
}

}  // namespace
