// The result sketches: the dispatcher of the results page's codes, the
// soil-mechanics utilisations, the foundation widths the calculation used,
// and the charts of one gabion joint.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ResultSketch.h"
#include "ScaledDefaults.h"
#include "SketchGuard.h"
#include "SketchInput.h"
#include "SketchTool.h"
#include "WallSketch.h"

using kesu_drawings::ResultText;
using kesu_drawings::ResultValueText;

namespace {

// A section number beyond the stored sections shows an empty graph, as the
// section operation itself does.
void DrawSection(CKesuData& data, int number, int crack) {
  if (data.m_pGraphResult != nullptr && !kesu_drawings::DrawSectionNumber(data, number, crack))
    kesu_drawings::ClearResultGraph(data.m_pGraphResult);
}

}  // namespace

void CKesuData::DrawResultSketch(int code) {
  if (code == m_nLastResultSketch) return;
  // Every code is remembered, also one that selects no sketch or whose
  // sketch draws nothing (no results graph, no such joint): the graph then
  // keeps the picture it had, and the results page resets the code when it
  // recalculates.
  m_nLastResultSketch = code;
  kesu_drawings::RunGuarded("result sketch", [&] {
    switch (code & 0xFF00) {
      case 0x100:
        DrawSoilUtilisationSketch();
        break;
      case 0x200:
        DrawSection(*this, code & 0xFF, 0);
        break;
      case 0x300:
        DrawGeometryResultSketch();
        break;
      case 0x400:
        DrawSection(*this, code & 0xFF, 1);
        break;
      case 0x500:
        DrawGabionSlidingSketch(code & 0xFF);
        break;
      case 0x600:
        DrawGabionOverturningSketch(code & 0xFF);
        break;
      default:
        break;
    }
  });
}

void CKesuData::DrawSoilUtilisationSketch() {
  CVistrel2D* const c = m_pGraphResult;
  if (c == nullptr) return;
  c->SetViewMode(TRUE);
  struct Bar {
    double value;
    double length;  // in utilisations, bounded so that the drawing can hold it
    CString label;
    bool overturning;
  };
  const struct {
    double value;
    const char* label;
    bool translate;
  } values[] = {{results.abheben_q, "Abheben-q", true}, {results.abheben_a, "Abheben-a", true},
                {results.gleiten, "Gleiten", true},     {results.e6, "b/6", false},
                {results.e3, "b/3", false},             {results.sohldruck, "Sohldruck", true},
                {results.grundbruch, "Grundbruch", true}, {results.verschiebung, "Verschiebung", true}};
  std::vector<Bar> bars;
  for (const auto& v : values) {
    // Missing values (marked negative) and non-finite ones get no bar.
    if (!(v.value > 0) || !std::isfinite(v.value)) continue;
    bars.push_back({v.value, std::min(v.value, 1e3), v.translate ? ResultText(v.label) : CString(v.label), !v.translate});
  }
  const double n = static_cast<double>(bars.size());
  CSketchTool tool;
  tool.ResetStyles();
  const CString title = ResultText("Ausnutzungsgrad Bodenmechanik");
  const double titleWidth = tool.GetTextWidth2D(c, title, 12);
  tool.Clear2D(c);
  tool.SetLine2D(c, 0xFFFFFF, 3);
  tool.DrawRectangle2D(c, -20, -70, 210, 50);
  tool.ZoomExtents2D(c);
  tool.SetLine2D(c, 0xC0C0C0, 0);
  tool.DrawLine2D(c, 0, 0, 200, 0);
  tool.DrawLine2D(c, 0, -100, 200, -100);
  tool.SetTextHeight2D(c, 12, 16);
  tool.SetColor2D(c, 0, FALSE);
  tool.DrawText2D(c, XY{(200 - titleWidth) / 2, 37}, title, 0);
  tool.SetTextHeight2D(c, 9, 16);
  tool.DrawText2D(c, XY{-10, -4.5}, "0", 0);
  tool.DrawText2D(c, XY{-10, -104.5}, "1", 0);
  const double x0 = (200 - (30 * n - 10)) / 2;
  // Labels wider than a bar's pitch would run into their neighbours: such
  // a label steps one row further from the bars.
  // "Kippen" over the overturning group counts as one of them.
  std::vector<double> labelY(bars.size(), 10.0);
  double tiltY = 10.0;
  const CString tilt = ResultText("Kippen");
  {
    std::vector<double> rowEnds;
    auto place = [&](double left, double w) {
      size_t row = 0;
      while (row < rowEnds.size() && left < rowEnds[row] + 2) ++row;
      if (row == rowEnds.size()) rowEnds.push_back(-INFINITY);
      rowEnds[row] = left + w;
      return 10.0 + 9.0 * static_cast<double>(row);
    };
    bool tiltPlaced = false;
    for (size_t i = 0; i < bars.size(); ++i) {
      const double x = x0 + 30.0 * static_cast<double>(i);
      if (bars[i].overturning) {
        labelY[i] = 0;
        if (tiltPlaced) continue;
        size_t last = i;
        while (last + 1 < bars.size() && bars[last + 1].overturning) ++last;
        const double end = x0 + 30.0 * static_cast<double>(last) + 20;
        const double w = tool.GetTextWidth2D(c, tilt, 7.2f);
        tiltY = place(x + (end - x - w) / 2, w);
        tiltPlaced = true;
        continue;
      }
      const double w = tool.GetTextWidth2D(c, bars[i].label, 7.2f);
      labelY[i] = place(x + (20 - w) / 2, w);
    }
  }
  double groupStart = 0, groupEnd = 0;
  bool group = false;
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    const double x = x0 + 30.0 * static_cast<double>(i);
    const double end = -100 * bar.length;
    tool.SetLine2D(c, 0x40C040, 0);
    tool.SetFill2D(c, 0x40C040, 0);
    tool.DrawRectangle2D(c, x, 0, x + 20, end);
    if (end < -100) {
      tool.SetLine2D(c, 0x4040C0, 0);
      tool.SetFill2D(c, 0x4040C0, 0);
      tool.DrawRectangle2D(c, x, -100, x + 20, end);
    }
    tool.SetColor2D(c, 0, FALSE);
    tool.SetTextHeight2D(c, 7.2f, 16);
    const CString valueText = DoubleToString(bar.value, 2);
    const double wv = tool.GetTextWidth2D(c, valueText, 7.2f);
    const double wl = tool.GetTextWidth2D(c, bar.label, 7.2f);
    tool.DrawText2D(c, XY{x + (20 - wv) / 2, end - 10}, valueText, 0);
    tool.DrawText2D(c, XY{x + (20 - wl) / 2, labelY[i]}, bar.label, 0);
    if (bar.overturning) {
      if (!group) groupStart = x;
      groupEnd = x + 20;
      group = true;
    }
    tool.ZoomExtents2D(c);
  }
  if (group) {
    const double w = tool.GetTextWidth2D(c, tilt, 7.2f);
    tool.DrawText2D(c, XY{groupStart + (groupEnd - groupStart - w) / 2, tiltY}, tilt, 0);
  }
  tool.DrawTitle2D(c, "", 0x24, false, 12);
  tool.Finish2D(c);
}

void CKesuData::DrawGeometryResultSketch() {
  CVistrel2D* const c = m_pGraphResult;
  if (c == nullptr) return;
  c->SetViewMode(TRUE);
  const CKesuResults& r = results;
  // A width that was not delivered is drawn as 0 and shows no number.
  const auto width = [](double v) { return kesu_drawings::IsResultValue(v) ? kesu_drawings::SketchLength(v) : 0.0; };
  const double bt = width(r.breite_tal), bm = width(r.breite_mitte);
  const double bg = width(r.breite_gesamt);
  auto label = [](const char* name, double value) { return CString(name) + ResultValueText(value, 2, " m"); };
  CScaledDefaults sizes;
  sizes.SetUnsetValue(0);
  sizes.Add("bg", 10, bg);
  sizes.Add("ts", 0.25, 0);
  sizes.Add("tst", 0.5, 0);
  sizes.Add("std", 0.6, 0);
  sizes.SetReference("bg");
  const double ts = sizes.GetValue("ts"), tst = sizes.GetValue("tst"), sd = sizes.GetValue("std");
  const double d = 0.125 * bg, s = bg / 5;
  const std::vector<XY> outline{XY{0, 0},           XY{0, d},      XY{bt, d},  XY{bt, d + s},
                                XY{bt + bm, d + s}, XY{bt + bm, d}, XY{bg, d},  XY{bg, 0}};
  CSketchTool tool;
  tool.ResetStyles();
  const CString title = ResultText("Geometrie");
  const double w = tool.GetTextWidth2D(c, title, static_cast<float>(tst));
  const XY titleAt{(bg - w) / 2, d + s + 1.5 * sd};
  tool.Clear2D(c);
  tool.SetLine2D(c, 0xFFFFFF, 3);
  tool.DrawRectangle2D(c, 0, -3 * sd, bg, titleAt.y + tst + 0.5 * sd);
  tool.ZoomExtents2D(c);
  tool.SetTextHeight2D(c, static_cast<float>(tst), 16);
  // The widths are drawn as the calculation gave them, unchecked; a
  // foundation of which a width is missing has no outline, its texts remain.
  const bool delivered = kesu_drawings::IsResultValue(r.breite_tal) && kesu_drawings::IsResultValue(r.breite_mitte) &&
                         kesu_drawings::IsResultValue(r.breite_berg) && kesu_drawings::IsResultValue(r.breite_gesamt);
  if (delivered) {
    tool.SetLine2D(c, 0, 1);
    tool.SetFill2D(c, 0xD4D4D4, 0);
    tool.DrawPolygon2D(c, outline);
    tool.SetLine2D(c, 0xFFFFFF, 1);
    tool.DrawLine2D(c, bt, d + s, bt + bm, d + s);
    tool.SetLine2D(c, 0, 3);
    if (bt != 0) tool.DrawLine2D(c, bt, d, bt, 0);
    if (bt + bm != bg) tool.DrawLine2D(c, bt + bm, d, bt + bm, 0);
  }
  tool.SetLine2D(c, 0, 0);
  tool.SetTextHeight2D(c, static_cast<float>(ts), 16);
  tool.DrawDimension2D(c, 0, -sd, bt, -sd, 0, -0.0001, label("bt = ", r.breite_tal), 0, 0, 0);
  tool.DrawDimension2D(c, bt, -sd, bt + bm, -sd, 0, -0.0001, label("bm = ", r.breite_mitte), 0, 0, 0);
  tool.DrawDimension2D(c, bt + bm, -sd, bg, -sd, 0, -0.0001, label("bb = ", r.breite_berg), 0, 0, 0);
  tool.DrawDimension2D(c, 0, -2 * sd, bg, -2 * sd, 0, -0.0001, label("bg = ", r.breite_gesamt), 0, 0, 0);
  tool.SetLine2D(c, 0, 0);
  tool.SetTextHeight2D(c, static_cast<float>(tst), 16);
  tool.DrawText2D(c, titleAt, title, 0);
  tool.DrawTitle2D(c, "", 0x24, false, static_cast<int>(std::clamp(tst, 0.0, 1000.0)));
  tool.Finish2D(c);
}

namespace {

// The common frame of the joint charts: view, cleared window, hook, bars,
// title.
void DrawJointChart(CKesuData& data, CVistrel2D* c, const CString& titlePrefix, int joint,
                    const std::vector<SketchBar>& bars, double reference) {
  CSketchTool tool;
  tool.ResetStyles();
  double h = 0;
  tool.SetupView2D(c, 0, -20, 150, 70, kesu_drawings::SketchFontFactor(data.steu.schriftgrad2d) * 4, &h, FALSE, TRUE);
  tool.SetTextSize2D(c, static_cast<float>(h), 16);
  tool.ClearWithExtents2D(c, 0, -20, 150, 70 + h, 0xFFFFFF, 25);
  c->SetViewMode(TRUE);
  data.OnResultSketchDrawn(c);
  CString title = titlePrefix;
  title.AppendFormat("%d", joint);
  tool.DrawBarChart2D(c, XY{0, 0}, XY{150, 50}, h, reference, bars, "", "", 15, 5, true, true);
  tool.DrawTitle2D(c, title, 0x24, false, 25);
  tool.Finish2D(c);
}

// a / m, 0 when there is nothing to compare with.
double Share(double a, double m) { return m != 0 ? a / m : 0; }

// A value as a joint chart draws it: one that was not delivered counts 0
// (a bar of no length, with an empty value text).
double JointValue(double v) { return kesu_drawings::IsResultValue(v) ? v : 0; }

constexpr COLORREF kGreen = 0x40C040, kRed = 0x4040C0;

// A green bar of `length` with the text of `value`. The text is set after
// construction: a bar built with an empty text would show its length, a
// number nobody computed, for a value that was not delivered.
SketchBar JointBar(COLORREF overflow, LPCSTR label, double length, double value, int decimals, LPCSTR unit = "") {
  SketchBar bar(kGreen, overflow, ResultText(label), length, " ", "");
  bar.valueText = ResultValueText(value, decimals, unit);
  return bar;
}

}  // namespace

void CKesuData::DrawGabionSlidingSketch(int joint) {
  if (joint < 1 || joint > results.gleiten_gabionen.GetSize()) return;
  CVistrel2D* const c = m_pGraphResult;
  if (c == nullptr) return;
  const CKesuResults::CGabionSliding& r = results.gleiten_gabionen[joint - 1];
  const double e = JointValue(r.einwirkung), w = JointValue(r.widerstand), u = JointValue(r.ausnutzung);
  const double m = std::max(e, w);
  const std::vector<SketchBar> bars{
      JointBar(kGreen, "Einwirkung", Share(e, m), r.einwirkung, 2, " kN"),
      JointBar(kGreen, "Widerstand", Share(w, m), r.widerstand, 2, " kN"),
      SketchBar(kGreen, kGreen, " ", 0, " ", ""),
      JointBar(kRed, "Ausnutzung", u, r.ausnutzung, 3),
  };
  DrawJointChart(*this, c, ResultText("Gleiten Gabione "), joint, bars, u);
}

void CKesuData::DrawGabionOverturningSketch(int joint) {
  if (joint < 1 || joint > results.kippen_gabionen.GetSize()) return;
  CVistrel2D* const c = m_pGraphResult;
  if (c == nullptr) return;
  const CKesuResults::CGabionTilting& r = results.kippen_gabionen[joint - 1];
  const double eg = JointValue(r.egk), ug = JointValue(r.ausnutzung_g);
  const double eq = JointValue(r.eqk), uq = JointValue(r.ausnutzung_q);
  const double m = std::max(eg, eq);
  const std::vector<SketchBar> bars{
      JointBar(kGreen, "Ausmitte-g", Share(eg, m), r.egk, 2, " m"),
      JointBar(kRed, "Ausnutzung", ug, r.ausnutzung_g, 3),
      JointBar(kGreen, "Ausmitte-q", Share(eq, m), r.eqk, 2, " m"),
      JointBar(kRed, "Ausnutzung", uq, r.ausnutzung_q, 3),
  };
  DrawJointChart(*this, c, ResultText("Kippen Gabione "), joint, bars, std::max(ug, uq));
}
