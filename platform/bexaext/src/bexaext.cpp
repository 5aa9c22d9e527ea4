// The value list over the section library.
#include "BEXAEXT.h"

#include "BexaReg.h"
#include "winlib.h"

KESU_ORDINAL_TABLE = {{2, "BEXAEXT_GetValues"}, {0, nullptr}};

extern "C" int BEXAEXT_GetValues(int section, double* values) {
  // The library calculates a section whose values are not current.
  return BEXA_PRO_GetValues(section, values);
}
