// The sketch toolkit: a local object every drawing routine builds, resets
// and draws with. It holds the drawing style the figures read, a second
// slot where figures park the caller's style, and the 3D contours it has
// registered. Every operation takes the drawing control first and does
// nothing (or returns 0) when it is null; names ending in 2D talk to the 2D
// control, names ending in 3D to the 3D control.
#pragma once

#include <vector>

#include "Vistrel.h"
#include "pointgeometry.h"
#include "pointtypes.h"

struct SketchStyle {
  int penFlag;
  unsigned char reflective;
  unsigned char solid;
  COLORREF lineColor;
  int lineKind;
  COLORREF fillColor;
  int fillKind;
  const char* fontName;
  float textHeight;
  short fontSize;
  double symbolSize;
  COLORREF annotationColor;
  COLORREF furtherColor;
  COLORREF symbolColor;
  COLORREF loadColor;

  SketchStyle() { SetDefaults(); }
  void SetDefaults();
};

struct SketchContour {
  int id;
  XYVector outline;
};

// A bar of the bar chart.
struct SketchBar {
  COLORREF barColor;
  COLORREF overflowColor;
  CString label;
  double value;
  CString valueText;  // the value with two decimals when given empty
  CString note;
  SketchBar(COLORREF bar, COLORREF overflow, const CString& label, double value, const CString& valueText,
            const CString& note);
};

struct SketchLabelledValue {
  int key;
  CString label;
  double value;
  SketchLabelledValue(int key, const CString& label, double value) : key(key), label(label), value(value) {}
};

struct SketchSixValues {
  double v[6];
  // The second argument goes to the third field and the third to the second.
  SketchSixValues(double a, double b, double c, double d, double e, double f) : v{a, c, b, d, e, f} {}
};

struct SketchValueRecord {
  int a, b, c;
  CString text;
  double value;
  CString valueText;  // the value with two decimals when given empty
  SketchValueRecord(int a, int b, int c, const CString& text, double value, const CString& valueText);
};

struct SketchSeries {
  int key;
  CString name;
  std::vector<double> values;  // the raw values times the factor
  double minimum;              // of the raw values; 0 for none
  double maximum;
  double extent;  // the maximum when the minimum is not negative, else maximum - minimum
  double factor;
  SketchSeries(int key, const CString& name, const std::vector<double>& raw, double factor);
};

// A marked value of the value scale.
struct SketchScaleMarker {
  COLORREF color;
  CString text;
  double value;
};

// A point of a 3D load polyline with its value.
struct SketchLoadPoint3D {
  XYZ point;
  float value;
};

// A bar of the limit bar chart: its colour below the first limit, between
// the limits and above the second, its label, value and second text.
struct SketchLimitBar {
  COLORREF belowColor;
  COLORREF betweenColor;
  COLORREF aboveColor;
  CString label;
  double value;
  CString text;
};

// A column of the grouped column diagram.
struct SketchColumn {
  int group;
  std::vector<double> values;
  double lower;
  double upper;
  double value;
};

class CSketchTool {
 public:
  CSketchTool() = default;
  void ResetStyles();

  // Style setters: each stores its arguments, then re-issues the whole 2D
  // pen or 3D style.
  void ApplyPen2D(CVistrel2D* c);
  void ApplyStyle3D(CVistrel3D* c);
  void SaveDefaultStyle() { m_SavedStyle = m_Style; }
  void RestoreDefaultStyle2D(CVistrel2D* c);
  void RestoreDefaultStyle3D(CVistrel3D* c);
  void SetFillColor2D(CVistrel2D* c, COLORREF color);
  void SetFillColor3D(CVistrel3D* c, COLORREF color);
  void SetFill2D(CVistrel2D* c, COLORREF color, int kind);
  void SetFill3D(CVistrel3D* c, COLORREF color, int kind);
  void SetFillKind2D(CVistrel2D* c, int kind);
  void SetFillKind3D(CVistrel3D* c, int kind);
  void SetFontName2D(CVistrel2D* c, const char* name);
  void SetFontName3D(CVistrel3D* c, const char* name);
  void SetFont2D(CVistrel2D* c, const char* name, float height);
  void SetFont3D(CVistrel3D* c, const char* name, float height);
  void SetTextHeight2D(CVistrel2D* c, float height, short size);
  void SetTextHeight3D(CVistrel3D* c, float height, short size);
  void SetTextSize2D(CVistrel2D* c, float height, short size) { SetTextHeight2D(c, height, size); }
  void SetTextSize3D(CVistrel3D* c, float height, short size) { SetTextHeight3D(c, height, size); }
  void SetLineAndFill2D(CVistrel2D* c, COLORREF line, int lineKind, COLORREF fill, int fillKind);
  void SetLineAndFill3D(CVistrel3D* c, COLORREF line, int lineKind, COLORREF fill, int fillKind);
  void SetColor2D(CVistrel2D* c, COLORREF color, BOOL alsoFill);
  void SetColor3D(CVistrel3D* c, COLORREF color, BOOL alsoFill);
  void SetLine2D(CVistrel2D* c, COLORREF color, int kind);
  void SetLine3D(CVistrel3D* c, COLORREF color, int kind);
  void SetLineKind2D(CVistrel2D* c, int kind);
  void SetLineKind3D(CVistrel3D* c, int kind);
  void SetPenFlag2D(CVistrel2D* c, int flag);
  void SetReflective3D(CVistrel3D* c, unsigned char flag);
  void SetSolid3D(CVistrel3D* c, unsigned char flag);

  // View, extents, text.
  void Clear2D(CVistrel2D* c);
  void ClearWithExtents2D(CVistrel2D* c, double x1, double y1, double x2, double y2, COLORREF color, int unused);
  double SetupView2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double percent, double* textHeight,
                     BOOL store, BOOL clear);
  void GetVisibleExtents2D(CVistrel2D* c, XY* lowerLeft, XY* upperRight, BOOL pin);
  XY GetVisibleMin2D(CVistrel2D* c);
  XY GetVisibleMax2D(CVistrel2D* c);
  double GetVisibleWidth2D(CVistrel2D* c);
  double GetVisibleHeight2D(CVistrel2D* c);
  void ZoomExtents2D(CVistrel2D* c);
  void Finish2D(CVistrel2D* c);
  void Finish3D(CVistrel3D* c);
  void SetDisplayFlags3D(CVistrel3D* c, BOOL a, BOOL b, BOOL d);
  void SetBackgroundColor3D(CVistrel3D* c, COLORREF color);
  void SetItemId2D(CVistrel2D* c, int id);
  double GetTextWidth2D(CVistrel2D* c, const char* text, float height = -1);
  double MeasureText2D(CVistrel2D* c, const char* text, float height = -1) { return GetTextWidth2D(c, text, height); }
  double MeasureTextAtStyleHeight2D(CVistrel2D* c, const char* text) { return GetTextWidth2D(c, text, -1); }
  // The outline's id from the 3D control; an empty outline raises the
  // invalid-argument exception.
  int RegisterContour3D(CVistrel3D* c, const XYVector& outline);

  // Bodies, faces and symbols in space. A style whose solid flag is 0 draws
  // swept bodies as their edges (negated contour ids) and round bodies with
  // half the segments.
  //
  // The outline registered with x negated and swept from the larger to the
  // smaller depth, so that the control shows it at its true x and y; a
  // closing point equal to the first is dropped.
  void ExtrudeOutline3D(CVistrel3D* c, XYVector outline, double z1, double z2);
  void DrawExtrusion3D(CVistrel3D* c, XYVector outline, double z1, double z2);
  // A filled face, or its open chain of edges (no closing edge).
  void DrawFace3D(CVistrel3D* c, XYZVector points, bool edgesOnly);
  void DrawFaces3D(CVistrel3D* c, std::vector<XYZVector> faces);
  void DrawPolygonFace3D(CVistrel3D* c, CSBPolygon polygon);
  void DrawVieleckFace3D(CVistrel3D* c, CSBVieleck area);
  // The four sides of a square pyramid of height and base `size` hanging
  // from the apex (no base).
  void DrawPyramid3D(CVistrel3D* c, XYZ apex, double size);
  // Diameter 0 draws nothing; a negative one counts by its magnitude.
  void DrawCylinder3D(CVistrel3D* c, XYZ from, XYZ to, float diameter, int segments);
  void DrawTube3D(CVistrel3D* c, XYZ from, XYZ to, double diameter);
  // Registered in the contour list and swept as it is (x kept, solid flag
  // not applied). An empty outline draws nothing.
  void ExtrudeNewContour3D(CVistrel3D* c, XYVector outline, XYZ from, XYZ to);
  void ExtrudeContours3D(CVistrel3D* c, long startId, long endId, XYZ from, XYZ to);
  // An end id of -1 is the start id.
  void ExtrudeContour3D(CVistrel3D* c, XYZ from, XYZ to, long startId, long endId = -1);
  // A plan rectangle p1-p2 inset by I (default 0.15 size) on every side,
  // extruded from f to e inset by I as well, in `color`, with a style of the
  // defaults that is restored at the end (the toolkit's style stays). G and
  // H default to 2 and 0.1 times the size.
  //   - When r1 and r2 differ, the outline runs from its second corner
  //     (p1.x, p2.y side) through r1 and r2 to its third corner: a gable or
  //     notch in that edge.
  //   - When the view direction is (0, 0, 1) within the tolerance, a cover
  //     plate of the plan rectangle (not inset) and thickness H is added on
  //     the face at f (flag clear) or at e (flag set); when it is (1, 0, 1)
  //     or (0, 1, 1), a base plate of the rectangle grown by G / 2 on every
  //     side and of thickness H lies under the body at e. Other directions
  //     add nothing. `value` is not used.
  void DrawExtrudedFigure3D(CVistrel3D* c, XY p1, XY p2, double e, double f, XY r1, XY r2, int value, COLORREF color,
                            double size, double tolerance, double vx, double vy, double vz, double G, double H,
                            double I, bool flag);
  void DrawExtrudedFigure3DAt(CVistrel3D* c, XY p1, XY p2, double e, double f, int value, COLORREF color, double size,
                              double tolerance, double vx, double vy, double vz, double G, double H, double I,
                              bool flag);
  // A cylinder or truncated cone swept from the lowest to the highest
  // corner of the box of p1 and p2, diameter d2 at the lower corner and d1
  // at the higher.
  void DrawFrustum3D(CVistrel3D* c, XYZ p1, XYZ p2, float d1, float d2, int segments);
  // Chains of frustums (of boxes of depth t) from p2 towards p1, halving the
  // remaining way at each step: d1 at p2, d2 half way, then sizes growing
  // with the square root of the distance from p1.
  void DrawTaperedRoundBody3D(CVistrel3D* c, XYZ p1, XYZ p2, float d1, float d2, int segments, int steps);
  void DrawTaperedBoxBody3D(CVistrel3D* c, XYZ p1, XYZ p2, float t, float w1, float w2, int steps);
  // Load arrows along the polyline of the points; values scaled to the
  // extent when the maximum is positive and never shorter than 1.5 arrow
  // sizes (extent times percent / 100, percent 20 when negative).
  void DrawPolylineLoad3D(CVistrel3D* c, std::vector<SketchLoadPoint3D> points, double maxValue, double extent,
                          XYZ direction, CString text, double percent);
  // A box on the x-z plane turned by -alpha (radians) about the vertical
  // through B, y from the lower to the higher of A.y and B.y, with width,
  // height and depth dimensions where their switches are not 0.
  void DrawTurnedBox3D(CVistrel3D* c, XYZ a, XYZ b, double alpha, double w, double d, double g, double widthSwitch,
                       CString widthText, double heightSwitch, CString heightText, double depthSwitch,
                       CString depthText);
  void DrawPlaneOutline3D(CVistrel3D* c, CSBEbene plane, bool edgesOnly, bool parallelogram);
  // A black wall face at the x of p2 (side 2) or p1 with n slanted strips
  // (n < 2 counts as 5), from p1.z to p2.z.
  void DrawHatchedWall3D(CVistrel3D* c, XYZ p1, XYZ p2, int side, int n);
  void DrawPinSupport3D(CVistrel3D* c, XY at, double z1, double z2, double size);
  // A cylinder along the line (a polyline for a negative diameter).
  void DrawLineBody3D(CVistrel3D* c, CSBGerade line, double diameter);
  // n + 1 lines each way across the quadrilateral P1 P2 P3 P4; n = 0 gives
  // the edges P1-P4 and P1-P2, a negative n nothing.
  void DrawQuadGrid3D(CVistrel3D* c, XYZ p1, XYZ p2, XYZ p3, XYZ p4, int n);
  void DrawAxisGrid3D(CVistrel3D* c, XYZ origin, XYZ extent, int n);
  void DrawDirectionSymbol3D(CVistrel3D* c, XYZ at, XYZ axes, double size);

  // Basic figures. Filled shapes are drawn twice: a fill pass in the fill
  // colour (not for fill kind 3; always for the circle), then the outline.
  void DrawLine2D(CVistrel2D* c, double x1, double y1, double x2, double y2);
  void DrawPolygon2D(CVistrel2D* c, XYVector points);
  void DrawRectangle2D(CVistrel2D* c, double x1, double y1, double x2, double y2);
  void DrawCircle2D(CVistrel2D* c, double cx, double cy, double diameter);
  void DrawParabola2D(CVistrel2D* c, XY p1, XY p2, XY p3, int count);
  void DrawText2D(CVistrel2D* c, XY at, CString text, long itemId);
  void DrawRotatedText2D(CVistrel2D* c, double angle, XY at, CString text, long itemId);
  // Flag 2 moves the text left by its width, 0x20 by half of it (both: 1.5).
  void DrawAlignedText2D(CVistrel2D* c, XY at, int flags, CString text, long itemId);
  void DrawTitle2D(CVistrel2D* c, CString text, int flags, bool refresh, int fontSize = -1);
  void DrawLine3D(CVistrel3D* c, XYZ p1, XYZ p2);
  void DrawText3D(CVistrel3D* c, XYZ at, CString text);

  // Dimensions, drawn in the annotation colour with the caller's style
  // saved and restored (the 3D one leaves its style).
  void DrawDimension2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double e, double f, CString text,
                       long itemId, double arrowSize, short flag);
  void DrawDimensionAuto2D(CVistrel2D* c, double x1, double y1, double x2, double y2, CString text, long itemId,
                           double arrowSize, short flag);
  // The legs from M through P and turned by alpha (radians), the arc and the
  // angle's text (its degrees with two decimals when no text is given).
  void DrawAngleDimension2D(CVistrel2D* c, XY m, XY p, double alpha, const CString* text, long itemId);
  void DrawDimension3D(CVistrel3D* c, XYZ p1, XYZ p2, CString text);

  // Arrows and axes. The arrow's head is a triangle of length h and base
  // 2h/3 at the tip, filled as the style's fill kind says.
  void DrawArrow2D(CVistrel2D* c, XY from, XY tip, double h, long itemId);
  // Along the arc about m from s by `sweep` degrees; the head is `percent`
  // of the radius long (60 when negative); item id -1: no item handling.
  void DrawCurvedArrow2D(CVistrel2D* c, XY m, XY s, double sweep, double percent, long itemId);
  void DrawAxisCross2D(CVistrel2D* c, unsigned flags, bool flipX, CString xText, bool flipY, CString yText,
                       int percent);
  void SetAxisLabels3D(CVistrel3D* c, BOOL show, const char* x, const char* y, const char* z);
  void DrawAxes3D(CVistrel3D* c, XYZ origin, XYZ lengths, bool labels);

  // Loads. A value v is drawn v / reference value x reference length long
  // (v itself for a reference value <= 0), at least 1.5 x size, where size
  // is percent (negative: 10 in 2D, 20 in 3D) of the reference length. The
  // angle's arrows point along (sin a, -cos a); -1 chooses the default.
  void DrawLineLoad2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double refValue, double refLength,
                      double v1, double v2, double angle, long itemId, CString text1, CString text2, double percent);
  void DrawLineLoad3D(CVistrel3D* c, XYZ p1, XYZ p2, double refValue, double refLength, double v1, double v2,
                      XYZ direction, CString text1, CString text2, double percent);
  void DrawPointLoad2D(CVistrel2D* c, XY at, double refValue, double refLength, double value, double angle,
                       long itemId, CString text, double percent, bool secondArrow, int alignment);
  void DrawPointLoad3D(CVistrel3D* c, XYZ at, double refValue, double refLength, double value, XYZ direction,
                       CString text, double percent);

  // Value diagrams. The bar chart lays its bars on the baseline y2 growing
  // towards y1; v is the value the full height stands for (at least 1), the
  // reference line marks the value 1. A bar width <= 0 shares the width out.
  void DrawBarChart2D(CVistrel2D* c, XY p1, XY p2, double t, double v, std::vector<SketchBar> bars, CString title,
                      CString sideTitle, double barWidth, double gap, bool showReference, bool showAxisTexts);
  // A scale of three sections along one edge (side 1 right, 2 bottom,
  // 3 left from y1, 4 left from y2) labelled with v, 0.666 v and 0.333 v, and a
  // line across the rectangle for each positive marker.
  void DrawValueScale2D(CVistrel2D* c, XY p1, XY p2, int side, double t, double v,
                        std::vector<SketchScaleMarker> markers, CString axisText, CString title);

  // Coordinate crosses. The 2D label reads "(x,y) text" with two decimals
  // at a quarter of the size; the 3D label "(x,y,z)" with the text as a
  // second text, at font size trunc(size) and height size / 3.
  void DrawCoordinateLabel2D(CVistrel2D* c, XY point, double size, bool label, COLORREF color, CString text);
  void DrawCoordinateLabels2D(CVistrel2D* c, XYVector points, double size, bool label, COLORREF color,
                              CString text);
  void DrawCoordinateLabel3D(CVistrel3D* c, XYZ point, double size, bool axisColors, bool label, COLORREF color,
                             CString text);
  void DrawCoordinateLabels3D(CVistrel3D* c, XYZVector points, double size, bool axisColors, bool label,
                              COLORREF color, CString text);
  void DrawPointMarker3D(CVistrel3D* c, XYZ point, CString text);
  void DrawPointCross3D(CVistrel3D* c, CSBPunkt point);

  // Symbols and small figures. Bolt sizes are a nominal diameter (12 ...
  // 36) or a table row (0 ... 7); anything else draws nothing.
  void DrawBolt2D(CVistrel2D* c, int size, int boltSet, XY p1, XY p2, double diameter);
  // Kind 0 draws nothing; 1 is the control's symbol 0, 2 its -1, others +1.
  void DrawSymbol2D(CVistrel2D* c, XY point, int kind, double angle, CString text);
  // Kind 1 adds a plate of three faces across the axis of the first
  // non-zero flag (z, then y, then x): a square of 0.5 x the symbol size,
  // 0.1 x size thick, its near face 0.65 x size back from the point against
  // the symbol's direction.
  void DrawSymbol3D(CVistrel3D* c, XYZ point, int kind, XYZ axes);
  void DrawArrowHead2D(CVistrel2D* c, XY tip, double angle, double length, double width);
  void DrawEqualArrowHead2D(CVistrel2D* c, XY tip, double angle, double length);
  void DrawBrickPattern2D(CVistrel2D* c, double x1, double y1, double x2, double y2, COLORREF brick, COLORREF joint,
                          COLORREF frame, double height, double length);
  void DrawSquareBar3D(CVistrel3D* c, double x, double y, double z1, double z2, double side, bool draw);
  // A standard bolt of the polygon field (size, bolt set, the two points and
  // the diameter, as CPolyField::BuildStandardBolt takes them).
  void DrawPolyFieldBody3D(CVistrel3D* c, int size, int boltSet, XYZ p1, XYZ p2, double diameter);
  static void DrawSmiley2D(CVistrel2D* c, double x, double y, double size, bool clearFirst, bool finish);
  void DrawSmiley3D(CVistrel3D* c, XYZ centre, double size, bool setupView, bool refresh);
  // Appends p1, count zigzag points (amplitude 2 x the step when <= 0) and
  // p2. A count below 1 appends p1 and p2.
  static void MakeZigzagPath(XYVector* path, XY p1, XY p2, int count, double amplitude);

  // Diagram and area-load figures. A reference value <= 0 lets the value
  // itself stand for the scaled part (as the line loads do).
  void DrawTrapezoidLoad2D(CVistrel2D* c, XY p1, XY p2, double refValue, double refLength, double v1, double v2,
                           double inclination, long itemId, CString text1, CString text2, double percent);
  void DrawLoadArrow2D(CVistrel2D* c, XY point, double refValue, double refLength, double value, double angle,
                       long itemId, CString text, double percent);
  // Bars in cells of min(0.2 W, W / (n + 1)), scaled by the largest of the
  // second limit and the values (unscaled when that is <= 0), growing from
  // the lower edge; the limit lines across the rectangle.
  void DrawLimitBarChart2D(CVistrel2D* c, XY p1, XY p2, double textHeight, double limit1, double limit2,
                           std::vector<SketchLimitBar> bars, CString text1, CString text2, double barWidth,
                           double gap);
  // The beam start -> end is the base line (horizontal length / span = the
  // scale); the parabola hangs below it by the scaled moment at the scaled
  // position. Hatching: 8 and 12 vertical lines across the area's x range;
  // arrows at both ends pointing up at the beam (2 sizes long), with
  // arrows also two pointing down at the beam's ends from 3 sizes above;
  // the start text above the maximum, the end text under the dimension.
  // A span <= 0 draws nothing.
  void DrawMomentDiagram2D(CVistrel2D* c, XY start, XY end, double span, double position, double moment, bool hatch,
                           COLORREF area, CString text1, CString text2, double size, bool arrows);
  // The triangle p1, (p2.x, p1.y), p2 scaled so that its legs show the
  // horizontal and vertical value (each <= 0 counts as 0.001) within the
  // box p1-p2; the horizontal value written under the lower leg when the
  // leg is longer than its text, the vertical one turned by 90 beside the
  // upright leg when that is longer than its text. The two further values
  // are not drawn.
  void DrawSlopeTriangle2D(CVistrel2D* c, XY p1, XY p2, double horizontal, double vertical, double further1,
                           double further2, double textHeight);
  // One column per record at x1 + i x W / (n - 1) (one column: the full
  // width at x1), its height the record's value over its group's largest
  // (the largest upper value when that is 0; not scaled when both are 0)
  // times the height; the lower and upper values as lines across it, the
  // list values as dots; the group number under it. The two points and the
  // pair are kept for the callers and not drawn; `textHeight` sizes the
  // texts (the style's when <= 0).
  void DrawGroupedColumns2D(CVistrel2D* c, XY p1, XY p2, std::vector<SketchColumn> columns, XY a, XY b,
                            double further1, double further2, double textHeight);
  // The curves' extreme values with their texts; besides them no texts.
  // A zero x range takes the width as it is, all values 0 a factor of 1.
  void DrawEnvelopeDiagram2D(CVistrel2D* c, XY p1, XY p2, double angle, fXZZVector points, int mode,
                             COLORREF area);

  // Foundation sketches and the tapered section.
  static void ComputeFoundationGeometry(double a, double b, double c, double theta, double beta, double e, XY q[11],
                                        XY l[6], XY m[4], double* loadSize);
  XYPair DrawFoundationSketch2D(CVistrel2D* c, double a, double b, double cLevel, double theta, double beta, double q1,
                                double q2, double e, long bId, long cId, long angleId, long load1Id, long load2Id,
                                bool dimensions, bool loads, double percent);
  XYPair DrawFoundationSketch3D(CVistrel3D* c, CVistrel2D* c2, double a, double b, double cLevel, double theta,
                                double beta, double q1, double q2, double e, bool dimensions, bool loads,
                                double percent);
  // Nothing for h1 = h2 = 0, L1 <= 0 or L2 <= 0 (no scale).
  void DrawTaperedSection2D(CVistrel2D* c, XY p1, XY p2, double h1, double h2, double L1, double L2, CString text1,
                            CString text2, double textHeight);

  // Rotated rectangles, bolts and supports.
  void DrawRotatedRectangle2D(CVistrel2D* c, double x, double y, double angle, double w, double h);
  void DrawDimensionedRectangle2D(CVistrel2D* c, double x, double y, double angle, double w, double h,
                                  bool dimensions, double offset, CString widthText, long widthId,
                                  CString heightText, long heightId, CString angleText, long angleId);
  void DrawAnchorBolt2D(CVistrel2D* c, XY p1, XY p2, double b, double headLength);
  void DrawSupportStrip2D(CVistrel2D* c, double x1, double y1, double x2, double y2, int edge);
  void DrawPinSupport2D(CVistrel2D* c, XY point, double size);

  // Pattern figures. Placement flags: 2 to the x2 side, 4 to the y2 side,
  // 0x20 centred in x, 0x10 centred in y. A hole count <= 0 draws no holes.
  void DrawZigzagStrip2D(CVistrel2D* c, XY p1, XY p2, double amplitude, double teeth, double lines);
  void DrawPerforatedDisc2D(CVistrel2D* c, XY p1, XY p2, double grid, int flags, int holes);
  void DrawPerforatedPlate2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double w, double h, int flags,
                             int rows);
  // Fewer than one group per row counts as one.
  void DrawTSection2D(CVistrel2D* c, XY p1, XY p2, double s1, double s2, double s3, double s4, int pattern,
                      int groups, int perRow, double f, double g, double h);
  void DrawBarGroup2D(CVistrel2D* c, double cx, double cy, int count, double diameter);
  void DrawCircleAt2D(CVistrel2D* c, double cx, double cy, double diameter) { DrawCircle2D(c, cx, cy, diameter); }

  // Curve, force and shape figures.
  void DrawPolyline2D(CVistrel2D* c, XYVector points);
  void DrawSteppedProfile2D(CVistrel2D* c, int kind, COLORREF color, XY r, double a, double b, double cc, double d,
                            double e, XYVector outline);
  void DrawCircleRow2D(CVistrel2D* c, int kind, COLORREF color, XY s, std::vector<double> spacings, double d,
                       double b, double diameter, double e1, double e2);
  void DrawDiagram2D(CVistrel2D* c, XY p1, XY p2, double a, double b, double cc, double d, double e, bool flag);
  void DrawDiagramWithArrow2D(CVistrel2D* c, XY p1, XY p2, double a, double b, double cc, double d, double e,
                              double f);
  // Values that are not finite (a reference value 0) are passed as 0.
  void DrawDiagramPair2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double q1, double q2, double g1,
                         double g2, double l, double m, double o, double r, bool t, bool u);
  void DrawDiagramPairWithArrow2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double q1, double q2,
                                  double g1, double g2, double l, double m, double o, double r, bool t, bool u,
                                  double v);
  void DrawSignConvention2D(CVistrel2D* c, XY origin, double length, double head, double size, bool labels,
                            bool hLeft, bool pAbove, bool mRight, bool hRight, bool pBelow, bool mLeft);

  std::vector<SketchContour> m_Contours;
  SketchStyle m_Style;
  SketchStyle m_SavedStyle;

 private:
  // Draws the diagram with the flag (f < 0: the plain diagram's flag form).
  void DrawDiagramCore2D(CVistrel2D* c, XY p1, XY p2, double a, double b, double cc, double d, double e, bool flag,
                         bool withArrow, double f);
  void DrawDiagramPairCore2D(CVistrel2D* c, double x1, double y1, double x2, double y2, double q1, double q2,
                             double g1, double g2, double l, double m, double o, double r, bool t, bool u,
                             bool withArrow, double v);
  void BeginLoad2D(CVistrel2D* c, long itemId);
  void EndLoad2D(CVistrel2D* c);
};

// (xmin, ymin) and (xmax, ymax) of what the control has drawn; (0, 0)
// without a control.
XY GetExtentsMin2D(CVistrel2D* c);
XY GetExtentsMax2D(CVistrel2D* c);
// The text height a sketch of width x height shows at `percent` of the
// visible height, measured on a cleared drawing; 0 without a control.
double CalcSketchScale(CVistrel2D* c, double width, double height, double percent);
// A page that shows only a title.
void DrawTitlePage2D(CVistrel2D* c, const char* title);
// A running bond of bricks filling a rectangle: (lower-left, upper-right)
// pairs. Empty for a brick height <= 0, a length that leaves no positive
// brick length, or a negative joint (they would never end).
std::vector<XYPair> MakeBrickPattern(double x1, double y1, double x2, double y2, double height, double length,
                                     double joint);
