// The library's program database and the look-ups that use it.
#include "ProgDB.h"
#include "GlobalOrder.h"
#include "ProgDBLookups.h"

CProgDB g_ProgDB KESU_BUILT_AT(kProgDB);

double GetProgramVersion(LPCSTR program, LPCSTR module) { return GetProgramVersion(g_ProgDB, program, module); }

CString GetProgramVersionDoc(LPCSTR program, LPCSTR module) { return GetProgramVersionDoc(g_ProgDB, program, module); }
