#include "WallModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <set>
#include <tuple>


#include "WallParts.h"

namespace kesucalc {

namespace detail {

bool Fail(WallResult& result, const std::string& message) {
  result.aborted = true;
  result.messages.push_back(message);
  return false;
}

bool CheckSoil(const WallInput& input, WallResult& result) {
  if (input.layers.empty()) return Fail(result, "Keine Bodenschichten bergseitig definiert.");
  bool weighted = false;
  for (size_t i = 0; i < input.layers.size(); ++i) {
    const SoilLayer& layer = input.layers[i];
    const double nr = static_cast<double>(i + 1);
    if (!(layer.thickness > 0)) return Fail(result, Format("Schichtdicke nicht definiert in Schicht Nr. %.0f.", nr));
    if (layer.gamma > 0) weighted = true;
    if (layer.gamma > 0 && ActiveCoefficient(layer.phi, input.terrainSlope) < 0) {
      return Fail(result, Format("Geländeneigung nicht kleiner als der Reibungswinkel in Schicht Nr. %.0f.", nr));
    }
  }
  if (!weighted) return Fail(result, "Keine Bodenschicht bergseitig mit Wichte definiert.");
  if (!(std::fabs(input.terrainSlope) < 90)) return Fail(result, "Geländeneigung ungültig.");
  return true;
}

// ---------------------------------------------------------------------------
// Actions and combinations

bool IsPermanent(const WallInput& input, int action) {
  for (const Action& a : input.actions) {
    if (a.number == action) return a.permanent;
  }
  return false;
}

bool IsKnown(const WallInput& input, int action) {
  for (const Action& a : input.actions) {
    if (a.number == action) return true;
  }
  return false;
}

// The combinations of the ultimate limit state the checks use: the
// geotechnical ones when there are any, else the fundamental ones; without
// generated combinations, the position's partial factors.
std::vector<Combination> DesignCombinations(const WallInput& input) {
  std::vector<Combination> chosen;
  for (const char* kind : {"GEO-2", "GZT"}) {
    for (const Combination& c : input.combinations) {
      if (c.kind.find(kind) != std::string::npos && !c.factors.empty()) chosen.push_back(c);
    }
    if (!chosen.empty()) return chosen;
  }
  std::set<int> actions;
  for (const Action& a : input.actions) actions.insert(a.number);
  for (const WallLoad& l : input.loads) actions.insert(l.action);
  Combination permanent{"Teilsicherheitsbeiwerte der Position", "", {}};
  Combination all = permanent;
  char text[64];
  for (int a : actions) {
    const bool isPermanent = IsPermanent(input, a);
    const double f = isPermanent ? input.gammaG : input.gammaQ;
    std::snprintf(text, sizeof text, "%s%.2f*(%d)", all.rule.empty() ? "" : " + ", f, a);
    all.rule += text;
    all.factors.emplace_back(a, f);
    if (isPermanent) {
      std::snprintf(text, sizeof text, "%s%.2f*(%d)", permanent.rule.empty() ? "" : " + ", f, a);
      permanent.rule += text;
      permanent.factors.emplace_back(a, f);
    }
  }
  if (permanent.rule.empty()) {
    std::snprintf(text, sizeof text, "%.2f*G", input.gammaG);
    permanent.rule = text;
  }
  if (all.rule.empty()) all.rule = permanent.rule;
  chosen.push_back(permanent);
  if (all.factors.size() != permanent.factors.size()) chosen.push_back(all);
  return chosen;
}

// The factor of an action in a combination; an action that the
// load-combination data do not know takes the variable factor.
double FactorOf(const WallInput& input, const Combination& c, int action) {
  for (const auto& [number, factor] : c.factors) {
    if (number == action) return factor;
  }
  return IsKnown(input, action) ? 0.0 : input.gammaQ;
}

// The factor of the soil, the structure and the water: that of the first
// permanent action of the rule.
double PermanentFactor(const WallInput& input, const Combination& c) {
  for (const auto& [number, factor] : c.factors) {
    if (IsPermanent(input, number)) return factor;
  }
  return input.gammaG;
}

Effect Design(const WallInput& input, const Actions& a, const Combination& c, int arrangement) {
  Effect e;
  e.Add(a.permanent, PermanentFactor(input, c));
  for (const LoadEffect& l : LoadsIn(input, a, &c)) {
    const double f = FactorOf(input, c, l.action);
    e.Add(l.effect, f);
    if (arrangement == kBehindHeel && !IsPermanent(input, l.action)) e.Add(l.onHeel, -f);
  }
  return e;
}

// Characteristic: the permanent actions alone, or with every variable one.
Effect CharacteristicSum(const WallInput& input, const Actions& a, bool variable, int arrangement) {
  Effect e = a.permanent;
  for (const LoadEffect& l : variable ? a.loads : LoadsIn(input, a, nullptr)) {
    if (!variable && !IsPermanent(input, l.action)) continue;
    e.Add(l.effect, 1.0);
    if (arrangement == kBehindHeel && !IsPermanent(input, l.action)) e.Add(l.onHeel, -1.0);
  }
  return e;
}

bool VariableOnHeel(const WallInput& input, const Actions& a) {
  for (const LoadEffect& l : a.loads) {
    if (!IsPermanent(input, l.action) && l.onHeel.v != 0) return true;
  }
  return false;
}

const char* ArrangementName(int arrangement) {
  return arrangement == kBehindHeel ? "veränderliche Auflast nur hinter dem Sporn"
                                    : "veränderliche Auflast auch auf dem Sporn";
}

std::string ActionName(const WallInput& input, int action) {
  for (const Action& a : input.actions) {
    if (a.number == action) return a.title.empty() ? "Einwirkung " + std::to_string(action) : a.title;
  }
  return action > 0 ? "Lastfall ohne Einwirkung (" + std::to_string(action) + ")" : "Lasten ohne Lastfall";
}

// The ground pressure under the spurs in the combinations that govern their
// design: the linear (or, beyond b/6, triangular) distribution of the
// design normal force and the water under the base, at the edges of the
// base and at the faces of the stem, so that the spur moments can be
// followed. Placed ahead of the foundation's sections.
void SpurPressures(const WallInput& input, Body body, const Actions& a, WallResult& result) {
  const double b = body.width, face1 = input.toeWidth, face2 = input.toeWidth + input.midWidth;
  Actions ad = a;
  if (!(input.wallDesign == input.stability)) {
    body.pressure = input.wallDesign;
    ad = Characteristic(input, body, nullptr);
  }
  const bool twoArrangements = VariableOnHeel(input, a);
  ProtocolSection s{"fundament", "Sohlpressungen unter den Spornen (Bemessungswerte)", {}};
  Note(s, "Bodenpressung aus Nd und ed: σd(x) = Nd/b − 12 Nd ed (x − b/2) / b³ für |ed| ≤ b/6, sonst dreieckig über "
          "3 (b/2 − |ed|); x von der Vorderkante. Der Sohlwasserdruck wirkt zusätzlich mit γG.");
  for (const SectionResult& section : result.sections) {
    const bool toe = section.place == "fund/schnitt_a_a";
    if (!toe && section.place != "fund/schnitt_b_b") continue;
    for (const Combination& c : DesignCombinations(input)) {
      for (const int arrangement : {kOnHeel, kBehindHeel}) {
        if (arrangement == kBehindHeel && !twoArrangements) continue;
        const std::string rule = twoArrangements ? c.rule + "; " + ArrangementName(arrangement) : c.rule;
        if (rule != section.rule) continue;
        const Effect ed = Design(input, ad, c, arrangement);
        const double xr = ed.v > 0 ? ed.m / ed.v : b / 2;
        const double gG = PermanentFactor(input, c);
        const std::string name = SectionName(section.place);
        Note(s, name + ", Kombination " + rule + ":");
        Row(s, name + ": Normalkraft", "Nd", ed.v, "kN/m");
        Row(s, name + ": Ausmitte", "ed = b/2 − Md/Nd", b / 2 - xr, "m", 3);
        const double edge = toe ? 0 : b, at = toe ? face1 : face2;
        Row(s, name + (toe ? ": Bodenpressung an der Vorderkante" : ": Bodenpressung an der Hinterkante"),
            toe ? "σd(0)" : "σd(b)", PressureAt(edge, ed.v, xr, b), "kN/m²");
        Row(s, name + ": Bodenpressung am Schnitt (Wandfläche)", toe ? "σd(bv)" : "σd(bv + bm)",
            PressureAt(at, ed.v, xr, b), "kN/m²");
        const double u0 = kGammaWater * a.waterValley, ub = kGammaWater * a.waterHill;
        if (u0 + ub > 0) {
          Row(s, name + ": Sohlwasserdruck am Rand", toe ? "γG u(0)" : "γG u(b)", gG * (toe ? u0 : ub), "kN/m²");
          Row(s, name + ": Sohlwasserdruck am Schnitt", toe ? "γG u(bv)" : "γG u(bv + bm)",
              gG * (u0 + (ub - u0) * at / b), "kN/m²");
        }
      }
    }
  }
  if (s.rows.size() <= 1) return;
  auto first = std::find_if(result.protocol.begin(), result.protocol.end(),
                            [](const ProtocolSection& p) { return p.chapter == "fundament"; });
  result.protocol.insert(first, s);
}

// The cantilever or gravity wall; `stabilityOnly` stops after the checks of
// the base (the trials of the dimensioning).
void CantileverWall(const WallInput& input, WallResult& result, bool stabilityOnly) {
  const double hw = input.wallHeight;
  const double bv = input.toeWidth, bm = input.midWidth, bh = input.heelWidth;
  const double dv = input.toeThickness, dm = input.midThickness, dh = input.heelThickness;
  if (!(hw > 0)) return void(Fail(result, "Wandhöhe nicht definiert."));
  if (!(input.wallTop > 0) || !(input.wallBottom > 0)) return void(Fail(result, "Wanddicke nicht definiert."));
  if (!(bm > 0) || !(dm > 0)) return void(Fail(result, "Fundament mitte nicht definiert."));
  if ((bv > 0 && !(dv > 0)) || (bh > 0 && !(dh > 0)) || bv < 0 || bh < 0) {
    return void(Fail(result, "Fundamentdicke nicht definiert."));
  }
  if (!(input.wallGamma > 0) || !(input.foundationGamma > 0)) {
    return void(Fail(result, "Wichte von Wand oder Fundament nicht definiert."));
  }
  if (!CheckSoil(input, result)) return;

  const double width = bv + bm + bh;
  const double depth = hw + dm;      // crown to base
  const double heelStart = bv + bm;  // back face of the stem
  const double tanBeta = std::tan(Rad(input.terrainSlope));
  const double planeHeight = depth + bh * tanBeta;  // virtual back through the end of the heel
  result.widthValley = bv;
  result.widthMiddle = bm;
  result.widthHill = bh;
  result.widthTotal = width;
  if (!(planeHeight > 0)) return void(Fail(result, "Geländeneigung ungültig."));

  Body body;
  body.width = width;
  body.depth = depth;
  body.planeHeight = planeHeight;
  body.heelStart = heelStart;
  body.heelWidth = bh;
  body.embedment = Embedment(input, depth, result.messages, &body.embedmentNote);
  body.passive = true;
  body.base = true;
  body.pressure = input.stability;
  {
    const double a = input.wallTop, b = input.wallBottom;
    Force stem;
    stem.n = input.wallGamma * hw * (a + b) / 2.0;
    stem.x = heelStart - (a * a + a * b + b * b) / (3.0 * (a + b));
    stem.name = "Wand";
    body.weights.push_back(stem);
  }
  auto named = [](Force f, const char* name) {
    f.name = name;
    return f;
  };
  body.weights.push_back(named(Trapezoid(0, bv, dv, dm, input.foundationGamma), "Fundament talseitig"));
  body.weights.push_back(named(Trapezoid(bv, bm, dm, dm, input.foundationGamma), "Fundament Mitte"));
  body.weights.push_back(named(Trapezoid(heelStart, bh, dm, dh, input.foundationGamma), "Fundament bergseitig"));

  // Soil over the spurs, with the water in it: columns summed in strips.
  const Soil hill(input.layers, input.terrainSlope, -1);
  auto soilColumns = [&](double x0, double length, auto columnWeight) {
    Force f;
    if (length <= 0) return f;
    double moment = 0;
    const double dx = length / kSteps;
    for (int k = 0; k < kSteps; ++k) {
      const double x = x0 + (k + 0.5) * dx;
      const double w = columnWeight(x) * dx;
      f.n += w;
      moment += w * x;
    }
    f.x = f.n != 0 ? moment / f.n : 0;
    return f;
  };
  body.weights.push_back(named(soilColumns(heelStart, bh, [&](double x) {
    const double top = -(x - heelStart) * tanBeta;  // terrain, depth below the crown
    const double t = dm + (dh - dm) * (x - heelStart) / bh;
    const double h = std::max(0.0, depth - t - top);
    return hill.Weight(h, input.waterHill > 0 ? input.waterHill - top : -1, true);
  }), "Boden auf dem Sporn bergseitig"));
  const Soil valley({{1e9, input.valley.gamma, input.valley.phi, input.valley.cohesion, input.valley.gammaBuoyant}}, 0,
                    -1);
  if (input.valley.gamma > 0) {
    body.weights.push_back(named(soilColumns(0, bv, [&](double x) {
      const double t = dv + (dm - dv) * x / bv;
      const double h = std::max(0.0, depth - t - input.valleyDepth);
      return valley.Weight(h, input.waterValley > 0 ? input.waterValley - input.valleyDepth : -1, true);
    }), "Boden auf dem Sporn talseitig"));
  }
  const double soilFriction = std::tan(Rad(SoilUnderBase(input, hill, planeHeight).phi));
  body.friction = BaseFriction(input, soilFriction, &body.frictionNote);
  if (!stabilityOnly && !body.frictionNote.empty()) result.messages.push_back(body.frictionNote);

  const Actions a = Characteristic(input, body, &result.pressure);
  RigidBody(input, body, result, a);
  TotalThrust(a, result);
  if (stabilityOnly) return;
  ProfileProtocol(result, "erddruck_boden", "Erddruck auf die Erddruckebene (Boden)");

  if (input.variant == "G2") return WallJoints(input, result);
  if (input.variant != "G1") return;

  DesignCantilever(input, body, a, result);
  SpurPressures(input, body, a, result);
}

}  // namespace detail

using namespace detail;

namespace {

// The values a number of the input may take. A number outside them (not a
// number at all, infinite, or no value a wall has) is named and stops the
// calculation rather than change its results.
struct Allowed {
  const char* unit;
  double low, high;
  // A length, unit weight or strength: greater than 0; `low` is the least
  // such a quantity has (a tiny positive value is no more a wall's height
  // than 0 is).
  bool positive = false;
  // 0 stands for "none" or "not given", or the checks of the variant name
  // it ("nicht definiert").
  bool zeroPasses = false;
};

constexpr double kNone = -std::numeric_limits<double>::infinity();  // no lower bound: <= 0 means "not given"
constexpr Allowed kLength{"m", 0.001, 30, true, true};
constexpr Allowed kThickness{"m", 0.001, 5, true, true};
constexpr Allowed kWidth{"m", 0.001, 20, true, true};
constexpr Allowed kUnitWeight{"kN/m³", 0.1, 100, true, true};
constexpr Allowed kFrictionAngle{"°", 0, 60};
constexpr Allowed kCohesion{"kN/m²", 0, 10000};
constexpr Allowed kBuoyantWeight{"kN/m³", kNone, 100};  // < 0: from the unit weight
constexpr Allowed kFrictionCoefficient{"", kNone, 2};    // <= 0: from the soil

// A number as the messages show it.
std::string Shown(double value, const char* unit) {
  if (std::isnan(value)) return "keine Zahl";
  if (std::isinf(value)) return value > 0 ? "unendlich" : "minus unendlich";
  return Decimal("%g", value) + (*unit ? " " : "") + unit;
}

// Inputs outside what a retaining wall can have: each is named, and the
// calculation stops rather than check a wall that cannot stand so. Every
// number the calculation takes from the input passes here, where it is
// used: the wall's for the cantilever and gravity wall, the gabions' for
// the gabion wall, a berm's only with the berm.
std::vector<std::string> Implausible(const WallInput& in) {
  std::vector<std::string> lines = in.invalid;
  auto check = [&lines](double value, const std::string& what, const Allowed& a) {
    if (a.zeroPasses && value == 0) return;
    if (std::isfinite(value) && value >= a.low && value <= a.high) return;
    std::string line = what + " ungültig: " + Shown(value, a.unit);
    const std::string unit = *a.unit ? std::string(" ") + a.unit : "";
    if (a.positive && value <= 0) {
      line += " (muss größer als 0 sein).";
    } else if (a.low == kNone) {
      line += Decimal(" (zulässig bis %g", a.high) + unit + ").";
    } else {
      line += Decimal(" (zulässig %g", a.low) + Decimal(" bis %g", a.high) + unit + ").";
    }
    lines.push_back(line);
  };
  // An increase out of its range is capped with a note (Checked); one that
  // is no number is refused.
  for (const auto& [choice, what] : {std::pair<const PressureChoice*, const char*>{&in.stability, "die Standsicherheit"},
                                     std::pair<const PressureChoice*, const char*>{&in.wallDesign, "die Wandbemessung"}}) {
    if (choice == &in.wallDesign && in.variant == "G2") continue;
    if (choice->kind != PressureChoice::kIncreased && choice->kind != PressureChoice::kBetween) continue;
    check(choice->increase, std::string("Erhöhung des Erddrucks für ") + what, {"%", kNone, 1e9});
  }
  const bool cantilever = in.variant == "G1" || in.variant == "G2";
  if (cantilever) {
    check(in.wallHeight, "Wandhöhe", kLength);
    check(in.wallTop, "Wanddicke oben", kThickness);
    check(in.wallBottom, "Wanddicke unten", kThickness);
    check(in.toeWidth, "Fundamentbreite talseitig", kWidth);
    check(in.midWidth, "Fundamentbreite mitte", kWidth);
    check(in.heelWidth, "Fundamentbreite bergseitig", kWidth);
    check(in.toeThickness, "Fundamentdicke talseitig", kThickness);
    check(in.midThickness, "Fundamentdicke mitte", kThickness);
    check(in.heelThickness, "Fundamentdicke bergseitig", kThickness);
    check(in.wallGamma, "Wichte der Wand", kUnitWeight);
    check(in.foundationGamma, "Wichte des Fundaments", kUnitWeight);
    check(in.baseInclination, "Sohlneigung", {"°", -90, 90});
    if (in.withBerm) {
      check(in.berm.distance, "Abstand der Berme", {"m", kNone, 100});
      check(in.berm.height, "Dicke der Berme", kLength);
      check(in.berm.slope, "Neigung der Berme", {"°", -180, 180});
      check(in.berm.gamma, "Wichte der Berme", kUnitWeight);
    }
  }
  if (in.variant == "G1") {
    // Axis distances, covers and bars of the design: <= 0 is "not given".
    check(in.coverWall, "Achsabstand Wand bergseitig", {"m", kNone, 1});
    check(in.coverWallValley, "Achsabstand Wand talseitig", {"m", kNone, 1});
    check(in.coverFoundationTop, "Achsabstand Fundament oben", {"m", kNone, 1});
    check(in.coverFoundationBottom, "Achsabstand Fundament unten", {"m", kNone, 1});
    check(in.exposureAxisWall, "Achsabstand cnom + ds/2 der Expositionsklassen der Wand", {"m", kNone, 1});
    check(in.exposureAxisFoundation, "Achsabstand cnom + ds/2 der Expositionsklassen des Fundaments", {"m", kNone, 1});
    if (in.calculationKind >= 0 && in.calculationKind <= 2) check(in.dimensionStep, "Rundung", {"m", kNone, 1});
    for (const auto& [m, of] : {std::pair<const PartMaterials*, const char*>{&in.wallMaterials, " der Wand"},
                                std::pair<const PartMaterials*, const char*>{&in.foundationMaterials, " des Fundaments"}}) {
      check(m->fck, std::string("fck des Betons") + of, {"N/mm²", 1, 200, true, true});
      check(m->fctm, std::string("fctm des Betons") + of, {"N/mm²", 0.1, 20, true, true});
      check(m->ecm, std::string("Ecm des Betons") + of, {"N/mm²", 1000, 100000, true, true});
      check(m->fyk, std::string("fyk des Betonstahls") + of, {"N/mm²", 1, 2000, true, true});
      check(m->es, std::string("Es des Betonstahls") + of, {"N/mm²", 1000, 500000, true, true});
    }
    for (const auto& [c, of] : {std::pair<const CrackInput*, const char*>{&in.crackWall, " der Wand"},
                                std::pair<const CrackInput*, const char*>{&in.crackFoundation, " des Fundaments"}}) {
      if (!c->load && !c->restraint) continue;
      check(c->diameter, std::string("Stabdurchmesser der Rissbreitenbegrenzung") + of, {"mm", kNone, 100});
      check(c->fctEff, std::string("Wirksame Zugfestigkeit fct,eff") + of, {"N/mm²", kNone, 20});
    }
  }
  if (in.variant == "G3") {
    check(in.gabionInclination, "Neigung der Gabionen", {"°", 0, 30});
    check(in.wallInclination, "Neigung der Gabionenwand", {"°", 0, 30});
    check(in.gabionFriction, "Reibungsbeiwert der Gabionenfugen", {"", 0, 2});
    for (const GabionCourse& c : in.courses) {
      check(c.width, "Breite einer Gabione", kWidth);
      check(c.height, "Höhe einer Gabione", {"m", 0.001, 10, true, true});
      check(c.gamma, "Wichte einer Gabione", kUnitWeight);
    }
  }
  if (!(std::isfinite(in.embedment) && in.embedment <= 0)) check(in.embedment, "Einbindetiefe", {"m", 0, 30});
  check(in.terrainSlope, "Geländeneigung", {"°", -90, 90});
  check(in.valleyDepth, "Tiefe des Geländes talseitig", {"m", 0, 100});
  check(in.valley.gamma, "Wichte des Bodens talseitig", kUnitWeight);
  check(in.valley.phi, "Reibungswinkel des Bodens talseitig", kFrictionAngle);
  check(in.valley.cohesion, "Kohäsion des Bodens talseitig", kCohesion);
  check(in.valley.gammaBuoyant, "Wichte unter Auftrieb des Bodens talseitig", kBuoyantWeight);
  check(in.waterValley, "Grundwasserstand talseitig", {"m", kNone, 1000});
  check(in.waterHill, "Grundwasserstand bergseitig", {"m", kNone, 1000});
  check(in.baseFriction, "Sohlreibungsbeiwert", kFrictionCoefficient);
  if (in.passiveForSliding) check(in.passiveShare, "Anteil des Erdwiderstands beim Gleiten", {"%", 0, 100});
  if (in.bearingTable) {
    for (int i = 0; i < 10; ++i) {
      const std::string table = i < 6 ? "Sohlwiderstand" : "Sohlwiderstand der zweiten Tabelle";
      check(in.allowedPressure[i], table + " für b = " + Decimal("%.1f m", 0.5 * (i < 6 ? i + 1 : i - 5)),
            {"kN/m²", 0, 10000});
    }
    check(in.pressureFactor, "Faktor auf den Sohlwiderstand", {"", kNone, 10});
  }
  if (in.belowGiven) {
    check(in.below.gamma, "Wichte des Bodens unter dem Fundament", kUnitWeight);
    check(in.below.phi, "Reibungswinkel des Bodens unter dem Fundament", kFrictionAngle);
    check(in.below.cohesion, "Kohäsion des Bodens unter dem Fundament", kCohesion);
  }
  for (const WallLoad& l : in.loads) {
    for (const double value : {l.v, l.h, l.m, l.x, l.b, l.y}) {
      if (!(std::fabs(value) <= 1e5)) {
        lines.push_back("Lastwert ungültig: " + Shown(value, "") + " (zulässig bis 100000).");
        break;
      }
    }
  }
  for (const SoilLayer& l : in.layers) {
    check(l.thickness, "Schichtdicke", {"m", 0.001, 1000, true, true});
    check(l.gamma, "Wichte einer Bodenschicht", kUnitWeight);
    check(l.phi, "Reibungswinkel einer Bodenschicht", kFrictionAngle);
    check(l.cohesion, "Kohäsion einer Bodenschicht", kCohesion);
    check(l.gammaBuoyant, "Wichte unter Auftrieb einer Bodenschicht", kBuoyantWeight);
  }
  return lines;
}

}  // namespace

std::vector<std::pair<int, double>> ParseRule(const std::string& rule) {
  std::vector<std::pair<int, double>> factors;
  size_t at = 0;
  while (at < rule.size()) {
    const size_t star = rule.find("*(", at);
    if (star == std::string::npos) break;
    size_t begin = star;
    while (begin > at && (std::isdigit(static_cast<unsigned char>(rule[begin - 1])) || rule[begin - 1] == '.' ||
                          rule[begin - 1] == ',')) {
      --begin;
    }
    std::string number = rule.substr(begin, star - begin);
    std::replace(number.begin(), number.end(), ',', '.');
    const size_t close = rule.find(')', star);
    if (number.empty() || close == std::string::npos) return {};
    const int action = std::atoi(rule.c_str() + star + 2);
    factors.emplace_back(action, std::atof(number.c_str()));
    at = close + 1;
  }
  return factors;
}

WallResult CalculateWall(const WallInput& original) {
  WallResult result;
  const std::vector<std::string> implausible = Implausible(original);
  if (!implausible.empty()) {
    result.aborted = true;
    result.messages = implausible;
    return result;
  }
  WallInput input = original;
  std::vector<std::string> notes;
  input.stability = Checked(input.stability, "die Standsicherheit", notes);
  // The gravity wall is not designed: its page does not offer that choice.
  if (input.variant != "G2") input.wallDesign = Checked(input.wallDesign, "die Wandbemessung", notes);
  CapAxisDistances(input, notes);
  if (input.variant == "G1" || input.variant == "G2") {
    if (input.variant == "G1" && input.calculationKind >= 0 && input.calculationKind <= 2) Dimension(input, notes);
    CantileverWall(input, result);
  } else if (input.variant == "G3") {
    GabionWall(input, result);
  } else {
    Fail(result, "Unbekannte Variante '" + input.variant + "'.");
  }
  result.messages.insert(result.messages.begin(), notes.begin(), notes.end());
  // The axis distances the design took, after raising them to what the
  // exposure classes give, by the input's names: the report shows them
  // beside the values typed.
  if (input.variant == "G1" && !result.aborted) {
    ProtocolSection axes{"achsabstaende", "Achsabstände der Bewehrung (angesetzt)", {}};
    Row(axes, "Wand bergseitig", "bedwberg", input.coverWall * 100, "cm", 1);
    Row(axes, "Wand talseitig", "bedwtal", input.coverWallValley * 100, "cm", 1);
    Row(axes, "Fundament unten", "bedfu", input.coverFoundationBottom * 100, "cm", 1);
    Row(axes, "Fundament oben", "bedfo", input.coverFoundationTop * 100, "cm", 1);
    result.protocol.push_back(axes);
  }
  // Input the checks above let through but that leads to no number gives no
  // result that would look like a check.
  if (!result.aborted) {
    bool finite = true;
    for (const double value : {result.sliding, result.eccentricityB6, result.eccentricityB3, result.bearing,
                               result.groundFailure, result.activeForce, result.verticalForce}) {
      finite = finite && std::isfinite(value);
    }
    for (const SectionResult& section : result.sections) finite = finite && std::isfinite(section.moment);
    if (!finite) {
      result.aborted = true;
      result.messages.push_back("Die Eingabe führt zu keinem endlichen Ergebnis: Eingabewerte prüfen.");
      return result;
    }
  }
  // Inputs the model has no place for: the checks they concern are not
  // proven.
  if (!result.aborted) {
    if ((input.variant == "G1" || input.variant == "G2") && input.baseInclination != 0) {
      result.unproven.push_back(
          {"Geneigte Sohle", "Sohlneigung " + Decimal("%.1f", input.baseInclination) +
                                 "° der Eingabe nicht berechnet; die Nachweise der Sohle sind für eine waagerechte "
                                 "Sohle geführt",
           "geneigte Sohle"});
    }
    if (input.variant == "G3" && !input.gabionFoundation.empty()) {
      result.unproven.push_back({"Fundament unter den Gabionen",
                                 "Fundament der Eingabe (" + input.gabionFoundation +
                                     ") nicht berechnet; die Nachweise sind für die Gabionen auf dem Baugrund geführt",
                                 ""});
    }
    if (input.accidentalAction) {
      result.unproven.push_back({"Außergewöhnliche Bemessungssituation",
                                 "die außergewöhnliche Einwirkung der Position ist in keiner Kombination angesetzt",
                                 "außergewöhnliche Bemessungssituation"});
    }
    for (const Unproven& u : result.unproven) result.messages.push_back("Nicht nachgewiesen: " + u.reason + ".");
  }
  // The checks of the base that fail, said plainly.
  if (!result.aborted) {
    std::string failed;
    // Each figure with its own combination (the eccentricities are
    // characteristic).
    auto combination = [&result](int index) {
      if (index < 0 || index >= static_cast<int>(result.combinations.size())) return std::string();
      const CombinationResult& c = result.combinations[static_cast<size_t>(index)];
      return "; " + c.rule + (c.arrangement != 0 ? std::string(", ") + ArrangementName(c.arrangement) : std::string());
    };
    const std::tuple<const char*, double, std::string> checks[] = {
        {"Gleiten", result.sliding, combination(result.governingSliding)},
        {"Kippen (b/6)", result.eccentricityB6, ""},
        {"Kippen (b/3)", result.eccentricityB3, ""},
        {"Grundbruch", result.groundFailure, combination(result.governingGroundFailure)}};
    for (const auto& [name, utilisation, where] : checks) {
      // A ground failure not proven in some combination is named once, as
      // not proven: the utilisation of another combination does not decide.
      if (utilisation > 1.0 && !(result.groundFailureNotMade && std::string(name) == "Grundbruch")) {
        failed += std::string(failed.empty() ? "" : ", ") + name + " (Ausnutzung " + UtilisationText(utilisation) +
                  where + ")";
      }
    }
    // A check that fails is "nicht eingehalten", one that could not be made
    // "nicht nachgewiesen", as everywhere in the report.
    if (!failed.empty()) result.messages.push_back("Nachweise der Sohle nicht eingehalten: " + failed + ".");
    if (result.groundFailureNotMade) result.messages.push_back("Nachweis der Sohle nicht nachgewiesen: Grundbruch.");
    // The joints of the gravity wall's stem and of the gabions above the
    // base.
    std::string joints;
    auto joint = [&joints](const std::string& name, const JointResult& j) {
      const std::pair<const char*, double> parts[] = {
          {"Gleiten", j.slidingUtilisation}, {"Kippen (b/6)", j.utilisationG}, {"Kippen (b/3)", j.utilisationQ}};
      for (const auto& [check, utilisation] : parts) {
        if (utilisation > 1.0) {
          joints += std::string(joints.empty() ? "" : ", ") + name + " " + check + " (Ausnutzung " +
                    UtilisationText(utilisation) + ")";
        }
      }
    };
    for (size_t k = 0; k < result.wallJoints.size(); ++k) joint("Schnitt " + std::to_string(k + 1), result.wallJoints[k]);
    for (size_t k = 1; k < result.joints.size(); ++k) joint("Fuge " + std::to_string(k + 1), result.joints[k]);
    if (!joints.empty()) result.messages.push_back("Nachweise in den Fugen nicht eingehalten: " + joints + ".");
  }
  return result;
}

}  // namespace kesucalc
