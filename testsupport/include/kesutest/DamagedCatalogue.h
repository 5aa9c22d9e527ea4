// The ways a shipped material catalogue is found damaged, for the tests of
// every path that writes a position on such a program root.
#pragma once

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kesutest {

struct CatalogueDamage {
  const char* what;
  std::optional<std::string> content;  // no file without one
};

// Missing, empty, cut short (half of the shipped standard catalogue) and
// malformed.
inline std::vector<CatalogueDamage> CatalogueDamages() {
  std::ifstream in(std::string(KESU_DATA_DIR) + "/Stoffe/Standard.xml", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return {{"missing", std::nullopt},
          {"empty", ""},
          {"cut short", whole.substr(0, whole.size() / 2)},
          {"malformed", "<root></Kategorie></root>"}};
}

}  // namespace kesutest
