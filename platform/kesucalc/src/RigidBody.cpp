// The rigid-body checks of a base or joint: sliding, the eccentricity
// limits, the bearing pressure and ground failure after DIN 4017; the
// gravity wall's stem joints.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WallParts.h"

namespace kesucalc {
namespace detail {

// The documented simplifications on the safe side that a failing check may
// rest on: named beside its verdict, so that the reader knows the wall
// fails the simplified model.
constexpr const char* kDesignInclination =
    "Neigung und Ausmitte der Resultierenden aus den Bemessungswerten der Einwirkungen";
constexpr const char* kVerticalUplift =
    "Sohlwasserdruck lotrecht auf die geneigte Sohle, sein Anteil U sin α längs der Sohle treibend";

// The permissible bearing pressure for a width from the tables (first the
// one for widths 0.5 to 3.0 m, else the one for 0.5 to 2.0 m): linear
// between the entries given, constant beyond the first and the last; 0 when
// neither table has an entry.
double AllowedPressure(const WallInput& input, double width) {
  // The page edits one value for a constant resistance and a cohesive soil
  // (0, 1), four widths for a non-cohesive soil under a structure not
  // sensitive to settlement (2) and six for one that is (3); the second
  // table only stands in where the first has no entry.
  const int cells = input.soilKind == 0 || input.soilKind == 1 ? 1 : input.soilKind == 2 ? 4 : 6;
  for (int table = 0; table < 2; ++table) {
    const int first = table == 0 ? 0 : 6;
    const int count = table == 0 ? cells : 4;
    std::vector<std::pair<double, double>> points;  // width, pressure
    for (int i = 0; i < count; ++i) {
      if (input.allowedPressure[first + i] > 0) points.emplace_back(0.5 * (i + 1), input.allowedPressure[first + i]);
    }
    if (points.empty()) continue;
    const double factor = input.pressureFactor > 0 ? input.pressureFactor : 1.0;
    if (width <= points.front().first) return factor * points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
      if (width <= points[i].first) {
        const double t = (width - points[i - 1].first) / (points[i].first - points[i - 1].first);
        return factor * (points[i - 1].second * (1 - t) + points[i].second * t);
      }
    }
    return factor * points.back().second;
  }
  return 0;
}

// Bearing pressure at x (from the valley edge) of a base of width b whose
// resultant n lies at xr: linear while the resultant stays in the core,
// triangular over the compressed part of a gaping joint.
double PressureAt(double x, double n, double xr, double b) {
  const double e = b / 2.0 - xr;  // positive toward the valley edge
  if (n <= 0) return 0;
  if (std::fabs(e) <= b / 6.0) {
    const double slope = 12.0 * n * e / (b * b * b);
    return n / b - slope * (x - b / 2.0);
  }
  const double contact = 3.0 * (b / 2.0 - std::fabs(e));
  if (contact <= 0) return 0;
  const double peak = 2.0 * n / contact;
  const double fromEdge = e > 0 ? x : b - x;
  return fromEdge < contact ? peak * (1.0 - fromEdge / contact) : 0;
}

// Ground failure of a strip footing after DIN 4017 (section 7,
// Eq. (1), with its tables of the bearing-capacity and inclination factors;
// as we know the standard, not checked against the published text, of which
// we found no public reproduction, so no edition is named):
//   Rn,k = b' (gamma2 b' Nb + gamma1 d Nd + c Nc), Nx = Nx0 ix for a strip
// (shape factors 1), on the reduced width b' = b - 2 e;
//   Nd0 = e^(pi tan phi) tan^2(45 + phi/2), Nc0 = (Nd0 - 1) cot phi,
//   Nb0 = (Nd0 - 1) tan phi;
// inclination factors for phi > 0 and a load inclined across the strip
// (exponent m = 2 for a' -> infinity): id = (1 - tan delta)^2,
// ib = (1 - tan delta)^3, ic = (id Nd0 - 1) / (Nd0 - 1); for phi = 0
// ic = 0.5 + 0.5 sqrt(1 - T / (b' c)), id = 1.
// An inclined base (the gabion wall's) takes the base inclination factors
// xi_d = xi_b = e^(-0.045 alpha tan phi), xi_c = (xi_d Nd0 - 1) / (Nd0 - 1)
// (DIN 4017, 7.2.6, as we know the rule: not checked against the
// published text, of which we found no public reproduction), with the
// forces resolved normal to the base and along it.
// gamma1 is the mean unit weight of the soil above the base level over the
// embedment d, gamma2 that below the base; buoyant below the water. The
// factors need tan delta = T / N below tan phi (for phi = 0, T < b' c):
// beyond that the method does not apply, and ground failure is not proven.
void GroundFailure(const WallInput& input, const Body& body, const Actions& a, CombinationResult& r) {
  const double zw = HillWaterDepth(input) >= 0 ? HillWaterDepth(input) + (body.planeHeight - body.depth) : -1;
  const Soil soil(input.layers, input.terrainSlope, zw);
  const SoilLayer& below = SoilUnderBase(input, soil, body.planeHeight);
  const bool wet = a.waterHill > 0 || a.waterValley > 0;
  GroundFailureValues& g = r.din4017;
  const BearingFactors n = BearingCapacityFactors(below.phi);
  g.phi = below.phi;
  g.cohesion = below.cohesion;
  g.nd0 = n.nd;
  g.nc0 = n.nc;
  g.nb0 = n.nb;
  g.tanDelta = r.nd > 0 ? std::max(0.0, r.td) / r.nd : 0;
  r.delta = Deg(std::atan(g.tanDelta));
  g.d = std::max(0.0, body.embedment);
  // The embedment is that at the valley edge, where an inclined base lies
  // highest.
  g.gamma1 = ValleyUnitWeight(input, body.depth - body.backDrop, g.d);
  g.alpha = Deg(std::fabs(body.inclination));
  g.gamma2 = wet ? Buoyant(below) : std::max(0.0, below.gamma);
  const double b = r.effectiveWidth;
  if (below.phi > 0) {
    if (g.tanDelta >= std::tan(Rad(below.phi))) return;  // not applicable
    g.id = std::pow(1.0 - g.tanDelta, 2);
    g.ib = std::pow(1.0 - g.tanDelta, 3);
    g.ic = (g.id * n.nd - 1.0) / (n.nd - 1.0);
    if (g.alpha > 0) {
      // An inclined base: xi_d = xi_b = e^(-0.045 alpha tan phi) (alpha in
      // degrees), xi_c = (xi_d Nd0 - 1) / (Nd0 - 1). Taken as a reduction
      // whichever way the base is inclined, on the safe side of the sign
      // convention.
      g.xid = g.xib = std::exp(-0.045 * g.alpha * std::tan(Rad(below.phi)));
      g.xic = (g.xid * n.nd - 1.0) / (n.nd - 1.0);
    }
  } else {
    // No base inclination factors for phi = 0 here: an inclined base on
    // such a soil is not proven.
    if (g.alpha > 0) return;
    const double t = below.cohesion > 0 ? std::max(0.0, r.td) / (b * below.cohesion) : 2.0;
    if (t >= 1.0) return;  // not applicable
    g.id = 1.0;
    g.ib = 0.0;
    g.ic = 0.5 + 0.5 * std::sqrt(1.0 - t);
  }
  g.applicable = true;
  r.rnk = b * (g.gamma2 * b * n.nb * g.ib * g.xib + g.gamma1 * g.d * n.nd * g.id * g.xid +
               below.cohesion * n.nc * g.ic * g.xic);
  if (r.rnk > 0) r.groundFailure = r.nd * input.gammaBearing / r.rnk;
}

// The reductions of the tabulated bearing resistance of a non-cohesive soil
// after DIN 1054, A 6.10.2 (simplified proof in regular cases; the
// rule as known to us, not checked against the published text):
// - groundwater below the base at a depth dw smaller than the width b'
//   (the width the table is read with): by 40 % when it reaches the base,
//   linearly less down to none at dw = b'; water above the base also 40 %.
//   Of the two levels of the wall the higher is taken;
// - a load inclined across the strip (H parallel to the short side b): the
//   factor (1 - H/V)^2, here with the design values Td/Nd of the
//   combination.
// The tables of a cohesive soil and a constant value are not reduced, nor
// any table when the position excludes the reductions.
void TableReductions(const WallInput& input, const Body& body, CombinationResult& r) {
  const double none = std::numeric_limits<double>::infinity();
  const double level =
      std::min(input.waterHill > 0 ? input.waterHill : none, input.waterValley > 0 ? input.waterValley : none);
  r.waterBelow = level < none ? std::max(0.0, level - body.depth) : -1;
  r.reduced = (input.soilKind == 2 || input.soilKind == 3) && !input.noReductions;
  if (!r.reduced) return;
  const double b = r.effectiveWidth;
  if (r.waterBelow >= 0 && r.waterBelow < b) r.reductionWater = 1.0 - 0.4 * (1.0 - r.waterBelow / b);
  const double inclination = r.nd > 0 ? std::clamp(r.td / r.nd, 0.0, 1.0) : 0.0;
  r.reductionInclination = std::pow(1.0 - inclination, 2);
}

AlongJoint PermanentAlongJoint(const Body& body, const Actions& a) {
  const double c = std::cos(body.inclination), sn = std::sin(body.inclination);
  AlongJoint t;
  const double earthH = a.soilThrust.h + a.bermThrust.h, earthV = a.soilThrust.v + a.bermThrust.v;
  t.earth = earthH * c - earthV * sn;
  t.water = a.waterForce * c + a.uplift * sn;
  t.weights = -(a.verticalBefore - earthV + a.uplift) * sn;
  return t;
}

// Along an inclined joint the weight of what stands on it holds it back:
// T = H cos a - V sin a. Factored as a whole by gG, that favourable share
// would be enlarged by gG,sup. Unfavourable and favourable actions are
// factored apart, the favourable permanent ones with gG,inf = 1.00 and the
// favourable variable ones with 0 (EN 1990 6.4.3.2 with Table A1.2(B),
// gG,inf = 1.00, gG,sup = 1.35; the table's values as a published
// reproduction of it gives them). Permanent actions of one source keep one
// factor (Table A1.2(B), Note 3): the earth pressure (its horizontal and
// vertical components), the water (its horizontal force and the uplift) and
// the weights are one share each. A combination with gG below 1.00 keeps
// its own factor on the favourable shares too.
double DesignAlongJoint(const WallInput& input, const Body& body, const Actions& a, const Combination& c) {
  const double gG = PermanentFactor(input, c), gInf = std::min(1.0, gG);
  auto factored = [](double share, double unfavourable, double favourable) {
    return share > 0 ? unfavourable * share : favourable * share;
  };
  const AlongJoint g = PermanentAlongJoint(body, a);
  double t = factored(g.earth, gG, gInf) + factored(g.water, gG, gInf) + factored(g.weights, gG, gInf);
  const double cs = std::cos(body.inclination), sn = std::sin(body.inclination);
  for (const LoadEffect& l : LoadsIn(input, a, &c)) {
    const double f = FactorOf(input, c, l.action);
    const double fInf = IsPermanent(input, l.action) ? std::min(1.0, f) : 0.0;
    t += factored(l.before.h * cs - l.before.v * sn, f, fInf);
  }
  return t;
}

// The soil under the base: the soil parameters under the foundation where
// the position gives them for its ground-failure proof, else the layer of
// the hill-side soil at the depth of the base.
const SoilLayer& SoilUnderBase(const WallInput& input, const Soil& soil, double depth) {
  return input.belowGiven ? input.below : soil.Layer(soil.LayerAt(depth));
}

// Sliding, bearing pressure and ground failure of one combination on a base.
CombinationResult CheckCombination(const WallInput& input, const Body& body, const Actions& a, const Combination& c,
                                   double passive, int arrangement) {
  CombinationResult r;
  r.kind = c.kind;
  r.rule = c.rule;
  r.arrangement = arrangement;
  r.gammaG = PermanentFactor(input, c);
  const Effect ed = Design(input, a, c, arrangement);
  // Resistance from the characteristic permanent vertical forces.
  Effect nk = a.permanent;
  for (const LoadEffect& l : LoadsIn(input, a, &c)) {
    if (IsPermanent(input, l.action) && FactorOf(input, c, l.action) > 0) nk.Add(l.effect, 1.0);
  }
  r.td = std::max(0.0, body.inclination != 0 ? DesignAlongJoint(input, body, a, c) : ed.h);
  r.nk = nk.v;
  r.rd = std::max(0.0, nk.v) * body.friction / input.gammaSliding + passive / input.gammaPassive;
  r.sliding = r.rd > 0 ? r.td / r.rd : (r.td > 0 ? 99.0 : 0.0);
  if (!body.base) return r;

  r.nd = ed.v;
  if (r.nd <= 0) return r;
  r.ed = ed.Eccentricity(body.width);
  r.effectiveWidth = body.width - 2.0 * std::fabs(r.ed);
  if (r.effectiveWidth <= 0) return r;
  r.sigmaEd = r.nd / r.effectiveWidth;
  r.sigmaTable = input.bearingTable ? AllowedPressure(input, r.effectiveWidth) : 0;
  TableReductions(input, body, r);
  r.sigmaRd = r.sigmaTable * r.reductionWater * r.reductionInclination;
  if (r.sigmaRd > 0) {
    r.bearing = r.sigmaEd / r.sigmaRd;
  } else if (r.sigmaTable > 0) {
    r.bearing = 99.0;  // reduced to nothing: the load lies as flat as the base
  }

  // Ground failure of the strip on the effective width.
  GroundFailure(input, body, a, r);
  return r;
}

// "Maßgebende Kombination: ..." of a check, with the arrangement of the
// variable area loads where two were checked.
std::string Governs(const CombinationResult& c, bool arrangement) {
  std::string text = "Maßgebende Kombination: " + c.rule + " (" + c.kind + ")";
  if (arrangement) text += std::string("; ") + ArrangementName(c.arrangement);
  return text;
}

// The horizontal forces that make up Td = γG·Hk,G + Σ γQ·Hk,Q: the permanent
// ones in one sum (soil, structure, water and the loads of permanent
// actions, which take γG too), each variable action on its own.
void HorizontalRows(const WallInput& input, const Actions& a, ProtocolSection& s, const std::string& prefix) {
  double permanent = a.permanent.h;
  for (const LoadEffect& l : a.loads) {
    if (IsPermanent(input, l.action)) permanent += l.effect.h;
  }
  const bool loads = permanent != a.permanent.h;
  if (loads) Row(s, prefix + "Boden, Bauwerk und Wasser, horizontal", "Hk,G0", a.permanent.h, "kN/m");
  for (const LoadEffect& l : a.loads) {
    if (IsPermanent(input, l.action) && l.effect.h != 0) {
      Row(s, prefix + "horizontal aus " + ActionName(input, l.action), "Hk,GL", l.effect.h, "kN/m");
    }
  }
  Row(s, prefix + "Ständig, horizontal", loads ? "Hk,G = Hk,G0 + Σ Hk,GL" : "Hk,G", permanent, "kN/m");
  for (const LoadEffect& l : a.loads) {
    if (!IsPermanent(input, l.action) && l.effect.h != 0) {
      Row(s, prefix + "horizontal aus " + ActionName(input, l.action), "Hk,Q", l.effect.h, "kN/m");
    }
  }
}

// The vertical loads on the base with their lever arms about its valley
// edge, so that the moments can be followed; on an inclined joint also the
// resolution of the forces normal to it and along it.
void VerticalLoadList(const WallInput& input, const Body& body, const Actions& a, WallResult& result) {
  // In the chapter of the checks, whose moments it explains.
  ProtocolSection s{"bodenmechanik", "Vertikallasten und Hebelarme (charakteristisch, um die Vorderkante)", {}};
  double v = 0;
  for (const Force& f : body.weights) {
    if (f.n == 0) continue;
    const std::string name = f.name.empty() ? "Eigengewicht" : f.name;
    Row(s, name, "G", f.n, "kN/m");
    Row(s, name + ": Hebelarm", "x", f.x, "m", 3);
    v += f.n;
  }
  if (a.bermWeight > 0) {
    Row(s, "Berme über dem Sporn", "GB = γB dB l", a.bermWeight, "kN/m");
    v += a.bermWeight;
  }
  if (a.soilThrust.v + a.bermThrust.v != 0) {
    Row(s, "Erddruck, vertikaler Anteil (Geländeneigung)", "Eav", a.soilThrust.v + a.bermThrust.v, "kN/m");
    Row(s, "Erddruck, vertikaler Anteil: Hebelarm", "x", body.BackX(), "m", 3);
    v += a.soilThrust.v + a.bermThrust.v;
  }
  if (a.uplift > 0) {
    Row(s, "Sohlwasserdruck (Auftrieb)", "−U", -a.uplift, "kN/m");
    Row(s, "Sohlwasserdruck: Hebelarm", "xU", a.upliftX, "m", 3);
    v -= a.uplift;
  }
  // The loads' vertical forces, those of permanent actions in the sum: the
  // share of an area load on the heel with its lever, the rest (a line
  // load, the vertical earth pressure of a surcharge on a sloping terrain)
  // as one row. On an inclined joint `onHeel` and `before` are taken before
  // the resolution (a heel has no inclined joint here).
  auto loadRows = [&](bool permanent) {
    for (const LoadEffect& l : a.loads) {
      if (IsPermanent(input, l.action) != permanent) continue;
      const std::string action = ActionName(input, l.action);
      if (l.onHeel.v != 0) {
        Row(s, "Auflast auf dem Sporn (" + action + ")", permanent ? "G" : "Q", l.onHeel.v, "kN/m");
        Row(s, "Auflast auf dem Sporn (" + action + "): Hebelarm", "x", l.onHeel.m / l.onHeel.v, "m", 3);
      }
      const double rest = l.before.v - l.onHeel.v;
      if (std::fabs(rest) > 1e-9) Row(s, "Lasten (" + action + "), übrige Vertikalkräfte", permanent ? "G" : "Q", rest, "kN/m");
      if (permanent) v += l.before.v;
    }
  };
  loadRows(true);
  Row(s, "Summe ständig", "Vk,G", v, "kN/m");
  loadRows(false);
  if (body.inclination != 0) {
    Note(s, "Geneigte Sohlfuge: die Kräfte normal zur Fuge und längs der Fuge (ständige Einwirkungen).");
    Row(s, "Neigung der Sohlfuge", "α", Deg(body.inclination), "°", 1);
    Row(s, "Summe der Vertikalkräfte", "V", a.verticalBefore, "kN/m");
    Row(s, "Summe der Horizontalkräfte", "H", a.horizontalBefore, "kN/m");
    Row(s, "Normalkraft auf die Fuge", "N = V cos α + H sin α", a.permanent.v, "kN/m");
    Row(s, "Kraft längs der Fuge", "T = H cos α − V sin α", a.permanent.h, "kN/m");
    // The loads of permanent actions press on the joint too (the horizontal
    // earth pressure of a surcharge through H sin α): Nk of the checks.
    double nk = a.permanent.v;
    for (const LoadEffect& l : a.loads) {
      if (!IsPermanent(input, l.action) || l.effect.v == 0) continue;
      Row(s, "Normalkraft aus " + ActionName(input, l.action), "NL,G = VL cos α + HL sin α", l.effect.v, "kN/m");
      nk += l.effect.v;
    }
    if (nk != a.permanent.v) Row(s, "Ständige Normalkraft (Gleiten, Kippen)", "Nk = N + Σ NL,G", nk, "kN/m");
  }
  result.protocol.push_back(s);
}

// What decides the bearing capacity of the ground: the ground-failure proof,
// stated as proven only where it holds for the base as entered.
std::string BearingCapacityStatement(const WallInput& input, const WallResult& result) {
  const std::string decides = "Über die Tragfähigkeit des Baugrunds entscheidet der Grundbruchnachweis: ";
  const std::string exceeded = "nicht eingehalten (μ = " + UtilisationText(result.groundFailure) + " > 1,00)";
  if (result.groundFailureNotMade) {
    // A combination that fails on its own is said as well, with its own
    // name: the reason names the combination the method does not apply to.
    const CombinationResult* worst = nullptr;
    bool arrangements = false;
    for (const CombinationResult& c : result.combinations) {
      arrangements = arrangements || c.arrangement != 0;
      if (c.din4017.applicable && (!worst || c.groundFailure > worst->groundFailure)) worst = &c;
    }
    std::string failing;
    if (result.groundFailure > 1.0) {
      failing = "nicht eingehalten (μ = " + UtilisationText(result.groundFailure) + " > 1,00" +
                (worst ? " in " + worst->rule + (arrangements ? "; " + std::string(ArrangementName(worst->arrangement)) : "")
                       : std::string()) +
                ") und ";
    }
    return decides + failing + "nicht nachgewiesen (" + result.groundFailureReason + ").";
  }
  // The base is checked level, and the gabions on the ground: an inclined
  // base or a foundation under the gabions leaves the proof open.
  if ((input.variant == "G1" || input.variant == "G2") && input.baseInclination != 0) {
    return decides + "nicht nachgewiesen (geführt für eine waagerechte Sohle, die Sohlneigung der Eingabe ist nicht "
                     "berechnet).";
  }
  if (input.variant == "G3" && !input.gabionFoundation.empty()) {
    return decides + "nicht nachgewiesen (geführt auf dem Baugrund, das Fundament unter den Gabionen ist nicht "
                     "berechnet).";
  }
  if (!(result.groundFailure > 0)) return decides + "nicht nachgewiesen (kein Grundbruchwiderstand).";
  if (result.groundFailure > 1.0) return decides + exceeded + ".";
  return "Die Tragfähigkeit des Baugrunds ist mit dem Grundbruchnachweis nachgewiesen.";
}

// The rigid-body checks of a base or joint, with their protocol.
void RigidBody(const WallInput& input, const Body& body, WallResult& result, const Actions& a) {
  const std::vector<Combination> combinations = DesignCombinations(input);
  const double passive =
      body.passive && input.passiveForSliding ? Passive(input, body.embedment, a.waterValley) : 0;
  // A variable area load on the heel is favourable for the bearing checks:
  // each combination that has one is also checked with it only behind the
  // heel, and the worse arrangement governs.
  const bool twoArrangements = body.base && VariableOnHeel(input, a);
  for (const Combination& c : combinations) {
    result.combinations.push_back(CheckCombination(input, body, a, c, passive));
    bool variable = false;
    for (const LoadEffect& l : a.loads) {
      variable = variable || (!IsPermanent(input, l.action) && l.onHeel.v != 0 && FactorOf(input, c, l.action) != 0);
    }
    if (twoArrangements && variable) {
      result.combinations.push_back(CheckCombination(input, body, a, c, passive, kBehindHeel));
    }
  }
  result.passiveForce = passive;
  result.waterForce = a.waterForce;
  result.uplift = a.uplift;
  const double b = body.width;

  const auto index = [&result](const CombinationResult* c) { return static_cast<int>(c - result.combinations.data()); };
  const CombinationResult* sliding = Governing(result.combinations, [](const CombinationResult& c) { return c.sliding; });
  result.sliding = sliding->sliding;
  result.governingSliding = index(sliding);
  if (result.sliding > 1.0 && body.inclination != 0 && a.uplift > 0) result.slidingSimplification = kVerticalUplift;

  const Effect gk = CharacteristicSum(input, a, false);
  Effect qk = CharacteristicSum(input, a, true);
  if (twoArrangements) {
    const Effect behind = CharacteristicSum(input, a, true, kBehindHeel);
    if (std::fabs(behind.Eccentricity(b)) > std::fabs(qk.Eccentricity(b)) + 1e-12) {
      qk = behind;
      result.eccentricityArrangement = kBehindHeel;
    }
  }
  const double eg = gk.Eccentricity(b), eq = qk.Eccentricity(b);
  result.eccentricityB6 = std::fabs(eg) / (b / 6.0);
  result.eccentricityB3 = std::max(std::fabs(eg), std::fabs(eq)) / (b / 3.0);
  // Without a compressive force the resultant has no place in the joint.
  if (!(gk.v > 0)) result.eccentricityB6 = result.eccentricityB3 = kNoCompression;
  if (!(qk.v > 0)) result.eccentricityB3 = kNoCompression;
  result.verticalForce = qk.v;
  result.eccentricity = eq;

  const CombinationResult* bearing = Governing(result.combinations, [](const CombinationResult& c) { return c.bearing; });
  // The largest utilisation of the combinations the method applies to; a
  // combination it does not apply to leaves ground failure not proven.
  const CombinationResult* ground = Governing(result.combinations, [](const CombinationResult& c) {
    return c.din4017.applicable ? c.groundFailure : -1.0;
  });
  const CombinationResult* unproven = nullptr;
  for (const CombinationResult& c : result.combinations) {
    if (!c.din4017.applicable && !unproven) unproven = &c;
  }
  // A combination the method does not apply to governs the check, unless
  // another one already fails it on its own: the utilisation of a
  // combination that holds would read as a proof where there is none.
  if (unproven && !(ground->din4017.applicable && ground->groundFailure > 1.0)) ground = unproven;
  result.governingBearing = index(bearing);
  result.governingGroundFailure = index(ground);
  bool outside = false;
  for (const CombinationResult& c : result.combinations) outside = outside || c.nd <= 0 || c.effectiveWidth <= 0;
  result.resultantOutside = outside;
  if (!body.base) {
  } else if (outside) {
    result.bearingNotMade = result.groundFailureNotMade = true;
    // The reason names the first combination whose resultant leaves the
    // base, with the figures that show it.
    std::string where;
    for (const CombinationResult& c : result.combinations) {
      if (c.nd > 0 && c.effectiveWidth > 0) continue;
      result.governingBearing = result.governingGroundFailure = index(&c);
      if (c.nd > 0) result.groundFailureSimplification = kDesignInclination;
      where = " (" + c.rule + (twoArrangements ? std::string("; ") + ArrangementName(c.arrangement) : std::string()) +
              (c.nd > 0 ? ": |ed| = " + Decimal("%.3f", std::fabs(c.ed)) + " m ≥ b/2 = " + Decimal("%.3f", b / 2.0) + " m"
                        : ": Nd = " + Decimal("%.2f", c.nd) + " kN/m ≤ 0") +
              ")";
      break;
    }
    result.bearingReason = result.groundFailureReason = "Resultierende außerhalb der Sohlfläche" + where;
    result.messages.push_back("Die Resultierende liegt außerhalb der Sohlfläche: Sohldruck und Grundbruch nicht "
                              "nachgewiesen.");
  } else {
    result.maxPressure = bearing->sigmaEd;
    result.allowedPressure = bearing->sigmaRd;
    if (bearing->sigmaRd > 0 || bearing->bearing > 0) {
      result.bearing = bearing->bearing;
    } else if (input.bearingTable) {
      result.bearingNotMade = true;
      result.bearingReason = "kein Sohlwiderstand angegeben";
      result.messages.push_back("Kein zulässiger Sohldruck angegeben: Sohldruck nach Tabellenwerten nicht geführt.");
    }
    if (ground->din4017.applicable) result.groundFailure = ground->groundFailure;
    if (result.groundFailure > 1.0) result.groundFailureSimplification = kDesignInclination;
    if (unproven) {
      result.groundFailureNotApplicable = true;
      result.groundFailureNotMade = true;
      const std::string which = unproven->rule + (twoArrangements ? std::string("; ") + ArrangementName(unproven->arrangement) : "");
      if (unproven->din4017.alpha > 0 && !(unproven->din4017.phi > 0)) {
        result.groundFailureReason = "geneigte Sohle bei φ = 0 (" + which + ")";
        result.messages.push_back("Grundbruch: geneigte Sohle auf einem Boden mit φ = 0 (" + which +
                                  "); kein Verfahren dafür, Grundbruch nicht nachgewiesen.");
      } else {
        // As many digits as it takes to see that tan δ is not below tan φ.
        const double tanPhi = std::tan(Rad(unproven->din4017.phi));
        const std::string format = "%." + std::to_string(DigitsToTell(unproven->din4017.tanDelta, tanPhi)) + "f";
        const std::string tanDelta = Decimal(format.c_str(), unproven->din4017.tanDelta);
        const std::string limit = Decimal(format.c_str(), tanPhi);
        result.groundFailureReason = "tan δ = " + tanDelta + " ≥ tan φ = " + limit + " (" + which + ")";
        result.messages.push_back("Grundbruch: Neigung der Resultierenden tan δ = " + tanDelta +
                                  " nicht kleiner als tan φ = " + limit + " (" + which +
                                  "); das Verfahren nach DIN 4017 ist nicht anwendbar, Grundbruch nicht nachgewiesen.");
        result.groundFailureSimplification = kDesignInclination;
      }
    }
  }

  // The protocol.
  const double rise = body.planeHeight - body.depth;
  const double zw = HillWaterDepth(input) >= 0 ? HillWaterDepth(input) + rise : -1;
  const Soil soil(input.layers, input.terrainSlope, zw, body.pressure);
  ProtocolSection system{"system", "Erddruckbeiwerte und Wasserstände", {}};
  PressureRows(system, soil, body.planeHeight, PressureStates(a.berm, SurchargesByAction(input)));
  if (input.valley.gamma > 0) {
    Row(system, "Boden talseitig: passiver Erddruckbeiwert", "Kp = tan²(45° + φ/2)",
        PassiveCoefficient(input.valley.phi), "", 3);
  }
  // The gabion wall has one groundwater level "tg", the cantilever wall one
  // per side.
  const bool oneLevel = input.variant == "G3";
  // The gabion wall's levels stand over the back corner of its base, H
  // below the crown (its geometry prints H to the millimetre).
  if (a.waterHill > 0) {
    Row(system, "Wasserstand bergseitig über der Sohle", oneLevel ? "hw,b = H − tg" : "hw,b = D − tgh", a.waterHill, "m",
        oneLevel ? 3 : 2);
  }
  if (a.waterValley > 0) {
    Row(system, "Wasserstand talseitig über der Sohle", oneLevel ? "hw,t = H − tg" : "hw,t = D − tgv", a.waterValley,
        "m", oneLevel ? 3 : 2);
  }
  if (a.waterHill <= 0 && a.waterValley <= 0) Note(system, "Grundwasser: nicht über der Sohle.");
  result.protocol.push_back(system);

  ProtocolSection forces{"schnittgroessen_boden", "Charakteristische Schnittgrößen in der Sohlfuge", {}};
  Row(forces, "Ständig (Boden, Bauwerk, Wasser): H", "Hk", a.permanent.h, "kN/m");
  Row(forces, "Ständig (Boden, Bauwerk, Wasser): V", "Vk", a.permanent.v, "kN/m");
  Row(forces, "Ständig (Boden, Bauwerk, Wasser): M um die Vorderkante", "Mk", a.permanent.m, "kNm/m");
  for (const LoadEffect& l : a.loads) {
    const std::string name = ActionName(input, l.action);
    Row(forces, name + ": H", "Hk", l.effect.h, "kN/m");
    Row(forces, name + ": V", "Vk", l.effect.v, "kN/m");
    Row(forces, name + ": M um die Vorderkante", "Mk", l.effect.m, "kNm/m");
  }
  result.protocol.push_back(forces);
  if (body.base) VerticalLoadList(input, body, a, result);

  ProtocolSection pressure{"bodenmechanik", "Erddruck und Wasserdruck", {}};
  // On an inclined base the plane stands on its back corner, which lies
  // yv,1 below the valley edge the moments are taken about.
  const bool raised = body.backDrop != 0;
  Row(pressure, "Höhe der Erddruckebene", "H", body.planeHeight, "m", raised ? 3 : 2);
  // To three places, as the totals the surcharges' shares come from.
  Row(pressure, "Erddruck aus Boden, horizontal", "Eah = ∫ eah dz", a.soilThrust.h, "kN/m", 3);
  Row(pressure, raised ? "Hebelarm über der hinteren Sohlkante" : "Hebelarm über der Sohle", "zE", a.soilThrust.Lever(),
      "m", 3);
  if (raised) {
    Row(pressure, "Höhe der Vorderkante über der hinteren Sohlkante", "yv,1", body.backDrop, "m", 3);
    Row(pressure, "Hebelarm um die Vorderkante", "zE − yv,1", a.soilThrust.Lever() - body.backDrop, "m", 3);
  }
  Row(pressure, raised ? "Erddruck aus Boden: Moment um die hintere Sohlkante" : "Erddruck aus Boden: Moment um die Sohle",
      "ME = Eah zE", a.soilThrust.moment, "kNm/m", 3);
  if (a.bermThrust.h != 0) {
    Row(pressure, "Erddruck aus Berme (ständig)", "ΔEah,B = Eah(mit γB dB ab z0 = a tan(45° + φ/2)) − Eah",
        a.bermThrust.h, "kN/m", 3);
    Row(pressure, "Erddruck aus Berme: Hebelarm über der Sohle", "zB", a.bermThrust.Lever(), "m", 3);
    Row(pressure, "Erddruck aus Berme: Moment um die Sohle", "ΔME,B = ΔEah,B zB", a.bermThrust.moment, "kNm/m", 3);
  }
  SurchargeRows(pressure, "", input, a, &body);
  if (a.bermWeight > 0) Row(pressure, "Gewicht der Berme über dem Sporn", "GB = γB dB l", a.bermWeight, "kN/m");
  if (a.waterForce != 0) Row(pressure, "Wasserdruck (Differenz)", "W = γw (hw,b² − hw,t²) / 2", a.waterForce, "kN/m");
  if (a.uplift > 0) {
    // On an inclined joint the uplift acts over its horizontal projection.
    Row(pressure, "Sohlwasserdruck (Auftrieb)",
        body.inclination != 0 ? "U = γw (hw,t + hw,b) / 2 · b cos α" : "U = γw (hw,t + hw,b) / 2 · b", a.uplift,
        "kN/m");
    if (body.inclination != 0) {
      Note(pressure, "Sohlwasserdruck: der Wasserstand über der hinteren (bergseitigen) Fugenkante ist über die ganze "
                     "Fuge angesetzt, senkrecht auf ihre waagerechte Projektion; der waagerechte Anteil ist "
                     "vernachlässigt.");
    }
  }
  result.protocol.push_back(pressure);

  ProtocolSection slide{"bodenmechanik", "Gleiten", {}};
  Note(slide, Governs(*sliding, false));
  if (!body.frictionNote.empty()) Note(slide, "Hinweis: " + body.frictionNote);
  if (body.passive && !input.passiveForSliding) Note(slide, "Ohne Erdwiderstand vor der Sohle.");
  if (body.inclination != 0) {
    const AlongJoint t = PermanentAlongJoint(body, a);
    Note(slide, "Längs der geneigten Fuge: ungünstige Anteile mit γG bzw. γQ, günstige mit γG,inf = 1,00 "
                "(veränderliche günstige mit 0).");
    Row(slide, "Erddruck längs der Fuge", "Tk,E = Eah cos α − Eav sin α", t.earth, "kN/m");
    Row(slide, "Wasser längs der Fuge", "Tk,W = W cos α + U sin α", t.water, "kN/m");
    Row(slide, "Gewichte längs der Fuge (günstig)", "Tk,G = −G sin α", t.weights, "kN/m");
    Row(slide, "Einwirkung parallel zur Sohle", "Td = Σ γ,ungünstig Tk − Σ γ,günstig |Tk|", sliding->td, "kN/m");
  } else {
    HorizontalRows(input, a, slide, "");
    Row(slide, "Einwirkung parallel zur Sohle", "Td = γG·Hk,G + Σ γQ·Hk,Q", sliding->td, "kN/m");
  }
  Row(slide, "Ständige Normalkraft", "Nk", sliding->nk, "kN/m");
  Row(slide, "Reibungsbeiwert der Sohle", "tan δs", body.friction, "", 3);
  if (body.passive && input.passiveForSliding) {
    WallInput full = input;
    full.passiveShare = 100;
    Row(slide, "Erdwiderstand vor der Sohle (voll)", "Ep,voll = ∫ (Kp σ'v + 2 c √Kp) dz",
        Passive(full, body.embedment, a.waterValley), "kN/m");
    Row(slide, "Angesetzter Anteil des Erdwiderstands", "Anteil", input.passiveShare, "%", 0);
    Row(slide, "Erdwiderstand (Anteil)", "Ep = Anteil · Ep,voll", passive, "kN/m");
    Row(slide, "Teilsicherheitsbeiwert Erdwiderstand", "γR,e", input.gammaPassive, "", 2);
  }
  Row(slide, "Teilsicherheitsbeiwert Gleitwiderstand", "γR,h", input.gammaSliding, "", 2);
  Row(slide, "Widerstand", passive > 0 ? "Rd = Nk tan δs / γR,h + Ep / γR,e" : "Rd = Nk tan δs / γR,h", sliding->rd,
      "kN/m");
  UtilisationRow(slide, "Ausnutzungsgrad Gleiten", "μ = Td / Rd", sliding->sliding);
  if (!result.slidingSimplification.empty()) Note(slide, "Nicht eingehalten im vereinfachten Modell: " + result.slidingSimplification + ".");
  result.protocol.push_back(slide);

  ProtocolSection tilt{"bodenmechanik", "Kippen (Lage der Resultierenden)", {}};
  Row(tilt, "Normalkraft aus ständigen Einwirkungen", "Ng,k", gk.v, "kN/m");
  Row(tilt, "Ausmitte aus ständigen Einwirkungen", "eg = b/2 − Mk/Nk", eg, "m", 3);
  Row(tilt, "Grenze", "b/6", b / 6.0, "m", 3);
  UtilisationRow(tilt, "Ausnutzungsgrad Kippen b/6", "μ = |eg| / (b/6)", result.eccentricityB6);
  if (twoArrangements) Note(tilt, std::string("Alle Einwirkungen, maßgebend: ") + ArrangementName(result.eccentricityArrangement) + ".");
  Row(tilt, "Normalkraft aus allen Einwirkungen", "Nq,k", qk.v, "kN/m");
  Row(tilt, "Ausmitte aus allen Einwirkungen", "eq = b/2 − Mk/Nk", eq, "m", 3);
  Row(tilt, "Grenze", "b/3", b / 3.0, "m", 3);
  UtilisationRow(tilt, "Ausnutzungsgrad Kippen b/3", "μ = |e| / (b/3)", result.eccentricityB3);
  result.protocol.push_back(tilt);

  if (!body.base) return;
  if (outside) {
    // The combinations whose resultant leaves the base, with the figures
    // that show it: the eccentricity beside half the width.
    ProtocolSection off{"bodenmechanik", "Sohldruck und Grundbruch: Lage der Resultierenden", {}};
    for (const CombinationResult& c : result.combinations) {
      if (c.nd > 0 && c.effectiveWidth > 0) continue;
      Note(off, "Resultierende außerhalb der Sohlfläche in der Kombination " + c.rule + " (" + c.kind + ")" +
                    (twoArrangements ? std::string("; ") + ArrangementName(c.arrangement) : std::string()) + ":");
      Row(off, "Normalkraft", "Nd", c.nd, "kN/m");
      if (c.nd > 0) {
        Row(off, "Ausmitte", "ed = b/2 − Md/Nd", c.ed, "m", 3);
        Row(off, "Grenze", "b/2", b / 2.0, "m", 3);
      }
    }
    if (!result.groundFailureSimplification.empty()) {
      Note(off, "Nicht nachgewiesen im vereinfachten Modell: " + result.groundFailureSimplification + ".");
    }
    result.protocol.push_back(off);
  } else {
    if (input.bearingTable) {
      ProtocolSection bp{"bodenmechanik", "Sohldruck", {}};
      // The tables of DIN 1054 hold under conditions (the inclination and the
      // eccentricity of the load, the embedment, the terrain among them) that
      // we could not check against a published text: the comparison is a
      // guide, the bearing capacity is proven by ground failure.
      Note(bp, "Nur als Anhalt: Vergleich mit den Tabellenwerten des Sohlwiderstands; ihre Anwendungsbedingungen "
               "sind nicht geprüft. " + BearingCapacityStatement(input, result));
      Note(bp, Governs(*bearing, twoArrangements));
      // Why the tabulated value is not reduced, or not for groundwater, ahead
      // of the rows so that they stay one table.
      if (!bearing->reduced && (input.soilKind == 2 || input.soilKind == 3)) {
        Note(bp, "Abminderungen des Tabellenwerts (Grundwasser, geneigte Last) ausgeschlossen.");
      } else if (!bearing->reduced && bearing->sigmaTable > 0) {
        Note(bp, input.soilKind == 1 ? "Tabellenwert für bindigen Boden: ohne Abminderung für Grundwasser und geneigte Last."
                                     : "Konstanter Sohlwiderstand: ohne Abminderung für Grundwasser und geneigte Last.");
      } else if (bearing->reduced && bearing->waterBelow < 0) {
        Note(bp, "Kein Grundwasser: keine Abminderung dafür.");
      }
      Row(bp, "Normalkraft", "Nd", bearing->nd, "kN/m");
      Row(bp, "Ausmitte", "ed = b/2 − Md/Nd", bearing->ed, "m", 3);
      Row(bp, "Wirksame Breite", "b' = b − 2 |ed|", bearing->effectiveWidth, "m", 3);
      Row(bp, "Sohldruck", "σE,d = Nd / b'", bearing->sigmaEd, "kN/m²");
      if (!bearing->reduced) {
        Row(bp, "Sohlwiderstand (Tabelle für b')", "σR,d", bearing->sigmaRd, "kN/m²");
      } else {
        Row(bp, "Sohlwiderstand (Tabelle für b')", "σR,d,0", bearing->sigmaTable, "kN/m²");
        if (bearing->waterBelow >= 0) {
          Row(bp, "Abstand des Grundwassers unter der Sohle", "dw", bearing->waterBelow, "m");
          Row(bp, "Abminderung für Grundwasser", "κw = min(1; 1 − 0,4 (1 − dw / b'))", bearing->reductionWater, "", 3);
        }
        Row(bp, "Abminderung für die geneigte Last", "κH = (1 − Td / Nd)²", bearing->reductionInclination, "", 3);
        Row(bp, "Sohlwiderstand", "σR,d = κw κH σR,d,0", bearing->sigmaRd, "kN/m²");
      }
      if (bearing->sigmaRd > 0 || bearing->bearing > 0) {
        UtilisationRow(bp, "Ausnutzungsgrad Sohldruck", "μ = σE,d / σR,d", bearing->bearing);
      }
      result.protocol.push_back(bp);
    }

    const GroundFailureValues& g = ground->din4017;
    ProtocolSection gf{"bodenmechanik", "Grundbruch (DIN 4017, Streifenfundament)", {}};
    Note(gf, Governs(*ground, twoArrangements));
    Row(gf, "Reibungswinkel unter der Sohle", "φ", g.phi, "°", 1);
    Row(gf, "Kohäsion unter der Sohle", "c", g.cohesion, "kN/m²", 1);
    Row(gf, "Tragfähigkeitsbeiwert", "Nd0 = e^(π tan φ) tan²(45° + φ/2)", g.nd0, "", 3);
    Row(gf, "Tragfähigkeitsbeiwert", "Nc0 = (Nd0 − 1) cot φ", g.nc0, "", 3);
    Row(gf, "Tragfähigkeitsbeiwert", "Nb0 = (Nd0 − 1) tan φ", g.nb0, "", 3);
    // The figures tan δ comes from, also where it ends the proof.
    Row(gf, "Einwirkung parallel zur Sohle", "Td", ground->td, "kN/m");
    Row(gf, "Normalkraft", "Nd", ground->nd, "kN/m");
    // tan δ beside the tan φ it is compared with, in as many digits as the
    // comparison needs.
    const double tanPhi = std::tan(Rad(g.phi));
    const int digits = g.phi > 0 ? DigitsToTell(g.tanDelta, tanPhi) : 3;
    Row(gf, "Neigung der Resultierenden", "tan δ = Td / Nd", g.tanDelta, "", digits);
    if (g.phi > 0) Row(gf, "Grenze der Neigung (tan δ < tan φ)", "tan φ", tanPhi, "", digits);
    if (g.applicable) {
      Row(gf, "Neigungsbeiwert", g.phi > 0 ? "id = (1 − tan δ)²" : "id = 1", g.id, "", 3);
      Row(gf, "Neigungsbeiwert", g.phi > 0 ? "ib = (1 − tan δ)³" : "ib (φ = 0)", g.ib, "", 3);
      Row(gf, "Neigungsbeiwert", g.phi > 0 ? "ic = (id Nd0 − 1) / (Nd0 − 1)" : "ic = 0,5 + 0,5 √(1 − T / (b' c))",
          g.ic, "", 3);
    }
    if (g.alpha > 0) {
      Row(gf, "Neigung der Sohlfuge", "α", g.alpha, "°", 1);
      if (g.applicable) {
        Row(gf, "Sohlneigungsbeiwert", "ξd = ξb = e^(−0,045 α tan φ)", g.xid, "", 3);
        Row(gf, "Sohlneigungsbeiwert", "ξc = (ξd Nd0 − 1) / (Nd0 − 1)", g.xic, "", 3);
      }
    }
    if (g.alpha > 0) {
      Note(gf, "Die Sohlneigungsbeiwerte ξ sind mit dem Betrag von α als Abminderung angesetzt, ohne zu "
               "unterscheiden, ob die Sohle zur Talseite oder zur Bergseite fällt.");
    }
    if (input.belowGiven) {
      Note(gf, "Boden unter der Sohle: die Bodenkennwerte unter dem Fundament der Eingabe (γ, φ, c).");
    }
    if (!body.embedmentNote.empty()) Note(gf, "Hinweis: " + body.embedmentNote);
    Row(gf, "Einbindetiefe an der Vorderkante", "d", g.d, "m");
    Row(gf, "Wichte über der Sohle (Mittel über d)", "γ1", g.gamma1, "kN/m³", 2);
    Row(gf, "Wichte unter der Sohle", "γ2", g.gamma2, "kN/m³", 2);
    Row(gf, "Wirksame Breite", "b' = b − 2 |e|", ground->effectiveWidth, "m", 3);
    if (g.applicable) {
      Row(gf, "Grundbruchwiderstand",
          g.alpha > 0 ? "Rn,k = b' (γ2 b' Nb0 ib ξb + γ1 d Nd0 id ξd + c Nc0 ic ξc)"
                      : "Rn,k = b' (γ2 b' Nb0 ib + γ1 d Nd0 id + c Nc0 ic)",
          ground->rnk, "kN/m");
      Row(gf, "Teilsicherheitsbeiwert Grundbruchwiderstand", "γR,v", input.gammaBearing, "", 2);
      if (ground->rnk > 0) UtilisationRow(gf, "Ausnutzungsgrad Grundbruch", "μ = Nd γR,v / Rn,k", ground->groundFailure);
    }
    if (unproven) Note(gf, "Grundbruch nicht nachgewiesen: " + result.groundFailureReason + ".");
    if (!result.groundFailureSimplification.empty()) {
      Note(gf, std::string(result.groundFailure > 1.0 ? "Nicht eingehalten" : "Nicht nachgewiesen") +
                   " im vereinfachten Modell: " + result.groundFailureSimplification + ".");
    }
    result.protocol.push_back(gf);

    ProtocolSection listing{"sohldruck", "Sohldruck (charakteristisch, alle Einwirkungen)", {}};
    if (twoArrangements) Note(listing, std::string("Anordnung: ") + ArrangementName(result.eccentricityArrangement) + ".");
    for (int k = 0; k <= 10; ++k) {
      const double x = b * k / 10.0;
      Row(listing, "x = " + Metres(x), "σ(x)", PressureAt(x, qk.v, b / 2.0 - eq, b), "kN/m²");
    }
    result.protocol.push_back(listing);
  }
  if (a.waterHill > 0 || a.waterValley > 0) {
    ProtocolSection water{"wasserdruck", "Wasserdruck", {}};
    Row(water, "bergseitig am Fuß", "u = γw hw,b", kGammaWater * a.waterHill, "kN/m²");
    Row(water, "talseitig am Fuß", "u = γw hw,t", kGammaWater * a.waterValley, "kN/m²");
    result.protocol.push_back(water);
  }
  if (input.valley.gamma > 0 && body.embedment > 0) {
    ProtocolSection ep{"erdwiderstand", "Erdwiderstand", {}};
    Row(ep, "Einbindetiefe", "t", body.embedment, "m");
    WallInput full = input;
    full.passiveShare = 100;
    Row(ep, "Erdwiderstand (voll)", "Ep = ∫ (Kp σ'v + 2 c √Kp) dz", Passive(full, body.embedment, a.waterValley), "kN/m");
    if (!input.passiveForSliding) Note(ep, "Der Erdwiderstand ist für das Gleiten nicht angesetzt.");
    result.protocol.push_back(ep);
  }
}

// The base friction: the input, but not above tan phi' of the soil under the
// base (the friction angle of a cast base is at most phi', EN 1997-1 6.5.3
// (10); the clause as we know it, not checked against the published text).
// A larger input is capped, and `note` says so.
double BaseFriction(const WallInput& input, double soilFriction, std::string* note) {
  if (!(input.baseFriction > 0)) return soilFriction;
  if (input.baseFriction > soilFriction + 1e-9) {
    *note = "Sohlreibungsbeiwert tan δs = " + Decimal("%.3f", input.baseFriction) + " (Eingabe) größer als tan φ' = " +
            Decimal("%.3f", soilFriction) + " des Bodens unter der Sohle; angesetzt ist tan φ' = " +
            Decimal("%.3f", soilFriction) + ".";
    return soilFriction;
  }
  return input.baseFriction;
}

// The embedment of a base whose valley edge lies `depth` below the crown:
// the depth below the valley-side ground, or the input where that is
// smaller. An input beyond what the ground gives is not there to resist:
// the ground's is taken, and `note` says so, as it does for a smaller input.
double Embedment(const WallInput& input, double depth, std::vector<std::string>& messages, std::string* note) {
  const double ground = std::max(0.0, depth - input.valleyDepth);
  if (!(input.embedment > 0)) return ground;
  if (input.embedment > ground + 0.005) {
    *note = "Einbindetiefe " + Metres(input.embedment) + " (Eingabe) größer als die Tiefe der Sohle an der " +
            "Vorderkante unter dem Gelände talseitig (" + Metres(ground) + "); angesetzt ist " + Metres(ground) + ".";
    messages.push_back(*note);
    return ground;
  }
  if (input.embedment < ground - 0.005) {
    *note = "Einbindetiefe " + Metres(input.embedment) + " (Eingabe) kleiner als die Tiefe der Sohle an der " +
            "Vorderkante unter dem Gelände talseitig (" + Metres(ground) + "); angesetzt ist die Eingabe.";
    messages.push_back(*note);
  }
  return input.embedment;
}

// Sliding and overturning of the part above a base or joint: the governing
// sliding combination and the eccentricities of the characteristic actions.
JointResult JointChecks(const WallInput& input, const Body& body, const Actions& a, WallResult& joint) {
  RigidBody(input, body, joint, a);
  const Effect gk = CharacteristicSum(input, a, false);
  const CombinationResult* governing =
      Governing(joint.combinations, [](const CombinationResult& c) { return c.sliding; });
  JointResult j;
  bool variable = false;
  for (const LoadEffect& l : a.loads) variable = variable || !IsPermanent(input, l.action);
  j.combination = variable ? 2 : 1;
  j.width = body.width;
  j.height = body.depth;
  j.action = governing->td;
  j.resistance = governing->rd;
  j.slidingUtilisation = governing->sliding;
  j.normal = governing->nk;
  j.friction = body.friction;
  j.rule = governing->rule;
  j.ng = gk.v;
  j.eg = gk.Eccentricity(body.width);
  j.mg = j.ng * j.eg;
  j.utilisationG = std::fabs(j.eg) / (body.width / 6.0);
  // All actions in the arrangement the rigid-body check found governing.
  j.nq = joint.verticalForce;
  j.eq = joint.eccentricity;
  j.mq = j.nq * j.eq;
  j.utilisationQ = joint.eccentricityB3;
  if (!(j.ng > 0)) j.utilisationG = kNoCompression;
  j.uplift = a.uplift;
  return j;
}


// Sliding and the position of the resultant in horizontal joints of a
// gravity wall's stem, at a quarter, half, three quarters and the whole of
// its height below the crown: the part above the joint with the earth
// pressure of the stability proofs, the berm and the water on its back face
// and in the joint; the eccentricity limits b/6 (permanent actions) and b/3
// (all actions) as at the base.
void WallJoints(const WallInput& input, WallResult& result) {
  const double hw = input.wallHeight, top = input.wallTop;
  ProtocolSection s{"gleiten_wand", "Gleiten und Lage der Resultierenden in Wandschnitten", {}};
  Note(s, "Schnitte bei 1/4, 1/2, 3/4 und 4/4 der Wandhöhe unter der Krone (der letzte auf dem Fundament); "
          "Fuge Beton auf Beton, glatt; Wasser in der Fuge mit dem Wasserstand beider Seiten.");
  for (int k = 1; k <= 4; ++k) {
    const double z = hw * k / 4.0;
    const double t = top + (input.wallBottom - top) * z / hw;
    Body body;
    body.width = t;
    body.depth = z;
    body.planeHeight = z;
    body.heelStart = t;  // the back face: line loads and the berm count from it
    body.friction = kConcreteJointFriction;
    body.pressure = input.stability;
    body.weights.push_back({input.wallGamma * z * (top + t) / 2.0, t - (top * top + top * t + t * t) / (3.0 * (top + t)), "Wand über dem Schnitt"});
    WallResult joint;
    const Actions a = Characteristic(input, body, nullptr);
    const JointResult j = JointChecks(input, body, a, joint);
    result.wallJoints.push_back(j);
    const std::string name = "Schnitt " + std::to_string(k);
    Note(s, name + ": " + Metres(z) + " unter der Krone, Breite " + Metres(t) + ", maßgebend " + j.rule);
    // Where Td and Nk come from: the wall above the joint, the earth
    // pressure and water on its back, the loads.
    Row(s, name + ": Eigengewicht der Wand darüber", "G = γWand z (dwo + b) / 2", body.weights.front().n, "kN/m");
    Row(s, name + ": Erddruck aus Boden", "Eah", a.soilThrust.h, "kN/m");
    if (a.bermThrust.h != 0) Row(s, name + ": Erddruck aus Berme", "ΔEah,B", a.bermThrust.h, "kN/m");
    if (a.waterForce != 0) Row(s, name + ": Wasserdruck", "W", a.waterForce, "kN/m");
    HorizontalRows(input, a, s, name + ": ");
    Row(s, name + ": Einwirkung", "Td = γG·Hk,G + Σ γQ·Hk,Q", j.action, "kN/m");
    if (j.uplift > 0) Row(s, name + ": Wasserdruck in der Fuge (Auftrieb)", "U = γw (hw,t + hw,b) / 2 · b", j.uplift, "kN/m");
    Row(s, name + ": Ständige Normalkraft", j.uplift > 0 ? "Nk = G − U + Σ Vk,G" : "Nk", j.normal, "kN/m");
    Row(s, name + ": Reibungsbeiwert der Fuge", "tan δF", j.friction, "", 2);
    Row(s, name + ": Widerstand", "Rd = Nk tan δF / γR,h", j.resistance, "kN/m");
    UtilisationRow(s, name + ": Ausnutzungsgrad Gleiten", "μ = Td / Rd", j.slidingUtilisation);
    Row(s, name + ": Ausmitte aus ständigen Einwirkungen", "eg = b/2 − Mk/Nk", j.eg, "m", 3);
    Row(s, name + ": Grenze", "b/6", t / 6.0, "m", 3);
    UtilisationRow(s, name + ": Ausnutzungsgrad Kippen b/6", "μ = |eg| / (b/6)", j.utilisationG);
    Row(s, name + ": Ausmitte aus allen Einwirkungen", "eq = b/2 − Mk/Nk", j.eq, "m", 3);
    Row(s, name + ": Grenze", "b/3", t / 3.0, "m", 3);
    UtilisationRow(s, name + ": Ausnutzungsgrad Kippen b/3", "μ = |e| / (b/3)", j.utilisationQ);
    if (std::fabs(j.eg) > t / 2.0 || std::fabs(j.eq) > t / 2.0) {
      Note(s, name + ": die Resultierende liegt außerhalb der Fuge (|e| > b/2).");
    }
  }
  result.protocol.push_back(s);
}

}  // namespace detail

using namespace detail;

BearingFactors BearingCapacityFactors(double phiDegrees) {
  BearingFactors f;
  if (!(phiDegrees > 0)) {
    f.nd = 1;
    f.nc = kPi + 2;
    return f;
  }
  const double t = std::tan(Rad(phiDegrees));
  f.nd = std::exp(kPi * t) * std::pow(std::tan(Rad(45.0 + phiDegrees / 2.0)), 2);
  f.nc = (f.nd - 1) / t;
  f.nb = (f.nd - 1) * t;
  return f;
}

}  // namespace kesucalc
