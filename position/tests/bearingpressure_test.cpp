#include <gtest/gtest.h>

#include <vector>

#include "BaseData.h"
#include "PositionTestTree.h"

namespace {

class TestData : public CBaseData {
 public:
  bool CheckInput(CStringArray&, int) override { return true; }
};

// The fields of the soil-mechanics record that the tables fill.
struct Bome {
  int boden = 0;
  int bodenart1054 = 0;
  int bodenzustand1054 = 0;
  CDouble einbindetiefe;
  CDouble sigma00, sigma01, sigma02, sigma03, sigma04, sigma05;
  CDouble sigma10, sigma11, sigma12, sigma13;

  std::vector<double> Cells() const {
    std::vector<double> v;
    for (const CDouble* c : {&sigma00, &sigma01, &sigma02, &sigma03, &sigma04, &sigma05, &sigma10, &sigma11,
                             &sigma12, &sigma13}) {
      v.push_back(c->GetValue());
    }
    return v;
  }
};

constexpr double kUnset = -1.0;  // what the cells hold before the call

class BearingPressureTest : public ::testing::Test {
 protected:
  BearingPressureTest() : registry_("KESU_REGISTRY", tree_.Path("registry")) { tree_.Dir("registry"); }

  postest::TempTree tree_;
  postest::ScopedEnv registry_;
};

TEST_F(BearingPressureTest, TablesAtAndBetweenTheirPoints) {
  struct Case {
    const char* name;
    int group, type, consistency;
    double depth;
    int norm, country;
    bool result;
    std::vector<double> cells;
  };
  const double u = kUnset;
  const Case cases[] = {
      {"table A between points", 2, 0, 0, 0.75, 0, 0, true, {235, 335, 435, 535, u, u, u, u, u, u}},
      {"design values", 2, 0, 0, 0.75, 1, 0, true, {329, 469, 609, 749, u, u, u, u, u, u}},
      {"design values EC without annex", 2, 0, 0, 0.75, 30, 0, true, {329, 469, 609, 749, u, u, u, u, u, u}},
      {"EC with a country", 2, 0, 0, 0.75, 30, 1, true, {235, 335, 435, 535, u, u, u, u, u, u}},
      {"both tables beyond the last point", 3, 0, 0, 3.0, 0, 0, true, {400, 500, 420, 360, 310, 280, 400, 500, 600, 700}},
      {"both tables at a point", 3, 0, 0, 1.5, 0, 0, true, {340, 440, 390, 340, 290, 260, 340, 440, 540, 640}},
      {"cohesive type 3, consistency 2", 1, 3, 2, 0.25, 0, 0, true, {100, u, u, u, u, u, u, u, u, u}},
      {"cohesive type 0, any consistency", 1, 0, 7, 1.0, 0, 0, true, {180, u, u, u, u, u, u, u, u, u}},
      {"cohesive type 1, consistency 1", 1, 1, 1, 2.0, 0, 0, true, {370, u, u, u, u, u, u, u, u, u}},
      {"cohesive type 2, consistency 0", 1, 2, 0, 1.25, 0, 0, true, {150, u, u, u, u, u, u, u, u, u}},
      {"cohesive consistency out of range", 1, 1, 5, 1.0, 0, 0, true, {u, u, u, u, u, u, u, u, u, u}},
      {"cohesive type out of range", 1, 4, 0, 1.0, 0, 0, true, {u, u, u, u, u, u, u, u, u, u}},
      {"no table", 0, 0, 0, 1.0, 0, 0, false, {u, u, u, u, u, u, u, u, u, u}},
      {"unknown group", 5, 0, 0, 1.0, 0, 0, true, {u, u, u, u, u, u, u, u, u, u}},
      {"no depth", 3, 0, 0, 0.0, 1, 0, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"negative depth", 2, 0, 0, -1.0, 0, 0, true, {0, 0, 0, 0, u, u, u, u, u, u}},
  };
  for (const Case& c : cases) {
    TestData data;
    data.m_nNorm = c.norm;
    data.m_nLaenderCode = c.country;
    Bome bome;
    bome.boden = c.group;
    bome.bodenart1054 = c.type;
    bome.bodenzustand1054 = c.consistency;
    bome.einbindetiefe.SetValue(c.depth);
    for (CDouble* cell : {&bome.sigma00, &bome.sigma01, &bome.sigma02, &bome.sigma03, &bome.sigma04, &bome.sigma05,
                          &bome.sigma10, &bome.sigma11, &bome.sigma12, &bome.sigma13}) {
      cell->SetValue(kUnset);
    }
    EXPECT_EQ(c.result, data.GetTabulatedBearingPressures(bome)) << c.name;
    const std::vector<double> cells = bome.Cells();
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_NEAR(c.cells[i], cells[i], 1e-9) << c.name << " cell " << i + 1;
  }
}

TEST_F(BearingPressureTest, ADepthFormulaIsEvaluatedAndTheCellsBecomePlainNumbers) {
  TestData data;
  Bome bome;
  bome.boden = 2;
  bome.einbindetiefe = CDouble("0.5+0.25");
  bome.sigma00 = CDouble("2*3");
  EXPECT_TRUE(data.GetTabulatedBearingPressures(bome));
  EXPECT_DOUBLE_EQ(235.0, bome.sigma00.GetValue());
  EXPECT_FALSE(bome.sigma00.IsFormula());
}

}  // namespace
