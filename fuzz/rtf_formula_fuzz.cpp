// Arbitrary bytes as an editor document's text through the formula scan, the
// classification and the whole formula run (without a macro session). The
// found lines must lie inside the text in order, and the write-back must keep
// every byte outside the formula lines as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ZUXParser.h"
#include "oRIXRichEditCtrl.h"

namespace {

// With the first byte odd, the bytes follow a header that has the formula
// colour and a Symbol font, so that the fuzzer reaches the lines quickly.
const char kHeader[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}"
    "{\\colortbl ;\\red7\\green13\\blue255;}\\pard\\f0 ";

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 200000) return 0;
  std::string text;
  if ((data[0] & 1) != 0) text = kHeader;
  text.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The text as the document sees it: up to its first zero byte.
  const std::string doc(text.c_str());

  CRtfBlockBuffer buffer;
  buffer.AppendCopy(text.data(), static_cast<int>(text.size()));

  CoRIXRichEditCtrl::CFormulaArray scanned;
  CoRIXRichEditCtrl::ScanFormulas(buffer, scanned, kFormulaColour);
  int previousEnd = 0;
  for (int i = 0; i < scanned.GetSize(); ++i) {
    CoRIXRichEditCtrl::CFormula f = scanned[i];
    Check(f.start >= previousEnd && f.start <= f.end && f.end <= static_cast<int>(doc.size()));
    Check(doc.compare(static_cast<size_t>(f.start), static_cast<size_t>(f.end - f.start), f.rtf.View()) == 0);
    previousEnd = f.end;
    CoRIXRichEditCtrl::ParseFormula(f);
    Check(f.resultPos < 0 || f.resultPos + f.resultLen <= f.rtf.GetLength());
  }

  CoRIXRichEditCtrl::CFormulaArray run;
  CoRIXRichEditCtrl::RunFormulas(buffer, kFormulaColour, run, 0, nullptr, nullptr, "P");
  Check(buffer.GetCount() == 1);
  Check(run.GetSize() == scanned.GetSize());
  std::string expected;
  size_t at = 0;
  for (int i = 0; i < run.GetSize(); ++i) {
    expected.append(doc, at, static_cast<size_t>(run[i].start) - at);
    expected.append(run[i].rtf.View());
    at = static_cast<size_t>(run[i].end);
  }
  expected.append(doc, at, std::string::npos);
  Check(std::string(buffer.GetBlock(0)) == expected);
  return 0;
}
