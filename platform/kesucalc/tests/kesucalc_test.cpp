// The calculation library: its formulas against hand calculations, the
// result tree it writes into a position document, and positions it cannot
// calculate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "KesuCalc.h"
#include "VAVIR.h"
#include "WallModel.h"

namespace {

using kesucalc::WallInput;

// A cantilever wall that is easy to follow by hand: stem 3 m high and 30 cm
// thick, base 2.0 m wide (0.5 + 0.3 + 1.2) and 40 cm thick, one sand layer
// (gamma 18, phi 30), the valley ground at the base, base friction 0.5.
WallInput HandWall(const char* variant) {
  WallInput in;
  in.variant = variant;
  in.wallHeight = 3.0;
  in.wallTop = in.wallBottom = 0.3;
  in.wallGamma = in.foundationGamma = 25;
  in.toeWidth = 0.5;
  in.midWidth = 0.3;
  in.heelWidth = 1.2;
  in.toeThickness = in.midThickness = in.heelThickness = 0.4;
  in.layers.push_back({10.0, 18.0, 30.0, 0.0});
  in.valleyDepth = 3.4;
  in.valley = {0, 18, 30, 0};
  in.baseFriction = 0.5;
  for (int i = 0; i < 6; ++i) in.allowedPressure[i] = 200;
  in.coverWall = in.coverFoundationTop = in.coverFoundationBottom = 0.05;
  in.fck = in.fckFoundation = 25;
  in.fyk = in.fykFoundation = 500;
  return in;
}

TEST(KesuCalcFormulas, EarthPressureCoefficientsAndBending) {
  EXPECT_NEAR(1.0 / 3.0, kesucalc::ActiveCoefficient(30, 0), 1e-12);
  EXPECT_NEAR(3.0, kesucalc::PassiveCoefficient(30), 1e-12);
  // Rankine for a slope: cos b (cos b - r) / (cos b + r), r = sqrt(cos^2 b - cos^2 phi).
  const double cb = std::cos(20 * M_PI / 180), cp = std::cos(30 * M_PI / 180);
  const double r = std::sqrt(cb * cb - cp * cp);
  EXPECT_NEAR(cb * (cb - r) / (cb + r), kesucalc::ActiveCoefficient(30, 20), 1e-12);
  EXPECT_LT(kesucalc::ActiveCoefficient(30, 30), 0);  // slope not below phi
  EXPECT_LT(kesucalc::ActiveCoefficient(-5, 0), 0);

  // 50 kNm/m on d = 0.25 m, C25/30, B500: fcd = 14.1667, mu = 0.05647,
  // omega = 0.05817, As = omega d fcd / fyd = 4.737 cm²/m.
  const double fcd = 0.85 * 25 / 1.5;
  const double mu = 0.05 / (0.25 * 0.25 * fcd);
  const double omega = 1 - std::sqrt(1 - 2 * mu);
  EXPECT_NEAR(omega * 0.25 * fcd / (500 / 1.15) * 1e4, kesucalc::BendingReinforcement(50, 0.25, 25, 500), 1e-9);
  EXPECT_EQ(0, kesucalc::BendingReinforcement(0, 0.25, 25, 500));
  EXPECT_LT(kesucalc::BendingReinforcement(500, 0.1, 25, 500), 0);  // section too small
  EXPECT_LT(kesucalc::BendingReinforcement(50, 0, 25, 500), 0);
}

TEST(KesuCalcFormulas, RigidBodyChecksOfTheHandWall) {
  const kesucalc::WallResult r = kesucalc::CalculateWall(HandWall("G2"));
  ASSERT_FALSE(r.aborted);
  // Ea = 1/2 gamma H^2 Ka over the virtual back of 3.4 m, acting at H/3.
  const double ea = 0.5 * 18 * 3.4 * 3.4 / 3.0;
  EXPECT_NEAR(ea, r.activeForce, 1e-6);
  EXPECT_NEAR(3.4 / 3.0, r.activeLever, 1e-6);
  // Stem 22.5 kN at 0.65 m, foundation 20 kN at 1.0 m, soil on the heel
  // 64.8 kN at 1.4 m (moments about the valley edge).
  const double n = 22.5 + 20 + 64.8;
  const double xr = (22.5 * 0.65 + 20 * 1.0 + 64.8 * 1.4 - ea * 3.4 / 3.0) / n;
  const double e = 1.0 - xr;
  EXPECT_NEAR(n, r.verticalForce, 1e-6);
  EXPECT_NEAR(e, r.eccentricity, 1e-6);
  EXPECT_NEAR(1.5 * ea / (n * 0.5), r.sliding, 1e-6);
  EXPECT_NEAR(e / (2.0 / 6.0), r.eccentricityB6, 1e-6);
  EXPECT_NEAR(e / (2.0 / 3.0), r.eccentricityB3, 1e-6);
  EXPECT_NEAR(n / 2.0 * (1 + 6 * e / 2.0) / 200.0, r.bearing, 1e-6);
  EXPECT_DOUBLE_EQ(2.0, r.widthTotal);
  EXPECT_TRUE(r.sections.empty());  // the stability variant has no design
}

TEST(KesuCalcFormulas, StemDesignOfTheHandWall) {
  const kesucalc::WallResult r = kesucalc::CalculateWall(HandWall("G1"));
  ASSERT_FALSE(r.aborted);
  ASSERT_EQ(3u, r.sections.size());
  EXPECT_EQ("fund/schnitt_a_a", r.sections[0].place);
  EXPECT_EQ("fund/schnitt_b_b", r.sections[1].place);
  EXPECT_EQ("wand/abschnitt1", r.sections[2].place);
  // Stem base: Mk = gamma Ka h^3 / 6, MEd = 1.35 Mk, d = 0.30 - 0.05.
  const double med = 1.35 * 18 / 3.0 * 27 / 6.0;
  EXPECT_NEAR(med, r.sections[2].moment, 1e-4);
  EXPECT_NEAR(kesucalc::BendingReinforcement(med, 0.25, 25, 500), r.sections[2].as1, 1e-4);
  EXPECT_GT(r.sections[0].as1, 0);  // valley spur: tension at the bottom
  EXPECT_GT(r.sections[1].as2, 0);  // hill spur: tension at the top
  EXPECT_EQ(0, r.sections[1].as1);
}

TEST(KesuCalcFormulas, ResultsFollowTheInput) {
  // Higher wall: more earth pressure, more reinforcement; a surcharge adds to
  // both; cohesion takes some away.
  WallInput base = HandWall("G1");
  const kesucalc::WallResult r0 = kesucalc::CalculateWall(base);
  WallInput higher = base;
  higher.wallHeight = 3.5;
  WallInput loaded = base;
  loaded.loads.push_back({1, 1, 10.0, 0, 0, 0, 0, 0});
  WallInput cohesive = base;
  cohesive.layers[0].cohesion = 5;
  for (const WallInput* in : {&higher, &loaded}) {
    const kesucalc::WallResult r = kesucalc::CalculateWall(*in);
    EXPECT_GT(r.activeForce, r0.activeForce);
    EXPECT_GT(r.sections[2].as1, r0.sections[2].as1);
    EXPECT_GT(r.sliding, r0.sliding);
  }
  const kesucalc::WallResult rc = kesucalc::CalculateWall(cohesive);
  EXPECT_LT(rc.activeForce, r0.activeForce);
  // The surcharge's earth pressure: Ka q H.
  const kesucalc::WallResult rl = kesucalc::CalculateWall(loaded);
  EXPECT_NEAR(r0.activeForce + 10.0 / 3.0 * 3.4, rl.activeForce, 1e-6);
  // Passive resistance in front of a wall embedded 1 m helps against sliding.
  WallInput embedded = base;
  embedded.valleyDepth = 2.4;
  WallInput passive = embedded;
  passive.passiveForSliding = true;
  passive.passiveShare = 50;
  EXPECT_LT(kesucalc::CalculateWall(passive).sliding, kesucalc::CalculateWall(embedded).sliding);
}

TEST(KesuCalcFormulas, GabionJointsFromTheBottom) {
  WallInput in;
  in.variant = "G3";
  in.courses = {{2.0, 1.0, 20}, {1.5, 1.0, 20}, {1.0, 1.0, 20}};
  in.layers.push_back({5, 18, 30, 0});
  in.gabionFriction = 0.6;
  in.baseFriction = 0.5;
  const kesucalc::WallResult r = kesucalc::CalculateWall(in);
  ASSERT_FALSE(r.aborted);
  ASSERT_EQ(3u, r.joints.size());
  // Top joint: 1 m of soil on 1 m of gabion: Ea = 18 / 3 / 2 = 3 kN/m at
  // 1/3 m; weight 20 kN/m at the middle of the joint.
  const kesucalc::JointResult& top = r.joints[2];
  EXPECT_NEAR(3.0, top.action, 1e-6);
  EXPECT_NEAR(20 * 0.6, top.resistance, 1e-6);
  EXPECT_NEAR(1.5 * 3.0 / 12.0, top.slidingUtilisation, 1e-6);
  EXPECT_NEAR(20, top.ng, 1e-6);
  EXPECT_NEAR(1.0, top.mg, 1e-4);  // 3 kN x 1/3 m
  EXPECT_NEAR(top.mg / top.ng / (1.0 / 6.0), top.utilisationG, 1e-9);
  EXPECT_EQ(1, top.combination);
  // The base joint carries every course and is the wall's own check.
  const kesucalc::JointResult& base = r.joints[0];
  EXPECT_NEAR(20 * (2.0 + 1.5 + 1.0), base.ng, 1e-6);
  EXPECT_NEAR(0.5 * 18 * 9 / 3.0, base.action, 1e-6);
  // Back faces flush: the upper, narrower courses lean toward the hill. Earth
  // pressure 27 kN at 1 m, weights 40, 30, 20 kN at 1.0, 0.75, 0.5 m from the
  // back, about the joint's centre 1.0 m from the back.
  EXPECT_NEAR(27.0 * 1.0 + 40 * (1.0 - 1.0) + 30 * (0.75 - 1.0) + 20 * (0.5 - 1.0), base.mg, 1e-3);
  EXPECT_DOUBLE_EQ(base.slidingUtilisation, r.sliding);
  EXPECT_DOUBLE_EQ(2.0, r.widthTotal);
  EXPECT_TRUE(r.sections.empty());
}

TEST(KesuCalcFormulas, UnusableInputAborts) {
  struct Case {
    const char* what;
    void (*change)(WallInput&);
  };
  const Case cases[] = {
      {"no layers", [](WallInput& in) { in.layers.clear(); }},
      {"zero height", [](WallInput& in) { in.wallHeight = 0; }},
      {"no middle", [](WallInput& in) { in.midWidth = 0; }},
      {"no unit weight", [](WallInput& in) { in.wallGamma = 0; }},
      {"layer without thickness", [](WallInput& in) { in.layers[0].thickness = 0; }},
      {"slope steeper than phi", [](WallInput& in) { in.terrainSlope = 35; }},
      {"weightless soil only", [](WallInput& in) { in.layers[0].gamma = 0; }},
      {"unknown variant", [](WallInput& in) { in.variant = "G9"; }},
      {"gabion wall without gabions", [](WallInput& in) { in.variant = "G3"; }},
  };
  for (const Case& c : cases) {
    WallInput in = HandWall("G1");
    c.change(in);
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    EXPECT_TRUE(r.aborted) << c.what;
    EXPECT_FALSE(r.messages.empty()) << c.what;
  }
}

// ---------------------------------------------------------------------------
// The routine on documents

class KesuCalcDocument : public testing::Test {
 protected:
  void SetUp() override {
    doc_ = VAVIR_CreateDoc("");
    root_ = VAVIR_GetRootElement(doc_);
    VAVIR_SetString(root_, "progname", "KESU");
    VAVIR_SetString(root_, "modulename", "G1");
    const int input = VAVIR_AddChildElement(root_, "input");
    const int geom = VAVIR_AddChildElement(input, "geom");
    VAVIR_SetDouble(geom, "wand_hw", 3.0);
    VAVIR_SetDouble(geom, "wand_dwo", 30);
    VAVIR_SetDouble(geom, "wand_dwu", 30);
    VAVIR_SetDouble(geom, "wand_spezgew", 25);
    VAVIR_SetDouble(geom, "fund_dv", 40);
    VAVIR_SetDouble(geom, "fund_bv", 0.5);
    VAVIR_SetDouble(geom, "fund_dm", 40);
    VAVIR_SetDouble(geom, "fund_bm", 0.3);
    VAVIR_SetDouble(geom, "fund_dh", 40);
    VAVIR_SetDouble(geom, "fund_bh", 1.2);
    VAVIR_SetDouble(geom, "fund_spezgew", 25);
    const int beme = VAVIR_AddChildElement(input, "beme");
    for (const char* name : {"bedfu", "bedfo", "bedwtal", "bedwberg"}) VAVIR_SetDouble(beme, name, 5.0);
    const int mate = VAVIR_AddChildElement(input, "mate");
    VAVIR_SetString(VAVIR_AddChildElement(mate, "beton_wand"), "spez", "C30/37");
    VAVIR_SetString(VAVIR_AddChildElement(mate, "beton_fundament"), "spez", "C25/30");
    VAVIR_SetString(VAVIR_AddChildElement(mate, "betonstahl_wand"), "spez", "BSt 500 S");
    VAVIR_SetString(VAVIR_AddChildElement(mate, "betonstahl_fundament"), "spez", "B500B");
    const int bome = VAVIR_AddChildElement(input, "bome");
    VAVIR_SetDouble(bome, "sohlreibung", 0.5);
    VAVIR_SetDouble(bome, "sigma02", 250);
    const int bowa = VAVIR_AddChildElement(input, "bowa");
    VAVIR_SetDouble(bowa, "tiefe_tal", 2.4);
    VAVIR_SetDouble(bowa, "gamma_tal", 18);
    VAVIR_SetDouble(bowa, "phi_tal", 30);
    layer_ = VAVIR_AddChildElement(bowa, "bowagruppe");
    VAVIR_SetDouble(layer_, "sd", 5.0);
    VAVIR_SetDouble(layer_, "gamma", 19);
    VAVIR_SetDouble(layer_, "phi", 32.5);
    const int last = VAVIR_AddChildElement(input, "last");
    const int load = VAVIR_AddChildElement(last, "gruppe");
    VAVIR_SetInt(load, "art", 1);
    VAVIR_SetInt(load, "seite", 1);
    VAVIR_SetDouble(load, "v", 10);
  }
  void TearDown() override { VAVIR_CloseDoc(doc_); }

  int Result() const { return VAVIR_FindFirstChild(root_, "result"); }
  int Path(const char* a, const char* b = nullptr, const char* c = nullptr) const {
    int e = VAVIR_FindFirstChild(Result(), a);
    if (b) e = VAVIR_FindFirstChild(e, b);
    if (c) e = VAVIR_FindFirstChild(e, c);
    return e;
  }

  int doc_ = 0;
  int root_ = 0;
  int layer_ = 0;
};

TEST_F(KesuCalcDocument, WritesTheResultTreeTheModuleReads) {
  KesuCalculate(doc_, 0);
  const int result = Result();
  ASSERT_NE(0, result);
  EXPECT_EQ(0, VAVIR_GetInt(result, "abbruch"));
  EXPECT_NE(std::string::npos, std::string(VAVIR_GetString(result, "message")).find("nicht die Bemessungsberechnung"));
  EXPECT_DOUBLE_EQ(0.5, VAVIR_GetDouble(Path("geometrie"), "breite_tal"));
  EXPECT_DOUBLE_EQ(0.3, VAVIR_GetDouble(Path("geometrie"), "breite_mitte"));
  EXPECT_DOUBLE_EQ(1.2, VAVIR_GetDouble(Path("geometrie"), "breite_berg"));
  EXPECT_DOUBLE_EQ(2.0, VAVIR_GetDouble(Path("geometrie"), "breite_gesamt"));
  const int soil = Path("bodenmechanik");
  for (const char* name : {"gleiten", "sohldruck"}) EXPECT_GT(VAVIR_GetDoubleUnderNode(soil, name, "ausnutzung"), 0) << name;
  EXPECT_GT(VAVIR_GetDoubleUnderNode(Path("bodenmechanik", "kippen"), "e6", "ausnutzung"), 0);
  EXPECT_GT(VAVIR_GetDoubleUnderNode(Path("bodenmechanik", "kippen"), "e3", "ausnutzung"), 0);
  EXPECT_GT(VAVIR_GetDouble(Path("bewehrung", "wand", "abschnitt1"), "as1"), 0);
  EXPECT_GT(VAVIR_GetDouble(Path("bewehrung", "fund", "schnitt_a_a"), "as1"), 0);
  EXPECT_GT(VAVIR_GetDouble(Path("bewehrung", "fund", "schnitt_b_b"), "as2"), 0);
  // The earth pressure as a generic series: "dataLength" before "data".
  const int series = Path("erddruck");
  ASSERT_NE(0, series);
  EXPECT_EQ(21, VAVIR_GetInt(series, "dataLength"));
  EXPECT_EQ(21 * 2 * 4, VAVIR_GetBinDataLength(series, "data"));

  // The numbers come from the input: the same position again gives the same
  // tree, a thicker layer of heavier soil a different one.
  const double as1 = VAVIR_GetDouble(Path("bewehrung", "wand", "abschnitt1"), "as1");
  KesuCalculate(doc_, 0);
  EXPECT_EQ(1, VAVIR_DeleteAllElements(root_, "result"));
  KesuCalculate(doc_, 0);
  EXPECT_DOUBLE_EQ(as1, VAVIR_GetDouble(Path("bewehrung", "wand", "abschnitt1"), "as1"));
  VAVIR_SetDouble(layer_, "gamma", 21);
  KesuCalculate(doc_, 0);
  EXPECT_GT(VAVIR_GetDouble(Path("bewehrung", "wand", "abschnitt1"), "as1"), as1);
  EXPECT_EQ(1, VAVIR_DeleteAllElements(root_, "result"));  // one result element, never two
}

TEST_F(KesuCalcDocument, GabionWallWritesItsJoints) {
  VAVIR_SetString(root_, "modulename", "G3");
  const int geom = VAVIR_FindFirstChild(VAVIR_FindFirstChild(root_, "input"), "geom");
  VAVIR_SetDouble(geom, "gab_my", 0.6);
  for (const double width : {2.0, 1.0}) {
    const int group = VAVIR_AddChildElement(geom, "gabionengruppe");
    VAVIR_SetInt(group, "anzahl", 2);
    VAVIR_SetDouble(group, "breite", width);
    VAVIR_SetDouble(group, "hoehe", 0.5);
    VAVIR_SetDouble(group, "gamma", 17);
  }
  KesuCalculate(doc_, 0);
  ASSERT_EQ(0, VAVIR_GetInt(Result(), "abbruch")) << VAVIR_GetString(Result(), "message");
  const int sliding = Path("bodenmechanik", "gleiten_gabionen");
  const int tilting = Path("bodenmechanik", "kippen_gabionen");
  for (int n = 1; n <= 4; ++n) {
    const std::string name = "gabione" + std::to_string(n);
    EXPECT_NE(0, VAVIR_FindFirstChild(sliding, name.c_str())) << name;
    EXPECT_GT(VAVIR_GetDoubleUnderNode(tilting, name.c_str(), "ngk"), 0) << name;
  }
  EXPECT_EQ(0, VAVIR_FindFirstChild(sliding, "gabione5"));
  EXPECT_EQ(2, VAVIR_GetInt(VAVIR_FindFirstChild(sliding, "gabione1"), "einkomb"));  // the surcharge is variable
  EXPECT_EQ(0, Path("bewehrung"));
}

TEST_F(KesuCalcDocument, UnusablePositionsAbortWithAMessage) {
  struct Case {
    const char* what;
    void (*change)(int root, int layer);
  };
  const Case cases[] = {
      {"no input", [](int root, int) { VAVIR_DeleteElement(VAVIR_FindFirstChild(root, "input")); }},
      {"no layers", [](int, int layer) { VAVIR_DeleteElement(layer); }},
      {"zero height",
       [](int root, int) { VAVIR_SetDouble(VAVIR_FindFirstChild(VAVIR_FindFirstChild(root, "input"), "geom"), "wand_hw", 0); }},
      {"no variant", [](int root, int) { VAVIR_DeleteAttr(root, "modulename"); }},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    c.change(root_, layer_);
    KesuCalculate(doc_, 0);
    const int result = Result();
    ASSERT_NE(0, result) << c.what;
    EXPECT_EQ(1, VAVIR_GetInt(result, "abbruch")) << c.what;
    EXPECT_NE(std::string::npos, std::string(VAVIR_GetString(result, "message")).find("abgebrochen")) << c.what;
    EXPECT_EQ(0, Path("geometrie")) << c.what;
  }
  KesuCalculate(0, 0);  // no document: nothing, no crash
}

TEST_F(KesuCalcDocument, FlagOneAlsoWritesTheOutput) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kesucalc-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string position = (dir / "Wand.csx").string();
  ASSERT_TRUE(VAVIR_SaveDocAs(doc_, position.c_str()));
  KesuCalculate(doc_, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "Wand.rtf"));
  KesuCalculate(doc_, 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "Wand.rtf"));
  std::filesystem::remove_all(dir);
}

}  // namespace
