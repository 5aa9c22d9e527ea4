// The value list over the section library.
#include "BEXAEXT.h"

#include "BexaReg.h"
#include "winlib.h"

// The table binds to this library's own definition (protected), so that in a
// process with another library of ordinals each keeps its own table.
extern "C" __attribute__((visibility("protected"), used)) const KesuOrdinal KesuOrdinalTable[] = {
    {2, "BEXAEXT_GetValues"}, {0, nullptr}};

extern "C" int BEXAEXT_GetValues(int section, double* values) {
  // The library calculates a section whose values are not current.
  return BEXA_PRO_GetValues(section, values);
}
