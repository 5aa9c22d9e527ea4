// A calculation routine and an output routine for the tests of the
// calculation run. They count their calls on the document's root (outside
// "input", so that the input's fingerprint does not change) and do what the
// input's "mode" asks.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "VAVIR.h"
#include "kesupath.h"

#define KESU_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void Count(int root, const char* calls, const char* flagName, int flag) {
  VAVIR_SetInt(root, calls, VAVIR_GetInt(root, calls) + 1);
  VAVIR_SetInt(root, flagName, flag);
}

// The output file beside the position: ".csx" at the end replaced by ".rtf".
void WriteOutput(int document, const char* text) {
  std::string name = VAVIR_GetCompleteFileName(document);
  if (name.empty()) return;
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".csx") == 0) name.resize(name.size() - 4);
  name += ".rtf";
  if (FILE* file = std::fopen(KesuToNativePath(name.c_str()).c_str(), "wb")) {
    std::fprintf(file, "{\\rtf1 %s}", text);
    std::fclose(file);
  }
}

}  // namespace

// mode 0: "result" with "abbruch" 0; 1: "result" with "abbruch" 1;
// 2: "results" with "abbruch" 0; 3: no result element.
KESU_EXPORT void KesuRunCalculate(int document, int flag) {
  const int root = VAVIR_GetRootElement(document);
  Count(root, "calcCalls", "calcFlag", flag);
  const int input = VAVIR_FindFirstChild(root, "input");
  const int mode = VAVIR_GetInt(input, "mode");
  if (mode != 3) {
    const int result = VAVIR_AddChildElement(root, mode == 2 ? "results" : "result");
    VAVIR_SetInt(result, "abbruch", mode == 1 ? 1 : 0);
    VAVIR_SetString(result, "message", "gerechnet");
  }
  if (flag == 1) WriteOutput(document, "aus der Berechnung");
}

KESU_EXPORT void KesuRunOutput(int document, int flag) {
  Count(VAVIR_GetRootElement(document), "rtfCalls", "rtfFlag", flag);
  WriteOutput(document, "Ausgabe");
}
