// The gabion wall's 2D sketch and 3D view, drawn from the gabion outline in
// centimetres; and the result sketches.
#include <algorithm>
#include <cmath>
#include <vector>

#include "PolyField.h"
#include "SketchGuard.h"
#include "SketchInput.h"
#include "SketchTool.h"
#include "TreloManager.h"
#include "WallSketch.h"
#include "ScaledDefaults.h"
#include "texttools.h"

namespace {

XYZ At(XY p, double z) { return MakeXYZ(p.x, p.y, z); }

}  // namespace

void CKesuData::DrawGabion2DSketch(int) {
  kesu_drawings::RunGuarded("gabion 2D sketch", [&] {
    CGabionSketchParams params;
    BuildGabionSketchParams(params);
    CGabionSketchOutline outline;
    BuildGabionOutline(outline, params);
    CVistrel2D* const c = m_pGraph2D;
    if (c == nullptr) return;
    const CGabionSketchParams& p = params;
    const CSketchColors& colours = p.colors;
    const XY* Q = outline.Q;
    XY lowerLeft = outline.lowerLeft, upperRight = outline.upperRight;
    CSketchTool tool;
    tool.ResetStyles();

    double h = 0;
    tool.SetupView2D(c, lowerLeft.x, lowerLeft.y, upperRight.x, upperRight.y,
                     kesu_drawings::SketchFontFactor(steu.schriftgrad2d) * 4, &h, TRUE, TRUE);
    upperRight.y += h;
    tool.ClearWithExtents2D(c, lowerLeft.x, lowerLeft.y, upperRight.x, upperRight.y, 0xFFFFFF, 25);
    c->SetViewMode(TRUE);
    c->DrawDimension(lowerLeft.x, lowerLeft.y, lowerLeft.x, lowerLeft.y, 0, 0, 0, 0, " ", 2, FALSE, 0);
    Init2DSketchMenu(c);
    tool.DrawTitle2D(c, CString(TRELO_Translate("ZUX Eingabe", "tragon_i_kesu", "KesuDraft", "Gabionenwand")), 0x24,
                     false, 25);

    tool.SetLineAndFill2D(c, 0, 2, colours.soilFill, steu.erdreich2d ? 0 : 3);
    tool.DrawPolygon2D(c, outline.soil);
    if (p.berm) {
      tool.SetLine2D(c, 0, 3);
      tool.DrawLine2D(c, Q[6].x, Q[6].y, Q[7].x, Q[7].y);
    }
    tool.SetLineAndFill2D(c, colours.layerLine, 0, colours.layerLine, 3);
    for (const std::vector<XY>& layer : outline.layers) tool.DrawPolygon2D(c, layer);
    if (steu.schichten2d) {
      for (size_t i = 0; i < outline.layers.size(); ++i) {
        tool.SetLineAndFill2D(c, colours.layerLine, 0, colours.Layer(i), 0);
        tool.DrawPolygon2D(c, outline.layers[i]);
      }
    }
    if (p.water && steu.grundwasser2d) {
      tool.SetLineAndFill2D(c, 0xFFFFFF, 4, colours.water, 1);
      tool.DrawPolygon2D(c, {Q[32], Q[33], Q[34], Q[35]});
    }
    tool.SetLineAndFill2D(c, 0, 0, colours.gabion[0], 0);
    for (const std::vector<XY>& block : outline.blocks) tool.DrawPolygon2D(c, block);
    if (HasBothFoundationProjections()) {
      tool.SetLineAndFill2D(c, 0, 0, colours.gabion[2], 0);
      tool.DrawPolygon2D(c, outline.foundation);
    }
    if (p.reference) {
      tool.SetLineAndFill2D(c, 0x4040C0, 2, 0x4040C0, 0);
      for (int i = 0; i < 3; ++i) {
        const auto& line = outline.lines[i];
        tool.DrawLine2D(c, line.p1.x, line.p1.y, line.p2.x, line.p2.y);
      }
    }
    if (steu.bemassung2d) {
      tool.SetLine2D(c, 0xC04040, 0);
      auto dimension = [&](int a, int b, const CString& text, int id) {
        tool.DrawDimensionAuto2D(c, Q[a].x, Q[a].y, Q[b].x, Q[b].y, text, id, 0, 0);
      };
      dimension(8, 9, p.ldv, 4);
      dimension(10, 11, p.ldm, 8);
      dimension(12, 13, p.ldh, 6);
      dimension(14, 15, p.lbv, 3);
      dimension(15, 16, p.lbm, 7);
      dimension(16, 17, p.lbh, 5);
      tool.DrawAngleDimension2D(c, Q[24], Q[25], -p.as, &p.las, 15);
      tool.DrawAngleDimension2D(c, Q[26], Q[27], p.agb, &p.lagb, 16);
      if (p.berm) {
        tool.DrawAngleDimension2D(c, Q[28], Q[29], p.ab, &p.lab, 17);
        dimension(20, 21, p.lba, 9);
        dimension(22, 23, p.lbd, 10);
      }
      dimension(18, 19, p.lttal, 11);
      if (p.water) dimension(30, 31, p.ltg, 14);
    }
    tool.DrawAxisCross2D(c, 10, false, "X", false, "Y", 10);
    tool.Finish2D(c);
  });
}

void CKesuData::DrawGabion3DSketch(int) {
  kesu_drawings::RunGuarded("gabion 3D sketch", [&] {
    CGabionSketchParams params;
    BuildGabionSketchParams(params);
    CGabionSketchOutline outline;
    BuildGabionOutline(outline, params);
    CVistrel3D* const c = m_pGraph3D;
    if (c == nullptr) return;
    const CGabionSketchParams& p = params;
    const CSketchColors& colours = p.colors;
    const XY* Q = outline.Q;
    const double D = p.depth;
    CSketchTool tool;
    tool.ResetStyles();
    // Measured from the 2D graph's size without touching its sketch.
    const double h = kesu_drawings::MeasureSketchScale(m_pGraph2D, outline.upperRight.x - outline.lowerLeft.x,
                                                       outline.upperRight.y - outline.lowerLeft.y,
                                                       kesu_drawings::SketchFontFactor(steu.schriftgrad3d) * 4);
    tool.SetTextSize3D(c, static_cast<float>(h), 16);
    tool.SetDisplayFlags3D(c, 0, 1, 1);
    if (m_pGraph2D != nullptr && m_pGraph2D->m_hWnd != nullptr) m_pGraph2D->SetViewMode(FALSE);
    tool.SetBackgroundColor3D(c, 0xFFFFFF);
    Init3DSketchMenu(c);

    // Bodies swept towards -z, so that they keep their x.
    auto body = [&](const std::vector<XY>& section, COLORREF colour, double z1, double z2, XYZ scale, bool edges) {
      CPolyField field(c, colour, TRUE);
      field.BuildExtrusion(MakeXYZ(0, 0, z1), MakeXYZ(0, 0, z2), section);
      if (scale.x != 1 || scale.y != 1) field.Scale(scale);
      field.Draw(c, edges ? TRUE : FALSE);
      return field;
    };
    body(outline.soil, colours.soil3D, -0.3, -D + 0.3, MakeXYZ(0.99, 0.999, 1), !steu.erdreich3d);
    for (size_t i = 0; i < outline.layers.size(); ++i) {
      body(outline.layers[i], colours.Layer(i), -0.2, -D + 0.2, MakeXYZ(1, 1, 1), !steu.schichten3d);
    }
    if (p.water) {
      body({Q[32], Q[33], Q[34], Q[35]}, colours.water3D, -0.1, -D + 0.1, MakeXYZ(1.009, 1.009, 1),
           !steu.grundwasser3d);
    }
    for (const std::vector<XY>& block : outline.blocks) {
      CPolyField field = body(block, colours.gabion[1], 0, -D, MakeXYZ(1, 1, 1), false);
      field.SetColor(colours.gabion3D);
      field.Draw(c, TRUE);
    }
    if (HasBothFoundationProjections()) body(outline.foundation, colours.gabion[3], 0, -D, MakeXYZ(1, 1, 1), false);

    if (steu.bemassung3d) {
      tool.SetLine3D(c, 0xC04040, 0);
      const double z = p.Z;
      auto dimension = [&](int a, int b, const CString& text) { tool.DrawDimension3D(c, At(Q[a], z), At(Q[b], z), text); };
      dimension(8, 9, p.ldv);
      dimension(10, 11, p.ldm);
      dimension(12, 13, p.ldh);
      dimension(14, 15, p.lbv);
      dimension(15, 16, p.lbm);
      dimension(16, 17, p.lbh);
      if (p.berm) {
        dimension(20, 21, p.lba);
        dimension(22, 23, p.lbd);
      }
      dimension(18, 19, p.lttal);
      if (p.water) dimension(30, 31, p.ltg);
    }
    tool.SetAxisLabels3D(c, 1, "X", "-Y", "Z");
    tool.Finish3D(c);
  });
}

namespace {

CString ResultText(LPCSTR text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_kesu", "KesuDraftResu", text));
}

void ClearResultGraph(CVistrel2D* c) {
  c->Clear();
  c->SetTitle(" ", 0x24, 12);
  c->Refresh();
}

// A value as a joint chart shows it: missing and non-finite values count 0.
double JointValue(double v) { return std::isfinite(v) && v > -1e8 ? v : 0; }

}  // namespace

void CKesuData::DrawResultSketch(int code) {
  if (code == m_nLastResultSketch) return;
  CVistrel2D* const c = m_pGraphResult;
  // Without a results graph nothing is drawn, and nothing is remembered:
  // the code is drawn once the graph exists.
  if (c == nullptr) return;
  m_nLastResultSketch = code;
  kesu_drawings::RunGuarded("result sketch", [&] {
    switch (code & 0xFF00) {
      case 0x100:
        DrawSoilUtilisationSketch();
        break;
      case 0x300:
        DrawGeometryResultSketch();
        break;
      case 0x500:
        if (!DrawGabionSlidingSketch(code & 0xFF)) ClearResultGraph(c);
        break;
      case 0x600:
        if (!DrawGabionOverturningSketch(code & 0xFF)) ClearResultGraph(c);
        break;
      default:
        // A code that selects no sketch (and the section sketches, which are
        // not drawn yet) leaves an empty graph, never the picture of another
        // entry.
        ClearResultGraph(c);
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
    bars.push_back({std::min(v.value, 1e3), v.translate ? ResultText(v.label) : CString(v.label), !v.translate});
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
  double groupStart = 0, groupEnd = 0;
  bool group = false;
  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    const double x = x0 + 30.0 * static_cast<double>(i);
    const double end = -100 * bar.value;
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
    tool.DrawText2D(c, XY{x + (20 - wl) / 2, bar.overturning ? 0.0 : 10.0}, bar.label, 0);
    if (bar.overturning) {
      if (!group) groupStart = x;
      groupEnd = x + 20;
      group = true;
    }
    tool.ZoomExtents2D(c);
  }
  if (group) {
    const CString tilt = ResultText("Kippen");
    const double w = tool.GetTextWidth2D(c, tilt, 7.2f);
    tool.DrawText2D(c, XY{groupStart + (groupEnd - groupStart - w) / 2, 10}, tilt, 0);
  }
  tool.DrawTitle2D(c, "", 0x24, false, 12);
  tool.Finish2D(c);
}

void CKesuData::DrawGeometryResultSketch() {
  CVistrel2D* const c = m_pGraphResult;
  if (c == nullptr) return;
  c->SetViewMode(TRUE);
  const double bt = kesu_drawings::SketchLength(results.breite_tal);
  const double bm = kesu_drawings::SketchLength(results.breite_mitte);
  const double bb = kesu_drawings::SketchLength(results.breite_berg);
  const double bg = kesu_drawings::SketchLength(results.breite_gesamt);
  auto label = [](const char* name, double value) { return CString(name) + DoubleToString(value, 2) + " m"; };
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
  // Negative widths make no foundation: no outline, the texts remain.
  const bool drawable = bt >= 0 && bm >= 0 && bb >= 0 && bg >= 0;
  if (drawable) {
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
  tool.DrawDimension2D(c, 0, -sd, bt, -sd, 0, -0.0001, label("bt = ", bt), 0, 0, 0);
  tool.DrawDimension2D(c, bt, -sd, bt + bm, -sd, 0, -0.0001, label("bm = ", bm), 0, 0, 0);
  tool.DrawDimension2D(c, bt + bm, -sd, bg, -sd, 0, -0.0001, label("bb = ", bb), 0, 0, 0);
  tool.DrawDimension2D(c, 0, -2 * sd, bg, -2 * sd, 0, -0.0001, label("bg = ", bg), 0, 0, 0);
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
double Share(double a, double m) { return m > 0 ? a / m : 0; }

}  // namespace

bool CKesuData::DrawGabionSlidingSketch(int joint) {
  if (joint < 1 || joint > results.gleiten_gabionen.GetSize()) return false;
  CVistrel2D* const c = m_pGraphResult;
  if (c == nullptr) return false;
  const CKesuResults::CGabionSliding& r = results.gleiten_gabionen[joint - 1];
  const double e = JointValue(r.einwirkung), w = JointValue(r.widerstand), u = JointValue(r.ausnutzung);
  const double m = std::max(e, w);
  const COLORREF green = 0x40C040, red = 0x4040C0;
  const std::vector<SketchBar> bars{
      SketchBar(green, green, ResultText("Einwirkung"), Share(e, m), DoubleToString(e, 2) + " kN", ""),
      SketchBar(green, green, ResultText("Widerstand"), Share(w, m), DoubleToString(w, 2) + " kN", ""),
      SketchBar(green, green, " ", 0, " ", ""),
      SketchBar(green, red, ResultText("Ausnutzung"), u, DoubleToString(u, 3), ""),
  };
  DrawJointChart(*this, c, ResultText("Gleiten Gabione "), joint, bars, u);
  return true;
}

bool CKesuData::DrawGabionOverturningSketch(int joint) {
  if (joint < 1 || joint > results.kippen_gabionen.GetSize()) return false;
  CVistrel2D* const c = m_pGraphResult;
  if (c == nullptr) return false;
  const CKesuResults::CGabionTilting& r = results.kippen_gabionen[joint - 1];
  const double eg = JointValue(r.egk), ug = JointValue(r.ausnutzung_g);
  const double eq = JointValue(r.eqk), uq = JointValue(r.ausnutzung_q);
  const double m = std::max(eg, eq);
  const COLORREF green = 0x40C040, red = 0x4040C0;
  const std::vector<SketchBar> bars{
      SketchBar(green, green, ResultText("Ausmitte-g"), Share(eg, m), DoubleToString(eg, 2) + " m", ""),
      SketchBar(green, red, ResultText("Ausnutzung"), ug, DoubleToString(ug, 3), ""),
      SketchBar(green, green, ResultText("Ausmitte-q"), Share(eq, m), DoubleToString(eq, 2) + " m", ""),
      SketchBar(green, red, ResultText("Ausnutzung"), uq, DoubleToString(uq, 3), ""),
  };
  DrawJointChart(*this, c, ResultText("Kippen Gabione "), joint, bars, std::max(ug, uq));
  return true;
}
