// Cheap readers that tell which module owns a position file without loading
// it: the header of a ".csx" document, the product code of an old-format
// ".cs1" file and the module type inside a zipped model file. Every reader
// touches only the first bytes of a file and answers an empty text or 0 for
// a file that is missing, short, truncated or corrupt.
#pragma once

#include "afx.h"

// Reads "progname", "modulename" and (when `version` is not NULL) "version"
// from the first 128 bytes of a ".csx" file. A file that cannot be opened or
// is empty leaves the outputs as they were; an attribute that is not found
// (or is cut by the 128-byte limit) gives "". The version is looked for
// after the first "root" only. Always TRUE.
BOOL ReadPosFileHeader(LPCSTR path, CString* progname, CString* modulename, CString* version);

// The value of name="value": the first occurrence of `name` anywhere in the
// text (also inside a longer word), the value starting two characters after
// it and running to the next double quote. "" when the name is missing, the
// text ends before the value starts, or no closing quote follows.
CString GetHeaderAttribute(LPCSTR text, LPCSTR name);

// The product code ("VQ-" and four letters, or the long form of a two-part
// module) in the first line (at most 88 bytes) of an old-format file; "" when
// the file cannot be read or holds none.
CString ReadOldFormatCode(LPCSTR path);

// The extension of the zipped model files of the maker's other products
// (with its dot), which FindEntryForFile identifies by GetZippedModuleType.
LPCSTR GetZippedModelExtension();

// The module type number ("ModuleType" in the model-data entry) of a zipped
// model file; 0 when the archive cannot be read, has no model-data entry or
// the entry holds no module type.
int GetZippedModuleType(LPCSTR path);

// Sets the int "bModularisieren" = 1 on the document's "info" element.
void SetModularFlag(int document);

// Opens the position file; when the int "norm" of "info" is neither 9 nor
// 10, sets it to 9 and saves the file; closes it.
void SetDefaultNorm(LPCSTR path);
