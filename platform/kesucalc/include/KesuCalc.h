// The calculation library of the wall's program-database entries. It is a
// simplified stand-in for the outside calculation: it reads the wall's input
// from the position document and writes a "result" element with "abbruch",
// "message" and the wall's result tree, from plain textbook formulas (see
// WallModel.h). It is not the design calculation and says so in "message".
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Calculates the position document. `flag` 1 also writes the output file
// (through the output library) for entries that name no output library.
__attribute__((visibility("default"))) void KesuCalculate(int document, int flag);

#ifdef __cplusplus
}
#endif
