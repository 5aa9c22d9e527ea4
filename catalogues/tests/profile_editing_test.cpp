// Section objects, copying profiles into databases, the editing run with the
// section editor, profile references and the outline generators.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BexaReg.h"
#include "Registry.h"
#include "StdProfile.h"
#include "VAVIR.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "winuser.h"

namespace {

using kesutest::ScopedEnv;
using kesutest::TempTree;

// Ends (y1, z1) and (y2, z2) and the thickness t, in cm: from (0, 0) to (5, 0) with t = 2 the wall
// has an area of 10.
WLineRecord Line(double y1, double z1, double y2, double z2, double t) { return BexaWallLine(y1, z1, y2, z2, t); }

// Lists the direct members of one folder in the database's order, subfolders and profiles alike,
// until the library returns -1. It opens the file anew each time, so it shows what was saved.
std::vector<std::string> Walk(const std::string& path, const char* folder) {
  std::vector<std::string> out;
  const int db = BEXA_DB_Open(path.c_str(), 0);
  char name[36];
  for (int r = BEXA_DB_GetFirstFolderMember(db, folder, name); r != -1; r = BEXA_DB_GetNextFolderMember(db, name))
    out.emplace_back(name);
  BEXA_DB_Close(db);
  return out;
}

TEST(IdxPro, QueriesCentreCopyAndText) {
  // An object without a section still answers every query. Its type is -1 and not 0, because 0 is
  // a real type, the one of the HEA profiles.
  CIdxPro none;
  GqsRecord g;
  SqsRecord s;
  none.GetGqs(g);
  none.GetSqs(s);
  EXPECT_EQ(g.A, 0);
  EXPECT_EQ(s.Ptyp, -1);
  EXPECT_EQ(none.GetElementCount(), 0);
  EXPECT_EQ(std::string(none.GetSectionText()), "A=0.00 Iy=0.00 Iz=0.00 It=0.00 ym=0.00 zm=0.00 phi=0.00");
  CArray<double> x, y;
  x.Add(5);
  none.GetContour(x, y, 3);
  EXPECT_EQ(x.GetSize(), 1);  // left as it was

  // Three walls with groups and parameters; the copy has the same, centred.
  CIdxPro source;
  source.Create(FALSE);
  BEXA_PRO_AddWLine(source.m_handle, Line(0, 0, 10, 0, 1));
  BEXA_PRO_AddWLine(source.m_handle, Line(5, 0, 5, 20, 0.5));
  BEXA_PRO_AddWLine(source.m_handle, Line(0, 20, 10, 20, 1.25));
  BEXA_PRO_SetWLineGroup(source.m_handle, 0, 1, "Gurt");
  BEXA_PRO_SetWLineParam(source.m_handle, 2, 2, 7);
  // The source's centroid lies at y = 5 and z = (10 * 10 + 12.5 * 20) / 32.5 = 10.77, so the zeros
  // checked below can only come from centring the copy.
  CIdxPro copy(source);
  // Two handles mean two sections to release; the loop at the end deletes each.
  ASSERT_NE(copy.m_handle, source.m_handle);
  ASSERT_EQ(BEXA_PRO_GetnWLine(copy.m_handle), 3);
  char group[36];
  int param = 0;
  BEXA_PRO_GetWLineGroup(copy.m_handle, 1, group);
  BEXA_PRO_GetWLineParam(copy.m_handle, 2, &param);
  EXPECT_STREQ(group, "Gurt");
  EXPECT_EQ(param, 7);
  copy.GetGqs(g);
  EXPECT_NEAR(g.y0, 0, 0.01);
  EXPECT_NEAR(g.z0, 0, 0.01);
  EXPECT_EQ(copy.GetElementCount(), 3);

  // 12.5 cm²: the text starts with A=12.50.
  CIdxPro plate;
  plate.Create(TRUE);
  BEXA_PRO_AddWLine(plate.m_handle, Line(0, 0, 5, 0, 2.5));
  // rfind with position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(std::string(plate.GetSectionText()).rfind("A=12.50 ", 0), 0u);
  plate.GetContour(x, y, 2);
  EXPECT_EQ(x.GetSize(), 5);
  for (CIdxPro* p : {&source, &copy, &plate}) p->Delete();
  EXPECT_EQ(plate.m_handle, -1);
}

TEST(IdxPro, StoreAndLoadThroughTheCache) {
  TempTree tmp;
  CIdxPro pro;
  pro.Create(FALSE);
  BEXA_PRO_AddWLine(pro.m_handle, Line(0, 0, 5, 0, 2));
  pro.StoreInDatabase(tmp.Win("own.bxw").c_str(), "\\Mine", "plate");
  pro.StoreInDatabase(tmp.Win("own.bxw").c_str(), "\\Mine", "plate");  // replaces, no second one
  EXPECT_EQ(Walk(tmp.Win("own.bxw"), "\\Mine"), (std::vector<std::string>{"plate"}));
  CIdxPro back;
  // The folder is found without its leading backslash too.
  back.LoadFromDatabase(tmp.Win("own.bxw").c_str(), "Mine", "plate");
  GqsRecord g;
  back.GetGqs(g);
  EXPECT_NEAR(g.A, 10, 1e-12);
  const int doc = VAVIR_CreateDoc("");
  const int e = VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "p");
  // The database name is only written down; no "x.bxw" exists, and the values come from the loaded
  // section.
  back.WriteElement(e, "x.bxw", "\\Mine", "plate");
  EXPECT_EQ(VAVIR_GetDouble(e, "A"), g.A);
  EXPECT_EQ(VAVIR_GetDouble(e, "Ptyp"), 7);
  EXPECT_NE(VAVIR_FindFirstChild(e, "blech"), 0);
  VAVIR_CloseDoc(doc);
  for (CIdxPro* p : {&pro, &back}) p->Delete();
}

// A program root with the standard database, a user folder and the test
// editor installed as <root>/prog/sekto2.
class Editing : public testing::Test {
 protected:
  void SetUp() override {
    tmp_.Dir("root/prog");
    tmp_.Dir("user");
    std::filesystem::copy_file(std::string(KESU_DATA_DIR) + "/profil.bxw", tmp_.Path("root/profil.bxw"));
    std::filesystem::copy_file(KESU_TEST_EDITOR, tmp_.Path("root/prog/sekto2"));
    CRegistry reg;
    reg.Connect(HKEY_CURRENT_USER);
    reg.CreateKey("software\\ZUX\\RarovADE");
    // Only the path is registered. The file does not exist yet, so a test that needs it has to
    // have it created.
    reg.SetString("userProfil", (tmp_.Win("user") + "\\userProfil.bxw").c_str());
    root_ = std::make_unique<ScopedEnv>("KESU_ROOT", tmp_.Path("root"));
  }
  void TearDown() override {
    CRegistry reg;
    reg.Connect(HKEY_CURRENT_USER);
    reg.CreateKey("software\\ZUX\\RarovADE");
    // The registry value is not tied to the fixture's lifetime. Left in place, it would send later
    // tests to this test's folder.
    reg.SetString("userProfil", "");
  }
  std::string User() const { return tmp_.Win("user") + "\\userProfil.bxw"; }

  TempTree tmp_;
  // Declared after tmp_ and so destroyed before it: the variable does not outlive the tree it
  // names.
  std::unique_ptr<ScopedEnv> root_;
};

TEST_F(Editing, CopyAndStoreProfiles) {
  CStdProfile cat;
  const std::string target = tmp_.Win("target.bxw");
  // The last part of the path is the profile's new name, the parts before it are folders. The file
  // and both folders are made on the way.
  EXPECT_EQ(cat.CopyProfileToDatabase("HEB", "HEB200", target.c_str(), -1, "A\\B\\Profil"), 0);
  EXPECT_EQ(Walk(target, ""), (std::vector<std::string>{"A"}));
  EXPECT_EQ(Walk(target, "\\A"), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Walk(target, "\\A\\B"), (std::vector<std::string>{"Profil"}));
  // The whole file is kept, so that a failed call that still rewrites it would be noticed.
  const std::string before = tmp_.Read("target.bxw");
  // A profile that is not there changes nothing (and says so).
  EXPECT_EQ(cat.CopyProfileToDatabase("HEB", "HEB999", target.c_str(), -1, "A\\B\\Profil"), -1);
  EXPECT_EQ(cat.StoreProfile("HEB", "HEB999", target.c_str()), -1);
  EXPECT_EQ(tmp_.Read("target.bxw"), before);
  // Folders inside a database are created, folders of the file system are not.
  EXPECT_EQ(cat.CopyProfileToDatabase("HEB", "HEB200", tmp_.Win("no\\folder\\x.bxw").c_str(), -1, ""), -1);
  // StoreProfile takes no folder: the profile goes to the database's root under its own name.
  EXPECT_EQ(cat.StoreProfile("IPE", "IPE200", target.c_str()), 0);
  EXPECT_EQ(Walk(target, ""), (std::vector<std::string>{"A", "IPE200"}));
  // Found by name alone, in the first database that knows it.
  const int s = cat.CreateSection("", "hea100", -1);
  EXPECT_GE(s, 0);
  EXPECT_TRUE(cat.DeleteSection(s));
  EXPECT_EQ(cat.CreateSection("", "nothing", -1), -1);
  int g, p;
  cat.FindProfile("UPN", "UPN80", g, p);
  // Here the path is a folder only, and the profile keeps its name.
  cat.CopyProfile(g, p, tmp_.Win("fresh.bxw").c_str(), "\\Kopie", TRUE);
  EXPECT_EQ(Walk(tmp_.Win("fresh.bxw"), "\\Kopie"), (std::vector<std::string>{"UPN80"}));
}

TEST_F(Editing, EditUserDatabaseThroughTheEditor) {
  CStdProfile cat;
  int g, p;
  cat.FindProfile("HEB", "HEB200", g, p);
  struct Case {
    const char* what;
    int answer;
    bool copied, edited;
  };
  for (const Case& c : {Case{"cancel starts nothing", IDCANCEL, false, false},
                        Case{"no starts the editor without copying", IDNO, false, true},
                        Case{"yes copies first", IDYES, true, true}}) {
    SCOPED_TRACE(c.what);
    // Each case starts without a user database, or the copy made in one round would be found in
    // the next.
    std::filesystem::remove(tmp_.Path("user/userProfil.bxw"));
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(c.answer);
    // Looked up again in every round, because indexes are valid only for the catalogue as last
    // read, and the user file has just gone.
    cat.FindProfile("HEB", "HEB200", g, p);
    cat.EditUserDatabase(g, p, TRUE, FALSE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("Kopie des Profils 'HEB200' aus\nder Reihe 'HEB'"), std::string::npos);
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    // A copy lands in "Eigene Profile", the test editor leaves its mark in "Editor"; the two
    // checks tell apart who has written.
    EXPECT_EQ(cat.HasProfile("Eigene Profile", "HEB200"), c.copied);
    EXPECT_EQ(cat.HasProfile("Editor", "Vom Editor"), c.edited);
  }
  // A profile of the user database: no question.
  cat.FindProfile("Editor", "Vom Editor", g, p);
  KesuScriptedMessageBoxes boxes;
  // The last round left the editor's profile in the user database. It can be edited where it is,
  // so no copy is offered.
  cat.EditUserDatabase(g, p, TRUE, FALSE);
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_TRUE(cat.HasProfile("Editor", "Vom Editor"));
}

TEST_F(Editing, AMissingEditorSaysErrorAndTheCatalogueIsReadAnew) {
  std::filesystem::remove(tmp_.Path("root/prog/sekto2"));
  CStdProfile cat;
  int g, p;
  cat.FindProfile("HEB", "HEB200", g, p);
  KesuScriptedMessageBoxes boxes;
  // With FALSE as the third argument the offer to copy does not come, so the only box is the
  // error.
  cat.EditUserDatabase(g, p, FALSE, FALSE);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
  EXPECT_TRUE(cat.HasProfile("HEB", "HEB200"));
}

TEST(ProfileReference, WrittenWithItsElementAndReadByName) {
  const int doc = VAVIR_CreateDoc("");
  const int e = VAVIR_GetRootElement(doc);
  WriteProfileReference(e, "stuetze", "HEB", "HEB200");
  // A profile the catalogue lacks is still written, with type -1 and an element without
  // attributes.
  WriteProfileReference(e, "riegel", "HEB", "gone");
  EXPECT_EQ(VAVIR_GetInt(e, "stuetze_typ"), 0);
  EXPECT_NE(VAVIR_GetFirstAttrHandle(VAVIR_FindFirstChild(e, "stuetze")), 0);
  EXPECT_EQ(VAVIR_GetInt(e, "riegel_typ"), -1);
  EXPECT_EQ(VAVIR_GetFirstAttrHandle(VAVIR_FindFirstChild(e, "riegel")), 0);
  CString group = "-x", name;
  // The group's name is put in front of what the string already holds, giving "HEB" + "-x". For
  // the plain name, pass an empty string.
  ReadProfileReference(e, "stuetze", group, name);
  EXPECT_EQ(std::string(group), "HEB-x");
  EXPECT_EQ(std::string(name), "HEB200");
  VAVIR_CloseDoc(doc);
}

TEST(ProfileShapes, OutlineGeneratorsGaugesAndThinWalledI) {
  XYVector pts;
  MakeIOutline(pts, 0, 0, 10, 20, 1, 0.6, 0);
  ASSERT_EQ(pts.size(), 16u);
  EXPECT_DOUBLE_EQ(pts[2].x, pts[3].x);  // the chamfer points coincide with r = 0
  // The outline is centred on the given point: 10 wide and 20 high, it starts at (-5, -10).
  EXPECT_DOUBLE_EQ(pts[0].x, -5);
  EXPECT_DOUBLE_EQ(pts[0].y, -10);
  MakeRoundOrCrossOutline(pts, 0, 0, 0, 1, 0);
  EXPECT_EQ(pts.size(), 28u);
  // Four points on radius 1 lie 90 degrees apart, so the second is at (0, 1). A count of 0 leaves
  // the number to the function, 28 above.
  MakeRoundOrCrossOutline(pts, 0, 0, 0, 1, 4);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_NEAR(pts[1].x, 0, 1e-6);
  EXPECT_NEAR(pts[1].y, 1, 1e-6);
  MakeRoundOrCrossOutline(pts, 1, 2, 3, 10, 0);
  ASSERT_EQ(pts.size(), 20u);
  EXPECT_DOUBLE_EQ(pts[0].x, 5.5);
  EXPECT_DOUBLE_EQ(pts[0].y, 13);
  // An unknown kind empties the list, which still held the 20 points of the cross.
  MakeRoundOrCrossOutline(pts, 2, 0, 0, 1, 0);
  EXPECT_TRUE(pts.empty());
  MakeBoxOutline(pts, 0, 0, 20, 10, 1, 1, 0.5, 3);
  EXPECT_EQ(pts.size(), 22u);
  MakeUnequalIOutline(pts, 0, 0, 10, 20, 30, 1, 2, 1, 0);
  EXPECT_EQ(pts.size(), 16u);
  MakeRectangleOutline(pts, 1, 1, 4, 2);
  // The first corner is (1 - 4/2, 1 + 2/2) = (-1, 2).
  EXPECT_DOUBLE_EQ(pts[0].x, -1);
  EXPECT_DOUBLE_EQ(pts[0].y, 2);

  struct Gauge {
    const char* name;
    double d1, d2, w1, w2, w1b;
  };
  // Zeros mean that no gauges were found, not that the profile is no angle: "L45X3" gives them
  // just as "HEB200" does.
  for (const Gauge& c : {Gauge{"L75X50X7", 23, 13, 40, 0, 30}, Gauge{"L20X3", 4.3, 4.3, 12, 0, 12},
                         Gauge{"L120X80X8", 25, 23, 50, 80, 45}, Gauge{"L200X20", 28, 28, 65, 150, 65},
                         Gauge{"L45X3", 0, 0, 0, 0, 0}, Gauge{"HEB200", 0, 0, 0, 0, 0}}) {
    double d1, d2, w1, w2, w1b;
    // The outputs start without a value, so the rows of zeros also require that all five are
    // written.
    GetAngleGauges(c.name, &d1, &d2, &w1, &w2, &w1b);
    EXPECT_EQ(d1, c.d1) << c.name;
    EXPECT_EQ(d2, c.d2) << c.name;
    EXPECT_EQ(w1, c.w1) << c.name;
    EXPECT_EQ(w2, c.w2) << c.name;
    EXPECT_EQ(w1b, c.w1b) << c.name;
  }
  // From the standard database: legs 30 and 20, 75 and 50 are in the table.
  double d1 = 0, w1 = 0, w1b = 0;
  // Values that are not wanted may be null. 17 belongs to the leg of 30 and 12 to the leg of 20.
  GetAngleGauges("L30X20X4", &d1, nullptr, &w1, nullptr, &w1b);
  EXPECT_EQ(d1, 11);
  EXPECT_EQ(w1, 17);
  EXPECT_EQ(w1b, 12);
  GetAngleGauges("L75X50X5", &d1, nullptr, nullptr, nullptr, &w1b);
  EXPECT_EQ(d1, 23);
  EXPECT_EQ(w1b, 30);

  // A tee: web and one flange, centred.
  const int tee = CreateThinWalledISection(20, 1, 10, 2, 10, 0, 0.5);
  ASSERT_GE(tee, 0);
  // The second flange has thickness 0 and gets no wall line, which leaves the web and one flange.
  EXPECT_EQ(BEXA_PRO_GetnWLine(tee), 2);
  GqsRecord g{};
  BEXA_PRO_GetResultGqs(tee, &g);
  EXPECT_NEAR(g.y0, 0, 1e-9);
  EXPECT_NEAR(g.z0, 0, 1e-9);
  BEXA_PRO_Delete(tee);

  double leg1, leg2, t;
  GetLegDimensions(CString("L-unequal"), CString("L30X20X3"), &leg1, &leg2, &t);
  EXPECT_NEAR(leg1, 30, 1e-9);
  EXPECT_NEAR(leg2, 20, 1e-9);
  EXPECT_NEAR(t, 3, 1e-9);
  GetLegDimensions(CString("L-unequal"), CString("nothing"), &leg1, &leg2, &t);
  // An unknown profile resets the result; the 30 of the call before must not remain.
  EXPECT_EQ(leg1, 0);
}

}  // namespace
