/*
 * Shows the variables of a position in one of two views that share the same area, a grid or an
 * editor page. A registry setting, read again at each exchange, decides which one is active.
 * SetData has to hand over the data first; UpdateData then passes loading and saving to the active
 * view and, on loading, shows it and hides the other. DoLayout registers both windows for resizing
 * once and refits them with each size change.
 */
#include "DlgVarDef.h"

#include "BaseData.h"
#include "RegSettings.h"
#include "TreloManager.h"

IMPLEMENT_DYNAMIC(CDlgVarDef, CDlgBase)

BEGIN_MESSAGE_MAP(CDlgVarDef, CDlgBase)
ON_WM_SHOWWINDOW()
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgVarDef::CDlgVarDef(CWnd* pParent) : CDlgBase(IDD_DLGVARDEF, pParent) {}

// The resize records go first, then the editor page and the grid (members,
// destroyed after this body in reverse order of declaration).
CDlgVarDef::~CDlgVarDef() = default;

BOOL CDlgVarDef::IsEditorOn() {
  int on = 0;
  theRegSettings.GetInt("", "boRIX", &on, 0);
  return on != 0;
}

void CDlgVarDef::SetData(CBaseData* pData) {
  data = pData;
  m_grid.data = pData;
  m_editor.pData = pData != nullptr ? &pData->m_oRIXData : nullptr;
  // The data points back to a member of this dialog, so the pointer is good only while the dialog
  // lives.
  if (pData != nullptr) pData->m_oRIXData.editorPage = &m_editor;
}

void CDlgVarDef::DoDataExchange(CDataExchange* pDX) {
  CDlgBase::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_VARDEF_GRID, m_grid);
}

BOOL CDlgVarDef::OnInitDialog() {
  CDlgBase::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_common", "DlgVarDef", m_hWnd);
  if (::IsWindow(m_grid.GetSafeHwnd())) m_grid.SetupGrid();
  // The page has to exist before DoLayout, which registers windows a single time: one created
  // later would not be resized.
  m_editor.Create(IDD_ORIXSUBDLG, this);
  DoLayout();
  return TRUE;
}

BOOL CDlgVarDef::UpdateData(BOOL bSave) {
  if (!::IsWindow(GetSafeHwnd())) return TRUE;
  const BOOL editorOn = IsEditorOn();
  if (editorOn) {
    if (::IsWindow(m_editor.GetSafeHwnd())) m_editor.UpdateData(bSave);
  } else {
    m_grid.ExchangeData(bSave);
  }
  if (!bSave) {
    if (::IsWindow(m_grid.GetSafeHwnd())) m_grid.ShowWindow(editorOn ? SW_HIDE : SW_SHOW);
    if (::IsWindow(m_editor.GetSafeHwnd())) m_editor.ShowWindow(editorOn ? SW_SHOW : SW_HIDE);
  }
  return CDlgBase::UpdateData(bSave);
}

void CDlgVarDef::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDlgBase::OnShowWindow(bShow, nStatus);
  // Limited to the active view, or showing the dialog would lay the page over the grid.
  if (IsEditorOn() && ::IsWindow(m_editor.GetSafeHwnd())) m_editor.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgVarDef::OnSize(UINT nType, int cx, int cy) {
  CDlgBase::OnSize(nType, cx, cy);
  DoLayout();
}

void CDlgVarDef::DoLayout() {
  if (!m_bAnchored && ::IsWindow(m_grid.GetSafeHwnd())) {
    m_bAnchored = TRUE;
    m_Resize.Add(m_grid.GetSafeHwnd(), 0, 0, 100, 100, 5, 5, -5, -5);
    if (::IsWindow(m_editor.GetSafeHwnd())) m_Resize.Add(m_editor.GetSafeHwnd(), 0, 0, 100, 100, 5, 1, -5, -5);
  }
  if (!m_bAnchored) return;
  CRect client;
  GetClientRect(&client);
  m_Resize.Resize(client);
  if (::IsWindow(m_grid.GetSafeHwnd())) m_grid.AdjustLayout();
}

BOOL CDlgVarDef::DestroyWindow() {
  if (::IsWindow(m_grid.GetSafeHwnd())) m_grid.DestroyWindow();
  if (::IsWindow(m_editor.GetSafeHwnd())) m_editor.DestroyWindow();
  return CDlgBase::DestroyWindow();
}
