// Crack-width control without direct calculation, the textbook way of
// EN 1992-1-1 7.3.2 and 7.3.3, per metre of wall or foundation:
// - restraint: the minimum reinforcement As,min = kc k fct,eff Act / sigma_s
//   (7.1), kc = 0.4 with Act = b h/2 for a bending restraint, kc = 1.0 with
//   Act = b h for a centric one (half on each face), k from the thickness;
//   sigma_s is the stress at which the table below permits the limit
//   diameter ds* that the bar diameter stands for:
//     bending (7.6N): ds = ds* (fct,eff / 2.9) kc hcr / (2 (h - d)), hcr = h/2,
//     centric (7.7N): ds = ds* (fct,eff / 2.9) hcr / (8 (h - d)),    hcr = h;
// - loads: the steel stress of the cracked section under the moment of the
//   quasi-permanent combination, the limit diameter of the table for it,
//   modified with the bending form above (kc = 0.4, hcr = h/2); after the
//   German national annex the limit diameter of its Table 7.2DE, modified
//   with its Eq. (7.7.DE); the bar diameter must not exceed it.
#include <algorithm>
#include <cmath>

#include "WallModel.h"

namespace kesucalc {

namespace {

// EN 1992-1-1 Table 7.2N: the largest bar diameter (mm) for crack control
// by the steel stress (N/mm²), for the crack widths 0.4, 0.3 and 0.2 mm
// (0: the table gives no diameter for 0.2 mm at 450 N/mm²). Compared with a
// public reproduction in a national adoption of the standard, which agrees
// except at 280 N/mm² for 0.2 mm (it reads 7 mm, the table as we know it
// 8 mm): so not taken as checked, and no edition is named.
struct TableRow {
  double sigma;
  double ds[3];  // wk = 0.4, 0.3, 0.2 mm
};
constexpr TableRow kLimitDiameters[] = {
    {160, {40, 32, 25}}, {200, {32, 25, 16}}, {240, {20, 16, 12}}, {280, {16, 12, 8}},
    {320, {12, 10, 6}},  {360, {10, 8, 5}},   {400, {8, 6, 4}},    {450, {6, 5, 0}},
};
constexpr double kWidths[3] = {0.4, 0.3, 0.2};

// The table's column for a crack width between 0.2 and 0.4 mm (clamped),
// linear between the printed columns; a row without a value for either of
// the two columns ends the column.
std::vector<TableRow> Column(double width) {
  const double w = std::clamp(width, 0.2, 0.4);
  const int right = w >= 0.3 ? 1 : 2;  // the column of the smaller width
  const int left = right - 1;
  const double t = (kWidths[left] - w) / (kWidths[left] - kWidths[right]);
  std::vector<TableRow> column;
  for (const TableRow& row : kLimitDiameters) {
    if (row.ds[left] <= 0 || (t > 0 && row.ds[right] <= 0)) break;
    const double ds = row.ds[left] + (row.ds[right] - row.ds[left]) * t;
    column.push_back({row.sigma, {ds, 0, 0}});
  }
  return column;
}

constexpr double kTableTensileStrength = 2.9;  // N/mm², the table's fct,eff

// 7.3.2(2): k = 1.0 for h <= 300 mm, 0.65 for h >= 800 mm, linear between.
double ThicknessFactor(double h) { return 1.0 - 0.35 * std::clamp((h - 0.3) / 0.5, 0.0, 1.0); }

}  // namespace

double LimitDiameter(double sigma, double width) {
  const std::vector<TableRow> column = Column(width);
  if (sigma <= column.front().sigma) return column.front().ds[0];
  for (size_t i = 1; i < column.size(); ++i) {
    if (sigma <= column[i].sigma) {
      const double t = (sigma - column[i - 1].sigma) / (column[i].sigma - column[i - 1].sigma);
      return column[i - 1].ds[0] + (column[i].ds[0] - column[i - 1].ds[0]) * t;
    }
  }
  return 0;
}

double StressForDiameter(double dsStar, double width, bool* beyond) {
  const std::vector<TableRow> column = Column(width);
  if (beyond) *beyond = dsStar > column.front().ds[0] || dsStar < column.back().ds[0];
  if (dsStar >= column.front().ds[0]) return column.front().sigma;
  for (size_t i = 1; i < column.size(); ++i) {
    if (dsStar >= column[i].ds[0]) {
      const double t = (column[i - 1].ds[0] - dsStar) / (column[i - 1].ds[0] - column[i].ds[0]);
      return column[i - 1].sigma + (column[i].sigma - column[i - 1].sigma) * t;
    }
  }
  return column.back().sigma;
}

double CrackedSteelStress(double moment, double as, double d, double alphaE, double* neutralAxis) {
  if (as <= 0 || d <= 0 || alphaE <= 0) return 0;
  // Linear-elastic cracked rectangle: x = alpha rho d (-1 + sqrt(1 + 2 / (alpha rho))),
  // lever arm z = d - x/3.
  const double area = as * 1e-4;  // m²/m
  const double ar = alphaE * area / d;
  const double x = ar * d * (-1 + std::sqrt(1 + 2 / ar));
  if (neutralAxis) *neutralAxis = x;
  return std::fabs(moment) / 1000.0 / (area * (d - x / 3.0));  // MN/m² = N/mm²
}

void CrackProof(const CrackInput& input, double h, const double axis[2], const PartMaterials& m,
                SectionResult& section) {
  // The concrete's fctm and Ecm and the steel's Es as their objects give them.
  const double fctEff = input.fctEff > 0 ? input.fctEff : m.fctm;
  const double fyk = m.fyk;
  const double dsBar = input.diameter * std::sqrt(static_cast<double>(std::max(1, input.bundle)));  // (8.14)
  if (!(h > 0) || !(dsBar > 0) || !(fctEff > 0)) return;

  if (input.restraint) {
    CrackRestraintResult& r = section.crackRestraint;
    // The hydration choice belongs to the centric restraint.
    const bool hydration = input.centric && input.hydration;
    r.valid = true;
    r.type = hydration ? "Hydratation" : input.centric ? "zentrischer Zwang" : "Biegezwang";
    r.fctEff = hydration ? fctEff / 2 : fctEff;
    r.kc = input.centric ? 1.0 : 0.4;
    r.k = ThicknessFactor(h);
    r.act = input.centric ? h : h / 2;
    r.moment = input.centric ? 0 : r.fctEff * h * h / 6 * 1000;
    r.dsBar = dsBar;
    const double hcr = input.centric ? h : h / 2;
    for (int f = 0; f < 2; ++f) {
      CrackRestraintResult::Face& face = r.faces[f];
      face.axis = axis[f];
      if (!(face.axis > 0)) continue;
      const double factor = r.fctEff / kTableTensileStrength *
                            (input.centric ? hcr / (8 * face.axis) : r.kc * hcr / (2 * face.axis));
      face.dsLimit = dsBar / factor;
      face.sigma = std::min(StressForDiameter(face.dsLimit, input.width, &face.beyondTable), fyk > 0 ? fyk : 500.0);
      const double total = r.kc * r.k * r.fctEff * r.act / face.sigma * 1e4;  // cm²/m
      face.as = input.centric ? total / 2 : total;
    }
    r.governing = r.faces[1].as > r.faces[0].as ? 2 : 1;
    r.reported = hydration ? r.faces[0].as + r.faces[1].as : r.faces[r.governing - 1].as;
    section.asr1 = r.faces[0].as;
    section.asr2 = r.faces[1].as;
  }

  if (input.load) {
    CrackLoadResult& l = section.crackLoad;
    l.face = section.momentK >= 0 ? 1 : 2;
    l.moment = section.momentK;
    l.as = std::max(section.asMin, l.face == 1 ? std::max(section.as1, section.asr1) : std::max(section.as2, section.asr2));
    l.depth = h - axis[l.face - 1];
    if (!(l.as > 0) || !(l.depth > 0) || !(axis[l.face - 1] > 0) || !(m.es > 0) || !(m.ecm > 0)) return;
    l.valid = true;
    l.fctEff = fctEff;
    // A section whose tensile stress under the quasi-permanent moment stays
    // below the tensile strength does not crack (EN 1992-1-1 7.3.2 (4)):
    // nothing to limit. The strength is the lower of the proof's fct,eff
    // (an input meant for the restraint) and the concrete's fctm, so that a
    // section that cracks at fctm is not taken as uncracked.
    l.fctm = m.fctm;
    l.fctCrack = m.fctm > 0 ? std::min(fctEff, m.fctm) : fctEff;
    l.crackingMoment = l.fctCrack * h * h / 6 * 1000;
    if (std::fabs(l.moment) <= l.crackingMoment) {
      l.uncracked = true;
      l.fulfilled = true;
      return;
    }
    l.es = m.es;
    l.ecm = m.ecm;
    l.alphaE = m.es / m.ecm;
    l.sigma = CrackedSteelStress(l.moment, l.as, l.depth, l.alphaE, &l.neutralAxis);
    const double axisMm = axis[l.face - 1] * 1000;
    if (input.nationalAnnexDe) {
      // DIN EN 1992-1-1/NA (DE) Table 7.2DE: ds* = wk 3.48e6 / sigma_s^2
      // (mm, N/mm²); Eq. (7.7.DE) for loads:
      // ds = ds* sigma_s As / (4 (h - d) b 2.9) >= ds* fct,eff / 2.9.
      l.dsLimit = l.sigma > 0 ? input.width * 3.48e6 / (l.sigma * l.sigma) : 0;
      const double asMm2 = l.as * 100;  // per b = 1000 mm
      l.dsModified = std::max(l.dsLimit * l.sigma * asMm2 / (4 * axisMm * 1000 * kTableTensileStrength),
                              l.dsLimit * fctEff / kTableTensileStrength);
    } else {
      // EN 1992-1-1 Table 7.2N and Eq. (7.6N), bending: kc = 0.4, hcr = h/2.
      // The table ends at 0.2 mm: a smaller width is not proven with it.
      l.widthBelowTable = input.width < 0.2 - 1e-9;
      l.dsLimit = LimitDiameter(l.sigma, input.width);
      l.dsModified = l.dsLimit * fctEff / kTableTensileStrength * 0.4 * (h / 2) / (2 * axis[l.face - 1]);
    }
    l.dsBar = dsBar;
    l.fulfilled = !l.widthBelowTable && l.dsBar <= l.dsModified * (1 + 1e-9);
  }
}

}  // namespace kesucalc
