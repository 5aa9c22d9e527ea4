// The RTF protocols: the factors of the norm and the combination rules.
// Equal input gives equal bytes (no dates, '.' as decimal sign).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "session.h"

namespace kalvo {

namespace {

// RTF text of UTF-8: code page 1252 below U+0100, \uN? above; malformed
// bytes become '?'.
std::string Rtf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned cp = c;
    size_t length = 1;
    if (c >= 0x80) {
      length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      bool ok = length != 0 && i + length <= text.size();
      cp = ok ? c & (0x7F >> length) : 0;
      for (size_t k = 1; ok && k < length; ++k) {
        const unsigned char d = static_cast<unsigned char>(text[i + k]);
        ok = (d & 0xC0) == 0x80;
        cp = (cp << 6) | (d & 0x3F);
      }
      if (!ok || cp > 0x10FFFF) {
        out += '?';
        ++i;
        continue;
      }
    }
    i += length;
    char buffer[24];
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\line ";
    } else if (cp < 0x20) {
      out += ' ';
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp >= 0xA0 && cp < 0x100) {
      std::snprintf(buffer, sizeof buffer, "\\'%02x", cp);
      out += buffer;
    } else if (cp < 0x10000) {
      std::snprintf(buffer, sizeof buffer, "\\u%d?", cp > 0x7FFF ? static_cast<int>(cp) - 0x10000 : static_cast<int>(cp));
      out += buffer;
    } else {
      out += '?';
    }
  }
  return out;
}

class Document {
 public:
  void Title(const std::string& text) { body_ += "{\\pard\\sb240\\sa120\\b\\fs28 " + Rtf(text) + "\\par}\n"; }
  void Heading(const std::string& text) { body_ += "{\\pard\\sb180\\sa60\\b " + Rtf(text) + "\\par}\n"; }
  void Line(const std::string& text) { body_ += "{\\pard " + Rtf(text) + "\\par}\n"; }
  // A line whose last part is a footnote sign.
  void Marked(const std::string& text, Mark mark) { body_ += "{\\pard " + Rtf(text) + Sign(mark) + "\\par}\n"; }
  // A table row; widths in twips, the last cell may carry a sign.
  void Row(const std::vector<std::string>& cells, const std::vector<int>& widths, bool bold = false,
           Mark mark = Mark::Verified) {
    body_ += "\\trowd\\trgaph70";
    int right = 0;
    for (int w : widths) body_ += "\\cellx" + std::to_string(right += w);
    body_ += "\n";
    for (size_t i = 0; i < cells.size(); ++i) {
      body_ += std::string("\\pard\\intbl") + (bold ? "\\b " : " ") + Rtf(cells[i]) +
               (i + 1 == cells.size() ? Sign(mark) : std::string()) + (bold ? "\\b0" : "") + "\\cell\n";
    }
    body_ += "\\row\n";
  }
  void Footnotes() {
    if (used_.count(Mark::Memory))
      Line(std::string(MarkSign(Mark::Memory)) + " aus dem Gedächtnis übernommen, am Normtext noch zu prüfen");
    if (used_.count(Mark::Choice))
      Line(std::string(MarkSign(Mark::Choice)) + " Annahme dieser Bibliothek, keine Angabe der Norm");
  }
  std::string Text() const {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n" + body_ + "}\n";
  }

 private:
  std::string Sign(Mark mark) {
    if (mark == Mark::Verified) return std::string();
    used_.insert(mark);
    return std::string("{\\super ") + MarkSign(mark) + "}";
  }
  std::string body_;
  std::set<Mark> used_;
};

const char* const kGreekGamma = "\xce\xb3";
const char* const kGreekPsi = "\xcf\x88";

std::string Join(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

void FactorsPart(const Session& s, Document& doc) {
  const Norm& norm = *s.norm;
  const std::string g = kGreekGamma;
  const std::string p = kGreekPsi;
  doc.Title("Teilsicherheits- und Kombinationsbeiwerte");
  doc.Line("Norm: " + norm.display);
  if (s.noGammaPsi) doc.Line("Kombinationen ohne Teilsicherheits- und Kombinationsbeiwerte (alle Beiwerte 1.0)");
  doc.Heading("Teilsicherheitsbeiwerte");
  const std::vector<int> widths = {2600, 1000, 1000, 1000, 1000, 3400};
  doc.Row({"Bemessungssituation", g + "G,inf", g + "G,sup", g + "Q", g + "A", "Quelle"}, widths, true);
  for (const GammaSet& set : norm.gammaSets) {
    double gamma[2] = {};
    s.Gamma(0, set.set, gamma);
    doc.Row({set.label, FormatFactor(gamma[0]), FormatFactor(gamma[1]), FormatFactor(set.q),
             set.hasA ? FormatFactor(set.a) : "-", set.backing.source},
            widths, false, set.backing.mark);
  }
  // The categories of the actions handed over, or all when there are none.
  std::set<int> inUse;
  for (const auto& [number, def] : s.actions) {
    if (def.group == 1 || def.group == 2) inUse.insert(def.category);
  }
  const auto& categories = *norm.CategoriesOf(1);
  doc.Heading("Kombinationsbeiwerte");
  const std::vector<int> psiWidths = {4000, 900, 900, 900, 3300};
  doc.Row({"Kategorie", p + "0", p + "1", p + "2", "Quelle"}, psiWidths, true);
  for (size_t c = 0; c < categories.size(); ++c) {
    if (!inUse.empty() && !inUse.count(static_cast<int>(c))) continue;
    std::array<double, 3> psi{};
    s.Psi(1, static_cast<int>(c), psi);
    doc.Row({categories[c].name, FormatFactor(psi[0]), FormatFactor(psi[1]), FormatFactor(psi[2]),
             categories[c].backing.source},
            psiWidths, false, categories[c].backing.mark);
  }
  if (!norm.variables.empty()) {
    doc.Heading("Variablen");
    for (const Variable& v : norm.variables) doc.Marked(v.name + " = " + FormatFactor(s.Variable(v.name)) + " (" + v.backing.source + ")", v.backing.mark);
  }
}

void RulesPart(const Session& s, Document& doc) {
  const Norm& norm = *s.norm;
  doc.Title("Kombinationsregeln");
  doc.Line("Norm: " + norm.display);
  doc.Heading("Nachweise");
  for (const Proof& proof : norm.proofs) {
    if (!s.proofs[static_cast<size_t>(proof.index)]) continue;
    std::string type = proof.type;
    if (!proof.typeSecond.empty()) type += " / " + proof.typeSecond;
    doc.Marked(type + ": " + proof.formula + " (" + proof.backing.source + ")", proof.backing.mark);
  }
  if (s.noGammaPsi) doc.Line("Alle Teilsicherheits- und Kombinationsbeiwerte sind 1.0 gesetzt.");
  doc.Heading("Einwirkungen");
  std::map<int, std::vector<int>> cases;
  for (const auto& [loadCase, action] : s.loadCases) cases[action].push_back(loadCase);
  const std::vector<int> actionWidths = {700, 2800, 4200, 2200};
  doc.Row({"Nr.", "Gruppe", "Kategorie", "Lastfälle"}, actionWidths, true);
  for (const auto& [number, def] : s.actions) {
    const auto& categories = *norm.CategoriesOf(def.group);
    doc.Row({std::to_string(number), norm.groups[static_cast<size_t>(def.group)].name,
             categories[static_cast<size_t>(def.category)].name, Join(cases[number])},
            actionWidths);
  }
  doc.Heading("Kombinationen");
  const std::vector<int> widths = {700, 3000, 6200};
  doc.Row({"Nr.", "Nachweis", "Bildungsvorschrift"}, widths, true);
  for (size_t i = 0; i < s.combinations.size(); ++i)
    doc.Row({std::to_string(i + 1), s.combinations[i].type, s.combinations[i].rule}, widths);
  if (!s.droppedLoadCases.empty())
    doc.Line("Lastfälle ohne definierte Einwirkung (nicht berücksichtigt): " + Join(s.droppedLoadCases));
  if (!s.actionsWithoutLoadCases.empty())
    doc.Line("Einwirkungen ohne Lastfälle (nicht berücksichtigt): " + Join(s.actionsWithoutLoadCases));
  if (s.capped)
    doc.Line("Es ergeben sich mehr als " + std::to_string(kMaxCombinations) +
             " Kombinationen; es wurden keine Kombinationen gebildet.");
}

}  // namespace

bool WriteProtocol(const Session& s, bool factors, bool rules, const std::string& path) {
  if ((factors || rules) && !s.norm) return false;
  Document doc;
  if (factors) FactorsPart(s, doc);
  if (rules) RulesPart(s, doc);
  doc.Footnotes();
  const std::string text = doc.Text();
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = true;
  for (size_t written = 0; ok && written < text.size();) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    ok = n > 0;
    if (ok) written += static_cast<size_t>(n);
  }
  ok = ::fchmod(fd, 0644) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace kalvo
