// Loading and unloading the module library in a fresh process: the message
// about a missing rich-edit library, the order in which the global objects
// are built and the drawing colours before and after the first position
// data.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ModuleTest.h"
#include "msgbox.h"
#include "winhost.h"
#include "wintypes.h"

namespace {

// Runs `body` in a new process started afresh, so that the module library
// is loaded there for the first time; the process ends with 0 when the body
// returns true.
#define KESU_IN_FRESH_PROCESS(body)                                             \
  do {                                                                          \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                             \
    EXPECT_EXIT({ std::_Exit((body)() ? 0 : 1); }, testing::ExitedWithCode(0), ""); \
  } while (0)

constexpr unsigned kPaletteRelative = 0x01000000u;
constexpr unsigned Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// Loading the module: the rich-edit library loads with it; only when that
// is missing, a message says so and loading goes on.
bool CheckMessageWithoutRichEdit() {
  setenv("KESU_MISSING_LIBRARIES", "MSFTEDIT.DLL", 1);
  KesuScriptedMessageBoxes boxes;
  HMODULE module = LoadLibraryA("DlgKesu.dll");
  if (!module) return false;
  const bool ok = boxes.Boxes().size() == 1 && boxes.Boxes()[0].text == "Could not load the RichControl Dll." &&
                  (boxes.Boxes()[0].type & MB_ICONEXCLAMATION) != 0;
  if (!ok) std::fprintf(stderr, "start-up messages not as expected\n");
  return FreeLibrary(module) && ok;
}

bool CheckStartUp() {
  KesuScriptedMessageBoxes boxes;
  HMODULE module = LoadLibraryA("DlgKesu.dll");
  if (!module) return false;
  bool ok = true;
  if (!boxes.Boxes().empty()) {
    std::fprintf(stderr, "a start-up message although the rich-edit library is there: %s\n",
                 boxes.Boxes()[0].text.c_str());
    ok = false;
  }
  // The module brings the Rich Textbox of its output preview.
  if (!KesuControlClassOf("{3B7C8860-D78F-101B-B9B5-04021C009402}")) {
    std::fprintf(stderr, "no Rich Textbox after loading the module\n");
    ok = false;
  }
  // The drawing colours hold their initial values until position data exists.
  const auto* colors = reinterpret_cast<const unsigned*>(GetProcAddress(module, "g_DrawingColors"));
  const unsigned expected[24] = {
      Rgb(50, 94, 111),   Rgb(58, 110, 135),  Rgb(75, 131, 162),  Rgb(160, 90, 90),  Rgb(76, 76, 76),
      Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(138, 102, 53),  Rgb(180, 133, 69), Rgb(196, 155, 101),
      Rgb(90, 90, 255),   Rgb(132, 85, 30),   Rgb(132, 85, 30) | kPaletteRelative,   Rgb(192, 192, 192),
      Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(64, 64, 192) | kPaletteRelative,   Rgb(75, 131, 162),
      Rgb(75, 131, 162),  Rgb(180, 133, 69),  Rgb(180, 133, 69),  Rgb(254, 179, 1),  Rgb(180, 100, 0),
      Rgb(220, 150, 0) | kPaletteRelative,
  };
  for (int i = 0; colors && i < 24; ++i) {
    if (colors[i] != expected[i]) {
      std::fprintf(stderr, "colour %d is %06x, not %06x\n", i, colors[i], expected[i]);
      ok = false;
    }
  }
  if (!colors) return false;
  // The first position data takes the settings' colours: entries 1 to 3 the
  // setting "rgb6" (default 0x876E3A).
  const int doc = VAVIR_CreateDoc("");
  kesu_module_test::Call("SilentCalc", {{0, "int", doc}});
  VAVIR_CloseDoc(doc);
  for (int i = 1; i <= 3; ++i) {
    if (colors[i] != 0x876E3Au) {
      std::fprintf(stderr, "colour %d after the first position data is %06x\n", i, colors[i]);
      ok = false;
    }
  }
  // Unloading destroys the global objects without a fault.
  return FreeLibrary(module) && ok;
}

// The global objects are built in their one order, whatever order the
// linker gave their libraries: the material handler, the program database
// (whose reader has settings of its own), the settings object, then the
// steel-profile catalogue. Their start-up log lines show it.
bool CheckGlobalOrder() {
  // A program root of its own, holding the installation's files, so that
  // the log holds only this load's lines.
  std::string folder = (std::filesystem::temp_directory_path() / "kesu-root-XXXXXX").string();
  if (!mkdtemp(folder.data())) return false;
  const std::filesystem::path root = folder;
  for (const auto& entry : std::filesystem::directory_iterator(KESU_DATA_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "startup.log" || name == "registry") continue;
    std::filesystem::create_symlink(entry.path(), root / name);
  }
  setenv("KESU_ROOT", folder.c_str(), 1);
  KesuScriptedMessageBoxes boxes;
  HMODULE module = LoadLibraryA("DlgKesu.dll");
  if (!module) return false;
  std::ifstream log(root / "startup.log");
  std::vector<std::string> order;
  int settings = 0;
  for (std::string line; std::getline(log, line);) {
    // "[stamp] CName():line ..."
    const std::string::size_type begin = line.find("] "), end = line.find("():");
    if (begin == std::string::npos || end == std::string::npos || end < begin) continue;
    const std::string name = line.substr(begin + 2, end - begin - 2);
    if (order.empty() || order.back() != name) order.push_back(name);
    if (line.find("CRegSettings():29") != std::string::npos) ++settings;
  }
  std::string shown;
  for (const std::string& name : order) shown += name + " ";
  const bool ok = order == std::vector<std::string>{"CMateHandler", "CRegSettings", "CStdProfile"} && settings == 2;
  if (!ok) std::fprintf(stderr, "start-up log order: %s(settings built %d times)\n", shown.c_str(), settings);
  const bool freed = FreeLibrary(module);
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return freed && ok;
}

TEST(ModuleStartUp, BuildsItsGlobalObjectsInTheirOneOrder) { KESU_IN_FRESH_PROCESS(CheckGlobalOrder); }

TEST(ModuleStartUp, LoadsWithTheRichEditLibraryAndItsInitialColours) { KESU_IN_FRESH_PROCESS(CheckStartUp); }

TEST(ModuleStartUp, ReportsAMissingRichEditLibraryAndGoesOn) { KESU_IN_FRESH_PROCESS(CheckMessageWithoutRichEdit); }

}  // namespace
