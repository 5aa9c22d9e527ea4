// Registration of the control classes: once, when the library is loaded.
#include "ctlint.h"
#include "winctrlhost.h"

namespace kesuctl {
void RegisterStatic();
void RegisterButton();
void RegisterEdit();
void RegisterListBox();
void RegisterComboBox();
void RegisterTab();
void RegisterTreeView();
void RegisterListView();
void RegisterProgress();
void RegisterUpDown();
void RegisterScrollBar();
void RegisterToolTip();
void RegisterToolBar();
void RegisterMenuWindow();
}  // namespace kesuctl

void KesuRegisterStandardControls() {
  using namespace kesuctl;
  RegisterStatic();
  RegisterButton();
  RegisterEdit();
  RegisterListBox();
  RegisterComboBox();
  RegisterTab();
  RegisterTreeView();
  RegisterListView();
  RegisterProgress();
  RegisterUpDown();
  RegisterScrollBar();
  RegisterToolTip();
  RegisterToolBar();
  RegisterMenuWindow();
}

void InitCommonControls() { KesuRegisterStandardControls(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init) return FALSE;
  KesuRegisterStandardControls();
  return TRUE;
}

namespace {
struct Registrar {
  Registrar() { KesuRegisterStandardControls(); }
} registrar;
}  // namespace
