// The library's settings object. It lives in a file of its own so that only
// programs that use it build it (and write its start-up log lines).
#include "RegSettings.h"

#include "GlobalOrder.h"

CRegSettings theRegSettings KESU_BUILT_AT(kRegSettings);
