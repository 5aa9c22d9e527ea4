// The parts of the wall model that its files share: the soil behind a
// plane, the thrust of its earth pressure, the body a check is made on and
// the actions on it. Internal to the calculation library.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "WallModel.h"

namespace kesucalc::detail {

constexpr double kPi = 3.14159265358979323846;
constexpr double kGammaWater = 10.0;
constexpr int kSteps = 2000;

inline double Rad(double degrees) { return degrees * kPi / 180.0; }
inline double Deg(double radians) { return radians * 180.0 / kPi; }

inline std::string Format(const char* format, double a) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, a);
  return buffer;
}

// A number for the messages, in German notation.
inline std::string Decimal(const char* format, double value) {
  std::string text = Format(format, value);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// The decimals that tell a value from the limit it is compared with: at
// least three, more where three would print them alike (tan δ = 0,5205
// against tan φ = 0,5206), at most eight.
inline int DigitsToTell(double value, double limit) {
  for (int digits = 3; digits < 8; ++digits) {
    const double scale = std::pow(10.0, digits);
    if (std::round(value * scale) != std::round(limit * scale)) return digits;
  }
  return 8;
}

// A length for the protocol's texts, in German notation.
inline std::string Metres(double value) {
  std::string text = Format("%.2f", value);
  std::replace(text.begin(), text.end(), '.', ',');
  return text + " m";
}

inline double Buoyant(const SoilLayer& layer) {
  return layer.gammaBuoyant >= 0 ? layer.gammaBuoyant : std::max(0.0, layer.gamma - kGammaWater);
}

// The layered soil behind a plane, depths z from the top of the plane; the
// last layer goes on below its bottom. Below the water depth zw (< 0: no
// water) the effective stress takes the buoyant unit weight.
class Soil {
 public:
  Soil(const std::vector<SoilLayer>& layers, double slope, double zw, PressureChoice choice = {})
      : m_layers(layers), m_slope(Rad(slope)), m_zw(zw), m_choice(choice) {
    for (const SoilLayer& layer : layers) {
      m_ka.push_back(ActiveCoefficient(layer.phi, slope));
      m_k0.push_back(AtRestCoefficient(layer.phi, slope));
      m_kaMin.push_back(layer.cohesion > 0 ? std::max(0.0, ActiveCoefficient(kMinimumPressureAngle, slope)) : 0.0);
    }
  }

  // The minimum earth pressure of a cohesive soil: the active pressure of
  // the same soil with the substitute friction angle 40° and no cohesion,
  // which the pressure from phi and c may not undercut on a retaining
  // structure (DIN 4085:2011-05, minimum earth pressure; the rule compared
  // with a published summary of that edition, its clause number not
  // checked against the published text). It holds per layer and depth:
  // e = max(Ka sigma - 2 c sqrt(Ka), Ka(40°) sigma).
  static constexpr double kMinimumPressureAngle = 40.0;

  size_t LayerAt(double z) const {
    double top = 0;
    for (size_t i = 0; i + 1 < m_layers.size(); ++i) {
      top += m_layers[i].thickness;
      if (z < top) return i;
    }
    return m_layers.size() - 1;
  }

  // Effective vertical stress at depth z under the surcharge q.
  double EffectiveStress(double z, double q) const { return q + Weight(z, m_zw, false); }

  // Weight of a soil column of height h whose water lies at zw (< 0: none):
  // total (with the water) or effective.
  double Weight(double h, double zw, bool total) const {
    double sigma = 0;
    double top = 0;
    for (size_t i = 0; i < m_layers.size() && top < h; ++i) {
      const bool last = i + 1 == m_layers.size();
      const double bottom = last ? h : std::min(h, top + m_layers[i].thickness);
      const double gamma = std::max(0.0, m_layers[i].gamma);
      const double below = total ? Buoyant(m_layers[i]) + kGammaWater : Buoyant(m_layers[i]);
      if (zw < 0 || bottom <= zw) {
        sigma += gamma * (bottom - top);
      } else if (top >= zw) {
        sigma += below * (bottom - top);
      } else {
        sigma += gamma * (zw - top) + below * (bottom - zw);
      }
      top += m_layers[i].thickness;
    }
    return sigma;
  }

  // The chosen pressure at depth z, parallel to the terrain; the surcharge q
  // presses from the depth qFrom down.
  double Pressure(double z, double q, double qFrom = 0) const { return PressureIn(LayerAt(z), z, z >= qFrom ? q : 0); }
  // The same in layer i (at a layer boundary, the side of layer i).
  double PressureIn(size_t i, double z, double q) const {
    if (m_layers[i].gamma <= 0) return 0;
    const double sigma = EffectiveStress(z, q);
    const double active = std::max(FromStrength(i, sigma), MinimumActive(i, sigma));
    const double share = m_choice.increase / 100.0;
    switch (m_choice.kind) {
      case PressureChoice::kIncreased:
        return (1.0 + share) * active;
      case PressureChoice::kAtRest:
        return m_k0[i] * sigma;
      case PressureChoice::kBetween:
        return active + share * (m_k0[i] * sigma - active);
      default:
        return active;
    }
  }

  // The active pressure of layer i under the effective vertical stress
  // sigma from its phi and c (not below 0), and its minimum (0 for a layer
  // without cohesion).
  double FromStrength(size_t i, double sigma) const {
    return std::max(0.0, m_ka[i] * sigma - 2.0 * m_layers[i].cohesion * std::sqrt(m_ka[i]));
  }
  double MinimumActive(size_t i, double sigma) const { return m_kaMin[i] * sigma; }
  // The effective stresses at which the pressure of layer i changes its
  // branch: where the pressure from phi and c meets the minimum, and where
  // it reaches 0.
  std::vector<double> Kinks(size_t i) const {
    std::vector<double> kinks;
    const double c = m_layers[i].cohesion, ka = m_ka[i];
    if (!(c > 0) || !(ka > 0)) return kinks;
    kinks.push_back(2.0 * c * std::sqrt(ka) / ka);
    if (ka != m_kaMin[i]) kinks.push_back(2.0 * c * std::sqrt(ka) / (ka - m_kaMin[i]));
    return kinks;
  }

  double Ka(size_t i) const { return m_ka[i]; }
  double KaMin(size_t i) const { return m_kaMin[i]; }
  double K0(size_t i) const { return m_k0[i]; }
  const PressureChoice& Choice() const { return m_choice; }
  const SoilLayer& Layer(size_t i) const { return m_layers[i]; }
  size_t Count() const { return m_layers.size(); }
  double Slope() const { return m_slope; }
  double WaterDepth() const { return m_zw; }

 private:
  std::vector<SoilLayer> m_layers;
  std::vector<double> m_ka, m_k0, m_kaMin;
  double m_slope;
  double m_zw;
  PressureChoice m_choice;
};

// A surcharge on the terrain behind a plane: q from the depth `from` down;
// with `full` below `from`, growing linearly from 0 there to q at `full`
// (a berm's ramp).
struct Surcharge {
  double q = 0, from = 0, full = 0;
};

// Resultant of the active pressure on the plane from its top down to the
// depth `height`: horizontal and vertical components and the moment of the
// horizontal component about the bottom of the plane.
struct Thrust {
  double h = 0, v = 0, moment = 0;
  double Lever() const { return h > 0 ? moment / h : 0; }
};

// The berm as a permanent surcharge on the terrain: gamma_B d_B where it
// stands full, from its foot `foot` behind the back of the stem up its
// ramp (`run` metres across for each metre of height; 0: a vertical face).
struct BermLoad {
  double q = 0, height = 0, foot = 0, run = 0;
  // Its load on the terrain `x` behind the back of the stem.
  double At(double x) const {
    if (q <= 0) return 0;
    if (run <= 0) return x >= foot ? q : 0;
    return q * std::clamp((x - foot) / (run * height), 0.0, 1.0);
  }
};

// A vertical force and its position.
struct Force {
  double n = 0, x = 0;
  std::string name;  // for the protocol's list of vertical loads
};

// Actions on a base or joint: horizontal force toward the valley, vertical
// force and the moment about the valley-side edge (vertical forces times
// their distance minus horizontal forces times their height).
struct Effect {
  double h = 0, v = 0, m = 0;
  void Vertical(double n, double x) {
    v += n;
    m += n * x;
  }
  void Horizontal(double force, double lever) {
    h += force;
    m -= force * lever;
  }
  void Add(const Effect& o, double f) {
    h += f * o.h;
    v += f * o.v;
    m += f * o.m;
  }
  // Eccentricity of the resultant for a width b, positive toward the valley.
  double Eccentricity(double b) const { return v > 0 ? b / 2.0 - m / v : 0; }
};

// ---------------------------------------------------------------------------
// A base or joint and what acts on it

struct Body {
  double width = 0;        // b
  double depth = 0;        // crown to the base or joint
  double planeHeight = 0;  // height of the plane of the earth pressure
  double heelStart = 0;    // x of the back of the stem (line loads count from it)
  double heelWidth = 0;    // the part of the base under the backfill
  std::vector<Force> weights;
  double friction = 0;     // friction coefficient of the base or joint
  bool passive = false;    // passive resistance against sliding
  bool base = false;       // the wall's base (bearing checks)
  PressureChoice pressure; // the earth pressure this check takes
  double embedment = 0;    // of the base below the valley ground (passive resistance, ground failure)
  // The notes of an input that was capped: the base friction, the embedment.
  std::string frictionNote, embedmentNote;
  // An inclined joint (gabions): its inclination (rad, rising toward the
  // valley), the horizontal distance of its back corner from its valley edge
  // (< 0: the width) and how much lower the back corner lies.
  double inclination = 0, backX = -1, backDrop = 0;
  double BackX() const { return backX >= 0 ? backX : width; }
  // Where a vertical line load bears on the body, from its valley edge:
  // the base of a cantilever wall, the crown of the gabions (loadTo < 0:
  // the width).
  double loadFrom = 0, loadTo = -1;
  bool Bears(double x) const { return x >= loadFrom && x <= (loadTo >= 0 ? loadTo : width); }
};

struct LoadEffect {
  int action = 0;
  // With its share of the earth pressure (see Characteristic).
  Effect effect;
  // The part of `effect` that the area loads put on the base over the heel:
  // a variable one is favourable there for the bearing checks, so they are
  // also made with it left off (the surcharge only behind the heel).
  Effect onHeel;
  double surcharge = 0;
  // Its share of the earth pressure: the difference of two totals, the
  // pressure of the soil with this surcharge and those before it acting
  // together and the one without it (0 where it is not in the set).
  double thrust = 0, thrustLever = 0;
  // The totals: the surcharges up to and including this one, and the
  // pressure under them.
  double surchargeSum = 0;
  Thrust total;
  // `effect` before an inclined joint's resolution: horizontal and
  // vertical (favourable and unfavourable shares are factored apart).
  Effect before;
};

struct Actions {
  Effect permanent;  // soil, structure, water, berm
  Thrust soilThrust;
  Thrust bermThrust;
  std::vector<Surcharge> berm;  // the berm as surcharges on the plane
  double bermWeight = 0;  // of the berm over the heel
  double waterHill = 0, waterValley = 0;  // heights above the base
  double waterForce = 0, uplift = 0, upliftX = 0;
  // The vertical forces before an inclined joint's resolution: the weights
  // (and the soil on the spurs), V and H of the permanent actions.
  double verticalBefore = 0, horizontalBefore = 0;
  std::vector<LoadEffect> loads;          // one per action, every surcharge acting
  // The earth pressure depends on which surcharges act together: the loads
  // again for each set of actions a combination takes (active[i] for
  // loads[i]); `loads` is the set with all of them.
  struct LoadSet {
    std::vector<char> active;
    std::vector<LoadEffect> loads;
  };
  std::vector<LoadSet> sets;
};

// The loads of a combination: with the earth pressure of the surcharges it
// takes acting together. The permanent ones alone for `c` null.
const std::vector<LoadEffect>& LoadsIn(const WallInput& input, const Actions& a, const Combination* c);

// Where the variable area loads stand for a check: on the heel as well (as
// entered), or only behind it (the heel's share left off).
enum Arrangement { kOnHeel = 0, kBehindHeel = 1 };

// The governing combination of a check: the one with the largest value.
template <class Get>
const CombinationResult* Governing(const std::vector<CombinationResult>& all, Get get) {
  const CombinationResult* best = nullptr;
  for (const CombinationResult& c : all) {
    if (!best || get(c) > get(*best)) best = &c;
  }
  return best;
}

// Friction in a joint of concrete on concrete (smooth joint).
constexpr double kConcreteJointFriction = 0.6;
// The utilisation of an eccentricity check without a compressive force in
// the joint: no place for the resultant, failed.
constexpr double kNoCompression = 99.0;

inline void Row(ProtocolSection& s, const std::string& text, const std::string& formula, double value,
                const char* unit, int digits = 2) {
  s.rows.push_back({text, formula, value, unit, digits, true});
}
inline void Note(ProtocolSection& s, const std::string& text) { s.rows.push_back({text, "", 0, "", 0, false}); }
// The decimals of a utilisation: two, or as many more (up to six) as it
// takes that a figure over 1 does not read as 1,00.
inline int UtilisationDigits(double u) {
  int digits = 2;
  while (digits < 6 && u > 1.0 && std::round(u * std::pow(10.0, digits)) <= std::pow(10.0, digits)) ++digits;
  return digits;
}
// A utilisation for the messages.
inline std::string UtilisationText(double u) {
  return Decimal(("%." + std::to_string(UtilisationDigits(u)) + "f").c_str(), u);
}
// A utilisation's row.
inline void UtilisationRow(ProtocolSection& s, const std::string& text, const std::string& formula, double value) {
  Row(s, text, formula, value, "", UtilisationDigits(value));
}

// WallModel.cpp: checks of the input, actions and combinations, the walls.
bool Fail(WallResult& result, const std::string& message);
bool CheckSoil(const WallInput& input, WallResult& result);
bool IsPermanent(const WallInput& input, int action);
bool IsKnown(const WallInput& input, int action);
std::vector<Combination> DesignCombinations(const WallInput& input);
double FactorOf(const WallInput& input, const Combination& c, int action);
double PermanentFactor(const WallInput& input, const Combination& c);
Effect Design(const WallInput& input, const Actions& a, const Combination& c, int arrangement = kOnHeel);
Effect CharacteristicSum(const WallInput& input, const Actions& a, bool variable, int arrangement = kOnHeel);
// The characteristic shares of the permanent actions along an inclined
// joint (toward the valley positive): the earth pressure, the water (its
// horizontal force and the uplift) and the weights.
struct AlongJoint {
  double earth = 0, water = 0, weights = 0;
};
AlongJoint PermanentAlongJoint(const Body& body, const Actions& a);
// The design action along an inclined joint: each share that pushes toward
// the valley with the factor of its action, each that holds back with the
// favourable one (see RigidBody.cpp).
double DesignAlongJoint(const WallInput& input, const Body& body, const Actions& a, const Combination& c);
// Whether a variable area load bears on the heel, so that the arrangement
// without it has to be checked too.
bool VariableOnHeel(const WallInput& input, const Actions& a);
// The name of an arrangement for the protocol.
const char* ArrangementName(int arrangement);
std::string ActionName(const WallInput& input, int action);
void CantileverWall(const WallInput& input, WallResult& result, bool stabilityOnly = false);

// EarthPressure.cpp
Thrust Integrate(const Soil& soil, double q, double height, std::vector<float>* profile = nullptr, double qFrom = 0);
Thrust Integrate(const Soil& soil, const std::vector<Surcharge>& surcharges, double height,
                 std::vector<float>* profile = nullptr);
// The area loads behind a plane as surcharges, summed per action: the
// permanent actions first, then the variable ones, each in the order of
// the input. The shares of the earth pressure follow in this order.
std::vector<std::pair<int, double>> SurchargesByAction(const WallInput& input);
// The totals of the earth pressure under `base` (the berm) and the
// surcharges added one by one: totals[0] without any, totals[k] with the
// first k acting together.
std::vector<Thrust> Totals(const Soil& soil, double height, const std::vector<Surcharge>& base,
                           const std::vector<double>& surcharges);
// The rows that derive each surcharge's share of the earth pressure from
// the printed totals.
// With the levers and moments about the foot of the plane of `levers`
// (null: none).
void SurchargeRows(ProtocolSection& s, const std::string& prefix, const WallInput& input, const Actions& a,
                   const Body* levers);
BermLoad BermOf(const WallInput& input);
double PressureStart(const Soil& soil, double distance);
// The berm's slices as surcharges on a plane that stands `shift` in front
// of the back of the stem (negative: behind it).
std::vector<Surcharge> BermOnPlane(const Soil& soil, const BermLoad& berm, double shift);
Thrust BermThrust(const Soil& soil, const BermLoad& berm, double shift, double height, const Thrust& soilAlone);
Force Trapezoid(double x0, double length, double a, double b, double gamma);
double HillWaterDepth(const WallInput& input);
Actions Characteristic(const WallInput& input, const Body& body, std::vector<float>* profile);
double Passive(const WallInput& input, double cover, double waterAboveBase);
// The surcharges of the totals PressureRows says the governing branch for:
// a title and the surcharges acting together.
struct PressureState {
  std::string title;
  std::vector<Surcharge> surcharges;
};
std::vector<PressureState> PressureStates(const std::vector<Surcharge>& berm,
                                          const std::vector<std::pair<int, double>>& surcharges);
void PressureRows(ProtocolSection& s, const Soil& soil, double height, const std::vector<PressureState>& states);
double ValleyUnitWeight(const WallInput& input, double base, double d);
void TotalThrust(const Actions& a, WallResult& result);
void ProfileProtocol(WallResult& result, const char* chapter, const char* title);
PressureChoice Checked(PressureChoice choice, const char* what, std::vector<std::string>& messages);

// RigidBody.cpp
double AllowedPressure(const WallInput& input, double width);
double PressureAt(double x, double n, double xr, double b);
void GroundFailure(const WallInput& input, const Body& body, const Actions& a, CombinationResult& r);
void TableReductions(const WallInput& input, const Body& body, CombinationResult& r);
CombinationResult CheckCombination(const WallInput& input, const Body& body, const Actions& a, const Combination& c,
                                   double passive, int arrangement = kOnHeel);
void RigidBody(const WallInput& input, const Body& body, WallResult& result, const Actions& a);
// The embedment at the valley edge `depth` below the crown: the smaller of
// the ground's and the input's; `note` says which was taken and why.
double Embedment(const WallInput& input, double depth, std::vector<std::string>& messages, std::string* note);
// The soil under the base at the depth of the base.
const SoilLayer& SoilUnderBase(const WallInput& input, const Soil& soil, double depth);
// The base friction the checks take: the input, capped at tan phi' of the
// soil under the base; `note` says so when capped.
double BaseFriction(const WallInput& input, double soilFriction, std::string* note);
JointResult JointChecks(const WallInput& input, const Body& body, const Actions& a, WallResult& joint);
void WallJoints(const WallInput& input, WallResult& result);

// ConcreteDesign.cpp
std::string SectionName(const std::string& place);
void CrackProtocol(WallResult& result, const SectionResult& s, const CrackInput& crack, bool wall);
void SectionChecks(SectionResult& s, const PartMaterials& m, bool nationalAnnexDe, double shear,
                   const std::string& rule);
// The bending design, minimum reinforcement, shear and crack proofs of a
// cantilever wall's stem and spurs, on the base `body` with its actions.
void DesignCantilever(const WallInput& input, Body body, const Actions& a, WallResult& result);
// Axis distances of a cantilever wall's reinforcement below the nominal
// cover plus half the bar are raised to it, each with a note.
void CapAxisDistances(WallInput& input, std::vector<std::string>& messages);

// GabionWall.cpp
void GabionWall(const WallInput& input, WallResult& result);

// Dimensioning.cpp
bool Holds(const WallResult& r, double* worst);
void Dimension(WallInput& input, std::vector<std::string>& messages);

}  // namespace kesucalc::detail
