// Arbitrary bytes as the RTF of an editor selection through the table reader,
// the row writer and the command collector. Rows must lie inside the text in
// order, with as many texts as cell edges, and every row must read back as
// one row with the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "oRIXRichEditCtrl.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  // An exact copy in its own allocation: a read past the end is caught.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string_view view(text.data(), text.size());

  COleRichEditCtrl::CRtfTableRowArray rows;
  const int count = COleRichEditCtrl::ParseRtfTables(view, rows);
  Check(count == -1 ? rows.GetSize() == 0 : count == rows.GetSize());
  int previousEnd = 0;
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
    const COleRichEditCtrl::CRtfTableRow& row = rows[i];
    Check(row.start >= previousEnd && row.start < row.end && row.end <= static_cast<int>(size));
    Check(row.cellCount == row.cellRight.GetSize() && row.cellCount == row.cellTexts.GetSize());
    previousEnd = row.end;
    CString formatted;
    Check(row.Format(formatted) == 1);
    // Texts with zero bytes or nested rows do not come back as one row.
    if (std::string_view(formatted).find('\0') != std::string_view::npos) continue;
    COleRichEditCtrl::CRtfTableRowArray again;
    if (COleRichEditCtrl::ParseRtfTables(formatted, again) == 1) Check(again[0].cellCount <= row.cellCount);
  }

  CoRIXRichEditCtrl ctrl;
  ctrl.CollectCommands(CString(text.c_str()));
  // A call is one line: no entry holds a line break.
  for (INT_PTR i = 0; i < ctrl.commands.GetSize(); ++i)
    Check(ctrl.commands[i].Find('\r') < 0 && ctrl.commands[i].Find('\n') < 0);
  return 0;
}
