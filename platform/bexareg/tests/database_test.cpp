// Profile databases: storing and reading back, the member walk, key rules,
// open modes and files that are not databases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "kesutest/TempTree.h"

namespace {

using kesutest::TempTree;

// A section of the shape with the dimensions.
int Shape(int kind, std::vector<double> dims) {
  const int s = BEXA_PRO_Create();
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
  // stand in a function returning int. The handle therefore comes back even when the shape was
  // refused, and the caller must delete it.
  EXPECT_EQ(BEXA_PRO_SetShape(s, kind, dims.data(), static_cast<int>(dims.size())), 0);
  return s;
}

WLineRecord Line(double y1, double z1, double y2, double z2, double t) { return BexaWallLine(y1, z1, y2, z2, t); }

// Every member of a folder as "name/kind".
std::vector<std::string> Walk(int db, const char* folder) {
  std::vector<std::string> out;
  // 35 bytes of name and the terminator, the longest name a key may hold.
  char name[36];
  // The first call picks the folder and fills name, and each later call moves on until -1. Result
  // 1 marks a folder and adds a slash, so the folder B reads "B/" and the project twin reads
  // "twin".
  for (int r = BEXA_DB_GetFirstFolderMember(db, folder, name); r != -1; r = BEXA_DB_GetNextFolderMember(db, name))
    out.push_back(std::string(name) + (r == 1 ? "/" : ""));
  return out;
}

double FirstDim(int db, const char* key) {
  // Reads through a section of its own, deleted before the return, so a caller has nothing to
  // free. A failed lookup gives -1, which no stored shape can have as a dimension because negative
  // ones are refused.
  const int s = BEXA_PRO_Create();
  double dims[8] = {};
  const int found = BEXA_DB_GetProject(db, key, s);
  BEXA_PRO_GetShape(s, dims);
  BEXA_PRO_Delete(s);
  return found == 0 ? dims[0] : -1;
}

// A database with nested folders, duplicate names, a shape moved and with
// wall attributes, and a wall-line section with groups and parameters.
int MakeSample(const std::string& path, int mode) {
  // Returns the handle still open and unsaved; the caller saves and closes it. The section handles
  // are deleted at the end, before the caller's save, so what is stored must not depend on them.
  const int db = BEXA_DB_Open(path.c_str(), mode);
  EXPECT_GT(db, 0);
  const int box = Shape(BEXA_SHAPE_BOX, {10, 8, 0.5});
  const int other = Shape(BEXA_SHAPE_BOX, {12, 8, 0.5});
  // Adding a project creates the folders missing on its way, here A and then A\B. The order of the
  // calls from here on fixes the root order the round trip expects: A, rooted, Empty, C.
  EXPECT_EQ(BEXA_DB_AddProject(db, "\\A\\B\\deep", box), 0);
  EXPECT_EQ(BEXA_DB_AddProject(db, "\\A\\twin", box), 0);
  // A second project under the same key is added beside the first and does not replace it. The two
  // differ in their first dimension, 10 and 12, so a lookup shows which one it took.
  EXPECT_EQ(BEXA_DB_AddProject(db, "\\A\\twin", other), 0);
  EXPECT_EQ(BEXA_DB_AddProject(db, "\\rooted", box), 0);
  EXPECT_EQ(BEXA_DB_MakeFolder(db, "\\Empty"), 0);
  // The move and the group come after the earlier adds of box, so \C\moved is the entry that is
  // read back for both.
  EXPECT_EQ(BEXA_PRO_Move(box, 1.25, -3.5), 0);
  EXPECT_EQ(BEXA_PRO_SetWLineGroup(box, 1, 2, "Stege"), 0);
  EXPECT_EQ(BEXA_DB_AddProject(db, "\\C\\moved", box), 0);
  const int walls = BEXA_PRO_Create();
  EXPECT_EQ(BEXA_PRO_AddWLine(walls, Line(0, 0, 10, 0, 0.8)), 0);
  // 20/3 and 0.1 have no exact binary value, so they come back unchanged only if the file holds
  // enough digits. The unequal thicknesses and the single nonzero v entry show up swapped or
  // dropped fields.
  WLineRecord slanted = Line(0, 0, 0.1, 20.0 / 3, 1);
  slanted.t2 = 0.6;
  slanted.v[2] = 0.35;
  EXPECT_EQ(BEXA_PRO_AddWLine(walls, slanted), 1);
  EXPECT_EQ(BEXA_PRO_SetWLineGroup(walls, 0, 0, "Flansch"), 0);
  EXPECT_EQ(BEXA_PRO_SetWLineParam(walls, 1, 1, -7), 0);
  EXPECT_EQ(BEXA_DB_AddProject(db, "\\C\\walls", walls), 0);
  for (int s : {box, other, walls}) BEXA_PRO_Delete(s);
  return db;
}

TEST(ProfileDatabase, RoundTripKeepsFoldersOrderDuplicatesAndContent) {
  TempTree tmp;
  const std::string path = tmp.Win("sample.bxw"), copy = tmp.Win("elsewhere\\copy.bxw");
  // The folder has to exist before the second save, since saving does not create folders.
  tmp.Dir("elsewhere");
  const int db = MakeSample(path, 3);
  // A null path saves to the path the database was opened with; the next call names another file.
  ASSERT_EQ(BEXA_DB_Save(db, nullptr), 0);
  ASSERT_EQ(BEXA_DB_Save(db, copy.c_str()), 0);
  BEXA_DB_Close(db);
  // Equal bytes mean that nothing written may depend on the target path or on the moment of
  // saving.
  EXPECT_EQ(tmp.Read("sample.bxw"), tmp.Read("elsewhere/copy.bxw"));

  for (const std::string& p : {path, copy}) {
    const int back = BEXA_DB_Open(p.c_str(), 0);
    ASSERT_GT(back, 0) << p;
    // Members come back in the order they were added, folders and projects mixed, not sorted by
    // name or kind.
    EXPECT_EQ(Walk(back, ""), (std::vector<std::string>{"A/", "rooted", "Empty/", "C/"}));
    EXPECT_EQ(Walk(back, "\\A"), (std::vector<std::string>{"B/", "twin", "twin"}));
    EXPECT_EQ(Walk(back, "\\A\\B"), (std::vector<std::string>{"deep"}));
    EXPECT_EQ(Walk(back, "\\Empty"), (std::vector<std::string>{}));
    EXPECT_EQ(FirstDim(back, "\\A\\twin"), 12);  // the last of the name

    // One section takes both lookups in turn, so the second has to replace the box, its offset and
    // its groups rather than add to them.
    const int s = BEXA_PRO_Create();
    ASSERT_EQ(BEXA_DB_GetProject(back, "\\C\\moved", s), 0);
    GqsRecord g{};
    ASSERT_EQ(BEXA_PRO_GetResultGqs(s, &g), 0);
    // The box is 10 high and 8 wide, so its centroid starts at y = 8/2 = 4 and z = 10/2 = 5. With
    // the stored offset that gives 5.25 and 1.5.
    EXPECT_DOUBLE_EQ(g.y0, 4 + 1.25);
    EXPECT_DOUBLE_EQ(g.z0, 5 - 3.5);
    char group[36];
    BEXA_PRO_GetWLineGroup(s, 2, group);
    EXPECT_STREQ(group, "Stege");
    BEXA_PRO_GetWLineGroup(s, 0, group);
    EXPECT_STREQ(group, "");

    ASSERT_EQ(BEXA_DB_GetProject(back, "\\C\\walls", s), 0);
    ASSERT_EQ(BEXA_PRO_GetnWLine(s), 2);
    WLineRecord w{};
    BEXA_PRO_GetWLine(s, 1, &w);
    EXPECT_EQ(w.z2, 20.0 / 3);  // bit for bit
    EXPECT_EQ(w.t2, 0.6);
    EXPECT_EQ(w.v[2], 0.35);
    int param = 0;
    BEXA_PRO_GetWLineParam(s, 1, &param);
    EXPECT_EQ(param, -7);
    BEXA_PRO_GetWLineGroup(s, 0, group);
    EXPECT_STREQ(group, "Flansch");
    BEXA_PRO_Delete(s);
    BEXA_DB_Close(back);
  }
}

TEST(ProfileDatabase, OpenModes) {
  TempTree tmp;
  const std::string existing = tmp.Win("existing.bxw"), missing = tmp.Win("missing.bxw");
  const int made = MakeSample(existing, 3);
  ASSERT_EQ(BEXA_DB_Save(made, nullptr), 0);
  BEXA_DB_Close(made);
  struct Case {
    const char* what;
    std::string path;
    int mode;
    int result;  // -1 failed, else the number of root members
  };
  // The 4 root members of the sample are A, rooted, Empty and C. A missing file is an error in
  // mode 0 but an empty database in modes 1 and 2. Mode 3 ignores what the file holds, and as this
  // loop never saves, existing.bxw stays as it was.
  const Case cases[] = {
      {"read an existing file", existing, 0, 4}, {"read a missing file", missing, 0, -1},
      {"mode 1 existing", existing, 1, 4},       {"mode 1 missing", missing, 1, 0},
      {"mode 2 existing", existing, 2, 4},       {"mode 2 missing", missing, 2, 0},
      {"mode 3 existing starts empty", existing, 3, 0}, {"unknown mode", existing, 4, -1},
      {"empty path", "", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int db = BEXA_DB_Open(c.path.c_str(), c.mode);
    if (c.result < 0) {
      EXPECT_EQ(db, -1);
      continue;
    }
    ASSERT_GT(db, 0);
    EXPECT_EQ(static_cast<int>(Walk(db, "").size()), c.result);
    BEXA_DB_Close(db);
  }
  EXPECT_FALSE(tmp.Exists("missing.bxw"));  // nothing written before a save

  // A user database that does not exist yet: written at the first save.
  const int db = BEXA_DB_Open(missing.c_str(), 2);
  const int s = Shape(BEXA_SHAPE_CHS, {10, 1});
  ASSERT_EQ(BEXA_DB_AddProject(db, "\\Eigene Profile\\Rohr", s), 0);
  ASSERT_EQ(BEXA_DB_Save(db, nullptr), 0);
  BEXA_DB_Close(db);
  const int back = BEXA_DB_Open(missing.c_str(), 0);
  // Folder and project names are both matched without regard to letter case, while the stored
  // spelling is kept.
  EXPECT_EQ(FirstDim(back, "\\eigene profile\\ROHR"), 10);
  BEXA_DB_Close(back);
  BEXA_PRO_Delete(s);
}

TEST(ProfileDatabase, KeyRules) {
  // Mode 3 needs no file, and this test never saves, so the relative path leaves nothing on disk.
  const int db = BEXA_DB_Open("unsaved.bxw", 3);
  const int s = Shape(BEXA_SHAPE_BOX, {10, 8, 0.5});
  const std::string name35(35, 'n'), name36(36, 'n');
  std::string longKey;
  while (longKey.size() < 250) longKey += "\\" + std::string(30, 'f');
  longKey += "\\" + std::string(10, 'p');  // 260 bytes
  struct Case {
    const char* what;
    std::string key;
    int add;
  };
  const Case adds[] = {
      {"a plain key", "\\F\\name", 0},           {"without the leading backslash", "F\\other", 0},
      {"empty parts are skipped", "\\\\F\\\\third", 0}, {"35-byte name", "\\F\\" + name35, 0},
      {"36-byte name", "\\F\\" + name36, -1},  {"36-byte folder", "\\" + name36 + "\\x", -1},
      {"a key of 260 bytes", longKey, -1},      {"empty key", "", -1},
      {"only backslashes", "\\\\", -1},
  };
  for (const Case& c : adds) EXPECT_EQ(BEXA_DB_AddProject(db, c.key.c_str(), s), c.add) << c.what;
  // The doubled backslashes of the third key led to the same folder F, and the refused 36-byte
  // name left no entry.
  EXPECT_EQ(Walk(db, "\\f"), (std::vector<std::string>{"name", "other", "third", name35}));

  struct Lookup {
    const char* what;
    std::string key;
    int get;
  };
  const Lookup lookups[] = {
      {"other letter case", "\\f\\NAME", 0}, {"missing name", "\\F\\none", -1},
      {"missing folder", "\\G\\name", -1},   {"a folder is no project", "\\F", -1},
  };
  for (const Lookup& c : lookups) {
    const int t = BEXA_PRO_Create();
    EXPECT_EQ(BEXA_DB_GetProject(db, c.key.c_str(), t), c.get) << c.what;
    BEXA_PRO_Delete(t);
  }

  // Folders one level at a time.
  EXPECT_EQ(BEXA_DB_MakeFolder(db, "\\F"), 0);          // exists already
  // MakeFolder creates just the last part of its path and needs the parent to be there, unlike
  // AddProject, which creates the folders on the way.
  EXPECT_EQ(BEXA_DB_MakeFolder(db, "\\X\\Y"), -1);      // missing parent
  EXPECT_EQ(BEXA_DB_MakeFolder(db, "\\X"), 0);
  EXPECT_EQ(BEXA_DB_MakeFolder(db, "\\x\\Y"), 0);
  // This also shows that the refused adds left no folders behind, as neither the 36-byte folder
  // nor the long key's first one is in the root.
  EXPECT_EQ(Walk(db, ""), (std::vector<std::string>{"F/", "X/"}));

  // Breadth-first: the root's project before the nested ones, the first
  // nested one in folder order.
  ASSERT_EQ(BEXA_DB_AddProject(db, "\\X\\Y\\dup", s), 0);
  // Added after \X\Y\dup but found before it: both lie at the same depth, and F comes before X in
  // the root, so folder order decides and not the order of adding.
  ASSERT_EQ(BEXA_DB_AddProject(db, "\\F\\G\\dup", s), 0);
  char key[260];
  EXPECT_EQ(BEXA_DB_FindFirstMember(db, "DUP", key), 1);
  EXPECT_STREQ(key, "\\F\\G\\dup");
  // One level higher than \F\G\dup, so it is now found first although F precedes X.
  ASSERT_EQ(BEXA_DB_AddProject(db, "\\X\\dup", s), 0);
  EXPECT_EQ(BEXA_DB_FindFirstMember(db, "dup", key), 1);
  EXPECT_STREQ(key, "\\X\\dup");
  EXPECT_EQ(BEXA_DB_FindFirstMember(db, "nowhere", key), 0);

  // Set acts on the last of a name, delete removes all of it.
  ASSERT_EQ(BEXA_DB_AddProject(db, "\\X\\dup", s), 0);
  const int bigger = Shape(BEXA_SHAPE_BOX, {30, 8, 0.5});
  // X now holds dup twice. The replacement goes to the last one, the same one a lookup reads, so
  // FirstDim sees 30.
  EXPECT_EQ(BEXA_DB_SetProject(db, "\\x\\DUP", bigger), 0);
  EXPECT_EQ(FirstDim(db, "\\X\\dup"), 30);
  // Set replaces an existing project and does not create one.
  EXPECT_EQ(BEXA_DB_SetProject(db, "\\X\\none", bigger), -1);
  EXPECT_EQ(BEXA_DB_DeleteProject(db, "\\X\\dup"), 0);
  // Both entries named dup are gone after one delete, which is why the second delete below fails.
  EXPECT_EQ(Walk(db, "\\X"), (std::vector<std::string>{"Y/"}));
  EXPECT_EQ(BEXA_DB_DeleteProject(db, "\\X\\dup"), -1);

  char path[256];
  EXPECT_EQ(BEXA_DB_GetFilePath(db, path), 0);
  // The path comes back just as it was given to Open, not made absolute.
  EXPECT_STREQ(path, "unsaved.bxw");
  BEXA_DB_Close(db);
  for (int x : {s, bigger}) BEXA_PRO_Delete(x);
}

// Calls on a closed database or a deleted section must report failure through their result and
// clear their output records. The records are filled with a nonzero pattern first, so a zero read
// afterwards can come only from the failing call.
TEST(ProfileDatabase, StaleHandlesFailCleanly) {
  const int db = BEXA_DB_Open("stale.bxw", 3);
  const int s = Shape(BEXA_SHAPE_BOX, {10, 8, 0.5});
  ASSERT_EQ(BEXA_DB_Close(db), 0);
  EXPECT_EQ(BEXA_DB_Close(db), -1);
  EXPECT_EQ(BEXA_DB_AddProject(db, "\\a", s), -1);
  char name[36] = "x";
  EXPECT_EQ(BEXA_DB_GetFirstFolderMember(db, "", name), -1);
  EXPECT_EQ(BEXA_DB_GetNextFolderMember(db, name), -1);
  char path[256];
  EXPECT_EQ(BEXA_DB_GetFilePath(db, path), -1);
  EXPECT_EQ(BEXA_DB_Save(db, nullptr), -1);

  // Deleting a section returns its handle on success, not 0 as closing a database does.
  ASSERT_EQ(BEXA_PRO_Delete(s), s);
  EXPECT_EQ(BEXA_PRO_Delete(s), -1);
  // A new section never takes a deleted one's handle.
  const int next = BEXA_PRO_Create();
  EXPECT_GT(next, s);
  GqsRecord g;
  SqsRecord q;
  TqsRecord t;
  WLineRecord w;
  std::memset(&g, 0x55, sizeof g);
  std::memset(&q, 0x55, sizeof q);
  std::memset(&t, 0x55, sizeof t);
  std::memset(&w, 0x55, sizeof w);
  EXPECT_EQ(BEXA_PRO_GetResultGqs(s, &g), -1);
  EXPECT_EQ(BEXA_PRO_GetResultSqs(s, &q), -1);
  EXPECT_EQ(BEXA_PRO_GetResultTqs(s, 0, &t), -1);
  EXPECT_EQ(BEXA_PRO_GetWLine(s, 0, &w), -1);
  EXPECT_EQ(g.A, 0);
  EXPECT_EQ(q.Ptyp, 0);
  EXPECT_EQ(t.It, 0);
  EXPECT_EQ(w.t1, 0);
  // The count has no error value here: a deleted section reports 0 parts, so a loop over them does
  // not run.
  EXPECT_EQ(BEXA_PRO_GetnTqs(s), 0);
  // An empty section has nothing to calculate.
  EXPECT_EQ(BEXA_PRO_Calculate(next), -1);
  EXPECT_EQ(BEXA_PRO_GetResultGqs(next, &g), -1);
  BEXA_PRO_Delete(next);
}

TEST(ProfileDatabase, FilesThatAreNoDatabaseOpenAsFailure) {
  TempTree tmp;
  // Where _t is given, it has one letter for each attribute before it: two here, seven in the
  // project below. The folder in the good sample has none and still loads.
  const std::string head = "<?xml version=\"1.0\"?>\n<root format=\"BexaReg\" version=\"1\" _t=\"si\">\n";
  const std::string good =
      "<folder name=\"F\"><project name=\"p\" shape=\"7\" d0=\"10\" d1=\"8\" d2=\"0.5\" dy=\"0\" dz=\"0\" "
      "_t=\"siddddd\"/></folder>";
  struct Case {
    const char* what;
    std::string content;
    bool opens;
  };
  // A single bad entry refuses the whole file; nothing is loaded in part. The truncated case keeps
  // 80 bytes: head takes 66, so the cut falls right after the opening quote of the folder's name.
  // The wall of 5 fails because two of them need 10 and the box is 8 wide. The folders F and f
  // clash because names ignore letter case.
  const Case cases[] = {
      {"a database", head + good + "</root>", true},
      {"truncated", (head + good).substr(0, 80), false},
      {"not a document", "profile data", false},
      {"empty file", "", false},
      {"another document", "<?xml version=\"1.0\"?><root><folder name=\"F\"/></root>", false},
      {"another version", "<root format=\"BexaReg\" version=\"2\" _t=\"si\"/>", false},
      {"a dimension that is no number", head + "<project name=\"p\" shape=\"7\" d0=\"ten\" d1=\"8\" d2=\"0.5\" "
                                               "dy=\"0\" dz=\"0\"/></root>", false},
      {"a negative dimension", head + "<project name=\"p\" shape=\"7\" d0=\"-10\" d1=\"8\" d2=\"0.5\" dy=\"0\" "
                                      "dz=\"0\" _t=\"siddddd\"/></root>", false},
      {"a wall thicker than the box", head + "<project name=\"p\" shape=\"7\" d0=\"10\" d1=\"8\" d2=\"5\" dy=\"0\" "
                                             "dz=\"0\" _t=\"siddddd\"/></root>", false},
      {"an infinite offset", head + "<project name=\"p\" shape=\"7\" d0=\"10\" d1=\"8\" d2=\"0.5\" dy=\"inf\" "
                                    "dz=\"0\"/></root>", false},
      {"a missing dimension", head + "<project name=\"p\" shape=\"7\" d0=\"10\" d1=\"8\" dy=\"0\" dz=\"0\"/></root>",
       false},
      {"an unknown shape", head + "<project name=\"p\" shape=\"99\"/></root>", false},
      {"an unknown element", head + "<drawer name=\"F\"/></root>", false},
      {"a name over 35 bytes", head + "<folder name=\"" + std::string(36, 'x') + "\"/></root>", false},
      {"a name with a backslash", head + "<folder name=\"a\\b\"/></root>", false},
      {"a wall of zero length", head + "<project name=\"p\"><wline flag=\"0\" y1=\"1\" z1=\"1\" y2=\"1\" z2=\"1\" "
                                       "t1=\"1\" t2=\"1\" v0=\"0\" v1=\"0\" v2=\"0\" v3=\"0\"/></project></root>",
       false},
      {"a wall of zero thickness", head + "<project name=\"p\"><wline flag=\"0\" y1=\"0\" z1=\"0\" y2=\"1\" z2=\"1\" "
                                          "t1=\"0\" t2=\"1\" v0=\"0\" v1=\"0\" v2=\"0\" v3=\"0\"/></project></root>",
       false},
      {"two folders of one name", head + "<folder name=\"F\"/><folder name=\"f\"/></root>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tmp.File("x.bxw", c.content);
    // Modes 1 and 2 accept a missing file as an empty database, but a file that is there and
    // unreadable must fail in them too, or the next save would replace it with an empty one. Mode
    // 3 is left out because it starts empty whatever the file holds.
    for (int mode : {0, 1, 2}) {
      const int db = BEXA_DB_Open(tmp.Win("x.bxw").c_str(), mode);
      EXPECT_EQ(db > 0, c.opens) << "mode " << mode;
      if (db > 0) BEXA_DB_Close(db);
    }
  }
}

TEST(ProfileDatabase, FailedSaveKeepsTheOldFile) {
  TempTree tmp;
  const std::string path = tmp.Win("kept.bxw");
  const int db = MakeSample(path, 3);
  ASSERT_EQ(BEXA_DB_Save(db, nullptr), 0);
  // The bytes of the good save, against which the file is compared after the failed one.
  const std::string before = tmp.Read("kept.bxw");
  EXPECT_EQ(BEXA_DB_Save(db, tmp.Win("no\\such\\folder\\x.bxw").c_str()), -1);
  // The folder is made read-only, so the temporary file cannot be written.
  const int s = Shape(BEXA_SHAPE_CHS, {5, 1});
  // Changes the database, so a save that did reach the file would alter its bytes and show in the
  // comparison.
  BEXA_DB_AddProject(db, "\\new", s);
  // Without write permission on the folder no entry can be created or renamed in it, though
  // kept.bxw itself could still be written in place. A save that bypassed the temporary file would
  // therefore succeed and fail the check on its result.
  std::filesystem::permissions(tmp.Root(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  const int saved = BEXA_DB_Save(db, nullptr);
  // Restored before anything is checked, so that the temporary tree can be removed whatever the
  // outcome.
  std::filesystem::permissions(tmp.Root(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  if (::geteuid() != 0) {
    EXPECT_EQ(saved, -1);  // root writes anyway
  }
  // When the save went through, as it can for root, the file rightly holds the new project and is
  // not compared.
  if (saved == -1) {
    EXPECT_EQ(tmp.Read("kept.bxw"), before);
  }
  BEXA_DB_Close(db);
  BEXA_PRO_Delete(s);
}

}  // namespace
