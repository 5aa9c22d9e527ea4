// The base of every input page and of the shared dialogs on the position
// data: the hand-over of the data object, anchored controls that follow the
// dialog's size, tooltip texts by control id, the radio-group helper and the
// view commands of the preview sketches' context menus.
#pragma once

#include "ResizeCtrl.h"
#include "afxtempl.h"
#include "afxwin.h"

class CBaseData;
class CSteuValues;
class CZUXGridCtrl;

class CDlgBase : public CDialog {
  DECLARE_DYNAMIC(CDlgBase)
 public:
  explicit CDlgBase(UINT nIDTemplate, CWnd* pParent = nullptr);
  ~CDlgBase() override;

  // Every page stores the position data it edits; a dialog without data
  // leaves it empty.
  virtual void SetData(CBaseData* pData) = 0;
  // The 3D preview page keeps and restores its camera here.
  virtual void OnSaveView() {}
  virtual void OnRestoreView() {}

  // Tooltips by control id. Adding switches the window's tooltips on; the
  // text is copied. Setting replaces every text of the id.
  void AddToolTip(int nID, LPCSTR text);
  void SetToolTip(int nID, LPCSTR text);
  void RemoveToolTip(int nID);
  void ToolTipsOn() { EnableToolTips(TRUE); }
  void ToolTipsOff() { EnableToolTips(FALSE); }

  // A group of up to four radio buttons bound to an int (`radioIndex`, the
  // group's DDX_Radio value) and a stored value: saving reads the controls
  // and sets `value` to the group value of the index; loading picks the index
  // whose group value is `value` (index 0 when none is) and shows it.
  // Returns whether UpdateData succeeded.
  BOOL UpdateRadioData(BOOL bSave, int& value, int& radioIndex, int value0, int value1, int value2, int value3);

  // Links `count` suite grids (given after the count): each gets all the
  // others appended to its linked grids, so that selecting in one clears the
  // others. Linking again appends again.
  static void LinkGrids(int count, ...);

  // The 2D sketch's view commands on the sketch options; TRUE when the id
  // is one of them (the caller then redraws), FALSE and no change otherwise.
  static BOOL ToggleViewOption(int nID, CSteuValues* pSteu);
  // The same for the 3D view; 10 and 20 keep and restore the camera.
  BOOL HandleViewCommand(int nID, CSteuValues* pSteu);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // Answers the tooltip's question for a child control named by its window.
  afx_msg BOOL OnToolTipNeedText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  // The page's anchored controls; the page registers them and resizes them
  // from its size handler.
  CResizeCtrl m_Resize;

 private:
  struct CToolTipEntry {
    int nID = 0;
    CString text;
  };
  CArray<CToolTipEntry, const CToolTipEntry&> m_ToolTips;
};
