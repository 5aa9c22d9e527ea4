// The concrete design of a cantilever wall: bending of the stem base and of
// the spurs at the faces of the stem, the minimum reinforcement, shear
// without shear reinforcement, and the protocol of the crack proofs
// (Cracks.cpp makes them).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "WallParts.h"

namespace kesucalc {
namespace detail {

// A modulus as the protocol's texts print it, in groups of three digits
// ("200 000").
std::string Grouped(double value) {
  std::string text = Format("%.0f", value);
  for (size_t at = text.size(); at > 3 && std::isdigit(static_cast<unsigned char>(text[at - 4])); at -= 3) {
    text.insert(at - 3, " ");
  }
  return text;
}

std::string SectionName(const std::string& place) {
  return place == "fund/schnitt_a_a"   ? "Schnitt A-A (Sporn talseitig)"
         : place == "fund/schnitt_b_b" ? "Schnitt B-B (Sporn bergseitig)"
                                       : "Schnitt 1-1 (Wandfuß)";
}

// Why a section was not designed: no effective depth (the bars' axis
// distance reaches the section's thickness), or a moment beyond the limit
// of yielding steel.
static std::string NotDesignable(const SectionResult& s) {
  return s.noDepth ? "keine statische Nutzhöhe, d = " + Decimal("%.3f m", s.depth) + " ≤ 0" : "μEd > μEd,lim";
}

// The crack-width proofs of a section for the report's crack chapters.
void CrackProtocol(WallResult& result, const SectionResult& s, const CrackInput& crack, bool wall) {
  if (!crack.load && !crack.restraint) return;
  ProtocolSection p{wall ? "rissewand" : "rissefund", "Rissbreitenbegrenzung " + SectionName(s.place), {}};
  if (s.bendingFailed) {
    Note(p, "Nicht nachgewiesen: der Querschnitt ist nicht bemessbar (" + NotDesignable(s) +
                "), keine Bewehrung ermittelt.");
    result.protocol.push_back(p);
    return;
  }
  Note(p, "Begrenzung der Rissbreite ohne direkte Berechnung (Grenzdurchmesser).");
  if (!crack.restraint) Note(p, "Nur infolge Last: ein Nachweis für Zwang ist nicht gewählt.");
  if (!crack.load) Note(p, "Nur infolge Zwang: ein Nachweis infolge Last ist nicht gewählt.");
  Row(p, "Zulässige Rissbreite", "wk", crack.width, "mm");
  Row(p, "Querschnittsdicke", "h", s.thickness, "m", 3);
  const char* faceName[2] = {wall ? "bergseitig" : "unten", wall ? "talseitig" : "oben"};
  const CrackRestraintResult& r = s.crackRestraint;
  if (r.valid) {
    Note(p, "Zwang: " + r.type + (r.type == "Hydratation" ? " (fct,eff halbiert)" : ""));
    Row(p, "Stabdurchmesser", "ds = ds,geschätzt · √n", r.dsBar, "mm", 1);
    Row(p, "Wirksame Zugfestigkeit", "fct,eff", r.fctEff, "N/mm²");
    Row(p, "Beiwert der Spannungsverteilung", "kc", r.kc, "", 2);
    Row(p, "Beiwert der Querschnittsdicke", "k", r.k, "", 3);
    Row(p, "Zugzone vor der Rissbildung", "Act = b hcr", r.act, "m²/m", 3);
    const std::string modified = r.kc < 1 ? "ds* = ds · 2,9 / fct,eff · 2 (h − d) / (kc hcr)"
                                          : "ds* = ds · 2,9 / fct,eff · 8 (h − d) / hcr";
    for (int f = 0; f < 2; ++f) {
      const CrackRestraintResult::Face& face = r.faces[f];
      const std::string side = std::string("As") + (f == 0 ? "1" : "2") + " (" + faceName[f] + "): ";
      Row(p, side + "Achsabstand", "h − d", face.axis, "m", 3);
      Row(p, side + "Grenzdurchmesser", modified, face.dsLimit, "mm", 1);
      Row(p, side + "Stahlspannung", "σs", face.sigma, "N/mm²", 1);
      if (face.beyondTable) Note(p, side + "Grenzdurchmesser außerhalb der Tabelle, ihr Endwert ist angesetzt.");
      Row(p, side + "Mindestbewehrung", r.kc < 1 ? "As,min = kc k fct,eff Act / σs" : "As,min = kc k fct,eff Act / σs / 2",
          face.as, "cm²/m");
    }
  }
  const CrackLoadResult& l = s.crackLoad;
  if (crack.load && !l.valid) {
    Note(p, "Nachweis nicht eingehalten: keine Bewehrung auf der Zugseite, die Rissbreite infolge Last ist nicht "
            "nachgewiesen.");
  }
  if (l.valid) {
    Note(p, std::string("Last: Zugseite ") + faceName[l.face - 1] + ", quasi-ständige Kombination " +
                s.ruleQuasiPermanent + ".");
    if (l.fctm > 0) {
      Note(p, "Ob der Querschnitt reißt, entscheidet die kleinere Zugfestigkeit: fct,eff der Eingabe oder fctm des "
              "Betons.");
    }
    Row(p, "Moment (quasi-ständig)", "Mqs = M(G + ψ2 Q)", l.moment, "kNm/m");
    Row(p, "Wirksame Zugfestigkeit", "fct,eff", l.fctEff, "N/mm²");
    if (l.fctm > 0) Row(p, "Mittlere Zugfestigkeit des Betons", "fctm", l.fctm, "N/mm²");
    Row(p, "Zugfestigkeit für die Rissbildung", l.fctm > 0 ? "fct = min(fct,eff; fctm)" : "fct = fct,eff", l.fctCrack,
        "N/mm²");
    Row(p, "Rissmoment", "Mcr = fct b h² / 6", l.crackingMoment, "kNm/m");
    if (l.uncracked) {
      Note(p, "Nachweis eingehalten: Querschnitt ungerissen (|Mqs| ≤ Mcr), keine Rissbreite zu begrenzen.");
      result.protocol.push_back(p);
      return;
    }
    Row(p, "Vorhandene Bewehrung der Zugseite", "As = max(As,Biegung; As,min)", l.as, "cm²/m");
    Row(p, "Nutzhöhe", "d", l.depth, "m", 3);
    Row(p, "Elastizitätsmodul des Betonstahls", "Es", l.es, "N/mm²", 0);
    Row(p, "Elastizitätsmodul des Betons (Sekante)", "Ecm", l.ecm, "N/mm²", 0);
    Row(p, "Verhältnis der E-Moduln", "αe = Es / Ecm", l.alphaE, "", 2);
    Row(p, "Druckzonenhöhe im Zustand II", "x = αe ρ d (−1 + √(1 + 2 / (αe ρ)))", l.neutralAxis, "m", 4);
    Row(p, "Stahlspannung", "σs = Mqs / (As (d − x/3))", l.sigma, "N/mm²", 1);
    if (crack.nationalAnnexDe) {
      Row(p, "Grenzdurchmesser (Tabelle 7.2DE)", "ds* = wk · 3,48·10⁶ / σs²", l.dsLimit, "mm", 1);
      Row(p, "Modifizierter Grenzdurchmesser (7.7.DE)",
          "ds,max = ds* · σs As / (4 (h − d) b · 2,9) ≥ ds* · fct,eff / 2,9", l.dsModified, "mm", 1);
    } else {
      Row(p, "Grenzdurchmesser (Tabelle 7.2N)", "ds*(σs, wk)", l.dsLimit, "mm", 1);
      Row(p, "Modifizierter Grenzdurchmesser (7.6N)", "ds,max = ds* · fct,eff / 2,9 · kc hcr / (2 (h − d))",
          l.dsModified, "mm", 1);
    }
    Row(p, "Stabdurchmesser", "ds = ds,geschätzt · √n", l.dsBar, "mm", 1);
    if (l.widthBelowTable) {
      Note(p, "Nachweis nicht eingehalten: Rissbreite unter 0,2 mm, Tabelle 7.2N gilt dafür nicht.");
    } else {
      Note(p, l.fulfilled ? "Nachweis eingehalten: ds ≤ ds,max." : "Nachweis nicht eingehalten: ds > ds,max.");
    }
  }
  result.protocol.push_back(p);
}

// The minimum reinforcement and the shear resistance without shear
// reinforcement of a designed section (1 m wide, thickness and effective
// depth of the section, its bending reinforcement on the face in tension).
// - Minimum reinforcement: EN 1992-1-1 9.2.1.1 (1), Eq. (9.1N):
//   As,min = 0.26 fctm / fyk b d >= 0.0013 b d; after the German national
//   annex (NA(DE) to 9.2.1.1 (1)) the robustness reinforcement for the
//   cracking moment, As,min = fctm b h^2 / 6 / (fyk 0.9 d).
// - Shear: EN 1992-1-1 6.2.2 (1), Eq. (6.2a/b) without axial force:
//   VRd,c = CRd,c k (100 rho_l fck)^(1/3) b d >= vmin b d,
//   k = 1 + sqrt(200 / d) <= 2 (d in mm), rho_l <= 0.02, CRd,c = 0.18 / gc
//   (NA(DE): 0.15 / gc), vmin = 0.035 k^1.5 fck^0.5 (NA(DE): 0.0525 / gc
//   k^1.5 fck^0.5 for d <= 600 mm, 0.0375 / gc ... for d > 800 mm, linear
//   between), gc = 1.5 (2.4.2.4, Table 2.1N). The shear force is taken at the
//   face of the support (on the safe side of the reduction of 6.2.1 (8)).
void SectionChecks(SectionResult& s, const PartMaterials& m, bool nationalAnnexDe, double shear,
                   const std::string& rule) {
  const double d = s.depth, h = s.thickness;
  const double fck = m.fck, fyk = m.fyk, fctm = m.fctm;  // fctm as the concrete's object gives it
  if (!(d > 0) || !(h > 0) || !(fck > 0) || !(fyk > 0) || !(fctm > 0)) return;
  s.asMin = nationalAnnexDe ? fctm * h * h / 6.0 / (fyk * 0.9 * d) * 1e4
                            : std::max(0.26 * fctm / fyk * d, 0.0013 * d) * 1e4;  // cm²/m
  // Shear needs the longitudinal reinforcement that a failed bending design
  // does not give.
  if (s.bendingFailed) return;
  constexpr double kGammaC = 1.5;
  const double dmm = d * 1000;
  s.shearK = std::min(2.0, 1.0 + std::sqrt(200.0 / dmm));
  const double as = std::max({s.as1, s.as2, s.asMin});
  s.rhoL = std::min(0.02, as * 1e-4 / d);
  const double cRdc = (nationalAnnexDe ? 0.15 : 0.18) / kGammaC;
  double vmin = 0.035 * std::pow(s.shearK, 1.5) * std::sqrt(fck);
  if (nationalAnnexDe) {
    const double low = 0.0525 / kGammaC, high = 0.0375 / kGammaC;
    const double f = dmm <= 600 ? low : dmm >= 800 ? high : low + (high - low) * (dmm - 600) / 200;
    vmin = f * std::pow(s.shearK, 1.5) * std::sqrt(fck);
  }
  s.vMin = vmin;
  const double v = std::max(cRdc * s.shearK * std::cbrt(100 * s.rhoL * fck), vmin);  // N/mm²
  s.shearResistance = v * dmm;  // kN/m (N/mm² x mm x 1000 mm / 1000)
  s.shear = shear;
  s.shearRule = rule;
  s.shearUtilisation = s.shearResistance > 0 ? shear / s.shearResistance : 0;
}

// A load whose horizontal force acts on the stem at its depth: a line load,
// or a partial-area load behind the wall.
bool HorizontalOnPlane(const WallLoad& load) {
  return load.h != 0 && (load.kind == 3 || (load.kind == 2 && !(load.side == 0 && load.x < 0)));
}

void DesignCantilever(const WallInput& input, Body body, const Actions& a, WallResult& result) {
  const double hw = input.wallHeight;
  const double bv = input.toeWidth, bm = input.midWidth, bh = input.heelWidth;
  const double dv = input.toeThickness, dm = input.midThickness, dh = input.heelThickness;
  const BermLoad berm = BermOf(input);
  const double width = bv + bm + bh;
  const double depth = hw + dm;      // crown to base
  const double heelStart = bv + bm;  // back face of the stem
  const double tanBeta = std::tan(Rad(input.terrainSlope));
  const Soil hill(input.layers, input.terrainSlope, -1);
  const Soil valley({{1e9, input.valley.gamma, input.valley.phi, input.valley.cohesion, input.valley.gammaBuoyant}}, 0,
                    -1);

  // Reinforcement: the stem base and the spurs at the faces of the stem,
  // under the design values of every combination; the largest moment governs.
  const std::vector<Combination> combinations = DesignCombinations(input);
  Actions ad = a;
  if (!(input.wallDesign == input.stability)) {
    body.pressure = input.wallDesign;
    ad = Characteristic(input, body, nullptr);
  }
  auto design = [&](const char* place, double moment, double momentK, double d, const PartMaterials& m,
                    const std::string& rule, const std::string& ruleK) {
    // Without its materials' values a part is not designed; the reader
    // says why it is not proven.
    if (!(m.fck > 0) || !(m.fyk > 0) || !(m.es > 0) || !(m.fctm > 0)) return;
    SectionResult section;
    section.place = place;
    section.moment = moment;
    section.momentK = momentK;
    section.ruleQuasiPermanent = ruleK;
    section.depth = d;
    section.rule = rule;
    if (d > 0) section.mu = std::fabs(moment) / 1000.0 / (d * d * 0.85 * m.fck / 1.5);
    section.muLimit = BendingLimit(m.fyk, m.es);
    const double as = BendingReinforcement(std::fabs(moment), d, m.fck, m.fyk, m.es);
    if (!(d > 0)) {
      // Without effective depth there is no related moment to compare.
      section.bendingFailed = true;
      section.noDepth = true;
      result.messages.push_back(
          "Querschnitt nicht bemessbar (" + NotDesignable(section) +
          ": der Achsabstand der Bewehrung lässt keinen Querschnitt übrig): " + SectionName(place) + ".");
    } else if (as < 0) {
      section.bendingFailed = true;
      result.messages.push_back("Querschnitt nicht bemessbar (μEd = " + Decimal("%.3f", section.mu) + " > μEd,lim = " +
                                Decimal("%.3f", section.muLimit) + ", der Betonstahl erreicht die Streckgrenze nicht): " +
                                SectionName(place) + ".");
    } else if (moment >= 0) {
      section.as1 = as;
    } else {
      section.as2 = as;
    }
    result.sections.push_back(section);
  };
  // Spur moments at the stem faces; positive stretches the bottom face.
  // The shear forces at the stem faces come along (magnitudes). A variable
  // area load on the heel is checked as entered and only behind the heel
  // (its earth pressure without its weight there), as for the base.
  double toeShear = 0, heelShear = 0;
  const bool twoArrangements = VariableOnHeel(input, a);
  auto spurMoments = [&](const Effect& ed, double gG, const Combination* c, double& toe, double& heel,
                         int arrangement) {
    const double xr = ed.v > 0 ? ed.m / ed.v : width / 2;
    const double u0 = kGammaWater * a.waterValley, ub = kGammaWater * a.waterHill;
    auto upward = [&](double x) { return PressureAt(x, ed.v, xr, width) + gG * (u0 + (ub - u0) * x / width); };
    toe = 0;
    heel = 0;
    double toeV = 0, heelV = 0;
    if (bv > 0) {
      const double dx = bv / kSteps;
      for (int k = 0; k < kSteps; ++k) {
        const double x = (k + 0.5) * dx;
        const double t = dv + (dm - dv) * x / bv;
        const double h = std::max(0.0, depth - t - input.valleyDepth);
        const double soil =
            input.valley.gamma > 0
                ? valley.Weight(h, input.waterValley > 0 ? input.waterValley - input.valleyDepth : -1, true)
                : 0;
        toe += (upward(x) - gG * (input.foundationGamma * t + soil)) * dx * (bv - x);
        toeV += (upward(x) - gG * (input.foundationGamma * t + soil)) * dx;
      }
    }
    if (bh > 0) {
      const double dx = bh / kSteps;
      for (int k = 0; k < kSteps; ++k) {
        const double x = heelStart + (k + 0.5) * dx;
        const double top = -(x - heelStart) * tanBeta;
        const double t = dm + (dh - dm) * (x - heelStart) / bh;
        const double h = std::max(0.0, depth - t - top);
        double down = gG * (input.foundationGamma * t + hill.Weight(h, input.waterHill > 0 ? input.waterHill - top : -1, true));
        down += gG * berm.At(x - heelStart);
        for (const WallLoad& load : input.loads) {
          const double f = c ? FactorOf(input, *c, load.action) : (IsPermanent(input, load.action) ? 1.0 : 0.0);
          if (arrangement == kBehindHeel && !IsPermanent(input, load.action)) continue;
          if (load.kind == 1 && load.side == 1) down += f * load.v;
          if (load.kind == 2 && x >= heelStart + load.x && x <= heelStart + load.x + load.b) down += f * load.v;
        }
        heel -= (down - upward(x)) * dx * (x - heelStart);
        heelV += (down - upward(x)) * dx;
      }
    }
    toeShear = std::fabs(toeV);
    heelShear = std::fabs(heelV);
  };
  // The stem: earth pressure, berm and water on its back face over its height.
  const Soil stemSoil(input.layers, input.terrainSlope, input.waterHill > 0 ? input.waterHill : -1, input.wallDesign);
  const Thrust stemThrust = Integrate(stemSoil, 0, hw);
  const Thrust stemBerm = BermThrust(stemSoil, berm, 0, hw, stemThrust);
  const double stemWater = input.waterHill > 0 && hw > input.waterHill ? kGammaWater * std::pow(hw - input.waterHill, 3) / 6.0 : 0;
  const double stemPermanent = stemThrust.moment + stemBerm.moment + stemWater;
  const double stemWaterForce =
      input.waterHill > 0 && hw > input.waterHill ? kGammaWater * std::pow(hw - input.waterHill, 2) / 2.0 : 0;
  const double stemPermanentShear = stemThrust.h + stemBerm.h + stemWaterForce;
  // The earth pressure of the surcharges a combination takes, acting
  // together with the soil and the berm: each one's share (the difference
  // of two totals, see Characteristic) times its factor; without a
  // combination the permanent ones.
  const std::vector<Surcharge> stemBase = BermOnPlane(stemSoil, berm, 0);
  const std::vector<std::pair<int, double>> stemSurcharges = SurchargesByAction(input);
  auto factorIn = [&](const Combination* c, int action) {
    return c ? FactorOf(input, *c, action) : (IsPermanent(input, action) ? 1.0 : 0.0);
  };
  auto stemEarth = [&](const Combination* c) {
    std::vector<double> q, f;
    for (const auto& [action, value] : stemSurcharges) {
      if (factorIn(c, action) == 0 || value == 0) continue;
      q.push_back(value);
      f.push_back(factorIn(c, action));
    }
    const std::vector<Thrust> totals = Totals(stemSoil, hw, stemBase, q);
    Thrust t;
    for (size_t k = 0; k < q.size(); ++k) {
      t.h += f[k] * (totals[k + 1].h - totals[k].h);
      t.moment += f[k] * (totals[k + 1].moment - totals[k].moment);
    }
    return t;
  };
  // The shear force at the stem base of a combination.
  auto stemShear = [&](const Combination& c) {
    double v = PermanentFactor(input, c) * stemPermanentShear + stemEarth(&c).h;
    for (const WallLoad& load : input.loads) {
      const double f = FactorOf(input, c, load.action);
      if (f != 0 && HorizontalOnPlane(load) && load.y >= 0 && load.y < hw) v += f * load.h;
    }
    return std::fabs(v);
  };
  auto stemLoads = [&](const Combination* c) {
    double m = stemEarth(c).moment;
    for (const WallLoad& load : input.loads) {
      const double f = factorIn(c, load.action);
      if (f == 0) continue;
      if (HorizontalOnPlane(load) && load.y >= 0 && load.y < hw) m += f * load.h * (hw - load.y);
      if (load.kind == 3) m += f * load.m;
    }
    return m;
  };
  // The crack proofs take the quasi-permanent combination G + psi2 Q
  // (EN 1992-1-1 7.3.1 (5) with the note of 7.3.1 and EN 1990 6.5.3 (2) c),
  // Eq. (6.16b)), the largest of those the position generated; without one,
  // the permanent actions.
  // The rule of a combination with the arrangement of the variable area
  // loads where both were checked.
  auto ruleOf = [&](const Combination& c, int arrangement) {
    return twoArrangements ? c.rule + "; " + ArrangementName(arrangement) : c.rule;
  };
  double toeK = 0, heelK = 0, stemK = 0;
  std::string ruleToeK, ruleHeelK, ruleStemK;
  bool quasiPermanent = false;
  for (const Combination& c : input.combinations) {
    if (c.kind.find("quasi") == std::string::npos || c.factors.empty()) continue;
    quasiPermanent = true;
    for (const int arrangement : {kOnHeel, kBehindHeel}) {
      if (arrangement == kBehindHeel && !twoArrangements) continue;
      double toe = 0, heel = 0;
      spurMoments(Design(input, ad, c, arrangement), PermanentFactor(input, c), &c, toe, heel, arrangement);
      if (ruleToeK.empty() || std::fabs(toe) > std::fabs(toeK)) toeK = toe, ruleToeK = ruleOf(c, arrangement);
      if (ruleHeelK.empty() || std::fabs(heel) > std::fabs(heelK)) heelK = heel, ruleHeelK = ruleOf(c, arrangement);
    }
    const double stem = PermanentFactor(input, c) * stemPermanent + stemLoads(&c);
    if (ruleStemK.empty() || std::fabs(stem) > std::fabs(stemK)) stemK = stem, ruleStemK = c.rule;
  }
  if (!quasiPermanent) {
    spurMoments(CharacteristicSum(input, ad, false), 1.0, nullptr, toeK, heelK, kOnHeel);
    stemK = stemPermanent + stemLoads(nullptr);
    ruleToeK = ruleHeelK = ruleStemK = "ständige Einwirkungen";
    if (input.crackWall.load || input.crackFoundation.load) {
      result.messages.push_back("Keine quasi-ständige Kombination erzeugt: Rissnachweis infolge Last mit den "
                                "ständigen Einwirkungen allein.");
    }
  }
  double bestToe = 0, bestHeel = 0, bestStem = 0;
  std::string ruleToe, ruleHeel, ruleStem;
  std::pair<double, std::string> shearToe{0, ""}, shearHeel{0, ""}, shearStem{0, ""};
  for (const Combination& c : combinations) {
    const double gG = PermanentFactor(input, c);
    for (const int arrangement : {kOnHeel, kBehindHeel}) {
      if (arrangement == kBehindHeel && !twoArrangements) continue;
      double toe = 0, heel = 0;
      spurMoments(Design(input, ad, c, arrangement), gG, &c, toe, heel, arrangement);
      if (std::fabs(toe) > std::fabs(bestToe)) bestToe = toe, ruleToe = ruleOf(c, arrangement);
      if (std::fabs(heel) > std::fabs(bestHeel)) bestHeel = heel, ruleHeel = ruleOf(c, arrangement);
      if (toeShear > shearToe.first) shearToe = {toeShear, ruleOf(c, arrangement)};
      if (heelShear > shearHeel.first) shearHeel = {heelShear, ruleOf(c, arrangement)};
    }
    const double stem = gG * stemPermanent + stemLoads(&c);
    if (std::fabs(stem) > std::fabs(bestStem)) bestStem = stem, ruleStem = c.rule;
    const double v = stemShear(c);
    if (v > shearStem.first) shearStem = {v, c.rule};
  }
  auto depthFor = [&](double moment) {
    return dm - (moment >= 0 ? input.coverFoundationBottom : input.coverFoundationTop);
  };
  if (bv > 0) {
    design("fund/schnitt_a_a", bestToe, toeK, depthFor(bestToe), input.foundationMaterials, ruleToe,
           ruleToeK);
  }
  if (bh > 0) {
    design("fund/schnitt_b_b", bestHeel, heelK, depthFor(bestHeel), input.foundationMaterials, ruleHeel,
           ruleHeelK);
  }
  design("wand/abschnitt1", bestStem, stemK, input.wallBottom - input.coverWall, input.wallMaterials, ruleStem,
         ruleStemK);

  // Minimum reinforcement and shear without shear reinforcement in every
  // designed section. The reinforcement handed back for the face in tension
  // is the one the section requires: the larger of the bending design and
  // the minimum, which keeps its own field.
  for (SectionResult& s : result.sections) {
    const bool wall = s.place.rfind("wand", 0) == 0;
    const std::pair<double, std::string>& v =
        wall ? shearStem : s.place == "fund/schnitt_a_a" ? shearToe : shearHeel;
    s.thickness = wall ? input.wallBottom : dm;
    SectionChecks(s, wall ? input.wallMaterials : input.foundationMaterials, input.nationalAnnexDe, v.first,
                  v.second);
    s.asBending = s.moment >= 0 ? s.as1 : s.as2;
    if (!s.bendingFailed) (s.moment >= 0 ? s.as1 : s.as2) = std::max(s.asBending, s.asMin);
    if (s.bendingFailed) {
      const CrackInput& crack = wall ? input.crackWall : input.crackFoundation;
      result.messages.push_back(std::string("Querkraft") + (crack.load || crack.restraint ? " und Rissbreite" : "") +
                                " nicht nachgewiesen, der Querschnitt ist nicht bemessbar: " + SectionName(s.place) +
                                ".");
    }
    if (s.shearUtilisation > 1.0) {
      result.messages.push_back("Querkrafttragfähigkeit ohne Querkraftbewehrung nicht ausreichend: " +
                                SectionName(s.place) + ".");
    }
  }

  // Crack widths where the position asks for them, on the sections just
  // designed.
  for (SectionResult& s : result.sections) {
    const bool wall = s.place.rfind("wand", 0) == 0;
    const CrackInput& crack = wall ? input.crackWall : input.crackFoundation;
    s.thickness = wall ? input.wallBottom : dm;
    if (!crack.load && !crack.restraint) continue;
    // Without a bending design there is no reinforcement to prove.
    if (s.bendingFailed) continue;
    const double axis[2] = {wall ? input.coverWall : input.coverFoundationBottom,
                            wall ? (input.coverWallValley > 0 ? input.coverWallValley : input.coverWall)
                                 : input.coverFoundationTop};
    CrackInput asked = crack;
    asked.nationalAnnexDe = input.nationalAnnexDe;
    CrackProof(asked, s.thickness, axis, wall ? input.wallMaterials : input.foundationMaterials, s);
    if (crack.load && !s.crackLoad.valid) {
      result.messages.push_back("Rissnachweis infolge Last ohne Bewehrung auf der Zugseite nicht geführt: " +
                                SectionName(s.place) + ".");
    } else if (crack.load && !s.crackLoad.fulfilled) {
      result.messages.push_back("Rissnachweis infolge Last nicht eingehalten (Stabdurchmesser größer als der "
                                "modifizierte Grenzdurchmesser): " + SectionName(s.place) + ".");
    }
  }

  ProtocolSection stemForces{"schnittgroessen_wand", "Charakteristische Schnittgrößen am Wandfuß", {}};
  PressureRows(stemForces, stemSoil, hw,
               PressureStates(stemBase, stemSurcharges));
  Row(stemForces, "Erddruck aus Boden am Wandfuß", "Eah,w", stemThrust.h, "kN/m");
  if (stemBerm.h != 0) Row(stemForces, "Erddruck aus Berme am Wandfuß", "ΔEah,w", stemBerm.h, "kN/m");
  Row(stemForces, berm.q > 0 ? "Moment aus Boden, Berme und Wasser" : "Moment aus Boden und Wasser", "Mk,G",
      stemPermanent, "kNm/m");
  {
    // Each surcharge's moment: the difference of two totals, as the
    // combinations take it.
    std::vector<double> q;
    std::vector<int> actions;
    for (const auto& [action, value] : stemSurcharges) {
      if (value == 0) continue;
      q.push_back(value);
      actions.push_back(action);
    }
    const std::vector<Thrust> totals = Totals(stemSoil, hw, stemBase, q);
    if (!q.empty()) {
      Row(stemForces, berm.q > 0 ? "Moment aus dem Erddruck von Boden und Berme" : "Moment aus dem Erddruck des Bodens",
          "Mk,E", totals[0].moment, "kNm/m", 3);
    }
    std::string before = "Mk,E";
    double sum = 0;
    for (size_t k = 0; k < q.size(); ++k) {
      sum += q[k];
      const std::string name = ActionName(input, actions[k]), total = "Mk,E(Σq = " + Decimal("%.2f", sum) + ")";
      Row(stemForces,
          "Moment aus dem Erddruck von Boden" + std::string(berm.q > 0 ? ", Berme" : "") + " und Auflasten bis (" +
              name + "), Σq = " + Decimal("%.2f", sum) + " kN/m²",
          total, totals[k + 1].moment, "kNm/m", 3);
      Row(stemForces, "Moment aus Auflast (" + name + ")", "ΔMk = " + total + " − " + before,
          totals[k + 1].moment - totals[k].moment, "kNm/m", 3);
      before = total;
    }
  }
  {
    // Every load with the factor 1, the variable surcharges included.
    Combination all;
    for (const WallLoad& load : input.loads) all.factors.emplace_back(load.action, 1.0);
    const double loads = stemLoads(&all);
    Row(stemForces, "Moment aus den Lasten (Auflasten, Linienlasten)", "Mk,L", loads, "kNm/m");
    Row(stemForces, "Moment aus allen Einwirkungen (charakteristisch)", "Mk,Q = Mk,G + Mk,L", stemPermanent + loads,
        "kNm/m");
  }
  result.protocol.push_back(stemForces);
  std::vector<float> stemProfile;
  Integrate(stemSoil, 0, hw, &stemProfile);
  ProtocolSection stemListing{"erddruck_wand", "Erddruck auf den Wandrücken (Boden)", {}};
  for (size_t i = 0; i + 1 < stemProfile.size(); i += 2) {
    Row(stemListing, "z = " + Metres(stemProfile[i]), "eah(z)", stemProfile[i + 1], "kN/m²");
  }
  result.protocol.push_back(stemListing);
  for (const SectionResult& s : result.sections) {
    const bool wall = s.place.rfind("wand", 0) == 0;
    ProtocolSection section{wall ? "wand" : "fundament", SectionName(s.place), {}};
    Note(section, "Maßgebende Kombination: " + s.rule);
    // The materials the design used, as the position names them.
    const std::string& concrete = wall ? input.concreteWall : input.concreteFoundation;
    const std::string& steel = wall ? input.steelWall : input.steelFoundation;
    Note(section, "Baustoffe der Bemessung: Beton " + (concrete.empty() ? std::string("(ohne Angabe)") : concrete) +
                      ", Betonstahl " + (steel.empty() ? std::string("(ohne Angabe)") : steel) + ".");
    const PartMaterials& m = wall ? input.wallMaterials : input.foundationMaterials;
    Row(section, "Charakteristische Betondruckfestigkeit", "fck", m.fck, "N/mm²", 0);
    Row(section, "Mittelwert der zentrischen Zugfestigkeit", "fctm", m.fctm, "N/mm²", 2);
    Row(section, "Streckgrenze des Betonstahls", "fyk", m.fyk, "N/mm²", 0);
    Row(section, "Elastizitätsmodul des Betonstahls", "Es", m.es, "N/mm²", 0);
    Row(section, "Bemessungsmoment", "MEd", s.moment, "kNm/m");
    Row(section, "Statische Nutzhöhe", "d", s.depth, "m", 3);
    Row(section, "Betondruckfestigkeit", "fcd = 0,85 fck / 1,5", 0.85 * m.fck / 1.5, "N/mm²");
    if (s.noDepth) {
      // No related moment and no utilisation: the check is not made.
      Note(section, "Nicht nachgewiesen: der Querschnitt ist nicht bemessbar (" + NotDesignable(s) +
                        ", der Achsabstand der Bewehrung lässt keinen Querschnitt übrig); keine Bewehrung ermittelt.");
    } else {
      Row(section, "Bezogenes Moment", "μEd = MEd / (b d² fcd)", s.mu, "", 4);
      // The limit of the stress block's design with yielding steel; the
      // constants as at BendingLimit.
      Row(section, "Grenze für fließenden Betonstahl", "μEd,lim = ω (1 − ω/2), ω = 0,8 εcu3 / (εcu3 + fyd / Es)",
          s.muLimit, "", 4);
      UtilisationRow(section, "Ausnutzungsgrad Biegung", "μ = μEd / μEd,lim", s.muLimit > 0 ? s.mu / s.muLimit : 0);
    }
    if (s.bendingFailed && !s.noDepth) {
      Note(section, "Querschnitt nicht bemessbar: μEd > μEd,lim, die Druckzone ist so hoch, dass der Betonstahl die "
                    "Streckgrenze nicht erreicht (εcu3 = 3,5 ‰, Es = " + Grouped(m.es) +
                    " N/mm²); keine Bewehrung ermittelt.");
    } else if (!s.bendingFailed) {
      Row(section, s.moment >= 0 ? "Bewehrung As1" : "Bewehrung As2", "As = ω b d fcd / fyd", s.asBending, "cm²/m");
    }
    if (s.asMin > 0) {
      Row(section, "Mindestbewehrung (Robustheit)",
          input.nationalAnnexDe ? "As,min = fctm b h² / 6 / (fyk 0,9 d)" : "As,min = 0,26 fctm / fyk b d ≥ 0,0013 b d",
          s.asMin, "cm²/m");
    }
    if (!s.bendingFailed) {
      Row(section, s.moment >= 0 ? "Erforderliche Bewehrung As1" : "Erforderliche Bewehrung As2",
          "As,erf = max(As; As,min)", s.moment >= 0 ? s.as1 : s.as2, "cm²/m");
    }
    if (s.shearResistance > 0) {
      Note(section, "Querkraft ohne Querkraftbewehrung, maßgebende Kombination: " + s.shearRule);
      Row(section, "Querkraft", "VEd", s.shear, "kN/m");
      Row(section, "Maßstabsfaktor", "k = 1 + √(200 / d) ≤ 2", s.shearK, "", 3);
      Row(section, "Längsbewehrungsgrad", "ρl = As / (b d) ≤ 0,02", s.rhoL, "", 4);
      Row(section, "Mindestquerkrafttragfähigkeit", "vmin", s.vMin, "N/mm²", 3);
      Row(section, "Querkrafttragfähigkeit",
          input.nationalAnnexDe ? "VRd,c = 0,15/γc k (100 ρl fck)^(1/3) b d ≥ vmin b d"
                                : "VRd,c = 0,18/γc k (100 ρl fck)^(1/3) b d ≥ vmin b d",
          s.shearResistance, "kN/m");
      UtilisationRow(section, "Ausnutzungsgrad Querkraft", "μ = VEd / VRd,c", s.shearUtilisation);
    }
    result.protocol.push_back(section);
    if (s.bendingFailed) {
      // Its own check, so that the verdict names it.
      ProtocolSection shear{section.chapter, "Querkraft " + SectionName(s.place), {}};
      Note(shear, "Nicht nachgewiesen: der Querschnitt ist nicht bemessbar (" + NotDesignable(s) +
                      "), keine Längsbewehrung ermittelt.");
      result.protocol.push_back(shear);
    }
  }
  for (const SectionResult& s : result.sections) {
    const bool wall = s.place.rfind("wand", 0) == 0;
    CrackInput crack = wall ? input.crackWall : input.crackFoundation;
    crack.nationalAnnexDe = input.nationalAnnexDe;
    CrackProtocol(result, s, crack, wall);
  }
}

}  // namespace detail

using namespace detail;

// The rectangular stress block carries fcd over the depth lambda x of the
// compression zone, lambda = 0.8 for fck <= 50 N/mm² (EN 1992-1-1 3.1.7 (3),
// Eq. (3.19), eta = 1.0 by Eq. (3.21)); with omega = lambda x / d the
// equilibrium gives mu = omega (1 - omega / 2) and As = omega b d fcd / fyd.
// That As assumes the steel yields. By strain compatibility (plane sections)
// the steel strain is eps_s = eps_cu (d - x) / x with eps_cu3 = 3.5 per mille
// (EN 1992-1-1 Table 3.1, fck <= 50 N/mm²); it reaches eps_yd = fyd / Es,
// Es the modulus the steel's object gives, while
//   x / d <= eps_cu / (eps_cu + eps_yd),
// which for B500 with Es = 200 000 N/mm² (EN 1992-1-1 3.2.7 (4), the
// catalogue's value; fyd = 434.8 N/mm², eps_yd = 2.174 per mille) is 0.617
// and mu_lim = 0.372. Beyond it the design of the block would put a steel stress
// into As that the steel does not reach: the section is not designed.
double BendingLimit(double fyk, double es) {
  constexpr double kEpsCu = 3.5e-3, kLambda = 0.8;
  if (!(es > 0)) return 0;
  const double epsYd = fyk / 1.15 / es;
  const double omega = kLambda * kEpsCu / (kEpsCu + epsYd);
  return omega * (1.0 - omega / 2.0);
}

double BendingReinforcement(double moment, double effectiveDepth, double fck, double fyk, double es) {
  if (moment <= 0) return 0;
  if (effectiveDepth <= 0 || fck <= 0 || fyk <= 0 || !(es > 0)) return -1;
  const double fcd = 0.85 * fck / 1.5;  // N/mm² = MN/m²
  const double fyd = fyk / 1.15;
  const double mu = moment / 1000.0 / (effectiveDepth * effectiveDepth * fcd);
  if (mu > BendingLimit(fyk, es)) return -1;
  const double omega = 1.0 - std::sqrt(1.0 - 2.0 * mu);
  return omega * effectiveDepth * fcd / fyd * 1e4;
}

}  // namespace kesucalc

namespace kesucalc::detail {

// The axis distance of a bar is at least the nominal cover plus half the
// bar (EN 1992-1-1 4.4.1.1; the clause as we know it, not checked against
// the published text), the axis distance the exposure classes give: a
// smaller input is raised to it for the design and the crack proofs, and
// the note says so.
void CapAxisDistances(WallInput& input, std::vector<std::string>& messages) {
  if (input.variant != "G1") return;
  if (!(input.coverWallValley > 0)) input.coverWallValley = input.coverWall;
  struct Axis {
    double* axis;
    double needed;
    const char* what;
  };
  const Axis axes[] = {
      {&input.coverWall, input.exposureAxisWall, "Wand bergseitig"},
      {&input.coverWallValley, input.exposureAxisWall, "Wand talseitig"},
      {&input.coverFoundationBottom, input.exposureAxisFoundation, "Fundament unten"},
      {&input.coverFoundationTop, input.exposureAxisFoundation, "Fundament oben"},
  };
  for (const Axis& a : axes) {
    const double needed = a.needed;
    if (needed > 0 && *a.axis > 0 && *a.axis < needed - 1e-9) {
      messages.push_back(std::string("Achsabstand ") + a.what + " " + Decimal("%.1f cm", *a.axis * 100) +
                         " (Eingabe) kleiner als cnom + ds/2 = " + Decimal("%.1f cm", needed * 100) +
                         "; angesetzt ist " + Decimal("%.1f cm", needed * 100) + ".");
      *a.axis = needed;
    }
  }
}

}  // namespace kesucalc::detail
