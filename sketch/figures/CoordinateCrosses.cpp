// Coordinate crosses: a point marked with short lines and labelled with its
// coordinates, in 2D and in 3D.
#include <algorithm>
#include <cmath>

#include "FigureSupport.h"
#include "SketchTool.h"
#include "texttools.h"

using sketchfig::Finite;

// Marks points with axis-parallel crosses and optional texts, on a 2D or a 3D view. The methods
// for lists of points and the two fixed 3D variants lead to one of two single-point methods, which
// check their input, park the caller's style, draw and put the style back. Since the check is made
// per point, a null view draws nothing, and a point with a non-finite coordinate is skipped
// without stopping the rest of its list.
void CSketchTool::DrawCoordinateLabel2D(CVistrel2D* c, XY point, double size, bool label, COLORREF color,
                                        CString text) {
  if (!c || !Finite({point.x, point.y, size})) return;
  SaveDefaultStyle();
  c->SetPen(static_cast<long>(color), m_Style.lineKind, m_Style.fillKind, 0);
  // size is measured from the point outwards, so at (10, 5) with size 2 this line runs from x = 8
  // to x = 12.
  c->DrawLine(point.x - size, point.y, point.x + size, point.y);
  c->DrawLine(point.x, point.y - size, point.x, point.y + size);
  if (label) {
    const float height = m_Style.textHeight;
    m_Style.textHeight = static_cast<float>(size * 0.25);
    DrawText2D(c, point,
               "(" + DoubleToString(point.x, 2) + "," + DoubleToString(point.y, 2) + ") " + text, 0);
    m_Style.textHeight = height;
  }
  RestoreDefaultStyle2D(c);
}

void CSketchTool::DrawCoordinateLabels2D(CVistrel2D* c, XYVector points, double size, bool label, COLORREF color,
                                         CString text) {
  for (const XY& p : points) DrawCoordinateLabel2D(c, p, size, label, color, text);
}

void CSketchTool::DrawCoordinateLabel3D(CVistrel3D* c, XYZ point, double size, bool axisColors, bool label,
                                        COLORREF color, CString text) {
  if (!c || !Finite({point.x, point.y, point.z, size})) return;
  SaveDefaultStyle();
  const auto style = [&](COLORREF line) {
    c->SetStyle(static_cast<long>(line), m_Style.reflective, m_Style.fontName, m_Style.fontSize, m_Style.textHeight);
  };
  style(color);
  const auto line = [&](COLORREF axisColor, double dx, double dy, double dz) {
    // With axisColors set this replaces the style made from color before each stroke, so the x
    // line is red, the y line green and the z line blue; otherwise all three share color.
    if (axisColors) style(axisColor);
    // The ends are computed in double and narrowed to float last, as DrawPolyline takes float
    // triples: start first, then end.
    float xyz[6] = {static_cast<float>(point.x - dx), static_cast<float>(point.y - dy),
                    static_cast<float>(point.z - dz), static_cast<float>(point.x + dx),
                    static_cast<float>(point.y + dy), static_cast<float>(point.z + dz)};
    c->DrawPolyline(2, xyz);
  };
  line(0x4040C0, size, 0, 0);
  line(0x40C040, 0, size, 0);
  line(0xC04040, 0, 0, size);
  float at[3] = {static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z)};
  // Font sizes beyond a short's range would wrap; the label is small anyway.
  const short fontSize = static_cast<short>(std::clamp(std::trunc(size), -32768.0, 32767.0));
  const auto labelStyle = [&] {
    c->SetStyle(0, m_Style.reflective, "Arial", fontSize, static_cast<float>(size / 3));
  };
  if (label) {
    labelStyle();
    const CString coordinates =
        "(" + DoubleToString(point.x, 2) + "," + DoubleToString(point.y, 2) + "," + DoubleToString(point.z, 2) + ")";
    c->DrawText(at, coordinates.GetString());
  }
  if (!text.IsEmpty()) {
    labelStyle();
    c->DrawText(at, text.GetString());
  }
  RestoreDefaultStyle3D(c);
}

void CSketchTool::DrawCoordinateLabels3D(CVistrel3D* c, XYZVector points, double size, bool axisColors, bool label,
                                         COLORREF color, CString text) {
  for (const XYZ& p : points) DrawCoordinateLabel3D(c, p, size, axisColors, label, color, text);
}

// The cross reaches five text heights from the point; label is false, so text is all that gets
// written.
void CSketchTool::DrawPointMarker3D(CVistrel3D* c, XYZ point, CString text) {
  DrawCoordinateLabel3D(c, point, 5.0 * m_Style.textHeight, true, false, 0x4040C0, text);
}

void CSketchTool::DrawPointCross3D(CVistrel3D* c, CSBPunkt point) {
  DrawCoordinateLabel3D(c, PunktToXYZ(point), 1.0, true, false, 0x4040C0, "");
}
