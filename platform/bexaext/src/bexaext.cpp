// The value list over the section library.
#include "BEXAEXT.h"

#include "BexaReg.h"
#include "winlib.h"

KESU_ORDINAL_TABLE = {{2, "BEXAEXT_GetValues"}, {0, nullptr}};

extern "C" int BEXAEXT_GetValues(int section, double* values) {
  if (!values) return -1;
  if (BEXA_PRO_Calculate(section) != 0) {
    for (int i = 0; i < 24; ++i) values[i] = 0;
    return -1;
  }
  return BEXA_PRO_GetValues(section, values);
}
