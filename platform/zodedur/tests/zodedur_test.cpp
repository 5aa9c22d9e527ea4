/*
 * Tests the setting command against a registry store inside a temporary folder. Values are written
 * through "sets/" commands and checked twice, by "gets/" commands and by reading the registry
 * directly, so that a matching mistake in both directions would show. The remaining tests cover
 * defaults, spelling, truncation and rejected arguments. Output buffers are often filled
 * beforehand to reveal whether a call wrote to them.
 */
#include "ZODEDUR.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kesutest/TempTree.h"
#include "winlib.h"
#include "winreg.h"

namespace {

// Every test keeps its settings in a registry store of its own.
class ZodedurTest : public ::testing::Test {
 protected:
  // The stored text of a setting, "<missing>" when there is none.
  static std::string Stored(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZUX\\ZODEDUR", 0, KEY_READ, &key) != ERROR_SUCCESS)
      return "<missing>";
    char buffer[512] = {};
    // One byte is held back, so the zero-filled buffer stays terminated even if the stored text
    // has no closing zero.
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return "<missing>";
    EXPECT_EQ(REG_SZ, type);
    return buffer;
  }

  static BOOL Set(const char* command, const char* text) {
    // The command takes a non-const char*, so the text is copied into a writable string. Size 0 is
    // passed because a set ignores it.
    std::string copy(text);
    return ZODEDUR_Command(command, copy.data(), 0);
  }

  kesutest::TempTree tree_;
  // Uses tree_, which therefore has to be declared above it.
  kesutest::ScopedEnv registry_{"KESU_REGISTRY", tree_.Root()};
};

TEST_F(ZodedurTest, TheCommandIsOrdinal23OfTheLibrary) {
  HMODULE lib = LoadLibraryA("ZODEDUR.dll");
  ASSERT_NE(nullptr, lib) << GetLastError();
  auto command = reinterpret_cast<ZODEDUR_COMMAND>(GetProcAddress(lib, MAKEINTRESOURCEA(23)));
  ASSERT_NE(nullptr, command);
  // Equal addresses mean that the loaded library and the directly linked function are the same
  // code, not two copies.
  EXPECT_EQ(reinterpret_cast<void*>(&ZODEDUR_Command), reinterpret_cast<void*>(command));

  char lister[] = "C:\\Programme\\Viewer\\view.exe";
  EXPECT_TRUE(command("sets/Lister", lister, 0));
  char buffer[255] = "";
  EXPECT_TRUE(command("gets/Lister", buffer, sizeof buffer));
  EXPECT_STREQ("C:\\Programme\\Viewer\\view.exe", buffer);
  FreeLibrary(lib);
}

TEST_F(ZodedurTest, EverySettingRoundTripsThroughTheStore) {
  const char* names[] = {"Lister", "Vorlage", "Customer0", "Customer1", "Customer2", "Customer3", "Customer4"};
  for (const char* name : names) {
    const std::string value = std::string("Wert für ") + name;
    EXPECT_TRUE(Set((std::string("sets/") + name).c_str(), value.c_str())) << name;
    EXPECT_EQ(value, Stored(name));
    // The filler text makes a call that returns TRUE without writing fail the comparison below.
    char buffer[255] = "Vorgabe";
    EXPECT_TRUE(ZODEDUR_Command((std::string("gets/") + name).c_str(), buffer, sizeof buffer)) << name;
    EXPECT_EQ(value, buffer);
  }
  // An empty text is a stored value, not a missing one.
  EXPECT_TRUE(Set("sets/Customer2", ""));
  char buffer[255] = "Vorgabe";
  EXPECT_TRUE(ZODEDUR_Command("gets/Customer2", buffer, sizeof buffer));
  EXPECT_STREQ("", buffer);
}

TEST_F(ZodedurTest, AMissingSettingLeavesTheCallersDefault) {
  char buffer[255] = "C:\\Daten\\Standard Vorlage.rtf";
  EXPECT_FALSE(ZODEDUR_Command("gets/Vorlage", buffer, sizeof buffer));
  EXPECT_STREQ("C:\\Daten\\Standard Vorlage.rtf", buffer);
  EXPECT_EQ("<missing>", Stored("Vorlage"));  // reading creates nothing
}

TEST_F(ZodedurTest, SettingNamesIgnoreCaseAndKeepTheirStoredSpelling) {
  EXPECT_TRUE(Set("sets/VORLAGE", "C:\\a.rtf"));
  char buffer[260] = "";
  EXPECT_TRUE(ZODEDUR_Command("gets/vorlage", buffer, sizeof buffer));
  EXPECT_STREQ("C:\\a.rtf", buffer);
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZUX\\ZODEDUR", 0, KEY_READ, &key));
  char name[64] = {};
  DWORD nameSize = sizeof name;
  // The store starts empty and one value was set, so index 0 is that value. Its name must be the
  // table's spelling, not the "VORLAGE" that was passed.
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr));
  EXPECT_STREQ("Vorlage", name);
  RegCloseKey(key);
}

TEST_F(ZodedurTest, ALongValueIsCutToTheBufferWithoutSplittingACharacter) {
  // "Straße" with the sharp s (two bytes) at bytes 4 and 5.
  ASSERT_TRUE(Set("sets/Customer1", "Straße 12"));
  struct Case {
    int size;
    const char* expected;
  };
  // One byte of each size goes to the closing zero. Size 6 leaves 5 bytes, which would split ß, so
  // "Stra" remains; size 7 leaves 6 and keeps it. The whole text has 10 bytes and needs size 11.
  const Case cases[] = {{1, ""}, {5, "Stra"}, {6, "Stra"}, {7, "Straß"}, {11, "Straße 12"}, {255, "Straße 12"}};
  for (const Case& c : cases) {
    char buffer[300];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(ZODEDUR_Command("gets/Customer1", buffer, c.size)) << c.size;
    EXPECT_STREQ(c.expected, buffer) << c.size;
    // buffer[c.size] is the first byte beyond the size passed; the array of 300 keeps this index
    // valid even for 255.
    EXPECT_EQ('x', buffer[c.size]) << "nothing written past the buffer, size " << c.size;
  }
}

TEST_F(ZodedurTest, UnknownCommandsAndBadArgumentsChangeNothing) {
  ASSERT_TRUE(Set("sets/Lister", "viewer.exe"));
  char text[32] = "unverändert";
  struct Case {
    const char* command;
    char* text;
    int size;
  };
  // The names must match in full: an empty name and "Lister " with a trailing space are both
  // refused. The sizes 0 and -5 leave no room even for the closing zero.
  const Case cases[] = {{"gets/Unknown", text, 32}, {"sets/Unknown", text, 0}, {"get/Lister", text, 32},
                        {"gets/", text, 32},        {"Lister", text, 32},      {"gets/Lister", text, 0},
                        {"gets/Lister", text, -5},  {nullptr, text, 32},       {"gets/Lister", nullptr, 32},
                        {"sets/Lister", nullptr, 0}, {"gets/Lister ", text, 32}};
  for (const Case& c : cases) {
    EXPECT_FALSE(ZODEDUR_Command(c.command, c.text, c.size)) << (c.command ? c.command : "(null)");
    EXPECT_STREQ("unverändert", text);
  }
  // The set with a null text must not have cleared the value stored at the start.
  EXPECT_EQ("viewer.exe", Stored("Lister"));
  EXPECT_EQ("<missing>", Stored("Unknown"));
}

}  // namespace
