// Pictures of the page that shows only a title and of a brick wall laid out
// by the running bond, for a person to look at, with the drawing checked
// through the control's display list.
#include <gtest/gtest.h>

#include <string>

#include "SketchFixture.h"
#include "vistrel2d.h"

namespace {

class TitleAndBrickGallery : public SketchFixture {
 protected:
  TitleAndBrickGallery() : SketchFixture(400, 300) {}
};

TEST_F(TitleAndBrickGallery, TheTitlePageShowsItsTitleAndNothingElseThatInks) {
  DrawTitlePage2D(&v2_, "Keine Rechenergebnisse");
  EXPECT_EQ(vistrel2d::GetTitle(v2_.m_hWnd).text, "Keine Rechenergebnisse");
  // Only the white pin line and the zero-height rectangle: nothing that inks.
  for (const auto& item : vistrel2d::Items(v2_.m_hWnd)) EXPECT_EQ(item.pen.colour & 0xFFFFFF, 0xFFFFFF);
  SavePicture("sketch_title_page.png");
}

TEST_F(TitleAndBrickGallery, ABrickWallFillsItsRectangleRowByRow) {
  // A wall 3 m long and 1.2 m high; bricks 0.24 x 0.115 with 2 cm joints.
  const auto bricks = MakeBrickPattern(0, 0, 3.0, 1.2, 0.115, 0.24, 0.02);
  ASSERT_FALSE(bricks.empty());
  tool_.SetColor2D(&v2_, RGB(0, 0, 0), FALSE);
  tool_.SetFill2D(&v2_, RGB(190, 80, 50), 0);
  for (const XYPair& b : bricks) {
    EXPECT_GE(b.p1.x, -1e-9);
    EXPECT_LE(b.p2.x, 3.0 + 1e-9);
    EXPECT_LE(b.p2.y, 1.2 + 1e-9);
    tool_.DrawRectangle2D(&v2_, b.p1.x, b.p1.y, b.p2.x, b.p2.y);
  }
  tool_.SetColor2D(&v2_, RGB(0, 0, 0), FALSE);
  tool_.SetFillKind2D(&v2_, 3);
  tool_.DrawRectangle2D(&v2_, 0, 0, 3.0, 1.2);
  v2_.ZoomExtents();
  v2_.Refresh();
  // The bricks stay inside the wall, so what is drawn is exactly the wall.
  vistrel2d::Rect box;
  ASSERT_TRUE(vistrel2d::Extents(v2_.m_hWnd, &box));
  EXPECT_NEAR(box.x1, 0, 1e-9);
  EXPECT_NEAR(box.y1, 0, 1e-9);
  EXPECT_NEAR(box.x2, 3.0, 1e-9);
  EXPECT_NEAR(box.y2, 1.2, 1e-9);
  SavePicture("sketch_brick_pattern.png");
}

}  // namespace
