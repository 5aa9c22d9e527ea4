// The RTF writing library "ZODEDUR.dll". Callers reach its routines by
// ordinal; the table of ordinals lives in the library.
//
// Writing. One document is open at a time; opening another discards the
// open one. The document starts from the printout template (the stored
// "Vorlage", else "Standard Vorlage.rtf" of the common data folder, else a
// built-in one with the same tables): colour 1 black, colour 2 pure blue,
// fonts 0 Arial, 1 Symbol, 2 Times New Roman, style 0 Normal and styles 1
// to 9 "heading 1" to "heading 9". Callers' texts are RTF fragments and go
// in unchanged; between fragments the writer resets the format with
// explicit control words, never with groups. Paragraph marks are "\par"
// followed by CR LF, table rows are written whole, and the file ends "}"
// CR LF.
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

// Ordinal 1. Starts a document for `path` ("" or NULL: the name given with
// ZODEDUR_SetFileName). `header`: zero-terminated items ending with an
// empty one: "nologo", "Name=<RTF>", "Titel=<text>", "Version=<text>";
// NULL for none. Page numbers start at `firstPage` (1 when below 1).
BOOL ZODEDUR_Open(const char* path, int reserved1, int reserved2, int firstPage, const char* header);
// Ordinal 2. Ends the document and writes the file (through a temporary
// file beside it, renamed when complete). FALSE when nothing is open or the
// file cannot be written.
BOOL ZODEDUR_Close(int reserved);
// Ordinal 3. Appends raw RTF unchanged (an open table is ended first).
BOOL ZODEDUR_AddRtf(const char* rtf);
// Ordinal 7. A paragraph outside any table: style -2 heading 1 ... -10
// heading 9, anything else the normal style.
BOOL ZODEDUR_AddStyledText(int style, const char* rtf);
// Ordinal 9. Embeds the picture file (EMF, BMP, PNG or JPEG, recognised by
// its content) as a paragraph of its own, printed `widthCm` x `heightCm`.
// The file is read during the call. FALSE, and nothing added, for a file
// that cannot be read or is no picture of these kinds.
BOOL ZODEDUR_AddPicture(const char* path, int reserved, double widthCm, double heightCm);
// Ordinal 11. Begins a table of `columns` columns of the widths given in cm
// (an open table is ended first).
BOOL ZODEDUR_BeginTable(int columns, const double* widthsCm);
// Ordinal 12. The style of the table's header row; NULL: none.
BOOL ZODEDUR_SetHeaderRow(const void* style);
// Ordinal 14. Ends the open table, filling a short last row with empty
// cells; nothing without a table.
BOOL ZODEDUR_EndTable(void);
// Ordinal 18. In a table the next cell (a new row after the last column);
// outside one a paragraph of the normal style.
BOOL ZODEDUR_AddText(const char* rtf);
// Ordinal 30. Discards the open document and the file name.
BOOL ZODEDUR_Reset(void);
// Ordinal 31. The file name used by ZODEDUR_Open without a path.
BOOL ZODEDUR_SetFileName(const char* reserved, const char* path);
// Ordinal 32. Replaces the open document's colour table, font table and
// style sheet by the given texts ("\colortbl ...}", "\fonttbl ...}",
// "\stylesheet ...}", as the header-table code formats them), so that the
// numbers of RTF added afterwards refer to entries the file defines. NULL or
// "" leaves that table; FALSE when nothing is open.
BOOL ZODEDUR_SetHeaderTables(const char* colours, const char* fonts, const char* styles);

#ifdef __cplusplus
}
#endif
