// Arbitrary text through the three header-table readers, the uniform font and
// the output preparation against the shipped template: no crash and no read
// beyond the text. Entries of a table that was read lie inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "oRIXOutput.h"
#include "oRIXRichEditCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 100000) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string doc(text.c_str());
  CRtfBlockBuffer buffer;
  buffer.AppendCopy(text.data(), static_cast<int>(text.size()));

  CoRIXRichEditCtrl::CRtfColorTable colours;
  CoRIXRichEditCtrl::CRtfFontTable fonts;
  CoRIXRichEditCtrl::CRtfStyleTable styles;
  int start = 0;
  int end = 0;
  CoRIXRichEditCtrl::CRtfTableMap* tables[3] = {&colours, &fonts, &styles};
  const char* keywords[3] = {"\\colortbl", "\\fonttbl", "\\stylesheet"};
  for (int i = 0; i < 3; ++i) {
    tables[i]->Parse(buffer, keywords[i], start, end);
    if ((start < 0) != (end < 0) || end > static_cast<int>(doc.size()) || (start >= 0 && end < start)) std::abort();
    tables[i]->Format();
    tables[i]->NextFreeNumber();
  }
  CRtfBlockBuffer uniform;
  uniform.CopyFrom(buffer);
  fonts.SetUniformFont(uniform);
  CRtfBlockBuffer prepared;
  prepared.CopyFrom(buffer);
  PrepareOutputRtf(KESU_DATA_DIR "/Standard Vorlage.rtf", prepared);
  return 0;
}
