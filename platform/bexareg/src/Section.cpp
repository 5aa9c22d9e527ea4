/*
 * Turns a section's content into outline contours, mid-line walls and about two dozen section
 * values. BuildGeometry takes either a parametric shape or free wall lines and returns parts; a
 * part pairs the contours used for the area integrals with the walls used as the thin-walled
 * model. Calculate passes the contours to Analyse, completes the shear areas that depend on the
 * area, and fills the result records. Nothing is kept between calls. The builders index the
 * dimensions and divide by wall lengths unchecked, so ShapeValid or WallValid must have accepted
 * the content first.
 */
#include "Section.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bexa {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kThird = 0.3333333333333333;

// The four v slots carry the fillet and toe radii at the wall's ends. Calculate hands them on as
// r0 to r3 of each element.
WLineRecord Wall(double y1, double z1, double y2, double z2, double t, double r0 = 0, double r1 = 0, double r2 = 0,
                 double r3 = 0) {
  WLineRecord w = BexaWallLine(y1, z1, y2, z2, t);
  w.v[0] = r0;
  w.v[1] = r1;
  w.v[2] = r2;
  w.v[3] = r3;
  return w;
}

// Scales first, then shifts, and leaves the thicknesses alone, so sx and sy should be 1 or -1.
// With sx = -1 and tx = b a point at 0.5 t lands at b - 0.5 t.
WLineRecord MoveWall(WLineRecord w, double sx, double sy, double tx, double ty) {
  w.y1 = sx * w.y1 + tx;
  w.y2 = sx * w.y2 + tx;
  w.z1 = sy * w.z1 + ty;
  w.z2 = sy * w.z2 + ty;
  return w;
}

// The torsion constant of a rolled I with equal flanges and root fillets.
double RolledITorsion(double b, double t, double s, double h, double r) {
  // Adds to the three plain strips a term for the two web-flange junctions, where d is the
  // diameter of the circle inscribed in the junction. For b = 10, t = 0.85, s = 0.56, h = 18.3, r
  // = 1.2 alpha is about 0.189 and d about 1.52, so flanges, web and junctions give 3.87 + 1.07 +
  // 2.03 = 6.98. Here h is the clear web height between the flanges.
  const double alpha = (0.145 + 0.1 * r / t) * s / t;
  const double d = ((t + r) * (t + r) + (r + s * 0.25) * s) / (2 * r + t);
  return 2 * kThird * b * t * t * t * (1 - 0.63 * t / b) + kThird * h * s * s * s + 2 * alpha * d * d * d * d;
}

double Cube(double v) { return v * v * v; }

// Half the root radius, at most the leg's thickness.
double AngleToeRadius(double t, double r1) { return std::min(0.5 * r1, t); }

// ---- the shapes, each with the lower left corner of its box at the origin ----

Part IShape(double h, double bo, double bu, double tw, double to, double tu, double r) {
  // The wider flange fixes the box, and the narrower one is centred on the same axis. With bo = 10
  // and bu = 20 the axis is at 10 and the top flange runs from 5 to 15.
  const double xc = 0.5 * std::max(bo, bu);
  const double wr = xc + 0.5 * tw, wl = xc - 0.5 * tw;
  Part p;
  // Runs counter-clockwise from the lower left corner. The fillets are clockwise arcs because
  // their centres lie outside the material.
  p.contours.push_back(ContourBuilder({xc - 0.5 * bu, 0})
                           .Line({xc + 0.5 * bu, 0})
                           .Line({xc + 0.5 * bu, tu})
                           .Line({wr + r, tu})
                           .Arc({wr + r, tu + r}, {wr, tu + r}, false)
                           .Line({wr, h - to - r})
                           .Arc({wr + r, h - to - r}, {wr + r, h - to}, false)
                           .Line({xc + 0.5 * bo, h - to})
                           .Line({xc + 0.5 * bo, h})
                           .Line({xc - 0.5 * bo, h})
                           .Line({xc - 0.5 * bo, h - to})
                           .Line({wl - r, h - to})
                           .Arc({wl - r, h - to - r}, {wl, h - to - r}, false)
                           .Line({wl, tu + r})
                           .Arc({wl - r, tu + r}, {wl - r, tu}, false)
                           .Line({xc - 0.5 * bu, tu})
                           .Close());
  // The order bottom flange, web, top flange is visible outside: groups and parameters are stored
  // by line index. The web runs between the flanges' mid-lines so that the three lines meet.
  p.walls = {Wall(xc - 0.5 * bu, 0.5 * tu, xc + 0.5 * bu, 0.5 * tu, tu),
             Wall(xc, 0.5 * tu, xc, h - 0.5 * to, tw, r, r, r, r),
             Wall(xc - 0.5 * bo, h - 0.5 * to, xc + 0.5 * bo, h - 0.5 * to, to)};
  const double hs = h - to - tu;
  // Unequal flanges fall back to the plain strip sum without junction terms. ShapeGeometry and
  // AreaShearAreas use the same tolerance; keep the three alike, or one section would mix the
  // formulas of both cases.
  if (std::abs(bo - bu) < 1e-5 && std::abs(to - tu) < 1e-5)
    p.Ito = RolledITorsion(bo, to, tw, hs, r);
  else
    p.Ito = kThird * (bo * Cube(to) + bu * Cube(tu) + hs * Cube(tw));
  return p;
}

// The tapered-flange geometry of a channel.
struct ChannelPoints {
  // These points describe the lower flange only; ChannelShape mirrors them for the upper one. s is
  // the slope of the inner face, and q turns a distance perpendicular to that face into a vertical
  // one.
  double q, s;
  Pt rootCentre, flangeTangent, webTangent;
  Pt toeCentre, toeFace, toeSlope;
};

ChannelPoints ChannelGeometry(double h, double b, double tw, double tf, double r1) {
  ChannelPoints g;
  // The slope changes by height: 30.0 itself still gets 0.08, anything above gets 0.05.
  g.s = h <= 30.0 ? 0.08 : 0.05;
  g.q = std::sqrt(1 + g.s * g.s);
  const double r2 = 0.5 * r1;
  // Chosen so that tf is the thickness at half the flange width. With b = 10, tf = 1 and s = 0.08
  // base is 1.4, which leaves 1.0 at x = 5 and 0.6 at the tip.
  const double base = tf + g.s * 0.5 * b;  // inner face: y = base − s·x
  // The fillet's centre lies r1 from the web and r1 perpendicular to the sloped face, hence r1 * q
  // above it. The tangent point is the centre moved back by r1 along the face's unit normal (s, 1)
  // / q.
  const double ycR = base - g.s * (tw + r1) + r1 * g.q;
  g.rootCentre = {tw + r1, ycR};
  g.webTangent = {tw, ycR};
  g.flangeTangent = {tw + r1 - r1 * g.s / g.q, ycR - r1 / g.q};
  // The toe circle sits inside the flange, so its centre is r2 * q below the face and its tangent
  // point lies along the normal in the other direction.
  const double ycT = base - g.s * (b - r2) - r2 * g.q;
  g.toeCentre = {b - r2, ycT};
  g.toeFace = {b, ycT};
  g.toeSlope = {b - r2 + r2 * g.s / g.q, ycT + r2 / g.q};
  return g;
}

Part ChannelShape(double h, double b, double tw, double tf, double r1) {
  const ChannelPoints g = ChannelGeometry(h, b, tw, tf, r1);
  // Mirrors at half the height. Mirroring turns the sense of an arc round and walking the points
  // in reverse turns it back, so the upper arcs keep the flags of their lower partners.
  auto top = [h](Pt p) { return Pt{p.x, h - p.y}; };
  Part p;
  p.contours.push_back(ContourBuilder({0, 0})
                           .Line({b, 0})
                           .Line(g.toeFace)
                           .Arc(g.toeCentre, g.toeSlope, true)
                           .Line(g.flangeTangent)
                           .Arc(g.rootCentre, g.webTangent, false)
                           .Line(top(g.webTangent))
                           .Arc(top(g.rootCentre), top(g.flangeTangent), false)
                           .Line(top(g.toeSlope))
                           .Arc(top(g.toeCentre), top(g.toeFace), true)
                           .Line({b, h})
                           .Line({0, h})
                           .Close());
  // The web comes first, then the bottom and the top flange. The flanges start on the web's
  // mid-line, so both corners share an end point.
  p.walls = {Wall(0.5 * tw, 0.5 * tf, 0.5 * tw, h - 0.5 * tf, tw, r1, r1),
             Wall(0.5 * tw, 0.5 * tf, b, 0.5 * tf, tf, r1, 0.5 * r1),
             Wall(0.5 * tw, h - 0.5 * tf, b, h - 0.5 * tf, tf, r1, 0.5 * r1)};
  // The flanges count with their full width and the web only with its clear height, so the corners
  // enter once.
  p.Ito = kThird * (2 * b * Cube(tf) + (h - 2 * tf) * Cube(tw));
  return p;
}

Part AngleShape(double h, double b, double t, double r1) {
  const double r2 = AngleToeRadius(t, r1);
  Part p;
  // The vertical leg is h, the horizontal one b, with the corner at the origin. The toes are
  // convex, hence counter-clockwise, while the root fillet is clockwise.
  p.contours.push_back(ContourBuilder({0, 0})
                           .Line({b, 0})
                           .Line({b, t - r2})
                           .Arc({b - r2, t - r2}, {b - r2, t}, true)
                           .Line({t + r1, t})
                           .Arc({t + r1, t + r1}, {t, t + r1}, false)
                           .Line({t, h - r2})
                           .Arc({t - r2, h - r2}, {t - r2, h}, true)
                           .Line({0, h})
                           .Close());
  p.walls = {Wall(0.5 * t, 0.5 * t, 0.5 * t, h, t, r1, r2), Wall(0.5 * t, 0.5 * t, b, 0.5 * t, t, r1, r2)};
  // The corner square belongs to both legs and is taken off once: h = b = 10 and t = 1 give a
  // length of 19.
  p.Ito = kThird * (h + b - t) * Cube(t);
  return p;
}

Part TeeShape(double h, double b, double tw, double tf, double r) {
  const double xc = 0.5 * b, wr = xc + 0.5 * tw, wl = xc - 0.5 * tw;
  Part p;
  // The web stands on z = 0 and the flange closes the top, so the fillets hang below the flange at
  // h - tf.
  p.contours.push_back(ContourBuilder({wl, 0})
                           .Line({wr, 0})
                           .Line({wr, h - tf - r})
                           .Arc({wr + r, h - tf - r}, {wr + r, h - tf}, false)
                           .Line({b, h - tf})
                           .Line({b, h})
                           .Line({0, h})
                           .Line({0, h - tf})
                           .Line({wl - r, h - tf})
                           .Arc({wl - r, h - tf - r}, {wl, h - tf - r}, false)
                           .Close());
  // Flange first, then web: the reverse of the vertical order, and the order in which line
  // attributes are indexed.
  p.walls = {Wall(0, h - 0.5 * tf, b, h - 0.5 * tf, tf), Wall(xc, 0, xc, h - 0.5 * tf, tw, r, r)};
  p.Ito = kThird * (b * Cube(tf) + (h - tf) * Cube(tw));
  return p;
}

// The outer contour of a rectangle b x h with corner radius ro (ccw), and the
// hole inset by t with corner radius ri (cw).
Contour RoundedRectangle(double b, double h, double ro) {
  return ContourBuilder({ro, 0})
      .Line({b - ro, 0})
      .Arc({b - ro, ro}, {b, ro}, true)
      .Line({b, h - ro})
      .Arc({b - ro, h - ro}, {b - ro, h}, true)
      .Line({ro, h})
      .Arc({ro, h - ro}, {0, h - ro}, true)
      .Line({0, ro})
      .Arc({ro, ro}, {ro, 0}, true)
      .Close();
}

Contour RoundedHole(double b, double h, double t, double ri) {
  // Clockwise, against the outer contour, so that a signed contour integral over both takes the
  // hollow away.
  return ContourBuilder({t + ri, t})
      .Arc({t + ri, t + ri}, {t, t + ri}, false)
      .Line({t, h - t - ri})
      .Arc({t + ri, h - t - ri}, {t + ri, h - t}, false)
      .Line({b - t - ri, h - t})
      .Arc({b - t - ri, h - t - ri}, {b - t, h - t - ri}, false)
      .Line({b - t, t + ri})
      .Arc({b - t - ri, t + ri}, {b - t - ri, t}, false)
      .Close();
}

std::vector<WLineRecord> MidLineWalls(double b, double h, double t, double r0, double r1) {
  const double a = 0.5 * t;
  // Each wall starts where the previous one ends: bottom, right, top, left. Both radii are
  // repeated on all four walls.
  return {Wall(a, a, b - a, a, t, r0, r1), Wall(b - a, a, b - a, h - a, t, r0, r1),
          Wall(b - a, h - a, a, h - a, t, r0, r1), Wall(a, h - a, a, a, t, r0, r1)};
}

Part RhsShape(double h, double b, double t, double ro, double ri) {
  Part p;
  p.contours = {RoundedRectangle(b, h, ro), RoundedHole(b, h, t, ri)};
  p.walls = MidLineWalls(b, h, t, ro, ri);
  // Along the mid-line with the corner radius between the outer and inner one.
  const double rm = 0.5 * (ro + ri);
  // Each corner swaps two straight lengths rm for a quarter arc, which shortens the mid-line by 2
  // * rm * (4 - pi) in total and the enclosed cell by rm * rm * (4 - pi). With h = b = 10, t = 1,
  // ro = 1.5 and ri = 0.5 the perimeter is about 34.28 and the cell about 80.14.
  const double perimeter = 2 * ((b - t) + (h - t)) - 2 * rm * (4 - kPi);
  const double cell = (b - t) * (h - t) - rm * rm * (4 - kPi);
  p.Ito = kThird * perimeter * Cube(t);
  // Bredt's formula for the closed cell. Ito holds the much smaller share of the open strip, and
  // Calculate reports the sum of both as the torsion constant.
  p.Itg = 4 * cell * cell * t / perimeter;
  return p;
}

Part BoxShape(double h, double b, double t) {
  Part p;
  p.contours = {RoundedRectangle(b, h, 0), RoundedHole(b, h, t, 0)};
  p.walls = MidLineWalls(b, h, t, 0, 0);
  // The same as RhsShape with sharp corners. With h = b = 10 and t = 1 the perimeter is 36 and the
  // cell 81, so Ito is 12 and Itg 729.
  const double perimeter = 2 * ((b - t) + (h - t));
  const double cell = (b - t) * (h - t);
  p.Ito = kThird * perimeter * Cube(t);
  p.Itg = 4 * cell * cell * t / perimeter;
  return p;
}

Part ChsShape(double d, double t) {
  const double R = 0.5 * d, ri = R - t;
  Part p;
  p.contours.push_back(ContourBuilder({2 * R, R})
                           .Arc({R, R}, {R, 2 * R}, true)
                           .Arc({R, R}, {0, R}, true)
                           .Arc({R, R}, {R, 0}, true)
                           .Arc({R, R}, {2 * R, R}, true)
                           .Close());
  // ShapeValid lets t reach half the diameter. The inner radius is then 0, and the section is a
  // solid bar without a hole contour.
  if (ri > 0) {
    p.contours.push_back(ContourBuilder({R + ri, R})
                             .Arc({R, R}, {R, R - ri}, false)
                             .Arc({R, R}, {R - ri, R}, false)
                             .Arc({R, R}, {R, R + ri}, false)
                             .Arc({R, R}, {R + ri, R}, false)
                             .Close());
  }
  // The mid-line as 16 chords.
  const double rm = R - 0.5 * t;
  for (int k = 0; k < 16; ++k) {
    // kPi comes first in the product, so the division by 16 is not an integer one. A chord's end
    // uses the same expression as the next chord's start, which makes the joints coincide.
    const double a0 = 2 * kPi * k / 16, a1 = 2 * kPi * (k + 1) / 16;
    p.walls.push_back(Wall(R + rm * std::cos(a0), R + rm * std::sin(a0), R + rm * std::cos(a1),
                           R + rm * std::sin(a1), t));
  }
  const double polar = kPi * (std::pow(d, 4) - std::pow(d - 2 * t, 4)) / 32;
  // Taken over the full circumference rather than the chords. Itg is what is left of the polar
  // moment, so the two always add up to the exact value for a ring.
  p.Ito = kThird * 2 * kPi * rm * Cube(t);
  p.Itg = polar - p.Ito;
  return p;
}

// Copies the torsion values unchanged, which holds for mirroring and shifting but not for real
// scaling. The callers pass only 1 or -1 as factors.
Part Placed(const Part& part, double sx, double sy, double tx, double ty) {
  Part p;
  for (const Contour& c : part.contours) p.contours.push_back(Transform(c, sx, sy, tx, ty));
  for (const WLineRecord& w : part.walls) p.walls.push_back(MoveWall(w, sx, sy, tx, ty));
  p.Ito = part.Ito;
  p.Itg = part.Itg;
  return p;
}

// Reads the dimensions by position, in an order that differs by kind. Shear areas that need the
// cross-section's area stay 0 here and are filled in by AreaShearAreas; an unknown kind returns a
// geometry without parts.
Geometry ShapeGeometry(int kind, const std::vector<double>& v) {
  Geometry g;
  switch (kind) {
    case BEXA_SHAPE_I: {
      const double h = v[0], bo = v[1], bu = v[2], tw = v[3], to = v[4], tu = v[5], r = v[6];
      g.ptyp = 0;
      g.parts.push_back(IShape(h, bo, bu, tw, to, tu, r));
      g.hs = h - to - tu;
      g.ts = tw;
      g.bo = bo;
      g.to = to;
      g.bu = bu;
      g.tu = tu;
      // With equal flanges shearCentreSet stays false, and Calculate then puts the shear centre at
      // the centroid.
      if (std::abs(bo - bu) < 1e-5 && std::abs(to - tu) < 1e-5) {
        g.Avy = 2 * bo * to;
      } else {
        g.Avy = bo * to + bu * tu;
        // The shear centre divides the flanges' distance by their stiffness.
        const double io = to * Cube(bo), iu = tu * Cube(bu);
        g.shearCentreSet = true;
        g.ym = 0.5 * std::max(bo, bu);
        // The centre moves towards the stiffer flange. With h = 20, both flanges 1 thick, bo = 10
        // and bu = 20 the stiffnesses are 1000 and 8000, so zm = 0.5 + 19 / 9, about 2.61.
        g.zm = 0.5 * tu + (h - 0.5 * (to + tu)) * io / (io + iu);
      }
      break;
    }
    case BEXA_SHAPE_CHANNEL: {
      const double h = v[0], b = v[1], tw = v[2], tf = v[3];
      g.ptyp = 1;
      g.parts.push_back(ChannelShape(h, b, tw, tf, v[4]));
      g.hs = h - 2 * tf;
      g.ts = tw;
      g.bo = g.bu = b;
      g.to = g.tu = tf;
      g.Avy = 2 * b * tf;
      // Thin-walled shear centre: outside the web's mid-line.
      const double bf = b - 0.5 * tw, hw = h - tf;
      g.shearCentreSet = true;
      // Usually negative, because the centre lies on the far side of the web from the flanges.
      // With b = 10.5, tw = tf = 1 and h = 21, bf is 10 and hw 20; the distance is 300 / 80 = 3.75
      // and ym is -3.25.
      g.ym = 0.5 * tw - 3 * bf * bf * tf / (6 * bf * tf + hw * tw);
      g.zm = 0.5 * h;
      break;
    }
    case BEXA_SHAPE_ANGLE: {
      const double h = v[0], b = v[1], t = v[2];
      g.ptyp = 5;
      g.parts.push_back(AngleShape(h, b, t, v[3]));
      g.bo = h;
      g.hs = b - t;
      g.ts = g.to = g.tu = t;
      g.bu = b;
      g.Avz = h * t;
      g.Avy = b * t;
      g.shearCentreSet = true;
      // Both legs' mid-lines pass through this point, so shear flow in the legs has no moment
      // about it.
      g.ym = g.zm = 0.5 * t;
      break;
    }
    case BEXA_SHAPE_TEE: {
      const double h = v[0], b = v[1], tw = v[2], tf = v[3];
      g.ptyp = 2;
      g.parts.push_back(TeeShape(h, b, tw, tf, v[4]));
      g.bo = b;
      g.to = tf;
      g.ts = tw;
      g.hs = h - tf;
      g.Avy = b * tf;
      g.shearCentreSet = true;
      g.ym = 0.5 * b;
      g.zm = h - 0.5 * tf;
      break;
    }
    case BEXA_SHAPE_RHS:
    case BEXA_SHAPE_BOX: {
      const double h = v[0], b = v[1], t = v[2];
      g.ptyp = 3;
      g.parts.push_back(kind == BEXA_SHAPE_RHS ? RhsShape(h, b, t, v[3], v[4]) : BoxShape(h, b, t));
      g.bo = g.bu = b;
      g.to = g.tu = g.ts = t;
      g.hs = h - 2 * t;
      // The welded box gets its shear areas from its plates; the rolled hollow section waits for
      // AreaShearAreas.
      if (kind == BEXA_SHAPE_BOX) {
        g.Avz = 2 * h * t;
        g.Avy = 2 * b * t;
      }
      break;
    }
    case BEXA_SHAPE_CHS: {
      const double d = v[0], t = v[1];
      g.ptyp = 4;
      g.parts.push_back(ChsShape(d, t));
      g.bo = g.bu = d;
      g.to = g.tu = g.ts = t;
      g.hs = d - 2 * t;
      break;
    }
    case BEXA_SHAPE_DOUBLE_ANGLE: {
      const double h = v[0], b = v[1], t = v[2], gap = v[4];
      const Part single = AngleShape(h, b, t, v[3]);
      g.ptyp = 6;
      // Flips the angle so that its corner is at the top, then sets the two back to back with the
      // horizontal legs pointing outwards. With b = 5 and a gap of 1 the left one covers 0 to 5
      // and the right one 6 to 11.
      g.parts.push_back(Placed(single, -1, -1, b, h));
      g.parts.push_back(Placed(single, 1, -1, b + gap, h));
      g.bo = g.bu = 2 * b + gap;
      g.to = g.tu = g.ts = t;
      g.hs = h - 2 * t;
      g.Avz = 2 * h * t;
      g.Avy = 2 * b * t;
      g.shearCentreSet = true;
      g.ym = b + 0.5 * gap;
      g.zm = h - 0.5 * t;
      break;
    }
    case BEXA_SHAPE_DOUBLE_CHANNEL: {
      const double h = v[0], b = v[1], tw = v[2], tf = v[3], gap = v[5];
      const Part single = ChannelShape(h, b, tw, tf, v[4]);
      g.ptyp = 6;
      // The mirrored channel ends with its web at b, and the other one starts with its web at b +
      // gap. They stay two parts even when the gap is 0. The pair is doubly symmetric, so the
      // shear centre is left to the centroid.
      g.parts.push_back(Placed(single, -1, 1, b, 0));
      g.parts.push_back(Placed(single, 1, 1, b + gap, 0));
      g.bo = g.bu = 2 * b + gap;
      g.to = g.tu = tf;
      g.ts = tw;
      g.hs = h - 2 * tf;
      g.Avz = 2 * h * tw;
      g.Avy = 4 * b * tf;
      break;
    }
    default:
      break;
  }
  return g;
}

// Shear areas that need the area (EN 1993-1-1 6.2.6).
void AreaShearAreas(int kind, const std::vector<double>& v, double A, Geometry& g) {
  // Overwrites only what depends on A; the other kinds keep the values from ShapeGeometry. Runs
  // after Analyse because A comes from the exact contours, fillets included.
  switch (kind) {
    case BEXA_SHAPE_I: {
      const double h = v[0], bo = v[1], bu = v[2], tw = v[3], to = v[4], tu = v[5], r = v[6];
      // The doubly symmetric case has the clear web area as a lower bound. With A = 28.5, h = 20,
      // bo = 10, tw = 0.56, to = 0.85 and r = 1.2 the formula gives about 14.0, above the bound of
      // 10.2.
      if (std::abs(bo - bu) < 1e-5 && std::abs(to - tu) < 1e-5)
        g.Avz = std::max(A - 2 * bo * to + (tw + 2 * r) * to, (h - 2 * to) * tw);
      else
        g.Avz = A - bo * to - bu * tu + (tw + 2 * r) * 0.5 * (to + tu);
      break;
    }
    case BEXA_SHAPE_CHANNEL:
      g.Avz = A - 2 * v[1] * v[3] + (v[2] + v[4]) * v[3];
      break;
    case BEXA_SHAPE_TEE:
      g.Avz = A - v[1] * v[3] + (v[2] + 2 * v[4]) * 0.5 * v[3];
      break;
    case BEXA_SHAPE_RHS:
      g.Avz = A * v[0] / (v[1] + v[0]);
      g.Avy = A * v[1] / (v[1] + v[0]);
      break;
    case BEXA_SHAPE_CHS:
      g.Avz = g.Avy = 2 * A / kPi;
      break;
    default:
      break;
  }
}

// The wall as a trapezoid along its centre line, counter-clockwise.
Contour WallContour(const WLineRecord& w) {
  // Divides by the length, so a wall of zero length must not get here; WallValid demands more than
  // 1e-9.
  const double dx = w.y2 - w.y1, dy = w.z2 - w.z1, l = std::hypot(dx, dy);
  // The normal points to the left of the wall's direction. a and d are the left corners, b and c
  // the right ones.
  const double nx = -dy / l, ny = dx / l;
  const Pt a{w.y1 + nx * 0.5 * w.t1, w.z1 + ny * 0.5 * w.t1};
  const Pt b{w.y1 - nx * 0.5 * w.t1, w.z1 - ny * 0.5 * w.t1};
  const Pt c{w.y2 - nx * 0.5 * w.t2, w.z2 - ny * 0.5 * w.t2};
  const Pt d{w.y2 + nx * 0.5 * w.t2, w.z2 + ny * 0.5 * w.t2};
  Contour k = ContourBuilder(b).Line(c).Line(d).Line(a).Close();
  if (SignedArea(k) < 0) k = ContourBuilder(a).Line(d).Line(c).Line(b).Close();
  return k;
}

double WallLength(const WLineRecord& w) { return std::hypot(w.y2 - w.y1, w.z2 - w.z1); }

// ∫ t³/3 dl for a thickness that varies linearly along the wall.
double WallTorsion(const WLineRecord& w) {
  // For equal thicknesses this reduces to l * t * t * t / 3. With a length of 12 and thicknesses 1
  // and 2 it gives 12 * 3 * 5 / 12 = 15.
  return WallLength(w) * (w.t1 + w.t2) * (w.t1 * w.t1 + w.t2 * w.t2) / 12.0;
}

bool PointOnWall(double y, double z, const WLineRecord& w) {
  const double dx = w.y2 - w.y1, dz = w.z2 - w.z1, l2 = dx * dx + dz * dz;
  // Projects the point onto the line and clamps to the segment, so a point beyond an end is
  // measured from that end.
  const double t = std::clamp(((y - w.y1) * dx + (z - w.z1) * dz) / l2, 0.0, 1.0);
  return std::hypot(w.y1 + t * dx - y, w.z1 + t * dz - z) <= 1e-6;
}

// Groups the walls into connected parts by union-find. Two walls are joined when an end of one
// lies on the other; walls that merely cross between their ends stay separate parts. Only Ito is
// summed here, and Itg stays 0.
Geometry WallGeometry(const std::vector<WLineRecord>& walls) {
  Geometry g;
  g.ptyp = 7;
  const size_t n = walls.size();
  std::vector<size_t> root(n);
  std::iota(root.begin(), root.end(), size_t{0});
  // Follows the roots and shortens the path on the way, so later searches take fewer steps.
  auto find = [&](size_t i) {
    while (root[i] != i) i = root[i] = root[root[i]];
    return i;
  };
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const WLineRecord &a = walls[i], &b = walls[j];
      if (PointOnWall(a.y1, a.z1, b) || PointOnWall(a.y2, a.z2, b) || PointOnWall(b.y1, b.z1, a) ||
          PointOnWall(b.y2, b.z2, a))
        root[find(i)] = find(j);
    }
  }
  // Parts are numbered by their first wall, and firstOfPart grows together with g.parts, so an
  // index into one fits the other. If walls 0 and 2 touch and wall 1 stands alone, part 0 holds
  // walls 0 and 2, and an element's index in its part is not its wall-line index.
  std::vector<size_t> partOf(n, SIZE_MAX), firstOfPart;
  for (size_t i = 0; i < n; ++i) {
    const size_t r = find(i);
    auto it = std::find(firstOfPart.begin(), firstOfPart.end(), r);
    if (it == firstOfPart.end()) {
      firstOfPart.push_back(r);
      g.parts.emplace_back();
      partOf[i] = g.parts.size() - 1;
    } else {
      partOf[i] = static_cast<size_t>(it - firstOfPart.begin());
    }
    Part& p = g.parts[partOf[i]];
    p.contours.push_back(WallContour(walls[i]));
    p.walls.push_back(walls[i]);
    p.Ito += WallTorsion(walls[i]);
    const double l = WallLength(walls[i]), tm = 0.5 * (walls[i].t1 + walls[i].t2);
    // The squared direction cosines split the wall's area between the two shear directions: an
    // upright wall counts fully for Avz, one at 45 degrees half for each.
    const double cz = (walls[i].z2 - walls[i].z1) / l, cy = (walls[i].y2 - walls[i].y1) / l;
    g.Avz += l * tm * cz * cz;
    g.Avy += l * tm * cy * cy;
  }
  return g;
}

}  // namespace

int ShapeDimCount(int kind) {
  switch (kind) {
    case BEXA_SHAPE_I:
      return 7;
    case BEXA_SHAPE_CHANNEL:
    case BEXA_SHAPE_TEE:
    case BEXA_SHAPE_RHS:
    case BEXA_SHAPE_DOUBLE_ANGLE:
      return 5;
    case BEXA_SHAPE_ANGLE:
      return 4;
    case BEXA_SHAPE_CHS:
      return 2;
    case BEXA_SHAPE_BOX:
      return 3;
    case BEXA_SHAPE_DOUBLE_CHANNEL:
      return 6;
    default:
      return 0;
  }
}

bool ShapeValid(int kind, const std::vector<double>& v) {
  const int n = ShapeDimCount(kind);
  if (n == 0 || static_cast<int>(v.size()) != n) return false;
  // Zero passes here because radii and gaps may be 0; the dimensions that must not vanish are
  // listed per kind below.
  for (double d : v)
    if (!std::isfinite(d) || d < 0 || d > 1e6) return false;
  auto positive = [&](std::initializer_list<int> idx) {
    for (int i : idx)
      if (!(v[static_cast<size_t>(i)] > 0)) return false;
    return true;
  };
  switch (kind) {
    case BEXA_SHAPE_I: {
      // The fillets must fit beside the web on the narrower flange and between the flanges. The
      // strict to + tu < h keeps some web even when r is 0.
      const double h = v[0], bo = v[1], bu = v[2], tw = v[3], to = v[4], tu = v[5], r = v[6];
      return positive({0, 1, 2, 3, 4, 5}) && tw + 2 * r <= std::min(bo, bu) && to + tu < h && to + tu + 2 * r <= h;
    }
    case BEXA_SHAPE_CHANNEL:
    case BEXA_SHAPE_DOUBLE_CHANNEL: {
      const double h = v[0], b = v[1], tw = v[2], tf = v[3], r1 = v[4];
      if (!positive({0, 1, 2, 3}) || tw >= b) return false;
      const ChannelPoints g = ChannelGeometry(h, b, tw, tf, r1);
      // The taper must leave material at the tip, the straight piece of the inner face must not
      // run backwards, and the lower half must stay below mid-height, or it would overlap its
      // mirror image.
      return g.toeFace.y > 0 && g.flangeTangent.x <= g.toeSlope.x && g.webTangent.y <= 0.5 * h &&
             g.toeSlope.y < 0.5 * h;
    }
    case BEXA_SHAPE_ANGLE:
    case BEXA_SHAPE_DOUBLE_ANGLE: {
      const double h = v[0], b = v[1], t = v[2], r1 = v[3], r2 = AngleToeRadius(t, r1);
      // Leaves room on each leg for the root fillet and the toe rounding, one after the other.
      return positive({0, 1, 2}) && t + r1 <= b - r2 && t + r1 <= h - r2;
    }
    case BEXA_SHAPE_TEE: {
      const double h = v[0], b = v[1], tw = v[2], tf = v[3], r = v[4];
      return positive({0, 1, 2, 3}) && tw + 2 * r <= b && tf < h && tf + r <= h;
    }
    case BEXA_SHAPE_RHS: {
      const double h = v[0], b = v[1], t = v[2], ro = v[3], ri = v[4];
      const double m = std::min(h, b);
      // The strict last test matters when ri is 0: 2 * t equal to the smaller side would leave no
      // hollow.
      return positive({0, 1, 2}) && 2 * ro <= m && 2 * (t + ri) <= m && 2 * t < m;
    }
    case BEXA_SHAPE_CHS:
      return positive({0, 1}) && 2 * v[1] <= v[0];
    case BEXA_SHAPE_BOX:
      return positive({0, 1, 2}) && 2 * v[2] < std::min(v[0], v[1]);
    default:
      return false;
  }
}

bool WallValid(const WLineRecord& w) {
  for (double d : {w.y1, w.z1, w.y2, w.z2, w.t1, w.t2, w.v[0], w.v[1], w.v[2], w.v[3]})
    if (!std::isfinite(d) || std::abs(d) > 1e6) return false;
  // The minimum length protects the divisions in WallContour, PointOnWall and WallGeometry.
  return w.t1 > 0 && w.t2 > 0 && WallLength(w) > 1e-9;
}

Geometry BuildGeometry(const SectionData& data) {
  Geometry g = data.shape ? ShapeGeometry(data.shape, data.dims) : WallGeometry(data.walls);
  // Only shapes carry an offset; wall lines already hold their moved coordinates. The shear centre
  // moves along, which has no effect while shearCentreSet is false.
  if (data.shape && (data.dy != 0 || data.dz != 0)) {
    for (Part& p : g.parts) p = Placed(p, 1, 1, data.dy, data.dz);
    g.ym += data.dy;
    g.zm += data.dz;
  }
  return g;
}

std::vector<WLineRecord> WallLinesOf(const SectionData& data) {
  if (!data.shape) return data.walls;
  std::vector<WLineRecord> out;
  // The loop runs over a data member of the returned temporary, which keeps the temporary alive
  // until the loop ends. A getter returning a reference would not do so before C++23.
  for (const Part& p : BuildGeometry(data).parts) out.insert(out.end(), p.walls.begin(), p.walls.end());
  return out;
}

std::vector<BEXAdefDrawPt> DrawingPoints(const SectionData& data) {
  std::vector<BEXAdefDrawPt> out;
  auto add = [&](Pt p, int code) { out.push_back(BEXAdefDrawPt{p.x, p.y, code, 0}); };
  for (const Part& part : BuildGeometry(data).parts) {
    for (const Contour& c : part.contours) {
      if (c.empty()) continue;
      // Code 0 starts a contour, 1 is an end point, -1 the contour's last one. An arc puts its
      // centre before its end point, with 2 for counter-clockwise and -2 for clockwise. Four
      // straight edges give 0, 1, 1, 1, -1.
      add(c.front().a, 0);
      for (size_t i = 0; i < c.size(); ++i) {
        const Edge& e = c[i];
        if (e.arc) add(e.c, e.ccw ? 2 : -2);
        add(e.b, i + 1 == c.size() ? -1 : 1);
      }
    }
  }
  return out;
}

std::optional<Results> Calculate(const SectionData& data) {
  Geometry g = BuildGeometry(data);
  std::vector<Contour> all;
  // Moving saves a copy, but leaves the only part without contours; the loop over the parts below
  // must then reuse the totals.
  if (g.parts.size() == 1) {
    all = std::move(g.parts[0].contours);
  } else {
    for (const Part& p : g.parts) all.insert(all.end(), p.contours.begin(), p.contours.end());
  }
  const Analysis analysis = Analyse(all);
  const Moments& m = analysis.m;
  // Written as a negated comparison so that NaN is refused as well.
  if (!(m.A > 0) || !std::isfinite(m.A)) return std::nullopt;
  if (data.shape) AreaShearAreas(data.shape, data.dims, m.A, g);

  Results r;
  // The outline's x is the section's y, and its y the section's z. Sx / A is therefore ys, and
  // Iyy, taken over the outline's y, becomes Iy once the parallel-axis term is removed.
  const double ys = m.Sx / m.A, zs = m.Sy / m.A;
  const double Iy = m.Iyy - m.A * zs * zs, Iz = m.Ixx - m.A * ys * ys;
  double Iyz = m.Ixy - m.A * ys * zs;
  // A product moment at the level of rounding is a symmetric section's.
  if (std::abs(Iyz) <= 1e-12 * (Iy + Iz)) Iyz = 0;
  // The principal axis nearest the y axis; 0 where every axis is principal
  // for lack of a product moment.
  double phi = Iyz == 0 ? 0.0 : 0.5 * std::atan2(-2 * Iyz, Iy - Iz) * 180.0 / kPi;
  // Brings the angle, in degrees, into the range above -45 up to and including 45: 60 becomes -30
  // and -45 becomes 45.
  if (phi > 45) phi -= 90;
  if (phi <= -45) phi += 90;
  const Box& box = analysis.box;
  const PlasticAxis& py = analysis.horizontal;
  const PlasticAxis& pz = analysis.vertical;

  double Ito = 0, Itg = 0;
  for (const Part& p : g.parts) {
    Ito += p.Ito;
    Itg += p.Itg;
  }
  const double ym = g.shearCentreSet ? g.ym : ys, zm = g.shearCentreSet ? g.zm : zs;

  GqsRecord& q = r.gqs;
  q.A = m.A;
  q.Ito = Ito;
  q.Itg = Itg;
  q.y0 = ys;
  q.z0 = zs;
  q.Ayy = Iy;
  q.Ayz = Iyz;
  q.Azz = Iz;
  q.phi = phi;
  q.ym = ym;
  q.zm = zm;

  SqsRecord& s = r.sqs;
  s.kind = data.shape ? 0 : 1;
  s.Ptyp = g.ptyp;
  s.h = box.yMax - box.yMin;
  s.b = box.xMax - box.xMin;
  // Free wall lines have no flange or web sizes, so the box stands in for the widths and the
  // height, and the thicknesses stay 0.
  if (g.ptyp == 7) {
    s.bo = s.bu = s.b;
    s.hs = s.h;
  } else {
    s.hs = g.hs;
    s.ts = g.ts;
    s.bo = g.bo;
    s.to = g.to;
    s.bu = g.bu;
    s.tu = g.tu;
  }
  s.yMin = box.xMin;
  s.zMin = box.yMin;
  s.yMax = box.xMax;
  s.zMax = box.yMax;
  s.yS = ys;
  s.zS = zs;
  s.yM = ym;
  s.zM = zm;
  // Each plastic axis reports its position in yp; the vertical axis gives the y coordinate, the
  // horizontal one the z coordinate.
  s.yP = pz.yp;
  s.zP = py.yp;

  for (const Part& p : g.parts) {
    const bool whole = g.parts.size() == 1;
    const Moments pm = whole ? m : Integrate(p.contours);  // a single part's contours were moved to `all`
    const Box pb = whole ? box : Bounds(p.contours);
    TqsRecord t{};
    t.A = pm.A;
    const double py0 = pm.A != 0 ? pm.Sx / pm.A : 0, pz0 = pm.A != 0 ? pm.Sy / pm.A : 0;
    t.yS = py0;
    t.zS = pz0;
    t.Iy = pm.Iyy - pm.A * pz0 * pz0;
    t.Iz = pm.Ixx - pm.A * py0 * py0;
    t.Iyz = pm.Ixy - pm.A * py0 * pz0;
    // Signed offsets from the part's centroid, so the bottom and left ones come out negative,
    // unlike the positive edge distances of the whole section further down.
    t.zBottom = pb.yMin - pz0;
    t.zTop = pb.yMax - pz0;
    t.yLeft = pb.xMin - py0;
    t.yRight = pb.xMax - py0;
    t.Itg = p.Itg;
    t.It = p.Ito;
    t.elements = static_cast<double>(p.walls.size());
    r.tqs.push_back(t);
    std::vector<TqeRecord> elements;
    for (const WLineRecord& w : p.walls) {
      TqeRecord e{};
      e.y1 = w.y1;
      e.z1 = w.z1;
      e.y2 = w.y2;
      e.z2 = w.z2;
      e.t1 = w.t1;
      e.t2 = w.t2;
      e.length = WallLength(w);
      e.area = e.length * 0.5 * (w.t1 + w.t2);
      e.yS = 0.5 * (w.y1 + w.y2);
      e.zS = 0.5 * (w.z1 + w.z2);
      // The strip value of this wall alone. For shapes the elements need not add up to the part's
      // It, which comes from the shape's own formula.
      e.It = WallTorsion(w);
      e.r0 = w.v[0];
      e.r1 = w.v[1];
      e.r2 = w.v[2];
      e.r3 = w.v[3];
      elements.push_back(e);
    }
    r.tqe.push_back(std::move(elements));
  }

  const double zTop = box.yMax - zs, zBottom = zs - box.yMin;
  const double yRight = box.xMax - ys, yLeft = ys - box.xMin;
  // Mohr's circle: centre and radius give the two principal moments. v[7] is the larger one,
  // whichever axis phi refers to.
  const double mean = 0.5 * (Iy + Iz), rad = std::sqrt(0.25 * (Iy - Iz) * (Iy - Iz) + Iyz * Iyz);
  // The index is the contract with callers of BEXA_PRO_GetValues, which copies all 24 slots;
  // inserting a value would shift the meaning of those after it.
  double* v = r.values;
  v[0] = m.A;
  v[1] = Iy;
  v[2] = Iz;
  v[3] = Iyz;
  v[4] = ys;
  v[5] = zs;
  v[6] = phi;
  v[7] = mean + rad;
  v[8] = mean - rad;
  v[9] = zTop;
  v[10] = zBottom;
  v[11] = yRight;
  v[12] = yLeft;
  // The farther edge governs, so this is the smaller of the two elastic moduli.
  v[13] = Iy / std::max(zTop, zBottom);
  v[14] = Iz / std::max(yRight, yLeft);
  v[15] = py.W;
  v[16] = pz.W;
  v[17] = std::sqrt(Iy / m.A);
  v[18] = std::sqrt(Iz / m.A);
  v[19] = Ito + Itg;
  v[20] = g.Avz;
  v[21] = g.Avy;
  v[22] = ym;
  v[23] = zm;
  return r;
}

}  // namespace bexa
