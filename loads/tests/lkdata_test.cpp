#include "LKData.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>

#include "LoadsTestDoc.h"
#include "VAVIR.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"

namespace {

using loadstest::Doc;
using loadstest::FingerPrint;
using loadstest::Print;

// Factors of a norm as the load-combination library leaves them in a
// document: combination factors per category and the partial factors.
void AddFactors(int element, double gammaG) {
  const int factors = VAVIR_AddChildElement(element, "sicherheitsbeiwerte");
  const struct {
    const char* name;
    double psi0, psi1, psi2;
  } kCategories[] = {{"Nutzlasten Kat. A", 0.7, 0.5, 0.3}, {"Schnee", 0.5, 0.2, 0.0}, {"Wind", 0.6, 0.2, 0.0}};
  for (const auto& category : kCategories) {
    const int child = VAVIR_AddChildElement(factors, "kombinationsbeiwerte");
    VAVIR_SetString(child, "name", category.name);
    VAVIR_SetDouble(child, "psi0", category.psi0);
    VAVIR_SetDouble(child, "psi1", category.psi1);
    VAVIR_SetDouble(child, "psi2", category.psi2);
  }
  VAVIR_SetDouble(factors, "gamma_g_guenstig", 1.0);
  VAVIR_SetDouble(factors, "gamma_g_unguenstig", gammaG);
  VAVIR_SetDouble(factors, "gamma_q_unguenstig", 1.5);
  VAVIR_SetDouble(factors, "gamma_e0g_3", 1.2);
}

CLKData::LK_EinwType Einw(int number, int libraryGroup) {
  CLKData::LK_EinwType einw;
  einw.einw = number;
  einw.indexGruppe = libraryGroup;
  einw.indexGruppeHHHH = libraryGroup;
  return einw;
}

TEST(LKDataTest, ActionsFollowTheLoadCases) {
  CLKData lk(nullptr);
  lk.mitLastfallZuordnung = false;
  lk.lastfallTab.Add({1, 1});
  lk.lastfallTab.Add({2, 1});
  lk.lastfallTab.Add({3, 4});
  lk.UpdateEinwFromLastfaelle();
  ASSERT_EQ(4, lk.einwTab.GetSize());
  EXPECT_EQ(1, lk.einwTab[0].einw);
  EXPECT_EQ("1 , 2 ", lk.einwTab[0].lastfaelle);
  EXPECT_EQ(2, lk.einwTab[1].einw);
  EXPECT_TRUE(lk.einwTab[1].lastfaelle.IsEmpty());
  EXPECT_EQ(0, lk.einwTab[1].indexGruppeHHHH);
  EXPECT_EQ(3, lk.einwTab[2].einw);
  EXPECT_EQ(4, lk.einwTab[3].einw);
  EXPECT_EQ("3 ", lk.einwTab[3].lastfaelle);

  // With the assignment to load cases, unused actions go.
  lk.mitLastfallZuordnung = true;
  lk.UpdateEinwFromLastfaelle();
  ASSERT_EQ(2, lk.einwTab.GetSize());
  EXPECT_EQ(1, lk.einwTab[0].einw);
  EXPECT_EQ(4, lk.einwTab[1].einw);
}

TEST(LKDataTest, TheEcCodeNumbersTheVariableCategoriesOtherwise) {
  CLKData lk(nullptr);
  lk.lknorm = 0;
  CLKData::LK_EinwType variable = Einw(1, 1);
  variable.indexKategorie = 6;
  lk.einwTab.Add(variable);
  CLKData::LK_EinwType high = Einw(2, 2);
  high.indexKategorie = 12;
  lk.einwTab.Add(high);
  CLKData::LK_EinwType permanent = Einw(3, 0);
  permanent.indexKategorie = 6;
  lk.einwTab.Add(permanent);
  EXPECT_FALSE(lk.normGewaehlt);
  lk.SetNorm(3);
  EXPECT_TRUE(lk.normGewaehlt);
  EXPECT_EQ(8, lk.einwTab[0].indexKategorie);
  EXPECT_EQ(12, lk.einwTab[1].indexKategorie);
  EXPECT_EQ(6, lk.einwTab[2].indexKategorie);
  lk.SetNorm(0);
  EXPECT_EQ(6, lk.einwTab[0].indexKategorie);
  EXPECT_EQ(9, lk.einwTab[1].indexKategorie);
  lk.SetNorm(7);
  EXPECT_EQ(7, lk.lknorm);
}

TEST(LKDataTest, AccidentalActionsAndModes) {
  CLKData lk(nullptr);
  lk.einwTab.Add(Einw(1, 1));
  lk.einwTab.Add(Einw(0, 3));  // numbers below 1 are no actions
  EXPECT_FALSE(lk.HasAccidentalEinw());
  lk.einwTab.Add(Einw(2, 3));
  EXPECT_TRUE(lk.HasAccidentalEinw());

  KesuScriptedMessageBoxes boxes;
  lk.SetModus(2);
  EXPECT_TRUE(boxes.Boxes().empty());
  lk.SetModus(4);
  EXPECT_EQ(4, lk.modus) << "an invalid mode is reported and stored all the same";
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("CLKData::SetModus unzulässiger Modus vorgegeben", boxes.Boxes()[0].text);
}

TEST(LKDataTest, TheDocumentFormKeepsCasesActionsAndCombinations) {
  Doc doc;
  CLKData lk(nullptr);
  lk.WriteXml(doc.Root());
  EXPECT_EQ(0, VAVIR_FindFirstChild(doc.Root(), "lastUeberlagerung"));  // no norm chosen yet

  lk.SetNorm(3);
  lk.schneeHoehe = 450.0;
  lk.psi2_kran = 0.9;
  lk.GInfFactor = 1.35 / 1.5;
  lk.lastfallTab.Add({1, 1});
  lk.lastfallTab.Add({2, 0});  // no action: not written
  CLKData::LK_EinwType live = Einw(1, 1);
  live.indexKategorie = 2;
  live.indexKLED = 3;
  live.alternativgruppe = -1;
  live.desc = "1: veränderlich";
  lk.einwTab.Add(live);
  lk.einwTab.Add(Einw(0, 1));
  CLKData::LK_ResultType combination;
  combination.art = "GZT";
  combination.regel = "1.35*(1)";
  lk.resultTab.Add(combination);
  lk.WriteXml(doc.Root());
  lk.WriteXml(doc.Root());
  const int element = VAVIR_FindFirstChild(doc.Root(), "lastUeberlagerung");
  ASSERT_NE(0, element);
  EXPECT_EQ(0, VAVIR_FindNextChild(element, "lastUeberlagerung"));
  EXPECT_EQ(2, VAVIR_GetInt(element, "version"));
  EXPECT_EQ(0, lk.einwTab[0].alternativgruppe);
  const int result = VAVIR_FindFirstChild(VAVIR_FindFirstChild(element, "results"), "result");
  EXPECT_FALSE(VAVIR_DoesAttributeExist(result, "desc"));

  CLKData back(nullptr);
  back.ReadXml(doc.Root());
  EXPECT_EQ(3, back.lknorm);
  EXPECT_EQ(450.0, back.schneeHoehe);
  EXPECT_EQ(0.77, back.psi2_kran);
  EXPECT_EQ(1.35 / 1.5, back.GInfFactor);
  ASSERT_EQ(1, back.lastfallTab.GetSize());
  ASSERT_EQ(1, back.einwTab.GetSize());
  EXPECT_EQ(2, back.einwTab[0].indexKategorie);
  EXPECT_EQ(3, back.einwTab[0].indexKLED);
  // The description is rebuilt from the library's category on writing.
  EXPECT_EQ("1: Kategorie C: Versammlungsflächen", back.einwTab[0].desc);
  ASSERT_EQ(1, back.resultTab.GetSize());
  EXPECT_EQ("1.35*(1)", back.resultTab[0].regel);
}

TEST(LKDataTest, ReadingFillsMissingValuesAndStripsPermanentActions) {
  Doc doc;
  CLKData lk(nullptr);
  lk.lknorm = 5;
  lk.ReadXml(doc.Root());
  EXPECT_EQ(1, lk.lknorm);  // no element: only the norm changes

  const int element = VAVIR_AddChildElement(doc.Root(), "lastUeberlagerung");
  VAVIR_SetInt(element, "version", 2);  // the numbering of today
  const int einw = VAVIR_AddChildElement(VAVIR_AddChildElement(element, "einwirkungen"), "einwirkung");
  VAVIR_SetInt(einw, "einw", 1);
  VAVIR_SetInt(einw, "alternativgruppe", 3);
  VAVIR_SetInt(einw, "indexKLED", 2);
  const int grouped = VAVIR_AddChildElement(VAVIR_FindFirstChild(element, "einwirkungen"), "einwirkung");
  VAVIR_SetInt(grouped, "einw", 2);
  VAVIR_SetInt(grouped, "indexGruppe", 2);
  VAVIR_SetInt(grouped, "indexKLED", 2);
  lk.nachweisMitGammaInf = false;
  lk.ReadXml(doc.Root());
  EXPECT_EQ(0, lk.lknorm);
  EXPECT_EQ(1.0, lk.GInfFactor);
  EXPECT_TRUE(lk.nachweisMitGammaInf);
  ASSERT_EQ(2, lk.einwTab.GetSize());
  EXPECT_EQ(0, lk.einwTab[0].alternativgruppe);
  EXPECT_EQ(0, lk.einwTab[0].indexKLED);
  EXPECT_EQ(2, lk.einwTab[1].indexGruppeHHHH);
  EXPECT_EQ(2, lk.einwTab[1].indexKLED);
}

// The factors written are the library's: a stored document's factors are
// read, and replaced by those of the norm on the next save.
TEST(LKDataTest, TheFactorsWrittenAreTheLibrarys) {
  Doc source;
  {
    CLKData lk(nullptr);
    lk.SetNorm(3);
    lk.lastfallTab.Add({1, 1});
    lk.einwTab.Add(Einw(1, 0));
    lk.WriteXml(source.Root());
  }
  const int element = VAVIR_FindFirstChild(source.Root(), "lastUeberlagerung");
  const Print library = FingerPrint(VAVIR_FindFirstChild(element, "sicherheitsbeiwerte"));
  VAVIR_DeleteAllElements(element, "sicherheitsbeiwerte");
  AddFactors(element, 1.5);

  Doc saved;
  Doc savedAgain;
  {
    CLKData lk(nullptr);
    lk.ReadXml(source.Root());
    ASSERT_EQ(3, lk.sicherheitsbeiwerte.kombinationsbeiwerte.GetSize());
    EXPECT_EQ(1.5, lk.sicherheitsbeiwerte.gamma_g_unguenstig);
    EXPECT_EQ(0.6, lk.sicherheitsbeiwerte.kombinationsbeiwerte[2].psi0);
    lk.SetNorm(lk.lknorm);
    lk.WriteXml(saved.Root());
    EXPECT_EQ(17, lk.sicherheitsbeiwerte.kombinationsbeiwerte.GetSize());
    EXPECT_EQ(1.35, lk.sicherheitsbeiwerte.gamma_g_unguenstig);
    EXPECT_EQ(1.1, lk.sicherheitsbeiwerte.gamma_g_dst1);
    EXPECT_EQ(1.1, lk.sicherheitsbeiwerte.gamma_g_sup) << "the pair (0, 6) is read twice";
    EXPECT_EQ(1.5, lk.sicherheitsbeiwerte.gamma_q_unguenstig);
    EXPECT_EQ(1.2, lk.sicherheitsbeiwerte.gamma_e0g_1);
    CLKData again(nullptr);
    again.ReadXml(saved.Root());
    again.SetNorm(again.lknorm);
    again.WriteXml(savedAgain.Root());
  }
  const int written = VAVIR_FindFirstChild(saved.Root(), "lastUeberlagerung");
  ASSERT_NE(0, written);
  // In the writing order: the factors come before the load cases.
  const int first = VAVIR_GetFirstChild(written);
  EXPECT_STREQ("sicherheitsbeiwerte", VAVIR_GetElementName(first));
  EXPECT_STREQ("lastfaelle", VAVIR_GetElementName(VAVIR_GetNextChild(first)));
  EXPECT_EQ(library, FingerPrint(first));
  EXPECT_EQ(FingerPrint(written), FingerPrint(VAVIR_FindFirstChild(savedAgain.Root(), "lastUeberlagerung")));
}

// A document without factors leaves those read before in the data; the
// next save writes the library's whatever was read.
TEST(LKDataTest, ADocumentWithoutFactorsLeavesThoseReadBefore) {
  Doc withFactors;
  AddFactors(VAVIR_AddChildElement(withFactors.Root(), "lastUeberlagerung"), 1.35);
  Doc otherFactors;
  AddFactors(VAVIR_AddChildElement(otherFactors.Root(), "lastUeberlagerung"), 1.5);
  Doc without;
  VAVIR_AddChildElement(without.Root(), "lastUeberlagerung");

  CLKData lk(nullptr);
  struct Case {
    const Doc* read;
    double gammaG;
  } cases[] = {{&withFactors, 1.35}, {&without, 1.35}, {&otherFactors, 1.5}};
  for (const Case& c : cases) {
    lk.ReadXml(c.read->Root());
    EXPECT_EQ(c.gammaG, lk.sicherheitsbeiwerte.gamma_g_unguenstig);
    EXPECT_EQ(3, lk.sicherheitsbeiwerte.kombinationsbeiwerte.GetSize());
  }
  lk.SetNorm(0);
  Doc written;
  lk.WriteXml(written.Root());
  lk.WriteXml(written.Root());
  const int factors =
      VAVIR_FindFirstChild(VAVIR_FindFirstChild(written.Root(), "lastUeberlagerung"), "sicherheitsbeiwerte");
  ASSERT_NE(0, factors);
  EXPECT_EQ(0, VAVIR_FindNextChild(factors, "sicherheitsbeiwerte"));
  EXPECT_EQ(1.35, VAVIR_GetDouble(factors, "gamma_g_unguenstig"));
  EXPECT_EQ(12, lk.sicherheitsbeiwerte.kombinationsbeiwerte.GetSize());
}

// A norm whose data file is damaged generates nothing: the combinations,
// factors and action texts the position stores are written back as read,
// and the data names the file and what is wrong with it.
TEST(LKDataTest, ADamagedNormFileKeepsWhatThePositionStores) {
  // Stored under the whole norm.
  Doc doc;
  {
    CLKData lk(nullptr);
    lk.SetNorm(3);
    lk.lastfallTab.Add({1, 1});
    lk.lastfallTab.Add({2, 2});
    lk.einwTab.Add(Einw(1, 0));
    lk.einwTab.Add(Einw(2, 1));
    ASSERT_TRUE(lk.GenerateCombinations());
    ASSERT_GT(lk.resultTab.GetSize(), 0);
    EXPECT_TRUE(lk.GetNormFault().IsEmpty());
    lk.WriteXml(doc.Root());
  }
  const int stored = VAVIR_FindFirstChild(doc.Root(), "lastUeberlagerung");
  const auto before = FingerPrint(stored);
  // The library's factors are stored with them.
  ASSERT_NE(0, VAVIR_FindFirstChild(VAVIR_FindFirstChild(stored, "sicherheitsbeiwerte"), "kombinationsbeiwerte"));

  std::ifstream in(std::string(KESU_DATA_DIR) + "/Kalvo/EC.xml", std::ios::binary);
  const std::string ec((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const struct {
    const char* what;
    std::string content;
    const char* said;
  } cases[] = {
      {"empty", "", "ist leer"},
      {"cut short", ec.substr(0, ec.size() / 3), "ist unvollständig (abgeschnitten)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kesutest::TempTree tree;
    kesutest::ScopedEnv root("KESU_ROOT", tree.Root());
    tree.File("Kalvo/EC.xml", c.content);
    KesuScriptedMessageBoxes boxes;
    CLKData lk(nullptr);
    lk.ReadXml(doc.Root());
    lk.SetNorm(3);
    EXPECT_EQ("Die Datei \"" + tree.Path("Kalvo/EC.xml") + "\" der Lastnorm \"EC\" " + c.said +
                  "; die Lastkombinationen können nicht gebildet werden.",
              std::string(lk.GetNormFault().GetString()));
    const INT_PTR combinations = lk.resultTab.GetSize();
    EXPECT_FALSE(lk.GenerateCombinations());
    EXPECT_EQ(combinations, lk.resultTab.GetSize());
    lk.WriteXml(doc.Root());
    EXPECT_EQ(before, FingerPrint(VAVIR_FindFirstChild(doc.Root(), "lastUeberlagerung")));
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

}  // namespace
