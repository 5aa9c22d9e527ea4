// Texts the position core shows pass through the translation library before
// they are formatted or shown.
#pragma once

#include "TreloManager.h"
#include "afx.h"

namespace kesu_position {

// The shared classes' texts: catalogue "ZUX Eingabe", module "tragon_i_common".
inline CString Translate(LPCSTR context, LPCSTR text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", context, text));
}

// A plain message box with the application's caption.
void ShowMessage(const CString& text);

}  // namespace kesu_position
