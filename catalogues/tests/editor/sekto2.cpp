// A stand-in for the section editor in the catalogue's tests: adds the
// profile "\Editor\Vom Editor" to the database file it is given.
#include <cstdio>

#include "BexaReg.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int db = BEXA_DB_Open(argv[1], 2);
  const int section = BEXA_PRO_Create();
  const double dims[] = {10, 1};
  if (db < 0 || BEXA_PRO_SetShape(section, BEXA_SHAPE_CHS, dims, 2) != 0 ||
      BEXA_DB_AddProject(db, "\\Editor\\Vom Editor", section) != 0 || BEXA_DB_Save(db, nullptr) != 0) {
    std::fprintf(stderr, "sekto2: cannot edit %s\n", argv[1]);
    return 1;
  }
  return 0;
}
