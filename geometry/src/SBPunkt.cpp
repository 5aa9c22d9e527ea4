/*
 * Implements a point of three coordinates with tolerant comparison, arithmetic and turning in a
 * plane, plus free functions for determinants and sorting. Constructors funnel into one that also
 * takes the type id, which lets derived types such as vectors pass their own. Assignments and
 * compound operators go through Set, which changes coordinates only. Turning converts to the
 * plane's local system, changes the polar angle there and converts back.
 */
#include "SBPunkt.h"

#include <cmath>
#include <utility>

#include "SBEbene.h"
#include "SBGerade.h"
#include "SBKonstanten.h"
#include "SBStream.h"
#include "SBVektor.h"
#include "SBVieleck.h"

CSBPunkt::CSBPunkt() : CSBPunkt(SBType::Punkt, 0.0, 0.0, 0.0) {}
CSBPunkt::CSBPunkt(double x_, double y_, double z_) : CSBPunkt(SBType::Punkt, x_, y_, z_) {}
// A copy always gets the point's type id, also when the source is a vector.
CSBPunkt::CSBPunkt(const CSBPunkt& other) : CSBPunkt(SBType::Punkt, other.x, other.y, other.z) {}
CSBPunkt::CSBPunkt(const double coordinates[3])
    : CSBPunkt(SBType::Punkt, coordinates[0], coordinates[1], coordinates[2]) {}
CSBPunkt::CSBPunkt(SBType id, double x_, double y_, double z_) : CSBGeoObjekt(id), x(x_), y(y_), z(z_) {}
CSBPunkt::~CSBPunkt() = default;

// Reads into a local array first, so the coordinates change only when all three fields have
// arrived.
int CSBPunkt::Read(FILE* file) {
  double f[3];
  if (!SBReadFields(file, f, 3)) return 0;
  Set(f);
  return 1;
}

int CSBPunkt::Read(CFile* file) {
  double f[3];
  if (!SBReadFields(file, f, 3)) return 0;
  Set(f);
  return 1;
}

int CSBPunkt::Write(FILE* file) const {
  const double f[3] = {x, y, z};
  return SBWriteFields(file, f, 3);
}

int CSBPunkt::Write(CFile* file) const {
  const double f[3] = {x, y, z};
  return SBWriteFields(file, f, 3);
}

CSBPunkt& CSBPunkt::operator=(const CSBPunkt& other) {
  Set(other);
  return *this;
}

void CSBPunkt::Set(const CSBPunkt& other) { Set(other.x, other.y, other.z); }

void CSBPunkt::Set(double x_, double y_, double z_) {
  x = x_;
  y = y_;
  z = z_;
}

void CSBPunkt::Set(const double coordinates[3]) { Set(coordinates[0], coordinates[1], coordinates[2]); }

void CSBPunkt::GetCoordinates(double coordinates[3]) const {
  coordinates[0] = x;
  coordinates[1] = y;
  coordinates[2] = z;
}

// Compares each coordinate separately against the tolerance. This equality is not transitive: two
// steps of 0.6 tolerances each pass, while the ends, 1.2 apart, do not.
bool CSBPunkt::operator==(const CSBPunkt& other) const {
  return std::fabs(x - other.x) <= SB_TOLERANCE && std::fabs(y - other.y) <= SB_TOLERANCE &&
         std::fabs(z - other.z) <= SB_TOLERANCE;
}

bool CSBPunkt::operator!=(const CSBPunkt& other) const { return !(*this == other); }

CSBPunkt CSBPunkt::operator+(const CSBPunkt& other) const { return CSBPunkt(x + other.x, y + other.y, z + other.z); }
CSBPunkt CSBPunkt::operator-(const CSBPunkt& other) const { return CSBPunkt(x - other.x, y - other.y, z - other.z); }
CSBPunkt CSBPunkt::operator*(double factor) const { return CSBPunkt(x * factor, y * factor, z * factor); }
CSBPunkt CSBPunkt::operator*(const CSBPunkt& other) const { return CSBPunkt(x * other.x, y * other.y, z * other.z); }

CSBPunkt& CSBPunkt::operator+=(const CSBPunkt& other) {
  Set(x + other.x, y + other.y, z + other.z);
  return *this;
}

CSBPunkt& CSBPunkt::operator-=(const CSBPunkt& other) {
  Set(x - other.x, y - other.y, z - other.z);
  return *this;
}

CSBPunkt& CSBPunkt::operator*=(double factor) {
  Set(x * factor, y * factor, z * factor);
  return *this;
}

double CSBPunkt::Distance(const CSBPunkt& other) const {
  const double dx = x - other.x, dy = y - other.y, dz = z - other.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CSBPunkt::Length() const { return std::sqrt(x * x + y * y + z * z); }

// Turns about the plane's normal through its origin and keeps the height above the plane. Local
// (3, 4, h) turned by a quarter becomes (-4, 3, h). A point on the axis has no angle and stays as
// it is, as does one that the plane cannot convert.
void CSBPunkt::Rotate(double angle, const CSBEbene& plane) {
  CSBPunkt local;
  if (!plane.ToLocal(*this, local)) return;
  const CSBVektor flat(local.x, local.y, 0.0);
  double theta = 0.0;
  // The point is already in local coordinates here, so its angle is measured in the XY plane and
  // not in the given one.
  if (!flat.AngleInPlane(theta, g_PlaneXY)) return;
  const double rho = flat.Length();
  const CSBPunkt turned(rho * std::cos(theta + angle), rho * std::sin(theta + angle), local.z);
  CSBPunkt global;
  if (!plane.ToGlobal(turned, global)) return;
  Set(global);
}

void CSBPunkt::RotateAbout(const CSBPunkt& centre, double angle, const CSBEbene& plane) {
  // The difference is turned as a direction: placing it at the plane's origin
  // makes the turn independent of where the plane lies.
  CSBPunkt moved = plane.origin + (*this - centre);
  moved.Rotate(angle, plane);
  // In the XY plane, (12, 0) turned a quarter about (10, 0) has the difference (2, 0), which
  // becomes (0, 2) and lands at (10, 2).
  Set(centre + (moved - plane.origin));
}

// The ends count as on the segment. Otherwise the point may be no farther from either end than the
// segment is long, and it must lie in line with it. For the segment from (0, 0, 0) to (4, 0, 0),
// the point (5, 0, 0) fails because 5 > 4.
int CSBPunkt::IsOnSegment(CSBPunkt a, CSBPunkt b) const {
  if (*this == a || *this == b) return 1;
  const double l = a.Distance(b);
  if (l < a.Distance(*this) || l < b.Distance(*this)) return 0;
  const CSBVektor along = b - a;
  double k = 0.0;
  // The direction test alone would also accept points on the line outside the segment, which the
  // distances have ruled out.
  return along.IsMultiple(*this - a, k);
}

int CSBPunkt::IsOnSegment(const CSBGerade& line) const { return IsOnSegment(line.GetStart(), line.GetEnd()); }

int CSBPunkt::IsInside(const CSBVieleck& area) const { return area.Contains(*this); }

void CSBPunkt::ProjectDimetric() {
  // The view turns the x axis by 7 degrees and the y axis by 42 degrees
  // (shortened to 0.7) below the horizontal.
  constexpr double kAngleX = -0.12217304763960307;
  constexpr double kAngleY = -0.7330382858376184;
  constexpr double kDepth = 0.7;
  // The old coordinates are kept because x is overwritten before y is computed from it.
  const double X = x, Y = y, Z = z;
  x = X * std::cos(kAngleX) + kDepth * Y * std::cos(kAngleY);
  // The sine of kAngleY is negative, so subtracting its term raises the result: (0, 10, 0) goes to
  // about (5.20, 4.68), and (10, 0, 0) to about (9.93, -1.22).
  y = Z + X * std::sin(kAngleX) - kDepth * Y * std::sin(kAngleY);
  z = 0.0;
}

// The triple product of a, b and c: 0 when the three lie in one plane with the origin, and of
// opposite sign when two of them are exchanged.
double Determinant(const CSBPunkt& a, const CSBPunkt& b, const CSBPunkt& c) {
  return a.x * b.y * c.z - a.x * c.y * b.z + b.x * c.y * a.z - b.x * a.y * c.z + c.x * a.y * b.z - c.x * b.y * a.z;
}

// Sorts each axis on its own, so a and b become the lowest and highest corner of their common box:
// (5, 1, 0) and (2, 7, 0) become (2, 1, 0) and (5, 7, 0).
void SortCorners(CSBPunkt& a, CSBPunkt& b) {
  if (a.x > b.x) std::swap(a.x, b.x);
  if (a.y > b.y) std::swap(a.y, b.y);
  if (a.z > b.z) std::swap(a.z, b.z);
}

namespace {

double Key(const CSBPunkt& p, int axis) {
  if (axis == 0) return p.x;
  if (axis == 1) return p.y;
  return p.z;
}

}  // namespace

// A Shell sort in ascending order, done in place; ten points are passed with gaps 5, 2 and 1.
// Points with equal keys may change their relative order. A count below 2 gives no pass at all.
void SortPointsByAxis(CSBPunkt* points, int count, int axis) {
  if (points == nullptr) return;
  for (int gap = count / 2; gap > 0; gap /= 2) {
    for (int i = gap; i < count; ++i) {
      for (int j = i - gap; j >= 0; j -= gap) {
        // Once a pair is in order, the points further down this gap chain are in order too, so the
        // inner loop can stop.
        if (!(Key(points[j], axis) > Key(points[j + gap], axis))) break;
        const CSBPunkt held(points[j]);
        points[j] = points[j + gap];
        points[j + gap] = held;
      }
    }
  }
}
