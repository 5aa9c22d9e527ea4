// Triangulation through the 3D control, cuts by planes and by other bodies,
// and the field's form in a position document.
#include <algorithm>
#include <cmath>
#include <utility>

#include "PolyField.h"
#include "VAVIR.h"
#include "mathtools.h"
#include "pointgeometry.h"

namespace {

// The control's triangles of one polygon: it answers the number of floats,
// which are then fetched into an array of that size and read three points
// at a time.
XYZVectorVector TrianglesOf(CVistrel3D* control, const XYZVector& polygon) {
  XYZVectorVector out;
  CArray<float, float> floats;
  XYZVectorToFloatArray(polygon, &floats);
  const long count = control->Triangulate(static_cast<long>(polygon.size()), floats.GetData());
  if (count <= 0) return out;
  CArray<float, float> result;
  result.SetSize(count);
  control->GetTriangles(result.GetData());
  XYZVector points;
  FloatArrayToXYZVector(&result, &points);
  for (size_t i = 0; i + 2 < points.size(); i += 3) out.push_back({points[i], points[i + 1], points[i + 2]});
  return out;
}

// Walking the ring, a next point (taken cyclically) closer to the current
// one than its tolerance on all three axes is dropped.
void RemoveRepeatedNeighbours(XYZVector* ring) {
  size_t i = 0;
  while (ring->size() > 1 && i < ring->size()) {
    const size_t next = (i + 1) % ring->size();
    const XYZ& p = (*ring)[i];
    const XYZ& q = (*ring)[next];
    const bool same = std::fabs(p.x - q.x) < p.tolerance && std::fabs(p.y - q.y) < p.tolerance &&
                      std::fabs(p.z - q.z) < p.tolerance;
    if (same) ring->erase(ring->begin() + static_cast<std::ptrdiff_t>(next));
    else ++i;
  }
}

bool SameRounded(const XYZ& a, const XYZ& b) {
  return IsEqualRounded(a.x, b.x, 3) && IsEqualRounded(a.y, b.y, 3) && IsEqualRounded(a.z, b.z, 3);
}

}  // namespace

int TriangulatePolygon3D(CVistrel3D* control, const XYZVector& polygon, XYZVectorVector* out) {
  if (!out) return 0;
  out->clear();
  if (!control || polygon.empty()) return 0;
  *out = TrianglesOf(control, polygon);
  return static_cast<int>(out->size());
}

int TriangulatePolygons3D(CVistrel3D* control, const XYZVectorVector& polygons, XYZVectorVector* out) {
  if (!out) return 0;
  out->clear();
  if (!control) return 0;
  for (const XYZVector& polygon : polygons) {
    if (polygon.empty()) continue;
    const XYZVectorVector triangles = TrianglesOf(control, polygon);
    out->insert(out->end(), triangles.begin(), triangles.end());
  }
  return static_cast<int>(out->size());
}

int CPolyField::Triangulate() {
  if (!m_pGraph) return 0;
  // Built aside, so that a control that fails half way leaves the field whole.
  XYZVectorVector triangles;
  for (XYZVector polygon : m_Polygons) {
    RemoveRepeatedNeighbours(&polygon);
    if (polygon.size() < 3) continue;
    const XYZVectorVector t = TrianglesOf(m_pGraph, polygon);
    triangles.insert(triangles.end(), t.begin(), t.end());
  }
  m_Polygons = std::move(triangles);
  m_bIsTriangulated = 1;
  return GetPolygonCount();
}

XYZVector CPolyField::ClipTriangle(const XYZVector& triangle, const CSBEbene& plane, double x, double y, double z,
                                   BOOL keep) {
  if (triangle.size() < 3) return {};
  const CSBPunkt reference(x, y, z);
  XYZ v[3] = {triangle[0], triangle[1], triangle[2]};
  bool survives[3];
  for (int i = 0; i < 3; ++i) {
    const bool same = plane.IsOnSameSide(MakePunkt(v[i]), reference) != 0;
    survives[i] = keep ? same : !same;
  }
  // P must survive.
  if (!survives[0]) {
    const int other = survives[1] ? 1 : (survives[2] ? 2 : -1);
    if (other < 0) return {};
    std::swap(v[0], v[other]);
    std::swap(survives[0], survives[other]);
  }
  // An edge is cut where the cutting plane meets it, an end point that
  // touches the plane included (that vertex then stands twice): the place
  // where the signed distances to the plane pass 0, counted when it lies on
  // the edge within the segment tolerance. An edge parallel to the plane,
  // or lying in it, has no single crossing.
  auto cut = [&](int a, int b, XYZ* at) {
    double da = 0, db = 0;
    plane.SignedDistance(MakePunkt(v[a]), da);
    plane.SignedDistance(MakePunkt(v[b]), db);
    if (da == db) return false;
    const double crossing = da / (da - db);
    if (!(crossing >= -1e-6 && crossing <= 1.000001)) return false;
    const double t = std::clamp(crossing, 0.0, 1.0);
    *at = MakeXYZ(v[a].x + t * (v[b].x - v[a].x), v[a].y + t * (v[b].y - v[a].y), v[a].z + t * (v[b].z - v[a].z));
    return true;
  };
  XYZVector out{v[0]};
  XYZ at{};
  out.push_back(cut(0, 1, &at) ? at : v[1]);
  if (cut(1, 2, &at)) out.push_back(at);
  out.push_back(cut(0, 2, &at) ? at : v[2]);
  return out;
}

void RemoveCollinearPoints(XYZVector* ring) {
  if (!ring || ring->size() < 3) return;
  bool changed = true;
  while (changed && ring->size() >= 3) {
    changed = false;
    const size_t n = ring->size();
    for (size_t i = 0; i < n; ++i) {
      const XYZ& previous = (*ring)[(i + n - 1) % n];
      const XYZ& next = (*ring)[(i + 1) % n];
      if (MakePunkt((*ring)[i]).IsOnSegment(MakePunkt(previous), MakePunkt(next))) {
        ring->erase(ring->begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
}

void CPolyField::BuildSectionFaces(const CSBEbene& plane) {
  auto inPlane = [&](const XYZ& p) {
    double d = 0;
    return plane.SignedDistance(MakePunkt(p), d) && std::fabs(d) <= kXYZTolerance;
  };
  std::vector<std::pair<XYZ, XYZ>> segments;
  for (const XYZVector& polygon : m_Polygons) {
    const size_t n = polygon.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      const XYZ& a = polygon[i];
      const XYZ& b = polygon[(i + 1) % n];
      if (n == 2 && i == 1) break;  // a two-point polygon has one edge
      if (inPlane(a) && inPlane(b) && !SameRounded(a, b)) segments.emplace_back(a, b);
    }
  }
  while (!segments.empty()) {
    XYZVector ring{segments.front().first, segments.front().second};
    segments.erase(segments.begin());
    for (;;) {
      const XYZ end = ring.back();
      auto next = std::find_if(segments.begin(), segments.end(), [&](const auto& s) {
        return SameRounded(s.first, end) || SameRounded(s.second, end);
      });
      if (next == segments.end()) break;
      const XYZ further = SameRounded(next->first, end) ? next->second : next->first;
      segments.erase(next);
      if (SameRounded(further, ring.front())) break;  // closed
      ring.push_back(further);
    }
    RemoveCollinearPoints(&ring);
    // Every chain becomes a polygon, also one that does not close (a lone
    // edge of a face lying in the plane): what the cut met stays visible.
    m_Polygons.push_back(std::move(ring));
  }
}

void CPolyField::ClipByPlane(const CSBEbene& plane, double x, double y, double z, BOOL keep, BOOL section) {
  // Only triangles are clipped, and only the control triangulates: a field
  // of triangles needs none, any other stays as it is without one.
  if (!m_bIsTriangulated) {
    if (!m_pGraph) return;
    Triangulate();
  }
  XYZVectorVector kept;
  for (const XYZVector& triangle : m_Polygons) {
    XYZVector clipped = ClipTriangle(triangle, plane, x, y, z, keep);
    if (!clipped.empty()) kept.push_back(std::move(clipped));
  }
  m_Polygons = std::move(kept);
  if (section) BuildSectionFaces(plane);
  m_bIsTriangulated = 0;
}

void CPolyField::ClipByField(const CPolyField& other, double x, double y, double z, BOOL keep, BOOL section,
                             BOOL perFace) {
  CPolyField faces(other);
  // Without a control the other body's faces give their planes as they are
  // (a flat face and its triangles share one plane).
  if (m_pGraph) {
    faces.SetGraph(m_pGraph);
    faces.Triangulate();
  }
  std::vector<CSBEbene> planes;
  for (const XYZVector& face : faces.m_Polygons)
    if (face.size() >= 3) planes.push_back(MakeEbene(face[0], face[1], face[2]));
  // Without a control only triangles can be cut, and a field cut once is no
  // longer of triangles: rather unchanged than cut by the first plane alone.
  if (!m_pGraph && (!m_bIsTriangulated || (!perFace && planes.size() > 1))) return;

  const CPolyField before(*this);
  m_Polygons.clear();
  if (perFace) {
    for (const CSBEbene& plane : planes) {
      CPolyField part(before);
      part.ClipByPlane(plane, x, y, z, keep, section);
      m_Polygons.insert(m_Polygons.end(), part.m_Polygons.begin(), part.m_Polygons.end());
    }
  } else {
    CPolyField work(before);
    for (const CSBEbene& plane : planes) work.ClipByPlane(plane, x, y, z, keep, section);
    m_Polygons.insert(m_Polygons.end(), work.m_Polygons.begin(), work.m_Polygons.end());
  }
  m_bIsTriangulated = 0;
  if (GetPolygonCount() > 150) RemoveDuplicatePolygons();
}

void CPolyField::ClipByPolygon(const XYZVector& polygon, double x, double y, double z, BOOL keep, BOOL section) {
  CPolyField cutter(m_pGraph, kPolyFieldNoColor, TRUE);
  cutter.AddPolygon(polygon);
  ClipByField(cutter, x, y, z, keep, section, TRUE);
}

void CPolyField::RemoveDuplicatePolygons() {
  for (size_t i = 0; i < m_Polygons.size(); ++i)
    for (size_t j = m_Polygons.size(); j-- > i + 1;)
      if (IsSamePolygon(m_Polygons[i], m_Polygons[j])) m_Polygons.erase(m_Polygons.begin() + static_cast<std::ptrdiff_t>(j));
}

void CPolyField::WriteToDocument(int parent, const char* name) const {
  VAVIR_DeleteAllElements(parent, name);
  const int element = VAVIR_AddChildElement(parent, name);
  if (!element) return;
  VAVIR_SetInt(element, "istriangulated", m_bIsTriangulated);
  VAVIR_SetInt(element, "rgbcolor", static_cast<int>(m_RGBColor));
  VAVIR_SetInt(element, "reflective", m_bReflective);
  for (const XYZVector& polygon : m_Polygons) {
    const int p = VAVIR_AddChildElement(element, "polygon");
    for (const XYZ& point : polygon) {
      const int q = VAVIR_AddChildElement(p, "p");
      VAVIR_SetDouble(q, "x", point.x);
      VAVIR_SetDouble(q, "y", point.y);
      VAVIR_SetDouble(q, "z", point.z);
    }
  }
}

void CPolyField::ReadFromDocument(int parent, const char* name) {
  m_Polygons.clear();
  const int element = VAVIR_FindFirstChild(parent, name);
  if (!element) return;
  m_bIsTriangulated = VAVIR_GetInt(element, "istriangulated") != 0 ? 1 : 0;
  m_RGBColor = static_cast<COLORREF>(VAVIR_GetInt(element, "rgbcolor"));
  m_bReflective = VAVIR_GetInt(element, "reflective") != 0 ? TRUE : FALSE;
  for (int p = VAVIR_FindFirstChild(element, "polygon"); p; p = VAVIR_FindNextChild(p, "polygon")) {
    XYZVector polygon;
    for (int q = VAVIR_FindFirstChild(p, "p"); q; q = VAVIR_FindNextChild(q, "p"))
      polygon.push_back(MakeXYZ(VAVIR_GetDouble(q, "x"), VAVIR_GetDouble(q, "y"), VAVIR_GetDouble(q, "z")));
    m_Polygons.push_back(std::move(polygon));
  }
}
