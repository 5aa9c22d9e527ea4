// Gabion walls for a person to look at: upright and leaning stacks, with
// and without a foundation, in 2D and 3D. Each picture is also counted: one
// grey block per course, the foundation only where toe and heel are given.
#include <array>

#include "WallSketchFixture.h"

namespace {

struct Wall {
  const char* name;
  double thetaW, thetaG;
  std::vector<std::array<double, 3>> groups;  // count, width m, height m, from the top down
  bool foundation;
};

TEST_F(WallSketchTest, GabionWallsDrawOneBlockPerCourseAndTheirFoundationIn2DAnd3D) {
  const Wall walls[] = {
      {"upright", 0, 0, {{1, 1.0, 1.0}, {2, 2.0, 0.5}}, true},
      {"upright_no_foundation", 0, 0, {{1, 1.0, 1.0}, {2, 2.0, 0.5}}, false},
      {"both_6", 6, 6, {{2, 2.0, 1.0}}, true},
      {"upright_wall_leaning_baskets", 0, 6, {{3, 1.0, 0.5}}, false},
      {"wall_10_baskets_6", 10, 6, {{1, 1.0, 0.5}, {2, 2.0, 1.0}}, true},
  };
  for (const Wall& w : walls) {
    SCOPED_TRACE(w.name);
    data_.Reset();
    data_.m_strModuleName = "G3";
    Attach(data_);
    AllOptionsOn(data_);
    CKesuData::CGeomValues& g = data_.geom;
    g.wand_neig = w.thetaW;
    g.gab_neig = w.thetaG;
    int courses = 0;
    for (const auto& group : w.groups) {
      CKesuData::CGabionGroup added;
      added.anzahl = static_cast<int>(group[0]);
      added.breite = group[1];
      added.hoehe = group[2];
      g.gabionen.Add(added);
      courses += added.anzahl;
    }
    g.fund_bm = 2.0;
    g.fund_dv = g.fund_dm = g.fund_dh = 30;
    if (w.foundation) g.fund_bv = g.fund_bh = 0.3;
    data_.tal.tiefe_tal = 0.5;
    data_.bome.tg = 1.5;
    for (double gamma : {18.0, 20.0}) {
      CKesuData::CSoilLayer layer;
      layer.sd = 1.0;
      layer.gamma = gamma;
      data_.schichten.Add(layer);
    }

    data_.DrawGabion2DSketch(0);
    int blocks = 0, foundations = 0;
    for (const auto& item : Items2D()) {
      if (item.kind != vistrel2d::Kind::Polygon || item.pen.colour != 0xC0C0C0 || item.pen.fillKind != 0) continue;
      if (item.args.size() == 8) ++blocks;
      if (item.args.size() == 20) ++foundations;
    }
    EXPECT_EQ(blocks, courses);
    EXPECT_EQ(foundations, w.foundation ? 1 : 0);
    // The toe and heel dimensions have length only with a foundation.
    EXPECT_EQ(Ids2D().count(3) + Ids2D().count(5), w.foundation ? 2u : 0u);
    Save2D(std::string("gabion_") + w.name + "_2d");
    data_.DrawGabion3DSketch(0);
    EXPECT_FALSE(Scene3D().empty());
    Save3D(std::string("gabion_") + w.name + "_3d");
    ExpectCleanCalls();
  }
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

}  // namespace
