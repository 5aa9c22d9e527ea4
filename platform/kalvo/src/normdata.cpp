// Reading the norms' data files through the document library.
#include "normdata.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "VAVIR.h"
#include "kesudatafile.h"
#include "kesupath.h"
#include "kesuroot.h"

namespace kalvo {

namespace {

namespace fs = std::filesystem;

struct NormFile {
  const char* name;
  const char* file;
};

// The six norms and their files below <program root>/Kalvo.
constexpr NormFile kNormFiles[] = {
    {"DIN 1055-100", "DIN_1055-100.xml"}, {"DIN 18800", "DIN_18800.xml"},
    {"SIA 260:2003", "SIA_260_2003.xml"}, {"EC", "EC.xml"},
    {"EC_NAD", "EC_NAD.xml"},             {"EC_NAF", "EC_NAF.xml"},
};

fs::path ProgramRoot() { return fs::path(KesuProgramRoot()); }

// A fault in a data file: the element (by its place in document order) and
// what is wrong.
struct DataError : std::runtime_error {
  DataError(int at, const std::string& what) : std::runtime_error(what), element(at) {}
  int element;
};

// The line of the n-th start tag (0 = the root) of an XML text; 0 when the
// text has fewer.
int LineOfElement(const std::string& text, int n) {
  int line = 1;
  int seen = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      continue;
    }
    if (c != '<' || i + 1 >= text.size()) continue;
    if (text.compare(i, 4, "<!--") == 0) {
      const size_t end = text.find("-->", i + 4);
      if (end == std::string::npos) return 0;
      for (size_t k = i; k < end; ++k) line += text[k] == '\n';
      i = end + 2;
      continue;
    }
    const char next = text[i + 1];
    if (next == '/' || next == '?' || next == '!') continue;
    if (++seen == n) return line;
  }
  return 0;
}

class Reader {
 public:
  explicit Reader(Norm& norm) : norm_(norm) {}

  void Read(int root) {
    index_ = 0;
    current_ = 0;
    norm_.display = Text(root, "Anzeige");
    if (const std::string name = Text(root, "Name"); name != norm_.name)
      Fail("the norm is named \"" + name + "\", not \"" + norm_.name + "\"");
    for (int child = VAVIR_GetFirstChild(root); child; child = VAVIR_GetNextChild(child)) {
      Enter(child);
      const std::string tag = VAVIR_GetElementName(child);
      if (tag == "Gruppe")
        ReadGroup(child);
      else if (tag == "Teilsicherheitsbeiwerte")
        ReadGammaSet(child);
      else if (tag == "Nachweis")
        ReadProof(child);
      else if (tag == "Variable")
        ReadVariable(child);
      else
        Fail("unknown element \"" + tag + "\"");
    }
    Check();
  }

 private:
  void Enter(int) { current_ = ++index_; }
  [[noreturn]] void Fail(const std::string& what) const { throw DataError(current_, what); }

  std::string Text(int element, const char* name, bool required = true) const {
    if (!VAVIR_DoesAttributeExist(element, name)) {
      if (required) Fail(std::string("attribute \"") + name + "\" is missing");
      return std::string();
    }
    std::string value = VAVIR_GetString(element, name);
    if (required && value.empty()) Fail(std::string("attribute \"") + name + "\" is empty");
    return value;
  }

  static std::optional<double> ParseNumber(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
  }

  double Number(int element, const char* name) const {
    const std::string text = Text(element, name);
    const auto value = ParseNumber(text);
    if (!value || *value < 0.0) Fail(std::string("attribute \"") + name + "\" is not a number of 0 or more: \"" + text + "\"");
    return *value;
  }

  int Integer(int element, const char* name, int low, int high) const {
    const double value = Number(element, name);
    if (value != std::floor(value) || value < low || value > high)
      Fail(std::string("attribute \"") + name + "\" must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high));
    return static_cast<int>(value);
  }

  Factor FactorOf(int element, const char* name) {
    const std::string text = Text(element, name);
    if (const auto value = ParseNumber(text); value && *value >= 0.0) return Factor{*value, {}};
    if (text.find_first_of("0123456789.-+") == 0) Fail(std::string("attribute \"") + name + "\" is not a factor: \"" + text + "\"");
    usedVariables_.emplace_back(text, current_);
    return Factor{0.0, text};
  }

  Backing BackingOf(int element) const {
    Backing backing;
    backing.source = Text(element, "Quelle");
    const std::string mark = Text(element, "Stand");
    if (mark == "geprueft")
      backing.mark = Mark::Verified;
    else if (mark == "Gedaechtnis")
      backing.mark = Mark::Memory;
    else if (mark == "Annahme")
      backing.mark = Mark::Choice;
    else
      Fail("attribute \"Stand\" must be \"geprueft\", \"Gedaechtnis\" or \"Annahme\", not \"" + mark + "\"");
    return backing;
  }

  void ReadGroup(int element) {
    Group group;
    group.name = Text(element, "Name");
    group.type = Integer(element, "Typ", 0, 6);
    const int index = static_cast<int>(norm_.groups.size());
    if (group.type != index) Fail("group " + std::to_string(index) + " must have type " + std::to_string(index));
    group.categoriesOf = index;
    if (VAVIR_DoesAttributeExist(element, "KategorienVon")) {
      group.categoriesOf = Integer(element, "KategorienVon", 0, 6);
      if (group.categoriesOf >= index || norm_.groups[static_cast<size_t>(group.categoriesOf)].categoriesOf != group.categoriesOf)
        Fail("\"KategorienVon\" must name an earlier group with categories of its own");
    }
    const int groupElement = current_;
    for (int child = VAVIR_GetFirstChild(element); child; child = VAVIR_GetNextChild(child)) {
      Enter(child);
      if (std::string(VAVIR_GetElementName(child)) != "Kategorie") Fail("a group holds only \"Kategorie\" elements");
      if (group.categoriesOf != index) Fail("a group that uses another group's categories has none of its own");
      group.categories.push_back(ReadCategory(child));
    }
    if (group.categoriesOf == index && group.categories.empty()) {
      current_ = groupElement;
      Fail("the group \"" + group.name + "\" has no categories");
    }
    norm_.groups.push_back(std::move(group));
  }

  Category ReadCategory(int element) {
    Category category;
    category.name = Text(element, "Name");
    category.psi = {FactorOf(element, "psi0"), FactorOf(element, "psi1"), FactorOf(element, "psi2")};
    if (VAVIR_DoesAttributeExist(element, "HoeheGrenze")) {
      category.heightLimit = Number(element, "HoeheGrenze");
      category.psiHigh = {FactorOf(element, "psi0Hoch"), FactorOf(element, "psi1Hoch"), FactorOf(element, "psi2Hoch")};
    }
    category.psi2OnAll = Text(element, "Begleitung", false) == "psi2";
    category.backing = BackingOf(element);
    return category;
  }

  void ReadGammaSet(int element) {
    GammaSet set;
    set.set = Integer(element, "Satz", 0, 14);
    if (norm_.FindSet(set.set)) Fail("set " + std::to_string(set.set) + " is given twice");
    set.label = Text(element, "Bezeichnung");
    set.gInf = Number(element, "G_inf");
    set.gSup = Number(element, "G_sup");
    set.q = Number(element, "Q");
    if (VAVIR_DoesAttributeExist(element, "A")) {
      set.hasA = true;
      set.a = Number(element, "A");
    }
    set.backing = BackingOf(element);
    norm_.gammaSets.push_back(std::move(set));
  }

  void ReadProof(int element) {
    static const std::map<std::string, Pattern> kPatterns = {
        {"STR", Pattern::Fundamental},   {"STR-a/b", Pattern::FundamentalPair}, {"ACC", Pattern::Accidental},
        {"QP", Pattern::QuasiPermanent}, {"FREQ", Pattern::Frequent},           {"CHAR", Pattern::Characteristic},
        {"GK", Pattern::BasicPair},      {"SUM", Pattern::Sum},
    };
    Proof proof;
    proof.index = Integer(element, "Index", 0, 15);
    if (norm_.FindProof(proof.index)) Fail("proof " + std::to_string(proof.index) + " is given twice");
    const std::string pattern = Text(element, "Muster");
    const auto found = kPatterns.find(pattern);
    if (found == kPatterns.end()) Fail("unknown pattern \"" + pattern + "\"");
    proof.pattern = found->second;
    proof.set = Integer(element, "Satz", 0, 14);
    proof.type = TypeText(element, "Typ");
    if (proof.pattern == Pattern::FundamentalPair || proof.pattern == Pattern::BasicPair)
      proof.typeSecond = TypeText(element, "TypB");
    proof.formula = Text(element, "Formel");
    if (proof.pattern == Pattern::FundamentalPair) {
      proof.xi = Number(element, "Xi");
      if (proof.xi <= 0.0 || proof.xi > 1.0) Fail("\"Xi\" must lie above 0 and not above 1");
    }
    proof.accompanyingWithoutGamma = Text(element, "Begleitend", false) == "ohneGamma";
    proof.leadingPsi2 = Text(element, "Leitend", false) == "psi2";
    proof.backing = BackingOf(element);
    proofElements_[proof.index] = current_;
    norm_.proofs.push_back(std::move(proof));
  }

  std::string TypeText(int element, const char* name) const {
    std::string text = Text(element, name);
    size_t characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    if (characters > 30) Fail(std::string("\"") + name + "\" is longer than 30 characters");
    return text;
  }

  void ReadVariable(int element) {
    Variable variable;
    variable.name = Text(element, "Name");
    variable.value = Number(element, "Wert");
    variable.backing = BackingOf(element);
    norm_.variables.push_back(std::move(variable));
  }

  // What needs the whole file: the five groups, the sets the proofs use and
  // the variables the factors name.
  void Check() {
    current_ = 0;
    if (norm_.groups.size() != 5) Fail("a norm has the five groups of types 0 to 4");
    for (const auto& [name, element] : usedVariables_) {
      bool known = false;
      for (const Variable& v : norm_.variables) known = known || v.name == name;
      if (!known) {
        current_ = element;
        Fail("the factor names the undeclared variable \"" + name + "\"");
      }
    }
    for (const Proof& proof : norm_.proofs) {
      current_ = proofElements_[proof.index];
      const GammaSet* set = norm_.FindSet(proof.set);
      if (!set) Fail("the proof uses set " + std::to_string(proof.set) + ", which is not given");
      if (proof.pattern == Pattern::Accidental && !set->hasA) Fail("an accidental proof needs a set with \"A\"");
    }
  }

  Norm& norm_;
  int index_ = 0;
  int current_ = 0;
  std::vector<std::pair<std::string, int>> usedVariables_;
  std::map<int, int> proofElements_;
};

// Reads one norm; null after naming the file and its fault on standard
// error, the fault (a KesuDataFileFault) in `fault`.
std::unique_ptr<Norm> Load(const NormFile& entry, int& fault) {
  auto norm = std::make_unique<Norm>();
  norm->name = entry.name;
  const fs::path path = ProgramRoot() / "Kalvo" / entry.file;
  norm->file = path.string();
  fault = kDataFileOk;
  std::error_code ec;
  const std::string windowsPath = KesuToWindowsPath(fs::absolute(path, ec).c_str());
  const int doc = fs::is_regular_file(path, ec) ? VAVIR_OpenDoc(windowsPath.c_str()) : 0;
  if (!doc) {
    const KesuDataFileFault found = KesuDiagnoseDataFile(path.c_str());
    // A well-formed file that the document library still refuses is no
    // norm document either.
    fault = found == kDataFileOk ? kDataFileMalformed : found;
    std::fprintf(stderr, "KALVO: %s: the data file of the norm \"%s\" %s\n", path.c_str(), entry.name,
                 KesuDataFileFaultText(static_cast<KesuDataFileFault>(fault)));
    return nullptr;
  }
  try {
    Reader(*norm).Read(VAVIR_GetRootElement(doc));
  } catch (const DataError& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "KALVO: %s:%d: %s\n", path.c_str(), LineOfElement(text, error.element), error.what());
    fault = kDataFileMalformed;
    norm.reset();
  }
  VAVIR_CloseDoc(doc);
  return norm;
}

// A norm as read from one program root: null with its fault and file when
// it could not be read.
struct LoadedNorm {
  std::unique_ptr<Norm> norm;
  int fault = kDataFileOk;
  std::string file;  // Windows form
};

// Norms by program root and name; a failed reading is remembered, so that
// its fault is reported once.
const LoadedNorm* FindLoaded(const std::string& name) {
  static auto* loaded = new std::map<std::pair<std::string, std::string>, LoadedNorm>;
  for (const NormFile& entry : kNormFiles) {
    if (name != entry.name) continue;
    const auto key = std::make_pair(ProgramRoot().string(), name);
    auto found = loaded->find(key);
    if (found == loaded->end()) {
      LoadedNorm norm;
      norm.norm = Load(entry, norm.fault);
      std::error_code ec;
      norm.file = KesuToWindowsPath(fs::absolute(ProgramRoot() / "Kalvo" / entry.file, ec).c_str());
      found = loaded->emplace(key, std::move(norm)).first;
    }
    return &found->second;
  }
  return nullptr;
}

}  // namespace

const GammaSet* Norm::FindSet(int b) const {
  for (const GammaSet& set : gammaSets) {
    if (set.set == b) return &set;
  }
  return nullptr;
}

const Proof* Norm::FindProof(int index) const {
  for (const Proof& proof : proofs) {
    if (proof.index == index) return &proof;
  }
  return nullptr;
}

const std::vector<Category>* Norm::CategoriesOf(int g) const {
  if (g < 0 || g >= static_cast<int>(groups.size())) return nullptr;
  return &groups[static_cast<size_t>(groups[static_cast<size_t>(g)].categoriesOf)].categories;
}

const Norm* FindNorm(const std::string& name) {
  const LoadedNorm* loaded = FindLoaded(name);
  return loaded ? loaded->norm.get() : nullptr;
}

int NormFault(const std::string& name, const char** file) {
  const LoadedNorm* loaded = FindLoaded(name);
  if (!loaded) return kDataFileOk;
  if (file) *file = loaded->file.c_str();
  return loaded->fault;
}

const char* MarkSign(Mark mark) {
  switch (mark) {
    case Mark::Memory:
      return "1";
    case Mark::Choice:
      return "2";
    case Mark::Verified:
      break;
  }
  return "";
}

}  // namespace kalvo
