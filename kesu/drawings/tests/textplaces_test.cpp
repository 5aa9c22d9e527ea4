// The dimension texts of the example walls as a person sees them: read
// back from what was drawn (the metafile's text records, the window's text
// output measured by the display), at every size the sketch is shown at.
// No two texts overlap; each dimension text lies between its dimension's
// ends (beside an arrow when wider than the dimension), just beside its
// line, with no line between them, and nearer to it than to any other
// dimension line. The examples also as a user edited them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "KesuResultsReader.h"
#include "WallSketchFixture.h"
#include "kesuutf8.h"

extern "C" void KesuCalculate(int document, int flag);

// Named: the test files are compiled together.
namespace textplaces {

struct Pt {
  double x = 0, y = 0;
};
using Box = std::array<Pt, 4>;

// One text as drawn, in client pixels (y down): reference point (the
// cell's lower left), cell height, angle counter-clockwise, the text with
// its blanks.
struct Drawn {
  std::string text;
  Pt at;
  double height = 0;
  double angle = 0;
};

// The widths of the blanks before the letters and of the letters, as the
// display's text renderer measures them in Arial of that cell height;
// measured at sixteen times the size, so that a fractional height keeps
// its share.
void Measure(const std::string& text, double height, double* lead, double* inked) {
  static HDC dc = ::CreateCompatibleDC(nullptr);
  HFONT font = ::CreateFontA(static_cast<int>(std::lround(height * 16)), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = ::SelectObject(dc, font);
  auto width = [](const std::string& s) {
    SIZE size{};
    if (!s.empty()) ::GetTextExtentPoint32A(dc, s.c_str(), static_cast<int>(s.size()), &size);
    return size.cx / 16.0;
  };
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  *lead = width(text.substr(0, first));
  *inked = width(text.substr(0, last + 1)) - *lead;
  ::SelectObject(dc, old);
  ::DeleteObject(font);
}

// The box of the letters of a drawn text.
Box Letters(const Drawn& t) {
  double lead = 0, inked = 0;
  Measure(t.text, t.height, &lead, &inked);
  const double a = t.angle * M_PI / 180;
  const Pt u{std::cos(a), -std::sin(a)}, n{-std::sin(a), -std::cos(a)};
  const Pt p{t.at.x + u.x * lead, t.at.y + u.y * lead};
  return Box{p, Pt{p.x + u.x * inked, p.y + u.y * inked},
             Pt{p.x + u.x * inked + n.x * t.height, p.y + u.y * inked + n.y * t.height},
             Pt{p.x + n.x * t.height, p.y + n.y * t.height}};
}

// ---------------------------------------------------------------------------
// The metafile's texts.

uint32_t U32(const std::string& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
int32_t I32(const std::string& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// Every text record of an enhanced metafile, with the font selected for
// it and the mapping of its logical units to the picture's pixels.
std::vector<Drawn> MetafileTexts(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Drawn> out;
  if (b.size() < 108 || U32(b, 0) != 1) {
    *error = "no metafile at " + path;
    return out;
  }
  struct Font {
    int32_t height = 0, escapement = 0;
  };
  std::map<uint32_t, Font> fonts;
  Font selected;
  double windowW = 1, windowH = 1, viewW = 1, viewH = 1;
  uint32_t align = 0;
  for (size_t at = 0; at + 8 <= b.size();) {
    const uint32_t type = U32(b, at), size = U32(b, at + 4);
    if (size < 8 || at + size > b.size()) break;
    switch (type) {
      case 9:  // SETWINDOWEXTEX
        windowW = I32(b, at + 8), windowH = I32(b, at + 12);
        break;
      case 11:  // SETVIEWPORTEXTEX
        viewW = I32(b, at + 8), viewH = I32(b, at + 12);
        break;
      case 22:  // SETTEXTALIGN
        align = U32(b, at + 8);
        break;
      case 82:  // EXTCREATEFONTINDIRECTW
        fonts[U32(b, at + 8)] = Font{I32(b, at + 12), I32(b, at + 20)};
        break;
      case 37:  // SELECTOBJECT
        if (fonts.count(U32(b, at + 8))) selected = fonts[U32(b, at + 8)];
        break;
      case 84: {  // EXTTEXTOUTW
        const double sx = viewW / windowW, sy = viewH / windowH;
        const uint32_t n = U32(b, at + 44), offString = U32(b, at + 48);
        // UTF-16 units to UTF-8 (the sketches' texts have no surrogates).
        std::string text;
        for (uint32_t i = 0; i < n; ++i)
          KesuAppendUtf8(text, static_cast<char32_t>(uint8_t(b[at + offString + 2 * i]) |
                                                     uint8_t(b[at + offString + 2 * i + 1]) << 8));
        if (align != (TA_BOTTOM | TA_LEFT)) *error = "text alignment " + std::to_string(align);
        Drawn t;
        t.text = text;
        t.at = {I32(b, at + 36) * sx, I32(b, at + 40) * sy};
        t.height = std::abs(selected.height) * sy;
        t.angle = selected.escapement / 10.0;
        out.push_back(t);
        break;
      }
      default:
        break;
    }
    at += size;
  }
  return out;
}

// The window's texts, as its paint hands them to the device.
std::vector<Drawn> WindowTexts(HWND control) {
  std::vector<Drawn> out;
  for (const vistrel2d::PaintedText& p : vistrel2d::PaintedTexts(control))
    out.push_back(Drawn{p.text, Pt{static_cast<double>(p.x), static_cast<double>(p.y)},
                        static_cast<double>(p.fontHeight), p.escapement / 10.0});
  return out;
}

// ---------------------------------------------------------------------------
// The checks.

bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Convex quadrilaterals, each made smaller by `by` pixels towards its
// centre, overlap unless an edge separates them.
bool Overlap(const Box& a, const Box& b, double by) {
  auto inset = [by](const Box& q) {
    Pt c{(q[0].x + q[1].x + q[2].x + q[3].x) / 4, (q[0].y + q[1].y + q[2].y + q[3].y) / 4};
    Box r;
    for (int i = 0; i < 4; ++i) {
      const double dx = q[i].x - c.x, dy = q[i].y - c.y, len = std::hypot(dx, dy);
      r[i] = len > by ? Pt{q[i].x - dx * by / len, q[i].y - dy * by / len} : c;
    }
    return r;
  };
  const Box p = inset(a), q = inset(b);
  for (const Box* s : {&p, &q}) {
    for (int i = 0; i < 4; ++i) {
      const double nx = -((*s)[(i + 1) % 4].y - (*s)[i].y), ny = (*s)[(i + 1) % 4].x - (*s)[i].x;
      double amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
      for (int k = 0; k < 4; ++k) {
        amin = std::min(amin, p[k].x * nx + p[k].y * ny), amax = std::max(amax, p[k].x * nx + p[k].y * ny);
        bmin = std::min(bmin, q[k].x * nx + q[k].y * ny), bmax = std::max(bmax, q[k].x * nx + q[k].y * ny);
      }
      if (amax <= bmin || bmax <= amin) return false;
    }
  }
  return true;
}

double DistanceToSegment(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

struct Dimension {
  std::string text;
  Pt from, to;  // client pixels
};

// The dimensions of the drawing with a text, in drawing order.
std::vector<Dimension> Dimensions(HWND control, std::vector<Dimension>* all) {
  std::vector<Dimension> withText;
  for (const vistrel2d::Item& item : vistrel2d::Items(control)) {
    if (item.kind != vistrel2d::Kind::Dimension || item.args.size() < 8) continue;
    const auto& a = item.args;
    if (a[0] == a[2] && a[1] == a[3]) continue;
    Dimension d;
    d.text = item.texts.empty() ? "" : item.texts[0];
    vistrel2d::WorldToClient(control, a[0], a[1], &d.from.x, &d.from.y);
    vistrel2d::WorldToClient(control, a[2], a[3], &d.to.x, &d.to.y);
    all->push_back(d);
    if (!Blank(d.text) && a[6] > 0) withText.push_back(d);
  }
  return withText;
}

// A drawn stroke in client pixels: a dimension's line or extension line,
// an outline, an arc, a load's arrow.
struct Stroke {
  std::vector<Pt> points;
  std::string what;
};

// The dimension lines and outlines of the drawing, from what the control
// was asked to draw. White strokes and invisible lines show nothing;
// hatching is a ground a text may stand on, white under it. Free lines
// (ground surface, water level, layer boundaries) only with `freeLines`:
// a text may stand on them where no place beside its own line is free of
// them, but they must not part it from its line.
std::vector<Stroke> Strokes(HWND control, bool freeLines = false) {
  std::vector<Stroke> out;
  auto px = [control](double x, double y) {
    Pt p;
    vistrel2d::WorldToClient(control, x, y, &p.x, &p.y);
    return p;
  };
  for (const vistrel2d::Item& item : vistrel2d::Items(control)) {
    const auto& a = item.args;
    const bool shown = item.pen.lineKind != 4 && (static_cast<unsigned>(item.pen.colour) & 0xFFFFFF) != 0xFFFFFF;
    switch (item.kind) {
      case vistrel2d::Kind::Line:
        if (freeLines && shown && a.size() >= 4) out.push_back({{px(a[0], a[1]), px(a[2], a[3])}, "a line"});
        break;
      case vistrel2d::Kind::Polygon: {
        if (!shown || a.size() < 4) break;
        Stroke s{{}, "an outline"};
        for (size_t i = 0; i + 1 < a.size(); i += 2) s.points.push_back(px(a[i], a[i + 1]));
        s.points.push_back(s.points.front());
        out.push_back(std::move(s));
        break;
      }
      case vistrel2d::Kind::Rectangle:
        if (shown && a.size() >= 4)
          out.push_back({{px(a[0], a[1]), px(a[2], a[1]), px(a[2], a[3]), px(a[0], a[3]), px(a[0], a[1])}, "an outline"});
        break;
      case vistrel2d::Kind::Arc: {
        if (!shown || a.size() < 6) break;
        const double r = std::hypot(a[2] - a[0], a[3] - a[1]);
        const double start = std::atan2(a[3] - a[1], a[2] - a[0]);
        double sweep = std::atan2(a[5] - a[1], a[4] - a[0]) - start;
        while (sweep <= 0) sweep += 2 * M_PI;
        Stroke s{{}, "an arc"};
        for (int i = 0; i <= 32; ++i)
          s.points.push_back(px(a[0] + r * std::cos(start + sweep * i / 32), a[1] + r * std::sin(start + sweep * i / 32)));
        out.push_back(std::move(s));
        break;
      }
      case vistrel2d::Kind::Dimension: {
        if (a.size() < 8 || (a[0] == a[2] && a[1] == a[3])) break;
        const std::string what = "the dimension line of \"" + (item.texts.empty() ? "" : item.texts[0]) + "\"";
        out.push_back({{px(a[0], a[1]), px(a[2], a[3])}, what});
        const bool vertical = std::fabs(a[3] - a[1]) > std::fabs(a[2] - a[0]);
        const double ex = vertical ? a[4] : 0, ey = vertical ? 0 : -a[5];
        if (ex != 0 || ey != 0) {
          out.push_back({{px(a[0], a[1]), px(a[0] + ex, a[1] + ey)}, what});
          out.push_back({{px(a[2], a[3]), px(a[2] + ex, a[3] + ey)}, what});
        }
        break;
      }
      case vistrel2d::Kind::PointLoad: {
        const double len = std::hypot(a[2], a[3]);
        if (a.size() < 5 || len == 0) break;
        out.push_back({{px(a[0] - a[2] / len * a[4], a[1] - a[3] / len * a[4]), px(a[0], a[1])}, "a load arrow"});
        break;
      }
      default:
        break;
    }
  }
  return out;
}

bool SegmentsCross(Pt a, Pt b, Pt c, Pt d) {
  auto side = [](Pt p, Pt q, Pt r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const double d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InsideBox(const Box& q, Pt p) {
  for (int i = 0; i < 4; ++i) {
    const Pt a = q[i], b = q[(i + 1) % 4];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) > 0) return false;
  }
  return true;
}

// A box grown by `by` pixels along and across its letters.
Box Grown(const Box& q, double by) {
  const double lu = std::hypot(q[1].x - q[0].x, q[1].y - q[0].y), ln = std::hypot(q[3].x - q[0].x, q[3].y - q[0].y);
  const Pt u = lu > 0 ? Pt{(q[1].x - q[0].x) / lu, (q[1].y - q[0].y) / lu} : Pt{1, 0};
  const Pt n = ln > 0 ? Pt{(q[3].x - q[0].x) / ln, (q[3].y - q[0].y) / ln} : Pt{-u.y, u.x};
  const double su[4] = {-1, 1, 1, -1}, sn[4] = {-1, -1, 1, 1};
  Box r;
  for (int i = 0; i < 4; ++i)
    r[i] = Pt{q[i].x + (su[i] * u.x + sn[i] * n.x) * by, q[i].y + (su[i] * u.y + sn[i] * n.y) * by};
  return r;
}

bool RunsThrough(const Stroke& s, const Box& q) {
  for (size_t i = 0; i + 1 < s.points.size(); ++i) {
    if (InsideBox(q, s.points[i]) || InsideBox(q, s.points[i + 1])) return true;
    for (int k = 0; k < 4; ++k)
      if (SegmentsCross(s.points[i], s.points[i + 1], q[k], q[(k + 1) % 4])) return true;
  }
  return false;
}

// The distance of a segment from a convex quadrilateral: 0 where it
// enters it.
double BoxToSegment(const Box& q, Pt a, Pt b) {
  if (InsideBox(q, a) || InsideBox(q, b)) return 0;
  double nearest = INFINITY;
  for (int i = 0; i < 4; ++i) {
    const Pt c = q[i], d = q[(i + 1) % 4];
    if (SegmentsCross(a, b, c, d)) return 0;
    nearest = std::min({nearest, DistanceToSegment(c, a, b), DistanceToSegment(a, c, d), DistanceToSegment(b, c, d)});
  }
  return nearest;
}

// What is wrong with the texts as drawn, one line each.
// `freeTexts`: whether the texts that are no dimension's (the title, the
// angle dimensions' values) are checked for strokes too.
std::vector<std::string> Faults(const std::vector<Drawn>& drawn, HWND control, bool apart = true,
                                bool freeTexts = true) {
  std::vector<std::string> faults;
  std::vector<Box> boxes;
  std::vector<const Drawn*> texts;
  for (const Drawn& t : drawn) {
    if (Blank(t.text) || t.height <= 0) continue;
    texts.push_back(&t);
    boxes.push_back(Letters(t));
  }
  // The letters' boxes: the cells without the leading above the letters,
  // where only the accents of capitals reach.
  std::vector<Box> ink = boxes;
  for (size_t i = 0; i < ink.size(); ++i) {
    Box& q = ink[i];
    const double ln = std::hypot(q[3].x - q[0].x, q[3].y - q[0].y);
    if (ln <= 0) continue;
    const double cut = 0.1 * texts[i]->height / ln;
    for (int k : {2, 3}) {
      const Pt& base = q[k == 2 ? 1 : 0];
      q[k] = Pt{q[k].x - (q[k].x - base.x) * cut, q[k].y - (q[k].y - base.y) * cut};
    }
  }
  // Texts neither overlap nor touch: a pixel at least between them.
  for (size_t i = 0; i < ink.size() && apart; ++i)
    for (size_t k = i + 1; k < ink.size(); ++k)
      if (Overlap(Grown(ink[i], 0.5), Grown(ink[k], 0.5), 0))
        faults.push_back("\"" + texts[i]->text + "\" on \"" + texts[k]->text + "\"");
  const std::vector<Stroke> strokes = Strokes(control), lines = Strokes(control, true);
  // The outlines that may run through a text: those within a text height
  // of its dimension line where the text is longer than the line (the
  // thickness of a foundation, whose line spans a body thinner than its
  // text is long). Every place beside such a line crosses them; the text
  // stays beside its line on its white ground.
  std::vector<std::vector<const Stroke*>> crossable(texts.size());
  std::vector<bool> dimensionText(texts.size(), false);

  // Each dimension's text: the next drawn text of the same characters.
  std::vector<Dimension> all;
  const std::vector<Dimension> dimensions = Dimensions(control, &all);
  size_t next = 0;
  for (const Dimension& d : dimensions) {
    size_t found = next;
    while (found < texts.size() && texts[found]->text != d.text) ++found;
    if (found == texts.size()) {
      faults.push_back("\"" + d.text + "\" is not drawn");
      continue;
    }
    next = found + 1;
    dimensionText[found] = true;
    const Box& box = boxes[found];
    const double h = texts[found]->height;
    const Pt centre{(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2};
    const double length = std::hypot(d.to.x - d.from.x, d.to.y - d.from.y);
    const Pt u{(d.to.x - d.from.x) / length, (d.to.y - d.from.y) / length};
    const double along = (centre.x - d.from.x) * u.x + (centre.y - d.from.y) * u.y;
    const double inked = std::hypot(box[1].x - box[0].x, box[1].y - box[0].y);
    // A text as wide as its dimension may stand beside an arrow.
    const double beyond = inked + 0.4 * h < length ? 0 : inked + 1.5 * h;
    const std::string name = "\"" + d.text + "\"";
    if (along < -beyond || along > length + beyond)
      faults.push_back(name + " lies off its dimension (" + std::to_string(along) + " of " + std::to_string(length) +
                       " px along it)");
    const double own = DistanceToSegment(centre, d.from, d.to);
    const double across = std::fabs((centre.x - d.from.x) * u.y - (centre.y - d.from.y) * u.x);
    // Beside the line: at most a text's height between them.
    if (across > 2 * h) faults.push_back(name + " stands " + std::to_string(across) + " px off its line");
    const std::string what = "the dimension line of \"" + d.text + "\"";
    for (const Stroke& s : strokes) {
      bool near = false;
      for (size_t i = 0; i + 1 < s.points.size() && !near; ++i)
        near = DistanceToSegment(s.points[i], d.from, d.to) <= h ||
               DistanceToSegment(s.points[i + 1], d.from, d.to) <= h ||
               DistanceToSegment(d.from, s.points[i], s.points[i + 1]) <= h ||
               DistanceToSegment(d.to, s.points[i], s.points[i + 1]) <= h;
      if (s.what != what && near && inked > length) crossable[found].push_back(&s);
    }
    // Nothing between the letters and the line's middle, which they label:
    // no outline, free line, load or other dimension's stroke.
    {
      const Pt middle{(d.from.x + d.to.x) / 2, (d.from.y + d.to.y) / 2};
      Pt nearest = box[0];
      for (int i = 0; i < 4; ++i) {
        const Pt a = box[i], b = box[(i + 1) % 4];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((middle.x - a.x) * dx + (middle.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        const Pt p{a.x + t * dx, a.y + t * dy};
        if (std::hypot(p.x - middle.x, p.y - middle.y) < std::hypot(nearest.x - middle.x, nearest.y - middle.y))
          nearest = p;
      }
      const double way = std::hypot(nearest.x - middle.x, nearest.y - middle.y);
      if (way > 1) {
        // Half a pixel short of the letters: a line they touch is no wall.
        const Pt end{nearest.x - (nearest.x - middle.x) * 0.5 / way, nearest.y - (nearest.y - middle.y) * 0.5 / way};
        for (const Stroke& s : lines) {
          // Its own line and extension lines begin at its ends.
          const Pt p = s.points.front();
          if (s.what == what && (std::hypot(p.x - d.from.x, p.y - d.from.y) < 0.5 ||
                                 std::hypot(p.x - d.to.x, p.y - d.to.y) < 0.5))
            continue;
          bool between = false;
          for (size_t i = 0; i + 1 < s.points.size() && !between; ++i)
            between = SegmentsCross(middle, end, s.points[i], s.points[i + 1]);
          if (between) {
            faults.push_back(s.what + " stands between " + name + " and its line");
            break;
          }
        }
      }
    }
    // Beside its own line: the letters within a text's height and a half
    // of the line between its arrows (a row off the line, or beside an
    // arrow, still is), not further off where it reads as standing free or
    // as another line's text.
    const double off = BoxToSegment(box, d.from, d.to);
    if (off > 1.5 * h)
      faults.push_back(name + " stands " + std::to_string(off / h) + " text heights away from its line");
    // Not across its own line or arrows.
    for (int i = 0; i < 4; ++i) {
      const Pt a = box[i], b = box[(i + 1) % 4];
      const double d1 = (b.x - a.x) * (d.from.y - a.y) - (b.y - a.y) * (d.from.x - a.x);
      const double d2 = (b.x - a.x) * (d.to.y - a.y) - (b.y - a.y) * (d.to.x - a.x);
      const double d3 = (d.to.x - d.from.x) * (a.y - d.from.y) - (d.to.y - d.from.y) * (a.x - d.from.x);
      const double d4 = (d.to.x - d.from.x) * (b.y - d.from.y) - (d.to.y - d.from.y) * (b.x - d.from.x);
      if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        faults.push_back(name + " crosses its own line");
        break;
      }
    }
    for (const Dimension& other : all) {
      if (&other == &d || (other.from.x == d.from.x && other.from.y == d.from.y && other.to.x == d.to.x &&
                           other.to.y == d.to.y))
        continue;
      if (DistanceToSegment(centre, other.from, other.to) <= own) {
        faults.push_back(name + " is nearer to the dimension of \"" + other.text + "\"");
        break;
      }
    }
  }
  // No stroke runs through a text's letters (the cell's margins above and
  // below them, where no letter reaches, left out).
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!freeTexts && !dimensionText[i]) continue;
    const Box letters = Grown(ink[i], -(0.08 * texts[i]->height + 0.5));
    for (const Stroke& s : strokes)
      if (std::find(crossable[i].begin(), crossable[i].end(), &s) == crossable[i].end() && RunsThrough(s, letters))
        faults.push_back(s.what + " runs through \"" + texts[i]->text + "\"");
  }
  return faults;
}

// ---------------------------------------------------------------------------

// The sizes a person sees the 2D sketch at: the preview's client area and
// the sketch control inside it (the tab frame takes 4, 23, 4 and 4 pixels,
// the page 2 on each side).
struct Size {
  const char* name;
  int previewWidth, previewHeight;
  int Width() const { return previewWidth - 12; }
  int Height() const { return previewHeight - 31; }
};
constexpr Size kSizes[] = {
    {"dialog", 761, 351},       // the preview dialog at its own size
    {"dialog_half", 380, 175},  //
    {"desk", 681, 853},         // the desk's preview in its default frame: a 669 x 822 sketch
    {"desk_half", 340, 426},    //
};

// The font sizes of the 2D sketch's menu, as its entries reach them a tenth
// at a time: 100 % ("zurücksetzen"), every step of "(-) verringern" down to
// the last one above 0, and the first fourteen steps of "(+) erhöhen", to 240 %.
std::vector<double> MenuFontSizes() {
  std::vector<double> sizes{1.0};
  for (double f = 1.0 - 0.1; f > 0.05; f -= 0.1) sizes.push_back(f);
  for (int k = 1; k <= 14; ++k) sizes.push_back(1.0 + 0.1 * k);
  return sizes;
}

struct Example {
  const char* name;
  const char* variant;
  bool failing;  // with a crest load the wall does not carry
  bool edited;   // as a user changed it: a wall 3.25 m high, the terrain at 2.5°
};
constexpr Example kExamples[] = {{"G1", "G1", false, false},       {"G2", "G2", false, false},
                                 {"G3", "G3", false, false},       {"G1_failing", "G1", true, false},
                                 {"G1_edited", "G1", false, true}, {"G2_edited", "G2", false, true}};

class TextPlaces : public WallSketchTest {
 protected:
  // The example as a user opens it, calculated.
  void Open(const Example& e, kesutest::Doc& doc) {
    data_.Load(doc.Handle());
    if (e.failing) {
      // A line load on the crest and a strip load behind it, far beyond
      // what the wall carries.
      CKesuData::CWallLoad line;
      line.lf = 1;
      line.art = 3;
      line.seite = 1;
      line.v = 400.0;
      line.h = 60.0;
      line.x = 0.1;
      line.y = 0.0;
      data_.lasten.Add(line);
      CKesuData::CWallLoad strip = line;
      strip.art = 2;
      strip.v = 80.0;
      strip.h = 0.0;
      strip.x = 0.5;
      strip.b = 1.0;
      data_.lasten.Add(strip);
      data_.Save(doc.Handle());
    }
    if (e.edited) {
      data_.geom.wand_hw = 3.25;
      data_.geom.gela_neigung = 2.5;
      data_.Save(doc.Handle());
    }
    KesuCalculate(doc.Handle(), 0);
    data_.Load(doc.Handle());
    data_.LoadResults(doc.Handle());
    Attach(data_);
    AllOptionsOn(data_);
  }
  void ExpectVisibleLineLoad(const std::string& name);
};

// The line load on the crest as the window shows it: an arrow of some
// length whose head is wider than a line, read from the window's pixels.
void TextPlaces::ExpectVisibleLineLoad(const std::string& name) {
  const int id = 0x2000 + static_cast<int>(data_.lasten.GetSize()) - 2;
  const vistrel2d::Item* arrow = nullptr;
  const std::vector<vistrel2d::Item> items = vistrel2d::Items(v2_.m_hWnd);
  for (const vistrel2d::Item& item : items)
    if (item.id == id && item.kind == vistrel2d::Kind::PointLoad && -item.args[3] > std::fabs(item.args[2])) arrow = &item;
  ASSERT_NE(arrow, nullptr) << name << ": no downward arrow of the line load";
  double tipX = 0, tipY = 0, tailX = 0, tailY = 0;
  vistrel2d::WorldToClient(v2_.m_hWnd, arrow->args[0], arrow->args[1], &tipX, &tipY);
  vistrel2d::WorldToClient(v2_.m_hWnd, arrow->args[0], arrow->args[1] + arrow->args[4], &tailX, &tailY);
  EXPECT_GE(tipY - tailY, 8) << name << ": the arrow is a stub";
  // Across the front half of the arrow: the widest run of the load colour
  // (a shaft alone is a line wide).
  int widest = 0;
  for (int y = static_cast<int>(tipY) - 1; y >= static_cast<int>((tipY + tailY) / 2); --y) {
    int run = 0;
    for (int x = static_cast<int>(tipX) - 12; x <= static_cast<int>(tipX) + 12; ++x) {
      const COLORREF c = KesuGetWindowPixel(v2_.m_hWnd, x, y);
      const bool load = GetBValue(c) > 0x90 && GetRValue(c) < 0x90 && GetGValue(c) < 0x90;
      run = load ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  EXPECT_GE(widest, 3) << name << ": no head at the line load's tip";
}

TEST_F(TextPlaces, EveryDimensionTextIsBesideItsOwnDimensionAtEverySizeAsDrawn) {
  for (const Example& e : kExamples) {
    kesutest::Doc doc(VAVIR_OpenDoc(kesutest::ExamplePath(e.variant).c_str()));
    ASSERT_NE(doc.Root(), 0);
    Open(e, doc);
    for (const Size& size : kSizes) {
      for (const double font : MenuFontSizes()) {
        const int percent = static_cast<int>(std::lround(font * 100));
        const std::string name =
            std::string(e.name) + "_" + size.name + (percent == 100 ? "" : "_font" + std::to_string(percent));
        SCOPED_TRACE(name);
        // The host holds the tallest control whole.
        host_.MoveWindow(0, 0, 3 * kWidth, 1000);
        v2_.MoveWindow(0, 0, size.Width(), size.Height());
        v3_.MoveWindow(kWidth, 0, size.Width(), size.Height());
        data_.steu.schriftgrad2d = font;
        data_.Draw2DSketch(0);
        // The terrain's angle value stands where its figure puts it, its
        // foot at the height of the legs' ends: at a slope of 2.5° the
        // terrain line rises into its letters.
        const bool freeTexts = !e.edited && percent == 100;
        // At the other font sizes: where the dimension texts stand, each
        // beside its own line and apart from the others.
        auto counts = [percent](const std::string& fault) {
          return percent == 100 || fault.find(" runs through ") == std::string::npos;
        };
        for (const std::string& f : Faults(WindowTexts(v2_.m_hWnd), v2_.m_hWnd, true, freeTexts))
          if (counts(f)) ADD_FAILURE() << "on the screen: " << f;
        const std::string emf = kesutest::PicturePath(("textplaces_" + name + "_2d.emf").c_str());
        v2_.SaveMetafile(emf.c_str());
        std::string error;
        const std::vector<Drawn> records = MetafileTexts(emf, &error);
        EXPECT_EQ(error, "");
        EXPECT_FALSE(records.empty());
        for (const std::string& f : Faults(records, v2_.m_hWnd, true, freeTexts))
          if (counts(f)) ADD_FAILURE() << "in the metafile: " << f;
        Save2D("textplaces_" + name + "_2d");
        if (percent != 100) continue;
        if (e.failing) ExpectVisibleLineLoad(name);
        data_.Draw3DSketch(0);
        Save3D("textplaces_" + name + "_3d");
      }
    }
  }
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

// The result sketches of the examples, every entry of the results page,
// at the same sizes: the texts keep apart and clear of every stroke, on
// the screen and in the metafile.
TEST_F(TextPlaces, ResultSketchTextsKeepApartAndClearOfTheirLinesAtEverySize) {
  for (const Example& e : kExamples) {
    if (e.failing || e.edited) continue;
    kesutest::Doc doc(VAVIR_OpenDoc(kesutest::ExamplePath(e.variant).c_str()));
    ASSERT_NE(doc.Root(), 0);
    Open(e, doc);
    const CResultList& list = data_.results.list;
    ASSERT_GT(list.items.GetSize(), 0);
    for (INT_PTR i = 0; i < list.items.GetSize(); ++i) {
      const int code = list.items[i].code;
      if ((code & 0xFF00) == 0) continue;
      for (const Size& size : kSizes) {
        char name[96];
        std::snprintf(name, sizeof name, "%s_%03x_%s", e.name, static_cast<unsigned>(code), size.name);
        SCOPED_TRACE(name);
        // Beside the other two graphs, whole.
        host_.MoveWindow(0, 0, 2 * kWidth + 800, 1000);
        vr_.MoveWindow(2 * kWidth, 0, size.Width(), size.Height());
        data_.m_nLastResultSketch = -2;
        data_.DrawResultSketch(code);
        // The section sketches lay out their side texts and scale numbers
        // cell to cell, a line apart: those are checked for strokes only.
        const bool section = (code & 0xFF00) == 0x200 || (code & 0xFF00) == 0x400;
        for (const std::string& f : Faults(WindowTexts(vr_.m_hWnd), vr_.m_hWnd, !section))
          ADD_FAILURE() << "on the screen: " << f;
        const std::string emf = kesutest::PicturePath((std::string("textplaces_result_") + name + ".emf").c_str());
        vr_.SaveMetafile(emf.c_str());
        std::string error;
        const std::vector<Drawn> records = MetafileTexts(emf, &error);
        EXPECT_EQ(error, "");
        for (const std::string& f : Faults(records, vr_.m_hWnd, !section)) ADD_FAILURE() << "in the metafile: " << f;
        EXPECT_TRUE(KesuRenderWindowToPng(
            vr_.m_hWnd, kesutest::PicturePath((std::string("textplaces_result_") + name + ".png").c_str()).c_str()));
      }
    }
  }
  EXPECT_TRUE(logged_.empty()) << logged_.front();
}

}  // namespace textplaces
