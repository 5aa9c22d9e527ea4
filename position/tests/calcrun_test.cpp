// The calculation run: when the routine runs, which flag it gets, when the
// output routine runs, the fingerprints and the output file, the input check
// and its dialog, refusals and failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "BaseData.h"
#include "PlauCtrlV2.h"
#include "PositionTestTree.h"
#include "ProgDB.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "msgbox.h"
#include "winhost.h"
#include "winuser.h"

namespace {

// Position data whose checks and input the tests set.
class RunData : public CBaseData {
 public:
  RunData() {
    m_strProgName = "RUNTEST";
    m_strModuleName = "MIT";
  }
  bool CheckInput(CStringArray& messages, int) override {
    for (const char* text : simpleMessages) messages.Add(text);
    return simpleOk;
  }
  bool CheckInputDetailed(CPlauCtrlV2* messages, int) override {
    for (int i = 0; i < errors; ++i) messages->AddMessage(CPlauCtrlV2::kError, "Fehler", 2, nullptr, 1, 1);
    for (int i = 0; i < warnings; ++i) messages->AddMessage(CPlauCtrlV2::kWarning, "Warnung", 3, nullptr, 0, 0);
    return errors == 0;
  }
  void Save(int hDoc) override {
    CBaseData::Save(hDoc);
    const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(hDoc), "input");
    VAVIR_SetDouble(input, "a", a);
    VAVIR_SetInt(input, "mode", mode);
  }
  void LoadResults(int hDoc) override {
    ++loads;
    if (throwOnLoad) throw std::runtime_error("damaged result");
    CBaseData::LoadResults(hDoc);
  }

  double a = 1.0;
  int mode = 0;
  bool simpleOk = true;
  std::vector<const char*> simpleMessages;
  int errors = 0;
  int warnings = 0;
  int loads = 0;
  bool throwOnLoad = false;
};

using Result = CBaseData::CCalcResult;

void ExpectResult(const Result& expected, const Result& actual, const char* what) {
  EXPECT_EQ(expected.m_bCalculated, actual.m_bCalculated) << what << ": calculated";
  EXPECT_EQ(expected.m_bInputOK, actual.m_bInputOK) << what << ": input correct";
  EXPECT_EQ(expected.m_bNoResult, actual.m_bNoResult) << what << ": no result";
  EXPECT_EQ(expected.m_bCancelled, actual.m_bCancelled) << what << ": cancelled";
}

class CalcRunTest : public testing::Test {
 protected:
  void SetUp() override {
    // Two program entries: with an output library ("MIT") and without ("OHNE").
    CProgDB::CEntry with;
    with.m_shortProgName = "RUNTEST";
    with.m_shortModuleName = "MIT";
    with.m_calcDLLName = "KesuRunTest.dll";
    with.m_calcProcName = "KesuRunCalculate";
    with.m_rtfDLLName = "KesuRunTest.dll";
    with.m_rtfProcName = "KesuRunOutput";
    g_ProgDB.AddEntry("RUNTEST", "MIT", with);
    CProgDB::CEntry without;
    without.CopyFrom(with);
    without.m_shortModuleName = "OHNE";
    without.m_rtfDLLName.Empty();
    without.m_rtfProcName.Empty();
    g_ProgDB.AddEntry("RUNTEST", "OHNE", without);

    doc_ = VAVIR_CreateDoc(tree_.Path("Pos.csx").c_str());
    data_.m_hDoc = doc_;
  }
  void TearDown() override { VAVIR_CloseDoc(doc_); }

  Result Run(BOOL withOutput = TRUE) {
    Result result;
    data_.Calculate(result, withOutput, FALSE);
    return result;
  }
  int Root() const { return VAVIR_GetRootElement(doc_); }
  int Calls(const char* name) const { return VAVIR_GetInt(Root(), name); }
  bool Output() const { return tree_.Exists("Pos.rtf"); }

  postest::TempTree tree_;
  int doc_ = 0;
  RunData data_;
  KesuScriptedMessageBoxes boxes_;
};

TEST_F(CalcRunTest, OnlyChangedInputIsCalculated) {
  ExpectResult({1, 1, 0, 0}, Run(), "first run");
  EXPECT_EQ(1, Calls("calcCalls"));
  EXPECT_EQ(0, Calls("calcFlag"));  // the output library writes the output
  EXPECT_EQ(1, Calls("rtfCalls"));
  EXPECT_EQ(1, Calls("rtfFlag"));
  EXPECT_TRUE(Output());
  EXPECT_FALSE(data_.IsCalculationNeeded());
  EXPECT_EQ(0, VAVIR_FindFirstChild(Root(), "rtfFiles"));

  ExpectResult({0, 0, 0, 0}, Run(), "unchanged");
  EXPECT_EQ(1, Calls("calcCalls"));
  EXPECT_EQ(1, Calls("rtfCalls"));
  EXPECT_EQ(2, data_.loads);  // the stored results are read again

  data_.ClearInputFingerprint();
  EXPECT_TRUE(data_.IsCalculationNeeded());
  ExpectResult({1, 1, 0, 0}, Run(), "after clearing the fingerprint");
  EXPECT_EQ(2, Calls("calcCalls"));

  data_.a = 2.0;
  ExpectResult({1, 1, 0, 0}, Run(), "changed input");
  EXPECT_EQ(3, Calls("calcCalls"));
  EXPECT_EQ(3, Calls("rtfCalls"));
}

TEST_F(CalcRunTest, AMissingOrChangedOutputIsWrittenAgain) {
  Run();
  // Deleted: the output routine runs again, the calculation does not.
  std::filesystem::remove(tree_.Path("Pos.rtf"));
  ExpectResult({0, 0, 0, 0}, Run(), "deleted output");
  EXPECT_EQ(1, Calls("calcCalls"));
  EXPECT_EQ(2, Calls("rtfCalls"));
  EXPECT_TRUE(Output());
  // Changed on disk: the same.
  tree_.File("Pos.rtf", "{\\rtf1 verändert}");
  Run();
  EXPECT_EQ(1, Calls("calcCalls"));
  EXPECT_EQ(3, Calls("rtfCalls"));
  EXPECT_NE("{\\rtf1 verändert}", tree_.Read("Pos.rtf"));
  // Without output nothing of it happens, and the output fingerprint stays.
  std::filesystem::remove(tree_.Path("Pos.rtf"));
  ExpectResult({0, 0, 0, 0}, Run(FALSE), "without output");
  EXPECT_EQ(3, Calls("rtfCalls"));
  EXPECT_FALSE(Output());
}

TEST_F(CalcRunTest, WithoutAnOutputLibraryTheCalculationWritesTheOutput) {
  data_.m_strModuleName = "OHNE";
  Run();
  EXPECT_EQ(1, Calls("calcCalls"));
  EXPECT_EQ(1, Calls("calcFlag"));
  EXPECT_EQ(0, Calls("rtfCalls"));
  EXPECT_TRUE(Output());
  std::filesystem::remove(tree_.Path("Pos.rtf"));
  ExpectResult({1, 1, 0, 0}, Run(), "deleted output");
  EXPECT_EQ(2, Calls("calcCalls"));
  EXPECT_TRUE(Output());
  // Without output the flag is 0.
  data_.a = 5;
  Run(FALSE);
  EXPECT_EQ(0, Calls("calcFlag"));
}

TEST_F(CalcRunTest, WhatTheRoutineLeftDecidesTheResult) {
  struct Case {
    int mode;
    Result expected;
    bool neededAfterwards;
  };
  const Case cases[] = {
      {0, {1, 1, 0, 0}, false},  // "result", not stopped
      {1, {0, 1, 0, 0}, true},   // "result" with "abbruch": no results, they stay stale
      {2, {1, 1, 0, 0}, true},   // "results" only: the next check still wants a run
      {3, {0, 1, 1, 0}, true},   // nothing
  };
  for (const Case& c : cases) {
    data_.mode = c.mode;
    data_.a += 1;
    ExpectResult(c.expected, Run(), ("mode " + std::to_string(c.mode)).c_str());
    EXPECT_EQ(c.neededAfterwards, data_.IsCalculationNeeded()) << c.mode;
  }
}

TEST_F(CalcRunTest, TheSimpleCheckStopsTheRunAndItsOutput) {
  data_.simpleOk = false;  // no messages: no dialog
  {
    KesuScopedModalHook hook([](HWND) { ADD_FAILURE() << "no dialog expected"; });
    ExpectResult({0, 0, 0, 0}, Run(), "failed check");
  }
  EXPECT_EQ(0, Calls("calcCalls"));
  EXPECT_EQ(0, Calls("rtfCalls"));  // the stale output is not produced either
  EXPECT_TRUE(data_.IsCalculationNeeded());
  EXPECT_EQ(std::string(16, '\0'), [&] {
    std::string bytes(16, 'x');
    VAVIR_GetBinData(VAVIR_FindFirstChild(Root(), "info"), "input_fingerprint", bytes.data(), 16);
    return bytes;
  }());
  // With messages the older dialog shows them.
  data_.simpleMessages = {"Wandhöhe fehlt"};
  int shown = 0;
  {
    KesuScopedModalHook hook([&shown](HWND dialog) {
      ++shown;
      EXPECT_EQ(518u, KesuGetDialogTemplateId(dialog));
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    });
    Run();
  }
  EXPECT_EQ(1, shown);
  EXPECT_EQ(0, Calls("calcCalls"));
}

// A run that does not write its output leaves no earlier output to be
// taken for this input's: it is removed after the run, and the message says
// so. A write-protected one stays and is named; it is never the current
// output.
TEST_F(CalcRunTest, AnOutputTheRunDidNotReplaceIsRemovedAndSaid) {
  Run();
  ASSERT_TRUE(Output());
  EXPECT_TRUE(data_.IsOutputCurrent());
  data_.simpleOk = false;
  data_.a = 2.0;
  boxes_.Clear();
  Run();
  EXPECT_FALSE(Output());
  EXPECT_FALSE(data_.IsOutputCurrent());
  ASSERT_EQ(1u, boxes_.Boxes().size());
  EXPECT_EQ("Die Ausgabedatei \"" + tree_.Path("Pos.rtf") + "\" gehörte zu einer früheren Eingabe und wurde gelöscht.",
            boxes_.Boxes()[0].text);
  // Nothing to remove: nothing said.
  data_.a = 3.0;
  boxes_.Clear();
  Run();
  EXPECT_TRUE(boxes_.Boxes().empty());

  data_.simpleOk = true;
  Run();
  ASSERT_TRUE(Output());
  const std::string protectedOutput = tree_.Read("Pos.rtf");
  std::filesystem::permissions(tree_.Path("Pos.rtf"), std::filesystem::perms::owner_read);
  data_.simpleOk = false;
  data_.a = 4.0;
  boxes_.Clear();
  Run();
  EXPECT_EQ(protectedOutput, tree_.Read("Pos.rtf"));
  EXPECT_FALSE(data_.IsOutputCurrent());
  ASSERT_EQ(1u, boxes_.Boxes().size());
  EXPECT_EQ("Die Ausgabedatei \"" + tree_.Path("Pos.rtf") +
                "\" gehört zu einer früheren Eingabe; sie ist schreibgeschützt und bleibt stehen, gilt aber nicht als "
                "Ausgabe.",
            boxes_.Boxes()[0].text);
  std::filesystem::permissions(tree_.Path("Pos.rtf"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

// The output this input's run wrote, write-protected afterwards, is still
// the current output when a later run finds it so: it is shown and opened,
// not taken for missing. Changed since, it is not. Asked of a process that
// may not write the file (as root, a child that has given up its rights).
TEST_F(CalcRunTest, AnOutputProtectedAfterItsRunStaysCurrent) {
  Run();
  ASSERT_TRUE(Output());
  namespace fs = std::filesystem;
  fs::permissions(tree_.Path(""), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  auto currentWhenProtected = [&]() -> int {
    fs::permissions(tree_.Path("Pos.rtf"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto ask = [&] {
      data_.StoreOutputFingerprint();
      return data_.IsOutputCurrent() ? 1 : 0;
    };
    int answer = -1;
    if (geteuid() != 0) {
      answer = ask();
    } else {
      const pid_t child = fork();
      if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        _exit(ask());
      }
      int status = 0;
      if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) answer = WEXITSTATUS(status);
    }
    fs::permissions(tree_.Path("Pos.rtf"), fs::perms::owner_write, fs::perm_options::add);
    return answer;
  };
  EXPECT_EQ(1, currentWhenProtected());
  tree_.File("Pos.rtf", "{\\rtf1 changed since}");
  EXPECT_EQ(0, currentWhenProtected());
}

TEST_F(CalcRunTest, TheDetailedCheckAsksTheUser) {
  data_.m_bDetailedCheck = true;
  struct Case {
    const char* what;
    int errors;
    int warnings;
    int button;  // 0: no dialog expected
    Result expected;
    int calls;   // calculation calls afterwards
    int outputs;  // output-routine calls afterwards
  };
  const Case cases[] = {
      {"clean input", 0, 0, 0, {1, 1, 0, 0}, 1, 1},
      {"warnings, calculation started", 0, 2, 3, {1, 1, 0, 0}, 2, 2},
      {"warnings, cancelled", 0, 1, IDCANCEL, {0, 1, 0, 1}, 2, 3},
      // An error: the user can only cancel; the stale output is still
      // produced by the output routine.
      {"error, cancelled", 1, 0, IDCANCEL, {0, 0, 0, 1}, 2, 4},
  };
  for (const Case& c : cases) {
    data_.errors = c.errors;
    data_.warnings = c.warnings;
    data_.a += 1;
    int shown = 0;
    Result result;
    {
      KesuScopedModalHook hook([&](HWND dialog) {
        ++shown;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, c.button)));
      });
      result = Run();
    }
    ExpectResult(c.expected, result, c.what);
    EXPECT_EQ(c.button != 0 ? 1 : 0, shown) << c.what;
    EXPECT_EQ(c.calls, Calls("calcCalls")) << c.what;
    EXPECT_EQ(c.outputs, Calls("rtfCalls")) << c.what;
  }
}

TEST_F(CalcRunTest, RefusedRunsAndFailures) {
  // Another run is active.
  data_.m_bCalculating = 1;
  ExpectResult({0, 1, 0, 0}, Run(), "active run");
  EXPECT_EQ(1, data_.m_bCalculating);
  data_.m_bCalculating = 0;
  // No document.
  data_.m_hDoc = 0;
  ExpectResult({0, 1, 0, 0}, Run(), "no document");
  data_.m_hDoc = doc_;
  EXPECT_TRUE(boxes_.Boxes().empty());
  // An unknown program: its message; the document has been saved into.
  data_.m_strModuleName = "XX";
  ExpectResult({0, 0, 0, 0}, Run(), "unknown program");
  ASSERT_EQ(1u, boxes_.Boxes().size());
  EXPECT_NE(std::string::npos, boxes_.Boxes()[0].text.find("RUNTEST/XX"));
  EXPECT_NE(0, VAVIR_FindFirstChild(Root(), "input"));
  EXPECT_EQ(0, data_.m_bCalculating);
  // An exception inside the run ends it.
  data_.m_strModuleName = "MIT";
  data_.throwOnLoad = true;
  ExpectResult({0, 1, 0, 0}, Run(), "exception");
  EXPECT_EQ(0, data_.m_bCalculating);
  data_.throwOnLoad = false;
  ExpectResult({0, 0, 0, 0}, Run(), "afterwards");
}

// In editor mode a printout template that cannot be opened ends the run:
// no printout part is stored and none is left on disk.
TEST_F(CalcRunTest, AnUnreadableTemplateEndsTheRunWithoutAPrintout) {
  theRegSettings.SetInt("", "boRIX", 1);
  const CString kept = theRegSettings.Vorlage;
  theRegSettings.Vorlage = tree_.Path("fehlt.rtf").c_str();
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Text\\par}";
  data_.m_oRIXData.text.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
  data_.m_oRIXData.isEmpty = 0;
  ExpectResult({0, 1, 0, 0}, Run(), "missing template");
  EXPECT_EQ(0, data_.m_bCalculating);
  EXPECT_EQ(0, Calls("calcCalls")) << "the run went on";
  const int parts = VAVIR_FindFirstChild(Root(), "rtfFiles");
  EXPECT_TRUE(parts == 0 || !VAVIR_DoesAttributeExist(parts, "vardef"));
  EXPECT_FALSE(tree_.Exists("Pos.tmp.rtf"));
  EXPECT_FALSE(tree_.Exists("Pos.rtf"));
  theRegSettings.Vorlage = kept;
  theRegSettings.SetInt("", "boRIX", 0);
}

TEST_F(CalcRunTest, FileNamesBesideThePositionFile) {
  // The position stores a picture's bare name, which stays right when its
  // folder moves; the file itself lies beside the output.
  struct Case {
    const char* position;
    const char* output;
    const char* printout;  // its folder
    const char* picture;
    const char* picturePath;
  };
  const Case cases[] = {
      {"C:\\Projekte\\Nord.Wand\\Pos 1.CSX", "C:\\Projekte\\Nord.Wand\\Pos 1.rtf", "C:\\Projekte\\Nord.Wand\\",
       "Pos 12D.emf", "C:\\Projekte\\Nord.Wand\\Pos 12D.emf"},
      {"C:\\a\\w.1.csx", "C:\\a\\w.1.rtf", "C:\\a\\", "w2D.emf", "C:\\a\\w2D.emf"},
      {"C:\\a\\w.csx.alt", "C:\\a\\w.csx.alt.rtf", "C:\\a\\", "w2D.emf", "C:\\a\\w2D.emf"},
      {"/home/u/Wände/Pos.csx", "/home/u/Wände/Pos.rtf", "/home/u/Wände/", "Pos2D.emf", "/home/u/Wände/Pos2D.emf"},
      {"Pos.csx", "Pos.rtf", "", "Pos2D.emf", "Pos2D.emf"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const int doc = VAVIR_CreateDoc(c.position);
    data_.m_hDoc = doc;
    CString output, printout;
    data_.GetOutputFileName(output);
    data_.GetPrintoutFileName(printout);
    EXPECT_STREQ(c.output, output) << c.position;
    // The printout part: beside the output under a name of its own for
    // each run, so that two runs on one position never share it.
    if (*c.output) {
      const std::string part = printout.GetString();
      const std::string folder = c.printout;
      EXPECT_EQ(folder, part.substr(0, folder.size())) << c.position;
      EXPECT_TRUE(std::regex_match(part.substr(folder.size()), std::regex(R"(\.~\d+-\d+\.tmp\.rtf)"))) << part;
      CString next;
      data_.GetPrintoutFileName(next);
      EXPECT_STRNE(printout, next) << c.position;
    } else {
      EXPECT_STREQ("", printout);
    }
    const CString picture = data_.GetSketchPictureName("2D.emf");
    EXPECT_STREQ(c.picture, picture) << c.position;
    EXPECT_STREQ(c.picturePath, data_.GetSketchPicturePath(picture)) << c.position;
    // A name with a folder, as older positions stored it, is taken as it is.
    EXPECT_STREQ("D:\\alt\\Pos3D.bmp", data_.GetSketchPicturePath("D:\\alt\\Pos3D.bmp")) << c.position;
    EXPECT_STREQ("/alt/Pos3D.bmp", data_.GetSketchPicturePath("/alt/Pos3D.bmp")) << c.position;
    VAVIR_CloseDoc(doc);
  }
  data_.m_hDoc = doc_;
  // Without a drawing control no picture is written.
  CString name("alt");
  EXPECT_STREQ("", data_.Export2DSketch(name, nullptr, 1));
  EXPECT_STREQ("", data_.Export3DSketch(name, nullptr, 1));
}

}  // namespace
