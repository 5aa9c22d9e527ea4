// Bytes become a gabion-wall input (groups with damaged counts, angles,
// foundation, berm, layers, water and options), drawn in 2D and 3D on
// headless controls. Every coordinate handed to the controls must be
// finite: the controls refuse and count any call that is not.
#include <cstddef>
#include <cstdint>

#include "WallSketchInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  return kesufuzz::DrawOnHeadlessControls(&kesufuzz::FillGabionWall, bytes, size);
}
