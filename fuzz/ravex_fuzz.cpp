// The profile-data library on arbitrary request documents: it adds its
// result or nothing, and never fails otherwise.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "Ravex.h"
#include "VAVIR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/ravex.csx";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  const int doc = VAVIR_OpenDoc(path.c_str());
  if (!doc) return 0;
  VAVIR_DeleteAllElements(VAVIR_GetRootElement(doc), "result");
  const int added = Ravex(doc, 0);
  const int result = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result");
  if ((added == 1) != (result != 0)) std::abort();
  VAVIR_CloseDoc(doc);
  return 0;
}
