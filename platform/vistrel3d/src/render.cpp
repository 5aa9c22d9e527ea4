#include "render.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vistrel3d {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMargin = 0.9;        // the whole scene fills 90 % of the shorter side
constexpr double kAmbient = 0.35;      // reflective faces: ambient part of the light
constexpr double kEdgeShade = 0.55;    // edges: darker shade of the face colour
constexpr int kTripodLength = 32;      // pixels
constexpr int kTripodInset = 44;
// Texts lower than this many pixels cannot be read.
constexpr double kLeastTextPixels = 6;
// A see-through face covers this share of what lies behind it.
constexpr double kSeeThroughCover = 0.4;
// Two depths this share of the scene's size apart count as one: faces and
// lines that lie on one plane, apart only by rounding. The sketches inset
// their bodies from one another by more than ten times as much (a body
// 0.1 cm behind a gabion 650 cm across), and those must stay behind.
constexpr double kSameDepth = 1e-5;

double Rad(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

bool Scene::Bounds(Vec3* lo, Vec3* hi) const {
  bool any = false;
  auto add = [&](const Vec3& p) {
    if (!any) {
      *lo = *hi = p;
      any = true;
      return;
    }
    lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y), lo->z = std::min(lo->z, p.z);
    hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y), hi->z = std::max(hi->z, p.z);
  };
  for (const RenderTriangle& t : triangles)
    for (const Vec3& p : t.corners) add(p);
  for (const RenderLine& l : lines) add(l.a), add(l.b);
  for (const RenderText& t : texts) add(t.at);
  return any;
}

Projection::Projection(const Scene& scene, const View& view, int width, int height) {
  Vec3 lo, hi;
  if (!scene.Bounds(&lo, &hi)) lo = Vec3{-1, -1, -1}, hi = Vec3{1, 1, 1};
  centre_ = (lo + hi) * 0.5;
  double size = Length(hi - lo);
  if (!(size > 1e-12) || !std::isfinite(size)) size = 1.0;
  // R = Rz(roll) . Rx(pitch) . Ry(-yaw): turned about the vertical first (a
  // positive yaw shows the x-y face from the left front, where the light
  // comes from, and the depth running back to the right), then tipped
  // towards the viewer, then rolled in the picture plane.
  const double cy = std::cos(Rad(view.yaw)), sy = -std::sin(Rad(view.yaw));
  const double cp = std::cos(Rad(view.pitch)), sp = std::sin(Rad(view.pitch));
  const double cr = std::cos(Rad(view.roll)), sr = std::sin(Rad(view.roll));
  const double ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
  const double rx[3][3] = {{1, 0, 0}, {0, cp, -sp}, {0, sp, cp}};
  const double rz[3][3] = {{cr, -sr, 0}, {sr, cr, 0}, {0, 0, 1}};
  double xy[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) xy[i][j] = rx[i][0] * ry[0][j] + rx[i][1] * ry[1][j] + rx[i][2] * ry[2][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m_[i][j] = rz[i][0] * xy[0][j] + rz[i][1] * xy[1][j] + rz[i][2] * xy[2][j];
  size_ = size;
  scale_ = view.zoom * std::min(width, height) * kMargin / size;
  cx_ = width / 2.0 + view.panX * width;
  cy_ = height / 2.0 + view.panY * height;
}

Vec3 Projection::Turn(Vec3 d) const {
  return {m_[0][0] * d.x + m_[0][1] * d.y + m_[0][2] * d.z, m_[1][0] * d.x + m_[1][1] * d.y + m_[1][2] * d.z,
          m_[2][0] * d.x + m_[2][1] * d.y + m_[2][2] * d.z};
}

Vec3 Projection::Project(Vec3 p) const {
  Vec3 q = Turn(p - centre_);
  return {cx_ + scale_ * q.x, cy_ - scale_ * q.y, -q.z};
}

Vec3 Projection::Unproject(double x, double y, double depth) const {
  Vec3 q{(x - cx_) / scale_, (cy_ - y) / scale_, -depth};
  // The rotation's inverse is its transpose.
  Vec3 p{m_[0][0] * q.x + m_[1][0] * q.y + m_[2][0] * q.z, m_[0][1] * q.x + m_[1][1] * q.y + m_[2][1] * q.z,
         m_[0][2] * q.x + m_[1][2] * q.y + m_[2][2] * q.z};
  return p + centre_;
}

bool SeeThrough(long colour) { return ((static_cast<unsigned long>(colour) >> 24) & 0xFF) == 1; }

uint32_t FramePixel(long colour, double light) {
  auto channel = [&](int shift) {
    double v = static_cast<double>((colour >> shift) & 0xFF) * light;
    return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  return (channel(0) << 16) | (channel(8) << 8) | channel(16);
}

namespace {

class Rasteriser {
 public:
  Rasteriser(Frame& f, double same, double slant) : f_(f), same_(same), slant_(slant) {}

  // A solid triangle hides what lies behind it and notes itself as the
  // face under its pixels. A see-through triangle is laid over what lies
  // behind it (and over a solid face it lies on, so that it tints that face
  // evenly) and leaves the depth as it is; a body a little behind a solid
  // face, however little, stays hidden. A body tints a pixel once, however
  // many of its faces and triangles cover it.
  void FillTriangle(Vec3 a, Vec3 b, Vec3 c, uint32_t pixel, int id, bool seeThrough = false) {
    const double area = Edge(a, b, c.x, c.y);
    if (!(std::fabs(area) > 1e-12) || !std::isfinite(area)) return;
    const int x0 = ClampX(std::floor(std::min({a.x, b.x, c.x})));
    const int x1 = ClampX(std::ceil(std::max({a.x, b.x, c.x})));
    const int y0 = ClampY(std::floor(std::min({a.y, b.y, c.y})));
    const int y1 = ClampY(std::ceil(std::max({a.y, b.y, c.y})));
    const double inv = 1.0 / area;
    const int face = seeThrough ? -1 : static_cast<int>(planes_.size());
    if (!seeThrough) planes_.push_back(PlaneOf(a, b, c));
    for (int y = y0; y <= y1; ++y) {
      const double py = y + 0.5;
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5;
        const double w0 = Edge(b, c, px, py) * inv, w1 = Edge(c, a, px, py) * inv, w2 = Edge(a, b, px, py) * inv;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const double d = w0 * a.z + w1 * b.z + w2 * c.z;
        const size_t k = static_cast<size_t>(y) * static_cast<size_t>(f_.width) + static_cast<size_t>(x);
        if (seeThrough) {
          if (d <= f_.depth[k] + same_ && f_.tinted[k] != id) {
            f_.pixels[k] = Blend(f_.pixels[k], pixel, kSeeThroughCover);
            f_.ids[k] = id;
            f_.tinted[k] = id;
          }
        } else if (d < f_.depth[k]) {
          f_.depth[k] = static_cast<float>(d);
          f_.pixels[k] = pixel;
          f_.ids[k] = id;
          f_.faces[k] = face;
        }
      }
    }
  }

  // The depth of the face under pixel k at the point (x, y) in it. A face
  // seen all but edge-on has a slope too steep to carry its depth across
  // the pixel: there it counts within `slant` of its depth at the centre.
  double FaceDepth(size_t k, double x, double y) const {
    const double centre = f_.depth[k];
    return std::clamp(planes_[static_cast<size_t>(f_.faces[k])].At(x, y), centre - slant_, centre + slant_);
  }

  // Whether a line's point (x, y) at depth d in pixel k lies behind the
  // face under it. Where no face covers the pixel's centre, the point may
  // still lie on a face's edge pixel (a body's outline just inside
  // another's): the faces of the pixels beside it decide.
  bool Hidden(size_t k, int px, int py, double x, double y, double d) const {
    if (f_.faces[k] >= 0) return !(d <= FaceDepth(k, x, y) + same_);
    const size_t w = static_cast<size_t>(f_.width);
    const bool sides[4] = {px > 0, px + 1 < f_.width, py > 0, py + 1 < f_.height};
    const size_t beside[4] = {k - 1, k + 1, k - w, k + w};
    for (int i = 0; i < 4; ++i) {
      if (sides[i] && f_.faces[beside[i]] >= 0 && !(d <= FaceDepth(beside[i], x, y) + same_)) return true;
    }
    return false;
  }

  // A one-pixel line; `tested` lines are hidden behind faces, others lie on
  // top. A tested line is compared with the face under each of its points
  // at that very point, not at the pixel's centre: a line on a face (its
  // outline, a crease) then shows whatever the face's slant, and a line a
  // little behind it (the outline of a body inside another) stays hidden.
  void Line(Vec3 a, Vec3 b, uint32_t pixel, int id, bool tested) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // Liang-Barsky against the picture, so far-off lines cost nothing.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x, f_.width - a.x, a.y, f_.height - a.y};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
        continue;
      }
      const double r = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
      if (t0 > t1) return;
    }
    const Vec3 s = a + (b - a) * t0, e = a + (b - a) * t1;
    const double steps = std::ceil(std::max(std::fabs(e.x - s.x), std::fabs(e.y - s.y)));
    if (!std::isfinite(steps)) return;
    const int n = static_cast<int>(std::min(steps, 1e6));
    for (int i = 0; i <= n; ++i) {
      const double t = n == 0 ? 0.0 : static_cast<double>(i) / n;
      const double lx = s.x + (e.x - s.x) * t, ly = s.y + (e.y - s.y) * t;
      // Clipped ends of a line from far off carry the rounding of their
      // size and may still lie outside: tested before they become pixels.
      const double fx = std::floor(lx);
      const double fy = std::floor(ly);
      if (!(fx >= 0 && fy >= 0 && fx < f_.width && fy < f_.height)) continue;
      const int x = static_cast<int>(fx);
      const int y = static_cast<int>(fy);
      const size_t k = static_cast<size_t>(y) * static_cast<size_t>(f_.width) + static_cast<size_t>(x);
      const double d = s.z + (e.z - s.z) * t;
      if (tested && Hidden(k, x, y, lx, ly, d)) continue;
      f_.pixels[k] = pixel;
      if (id) f_.ids[k] = id;
    }
  }

 private:
  static uint32_t Blend(uint32_t under, uint32_t over, double cover) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      const double u = (under >> shift) & 0xFF, o = (over >> shift) & 0xFF;
      out |= static_cast<uint32_t>(std::lround(u + (o - u) * cover)) << shift;
    }
    return out;
  }
  static double Edge(const Vec3& a, const Vec3& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  }
  // The depth of a projected triangle's plane anywhere in the picture.
  struct Plane {
    Vec3 at;
    double dzdx = 0, dzdy = 0;
    double At(double x, double y) const { return at.z + dzdx * (x - at.x) + dzdy * (y - at.y); }
  };
  static Plane PlaneOf(const Vec3& a, const Vec3& b, const Vec3& c) {
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    Plane plane{a};
    plane.dzdx = ((b.z - a.z) * (c.y - a.y) - (c.z - a.z) * (b.y - a.y)) / det;
    plane.dzdy = ((c.z - a.z) * (b.x - a.x) - (b.z - a.z) * (c.x - a.x)) / det;
    return plane;
  }
  // A coordinate that is not a number clamps to the first pixel.
  int ClampX(double v) const { return v == v ? static_cast<int>(std::clamp(v, 0.0, f_.width - 1.0)) : 0; }
  int ClampY(double v) const { return v == v ? static_cast<int>(std::clamp(v, 0.0, f_.height - 1.0)) : 0; }

  Frame& f_;
  double same_, slant_;
  std::vector<Plane> planes_;
};

}  // namespace

void Render(const Scene& scene, const View& view, const RenderSettings& settings, int width, int height, Frame& f) {
  f.texts.clear();
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxFramePixels) {
    f = Frame{};
    return;
  }
  f.width = width;
  f.height = height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  f.pixels.assign(count, FramePixel(settings.background));
  f.depth.assign(count, std::numeric_limits<float>::infinity());
  f.ids.assign(count, 0);
  f.tinted.assign(count, 0);
  f.faces.assign(count, -1);

  const Projection proj(scene, view, width, height);
  // A face's depth carried across a pixel changes by no more than three
  // pixels' worth unless it is seen all but edge-on.
  Rasteriser r(f, kSameDepth * proj.Size(), 3.0 / proj.Scale());

  if (settings.grid) {
    Vec3 lo, hi;
    if (scene.Bounds(&lo, &hi)) {
      // The ground reaches a little beyond the scene on every side.
      const double margin = 0.1 * std::max({hi.x - lo.x, hi.z - lo.z, Length(hi - lo)});
      lo.x -= margin, lo.z -= margin, hi.x += margin, hi.z += margin;
      const uint32_t grey = FramePixel(0xC0C0C0);
      for (int i = 0; i <= 10; ++i) {
        const double x = lo.x + (hi.x - lo.x) * i / 10.0, z = lo.z + (hi.z - lo.z) * i / 10.0;
        r.Line(proj.Project({x, lo.y, lo.z}), proj.Project({x, lo.y, hi.z}), grey, 0, true);
        r.Line(proj.Project({lo.x, lo.y, z}), proj.Project({hi.x, lo.y, z}), grey, 0, true);
      }
    }
  }

  const Vec3 light = Unit(Vec3{-1, 1, 1});
  auto pixelOf = [&](const RenderTriangle& t) {
    double shade = 1.0;
    if (settings.shading && t.reflective) {
      const Vec3 n = Unit(proj.Turn(Cross(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0])));
      shade = kAmbient + (1.0 - kAmbient) * std::fabs(Dot(n, light));
    }
    return FramePixel(t.colour, shade);
  };
  // The solid faces first; the see-through ones after them, the farthest
  // first, each laid over what is drawn behind it.
  std::vector<std::pair<double, const RenderTriangle*>> seeThrough;
  for (const RenderTriangle& t : scene.triangles) {
    const Vec3 a = proj.Project(t.corners[0]), b = proj.Project(t.corners[1]), c = proj.Project(t.corners[2]);
    if (SeeThrough(t.colour)) {
      seeThrough.emplace_back(a.z + b.z + c.z, &t);
      continue;
    }
    r.FillTriangle(a, b, c, pixelOf(t), t.item);
  }
  std::stable_sort(seeThrough.begin(), seeThrough.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  for (const auto& [depth, t] : seeThrough) {
    r.FillTriangle(proj.Project(t->corners[0]), proj.Project(t->corners[1]), proj.Project(t->corners[2]),
                   pixelOf(*t), t->item, true);
  }
  for (const RenderLine& l : scene.lines) {
    if (l.edge && !settings.edges) continue;
    r.Line(proj.Project(l.a), proj.Project(l.b), FramePixel(l.colour, l.edge ? kEdgeShade : 1.0), l.item, true);
  }
  for (const RenderText& t : scene.texts) {
    if (t.text.empty()) continue;
    const Vec3 at = proj.Project(t.at);
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) continue;
    FrameText ft;
    ft.x = at.x;
    ft.y = at.y;
    ft.text = t.text;
    ft.colour = t.colour;
    ft.font = t.font;
    double px = t.height > 0 ? t.height * proj.Scale() : (t.fontSize > 0 ? t.fontSize : 12) * 96.0 / 72.0;
    if (!std::isfinite(px)) px = 1000;
    // A text too small to be read would only be a speck.
    if (px < kLeastTextPixels) continue;
    ft.pixelHeight = static_cast<int>(std::clamp(std::lround(px), 1L, 1000L));
    if (t.dimension) {
      // The text goes to the dimension's side of the line as the picture shows it.
      const Vec3 off = proj.Project(t.at + t.side) - at;
      ft.place = off.y > 0 ? TextPlace::CentredBelow : TextPlace::CentredAbove;
      const Vec3 a = proj.Project(t.at - t.along * t.half), b = proj.Project(t.at + t.along * t.half);
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      const Vec3 mid = proj.Project(t.mid);
      const double offLength = std::hypot(off.x, off.y);
      if (std::isfinite(len) && len > 0 && std::isfinite(mid.x) && std::isfinite(mid.y)) {
        ft.movable = true;
        ft.ux = (b.x - a.x) / len;
        ft.uy = (b.y - a.y) / len;
        ft.half = len / 2;
        ft.mx = mid.x;
        ft.my = mid.y;
        if (std::isfinite(offLength) && offLength > 0) ft.sx = off.x / offLength, ft.sy = off.y / offLength;
      }
    }
    f.texts.push_back(std::move(ft));
  }
  if (settings.axes) {
    const double ox = kTripodInset, oy = height - kTripodInset;
    const long colours[3] = {0x0000C8, 0x009600, 0xC80000};
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
      const Vec3 d = proj.Turn(axes[i]);
      const Vec3 tip{ox + kTripodLength * d.x, oy - kTripodLength * d.y, 0};
      r.Line({ox, oy, 0}, tip, FramePixel(colours[i]), 0, false);
      if (settings.axisLabels[i].empty()) continue;
      FrameText ft;
      ft.x = tip.x + 2;
      ft.y = tip.y - 2;
      ft.text = settings.axisLabels[i];
      ft.colour = colours[i];
      ft.font = "Arial";
      ft.pixelHeight = 13;
      f.texts.push_back(std::move(ft));
    }
  }
}

}  // namespace vistrel3d
