// Builds the standard profile databases from the steel-profile tables.
#include <cstdio>
#include <string>

#include "ProfileTables.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_profile_db <tables folder> <output folder>\n");
    return 2;
  }
  std::string error;
  if (!bexa::BuildProfileDatabases(argv[1], argv[2], error)) {
    std::fprintf(stderr, "make_profile_db: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
