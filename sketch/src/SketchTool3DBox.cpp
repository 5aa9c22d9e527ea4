// The turned box with its optional dimensions.
#include <cmath>

#include "SketchTool.h"

// b gives the centre of the box in x and z; a contributes only its y. alpha is in radians, w runs
// along u and d along v.
void CSketchTool::DrawTurnedBox3D(CVistrel3D* c, XYZ a, XYZ b, double alpha, double w, double d, double g,
                                  double widthSwitch, CString widthText, double heightSwitch, CString heightText,
                                  double depthSwitch, CString depthText) {
  if (!c) return;
  // Directions in the x-z plane, (x, z).
  const double turn = -alpha;
  const XY u = MakeXY(std::cos(turn), std::sin(turn));
  const XY v = MakeXY(-std::sin(turn), std::cos(turn));
  const double top = std::max(a.y, b.y), bottom = std::min(a.y, b.y);
  auto move = [](XY p, XY dir, double k) { return MakeXY(p.x + k * dir.x, p.y + k * dir.y); };
  XY t[4];
  // The corners go round the outline, which the face lists below rely on. With alpha = 0, b at the
  // origin, w = 4 and d = 2 they are (2, 1), (-2, 1), (-2, -1), (2, -1).
  t[0] = move(move(MakeXY(b.x, b.z), u, w / 2), v, d / 2);
  t[1] = move(t[0], u, -w);
  t[2] = move(t[1], v, -d);
  t[3] = move(t[2], u, w);
  auto at = [](XY p, double y) { return MakeXYZ(p.x, y, p.y); };
  XYZ T[4], Q[4];
  for (int i = 0; i < 4; ++i) T[i] = at(t[i], top), Q[i] = at(t[i], bottom);
  DrawFaces3D(c, {MakeXYZVector(T[0], T[1], T[2], T[3]), MakeXYZVector(Q[0], Q[1], Q[2], Q[3]),
                  MakeXYZVector(T[0], T[1], Q[1], Q[0]), MakeXYZVector(T[1], T[2], Q[2], Q[1]),
                  MakeXYZVector(T[2], T[3], Q[3], Q[2]), MakeXYZVector(T[3], T[0], Q[0], Q[3])});
  // A switch that is no number counts as set, as != does.
  if (widthSwitch == 0 && heightSwitch == 0 && depthSwitch == 0) return;
  // The dimensions stand off by g. In the same example width and height start at (-2, 1 + g), and
  // depth runs from (2 + g, -1) to (2 + g, 1).
  const XY e0 = move(t[1], v, g);
  const XY e3 = move(t[3], u, g);
  const XYZ E0 = at(e0, top), E1 = at(e0, bottom), E2 = at(move(e0, u, w), top);
  const XYZ E3 = at(e3, top), E4 = at(move(e3, v, d), top);
  if (widthSwitch != 0) DrawDimension3D(c, E0, E2, widthText);
  if (heightSwitch != 0) DrawDimension3D(c, E0, E1, heightText);
  if (depthSwitch != 0) DrawDimension3D(c, E3, E4, depthText);
}
