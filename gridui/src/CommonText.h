// The texts of the framework's common dialogs pass through the translation
// library under the suite's common module.
#pragma once

#include "TreloManager.h"
#include "afx.h"

inline CString CommonTranslate(LPCSTR context, LPCSTR text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", context, text));
}

inline void CommonTranslateDialog(LPCSTR context, HWND dialog) {
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_common", context, dialog);
}
