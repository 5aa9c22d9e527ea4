// One session of the load-combination library: the chosen norm, the load
// cases and actions handed over, the variables and proof switches, and the
// combinations generated from them.
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "normdata.h"

namespace kalvo {

// Sparse factors: (load case, factor), by load case, no zeros.
using Factors = std::vector<std::pair<int, double>>;

struct Combination {
  std::string type;
  std::string rule;
  Factors factors;
};

struct ActionDef {
  int group = 0;
  int category = 0;
  int flag = 0;
};

// The most combinations one generation may make.
constexpr int kMaxCombinations = 4096;
// The highest load-case number taken (a combination's factors are read as a
// dense list up to the highest load case).
constexpr int kMaxLoadCase = 100000;

struct Session {
  const Norm* norm = nullptr;
  std::map<int, int> loadCases;  // load case -> action
  std::map<int, ActionDef> actions;
  std::map<std::string, double> variables;
  bool noGammaPsi = false;
  std::array<bool, 16> proofs{};
  std::vector<Combination> combinations;
  bool userCombinations = false;
  // What the last generation left out, for the rules protocol.
  bool capped = false;
  std::vector<int> droppedLoadCases;          // their action is not defined
  std::vector<int> actionsWithoutLoadCases;
  int selectedGroup = -1;
  std::string text;  // the last text handed out

  // A variable as set, else the norm's value, else 0.
  double Variable(const std::string& name) const;
  double Value(const Factor& factor) const;
  // psi0..2 of a category of a group; false when there is no such category.
  bool Psi(int group, int category, std::array<double, 3>& psi) const;
  // The pair of KALVO_GetGamma; false for a pair the norm does not know.
  bool Gamma(int a, int b, double out[2]) const;
  // Forgets load cases, actions, variables and combinations.
  void ClearInput();
  int HighestLoadCase() const;
};

// Generates the combinations of the switched-on proofs into the session:
// their number, or -2 (none kept) beyond kMaxCombinations.
int Generate(Session& session);

// "1.35*(1) + 1.50*(2)"; factors with 4 decimals, trailing zeros stripped
// down to 2, '.' whatever the locale.
std::string RuleText(const Factors& factors);
std::string FormatFactor(double value);
// The terms "f*(k)" of a rule text that can be read.
Factors ParseRule(const std::string& rule);

// Writes the protocol to `path` (native) through a temporary file that is
// renamed; false (and no file) when it cannot be written.
bool WriteProtocol(const Session& session, bool factors, bool rules, const std::string& path);

}  // namespace kalvo
