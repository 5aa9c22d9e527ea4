#include "KesuRtf.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "VAVIR.h"
#include "kesupath.h"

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

std::string Number(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

// Labels and units of the attributes the calculation writes.
struct Label {
  const char* text;
  const char* unit;
};
const std::map<std::string, Label>& Labels() {
  static const std::map<std::string, Label> labels{
      {"breite_tal", {"Breite talseitig", "m"}},
      {"breite_mitte", {"Breite Mitte", "m"}},
      {"breite_berg", {"Breite bergseitig", "m"}},
      {"breite_gesamt", {"Breite Gesamt", "m"}},
      {"erddruck", {"Erddruck horizontal", "kN/m"}},
      {"hebelarm", {"Hebelarm des Erddrucks über der Sohle", "m"}},
      {"normalkraft", {"Normalkraft in der Sohlfuge", "kN/m"}},
      {"ausmitte", {"Ausmitte der Resultierenden", "m"}},
      {"ausnutzung", {"Ausnutzungsgrad", ""}},
      {"sigma_max", {"Größter Sohldruck", "kN/m²"}},
      {"sigma_zul", {"Zulässiger Sohldruck", "kN/m²"}},
      {"einkomb", {"Einwirkungskombination", ""}},
      {"einwirkung", {"Einwirkung", "kN"}},
      {"widerstand", {"Widerstand", "kN"}},
      {"einkomb_g", {"Einwirkungskombination_g", ""}},
      {"ngk", {"Normalkraft_g", "kN"}},
      {"mgk", {"Moment_g", "kNm"}},
      {"egk", {"Ausmitte_g", "m"}},
      {"ausnutzung_g", {"Ausnutzungsgrad_g", ""}},
      {"einkomb_q", {"Einwirkungskombination_q", ""}},
      {"nqk", {"Normalkraft_q", "kN"}},
      {"mqk", {"Moment_q", "kNm"}},
      {"eqk", {"Ausmitte_q", "m"}},
      {"ausnutzung_q", {"Ausnutzungsgrad_q", ""}},
      {"med", {"Bemessungsmoment", "kNm/m"}},
      {"as1", {"As1", "cm²/m"}},
      {"as2", {"As2", "cm²/m"}},
      {"asr1", {"Asr1", "cm²/m"}},
      {"asr2", {"Asr2", "cm²/m"}},
  };
  return labels;
}

// Element names of the result tree as headings.
const std::map<std::string, std::string>& Headings() {
  static const std::map<std::string, std::string> headings{
      {"geometrie", "Geometrie"},
      {"bodenmechanik", "Bodenmechanik"},
      {"gleiten", "Gleiten"},
      {"kippen", "Kippen"},
      {"e6", "Kippen b/6"},
      {"e3", "Kippen b/3"},
      {"sohldruck", "Sohldruck"},
      {"gleiten_gabionen", "Gleiten der Gabionenfugen"},
      {"kippen_gabionen", "Kippen der Gabionenfugen"},
      {"bewehrung", "Bewehrung"},
      {"fund", "Fundament"},
      {"wand", "Wand"},
      {"schnitt_a_a", "Schnitt A-A"},
      {"schnitt_b_b", "Schnitt B-B"},
  };
  return headings;
}

std::string Heading(const std::string& name) {
  const auto it = Headings().find(name);
  if (it != Headings().end()) return it->second;
  if (name.rfind("gabione", 0) == 0) return "Fuge " + name.substr(7);
  if (name.rfind("abschnitt", 0) == 0) return "Schnitt " + name.substr(9) + "-" + name.substr(9);
  return name;
}

// The output text, piece by piece.
class Writer {
 public:
  void Raw(const std::string& rtf) { m_out += rtf; }
  void Title(const std::string& text) { m_out += "{\\pard\\sb240\\sa120\\b\\fs32 " + Escape(text) + "\\par}\n"; }
  void Section(const std::string& text) { m_out += "{\\pard\\sb240\\sa60\\b\\fs26 " + Escape(text) + "\\par}\n"; }
  void Sub(const std::string& text) { m_out += "{\\pard\\sb120\\sa40\\b\\fs22 " + Escape(text) + "\\par}\n"; }
  void Text(const std::string& text) { m_out += "{\\pard\\sa60\\fs20 " + Escape(text) + "\\par}\n"; }
  // A row of a two-column table: label, value.
  void Row(const std::string& label, const std::string& value) {
    m_out += "\\trowd\\trgaph70\\cellx5000\\cellx8500\n\\pard\\intbl\\fs20 " + Escape(label) + "\\cell " +
             Escape(value) + "\\cell\\row\n";
  }
  void EndTable() { m_out += "\\pard\\par\n"; }
  const std::string& Text() const { return m_out; }

 private:
  std::string m_out;
};

// ---------------------------------------------------------------------------
// Document parts

// The attributes of an element as rows; binary data are left out.
bool AttributeRows(Writer& w, int element, bool results) {
  bool any = false;
  for (int attr = VAVIR_GetFirstAttrHandle(element); attr; attr = VAVIR_GetNextAttrHandle(attr)) {
    const std::string name = VAVIR_GetAttrNameByHandle(attr);
    if (VAVIR_GetBinDataLength(element, name.c_str()) > 0) continue;
    std::string value = VAVIR_GetStringByHandle(attr);
    std::string label = name;
    if (results) {
      const auto it = Labels().find(name);
      if (it != Labels().end()) {
        label = it->second.text;
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        if (end && *end == '\0' && !value.empty()) {
          const bool integral = name.rfind("einkomb", 0) == 0;
          value = integral ? std::to_string(static_cast<long>(number)) : Number(number, 2);
          if (*it->second.unit) value += std::string(" ") + it->second.unit;
        }
      }
    }
    w.Row(label, value);
    any = true;
  }
  if (any) w.EndTable();
  return any;
}

// Every element below `element` with its attributes, headed by its path.
void Tree(Writer& w, int element, const std::string& path, bool results, int depth) {
  for (int child = VAVIR_GetFirstChild(element); child; child = VAVIR_GetNextChild(child)) {
    const std::string name = VAVIR_GetElementName(child);
    if (!results && (name == "oRIX" || name == "vardef")) continue;  // printout parts come separately
    if (results && VAVIR_DoesAttributeExist(child, "dataLength")) continue;  // series are not listed
    const std::string title = results ? Heading(name) : name;
    const std::string childPath = path.empty() ? title : path + " \\ " + title;
    if (VAVIR_GetFirstAttrHandle(child)) {
      w.Sub(childPath);
      AttributeRows(w, child, results);
    }
    if (depth < 32) Tree(w, child, childPath, results, depth + 1);
  }
}

// The body of an RTF document, to be placed inside another: the outer group,
// the header groups (font, colour and style tables, information) and the
// part's own page header and footer are dropped.
std::string RtfBody(const std::string& rtf) {
  size_t start = rtf.find("{\\rtf");
  if (start == std::string::npos) return "{\\pard " + Escape(rtf) + "\\par}\n";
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
      body.erase(at, i + 1 - at);
    }
  }
  // The leading control word \rtf1 and what stands before the first group
  // are the document's settings; keep the text only.
  const size_t space = body.find_first_of(" \n{");
  if (space != std::string::npos && body.compare(0, 4, "\\rtf") == 0) body.erase(0, space);
  return "{" + body + "}\\par\n";
}

void PrintoutParts(Writer& w, int root) {
  const int parts = VAVIR_FindFirstChild(root, "rtfFiles");
  if (!parts) return;
  bool headed = false;
  std::vector<int> elements{parts};
  for (int child = VAVIR_GetFirstChild(parts); child; child = VAVIR_GetNextChild(child)) elements.push_back(child);
  for (int element : elements) {
    for (int attr = VAVIR_GetFirstAttrHandle(element); attr; attr = VAVIR_GetNextAttrHandle(attr)) {
      const char* name = VAVIR_GetAttrNameByHandle(attr);
      const int length = VAVIR_GetBinDataLength(element, name);
      if (length <= 0) continue;
      std::string data(static_cast<size_t>(length), '\0');
      VAVIR_GetBinData(element, name, data.data(), length);
      if (!headed) {
        w.Section("Vorspann");
        headed = true;
      }
      w.Raw(RtfBody(data));
    }
  }
}

std::string ReadFile(const std::string& windowsPath) {
  std::ifstream in(KesuToNativePath(windowsPath.c_str()), std::ios::binary);
  if (!in) return std::string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le32(const std::string& data, size_t at) {
  if (at + 4 > data.size()) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(data[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
}

std::string Hex(const std::string& data, size_t from) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve((data.size() - from) * 2 + data.size() / 32);
  for (size_t i = from; i < data.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    out += digits[c >> 4];
    out += digits[c & 15];
    if ((i - from) % 64 == 63) out += '\n';
  }
  return out;
}

// The sketch pictures the module saved beside the output file.
void Pictures(Writer& w, const std::string& outputName) {
  const std::string base = outputName.substr(0, outputName.size() - 4);  // without ".rtf"
  const std::string emf = ReadFile(base + "2D.emf");
  const std::string bmp = ReadFile(base + "3D.bmp");
  if (emf.empty() && bmp.empty()) return;
  w.Section("Skizzen");
  // An enhanced metafile: its header (record type 1) holds the frame in
  // hundredths of a millimetre.
  if (emf.size() > 40 && Le32(emf, 0) == 1) {
    const int32_t width = static_cast<int32_t>(Le32(emf, 32) - Le32(emf, 24));
    const int32_t height = static_cast<int32_t>(Le32(emf, 36) - Le32(emf, 28));
    w.Raw("{\\pard{\\pict\\emfblip\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) + "\n" +
          Hex(emf, 0) + "}\\par}\n");
  }
  // A bitmap file: the device-independent bitmap after the 14-byte file header.
  if (bmp.size() > 54 && bmp.compare(0, 2, "BM") == 0) {
    const int32_t width = static_cast<int32_t>(Le32(bmp, 18));
    const int32_t height = static_cast<int32_t>(Le32(bmp, 22));
    w.Raw("{\\pard{\\pict\\dibitmap0\\picw" + std::to_string(width) + "\\pich" + std::to_string(height < 0 ? -height : height) +
          "\n" + Hex(bmp, 14) + "}\\par}\n");
  }
}

std::string Document(int document, const std::string& outputName) {
  const int root = VAVIR_GetRootElement(document);
  const int input = VAVIR_FindFirstChild(root, "input");
  const int result = VAVIR_FindFirstChild(root, "result");
  Writer w;
  w.Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}\n\\f0\\fs20\n");
  const std::string variant = VAVIR_GetString(root, "modulename");
  w.Title(std::string(VAVIR_GetString(root, "progname")) + " " + variant + " - Position");
  w.Text(VAVIR_GetCompleteFileName(document));
  if (input && *VAVIR_GetString(input, "posDesc")) w.Text(VAVIR_GetString(input, "posDesc"));

  PrintoutParts(w, root);

  w.Section("Eingabe");
  if (input) {
    Tree(w, input, "", false, 0);
  } else {
    w.Text("Die Position enthält keine Eingabe.");
  }

  w.Section("Ergebnisse");
  if (!result) {
    w.Text("Keine Ergebnisse vorhanden.");
  } else {
    const std::string message = VAVIR_GetString(result, "message");
    if (!message.empty()) w.Text(message);
    if (VAVIR_GetInt(result, "abbruch") != 0) {
      w.Text("Die Berechnung wurde abgebrochen.");
    } else {
      Tree(w, result, "", true, 0);
    }
  }
  Pictures(w, outputName);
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
  // Written beside and renamed over, so that a failed write leaves no
  // half-written output behind.
  const std::string path = KesuToNativePath(outputName.c_str());
  const std::string temporary = path + ".part";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
  }
}
