// The preview beside the input dialog: a tab control over the 3D view, the
// 2D sketch, the printout and the result sketch of the position, with the
// buttons that open and print the printout. It keeps in step with the main
// dialog: choosing the result tab takes the main dialog to its results page.
#pragma once

#include "ButtonST.h"
#include "DlgBaseKesu.h"
#include "RichText.h"
#include "Vistrel.h"
#include "afxcmn.h"

// What every page of the preview shares: one control that fills the page,
// a translated window, and Enter and Esc that close nothing.
class CKesuPreviewPage : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuPreviewPage)
 public:
  CKesuPreviewPage(UINT nIDTemplate, int nControlId);

  // The page's one control.
  virtual CWnd& GetControl() = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // Hands the control its place on the page.
  virtual void PlaceControl(const CRect& area) = 0;
  // Whether the page shows a sketch, and its drawing again at the control's
  // new size.
  virtual bool ShowsSketch() const { return false; }
  virtual void RedrawSketch();
  DECLARE_MESSAGE_MAP()

  const int m_nControlId;

 private:
  CSize m_ControlSize{0, 0};  // the control's size as last placed
};

// Tab 0: the 3D view of the wall.
class CKesuPreviewDlg3D : public CKesuPreviewPage {
  DECLARE_DYNAMIC(CKesuPreviewDlg3D)
 public:
  static constexpr UINT IDD = 5515;
  static constexpr int IDC_GRAPH = 21344;
  CKesuPreviewDlg3D() : CKesuPreviewPage(IDD, IDC_GRAPH) {}
  CWnd& GetControl() override { return m_Graph; }
  CVistrel3D& GetGraph() { return m_Graph; }

  // "Perspektive merken": the 3D control's view state into the position.
  void OnSaveView() override;
  // "Perspektive wiederherstellen": the stored view state back into the 3D
  // control; a list that does not fit the control's view state is left
  // alone. The 3D view is redrawn while it is shown.
  void OnRestoreView() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void PlaceControl(const CRect& area) override;
  bool ShowsSketch() const override { return true; }
  void OnMenuCommand(long nCommand);
  DECLARE_EVENTSINK_MAP()

 private:
  CVistrel3D m_Graph;
};

// The pages on a 2D drawing control: the control bound by its id, the data
// exchange run once the page is made.
class CKesuPreviewGraphPage : public CKesuPreviewPage {
  DECLARE_DYNAMIC(CKesuPreviewGraphPage)
 public:
  CKesuPreviewGraphPage(UINT nIDTemplate, int nControlId) : CKesuPreviewPage(nIDTemplate, nControlId) {}
  CWnd& GetControl() override { return m_Graph; }
  CVistrel2D& GetGraph() { return m_Graph; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void PlaceControl(const CRect& area) override;
  bool ShowsSketch() const override { return true; }

  CVistrel2D m_Graph;
};

// Tab 1: the dimensioned 2D sketch; a click on an item jumps to its input.
class CKesuPreviewDlg2D : public CKesuPreviewGraphPage {
  DECLARE_DYNAMIC(CKesuPreviewDlg2D)
 public:
  static constexpr UINT IDD = 5516;
  static constexpr int IDC_GRAPH = 21345;
  CKesuPreviewDlg2D() : CKesuPreviewGraphPage(IDD, IDC_GRAPH) {}

 protected:
  void OnItemClick(long nId, double x, double y, BOOL bShift, BOOL bCtrl);
  void OnMenuCommand(long nCommand);
  DECLARE_EVENTSINK_MAP()
};

// Tab 2: the printout of the position in the Rich Textbox.
class CKesuPreviewDlgRTF : public CKesuPreviewPage {
  DECLARE_DYNAMIC(CKesuPreviewDlgRTF)
 public:
  static constexpr UINT IDD = 5562;
  static constexpr int IDC_RICHTEXT = 10002;
  CKesuPreviewDlgRTF() : CKesuPreviewPage(IDD, IDC_RICHTEXT) {}
  CWnd& GetControl() override { return m_RichText; }
  CRichTextCtrl& GetRichText() { return m_RichText; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void PlaceControl(const CRect& area) override;

 private:
  CRichTextCtrl m_RichText;
};

// Tab 3: the sketch of the result chosen on the main dialog's results page;
// it takes no events.
class CKesuPreviewDlgResu : public CKesuPreviewGraphPage {
  DECLARE_DYNAMIC(CKesuPreviewDlgResu)
 public:
  static constexpr UINT IDD = 5560;
  static constexpr int IDC_GRAPH = 13375;
  CKesuPreviewDlgResu() : CKesuPreviewGraphPage(IDD, IDC_GRAPH) {}

 protected:
  void RedrawSketch() override;
};

class CKesuPreviewDlg : public CDlgBaseKesu {
  DECLARE_DYNAMIC(CKesuPreviewDlg)
 public:
  static constexpr UINT IDD = 5517;
  static constexpr int IDC_TAB = 21342;
  static constexpr int IDC_PAGE_FRAME = 21343;
  static constexpr int IDC_EDIT = 11051;
  static constexpr int IDC_PRINT = 11052;
  static constexpr int kTabCount = 4;
  static constexpr int kTab3D = 0;
  static constexpr int kTab2D = 1;
  static constexpr int kPrintoutTab = 2;
  static constexpr int kResultTab = 3;

  explicit CKesuPreviewDlg(CWnd* pParent = nullptr);
  ~CKesuPreviewDlg() override;

  // Keeps the data and hands it to the pages.
  void SetData(CBaseData* pData) override;

  // Selects a tab unless it is current, remembering the tab it leaves
  // (never the result tab), and shows it; `bSyncMain` lets the result tab
  // take the main dialog to its results page.
  void SelectTab(int index, BOOL bSyncMain);
  void ShowCurrentTab(BOOL bSyncMain);
  // The 3D page restores the stored view.
  void RestoreView3D();
  void RecalcLayout();

  int GetCurrentTab() const;
  int GetPreviousTab() const { return m_nPreviousTab; }
  // The drawing controls of the pages; null before the preview has its
  // window.
  CVistrel2D* GetGraph2D();
  CVistrel2D* GetGraphResult();
  CVistrel3D* GetGraph3D();
  CRichTextCtrl* GetRichText();
  // The page of a tab (null for another index).
  CKesuPreviewPage* GetPage(int tab);

  // Whether the object frees itself once its window is gone.
  void SetAutoDelete(bool bAutoDelete) { m_bAutoDelete = bAutoDelete; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Esc leave the preview open.
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override;
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSelchangeTab(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnEdit();
  afx_msg void OnPrint();
  DECLARE_MESSAGE_MAP()

 private:
  // The printout of the current input into the Rich Textbox: the pages
  // stored, the sketches it embeds exported, the output calculated.
  void ShowPrintout();
  // Exports the 2D and 3D sketch as the results page does (each when its
  // switch is on) and has the output written again when a picture was
  // missing or differs from the one exported before.
  void ExportPrintoutSketches();
  // Whether the output file exists and embeds as many pictures as the
  // position has sketches switched on.
  bool OutputHoldsItsPictures(const CString& output) const;

  CTabCtrl m_Tab;
  CButtonST m_btnPrint;
  CButtonST m_btnEdit;
  CKesuPreviewDlg2D m_Page2D;
  CKesuPreviewDlg3D m_Page3D;
  CKesuPreviewDlgRTF m_PageRTF;
  CKesuPreviewDlgResu m_PageResu;
  // The tab shown before the result tab was entered.
  int m_nPreviousTab = 0;
  bool m_bAutoDelete = false;
};
