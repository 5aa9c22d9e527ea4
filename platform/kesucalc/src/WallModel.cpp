#include "WallModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kesucalc {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSlidingSafety = 1.5;
constexpr double kFactorPermanent = 1.35;
constexpr double kFactorVariable = 1.5;
constexpr int kSteps = 2000;

double Rad(double degrees) { return degrees * kPi / 180.0; }

std::string Format(const char* format, double a, double b = 0) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

// The layered soil behind a plane, from the terrain down; the last layer
// goes on below its bottom.
class Soil {
 public:
  Soil(const std::vector<SoilLayer>& layers, double slope) : m_layers(layers), m_slope(Rad(slope)) {
    for (const SoilLayer& layer : layers) m_ka.push_back(ActiveCoefficient(layer.phi, slope));
  }

  // Index of the layer at depth z.
  size_t LayerAt(double z) const {
    double top = 0;
    for (size_t i = 0; i + 1 < m_layers.size(); ++i) {
      top += m_layers[i].thickness;
      if (z < top) return i;
    }
    return m_layers.size() - 1;
  }

  // Vertical stress at depth z under the surcharge q.
  double VerticalStress(double z, double q) const {
    double sigma = q;
    double top = 0;
    for (size_t i = 0; i < m_layers.size(); ++i) {
      const bool last = i + 1 == m_layers.size();
      const double bottom = last ? z : std::min(z, top + m_layers[i].thickness);
      if (bottom > top) sigma += std::max(0.0, m_layers[i].gamma) * (bottom - top);
      top += m_layers[i].thickness;
      if (top >= z) break;
    }
    return sigma;
  }

  // Active pressure at depth z, parallel to the terrain.
  double Pressure(double z, double q) const {
    const size_t i = LayerAt(z);
    if (m_layers[i].gamma <= 0) return 0;
    const double ka = m_ka[i];
    return std::max(0.0, ka * VerticalStress(z, q) - 2.0 * m_layers[i].cohesion * std::sqrt(ka));
  }

  // Mean unit weight of the soil between the terrain and the depth z.
  double MeanGamma(double z) const { return z > 0 ? VerticalStress(z, 0) / z : m_layers.front().gamma; }

  const SoilLayer& Layer(size_t i) const { return m_layers[i]; }
  double Slope() const { return m_slope; }

 private:
  std::vector<SoilLayer> m_layers;
  std::vector<double> m_ka;
  double m_slope;
};

// Resultant of the active pressure on the plane from the terrain down to the
// depth `height`: horizontal and vertical components and the moment of the
// horizontal component about the bottom of the plane.
struct Thrust {
  double h = 0, v = 0, moment = 0;
  double Lever() const { return h > 0 ? moment / h : 0; }
};

Thrust Integrate(const Soil& soil, double q, double height, std::vector<float>* profile = nullptr) {
  Thrust thrust;
  if (height <= 0) return thrust;
  const double dz = height / kSteps;
  for (int k = 0; k < kSteps; ++k) {
    const double z = (k + 0.5) * dz;
    const double e = soil.Pressure(z, q);
    thrust.h += e * std::cos(soil.Slope()) * dz;
    thrust.v += e * std::sin(soil.Slope()) * dz;
    thrust.moment += e * std::cos(soil.Slope()) * dz * (height - z);
  }
  if (profile) {
    for (int k = 0; k <= 20; ++k) {
      const double z = height * k / 20.0;
      profile->push_back(static_cast<float>(z));
      profile->push_back(static_cast<float>(soil.Pressure(std::min(z, height * (1 - 1e-9)), q) * std::cos(soil.Slope())));
    }
  }
  return thrust;
}

// A vertical force and its position.
struct Force {
  double n = 0, x = 0;
};

// Resultant of vertical forces: sum and position.
Force Sum(const std::vector<Force>& forces) {
  Force total;
  double moment = 0;
  for (const Force& f : forces) {
    total.n += f.n;
    moment += f.n * f.x;
  }
  total.x = total.n != 0 ? moment / total.n : 0;
  return total;
}

// A trapezoid with vertical parallel sides a (at x0) and b (at x0 + length).
Force Trapezoid(double x0, double length, double a, double b, double gamma) {
  Force f;
  if (length <= 0 || a + b <= 0) return f;
  f.n = gamma * length * (a + b) / 2.0;
  f.x = x0 + length * (a + 2.0 * b) / (3.0 * (a + b));
  return f;
}

// The maximum bearing pressure of a rigid base of width b under the normal
// force n with eccentricity e; negative when the resultant lies outside.
double EdgePressure(double n, double e, double b) {
  if (n <= 0) return -1;
  e = std::fabs(e);
  if (e <= b / 6.0) return n / b * (1.0 + 6.0 * e / b);
  if (e < b / 2.0) return 2.0 * n / (3.0 * (b / 2.0 - e));
  return -1;
}

// Bearing pressure at x (from the valley edge) of a base of width b whose
// resultant n lies at xr.
double PressureAt(double x, double n, double xr, double b) {
  const double e = b / 2.0 - xr;  // positive toward the valley edge
  if (std::fabs(e) <= b / 6.0) {
    const double mean = n / b;
    const double slope = 12.0 * n * e / (b * b * b);  // d sigma / dx
    return mean - slope * (x - b / 2.0);
  }
  const double contact = 3.0 * (b / 2.0 - std::fabs(e));
  if (contact <= 0) return 0;
  const double peak = 2.0 * n / contact;
  const double fromEdge = e > 0 ? x : b - x;
  return fromEdge < contact ? peak * (1.0 - fromEdge / contact) : 0;
}

// Permissible bearing pressure for the base width from the tables (first
// the one for widths 0.5 to 3.0 m, else the one for 0.5 to 2.0 m): linear
// between the entries given, constant beyond the first and the last; 0 when
// neither table has an entry.
double AllowedPressure(const WallInput& input, double width) {
  for (int table = 0; table < 2; ++table) {
    const int first = table == 0 ? 0 : 6;
    const int count = table == 0 ? 6 : 4;
    std::vector<std::pair<double, double>> points;  // width, pressure
    for (int i = 0; i < count; ++i) {
      if (input.allowedPressure[first + i] > 0) points.emplace_back(0.5 * (i + 1), input.allowedPressure[first + i]);
    }
    if (points.empty()) continue;
    if (width <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
      if (width <= points[i].first) {
        const double t = (width - points[i - 1].first) / (points[i].first - points[i - 1].first);
        return points[i - 1].second * (1 - t) + points[i].second * t;
      }
    }
    return points.back().second;
  }
  return 0;
}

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
    const int nr = static_cast<int>(i + 1);
    if (layer.thickness <= 0) return Fail(result, Format("Schichtdicke nicht definiert in Schicht Nr. %.0f.", nr));
    if (layer.gamma > 0) weighted = true;
    if (layer.gamma > 0 && ActiveCoefficient(layer.phi, input.terrainSlope) < 0) {
      return Fail(result, Format("Geländeneigung nicht kleiner als der Reibungswinkel in Schicht Nr. %.0f.", nr));
    }
  }
  if (!weighted) return Fail(result, "Keine Bodenschicht bergseitig mit Wichte definiert.");
  if (std::fabs(input.terrainSlope) >= 90) return Fail(result, "Geländeneigung ungültig.");
  return true;
}

double BaseFriction(const WallInput& input, const Soil& soil, double depth) {
  if (input.baseFriction > 0) return input.baseFriction;
  return std::tan(Rad(soil.Layer(soil.LayerAt(depth)).phi));
}

// Variable actions of the loads on a cantilever wall.
struct Variable {
  double q = 0;                     // surcharge behind the wall
  std::vector<Force> vertical;      // on the base
  double horizontal = 0;            // sum of horizontal line loads
  double horizontalMoment = 0;      // their moment about the base (toward the valley)
  double stemMoment = 0;            // of horizontal loads and moments about the stem base
  double moment = 0;                // line-load moments
};

Variable CollectLoads(const WallInput& input, double depth, double heelStart, double width) {
  Variable var;
  for (const WallLoad& load : input.loads) {
    switch (load.kind) {
      case 1:
        if (load.side == 1) {
          var.q += load.v;
          if (input.heelWidth > 0) var.vertical.push_back({load.v * input.heelWidth, heelStart + input.heelWidth / 2});
        }
        break;
      case 2: {
        // Taken as a full surcharge for the earth pressure (on the safe side);
        // its part over the heel bears on the base.
        if (load.side == 0 && load.x < 0) break;
        var.q += load.v;
        const double from = std::max(heelStart, heelStart + load.x);
        const double to = std::min(width, heelStart + load.x + load.b);
        if (to > from) var.vertical.push_back({load.v * (to - from), (from + to) / 2});
        break;
      }
      case 3: {
        const double x = heelStart + load.x;
        if (load.v != 0 && x >= 0 && x <= width) var.vertical.push_back({load.v, x});
        if (load.h != 0 && load.y >= 0 && load.y <= depth) {
          var.horizontal += load.h;
          var.horizontalMoment += load.h * (depth - load.y);
          if (load.y < input.wallHeight) var.stemMoment += load.h * (input.wallHeight - load.y);
        }
        var.moment += load.m;
        var.stemMoment += load.m;
        break;
      }
      default:
        break;
    }
  }
  return var;
}

void CantileverWall(const WallInput& input, WallResult& result) {
  const double hw = input.wallHeight;
  const double bv = input.toeWidth, bm = input.midWidth, bh = input.heelWidth;
  const double dv = input.toeThickness, dm = input.midThickness, dh = input.heelThickness;
  if (hw <= 0) return void(Fail(result, "Wandhöhe nicht definiert."));
  if (input.wallTop <= 0 || input.wallBottom <= 0) return void(Fail(result, "Wanddicke nicht definiert."));
  if (bm <= 0 || dm <= 0) return void(Fail(result, "Fundament mitte nicht definiert."));
  if ((bv > 0 && dv <= 0) || (bh > 0 && dh <= 0) || bv < 0 || bh < 0) {
    return void(Fail(result, "Fundamentdicke nicht definiert."));
  }
  if (input.wallGamma <= 0 || input.foundationGamma <= 0) {
    return void(Fail(result, "Wichte von Wand oder Fundament nicht definiert."));
  }
  if (!CheckSoil(input, result)) return;

  const double width = bv + bm + bh;
  const double depth = hw + dm;                    // crown to base
  const double heelStart = bv + bm;                // back face of the stem
  const double tanBeta = std::tan(Rad(input.terrainSlope));
  const double planeHeight = depth + bh * tanBeta;  // virtual back through the end of the heel
  result.widthValley = bv;
  result.widthMiddle = bm;
  result.widthHill = bh;
  result.widthTotal = width;
  if (planeHeight <= 0) return void(Fail(result, "Geländeneigung ungültig."));

  const Soil soil(input.layers, input.terrainSlope);

  // Permanent vertical forces.
  std::vector<Force> permanent;
  {
    const double a = input.wallTop, b = input.wallBottom;
    Force stem;
    stem.n = input.wallGamma * hw * (a + b) / 2.0;
    stem.x = heelStart - (a * a + a * b + b * b) / (3.0 * (a + b));
    permanent.push_back(stem);
  }
  permanent.push_back(Trapezoid(0, bv, dv, dm, input.foundationGamma));
  permanent.push_back(Trapezoid(bv, bm, dm, dm, input.foundationGamma));
  permanent.push_back(Trapezoid(heelStart, bh, dm, dh, input.foundationGamma));
  // Soil over the heel, up to the terrain.
  const double soilAtStem = depth - dm;
  const double soilAtEnd = depth - dh + bh * tanBeta;
  permanent.push_back(Trapezoid(heelStart, bh, std::max(0.0, soilAtStem), std::max(0.0, soilAtEnd),
                                soil.MeanGamma(planeHeight)));
  // Soil over the valley spur.
  const double valleyCover = depth - input.valleyDepth;
  if (bv > 0 && input.valley.gamma > 0) {
    permanent.push_back(Trapezoid(0, bv, std::max(0.0, valleyCover - dv), std::max(0.0, valleyCover - dm),
                                  input.valley.gamma));
  }

  // Earth pressure on the virtual back.
  const Thrust soilThrust = Integrate(soil, 0, planeHeight);
  const Variable var = CollectLoads(input, depth, heelStart, width);
  const Thrust fullThrust = Integrate(soil, var.q, planeHeight, &result.pressure);
  result.activeForce = fullThrust.h;
  result.activeLever = fullThrust.Lever();

  // Passive resistance in front of the wall.
  double passive = 0;
  if (input.passiveForSliding && valleyCover > 0 && input.valley.gamma > 0) {
    const double kp = PassiveCoefficient(input.valley.phi);
    passive = (input.valley.gamma * valleyCover * valleyCover * kp / 2.0 +
               2.0 * input.valley.cohesion * valleyCover * std::sqrt(kp)) *
              input.passiveShare / 100.0;
  }

  // Sliding: permanent vertical forces against all horizontal actions.
  const Force g = Sum(permanent);
  const double normal = g.n + soilThrust.v;
  const double friction = BaseFriction(input, soil, depth);
  const double resistance = normal * friction + passive;
  const double action = fullThrust.h + var.horizontal;
  if (resistance > 0) result.sliding = kSlidingSafety * action / resistance;

  // Overturning: eccentricity of the resultant, positive toward the valley edge.
  auto eccentricity = [&](double n, double momentAboutValleyEdge) { return width / 2.0 - momentAboutValleyEdge / n; };
  const double mg = g.n * g.x + soilThrust.v * width - soilThrust.h * soilThrust.Lever();
  const double eg = eccentricity(normal, mg);
  const double normalQ = g.n + fullThrust.v;
  const double mq = g.n * g.x + fullThrust.v * width - fullThrust.h * fullThrust.Lever() - var.horizontalMoment - var.moment;
  const double eq = eccentricity(normalQ, mq);
  result.eccentricityB6 = std::fabs(eg) / (width / 6.0);
  result.eccentricityB3 = std::fabs(eq) / (width / 3.0);

  // Bearing pressure: with and without the variable vertical loads.
  const Force v = Sum(var.vertical);
  const double normalV = normalQ + v.n;
  const double eV = eccentricity(normalV, mq + v.n * v.x);
  const double sigmaQ = EdgePressure(normalQ, eq, width);
  const double sigmaV = EdgePressure(normalV, eV, width);
  result.verticalForce = normalV;
  result.eccentricity = eV;
  if (sigmaQ < 0 || sigmaV < 0) {
    result.messages.push_back("Die Resultierende liegt außerhalb der Sohlfläche: kein Sohldrucknachweis.");
  } else {
    result.maxPressure = std::max(sigmaQ, sigmaV);
    result.allowedPressure = AllowedPressure(input, width);
    if (result.allowedPressure > 0) {
      result.bearing = result.maxPressure / result.allowedPressure;
    } else {
      result.messages.push_back("Kein zulässiger Sohldruck angegeben: kein Sohldrucknachweis.");
    }
  }

  if (input.variant != "G1") return;

  // Reinforcement of the spurs at the faces of the stem, from the bearing
  // pressure of all actions.
  const double fck = input.fckFoundation, fyk = input.fykFoundation;
  // A positive moment stretches the bottom face (As1), a negative one the top
  // face (As2).
  auto design = [&](const char* place, double moment) {
    SectionResult section;
    section.place = place;
    section.moment = moment;
    const double d = dm - (moment >= 0 ? input.coverFoundationBottom : input.coverFoundationTop);
    const double as = BendingReinforcement(std::fabs(moment), d, fck, fyk);
    if (as < 0) {
      result.messages.push_back(std::string("Querschnitt reicht für die Biegung nicht aus: ") + place + ".");
    } else if (moment >= 0) {
      section.as1 = as;
    } else {
      section.as2 = as;
    }
    result.sections.push_back(section);
  };
  const double sigmaX = normalV;  // resultant of the bearing pressure
  const double xr = width / 2.0 - eV;
  const int n = kSteps;
  if (bv > 0) {
    // Valley spur: bearing pressure up, own weight and soil down; moment at the stem face.
    double moment = 0;
    const double dx = bv / n;
    for (int k = 0; k < n; ++k) {
      const double x = (k + 0.5) * dx;
      const double t = dv + (dm - dv) * x / bv;
      const double cover = std::max(0.0, valleyCover - t);
      const double load = PressureAt(x, sigmaX, xr, width) - input.foundationGamma * t - input.valley.gamma * cover;
      moment += load * dx * (bv - x);
    }
    design("fund/schnitt_a_a", kFactorPermanent * moment);
  }
  if (bh > 0) {
    // Hill spur: soil, own weight and surcharge down, bearing pressure up.
    double moment = 0;
    const double dx = bh / n;
    const double gammaSoil = soil.MeanGamma(planeHeight);
    for (int k = 0; k < n; ++k) {
      const double x = heelStart + (k + 0.5) * dx;
      const double t = dm + (dh - dm) * (x - heelStart) / bh;
      const double cover = std::max(0.0, depth - t + (x - heelStart) * tanBeta);
      const double load = gammaSoil * cover + input.foundationGamma * t + var.q - PressureAt(x, sigmaX, xr, width);
      moment -= load * dx * (x - heelStart);  // hogging: tension at the top
    }
    design("fund/schnitt_b_b", kFactorPermanent * moment);
  }
  // Stem base: earth pressure on the back face over the stem height.
  const Thrust stemSoil = Integrate(soil, 0, hw);
  const Thrust stemFull = Integrate(soil, var.q, hw);
  const double stemMoment = kFactorPermanent * stemSoil.moment +
                            kFactorVariable * (stemFull.moment - stemSoil.moment + var.stemMoment);
  // Tension on the hill side: As1.
  SectionResult stem;
  stem.place = "wand/abschnitt1";
  stem.moment = stemMoment;
  const double as =
      BendingReinforcement(std::fabs(stemMoment), input.wallBottom - input.coverWall, input.fck, input.fyk);
  if (as < 0) {
    result.messages.push_back("Querschnitt reicht für die Biegung nicht aus: Wandfuß.");
  } else if (stemMoment >= 0) {
    stem.as1 = as;
  } else {
    stem.as2 = as;
  }
  result.sections.push_back(stem);
}

void GabionWall(const WallInput& input, WallResult& result) {
  if (input.courses.empty()) return void(Fail(result, "Keine Gabionen definiert."));
  for (const GabionCourse& c : input.courses) {
    if (c.width <= 0 || c.height <= 0 || c.gamma <= 0) {
      return void(Fail(result, "Breite, Höhe oder Wichte einer Gabione nicht definiert."));
    }
  }
  if (!CheckSoil(input, result)) return;

  const Soil soil(input.layers, input.terrainSlope);
  const size_t count = input.courses.size();
  double total = 0;
  for (const GabionCourse& c : input.courses) total += c.height;
  const double baseWidth = input.courses.front().width;
  result.widthMiddle = baseWidth;
  result.widthTotal = baseWidth;

  Variable var;
  for (const WallLoad& load : input.loads) {
    if ((load.kind == 1 || load.kind == 2) && load.side == 1) var.q += load.v;
    if (load.kind == 3 && load.h != 0 && load.y >= 0 && load.y <= total) {
      var.horizontal += load.h;
    }
  }
  const bool variable = var.q != 0 || var.horizontal != 0;

  // Joint k lies under course k (from the bottom); joint 1 is the base.
  double above = 0;
  std::vector<JointResult> joints(count);
  for (size_t k = count; k-- > 0;) {
    above += input.courses[k].height;
    const double b = input.courses[k].width;
    std::vector<Force> weights;
    for (size_t i = k; i < count; ++i) {
      weights.push_back({input.courses[i].gamma * input.courses[i].width * input.courses[i].height,
                         input.courses[i].width / 2.0});
    }
    const Force g = Sum(weights);
    const Thrust soilThrust = Integrate(soil, 0, above, k == 0 ? &result.pressure : nullptr);
    const Thrust fullThrust = Integrate(soil, var.q, above);
    // Line loads on the part above the joint; a load at the depth y below
    // the crown has the lever above - y.
    double loadH = 0, loadMoment = 0;
    for (const WallLoad& load : input.loads) {
      if (load.kind != 3) continue;
      if (load.h != 0 && load.y >= 0 && load.y < above) {
        loadH += load.h;
        loadMoment += load.h * (above - load.y);
      }
      loadMoment += load.m;
    }
    JointResult& joint = joints[k];
    joint.combination = variable ? 2 : 1;
    const double friction = k == 0 ? BaseFriction(input, soil, total) : input.gabionFriction;
    joint.action = fullThrust.h + loadH;
    joint.resistance = (g.n + soilThrust.v) * friction;
    joint.slidingUtilisation = joint.resistance > 0 ? kSlidingSafety * joint.action / joint.resistance : 0;
    // Moments about the centre of the joint, positive toward the valley; the
    // positions of the weights are measured from the back face.
    joint.ng = g.n + soilThrust.v;
    joint.mg = soilThrust.h * soilThrust.Lever() + g.n * (g.x - b / 2.0) - soilThrust.v * (b / 2.0);
    joint.eg = joint.mg / joint.ng;
    joint.utilisationG = std::fabs(joint.eg) / (b / 6.0);
    joint.nq = g.n + fullThrust.v;
    joint.mq = fullThrust.h * fullThrust.Lever() + loadMoment + g.n * (g.x - b / 2.0) - fullThrust.v * (b / 2.0);
    joint.eq = joint.mq / joint.nq;
    joint.utilisationQ = std::fabs(joint.eq) / (b / 3.0);
  }
  result.joints = joints;

  // The base joint is the wall's rigid-body check.
  const JointResult& base = joints.front();
  result.activeForce = base.action;
  result.activeLever = Integrate(soil, var.q, total).Lever();
  result.sliding = base.slidingUtilisation;
  result.eccentricityB6 = base.utilisationG;
  result.eccentricityB3 = base.utilisationQ;
  result.verticalForce = base.nq;
  result.eccentricity = base.eq;
  const double sigma = EdgePressure(base.nq, base.eq, baseWidth);
  if (sigma < 0) {
    result.messages.push_back("Die Resultierende liegt außerhalb der Sohlfläche: kein Sohldrucknachweis.");
  } else {
    result.maxPressure = sigma;
    result.allowedPressure = AllowedPressure(input, baseWidth);
    if (result.allowedPressure > 0) {
      result.bearing = sigma / result.allowedPressure;
    } else {
      result.messages.push_back("Kein zulässiger Sohldruck angegeben: kein Sohldrucknachweis.");
    }
  }
}

}  // namespace

double ActiveCoefficient(double phiDegrees, double slopeDegrees) {
  if (phiDegrees < 0) return -1;
  const double cb = std::cos(Rad(slopeDegrees));
  const double cp = std::cos(Rad(phiDegrees));
  const double radicand = cb * cb - cp * cp;
  if (radicand < 0 || (slopeDegrees != 0 && std::fabs(slopeDegrees) >= phiDegrees)) return -1;
  const double root = std::sqrt(radicand);
  return cb * (cb - root) / (cb + root);
}

double PassiveCoefficient(double phiDegrees) {
  const double t = std::tan(Rad(45.0 + phiDegrees / 2.0));
  return t * t;
}

double BendingReinforcement(double moment, double effectiveDepth, double fck, double fyk) {
  if (moment <= 0) return 0;
  if (effectiveDepth <= 0 || fck <= 0 || fyk <= 0) return -1;
  const double fcd = 0.85 * fck / 1.5;  // N/mm² = MN/m²
  const double fyd = fyk / 1.15;
  const double mu = moment / 1000.0 / (effectiveDepth * effectiveDepth * fcd);
  if (mu >= 0.5) return -1;
  const double omega = 1.0 - std::sqrt(1.0 - 2.0 * mu);
  return omega * effectiveDepth * fcd / fyd * 1e4;
}

WallResult CalculateWall(const WallInput& input) {
  WallResult result;
  if (input.variant == "G1" || input.variant == "G2") {
    CantileverWall(input, result);
  } else if (input.variant == "G3") {
    GabionWall(input, result);
  } else {
    Fail(result, "Unbekannte Variante '" + input.variant + "'.");
  }
  return result;
}

}  // namespace kesucalc
