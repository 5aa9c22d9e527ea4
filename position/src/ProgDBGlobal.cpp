// The library's program database and the look-ups that use it.
#include "ProgDB.h"
#include "ProgDBLookups.h"

CProgDB g_ProgDB;

double GetProgramVersion(LPCSTR program, LPCSTR module) { return GetProgramVersion(g_ProgDB, program, module); }

CString GetProgramVersionDoc(LPCSTR program, LPCSTR module) { return GetProgramVersionDoc(g_ProgDB, program, module); }
