// Allowable soil pressures of simple foundations from the built-in tables,
// interpolated over the embedment depth.
#include <optional>

#include "BaseData.h"
#include "mathtools.h"

namespace {

// Each row holds the values at the depths 0.5, 1.0, 1.5 and 2.0 m; at
// depth 0 the value is 0.
using Row = double[4];

// Cohesive soil: type 0 has one row; types 1 to 3 one row per consistency.
constexpr Row kCohesiveType0 = {130, 180, 220, 250};
constexpr Row kCohesive[3][3] = {
    {{150, 180, 220, 250}, {220, 280, 330, 370}, {330, 380, 440, 500}},
    {{120, 140, 160, 180}, {170, 210, 250, 280}, {280, 320, 360, 400}},
    {{90, 110, 130, 150}, {140, 180, 210, 230}, {200, 240, 270, 300}},
};

// Non-cohesive soil: table A for the widths 0.5 to 2.0 m, table B for the
// widths 0.5 to 3.0 m.
constexpr Row kTableA[4] = {
    {200, 270, 340, 400}, {300, 370, 440, 500}, {400, 470, 540, 600}, {500, 570, 640, 700}};
constexpr Row kTableB[6] = {{200, 270, 340, 400}, {300, 370, 440, 500}, {330, 360, 390, 420},
                            {280, 310, 340, 360}, {250, 270, 290, 310}, {220, 240, 260, 280}};

double Interpolate(const Row& row, double depth) {
  static constexpr double kDepths[5] = {0.0, 0.5, 1.0, 1.5, 2.0};
  const double values[5] = {0.0, row[0], row[1], row[2], row[3]};
  return InterpolateTable(5, kDepths, values, depth);
}

}  // namespace

bool CBaseData::FillTabulatedBearingPressures(int soilGroup, int cohesiveType, int consistency, double depth,
                                              CDouble* const cells[kBearingPressureCells]) const {
  // Design values: the tables hold characteristic pressures.
  const double factor = (m_nNorm == 1 || (m_nNorm == 30 && m_nLaenderCode == 0)) ? 1.4 : 1.0;
  std::optional<double> results[kBearingPressureCells];
  auto take = [&](int cell, const Row& row) { results[cell] = Interpolate(row, depth) * factor; };

  switch (soilGroup) {
    case 1:
      if (cohesiveType == 0) {
        take(0, kCohesiveType0);
      } else if (cohesiveType >= 1 && cohesiveType <= 3 && consistency >= 0 && consistency <= 2) {
        take(0, kCohesive[cohesiveType - 1][consistency]);
      }
      break;
    case 2:
      for (int i = 0; i < 4; ++i) take(i, kTableA[i]);
      break;
    case 3:
      for (int i = 0; i < 6; ++i) take(i, kTableB[i]);
      for (int i = 0; i < 4; ++i) take(6 + i, kTableA[i]);
      break;
    default:
      break;
  }

  if (soilGroup == 0) return false;
  for (int i = 0; i < kBearingPressureCells; ++i) {
    if (results[i] && cells[i] != nullptr) cells[i]->SetValue(*results[i]);
  }
  return true;
}
