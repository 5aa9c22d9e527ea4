// A library the tests load by name from the program's folders, with a
// calculation routine, a routine that fails and an interface routine.
#include <cstdlib>
#include <stdexcept>

#include "VAVIR.h"

#define KESU_EXPORT extern "C" __attribute__((visibility("default")))

// Adds the input's "a" and "b" and writes the sum and the flag into the
// document's "result" element.
KESU_EXPORT void KesuTestCalculate(int document, int flag) {
  const int root = VAVIR_GetRootElement(document);
  const int input = VAVIR_FindFirstChild(root, "input");
  int result = VAVIR_FindFirstChild(root, "result");
  if (!result) result = VAVIR_AddChildElement(root, "result");
  VAVIR_SetDouble(result, "sum", VAVIR_GetDouble(input, "a") + VAVIR_GetDouble(input, "b"));
  VAVIR_SetInt(result, "flag", flag);
}

// Writes a first result, then fails.
KESU_EXPORT void KesuTestThrow(int document, int flag) {
  VAVIR_SetInt(VAVIR_GetRootElement(document), "started", flag);
  throw std::runtime_error("calculation failed");
}

// Saves the interface document under the path of KESU_TEST_INTERFACE_COPY
// (when set) and answers 1000 + the number of parameters.
KESU_EXPORT int KesuTestInterface(int document) {
  const char* copy = std::getenv("KESU_TEST_INTERFACE_COPY");
  if (copy && *copy) VAVIR_SaveDocAs(document, copy);
  return 1000 + VAVIR_GetInt(VAVIR_GetRootElement(document), "numOfParams");
}
