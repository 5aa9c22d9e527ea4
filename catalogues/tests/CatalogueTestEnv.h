// The catalogues' test surroundings: the global handler opens the shipped
// standard catalogue of the program root and the user's catalogue in a
// temporary per-user data folder that exists before any global object is
// constructed, so no test writes outside its own folders.
#pragma once

#include <gtest/gtest.h>

#include <string>

// The temporary per-user data folder (native) and the user catalogue's file.
std::string TestDataHome();
std::string UserCatalogueFile();
// A fresh temporary folder for a test's own files (removed at exit).
std::string MakeTestFolder();
// Writes `xml` as the user's catalogue and opens it anew in the handler.
void LoadUserCatalogue(const std::string& xml);
// Reads the user catalogue's file.
std::string ReadUserCatalogueFile();
// The shipped standard catalogue opened anew (in-memory changes dropped),
// the user catalogue back to the shipped empty one, the cache emptied.
void ResetCatalogues();

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetCatalogues(); }
  void TearDown() override { ResetCatalogues(); }
};
