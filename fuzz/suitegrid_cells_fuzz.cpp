// Typed cells of the suite grid fed with any formats, factors and texts: a
// number, integer or formula cell is set up, the user's text ends an edit,
// then every getter and the read, write and change-test families run. The
// same text goes through the rich cell's markup and document, which the
// rich-text reader must load. Nothing may crash or upset a sanitizer; a
// number read back is always finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "FuzzBytes.h"
#include "GridCellRich.h"
#include "RtfReader.h"
#include "ZUXGridCtrl.h"

namespace {

constexpr const char* kFormats[] = {"%ld",   "%lf",    "%lg",   "%.2lf m", "%d %%", "%s",  "%n",
                                    "%*d",   "%5.1f",  "%e",    "x %ld y", "%%",    "",    "%999lf",
                                    "%lf%lf", "%.0lf cm", "%i", "%hhd",    "%Lf",   "%#g", "% +08.3lf"};
constexpr double kFactors[] = {1.0, 100.0, 0.0, -1.0, 1e-300, 1e300, 0.001};

std::string Text(kesufuzz::Bytes& in, size_t most) {
  std::string text;
  const size_t n = in.Byte() % (most + 1);
  for (size_t i = 0; i < n && !in.Empty(); ++i) text.push_back(static_cast<char>(in.Byte()));
  return text;
}

std::string Format(kesufuzz::Bytes& in) {
  const uint8_t pick = in.Byte();
  if (pick < 200) return kFormats[pick % (sizeof kFormats / sizeof *kFormats)];
  return Text(in, 12);
}

void Finite(double value) {
  if (!std::isfinite(value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CWnd host;
  static CZUXGridCtrl grid;
  if (!::IsWindow(host.m_hWnd)) {
    host.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 120, nullptr, nullptr);
    grid.Create(CRect(0, 0, 300, 100), &host, 1, WS_CHILD | WS_VISIBLE);
    grid.InitGrid(2, 2, 0, 0);
  }
  kesufuzz::Bytes in(data, size);
  static constexpr int kKinds[] = {CZUXGridCtrl::cellInt, CZUXGridCtrl::cellDouble, CZUXGridCtrl::cellFormula};
  const int kind = kKinds[in.Byte() % 3];
  grid.SetCellType(0, 0, CZUXGridCtrl::cellText);
  grid.SetCellType(0, 0, kind);
  const std::string scan = Format(in), display = Format(in);
  const uint8_t factorPick = in.Byte();
  const double factor = factorPick < 250 ? kFactors[factorPick % (sizeof kFactors / sizeof *kFactors)]
                                         : std::numeric_limits<double>::quiet_NaN();
  grid.SetCellFormat(0, 0, scan.c_str(), display.c_str(), factor);
  const std::string text = Text(in, 64);
  if (in.Byte() & 1) grid.SetCellReadOnly(0, 0, TRUE);
  grid.SetItemText(0, 0, text.c_str());
  grid.OnEndEditCell(0, 0, CString(text.c_str()));

  Finite(grid.GetCellValue(0, 0));
  Finite(grid.GetCellDouble(0, 0).GetValue());
  (void)grid.GetCellInt(0, 0);
  (void)grid.GetCellText(0, 0);
  for (const BOOL only : {FALSE, TRUE}) {
    int i = 1;
    double d = 1.0;
    CDouble c(1.0);
    CString t = "x";
    grid.ReadCellInt(0, 0, i, only);
    Finite(grid.ReadCellValue(0, 0, d, only));
    Finite(grid.ReadCellDouble(0, 0, c, only).GetValue());
    grid.ReadCellText(0, 0, t, only);
    grid.IsCellIntChanged(0, 0, i, only);
    grid.IsCellDoubleChanged(0, 0, c, only);
    grid.IsCellTextChanged(0, 0, t, only);
    grid.WriteCellInt(0, 0, in.Int(), only);
    grid.WriteCellValue(0, 0, static_cast<double>(in.Int()) / 7.0, only);
    grid.WriteCellDouble(0, 0, CDouble(static_cast<double>(in.Int())), only);
    grid.WriteCellText(0, 0, text.c_str(), only);
  }
  grid.SetCellValue(0, 0, std::numeric_limits<double>::max());
  grid.SetCellInt(0, 0, std::numeric_limits<int>::min());
  grid.SetCellReadOnly(0, 0, FALSE);

  // The rich cell's document loads in the rich-text reader, unless the
  // markup itself asks for what the reader refuses.
  const std::string document =
      CZUXGridCellRich::BuildDocument(text.c_str(), 0x123456, 0xFF000000, DT_CENTER, text.c_str());
  richtext::Story story;
  const bool refusable = text.find("\\bin") != std::string::npos || text.find('\0') != std::string::npos;
  if (!richtext::ReadRtf(document, &story, true) && !refusable) std::abort();
  (void)CZUXGridCellRich::MarkupToRtf(text.c_str());
  return 0;
}
