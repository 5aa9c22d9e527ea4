// The steel-profile catalogue: reading the standard database and loading
// every profile's data, per profile, against the same for a database of one
// group. One run; prints the ratios (both should be close to 1).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BexaReg.h"
#include "StdProfile.h"
#include "VAVIR.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Timing {
  double read = 0, companion = 0, library = 0;
  int profiles = 0;
};

// A catalogue over the program root `root` (its user database missing).
Timing Measure(const std::string& root) {
  ::setenv("KESU_ROOT", root.c_str(), 1);
  Timing t;
  auto cat = std::make_unique<CStdProfile>();
  auto start = Clock::now();
  cat->EnsureCurrent();
  t.read = Seconds(start);
  CStringArray groups;
  cat->GetGroupNames(groups);
  for (INT_PTR g = 0; g < groups.GetSize(); ++g) t.profiles += cat->GetProfileCount(static_cast<int>(g));
  start = Clock::now();
  GqsRecord gqs;
  for (INT_PTR g = 0; g < groups.GetSize(); ++g)
    for (int p = 0; p < cat->GetProfileCount(static_cast<int>(g)); ++p)
      cat->GetProfileData(static_cast<int>(g), p, &gqs, nullptr, nullptr);
  t.companion = Seconds(start);
  cat.reset();
  // The same without the companion document: the library calculates.
  std::filesystem::rename(root + "/profil.v2.bxb", root + "/hidden.bxb");
  cat = std::make_unique<CStdProfile>();
  start = Clock::now();
  for (INT_PTR g = 0; g < groups.GetSize(); ++g)
    for (int p = 0; p < cat->GetProfileCount(static_cast<int>(g)); ++p)
      cat->GetProfileData(static_cast<int>(g), p, &gqs, nullptr, nullptr);
  t.library = Seconds(start);
  std::filesystem::rename(root + "/hidden.bxb", root + "/profil.v2.bxb");
  cat.reset();
  CloseProfileDatabases();
  return t;
}

}  // namespace

int main() {
  const std::string data = std::getenv("KESU_ROOT") ? std::getenv("KESU_ROOT") : KESU_DATA_DIR;
  char folder[] = "/tmp/profilecatbenchXXXXXX";
  if (!::mkdtemp(folder)) return 1;
  const std::string all = std::string(folder) + "/all", one = std::string(folder) + "/one";
  std::filesystem::create_directories(all);
  std::filesystem::create_directories(one);
  std::filesystem::copy_file(data + "/profil.bxw", all + "/profil.bxw");
  std::filesystem::copy_file(data + "/profil.v2.bxb", all + "/profil.v2.bxb");
  // One group: HEB, with its part of the companion document.
  const int db = BEXA_DB_Open((all + "/profil.bxw").c_str(), 0);
  const int small = BEXA_DB_Open((one + "/profil.bxw").c_str(), 3);
  const int s = BEXA_PRO_Create();
  char name[36];
  for (int r = BEXA_DB_GetFirstFolderMember(db, "\\HEB", name); r != -1; r = BEXA_DB_GetNextFolderMember(db, name)) {
    const std::string key = std::string("\\HEB\\") + name;
    BEXA_DB_GetProject(db, key.c_str(), s);
    BEXA_DB_AddProject(small, key.c_str(), s);
  }
  BEXA_DB_Save(small, nullptr);
  BEXA_DB_Close(small);
  BEXA_DB_Close(db);
  BEXA_PRO_Delete(s);
  const int doc = VAVIR_OpenDoc((all + "/profil.v2.bxb").c_str());
  const int part = VAVIR_CreateDoc((one + "/profil.v2.bxb").c_str());
  const int root = VAVIR_GetRootElement(doc);
  for (const char* element : {"info", "HEB"}) VAVIR_CloneElementTree(VAVIR_FindFirstChild(root, element), VAVIR_GetRootElement(part));
  VAVIR_SaveDoc(part);
  VAVIR_CloseDoc(part);
  VAVIR_CloseDoc(doc);

  const Timing big = Measure(all), little = Measure(one);
  std::printf("profile catalogue: first read per profile %.3g s (%d profiles) / %.3g s (%d); ratio %.2f\n",
              big.read / big.profiles, big.profiles, little.read / little.profiles, little.profiles,
              (big.read / big.profiles) / (little.read / little.profiles));
  std::printf("profile catalogue: load per profile through the companion %.3g s / %.3g s; ratio %.2f\n",
              big.companion / big.profiles, little.companion / little.profiles,
              (big.companion / big.profiles) / (little.companion / little.profiles));
  std::printf("profile catalogue: load per profile through the library %.3g s / %.3g s; ratio %.2f "
              "(all expected close to 1)\n",
              big.library / big.profiles, little.library / little.profiles,
              (big.library / big.profiles) / (little.library / little.profiles));
  std::filesystem::remove_all(folder);
  return 0;
}
