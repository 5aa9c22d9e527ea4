// Transfers run on source positions of every module kind and on damaged
// sources, all written by our own code into one temporary project folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LUData.h"
#include "ModuleCodes.h"
#include "VAVIR.h"
#include "kesutest/SourcePositions.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"

namespace {

using kesutest::SourceAction;
using kesutest::SourceFolder;
using kesutest::SourcePosition;

// This position ("Wand.csx" of this module, one permanent action) in a
// project folder, as the owner of its transfers.
class Project : public CLKDataOwner {
 public:
  Project() {
    doc_ = VAVIR_CreateDoc(tree.Win("Wand.csx").c_str());
    const int root = VAVIR_GetRootElement(doc_);
    VAVIR_SetString(root, "progname", "KESU");
    VAVIR_SetString(root, "modulename", "G1");
    input_ = VAVIR_AddChildElement(root, "input");
    lk.SetNorm(3);
    CLKData::LK_EinwType permanent;
    permanent.einw = 1;
    permanent.desc = "1: ständige Einwirkung";
    lk.einwTab.Add(permanent);
  }
  ~Project() { VAVIR_CloseDoc(doc_); }
  int GetLKDocument() const override { return doc_; }
  CLKData* GetLKData() override { return &lk; }

  void Source(const char* name, const SourcePosition& s) const {
    ASSERT_TRUE(kesutest::WriteSourcePosition(tree.Path(std::string(name) + ".csx"), s));
  }
  // Stores the transfers, then loads them as the position does and runs them.
  void Load(const std::vector<kesutest::Transfer>& transfers) {
    kesutest::SetTransfers(input_, transfers);
    Reload();
  }
  void Reload() {
    list.ReadXml(input_);
    list.m_pOwner = this;
    list.RecalcAll();
  }
  // Saves the transfers and the load-combination data; the document's
  // "lastUebernahme" and "lastUeberlagerung" then.
  std::string Save() {
    list.WriteXml(input_);
    std::string print;
    for (const char* name : {"lastUebernahme", "lastUeberlagerung"}) {
      unsigned char bytes[16] = {};
      VAVIR_GetFingerPrint(VAVIR_FindFirstChild(input_, name), bytes);
      print.append(reinterpret_cast<const char*>(bytes), 16);
    }
    return print;
  }

  kesutest::TempTree tree;
  CLKData lk;
  CLUData list;

 private:
  int doc_ = 0;
  int input_ = 0;
};

// One support whose folders every member kind reads differently: an axis
// folder x-x with action 1, and z-z with action 1 (a force and a moment) and
// a folder "2: Schnee EW3" (number 2 before the colon, 3 after "ew").
std::vector<SourceFolder> MixedSupport() {
  return {{"Auflager A",
           {},
           {{"x-x", {}, {{"1: ständig", {{"max Ax", 4}}, {}}}},
            {"z-z", {}, {{"1: ständig", {{"max Az", 10}, {"max My", 2, "kNm"}}, {}}, {"2: Schnee EW3", {{"max Az", 5}}, {}}}}}}};
}

struct Record {
  int einw, direction;
  double force, moment;
};

TEST(TransferSourcesTest, EachModuleKindIsReadByItsRules) {
  using namespace modulecodes;
  const std::vector<SourceAction> standard = {{1, 0, 0, 0, "1: Eigengewicht"}, {2, 1, 0, 0, "2: Schnee"}};
  const std::vector<Record> generic = {{1, 0, 4, 0}, {1, 2, 0, 2}, {2, 2, 5, 0}, {1, 2, 10, 0}};
  const std::vector<Record> beamZ = {{1, 2, 4, 0}, {1, 2, 0, 2}, {2, 2, 5, 0}, {1, 2, 10, 0}};
  struct Case {
    CString code;
    std::vector<SourceAction> actions;
    std::optional<double> spacing;
    std::vector<Record> records;
    double e;
  };
  const Case cases[] = {
      // Roofs and beams of kind 1 (variants 4 to 8): combinations from the
      // export, their own spacing.
      {CString(kRoof) + "1", standard, 2.5, generic, 2.5},
      {CString(kBeamKind1) + "5", standard, 1.75, generic, 1.75},
      {CString(kWall) + "1", standard, 3.0, generic, 1.0},
      // Beams of kind 2 and kind 3 variant 1: every value in z.
      {CString(kBeamKind2) + "1", standard, {}, beamZ, 1.0},
      {CString(kBeamKind3) + "1", standard, {}, beamZ, 1.0},
      // Beams of kind 3 variant 3: numbers after "ew" only.
      {CString(kBeamKind3) + "3", {{1, 0}, {3, 1, 0, 0, "3: Wind"}}, {}, {{3, 2, 5, 0}}, 1.0},
      // Column kind 1 variant 3: "2" is the first variable action (5 here),
      // combinations from the construction stage.
      {CString(kColumnKind1) + "3", {{1, 0}, {5, 1}, {6, 1}}, {}, {{1, 0, 4, 0}, {1, 2, 0, 2}, {5, 2, 5, 0}, {1, 2, 10, 0}},
       1.0},
      // Plates, crane runways, other modules and this one: nothing read.
      {CString(kPlate) + "1", standard, {}, {}, 1.0},
      {CString(kCraneRunway) + "1", standard, {}, {}, 1.0},
      {"bogu1", standard, {}, {}, 1.0},
      {CString(kThisModule) + "2", standard, {}, {}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.GetString());
    Project p;
    SourcePosition source;
    source.code = c.code.GetString();
    source.actions = c.actions;
    source.spacing = c.spacing;
    source.supports = MixedSupport();
    p.Source("Quelle", source);
    p.Load({{"Quelle", "auflager a", 1}});
    ASSERT_EQ(1, p.list.list.GetSize());
    const CLUDataObj& t = p.list.list[0];
    EXPECT_EQ(c.code, t.progModul);
    EXPECT_EQ(c.e, t.e);
    // The combinations were read from where this kind keeps them.
    ASSERT_EQ(static_cast<INT_PTR>(c.actions.size()), t.m_lkSource.einwTab.GetSize());
    EXPECT_EQ(c.actions.back().einw, t.m_lkSource.einwTab[t.m_lkSource.einwTab.GetSize() - 1].einw);
    ASSERT_EQ(static_cast<INT_PTR>(c.records.size()), t.m_lastDefs.GetSize());
    for (size_t i = 0; i < c.records.size(); ++i) {
      const auto& d = t.m_lastDefs[static_cast<INT_PTR>(i)];
      EXPECT_EQ(c.records[i].einw, d.iEinw) << i;
      EXPECT_EQ(c.records[i].direction, d.iRichtg) << i;
      EXPECT_EQ(c.records[i].force, d.Amax.GetValue()) << i;
      EXPECT_EQ(c.records[i].moment, d.Mmax.GetValue()) << i;
    }
  }
}

// Sources this transfer cannot read: nothing of this position is lost, and
// only a source without combinations says so.
TEST(TransferSourcesTest, DamagedSourcesLoseNothing) {
  using namespace modulecodes;
  const CString wall = CString(kWall) + "1";
  struct Case {
    const char* what;
    std::function<void(Project&)> write;
    bool message;
  };
  auto source = [&](std::optional<std::vector<SourceAction>> actions, std::vector<SourceFolder> supports) {
    SourcePosition s;
    s.code = wall.GetString();
    s.actions = std::move(actions);
    s.supports = std::move(supports);
    return s;
  };
  const std::vector<SourceAction> standard = {{1, 0}, {2, 1}};
  const Case cases[] = {
      {"missing", [](Project&) {}, false},
      {"not a document", [](Project& p) { kesutest::WriteRawFile(p.tree.Path("Quelle.csx"), "<root><input"); }, false},
      {"empty file", [](Project& p) { kesutest::WriteRawFile(p.tree.Path("Quelle.csx"), ""); }, false},
      {"without combinations",
       [&](Project& p) { p.Source("Quelle", source(std::nullopt, {kesutest::ExtremalSupport(3, 7)})); }, true},
      {"support not found",
       [&](Project& p) { p.Source("Quelle", source(standard, {kesutest::ExtremalSupport(3, 7, "Auflager B")})); },
       false},
      {"without exports", [&](Project& p) { p.Source("Quelle", source(standard, {})); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    // A first run on a sound source gives the transfer its loads and its
    // variable action 2.
    p.Source("Quelle", source(standard, {kesutest::ExtremalSupport(3, 7)}));
    p.Load({{"Quelle", "Auflager A", 0}});
    ASSERT_EQ(2, p.list.list[0].m_load.GetSize());
    ASSERT_EQ(2, p.lk.einwTab.GetSize());
    const std::string before = p.Save();
    std::filesystem::remove(p.tree.Path("Quelle.csx"));
    c.write(p);
    KesuScriptedMessageBoxes boxes;
    p.Reload();
    EXPECT_EQ(before, p.Save()) << "loads, actions and transfers as before";
    ASSERT_EQ(c.message ? 1u : 0u, boxes.Boxes().size());
    if (c.message) {
      EXPECT_EQ("LUData: Lasten von Pos. Quelle können nicht übernommen werden, da in Pos. Quelle keine Einwirkungen "
                "definiert sind",
                boxes.Boxes()[0].text);
    }
  }
}

}  // namespace

namespace {

// Reads a file of the test's folder whole ("" when missing).
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TransferSourcesTest, EachSkipIsALineOfTheDevelopersLogAndAnEarlyEndWritesNoneOfItsOwn) {
  using namespace modulecodes;
  const std::string wall = std::string(kWall) + "1";
  auto source = [&](std::optional<std::vector<SourceAction>> actions, std::vector<SourceFolder> supports) {
    SourcePosition s;
    s.code = wall;
    s.actions = std::move(actions);
    s.supports = std::move(supports);
    return s;
  };
  SourceFolder deep{"1: tief", {{"max Az", 1}}, {}};
  for (int depth = 0; depth < 70; ++depth) deep = SourceFolder{"1: tief", {}, {deep}};
  const std::vector<SourceAction> standard = {{1, 0}, {2, 1}};
  struct Case {
    const char* what;
    std::optional<SourcePosition> source;
    const char* support;
    int mode;
    int ownLargest;  // an action of this position with this number
    const char* line;  // nullptr: the run opens no log
  };
  const Case cases[] = {
      {"source missing", std::nullopt, "Auflager A", 1, 1, nullptr},
      {"no support named", source(standard, {kesutest::ExtremalSupport(3, 7)}), "", 1, 1, nullptr},
      {"without combinations", source(std::nullopt, {kesutest::ExtremalSupport(3, 7)}), "Auflager A", 1, 1,
       nullptr},
      {"support not found", source(standard, {kesutest::ExtremalSupport(3, 7)}), "Auflager B", 1, 1,
       "Calc() Anfang\n\nPosName=Quelle,  AuflName=Auflager B\n"},
      {"folders too deep", source(standard, {{"Auflager A", {}, {deep}}}), "Auflager A", 1, 1,
       "Ordner \"1: tief\" übersprungen: tiefer als 64 Ebenen\n"},
      {"action number too large",
       source({{{1, 0}, {12000, 1}}}, {{"Auflager A", {}, {{"12000: Wind", {{"max Az", 4}}, {}}}}}), "Auflager A", 1, 1,
       "Einw. 12000 der Quelle übersprungen"},
      {"group too large", source({{{1, 0}, {2, 1, 0, 250}}}, {{"Auflager A", {}, {{"2: Wind", {{"max Az", 4}}, {}}}}}),
       "Auflager A", 1, 1, "Einw. 2 der Quelle übersprungen: Nummer außerhalb 1 bis 9999 oder Alternativgruppe 250"},
      {"action the source lacks", source(standard, {{"Auflager A", {}, {{"7: fehlt", {{"max Az", 4}}, {}}}}}),
       "Auflager A", 1, 1, "Lastdefinition \"7: fehlt\" übersprungen: Einw. 7 fehlt in der Quelle\n"},
      {"no number left", source(standard, {{"Auflager A", {}, {{"2: Schnee", {{"max Az", 4}}, {}}}}}), "Auflager A", 1,
       9999, "Keine neue Einwirkung für Einw. 2 der Quelle: Nummer 9999 erreicht\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Project p;
    p.lk.einwTab[0].einw = c.ownLargest;
    if (c.source) p.Source("Quelle", *c.source);
    kesutest::TempTree logs;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(logs.Path(""));
    KesuScriptedMessageBoxes boxes;
    {
      kesutest::ScopedEnv user("ZUXUSER", "TAMRO");
      p.Load({{"Quelle", c.support, c.mode}});
    }
    std::filesystem::current_path(previous);
    const std::string log = ReadFile(logs.Path("LuData_1.log"));
    if (c.line) {
      EXPECT_NE(std::string::npos, log.find(c.line));
    } else {
      EXPECT_FALSE(logs.Exists("LuData_1.log"));
    }
    // A run that ends early ends its log where it stopped, without a line
    // of its own and without the closing block.
    EXPECT_EQ(std::string::npos, log.find("Ende:"));
    EXPECT_EQ(c.line && std::string(c.what) != "support not found", log.find("Calc() Ende") != std::string::npos);
    EXPECT_FALSE(logs.Exists("LuData_2.log"));
    // Without the developer's name the same run writes nothing.
    Project quiet;
    quiet.lk.einwTab[0].einw = c.ownLargest;
    if (c.source) quiet.Source("Quelle", *c.source);
    std::filesystem::current_path(logs.Path(""));
    std::filesystem::remove(logs.Path("LuData_1.log"));
    quiet.Load({{"Quelle", c.support, c.mode}});
    std::filesystem::current_path(previous);
    EXPECT_FALSE(logs.Exists("LuData_1.log"));
  }
}

}  // namespace

namespace {

// A run that replaces its actions takes back the alternative groups they
// shared with this position's own actions, so that every load gives the
// same groups (mode 3 pairs the permanent action with a minimum of its own).
TEST(TransferSourcesTest, RunAgainTheTransferGivesTheSameActionsAndGroups) {
  Project p;
  SourcePosition s;
  s.code = std::string(modulecodes::kWall) + "1";
  s.actions = std::vector<SourceAction>{{1, 0}, {2, 1, 4}};
  s.supports = {{"Auflager A", {}, {{"1: G", {{"max Az", 3}}, {}}, {"2: S", {{"max Az", 5}, {"min Az", -2}}, {}}}}};
  p.Source("Quelle", s);
  p.Load({{"Quelle", "Auflager A", 3}});
  // This position's action 1, the snow's maximum and minimum, the permanent
  // action's minimum.
  ASSERT_EQ(4, p.lk.einwTab.GetSize());
  EXPECT_EQ(1, p.lk.einwTab[0].alternativgruppe);
  EXPECT_EQ(1, p.lk.einwTab[3].alternativgruppe) << "the permanent action's minimum";
  EXPECT_EQ(2, p.lk.einwTab[1].alternativgruppe);
  EXPECT_EQ(2, p.lk.einwTab[2].alternativgruppe);
  const std::string first = p.Save();
  for (int run = 0; run < 2; ++run) {
    p.Reload();
    EXPECT_EQ(first, p.Save()) << run;
  }
  EXPECT_EQ(1, p.lk.einwTab[0].alternativgruppe);
}

}  // namespace
