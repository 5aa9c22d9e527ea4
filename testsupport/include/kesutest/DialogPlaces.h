// Where a dialog's template puts things, in the dialog's client pixels: a
// rectangle in dialog units mapped through the dialog's font, and the place
// a control has now.
#pragma once

#include "afxwin.h"

namespace kesutest {

inline CRect DialogUnits(CDialog& dialog, int x, int y, int width, int height) {
  CRect r(x, y, x + width, y + height);
  dialog.MapDialogRect(&r);
  return r;
}

inline CRect ControlPlace(CWnd& dialog, int id) {
  CRect r;
  dialog.GetDlgItem(id)->GetWindowRect(&r);
  dialog.ScreenToClient(&r);
  return r;
}

}  // namespace kesutest
