// The 2D control used as a person uses it: clicks on items, drags in edit
// mode, the context menu on the right button; the events reach the host's
// event-sink map.
#include "draw2d_fixture.h"

#include <functional>
#include <iterator>

namespace draw2dtest {
namespace {

class Input2DTest : public Draw2DTest {
 protected:
  void SetUp() override {
    Draw2DTest::SetUp();
    sketch_.Clear();
    sketch_.SetZoomWindow(0, 0, 10, 10);  // 20 pixels per unit
  }
  void Click(double x, double y, UINT modifiers = 0) {
    POINT p = At(x, y);
    KesuClick(Control(), p.x, p.y, modifiers);
  }
  std::vector<long> ClickedIds() const {
    std::vector<long> ids;
    for (const auto& c : host_.clicks) ids.push_back(c.id);
    return ids;
  }
};

TEST_F(Input2DTest, AClickReportsTheTopmostPickableItemAtTheWorldPoint) {
  sketch_.SetPen(0x000000, 0, 0, TRUE);
  sketch_.SetItemId(1, 2);
  sketch_.DrawRectangle(1, 1, 5, 5);
  sketch_.SetItemId(2, 0);  // the table dialog's borders come with mode 0
  sketch_.DrawRectangle(3, 3, 7, 7);
  sketch_.SetPen(0x000000, 0, 0, FALSE);  // decoration over it
  sketch_.SetItemId(3, 2);
  sketch_.DrawRectangle(2, 2, 6, 6);
  sketch_.SetPen(0x000000, 0, 3, TRUE);
  sketch_.SetItemId(4, 3);
  sketch_.DrawRectangle(8, 1, 9.5, 9.5);  // an outline only
  sketch_.DrawLine(8.5, 0.5, 9.5, 0.2);
  sketch_.SetItemId(0, 0);
  sketch_.DrawRectangle(0.2, 8, 1.5, 9.5);  // after the item ended
  sketch_.Refresh();

  struct Case {
    double x, y;
    long id;
    const char* what;
  };
  const Case cases[] = {
      {4, 4, 2, "the item drawn last wins, not the decoration"},
      {2, 2, 1, "inside a filled shape"},
      {6.5, 6.5, 2, "mode 0 is pickable"},
      {8.1, 5, 4, "near an outline (2 pixels)"},
      {8 - 0.15, 5, 4, "within 4 pixels outside"},
      {8 - 0.3, 5, 0, "6 pixels off"},
      {8.75, 5, 0, "inside an unfilled outline"},
      {9, 0.36, 4, "on a line of the item"},
      {1, 9, 0, "drawn after SetItemId(0, 0)"},
      {0.5, 0.5, 0, "the background"},
  };
  for (const Case& c : cases) {
    host_.clicks.clear();
    Click(c.x, c.y);
    EXPECT_EQ(ClickedIds(), c.id ? std::vector<long>{c.id} : std::vector<long>{}) << c.what;
  }
  host_.clicks.clear();
  Click(2, 2, KESU_SHIFT | KESU_CONTROL);
  ASSERT_EQ(host_.clicks.size(), 1u);
  EXPECT_NEAR(host_.clicks[0].x, 2, 0.05);
  EXPECT_NEAR(host_.clicks[0].y, 2, 0.05);
  EXPECT_TRUE(host_.clicks[0].shift);
  EXPECT_TRUE(host_.clicks[0].ctrl);
  EXPECT_TRUE(host_.drags.empty()) << "no drag outside the edit mode";
}

TEST_F(Input2DTest, ADragInEditModeMovesTheItemOnceAlsoWhenTheClickHandlerRedraws) {
  // The table dialog: select on the click, clear and redraw everything.
  auto draw = [this] {
    sketch_.Clear();
    sketch_.SetEditMode(TRUE);
    sketch_.SetPen(0, 0, 0, TRUE);
    sketch_.SetItemId(9, 3);
    sketch_.DrawLine(5, 0, 5, 10);
    sketch_.SetItemId(0, 0);
    sketch_.Refresh();
  };
  draw();
  host_.onClick = [&] {
    sketch_.SetItemStyle(9, 0x4040C0, 1, 1);
    draw();
  };
  POINT from = At(5, 5), to = At(7, 4);
  // What the user sees while the mouse is down: the item moved along.
  std::vector<COLORREF> underMouse;
  KesuMouseDown([&] {
    POINT s = from;
    ClientToScreen(Control(), &s);
    return s;
  }());
  POINT mid = At(6, 5);
  POINT screen = mid;
  ClientToScreen(Control(), &screen);
  KesuMouseMove(screen);
  KesuPumpMessages();
  sketch_.Refresh();
  underMouse.push_back(Pixel(mid.x, mid.y));
  POINT end = to;
  ClientToScreen(Control(), &end);
  KesuMouseMove(end);
  KesuMouseUp(end);
  ASSERT_EQ(host_.drags.size(), 1u);
  EXPECT_NEAR(host_.drags[0].first, 2, 1e-9);
  EXPECT_NEAR(host_.drags[0].second, -1, 1e-9);
  EXPECT_EQ(underMouse, std::vector<COLORREF>{0}) << "the dragged line follows the mouse";
  sketch_.Refresh();
  EXPECT_EQ(Pixel(mid.x, mid.y), 0xFFFFFFu) << "back in place until the host moves it";

  // A press that moves 2 pixels or less is a click only; KesuDrag is one
  // more whole drag.
  host_.drags.clear();
  KesuDrag(Control(), from, {from.x + 2, from.y});
  EXPECT_TRUE(host_.drags.empty());
  KesuDrag(Control(), from, {from.x, from.y + 30});
  ASSERT_EQ(host_.drags.size(), 1u);
  EXPECT_NEAR(host_.drags[0].second, -1.5, 1e-9);
  EXPECT_EQ(host_.clicks.size(), 3u);
}

TEST_F(Input2DTest, TheContextMenuFiresTheChosenCommandAndGoesWithClear) {
  // The position's 2D sketch menu.
  sketch_.AddMenuItem("Bemaßung zeichnen", 30, TRUE, TRUE);
  sketch_.AddMenuItem("Schriftgröße (100%)\\(+) erhöhen", 40, TRUE, FALSE);
  sketch_.AddMenuItem("Schriftgröße (100%)\\zurücksetzen", 50, TRUE, FALSE);
  sketch_.AddMenuItem("Schriftgröße (100%)\\(-) verringern", 60, TRUE, FALSE);
  sketch_.AddMenuItem("-------", 2048, FALSE, FALSE);
  sketch_.AddMenuItem("Schichten einfärben", 90, TRUE, FALSE);
  sketch_.SetPen(0, 0, 3, TRUE);
  sketch_.DrawCircle(5, 5, 3);
  sketch_.SetTitle("Ansicht", 36, 12);
  sketch_.Refresh();

  int shown = 0;
  std::string picture = PicturePath("vistrel2d_menu.png");
  KesuSetMenuHook([&](const KesuMenuChoice& c) -> UINT {
    ++shown;
    EXPECT_EQ(GetMenuItemCount(c.menu), 4);
    EXPECT_NE(GetMenuState(c.menu, 2, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    if (c.window) KesuRenderWindowToPng(c.window, picture.c_str());
    return KesuFindMenuPath(c.menu, "Schriftgröße (100%)\\(+) erhöhen");
  });
  KesuRightClick(Control(), 60, 60);
  EXPECT_EQ(host_.commands, std::vector<long>{40});
  EXPECT_TRUE(std::filesystem::exists(picture));
  // The whole host with the control, for a person to look at.
  KesuRenderWindowToPng(host_.m_hWnd, PicturePath("vistrel2d_host.png").c_str());

  sketch_.Clear();
  KesuRightClick(Control(), 60, 60);
  EXPECT_EQ(shown, 1) << "no menu after Clear";
  EXPECT_EQ(host_.commands.size(), 1u);
}

TEST_F(Input2DTest, TheHostMayDestroyTheControlFromItsClickHandler) {
  sketch_.SetPen(0, 0, 0, TRUE);
  sketch_.SetItemId(1, 2);
  sketch_.DrawRectangle(0, 0, 10, 10);
  sketch_.SetEditMode(TRUE);
  host_.onClick = [this] { sketch_.DestroyWindow(); };
  Click(5, 5);
  EXPECT_EQ(host_.clicks.size(), 1u);
  EXPECT_EQ(sketch_.m_hWnd, nullptr);
}

// The hit grid's cells shrink as items are added; which item a pixel picks
// must not depend on them. Each item alone (few, large cells) gives the
// pixels it holds; drawn together with many items outside the view (small
// cells), every pixel picks the last of the items that hold it.
TEST_F(Input2DTest, EveryPixelPicksTheLastItemThatHoldsItWhateverTheGridsCells) {
  struct Figure {
    long fill;
    std::function<void(Sketch2D&)> draw;
  };
  double pentagonX[] = {6.2, 8.9, 8.1, 5.3, 4.6}, pentagonY[] = {1.1, 1.8, 4.4, 4.9, 2.7};
  double starX[] = {1, 4.5, 0.8, 3.9, 2.6}, starY[] = {6, 8.8, 8.9, 5.8, 9.7};
  const Figure figures[] = {
      {3, [](Sketch2D& s) { s.DrawLine(0.3, 0.4, 9.6, 7.7); }},
      {3, [](Sketch2D& s) { s.DrawLine(9.1, 0.2, 1.3, 9.4); }},
      {3, [](Sketch2D& s) { s.DrawLine(5, 5, 5, 5); }},  // a pin
      {3, [](Sketch2D& s) { s.DrawCircle(3.3, 3.1, 2.4); }},
      {0, [](Sketch2D& s) { s.DrawCircle(7.4, 7.2, 1.3); }},
      {3, [](Sketch2D& s) { s.DrawArc(5.2, 6.1, 8.2, 6.1, 5.2, 9.1); }},
      {3, [](Sketch2D& s) { s.DrawArc(2.1, 2.2, 2.1, 0.9, 2.1, 0.9); }},  // full
      {3, [&](Sketch2D& s) { s.DrawPolygon(5, pentagonX, pentagonY); }},
      {0, [&](Sketch2D& s) { s.DrawPolygon(5, starX, starY); }},
      {1, [](Sketch2D& s) { s.DrawRectangle(0.6, 4.2, 2.9, 5.6); }},
      {3, [](Sketch2D& s) { s.DrawRectangle(3.5, 0.5, 9.5, 9.5); }},
      {3, [](Sketch2D& s) { s.DrawText(4.1, 3.3, 30, 0.9, "Auflager"); }},
      {3, [](Sketch2D& s) { s.DrawDimension(1, 9.6, 8, 9.6, 0, -0.5, 0.4, 0.3, "", 0, FALSE, 0); }},
  };
  auto drawFigure = [&](size_t i) {
    sketch_.SetPen(0x000000, 0, figures[i].fill, TRUE);
    sketch_.SetItemId(static_cast<long>(i + 1), 2);
    figures[i].draw(sketch_);
    sketch_.SetItemId(0, 0);
  };
  RECT rc;
  ::GetClientRect(Control(), &rc);
  const int w = rc.right, h = rc.bottom;
  // Every second pixel each way: still four samples in every 8-pixel cell.
  const int kStep = 2;
  std::vector<std::vector<bool>> alone;
  for (size_t i = 0; i < std::size(figures); ++i) {
    sketch_.Clear();
    drawFigure(i);
    std::vector<bool> held(static_cast<size_t>(w * h));
    for (int y = 0; y < h; y += kStep) {
      for (int x = 0; x < w; x += kStep) held[static_cast<size_t>(y * w + x)] = vistrel2d::HitTest(Control(), x, y) != 0;
    }
    alone.push_back(std::move(held));
  }
  sketch_.Clear();
  sketch_.SetPen(0x000000, 0, 3, TRUE);
  for (int k = 0; k < 4000; ++k) {
    sketch_.SetItemId(1000 + k, 2);
    sketch_.DrawLine(100 + k % 50, 100 + k / 50, 100.5 + k % 50, 100 + k / 50);
  }
  for (size_t i = 0; i < std::size(figures); ++i) drawFigure(i);
  int mismatches = 0;
  for (int y = 0; y < h; y += kStep) {
    for (int x = 0; x < w; x += kStep) {
      long expected = 0;
      for (size_t i = 0; i < std::size(figures); ++i) {
        if (alone[i][static_cast<size_t>(y * w + x)]) expected = static_cast<long>(i + 1);
      }
      const long got = vistrel2d::HitTest(Control(), x, y);
      if (got != expected && ++mismatches <= 5) ADD_FAILURE() << "pixel " << x << ", " << y << ": " << got << " instead of " << expected;
    }
  }
  EXPECT_EQ(0, mismatches);
  // The figures do cover much of the view, one over another.
  size_t covered = 0;
  for (size_t p = 0; p < static_cast<size_t>(w * h); ++p) {
    for (const auto& held : alone) {
      if (held[p]) {
        ++covered;
        break;
      }
    }
  }
  EXPECT_GT(covered, static_cast<size_t>(w * h / (kStep * kStep)) / 3);
}

}  // namespace
}  // namespace draw2dtest
