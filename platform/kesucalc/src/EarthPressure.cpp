// Earth pressure on the plane of a base or joint: the soil, the berm and the
// surcharges, the water, the passive resistance in front of the base, and
// the characteristic actions on the body that they make up.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WallParts.h"

namespace kesucalc {
namespace detail {

// The surcharges acting at depth z: those that have begun above it, a ramp
// by its share there. `piece`: a depth inside the piece of the plane that
// z bounds, which tells whether a step begun at z acts in it.
double SurchargeAt(const std::vector<Surcharge>& surcharges, double z, double piece) {
  double q = 0;
  for (const Surcharge& s : surcharges) {
    if (s.full > s.from) {
      q += s.q * std::clamp((z - s.from) / (s.full - s.from), 0.0, 1.0);
    } else if (piece >= s.from) {
      q += s.q;
    }
  }
  return q;
}
double SurchargeAt(const std::vector<Surcharge>& surcharges, double z) { return SurchargeAt(surcharges, z, z); }

Thrust Integrate(const Soil& soil, const std::vector<Surcharge>& surcharges, double height,
                 std::vector<float>* profile) {
  Thrust thrust;
  if (height <= 0) return thrust;
  // The pressure is linear in z between the layer boundaries, the water
  // level, the depths where a surcharge begins and where the pressure
  // changes its branch (the minimum, 0): summed exactly piece by piece, so
  // that a total and the difference of two totals follow to the last
  // printed digit.
  std::vector<double> points{0, height};
  auto inside = [&points, height](double z) {
    if (z > 0 && z < height) points.push_back(z);
  };
  double top = 0;
  for (size_t i = 0; i + 1 < soil.Count(); ++i) inside(top += soil.Layer(i).thickness);
  inside(soil.WaterDepth());
  for (const Surcharge& s : surcharges) {
    inside(s.from);
    if (s.full > s.from) inside(s.full);
  }
  std::sort(points.begin(), points.end());
  const size_t pieces = points.size() - 1;
  for (size_t k = 0; k < pieces; ++k) {
    const double a = points[k], b = points[k + 1], mid = (a + b) / 2;
    if (!(b > a)) continue;
    const double sa = soil.EffectiveStress(a, SurchargeAt(surcharges, a, mid));
    const double sb = soil.EffectiveStress(b, SurchargeAt(surcharges, b, mid));
    for (const double kink : soil.Kinks(soil.LayerAt(mid))) {
      if ((sa - kink) * (sb - kink) < 0) points.push_back(a + (b - a) * (kink - sa) / (sb - sa));
    }
  }
  std::sort(points.begin(), points.end());
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    const double a = points[k], b = points[k + 1], mid = (a + b) / 2;
    if (!(b > a)) continue;
    const size_t layer = soil.LayerAt(mid);
    // Linear between the ends: a ramp's share grows linearly too.
    const double ea = soil.PressureIn(layer, a, SurchargeAt(surcharges, a, mid));
    const double eb = soil.PressureIn(layer, b, SurchargeAt(surcharges, b, mid));
    const double force = (ea + eb) / 2 * (b - a);
    // About the bottom of the plane: the integral of e (height - z).
    const double moment = (b - a) / 6 * (ea * (2 * (height - a) + (height - b)) + eb * ((height - a) + 2 * (height - b)));
    thrust.h += force * std::cos(soil.Slope());
    thrust.v += force * std::sin(soil.Slope());
    thrust.moment += moment * std::cos(soil.Slope());
  }
  if (profile) {
    // The layer boundaries get both of their values.
    std::vector<double> depths;
    for (int k = 0; k <= 20; ++k) depths.push_back(height * k / 20.0);
    double top = 0;
    for (size_t i = 0; i + 1 < soil.Count(); ++i) {
      top += soil.Layer(i).thickness;
      if (top > 0 && top < height) {
        depths.push_back(top * (1 - 1e-9));
        depths.push_back(top);
      }
    }
    std::sort(depths.begin(), depths.end());
    for (double z : depths) {
      const double at = std::min(z, height * (1 - 1e-9));
      profile->push_back(static_cast<float>(z));
      profile->push_back(static_cast<float>(soil.Pressure(at, SurchargeAt(surcharges, at)) * std::cos(soil.Slope())));
    }
  }
  return thrust;
}

Thrust Integrate(const Soil& soil, double q, double height, std::vector<float>* profile, double qFrom) {
  return Integrate(soil, std::vector<Surcharge>{{q, qFrom}}, height, profile);
}

std::vector<Thrust> Totals(const Soil& soil, double height, const std::vector<Surcharge>& base,
                           const std::vector<double>& surcharges) {
  std::vector<Surcharge> acting = base;
  std::vector<Thrust> totals{Integrate(soil, acting, height)};
  for (const double q : surcharges) {
    acting.push_back({q, 0});
    totals.push_back(Integrate(soil, acting, height));
  }
  return totals;
}

std::vector<std::pair<int, double>> SurchargesByAction(const WallInput& input) {
  std::vector<std::pair<int, double>> byAction;
  for (const bool permanent : {true, false}) {
    for (const WallLoad& load : input.loads) {
      if (IsPermanent(input, load.action) != permanent) continue;
      // An area load on the terrain behind the plane; a partial one is
      // taken as a full surcharge (on the safe side).
      const bool area = (load.kind == 1 && load.side == 1) || (load.kind == 2 && !(load.side == 0 && load.x < 0));
      if (!area) continue;
      auto it = std::find_if(byAction.begin(), byAction.end(), [&](const auto& p) { return p.first == load.action; });
      if (it == byAction.end()) {
        byAction.emplace_back(load.action, load.v);
      } else {
        it->second += load.v;
      }
    }
  }
  return byAction;
}


BermLoad BermOf(const WallInput& input) {
  const Berm& b = input.berm;
  if (!input.withBerm || !(b.height > 0) || !(b.gamma > 0)) return {};
  BermLoad berm;
  berm.q = b.gamma * b.height;
  berm.height = b.height;
  berm.foot = std::max(0.0, b.distance);
  berm.run = b.slope > 0 && b.slope < 90 ? 1.0 / std::tan(Rad(b.slope)) : 0;
  return berm;
}

// Each part of the berm's height presses from where its own slip plane
// reaches the ramp: on a plane the load grows linearly with the depth,
// from where the slip plane meets the foot to where it meets the crest.
// So the material of a taller berm on the same foot and slope, which holds
// all of a lower one, never presses less (one block at the ramp's middle
// began the deeper the taller the berm, and past the plane's foot pressed
// on it not at all).
std::vector<Surcharge> BermOnPlane(const Soil& soil, const BermLoad& berm, double shift) {
  if (berm.q <= 0) return {};
  const double near = berm.foot + shift, far = near + berm.run * berm.height;
  if (berm.run <= 0 || far <= 0) return {{berm.q, PressureStart(soil, near)}};
  if (near >= 0) return {{berm.q, PressureStart(soil, near), PressureStart(soil, far)}};
  // The ramp's foot in front of the plane: what stands there presses from
  // the top, the rest ramps in from there.
  const double before = -near / (far - near);
  return {{berm.q * before, 0}, {berm.q * (1 - before), 0, PressureStart(soil, far)}};
}

// The depth below the top of a plane from which a surcharge beginning
// `distance` behind the plane presses on it: where Rankine's active slip
// plane from the foot of the plane reaches the load.
double PressureStart(const Soil& soil, double distance) {
  return distance > 0 ? distance * std::tan(Rad(45.0 + soil.Layer(0).phi / 2.0)) : 0;
}

// The earth pressure of the berm on a plane `shift` in front of the back
// of the stem.
Thrust BermThrust(const Soil& soil, const BermLoad& berm, double shift, double height, const Thrust& soilAlone) {
  Thrust t;
  if (berm.q <= 0) return t;
  const Thrust full = Integrate(soil, BermOnPlane(soil, berm, shift), height);
  t.h = full.h - soilAlone.h;
  t.v = full.v - soilAlone.v;
  t.moment = full.moment - soilAlone.moment;
  return t;
}

// A trapezoid with vertical parallel sides a (at x0) and b (at x0 + length).
Force Trapezoid(double x0, double length, double a, double b, double gamma) {
  Force f;
  if (length <= 0 || a + b <= 0) return f;
  f.n = gamma * length * (a + b) / 2.0;
  f.x = x0 + length * (a + 2.0 * b) / (3.0 * (a + b));
  return f;
}


double HillWaterDepth(const WallInput& input) { return input.waterHill > 0 ? input.waterHill : -1; }

Actions Characteristic(const WallInput& input, const Body& body, std::vector<float>* profile) {
  Actions a;
  const double rise = body.planeHeight - body.depth;  // terrain above the crown at the plane
  const double zw = HillWaterDepth(input) >= 0 ? HillWaterDepth(input) + rise : -1;
  const Soil soil(input.layers, input.terrainSlope, zw, body.pressure);
  for (const Force& f : body.weights) a.permanent.Vertical(f.n, f.x);
  a.soilThrust = Integrate(soil, 0, body.planeHeight, profile);
  a.permanent.Horizontal(a.soilThrust.h, a.soilThrust.Lever() - body.backDrop);
  a.permanent.Vertical(a.soilThrust.v, body.BackX());

  // The berm: its pressure on the plane and its weight over the heel.
  const BermLoad berm = BermOf(input);
  std::vector<Surcharge> permanentSurcharges;
  if (berm.q > 0) {
    const double shift = body.heelStart - body.width;
    a.berm = BermOnPlane(soil, berm, shift);
    permanentSurcharges.insert(permanentSurcharges.end(), a.berm.begin(), a.berm.end());
    a.bermThrust = BermThrust(soil, berm, shift, body.planeHeight, a.soilThrust);
    a.permanent.Horizontal(a.bermThrust.h, a.bermThrust.Lever() - body.backDrop);
    a.permanent.Vertical(a.bermThrust.v, body.BackX());
    if (body.heelWidth > 0) {
      // Where it stands over the heel, its ramp too.
      double moment = 0;
      const double from = body.heelStart, to = body.width, dx = (to - from) / kSteps;
      for (int k = 0; k < kSteps && dx > 0; ++k) {
        const double x = from + (k + 0.5) * dx, load = berm.At(x - body.heelStart) * dx;
        a.bermWeight += load;
        moment += load * x;
      }
      if (a.bermWeight > 0) a.permanent.Vertical(a.bermWeight, moment / a.bermWeight);
    }
  }

  // Water on the back, on the valley face and under the base.
  a.waterHill = input.waterHill > 0 ? std::max(0.0, body.depth - input.waterHill) : 0;
  a.waterValley = input.waterValley > 0 ? std::max(0.0, body.depth - input.waterValley) : 0;
  const double wh = 0.5 * kGammaWater * a.waterHill * a.waterHill;
  const double wv = 0.5 * kGammaWater * a.waterValley * a.waterValley;
  a.permanent.Horizontal(wh, a.waterHill / 3.0 - body.backDrop);
  a.permanent.Horizontal(-wv, a.waterValley / 3.0 - body.backDrop);
  a.waterForce = wh - wv;
  const double u0 = kGammaWater * a.waterValley, ub = kGammaWater * a.waterHill;
  if (u0 + ub > 0) {
    // On an inclined joint its vertical share over the horizontal projection
    // (the horizontal share, toward the hill, is left out on the safe side).
    const Force uplift = Trapezoid(0, body.BackX(), u0, ub, 1.0);
    a.uplift = uplift.n;
    a.upliftX = uplift.x;
    a.permanent.Vertical(-uplift.n, uplift.x);
  }

  // The loads, gathered by their actions.
  auto of = [&a](int action) -> LoadEffect& {
    for (LoadEffect& l : a.loads) {
      if (l.action == action) return l;
    }
    LoadEffect added;
    added.action = action;
    a.loads.push_back(added);
    return a.loads.back();
  };
  for (const WallLoad& load : input.loads) {
    LoadEffect& l = of(load.action);
    switch (load.kind) {
      case 1:
        if (load.side == 1) {
          if (body.heelWidth > 0) {
            l.effect.Vertical(load.v * body.heelWidth, body.heelStart + body.heelWidth / 2);
            l.onHeel.Vertical(load.v * body.heelWidth, body.heelStart + body.heelWidth / 2);
          }
        }
        break;
      case 2: {
        // Taken as a full surcharge for the earth pressure (on the safe side);
        // its part over the heel bears on the base.
        if (load.side == 0 && load.x < 0) break;
        const double from = std::max(body.heelStart, body.heelStart + load.x);
        const double to = std::min(body.width, body.heelStart + load.x + load.b);
        if (to > from) {
          l.effect.Vertical(load.v * (to - from), (from + to) / 2);
          l.onHeel.Vertical(load.v * (to - from), (from + to) / 2);
        }
        // Its horizontal force (kN/m) acts on the plane at its depth, as a
        // line load's does: on the safe side, without spreading in the soil.
        if (load.h != 0 && load.y >= 0 && load.y <= body.depth) {
          l.effect.Horizontal(load.h, body.depth - load.y - body.backDrop);
        }
        break;
      }
      case 3: {
        const double x = body.heelStart + load.x;
        if (load.v != 0 && body.Bears(x)) l.effect.Vertical(load.v, x);
        if (load.h != 0 && load.y >= 0 && load.y <= body.depth) {
          l.effect.Horizontal(load.h, body.depth - load.y - body.backDrop);
        }
        l.effect.m -= load.m;
        break;
      }
      default:
        break;
    }
  }
  // An inclined joint: the forces normal to it and along it toward the
  // valley; the moment about its valley edge stays.
  a.verticalBefore = a.permanent.v;
  a.horizontalBefore = a.permanent.h;
  const double c = std::cos(body.inclination), s = std::sin(body.inclination);
  auto along = [c, s](Effect& e) {
    const double h = e.h, v = e.v;
    e.h = h * c - v * s;
    e.v = v * c + h * s;
  };
  if (body.inclination != 0) along(a.permanent);

  // The earth pressure of the surcharges: the minimum earth pressure holds
  // for the pressure of the soil with every surcharge acting together, so a
  // surcharge's share is the difference of two totals, with and without it,
  // the permanent ones first (they act in every combination). It depends on
  // which surcharges a combination takes: the shares again for each set.
  const std::vector<std::pair<int, double>> surcharges = SurchargesByAction(input);
  for (LoadEffect& l : a.loads) {
    for (const auto& [action, q] : surcharges) {
      if (action == l.action) l.surcharge = q;
    }
  }
  const std::vector<LoadEffect> own = a.loads;
  const Thrust start{a.soilThrust.h + a.bermThrust.h, a.soilThrust.v + a.bermThrust.v,
                     a.soilThrust.moment + a.bermThrust.moment};
  auto shares = [&](const std::vector<char>& active) {
    std::vector<LoadEffect> loads = own;
    std::vector<Surcharge> acting = permanentSurcharges;
    Thrust before = start;
    double sum = 0;
    for (const auto& [action, q] : surcharges) {
      const size_t i = static_cast<size_t>(
          std::find_if(loads.begin(), loads.end(), [&, a = action](const LoadEffect& l) { return l.action == a; }) -
          loads.begin());
      if (i >= loads.size() || !active[i] || q == 0) continue;
      acting.push_back({q, 0});
      sum += q;
      LoadEffect& l = loads[i];
      l.total = Integrate(soil, acting, body.planeHeight);
      l.surchargeSum = sum;
      l.thrust = l.total.h - before.h;
      l.thrustLever = l.thrust != 0 ? (l.total.moment - before.moment) / l.thrust : 0;
      l.effect.Horizontal(l.thrust, l.thrustLever - body.backDrop);
      l.effect.Vertical(l.total.v - before.v, body.BackX());
      before = l.total;
    }
    for (LoadEffect& l : loads) {
      l.before = l.effect;
      if (body.inclination != 0) {
        along(l.effect);
        along(l.onHeel);
      }
    }
    return loads;
  };
  auto activeIn = [&](const Combination* combination) {
    std::vector<char> active;
    for (const LoadEffect& l : own) {
      active.push_back(combination ? FactorOf(input, *combination, l.action) != 0 : IsPermanent(input, l.action));
    }
    return active;
  };
  const std::vector<char> all(own.size(), 1);
  a.loads = shares(all);
  a.sets.push_back({all, a.loads});
  std::vector<std::vector<char>> wanted{activeIn(nullptr)};
  for (const Combination& combination : DesignCombinations(input)) wanted.push_back(activeIn(&combination));
  for (const Combination& combination : input.combinations) wanted.push_back(activeIn(&combination));
  for (const std::vector<char>& active : wanted) {
    const bool known = std::any_of(a.sets.begin(), a.sets.end(), [&](const Actions::LoadSet& set) {
      return set.active == active;
    });
    if (!known) a.sets.push_back({active, shares(active)});
  }
  return a;
}

const std::vector<LoadEffect>& LoadsIn(const WallInput& input, const Actions& a, const Combination* c) {
  std::vector<char> active;
  for (const LoadEffect& l : a.loads) {
    active.push_back(c ? FactorOf(input, *c, l.action) != 0 : IsPermanent(input, l.action));
  }
  for (const Actions::LoadSet& set : a.sets) {
    if (set.active == active) return set.loads;
  }
  return a.loads;
}

void SurchargeRows(ProtocolSection& s, const std::string& prefix, const WallInput& input, const Actions& a,
                   const Body* levers) {
  const bool berm = a.bermThrust.h != 0;
  // The levers of the shares from the moments of the totals, which keep
  // the digits a difference needs.
  std::string force = berm ? "(Eah + ΔEah,B)" : "Eah", moment = berm ? "(ME + ΔME,B)" : "ME";
  for (const auto& surcharge : SurchargesByAction(input)) {
    for (const LoadEffect& l : a.loads) {
      // Every surcharge that is part of a total, even one whose share is 0.
      if (l.action != surcharge.first || l.surcharge == 0) continue;
      const int action = l.action;
      const std::string name = ActionName(input, action), sum = Decimal("%.2f", l.surchargeSum);
      const std::string total = "Eah(Σq = " + sum + ")", totalMoment = "ME(Σq = " + sum + ")";
      Row(s, prefix + "Erddruck aus Boden" + (berm ? ", Berme" : "") + " und Auflasten bis (" + name + "), Σq = " +
                 sum + " kN/m², horizontal",
          total + " = ∫ eah dz", l.total.h, "kN/m", 3);
      // On an inclined base about its back corner, yv,1 below the valley
      // edge.
      const bool raised = levers && levers->backDrop != 0;
      const std::string foot = raised ? "hintere Sohlkante" : "Sohle";
      if (levers) {
        Row(s, prefix + "Erddruck bis (" + name + "): Moment um die " + foot, totalMoment + " = ∫ eah (H − z) dz",
            l.total.moment, "kNm/m", 3);
      }
      Row(s, prefix + "Erddruck aus Auflast (" + name + ")", "ΔEah = " + total + " − " + force, l.thrust, "kN/m", 3);
      if (levers) {
        Row(s, prefix + "Erddruck aus Auflast (" + name + "): Hebelarm über der " + (raised ? "hinteren Sohlkante" : "Sohle"),
            "zq = (" + totalMoment + " − " + moment + ") / ΔEah", l.thrustLever, "m", 3);
      }
      if (raised) {
        Row(s, prefix + "Erddruck aus Auflast (" + name + "): Hebelarm um die Vorderkante", "zq − yv,1",
            l.thrustLever - levers->backDrop, "m", 3);
      }
      force = total;
      moment = totalMoment;
    }
  }
  // A combination without one of the surcharges takes the totals of its own.
  bool other = false;
  for (const Actions::LoadSet& set : a.sets) {
    for (size_t i = 0; i < set.loads.size(); ++i) {
      other = other || (set.active[i] && std::fabs(set.loads[i].thrust - a.loads[i].thrust) > 1e-9);
    }
  }
  if (other) {
    Note(s, prefix + "In einer Kombination ohne eine der Auflasten sind die Anteile der übrigen ebenso aus den Summen "
                     "der Auflasten gebildet, die sie zusammen ansetzt.");
  }
}

// Passive resistance in front of the base (characteristic, the chosen share).
double Passive(const WallInput& input, double cover, double waterAboveBase) {
  if (cover <= 0 || input.valley.gamma <= 0) return 0;
  const double kp = PassiveCoefficient(input.valley.phi);
  const double zw = waterAboveBase > 0 ? std::max(0.0, cover - waterAboveBase) : -1;
  const Soil soil({{1e9, input.valley.gamma, input.valley.phi, input.valley.cohesion, input.valley.gammaBuoyant}}, 0, zw);
  double ep = 0;
  const double dz = cover / kSteps;
  for (int k = 0; k < kSteps; ++k) {
    const double z = (k + 0.5) * dz;
    ep += (kp * soil.EffectiveStress(z, 0) + 2.0 * input.valley.cohesion * std::sqrt(kp)) * dz;
  }
  return ep * input.passiveShare / 100.0;
}


// Where the minimum earth pressure of layer i governs on a plane of the
// given height under the given surcharges: from its top to the depth where
// the pressure from phi and c reaches it (both grow with the effective
// stress, the former faster where Ka > Ka(40°)). Empty when it does not
// govern.
struct DepthRange {
  double from = 0, to = 0;
  bool toBottom = false;  // down to the layer's bottom on the plane
  bool reached = true;    // the layer reaches the plane at all
  bool Empty() const { return !(to > from); }
};

DepthRange MinimumGoverns(const Soil& soil, size_t i, double height, const std::vector<Surcharge>& surcharges) {
  double top = 0;
  for (size_t k = 0; k < i; ++k) top += soil.Layer(k).thickness;
  const double bottom = i + 1 == soil.Count() ? height : std::min(height, top + soil.Layer(i).thickness);
  if (!(bottom > top)) return {0, 0, false, false};
  if (soil.KaMin(i) <= 0 || soil.Layer(i).gamma <= 0) return {};
  auto governs = [&](double z) {
    const double sigma = soil.EffectiveStress(z, SurchargeAt(surcharges, z));
    return soil.MinimumActive(i, sigma) > soil.FromStrength(i, sigma) + 1e-9;
  };
  // Just inside the layer: at the terrain without a surcharge both are 0.
  const double inside = 1e-9 * (bottom - top);
  if (!governs(top + inside)) return {};
  if (governs(bottom - inside)) return {top, bottom, true};
  double low = top, high = bottom;
  for (int k = 0; k < 60; ++k) {
    const double mid = (low + high) / 2;
    (governs(mid) ? low : high) = mid;
  }
  return {top, low, false};
}

std::vector<PressureState> PressureStates(const std::vector<Surcharge>& berm,
                                          const std::vector<std::pair<int, double>>& surcharges) {
  std::vector<PressureState> states;
  std::vector<Surcharge> acting = berm;
  const bool withBerm = !berm.empty();
  states.push_back({withBerm ? "Boden mit Berme, ohne Auflasten" : "Boden ohne Auflasten", acting});
  double sum = 0;
  for (const auto& surcharge : surcharges) {
    const double q = surcharge.second;
    if (q == 0) continue;
    sum += q;
    acting.push_back({q, 0});
    states.push_back(
        {std::string(withBerm ? "Boden, Berme und Auflasten" : "Boden und Auflasten") + ", Σq = " +
             Decimal("%.2f", sum) + " kN/m²",
         acting});
  }
  return states;
}

// The coefficients of the chosen earth pressure, layer by layer, on a plane
// of the given height; for a cohesive layer the minimum earth pressure and
// where it governs under each total of the surcharges.
void PressureRows(ProtocolSection& s, const Soil& soil, double height, const std::vector<PressureState>& states) {
  const PressureChoice& choice = soil.Choice();
  static const char* const kNames[] = {"aktiver Erddruck", "erhöhter aktiver Erddruck", "Erdruhedruck",
                                       "zwischen aktivem und Erdruhedruck"};
  Note(s, std::string("Erddruckansatz: ") + kNames[choice.kind]);
  if (choice.kind == PressureChoice::kIncreased) {
    Row(s, "Erhöhung des aktiven Erddrucks", "e = (1 + p) ea", choice.increase, "%", 1);
  } else if (choice.kind == PressureChoice::kBetween) {
    Row(s, "Anteil des Erdruhedrucks", "e = ea + p (e0 − ea)", choice.increase, "%", 1);
  }
  bool cohesive = false;
  for (size_t i = 0; i < soil.Count(); ++i) {
    Row(s, "Schicht " + std::to_string(i + 1) + ": aktiver Erddruckbeiwert",
        "Ka = cos β (cos β − √(cos²β − cos²φ)) / (cos β + √(cos²β − cos²φ))", soil.Ka(i), "", 3);
    if (choice.kind == PressureChoice::kAtRest || choice.kind == PressureChoice::kBetween) {
      Row(s, "Schicht " + std::to_string(i + 1) + ": Erdruhedruckbeiwert", "K0 = (1 − sin φ)(1 + sin β)", soil.K0(i),
          "", 3);
    }
    if (soil.KaMin(i) <= 0 || choice.kind == PressureChoice::kAtRest) continue;
    const std::string layer = "Schicht " + std::to_string(i + 1);
    Row(s, layer + ": Beiwert des Mindesterddrucks (bindiger Boden, Ersatzreibungswinkel 40°, ohne Kohäsion)",
        "Ka,min = Ka(φ = 40°)", soil.KaMin(i), "", 3);
    for (const PressureState& state : states) {
      const DepthRange range = MinimumGoverns(soil, i, height, state.surcharges);
      if (!range.reached) break;
      cohesive = true;
      const std::string under = layer + " (" + state.title + "): ";
      if (range.Empty()) {
        Note(s, under + "eah = Ka σ'v − 2 c √Ka maßgebend über die ganze Schicht, der Mindesterddruck "
                        "eah,min = Ka,min σ'v nicht.");
      } else {
        Note(s, under + "der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von z = " + Metres(range.from) +
                    " bis z = " + Metres(range.to) + " unter der Oberkante der Erddruckebene" +
                    (range.toBottom ? "." : ", darunter eah = Ka σ'v − 2 c √Ka."));
      }
    }
  }
  if (cohesive) {
    Note(s, "Der Mindesterddruck gilt für die gesamte lotrechte Spannung σ'v mit allen Auflasten, die zusammen "
            "wirken; der Anteil einer Auflast am Erddruck ist die Differenz zweier solcher Summen.");
  }
}

// The mean unit weight of the valley-side soil over the embedment d above
// the base at the depth `base` below the crown, buoyant below its water.
double ValleyUnitWeight(const WallInput& input, double base, double d) {
  if (!(d > 0) || !(input.valley.gamma > 0)) return 0;
  const double top = base - d;
  const double zw = input.waterValley > 0 ? std::clamp(input.waterValley, top, base) : base;
  return (input.valley.gamma * (zw - top) + Buoyant(input.valley) * (base - zw)) / d;
}

// The earth pressure on the base's plane from the soil, the berm and the
// surcharges, and its lever above the base.
void TotalThrust(const Actions& a, WallResult& result) {
  result.activeForce = a.soilThrust.h + a.bermThrust.h;
  double moment = a.soilThrust.moment + a.bermThrust.moment;
  for (const LoadEffect& l : a.loads) {
    result.activeForce += l.thrust;
    moment += l.thrust * l.thrustLever;
  }
  result.activeLever = result.activeForce > 0 ? moment / result.activeForce : 0;
}

void ProfileProtocol(WallResult& result, const char* chapter, const char* title) {
  ProtocolSection s{chapter, title, {}};
  for (size_t i = 0; i + 1 < result.pressure.size(); i += 2) {
    Row(s, "z = " + Metres(result.pressure[i]), "eah(z)", result.pressure[i + 1], "kN/m²");
  }
  result.protocol.push_back(s);
}

// A choice the lists do not hold is taken as the active pressure, an
// increase outside its range as its nearest end; both are reported.
PressureChoice Checked(PressureChoice choice, const char* what, std::vector<std::string>& messages) {
  if (choice.kind < PressureChoice::kActive || choice.kind > PressureChoice::kBetween) {
    messages.push_back(std::string("Unbekannter Erddruckansatz für ") + what + ": aktiver Erddruck angesetzt.");
    return {};
  }
  if (choice.kind != PressureChoice::kIncreased && choice.kind != PressureChoice::kBetween) return {choice.kind, 0};
  const double high = choice.kind == PressureChoice::kBetween ? 100.0 : 1e9;
  const double increase = std::clamp(std::isfinite(choice.increase) ? choice.increase : 0.0, 0.0, high);
  if (increase != choice.increase) {
    messages.push_back(std::string("Erhöhung des Erddrucks für ") + what + " außerhalb des zulässigen Bereichs: " +
                       Format("%.0f %% angesetzt.", increase));
  }
  return {choice.kind, increase};
}

}  // namespace detail

using namespace detail;

double ActiveCoefficient(double phiDegrees, double slopeDegrees) {
  if (!(phiDegrees >= 0)) return -1;
  const double cb = std::cos(Rad(slopeDegrees));
  const double cp = std::cos(Rad(phiDegrees));
  const double radicand = cb * cb - cp * cp;
  if (!(radicand >= 0) || (slopeDegrees != 0 && std::fabs(slopeDegrees) >= phiDegrees)) return -1;
  const double root = std::sqrt(radicand);
  return cb * (cb - root) / (cb + root);
}

double AtRestCoefficient(double phiDegrees, double slopeDegrees) {
  return (1.0 - std::sin(Rad(phiDegrees))) * (1.0 + std::sin(Rad(std::fabs(slopeDegrees))));
}

double PassiveCoefficient(double phiDegrees) {
  const double t = std::tan(Rad(45.0 + phiDegrees / 2.0));
  return t * t;
}

}  // namespace kesucalc
