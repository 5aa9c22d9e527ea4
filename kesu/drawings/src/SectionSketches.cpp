// The reinforcement of one section on the results graph: the concrete as a
// grey strip, each required area as a line whose distance from the section
// grows with the area, on one value scale per face, and the areas written
// beside their lines in cm²/m. The crack-safety variant adds the restraint
// reinforcement in blue.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ResultSketch.h"
#include "SketchInput.h"
#include "SketchTool.h"
#include "WallSketch.h"

namespace {

using kesu_drawings::ResultText;

constexpr COLORREF kRed = 0x4040C0;    // as1, as2
constexpr COLORREF kGreen = 0x40C040;  // asr1, asr2
constexpr COLORREF kBlue = 0xC04040;   // restraint
constexpr COLORREF kConcrete = 0xD4D4D4;
constexpr COLORREF kWhite = 0xFFFFFF;

// The scale's length in drawing units: a value of N lies this far from the
// scale's base line.
constexpr double kScale = 45;

// An area as drawn: one that was not delivered, or is not positive, has no
// line.
double Area(double v) { return kesu_drawings::IsResultValue(v) && v > 0 ? v : 0; }

// What both drawings of a section show: its areas, the restraint, the
// scale's largest value N and the texts.
struct SectionValues {
  double as1 = 0, as2 = 0, asr1 = 0, asr2 = 0;
  double z = 0;  // restraint reinforcement, 0 outside the crack sketch
  double N = 0;
  CString title;
  CString scale[3];  // N/3, 2N/3, N

  // The distance of value v from its scale's base line, kept to what a
  // drawing can hold (a restraint far beyond N lies beyond the scale's end).
  double Offset(double v) const { return kesu_drawings::SketchLength(kScale * v / N); }
  // Whether value v has a line: positive, and a scale to stand on.
  bool Drawn(double v) const { return v > 0 && N > 0; }
};

SectionValues ReadSection(const CKesuResults::CSectionResult& s, int crack) {
  SectionValues v;
  v.as1 = Area(s.as1);
  v.as2 = Area(s.as2);
  v.asr1 = Area(s.asr1);
  v.asr2 = Area(s.asr2);
  if ((crack & 0xFF) != 0) {
    // Restraint from hydration needs only half the reinforcement.
    const double f = s.riss.typ.CompareNoCase("hydratation") == 0 ? 0.5 : 1.0;
    v.z = f * Area(s.riss.asZ);
  }
  v.N = std::max({v.as1, v.as2, v.asr1, v.asr2});
  v.title = ResultText("Bewehrung  -  Schnitt ") + s.name;
  for (int i = 0; i < 3; ++i) v.scale[i] = DoubleToString(v.N * (i + 1) / 3.0, 2);
  return v;
}

CString AreaLabel(const char* name, double value) { return CString(name) + DoubleToString(value, 2); }

// The start of both drawings: the section's values, view mode, and the
// cleared graph with its invisible extent rectangle from (x1, y1) to
// (x2, y2). Null when there is no results graph or no such section.
CVistrel2D* Begin(CKesuData& data, unsigned index, int crack, CSketchTool& tool, SectionValues& v, double x1,
                  double y1, double x2, double y2) {
  CVistrel2D* const c = data.m_pGraphResult;
  if (c == nullptr || index >= static_cast<unsigned>(data.results.schnitte.GetSize())) return nullptr;
  c->SetViewMode(TRUE);
  v = ReadSection(data.results.schnitte[static_cast<INT_PTR>(index)], crack);
  tool.ResetStyles();
  tool.Clear2D(c);
  tool.SetLine2D(c, kWhite, 3);
  tool.DrawRectangle2D(c, x1, y1, x2, y2);
  return c;
}

// The value lines in their order: red as2 at face 2 and as1 at face 1, then
// green asr1 at face 1 and asr2 at face 2. `place2` and `place1` give a
// value's place at its face, `line` draws the line there.
template <class Line, class Place2, class Place1>
void DrawValueLines(CSketchTool& tool, CVistrel2D* c, const SectionValues& v, Line line, Place2 place2,
                    Place1 place1) {
  tool.SetLine2D(c, kRed, 1);
  line(v.as2, place2(v.as2));
  line(v.as1, place1(v.as1));
  tool.SetLine2D(c, kGreen, 1);
  line(v.asr1, place1(v.asr1));
  line(v.asr2, place2(v.asr2));
}

void Finish(CSketchTool& tool, CVistrel2D* c, int fontSize) {
  tool.DrawTitle2D(c, "", 0x24, false, fontSize);
  tool.Finish2D(c);
}

}  // namespace

namespace kesu_drawings {

bool DrawSectionNumber(CKesuData& data, int number, int crack) {
  if (data.m_pGraphResult == nullptr) return false;
  const int index = number > 0 ? number - 1 : 0;
  if (index >= data.results.schnitte.GetSize()) return false;
  const CString& name = data.results.schnitte[index].name;
  if (name == "A-A" || name == "a-a" || name == "B-B" || name == "b-b") {
    data.DrawFoundationSectionSketch(static_cast<unsigned>(index), crack);
  } else {
    data.DrawWallSectionSketch(static_cast<unsigned>(index), crack);
  }
  return true;
}

}  // namespace kesu_drawings

void CKesuData::DrawSectionSketch(int crack) {
  CVistrel2D* const c = m_pGraphResult;
  if (c == nullptr) return;
  // A number beyond the stored sections leaves an empty graph.
  if (!kesu_drawings::DrawSectionNumber(*this, m_nSelectedResultSketch & 0xFF, crack))
    kesu_drawings::ClearResultGraph(c);
}

void CKesuData::DrawCrackSectionSketch() { DrawSectionSketch(1); }

void CKesuData::DrawWallSectionSketch(unsigned index, int crack) {
  // The stem spans y = 0 to 50; valley side at negative x, mountain side at
  // positive x.
  CSketchTool tool;
  SectionValues v;
  CVistrel2D* const c = Begin(*this, index, crack, tool, v, -69.2, -11.9, 67, 69);
  if (c == nullptr) return;
  tool.ZoomExtents2D(c);

  tool.SetTextHeight2D(c, 5, 16);
  tool.SetLine2D(c, 0, 0);
  tool.SetFill2D(c, kConcrete, 1);
  tool.DrawRectangle2D(c, 0, 0, 10, 50);

  tool.SetLine2D(c, 0, 1);
  tool.SetFill2D(c, kWhite, 3);
  tool.DrawLine2D(c, -7, 0, -57, 0);
  tool.DrawLine2D(c, -7, 0, -7, 50);
  tool.DrawLine2D(c, 17, 0, 67, 0);
  tool.DrawLine2D(c, 17, 0, 17, 50);
  for (double x : {-22.0, -37.0, -52.0, 32.0, 47.0, 62.0}) tool.DrawLine2D(c, x, 0, x, -2);

  tool.SetLine2D(c, 0, 0);
  tool.SetTextHeight2D(c, 5, 16);
  tool.DrawText2D(c, XY{-19, 64}, v.title, 0);
  tool.SetTextHeight2D(c, 4.5f, 16);
  tool.DrawRotatedText2D(c, 90, XY{7.7, 20}, ResultText("Wand"), 0);
  tool.SetTextHeight2D(c, 3.2f, 16);
  tool.DrawText2D(c, XY{-40, -8.4}, ResultText("talseitig"), 0);
  tool.DrawText2D(c, XY{34, -8.4}, ResultText("bergseitig"), 0);
  tool.DrawText2D(c, XY{-66, -1.6}, "cm²/m", 0);
  tool.DrawText2D(c, XY{69, -1.6}, "cm²/m", 0);
  tool.SetTextHeight2D(c, 2.88f, 16);
  const double scaleX[3] = {25, 40, 55};
  for (int i = 0; i < 3; ++i) {
    tool.DrawText2D(c, XY{-scaleX[i], -5.2}, v.scale[i], 0);
    tool.DrawText2D(c, XY{scaleX[i] + 4, -5.2}, v.scale[i], 0);
  }

  // Face 2 (valley side) left of the valley scale's base, face 1 (mountain
  // side) right of the mountain scale's.
  const auto valleyX = [&](double a) { return -7 - v.Offset(a); };
  const auto mountainX = [&](double a) { return 17 + v.Offset(a); };
  const auto line = [&](double a, double x) {
    if (v.Drawn(a)) tool.DrawLine2D(c, x, 0, x, 50);
  };
  // Labels turned upwards, ending at the section's top; their width is
  // measured at 3.2, the height of the side texts.
  const auto label = [&](const char* name, double a, double x) {
    if (!v.Drawn(a)) return;
    const CString text = AreaLabel(name, a);
    const double w = tool.GetTextWidth2D(c, text, 3.2f);
    tool.DrawRotatedText2D(c, 90, XY{x, 50 - w}, text, 0);
  };
  DrawValueLines(tool, c, v, line, valleyX, mountainX);
  tool.SetLine2D(c, kRed, 0);
  label("as2 = ", v.as2, valleyX(v.as2));
  label("as1 = ", v.as1, mountainX(v.as1) + 3.2);
  tool.SetLine2D(c, kGreen, 0);
  label("asr1 = ", v.asr1, mountainX(v.asr1) + 3.2);
  label("asr2 = ", v.asr2, valleyX(v.asr2));
  if (v.Drawn(v.z)) {
    tool.SetLine2D(c, kBlue, 1);
    line(v.z, valleyX(v.z));
    label("asz = ", v.z, valleyX(v.z));
    line(v.z, mountainX(v.z));
    label("asz = ", v.z, mountainX(v.z) + 3.2);
  }
  Finish(tool, c, 5);
}

void CKesuData::DrawFoundationSectionSketch(unsigned index, int crack) {
  // The slab spans x = 0 to 100 and y = -10 to 0; the top face's scale lies
  // above it, the bottom face's below. The zoom follows the scales.
  CSketchTool tool;
  SectionValues v;
  CVistrel2D* const c = Begin(*this, index, crack, tool, v, -21.2, -78, 100, 75);
  if (c == nullptr) return;

  tool.SetLine2D(c, 0, 0);
  tool.SetFill2D(c, kConcrete, 1);
  tool.DrawRectangle2D(c, 0, 0, 100, -10);

  tool.SetLine2D(c, 0, 1);
  tool.SetFill2D(c, kWhite, 3);
  tool.DrawLine2D(c, 0, -18, 100, -18);
  tool.DrawLine2D(c, 0, -18, 0, -68);
  for (double y : {-33.0, -48.0, -63.0}) tool.DrawLine2D(c, -2, y, 0, y);
  tool.DrawLine2D(c, 0, 8, 100, 8);
  tool.DrawLine2D(c, 0, 8, 0, 58);
  for (double y : {23.0, 38.0, 53.0}) tool.DrawLine2D(c, -2, y, 0, y);
  tool.ZoomExtents2D(c);

  tool.SetLine2D(c, 0, 0);
  tool.SetTextHeight2D(c, 9, 16);
  tool.DrawText2D(c, XY{3, 66}, v.title, 0);
  tool.SetTextHeight2D(c, 8.1f, 16);
  tool.DrawText2D(c, XY{35, -9.05}, ResultText("Fundament"), 0);
  tool.SetTextHeight2D(c, 6, 16);
  tool.DrawRotatedText2D(c, 90, XY{-15.2, -48}, ResultText("unten"), 0);
  tool.DrawText2D(c, XY{-7, -74}, "cm²/m", 0);
  for (int i = 0; i < 3; ++i) tool.DrawText2D(c, XY{-14, -36.0 - 15 * i}, v.scale[i], 0);
  tool.DrawRotatedText2D(c, 90, XY{-15.2, 28}, ResultText("oben"), 0);
  tool.DrawText2D(c, XY{-7, 58}, "cm²/m", 0);
  for (int i = 0; i < 3; ++i) tool.DrawText2D(c, XY{-14, 20.0 + 15 * i}, v.scale[i], 0);

  // Face 2 (top) above the top scale's base, face 1 (bottom) below the
  // bottom scale's.
  const auto topY = [&](double a) { return 8 + v.Offset(a); };
  const auto bottomY = [&](double a) { return -18 - v.Offset(a); };
  const auto line = [&](double a, double y) {
    if (v.Drawn(a)) tool.DrawLine2D(c, 0, y, 100, y);
  };
  // Labels end at the line's right end: above a top line, below a bottom
  // one.
  const auto label = [&](const char* name, double a, double y) {
    if (!v.Drawn(a)) return;
    const CString text = AreaLabel(name, a);
    tool.DrawText2D(c, XY{100 - tool.GetTextWidth2D(c, text, 6), y}, text, 0);
  };
  DrawValueLines(tool, c, v, line, topY, bottomY);
  if (v.Drawn(v.z)) {
    tool.SetLine2D(c, kBlue, 1);
    line(v.z, topY(v.z));
    label("asz = ", v.z, topY(v.z));
    line(v.z, bottomY(v.z));
    label("asz = ", v.z, bottomY(v.z) - 6);
  }
  tool.SetTextHeight2D(c, 6, 16);
  tool.SetLine2D(c, kRed, 0);
  label("as2 = ", v.as2, topY(v.as2));
  label("as1 = ", v.as1, bottomY(v.as1) - 6);
  tool.SetLine2D(c, kGreen, 0);
  label("asr1 = ", v.asr1, bottomY(v.asr1) - 6);
  label("asr2 = ", v.asr2, topY(v.asr2));
  Finish(tool, c, 9);
}
