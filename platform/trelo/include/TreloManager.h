// Translation of the texts the system shows. Every text is written in German
// in the code and passes through TRELO_Translate before it is shown.
//
// The user's language for a catalogue is the registry text value named like
// the catalogue under HKEY_CURRENT_USER\Software\ZUX\TRELO ("ZUX Eingabe" =
// "englisch", for instance); without it the language is "deutsch" and every
// text is shown as written. For another language the catalogue file
//   <program root>/trelo/<language>/<catalogue>.trl
// is read once, at the first look-up (the program root is KESU_ROOT, else the
// folder above the program's own folder; names are matched without regard to
// case).
//
// Catalogue file: UTF-8 text, one entry a line, four fields separated by tabs:
//   module <TAB> context <TAB> German text <TAB> translation
// Within a field "\t", "\n", "\r" and "\\" stand for a tab, a line feed, a
// carriage return and a backslash. An empty module or context field makes the
// entry hold for every module or context; an entry for the exact module and
// context wins over one for the module, which wins over one for the context,
// which wins over one for the whole catalogue. Lines that start with "#",
// empty lines and lines with fewer than four fields are skipped; an empty
// translation counts as none. A text without an entry is shown as written.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// The text to show for `text`: its translation in the user's language, or
// `text` itself. The result stays valid while the process lives; callers copy
// it and never free it. NULL arguments count as empty texts.
const char* TRELO_Translate(const char* catalogue, const char* module, const char* context, const char* text);

// Translates a dialog's caption and the labels of its controls (static
// texts, buttons, check boxes, group boxes) in place with the same look-up.
// Edit boxes, lists and other controls keep their contents. A null or
// destroyed window is left alone.
void TRELO_HWNDTranslate(const char* catalogue, const char* module, const char* context, HWND window);

#ifdef __cplusplus
}
#endif
