// Registration of the control classes: once, when the library is loaded.
#include "ctlint.h"
#include "winctrlhost.h"

namespace kesuctl {
void RegisterStatic();
void RegisterButton();
void RegisterEdit();
void RegisterListBox();
void RegisterComboBox();
}  // namespace kesuctl

void KesuRegisterStandardControls() {
  using namespace kesuctl;
  RegisterStatic();
  RegisterButton();
  RegisterEdit();
  RegisterListBox();
  RegisterComboBox();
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
