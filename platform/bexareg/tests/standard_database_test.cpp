// The committed standard databases are what the tables make, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "ProfileTables.h"
#include "kesutest/TempTree.h"

namespace {

// Compares regenerated files with the committed ones by relative name. EXPECT is used instead of
// ASSERT, so a difference in one file does not hide a difference in the next.
void ExpectSameBytes(const kesutest::TempTree& tmp, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::ifstream in(std::string(KESU_DATA_DIR) + "/" + file, std::ios::binary);
    const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A committed file that cannot be opened reads as an empty string, so without this check two
    // empty contents could compare equal.
    EXPECT_FALSE(want.empty()) << file;
    EXPECT_TRUE(tmp.Read(file) == want) << file << " differs from what the tables make";
  }
}

TEST(StandardDatabase, RegeneratesByteForByte) {
  kesutest::TempTree tmp;
  std::string error;
  ASSERT_TRUE(bexa::BuildStandardDatabase(std::string(KESU_DATA_DIR) + "/profiles", tmp.Root(), error)) << error;
  ExpectSameBytes(tmp, {"profil.bxw", "profil.v2.bxb"});
}

TEST(StandardDatabase, DoubleSectionsRegenerateByteForByte) {
  kesutest::TempTree tmp;
  std::string error;
  ASSERT_TRUE(bexa::BuildDoubleDatabase(std::string(KESU_DATA_DIR) + "/profiles", tmp.Root(), error)) << error;
  ExpectSameBytes(tmp, {"profiles/doppel.bxw"});
}

TEST(StandardDatabase, FoldersInTableOrderOneLevelDeep) {
  const int db = BEXA_DB_Open((std::string(KESU_DATA_DIR) + "/profil.bxw").c_str(), 0);
  ASSERT_GT(db, 0);
  std::vector<std::string> folders;
  char name[36];
  // The library returns 1 for a folder, 0 for a profile and -1 at the end, so the root listing
  // must yield 1 throughout and the listings below it 0.
  for (int r = BEXA_DB_GetFirstFolderMember(db, "", name); r != -1; r = BEXA_DB_GetNextFolderMember(db, name)) {
    EXPECT_EQ(r, 1) << name;
    folders.push_back(name);
  }
  // Vectors compare in order, so moving or adding a series in the tables has to be repeated here.
  const std::vector<std::string> want = {"IPE",    "HEA",    "HEB",     "HEM",      "ILS",      "IPE-R",
                                         "IPE-O",  "IPE-V",  "IPE750",  "HLS",      "HEC",      "HE-X",
                                         "H400",   "U",      "UPN",     "L-equal",  "L-unequal", "T-IPE",
                                         "T-HEA",  "T-HEB",  "T-HEM",   "CHS",      "RHS",      "SHS",
                                         "TUBO-D", "TUBO"};
  EXPECT_EQ(folders, want);
  int profiles = 0;
  for (const std::string& f : folders) {
    // A folder is addressed with a leading backslash, the same form BuildDatabase uses for its
    // keys: CHS becomes \CHS.
    for (int r = BEXA_DB_GetFirstFolderMember(db, ("\\" + f).c_str(), name); r != -1;
         r = BEXA_DB_GetNextFolderMember(db, name)) {
      EXPECT_EQ(r, 0);
      ++profiles;
    }
  }
  // The sum over the 26 folders; it changes with any row added to or removed from the standard
  // tables.
  EXPECT_EQ(profiles, 1836);
  BEXA_DB_Close(db);
}

}  // namespace
