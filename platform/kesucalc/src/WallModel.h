// A simplified check of a retaining wall with plain textbook formulas. It is
// not the design calculation of the suite: it gives numbers that follow from
// the input and can be checked by hand, so that the module's calculation run,
// results and output can be exercised end to end.
//
// Model (per metre of wall, x from the valley-side edge of the base toward
// the hill, depths below the wall crown):
// - Cantilever wall (variants "G1", "G2"): stem on the middle part of the
//   foundation with a vertical back face over the hill-side edge of that
//   part; valley spur and hill spur with linearly varying thickness; the
//   base is horizontal at the depth stem height + middle thickness.
// - Gabion wall ("G3"): the groups are stacked from the last to the first,
//   so the first group lies on top, each course tilted back and stacked
//   along the wall's inclined reference line (below). Joints are numbered
//   from the bottom: joint 1 is the base and the wall's rigid-body check.
// - Active earth pressure after Rankine on a vertical plane through the end
//   of the heel ("virtual back"; gabion wall: the back of the courses),
//   layered soil from the terrain down, terrain slope beta < phi:
//     Ka = cos b (cos b - sqrt(cos^2 b - cos^2 phi)) / (cos b + sqrt(cos^2 b - cos^2 phi))
//     e(z) = max(0, Ka sigma'v(z) - 2 c sqrt(Ka)), parallel to the terrain,
//   with sigma'v from gamma above and gamma' (buoyant) below the water; in
//   a cohesive layer never below the minimum earth pressure, the active
//   pressure of the layer with phi = 40° and no cohesion, Ka(40°) sigma'v
//   (DIN 4085), sigma'v with the berm and every surcharge a combination
//   takes acting together (see Actions below and Characteristic).
// - The earth pressure the position chooses, separately for the stability
//   proofs (base, G2 wall joints, gabion base) and for the wall design (G1
//   stem and spurs, gabion joints above the base): active; active increased
//   by p per cent, e = (1 + p) ea; at rest, e0 = K0 sigma'v with
//   K0 = (1 - sin phi)(1 + sin b) (Jaky, for a slope after the usual
//   extension), parallel to the terrain, no cohesion; between the two,
//   e = ea + p (e0 - ea).
// - Gravity wall ("G2"): sliding and the position of the resultant (b/6,
//   b/3) in horizontal joints of the stem at a quarter, half, three
//   quarters and the whole of its height (the last is the joint on the
//   foundation), each the part above with the earth pressure on its back
//   face and the water in the joint, friction 0.6 (concrete on concrete,
//   smooth).
// - Berm: a permanent surcharge gamma_B d_B on the terrain from its
//   distance from the stem onward, rising over its ramp; what stands at
//   the distance a behind a plane presses on it from the depth
//   a tan(45 + phi/2) (Rankine's slip plane) down, so its load grows
//   linearly with the depth over the ramp; its weight bears on the heel.
// - Groundwater: hydrostatic pressure gamma_w (z - z_w) on the back and on
//   the valley face, uplift under the base linear between the two heads;
//   a depth of 0 or less means no groundwater. The gabion wall has one
//   level on both sides; the uplift of an inclined joint comes from the
//   level over its back corner over the whole joint and acts vertically
//   (on the safe side: its share U sin a along the joint pushes).
// - Passive earth pressure on the valley side (only for sliding, as the
//   chosen share): Rankine, Kp = tan^2(45 + phi/2),
//   ep(z) = Kp sigma'v(z) + 2 c sqrt(Kp).
// - Actions: the soil, the structure and the water are permanent; every load
//   belongs through its load case to an action of the load-combination data
//   (permanent or variable). The earth pressure of a surcharge is the
//   difference of two totals: the pressure of the soil with it and the
//   surcharges before it (permanent ones first) acting together, less the
//   one without it, for the surcharges each combination takes.
// - Design values: every generated combination "f1*(1) + f2*(2) ..." of the
//   ultimate limit state (geotechnical kind first) gives
//   Ed = gG Gk + sum f_i A_i, with gG the factor of the first permanent
//   action in the rule; without generated combinations gG = 1.35 and
//   gQ = 1.5. The position's factors act on the resistances: sliding,
//   bearing (ground failure) and passive earth pressure.
// - Rigid body (textbook checks of a gravity or cantilever wall):
//   sliding Td <= Rd = N_k tan(delta_s) / gR,h (+ Ep / gR,e);
//   overturning as the eccentricity of the characteristic resultant against
//   b/6 (permanent actions) and b/3 (all actions);
//   bearing pressure on the effective width b' = b - 2 e (Meyerhof):
//   sigma_E,d = N_d / b' against the tabulated sigma_R,d(b'), for a
//   non-cohesive soil reduced for groundwater and for the inclined load
//   (TableReductions in RigidBody.cpp), only as a guide (the tables'
//   conditions are not checked);
//   ground failure of a strip after DIN 4017 (see GroundFailure in
//   RigidBody.cpp): Rn,k = b' (g2 b' Nb0 ib + g1 d Nd0 id + c Nc0 ic) with
//   id = (1 - tan delta)^2, ib = (1 - tan delta)^3,
//   ic = (id Nd0 - 1) / (Nd0 - 1), tan delta = Td / Nd (inclination and
//   eccentricity from the design actions, on the safe side); an inclined base
//   with the base inclination factors xi; where tan delta is not below
//   tan phi the method does not apply and the check is not proven.
// - A variable area load on the heel is favourable for the bearing checks:
//   they are also made with it only behind the heel, the worse governs.
// - Inputs that contradict the soil or the rules are capped, never used as
//   entered: tan delta_s at tan phi', the axis distance at cnom + ds/2, the
//   crack width at the exposure classes' limit, the embedment at the
//   ground's.
// - Gabion wall: the courses tilted back by the gabion inclination, stacked
//   along the wall's inclined reference line; the forces on each joint
//   resolved normal to it and along it, the weights along it favourable
//   (DesignAlongJoint); the base's embedment at its valley edge.
// - Dimensioning ("G1"): the variable spurs grow from nothing in steps of
//   the position's rounding (5 cm without one) up to the given widths until
//   the checks of the base hold.
// - Reinforcement ("G1"): bending of the stem base and of the two spurs at
//   the faces of the stem with the rectangular stress block,
//   mu = M / (b d^2 fcd), omega = 1 - sqrt(1 - 2 mu), As = omega b d fcd / fyd,
//   fcd = 0.85 fck / 1.5, fyd = fyk / 1.15, under the design values of the
//   combinations, while the steel yields (mu <= BendingLimit); the
//   minimum reinforcement and the shear resistance without shear
//   reinforcement of each section (SectionChecks).
// - Crack widths ("G1", when the position asks for them), controlled
//   without direct calculation, see Cracks.cpp: the minimum reinforcement
//   for restraint As,min = kc k fct,eff Act / sigma_s and the limit bar
//   diameters of the table of steel stress against crack width, modified
//   for the section; the load case under the quasi-permanent combination,
//   uncracked below the cracking moment of the lower of fct,eff and fctm,
//   else the steel stress from the cracked section.
// Not considered: a cantilever wall's base inclination, compaction pressure,
// redistribution of the earth pressure, overall stability, settlement, EQU,
// direct crack-width calculation.
#pragma once

#include <string>
#include <vector>

namespace kesucalc {

struct SoilLayer {
  double thickness = 0;     // m
  double gamma = 0;         // kN/m³
  double phi = 0;           // degrees
  double cohesion = 0;      // kN/m²
  double gammaBuoyant = -1; // kN/m³ below the water; < 0: gamma - 10
};

struct WallLoad {
  int kind = 0;  // 1 area load, 2 partial-area load, 3 line load
  int side = 0;  // 0 valley side, 1 hill side
  double v = 0, h = 0, m = 0, x = 0, b = 0, y = 0;
  int action = 0;  // action of its load case; 0: unknown, taken as variable
};

struct GabionCourse {
  double width = 0;   // m
  double height = 0;  // m
  double gamma = 0;   // kN/m³
};

struct Action {
  int number = 0;
  bool permanent = false;
  std::string title;
};

// One combination rule: factors per action number.
struct Combination {
  std::string kind;  // e.g. "STR/GEO-2 BS-P"
  std::string rule;  // e.g. "1.35*(1) + 1.50*(2)"
  std::vector<std::pair<int, double>> factors;
};

// The factors of a rule text "1.35*(1) + 1.50*(2)"; empty when it does not read.
std::vector<std::pair<int, double>> ParseRule(const std::string& rule);

// The crack-width proof of the wall or the foundation as the position asks
// for it.
struct CrackInput {
  bool load = false;       // proof for the loads
  bool restraint = false;  // proof for restraint
  double width = 0.3;      // permitted crack width wk, mm
  int bundle = 1;          // bars per bundle
  double diameter = 0;     // estimated bar diameter, mm
  double fctEff = 0;       // effective tensile strength, N/mm²; <= 0: fctm
  bool centric = false;    // centric restraint, else bending restraint
  bool hydration = false;  // restraint from hydration: fct,eff halved
  bool nationalAnnexDe = false;  // the load proof after the German national annex
};

// The earth pressure a check takes.
struct PressureChoice {
  enum Kind { kActive = 0, kIncreased = 1, kAtRest = 2, kBetween = 3 };
  int kind = kActive;
  double increase = 0;  // per cent: of the active pressure (1), of the way to rest (3)
  bool operator==(const PressureChoice&) const = default;
};

// A berm on the hill-side terrain.
struct Berm {
  double distance = 0;  // from the back of the stem to its foot, m
  double height = 0;    // m
  double slope = 0;     // of its ramp, degrees; 0 or 90 and more: vertical
  double gamma = 0;     // kN/m³
};

// The values (N/mm²) the design of a part takes from the objects of its
// concrete and its reinforcing steel; 0 where an object has none.
struct PartMaterials {
  double fck = 0, fctm = 0, ecm = 0;  // concrete: strength, mean tensile strength, secant modulus
  double fyk = 0, es = 0;             // steel: yield strength, modulus
};

struct WallInput {
  std::string variant;  // "G1", "G2", "G3"
  PressureChoice stability, wallDesign;
  bool withBerm = false;
  Berm berm;
  // Cantilever wall; lengths in m, unit weights in kN/m³.
  double wallHeight = 0, wallTop = 0, wallBottom = 0, wallGamma = 0;
  double toeWidth = 0, toeThickness = 0, midWidth = 0, midThickness = 0, heelWidth = 0, heelThickness = 0;
  double foundationGamma = 0;
  double terrainSlope = 0;  // degrees
  // Bar-axis distances (m): stem hill side, foundation top and bottom.
  double coverWall = 0, coverFoundationTop = 0, coverFoundationBottom = 0;
  double coverWallValley = 0;  // stem valley side; <= 0: as the hill side
  // The values of the wall's and the foundation's concrete and steel.
  PartMaterials wallMaterials, foundationMaterials;
  // Their names as the position gives them ("C30/37", "B500B").
  std::string concreteWall, concreteFoundation, steelWall, steelFoundation;
  // Soil.
  std::vector<SoilLayer> layers;  // hill side, top first
  SoilLayer valley;
  double valleyDepth = 0;   // depth of the valley-side ground below the crown
  double baseFriction = 0;  // friction coefficient of the base; 0 = tan(phi)
  bool passiveForSliding = false;
  double passiveShare = 0;          // per cent
  double allowedPressure[10] = {};  // 0.5 .. 3.0 m, then 0.5 .. 2.0 m
  double pressureFactor = 1;        // on the tabulated values
  // The soil the tabulated values belong to: 0 constant, 1 cohesive,
  // 2 non-cohesive (structure not sensitive to settlement), 3 non-cohesive
  // (sensitive to settlement).
  int soilKind = 0;
  // Groundwater depths below the crown (m); <= 0: none.
  double waterValley = 0, waterHill = 0;
  std::vector<WallLoad> loads;
  // Gabion wall: the groups' courses in the order of the input (the first
  // group on top).
  std::vector<GabionCourse> courses;
  double gabionFriction = 0;
  // Partial factors on the actions when the position has no generated
  // combinations (permanent, variable), and the position's factors on the
  // resistances: sliding, bearing (ground failure), passive earth pressure.
  double gammaG = 1.35, gammaQ = 1.5, gammaSliding = 1.1, gammaBearing = 1.4, gammaPassive = 1.4;
  // The embedment of the base the user gave (m); <= 0: from the valley ground.
  double embedment = 0;
  // Gabion wall: inclination of the wall (its reference line) and of the
  // gabions (their joints rise toward the valley), degrees.
  double wallInclination = 0, gabionInclination = 0;
  // Kind of calculation: 0 dimension both spurs, 1 the valley spur, 2 the
  // hill spur, 4 check the given widths (3 gravity wall, 5 gabion wall).
  int calculationKind = 4;
  // The step of the dimensioning (the page's rounding "fund_dab"), m.
  double dimensionStep = 0.05;
  // The bearing verification the position chose: the tabulated bearing
  // pressures ("Sohldruck"), else ground failure with the soil parameters
  // under the foundation, which then stand for the soil under the base
  // where they are given.
  bool bearingTable = true;
  SoilLayer below;
  bool belowGiven = false;
  // Inputs the model has no place for, each with what it would have
  // changed: a cantilever wall's base inclination (degrees) and a gabion
  // wall's foundation (the values entered, as the report names them), and
  // the accidental actions of the load-combination data.
  double baseInclination = 0;
  std::string gabionFoundation;
  bool accidentalAction = false;
  // The tabulated bearing pressure of a non-cohesive soil is not reduced
  // for groundwater and inclined load.
  bool noReductions = false;
  // Concrete design after the German national annex.
  bool nationalAnnexDe = false;
  // The axis distances (m) the exposure classes require of the wall and the
  // foundation, the nominal cover plus half the estimated bar; 0: not given.
  double exposureAxisWall = 0, exposureAxisFoundation = 0;
  // Inputs the reader found unusable: each stops the calculation.
  std::vector<std::string> invalid;
  // The load-combination data: actions and generated combinations.
  std::vector<Action> actions;
  std::vector<Combination> combinations;
  CrackInput crackWall, crackFoundation;
};

// The crack-width proof for the loads on the face in tension under the
// permanent actions (1: hill side of the wall, bottom of the foundation).
struct CrackLoadResult {
  bool valid = false;
  int face = 1;
  double moment = 0;       // kNm/m, quasi-permanent combination
  double as = 0;           // reinforcement of the face, cm²/m
  double depth = 0;        // effective depth, m
  double es = 0, ecm = 0;  // moduli of the steel and the concrete, N/mm²
  double alphaE = 0;       // Es / Ecm
  double neutralAxis = 0;  // x, m
  double sigma = 0;        // steel stress, N/mm²
  double dsLimit = 0;      // limit diameter of the table, mm
  double dsModified = 0;   // modified limit diameter, mm
  double dsBar = 0;        // bar (or bundle) diameter compared with it, mm
  bool fulfilled = false;
  double fctEff = 0;          // effective tensile strength of the proof, N/mm²
  double fctm = 0;            // the concrete's mean tensile strength, N/mm²; 0: not given
  double fctCrack = 0;        // the lower of the two: whether the section cracks
  double crackingMoment = 0;  // Mcr = fct b h² / 6 with that strength, kNm/m
  bool uncracked = false;     // |Mqs| <= Mcr: no crack to limit
  bool widthBelowTable = false;  // wk below the table's 0.2 mm: not proven
};

// The minimum reinforcement for restraint, face 1 and face 2.
struct CrackRestraintResult {
  bool valid = false;
  std::string type;  // "Biegezwang", "zentrischer Zwang", "Hydratation"
  double fctEff = 0, kc = 0, k = 0, act = 0;  // N/mm², -, -, m²/m
  double moment = 0;  // cracking moment of a bending restraint, kNm/m
  double dsBar = 0;   // bar (or bundle) diameter, mm
  struct Face {
    double axis = 0;        // h - d, m
    double dsLimit = 0;     // ds* the bar diameter stands for, mm
    double sigma = 0;       // steel stress from the table, N/mm²
    double as = 0;          // cm²/m on this face
    bool beyondTable = false;
  } faces[2];
  int governing = 1;  // the face with the larger reinforcement
  double reported = 0;  // "Zwang: Bewehrung": the governing face's, both faces' for hydration
};

struct SectionResult {
  std::string place;  // "fund/schnitt_a_a", "fund/schnitt_b_b", "wand/abschnitt1"
  double moment = 0;  // design moment, kNm/m
  double mu = 0, muLimit = 0;  // the related moment and the largest the steel carries yielding
  double momentK = 0; // moment of the quasi-permanent combination (crack proof), kNm/m
  std::string ruleQuasiPermanent;  // its combination
  double depth = 0;   // effective depth, m
  double as1 = 0, as2 = 0;  // required: the larger of the bending design and the minimum, cm²/m
  double asBending = 0;     // the bending design alone, cm²/m
  std::string rule;   // the governing combination
  bool bendingFailed = false;  // the section cannot take the moment
  bool noDepth = false;        // ... for want of effective depth (d <= 0)
  double thickness = 0;      // h, m
  double asr1 = 0, asr2 = 0;  // restraint reinforcement per face, cm²/m
  double asMin = 0;           // minimum (robustness) reinforcement, cm²/m
  // Shear without shear reinforcement: design force, its combination, the
  // resistance VRd,c and the values it came from.
  double shear = 0, shearResistance = 0, shearUtilisation = 0;
  std::string shearRule;
  double shearK = 0, rhoL = 0, vMin = 0;
  CrackLoadResult crackLoad;
  CrackRestraintResult crackRestraint;
};

struct JointResult {
  int combination = 0;  // 1 permanent, 2 permanent and variable
  double width = 0, height = 0;  // joint width, wall height above it
  double action = 0, resistance = 0, slidingUtilisation = 0;
  double normal = 0, friction = 0;  // Nk and the friction coefficient of the governing combination
  double ng = 0, mg = 0, eg = 0, utilisationG = 0;
  double nq = 0, mq = 0, eq = 0, utilisationQ = 0;
  double uplift = 0;  // the water under the joint, in Nk and Ng,k
  std::string rule;
};

// The values of a ground-failure check (DIN 4017 for a strip).
struct GroundFailureValues {
  bool applicable = false;  // tan delta below tan phi
  double phi = 0, cohesion = 0, tanDelta = 0, d = 0, gamma1 = 0, gamma2 = 0;
  double nd0 = 0, nc0 = 0, nb0 = 0, id = 0, ib = 0, ic = 0;
  // An inclined base (gabions): its inclination (degrees) and the base
  // inclination factors; 1 for a level base.
  double alpha = 0, xid = 1, xib = 1, xic = 1;
};

// The checks of one combination on the base.
struct CombinationResult {
  std::string kind, rule;
  // 0: the variable area loads as entered (on the heel as well), 1: only
  // behind the heel.
  int arrangement = 0;
  double gammaG = 1;
  double td = 0, nk = 0, rd = 0, sliding = 0;
  double nd = 0, ed = 0, effectiveWidth = 0, sigmaEd = 0, sigmaRd = 0, bearing = 0;
  // The tabulated value for b' (with the factor) and its reductions:
  // sigmaRd = sigmaTable reductionWater reductionInclination.
  double sigmaTable = 0, reductionWater = 1, reductionInclination = 1;
  bool reduced = false;      // the reductions were applied (non-cohesive soil, not excluded)
  double waterBelow = -1;    // groundwater below the base, m; < 0: none; 0: at or above it
  double delta = 0, rnk = 0, groundFailure = 0;
  GroundFailureValues din4017;
};

// A line of the calculation protocol: label, formula, value and unit.
struct ProtocolRow {
  std::string text, formula;
  double value = 0;
  std::string unit;
  int digits = 2;
  bool hasValue = true;
};

// A titled block of protocol lines belonging to an output chapter
// ("system", "schnittgroessen_boden", "bodenmechanik", "schnittgroessen_wand",
// "wand", "fundament", "kombinationen", "erddruck_boden", "erddruck_wand",
// "erdwiderstand", "wasserdruck", "sohldruck").
struct ProtocolSection {
  std::string chapter, title;
  std::vector<ProtocolRow> rows;
};

// A check the calculation cannot make for an input it has no model for:
// not proven, and the wall's stability is not either.
struct Unproven {
  std::string check, reason;
  // The check's name inside a sentence, where it differs (an adjective
  // leading it in lower case).
  std::string inSentence;
};

struct WallResult {
  bool aborted = false;
  std::vector<std::string> messages;
  double widthValley = 0, widthMiddle = 0, widthHill = 0, widthTotal = 0;
  // Utilisations; 0 = not checked.
  double sliding = 0, eccentricityB6 = 0, eccentricityB3 = 0, bearing = 0, groundFailure = 0;
  bool groundFailureNotApplicable = false;
  // Checks of the base that could not be made, each with its reason: they
  // are not proven, and the wall's stability is not either.
  bool bearingNotMade = false, groundFailureNotMade = false;
  std::string bearingReason, groundFailureReason;
  std::vector<Unproven> unproven;
  // The arrangement of the variable area loads of the eccentricity b/3.
  int eccentricityArrangement = 0;
  bool resultantOutside = false;  // of the base in some combination
  // The combinations (of `combinations`) the checks of the base name as
  // governing; -1: none.
  int governingSliding = -1, governingBearing = -1, governingGroundFailure = -1;
  // The simplification on the safe side a failing check rests on, where
  // one does: named beside its verdict.
  std::string slidingSimplification, groundFailureSimplification;
  // Intermediate values for the printout.
  double activeForce = 0, activeLever = 0, verticalForce = 0, eccentricity = 0, maxPressure = 0, allowedPressure = 0;
  double waterForce = 0, uplift = 0, passiveForce = 0;
  std::vector<CombinationResult> combinations;  // of the base
  std::vector<JointResult> joints;      // gabion joints from the bottom
  std::vector<JointResult> wallJoints;  // G2: joints in the stem from the top
  std::vector<SectionResult> sections;  // reinforcement
  std::vector<float> pressure;          // depth, e_h pairs along the plane of the earth pressure
  std::vector<ProtocolSection> protocol;
};

WallResult CalculateWall(const WallInput& input);

// Rankine's active coefficient for a terrain slope; negative when the slope
// is not below the friction angle.
double ActiveCoefficient(double phiDegrees, double slopeDegrees);
// The coefficient of the earth pressure at rest (Jaky, with the factor
// 1 + sin b of a sloping terrain).
double AtRestCoefficient(double phiDegrees, double slopeDegrees);
// Rankine's passive coefficient for horizontal ground.
double PassiveCoefficient(double phiDegrees);
// Bearing-capacity factors of a strip footing (Prandtl/Reissner, Nb as
// (Nd - 1) tan phi): {Nc, Nd, Nb}.
struct BearingFactors {
  double nc = 0, nd = 0, nb = 0;
};
BearingFactors BearingCapacityFactors(double phiDegrees);
// Reinforcement (cm²/m) for a design moment (kNm/m) on a 1 m wide section;
// negative when the section cannot take it with yielding steel.
double BendingReinforcement(double moment, double effectiveDepth, double fck, double fyk, double es);
// The largest related moment mu = M / (b d² fcd) the stress block carries
// while the steel (yield strength fyk, modulus Es) still yields
// (ConcreteDesign.cpp).
double BendingLimit(double fyk, double es);

// Crack-width control without direct calculation (Cracks.cpp).
// The limit bar diameter (mm) of the table for the steel stress (N/mm²) and
// the crack width (mm); 0 where the table permits no bar.
double LimitDiameter(double sigma, double width);
// The steel stress (N/mm²) at which the table permits the diameter ds*;
// `beyond` tells when ds* lies past the table's end (the end is taken).
double StressForDiameter(double dsStar, double width, bool* beyond = nullptr);
// Steel stress (N/mm²) of a cracked rectangular section, 1 m wide, under a
// moment (kNm/m) with the reinforcement (cm²/m) at the depth d (m).
double CrackedSteelStress(double moment, double as, double d, double alphaE, double* neutralAxis = nullptr);
// The proofs of one section: thickness h (m), the faces' axis distances
// h - d (m), the values of the section's concrete and steel.
void CrackProof(const CrackInput& input, double h, const double axis[2], const PartMaterials& m,
                SectionResult& section);

}  // namespace kesucalc
