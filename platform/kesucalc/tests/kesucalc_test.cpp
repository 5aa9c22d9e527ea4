// The calculation library: its formulas against hand calculations, the
// result tree it writes into a position document, and positions it cannot
// calculate.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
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
  in.layers.push_back({10.0, 18.0, 30.0, 0.0, -1});
  in.valleyDepth = 3.4;
  in.valley = {0, 18, 30, 0, -1};
  in.baseFriction = 0.5;
  for (int i = 0; i < 6; ++i) in.allowedPressure[i] = 200;
  in.coverWall = in.coverFoundationTop = in.coverFoundationBottom = 0.05;
  // C25/30 and B500 with the values of their catalogue objects.
  in.wallMaterials = in.foundationMaterials = {25, 0.30 * std::pow(25.0, 2.0 / 3.0), 22000 * std::pow(3.3, 0.3), 500,
                                               200000};
  return in;
}

// Within 0.5 % of the hand computation (absolute for values near zero).
#define EXPECT_HAND(expected, actual) \
  EXPECT_NEAR(expected, actual, std::max(0.005 * std::fabs(expected), 1e-3)) << #actual

double Deg(double d) { return d * M_PI / 180.0; }

// The messages of a run without its closing lines on the checks that fail.
std::vector<std::string> Notes(const kesucalc::WallResult& r) {
  std::vector<std::string> notes;
  for (const std::string& m : r.messages) {
    if (m.rfind("Nachweise der Sohle nicht eingehalten", 0) != 0 && m.rfind("Nachweis der Sohle nicht nachgewiesen", 0) != 0 &&
        m.rfind("Nachweise in den Fugen nicht eingehalten", 0) != 0) {
      notes.push_back(m);
    }
  }
  return notes;
}
// Rankine for horizontal ground.
double Ka(double phi) { return std::pow(std::tan(Deg(45 - phi / 2)), 2); }

TEST(KesuCalcFormulas, CoefficientsAgainstTheTextbookTables) {
  EXPECT_NEAR(1.0 / 3.0, kesucalc::ActiveCoefficient(30, 0), 1e-12);
  EXPECT_NEAR(3.0, kesucalc::PassiveCoefficient(30), 1e-12);
  // Rankine for a slope: cos b (cos b - r) / (cos b + r), r = sqrt(cos^2 b - cos^2 phi).
  const double cb = std::cos(Deg(20)), cp = std::cos(Deg(30));
  const double r = std::sqrt(cb * cb - cp * cp);
  EXPECT_NEAR(cb * (cb - r) / (cb + r), kesucalc::ActiveCoefficient(30, 20), 1e-12);
  EXPECT_LT(kesucalc::ActiveCoefficient(30, 30), 0);  // slope not below phi
  EXPECT_LT(kesucalc::ActiveCoefficient(-5, 0), 0);

  // Bearing-capacity factors of a strip as the tables print them.
  struct Row {
    double phi, nc, nd, nb;
  };
  for (const Row& row : {Row{20, 14.83, 6.40, 1.97}, Row{30, 30.14, 18.40, 10.05}, Row{35, 46.12, 33.30, 22.62}}) {
    const kesucalc::BearingFactors f = kesucalc::BearingCapacityFactors(row.phi);
    EXPECT_HAND(row.nc, f.nc);
    EXPECT_HAND(row.nd, f.nd);
    EXPECT_HAND(row.nb, f.nb);
  }
  EXPECT_NEAR(M_PI + 2, kesucalc::BearingCapacityFactors(0).nc, 1e-12);

  // 50 kNm/m on d = 0.25 m, C25/30, B500: fcd = 14.1667, mu = 0.05647,
  // omega = 0.05817, As = omega d fcd / fyd = 4.737 cm²/m.
  EXPECT_NEAR(4.737, kesucalc::BendingReinforcement(50, 0.25, 25, 500, 200000), 1e-3);
  EXPECT_EQ(0, kesucalc::BendingReinforcement(0, 0.25, 25, 500, 200000));
  EXPECT_LT(kesucalc::BendingReinforcement(500, 0.1, 25, 500, 200000), 0);  // section too small
  EXPECT_LT(kesucalc::BendingReinforcement(50, 0, 25, 500, 200000), 0);
}

TEST(KesuCalcFormulas, CombinationRulesAreRead) {
  using Factors = std::vector<std::pair<int, double>>;
  EXPECT_EQ((Factors{{1, 1.35}}), kesucalc::ParseRule("1.35*(1)"));
  EXPECT_EQ((Factors{{1, 1.35}, {2, 1.5}, {12, 0.75}}), kesucalc::ParseRule("1.35*(1) + 1.50*(2) + 0,75*(12)"));
  EXPECT_TRUE(kesucalc::ParseRule("").empty());
  EXPECT_TRUE(kesucalc::ParseRule("*(1)").empty());
  EXPECT_TRUE(kesucalc::ParseRule("1.35*(1").empty());
}

// The hand wall without generated combinations: the position's factors,
// gG = 1.35, gR,h = 1.1, gR,v = 1.4.
TEST(KesuCalcFormulas, RigidBodyChecksOfTheHandWall) {
  const kesucalc::WallResult r = kesucalc::CalculateWall(HandWall("G2"));
  ASSERT_FALSE(r.aborted);
  // Ea = 1/2 gamma H^2 Ka over the virtual back of 3.4 m, acting at H/3.
  const double ea = 0.5 * 18 * 3.4 * 3.4 / 3.0;
  EXPECT_HAND(ea, r.activeForce);
  EXPECT_HAND(3.4 / 3.0, r.activeLever);
  // Stem 22.5 kN at 0.65 m, foundation 20 kN at 1.0 m, soil on the heel
  // 64.8 kN at 1.4 m (moments about the valley edge).
  const double n = 22.5 + 20 + 64.8;
  const double m = 22.5 * 0.65 + 20 * 1.0 + 64.8 * 1.4 - ea * 3.4 / 3.0;
  const double e = 1.0 - m / n;
  EXPECT_HAND(n, r.verticalForce);
  EXPECT_HAND(e, r.eccentricity);
  EXPECT_HAND(1.35 * ea / (n * 0.5 / 1.1), r.sliding);
  EXPECT_HAND(e / (2.0 / 6.0), r.eccentricityB6);
  EXPECT_HAND(e / (2.0 / 3.0), r.eccentricityB3);
  // Bearing pressure on b' = b - 2e under 1.35 N, against the table's 200.
  const double bw = 2.0 - 2 * e;
  EXPECT_HAND(1.35 * n / bw / 200.0, r.bearing);
  // Ground failure (DIN 4017, strip): no embedment, no cohesion:
  // Rn = b'^2 gamma Nb0 ib, ib = (1 - tan delta)^3, tan delta = Td / Nd.
  const double nb = (std::exp(M_PI * std::tan(Deg(30))) * 3.0 - 1) * std::tan(Deg(30));
  const double rn = bw * bw * 18 * nb * std::pow(1 - ea / n, 3);
  EXPECT_HAND(1.35 * n * 1.4 / rn, r.groundFailure);
  EXPECT_DOUBLE_EQ(2.0, r.widthTotal);
  EXPECT_TRUE(r.sections.empty());  // the stability variant has no design
}

// The tabulated bearing resistance of a non-cohesive soil, reduced by hand
// for groundwater and for the inclined load. The hand wall above: N = 107.3
// kN/m, Ea = 34.68 kN/m, M = 86.04 kNm/m about the valley edge, so
// e = 1.0 - 86.04 / 107.3 = 0.198 m and b' = 2.0 - 2 e = 1.604 m; every
// action is taken times 1.35, so Td / Nd = Ea / N = 0.3232 and
//   kH = (1 - 0.3232)^2 = 0.4581;
// water 0.60 m below the base (within b'):
//   kw = 1 - 0.4 (1 - 0.60 / 1.604) = 0.7496;
// water 2.00 m below the base (beyond b'): kw = 1; water above the base:
// kw = 0.60. The table gives 200 kN/m² for every width.
TEST(KesuCalcFormulas, TabulatedBearingResistanceReducedByHand) {
  const double ea = 0.5 * 18 * 3.4 * 3.4 / 3.0, n = 22.5 + 20 + 64.8;
  const double m = 22.5 * 0.65 + 20 * 1.0 + 64.8 * 1.4 - ea * 3.4 / 3.0;
  const double bw = 2.0 - 2 * (1.0 - m / n);
  const double kh = std::pow(1 - ea / n, 2), kw = 1 - 0.4 * (1 - 0.6 / bw);
  EXPECT_NEAR(1.604, bw, 5e-4);
  EXPECT_NEAR(0.4581, kh, 1e-4);
  EXPECT_NEAR(0.7496, kw, 5e-5);
  const double sigmaEd = 1.35 * n / bw;

  struct Case {
    const char* what;
    int soil;
    bool excluded;
    double waterDepth;  // below the crown, the base lies at 3.4 m; 0: none
    double kw, kh;
    const char* note;   // a line of the protocol, or nullptr
  };
  const Case cases[] = {
      {"non-cohesive, dry: the inclined load only", 2, false, 0, 1, kh, "Kein Grundwasser: keine Abminderung dafür."},
      {"sensitive to settlement, water 0.60 m below the base", 3, false, 4.0, kw, kh, nullptr},
      {"water deeper below the base than b'", 2, false, 5.4, 1, kh, nullptr},
      {"reductions excluded", 2, true, 4.0, 1, 1,
       "Abminderungen des Tabellenwerts (Grundwasser, geneigte Last) ausgeschlossen."},
      {"cohesive soil", 1, false, 4.0, 1, 1,
       "Tabellenwert für bindigen Boden: ohne Abminderung für Grundwasser und geneigte Last."},
      {"constant value", 0, false, 4.0, 1, 1,
       "Konstanter Sohlwiderstand: ohne Abminderung für Grundwasser und geneigte Last."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WallInput in = HandWall("G2");
    in.soilKind = c.soil;
    in.noReductions = c.excluded;
    in.waterHill = in.waterValley = c.waterDepth;
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    ASSERT_FALSE(r.aborted);
    EXPECT_HAND(200 * c.kw * c.kh, r.allowedPressure);
    EXPECT_HAND(sigmaEd / (200 * c.kw * c.kh), r.bearing);
    // The protocol shows the reductions it applied, or why none.
    const auto section = std::find_if(r.protocol.begin(), r.protocol.end(),
                                      [](const kesucalc::ProtocolSection& s) { return s.title == "Sohldruck"; });
    ASSERT_NE(r.protocol.end(), section);
    auto row = [&](const std::string& formula) {
      const auto at = std::find_if(section->rows.begin(), section->rows.end(),
                                   [&](const kesucalc::ProtocolRow& x) { return x.formula == formula; });
      return at == section->rows.end() ? -1.0 : at->value;
    };
    const bool reduced = c.kh < 1;
    EXPECT_HAND(reduced ? c.kh : -1.0, row("κH = (1 − Td / Nd)²"));
    EXPECT_HAND(reduced && c.waterDepth > 0 ? c.kw : -1.0, row("κw = min(1; 1 − 0,4 (1 − dw / b'))"));
    EXPECT_HAND(reduced ? 200.0 : -1.0, row("σR,d,0"));
    if (c.note) {
      EXPECT_TRUE(std::any_of(section->rows.begin(), section->rows.end(),
                              [&](const kesucalc::ProtocolRow& x) { return !x.hasValue && x.text == c.note; }));
    }
  }

  // Water at or above the base reduces by 40 %, whatever else it changes.
  WallInput wet = HandWall("G2");
  wet.soilKind = 2;
  wet.waterHill = wet.waterValley = 3.0;
  const kesucalc::WallResult r = kesucalc::CalculateWall(wet);
  ASSERT_FALSE(r.combinations.empty());
  EXPECT_DOUBLE_EQ(0.6, r.combinations[0].reductionWater);
  EXPECT_DOUBLE_EQ(0.0, r.combinations[0].waterBelow);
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
  EXPECT_HAND(med, r.sections[2].moment);
  EXPECT_HAND(kesucalc::BendingReinforcement(med, 0.25, 25, 500, 200000), r.sections[2].as1);
  EXPECT_GT(r.sections[0].as1, 0);  // valley spur: tension at the bottom
  EXPECT_GT(r.sections[1].as2, 0);  // hill spur: tension at the top
  EXPECT_EQ(0, r.sections[1].as1);
}

TEST(KesuCalcFormulas, ResultsFollowTheInput) {
  // Higher wall: more earth pressure, more reinforcement; a surcharge adds to
  // both; cohesion takes some away; groundwater behind the wall adds to the
  // thrust and lifts the base.
  WallInput base = HandWall("G1");
  const kesucalc::WallResult r0 = kesucalc::CalculateWall(base);
  WallInput higher = base;
  higher.wallHeight = 3.5;
  WallInput loaded = base;
  loaded.loads.push_back({1, 1, 10.0, 0, 0, 0, 0, 0, 0});
  WallInput wet = base;
  wet.waterHill = 2.0;
  for (const WallInput* in : {&higher, &loaded, &wet}) {
    const kesucalc::WallResult r = kesucalc::CalculateWall(*in);
    EXPECT_GT(r.sections[2].as1, r0.sections[2].as1);
    EXPECT_GT(r.sliding, r0.sliding);
  }
  WallInput cohesive = base;
  cohesive.layers[0].cohesion = 5;
  EXPECT_LT(kesucalc::CalculateWall(cohesive).activeForce, r0.activeForce);
  // The surcharge's earth pressure: Ka q H, taken with 1.5.
  const kesucalc::WallResult rl = kesucalc::CalculateWall(loaded);
  EXPECT_HAND(r0.activeForce + 10.0 / 3.0 * 3.4, rl.activeForce);
  // Water 1.4 m above the base: W = 10 * 1.4^2 / 2, uplift 10 * 1.4 / 2 * b.
  const kesucalc::WallResult rw = kesucalc::CalculateWall(wet);
  EXPECT_HAND(9.8, rw.waterForce);
  EXPECT_HAND(14.0, rw.uplift);
  // Passive resistance in front of a wall embedded 1 m helps against sliding.
  WallInput embedded = base;
  embedded.valleyDepth = 2.4;
  WallInput passive = embedded;
  passive.passiveForSliding = true;
  passive.passiveShare = 50;
  const kesucalc::WallResult rp = kesucalc::CalculateWall(passive);
  EXPECT_HAND(0.5 * 0.5 * 18 * 1.0 * 3.0, rp.passiveForce);
  EXPECT_LT(rp.sliding, kesucalc::CalculateWall(embedded).sliding);
}

TEST(KesuCalcFormulas, GeneratedCombinationsAndTheirActionsDriveTheDesignValues) {
  // A surcharge in load case 2 of a variable action: the combination's
  // factor on it changes the sliding check; an action the combination data
  // do not know counts as variable.
  WallInput in = HandWall("G2");
  in.actions = {{1, true, "ständig"}, {2, false, "veränderlich"}};
  in.loads.push_back({1, 1, 10.0, 0, 0, 0, 0, 0, 2});
  const double ea = 0.5 * 18 * 3.4 * 3.4 / 3.0, dq = 10.0 / 3.0 * 3.4;
  const double n = 22.5 + 20 + 64.8;
  auto sliding = [&](std::vector<kesucalc::Combination> combinations) {
    WallInput c = in;
    c.combinations = std::move(combinations);
    return kesucalc::CalculateWall(c).sliding;
  };
  const kesucalc::Combination a{"STR/GEO-2 BS-P", "1.35*(1) + 1.50*(2)", {{1, 1.35}, {2, 1.5}}};
  const kesucalc::Combination b{"STR/GEO-2 BS-P", "1.35*(1) + 1.20*(2)", {{1, 1.35}, {2, 1.2}}};
  const kesucalc::Combination eq{"EQU BS-P", "1.10*(1) + 3.00*(2)", {{1, 1.1}, {2, 3.0}}};
  EXPECT_HAND((1.35 * ea + 1.5 * dq) / (n * 0.5 / 1.1), sliding({a, eq}));
  EXPECT_HAND((1.35 * ea + 1.2 * dq) / (n * 0.5 / 1.1), sliding({b, eq}));
  // Without a geotechnical or fundamental combination: the position's factors.
  EXPECT_HAND((1.35 * ea + 1.5 * dq) / (n * 0.5 / 1.1), sliding({}));
  // A load of an unknown load case takes gQ = 1.5 in every combination.
  in.loads.push_back({1, 1, 5.0, 0, 0, 0, 0, 0, 0});
  EXPECT_HAND((1.35 * ea + 1.2 * dq + 1.5 * dq / 2) / (n * 0.5 / 1.1), sliding({b}));
}

// The minimum earth pressure of a cohesive soil holds for the whole
// vertical stress with the surcharges a combination takes acting together,
// and only those: behind the hand wall (plane 3.4 m) a clay, gamma 19, phi
// 22.5°, c 10 (Ka = 0.44646, 2 c sqrt(Ka) = 13.364, Ka(40°) = 0.21744, the
// two meet at sigma'v = 58.35 kN/m²), two variable surcharges, 10 kN/m²
// (action 2) and 20 kN/m² (action 3). By hand, with E(q) the pressure with
// q on the terrain (the minimum down to z = (58.35 - q) / 19, then the
// pressure from phi and c): E(0) = 24.115, E(10) = 32.864, E(20) = 42.818,
// E(30) = 53.978 kN/m. In 1.35*(1) + 1.50*(3) the surcharge of action 3
// acts alone: Td = 1.35 E(0) + 1.5 (E(20) - E(0)) = 60.61 kN/m; with both,
// 1.35*(1) + 1.50*(2) + 1.50*(3), Td = 1.35 E(0) + 1.5 (E(30) - E(0)) =
// 77.35 kN/m. Taken from the set with both surcharges, action 3's share
// would be E(30) - E(10) = 21.114 instead of 18.703 kN/m.
TEST(KesuCalcFormulas, TheMinimumEarthPressureTakesTheSurchargesOfEachCombinationTogether) {
  WallInput in = HandWall("G2");
  in.layers = {{10, 19, 22.5, 10, -1}};
  in.actions = {{1, true, "ständig"}, {2, false, "Verkehr"}, {3, false, "Lager"}};
  in.loads.push_back({1, 1, 10.0, 0, 0, 0, 0, 0, 2});
  in.loads.push_back({1, 1, 20.0, 0, 0, 0, 0, 0, 3});
  const double ka = Ka(22.5), kmin = Ka(40), c2 = 2 * 10 * std::sqrt(ka), h = 3.4;
  auto e = [&](double q) {
    const double zc = std::min(h, std::max(0.0, (c2 / (ka - kmin) - q) / 19));
    return kmin * (q * zc + 19 * zc * zc / 2) + ka * (q * (h - zc) + 19 * (h * h - zc * zc) / 2) - c2 * (h - zc);
  };
  EXPECT_NEAR(24.115, e(0), 0.0005);
  EXPECT_NEAR(42.818, e(20), 0.0005);
  const kesucalc::Combination one{"STR/GEO-2 BS-P", "1.35*(1) + 1.50*(3)", {{1, 1.35}, {3, 1.5}}};
  const kesucalc::Combination both{"STR/GEO-2 BS-P", "1.35*(1) + 1.50*(2) + 1.50*(3)", {{1, 1.35}, {2, 1.5}, {3, 1.5}}};
  in.combinations = {one, both};
  const kesucalc::WallResult r = kesucalc::CalculateWall(in);
  ASSERT_FALSE(r.aborted);
  // Td is the same with the surcharges on the heel and only behind it.
  auto td = [&r](const std::string& rule) {
    for (const kesucalc::CombinationResult& c : r.combinations) {
      if (c.rule == rule) return c.td;
    }
    return std::nan("");
  };
  EXPECT_NEAR(1.35 * e(0) + 1.5 * (e(20) - e(0)), td(one.rule), 1e-6);
  EXPECT_NEAR(1.35 * e(0) + 1.5 * (e(30) - e(0)), td(both.rule), 1e-6);
  EXPECT_NEAR(60.61, td(one.rule), 0.005);
  EXPECT_NEAR(77.35, td(both.rule), 0.005);
  // The protocol prints the shares of the set with both, and says that a
  // combination without one of them takes its own totals.
  bool said = false;
  for (const kesucalc::ProtocolSection& section : r.protocol) {
    for (const kesucalc::ProtocolRow& row : section.rows) {
      said = said || row.text.rfind("In einer Kombination ohne eine der Auflasten", 0) == 0;
      if (row.text == "Erddruck aus Auflast (Lager)") {
        EXPECT_EQ("ΔEah = Eah(Σq = 30,00) − Eah(Σq = 10,00)", row.formula);
        EXPECT_NEAR(e(30) - e(10), row.value, 1e-6);
      }
    }
  }
  EXPECT_TRUE(said);
}

TEST(KesuCalcFormulas, GabionJointsFromTheBottomWithTheFirstGroupOnTop) {
  WallInput in;
  in.variant = "G3";
  in.courses = {{1.0, 1.0, 20}, {1.5, 1.0, 20}, {2.0, 1.0, 20}};  // as entered: the first on top
  in.layers.push_back({5, 18, 30, 0, -1});
  in.gabionFriction = 0.6;
  in.baseFriction = 0.5;
  const kesucalc::WallResult r = kesucalc::CalculateWall(in);
  ASSERT_FALSE(r.aborted);
  ASSERT_EQ(3u, r.joints.size());
  // Top joint: 1 m of soil on 1 m of gabion: Ea = 18 / 3 / 2 = 3 kN/m at
  // 1/3 m, taken with 1.35; weight 20 kN/m at the middle of the joint.
  const kesucalc::JointResult& top = r.joints[2];
  EXPECT_HAND(1.35 * 3.0, top.action);
  EXPECT_HAND(20 * 0.6 / 1.1, top.resistance);
  EXPECT_HAND(1.35 * 3.0 / (20 * 0.6 / 1.1), top.slidingUtilisation);
  EXPECT_HAND(20, top.ng);
  EXPECT_HAND(1.0, top.mg);  // 3 kN x 1/3 m
  EXPECT_HAND(0.05 / (1.0 / 6.0), top.utilisationG);
  EXPECT_EQ(1, top.combination);
  // The base joint carries every course and is the wall's own check.
  const kesucalc::JointResult& base = r.joints[0];
  EXPECT_DOUBLE_EQ(2.0, base.width);
  EXPECT_HAND(20 * (2.0 + 1.5 + 1.0), base.ng);
  EXPECT_HAND(1.35 * 0.5 * 18 * 9 / 3.0, base.action);
  // Back faces flush: the upper, narrower courses lean toward the hill. Earth
  // pressure 27 kN at 1 m, weights 40, 30, 20 kN at 1.0, 0.75, 0.5 m from the
  // back, about the joint's centre 1.0 m from the back.
  EXPECT_HAND(27.0 * 1.0 + 40 * (1.0 - 1.0) + 30 * (0.75 - 1.0) + 20 * (0.5 - 1.0), base.mg);
  EXPECT_DOUBLE_EQ(base.slidingUtilisation, r.sliding);
  EXPECT_DOUBLE_EQ(2.0, r.widthTotal);
  EXPECT_TRUE(r.sections.empty());
}

// The earth pressure the position chooses, on the hand wall: the base and
// its checks take the choice for the stability proofs, the stem the one for
// the wall design. K0 = 1 - sin 30° = 0.5 against Ka = 1/3.
TEST(KesuCalcFormulas, ChosenEarthPressureWhereTheChoiceSaysSo) {
  using P = kesucalc::PressureChoice;
  struct Case {
    P stability, wall;
    double kStability, kWall;
  };
  const double ka = 1.0 / 3.0, k0 = 0.5;
  const Case cases[] = {
      {{P::kActive, 0}, {P::kActive, 0}, ka, ka},
      {{P::kIncreased, 20}, {P::kActive, 0}, 1.2 * ka, ka},
      {{P::kAtRest, 0}, {P::kActive, 0}, k0, ka},
      {{P::kBetween, 50}, {P::kAtRest, 0}, ka + 0.5 * (k0 - ka), k0},
      {{P::kActive, 0}, {P::kIncreased, 20}, ka, 1.2 * ka},
      {{P::kActive, 0}, {P::kBetween, 25}, ka, ka + 0.25 * (k0 - ka)},
      // An increase is only read for the choices that have one.
      {{P::kAtRest, 40}, {P::kActive, 40}, k0, ka},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stability.kind << "/" << c.wall.kind);
    WallInput in = HandWall("G1");
    in.stability = c.stability;
    in.wallDesign = c.wall;
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    ASSERT_FALSE(r.aborted);
    EXPECT_TRUE(Notes(r).empty());
    // Base: E = 1/2 gamma H^2 K on the virtual back of 3.4 m (as the active
    // hand wall above).
    const double e = 0.5 * 18 * 3.4 * 3.4 * c.kStability;
    const double n = 22.5 + 20 + 64.8;
    const double m = 22.5 * 0.65 + 20 * 1.0 + 64.8 * 1.4 - e * 3.4 / 3.0;
    EXPECT_HAND(e, r.activeForce);
    EXPECT_HAND(1.35 * e / (n * 0.5 / 1.1), r.sliding);
    EXPECT_HAND((1.0 - m / n) / (2.0 / 6.0), r.eccentricityB6);
    // Stem base: MEd = 1.35 gamma K h^3 / 6.
    ASSERT_EQ(3u, r.sections.size());
    const double med = 1.35 * 18 * c.kWall * 27 / 6.0;
    EXPECT_HAND(med, r.sections[2].moment);
    EXPECT_HAND(kesucalc::BendingReinforcement(med, 0.25, 25, 500, 200000), r.sections[2].as1);
  }

  // The gabion wall: the base proves the stability, the joints above it
  // belong to the wall's design. Top joint of 1 m: E = 18 K / 2 under 1.35.
  WallInput gabions;
  gabions.variant = "G3";
  gabions.courses = {{1.0, 1.0, 20}, {2.0, 1.0, 20}};
  gabions.layers.push_back({5, 18, 30, 0, -1});
  gabions.gabionFriction = 0.6;
  gabions.wallDesign = {P::kAtRest, 0};
  const kesucalc::WallResult g = kesucalc::CalculateWall(gabions);
  ASSERT_EQ(2u, g.joints.size());
  EXPECT_HAND(1.35 * 18 * k0 / 2, g.joints[1].action);
  EXPECT_HAND(1.35 * 18 * ka * 4 / 2, g.joints[0].action);
}

TEST(KesuCalcFormulas, EarthPressureChoicesOutsideTheirRangeAreReported) {
  using P = kesucalc::PressureChoice;
  struct Case {
    P stability;
    double k;
    const char* message;
  };
  const double ka = 1.0 / 3.0, k0 = 0.5;
  const Case cases[] = {
      {{7, 0}, ka, "Unbekannter Erddruckansatz für die Standsicherheit: aktiver Erddruck angesetzt."},
      {{P::kBetween, 150}, k0,
       "Erhöhung des Erddrucks für die Standsicherheit außerhalb des zulässigen Bereichs: 100 % angesetzt."},
      {{P::kIncreased, -10}, ka,
       "Erhöhung des Erddrucks für die Standsicherheit außerhalb des zulässigen Bereichs: 0 % angesetzt."},
  };
  for (const Case& c : cases) {
    WallInput in = HandWall("G2");
    in.stability = c.stability;
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    ASSERT_FALSE(r.aborted);
    ASSERT_EQ(1u, Notes(r).size());
    EXPECT_EQ(c.message, Notes(r)[0]);
    EXPECT_HAND(0.5 * 18 * 3.4 * 3.4 * c.k, r.activeForce);
  }
  // The gravity wall has no wall design: a stale choice for it is not read.
  WallInput gravity = HandWall("G2");
  gravity.wallDesign = {9, -5};
  EXPECT_TRUE(Notes(kesucalc::CalculateWall(gravity)).empty());
  gravity.variant = "G1";
  const kesucalc::WallResult g1 = kesucalc::CalculateWall(gravity);
  ASSERT_EQ(1u, Notes(g1).size());
  EXPECT_EQ("Unbekannter Erddruckansatz für die Wandbemessung: aktiver Erddruck angesetzt.", Notes(g1)[0]);
}

// The at-rest coefficient: Jaky, with 1 + sin b for a sloping terrain.
// A cohesive backfill is not designed below its minimum earth pressure, the
// active pressure for phi = 40° without cohesion, per layer and depth. The
// hand wall (no water, no loads) behind a clay, gamma 19, phi 22.5°:
// Ka = tan²(33.75°) = 0.44646, Ka(40°) = tan²(25°) = 0.21744.
//   c = 10: 2 c sqrt(Ka) = 13.364; from phi and c alone the pressure is 0
//   down to z0 = 13.364 / (0.44646 19) = 1.575 m, then 0.44646 19 z -
//   13.364; the minimum 0.21744 19 z governs down to zc = 13.364 /
//   ((0.44646 - 0.21744) 19) = 3.071 m. On the base's plane (3.4 m):
//   Eah = 0.21744 19 3.071² / 2 + (14.157 + 15.477) / 2 0.329 = 24.12 kN/m
//   (14.12 without the minimum); on the stem (3.0 m) the minimum governs
//   throughout: Eah,w = 0.21744 19 3² / 2 = 18.59 kN/m, Mk,G = 18.59 kNm/m
//   (8.61 and 4.09 without it).
//   c = 2: 2 c sqrt(Ka) = 2.673, zc = 0.614 m; the base's plane: Eah =
//   0.21744 19 0.614² / 2 + (2.535 + 26.168) / 2 2.786 = 40.76 kN/m
//   (40.36 without the minimum).
//   A sand (phi 30°, c = 0) has no minimum: Eah = 18 3.4² / 6 = 34.68 kN/m.
TEST(KesuCalcFormulas, CohesiveSoilIsNotDesignedBelowItsMinimumEarthPressure) {
  struct Case {
    const char* what;
    kesucalc::SoilLayer layer;
    double base, stem, stemMoment;  // kN/m, kN/m, kNm/m
    const char* note;               // on the base's plane, nullptr: no minimum
  };
  const Case cases[] = {
      {"stiff clay, c = 10", {10, 19, 22.5, 10, -1}, 24.12, 18.59, 18.59,
       "Schicht 1 (Boden ohne Auflasten): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von z = 0,00 m bis "
       "z = 3,07 m unter der Oberkante der Erddruckebene, darunter eah = Ka σ'v − 2 c √Ka."},
      {"clay, c = 2", {10, 19, 22.5, 2, -1}, 40.76, 30.98, 28.44,
       "Schicht 1 (Boden ohne Auflasten): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von z = 0,00 m bis "
       "z = 0,61 m"},
      {"sand, c = 0", {10, 18, 30, 0, -1}, 34.68, 27.0, 27.0, nullptr},
  };
  auto row = [](const kesucalc::WallResult& r, const std::string& chapter, const std::string& start) {
    for (const kesucalc::ProtocolSection& s : r.protocol) {
      if (s.chapter != chapter) continue;
      for (const kesucalc::ProtocolRow& row : s.rows) {
        if (row.text.rfind(start, 0) == 0) return row;
      }
    }
    return kesucalc::ProtocolRow{"", "", std::nan(""), "", 0, false};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WallInput in = HandWall("G1");
    in.layers = {c.layer};
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    ASSERT_FALSE(r.aborted);
    EXPECT_HAND(c.base, r.activeForce);
    EXPECT_HAND(c.stem, row(r, "schnittgroessen_wand", "Erddruck aus Boden am Wandfuß").value);
    EXPECT_HAND(c.stemMoment, row(r, "schnittgroessen_wand", "Moment aus Boden und Wasser").value);
    const kesucalc::ProtocolRow coefficient = row(r, "system", "Schicht 1: Beiwert des Mindesterddrucks");
    if (!c.note) {
      EXPECT_FALSE(coefficient.hasValue) << coefficient.text;
      continue;
    }
    EXPECT_NEAR(0.217, coefficient.value, 5e-4);
    EXPECT_EQ(0u, row(r, "system", c.note).text.rfind(c.note, 0)) << row(r, "system", "Schicht 1 (").text;
    // The stem's plane ends above 3.07 m: the minimum governs to its foot.
    if (c.layer.cohesion == 10) {
      EXPECT_EQ("Schicht 1 (Boden ohne Auflasten): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von z = "
                "0,00 m bis z = 3,00 m unter der Oberkante der Erddruckebene.",
                row(r, "schnittgroessen_wand", "Schicht 1 (").text);
    }
  }
}

TEST(KesuCalcFormulas, AtRestCoefficient) {
  EXPECT_NEAR(0.5, kesucalc::AtRestCoefficient(30, 0), 1e-12);
  EXPECT_NEAR(1 - std::sin(Deg(35)), kesucalc::AtRestCoefficient(35, 0), 1e-12);
  EXPECT_NEAR(0.5 * (1 + std::sin(Deg(20))), kesucalc::AtRestCoefficient(30, 20), 1e-12);
}

// The gravity wall's joints in the stem, by hand: stem 3 m, 30 cm at the
// crown and 50 cm at the foundation (back face vertical), sand gamma 18,
// phi 30 (Ka = 1/3), a variable surcharge of 10 kN/m² behind it. At the
// depth z: E = 18 z² / 6 = 3 z² (1.35) and Ka q z = 10 z / 3 (1.5); the
// stem above weighs 25 z (0.3 + t) / 2 and slides on concrete, mu = 0.6.
TEST(KesuCalcFormulas, GravityWallJointsSlideByHand) {
  WallInput in = HandWall("G2");
  in.wallBottom = 0.5;
  in.loads.push_back({1, 1, 10.0, 0, 0, 0, 0, 0, 0});
  const kesucalc::WallResult r = kesucalc::CalculateWall(in);
  ASSERT_FALSE(r.aborted);
  ASSERT_EQ(4u, r.wallJoints.size());
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const kesucalc::JointResult& j = r.wallJoints[k - 1];
    const double z = 0.75 * k, t = 0.3 + 0.2 * z / 3.0;
    const double w = 25 * z * (0.3 + t) / 2;
    const double td = 1.35 * 3 * z * z + 1.5 * 10 * z / 3.0;
    EXPECT_HAND(z, j.height);
    EXPECT_HAND(t, j.width);
    EXPECT_HAND(td, j.action);
    EXPECT_HAND(w, j.normal);
    EXPECT_HAND(w * 0.6 / 1.1, j.resistance);
    EXPECT_HAND(td / (w * 0.6 / 1.1), j.slidingUtilisation);
    EXPECT_EQ(2, j.combination);
  }
  // The joint on the foundation, overturning under the permanent actions:
  // the stem's centroid lies (a² + a t + t²) / (3 (a + t)) from the back,
  // the earth pressure 27 kN at 1 m.
  const kesucalc::JointResult& foot = r.wallJoints[3];
  const double w = 25 * 3 * 0.4, xw = 0.5 - (0.09 + 0.15 + 0.25) / (3 * 0.8);
  EXPECT_HAND(0.25 - (w * xw - 27.0 * 1.0) / w, foot.eg);
  // The base checks stay those of the wall on its foundation; the
  // cantilever wall has no such joints.
  EXPECT_GT(r.sliding, 0);
  EXPECT_TRUE(kesucalc::CalculateWall(HandWall("G1")).wallJoints.empty());
  const auto chapter = std::find_if(r.protocol.begin(), r.protocol.end(),
                                    [](const kesucalc::ProtocolSection& s) { return s.chapter == "gleiten_wand"; });
  ASSERT_NE(r.protocol.end(), chapter);
  // Per joint (no water here): the note, G, Eah, Hk,G, the variable
  // surcharge's H, Td, Nk, tan dF, Rd and the utilisation, then the
  // eccentricities with their limits and utilisations; the joint on the
  // foundation derived: G = 25 3 0.4 = 30, Eah = 27, Hk = 10 = 10 3 / 3.
  size_t outside = 0;
  for (const kesucalc::ProtocolRow& p : chapter->rows) outside += p.text.find("außerhalb der Fuge") != std::string::npos;
  EXPECT_EQ(1 + 4 * 16u + outside, chapter->rows.size());
  auto row = [&](const std::string& text) {
    for (const kesucalc::ProtocolRow& p : chapter->rows) {
      if (p.text == text) return p.value;
    }
    ADD_FAILURE() << text;
    return 0.0;
  };
  EXPECT_HAND(30.0, row("Schnitt 4: Eigengewicht der Wand darüber"));
  EXPECT_HAND(27.0, row("Schnitt 4: Erddruck aus Boden"));
  EXPECT_HAND(10.0, row("Schnitt 4: horizontal aus Lasten ohne Lastfall"));
  EXPECT_HAND(1.35 * 27 + 1.5 * 10, row("Schnitt 4: Einwirkung"));
  // The resultant in every joint, as at the base: about the valley edge
  // the stem weighs W at x_w = t - (a² + a t + t²) / (3 (a + t)), the earth
  // pressure 3 z² acts at z / 3 and the surcharge's 10 z / 3 at z / 2:
  //   eg = t/2 - (W x_w - z³) / W,  eq = eg + (10 z / 3)(z / 2) / W.
  // z = 0.75: t = 0.35, W = 6.094, x_w = 0.1872, eg = 0.0571, eq = 0.2109;
  // the surcharge already pushes the resultant out of the joint (> t/2).
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    const double z = 0.75 * k, a = 0.3, t = a + 0.2 * z / 3.0;
    const double w = 25 * z * (a + t) / 2, xw = t - (a * a + a * t + t * t) / (3 * (a + t));
    const double eg = t / 2 - (w * xw - z * z * z) / w, eq = eg + 10 * z / 3 * z / 2 / w;
    const std::string name = "Schnitt " + std::to_string(k);
    EXPECT_HAND(eg, row(name + ": Ausmitte aus ständigen Einwirkungen"));
    EXPECT_HAND(std::fabs(eg) / (t / 6), row(name + ": Ausnutzungsgrad Kippen b/6"));
    EXPECT_HAND(eq, row(name + ": Ausmitte aus allen Einwirkungen"));
    EXPECT_HAND(std::max(std::fabs(eg), std::fabs(eq)) / (t / 3), row(name + ": Ausnutzungsgrad Kippen b/3"));
  }
}

// A berm 1 m high (gamma 18, q = 18 kN/m²) behind the hand wall. With its
// foot 2 m behind the stem and a 45° ramp, its material at the height z
// begins 2 + z behind the stem, 0.8 + z behind the virtual back (1.2 m
// behind the stem), and presses on that plane from (0.8 + z) tan 60° down:
// the pressure Ka q grows linearly from a = 0.8√3 = 1.386 m to b = 1.8√3 =
// 3.118 m to 6 kN/m² and stays so to the foot at 3.4 m. Force 6 (L/2 +
// 3.4 − b) with L = b − a = √3; moment about the foot 6 (c L/2 − L²/3) +
// 6 (3.4 − b)²/2 with c = 3.4 − a. It does not reach the stem. With a
// vertical face 0.5 m behind the stem it stands 0.7 m on the heel (12.6 kN
// at 1.65 m) and presses on the whole virtual back; on the stem from
// 0.5 tan 60° down.
TEST(KesuCalcFormulas, BermAsASurchargeByHand) {
  struct Case {
    double distance, slope;
    double thrust, lever, weight, weightX, stemMoment;
  };
  const double a = 0.8 * std::sqrt(3.0), b = 1.8 * std::sqrt(3.0), L = b - a, c = 3.4 - a;
  const double rampThrust = 6 * (L / 2 + 3.4 - b);
  const double rampMoment = 6 * (c * L / 2 - L * L / 3) + 6 * (3.4 - b) * (3.4 - b) / 2;
  const double z2 = 3.0 - 0.5 * std::sqrt(3.0);
  const Case cases[] = {
      {2.0, 45, rampThrust, rampMoment / rampThrust, 0, 0, 0},
      {0.5, 0, 6 * 3.4, 1.7, 12.6, 1.65, 6 * z2 * z2 / 2},
  };
  const double ea = 0.5 * 18 * 3.4 * 3.4 / 3.0, n = 22.5 + 20 + 64.8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    WallInput in = HandWall("G1");
    in.withBerm = true;
    in.berm = {c.distance, 1.0, c.slope, 18};
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    ASSERT_FALSE(r.aborted);
    EXPECT_HAND(ea + c.thrust, r.activeForce);
    EXPECT_HAND((ea * 3.4 / 3 + c.thrust * c.lever) / (ea + c.thrust), r.activeLever);
    EXPECT_HAND(n + c.weight, r.verticalForce);
    const double m = 22.5 * 0.65 + 20 * 1.0 + 64.8 * 1.4 + c.weight * c.weightX - ea * 3.4 / 3.0 - c.thrust * c.lever;
    EXPECT_HAND(1.0 - m / (n + c.weight), r.eccentricity);
    EXPECT_HAND(1.35 * (ea + c.thrust) / ((n + c.weight) * 0.5 / 1.1), r.sliding);
    EXPECT_HAND(1.35 * (18.0 / 3 * 27 / 6 + c.stemMoment), r.sections[2].moment);
  }
  // Without the switch the berm's values are not read.
  WallInput off = HandWall("G1");
  off.berm = {0.5, 1.0, 0, 18};
  EXPECT_HAND(ea, kesucalc::CalculateWall(off).activeForce);
}

// A taller berm on the same foot and ramp holds all of a lower one: its
// pressure on the wall, and the sliding it causes, never are less. (Taken
// as one block beginning at the ramp's middle, a berm 3 m high pressed on
// the hand wall's virtual back from 2.4 m down and gave less than one 2 m
// high.)
TEST(KesuCalcFormulas, ATallerBermNeverPressesLess) {
  for (const double slope : {30.0, 60.0, 0.0}) {
    SCOPED_TRACE(slope);
    double force = 0, sliding = 0, stem = 0;
    for (const double height : {0.0, 0.5, 1.0, 2.0, 3.0, 4.0}) {
      WallInput in = HandWall("G1");
      in.withBerm = height > 0;
      in.berm = {0.0, height, slope, 18};
      const kesucalc::WallResult r = kesucalc::CalculateWall(in);
      ASSERT_FALSE(r.aborted) << height;
      EXPECT_GE(r.activeForce, force - 1e-9) << height;
      EXPECT_GE(r.sliding, sliding - 1e-9) << height;
      EXPECT_GE(r.sections[2].moment, stem - 1e-9) << height;
      force = r.activeForce, sliding = r.sliding, stem = r.sections[2].moment;
    }
  }
}

// ---------------------------------------------------------------------------
// The examples against hand computations

// A pressure diagram, linear between its break points, summed by hand: force and moment about
// the bottom of the plane, from the pressures at the break points.
struct Diagram {
  double force = 0, moment = 0;
  void Segment(double z0, double z1, double e0, double e1, double height) {
    const double l = z1 - z0;
    if (l <= 0 || e0 + e1 <= 0) return;
    const double f = (e0 + e1) / 2 * l;
    const double centroid = z0 + l * (e0 + 2 * e1) / (3 * (e0 + e1));
    force += f;
    moment += f * (height - centroid);
  }
  double Lever() const { return moment / force; }
};

struct HandLayer {
  double top, bottom, gamma, buoyant, phi, c;
};

// The active pressure of the example's two layers (sand 1.2 m, silt below)
// over the height H with the water at zw below the top of the plane and the
// surcharge q, summed segment by segment. The silt is cohesive, so its
// pressure is at least the minimum earth pressure Ka(40°) sigma'v:
// Ka(27.5°) = tan²(31.25°) = 0.36821, 2 c sqrt(Ka) = 2 5 0.60681 = 6.068,
// Ka(40°) = tan²(25°) = 0.21744; the two meet at sigma'v = 6.068 /
// (0.36821 - 0.21744) = 40.25 kN/m², below which the minimum governs.
// Without a surcharge and with the water at 2.0 m that is down to
// 2.0 + (40.25 - 36.8) / 9 = 2.38 m (sigma'v = 21.6 + 19 0.8 = 36.8 at 2.0 m);
// the diagram breaks there.
Diagram ExamplePressure(double height, double zw, double q) {
  const std::vector<HandLayer> layers{{0, 1.2, 18, 10, 32.5, 0}, {1.2, 1e9, 19, 9, 27.5, 5}};
  std::vector<double> points{0, height};
  if (1.2 < height) points.push_back(1.2);
  if (zw > 0 && zw < height) points.push_back(zw);
  std::sort(points.begin(), points.end());
  auto sigma = [&](double z) {
    double s = q;
    for (const HandLayer& l : layers) {
      const double top = l.top, bottom = std::min(z, l.bottom);
      if (bottom <= top) continue;
      const double dry = std::max(0.0, std::min(bottom, zw) - top);
      s += l.gamma * dry + l.buoyant * (bottom - top - dry);
    }
    return s;
  };
  // Where the silt's pressure from phi and c meets its minimum: a break.
  const double crossing = 2 * 5 * std::sqrt(Ka(27.5)) / (Ka(27.5) - Ka(40));
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const double s0 = sigma(points[i]), s1 = sigma(points[i + 1]);
    if (points[i] >= 1.2 && s0 < crossing && s1 > crossing) {
      points.insert(points.begin() + i + 1, points[i] + (points[i + 1] - points[i]) * (crossing - s0) / (s1 - s0));
    }
  }
  auto pressure = [&](const HandLayer& l, double z) {
    const double ka = Ka(l.phi);
    const double e = ka * sigma(z) - 2 * l.c * std::sqrt(ka);
    return l.c > 0 ? std::max(e, Ka(40) * sigma(z)) : e;
  };
  Diagram d;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const HandLayer& l = (points[i] + points[i + 1]) / 2 < 1.2 ? layers[0] : layers[1];
    const double e0 = pressure(l, points[i]), e1 = pressure(l, points[i + 1]);
    EXPECT_GE(e0, 0) << "the cohesion clips the diagram: the hand sum is not exact";
    d.Segment(points[i], points[i + 1], e0, e1, height);
  }
  return d;
}

int OpenExample(const char* variant) {
  return VAVIR_OpenDoc((std::string(KESU_DATA_DIR) + "/examples/KESU_" + variant + ".csx").c_str());
}

double Under(int element, const char* path, const char* name) {
  std::string rest(path);
  while (element && !rest.empty()) {
    const size_t slash = rest.find('/');
    element = VAVIR_FindFirstChild(element, rest.substr(0, slash).c_str());
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
  }
  EXPECT_NE(0, element) << path;
  return VAVIR_GetDouble(element, name);
}

// Both cantilever examples, computed by hand. Common input: soil as above,
// the hill-side water 2.0 m and the valley-side water 2.8 m below the crown,
// valley ground 2.6 m below the crown (sand, 18 / 10 kN/m³), surcharges
// 2.5 kN/m² (action 1, permanent) and 10 kN/m² (action 2, variable), base
// friction 0.52, gR,h = 1.1, gR,v = 1.4, the four STR/GEO-2 combinations.
// The cantilever wall is checked with its given widths ("Nachrechnen").
TEST(KesuCalcExamples, CantileverWallsAgainstTheHandComputation) {
  struct Case {
    const char* variant;
    double dwo, dwu, bv, bm, bh;
  };
  for (const Case& c : {Case{"G1", 0.25, 0.30, 0.6, 0.3, 1.5}, Case{"G2", 0.40, 0.60, 0.6, 0.6, 0.9}}) {
    SCOPED_TRACE(c.variant);
    const int doc = OpenExample(c.variant);
    ASSERT_NE(0, doc);
    const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
    if (std::string(c.variant) == "G1") VAVIR_SetInt(VAVIR_FindFirstChild(input, "steu"), "berart", 4);
    const int geom = VAVIR_FindFirstChild(input, "geom");
    VAVIR_SetDouble(geom, "fund_bv", c.bv);
    VAVIR_SetDouble(geom, "fund_bh", c.bh);
    KesuCalculate(doc, 0);
    const int result = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result");
    ASSERT_EQ(0, VAVIR_GetInt(result, "abbruch")) << VAVIR_GetString(result, "message");

    const double hw = 3.0, d = 0.4, D = hw + d, b = c.bv + c.bm + c.bh, heel = c.bv + c.bm;
    // Weights and their distances from the valley edge.
    const double stem = 25 * hw * (c.dwo + c.dwu) / 2;
    const double xStem = heel - (c.dwo * c.dwo + c.dwo * c.dwu + c.dwu * c.dwu) / (3 * (c.dwo + c.dwu));
    const double found = 25 * d * b;
    // Soil on the heel: 1.2 m sand, 0.8 m dry silt, 1.0 m silt under water
    // (19 total); on the toe: 0.2 m dry sand, 0.2 m sand under water (20).
    const double soilHeel = (18 * 1.2 + 19 * 0.8 + 19 * 1.0) * c.bh;
    const double soilToe = (18 * 0.2 + 20 * 0.2) * c.bv;
    // Water: 1.4 m behind, 0.6 m in front; uplift between 6 and 14 kN/m².
    const double wh = 0.5 * 10 * 1.4 * 1.4, wv = 0.5 * 10 * 0.6 * 0.6;
    const double uplift = (6 + 14) / 2.0 * b, xUplift = b * (6 + 2 * 14) / (3.0 * 20);
    const Diagram soil = ExamplePressure(D, 2.0, 0);
    // Each surcharge's share is the difference of two totals, the minimum
    // earth pressure taken on the soil with the surcharges acting together:
    // the permanent one on the soil, the variable one on both.
    const Diagram q1 = ExamplePressure(D, 2.0, 2.5), q2 = ExamplePressure(D, 2.0, 12.5);
    const double e1 = q1.force - soil.force, e2 = q2.force - q1.force;
    const double m1 = q1.moment - soil.moment, m2 = q2.moment - q1.moment;
    const double v1 = 2.5 * c.bh, v2 = 10 * c.bh, xLoad = heel + c.bh / 2;

    EXPECT_HAND(soil.force + e1 + e2, Under(result, "bodenmechanik", "erddruck"));
    EXPECT_HAND((soil.moment + m1 + m2) / (soil.force + e1 + e2), Under(result, "bodenmechanik", "hebelarm"));

    // Permanent: structure, soil, water, action 1; moments about the valley edge.
    const double vPerm = stem + found + soilHeel + soilToe - uplift;
    const double mPerm = stem * xStem + 25 * d * c.bv * c.bv / 2 + 25 * d * c.bm * (c.bv + c.bm / 2) +
                         25 * d * c.bh * xLoad + soilHeel * xLoad + soilToe * c.bv / 2 - uplift * xUplift -
                         soil.moment - wh * 1.4 / 3 + wv * 0.6 / 3;
    const double vG = vPerm + v1, mG = mPerm + v1 * xLoad - m1;
    const double vQ = vG + v2, mQ = mG + v2 * xLoad - m2;
    const double eG = b / 2 - mG / vG, eQ0 = b / 2 - mQ / vQ;
    // The variable surcharge only behind the heel: its earth pressure
    // without its weight on the heel; the larger eccentricity governs.
    const double eBehind = b / 2 - (mG - m2) / vG;
    const bool behind = std::fabs(eBehind) > std::fabs(eQ0);
    const double eQ = behind ? eBehind : eQ0;
    EXPECT_HAND(behind ? vG : vQ, Under(result, "bodenmechanik", "normalkraft"));
    EXPECT_HAND(eQ, Under(result, "bodenmechanik", "ausmitte"));
    EXPECT_HAND(std::fabs(eG) / (b / 6), Under(result, "bodenmechanik/kippen/e6", "ausnutzung"));
    EXPECT_HAND(std::max(std::fabs(eG), std::fabs(eQ)) / (b / 3), Under(result, "bodenmechanik/kippen/e3", "ausnutzung"));

    // The combinations (gG on action 1, f2 on action 2).
    double sliding = 0, bearing = 0, ground = 0;
    // DIN 4017 for a strip: Nd0 = e^(pi tan 27.5°) tan²(58.75°) = 13.936,
    // Nc0 = (Nd0 - 1) / tan 27.5° = 24.850, Nb0 = (Nd0 - 1) tan 27.5° = 6.734.
    const double kp = std::tan(Deg(27.5));
    const double nd = std::exp(M_PI * kp) * std::pow(std::tan(Deg(45 + 27.5 / 2)), 2);
    const double nc = (nd - 1) / kp, nbb = (nd - 1) * kp;
    EXPECT_NEAR(13.936, nd, 0.005);
    EXPECT_NEAR(24.850, nc, 0.005);
    EXPECT_NEAR(6.734, nbb, 0.005);
    for (const auto& [g, f2] : std::vector<std::pair<double, double>>{{1.35, 0}, {1.35, 1.5}, {1.0, 0}, {1.0, 1.5}}) {
      const double td = g * (soil.force + wh - wv + e1) + f2 * e2;
      const double rd = vG * 0.52 / 1.1;
      sliding = std::max(sliding, td / rd);
      // The variable surcharge on the heel as well, and only behind it.
      for (const double onHeel : {1.0, 0.0}) {
        const double n = g * vG + f2 * v2 * onHeel;
        const double m = g * mG + f2 * (v2 * xLoad * onHeel - m2);
        const double ed = b / 2 - m / n, bw = b - 2 * std::fabs(ed);
        // The example's soil is cohesive: its page edits one value, the
        // first cell, 280 kN/m², for every width.
        bearing = std::max(bearing, n / bw / 280.0);
        // Ground failure (DIN 4017, strip): silt under the base (c = 5,
        // buoyant 9), embedded 0.8 m in sand, 0.2 m above its water (18) and
        // 0.6 m below (10): gamma1 = (0.2 18 + 0.6 10) / 0.8 = 12.0;
        // id = (1 - tan d)^2, ib = (1 - tan d)^3, ic = (id Nd0 - 1) / (Nd0 - 1).
        const double t = td / n;
        const double id = std::pow(1 - t, 2), ib = std::pow(1 - t, 3), ic = (id * nd - 1) / (nd - 1);
        const double rn = bw * (9 * bw * nbb * ib + 12.0 * 0.8 * nd * id + 5 * nc * ic);
        // DIN 4017 applies only while tan delta stays below tan phi.
        if (t < kp) ground = std::max(ground, n * 1.4 / rn);
      }
    }
    EXPECT_HAND(sliding, Under(result, "bodenmechanik/gleiten", "ausnutzung"));
    EXPECT_HAND(bearing, Under(result, "bodenmechanik/sohldruck", "ausnutzung"));
    EXPECT_HAND(ground, Under(result, "bodenmechanik/grundbruch", "ausnutzung"));

    if (std::string(c.variant) == "G1") {
      // Stem base: earth pressure and water over the stem's 3 m, the water
      // 1 m above the stem base; the largest moment is 1.35 / 1.5.
      const Diagram s1 = ExamplePressure(hw, 2.0, 2.5), s2 = ExamplePressure(hw, 2.0, 12.5);
      const double med = 1.35 * (s1.moment + 10 * 1.0 / 6) + 1.5 * (s2.moment - s1.moment);
      EXPECT_HAND(med, Under(result, "bewehrung/wand/abschnitt1", "med"));
      // C30/37, B500B, d = 0.30 - 0.05.
      const double fcd = 0.85 * 30 / 1.5, mu = med / 1000 / (0.25 * 0.25 * fcd);
      EXPECT_HAND((1 - std::sqrt(1 - 2 * mu)) * 0.25 * fcd / (500 / 1.15) * 1e4,
                  Under(result, "bewehrung/wand/abschnitt1", "as1"));
      // The spurs under 1.35 / 1.5 (the resultant inside the core: linear
      // bearing pressure p(x) = n/b - 12 n e (x - b/2) / b^3), uplift 1.35 u(x)
      // upward; moments at the stem faces, integrated in closed form. The
      // variable surcharge stands on the heel as well, or only behind it
      // (its earth pressure without its weight there); the larger governs.
      double toe = 0, heelMoment = 0;
      for (const double onHeel : {1.0, 0.0}) {
        const double n = 1.35 * vG + 1.5 * v2 * onHeel, m = 1.35 * mG + 1.5 * (v2 * xLoad * onHeel - m2);
        const double ed = b / 2 - m / n;
        ASSERT_LE(std::fabs(ed), b / 6);
        const double slope = -12 * n * ed / (b * b * b), p0 = n / b - slope * b / 2;  // p(x) = p0 + slope x
        const double u0 = 1.35 * 6, uSlope = 1.35 * 8 / b;
        // Toe, x from 0 to bv: (A + B x), moment about x = bv: A L^2/2 + B L^3/6.
        const double aToe = p0 + u0 - 1.35 * (25 * d + soilToe / c.bv), bToe = slope + uSlope;
        const double t = aToe * c.bv * c.bv / 2 + bToe * std::pow(c.bv, 3) / 6;
        // Heel, s = x - heel: downward 1.35 (25 d + soil) + 1.35 * 2.5 + 1.5 * 10 on it.
        const double down = 1.35 * (25 * d + soilHeel / c.bh) + 1.35 * 2.5 + 1.5 * 10 * onHeel;
        const double aHeel = down - (p0 + slope * heel + u0 + uSlope * heel), bHeel = -(slope + uSlope);
        const double h = -(aHeel * c.bh * c.bh / 2 + bHeel * std::pow(c.bh, 3) / 3);
        if (std::fabs(t) > std::fabs(toe)) toe = t;
        if (std::fabs(h) > std::fabs(heelMoment)) heelMoment = h;
      }
      EXPECT_HAND(toe, Under(result, "bewehrung/fund/schnitt_a_a", "med"));
      EXPECT_HAND(heelMoment, Under(result, "bewehrung/fund/schnitt_b_b", "med"));
      const double fcdF = 0.85 * 25 / 1.5;
      // d = 0.40 - 0.06.
      const double muT = std::fabs(heelMoment) / 1000 / (0.34 * 0.34 * fcdF);
      const double bending = (1 - std::sqrt(1 - 2 * muT)) * 0.34 * fcdF / (500 / 1.15) * 1e4;
      // The German annex's robustness reinforcement (NA(DE) to EN 1992-1-1
      // 9.2.1.1 (1), as the calculation takes it; not checked against the
      // published text), fctm b h² / 6 / (fyk 0.9 d) with fctm = 0.30
      // fck^(2/3) = 2.565 N/mm² (EN 1992-1-1 Table 3.1): 4.47 cm²/m,
      // more than the bending needs; the section hands back the larger and
      // keeps the minimum apart.
      const double minimum = 0.30 * std::pow(25.0, 2.0 / 3.0) * 0.40 * 0.40 / 6 / (500 * 0.9 * 0.34) * 1e4;
      EXPECT_NEAR(4.47, minimum, 0.005);
      EXPECT_LT(bending, minimum);
      EXPECT_HAND(minimum, Under(result, "bewehrung/fund/schnitt_b_b", "asmin"));
      EXPECT_HAND(std::max(bending, minimum), Under(result, "bewehrung/fund/schnitt_b_b", "as2"));
    }
    VAVIR_CloseDoc(doc);
  }
}

// The gabion example, its stack read from the position (the first group on
// top), every joint by hand: the soil as above with the crown at the top of
// the gabions, the groundwater "tg" 2.0 m below the crown on both sides
// (the horizontal water forces cancel, the uplift is uniform), base
// friction 0.52, joint friction 0.6, no embedment counted against sliding;
// the gabions standing upright (inclined ones follow below).
TEST(KesuCalcExamples, GabionWallJointsAgainstTheHandComputation) {
  const int doc = OpenExample("G3");
  ASSERT_NE(0, doc);
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  VAVIR_SetDouble(VAVIR_FindFirstChild(input, "geom"), "gab_neig", 0);
  VAVIR_SetInt(VAVIR_FindFirstChild(input, "bome"), "miterdwiderstand_gleit", 0);
  struct Course {
    double width, height, gamma;
  };
  std::vector<Course> top;  // first group first
  const int geom = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "geom");
  for (int g = VAVIR_FindFirstChild(geom, "gabionengruppe"); g; g = VAVIR_FindNextChild(g, "gabionengruppe")) {
    for (int n = VAVIR_GetInt(g, "anzahl"); n > 0; --n) {
      top.push_back({VAVIR_GetDouble(g, "breite"), VAVIR_GetDouble(g, "hoehe"), VAVIR_GetDouble(g, "gamma")});
    }
  }
  ASSERT_GE(top.size(), 2u);
  const std::vector<Course> stack(top.rbegin(), top.rend());  // from the bottom
  KesuCalculate(doc, 0);
  const int result = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result");
  ASSERT_EQ(0, VAVIR_GetInt(result, "abbruch")) << VAVIR_GetString(result, "message");
  const int sliding = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "bodenmechanik"), "gleiten_gabionen");
  const int tilting = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "bodenmechanik"), "kippen_gabionen");

  for (size_t k = 0; k < stack.size(); ++k) {
    SCOPED_TRACE("joint " + std::to_string(k + 1));
    double h = 0, w = 0, mw = 0;
    const double b = stack[k].width;
    for (size_t i = k; i < stack.size(); ++i) {
      h += stack[i].height;
      const double weight = stack[i].gamma * stack[i].width * stack[i].height;
      w += weight;
      mw += weight * (b - stack[i].width / 2);  // back faces flush
    }
    const double hh = std::max(0.0, h - 2.0), hv = hh;
    const double wh = 0.5 * 10 * hh * hh, wv = 0.5 * 10 * hv * hv;
    double uplift = 0, xUplift = 0;
    if (hh + hv > 0) {
      uplift = 10 * (hh + hv) / 2 * b;
      xUplift = b * (hv + 2 * hh) / (3 * (hh + hv));
    }
    const Diagram soil = ExamplePressure(h, 2.0, 0);
    const Diagram q1 = ExamplePressure(h, 2.0, 2.5), q2 = ExamplePressure(h, 2.0, 12.5);
    const double vG = w - uplift;
    const double mG = mw - uplift * xUplift - soil.moment - wh * hh / 3 + wv * hv / 3 - (q1.moment - soil.moment);
    const double mQ = mG - (q2.moment - q1.moment);
    const double eG = b / 2 - mG / vG, eQ = b / 2 - mQ / vG;
    const double friction = k == 0 ? 0.52 : 0.6;
    double td = 0;
    for (const auto& [g, f2] : std::vector<std::pair<double, double>>{{1.35, 0}, {1.35, 1.5}, {1.0, 0}, {1.0, 1.5}}) {
      td = std::max(td, g * (soil.force + wh - wv + q1.force - soil.force) + f2 * (q2.force - q1.force));
    }
    const double rd = vG * friction / 1.1;
    const std::string name = "gabione" + std::to_string(k + 1);
    const int s = VAVIR_FindFirstChild(sliding, name.c_str());
    const int t = VAVIR_FindFirstChild(tilting, name.c_str());
    ASSERT_NE(0, s);
    ASSERT_NE(0, t);
    EXPECT_EQ(2, VAVIR_GetInt(s, "einkomb"));
    EXPECT_HAND(td, VAVIR_GetDouble(s, "einwirkung"));
    EXPECT_HAND(rd, VAVIR_GetDouble(s, "widerstand"));
    EXPECT_HAND(td / rd, VAVIR_GetDouble(s, "ausnutzung"));
    EXPECT_HAND(vG, VAVIR_GetDouble(t, "ngk"));
    EXPECT_HAND(eG, VAVIR_GetDouble(t, "egk"));
    EXPECT_HAND(std::fabs(eG) / (b / 6), VAVIR_GetDouble(t, "ausnutzung_g"));
    EXPECT_HAND(eQ, VAVIR_GetDouble(t, "eqk"));
    EXPECT_HAND(std::max(std::fabs(eG), std::fabs(eQ)) / (b / 3), VAVIR_GetDouble(t, "ausnutzung_q"));
    if (k == 0) {
      EXPECT_HAND(td / rd, Under(result, "bodenmechanik/gleiten", "ausnutzung"));
      EXPECT_DOUBLE_EQ(b, Under(result, "geometrie", "breite_gesamt"));
    }
  }
  EXPECT_EQ(0, VAVIR_FindFirstChild(sliding, ("gabione" + std::to_string(stack.size() + 1)).c_str()));
  VAVIR_CloseDoc(doc);
}

// The example's design values follow its generated combinations and its
// loads: milder factors on the variable action lower the sliding check, a
// load taken over from another position (one more entry of "last", in the
// variable load case) raises it.
TEST(KesuCalcExamples, CombinationsAndTakenOverLoadsChangeTheResults) {
  const int doc = OpenExample("G1");
  ASSERT_NE(0, doc);
  const int root = VAVIR_GetRootElement(doc);
  const int input = VAVIR_FindFirstChild(root, "input");
  VAVIR_SetInt(VAVIR_FindFirstChild(input, "steu"), "berart", 4);  // the given widths
  auto sliding = [&] {
    KesuCalculate(doc, 0);
    return Under(VAVIR_FindFirstChild(root, "result"), "bodenmechanik/gleiten", "ausnutzung");
  };
  const double before = sliding();
  const int results = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "lastUeberlagerung"), "results");
  for (int r = VAVIR_FindFirstChild(results, "result"); r; r = VAVIR_FindNextChild(r, "result")) {
    std::string rule = VAVIR_GetString(r, "regelUser");
    const size_t at = rule.find("1.50*(2)");
    if (at != std::string::npos) rule.replace(at, 8, "1.20*(2)");
    VAVIR_SetString(r, "regelUser", rule.c_str());
  }
  const double milder = sliding();
  EXPECT_LT(milder, before);
  const int load = VAVIR_AddChildElement(VAVIR_FindFirstChild(input, "last"), "gruppe");
  VAVIR_SetInt(load, "lf", 2);
  VAVIR_SetInt(load, "art", 3);
  VAVIR_SetDouble(load, "h", 5.0);
  VAVIR_SetDouble(load, "y", 0.5);
  VAVIR_SetInt(load, "seite", 1);
  // 5 kN/m more on the base, with the variable factor 1.2.
  const double resistance = Under(VAVIR_FindFirstChild(root, "result"), "kombinationen/kombination", "rd");
  const double loaded = sliding();
  EXPECT_GT(loaded, milder);
  EXPECT_HAND(milder + 1.2 * 5.0 / resistance, loaded);
  VAVIR_CloseDoc(doc);
}

// The table of limit diameters (steel stress against crack width): its
// printed values, linear between rows and between the width columns, and
// its ends.
TEST(KesuCalcFormulas, LimitDiametersOfTheCrackTable) {
  struct Case {
    double sigma, width, ds;
  };
  for (const Case& c : {Case{160, 0.4, 40}, Case{200, 0.3, 25}, Case{400, 0.2, 4}, Case{450, 0.3, 5},
                        Case{100, 0.3, 32},   // below the first row: its value
                        Case{220, 0.3, 20.5}, // (25 + 16) / 2
                        Case{220, 0.25, 17.25},  // columns 0.3 and 0.2: 20.5 and 14
                        Case{200, 0.1, 16}, Case{200, 0.5, 32},  // widths outside 0.2 .. 0.4 clamped
                        Case{420, 0.2, 0}, Case{500, 0.4, 0}}) {  // beyond the column: no bar
    SCOPED_TRACE(testing::Message() << c.sigma << " " << c.width);
    EXPECT_NEAR(c.ds, kesucalc::LimitDiameter(c.sigma, c.width), 1e-9);
  }
  // The inverse: the stress at which the table permits a diameter.
  struct Inverse {
    double ds, width, sigma;
    bool beyond;
  };
  for (const Inverse& c : {Inverse{25, 0.3, 200, false}, Inverse{20.5, 0.3, 220, false}, Inverse{17.25, 0.25, 220, false},
                           Inverse{50, 0.3, 160, true}, Inverse{3, 0.3, 450, true}, Inverse{3, 0.2, 400, true}}) {
    SCOPED_TRACE(testing::Message() << c.ds << " " << c.width);
    bool beyond = !c.beyond;
    EXPECT_NEAR(c.sigma, kesucalc::StressForDiameter(c.ds, c.width, &beyond), 1e-9);
    EXPECT_EQ(c.beyond, beyond);
  }
}

// C30/37 and C25/30 with B500, the concrete's values by the formulas of
// the catalogue (fctm = 0.30 fck^(2/3), Ecm = 22000 ((fck + 8) / 10)^0.3).
const kesucalc::PartMaterials kC30B500{30, 2.8965, 32836.6, 500, 200000};
const kesucalc::PartMaterials kC25B500{25, 2.5650, 31475.8, 500, 200000};

// One section by hand, per metre: h = 0.30 m, axis distances 0.05 m (face 1)
// and 0.04 m (face 2), C30/37, B500, wk = 0.3 mm, bars 12 mm, fct,eff = 3.0,
// the permanent moment 30 kNm/m stretching face 1, As1 = 6.0 cm²/m.
TEST(KesuCalcFormulas, CrackProofOfAHandSection) {
  const double axis[2] = {0.05, 0.04};
  auto section = [](double moment, double as1) {
    kesucalc::SectionResult s;
    s.momentK = moment;
    s.as1 = as1;
    return s;
  };
  kesucalc::CrackInput in;
  in.width = 0.3;
  in.diameter = 12;
  in.fctEff = 3.0;
  in.load = true;

  // Whether it cracks the lower of fct,eff = 3.0 and fctm = 2.8965
  // decides: below Mcr = fct b h² / 6 = 2.8965 0.09 / 6 = 43.448 kNm/m the
  // section does not crack: no limit diameter, the proof holds.
  kesucalc::SectionResult s = section(30, 6.0);
  kesucalc::CrackProof(in, 0.30, axis, kC30B500, s);
  ASSERT_TRUE(s.crackLoad.valid);
  EXPECT_TRUE(s.crackLoad.uncracked);
  EXPECT_TRUE(s.crackLoad.fulfilled);
  EXPECT_HAND(2.8965, s.crackLoad.fctCrack);
  EXPECT_HAND(43.448, s.crackLoad.crackingMoment);
  EXPECT_EQ(0, s.crackLoad.dsLimit);
  // 44 kNm/m lies below fct,eff's 45 kNm/m but above fctm's: it cracks.
  s = section(44, 6.0);
  kesucalc::CrackProof(in, 0.30, axis, kC30B500, s);
  EXPECT_FALSE(s.crackLoad.uncracked);
  EXPECT_GT(s.crackLoad.sigma, 0);
  // A lower fct,eff (hydration, early age) is taken as entered: 1.5 0.09 / 6.
  kesucalc::CrackInput early = in;
  early.fctEff = 1.5;
  s = section(30, 6.0);
  kesucalc::CrackProof(early, 0.30, axis, kC30B500, s);
  EXPECT_HAND(22.5, s.crackLoad.crackingMoment);
  EXPECT_FALSE(s.crackLoad.uncracked);

  // Loads alone, Mqs = 60 kNm/m > Mcr, As = 12 cm²/m. Ecm = 22000
  // (38/10)^0.3 = 32836.6, alpha = 6.0908; x = 0.053583 m,
  // sigma = 0.060 / (12.0e-4 (0.25 - x/3)) = 215.39 N/mm²;
  // ds* = 25 - 9 (15.39 / 40) = 21.538 mm; modified
  // ds* 3.0/2.9 0.4 0.15 / (2 0.05) = 13.368 mm >= 12 mm.
  s = section(60, 12.0);
  kesucalc::CrackProof(in, 0.30, axis, kC30B500, s);
  ASSERT_TRUE(s.crackLoad.valid);
  EXPECT_FALSE(s.crackLoad.uncracked);
  EXPECT_EQ(1, s.crackLoad.face);
  EXPECT_HAND(6.0908, s.crackLoad.alphaE);
  EXPECT_HAND(0.053583, s.crackLoad.neutralAxis);
  EXPECT_HAND(215.39, s.crackLoad.sigma);
  EXPECT_HAND(21.538, s.crackLoad.dsLimit);
  EXPECT_HAND(13.368, s.crackLoad.dsModified);
  EXPECT_TRUE(s.crackLoad.fulfilled);
  EXPECT_FALSE(s.crackRestraint.valid);
  EXPECT_EQ(0, s.asr1);
  // Bars of 16 mm, or two 12 mm bars bundled (16.97 mm), exceed it.
  for (const auto& [diameter, bundle] : {std::pair{16.0, 1}, std::pair{12.0, 2}}) {
    kesucalc::CrackInput bigger = in;
    bigger.diameter = diameter;
    bigger.bundle = bundle;
    s = section(60, 12.0);
    kesucalc::CrackProof(bigger, 0.30, axis, kC30B500, s);
    EXPECT_FALSE(s.crackLoad.fulfilled) << diameter << " " << bundle;
  }

  // Bending restraint and loads. kc = 0.4, k = 1.0, Act = 0.15 m²/m.
  // Face 1: ds* = 12 / (3.0/2.9 0.4 0.15 / 0.10) = 19.333 mm,
  //   sigma = 200 + 40 (25 - 19.333) / 9 = 225.19 N/mm², As = 0.18 / 225.19 = 7.9934 cm²/m.
  // Face 2: ds* = 12 / (3.0/2.9 0.4 0.15 / 0.08) = 15.467 mm,
  //   sigma = 240 + 40 (16 - 15.467) / 4 = 245.33 N/mm², As = 7.3370 cm²/m.
  // The loads (60 kNm/m on a bending reinforcement of 6 cm²/m) then see
  // As1 = 7.9934: x = 0.044710 m, sigma = 319.28 N/mm²,
  // ds* = 12 - 2 (39.28 / 40) = 10.036 mm, modified 10.036 0.62069 = 6.229 mm.
  in.restraint = true;
  s = section(60, 6.0);
  kesucalc::CrackProof(in, 0.30, axis, kC30B500, s);
  const kesucalc::CrackRestraintResult& r = s.crackRestraint;
  ASSERT_TRUE(r.valid);
  EXPECT_EQ("Biegezwang", r.type);
  EXPECT_DOUBLE_EQ(0.4, r.kc);
  EXPECT_DOUBLE_EQ(1.0, r.k);
  EXPECT_HAND(19.333, r.faces[0].dsLimit);
  EXPECT_HAND(225.19, r.faces[0].sigma);
  EXPECT_HAND(7.9934, s.asr1);
  EXPECT_HAND(15.467, r.faces[1].dsLimit);
  EXPECT_HAND(245.33, r.faces[1].sigma);
  EXPECT_HAND(7.3370, s.asr2);
  EXPECT_EQ(1, r.governing);
  EXPECT_HAND(7.9934, r.reported);
  EXPECT_HAND(3.0 * 0.09 / 6 * 1000, r.moment);  // cracking moment fct,eff h^2 / 6
  EXPECT_HAND(7.9934, s.crackLoad.as);
  EXPECT_HAND(0.044710, s.crackLoad.neutralAxis);
  EXPECT_HAND(319.28, s.crackLoad.sigma);
  EXPECT_HAND(10.036, s.crackLoad.dsLimit);
  EXPECT_HAND(6.229, s.crackLoad.dsModified);
  EXPECT_FALSE(s.crackLoad.fulfilled);

  // Centric restraint from hydration on a foundation 0.50 m thick, axis
  // distances 0.05 m, wk = 0.2 mm, bars 14 mm: fct,eff = 3.0 / 2 = 1.5,
  // kc = 1.0, k = 1 - 0.35 (0.2 / 0.5) = 0.86, Act = hcr = 0.50 m²/m;
  // ds* = 14 / (1.5/2.9 0.50 / (8 0.05)) = 21.653 mm,
  // sigma = 160 + 40 (25 - 21.653) / 9 = 174.87 N/mm²,
  // As = 1.0 0.86 1.5 0.50 / 174.87 = 36.884 cm²/m, half on each face;
  // the restraint reinforcement reported is that of both faces.
  kesucalc::CrackInput centric;
  centric.restraint = true;
  centric.centric = true;
  centric.hydration = true;
  centric.width = 0.2;
  centric.diameter = 14;
  centric.fctEff = 3.0;
  const double both[2] = {0.05, 0.05};
  s = section(30, 6.0);
  kesucalc::CrackProof(centric, 0.50, both, kC25B500, s);
  EXPECT_EQ("Hydratation", s.crackRestraint.type);
  EXPECT_HAND(0.86, s.crackRestraint.k);
  EXPECT_HAND(1.5, s.crackRestraint.fctEff);
  EXPECT_HAND(21.653, s.crackRestraint.faces[0].dsLimit);
  EXPECT_HAND(174.87, s.crackRestraint.faces[0].sigma);
  EXPECT_HAND(36.884 / 2, s.asr1);
  EXPECT_HAND(36.884 / 2, s.asr2);
  EXPECT_HAND(36.884, s.crackRestraint.reported);
  EXPECT_EQ(0, s.crackRestraint.moment);
  EXPECT_FALSE(s.crackLoad.valid);
  // The hydration choice counts only for the centric restraint.
  centric.centric = false;
  s = section(30, 6.0);
  kesucalc::CrackProof(centric, 0.50, both, kC25B500, s);
  EXPECT_EQ("Biegezwang", s.crackRestraint.type);
  EXPECT_HAND(3.0, s.crackRestraint.fctEff);
}

// A value of the calculation protocol (below).
double Protocol(int result, const std::string& title, const std::string& formula);

// The example asks for the crack proof for loads of the wall and the
// foundation (bars 12 and 14 mm, fct,eff = 3.0) after the German national
// annex; here the wall gets the bending restraint as well, the width
// 0.3 mm and the valley-side axis distance 0.04 m, so that the stem
// (h = 0.30 m, axis distances 0.05 m hill side and 0.04 m valley side) is
// the hand section above.
TEST(KesuCalcExamples, CrackProofOfTheG1Example) {
  const int doc = OpenExample("G1");
  ASSERT_NE(0, doc);
  const int root = VAVIR_GetRootElement(doc);
  const int wall = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_FindFirstChild(root, "input"), "rissenachweis"), "wand");
  VAVIR_SetInt(wall, "zwang", 1);
  VAVIR_SetInt(wall, "rissweite", 1);
  VAVIR_SetDouble(VAVIR_FindFirstChild(VAVIR_FindFirstChild(root, "input"), "beme"), "bedwtal", 4.0);
  KesuCalculate(doc, 0);
  const int result = VAVIR_FindFirstChild(root, "result");
  ASSERT_EQ(0, VAVIR_GetInt(result, "abbruch")) << VAVIR_GetString(result, "message");

  const int stem = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "bewehrung"), "wand"), "abschnitt1");
  // The valley-side axis distance 4.0 cm is below cnom + ds/2 = 4.6 cm and
  // is raised to it: face 2 then has ds* = 12 / (3.0/2.9 0.4 0.15 / 0.092)
  // = 17.787 mm, sigma = 200 + 40 (25 - 17.787) / 9 = 232.06 N/mm²,
  // As = 0.18 / 232.06 = 7.7566 cm²/m.
  EXPECT_HAND(7.9934, VAVIR_GetDouble(stem, "asr1"));
  EXPECT_HAND(7.7566, VAVIR_GetDouble(stem, "asr2"));
  const int restraint = VAVIR_FindFirstChild(stem, "zwang");
  EXPECT_STREQ("Biegezwang", VAVIR_GetString(restraint, "typ"));
  EXPECT_HAND(45.0, VAVIR_GetDouble(restraint, "m1rz"));  // 3.0 0.30^2 / 6
  EXPECT_HAND(225.19, VAVIR_GetDouble(restraint, "sigma1sz"));
  EXPECT_HAND(19.333, VAVIR_GetDouble(restraint, "ds1z_stern"));
  EXPECT_HAND(12.0, VAVIR_GetDouble(restraint, "ds1z_max"));
  EXPECT_HAND(7.9934, VAVIR_GetDouble(restraint, "as1z"));
  EXPECT_FALSE(VAVIR_DoesAttributeExist(restraint, "m2rz"));

  // Loads: the stem's moment under the quasi-permanent combination
  // 1.00*(1) + 0.30*(2): the soil's, the water's 1 m above the stem base and
  // the surcharges', the variable one's share the difference of the totals
  // under 12.5 and 2.5 kN/m².
  const Diagram permanent = ExamplePressure(3.0, 2.0, 2.5), all = ExamplePressure(3.0, 2.0, 12.5);
  const double mqs = permanent.moment + 0.3 * (all.moment - permanent.moment) + 10.0 / 6;
  EXPECT_HAND(mqs, Protocol(result, "Rissbreitenbegrenzung Schnitt 1-1 (Wandfuß)", "Mqs"));
  // Below the cracking moment 2.8965 0.30² / 6 = 43.45 kNm/m (fctm below
  // fct,eff = 3.0): uncracked, no steel stress and no limit diameter, so the
  // result tree gets no load values that the results would show as zeros
  // (the cracked stem follows in the test below).
  EXPECT_LT(mqs, 43.45);
  EXPECT_HAND(43.448, Protocol(result, "Rissbreitenbegrenzung Schnitt 1-1 (Wandfuß)", "Mcr"));
  EXPECT_EQ(0, VAVIR_FindFirstChild(stem, "last"));

  // The foundation: loads only, no restraint reinforcement; the hill spur's
  // permanent moment stretches the top (face 2), the valley spur's the bottom.
  const int foundation = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "bewehrung"), "fund");
  struct Spur {
    const char* name;
    const char* face;
    const char* other;
  };
  for (const Spur& spur : {Spur{"schnitt_a_a", "1", "2"}, Spur{"schnitt_b_b", "2", "1"}}) {
    SCOPED_TRACE(spur.name);
    const int section = VAVIR_FindFirstChild(foundation, spur.name);
    EXPECT_EQ(0, VAVIR_GetDouble(section, "asr1"));
    EXPECT_EQ(0, VAVIR_GetDouble(section, "asr2"));
    EXPECT_EQ(0, VAVIR_FindFirstChild(section, "zwang"));
    // The spurs' quasi-permanent moments stay below Mcr = fctm 0.40² / 6 =
    // 2.565 0.16 / 6 = 68.4 kNm/m: uncracked, no load values.
    EXPECT_EQ(0, VAVIR_FindFirstChild(section, "last"));
  }

  // The protocol has the proofs for the report's crack chapters, and the
  // first line of the message still says what the calculation is.
  int chapters = 0;
  for (int s = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "protokoll"), "abschnitt"); s;
       s = VAVIR_FindNextChild(s, "abschnitt")) {
    const std::string chapter = VAVIR_GetString(s, "kapitel");
    chapters += chapter == "rissewand" || chapter == "rissefund";
  }
  EXPECT_EQ(3, chapters);
  const std::string message = VAVIR_GetString(result, "message");
  EXPECT_EQ(0u, message.find("Vereinfachte Vergleichsrechnung"));
  EXPECT_LT(message.find("Rissbreitenbegrenzung"), message.find('\n'));
  VAVIR_CloseDoc(doc);
}

TEST(KesuCalcFormulas, UnusableInputAborts) {
  struct Case {
    const char* what;
    void (*change)(WallInput&);
  };
  const Case cases[] = {
      {"no layers", [](WallInput& in) { in.layers.clear(); }},
      {"zero height", [](WallInput& in) { in.wallHeight = 0; }},
      {"height not a number", [](WallInput& in) { in.wallHeight = std::nan(""); }},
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

// A material reference as the module writes it: the class's name and the
// copy of its catalogue object, here with the one property the design
// reads. An existing reference of that key is written anew.
using Properties = std::vector<std::pair<const char*, const char*>>;

void Material(int mate, const char* key, const char* name, const Properties& properties) {
  int reference = VAVIR_FindFirstChild(mate, key);
  if (!reference) reference = VAVIR_AddChildElement(mate, key);
  VAVIR_SetString(reference, "spez", name);
  VAVIR_DeleteAllElements(reference, "objekt");
  const int object = VAVIR_AddChildElement(reference, "objekt");
  VAVIR_SetString(object, "Name", name);
  for (const auto& [shortName, value] : properties) {
    const int property = VAVIR_AddChildElement(object, "Eigenschaft");
    VAVIR_SetString(property, "Kurzname", shortName);
    VAVIR_SetString(property, "Wert01", value);
  }
}

// The objects' values as the catalogue holds them (rounded).
const Properties kC25{{"fck", "25"}, {"fctm", "2.6"}, {"Ecm", "31000"}};
const Properties kC30{{"fck", "30"}, {"fctm", "2.9"}, {"Ecm", "33000"}};
const Properties kC35{{"fck", "35"}, {"fctm", "3.2"}, {"Ecm", "34000"}};
const Properties kB500{{"fyk", "500"}, {"Es", "200000"}};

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
    Material(mate, "beton_wand", "C30/37", kC30);
    Material(mate, "beton_fundament", "C25/30", kC25);
    Material(mate, "betonstahl_wand", "BSt 500 S", kB500);
    Material(mate, "betonstahl_fundament", "B500B", kB500);
    const int bome = VAVIR_AddChildElement(input, "bome");
    VAVIR_SetDouble(bome, "sohlreibung", 0.5);
    VAVIR_SetDouble(bome, "sigma00", 250);  // a constant bearing resistance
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

// The design takes the strengths from the copy of the material object the
// position carries, never from the class's name: a class named "C99/99"
// with the values of a C30/37 is designed as a C30/37. Where the value is
// missing, that part is not designed and not proven, with the reason, and
// no strength is assumed.
TEST_F(KesuCalcDocument, TheDesignTakesItsStrengthsFromTheMaterialObject) {
  auto protocolValue = [&](const char* chapter, const char* formula) {
    for (int s = VAVIR_FindFirstChild(Path("protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
      if (std::string(VAVIR_GetString(s, "kapitel")) != chapter) continue;
      for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
        if (std::string(VAVIR_GetString(z, "formel")) == formula) return VAVIR_GetDouble(z, "wert");
      }
    }
    return -1.0;
  };
  const int mate = VAVIR_FindFirstChild(VAVIR_FindFirstChild(root_, "input"), "mate");
  KesuCalculate(doc_, 0);
  const double as1 = VAVIR_GetDouble(Path("bewehrung", "wand", "abschnitt1"), "as1");
  ASSERT_GT(as1, 0);
  Material(mate, "beton_wand", "C99/99", kC30);
  KesuCalculate(doc_, 0);
  EXPECT_EQ(30.0, protocolValue("wand", "fck"));
  EXPECT_DOUBLE_EQ(as1, VAVIR_GetDouble(Path("bewehrung", "wand", "abschnitt1"), "as1"));
  bool named = false;  // the design names the class as the position does
  for (int s = VAVIR_FindFirstChild(Path("protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile"))
      named = named || std::string(VAVIR_GetString(z, "text")).find("Beton C99/99,") != std::string::npos;
  }
  EXPECT_TRUE(named);

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* designed;  // the part still designed
    const char* gone;      // the part not designed
    const char* reason;
  };
  const Case cases[] = {
      {"a wall concrete without fck", [&] { Material(mate, "beton_wand", "C99/99", {{"fctm", "2.9"}, {"Ecm", "33000"}}); }, "fund", "wand",
       "Beton der Wand \"C99/99\": das Materialobjekt hat keine Eigenschaft fck"},
      {"a foundation steel without its object",
       [&] { VAVIR_DeleteAllElements(VAVIR_FindFirstChild(mate, "betonstahl_fundament"), "objekt"); }, "wand", "fund",
       "Betonstahl des Fundaments \"B500B\" ohne Materialobjekt in der Position"},
      {"a wall steel whose fyk is no number", [&] { Material(mate, "betonstahl_wand", "B500B", {{"fyk", "B500"}, {"Es", "200000"}}); },
       "fund", "wand", "Betonstahl der Wand \"B500B\": fyk = \"B500\" ist kein gültiger Wert"},
      {"a foundation concrete with fck 0", [&] { Material(mate, "beton_fundament", "C25/30", {{"fck", "0"}, {"fctm", "2.6"}, {"Ecm", "31000"}}); }, "wand",
       "fund", "Beton des Fundaments \"C25/30\": fck = \"0\" ist kein gültiger Wert"},
      {"no foundation concrete chosen", [&] { Material(mate, "beton_fundament", "", kC25); }, "wand", "fund",
       "Beton des Fundaments nicht gewählt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Material(mate, "beton_wand", "C30/37", kC30);
    Material(mate, "beton_fundament", "C25/30", kC25);
    Material(mate, "betonstahl_wand", "B500B", kB500);
    Material(mate, "betonstahl_fundament", "B500B", kB500);
    c.change();
    KesuCalculate(doc_, 0);
    EXPECT_EQ(0, VAVIR_GetInt(Result(), "abbruch"));
    const std::string message = VAVIR_GetString(Result(), "message");
    EXPECT_NE(std::string::npos, message.find(c.reason)) << message;
    EXPECT_EQ(std::string::npos, message.find("angenommen")) << message;
    EXPECT_NE(0, Path("bewehrung", c.designed));
    EXPECT_EQ(0, Path("bewehrung", c.gone));
    // The check not made fails the verdict: it stands among the checks.
    bool listed = false;
    for (int s = VAVIR_FindFirstChild(Path("protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
      const int z = VAVIR_FindFirstChild(s, "zeile");
      listed = listed || std::string(VAVIR_GetString(z, "text")).rfind("Nicht nachgewiesen: ", 0) == 0;
    }
    EXPECT_TRUE(listed);
  }
}

// The crack results only where the output control asks for the proof of
// the wall or the foundation and the proof's own choices name it.
TEST_F(KesuCalcDocument, CrackResultsOnlyWhereThePositionAsksForThem) {
  struct Case {
    const char* what;
    bool outputWall, outputFoundation;
    int wallLoad, wallRestraint, foundationLoad;
    bool stemLoad, stemRestraint, spurLoad;
  };
  const Case cases[] = {
      {"nothing asked", false, false, 1, 1, 1, false, false, false},
      {"output on, no proof chosen", true, true, 0, 0, 0, false, false, false},
      {"wall restraint", true, false, 0, 1, 1, false, true, false},
      {"wall loads and restraint", true, false, 1, 1, 0, true, true, false},
      {"foundation loads", false, true, 1, 1, 1, false, false, true},
  };
  const int input = VAVIR_FindFirstChild(root_, "input");
  const int ausg = VAVIR_AddChildElement(input, "ausg");
  const int proofs = VAVIR_AddChildElement(input, "rissenachweis");
  const int wall = VAVIR_AddChildElement(proofs, "wand");
  const int foundation = VAVIR_AddChildElement(proofs, "fund");
  VAVIR_SetDouble(foundation, "stabdurchmessergeschaetzt", 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VAVIR_SetInt(ausg, "rissewand", c.outputWall);
    VAVIR_SetInt(ausg, "rissefund", c.outputFoundation);
    VAVIR_SetInt(wall, "last", c.wallLoad);
    VAVIR_SetInt(wall, "zwang", c.wallRestraint);
    VAVIR_SetInt(foundation, "last", c.foundationLoad);
    KesuCalculate(doc_, 0);
    ASSERT_EQ(0, VAVIR_GetInt(Result(), "abbruch")) << VAVIR_GetString(Result(), "message");
    // The load proofs made, one per section in the protocol: "Last: ..."
    // with the quasi-permanent combination. The result tree has their
    // values where the section cracks (the hand wall's do not).
    auto loadProofs = [this](const char* chapter) {
      int n = 0;
      for (int s = VAVIR_FindFirstChild(Path("protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
        if (std::string(VAVIR_GetString(s, "kapitel")) != chapter) continue;
        for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
          n += std::string(VAVIR_GetString(z, "text")).rfind("Last: Zugseite", 0) == 0;
        }
      }
      return n;
    };
    EXPECT_EQ(c.stemLoad ? 1 : 0, loadProofs("rissewand"));
    EXPECT_EQ(c.spurLoad ? 2 : 0, loadProofs("rissefund"));
    const int stem = Path("bewehrung", "wand", "abschnitt1");
    EXPECT_EQ(0, VAVIR_FindFirstChild(stem, "last"));
    EXPECT_EQ(c.stemRestraint, VAVIR_FindFirstChild(stem, "zwang") != 0);
    EXPECT_EQ(c.stemRestraint, VAVIR_GetDouble(stem, "asr1") > 0);
    EXPECT_EQ(c.stemRestraint, VAVIR_GetDouble(stem, "asr2") > 0);
    for (const char* spur : {"schnitt_a_a", "schnitt_b_b"}) {
      const int section = Path("bewehrung", "fund", spur);
      EXPECT_EQ(0, VAVIR_FindFirstChild(section, "last")) << spur;
      EXPECT_EQ(0, VAVIR_FindFirstChild(section, "zwang")) << spur;
      EXPECT_EQ(0, VAVIR_GetDouble(section, "asr1")) << spur;
    }
    // The wall's proof without a bar diameter assumes one and says so.
    const bool wallProof = c.stemLoad || c.stemRestraint;
    EXPECT_EQ(wallProof, std::string(VAVIR_GetString(Result(), "message")).find("Stabdurchmesser Wand nicht angegeben") !=
                             std::string::npos);
  }
  // The gravity wall designs nothing and so proves no cracks.
  VAVIR_SetString(root_, "modulename", "G2");
  KesuCalculate(doc_, 0);
  EXPECT_EQ(0, Path("bewehrung"));
}

// The exposure dialog stores "cnom" as the bar-axis distance in cm, the
// nominal cover plus half the estimated bar over 10. By hand: XD1 with
// ds = 20 mm, nominal cover max(20, 40) + 15 = 55 mm, axis distance
// (55 + 10) / 10 = 6.5 cm; XC4 with ds = 12 mm, max(12, 25) + 15 = 40 mm,
// (40 + 6) / 10 = 4.6 cm. Without design heights the axis distance is the
// stored one (not a tenth of it); a typed one below it is designed with it
// and said, one above it stays. Each run designs as the fixture would with
// the design heights of the column "axis".
TEST_F(KesuCalcDocument, ExposureAxisDistancesAreCentimetres) {
  struct Case {
    const char* what;
    double typed;  // the design heights, cm; 0: none
    double cnom;   // as the dialog stores it, cm
    double axis;   // the one designed with, cm
    bool raised;
  };
  const Case cases[] = {{"no design heights, XC4 with 12 mm bars", 0, 4.6, 4.6, false},
                        {"typed 5.0 cm below XD1 with 20 mm bars", 5.0, 6.5, 6.5, true},
                        {"typed 5.0 cm above XC4 with 12 mm bars", 5.0, 4.6, 5.0, false}};
  const int input = VAVIR_FindFirstChild(root_, "input");
  auto designed = [&](double typed, double cnom) {
    VAVIR_DeleteAllElements(input, "beme");
    VAVIR_DeleteAllElements(input, "expositionsklassen");
    if (typed > 0) {
      const int beme = VAVIR_AddChildElement(input, "beme");
      for (const char* name : {"bedfu", "bedfo", "bedwtal", "bedwberg"}) VAVIR_SetDouble(beme, name, typed);
    }
    if (cnom > 0) {
      const int classes = VAVIR_AddChildElement(input, "expositionsklassen");
      for (const char* part : {"wand", "fund"}) VAVIR_SetDouble(VAVIR_AddChildElement(classes, part), "cnom", cnom);
    }
    KesuCalculate(doc_, 0);
    EXPECT_EQ(0, VAVIR_GetInt(Result(), "abbruch")) << VAVIR_GetString(Result(), "message");
    return std::pair{VAVIR_GetDouble(Path("bewehrung", "wand", "abschnitt1"), "as1"),
                     std::string(VAVIR_GetString(Result(), "message"))};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [as1, message] = designed(c.typed, c.cnom);
    EXPECT_DOUBLE_EQ(designed(c.axis, 0).first, as1);
    EXPECT_EQ(std::string::npos, message.find("Querschnitt")) << message;
    EXPECT_EQ(std::string::npos, message.find("nicht angegeben")) << message;
    EXPECT_EQ(c.raised, message.find("Achsabstand Wand bergseitig 5,0 cm (Eingabe) kleiner als cnom + ds/2 = 6,5 cm; "
                                     "angesetzt ist 6,5 cm.") != std::string::npos)
        << message;
  }
}

// An axis distance that leaves no section: "cnom" 40 and 50 stored as
// millimetres read as cm raise every design height beyond the thickness
// (the wall foot 0.30 - 0.40 = -0.100 m). The input check refuses such a
// position before the run; run directly, each section says it has no
// effective depth and is not proven, never a comparison of μEd with its
// limit that does not hold.
TEST_F(KesuCalcDocument, ASectionWithoutEffectiveDepthSaysSo) {
  const int input = VAVIR_FindFirstChild(root_, "input");
  VAVIR_DeleteAllElements(input, "expositionsklassen");
  const int classes = VAVIR_AddChildElement(input, "expositionsklassen");
  VAVIR_SetDouble(VAVIR_AddChildElement(classes, "wand"), "cnom", 40);
  VAVIR_SetDouble(VAVIR_AddChildElement(classes, "fund"), "cnom", 50);
  KesuCalculate(doc_, 0);
  const std::string message = VAVIR_GetString(Result(), "message");
  EXPECT_EQ(std::string::npos, message.find("μEd = 0,000")) << message;
  EXPECT_EQ(std::string::npos, message.find("> μEd,lim")) << message;
  EXPECT_NE(std::string::npos, message.find("Querschnitt nicht bemessbar (keine statische Nutzhöhe, d = -0,100 m ≤ 0: "
                                            "der Achsabstand der Bewehrung lässt keinen Querschnitt übrig): Schnitt 1-1 "
                                            "(Wandfuß)."))
      << message;
  // Each section's own protocol: not proven, without a utilisation.
  const int protocol = VAVIR_FindFirstChild(Result(), "protokoll");
  int sections = 0;
  for (int s = VAVIR_FindFirstChild(protocol, "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
    const std::string title = VAVIR_GetString(s, "titel");
    if (title.rfind("Schnitt", 0) != 0) continue;
    ++sections;
    bool notProven = false;
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      const std::string text = VAVIR_GetString(z, "text");
      EXPECT_NE("Ausnutzungsgrad Biegung", text) << title;
      if (text.rfind("Nicht nachgewiesen: der Querschnitt ist nicht bemessbar (keine statische Nutzhöhe", 0) == 0)
        notProven = true;
    }
    EXPECT_TRUE(notProven) << title;
  }
  EXPECT_EQ(3, sections);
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

// The control page's earth-pressure choices and the geometry's berm reach
// the calculation. The soil has no cohesion, so every pressure (soil and
// surcharge) is K times the vertical stress and scales with K.
TEST_F(KesuCalcDocument, EarthPressureChoicesAndTheBermAreRead) {
  const int input = VAVIR_FindFirstChild(root_, "input");
  const int steu = VAVIR_AddChildElement(input, "steu");
  const int geom = VAVIR_FindFirstChild(input, "geom");
  const double ka = std::pow(std::tan(Deg(45 - 32.5 / 2)), 2), k0 = 1 - std::sin(Deg(32.5));
  auto run = [&](int nwstand, double erhstand, int nwwand, double erhwand) {
    VAVIR_SetInt(steu, "nwstand", nwstand);
    VAVIR_SetDouble(steu, "erhstand", erhstand);
    VAVIR_SetInt(steu, "nwwand", nwwand);
    VAVIR_SetDouble(steu, "erhwand", erhwand);
    KesuCalculate(doc_, 0);
    EXPECT_EQ(0, VAVIR_GetInt(Result(), "abbruch")) << VAVIR_GetString(Result(), "message");
    return std::pair{VAVIR_GetDouble(Path("bodenmechanik"), "erddruck"),
                     VAVIR_GetDouble(Path("bewehrung", "wand", "abschnitt1"), "med")};
  };
  const auto [e0, m0] = run(0, 0, 0, 0);
  struct Case {
    int nwstand;
    double erhstand;
    int nwwand;
    double erhwand;
    double kStability, kWall;  // against Ka
  };
  const Case cases[] = {
      {1, 20, 0, 0, 1.2, 1},
      {2, 0, 0, 0, k0 / ka, 1},
      {3, 50, 0, 0, (1 + k0 / ka) / 2, 1},
      {0, 0, 2, 0, 1, k0 / ka},
      {0, 0, 3, 25, 1, 1 + 0.25 * (k0 / ka - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nwstand << "/" << c.nwwand);
    const auto [e, m] = run(c.nwstand, c.erhstand, c.nwwand, c.erhwand);
    EXPECT_HAND(c.kStability * e0, e);
    EXPECT_HAND(c.kWall * m0, m);
  }

  // A berm from the back of the stem on (1 m, 20 kN/m³) presses Ka q on the
  // whole virtual back of 3.4 m; without "mitberme" its values are not used.
  run(0, 0, 0, 0);
  VAVIR_SetDouble(geom, "berme_abstand", 0);
  VAVIR_SetDouble(geom, "berme_dicke", 1);
  VAVIR_SetDouble(geom, "berme_gamma", 20);
  EXPECT_HAND(e0, run(0, 0, 0, 0).first);
  VAVIR_SetInt(geom, "mitberme", 1);
  EXPECT_HAND(e0 + ka * 20 * 3.4, run(0, 0, 0, 0).first);
}

// The gravity wall writes the sliding of its stem joints as a series of
// depth and utilisation, and the joints' protocol for the report's chapter.
// Joint on the foundation: stem 3 m x 0.3 m (22.5 kN), soil gamma 19 and a
// variable surcharge of 10 kN/m², mu = 0.6, gR,h = 1.1.
TEST_F(KesuCalcDocument, GravityWallWritesItsJointSliding) {
  VAVIR_SetString(root_, "modulename", "G2");
  KesuCalculate(doc_, 0);
  ASSERT_EQ(0, VAVIR_GetInt(Result(), "abbruch")) << VAVIR_GetString(Result(), "message");
  const int series = Path("gleiten_wand");
  ASSERT_NE(0, series);
  EXPECT_EQ(0, VAVIR_GetInt(series, "type"));
  EXPECT_STREQ("Ausnutzung Gleiten in Wandschnitten", VAVIR_GetString(series, "title"));
  ASSERT_EQ(4, VAVIR_GetInt(series, "dataLength"));
  float data[8] = {};
  ASSERT_EQ(static_cast<int>(sizeof data), VAVIR_GetBinData(series, "data", data, sizeof data));
  const double ka = std::pow(std::tan(Deg(45 - 32.5 / 2)), 2);
  const double td = 1.35 * 0.5 * 19 * 9 * ka + 1.5 * ka * 10 * 3;
  EXPECT_FLOAT_EQ(0.75f, data[0]);
  EXPECT_FLOAT_EQ(3.0f, data[6]);
  EXPECT_HAND(td / (22.5 * 0.6 / 1.1), data[7]);
  for (int k = 1; k < 4; ++k) EXPECT_GT(data[2 * k + 1], data[2 * k - 1]);
  bool chapter = false;
  for (int s = VAVIR_FindFirstChild(Path("protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
    chapter = chapter || std::string(VAVIR_GetString(s, "kapitel")) == "gleiten_wand";
  }
  EXPECT_TRUE(chapter);

  // The cantilever wall has no such joints.
  VAVIR_SetString(root_, "modulename", "G1");
  KesuCalculate(doc_, 0);
  EXPECT_EQ(0, Path("gleiten_wand"));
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

// ---------------------------------------------------------------------------
// What the user entered, and what the run says about it

namespace {

// Opens an example, lets `change` edit its input, calculates it and keeps
// the document open for reading; the cantilever wall checks its given
// widths unless the change says otherwise.
struct Calculated {
  int doc = 0, root = 0, input = 0, result = 0;
  Calculated(const char* variant, void (*change)(int input)) {
    doc = OpenExample(variant);
    root = VAVIR_GetRootElement(doc);
    input = VAVIR_FindFirstChild(root, "input");
    if (std::string(variant) == "G1") VAVIR_SetInt(VAVIR_FindFirstChild(input, "steu"), "berart", 4);
    if (change) change(input);
    KesuCalculate(doc, 0);
    result = VAVIR_FindFirstChild(root, "result");
  }
  ~Calculated() { VAVIR_CloseDoc(doc); }
  double Get(const char* path, const char* name) const { return Under(result, path, name); }
  std::string Message() const { return VAVIR_GetString(result, "message"); }
};

int In(int input, const char* path) {
  std::string rest(path);
  int element = input;
  while (element && !rest.empty()) {
    const size_t slash = rest.find('/');
    element = VAVIR_FindFirstChild(element, rest.substr(0, slash).c_str());
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
  }
  return element;
}

// Sets the property `shortName` of the material object the position
// carries for the reference `key` (removes it when `value` is null).
void ObjectProperty(int input, const char* key, const char* shortName, const char* value) {
  const int object = In(input, (std::string("mate/") + key + "/objekt").c_str());
  for (int p = VAVIR_FindFirstChild(object, "Eigenschaft"); p; p = VAVIR_FindNextChild(p, "Eigenschaft")) {
    if (std::string(VAVIR_GetString(p, "Kurzname")) != shortName) continue;
    if (value) {
      VAVIR_SetString(p, "Wert01", value);
    } else {
      VAVIR_DeleteElement(p);
    }
    return;
  }
  ADD_FAILURE() << key << " has no " << shortName;
}

}  // namespace

// Each input of the position moves the result the way an engineer expects;
// before, the concrete class, the crack width, the gabion inclination and
// the embedment were not used, and the passive-resistance factor acted on
// the earth pressure.
TEST(KesuCalcExamples, WhatTheUserEnteredIsUsed) {
  struct Case {
    const char* what;
    const char* variant;
    void (*before)(int input);
    void (*after)(int input);
    const char* path;
    const char* name;
    double ratio;         // after / before; 0: only the direction
    int direction;        // +1 larger, -1 smaller, 0 unchanged
    const char* message;  // in the message after the change, or nullptr
  };
  const Case cases[] = {
      {"stronger wall concrete", "G1", nullptr,
       [](int in) { Material(In(in, "mate"), "beton_wand", "C35/45", kC35); }, "bewehrung/wand/abschnitt1",
       "as1", 0, -1, nullptr},
      {"wall concrete below the exposure classes' minimum", "G1", nullptr,
       [](int in) {
         Material(In(in, "mate"), "beton_wand", "C20/25", {{"fck", "20"}, {"fctm", "2.2"}, {"Ecm", "30000"}});
       },
       "bewehrung/wand/abschnitt1", "as1", 0, +1,
       // XC4 and XF1 ask for fck 25 each by DIN 1045-1 Table 3.
       "Betonfestigkeitsklasse der Wand C20/25 liegt unter der Mindestfestigkeitsklasse der Expositionsklassen "
       "(C25/30)."},
      // The stem cracks with fct,eff = 1.5: a wider width than the exposure
      // classes' 0.3 mm is capped at it, a narrower one is checked.
      {"wider crack width for the wall than the exposure classes allow", "G1",
       [](int in) {
         VAVIR_SetDouble(In(in, "rissenachweis/wand"), "fcteff", 1.5);
         VAVIR_SetInt(In(in, "rissenachweis/wand"), "rissweite", 1);
       },
       [](int in) {
         VAVIR_SetDouble(In(in, "rissenachweis/wand"), "fcteff", 1.5);
         VAVIR_SetInt(In(in, "rissenachweis/wand"), "rissweite", 2);
       },
       "bewehrung/wand/abschnitt1/last", "ds1_stern", 1.0, 0,
       "Rechenwert der Rissbreite (Wand) 0,4 mm größer als der Wert der Expositionsklassen (0,3 mm); angesetzt ist "
       "0,3 mm."},
      {"narrower crack width for the wall", "G1",
       [](int in) {
         VAVIR_SetDouble(In(in, "rissenachweis/wand"), "fcteff", 1.5);
         VAVIR_SetInt(In(in, "rissenachweis/wand"), "rissweite", 1);
       },
       [](int in) {
         VAVIR_SetDouble(In(in, "rissenachweis/wand"), "fcteff", 1.5);
         VAVIR_SetInt(In(in, "rissenachweis/wand"), "rissweite", 0);
       },
       "bewehrung/wand/abschnitt1/last", "ds1_stern", 0, -1, nullptr},
      {"gabions standing upright", "G3", nullptr, [](int in) { VAVIR_SetDouble(In(in, "geom"), "gab_neig", 0); },
       "bodenmechanik/gleiten", "ausnutzung", 0, +1, nullptr},
      // The inclined base's valley edge lies 0.07 m below the valley ground:
      // more embedment is not there, less is taken as entered.
      {"larger embedment than the ground gives", "G3", nullptr,
       [](int in) { VAVIR_SetDouble(In(in, "bome"), "einbindetiefe", 0.8); }, "bodenmechanik/grundbruch", "ausnutzung",
       1.0, 0,
       "Einbindetiefe 0,80 m (Eingabe) größer als die Tiefe der Sohle an der Vorderkante unter dem Gelände talseitig "
       "(0,07 m); angesetzt ist 0,07 m."},
      {"smaller embedment than the ground gives", "G3", nullptr,
       [](int in) { VAVIR_SetDouble(In(in, "bome"), "einbindetiefe", 0.03); }, "bodenmechanik/grundbruch",
       "ausnutzung", 0, +1, "Einbindetiefe 0,03 m (Eingabe) kleiner als die Tiefe der Sohle an der Vorderkante"},
      {"passive-resistance factor without passive resistance", "G1", nullptr,
       [](int in) { VAVIR_SetDouble(In(in, "teil"), "gep1", 2.0); }, "bodenmechanik/gleiten", "ausnutzung", 1.0, 0,
       nullptr},
      {"passive-resistance factor with passive resistance", "G1",
       [](int in) { VAVIR_SetInt(In(in, "bome"), "miterdwiderstand_gleit", 1); },
       [](int in) {
         VAVIR_SetInt(In(in, "bome"), "miterdwiderstand_gleit", 1);
         VAVIR_SetDouble(In(in, "teil"), "gep1", 2.0);
       },
       "bodenmechanik/gleiten", "ausnutzung", 0, +1, nullptr},
      {"bearing-resistance factor", "G1", nullptr, [](int in) { VAVIR_SetDouble(In(in, "teil"), "ggr1", 2.0); },
       "bodenmechanik/grundbruch", "ausnutzung", 2.0 / 1.4, +1, nullptr},
      {"sliding-resistance factor", "G1", nullptr, [](int in) { VAVIR_SetDouble(In(in, "teil"), "ggl1", 1.3); },
       "bodenmechanik/gleiten", "ausnutzung", 1.3 / 1.1, +1, nullptr},
      {"non-cohesive soil: the tabulated value is reduced unless excluded", "G1",
       [](int in) {
         VAVIR_SetInt(In(in, "bome"), "boden", 2);
         VAVIR_SetInt(In(in, "bome"), "abminderung", 1);
       },
       [](int in) { VAVIR_SetInt(In(in, "bome"), "boden", 2); }, "bodenmechanik/sohldruck", "ausnutzung", 0, +1,
       nullptr},
      {"cohesive soil: the box changes nothing", "G1", [](int in) { VAVIR_SetInt(In(in, "bome"), "abminderung", 1); },
       nullptr, "bodenmechanik/sohldruck", "ausnutzung", 1.0, 0, nullptr},
      {"temporary design situation takes the second column", "G1", nullptr,
       [](int in) {
         VAVIR_SetInt(In(in, "steu"), "lastfall", 1);
         VAVIR_SetDouble(In(in, "teil"), "ggl2", 1.3);
       },
       "bodenmechanik/gleiten", "ausnutzung", 1.3 / 1.1, +1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Calculated before(c.variant, c.before);
    const Calculated after(c.variant, c.after);
    ASSERT_EQ(0, VAVIR_GetInt(before.result, "abbruch")) << before.Message();
    ASSERT_EQ(0, VAVIR_GetInt(after.result, "abbruch")) << after.Message();
    const double b = before.Get(c.path, c.name), a = after.Get(c.path, c.name);
    ASSERT_GT(b, 0);
    if (c.ratio > 0) {
      EXPECT_HAND(c.ratio * b, a);
    }
    if (c.direction > 0) {
      EXPECT_GT(a, b * 1.001);
    }
    if (c.direction < 0) {
      EXPECT_LT(a, b * 0.999);
    }
    if (c.message) {
      EXPECT_NE(std::string::npos, after.Message().find(c.message)) << after.Message();
    }
  }
}

// Input no wall has: the run stops, names the input and writes exactly one
// result without checks.
TEST(KesuCalcExamples, InputNoWallHasIsNamed) {
  struct Case {
    const char* variant;
    const char* element;
    const char* name;
    double value;
    const char* named;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"G1", "geom", "fund_bh", -1.0, "Fundamentbreite bergseitig"},
      {"G1", "geom", "fund_bh", 1e300, "Fundamentbreite bergseitig"},
      {"G1", "geom", "fund_bv", nan, "Fundamentbreite talseitig"},
      {"G1", "geom", "wand_hw", 1e6, "Wandhöhe"},
      {"G3", "geom", "gab_neig", 90, "Neigung der Gabionen"},
      {"G3", "geom", "gab_neig", nan, "Neigung der Gabionen"},
      {"G3", "geom", "wand_neig", -10, "Neigung der Gabionenwand"},
      {"G1", "teil", "ggl1", 0, "Teilsicherheitsbeiwert Gleitwiderstand"},
      {"G1", "teil", "ggr1", -1.4, "Teilsicherheitsbeiwert Grundbruchwiderstand"},
      {"G2", "teil", "gep1", nan, "Teilsicherheitsbeiwert Erdwiderstand"},
      {"G3", "teil", "ggl1", 1e300, "Teilsicherheitsbeiwert Gleitwiderstand"},
      {"G2", "bome", "einbindetiefe", 1e300, "Einbindetiefe"},
      {"G1", "bowa/bowagruppe", "phi", 95, "Reibungswinkel einer Bodenschicht"},
      {"G3", "geom/gabionengruppe", "anzahl", 1e9, "Anzahl der Gabionen einer Gruppe"},
      {"G1", "last/gruppe", "v", std::numeric_limits<double>::infinity(), "Lastwert ungültig"},
      // Damaged numbers of every kind, each named; a length or unit weight
      // below 0 is said to be one, a tiny one is none either.
      {"G2", "geom", "wand_hw", -3, "Wandhöhe ungültig: -3 m (muss größer als 0 sein)."},
      {"G1", "geom", "wand_hw", 1e-320, "Wandhöhe ungültig: 9,99989e-321 m (zulässig 0,001 bis 30 m)."},
      {"G1", "geom", "wand_dwo", -30, "Wanddicke oben ungültig: -0,3 m (muss größer als 0 sein)."},
      {"G2", "geom", "fund_spezgew", nan, "Wichte des Fundaments ungültig: keine Zahl"},
      {"G3", "geom/gabionengruppe", "hoehe", -1, "Höhe einer Gabione ungültig: -1 m (muss größer als 0 sein)."},
      {"G3", "geom", "gab_my", nan, "Reibungsbeiwert der Gabionenfugen ungültig: keine Zahl"},
      {"G1", "geom", "gela_neigung", nan, "Geländeneigung ungültig: keine Zahl (zulässig -90 bis 90 °)."},
      {"G1", "bowa", "tiefe_tal", nan, "Tiefe des Geländes talseitig ungültig: keine Zahl (zulässig 0 bis 100 m)."},
      {"G2", "bowa", "tiefe_tal", std::numeric_limits<double>::infinity(),
       "Tiefe des Geländes talseitig ungültig: unendlich"},
      {"G3", "bowa", "tiefe_tal", 1e308, "Tiefe des Geländes talseitig ungültig: 1e+308 m"},
      {"G1", "bowa", "gamma_tal", nan, "Wichte des Bodens talseitig ungültig: keine Zahl"},
      {"G2", "bowa", "phi_tal", -std::numeric_limits<double>::infinity(),
       "Reibungswinkel des Bodens talseitig ungültig: minus unendlich"},
      {"G1", "bowa/bowagruppe", "sd", 1e-320, "Schichtdicke ungültig"},
      {"G3", "bowa/bowagruppe", "gamma", 1e308, "Wichte einer Bodenschicht ungültig"},
      {"G1", "bowa/bowagruppe", "coh", -5, "Kohäsion einer Bodenschicht ungültig: -5 kN/m² (zulässig 0 bis 10000 kN/m²)."},
      {"G1", "bome", "tgv", nan, "Grundwasserstand talseitig ungültig: keine Zahl (zulässig bis 1000 m)."},
      {"G2", "bome", "tgh", nan, "Grundwasserstand bergseitig ungültig: keine Zahl"},
      {"G3", "bome", "tg", 1e308, "Grundwasserstand talseitig ungültig"},
      {"G1", "bome", "sigma00", nan, "Sohlwiderstand für b = 0,5 m ungültig: keine Zahl"},
      {"G2", "bome", "sigma12", -100, "Sohlwiderstand der zweiten Tabelle für b = 1,5 m ungültig: -100 kN/m²"},
      {"G1", "bome", "faktor", nan, "Faktor auf den Sohlwiderstand ungültig: keine Zahl (zulässig bis 10)."},
      {"G2", "bome", "sohlreibung", 1e308, "Sohlreibungsbeiwert ungültig"},
      {"G1", "beme", "bedwtal", nan, "Achsabstand Wand talseitig ungültig: keine Zahl"},
      {"G1", "expositionsklassen/wand", "cnom", 1e308, "Achsabstand cnom + ds/2 der Expositionsklassen der Wand ungültig"},
  };
  // An increase of the earth pressure that is no number (one out of its
  // range is capped with a note).
  auto increased = [](int input) {
    const int steu = In(input, "steu");
    VAVIR_SetInt(steu, "nwstand", 1);
    VAVIR_SetDouble(steu, "erhstand", std::nan(""));
  };
  const Calculated run("G2", increased);
  EXPECT_EQ(1, VAVIR_GetInt(run.result, "abbruch"));
  EXPECT_NE(std::string::npos, run.Message().find("Erhöhung des Erddrucks für die Standsicherheit ungültig: keine Zahl"))
      << run.Message();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + c.name);
    const int doc = OpenExample(c.variant);
    const int root = VAVIR_GetRootElement(doc);
    VAVIR_SetDouble(In(VAVIR_FindFirstChild(root, "input"), c.element), c.name, c.value);
    KesuCalculate(doc, 0);
    const int result = VAVIR_FindFirstChild(root, "result");
    ASSERT_NE(0, result);
    EXPECT_EQ(0, VAVIR_FindNextChild(result, "result"));
    EXPECT_EQ(1, VAVIR_GetInt(result, "abbruch"));
    EXPECT_NE(std::string::npos, std::string(VAVIR_GetString(result, "message")).find(c.named))
        << VAVIR_GetString(result, "message");
    EXPECT_EQ(0, VAVIR_FindFirstChild(result, "bodenmechanik"));
    // Named as what it is, not as a value left out or a slope too steep.
    for (const char* misleading : {"nicht definiert", "nicht kleiner als"}) {
      EXPECT_EQ(std::string::npos, std::string(VAVIR_GetString(result, "message")).find(misleading)) << misleading;
    }
    VAVIR_CloseDoc(doc);
  }
}

// Input an engineer would question is reported while the run goes on; the
// examples themselves give no such line.
TEST(KesuCalcExamples, QuestionableInputIsReported) {
  struct Case {
    const char* what;
    void (*change)(int input);
    const char* message;
  };
  const Case cases[] = {
      {"base friction above that of the soil",
       [](int in) { VAVIR_SetDouble(In(in, "bome"), "sohlreibung", 0.6); },
       "Sohlreibungsbeiwert tan δs = 0,600 (Eingabe) größer als tan φ' = 0,521 des Bodens unter der Sohle; angesetzt "
       "ist tan φ' = 0,521."},
      {"axis distance below cnom + ds/2",
       [](int in) { VAVIR_SetDouble(In(in, "beme"), "bedwtal", 4.0); },
       "Achsabstand Wand talseitig 4,0 cm (Eingabe) kleiner als cnom + ds/2 = 4,6 cm; angesetzt ist 4,6 cm."},
      // XC2 with 14 mm bars: (max(14, 20) + 15 + 14/2) / 10 = 4.2 cm.
      {"foundation axis distance", [](int in) { VAVIR_SetDouble(In(in, "beme"), "bedfu", 4.0); },
       "Achsabstand Fundament unten 4,0 cm (Eingabe) kleiner als cnom + ds/2 = 4,2 cm; angesetzt ist 4,2 cm."},
  };
  for (const char* variant : {"G1", "G2", "G3"}) {
    const Calculated plain(variant, nullptr);
    EXPECT_EQ(std::string::npos, plain.Message().find("Sohlreibungsbeiwert")) << variant;
    EXPECT_EQ(std::string::npos, plain.Message().find("Achsabstand")) << variant;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Calculated run("G1", c.change);
    EXPECT_EQ(0, VAVIR_GetInt(run.result, "abbruch"));
    EXPECT_NE(std::string::npos, run.Message().find(c.message)) << run.Message();
    EXPECT_NE(0, VAVIR_FindFirstChild(run.result, "bodenmechanik"));
  }
}

namespace {

// The first row of the protocol section titled `title` that `match`
// takes; 0 without one.
template <class Match>
int ProtocolRow(int result, const std::string& title, Match match) {
  for (int s = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "protokoll"), "abschnitt"); s;
       s = VAVIR_FindNextChild(s, "abschnitt")) {
    if (title != VAVIR_GetString(s, "titel")) continue;
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      if (match(z)) return z;
    }
  }
  return 0;
}

// A value of the calculation protocol: the row of the section titled
// `title` whose formula is `formula` or begins with it and a space.
double Protocol(int result, const std::string& title, const std::string& formula) {
  const int z = ProtocolRow(result, title, [&](int row) {
    const std::string f = VAVIR_GetString(row, "formel");
    return f == formula || f.rfind(formula + " ", 0) == 0;
  });
  if (!z) ADD_FAILURE() << title << ": " << formula;
  return z ? VAVIR_GetDouble(z, "wert") : 0;
}

// The first line of the protocol section titled `title` without a value
// that begins with `start`.
std::string Note(int result, const std::string& title, const std::string& start) {
  for (int s = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "protokoll"), "abschnitt"); s;
       s = VAVIR_FindNextChild(s, "abschnitt")) {
    if (title != VAVIR_GetString(s, "titel")) continue;
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      const std::string text = VAVIR_GetString(z, "text");
      if (!VAVIR_DoesAttributeExist(z, "wert") && text.rfind(start, 0) == 0) return text;
    }
  }
  ADD_FAILURE() << title << ": " << start;
  return "";
}

}  // namespace

// The tilted gabion example as the report prints it, so that its height,
// embedment and levers follow from the inputs: courses 2.0, 1.5 and 1.0 m
// wide, 1.0 m high, tilted by 10° (c = cos 10° = 0.984808, s = sin 10° =
// 0.173648), the wall's reference line upright through their back top
// corners. From the base's back bottom corner, x toward the valley:
//   each course's back bottom corner lies at x = 0 (its back top corner
//   h s = 0.173648 behind it, on the line), the next one h/c = 1.015427
//   higher: yh = 0, 1.015427, 2.030853;
//   crown yk = 2.030853 + h c = 3.015662 = H of the base (the 3.02 m);
//   the base's valley edge b1 s = 0.347296 higher, D = 2.668366 below the
//   crown, 2.668366 - 2.60 (valley ground) = 0.068 m embedment (0.07 m);
//   the top course's centroid xs = 0.5 c - 0.5 s = 0.405580, its lever about
//   the base's valley edge (xv = 2 c = 1.969616) 1.564036;
//   joint 2: H = 3.015662 - 1.015427 = 2.000235; its weight 25.5 + 17 = 42.5
//   kN/m at 1.5 c - (0.75 c - 0.5 s) = 0.825430 and 1.5 c - 0.405580 =
//   1.071632, xG = 0.923911; along the joint -G s = -7.380 kN/m.
// The water "tg" 2.0 m below the crown stands 0.2 mm above joint 2's back
// edge: at the water level, not "0,00 m" under it.
TEST(KesuCalcExamples, TheTiltedGabionGeometryCanBeFollowedFromTheInputs) {
  const int doc = OpenExample("G3");
  ASSERT_NE(0, doc);
  KesuCalculate(doc, 0);
  const int result = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result");
  ASSERT_EQ(0, VAVIR_GetInt(result, "abbruch")) << VAVIR_GetString(result, "message");
  auto row = [result](const char* title, const std::string& text, const std::string& formula) {
    const int z = ProtocolRow(result, title, [&](int r) {
      return text == VAVIR_GetString(r, "text") && std::string(VAVIR_GetString(r, "formel")).rfind(formula, 0) == 0;
    });
    if (!z) ADD_FAILURE() << text << " | " << formula;
    return z ? VAVIR_GetDouble(z, "wert") : 0.0;
  };
  const char* geometry = "Geometrie der Gabionenlagen";
  const struct {
    const char* text;
    const char* formula;
    double value;
  } rows[] = {
      {"Lage 1 (von unten): hintere untere Ecke", "yh", 0.0},
      {"Lage 2 (von unten): hintere untere Ecke", "yh", 1.015427},
      {"Lage 3 (von unten): hintere untere Ecke", "yh", 2.030853},
      {"Lage 3 (von unten): hintere untere Ecke", "xh", 0.0},
      {"Lage 1 (von unten): vordere untere Ecke", "xv", 1.969616},
      {"Lage 1 (von unten): vordere untere Ecke", "yv", 0.347296},
      {"Lage 3 (von unten): Schwerpunkt", "xs", 0.405580},
      {"Höhe der Erddruckebene an der Sohle", "H", 3.015662},
      {"Tiefe der Vorderkante der Sohle unter der Krone", "Dv", 2.668366},
      {"Tiefe der Vorderkante unter dem Gelände talseitig", "Dv − ttal", 0.068366},
  };
  for (const auto& r : rows) EXPECT_HAND(r.value, row(geometry, r.text, r.formula)) << r.text << " " << r.formula;
  // The base's levers as the vertical-load list prints them.
  EXPECT_HAND(1.564036, row("Vertikallasten und Hebelarme (charakteristisch, um die Vorderkante)",
                            "Gabionenlage 3 (von unten): Hebelarm", "x"));
  // The water "tg" over the base's back corner, H below the crown:
  // 3.015662 - 2.0; the earth pressure's lever about the valley edge, which
  // lies yv,1 = 2.0 sin 10° = 0.347296 m above the back corner.
  EXPECT_HAND(1.015662, row("Erddruckbeiwerte und Wasserstände", "Wasserstand bergseitig über der Sohle", "hw,b = H − tg"));
  const char* pressure = "Erddruck und Wasserdruck";
  EXPECT_HAND(0.347296, row(pressure, "Höhe der Vorderkante über der hinteren Sohlkante", "yv,1"));
  EXPECT_HAND(row(pressure, "Hebelarm über der hinteren Sohlkante", "zE") - 0.347296,
              row(pressure, "Hebelarm um die Vorderkante", "zE − yv,1"));
  const char* joints = "Gabionenfugen (Fuge 1 = Sohle)";
  EXPECT_HAND(2.000235, row(joints, "Fuge 2: Höhe der Erddruckebene", "H"));
  EXPECT_HAND(42.5, row(joints, "Fuge 2: Gewicht der Gabionen darüber", "G"));
  EXPECT_HAND(0.923911, row(joints, "Fuge 2: Hebelarm des Gewichts um die Vorderkante", "xG"));
  EXPECT_HAND(-7.380, row(joints, "Fuge 2: Gewichte längs der Fuge (günstig)", "Tk,G"));
  // Each joint's Td follows from its printed shares along it: those that
  // push with 1.35 and 1.50 (1,35 · (1) + 1,50 · (2) governs), the weights
  // that hold back with 1.00.
  for (const std::string joint : {"Fuge 2", "Fuge 3"}) {
    SCOPED_TRACE(joint);
    const double earth = row(joints, joint + ": Erddruck längs der Fuge", "Tk,E");
    const double weights = row(joints, joint + ": Gewichte längs der Fuge (günstig)", "Tk,G");
    const double permanent = row(joints, joint + ": Auflast längs der Fuge (1: ständig)", "Tk,Q");
    const double variable = row(joints, joint + ": Auflast längs der Fuge (2: veränderlich)", "Tk,Q");
    ASSERT_GT(earth, 0.0);
    ASSERT_LT(weights, 0.0);
    EXPECT_HAND(1.35 * (earth + permanent) + 1.50 * variable + weights, row(joints, joint + ": Einwirkung", "Td"));
  }
  EXPECT_EQ("Fuge 2 liegt am Wasserspiegel (weniger als 1 mm darunter); Wasserdruck und Sohlwasserdruck sind "
            "angesetzt, aber verschwindend klein.",
            Note(result, joints, "Fuge 2 liegt"));
  // A level a few centimetres above the joint, to the millimetre.
  VAVIR_SetDouble(VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "bome"), "tg", 1.95);
  KesuCalculate(doc, 0);
  EXPECT_EQ(0u, Note(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result"), joints, "Fuge 2 liegt")
                    .rfind("Fuge 2 liegt unter dem Grundwasser: Wasserstand 0,050 m über ihrer hinteren Kante", 0));
  VAVIR_CloseDoc(doc);
}

// Ground failure of both cantilever examples by hand (DIN 4017, strip), with
// their given widths. The variable surcharge (10 kN/m², 1.5) is favourable
// on the heel, so it governs standing only behind it: the loads of the
// combination 1.35 / 1.50 from the hand computation of the walls above
// (the same earth pressure behind both, the silt's minimum earth pressure
// on the soil with the surcharges acting together: Eah = 22.803 kN/m of
// the soil, 25.338 with 2.5 kN/m² and 36.162 with 12.5 kN/m², so the
// surcharges' shares 2.535 and 10.824), Td = 1.35 (22.803 + 9.8 - 1.8 +
// 2.535) + 1.5 10.824 = 61.242 kN/m, less the surcharge's 1.5 10 bh on the
// heel at 1.65 m from the valley edge.
//   phi = 27.5°, c = 5 kN/m², gamma2 = 9 (silt under water),
//   gamma1 = (0.2 18 + 0.6 10) / 0.8 = 12.0 (sand in front, water 0.2 m
//   below its surface), d = 0.8 m, gR,v = 1.4;
//   Nd0 = 13.936, Nc0 = 24.850, Nb0 = 6.734.
// G1 (b = 2.4 m): behind the heel Nd = 152.057, Md = 137.52 kNm/m about
//   the valley edge (the variable share's moment about the base 17.350),
//   e = 1.2 - 0.90441 = 0.29560, b' = 1.8088: tan d = 0.4028, id = 0.3567,
//   ib = 0.2130, ic = 0.3070; Rn,k = 197.55 kN/m,
//   mu = 152.057 1.4 / 197.55 = 1.078: it fails.
// G2 (b = 2.1 m): Nd = 127.616, Md = 87.52, e = 0.36417, b' = 1.3717:
//   tan d = 0.4799, id = 0.2705, ib = 0.1407, ic = 0.2141; Rn,k = 102.17
//   kN/m, mu = 1.749, which governs. In 1.00 / 1.50 behind the heel Td =
//   1.00 (22.803 + 8.0 + 2.535) + 1.5 10.824 = 49.574, Nd = 94.530, tan d
//   = 0.52443, not below tan phi = 0.52057: DIN 4017 does not apply there,
//   and ground failure is also not proven (taken apart per surcharge, Td =
//   49.204 and tan d = 0.52051 had just kept it applicable).
TEST(KesuCalcExamples, GroundFailureOfBothCantileverExamplesByHand) {
  struct Case {
    const char* variant;
    double bv, bh;
    double nd, tanDelta, width, id, ib, ic, rnk, utilisation, td;
  };
  const Case cases[] = {
      {"G1", 0.6, 1.5, 152.057, 0.4028, 1.8088, 0.3567, 0.2130, 0.3070, 197.55, 1.0776, 61.242},
      {"G2", 0.6, 0.9, 127.616, 0.4799, 1.3717, 0.2705, 0.1407, 0.2141, 102.17, 1.7486, 61.242},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    const int doc = OpenExample(c.variant);
    const int root = VAVIR_GetRootElement(doc);
    const int input = VAVIR_FindFirstChild(root, "input");
    VAVIR_SetInt(In(input, "steu"), "berart", std::string(c.variant) == "G1" ? 4 : 3);
    VAVIR_SetDouble(In(input, "geom"), "fund_bv", c.bv);
    VAVIR_SetDouble(In(input, "geom"), "fund_bh", c.bh);
    KesuCalculate(doc, 0);
    const int result = VAVIR_FindFirstChild(root, "result");
    ASSERT_EQ(0, VAVIR_GetInt(result, "abbruch"));
    const std::string title = "Grundbruch (DIN 4017, Streifenfundament)";
    EXPECT_HAND(13.936, Protocol(result, title, "Nd0"));
    EXPECT_HAND(24.850, Protocol(result, title, "Nc0"));
    EXPECT_HAND(6.734, Protocol(result, title, "Nb0"));
    EXPECT_HAND(12.0, Protocol(result, title, "γ1"));
    EXPECT_HAND(9.0, Protocol(result, title, "γ2"));
    EXPECT_HAND(0.8, Protocol(result, title, "d"));
    EXPECT_HAND(c.nd, Protocol(result, title, "Nd"));
    EXPECT_HAND(c.tanDelta, Protocol(result, title, "tan δ"));
    EXPECT_HAND(c.td, c.tanDelta * c.nd);
    EXPECT_NE(std::string::npos, Note(result, title, "Maßgebende Kombination").find("nur hinter dem Sporn"));
    EXPECT_HAND(c.width, Protocol(result, title, "b'"));
    EXPECT_HAND(c.id, Protocol(result, title, "id"));
    EXPECT_HAND(c.ib, Protocol(result, title, "ib"));
    EXPECT_HAND(c.ic, Protocol(result, title, "ic"));
    EXPECT_HAND(c.rnk, Protocol(result, title, "Rn,k"));
    EXPECT_HAND(c.utilisation, Under(result, "bodenmechanik/grundbruch", "ausnutzung"));
    const std::string message = VAVIR_GetString(result, "message");
    // The failure list names the governing utilisation once.
    const bool g2 = std::string(c.variant) == "G2";
    if (g2) {
      EXPECT_NE(std::string::npos, message.find("Nachweis der Sohle nicht nachgewiesen: Grundbruch.")) << message;
      EXPECT_NE(std::string::npos, message.find("tan δ = 0,524 nicht kleiner als tan φ = 0,521 (1.00*(1) + 1.50*(2)"))
          << message;
      EXPECT_EQ(std::string::npos, message.find("Grundbruch (Ausnutzung")) << message;
    } else {
      EXPECT_NE(std::string::npos, message.find("Grundbruch (Ausnutzung 1,08;")) << message;
      EXPECT_EQ(std::string::npos, message.find("nicht nachgewiesen: Grundbruch")) << message;
    }
    VAVIR_CloseDoc(doc);
  }
}

// The stem's crack proof for loads in the G1 example by hand: the
// quasi-permanent combination 1.00*(1) + 0.30*(2) gives Mqs = 28.71 kNm/m
// (the diagrams of the test above over the stem's 3.0 m: with 2.5 kN/m²
// 23.054, with 12.5 kN/m² 36.368 kNm/m, Mqs = 23.054 + 0.3 (36.368 -
// 23.054) + the water's 10 1.0³ / 6; 28.61 with the minimum apart).
// With the example's fct,eff = 3.0 the lower fctm = 2.8965 decides whether
// it cracks: Mcr = 2.8965 0.30² / 6 = 43.45 kNm/m > Mqs: the stem does not
// crack, with and without the annex, and no load values are written.
// With fct,eff = 1.5 (Mcr = 22.5 kNm/m) it cracks: As = 5.0375 cm²/m
// (bending, MEd = 53.34 kNm/m, above the minimum reinforcement),
// d = 0.25 m, h - d = 0.05 m, alpha = 6.0908, rho = 0.0020150:
// x = alpha rho d (-1 + sqrt(1 + 2 / (alpha rho))) = 0.036219 m,
// sigma = 0.028715 / (5.0375e-4 (0.25 - x/3)) = 239.58 N/mm²; wk = 0.2 mm,
// bars 6 mm.
// German annex: ds* = 0.2 3.48e6 / 239.58² = 12.126 mm,
//   ds = max(12.126 239.58 503.75 / (4 50 1000 2.9), 12.126 1.5 / 2.9)
//      = max(2.523, 6.272) = 6.272 mm >= 6 mm: the stem passes.
// Without the annex: ds* = 16 - 4 (39.58 / 40) = 12.042 mm (Table 7.2N,
//   between 200 and 240 N/mm²),
//   ds = 12.042 1.5 / 2.9 0.4 0.15 / (2 0.05) = 3.737 mm < 6 mm: it fails.
TEST(KesuCalcExamples, StemCrackProofOfTheG1ExampleByHand) {
  struct Case {
    int norm;
    double fctEff, bar;
    bool uncracked;
    double dsStar, dsMax;
    bool passes;
  };
  for (const Case& c : {Case{30, 3.0, 12, true, 0, 0, true}, Case{0, 3.0, 12, true, 0, 0, true},
                        Case{30, 1.5, 6, false, 12.126, 6.272, true}, Case{0, 1.5, 6, false, 12.042, 3.737, false}}) {
    SCOPED_TRACE(std::to_string(c.norm) + " " + std::to_string(c.fctEff));
    const int doc = OpenExample("G1");
    const int root = VAVIR_GetRootElement(doc);
    VAVIR_SetInt(VAVIR_FindFirstChild(root, "info"), "norm", c.norm);
    const int wall = In(VAVIR_FindFirstChild(root, "input"), "rissenachweis/wand");
    VAVIR_SetDouble(wall, "fcteff", c.fctEff);
    VAVIR_SetDouble(wall, "stabdurchmessergeschaetzt", c.bar);
    KesuCalculate(doc, 0);
    const int result = VAVIR_FindFirstChild(root, "result");
    ASSERT_EQ(0, VAVIR_GetInt(result, "abbruch"));
    EXPECT_HAND(5.0375, Under(result, "bewehrung/wand/abschnitt1", "as1"));
    const std::string title = "Rissbreitenbegrenzung Schnitt 1-1 (Wandfuß)";
    EXPECT_HAND(28.71, Protocol(result, title, "Mqs"));
    EXPECT_HAND(std::min(c.fctEff, 2.8965) * 0.09 / 6 * 1000, Protocol(result, title, "Mcr"));
    if (c.uncracked) {
      EXPECT_EQ(0, VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "bewehrung"),
                                                                                  "wand"),
                                                             "abschnitt1"),
                                        "last"));
      EXPECT_NE("", Note(result, title, "Nachweis eingehalten: Querschnitt ungerissen"));
    } else {
      EXPECT_HAND(28.71, Under(result, "bewehrung/wand/abschnitt1/last", "m1rl"));
      EXPECT_HAND(239.58, Under(result, "bewehrung/wand/abschnitt1/last", "sigma1s"));
      EXPECT_HAND(c.dsStar, Under(result, "bewehrung/wand/abschnitt1/last", "ds1_stern"));
      EXPECT_HAND(c.dsMax, Under(result, "bewehrung/wand/abschnitt1/last", "ds1_max"));
    }
    const std::string message = VAVIR_GetString(result, "message");
    EXPECT_EQ(c.passes, message.find("Rissnachweis infolge Last nicht eingehalten (Stabdurchmesser größer als der "
                                     "modifizierte Grenzdurchmesser): Schnitt 1-1 (Wandfuß).") == std::string::npos)
        << message;
    VAVIR_CloseDoc(doc);
  }
}

// Dimensioning of the hand wall (base friction 0.5, toe 0.5 m): the
// variable spurs grow from nothing in steps of 5 cm up to the given widths;
// the widths found hold every check of the base, 5 cm less of the grown
// spur does not. With too small a maximum the run keeps the maximum and
// says so.
TEST(KesuCalcFormulas, DimensioningStopsAtTheFirstWidthThatHolds) {
  struct Case {
    int kind;
    double toe, heel;  // the maxima
    bool holds;
  };
  const Case cases[] = {{2, 0.5, 3.0, true}, {1, 1.5, 1.2, true}, {0, 1.5, 3.0, true}, {2, 0.5, 0.6, false}};
  auto checked = [](WallInput in) {
    in.calculationKind = 4;
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    return std::max({r.sliding, r.eccentricityB6, r.eccentricityB3, r.bearing, r.groundFailure});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.toe << " " << c.heel);
    WallInput in = HandWall("G1");
    in.calculationKind = c.kind;
    in.toeWidth = c.toe;
    in.heelWidth = c.heel;
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    ASSERT_FALSE(r.aborted);
    const double worst = std::max({r.sliding, r.eccentricityB6, r.eccentricityB3, r.bearing, r.groundFailure});
    const bool said = std::any_of(r.messages.begin(), r.messages.end(), [](const std::string& m) {
      return m.rfind("Dimensionierung: mit den größten Spornbreiten", 0) == 0;
    });
    EXPECT_EQ(!c.holds, said);
    if (!c.holds) {
      EXPECT_DOUBLE_EQ(c.heel, r.widthHill);
      EXPECT_GT(worst, 1.0);
      continue;
    }
    EXPECT_LE(worst, 1.0);
    // Multiples of 5 cm within the maxima; the fixed spur keeps its width.
    for (const auto& [found, max, variable] : {std::tuple{r.widthValley, c.toe, c.kind != 2},
                                               std::tuple{r.widthHill, c.heel, c.kind != 1}}) {
      EXPECT_LE(found, max + 1e-9);
      if (variable) {
        EXPECT_NEAR(std::round(found / 0.05) * 0.05, found, 1e-9);
      } else {
        EXPECT_DOUBLE_EQ(max, found);
      }
    }
    WallInput at = in;
    at.toeWidth = r.widthValley;
    at.heelWidth = r.widthHill;
    EXPECT_LE(checked(at), 1.0);
    // The last step taken was needed.
    WallInput less = at;
    if (c.kind == 1) less.toeWidth -= 0.05;
    if (c.kind == 2) less.heelWidth -= 0.05;
    if (c.kind != 0) {
      EXPECT_GT(checked(less), 1.0);
    }
    EXPECT_TRUE(std::any_of(r.messages.begin(), r.messages.end(), [](const std::string& m) {
      return m.rfind("Dimensionierung in Schritten von 5 cm: Spornbreiten", 0) == 0;
    }));
  }
}

// The G1 example dimensions its spurs within its "max" widths and then
// holds every check, the surcharge's arrangements both; the results tree
// carries the widths found (the path of the steps ends at 0.45 m, not at
// 0.40 m: the spur that lowers the largest utilisation more grows first).
// Sliding decides the hill spur, by hand as in the walls above (the silt's
// minimum earth pressure on the soil with the surcharges acting together):
// Td = 1.35 (22.803 + 8.0 + 2.535) + 1.5 10.824 = 61.242 kN/m; with
// 0.45 m and 1.80 m (b = 2.55 m) Nk = 20.625 + 25.5 + 55.8 1.80 + 2.5 1.80
// + 7.6 0.45 - 10 2.55 = 128.985, mu = 61.242 / (128.985 0.52 / 1.1) =
// 1.004 > 1: the dimensioning goes on; with 1.85 m (b = 2.60 m) Nk =
// 131.900, mu = 0.982. (Taken apart per surcharge the minimum gave Td =
// 60.872 and 0.998 at 1.80 m.) The same steps by hand (both spurs, 40 cm
// and then 5 cm steps, the spur that lowers the largest utilisation more
// first) end at 0.45 / 1.85 m.
TEST(KesuCalcExamples, TheG1ExampleDimensionsItsSpursAndHolds) {
  const int doc = OpenExample("G1");
  const int root = VAVIR_GetRootElement(doc);
  KesuCalculate(doc, 0);
  const int result = VAVIR_FindFirstChild(root, "result");
  ASSERT_EQ(0, VAVIR_GetInt(result, "abbruch"));
  EXPECT_NEAR(0.45, Under(result, "geometrie", "breite_tal"), 1e-9);
  EXPECT_NEAR(1.85, Under(result, "geometrie", "breite_berg"), 1e-9);
  EXPECT_NEAR(2.60, Under(result, "geometrie", "breite_gesamt"), 1e-9);
  EXPECT_NEAR(0.982, Under(result, "bodenmechanik/gleiten", "ausnutzung"), 0.0005);
  for (const char* check : {"gleiten", "kippen/e6", "kippen/e3", "sohldruck", "grundbruch"}) {
    EXPECT_LE(Under(result, (std::string("bodenmechanik/") + check).c_str(), "ausnutzung"), 1.0) << check;
  }
  for (const char* section : {"wand/abschnitt1", "fund/schnitt_a_a", "fund/schnitt_b_b"}) {
    EXPECT_LE(Under(result, (std::string("bewehrung/") + section + "/querkraft").c_str(), "ausnutzung"), 1.0)
        << section;
  }
  const std::string message = VAVIR_GetString(result, "message");
  EXPECT_EQ(std::string::npos, message.find("nicht eingehalten")) << message;
  EXPECT_NE(std::string::npos, message.find("Spornbreiten talseitig 0,45 m, bergseitig 1,85 m")) << message;
  VAVIR_CloseDoc(doc);
}

// One gabion course 2.0 m wide and 1.0 m high (gamma 20) on sand (gamma 18,
// phi 30, Ka = 1/3), no water, no loads, gR,h = 1.1, base friction 0.5,
// tilted back by a: its back top corner on the vertical reference line, so
// the back bottom corner B = (-h sin a, h sin a tan a), the valley edge
// V = B + b (-cos a, sin a), the centroid C = B + b/2 (-cos a, sin a)
// + h/2 (sin a, cos a); the earth pressure Ea = 1/2 18 H² / 3 on the
// plane of height H = h cos a above B, at H/3 above B.
//   N = W cos a + Ea sin a, T = Ea cos a - W sin a,
//   Td = 1.35 T, Rd = N 0.5 / 1.1, e = b/2 - M_V / N with
//   M_V = W (C.x - V.x) - Ea (H/3 - (V.y - B.y)).
// a = 0: N = 40, T = Ea = 3.0, e = 1.0 - (40 1.0 - 3.0 / 3) / 40 = 0.025.
// a = 10°: B = (-0.173648, 0.030620), V = (-2.143264, 0.377916),
//   C = (-1.071632, 0.696672), H = 0.984808, Ea = 2.909538,
//   N = 39.3923 + 0.5052 = 39.8976, T = 2.8653 - 6.9459 = -4.0806 (the
//   joint holds the course against sliding: Td = 0),
//   M_V = 40 1.071632 - 2.909538 (0.328269 - 0.347296) = 42.9206,
//   e = 1.0 - 42.9206 / 39.8976 = -0.07577 m (toward the hill).
TEST(KesuCalcFormulas, InclinedGabionJointsByHand) {
  struct Case {
    double angle, normal, eccentricity, sliding;
  };
  for (const Case& c : {Case{0, 40.0, 0.025, 1.35 * 3.0 / (40 * 0.5 / 1.1)}, Case{10, 39.8976, -0.07577, 0.0}}) {
    SCOPED_TRACE(c.angle);
    WallInput in;
    in.variant = "G3";
    in.courses = {{2.0, 1.0, 20.0}};
    in.gabionInclination = c.angle;
    in.layers.push_back({10.0, 18.0, 30.0, 0.0, -1});
    in.valley = {0, 18, 30, 0, -1};
    in.valleyDepth = 10;  // no embedment
    in.baseFriction = 0.5;
    for (int i = 0; i < 6; ++i) in.allowedPressure[i] = 200;
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    ASSERT_FALSE(r.aborted);
    ASSERT_EQ(1u, r.joints.size());
    EXPECT_HAND(c.normal, r.joints[0].ng);
    EXPECT_HAND(c.eccentricity, r.joints[0].eg);
    EXPECT_HAND(c.sliding, r.sliding);
  }
}

// Minimum reinforcement and shear at the hand wall's stem base (h = 0.30,
// d = 0.25 m, C25/30, B500): VEd = 1.35 18 / 3 3² / 2 = 36.45 kN/m,
// MEd = 36.45 kNm/m, As = 3.4245 cm²/m; fctm = 2.5649 N/mm².
// EN: As,min = max(0.26 2.5649 / 500 0.25, 0.0013 0.25) = 3.3344 cm²/m.
// German annex: As,min = 2.5649 0.30² / 6 / (500 0.9 0.25) = 3.4199 cm²/m.
// k = 1 + sqrt(200 / 250) = 1.8944, rho = 3.4245e-4 / 0.25 = 0.0013698;
// CRd,c k (100 rho fck)^(1/3) = 0.12 1.8944 1.5071 = 0.3426 (annex 0.2855)
// below vmin = 0.035 1.8944^1.5 25^0.5 = 0.4563 N/mm² (both):
// VRd,c = 0.4563 250 = 114.07 kN/m, utilisation 0.3195.
TEST(KesuCalcFormulas, MinimumReinforcementAndShearOfTheStemByHand) {
  for (const auto& [annex, asMin] : {std::pair{false, 3.3344}, std::pair{true, 3.4199}}) {
    SCOPED_TRACE(annex);
    WallInput in = HandWall("G1");
    in.nationalAnnexDe = annex;
    const kesucalc::WallResult r = kesucalc::CalculateWall(in);
    ASSERT_FALSE(r.aborted);
    const kesucalc::SectionResult& stem = r.sections[2];
    EXPECT_HAND(3.4245, stem.as1);
    EXPECT_HAND(asMin, stem.asMin);
    EXPECT_HAND(36.45, stem.shear);
    EXPECT_HAND(1.8944, stem.shearK);
    EXPECT_HAND(0.0013698, stem.rhoL);
    EXPECT_HAND(0.4563, stem.vMin);
    EXPECT_HAND(114.07, stem.shearResistance);
    EXPECT_HAND(0.3195, stem.shearUtilisation);
  }
}

// The checking engineer's hand values for the verdicts the calculation did
// not earn before: each case ran through the old checks with the value in
// "before" and now gives the hand value within `tolerance` (absolute, as
// many places as the hand value has).
// 1. The variable surcharge (10 kN/m², 1.5) on the heel is favourable for
//    ground failure; only behind the heel it governs (hand, with the silt's
//    minimum earth pressure on the soil with the surcharges acting
//    together: G1 with the widths 0.40 / 1.85 m 0.927 (Nd = 177.55, Md =
//    172.07, b' = 1.9383, tan d = 0.3449, Rn,k = 268.00), G1 with 0.60 /
//    1.50 m 1.078, G2 1.749 in 1.35 / 1.50, and in 1.00 / 1.50 G2's tan d =
//    0.5244 is not below tan phi = 0.5206: not proven there; see
//    GroundFailureOfBothCantileverExamplesByHand).
// 2. The gabion wall's base rises 2.0 sin 10° = 0.35 m toward the valley:
//    its valley edge lies 0.07 m below the valley ground, not the entered
//    0.40 m; sliding then has next to no passive share (hand 1.02) and
//    ground failure with d = 0.07 m and the base inclination factors fails.
// 3. tan δs = 0.55 above tan φ' = tan 27.5° = 0.521 takes tan φ' (hand:
//    sliding Td = 61.242 against Vk,G = 112.635, 1.149 instead of 1.09
//    with 0.55); an axis distance below cnom + ds/2 is designed with the
//    larger (the same reinforcement as entering it).
// 4. A check that cannot be made is not proven: the upright gabion wall
//    embedded 1.2 m with its full passive resistance slides safely, but in
//    1.35 / 1.50 tan δ is not below tan φ = 0.521: with the water "tg"
//    2.0 m deep on both sides and the silt's minimum earth pressure on the
//    soil with the surcharges acting together (the variable share
//    Ea(12.5) - Ea(2.5) = 9.351 kN/m) Td = 1.35 (18.219 + 2.166) + 1.5
//    9.351 = 41.548, Nd = 1.35 (76.5 - 10 1.0 2.0) = 76.275, tan δ = 0.545
//    (0.540 with the minimum apart per surcharge).
TEST(KesuCalcExamples, VerdictsTheCalculationMustEarnByHand) {
  struct Case {
    const char* what;
    const char* variant;
    void (*change)(int input);
    const char* path;  // of the utilisation in "bodenmechanik"
    double hand, tolerance, before;
    const char* message;  // in the message, or nullptr
  };
  const Case cases[] = {
      {"1: G1 with the dimensioned widths", "G1",
       [](int in) {
         VAVIR_SetDouble(In(in, "geom"), "fund_bv", 0.40);
         VAVIR_SetDouble(In(in, "geom"), "fund_bh", 1.85);
       },
       "grundbruch", 0.9275, 0.0005, 0.917, nullptr},
      {"1: G1 with spurs 0.60 / 1.50 m and tan δs 0.55", "G1",
       [](int in) {
         VAVIR_SetDouble(In(in, "geom"), "fund_bv", 0.60);
         VAVIR_SetDouble(In(in, "geom"), "fund_bh", 1.50);
         VAVIR_SetDouble(In(in, "bome"), "sohlreibung", 0.55);
       },
       "grundbruch", 1.0776, 0.0005, 1.062, "Grundbruch (Ausnutzung 1,08;"},
      {"1: G2", "G2", nullptr, "grundbruch", 1.7486, 0.0005, 1.772, "Nachweis der Sohle nicht nachgewiesen: Grundbruch."},
      // With the gabion wall's groundwater "tg" on both sides and the
      // baskets' weight along the base favourable (see
      // GroundwaterBendingJointsAndFavourableWeightsByHand).
      {"2: G3 sliding", "G3", nullptr, "gleiten", 1.165, 0.005, 0.974,
       "Einbindetiefe 0,40 m (Eingabe) größer als die Tiefe der Sohle an der Vorderkante unter dem Gelände talseitig "
       "(0,07 m); angesetzt ist 0,07 m."},
      // The checker's 1.03 to 1.09 take the soil under the base moist; the
      // water stands 1 m above the base's back corner, so it is buoyant
      // here (gamma2 = 9), which fails by more. By hand with the water at
      // "tg" on both sides, in 1.35 / 1.50, the baskets' weights about the
      // valley edge 96.629 kNm/m, U = 20.005 kN/m at 0.9848 m, the earth
      // pressure of the soil and the permanent surcharge with the silt's
      // minimum (GroundwaterBendingJointsAndFavourableWeightsByHand) 20.570
      // kN/m, moment -23.374 + 20.570 0.3473 about the valley edge: Nk =
      // 59.209, Mk = 60.697; the variable surcharge's share Ea(12.5) -
      // Ea(2.5) = 9.409 kN/m, 13.461 kNm/m: N = 1.35 59.209 + 1.5 9.409 s =
      // 82.38, T = 32.65 kN/m, M = 1.35 60.697 - 1.5 (13.461 - 9.409
      // 0.3473) = 66.65, e = 0.1910, b' = 1.6181 m, tan d = 0.3963, id =
      // 0.3644, ib = 0.2200, ic = 0.3153, gamma1 = 10 (all below the water),
      // Rn,k = 1.6181 (9 1.6181 6.734 0.2200 0.7912 + 10 0.0684 13.936 0.3644
      // 0.7912 + 5 24.850 0.3153 0.7750) = 81.19, mu = 82.38 1.4 / 81.19 =
      // 1.421 (1.385 with the minimum taken apart per surcharge, 1.412
      // without the minimum).
      {"2: G3 ground failure", "G3", nullptr, "grundbruch", 1.421, 0.005, 1.385, "Grundbruch (Ausnutzung 1,42;"},
      {"3: tan δs above tan φ'", "G1",
       [](int in) {
         VAVIR_SetDouble(In(in, "geom"), "fund_bv", 0.60);
         VAVIR_SetDouble(In(in, "geom"), "fund_bh", 1.50);
         VAVIR_SetDouble(In(in, "bome"), "sohlreibung", 0.55);
       },
       "gleiten", 1.1489, 0.0005, 1.142,
       "Sohlreibungsbeiwert tan δs = 0,550 (Eingabe) größer als tan φ' = 0,521 des Bodens unter der Sohle; angesetzt "
       "ist tan φ' = 0,521."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Calculated run(c.variant, c.change);
    ASSERT_EQ(0, VAVIR_GetInt(run.result, "abbruch")) << run.Message();
    const double value = run.Get((std::string("bodenmechanik/") + c.path).c_str(), "ausnutzung");
    EXPECT_NEAR(c.hand, value, c.tolerance);
    if (c.before > 0) {
      EXPECT_GT(std::fabs(value - c.before), c.tolerance) << "the old checks already gave it";
    }
    if (c.message) {
      EXPECT_NE(std::string::npos, run.Message().find(c.message)) << run.Message();
    }
  }

  // 1: the protocol names the arrangement that governs.
  {
    const Calculated g2("G2", nullptr);
    EXPECT_NE(std::string::npos,
              Note(g2.result, "Grundbruch (DIN 4017, Streifenfundament)", "Maßgebende Kombination")
                  .find("veränderliche Auflast nur hinter dem Sporn"));
    // In 1.00 / 1.50 behind the heel tan δ = 0.5244, not below 0.5206: not
    // proven there (0.5205 with the minimum taken apart per surcharge),
    // and failing with 1.749 in 1.35 / 1.50.
    EXPECT_NE(std::string::npos, g2.Message().find("Nachweis der Sohle nicht nachgewiesen: Grundbruch."))
        << g2.Message();
  }

  // 2: the gabion base by hand. d = 0.068 m; tan φ = 0.5206, α = 10°:
  // ξd = ξb = e^(-0.045 10 0.5206) = 0.7912, ξc = (0.7912 13.936 - 1) /
  // 12.936 = 0.7750; the forces on the joint N = V cos α + H sin α,
  // T = H cos α - V sin α from the printed V and H; the baskets 17 kN/m³:
  // 2.0, 1.5 and 1.0 m wide, 1.0 m high.
  {
    const Calculated g3("G3", nullptr);
    const std::string title = "Grundbruch (DIN 4017, Streifenfundament)";
    EXPECT_NEAR(0.068, Protocol(g3.result, title, "d"), 0.0015);
    EXPECT_HAND(0.7912, Protocol(g3.result, title, "ξd"));
    EXPECT_HAND(0.7750, Protocol(g3.result, title, "ξc"));
    EXPECT_HAND(10.0, Protocol(g3.result, title, "α"));
    const std::string loads = "Vertikallasten und Hebelarme (charakteristisch, um die Vorderkante)";
    const double v = Protocol(g3.result, loads, "V"), h = Protocol(g3.result, loads, "H");
    const double a = 10 * M_PI / 180;
    EXPECT_HAND(v * std::cos(a) + h * std::sin(a), Protocol(g3.result, loads, "N"));
    EXPECT_HAND(h * std::cos(a) - v * std::sin(a), Protocol(g3.result, loads, "T"));
    EXPECT_HAND(34.0 + 25.5 + 17.0 + Protocol(g3.result, loads, "−U"), v);
  }

  // 3: an axis distance below cnom + ds/2 designs as the larger would.
  {
    const Calculated low("G1", [](int in) { VAVIR_SetDouble(In(in, "beme"), "bedfu", 4.0); });
    const Calculated needed("G1", [](int in) { VAVIR_SetDouble(In(in, "beme"), "bedfu", 4.2); });
    EXPECT_DOUBLE_EQ(needed.Get("bewehrung/fund/schnitt_a_a", "as1"), low.Get("bewehrung/fund/schnitt_a_a", "as1"));
    EXPECT_NE(std::string::npos, low.Message().find("angesetzt ist 4,2 cm.")) << low.Message();
  }

  // 4: the upright gabion wall with its full passive resistance.
  {
    const Calculated upright("G3", [](int in) {
      VAVIR_SetDouble(In(in, "geom"), "gab_neig", 0);
      VAVIR_SetDouble(In(in, "bome"), "erdwiderstandprozent_gleit", 100);
      VAVIR_SetDouble(In(in, "bome"), "einbindetiefe", 0);
      VAVIR_SetDouble(In(in, "bowa"), "tiefe_tal", 1.8);
    });
    for (const char* check : {"gleiten", "kippen/e6", "kippen/e3", "sohldruck"}) {
      EXPECT_LE(upright.Get((std::string("bodenmechanik/") + check).c_str(), "ausnutzung"), 1.0) << check;
    }
    const int ground = In(upright.result, "bodenmechanik/grundbruch");
    ASSERT_NE(0, ground);
    EXPECT_EQ(0, VAVIR_GetInt(ground, "nachgewiesen"));
    EXPECT_NE(std::string::npos, std::string(VAVIR_GetString(ground, "grund")).find("tan δ = 0,545 ≥ tan φ = 0,521"));
    EXPECT_NE(std::string::npos, upright.Message().find("Nachweis der Sohle nicht nachgewiesen: Grundbruch."))
        << upright.Message();
  }

  // 5: the gabion wall with a surcharge of 20 kN/m² and tan δs 1.40 (capped
  // at tan φ'): in 1.35 / 1.50 tan δ = 0.554 ≥ 0.521, so ground failure is
  // not proven where it governs; 1.35 (1) alone gives 0.576 (N = 79.93,
  // T = 18.75, M = 81.94 kN/m, e = -0.0251, b' = 1.9497, tan d = 0.2346,
  // Rn,k = 194.32; 0.563 without the silt's minimum earth pressure), which
  // is no utilisation of the check and is not handed back as one.
  {
    const Calculated g3("G3", [](int in) {
      VAVIR_SetDouble(In(in, "bome"), "sohlreibung", 1.40);
      for (int g = VAVIR_FindFirstChild(In(in, "last"), "gruppe"); g; g = VAVIR_FindNextChild(g, "gruppe")) {
        if (VAVIR_GetInt(g, "lf") == 2) VAVIR_SetDouble(g, "v", 20);
      }
    });
    const int ground = In(g3.result, "bodenmechanik/grundbruch");
    EXPECT_EQ(0, VAVIR_GetInt(ground, "nachgewiesen"));
    EXPECT_FALSE(VAVIR_GetDouble(ground, "ausnutzung") > 0);
    std::vector<std::string> unproven;
    double elsewhere = 0;
    for (int c = VAVIR_FindFirstChild(In(g3.result, "kombinationen"), "kombination"); c;
         c = VAVIR_FindNextChild(c, "kombination")) {
      if (VAVIR_DoesAttributeExist(c, "grundbruch_nachgewiesen")) {
        EXPECT_EQ(0, VAVIR_GetInt(c, "grundbruch_nachgewiesen"));
        unproven.push_back(VAVIR_GetString(c, "regel"));
      } else {
        elsewhere = std::max(elsewhere, VAVIR_GetDouble(c, "grundbruch"));
      }
    }
    EXPECT_NEAR(0.576, elsewhere, 0.0005);
    ASSERT_FALSE(unproven.empty());
    const std::string title = "Grundbruch (DIN 4017, Streifenfundament)";
    EXPECT_EQ("Maßgebende Kombination: " + unproven.front() + " (STR/GEO-2 BS-P)",
              Note(g3.result, title, "Maßgebende Kombination"));
    EXPECT_EQ(0, ProtocolRow(g3.result, title, [](int row) {
                return std::string(VAVIR_GetString(row, "text")) == "Ausnutzungsgrad Grundbruch";
              }));
  }
}

namespace {

// The value of the row `text` in the protocol section titled `title`; NaN
// when the protocol has no such row.
double RowValue(int result, const std::string& title, const std::string& text) {
  const int z = ProtocolRow(result, title, [&](int row) {
    return text == VAVIR_GetString(row, "text") && VAVIR_DoesAttributeExist(row, "wert");
  });
  return z ? VAVIR_GetDouble(z, "wert") : std::nan("");
}

}  // namespace

// The checking engineer's hand values for the groundwater of the gabion
// wall, the position of the resultant in the gravity wall's joints and the
// favourable weight along the gabion joints; each differs from what the
// calculation gave before ("before"; NaN: it printed no such value).
//
// The gabion example by hand: three courses (from the bottom 2.0, 1.5 and
// 1.0 m wide, 1.0 m high, 17 kN/m³) tilted back by 10° (s = 0.17365,
// c = 0.98481), their back top corners on the vertical reference line: the
// back bottom corners B1 = (-0.17365, 0.03062), B2 = (-0.17365, 1.04605),
// B3 = (-0.17365, 2.06147), the crown at 3.04628, so the joints lie 3.01566,
// 2.00023 and 0.98481 m below it; a joint's valley edge is B + b (-c, s).
// The groundwater "tg" stands 2.0 m below the crown on both sides: the
// horizontal water forces cancel, the uplift is uniform, 10 (D - tg) over
// b c, from the water at the back corner.
// The silt below 1.2 m is cohesive: its pressure is at least the minimum
// earth pressure Ka(40°) sigma'v (see ExamplePressure), which raises the
// soil's share and lowers the surcharges': on the base's plane (3.01566 m,
// water 2.0 m) Ea = 18.389 kN/m, moment about the plane's foot 20.184 kNm/m
// (16.957 and 18.087 without the minimum), the surcharges' shares the
// differences of the totals with the surcharges acting together:
// dEa(2.5) = Ea(2.5) - Ea(0) = 2.181 / 3.191, dEa(10) = Ea(12.5) - Ea(2.5)
// = 9.409 / 13.461 (2.574 / 3.699, 10.298 / 14.794 without the minimum;
// 9.162 / 13.191 with the minimum taken apart per surcharge); on joint 2's
// (2.00023 m) Ea = 8.982 / 6.539, dEa(2.5) = 1.338 / 1.438, dEa(10) =
// 5.678 / 5.805 (7.650 / 5.883, 1.640 / 1.559, 6.558 / 6.236; 5.523 /
// 5.773 apart). A joint's
// valley edge lies b s above the plane's foot, so a change dEa of the
// force and dM of its moment about the foot change N by dEa s and the
// moment about the valley edge by -dM + dEa b s.
// 1. The base (b = 2.0): U = 10 1.01566 1.96962 = 20.00 kN/m; with the
//    weights 76.5 kN/m, the earth pressure and the permanent surcharge
//    about the valley edge, without the minimum Nk = 56.5 c + 19.531 s =
//    59.033, M = 61.932, eg = -0.0491 m; with it Nk = 59.213, M = 60.704,
//    eg = 1.0 - 60.704 / 59.213 = -0.0252 m, |eg| / (b/6) = 0.0755
//    (before 0.025 with the side levels 2.0 / 2.8 m that the page cannot
//    edit). With tg = 1.5 m: U = 29.85 kN/m, Ea = 16.745 / 19.244 (14.627 /
//    16.593), dEa(2.5) = 1.972 / 3.087: Nk = 48.928 + 0.263 = 49.191,
//    M = 52.916 - 1.514 = 51.402, eg = -0.0449, 0.1348 (0.2445 without the
//    minimum); joint 2 then lies 0.50 m under water, U = 7.39 kN/m, Ea =
//    8.710 / 6.493 (7.189 / 5.806): Nk = 36.327 + 0.211 = 36.538,
//    eg = -0.0346, 0.1383 (-0.0460, 0.184 without the minimum; before
//    0.151, dry).
// 4. The G2 example's stem joint 2.25 m below the crown: t = 0.40 + 0.20
//    2.25 / 3 = 0.55 m, the stem above W = 25 2.25 (0.40 + 0.55) / 2 =
//    26.72 kN/m at 0.3105 m from the valley edge; water 0.25 m above the
//    joint on the hill side (U = 10 0.125 0.55 = 0.69 kN/m at 2t/3); the
//    earth pressure of the two layers with the water and the permanent
//    surcharge (ExamplePressure, 11.042 + 1.488 kN/m with the moments
//    9.037 + 1.790 kNm/m about the joint): Nk = 26.719 - 0.688 = 26.031,
//    Mk = 26.719 0.3105 - 0.688 0.3667 - 10.827 - 0.3125 0.0833 = -2.809,
//    eg = t/2 - Mk/Nk = 0.383 m > t/2 = 0.275: the resultant leaves the
//    joint, |eg| / (t/6) = 4.18 (0.352 and 3.84 without the minimum earth
//    pressure). On the foundation
//    (3.0 m): W = 37.50, U = 10 (1.0 + 0.2) / 2 0.60 = 3.60, Nk = 33.90.
// 5. Along a gabion joint T = H cos a - V sin a: the earth pressure and
//    the surcharges push toward the valley (gG = 1.35, gQ = 1.5), the
//    baskets' weight holds back (gG,inf = 1.00). Joint 3 (all in the
//    sand): Ea = 2.6272, dEa(2.5) = 0.7410, dEa(10) = 2.9641 kN/m;
//    Td = 1.35 3.3682 c + 1.5 2.9641 c - 17.0 s = 5.905; Nk = 17.0 c +
//    3.3682 s = 17.327, Rd = 17.327 0.6 / 1.1 = 9.451, mu = 0.625 (before
//    0.515 with 1.35 on the weight too). Joint 2: Ea = 8.982, dEa = 1.338 /
//    5.678, G = 42.5: Td = 1.35 10.320 c + 1.5 5.678 c - 42.5 s = 14.727,
//    Nk = 42.5 c + 10.320 s = 43.646, Rd = 23.807, mu = 0.619 (0.609 with
//    the minimum apart per surcharge; before 0.509). The base: the earth
//    pressure 18.389 c = 18.11 and the water (U sin a) 3.47 kN/m along it
//    with 1.35, the weights' -13.28 with 1.00, the surcharges 2.181 c with
//    1.35 and 9.409 c with 1.5: Td = 32.65, Rd = 59.21 0.52 / 1.1 + 0.04 /
//    1.35 = 28.02, mu = 1.165 (1.152 apart, 1.166 without the minimum;
//    before 1.02; the
//    checker's 1.14 takes the uplift's share along the joint with the
//    weights at 1.00, but the water is unfavourable here).
TEST(KesuCalcExamples, GroundwaterBendingJointsAndFavourableWeightsByHand) {
  const double none = std::nan("");
  struct Case {
    const char* what;
    const char* variant;
    void (*change)(int input);
    const char* path;  // a utilisation in the result tree ("path", "name"), or
    const char* name;
    const char* title;  // a row of the protocol (section title, row text)
    const char* row;
    double hand, before;
  };
  auto tg15 = [](int in) { VAVIR_SetDouble(In(in, "bome"), "tg", 1.5); };
  const std::string g2joints = "Gleiten und Lage der Resultierenden in Wandschnitten";
  const Case cases[] = {
      {"1: G3, tg 2.0 m", "G3", nullptr, "bodenmechanik/kippen/e6", "ausnutzung", nullptr, nullptr, 0.0755, 0.025},
      {"1: G3, tg 1.5 m", "G3", tg15, "bodenmechanik/kippen/e6", "ausnutzung", nullptr, nullptr, 0.1348, 0.025},
      {"1: G3, tg 1.5 m, joint 2", "G3", tg15, "bodenmechanik/kippen_gabionen/gabione2", "ausnutzung_g", nullptr,
       nullptr, 0.1383, 0.151},
      {"4: G2, joint at 2.25 m", "G2", nullptr, nullptr, nullptr, g2joints.c_str(),
       "Schnitt 3: Ausmitte aus ständigen Einwirkungen", 0.383, none},
      {"4: G2, joint at 2.25 m, b/6", "G2", nullptr, nullptr, nullptr, g2joints.c_str(),
       "Schnitt 3: Ausnutzungsgrad Kippen b/6", 4.177, none},
      {"4: G2, uplift on the foundation", "G2", nullptr, nullptr, nullptr, g2joints.c_str(),
       "Schnitt 4: Wasserdruck in der Fuge (Auftrieb)", 3.60, none},
      {"4: G2, Nk on the foundation", "G2", nullptr, nullptr, nullptr, g2joints.c_str(),
       "Schnitt 4: Ständige Normalkraft", 33.90, 33.90},
      {"5: G3 joint 2", "G3", nullptr, "bodenmechanik/gleiten_gabionen/gabione2", "ausnutzung", nullptr, nullptr, 0.619,
       0.609},
      {"5: G3 joint 3", "G3", nullptr, "bodenmechanik/gleiten_gabionen/gabione3", "ausnutzung", nullptr, nullptr, 0.625,
       0.515},
      {"5: G3 base", "G3", nullptr, "bodenmechanik/gleiten", "ausnutzung", nullptr, nullptr, 1.165, 1.152},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Calculated run(c.variant, c.change);
    ASSERT_EQ(0, VAVIR_GetInt(run.result, "abbruch")) << run.Message();
    const double value = c.path ? run.Get(c.path, c.name) : RowValue(run.result, c.title, c.row);
    EXPECT_HAND(c.hand, value);
    if (!std::isnan(c.before) && std::fabs(c.before - c.hand) > 0.005) {
      EXPECT_GT(std::fabs(value - c.before), 0.005) << "the old calculation already gave it";
    }
  }
  // 4: a joint whose resultant leaves it fails the verdict.
  const Calculated g2("G2", nullptr);
  EXPECT_NE(std::string::npos, g2.Message().find("Schnitt 3 Kippen (b/6) (Ausnutzung 4,18)")) << g2.Message();
}

// 2. The bending design of the G1 example's stem base (given widths) for
// stems of 30, 15, 14 and 13 cm, the axis distance 5 cm, C30/37 (fcd =
// 0.85 30 / 1.5 = 17.0), B500 (fyd = 434.8 N/mm²). MEd is that of the
// earth pressure over the stem (CantileverWallsAgainstTheHandComputation,
// the silt's minimum earth pressure on the soil with the surcharges
// acting together), 53.34 kNm/m, whatever the thickness. The stress block with yielding steel holds to x/d = 3.5 /
// (3.5 + 434.8 / 200) = 0.6169, omega = 0.8 x/d = 0.4935, mu_lim = 0.4935
// (1 - 0.4935 / 2) = 0.3717. Beyond it the section is not designed: with
// d = 0.09 m, mu = 0.387 and omega = 1 - sqrt(1 - 2 mu) = 0.525 would give
// about As = 18.5 cm²/m (18.3 before with 52.95 kNm/m), but by strain
// compatibility 0.05334 = 13.6 x (0.09 - 0.4 x) gives x = 0.0591 m (x/d =
// 0.657), the steel strain 3.5 (0.09 - 0.0591) / 0.0591 = 1.83 per mille,
// 366 N/mm², and As = 0.8 0.0591 17 / 366 = 22.0 cm²/m: the formula's
// value is wrong, and the verdict must not pass on it.
TEST(KesuCalcExamples, BendingStopsWhereTheSteelNoLongerYields) {
  const Diagram s = ExamplePressure(3.0, 2.0, 0);
  const Diagram s1 = ExamplePressure(3.0, 2.0, 2.5), s2 = ExamplePressure(3.0, 2.0, 12.5);
  // The soil with the permanent surcharge, and the variable one's share as
  // the difference of the totals (the minimum earth pressure on the whole).
  const double med = 1.35 * (s1.moment + 10 * 1.0 / 6) + 1.5 * (s2.moment - s1.moment);
  EXPECT_NEAR(53.34, med, 0.005);
  // Taken apart, per surcharge, the minimum gave 52.94; without it 53.20.
  EXPECT_NEAR(52.94, 1.35 * (s.moment + 10 * 1.0 / 6) + 1.35 * (s1.moment - s.moment) +
                         1.5 * (ExamplePressure(3.0, 2.0, 10).moment - s.moment),
              0.005);
  const double fcd = 0.85 * 30 / 1.5, fyd = 500 / 1.15;
  const double xi = 3.5 / (3.5 + fyd / 200000 * 1000), muLim = 0.8 * xi * (1 - 0.4 * xi);
  EXPECT_NEAR(0.3717, muLim, 1e-4);
  EXPECT_NEAR(muLim, kesucalc::BendingLimit(500, 200000), 1e-12);
  struct Case {
    double stem;  // cm
    bool designed;
    double asBefore;  // what the calculation gave before, cm²/m
  };
  for (const Case& c : {Case{30, true, 0}, Case{15, true, 0}, Case{14, false, 18.4}, Case{13, false, 26.6}}) {
    SCOPED_TRACE(c.stem);
    static double stem = 0;
    stem = c.stem;
    const Calculated run("G1", [](int in) {
      VAVIR_SetDouble(In(in, "geom"), "wand_dwo", stem);
      VAVIR_SetDouble(In(in, "geom"), "wand_dwu", stem);
    });
    ASSERT_EQ(0, VAVIR_GetInt(run.result, "abbruch")) << run.Message();
    const double d = c.stem / 100 - 0.05, mu = med / 1000 / (d * d * fcd);
    EXPECT_EQ(c.designed, mu <= muLim);
    const double as = run.Get("bewehrung/wand/abschnitt1", "as1");
    const std::string section = "Schnitt 1-1 (Wandfuß)";
    EXPECT_HAND(mu, RowValue(run.result, section, "Bezogenes Moment"));
    EXPECT_HAND(mu / muLim, RowValue(run.result, section, "Ausnutzungsgrad Biegung"));
    // The stem's shear and crack proofs (the example asks for the crack
    // proof under loads) stand on the reinforcement the design found.
    const int base = In(run.result, "bewehrung/wand/abschnitt1");
    if (c.designed) {
      EXPECT_HAND(
          std::max((1 - std::sqrt(1 - 2 * mu)) * d * fcd / fyd * 1e4, run.Get("bewehrung/wand/abschnitt1", "asmin")),
          as);
      EXPECT_NE(0, VAVIR_FindFirstChild(base, "querkraft"));
      EXPECT_GT(RowValue(run.result, "Rissbreitenbegrenzung " + section, "Rissmoment"), 0);
    } else {
      EXPECT_EQ(0.0, as);
      EXPECT_GT(std::fabs(as - c.asBefore), 1.0);
      // The message prints the protocol's value (0.387 here; the hand value
      // above is within its tolerance).
      char text[96];
      std::snprintf(text, sizeof text, "Querschnitt nicht bemessbar (μEd = %.3f > μEd,lim = 0,372",
                    RowValue(run.result, section, "Bezogenes Moment"));
      std::string german = text;
      german[german.find('.')] = ',';
      EXPECT_NE(std::string::npos, run.Message().find(german)) << run.Message();
      // No shear resistance and no steel stress from a reinforcement the
      // design never found: both not proven, with the reason.
      EXPECT_EQ(0, VAVIR_FindFirstChild(base, "querkraft"));
      EXPECT_EQ(0, VAVIR_FindFirstChild(base, "last"));
      EXPECT_NE(std::string::npos,
                run.Message().find("Querkraft und Rissbreite nicht nachgewiesen, der Querschnitt ist nicht bemessbar: "
                                   "Schnitt 1-1 (Wandfuß)."))
          << run.Message();
      for (const char* title : {"Querkraft Schnitt 1-1 (Wandfuß)", "Rissbreitenbegrenzung Schnitt 1-1 (Wandfuß)"}) {
        EXPECT_NE("",
                  Note(run.result, title, "Nicht nachgewiesen: der Querschnitt ist nicht bemessbar (μEd > μEd,lim)"));
      }
    }
  }
}

// What the calculation hands back as a section's reinforcement (the result
// tree's "As1"/"As2") is what the section requires, the larger of the
// bending design and the minimum, as the report's design chapter derives
// it; the minimum keeps its own field. The G1 example's spurs need less for
// bending than the German annex's minimum (A-A: 1.60 against 4.47 cm²/m,
// fctm b h² / 6 / (fyk 0.9 d) as in CantileverWallsAgainstTheHandComputation,
// h = 0.40, d = 0.34 m); the stem more (5.02 against 3.86 cm²/m).
TEST(KesuCalcExamples, TheReinforcementHandedBackIsTheRequiredOne) {
  const Calculated g1("G1", nullptr);
  ASSERT_EQ(0, VAVIR_GetInt(g1.result, "abbruch")) << g1.Message();
  const double spurMinimum = 0.30 * std::pow(25.0, 2.0 / 3.0) * 0.40 * 0.40 / 6 / (500 * 0.9 * 0.34) * 1e4;
  struct Case {
    const char* path;
    const char* title;
    const char* face;  // the face in tension
    bool minimumGoverns;
  };
  for (const Case& c : {Case{"bewehrung/fund/schnitt_a_a", "Schnitt A-A (Sporn talseitig)", "As1", true},
                        Case{"bewehrung/fund/schnitt_b_b", "Schnitt B-B (Sporn bergseitig)", "As2", true},
                        Case{"bewehrung/wand/abschnitt1", "Schnitt 1-1 (Wandfuß)", "As1", false}}) {
    SCOPED_TRACE(c.title);
    const std::string face = c.face;
    const double bending = RowValue(g1.result, c.title, "Bewehrung " + face);
    const double minimum = RowValue(g1.result, c.title, "Mindestbewehrung (Robustheit)");
    const double handedBack = g1.Get(c.path, face == "As1" ? "as1" : "as2");
    EXPECT_EQ(c.minimumGoverns, minimum > bending);
    EXPECT_DOUBLE_EQ(std::max(bending, minimum), handedBack);
    EXPECT_DOUBLE_EQ(handedBack, RowValue(g1.result, c.title, "Erforderliche Bewehrung " + face));
    EXPECT_DOUBLE_EQ(minimum, g1.Get(c.path, "asmin"));
    EXPECT_EQ(0.0, g1.Get(c.path, face == "As1" ? "as2" : "as1"));
    if (c.minimumGoverns) {
      EXPECT_HAND(spurMinimum, handedBack);
    }
  }
  EXPECT_NEAR(4.47, g1.Get("bewehrung/fund/schnitt_a_a", "as1"), 0.005);
}

// The design takes fctm, Ecm and Es from the material objects the position
// carries, as it takes fck and fyk: objects with other values than the
// standard's give other results. The G1 example with fct,eff = 1.5 for the
// stem's crack proof (so that it cracks, StemCrackProofOfTheG1ExampleByHand),
// by hand:
// - minimum reinforcement after the German annex, fctm b h² / 6 / (fyk 0.9 d):
//   stem (h = 0.30, d = 0.25 m) 2.89647: 3.8620, 4.0: 5.3333 cm²/m;
//   spur A-A (h = 0.40, d = 0.34 m) 2.56496: 4.4705, 3.5: 6.1002 cm²/m;
// - mu_lim = 0.8 xi (1 - 0.4 xi), xi = 3.5 / (3.5 + fyd / Es), fyd = 434.78:
//   Es = 200 000: 0.37172, 150 000: 0.34185, 100 000: 0.29314;
// - stem crack under load, As = 5.0375 cm²/m, Mqs = 28.715 kNm/m (the
//   silt's minimum earth pressure on the soil with the surcharges acting
//   together, StemCrackProofOfTheG1ExampleByHand):
//   alpha = Es / Ecm = 200000 / 32836.6 = 6.0908 (sigma_s = 239.58 N/mm²),
//   200000 / 20000 = 10 (x = 0.045402 m, sigma_s = 242.70 N/mm²),
//   100000 / 32836.6 = 3.0454 (x = 0.026204 m, sigma_s = 236.26 N/mm²).
// Without one of them the part's design is not made, with the reason; Ecm
// only where the part's crack proof under load asks for it.
TEST(KesuCalcExamples, TheDesignTakesFctmEcmAndEsFromTheMaterialObjects) {
  const std::string stem = "Schnitt 1-1 (Wandfuß)", toe = "Schnitt A-A (Sporn talseitig)";
  const std::string crack = "Rissbreitenbegrenzung " + stem;
  struct Case {
    const char* what;
    void (*change)(int input);
    double stemMinimum, toeMinimum, stemLimit, toeLimit, alphaE, sigma;
  };
  const Case cases[] = {
      {"the standard's values", nullptr, 3.8620, 4.4705, 0.37172, 0.37172, 6.0908, 239.58},
      {"wall concrete fctm 4.0", [](int in) { ObjectProperty(in, "beton_wand", "fctm", "4.0"); }, 5.3333, 4.4705,
       0.37172, 0.37172, 6.0908, std::nan("")},
      {"foundation concrete fctm 3,5", [](int in) { ObjectProperty(in, "beton_fundament", "fctm", "3,5"); }, 3.8620,
       6.1002, 0.37172, 0.37172, 6.0908, 239.58},
      {"wall concrete Ecm 20000", [](int in) { ObjectProperty(in, "beton_wand", "Ecm", "20000"); }, 3.8620, 4.4705,
       0.37172, 0.37172, 10.0, 242.70},
      {"wall steel Es 100000", [](int in) { ObjectProperty(in, "betonstahl_wand", "Es", "100000"); }, 3.8620, 4.4705,
       0.29314, 0.37172, 3.0454, 236.26},
      {"foundation steel Es 150000", [](int in) { ObjectProperty(in, "betonstahl_fundament", "Es", "150000"); },
       3.8620, 4.4705, 0.37172, 0.34185, 6.0908, 239.58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static void (*change)(int) = nullptr;
    change = c.change;
    const Calculated run("G1", [](int in) {
      VAVIR_SetDouble(In(in, "rissenachweis/wand"), "fcteff", 1.5);
      if (change) change(in);
    });
    ASSERT_EQ(0, VAVIR_GetInt(run.result, "abbruch")) << run.Message();
    EXPECT_HAND(c.stemMinimum, run.Get("bewehrung/wand/abschnitt1", "asmin"));
    EXPECT_HAND(c.toeMinimum, run.Get("bewehrung/fund/schnitt_a_a", "asmin"));
    EXPECT_HAND(c.stemLimit, RowValue(run.result, stem, "Grenze für fließenden Betonstahl"));
    EXPECT_HAND(c.toeLimit, RowValue(run.result, toe, "Grenze für fließenden Betonstahl"));
    EXPECT_HAND(c.alphaE, RowValue(run.result, crack, "Verhältnis der E-Moduln"));
    if (!std::isnan(c.sigma)) {
      EXPECT_HAND(c.sigma, run.Get("bewehrung/wand/abschnitt1/last", "sigma1s"));
    }
  }

  // A section that the steel cannot design names the modulus it used.
  const Calculated thin("G1", [](int in) {
    VAVIR_SetDouble(In(in, "geom"), "wand_dwu", 13);
    ObjectProperty(in, "betonstahl_wand", "Es", "150000");
  });
  EXPECT_NE("", Note(thin.result, stem, "Querschnitt nicht bemessbar: μEd > μEd,lim, die Druckzone ist so hoch, dass "
                                        "der Betonstahl die Streckgrenze nicht erreicht (εcu3 = 3,5 ‰, Es = 150 000 "
                                        "N/mm²)"));

  struct Missing {
    const char* what;
    void (*change)(int input);
    const char* designed;  // the part still designed, or nullptr
    const char* gone;      // the part not designed, or nullptr
    const char* reason;
  };
  const Missing missing[] = {
      {"wall concrete without fctm", [](int in) { ObjectProperty(in, "beton_wand", "fctm", nullptr); }, "fund", "wand",
       "Beton der Wand \"C30/37\": das Materialobjekt hat keine Eigenschaft fctm"},
      {"foundation steel without Es", [](int in) { ObjectProperty(in, "betonstahl_fundament", "Es", nullptr); },
       "wand", "fund", "Betonstahl des Fundaments \"B500B\": das Materialobjekt hat keine Eigenschaft Es"},
      {"wall concrete without fctm and Ecm, its crack proof under load asked for",
       [](int in) {
         ObjectProperty(in, "beton_wand", "fctm", nullptr);
         ObjectProperty(in, "beton_wand", "Ecm", nullptr);
       },
       "fund", "wand", "Beton der Wand \"C30/37\": das Materialobjekt hat keine Eigenschaften fctm, Ecm"},
      {"wall steel with Es 0", [](int in) { ObjectProperty(in, "betonstahl_wand", "Es", "0"); }, "fund", "wand",
       "Betonstahl der Wand \"B500B\": Es = \"0\" ist kein gültiger Wert"},
      {"foundation concrete without Ecm, no crack proof under load asked for",
       [](int in) {
         ObjectProperty(in, "beton_fundament", "Ecm", nullptr);
         VAVIR_SetInt(In(in, "rissenachweis/fund"), "last", 0);
       },
       "fund", nullptr, nullptr},
  };
  for (const Missing& m : missing) {
    SCOPED_TRACE(m.what);
    const Calculated run("G1", m.change);
    ASSERT_EQ(0, VAVIR_GetInt(run.result, "abbruch")) << run.Message();
    EXPECT_NE(0, In(run.result, (std::string("bewehrung/") + m.designed).c_str()));
    if (m.gone) {
      EXPECT_EQ(0, In(run.result, (std::string("bewehrung/") + m.gone).c_str()));
      EXPECT_NE(std::string::npos, run.Message().find(m.reason)) << run.Message();
    } else {
      EXPECT_EQ(std::string::npos, run.Message().find("Materialobjekt")) << run.Message();
    }
  }
}

// Ground failure is derived in the protocol whichever verification the
// position chose: with the tabulated pressures (as a guide beside it) and
// with ground failure and the soil under the foundation, where it was left
// out before although it decided the verdict.
TEST(KesuCalcExamples, GroundFailureIsDerivedWithEitherVerification) {
  const std::string title = "Grundbruch (DIN 4017, Streifenfundament)";
  auto sections = [](int result, const std::string& name) {
    int n = 0;
    for (int s = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "protokoll"), "abschnitt"); s;
         s = VAVIR_FindNextChild(s, "abschnitt")) {
      n += name == VAVIR_GetString(s, "titel");
    }
    return n;
  };
  for (const bool table : {true, false}) {
    SCOPED_TRACE(table ? "tabulated pressures" : "ground failure");
    static bool withTable = true;
    withTable = table;
    const Calculated g1("G1", [](int in) {
      if (withTable) return;
      VAVIR_SetInt(In(in, "bome"), "nachweisart", 0);
      VAVIR_SetDouble(In(in, "bome"), "spezu", 19);
      VAVIR_SetDouble(In(in, "bome"), "phiu", 30);
    });
    ASSERT_EQ(0, VAVIR_GetInt(g1.result, "abbruch")) << g1.Message();
    EXPECT_EQ(1, sections(g1.result, title));
    EXPECT_EQ(table ? 1 : 0, sections(g1.result, "Sohldruck"));
    EXPECT_HAND(table ? 27.5 : 30.0, Protocol(g1.result, title, "φ"));
    EXPECT_HAND(g1.Get("bodenmechanik/grundbruch", "ausnutzung"), Protocol(g1.result, title, "μ = Nd γR,v / Rn,k"));
  }
}

// What a checking engineer recomputes from the printed rows alone, and the
// hand values of the rows that were missing.
TEST(KesuCalcExamples, EveryPrintedNumberOfTheChecksCanBeFollowed) {
  const std::string joints = "Gleiten und Lage der Resultierenden in Wandschnitten";
  // The gravity wall's joints and both bases: Td = γG·Hk,G + γQ·Hk,Q with
  // Hk,G holding the permanent surcharge (1.35 and 1.50 of the governing
  // combination); the sum left it out before (joint 1: 6.28 for 6.20).
  struct Sliding {
    const char* variant;
    std::string title, prefix;
  };
  const Sliding slidings[] = {{"G2", joints, "Schnitt 1: "}, {"G2", joints, "Schnitt 2: "}, {"G2", joints, "Schnitt 3: "},
                              {"G2", joints, "Schnitt 4: "}, {"G2", "Gleiten", ""},       {"G1", "Gleiten", ""}};
  for (const Sliding& c : slidings) {
    SCOPED_TRACE(c.variant + (" " + c.prefix));
    const Calculated run(c.variant, nullptr);
    const double permanent = RowValue(run.result, c.title, c.prefix + "Ständig, horizontal");
    const double variable = RowValue(run.result, c.title, c.prefix + "horizontal aus 2: veränderlich");
    const double td = RowValue(run.result, c.title, c.prefix + (c.prefix.empty() ? "Einwirkung parallel zur Sohle" : "Einwirkung"));
    EXPECT_HAND(td, 1.35 * permanent + 1.50 * variable);
    EXPECT_HAND(permanent, RowValue(run.result, c.title, c.prefix + "Boden, Bauwerk und Wasser, horizontal") +
                               RowValue(run.result, c.title, c.prefix + "horizontal aus 1: ständig"));
  }
  // The lever of a surcharge's earth pressure on the G1 base's plane (H =
  // 3.40 m; layer 1 1.20 m with Ka = tan²(28.75°) = 0.30097, layer 2 with
  // Ka = tan²(31.25°) = 0.36821): without the silt's minimum earth pressure
  // zq = (0.30097 · 1.2 · 2.8 + 0.36821 · 2.2² / 2) / (0.30097 · 1.2 +
  // 0.36821 · 2.2) = 1.624 m, whatever q. With it a surcharge's share is the
  // difference of the totals with and without it (the minimum on the soil
  // with the surcharges acting together: sigma'v + Σq below 40.25 kN/m²,
  // down to 2.38 m without a surcharge, 2.10 m with 2.5 and 1.52 m with
  // 12.5 kN/m²): Eah = 22.803 / 28.084 kNm/m, with 2.5 kN/m² 25.338 /
  // 32.181, with 12.5 kN/m² 36.162 / 49.531 (ExamplePressure), so dEah =
  // 2.535 kN/m, zq = 4.097 / 2.535 = 1.616 m for the permanent surcharge and
  // 10.824 kN/m, zq = 17.350 / 10.824 = 1.603 m for the variable one (10.578
  // and 1.606 m taken apart before).
  const Calculated g1("G1", nullptr);
  EXPECT_HAND(1.6163, RowValue(g1.result, "Erddruck und Wasserdruck",
                               "Erddruck aus Auflast (1: ständig): Hebelarm über der Sohle"));
  EXPECT_NEAR(1.6028, RowValue(g1.result, "Erddruck und Wasserdruck",
                               "Erddruck aus Auflast (2: veränderlich): Hebelarm über der Sohle"),
              0.0005);
  // The ground pressure under the spurs in their governing combinations:
  // within b/6 a trapezoid, σd = Nd/b (1 ± 6 ed/b) at the edges, linear
  // between (the given widths: b = 1.00 + 0.30 + 2.50 m).
  const std::string spurs = "Sohlpressungen unter den Spornen (Bemessungswerte)";
  const double b = g1.Get("geometrie", "breite_gesamt"), bv = g1.Get("geometrie", "breite_tal");
  const double bm = g1.Get("geometrie", "breite_mitte");
  ASSERT_NEAR(3.80, b, 1e-9);
  for (const char* section : {"Schnitt A-A (Sporn talseitig)", "Schnitt B-B (Sporn bergseitig)"}) {
    SCOPED_TRACE(section);
    const bool toe = std::string(section).find("A-A") != std::string::npos;
    const double nd = RowValue(g1.result, spurs, section + std::string(": Normalkraft"));
    const double ed = RowValue(g1.result, spurs, section + std::string(": Ausmitte"));
    ASSERT_LE(std::fabs(ed), b / 6);
    const double edge = RowValue(g1.result, spurs, section + std::string(toe ? ": Bodenpressung an der Vorderkante"
                                                                           : ": Bodenpressung an der Hinterkante"));
    EXPECT_HAND(nd / b * (1 + (toe ? 6 : -6) * ed / b), edge);
    const double face = RowValue(g1.result, spurs, section + std::string(": Bodenpressung am Schnitt (Wandfläche)"));
    const double at = toe ? bv : bv + bm;  // the stem's faces
    EXPECT_HAND(nd / b * (1 + 6 * ed / b * (1 - 2 * at / b)), face);
  }
  // The gabion base's two permanent normal forces: N of the soil, the
  // baskets and the water (58.83 kN/m with the silt's minimum earth
  // pressure: 55.64 + 18.389 sin 10°; 58.58 without it) and Nk of the checks, which adds the
  // permanent surcharge's earth pressure through H sin α: 2.181 sin 10° =
  // 0.379 kN/m, 59.21 kN/m.
  const Calculated g3("G3", nullptr);
  const std::string list = "Vertikallasten und Hebelarme (charakteristisch, um die Vorderkante)";
  const double n = RowValue(g3.result, list, "Normalkraft auf die Fuge");
  const double nk = RowValue(g3.result, list, "Ständige Normalkraft (Gleiten, Kippen)");
  EXPECT_HAND(58.83, n);
  EXPECT_HAND(0.379, nk - n);
  EXPECT_HAND(nk, RowValue(g3.result, "Gleiten", "Ständige Normalkraft"));
  EXPECT_HAND(nk, RowValue(g3.result, "Kippen (Lage der Resultierenden)", "Normalkraft aus ständigen Einwirkungen"));
  // Joint 2 of the gabion wall under the water "tg" 1.5 m, from its printed
  // rows, along the joint inclined by α = 10°: the earth pressure and the
  // permanent surcharge's with 1.35, the variable one's with 1.50, the
  // uplift's share U sin α with 1.35, the baskets' weight holding back with
  // 1.00: Td = 15.78 kN/m; Nk = (G − U) cos α + (Eah + ΔEah,G + W) sin α.
  const Calculated wet("G3", [](int in) { VAVIR_SetDouble(In(in, "bome"), "tg", 1.5); });
  const std::string joints3 = "Gabionenfugen (Fuge 1 = Sohle)";
  auto row = [&](const char* text) { return RowValue(wet.result, joints3, std::string("Fuge 2: ") + text); };
  const double c = std::cos(Deg(10)), s = std::sin(Deg(10));
  const double g = row("Gewicht der Gabionen darüber"), eah = row("Erddruck aus Boden, horizontal");
  const double eg = row("Erddruck aus Auflast (1: ständig)"), eq = row("Erddruck aus Auflast (2: veränderlich)");
  const double w = row("Wasserdruck (Differenz)"), u = row("Sohlwasserdruck (Auftrieb)");
  EXPECT_HAND(42.5, g);  // 17 · 1.5 · 1.0 + 17 · 1.0 · 1.0
  EXPECT_HAND(7.386, u);
  EXPECT_HAND(row("Einwirkung"), 1.35 * (eah + eg) * c + 1.50 * eq * c + 1.35 * (w * c + u * s) - 1.00 * g * s);
  EXPECT_HAND(row("Normalkraft (ständig, nach Abzug des Auftriebs)"), (g - u) * c + (eah + eg + w) * s);
}

namespace {

// A utilisation as the message prints it: "1,36".
std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string german = text;
  std::replace(german.begin(), german.end(), '.', ',');
  return german;
}

// The combination of the result tree that carries `mark`, or 0.
int Marked(int result, const char* mark) {
  int found = 0, count = 0;
  for (int c = VAVIR_FindFirstChild(VAVIR_FindFirstChild(result, "kombinationen"), "kombination"); c;
       c = VAVIR_FindNextChild(c, "kombination")) {
    if (VAVIR_GetInt(c, mark) != 0) found = c, ++count;
  }
  EXPECT_LE(count, 1) << mark;
  return found;
}

}  // namespace

// Each failing figure with its own combination: the calculation marks the
// combination each check of the base names in its protocol ("Maßgebende
// Kombination: ..."), the largest sliding utilisation for sliding; the
// failure list of the message names the same; a figure that fails on a
// documented simplification says which. G2 as shipped (sliding and ground
// failure fail in different arrangements) and G2 with a surcharge of
// 40 kN/m², whose resultant leaves the base in 1.00*(1) + 1.50*(2) with the
// surcharge only behind the heel: that combination governs ground failure.
TEST(KesuCalcExamples, EachFailingFigureNamesItsOwnCombination) {
  for (const double surcharge : {10.0, 40.0}) {
    SCOPED_TRACE(surcharge);
    static double q = 0;
    q = surcharge;
    const Calculated run("G2", [](int in) {
      for (int g = VAVIR_FindFirstChild(In(in, "last"), "gruppe"); g; g = VAVIR_FindNextChild(g, "gruppe")) {
        if (VAVIR_GetInt(g, "lf") == 2) VAVIR_SetDouble(g, "v", q);
      }
    });
    ASSERT_EQ(0, VAVIR_GetInt(run.result, "abbruch")) << run.Message();
    const int sliding = Marked(run.result, "massgebend_gleiten");
    const int ground = Marked(run.result, "massgebend_grundbruch");
    ASSERT_NE(0, sliding);
    ASSERT_NE(0, ground);
    auto rule = [](int c) {
      return std::string(VAVIR_GetString(c, "regel")) +
             (std::string(VAVIR_GetString(c, "anordnung")).empty() ? "" : ", veränderliche Auflast nur hinter dem Sporn");
    };
    EXPECT_HAND(run.Get("bodenmechanik/gleiten", "ausnutzung"), VAVIR_GetDouble(sliding, "gleiten"));
    EXPECT_NE(std::string::npos, run.Message().find("Gleiten (Ausnutzung " +
                                                    Decimal(VAVIR_GetDouble(sliding, "gleiten")) + "; " + rule(sliding) +
                                                    ")"))
        << run.Message();
    // The ground-failure section names the marked combination, or the
    // section of a resultant outside the base its first combination.
    const std::string governs =
        surcharge < 20 ? Note(run.result, "Grundbruch (DIN 4017, Streifenfundament)", "Maßgebende Kombination: ")
                       : Note(run.result, "Sohldruck und Grundbruch: Lage der Resultierenden", "Resultierende außerhalb");
    EXPECT_NE(std::string::npos, governs.find(std::string(VAVIR_GetString(ground, "regel")) + " (")) << governs;
    const int element = In(run.result, "bodenmechanik/grundbruch");
    if (surcharge < 20) {
      // Exceeded in 1.35*(1) + 1.50*(2) behind the heel (1.749), and not
      // proven in 1.00*(1) + 1.50*(2) behind it, where tan δ = 0.524 is not
      // below tan φ = 0.521 (GroundFailureOfBothCantileverExamplesByHand):
      // the message says it is not proven, naming that combination.
      EXPECT_EQ("1.35*(1) + 1.50*(2), veränderliche Auflast nur hinter dem Sporn", rule(ground));
      EXPECT_NEAR(1.7486, VAVIR_GetDouble(ground, "grundbruch"), 0.0005);
      EXPECT_EQ(0, VAVIR_GetInt(element, "nachgewiesen"));
      EXPECT_NE(std::string::npos, run.Message().find("Nachweis der Sohle nicht nachgewiesen: Grundbruch."))
          << run.Message();
      EXPECT_NE(std::string::npos, run.Message().find("tan δ = 0,524 nicht kleiner als tan φ = 0,521 (1.00*(1) + "
                                                      "1.50*(2); veränderliche Auflast nur hinter dem Sporn)"))
          << run.Message();
    } else {
      EXPECT_EQ("1.00*(1) + 1.50*(2), veränderliche Auflast nur hinter dem Sporn", rule(ground));
      EXPECT_EQ(0, VAVIR_GetInt(element, "nachgewiesen"));
    }
    // Inclination and eccentricity from the design actions decide it.
    EXPECT_STREQ("Neigung und Ausmitte der Resultierenden aus den Bemessungswerten der Einwirkungen",
                 VAVIR_GetString(element, "vereinfachung"));
    // The level base's sliding rests on no simplification.
    EXPECT_FALSE(VAVIR_DoesAttributeExist(In(run.result, "bodenmechanik/gleiten"), "vereinfachung"));
  }
  // The gabion wall's sliding fails with the uplift vertical on its
  // inclined base.
  const Calculated g3("G3", nullptr);
  EXPECT_GT(g3.Get("bodenmechanik/gleiten", "ausnutzung"), 1.0);
  EXPECT_STREQ("Sohlwasserdruck lotrecht auf die geneigte Sohle, sein Anteil U sin α längs der Sohle treibend",
               VAVIR_GetString(In(g3.result, "bodenmechanik/gleiten"), "vereinfachung"));
}
