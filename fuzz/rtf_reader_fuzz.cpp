// Arbitrary bytes through the RTF reader: every input loads or is refused,
// nothing crashes or upsets a sanitizer. What loads is written, read back to
// an equal story, and written again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "RtfReader.h"
#include "RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const bool full : {true, false}) {
    richtext::Story story;
    if (!richtext::ReadRtf(input, &story, full)) continue;
    const std::string once = richtext::WriteRtf(story);
    richtext::Story again;
    if (!richtext::ReadRtf(once, &again, true)) std::abort();
    if (!(again == story)) std::abort();
    if (richtext::WriteRtf(again) != once) std::abort();
  }
  return 0;
}
