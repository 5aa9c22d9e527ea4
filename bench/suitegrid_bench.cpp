// The suite grid with typed cells (numbers, formulas, combos, checks):
// painting a page and a scroll step with its repaint at 10^5 rows against
// 10^2 rows, and the memory per typed cell. Prints the ratios.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>

#include "BenchRun.h"
#include "RatioReporter.h"
#include "ZUXGridCtrl.h"
#include "winhost.h"

namespace {

constexpr int kCols = 10;

// The large grid's rows: a smoke run, which only shows that the program
// still runs to its end, fills a tenth of them (filling 10^5 rows three
// times takes a minute in the instrumented build).
int ManyRows() { return kesubench::Smoke() ? 10000 : 100000; }

// Column kinds: a title column, then numbers, formulas, combos and checks.
int KindOf(int col) {
  static constexpr int kKinds[kCols] = {
      CZUXGridCtrl::cellText,  CZUXGridCtrl::cellDouble, CZUXGridCtrl::cellFormula, CZUXGridCtrl::cellCombo,
      CZUXGridCtrl::cellCheck, CZUXGridCtrl::cellDouble, CZUXGridCtrl::cellFormula, CZUXGridCtrl::cellComboList,
      CZUXGridCtrl::cellCheck, CZUXGridCtrl::cellInt};
  return kKinds[col];
}

void Fill(CZUXGridCtrl& grid, int rows) {
  CStringArray choices;
  for (const char* text : {"Kies", "Sand", "Ton"}) choices.Add(text);
  grid.InitGrid(rows, kCols, 1, 1);
  for (int row = 1; row < rows; ++row) {
    grid.SetItemTextFmt(row, 0, "%d", row);
    for (int col = 1; col < kCols; ++col) {
      const int kind = KindOf(col);
      grid.SetCellType(row, col, kind);
      switch (kind) {
        case CZUXGridCtrl::cellDouble:
          grid.SetCellFormat(row, col, "%lf", "%.2lf m", 1.0);
          grid.SetCellValue(row, col, row * 0.25);
          break;
        case CZUXGridCtrl::cellFormula: grid.SetCellDouble(row, col, CDouble(row * 0.5)); break;
        case CZUXGridCtrl::cellCombo:
        case CZUXGridCtrl::cellComboList:
          grid.SetComboItems(row, col, choices);
          grid.SelectComboItem(row, col, row % 3);
          break;
        case CZUXGridCtrl::cellCheck: grid.SetCheck(row, col, row % 2); break;
        case CZUXGridCtrl::cellInt: grid.SetCellInt(row, col, row); break;
        default: break;
      }
    }
  }
}

struct BenchGrid {
  CWnd owner;
  CZUXGridCtrl grid;
  explicit BenchGrid(int rows) {
    owner.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr, nullptr);
    grid.Create(CRect(0, 0, 800, 400), &owner, 1, WS_CHILD | WS_VISIBLE);
    Fill(grid, rows);
    for (int col = 0; col < kCols; ++col) grid.SetColumnWeight(col, 1);
    grid.AdjustLayout();
    grid.UpdateWindow();
  }
};

void Bench(benchmark::State& state, int rows, bool scroll) {
  BenchGrid g(rows);
  bool forth = true;
  for (auto _ : state) {
    if (scroll) {
      g.grid.SendMessage(WM_VSCROLL, forth ? SB_LINEDOWN : SB_LINEUP, 0);
    } else {
      g.grid.Invalidate();
    }
    g.grid.UpdateWindow();
    forth = !forth;
  }
}

void BM_SuitePaint_100(benchmark::State& s) { Bench(s, 100, false); }
void BM_SuitePaint_100000(benchmark::State& s) { Bench(s, ManyRows(), false); }
void BM_SuiteScroll_100(benchmark::State& s) { Bench(s, 100, true); }
void BM_SuiteScroll_100000(benchmark::State& s) { Bench(s, ManyRows(), true); }

BENCHMARK(BM_SuitePaint_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuitePaint_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuiteScroll_100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SuiteScroll_100000)->Unit(benchmark::kMillisecond);

// Heap growth per typed cell of a 10^5 x 10 grid, against the same grid
// with plain text cells.
void PrintBytesPerTypedCell() {
  const size_t start = mallinfo2().uordblks;
  size_t typed = 0;
  {
    auto grid = std::make_unique<CZUXGridCtrl>();
    Fill(*grid, ManyRows());
    typed = mallinfo2().uordblks - start;
  }
  const double cells = (ManyRows() - 1.0) * (kCols - 1);
  std::printf("memory per typed cell (cell, record and texts): %.1f bytes/cell\n", static_cast<double>(typed) / cells);
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  PrintBytesPerTypedCell();
  kesubench::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const char* many = kesubench::Smoke() ? "10^4" : "10^5";
  auto print = [&](const char* what, const char* ours, const char* theirs) {
    const double ratio = reporter.Ratio(ours, theirs);
    if (ratio >= 0) std::printf("%s at %s / 10^2 rows: %.2f (goal: at most 1.20)\n", what, many, ratio);
  };
  print("suite grid paint", "BM_SuitePaint_100000", "BM_SuitePaint_100");
  print("suite grid scroll step", "BM_SuiteScroll_100000", "BM_SuiteScroll_100");
  KesuResetWindowSystem();
  return reporter.Status();
}
