// The printout variables' part of the output and the values taken over
// before a silent calculation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BaseData.h"
#include "PositionTestTree.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "msgbox.h"
#include "winproc.h"

namespace {

class TestData : public CBaseData {
 public:
  bool CheckInput(CStringArray&, int) override { return true; }
};

class PrintoutPartTest : public ::testing::Test {
 protected:
  PrintoutPartTest() : registry_("KESU_REGISTRY", tree_.Path("registry")) {
    tree_.Dir("registry");
    tree_.Dir("project");
  }
  ~PrintoutPartTest() override {
    for (int doc : docs_) VAVIR_CloseDoc(doc);
  }
  // What the folder holds besides the position: no part is left there.
  std::vector<std::string> FilesIn(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tree_.Path(rel)))
      names.push_back(entry.path().filename().string());
    return names;
  }
  int NewDoc(const std::string& rel) {
    const int doc = VAVIR_CreateDoc(tree_.Win(rel).c_str());
    docs_.push_back(doc);
    return doc;
  }
  static void AddVariable(CBaseData& data, const char* name, const char* value) {
    const int slot = static_cast<int>(data.m_VarDef.entries.GetSize());
    data.m_VarDef.SetEntryCount(slot + 1);
    data.m_VarDef.SetEntryType(slot, CVarDef::kVariable);
    auto* v = static_cast<CVarDef::CVarDefVariable*>(data.m_VarDef.entries[slot]);
    v->desc = "Höhe";
    v->varName = name;
    v->val.SetText(value);
    v->bExported = TRUE;
  }

  postest::TempTree tree_;
  postest::ScopedEnv registry_;
  std::vector<int> docs_;
  KesuScriptedMessageBoxes boxes_;
};

TEST_F(PrintoutPartTest, TheVariablesAreStoredAsThePartAndTheirFileIsGone) {
  TestData data;
  data.m_hDoc = NewDoc("project/Wand.csx");
  data.StorePrintoutRtf();  // no variables: no part
  EXPECT_EQ(0, VAVIR_FindFirstChild(VAVIR_GetRootElement(data.m_hDoc), "rtfFiles"));

  AddVariable(data, "h", "2,5");
  data.StorePrintoutRtf();
  const int parts = VAVIR_FindFirstChild(VAVIR_GetRootElement(data.m_hDoc), "rtfFiles");
  ASSERT_NE(0, parts);
  const int length = VAVIR_GetBinDataLength(parts, "vardef");
  ASSERT_GT(length, 0);
  std::string rtf(static_cast<size_t>(length), '\0');
  VAVIR_GetBinData(parts, "vardef", rtf.data(), length);
  EXPECT_EQ(0u, rtf.find("{\\rtf1"));
  EXPECT_NE(std::string::npos, rtf.find("\\ql H\\'f6he\\cell"));
  EXPECT_NE(std::string::npos, rtf.find("\\ql h = 2.50 \\cell"));
  EXPECT_EQ(std::vector<std::string>{}, FilesIn("project"));
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PrintoutPartTest, InEditorModeTheCalculatedDocumentIsThePart) {
  theRegSettings.SetInt("", "boRIX", 1);
  TestData data;
  data.m_hDoc = NewDoc("project/Wand.csx");
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red7\\green13\\blue255;}\r\n"
      "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\pard\\f0\\fs20 L\\'e4nge \\cf1 L = 2 * 3 = 0.0\\cf0\\par\r\n}\r\n";
  data.m_oRIXData.text.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
  data.m_oRIXData.isEmpty = 0;
  data.StorePrintoutRtf();
  const int parts = VAVIR_FindFirstChild(VAVIR_GetRootElement(data.m_hDoc), "rtfFiles");
  ASSERT_NE(0, parts);
  const int length = VAVIR_GetBinDataLength(parts, "vardef");
  ASSERT_GT(length, 0);
  std::string part(static_cast<size_t>(length), '\0');
  VAVIR_GetBinData(parts, "vardef", part.data(), length);
  EXPECT_EQ(0u, part.find("{\\rtf1"));
  EXPECT_NE(std::string::npos, part.find("L = 2 * 3 = 6.0")) << part;
  EXPECT_EQ(std::vector<std::string>{}, FilesIn("project"));
  // A text in two blocks is neither calculated nor stored again.
  VAVIR_DeleteAttr(parts, "vardef");
  data.m_oRIXData.text.AppendCopy("x", 2);
  data.StorePrintoutRtf();
  EXPECT_FALSE(VAVIR_DoesAttributeExist(parts, "vardef"));
  theRegSettings.SetInt("", "boRIX", 0);
}

TEST_F(PrintoutPartTest, AnExistingOutputIsHandedToTheOutputActions) {
  TestData data;
  data.m_hDoc = NewDoc("project/Wand.csx");
  std::vector<std::vector<std::string>> launches;
  const KesuShellLauncher previous = KesuSetShellLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    launches.push_back(argv);
    return 0;
  });
  theRegSettings.SetInt("", "formatOutput", 0);
  theRegSettings.Lister = "";
  data.CalculateAndOpenOutput();  // no output file: nothing is opened
  EXPECT_TRUE(launches.empty());
  tree_.File("project/Wand.rtf", "{\\rtf1 x}");
  boxes_.Clear();
  data.CalculateAndOpenOutput();
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].back(), tree_.Path("project/Wand.rtf"));
  KesuSetShellLauncher(previous);
}

TEST_F(PrintoutPartTest, APartThatCannotBeWrittenIsReportedAndNotStored) {
  TestData data;
  data.m_hDoc = NewDoc("missing/Wand.csx");  // its folder does not exist
  AddVariable(data, "h", "1");
  data.StorePrintoutRtf();
  EXPECT_EQ(0, VAVIR_FindFirstChild(VAVIR_GetRootElement(data.m_hDoc), "rtfFiles"));
  ASSERT_EQ(1u, boxes_.Boxes().size());
  EXPECT_EQ(0u, boxes_.Boxes()[0].text.find("Die Vortexttabelle konnte nicht geschrieben werden: "));
  EXPECT_NE(std::string::npos, boxes_.Boxes()[0].text.find("missing")) << boxes_.Boxes()[0].text;
  EXPECT_NE(std::string::npos, boxes_.Boxes()[0].text.find(".tmp.rtf")) << boxes_.Boxes()[0].text;
}

TEST_F(PrintoutPartTest, ASilentCalculationTakesTheImportedValuesAgainFirst) {
  // The source position in the project folder exports "Höhe" = 3.5.
  const int source = NewDoc("project/Quelle.csx");
  const int value = VAVIR_AddChildElement(VAVIR_AddChildElement(VAVIR_GetRootElement(source), "exports"), "value");
  VAVIR_SetString(value, "desc", "Höhe");
  VAVIR_SetDouble(value, "val", 3.5);
  VAVIR_SetString(value, "unit", "m");
  ASSERT_TRUE(VAVIR_SaveDoc(source));

  postest::ScopedCurrentDir current(tree_.Path("project"));
  TestData data;
  data.m_hDoc = NewDoc("project/Wand.csx");
  VAVIR_AddChildElement(VAVIR_GetRootElement(data.m_hDoc), "input");
  data.m_VarDef.SetEntryCount(1);
  data.m_VarDef.SetEntryType(0, CVarDef::kImpVal);
  auto& imported = static_cast<CVarDef::CVarDefImpVal*>(data.m_VarDef.entries[0])->value;
  imported.varPath = "Quelle\\Höhe";
  imported.varName = "h";
  AddVariable(data, "x", "h*2");
  data.CalculateAndExport();

  EXPECT_EQ(3.5, imported.value);
  EXPECT_EQ(CString("m"), imported.unit);
  const int exports = VAVIR_FindFirstChild(VAVIR_GetRootElement(data.m_hDoc), "exports");
  const int x = VAVIR_FindFirstChildWithAttr(exports, "varName", "x");
  ASSERT_NE(0, x);
  EXPECT_EQ(7.0, VAVIR_GetDouble(x, "val"));
}

}  // namespace
