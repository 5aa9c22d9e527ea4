// The printout-variables page, the first page of a module's main dialog. It
// edits the position's printout variables in a grid, or its printout
// document on the editor page when the document editor is switched on
// (setting "boRIX").
#pragma once

#include "DlgBase.h"
#include "VarDefGrid.h"
#include "oRIXSubDlg.h"

class CBaseData;

constexpr UINT IDD_DLGVARDEF = 509;

class CDlgVarDef : public CDlgBase {
  DECLARE_DYNAMIC(CDlgVarDef)
 public:
  explicit CDlgVarDef(CWnd* pParent = nullptr);
  ~CDlgVarDef() override;

  // Binds the grid and the editor page; the editor document learns its page.
  void SetData(CBaseData* pData) override;
  CBaseData* GetData() const { return data; }
  // TRUE stores the page into the data, FALSE fills it from the data: the
  // editor page with the document editor on, otherwise the grid. Loading
  // shows only the half in use. Then the window's own exchange, whose result
  // is returned; nothing without a window.
  BOOL UpdateData(BOOL bSave = TRUE);
  BOOL DestroyWindow() override;

  // Whether the document editor is on ("boRIX").
  static BOOL IsEditorOn();

  CVarDefGrid m_grid;
  CoRIXSubDlg m_editor;
  CBaseData* data = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

  // Lays the grid and the editor page out over the page.
  void DoLayout();

 private:
  BOOL m_bAnchored = FALSE;
};
