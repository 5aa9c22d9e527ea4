// The sketch toolkit's style, view set-up, extents and small records,
// checked against the calls the 2D and 3D controls logged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SketchFixture.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winhost.h"

namespace {

// Tests in this group drive a CSketchTool and then read what the control recorded. A setter
// changes the tool's style and, when given a control, issues pen or style calls, which land in
// that control's call log as text. Calls2D returns that text and empties the log, so an expected
// list covers only what ran since the previous look. The 3D control keeps its own log, read
// directly and not cleared here. Several tests also pass a null control, which must leave the tool
// usable.
class SketchToolTest : public SketchFixture {
 protected:
  SketchToolTest() : SketchFixture(200, 100) {}
  // The 2D calls since the last look.
  std::vector<std::string> Calls2D() {
    // Reading and clearing go together. Tests therefore also call this with the result ignored,
    // just to drop entries left by set-up or by a previous case.
    std::vector<std::string> out;
    for (const auto& r : vistrel2d::CallLog(v2_.m_hWnd)) out.push_back(r.Text());
    vistrel2d::ClearCallLog(v2_.m_hWnd);
    return out;
  }
};

TEST_F(SketchToolTest, BothStylesStartAtTheDefaults) {
  CSketchTool fresh;  // even before ResetStyles nothing is left undefined
  for (const SketchStyle* s : {&tool_.m_Style, &tool_.m_SavedStyle, &fresh.m_Style}) {
    EXPECT_EQ(s->penFlag, 1);
    EXPECT_EQ(s->reflective, 1);
    EXPECT_EQ(s->solid, 1);
    EXPECT_EQ(s->lineColor, 0u);
    EXPECT_EQ(s->fillKind, 3);
    EXPECT_STREQ(s->fontName, "Arial");
    EXPECT_EQ(s->textHeight, 1.0f);
    EXPECT_EQ(s->fontSize, 16);
    EXPECT_EQ(s->annotationColor, 0xC04040u);
    EXPECT_EQ(s->symbolColor, 0x4040C0u);
    EXPECT_EQ(s->loadColor, 0xC04040u);
  }
}

TEST_F(SketchToolTest, SettersStoreAndReissueTheWholePenOrStyle) {
  struct Case {
    const char* what;
    std::function<void(CSketchTool&, CVistrel2D*)> set;
    std::vector<std::string> calls;
  };
  // The logged pen reads line colour, line kind, fill kind, pen flag, with colours in decimal: a
  // line of 0x80 and kind 2 gives SetPen(128, 2, 3, 1), where 3 and 1 are untouched defaults. The
  // fill colour is not part of the pen, so setting it to 0xFF still logs the default pen.
  const Case cases[] = {
      {"fill colour", [](CSketchTool& t, CVistrel2D* c) { t.SetFillColor2D(c, 0xFF); }, {"SetPen(0, 0, 3, 1)"}},
      {"fill", [](CSketchTool& t, CVistrel2D* c) { t.SetFill2D(c, 0xFF, 0); }, {"SetPen(0, 0, 0, 1)"}},
      {"line", [](CSketchTool& t, CVistrel2D* c) { t.SetLine2D(c, 0x80, 2); }, {"SetPen(128, 2, 3, 1)"}},
      {"colour and fill", [](CSketchTool& t, CVistrel2D* c) { t.SetColor2D(c, 0x80, TRUE); }, {"SetPen(128, 0, 3, 1)"}},
      {"line and fill", [](CSketchTool& t, CVistrel2D* c) { t.SetLineAndFill2D(c, 1, 1, 2, 0); }, {"SetPen(1, 1, 0, 1)"}},
      {"pen flag", [](CSketchTool& t, CVistrel2D* c) { t.SetPenFlag2D(c, 0); }, {"SetPen(0, 0, 3, 0)"}},
      {"text height", [](CSketchTool& t, CVistrel2D* c) { t.SetTextHeight2D(c, 0.5f, 12); }, {"SetPen(0, 0, 3, 1)"}},
      {"restore issues twice",
       [](CSketchTool& t, CVistrel2D* c) {
         // Written straight into the style, so nothing is logged for it. If the restore failed to
         // reset the colour, the pens would show 291 instead of 0.
         t.m_Style.lineColor = 0x123;
         t.RestoreDefaultStyle2D(c);
       },
       {"SetPen(0, 0, 3, 1)", "SetPen(0, 0, 3, 1)"}},
      {"item 7 takes the fixed pen", [](CSketchTool& t, CVistrel2D* c) { t.SetItemId2D(c, 7); },
       {"SetItemId(7, 2)", "SetPen(12599360, 0, 3, 1)"}},
      {"item 0 the style's pen",
       [](CSketchTool& t, CVistrel2D* c) {
         // A colour unlike the fixed pen's 12599360 (0xC04040) shows that item 0 draws with the
         // style, not with the fixed pen.
         t.m_Style.lineColor = 0xFF;
         t.SetItemId2D(c, 0);
       },
       {"SetItemId(0, 0)", "SetPen(255, 0, 3, 1)"}},
  };
  for (const Case& c : cases) {
    // A fresh tool for each case keeps one case's style from showing up in the next case's pen.
    CSketchTool t;
    t.ResetStyles();
    Calls2D();
    c.set(t, &v2_);
    EXPECT_EQ(Calls2D(), c.calls) << c.what;
    CSketchTool without;
    without.ResetStyles();
    c.set(without, nullptr);  // no control: only the style changes
  }
  // With no control nothing can be logged, so the stored fields are checked instead.
  tool_.SetFill2D(nullptr, 0xAB, 1);
  EXPECT_EQ(tool_.m_Style.fillColor, 0xABu);
  EXPECT_EQ(tool_.m_Style.fillKind, 1);

  // 3D: the whole style, twice on restore; white for -1.
  tool_.SetReflective3D(&v3_, 0);
  // Sent after the reflective flag was cleared: that the control still reports it as off shows
  // that the font call carries the whole style.
  tool_.SetFont3D(&v3_, "Courier New", 0.25f);
  auto style = Vistrel3DStyle(v3_.m_hWnd);
  EXPECT_FALSE(style.reflective);
  EXPECT_EQ(style.font, "Courier New");
  EXPECT_EQ(style.textHeight, 0.25f);
  // This log is never cleared here, so the restore is measured by its growth.
  size_t before = Vistrel3DCallLog(v3_.m_hWnd).size();
  tool_.RestoreDefaultStyle3D(&v3_);
  EXPECT_EQ(Vistrel3DCallLog(v3_.m_hWnd).size(), before + 2);
  // As a COLORREF, -1 is 0xFFFFFFFF; the control must receive 16777215, which is 0xFFFFFF.
  tool_.SetBackgroundColor3D(&v3_, static_cast<COLORREF>(-1));
  EXPECT_NE(Vistrel3DCallLog(v3_.m_hWnd).back().find("16777215"), std::string::npos)
      << Vistrel3DCallLog(v3_.m_hWnd).back();
}

TEST_F(SketchToolTest, SetupViewGivesTheTextHeightOfTheVisibleHeight) {
  struct Case {
    short width, height;
    double textHeight;
  };
  // The world window is 10 by 5. At 200 x 100 it fits exactly, and 4 percent of the visible height
  // 5 is 0.2. A square control must show 10 units of height to keep the width, which gives 0.4.
  for (const Case& c : {Case{200, 100, 0.2}, Case{100, 100, 0.4}}) {
    v2_.MoveControl(0, 0, c.width, c.height);
    CSketchTool t;
    t.ResetStyles();
    // Starts at a value the call cannot return here, so an output that was never written would
    // fail the comparison below.
    double out = -1;
    double h = t.SetupView2D(&v2_, 0, 0, 10, 5, 4, &out, TRUE, TRUE);
    EXPECT_NEAR(h, c.textHeight, 1e-9) << c.width;
    EXPECT_EQ(out, h);
    EXPECT_NEAR(t.m_Style.textHeight, c.textHeight, 1e-6);
    EXPECT_EQ(t.m_Style.lineColor, 0xFFFFFFu);
    EXPECT_EQ(t.m_Style.lineKind, 4);
    EXPECT_TRUE(vistrel2d::Items(v2_.m_hWnd).empty()) << "the auxiliary line and the pins are gone";
    vistrel2d::Rect w = vistrel2d::Visible(v2_.m_hWnd);
    EXPECT_NEAR(w.y2 - w.y1, c.width == 200 ? 5 : 10, 1e-3) << "the world window stays";
  }
  // Without the store flag the style's text height stays.
  CSketchTool t;
  t.ResetStyles();
  t.SetupView2D(&v2_, 0, 0, 10, 5, 4, nullptr, FALSE, TRUE);
  EXPECT_EQ(t.m_Style.textHeight, 1.0f);
  EXPECT_EQ(t.m_Style.lineKind, 4);
  EXPECT_EQ(t.SetupView2D(nullptr, 0, 0, 1, 1, 4, nullptr, TRUE, TRUE), 0.0);
}

TEST_F(SketchToolTest, VisibleExtentsFollowTheWindowsAspect) {
  // A hidden page has no client height: nothing to correct.
  v2_.MoveControl(0, 0, 200, 0);
  v2_.DrawLine(0, 0, 10, 5);
  XY lo{}, hi{};
  tool_.GetVisibleExtents2D(&v2_, &lo, &hi, FALSE);
  EXPECT_EQ(lo.x, 0);
  EXPECT_EQ(hi.x, 10);
  EXPECT_EQ(hi.y, 5);
  v2_.MoveControl(0, 0, 200, 100);
  v2_.Clear();
  // The line has no height at all. At 2:1 a width of 10 needs a height of 5, centred on y = 2,
  // hence -0.5 to 4.5.
  v2_.DrawLine(0, 2, 10, 2);
  tool_.GetVisibleExtents2D(&v2_, &lo, &hi, FALSE);
  EXPECT_NEAR(lo.y, -0.5, 1e-9) << "flat extents are heightened to the window's 2:1";
  EXPECT_NEAR(hi.y, 4.5, 1e-9);
  EXPECT_EQ(lo.x, 0);
  EXPECT_EQ(hi.x, 10);
  // So a flat sketch still gets texts of its share of the visible height.
  CSketchTool flat;
  flat.ResetStyles();
  EXPECT_NEAR(flat.SetupView2D(&v2_, 0, 2, 10, 2, 4, nullptr, TRUE, TRUE), 0.2, 1e-9);
  // Pinning keeps the caller's colour and kind.
  tool_.m_Style.lineColor = 0x00FF00;
  tool_.m_Style.lineKind = 2;
  v2_.Clear();
  // Here the width is what grows: a height of 10 at 2:1 needs a width of 20, centred on x = 5,
  // hence -5 to 15.
  v2_.DrawLine(0, 0, 10, 10);
  tool_.GetVisibleExtents2D(&v2_, &lo, &hi, TRUE);
  EXPECT_NEAR(lo.x, -5, 1e-9);
  EXPECT_NEAR(hi.x, 15, 1e-9);
  EXPECT_EQ(tool_.m_Style.lineColor, 0x00FF00u);
  EXPECT_EQ(tool_.m_Style.lineKind, 2);
  EXPECT_EQ(vistrel2d::CurrentPen(v2_.m_hWnd).colour, 0x00FF00);
  EXPECT_NEAR(tool_.GetVisibleWidth2D(nullptr), 0, 0);
  EXPECT_EQ(GetExtentsMax2D(nullptr).x, 0);
}

TEST_F(SketchToolTest, BrickPatternsFillTheRectangleInARunningBond) {
  struct Case {
    const char* what;
    double height, length, joint;
    size_t bricks;
    double firstLength;
  };
  // All cases fill a rectangle 10 wide and 3 high. With height 1 and no joint there are three
  // rows: bricks of length 2 give 5 in the first and 6 in each of the others, while length 20 is
  // cut to the full width of 10.
  const Case cases[] = {
      {"length 0", 1, 0, 0.1, 0, 0},
      {"negative length: twice the height", 1, -3, 0, 5 + 6 + 6, 2},
      {"longer than the rectangle: one per row", 1, 20, 0, 3, 10},
      {"negative height never ends: none", -1, 2, 0.1, 0, 0},
      {"negative joint never ends: none", 1, 2, -0.1, 0, 0},
  };
  for (const Case& c : cases) {
    auto bricks = MakeBrickPattern(0, 0, 10, 3, c.height, c.length, c.joint);
    EXPECT_EQ(bricks.size(), c.bricks) << c.what;
    if (!bricks.empty()) {
      EXPECT_NEAR(bricks[0].p2.x - bricks[0].p1.x, c.firstLength, 1e-9) << c.what;
    }
  }
  // Rows: the first starts at xmin with a whole brick, the second at s0.
  auto bricks = MakeBrickPattern(0, 0, 10, 2, 1, 4, 0);
  // The first row holds 4 + 4 + 2, so index 3 opens the second row; the size must be known before
  // indexing that far.
  ASSERT_GE(bricks.size(), 4u);
  EXPECT_EQ(bricks[0].p2.x, 4);
  EXPECT_EQ(bricks[3].p1.y, 1);
  EXPECT_EQ(bricks[3].p2.x, 1) << "s0 = (10 - 2 x 4) / 2";
}

TEST_F(SketchToolTest, RecordsKeepTheirValues) {
  // The factor 10 scales the stored values only. Minimum, maximum and extent come from the
  // unscaled input: 3 - (-2) = 5.
  SketchSeries s(1, "N", {-2, 3}, 10);
  EXPECT_EQ(s.values, (std::vector<double>{-20, 30}));
  EXPECT_EQ(s.minimum, -2);
  EXPECT_EQ(s.maximum, 3);
  EXPECT_EQ(s.extent, 5);
  SketchSeries empty(1, "N", {}, 2);
  EXPECT_EQ(empty.extent, 0);
  // An empty text is replaced by the value with two decimals, while a given text is kept as it is.
  EXPECT_EQ(SketchBar(0, 0, "a", 1.5, "", "").valueText, "1.50");
  EXPECT_EQ(SketchValueRecord(1, 2, 3, "t", 1.5, "").valueText, "1.50");
  EXPECT_EQ(SketchValueRecord(1, 2, 3, "t", 1.5, "x").valueText, "x");
  // The second and third arguments change places in the array, so v[1] is 3 and v[2] is 2.
  SketchSixValues six(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(six.v[1], 3);
  EXPECT_EQ(six.v[2], 2);
}

TEST_F(SketchToolTest, ContoursAreRegisteredAndAnEmptyOutlineRaises) {
  int id = tool_.RegisterContour3D(&v3_, XYVector{{0, 0}, {1, 0}, {1, 1}});
  EXPECT_NE(id, 0);
  ASSERT_EQ(tool_.m_Contours.size(), 1u);
  EXPECT_EQ(tool_.m_Contours[0].id, id);
  bool raised = false;
  try {
    tool_.RegisterContour3D(&v3_, XYVector{});
  } catch (CException* e) {
    raised = true;
    // MFC exceptions are caught by pointer, and the handler must release them through Delete.
    e->Delete();
  }
  EXPECT_TRUE(raised);
}

TEST_F(SketchToolTest, TheTitlePageShowsOnlyItsTitle) {
  Calls2D();
  DrawTitlePage2D(&v2_, "Keine Ergebnisse");
  // The order matters: the white line is drawn before ZoomExtents so that there is something to
  // fit the view to.
  EXPECT_EQ(Calls2D(), (std::vector<std::string>{"Clear()", "SetPen(16777215, 3, 3, 1)", "DrawLine(0, 0, 1, 1)",
                                                 "ZoomExtents()", "SetPen(16777215, 4, 3, 0)",
                                                 "DrawRectangle(0, 0, 1, 0)", "SetTitle(\"Keine Ergebnisse\", 4, 16)",
                                                 "Refresh()", "SetZoomWindow(0, 0, 0, 0)"}));
  DrawTitlePage2D(nullptr, "x");
}

}  // namespace
