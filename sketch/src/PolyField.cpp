#include "PolyField.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "debugdump.h"
#include "mathtools.h"
#include "pointgeometry.h"

CPolyField::CPolyField(CVistrel3D* graph, COLORREF color, BOOL reflective)
    : m_pGraph(graph), m_bIsTriangulated(0), m_RGBColor(color), m_bReflective(reflective) {}

void CPolyField::AddPolygon(const XYZVector& polygon) {
  m_Polygons.push_back(polygon);
  m_bIsTriangulated = 0;
}

void CPolyField::AddPolygons(const XYZVectorVector& polygons) {
  m_Polygons.insert(m_Polygons.end(), polygons.begin(), polygons.end());
  m_bIsTriangulated = 0;
}

void CPolyField::Append(const CPolyField& other) {
  // A copy first: the other field may be this one.
  const XYZVectorVector added = other.m_Polygons;
  m_Polygons.insert(m_Polygons.end(), added.begin(), added.end());
  m_bIsTriangulated = m_bIsTriangulated && other.m_bIsTriangulated;
}

void CPolyField::AppendTranslated(const CPolyField& other, XYZ offset) {
  XYZVectorVector added = other.m_Polygons;
  for (XYZVector& p : added) TranslatePointsXYZ(&p, offset);
  m_Polygons.insert(m_Polygons.end(), added.begin(), added.end());
  m_bIsTriangulated = m_bIsTriangulated && other.m_bIsTriangulated;
}

void CPolyField::Clear() {
  m_Polygons.clear();
  m_bIsTriangulated = 0;
}

void CPolyField::RemovePolygon(int index) {
  if (index < 0 || index >= GetPolygonCount()) return;
  m_Polygons.erase(m_Polygons.begin() + index);
}

void CPolyField::RemovePolygons(int first, int last) {
  if (first < 0 || first > last || last >= GetPolygonCount()) return;
  m_Polygons.erase(m_Polygons.begin() + first, m_Polygons.begin() + last + 1);
}

int CPolyField::BuildLoft(const XYZVector& ringA, const XYZVector& ringB) {
  Clear();
  const size_t a = ringA.size(), b = ringB.size();
  // An empty ring has nothing to join (and nothing to close).
  if (a == 0 || b == 0 || !(a == b || a == 1 || b == 1)) return 0;
  const size_t n = std::max(a, b);
  for (size_t i = 0; i < n; ++i)
    m_Polygons.push_back({ringA[i % a], ringB[i % b], ringB[(i + 1) % b], ringA[(i + 1) % a]});
  XYZVector endA = ringA, endB = ringB;
  endA.push_back(ringA.front());
  endB.push_back(ringB.front());
  m_Polygons.push_back(std::move(endA));
  m_Polygons.push_back(std::move(endB));
  return GetPolygonCount();
}

namespace {

// -1, 0 or 1: a component within 1e-5 of 0 counts as 0.
int Sign(double v) { return v < -1e-5 ? -1 : (v > 1e-5 ? 1 : 0); }

// The turns about x and then y (degrees) that carry a ring built at
// z = 0 and z = -L onto the direction (dx, dy, dz).
void SweepAngles(double dx, double dy, double dz, double length, double* rx, double* ry) {
  const int sx = Sign(dx), sy = Sign(dy), sz = Sign(dz);
  // The angles are taken from the components as they count for the signs:
  // a component of a few millionths would otherwise turn the guarded right
  // angle of atan into its opposite and put the body on the wrong side.
  if (sx == 0) dx = 0;
  if (sy == 0) dy = 0;
  if (sz == 0) dz = 0;
  const double h = std::sqrt(std::max(0.0, length * length - dy * dy));
  const double m = RadToDeg(AtanSafe(dy, h));
  const double t = RadToDeg(AtanSafe(dz, dx));
  *rx = 0;
  *ry = 0;
  if (sx == 0 && sy == 0) {
    *ry = sz > 0 ? 180 : 0;
  } else if (sx == 0) {
    if (sy < 0) *rx = sz == 0 ? -90 : (sz < 0 ? 270 - m : m + 270);
    else *rx = sz == 0 ? 90 : (sz < 0 ? 90 - m : m + 90);
  } else if (sy == 0) {
    if (sz == 0) *ry = sx < 0 ? 90 : 270;
    else *ry = sz < 0 ? t : t + 180;
  } else {
    *rx = sy < 0 ? 270 - m : 90 - m;
    // Along -x the far half turns with dz > 0 only, along +x with dz >= 0.
    const bool turned = sx < 0 ? sz > 0 : sz >= 0;
    *ry = turned ? t + 180 : t;
  }
}

}  // namespace

int CPolyField::BuildSweep(XYZ start, XYZ end, const XYVector& startSection, const XYVector& endSection) {
  Clear();
  const double length = Distance3D(start, end);
  XYZVector ringA = XYVectorToXYZVector(startSection, 0.0);
  XYZVector ringB = XYVectorToXYZVector(endSection, -length);
  double rx = 0, ry = 0;
  SweepAngles(end.x - start.x, end.y - start.y, end.z - start.z, length, &rx, &ry);
  for (XYZVector* ring : {&ringA, &ringB}) {
    RotateArrayXYZ(ring->data(), static_cast<int>(ring->size()), DegToRad(rx), DegToRad(ry), 0.0);
    TranslatePointsXYZ(ring, start.x, start.y, start.z);
  }
  return BuildLoft(ringA, ringB);
}

int CPolyField::BuildExtrusion(XYZ start, XYZ end, const XYVector& section) {
  return BuildSweep(start, end, section, section);
}

void CPolyField::Scale(XYZ factors) {
  for (XYZVector& p : m_Polygons) ScalePointsXYZ(&p, MakeXYZ(0, 0, 0), factors);
}

void CPolyField::Rotate(double ax, double ay, double az) {
  for (XYZVector& p : m_Polygons) RotateArrayXYZ(p.data(), static_cast<int>(p.size()), ax, ay, az);
}

void CPolyField::Translate(XYZ offset) {
  for (XYZVector& p : m_Polygons) TranslatePointsXYZ(&p, offset);
}

void CPolyField::MirrorX(double x0) {
  for (XYZVector& p : m_Polygons)
    for (XYZ& q : p) q.x = 2 * x0 - q.x;
}

void CPolyField::MirrorY(double y0) {
  for (XYZVector& p : m_Polygons)
    for (XYZ& q : p) q.y = 2 * y0 - q.y;
}

namespace {

// One face to the control. A polygon of more points than the control's
// count can carry is refused here rather than sent with a wrapped count.
void DrawFace(CVistrel3D* graph, const XYZVector& polygon) {
  if (polygon.size() > static_cast<size_t>(SHRT_MAX))
    AfxThrowInvalidArgException();
  CArray<float, float> floats;
  XYZVectorToFloatArray(polygon, &floats);
  graph->DrawPolygonPtr(static_cast<short>(polygon.size()), floats.GetData(), TRUE);
}

}  // namespace

int CPolyField::Draw(CVistrel3D* graph, BOOL asEdges, BOOL showErrors) {
  if (m_Polygons.empty()) return 0;
  if (!graph) graph = m_pGraph;
  if (!graph) return 0;
  if (m_RGBColor != kPolyFieldNoColor) graph->SetStyle(static_cast<long>(m_RGBColor), m_bReflective, "", 0, 0);
  if (asEdges) {
    for (const XYZVector& polygon : m_Polygons)
      for (size_t i = 0; i + 1 < polygon.size(); ++i) {
        float segment[6] = {static_cast<float>(polygon[i].x),     static_cast<float>(polygon[i].y),
                            static_cast<float>(polygon[i].z),     static_cast<float>(polygon[i + 1].x),
                            static_cast<float>(polygon[i + 1].y), static_cast<float>(polygon[i + 1].z)};
        graph->DrawPolyline(2, segment);
      }
    return 0;
  }
  for (size_t i = 0; i < m_Polygons.size(); ++i) {
    const XYZVector& polygon = m_Polygons[i];
    if (polygon.empty()) continue;
    try {
      DrawFace(graph, polygon);
    } catch (CException* e) {
      e->Delete();
      if (!showErrors) continue;
      CString text;
      text.Format(
          "DEBUG-MESSAGE: CPolyField::Draw(..) ==> Fehler in der Methode DrawPolygonPtr bei Polygon Nr. %d\n"
          "Nachfolgend das Polygon!",
          static_cast<int>(i));
      AfxMessageBox(text, MB_ICONERROR);
      CDebugDump dump;
      dump.EnableMessageBox();
      dump.DumpXYZVector(polygon);
    }
  }
  return 0;
}

void CPolyField::DrawMulticoloured(CVistrel3D* graph) {
  static const COLORREF kColors[9] = {0x000080, 0x008000, 0x800000, 0x40C0C0, 0x0064B4,
                                      0xC0C0C0, 0x3CA0FC, 0xFFFF00, 0xFF3787};
  if (!graph) graph = m_pGraph;
  if (!graph) return;
  for (size_t i = 0; i < m_Polygons.size(); ++i) {
    graph->SetStyle(static_cast<long>(kColors[i % 9]), m_bReflective, "", 0, 0);
    if (!m_Polygons[i].empty()) DrawFace(graph, m_Polygons[i]);
  }
}

void CopyPolygonList(const XYZVectorVector& source, XYZVectorVector* destination) {
  if (destination) *destination = source;
}

void RemoveDuplicateInts(INTVector* values) {
  if (!values) return;
  INTVector kept;
  for (int v : *values)
    if (std::find(kept.begin(), kept.end(), v) == kept.end()) kept.push_back(v);
  *values = std::move(kept);
}

namespace {

// Closer than p's tolerance on all three axes.
bool Within(const XYZ& p, const XYZ& q) {
  return std::fabs(p.x - q.x) < p.tolerance && std::fabs(p.y - q.y) < p.tolerance &&
         std::fabs(p.z - q.z) < p.tolerance;
}

}  // namespace

void RemoveDuplicatePoints(XYZVector* points) {
  if (!points) return;
  XYZVector kept;
  for (const XYZ& p : *points) {
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const XYZ& k) { return Within(p, k); });
    if (!seen) kept.push_back(p);
  }
  *points = std::move(kept);
}

void SortInts(INTVector* values, BOOL ascending) {
  if (!values) return;
  if (ascending) std::sort(values->begin(), values->end());
  else std::sort(values->begin(), values->end(), [](int a, int b) { return a > b; });
}
