#include "PosFile.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "PosConverter.h"
#include "PositionTestTree.h"
#include "VAVIR.h"

namespace {

TEST(PosFileHeader, AttributeValuesAreReadWithinTheirQuotesOnly) {
  struct Case {
    const char* text;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"<root progname=\"KESU\" modulename=\"G1\">", "progname", "KESU"},
      {"<root progname=\"KESU\" modulename=\"G1\">", "modulename", "G1"},
      {"<root progname=\"\" modulename=\"G1\">", "progname", ""},
      {"<root progname=\"KESU\">", "version", ""},            // missing
      {"<root modulename=\"G1", "modulename", ""},            // no closing quote
      {"<root progname", "progname", ""},                     // text ends at the name
      {"<root progname=", "progname", ""},                    // ... or before the value
      {"<root xprogname=\"A\" progname=\"B\"", "progname", "A"},  // found inside a longer word
      {"", "progname", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.value, GetHeaderAttribute(c.text, c.name).GetString()) << c.text;
  EXPECT_STREQ("", GetHeaderAttribute(nullptr, "progname").GetString());
}

TEST(PosFileHeader, ReadsTheOwnerOfAPositionWrittenByTheDocumentLibrary) {
  postest::TempTree tree;
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  VAVIR_SetString(root, "version", "16.00");
  VAVIR_SetString(root, "modulename", "G3");
  VAVIR_SetString(root, "progname", "KESU");
  VAVIR_SetIntByPath(doc, "input\\steu", "berart", 5);
  ASSERT_TRUE(VAVIR_SaveDocAs(doc, tree.Win("wall.csx").c_str()));
  VAVIR_CloseDoc(doc);

  CString progname, modulename, version;
  EXPECT_TRUE(ReadPosFileHeader(tree.Win("wall.csx").c_str(), &progname, &modulename, &version));
  EXPECT_STREQ("KESU", progname);
  EXPECT_STREQ("G3", modulename);
  EXPECT_STREQ("16.00", version);  // not the XML declaration's "1.0"
}

TEST(PosFileHeader, EdgesOfTheFirst128Bytes) {
  postest::TempTree tree;
  // The version stands before "root": the one after "root" counts.
  tree.File("before.csx", "<x version=\"9\"/><root progname=\"KESU\" modulename=\"G1\" version=\"15.30\">");
  // "modulename" is cut by the 128-byte limit inside its value.
  std::string cutText = "<root progname=\"KESU\" " + std::string(128, ' ');
  cutText.replace(128 - 15, 15, "modulename=\"G2");
  tree.File("cut.csx", cutText + "\">");
  // No "root" at all.
  tree.File("noroot.csx", "<doc progname=\"BALK\" version=\"3\">");
  // A zero byte ends the text.
  tree.File("zero.csx", std::string("<root progname=\"KE", 18) + std::string(1, '\0') + "SU\">");

  CString progname("old"), modulename("old"), version("old");
  ReadPosFileHeader(tree.Win("before.csx").c_str(), &progname, &modulename, &version);
  EXPECT_STREQ("15.30", version);

  ReadPosFileHeader(tree.Win("cut.csx").c_str(), &progname, &modulename, &version);
  EXPECT_STREQ("KESU", progname);
  EXPECT_STREQ("", modulename);

  ReadPosFileHeader(tree.Win("noroot.csx").c_str(), &progname, &modulename, &version);
  EXPECT_STREQ("BALK", progname);
  EXPECT_STREQ("", version);

  ReadPosFileHeader(tree.Win("zero.csx").c_str(), &progname, &modulename, nullptr);
  EXPECT_STREQ("", progname);

  // A file that cannot be opened, or is empty, changes nothing.
  tree.File("empty.csx", "");
  progname = "keep";
  modulename = "keep";
  version = "keep";
  for (const char* path : {"missing.csx", "empty.csx", ""}) {
    EXPECT_TRUE(ReadPosFileHeader(tree.Win(path).c_str(), &progname, &modulename, &version));
    EXPECT_STREQ("keep", progname) << path;
    EXPECT_STREQ("keep", modulename) << path;
    EXPECT_STREQ("keep", version) << path;
  }
}

TEST(OldFormatFile, ProductCodesOfTheFirstLine) {
  postest::TempTree tree;
  struct Case {
    std::string firstLine;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"Position 'VQ-KESU' Winkelstützwand\nVQ-BALK", "VQ-KESU"},
      {"VQ-BALK Einfeldträger", "VQ-BALK"},
      {"xxVQ-PLAT", "VQ-PLAT"},
      {"Datei DLTR 1998", "VQ-DLTR"},
      {"'VQ-HOBA'", "VQ-HOLZ/BA"},   // short form of a two-part module
      {"'VQ-mawa'", "VQ-MAUE/WA"},   // short forms ignore case
      {"Q-KESU", ""},                 // "-" one character in: nothing before it
      {"-KESU1234", ""},              // "-" first
      {"'VQ-KE", ""},                 // fewer than seven characters after "'"
      {"VQ-KE", ""},                  // fewer than seven characters from the "-" on
      {"nothing here", ""},
      {"\nVQ-KESU", ""},              // the code stands in a later line
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string name = "f" + std::to_string(i) + ".cs1";
    tree.File(name, cases[i].firstLine);
    EXPECT_STREQ(cases[i].code, ReadOldFormatCode(tree.Win(name).c_str())) << cases[i].firstLine;
  }
  // Only the first 88 bytes are read.
  tree.File("long.cs1", std::string(90, ' ') + "'VQ-KESU'");
  EXPECT_STREQ("", ReadOldFormatCode(tree.Win("long.cs1").c_str()));
  tree.File("empty.cs1", "");
  EXPECT_STREQ("", ReadOldFormatCode(tree.Win("empty.cs1").c_str()));
  EXPECT_STREQ("", ReadOldFormatCode(tree.Win("missing.cs1").c_str()));
}

// Writes a zip archive with the given entries.
bool WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  for (const auto& [name, data] : entries) {
    zip_fileinfo info = {};
    if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 0) != ZIP_OK) {
      zipClose(zip, nullptr);
      return false;
    }
    zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size()));
    zipCloseFileInZip(zip);
  }
  return zipClose(zip, nullptr) == ZIP_OK;
}

TEST(ZippedModelFile, TheModuleTypeOfTheModelDataEntry) {
  postest::TempTree tree;
  const std::string model = "<model version=\"3\" ModuleType=\"101\" name=\"Platte\"/>";
  struct Case {
    const char* file;
    std::vector<std::pair<std::string, std::string>> entries;
    int type;
  };
  const std::vector<Case> cases = {
      {"a.zmd", {{"readme.txt", "ModuleType=\"200\""}, {"Mdat_model.xml", model}}, 101},
      {"b.zmd", {{"Mdat_model.xml", "<model ModuleType=\"650\"/>"}, {"Mdat_second.xml", model}}, 650},
      {"c.zmd", {{"Mdat_model.xml", "<model name=\"Platte\"/>"}}, 0},            // no ModuleType
      {"d.zmd", {{"Mdat.xml", model}}, 0},                                         // name too short
      {"e.zmd", {{"model_Mdat.xml", model}}, 0},                                   // wrong prefix
      {"f.zmd", {{"Mdat_model.xml", ""}}, 0},                                      // empty entry
      {"g.zmd", {{"Mdat_model.xml", "<model ModuleType=\"7\"/>"}}, 7},
      {"h.zmd", {{"Mdat_model.xml", "ModuleType"}}, 0},                            // ends at the name
      {"i.zmd", {{"Mdat_model.xml", std::string(9000, ' ') + model}}, 0},          // beyond 8192 bytes
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteZip(tree.Path(c.file), c.entries)) << c.file;
    EXPECT_EQ(c.type, GetZippedModuleType(tree.Win(c.file).c_str())) << c.file;
  }
}

TEST(ZippedModelFile, DamagedArchivesGiveZero) {
  postest::TempTree tree;
  ASSERT_TRUE(WriteZip(tree.Path("good.zmd"), {{"Mdat_model.xml", "<model ModuleType=\"100\"/>"}}));
  ASSERT_EQ(100, GetZippedModuleType(tree.Win("good.zmd").c_str()));
  const std::string bytes = tree.Read("good.zmd");
  // Every cut of the archive, and a flipped byte anywhere in it: either the
  // archive is refused or the entry was intact (a cut in the archive's
  // trailing comment length still leaves a readable archive).
  for (size_t length = 0; length < bytes.size(); ++length) {
    tree.File("cut.zmd", bytes.substr(0, length));
    const int type = GetZippedModuleType(tree.Win("cut.zmd").c_str());
    EXPECT_TRUE(type == 0 || type == 100) << length << " gave " << type;
    if (length + 22 < bytes.size()) {
      EXPECT_EQ(0, type) << length;
    }
  }
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5a);
    tree.File("damaged.zmd", damaged);
    const int type = GetZippedModuleType(tree.Win("damaged.zmd").c_str());
    EXPECT_TRUE(type == 0 || type == 100) << at << " gave " << type;
  }
  tree.File("text.zmd", "ModuleType=\"100\"");
  EXPECT_EQ(0, GetZippedModuleType(tree.Win("text.zmd").c_str()));
  EXPECT_EQ(0, GetZippedModuleType(tree.Win("missing.zmd").c_str()));
  EXPECT_EQ(0, GetZippedModuleType(""));
}

// A position file with the given header and control values.
void WritePosition(const postest::TempTree& tree, const std::string& name, const char* progname,
                   const char* modulename, const char* version, const std::vector<std::pair<const char*, int>>& steu,
                   int modular = -1) {
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  VAVIR_SetString(root, "progname", progname);
  VAVIR_SetString(root, "modulename", modulename);
  VAVIR_SetString(root, "version", version);
  const int input = VAVIR_AddChildElement(root, "input");
  const int steuElement = VAVIR_AddChildElement(input, "steu");
  for (const auto& [attr, value] : steu) VAVIR_SetInt(steuElement, attr, value);
  if (modular >= 0) VAVIR_SetIntByPath(doc, "info", "bModularisieren", modular);
  VAVIR_SaveDocAs(doc, tree.Win(name).c_str());
  VAVIR_CloseDoc(doc);
}

struct Header {
  CString progname;
  CString modulename;
  int modular;
};

Header ReadBack(const postest::TempTree& tree, const std::string& name) {
  Header header;
  const int doc = VAVIR_OpenDoc(tree.Win(name).c_str());
  header.progname = VAVIR_GetString(VAVIR_GetRootElement(doc), "progname");
  header.modulename = VAVIR_GetString(VAVIR_GetRootElement(doc), "modulename");
  header.modular = VAVIR_GetIntByPath(doc, "info", "bModularisieren", -1);
  VAVIR_CloseDoc(doc);
  return header;
}

TEST(PosConverter, WallPositionsWithoutVariantGetTheirVariantFromTheCalculationKind) {
  postest::TempTree tree;
  CPosConverter converter;
  struct Case {
    std::vector<std::pair<const char*, int>> steu;
    const char* variant;
  };
  const std::vector<Case> cases = {
      {{{"berart", 3}}, "G2"}, {{{"berart", 4}}, "G1"}, {{{"berart", 0}}, "G1"}, {{{"berart", 1}}, "G1"},
      {{{"berart", 2}}, "G1"}, {{{"berart", 7}}, ""},   {{{"berart", 5}}, ""},   {{}, ""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string name = "wall" + std::to_string(i) + ".csx";
    WritePosition(tree, name, "KESU", "", "14.00", cases[i].steu);
    EXPECT_TRUE(converter.Convert(tree.Win(name).c_str(), "KESU", "", "14.00"));
    const Header header = ReadBack(tree, name);
    EXPECT_STREQ("KESU", header.progname);
    EXPECT_STREQ(cases[i].variant, header.modulename) << i;
    EXPECT_EQ(-1, header.modular) << "the wall's converter leaves \"info\" alone";
  }
}

TEST(PosConverter, KeysWithoutAConverterLeaveTheFileUntouched) {
  postest::TempTree tree;
  CPosConverter converter;
  WritePosition(tree, "g1.csx", "KESU", "G1", "16.00", {{"berart", 3}});
  const std::string before = tree.Read("g1.csx");
  EXPECT_FALSE(converter.Convert(tree.Win("g1.csx").c_str(), "KESU", "G1", "16.00"));
  EXPECT_EQ(before, tree.Read("g1.csx"));
  EXPECT_EQ(nullptr, converter.GetConverter("KESUG1"));
  EXPECT_EQ(47, converter.GetCount());
  // A converter on a file that does not open does nothing.
  EXPECT_TRUE(converter.Convert(tree.Win("missing.csx").c_str(), "KESU", "", ""));
  EXPECT_FALSE(tree.Exists("missing.csx"));
}

TEST(PosConverter, TheKindsOfConvertersOfTheSuitesOtherModules) {
  postest::TempTree tree;
  CPosConverter converter;
  struct Case {
    const char* progname;
    const char* modulename;
    const char* version;
    std::vector<std::pair<const char*, int>> steu;
    int modularBefore;
    const char* newProgname;
    const char* newModulename;
    int modularAfter;
  };
  const std::vector<Case> cases = {
      {"BALK", "", "3.0", {}, -1, "BALK", "B1", 1},                      // fixed variant
      {"FUND", "", "3.0", {{"fundart", 2}}, 0, "FUND", "F3", 1},         // variant by value
      {"FUND", "", "3.0", {{"fundart", 9}}, 0, "FUND", "", 1},           // value not listed
      {"SPUN", "S1", "3.0", {}, 0, "SPUN", "S1", 1},                     // not modular yet
      {"MAUE", "", "3.0", {{"wandart", 1}}, 1, "MAUE", "", 1},           // modular already: kept
      {"BETO", "", "3.0", {}, -1, "STUE", "S2", 1},                      // moved to another module
      {"TRAG", "", "9.50", {}, -1, "TRAG", "T1", 1},                     // variant by version
      {"TRAG", "", "10.00", {}, -1, "TRAG", "T2", 1},
      {"DECK", "", "3.0", {{"bPlatte", 1}}, -1, "DECK", "U2", 1},        // one part only
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string name = "p" + std::to_string(i) + ".csx";
    WritePosition(tree, name, c.progname, c.modulename, c.version, c.steu, c.modularBefore);
    EXPECT_TRUE(converter.Convert(tree.Win(name).c_str(), c.progname, c.modulename, c.version)) << i;
    const Header header = ReadBack(tree, name);
    EXPECT_STREQ(c.newProgname, header.progname) << i;
    EXPECT_STREQ(c.newModulename, header.modulename) << i;
    EXPECT_EQ(c.modularAfter, header.modular) << i;
  }
}

TEST(PosConverter, APositionWithBothPartsIsSplitIntoTwoFiles) {
  postest::TempTree tree;
  CPosConverter converter;
  WritePosition(tree, "Decke.csx", "DECK", "", "2.0", {{"bUnterzug", 1}, {"bPlatte", 1}});
  EXPECT_TRUE(converter.Convert(tree.Win("Decke.csx").c_str(), "DECK", "", "2.0"));
  EXPECT_FALSE(tree.Exists("Decke.csx"));
  ASSERT_TRUE(tree.Exists("Decke(U1).csx"));
  ASSERT_TRUE(tree.Exists("Decke(U2).csx"));
  EXPECT_STREQ("U1", ReadBack(tree, "Decke(U1).csx").modulename);
  EXPECT_STREQ("U2", ReadBack(tree, "Decke(U2).csx").modulename);
}

TEST(PosFileInfo, ModularFlagAndDefaultNorm) {
  postest::TempTree tree;
  const int doc = VAVIR_CreateDoc("");
  SetModularFlag(doc);
  EXPECT_EQ(1, VAVIR_GetIntByPath(doc, "info", "bModularisieren", 0));
  VAVIR_CloseDoc(doc);

  struct Case {
    int norm;  // -1: none
    int after;
  };
  for (const Case& c : {Case{-1, 9}, Case{0, 9}, Case{9, 9}, Case{10, 10}, Case{30, 9}}) {
    const int position = VAVIR_CreateDoc("");
    if (c.norm >= 0) VAVIR_SetIntByPath(position, "info", "norm", c.norm);
    VAVIR_SaveDocAs(position, tree.Win("n.csx").c_str());
    VAVIR_CloseDoc(position);
    SetDefaultNorm(tree.Win("n.csx").c_str());
    const int again = VAVIR_OpenDoc(tree.Win("n.csx").c_str());
    EXPECT_EQ(c.after, VAVIR_GetIntByPath(again, "info", "norm", -1)) << c.norm;
    VAVIR_CloseDoc(again);
  }
  SetDefaultNorm(tree.Win("missing.csx").c_str());
  EXPECT_FALSE(tree.Exists("missing.csx"));
}

}  // namespace
