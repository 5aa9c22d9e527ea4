#include "oRIXDlgSearch.h"

#include "TreloManager.h"
#include "oRIXSubData.h"
#include "oRIXSubDlg.h"

namespace {

// The direction only counts when the search does not run over the whole
// text.
void EnableDirection(CDialog& dialog, BOOL bWholeText) {
  for (const int id : {orixsearch::kUp, orixsearch::kDown}) {
    if (CWnd* radio = dialog.GetDlgItem(id)) radio->EnableWindow(!bWholeText);
  }
}

// Both dialogs open translated, with the direction offered only when the
// search does not run over the whole text.
template <class Dialog>
void InitSearchOptions(Dialog& dialog, const char* context) {
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_oRIX", context, dialog.m_hWnd);
  dialog.UpdateData(TRUE);
  EnableDirection(dialog, dialog.bWholeText);
}

// A click on "Gesamter Text" greys or offers the direction at once; true
// when the command was that click.
template <class Dialog>
bool OnWholeTextClick(Dialog& dialog, WPARAM wParam) {
  if (LOWORD(wParam) != orixsearch::kWholeText || HIWORD(wParam) != BN_CLICKED) return false;
  dialog.UpdateData(TRUE);
  EnableDirection(dialog, dialog.bWholeText);
  return true;
}

}  // namespace

CoRIXDlgSearch::CoRIXDlgSearch(CWnd* pParent) : CDialog(IDD_ORIXDLGSEARCH, pParent) {}

CoRIXDlgSearch::~CoRIXDlgSearch() = default;

void CoRIXDlgSearch::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, orixsearch::kCase, bCase);
  DDX_Radio(pDX, orixsearch::kUp, direction);
  DDX_Text(pDX, orixsearch::kSearchText, searchText);
  DDX_Check(pDX, orixsearch::kWord, bWord);
  DDX_Check(pDX, orixsearch::kWholeText, bWholeText);
}

BOOL CoRIXDlgSearch::OnInitDialog() {
  CDialog::OnInitDialog();
  InitSearchOptions(*this, "DlgSearch");
  return TRUE;
}

BOOL CoRIXDlgSearch::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (OnWholeTextClick(*this, wParam)) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

CoRIXDlgReplace::CoRIXDlgReplace(CWnd* pParent) : CDialog(IDD_ORIXDLGREPLACE, pParent) {}

CoRIXDlgReplace::~CoRIXDlgReplace() = default;

void CoRIXDlgReplace::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, orixsearch::kAll, bAll);
  DDX_Check(pDX, orixsearch::kWholeText, bWholeText);
  DDX_Check(pDX, orixsearch::kCase, bCase);
  DDX_Check(pDX, orixsearch::kAsk, bAsk);
  DDX_Radio(pDX, orixsearch::kUp, direction);
  DDX_Text(pDX, orixsearch::kSearchText, searchText);
  DDX_Text(pDX, orixsearch::kReplaceText, replaceText);
  DDX_Check(pDX, orixsearch::kWord, bWord);
}

BOOL CoRIXDlgReplace::OnInitDialog() {
  CDialog::OnInitDialog();
  InitSearchOptions(*this, "DlgReplace");
  return TRUE;
}

BOOL CoRIXDlgReplace::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (OnWholeTextClick(*this, wParam)) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------
// The page's search commands

namespace {

// Shows a search or replace dialog with the document's options; on OK the
// options go back into the document, a search over the whole text starting
// at the top and running downwards. FALSE on cancel.
template <class Dialog>
BOOL AskSearchOptions(Dialog& dialog, CoRIXSubData& doc, CRichEditCtrl& editor) {
  dialog.bCase = doc.bCase;
  dialog.bWord = doc.bWord;
  dialog.direction = doc.bDirection;
  dialog.searchText = doc.searchStr;
  if (dialog.DoModal() != IDOK) return FALSE;
  if (dialog.bWholeText) {
    dialog.direction = 1;
    editor.SetSel(0, 0);
  }
  doc.bCase = dialog.bCase;
  doc.bWord = dialog.bWord;
  doc.bDirection = dialog.direction;
  doc.searchStr = dialog.searchText;
  return TRUE;
}

}  // namespace

BOOL CoRIXSubDlg::RunSearchCommand(UINT id) {
  const bool search = id == 11539 || id == 11540 || id == 40035 || id == 40042;
  if (!search) return RunSettingsCommand(id);
  if (pData == nullptr) return TRUE;
  CoRIXSubData& doc = *pData;
  switch (id) {
    case 11539: {
      CoRIXDlgSearch dialog(this);
      if (AskSearchOptions(dialog, doc, editor)) {
        editor.FindText(dialog.searchText, dialog.bCase, dialog.bWord, dialog.direction, FALSE);
      }
      return TRUE;
    }
    case 11540: {
      CoRIXDlgReplace dialog(this);
      dialog.replaceText = doc.replaceStr;
      if (AskSearchOptions(dialog, doc, editor)) {
        doc.replaceStr = dialog.replaceText;
        editor.FindReplace(dialog.searchText, dialog.replaceText, dialog.bCase, dialog.bWord, dialog.direction,
                           dialog.bAsk, dialog.bAll);
      }
      return TRUE;
    }
    case 40035:  // F3
      editor.FindText(doc.searchStr, doc.bCase, doc.bWord, doc.bDirection, FALSE);
      return TRUE;
    default:  // Alt+F3: always asks, never all at once
      editor.FindReplace(doc.searchStr, doc.replaceStr, doc.bCase, doc.bWord, doc.bDirection, TRUE, FALSE);
      return TRUE;
  }
}
