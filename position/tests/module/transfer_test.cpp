// Load transfers through the silent calculation: the example walls with
// transfers to source positions in their folder, all written by our own
// code; the run takes the sources' support reactions over into loads and
// actions that the saved position (and so the calculation) holds.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LKData.h"
#include "LUData.h"
#include "ModuleCodes.h"
#include "ModuleTest.h"
#include "VAVIR.h"
#include "kesutest/SourcePositions.h"
#include "msgbox.h"

namespace {

namespace fs = std::filesystem;
using kesu_module_test::Call;
using kesu_module_test::Interface;
using kesutest::SourceAction;
using kesutest::SourceFolder;
using kesutest::SourcePosition;

class LoadTransferTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Interface(); }
  void SetUp() override {
    ASSERT_NE(nullptr, Interface());
    dir_ = fs::temp_directory_path() / ("kesu-transfer-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (int doc : docs_) VAVIR_CloseDoc(doc);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // The example wall G1 as "Wand.csx" in the project folder, with these
  // transfers, opened.
  int Wall(const std::vector<kesutest::Transfer>& transfers, const char* variant = "G1") {
    const fs::path copy = dir_ / "Wand.csx";
    fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / (std::string("KESU_") + variant + ".csx"), copy,
                  fs::copy_options::overwrite_existing);
    const int doc = VAVIR_OpenDoc(copy.c_str());
    docs_.push_back(doc);
    // Every hill-side layer needs the wall's thickness at its bottom for the
    // input check.
    const int input = Input(doc);
    const double wall = VAVIR_GetDouble(VAVIR_FindFirstChild(input, "geom"), "wand_dwu");
    const int bowa = VAVIR_FindFirstChild(input, "bowa");
    for (int layer = VAVIR_FindFirstChild(bowa, "bowagruppe"); layer; layer = VAVIR_FindNextChild(layer, "bowagruppe")) {
      if (VAVIR_GetDouble(layer, "wdu") <= 0) VAVIR_SetDouble(layer, "wdu", wall);
    }
    kesutest::SetTransfers(input, transfers);
    return doc;
  }
  void Source(const char* name, const SourcePosition& s) {
    ASSERT_TRUE(kesutest::WriteSourcePosition((dir_ / (std::string(name) + ".csx")).string(), s));
  }
  static int Input(int doc) { return VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"); }
  static int SilentCalc(int doc) { return Call("SilentCalc", {{0, "int", doc}}); }
  // The transfers and the actions as the document holds them.
  static void Saved(int doc, CLUData& transfers, CLKData& combinations) {
    transfers.ReadXml(Input(doc));
    combinations.ReadXml(Input(doc));
  }
  static std::string Print(int doc) {
    std::string print;
    for (const char* name : {"lastUebernahme", "lastUeberlagerung"}) {
      unsigned char bytes[16] = {};
      VAVIR_GetFingerPrint(VAVIR_FindFirstChild(Input(doc), name), bytes);
      print.append(reinterpret_cast<const char*>(bytes), 16);
    }
    return print;
  }

  fs::path dir_;
  std::vector<int> docs_;
  KesuScriptedMessageBoxes boxes_;
};

// A wall source whose support exports a permanent and a variable reaction
// ("extremal"), and the snow action 2 with its maximum and minimum.
SourcePosition WallSource() {
  SourcePosition s;
  s.code = std::string(modulecodes::kWall) + "1";
  s.actions = std::vector<SourceAction>{{1, 0, 0, 0, "1: Eigengewicht"}, {2, 1, 4, 0, "2: Schnee"}};
  s.supports = {{"Auflager A",
                 {},
                 {{"z-z",
                   {},
                   {{"extremal", {{"Az (g)", 3}, {"Az (max-g)", 7}}, {}},
                    {"1: Eigengewicht", {{"max Az", 3}}, {}},
                    {"2: Schnee", {{"max Az", 5}, {"min Az", -2}}, {}}}}}}};
  return s;
}

TEST_F(LoadTransferTest, ExtremalValuesBecomeThePermanentAndTheVariableLoad) {
  for (double factor : {1.0, 2.0}) {
    SCOPED_TRACE(factor);
    Source("Quelle", WallSource());
    const int doc = Wall({{"Quelle", "Auflager A", 0, factor}});
    ASSERT_EQ(1, SilentCalc(doc));
    CLUData transfers;
    CLKData combinations;
    Saved(doc, transfers, combinations);
    ASSERT_EQ(1, transfers.list.GetSize());
    const CLUDataObj& t = transfers.list[0];
    ASSERT_EQ(2, t.m_load.GetSize());
    for (int i = 0; i < 2; ++i) {
      const CLoad& load = t.m_load[i];
      EXPECT_EQ(i + 1, load.lc);
      EXPECT_EQ(10, load.ltype);
      EXPECT_EQ(0.0, load.length.GetValue());
      EXPECT_EQ(2, load.direction);
      EXPECT_EQ((i == 0 ? 3.0 : 7.0) * factor, load.val[2].GetValue());
    }
    // The example's own two actions take them; none is added.
    EXPECT_EQ(2, combinations.einwTab.GetSize());
    // The calculation ran on the saved position.
    EXPECT_EQ(0, VAVIR_GetInt(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "result"), "abbruch"));
  }
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(LoadTransferTest, MaximumAndMinimumGetActionsOfTheirOwn) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    Source("Quelle", WallSource());
    const int doc = Wall({{"Quelle", "Auflager A", mode}});
    ASSERT_EQ(1, SilentCalc(doc));
    CLUData transfers;
    CLKData combinations;
    Saved(doc, transfers, combinations);
    // The snow's maximum and minimum, after the example's actions 1 and 2;
    // mode 3 gives the permanent action a minimum as well (without a load).
    ASSERT_EQ(mode == 2 ? 4 : 5, combinations.einwTab.GetSize());
    const CLKData::LK_EinwType& max = combinations.einwTab[2];
    const CLKData::LK_EinwType& min = combinations.einwTab[3];
    EXPECT_EQ(3, max.einw);
    EXPECT_EQ(4, min.einw);
    for (const auto* a : {&max, &min}) {
      EXPECT_EQ(1, a->indexLuda);
      EXPECT_EQ(1, a->indexGruppeHHHH);
      EXPECT_EQ(4, a->indexKategorie);
      EXPECT_GT(a->alternativgruppe, 0) << "maximum and minimum exclude each other";
      EXPECT_EQ(0, a->desc.Find(a->einw == 3 ? "3: " : "4: ")) << a->desc.GetString();
      EXPECT_GT(a->desc.GetLength(), 3);
    }
    EXPECT_EQ(max.alternativgruppe, min.alternativgruppe);
    EXPECT_EQ(0, max.maxmin);
    EXPECT_EQ(1, min.maxmin);
    if (mode == 3) {
      const CLKData::LK_EinwType& permanentMin = combinations.einwTab[4];
      EXPECT_EQ(0, permanentMin.indexGruppeHHHH);
      EXPECT_EQ(1, permanentMin.maxmin);
      EXPECT_EQ(1, permanentMin.indexLuda);
      EXPECT_EQ(combinations.einwTab[0].alternativgruppe, permanentMin.alternativgruppe);
      EXPECT_NE(max.alternativgruppe, permanentMin.alternativgruppe);
    }
    const CLUDataObj& t = transfers.list[0];
    ASSERT_EQ(3, t.m_load.GetSize());
    const struct {
      int lc;
      double value;
    } expected[] = {{1, 3}, {3, 5}, {4, -2}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(expected[i].lc, t.m_load[i].lc) << i;
      EXPECT_EQ(expected[i].value, t.m_load[i].val[2].GetValue()) << i;
      EXPECT_EQ(0, t.m_load[i].desc.Find(i == 0 ? "infolge Einw. 1: " : "infolge Einw. 2: ")) << t.m_load[i].desc.GetString();
    }
    // Loaded and saved once more, the position stays as it is.
    const std::string first = Print(doc);
    ASSERT_EQ(1, SilentCalc(doc));
    EXPECT_EQ(first, Print(doc));
  }
}

TEST_F(LoadTransferTest, ASourceThatCannotBeReadLosesNothing) {
  Source("Quelle", WallSource());
  const int doc = Wall({{"Quelle", "Auflager A", 1}});
  ASSERT_EQ(1, SilentCalc(doc));
  const std::string before = Print(doc);
  {
    CLUData transfers;
    CLKData combinations;
    Saved(doc, transfers, combinations);
    ASSERT_EQ(2, transfers.list[0].m_load.GetSize());
    ASSERT_EQ(3, combinations.einwTab.GetSize()) << "the snow's action";
  }
  // Without combinations: the message, untranslated, with the position's
  // name twice.
  SourcePosition damaged = WallSource();
  damaged.actions.reset();
  Source("Quelle", damaged);
  ASSERT_EQ(1, SilentCalc(doc));
  ASSERT_EQ(1u, boxes_.Boxes().size());
  EXPECT_EQ("LUData: Lasten von Pos. Quelle können nicht übernommen werden, da in Pos. Quelle keine Einwirkungen "
            "definiert sind",
            boxes_.Boxes()[0].text);
  EXPECT_EQ(before, Print(doc));
  // Gone, or a position of this module (which exports no support
  // reactions to read): nothing changes, nothing is said.
  fs::remove(dir_ / "Quelle.csx");
  ASSERT_EQ(1, SilentCalc(doc));
  EXPECT_EQ(before, Print(doc));
  EXPECT_EQ(1u, boxes_.Boxes().size());
}

TEST_F(LoadTransferTest, APositionOfThisModuleGivesNoLoads) {
  fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / "KESU_G2.csx", dir_ / "Nachbar.csx");
  const int doc = Wall({{"Nachbar", "Auflager A", 1}});
  ASSERT_EQ(1, SilentCalc(doc));
  CLUData transfers;
  CLKData combinations;
  Saved(doc, transfers, combinations);
  ASSERT_EQ(1, transfers.list.GetSize());
  EXPECT_EQ(0, transfers.list[0].m_load.GetSize());
  EXPECT_EQ(2, combinations.einwTab.GetSize());
  EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
