// The profile-data library on arbitrary request documents: it adds its
// result or nothing, and never fails otherwise.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Ravex.h"
#include "VAVIR.h"

namespace {

char g_folder[] = "/tmp/ravexfuzzXXXXXX";

void RemoveFolder() { std::filesystem::remove_all(g_folder); }

const std::string& Folder() {
  static const std::string folder = [] {
    if (!::mkdtemp(g_folder)) std::abort();
    std::atexit(RemoveFolder);
    return std::string(g_folder);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/ravex.csx";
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
