// The writing routines of the RTF writing library: one document at a time,
// built from the printout template and the callers' RTF fragments.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RichText.h"
#include "RtfWriter.h"
#include "ZODEDUR.h"
#include "kesufile.h"
#include "kesupath.h"
#include "kesuroot.h"
#include "shlobj.h"

namespace {

// The formats the writer resets to between fragments: the normal style and
// heading 1 to 9 as the template's style sheet defines them.
constexpr const char* kNormal = "\\s0\\f0\\fs20";
// Entry i belongs to style i + 1. The numbers after \s must match the style sheet, and \fs counts
// half points, so \fs32 is 16 point.
constexpr const char* kHeadings[9] = {
    "\\s1\\sb240\\sa60\\keepn\\b\\f0\\fs32", "\\s2\\sb240\\sa60\\keepn\\b\\f0\\fs28",
    "\\s3\\sb240\\sa60\\keepn\\b\\f0\\fs26", "\\s4\\sb240\\sa60\\keepn\\b\\f0\\fs24",
    "\\s5\\sb240\\sa60\\b\\f0\\fs22",        "\\s6\\sb240\\sa60\\b\\f0\\fs20",
    "\\s7\\sb240\\sa60\\f0\\fs20",           "\\s8\\sb240\\sa60\\i\\f0\\fs20",
    "\\s9\\sb240\\sa60\\i\\f0\\fs18"};

// The built-in template: the tables every printout relies on, an A4 page,
// the page header and the footer with the page number. The template shipped
// with the program is the same text.
std::string BuiltInTemplate() {
  // The colour table opens with an empty entry, the automatic colour 0, which is why black is
  // number 1. The words between dollar signs are placeholders that Document::Open fills in.
  std::string t =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\froman\\fcharset0 Times New Roman;}}\r\n"
      "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red7\\green13\\blue255;}\r\n"
      "{\\stylesheet{";
  t += kNormal;
  t += " Normal;}";
  // Style definitions and paragraphs use the same strings, so a heading looks the same whether a
  // reader follows its style number or its explicit control words.
  for (int i = 0; i < 9; ++i) {
    t += "{";
    t += kHeadings[i];
    t += "\\sbasedon0\\snext0 heading " + std::to_string(i + 1) + ";}";
  }
  // Sizes are in twips. The right tab of the header stands at the text width, 11906 - 1417 - 1134
  // = 9355, so the version ends at the right margin; a change of margins has to move it too.
  t += "}\r\n"
       "\\paperw11906\\paperh16838\\margl1417\\margr1134\\margt1417\\margb1134\\headery567\\footery567\r\n"
       "{\\header\\pard\\plain\\s0\\tqr\\tx9355\\f0\\fs16 $KESU_NAME$ $KESU_TITEL$\\tab $KESU_VERSION$\\par\r\n"
       "$KESU_CUSTOMERS$}\r\n"
       "{\\footer\\pard\\plain\\s0\\qc\\f0\\fs16 - \\chpgn  -\\par\r\n"
       "}\r\n"
       "}\r\n";
  return t;
}

// cm to twips.
int Twips(double cm) { return static_cast<int>(std::lround(cm * 1440.0 / 2.54)); }

// `ok` tells whether the file could be opened, which sets an empty file apart from a missing one.
// Binary mode keeps CR LF and picture bytes as they are.
std::string ReadWholeFile(const std::string& nativePath, bool* ok) {
  std::ifstream in(nativePath, std::ios::binary);
  *ok = static_cast<bool>(in);
  if (!*ok) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` itself is
  // not replaced again without end. `from` must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A setting that is missing and one stored as empty text both give "". The buffer limits the value
// to 1023 bytes.
std::string Setting(const char* name) {
  char buffer[1024] = {};
  const std::string command = std::string("gets/") + name;
  return ZODEDUR_Command(command.c_str(), buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// The printout template: everything of it but its closing brace.
std::string TemplatePrologue() {
  // The first usable file wins, in the order of this list: the stored setting, the common data
  // folder, the program root.
  std::vector<std::string> candidates;
  const std::string stored = Setting("Vorlage");
  if (!stored.empty()) candidates.push_back(KesuToNativePath(stored.c_str()));
  char common[MAX_PATH + 1] = {};
  if (SHGetFolderPathA(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, common) == S_OK) {
    candidates.push_back(KesuToNativePath((std::string(common) + "\\zux\\Standard Vorlage.rtf").c_str()));
  }
  // Without the suite's data folder the installation root serves, as for
  // every other data file of the program.
  candidates.push_back(KesuProgramRoot() + "/Standard Vorlage.rtf");
  std::string text;
  for (const std::string& path : candidates) {
    bool ok = false;
    text = ReadWholeFile(path, &ok);
    // A candidate counts only if it starts as RTF and has a closing brace to cut at. A rejected
    // one is cleared, so that after the last candidate an empty text means that none was usable.
    if (ok && text.compare(0, 5, "{\\rtf") == 0 && text.rfind('}') != std::string::npos) break;
    text.clear();
  }
  if (text.empty()) text = BuiltInTemplate();
  // Cutting at the last closing brace leaves the outer group open for the text added later;
  // Document::Close writes the brace again. The search cannot fail here, as both sources are known
  // to contain one.
  text.erase(text.rfind('}'));
  return text;
}

// Reads the picture's kind and own size from its first bytes; false for a
// file of another kind or one cut short.
uint32_t Le32(const std::string& b, size_t at) {
  // The cast to unsigned char matters where char is signed: a byte such as 0xFF would otherwise
  // widen to 0xFFFFFFFF and overwrite the higher bytes. There is no bounds check, so callers
  // compare the length first.
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint32_t Be16(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1]));
}
uint32_t Be32(const std::string& b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

// Tries each kind by its signature, after making sure that the fixed fields it reads lie inside
// the data. When the answer is false, `pic` has not been touched.
bool RecognisePicture(const std::string& bytes, richtext::Picture& pic) {
  const size_t n = bytes.size();
  if (n >= 44 && Le32(bytes, 0) == 1 && Le32(bytes, 40) == 0x464D4520) {  // " EMF"
    pic.kind = richtext::PictureKind::Emf;
    // The frame, in hundredths of a millimetre.
    pic.width = static_cast<int>(Le32(bytes, 32)) - static_cast<int>(Le32(bytes, 24));
    // The fields are signed and the frame need not start at 0: a top of -50 and a bottom of 450
    // give 500, which is 5 mm.
    pic.height = static_cast<int>(Le32(bytes, 36)) - static_cast<int>(Le32(bytes, 28));
    pic.data = bytes;
    return true;
  }
  // 26 bytes are the 14 of the file header and the 12 of the smallest info header. The size field
  // at offset 14 then tells which info header follows.
  if (n >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
    const uint32_t infoSize = Le32(bytes, 14);
    if (infoSize == 12) {
      // The short header holds width and height as 16-bit values side by side, read here as one
      // word: 0x00C80064 is 100 wide and 200 high.
      pic.width = static_cast<int>(Le32(bytes, 18) & 0xFFFF);
      pic.height = static_cast<int>(Le32(bytes, 18) >> 16);
    } else if (infoSize >= 40 && n >= 14 + static_cast<size_t>(infoSize)) {
      pic.width = static_cast<int>(Le32(bytes, 18));
      // A negative height marks a bitmap stored from the top row down; the size is its absolute
      // value.
      pic.height = std::abs(static_cast<int>(Le32(bytes, 22)));
    } else {
      return false;
    }
    pic.kind = richtext::PictureKind::Dib;
    pic.kindParam = 0;
    pic.data = bytes.substr(14);  // without the file header
    return true;
  }
  static const char kPng[] = "\x89PNG\r\n\x1a\n";
  // The signature takes 8 bytes, and the length and type of the first chunk another 8, so width
  // and height stand at 16 and 20, high byte first.
  if (n >= 24 && bytes.compare(0, 8, kPng, 8) == 0) {
    pic.kind = richtext::PictureKind::Png;
    pic.width = static_cast<int>(Be32(bytes, 16));
    pic.height = static_cast<int>(Be32(bytes, 20));
    pic.data = bytes;
    return true;
  }
  if (n >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
      static_cast<unsigned char>(bytes[2]) == 0xFF) {
    pic.kind = richtext::PictureKind::Jpeg;
    // The size is in the first start-of-frame segment.
    for (size_t at = 2; at + 9 <= n && static_cast<unsigned char>(bytes[at]) == 0xFF;) {
      const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
      // 0xC0 to 0xCF are start-of-frame markers except for 0xC4, 0xC8 and 0xCC, which have other
      // uses and carry no picture size.
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        // Behind the marker come two bytes of length and one of sample precision, then height
        // before width. The loop condition at + 9 <= n covers the last byte read here.
        pic.height = static_cast<int>(Be16(bytes, at + 5));
        pic.width = static_cast<int>(Be16(bytes, at + 7));
        break;
      }
      // The length counts its own two bytes but not the marker's. A segment at 2 with length 16 is
      // followed by the next one at 2 + 2 + 16 = 20.
      at += 2 + Be16(bytes, at + 2);
    }
    pic.data = bytes;
    return true;
  }
  return false;
}

// Builds the document in memory as one growing string whose outer group stays open from Open to
// Close. Except for Open and Close, which set it, the methods do not look at open_; the exported
// functions ask IsOpen before they call them.
class Document {
 public:
  void Open(const std::string& path, int firstPage, const char* header) {
    *this = Document();
    open_ = true;
    path_ = path;
    std::string name, title, version;
    bool logo = true;
    // Items up to the first empty one; bounded, so that a block without its
    // ending cannot run on.
    for (int item = 0; header != nullptr && *header != '\0' && item < 16; ++item) {
      // The length limit goes with the item limit in the loop: at most 16 items of at most 4096
      // bytes are read.
      const std::string text(header, strnlen(header, 4096));
      if (text == "nologo") logo = false;
      // The name is RTF already and goes in unchanged, while title and version are plain text and
      // have to be escaped.
      if (text.compare(0, 5, "Name=") == 0) name = text.substr(5);
      if (text.compare(0, 6, "Titel=") == 0) title = richtext::RtfEscape(text.substr(6));
      if (text.compare(0, 8, "Version=") == 0) version = richtext::RtfEscape(text.substr(8));
      header += text.size() + 1;
    }
    (void)logo;  // the writer prints no logo of its own either way
    std::string customers;
    for (int i = 0; i < 5; ++i) {
      const std::string line = Setting(("Customer" + std::to_string(i)).c_str());
      // \fs16 follows the normal format and overrides its \fs20, as the later control word counts.
      // Empty settings give no line.
      if (!line.empty()) customers += std::string("\\pard\\plain") + kNormal + "\\fs16 " + richtext::RtfEscape(line) + "\\par\r\n";
    }
    out_ = TemplatePrologue();
    ReplaceAll(out_, "$KESU_NAME$", name);
    ReplaceAll(out_, "$KESU_TITEL$", title);
    ReplaceAll(out_, "$KESU_VERSION$", version);
    // Without customer lines the placeholder is replaced by nothing, so it does not show up in the
    // printed header.
    ReplaceAll(out_, "$KESU_CUSTOMERS$", customers);
    out_ += "\\pgnstarts" + std::to_string(firstPage < 1 ? 1 : firstPage) + "\\pgnrestart\\viewkind4\\uc1\r\n";
  }
  bool IsOpen() const { return open_; }

  // Replaces the group "{keyword ...}" of the prologue by "{" + table.
  void ReplaceTable(const char* keyword, const char* table) {
    if (table == nullptr || *table == '\0') return;
    // The first match is taken. The prologue stands at the front of out_, so its table is found
    // before anything a caller has added.
    const size_t at = out_.find(std::string("{") + keyword);
    if (at == std::string::npos) return;
    // Finds the brace that closes the group by counting depth. The character after a backslash is
    // skipped, so that the escaped braces \{ and \} do not count.
    int depth = 0;
    size_t end = at;
    for (; end < out_.size(); ++end) {
      if (out_[end] == '\\') {
        ++end;
        continue;
      }
      if (out_[end] == '{') ++depth;
      if (out_[end] == '}' && --depth == 0) break;
    }
    // A group that never closes is left alone.
    if (end >= out_.size()) return;
    // The opening brace stays, and the closing one is replaced too, because `table` brings its
    // own. With at = 10 and end = 50, the 40 characters 11 to 50 go.
    out_.replace(at + 1, end - at, table);
  }

  void AddRtf(const char* rtf) {
    EndTable();
    out_ += rtf;
  }

  void AddParagraph(const char* format, const char* rtf) {
    EndTable();
    // The blank ends the last control word. Without it a text starting with a digit would change
    // the format: "\fs20" and "5" would read as \fs205.
    out_ += std::string("\\pard\\plain") + format + " " + rtf + "\\par\r\n";
  }

  void BeginTable(int columns, const double* widths) {
    EndTable();
    // Without columns no table opens, and the cells that follow become normal paragraphs.
    if (columns < 1) return;
    table_ = true;
    cell_ = 0;
    rowDef_ = "\\trowd\\trgaph70\\trleft0";
    int right = 0;
    for (int i = 0; i < columns; ++i) {
      // \cellx wants the right edge of each cell, not its width, so the widths add up: 2 cm and 3
      // cm give 1134 and 1134 + 1701 = 2835. Without widths each column gets 5 cm.
      right += Twips(widths != nullptr ? widths[i] : 5.0);
      rowDef_ += "\\cellx" + std::to_string(right);
    }
    columns_ = columns;
  }

  void AddCell(const char* rtf) {
    if (!table_) {
      AddParagraph(kNormal, rtf);
      return;
    }
    // The row definition goes out with the first cell of a row, so a table that never gets a cell
    // leaves nothing in the document.
    if (cell_ == 0) out_ += rowDef_;
    out_ += std::string("\\pard\\intbl\\plain") + kNormal + " " + rtf + "\\cell";
    if (++cell_ == columns_) EndRow();
  }

  void EndTable() {
    if (!table_) return;
    // A short last row gets its missing cells; the last one ends the row.
    for (int missing = cell_ > 0 ? columns_ - cell_ : 0; missing > 0; --missing) AddCell("");
    // Cleared only after the padding, since AddCell would otherwise write the empty cells as
    // paragraphs. With 3 columns and one cell in the last row, two empty cells follow, and the
    // second ends the row.
    table_ = false;
  }

  bool AddPicture(const std::string& nativePath, double widthCm, double heightCm) {
    bool ok = false;
    const std::string bytes = ReadWholeFile(nativePath, &ok);
    auto pic = std::make_shared<richtext::Picture>();
    // Reading and recognising come before any change to the document, so a failure leaves it as it
    // was, with an open table still open.
    if (!ok || !RecognisePicture(bytes, *pic)) return false;
    // The printed size comes from the caller alone; the picture's own size, found by
    // RecognisePicture, does not limit it.
    pic->goalWidth = Twips(widthCm);
    pic->goalHeight = Twips(heightCm);
    // The picture's group comes from the shared writer: a story of one
    // paragraph holding it, whose body is cut out of the written stream.
    richtext::Story story;
    story.AppendPicture(pic, 0);
    story.Normalize();
    const std::string written = richtext::WriteRtf(story, false);
    const size_t start = written.find("{\\pict");
    const size_t end = start == std::string::npos ? start : written.find("\r\n}", start);
    if (end == std::string::npos) return false;
    EndTable();
    // The cut runs from "{\pict" through the closing brace; the 3 takes in the CR, the LF and the
    // brace that were searched for.
    out_ += std::string("\\pard\\plain") + kNormal + " " + written.substr(start, end + 3 - start) + "\\par\r\n";
    return true;
  }

  bool Close() {
    EndTable();
    out_ += "}\r\n";
    // The document counts as closed even if writing fails afterwards, so a second ZODEDUR_Close
    // answers FALSE without trying again.
    open_ = false;
    if (path_.empty()) return false;
    // Whole or not at all, never through a link or over a write-protected file.
    return KesuWriteFile(KesuToNativePath(path_.c_str()), out_) == 0;
  }

 private:
  void EndRow() {
    out_ += "\\row\r\n";
    // Back at 0, the next AddCell starts a new row with the definition in rowDef_.
    cell_ = 0;
  }

  bool open_ = false;
  std::string path_;
  std::string out_;
  bool table_ = false;
  int columns_ = 0;
  // Cells already written in the current row. Between calls it stays below columns_, because a
  // full row is ended at once.
  int cell_ = 0;
  std::string rowDef_;
};

Document& TheDocument() {
  static Document document;
  return document;
}

// Kept apart from the Document, which Open replaces by a fresh one. The name therefore serves
// several documents, until it is set anew or ZODEDUR_Reset clears it.
std::string& FileName() {
  static std::string name;
  return name;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) BOOL ZODEDUR_Open(const char* path, int reserved1, int reserved2,
                                                         int firstPage, const char* header) {
  (void)reserved1;
  (void)reserved2;
  // If neither a path nor a stored name is given, the document can still be filled, but
  // ZODEDUR_Close then answers FALSE and writes nothing.
  TheDocument().Open(path != nullptr && *path != '\0' ? std::string(path) : FileName(), firstPage, header);
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_Close(int reserved) {
  (void)reserved;
  if (!TheDocument().IsOpen()) return FALSE;
  return TheDocument().Close() ? TRUE : FALSE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_AddRtf(const char* rtf) {
  // The answer is TRUE even if nothing is open or `rtf` is NULL; the call then adds nothing.
  if (TheDocument().IsOpen() && rtf != nullptr) TheDocument().AddRtf(rtf);
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_AddStyledText(int style, const char* rtf) {
  if (!TheDocument().IsOpen()) return TRUE;
  // Style -2 gives index 0 and -10 index 8. Values outside that range, such as -1 or 0, take the
  // normal format.
  const char* format = style <= -2 && style >= -10 ? kHeadings[-style - 2] : kNormal;
  TheDocument().AddParagraph(format, rtf != nullptr ? rtf : "");
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_AddPicture(const char* path, int reserved, double widthCm,
                                                               double heightCm) {
  (void)reserved;
  if (!TheDocument().IsOpen() || path == nullptr) return FALSE;
  return TheDocument().AddPicture(KesuToNativePath(path), widthCm, heightCm) ? TRUE : FALSE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_BeginTable(int columns, const double* widthsCm) {
  if (TheDocument().IsOpen()) TheDocument().BeginTable(columns, widthsCm);
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_SetHeaderRow(const void* style) {
  (void)style;  // the tables of the printouts have no header-row style
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_EndTable(void) {
  if (TheDocument().IsOpen()) TheDocument().EndTable();
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_AddText(const char* rtf) {
  // NULL counts as empty text and still fills a cell, so the following texts stay in their
  // columns.
  if (TheDocument().IsOpen()) TheDocument().AddCell(rtf != nullptr ? rtf : "");
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_Reset(void) {
  TheDocument() = Document();
  FileName().clear();
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_SetFileName(const char* reserved, const char* path) {
  (void)reserved;
  // Takes effect at the next ZODEDUR_Open without a path; a document already open keeps the path
  // it was given.
  FileName() = path != nullptr ? path : "";
  return TRUE;
}

__attribute__((visibility("default"))) BOOL ZODEDUR_SetHeaderTables(const char* colours, const char* fonts,
                                                                   const char* styles) {
  if (!TheDocument().IsOpen()) return FALSE;
  // Only the tables change, not the numbers in the text. The writer goes on using \f0 and \s0 to
  // \s9, so the new fonts and styles need entries for these.
  TheDocument().ReplaceTable("\\colortbl", colours);
  TheDocument().ReplaceTable("\\fonttbl", fonts);
  TheDocument().ReplaceTable("\\stylesheet", styles);
  return TRUE;
}

}  // extern "C"
