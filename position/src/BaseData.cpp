#include "BaseData.h"

#include "RegSettings.h"

CBaseData::CBaseData()
    : m_nSelectedResultSketch(-1),
      m_LKData(this),
      m_bCalculating(0),
      m_hDoc(0),
      m_StartTabs(10),
      m_dVersion(0.0),
      m_nErrors(0),
      m_nMaterialGroup(0),
      m_nNorm(0),
      m_nLaenderCode(0),
      m_nLKNorm(0),
      m_bIsTemplate(0),
      m_bBIM(false),
      m_nPage(1),
      m_bDickeLinie(false),
      m_nHighlightItem(0),
      m_bHighlightFilled(false),
      m_HighlightColor(0),
      m_nLastResultSketch(-1),
      m_bDetailedCheck(false) {
  m_StartTabs.InitHashTable(17);
  m_Parser.m_pParent = &g_GlobalParser;

  // The printout variables refer to the editor document, which knows its
  // position.
  m_VarDef.pEditorDoc = &m_oRIXData;
  m_oRIXData.owner = this;
  m_oRIXData.ownerParser = &m_Parser;
  m_oRIXData.ownerVarDef = &m_VarDef;
  m_oRIXData.ownerDocument = &m_hDoc;

  // The built-in sketch colours; the user's settings replace most of them.
  static constexpr COLORREF kBuiltInColors[SketchPalette::kColorCount] = {
      RGB(50, 94, 111),  RGB(58, 110, 135), RGB(75, 131, 162),  RGB(160, 90, 90),  RGB(76, 76, 76),
      RGB(128, 128, 128), RGB(192, 192, 192), RGB(138, 102, 53), RGB(180, 133, 69), RGB(196, 155, 101),
      RGB(90, 90, 255),  RGB(132, 85, 30),  KesuPaletteRelative(RGB(132, 85, 30)),
  };
  for (int i = 0; i < SketchPalette::kColorCount; ++i) m_Palette.m_Colors[i] = kBuiltInColors[i];
  ApplyColors();
}

CBaseData::~CBaseData() = default;

// ---- Virtual operations -----------------------------------------------------

void CBaseData::UpdateVariables() {
  m_Parser.RemoveAllVariables();
  CStringArray names;
  CStringArray descriptions;
  CStringArray units;
  CArray<double, double> values;
  m_VarDef.GetValueList(names, descriptions, units, values, FALSE);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    m_Parser.AddVariable(names[i], descriptions[i], units[i], values[i]);
  }
  int editorOn = 0;
  theRegSettings.GetInt("", "boRIX", &editorOn, 0);
  if (editorOn) m_oRIXData.Recalculate(FALSE);
}

void CBaseData::Reset() {
  m_nSelectedResultSketch = -1;
  m_strResultMessage.Empty();
  m_Parser.RemoveAllVariables();
  m_Parser.m_pParent = &g_GlobalParser;
  m_VarDef.RemoveAll();
  m_oRIXData.Clear();
  m_nPage = 1;
  m_strFreeText.Empty();
}

void CBaseData::RefreshSketches(int) {}
void CBaseData::Draw2DSketch(int) {}
void CBaseData::Draw3DSketch(int) {}
void CBaseData::ReservedHookA(int) {}
void CBaseData::ReservedHookB(int) {}
int CBaseData::ReservedHookC(int, int) { return 0; }
void CBaseData::OnSketchItemClicked(CVistrel2D*, int) {}
void CBaseData::ReservedHookD(int, int, int, int, int, int, int, int, int) {}
void CBaseData::ReservedHookE(int) {}
void CBaseData::ReservedHookF(int, int) {}
void CBaseData::BeforeResultDocument() {}
bool CBaseData::CheckInputDetailed(CPlauCtrlV2*, int) { return true; }
