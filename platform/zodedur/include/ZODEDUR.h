// The RTF writing library "ZODEDUR.dll". Callers reach its routines by
// ordinal; the table of ordinals lives in the library.
//
// Settings. ZODEDUR_Command (ordinal 23) reads and writes the library's own
// settings, which the printouts use: the viewer program "Lister", the RTF
// template "Vorlage" and the customer address lines "Customer0" to
// "Customer4". They are kept in the registry store under HKEY_CURRENT_USER
// "Software\ZUX\ZODEDUR", one text value each. Setting names are matched
// without regard to case.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// "gets/<name>": when the setting is stored, copies it into `text` (at most
// size - 1 bytes, never splitting a UTF-8 character, then a zero) and
// answers TRUE; otherwise `text` is left as it is (callers put the default
// there) and the answer is FALSE.
// "sets/<name>": stores `text` (size is not looked at) and answers whether
// it was stored.
// Any other command, an unknown setting, a NULL command or text, or a
// "gets/" with a size below 1 answers FALSE and changes nothing.
typedef BOOL (*ZODEDUR_COMMAND)(const char* command, char* text, int size);
BOOL ZODEDUR_Command(const char* command, char* text, int size);

#ifdef __cplusplus
}
#endif
