// A copy of one of the shipped example positions for the host's tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VAVIR.h"

namespace kesuhosttest {

// Writes the example of `variant` ("G1", ...) to `copy`, every hill-side
// layer with the wall's bottom thickness where it has none (the input check
// asks for it), changed by `change` (root element) when given.
inline void CopyExample(const char* variant, const std::filesystem::path& copy, void (*change)(int root) = nullptr) {
  const std::filesystem::path source =
      std::filesystem::path(KESU_DATA_DIR) / "examples" / (std::string("KESU_") + variant + ".csx");
  const int doc = VAVIR_OpenDoc(source.c_str());
  const int root = VAVIR_GetRootElement(doc);
  const int input = VAVIR_FindFirstChild(root, "input");
  const double wall = VAVIR_GetDouble(VAVIR_FindFirstChild(input, "geom"), "wand_dwu");
  const int bowa = VAVIR_FindFirstChild(input, "bowa");
  for (int l = VAVIR_FindFirstChild(bowa, "bowagruppe"); l; l = VAVIR_FindNextChild(l, "bowagruppe")) {
    if (VAVIR_GetDouble(l, "wdu") <= 0) VAVIR_SetDouble(l, "wdu", wall);
  }
  if (change) change(root);
  VAVIR_SaveDocAs(doc, copy.c_str());
  VAVIR_CloseDoc(doc);
}

// The material objects a position carries: per reference its object's name
// and the number of its properties.
inline std::vector<std::string> MaterialCopies(const std::filesystem::path& position) {
  std::vector<std::string> copies;
  const int doc = VAVIR_OpenDoc(position.c_str());
  const int mate = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "mate");
  for (int reference = VAVIR_GetFirstChild(mate); reference; reference = VAVIR_GetNextChild(reference)) {
    for (int object = VAVIR_FindFirstChild(reference, "objekt"); object; object = VAVIR_FindNextChild(object, "objekt")) {
      int properties = 0;
      for (int p = VAVIR_FindFirstChild(object, "Eigenschaft"); p; p = VAVIR_FindNextChild(p, "Eigenschaft")) ++properties;
      copies.push_back(std::string(VAVIR_GetElementName(reference)) + ": " + VAVIR_GetString(object, "Name") + " (" +
                       std::to_string(properties) + ")");
    }
  }
  if (doc) VAVIR_CloseDoc(doc);
  return copies;
}

// A number of an example whose text the file cannot hold: a decimal comma
// where the position stores a double. `said` is what the refusal names.
struct UnholdableNumber {
  const char* variant;
  const char* stored;  // the attribute as the example stores it
  const char* edited;
  const char* said;
};

inline constexpr UnholdableNumber kUnholdableNumbers[] = {
    {"G1", "wand_hw=\"3\"", "wand_hw=\"3,5\"",
     "Element \"root/input/geom\", Attribut \"wand_hw\": \"3,5\" ist keine Zahl (die Datei schreibt Zahlen mit "
     "Dezimalpunkt)"},
    {"G3", "breite=\"2\"", "breite=\"2,5\"",
     "Element \"root/input/geom/gabionengruppe\", Attribut \"breite\": \"2,5\" ist keine Zahl (die Datei "
     "schreibt Zahlen mit Dezimalpunkt)"},
};

// Writes the example of `number.variant` to `copy` as text with the number
// edited; returns the text written ("" when the example lacks the number).
inline std::string CopyExampleEdited(const UnholdableNumber& number, const std::filesystem::path& copy) {
  std::ifstream in(std::filesystem::path(KESU_DATA_DIR) / "examples" /
                       (std::string("KESU_") + number.variant + ".csx"),
                   std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find(number.stored);
  if (at == std::string::npos) return "";
  text.replace(at, std::string(number.stored).size(), number.edited);
  std::ofstream(copy, std::ios::binary | std::ios::trunc) << text;
  return text;
}

}  // namespace kesuhosttest
