// The RTF protocols: the factors of the norm and the combination rules.
// Equal input gives equal bytes (no dates); numbers in German notation.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

#include "kesufile.h"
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

// The protocols are printed inside the report of the position: paragraphs
// in its body font, headings kept with what follows, tables with a heading
// row that repeats on a new page, rows that do not split and short tables
// kept whole.
class Document {
 public:
  // A title; the report numbers it in the place of the empty bookmark.
  void Title(const std::string& text) {
    body_ += "{\\pard\\keepn\\sb200\\sa80\\b\\fs22 {\\*\\bkmkstart Abschnitt}{\\*\\bkmkend Abschnitt}" + Rtf(text) +
             "\\par}\n";
  }
  void Heading(const std::string& text) { body_ += "{\\pard\\keepn\\sb160\\sa60\\b\\fs20 " + Rtf(text) + "\\par}\n"; }
  void Line(const std::string& text) { body_ += "{\\pard\\sa60\\fs20 " + Rtf(text) + "\\par}\n"; }
  // The line that names the norm; the report may put the name of the
  // national edition the position chose in the place of the bookmark.
  void NormLine(const std::string& name) {
    body_ += "{\\pard\\keepn\\sa60\\fs20 Norm: {\\*\\bkmkstart Lastnorm}" + Rtf(name) + "{\\*\\bkmkend Lastnorm}\\par}\n";
  }
  // A line whose last part is a footnote sign.
  void Marked(const std::string& text, Mark mark) { body_ += "{\\pard\\sa60\\fs20 " + Rtf(text) + Sign(mark) + "\\par}\n"; }
  // A table: the heading row and the rows; widths in twips, the last cell
  // of a row may carry a sign (one mark per row).
  void Table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows,
             const std::vector<int>& widths, const std::vector<Mark>& marks = {}) {
    // A table is kept on one page; a longer one is set as pieces of this
    // many rows, each whole and with the heading row (word processors do
    // not all repeat heading rows on a new page).
    constexpr size_t kPiece = 25;
    for (size_t start = 0; start == 0 || start < rows.size(); start += kPiece) {
      if (start > 0) body_ += "\\pard\\sa0\\sb0\\fs2\\par\n";
      const size_t end = std::min(rows.size(), start + kPiece);
      Row(head, widths, true, Mark::Verified, true);
      for (size_t r = start; r < end; ++r)
        Row(rows[r], widths, false, r < marks.size() ? marks[r] : Mark::Verified, r + 1 < end);
    }
    body_ += "\\pard\\sa60\\fs20\\par\n";
  }
  void Footnotes() {
    if (used_.count(Mark::Memory))
      Line(std::string(MarkSign(Mark::Memory)) + " Wert nicht mit dem veröffentlichten Normtext abgeglichen; "
           "vom Aufsteller zu bestätigen.");
    if (used_.count(Mark::Choice))
      Line(std::string(MarkSign(Mark::Choice)) + " Die Norm nennt hierfür keinen Wert; angesetzt wie angegeben, "
           "vom Aufsteller zu bestätigen.");
  }
  std::string Text() const {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}"
           "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green128\\blue128;}\\f0\\fs20\n" +
           body_ + "}\n";
  }

 private:
  void Row(const std::vector<std::string>& cells, const std::vector<int>& widths, bool head, Mark mark, bool keep) {
    body_ += std::string("\\trowd\\trgaph70\\trleft0\\trkeep") + (head ? "\\trhdr" : "");
    int right = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      right += i < widths.size() ? widths[i] : 1000;
      body_ += std::string("\\clbrdrb\\brdrs\\brdrw") + (head ? "15" : "5") + "\\brdrcf2\\cellx" + std::to_string(right);
    }
    body_ += "\n";
    for (size_t i = 0; i < cells.size(); ++i) {
      body_ += std::string("\\pard\\intbl") + (keep || head ? "\\keepn" : "") + (head ? "\\b" : "") + "\\fs18 " +
               Rtf(cells[i]) + (i + 1 == cells.size() ? Sign(mark) : std::string()) + (head ? "\\b0" : "") + "\\cell\n";
    }
    body_ += "\\row\n";
  }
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
const char* const kTimes = "\xc2\xb7";  // the middle dot for "times"

std::string Join(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

// A factor as printed: decimal comma; partial factors with two decimals
// ("1,35", "1,00"), combination factors as short as their value ("0,7", "0").
std::string Printed(double value, bool twoDecimals) {
  std::string text = FormatFactor(value);
  if (!twoDecimals) {
    while (text.size() > 1 && text.back() == '0' && text.find('.') != std::string::npos) text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "1") text = "1.0";
  }
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

// A rule text "1.35*(1) + 1.50*(2)" as printed: "1,35 · (1) + 1,50 · (2)".
// Other text (the user's own rules) passes with only its numbers and signs
// set this way.
std::string PrintedRule(const std::string& rule) {
  std::string out;
  for (size_t i = 0; i < rule.size(); ++i) {
    const char c = rule[i];
    const bool digitBefore = i > 0 && std::isdigit(static_cast<unsigned char>(rule[i - 1]));
    const bool digitAfter = i + 1 < rule.size() && std::isdigit(static_cast<unsigned char>(rule[i + 1]));
    if (c == '.' && digitBefore && digitAfter) {
      out += ',';
    } else if (c == '*') {
      while (!out.empty() && out.back() == ' ') out.pop_back();
      out += std::string(" ") + kTimes + " ";
      while (i + 1 < rule.size() && rule[i + 1] == ' ') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// The sets of partial factors the switched-on proofs use, in the norm's
// order; all sets when no proof is switched on.
std::vector<const GammaSet*> SetsInUse(const Session& s) {
  std::set<int> used;
  for (const Proof& proof : s.norm->proofs) {
    if (s.proofs[static_cast<size_t>(proof.index)]) used.insert(proof.set);
  }
  std::vector<const GammaSet*> sets;
  for (const GammaSet& set : s.norm->gammaSets) {
    if (used.empty() || used.count(set.set)) sets.push_back(&set);
  }
  return sets;
}

void FactorsPart(const Session& s, Document& doc) {
  const Norm& norm = *s.norm;
  const std::string g = kGreekGamma;
  const std::string p = kGreekPsi;
  doc.Title("Teilsicherheits- und Kombinationsbeiwerte");
  doc.NormLine(norm.display);
  if (s.noGammaPsi) doc.Line("Kombinationen ohne Teilsicherheits- und Kombinationsbeiwerte (alle Beiwerte 1,0)");
  doc.Heading("Teilsicherheitsbeiwerte der Einwirkungen");
  std::vector<std::vector<std::string>> rows;
  std::vector<Mark> marks;
  bool accidental = false;
  const std::vector<const GammaSet*> sets = SetsInUse(s);
  for (const GammaSet* set : sets) accidental = accidental || set->hasA;
  for (const GammaSet* set : sets) {
    double gamma[2] = {};
    s.Gamma(0, set->set, gamma);
    std::vector<std::string> row = {set->label, Printed(gamma[0], true), Printed(gamma[1], true), Printed(set->q, true)};
    if (accidental) row.push_back(set->hasA ? Printed(set->a, true) : "–");
    row.push_back(set->backing.source);
    rows.push_back(row);
    marks.push_back(set->backing.mark);
  }
  std::vector<std::string> head = {"Bemessungssituation", g + "G,inf", g + "G,sup", g + "Q"};
  std::vector<int> widths = {2800, 900, 900, 900};
  if (accidental) {
    head.push_back(g + "A");
    widths.push_back(900);
  }
  head.push_back("Quelle");
  widths.push_back(accidental ? 2955 : 3855);
  doc.Table(head, rows, widths, marks);

  // The categories of the actions handed over, or all when there are none.
  std::set<int> inUse;
  for (const auto& [number, def] : s.actions) {
    if (def.group == 1 || def.group == 2) inUse.insert(def.category);
  }
  const auto& categories = *norm.CategoriesOf(1);
  doc.Heading("Kombinationsbeiwerte");
  rows.clear();
  marks.clear();
  std::set<std::string> variablesInUse;
  for (size_t c = 0; c < categories.size(); ++c) {
    if (!inUse.empty() && !inUse.count(static_cast<int>(c))) continue;
    std::array<double, 3> psi{};
    s.Psi(1, static_cast<int>(c), psi);
    rows.push_back({categories[c].name, Printed(psi[0], false), Printed(psi[1], false), Printed(psi[2], false),
                    categories[c].backing.source});
    marks.push_back(categories[c].backing.mark);
    for (const Factor& f : categories[c].psi) {
      if (!f.variable.empty()) variablesInUse.insert(f.variable);
    }
  }
  doc.Table({"Kategorie", p + "0", p + "1", p + "2", "Quelle"}, rows, {3800, 800, 800, 800, 3155}, marks);
  // Variables only where they change what is printed: a factor that names
  // one, or a factor on the partial factors that is not 1.
  for (const Variable& v : norm.variables) {
    const double value = s.Variable(v.name);
    const bool gInf = v.name == "GInfFactor";
    if (!variablesInUse.count(v.name) && !(gInf && value != 1.0)) continue;
    const std::string name = gInf ? "Faktor auf " + g + "G,sup der Grundkombination" : v.name;
    doc.Marked(name + " = " + Printed(value, !gInf) + " (" + v.backing.source + ")", v.backing.mark);
  }
}

void RulesPart(const Session& s, Document& doc) {
  const Norm& norm = *s.norm;
  doc.Title("Kombinationsregeln");
  doc.NormLine(norm.display);
  doc.Heading("Nachweise");
  std::vector<std::vector<std::string>> rows;
  std::vector<Mark> marks;
  for (const Proof& proof : norm.proofs) {
    if (!s.proofs[static_cast<size_t>(proof.index)]) continue;
    std::string type = proof.type;
    if (!proof.typeSecond.empty()) type += " / " + proof.typeSecond;
    rows.push_back({type, proof.formula, proof.backing.source});
    marks.push_back(proof.backing.mark);
  }
  doc.Table({"Nachweis", "Kombinationsregel", "Quelle"}, rows, {2500, 3900, 2955}, marks);
  if (s.noGammaPsi) doc.Line("Alle Teilsicherheits- und Kombinationsbeiwerte sind 1,0 gesetzt.");
  doc.Heading("Einwirkungen");
  std::map<int, std::vector<int>> cases;
  for (const auto& [loadCase, action] : s.loadCases) cases[action].push_back(loadCase);
  rows.clear();
  for (const auto& [number, def] : s.actions) {
    const auto& categories = *norm.CategoriesOf(def.group);
    rows.push_back({std::to_string(number), norm.groups[static_cast<size_t>(def.group)].name,
                    categories[static_cast<size_t>(def.category)].name, Join(cases[number])});
  }
  doc.Table({"Nr.", "Gruppe", "Kategorie", "Lastfälle"}, rows, {700, 2600, 4355, 1700});
  doc.Heading("Kombinationen");
  rows.clear();
  for (size_t i = 0; i < s.combinations.size(); ++i)
    rows.push_back({std::to_string(i + 1), s.combinations[i].type, PrintedRule(s.combinations[i].rule)});
  doc.Table({"Nr.", "Nachweis", "Bildungsvorschrift (Faktor " + std::string(kTimes) + " (Lastfall))"}, rows,
            {700, 2800, 5855});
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
  return KesuWriteFile(path, text) == 0;
}

}  // namespace kalvo
