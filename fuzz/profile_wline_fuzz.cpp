// Wall-line sections from arbitrary records: every line is either refused or
// taken, and the section calculates and hands out its outline within the
// buffer it is given.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BexaReg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int section = BEXA_PRO_Create();
  for (size_t at = 0; at + sizeof(WLineRecord) <= size && at < 64 * sizeof(WLineRecord); at += sizeof(WLineRecord)) {
    WLineRecord line;
    std::memcpy(&line, data + at, sizeof line);
    BEXA_PRO_AddWLine(section, line);
  }
  BEXA_PRO_Calculate(section);
  GqsRecord gqs;
  BEXA_PRO_GetResultGqs(section, &gqs);
  for (int sub = 0; sub < BEXA_PRO_GetnTqs(section); ++sub) {
    TqsRecord tqs;
    BEXA_PRO_GetResultTqs(section, sub, &tqs);
    for (int e = 0; e < BEXA_PRO_GetnTqe(section, sub); ++e) {
      TqeRecord tqe;
      BEXA_PRO_GetResultTqe(section, sub, e, &tqe);
    }
  }
  int n = 0;
  BEXA_PRO_GetDrawingPoints(section, nullptr, &n);
  // Half the room: the library must stop at the capacity.
  std::vector<BEXAdefDrawPt> points(static_cast<size_t>(n / 2));
  int capacity = n / 2;
  BEXA_PRO_GetDrawingPoints(section, points.data(), &capacity);
  if (capacity > n / 2) std::abort();
  BEXA_PRO_Delete(section);
  return 0;
}
