// The input check's message for a damaged material catalogue comes from the
// translation catalogue in pieces, as the message for a damaged load norm
// does: the format and the reason under the material handler's module and
// context, the file's name as it is. (The catalogue is read once per
// process, while the process starts, so the checks run in a process started
// for them.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CatalogueProcess.h"
#include "KesuData.h"
#include "MateHandler.h"
#include "PlauCtrlV2.h"
#include "TreloManager.h"
#include "VAVIR.h"

namespace {

namespace fs = std::filesystem;

void CheckMessageTexts() {
  // The catalogue is read with the program root the process started with.
  ASSERT_STREQ("{ist leer}", TRELO_Translate("ZUX Eingabe", "tragon_i_common", "MateHandler", "ist leer"));
  CKesuData data;
  const int doc = VAVIR_OpenDoc((fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx").c_str());
  ASSERT_NE(0, doc);
  data.Load(doc);
  VAVIR_CloseDoc(doc);

  // A program root whose standard material catalogue is an empty file.
  std::string folder = (fs::temp_directory_path() / "kesuchecktexts-XXXXXX").string();
  ASSERT_NE(nullptr, ::mkdtemp(folder.data()));
  fs::create_directories(fs::path(folder) / "Stoffe");
  std::ofstream(fs::path(folder) / "Stoffe" / "Standard.xml");
  const std::string root = std::getenv("KESU_ROOT");
  ::setenv("KESU_ROOT", folder.c_str(), 1);
  g_MateHandler.EnableStandardDb(FALSE);
  g_MateHandler.EnableStandardDb(TRUE);
  ::setenv("KESU_ROOT", root.c_str(), 1);
  ASSERT_EQ(0, g_MateHandler.GetStandardRoot());

  CPlauCtrlV2 messages;
  EXPECT_FALSE(data.CheckInputDetailed(&messages, 0));
  // Named as this system has the file, with no drive letter.
  const std::string file = folder + "/Stoffe/Standard.xml";
  bool found = false;
  for (int i = 0; i < messages.GetCount(); ++i)
    found = found || std::string(messages.GetMessage(i).text) == "<Katalog \"" + file + "\": {ist leer}>";
  EXPECT_TRUE(found) << (messages.GetCount() > 0 ? std::string(messages.GetMessage(0).text) : "no message");

  g_MateHandler.EnableStandardDb(FALSE);
  g_MateHandler.EnableStandardDb(TRUE);
  fs::remove_all(folder);
}

TEST(CheckTexts, TheDamagedCatalogueIsNamedInTranslatedPieces) {
  if (std::getenv("KESU_CHECK_TEXTS_CHILD") != nullptr) {
    CheckMessageTexts();
    return;
  }
  const std::string catalogue =
      kesutexts::Entry("tragon_i_common", "MateHandler", "Der Materialkatalog \"%s\" %s.", "<Katalog \"%s\": %s>") +
      kesutexts::Entry("tragon_i_common", "MateHandler", "ist leer", "{ist leer}") +
      // Decoys: the check's own module and context.
      kesutexts::Entry("tragon_i_kesu", "KesuData", "Der Materialkatalog \"%s\" %s.", "falsch %s %s") +
      kesutexts::Entry("tragon_i_kesu", "MateHandler", "ist leer", "falsch");
  kesutexts::RunWithCatalogue(catalogue, "CheckTexts.TheDamagedCatalogueIsNamedInTranslatedPieces",
                              "KESU_CHECK_TEXTS_CHILD");
}

}  // namespace
