// Bytes become a calculation's results (missing markers, non-finite and
// huge values, section and joint lists of any length) and a result-sketch
// code, drawn on a headless results graph. Every coordinate handed to the
// control must be finite: the control refuses and counts any call that is
// not.
#include <cstddef>
#include <cstdint>

#include "ResultSketchInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  return kesufuzz::DrawResultOnHeadlessControl(bytes, size);
}
