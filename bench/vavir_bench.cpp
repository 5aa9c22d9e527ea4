// Opening and saving a large position document with the document library,
// against pugixml's own load and save of the same file, each written whole
// and flushed to the disk. Prints the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>

#include "BenchRun.h"
#include "RatioReporter.h"
#include "VAVIR.h"
#include "kesufile.h"

namespace {

std::string g_dir;
std::string g_source;

// 10^5 elements: an "input" with groups of rows, each row with an int, a
// double and a string, every tenth with binary data as well.
void MakeDocument(const std::string& path) {
  int doc = VAVIR_CreateDoc(path.c_str());
  int root = VAVIR_GetRootElement(doc);
  VAVIR_SetString(root, "progname", "KESU");
  VAVIR_SetString(root, "modulename", "G1");
  VAVIR_SetString(root, "version", "12.00");
  int input = VAVIR_AddChildElement(root, "input");
  int count = 2;
  unsigned char bytes[64];
  for (int i = 0; i < 64; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  for (int g = 0; count < 100000; ++g) {
    int group = VAVIR_AddChildElement(input, "gruppe");
    VAVIR_SetInt(group, "nr", g);
    ++count;
    for (int r = 0; r < 99 && count < 100000; ++r, ++count) {
      int row = VAVIR_AddChildElement(group, "zeile");
      VAVIR_SetInt(row, "num", r);
      VAVIR_SetDouble(row, "wert", r * 0.1 + g / 3.0);
      VAVIR_SetString(row, "text", "Schicht Nr. 1 & \"Wand\"");
      if (r % 10 == 0) VAVIR_SetBinData(row, "daten", sizeof bytes, bytes, 1);
    }
  }
  if (!VAVIR_SaveDoc(doc)) std::fprintf(stderr, "could not write %s\n", path.c_str());
  VAVIR_CloseDoc(doc);
}

void BM_PugixmlLoadSave(benchmark::State& state) {
  const std::string out = g_dir + "/pugixml.csx";
  for (auto _ : state) {
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_file(g_source.c_str());
    if (!result) state.SkipWithError("load failed");
    // Written as the library writes a document: whole, through a temporary
    // flushed to the disk and renamed over the file (kesufile.h), so that
    // the ratio compares the work on the document, not the way to the disk.
    const int error = KesuWriteFileStdio(out, [&doc](FILE* file) {
      pugi::xml_writer_file writer(file);
      doc.save(writer, "\t", pugi::format_default, pugi::encoding_utf8);
    });
    if (error != 0) state.SkipWithError("save failed");
  }
}

void BM_VavirOpenSave(benchmark::State& state) {
  const std::string out = g_dir + "/vavir.csx";
  for (auto _ : state) {
    int doc = VAVIR_OpenDoc(g_source.c_str());
    if (!doc) state.SkipWithError("open failed");
    if (!VAVIR_SaveDocAs(doc, out.c_str())) state.SkipWithError("save failed");
    VAVIR_CloseDoc(doc);
  }
}

// Building the same document through the library's calls (handle look-ups
// included); not part of the ratio.
void BM_VavirBuild(benchmark::State& state) {
  const std::string out = g_dir + "/build.csx";
  for (auto _ : state) {
    MakeDocument(out);
  }
}

BENCHMARK(BM_VavirBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlLoadSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VavirOpenSave)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "vavirbenchXXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 1;
  g_dir = tmpl;
  g_source = g_dir + "/gross.csx";
  MakeDocument(g_source);
  std::printf("document: %ju bytes\n", static_cast<uintmax_t>(std::filesystem::file_size(g_source)));

  kesubench::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double ratio = reporter.Ratio("BM_VavirOpenSave", "BM_PugixmlLoadSave");
  if (ratio >= 0) std::printf("open+save ratio (document library / pugixml): %.2f (goal: at most 1.30)\n", ratio);
  std::filesystem::remove_all(g_dir);
  return reporter.Status();
}
