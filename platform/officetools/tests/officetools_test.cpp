// The PDF and Word tools as the output actions start them: a path, an exit
// code, one line on stderr when something fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "kesutest/TempTree.h"

namespace {

struct ToolRun {
  int code = -1;
  std::string output;  // stdout and stderr
};

// Runs a shell command line and collects what it printed.
ToolRun Shell(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Tool(const char* name) { return std::string("'") + KESU_TOOLS_DIR + "/" + name + "'"; }

bool OfficeTestsAsked() {
  const char* asked = std::getenv("KESU_OFFICE_TESTS");
  return asked && std::string(asked) == "1";
}

// A red 8×8 picture.
const char* kPicture =
    "{\\pict\\pngblip\\picw8\\pich8\\picwgoal600\\pichgoal600 "
    "89504e470d0a1a0a0000000d49484452000000080000000808020000004b6d29dc0000001249444154789c63f8cfc08015611"
    "71db4120028ff3fc16eecdf610000000049454e44ae426082}";

}  // namespace

TEST(OfficeToolsTest, FailuresExitNonZeroWithOneLineAndWriteNothing) {
  kesutest::TempTree tree;
  tree.File("a.rtf", "{\\rtf1 a\\par}");
  struct Case {
    const char* what;
    std::string command;
    const char* says;
  };
  const Case cases[] = {
      {"no file given", Tool("JoinPdf"), "JoinPdf: usage: JoinPdf <rtf>"},
      {"a missing file", Tool("JoinDocx") + " '" + tree.Path("missing.rtf") + "'", "does not exist"},
      // Without the office suite on PATH the tool names what is missing.
      {"no office suite", "PATH=/nonexistent " + Tool("JoinPdf") + " '" + tree.Path("a.rtf") + "'",
       "JoinPdf: LibreOffice (soffice) is not installed"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Shell(c.command);
    EXPECT_NE(run.code, 0) << c.what;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ": " << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << c.what << ": " << run.output;
  }
  EXPECT_FALSE(tree.Exists("a.pdf"));
  EXPECT_FALSE(tree.Exists("missing.docx"));
}

TEST(OfficeToolsTest, TheOutputConvertsAndTwoFilesJoin) {
  // The office suite takes tens of seconds per run: asked for with
  // KESU_OFFICE_TESTS=1 and the tools installed.
  if (!OfficeTestsAsked()) GTEST_SKIP() << "KESU_OFFICE_TESTS=1 converts with the office suite";
  if (std::system("command -v soffice && command -v qpdf && command -v pdftotext && "
                  "/usr/bin/python3 -c 'import docx' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "the office suite, qpdf, pdftotext or python3-docx is missing";
  }
  kesutest::TempTree tree;
  const std::string g1 = std::string(KESU_SOURCE_DIR) + "/platform/richtextbox/tests/KESU_G1.rtf";
  ASSERT_EQ(Shell("cp '" + g1 + "' '" + tree.Path("g1.rtf") + "'").code, 0);
  tree.File("zwei teile.rtf", std::string("{\\rtf1\\ansi Zweiter Teil Kippen\\par ") + kPicture + "\\par}");

  // The G1 output alone, without an extension in the name either.
  ASSERT_EQ(Shell("cp '" + g1 + "' '" + tree.Path("ausgabe") + "'").code, 0);
  ToolRun run = Shell(Tool("JoinPdf") + " '" + tree.Path("ausgabe") + "'");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_NE(Shell("pdftotext '" + tree.Path("ausgabe.pdf") + "' -").output.find("Eingabe"), std::string::npos);

  // Two files join in order into the first one's name.
  run = Shell(Tool("JoinPdf") + " '" + tree.Path("g1.rtf") + "' '" + tree.Path("zwei teile.rtf") + "'");
  ASSERT_EQ(run.code, 0) << run.output;
  ASSERT_EQ(Shell(Tool("JoinPdf") + " '" + tree.Path("zwei teile.rtf") + "'").code, 0);
  const int g1Pages = std::atoi(Shell("qpdf --show-npages '" + tree.Path("ausgabe.pdf") + "'").output.c_str());
  const int secondPages = std::atoi(Shell("qpdf --show-npages '" + tree.Path("zwei teile.pdf") + "'").output.c_str());
  EXPECT_GT(g1Pages, 0);
  EXPECT_EQ(std::atoi(Shell("qpdf --show-npages '" + tree.Path("g1.pdf") + "'").output.c_str()), g1Pages + secondPages);
  const std::string joinedText = Shell("pdftotext '" + tree.Path("g1.pdf") + "' -").output;
  EXPECT_LT(joinedText.find("Eingabe"), joinedText.find("Kippen"));

  run = Shell(Tool("JoinDocx") + " '" + tree.Path("g1.rtf") + "' '" + tree.Path("zwei teile.rtf") + "'");
  ASSERT_EQ(run.code, 0) << run.output;
  const ToolRun docxRead = Shell(
      "/usr/bin/python3 -c \"import docx,sys; d=docx.Document(sys.argv[1]); "
      "t='\\\\n'.join(p.text for p in d.paragraphs); "
      "print(t.find('Eingabe') >= 0, t.find('Kippen') > t.find('Eingabe'), len(d.inline_shapes))\" '" +
      tree.Path("g1.docx") + "'");
  EXPECT_EQ(docxRead.output, "True True 1\n") << docxRead.output;
}
