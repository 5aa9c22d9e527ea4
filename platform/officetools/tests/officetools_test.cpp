// The PDF and Word tools as the output actions start them: a path, an exit
// code, one line on stderr when something fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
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
    int code;
  };
  const Case cases[] = {
      {"no file given", Tool("JoinPdf"), "JoinPdf: usage: JoinPdf <rtf>", 2},
      {"a missing file", Tool("JoinDocx") + " '" + tree.Path("missing.rtf") + "'", "does not exist", 1},
      // Without the office suite on PATH the tool names what is missing,
      // with an exit code of its own.
      {"no office suite", "PATH=/nonexistent " + Tool("JoinPdf") + " '" + tree.Path("a.rtf") + "'",
       "JoinPdf: LibreOffice (soffice) is not installed", 3},
  };
  for (const Case& c : cases) {
    const ToolRun run = Shell(c.command);
    EXPECT_EQ(run.code, c.code) << c.what;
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

// With a stand-in office suite first on the search path: the PDF replaces an
// earlier one only when it was made whole, and it is an ordinary file, as
// the report and the position beside it are. A conversion that fails, or
// whose result does not fit on the disk (a file-size limit for the tool with
// its signal ignored), leaves the earlier PDF as it was and nothing else
// behind.
TEST(OfficeToolsTest, ThePdfReplacesAnEarlierOneOnlyWholeAndFollowsTheUmask) {
  kesutest::TempTree tree;
  tree.File("a.rtf", "{\\rtf1 a\\par}");
  // The stand-in writes a PDF of the size that FAKE_SIZE asks for, or fails
  // when FAKE_FAIL is set.
  tree.File("office/soffice",
            "#!/bin/sh\n"
            "[ -n \"$FAKE_FAIL\" ] && { echo 'Error: source file could not be loaded' >&2; exit 1; }\n"
            "out=.; last=\n"
            "while [ $# -gt 0 ]; do case \"$1\" in --outdir) out=$2; shift;; esac; last=$1; shift; done\n"
            "name=$(basename \"$last\")\n"
            "{ echo '%PDF-1.4'; head -c \"${FAKE_SIZE:-100}\" /dev/zero; } > \"$out/${name%.*}.pdf\"\n");
  ASSERT_EQ(0, ::chmod(tree.Path("office/soffice").c_str(), 0755));
  const std::string tool = "PATH='" + tree.Path("office") + "':\"$PATH\" " + Tool("JoinPdf") + " '" + tree.Path("a.rtf") + "'";
  auto mode = [&tree] {
    struct stat st {};
    return ::stat(tree.Path("a.pdf").c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
  };
  auto names = [&tree] {
    std::set<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(tree.Root())) all.insert(entry.path().filename());
    return all;
  };

  ToolRun run = Shell("umask 027; " + tool);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(0640, mode());
  const std::string first = tree.Read("a.pdf");
  ASSERT_EQ(0, first.find("%PDF"));

  struct Case {
    const char* what;
    std::string command;
    const char* says;
  };
  const Case failures[] = {
      {"the office suite fails", "FAKE_FAIL=1 " + tool, "JoinPdf: LibreOffice could not convert"},
      {"the disk is full", "trap '' XFSZ; ulimit -f 64; FAKE_SIZE=200000 " + tool, "JoinPdf: "},
  };
  for (const Case& c : failures) {
    run = Shell(c.command);
    EXPECT_EQ(run.code, 1) << c.what << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << ": " << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << c.what << ": " << run.output;
    EXPECT_TRUE(tree.Read("a.pdf") == first) << c.what;
    EXPECT_EQ(names(), (std::set<std::string>{"a.pdf", "a.rtf", "office"})) << c.what;
  }

  // A write-protected PDF is not replaced (for root, too: its mode says so).
  ASSERT_EQ(0, ::chmod(tree.Path("a.pdf").c_str(), 0444));
  run = Shell("FAKE_SIZE=500 " + tool);
  EXPECT_EQ(run.code, 1) << run.output;
  EXPECT_EQ(run.output, "JoinPdf: " + tree.Path("a.pdf") + " is write-protected; it is not replaced\n");
  EXPECT_TRUE(tree.Read("a.pdf") == first);
  EXPECT_EQ(0444, mode());
  EXPECT_EQ(names(), (std::set<std::string>{"a.pdf", "a.rtf", "office"}));

  // A new PDF keeps the permissions of the one it replaces.
  ASSERT_EQ(0, ::chmod(tree.Path("a.pdf").c_str(), 0604));
  run = Shell("umask 077; FAKE_SIZE=500 " + tool);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(0604, mode());
  EXPECT_NE(tree.Read("a.pdf"), first);
}
