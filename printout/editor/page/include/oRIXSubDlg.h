// The editor page: a borderless child window in which the position's
// printout document is edited as formatted text with formulas. It holds the
// document editor, two toolbars with the style, height and zoom lists, the
// special-character dialog, and routes the editor's commands, keys and
// menus. The printout-variables page shows it instead of its grid when the
// document editor is switched on.
#pragma once

#include <map>

#include "ButtonST.h"
#include "ResizeCtrl.h"
#include "afxcmn.h"
#include "afxwin.h"
#include "ImportData.h"
#include "oRIXDlgSymbol.h"
#include "oRIXRichEditCtrl.h"

class CoRIXSubData;
class CBaseData;
class CVarDef;
class CoRIXSubDlg;

constexpr UINT IDD_ORIXSUBDLG = 11623;
constexpr UINT IDC_ORIX_EDITOR = 4677;
constexpr UINT IDC_ORIX_STANDALONE = 1000;
constexpr UINT IDR_ORIX_FIRSTBAR = 11506;
constexpr UINT IDR_ORIX_SECONDBAR = 11508;
constexpr UINT IDR_ORIX_KEYS = 11511;

// Commands of the page (ids of its toolbars, keys and menus).
namespace orixcmd {
enum : UINT {
  kBold = 11503,
  kItalic = 11504,
  kUnderline = 11505,
  kAlignLeft = 11506,
  kAlignCentre = 11507,
  kAlignRight = 11509,
  kStyleCombo = 11522,
  kHeightCombo = 11524,
  kFormula = 11525,
  kSubscript = 11526,
  kSuperscript = 11527,
  kJustify = 11528,
  kCut = 11529,
  kLineSpacing = 11530,
  kNumbering = 11531,
  kBullets = 11532,
  kIndent = 11533,
  kOutdent = 11534,
  kCopy = 11535,
  kPaste = 11536,
  kUndo = 11537,
  kRedo = 11538,
  kZoomCombo = 11546,
  kPageBreak = 40001,
  kHelp = 40033,
  kToggleFormula = 40034,
  kStyle0 = 40036,  // Alt+0 .. Alt+5
  kStyle6 = 40045,  // Alt+6 .. Alt+9
  kOutput = 40044,
  kSymbolFont = 40049,
  kInsertMenu = 40050,
  kSymbolDialog = 40051,
  kStandAlone = 40032,
};
}  // namespace orixcmd

// The value take-over dialogs live in the printout dialogs above this
// library; they install themselves here when their library is linked. Each
// entry may be NULL (the command then does nothing).
struct CoRIXPageLinks {
  // An imported entry of the same source path takes the value, otherwise
  // one is appended.
  void (*addImportedValue)(CVarDef& list, const CImportData::ImpVal& value) = nullptr;
  // The take-over dialog on the position; TRUE on OK.
  BOOL (*takeOverValues)(CBaseData* data, CWnd* parent) = nullptr;
  // The single-value dialog: on OK the page's selection becomes the value's
  // name and the value a printout variable of the position.
  void (*takeOverSingleValue)(CoRIXSubDlg* page) = nullptr;
};

class CoRIXSubDlg : public CDialog {
 public:
  class CFirstToolBar : public CToolBar {
   public:
    ~CFirstToolBar() override;
  };
  class CSecondToolBar : public CToolBar {
   public:
    ~CSecondToolBar() override;
    // The lists' notifications go to the page, as the toolbar's buttons do.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CComboBox styleCombo;
    CComboBox heightCombo;
    CComboBox zoomCombo;
  };

  explicit CoRIXSubDlg(CWnd* pParent = nullptr);
  ~CoRIXSubDlg() override;

  // TRUE stores the page into the bound document, FALSE shows the document.
  virtual BOOL UpdateData(BOOL bSave = TRUE);
  // Reads the format at the caret into the mirror and the toolbar.
  void UpdateFormatState();
  // Places the editor and the stand-alone button.
  void RecalcLayout();
  // Shows the special-character dialog, made on first use.
  void ShowSymbolDialog();
  // The context menu at a screen point.
  void ShowContextMenu(CPoint screen);
  // Writes the selected text as a text block: a copy of the block template
  // with the selection as its document, under a name the user chooses.
  void SaveAsBlock();
  // The AutoText lines ("Einfügen \AutoText\category\title") and the text
  // of one of them; empty when the AutoText file or the entry is missing.
  void GetAutoTextMenu(CStringList& lines);
  CString GetAutoText(const CString& menuPath);

  // The mirror of the format at the caret.
  CButtonST standAloneButton;
  int startIndent = 0;
  int offset = 0;
  int lineSpacing = 0;
  CoRIXRichEditCtrl editor;
  CFirstToolBar firstToolBar;
  CSecondToolBar secondToolBar;
  BOOL bBold = FALSE, bItalic = FALSE, bUnderline = FALSE;
  BOOL bSubscript = FALSE, bSuperscript = FALSE;
  BOOL bSymbolFont = FALSE;
  BOOL bFormula = FALSE;
  int iStyle = 0;
  int iAlignment = 0;
  int iNumbering = 0;
  BOOL bEmbedded = TRUE;
  HACCEL hAccel = nullptr;
  CoRIXSubData* pData = nullptr;
  static CoRIXPageLinks links;

  // ---- Calculation and value take-over ------------------------------
  // Calculates the editor's text (mode: -1 from commands, 1 on loading),
  // stores the page and takes the text's take-over commands over.
  void Calculate(int mode);
  // The "LT|path|name" entries of the list become imported values.
  void TakeOverLoadTransfers(const CStringArray& list);
  // Asks for the input values and writes them into the input formulas;
  // unless bAlways, only for a template position.
  void ApplyInputValues(BOOL bAlways, CoRIXSubData* document);
  void InsertLoadTransferProtocol();
  void InsertSingleValue();
  // The commands of the page's dialogs; FALSE for an id none of them knows.
  BOOL RunDialogCommand(UINT id);
  // The table commands: a new table, or the marked one changed.
  BOOL RunTableCommand(UINT id);
  void InsertNewTable();
  void ChangeMarkedTable();
  // Search (11539), replace (11540), F3 and Alt+F3.
  BOOL RunSearchCommand(UINT id);
  // Settings (40011) and macros (40003).
  BOOL RunSettingsCommand(UINT id);
  // Document import (330 to 332) and database import (40043, 313).
  BOOL RunImportCommand(UINT id);
  // Inserts the printout text of a position file (source 0 the current
  // project, 1 the user templates, 2 the library) over the selection.
  void InsertDocument(int source);
  // The database import (40043): ticked catalogue values as a table.
  void InsertFromDatabase();
  // The overview of the text's formulas (11545).
  void ShowFormulaOverview();
  BOOL bSymbolDlgCreated = FALSE;
  BOOL bSymbolDlgShown = FALSE;
  CoRIXDlgSymbol symbolDlg;
  int autoTextDoc = 0;
  CResizeCtrl resize;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Escape leave the page as it is.
  void OnOK() override {}
  void OnCancel() override {}
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  // Runs one command of the toolbars, keys or menus; FALSE for an id the
  // page does not know.
  BOOL RunCommand(UINT id);

 private:
  void CreateToolBars();
  void CreateCombo(CComboBox& combo, UINT placeholder, int width, BOOL editable);
  BOOL IsChecked(const CToolBar& bar, UINT id) const;
  void Check(CToolBar& bar, UINT id, BOOL bCheck);
  void SetCharacterEffect(UINT id);
  void SetAlignment(int alignment);
  void SetStyle(int style);
  void SetNumbering(int numbering, int tab);
  void ShowNumberingMenu();
  void ShowLineSpacingMenu();
  void Indent(int delta);
  void ApplyZoom();
  void SetTextHeightIndex(int index);
  void InsertPageBreak();
  void ShowInsertMenu();
  UINT TrackMenu(class CMenuCreator& menu, CPoint screen);
  CPoint CursorPoint() const;

  BOOL m_bLaidOut = FALSE;
};

// Creates or empties the file and writes the text; FALSE when it cannot be
// written.
BOOL WriteTextFile(LPCSTR path, LPCSTR text);
