// Input values as the sketches draw them. Every edit is drawn before it is
// checked, so a value from a damaged file or a broken formula must still
// give finite coordinates: a non-finite value is taken as not entered, a
// length is kept within what a drawing can hold, and an angle stays short
// of the right angle where its tangent would run away.
#pragma once

#include <algorithm>
#include <cmath>

#include "mathtools.h"

namespace kesu_drawings {

inline constexpr double kLargestLength = 1.0e4;  // m
inline constexpr double kSteepestAngle = 89.0;   // degrees

inline double SketchLength(double value) {
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, -kLargestLength, kLargestLength);
}

// Degrees in, radians out.
inline double SketchAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  return DegToRad(std::clamp(degrees, -kSteepestAngle, kSteepestAngle));
}

}  // namespace kesu_drawings

#include <vector>

#include "KesuData.h"

namespace kesu_drawings {

// One soil layer as the sketches draw it: thickness and unit weight as
// entered, wall thickness at its bottom and back-face shift in metres.
struct SketchLayer {
  double sd;
  double gamma;
  double wdu;
  double deltax;
  // Unit weights of 0 or less mean no soil.
  bool HasSoil() const { return gamma > 0; }
};

inline std::vector<SketchLayer> SketchLayers(const CKesuData& data) {
  std::vector<SketchLayer> layers;
  layers.reserve(static_cast<size_t>(data.schichten.GetSize()));
  for (INT_PTR i = 0; i < data.schichten.GetSize(); ++i) {
    const CKesuData::CSoilLayer& l = data.schichten[i];
    const double gamma = l.gamma.GetValue();
    layers.push_back({SketchLength(l.sd.GetValue()), std::isfinite(gamma) ? gamma : 0,
                      SketchLength(l.wdu.GetValue() / 100.0), SketchLength(l.deltax.GetValue() / 100.0)});
  }
  return layers;
}

}  // namespace kesu_drawings
