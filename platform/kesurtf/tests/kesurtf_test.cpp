// The output library: the output file's name, the report it writes from the
// calculated examples (chapters by the output switches, tables, numbers in
// German notation, the printout parts and the sketch pictures), the reports
// of cancelled and incomplete positions, and that the file is RTF a word
// processor opens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <fstream>
#include <iterator>
#include <string>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "KALVO.h"
#include "KesuCalc.h"
#include "KesuRtf.h"
#include "KesuRtfPictures.h"
#include "VAVIR.h"
#include "kesupath.h"
#include "kesutest/Pictures.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  return whole.str();
}

// Groups balance, and the text is plain 7-bit RTF.
void ExpectWellFormedRtf(const std::string& rtf) {
  ASSERT_EQ(0u, rtf.find("{\\rtf1"));
  int level = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rtf[i]);
    ASSERT_LT(c, 0x80u) << "at " << i;
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '{') ++level;
    if (c == '}') {
      --level;
      ASSERT_GE(level, 0) << "at " << i;
      if (level == 0) {
        EXPECT_EQ(std::string::npos, rtf.find_first_not_of("\r\n", i + 1)) << "text after the document";
      }
    }
  }
  EXPECT_EQ(0, level);
}

TEST(KesuRtfName, OutputNameReplacesOnlyATrailingExtension) {
  struct Case {
    const char* position;
    const char* output;
  };
  const Case cases[] = {
      {"C:\\Projekte\\Wand.csx", "C:\\Projekte\\Wand.rtf"},
      {"C:\\Projekte\\WAND.CSX", "C:\\Projekte\\WAND.rtf"},
      {"C:\\Mein.csx.Ordner\\a.1.csx", "C:\\Mein.csx.Ordner\\a.1.rtf"},
      {"/tmp/Wand", "/tmp/Wand.rtf"},
      {"/tmp/Wand.csx.bak", "/tmp/Wand.csx.bak.rtf"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.output, KesuRtfOutputName(c.position)) << c.position;
}

std::string Le32(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

// An enhanced metafile of a small wall outline with a dimension text:
// header, a font, a polyline outline, a line and the text, end record.
std::string Metafile() {
  std::vector<std::string> records;
  auto record = [&](uint32_t type, const std::string& body) {
    records.push_back(Le32(type) + Le32(static_cast<uint32_t>(8 + body.size())) + body);
  };
  std::string font = Le32(1) + Le32(static_cast<uint32_t>(-22)) + Le32(0) + Le32(0) + Le32(0) + Le32(400) +
                     std::string(8, '\0');
  std::string face = std::string("A\0r\0i\0a\0l\0", 10);
  face.resize(64, '\0');
  record(82, font + face);                  // EMR_EXTCREATEFONTINDIRECTW
  record(37, Le32(1));                      // EMR_SELECTOBJECT
  // The outline: stem on an L-shaped foundation (EMR_MOVETOEX, EMR_LINETO).
  const int outline[][2] = {{100, 40}, {160, 40}, {170, 380}, {500, 380}, {500, 440}, {40, 440}, {40, 380}, {100, 380}, {100, 40}};
  record(27, Le32(outline[0][0]) + Le32(outline[0][1]));
  for (const auto& p : outline) record(54, Le32(p[0]) + Le32(p[1]));
  record(27, Le32(560) + Le32(40));  // the dimension line
  record(54, Le32(560) + Le32(440));
  const std::u16string text = u"hw = 3,00 m";
  std::string chars;
  for (char16_t c : text) chars += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  if (chars.size() % 4) chars.resize(chars.size() + 2, '\0');
  std::string dx;
  for (size_t i = 0; i < text.size(); ++i) dx += Le32(text[i] == u' ' ? 6 : 12);
  const uint32_t offString = 76, offDx = static_cast<uint32_t>(76 + chars.size());
  record(84, Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(1) + std::string("\0\0\x80\x3f\0\0\x80\x3f", 8) +
                 Le32(575) + Le32(230) + Le32(static_cast<uint32_t>(text.size())) + Le32(offString) + Le32(0) +
                 Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(offDx) + chars + dx);  // EMR_EXTTEXTOUTW
  record(14, Le32(0) + Le32(16) + Le32(20));  // EMR_EOF
  size_t bytes = 88;
  for (const std::string& r : records) bytes += r.size();
  std::string header = Le32(1) + Le32(88) + Le32(0) + Le32(0) + Le32(799) + Le32(479) + Le32(0) + Le32(0) +
                       Le32(21167) + Le32(12700) + Le32(0x464D4520) + Le32(0x10000) +
                       Le32(static_cast<uint32_t>(bytes)) + Le32(static_cast<uint32_t>(records.size() + 1)) +
                       std::string("\x02\0\0\0", 4) + Le32(0) + Le32(0) + Le32(0) + Le32(1024) + Le32(768) +
                       Le32(270) + Le32(203);
  for (const std::string& r : records) header += r;
  return header;
}

// A 32-bit bitmap file, bottom-up: a grey field with a blue box in its
// lower left quarter and a red top row.
std::string Bitmap(int width, int height, int bits = 32) {
  const int stride = (width * bits + 31) / 32 * 4;
  std::string pixels(static_cast<size_t>(stride) * height, '\0');
  for (int row = 0; row < height; ++row) {  // row 0 is the bottom
    for (int x = 0; x < width; ++x) {
      unsigned char b = 200, g = 200, r = 200;
      if (row < height / 2 && x < width / 2) b = 255, g = 64, r = 0;
      if (row == height - 1) b = 0, g = 0, r = 255;
      const size_t at = static_cast<size_t>(row) * stride + static_cast<size_t>(x) * (bits / 8);
      pixels[at] = static_cast<char>(b);
      pixels[at + 1] = static_cast<char>(g);
      pixels[at + 2] = static_cast<char>(r);
    }
  }
  return "BM" + Le32(static_cast<uint32_t>(54 + pixels.size())) + Le32(0) + Le32(54) + Le32(40) + Le32(width) +
         Le32(height) + std::string{1, 0} + std::string{static_cast<char>(bits), 0} + Le32(0) +
         Le32(static_cast<uint32_t>(pixels.size())) + Le32(2835) + Le32(2835) + Le32(0) + Le32(0) + pixels;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The text of an RTF report, roughly as a reader sees it: control words,
// groups and pictures dropped, \uN? characters turned back into UTF-8.
std::string PlainText(const std::string& rtf) {
  std::string out;
  int skipDepth = -1, depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
      if (skipDepth < 0 && (rtf.compare(i, 6, "{\\pict") == 0 || rtf.compare(i, 3, "{\\*") == 0)) skipDepth = depth;
      continue;
    }
    if (c == '}') {
      if (depth == skipDepth) skipDepth = -1;
      --depth;
      continue;
    }
    if (skipDepth >= 0) continue;
    if (c == '\\') {
      if (i + 1 < rtf.size() && (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}')) {
        out += rtf[++i];
        continue;
      }
      if (i + 3 < rtf.size() && rtf[i + 1] == '\'') {  // \'hh: a Latin-1 character
        const unsigned code = static_cast<unsigned>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        i += 3;
        continue;
      }
      size_t j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      const std::string word = rtf.substr(i + 1, j - i - 1);
      size_t k = j;
      if (k < rtf.size() && rtf[k] == '-') ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
      const int number = std::atoi(rtf.substr(j, k - j).c_str());
      if (k < rtf.size() && rtf[k] == ' ') ++k;
      if (word == "u") {
        const uint32_t code = static_cast<uint16_t>(number);
        if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        if (k < rtf.size() && rtf[k] == '?') ++k;
      } else if (word == "par" || word == "row" || word == "line") {
        out += '\n';
      } else if (word == "cell" || word == "tab") {
        out += '\t';
      }
      i = k - 1;
      continue;
    }
    if (c != '\n' && c != '\r') out += c;
  }
  return out;
}

// The numbers of a text that carry a decimal point where the report writes
// a comma: not dates and versions ("15.01.2026", "Version 16.00"), not
// references to clauses, tables and expressions ("Tab. A1.2", "Gl. 6.10",
// "Tabelle 7.2N").
std::vector<std::string> DecimalPoints(const std::string& text) {
  std::vector<std::string> found;
  const std::regex number("[0-9]+\\.[0-9]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    const size_t at = static_cast<size_t>(it->position()), end = at + static_cast<size_t>(it->length());
    auto is = [&text](size_t i, int (*test)(int)) { return i < text.size() && test(static_cast<unsigned char>(text[i])); };
    if (at > 0 && (text[at - 1] == '.' || is(at - 1, std::isalpha))) continue;
    if (at == 0 || text[at - 1] == '\n') continue;  // the number of a section
    if ((end < text.size() && text[end] == '.' && (is(end + 1, std::isdigit) || is(end + 1, std::isalpha))) ||
        is(end, std::isalpha))
      continue;
    const std::string before = text.substr(at >= 12 ? at - 12 : 0, at >= 12 ? 12 : at);
    bool reference = false;
    for (const char* word : {"Tabelle ", "Tab. ", "Gl. ", "Version "}) {
      const size_t n = std::strlen(word);
      reference = reference || (before.size() >= n && before.compare(before.size() - n, n, word) == 0);
    }
    if (!reference) found.push_back(text.substr(at >= 30 ? at - 30 : 0, 40));
  }
  return found;
}

// The calculated G1 example, saved into a folder of the test, with a
// printout part in "rtfFiles" as the module stores it before the run.
class KesuRtfTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kesurtf-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    Open("G1");
  }
  void Open(const char* variant) {
    Load(variant);
    if (!doc_) return;
    const std::string part =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\header\\pard Kopf\\par}"
        "{\\footer\\pard Fuss\\par}\\pard Vorspanntext\\par\\pard Wandh\\'f6he hw = 3.00 m, angelegt am 15.01.2026\\par}";
    SetPart("vardef", part);
    StoreProtocols();
    KesuCalculate(doc_, 0);
  }
  // The example saved into the test's folder as it is shipped: no printout
  // parts, not calculated.
  // A copy that cannot be saved is closed at once: the report would
  // otherwise be written beside the shipped example.
  void Load(const char* variant) {
    if (doc_) VAVIR_CloseDoc(doc_);
    doc_ = VAVIR_OpenDoc((std::string(KESU_DATA_DIR) + "/examples/KESU_" + variant + ".csx").c_str());
    ASSERT_NE(0, doc_);
    position_ = dir_ / (std::string("KESU_") + variant + ".csx");
    if (!VAVIR_SaveDocAs(doc_, position_.c_str())) {
      VAVIR_CloseDoc(doc_);
      doc_ = 0;
      FAIL() << "the example cannot be saved as " << position_;
    }
  }
  // The two protocols of the load-combination library, as the module
  // stores them before the calculation: the example's actions (permanent,
  // imposed load of category A) under the Eurocode with the proofs of the
  // persistent situation and the crack proof.
  void StoreProtocols() {
    const int s = KALVO_StartSession();
    ASSERT_EQ(0, KALVO_SetNorm(s, "EC"));
    KALVO_SetLastfall(s, 1, 1);
    KALVO_SetLastfall(s, 2, 2);
    KALVO_DefEinw(s, 1, 0, 0, 1);
    KALVO_DefEinw(s, 2, 1, 0, 1);
    for (int proof : {0, 2, 5, 6, 9}) KALVO_EnableNachweis(s, proof, 1);
    ASSERT_GT(KALVO_Calc(s), 0);
    for (const auto& [name, factors] : {std::pair{"lastueberlagerung_gammaPsi", 1}, {"lastueberlagerung_kombRegeln", 0}}) {
      const fs::path file = dir_ / "protokoll.rtf";
      ASSERT_EQ(0, KALVO_Protokoll(s, factors, 1 - factors, KesuToWindowsPath(file.c_str()).c_str()));
      SetPart(name, Read(file));
      fs::remove(file);
    }
    KALVO_CloseSession(s);
  }
  void SetPart(const char* name, const std::string& data) {
    const int root = VAVIR_GetRootElement(doc_);
    int parts = VAVIR_FindFirstChild(root, "rtfFiles");
    if (!parts) parts = VAVIR_AddChildElement(root, "rtfFiles");
    VAVIR_SetBinData(parts, name, static_cast<int>(data.size()), data.data(), 1);
  }
  int Input() const { return VAVIR_FindFirstChild(VAVIR_GetRootElement(doc_), "input"); }
  // An accidental action (load group 3) in the position's load-combination data.
  void AddAccidentalAction() {
    const int actions = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Input(), "lastUeberlagerung"), "einwirkungen");
    ASSERT_NE(0, actions);
    const int action = VAVIR_AddChildElement(actions, "einwirkung");
    VAVIR_SetInt(action, "einw", 9);
    VAVIR_SetInt(action, "indexGruppe", 3);
  }
  int Result() const { return VAVIR_FindFirstChild(VAVIR_GetRootElement(doc_), "result"); }
  // Sets an output switch in "ausg" and in its "user" record.
  void Switch(const char* name, int on) {
    const int ausg = VAVIR_FindFirstChild(Input(), "ausg");
    VAVIR_SetInt(ausg, name, on);
    VAVIR_SetInt(VAVIR_FindFirstChild(ausg, "user"), name, on);
  }
  std::string Report() {
    KesuWriteRtf(doc_, 1);
    const std::string rtf = Read(KesuRtfOutputName(position_.string()));
    ExpectWellFormedRtf(rtf);
    return rtf;
  }
  void TearDown() override {
    if (doc_) VAVIR_CloseDoc(doc_);
    std::error_code ignored;
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  fs::path position_;
  int doc_ = 0;
};

TEST_F(KesuRtfTest, TheG1ReportHasItsTitleBlockChaptersAndTables) {
  const std::string rtf = Report();
  const std::string text = PlainText(rtf);
  // The title block: position, description, variant, program version from
  // the program database, and the statement about the numbers, once.
  const std::string project = dir_.filename().string();
  for (const std::string& expected :
       {std::string("Position KESU_G1"), std::string("Stützwand Zufahrt Achse A"), "Projekt\t" + project + "\t",
        std::string("Winkelstützwand (G1)"), std::string("Stützwand Winkelstützwand, Version 16.00"),
        std::string("Datum\t"), std::string("Beschreibung\tBeispiel: Winkelstützwand, 3 m"),
        std::string("Aufsteller\tIngenieurbüro Muster"), std::string("Angelegt am\t15.01.2026"),
        std::string("Normen\tDIN EN 1992 / DIN EN 1997 mit Nationalem Anhang Deutschland"),
        std::string("Ort, Datum\t\tUnterschrift")}) {
    EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
  }
  EXPECT_EQ(std::string::npos, text.find(dir_.parent_path().string())) << "the project is named, not its path";
  EXPECT_EQ(1u, Count(text, "nicht die Bemessungsberechnung"));
  // The chapters of the example's switches, in the dialog's order.
  size_t at = 0;
  for (const char* chapter : {"1  System und Belastung", "2  Teilsicherheitsbeiwerte und Einwirkungskombinationen",
                              "2.1  Teilsicherheitsbeiwerte auf der Widerstandsseite",
                              "2.2  Teilsicherheits- und Kombinationsbeiwerte", "2.3  Kombinationsregeln",
                              "3  Hinweise der Berechnung", "4  Expositionsprotokoll", "5  Bodenmechanische Nachweise",
                              "6  Wandbemessung", "7  Fundamentbemessung", "8  Maßgebende Einwirkungskombinationen",
                              "9  Zusammenfassung"}) {
    const size_t found = text.find(chapter, at);
    EXPECT_NE(std::string::npos, found) << chapter;
    if (found != std::string::npos) at = found;
  }
  // Labels from the input's meaning, German numbers with their units, tables.
  for (const char* expected : {"Wandhöhe\thw\t3,00 m", "Wanddicke oben\tdwo\t25,0 cm", "Schluff, steif\t2,50\t19,0",
                               "Grundwasser bergseitig: tgh = 2,00 m unter der Wandkrone", "Verkehrslast\t10,00",
                               "Beiwert\tBS-P\t\nErdwiderstand γR,e\t1,35\t\nGrundbruchwiderstand γR,v\t1,40",
                               "Expositionsklasse\tXC4 - Wechselnd nass und trocken",
                               "Ausnutzungsgrad Gleiten\tμ = Td / Rd\t", "Grundbruch", "Bewehrung As1",
                               "Reibungswinkel\tφ\t32,5°"}) {
    EXPECT_NE(std::string::npos, text.find(expected)) << expected;
  }
  EXPECT_GT(Count(rtf, "\\trowd"), 50u);
  // The sliding utilisation of the result tree, as printed.
  const double sliding = VAVIR_GetDoubleUnderNode(VAVIR_FindFirstChild(Result(), "bodenmechanik"), "gleiten", "ausnutzung");
  char value[32];
  std::snprintf(value, sizeof value, "Gleiten\t%.2f\t", sliding);
  std::string german = value;
  std::replace(german.begin(), german.end(), '.', ',');
  EXPECT_NE(std::string::npos, text.find(german)) << german;
  // The printout parts: the variables without the part's own header, and
  // nothing of the document's attribute names.
  EXPECT_NE(std::string::npos, text.find("Vorspanntext"));
  EXPECT_NE(std::string::npos, text.find("hw = 3,00 m, angelegt am 15.01.2026")) << "the part's numbers in German";
  EXPECT_EQ(std::string::npos, text.find("Kopf"));
  EXPECT_EQ(1u, Count(rtf, "\\fonttbl"));
  for (const char* attribute : {"wand_hw", "modus", "lknorm", "skizzeresult", "ausnutzung", "sohlreibung", "bowagruppe"}) {
    EXPECT_EQ(std::string::npos, text.find(attribute)) << attribute;
  }
  EXPECT_FALSE(fs::exists(KesuRtfOutputName(position_.string()) + ".part"));
  // Non-ASCII and RTF's own characters of the input are escaped.
  VAVIR_SetString(Input(), "posDesc", "Stützmauer Böschung {Nord}");
  EXPECT_NE(std::string::npos, Report().find("St\\u252?tzmauer B\\u246?schung \\{Nord\\}"));
}

// The example dimensions its spurs: the geometry shows the widths found,
// with which every check is made, and names the widths entered; checking
// the given widths shows those.
TEST_F(KesuRtfTest, TheGeometryShowsTheWidthsTheChecksUse) {
  const int found = VAVIR_FindFirstChild(Result(), "geometrie");
  ASSERT_NE(0, found);
  auto metres = [](double v, int digits = 2) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f m", digits, v);
    std::string german = text;
    std::replace(german.begin(), german.end(), '.', ',');
    return german;
  };
  const double valley = VAVIR_GetDouble(found, "breite_tal"), hill = VAVIR_GetDouble(found, "breite_berg");
  ASSERT_LT(valley, 1.0);  // the example's maxima: 1,00 m and 2,50 m
  ASSERT_LT(hill, 2.5);
  std::string text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("Fundamentbreite talseitig (dimensioniert)\tbv\t" + metres(valley)));
  EXPECT_NE(std::string::npos, text.find("Fundamentbreite bergseitig (dimensioniert)\tbh\t" + metres(hill)));
  EXPECT_NE(std::string::npos, text.find("eingegeben als größte Breiten: bv = 1,00 m, bh = 2,50 m."));
  // b/6 of the tilting check is that of the widths found.
  EXPECT_NE(std::string::npos, text.find("b/6\t" + metres((valley + 0.3 + hill) / 6.0, 3)));

  VAVIR_SetInt(VAVIR_FindFirstChild(Input(), "steu"), "berart", 4);
  KesuCalculate(doc_, 0);
  text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("Fundamentbreite talseitig\tbv\t1,00 m"));
  EXPECT_NE(std::string::npos, text.find("Fundamentbreite bergseitig\tbh\t2,50 m"));
  EXPECT_EQ(std::string::npos, text.find("dimensioniert"));
}

// Each chapter of checks ends with its result, and the report with the
// overall statement, the governing check and its combination; both follow
// the utilisations of the result tree.
TEST_F(KesuRtfTest, ChaptersAndTheReportEndWithTheirResult) {
  // A utilisation as the result tree holds it: the soil-mechanical element
  // and the protocol's row.
  auto set = [this](const char* element, const char* row, double value) {
    const int soil = VAVIR_FindFirstChild(Result(), "bodenmechanik");
    VAVIR_SetDouble(VAVIR_FindFirstChild(soil, element), "ausnutzung", value);
    for (int a = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Result(), "protokoll"), "abschnitt"); a;
         a = VAVIR_FindNextChild(a, "abschnitt")) {
      for (int z = VAVIR_FindFirstChild(a, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
        if (std::string(VAVIR_GetString(z, "text")) == row) VAVIR_SetDouble(z, "wert", value);
      }
    }
  };
  // The combination of the greatest sliding utilisation, the one the
  // calculation marks as governing sliding, as printed.
  int governing = 0;
  for (int c = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Result(), "kombinationen"), "kombination"); c;
       c = VAVIR_FindNextChild(c, "kombination")) {
    if (!governing || VAVIR_GetDouble(c, "gleiten") > VAVIR_GetDouble(governing, "gleiten")) governing = c;
  }
  ASSERT_NE(0, governing);
  EXPECT_EQ(1, VAVIR_GetInt(governing, "massgebend_gleiten"));
  std::string rule = VAVIR_GetString(governing, "regel");
  rule = std::regex_replace(rule, std::regex("([0-9])\\.([0-9])"), "$1,$2");
  rule = std::regex_replace(rule, std::regex("\\*"), " · ");
  const std::string named = std::string(VAVIR_GetString(governing, "art")) + ": " + rule;
  const std::string combination = "Maßgebende Einwirkungskombination (Gleiten): " + named;

  set("gleiten", "Ausnutzungsgrad Gleiten", 1.09);
  set("grundbruch", "Ausnutzungsgrad Grundbruch", 0.5);
  std::string text = PlainText(Report());
  // The figure that fails stands beside its own combination.
  for (const std::string& expected : {"Ergebnis: Nicht eingehalten: Gleiten μ = 1,09 > 1,00 (" + named + ").",
                                      "Standsicherheit nicht nachgewiesen: Gleiten μ = 1,09 > 1,00 (" + named + ").",
                                      combination, std::string("Gleiten\t1,09\tnicht eingehalten")}) {
    EXPECT_NE(std::string::npos, text.find(expected)) << expected;
  }
  EXPECT_GT(text.find("Standsicherheit nicht nachgewiesen"), text.find("9  Zusammenfassung"));

  // Every check met: the statement turns and names the greatest utilisation.
  set("gleiten", "Ausnutzungsgrad Gleiten", 0.95);
  text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("Standsicherheit nachgewiesen (maßgebend: Gleiten μ = 0,95 ≤ 1,00)."));
  EXPECT_NE(std::string::npos,
            text.find("Ergebnis: Alle Nachweise dieses Kapitels sind eingehalten; maßgebend: Gleiten μ = 0,95 ≤ 1,00."));
  EXPECT_EQ(std::string::npos, text.find("nicht nachgewiesen"));

  // More than one check not met: all of them are named.
  set("grundbruch", "Ausnutzungsgrad Grundbruch", 1.27);
  set("gleiten", "Ausnutzungsgrad Gleiten", 1.49);
  text = PlainText(Report());
  EXPECT_NE(std::string::npos,
            text.find("Standsicherheit nicht nachgewiesen: Gleiten μ = 1,49 > 1,00 (" + named + "); Grundbruch μ = 1,27 > 1,00 ("));
}

// After a failure the summary and the chapter name the combination of the
// governing check (the largest utilisation among those not met), not that
// of the first check not met: sliding fails under one combination, ground
// failure fails by more under another.
TEST_F(KesuRtfTest, AfterAFailureTheGoverningChecksCombinationIsNamed) {
  std::vector<int> combinations;
  for (int c = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Result(), "kombinationen"), "kombination"); c;
       c = VAVIR_FindNextChild(c, "kombination")) {
    combinations.push_back(c);
  }
  ASSERT_GE(combinations.size(), 2u);
  const int slides = combinations.front(), breaks = combinations.back();
  ASSERT_NE(std::string(VAVIR_GetString(slides, "regel")), VAVIR_GetString(breaks, "regel"));
  VAVIR_SetDouble(slides, "gleiten", 1.2);
  VAVIR_SetDouble(breaks, "grundbruch", 1.5);
  // The calculation's marks of the governing combinations go with them.
  for (const int c : combinations) {
    VAVIR_SetInt(c, "massgebend_gleiten", c == slides);
    VAVIR_SetInt(c, "massgebend_grundbruch", c == breaks);
  }
  const int soil = VAVIR_FindFirstChild(Result(), "bodenmechanik");
  VAVIR_SetDouble(VAVIR_FindFirstChild(soil, "gleiten"), "ausnutzung", 1.2);
  VAVIR_SetDouble(VAVIR_FindFirstChild(soil, "grundbruch"), "ausnutzung", 1.5);
  for (int a = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Result(), "protokoll"), "abschnitt"); a;
       a = VAVIR_FindNextChild(a, "abschnitt")) {
    for (int z = VAVIR_FindFirstChild(a, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      const std::string text = VAVIR_GetString(z, "text");
      if (text == "Ausnutzungsgrad Gleiten") VAVIR_SetDouble(z, "wert", 1.2);
      if (text == "Ausnutzungsgrad Grundbruch") VAVIR_SetDouble(z, "wert", 1.5);
    }
  }
  auto combination = [](int c) {
    std::string rule = VAVIR_GetString(c, "regel");
    rule = std::regex_replace(rule, std::regex("([0-9])\\.([0-9])"), "$1,$2");
    rule = std::regex_replace(rule, std::regex("\\*"), " · ");
    const std::string arrangement = VAVIR_GetString(c, "anordnung");
    return std::string(VAVIR_GetString(c, "art")) + ": " + rule + (arrangement.empty() ? "" : " (" + arrangement + ")");
  };
  auto named = [&combination](const char* check, int c) {
    return "Maßgebende Einwirkungskombination (" + std::string(check) + "): " + combination(c) + "\n";
  };
  // Each figure beside its own combination, the closing line names the
  // governing check with its combination.
  const std::string failed = "Gleiten μ = 1,20 > 1,00 (" + combination(slides) + "); Grundbruch μ = 1,50 > 1,00 (" +
                             combination(breaks) + ")";
  const std::string text = PlainText(Report());
  const size_t summary = text.find("  Zusammenfassung\n");
  ASSERT_NE(std::string::npos, summary);
  EXPECT_NE(std::string::npos, text.find("Standsicherheit nicht nachgewiesen: " + failed, summary)) << failed;
  EXPECT_NE(std::string::npos, text.find(named("Grundbruch", breaks), summary)) << named("Grundbruch", breaks);
  EXPECT_EQ(std::string::npos, text.find(named("Gleiten", slides), summary)) << "the first check not met";
  // The chapter's result names the same.
  const size_t chapter = text.find("Ergebnis: Nicht eingehalten: " + failed);
  ASSERT_NE(std::string::npos, chapter);
  EXPECT_LT(text.find(named("Grundbruch", breaks), chapter), text.find("Zusammenfassung", chapter));
}

// Page 1 names exactly the checks the report holds: each of its claims has
// its checks in the summary, each check of the summary its claim; the
// norm of the concrete design only where a section is designed. For the
// three examples and variants that add or take away checks.
TEST_F(KesuRtfTest, PageOneNamesTheChecksTheReportHolds) {
  struct Claim {
    const char* page;     // on page 1
    const char* summary;  // a check of the summary that begins so
  };
  const Claim claims[] = {
      {"Gleiten, ", "Gleiten\t"},
      {"Lage der Resultierenden (b/6, b/3)", "Kippen b/6\t"},
      {"Grundbruch nach DIN 4017", "Grundbruch\t"},
      {"Nur als Anhalt: Sohldruck mit den Tabellenwerten", "Sohldruck\t"},
      {"in vier Wandschnitten", "Schnitt 4: Kippen b/3\t"},
      {"in jeder Gabionenfuge", "Fuge 2: Gleiten\t"},
      {"Biegebemessung mit Spannungsblock", "Biegung Schnitt"},
      {"Querkraft ohne Querkraftbewehrung", "Querkraft Schnitt"},
      {"Rissbreitenbegrenzung ohne direkte Berechnung", "Rissbreitenbegrenzung Schnitt"},
      {"EN 1992-1-1", "Biegung Schnitt"},
      {"geneigte Sohle", "Geneigte Sohle\t"},  // small inside page 1's sentence
      {"Fundament unter den Gabionen", "Fundament unter den Gabionen\t"},
  };
  struct Case {
    const char* what;
    const char* variant;
    void (*change)(int input);
  };
  const Case cases[] = {
      {"G1", "G1", nullptr},
      {"G2", "G2", nullptr},
      {"G3", "G3", nullptr},
      {"G1 without crack proofs", "G1",
       [](int in) {
         VAVIR_SetInt(VAVIR_FindFirstChild(in, "ausg"), "rissewand", 0);
         VAVIR_SetInt(VAVIR_FindFirstChild(in, "ausg"), "rissefund", 0);
       }},
      {"G1 on an inclined base", "G1",
       [](int in) { VAVIR_SetDouble(VAVIR_FindFirstChild(in, "geom"), "fund_sohlneigung", 5); }},
      {"G1 with ground failure chosen", "G1",
       [](int in) { VAVIR_SetInt(VAVIR_FindFirstChild(in, "bome"), "nachweisart", 0); }},
      {"G3 on a foundation", "G3", [](int in) { VAVIR_SetDouble(VAVIR_FindFirstChild(in, "geom"), "fund_bm", 2.2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.variant);
    if (c.change) {
      c.change(Input());
      KesuCalculate(doc_, 0);
    }
    const std::string text = PlainText(Report());
    const size_t start = text.find("Vereinfachte Vergleichsrechnung");
    ASSERT_NE(std::string::npos, start);
    const std::string page = text.substr(start, text.find('\n', start) - start);
    const size_t summaryAt = text.find("  Zusammenfassung\n");
    ASSERT_NE(std::string::npos, summaryAt);
    const std::string summary = text.substr(summaryAt);
    for (const Claim& claim : claims) {
      EXPECT_EQ(page.find(claim.page) != std::string::npos, summary.find("\n" + std::string(claim.summary)) != std::string::npos)
          << claim.page << "\n" << page << "\n" << summary;
    }
    EXPECT_EQ(std::string(c.variant) == "G3", page.find("Gabionenkörbe") != std::string::npos);
    // It lists the checks made; whether they hold, the chapters say.
    EXPECT_NE(std::string::npos, page.find("Geführt werden die Nachweise (Erddruck nach Rankine")) << page;
    EXPECT_EQ(std::string::npos, page.find("Nachgewiesen werden")) << page;
  }
}

// One notation: German numbers in every part (the module's printout part
// and the load-combination protocols included), a middle dot for times,
// degrees without a space; one meaning per symbol, each explained once
// where first used; the chosen norm named.
TEST_F(KesuRtfTest, NumbersSymbolsAndTheNormReadAsOne) {
  for (const char* variant : {"G1", "G2", "G3"}) {
    SCOPED_TRACE(variant);
    Open(variant);
    const std::string text = PlainText(Report());
    EXPECT_EQ(std::vector<std::string>{}, DecimalPoints(text));
    EXPECT_FALSE(std::regex_search(text, std::regex("[0-9] ?\\*"))) << "a star for times";
    for (const char* absent : {"Gedächtnis", "Annahme dieser Bibliothek", "psi2_kran", "GInfFactor", "LF 1",
                               "hw,b", " °", "empfohlene Werte"}) {
      EXPECT_EQ(std::string::npos, text.find(absent)) << absent;
    }
    // The gabion wall has one groundwater depth "tg", the cantilever wall one
    // per side.
    const char* water = std::string(variant) == "G3" ? "tg: Tiefe des Grundwassers unter der Wandkrone (beide Seiten)"
                                                     : "tgh: Tiefe des Grundwassers";
    // The gabion wall's inclined base has its depth H at the back corner,
    // where the water levels count from, and Dv at its valley edge: no D.
    const bool g3 = std::string(variant) == "G3";
    for (const char* once : {g3 ? "Dv: Tiefe der Vorderkante" : "D: Tiefe der Gründungssohle", water,
                             "hGW,b: Grundwasserstand", "γw: Wichte des Wassers", "μ: Ausnutzungsgrad"}) {
      EXPECT_EQ(1u, Count(text, once)) << once;
    }
    if (g3) {
      EXPECT_EQ(0u, Count(text, "D: Tiefe der Gründungssohle"));
      EXPECT_EQ(std::string::npos, text.find("\tD = ")) << "D for a second depth";
      EXPECT_NE(std::string::npos, text.find("hGW,b = H − tg\t1,016 m")) << "3,016 − 2,00";
    }
    // The joints' friction is that of the wall's own joints.
    EXPECT_EQ(std::string(variant) == "G3", text.find("zwischen den Gabionen") != std::string::npos);
    EXPECT_EQ(2u, Count(text, "Norm: DIN EN 1990 mit DIN EN 1990/NA (Deutschland), DIN EN 1997-1 mit DIN 1054\n"));
  }
  EXPECT_TRUE(std::regex_search(PlainText(Report()),
                                std::regex("Reibungsbeiwert zwischen den Gabionen\ttan δF\t[0-9]+,[0-9]{2}\t")));

  // The German annex is named in every situation it is chosen for, DIN 1054
  // only where its factors on the actions are the printed ones (BS-P); the
  // library's name stands for France and for the recommended values.
  struct Case {
    int code, country, situation;
    bool accidental;
    const char* norm;
    const char* note;  // the line on the geotechnical combinations, or nullptr
  };
  const char* const annex = "DIN EN 1990 mit DIN EN 1990/NA (Deutschland)";
  const Case cases[] = {
      {30, 0, 0, false, "DIN EN 1990 mit DIN EN 1990/NA (Deutschland), DIN EN 1997-1 mit DIN 1054\n", nullptr},
      {30, 1, 0, false, "DIN EN 1990 (empfohlene Werte)\n", nullptr},
      {0, 0, 0, false, "DIN EN 1990 (empfohlene Werte)\n", nullptr},
      {30, 0, 1, false, "DIN EN 1990 mit DIN EN 1990/NA (Deutschland)\n", "In BS-T sind auch die geotechnischen"},
      {30, 0, 0, true, "DIN EN 1990 mit DIN EN 1990/NA (Deutschland)\n", "In BS-A sind auch die geotechnischen"},
      {30, 0, 1, true, "DIN EN 1990 mit DIN EN 1990/NA (Deutschland)\n",
       "In BS-T und BS-A sind auch die geotechnischen Kombinationen (GEO-2) mit diesen Teilsicherheitsbeiwerten "
       "gebildet, nicht mit den eigenen Beiwerten von DIN 1054 für diese Bemessungssituation."},
      {0, 0, 1, true, "DIN EN 1990 (empfohlene Werte)\n", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.country) + "/" + std::to_string(c.situation) +
                 (c.accidental ? "/A" : ""));
    Open("G1");
    const int info = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc_), "info");
    VAVIR_SetInt(info, "norm", c.code);
    VAVIR_SetInt(info, "laendercode", c.country);
    VAVIR_SetInt(VAVIR_FindFirstChild(Input(), "steu"), "lastfall", c.situation);
    if (c.accidental) AddAccidentalAction();
    const std::string text = PlainText(Report());
    EXPECT_EQ(2u, Count(text, std::string("Norm: ") + c.norm)) << text.substr(text.find("Norm: "), 120);
    EXPECT_EQ(c.code == 30 && c.country == 0 ? 2u : 0u, Count(text, annex));
    EXPECT_EQ(c.note ? 1u : 0u, Count(text, "sind auch die geotechnischen Kombinationen"));
    if (c.note) {
      EXPECT_EQ(1u, Count(text, c.note));
    }
    EXPECT_EQ(c.situation == 1, text.find("Beiwert\tBS-T\t") != std::string::npos);
    EXPECT_EQ(c.accidental, text.find("\tBS-A\t\n") != std::string::npos);
  }
}

// Results in a sensible precision: the digits the calculation asks for,
// at most one behind three places, none when zero; degrees without a space.
TEST_F(KesuRtfTest, ResultsArePrintedInASensiblePrecision) {
  const int section = VAVIR_AddChildElement(VAVIR_FindFirstChild(Result(), "protokoll"), "abschnitt");
  VAVIR_SetString(section, "kapitel", "bodenmechanik");
  VAVIR_SetString(section, "titel", "Probe");
  struct Case {
    double value;
    int digits;
    const char* unit;
    const char* printed;
  };
  const Case cases[] = {{400.0, 2, "kN/m²", "400 kN/m²"}, {355.70, 2, "kN/m²", "355,7 kN/m²"},
                        {112.63, 2, "kN/m", "112,6 kN/m"}, {1.5, 2, "m", "1,50 m"},
                        {27.5, 1, "°", "27,5°"},          {-0.001, 2, "", "0,00"},
                        {0.0501, 4, "", "0,0501"},        {1234.0, 0, "kN", "1234 kN"}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int row = VAVIR_AddChildElement(section, "zeile");
    VAVIR_SetString(row, "text", ("Probe " + std::to_string(i)).c_str());
    VAVIR_SetDouble(row, "wert", cases[i].value);
    VAVIR_SetString(row, "einheit", cases[i].unit);
    VAVIR_SetInt(row, "stellen", cases[i].digits);
  }
  // The calculation's texts: numbers German, factors with a middle dot;
  // references, dates and symbols with a star stay.
  VAVIR_SetString(VAVIR_AddChildElement(section, "zeile"), "text",
                  "Tabelle 7.2N, (7.7.DE), Gl. 6.10, Version 1.2.3, am 15.01.2026: 1.35*(1) + 1.50 * (2), ds*(σs) = 0.5 m.");
  const std::string text = PlainText(Report());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string line = "Probe " + std::to_string(i) + "\t\t" + cases[i].printed + "\t";
    EXPECT_NE(std::string::npos, text.find(line)) << line;
  }
  EXPECT_NE(std::string::npos, text.find("Tabelle 7.2N, (7.7.DE), Gl. 6.10, Version 1.2.3, am 15.01.2026: "
                                         "1,35 · (1) + 1,50 · (2), ds*(σs) = 0,5 m."))
      << text.substr(text.find("Tabelle 7."), 120);
}

// The page furniture and the page breaks as RTF: a running head with the
// position and the project, "Seite n von m" from fields, heading rows that
// repeat, rows that do not split, headings kept with what follows.
TEST_F(KesuRtfTest, EveryPageHasItsHeadAndFootAndTablesHoldTogether) {
  const std::string rtf = Report();
  const size_t header = rtf.find("{\\header");
  ASSERT_NE(std::string::npos, header);
  const std::string head = rtf.substr(header, rtf.find("\\par}", header) - header);
  EXPECT_NE(std::string::npos, head.find("Position KESU_G1"));
  EXPECT_NE(std::string::npos, head.find("Projekt " + dir_.filename().string()));
  EXPECT_NE(std::string::npos, rtf.find("{\\footer\\pard\\plain\\qc\\fs16 Seite {\\field{\\*\\fldinst  PAGE }"));
  EXPECT_NE(std::string::npos, rtf.find("{\\field{\\*\\fldinst  NUMPAGES }"));
  EXPECT_EQ(Count(rtf, "\\trowd"), Count(rtf, "\\trkeep")) << "no row splits";
  EXPECT_GT(Count(rtf, "\\trhdr"), 20u);
  // A long table comes in pieces of 25 rows, each with its heading row and
  // kept whole: 60 combinations give three pieces.
  Switch("alle_lastfaelle", 1);
  const int list = VAVIR_FindFirstChild(Result(), "kombinationen");
  const int first = VAVIR_FindFirstChild(list, "kombination");
  while (VAVIR_FindNextChild(VAVIR_FindFirstChild(list, "kombination"), "kombination"))
    VAVIR_DeleteElement(VAVIR_FindNextChild(VAVIR_FindFirstChild(list, "kombination"), "kombination"));
  VAVIR_SetString(first, "regel", "1.00*(1) + 60.00*(2)");
  for (int i = 1; i < 60; ++i) {
    const int c = VAVIR_AddChildElement(list, "kombination");
    VAVIR_SetString(c, "art", VAVIR_GetString(first, "art"));
    VAVIR_SetString(c, "regel", ("1.00*(1) + " + std::to_string(i) + ".00*(2)").c_str());
    VAVIR_SetDouble(c, "gleiten", 0.5);
  }
  const std::string all = Report();
  const std::string text = PlainText(all);
  const size_t chapter = text.find("Alle Einwirkungskombinationen");
  ASSERT_NE(std::string::npos, chapter);
  const std::string table = text.substr(chapter, text.find("Maßgebende Einwirkungskombinationen", chapter) - chapter);
  EXPECT_EQ(3u, Count(table, "Art\tKombination\tTd\t"));
  EXPECT_EQ(60u, Count(table, " · (2)\t"));
  for (const char* heading : {"\\fs28 ", "\\fs22 "}) {
    for (size_t at = rtf.find(heading); at != std::string::npos; at = rtf.find(heading, at + 1)) {
      const size_t start = rtf.rfind("\\pard", at);
      EXPECT_NE(std::string::npos, rtf.substr(start, at - start).find("\\keepn")) << rtf.substr(start, 80);
    }
  }
}

TEST_F(KesuRtfTest, TheOutputSwitchesChooseTheChapters) {
  struct Case {
    const char* variant;
    const char* switchName;
    int on;
    const char* heading;
    bool shown;
  };
  const Case cases[] = {
      {"G1", "systemundbelastung", 0, "System und Belastung", false},
      {"G1", "exposition", 0, "Expositionsprotokoll", false},
      {"G1", "bodenmechanischenachweise", 0, "Bodenmechanische Nachweise", false},
      {"G1", "wandbemessung", 0, "Wandbemessung", false},
      {"G1", "fundamentbemessung", 0, "Fundamentbemessung", false},
      {"G1", "relevante_lastfaelle", 0, "Maßgebende Einwirkungskombinationen", false},
      {"G1", "rissewand", 0, "Nachweis der Rissbreitenbegrenzung (Wand)", false},
      {"G1", "alle_lastfaelle", 1, "Alle Einwirkungskombinationen", true},
      {"G1", "schnittgroessen_boden", 1, "Charakteristische Schnittgrößen (Bodenmechanik)", true},
      {"G1", "schnittgroessen_wand", 1, "Charakteristische Schnittgrößen am Wandfuß", true},
      {"G1", "listing_erddruck_boden", 1, "Erddruck auf die Erddruckebene", true},
      {"G1", "listing_wasserdruck", 1, "  Wasserdruck\n", true},
      {"G1", "listing_wasserdruck", 0, "  Wasserdruck\n", false},
      {"G1", "listing_bodenpressung", 1, "Sohldruck (charakteristisch", true},
      {"G2", "gleiten_wand", 1, "Nachweise in Wandschnitten", true},
      // The gabion wall's joints above the base are its own design.
      {"G3", "schnittgroessen_wand", 1, "Charakteristische Schnittgrößen in den Fugen über der Sohle", true},
      {"G3", "listing_erddruck_wand", 1, "Erddruck auf die Rückseite der Gabionen (Fugen über der Sohle)", true},
      {"G3", "fundamentbemessung", 1, "keinen Stahlbetonquerschnitt, der zu bemessen wäre", true},
      // Chapters the variant has not got stay out.
      {"G2", "wandbemessung", 1, "Wandbemessung", false},
      {"G2", "schnittgroessen_wand", 1, "(Wandbemessung)", false},
      {"G3", "exposition", 1, "Expositionsprotokoll", false},
      {"G1", "gleiten_wand", 1, "Nachweise in Wandschnitten", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " " + c.switchName);
    Open(c.variant);
    Switch(c.switchName, c.on);
    EXPECT_EQ(c.shown, PlainText(Report()).find(c.heading) != std::string::npos);
  }
  // The output follows "ausg" whatever the preset; "user" only remembers
  // the user's own choice for the dialog.
  Open("G1");
  const int ausg = VAVIR_FindFirstChild(Input(), "ausg");
  for (const int preset : {3, 0}) {
    VAVIR_SetInt(ausg, "vorgabe", preset);
    VAVIR_SetInt(ausg, "alle_lastfaelle", 1);
    VAVIR_SetInt(VAVIR_FindFirstChild(ausg, "user"), "alle_lastfaelle", 0);
    EXPECT_NE(std::string::npos, PlainText(Report()).find("Alle Einwirkungskombinationen")) << preset;
  }
  // The calculation proves cracks by the same record: a crack chapter
  // prints the proof it asks for, the summary lists only proofs printed.
  struct Record {
    int ausg, user;
  };
  for (const Record r : {Record{1, 0}, Record{0, 1}}) {
    SCOPED_TRACE(r.ausg);
    VAVIR_SetInt(ausg, "rissewand", r.ausg);
    VAVIR_SetInt(VAVIR_FindFirstChild(ausg, "user"), "rissewand", r.user);
    KesuCalculate(doc_, 0);
    const std::string text = PlainText(Report());
    EXPECT_EQ(r.ausg == 1, text.find("Nachweis der Rissbreitenbegrenzung (Wand)") != std::string::npos);
    EXPECT_EQ(r.ausg == 1, text.find("Rissbreitenbegrenzung Schnitt 1-1 (Wandfuß)") != std::string::npos);
    EXPECT_EQ(std::string::npos, text.find("Kein Rissbreitennachweis gewählt"));
  }
}

// The example asks for the crack proof for loads of the wall and the
// foundation: their sections print under the crack chapters; a part whose
// proof is not asked for keeps the line that says why nothing is there.
TEST_F(KesuRtfTest, TheCrackChaptersPrintTheCalculatedProofs) {
  Switch("rissewand", 1);
  Switch("rissefund", 1);
  // With fct,eff = 1.5 the stem cracks under its quasi-permanent moment
  // (bars of 6 mm pass); the spurs stay uncracked and say so.
  const int wallProof = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Input(), "rissenachweis"), "wand");
  VAVIR_SetDouble(wallProof, "fcteff", 1.5);
  VAVIR_SetDouble(wallProof, "stabdurchmessergeschaetzt", 6);
  KesuCalculate(doc_, 0);
  std::string text = PlainText(Report());
  const size_t wall = text.find("Nachweis der Rissbreitenbegrenzung (Wand)"),
               foundation = text.find("Nachweis der Rissbreitenbegrenzung (Fundament)");
  ASSERT_NE(std::string::npos, wall);
  ASSERT_NE(std::string::npos, foundation);
  EXPECT_NE(std::string::npos, text.find("Rissbreitenbegrenzung", wall));
  EXPECT_NE(std::string::npos, text.find("Rissbreitenbegrenzung", foundation));
  EXPECT_EQ(std::string::npos, text.find("Kein Rissbreitennachweis gewählt"));
  EXPECT_EQ(2u, Count(text, "Nachweis der Rissbreitenbegrenzung eingehalten."));
  EXPECT_EQ(1u, Count(text, "n: Anzahl der Stäbe eines Stabbündels"));
  EXPECT_EQ(2u, Count(text, "Nachweis eingehalten: Querschnitt ungerissen (|Mqs| ≤ Mcr), keine Rissbreite zu begrenzen."));
  // A proof the calculation reports as not met turns the chapter's result.
  for (int a = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Result(), "protokoll"), "abschnitt"); a;
       a = VAVIR_FindNextChild(a, "abschnitt")) {
    if (std::string(VAVIR_GetString(a, "kapitel")) != "rissewand") continue;
    for (int z = VAVIR_FindFirstChild(a, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      if (std::string(VAVIR_GetString(z, "text")).rfind("Nachweis eingehalten", 0) == 0)
        VAVIR_SetString(z, "text", "Nachweis nicht eingehalten: ds > ds,max.");
    }
  }
  const std::string failed = PlainText(Report());
  EXPECT_NE(std::string::npos, failed.find("Nachweis der Rissbreitenbegrenzung nicht eingehalten in 1 von 1 Nachweisen."));
  EXPECT_EQ(1u, Count(failed, "Nachweis der Rissbreitenbegrenzung eingehalten."));

  const int proofs = VAVIR_FindFirstChild(Input(), "rissenachweis");
  VAVIR_SetInt(VAVIR_FindFirstChild(proofs, "fund"), "last", 0);
  VAVIR_SetInt(VAVIR_FindFirstChild(proofs, "fund"), "zwang", 0);
  KesuCalculate(doc_, 0);
  text = PlainText(Report());
  EXPECT_EQ(1u, Count(text, "Kein Rissbreitennachweis gewählt"));
  EXPECT_GT(text.find("Kein Rissbreitennachweis gewählt"), text.find("Nachweis der Rissbreitenbegrenzung (Fundament)"));
  // The example's proofs are for the loads only, and say so.
  EXPECT_EQ(1u, Count(text, "Nur infolge Last: ein Nachweis für Zwang ist nicht gewählt."));
}

TEST_F(KesuRtfTest, TheGabionReportListsEveryJoint) {
  Open("G3");
  const std::string text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("Gabionenwand (G3)"));
  EXPECT_NE(std::string::npos, text.find("Gabionengruppen, die erste Gruppe oben"));
  for (const char* joint : {"Fuge 2: Ausnutzungsgrad Gleiten", "Fuge 3: Ausnutzungsgrad Gleiten"}) {
    EXPECT_NE(std::string::npos, text.find(joint)) << joint;
  }
  EXPECT_EQ(std::string::npos, text.find("Fuge 4"));
  // Joint 1 is the base: its checks stand once, under their own names, not
  // again as a joint's in the checks, the overview or the summary.
  EXPECT_NE(std::string::npos, text.find("Fuge 1 ist die Sohle"));
  EXPECT_EQ(std::string::npos, text.find("Fuge 1:"));
  EXPECT_EQ(std::string::npos, text.find("Wandbemessung"));
}

// The groundwater of the gabion wall at 1.5 m below the crown: joint 2 lies
// under it. By hand: its back corner 2.00 m below the crown, hGW = 0.50 m,
// U = 10 · 0.50 · 1.50 · cos 10° = 7.39 kN/m over the joint's horizontal
// projection. Every push on the joint is printed with it, and the level
// 1.10 m above the valley ground (2.60 m) is said.
TEST_F(KesuRtfTest, AGabionJointUnderWaterShowsWhatPushesOnIt) {
  Open("G3");
  VAVIR_SetDouble(VAVIR_FindFirstChild(Input(), "bome"), "tg", 1.5);
  KesuCalculate(doc_, 0);
  const std::string text = PlainText(Report());
  const size_t joint = text.find("Fuge 2 liegt unter dem Grundwasser: Wasserstand 0,500 m");
  ASSERT_NE(std::string::npos, joint) << text;
  const std::string rows = text.substr(joint, text.find("Fuge 3:", joint) - joint);
  for (const char* row : {"Fuge 2: Erddruck aus Boden, horizontal\tEah\t",
                          "Fuge 2: Erddruck aus Auflast (1: ständig)\tΔEah = Eah(Σq = 2,50) − Eah\t",
                          "Fuge 2: Erddruck aus Auflast (2: veränderlich)\tΔEah = Eah(Σq = 12,50) − Eah(Σq = 2,50)\t",
                          "Fuge 2: Sohlwasserdruck (Auftrieb)\tU\t7,39 kN/m",
                          "Fuge 2: Normalkraft (ständig, nach Abzug des Auftriebs)\tNk\t"}) {
    EXPECT_NE(std::string::npos, rows.find(row)) << row << "\n" << rows;
  }
  // Joint 3 stands above the water and says nothing of it.
  EXPECT_EQ(std::string::npos, text.find("Fuge 3 liegt unter dem Grundwasser"));
  EXPECT_NE(std::string::npos, text.find("Der Wasserstand talseitig liegt 1,10 m über dem Gelände talseitig "
                                         "(ttal = 2,60 m): vor der Wand steht Wasser an"));
  // Without water above the valley ground, no such line.
  VAVIR_SetDouble(VAVIR_FindFirstChild(Input(), "bome"), "tg", 2.8);
  KesuCalculate(doc_, 0);
  EXPECT_EQ(std::string::npos, PlainText(Report()).find("über dem Gelände talseitig"));
}

// The design heights as the user types them: under the design dialog's
// column titles, "d1" the wall's hill side and the foundation's bottom (the
// faces of As1), "d2" the others. Each row names the side, the title and
// its own value; the input check's messages keep their own numbering, and
// the report says how the two meet.
TEST_F(KesuRtfTest, TheDesignHeightsCarryTheTitlesTheyWereTypedUnder) {
  struct Case {
    const char* name;  // the attribute behind the dialog's column
    double value;      // cm
    const char* row;   // side, column title and value as printed
  };
  // The wall's 4.5 cm lies below the exposure classes' axis distance
  // (40 + 12/2) / 10 = 4.6 cm and is raised to it: both are shown.
  const Case cases[] = {
      {"bedwberg", 4.5, "\nWand bergseitig (As1)\td1\t4,5 cm (Eingabe); angesetzt 4,6 cm\t"},
      {"bedwtal", 5.5, "\nWand talseitig (As2)\td2\t5,5 cm\t"},
      {"bedfu", 6.5, "\nFundament unten (As1)\td1\t6,5 cm\t"},
      {"bedfo", 7.5, "\nFundament oben (As2)\td2\t7,5 cm\t"},
  };
  const int beme = VAVIR_FindFirstChild(Input(), "beme");
  for (const Case& c : cases) VAVIR_SetDouble(beme, c.name, c.value);
  KesuCalculate(doc_, 0);
  const std::string text = PlainText(Report());
  for (const Case& c : cases) EXPECT_EQ(1u, Count(text, c.row)) << c.name;
  EXPECT_NE(std::string::npos, text.find("Angesetzt: der Achsabstand, mit dem die Bemessung"));
  EXPECT_NE(std::string::npos, text.find("As1 liegt in der Wand bergseitig (Zugseite unter dem Erddruck), im "
                                         "Fundament unten. Die Meldungen der Eingabeprüfung bezeichnen die "
                                         "Achsabstände der Wand umgekehrt: talseitig [d1], bergseitig [d2]."));
  // The faces of As1 and As2 where their symbols are explained.
  EXPECT_NE(std::string::npos, text.find("As1: Biegebewehrung der Zugseite bei positivem Moment: Wand bergseitig, "
                                         "Fundament unten"));
  // The design dialog's titles stand under its own column, never the
  // messages' numbering beside a side.
  for (const char* wrong : {"Wand talseitig\td1", "Wand bergseitig\td2"}) {
    EXPECT_EQ(std::string::npos, text.find(wrong)) << wrong;
  }
}

// The report says why a sketch the position asks for is missing: a
// calculation without the dialog exports none (the shipped examples name
// no file); a sketch switched off is not mentioned.
TEST_F(KesuRtfTest, TheSketchIsInTheReportOrItSaysWhyNot) {
  const int steu = VAVIR_FindFirstChild(Input(), "steu");
  ASSERT_EQ(std::string(), VAVIR_GetString(steu, "skizze2d_datei"));
  std::string text = PlainText(Report());
  EXPECT_EQ(1u, Count(text, "Systemskizze: nicht im Bericht, die Position nennt keine Skizzendatei"));
  EXPECT_EQ(1u, Count(text, "Räumliche Ansicht: nicht im Bericht, die Position nennt keine Skizzendatei"));
  EXPECT_LT(text.find("Systemskizze: nicht im Bericht"), text.find("1.2  Boden"));
  VAVIR_SetInt(steu, "skizze3d", 0);
  text = PlainText(Report());
  EXPECT_EQ(1u, Count(text, "Systemskizze: nicht im Bericht"));
  EXPECT_EQ(0u, Count(text, "Räumliche Ansicht"));
}

// Where the minimum reinforcement exceeds the bending reinforcement, it is
// the one to place, and the summary has its row: the G1 example's spurs
// (As,min 4.47 cm²/m against As 0.66 and 3.65), not its stem.
TEST_F(KesuRtfTest, TheSummaryNamesTheMinimumReinforcementWhereItGoverns) {
  const std::string text = PlainText(Report());
  const std::string summary = text.substr(text.find("  Zusammenfassung\n"));
  const int reinforcement = VAVIR_FindFirstChild(Result(), "bewehrung");
  struct Case {
    const char* path;
    const char* name;
  };
  for (const Case& c : {Case{"fund/schnitt_a_a", "Schnitt A-A"}, Case{"fund/schnitt_b_b", "Schnitt B-B"},
                        Case{"wand/abschnitt1", "Schnitt 1-1"}}) {
    int section = reinforcement;
    for (const char* part : {"fund", "wand"}) {
      if (std::string(c.path).rfind(part, 0) == 0) section = VAVIR_FindFirstChild(section, part);
    }
    section = VAVIR_FindFirstChild(section, std::strchr(c.path, '/') + 1);
    ASSERT_NE(0, section) << c.path;
    const double minimum = VAVIR_GetDouble(section, "asmin");
    const double bending = std::max(VAVIR_GetDouble(section, "as1"), VAVIR_GetDouble(section, "as2"));
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", minimum);
    std::string german = value;
    std::replace(german.begin(), german.end(), '.', ',');
    const std::string row = std::string("Mindestbewehrung ") + c.name + ": As,min = " + german + " cm²/m\t–\tmaßgebend";
    EXPECT_EQ(minimum >= bending, summary.find(row) != std::string::npos) << row << "\n" << summary;
  }
  EXPECT_NE(std::string::npos, summary.find("Mindestbewehrung Schnitt A-A: As,min = 4,47 cm²/m"));
  // A 13 cm stem cannot be designed in bending: its minimum reinforcement
  // governs nothing, whatever the tree holds for it.
  VAVIR_SetDouble(VAVIR_FindFirstChild(Input(), "geom"), "wand_dwu", 13.0);
  VAVIR_SetDouble(VAVIR_FindFirstChild(Input(), "geom"), "wand_dwo", 13.0);
  KesuCalculate(doc_, 0);
  const std::string thin = PlainText(Report());
  ASSERT_NE(std::string::npos, thin.find("Querschnitt nicht bemessbar"));
  EXPECT_EQ(std::string::npos, thin.find("Mindestbewehrung Schnitt 1-1"));
}

// A check whose name begins with an adjective reads in lower case inside a
// sentence (the chapter's result, the summary), with its capital where it
// heads a row.
TEST_F(KesuRtfTest, AnAdjectiveOfACheckNameIsSmallInsideASentence) {
  VAVIR_SetDouble(VAVIR_FindFirstChild(Input(), "geom"), "fund_sohlneigung", 5.0);
  KesuCalculate(doc_, 0);
  const std::string text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("\nGeneigte Sohle\t"));
  EXPECT_NE(std::string::npos, text.find("Standsicherheit nicht nachgewiesen: geneigte Sohle nicht nachgewiesen ("));
  EXPECT_EQ(std::string::npos, text.find("; Geneigte Sohle"));
  EXPECT_EQ(std::string::npos, text.find(": Geneigte Sohle nicht"));
  // Page 1's list of the checks not made, from the calculation.
  EXPECT_NE(std::string::npos, text.find("Verdichtungserddruck und geneigte Sohle."));
  EXPECT_EQ(std::string::npos, text.find("und Geneigte Sohle"));
}

// The minimum strength class follows from the exposure classes the report
// lists, derived as the exposure dialog derives it (the DIN 1045-1 table
// for design code 1 and for 30 whatever the country, else EN 1992-1-1 Table
// E.1N; the first concrete of the part's group in the material catalogue
// that reaches it, so a lightweight group gets its LC class), not from the
// class the position stored: that one is called the input's, with the
// derived one beside it, and the classes' own only where it is the same.
TEST_F(KesuRtfTest, TheMinimumConcreteClassFollowsFromTheListedClasses) {
  struct Case {
    const char* what;
    int norm, country;
    const char* group;
    std::vector<std::pair<const char*, int>> classes;
    const char* derived;  // nullptr: not derived
  };
  const Case cases[] = {
      {"German annex, XC4 and XF1", 30, 0, "Normalbeton", {{"XC", 4}, {"XF", 1}}, "C25/30"},
      {"German annex, another country", 30, 1, "Normalbeton", {{"XC", 4}, {"XF", 1}}, "C25/30"},
      {"German annex, XC2", 30, 0, "Normalbeton", {{"XC", 2}}, "C16/20"},
      {"German annex, XD2 above XC1", 30, 0, "Normalbeton", {{"XC", 1}, {"XD", 2}}, "C35/45"},
      {"German annex, XA2", 30, 0, "Normalbeton", {{"XC", 4}, {"XA", 2}}, "C35/45"},
      {"German annex, lightweight concrete", 30, 0, "Leichtbeton", {{"XC", 4}, {"XF", 1}}, "LC25/28"},
      {"EN recommended, XC4 and XF1", 0, 0, "Normalbeton", {{"XC", 4}, {"XF", 1}}, "C30/37"},
      {"EN recommended, XC2", 0, 0, "Normalbeton", {{"XC", 2}}, "C25/30"},
      {"a group of neither kind", 30, 0, "Sonderbeton", {{"XC", 4}}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int info = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc_), "info");
    VAVIR_SetInt(info, "norm", c.norm);
    VAVIR_SetInt(info, "laendercode", c.country);
    VAVIR_SetString(VAVIR_FindFirstChild(VAVIR_FindFirstChild(Input(), "mate"), "beton_wand"), "gruppe", c.group);
    const int wall = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Input(), "expositionsklassen"), "wand");
    const int classes = VAVIR_FindFirstChild(wall, "expositionsKlassen");
    for (const char* group : {"X0", "XC", "XD", "XS", "XF", "XA", "XM"}) VAVIR_SetInt(classes, group, 0);
    for (const auto& [group, index] : c.classes) VAVIR_SetInt(classes, group, index);
    for (const char* stored : {"C45/55", c.derived ? c.derived : "C45/55"}) {
      VAVIR_SetString(wall, "beton", stored);  // stored by an edited position, or by the dialog
      const std::string text = PlainText(Report());
      const size_t from = text.find("Wand\nBezeichnung\tWert");
      const std::string wallPart = text.substr(from, text.find("Fundament\nBezeichnung\tWert", from) - from);
      EXPECT_EQ(std::string::npos, wallPart.find("folgt nicht aus den Expositionsklassen"));
      if (!c.derived) {
        EXPECT_EQ(std::string::npos, wallPart.find("aus den Expositionsklassen\t"));
        EXPECT_NE(std::string::npos,
                  wallPart.find("Mindestbetonfestigkeitsklasse (Eingabe; aus den Expositionsklassen nicht abgeleitet: "
                                "die Betongruppe „Sonderbeton“ ist weder Normal- noch Leichtbeton)\tC45/55"));
      } else if (std::string(stored) == c.derived) {
        EXPECT_NE(std::string::npos,
                  wallPart.find(std::string("Mindestbetonfestigkeitsklasse aus den Expositionsklassen\t") + c.derived));
        EXPECT_EQ(std::string::npos, wallPart.find("Mindestbetonfestigkeitsklasse (Eingabe"));
      } else {
        const std::string input =
            std::string("Mindestbetonfestigkeitsklasse (Eingabe; aus den Expositionsklassen folgt ") + c.derived;
        EXPECT_NE(std::string::npos, wallPart.find(input + ")\tC45/55"));
        EXPECT_EQ(std::string::npos, wallPart.find("Mindestbetonfestigkeitsklasse aus den Expositionsklassen"));
      }
    }
  }
}

// The exposure chapter names the concrete class the design used; where
// none is chosen, or the part was not designed (a material object without
// the values the design needs), it says so and never stands in the exposure classes' minimum class.
TEST_F(KesuRtfTest, TheExposureChapterNamesTheClassTheDesignUsed) {
  struct Case {
    const char* what;
    void (*change)(int input);
    const char* wall;        // the row of the wall
    const char* foundation;  // the row of the foundation
  };
  const Case cases[] = {
      {"as shipped", nullptr, "C30/37", "C25/30"},
      {"no wall concrete chosen", [](int in) { VAVIR_SetString(VAVIR_FindFirstChild(VAVIR_FindFirstChild(in, "mate"), "beton_wand"), "spez", ""); },
       "keine gewählt, Bemessung nicht durchgeführt", "C25/30"},
      {"the foundation concrete's object without fck",
       [](int in) {
         const int concrete = VAVIR_FindFirstChild(VAVIR_FindFirstChild(in, "mate"), "beton_fundament");
         VAVIR_DeleteAllElements(VAVIR_FindFirstChild(concrete, "objekt"), "Eigenschaft");
       },
       "C30/37", "C25/30 (Bemessung nicht durchgeführt)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open("G1");
    if (c.change) {
      c.change(Input());
      KesuCalculate(doc_, 0);
    }
    const std::string text = PlainText(Report());
    // The row under the table of the wall, then of the foundation.
    auto row = [&](const char* table) {
      const std::string label = "Betonfestigkeitsklasse der Bemessung\t";
      const size_t at = text.find(label, text.find(std::string(table) + "\nBezeichnung\tWert"));
      if (at == std::string::npos) return std::string();
      const std::string line = text.substr(at + label.size(), text.find('\n', at) - at - label.size());
      return line.substr(0, line.find_last_not_of('\t') + 1);
    };
    EXPECT_EQ(c.wall, row("Wand"));
    EXPECT_EQ(c.foundation, row("Fundament"));
  }
}

// The cover names each variant's own wall, in its part and in the program
// line; a gravity or gabion wall is never called an L-shaped one.
TEST_F(KesuRtfTest, TheCoverNamesTheVariantsOwnWall) {
  const struct {
    const char* variant;
    const char* part;
    const char* program;
  } cases[] = {{"G1", "Bauteil\tWinkelstützwand (G1)", "Stützwand Winkelstützwand, Version"},
               {"G2", "Bauteil\tSchwergewichtswand (G2)", "Stützwand Schwergewichtswand, Version"},
               {"G3", "Bauteil\tGabionenwand (G3)", "Stützwand Gabionenwand, Version"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    Open(c.variant);
    const std::string text = PlainText(Report());
    EXPECT_NE(std::string::npos, text.find(c.part));
    EXPECT_NE(std::string::npos, text.find(c.program));
    if (std::string(c.variant) != "G1") {
      EXPECT_EQ(std::string::npos, text.find("Winkelstützwand"));
    }
  }
}

// The gravity wall's stem joints print under their chapter, each with its
// utilisation; the earth pressure the position chose is named in the system.
TEST_F(KesuRtfTest, TheGravityWallReportPrintsItsJointsAndTheChosenPressure) {
  Open("G2");
  Switch("gleiten_wand", 1);
  VAVIR_SetInt(VAVIR_FindFirstChild(Input(), "steu"), "nwstand", 2);
  KesuCalculate(doc_, 0);
  const std::string text = PlainText(Report());
  const size_t chapter = text.find("Nachweise in Wandschnitten");
  ASSERT_NE(std::string::npos, chapter);
  for (const char* joint : {"Schnitt 1: Ausnutzungsgrad Gleiten", "Schnitt 2: Ausnutzungsgrad Gleiten",
                            "Schnitt 3: Ausnutzungsgrad Gleiten", "Schnitt 4: Ausnutzungsgrad Gleiten"}) {
    EXPECT_NE(std::string::npos, text.find(joint, chapter)) << joint;
  }
  EXPECT_EQ(std::string::npos, text.find("Keine Nachweise in Wandschnitten vorhanden."));
  EXPECT_NE(std::string::npos, text.find("Erddruckansatz: Erdruhedruck"));
  EXPECT_NE(std::string::npos, text.find("Erdruhedruckbeiwert"));

  // A result without the joints (calculated before) says so.
  VAVIR_DeleteAllElements(VAVIR_FindFirstChild(Result(), "protokoll"), "abschnitt");
  EXPECT_NE(std::string::npos, PlainText(Report()).find("Keine Nachweise in Wandschnitten vorhanden."));
}

// The bearing-pressure check of a non-cohesive soil prints the reductions
// of the tabulated value in one table with the check: the G1 example's
// water stands above its base (40 %), the load is inclined.
TEST_F(KesuRtfTest, TheBearingPressureCheckPrintsTheReductionsOfTheTable) {
  VAVIR_SetInt(VAVIR_FindFirstChild(Input(), "bome"), "boden", 2);
  KesuCalculate(doc_, 0);
  std::string text = PlainText(Report());
  const size_t section = text.find("Sohldruck\nNur als Anhalt");
  ASSERT_NE(std::string::npos, section);
  const std::string table = text.substr(section, text.find("Grundbruch (DIN 4017", section) - section);
  for (const char* row : {"Sohlwiderstand (Tabelle für b')\tσR,d,0\t", "Abstand des Grundwassers unter der Sohle\tdw\t0,00 m",
                          "Abminderung für Grundwasser\tκw = min(1; 1 − 0,4 (1 − dw / b'))\t0,600",
                          "Abminderung für die geneigte Last\tκH = (1 − Td / Nd)²\t0,",
                          "Sohlwiderstand\tσR,d = κw κH σR,d,0\t", "Ausnutzungsgrad Sohldruck\tμ = σE,d / σR,d\t"}) {
    EXPECT_NE(std::string::npos, table.find(row)) << row << "\n" << table;
  }
  EXPECT_EQ(1u, Count(table, "Bezeichnung\tFormel\tWert")) << "one table";

  // Excluded: the tabulated value stands, and the report says why.
  VAVIR_SetInt(VAVIR_FindFirstChild(Input(), "bome"), "abminderung", 1);
  KesuCalculate(doc_, 0);
  text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("Abminderungen des Tabellenwerts (Grundwasser, geneigte Last) ausgeschlossen."));
  EXPECT_EQ(std::string::npos, text.find("κH"));
}

namespace {

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  return cells;
}

// Whether a printed line states a check that is not met or not proven: a
// table row whose result says so, a utilisation row above 1,00, a proof
// stated as not met, a check named as not proven.
bool FailedLine(const std::string& line) {
  const std::vector<std::string> cells = Cells(line);
  if (cells.size() >= 2) {
    const std::string& last = cells.back();
    if (last.rfind("nicht eingehalten", 0) == 0 || last.rfind("nicht nachgewiesen", 0) == 0) return true;
    if (cells.front().find("Ausnutzungsgrad") != std::string::npos) {
      std::string number = last;
      std::replace(number.begin(), number.end(), ',', '.');
      return std::atof(number.c_str()) > 1.0 + 1e-9;
    }
    return false;
  }
  return line.rfind("Nachweis nicht eingehalten", 0) == 0 || line.find(" nicht nachgewiesen: ") != std::string::npos;
}

struct ReportChapter {
  std::string title;
  std::vector<std::string> lines;
};

// The report's chapters: a line "n  Title" begins one.
std::vector<ReportChapter> ReportChapters(const std::string& text) {
  std::vector<ReportChapter> chapters;
  const std::regex heading("^[0-9]+  [^ ].*");
  for (const std::string& line : TextLines(text)) {
    if (std::regex_match(line, heading)) {
      chapters.push_back({line, {}});
    } else if (!chapters.empty()) {
      chapters.back().lines.push_back(line);
    }
  }
  return chapters;
}

// A base friction tan δs and the variable surcharge (load case 2) of the
// shipped examples changed.
void FrictionAndSurcharge(int input, double friction, double surcharge) {
  VAVIR_SetDouble(VAVIR_FindFirstChild(input, "bome"), "sohlreibung", friction);
  for (int g = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "last"), "gruppe"); g; g = VAVIR_FindNextChild(g, "gruppe")) {
    if (VAVIR_GetInt(g, "lf") == 2) VAVIR_SetDouble(g, "v", surcharge);
  }
}

}  // namespace

// The verdict, every chapter's result and the summary agree with every
// check the report prints, for the three examples and a variant for each
// point a checking engineer raised: the surcharge only behind the heel
// (G1 with spurs 0.60 / 1.50 m and tan δs 0.55), the gabion wall's
// inclined base (G3 as shipped), an input capped (tan δs 0.60), a check
// that cannot be made (the upright gabion wall whose resultant is too
// inclined for DIN 4017). Each variant also prints what it is about.
TEST_F(KesuRtfTest, VerdictChaptersAndSummaryAgreeWithEveryCheckPrinted) {
  struct Case {
    const char* what;
    const char* variant;
    void (*change)(int input);
    bool stable;
    std::vector<std::string> printed;
    std::vector<std::string> absent = {};
  };
  // The bearing capacity of the ground is said to be proven only where
  // ground failure holds.
  static const std::string kProven = "Die Tragfähigkeit des Baugrunds ist mit dem Grundbruchnachweis nachgewiesen.";
  const std::vector<Case> cases = {
      {"G1", "G1", nullptr, true,
       {"Standsicherheit nachgewiesen (", "veränderliche Auflast nur hinter dem Sporn",
        "Baustoffe der Bemessung: Beton C30/37, Betonstahl B500B.",
        "Mindestbetonfestigkeitsklasse aus den Expositionsklassen\tC25/30",
        "Vertikallasten und Hebelarme", "Boden auf dem Sporn bergseitig", "Mk,Q = Mk,G + Mk,L",
        "Nicht nachgewiesen: Gesamtstandsicherheit (Geländebruch), Setzungen, Lagesicherheit (EQU)", kProven}},
      // With the silt's minimum earth pressure on the soil with the
      // surcharges acting together (see the calculation's tests) the
      // variable surcharge's share is 10.824 kN/m: 1,00 · (1) + 1,50 · (2)
      // behind the heel has Td = 33.338 + 1.5 10.824 = 49.57 kN/m, sliding
      // 49.57 / (94.53 0.52 / 1.1) = 1.11, e = 0.4355 m, σ = 94.53 / 1.2289
      // = 76.9 kN/m², 76.9 / 280 = 0.27, and tan δ = 49.57 / 94.53 = 0.524
      // not below tan φ = 0.521: not proven there; 1,35 · (1) + 1,50 · (2)
      // behind the heel fails with 1.75 (Td = 61.24, Nd = 127.6, b' =
      // 1.372 m, Rn,k = 102.17 kN/m).
      {"G2", "G2", nullptr, false,
       {"Standsicherheit nicht nachgewiesen: ", "Grundbruch\t1,75\tnicht eingehalten, nicht nachgewiesen",
        "Schnitt 4: Eigengewicht der Wand darüber",
        "Grundbruchnachweis: nicht eingehalten (μ = 1,75 > 1,00 in 1,35 · (1) + 1,50 · (2); veränderliche Auflast nur "
        "hinter dem Sporn) und nicht nachgewiesen (tan δ = 0,524 ≥ tan φ = 0,521 (1,00 · (1) + 1,50 · (2);",
        "1,00 · (1) + 1,50 · (2) (Auflast nur hinter dem Sporn)\t49,57 kN/m\t1,11\t76,9 kN/m²\t0,27\tnicht "
        "nachgewiesen",
        "1,35 · (1) + 1,50 · (2) (Auflast nur hinter dem Sporn)\t61,24 kN/m\t1,37\t93,0 kN/m²\t0,33\t1,75",
        // Each figure beside its own combination: sliding governs in
        // 1,35 · (1) + 1,50 · (2), ground failure fails behind the heel in
        // the same factors and is not proven in 1,00 · (1) + 1,50 · (2).
        "Gleiten μ = 1,37 > 1,00 (STR/GEO-2 BS-P: 1,35 · (1) + 1,50 · (2)); Grundbruch μ = 1,75 > 1,00 nicht "
        "eingehalten (STR/GEO-2 BS-P: 1,35 · (1) + 1,50 · (2) (Auflast nur hinter dem Sporn)) und nicht nachgewiesen "
        "(tan δ = 0,524 ≥ tan φ = 0,521 (1,00 · (1) + 1,50 · (2); veränderliche Auflast nur hinter dem Sporn)), im "
        "vereinfachten Modell: Neigung und Ausmitte der Resultierenden aus den Bemessungswerten der Einwirkungen",
        "Maßgebende Einwirkungskombination (Grundbruch): STR/GEO-2 BS-P: 1,35 · (1) + 1,50 · (2) (Auflast nur hinter "
        "dem Sporn)"},
       {kProven, "Maßgebende Einwirkungskombination: "}},
      // One combination fails ground failure, another cannot be checked by
      // it: each figure beside its own combination. A surcharge of 12 kN/m²
      // (Hk,Q = Eah(Σq = 14.5) - Eah(Σq = 2.5) = 13.085 kN/m) tilts
      // 1,00 · (1) + 1,50 · (2) behind the heel past tan φ: Td = 33.34 +
      // 1.50 13.085 = 52.97 kN/m, tan δ = 52.97 / 94.53 = 0.560 ≥ tan 27.5° =
      // 0.521, sliding 52.97 / 44.69 = 1.19, σ = 94.53 / 1.1135 = 84.9 kN/m²;
      // 1,35 · (1) + 1,50 · (2) behind the heel fails: Td = 1.35 33.34 +
      // 1.50 13.085 = 64.63, Nd = 1.35 94.53 = 127.6, tan δ = 0.506, b' =
      // 1.286 m, Rn,k = 83.54 kN/m, μ = 127.6 1.40 / 83.54 = 2.14.
      {"5: G2 with a surcharge of 12 kN/m²", "G2", [](int in) { FrictionAndSurcharge(in, 0.52, 12); }, false,
       {"Standsicherheit nicht nachgewiesen: ",
        "Grundbruch μ = 2,14 > 1,00 nicht eingehalten (STR/GEO-2 BS-P: 1,35 · (1) + 1,50 · (2) (Auflast nur "
        "hinter dem Sporn)) und nicht nachgewiesen (tan δ = 0,560 ≥ tan φ = 0,521 (1,00 · (1) + 1,50 · (2);",
        "Ergebnis: Nicht eingehalten oder nicht nachgewiesen: ",
        "Grundbruch\t2,14\tnicht eingehalten, nicht nachgewiesen",
        "Grundbruchnachweis: nicht eingehalten (μ = 2,14 > 1,00 in 1,35 · (1) + 1,50 · (2); veränderliche Auflast nur "
        "hinter dem Sporn) und nicht nachgewiesen (tan δ = 0,560",
        "1,00 · (1) + 1,50 · (2) (Auflast nur hinter dem Sporn)\t52,97 kN/m\t1,19\t84,9 kN/m²\t0,30\tnicht "
        "nachgewiesen"},
       {kProven, "Grundbruch μ = 2,14 > 1,00, nicht nachgewiesen", "Grundbruch\t2,14\tnicht nachgewiesen"}},
      {"G3", "G3", nullptr, false,
       {"Standsicherheit nicht nachgewiesen: Gleiten μ = 1,17 > 1,00", "Einbindetiefe an der Vorderkante",
        "angesetzt ist 0,07 m.", "N = V cos α + H sin α", "T = H cos α − V sin α", "Gabionenlage 1 (von unten)",
        "ξd = ξb = e^(−0,045 α tan φ)", "Neigung der Gabionen (Lagen und Fugen)", "Rd = Nk tan δs / γR,h",
        "U = γw (hGW,t + hGW,b) / 2 · b cos α", "Grundbruchnachweis: nicht eingehalten (μ = 1,42 > 1,00)."},
       {kProven}},
      {"1: G1 surcharge only behind the heel", "G1",
       [](int in) {
         VAVIR_SetInt(VAVIR_FindFirstChild(in, "steu"), "berart", 4);
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "geom"), "fund_bv", 0.6);
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "geom"), "fund_bh", 1.5);
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "bome"), "sohlreibung", 0.55);
       },
       false, {"Grundbruch μ = 1,08 > 1,00", "(Auflast nur hinter dem Sporn)"}},
      {"3: tan δs above tan φ'", "G1",
       [](int in) { VAVIR_SetDouble(VAVIR_FindFirstChild(in, "bome"), "sohlreibung", 0.6); }, true,
       {"Hinweis: Sohlreibungsbeiwert tan δs = 0,600 (Eingabe) größer als tan φ' = 0,521"}},
      // A stem too thin for its steel to yield: the wall design's chapter,
      // the summary and the verdict fail with it, as a failure of the
      // design, not of the stability; its shear and crack proofs have no
      // reinforcement to stand on.
      {"2: a section not designed", "G1",
       [](int in) {
         VAVIR_SetInt(VAVIR_FindFirstChild(in, "steu"), "berart", 4);
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "geom"), "wand_dwo", 14);
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "geom"), "wand_dwu", 14);
       },
       true,
       {"Querschnitt nicht bemessbar",
        "Tragfähigkeit der Bauteile (Bemessung) nicht nachgewiesen: Biegung Schnitt 1-1 (Wandfuß) μ = 1,04 > 1,00",
        // Each line of the summary names its section: the spurs' shear
        // holds, the stem's is not proven.
        "\nQuerkraft Schnitt A-A (Sporn talseitig)\t0,", "\nQuerkraft Schnitt 1-1 (Wandfuß)\t–\tnicht nachgewiesen",
        "Querkraft Schnitt 1-1 (Wandfuß) nicht nachgewiesen (der Querschnitt ist nicht bemessbar",
        "Gebrauchstauglichkeit nicht nachgewiesen: Rissbreitenbegrenzung Schnitt 1-1 (Wandfuß) nicht nachgewiesen (der "
        "Querschnitt ist nicht bemessbar"},
       {"Standsicherheit nicht nachgewiesen", "σs = Mqs / (As (d − x/3))", "\nQuerkraft\t0,", "\nBiegung\t1,"}},
      // Ground failure not proven in the governing combination: the reason,
      // not the 0,58 of 1,35 · (1), where the method applies (by hand: the
      // variable surcharge's share Eah(Σq = 22.5) - Eah(Σq = 2.5) = 19.557
      // kN/m, 27.999 kNm/m about the plane's foot, as in the calculation's
      // tests: Td = 47.64 kN/m, sliding 47.64 / 28.05 = 1.70, Nd = 85.03,
      // tan δ = 0.560, e = 0.4104 m, σ = 85.03 / 1.1791 = 72.1 kN/m², 0.26).
      {"5: G3 with a surcharge of 20 kN/m² and tan δs 1,40", "G3",
       [](int in) { FrictionAndSurcharge(in, 1.40, 20); },
       false,
       {"; Grundbruch nicht nachgewiesen (tan δ = 0,560 ≥ tan φ = 0,521 (1,35 · (1) + 1,50 · (2))), im vereinfachten "
        "Modell: Neigung und Ausmitte der Resultierenden aus den Bemessungswerten der Einwirkungen;",
        "Grundbruch\t–\tnicht nachgewiesen", "Grundbruchnachweis: nicht nachgewiesen (tan δ = 0,560",
        "Streifenfundament)\nMaßgebende Kombination: 1,35 · (1) + 1,50 · (2) (STR/GEO-2 BS-P)",
        "1,35 · (1) + 1,50 · (2)\t47,64 kN/m\t1,70\t72,1 kN/m²\t0,26\tnicht nachgewiesen",
        // The figures tan δ comes from: 47,64 / 85,03 = 0,560.
        "Einwirkung parallel zur Sohle\tTd\t47,64 kN/m\t\nNormalkraft\tNd\t85,03 kN/m\t\nNeigung der "
        "Resultierenden\ttan δ = Td / Nd\t0,560\t\n"},
       {"Grundbruch μ = 0,58", "Ausnutzungsgrad Grundbruch", kProven}},
      // The resultant leaves the base in one combination: its name and ed
      // beside b/2 (2,10 m / 2), in the reason and in a section of their own.
      // About the toe, from the printed loads and levers: the permanent
      // weights 120.50 kNm/m, the earth 22.80 1.232, the water 8.00 0.527,
      // the surcharges 2.535 1.616 and 1.50 45.813 1.618 (the variable one's
      // share Eah(Σq = 42.5) - Eah(Σq = 2.5)): Md = -27.06 kNm/m, ed = 1.05 +
      // 27.06 / 94.53 = 1.336 m.
      {"7: G2 with tan δs 1,40 and a surcharge of 40 kN/m²", "G2",
       [](int in) { FrictionAndSurcharge(in, 1.40, 40); },
       false,
       {"Grundbruch nicht nachgewiesen (Resultierende außerhalb der Sohlfläche (1,00 · (1) + 1,50 · (2); "
        "veränderliche Auflast nur hinter dem Sporn: |ed| = 1,336 m ≥ b/2 = 1,050 m))",
        "Resultierende außerhalb der Sohlfläche in der Kombination 1,00 · (1) + 1,50 · (2) (STR/GEO-2 BS-P); "
        "veränderliche Auflast nur hinter dem Sporn:\n",
        "Ausmitte\ted = b/2 − Md/Nd\t1,336 m\t\nGrenze\tb/2\t1,050 m\t\n"},
       {kProven}},
      // The ground failure of G1 holds for a level base, not for the
      // inclined one entered.
      {"1: G1 with an inclined base", "G1",
       [](int in) { VAVIR_SetDouble(VAVIR_FindFirstChild(in, "geom"), "fund_sohlneigung", 5); }, false,
       {"Grundbruchnachweis: nicht nachgewiesen (geführt für eine waagerechte Sohle, die Sohlneigung der Eingabe ist "
        "nicht berechnet)."},
       {kProven}},
      {"4: a check that cannot be made", "G3",
       [](int in) {
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "geom"), "gab_neig", 0);
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "bome"), "erdwiderstandprozent_gleit", 100);
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "bome"), "einbindetiefe", 0);
         VAVIR_SetDouble(VAVIR_FindFirstChild(in, "bowa"), "tiefe_tal", 1.8);
       },
       false, {"Standsicherheit nicht nachgewiesen: Grundbruch", "nicht nachgewiesen (tan δ = 0,545 ≥ tan φ = 0,521"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.variant);
    Switch("schnittgroessen_wand", 1);
    if (c.change) c.change(Input());
    KesuCalculate(doc_, 0);
    const std::string text = PlainText(Report());
    for (const std::string& expected : c.printed) EXPECT_NE(std::string::npos, text.find(expected)) << expected;
    for (const std::string& wrong : c.absent) EXPECT_EQ(std::string::npos, text.find(wrong)) << wrong;
    const std::vector<ReportChapter> chapters = ReportChapters(text);
    bool anyFailed = false;
    const ReportChapter* summary = nullptr;
    for (const ReportChapter& chapter : chapters) {
      SCOPED_TRACE(chapter.title);
      if (chapter.title.find("Zusammenfassung") != std::string::npos) {
        summary = &chapter;
        continue;
      }
      const auto result = std::find_if(chapter.lines.begin(), chapter.lines.end(),
                                       [](const std::string& l) { return l.rfind("Ergebnis:", 0) == 0; });
      if (result == chapter.lines.end()) continue;
      bool failed = false;
      for (const std::string& line : chapter.lines) failed = failed || FailedLine(line);
      anyFailed = anyFailed || failed;
      EXPECT_EQ(failed, result->rfind("Ergebnis: Nicht eingehalten", 0) == 0 ||
                            result->rfind("Ergebnis: Nicht nachgewiesen", 0) == 0)
          << *result;
    }
    ASSERT_NE(nullptr, summary);
    // One word for a check that fails and another for one that cannot be
    // made, the same in the overview of the checks and in the summary.
    std::map<std::string, std::string> overview;
    for (const ReportChapter& chapter : chapters) {
      if (chapter.title.find("Bodenmechanische Nachweise") == std::string::npos) continue;
      // The overview's table: from its heading row to the first other line.
      bool inTable = false;
      for (const std::string& line : chapter.lines) {
        const std::vector<std::string> cells = Cells(line);
        if (cells == std::vector<std::string>{"Nachweis", "Ausnutzungsgrad μ", "Ergebnis"}) {
          inTable = true;
        } else if (inTable && cells.size() == 3) {
          overview[cells[0]] = cells[2];
        } else if (inTable) {
          break;
        }
      }
    }
    size_t compared = 0;
    for (const std::string& line : summary->lines) {
      const std::vector<std::string> cells = Cells(line);
      if (cells.size() != 3 || !overview.count(cells[0])) continue;
      EXPECT_EQ(overview[cells[0]], cells[2]) << cells[0];
      ++compared;
    }
    EXPECT_GT(compared, 0u);
    bool summaryFailed = false;
    for (const std::string& line : summary->lines) summaryFailed = summaryFailed || FailedLine(line);
    EXPECT_EQ(anyFailed, summaryFailed);
    const bool unstable = text.find("Standsicherheit nicht nachgewiesen") != std::string::npos;
    EXPECT_EQ(!c.stable, unstable);
    EXPECT_EQ(c.stable, text.find("Standsicherheit nachgewiesen (") != std::string::npos);
    EXPECT_EQ(summaryFailed, unstable || text.find("Gebrauchstauglichkeit nicht nachgewiesen") != std::string::npos ||
                                 text.find("Tragfähigkeit der Bauteile (Bemessung) nicht nachgewiesen") != std::string::npos);
  }
}

// A number of the report ("0,5205", "1,016 m") read back.
double Number(const std::string& text) {
  std::string number = text;
  std::replace(number.begin(), number.end(), ',', '.');
  return std::atof(number.c_str());
}

// A verdict that turns on a digit shows the digits, and the combinations'
// table holds the combination each check names:
// - G2's ground failure: tan δ beside tan φ = tan 27,5° = 0,520567 (by
//   hand), each in as many digits as tell them apart, and the printed
//   figures decide as the verdict does: where it governs (1,35 · (1) +
//   1,50 · (2) behind the heel) tan δ = 61,24 / 127,62 = 0,480 < 0,521, the
//   method applies; in 1,00 · (1) + 1,50 · (2) behind the heel 49,57 /
//   94,53 = 0,524 ≥ 0,521, not proven (with the minimum earth pressure on
//   the soil with the surcharges acting together, see the calculation's
//   tests);
// - G2 with a surcharge of 40 kN/m² behind the wall: the resultant leaves
//   the base in 1,00 · (1) + 1,50 · (2) with the surcharge only behind the
//   heel, which leaves ground failure not proven: that combination stands
//   among the governing ones, with "nicht nachgewiesen";
// - G3's inclined base: the lever about the valley edge zE − yv,1 follows
//   from the printed zE and yv,1, yv,1 = 2,00 sin 10° = 0,347 m (by hand).
TEST_F(KesuRtfTest, EachVerdictShowsItsDigitsAndItsCombination) {
  Open("G2");
  std::string text = PlainText(Report());
  const std::regex pair("Neigung der Resultierenden\ttan δ = Td / Nd\t(0,[0-9]+)\t\nGrenze der Neigung \\(tan δ < "
                        "tan φ\\)\ttan φ\t(0,[0-9]+)\t");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, pair));
  EXPECT_EQ("0,480", m[1].str());
  EXPECT_EQ("0,521", m[2].str());
  EXPECT_NE(std::string::npos, text.find("Grundbruch nicht nachgewiesen: tan δ = 0,524 ≥ tan φ = 0,521 (1,00 · (1) + "
                                         "1,50 · (2); veränderliche Auflast nur hinter dem Sporn)."));
  EXPECT_EQ(m[1].length(), m[2].length()) << "the same digits";
  EXPECT_NE(m[1].str(), m[2].str());
  EXPECT_LT(Number(m[1]), Number(m[2]));
  EXPECT_NE(std::string::npos, text.find("Ausnutzungsgrad Grundbruch\tμ = Nd γR,v / Rn,k\t"));

  Open("G2");
  FrictionAndSurcharge(Input(), 0.52, 40);
  KesuCalculate(doc_, 0);
  text = PlainText(Report());
  const size_t table = text.find("Maßgebende Einwirkungskombinationen\n");
  ASSERT_NE(std::string::npos, table);
  const std::string chapter = text.substr(table, text.find("Nachweise in Wandschnitten", table) - table);
  EXPECT_NE(std::string::npos, text.find("Grundbruch nicht nachgewiesen (Resultierende außerhalb der Sohlfläche (1,00 · "
                                         "(1) + 1,50 · (2); veränderliche Auflast nur hinter dem Sporn"));
  EXPECT_TRUE(std::regex_search(chapter, std::regex("\t1,00 · \\(1\\) \\+ 1,50 · \\(2\\) \\(Auflast nur hinter "
                                                    "dem Sporn\\)\t[^\n]*\tnicht nachgewiesen\t\n")))
      << chapter;

  Open("G3");
  text = PlainText(Report());
  const std::regex lever("\tzE\t([0-9],[0-9]{3}) m\t\n[^\n]*\tyv,1\t([0-9],[0-9]{3}) m\t\nHebelarm um die "
                         "Vorderkante\tzE − yv,1\t([0-9],[0-9]{3}) m\t");
  ASSERT_TRUE(std::regex_search(text, m, lever));
  EXPECT_EQ("0,347", m[2].str());
  EXPECT_NEAR(Number(m[1]) - Number(m[2]), Number(m[3]), 0.0011);
  EXPECT_NE(std::string::npos, text.find("Dv = H − yv,1\t2,668 m"));
}

// A utilisation just over 1 shows the digits that make it fail: G2 with a
// foundation 1.50 m thick slides at 1.0003.
TEST_F(KesuRtfTest, AUtilisationJustOverOneIsNotPrintedAsOne) {
  Open("G2");
  VAVIR_SetDouble(VAVIR_FindFirstChild(Input(), "geom"), "fund_bh", 1.5);
  KesuCalculate(doc_, 0);
  const std::string text = PlainText(Report());
  EXPECT_EQ(std::string::npos, text.find("1,00 > 1,00"));
  EXPECT_NE(std::string::npos, text.find("Gleiten μ = 1,0003 > 1,00")) << text.substr(0, 3000);
  EXPECT_NE(std::string::npos, text.find("Ausnutzungsgrad Gleiten\tμ = Td / Rd\t1,0003\t"));
  EXPECT_NE(std::string::npos, text.find("Gleiten (Ausnutzung 1,0003"));
  EXPECT_EQ(std::string::npos, text.find("\t1,00\tnicht eingehalten"));
}

TEST_F(KesuRtfTest, CancelledRunsAndMissingPartsGiveAShortCompleteReport) {
  // A cancelled run: the reasons, no result chapters.
  VAVIR_SetInt(Result(), "abbruch", 1);
  VAVIR_SetString(Result(), "message", "Vergleichsrechnung\nWandhöhe nicht definiert.\nBerechnung abgebrochen.");
  std::string text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("Berechnung abgebrochen"));
  EXPECT_NE(std::string::npos, text.find("Wandhöhe nicht definiert."));
  for (const char* absent : {"Bodenmechanische Nachweise", "Wandbemessung", "System und Belastung"}) {
    EXPECT_EQ(std::string::npos, text.find(absent)) << absent;
  }
  EXPECT_NE(std::string::npos, text.find("Standsicherheit nicht nachgewiesen: die Berechnung wurde abgebrochen."));

  // No results at all: the input chapter and one line.
  VAVIR_DeleteElement(Result());
  text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("System und Belastung"));
  EXPECT_EQ(1u, Count(text, "Keine Ergebnisse vorhanden"));
  EXPECT_EQ(std::string::npos, text.find("Bodenmechanische Nachweise"));

  // A part that is not RTF, and one whose groups do not close: the first is
  // left out with one line, the second cannot swallow the report.
  KesuCalculate(doc_, 0);
  SetPart("vardef", "PK\x03\x04 kein Text {\\");
  SetPart("lastueberlagerung_kombRegeln", "{\\rtf1 {\\b offene Gruppe\\par {{{");
  const std::string rtf = Report();
  text = PlainText(rtf);
  EXPECT_EQ(1u, Count(text, "kein RTF-Dokument, ausgelassen"));
  EXPECT_EQ(std::string::npos, text.find("kein Text"));
  EXPECT_NE(std::string::npos, text.find("offene Gruppe"));
  EXPECT_NE(std::string::npos, text.find("Bodenmechanische Nachweise"));

  // A position without input: the title block and one line.
  VAVIR_DeleteElement(Input());
  text = PlainText(Report());
  EXPECT_NE(std::string::npos, text.find("Die Position enthält keine Eingabe."));
}

// A run the input check refused calculates nothing: the module leaves the
// check's messages for the report, which prints them after the sentence
// that there are no results. Results the position still holds belong to
// an earlier input and are not printed as this one's.
TEST_F(KesuRtfTest, ARefusedRunsReportGivesTheChecksMessages) {
  ASSERT_NE(0, Result());
  const std::string messages =
      "Fehler: Beton der Wand \"C77/77\" ist nicht im Materialkatalog (Normalbeton, EC2 NA (DE))\n"
      "Warnung: Wandhöhe 3,00 m > 2,50 m\n";
  SetPart("plausibilitaet", messages);
  std::string text = PlainText(Report());
  EXPECT_EQ(1u, Count(text, "Keine Ergebnisse vorhanden: die Ergebniskapitel entfallen.\n"
                            "Die Eingabeprüfung hat die Berechnung nicht gestartet. Meldungen der Eingabeprüfung:\n"
                            "• Fehler: Beton der Wand \"C77/77\" ist nicht im Materialkatalog (Normalbeton, EC2 NA (DE))\n"
                            "• Warnung: Wandhöhe 3,00 m > 2,50 m\n"))
      << text;
  for (const char* stale : {"Bodenmechanische Nachweise", "Zusammenfassung", "Standsicherheit nachgewiesen"}) {
    EXPECT_EQ(std::string::npos, text.find(stale)) << stale;
  }
  // A run that calculated leaves none, and the sentence stays alone.
  VAVIR_DeleteAttr(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc_), "rtfFiles"), "plausibilitaet");
  VAVIR_DeleteElement(Result());
  text = PlainText(Report());
  EXPECT_EQ(1u, Count(text, "Keine Ergebnisse vorhanden"));
  EXPECT_EQ(std::string::npos, text.find("Die Eingabeprüfung hat die Berechnung nicht gestartet"));
}

TEST_F(KesuRtfTest, TheNamedSketchesAreScaledToTheTextWidthUnderACaption) {
  const int steu = VAVIR_FindFirstChild(Input(), "steu");
  const std::string emf = Metafile();
  std::ofstream(dir_ / "KESU_G12D.emf", std::ios::binary) << emf;
  std::ofstream(dir_ / "KESU_G13D.bmp", std::ios::binary) << Bitmap(4, 2);
  // Not named by the position: a stale picture stays out.
  std::string rtf = Report();
  EXPECT_EQ(std::string::npos, rtf.find("\\pict"));

  VAVIR_SetString(steu, "skizze2d_datei", "KESU_G12D.emf");
  VAVIR_SetString(steu, "skizze3d_datei", "KESU_G13D.bmp");
  rtf = Report();
  // The metafile as it is: its frame 211.67 x 127.00 mm on the text width
  // of 9355 twips, the height in proportion.
  EXPECT_NE(std::string::npos, rtf.find("{\\pict\\emfblip\\picw21167\\pich12700\\picwgoal9355\\pichgoal5612\n"));
  // The bitmap as PNG: decoded again, its rows are top-down.
  const size_t png = rtf.find("{\\pict\\pngblip\\picw4\\pich2\\picwgoal9355\\pichgoal4677\n");
  ASSERT_NE(std::string::npos, png) << rtf.substr(rtf.find("pngblip") - 20, 120);
  std::string bytes;
  for (size_t i = rtf.find('\n', png) + 1; rtf[i] != '}'; ++i) {
    if (rtf[i] == '\n') continue;
    bytes += static_cast<char>(std::stoi(rtf.substr(i, 2), nullptr, 16));
    ++i;
  }
  struct Reader {
    const std::string* data;
    size_t at;
  } reader{&bytes, 0};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* out, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        if (r->data->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, r->data->data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reader);
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(image));
  EXPECT_EQ(4, cairo_image_surface_get_width(image));
  EXPECT_EQ(2, cairo_image_surface_get_height(image));
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image));
  const int stride = cairo_image_surface_get_stride(image) / 4;
  EXPECT_EQ(0xFFFF0000u, pixels[0]);           // top row red
  EXPECT_EQ(0xFF0040FFu, pixels[stride]);      // bottom left blue
  EXPECT_EQ(0xFFC8C8C8u, pixels[stride + 3]);  // bottom right grey
  cairo_surface_destroy(image);
  const std::string text = PlainText(rtf);
  EXPECT_NE(std::string::npos, text.find("Bild 1: Systemskizze"));
  EXPECT_NE(std::string::npos, text.find("Bild 2: Räumliche Ansicht"));
  EXPECT_LT(text.find("Bild 2"), text.find("1.2  Boden"));  // under the geometry of the system chapter

  // A sketch switched off stays out; a missing one is named in one line.
  VAVIR_SetInt(steu, "skizze3d", 0);
  fs::remove(dir_ / "KESU_G12D.emf");
  rtf = Report();
  EXPECT_EQ(std::string::npos, rtf.find("\\pict"));
  EXPECT_EQ(1u, Count(PlainText(rtf), "Systemskizze (KESU_G12D.emf): Datei fehlt oder ist kein lesbares Bild"));
}

TEST(KesuRtfPictures, OnlyWholeReadablePicturesAreTaken) {
  const std::string bmp = Bitmap(3, 3);
  std::string rle = bmp;
  rle[30] = 1;  // run-length compressed
  std::string upsideDown = bmp;
  upsideDown[25] = upsideDown[24] = upsideDown[23] = static_cast<char>(0xFF);
  upsideDown[22] = static_cast<char>(0xFD);  // height -3: top-down rows
  std::string hugeOffset = bmp;
  hugeOffset[13] = 0x7F;
  std::string emfNoSignature = Metafile();
  emfNoSignature[40] = 'X';
  std::string emfEmptyFrame = Metafile();
  emfEmptyFrame[32] = emfEmptyFrame[33] = 0;
  struct Case {
    const char* what;
    std::string data;
    bool taken;
  };
  const Case cases[] = {
      {"bitmap", bmp, true},
      {"24-bit bitmap", Bitmap(5, 2, 24), true},
      {"top-down bitmap", upsideDown, true},
      {"truncated bitmap", bmp.substr(0, bmp.size() - 1), false},
      {"16-bit bitmap", Bitmap(4, 2, 16), false},
      {"compressed bitmap", rle, false},
      {"pixels beyond the file", hugeOffset, false},
      {"metafile", Metafile(), true},
      {"metafile without signature", emfNoSignature, false},
      {"metafile with an empty frame", emfEmptyFrame, false},
      {"empty", "", false},
      {"text", "BM kein Bild", false},
  };
  for (const Case& c : cases) {
    const std::string rtf = kesurtf::PictureRtf(c.data, 9000, 6000);
    EXPECT_EQ(c.taken, !rtf.empty()) << c.what;
    if (!rtf.empty()) {
      EXPECT_EQ(0u, rtf.find("{\\pict")) << c.what;
      EXPECT_EQ('}', rtf.back()) << c.what;
    }
  }
  // A tall picture is limited by the height, its aspect kept.
  EXPECT_NE(std::string::npos, kesurtf::PictureRtf(Bitmap(10, 40), 9000, 6000).find("\\picwgoal1500\\pichgoal6000"));
}

// A sketch exported at its control's size holds its drawing somewhere in
// that area; a tall control left the picture two-thirds white above its
// caption. The picture is as large as its drawing: the frame narrows to the
// drawn bounds (device pixels; 1024 px on 270 mm, 768 px on 203 mm) with a
// margin of 4 px, never wider than it was.
TEST(KesuRtfPictures, AMetafileIsAsLargeAsItsDrawing) {
  auto with = [](int at, std::initializer_list<int32_t> values) {
    std::string emf = Metafile();
    for (int32_t v : values) emf.replace(static_cast<size_t>(at), 4, Le32(static_cast<uint32_t>(v))), at += 4;
    return emf;
  };
  auto hex = [](std::initializer_list<int32_t> values) {
    std::string out;
    char byte[3];
    for (int32_t v : values) {
      for (char c : Le32(static_cast<uint32_t>(v))) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(c));
        out += byte;
      }
    }
    return out;
  };
  struct Case {
    const char* what;
    std::string emf;
    const char* size;   // picture size and goal
    std::string frame;  // the frame the embedded header carries
  };
  const Case cases[] = {
      {"drawing fills its frame", Metafile(), "\\picw21167\\pich12700\\picwgoal9000\\pichgoal5399",
       hex({0, 0, 21167, 12700})},
      // The frame three times as tall as the drawing (a tall control):
      // (479 + 4) · 20300 / 768 = 12766.
      {"tall control", with(32, {21167, 38100}), "\\picw21167\\pich12766\\picwgoal9000\\pichgoal5427",
       hex({0, 0, 21167, 12766})},
      // A drawing in a corner: 96 · 27000 / 1024 = 2531, 46 · 20300 / 768 =
      // 1215, 304 · 27000 / 1024 = 8015, 154 · 20300 / 768 = 4070.
      {"drawing in a corner", with(8, {100, 50, 300, 150}), "\\picw5484\\pich2855\\picwgoal9000\\pichgoal4685",
       hex({2531, 1215, 8015, 4070})},
      {"no bounds", with(8, {10, 10, 5, 5}), "\\picw21167\\pich12700", hex({0, 0, 21167, 12700})},
  };
  for (const Case& c : cases) {
    const std::string rtf = kesurtf::PictureRtf(c.emf, 9000, 6000);
    EXPECT_NE(std::string::npos, rtf.find(c.size)) << c.what << ": " << rtf.substr(0, 80);
    std::string digits = rtf.substr(rtf.find('\n') + 1);
    digits.erase(std::remove(digits.begin(), digits.end(), '\n'), digits.end());
    EXPECT_EQ(c.frame, digits.substr(48, 32)) << c.what;
  }
}

TEST_F(KesuRtfTest, NothingIsWrittenWithoutANameOrAWritableFolder) {
  const fs::path empty = dir_ / "leer";
  fs::create_directories(empty);
  const int unnamed = VAVIR_CreateDoc("");
  VAVIR_SetString(VAVIR_GetRootElement(unnamed), "modulename", "G1");
  KesuWriteRtf(unnamed, 1);
  VAVIR_CloseDoc(unnamed);
  KesuWriteRtf(0, 1);  // no document
  EXPECT_TRUE(fs::is_empty(empty));

  // A file that cannot be created (a folder of its name stands in the way):
  // nothing is written, and nothing is left beside it.
  ASSERT_TRUE(VAVIR_SaveDocAs(doc_, (empty / "Wand.csx").c_str()));
  fs::create_directories(empty / "Wand.rtf");
  KesuWriteRtf(doc_, 1);
  EXPECT_TRUE(fs::is_empty(empty / "Wand.rtf"));
  EXPECT_EQ(2, std::distance(fs::directory_iterator(empty), fs::directory_iterator()));

  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  const fs::path locked = dir_ / "locked";
  fs::create_directories(locked);
  ASSERT_TRUE(VAVIR_SaveDocAs(doc_, (locked / "Wand.csx").c_str()));
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  KesuWriteRtf(doc_, 1);
  EXPECT_FALSE(fs::exists(locked / "Wand.rtf"));
  EXPECT_FALSE(fs::exists(locked / "Wand.rtf.part"));
}

// The pages of a report as pdftotext lays them out: the running head, the
// body lines (blank lines left out) and the foot.
struct Page {
  std::string head, foot;
  std::vector<std::string> body;
};

std::vector<Page> Pages(const std::string& layout) {
  std::vector<Page> pages;
  size_t at = 0;
  while (at < layout.size()) {
    size_t end = layout.find('\f', at);
    if (end == std::string::npos) end = layout.size();
    std::vector<std::string> lines;
    std::istringstream in(layout.substr(at, end - at));
    for (std::string line; std::getline(in, line);) {
      if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
    }
    if (lines.size() >= 2) {
      pages.push_back({lines.front(), lines.back(), std::vector<std::string>(lines.begin() + 1, lines.end() - 1)});
    }
    at = end + 1;
  }
  return pages;
}

// A line of a table: columns parted by wide gaps.
bool TableLine(const std::string& line) { return std::regex_search(line, std::regex("\\S\\s{3,}\\S")); }

// A heading: a numbered chapter or section, or a heading of the
// load-combination protocols.
bool HeadingLine(const std::string& line) {
  static const std::vector<std::string> headings = {"Teilsicherheitsbeiwerte der Einwirkungen", "Kombinationsbeiwerte",
                                                    "Nachweise", "Einwirkungen", "Kombinationen"};
  const std::string trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
  if (std::find(headings.begin(), headings.end(), trimmed) != headings.end()) return true;
  return std::regex_search(line, std::regex("^[0-9]+(\\.[0-9]+)* \\S")) && !TableLine(line);
}

// A table's heading row.
bool HeadingRow(const std::string& line) {
  const std::string first = line.substr(line.find_first_not_of(' '));
  for (const char* word : {"Bezeichnung", "Nr.", "Nachweis", "Kategorie", "Bemessungssituation", "Art", "Beiwert"}) {
    if (first.rfind(word, 0) == 0) return true;
  }
  return false;
}

// What a checking engineer reads first, for the three examples: the office
// suite converts each report to PDF; its text has no self-disqualifying
// footnote and no number with a decimal point, "Seite n von m" at the foot
// and the position in the head of every page, and the overall statement
// that the result tree gives. No page ends with a heading, and none starts
// inside a table whose heading row stands on the page before. Two pages of
// each are rendered for a person to look at.
TEST_F(KesuRtfTest, TheThreeExampleReportsReadAsACheckingEngineerNeedsThem) {
  const char* asked = std::getenv("KESU_OFFICE_TESTS");
  if (asked == nullptr || std::string(asked) != "1") GTEST_SKIP() << "KESU_OFFICE_TESTS=1 converts with the office suite";
  if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 &&"
                  " command -v pdftoppm >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no office suite or poppler to convert with";
  }
  const char* const variants[] = {"G1", "G2", "G3"};
  std::map<std::string, std::string> statements;
  for (const char* variant : variants) {
    Open(variant);
    Report();
    // The statement the result tree gives: any utilisation above 1.
    bool failed = false;
    const int soil = VAVIR_FindFirstChild(Result(), "bodenmechanik");
    const int tilting = VAVIR_FindFirstChild(soil, "kippen");
    for (const int element : {VAVIR_FindFirstChild(soil, "gleiten"), VAVIR_FindFirstChild(tilting, "e6"),
                              VAVIR_FindFirstChild(tilting, "e3"), VAVIR_FindFirstChild(soil, "sohldruck"),
                              VAVIR_FindFirstChild(soil, "grundbruch")}) {
      failed = failed || (element && VAVIR_GetDouble(element, "ausnutzung") > 1.0);
      // A check the calculation could not make is not proven either.
      failed = failed || (element && VAVIR_DoesAttributeExist(element, "nachgewiesen") &&
                          VAVIR_GetInt(element, "nachgewiesen") == 0);
    }
    for (int a = VAVIR_FindFirstChild(VAVIR_FindFirstChild(Result(), "protokoll"), "abschnitt"); a;
         a = VAVIR_FindNextChild(a, "abschnitt")) {
      for (int z = VAVIR_FindFirstChild(a, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
        failed = failed || (std::string(VAVIR_GetString(z, "text")).find("Ausnutzungsgrad") != std::string::npos &&
                            VAVIR_GetDouble(z, "wert") > 1.0);
      }
    }
    statements[variant] = failed ? "Standsicherheit nicht nachgewiesen: " : "Standsicherheit nachgewiesen (";
  }
  const std::string command = "cd '" + dir_.string() + "' && timeout 180 soffice -env:UserInstallation=file://" +
                              (dir_ / "office").string() +
                              " --headless --convert-to pdf KESU_G1.rtf KESU_G2.rtf KESU_G3.rtf >/dev/null 2>&1" +
                              " && pdftotext -layout KESU_G1.pdf && pdftotext -layout KESU_G2.pdf" +
                              " && pdftotext -layout KESU_G3.pdf";
  ASSERT_EQ(0, std::system(command.c_str()));
  for (const char* variant : variants) {
    SCOPED_TRACE(variant);
    const std::string name = std::string("KESU_") + variant;
    const std::string text = Read(dir_ / (name + ".txt"));
    EXPECT_EQ(std::string::npos, text.find("Gedächtnis"));
    EXPECT_EQ(std::string::npos, text.find("Annahme dieser Bibliothek"));
    EXPECT_EQ(std::vector<std::string>{}, DecimalPoints(text));
    EXPECT_NE(std::string::npos, text.find(statements[variant])) << statements[variant];
    const std::vector<Page> pages = Pages(text);
    ASSERT_GE(pages.size(), 3u);
    for (size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      const Page& page = pages[p];
      EXPECT_NE(std::string::npos, page.head.find("Position " + name)) << page.head;
      EXPECT_NE(std::string::npos, page.foot.find("Seite " + std::to_string(p + 1) + " von " +
                                                  std::to_string(pages.size())))
          << page.foot;
      ASSERT_FALSE(page.body.empty());
      EXPECT_FALSE(HeadingLine(page.body.back())) << "a heading at the foot: " << page.body.back();
      if (p > 0) {
        const std::string& first = page.body.front();
        const bool continued = TableLine(first) && !HeadingRow(first) && TableLine(pages[p - 1].body.back());
        EXPECT_FALSE(continued) << "a table goes on without its heading row: " << first;
      }
    }
    const std::string prefix = kesutest::PicturePath(("kesurtf_" + std::string(variant) + "_pages").c_str());
    const std::string render = "pdftoppm -png -r 60 -f 2 -l 3 '" + (dir_ / (name + ".pdf")).string() + "' '" +
                               prefix + "' >/dev/null 2>&1";
    EXPECT_EQ(0, std::system(render.c_str()));
  }
}

// The check a reader makes: the office suite opens the report of the G1
// example with both sketches and converts it to PDF; its text holds the
// chapters, the position and the sliding check, a second report without the
// exposure chapter lacks it, and the pages are rendered for a person to
// look at. The suite takes seconds to start: the test runs when asked for
// with KESU_OFFICE_TESTS=1 and the suite installed.
TEST_F(KesuRtfTest, TheReportConvertsToPdfWithItsSketches) {
  const char* asked = std::getenv("KESU_OFFICE_TESTS");
  if (asked == nullptr || std::string(asked) != "1") GTEST_SKIP() << "KESU_OFFICE_TESTS=1 converts with the office suite";
  if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 &&"
                  " command -v pdftoppm >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no office suite or poppler to convert with";
  }
  std::ofstream(dir_ / "KESU_G12D.emf", std::ios::binary) << Metafile();
  std::ofstream(dir_ / "KESU_G13D.bmp", std::ios::binary) << Bitmap(320, 200);
  const int steu = VAVIR_FindFirstChild(Input(), "steu");
  VAVIR_SetString(steu, "skizze2d_datei", "KESU_G12D.emf");
  VAVIR_SetString(steu, "skizze3d_datei", "KESU_G13D.bmp");
  Report();
  const double sliding = VAVIR_GetDoubleUnderNode(VAVIR_FindFirstChild(Result(), "bodenmechanik"), "gleiten", "ausnutzung");
  // The same position without the exposure chapter, under another name.
  Switch("exposition", 0);
  KesuWriteRtf(doc_, 1);
  fs::rename(dir_ / "KESU_G1.rtf", dir_ / "ohne.rtf");
  Switch("exposition", 1);
  KesuWriteRtf(doc_, 1);

  const std::string command = "cd '" + dir_.string() + "' && timeout 120 soffice -env:UserInstallation=file://" +
                              (dir_ / "office").string() + " --headless --convert-to pdf KESU_G1.rtf ohne.rtf" +
                              " >/dev/null 2>&1 && pdftotext -layout KESU_G1.pdf && pdftotext -layout ohne.pdf";
  ASSERT_EQ(0, std::system(command.c_str()));
  const std::string text = Read(dir_ / "KESU_G1.txt");
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", sliding);
  std::string german = value;
  std::replace(german.begin(), german.end(), '.', ',');
  for (const std::string& expected :
       {std::string("Position KESU_G1"), std::string("System und Belastung"), std::string("Expositionsprotokoll"),
        std::string("Bodenmechanische Nachweise"), std::string("Wandbemessung"), std::string("Fundamentbemessung"),
        std::string("Ausnutzungsgrad Gleiten"), std::string("Bild 1: Systemskizze"),
        std::string("Bild 2: Räumliche Ansicht"), german}) {
    EXPECT_NE(std::string::npos, text.find(expected)) << expected;
  }
  // The sketch's dimension text, drawn by the office suite from the
  // metafile (its glyph spacing may part the digits).
  std::string squeezed = text;
  squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
  EXPECT_NE(std::string::npos, squeezed.find("hw=3,00m"));
  const size_t line = text.find("Ausnutzungsgrad Gleiten");
  ASSERT_NE(std::string::npos, line);
  EXPECT_NE(std::string::npos, text.substr(line, text.find('\n', line) - line).find(german));
  for (const char* attribute : {"wand_hw", "modus", "lknorm", "skizzeresult_geom", "ausnutzung"}) {
    EXPECT_EQ(std::string::npos, text.find(attribute)) << attribute;
  }
  const std::string without = Read(dir_ / "ohne.txt");
  EXPECT_EQ(std::string::npos, without.find("Expositionsprotokoll"));
  EXPECT_NE(std::string::npos, without.find("Bodenmechanische Nachweise"));

  // The first four pages (the sketches among them) as pictures for a person
  // to look at.
  const std::string prefix = kesutest::PicturePath("kesurtf_G1_report");
  const std::string render =
      "pdftoppm -png -r 60 -f 1 -l 4 '" + (dir_ / "KESU_G1.pdf").string() + "' '" + prefix + "' >/dev/null 2>&1";
  EXPECT_EQ(0, std::system(render.c_str()));
}


namespace {

// The root of the position the table changes.
int g_tableRoot = 0;

// An element below "input" by its path; "../" leads to the root.
int Under(int input, const char* path) {
  int element = input;
  std::string rest(path);
  if (rest.rfind("../", 0) == 0) {
    element = g_tableRoot;
    rest.erase(0, 3);
  }
  while (element && !rest.empty()) {
    const size_t slash = rest.find('/');
    element = VAVIR_FindFirstChild(element, rest.substr(0, slash).c_str());
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
  }
  return element;
}

// Another class for the material reference at `path`: its name, and the
// value of the property the design reads in the copy of its object.
void OtherClass(int input, const char* path, const char* name, const char* shortName, const char* value) {
  const int reference = Under(input, path);
  VAVIR_SetString(reference, "spez", name);
  const int object = VAVIR_FindFirstChild(reference, "objekt");
  VAVIR_SetString(object, "Name", name);
  for (int p = VAVIR_FindFirstChild(object, "Eigenschaft"); p; p = VAVIR_FindNextChild(p, "Eigenschaft")) {
    if (std::string(VAVIR_GetString(p, "Kurzname")) == shortName) VAVIR_SetString(p, "Wert01", value);
  }
}

// The n-th child `name` of an element (from 1).
int Nth(int element, const char* name, int n) {
  int child = VAVIR_FindFirstChild(element, name);
  while (child && --n > 0) child = VAVIR_FindNextChild(child, name);
  return child;
}

// The loads of the input->report table: a partial-area load and a line load
// of the variable action, added to the example's two area loads.
void AddPartialLoad(int in) {
  const int load = VAVIR_AddChildElement(Under(in, "last"), "gruppe");
  VAVIR_SetInt(load, "lf", 2);
  VAVIR_SetInt(load, "art", 2);
  VAVIR_SetDouble(load, "v", 5.0);
  VAVIR_SetDouble(load, "x", 0.2);
  VAVIR_SetDouble(load, "b", 1.0);
  VAVIR_SetDouble(load, "h", 2.0);
  VAVIR_SetDouble(load, "y", 0.5);
}
void AddLineLoad(int in) {
  const int load = VAVIR_AddChildElement(Under(in, "last"), "gruppe");
  VAVIR_SetInt(load, "lf", 2);
  VAVIR_SetInt(load, "art", 3);
  VAVIR_SetDouble(load, "v", 5.0);
  VAVIR_SetDouble(load, "x", -0.1);
  VAVIR_SetDouble(load, "h", 2.0);
  VAVIR_SetDouble(load, "y", 1.0);
  VAVIR_SetDouble(load, "m", 1.0);
}
// The G1 example with its widths as entered: no dimensioning (the others
// have none).
void GivenWidths(int in) { VAVIR_SetInt(Under(in, "steu"), "berart", 4); }
void Set(int in, const char* path, const char* name, double value) { VAVIR_SetDouble(Under(in, path), name, value); }
void SetInt(int in, const char* path, const char* name, int value) { VAVIR_SetInt(Under(in, path), name, value); }
// A berm 1.0 m high (18 kN/m³) behind the wall with its widths as entered.
void WithBerm(int in) {
  SetInt(in, "geom", "mitberme", 1);
  Set(in, "geom", "berme_dicke", 1.0);
  Set(in, "geom", "berme_gamma", 18);
  GivenWidths(in);
}

// What an input does to the report.
enum class Effect {
  kChecks,   // the checks change: the report from its soil-mechanical chapter on
  kShown,    // the report shows the input and says why it does not change a check
  kChapter,  // an output switch: the chapter `says` comes or goes
  kNothing,  // the report does not change; `says` is why it need not
};

struct InputRow {
  const char* variants;  // those whose pages edit the input
  const char* input;
  void (*setup)(int in);   // both before and after, or nullptr
  void (*change)(int in);
  Effect effect;
  const char* says;  // kChecks: a text the report holds afterwards, or nullptr; else as above
};

}  // namespace

// Every input the module's pages edit for a variant, changed one at a time
// on the shipped example: the report changes, and where the check does not
// the report says why; or, for the few that change nothing, the row says
// why they need not (a label, a value the module clears or fixes for the
// variant, a choice that only fills other inputs). The pages and the
// attributes they write: control page (steu: berart of G1, lastfall,
// nwstand/erhstand, nwwand/erhwand and kumlag but for G2; the output
// dialog's "ausg" with its rows by variant; exposure and crack dialogs for
// G1), geometry page (geom: the wall grid for G1/G2, the foundation grid
// for all, the berm, the gabion grids for G3; the design heights "beme";
// the materials "mate"), soil-mechanics page (bome and its three
// dialogs), soil and wall layers page (bowa: the valley side, the layers
// with wall thickness and delta_x for G1/G2, in_grad), loads page (last,
// the partial factors "teil", the load cases and actions of the
// load-combination data) and the design codes of "info".
TEST_F(KesuRtfTest, EveryInputThePagesEditReachesTheReport) {
  using E = Effect;
  const auto given = GivenWidths;
  const std::vector<InputRow> rows = {
      // Control page.
      {"G1", "steu/berart", nullptr, [](int in) { SetInt(in, "steu", "berart", 4); }, E::kChecks, nullptr},
      {"G1", "geom/fund_dab (rounding of the dimensioning)", nullptr, [](int in) { Set(in, "geom", "fund_dab", 20); },
       E::kChecks, "Dimensionierung in Schritten von 20 cm"},
      {"G1 G2 G3", "steu/lastfall", nullptr, [](int in) { SetInt(in, "steu", "lastfall", 1); }, E::kChecks, nullptr},
      {"G1 G2 G3", "steu/nwstand", nullptr, [](int in) { SetInt(in, "steu", "nwstand", 2); }, E::kChecks,
       "Erdruhedruck"},
      {"G1 G2 G3", "steu/erhstand", [](int in) { SetInt(in, "steu", "nwstand", 1); },
       [](int in) { Set(in, "steu", "erhstand", 30); }, E::kChecks, nullptr},
      {"G1 G3", "steu/nwwand", nullptr, [](int in) { SetInt(in, "steu", "nwwand", 2); }, E::kChecks, nullptr},
      {"G1 G3", "steu/erhwand", [](int in) { SetInt(in, "steu", "nwwand", 1); },
       [](int in) { Set(in, "steu", "erhwand", 30); }, E::kChecks, nullptr},
      {"G1 G3", "steu/kumlag", nullptr, [](int in) { SetInt(in, "steu", "kumlag", 1); }, E::kShown,
       "Nicht berücksichtigt: Umlagerung des Erddrucks"},
      {"G1 G2 G3", "info/norm", nullptr,
       [](int in) { SetInt(in, "../info", "norm", 0); }, E::kShown,
       "DIN EN 1992 / DIN EN 1997 (empfohlene Werte)"},
      // The output dialog: chapters by variant.
      {"G1 G2 G3", "ausg/systemundbelastung", nullptr, [](int in) { SetInt(in, "ausg", "systemundbelastung", 0); },
       E::kChapter, "  System und Belastung\n"},
      {"G1", "ausg/exposition", nullptr, [](int in) { SetInt(in, "ausg", "exposition", 0); }, E::kChapter,
       "  Expositionsprotokoll\n"},
      {"G1 G2 G3", "ausg/schnittgroessen_boden", nullptr, [](int in) { SetInt(in, "ausg", "schnittgroessen_boden", 1); },
       E::kChapter, "  Charakteristische Schnittgrößen (Bodenmechanik)\n"},
      {"G1 G2 G3", "ausg/bodenmechanischenachweise", nullptr,
       [](int in) { SetInt(in, "ausg", "bodenmechanischenachweise", 0); }, E::kChapter, "  Bodenmechanische Nachweise\n"},
      {"G1 G3", "ausg/schnittgroessen_wand", nullptr, [](int in) { SetInt(in, "ausg", "schnittgroessen_wand", 1); },
       E::kChapter, "  Charakteristische Schnittgrößen (Wandbemessung)\n"},
      {"G2", "ausg/schnittgroessen_wand", nullptr, [](int in) { SetInt(in, "ausg", "schnittgroessen_wand", 1); },
       E::kNothing, "the module saves it off for the gravity wall (berart 3), which designs no wall"},
      {"G1", "ausg/wandbemessung", nullptr, [](int in) { SetInt(in, "ausg", "wandbemessung", 0); }, E::kChapter,
       "  Wandbemessung\n"},
      {"G1", "ausg/rissewand", nullptr, [](int in) { SetInt(in, "ausg", "rissewand", 0); }, E::kChapter,
       "Nachweis der Rissbreitenbegrenzung (Wand)"},
      {"G1", "ausg/fundamentbemessung", nullptr, [](int in) { SetInt(in, "ausg", "fundamentbemessung", 0); },
       E::kChapter, "  Fundamentbemessung\n"},
      {"G3", "ausg/fundamentbemessung", nullptr, [](int in) { SetInt(in, "ausg", "fundamentbemessung", 1); },
       E::kChapter, "  Fundamentbemessung\n"},
      {"G2", "ausg/fundamentbemessung", nullptr, [](int in) { SetInt(in, "ausg", "fundamentbemessung", 1); },
       E::kNothing, "the module saves it off for the gravity wall (berart 3)"},
      {"G1", "ausg/rissefund", nullptr, [](int in) { SetInt(in, "ausg", "rissefund", 0); }, E::kChapter,
       "Nachweis der Rissbreitenbegrenzung (Fundament)"},
      {"G1 G2 G3", "ausg/alle_lastfaelle", nullptr, [](int in) { SetInt(in, "ausg", "alle_lastfaelle", 1); },
       E::kChapter, "  Alle Einwirkungskombinationen\n"},
      {"G1 G2 G3", "ausg/relevante_lastfaelle", nullptr, [](int in) { SetInt(in, "ausg", "relevante_lastfaelle", 0); },
       E::kChapter, "  Maßgebende Einwirkungskombinationen\n"},
      {"G2", "ausg/gleiten_wand", nullptr, [](int in) { SetInt(in, "ausg", "gleiten_wand", 1); }, E::kNothing,
       "the stem joints enter the verdict: their chapter is printed whenever the calculation made them"},
      {"G1 G2 G3", "ausg/listing_system", [](int in) { SetInt(in, "ausg", "systemundbelastung", 0); },
       [](int in) { SetInt(in, "ausg", "listing_system", 1); }, E::kChapter, "  System\n"},
      {"G1 G2 G3", "ausg/listing_erddruck_boden", nullptr,
       [](int in) { SetInt(in, "ausg", "listing_erddruck_boden", 1); }, E::kChapter, "(Boden)\n"},
      {"G1", "ausg/listing_erddruck_wand", nullptr, [](int in) { SetInt(in, "ausg", "listing_erddruck_wand", 1); },
       E::kChapter, "  Erddruck auf den Wandrücken (Boden)\n"},
      {"G3", "ausg/listing_erddruck_wand", nullptr, [](int in) { SetInt(in, "ausg", "listing_erddruck_wand", 1); },
       E::kChapter, "(Fugen über der Sohle)\n"},
      {"G2", "ausg/listing_erddruck_wand", nullptr, [](int in) { SetInt(in, "ausg", "listing_erddruck_wand", 1); },
       E::kNothing, "the module saves it off for the gravity wall (berart 3)"},
      {"G1 G2 G3", "ausg/listing_erdwiderstand", nullptr,
       [](int in) { SetInt(in, "ausg", "listing_erdwiderstand", 1); }, E::kChapter, "  Erdwiderstand\n"},
      {"G1 G2 G3", "ausg/listing_wasserdruck", nullptr, [](int in) { SetInt(in, "ausg", "listing_wasserdruck", 1); },
       E::kChapter, "  Wasserdruck\n"},
      {"G1 G2 G3", "ausg/listing_bodenpressung", nullptr,
       [](int in) { SetInt(in, "ausg", "listing_bodenpressung", 1); }, E::kChapter, "  Sohldruck (charakteristisch"},
      {"G1 G2 G3", "ausg/vorgabe", nullptr, [](int in) { SetInt(in, "ausg", "vorgabe", 3); }, E::kNothing,
       "the dialog fills ausg from the preset; ausg is what is printed"},
      {"G1 G2 G3", "ausg/user", nullptr, [](int in) { SetInt(in, "ausg/user", "alle_lastfaelle", 1); }, E::kNothing,
       "only remembers the user's own choice for the dialog"},
      // Exposure and crack widths (G1).
      {"G1", "expositionsklassen/wand/expositionsKlassen", nullptr,
       [](int in) {
         VAVIR_SetString(Under(in, "expositionsklassen/wand/expositionsKlassen"), "XC_String", "XC1 - Trocken");
       },
       E::kShown, "XC1 - Trocken"},
      {"G1", "expositionsklassen/wand/beton", nullptr,
       [](int in) { VAVIR_SetString(Under(in, "expositionsklassen/wand"), "beton", "C35/45"); }, E::kShown,
       "liegt unter der Mindestfestigkeitsklasse in der Eingabe (C35/45; sie folgt nicht aus den "
       "Expositionsklassen"},
      // The axis distance the exposure dialog stores, in cm, above the
      // design heights 5 and 6 cm.
      {"G1", "expositionsklassen/wand/cnom", nullptr, [](int in) { Set(in, "expositionsklassen/wand", "cnom", 5.6); },
       E::kChecks, "kleiner als cnom + ds/2 = 5,6 cm"},
      {"G1", "expositionsklassen/fund/cnom", nullptr, [](int in) { Set(in, "expositionsklassen/fund", "cnom", 6.5); },
       E::kChecks, "kleiner als cnom + ds/2 = 6,5 cm"},
      {"G1", "expositionsklassen/wand/riss", [](int in) { SetInt(in, "rissenachweis/wand", "rissweite", 2); },
       [](int in) { Set(in, "expositionsklassen/wand", "riss", 0.2); }, E::kChecks, "angesetzt ist 0,2 mm"},
      {"G1", "rissenachweis/wand/last", nullptr, [](int in) { SetInt(in, "rissenachweis/wand", "last", 0); },
       E::kChecks, nullptr},
      {"G1", "rissenachweis/wand/zwang", nullptr, [](int in) { SetInt(in, "rissenachweis/wand", "zwang", 1); },
       E::kChecks, "Zwang: Biegezwang"},
      {"G1", "rissenachweis/fund/zwang", nullptr, [](int in) { SetInt(in, "rissenachweis/fund", "zwang", 1); },
       E::kChecks, "Zwang: Biegezwang"},
      {"G1", "rissenachweis/wand/rissweite", nullptr, [](int in) { SetInt(in, "rissenachweis/wand", "rissweite", 1); },
       E::kChecks, nullptr},
      {"G1", "rissenachweis/wand/stabbuendel", [](int in) { SetInt(in, "rissenachweis/wand", "zwang", 1); },
       [](int in) { SetInt(in, "rissenachweis/wand", "stabbuendel", 2); }, E::kChecks, nullptr},
      // The axis distance the exposure classes give holds the bar the
      // exposure dialog took; the example's uncracked stem needs none, so
      // the bar shows beside the nominal cover it implies.
      {"G1", "rissenachweis/wand/stabdurchmessergeschaetzt", nullptr,
       [](int in) { Set(in, "rissenachweis/wand", "stabdurchmessergeschaetzt", 25); }, E::kShown,
       "(geschätzter Stabdurchmesser ds = 25 mm)"},
      {"G1", "rissenachweis/wand/fcteff", nullptr, [](int in) { Set(in, "rissenachweis/wand", "fcteff", 2.0); },
       E::kChecks, nullptr},
      {"G1", "rissenachweis/wand/kc", [](int in) { SetInt(in, "rissenachweis/wand", "zwang", 1); },
       [](int in) { SetInt(in, "rissenachweis/wand", "kc", 1); }, E::kChecks, "zentrischer Zwang"},
      {"G1", "rissenachweis/wand/kc without a restraint proof", nullptr,
       [](int in) { SetInt(in, "rissenachweis/wand", "kc", 1); }, E::kNothing,
       "belongs to the restraint proof, which is not chosen: the chapter says \"Nur infolge Last\""},
      {"G1", "rissenachweis/wand/hydratation",
       [](int in) {
         SetInt(in, "rissenachweis/wand", "zwang", 1);
         SetInt(in, "rissenachweis/wand", "kc", 1);
       },
       [](int in) { SetInt(in, "rissenachweis/wand", "hydratation", 1); }, E::kChecks, "Hydratation"},
      // Geometry page: wall and foundation (G1 with its widths as given).
      {"G1 G2", "geom/wand_hw", given, [](int in) { Set(in, "geom", "wand_hw", 2.8); }, E::kChecks, nullptr},
      {"G1 G2", "geom/wand_dwo", given, [](int in) { Set(in, "geom", "wand_dwo", 30); }, E::kChecks, nullptr},
      {"G1 G2", "geom/wand_dwu", given, [](int in) { Set(in, "geom", "wand_dwu", 35); }, E::kChecks, nullptr},
      {"G1 G2", "geom/wand_spezgew", given, [](int in) { Set(in, "geom", "wand_spezgew", 24); }, E::kChecks, nullptr},
      {"G1 G2", "geom/fund_dv", given, [](int in) { Set(in, "geom", "fund_dv", 30); }, E::kChecks, nullptr},
      {"G1 G2", "geom/fund_bv", given, [](int in) { Set(in, "geom", "fund_bv", 0.8); }, E::kChecks, nullptr},
      {"G1 G2", "geom/fund_dm", given, [](int in) { Set(in, "geom", "fund_dm", 50); }, E::kChecks, nullptr},
      {"G1 G2", "geom/fund_bm", given, [](int in) { Set(in, "geom", "fund_bm", 0.4); }, E::kChecks, nullptr},
      {"G1 G2", "geom/fund_dh", given, [](int in) { Set(in, "geom", "fund_dh", 50); }, E::kChecks, nullptr},
      {"G1 G2", "geom/fund_bh", given, [](int in) { Set(in, "geom", "fund_bh", 2.0); }, E::kChecks, nullptr},
      {"G1 G2", "geom/fund_spezgew", given, [](int in) { Set(in, "geom", "fund_spezgew", 24); }, E::kChecks, nullptr},
      {"G1 G2", "geom/fund_sohlneigung", given, [](int in) { Set(in, "geom", "fund_sohlneigung", 5); }, E::kChecks,
       "Geneigte Sohle nicht nachgewiesen"},
      {"G1 G2 G3", "geom/gela_neigung", given, [](int in) { Set(in, "geom", "gela_neigung", 10); }, E::kChecks,
       nullptr},
      // The berm.
      {"G1 G2 G3", "geom/mitberme",
       [](int in) {
         SetInt(in, "steu", "berart", 4);
         Set(in, "geom", "berme_abstand", 0.5);
         Set(in, "geom", "berme_dicke", 1.0);
         Set(in, "geom", "berme_gamma", 18);
       },
       [](int in) { SetInt(in, "geom", "mitberme", 1); }, E::kChecks, nullptr},
      {"G1 G2 G3", "geom/berme_abstand", WithBerm,
       [](int in) { Set(in, "geom", "berme_abstand", 0.3); }, E::kChecks, nullptr},
      {"G1 G2 G3", "geom/berme_neigung", WithBerm,
       [](int in) { Set(in, "geom", "berme_neigung", 30); }, E::kChecks, nullptr},
      {"G1 G2 G3", "geom/berme_dicke", WithBerm,
       [](int in) { Set(in, "geom", "berme_dicke", 0.5); }, E::kChecks, nullptr},
      {"G1 G2 G3", "geom/berme_gamma", WithBerm,
       [](int in) { Set(in, "geom", "berme_gamma", 20); }, E::kChecks, nullptr},
      {"G1 G2 G3", "geom/berme_bez", [](int in) { SetInt(in, "geom", "mitberme", 1); },
       [](int in) { VAVIR_SetString(Under(in, "geom"), "berme_bez", "Lärmschutzwall"); }, E::kShown,
       "Berme: Lärmschutzwall"},
      {"G1 G2 G3", "geom/berme_kurz", [](int in) { SetInt(in, "geom", "mitberme", 1); },
       [](int in) { VAVIR_SetString(Under(in, "geom"), "berme_kurz", "B1"); }, E::kNothing,
       "the berm's short name, a label of the module's sketch"},
      {"G1 G2 G3", "geom/berme_* without a berm", nullptr, [](int in) { Set(in, "geom", "berme_dicke", 2.0); },
       E::kNothing, "no berm is chosen, and the report says \"Berme: keine.\""},
      // The gabion wall.
      {"G3", "geom/wand_neig", nullptr, [](int in) { Set(in, "geom", "wand_neig", 5); }, E::kChecks, nullptr},
      {"G3", "geom/gab_neig", nullptr, [](int in) { Set(in, "geom", "gab_neig", 5); }, E::kChecks, nullptr},
      {"G3", "geom/gab_my", nullptr, [](int in) { Set(in, "geom", "gab_my", 0.7); }, E::kChecks, nullptr},
      {"G3", "geom/gabionengruppe/anzahl", nullptr,
       [](int in) { VAVIR_SetInt(Nth(Under(in, "geom"), "gabionengruppe", 1), "anzahl", 2); }, E::kChecks, nullptr},
      {"G3", "geom/gabionengruppe/breite", nullptr,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "geom"), "gabionengruppe", 2), "breite", 1.6); }, E::kChecks,
       nullptr},
      {"G3", "geom/gabionengruppe/hoehe", nullptr,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "geom"), "gabionengruppe", 3), "hoehe", 0.8); }, E::kChecks, nullptr},
      {"G3", "geom/gabionengruppe/gamma", nullptr,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "geom"), "gabionengruppe", 1), "gamma", 18); }, E::kChecks, nullptr},
      {"G3", "geom/gabionengruppe/bez", nullptr,
       [](int in) { VAVIR_SetString(Nth(Under(in, "geom"), "gabionengruppe", 1), "bez", "Gabione Kalkstein"); },
       E::kShown, "Gabione Kalkstein"},
      {"G3", "geom/gabionengruppe/kurz", nullptr,
       [](int in) { VAVIR_SetString(Nth(Under(in, "geom"), "gabionengruppe", 1), "kurz", "K1"); }, E::kNothing,
       "the group's short name, a label of the module's grid and sketch"},
      {"G3", "geom/fund_bm (a foundation under the gabions)", nullptr, [](int in) { Set(in, "geom", "fund_bm", 2.2); },
       E::kChecks, "Fundament unter den Gabionen nicht nachgewiesen"},
      {"G3", "geom/fund_dm", nullptr, [](int in) { Set(in, "geom", "fund_dm", 40); }, E::kChecks,
       "Fundament unter den Gabionen nicht nachgewiesen"},
      {"G3", "geom/fund_sohlneigung", nullptr, [](int in) { Set(in, "geom", "fund_sohlneigung", 5); }, E::kChecks,
       "Fundament unter den Gabionen nicht nachgewiesen"},
      {"G3", "geom/fund_spezgew without a foundation", nullptr, [](int in) { Set(in, "geom", "fund_spezgew", 24); },
       E::kNothing, "the unit weight of a foundation the wall has not got; the report says \"Fundament unter den "
                    "Gabionen: keines\""},
      // Design heights and materials.
      {"G1", "beme/bedwberg", given, [](int in) { Set(in, "beme", "bedwberg", 6); }, E::kChecks, nullptr},
      {"G1", "beme/bedwtal", [](int in) { SetInt(in, "rissenachweis/wand", "zwang", 1); },
       [](int in) { Set(in, "beme", "bedwtal", 7); }, E::kChecks, nullptr},
      {"G1", "beme/bedfu", given, [](int in) { Set(in, "beme", "bedfu", 8); }, E::kChecks, nullptr},
      {"G1", "beme/bedfo", given, [](int in) { Set(in, "beme", "bedfo", 8); }, E::kChecks, nullptr},
      {"G2 G3", "beme/bedwberg", nullptr, [](int in) { Set(in, "beme", "bedwberg", 8); }, E::kNothing,
       "the module's input check clears the design heights of G2 and G3: only G1 is designed"},
      {"G1", "mate/beton_wand", nullptr, [](int in) { OtherClass(in, "mate/beton_wand", "C35/45", "fck", "35"); }, E::kChecks,
       nullptr},
      {"G1", "mate/beton_fundament", nullptr,
       [](int in) { OtherClass(in, "mate/beton_fundament", "C30/37", "fck", "30"); }, E::kChecks, nullptr},
      {"G1", "mate/betonstahl_wand", nullptr,
       [](int in) { OtherClass(in, "mate/betonstahl_wand", "B450C", "fyk", "450"); }, E::kChecks, nullptr},
      {"G1", "mate/betonstahl_fundament", nullptr,
       [](int in) { OtherClass(in, "mate/betonstahl_fundament", "B450C", "fyk", "450"); }, E::kChecks, nullptr},
      {"G1", "mate/beton_wand/gruppe", nullptr,
       // The group the exposure classes' minimum concrete is chosen from;
       // the copy of the class's object gives the strength.
       [](int in) { VAVIR_SetString(Under(in, "mate/beton_wand"), "gruppe", "Leichtbeton"); }, E::kShown,
       "Mindestbetonfestigkeitsklasse (Eingabe; aus den Expositionsklassen folgt LC25/28)\tC25/30"},
      {"G2 G3", "mate/beton_wand", nullptr,
       [](int in) { VAVIR_SetString(Under(in, "mate/beton_wand"), "spez", "C35/45"); }, E::kShown,
       "ohne Bemessung in dieser Vergleichsrechnung nicht verwendet"},
      // Soil-mechanics page and its dialogs.
      {"G1 G2 G3", "bome/nachweisart", nullptr, [](int in) { SetInt(in, "bome", "nachweisart", 0); }, E::kChecks,
       "Grundbruch nach DIN 4017 mit den Bodenkennwerten unter dem Fundament"},
      {"G1 G2 G3", "bome/spezu", [](int in) {
         SetInt(in, "bome", "nachweisart", 0);
         Set(in, "bome", "spezu", 19);
         Set(in, "bome", "phiu", 30);
       },
       [](int in) { Set(in, "bome", "spezu", 20); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bome/phiu", [](int in) {
         SetInt(in, "bome", "nachweisart", 0);
         Set(in, "bome", "spezu", 19);
         Set(in, "bome", "phiu", 30);
       },
       [](int in) { Set(in, "bome", "phiu", 32.5); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bome/cohu", [](int in) {
         SetInt(in, "bome", "nachweisart", 0);
         Set(in, "bome", "spezu", 19);
         Set(in, "bome", "phiu", 30);
       },
       [](int in) { Set(in, "bome", "cohu", 5); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bome/deltau", [](int in) { SetInt(in, "bome", "nachweisart", 0); },
       [](int in) { Set(in, "bome", "deltau", 20); }, E::kShown, "Nicht berücksichtigt: Wandreibungswinkel δ = 20,0°"},
      {"G1 G2 G3", "bome/dinart",
       [](int in) {
         SetInt(in, "bome", "nachweisart", 0);
         SetInt(in, "../info", "norm", 1);
       },
       [](int in) { SetInt(in, "bome", "dinart", 21); }, E::kShown, "DIN 4017:2006-03"},
      {"G1 G2 G3", "bome/gleitsicherheit", nullptr, [](int in) { SetInt(in, "bome", "gleitsicherheit", 0); },
       E::kShown, "Gleitsicherheit nicht angefordert"},
      {"G1 G2 G3", "bome/boden", nullptr, [](int in) { SetInt(in, "bome", "boden", 2); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bome/erhoehung", nullptr, [](int in) { SetInt(in, "bome", "erhoehung", 1); }, E::kShown,
       "Erhöhungen des Tabellenwerts\tausgeschlossen"},
      {"G1 G2 G3", "bome/abminderung", [](int in) { SetInt(in, "bome", "boden", 2); },
       [](int in) { SetInt(in, "bome", "abminderung", 1); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bome/abminderung of a cohesive soil", nullptr, [](int in) { SetInt(in, "bome", "abminderung", 1); },
       E::kNothing, "a cohesive soil's table is not reduced, and the report says \"keine (nur für nichtbindigen Boden)\""},
      {"G1 G2 G3", "bome/faktor", nullptr, [](int in) { Set(in, "bome", "faktor", 1.2); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bome/sigma00", nullptr, [](int in) { Set(in, "bome", "sigma00", 250); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bome/sigma01..05 of a cohesive soil", nullptr, [](int in) { Set(in, "bome", "sigma03", 250); },
       E::kNothing, "cells the page disables for a cohesive soil, which has one value"},
      {"G1 G2 G3", "bome/sigma03", [](int in) { SetInt(in, "bome", "boden", 3); },
       [](int in) { Set(in, "bome", "sigma03", 250); }, E::kShown, "Sohlwiderstand σR,d für b = 2,0 m\t250 kN/m²"},
      {"G1 G2 G3", "bome/sigma10..13", [](int in) { SetInt(in, "bome", "boden", 3); },
       [](int in) { Set(in, "bome", "sigma11", 250); }, E::kShown, "setzungsunempfindliche Bauwerke"},
      {"G1 G2 G3", "bome/bodenart1054, bodenzustand1054", nullptr,
       [](int in) { SetInt(in, "bome", "bodenart1054", 2); }, E::kNothing,
       "they choose the table values the page writes into σR,d, which are the input"},
      {"G1 G2 G3", "bome/einbindetiefe", nullptr, [](int in) { Set(in, "bome", "einbindetiefe", 0.05); }, E::kChecks,
       nullptr},
      {"G1 G2", "bome/tgh", given, [](int in) { Set(in, "bome", "tgh", 1.5); }, E::kChecks, nullptr},
      {"G1 G2", "bome/tgv", given, [](int in) { Set(in, "bome", "tgv", 2.7); }, E::kChecks, nullptr},
      {"G3", "bome/tg", nullptr, [](int in) { Set(in, "bome", "tg", 1.5); }, E::kChecks, "tg = 1,50 m"},
      {"G1 G2 G3", "bome/sohlreibung", given, [](int in) { Set(in, "bome", "sohlreibung", 0.45); }, E::kChecks,
       nullptr},
      {"G1 G2", "bome/miterdwiderstand_gleit", nullptr, [](int in) { SetInt(in, "bome", "miterdwiderstand_gleit", 1); },
       E::kChecks, nullptr},
      {"G3", "bome/miterdwiderstand_gleit", nullptr, [](int in) { SetInt(in, "bome", "miterdwiderstand_gleit", 0); },
       E::kChecks, nullptr},
      {"G1 G2 G3", "bome/erdwiderstandprozent_gleit",
       [](int in) {
         SetInt(in, "bome", "miterdwiderstand_gleit", 1);
         SetInt(in, "steu", "berart", 4);
       },
       [](int in) { Set(in, "bome", "erdwiderstandprozent_gleit", 100); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bome/miterdwiderstand_kipp", nullptr, [](int in) { SetInt(in, "bome", "miterdwiderstand_kipp", 1); },
       E::kShown, "Nicht berücksichtigt: Erdwiderstand für Kippen (50 %)"},
      {"G1 G2 G3", "bome/erdwiderstandprozent_kipp", [](int in) { SetInt(in, "bome", "miterdwiderstand_kipp", 1); },
       [](int in) { Set(in, "bome", "erdwiderstandprozent_kipp", 80); }, E::kShown, "Kippen (80 %)"},
      {"G1 G2 G3", "bome/miterdwiderstand_grund", nullptr,
       [](int in) { SetInt(in, "bome", "miterdwiderstand_grund", 1); }, E::kShown, "Erdwiderstand für Grundbruch/Sohldruck (50 %)"},
      {"G1 G2 G3", "bome/erdwiderstandprozent_grund", [](int in) { SetInt(in, "bome", "miterdwiderstand_grund", 1); },
       [](int in) { Set(in, "bome", "erdwiderstandprozent_grund", 80); }, E::kShown, "Grundbruch/Sohldruck (80 %)"},
      {"G1 G2 G3", "bome/miterdwiderstand_beme", nullptr, [](int in) { SetInt(in, "bome", "miterdwiderstand_beme", 1); },
       E::kShown, "Erdwiderstand für Bemessung (50 %)"},
      {"G1 G2 G3", "bome/erdwiderstandprozent_beme", [](int in) { SetInt(in, "bome", "miterdwiderstand_beme", 1); },
       [](int in) { Set(in, "bome", "erdwiderstandprozent_beme", 80); }, E::kShown, "Bemessung (80 %)"},
      {"G1 G2 G3", "bome/mitverd", nullptr, [](int in) { SetInt(in, "bome", "mitverd", 1); }, E::kShown,
       "Nicht berücksichtigt: Verdichtungserddruck"},
      {"G1 G2 G3", "bome/bp", [](int in) { SetInt(in, "bome", "mitverd", 1); }, [](int in) { Set(in, "bome", "bp", 1.5); },
       E::kShown, "Breite des Verfüllraums 1,50 m"},
      {"G1 G2 G3", "bome/eg", [](int in) { SetInt(in, "bome", "mitverd", 1); }, [](int in) { Set(in, "bome", "eg", 25); },
       E::kShown, "evh = 25,00 kN/m²"},
      // Soil and wall layers page.
      {"G1 G2 G3", "bowa/in_grad", nullptr, [](int in) { SetInt(in, "bowa", "in_grad", 0); }, E::kNothing,
       "how δ is entered (in degrees or as a share of φ); δ is stored either way"},
      {"G1 G2 G3", "bowa/tiefe_tal", given, [](int in) { Set(in, "bowa", "tiefe_tal", 2.4); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bowa/bez", nullptr, [](int in) { VAVIR_SetString(Under(in, "bowa"), "bez", "Kies, dicht"); },
       E::kShown, "Boden talseitig: Kies, dicht"},
      {"G1 G2 G3", "bowa/kurz", nullptr, [](int in) { VAVIR_SetString(Under(in, "bowa"), "kurz", "GW"); }, E::kNothing,
       "the soil's short name, a label of the module's grid"},
      {"G1 G2", "bowa/gamma_tal", given, [](int in) { Set(in, "bowa", "gamma_tal", 19); }, E::kChecks, nullptr},
      // The gabion example's valley soil lies below its water "tg": only its
      // buoyant weight acts there.
      {"G3", "bowa/gamma_tal", [](int in) { Set(in, "bome", "tg", 0); }, [](int in) { Set(in, "bowa", "gamma_tal", 19); },
       E::kChecks, nullptr},
      {"G1 G2 G3", "bowa/gamma_tal_feucht", given, [](int in) { Set(in, "bowa", "gamma_tal_feucht", 11); }, E::kChecks,
       nullptr},
      {"G1 G2", "bowa/phi_tal", nullptr, [](int in) { Set(in, "bowa", "phi_tal", 30); }, E::kShown,
       "Ohne Erdwiderstand vor der Sohle."},
      {"G3", "bowa/phi_tal", nullptr, [](int in) { Set(in, "bowa", "phi_tal", 30); }, E::kChecks, nullptr},
      {"G1 G2", "bowa/coh_tal", nullptr, [](int in) { Set(in, "bowa", "coh_tal", 5); }, E::kShown,
       "Ohne Erdwiderstand vor der Sohle."},
      {"G3", "bowa/coh_tal", nullptr, [](int in) { Set(in, "bowa", "coh_tal", 5); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bowa/delta_tal", nullptr, [](int in) { Set(in, "bowa", "delta_tal", 20); }, E::kShown,
       "Wandreibungswinkel (nicht angesetzt)\tδ\t20,0°"},
      {"G1 G2 G3", "bowa/delta_phi_tal", nullptr, [](int in) { SetInt(in, "bowa", "delta_phi_tal", 3); }, E::kNothing,
       "the rule the page computes δ by, which is stored and printed"},
      {"G1 G2 G3", "bowa/bowagruppe/sd", given,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "bowa"), "bowagruppe", 1), "sd", 1.5); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bowa/bowagruppe/gamma", given,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "bowa"), "bowagruppe", 1), "gamma", 19); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bowa/bowagruppe/gamma_feucht", given,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "bowa"), "bowagruppe", 2), "gamma_feucht", 10); }, E::kChecks,
       nullptr},
      {"G1 G2 G3", "bowa/bowagruppe/phi", given,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "bowa"), "bowagruppe", 1), "phi", 30); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bowa/bowagruppe/coh", given,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "bowa"), "bowagruppe", 2), "coh", 8); }, E::kChecks, nullptr},
      {"G1 G2 G3", "bowa/bowagruppe/delta", nullptr,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "bowa"), "bowagruppe", 1), "delta", 10); }, E::kShown,
       "δ: Wandreibungswinkel, nicht angesetzt"},
      {"G1 G2 G3", "bowa/bowagruppe/delta_phi", nullptr,
       [](int in) { VAVIR_SetInt(Nth(Under(in, "bowa"), "bowagruppe", 1), "delta_phi", 4); }, E::kNothing,
       "the rule the page computes δ by, which is stored and printed"},
      {"G1 G2 G3", "bowa/bowagruppe/bez", nullptr,
       [](int in) { VAVIR_SetString(Nth(Under(in, "bowa"), "bowagruppe", 1), "bez", "Kies, locker"); }, E::kShown,
       "Kies, locker"},
      {"G1 G2 G3", "bowa/bowagruppe/kurz", nullptr,
       [](int in) { VAVIR_SetString(Nth(Under(in, "bowa"), "bowagruppe", 1), "kurz", "GE"); }, E::kNothing,
       "the layer's short name, a label of the module's grid"},
      {"G1 G2", "bowa/bowagruppe/wdu", nullptr,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "bowa"), "bowagruppe", 1), "wdu", 35); }, E::kShown,
       "Nicht berücksichtigt: Wanddicke unten in Schicht 1 (35,0 cm)"},
      {"G1 G2", "bowa/bowagruppe/deltax", nullptr,
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "bowa"), "bowagruppe", 1), "deltax", 5); }, E::kShown,
       "Nicht berücksichtigt: Δx = 5,0 cm in Schicht 1"},
      // Loads page: the example's area loads, a partial-area and a line load.
      {"G1 G2 G3", "last/gruppe/lf", given, [](int in) { VAVIR_SetInt(Nth(Under(in, "last"), "gruppe", 2), "lf", 1); },
       E::kChecks, nullptr},
      {"G1 G2", "last/gruppe/art", given, [](int in) { VAVIR_SetInt(Nth(Under(in, "last"), "gruppe", 2), "art", 2); },
       E::kChecks, nullptr},
      // Behind the gabions a partial area presses as an area load does.
      {"G3", "last/gruppe/art", nullptr, [](int in) { VAVIR_SetInt(Nth(Under(in, "last"), "gruppe", 2), "art", 2); },
       E::kShown, "Teilflächenlast Nr. 2: für den Erddruck als Flächenlast über die ganze Höhe angesetzt"},
      {"G1 G2 G3", "last/gruppe/seite", given,
       [](int in) { VAVIR_SetInt(Nth(Under(in, "last"), "gruppe", 2), "seite", 0); }, E::kChecks,
       "Nicht berücksichtigt: Flächenlast talseitig Nr. 2"},
      {"G1 G2 G3", "last/gruppe/v", given, [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 2), "v", 15); },
       E::kChecks, nullptr},
      {"G1 G2 G3", "last/gruppe/bez", nullptr,
       [](int in) { VAVIR_SetString(Nth(Under(in, "last"), "gruppe", 2), "bez", "Baustellenverkehr"); }, E::kShown,
       "Baustellenverkehr"},
      {"G1 G2 G3", "last/gruppe/v (partial area)", [](int in) { GivenWidths(in), AddPartialLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "v", 8); }, E::kChecks, nullptr},
      {"G1 G2", "last/gruppe/x (partial area)", [](int in) { GivenWidths(in), AddPartialLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "x", 0.5); }, E::kChecks, nullptr},
      {"G1 G2", "last/gruppe/b (partial area)", [](int in) { GivenWidths(in), AddPartialLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "b", 0.5); }, E::kChecks, nullptr},
      {"G1 G2 G3", "last/gruppe/h (partial area)", [](int in) { GivenWidths(in), AddPartialLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "h", 4.0); }, E::kChecks, nullptr},
      {"G1 G2 G3", "last/gruppe/y (partial area)", [](int in) { GivenWidths(in), AddPartialLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "y", 1.0); }, E::kChecks, nullptr},
      {"G1 G2 G3", "last/gruppe/v (line)", [](int in) { GivenWidths(in), AddLineLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "v", 8); }, E::kChecks, nullptr},
      {"G1 G2 G3", "last/gruppe/h (line)", [](int in) { GivenWidths(in), AddLineLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "h", 4); }, E::kChecks, nullptr},
      {"G1 G2 G3", "last/gruppe/m (line)", [](int in) { GivenWidths(in), AddLineLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "m", 3); }, E::kChecks, nullptr},
      {"G1 G2 G3", "last/gruppe/x (line)", [](int in) { GivenWidths(in), AddLineLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "x", -0.3); }, E::kChecks, nullptr},
      {"G1 G2 G3", "last/gruppe/y (line)", [](int in) { GivenWidths(in), AddLineLoad(in); },
       [](int in) { VAVIR_SetDouble(Nth(Under(in, "last"), "gruppe", 3), "y", 0.5); }, E::kChecks, nullptr},
      // Partial factors and the load-combination data.
      {"G1 G2", "teil/gep1 without passive resistance", nullptr, [](int in) { Set(in, "teil", "gep1", 1.5); },
       E::kShown, "Ohne Erdwiderstand vor der Sohle."},
      {"G3", "teil/gep1", nullptr, [](int in) { Set(in, "teil", "gep1", 1.5); }, E::kChecks, nullptr},
      {"G1 G2 G3", "teil/ggr1", given, [](int in) { Set(in, "teil", "ggr1", 1.5); }, E::kChecks, nullptr},
      {"G1 G2 G3", "teil/ggl1", given, [](int in) { Set(in, "teil", "ggl1", 1.2); }, E::kChecks, nullptr},
      {"G1 G2 G3", "teil/ggl2 in BS-P", nullptr, [](int in) { Set(in, "teil", "ggl2", 1.2); }, E::kNothing,
       "the factor of BS-T; the position's situation is BS-P, and the report prints only its column"},
      {"G1 G2 G3", "teil/ggl2 in BS-T", [](int in) { SetInt(in, "steu", "lastfall", 1); },
       [](int in) { Set(in, "teil", "ggl2", 1.2); }, E::kChecks, nullptr},
      {"G1 G2 G3", "teil/ggl3 without an accidental action", nullptr, [](int in) { Set(in, "teil", "ggl3", 1.2); },
       E::kNothing, "the factor of BS-A; the position has no accidental action"},
      {"G1 G2 G3", "teil/ggl3 with an accidental action",
       [](int in) {
         const int action = VAVIR_AddChildElement(Under(in, "lastUeberlagerung/einwirkungen"), "einwirkung");
         VAVIR_SetInt(action, "einw", 9);
         VAVIR_SetInt(action, "indexGruppe", 3);
       },
       [](int in) { Set(in, "teil", "ggl3", 1.2); }, E::kShown, "Außergewöhnliche Bemessungssituation nicht nachgewiesen"},
      {"G1 G2 G3", "lastUeberlagerung/einwirkungen/einwirkung/indexGruppe", given,
       [](int in) { VAVIR_SetInt(Nth(Under(in, "lastUeberlagerung/einwirkungen"), "einwirkung", 2), "indexGruppe", 0); },
       E::kChecks, nullptr},
      {"G1 G2 G3", "lastUeberlagerung/lastfaelle/lastfall/einw", given,
       [](int in) { VAVIR_SetInt(Nth(Under(in, "lastUeberlagerung/lastfaelle"), "lastfall", 1), "einw", 2); },
       E::kChecks, nullptr},
      {"G1 G2 G3", "lastUeberlagerung/results/result/regelUser", given,
       [](int in) {
         for (int r = VAVIR_FindFirstChild(Under(in, "lastUeberlagerung/results"), "result"); r;
              r = VAVIR_FindNextChild(r, "result")) {
           std::string rule = VAVIR_GetString(r, "regelUser");
           const size_t at = rule.find("1.50*(2)");
           if (at != std::string::npos) rule.replace(at, 8, "1.40*(2)");
           VAVIR_SetString(r, "regelUser", rule.c_str());
         }
       },
       E::kChecks, nullptr},
  };
  auto after = [](const std::string& text) {
    const size_t at = text.find("  Bodenmechanische Nachweise\n");
    return at == std::string::npos ? std::string() : text.substr(at);
  };
  for (const char* variant : {"G1", "G2", "G3"}) {
    std::map<void (*)(int), std::string> before;
    for (const InputRow& row : rows) {
      if (std::string(row.variants).find(variant) == std::string::npos) continue;
      SCOPED_TRACE(std::string(variant) + " " + row.input);
      auto report = [&](void (*change)(int)) {
        Load(variant);
        g_tableRoot = VAVIR_GetRootElement(doc_);
        if (row.setup) row.setup(Input());
        if (change) change(Input());
        KesuCalculate(doc_, 0);
        return PlainText(Report());
      };
      if (!before.count(row.setup)) before[row.setup] = report(nullptr);
      const std::string& old = before[row.setup];
      const std::string now = report(row.change);
      switch (row.effect) {
        case Effect::kChecks:
          EXPECT_TRUE(after(old) != after(now)) << "the checks do not change";
          if (row.says) {
            EXPECT_NE(std::string::npos, now.find(row.says)) << row.says;
          }
          break;
        case Effect::kShown:
          EXPECT_TRUE(old != now) << "the report does not change";
          EXPECT_NE(std::string::npos, now.find(row.says)) << row.says;
          break;
        case Effect::kChapter:
          EXPECT_NE(old.find(row.says) == std::string::npos, now.find(row.says) == std::string::npos) << row.says;
          break;
        case Effect::kNothing:
          EXPECT_TRUE(old == now) << "the report changes, though " << row.says;
          break;
      }
    }
  }
}


// The calculation's note on a concrete class below the minimum and the
// exposure chapter speak of the same class: the one the listed exposure
// classes give (the example's wall XC4 and XF1 under the German annex:
// C25/30, which the example stores as the dialog does); a stored "beton"
// that differs (the material dialog never updates it) is the input's.
TEST_F(KesuRtfTest, TheMinimumClassNoteAgreesWithTheExposureChapter) {
  struct Case {
    const char* what;
    const char* wall;  // the wall's concrete class and its fck
    const char* fck;
    int xa;              // XA of the wall
    const char* stored;  // the stored minimum, nullptr: the example's
    const char* note;    // the calculation's note, nullptr: none
    const char* chapter;
  };
  const Case cases[] = {
      {"C25/30 meets the classes' C25/30", "C25/30", "25", 0, nullptr, nullptr,
       "Mindestbetonfestigkeitsklasse aus den Expositionsklassen\tC25/30"},
      {"C20/25 below the classes' C25/30", "C20/25", "20", 0, nullptr,
       "Betonfestigkeitsklasse der Wand C20/25 liegt unter der Mindestfestigkeitsklasse der Expositionsklassen "
       "(C25/30).",
       "Mindestbetonfestigkeitsklasse aus den Expositionsklassen\tC25/30"},
      {"C30/37 as shipped", "C30/37", "30", 0, nullptr, nullptr,
       "Mindestbetonfestigkeitsklasse aus den Expositionsklassen\tC25/30"},
      // XA2 asks for fck 35 by DIN 1045-1 Table 3.
      {"XA2 above the stored class", "C30/37", "30", 2, nullptr,
       "Betonfestigkeitsklasse der Wand C30/37 liegt unter der Mindestfestigkeitsklasse der Expositionsklassen "
       "(C35/45).",
       "Mindestbetonfestigkeitsklasse (Eingabe; aus den Expositionsklassen folgt C35/45)\tC25/30"},
      {"an input's class above the classes'", "C30/37", "30", 0, "C35/45",
       "Betonfestigkeitsklasse der Wand C30/37 liegt unter der Mindestfestigkeitsklasse in der Eingabe (C35/45; sie "
       "folgt nicht aus den Expositionsklassen, deren Mindestfestigkeitsklasse C25/30 eingehalten ist).",
       "Mindestbetonfestigkeitsklasse (Eingabe; aus den Expositionsklassen folgt C25/30)\tC35/45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load("G1");
    OtherClass(Input(), "mate/beton_wand", c.wall, "fck", c.fck);
    VAVIR_SetInt(Under(Input(), "expositionsklassen/wand/expositionsKlassen"), "XA", c.xa);
    if (c.stored) VAVIR_SetString(Under(Input(), "expositionsklassen/wand"), "beton", c.stored);
    KesuCalculate(doc_, 0);
    const std::string text = PlainText(Report());
    EXPECT_EQ(std::string::npos, text.find("der Expositionsklassen (C30/37)"));
    if (c.note) {
      EXPECT_NE(std::string::npos, text.find(c.note)) << c.note;
    } else {
      EXPECT_EQ(std::string::npos, text.find("liegt unter der Mindestfestigkeitsklasse"));
    }
    EXPECT_NE(std::string::npos, text.find(c.chapter)) << c.chapter;
  }
}

// The shipped examples store what the exposure dialog stores: their
// reports call every exposure value the classes' own and never the input's
// against them.
TEST_F(KesuRtfTest, TheExamplesReportsTakeTheirExposureValuesFromTheClasses) {
  for (const char* variant : {"G1", "G2", "G3"}) {
    SCOPED_TRACE(variant);
    Load(variant);
    KesuCalculate(doc_, 0);
    const std::string text = PlainText(Report());
    for (const char* input : {"folgt nicht aus den Expositionsklassen", "Eingabe; aus den Expositionsklassen",
                              "Grenzwert in der Eingabe"}) {
      EXPECT_EQ(std::string::npos, text.find(input)) << input;
    }
    if (std::string(variant) == "G1") {
      for (const char* derived : {"Mindestbetonfestigkeitsklasse aus den Expositionsklassen\tC25/30",
                                  "Mindestbetonfestigkeitsklasse aus den Expositionsklassen\tC16/20",
                                  "Achsabstand der Bewehrung aus den Expositionsklassen a = cnom + ds/2\t4,6 cm",
                                  "Achsabstand der Bewehrung aus den Expositionsklassen a = cnom + ds/2\t4,2 cm"}) {
        EXPECT_NE(std::string::npos, text.find(derived)) << derived;
      }
    }
  }
}

// The crack width limit is the exposure classes' only where it is what the
// dialog derives from them (the example's foundation XC2: requirement 1,
// 0.3 mm); a stored one that differs is the input's, the derived beside it.
TEST_F(KesuRtfTest, TheExposureChapterCallsACrackWidthLimitTheClassesOnlyWhereItIsTheirs) {
  for (const auto& [stored, printed] : std::vector<std::pair<double, const char*>>{
           {0.3, "(Grenzwert der Expositionsklassen 0,30 mm)"},
           {0.4, "(Grenzwert in der Eingabe 0,40 mm; aus den Expositionsklassen folgt 0,30 mm)"}}) {
    SCOPED_TRACE(printed);
    Load("G1");
    VAVIR_SetDouble(Under(Input(), "expositionsklassen/fund"), "riss", stored);
    KesuCalculate(doc_, 0);
    const std::string text = PlainText(Report());
    const size_t from = text.find("Fundament\nBezeichnung\tWert");
    ASSERT_NE(std::string::npos, from);
    EXPECT_NE(std::string::npos, text.find(std::string("Rissbreite wk im Nachweis ") + printed, from)) << text.substr(from, 900);
  }
}

// The exposure dialog stores the bars' axis distance in cm; the chapter
// prints it and the nominal cover it implies with the estimated bar, and
// calls it the exposure classes' only where it is what the dialog derives
// from them, else the input's with the derived one beside it (the example's
// foundation XC2: (max(14, 20) + 15 + 14/2) / 10 = 4.2 cm; with 16 mm bars
// (20 + 15 + 8) / 10 = 4.3 cm; no bar estimated: 10 mm, as the dialog takes
// it, (20 + 15 + 5) / 10 = 4.0 cm).
TEST_F(KesuRtfTest, TheExposureChapterPrintsTheAxisDistanceTheDialogStores) {
  struct Case {
    const char* what;
    double axis, bar;  // cm, mm as stored
    const char* printed;
  };
  const Case cases[] = {
      {"the example's foundation", 4.2, 14,
       "Achsabstand der Bewehrung aus den Expositionsklassen a = cnom + ds/2\t4,2 cm\t\nBetondeckung cnom = a − ds/2 "
       "(geschätzter Stabdurchmesser ds = 14 mm)\t35 mm"},
      {"XC2 with 16 mm bars", 4.3, 16,
       "Achsabstand der Bewehrung aus den Expositionsklassen a = cnom + ds/2\t4,3 cm\t\nBetondeckung cnom = a − ds/2 "
       "(geschätzter Stabdurchmesser ds = 16 mm)\t35 mm"},
      {"no bar estimated", 4.0, 0,
       "Achsabstand der Bewehrung aus den Expositionsklassen a = cnom + ds/2\t4,0 cm\t\nBetondeckung cnom = a − ds/2 "
       "(geschätzter Stabdurchmesser ds = 10 mm)\t35 mm"},
      {"an axis distance the classes do not give", 5.7, 14,
       "Achsabstand der Bewehrung a = cnom + ds/2 (Eingabe; aus den Expositionsklassen folgt 4,2 cm)\t5,7 cm\t\n"
       "Betondeckung cnom = a − ds/2 (geschätzter Stabdurchmesser ds = 14 mm)\t50 mm"},
      {"none stored", 0, 14, "Achsabstand der Bewehrung aus den Expositionsklassen\tnicht angegeben"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load("G1");
    VAVIR_SetDouble(Under(Input(), "expositionsklassen/fund"), "cnom", c.axis);
    VAVIR_SetDouble(Under(Input(), "rissenachweis/fund"), "stabdurchmessergeschaetzt", c.bar);
    KesuCalculate(doc_, 0);
    const std::string text = PlainText(Report());
    const size_t from = text.find("Fundament\nBezeichnung\tWert");
    ASSERT_NE(std::string::npos, from);
    EXPECT_NE(std::string::npos, text.find(c.printed, from)) << c.printed;
    EXPECT_EQ(std::string::npos, text.find("Betondeckung cnom\t"));
  }
}

// A surcharge's share of the earth pressure is printed as what it is, the
// difference of two totals with the surcharges acting together, each total
// printed, so that the share follows from the printed figures (the formula
// "ΔEah = Σ Ka,i q Hi" gave 2.93 / 11.71 for G1 beside 2.53 / 10.58).
// By hand (ExamplePressure of the calculation's tests, the minimum on the
// whole vertical stress): G1's base plane (3.40 m) Eah = 22.803, with 2.5
// kN/m² 25.338, with 12.5 kN/m² 36.162 kN/m; G3's (3.01566 m) 18.389,
// 20.569 and 29.979 kN/m.
TEST_F(KesuRtfTest, TheSurchargesEarthPressureFollowsFromThePrintedTotals) {
  struct Case {
    const char* variant;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"G1",
       {"Erddruck aus Boden, horizontal\tEah = ∫ eah dz\t22,803 kN/m",
        "Erddruck aus Boden und Auflasten bis (1: ständig), Σq = 2,50 kN/m², horizontal\tEah(Σq = 2,50) = ∫ eah "
        "dz\t25,338 kN/m",
        "Erddruck aus Auflast (1: ständig)\tΔEah = Eah(Σq = 2,50) − Eah\t2,535 kN/m",
        "Erddruck aus Boden und Auflasten bis (2: veränderlich), Σq = 12,50 kN/m², horizontal\tEah(Σq = 12,50) = ∫ "
        "eah dz\t36,162 kN/m",
        "Erddruck aus Auflast (2: veränderlich)\tΔEah = Eah(Σq = 12,50) − Eah(Σq = 2,50)\t10,824 kN/m",
        // The levers from the moments of the totals about the base: (32,181
        // − 28,084) / 2,535 = 1,616 and (49,530 − 32,181) / 10,824 = 1,603.
        "Erddruck aus Boden: Moment um die Sohle\tME = Eah zE\t28,084 kNm/m",
        "Erddruck bis (1: ständig): Moment um die Sohle\tME(Σq = 2,50) = ∫ eah (H − z) dz\t32,181 kNm/m",
        "Erddruck aus Auflast (1: ständig): Hebelarm über der Sohle\tzq = (ME(Σq = 2,50) − ME) / ΔEah\t1,616 m",
        "Erddruck bis (2: veränderlich): Moment um die Sohle\tME(Σq = 12,50) = ∫ eah (H − z) dz\t49,530 kNm/m",
        "Erddruck aus Auflast (2: veränderlich): Hebelarm über der Sohle\tzq = (ME(Σq = 12,50) − ME(Σq = 2,50)) / "
        "ΔEah\t1,603 m"}},
      {"G3",
       {"Erddruck aus Boden, horizontal\tEah = ∫ eah dz\t18,389 kN/m",
        "Erddruck aus Boden und Auflasten bis (1: ständig), Σq = 2,50 kN/m², horizontal\tEah(Σq = 2,50) = ∫ eah "
        "dz\t20,569 kN/m",
        "Erddruck aus Auflast (1: ständig)\tΔEah = Eah(Σq = 2,50) − Eah\t2,181 kN/m",
        "Erddruck aus Boden und Auflasten bis (2: veränderlich), Σq = 12,50 kN/m², horizontal\tEah(Σq = 12,50) = ∫ "
        "eah dz\t29,979 kN/m",
        "Erddruck aus Auflast (2: veränderlich)\tΔEah = Eah(Σq = 12,50) − Eah(Σq = 2,50)\t9,409 kN/m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    Load(c.variant);
    KesuCalculate(doc_, 0);
    const std::string text = PlainText(Report());
    for (const std::string& row : c.rows) EXPECT_NE(std::string::npos, text.find(row)) << row;
    EXPECT_EQ(std::string::npos, text.find("Ka,i q Hi"));
    EXPECT_EQ(std::string::npos, text.find("ΔEah = Ka q H"));
  }
}

// The earth-pressure chapter gives the minimum earth pressure's coefficient
// per cohesive layer and where it governs, for the soil alone and for each
// total of the surcharges acting together (the minimum holds for the whole
// vertical stress): the example's silt (c = 5 kN/m²) meets its minimum at
// sigma'v + Σq = 6.068 / (0.36821 - 0.21744) = 40.25 kN/m² (ExamplePressure
// of the calculation's tests), on the base's plane from its top at 1.20 m
// down to 2.0 + (40.245 - 36.8) / 9 = 2.38 m without a surcharge, to 2.0 +
// (37.745 - 36.8) / 9 = 2.10 m with 2.5 kN/m² and to 1.2 + (27.745 - 21.6)
// / 19 = 1.52 m with 12.5 kN/m²; a stiff clay behind the whole G1 wall (phi
// 22.5°, c = 10 kN/m², gamma 19, buoyant 9, water 2.0 m below the crown)
// meets it at 13.364 / (0.44646 - 0.21744) = 58.35 kN/m²: without a
// surcharge and with 2.5 kN/m² not above the foot of the plane (38 + 9 1.4
// = 50.6 at 3.4 m), with 12.5 kN/m² at 2.0 + (45.85 - 38) / 9 = 2.87 m.
TEST_F(KesuRtfTest, TheEarthPressureChapterSaysWhereTheMinimumGoverns) {
  struct Case {
    const char* what;
    bool clay;
    std::vector<const char*> printed;
  };
  const Case cases[] = {
      {"the example", false,
       {"Schicht 2 (Boden ohne Auflasten): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von z = 1,20 m bis "
        "z = 2,38 m unter der Oberkante der Erddruckebene, darunter eah = Ka σ'v − 2 c √Ka.",
        "Schicht 2 (Boden und Auflasten, Σq = 2,50 kN/m²): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von "
        "z = 1,20 m bis z = 2,10 m unter der Oberkante der Erddruckebene, darunter eah = Ka σ'v − 2 c √Ka.",
        "Schicht 2 (Boden und Auflasten, Σq = 12,50 kN/m²): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von "
        "z = 1,20 m bis z = 1,52 m unter der Oberkante der Erddruckebene, darunter eah = Ka σ'v − 2 c √Ka."}},
      {"stiff clay", true,
       {"Schicht 1 (Boden ohne Auflasten): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von z = 0,00 m bis "
        "z = 1,20 m unter der Oberkante der Erddruckebene.",
        "Schicht 2 (Boden und Auflasten, Σq = 2,50 kN/m²): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von "
        "z = 1,20 m bis z = 3,40 m unter der Oberkante der Erddruckebene.",
        "Schicht 2 (Boden und Auflasten, Σq = 12,50 kN/m²): der Mindesterddruck eah,min = Ka,min σ'v ist maßgebend von "
        "z = 1,20 m bis z = 2,87 m unter der Oberkante der Erddruckebene, darunter eah = Ka σ'v − 2 c √Ka."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load("G1");
    if (c.clay) {
      for (int l = VAVIR_FindFirstChild(Under(Input(), "bowa"), "bowagruppe"); l; l = VAVIR_FindNextChild(l, "bowagruppe")) {
        VAVIR_SetDouble(l, "gamma", 19);
        VAVIR_SetDouble(l, "gamma_feucht", 9);
        VAVIR_SetDouble(l, "phi", 22.5);
        VAVIR_SetDouble(l, "coh", 10);
      }
    }
    KesuCalculate(doc_, 0);
    const std::string text = PlainText(Report());
    const size_t from = text.find("Erddruckbeiwerte und Wasserstände");
    ASSERT_NE(std::string::npos, from);
    for (const char* printed : c.printed) EXPECT_NE(std::string::npos, text.find(printed, from)) << printed;
    EXPECT_NE(std::string::npos, text.find("Beiwert des Mindesterddrucks (bindiger Boden, Ersatzreibungswinkel 40°, "
                                           "ohne Kohäsion)\tKa,min = Ka(φ = 40°)\t0,217",
                                           from));
    EXPECT_NE(std::string::npos, text.find("bei bindigem Boden nicht unter dem Mindesterddruck nach DIN 4085"));
    EXPECT_EQ(std::string::npos, text.find("Verdichtungserddruck und Mindesterddruck"));
  }
}

}  // namespace
