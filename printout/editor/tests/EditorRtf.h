// Documents in the shape our rich-edit writer produces, for the editor tests.
#pragma once

#include <string>

#include "wintypes.h"

namespace editortest {

inline constexpr COLORREF kBlue = RGB(7, 13, 255);

inline const std::string kFonts =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fprq2\\fcharset2 Symbol;}}\r\n";
inline const std::string kColours = "{\\colortbl ;\\red7\\green13\\blue255;}\r\n";
inline const std::string kGenerator = "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1";

// A whole stream around `body` (which ends with its last "\par" CR LF).
inline std::string Document(const std::string& body) { return kFonts + kColours + kGenerator + body + "}\r\n"; }

}  // namespace editortest
