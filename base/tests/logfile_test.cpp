#include "LogFile.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "SystemTestTree.h"

namespace {

TEST(LogFileStamp, FormatsDayMonthYearAndFourDigitMilliseconds) {
  struct Case {
    WORD year, month, day, hour, minute, second, ms;
    const char* expected;
  };
  const Case cases[] = {
      {2024, 3, 7, 9, 5, 3, 42, "[07.03.2024 / 09:05:03:0042]"},
      {1999, 12, 31, 23, 59, 59, 999, "[31.12.1999 / 23:59:59:0999]"},
      {2000, 1, 1, 0, 0, 0, 0, "[01.01.2000 / 00:00:00:0000]"},
  };
  for (const Case& c : cases) {
    SYSTEMTIME st{};
    st.wYear = c.year;
    st.wMonth = c.month;
    st.wDay = c.day;
    st.wHour = c.hour;
    st.wMinute = c.minute;
    st.wSecond = c.second;
    st.wMilliseconds = c.ms;
    EXPECT_STREQ(c.expected, CLogFile::FormatStamp(st).GetString());
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LogFile, AppendsOneStampedLinePerCallAndKeepsEarlierLines) {
  systest::TestTree tree;
  tree.File("startup.log", "earlier line\n");
  CLogFile log((tree.Win() + "\\startup.log").c_str());
  log.WriteLine("CStdProfile():34");
  log.WriteLine("");
  // A text with breaks of its own (the debug dumps write such lines).
  log.WriteLine("\n--- Dump\n");

  // The file is a text file of the Windows form: every line break that the
  // log writes is "\r\n", as text mode writes it there.
  const std::string text = tree.Read("startup.log");
  const std::regex file(
      "earlier line\n"
      R"(\[\d\d\.\d\d\.\d{4} / \d\d:\d\d:\d\d:\d{4}\] CStdProfile\(\):34\r\n)"
      R"(\[\d\d\.\d\d\.\d{4} / \d\d:\d\d:\d\d:\d{4}\] \r\n)"
      R"(\[\d\d\.\d\d\.\d{4} / \d\d:\d\d:\d\d:\d{4}\] \r\n--- Dump\r\n\r\n)");
  EXPECT_TRUE(std::regex_match(text, file)) << text;
}

TEST(LogFile, CreatesAMissingLogFile) {
  systest::TestTree tree;
  CLogFile log((tree.Win() + "\\startup.log").c_str());
  log.WriteLine("first");
  EXPECT_EQ(1u, Lines(tree.Read("startup.log")).size());
}

TEST(LogFile, GivesUpSilentlyWhenTheFileCannotBeOpened) {
  systest::TestTree tree;
  // A folder in the log file's place can never be opened for appending.
  tree.Dir("startup.log");
  CLogFile blocked((tree.Win() + "\\startup.log").c_str());
  blocked.WriteLine("lost");
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("startup.log")));

  CLogFile nowhere;
  nowhere.WriteLine("no path");  // no file, no crash
}

// A program that starts again and again keeps a log of its latest start-ups,
// cut at a line's start, not one that grows without end.
TEST(LogFile, KeepsOnlyItsLatestLines) {
  systest::TestTree tree;
  std::string earlier;
  for (int i = 0; earlier.size() <= static_cast<size_t>(CLogFile::kLimit); ++i)
    earlier += "[01.01.2000 / 00:00:00:0000] line " + std::to_string(i) + "\r\n";
  tree.File("startup.log", earlier);
  CLogFile log((tree.Win() + "\\startup.log").c_str());
  log.WriteLine("the newest");
  const std::string text = tree.Read("startup.log");
  EXPECT_LE(text.size(), static_cast<size_t>(CLogFile::kKept) + 100);
  EXPECT_GT(text.size(), static_cast<size_t>(CLogFile::kKept) / 2);
  EXPECT_EQ(0u, text.find("[01.01.2000 / 00:00:00:0000] line ")) << text.substr(0, 80);
  EXPECT_NE(std::string::npos, text.find(earlier.substr(earlier.size() - 200)));
  EXPECT_EQ(" the newest\r\n", text.substr(text.size() - 13));
  for (int i = 0; i < 3000; ++i) log.WriteLine("another start");
  EXPECT_LE(tree.Read("startup.log").size(), static_cast<size_t>(CLogFile::kLimit));
}

}  // namespace
