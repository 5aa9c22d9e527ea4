/*
 * Adds directions to the point type: products, lengths, multiples and angles, measured in space or
 * within a plane. The plane functions attach the vector to the plane's origin, because the plane
 * converts points and not directions. Vectors no longer than the tolerance count as null, and the
 * functions that need a direction answer 0 for them.
 */
#include "SBVektor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "SBEbene.h"

CSBVektor::CSBVektor() : CSBPunkt(SBType::Vektor, 0.0, 0.0, 0.0) {}
CSBVektor::CSBVektor(double x_, double y_, double z_) : CSBPunkt(SBType::Vektor, x_, y_, z_) {}
// Turns any point into a vector, so that a difference of two points can be used directly as a
// direction.
CSBVektor::CSBVektor(const CSBPunkt& point) : CSBPunkt(SBType::Vektor, point.x, point.y, point.z) {}
CSBVektor::CSBVektor(const CSBVektor& other) : CSBPunkt(SBType::Vektor, other.x, other.y, other.z) {}
CSBVektor::~CSBVektor() = default;

CSBVektor& CSBVektor::operator=(const CSBPunkt& point) {
  Set(point);
  return *this;
}

CSBVektor& CSBVektor::operator=(const CSBVektor& other) {
  Set(other);
  return *this;
}

bool CSBVektor::operator==(const CSBPunkt& other) const { return CSBPunkt::operator==(other); }
bool CSBVektor::operator!=(const CSBPunkt& other) const { return CSBPunkt::operator!=(other); }
bool CSBVektor::operator==(const CSBVektor& other) const { return CSBPunkt::operator==(other); }
bool CSBVektor::operator!=(const CSBVektor& other) const { return CSBPunkt::operator!=(other); }

CSBVektor CSBVektor::operator+(const CSBPunkt& other) const { return CSBVektor(x + other.x, y + other.y, z + other.z); }
CSBVektor CSBVektor::operator-(const CSBPunkt& other) const { return CSBVektor(x - other.x, y - other.y, z - other.z); }
CSBVektor CSBVektor::operator*(double factor) const { return CSBVektor(x * factor, y * factor, z * factor); }

CSBVektor& CSBVektor::operator+=(const CSBPunkt& other) {
  CSBPunkt::operator+=(other);
  return *this;
}

CSBVektor& CSBVektor::operator-=(const CSBPunkt& other) {
  CSBPunkt::operator-=(other);
  return *this;
}

CSBVektor& CSBVektor::operator*=(double factor) {
  CSBPunkt::operator*=(factor);
  return *this;
}

double CSBVektor::Dot(const CSBVektor& other) const { return x * other.x + y * other.y + z * other.z; }

CSBVektor CSBVektor::Cross(const CSBVektor& other) const {
  return CSBVektor(y * other.z - other.y * z, z * other.x - other.z * x, x * other.y - other.x * y);
}

double CSBVektor::Length(double factor) const { return std::fabs(factor) * CSBPunkt::Length(); }

int CSBVektor::IsNull() const { return Length() > SB_TOLERANCE ? 0 : 1; }

// Keeps the direction and changes the length. A null vector or a length not above the tolerance is
// refused and leaves the vector unchanged.
int CSBVektor::SetLength(double length) {
  if (IsNull() || length <= SB_TOLERANCE) return 0;
  *this *= length / Length();
  return 1;
}

// Parallel to an axis means that at least two coordinates vanish, so the null vector passes as
// well.
int CSBVektor::IsAxisParallel() const {
  const int zeros = (std::fabs(x) <= SB_TOLERANCE) + (std::fabs(y) <= SB_TOLERANCE) + (std::fabs(z) <= SB_TOLERANCE);
  return zeros >= 2 ? 1 : 0;
}

namespace {

// The factor that would carry v into w, taken from v's first coordinate
// that is clearly not zero (z whatever its size when x and y are).
double FactorOf(const CSBVektor& v, const CSBVektor& w) {
  if (std::fabs(v.x) > SB_TOLERANCE) return w.x / v.x;
  if (std::fabs(v.y) > SB_TOLERANCE) return w.y / v.y;
  return w.z / v.z;
}

}  // namespace

// Takes the factor from one coordinate and checks it on all three. (1, 2, 0) and (2, 4, 0) give k
// = 2; for (2, 5, 0) k is also 2, but the scaled vector differs and the answer is 0. Opposite
// directions pass with a negative k, and a null other passes with k near 0.
int CSBVektor::IsMultiple(const CSBVektor& other, double& k) const {
  if (IsNull()) return 0;
  k = FactorOf(*this, other);
  return (*this * k) == other ? 1 : 0;
}

int CSBVektor::IsMultiple(const CSBVektor& other, double& k, double tolerance) const {
  if (IsNull()) return 0;
  k = FactorOf(*this, other);
  const CSBVektor deviation = *this * k - other;
  return std::fabs(deviation.x) < tolerance && std::fabs(deviation.y) < tolerance && std::fabs(deviation.z) < tolerance
             ? 1
             : 0;
}

// The angle runs counter-clockwise from the plane's local x axis, from 0 up to a full turn. Local
// (-1, -1) gives 225 degrees and (1, -1) gives 315. A vector perpendicular to the plane has no
// angle there: the answer is 0 and angle is untouched.
int CSBVektor::AngleInPlane(double& angle, const CSBEbene& plane) const {
  CSBPunkt local;
  if (!plane.ToLocal(plane.origin + *this, local)) return 0;
  const double u = local.x, v = local.y;
  if (CSBVektor(u, v, 0.0).IsNull()) return 0;
  constexpr double pi = std::numbers::pi;
  if (v < 0.0) {
    if (u < 0.0)
      angle = pi + std::atan(v / u);
    else if (u > 0.0)
      angle = 2.0 * pi - std::atan(std::fabs(v) / u);
    else
      angle = 1.5 * pi;
  } else if (v > 0.0) {
    if (u < 0.0)
      angle = pi - std::atan(v / std::fabs(u));
    else if (u > 0.0)
      angle = std::atan(v / u);
    else
      angle = 0.5 * pi;
  } else {
    angle = u < 0.0 ? pi : 0.0;
  }
  return 1;
}

// The angle lies between 0 and pi and does not tell to which side other turns; TurnDirection
// answers that.
int CSBVektor::AngleTo(const CSBVektor& other, double& angle) const {
  const double length = Length(), otherLength = other.Length();
  if (length <= SB_TOLERANCE || otherLength <= SB_TOLERANCE) return 0;
  // Rounding can carry the cosine of (anti)parallel vectors just past 1.
  angle = std::acos(std::clamp(Dot(other) / (length * otherLength), -1.0, 1.0));
  return 1;
}

// A positive length turns counter-clockwise in the plane, any other clockwise: (3, 0, 0) with
// length 2 in the XY plane gives (0, 2, 0). Rotate keeps the part along the normal, so the result
// is perpendicular only for a vector lying in the plane. With length 0 the answer is 0, although
// out has been changed.
int CSBVektor::PerpendicularInPlane(CSBVektor& out, double length, const CSBEbene& plane) const {
  const double quarter = length > 0.0 ? std::numbers::pi / 2.0 : -std::numbers::pi / 2.0;
  CSBPunkt tip = plane.origin + *this;
  tip.Rotate(quarter, plane);
  out = tip - plane.origin;
  return out.SetLength(std::fabs(length));
}

int CSBVektor::TurnDirection(const CSBVektor& other, int& side, const CSBEbene& plane) const {
  double a = 0.0, b = 0.0;
  if (!AngleInPlane(a, plane) || !other.AngleInPlane(b, plane)) return 0;
  constexpr double full = 2.0 * std::numbers::pi;
  // The difference is brought into one full turn before it is judged: from 350 to 10 degrees it is
  // -340, which becomes 20 and gives side 0. From 10 to 350 it is 340, more than half a turn, and
  // gives side 2. Parallel and opposite vectors count as side 0.
  double d = b - a;
  while (d < 0.0) d += full;
  while (d >= full) d -= full;
  side = (d >= 0.0 && d <= std::numbers::pi) ? 0 : 2;
  return 1;
}
