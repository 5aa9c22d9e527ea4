// The printout variables' reader on arbitrary documents: whatever a position's
// "input" holds, the list reads without harm, and what it writes reads back
// to a list that writes the same element again. The current folder is an
// empty one, so that no imported value finds a source to refresh from.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "VAVIR.h"
#include "VarDef.h"
#include "msgbox.h"

namespace {

char g_folder[] = "/tmp/vardeffuzzXXXXXX";

void RemoveFolder() { std::filesystem::remove_all(g_folder); }

const std::string& Folder() {
  static const std::string folder = [] {
    if (!::mkdtemp(g_folder)) std::abort();
    std::atexit(RemoveFolder);
    std::filesystem::create_directory(std::string(g_folder) + "/empty");
    if (::chdir((std::string(g_folder) + "/empty").c_str()) != 0) std::abort();
    // Kind mismatches are reported in message boxes; nobody reads them here.
    KesuSetMessageBoxSink([](const KesuMessageBox& box) { return KesuDefaultMessageBoxAnswer(box.type); });
    return std::string(g_folder);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = Folder() + "/in.csx";
  FILE* f = std::fopen(in.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  const int doc = VAVIR_OpenDoc(in.c_str());
  if (!doc) return 0;
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  CVarDef list;
  list.ReadData(input);
  list.UpdateImportedValues();

  const int out = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(out);
  list.WriteData(root);
  const int exports = VAVIR_AddChildElement(root, "exports");
  list.WriteExports(exports);
  unsigned char first[16] = {};
  const int written = VAVIR_FindFirstChild(root, "vardef");
  if (written != 0 && !VAVIR_GetFingerPrint(written, first)) std::abort();

  CVarDef again;
  again.ReadData(root);
  again.WriteData(root);
  unsigned char second[16] = {};
  const int rewritten = VAVIR_FindFirstChild(root, "vardef");
  if ((written == 0) != (rewritten == 0)) std::abort();
  if (rewritten != 0 && !VAVIR_GetFingerPrint(rewritten, second)) std::abort();
  if (std::memcmp(first, second, 16) != 0) std::abort();

  VAVIR_CloseDoc(out);
  VAVIR_CloseDoc(doc);
  return 0;
}
