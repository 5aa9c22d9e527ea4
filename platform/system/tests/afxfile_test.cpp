/*
 * Checks the file classes against real files in a temporary tree, and CMemFile against memory.
 * TempTree supplies Windows-form paths for the calls under test, and the results are read back by
 * native name. Many paths are deliberately spelled in another case than on disk, so case-blind
 * lookup is tested along the way. Failures are checked through the exception passed to Open or,
 * for calls that throw, through CauseOf.
 */
#include "afxfile.h"

#include <gtest/gtest.h>

#include <string>

#include "testdirs.h"

namespace {

// Runs `body` and returns the cause of the CFileException it throws (-1 when
// it throws none).
template <class F>
int CauseOf(F body) {
  try {
    body();
  } catch (CFileException* e) {
    // The exception is thrown as a pointer and the catcher disposes of it, so the cause is read
    // before Delete().
    const int cause = e->m_cause;
    e->Delete();
    return cause;
  }
  return -1;
}

TEST(CFileTest, ModesCreateTruncateAndNoTruncate) {
  TempTree t;
  const std::string name = t.Win("Data\\Out.bin");
  t.Dir("Data");
  {
    CFile f(name.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone);
    f.Write("abcdef", 6);
    EXPECT_EQ(f.GetLength(), 6u);
    EXPECT_NE(f.m_hFile, CFile::hFileNull);
    EXPECT_EQ(f.GetFileName(), "Out.bin");
    EXPECT_EQ(f.GetFileTitle(), "Out");
  }
  EXPECT_EQ(t.Read("Data/Out.bin"), "abcdef");
  {
    CFile f;
    // modeNoTruncate keeps the existing "abcdef"; the differently cased name must open the same
    // file and not create a second one.
    ASSERT_TRUE(f.Open(t.Win("DATA\\out.BIN").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    f.SeekToEnd();
    f.Write("gh", 2);
    // The file now holds "abcdefgh". Three bytes from offset 1 are "bcd" and leave the position at
    // 4; cutting the length to 2 then leaves "ab".
    f.Seek(1, CFile::begin);
    char buf[4] = {};
    EXPECT_EQ(f.Read(buf, 3), 3u);
    EXPECT_STREQ(buf, "bcd");
    EXPECT_EQ(f.GetPosition(), 4u);
    f.SetLength(2);
    f.Close();
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);
  }
  EXPECT_EQ(t.Read("Data/Out.bin"), "ab");
  {
    CFile f(name.c_str(), CFile::modeRead);
    char buf[8];
    EXPECT_EQ(f.Read(buf, sizeof buf), 2u);  // short read at the end
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(CauseOf([&] { f.Write("x", 1); }), CFileException::accessDenied);
  }
  // Without modeNoTruncate, modeCreate empties the existing file.
  CFile created(name.c_str(), CFile::modeCreate | CFile::modeWrite);
  EXPECT_EQ(created.GetLength(), 0u);
}

TEST(CFileTest, OpenFailuresCarryTheirCause) {
  TempTree t;
  t.Dir("Folder");
  // A missing folder is expected to give the same cause as a missing file, a folder opened as a
  // file is denied, and only the empty name is a bad path.
  struct Case {
    std::string name;
    UINT flags;
    int cause;
  } cases[] = {
      {t.Win("missing.txt"), CFile::modeRead, CFileException::fileNotFound},
      {t.Win("nofolder\\new.txt"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
      {t.Win("folder"), CFile::modeRead, CFileException::accessDenied},
      {"", CFile::modeRead, CFileException::badPath},
  };
  // Each case runs twice, because Open returns FALSE and fills in the exception, while the
  // constructor throws it.
  for (const Case& c : cases) {
    CFile f;
    CFileException error;
    EXPECT_FALSE(f.Open(c.name.c_str(), c.flags, &error)) << c.name;
    EXPECT_EQ(error.m_cause, c.cause) << c.name;
    EXPECT_EQ(error.m_strFileName, CString(c.name.c_str()));
    EXPECT_EQ(CauseOf([&] { CFile g(c.name.c_str(), c.flags); }), c.cause) << c.name;
  }
}

TEST(CFileTest, SharingFlagsKeepOutConflictingOpeners) {
  TempTree t;
  t.File("shared.dat", "12345");
  const std::string name = t.Win("SHARED.DAT");
  {
    CFile reader(name.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    // Two openers that both deny writing can coexist, as neither of them writes.
    CFile secondReader(name.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    CFile writer;
    CFileException error;
    // Creating over a file others protect neither opens nor truncates it.
    EXPECT_FALSE(writer.Open(name.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(t.Read("shared.dat"), "12345");
    // A reader that denies nothing gets in as well, since it only reads.
    CFile relaxed(name.c_str(), CFile::modeRead | CFile::shareDenyNone);
  }
  // The earlier files closed at the end of the block, so exclusive access is granted now and even
  // a reader is refused.
  CFile writer(name.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
  EXPECT_EQ(CauseOf([&] { CFile r(name.c_str(), CFile::modeRead | CFile::shareDenyWrite); }),
            CFileException::sharingViolation);
}

// A path longer than the Windows limit is no failure: the file is there.
TEST(CFileTest, StatusOfAPathLongerThanTheWindowsLimit) {
  TempTree t;
  // Each folder name stays below the usual 255-byte limit for one component. The relative path has
  // 254 characters, and the temporary folder in front takes the whole beyond 260, which the
  // assertion below makes sure of.
  const std::string folder = std::string(120, 'a') + "/" + std::string(120, 'b');
  t.File(folder + "/Position.rtf", "report");
  const std::string name = t.Win(folder + "/Position.rtf");
  ASSERT_GT(name.size(), 260u);
  CFileStatus st;
  ASSERT_TRUE(CFile::GetStatus(name.c_str(), st));
  EXPECT_EQ(st.m_size, 6u);
  // The name does not fit the status structure and is left empty, while the size is still
  // reported.
  EXPECT_EQ(std::string(st.m_szFullName), "");
}

TEST(CFileTest, StatusRenameRemove) {
  TempTree t;
  t.File("Dir/File.txt", "hello");
  CFileStatus st;
  ASSERT_TRUE(CFile::GetStatus(t.Win("dir\\file.TXT").c_str(), st));
  EXPECT_EQ(st.m_size, 5u);
  EXPECT_EQ(st.m_attribute, FILE_ATTRIBUTE_ARCHIVE);
  // The full name repeats the spelling the caller used, not the one on disk.
  EXPECT_EQ(std::string(st.m_szFullName), t.Win("dir\\file.TXT"));
  ASSERT_TRUE(CFile::GetStatus(t.Win("Dir").c_str(), st));  // folders too
  EXPECT_EQ(st.m_attribute, FILE_ATTRIBUTE_DIRECTORY);
  CFileStatus untouched;
  untouched.m_size = 77;
  EXPECT_FALSE(CFile::GetStatus(t.Win("dir\\none").c_str(), untouched));

  // Modification time and read-only bit written back; a zero time is left alone.
  ASSERT_TRUE(CFile::GetStatus(t.Win("dir\\file.txt").c_str(), st));
  st.m_mtime = CTime(static_cast<time_t>(1700000000));
  st.m_atime = CTime(static_cast<time_t>(0));
  st.m_attribute |= FILE_ATTRIBUTE_READONLY;
  CFile::SetStatus(t.Win("dir\\file.txt").c_str(), st);
  CFileStatus after;
  ASSERT_TRUE(CFile::GetStatus(t.Win("dir\\file.txt").c_str(), after));
  EXPECT_EQ(after.m_mtime.GetTime(), 1700000000);
  EXPECT_EQ(after.m_attribute, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
  // Clears only the read-only bit: the zero time must leave the modification time set before, as
  // the check below confirms.
  after.m_mtime = CTime(static_cast<time_t>(0));
  after.m_attribute = FILE_ATTRIBUTE_ARCHIVE;
  CFile::SetStatus(t.Win("dir\\file.txt").c_str(), after);
  ASSERT_TRUE(CFile::GetStatus(t.Win("dir\\file.txt").c_str(), st));
  EXPECT_EQ(st.m_mtime.GetTime(), 1700000000);
  EXPECT_EQ(st.m_attribute, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(CauseOf([&] { CFile::SetStatus(t.Win("none").c_str(), st); }), CFileException::fileNotFound);

  {
    CFile open(t.Win("dir\\file.txt").c_str(), CFile::modeRead);
    CFileStatus own;
    ASSERT_TRUE(open.GetStatus(own));
    EXPECT_EQ(own.m_size, 5u);
  }
  CFile::Rename(t.Win("dir\\file.txt").c_str(), t.Win("dir\\Renamed.txt").c_str());
  EXPECT_EQ(t.Read("Dir/Renamed.txt"), "hello");
  // The old name is gone after the first rename, so a second rename from it must fail.
  EXPECT_EQ(CauseOf([&] { CFile::Rename(t.Win("dir\\file.txt").c_str(), t.Win("dir\\x").c_str()); }),
            CFileException::fileNotFound);
  CFile::Remove(t.Win("DIR\\RENAMED.TXT").c_str());
  EXPECT_EQ(CauseOf([&] { CFile::Remove(t.Win("dir\\renamed.txt").c_str()); }), CFileException::fileNotFound);
  // Remove is for files; a folder that exists is denied, not reported as missing.
  EXPECT_EQ(CauseOf([&] { CFile::Remove(t.Win("dir").c_str()); }), CFileException::accessDenied);
}

TEST(CStdioFileTest, TextLinesWithCrLf) {
  TempTree t;
  const std::string name = t.Win("lines.txt");
  {
    CStdioFile f(name.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    // In text mode a lone "\n" is written as "\r\n", while an existing "\r\n" is not doubled. The
    // last line gets no line end of its own.
    f.WriteString("one\ntwo\r\n");
    f.WriteString("three");
  }
  EXPECT_EQ(t.Read("lines.txt"), "one\r\ntwo\r\nthree");
  // Mixes both kinds of line end, an empty line and a last line without an end. Reading into a
  // CString strips the line ends, and the empty line must not stop the loop.
  t.File("mixed.txt", "a\r\nb\n\nlast");
  CStdioFile f(t.Win("MIXED.TXT").c_str(), CFile::modeRead | CFile::typeText);
  CString line;
  std::vector<std::string> lines;
  while (f.ReadString(line)) lines.push_back(std::string(line));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "last"}));
  f.SeekToBegin();
  char buf[16];
  ASSERT_NE(f.ReadString(buf, sizeof buf), nullptr);
  // Unlike the CString form, the buffer form keeps the line end, with "\r\n" reduced to "\n".
  EXPECT_STREQ(buf, "a\n");
  // A size of 2 leaves room for one character and the terminating zero.
  ASSERT_NE(f.ReadString(buf, 2), nullptr);  // cut to the buffer
  EXPECT_STREQ(buf, "b");
  f.Close();
  {
    // Binary mode writes "\n" unchanged.
    CStdioFile bin(t.Win("bin.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    bin.WriteString("x\ny\n");
  }
  EXPECT_EQ(t.Read("bin.txt"), "x\ny\n");
  CStdioFile missing;
  EXPECT_FALSE(missing.Open(t.Win("none.txt").c_str(), CFile::modeRead));
}

TEST(CMemFileTest, GrowsSeeksAndDetaches) {
  // The 11 bytes written next exceed the grow step of 4, so the buffer has to grow by more than
  // one step.
  CMemFile f(4);
  f.Write("hello world", 11);
  EXPECT_EQ(f.GetLength(), 11u);
  f.Seek(6, CFile::begin);
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "world");
  // Two past the end of 11 bytes is offset 13, so writing one byte there makes the length 14.
  f.Seek(2, CFile::end);  // a gap is filled with zeros
  f.Write("!", 1);
  EXPECT_EQ(f.GetLength(), 14u);
  f.SeekToBegin();
  char all[14];
  ASSERT_EQ(f.Read(all, sizeof all), 14u);
  EXPECT_EQ(std::string(all, 14), std::string("hello world\0\0!", 14));
  // The position is 14 after the full read, so going back 100 would land before the start.
  EXPECT_EQ(CauseOf([&] { f.Seek(-100, CFile::current); }), CFileException::badSeek);
  // Shortening the file also pulls the position back from 14 to the new end.
  f.SetLength(5);
  EXPECT_EQ(f.GetPosition(), 5u);
  // Detach hands the buffer to the caller, who must free it, and leaves the file empty.
  BYTE* detached = f.Detach();
  EXPECT_EQ(std::string(reinterpret_cast<char*>(detached), 5), "hello");
  std::free(detached);
  EXPECT_EQ(f.GetLength(), 0u);

  BYTE fixed[4] = {'a', 'b', 'c', 'd'};
  // The file works directly on the caller's array, so the write shows up in fixed. After "XY" the
  // position is 2, and three more bytes would need 5 of the 4 available.
  CMemFile over(fixed, sizeof fixed);
  EXPECT_EQ(over.GetLength(), 4u);
  over.Write("XY", 2);
  EXPECT_EQ(fixed[0], 'X');
  bool threw = false;
  try {
    over.Write("123", 3);  // a caller's buffer does not grow
  } catch (CMemoryException* e) {
    threw = true;
    e->Delete();
  }
  EXPECT_TRUE(threw);
}

TEST(CFileFindTest, WalksEntriesWithPaths) {
  TempTree t;
  t.File("Pi/Kesu.PI", "x");
  t.File("Pi/other.pi", "yy");
  t.Dir("Pi/Sub");
  CFileFind find;
  ASSERT_TRUE(find.FindFile(t.Win("pi\\*.pi").c_str()));
  std::vector<std::string> names, paths;
  BOOL more = TRUE;
  while (more) {
    // FindNextFile loads an entry and returns whether another one follows. The entry is valid even
    // when the result is FALSE, so the body has to handle it before the loop ends.
    more = find.FindNextFile();
    names.push_back(std::string(find.GetFileName()));
    paths.push_back(std::string(find.GetFilePath()));
    EXPECT_FALSE(find.IsDirectory());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Kesu.PI", "other.pi"}));
  EXPECT_EQ(paths[1], t.Win("pi") + "\\other.pi");  // the folder as given
  // After the loop the object still describes the last entry, "other.pi" with its 2 bytes.
  EXPECT_EQ(find.GetLength(), 2u);
  EXPECT_EQ(find.GetFileTitle(), "other");
  EXPECT_FALSE(find.FindNextFile());
  CTime written;
  // The failed step above has not discarded the last entry, so its time can still be read.
  EXPECT_TRUE(find.GetLastWriteTime(written));
  EXPECT_GT(written.GetTime(), 0);

  ASSERT_TRUE(find.FindFile(t.Win("pi\\*.*").c_str()));
  int dots = 0, dirs = 0;
  for (BOOL go = TRUE; go;) {
    go = find.FindNextFile();
    dots += find.IsDots() ? 1 : 0;
    dirs += find.IsDirectory() ? 1 : 0;
  }
  // "*.*" also delivers "." and "..", which count as folders, so together with "Sub" there are
  // three.
  EXPECT_EQ(dots, 2);
  EXPECT_EQ(dirs, 3);
  // A failed search also drops the previous one: there is no next entry and the name is empty.
  EXPECT_FALSE(find.FindFile(t.Win("none\\*.*").c_str()));
  EXPECT_FALSE(find.FindNextFile());
  EXPECT_EQ(find.GetFileName(), "");
}

}  // namespace
