#include "Outline.h"

#include <algorithm>
#include <cmath>

namespace bexa {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Integrals ∫ x^m y^n dy along one edge piece, for the six (m, n) the
// moments need, gathered as a Moments record (already with the factors of
// Green's theorem: A = ∫x dy, Sx = ½∫x² dy, Sy = ∫xy dy, Ixx = ⅓∫x³ dy,
// Ixy = ½∫x²y dy, Iyy = ∫xy² dy).
Moments LineMoments(Pt a, Pt b) {
  Moments m;
  const double dy = b.y - a.y;
  if (dy == 0) return m;
  // Two-point Gauss-Legendre is exact for the cubic integrands.
  const double g = 0.5 / std::sqrt(3.0);
  for (double t : {0.5 - g, 0.5 + g}) {
    const double x = a.x + t * (b.x - a.x);
    const double y = a.y + t * dy;
    const double w = 0.5 * dy;
    m.A += w * x;
    m.Sx += w * 0.5 * x * x;
    m.Sy += w * x * y;
    m.Ixx += w * x * x * x / 3.0;
    m.Ixy += w * 0.5 * x * x * y;
    m.Iyy += w * x * y * y;
  }
  return m;
}

// The integrals ∫ cos^k θ · sin^l θ dθ from t0 to t1 that the moments need,
// by the reduction formulas
//   (k+l)·F(k,l) = [cos^(k-1) sin^(l+1)] + (k-1)·F(k-2,l)
//   (k+l)·F(k,l) = −[cos^(k+1) sin^(l-1)] + (l-1)·F(k,l-2).
struct TrigIntegrals {
  double F10, F20, F30, F40, F11, F21, F31, F12, F22;
  TrigIntegrals(double t0, double t1) {
    const double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
    auto bracket = [&](int k, int l) { return Power(c1, k) * Power(s1, l) - Power(c0, k) * Power(s0, l); };
    const double F00 = t1 - t0, F01 = c0 - c1;
    F10 = s1 - s0;
    F11 = 0.5 * (s1 * s1 - s0 * s0);
    F20 = (bracket(1, 1) + F00) / 2;
    F30 = (bracket(2, 1) + 2 * F10) / 3;
    F40 = (bracket(3, 1) + 3 * F20) / 4;
    F21 = (bracket(1, 2) + F01) / 3;
    F31 = (bracket(2, 2) + 2 * F11) / 4;
    F12 = (-bracket(2, 1) + F10) / 3;
    const double F02 = (-bracket(1, 1) + F00) / 2;
    F22 = (bracket(1, 3) + F02) / 4;
  }
  static double Power(double v, int n) {
    double r = 1;
    while (n-- > 0) r *= v;
    return r;
  }
};

Moments ArcMoments(Pt c, double r, double t0, double t1) {
  Moments m;
  if (t0 == t1) return m;
  const TrigIntegrals f(t0, t1);
  const double F10 = f.F10, F20 = f.F20, F30 = f.F30, F40 = f.F40;
  const double F11 = f.F11, F21 = f.F21, F31 = f.F31, F12 = f.F12, F22 = f.F22;
  const double cx = c.x, cy = c.y;
  m.A = r * (cx * F10 + r * F20);
  m.Sx = 0.5 * r * (cx * cx * F10 + 2 * cx * r * F20 + r * r * F30);
  m.Sy = r * (cx * cy * F10 + cx * r * F11 + r * cy * F20 + r * r * F21);
  m.Ixx = r * (cx * cx * cx * F10 + 3 * cx * cx * r * F20 + 3 * cx * r * r * F30 + r * r * r * F40) / 3.0;
  m.Ixy = 0.5 * r *
          (cx * cx * cy * F10 + cx * cx * r * F11 + 2 * cx * r * cy * F20 + 2 * cx * r * r * F21 + r * r * cy * F30 +
           r * r * r * F31);
  m.Iyy = r * (cx * cy * cy * F10 + 2 * cx * cy * r * F11 + cx * r * r * F12 + r * cy * cy * F20 +
               2 * cy * r * r * F21 + r * r * r * F22);
  return m;
}

// The start and end angle of an arc edge, the end unwrapped in the arc's
// direction (sweep in (0, 2π]).
void ArcAngles(const Edge& e, double& r, double& t0, double& t1) {
  r = std::hypot(e.a.x - e.c.x, e.a.y - e.c.y);
  t0 = std::atan2(e.a.y - e.c.y, e.a.x - e.c.x);
  t1 = std::atan2(e.b.y - e.c.y, e.b.x - e.c.x);
  if (e.ccw) {
    while (t1 <= t0) t1 += 2 * kPi;
  } else {
    while (t1 >= t0) t1 -= 2 * kPi;
  }
}

// A piece of an edge along which y is monotone: a line, or an arc within one
// quadrant of its centre.
struct Piece {
  bool arc = false;
  Pt a, b;           // line ends, or the arc's end points
  Pt c;              // arc centre
  double r = 0, t0 = 0, t1 = 0;
  double yLo = 0, yHi = 0;
  Moments full;
};

void AddPieces(const Edge& e, std::vector<Piece>& out) {
  if (!e.arc) {
    Piece p;
    p.a = e.a;
    p.b = e.b;
    p.yLo = std::min(e.a.y, e.b.y);
    p.yHi = std::max(e.a.y, e.b.y);
    p.full = LineMoments(e.a, e.b);
    out.push_back(p);
    return;
  }
  double r, t0, t1;
  ArcAngles(e, r, t0, t1);
  // Split at the quarter angles strictly inside the sweep.
  std::vector<double> cuts{t0};
  const double q = kPi / 2;
  if (t1 > t0) {
    for (double k = std::floor(t0 / q) + 1; k * q < t1; k += 1) cuts.push_back(k * q);
  } else {
    for (double k = std::ceil(t0 / q) - 1; k * q > t1; k -= 1) cuts.push_back(k * q);
  }
  cuts.push_back(t1);
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    Piece p;
    p.arc = true;
    p.c = e.c;
    p.r = r;
    p.t0 = cuts[i];
    p.t1 = cuts[i + 1];
    p.a = i == 0 ? e.a : Pt{e.c.x + r * std::cos(p.t0), e.c.y + r * std::sin(p.t0)};
    p.b = i + 2 == cuts.size() ? e.b : Pt{e.c.x + r * std::cos(p.t1), e.c.y + r * std::sin(p.t1)};
    p.yLo = std::min(p.a.y, p.b.y);
    p.yHi = std::max(p.a.y, p.b.y);
    p.full = ArcMoments(e.c, r, p.t0, p.t1);
    out.push_back(p);
  }
}

std::vector<Piece> Pieces(const std::vector<Contour>& contours) {
  std::vector<Piece> pieces;
  size_t edges = 0;
  for (const Contour& c : contours) edges += c.size();
  pieces.reserve(edges + edges / 2);
  for (const Contour& c : contours)
    for (const Edge& e : c) AddPieces(e, pieces);
  return pieces;
}

// The angle in the piece's range where y = z (the piece is monotone in y).
double ArcCrossing(const Piece& p, double z) {
  const double v = std::clamp((z - p.c.y) / p.r, -1.0, 1.0);
  const double base = std::asin(v);
  const double lo = std::min(p.t0, p.t1), hi = std::max(p.t0, p.t1);
  const double mid = 0.5 * (lo + hi);
  double best = mid, bestDist = 1e300;
  for (double cand : {base, kPi - base}) {
    cand += 2 * kPi * std::round((mid - cand) / (2 * kPi));
    const double d = std::abs(cand - mid);
    if (d < bestDist) {
      bestDist = d;
      best = cand;
    }
  }
  return std::clamp(best, lo, hi);
}

// The piece's integrals over its part with y <= z.
Moments Below(const Piece& p, double z) {
  if (p.yHi <= z) return p.full;
  if (p.yLo >= z) return Moments{};
  if (!p.arc) {
    const double t = (z - p.a.y) / (p.b.y - p.a.y);
    const Pt m{p.a.x + t * (p.b.x - p.a.x), z};
    return p.a.y < p.b.y ? LineMoments(p.a, m) : LineMoments(m, p.b);
  }
  const double tc = ArcCrossing(p, z);
  return p.a.y < p.b.y ? ArcMoments(p.c, p.r, p.t0, tc) : ArcMoments(p.c, p.r, tc, p.t1);
}

}  // namespace

ContourBuilder& ContourBuilder::Line(Pt to) {
  // A plate of zero length (a fillet that meets the next one) adds no edge.
  if (to.x == at_.x && to.y == at_.y) return *this;
  edges_.push_back(Edge{at_, to, false, {}, true});
  at_ = to;
  return *this;
}

ContourBuilder& ContourBuilder::Arc(Pt centre, Pt to, bool ccw) {
  // A fillet of radius 0 is a sharp corner.
  if (to.x == at_.x && to.y == at_.y) return *this;
  if (centre.x == at_.x && centre.y == at_.y) return Line(to);
  edges_.push_back(Edge{at_, to, true, centre, ccw});
  at_ = to;
  return *this;
}

Contour ContourBuilder::Close() {
  if (at_.x != start_.x || at_.y != start_.y) Line(start_);
  return edges_;
}

Contour Transform(const Contour& contour, double sx, double sy, double tx, double ty) {
  auto map = [&](Pt p) { return Pt{sx * p.x + tx, sy * p.y + ty}; };
  Contour out;
  out.reserve(contour.size());
  const bool mirror = sx * sy < 0;
  for (const Edge& e : contour) {
    Edge m{map(e.a), map(e.b), e.arc, map(e.c), e.ccw};
    if (mirror) {
      std::swap(m.a, m.b);
    }
    out.push_back(m);
  }
  if (mirror) std::reverse(out.begin(), out.end());
  return out;
}

Contour Rotate90(const Contour& contour) {
  auto map = [](Pt p) { return Pt{-p.y, p.x}; };
  Contour out;
  out.reserve(contour.size());
  for (const Edge& e : contour) out.push_back(Edge{map(e.a), map(e.b), e.arc, map(e.c), e.ccw});
  return out;
}

Moments& Moments::operator+=(const Moments& o) {
  A += o.A;
  Sx += o.Sx;
  Sy += o.Sy;
  Ixx += o.Ixx;
  Ixy += o.Ixy;
  Iyy += o.Iyy;
  return *this;
}

Moments Integrate(const std::vector<Contour>& contours) {
  Moments m;
  for (const Contour& c : contours) {
    for (const Edge& e : c) {
      if (!e.arc) {
        m += LineMoments(e.a, e.b);
      } else {
        double r, t0, t1;
        ArcAngles(e, r, t0, t1);
        m += ArcMoments(e.c, r, t0, t1);
      }
    }
  }
  return m;
}

double SignedArea(const Contour& contour) { return Integrate({contour}).A; }

Box Bounds(const std::vector<Contour>& contours) {
  Box b{1e300, 1e300, -1e300, -1e300};
  bool any = false;
  for (const Piece& p : Pieces(contours)) {
    for (Pt q : {p.a, p.b}) {
      b.xMin = std::min(b.xMin, q.x);
      b.xMax = std::max(b.xMax, q.x);
      b.yMin = std::min(b.yMin, q.y);
      b.yMax = std::max(b.yMax, q.y);
      any = true;
    }
  }
  return any ? b : Box{};
}

namespace {

PlasticAxis PlasticOfPieces(const std::vector<Piece>& pieces) {
  PlasticAxis out;
  if (pieces.empty()) return out;
  Moments total;
  std::vector<double> levels;
  levels.reserve(2 * pieces.size());
  for (const Piece& p : pieces) {
    total += p.full;
    levels.push_back(p.yLo);
    levels.push_back(p.yHi);
  }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  const double half = 0.5 * total.A;
  auto below = [&](double z) {
    Moments m;
    for (const Piece& p : pieces) m += Below(p, z);
    return m;
  };
  // The two neighbouring vertex levels between which half the area lies:
  // between them every edge either lies wholly below, wholly above or
  // crosses, so only the crossing ones need to be followed further.
  size_t lo = 0, hi = levels.size() - 1;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (below(levels[mid]).A < half)
      lo = mid;
    else
      hi = mid;
  }
  const double zLo = levels[lo], zHi = levels[hi];
  Moments fixed;
  std::vector<const Piece*> active;
  active.reserve(16);
  for (const Piece& p : pieces) {
    if (p.yHi <= zLo)
      fixed += p.full;
    else if (p.yLo < zHi)
      active.push_back(&p);
  }
  auto belowActive = [&](double z) {
    Moments m = fixed;
    for (const Piece* p : active) m += Below(*p, z);
    return m;
  };
  // False position with the Illinois step: the area below grows smoothly
  // between the two levels.
  double a = zLo, b = zHi;
  double fa = belowActive(a).A - half, fb = belowActive(b).A - half;
  double z = 0.5 * (a + b);
  int side = 0;
  for (int i = 0; i < 100 && b > a; ++i) {
    z = fb != fa ? (a * fb - b * fa) / (fb - fa) : 0.5 * (a + b);
    if (!(z > a && z < b)) z = 0.5 * (a + b);
    const double fz = belowActive(z).A - half;
    if (std::abs(fz) <= 1e-14 * total.A || b - a <= 1e-15 * (std::abs(a) + std::abs(b))) break;
    if ((fz < 0) == (fa < 0)) {
      a = z;
      fa = fz;
      if (side == -1) fb *= 0.5;
      side = -1;
    } else {
      b = z;
      fb = fz;
      if (side == 1) fa *= 0.5;
      side = 1;
    }
  }
  out.yp = z;
  const Moments m = belowActive(out.yp);
  out.W = total.Sy - 2 * m.Sy - out.yp * (total.A - 2 * m.A);
  return out;
}

// The piece turned by +90 degrees: (x, y) -> (-y, x); a quarter-turned arc
// stays within one quadrant.
Piece Turned(const Piece& p) {
  auto map = [](Pt q) { return Pt{-q.y, q.x}; };
  Piece t = p;
  t.a = map(p.a);
  t.b = map(p.b);
  t.c = map(p.c);
  t.yLo = std::min(t.a.y, t.b.y);
  t.yHi = std::max(t.a.y, t.b.y);
  if (p.arc) {
    t.t0 = p.t0 + 0.5 * kPi;
    t.t1 = p.t1 + 0.5 * kPi;
    t.full = ArcMoments(t.c, t.r, t.t0, t.t1);
  } else {
    t.full = LineMoments(t.a, t.b);
  }
  return t;
}

}  // namespace

PlasticAxis HorizontalPlasticAxis(const std::vector<Contour>& contours) { return PlasticOfPieces(Pieces(contours)); }

Analysis Analyse(const std::vector<Contour>& contours) {
  Analysis out;
  const std::vector<Piece> pieces = Pieces(contours);
  if (pieces.empty()) return out;
  out.box = Box{1e300, 1e300, -1e300, -1e300};
  std::vector<Piece> turned;
  turned.reserve(pieces.size());
  for (const Piece& p : pieces) {
    out.m += p.full;
    for (Pt q : {p.a, p.b}) {
      out.box.xMin = std::min(out.box.xMin, q.x);
      out.box.xMax = std::max(out.box.xMax, q.x);
      out.box.yMin = std::min(out.box.yMin, q.y);
      out.box.yMax = std::max(out.box.yMax, q.y);
    }
    turned.push_back(Turned(p));
  }
  out.horizontal = PlasticOfPieces(pieces);
  out.vertical = PlasticOfPieces(turned);
  return out;
}

}  // namespace bexa
