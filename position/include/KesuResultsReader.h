// Reading the wall's results that the calculation library writes under the
// document's "result" element, and building the result tree from them.
#pragma once

#include "KesuResults.h"

// Markers of values the document does not hold (gabion joints).
constexpr int kKesuMissingInt = -123456789;
constexpr double kKesuMissingDouble = -123456789.0;

// Result-sketch codes of the tree's nodes; the high byte selects the sketch,
// the low byte counts the sections (k) or gabion joints (n) from 1.
constexpr int kKesuCodeSoil = 0x100;
constexpr int kKesuCodeReinforcement = 0x200;  // + k: section k, entry k - 1 of `schnitte`
constexpr int kKesuCodeGeometry = 0x300;
constexpr int kKesuCodeCrack = 0x400;          // + k: crack safety of section k
constexpr int kKesuCodeGabionSliding = 0x500;  // + n
constexpr int kKesuCodeGabionTilting = 0x600;  // + n

// Clears `results`, then reads the "result" child of `rootElement` into it
// and builds its tree. Without "result" the results stay cleared.
void ReadKesuResults(CKesuResults& results, int rootElement);
