/*
 * Checks the data of a retaining wall position: its state when new and after a reset, what
 * assignment copies, and what a trip through a position document keeps, fills in or converts. A
 * typical test builds a wall with the kesutest helpers, saves it to a Doc, edits attributes in the
 * document tree, loads it into a second object and compares members or section fingerprints. The
 * fixture puts back the default norm and clears the static hooks after a test. Tests that touch
 * the material catalogue or the drawing colours handle those globals themselves, so the order of
 * their steps matters.
 */
#include "KesuData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KesuTestData.h"
#include "MateHandler.h"
#include "PositionTestTree.h"
#include "PlauCtrlV2.h"
#include "RegSettings.h"
#include "kesutest/DamagedCatalogue.h"
#include "VAVIR.h"
#include "msgbox.h"

namespace {

using kesutest::Doc;
using kesutest::FingerPrint;

// Every member of the data set to something no reset or new object has.
void FillEverything(CKesuData& d) {
  // Comes first because the assignments below change or add to the wall it makes. It also supplies
  // what nothing below sets, such as the soil layers and the norm 30 with lknorm 3 that the
  // assignment test looks for. A new member of the data needs a line in this function, or the
  // reset and copy tests will not notice when it is forgotten.
  kesutest::MakeCantileverWall(d, "G1");
  d.m_strFreeText = "frei";
  d.m_nPage = 7;
  d.m_bDickeLinie = true;
  d.m_nErrors = 3;
  d.m_nMaterialGroup = 4;
  d.m_nLaenderCode = 5;
  d.m_bIsTemplate = 1;
  d.m_bBIM = true;
  d.m_strComment = "Kommentar";
  d.m_strResultMessage = "Meldung";
  d.m_nSelectedResultSketch = 0x201;
  // The formula given to zk further down refers to this variable: "h1*2" gives 5 while the parser
  // knows h1 = 2.5.
  d.m_Parser.AddVariable("h1", "Höhe", "m", 2.5);
  CSteuValues& s = d.steu;
  s.berart = 2;
  s.lastfall = 1;
  s.bLastfall3 = 1;
  s.perspektive3d.Add(1.5f);
  // A new wall has these display options at 1, so 0 is the value that tells a reset option from
  // one left alone.
  s.bemassung2d = s.auflager3d = 0;
  s.schriftgrad2d = 1.5;
  s.schriftgrad3d = 0.5;
  s.skizze2d = s.skizze3d = 0;
  s.skizze2d_datei = "a2D.emf";
  s.skizze3d_datei = "a3D.bmp";
  s.erdreich2d = s.koecherloch3d = s.fundtransparent3d = 0;
  s.ausgabesw = true;
  s.skizzeresult_geom = s.skizzeresult_auflast = 0;
  s.last = 3;
  s.beton = 30;
  s.grund = 18;
  // Calculation type and load-case mode exist twice, here and in steu. Saving writes these two,
  // not the ones in steu, so both places get the same values here.
  d.berart = 2;
  d.lastfall = 1;
  d.nwstand = 2;
  d.erhstand = 1.25;
  d.nwwand = 1;
  d.erhwand = 2.5;
  d.kumlag = 1;
  d.geom.fund_ibv = 1;
  d.geom.fund_ibh = 1;
  d.geom.gela_neigung = 12.5;
  d.geom.mitberme = TRUE;
  d.geom.berme_kurz = "B";
  d.geom.berme_bez = "Berme";
  d.geom.berme_abstand = 1.0;
  d.geom.berme_dicke = 0.3;
  d.geom.berme_neigung = 5.0;
  d.geom.berme_gamma = 19.0;
  d.geom.wand_neig = 2.0;
  CKesuData::CGabionGroup group;
  group.gruppe = 1;
  group.breite = 1.0;
  d.geom.gabionen.Add(group);
  d.bome.erdwiderstandprozent_gleit = 75.0;
  d.bome.erdwiderstandprozent_beme = 10.0;
  d.bome.miterdwiderstand_kipp = TRUE;
  d.bome.bodenart1054 = 2;
  d.bome.bodenzustand1054 = 3;
  d.bome.cohe = 4.0;
  // The four old load lists are not part of a saved position. Comparing saved sections therefore
  // says nothing about them, and the tests check their sizes directly.
  CKesuData::COldAreaLoad area;
  area.lf = 1;
  area.last = 5.0;
  d.flast_tal.Add(area);
  d.flast_berg.Add(area);
  d.tlast.Add(CKesuData::COldPartialLoad());
  d.llast.Add(CKesuData::COldLineLoad());
  d.beme.vonl = 1.0;
  d.beme.bisb = 2.0;
  d.ausg.vorgabe = TRUE;
  d.user.listing_wasserdruck = TRUE;
  d.expo_wand.m_nW = 2;
  d.expo_fund.m_nXA = 1;
  d.riss_wand.zwang = TRUE;
  d.riss_wand.rissweite = 2;
  d.riss_wand.stabbuendel = 1;
  d.riss_wand.kc = 1;
  d.riss_wand.hydratation = 2;
  // A formula with a decimal comma, 2 * 1.5 = 3. It makes the crack proof's value a text to be
  // evaluated and not a plain number.
  d.riss_fund.fcteff = "2*1,5";
  d.mitverd = 1;
  d.geraet = 2;
  d.bp = 1.0;
  d.eg = 2.0;
  d.zk = "h1*2";
  d.results.breite_gesamt = 2.4;
  d.results.gleiten = 0.8;
  d.results.list.text = "Ergebnis";
  d.results.list.AddItem(0x300, "Geometrie", CArray<CResultRow, const CResultRow&>(), 520, true, "a.rtf");
  CKesuResults::CGabionSliding joint;
  joint.ausnutzung = 0.5;
  d.results.gleiten_gabionen.Add(joint);
  // Tab 2 is "geom". The assignment test puts its own note on tab 1 and expects tab 2 to stay
  // empty in the target.
  d.SetAnnotation(2, "Notiz");
}

// The fingerprint of each input section and of the info element of a saved
// position: two data that save to the same sections hold the same input.
struct SavedSections {
  // The two vectors run in parallel: prints[i] is the fingerprint of the section names[i].
  std::vector<std::string> names;
  std::vector<CFingerPrint> prints;
};

// Saves into a temporary document and takes the fingerprints from there. The parameter is not
// const because saving can change the data: for variant G2 it clears output choices in the object
// as well as in the document.
SavedSections Sections(CKesuData& data) {
  Doc doc;
  data.Save(doc.Handle());
  SavedSections saved;
  // Results, annotations and the root's attributes are not in this list, so tests that care about
  // them compare them separately. An input section added to the document format has to be added
  // here to be compared.
  for (const char* name : {"info", "input\\steu", "input\\ausg", "input\\mate", "input\\geom", "input\\beme",
                           "input\\bome", "input\\last", "input\\bowa", "input\\teil", "input\\expositionsklassen",
                           "input\\rissenachweis"}) {
    saved.names.push_back(name);
    saved.prints.push_back(FingerPrint(doc.At(name)));
  }
  return saved;
}

// Walks the names of the first set and uses the same index in the second, so both must come from
// Sections, which fills them in one fixed order. EXPECT instead of ASSERT lets the loop go on
// after a difference, so one run names each section that differs.
void ExpectSameSections(const SavedSections& a, const SavedSections& b) {
  for (size_t i = 0; i < a.names.size(); ++i) EXPECT_TRUE(a.prints[i] == b.prints[i]) << a.names[i];
}

// Base of the tests here. It guards process-wide state: the default norm from the settings is
// saved before a test and put back afterwards, since the template test overwrites it.
class KesuDataTest : public ::testing::Test {
 protected:
  void SetUp() override { savedDefaultNorm_ = theRegSettings.defaultNorm; }
  void TearDown() override {
    theRegSettings.defaultNorm = savedDefaultNorm_;
    // googletest calls TearDown after a failed assertion too. The hooks have to go because the
    // caption test installs one that counts through a pointer to a local variable of that test; a
    // later load with dialogs set would write through it after the variable is gone.
    CKesuData::s_pfnSetTabCaption = nullptr;
    CKesuData::s_pfnRestoreView3D = nullptr;
  }

  KesuScriptedMessageBoxes boxes_;
  CString savedDefaultNorm_;
};

// ---- Construction, reset and copies -----------------------------------------

TEST_F(KesuDataTest, ANewWallShowsEverythingWithNoInput) {
  CKesuData d;
  EXPECT_TRUE(d.m_bDetailedCheck);
  EXPECT_EQ(nullptr, d.GetMainDlg());
  EXPECT_EQ(nullptr, d.GetPreviewDlg());
  EXPECT_EQ(nullptr, d.m_pGraph2D);
  EXPECT_EQ(nullptr, d.m_pGraphResult);
  EXPECT_EQ(nullptr, d.m_pGraph3D);
  for (BOOL option : {d.steu.bemassung2d, d.steu.auflager3d, d.steu.erdreich2d, d.steu.koecherloch2d,
                      d.steu.querschnittsverst3d, d.steu.fundtransparent3d, d.steu.skizze2d, d.steu.skizze3d,
                      d.steu.skizzeresult_geom, d.steu.skizzeresult_auflast}) {
    EXPECT_EQ(1, option);
  }
  // A new wall starts with 0, but a stored steu element without this attribute reads as 1. The two
  // defaults differ, so neither may be replaced by the other.
  EXPECT_EQ(0, d.steu.bLastfall3);
  EXPECT_FALSE(d.steu.ausgabesw);
  EXPECT_EQ(1.0, d.steu.schriftgrad2d);
  EXPECT_EQ(1.0, d.steu.schriftgrad3d);
  // -1 says that no norm code is present. Loading replaces it for the codes found in a "norm"
  // element below steu and leaves the others at -1.
  for (int code : {d.steu.last, d.steu.beton, d.steu.stahl, d.steu.verbund, d.steu.holz, d.steu.mauer, d.steu.geo,
                   d.steu.grund}) {
    EXPECT_EQ(-1, code);
  }
  EXPECT_EQ("steu", d.steu.elementName);
  // The 50 percent belongs to new walls. A bome element that lacks the attribute gives 0 on
  // loading, not 50.
  for (double share : {d.bome.erdwiderstandprozent_gleit, d.bome.erdwiderstandprozent_kipp,
                       d.bome.erdwiderstandprozent_grund, d.bome.erdwiderstandprozent_beme}) {
    EXPECT_EQ(50.0, share);
  }
  EXPECT_EQ(0.0, d.geom.wand_hw.GetValue());
  EXPECT_EQ(0.0, d.geom.fund_bh.GetValue());
  EXPECT_EQ(0, d.schichten.GetSize());
  EXPECT_EQ(0, d.lasten.GetSize());
  EXPECT_EQ(0, d.geom.gabionen.GetSize());
  // One annotation per tab, by key.
  const char* keys[] = {"var", "steu", "geom", "bome", "bowa", "last", "resu"};
  // ASSERT stops the test here when the number is wrong, because the loop below indexes seven
  // entries.
  ASSERT_EQ(7, d.m_Annotations.GetSize());
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(i, d.m_Annotations[i].tab);
    EXPECT_EQ(keys[i], d.m_Annotations[i].key);
  }
  // Every number evaluates through the position's parser.
  EXPECT_EQ(&d.m_Parser, d.geom.wand_hw.GetParser());
  EXPECT_EQ(&d.m_Parser, d.riss_fund.fcteff.GetParser());
}

TEST_F(KesuDataTest, ResetGivesTheStateOfANewWallAndKeepsDocumentProgramAndVariant) {
  CKesuData fresh;
  // The reset keeps program and variant, so the wall to compare with gets the same names by hand.
  // The variant matters for the comparison because saving treats G2 differently.
  fresh.m_strProgName = "KESU";
  fresh.m_strModuleName = "G1";
  CKesuData d;
  FillEverything(d);
  // An arbitrary number, not an open document. Sections passes the handle of its own Doc to Save,
  // and of this one just the value is compared.
  d.m_hDoc = 42;
  d.m_dVersion = 15.5;
  d.Reset();

  EXPECT_EQ(42, d.m_hDoc);
  EXPECT_EQ("KESU", d.m_strProgName);
  EXPECT_EQ("G1", d.m_strModuleName);
  EXPECT_EQ(15.5, d.m_dVersion);
  // The base part and the info values.
  EXPECT_EQ(-1, d.m_nSelectedResultSketch);
  EXPECT_TRUE(d.m_strResultMessage.IsEmpty());
  EXPECT_EQ(1, d.m_nPage);
  EXPECT_TRUE(d.m_strFreeText.IsEmpty());
  EXPECT_TRUE(d.m_strComment.IsEmpty());
  EXPECT_TRUE(d.m_strOwner.IsEmpty());
  EXPECT_TRUE(d.m_strCreationDate.IsEmpty());
  EXPECT_TRUE(d.m_strLastUser.IsEmpty());
  for (int value : {d.m_nErrors, d.m_nMaterialGroup, d.m_nNorm, d.m_nLaenderCode, d.m_nLKNorm, d.m_bIsTemplate}) {
    EXPECT_EQ(0, value);
  }
  EXPECT_FALSE(d.m_bBIM);
  CStringArray paths, freshPaths, descriptions, units;
  CArray<double, double> values;
  // Compares with what a new parser returns instead of with 0, so the check needs no assumption
  // about variables a new parser may already have. The h1 added by FillEverything must be gone.
  EXPECT_EQ(fresh.m_Parser.GetVariables(freshPaths, descriptions, units, values),
            d.m_Parser.GetVariables(paths, descriptions, units, values));
  // Members that no document holds.
  EXPECT_EQ(0, d.steu.perspektive3d.GetSize());
  for (int code : {d.steu.last, d.steu.beton, d.steu.grund}) EXPECT_EQ(-1, code);
  EXPECT_EQ(0, d.flast_tal.GetSize());
  EXPECT_EQ(0, d.flast_berg.GetSize());
  EXPECT_EQ(0, d.tlast.GetSize());
  EXPECT_EQ(0, d.llast.GetSize());
  EXPECT_EQ(0, d.results.list.items.GetSize());
  EXPECT_TRUE(d.results.list.text.IsEmpty());
  EXPECT_EQ(0.0, d.results.breite_gesamt);
  EXPECT_EQ(0.0, d.results.gleiten);
  EXPECT_EQ(0, d.results.gleiten_gabionen.GetSize());
  // The reset must drop the formula "h1*2" and still leave the number tied to this object's
  // parser; a number without it could not evaluate a formula typed in later.
  EXPECT_EQ(&d.m_Parser, d.zk.GetParser());
  EXPECT_FALSE(d.zk.IsFormula());
  // The way δ is typed in stays the user's choice.
  EXPECT_EQ(1, d.in_grad);
  // Everything else a document holds is as in a new wall.
  fresh.in_grad = d.in_grad;
  ExpectSameSections(Sections(fresh), Sections(d));
}

TEST_F(KesuDataTest, AssignmentCopiesTheInputAndResultsAndNothingElse) {
  CKesuData source;
  FillEverything(source);
  // Ties the source's numbers to its own parser. The call refills the parser from the printout
  // variables and so loses h1, which is why h1 is added again right after it and not before.
  source.UpdateVariables();
  source.m_Parser.AddVariable("h1", "Höhe", "m", 2.5);
  source.m_strProgName = "KESU";
  source.m_dVersion = 15.5;
  source.m_strPosDesc = "Quelle";
  source.m_hDoc = 42;
  source.m_LKData.lknorm = 5;

  CKesuData target;
  // The target gets values that differ from the source's, so the checks below can tell a member
  // that was kept from one that was copied: "ANDE" against "KESU", template flag 0 against 1, and
  // a note on another tab.
  target.m_strProgName = "ANDE";
  target.m_bIsTemplate = 0;
  target.SetAnnotation(1, "bleibt");
  target = source;

  // Not copied.
  EXPECT_EQ("ANDE", target.m_strProgName);
  EXPECT_EQ(0.0, target.m_dVersion);
  EXPECT_TRUE(target.m_strPosDesc.IsEmpty());
  EXPECT_EQ(0, target.m_hDoc);
  EXPECT_EQ(0, target.m_bIsTemplate);
  EXPECT_EQ(1, target.m_nPage);
  EXPECT_TRUE(target.m_strFreeText.IsEmpty());
  EXPECT_FALSE(target.m_bDickeLinie);
  EXPECT_TRUE(target.m_strResultMessage.IsEmpty());
  CString note;
  target.GetAnnotation(1, note);
  EXPECT_EQ("bleibt", note);
  target.GetAnnotation(2, note);
  EXPECT_TRUE(note.IsEmpty());
  EXPECT_EQ(0, target.m_LKData.lastfallTab.GetSize());
  // The source holds 5 here. The load combination data stays the target's own, although m_nLKNorm
  // is copied.
  EXPECT_NE(5, target.m_LKData.lknorm);

  // Copied: the variant, the info values but the template flag, the parser's
  // variables and every input.
  EXPECT_EQ("G1", target.m_strModuleName);
  EXPECT_EQ(source.m_strComment, target.m_strComment);
  EXPECT_EQ(source.m_strOwner, target.m_strOwner);
  EXPECT_EQ(3, target.m_nErrors);
  EXPECT_EQ(4, target.m_nMaterialGroup);
  EXPECT_EQ(30, target.m_nNorm);
  EXPECT_EQ(5, target.m_nLaenderCode);
  EXPECT_EQ(3, target.m_nLKNorm);
  EXPECT_TRUE(target.m_bBIM);
  double h1 = 0;
  // Works before UpdateVariables because assignment copies the parser's variables. The number 2.5
  // is exact in binary, so comparing with EXPECT_EQ is sound.
  EXPECT_TRUE(target.m_Parser.Evaluate("h1", &h1));
  EXPECT_EQ(2.5, h1);
  ASSERT_EQ(1, target.steu.perspektive3d.GetSize());
  EXPECT_EQ(1.5f, target.steu.perspektive3d[0]);
  EXPECT_EQ(30, target.steu.beton);
  EXPECT_EQ(1, target.flast_tal.GetSize());
  EXPECT_EQ(1, target.flast_berg.GetSize());
  EXPECT_EQ(1, target.tlast.GetSize());
  EXPECT_EQ(1, target.llast.GetSize());
  EXPECT_EQ(2.4, target.results.breite_gesamt);
  EXPECT_EQ(0.8, target.results.gleiten);
  EXPECT_EQ("Ergebnis", target.results.list.text);
  ASSERT_EQ(1, target.results.list.items.GetSize());
  EXPECT_EQ("a.rtf", target.results.list.items[0].rtfTip);
  EXPECT_EQ(1, target.results.gleiten_gabionen.GetSize());
  // The numbers keep the source's parser until the copy's variables are
  // updated.
  EXPECT_EQ(&source.m_Parser, target.zk.GetParser());
  EXPECT_EQ(&source.m_Parser, target.schichten[0].gamma.GetParser());
  target.UpdateVariables();
  EXPECT_EQ(&target.m_Parser, target.zk.GetParser());
  EXPECT_EQ(&target.m_Parser, target.schichten[0].gamma.GetParser());
  EXPECT_EQ(&target.m_Parser, target.geom.gabionen[0].breite.GetParser());

  // (Updating the variables refills the parser from the printout
  // variables, which the copy does not take over.)
  target.m_Parser.AddVariable("h1", "Höhe", "m", 2.5);
  // Assignment leaves these two out, so they are evened up by hand. The template flag is stored in
  // the "info" element, one of the sections compared next.
  target.m_strProgName = source.m_strProgName;
  target.m_bIsTemplate = source.m_bIsTemplate;
  ExpectSameSections(Sections(source), Sections(target));
}

TEST_F(KesuDataTest, AssigningAWallToItselfChangesNothing) {
  CKesuData d;
  FillEverything(d);
  const SavedSections before = Sections(d);
  // Going through a reference keeps compilers from warning about a plain self-assignment. The risk
  // under test is a copy that empties its lists or parser before reading from the source, which
  // here is the same object.
  CKesuData& same = d;
  d = same;
  // The value starts at 0, so if the self-assignment had cleared the parser and h1 could not be
  // evaluated, the comparison with 2.5 would fail.
  EXPECT_EQ(2.5, [&] {
    double value = 0;
    d.m_Parser.Evaluate("h1", &value);
    return value;
  }());
  EXPECT_EQ(1, d.flast_tal.GetSize());
  ExpectSameSections(before, Sections(d));
}

TEST_F(KesuDataTest, UpdateVariablesLetsTheFormulasSeeThePositionsVariables) {
  CKesuData d;
  kesutest::MakeCantileverWall(d, "G1");
  d.geom.wand_hw = "h*2";
  d.lasten[0].v = "h+1";
  d.bp = "h";
  d.UpdateVariables();
  // Added after UpdateVariables, which would have dropped it, and yet the formulas below see it:
  // they are evaluated when the value is asked for. With h = 1.5, "h*2" gives 3.0, "h+1" gives 2.5
  // and "h" gives 1.5.
  d.m_Parser.AddVariable("h", "", "m", 1.5);
  EXPECT_EQ(3.0, d.geom.wand_hw.GetValue());
  EXPECT_EQ(2.5, d.lasten[0].v.GetValue());
  EXPECT_EQ(1.5, d.bp.GetValue());
}

// ---- Reading and writing -----------------------------------------------------

class KesuDocumentTest : public KesuDataTest {
 protected:
  // A position document with the root's identification and an "info".
  static void Identify(const Doc& doc, const char* variant, const char* version = "16.00") {
    // Load takes the variant and the version from the root. The default 16.00 lies above 15.2, so
    // the current load list is read; a test of the old lists has to pass an earlier version.
    VAVIR_SetString(doc.Root(), "progname", "KESU");
    VAVIR_SetString(doc.Root(), "modulename", variant);
    VAVIR_SetString(doc.Root(), "version", version);
    doc.Make("info");
  }
};

TEST_F(KesuDocumentTest, EachExampleLoadsSavesAndLoadsAgainToTheSameDocument) {
  for (const char* variant : {"G1", "G2", "G3"}) {
    SCOPED_TRACE(variant);
    const std::string path = kesutest::ExamplePath(variant);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    Doc original(VAVIR_OpenDoc(path.c_str()));
    ASSERT_NE(0, original.Root());
    EXPECT_EQ(variant, CString(VAVIR_GetString(original.Root(), "modulename")));

    CKesuData first;
    first.Load(original.Handle());
    Doc saved;
    first.Save(saved.Handle());
    CKesuData second;
    second.Load(saved.Handle());
    Doc savedAgain;
    second.Save(savedAgain.Handle());

    // The first comparison holds when the example file already has the form that saving gives it.
    // After a change of the stored format the examples must be written anew, or this line fails.
    // The second comparison shows that another load and save adds nothing further.
    EXPECT_TRUE(FingerPrint(original.Root()) == FingerPrint(saved.Root()));
    EXPECT_TRUE(FingerPrint(saved.Root()) == FingerPrint(savedAgain.Root()));
    EXPECT_EQ(first.m_strModuleName, second.m_strModuleName);
  }
}

TEST_F(KesuDocumentTest, TheExamplesHoldTheirWalls) {
  CKesuData g1;
  Doc g1Doc(VAVIR_OpenDoc(kesutest::ExamplePath("G1").c_str()));
  g1.Load(g1Doc.Handle());
  EXPECT_EQ(3.0, g1.geom.wand_hw.GetValue());
  EXPECT_EQ(0, g1.berart);
  ASSERT_EQ(2, g1.schichten.GetSize());
  EXPECT_EQ("Sand, mitteldicht", g1.schichten[0].bez);
  EXPECT_EQ(2.0, g1.bome.tg.GetValue());
  ASSERT_EQ(2, g1.lasten.GetSize());
  EXPECT_EQ(10.0, g1.lasten[1].v.GetValue());
  EXPECT_EQ("C30/37", g1.mate.beton_wand_spez);

  CKesuData g2;
  Doc g2Doc(VAVIR_OpenDoc(kesutest::ExamplePath("G2").c_str()));
  g2.Load(g2Doc.Handle());
  // Type 3 belongs to G2 and type 5 to G3, the values that loading sets for these variants
  // whatever the document says. G1 above keeps its stored 0.
  EXPECT_EQ(3, g2.berart);

  CKesuData g3;
  Doc g3Doc(VAVIR_OpenDoc(kesutest::ExamplePath("G3").c_str()));
  g3.Load(g3Doc.Handle());
  EXPECT_EQ(5, g3.berart);
  ASSERT_EQ(3, g3.geom.gabionen.GetSize());
  // The first group lies on top, the widest stands on the ground.
  EXPECT_EQ(1.0, g3.geom.gabionen[0].breite.GetValue());
  EXPECT_EQ(2.0, g3.geom.gabionen[2].breite.GetValue());
}

// A result tree that the reader refuses (a series before its number of
// points) does not cut the loading short: the wall's input, the annotations
// and the colours after the results are read all the same, so that the next
// save does not write a half-read position over the document.
TEST_F(KesuDocumentTest, ARefusedResultTreeLeavesTheRestOfThePositionRead) {
  Doc doc(VAVIR_OpenDoc(kesutest::ExamplePath("G1").c_str()));
  ASSERT_NE(0, doc.Root());
  CKesuData whole;
  whole.Load(doc.Handle());
  whole.SetAnnotation(2, "Notiz");
  whole.Save(doc.Handle());
  const int colors = doc.Make("colors");
  VAVIR_SetInt(colors, "rgb6", 0x0000FF);
  // Read before the damage is added, so it holds what the damaged document should still give.
  CKesuData expected;
  expected.Load(doc.Handle());

  int result = doc.At("result");
  if (result == 0) result = doc.Make("result");
  const int damaged = VAVIR_AddChildElement(result, "entry");
  VAVIR_SetString(damaged, "title", "verdreht");
  const float values[] = {0, 1, 1, 2};
  // The order of these two calls is the damage: the series must be in the entry before
  // "dataLength" is. Exchanging them would take away what the test is about.
  VAVIR_SetBinData(damaged, "data", sizeof values, values, 1);
  VAVIR_SetInt(damaged, "dataLength", 2);

  const COLORREF savedColor = g_DrawingColors[1];
  // Loading the undamaged document has already put its colour into this global array. Clearing the
  // entry makes sure that the check at the end sees the work of the second load.
  g_DrawingColors[1] = 0;
  CKesuData loaded;
  EXPECT_NO_THROW(loaded.Load(doc.Handle()));
  ExpectSameSections(Sections(expected), Sections(loaded));
  CString note;
  loaded.GetAnnotation(2, note);
  EXPECT_EQ("Notiz", note);
  EXPECT_EQ(0x0000FFu, g_DrawingColors[1]);
  g_DrawingColors[1] = savedColor;
}

// Writes the example positions into the source tree's data/examples. Run
// with KESU_WRITE_EXAMPLES=1 after a change of what a position holds.
TEST_F(KesuDocumentTest, WriteExamples) {
  if (std::getenv("KESU_WRITE_EXAMPLES") == nullptr) GTEST_SKIP() << "KESU_WRITE_EXAMPLES is not set";
  std::filesystem::create_directories(std::filesystem::path(kesutest::ExamplePath("G1")).parent_path());
  for (const char* variant : {"G1", "G2", "G3"}) {
    const std::string path = kesutest::ExamplePath(variant);
    CKesuData data;
    kesutest::MakeExample(data, variant);
    // Loading a position prepares its load combinations as well. An example written without this
    // step could differ from what is saved after loading it, and the round-trip test compares the
    // whole tree.
    data.PrepareLoadCombinations();
    // This Doc is made for the path, which VAVIR_SaveDoc below then needs no more. The Doc objects
    // elsewhere hold a temporary document or take over a handle from VAVIR_OpenDoc.
    Doc doc(path.c_str());
    data.Save(doc.Handle());
    ASSERT_TRUE(VAVIR_SaveDoc(doc.Handle())) << path;
  }
}

TEST_F(KesuDocumentTest, ADocumentWithoutInputGivesTheResetDataAndTheBasePart) {
  Doc doc;
  Identify(doc, "G3");
  VAVIR_SetString(doc.At("info"), "comment", "nur Kopf");
  CKesuData d;
  // The object is full before loading, so the checks show that Load clears earlier input even when
  // the document has none to put in its place.
  FillEverything(d);
  d.Load(doc.Handle());
  EXPECT_EQ("G3", d.m_strModuleName);
  EXPECT_EQ("nur Kopf", d.m_strComment);
  // The variant's own type is not filled in without an input: G3 stays at 0 here, while a G3
  // document with a steu element gives 5.
  EXPECT_EQ(0, d.berart);
  EXPECT_EQ(0, d.schichten.GetSize());
  EXPECT_EQ(0.0, d.geom.wand_hw.GetValue());
  // Nothing says how δ is typed in: the earlier choice stays.
  EXPECT_EQ(1, d.in_grad);
  CKesuData fresh;
  fresh.m_strProgName = "KESU";
  fresh.m_strModuleName = "G3";
  fresh.m_strComment = "nur Kopf";
  fresh.in_grad = d.in_grad;
  ExpectSameSections(Sections(fresh), Sections(d));
}

TEST_F(KesuDocumentTest, EmptySectionsReadTheDefaultsOfTheTables) {
  Doc doc;
  Identify(doc, "G1");
  for (const char* section : {"input\\steu", "input\\ausg\\user", "input\\geom", "input\\bome", "input\\bowa\\bowagruppe",
                              "input\\last", "input\\teil", "input\\beme", "input\\expositionsklassen\\wand",
                              "input\\expositionsklassen\\fund", "input\\rissenachweis\\wand"}) {
    doc.Make(section);
  }
  // The one value stored in these sections. It lets the layer's gamma_feucht default be seen,
  // which is gamma less 10: 18 - 10 = 8.
  VAVIR_SetDouble(doc.At("input\\bowa\\bowagruppe"), "gamma", 18.0);
  CKesuData d;
  d.Load(doc.Handle());

  const CSteuValues& s = d.steu;
  EXPECT_EQ(1, s.bLastfall3);
  for (BOOL option : {s.bemassung2d, s.bemassung3d, s.lasten2d, s.lasten3d, s.hlasten2d, s.hlasten3d, s.vlasten2d,
                      s.vlasten3d, s.zlasten2d, s.zlasten3d, s.auflager2d, s.auflager3d, s.skizze2d, s.skizze3d,
                      s.erdreich2d, s.erdreich3d, s.grundwasser2d, s.grundwasser3d, s.schichten2d, s.schichten3d,
                      s.fundtransparent2d, s.fundtransparent3d}) {
    EXPECT_EQ(1, option);
  }
  // These options read as 0 when the attribute is absent, although a new wall starts some of them
  // at 1, for example koecherloch2d and skizzeresult_geom. They keep their 1 over a save because
  // the value is written out.
  for (BOOL option : {s.koecherloch2d, s.koecherloch3d, s.querschnittsverst2d, s.querschnittsverst3d,
                      s.skizzeresult_geom, s.skizzeresult_bome, s.skizzeresult_bewe, s.skizzeresult_stue,
                      s.skizzeresult_gebr, s.skizzeresult_stand, s.skizzeresult_beme, s.skizzeresult_spann_kopf,
                      s.skizzeresult_spann_fuss, s.skizzeresult_spann_mitte, s.skizzeresult_schub_kopf,
                      s.skizzeresult_schub_fuss, s.skizzeresult_schub_mitte, s.skizzeresult_druck_kopf,
                      s.skizzeresult_druck_fuss, s.skizzeresult_druck_mitte, s.skizzeresult_druck_zusatz,
                      s.skizzeresult_norm, s.skizzeresult_auflast}) {
    EXPECT_EQ(0, option);
  }
  EXPECT_EQ(1.0, s.schriftgrad2d);
  EXPECT_EQ(1.0, s.schriftgrad3d);
  EXPECT_FALSE(s.ausgabesw);
  EXPECT_EQ(0, s.perspektive3d.GetSize());
  EXPECT_EQ(-1, s.last);

  // Missing unit weights come from the catalogue's concrete, which is
  // looked up before the material names are checked: no concrete, no weight.
  EXPECT_EQ(0.0, d.geom.wand_spezgew.GetValue());
  EXPECT_EQ(0.0, d.geom.fund_spezgew.GetValue());
  // Plain attributes read as the document library gives them.
  EXPECT_EQ(0.0, d.bome.erdwiderstandprozent_gleit);
  // A missing code ends up as 20, and the test of the old soil codes turns a stored 1 into 21.
  // Both fit a shift of 20 applied to old codes.
  EXPECT_EQ(20, d.bome.dinart);
  EXPECT_EQ(0.0, d.bome.tg.GetValue());
  EXPECT_EQ(1, d.in_grad);
  ASSERT_EQ(1, d.schichten.GetSize());
  EXPECT_EQ(8.0, d.schichten[0].gamma_feucht.GetValue());
  // With no gamma_tal stored there is no weight to take 10 from, and the result is 0, not -10.
  EXPECT_EQ(0.0, d.tal.gamma_tal_feucht.GetValue());
  EXPECT_EQ(0, d.lasten.GetSize());
  EXPECT_TRUE(d.wand_beton.IsEmpty());
  EXPECT_EQ(0, d.riss_wand.last);
  EXPECT_EQ(0, d.riss_fund.last);
}

TEST_F(KesuDocumentTest, MissingUnitWeightsTakeTheConcretesWeightAndAStoredZeroStays) {
  CKesuData source;
  kesutest::MakeCantileverWall(source, "G1");
  Doc doc;
  source.Save(doc.Handle());
  const int geom = doc.At("input\\geom");
  // Removing the attribute and storing 0 are different cases. The wall's weight is absent and
  // becomes the 25.0 of its concrete C30/37; the foundation's 0 was stored by someone and must not
  // be replaced.
  VAVIR_DeleteAttr(geom, "wand_spezgew");
  VAVIR_SetDouble(geom, "fund_spezgew", 0.0);
  CKesuData d;
  d.Load(doc.Handle());
  EXPECT_EQ("C30/37", d.mate.beton_wand_spez);
  EXPECT_EQ(25.0, d.geom.wand_spezgew.GetValue());
  EXPECT_FALSE(d.geom.wand_spezgew.IsFormula());
  EXPECT_EQ(0.0, d.geom.fund_spezgew.GetValue());
}

TEST_F(KesuDocumentTest, BomeAndLayerDefaultsFollowTheirNeighbours) {
  struct Case {
    double tgv, tgh, expectedTg;
  };
  // A missing tg becomes the smaller of tgv and tgh: 1.5 and 2.0 give 1.5, equal values give that
  // value, and 3.0 with 2.5 gives 2.5. The rows cover each order and the tie.
  for (const Case& c : {Case{1.5, 2.0, 1.5}, Case{2.0, 2.0, 2.0}, Case{3.0, 2.5, 2.5}}) {
    Doc doc;
    Identify(doc, "G1");
    const int bome = doc.Make("input\\bome");
    VAVIR_SetDouble(bome, "tgv", c.tgv);
    VAVIR_SetDouble(bome, "tgh", c.tgh);
    CKesuData d;
    d.Load(doc.Handle());
    EXPECT_EQ(c.expectedTg, d.bome.tg.GetValue()) << c.tgv << " " << c.tgh;
  }
  // A stored "tg" is kept, also 0.
  Doc doc;
  Identify(doc, "G1");
  const int bome = doc.Make("input\\bome");
  VAVIR_SetDouble(bome, "tgv", 1.5);
  VAVIR_SetDouble(bome, "tg", 0.0);
  const int bowa = doc.Make("input\\bowa");
  // The default for gamma_tal_feucht is again the weight less 10, here 21 - 10 = 11.
  VAVIR_SetDouble(bowa, "gamma_tal", 21.0);
  VAVIR_SetInt(bowa, "in_grad", 0);
  const int soft = VAVIR_AddChildElement(bowa, "bowagruppe");
  // 6 - 10 would be negative, so the default stops at 0.
  VAVIR_SetDouble(soft, "gamma", 6.0);
  const int wet = VAVIR_AddChildElement(bowa, "bowagruppe");
  VAVIR_SetDouble(wet, "gamma", 18.0);
  // A stored 0 counts as input and stays. Were it taken for a missing value, this layer would get
  // 18 - 10 = 8.
  VAVIR_SetDouble(wet, "gamma_feucht", 0.0);
  CKesuData d;
  d.Load(doc.Handle());
  EXPECT_EQ(0.0, d.bome.tg.GetValue());
  EXPECT_EQ(11.0, d.tal.gamma_tal_feucht.GetValue());
  EXPECT_EQ(0, d.in_grad);
  ASSERT_EQ(2, d.schichten.GetSize());
  EXPECT_EQ(0.0, d.schichten[0].gamma_feucht.GetValue());
  EXPECT_EQ(0.0, d.schichten[1].gamma_feucht.GetValue());
}

TEST_F(KesuDocumentTest, VariantsKeepTheirCalculationType) {
  struct Case {
    const char* variant;
    int stored;
    int expected;
  };
  // G1 keeps 0, 1, 2 and 4. It falls back to 0 for 3 and 5, which belong to the other variants,
  // and for 7, which none of them uses. G2 ends with 3 and G3 with 5 whatever is stored. The
  // lower-case names show that the variant is compared without regard to case.
  const Case cases[] = {{"G1", 0, 0}, {"G1", 1, 1}, {"G1", 2, 2}, {"G1", 4, 4}, {"G1", 3, 0}, {"G1", 5, 0},
                        {"g1", 7, 0}, {"G2", 0, 3}, {"G2", 5, 3}, {"G3", 0, 5}, {"g3", 2, 5}};
  for (const Case& c : cases) {
    CKesuData source;
    kesutest::MakeCantileverWall(source, "G1");
    source.user.wandbemessung = source.user.rissewand = source.user.fundamentbemessung = TRUE;
    source.user.rissefund = source.user.listing_erddruck_wand = source.user.exposition = TRUE;
    source.ausg = source.user;
    Doc doc;
    source.Save(doc.Handle());
    // The wall is saved as G1 and turned into the variant afterwards, in the document. Saving it
    // as G2 would already clear the choices, and then nothing would show what loading does with
    // them.
    VAVIR_SetString(doc.Root(), "modulename", c.variant);
    VAVIR_SetInt(doc.At("input\\steu"), "berart", c.stored);
    CKesuData d;
    d.Load(doc.Handle());
    EXPECT_EQ(c.expected, d.berart) << c.variant << " " << c.stored;
    EXPECT_EQ(c.expected, d.steu.berart) << c.variant << " " << c.stored;
    // This comparison is case-sensitive, unlike the variant check on loading. A row with "g2"
    // would need a change here, or the wrong expectations would be used.
    const bool g2 = CString(c.variant) == "G2";
    EXPECT_EQ(g2 ? 0 : 1, d.user.wandbemessung) << c.variant;
    EXPECT_EQ(g2 ? 0 : 1, d.user.rissewand) << c.variant;
    EXPECT_EQ(g2 ? 0 : 1, d.user.fundamentbemessung) << c.variant;
    EXPECT_EQ(g2 ? 0 : 1, d.user.rissefund) << c.variant;
    EXPECT_EQ(g2 ? 0 : 1, d.user.listing_erddruck_wand) << c.variant;
    EXPECT_EQ(1, d.user.exposition) << c.variant;
    // What the output shows, and so the load combinations prepared on
    // reading: a gravity wall has no crack proofs, from the first on.
    EXPECT_EQ(g2 ? 0 : 1, d.ausg.rissewand) << c.variant;
    EXPECT_EQ(g2 ? 0 : 1, d.ausg.exposition) << c.variant;
    // Index 3 is switch 19, the one for the crack proofs, since the array starts at switch 16. It
    // follows ausg, so the output choices must be reduced for G2 before the combinations are
    // prepared.
    EXPECT_EQ(!g2, d.GetLKData()->nachweisSchalter[3]) << c.variant;
  }
}

TEST_F(KesuDocumentTest, SavingAGravityWallDropsTheWallsDesignFromTheOutput) {
  CKesuData d;
  kesutest::MakeCantileverWall(d, "G1");
  d.m_strModuleName = "G2";
  d.berart = 3;
  d.steu.berart = 0;  // the calculation control's type is the one written
  for (BOOL* choice : {&d.ausg.exposition, &d.ausg.schnittgroessen_wand, &d.ausg.wandbemessung, &d.ausg.rissewand,
                       &d.ausg.fundamentbemessung, &d.ausg.rissefund, &d.ausg.listing_erddruck_wand,
                       &d.ausg.listing_erddruck_boden}) {
    *choice = TRUE;
  }
  // Copied after the loop so that the user's choices and the output choices start out equal. Any
  // difference between them in the document then comes from saving.
  d.user = d.ausg;
  Doc doc;
  d.Save(doc.Handle());
  const int steu = doc.At("input\\steu");
  EXPECT_EQ(3, VAVIR_GetInt(steu, "berart"));
  const int ausg = doc.At("input\\ausg");
  for (const char* name : {"exposition", "schnittgroessen_wand", "wandbemessung", "rissewand", "fundamentbemessung",
                           "rissefund", "listing_erddruck_wand"}) {
    EXPECT_EQ(0, VAVIR_GetInt(ausg, name)) << name;
  }
  EXPECT_EQ(1, VAVIR_GetInt(ausg, "listing_erddruck_boden"));
  // Saving changes the object too, not just the document. Code that goes on using the data after a
  // save of a G2 wall sees the reduced output choices.
  EXPECT_EQ(0, d.ausg.wandbemessung);
  EXPECT_EQ(0, d.ausg.exposition);
  EXPECT_EQ(1, d.ausg.listing_erddruck_boden);
  // The user's choice loses only what a gravity wall never has.
  const int user = doc.At("input\\ausg\\user");
  EXPECT_EQ(1, VAVIR_GetInt(user, "exposition"));
  EXPECT_EQ(1, VAVIR_GetInt(user, "schnittgroessen_wand"));
  EXPECT_EQ(0, VAVIR_GetInt(user, "wandbemessung"));
  EXPECT_EQ(0, VAVIR_GetInt(user, "listing_erddruck_wand"));
}

TEST_F(KesuDocumentTest, TheControlValuesAndTheCalculationControlShareTheSteuElement) {
  CKesuData d;
  kesutest::MakeCantileverWall(d, "G1");
  // The control values get 4 and 0, the calculation control 2 and 1. Different numbers show which
  // side is written to the element they share: the document must hold 2 and 1, and after loading
  // steu.berart is 2 as well.
  d.steu.berart = 4;
  d.steu.lastfall = 0;
  d.berart = 2;
  d.lastfall = 1;
  d.nwstand = 3;
  d.erhstand = 1.5;
  d.nwwand = 2;
  d.erhwand = 0.25;
  d.kumlag = 1;
  d.steu.perspektive3d.Add(0.5f);
  d.steu.perspektive3d.Add(-2.0f);
  d.steu.skizzeresult_norm = 0;
  d.steu.koecherloch2d = 0;
  d.steu.schriftgrad3d = 0.75;
  Doc doc;
  d.Save(doc.Handle());
  const int steu = doc.At("input\\steu");
  EXPECT_EQ(2, VAVIR_GetInt(steu, "berart"));
  EXPECT_EQ(1, VAVIR_GetInt(steu, "lastfall"));
  // The view is stored as raw floats: two values of 4 bytes make 8.
  EXPECT_EQ(8, VAVIR_GetBinDataLength(steu, "perspektive3d"));
  // The norm codes are read from a "norm" element but not written, so one has to be added by hand
  // below to test the reading.
  EXPECT_EQ(0, VAVIR_FindFirstChild(steu, "norm"));

  CKesuData back;
  back.Load(doc.Handle());
  EXPECT_EQ(2, back.berart);
  EXPECT_EQ(2, back.steu.berart);
  EXPECT_EQ(1, back.lastfall);
  EXPECT_EQ(3, back.nwstand);
  EXPECT_EQ(1.5, back.erhstand);
  EXPECT_EQ(2, back.nwwand);
  EXPECT_EQ(0.25, back.erhwand);
  EXPECT_EQ(1, back.kumlag);
  ASSERT_EQ(2, back.steu.perspektive3d.GetSize());
  EXPECT_EQ(-2.0f, back.steu.perspektive3d[1]);
  EXPECT_EQ(0, back.steu.skizzeresult_norm);
  EXPECT_EQ(1, back.steu.skizzeresult_geom);
  EXPECT_EQ(0, back.steu.koecherloch2d);
  EXPECT_EQ(0.75, back.steu.schriftgrad3d);

  // A stored view shorter than one float is none; the norm codes are read.
  const unsigned char bytes[3] = {1, 2, 3};
  VAVIR_SetBinData(steu, "perspektive3d", 3, bytes, 1);
  const int norm = VAVIR_AddChildElement(steu, "norm");
  VAVIR_SetInt(norm, "beton", 30);
  VAVIR_SetInt(norm, "grund", 18);
  // Load-case mode 2 is read as 0.
  VAVIR_SetInt(steu, "lastfall", 2);
  // Loads into the same object a second time. It held two view values from the first load, so a
  // size of 0 also shows that old values do not survive an unusable entry.
  back.Load(doc.Handle());
  EXPECT_EQ(0, back.steu.perspektive3d.GetSize());
  EXPECT_EQ(30, back.steu.beton);
  EXPECT_EQ(18, back.steu.grund);
  EXPECT_EQ(-1, back.steu.last);
  EXPECT_EQ(0, back.lastfall);
}

TEST_F(KesuDocumentTest, OldSoilCodesAndTemplatesAreBroughtUpToDate) {
  struct Case {
    const char* setting;
    int isTemplate;
    int norm, lknorm;
  };
  // For a template the norm of the settings replaces the stored 7 and 4: "SIA" gives 12 and 2,
  // "ECNA" 30 and 3. The setting is matched without regard to case, as "ec" shows. An unknown
  // setting leaves 7 and 4 in place, and so does a position that is not a template.
  const Case cases[] = {{"DIN", 1, 1, 0}, {"ec", 1, 0, 3},  {"SIA", 1, 12, 2},
                        {"ECNA", 1, 30, 3}, {"XX", 1, 7, 4}, {"DIN", 0, 7, 4}};
  for (const Case& c : cases) {
    theRegSettings.defaultNorm = c.setting;
    Doc doc;
    Identify(doc, "G1");
    VAVIR_SetInt(doc.At("info"), "bIsTemplate", c.isTemplate);
    VAVIR_SetInt(doc.At("info"), "norm", 7);
    VAVIR_SetInt(doc.At("info"), "lknorm", 4);
    VAVIR_SetInt(doc.Make("input\\bome"), "dinart", 1);
    CKesuData d;
    d.Load(doc.Handle());
    EXPECT_EQ(c.norm, d.m_nNorm) << c.setting << c.isTemplate;
    EXPECT_EQ(c.lknorm, d.m_nLKNorm) << c.setting << c.isTemplate;
    EXPECT_EQ(21, d.bome.dinart);
  }
}

TEST_F(KesuDocumentTest, FilesBefore15_2HaveTheirOldLoadListsConverted) {
  Doc doc;
  // Version 15.10 lies before 15.2, the border from which the current load list counts.
  Identify(doc, "G1", "15.10");
  const int input = doc.Make("input");
  const int dropped = VAVIR_AddChildElement(doc.Make("input\\last"), "gruppe");
  // This entry sits in the current load list, which a file of this version should not have. Its lf
  // of 9 is used nowhere else, so it is easy to recognise if it turns up.
  VAVIR_SetInt(dropped, "lf", 9);
  const int flast = VAVIR_AddChildElement(input, "flast");
  for (int i = 1; i <= 2; ++i) {
    const int tal = VAVIR_AddChildElement(flast, "talgruppe");
    VAVIR_SetInt(tal, "lf", i);
    VAVIR_SetString(tal, "bez", i == 1 ? "Tal 1" : "Tal 2");
    VAVIR_SetDouble(tal, "last", 1.0 * i);
  }
  const int berg = VAVIR_AddChildElement(flast, "berggruppe");
  VAVIR_SetInt(berg, "lf", 3);
  VAVIR_SetDouble(berg, "last", 5.0);
  const int tela = VAVIR_AddChildElement(VAVIR_AddChildElement(input, "tlast"), "telagruppe");
  VAVIR_SetInt(tela, "lf", 4);
  VAVIR_SetString(tela, "bez", "Teilfläche");
  for (const auto& [name, value] : {std::pair{"v", 1.0}, {"h", 2.0}, {"a", 3.0}, {"b", 4.0}, {"t", 5.0}}) {
    VAVIR_SetDouble(tela, name, value);
  }
  const int lila = VAVIR_AddChildElement(VAVIR_AddChildElement(input, "llast"), "lilagruppe");
  VAVIR_SetInt(lila, "lf", 5);
  for (const auto& [name, value] : {std::pair{"v", 6.0}, {"h", 7.0}, {"m", 8.0}, {"x", 9.0}, {"y", 10.0}}) {
    VAVIR_SetDouble(lila, name, value);
  }
  // Stands beside the attribute v = 6.0 written above. The formula also gives 6, so the value
  // alone would not prove that the expression was taken over; the IsFormula check does that.
  VAVIR_SetString(VAVIR_AddChildElement(lila, "v"), "exp", "2*3");  // a formula stays one

  CKesuData d;
  d.Load(doc.Handle());
  ASSERT_EQ(5, d.lasten.GetSize());
  // The converted loads come in the order valley, hill, partial and line loads. Area loads get art
  // 1, partial loads 2 and line loads 3; the hill side is seite 1. The lf values were given out in
  // the same order, so load i must have lf = i + 1.
  const int arts[] = {1, 1, 1, 2, 3};
  const int sides[] = {0, 0, 1, 0, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(arts[i], d.lasten[i].art) << i;
    EXPECT_EQ(sides[i], d.lasten[i].seite) << i;
    EXPECT_EQ(i + 1, d.lasten[i].lf) << i;
  }
  EXPECT_EQ("Tal 2", d.lasten[1].bez);
  EXPECT_EQ(2.0, d.lasten[1].v.GetValue());
  EXPECT_EQ(5.0, d.lasten[2].v.GetValue());
  const CKesuData::CWallLoad& partial = d.lasten[3];
  EXPECT_EQ("Teilfläche", partial.bez);
  EXPECT_EQ(1.0, partial.v.GetValue());
  EXPECT_EQ(2.0, partial.h.GetValue());
  // The old names a, b and t end up in x, b and y, so 3, 4 and 5 are expected there. The distinct
  // numbers would expose two fields being exchanged.
  EXPECT_EQ(3.0, partial.x.GetValue());
  EXPECT_EQ(4.0, partial.b.GetValue());
  EXPECT_EQ(5.0, partial.y.GetValue());
  EXPECT_EQ(0.0, partial.m.GetValue());
  const CKesuData::CWallLoad& line = d.lasten[4];
  EXPECT_TRUE(line.v.IsFormula());
  EXPECT_EQ(6.0, line.v.GetValue());
  EXPECT_EQ(7.0, line.h.GetValue());
  EXPECT_EQ(8.0, line.m.GetValue());
  EXPECT_EQ(9.0, line.x.GetValue());
  EXPECT_EQ(10.0, line.y.GetValue());
  EXPECT_EQ(0.0, line.b.GetValue());
  EXPECT_EQ(&d.m_Parser, line.v.GetParser());
  // The old lists must be empty after the conversion. Their loads now live in lasten, and keeping
  // both would hold the same load twice.
  EXPECT_EQ(0, d.flast_tal.GetSize());
  EXPECT_EQ(0, d.flast_berg.GetSize());
  EXPECT_EQ(0, d.tlast.GetSize());
  EXPECT_EQ(0, d.llast.GetSize());

  // The converted position is written as a current one.
  Doc saved;
  d.Save(saved.Handle());
  EXPECT_EQ(0, saved.At("input\\flast"));
  EXPECT_EQ(0, saved.At("input\\tlast"));
  EXPECT_EQ(0, saved.At("input\\llast"));

  // From 15.2 on the load list is read and the old lists are ignored.
  VAVIR_SetString(doc.Root(), "version", "15.20");
  d.Load(doc.Handle());
  ASSERT_EQ(1, d.lasten.GetSize());
  EXPECT_EQ(9, d.lasten[0].lf);
}

TEST_F(KesuDocumentTest, ListsKeepTheirOrderAndFormulasTheirText) {
  CKesuData d;
  kesutest::MakeGabionWall(d);
  d.geom.gabionen[1].hoehe = "0,5*2";
  // The semicolon separates the arguments and the comma is the decimal sign, so this is the larger
  // of 25 and 27.5. A reader that took the comma for a separator would not arrive at 27.5.
  d.schichten[1].phi = "max(25;27,5)";
  CKesuData::CWallLoad line;
  line.lf = 3;
  line.art = CKesuData::kLineLoad;
  line.bez = "Geländer";
  line.h = 1.0;
  line.y = 1.1;
  line.m = 0.5;
  line.x = 0.2;
  line.b = 0.1;
  // The gabion wall brings two loads of its own, so this one becomes index 2. Finding it there
  // after loading shows that the order is kept.
  d.lasten.Add(line);
  Doc doc;
  d.Save(doc.Handle());
  CKesuData back;
  back.Load(doc.Handle());
  ASSERT_EQ(3, back.geom.gabionen.GetSize());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i + 1, back.geom.gabionen[i].gruppe);
  EXPECT_EQ("G2", back.geom.gabionen[1].kurz);
  EXPECT_TRUE(back.geom.gabionen[1].hoehe.IsFormula());
  EXPECT_EQ(1.0, back.geom.gabionen[1].hoehe.GetValue());
  ASSERT_EQ(2, back.schichten.GetSize());
  EXPECT_EQ("UL", back.schichten[1].kurz);
  EXPECT_EQ(27.5, back.schichten[1].phi.GetValue());
  ASSERT_EQ(3, back.lasten.GetSize());
  const CKesuData::CWallLoad& l = back.lasten[2];
  EXPECT_EQ(3, l.lf);
  EXPECT_EQ(CKesuData::kLineLoad, l.art);
  EXPECT_EQ("Geländer", l.bez);
  EXPECT_EQ(1.0, l.h.GetValue());
  EXPECT_EQ(1.1, l.y.GetValue());
  EXPECT_EQ(0.5, l.m.GetValue());
  EXPECT_EQ(0.2, l.x.GetValue());
  EXPECT_EQ(0.1, l.b.GetValue());
  EXPECT_EQ(0, l.seite);
}

TEST_F(KesuDocumentTest, ExposureValuesNeedTheWallsElement) {
  CKesuData d;
  kesutest::MakeCantileverWall(d, "G1");
  Doc doc;
  d.Save(doc.Handle());
  CKesuData back;
  back.Load(doc.Handle());
  EXPECT_EQ(4, back.expo_wand.m_nXC);
  EXPECT_EQ(1, back.expo_wand.m_nXF);
  EXPECT_EQ(2, back.expo_fund.m_nXC);
  EXPECT_EQ("C30/37", back.wand_beton);
  EXPECT_EQ(4.6, back.wand_cnom);
  EXPECT_EQ(0.3, back.wand_riss);
  EXPECT_EQ("C25/30", back.fund_beton);
  EXPECT_EQ(5.7, back.fund_cnom);
  EXPECT_EQ(1, back.riss_wand.last);
  EXPECT_EQ(12.0, back.riss_wand.stabdurchmessergeschaetzt.GetValue());
  EXPECT_EQ(14.0, back.riss_fund.stabdurchmessergeschaetzt.GetValue());

  // Without the wall's element the foundation keeps only its classes.
  VAVIR_DeleteElement(doc.At("input\\expositionsklassen\\wand"));
  // The crack values of wall and foundation are read independently of each other: without this
  // element the foundation falls back to 0 and the wall keeps its values. The exposure section
  // differs, as the foundation's concrete, cover and crack width there depend on the wall's
  // element.
  VAVIR_DeleteElement(doc.At("input\\rissenachweis\\fund"));
  back.Load(doc.Handle());
  EXPECT_EQ(0, back.expo_wand.m_nXC);
  EXPECT_EQ(2, back.expo_fund.m_nXC);
  EXPECT_TRUE(back.wand_beton.IsEmpty());
  EXPECT_TRUE(back.fund_beton.IsEmpty());
  EXPECT_EQ(0.0, back.fund_cnom);
  EXPECT_EQ(0.0, back.fund_riss);
  EXPECT_EQ(1, back.riss_wand.last);
  EXPECT_EQ(0, back.riss_fund.last);
  EXPECT_EQ(0.0, back.riss_fund.stabdurchmessergeschaetzt.GetValue());
}

// Loading keeps a class that no catalogue holds and of which the position
// carries no copy: the position written back still names it, and the check
// before calculating refuses it. Only an empty name takes the catalogue's
// first entry.
TEST_F(KesuDocumentTest, AnUnknownMaterialIsKeptAndRefusedAnEmptyOneTakesTheFirst) {
  using M = CKesuData::CMateValues;
  struct Case {
    const char* key;
    const char* stored;
    // A pointer to a member, so that a table row can say which material name it is about. It is
    // applied below with back.mate.*c.name.
    CString M::*name;
    const char* loaded;
    const char* refused;  // the check's message, or nullptr
  };
  // The first two rows name unknown classes, which stay and lead to a message. The last two show
  // that a single blank counts as empty just like "", and that concrete and reinforcement take the
  // first entry of their own catalogue lists, C12/15 and B500A.
  const Case cases[] = {
      {"beton_wand", "C77/77", &M::beton_wand_spez, "C77/77",
       "Beton der Wand \"C77/77\" ist nicht im Materialkatalog (Normalbeton, EC2 NA (DE))"},
      {"betonstahl_fundament", "B999", &M::stahl_fund_spez, "B999",
       "Betonstahl des Fundaments \"B999\" ist nicht im Materialkatalog (Betonstahl, EC2 NA (DE))"},
      {"beton_wand", "", &M::beton_wand_spez, "C12/15", nullptr},
      {"betonstahl_wand", " ", &M::stahl_wand_spez, "B500A", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " \"" + c.stored + "\"");
    CKesuData d;
    kesutest::MakeCantileverWall(d, "G1");
    Doc doc;
    d.Save(doc.Handle());
    const int reference = doc.At((std::string("input\\mate\\") + c.key).c_str());
    VAVIR_SetString(reference, "spez", c.stored);
    // A saved position carries copies of its materials. As long as a copy is there the class would
    // not be without a source, so the copies go before loading.
    VAVIR_DeleteAllElements(reference, "objekt");
    CKesuData back;
    back.Load(doc.Handle());
    EXPECT_EQ(c.loaded, back.mate.*c.name);
    EXPECT_EQ("C25/30", back.mate.beton_fund_spez);

    Doc again;
    back.Save(again.Handle());
    EXPECT_STREQ(c.loaded, VAVIR_GetString(again.At((std::string("input\\mate\\") + c.key).c_str()), "spez"));
    CPlauCtrlV2 messages;
    // The check must pass exactly in the rows without a message. One message is expected for a
    // refused row, so the other materials must not be reported along with it.
    EXPECT_EQ(c.refused == nullptr, back.CheckInputDetailed(&messages, 0));
    if (c.refused != nullptr) {
      ASSERT_EQ(1, messages.GetCount());
      EXPECT_EQ(c.refused, messages.GetMessage(0).text);
    }
  }
}

// A standard catalogue that cannot be read gives no material object. Saving
// the position, once or again, keeps the copies of the objects it carries,
// a class only the position holds among them, in every variant.
TEST_F(KesuDocumentTest, ADamagedCatalogueKeepsThePositionsMaterialCopiesOnEverySave) {
  const std::vector<kesutest::CatalogueDamage> damages = kesutest::CatalogueDamages();
  // The copies of a saved position: each reference's object name and its
  // properties.
  auto copies = [](int mate) {
    // Writes one text line per material object. The count of line ends further down is therefore
    // the number of objects, and comparing two texts compares names, properties and their order.
    std::string text;
    for (int reference = VAVIR_GetFirstChild(mate); reference; reference = VAVIR_GetNextChild(reference)) {
      for (int object = VAVIR_FindFirstChild(reference, "objekt"); object;
           object = VAVIR_FindNextChild(object, "objekt")) {
        text += std::string(VAVIR_GetString(object, "Name")) + ":";
        for (int p = VAVIR_FindFirstChild(object, "Eigenschaft"); p; p = VAVIR_FindNextChild(p, "Eigenschaft"))
          text += std::string(VAVIR_GetString(p, "Kurzname")) + "=" + VAVIR_GetString(p, "Wert01") + ";";
        text += "\n";
      }
    }
    return text;
  };
  for (const char* variant : {"G1", "G2", "G3"}) {
    Doc example(VAVIR_OpenDoc(kesutest::ExamplePath(variant).c_str()));
    // The wall's concrete as a class only this position holds.
    const int wall = example.At("input\\mate\\beton_wand");
    // The reference and the copy it carries need the same new name; with just one of them changed,
    // the copy would no longer belong to the reference.
    VAVIR_SetString(wall, "spez", "C31/38 Werk");
    VAVIR_SetString(VAVIR_FindFirstChild(wall, "objekt"), "Name", "C31/38 Werk");
    const std::string carried = copies(example.At("input\\mate"));
    ASSERT_EQ(4, std::count(carried.begin(), carried.end(), '\n')) << carried;
    ASSERT_NE(std::string::npos, carried.find("C31/38 Werk:")) << carried;
    for (const auto& damage : damages) {
      SCOPED_TRACE(std::string(variant) + ", catalogue " + damage.what);
      postest::TempTree tree;
      // A damage without content creates no file, which gives the case of a catalogue that is
      // missing altogether.
      if (damage.content) tree.File("Stoffe/Standard.xml", *damage.content);
      {
        postest::ScopedEnv root("KESU_ROOT", tree.Root());
        // Switching the standard catalogue off and on makes the handler read it again, now below
        // the root of the temporary tree. The environment variable must be set before this.
        g_MateHandler.EnableStandardDb(FALSE);
        g_MateHandler.EnableStandardDb(TRUE);
        ASSERT_FALSE(g_MateHandler.GetStandardFault().IsEmpty());
        Doc doc;
        // A fresh document for each kind of damage, filled from the unsaved example. Saving
        // changes the document it writes to, so working on the example itself would pass the
        // result of one round on to the next.
        VAVIR_CloneElementTree(example.At("info"), doc.Root());
        VAVIR_CloneElementTree(example.At("input"), doc.Root());
        for (const char* name : {"progname", "modulename", "version"})
          VAVIR_SetString(doc.Root(), name, VAVIR_GetString(example.Root(), name));
        CKesuData data;
        data.Load(doc.Handle());
        data.Save(doc.Handle());
        EXPECT_EQ(carried, copies(doc.At("input\\mate")));
        // The second save writes over what the first one left behind. Copies that survive the
        // first save just because they were still in the document would be lost here.
        data.Save(doc.Handle());
        EXPECT_EQ(carried, copies(doc.At("input\\mate")));
      }
      // Runs after the inner block has ended and KESU_ROOT has its earlier value again, so the
      // handler reads the regular catalogue. Inside the block it would pick up the damaged one
      // once more.
      g_MateHandler.EnableStandardDb(FALSE);
      g_MateHandler.EnableStandardDb(TRUE);
    }
  }
  ASSERT_TRUE(g_MateHandler.GetStandardFault().IsEmpty());
}

// Loading a gabion wall names the soil tab "Bodenaufbau"; the next
// cantilever wall gets its own caption back.
TEST_F(KesuDocumentTest, TheSoilTabCaptionFollowsTheVariantOfEveryLoad) {
  // The hooks are plain function pointers, and a lambda converts to one only when it captures
  // nothing. What they record therefore has to be reachable through static variables.
  static std::vector<std::pair<int, std::string>> captions;
  captions.clear();
  CKesuData::s_pfnSetTabCaption = [](CKesuDlg*, int tab, const CString& caption) {
    captions.emplace_back(tab, static_cast<LPCSTR>(caption));
  };
  int restored = 0;
  static int* restoredCount = &restored;
  CKesuData::s_pfnRestoreView3D = [](CKesuPreviewDlg*) { ++*restoredCount; };

  CKesuData d;
  for (const char* variant : {"G3", "G1"}) {
    Doc doc;
    Identify(doc, variant);
    doc.Make("input");
    d.Load(doc.Handle());  // no main dialog: nothing to rename
  }
  EXPECT_TRUE(captions.empty());
  EXPECT_EQ(0, restored);

  // Two different addresses serve as dialog pointers. The hooks of this test do not look at them,
  // and the test itself just compares the pointer; nothing here may call into a dialog.
  alignas(8) char dialogs[2] = {};
  d.SetMainDlg(reinterpret_cast<CKesuDlg*>(&dialogs[0]));
  d.SetPreviewDlg(reinterpret_cast<CKesuPreviewDlg*>(&dialogs[1]));
  for (const char* variant : {"G3", "G1", "G2"}) {
    Doc doc;
    Identify(doc, variant);
    doc.Make("input");
    d.Load(doc.Handle());
  }
  // One entry for each load, also for G2, whose caption equals the one before. Tab 4 is "bowa" in
  // the order of the annotation keys.
  const std::vector<std::pair<int, std::string>> expected = {
      {4, "Bodenaufbau"}, {4, "Boden- und Wandaufbau"}, {4, "Boden- und Wandaufbau"}};
  EXPECT_EQ(expected, captions);
  EXPECT_EQ(3, restored);
  EXPECT_EQ(reinterpret_cast<CKesuDlg*>(&dialogs[0]), d.GetMainDlg());
}

// ---- Operations ----------------------------------------------------------------

TEST_F(KesuDataTest, LoadCombinationsArePreparedFromTheWallsOptions) {
  struct Case {
    int lastfall;
    bool accidental;
    int norm, lknorm;
    BOOL crackWall, crackFoundation;
  };
  // The three rows vary load-case mode, accidental action, norm, lknorm and crack proofs. In the
  // first, lastfall 1 must turn on switches 24 and 27 and turn off 23 and 26, the accidental
  // action sets 25 and 28, norm 12 sets 20, and lknorm 3 sets 22 and clears 29.
  const Case cases[] = {{1, true, 12, 3, FALSE, FALSE}, {0, false, 30, 0, TRUE, FALSE}, {1, false, 0, 3, FALSE, TRUE}};
  for (const Case& c : cases) {
    CKesuData d;
    d.lastfall = c.lastfall;
    d.m_nNorm = c.norm;
    d.m_nLKNorm = c.lknorm;
    d.ausg.rissewand = c.crackWall;
    d.ausg.rissefund = c.crackFoundation;
    CLKData& lk = d.m_LKData;
    CLKData::LK_EinwType einw;
    einw.einw = 1;
    // Group 3 is what makes the action accidental for the preparation; group 1 leaves switches 25
    // and 28 off.
    einw.indexGruppeHHHH = c.accidental ? 3 : 1;
    lk.einwTab.Add(einw);
    // The settings are first put to the opposite of what is expected, so a value that is right
    // afterwards was set by PrepareLoadCombinations and was not there by chance.
    lk.modus = 1;
    lk.mitLastfallZuordnung = lk.zeigeKLED = lk.zeigeNichtAufteilen = true;
    lk.mitAlternativLasten = lk.protokollGammaPsi = false;
    for (bool& proof : lk.nachweisSchalter) proof = !proof;
    // Indices 2, 14 and 15 are switches 18, 30 and 31. The preparation must leave them alone, so
    // their flipped values are kept for the comparison.
    const bool untouched[] = {lk.nachweisSchalter[2], lk.nachweisSchalter[14], lk.nachweisSchalter[15]};

    d.PrepareLoadCombinations();
    EXPECT_EQ(c.lknorm, lk.lknorm);
    EXPECT_TRUE(lk.normGewaehlt);
    EXPECT_EQ(3, lk.modus);
    EXPECT_FALSE(lk.mitLastfallZuordnung);
    EXPECT_FALSE(lk.zeigeKLED);
    EXPECT_FALSE(lk.zeigeNichtAufteilen);
    EXPECT_TRUE(lk.mitAlternativLasten);
    EXPECT_TRUE(lk.protokollGammaPsi);
    const bool* s = lk.nachweisSchalter - 16;  // s[n] is switch n
    EXPECT_TRUE(s[16]);
    EXPECT_TRUE(s[17]);
    EXPECT_EQ(untouched[0], s[18]);
    // One of the two crack proofs is enough to turn this switch on, as the second row (wall) and
    // the third row (foundation) show.
    EXPECT_EQ(c.crackWall || c.crackFoundation, s[19]);
    EXPECT_EQ(c.norm == 12, s[20]);
    EXPECT_FALSE(s[21]);
    EXPECT_EQ(c.lknorm == 3, s[22]);
    EXPECT_EQ(c.lastfall == 0, s[23]);
    EXPECT_EQ(c.lastfall == 1, s[24]);
    EXPECT_EQ(c.accidental, s[25]);
    EXPECT_EQ(c.lastfall == 0, s[26]);
    EXPECT_EQ(c.lastfall == 1, s[27]);
    EXPECT_EQ(c.accidental, s[28]);
    EXPECT_EQ(c.lknorm != 3, s[29]);
    EXPECT_EQ(untouched[1], s[30]);
    EXPECT_EQ(untouched[2], s[31]);
  }
}

TEST_F(KesuDataTest, TheDefaultEffectiveTensileStrengthIsTheConcretesFctmButAtLeast3) {
  CKesuData d;
  d.m_nNorm = 0;  // EC2
  EXPECT_EQ(3.0, d.GetDefaultFctEff("Normalbeton", "C25/30"));  // fctm 2.6
  // For fck = 35 the formula gives 0.30 * 35^(2/3) = 0.30 * 10.70 = 3.21. That is above the lower
  // limit of 3, so the value of the concrete is used; the 2.6 of C25/30 is raised to 3.
  EXPECT_NEAR(3.21, d.GetDefaultFctEff("Normalbeton", "C35/45"), 0.001);  // 0.30 fck^(2/3)
  // A class that the catalogue does not know, like an empty name below, gives the lower limit and
  // no error.
  EXPECT_EQ(3.0, d.GetDefaultFctEff("Normalbeton", "C99/999"));
  EXPECT_EQ(3.0, d.GetDefaultFctEff("", ""));
}

TEST_F(KesuDataTest, TextsOfTheWallDataAreTranslatedInTheirContext) {
  EXPECT_EQ("Bodenaufbau", KesuTranslate("Bodenaufbau"));
  CKesuData d;
  // Lower case on purpose: the caption has to recognise the gabion variant in either spelling, as
  // loading does.
  d.m_strModuleName = "g3";
  EXPECT_EQ("Bodenaufbau", d.GetSoilTabCaption());
  d.m_strModuleName = "G2";
  EXPECT_EQ("Boden- und Wandaufbau", d.GetSoilTabCaption());
}

}  // namespace
