// The editor page reaches the value take-over dialogs through its links;
// this file fills them in when the printout dialogs are linked.
#include "BaseData.h"
#include "DlgImportVal.h"
#include "DlgSimpleImportVal.h"
#include "oRIXSubDlg.h"

namespace {

BOOL TakeOverValues(CBaseData* data, CWnd* parent) {
  CDlgImportVal dialog(data, parent);
  return dialog.DoModal() == IDOK;
}

void TakeOverSingleValue(CoRIXSubDlg* page) {
  CDlgSimpleImportVal dialog(page);
  if (dialog.DoModal() != IDOK) return;
  page->editor.ReplaceSelection(dialog.chosenValue.varName);
  if (page->pData != nullptr && page->pData->owner != nullptr) dialog.ApplyTo(page->pData->owner);
}

struct InstallPageLinks {
  InstallPageLinks() {
    CoRIXSubDlg::links.addImportedValue = &CDlgSimpleImportVal::AddImportedValue;
    CoRIXSubDlg::links.takeOverValues = &TakeOverValues;
    CoRIXSubDlg::links.takeOverSingleValue = &TakeOverSingleValue;
  }
} installPageLinks;

}  // namespace

// Named by the library's link options (see DlgImpValWarning.cpp).
extern "C" const char kesu_printout_orix_page_links = 0;
