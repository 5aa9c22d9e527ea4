// A simplified check of a retaining wall with plain textbook formulas. It is
// not the design calculation of the suite: it gives numbers that follow from
// the input, so that the module's calculation run, results and output can be
// exercised end to end.
//
// Model (per metre of wall, x from the valley-side edge of the base toward
// the hill, depths below the wall crown):
// - Cantilever wall (variants "G1", "G2"): stem on the middle part of the
//   foundation with a vertical back face over the hill-side edge of that
//   part; valley spur and hill spur with linearly varying thickness; the
//   base is horizontal at the depth stem height + middle thickness.
// - Gabion wall ("G3"): courses of the gabion groups stacked from the first
//   group at the bottom, back faces flush (the valley face steps back); the
//   batter of the wall is not considered.
// - Active earth pressure after Rankine on a vertical plane through the end
//   of the heel (gabion wall: through the back of the courses), layered soil
//   from the terrain down, terrain slope beta < phi:
//     Ka = cos b (cos b - sqrt(cos^2 b - cos^2 phi)) / (cos b + sqrt(cos^2 b - cos^2 phi))
//     e(z) = max(0, Ka (sum gamma_i dz_i + q) - 2 c sqrt(Ka)), parallel to the terrain.
// - Passive earth pressure on the valley side (only for sliding, as the
//   chosen share): Kp = tan^2(45 + phi/2), Ep = (gamma t^2 Kp / 2 + 2 c t sqrt(Kp)) share.
// - Rigid body: sliding T / R with R = N tan(delta_s) (+ Ep), global safety
//   1.5; overturning as the eccentricity of the resultant against b/6
//   (permanent actions) and b/3 (with variable actions); bearing pressure
//   sigma = N/b (1 + 6e/b), or 2N / (3 (b/2 - e)) for a gaping joint, against
//   the permissible pressure tabulated for the base width.
// - Reinforcement ("G1"): bending of the stem base and of the two spurs at
//   the faces of the stem with the rectangular stress block,
//   mu = M / (b d^2 fcd), omega = 1 - sqrt(1 - 2 mu), As = omega b d fcd / fyd,
//   fcd = 0.85 fck / 1.5, fyd = fyk / 1.15; stem moment with the partial
//   factors 1.35 (soil) and 1.5 (surcharge and loads), spur moments with 1.35
//   on the characteristic bearing pressure.
// Not considered: ground water, berms, base inclination, earth pressure at
// rest, compaction pressure, ground failure.
#pragma once

#include <string>
#include <vector>

namespace kesucalc {

struct SoilLayer {
  double thickness = 0;  // m
  double gamma = 0;      // kN/m³
  double phi = 0;        // degrees
  double cohesion = 0;   // kN/m²
};

struct WallLoad {
  int kind = 0;  // 1 area load, 2 partial-area load, 3 line load
  int side = 0;  // 0 valley side, 1 hill side
  double v = 0, h = 0, m = 0, x = 0, b = 0, y = 0;
};

struct GabionCourse {
  double width = 0;   // m
  double height = 0;  // m
  double gamma = 0;   // kN/m³
};

struct WallInput {
  std::string variant;  // "G1", "G2", "G3"
  // Cantilever wall; lengths in m, unit weights in kN/m³.
  double wallHeight = 0, wallTop = 0, wallBottom = 0, wallGamma = 0;
  double toeWidth = 0, toeThickness = 0, midWidth = 0, midThickness = 0, heelWidth = 0, heelThickness = 0;
  double foundationGamma = 0;
  double terrainSlope = 0;  // degrees
  // Bar-axis distances (m): stem hill side, foundation top and bottom.
  double coverWall = 0, coverFoundationTop = 0, coverFoundationBottom = 0;
  // Strengths (N/mm²) of the wall's and the foundation's concrete and steel.
  double fck = 0, fyk = 0, fckFoundation = 0, fykFoundation = 0;
  // Soil.
  std::vector<SoilLayer> layers;  // hill side, top first
  SoilLayer valley;
  double valleyDepth = 0;  // depth of the valley-side ground below the crown
  double baseFriction = 0; // friction coefficient of the base; 0 = tan(phi)
  bool passiveForSliding = false;
  double passiveShare = 0;  // per cent
  double allowedPressure[10] = {};  // 0.5 .. 3.0 m, then 0.5 .. 2.0 m
  std::vector<WallLoad> loads;
  // Gabion wall.
  std::vector<GabionCourse> courses;  // from the bottom
  double gabionFriction = 0;
};

struct SectionResult {
  std::string place;  // "fund/schnitt_a_a", "fund/schnitt_b_b", "wand/abschnitt1"
  double moment = 0;  // design moment, kNm/m
  double as1 = 0, as2 = 0;  // cm²/m
};

struct JointResult {
  int combination = 0;  // 1 permanent, 2 permanent and variable
  double action = 0, resistance = 0, slidingUtilisation = 0;
  double ng = 0, mg = 0, eg = 0, utilisationG = 0;
  double nq = 0, mq = 0, eq = 0, utilisationQ = 0;
};

struct WallResult {
  bool aborted = false;
  std::vector<std::string> messages;
  double widthValley = 0, widthMiddle = 0, widthHill = 0, widthTotal = 0;
  // Utilisations; 0 = not checked.
  double sliding = 0, eccentricityB6 = 0, eccentricityB3 = 0, bearing = 0;
  // Intermediate values for the printout.
  double activeForce = 0, activeLever = 0, verticalForce = 0, eccentricity = 0, maxPressure = 0, allowedPressure = 0;
  std::vector<JointResult> joints;      // gabion joints from the bottom
  std::vector<SectionResult> sections;  // reinforcement
  std::vector<float> pressure;          // depth, e_h pairs along the plane of the earth pressure
};

WallResult CalculateWall(const WallInput& input);

// Rankine's active coefficient for a terrain slope; negative when the slope
// is not below the friction angle.
double ActiveCoefficient(double phiDegrees, double slopeDegrees);
// Rankine's passive coefficient for horizontal ground.
double PassiveCoefficient(double phiDegrees);
// Reinforcement (cm²/m) for a design moment (kNm/m) on a 1 m wide section;
// negative when the section cannot take it.
double BendingReinforcement(double moment, double effectiveDepth, double fck, double fyk);

}  // namespace kesucalc
