// Look-ups of a program's version in the program database.
#pragma once

#include "ProgDB.h"

// The progVersion of the first entry (in map order) whose codes equal
// program and module (case-sensitive); -1.0 when there is none. Every "VQ-"
// of the program is removed first ("VQ-KESU" and "KESU" are the same),
// except for the suite's main program "TRAGON Zevorevivudud".
double GetProgramVersion(LPCSTR program, LPCSTR module);
// The versionDoc text of that entry ("VQ-" always removed); "" when there
// is none.
CString GetProgramVersionDoc(LPCSTR program, LPCSTR module);

// The same in a given database instead of the library's.
double GetProgramVersion(const CProgDB& db, LPCSTR program, LPCSTR module);
CString GetProgramVersionDoc(const CProgDB& db, LPCSTR program, LPCSTR module);
