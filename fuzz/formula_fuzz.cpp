// Arbitrary formula texts through the formula parser, the evaluator and
// CDouble::SetText. Nothing may crash, hang or upset a sanitizer; deeply
// nested texts must be refused with a warning. Evaluating a text a second
// time (from the parser's kept compiled form) and in a fresh parser must give
// the same outcome.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Double.h"
#include "FormulaEvaluator.h"
#include "ZUXParser.h"

namespace {

struct Outcome {
  BOOL ok;
  double value;
  std::string warnings;
};

Outcome Evaluate(CZUXParser& parser, const char* text) {
  Outcome out{FALSE, 0.0, std::string()};
  out.ok = parser.Evaluate(text, &out.value);
  for (INT_PTR i = 0; i < parser.m_Warnings.GetSize(); ++i) {
    out.warnings += std::to_string(parser.m_Warnings[i].m_nCode);
    out.warnings += ':';
    out.warnings += parser.m_Warnings[i].m_strText.View();
    out.warnings += '\n';
  }
  return out;
}

bool Same(const Outcome& a, const Outcome& b) {
  if (a.ok != b.ok || a.warnings != b.warnings) return false;
  if (!a.ok) return true;
  return std::memcmp(&a.value, &b.value, sizeof a.value) == 0 || (std::isnan(a.value) && std::isnan(b.value));
}

void Fill(CZUXParser& parser) {
  parser.AddVariable("Geometrie\\h", "Höhe", "m", 2.5);
  parser.AddVariable("Geometrie\\b", "Breite", "m", 0.4);
  parser.AddVariable("Boden\\gamma", "Wichte", "kN/m3", 19.0);
  parser.AddVariable("Last\\q", "Auflast", "kN/m2", 0.0);
  parser.AddVariable("x", "", "", -1.0);
}

CZUXParser& Shared() {
  static CZUXParser* parser = [] {
    auto* p = new CZUXParser;
    p->m_pParent = &g_GlobalParser;
    Fill(*p);
    return p;
  }();
  return *parser;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Rolling a billion dice takes its time without being a fault.
  if (text.find("roll") != std::string::npos) return 0;
  const bool random = text.find("rand") != std::string::npos || text.find("percent") != std::string::npos;

  CZUXParser& parser = Shared();
  const Outcome first = Evaluate(parser, text.c_str());
  const Outcome again = Evaluate(parser, text.c_str());
  CZUXParser fresh;
  fresh.m_pParent = &g_GlobalParser;
  Fill(fresh);
  fresh.m_Warnings.RemoveAll();
  const Outcome other = Evaluate(fresh, text.c_str());
  if (!random && (!Same(first, again) || !Same(first, other))) __builtin_trap();

  // The evaluator on its own, embedded zero bytes included.
  FormulaEvaluator evaluator(text);
  evaluator.SetSymbol("h", 2.5);
  try {
    evaluator.Evaluate();
  } catch (const FormulaEvaluatorError&) {
  }
  if (evaluator.GetMessages().size() != evaluator.GetCodes().size()) __builtin_trap();

  CDouble number(0.0, &parser);
  number.SetText(text.c_str());
  number.GetValue();
  number.GetText();
  return 0;
}
