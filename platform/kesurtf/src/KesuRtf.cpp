#include "KesuRtf.h"


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExpoRules.h"
#include "KesuRtfExposure.h"
#include "KesuRtfPictures.h"
#include "VAVIR.h"
#include "kesufile.h"
#include "kesupath.h"
#include "kesuroot.h"
#include "msgbox.h"
#include "windows.h"

namespace {

// ---------------------------------------------------------------------------
// RTF text

// UTF-8 text as RTF: the control characters escaped, line breaks as \line,
// everything beyond ASCII as \uN? (UTF-16 units, signed).
std::string Escape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t code = c;
    size_t length = 1;
    if (c >= 0xF0 && i + 3 < text.size()) {
      code = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
      length = 4;
    } else if (c >= 0xE0 && i + 2 < text.size()) {
      code = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
      length = 3;
    } else if (c >= 0xC0 && i + 1 < text.size()) {
      code = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      length = 2;
    } else if (c >= 0x80) {
      code = '?';  // a stray byte of broken UTF-8
    }
    i += length;
    if (code == '\\' || code == '{' || code == '}') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\n') {
      out += "\\line ";
    } else if (code == '\t') {
      out += "\\tab ";
    } else if (code < 0x20) {
      // other control characters are left out
    } else if (code < 0x80) {
      out += static_cast<char>(code);
    } else {
      auto unit = [&out](uint32_t u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
      if (code >= 0x10000) {
        code -= 0x10000;
        unit(0xD800 + (code >> 10));
        unit(0xDC00 + (code & 0x3FF));
      } else {
        unit(code);
      }
    }
  }
  return out;
}

// A number in German notation: decimal comma, no thousands separator.
std::string German(double value, int digits) {
  if (!std::isfinite(value)) return "–";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(digits, 0, 6), value);
  std::string text = buffer;
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0,00"
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// A result value with the precision it deserves: the digits asked for, at
// most one behind a number of three places or more, and none when they are
// zero ("400 kN/m²", not "400,00 kN/m²"; "355,7 kN/m²").
std::string Sensible(double value, int digits) {
  if (std::fabs(value) >= 100.0) digits = std::min(digits, 1);
  std::string text = German(value, digits);
  const size_t comma = text.find(',');
  if (comma == std::string::npos || std::fabs(value) < 100.0) return text;
  if (text.find_first_not_of('0', comma + 1) == std::string::npos) text.erase(comma);
  return text;
}

// A value and its unit; degrees follow the number without a space.
std::string WithUnit(const std::string& number, const std::string& unit) {
  if (unit.empty()) return number;
  return unit == "°" ? number + unit : number + " " + unit;
}
std::string WithUnit(double value, int digits, const std::string& unit) { return WithUnit(German(value, digits), unit); }

// Text of the calculation and of the combination rules as printed: the
// decimal points of numbers become commas and the factor sign '*' after a
// number a middle dot ("1.35*(1) + 1.50*(2)" -> "1,35 · (1) + 1,50 · (2)").
// What only looks like a number stays: dates and versions with more than
// one point ("15.01.2026"), references to tables, expressions and clauses
// ("Tabelle 7.2N", "Gl. 6.10", "A1.2", "7.7.DE"), and a star that is part of a
// symbol ("ds*").
std::string GermanText(const std::string& text, bool factorSigns = true) {
  std::string out;
  auto digit = [&text](size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; };
  auto letter = [&text](size_t i) { return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0; };
  auto after = [&text](size_t start, const char* word) {
    const size_t n = std::strlen(word);
    return start >= n && text.compare(start - n, n, word) == 0;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && i > 0 && digit(i - 1) && digit(i + 1)) {
      size_t start = i;
      while (start > 0 && digit(start - 1)) --start;
      size_t end = i + 1;
      while (digit(end)) ++end;
      const bool dotted = (start > 0 && text[start - 1] == '.') || (end < text.size() && text[end] == '.' && digit(end + 1));
      const bool reference = (start > 0 && letter(start - 1)) || letter(end) ||
                             (end < text.size() && text[end] == '.' && letter(end + 1)) || after(start, "Tabelle ") ||
                             after(start, "Tab. ") || after(start, "Gl. ") || after(start, "Gleichung ") ||
                             after(start, "Abschnitt ") || after(start, "Bild ") || after(start, "Version ");
      out += dotted || reference ? '.' : ',';
    } else if (factorSigns && c == '*' && !out.empty() &&
               std::isdigit(static_cast<unsigned char>(out[out.find_last_not_of(' ') == std::string::npos
                                                               ? 0
                                                               : out.find_last_not_of(' ')]))) {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += " \xc2\xb7 ";
      while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The text runs of an RTF body with their numbers in German notation
// (control words, hexadecimal and Unicode escapes stay as they are).
std::string GermanRtf(const std::string& rtf) {
  std::string out, run;
  auto flush = [&] {
    out += GermanText(run, false);
    run.clear();
  };
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\' && i + 1 < rtf.size()) {
      flush();
      size_t j = i + 1;
      if (std::isalpha(static_cast<unsigned char>(rtf[j]))) {
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
        if (j < rtf.size() && rtf[j] == '-') ++j;
        while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) ++j;
        if (j < rtf.size() && rtf[j] == ' ') ++j;
      } else if (rtf[j] == '\'') {
        j = std::min(rtf.size(), j + 3);
      } else {
        ++j;
      }
      out.append(rtf, i, j - i);
      i = j - 1;
    } else if (c == '{' || c == '}') {
      flush();
      out += c;
    } else {
      run += c;
    }
  }
  flush();
  return out;
}

// The A4 page's text width (twips) with the margins of the header.
constexpr int kTextWidth = 11906 - 1417 - 1134;

// Tables are kept on one page with what leads to them; a longer table is
// set as pieces of this many rows, each whole and with the heading row, so
// that a page never starts with rows whose heading stands on the page
// before (word processors do not all repeat heading rows).
constexpr size_t kTablePiece = 25;

// The output text, written in reading order. Headings and the lines that
// lead to a table keep with what follows; table rows never split.
class Writer {
 public:
  void Raw(const std::string& rtf) { m_out += rtf; }
  void Chapter(const std::string& text) {
    ++m_chapter;
    m_section = 0;
    m_out += "{\\pard\\keepn\\sb360\\sa120\\b\\fs28 " + std::to_string(m_chapter) + "  " + Escape(text) + "\\par}\n";
  }
  void Section(const std::string& text) {
    m_out += "{\\pard\\keepn\\sb200\\sa80\\b\\fs22 " + NextSection() + "  " + Escape(text) + "\\par}\n";
  }
  // The number of the next section ("2.3"), counted as taken.
  std::string NextSection() {
    ++m_section;
    return std::to_string(m_chapter) + "." + std::to_string(m_section);
  }
  void Heading(const std::string& text) { m_out += "{\\pard\\keepn\\sb160\\sa60\\b\\fs20 " + Escape(text) + "\\par}\n"; }
  void Text(const std::string& text) { m_out += "{\\pard\\sa60\\fs20 " + Escape(text) + "\\par}\n"; }
  // A line that introduces what follows and stays on its page.
  void Lead(const std::string& text) { m_out += "{\\pard\\keepn\\sa60\\fs20 " + Escape(text) + "\\par}\n"; }
  void Bold(const std::string& text) { m_out += "{\\pard\\sb120\\sa60\\b\\fs20 " + Escape(text) + "\\par}\n"; }
  void Italic(const std::string& text) { m_out += "{\\pard\\sa60\\i\\fs20 " + Escape(text) + "\\par}\n"; }
  // A table row; `widths` in per cent of the text width, `right` aligns
  // the columns from that index on to the right; `keep` keeps the row on
  // the page of the next one.
  void Row(const std::vector<std::string>& cells, const std::vector<int>& widths, bool header = false,
           size_t right = 99, bool keep = false) {
    std::string row = "\\trowd\\trgaph70\\trleft0\\trkeep";
    if (header) row += "\\trhdr";
    int edge = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      edge += kTextWidth * (i < widths.size() ? widths[i] : 10) / 100;
      row += "\\clbrdrb\\brdrs\\brdrw" + std::string(header ? "15" : "5") + "\\brdrcf2\\cellx" + std::to_string(edge);
    }
    row += "\n";
    for (size_t i = 0; i < cells.size(); ++i) {
      row += "\\pard\\intbl" + std::string(keep || header ? "\\keepn" : "") + (i >= right ? "\\qr" : "\\ql") +
             (header ? "\\b" : "") + "\\fs18 " + Escape(cells[i]) + (header ? "\\b0" : "") + "\\cell ";
    }
    m_out += row + "\\row\n";
  }
  void EndTable() { m_out += "\\pard\\sa60\\fs20\\par\n"; }
  const std::string& Text() const { return m_out; }

 private:
  std::string m_out;
  int m_chapter = 0;
  int m_section = 0;
};

// ---------------------------------------------------------------------------
// Document access

int Child(int element, const char* path) {
  std::string rest(path);
  while (element && !rest.empty()) {
    const size_t slash = rest.find('/');
    element = VAVIR_FindFirstChild(element, rest.substr(0, slash).c_str());
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
  }
  return element;
}

std::string Str(int element, const char* name) { return element ? VAVIR_GetString(element, name) : ""; }
double Dbl(int element, const char* name) { return element ? VAVIR_GetDouble(element, name) : 0.0; }
int Int(int element, const char* name) { return element ? VAVIR_GetInt(element, name) : 0; }

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!line.empty()) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

std::string ReadFile(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return std::string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------
// Output control

struct Switches {
  bool system = true, exposition = false, forcesSoil = false, soil = true, slidingWall = false, forcesWall = false,
       wallDesign = true, cracksWall = false, foundationDesign = true, cracksFoundation = false, allCombinations = false,
       relevantCombinations = true, listingSystem = true, listingSoilPressure = false, listingWallPressure = false,
       listingPassive = false, listingWater = false, listingBearing = false;
};

// The switches in force: "ausg", which the output dialog fills from the
// preset or the user's own choice; a position without it prints the
// "optimal" preset. Chapters that the variant has not got stay off.
Switches ReadSwitches(int input, const std::string& variant) {
  Switches s;
  const int ausg = KesuOutputSwitches(input);
  if (ausg) {
    auto on = [ausg](const char* name) { return Int(ausg, name) != 0; };
    s = {on("systemundbelastung"), on("exposition"), on("schnittgroessen_boden"), on("bodenmechanischenachweise"),
         on("gleiten_wand"), on("schnittgroessen_wand"), on("wandbemessung"), on("rissewand"),
         on("fundamentbemessung"), on("rissefund"), on("alle_lastfaelle"), on("relevante_lastfaelle"),
         on("listing_system"), on("listing_erddruck_boden"), on("listing_erddruck_wand"), on("listing_erdwiderstand"),
         on("listing_wasserdruck"), on("listing_bodenpressung")};
  }
  if (variant != "G1") s.exposition = s.wallDesign = s.cracksWall = s.cracksFoundation = false;
  if (variant != "G2") s.slidingWall = false;
  // The gravity wall designs no wall: the module saves these off for it.
  if (variant == "G2") s.forcesWall = s.listingWallPressure = s.foundationDesign = false;
  return s;
}

// ---------------------------------------------------------------------------
// The printout parts the module stored in "rtfFiles"

// The body of an RTF document, to be placed inside another: the outer group,
// the header groups (font, colour and style tables, information) and the
// part's own page header and footer are dropped.
std::string RtfBody(const std::string& rtf) {
  const size_t start = rtf.find("{\\rtf");
  size_t end = rtf.rfind('}');
  if (end == std::string::npos || end <= start) end = rtf.size();
  std::string body = rtf.substr(start + 1, end - start - 1);
  static const char* const kHeaders[] = {"{\\fonttbl", "{\\colortbl", "{\\stylesheet", "{\\info",
                                         "{\\*\\generator", "{\\header", "{\\footer"};
  for (const char* header : kHeaders) {
    for (size_t at = body.find(header); at != std::string::npos; at = body.find(header, at)) {
      int level = 0;
      size_t i = at;
      for (; i < body.size(); ++i) {
        if (body[i] == '\\' && i + 1 < body.size()) {
          ++i;
          continue;
        }
        if (body[i] == '{') ++level;
        if (body[i] == '}' && --level == 0) break;
      }
      body.erase(at, std::min(i + 1, body.size()) - at);
    }
  }
  // The leading control word \rtf1 and what stands before the first group
  // are the document's settings; keep the text only.
  const size_t space = body.find_first_of(" \n{");
  if (space != std::string::npos && body.compare(0, 4, "\\rtf") == 0) body.erase(0, space);
  // The part's groups must close inside it, or they would swallow the rest
  // of the report: unbalanced braces are closed or dropped.
  std::string balanced;
  int level = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '\\' && i + 1 < body.size()) {
      balanced += c;
      balanced += body[++i];
      continue;
    }
    if (c == '\\') continue;  // a lone backslash at the end
    if (c == '}' && level == 0) continue;
    if (c == '{') ++level;
    if (c == '}') --level;
    balanced += c;
  }
  balanced.append(static_cast<size_t>(level), '}');
  return "{" + balanced + "}\\par\n";
}

// The places a part of the load-combination library leaves to the report:
// the number of each of its sections (an empty bookmark "Abschnitt" before
// the title) and, where `norm` is given, the name of the norm in the
// bookmark "Lastnorm".
std::string FillPlaces(Writer& w, std::string body, const std::string& norm) {
  const std::string section = "{\\*\\bkmkstart Abschnitt}{\\*\\bkmkend Abschnitt}";
  for (size_t at = body.find(section); at != std::string::npos; at = body.find(section, at)) {
    const std::string number = w.NextSection() + "  ";
    body.replace(at, section.size(), number);
    at += number.size();
  }
  const std::string start = "{\\*\\bkmkstart Lastnorm}", end = "{\\*\\bkmkend Lastnorm}";
  if (!norm.empty()) {
    for (size_t at = body.find(start); at != std::string::npos; at = body.find(start, at + 1)) {
      const size_t close = body.find(end, at);
      if (close == std::string::npos) break;
      body.replace(at + start.size(), close - at - start.size(), Escape(norm));
    }
  }
  return body;
}

// The text the module stored under `name` in "rtfFiles", or "".
std::string PartText(int root, const char* name) {
  const int parts = VAVIR_FindFirstChild(root, "rtfFiles");
  const int length = parts ? VAVIR_GetBinDataLength(parts, name) : 0;
  if (length <= 0) return std::string();
  std::string data(static_cast<size_t>(length), '\0');
  VAVIR_GetBinData(parts, name, data.data(), length);
  return data;
}

// The part stored under `name` in "rtfFiles": its RTF body, or a line that
// says why it was left out.
void PrintoutPart(Writer& w, int root, const char* name, const char* what, const std::string& norm = std::string()) {
  const std::string data = PartText(root, name);
  if (data.empty()) return;
  if (data.find("{\\rtf") == std::string::npos) {
    w.Italic(std::string(what) + ": kein RTF-Dokument, ausgelassen.");
    return;
  }
  w.Raw(FillPlaces(w, GermanRtf(RtfBody(data)), norm));
}

// ---------------------------------------------------------------------------
// Pictures

// Where a picture named by the position lies: a name without a folder is
// beside the output file.
std::string PicturePath(const std::string& name, const std::string& outputName) {
  const bool absolute = name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':');
  if (absolute) return KesuToNativePath(name.c_str());
  const size_t slash = outputName.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? std::string() : outputName.substr(0, slash + 1);
  return KesuToNativePath((folder + name).c_str());
}

void Pictures(Writer& w, int steu, const std::string& outputName, int& figure) {
  struct Sketch {
    const char* option;
    const char* file;
    const char* caption;
  };
  static const Sketch kSketches[] = {{"skizze2d", "skizze2d_datei", "Systemskizze"},
                                     {"skizze3d", "skizze3d_datei", "Räumliche Ansicht"}};
  for (const Sketch& sketch : kSketches) {
    if (!steu || Int(steu, sketch.option) == 0) continue;
    const std::string name = Str(steu, sketch.file);
    // The module exports the sketches when its dialog shows them; a
    // calculation without the dialog has none to give, and the reader
    // learns why the picture the position asks for is missing.
    if (name.empty()) {
      w.Italic(std::string(sketch.caption) + ": nicht im Bericht, die Position nennt keine Skizzendatei (die Skizze "
               "wird beim Anzeigen im Eingabedialog exportiert; eine Berechnung ohne Dialog exportiert keine).");
      continue;
    }
    const std::string data = ReadFile(PicturePath(name, outputName));
    const std::string picture = kesurtf::PictureRtf(data, kTextWidth, 7000);
    if (picture.empty()) {
      w.Italic(std::string(sketch.caption) + " (" + name + "): Datei fehlt oder ist kein lesbares Bild, ausgelassen.");
      continue;
    }
    w.Raw("{\\pard\\qc\\keepn\\sb120 " + picture + "\\par}\n");
    w.Raw("{\\pard\\qc\\sa200\\i\\fs18 " + Escape("Bild " + std::to_string(++figure) + ": " + sketch.caption) +
          "\\par}\n");
  }
}

// ---------------------------------------------------------------------------
// Chapters

// The wall the calculation checks: the gravity wall (G2, "Schwergewichts-
// mauer") is not designed as a cantilever wall.
const char* VariantName(const std::string& variant) {
  return variant == "G3" ? "Gabionenwand" : variant == "G2" ? "Schwergewichtswand" : "Winkelstützwand";
}

// The program's name and version from the program database of the
// installation, else the document's version.
std::string ProgramVersion(int root, const std::string& variant) {
  std::string version = "Version " + Str(root, "version");
  const std::string folder = KesuProgramRoot() + "/pi";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return version;
  const std::string program = Upper(Str(root, "progname"));
  while (dirent* entry = readdir(dir)) {
    const std::string file = entry->d_name;
    if (file.size() < 4 || Upper(file.substr(file.size() - 3)) != ".PI") continue;
    const int doc = VAVIR_OpenDoc((folder + "/" + file).c_str());
    if (!doc) continue;
    const int pi = VAVIR_GetRootElement(doc);
    if (Upper(Str(pi, "shortProgName")) == program && Upper(Str(pi, "shortModuleName")) == variant) {
      version = Str(pi, "progName") + " " + Str(pi, "moduleName") + ", Version " + Str(pi, "versionDoc");
    }
    VAVIR_CloseDoc(doc);
  }
  closedir(dir);
  return version;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%d.%m.%Y", &local);
  return buffer;
}

// Where the position lies: its project (the folder that holds it) and its
// name without the extension.
struct Place {
  std::string project;
  std::string position;
};

Place PlaceOf(int document) {
  const std::string file = VAVIR_GetCompleteFileName(document);
  const size_t slash = file.find_last_of("\\/");
  Place place;
  place.position = slash == std::string::npos ? file : file.substr(slash + 1);
  if (place.position.size() > 4 && Upper(place.position.substr(place.position.size() - 4)) == ".CSX")
    place.position.resize(place.position.size() - 4);
  if (slash != std::string::npos) {
    const std::string folder = file.substr(0, slash);
    const size_t parent = folder.find_last_of("\\/");
    place.project = parent == std::string::npos ? folder : folder.substr(parent + 1);
  }
  return place;
}

// The design codes the position chose ("norm" and "laendercode" of
// "info"), as the dialog of the design code names them.
std::string DesignCodes(int root) {
  const int info = Child(root, "info");
  switch (Int(info, "norm")) {
    case 0:
      return "DIN EN 1992 / DIN EN 1997 (empfohlene Werte)";
    case 1:
      return "DIN 1045-1 / DIN 1054";
    case 12:
      return "SIA 262 / SIA 267";
    case 30:
      switch (Int(info, "laendercode")) {
        case 0:
          return "DIN EN 1992 / DIN EN 1997 mit Nationalem Anhang Deutschland";
        case 1:
          return "DIN EN 1992 / DIN EN 1997 mit Nationalem Anhang Frankreich";
        default:
          return "DIN EN 1992 / DIN EN 1997 mit Nationalem Anhang";
      }
    default:
      return std::string();
  }
}

// The position's design situations: BS-P or BS-T by the control value
// "lastfall", BS-A when an accidental action is defined.
struct Situations {
  bool persistent = true, transient = false, accidental = false;
};

Situations SituationsOf(int input) {
  Situations s;
  s.transient = Int(Child(input, "steu"), "lastfall") == 1;
  s.persistent = !s.transient;
  const int actions = Child(input, "lastUeberlagerung/einwirkungen");
  for (int e = VAVIR_FindFirstChild(actions, "einwirkung"); e; e = VAVIR_FindNextChild(e, "einwirkung")) {
    if (Int(e, "einw") > 0 && Int(e, "indexGruppe") == 3) s.accidental = true;
  }
  return s;
}

// The running head and foot of every page: position and project above,
// the page of the pages below.
std::string PageFurniture(const Place& place, const std::string& description) {
  std::string head = "Position " + place.position;
  if (!description.empty()) head += " – " + description;
  const std::string project = place.project.empty() ? std::string() : "Projekt " + place.project;
  return "{\\header\\pard\\plain\\tqr\\tx" + std::to_string(kTextWidth) + "\\brdrb\\brdrs\\brdrw5\\brdrcf2\\sa120\\fs16 " +
         Escape(head) + "\\tab " + Escape(project) + "\\par}\n"
         "{\\footer\\pard\\plain\\qc\\fs16 Seite {\\field{\\*\\fldinst  PAGE }{\\fldrslt 1}} von "
         "{\\field{\\*\\fldinst  NUMPAGES }{\\fldrslt 1}}\\par}\n";
}

// The cover: position, the title block of the project and the position
// with author and date, a place for the signature, then the calculation's
// own statement of what its numbers are.
void TitleBlock(Writer& w, const Place& place, int root, int input, int result, const std::string& variant) {
  w.Raw("{\\pard\\sb600\\sa120\\fs24 Statische Berechnung\\par}\n");
  w.Raw("{\\pard\\sa60\\b\\fs32 " + Escape("Position " + place.position) + "\\par}\n");
  if (!Str(input, "posDesc").empty()) w.Raw("{\\pard\\sa240\\b\\fs24 " + Escape(Str(input, "posDesc")) + "\\par}\n");
  const int info = Child(root, "info");
  const std::vector<int> widths{30, 70};
  std::vector<std::vector<std::string>> rows;
  auto add = [&rows](const char* label, const std::string& value) {
    if (!value.empty()) rows.push_back({label, value});
  };
  add("Projekt", place.project);
  add("Position", place.position);
  add("Bezeichnung", Str(input, "posDesc"));
  add("Beschreibung", Str(info, "comment"));
  rows.push_back({"Bauteil", std::string(VariantName(variant)) + " (" + variant + ")"});
  add("Normen", DesignCodes(root));
  add("Aufsteller", Str(info, "owner"));
  add("Bearbeiter", Str(info, "lastuser"));
  add("Angelegt am", Str(info, "creationdate"));
  rows.push_back({"Datum", Today()});
  rows.push_back({"Programm", ProgramVersion(root, variant)});
  for (size_t r = 0; r < rows.size(); ++r) w.Row(rows[r], widths, false, 99, r + 1 < rows.size());
  w.EndTable();
  // The signature: place, date and the author's signature.
  w.Raw("{\\pard\\keepn\\sb480\\sa60\\fs20 Aufgestellt:\\par}\n"
        "\\trowd\\trgaph70\\trleft0\\trkeep\\clbrdrb\\brdrs\\brdrw5\\cellx4200\\cellx4700\\clbrdrb\\brdrs\\brdrw5\\cellx" +
        std::to_string(kTextWidth) + "\n\\pard\\intbl\\keepn\\sb480\\fs18 \\cell \\pard\\intbl\\keepn\\fs18 \\cell "
        "\\pard\\intbl\\keepn\\fs18 \\cell \\row\n"
        "\\trowd\\trgaph70\\trleft0\\trkeep\\cellx4200\\cellx4700\\cellx" + std::to_string(kTextWidth) +
        "\n\\pard\\intbl\\fs16 Ort, Datum\\cell \\pard\\intbl\\fs16 \\cell \\pard\\intbl\\fs16 Unterschrift\\cell \\row\n");
  w.EndTable();
  const std::vector<std::string> lines = Lines(Str(result, "message"));
  if (!lines.empty()) w.Italic(GermanText(lines.front()));
}

// A table; with `keepLast` its last row stays with the paragraph after it
// (the words for its symbols).
void Table(Writer& w, const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows,
           const std::vector<int>& widths, size_t right, bool keepLast = false) {
  for (size_t start = 0; start == 0 || start < rows.size(); start += kTablePiece) {
    // Pieces are tables of their own, parted by a paragraph of no height.
    if (start > 0) w.Raw("\\pard\\sa0\\sb0\\fs2\\par\n");
    const size_t end = std::min(rows.size(), start + kTablePiece);
    w.Row(head, widths, true, right);
    for (size_t r = start; r < end; ++r) w.Row(rows[r], widths, false, right, r + 1 < end || (keepLast && r + 1 == rows.size()));
  }
  if (keepLast) {
    w.Raw("\\pard\\keepn\\sa0\\fs8\\par\n");
  } else {
    w.EndTable();
  }
}

// Label, symbol and value of an input, from the unit in which it is stored.
struct Field {
  const char* label;
  const char* symbol;
  const char* name;
  const char* unit;
  int digits;
};

void FieldTable(Writer& w, int element, const std::vector<Field>& fields) {
  std::vector<std::vector<std::string>> rows;
  for (const Field& f : fields) rows.push_back({f.label, f.symbol, WithUnit(Dbl(element, f.name), f.digits, f.unit)});
  Table(w, {"Bezeichnung", "Symbol", "Wert"}, rows, {55, 15, 30}, 2);
}

struct Legend;
bool Protocol(Writer& w, int result, const char* chapter, bool sections, Legend& legend);

// The soil-mechanics input: the bearing verification chosen with its values,
// the base friction and the embedment, the passive resistance, the sliding
// check and the compaction pressure, each with what the calculation does
// with it.
void SoilMechanicsInput(Writer& w, int root, int input) {
  const int bome = Child(input, "bome");
  std::vector<std::vector<std::string>> rows;
  const bool table = !VAVIR_DoesAttributeExist(bome, "nachweisart") || Int(bome, "nachweisart") != 0;
  auto kn = [](double v) { return WithUnit(Sensible(v, 1), "kN/m²"); };
  if (table) {
    rows.push_back({"Nachweisart", "Sohldruck nach Tabellenwerten (nur als Anhalt); Grundbruch nach DIN 4017"});
    static const char* const kSoils[] = {"konstanter Wert", "bindiger Boden",
                                         "nichtbindiger Boden, setzungsunempfindliches Bauwerk",
                                         "nichtbindiger Boden, setzungsempfindliches Bauwerk"};
    const int soil = Int(bome, "boden");
    rows.push_back({"Boden der Tabellenwerte", soil >= 0 && soil <= 3 ? kSoils[soil] : "?"});
    static const char* const kCells[] = {"sigma00", "sigma01", "sigma02", "sigma03", "sigma04", "sigma05"};
    const int cells = soil <= 1 ? 1 : soil == 2 ? 4 : 6;
    for (int i = 0; i < cells; ++i) {
      rows.push_back({cells == 1 ? std::string("Sohlwiderstand σR,d")
                                 : "Sohlwiderstand σR,d für b = " + WithUnit(0.5 * (i + 1), 1, "m"),
                      kn(Dbl(bome, kCells[i]))});
    }
    if (soil == 3) {
      std::string other;
      for (const char* cell : {"sigma10", "sigma11", "sigma12", "sigma13"}) {
        other += (other.empty() ? "" : " / ") + Sensible(Dbl(bome, cell), 1);
      }
      rows.push_back({"Tabelle für setzungsunempfindliche Bauwerke (b = 0,5 bis 2,0 m; nicht angesetzt)",
                      other + " kN/m²"});
    }
    rows.push_back({"Pauschaler Faktor auf die Tabellenwerte", German(VAVIR_DoesAttributeExist(bome, "faktor") ? Dbl(bome, "faktor") : 1.0, 2)});
    rows.push_back({"Erhöhungen des Tabellenwerts",
                    Int(bome, "erhoehung") != 0 ? "ausgeschlossen" : "nicht ausgeschlossen; nicht angesetzt"});
    rows.push_back({"Abminderungen des Tabellenwerts",
                    soil < 2 ? "keine (nur für nichtbindigen Boden)"
                             : Int(bome, "abminderung") != 0 ? "ausgeschlossen" : "für Grundwasser und geneigte Last"});
  } else {
    rows.push_back({"Nachweisart", "Grundbruch nach DIN 4017 mit den Bodenkennwerten unter dem Fundament"});
    rows.push_back({"Boden unter dem Fundament",
                    "γ = " + WithUnit(Dbl(bome, "spezu"), 1, "kN/m³") + ", φ = " + WithUnit(Dbl(bome, "phiu"), 1, "°") +
                        ", δ = " + WithUnit(Dbl(bome, "deltau"), 1, "°") + " (nicht angesetzt), c = " +
                        WithUnit(Dbl(bome, "cohu"), 1, "kN/m²")});
    if (Int(Child(root, "info"), "norm") == 1) {
      rows.push_back({"Ausgabe von DIN 4017 (nicht unterschieden)", Int(bome, "dinart") == 21 ? "DIN 4017:2006-03" : "DIN 4017"});
    }
  }
  rows.push_back({"Reibungsbeiwert der Sohle tan δs", German(Dbl(bome, "sohlreibung"), 2)});
  rows.push_back({"Einbindetiefe t", WithUnit(Dbl(bome, "einbindetiefe"), 2, "m")});
  struct Passive {
    const char *check, *share, *what;
    bool used;
  };
  for (const Passive& p : {Passive{"miterdwiderstand_gleit", "erdwiderstandprozent_gleit", "Gleiten", true},
                           Passive{"miterdwiderstand_kipp", "erdwiderstandprozent_kipp", "Kippen", false},
                           Passive{"miterdwiderstand_grund", "erdwiderstandprozent_grund", "Grundbruch/Sohldruck", false},
                           Passive{"miterdwiderstand_beme", "erdwiderstandprozent_beme", "Bemessung", false}}) {
    const bool on = Int(bome, p.check) != 0;
    rows.push_back({std::string("Erdwiderstand für ") + p.what,
                    !on ? "nicht angesetzt"
                        : WithUnit(German(Dbl(bome, p.share), 0), "%") + (p.used ? " angesetzt" : " gewählt, nicht angesetzt")});
  }
  rows.push_back({"Gleitsicherheit", !VAVIR_DoesAttributeExist(bome, "gleitsicherheit") || Int(bome, "gleitsicherheit") != 0
                                         ? "angefordert"
                                         : "nicht angefordert; als Teil der Standsicherheit geführt"});
  rows.push_back({"Verdichtungserddruck", Int(bome, "mitverd") == 0
                                              ? "nicht gewählt"
                                              : "gewählt (Breite " + WithUnit(Dbl(bome, "bp"), 2, "m") + ", evh = " +
                                                    WithUnit(Dbl(bome, "eg"), 2, "kN/m²") + "), nicht angesetzt"});
  w.Lead("Bodenmechanische Angaben:");
  Table(w, {"Bezeichnung", "Wert"}, rows, {55, 45}, 99);
}

// A row of a value table: label, symbol, value with its unit.
std::vector<std::string> ValueRow(const char* label, const char* symbol, double value, int digits, const char* unit) {
  return {label, symbol, WithUnit(value, digits, unit)};
}

// The axis distance (cm) the design took for the input `name`, as the
// calculation lists them; 0 where it does not.
double AxisDistanceUsed(int result, const char* name) {
  for (int s = VAVIR_FindFirstChild(Child(result, "protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
    if (Str(s, "kapitel") != "achsabstaende") continue;
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      if (Str(z, "formel") == name) return Dbl(z, "wert");
    }
  }
  return 0;
}

void SystemChapter(Writer& w, int root, int input, int result, const std::string& variant,
                   const std::string& outputName, int& figure, Legend& legend) {
  w.Chapter("System und Belastung");
  const int geom = Child(input, "geom");
  const bool cantilever = variant != "G3";
  w.Section("Geometrie");
  if (!cantilever) {
    std::vector<std::vector<std::string>> rows;
    for (int g = VAVIR_FindFirstChild(geom, "gabionengruppe"); g; g = VAVIR_FindNextChild(g, "gabionengruppe")) {
      rows.push_back({std::to_string(Int(g, "gruppe")), Str(g, "bez"), std::to_string(Int(g, "anzahl")),
                      WithUnit(Dbl(g, "breite"), 2, "m"), WithUnit(Dbl(g, "hoehe"), 2, "m"),
                      WithUnit(Dbl(g, "gamma"), 1, "kN/m³")});
    }
    w.Lead("Gabionengruppen, die erste Gruppe oben:");
    Table(w, {"Gruppe", "Bezeichnung", "Anzahl", "Breite", "Höhe", "Wichte"}, rows, {10, 34, 10, 15, 15, 16}, 2);
    // The courses' own inclination (their joints rise toward the valley)
    // and that of the wall's reference line are two inputs.
    FieldTable(w, geom, {{"Reibungsbeiwert zwischen den Gabionen", "tan δF", "gab_my", "", 2},
                         {"Neigung der Gabionen (Lagen und Fugen)", "αg", "gab_neig", "°", 1},
                         {"Neigung der Gabionenwand (Bezugslinie)", "αw", "wand_neig", "°", 1},
                         {"Geländeneigung", "β", "gela_neigung", "°", 1}});
    // A foundation under the gabions is an input the calculation has no
    // model for: shown, and the checks say that it is not proven.
    bool foundation = false;
    for (const char* name : {"fund_bv", "fund_bm", "fund_bh", "fund_dv", "fund_dm", "fund_dh", "fund_sohlneigung"}) {
      foundation = foundation || Dbl(geom, name) != 0;
    }
    if (foundation) {
      Table(w, {"Bezeichnung", "Symbol", "Wert"},
            {ValueRow("Fundament: Breite talseitig", "bv", Dbl(geom, "fund_bv"), 2, "m"),
             ValueRow("Fundament: Breite Mitte", "bm", Dbl(geom, "fund_bm"), 2, "m"),
             ValueRow("Fundament: Breite bergseitig", "bh", Dbl(geom, "fund_bh"), 2, "m"),
             ValueRow("Fundament: Dicke talseitig", "dv", Dbl(geom, "fund_dv"), 1, "cm"),
             ValueRow("Fundament: Dicke Mitte", "dm", Dbl(geom, "fund_dm"), 1, "cm"),
             ValueRow("Fundament: Dicke bergseitig", "dh", Dbl(geom, "fund_dh"), 1, "cm"),
             ValueRow("Fundament: Sohlneigung", "αs", Dbl(geom, "fund_sohlneigung"), 1, "°"),
             ValueRow("Fundament: Wichte", "γFund", Dbl(geom, "fund_spezgew"), 1, "kN/m³")},
            {55, 15, 30}, 2);
      w.Italic("Das Fundament unter den Gabionen ist in dieser Vergleichsrechnung nicht berechnet (siehe "
               "Bodenmechanische Nachweise).");
    } else {
      w.Text("Fundament unter den Gabionen: keines (die Gabionen stehen auf dem Baugrund).");
    }
  } else {
    // After a dimensioning the spurs have the widths found, which the
    // checks below use; the widths entered were their maxima.
    const int kind = Int(Child(input, "steu"), "berart");
    const int found = variant == "G1" && kind >= 0 && kind <= 2 ? Child(result, "geometrie") : 0;
    const bool valleyFound = found && std::fabs(Dbl(found, "breite_tal") - Dbl(geom, "fund_bv")) > 1e-6;
    const bool hillFound = found && std::fabs(Dbl(found, "breite_berg") - Dbl(geom, "fund_bh")) > 1e-6;
    const std::vector<Field> fields{{"Wandhöhe", "hw", "wand_hw", "m", 2},
                         {"Wanddicke oben", "dwo", "wand_dwo", "cm", 1},
                         {"Wanddicke unten", "dwu", "wand_dwu", "cm", 1},
                         {"Wichte der Wand", "γWand", "wand_spezgew", "kN/m³", 1},
                         {"Fundamentbreite talseitig", "bv", "fund_bv", "m", 2},
                         {"Fundamentdicke talseitig", "dv", "fund_dv", "cm", 1},
                         {"Fundamentbreite Mitte", "bm", "fund_bm", "m", 2},
                         {"Fundamentdicke Mitte", "dm", "fund_dm", "cm", 1},
                         {"Fundamentbreite bergseitig", "bh", "fund_bh", "m", 2},
                         {"Fundamentdicke bergseitig", "dh", "fund_dh", "cm", 1},
                         {"Wichte des Fundaments", "γFund", "fund_spezgew", "kN/m³", 1},
                         {"Sohlneigung", "αs", "fund_sohlneigung", "°", 1},
                         {"Geländeneigung", "β", "gela_neigung", "°", 1}};
    std::vector<std::vector<std::string>> rows;
    for (const Field& f : fields) {
      const std::string name = f.name;
      if ((name == "fund_bv" && valleyFound) || (name == "fund_bh" && hillFound)) {
        const char* width = name == "fund_bv" ? "breite_tal" : "breite_berg";
        rows.push_back({std::string(f.label) + " (dimensioniert)", f.symbol, WithUnit(Dbl(found, width), 2, "m")});
      } else {
        rows.push_back({f.label, f.symbol, WithUnit(Dbl(geom, f.name), f.digits, f.unit)});
      }
    }
    // The rounding of the dimensioned widths, where the kind dimensions.
    if (variant == "G1" && kind >= 0 && kind <= 2) rows.push_back(ValueRow("Rundung der Spornbreiten", "Δb", Dbl(geom, "fund_dab"), 1, "cm"));
    Table(w, {"Bezeichnung", "Symbol", "Wert"}, rows, {55, 15, 30}, 2);
    if (valleyFound || hillFound) {
      std::string entered;
      if (valleyFound) entered += "bv = " + WithUnit(Dbl(geom, "fund_bv"), 2, "m");
      if (hillFound) entered += std::string(valleyFound ? ", " : "") + "bh = " + WithUnit(Dbl(geom, "fund_bh"), 2, "m");
      w.Italic("Spornbreiten aus der Dimensionierung, mit ihnen sind alle Nachweise geführt; eingegeben als größte "
               "Breiten: " + entered + ".");
    }
    if (Dbl(geom, "fund_sohlneigung") != 0) {
      w.Italic("Die Sohlneigung ist in dieser Vergleichsrechnung nicht berechnet (siehe Bodenmechanische Nachweise).");
    }
  }
  // The berm on the hill-side terrain.
  if (Int(geom, "mitberme") != 0) {
    w.Lead("Berme: " + Str(geom, "berme_bez"));
    FieldTable(w, geom, {{"Abstand von der Wand", "aB", "berme_abstand", "m", 2},
                         {"Neigung der Böschung", "βB", "berme_neigung", "°", 1},
                         {"Dicke (Höhe)", "dB", "berme_dicke", "m", 2},
                         {"Wichte", "γB", "berme_gamma", "kN/m³", 1}});
  } else {
    w.Text("Berme: keine.");
  }
  // The materials: those of the design for G1; the other walls are not
  // designed.
  const int mate = Child(input, "mate");
  const std::string materials = "Beton Wand " + Str(Child(mate, "beton_wand"), "spez") + ", Fundament " +
                                Str(Child(mate, "beton_fundament"), "spez") + "; Betonstahl Wand " +
                                Str(Child(mate, "betonstahl_wand"), "spez") + ", Fundament " +
                                Str(Child(mate, "betonstahl_fundament"), "spez");
  if (variant == "G1") {
    const int beme = Child(input, "beme");
    w.Lead("Baustoffe: " + materials + ". Achsabstände der Bewehrung (statische Ergänzungshöhen), unter den "
           "Spaltentiteln des Dialogs „Bemessung“ eingegeben:");
    // The user types them under the design dialog's titles: "d1" is the
    // hill side of the wall and the bottom of the foundation, the faces of
    // As1. The input check's messages number the wall's sides the other way
    // round; the line below the table says so, so that either can be found.
    // Beside the value typed, the one the design took where it differs
    // (raised to what the exposure classes give, or taken from them).
    bool raised = false;
    auto axis = [&](const char* label, const char* column, const char* name) {
      std::vector<std::string> row = ValueRow(label, column, Dbl(beme, name), 1, "cm");
      const double used = AxisDistanceUsed(result, name), typed = Dbl(beme, name);
      if (used > 0 && std::fabs(used - typed) > 0.005) {
        raised = true;
        row[2] = (typed > 0 ? WithUnit(typed, 1, "cm") + " (Eingabe)" : std::string("keine Eingabe")) + "; angesetzt " +
                 WithUnit(used, 1, "cm");
      }
      return row;
    };
    Table(w, {"Bauteil, Seite", "Spalte", "Wert"},
          {axis("Wand bergseitig (As1)", "d1", "bedwberg"), axis("Wand talseitig (As2)", "d2", "bedwtal"),
           axis("Fundament unten (As1)", "d1", "bedfu"), axis("Fundament oben (As2)", "d2", "bedfo")},
          {45, 10, 45}, 2);
    if (raised) {
      w.Italic("Angesetzt: der Achsabstand, mit dem die Bemessung und die Rissnachweise gerechnet sind (ein kleinerer "
               "Wert als cnom + ds/2 der Expositionsklassen ist darauf angehoben, siehe Hinweise der Berechnung).");
    }
    w.Italic("As1 liegt in der Wand bergseitig (Zugseite unter dem Erddruck), im Fundament unten. Die Meldungen der "
             "Eingabeprüfung bezeichnen die Achsabstände der Wand umgekehrt: talseitig [d1], bergseitig [d2].");
  } else {
    w.Text("Baustoffe (" + materials + "): ohne Bemessung in dieser Vergleichsrechnung nicht verwendet; das "
           "Eigengewicht folgt aus den eingegebenen Wichten.");
  }
  Pictures(w, Child(input, "steu"), outputName, figure);

  w.Section("Boden");
  const int bowa = Child(input, "bowa");
  std::vector<std::vector<std::string>> layers;
  for (int l = VAVIR_FindFirstChild(bowa, "bowagruppe"); l; l = VAVIR_FindNextChild(l, "bowagruppe")) {
    std::vector<std::string> row{std::to_string(Int(l, "nr")), Str(l, "bez"), German(Dbl(l, "sd"), 2),
                                 German(Dbl(l, "gamma"), 1), German(Dbl(l, "gamma_feucht"), 1),
                                 German(Dbl(l, "phi"), 1), German(Dbl(l, "delta"), 1), German(Dbl(l, "coh"), 1)};
    if (cantilever) {
      row.push_back(German(Dbl(l, "wdu"), 1));
      row.push_back(German(Dbl(l, "deltax"), 1));
    }
    layers.push_back(row);
  }
  w.Lead("Bodenschichten bergseitig, von der Geländeoberfläche abwärts:");
  if (cantilever) {
    Table(w, {"Nr.", "Bezeichnung", "Dicke [m]", "γ [kN/m³]", "γ' [kN/m³]", "φ [°]", "δ [°]", "c [kN/m²]",
              "Wanddicke [cm]", "Δx [cm]"},
          layers, {5, 21, 9, 9, 9, 8, 8, 10, 12, 9}, 2);
    w.Italic("δ: Wandreibungswinkel, nicht angesetzt (Erddruck nach Rankine, parallel zur Geländeoberfläche). "
             "Wanddicke und Δx je Schicht: nicht angesetzt, die Wand ist gerade von dwo nach dwu gerechnet.");
  } else {
    Table(w, {"Nr.", "Bezeichnung", "Dicke [m]", "γ [kN/m³]", "γ' [kN/m³]", "φ [°]", "δ [°]", "c [kN/m²]"}, layers,
          {7, 29, 11, 11, 11, 10, 10, 11}, 2);
    w.Italic("δ: Wandreibungswinkel, nicht angesetzt (Erddruck nach Rankine, parallel zur Geländeoberfläche).");
  }
  w.Lead("Boden talseitig: " + Str(bowa, "bez"));
  FieldTable(w, bowa, {{"Tiefe der Geländeoberfläche unter der Wandkrone", "ttal", "tiefe_tal", "m", 2},
                       {"Wichte", "γ", "gamma_tal", "kN/m³", 1},
                       {"Wichte unter Auftrieb", "γ'", "gamma_tal_feucht", "kN/m³", 1},
                       {"Reibungswinkel", "φ", "phi_tal", "°", 1},
                       {"Wandreibungswinkel (nicht angesetzt)", "δ", "delta_tal", "°", 1},
                       {"Kohäsion", "c", "coh_tal", "kN/m²", 1}});
  SoilMechanicsInput(w, root, input);

  w.Section("Grundwasser");
  const int bome = Child(input, "bome");
  auto water = [&](const char* name, const char* side) {
    const double depth = Dbl(bome, name);
    if (depth > 0) {
      w.Text(std::string("Grundwasser ") + side + ": " + name + " = " + WithUnit(depth, 2, "m") +
             " unter der Wandkrone");
    } else {
      w.Text(std::string("Grundwasser ") + side + ": nicht angesetzt");
    }
  };
  if (cantilever) {
    water("tgh", "bergseitig");
    water("tgv", "talseitig");
  } else {
    // One level on both sides of the gabion wall, as its sketch draws it.
    water("tg", "beidseitig");
  }
  // A level above the valley-side ground is water standing in front of the
  // wall: its pressure on the valley face and the uplift count from it.
  const double valleyWater = Dbl(bome, cantilever ? "tgv" : "tg"), ground = Dbl(bowa, "tiefe_tal");
  if (valleyWater > 0 && ground - valleyWater > 0.005) {
    w.Text("Der Wasserstand talseitig liegt " + WithUnit(ground - valleyWater, 2, "m") +
           " über dem Gelände talseitig (ttal = " + WithUnit(ground, 2, "m") +
           "): vor der Wand steht Wasser an; sein Druck auf die Talseite und der Sohlwasserdruck sind vom "
           "Wasserstand an angesetzt.");
  }
  Protocol(w, result, "system", true, legend);

  w.Section("Lasten");
  std::vector<std::vector<std::string>> loads;
  int n = 0;
  for (int l = VAVIR_FindFirstChild(Child(input, "last"), "gruppe"); l; l = VAVIR_FindNextChild(l, "gruppe")) {
    static const char* const kKinds[] = {"", "Flächenlast", "Teilflächenlast", "Linienlast"};
    const int kind = Int(l, "art");
    loads.push_back({std::to_string(++n), std::to_string(Int(l, "lf")), kind >= 1 && kind <= 3 ? kKinds[kind] : "?",
                     kind == 1 ? (Int(l, "seite") == 1 ? "berg" : "tal") : "", Str(l, "bez"), German(Dbl(l, "v"), 2),
                     German(Dbl(l, "h"), 2), German(Dbl(l, "m"), 2), German(Dbl(l, "x"), 2), German(Dbl(l, "b"), 2),
                     German(Dbl(l, "y"), 2)});
  }
  if (loads.empty()) {
    w.Text("Keine Lasten.");
  } else {
    Table(w, {"Nr.", "LF", "Art", "Seite", "Bezeichnung", "V", "H", "M", "x [m]", "b [m]", "y [m]"}, loads,
          {5, 5, 14, 7, 17, 9, 8, 8, 9, 9, 9}, 5);
    w.Text("V in kN/m² (Flächen- und Teilflächenlasten) bzw. kN/m (Linienlasten), H in kN/m, M in kNm/m; x von der "
           "Rückseite der Wand, y Tiefe unter der Wandkrone.");
  }
}

// The crack width the proofs of a chapter ("rissewand", "rissefund")
// checked; 0 without proofs.
double CheckedCrackWidth(int result, const char* chapter) {
  for (int s = VAVIR_FindFirstChild(Child(result, "protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
    if (Str(s, "kapitel") != chapter) continue;
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      if (Str(z, "formel") == "wk") return Dbl(z, "wert");
    }
  }
  return 0;
}

// The classes X0 to XM of a part's "expositionsKlassen" as the exposure
// rules take them.
void ExposureClasses(int classes, kesu_expo::Classes& out) {
  const char* const names[kesu_expo::kGroupCount] = {"X0", "XC", "XD", "XS", "XF", "XA", "XM"};
  for (int g = 0; g < kesu_expo::kGroupCount; ++g) out[g] = Int(classes, names[g]);
}

void ExpositionChapter(Writer& w, int root, int input, int result) {
  w.Chapter("Expositionsprotokoll");
  for (const auto& [name, title] : std::vector<std::pair<const char*, const char*>>{{"wand", "Wand"},
                                                                                     {"fund", "Fundament"}}) {
    const int e = Child(Child(input, "expositionsklassen"), name);
    w.Section(title);
    std::vector<std::vector<std::string>> rows;
    // The class the exposure classes listed below require at least, derived
    // from them (the position's stored class may stem from other classes),
    // and the one the design used: the chosen one where the part was
    // designed; the design never stands in the minimum for a class not
    // chosen, it is not made.
    const KesuExposureMinimum minimum = KesuExposureMinimumClass(root, input, name);
    const int classes = Child(e, "expositionsKlassen");
    // A value is called the exposure classes' only where it is what the
    // exposure dialog derives from them; another one is the input's, with
    // the derived one beside it.
    if (!minimum.derived.empty()) {
      if (minimum.stored.empty() || minimum.stored == minimum.derived) {
        rows.push_back({"Mindestbetonfestigkeitsklasse aus den Expositionsklassen", minimum.derived});
      } else {
        rows.push_back(
            {"Mindestbetonfestigkeitsklasse (Eingabe; aus den Expositionsklassen folgt " + minimum.derived + ")",
             minimum.stored});
      }
    } else if (!minimum.notDerived.empty()) {
      rows.push_back({"Mindestbetonfestigkeitsklasse (Eingabe; aus den Expositionsklassen nicht abgeleitet: " +
                          minimum.notDerived + ")",
                      minimum.stored.empty() ? std::string("keine") : minimum.stored});
    } else if (!minimum.stored.empty()) {
      rows.push_back({"Mindestbetonfestigkeitsklasse in der Eingabe (keine Expositionsklasse gewählt)", minimum.stored});
    }
    const std::string chosen = Str(Child(Child(input, "mate"), name == std::string("wand") ? "beton_wand" : "beton_fundament"), "spez");
    const bool designed = Child(Child(result, "bewehrung"), name) != 0;
    const bool none = chosen.find_first_not_of(' ') == std::string::npos;
    rows.push_back({"Betonfestigkeitsklasse der Bemessung",
                    none       ? std::string("keine gewählt, Bemessung nicht durchgeführt")
                    : designed ? chosen
                               : chosen + " (Bemessung nicht durchgeführt)"});
    for (const char* c : {"X0", "XC", "XD", "XS", "XF", "XA", "XM", "W"}) {
      if (Int(classes, c) != 0) rows.push_back({"Expositionsklasse", Str(classes, (std::string(c) + "_String").c_str())});
    }
    // The exposure dialog stores the axis distance of the bars it derives,
    // in cm: the nominal cover plus half the estimated bar diameter (10 mm
    // where none is estimated, as the dialog takes it).
    kesu_expo::Classes chosenClasses;
    ExposureClasses(classes, chosenClasses);
    const double axis = Dbl(e, "cnom");
    if (axis > 0) {
      const double estimated = Dbl(Child(Child(input, "rissenachweis"), name), "stabdurchmessergeschaetzt");
      const double bar = kesu_expo::CoverBarDiameter(estimated > 0 ? estimated : 0.0);
      const double derived = kesu_expo::AxisDistanceCm(chosenClasses, bar);
      if (std::fabs(axis - derived) < 0.005) {
        rows.push_back(
            {"Achsabstand der Bewehrung aus den Expositionsklassen a = cnom + ds/2", WithUnit(axis, 1, "cm")});
      } else {
        rows.push_back({"Achsabstand der Bewehrung a = cnom + ds/2 (Eingabe; aus den Expositionsklassen folgt " +
                            WithUnit(derived, 1, "cm") + ")",
                        WithUnit(axis, 1, "cm")});
      }
      rows.push_back({"Betondeckung cnom = a − ds/2 (geschätzter Stabdurchmesser ds = " + German(bar, 0) + " mm)",
                      WithUnit(axis * 10 - bar / 2, 0, "mm")});
    } else {
      rows.push_back({"Achsabstand der Bewehrung aus den Expositionsklassen", "nicht angegeben"});
    }
    // One crack width per member: the one the crack proof checks (the
    // chosen one, at most the exposure classes' limit), with that limit.
    // The limit is the classes' where it is what the dialog derives from
    // them, else the input's with the derived one beside it.
    const double limit = Dbl(e, "riss");
    const double derivedLimit = kesu_expo::CrackWidthOfRequirement(kesu_expo::RequirementClass(chosenClasses));
    const bool classesLimit = std::fabs(limit - derivedLimit) < 1e-6;
    const std::string derivedBeside = "aus den Expositionsklassen folgt " + WithUnit(derivedLimit, 2, "mm");
    const double checked = CheckedCrackWidth(result, name == std::string("wand") ? "rissewand" : "rissefund");
    if (checked > 0) {
      rows.push_back({"Rissbreite wk im Nachweis (" +
                          (classesLimit ? "Grenzwert der Expositionsklassen " + WithUnit(limit, 2, "mm")
                                        : "Grenzwert in der Eingabe " + WithUnit(limit, 2, "mm") + "; " + derivedBeside) +
                          ")",
                      WithUnit(checked, 2, "mm")});
    } else {
      rows.push_back({classesLimit ? std::string("Grenzwert der Rissbreite wk (Expositionsklassen)")
                                   : "Grenzwert der Rissbreite wk (Eingabe; " + derivedBeside + ")",
                      WithUnit(limit, 2, "mm")});
    }
    Table(w, {"Bezeichnung", "Wert"}, rows, {60, 40}, 99);
  }
}

// ---------------------------------------------------------------------------
// Symbols

// Symbols of the calculation's formulas that need a word, each explained
// where it is first printed. The utilisation μ is the ratio of the design
// effect to the design resistance throughout; the report prints the joint
// friction as tan δF and the water levels as hGW so that μ and hw keep one
// meaning each.
struct Symbol {
  const char* symbol;
  const char* meaning;
};

constexpr Symbol kSymbols[] = {
    {"μ", "Ausnutzungsgrad = Bemessungswert der Einwirkung / Bemessungswert des Widerstands; eingehalten für μ ≤ 1,00"},
    {"D", "Tiefe der Gründungssohle unter der Wandkrone"},
    {"Dv", "Tiefe der Vorderkante der geneigten Sohle unter der Wandkrone"},
    {"yv,1", "Höhe der Vorderkante der geneigten Sohle über ihrer hinteren Kante"},
    {"tgh", "Tiefe des Grundwassers bergseitig unter der Wandkrone"},
    {"tgv", "Tiefe des Grundwassers talseitig unter der Wandkrone"},
    {"tg", "Tiefe des Grundwassers unter der Wandkrone (beide Seiten)"},
    {"hGW,b", "Grundwasserstand bergseitig über der Sohle"},
    {"hGW,t", "Grundwasserstand talseitig über der Sohle"},
    {"γw", "Wichte des Wassers"},
    {"tan δF", nullptr},  // by the variant, see Legend::For
    {"tan δs", "Reibungsbeiwert der Sohle"},
    {"αg", "Neigung der Gabionen (ihre Fugen steigen zur Talseite)"},
    {"MEd", "Bemessungsmoment; positiv mit Zug auf der Seite von As1, negativ mit Zug auf der Seite von As2"},
    {"μEd", "bezogenes Bemessungsmoment"},
    {"μEd,lim", "größtes bezogenes Moment, bei dem der Betonstahl noch die Streckgrenze erreicht"},
    {"εcu3", "Grenzstauchung des Betons (3,5 ‰)"},
    {"Es", "Elastizitätsmodul des Betonstahls"},
    {"As1", "Biegebewehrung der Zugseite bei positivem Moment: Wand bergseitig, Fundament unten"},
    {"As2", "Biegebewehrung der Zugseite bei negativem Moment: Wand talseitig, Fundament oben"},
    {"n", "Anzahl der Stäbe eines Stabbündels"},
    {"wk", "Rechenwert der Rissbreite"},
};

// The calculation's symbols as this report prints them.
std::string ReportSymbols(const std::string& text, const std::string& formula) {
  std::string out = formula;
  auto replace = [&out](const std::string& from, const std::string& to) {
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size())) out.replace(at, from.size(), to);
  };
  if (out == "μ" && text.find("Reibungsbeiwert") != std::string::npos) return "tan δF";
  replace("Nk μ /", "Nk tan δF /");
  replace("hw,b", "hGW,b");
  replace("hw,t", "hGW,t");
  return out;
}

// Whether `symbol` stands in `text` as a symbol of its own (not as part of
// a longer name).
bool HasSymbol(const std::string& text, const std::string& symbol) {
  auto part = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == ',' || c >= 0x80; };
  for (size_t at = text.find(symbol); at != std::string::npos; at = text.find(symbol, at + 1)) {
    const std::string root = "√";
    const bool before = at > 0 && part(static_cast<unsigned char>(text[at - 1])) &&
                        !(at >= root.size() && text.compare(at - root.size(), root.size(), root) == 0);
    const size_t end = at + symbol.size();
    const bool after = end < text.size() && part(static_cast<unsigned char>(text[end])) &&
                       !(text.compare(end, 2, "²") == 0);
    if (!before && !after) return true;
  }
  return false;
}

// The symbols explained so far.
struct Legend {
  std::string variant;
  std::vector<std::string> done;
  // The line that explains the new symbols among `texts`, or "".
  std::string For(const std::vector<std::string>& texts) {
    std::string line;
    for (const Symbol& s : kSymbols) {
      if (std::find(done.begin(), done.end(), s.symbol) != done.end()) continue;
      bool used = false;
      for (const std::string& t : texts) used = used || HasSymbol(t, s.symbol);
      if (!used) continue;
      done.push_back(s.symbol);
      // The joints are those of the wall's own kind.
      const char* meaning = s.meaning ? s.meaning
                            : variant == "G3" ? "Reibungsbeiwert der Fuge zwischen den Gabionen"
                                              : "Reibungsbeiwert der Fuge in der Wand (Beton auf Beton)";
      line += (line.empty() ? "" : "; ") + std::string(s.symbol) + ": " + meaning;
    }
    return line;
  }
};

// ---------------------------------------------------------------------------
// Checks and their conclusion

// A check with its utilisation. A check that could not be made is not
// proven: it fails like one whose utilisation exceeds 1. A check stated in
// words (a crack proof) has no utilisation.
struct Check {
  std::string name;
  double utilisation = 0.0;
  std::string combination;  // the governing combination, where known
  bool notProven = false;
  std::string reason;        // why it is not proven
  bool stated = false;       // met or not in words, without a utilisation
  bool met = true;           // of a check stated in words
  bool serviceability = false;  // a crack proof: not part of the stability
  bool design = false;          // a check of a section's design: its load-bearing capacity, not the stability
  bool guide = false;        // a comparison only as a guide (the tabulated bearing pressure)
  std::string simplification;  // the simplification on the safe side a failing check rests on
  bool Failed() const { return !guide && (notProven || (stated ? !met : utilisation > 1.0)); }
};

// Whether a combination leaves a check not proven (the method does not
// apply to it).
bool NotProvenIn(int combination, const char* check) {
  const std::string flag = std::string(check) + "_nachgewiesen";
  return VAVIR_DoesAttributeExist(combination, flag.c_str()) && Int(combination, flag.c_str()) == 0;
}

// The combination the calculation marks as the one a check of the base
// names in its protocol, or 0.
int MarkedCombination(int result, const char* check) {
  const std::string mark = std::string("massgebend_") + check;
  for (int c = VAVIR_FindFirstChild(Child(result, "kombinationen"), "kombination"); c;
       c = VAVIR_FindNextChild(c, "kombination")) {
    if (Int(c, mark.c_str()) != 0) return c;
  }
  return 0;
}

// The governing combination of a soil-mechanical check: the one the
// calculation marks; without a mark the one with the greatest utilisation
// of that check, and of a check not proven without a utilisation of its
// own the first combination that leaves it unproven.
std::string GoverningCombination(int result, const char* check, bool unproven) {
  int best = MarkedCombination(result, check);
  for (int c = VAVIR_FindFirstChild(Child(result, "kombinationen"), "kombination"); c && !best;
       c = VAVIR_FindNextChild(c, "kombination")) {
    if (unproven) {
      if (NotProvenIn(c, check)) {
        best = c;
        break;
      }
      continue;
    }
    if (Dbl(c, check) > 0 && (!best || Dbl(c, check) > Dbl(best, check))) best = c;
  }
  if (!best) return std::string();
  const std::string arrangement = Str(best, "anordnung");
  return Str(best, "art") + ": " + GermanText(Str(best, "regel")) + (arrangement.empty() ? "" : " (" + arrangement + ")");
}

// The checks of the calculation: those of the soil mechanics from the
// result tree (with those it could not make), every "Ausnutzungsgrad" of the
// protocol and the proofs stated in words ("Nachweis eingehalten" or "Nachweis
// nicht eingehalten") under their section's title (chapter "" for all
// chapters), the greatest of each name once.
std::vector<Check> Checks(int result, const std::string& chapter) {
  std::vector<Check> checks;
  auto add = [&checks](const std::string& name, double value, const std::string& combination) -> Check* {
    for (Check& c : checks) {
      if (c.name == name) {
        if (value > c.utilisation) c.utilisation = value;
        if (c.combination.empty()) c.combination = combination;
        return &c;
      }
    }
    Check check;
    check.name = name;
    check.utilisation = value;
    check.combination = combination;
    checks.push_back(check);
    return &checks.back();
  };
  if (chapter.empty() || chapter == "bodenmechanik") {
    const int soil = Child(result, "bodenmechanik");
    auto soilCheck = [&](const char* name, const char* path, const char* check) {
      const int e = Child(soil, path);
      const double u = Dbl(e, "ausnutzung");
      const bool unproven = e && VAVIR_DoesAttributeExist(e, "nachgewiesen") && Int(e, "nachgewiesen") == 0;
      if (!(u > 0) && !unproven) return;
      Check* c = add(name, u, check ? GoverningCombination(result, check, unproven && !(u > 0)) : std::string());
      c->guide = Int(e, "nur_als_anhalt") != 0;
      c->simplification = Str(e, "vereinfachung");
      if (unproven) {
        c->notProven = true;
        c->reason = Str(e, "grund");
      }
    };
    soilCheck("Gleiten", "gleiten", "gleiten");
    soilCheck("Kippen b/6", "kippen/e6", nullptr);
    soilCheck("Kippen b/3", "kippen/e3", nullptr);
    soilCheck("Sohldruck", "sohldruck", "sohldruck");
    soilCheck("Grundbruch", "grundbruch", "grundbruch");
  }
  const std::string word = "Ausnutzungsgrad ";
  for (int s = VAVIR_FindFirstChild(Child(result, "protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
    const std::string kapitel = Str(s, "kapitel");
    if (!chapter.empty() && kapitel != chapter) continue;
    const bool crackChapter = kapitel == "rissewand" || kapitel == "rissefund";
    const bool designChapter = kapitel == "wand" || kapitel == "fundament";
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      std::string text = Str(z, "text");
      if (!VAVIR_DoesAttributeExist(z, "wert")) {
        const bool met = text.rfind("Nachweis eingehalten", 0) == 0, failed = text.rfind("Nachweis nicht eingehalten", 0) == 0;
        // A check the calculation could not make for an input it has no
        // model for.
        const std::string unproven = "Nicht nachgewiesen: ";
        if (text.rfind(unproven, 0) == 0) {
          Check* c = add(GermanText(Str(s, "titel")), 0, "");
          c->notProven = true;
          c->reason = text.substr(unproven.size());
          if (!c->reason.empty() && c->reason.back() == '.') c->reason.pop_back();
          c->serviceability = crackChapter;
          c->design = designChapter;
          continue;
        }
        if (!met && !failed) continue;
        Check* c = add(GermanText(Str(s, "titel")), 0, "");
        c->stated = true;
        c->met = c->met && met;
        c->serviceability = crackChapter;
        continue;
      }
      const size_t at = text.find(word);
      if (at == std::string::npos) continue;
      text.erase(at, word.size());
      // A section's design names its section: the same check of two
      // sections are two lines, each with its own verdict.
      if (designChapter) text += " " + Str(s, "titel");
      if (Dbl(z, "wert") > 0) add(text, Dbl(z, "wert"), "")->design = designChapter;
    }
  }
  return checks;
}

// "Gleiten μ = 1,09 > 1,00", "Grundbruch μ = 0,87 ≤ 1,00", "Grundbruch
// nicht nachgewiesen (tan δ ≥ tan φ ...)" or "Rissbreitenbegrenzung ...
// nicht eingehalten".
// A check's name inside a sentence: a name that begins with an adjective
// ("Geneigte Sohle", "Außergewöhnliche Bemessungssituation") takes it in
// lower case there; nouns keep their capital.
std::string InSentence(const std::string& name) {
  const size_t space = name.find(' ');
  const bool adjective = space != std::string::npos && space > 1 && name[space - 1] == 'e' && space + 1 < name.size() &&
                         std::isupper(static_cast<unsigned char>(name[space + 1])) != 0;
  if (!adjective) return name;
  std::string text = name;
  if (text.compare(0, 2, "\xc3\x84") == 0) return text.replace(0, 2, "\xc3\xa4");  // Ä
  if (text.compare(0, 2, "\xc3\x96") == 0) return text.replace(0, 2, "\xc3\xb6");  // Ö
  if (text.compare(0, 2, "\xc3\x9c") == 0) return text.replace(0, 2, "\xc3\xbc");  // Ü
  text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

// One word for a check that fails ("nicht eingehalten") and another for one
// that cannot be made ("nicht nachgewiesen"), everywhere the report states
// a check. A check that does both (ground failure exceeded in one
// combination, not applicable in another) names each figure's own
// combination: the utilisation's beside it, the other in the reason.
bool Exceeded(const Check& c) { return !c.guide && (c.stated ? !c.met : c.utilisation > 1.0); }

// A utilisation as printed: two decimals, or as many more (up to six) as
// it takes that a figure over 1 does not read as "1,00 > 1,00".
std::string UtilisationFigure(double u) {
  int digits = 2;
  while (digits < 6 && u > 1.0 && std::round(u * std::pow(10.0, digits)) <= std::pow(10.0, digits)) ++digits;
  return German(u, digits);
}

std::string Stated(const Check& c) {
  std::string text = InSentence(c.name);
  if (c.stated) {
    text += c.met ? " eingehalten" : " nicht eingehalten";
  } else if (c.utilisation > 0) {
    text += " μ = " + UtilisationFigure(c.utilisation) + (c.utilisation > 1.0 ? " > 1,00" : " ≤ 1,00");
    // The figure alone says that it fails, unless the sentence goes on to
    // another combination's reason; a figure that fails stands beside its
    // own combination.
    if (c.utilisation > 1.0 && !c.guide) {
      if (c.notProven) text += " nicht eingehalten";
      if (!c.combination.empty()) text += " (" + c.combination + ")";
    }
  }
  if (c.notProven) {
    text += std::string(Exceeded(c) ? " und" : "") + " nicht nachgewiesen" +
            (c.reason.empty() ? "" : " (" + GermanText(c.reason) + ")");
  }
  if (c.guide) text += " (nur als Anhalt)";
  if (c.Failed() && !c.simplification.empty()) text += ", im vereinfachten Modell: " + GermanText(c.simplification);
  return text;
}

// The result column of a check in the tables.
std::string Verdict(const Check& c) {
  if (c.guide) return "nur als Anhalt";
  if (c.notProven) return Exceeded(c) ? "nicht eingehalten, nicht nachgewiesen" : "nicht nachgewiesen";
  return c.Failed() ? "nicht eingehalten" : "eingehalten";
}

// The heading of a list of checks that fail: by what they are.
std::string FailedHeading(const std::vector<const Check*>& failed) {
  bool exceeded = false, unproven = false;
  for (const Check* c : failed) {
    exceeded = exceeded || Exceeded(*c);
    unproven = unproven || c->notProven;
  }
  if (exceeded && unproven) return "Nicht eingehalten oder nicht nachgewiesen";
  return unproven ? "Nicht nachgewiesen" : "Nicht eingehalten";
}

// The check that governs among those not met: the largest utilisation, and
// among checks without one the first.
const Check* GoverningFailure(const std::vector<const Check*>& failed) {
  const Check* governing = failed.front();
  for (const Check* c : failed) {
    if (c->utilisation > governing->utilisation) governing = c;
  }
  return governing;
}

// The utilisation column: none for a check stated in words or one without
// a number.
std::string UtilisationText(const Check& c) { return c.utilisation > 0 ? UtilisationFigure(c.utilisation) : "–"; }

// The check that governs among those that hold: the largest utilisation
// (a comparison only as a guide does not govern).
const Check* GoverningOf(const std::vector<Check>& checks) {
  const Check* governing = nullptr;
  for (const Check& c : checks) {
    if (!c.stated && !c.guide && (!governing || c.utilisation > governing->utilisation)) governing = &c;
  }
  return governing ? governing : &checks.front();
}

// The line that names the governing check's combination, with the check it
// belongs to: the other checks stated above may have combinations of their own.
void GoverningCombinationLine(Writer& w, const Check& governing) {
  if (governing.combination.empty()) return;
  w.Text("Maßgebende Einwirkungskombination (" + governing.name + "): " + governing.combination);
}

// The closing lines of a chapter of checks: the result, the governing
// check and its combination.
void Conclusion(Writer& w, const std::vector<Check>& checks) {
  if (checks.empty()) return;
  std::vector<const Check*> failed;
  for (const Check& c : checks) {
    if (c.Failed()) failed.push_back(&c);
  }
  const Check* governing = GoverningOf(checks);
  if (failed.empty()) {
    w.Bold("Ergebnis: Alle Nachweise dieses Kapitels sind eingehalten; maßgebend: " + Stated(*governing) + ".");
  } else {
    std::string list;
    for (const Check* c : failed) list += (list.empty() ? "" : "; ") + Stated(*c);
    w.Bold("Ergebnis: " + FailedHeading(failed) + ": " + list + ".");
    governing = GoverningFailure(failed);
  }
  GoverningCombinationLine(w, *governing);
}

// ---------------------------------------------------------------------------
// Result chapters

// The widths of the columns of a protocol table, by what they hold: the
// formula column as wide as its longest formula (so that formulas do not
// wrap), the label column the rest.
std::vector<int> ProtocolWidths(const std::vector<std::vector<std::string>>& rows) {
  auto length = [](const std::string& text) {
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
  };
  int formula = 0, value = 0;
  for (const auto& row : rows) {
    formula = std::max(formula, length(row[1]));
    value = std::max(value, length(row[2]));
  }
  const int valueWidth = std::clamp(value + 3, 12, 22);
  const int formulaWidth = std::clamp(formula + 5, 18, 100 - valueWidth - 22);
  return {100 - valueWidth - formulaWidth, formulaWidth, valueWidth};
}

// The protocol sections of the calculation that belong to a chapter, each
// table followed by the words for the symbols it uses first.
bool Protocol(Writer& w, int result, const char* chapter, bool sections, Legend& legend) {
  bool any = false;
  for (int s = VAVIR_FindFirstChild(Child(result, "protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
    if (Str(s, "kapitel") != chapter) continue;
    any = true;
    if (sections) {
      w.Section(GermanText(Str(s, "titel")));
    } else {
      w.Heading(GermanText(Str(s, "titel")));
    }
    std::vector<std::vector<std::string>> rows;
    auto flush = [&] {
      if (rows.empty()) return;
      std::vector<std::string> texts;
      for (const auto& row : rows) {
        texts.push_back(row[0]);
        texts.push_back(row[1]);
      }
      const std::string line = legend.For(texts);
      Table(w, {"Bezeichnung", "Formel", "Wert"}, rows, ProtocolWidths(rows), 2, !line.empty());
      if (!line.empty()) w.Italic("Formelzeichen: " + line);
      rows.clear();
    };
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      const std::string text = GermanText(Str(z, "text"));
      if (!VAVIR_DoesAttributeExist(z, "wert")) {
        flush();
        w.Lead(text);
        continue;
      }
      rows.push_back({text, GermanText(ReportSymbols(text, Str(z, "formel"))),
                      WithUnit(Sensible(Dbl(z, "wert"), Int(z, "stellen")), Str(z, "einheit"))});
    }
    flush();
  }
  return any;
}

void SoilChapter(Writer& w, int result, Legend& legend) {
  w.Chapter("Bodenmechanische Nachweise");
  const std::vector<Check> soil = Checks(result, "bodenmechanik");
  std::vector<std::vector<std::string>> rows;
  for (const Check& c : soil) {
    if (c.stated) continue;
    std::string label = c.name;
    if (label == "Kippen b/6") label = "Kippen b/6 (ständige Einwirkungen)";
    if (label == "Kippen b/3") label = "Kippen b/3 (alle Einwirkungen)";
    rows.push_back({label, UtilisationText(c), Verdict(c)});
  }
  w.Section("Übersicht");
  if (rows.empty()) {
    w.Text("Keine bodenmechanischen Nachweise vorhanden.");
  } else {
    Table(w, {"Nachweis", "Ausnutzungsgrad μ", "Ergebnis"}, rows, {50, 25, 25}, 1);
    const std::string line = legend.For({"μ"});
    if (!line.empty()) w.Italic("Formelzeichen: " + line);
    for (const Check& c : soil) {
      if (c.notProven) w.Text(c.name + " nicht nachgewiesen: " + GermanText(c.reason) + ".");
      if (c.Failed() && !c.simplification.empty()) {
        w.Text(c.name + (Exceeded(c) ? " nicht eingehalten" : " nicht nachgewiesen") + " im vereinfachten Modell: " +
               GermanText(c.simplification) + ".");
      }
    }
  }
  Protocol(w, result, "bodenmechanik", true, legend);
  Conclusion(w, soil);
}

void DesignChapter(Writer& w, int result, const char* title, const char* part, const char* chapter, bool cracks,
                   const char* crackChapter, Legend& legend) {
  w.Chapter(title);
  if (!Protocol(w, result, chapter, true, legend)) w.Text("Keine Bemessungsergebnisse vorhanden.");
  if (cracks) {
    w.Section(std::string("Nachweis der Rissbreitenbegrenzung (") + part + ")");
    // The calculation proves crack widths only where the position asks for
    // the proof of that part; otherwise the reader learns why there is none.
    if (!Protocol(w, result, crackChapter, false, legend)) {
      w.Text("Kein Rissbreitennachweis gewählt: in den Eingaben zur Gebrauchstauglichkeit ist weder ein Nachweis "
             "infolge Last noch infolge Zwang angekreuzt.");
    }
  }
  std::vector<Check> checks = Checks(result, chapter);
  if (cracks) {
    for (const Check& c : Checks(result, crackChapter)) checks.push_back(c);
  }
  // The crack proofs state their result in a line of their own.
  int cracksFailed = 0, cracksMet = 0;
  for (int s = VAVIR_FindFirstChild(Child(result, "protokoll"), "abschnitt"); cracks && s;
       s = VAVIR_FindNextChild(s, "abschnitt")) {
    if (Str(s, "kapitel") != crackChapter) continue;
    for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
      const std::string text = Str(z, "text");
      cracksFailed += text.rfind("Nachweis nicht eingehalten", 0) == 0;
      cracksMet += text.rfind("Nachweis eingehalten", 0) == 0;
    }
  }
  if (checks.empty()) {
    w.Bold("Ergebnis: Die erforderliche Bewehrung ist oben je Schnitt angegeben.");
  } else {
    Conclusion(w, checks);
  }
  if (cracksFailed > 0) {
    w.Bold("Nachweis der Rissbreitenbegrenzung nicht eingehalten in " + std::to_string(cracksFailed) + " von " +
           std::to_string(cracksFailed + cracksMet) + " Nachweisen.");
  } else if (cracksMet > 0) {
    w.Bold("Nachweis der Rissbreitenbegrenzung eingehalten.");
  }
}

// The position's partial factors on the resistances (passive earth
// pressure, bearing and sliding resistance, as the calculation applies
// them) and the load-combination protocols: the design situations that
// apply, the norm the position chose.
void CombinationRulesChapter(Writer& w, int root, int input) {
  w.Chapter("Teilsicherheitsbeiwerte und Einwirkungskombinationen");
  const Situations on = SituationsOf(input);
  w.Section("Teilsicherheitsbeiwerte auf der Widerstandsseite");
  const int teil = Child(input, "teil");
  std::vector<std::string> head{"Beiwert"};
  std::vector<int> columns;
  if (on.persistent) head.push_back("BS-P"), columns.push_back(1);
  if (on.transient) head.push_back("BS-T"), columns.push_back(2);
  if (on.accidental) head.push_back("BS-A"), columns.push_back(3);
  std::vector<std::vector<std::string>> factors;
  for (const auto& [label, prefix] : std::vector<std::pair<const char*, const char*>>{
           {"Erdwiderstand γR,e", "gep"}, {"Grundbruchwiderstand γR,v", "ggr"}, {"Gleitwiderstand γR,h", "ggl"}}) {
    std::vector<std::string> row{label};
    for (int i : columns) row.push_back(German(Dbl(teil, (std::string(prefix) + std::to_string(i)).c_str()), 2));
    factors.push_back(row);
  }
  std::vector<int> widths{46};
  for (size_t i = 0; i < columns.size(); ++i) widths.push_back(18);
  Table(w, head, factors, widths, 1);
  std::string situations;
  if (on.persistent) situations += "BS-P: ständige Bemessungssituation";
  if (on.transient) situations += "BS-T: vorübergehende Bemessungssituation";
  if (on.accidental) situations += "; BS-A: außergewöhnliche Bemessungssituation";
  w.Italic(situations + ".");
  // The load-combination library is handed "EC" for every Eurocode position
  // and names the recommended values of EN 1990. A position of the German
  // annex gets its annex named in every situation: the annex keeps the
  // factors on the actions that the library prints, for the persistent and
  // the transient situation (DIN EN 1990/NA, Tab. NA.A.1.2(B)) and the
  // accidental one (Tab. NA.A.1.3, not checked against the published text,
  // see the load-combination library's README). DIN 1054 is named with it
  // only where its factors on the actions are those too, in BS-P; in BS-T
  // and BS-A it has factors of its own, which these combinations do not
  // use, and the report says so.
  std::string norm;
  const int info = Child(root, "info");
  const bool germanAnnex = Int(info, "norm") == 30 && Int(info, "laendercode") == 0;
  if (germanAnnex) {
    norm = "DIN EN 1990 mit DIN EN 1990/NA (Deutschland)";
    if (on.persistent && !on.accidental) norm += ", DIN EN 1997-1 mit DIN 1054";
  }
  PrintoutPart(w, root, "lastueberlagerung_gammaPsi", "Teilsicherheits- und Kombinationsbeiwerte", norm);
  PrintoutPart(w, root, "lastueberlagerung_kombRegeln", "Kombinationsregeln", norm);
  if (germanAnnex && (on.transient || on.accidental)) {
    w.Italic(std::string("In ") + (on.transient && on.accidental ? "BS-T und BS-A" : on.transient ? "BS-T" : "BS-A") +
             " sind auch die geotechnischen Kombinationen (GEO-2) mit diesen Teilsicherheitsbeiwerten gebildet, nicht "
             "mit den eigenen Beiwerten von DIN 1054 für diese Bemessungssituation.");
  }
}

void CombinationsChapter(Writer& w, int result, bool all) {
  w.Chapter(all ? "Alle Einwirkungskombinationen" : "Maßgebende Einwirkungskombinationen");
  std::vector<int> list;
  for (int c = VAVIR_FindFirstChild(Child(result, "kombinationen"), "kombination"); c;
       c = VAVIR_FindNextChild(c, "kombination")) {
    list.push_back(c);
  }
  if (list.empty()) {
    w.Text("Keine Einwirkungskombinationen vorhanden.");
    return;
  }
  if (!all) {
    // The governing combination of each check, once each: the one the
    // calculation names in the check's protocol, else the largest figure.
    std::vector<int> relevant;
    auto keep = [&relevant](int c) {
      if (c && std::find(relevant.begin(), relevant.end(), c) == relevant.end()) relevant.push_back(c);
    };
    for (const char* check : {"gleiten", "sohldruck", "grundbruch"}) {
      int best = MarkedCombination(result, check);
      const bool marked = best != 0;
      for (int c : list) {
        if (!marked && (!best || Dbl(c, check) > Dbl(best, check))) best = c;
      }
      keep(best);
    }
    // The combination that leaves ground failure not proven governs it too.
    for (int c : list) {
      if (NotProvenIn(c, "grundbruch")) {
        keep(c);
        break;
      }
    }
    list = relevant;
  }
  std::vector<std::vector<std::string>> rows;
  for (int c : list) {
    // A check the combination did not get (the resultant outside the base)
    // shows a dash.
    auto value = [c](const char* name, int digits, const char* unit) {
      return Dbl(c, name) > 0 ? WithUnit(Sensible(Dbl(c, name), digits), unit) : std::string("–");
    };
    const std::string arrangement = Str(c, "anordnung");
    rows.push_back({Str(c, "art"), GermanText(Str(c, "regel")) + (arrangement.empty() ? "" : " (" + arrangement + ")"),
                    WithUnit(Dbl(c, "td"), 2, "kN/m"),
                    German(Dbl(c, "gleiten"), 2), value("sigma_ed", 1, "kN/m²"), value("sohldruck", 2, ""),
                    NotProvenIn(c, "grundbruch") ? std::string("nicht nachgewiesen") : value("grundbruch", 2, "")});
  }
  bool arrangements = false;
  for (int c : list) arrangements = arrangements || !Str(c, "anordnung").empty();
  w.Lead(arrangements ? "Ausnutzungsgrade μ je Kombination; Kombination: Faktor · (Lastfall); die veränderliche Auflast "
                        "auf dem Sporn und nur hinter dem Sporn:"
                      : "Ausnutzungsgrade μ je Kombination; Kombination: Faktor · (Lastfall):");
  Table(w, {"Art", "Kombination", "Td", "Gleiten", "σE,d", "Sohldruck (Anhalt)", "Grundbruch"}, rows,
        {17, 25, 12, 9, 12, 11, 14}, 2);
}

// The designed sections whose minimum reinforcement exceeds the bending
// reinforcement, so that it is the one to place: "Mindestbewehrung Schnitt
// A-A: As,min = 4,47 cm²/m". A section whose bending design failed has no
// bending reinforcement to compare with and is left to its own chapter.
std::vector<std::string> MinimumReinforcementGoverns(int result) {
  std::vector<std::string> rows;
  const int reinforcement = Child(result, "bewehrung");
  std::vector<std::pair<int, std::string>> sections{{Child(reinforcement, "fund/schnitt_a_a"), "Schnitt A-A"},
                                                    {Child(reinforcement, "fund/schnitt_b_b"), "Schnitt B-B"}};
  const int wall = Child(reinforcement, "wand");
  for (int m = 1;; ++m) {
    const int section = VAVIR_FindFirstChild(wall, ("abschnitt" + std::to_string(m)).c_str());
    if (!section) break;
    sections.emplace_back(section, "Schnitt " + std::to_string(m) + "-" + std::to_string(m));
  }
  // A section whose bending utilisation exceeds 1 could not be designed,
  // whatever reinforcement the tree holds for it.
  auto bendingFailed = [result](const std::string& name) {
    for (int s = VAVIR_FindFirstChild(Child(result, "protokoll"), "abschnitt"); s; s = VAVIR_FindNextChild(s, "abschnitt")) {
      if (Str(s, "titel").rfind(name, 0) != 0) continue;
      for (int z = VAVIR_FindFirstChild(s, "zeile"); z; z = VAVIR_FindNextChild(z, "zeile")) {
        if (Str(z, "text") == "Ausnutzungsgrad Biegung" && Dbl(z, "wert") > 1.0) return true;
      }
    }
    return false;
  };
  for (const auto& [section, name] : sections) {
    const double minimum = Dbl(section, "asmin"), bending = std::max(Dbl(section, "as1"), Dbl(section, "as2"));
    const bool designed = (bending > 0 || Dbl(section, "med") == 0) && !bendingFailed(name);
    if (section && minimum > 0 && designed && minimum >= bending - 1e-9) {
      rows.push_back("Mindestbewehrung " + name + ": As,min = " + WithUnit(minimum, 2, "cm²/m"));
    }
  }
  return rows;
}

// The report's last chapter: the overall statement on the stability of the
// wall, with the governing check and its combination; the design of the
// sections (their load-bearing capacity) and the crack proofs, which are no
// part of the stability, stated on their own where they fail.
void Summary(Writer& w, int result) {
  const std::vector<Check> checks = Checks(result, "");
  w.Chapter("Zusammenfassung");
  if (checks.empty()) {
    w.Text("Es liegen keine Nachweise vor.");
    return;
  }
  std::vector<const Check*> failed, designFailed, serviceFailed;
  for (const Check& c : checks) {
    if (c.Failed()) (c.serviceability ? serviceFailed : c.design ? designFailed : failed).push_back(&c);
  }
  // A failed design does not govern the statement on the stability.
  std::vector<Check> stability;
  for (const Check& c : checks) {
    if (!designFailed.empty() && !c.design && !c.serviceability) stability.push_back(c);
  }
  const Check* governing = GoverningOf(stability.empty() ? checks : stability);
  // The table and the statement stay together.
  const std::vector<int> widths{50, 25, 25};
  w.Row({"Nachweis", "Ausnutzungsgrad μ", "Ergebnis"}, widths, true, 1);
  for (const Check& c : checks) w.Row({c.name, UtilisationText(c), Verdict(c)}, widths, false, 1, true);
  for (const std::string& row : MinimumReinforcementGoverns(result)) w.Row({row, "–", "maßgebend"}, widths, false, 1, true);
  auto list = [](const std::vector<const Check*>& of) {
    std::string text;
    for (const Check* c : of) text += (text.empty() ? "" : "; ") + Stated(*c);
    return text;
  };
  if (failed.empty()) {
    w.Bold("Standsicherheit nachgewiesen (maßgebend: " + Stated(*governing) + ").");
  } else {
    w.Bold("Standsicherheit nicht nachgewiesen: " + list(failed) + ".");
    governing = GoverningFailure(failed);
  }
  if (!designFailed.empty()) {
    w.Bold("Tragfähigkeit der Bauteile (Bemessung) nicht nachgewiesen: " + list(designFailed) + ".");
    if (failed.empty()) governing = GoverningFailure(designFailed);
  }
  if (!serviceFailed.empty()) w.Bold("Gebrauchstauglichkeit nicht nachgewiesen: " + list(serviceFailed) + ".");
  GoverningCombinationLine(w, *governing);
}

std::string Document(int document, const std::string& outputName) {
  const int root = VAVIR_GetRootElement(document);
  const int input = VAVIR_FindFirstChild(root, "input");
  // A run the input check refused leaves its messages for the report; the
  // results the position still holds belong to an earlier input.
  const std::vector<std::string> refusal = Lines(PartText(root, "plausibilitaet"));
  const int result = refusal.empty() ? VAVIR_FindFirstChild(root, "result") : 0;
  const std::string variant = Upper(Str(root, "modulename"));
  const Place place = PlaceOf(document);
  Writer w;
  w.Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green128\\blue128;}\n"
        "\\paperw11906\\paperh16838\\margl1417\\margr1134\\margt1134\\margb1134\\headery567\\footery567"
        "\\widowctrl\\f0\\fs20\n");
  w.Raw(PageFurniture(place, Str(input, "posDesc")));
  TitleBlock(w, place, root, input, result, variant);
  w.Raw("\\pard\\page\n");

  // The printout variables or the editor document come first.
  PrintoutPart(w, root, "vardef", "Druckteil der Position");

  if (!input) {
    w.Italic("Die Position enthält keine Eingabe.");
    w.Raw("}\n");
    return w.Text();
  }
  const Switches on = ReadSwitches(input, variant);
  const bool cancelled = result && Int(result, "abbruch") != 0;
  const std::vector<std::string> messages = Lines(Str(result, "message"));
  int figure = 0;
  Legend legend;
  legend.variant = variant;

  if (cancelled) {
    w.Chapter("Berechnung abgebrochen");
    w.Text("Die Berechnung wurde abgebrochen; es liegen keine Ergebnisse vor. Meldungen der Berechnung:");
    for (size_t i = 1; i < messages.size(); ++i) w.Text("• " + GermanText(messages[i]));
    w.Bold("Standsicherheit nicht nachgewiesen: die Berechnung wurde abgebrochen.");
    w.Raw("}\n");
    return w.Text();
  }

  if (on.system) {
    SystemChapter(w, root, input, result, variant, outputName, figure, legend);
    CombinationRulesChapter(w, root, input);
  }
  if (!result) {
    w.Italic("Keine Ergebnisse vorhanden: die Ergebniskapitel entfallen.");
    if (!refusal.empty()) {
      w.Lead("Die Eingabeprüfung hat die Berechnung nicht gestartet. Meldungen der Eingabeprüfung:");
      for (const std::string& line : refusal) w.Text("• " + line);
    }
    w.Raw("}\n");
    return w.Text();
  }
  if (messages.size() > 1) {
    w.Chapter("Hinweise der Berechnung");
    for (size_t i = 1; i < messages.size(); ++i) w.Text("• " + GermanText(messages[i]));
  }
  if (on.exposition) ExpositionChapter(w, root, input, result);
  if (on.forcesSoil) {
    w.Chapter("Charakteristische Schnittgrößen (Bodenmechanik)");
    Protocol(w, result, "schnittgroessen_boden", true, legend);
  }
  if (on.soil) SoilChapter(w, result, legend);
  if (on.forcesWall) {
    w.Chapter("Charakteristische Schnittgrößen (Wandbemessung)");
    if (!Protocol(w, result, "schnittgroessen_wand", true, legend)) w.Text("Keine Schnittgrößen vorhanden.");
  }
  if (on.wallDesign) DesignChapter(w, result, "Wandbemessung", "Wand", "wand", on.cracksWall, "rissewand", legend);
  if (on.foundationDesign && variant == "G1")
    DesignChapter(w, result, "Fundamentbemessung", "Fundament", "fundament", on.cracksFoundation, "rissefund", legend);
  if (on.foundationDesign && variant == "G3") {
    w.Chapter("Fundamentbemessung");
    w.Text("Die Gabionenwand hat keinen Stahlbetonquerschnitt, der zu bemessen wäre; ein Fundament unter den "
           "Gabionen ist in dieser Vergleichsrechnung nicht berechnet.");
  }
  if (on.allCombinations) CombinationsChapter(w, result, true);
  if (on.relevantCombinations) CombinationsChapter(w, result, false);
  // The gravity wall's stem joints enter the summary and its verdict: they
  // are printed with their derivation whenever the calculation made them.
  const bool wallJoints = variant == "G2" && Checks(result, "gleiten_wand").size() > 0;
  if (on.slidingWall || wallJoints) {
    w.Chapter("Nachweise in Wandschnitten");
    if (!Protocol(w, result, "gleiten_wand", false, legend)) {
      w.Text("Keine Nachweise in Wandschnitten vorhanden.");
    } else {
      Conclusion(w, Checks(result, "gleiten_wand"));
    }
  }
  // The graphic listings, as tables.
  if (on.listingSystem && !on.system) {
    w.Chapter("System");
    Pictures(w, Child(input, "steu"), outputName, figure);
  }
  const std::vector<std::pair<bool, const char*>> listings{{on.listingSoilPressure, "erddruck_boden"},
                                                           {on.listingWallPressure, "erddruck_wand"},
                                                           {on.listingPassive, "erdwiderstand"},
                                                           {on.listingWater, "wasserdruck"},
                                                           {on.listingBearing, "sohldruck"}};
  bool headed = false;
  for (const auto& [wanted, chapter] : listings) {
    if (!wanted) continue;
    if (!headed) w.Chapter("Verläufe");
    headed = true;
    if (!Protocol(w, result, chapter, true, legend)) w.Text("Kein Verlauf vorhanden.");
  }
  Summary(w, result);
  w.Raw("}\n");
  return w.Text();
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(text[text.size() - n + i])));
    if (a != suffix[i]) return false;
  }
  return true;
}

}  // namespace

int KesuOutputSwitches(int input) { return input ? VAVIR_FindFirstChild(input, "ausg") : 0; }

KesuExposureMinimum KesuExposureMinimumClass(int root, int input, const char* part) {
  const int e = Child(Child(input, "expositionsklassen"), part);
  const int norm = Int(Child(root, "info"), "norm");
  kesu_expo::Classes classes;
  ExposureClasses(Child(e, "expositionsKlassen"), classes);
  const std::string group =
      Str(Child(Child(input, "mate"), std::string(part) == "wand" ? "beton_wand" : "beton_fundament"), "gruppe");
  KesuExposureMinimum minimum{KesuMinimumConcrete(norm, classes, group), std::string(), Str(e, "beton")};
  const bool chosen = std::any_of(std::begin(classes), std::end(classes), [](int index) { return index != 0; });
  if (minimum.derived.empty() && chosen) {
    const bool concreteGroup = group.find("Normal") != std::string::npos || group.find("Leicht") != std::string::npos;
    minimum.notDerived = concreteGroup ? "kein Beton der Gruppe „" + group + "“ im Materialkatalog erreicht fck = " +
                                             German(kesu_expo::MinimumFck(norm, false, classes), 0) + " N/mm²"
                                       : "die Betongruppe „" + group + "“ ist weder Normal- noch Leichtbeton";
  }
  return minimum;
}

std::string KesuRtfOutputName(const std::string& positionFile) {
  if (positionFile.empty()) return std::string();
  if (EndsWithNoCase(positionFile, ".csx")) return positionFile.substr(0, positionFile.size() - 4) + ".rtf";
  return positionFile + ".rtf";
}

extern "C" void KesuWriteRtf(int document, int flag) {
  (void)flag;
  if (!VAVIR_GetRootElement(document)) return;
  const std::string outputName = KesuRtfOutputName(VAVIR_GetCompleteFileName(document));
  if (outputName.empty()) return;
  const std::string text = Document(document, outputName);
  // Written whole or not at all: a failed write leaves the previous output
  // as it was, and a write-protected one is not replaced.
  const int error = KesuWriteFile(KesuToNativePath(outputName.c_str()), text);
  if (error == 0) return;
  // The previous output, if any, stands as it was; the user is told that
  // this one is missing and why (a full disk, a folder that may not be
  // written, a write-protected output).
  KesuMessageBox box;
  box.text = "Die Ausgabedatei \"" + outputName + "\" konnte nicht geschrieben werden: " + KesuWriteErrorText(error);
  box.caption = "KesuRtf";
  box.type = MB_OK | MB_ICONERROR;
  KesuShowMessageBox(box);
}
