// The generic result drawings with a real series: the calculation
// stand-in's earth pressure of the example wall as a diagram, as a band in
// space and with result arrows.
#include "WallSketchFixture.h"

extern "C" void KesuCalculate(int document, int flag);

namespace {

TEST_F(WallSketchTest, TheEarthPressureOfTheExampleDrawsAsDiagramAndBand) {
  kesutest::Doc doc(VAVIR_OpenDoc(kesutest::ExamplePath("G1").c_str()));
  ASSERT_NE(doc.Root(), 0);
  KesuCalculate(doc.Handle(), 0);
  data_.LoadResults(doc.Handle());
  const CBaseData::CResult* found = nullptr;
  for (INT_PTR i = 0; i < data_.m_Results.GetSize(); ++i)
    if (data_.m_Results[i].m_strTitle.Find("Erddruck") >= 0) found = &data_.m_Results[i];
  ASSERT_NE(found, nullptr);
  CBaseData::CResult series = *found;
  ASSERT_GT(series.GetPointCount(), 2);
  series.ScanExtremes();
  ASSERT_GT(series.m_fMax, series.m_fMin);
  series.m_fScale = static_cast<float>(3.0 / (series.m_fMax - series.m_fMin));
  series.m_fOffset = 0;
  series.m_bValueLabels = 1;
  series.m_nAxisIntervals = 4;

  struct Case {
    void (CBaseData::*draw)(CVistrel2D*, const CBaseData::CResult&) const;
    const char* picture;
    const char* maxPrefix;
  };
  const Case cases[] = {{&CBaseData::DrawResultDiagram, "wallsketch_result_diagram", "Max="},
                        {&CBaseData::DrawResultDiagram2, "wallsketch_result_diagram2", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    vr_.Clear();
    (data_.*c.draw)(&vr_, series);
    vr_.ZoomExtents();
    const std::vector<vistrel2d::Item> items = vistrel2d::Items(vr_.m_hWnd);
    int ticks = 0, curves = 0;
    std::vector<std::string> texts;
    for (const auto& item : items) {
      if (item.kind == vistrel2d::Kind::Line && item.pen.colour == 0xC0C0C0) ++ticks;
      if (item.kind == vistrel2d::Kind::Polygon) ++curves;
      if (item.kind == vistrel2d::Kind::Text) texts.push_back(item.texts[0]);
    }
    EXPECT_GE(ticks, 4);
    EXPECT_EQ(curves, 1);
    // The largest value is written with its unit.
    CString max;
    max.Format(*c.maxPrefix ? "Max=%.2lf kN/m²" : "%.3lf kN/m²", series.m_fMax);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(max)), texts.end()) << max;
    EXPECT_EQ(vistrel2d::RefusedCount(vr_.m_hWnd), 0);
    KesuRenderWindowToPng(vr_.m_hWnd, kesutest::PicturePath((std::string(c.picture) + ".png").c_str()).c_str());
  }

  data_.DrawResultBand3D(&v3_, series);
  v3_.Refresh();
  int blue = 0, red = 0;
  for (const auto& item : Scene3D().items) {
    if (item.kind != vistrel3d::ItemKind::Face) continue;
    if (item.style.colour == 0xFF0000) ++blue;  // RGB(0, 0, 255)
    if (item.style.colour == 0x0000FF) ++red;
  }
  // One face per step of the series; a step at a layer boundary, where the
  // series gives both values at one depth, has no width and no face.
  int steps = 0;
  for (int i = 0; i + 1 < series.GetPointCount(); ++i)
    if (series.m_Values[2 * i] != series.m_Values[2 * i + 2]) ++steps;
  EXPECT_LT(steps, series.GetPointCount() - 1);
  EXPECT_EQ(blue + red, steps);
  EXPECT_GT(blue, 0);
  Save3D("result_band");
}

}  // namespace
