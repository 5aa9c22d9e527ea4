// Keeping the preview's sketches in step with the input: the refresh draws
// the one view the preview shows, and the context menus offer the wall's
// sketch options.
#include "KesuData.h"
#include "SketchExport.h"
#include "SketchGuard.h"
#include "Vistrel.h"
#include "WallSketch.h"

namespace {

// The wall's menu entries: dimensions, font size, groundwater, layer
// colours, loads and soil.
const BYTE kWallMenuFlags[CBaseData::kSketchMenuFlags] = {1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0};

// The preview's tabs.
constexpr int kTab3D = 0;
constexpr int kTab2D = 1;
constexpr int kTabResults = 3;

// The position's sketch export saves its pictures through the drawing
// controls, which this library draws on; wherever the wall's data is linked,
// so is this.
[[maybe_unused]] const bool g_saveHooksInstalled = [] {
  CBaseData::s_pfnSaveMetafile = &SaveSketchMetafile;
  CBaseData::s_pfnSaveBitmap = &SaveSketchBitmap;
  return true;
}();

}  // namespace

void CKesuData::RefreshSketches(int option) {
  if (m_pPreviewDlg == nullptr) return;
  kesu_drawings::RunGuarded("sketch refresh", [&] {
    const bool wall = IsVariant("G1") || IsVariant("G2");
    const bool gabion = IsVariant("G3");
    ApplyColors();
    const int tab = s_pfnGetPreviewTab != nullptr ? s_pfnGetPreviewTab(m_pPreviewDlg) : -1;
    if (wall || gabion) {
      if (tab == kTab3D) {
        if (gabion) {
          DrawGabion3DSketch(option);
        } else {
          Draw3DSketch(option);
        }
      } else if (tab == kTab2D) {
        if (gabion) {
          DrawGabion2DSketch(option);
        } else {
          Draw2DSketch(option);
        }
      } else if (tab == kTabResults) {
        DrawResultSketch(m_nSelectedResultSketch);
      }
    }
  });
  // The preview wires its three graphs in together: with the 2D graph set,
  // all three are repainted, whatever was drawn. Each is still checked, so
  // that a graph without a window is passed over rather than crashed on.
  if (m_pGraph2D == nullptr) return;
  for (CWnd* graph : {static_cast<CWnd*>(m_pGraph2D), static_cast<CWnd*>(m_pGraph3D),
                      static_cast<CWnd*>(m_pGraphResult)}) {
    if (graph != nullptr && graph->m_hWnd != nullptr) graph->InvalidateRect(nullptr, TRUE);
  }
}

void CKesuData::Init2DSketchMenu(CWnd* graph) {
  Add2DSketchMenuItems(dynamic_cast<CVistrel2D*>(graph), &steu, kWallMenuFlags);
}

void CKesuData::Init3DSketchMenu(CWnd* graph) {
  Add3DSketchMenuItems(dynamic_cast<CVistrel3D*>(graph), &steu, kWallMenuFlags);
}
