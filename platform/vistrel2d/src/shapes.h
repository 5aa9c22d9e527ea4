// The display list's inner form: every item is turned, when it is drawn,
// into a few plain shapes in world coordinates (polylines, circles, arcs,
// texts). Painting, the metafile, hit testing and the extents all work on
// these shapes, so they always agree.
#pragma once

#include <string>
#include <vector>

#include "vistrel2d.h"

namespace vistrel2d {

// How a shape fills.
enum class FillRule {
  None,      // strokes only
  FromPen,   // the pen's fill kind (closed shapes)
  HeadPen,   // solid when the pen's fill kind is 0 (load arrowheads)
  Solid,     // always solid in the pen colour (dimension arrowheads)
};

struct Shape {
  enum Type { Poly, Rectangle, Circle, Arc, Text } type = Poly;
  std::vector<Point> points;  // Poly; Rectangle: two corners
  bool closed = false;
  FillRule fill = FillRule::None;
  // Circle and Arc: centre, radius, start angle and counter-clockwise sweep
  // in degrees (360: full).
  Point centre;
  double radius = 0;
  double start = 0, sweep = 360;
  // Text: lower-left corner of the cell, angle, cell height, width.
  std::string text;
  double angle = 0, height = 0, width = 0;
  // Where the letters are along the cell: blanks before and after them draw
  // nothing but take their advance, as any text renderer lays them out.
  double lead = 0, inked = 0;
  Point cell[4];  // the cell's corners (TextCorners)
};

// An item of the display list with its shapes and cached bounding box.
struct DrawnItem {
  Item item;
  std::vector<Shape> shapes;
  std::vector<Point> extra;  // points that count for the extents only
  Rect box;
  bool hasBox = false;
  // A dimension's text, which the control may move off other texts and
  // bodies: which shape it is, the dimension line and the arrow size.
  bool movableText = false;
  size_t textShape = 0;
  Point from, to;
  double arrow = 0;
  // When SetItemStyle last restyled the item (0: never): the text of the
  // item marked last is painted over the others.
  unsigned long styled = 0;
};

// Builds the shapes of an item from its kind and arguments.
void BuildShapes(DrawnItem& d);
// The bounding box of the item's shapes and extra points.
void UpdateBox(DrawnItem& d);
// Places every dimension text of the list, in drawing order, beside its
// own line: the whole text, leading blanks included, centred between the
// ends when that place is free; else its letters slid along the line
// (their centre kept between the ends), on the line's other side, or
// outside beside an arrow; a text wider than its dimension also slid over
// one of its ends. A place is free when the letters keep about a blank's
// width from every other text and cover no other dimension's line, arrow
// or extension line, none of their own arrows and extension lines, no
// visible line or outline, no filled body and no load, and their centre
// lies nearer to the text's own
// line than to any other dimension line; where no place is free, the one
// that breaks least. A text keeps inside `frame` (when given: what the
// window shows) and off the rectangles of `keepOff` (the title). Only the
// texts and the items' boxes change.
// `pixel`: the width of a window pixel in drawing units (0 where unknown),
// for the rounding of the font to whole pixels.
void PlaceLabels(std::vector<DrawnItem>& items, const Rect* frame, const std::vector<Rect>& keepOff,
                 double pixel = 0);
// The cells of the texts of the list.
std::vector<TextCell> TextCellsOf(const std::vector<DrawnItem>& items);

// The corners of a text cell, counter-clockwise from the anchor.
void TextCorners(const Shape& s, Point out[4]);
// The corners of the part of the cell that holds letters (leading and
// trailing blanks left out), counter-clockwise.
void InkCorners(const Shape& s, Point out[4]);
// The white ground a text's letters stand on: the part of the cell that
// holds letters, a little lower at top and bottom.
void GroundCorners(const Shape& s, Point out[4]);
inline constexpr COLORREF kWhiteGround = 0xFFFFFF;
// Sets a text shape's width, lead and inked width from its text and height.
void MeasureText(Shape& s);

// Line and fill kinds as drawn.
int EffectiveLineKind(int kind);   // 0 solid, 1 wide, 2 dashed, 3 dotted, 4 none
int EffectiveFillKind(int kind);   // 0 solid, 1 hatch, 3 none

// Text measurement at a reference size, scaled (deterministic).
double TextWidthAt(double height, const std::string& text);
// The advance of each UTF-16 unit of the text at that height (the second
// unit of a surrogate pair gets 0); their sum is the width.
std::vector<double> TextAdvances(double height, const std::string& text);
// Width and cell height of a text in pixels for a font given as LOGFONT
// height (negative: em size), for the title.
void MeasurePixels(const std::string& text, int fontHeight, bool bold, double* width, double* cellHeight);

}  // namespace vistrel2d
