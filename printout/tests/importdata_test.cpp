/*
 * Checks how imported values are split, refreshed, listed and traced back to the positions that
 * export them. The fixture writes small source documents into a temporary project folder that is
 * the current directory, so the bare file names from a path such as "Wall1\Höhe" resolve there.
 * The tests go from a single value with its message to a list that is written, read back and
 * recalculated, then to the warning callback and the finder with its document cache. The callback
 * pointer and the warning setting outlive a single list, so the test that changes them puts them
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImportData.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "VarDef.h"
#include "kesutest/TempTree.h"

namespace {

// A project folder made the current directory, as the host does for a run,
// with source positions that export values.
class ProjectFolder : public ::testing::Test {
 protected:
  ProjectFolder() : registry_("KESU_REGISTRY", tree_.Path("registry")) {
    tree_.Dir("registry");
    tree_.Dir("project");
    // Wall1 exports "Auflager\A" = 12.5 kN and "Höhe" = 3.2 m; its input
    // changed after its last calculation.
    WriteSource("Wall1.csx", {{"Auflager", "A", 12.5, "kN"}, {"Höhe", "h", 3.2, "m"}}, true);
    // A lone export stays directly below "exports", so its path has one text: "Wall2\Breite". Its
    // fingerprint is stored unaltered, which makes this the source with unchanged input.
    WriteSource("Wall2.csx", {{"Breite", "b", 0.45, "m"}}, false);
  }

  struct Export {
    const char* desc;
    const char* varName;
    double val;
    const char* unit;
  };
  // Saves a position with three parts: "input", the fingerprint of that input under "info", and
  // the "exports" tree. The fingerprint is taken after posDesc is set, so it covers the input as
  // it is saved.
  void WriteSource(const char* name, const std::vector<Export>& exports, bool changed) {
    const int doc = VAVIR_CreateDoc("");
    const int root = VAVIR_GetRootElement(doc);
    const int input = VAVIR_AddChildElement(root, "input");
    VAVIR_SetString(input, "posDesc", name);
    const int info = VAVIR_AddChildElement(root, "info");
    unsigned char print[16] = {};
    VAVIR_GetFingerPrint(input, print);
    // One flipped bit is enough: the stored fingerprint no longer equals that of the input, which
    // is how a source looks when it was edited after its last calculation.
    if (changed) print[0] ^= 1;
    VAVIR_SetBinData(info, "input_fingerprint", 16, print, 0);
    int parent = VAVIR_AddChildElement(root, "exports");
    for (const Export& e : exports) {
      // The first value is nested one level deeper.
      int element = VAVIR_AddChildElement(parent, "value");
      // The addresses are compared, so the loop variable must stay a reference; a copy would never
      // match. For Wall1 the first export becomes "Auflager" with a child "A", while "Höhe" stays
      // on the first level.
      if (&e == &exports.front() && exports.size() > 1) {
        VAVIR_SetString(element, "desc", e.desc);
        // From here on element is the inner node, so varName, val and unit go there and the outer
        // node carries nothing but its desc.
        element = VAVIR_AddChildElement(element, "value");
        VAVIR_SetString(element, "desc", e.varName);
      } else {
        VAVIR_SetString(element, "desc", e.desc);
      }
      VAVIR_SetString(element, "varName", e.varName);
      VAVIR_SetDouble(element, "val", e.val);
      VAVIR_SetString(element, "unit", e.unit);
    }
    EXPECT_TRUE(VAVIR_SaveDocAs(doc, tree_.Win("project\\" + std::string(name)).c_str()));
    VAVIR_CloseDoc(doc);
  }

  static CImportData::ImpVal Value(const char* path, const char* varName, double value, const char* unit) {
    CImportData::ImpVal v;
    v.varPath = path;
    v.varName = varName;
    v.value = value;
    v.unit = unit;
    return v;
  }

  // Must stay ahead of the next two members, as both take a path from it while they are
  // initialised. Destruction runs the other way round, so the tree outlives them.
  kesutest::TempTree tree_;
  kesutest::ScopedEnv registry_;
  kesutest::ScopedCurrentDir current_{tree_.Path("project")};
};

TEST(ImpValTest, ACopyStartsWithoutAMessageAndAssignmentKeepsTheTargets) {
  CImportData::ImpVal source;
  source.varPath = "Wall1\\Höhe";
  source.desc = "Höhe";
  source.varName = "h";
  source.value = 3.2;
  source.unit = "m";
  source.message = "left by a refresh";

  CImportData::ImpVal copy(source);
  EXPECT_EQ(source.varPath, copy.varPath);
  EXPECT_EQ(3.2, copy.value);
  EXPECT_TRUE(copy.message.IsEmpty());

  CImportData::ImpVal target;
  target.message = "own";
  target = source;
  EXPECT_EQ(CString("m"), target.unit);
  EXPECT_EQ(CString("h"), target.varName);
  EXPECT_EQ(CString("own"), target.message);

  // Growing an array of values moves them: their messages stay.
  CImportData list;
  // Adding copies the value and so drops its message; that is why the message is set afterwards on
  // the element itself.
  list.values.Add(source);
  list.values[0].message = "kept";
  // Enough additions to make the array grow beyond its first allocation. If growing went through
  // the copy constructor, the message of element 0 would be lost.
  for (int i = 0; i < 50; ++i) list.values.Add(source);
  EXPECT_EQ(CString("kept"), list.values[0].message);
}

TEST(ImpValTest, PathsSplitIntoTheSourceFileAndTheExportTexts) {
  struct Case {
    const char* path;
    const char* file;
    std::vector<std::string> parts;
  } cases[] = {
      {"", "", {}},
      {"Wall1", "Wall1.csx", {}},
      {"Wall1\\Auflager\\A", "Wall1.csx", {"Auflager", "A"}},
      {"Wall1\\\\x", "Wall1.csx", {"", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Filled beforehand so that the empty path proves the file name is cleared and not merely left
    // alone.
    CString file = "stale";
    CStringArray parts;
    SplitImpValPath(c.path, file, parts);
    EXPECT_EQ(CString(c.file), file);
    ASSERT_EQ(static_cast<INT_PTR>(c.parts.size()), parts.GetSize());
    for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(c.parts[i], std::string(parts[i].GetString()));
  }
}

// The results are 0 for no complaint, 1 for a missing file and 2 for a missing export. On 1 and 2
// the old value and unit survive and are quoted in the message. The missing file's message names
// the value by its varName "x", the missing export's by the text from the path, such as "B". An
// empty path also gives 0 but changes neither value nor unit.
TEST_F(ProjectFolder, RefreshReadsTheSourceOrKeepsTheOldValueWithAMessage) {
  struct Case {
    const char* path;
    double stored;
    int result;
    double value;
    const char* unit;
    const char* message;
  } cases[] = {
      {"Wall1\\Auflager\\A", 1.0, 0, 12.5, "kN", ""},
      {"Wall1\\Höhe", 1.0, 0, 3.2, "m", ""},
      {"Wall2", 1.0, 0, 0.0, "", ""},  // "exports" itself holds no value
      {"", 7.0, 0, 7.0, "cm", ""},
      {"Wall3\\Höhe", 7.0, 1, 7.0, "cm", "Datei 'Wall3.csx' nicht gefunden (alter Wert x=7.00 cm)."},
      {"Wall1\\Auflager\\B", 7.0, 2, 7.0, "cm", "Datei 'Wall1.csx': Variable 'B' nicht gefunden (alter Wert:7.00 cm)."},
      {"Wall2\\Höhe", 7.0, 2, 7.0, "cm", "Datei 'Wall2.csx': Variable 'Höhe' nicht gefunden (alter Wert:7.00 cm)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CImportData::ImpVal v = Value(c.path, "x", c.stored, "cm");
    // An old message must not survive a refresh that succeeds, nor one with an empty path.
    v.message = "from before";
    EXPECT_EQ(c.result, v.Update());
    EXPECT_DOUBLE_EQ(c.value, v.value);
    EXPECT_EQ(CString(c.unit), v.unit);
    EXPECT_EQ(CString(c.message), v.message);
  }
}

TEST_F(ProjectFolder, ReadingAnImportedValueRefreshesItAndTheValueListFollows) {
  CVarDef list;
  list.SetEntryCount(3);
  list.SetEntryType(0, CVarDef::kImpVal);
  // Stored as 1.0 although the source exports 3.2, so reading back 3.2 shows that ReadData went to
  // the source file.
  static_cast<CVarDef::CVarDefImpVal*>(list.entries[0])->value = Value("Wall1\\Höhe", "h", 1.0, "m");
  list.SetEntryType(1, CVarDef::kImpVal);
  static_cast<CVarDef::CVarDefImpVal*>(list.entries[1])->value = Value("Gone\\Höhe", "g", 2.0, "m");
  list.SetEntryType(2, CVarDef::kVariable);
  // The formula uses the varNames of the two imports. After reading it must give 3.2 + 2.0 = 5.2,
  // the refreshed value plus the old one kept for the missing source.
  static_cast<CVarDef::CVarDefVariable*>(list.entries[2])->val.SetText("h+g");
  const int doc = VAVIR_CreateDoc("");
  list.WriteData(VAVIR_GetRootElement(doc));

  CVarDef back;
  back.ReadData(VAVIR_GetRootElement(doc));
  VAVIR_CloseDoc(doc);
  auto* read = static_cast<CVarDef::CVarDefImpVal*>(back.entries[0]);
  EXPECT_EQ(3.2, read->value.value);
  EXPECT_STREQ("", read->GetImportMessage());
  auto* gone = static_cast<CVarDef::CVarDefImpVal*>(back.entries[1]);
  EXPECT_EQ(2.0, gone->value.value);
  EXPECT_STRNE("", gone->GetImportMessage());
  back.Recalculate();
  EXPECT_DOUBLE_EQ(5.2, static_cast<CVarDef::CVarDefVariable*>(back.entries[2])->val.GetValue());
}

// The warning dialog as a script: records the lines it was shown and
// empties the ones named.
struct WarningScript {
  // The callback is a plain function pointer and cannot carry state, so the script lives in
  // statics. They persist from case to case, hence the resets at the start of each loop pass.
  static inline int calls = 0;
  static inline std::vector<std::string> shown;
  static inline std::vector<int> empty;
  static inline int answer = IDOK;
  static int Show(CStringArray& messages) {
    ++calls;
    shown.clear();
    for (INT_PTR i = 0; i < messages.GetSize(); ++i) shown.emplace_back(messages[i].GetString());
    for (int i : empty) messages[i].Empty();
    return answer;
  }
};

TEST_F(ProjectFolder, UnavailableValuesAreOfferedOnceAndTheEmptiedLinesGo) {
  CVarDef::s_pfnImpValWarning = &WarningScript::Show;
  struct Case {
    const char* name;
    int setting;
    int answer;
    std::vector<int> empty;
    int calls;
    std::vector<std::string> remaining;  // varNames left, in order
    double sum;
  } cases[] = {
      {"removing both lines", 1, IDOK, {0, 1}, 1, {"h", "s"}, 3.2},
      {"removing the last line", 1, IDOK, {1}, 1, {"x", "h", "s"}, 4.2},
      {"cancel removes nothing", 1, IDCANCEL, {0, 1}, 1, {"x", "h", "y", "s"}, 6.2},
      {"keeping all", 1, IDOK, {}, 1, {"x", "h", "y", "s"}, 6.2},
      {"the setting off shows nothing", 0, IDOK, {0, 1}, 0, {"x", "h", "y", "s"}, 6.2},
  };
  // The sum adds the plain numbers of the imports that remain, without regard to units: 1.0 + 3.2
  // + 2.0 = 6.2 with everything kept, 4.2 without "y", and 3.2 without "x" and "y".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theRegSettings.SetInt("", "bLTWarning", c.setting);
    WarningScript::calls = 0;
    WarningScript::answer = c.answer;
    WarningScript::empty = c.empty;
    CVarDef list;
    list.SetEntryCount(5);
    list.SetEntryType(0, CVarDef::kImpVal);
    static_cast<CVarDef::CVarDefImpVal*>(list.entries[0])->value = Value("Gone\\a", "x", 1.0, "m");
    list.SetEntryType(1, CVarDef::kImpVal);
    // Starts at 0.0 without a unit, so the 3.2 in the sums can come only from the refresh. Being
    // available, it is not among the lines offered.
    static_cast<CVarDef::CVarDefImpVal*>(list.entries[1])->value = Value("Wall1\\Höhe", "h", 0.0, "");
    list.SetEntryType(3, CVarDef::kImpVal);
    static_cast<CVarDef::CVarDefImpVal*>(list.entries[3])->value = Value("Wall1\\Weg", "y", 2.0, "cm");
    list.SetEntryType(4, CVarDef::kTableSum);
    static_cast<CVarDef::CVarDefTableSum*>(list.entries[4])->varName = "s";

    list.UpdateImportedValues();
    EXPECT_EQ(c.calls, WarningScript::calls);
    if (c.calls > 0) {
      EXPECT_EQ((std::vector<std::string>{"Gone\\a [m] = 1.00", "Wall1\\Weg [cm] = 2.00"}), WarningScript::shown);
    }
    std::vector<std::string> remaining;
    for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
      if (auto* v = dynamic_cast<CVarDef::CVarDefImpVal*>(list.entries[i])) remaining.emplace_back(v->value.varName);
      if (auto* s = dynamic_cast<CVarDef::CVarDefTableSum*>(list.entries[i])) remaining.emplace_back(s->varName);
    }
    EXPECT_EQ(c.remaining, remaining);
    // Recalculated with the refreshed value and whatever was kept.
    auto* sum = static_cast<CVarDef::CVarDefTableSum*>(list.entries[list.entries.GetSize() - 1]);
    EXPECT_DOUBLE_EQ(c.sum, sum->val);

    // Once per list: a second refresh asks nothing, until the list is emptied.
    list.UpdateImportedValues();
    EXPECT_EQ(c.calls, WarningScript::calls);
    // The flag is set only when the warning was allowed to appear; with the setting off it stays
    // clear.
    EXPECT_EQ(c.setting != 0, list.bImpValWarningShown != 0);
  }
  // Both are shared beyond this test: a callback left in place would answer for later lists too.
  theRegSettings.SetInt("", "bLTWarning", 1);
  CVarDef::s_pfnImpValWarning = nullptr;
}

TEST_F(ProjectFolder, SourcePositionsAreFoundWithWhetherTheirInputChanged) {
  const int doc = VAVIR_CreateDoc("");
  const int input = VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "input");
  CVarDef list;
  list.SetEntryCount(4);
  const char* paths[] = {"Wall1\\Höhe", "Wall2\\Breite", "Gone\\x", ""};
  for (int i = 0; i < 4; ++i) {
    list.SetEntryType(i, CVarDef::kImpVal);
    static_cast<CVarDef::CVarDefImpVal*>(list.entries[i])->value.varPath = paths[i];
  }
  // The list goes below "input" of the saved position, and the finder later reads the source paths
  // from that file.
  list.WriteData(input);
  EXPECT_TRUE(VAVIR_SaveDocAs(doc, tree_.Win("project\\Pos.CSX").c_str()));
  VAVIR_CloseDoc(doc);

  CVarDef::CImpValPosListFinder finder;
  CStringArray files;
  CArray<int, int> changed;
  finder.FindSourcePositions("Pos.txt", files, changed);
  EXPECT_EQ(0, files.GetSize());
  finder.FindSourcePositions("Pos.CSX", files, changed);
  // Four entries give three files, since the empty path names no source.
  ASSERT_EQ(3, files.GetSize());
  EXPECT_EQ(CString("Wall1.csx"), files[0]);
  EXPECT_EQ(CString("Gone.csx"), files[2]);
  // The two arrays are not parallel in general: a source that cannot be opened adds a file but no
  // flag. Here the indices still match because "Gone.csx" comes last.
  ASSERT_EQ(2, changed.GetSize());  // none for the source that cannot be opened
  EXPECT_EQ(1, changed[0]);
  EXPECT_EQ(0, changed[1]);

  // Documents are opened once: a source that appears later is not seen
  // while the cache lives, and a failed opening is not tried again.
  EXPECT_EQ(0, finder.GetDocument("Gone.csx"));
  // The file now exists, yet the next call must still return 0, because the failed opening is
  // remembered as well.
  WriteSource("Gone.csx", {{"x", "x", 1.0, ""}}, false);
  EXPECT_EQ(0, finder.GetDocument("Gone.csx"));
  const int wall1 = finder.GetDocument("Wall1.csx");
  EXPECT_NE(0, wall1);
  EXPECT_EQ(wall1, finder.GetDocument("Wall1.csx"));
}

}  // namespace
