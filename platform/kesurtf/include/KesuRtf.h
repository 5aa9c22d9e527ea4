// The output library of the wall's program-database entries: writes a
// position's output file (RTF) from its document.
#pragma once

#include <string>

#ifdef __cplusplus
extern "C" {
#endif

// Writes the output file of the position document: the position's input,
// the printout parts the module stored in "rtfFiles" and the results of
// "result". The file is the position file's name with ".rtf" in place of a
// trailing ".csx" (else ".rtf" appended), in the same folder; an unnamed
// document gets no output. `flag` 1 asks for the output (the only use).
__attribute__((visibility("default"))) void KesuWriteRtf(int document, int flag);

#ifdef __cplusplus
}
#endif

// The output file's name (Windows form) for a position file's name; "" for "".
std::string KesuRtfOutputName(const std::string& positionFile);

// The output-control record of a position's "input" that says what the
// output contains ("ausg"; its child "user" only remembers the user's own
// choice for the dialog); 0 without one. The calculation reads the switches
// that ask for a proof from the same record, so that a chapter and the
// proof it prints agree.
int KesuOutputSwitches(int input);

// The minimum concrete strength class of a part ("wand" or "fund") that the
// exposure classes chosen in the position's "input" give, derived as the
// exposure dialog derives it (the same rules, the concrete group of the
// part's material and the installation's material catalogues), and the
// class the position stores for the part, which may stem from other
// classes. The calculation compares the chosen concrete with the same class
// the chapter prints.
struct KesuExposureMinimum {
  std::string derived;     // "C25/30"; empty when not derived
  std::string notDerived;  // why classes are chosen and none is derived
  std::string stored;      // "expositionsklassen/<part>" "beton"
};
KesuExposureMinimum KesuExposureMinimumClass(int root, int input, const char* part);
