/*
 * Holds a chain of vertices in a plane's local coordinates, where each vertex's value is the bulge
 * of the edge to the next vertex. A bulge beyond the tolerance makes that edge an arc, otherwise
 * it is a straight line. GetArc turns a bulge into an arc in space, and the length, point, contour
 * and extension queries build on it. The whole-chain queries first refuse a degenerate plane, then
 * walk the edges with the previous global vertex carried along. Reading and writing share one
 * template for both stream kinds.
 */
#include "SBPolygon.h"

#include <afxfile.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <vector>

#include "SBKonstanten.h"
#include "SBKreisbogen.h"
#include "SBStream.h"

namespace {

// Bytes of one vertex in a record.
constexpr long long kVertexBytes = 32;

// Every choice between line and arc goes through this test, so the edge queries agree on which
// edges are curved.
bool IsArcBulge(double bulge) { return std::fabs(bulge) > SB_TOLERANCE; }

}  // namespace

CSBPolygon::CSBPolygon() : CSBEbene(SBType::Polygon) {}

// The vertices are taken over with Copy because a CArray has no usable copy constructor.
CSBPolygon::CSBPolygon(const CSBPolygon& other) : CSBEbene(SBType::Polygon, other) { vertices.Copy(other.vertices); }

CSBPolygon::CSBPolygon(const CSBEbene& plane) : CSBEbene(SBType::Polygon, plane) {}

CSBPolygon::CSBPolygon(const CSBPunkt& p1, const CSBPunkt& p2, const CSBPunkt& p3) : CSBEbene(SBType::Polygon) {
  SetPoints(p1, p2, p3);
}

CSBPolygon::CSBPolygon(const CSBPunkt& origin_, const CSBVektor& spanU_, const CSBVektor& spanV_)
    : CSBEbene(SBType::Polygon) {
  CSBEbene::Set(origin_, spanU_, spanV_);
}

CSBPolygon::CSBPolygon(int kind, const CSBPunkt& point) : CSBEbene(SBType::Polygon) {
  SetCoordinatePlane(kind, point);
}

CSBPolygon::~CSBPolygon() = default;

CSBPolygon& CSBPolygon::operator=(const CSBPolygon& other) {
  if (this != &other) {
    CSBEbene::Set(other);
    vertices.Copy(other.vertices);
  }
  return *this;
}

// The record is the plane, the count and then the vertices. Everything is read into temporaries
// first, so a failed read leaves this polygon as it was.
template <class Stream>
int CSBPolygon::ReadFrom(Stream* file) {
  CSBEbene plane;
  int count = 0;
  if (!plane.Read(file) || !SBReadInt32(file, count)) return 0;
  // The count comes from the file: it must be possible and the stream must
  // still hold that many vertices (when it can tell).
  if (count < 0) return 0;
  const long long remaining = SBRemainingBytes(file);
  // The product is formed in long long, so even the largest count cannot overflow it.
  if (remaining >= 0 && remaining < kVertexBytes * count) return 0;
  std::vector<CSBDPunkt> read;
  // A stream that cannot tell its length lets any count through, so only a limited number is
  // reserved and the vector grows with the vertices really read.
  read.reserve(static_cast<size_t>(std::min(count, 4096)));
  for (int i = 0; i < count; ++i) {
    CSBDPunkt vertex;
    if (!vertex.Read(file)) return 0;
    read.push_back(vertex);
  }
  CSBEbene::Set(plane);
  vertices.SetSize(count);
  for (int i = 0; i < count; ++i) vertices[i] = read[static_cast<size_t>(i)];
  return 1;
}

template <class Stream>
int CSBPolygon::WriteTo(Stream* file) const {
  // The count field has 32 bits; a longer array is refused before anything is written. A later
  // failure leaves a partial record in the stream.
  if (vertices.GetSize() > INT_MAX) return 0;
  const int count = static_cast<int>(vertices.GetSize());
  if (!CSBEbene::Write(file) || !SBWriteInt32(file, count)) return 0;
  for (int i = 0; i < count; ++i) {
    if (!vertices[i].Write(file)) return 0;
  }
  return 1;
}

int CSBPolygon::Read(FILE* file) { return ReadFrom(file); }
int CSBPolygon::Read(CFile* file) { return ReadFrom(file); }
int CSBPolygon::Write(FILE* file) const { return WriteTo(file); }
int CSBPolygon::Write(CFile* file) const { return WriteTo(file); }

// The chain is not closed: 4 vertices give 3 edges. An empty polygon gives -1, for which IsEdge
// rejects every index.
int CSBPolygon::GetEdgeCount() const { return static_cast<int>(vertices.GetSize()) - 1; }

int CSBPolygon::IsEdge(int edge) const { return edge >= 0 && edge < GetEdgeCount() ? 1 : 0; }

// The result of ToGlobal is not tested, so callers make sure beforehand that the plane can
// convert.
CSBPunkt CSBPolygon::GlobalVertex(int i) const {
  CSBPunkt global;
  ToGlobal(vertices[i], global);
  return global;
}

// Answers the SBType of the edge as a number, and 0 for a bad index or an edge without length.
int CSBPolygon::GetEdgeType(int edge) const {
  if (!IsEdge(edge)) return 0;
  if (CSBGerade(vertices[edge], vertices[edge + 1]).IsNull()) return 0;
  return static_cast<int>(IsArcBulge(vertices[edge].value) ? SBType::Kreisbogen : SBType::Gerade);
}

// Works in local coordinates up to the centre, then builds a full circle in space and cuts it down
// to the edge. With a chord of 4 and a bulge of 0.5 the half chord is 2, the sagitta 1 and the
// radius (4 / 1 + 1) / 2 = 2.5. On failure arc is left untouched.
int CSBPolygon::GetArc(int edge, CSBKreisbogen& arc) const {
  if (!IsEdge(edge)) return 0;
  const double bulge = vertices[edge].value;
  if (!IsArcBulge(bulge)) return 0;
  const CSBPunkt a = vertices[edge], b = vertices[edge + 1];
  const CSBGerade chord(a, b);
  const double halfChord = chord.Length() / 2.0;
  // From the chord's midpoint to the arc's middle point: to the right of the
  // chord for a positive bulge.
  CSBGerade perp;
  if (!chord.PerpendicularAt(perp, 0.5, -bulge * halfChord, g_PlaneXY)) return 0;
  const double sagitta = perp.Length();
  const double r = (halfChord * halfChord / sagitta + sagitta) / 2.0;
  // The reversed perpendicular starts at the arc's middle point and is one sagitta long, so r /
  // sagitta of its lengths ends at the centre.
  const CSBPunkt centre = perp.Reversed().GetPoint(r / sagitta);

  // The arc's own system: x along the chord, y towards the middle point.
  CSBPunkt g, base, chordTip, perpTip;
  if (!ToGlobal(centre, g) || !ToGlobal(CSBPunkt(0.0, 0.0, 0.0), base) || !ToGlobal(chord.direction, chordTip) ||
      !ToGlobal(perp.direction, perpTip))
    return 0;
  // ToGlobal places points, so the image of the local origin is subtracted to leave pure
  // directions.
  const CSBPunkt d = chordTip - base, p = perpTip - base;
  CSBKreisbogen full;
  full.Set(g, g + d, g + p, r, 0.0, 2.0 * std::numbers::pi);
  CSBPunkt ga, gb;
  ToGlobal(a, ga);
  ToGlobal(b, gb);
  double angleA = 0.0, angleB = 0.0;
  if (!full.IsOnBoundary(gb, &angleB, 0) || !full.IsOnBoundary(ga, &angleA, 0)) return 0;
  // The end vertex supplies the start angle. In the example above b lies at about 36.9 degrees and
  // a at 143.1, a sweep of 106.3 degrees.
  full.Set(r, angleB, angleA - angleB);
  arc = full;
  return 1;
}

// The inverse of GetArc's radius formula. For a chord of 4 and a radius of 2.5, s, the distance
// from centre to chord, is 1.5 and the bulge (2.5 - 1.5) / 2 = 0.5. The bulge never exceeds 1, so
// no arc larger than a semicircle is produced. A negative radius stores a positive bulge.
int CSBPolygon::SetEdgeRadius(int edge, double radius) {
  if (!IsEdge(edge) || std::fabs(radius) <= SB_TOLERANCE) return 0;
  const CSBGerade chord(vertices[edge], vertices[edge + 1]);
  if (chord.IsNull()) return 0;
  const double d = chord.Length() / 2.0, r = std::fabs(radius);
  const double s = r - d <= 0.0 ? 0.0 : std::sqrt(r * r - d * d);
  const double bulge = (r - s) / d;
  vertices[edge].value = radius < 0.0 ? bulge : -bulge;
  return 1;
}

double CSBPolygon::GetEdgeLength(int edge) const {
  if (!IsEdge(edge)) return 0.0;
  CSBKreisbogen arc;
  if (GetArc(edge, arc)) return arc.radius * arc.sweepAngle;
  return CSBGerade(vertices[edge], vertices[edge + 1]).Length();
}

// The fraction runs from the edge's start whichever way the arc runs: 0.25 becomes 0.75 of the
// sweep on a backward arc. It is not clamped.
int CSBPolygon::GetEdgePoint(int edge, double fraction, CSBPunkt& out) const {
  if (!IsEdge(edge)) return 0;
  CSBKreisbogen arc;
  if (GetArc(edge, arc)) {
    // The arc runs from the edge's end back to its start.
    const bool forward = arc.GetStartPoint() == GlobalVertex(edge);
    out = arc.GetPointAt((forward ? fraction : 1.0 - fraction) * arc.sweepAngle);
    return 1;
  }
  const CSBPunkt a = vertices[edge], b = vertices[edge + 1];
  return ToGlobal(a + (b - a) * fraction, out);
}

// Appends to points without clearing it and answers the number added. Neighbouring edges share a
// vertex, which is stored once: a line followed by an arc of 5 points gives 2 - 1 + 5 = 6. An edge
// for which GetArc fails is added as a straight line.
int CSBPolygon::GetContourPoints(CArray<CSBPunkt, CSBPunkt&>& points, int segments) const {
  const int count = static_cast<int>(vertices.GetSize());
  if (IsPlaneDegenerate() || count <= 1) return 0;
  CSBPunkt prev = GlobalVertex(0);
  int appended = 0;
  for (int i = 1; i < count; ++i) {
    CSBPunkt cur = GlobalVertex(i);
    CSBKreisbogen arc;
    if (GetArc(i - 1, arc)) {
      const INT_PTR first = points.GetSize();
      const int k = arc.GetPoints(points, segments);
      if (k > 0) {
        // The arc is sampled from its start, which is the edge's end.
        if (points[first] != prev) {
          for (INT_PTR lo = first, hi = points.GetSize() - 1; lo < hi; ++lo, --hi) {
            CSBPunkt held = points[lo];
            points[lo] = points[hi];
            points[hi] = held;
          }
        }
        // After the possible reversal the first sample is the vertex the previous edge already
        // added.
        if (appended > 0) {
          points.RemoveAt(first);
          --appended;
        }
        appended += k;
      }
    } else {
      if (appended == 0) {
        points.Add(prev);
        appended = 1;
      }
      points.Add(cur);
      ++appended;
    }
    prev = cur;
  }
  return appended;
}

// Asks each edge for an extension of the segment and keeps the shortest. A null line in out means
// that none was found yet.
int CSBPolygon::ExtendTo(const CSBGerade& segment, int atEnd, CSBGerade& out) const {
  const int count = static_cast<int>(vertices.GetSize());
  if (IsPlaneDegenerate() || count < 2 || segment.IsNull()) return 0;
  out.Set(g_NullLine);
  CSBPunkt prev = GlobalVertex(0);
  for (int i = 1; i < count; ++i) {
    const CSBPunkt cur = GlobalVertex(i);
    CSBGerade candidate;
    int found = 0;
    if (IsArcBulge(vertices[i - 1].value)) {
      CSBKreisbogen arc;
      found = GetArc(i - 1, arc) && arc.ExtendTo(segment, atEnd, candidate);
    } else {
      found = CSBGerade(prev, cur).ExtendTo(segment, atEnd, candidate, 1);
    }
    // Of equally long candidates the earlier edge's stays.
    if (found && (out.IsNull() || out.Length() > candidate.Length())) out = candidate;
    prev = cur;
  }
  return out.IsNull() ? 0 : 1;
}

// Considers straight edges only, and only those on which the foot of the perpendicular falls. A
// point whose feet all miss gets 0 and a null line, even close to a corner.
int CSBPolygon::NearestEdge(const CSBPunkt& point, CSBGerade& out) const {
  const int count = static_cast<int>(vertices.GetSize());
  if (IsPlaneDegenerate() || count <= 1) return 0;
  out.Set(g_NullLine);
  CSBGerade best;
  double bestDistance = 0.0;
  CSBPunkt prev = GlobalVertex(0);
  for (int i = 1; i < count; ++i) {
    const CSBPunkt cur = GlobalVertex(i);
    const CSBGerade edge(prev, cur);
    CSBPunkt foot;
    double distance = 0.0, t = 0.0;
    if (!IsArcBulge(vertices[i - 1].value) && edge.FootPoint(point, foot, &distance) && edge.ParamOf(foot, t, 1)) {
      // Edges are compared by the size of the distance, so the side on which the point lies does
      // not matter.
      const double d = std::fabs(distance);
      if (best.IsNull() || bestDistance > d) {
        bestDistance = d;
        best = edge;
      }
    }
    prev = cur;
  }
  if (best.IsNull()) return 0;
  out = best;
  return 1;
}
