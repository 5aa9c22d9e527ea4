// The profile databases on arbitrary file bytes: opening either fails cleanly
// or gives a database whose every folder can be walked and every project
// loaded and calculated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/in.bxw";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  const int db = BEXA_DB_Open(path.c_str(), 0);
  if (db < 0) return 0;
  const int section = BEXA_PRO_Create();
  std::vector<std::string> queue{""};
  char name[36];
  for (size_t q = 0; q < queue.size(); ++q) {
    for (int r = BEXA_DB_GetFirstFolderMember(db, queue[q].c_str(), name); r != -1;
         r = BEXA_DB_GetNextFolderMember(db, name)) {
      const std::string key = queue[q] + "\\" + name;
      if (r == 1) {
        queue.push_back(key);
        continue;
      }
      if (BEXA_DB_GetProject(db, key.c_str(), section) != 0) std::abort();
      BEXA_PRO_Calculate(section);
      double values[24];
      BEXA_PRO_GetValues(section, values);
      int n = 0;
      BEXA_PRO_GetDrawingPoints(section, nullptr, &n);
      std::vector<BEXAdefDrawPt> points(static_cast<size_t>(n));
      BEXA_PRO_GetDrawingPoints(section, points.data(), &n);
    }
  }
  BEXA_PRO_Delete(section);
  BEXA_DB_Close(db);
  return 0;
}
