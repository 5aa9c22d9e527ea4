// The 3D drawing control: polylines, faces, bodies swept from registered
// contours, texts, dimensions, loads and symbols in space, shown by a
// software renderer with hidden surfaces removed, turned, moved and zoomed
// by the user, with a context menu, a view state that can be stored and set
// back, triangulation of plane polygons and export as a BMP file.
//
// Programs reach it as an embedded control: a dialog template names the
// class identifier below, or code calls CWnd::CreateControl with it, and
// every call goes through CWnd::InvokeHelper by dispatch id. The functions
// here are for tests and tools that look inside a control window.
#pragma once

#include <string>
#include <vector>

#include "vistrel3dgeom.h"
#include "windows.h"

// The control's class identifier and window class. The library registers
// both when it is loaded.
#define KESU_VISTREL3D_CLSID "{5E3D7A41-0C2B-4F6E-9D18-3A7B2C4E6F53}"
#define KESU_VISTREL3D_CLASS "Vistrel3DControl"

namespace vistrel3d {

// The current drawing attributes (SetStyle). Colours are 0x00BBGGRR; a
// face colour with 1 in the top byte (0x01BBGGRR) makes a see-through face,
// other bits above the low 24 are kept and have no visible effect.
struct Style {
  long colour = 0;
  bool reflective = true;
  std::string font = "Arial";
  int fontSize = 16;
  float textHeight = 1.0f;
};

enum class ItemKind { Polyline, Face, Body, Wireframe, Text, Dimension, PointLoad, LineLoad, PolylineLoad, Symbol };

// One drawn item with its world geometry (after the coordinate system).
// points: the polyline, the face corners, the start ring then the end ring
// of a sweep, text and dimension points, load tips, symbol point.
struct Item {
  ItemKind kind = ItemKind::Polyline;
  Style style;
  std::vector<Vec3> points;
  std::vector<std::string> texts;
  std::vector<float> values;  // dimension extents, load lengths, symbol size
};

// What the renderer gets: triangles with their item, lines (edges of faces
// and bodies, polylines, glyphs), and texts anchored at world points.
struct RenderTriangle {
  Triangle corners;
  long colour = 0;
  bool reflective = true;
  int item = 0;
};
struct RenderLine {
  Vec3 a, b;
  long colour = 0;
  bool edge = false;  // outline or crease of a face or body: flag c, darker shade
  int item = 0;
};
enum class TextPlace { LowerLeft, CentredAbove, CentredBelow };
struct RenderText {
  Vec3 at;
  Vec3 side;  // for dimension texts: the side the text goes to
  std::string text;
  long colour = 0;
  std::string font;
  int fontSize = 16;
  float height = 1.0f;  // world units; <= 0: the font size in points
  bool dimension = false;
  Vec3 along;        // for dimension texts: the line's direction
  double half = 0;   // and half its length
  Vec3 mid;          // and the line's middle
  int item = 0;
};

// A text of the picture as drawn: its box in client pixels.
struct TextBox {
  std::string text;
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Scene {
  std::vector<Item> items;  // item i has the id i + 1 in the picking buffer
  std::vector<RenderTriangle> triangles;
  std::vector<RenderLine> lines;
  std::vector<RenderText> texts;
  bool empty() const { return items.empty(); }
  // The bounding box of everything drawn; false when nothing is.
  bool Bounds(Vec3* lo, Vec3* hi) const;
};

// The view state. The perspective array of GetPerspective/SetPerspective
// stores it in this layout, which stored documents keep, so it never changes:
//   [0] 1.0 (layout tag), [1] yaw, [2] pitch, [3] roll (degrees, about the
//   centre of the scene's bounding box), [4] zoom (1 = the whole scene with
//   a margin), [5] pan x, [6] pan y (fractions of the picture's width and
//   height, right and down), [7] 0 (parallel projection).
struct View {
  float yaw = 30.0f;
  float pitch = 20.0f;
  float roll = 0.0f;
  float zoom = 1.0f;
  float panX = 0.0f;
  float panY = 0.0f;
  bool operator==(const View&) const = default;
};
constexpr int kPerspectiveSize = 8;
constexpr float kPerspectiveLayout = 1.0f;

struct Pick {
  int item = 0;  // 0: background
  Vec3 world;
};

struct MenuEntry {
  std::string text;
  long command = 0;
  bool enabled = true;
  bool checked = false;
};

}  // namespace vistrel3d

// Inspection from the window handle (null / empty for other windows).
// The scene shown (made current by the last Refresh) and the one being drawn.
const vistrel3d::Scene* Vistrel3DShownScene(HWND control);
const vistrel3d::Scene* Vistrel3DDrawnScene(HWND control);
vistrel3d::Style Vistrel3DStyle(HWND control);
vistrel3d::View Vistrel3DView(HWND control);
// The registered contours by id (x, y pairs as given).
std::vector<std::pair<long, std::vector<float>>> Vistrel3DContours(HWND control);
// What is under a pixel of the client area in the current picture.
vistrel3d::Pick Vistrel3DPickAt(HWND control, int x, int y);
std::vector<vistrel3d::MenuEntry> Vistrel3DMenu(HWND control);
// The call log, one line per call ("DrawPolyline(2, [0, 0, 0, 1, 0, 0])").
std::vector<std::string> Vistrel3DCallLog(HWND control);
int Vistrel3DRefusedCount(HWND control);
// The boxes of the texts of the current picture, where they were drawn.
std::vector<vistrel3d::TextBox> Vistrel3DTextBoxes(HWND control);
// The boxes of the texts of the last bitmap SaveBitmap wrote, in its pixels.
std::vector<vistrel3d::TextBox> Vistrel3DBitmapTextBoxes(HWND control);
