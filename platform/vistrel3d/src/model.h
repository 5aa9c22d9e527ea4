// What the 3D control has been told: the style, the coordinate system, the
// registered contours and the scenes. Every primitive turns into world
// geometry at the call (items, triangles, lines, texts), so rendering and
// inspection see the same thing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vistrel3d.h"

namespace vistrel3d {

// The result of a primitive: null when it was taken, else why it was refused.
using Refusal = const char*;

class Model {
 public:
  Style style;

  // Model coordinates are taken in this system from now on.
  Refusal SetCoordinateSystem(Vec3 origin, Vec3 x, Vec3 y, Vec3 z);

  // Registers an outline of x, y pairs; 0 (refused) when no id is left.
  long AddContour(const std::vector<float>& xy);
  const std::vector<std::pair<long, std::vector<float>>>& Contours() const { return contours_; }

  void Polyline(const std::vector<Vec3>& points);
  void Face(const std::vector<Vec3>& points);
  Refusal Sweep(Vec3 from, Vec3 to, long startId, long endId);
  void Text(Vec3 at, const std::string& text);
  void Dimension(Vec3 p1, Vec3 p2, Vec3 p3, const float extents[3], const std::string& text);
  Refusal PointLoad(Vec3 tip, Vec3 direction, float size, float length, const std::string& text);
  Refusal LineLoad(Vec3 p1, Vec3 p2, Vec3 direction, float size, float l1, float l2, const std::string& t1,
                   const std::string& t2);
  Refusal PolylineLoad(const std::vector<Vec3>& points, Vec3 direction, float size, const std::vector<float>& values,
                       const std::string& text);
  Refusal Symbol(Vec3 at, Vec3 direction, Vec3 second, float size);

  // Makes the scene drawn since the last Refresh the one shown; the next
  // primitive starts a new scene.
  void Refresh();
  const Scene& Shown() const { return shown_; }
  const Scene& Drawn() const { return drawn_; }
  // Bumped whenever the shown picture may change.
  unsigned Version() const { return version_; }

 private:
  Vec3 World(Vec3 p) const { return origin_ + axes_[0] * p.x + axes_[1] * p.y + axes_[2] * p.z; }
  Vec3 WorldDirection(Vec3 d) const { return axes_[0] * d.x + axes_[1] * d.y + axes_[2] * d.z; }
  std::vector<Vec3> World(const std::vector<Vec3>& points) const;
  // Starts a new scene when this is the first primitive after a Refresh and
  // adds an item of the current style; returns its id in the picking buffer.
  int Begin(ItemKind kind, std::vector<Vec3> points);
  Item& Last() { return drawn_.items.back(); }
  void AddLine(Vec3 a, Vec3 b, int item, bool edge = false);
  void AddTriangles(const std::vector<Triangle>& triangles, int item);
  void AddText(Vec3 at, const std::string& text, int item);
  void AddArrow(Vec3 tip, Vec3 unit, float length, float head, int item);
  void AddCone(Vec3 tail, Vec3 tip, double radius, int item);
  const std::vector<float>* FindContour(long id) const;

  Vec3 origin_;
  Vec3 axes_[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::vector<std::pair<long, std::vector<float>>> contours_;
  std::map<long, size_t> contourIndex_;
  long nextContour_ = 1;
  Scene drawn_, shown_;
  bool fresh_ = true;
  unsigned version_ = 0;
};

}  // namespace vistrel3d
