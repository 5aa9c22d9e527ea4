// The basic figures (lines, shapes, texts, titles) as the calls they make
// on the controls, and a picture of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SketchTool.h"
#include "kesugdi.h"
#include "vistrel2d.h"
#include "vistrel3d.h"
#include "winhost.h"

namespace {

// Runs the toolkit's plain 2D figures against one 2D control and compares the exact text and order
// of the calls that arrive there. The main test is a table: each row changes a style, draws one
// figure and lists the calls expected. Calls() empties the log as it reads, which is what keeps
// the rows apart on the shared control. The other tests look at point counts, the position of an
// aligned text, and a picture for viewing.
class BasicFiguresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KesuResetWindowSystem();
    previousLog_ = KesuSetWindowLogSink([](const std::string&) {});
    ASSERT_TRUE(host_.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(v2_.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host_, 21345));
    tool_.ResetStyles();
  }
  void TearDown() override {
    v2_.DestroyWindow();
    host_.DestroyWindow();
    KesuSetWindowLogSink(std::move(previousLog_));
    KesuResetWindowSystem();
  }
  // Reading also clears the log, so a second call returns just what was drawn in between. A result
  // may be dropped on purpose to discard earlier calls.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    for (const auto& r : vistrel2d::CallLog(v2_.m_hWnd)) out.push_back(r.Text());
    vistrel2d::ClearCallLog(v2_.m_hWnd);
    return out;
  }

  CWnd host_;
  CVistrel2D v2_;
  CSketchTool tool_;
  KesuWindowLogSink previousLog_;
};

TEST_F(BasicFiguresTest, EachFigureMakesItsCallsInOrder) {
  struct Case {
    const char* what;
    std::function<void(CSketchTool&, CVistrel2D*)> draw;
    std::vector<std::string> calls;
  };
  // In the logged SetPen the first value is the colour, the third the fill kind and the fourth the
  // flag. After ResetStyles these are 0, 3 and 1, and kind 3 gives the rectangle no fill pass.
  const Case cases[] = {
      {"rectangle without fill: one outline between two pens",
       [](CSketchTool& t, CVistrel2D* c) { t.DrawRectangle2D(c, 0, 0, 2, 1); },
       {"SetPen(0, 0, 3, 1)", "DrawRectangle(0, 0, 2, 1)", "SetPen(0, 0, 3, 1)"}},
      {"rectangle filled: the fill pass in the fill colour first",
       [](CSketchTool& t, CVistrel2D* c) {
         t.m_Style.fillColor = 0xFF;
         // Kind 0 turns the fill pass on. The outline pass then switches to kind 3, and the
         // closing SetPen brings back line colour 0 with the style's own kind 0.
         t.m_Style.fillKind = 0;
         t.m_Style.penFlag = 5;
         t.DrawRectangle2D(c, 0, 0, 2, 1);
       },
       // The flag goes as an automation BOOL: the control gets 1.
       {"SetPen(255, 0, 0, 1)", "DrawRectangle(0, 0, 2, 1)", "SetPen(0, 0, 3, 1)", "DrawRectangle(0, 0, 2, 1)",
        "SetPen(0, 0, 0, 1)"}},
      {"empty polygon: both passes with count 0",
       [](CSketchTool& t, CVistrel2D* c) {
         t.m_Style.fillKind = 0;
         t.m_Style.penFlag = 5;
         // Unlike the rectangle, the polygon ends with its outline: no SetPen follows to restore
         // the pen.
         t.DrawPolygon2D(c, {});
       },
       {"SetPen(0, 0, 0, 1)", "DrawPolygon(0, &, &)", "SetPen(0, 0, 3, 1)", "DrawPolygon(0, &, &)"}},
      {"circle: always a fill pass, then restored twice",
       [](CSketchTool& t, CVistrel2D* c) {
         // The fill kind stays at 3 here, and the pass in colour 128 is made all the same. The
         // size is a diameter: 2 around (1, 1) puts the arc's start at (2, 1).
         t.m_Style.fillColor = 0x80;
         t.DrawCircle2D(c, 1, 1, 2);
       },
       {"SetPen(128, 0, 3, 1)", "DrawArc(1, 1, 2, 1, 2, 1)", "SetPen(0, 0, 3, 1)", "DrawArc(1, 1, 2, 1, 2, 1)",
        "SetPen(0, 0, 3, 1)", "SetPen(0, 0, 3, 1)"}},
      {"text with an id: annotation colour and flag 1",
       [](CSketchTool& t, CVistrel2D* c) {
         t.m_Style.penFlag = 0;
         t.DrawText2D(c, XY{1, 2}, "h", 7);
         // The lambda runs a second time with a null control, where the style is not checked.
         if (c) {
           EXPECT_EQ(t.m_Style.penFlag, 0);
         }
       },
       {"SetItemId(7, 2)", "SetPen(12599360, 0, 3, 1)", "DrawText(1, 2, 0, 1, \"h\")", "SetItemId(0, 0)"}},
      {"text without an id: the line colour",
       [](CSketchTool& t, CVistrel2D* c) {
         // 9 reaches the control as 1 and also comes back into the style as 1, so the original
         // number is lost.
         t.m_Style.penFlag = 9;
         t.DrawRotatedText2D(c, 90, XY{1, 2}, "h", 0);
         if (c) {
           EXPECT_EQ(t.m_Style.penFlag, 1) << "restored as 0 or 1";
         }
       },
       {"SetItemId(0, 0)", "SetPen(0, 0, 3, 1)", "DrawText(1, 2, 90, 1, \"h\")", "SetItemId(0, 0)"}},
      {"title with the style's size, no refresh",
       [](CSketchTool& t, CVistrel2D* c) { t.DrawTitle2D(c, "Schnitt", 36, false); },
       {"SetPen(16777215, 4, 3, 0)", "DrawRectangle(0, 0, 1, 0)", "SetTitle(\"Schnitt\", 36, 16)"}},
  };
  for (const Case& c : cases) {
    // A new tool for each row, because the rows change m_Style and would otherwise pass their
    // colours and flags on to the next.
    CSketchTool t;
    t.ResetStyles();
    Calls();
    c.draw(t, &v2_);
    EXPECT_EQ(Calls(), c.calls) << c.what;
    CSketchTool none;
    none.ResetStyles();
    c.draw(none, nullptr);  // a null control: nothing, no crash
  }
}

TEST_F(BasicFiguresTest, PolygonsTakeAnyNumberOfPointsAndAlignedTextsMove) {
  XYVector many;
  // The last angle is 1499 * 0.004 = 5.996, short of a full turn, so the outline is open. 3000
  // values are 1500 x, y pairs: no closing point is added.
  for (int i = 0; i < 1500; ++i) many.push_back(XY{std::cos(i * 0.004), std::sin(i * 0.004)});
  tool_.DrawPolygon2D(&v2_, many);
  auto items = vistrel2d::Items(v2_.m_hWnd);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].args.size(), 3000u);

  double w = tool_.GetTextWidth2D(&v2_, "Wand", -1);
  // Drops whatever measuring the text has logged, so the search below sees the aligned text's
  // calls alone.
  vistrel2d::ClearCallLog(v2_.m_hWnd);
  tool_.DrawAlignedText2D(&v2_, XY{100, 5}, 0x22, "Wand", 0);
  auto log = vistrel2d::CallLog(v2_.m_hWnd);
  bool found = false;
  for (const auto& r : log) {
    if (r.method == "DrawText") {
      // Alignment 0x22 moves the text's start left of the anchor by one and a half text widths.
      EXPECT_NEAR(r.args[0].dblVal, 100 - 1.5 * w, 1e-9);
      found = true;
    }
  }
  // Without this flag the test would pass if no DrawText had been logged, since the loop would
  // compare nothing.
  EXPECT_TRUE(found);
}

TEST_F(BasicFiguresTest, GalleryOfTheBasicFigures) {
  tool_.SetupView2D(&v2_, 0, 0, 20, 12, 4, nullptr, TRUE, TRUE);
  tool_.SetLine2D(&v2_, 0, 0);
  tool_.SetFill2D(&v2_, 0x80C0FF, 0);
  tool_.DrawRectangle2D(&v2_, 1, 1, 6, 5);
  tool_.SetFill2D(&v2_, 0x40A040, 1);
  tool_.DrawPolygon2D(&v2_, XYVector{{8, 1}, {13, 1}, {12, 5}, {9, 4}});
  tool_.SetFill2D(&v2_, 0xC04040, 0);
  // Diameter 4 around (16.5, 3) covers y from 1 to 5, level with the rectangle and the polygon
  // beside it.
  tool_.DrawCircle2D(&v2_, 16.5, 3, 4);
  tool_.SetLine2D(&v2_, 0x0000C0, 0);
  tool_.DrawParabola2D(&v2_, XY{1, 7}, XY{4, 10}, XY{7, 7}, 10);
  tool_.DrawLine2D(&v2_, 8, 7, 13, 10);
  tool_.DrawText2D(&v2_, XY{1, 6}, "Rechteck", 0);
  tool_.DrawText2D(&v2_, XY{8, 6}, "Vieleck (Id 3)", 3);
  tool_.DrawRotatedText2D(&v2_, 90, XY{19.5, 6}, "gedreht", 0);
  tool_.DrawAlignedText2D(&v2_, XY{17, 8}, 0x20, "zentriert", 0);
  tool_.DrawTitle2D(&v2_, "Grundfiguren", 36, false);
  tool_.Finish2D(&v2_);
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(KesuRenderWindowToPng(v2_.m_hWnd, (folder / "sketch_basic_figures.png").string().c_str()));
  EXPECT_EQ(vistrel2d::RefusedCount(v2_.m_hWnd), 0);
}

}  // namespace
