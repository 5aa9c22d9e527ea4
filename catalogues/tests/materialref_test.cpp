// Material references in position documents: writing with the embedded
// catalogue object, reading back, the import of embedded objects into the
// user catalogue and the name check against the catalogues.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogueTestEnv.h"
#include "MateHandler.h"
#include "MaterialRef.h"
#include "VAVIR.h"
#include "kesupath.h"
#include "msgbox.h"
#include "windows.h"

namespace {

// Each test gets a new position document on top of the catalogues that CatalogueTest sets up, with
// one "mate" element under its root. WriteMaterialRef puts references below that element under a
// key such as "beton_wand"; the helpers go from the key to the reference and on to its "objekt"
// child, the embedded copy. The tests change that copy in place, call ReadMaterialRef and then
// look at the scripted message boxes, at g_MateHandler and at the user catalogue's file.
class MaterialRefTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    folder_ = MakeTestFolder();
    // The file name matters: a copy made for a differing object is named after the document, so
    // "Wand 1.csx" leads to "C30/37 Sonder(Wand 1)".
    doc_ = VAVIR_CreateDoc(KesuToWindowsPath((folder_ + "/Wand 1.csx").c_str()).c_str());
    mate_ = VAVIR_AddChildElement(VAVIR_GetRootElement(doc_), "mate");
  }
  void TearDown() override {
    VAVIR_CloseDoc(doc_);
    CatalogueTest::TearDown();
  }

  // Gives the first match or 0. A second reference under the same key would go unseen, so a test
  // for duplicates needs VAVIR_FindNextChild as well.
  int Reference(const char* key) const { return VAVIR_FindFirstChild(mate_, key); }
  // A result of 0 does not tell whether the reference itself exists; where that matters, read one
  // of its attributes first.
  int Embedded(const char* key) const { return VAVIR_FindFirstChild(Reference(key), "objekt"); }
  static std::string Attr(int element, const char* name) { return VAVIR_GetString(element, name); }
  // Keeps document order and repeated names, so that a comparison covers both, as with {"gamma",
  // "gamma"}.
  static std::vector<std::string> PropertyNames(int element) {
    std::vector<std::string> names;
    for (int p = VAVIR_FindFirstChild(element, "Eigenschaft"); p != 0; p = VAVIR_FindNextChild(p, "Eigenschaft"))
      names.push_back(VAVIR_GetString(p, "Kurzname"));
    return names;
  }
  // Writes a reference to C30/37 under EC2 whose embedded copy is renamed
  // to `name` (a concrete the catalogues lack) with the given unit weight.
  void WriteForeignConcrete(const char* key, const char* name, const char* gamma) {
    // Written under a known name first, because the writer embeds a copy only of an object it can
    // find; the foreign name would give a reference without "objekt".
    WriteMaterialRef(mate_, key, "Beton", "Normalbeton", "C30/37", 0, "");
    const int reference = Reference(key);
    // The name stands in the reference and in the copy. Both are changed, so that they still speak
    // of the same object.
    VAVIR_SetString(reference, "spez", name);
    const int embedded = VAVIR_FindFirstChild(reference, "objekt");
    VAVIR_SetString(embedded, "Name", name);
    // Only the weight changes. The other values stay those of C30/37, which is why an imported
    // object later shows fck 30.
    VAVIR_SetString(VAVIR_FindFirstChildWithAttr(embedded, "Kurzname", "gamma"), "Wert01", gamma);
  }

  std::string folder_;
  int doc_ = 0;
  int mate_ = 0;
};

TEST_F(MaterialRefTest, ReferenceIsWrittenWithTheCatalogueObjectAndReadBack) {
  // Code 1 selects DIN 1045-1; the empty last argument leaves the norm to the code.
  WriteMaterialRef(mate_, "beton_wand", "Beton", "Normalbeton", "C30/37", 1, "");
  const int reference = Reference("beton_wand");
  ASSERT_NE(0, reference);
  EXPECT_EQ("Beton", Attr(reference, "kategorie"));
  EXPECT_EQ("Normalbeton", Attr(reference, "gruppe"));
  EXPECT_EQ("C30/37", Attr(reference, "spez"));
  EXPECT_EQ("DIN 1045-1", Attr(reference, "din"));
  const int embedded = Embedded("beton_wand");
  EXPECT_EQ("C30/37", Attr(embedded, "Name"));
  // The object's own properties first, then the group's unit weight.
  EXPECT_EQ((std::vector<std::string>{"fck", "fcm", "fctm", "Ecm", "gamma"}), PropertyNames(embedded));
  const int fctm = VAVIR_FindFirstChildWithAttr(embedded, "Kurzname", "fctm");
  // The value is the formula's result for fck = 30: 0.30 * 30^(2/3) = 0.30 * 9.6549 = 2.89647. The
  // copy carries both.
  EXPECT_EQ("2.89647", Attr(fctm, "Wert01"));
  EXPECT_EQ("0.30*fck^(2/3)", Attr(fctm, "Formel"));

  // Written again: refreshed, one embedded object.
  WriteMaterialRef(mate_, "beton_wand", "Beton", "Normalbeton", "C35/45", 1, "");
  // The same handle comes back, so the second write works on the existing element. The two checks
  // that follow rule out a second reference and a second copy.
  EXPECT_EQ(reference, Reference("beton_wand"));
  EXPECT_EQ(0, VAVIR_FindNextChild(Reference("beton_wand"), "beton_wand"));
  EXPECT_EQ(0, VAVIR_FindNextChild(Embedded("beton_wand"), "objekt"));
  EXPECT_EQ("C35/45", Attr(Embedded("beton_wand"), "Name"));

  // Through the file and back.
  ASSERT_TRUE(VAVIR_SaveDoc(doc_));
  // A document of its own, closed at the end of the test; doc_ stays open until TearDown.
  const int reopened = VAVIR_OpenDoc(VAVIR_GetCompleteFileName(doc_));
  ASSERT_NE(0, reopened);
  const int mate = VAVIR_FindFirstChild(VAVIR_GetRootElement(reopened), "mate");
  // The "x" makes an output that was never assigned visible.
  CString kat = "x", gruppe = "x", spez = "x", din = "x";
  KesuScriptedMessageBoxes boxes;
  ReadMaterialRef(mate, "beton_wand", &kat, &gruppe, &spez, &din, TRUE);
  EXPECT_TRUE(boxes.Boxes().empty());  // the standard catalogue has it
  EXPECT_STREQ("Beton", kat);
  EXPECT_STREQ("Normalbeton", gruppe);
  EXPECT_STREQ("C35/45", spez);
  EXPECT_STREQ("DIN 1045-1", din);
  // Only the wanted texts; a missing reference changes nothing.
  CString onlySpez = "x";
  ReadMaterialRef(mate, "beton_wand", nullptr, nullptr, &onlySpez, nullptr, FALSE);
  EXPECT_STREQ("C35/45", onlySpez);
  ReadMaterialRef(mate, "beton_fundament", &kat, &gruppe, &spez, &din, TRUE);
  EXPECT_STREQ("Beton", kat);
  EXPECT_STREQ("C35/45", spez);
  VAVIR_CloseDoc(reopened);
}

TEST_F(MaterialRefTest, NormComesFromTheCodeOrTheGivenText) {
  struct Case {
    int code;
    const char* text;
    const char* din;
    const char* objekt;
  };
  // One reference is rewritten for all rows, so each row after the first also checks that the
  // former norm is replaced. With code -1 the text itself is the norm and is stored as given.
  const Case cases[] = {
      {0, "", "EC2", "C30/37"},          {1, "", "DIN 1045-1", "C30/37"},
      {30, "", "EC2 NA (DE)", "C30/37"}, {12, "", "SIA 262:2003", "C30/37"},
      {-1, "DIN 1045-I", "DIN 1045-I", "C30/37"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.din);
    WriteMaterialRef(mate_, "beton_wand", "Beton", "Normalbeton", "C30/37", c.code, c.text);
    EXPECT_EQ(c.din, Attr(Reference("beton_wand"), "din"));
    EXPECT_EQ(c.objekt, Attr(Embedded("beton_wand"), "Name"));
  }
}

TEST_F(MaterialRefTest, EmptyNamesAreFilledInTheDocumentOnly) {
  CString kat, gruppe, spez;
  WriteMaterialRef(mate_, "beton_wand", kat, gruppe, spez, 0, "");
  // The defaults do not come back through the arguments. A caller that needs the names has to read
  // them from the document.
  EXPECT_TRUE(spez.IsEmpty());
  const int reference = Reference("beton_wand");
  EXPECT_EQ("Beton", Attr(reference, "kategorie"));
  EXPECT_EQ("Normalbeton", Attr(reference, "gruppe"));
  EXPECT_EQ("C12/15", Attr(reference, "spez"));
  EXPECT_EQ("C12/15", Attr(Embedded("beton_wand"), "Name"));
}

TEST_F(MaterialRefTest, UnknownObjectIsWrittenWithoutCopyAndOldSteelNamesAreEmbeddedMapped) {
  // For old steel names the reference and its copy differ: "spez" keeps what the position says,
  // the copy has the name under which the catalogue knows the steel.
  WriteMaterialRef(mate_, "betonstahl_wand", "Stahl", "Betonstahl", "BSt 500 SA", 0, "");
  EXPECT_EQ("BSt 500 SA", Attr(Reference("betonstahl_wand"), "spez"));
  EXPECT_EQ("B500A", Attr(Embedded("betonstahl_wand"), "Name"));
  EXPECT_EQ((std::vector<std::string>{"fyk", "Es", "gamma"}), PropertyNames(Embedded("betonstahl_wand")));

  // A second "objekt" beside the first. Embedded sees the first one only, so if the next write
  // removed just one, the other would turn up below.
  VAVIR_AddChildElement(Reference("betonstahl_wand"), "objekt");
  // The catalogue finds no S235 among these steels. The copy of the former steel must go, or its
  // values would stand under the new name.
  WriteMaterialRef(mate_, "betonstahl_wand", "Stahl", "Betonstahl", "S235", 0, "");
  EXPECT_EQ("S235", Attr(Reference("betonstahl_wand"), "spez"));
  EXPECT_EQ(0, Embedded("betonstahl_wand"));
}

TEST_F(MaterialRefTest, MissingObjectIsAddedBeforeAskingAndSavedOnlyWhenTheUserAgrees) {
  WriteForeignConcrete("beton_wand", "C30/37 Sonder", "24");
  WriteForeignConcrete("beton_fundament", "C31/38 Extra", "26");
  // The file before any question, as the measure for "nothing saved".
  const std::string shipped = ReadUserCatalogueFile();
  {
    // The scripted boxes stand in for real dialogs: Answer sets the reply beforehand, Boxes lists
    // what was shown. The object ends with the block, so the next block counts from zero.
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    CString spez;
    ReadMaterialRef(mate_, "beton_wand", nullptr, nullptr, &spez, nullptr, TRUE);
    EXPECT_STREQ("C30/37 Sonder", spez);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(
        "Der Eintrag in der Materialdatei\n\nBeton / Normalbeton / EC2 / C30/37 Sonder\n\nwurde nicht gefunden! Soll "
        "dieser\nin der Benutzerdatenbank angelegt werden?",
        boxes.Boxes()[0].text);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes.Boxes()[0].type);
  }
  // Declined: usable for the session, so the name check after loading keeps
  // the position's concrete; the catalogue's file is untouched.
  const CMateObj declined = g_MateHandler.GetMateObj("Beton", "Normalbeton", "EC2", "C30/37 Sonder");
  ASSERT_FALSE(declined.IsEmpty());
  EXPECT_STREQ("24", declined.GetValue("gamma"));
  CString name = "C30/37 Sonder";
  // FALSE means that the name was kept. If the object were unknown here, the check would put
  // C12/15 in its place and change the position's concrete.
  EXPECT_FALSE(CheckMaterialName(0, "Beton", "Normalbeton", &name));
  EXPECT_STREQ("C30/37 Sonder", name);
  EXPECT_EQ(shipped, ReadUserCatalogueFile());
  // Closing the catalogue without a save forgets it.
  g_MateHandler.EnableUserDb(FALSE);
  // Read again from its file, so from here on the handler knows only what was saved.
  g_MateHandler.EnableUserDb(TRUE);
  EXPECT_TRUE(g_MateHandler.GetMateObj("Beton", "Normalbeton", "EC2", "C30/37 Sonder").IsEmpty());

  {
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    ReadMaterialRef(mate_, "beton_fundament", nullptr, nullptr, nullptr, nullptr, TRUE);
    // The question comes first, then a plain notice of the transfer. The notice has no blank after
    // the last slash, unlike the question, and is compared exactly.
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ("'Beton / Normalbeton / EC2 /C31/38 Extra' übertragen.", boxes.Boxes()[1].text);
    EXPECT_EQ(static_cast<UINT>(MB_OK), boxes.Boxes()[1].type);
  }
  // Accepted: in the saved user catalogue, once.
  g_MateHandler.EnableUserDb(FALSE);
  g_MateHandler.EnableUserDb(TRUE);
  const CMateObj imported = g_MateHandler.GetMateObj("Beton", "Normalbeton", "EC2", "C31/38 Extra");
  ASSERT_FALSE(imported.IsEmpty());
  EXPECT_EQ(1, imported.m_nFromUser);
  // 30 is left from the C30/37 that the helper started from, 26 is the weight it set; both have
  // gone through the saved file.
  EXPECT_STREQ("30", imported.GetValue("fck"));
  EXPECT_STREQ("26", imported.GetValue("gamma"));
  CStringArray list;
  g_MateHandler.GetObjectList("Beton", "Normalbeton", "EC2", list);
  // A new object goes to the end of the list. The entry before it must be another one, since the
  // object is added before the question and must not be added again on "yes".
  EXPECT_STREQ("C31/38 Extra", list[list.GetSize() - 1]);
  EXPECT_STRNE("C31/38 Extra", list[list.GetSize() - 2]);

  // Opening the position again asks nothing.
  KesuScriptedMessageBoxes boxes;
  // The saved object and the position's copy now have the same values, so there is nothing to ask.
  ReadMaterialRef(mate_, "beton_fundament", nullptr, nullptr, nullptr, nullptr, TRUE);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MaterialRefTest, ObjectThatDiffersFromTheUsersIsCopiedUnderThePositionsName) {
  WriteForeignConcrete("beton_wand", "C30/37 Sonder", "24");
  {
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(IDYES);
    // This first import puts the object into the user catalogue; only an object that is already
    // there can differ from the position's.
    ReadMaterialRef(mate_, "beton_wand", nullptr, nullptr, nullptr, nullptr, TRUE);
  }
  // The position now carries another value for the same object.
  VAVIR_SetString(VAVIR_FindFirstChildWithAttr(Embedded("beton_wand"), "Kurzname", "fctm"), "Wert01", "3.1");
  // The formula is emptied with the value, since 0.30*fck^(2/3) gives 2.89647 and not 3.1.
  VAVIR_SetString(VAVIR_FindFirstChildWithAttr(Embedded("beton_wand"), "Kurzname", "fctm"), "Formel", "");
  // One text for both rounds: a "no" does not settle the matter, and the next opening asks the
  // same again.
  const std::string message =
      "Der Eintrag in der Materialdatei\n\nBeton / Normalbeton / EC2 / C30/37 Sonder\n\nwurde mitunterschiedlichen "
      "Werten gefunden.\nSoll eine Kopie in der Benutzerdatenbank angelegt werden?";
  {
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    ReadMaterialRef(mate_, "beton_wand", nullptr, nullptr, nullptr, nullptr, TRUE);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(message, boxes.Boxes()[0].text);
    // A copy would carry the document's name, so a file without "Wand 1" shows that none was
    // saved.
    EXPECT_EQ(std::string::npos, ReadUserCatalogueFile().find("Wand 1"));
  }
  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDYES);
  CString spez;
  ReadMaterialRef(mate_, "beton_wand", nullptr, nullptr, &spez, nullptr, TRUE);
  ASSERT_EQ(2u, boxes.Boxes().size());
  EXPECT_EQ(message, boxes.Boxes()[0].text);
  EXPECT_EQ("'Beton / Normalbeton / EC2 /C30/37 Sonder(Wand 1)' übertragen.", boxes.Boxes()[1].text);
  // The reference keeps naming the catalogue's object; the copy is in the
  // saved user catalogue under the new name.
  EXPECT_STREQ("C30/37 Sonder", spez);
  EXPECT_EQ("C30/37 Sonder(Wand 1)", Attr(Embedded("beton_wand"), "Name"));
  g_MateHandler.EnableUserDb(FALSE);
  g_MateHandler.EnableUserDb(TRUE);
  const CMateObj copy = g_MateHandler.GetMateObj("Beton", "Normalbeton", "EC2", "C30/37 Sonder(Wand 1)");
  ASSERT_FALSE(copy.IsEmpty());
  EXPECT_STREQ("3.1", copy.GetValue("fctm"));
  EXPECT_STREQ("24", copy.GetValue("gamma"));
  // The import adds the copy beside the user's object and does not replace it.
  EXPECT_FALSE(g_MateHandler.GetMateObj("Beton", "Normalbeton", "EC2", "C30/37 Sonder").IsEmpty());
}

TEST_F(MaterialRefTest, InheritedKeysOfTheSameNameAreComparedInTheirOrder) {
  // "eigen" has a unit weight of its own besides the group's: its copy in
  // the position holds "gamma" twice, as the catalogue object does.
  LoadUserCatalogue(
      "<root><Kategorie Name=\"K\"><Unterkategorie Name=\"G\">"
      "<Eigenschaft Kurzname=\"gamma\" Wert01=\"25\" Formel=\"\" Einheit=\"\" Name=\"\"/>"
      "<Norm Name=\"N\"><Objekt Name=\"eigen\">"
      "<Eigenschaft Kurzname=\"gamma\" Wert01=\"19\" Formel=\"\" Einheit=\"\" Name=\"\"/>"
      "</Objekt></Norm></Unterkategorie></Kategorie></root>");
  // With code -1 the norm is named by the text, here the made-up "N".
  WriteMaterialRef(mate_, "beton_wand", "K", "G", "eigen", -1, "N");
  EXPECT_EQ((std::vector<std::string>{"gamma", "gamma"}), PropertyNames(Embedded("beton_wand")));
  KesuScriptedMessageBoxes boxes;
  // The copy lists the object's own 19 first and the group's 25 second, and each has to be
  // compared with its counterpart. A search by name alone would find the same "gamma" both times
  // and report a difference that is not there.
  ReadMaterialRef(mate_, "beton_wand", nullptr, nullptr, nullptr, nullptr, TRUE);
  EXPECT_TRUE(boxes.Boxes().empty());
  // A real difference in the second one is still found.
  const int second = VAVIR_FindNextChild(VAVIR_FindFirstChild(Embedded("beton_wand"), "Eigenschaft"), "Eigenschaft");
  // This is the group's value, 25 before. The first "gamma" still agrees, so a comparison that
  // stopped there would miss the change.
  VAVIR_SetString(second, "Wert01", "24");
  boxes.Answer(IDNO);
  ReadMaterialRef(mate_, "beton_wand", nullptr, nullptr, nullptr, nullptr, TRUE);
  EXPECT_EQ(1u, boxes.Boxes().size());
}

TEST_F(MaterialRefTest, StandardObjectsAndSilentChecksAskNothing) {
  // Differs from the standard catalogue's C30/37: still no question.
  WriteMaterialRef(mate_, "beton_wand", "Beton", "Normalbeton", "C30/37", 0, "");
  VAVIR_SetString(VAVIR_FindFirstChildWithAttr(Embedded("beton_wand"), "Kurzname", "fck"), "Wert01", "33");
  WriteForeignConcrete("beton_fundament", "C30/37 Sonder", "24");
  KesuScriptedMessageBoxes boxes;
  ReadMaterialRef(mate_, "beton_wand", nullptr, nullptr, nullptr, nullptr, TRUE);
  const std::string shipped = ReadUserCatalogueFile();
  // Called directly with the embedded element; the last argument makes the check silent.
  g_MateHandler.CheckProjectObject("Beton", "Normalbeton", "EC2", Embedded("beton_fundament"), TRUE);
  EXPECT_TRUE(boxes.Boxes().empty());
  // The silent check still makes the missing object usable, saving nothing.
  EXPECT_FALSE(g_MateHandler.GetMateObj("Beton", "Normalbeton", "EC2", "C30/37 Sonder").IsEmpty());
  EXPECT_EQ(shipped, ReadUserCatalogueFile());
  // Without import nothing is offered.
  ReadMaterialRef(mate_, "beton_fundament", nullptr, nullptr, nullptr, nullptr, FALSE);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// A standard catalogue that cannot be read finds nothing: the position
// keeps the copies it carries of its own materials when it is written
// back, nothing is offered to or copied into the user's catalogue, and the
// handler names the catalogue's file and what is wrong with it.
TEST_F(MaterialRefTest, ADamagedStandardCatalogueKeepsThePositionsCopies) {
  WriteMaterialRef(mate_, "beton_wand", "Beton", "Normalbeton", "C30/37", 0, "");
  WriteForeignConcrete("beton_fundament", "C31/38 Extra", "26");
  // Flattens both copies into one text such as "C30/37:fck=30;...", so that one comparison covers
  // names, keys, values and their order.
  auto copies = [&] {
    std::string text;
    for (const char* key : {"beton_wand", "beton_fundament"}) {
      const int embedded = Embedded(key);
      text += Attr(embedded, "Name") + ":";
      for (int p = VAVIR_FindFirstChild(embedded, "Eigenschaft"); p; p = VAVIR_FindNextChild(p, "Eigenschaft"))
        text += Attr(p, "Kurzname") + "=" + Attr(p, "Wert01") + ";";
    }
    return text;
  };
  const std::string carried = copies();
  // Makes sure that there is something to lose: two empty texts would also be equal at the end.
  ASSERT_NE(std::string::npos, carried.find("C30/37:fck=30;")) << carried;
  ASSERT_NE(std::string::npos, carried.find("C31/38 Extra:")) << carried;
  EXPECT_TRUE(g_MateHandler.GetStandardFault().IsEmpty());

  // The program root's catalogue as an empty file.
  const std::string root = MakeTestFolder();
  std::filesystem::create_directories(root + "/Stoffe");
  // The temporary stream creates the file and closes it at once, which leaves zero bytes.
  std::ofstream(root + "/Stoffe/Standard.xml");
  const char* previous = std::getenv("KESU_ROOT");
  // Copied, because the pointer from getenv need not stay valid once setenv has changed the
  // variable.
  const std::string previousRoot = previous ? previous : "";
  ::setenv("KESU_ROOT", root.c_str(), 1);
  g_MateHandler.EnableStandardDb(FALSE);
  // The catalogue is read when it is switched on, so it goes off and on again while KESU_ROOT
  // names the damaged one.
  g_MateHandler.EnableStandardDb(TRUE);
  const CString fault = g_MateHandler.GetStandardFault();
  // Put back before the next ASSERT, which may leave the test early. A variable that was not set
  // before is removed, not set to an empty text.
  if (previous) ::setenv("KESU_ROOT", previousRoot.c_str(), 1); else ::unsetenv("KESU_ROOT");
  ASSERT_EQ(0, g_MateHandler.GetStandardRoot());
  EXPECT_EQ("Der Materialkatalog \"" + root + "/Stoffe/Standard.xml\" ist leer.",
            std::string(fault.GetString()));

  const std::string userCatalogue = ReadUserCatalogueFile();
  KesuScriptedMessageBoxes boxes;
  for (const char* key : {"beton_wand", "beton_fundament"})
    ReadMaterialRef(mate_, key, nullptr, nullptr, nullptr, nullptr, TRUE);
  // The same materials as before: with no catalogue to look in, the writer has to leave the copies
  // it finds.
  WriteMaterialRef(mate_, "beton_wand", "Beton", "Normalbeton", "C30/37", 0, "");
  WriteMaterialRef(mate_, "beton_fundament", "Beton", "Normalbeton", "C31/38 Extra", 0, "");
  EXPECT_EQ(carried, copies());
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(userCatalogue, ReadUserCatalogueFile());
  EXPECT_EQ(0, g_MateHandler.FindNormElement("Beton", "Normalbeton", "EC2", TRUE));
  // Another material than the copy's is written without one.
  WriteMaterialRef(mate_, "beton_wand", "Beton", "Normalbeton", "C35/45", 0, "");
  // The copy at hand is that of C30/37. Kept under C35/45, it would give the position the wrong
  // values.
  EXPECT_EQ(0, Embedded("beton_wand"));
}

TEST_F(MaterialRefTest, NamesAreCheckedAgainstTheNormsCatalogue) {
  struct Case {
    int code;
    const char* kat;
    const char* ukat;
    const char* name;
    const char* expected;
    // The return value, which is not the same as "the name changed": "BSt 500 SB" becomes "B500B"
    // and still gives FALSE, because the mapped name is known.
    BOOL replaced;
  };
  const Case cases[] = {
      {0, "Beton", "Normalbeton", "C30/37", "C30/37", FALSE},
      {0, "Beton", "Normalbeton", "C100/115", "C12/15", TRUE},  // DIN and the German annex only
      {1, "Beton", "Normalbeton", "C100/115", "C100/115", FALSE},
      {30, "Beton", "Normalbeton", "C100/115", "C100/115", FALSE},
      {12, "Beton", "Normalbeton", "C60/75", "C12/15", TRUE},
      {12, "Beton", "Leichtbeton", "LC25/28", "LC25/28", FALSE},  // no list: unchanged
      {1, "Beton", "Leichtbeton", "LC70/77", "LC12/13", TRUE},
      {0, "Stahl", "Betonstahl", "BSt 500 S", "B500A", TRUE},
      {0, "Stahl", "Betonstahl", "BSt 500 SB", "B500B", FALSE},  // mapped, and then known
      {1, "Stahl", "Betonstahl", "B500B", "BSt 500 S", TRUE},
      {99, "Beton", "Normalbeton", "C25/30", "C25/30", FALSE},  // unknown codes: DIN 1045-1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.name);
    // The check writes into its argument, so each case needs a string of its own.
    CString name = c.name;
    EXPECT_EQ(c.replaced, CheckMaterialName(c.code, c.kat, c.ukat, &name));
    EXPECT_STREQ(c.expected, name);
  }
  EXPECT_FALSE(CheckMaterialName(0, "Beton", "Normalbeton", nullptr));

  CString name = "C99/99";
  // This variant takes the norm by name and falls back to C25/30, where CheckMaterialName takes
  // the first of the list, C12/15.
  EXPECT_TRUE(CheckMaterialNameDefault("EC2", "Beton", "Normalbeton", &name));
  EXPECT_STREQ("C25/30", name);
  name = "LC25/28";
  EXPECT_FALSE(CheckMaterialNameDefault("SIA 262:2003", "Beton", "Leichtbeton", &name));
  EXPECT_STREQ("LC25/28", name);
}

TEST_F(MaterialRefTest, ListWithoutAFirstEntryGivesItsFirstName) {
  LoadUserCatalogue(
      "<root><Kategorie Name=\"Beton\"><Unterkategorie Name=\"Sonderbeton\"><Norm Name=\"EC2\">"
      "<Objekt Name=\"S2\" Prioritaet=\"2\"/><Objekt Name=\"S3\" Prioritaet=\"3\"/>"
      "</Norm></Unterkategorie></Kategorie></root>");
  CStringArray list;
  g_MateHandler.GetObjectList("Beton", "Sonderbeton", "EC2", list);
  // Two objects, yet four entries: no object has the first priority, and the list keeps empty
  // places. A caller must not take list[0] for a usable name.
  ASSERT_EQ(4, list.GetSize());
  EXPECT_STREQ("", list[0]);
  CString name = "X";
  // The replacement is the first name that is not empty; list[0] would have cleared the material.
  EXPECT_TRUE(CheckMaterialName(0, "Beton", "Sonderbeton", &name));
  EXPECT_STREQ("S2", name);
  // The writer fills in an empty name by the same rule.
  WriteMaterialRef(mate_, "beton_wand", "Beton", "Sonderbeton", "", 0, "");
  EXPECT_EQ("S2", Attr(Reference("beton_wand"), "spez"));
}

}  // namespace
