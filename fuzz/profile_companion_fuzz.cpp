// The catalogue's profile load on an arbitrary companion document: every
// profile of a small database loads (from the document where it fits, else
// from the library) without reading or writing past a record.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BexaReg.h"
#include "StdProfile.h"
#include "VAVIR.h"

namespace {

char g_folder[] = "/tmp/profilecompanionfuzzXXXXXX";

void RemoveFolder() { std::filesystem::remove_all(g_folder); }

// A database of three profiles in two folders, made once.
int Database() {
  static const int db = [] {
    if (!::mkdtemp(g_folder)) std::abort();
    std::atexit(RemoveFolder);
    const std::string path = std::string(g_folder) + "/small.bxw";
    const int made = BEXA_DB_Open(path.c_str(), 3);
    const int s = BEXA_PRO_Create();
    const double i[] = {20, 20, 20, 0.9, 1.5, 1.5, 1.8}, c[] = {10, 1};
    BEXA_PRO_SetShape(s, BEXA_SHAPE_I, i, 7);
    BEXA_DB_AddProject(made, "\\HEB\\HEB200", s);
    BEXA_DB_AddProject(made, "\\HEB\\HEB_X", s);
    BEXA_PRO_SetShape(s, BEXA_SHAPE_CHS, c, 2);
    BEXA_DB_AddProject(made, "\\CHS\\R/1", s);
    BEXA_DB_Save(made, nullptr);
    BEXA_DB_Close(made);
    BEXA_PRO_Delete(s);
    return BEXA_DB_Open(path.c_str(), 0);
  }();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int db = Database();
  const std::string companion = std::string(g_folder) + "/small.v2.bxb";
  FILE* f = std::fopen(companion.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  ProfileCompanionDoc record;
  for (const auto& [folder, name] : {std::pair{"\\HEB", "HEB200"}, std::pair{"\\HEB", "HEB_X"}, std::pair{"\\CHS", "R/1"}}) {
    CStdProfile::CProfileData profile(name, folder, db);
    CArray<double> x, y;
    CArray<int> codes;
    int type = -1;
    GqsRecord gqs;
    SqsRecord sqs;
    profile.Load(&record, x, y, codes, type, &gqs, &sqs);
    double a, b, c, d, e, g;
    profile.Rewind();
    for (int k = 0; k < 10000 && profile.NextSegment(a, b, c, d, e, g); ++k) {
    }
  }
  if (record.document) VAVIR_CloseDoc(record.document);
  return 0;
}
