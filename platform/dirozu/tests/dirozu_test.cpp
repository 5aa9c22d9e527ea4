// The material catalogues: where they are found, how the user's catalogue is
// made, and that saving and closing keep what was written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DIRozu.h"
#include "VAVIR.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Each test gets its own program root and per-user data folder.
class DirozuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "dirozuXXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(tmpl.data()));
    dir_ = tmpl;
    SaveEnv("KESU_ROOT", savedRoot_, hadRoot_);
    SaveEnv("XDG_DATA_HOME", savedHome_, hadHome_);
    ::setenv("KESU_ROOT", (dir_ / "root").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "home").c_str(), 1);
  }
  void TearDown() override {
    RestoreEnv("KESU_ROOT", savedRoot_, hadRoot_);
    RestoreEnv("XDG_DATA_HOME", savedHome_, hadHome_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static void SaveEnv(const char* name, std::string& value, bool& had) {
    const char* v = std::getenv(name);
    had = v != nullptr;
    value = v ? v : "";
  }
  static void RestoreEnv(const char* name, const std::string& value, bool had) {
    if (had)
      ::setenv(name, value.c_str(), 1);
    else
      ::unsetenv(name);
  }
  fs::path UserFile() const { return dir_ / "home" / "local" / "zux" / "Stoffe" / "Benutzer.xml"; }
  fs::path StandardFile() const { return dir_ / "root" / "Stoffe" / "Standard.xml"; }
  fs::path TemplateFile() const { return dir_ / "root" / "Stoffe" / "Benutzer.xml"; }

  fs::path dir_;
  std::string savedRoot_, savedHome_;
  bool hadRoot_ = false, hadHome_ = false;
};

// A standard catalogue that does not open says why, for a message that
// names the file.
TEST_F(DirozuTest, AStandardCatalogueThatDoesNotOpenSaysWhy) {
  const std::string whole = "<root><Kategorie Name=\"Beton\" Prioritaet=\"0\"/></root>\n";
  const struct {
    const char* what;
    const char* content;  // null: no file
    int fault;
  } cases[] = {
      {"missing", nullptr, 1}, {"empty", "", 4}, {"cut short", "<root><Kategorie Name=\"Be", 5},
      {"malformed", "<root></Kategorie></root>", 6}, {"two roots", "<a/><b/>", 6}, {"whole", whole.c_str(), 0},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    fs::remove(StandardFile(), ec);
    if (c.content) Write(StandardFile(), c.content);
    const int root = DIROZU_OpenStandard();
    const char* file = nullptr;
    EXPECT_EQ(c.fault, DIROZU_GetStandardFault(&file)) << c.what;
    ASSERT_NE(nullptr, file);
    EXPECT_NE(nullptr, std::strstr(file, "Stoffe")) << file;
    EXPECT_EQ(c.fault == 0, root != 0) << c.what;
    if (root) DIROZU_Close(root);
  }
  // A folder in its place.
  fs::remove(StandardFile());
  fs::create_directories(StandardFile());
  EXPECT_EQ(0, DIROZU_OpenStandard());
  EXPECT_EQ(2, DIROZU_GetStandardFault(nullptr));
}

TEST_F(DirozuTest, StandardCatalogueOpensFromTheProgramRoot) {
  Write(StandardFile(), "<root><Kategorie Name=\"Beton\" Prioritaet=\"0\"/></root>");
  const int root = DIROZU_OpenStandard();
  ASSERT_NE(0, root);
  const int kategorie = VAVIR_FindFirstChild(root, "Kategorie");
  EXPECT_STREQ("Beton", VAVIR_GetString(kategorie, "Name"));
  EXPECT_TRUE(DIROZU_Close(root));
  // The handle dies with the catalogue.
  EXPECT_EQ(0, VAVIR_FindFirstChild(root, "Kategorie"));
  EXPECT_FALSE(DIROZU_Close(root));
}

TEST_F(DirozuTest, MissingOrDamagedStandardCatalogueGivesZero) {
  EXPECT_EQ(0, DIROZU_OpenStandard());
  Write(StandardFile(), "<root><Kategorie></root>");
  EXPECT_EQ(0, DIROZU_OpenStandard());
}

TEST_F(DirozuTest, UserCatalogueIsMadeFromTheShippedEmptyOneAndOnlyOnce) {
  Write(TemplateFile(), "<root shipped=\"1\"/>");
  int root = DIROZU_OpenUser(0);
  ASSERT_NE(0, root);
  ASSERT_TRUE(fs::is_regular_file(UserFile()));
  EXPECT_STREQ("1", VAVIR_GetString(root, "shipped"));
  // The user's additions are saved into the user's file, not the shipped one.
  const int kategorie = VAVIR_AddChildElement(root, "Kategorie");
  VAVIR_SetString(kategorie, "Name", "Beton");
  EXPECT_TRUE(DIROZU_Save(root));
  EXPECT_TRUE(DIROZU_Close(root));
  EXPECT_EQ("<root shipped=\"1\"/>", Read(TemplateFile()));

  // Opening again (in either mode) finds the user's file as saved.
  for (int mode : {0, 1}) {
    root = DIROZU_OpenUser(mode);
    ASSERT_NE(0, root) << mode;
    EXPECT_STREQ("Beton", VAVIR_GetString(VAVIR_FindFirstChild(root, "Kategorie"), "Name")) << mode;
    EXPECT_TRUE(DIROZU_Close(root));
  }
}

// A damaged template is not copied into the user's catalogue, where it
// would stay and never open: it is refused by name on standard error, and
// the user's catalogue is made empty.
TEST_F(DirozuTest, ADamagedTemplateIsRefusedByNameAndTheUsersCatalogueMadeEmpty) {
  const struct {
    const char* what;
    const char* content;
    const char* said;
  } cases[] = {
      {"empty", "", "is empty"},
      {"cut short", "<root><Kategorie Name=\"Be", "is cut short"},
      {"malformed", "<root></Kategorie></root>", "is not a well-formed document"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove(UserFile(), ec);
    Write(TemplateFile(), c.content);
    ::testing::internal::CaptureStderr();
    const int root = DIROZU_OpenUser(0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(0, root);
    EXPECT_EQ(0, VAVIR_GetFirstChild(root));
    EXPECT_TRUE(DIROZU_Close(root));
    EXPECT_NE(std::string::npos,
              said.find(TemplateFile().string() + ": the template of the user's material catalogue " + c.said))
        << said;
    EXPECT_NE(Read(UserFile()), c.content);
    EXPECT_EQ(c.content, Read(TemplateFile()));
  }
}

TEST_F(DirozuTest, ClosingWithoutSavingDropsTheChanges) {
  Write(TemplateFile(), "<root/>");
  int root = DIROZU_OpenUser(0);
  ASSERT_NE(0, root);
  VAVIR_AddChildElement(root, "Kategorie");
  EXPECT_TRUE(DIROZU_Close(root));
  root = DIROZU_OpenUser(0);
  EXPECT_EQ(0, VAVIR_FindFirstChild(root, "Kategorie"));
  EXPECT_TRUE(DIROZU_Close(root));
}

TEST_F(DirozuTest, WithoutTheShippedFileAnEmptyUserCatalogueIsMade) {
  const int root = DIROZU_OpenUser(0);
  ASSERT_NE(0, root);
  EXPECT_TRUE(fs::is_regular_file(UserFile()));
  EXPECT_EQ(0, VAVIR_GetFirstChild(root));
  EXPECT_TRUE(DIROZU_Close(root));
}

TEST_F(DirozuTest, UserCatalogueThatCannotBeMadeGivesZero) {
  // The data folder lies under a plain file: no folder can be made there.
  Write(dir_ / "blocker", "x");
  ::setenv("XDG_DATA_HOME", (dir_ / "blocker" / "home").c_str(), 1);
  EXPECT_EQ(0, DIROZU_OpenUser(0));
}

TEST_F(DirozuTest, CataloguesOpenSideBySideAndUnknownRootsAreRefused) {
  Write(StandardFile(), "<root/>");
  Write(TemplateFile(), "<root/>");
  const int standard = DIROZU_OpenStandard();
  const int user = DIROZU_OpenUser(0);
  ASSERT_NE(0, standard);
  ASSERT_NE(0, user);
  EXPECT_NE(standard, user);
  EXPECT_FALSE(DIROZU_Close(0));
  EXPECT_FALSE(DIROZU_Save(0));
  // An element that is no catalogue's root.
  const int child = VAVIR_AddChildElement(user, "Kategorie");
  EXPECT_FALSE(DIROZU_Close(child));
  EXPECT_FALSE(DIROZU_Save(child));
  EXPECT_TRUE(DIROZU_Close(standard));
  EXPECT_TRUE(DIROZU_Close(user));
  EXPECT_FALSE(DIROZU_Save(user));
}

}  // namespace
