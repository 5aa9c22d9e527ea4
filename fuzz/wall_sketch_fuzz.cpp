// Bytes become a cantilever-wall input (values including non-finite ones,
// layers, loads and options), drawn in 2D and 3D on headless controls.
// Every coordinate handed to the controls must be finite: the controls
// refuse and count any call that is not, and the count must stay 0.
#include <cstddef>
#include <cstdint>

#include "WallSketchInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  return kesufuzz::DrawOnHeadlessControls(&kesufuzz::FillWall, bytes, size);
}
