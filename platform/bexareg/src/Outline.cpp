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

// ∫ cos^k θ · sin^l θ dθ from t0 to t1, by the reduction formulas.
class TrigIntegrals {
 public:
  TrigIntegrals(double t0, double t1)
      : t0_(t0), t1_(t1), c0_(std::cos(t0)), s0_(std::sin(t0)), c1_(std::cos(t1)), s1_(std::sin(t1)) {}
  double F(int k, int l) const {
    if (k == 0 && l == 0) return t1_ - t0_;
    if (k == 1 && l == 0) return s1_ - s0_;
    if (k == 0 && l == 1) return c0_ - c1_;
    if (k == 1 && l == 1) return 0.5 * (s1_ * s1_ - s0_ * s0_);
    const double n = k + l;
    if (k >= 2) return (Bracket(k - 1, l + 1) + (k - 1) * F(k - 2, l)) / n;
    return (-Bracket(k + 1, l - 1) + (l - 1) * F(k, l - 2)) / n;
  }

 private:
  static double Power(double v, int n) {
    double r = 1;
    while (n-- > 0) r *= v;
    return r;
  }
  double Bracket(int k, int l) const { return Power(c1_, k) * Power(s1_, l) - Power(c0_, k) * Power(s0_, l); }
  double t0_, t1_, c0_, s0_, c1_, s1_;
};

Moments ArcMoments(Pt c, double r, double t0, double t1) {
  Moments m;
  if (t0 == t1) return m;
  const TrigIntegrals f(t0, t1);
  const double F10 = f.F(1, 0), F20 = f.F(2, 0), F30 = f.F(3, 0), F40 = f.F(4, 0);
  const double F11 = f.F(1, 1), F21 = f.F(2, 1), F31 = f.F(3, 1), F12 = f.F(1, 2), F22 = f.F(2, 2);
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

PlasticAxis HorizontalPlasticAxis(const std::vector<Contour>& contours) {
  const std::vector<Piece> pieces = Pieces(contours);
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
  double a = zLo, b = zHi;
  for (int i = 0; i < 200; ++i) {
    const double m = 0.5 * (a + b);
    if (m <= a || m >= b) break;
    if (belowActive(m).A < half)
      a = m;
    else
      b = m;
  }
  out.yp = 0.5 * (a + b);
  const Moments m = belowActive(out.yp);
  out.W = total.Sy - 2 * m.Sy - out.yp * (total.A - 2 * m.A);
  return out;
}

}  // namespace bexa
