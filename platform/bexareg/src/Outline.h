// Outlines made of straight and circular-arc edges, and the exact area
// integrals over them.
#pragma once

#include <vector>

namespace bexa {

struct Pt {
  double x = 0;
  double y = 0;
};

// A straight edge a-b, or an arc from a to b around c (counter-clockwise when
// ccw) of at most a half turn that never crosses the horizontal line through c.
struct Edge {
  Pt a, b;
  bool arc = false;
  Pt c;
  bool ccw = true;
};

// A closed contour: each edge starts where the previous one ends, the last
// ends at the first one's start. Counter-clockwise for material, clockwise
// for holes.
using Contour = std::vector<Edge>;

// Builds contours edge by edge.
class ContourBuilder {
 public:
  explicit ContourBuilder(Pt start) : start_(start), at_(start) { edges_.reserve(24); }
  ContourBuilder& Line(Pt to);
  ContourBuilder& Arc(Pt centre, Pt to, bool ccw);
  // Closes with a line back to the start when the last edge ends elsewhere.
  Contour Close();

 private:
  Pt start_, at_;
  Contour edges_;
};

// (x, y) -> (sx·x + tx, sy·y + ty); a mirroring (sx·sy < 0) reverses the
// contour, so that its orientation stays.
Contour Transform(const Contour& contour, double sx, double sy, double tx, double ty);
// Rotates by +90 degrees: (x, y) -> (-y, x).
Contour Rotate90(const Contour& contour);

// Area integrals over the region a set of contours encloses (about the
// origin): A, ∫x, ∫y, ∫x², ∫xy, ∫y².
struct Moments {
  double A = 0, Sx = 0, Sy = 0, Ixx = 0, Ixy = 0, Iyy = 0;
  Moments& operator+=(const Moments& o);
};

Moments Integrate(const std::vector<Contour>& contours);

struct Box {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
Box Bounds(const std::vector<Contour>& contours);

// The height of the horizontal line that halves the area (the equal-area
// axis), and ∫|y − yp| dA about it.
struct PlasticAxis {
  double yp = 0;
  double W = 0;
};
PlasticAxis HorizontalPlasticAxis(const std::vector<Contour>& contours);

// Everything the section values need of the whole outline in one go: the
// moments, the bounds and both equal-area axes (the vertical one as the x of
// the line and the modulus about it).
struct Analysis {
  Moments m;
  Box box;
  PlasticAxis horizontal, vertical;
};
Analysis Analyse(const std::vector<Contour>& contours);

// Signed area of one contour (positive counter-clockwise).
double SignedArea(const Contour& contour);

}  // namespace bexa
