// Documents on disk: round trips, the file header, failures and atomic saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "VAVIR.h"
#include "handletable.h"
#include "vavirtestdir.h"

namespace {

using VavirFile = VavirDirTest;

std::array<unsigned char, 16> Print(int element) {
  std::array<unsigned char, 16> out{};
  EXPECT_TRUE(VAVIR_GetFingerPrint(element, out.data()));
  return out;
}

// How a position file's owner is read from its first bytes without parsing.
std::string HeaderAttribute(const std::string& text, const std::string& name) {
  size_t at = text.find(name);
  if (at == std::string::npos) return "";
  size_t start = at + name.size() + 2;
  if (start > text.size()) return "";
  size_t end = text.find('"', start);
  return end == std::string::npos ? "" : text.substr(start, end - start);
}

TEST_F(VavirFile, EveryTypeSurvivesSaveAndOpen) {
  const double doubles[] = {0.0, -0.0, 0.1, 1.0 / 3.0, -2.5e-300, 4.9e-324, 1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(), 6.02214076e23};
  const int ints[] = {0, 1, -1, 2147483647, -2147483647 - 1};
  const std::string strings[] = {"", "Wand \"G1\" <&> 'x'", " lead and trail ", "Zeile 1\r\nZeile 2\tTab",
                                 "\x01\x1f ctl", "Größe ½ €", "&amp; stays text"};
  std::vector<unsigned char> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(255 - i);

  int doc = VAVIR_CreateDoc("");
  int root = VAVIR_GetRootElement(doc);
  int e = VAVIR_AddChildElement(root, "werte");
  for (size_t i = 0; i < std::size(doubles); ++i) VAVIR_SetDouble(e, ("d" + std::to_string(i)).c_str(), doubles[i]);
  VAVIR_SetDouble(e, "nan", std::nan(""));
  for (size_t i = 0; i < std::size(ints); ++i) VAVIR_SetInt(e, ("i" + std::to_string(i)).c_str(), ints[i]);
  for (size_t i = 0; i < std::size(strings); ++i)
    VAVIR_SetString(e, ("s" + std::to_string(i)).c_str(), strings[i].c_str());
  VAVIR_SetBinData(e, "bin", 256, bytes.data(), 1);
  VAVIR_SetBinData(e, "leer", 0, nullptr, 0);
  int odd = VAVIR_AddChildElement(root, "Schnitt 1: a/b");
  VAVIR_SetString(odd, "m²", "x");
  VAVIR_AddChildElement(root, "werte");
  auto before = Print(root);

  const std::string path = Path("alle.csx");
  ASSERT_TRUE(VAVIR_SaveDocAs(doc, path.c_str()));
  EXPECT_STREQ(path.c_str(), VAVIR_GetCompleteFileName(doc));
  VAVIR_CloseDoc(doc);

  int back = VAVIR_OpenDoc(path.c_str());
  ASSERT_NE(0, back);
  int r = VAVIR_GetRootElement(back);
  EXPECT_EQ(before, Print(r));  // names, types, values and shape
  int w = VAVIR_FindFirstChild(r, "werte");
  for (size_t i = 0; i < std::size(doubles); ++i) {
    double v = VAVIR_GetDouble(w, ("d" + std::to_string(i)).c_str());
    EXPECT_EQ(0, std::memcmp(&v, &doubles[i], sizeof v)) << i;
  }
  EXPECT_TRUE(std::isnan(VAVIR_GetDouble(w, "nan")));
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(ints[i], VAVIR_GetInt(w, ("i" + std::to_string(i)).c_str()));
  for (size_t i = 0; i < std::size(strings); ++i)
    EXPECT_EQ(strings[i], VAVIR_GetString(w, ("s" + std::to_string(i)).c_str())) << i;
  std::vector<unsigned char> got(256);
  EXPECT_EQ(256, VAVIR_GetBinDataLength(w, "bin"));
  EXPECT_EQ(256, VAVIR_GetBinData(w, "bin", got.data(), 256));
  EXPECT_EQ(bytes, got);
  EXPECT_TRUE(VAVIR_DoesAttributeExist(w, "leer"));
  EXPECT_EQ(0, VAVIR_GetBinDataLength(w, "leer"));
  int o = VAVIR_GetNextChild(w);
  EXPECT_STREQ("Schnitt 1: a/b", VAVIR_GetElementName(o));
  EXPECT_STREQ("x", VAVIR_GetString(o, "m²"));
  EXPECT_NE(0, VAVIR_FindNextChild(w, "werte"));
  VAVIR_CloseDoc(back);
}

TEST_F(VavirFile, PositionHeaderStandsInTheFirst128Bytes) {
  // Set in an order that would put the header late, with a long comment.
  int doc = VAVIR_CreateDoc("");
  int root = VAVIR_GetRootElement(doc);
  VAVIR_SetInt(root, "bJustLoaded", 1);
  VAVIR_SetString(root, "comment", std::string(300, 'c').c_str());
  VAVIR_SetString(root, "version", "12.00");
  VAVIR_SetString(root, "modulename", "G1");
  VAVIR_SetString(root, "progname", "KESU");
  VAVIR_AddChildElement(root, "info");
  const std::string path = Path("pos.csx");
  ASSERT_TRUE(VAVIR_SaveDocAs(doc, path.c_str()));
  VAVIR_CloseDoc(doc);

  std::string head = Read(path).substr(0, 128);
  EXPECT_EQ("KESU", HeaderAttribute(head, "progname")) << head;
  EXPECT_EQ("G1", HeaderAttribute(head, "modulename")) << head;
  size_t rootAt = head.find("root");
  ASSERT_NE(std::string::npos, rootAt) << head;
  EXPECT_EQ("12.00", HeaderAttribute(head.substr(rootAt), "version")) << head;
}

TEST_F(VavirFile, AFileFromElsewhereGetsItsHeaderInOrderOnSave) {
  const std::string path = Path("fremd.csx");
  Write(path, "<?xml version=\"1.0\"?>\n<root comment=\"" + std::string(200, 'x') +
                  "\" version=\"3.10\" progname=\"KESU\" _t=\"\"><info norm=\"9\"/></root>");
  int doc = VAVIR_OpenDoc(path.c_str());
  ASSERT_NE(0, doc);
  int root = VAVIR_GetRootElement(doc);
  int comment = VAVIR_GetFirstAttrHandle(root);
  ASSERT_STREQ("comment", VAVIR_GetAttrNameByHandle(comment));
  VAVIR_SetString(root, "modulename", "G2");
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  std::string head = Read(path).substr(0, 128);
  EXPECT_EQ("KESU", HeaderAttribute(head, "progname"));
  EXPECT_EQ("G2", HeaderAttribute(head, "modulename"));
  EXPECT_EQ("3.10", HeaderAttribute(head.substr(head.find("root")), "version"));
  // Handles of moved attributes stay good.
  EXPECT_STREQ("comment", VAVIR_GetAttrNameByHandle(comment));
  EXPECT_EQ(0, VAVIR_GetNextAttrHandle(comment));
  EXPECT_EQ(3.1, VAVIR_GetDouble(root, "version"));
  VAVIR_CloseDoc(doc);
}

TEST_F(VavirFile, BadFilesDoNotOpen) {
  const std::string good =
      "<?xml version=\"1.0\"?>\n<root progname=\"KESU\"><info norm=\"9\" _t=\"i\"/><input/></root>\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"blank", "   \n"},
      {"text", "hello"},
      {"two roots", "<a/><b/>"},
      {"mismatch", "<root><a></b></root>"},
      {"bad attribute", "<root a=1/>"},
      {"attribute twice", "<root><a x=\"1\" y=\"2\" x=\"3\"/></root>"},
      {"only declaration", "<?xml version=\"1.0\"?>"},
  };
  for (size_t cut : {good.size() / 4, good.size() / 2, good.size() - 10}) cases.push_back({"truncated", good.substr(0, cut)});
  const int before = CHandleTable::Count();
  for (const Case& c : cases) {
    std::string path = Path("bad.csx");
    Write(path, c.bytes);
    EXPECT_EQ(0, VAVIR_OpenDoc(path.c_str())) << c.name;
  }
  EXPECT_EQ(0, VAVIR_OpenDoc(Path("missing.csx").c_str()));
  EXPECT_EQ(0, VAVIR_OpenDoc(dir_.c_str()));  // a folder
  EXPECT_EQ(0, VAVIR_OpenDoc(""));
  EXPECT_EQ(0, VAVIR_OpenDoc(nullptr));
  EXPECT_EQ(before, CHandleTable::Count());  // nothing left open

  Write(Path("good.csx"), good);
  int doc = VAVIR_OpenDoc(Path("good.csx").c_str());
  EXPECT_NE(0, doc);
  VAVIR_CloseDoc(doc);
}

// A file of `levels` elements nested in one another below the root, as a
// damaged or hostile position would bring them.
std::string Nested(size_t levels) {
  std::string text = "<?xml version=\"1.0\"?>\n<root progname=\"KESU\">";
  text.reserve(text.size() + levels * 9 + 8);
  for (size_t i = 0; i < levels; ++i) text += "<x>";
  for (size_t i = 0; i < levels; ++i) text += "</x>";
  return text + "</root>\n";
}

// Printing indents each line by its depth: a document nested without bound
// made a save quadratic in the file's size (gigabytes from a megabyte).
// Such a file does not open and says why; one at the bound opens and saves.
TEST_F(VavirFile, DocumentsNestedTooDeeplyAreRefusedWithAReason) {
  struct Case {
    size_t levels;  // below the root
    bool opens;
  };
  for (const Case& c : {Case{255, true}, Case{256, false}, Case{10000, false}, Case{200000, false}}) {
    SCOPED_TRACE(c.levels);
    const std::string path = Path("tief.csx");
    Write(path, Nested(c.levels));
    const int before = CHandleTable::Count();
    const int doc = VAVIR_OpenDoc(path.c_str());
    if (!c.opens) {
      EXPECT_EQ(0, doc);
      EXPECT_STREQ("Elemente tiefer als 256 Ebenen verschachtelt", VAVIR_GetLastError());
      EXPECT_EQ(before, CHandleTable::Count());
      continue;
    }
    ASSERT_NE(0, doc);
    EXPECT_STREQ("", VAVIR_GetLastError());
    ASSERT_TRUE(VAVIR_SaveDocAs(doc, Path("kopie.csx").c_str()));
    VAVIR_CloseDoc(doc);
    const int again = VAVIR_OpenDoc(Path("kopie.csx").c_str());
    EXPECT_NE(0, again);
    VAVIR_CloseDoc(again);
  }
  // The other reasons a file does not open are named too.
  Write(Path("kaputt.csx"), "<root><a></b></root>");
  EXPECT_EQ(0, VAVIR_OpenDoc(Path("kaputt.csx").c_str()));
  EXPECT_STREQ("kein wohlgeformtes XML", VAVIR_GetLastError());
  EXPECT_EQ(0, VAVIR_OpenDoc(Path("fehlt.csx").c_str()));
  EXPECT_STREQ("nicht lesbar", VAVIR_GetLastError());
}

// A number attribute is read from the start of its text, so "3,5" would be
// read as 3 and saved back so: a file with a number its type cannot hold
// whole does not open, and the reason names the element, the attribute and
// the text. Blanks around a number, the forms the library writes and texts
// of string attributes open.
TEST_F(VavirFile, ANumberThatIsNotWholeRefusesTheDocumentByName) {
  struct Case {
    const char* attributes;  // of the element "geom", followed by its types
    const char* why;         // "" when it opens
  };
  const Case cases[] = {
      {"wand_hw=\"3,5\" _t=\"d\"",
       "Element \"root/input/geom\", Attribut \"wand_hw\": \"3,5\" ist keine Zahl (die Datei schreibt Zahlen mit "
       "Dezimalpunkt)"},
      {"a=\"x\" breite=\"2.5\" anzahl=\"2.5\" _t=\"sdi\"",
       "Element \"root/input/geom\", Attribut \"anzahl\": \"2.5\" ist keine ganze Zahl von -2147483648 bis "
       "2147483647"},
      {"n=\"99999999999\" _t=\"i\"",
       "Element \"root/input/geom\", Attribut \"n\": \"99999999999\" ist keine ganze Zahl von -2147483648 bis "
       "2147483647"},
      {"d=\"\" _t=\"d\"",
       "Element \"root/input/geom\", Attribut \"d\": \"\" ist keine Zahl (die Datei schreibt Zahlen mit "
       "Dezimalpunkt)"},
      {"m_x00B2_=\"12 kN\" _t=\"d\"",
       "Element \"root/input/geom\", Attribut \"m²\": \"12 kN\" ist keine Zahl (die Datei schreibt Zahlen mit "
       "Dezimalpunkt)"},
      {"d=\"1234567890123456789012345678901234567890ä1\" _t=\"d\"",
       "Element \"root/input/geom\", Attribut \"d\": \"1234567890123456789012345678901234567890…\" ist keine "
       "Zahl (die Datei schreibt Zahlen mit Dezimalpunkt)"},
      {"a=\" 2.5 \" b=\"+7\" c=\"-inf\" d=\"nan\" e=\"1e-3\" f=\"3,5\" g=\"-2147483648\" _t=\"dddddsi\"", ""},
      {"a=\"3,5\" b=\"2,5\"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    const std::string path = Path("zahl.csx");
    Write(path, std::string("<root><input><geom ") + c.attributes + "/></input></root>");
    const int doc = VAVIR_OpenDoc(path.c_str());
    EXPECT_STREQ(c.why, VAVIR_GetLastError());
    EXPECT_EQ(*c.why == '\0', doc != 0);
    VAVIR_CloseDoc(doc);
  }
}

// What a save writes grows with the document, not with the document times
// its depth: chains at the deepest level allowed, once and four times.
TEST_F(VavirFile, ASaveWritesInProportionToTheDocument) {
  auto saved = [this](size_t chains) {
    std::string text = "<root>";
    for (size_t k = 0; k < chains; ++k) {
      for (int i = 0; i < 255; ++i) text += "<x>";
      for (int i = 0; i < 255; ++i) text += "</x>";
    }
    text += "</root>";
    Write(Path("in.csx"), text);
    const int doc = VAVIR_OpenDoc(Path("in.csx").c_str());
    EXPECT_NE(0, doc);
    EXPECT_TRUE(VAVIR_SaveDocAs(doc, Path("out.csx").c_str()));
    VAVIR_CloseDoc(doc);
    return std::pair<size_t, size_t>(text.size(), Read(Path("out.csx")).size());
  };
  const auto [in1, out1] = saved(1);
  const auto [in4, out4] = saved(4);
  EXPECT_NEAR(4.0, static_cast<double>(out4) / static_cast<double>(out1), 0.05);
  // At most one indentation of the deepest level per element line.
  EXPECT_LT(out4, in4 / 7 * 2 * (256 + 8));
}

TEST_F(VavirFile, ARootNamedByTheCallerIsKeptOnDisk) {
  // Table: the name asked for, the name read back after a save and open.
  const struct {
    const char* asked;
    const char* read;
  } cases[] = {{"dummy", "dummy"}, {"Wand 1/ö", "Wand 1/ö"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::string path = Path("named.csx");
    int doc = VAVIR_CreateDocWithRoot(path.c_str(), c.asked);
    ASSERT_NE(0, doc);
    int root = VAVIR_GetRootElement(doc);
    EXPECT_STREQ(c.read, VAVIR_GetElementName(root));
    VAVIR_SetString(root, "action", "SetData");
    ASSERT_TRUE(VAVIR_SaveDoc(doc));
    VAVIR_CloseDoc(doc);
    doc = VAVIR_OpenDoc(path.c_str());
    ASSERT_NE(0, doc);
    root = VAVIR_GetRootElement(doc);
    EXPECT_STREQ(c.read, VAVIR_GetElementName(root));
    EXPECT_STREQ("SetData", VAVIR_GetString(root, "action"));
    VAVIR_CloseDoc(doc);
  }
  // A root needs a name; nothing is made without one.
  EXPECT_EQ(0, VAVIR_CreateDocWithRoot("", ""));
  EXPECT_EQ(0, VAVIR_CreateDocWithRoot("", nullptr));
}

TEST_F(VavirFile, HandWrittenFilesReadAsText) {
  // No types stored: everything is text, numbers read by their text; other
  // XML content is kept but is no part of the tree.
  Write(Path("prog.pi"),
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- Programme -->\n"
        "<root><prog num=\"7\" name=\"St\xfctzwand\" ver=\"2.50\">text<!--c--></prog><prog num=\"8\"/></root>");
  int doc = VAVIR_OpenDoc(Path("prog.pi").c_str());
  ASSERT_NE(0, doc);
  int root = VAVIR_GetRootElement(doc);
  int p = VAVIR_FindFirstChildWithAttr(root, "num", "7");
  ASSERT_NE(0, p);
  EXPECT_STREQ("Stützwand", VAVIR_GetString(p, "name"));  // converted to UTF-8
  EXPECT_EQ(2.5, VAVIR_GetDouble(p, "ver"));
  EXPECT_EQ(7, VAVIR_GetInt(p, "num"));
  EXPECT_EQ(0, VAVIR_GetFirstChild(p));
  // Saved again, the file is UTF-8 and reads the same.
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  VAVIR_CloseDoc(doc);
  doc = VAVIR_OpenDoc(Path("prog.pi").c_str());
  ASSERT_NE(0, doc);
  EXPECT_STREQ("Stützwand", VAVIR_GetString(VAVIR_GetFirstChild(VAVIR_GetRootElement(doc)), "name"));
  VAVIR_CloseDoc(doc);
}

TEST_F(VavirFile, WindowsFormPathsAreTranslated) {
  std::string windows = "C:" + Path("Pos.csx");
  for (char& c : windows)
    if (c == '/') c = '\\';
  int doc = VAVIR_CreateDoc(windows.c_str());
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  VAVIR_CloseDoc(doc);
  EXPECT_FALSE(Read(Path("Pos.csx")).empty());
  doc = VAVIR_OpenDoc(windows.c_str());
  EXPECT_NE(0, doc);
  EXPECT_STREQ(windows.c_str(), VAVIR_GetCompleteFileName(doc));
  VAVIR_CloseDoc(doc);
}

TEST_F(VavirFile, SaveKeepsPermissionsAndLeavesNoTemporaryFiles) {
  const std::string path = Path("p.csx");
  Write(path, "old");
  ::chmod(path.c_str(), 0640);
  int doc = VAVIR_CreateDoc(path.c_str());
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  ASSERT_TRUE(VAVIR_SaveDoc(doc));
  VAVIR_CloseDoc(doc);
  struct stat st;
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 07777);
  EXPECT_EQ(1u, FilesInDir());
}

class VavirFailedSave : public VavirDirTest {
 protected:
  // A document bigger than the old file, whose old content must survive.
  void SetUp() override {
    VavirDirTest::SetUp();
    path_ = Path("wand.csx");
    Write(path_, kOld);
    doc_ = VAVIR_CreateDoc(path_.c_str());
    int root = VAVIR_GetRootElement(doc_);
    for (int i = 0; i < 2000; ++i) VAVIR_SetDouble(VAVIR_AddChildElement(root, "x"), "v", i * 0.1);
  }
  void TearDown() override {
    VAVIR_CloseDoc(doc_);
    EXPECT_EQ(kOld, Read(path_));
    VavirDirTest::TearDown();
  }
  static constexpr const char* kOld = "<root old=\"1\"/>";
  std::string path_;
  int doc_ = 0;
};

TEST_F(VavirFailedSave, IntoAReadOnlyFolder) {
  ASSERT_EQ(0, ::chmod(dir_.c_str(), 0555));
  if (::geteuid() != 0) {
    EXPECT_FALSE(VAVIR_SaveDoc(doc_));
  } else {
    // Permissions do not bind root: try it as an unprivileged user.
    pid_t pid = ::fork();
    ASSERT_NE(-1, pid);
    if (pid == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      ::_exit(VAVIR_SaveDoc(doc_) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
  }
  ::chmod(dir_.c_str(), 0755);
  EXPECT_EQ(1u, FilesInDir());
}

TEST_F(VavirFailedSave, WhenTheDiskFillsUpWhileWriting) {
  // A file-size limit makes the write of the temporary file fail midway.
  struct rlimit old;
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &old));
  struct rlimit small = old;
  small.rlim_cur = 4096;
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
  BOOL saved = VAVIR_SaveDoc(doc_);
  // The system's reason, for the caller to tell.
  const int error = errno;
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  EXPECT_EQ(EFBIG, error);
  EXPECT_EQ(1u, FilesInDir());
}

// A tree made deeper in memory than a file may be is not written: it could
// not be opened again. Each way of adding elements, on a new document and
// on one opened from a file (whose nesting was found within the limit).
TEST_F(VavirFailedSave, ADocumentNestedTooDeeply) {
  // Each way returns the element that holds the deep branch.
  struct Way {
    const char* name;
    int (*deepen)(int root);
  };
  const Way ways[] = {
      {"child by child",
       [](int root) {
         const int top = VAVIR_AddChildElement(root, "tief");
         int e = top;
         for (int i = 0; i < 300; ++i) e = VAVIR_AddChildElement(e, "tief");
         return top;
       }},
      {"a tree cloned into itself",
       [](int root) {
         const int top = VAVIR_GetFirstChild(root);
         int e = top;
         for (int i = 0; i < 300; ++i) e = VAVIR_CloneElementTree(e, e);
         return top;
       }},
      {"by a path of missing elements",
       [](int root) {
         std::string path = "tief";
         for (int i = 0; i < 299; ++i) path += "\\tief";
         VAVIR_SetIntByPath(root, path.c_str(), "v", 1);
         return VAVIR_FindFirstChild(root, "tief");
       }},
  };
  const std::string opened = Path("offen.csx");
  for (const Way& way : ways) {
    for (const bool fromFile : {false, true}) {
      SCOPED_TRACE(std::string(way.name) + (fromFile ? ", opened from a file" : ""));
      int doc = doc_;
      if (fromFile) {
        Write(opened, "<root><a/><b/></root>");
        doc = VAVIR_OpenDoc(opened.c_str());
        ASSERT_NE(0, doc);
        // Found within the limit and saved once before it grows.
        ASSERT_TRUE(VAVIR_SaveDoc(doc));
      }
      const int deep = way.deepen(VAVIR_GetRootElement(doc));
      ASSERT_NE(0, deep);
      errno = ENOSPC;
      EXPECT_FALSE(VAVIR_SaveDoc(doc));
      EXPECT_EQ(0, errno) << "no reason of the system's";
      EXPECT_STREQ("Elemente tiefer als 256 Ebenen verschachtelt", VAVIR_GetLastError());
      EXPECT_FALSE(VAVIR_SaveDocAs(doc, Path("neu.csx").c_str()));
      EXPECT_STREQ((fromFile ? opened : path_).c_str(), VAVIR_GetCompleteFileName(doc));
      // Without the deep branch it is written again.
      ASSERT_TRUE(VAVIR_DeleteElement(deep));
      if (fromFile) {
        EXPECT_TRUE(VAVIR_SaveDoc(doc));
        const std::string written = Read(opened);
        EXPECT_NE(std::string::npos, written.find("<b"));
        EXPECT_EQ(std::string::npos, written.find("tief"));
        VAVIR_CloseDoc(doc);
        ASSERT_EQ(0, ::unlink(opened.c_str()));
      }
    }
  }
  EXPECT_EQ(1u, FilesInDir());
}

TEST_F(VavirFailedSave, OverAFolderOrIntoAMissingOneOrWithoutAName) {
  ASSERT_EQ(0, ::mkdir(Path("ordner").c_str(), 0755));
  EXPECT_FALSE(VAVIR_SaveDocAs(doc_, Path("ordner").c_str()));
  EXPECT_FALSE(VAVIR_SaveDocAs(doc_, Path("fehlt/wand.csx").c_str()));
  EXPECT_FALSE(VAVIR_SaveDocAs(doc_, ""));
  EXPECT_STREQ(path_.c_str(), VAVIR_GetCompleteFileName(doc_));  // name kept after a failure
  int unnamed = VAVIR_CreateDoc("");
  EXPECT_FALSE(VAVIR_SaveDoc(unnamed));
  VAVIR_CloseDoc(unnamed);
  EXPECT_EQ(1u, FilesInDir());
}

TEST_F(VavirFile, FileFingerprintsAreTheMd5OfTheBytes) {
  Write(Path("a.txt"), "abc");
  Write(Path("b.txt"), "abc");
  std::array<unsigned char, 16> a{}, b{};
  ASSERT_TRUE(VAVIR_GetFingerPrintOfFile(Path("a.txt").c_str(), a.data()));
  ASSERT_TRUE(VAVIR_GetFingerPrintOfFile(Path("b.txt").c_str(), b.data()));
  const std::array<unsigned char, 16> md5abc = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                                0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
  EXPECT_EQ(md5abc, a);
  EXPECT_EQ(a, b);
  b.fill(0xFF);
  EXPECT_FALSE(VAVIR_GetFingerPrintOfFile(Path("missing.rtf").c_str(), b.data()));
  EXPECT_EQ((std::array<unsigned char, 16>{}), b);
  EXPECT_FALSE(VAVIR_GetFingerPrintOfFile(Path("a.txt").c_str(), nullptr));
}

TEST_F(VavirFile, StoreFileInAttrKeepsTheBytes) {
  std::string content("{\\rtf1 Ausgabe}\0\x01\xff", 19);
  Write(Path("v.tmp.rtf"), content);
  int doc = VAVIR_CreateDoc("");
  int rtf = VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "rtfFiles");
  ASSERT_TRUE(VAVIR_StoreFileInAttr(rtf, "vardef", Path("v.tmp.rtf").c_str(), 1));
  ASSERT_EQ(19, VAVIR_GetBinDataLength(rtf, "vardef"));
  std::string back(19, '\0');
  EXPECT_EQ(19, VAVIR_GetBinData(rtf, "vardef", back.data(), 19));
  EXPECT_EQ(content, back);
  // A file that cannot be read leaves the attribute as it was.
  EXPECT_FALSE(VAVIR_StoreFileInAttr(rtf, "vardef", Path("missing.rtf").c_str(), 1));
  EXPECT_FALSE(VAVIR_StoreFileInAttr(rtf, "vardef", dir_.c_str(), 1));
  EXPECT_EQ(19, VAVIR_GetBinDataLength(rtf, "vardef"));
  VAVIR_CloseDoc(doc);
}

}  // namespace
