// The generation of load combinations.
//
// The load cases form units: all permanent actions of group 0 one unit (with
// its favourable variant when one of them asks for it), each action of
// group 4 one unit of its own; a variable or accidental action one unit
// when its load cases act together, else one unit per load case, the units
// of one action mutually exclusive; group 2 is one exclusive class. Each
// proof then walks the permanent variants (unfavourable before favourable)
// and the sets of variable units in increasing binary order over the units
// (sorted by action, then load case), with each member of a set leading in
// turn where the pattern has a leading action. Units whose factor in a role
// is 0 are not walked in that role, equal factor vectors within a proof are
// kept once, and the walk ends as soon as more than kMaxCombinations are
// certain.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "session.h"

namespace kalvo {

double Session::Variable(const std::string& name) const {
  if (const auto found = variables.find(name); found != variables.end()) return found->second;
  if (norm) {
    for (const kalvo::Variable& v : norm->variables) {
      if (v.name == name) return v.value;
    }
  }
  return 0.0;
}

double Session::Value(const Factor& factor) const {
  return factor.variable.empty() ? factor.value : Variable(factor.variable);
}

bool Session::Psi(int group, int category, std::array<double, 3>& psi) const {
  if (!norm) return false;
  const std::vector<Category>* categories = norm->CategoriesOf(group);
  if (!categories || category < 0 || category >= static_cast<int>(categories->size())) return false;
  if (group != 1 && group != 2) {
    psi = {1.0, 1.0, 1.0};
    return true;
  }
  const Category& c = (*categories)[static_cast<size_t>(category)];
  const bool high = c.heightLimit > 0.0 && Variable("h") > c.heightLimit;
  const auto& factors = high ? c.psiHigh : c.psi;
  for (size_t i = 0; i < 3; ++i) psi[i] = Value(factors[i]);
  return true;
}

bool Session::Gamma(int a, int b, double out[2]) const {
  const GammaSet* set = norm ? norm->FindSet(b) : nullptr;
  if (set && a == 0) {
    out[0] = set->gInf;
    // The user may ask for gamma_G,sup = 1.50 instead of 1.35 in the
    // fundamental combination; the factor says by how much.
    out[1] = set->gSup * (b == 0 ? Variable("GInfFactor") : 1.0);
    return true;
  }
  if (set && a == 1) {
    out[0] = 0.0;
    out[1] = set->q;
    return true;
  }
  if (set && a == 3 && set->hasA) {
    out[0] = set->a;
    out[1] = set->a;
    return true;
  }
  out[0] = 0.0;
  out[1] = 0.0;
  return false;
}

void Session::ClearInput() {
  loadCases.clear();
  actions.clear();
  variables.clear();
  combinations.clear();
  userCombinations = false;
  capped = false;
  droppedLoadCases.clear();
  actionsWithoutLoadCases.clear();
}

int Session::HighestLoadCase() const {
  int highest = loadCases.empty() ? 0 : loadCases.rbegin()->first;
  if (userCombinations) {
    for (const Combination& c : combinations) {
      if (!c.factors.empty()) highest = std::max(highest, c.factors.back().first);
    }
  }
  return highest;
}

std::string FormatFactor(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  if (ec != std::errc()) return "0.00";
  std::string text(buffer, end);
  const size_t point = text.find('.');
  while (text.size() > point + 3 && text.back() == '0') text.pop_back();
  return text;
}

std::string RuleText(const Factors& factors) {
  std::string rule;
  for (const auto& [loadCase, factor] : factors) {
    if (!rule.empty()) rule += " + ";
    rule += FormatFactor(factor) + "*(" + std::to_string(loadCase) + ")";
  }
  return rule;
}

Factors ParseRule(const std::string& rule) {
  Factors factors;
  size_t start = 0;
  while (start <= rule.size()) {
    size_t end = rule.find('+', start);
    if (end == std::string::npos) end = rule.size();
    std::string term = rule.substr(start, end - start);
    const size_t first = term.find_first_not_of(" \t");
    const size_t last = term.find_last_not_of(" \t");
    term = first == std::string::npos ? std::string() : term.substr(first, last - first + 1);
    double factor = 0.0;
    const char* p = term.data();
    const char* stop = term.data() + term.size();
    auto [q, ec] = std::from_chars(p, stop, factor);
    int loadCase = 0;
    if (ec == std::errc() && std::isfinite(factor) && stop - q >= 4 && q[0] == '*' && q[1] == '(') {
      auto [r, ec2] = std::from_chars(q + 2, stop, loadCase);
      if (ec2 == std::errc() && r + 1 == stop && *r == ')' && loadCase >= 1 && loadCase <= kMaxLoadCase)
        factors.emplace_back(loadCase, factor);
    }
    start = end + 1;
  }
  std::stable_sort(factors.begin(), factors.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  return factors;
}

namespace {

// A unit of load cases that always carry one factor together.
struct Unit {
  std::vector<int> loadCases;
  std::array<double, 3> psi{1.0, 1.0, 1.0};
  bool psi2OnAll = false;
  int cls = 0;  // units of one class exclude each other
};

struct Permanent {
  std::vector<int> loadCases;
  bool withFavourable = false;
};

struct Units {
  std::vector<Permanent> permanent;  // group 0 first, then each of group 4
  std::vector<Unit> variable;
  std::vector<Unit> accidental;
  int classes = 0;
};

Units BuildUnits(Session& s) {
  Units units;
  s.droppedLoadCases.clear();
  s.actionsWithoutLoadCases.clear();
  std::map<int, std::vector<int>> byAction;
  for (const auto& [loadCase, action] : s.loadCases) {
    if (s.actions.count(action))
      byAction[action].push_back(loadCase);
    else
      s.droppedLoadCases.push_back(loadCase);
  }
  Permanent group0;
  std::vector<Permanent> group4;
  const int alternativeClass = units.classes++;
  for (const auto& [number, def] : s.actions) {
    const auto found = byAction.find(number);
    if (found == byAction.end()) {
      s.actionsWithoutLoadCases.push_back(number);
      continue;
    }
    const std::vector<int>& cases = found->second;
    if (def.group == 0) {
      group0.loadCases.insert(group0.loadCases.end(), cases.begin(), cases.end());
      group0.withFavourable = group0.withFavourable || def.flag != 0;
      continue;
    }
    if (def.group == 4) {
      group4.push_back(Permanent{cases, def.flag != 0});
      continue;
    }
    Unit unit;
    std::array<double, 3> psi{};
    if (s.noGammaPsi)
      psi = {1.0, 1.0, 1.0};
    else if (!s.Psi(def.group, def.category, psi))
      s.Psi(def.group, 0, psi);
    unit.psi = psi;
    if (def.group == 3) {
      const std::vector<Category>* categories = s.norm->CategoriesOf(3);
      const size_t c = static_cast<size_t>(def.category);
      unit.psi2OnAll = categories && c < categories->size() && (*categories)[c].psi2OnAll;
    }
    auto& list = def.group == 3 ? units.accidental : units.variable;
    const int actionClass = def.group == 2 ? alternativeClass : units.classes++;
    if (def.flag != 0) {
      unit.loadCases = cases;
      unit.cls = actionClass;
      list.push_back(unit);
    } else {
      for (int loadCase : cases) {
        unit.loadCases = {loadCase};
        unit.cls = actionClass;
        list.push_back(unit);
      }
    }
  }
  if (!group0.loadCases.empty()) units.permanent.push_back(group0);
  units.permanent.insert(units.permanent.end(), group4.begin(), group4.end());
  return units;
}

// One list of a proof: how each role of a unit is weighted.
struct Pass {
  std::string type;
  bool leading = true;
  double gSup = 1.0;
  double gInf = 1.0;
  double a = 1.0;
  bool accidental = false;
  // Factor of a variable unit leading (index 0) or accompanying (index 1),
  // by whether the accidental action present takes psi2 on all.
  std::vector<std::array<double, 2>> factors[2];
};

struct CapReached {};

class Walker {
 public:
  Walker(Session& s, const Units& units) : s_(s), units_(units) {}

  void RunProof(const Proof& proof) {
    const GammaSet& set = *s_.norm->FindSet(proof.set);
    const bool ngp = s_.noGammaPsi;
    const double gq = ngp ? 1.0 : set.q;
    double gamma[2] = {};
    s_.Gamma(0, proof.set, gamma);
    const double gInf = ngp ? 1.0 : gamma[0];
    const double gSup = ngp ? 1.0 : gamma[1];
    const std::string suffix = ngp ? " (ohne Beiwerte)" : "";
    seen_.clear();
    auto make = [&](const std::string& type, bool leading, double xi) {
      Pass pass;
      pass.type = type + suffix;
      pass.leading = leading;
      pass.gSup = gSup * (ngp ? 1.0 : xi);
      pass.gInf = gInf;
      return pass;
    };
    // Accompanying actions without gamma_Q where the norm says so.
    const double gAccompanying = proof.accompanyingWithoutGamma && !ngp ? 1.0 : gq;
    switch (proof.pattern) {
      case Pattern::Fundamental:
      case Pattern::Characteristic: {
        Pass p = make(proof.type, true, 1.0);
        Fill(p, [&](const Unit& u, bool) { return std::array<double, 2>{gq, gAccompanying * u.psi[0]}; });
        Run(p);
        break;
      }
      case Pattern::FundamentalPair: {
        Pass a = make(proof.type, false, 1.0);
        Fill(a, [&](const Unit& u, bool) { return std::array<double, 2>{0.0, gAccompanying * u.psi[0]}; });
        Run(a);
        Pass b = make(proof.typeSecond, true, proof.xi);
        Fill(b, [&](const Unit& u, bool) { return std::array<double, 2>{gq, gAccompanying * u.psi[0]}; });
        Run(b);
        break;
      }
      case Pattern::BasicPair: {
        Pass one = make(proof.type, false, 1.0);
        Fill(one, [&](const Unit& u, bool) { return std::array<double, 2>{0.0, gq * u.psi[0]}; });
        Run(one);
        Pass two = make(proof.typeSecond, true, 1.0);
        Fill(two, [&](const Unit&, bool) { return std::array<double, 2>{gq, 0.0}; });
        Run(two);
        break;
      }
      case Pattern::Accidental: {
        Pass p = make(proof.type, true, 1.0);
        p.accidental = true;
        p.a = ngp ? 1.0 : set.a;
        const int leadingPsi = proof.leadingPsi2 ? 2 : 1;
        Fill(p, [&](const Unit& u, bool allPsi2) {
          return std::array<double, 2>{gq * u.psi[static_cast<size_t>(allPsi2 ? 2 : leadingPsi)], gq * u.psi[2]};
        });
        Run(p);
        break;
      }
      case Pattern::QuasiPermanent: {
        Pass p = make(proof.type, false, 1.0);
        Fill(p, [&](const Unit& u, bool) { return std::array<double, 2>{0.0, gq * u.psi[2]}; });
        Run(p);
        break;
      }
      case Pattern::Frequent: {
        Pass p = make(proof.type, true, 1.0);
        Fill(p, [&](const Unit& u, bool) { return std::array<double, 2>{gq * u.psi[1], gq * u.psi[2]}; });
        Run(p);
        break;
      }
      case Pattern::Sum: {
        Pass p = make(proof.type, false, 1.0);
        Fill(p, [&](const Unit&, bool) { return std::array<double, 2>{0.0, gq}; });
        Run(p);
        break;
      }
    }
  }

  std::vector<Combination> Take() { return std::move(out_); }

 private:
  template <class F>
  void Fill(Pass& pass, F factor) {
    for (int allPsi2 = 0; allPsi2 < 2; ++allPsi2) {
      auto& list = pass.factors[allPsi2];
      list.clear();
      for (const Unit& u : units_.variable) {
        auto f = factor(u, allPsi2 != 0);
        if (!pass.leading) f[0] = 0.0;
        list.push_back(f);
      }
    }
  }

  void Run(const Pass& pass) {
    // Permanent units whose two factors differ make the variants.
    std::vector<size_t> varying;
    for (size_t i = 0; i < units_.permanent.size(); ++i) {
      if (units_.permanent[i].withFavourable && pass.gInf != pass.gSup) varying.push_back(i);
    }
    for (std::uint64_t mask = 0;; ++mask) {
      base_.clear();
      for (size_t i = 0; i < units_.permanent.size(); ++i) {
        bool favourable = false;
        for (size_t v = 0; v < varying.size() && v < 64; ++v) {
          if (varying[v] == i) favourable = (mask >> v) & 1U;
        }
        Add(base_, units_.permanent[i].loadCases, favourable ? pass.gInf : pass.gSup);
      }
      const size_t before = out_.size() + skipped_;
      if (pass.accidental) {
        for (const Unit& a : units_.accidental) {
          const size_t mark = base_.size();
          Add(base_, a.loadCases, pass.a);
          WalkSets(pass, pass.factors[a.psi2OnAll ? 1 : 0]);
          base_.resize(mark);
        }
      } else {
        WalkSets(pass, pass.factors[0]);
      }
      // A variant that makes nothing means the others make nothing either.
      if (out_.size() + skipped_ == before) break;
      if (varying.size() < 64 && mask + 1 == (std::uint64_t{1} << varying.size())) break;
    }
  }

  // Factors are kept with the four decimals the rule text shows, so that the
  // vector and the text agree (1.5 x 0.6 is 0.90, not 0.8999...).
  static void Add(Factors& to, const std::vector<int>& loadCases, double factor) {
    factor = std::round(factor * 1e4) / 1e4;
    if (factor == 0.0) return;
    for (int lc : loadCases) to.emplace_back(lc, factor);
  }

  // Walks the sets of variable units in increasing binary order: for each
  // unit from the highest down, the sets without it come before those with it.
  void WalkSets(const Pass& pass, const std::vector<std::array<double, 2>>& f) {
    active_.clear();
    for (size_t i = 0; i < f.size(); ++i) {
      if (f[i][0] != 0.0 || f[i][1] != 0.0) active_.push_back(i);
    }
    const int n = static_cast<int>(active_.size());
    usedClass_.assign(static_cast<size_t>(units_.classes), false);
    state_.assign(static_cast<size_t>(n), 0);
    chosen_.clear();
    int zeroAccompanying = 0;
    int i = n - 1;
    for (;;) {
      while (i >= 0) state_[static_cast<size_t>(i--)] = 1;  // without the unit first
      Emit(pass, f);
      // Back up to the lowest unit whose "with" branch is still open.
      i = 0;
      for (;;) {
        if (i == n) return;
        const size_t k = static_cast<size_t>(i);
        const size_t unit = active_[k];
        if (state_[k] == 1) {
          const bool noAccompanying = f[unit][1] == 0.0;
          const int cls = units_.variable[unit].cls;
          if (!usedClass_[static_cast<size_t>(cls)] && !(noAccompanying && zeroAccompanying > 0)) {
            state_[k] = 2;
            usedClass_[static_cast<size_t>(cls)] = true;
            zeroAccompanying += noAccompanying;
            chosen_.push_back(unit);
            --i;
            break;
          }
        } else if (state_[k] == 2) {
          usedClass_[static_cast<size_t>(units_.variable[unit].cls)] = false;
          zeroAccompanying -= f[unit][1] == 0.0;
          chosen_.pop_back();
        }
        state_[k] = 0;
        ++i;
      }
    }
  }

  // The combinations of the current set (`chosen_`, highest unit first).
  void Emit(const Pass& pass, const std::vector<std::array<double, 2>>& f) {
    if (!pass.leading || chosen_.empty()) {
      Keep(pass, f, SIZE_MAX);
      return;
    }
    // A unit that cannot accompany must lead; several such never meet.
    for (size_t u : chosen_) {
      if (f[u][1] == 0.0) {
        Keep(pass, f, u);
        return;
      }
    }
    bool neutralDone = false;
    for (auto it = chosen_.rbegin(); it != chosen_.rend(); ++it) {
      const size_t u = *it;
      if (f[u][0] == 0.0) continue;
      // Units whose leading and accompanying factors agree give one vector,
      // whichever of them leads.
      if (f[u][0] == f[u][1]) {
        if (neutralDone) continue;
        neutralDone = true;
      }
      Keep(pass, f, u);
    }
  }

  void Keep(const Pass& pass, const std::vector<std::array<double, 2>>& f, size_t leader) {
    Factors factors = base_;
    for (size_t u : chosen_) Add(factors, units_.variable[u].loadCases, f[u][u == leader ? 0 : 1]);
    if (factors.empty()) return;
    std::sort(factors.begin(), factors.end());
    std::string key(factors.size() * sizeof(factors[0]), '\0');
    for (size_t k = 0; k < factors.size(); ++k) {
      std::memcpy(key.data() + k * sizeof(factors[0]), &factors[k].first, sizeof(int));
      std::memcpy(key.data() + k * sizeof(factors[0]) + sizeof(int), &factors[k].second, sizeof(double));
    }
    if (!seen_.insert(std::move(key)).second) {
      ++skipped_;
      return;
    }
    if (static_cast<int>(out_.size()) >= kMaxCombinations) throw CapReached{};
    Combination c;
    c.type = pass.type;
    c.rule = RuleText(factors);
    c.factors = std::move(factors);
    out_.push_back(std::move(c));
  }

  Session& s_;
  const Units& units_;
  std::vector<Combination> out_;
  std::unordered_set<std::string> seen_;
  size_t skipped_ = 0;
  Factors base_;
  std::vector<size_t> active_;
  std::vector<char> usedClass_;
  std::vector<char> state_;
  std::vector<size_t> chosen_;
};

}  // namespace

int Generate(Session& s) {
  s.combinations.clear();
  s.userCombinations = false;
  s.capped = false;
  const Units units = BuildUnits(s);
  Walker walker(s, units);
  try {
    for (int index = 0; index < 16; ++index) {
      if (!s.proofs[static_cast<size_t>(index)]) continue;
      if (const Proof* proof = s.norm->FindProof(index)) walker.RunProof(*proof);
    }
  } catch (const CapReached&) {
    s.capped = true;
    return -2;
  }
  s.combinations = walker.Take();
  return static_cast<int>(s.combinations.size());
}

}  // namespace kalvo
