// The software renderer of the 3D control: a parallel projection of the
// scene about the centre of its bounding box, faces rasterised into a depth
// buffer with one flat colour per triangle, lines depth-tested against the
// face under them, an item-id buffer for picking, and the list of texts to
// draw on top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vistrel3d.h"

namespace vistrel3d {

// The frame size the renderer accepts; larger clients are refused (the
// buffers would not fit in memory).
constexpr long long kMaxFramePixels = 1LL << 23;

struct RenderSettings {
  long background = 0xFFFFFF;
  bool grid = false;     // display flag a: a grid on the ground under the scene
  bool shading = true;   // display flag b: reflective faces lit by the light
  bool edges = true;     // display flag c: outlines and crease edges
  bool axes = false;     // the axis tripod in the lower-left corner
  std::string axisLabels[3];
};

// World to picture and back for one scene, view and picture size.
class Projection {
 public:
  Projection(const Scene& scene, const View& view, int width, int height);
  // Picture x, y (pixels, y down) and depth (smaller is nearer).
  Vec3 Project(Vec3 world) const;
  Vec3 Unproject(double x, double y, double depth) const;
  // Camera-space direction of a world direction (x right, y up, z to the viewer).
  Vec3 Turn(Vec3 direction) const;
  double Scale() const { return scale_; }
  // The length of the scene's bounding box's diagonal (world units).
  double Size() const { return size_; }

 private:
  double m_[3][3];
  Vec3 centre_;
  double scale_ = 1, cx_ = 0, cy_ = 0, size_ = 1;
};

struct FrameText {
  double x = 0, y = 0;  // picture position of the anchor
  TextPlace place = TextPlace::LowerLeft;
  std::string text;
  long colour = 0;
  std::string font;
  int pixelHeight = 12;
  // A dimension's text may move along its line (unit direction in
  // pixels, y down) within `half` pixels of its middle, or to its other
  // side, to keep clear of the texts drawn before it.
  bool movable = false;
  double ux = 1, uy = 0, half = 0;
  // The line's middle and the side it is drawn to, in picture pixels.
  double mx = 0, my = 0, sx = 0, sy = 0;
  // Where it was drawn (set when the texts are painted).
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Frame {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
  std::vector<float> depth;
  std::vector<int> ids;  // item id (index + 1), 0 for background
  std::vector<int> tinted;  // the see-through item that tinted a pixel last
  std::vector<int> faces;   // the solid triangle that shows (its index), -1 for none
  std::vector<FrameText> texts;
  bool empty() const { return width <= 0 || height <= 0; }
};

// Renders the scene into `f`, whose buffers are reused from frame to frame;
// an empty frame for a size of zero or beyond kMaxFramePixels.
void Render(const Scene& scene, const View& view, const RenderSettings& settings, int width, int height, Frame& f);

// A face colour with 1 in its top byte (0x01BBGGRR) is see-through: the
// face tints what lies behind it instead of hiding it.
bool SeeThrough(long colour);

// 0x00BBGGRR to the frame's 0x00RRGGBB, scaled by `light` (0..1).
uint32_t FramePixel(long colour, double light = 1.0);

}  // namespace vistrel3d
