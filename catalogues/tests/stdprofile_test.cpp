// The steel-profile catalogue over small databases made through the section
// library in temporary folders, and over the standard database.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "Movra.h"
#include "Registry.h"
#include "StdProfile.h"
#include "VAVIR.h"
#include "handletable.h"
#include "kesugdi.h"
#include "kesutest/TempTree.h"
#include "wingdi.h"

namespace {

using kesutest::ScopedEnv;
using kesutest::TempTree;

// Turns the array into standard strings, so that a whole list is compared at once, with its order
// and its duplicates.
std::vector<std::string> Names(const CStringArray& a) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(static_cast<const char*>(a[i]));
  return out;
}

// Writes a database of boxes: each key gets a box of height `h` (cm).
void MakeDatabase(const std::string& path, const std::vector<std::pair<std::string, double>>& keys) {
  // Mode 3 starts an empty database even when the file exists: tests that write userProfil.bxw
  // again find only the new groups in it.
  const int db = BEXA_DB_Open(path.c_str(), 3);
  // An ASSERT in a helper leaves the helper only. The calling test runs on with the failure
  // recorded.
  ASSERT_GT(db, 0);
  const int s = BEXA_PRO_Create();
  for (const auto& [key, h] : keys) {
    // A key that ends in a backslash makes an empty folder. The number beside it is not used, and
    // the backslash is cut off first.
    if (key.back() == '\\') {
      ASSERT_EQ(BEXA_DB_MakeFolder(db, key.substr(0, key.size() - 1).c_str()), 0);
      continue;
    }
    // A box h high and 8 wide with walls of 0.5 has the area 8h - 7(h - 1) = h + 7, so h = 11
    // gives 18. The tests tell profiles apart by this value.
    const double dims[] = {h, 8, 0.5};
    ASSERT_EQ(BEXA_PRO_SetShape(s, BEXA_SHAPE_BOX, dims, 3), 0);
    ASSERT_EQ(BEXA_DB_AddProject(db, key.c_str(), s), 0);
  }
  // Without a name of its own the database is saved to the path it was opened with.
  ASSERT_EQ(BEXA_DB_Save(db, nullptr), 0);
  BEXA_DB_Close(db);
  BEXA_PRO_Delete(s);
}

// The setting holds the full path of the user's database, not only its folder. An empty text takes
// it back after the test.
void SetUserFolder(const std::string& value) {
  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(reg.CreateKey("software\\ZUX\\RarovADE"));
  ASSERT_TRUE(reg.SetString("userProfil", value.c_str()));
}

// A program root with a standard database and a user folder with a user
// database, the registry pointing there; the catalogue is made afterwards.
class SmallCatalogue : public testing::Test {
 protected:
  void SetUp() override {
    tmp_.Dir("root");
    tmp_.Dir("user");
    // The keys cover the cases of the walk: a profile at the root, an empty folder, a folder
    // within a folder, and two names that differ only in letter case.
    MakeDatabase(tmp_.Win("root\\profil.bxw"), {{"\\rooted", 10},
                                                {"\\A\\a1", 11},
                                                {"\\Empty\\", 0},
                                                {"\\C\\c1", 12},
                                                {"\\A\\B\\b1", 13},
                                                {"\\A\\twin", 14},
                                                {"\\A\\TWIN", 15}});
    // "\\A\\a1" exists here as well, with height 21 instead of 11. Reading from the wrong database
    // would show as an area of 18 instead of 28.
    MakeDatabase(tmp_.Win("user\\userProfil.bxw"), {{"\\A\\a1", 21}, {"\\U\\u1", 22}});
    SetUserFolder(tmp_.Win("user") + "\\userProfil.bxw");
    root_ = std::make_unique<ScopedEnv>("KESU_ROOT", tmp_.Path("root"));
  }
  void TearDown() override { SetUserFolder(""); }

  TempTree tmp_;
  std::unique_ptr<ScopedEnv> root_;
};

TEST_F(SmallCatalogue, WalkOrderGroupNamesAndLookups) {
  CStdProfile cat;
  EXPECT_EQ(std::string(cat.UserPath()), tmp_.Win("user") + "\\userProfil.bxw");
  CStringArray groups;
  cat.GetGroupNames(groups);
  // Standard first (its root profiles as a group named after the file, then
  // breadth-first), then the user database.
  const std::string rootGroup = tmp_.Win("root") + "\\profil";
  // The folder "Empty" gives no group. "A\\B" comes after "C", because a level is finished before
  // the one below it starts. "A" appears once for each database; groups of the same name are not
  // merged.
  EXPECT_EQ(Names(groups), (std::vector<std::string>{rootGroup, "A", "C", "A\\B", "A", "U"}));

  struct Case {
    const char* group;
    const char* profile;
    int g, p;
  };
  const Case cases[] = {
      {"a", "A1", 1, 0},        // letter case ignored; the first group of a name
      {"A", "twin", 1, 2},      // the last profile of a name
      {"A", "", 1, -1},         // an empty profile name finds the group
      {"a\\b", "b1", 3, 0},     {"U", "u1", 5, 0}, {"none", "a1", -1, -1}, {"C", "none", 2, -1},
  };
  for (const Case& c : cases) {
    // No row expects 7, so an output that was not written would be noticed.
    int g = 7, p = 7;
    cat.FindProfile(c.group, c.profile, g, p);
    EXPECT_EQ(g, c.g) << c.group << "/" << c.profile;
    EXPECT_EQ(p, c.p) << c.group << "/" << c.profile;
  }
  CStringArray names;
  names.Add("kept");
  // An unknown index leaves the list as it is. A known group replaces its contents, and "kept" is
  // gone after the next call.
  cat.GetProfileNames(99, names);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"kept"}));
  cat.GetProfileNames("A", names);
  EXPECT_EQ(Names(names), (std::vector<std::string>{"a1", "twin", "TWIN"}));
  EXPECT_EQ(cat.GetProfileCount(99), 0);
  EXPECT_TRUE(cat.HasProfile("c", "C1"));
  CString g, p;
  // Group 4 is the user database's "A". FindProfile gives the first group of that name, 1, so this
  // one is reached by index.
  cat.GetNames(4, 0, g, p);
  EXPECT_EQ(std::string(g) + "/" + std::string(p), "A/a1");
  // Beyond the last profile the name is emptied and does not keep "a1" from the call before.
  cat.GetNames(4, 9, g, p);
  EXPECT_EQ(std::string(p), "");

  // Type filters: every profile here is a box.
  cat.GetProfileNames(1, names, 3);
  EXPECT_EQ(names.GetSize(), 3);
  // No profile has type 0, and the three names found before are cleared.
  cat.GetProfileNames(1, names, 0);
  EXPECT_EQ(names.GetSize(), 0);
  cat.GetGroupNamesOfType(names, 3, FALSE);
  EXPECT_EQ(names.GetSize(), 6);
}

TEST_F(SmallCatalogue, UserFileChangesRebuildAndForgetAddedDatabases) {
  MakeDatabase(tmp_.Win("extra.bxw"), {{"\\rootX", 30}, {"\\X\\x1", 31}});
  CStdProfile cat;
  CStringArray groups;
  cat.GetGroupNames(groups);
  const int added = cat.AddDatabase(tmp_.Win("extra.bxw").c_str(), FALSE);
  ASSERT_GT(added, 0);
  // Again, in other letters: the same handle, nothing read twice.
  EXPECT_EQ(cat.AddDatabase(tmp_.Win("EXTRA.BXW").c_str(), FALSE), added);
  cat.GetGroupNames(groups);
  EXPECT_EQ(Names(groups).back(), "X");  // its root profile left out
  // The six groups from before and "X"; with FALSE, "rootX" gets no group of its own.
  EXPECT_EQ(groups.GetSize(), 7);
  EXPECT_FALSE(cat.IsUserDatabaseChanged());

  MakeDatabase(tmp_.Win("user\\userProfil.bxw"), {{"\\V\\v1", 23}});
  EXPECT_TRUE(cat.IsUserDatabaseChanged());
  cat.GetGroupNames(groups);
  EXPECT_EQ(Names(groups).back(), "V");
  // Four standard groups and "V". A changed user file rebuilds the list from the standard and the
  // user database alone, so a caller has to add further databases again.
  EXPECT_EQ(groups.GetSize(), 5);

  // Deleting the file counts as a change too.
  std::filesystem::remove(tmp_.Path("user/userProfil.bxw"));
  cat.GetGroupNames(groups);
  // Only the standard database's groups are left: its root group, "A", "C" and "A\\B".
  EXPECT_EQ(groups.GetSize(), 4);
}

TEST_F(SmallCatalogue, NamesByIndexReadTheCatalogueAndFollowTheUserFile) {
  CString g, p;
  {
    // The first call of a fresh catalogue reads the databases itself.
    CStdProfile cat;
    cat.GetNames(1, 0, g, p);
    EXPECT_EQ(std::string(g) + "/" + std::string(p), "A/a1");
  }
  CStdProfile cat;
  CStringArray groups;
  cat.GetGroupNames(groups);
  cat.GetNames(5, 0, g, p);
  EXPECT_EQ(std::string(g) + "/" + std::string(p), "U/u1");
  // A changed user file is read again before the names are given.
  MakeDatabase(tmp_.Win("user\\userProfil.bxw"), {{"\\V\\v1", 23}, {"\\W\\w1", 24}});
  // The same index now gives another profile, since "V" has become group 4 and "W" group 5. An
  // index is a place in the list and cannot be kept across a change of the user file.
  cat.GetNames(5, 0, g, p);
  EXPECT_EQ(std::string(g) + "/" + std::string(p), "W/w1");
}

// A profile element written after the user changed the user database
// names the profile that now stands at that place, with its own values
// (read from the catalogue made anew, never from the one it replaced: the
// sanitizer build sees such a read).
TEST_F(SmallCatalogue, AProfileElementFollowsAChangedUserFile) {
  CStdProfile cat;
  CStringArray groups;
  cat.GetGroupNames(groups);
  const int group = cat.GetGroupIndex("U");
  ASSERT_EQ(group, 5);
  // The new file again has "A" before "U", so "U" keeps place 5 and only the profile in it is
  // another one.
  MakeDatabase(tmp_.Win("user\\userProfil.bxw"), {{"\\A\\a1", 21}, {"\\U\\renamed_u2", 40}});
  const int doc = VAVIR_CreateDoc("");
  const int e = VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "p");
  cat.WriteProfileElement(group, 0, e);
  EXPECT_EQ(std::string(VAVIR_GetString(e, "profName")), "renamed_u2");
  // The folder is written with its leading backslash, although the group is called just "U".
  EXPECT_EQ(std::string(VAVIR_GetString(e, "folder")), "\\U");
  EXPECT_EQ(std::string(VAVIR_GetString(e, "DBPath")), tmp_.Win("user") + "\\userProfil.bxw");
  VAVIR_CloseDoc(doc);
}

TEST_F(SmallCatalogue, RemovingADatabaseReleasesItWithItsGroups) {
  MakeDatabase(tmp_.Win("extra.bxw"), {{"\\X\\x1", 31}});
  CStdProfile cat;
  CStringArray groups;
  cat.GetGroupNames(groups);
  const int standard = cat.StandardHandle();
  const int added = cat.AddDatabase(tmp_.Win("extra.bxw").c_str(), TRUE);
  // The only argument in this test that is turned down; -1 is also what AddDatabase gives for a
  // file it cannot open.
  EXPECT_EQ(cat.RemoveDatabase(-1), -1);
  // Anything else counts as done; the catalogue's own standard database
  // stays open, since the catalogue still reads through its handle.
  EXPECT_EQ(cat.RemoveDatabase(standard), 1);
  EXPECT_EQ(cat.RemoveDatabase(12345), 1);
  EXPECT_EQ(cat.RemoveDatabase(tmp_.Win("nowhere.bxw").c_str()), 1);
  // The result is 1 although nothing was removed, so it says nothing about success. The use count
  // below does. AddDatabase, in contrast, ignores letter case.
  EXPECT_EQ(cat.RemoveDatabase(tmp_.Win("EXTRA.bxw").c_str()), 1) << "the path is compared exactly";
  EXPECT_EQ(ProfileDbCache.UseCount(added), 1);
  EXPECT_EQ(ProfileDbCache.UseCount(standard), 1);
  int g, p;
  cat.FindProfile("C", "c1", g, p);
  // The standard database still delivers sections, so its handle was not closed by the call above.
  EXPECT_GE(cat.CreateSectionForProfile(g, p, -1), 0);

  EXPECT_EQ(cat.RemoveDatabase(tmp_.Win("extra.bxw").c_str()), 1);
  // With the last use gone the cache has let go of the file.
  EXPECT_EQ(ProfileDbCache.UseCount(added), 0);
  cat.GetGroupNames(groups);
  EXPECT_EQ(Names(groups).back(), "U");
  // Added again, its profiles load: no dead group of the same name comes
  // first.
  cat.AddDatabase(tmp_.Win("extra.bxw").c_str(), TRUE);
  cat.FindProfile("X", "x1", g, p);
  ASSERT_GE(p, 0);
  EXPECT_GE(cat.CreateSectionForProfile(g, p, -1), 0);
  // A database that never opened stays listed.
  EXPECT_EQ(cat.AddDatabase(tmp_.Win("missing.bxw").c_str(), TRUE), -1);
  EXPECT_EQ(cat.RemoveDatabase(tmp_.Win("missing.bxw").c_str()), 1);
}

TEST_F(SmallCatalogue, AMissingStandardDatabaseDoesNotDuplicateLaterGroups) {
  // Removed before the catalogue is made, so its first reading finds the user database only.
  std::filesystem::remove(tmp_.Path("root/profil.bxw"));
  MakeDatabase(tmp_.Win("one.bxw"), {{"\\O\\o1", 31}});
  MakeDatabase(tmp_.Win("two.bxw"), {{"\\T\\t1", 32}});
  CStdProfile cat;
  CStringArray groups;
  cat.GetGroupNames(groups);
  cat.AddDatabase(tmp_.Win("one.bxw").c_str(), TRUE);
  cat.AddDatabase(tmp_.Win("two.bxw").c_str(), TRUE);
  cat.GetGroupNames(groups);
  // Each added database brings just its own groups. If the missing standard database led to
  // another full reading, "A" and "U" would appear again.
  EXPECT_EQ(Names(groups), (std::vector<std::string>{"A", "U", "O", "T"}));
}

TEST_F(SmallCatalogue, EachDatabaseHasItsOwnCompanion) {
  // A companion for the standard database that says A\a1 has area 99; the
  // user's profile of the same folder and name is calculated.
  const int doc = VAVIR_CreateDoc(tmp_.Win("root\\profil.v2.bxb").c_str());
  // A companion mirrors the database: one element for the folder, below it one for the profile.
  const int folder = VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "A");
  const int e = VAVIR_AddChildElement(folder, "a1");
  // "A1" against "a1" in the database: the entry is matched without regard to letter case.
  VAVIR_SetString(e, "profName", "A1");
  GqsRecord g{};
  g.A = 99;
  SqsRecord s{};
  s.Ptyp = 3;
  BEXAdefDrawPt pts[3] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, -1, 0}};
  VAVIR_SetBinData(e, "Gqs", sizeof g, &g, 0);
  VAVIR_SetBinData(e, "Sqs", sizeof s, &s, 0);
  // A point takes 24 bytes, so 50 bytes hold two whole ones. The rest is dropped, and both
  // outlines below have 2 points although the array has 3.
  VAVIR_SetBinData(e, "drawingPoints", 50, pts, 0);  // 2 points and 2 bytes
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  VAVIR_CloseDoc(doc);

  CStdProfile cat;
  int gs, ps, gu, pu;
  cat.FindProfile("A", "a1", gs, ps);
  ASSERT_EQ(gs, 1);
  // Set by hand, since a search by name stops at the standard database's "A". Group 4 is the
  // user's.
  gu = 4;
  pu = 0;
  GqsRecord a{}, b{};
  cat.GetProfileData(gs, ps, &a, nullptr, nullptr);
  cat.GetProfileData(gu, pu, &b, nullptr, nullptr);
  EXPECT_EQ(a.A, 99);
  // Outer box less the hollow, 168 - 140 = 28. The 99 of the standard database's companion must
  // not appear here.
  EXPECT_NEAR(b.A, 8 * 21 - 7 * 20, 1e-9);
  CArray<double> x, y;
  CArray<int> codes;
  cat.GetContourPoints(gs, ps, x, y, codes);
  EXPECT_EQ(x.GetSize(), 2);
  CArray<int> kinds;
  cat.GetOutline(gs, ps, x, y, kinds);
  EXPECT_EQ(kinds.GetSize(), 2);
}

// A companion for the standard database with an outline for A\a1 and values
// without an outline for C\c1.
void WriteCompanion(const std::string& path) {
  const int doc = VAVIR_CreateDoc(path.c_str());
  const int root = VAVIR_GetRootElement(doc);
  const int a1 = VAVIR_AddChildElement(VAVIR_AddChildElement(root, "A"), "a1");
  VAVIR_SetString(a1, "profName", "a1");
  // The third number is the point's code: 0 starts the outline, 1 draws a line to the point. This
  // gives two segments, (0, 0) to (3, 0) and on to (3, 2).
  BEXAdefDrawPt pts[3] = {{0, 0, 0, 0}, {3, 0, 1, 0}, {3, 2, 1, 0}};
  VAVIR_SetBinData(a1, "drawingPoints", sizeof pts, pts, 0);
  const int c1 = VAVIR_AddChildElement(VAVIR_AddChildElement(root, "C"), "c1");
  VAVIR_SetString(c1, "profName", "c1");
  GqsRecord g{};
  // The box c1, 12 high, would be calculated as 19, so 77 proves that a value came from the
  // companion.
  g.A = 77;
  SqsRecord s{};
  s.Ptyp = 2;
  VAVIR_SetBinData(c1, "Gqs", sizeof g, &g, 0);
  VAVIR_SetBinData(c1, "Sqs", sizeof s, &s, 0);
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  VAVIR_CloseDoc(doc);
}

TEST_F(SmallCatalogue, RewindLoadsTheProfileThroughItsCompanion) {
  WriteCompanion(tmp_.Win("root\\profil.v2.bxb"));
  const int db = BEXA_DB_Open(tmp_.Win("root\\profil.bxw").c_str(), 0);
  ASSERT_GT(db, 0);
  // Made directly on a database handle, without a catalogue around it. Nothing is read yet.
  CStdProfile::CProfileData p("a1", "\\A", db);
  ASSERT_FALSE(p.IsLoaded());
  // Rewind loads the outline if there is none and sets the walk to its start.
  p.Rewind();
  EXPECT_TRUE(p.IsLoaded());
  double a, b, c, d, e, f;
  // The result is 1 for a line, 2 for an arc and 0 at the end. For a line the first four values
  // are its two ends.
  ASSERT_EQ(p.NextSegment(a, b, c, d, e, f), 1);
  EXPECT_EQ(std::vector<double>({a, b, c, d}), (std::vector<double>{0, 0, 3, 0}));
  ASSERT_EQ(p.NextSegment(a, b, c, d, e, f), 1);
  EXPECT_EQ(std::vector<double>({a, b, c, d}), (std::vector<double>{3, 0, 3, 2}));
  EXPECT_EQ(p.NextSegment(a, b, c, d, e, f), 0);
  // A second walk starts at the first point again.
  p.Rewind();
  ASSERT_EQ(p.NextSegment(a, b, c, d, e, f), 1);
  EXPECT_EQ(std::vector<double>({a, b, c, d}), (std::vector<double>{0, 0, 3, 0}));
  // A profile the companion does not hold is calculated by the library; an
  // entry without an outline leaves nothing to walk.
  CStdProfile::CProfileData box("b1", "\\A\\B", db);
  box.Rewind();
  EXPECT_TRUE(box.IsLoaded());
  EXPECT_EQ(box.NextSegment(a, b, c, d, e, f), 1);
  CStdProfile::CProfileData valuesOnly("c1", "\\C", db);
  valuesOnly.Rewind();
  // The companion has an entry for c1, and the library is not asked instead. The profile therefore
  // stays without an outline.
  EXPECT_FALSE(valuesOnly.IsLoaded());
  EXPECT_EQ(valuesOnly.NextSegment(a, b, c, d, e, f), 0);
  BEXA_DB_Close(db);
}

TEST_F(SmallCatalogue, ALongStoredRecordFitsTheCallersRecord) {
  // A companion whose "Sqs" holds the library's full 184 bytes; the caller
  // hands over a record of its own size.
  const int doc = VAVIR_CreateDoc(tmp_.Win("root\\profil.v2.bxb").c_str());
  const int e = VAVIR_AddChildElement(VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "C"), "c1");
  VAVIR_SetString(e, "profName", "c1");
  unsigned char stored[184];
  // A pattern behind the real values, so that bytes copied too far can be recognised.
  std::memset(stored, 0x5a, sizeof stored);
  SqsRecord values{};
  values.Ptyp = 4;
  values.tu = 1.25;
  std::memcpy(stored, &values, sizeof values);
  VAVIR_SetBinData(e, "Sqs", sizeof stored, stored, 0);
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  VAVIR_CloseDoc(doc);
  const int db = BEXA_DB_Open(tmp_.Win("root\\profil.bxw").c_str(), 0);
  ASSERT_GT(db, 0);
  CStdProfile::CProfileData p("c1", "\\C", db);
  ProfileCompanionDoc record;
  // The bytes after the record are a guard: an overrun would turn their 0x11 into the 0x5a of the
  // stored data.
  struct {
    SqsRecord sqs;
    unsigned char after[32];
  } caller{};
  std::memset(caller.after, 0x11, sizeof caller.after);
  int type = -1;
  CArray<CStdProfile::SBlechRadien> radii;
  ASSERT_TRUE(p.ReadCompanion(&record, type, nullptr, &caller.sqs, radii, nullptr));
  EXPECT_EQ(type, 4);
  EXPECT_EQ(caller.sqs.tu, 1.25);
  for (unsigned char b : caller.after) EXPECT_EQ(b, 0x11) << "nothing is written past the record";
  // ReadCompanion has opened the document into `record`; closing it is left to the caller.
  VAVIR_CloseDoc(record.document);
  BEXA_DB_Close(db);
}

TEST_F(SmallCatalogue, ACompanionEntryWithoutOutlineStillGivesItsValues) {
  WriteCompanion(tmp_.Win("root\\profil.v2.bxb"));
  CStdProfile cat;
  int g, p;
  cat.FindProfile("C", "c1", g, p);
  ASSERT_GE(p, 0);
  // 2 is the companion's type. By calculation the box would have type 3.
  EXPECT_EQ(cat.GetProfileType(g, p), 2);
  GqsRecord q{};
  cat.GetProfileData(g, p, &q, nullptr, nullptr);
  EXPECT_EQ(q.A, 77);
  CArray<double> x, y;
  CArray<int> codes;
  // A value put in beforehand, so that the size of 0 below shows that the list is emptied and not
  // just left alone.
  x.Add(5);
  cat.GetContourPoints(g, p, x, y, codes);
  EXPECT_EQ(x.GetSize(), 0);
}

TEST_F(SmallCatalogue, SortedByAreaAddedDatabasePathsAndOddNames) {
  // The longest name that fits the 36-byte name buffers used here, with its terminating zero.
  const std::string name35(35, 'n');
  // Box areas are h + 7: 30, 10, 20, 10.
  MakeDatabase(tmp_.Win("extra.bxw"), {{"\\S\\thirty", 23},
                                       {"\\S\\ten", 3},
                                       {"\\S\\twenty", 13},
                                       {"\\S\\ten again", 3},
                                       {"\\Odd\\T-IPE80/.4/", 5},
                                       {"\\Odd\\U25X12*", 5},
                                       {"\\Odd\\a_b", 5},
                                       {"\\Odd\\" + name35, 5}});
  CStdProfile cat;
  cat.AddDatabase(tmp_.Win("extra.bxw").c_str(), TRUE);
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  cat.WriteGroupSorted(cat.GetGroupIndex("S"), root, "p");
  std::vector<std::string> order;
  for (int e = VAVIR_FindFirstChild(root, "p"); e; e = VAVIR_FindNextChild(e, "p")) {
    order.emplace_back(VAVIR_GetString(e, "profName"));
    // A profile of an added database names the standard database.
    EXPECT_EQ(std::string(VAVIR_GetString(e, "DBPath")), tmp_.Win("root") + "\\profil.bxw");
  }
  // "ten" and "ten again" have equal areas and keep the order they have in the database.
  EXPECT_EQ(order, (std::vector<std::string>{"ten", "ten again", "twenty", "thirty"}));
  // The user database names itself, the standard database too.
  const struct {
    const char* group;
    std::string path;
  } own[] = {{"U", tmp_.Win("user") + "\\userProfil.bxw"}, {"C", tmp_.Win("root") + "\\profil.bxw"}};
  for (const auto& c : own) {
    const int e = VAVIR_AddChildElement(root, "q");
    cat.WriteProfileElement(cat.GetGroupIndex(c.group), 0, e);
    EXPECT_EQ(std::string(VAVIR_GetString(e, "DBPath")), c.path) << c.group;
  }
  VAVIR_CloseDoc(doc);
  // The sort is over: the comparator has no group any more.
  const int thirty = 0, ten = 1;
  // The comparator gets two profile indexes only, so the group has to come from outside, and
  // WriteGroupSorted provides it just for its own sort. Without a group the answer is -1 in both
  // directions, which is no ordering.
  EXPECT_EQ(CompareProfilesByArea(&thirty, &ten), -1);
  EXPECT_EQ(CompareProfilesByArea(&ten, &thirty), -1);

  for (const std::string& n : {std::string("T-IPE80/.4/"), std::string("u25x12*"), std::string("a_b"), name35}) {
    int g, p;
    cat.FindProfile("odd", n.c_str(), g, p);
    ASSERT_GE(p, 0) << n;
    GqsRecord q{};
    cat.GetProfileData(g, p, &q, nullptr, nullptr);
    // All of them are 5 high, which gives 5 + 7 = 12. Slashes, an asterisk, an underscore and full
    // length must not get in the way of reading the profile.
    EXPECT_NEAR(q.A, 12, 1e-9) << n;
    const int section = cat.CreateSectionForProfile(g, p, -1);
    EXPECT_GE(section, 0) << n;
    cat.DeleteSection(section);
  }
}

// The section-value table of an added database's profile holds that
// profile's values: the value library works from the profile element, so
// the standard database that the element names, with a profile of the same
// name, does not lend it its values.
TEST_F(SmallCatalogue, AddedDatabaseProfilesGetTheirOwnSectionValues) {
  // Box areas are h + 7; the standard database has its own "\C\c1" of area 19.
  MakeDatabase(tmp_.Win("extra.bxw"), {{"\\C\\c1", 23}, {"\\S\\ten", 3}});
  CStdProfile cat;
  cat.AddDatabase(tmp_.Win("extra.bxw").c_str(), TRUE);
  CStringArray groups;
  cat.GetGroupNames(groups);
  int addedC = -1;
  // There is no break, so the last "C" wins, the added database's; GetGroupIndex gives the first.
  for (INT_PTR i = 0; i < groups.GetSize(); ++i)
    if (std::string(groups[i]) == "C") addedC = static_cast<int>(i);
  ASSERT_GT(addedC, cat.GetGroupIndex("C"));

  struct Case {
    int group;
    const char* profile;
    double area;
  };
  const Case cases[] = {{addedC, "c1", 30}, {cat.GetGroupIndex("S"), "ten", 10}};
  for (const Case& c : cases) {
    int p = -1;
    CStringArray names;
    // The profile is looked up within the group's index. FindProfile takes the group by name and
    // would end in the standard database's "C".
    cat.GetProfileNames(c.group, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
      if (std::string(names[i]) == c.profile) p = static_cast<int>(i);
    ASSERT_GE(p, 0) << c.profile;
    CStringArray labels, symbols, units;
    CArray<double> values;
    cat.GetSectionValues(c.group, p, labels, symbols, values, units);
    ASSERT_EQ(values.GetSize(), 17) << c.profile;
    // 23 + 7 = 30 for the added "c1", against 19 for its namesake, and 3 + 7 = 10 for "ten".
    EXPECT_NEAR(values[0], c.area, 1e-9) << c.profile;
    // Npl for S235: A times 23.5 kN/cm², calculated from the profile itself.
    EXPECT_NEAR(values[14], c.area * 23.5, 1e-6) << c.profile;
  }
}

TEST(ProfileSegments, WalkReturnsLinesAndCounterClockwiseArcs) {
  // With -1 there is no database to read from, so the walk has to use the points put in here.
  CStdProfile::CProfileData p("p", "\\f", -1);
  const double xs[] = {0, 4, 4, 5, 5, 0, 0};
  const double ys[] = {0, 0, 1, 1, 2, 2, 0};
  // 0 starts the outline, 1 is a point on it, 2 or -2 is the centre of an arc between its two
  // neighbours, and -1 is the end. The sign of the 2 decides the arc's direction.
  const int codes[] = {0, 1, -2, 1, 2, 1, -1};
  for (int i = 0; i < 7; ++i) {
    p.x.Add(xs[i]);
    p.y.Add(ys[i]);
    p.codes.Add(codes[i]);
  }
  p.Rewind();
  double a, b, c, d, e, f;
  ASSERT_EQ(p.NextSegment(a, b, c, d, e, f), 1);
  EXPECT_EQ(std::vector<double>({a, b, c, d}), (std::vector<double>{0, 0, 4, 0}));
  // Clockwise from (4, 0) to (5, 1) around (4, 1): returned the other way round.
  ASSERT_EQ(p.NextSegment(a, b, c, d, e, f), 2);
  // An arc is given as centre, start and end. For the code -2 the two ends change places, so a
  // caller can draw every arc in one direction.
  EXPECT_EQ(std::vector<double>({a, b, c, d, e, f}), (std::vector<double>{4, 1, 5, 1, 4, 0}));
  ASSERT_EQ(p.NextSegment(a, b, c, d, e, f), 2);
  // With code 2 the ends keep their order. They are handed on as they stand, even at distances of
  // 1 and 5 from the centre.
  EXPECT_EQ(std::vector<double>({a, b, c, d, e, f}), (std::vector<double>{5, 2, 5, 1, 0, 2}));
  // -1 ends the walk, and it stays ended.
  EXPECT_EQ(p.NextSegment(a, b, c, d, e, f), 0);
  EXPECT_EQ(p.NextSegment(a, b, c, d, e, f), 0);
}

// ---- arcs and outlines ----

TEST(ProfileOutline, ArcExpansion) {
  const double c45 = std::cos(M_PI / 4);
  struct Case {
    const char* what;
    std::vector<double> x, y;
    std::vector<int> codes;
    // Points put between the two ends, which are not counted. With 3 a quarter circle has steps of
    // 90 / 4 = 22.5 degrees, so the first row passes 67.5, 45 and 22.5.
    int arcPoints;
    std::vector<std::pair<double, double>> want;
  };
  // Across the negative x axis the ends are at 135 and -135 degrees. Their plain difference is
  // -270, but the row expects a sweep of 90 with its middle at 180, the point (-1, 0). Centres
  // without a neighbour on both sides, and points with unknown codes, leave nothing in the result.
  const Case cases[] = {
      {"quarter fillet clockwise", {0, 0, 1}, {1, 0, 0}, {0, -2, 1}, 3,
       {{0, 1}, {std::cos(M_PI * 3 / 8), std::sin(M_PI * 3 / 8)}, {c45, c45}, {std::cos(M_PI / 8), std::sin(M_PI / 8)}, {1, 0}}},
      // The step's sign comes from the code alone, the sweep from the ends.
      {"the same fillet with code 2 steps upwards from 90 degrees", {0, 0, 1}, {1, 0, 0}, {0, 2, 1}, 3,
       {{0, 1}, {std::cos(M_PI * 5 / 8), std::sin(M_PI * 5 / 8)}, {-c45, c45}, {std::cos(M_PI * 7 / 8), std::sin(M_PI * 7 / 8)}, {1, 0}}},
      {"across the x axis", {c45, 0, c45}, {-c45, 0, c45}, {0, 2, 1}, 1, {{c45, -c45}, {1, 0}, {c45, c45}}},
      {"across the negative x axis", {-c45, 0, -c45}, {c45, 0, -c45}, {0, 2, 1}, 1,
       {{-c45, c45}, {-1, 0}, {-c45, -c45}}},
      {"a half circle", {1, 0, -1}, {0, 0, 0}, {0, 2, 1}, 1, {{1, 0}, {0, 1}, {-1, 0}}},
      {"no arc points", {0, 0, 1}, {1, 0, 0}, {0, -2, 1}, 0, {{0, 1}, {1, 0}}},
      {"an arc centre first and last", {5, 0, 1, 7}, {5, 0, 0, 7}, {2, 0, 1, -2}, 3, {{0, 0}, {1, 0}}},
      {"codes out of range", {0, 1, 2}, {0, 0, 0}, {0, 3, -7}, 3, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArray<double> x, y;
    // The number of points is taken from the codes; x and y have to be just as long.
    ExpandArcs(c.x.data(), c.y.data(), c.codes.data(), static_cast<int>(c.codes.size()), c.arcPoints, x, y);
    // Must hold before the loop, which uses the expected size to index both arrays.
    ASSERT_EQ(x.GetSize(), static_cast<INT_PTR>(c.want.size()));
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_NEAR(x[static_cast<INT_PTR>(i)], c.want[i].first, 1e-12) << i;
      EXPECT_NEAR(y[static_cast<INT_PTR>(i)], c.want[i].second, 1e-12) << i;
    }
  }
}

TEST(ProfileOutline, TorsionCorrectionOnlyForRolledSymmetricI) {
  // Ptyp and kind stay 0, which is the case that gets corrected. Each variant below breaks one
  // condition: equal flanges, flanges at all, the type, or not being made of wall lines.
  SqsRecord s{};
  s.bo = s.bu = 20;
  s.to = s.tu = 1.5;
  s.ts = 0.9;
  s.hs = 17;
  TqsRecord q{};
  q.It = 1;
  CorrectTorsionConstant(s, q, 1.8);
  EXPECT_NEAR(q.It, 59.28, 59.28 * 0.05);  // HEB 200
  struct Case {
    const char* what;
    SqsRecord sqs;
  };
  SqsRecord unequal = s, web = s, other = s, wallLines = s;
  // A difference of 0.0001 already counts as unequal.
  unequal.bu = 20.0001;
  web.bo = web.bu = 0;
  web.to = web.tu = 0;
  other.Ptyp = 1;
  wallLines.kind = 1;
  for (const Case& c : {Case{"flanges 1e-4 apart", unequal}, Case{"a web only", web}, Case{"a channel", other},
                        Case{"wall lines", wallLines}}) {
    TqsRecord t{};
    // A marker that must come back exactly, since no correction applies.
    t.It = 3;
    CorrectTorsionConstant(c.sqs, t, 1.8);
    EXPECT_EQ(t.It, 3) << c.what;
  }
}

// ---- the standard database ----

std::vector<std::string> StandardFolders() {
  std::vector<std::string> folders;
  // Opened from the data directory and not through the catalogue: the list is needed when the
  // parameterised tests are registered, before any test has run.
  const int db = BEXA_DB_Open((std::string(KESU_DATA_DIR) + "/profil.bxw").c_str(), 0);
  char name[36];
  for (int r = BEXA_DB_GetFirstFolderMember(db, "", name); r != -1; r = BEXA_DB_GetNextFolderMember(db, name))
    folders.push_back(name);
  BEXA_DB_Close(db);
  return folders;
}

// Every profile of the standard database, one folder per case: loaded
// through the companion document and through the library alike.
class CompanionLoad : public testing::TestWithParam<std::string> {};

TEST_P(CompanionLoad, GivesTheLibrarysRecordsAtTheCentroid) {
  const std::string& f = GetParam();
  const int db = BEXA_DB_Open((std::string(KESU_DATA_DIR) + "/profil.bxw").c_str(), 0);
  ASSERT_GT(db, 0);
  ProfileCompanionDoc record;
  char name[36];
  // Relative for large values and absolute below 1: 2000 may differ by 2e-9, while values near 0
  // may differ by 1e-12. A purely relative bound would fail on rounding around zero.
  auto rel = [](double a, double b) { return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)}); };
  // The names are collected first, because the folder walk goes on through the same handle that
  // Load uses.
  std::vector<std::string> profiles;
  for (int r = BEXA_DB_GetFirstFolderMember(db, ("\\" + f).c_str(), name); r != -1;
       r = BEXA_DB_GetNextFolderMember(db, name))
    profiles.push_back(name);
  ASSERT_FALSE(profiles.empty());
  for (const std::string& n : profiles) {
    CStdProfile::CProfileData viaCompanion(n.c_str(), ("\\" + f).c_str(), db);
    CStdProfile::CProfileData viaLibrary(n.c_str(), ("\\" + f).c_str(), db);
    CArray<double> x1, y1, x2, y2;
    CArray<int> c1, c2;
    int t1 = -1, t2 = -1;
    GqsRecord g1{}, g2{};
    SqsRecord s1{}, s2{};
    // With a record Load goes through the companion, with null through the library. The record is
    // shared by all profiles of the folder.
    ASSERT_TRUE(viaCompanion.Load(&record, x1, y1, c1, t1, &g1, &s1)) << n;
    ASSERT_TRUE(viaLibrary.Load(nullptr, x2, y2, c2, t2, &g2, &s2)) << n;
    EXPECT_EQ(t1, t2) << n;
    double a[17], b[17];
    // Treats the record as 17 doubles in a row, so that one loop compares them all. A change in
    // the record's layout has to be followed here.
    std::memcpy(a, &g1, sizeof a);
    std::memcpy(b, &g2, sizeof b);
    for (int i = 0; i < 17; ++i) EXPECT_TRUE(rel(a[i], b[i])) << n << " Gqs " << i << ": " << a[i] << " " << b[i];
    EXPECT_EQ(g1.y0, 0);
    EXPECT_EQ(g1.z0, 0);
    double v1[18], v2[18];
    // The 18 doubles begin 8 bytes into the record; Ptyp is compared separately below.
    std::memcpy(v1, reinterpret_cast<const char*>(&s1) + 8, sizeof v1);
    std::memcpy(v2, reinterpret_cast<const char*>(&s2) + 8, sizeof v2);
    for (int i = 0; i < 18; ++i) EXPECT_TRUE(rel(v1[i], v2[i])) << n << " Sqs " << i;
    EXPECT_EQ(s1.Ptyp, s2.Ptyp);
    // The loop below indexes both outlines with the size of the first.
    ASSERT_EQ(x1.GetSize(), x2.GetSize()) << n;
    for (INT_PTR i = 0; i < x1.GetSize(); ++i)
      EXPECT_TRUE(rel(x1[i], x2[i]) && rel(y1[i], y2[i]) && c1[i] == c2[i]) << n << " point " << i;
    ASSERT_EQ(viaCompanion.radii.GetSize(), viaLibrary.radii.GetSize()) << n;
    for (INT_PTR i = 0; i < viaCompanion.radii.GetSize(); ++i) {
      const CStdProfile::SBlechRadien &p = viaCompanion.radii[i], &q = viaLibrary.radii[i];
      EXPECT_TRUE(rel(p.r0, q.r0) && rel(p.r1, q.r1) && rel(p.r2, q.r2) && rel(p.r3, q.r3)) << n;
    }
  }
  // The record remembers which database its document belongs to.
  EXPECT_EQ(record.database, db);
  EXPECT_EQ(std::string(VAVIR_GetString(record.info, "modulename")), "BexaReg");
  VAVIR_CloseDoc(record.document);
  BEXA_DB_Close(db);
}

INSTANTIATE_TEST_SUITE_P(StandardFolders, CompanionLoad, testing::ValuesIn(StandardFolders()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string n;
                           // gtest accepts letters, digits and underscores in a test name, so
                           // characters such as the hyphen in "T-IPE" are dropped. The remaining
                           // names must still differ from one another.
                           for (char c : info.param)
                             if (std::isalnum(static_cast<unsigned char>(c))) n += c;
                           return n;
                         });

TEST(StandardCatalogue, HEB200DimensionsExtentsAndSectionValues) {
  double bo, bu, hs, to, tu, ts, radius;
  // The results are in millimetres, although the sections themselves are kept in centimetres.
  GetProfileDimensions(CString("HEB"), CString("HEB200"), &bo, &bu, &hs, &to, &tu, &ts, &radius);
  const double want[] = {200, 200, 170, 15, 15, 9, 18};
  const double got[] = {bo, bu, hs, to, tu, ts, radius};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;

  double w = 0, h = 0, d = 0;
  EXPECT_EQ(CalcProfileSectionValues("HEB", "HEB200", &w, &h, &d), 0);
  EXPECT_NEAR(w, 200, 1e-9);
  EXPECT_NEAR(h, 200, 1e-9);
  EXPECT_NEAR(d, 100, 1e-9);
  EXPECT_EQ(CalcProfileSectionValues("HEB", "HEB201", &w, &h, &d), -1);
  // A failed call sets the width back to 0, so the 200 from before cannot be taken for a result.
  EXPECT_EQ(w, 0);

  int g, p;
  g_StdProfile.FindProfile("HEB", "HEB200", g, p);
  CStringArray labels, symbols, units;
  CArray<double> values;
  g_StdProfile.GetSectionValues(g, p, labels, symbols, values, units);
  ASSERT_EQ(labels.GetSize(), 17);
  EXPECT_EQ(std::string(labels[3]), "Widerstandsmoment y");
  EXPECT_EQ(std::string(symbols[1]), "I\\sub y\\nosupersub ");
  EXPECT_EQ(std::string(units[0]), "cm\\super 2\\nosupersub ");
  // The table's figures: A, Iy, Iz, Wy, Wz, bo, bu, h, to, tu, s (0.1 %), It
  // (5 %), Mply, Mplz, Npl, Qply, Qplz (S235, 0.2 %).
  const double table[17] = {78.08, 5696, 2003, 569.6, 200.3, 200, 200, 200, 15, 15, 9, 59.59,
                            151, 71.87, 1834.91, 814.06, 336.9};
  const double tolerance[17] = {.001, .001, .001, .001, .001, .001, .001, .001, .001, .001, .001, .05,
                                .002, .002, .002, .002, .002};
  std::string sheet;
  for (int i = 0; i < 17; ++i) {
    // The tolerance is a fraction of the table's figure: 0.1 % of 5696 allows 5.7 for Iy.
    EXPECT_NEAR(values[i], table[i], tolerance[i] * table[i]) << labels[i];
    char line[160];
    std::snprintf(line, sizeof line, "%-24s %-26s %12.4f %s\n", static_cast<const char*>(labels[i]),
                  static_cast<const char*>(symbols[i]), values[i], static_cast<const char*>(units[i]));
    sheet += line;
  }
  // The sheet is written only when the variable is set and not empty; the checks above do not
  // depend on it.
  if (const char* dir = std::getenv("KESU_TEST_OUTPUT"); dir && *dir) {
    std::filesystem::create_directories(dir);
    std::ofstream(std::string(dir) + "/HEB200_section_values.txt") << sheet;
  }
  g_StdProfile.GetSectionValues(g, p, labels, symbols, values, units);
  // The second call appends to the lists, 17 + 17 = 34. A caller that wants one profile only has
  // to empty them first.
  EXPECT_EQ(labels.GetSize(), 34);
  EXPECT_EQ(values.GetSize(), 34);
}

TEST(StandardCatalogue, SizeAndContourByNamesAsByIndexes) {
  int g, p;
  g_StdProfile.FindProfile("HEB", "HEB200", g, p);
  ASSERT_NE(g, -1);
  double size[2] = {-1, -1};
  GetProfileSize(CString("HEB"), CString("HEB200"), size);
  // A hundred times the extents in centimetres.
  EXPECT_NEAR(size[0], 2000, 1e-9);
  EXPECT_NEAR(size[1], 2000, 1e-9);
  XYVector byIndex, byName;
  // A scale of 50 percent and an offset of (5, 7), both different from the plain case, so that a
  // lost argument would show.
  GetProfileContourXY(g, p, 5, 7, byIndex, 50);
  GetProfileContourXY(CString("HEB"), CString("HEB200"), 5, 7, byName, 50);
  ASSERT_FALSE(byName.empty());
  ASSERT_EQ(byIndex.size(), byName.size());
  for (size_t i = 0; i < byName.size(); ++i) {
    // Compared exactly: names and indexes have to lead to the same calculation.
    EXPECT_EQ(byIndex[i].x, byName[i].x) << i;
    EXPECT_EQ(byIndex[i].y, byName[i].y) << i;
  }
  // Names the catalogue does not know: no size, no contour.
  GetProfileSize(CString("HEB"), CString("HEB201"), size);
  EXPECT_EQ(size[0], 0);
  EXPECT_EQ(size[1], 0);
  // The list still holds the points from above and has to be emptied.
  GetProfileContourXY(CString("XYZ"), CString("HEB200"), 0, 0, byName, 100);
  EXPECT_TRUE(byName.empty());
}

TEST(StandardCatalogue, ImportDialogSeesEveryGroupAndProfile) {
  CStringArray groups, names;
  g_StdProfile.GetGroupNames(groups);
  // At least 26, because groups of a user database may follow the standard ones. The count below
  // keeps to the first 26.
  ASSERT_GE(groups.GetSize(), 26);
  EXPECT_EQ(std::string(groups[0]), "IPE");
  int profiles = 0;
  for (INT_PTR i = 0; i < 26; ++i) {
    // -1 as the type switches the filter off.
    g_StdProfile.GetProfileNames(groups[i], names, -1);
    profiles += static_cast<int>(names.GetSize());
  }
  EXPECT_EQ(profiles, 1836);
  EXPECT_TRUE(g_StdProfile.HasProfile("t-ipe", "T-IPE80/.4/"));
}

TEST(StandardCatalogue, GroupSortedByAreaAndProfileElement) {
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  const int group = g_StdProfile.GetGroupIndex("HEA");
  g_StdProfile.WriteGroupSorted(group, root, "p");
  double last = 0;
  int count = 0;
  for (int e = VAVIR_FindFirstChild(root, "p"); e; e = VAVIR_FindNextChild(e, "p"), ++count) {
    // Starting from 0, each area must be at least as large as the one before.
    EXPECT_GE(VAVIR_GetDouble(e, "A"), last);
    last = VAVIR_GetDouble(e, "A");
    EXPECT_EQ(VAVIR_GetDouble(e, "Ptyp"), 0);
    EXPECT_NE(VAVIR_FindFirstChild(e, "blech"), 0);
  }
  // Without this count the loop would also pass on an empty list.
  EXPECT_EQ(count, 24);
  const int e = VAVIR_AddChildElement(root, "q");
  g_StdProfile.WriteProfileElement(group, 999, e);
  // A profile index that does not exist leaves the element without attributes.
  EXPECT_EQ(VAVIR_GetFirstAttrHandle(e), 0);
  VAVIR_CloseDoc(doc);
}

TEST(StandardCatalogue, ContourBesideTheDrawingOfEveryGroupsFirstProfile) {
  CStringArray groups;
  g_StdProfile.GetGroupNames(groups);
  // Each group takes two cells of 180 pixels, the contour on the left and the drawing on the
  // right, with two groups in a row. (n + 1) / 2 rounds up, so an odd last group has its row.
  const int n = static_cast<int>(groups.GetSize()), cell = 180;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4 * cell, ((n + 1) / 2) * cell);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 4 * cell, ((n + 1) / 2) * cell};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Movra_DrawSection takes a number for the device context, so the context is entered in the
  // table first.
  const int id = CHandleTable::Add(dc);
  for (int gi = 0; gi < n; ++gi) {
    const int x0 = (gi % 2) * 2 * cell, y0 = (gi / 2) * cell;
    XYVector pts;
    double w = 0, h = 0;
    GetProfileExtents(gi, 0, &w, &h, nullptr);
    // Percent: the contour in cm times scale/100 gives pixels.
    const double scale = std::max(1.0, 1000.0 * (cell - 50) / std::max(w, h));
    GetProfileContourXY(gi, 0, x0 + cell / 2.0, y0 + cell / 2.0 + 8, pts, static_cast<int>(scale));
    std::vector<POINT> poly;
    // The contour's y axis points up and the bitmap's down, so y is mirrored about the cell's
    // centre line, y0 + cell / 2 + 8.
    for (const XY& q : pts) poly.push_back(POINT{static_cast<LONG>(q.x), static_cast<LONG>(2 * (y0 + cell / 2.0 + 8) - q.y)});
    if (!poly.empty()) Polyline(dc, poly.data(), static_cast<int>(poly.size()));
    const int section = g_StdProfile.CreateSectionForProfile(gi, 0, -1);
    const int saved = SaveDC(dc);
    // Keeps the drawing inside its cell. The saved state is restored afterwards, or the next cells
    // would be clipped away.
    IntersectClipRect(dc, x0 + cell, y0 + 16, x0 + 2 * cell, y0 + cell);
    EXPECT_EQ(Movra_DrawSection(section, id, 0), 0);
    RestoreDC(dc, saved);
    g_StdProfile.DeleteSection(section);
    CString groupName, profileName;
    g_StdProfile.GetNames(gi, 0, groupName, profileName);
    const std::string label = std::string(groupName) + ": " + std::string(profileName);
    TextOutA(dc, x0 + 4, y0 + 2, label.c_str(), static_cast<int>(label.size()));
  }
  const char* dir = std::getenv("KESU_TEST_OUTPUT");
  // Unlike the sheet of section values, the picture is always written, to the temporary folder if
  // no other is given.
  const std::string folder = dir && *dir ? dir : std::filesystem::temp_directory_path().string();
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(KesuSaveDCPng(dc, (folder + "/profile_catalogue_contours.png").c_str()));
  CHandleTable::Remove(id);
  // The bitmap has to leave the device context before it is deleted, because GDI does not delete a
  // bitmap that is still selected.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
