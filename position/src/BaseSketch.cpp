// What every module's preview shares around its sketches: the context menus
// of the 2D and 3D sketch, the mark on a clicked item, the short messages in
// an empty result drawing and the generic result diagrams.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BaseData.h"
#include "KesuData.h"
#include "PositionText.h"
#include "Vistrel.h"

using kesu_position::Translate;

namespace {

CString SketchText(LPCSTR text) { return Translate("BaseData", text); }

// The menu's separator line.
constexpr LPCSTR kSeparatorText = "-------";
constexpr long kSeparatorCommand = 2048;

// One toggle entry of the sketch menus: its flag (1 to 14), text, command
// and the option's 2D and 3D values.
struct ToggleEntry {
  int flag;
  LPCSTR text;
  long command;
  BOOL CSteuValues::*option2D;
  BOOL CSteuValues::*option3D;
};

const ToggleEntry kToggleEntries[] = {
    {1, "Bemaßung zeichnen", 30, &CSteuValues::bemassung2d, &CSteuValues::bemassung3d},
    {3, "Köcherloch sichtbar", 70, &CSteuValues::koecherloch2d, &CSteuValues::koecherloch3d},
    {4, "Grundwasser skizzieren", 80, &CSteuValues::grundwasser2d, &CSteuValues::grundwasser3d},
    {5, "Schichten einfärben", 90, &CSteuValues::schichten2d, &CSteuValues::schichten3d},
    {6, "Lasten einzeichnen", 100, &CSteuValues::lasten2d, &CSteuValues::lasten3d},
    {7, "Horizontale Lasten einzeichnen", 110, &CSteuValues::hlasten2d, &CSteuValues::hlasten3d},
    {8, "Vertikale Lasten einzeichnen", 120, &CSteuValues::vlasten2d, &CSteuValues::vlasten3d},
    {9, "Zusatzlasten einzeichnen", 130, &CSteuValues::zlasten2d, &CSteuValues::zlasten3d},
    {10, "Auflager einzeichnen", 140, &CSteuValues::auflager2d, &CSteuValues::auflager3d},
    {11, "Skizze in Ausgabedokument übernehmen", 150, &CSteuValues::skizze2d, &CSteuValues::skizze3d},
    {12, "Erdreich skizzieren", 160, &CSteuValues::erdreich2d, &CSteuValues::erdreich3d},
    {13, "Querschnittsverstärkung einzeichnen", 170, &CSteuValues::querschnittsverst2d,
     &CSteuValues::querschnittsverst3d},
    {14, "Fundament transparent zeichnen", 180, &CSteuValues::fundtransparent2d, &CSteuValues::fundtransparent3d},
};

struct ResultEntry {
  LPCSTR text;
  BOOL CSteuValues::*option;
};

// The result drawings' entries, commands 1030 onwards.
const ResultEntry kResultEntries[CBaseData::kResultMenuFlags] = {
    {"Geometriegrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_geom},
    {"Bodenbemessungsgrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_bome},
    {"Bewehrungsgrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_bewe},
    {"Stützengrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_stue},
    {"Gebrauchstauglichkeitsgrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_gebr},
    {"Standsicherheitgrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_stand},
    {"Bemessungsgrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_beme},
    {"Grafik für Spannung (Kopf) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_spann_kopf},
    {"Grafik für Spannung (Fuß) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_spann_fuss},
    {"Grafik für Spannung (Mitte) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_spann_mitte},
    {"Grafik für Schub (Kopf) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_schub_kopf},
    {"Grafik für Schub (Fuß) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_schub_fuss},
    {"Grafik für Schub (Mitte) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_schub_mitte},
    {"Grafik für Druck (Kopf) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_druck_kopf},
    {"Grafik für Druck (Fuß) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_druck_fuss},
    {"Grafik für Druck (Mitte) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_druck_mitte},
    {"Grafik für Druck (Zusatz) in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_druck_zusatz},
    {"Normalkraftgrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_norm},
    {"Auflastgrafik in Ergebnisdokument übernehmen", &CSteuValues::skizzeresult_auflast},
};

// The entries shared by the 2D and 3D menu, through `add` (text, command,
// enabled, checked).
template <class Add>
void AddSketchEntries(const CSteuValues& options, const BYTE* flags, bool threeD, Add add) {
  auto offered = [flags](int flag) { return flags[flag - 1] != 0; };
  for (const ToggleEntry& entry : kToggleEntries) {
    if (entry.flag == 3) {
      // The font size sits between the dimensions and the other toggles.
      if (offered(2)) {
        CString prefix;
        prefix.Format("%s%.0f%%)", SketchText("Schriftgröße (").GetString(),
                      (threeD ? options.schriftgrad3d : options.schriftgrad2d) * 100.0);
        add(prefix + SketchText("\\(+) erhöhen"), 40, TRUE, FALSE);
        add(prefix + SketchText("\\zurücksetzen"), 50, TRUE, FALSE);
        add(prefix + SketchText("\\(-) verringern"), 60, TRUE, FALSE);
        // The load entries alone follow without a separator.
        for (int flag : {3, 4, 5, 6, 11, 12, 13, 14}) {
          if (offered(flag)) {
            add(CString(kSeparatorText), kSeparatorCommand, FALSE, FALSE);
            break;
          }
        }
      }
    }
    if (offered(entry.flag)) {
      const BOOL checked = options.*(threeD ? entry.option3D : entry.option2D);
      add(SketchText(entry.text), entry.command, TRUE, checked ? TRUE : FALSE);
    }
  }
}

void ShowTitleMessage(CVistrel2D* pControl, LPCSTR text) {
  if (!pControl) return;
  pControl->Clear();
  pControl->SetPen(0, 0, 3, FALSE);
  pControl->SetTitle(SketchText(text), 5, 15);
  pControl->Refresh();
  // The next drawing goes without a caption.
  pControl->SetTitle(" ", 5, 15);
}

}  // namespace

void CBaseData::Add2DSketchMenuItems(CVistrel2D* pControl, const CSteuValues* pOptions,
                                     const BYTE flags[kSketchMenuFlags]) const {
  if (!pControl || !pOptions || !flags) return;
  AddSketchEntries(*pOptions, flags, false, [pControl](const CString& text, long command, BOOL enabled, BOOL checked) {
    pControl->AddMenuItem(text, command, enabled, checked);
  });
}

void CBaseData::Add3DSketchMenuItems(CVistrel3D* pControl, const CSteuValues* pOptions,
                                     const BYTE flags[kSketchMenuFlags]) const {
  if (!pControl || !pOptions || !flags) return;
  pControl->AddMenuItem(SketchText("Perspektive merken"), 10, TRUE, FALSE);
  pControl->AddMenuItem(SketchText("Perspektive wiederherstellen"), 20, TRUE, FALSE);
  pControl->AddMenuItem(kSeparatorText, kSeparatorCommand, FALSE, FALSE);
  AddSketchEntries(*pOptions, flags, true, [pControl](const CString& text, long command, BOOL enabled, BOOL checked) {
    pControl->AddMenuItem(text, command, enabled, checked);
  });
}

void CBaseData::AddResultSketchMenuItems(CVistrel2D* pControl, const CSteuValues* pOptions,
                                         const BYTE flags[kSketchMenuFlags],
                                         const BYTE resultFlags[kResultMenuFlags]) const {
  if (!pControl || !pOptions || !flags || !resultFlags) return;
  Add2DSketchMenuItems(pControl, pOptions, flags);
  for (int i = 0; i < kResultMenuFlags; ++i) {
    if (!resultFlags[i]) continue;
    const ResultEntry& entry = kResultEntries[i];
    pControl->AddMenuItem(SketchText(entry.text), 1030 + i, TRUE, pOptions->*entry.option ? TRUE : FALSE);
  }
}

void CBaseData::HighlightSketchItem(CVistrel2D* pControl, int id, BOOL filled, COLORREF colour) {
  if (!pControl) return;
  if (m_nHighlightItem != 0) {
    pControl->SetItemStyle(m_nHighlightItem, static_cast<long>(m_HighlightColor), 0, m_bHighlightFilled ? 0 : 3);
  }
  if (id == 0) return;
  pControl->SetItemStyle(id, static_cast<long>(kHighlightColor), 1, filled ? 0 : 3);
  m_nHighlightItem = id;
  m_bHighlightFilled = filled != FALSE;
  m_HighlightColor = colour;
}

void CBaseData::ShowCalculatingMessage(CVistrel2D* pControl) {
  ShowTitleMessage(pControl, "Position wird gerechnet... einen Moment bitte...");
}

void CBaseData::ShowNoResultsMessage(CVistrel2D* pControl) {
  ShowTitleMessage(pControl, "Es liegen keine Rechenergebnisse vor...");
}

void CBaseData::OnResultSketchDrawn(CVistrel2D*) {}

void CBaseData::MakeAxisTicks(double first, double last, int leastCount, CArray<double, double>& ticks) {
  ticks.RemoveAll();
  if (!std::isfinite(first) || !std::isfinite(last)) return;
  // A descending range gets the same ticks as the ascending one.
  if (last < first) std::swap(first, last);
  const double range = last - first;
  if (range < 1e-8) {
    ticks.Add(first);
    return;
  }
  if (!std::isfinite(range)) return;
  // A diagram never needs more intervals than this; it keeps the list short.
  const double least = std::clamp(leastCount, 0, 10000);
  double step = std::pow(10.0, std::trunc(std::log10(range)));
  while (std::trunc(range / step) < least) step /= 2.0;
  const double from = std::trunc(first / step - 0.5);
  const double to = std::trunc(last / step + 0.5);
  // Far from zero the tick numbers lose their integer steps.
  constexpr double kExact = 4503599627370496.0;  // 2^52
  if (std::fabs(from) > kExact || std::fabs(to) > kExact) return;
  for (double i = from; i <= to; i += 1.0) ticks.Add(i * step);
}

namespace {

// The texts a result diagram writes: tick values, the extremes and other
// marked values (value, unit), and the positions of the marks.
struct DiagramFormats {
  bool fixed;  // false: the entry's own digits
};

CString FormatNumber(const DiagramFormats& formats, int digits, double value, LPCSTR fixedFormat) {
  CString text;
  if (formats.fixed) {
    text.Format(fixedFormat, value);
  } else {
    text.Format("%.*lf", std::clamp(digits, 0, 12), value);
  }
  return text;
}

void DrawDiagram(CVistrel2D* pControl, const CBaseData::CResult& result, const DiagramFormats& formats) {
  const int perPoint = CBaseData::CResult::ValuesPerPoint(result.m_nType);
  const int n = result.GetPointCount();
  if (!pControl || perPoint == 0 || n < 1) return;
  // Position and first value of every point that can be drawn.
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < n; ++i) {
    const double x = result.m_Values[i * perPoint];
    const double v = result.m_Values[i * perPoint + 1];
    if (std::isfinite(x) && std::isfinite(v)) points.emplace_back(x, v);
  }
  const double maximum = result.m_fMax;
  const double minimum = result.m_fMin;
  const double scale = result.m_fScale;
  const double offset = result.m_fOffset;
  if (points.empty() || !std::isfinite(maximum) || !std::isfinite(minimum) || !std::isfinite(scale) ||
      !std::isfinite(offset)) {
    return;
  }
  auto y = [&](double value) { return (maximum - value) * scale + offset; };
  double x0 = points.front().first, x1 = x0;
  for (const auto& p : points) {
    x0 = std::min(x0, p.first);
    x1 = std::max(x1, p.first);
  }
  const double height = std::fabs((maximum - minimum) * scale);
  const double textHeight = 0.04 * std::max({height, x1 - x0, 1e-3});
  const int digits = result.m_nDigits;

  // Tick lines across the diagram with their values at the left.
  CArray<double, double> ticks;
  CBaseData::MakeAxisTicks(minimum, maximum, result.m_nAxisIntervals, ticks);
  pControl->SetPen(RGB(192, 192, 192), 0, 3, FALSE);
  for (int i = 0; i < ticks.GetSize(); ++i) {
    const double t = ticks[i];
    if (t < minimum - 1e-9 * std::fabs(minimum) || t > maximum + 1e-9 * std::fabs(maximum)) continue;
    pControl->DrawLine(x0, y(t), x1, y(t));
    // Adding 0 turns a negative zero into a plain one.
    const CString label = FormatNumber(formats, digits, (result.m_bAbsolut ? std::fabs(t) : t) + 0.0, "%.3lf");
    pControl->DrawText(x0 - pControl->GetTextWidth(textHeight, label) - textHeight, y(t) - textHeight / 2, 0,
                       textHeight, label);
  }

  // The curve, closed along the zero line.
  pControl->SetPen(0, 0, 3, TRUE);
  pControl->DrawLine(x0, y(0), x1, y(0));
  std::vector<double> xs{points.front().first}, ys{y(0)};
  for (const auto& p : points) {
    xs.push_back(p.first);
    ys.push_back(y(p.second));
  }
  xs.push_back(points.back().first);
  ys.push_back(y(0));
  pControl->DrawPolygon(static_cast<long>(xs.size()), xs.data(), ys.data());

  if (!result.m_bValueLabels) return;
  // The marked positions: the extremes and whatever else the entry marks.
  auto valueAt = [&](double x) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const auto& [xa, va] = points[i];
      const auto& [xb, vb] = points[i + 1];
      if (x >= std::min(xa, xb) && x <= std::max(xa, xb)) {
        return xb == xa ? va : va + (vb - va) * (x - xa) / (xb - xa);
      }
    }
    return points.front().second;
  };
  const CString& unit = result.m_strUnit;
  const int d = std::clamp(digits, 0, 12);
  std::vector<double> done;
  for (int i = 0; i < result.m_Marks.GetSize(); ++i) {
    const double x = result.m_Marks[i];
    // A position marked twice is written once.
    if (!std::isfinite(x) || std::find(done.begin(), done.end(), x) != done.end()) continue;
    done.push_back(x);
    const double value = valueAt(x);
    const double shown = (result.m_bAbsolut ? std::fabs(value) : value) + 0.0;
    CString label;
    if (formats.fixed) {
      label.Format("%.3lf %s", shown, unit.GetString());
    } else if (x == result.m_fMinPos && value < 0) {
      label.Format("Min=%.*lf %s", d, shown, unit.GetString());
    } else if (x == result.m_fMaxPos && value > 0) {
      label.Format("Max=%.*lf %s", d, shown, unit.GetString());
    } else {
      label.Format("%.*lf %s", d, shown, unit.GetString());
    }
    pControl->SetPen(0, 0, 3, FALSE);
    pControl->DrawLine(x, y(0), x, y(value));
    pControl->DrawText(x, y(value) + (value >= 0 ? 0.2 : -1.2) * textHeight, 0, textHeight, label);
    if (formats.fixed) {
      CString position;
      position.Format("%.2lf", x);
      pControl->DrawText(x, y(0) - 1.2 * textHeight, 0, textHeight * 0.8, position);
    }
  }
}

}  // namespace

void CBaseData::DrawResultDiagram(CVistrel2D* pControl, const CResult& result) const {
  DrawDiagram(pControl, result, DiagramFormats{false});
}

void CBaseData::DrawResultDiagram2(CVistrel2D* pControl, const CResult& result) const {
  DrawDiagram(pControl, result, DiagramFormats{true});
}

void CBaseData::DrawResultBand3D(CVistrel3D* pControl, const CResult& result) const {
  if (!pControl || result.m_nType != 0) return;
  const int n = result.GetPointCount();
  const double scale = result.m_fScale;
  for (int i = 0; i + 1 < n; ++i) {
    const double xa = result.m_Values[2 * i], va = result.m_Values[2 * i + 1];
    const double xb = result.m_Values[2 * i + 2], vb = result.m_Values[2 * i + 3];
    // A series gives both values at a layer boundary: the step between them
    // has no width and no face.
    if (xa == xb) continue;
    float quad[12] = {static_cast<float>(xa), 0, 0, static_cast<float>(xb), 0, 0,
                      static_cast<float>(xb), static_cast<float>(vb * scale), 0,
                      static_cast<float>(xa), static_cast<float>(va * scale), 0};
    if (!std::all_of(std::begin(quad), std::end(quad), [](float f) { return std::isfinite(f); })) continue;
    const long colour = (va + vb) / 2 > 0 ? RGB(0, 0, 255) : RGB(255, 0, 0);
    pControl->SetStyle(colour, TRUE, "Arial", 16, 1.0f);
    pControl->DrawPolygonPtr(4, quad, TRUE);
  }
}

void CBaseData::DrawResultArrow(CVistrel2D* pControl, double x, double y, double length, int kind,
                                double angle) const {
  if (!pControl || kind == 0) return;
  const double radians = angle * M_PI / 180.0;
  const double dx = -std::cos(radians) * length;
  const double dy = -std::sin(radians) * length;
  const double symbol = kind == 1 ? 0.0 : kind == 2 ? -1.0 : 1.0;
  pControl->SetPen(RGB(192, 64, 64), 0, 0, TRUE);
  pControl->DrawSymbol(x, y, dx, dy, -1.0, symbol, 0.0, TRUE);
  pControl->SetPen(0, 0, 3, TRUE);
  pControl->DrawSymbol(x, y, dx, dy, -1.0, symbol, 0.0, TRUE);
}
