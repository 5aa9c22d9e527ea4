#include "Registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SystemTestTree.h"

namespace {

// Every test writes to a registry store of its own in a temporary folder.
class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() : store_("KESU_REGISTRY", tree_.Root()) {}

  // A connected registry with `key` created below HKEY_CURRENT_USER.
  void CreateKey(CRegistry& reg, const char* key = "Software\\KesuTest") {
    ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(reg.CreateKey(key));
  }

  systest::TestTree tree_;
  systest::ScopedEnv store_;
};

TEST_F(RegistryTest, ConnectRefusesAComputerNameForTheUserAndClassRoots) {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_CLASSES_ROOT}) {
    CRegistry reg;
    EXPECT_FALSE(reg.Connect(root, "OTHERHOST"));
    EXPECT_EQ(6, reg.GetLastResult());
  }
}

TEST_F(RegistryTest, ConnectNamesTheRootAndTheComputer) {
  struct Case {
    HKEY root;
    const char* name;
  };
  const Case cases[] = {{HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
                        {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
                        {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
                        {HKEY_USERS, "HKEY_USERS"}};
  for (const Case& c : cases) {
    CRegistry reg;
    ASSERT_TRUE(reg.Connect(c.root)) << c.name;
    EXPECT_STREQ(c.name, reg.GetRootName().GetString());
    EXPECT_FALSE(reg.GetMachineName().IsEmpty());
    EXPECT_EQ(0, reg.GetLastResult());
  }
}

TEST_F(RegistryTest, ARemoteMachineIsAFailureResultNotAnException) {
  CRegistry reg;
  EXPECT_FALSE(reg.Connect(HKEY_LOCAL_MACHINE, "\\\\SOMEWHERE-ELSE"));
  EXPECT_NE(0, reg.GetLastResult());
}

TEST_F(RegistryTest, StringsRoundTripAndAMissingValueEmptiesTheOutput) {
  CRegistry writer;
  CreateKey(writer);
  EXPECT_TRUE(writer.SetString("Lister", "C:\\Programme\\viewer.exe"));
  EXPECT_TRUE(writer.SetString("Empty", ""));
  const std::string longText(5000, 'x');
  EXPECT_TRUE(writer.SetString("Long", longText.c_str()));
  writer.Close();

  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(reg.OpenKey("Software\\KesuTest", KEY_READ));
  EXPECT_EQ(3u, reg.GetValueCount());
  CString value;
  EXPECT_TRUE(reg.GetString("Lister", value));
  EXPECT_STREQ("C:\\Programme\\viewer.exe", value.GetString());
  // Names that differ only in case name the same value.
  EXPECT_TRUE(reg.GetString("LISTER", value));
  EXPECT_STREQ("C:\\Programme\\viewer.exe", value.GetString());
  EXPECT_TRUE(reg.GetString("Empty", value));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_TRUE(reg.GetString("Long", value));
  EXPECT_EQ(5000, value.GetLength());

  value = "stale";
  EXPECT_FALSE(reg.GetString("Missing", value));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, reg.GetLastResult());
  EXPECT_STREQ("fallback", reg.GetStringDefault("Missing", "fallback").GetString());
  EXPECT_STREQ("C:\\Programme\\viewer.exe", reg.GetStringDefault("Lister", "fallback").GetString());
}

TEST_F(RegistryTest, MultiStringIsStoredAsZeroSeparatedStringsWithAFinalZero) {
  CRegistry reg;
  CreateKey(reg);
  CStringArray values;
  values.Add("a");
  values.Add("bc");
  ASSERT_TRUE(reg.SetMultiString("List", values));

  BYTE data[16] = {};
  DWORD size = sizeof data;
  DWORD type = 0;
  ASSERT_TRUE(reg.ReadValue("List", &type, data, &size));
  EXPECT_EQ(REG_MULTI_SZ, type);
  ASSERT_EQ(6u, size);
  EXPECT_EQ(0, std::memcmp("a\0bc\0\0", data, 6));

  CStringArray back;
  back.Add("old entry");
  ASSERT_TRUE(reg.Get("List", back));
  ASSERT_EQ(2, back.GetSize());
  EXPECT_STREQ("a", back[0].GetString());
  EXPECT_STREQ("bc", back[1].GetString());
}

TEST_F(RegistryTest, MultiStringReadingStopsAtTheStoredBytes) {
  CRegistry reg;
  CreateKey(reg);
  // A value written without its final zeros must not be read beyond its end.
  const BYTE raw[] = {'x', 0, 'y', 'z'};
  ASSERT_TRUE(reg.WriteValue("Raw", REG_MULTI_SZ, raw, sizeof raw));
  CStringArray back;
  ASSERT_TRUE(reg.GetMultiString("Raw", back));
  ASSERT_EQ(2, back.GetSize());
  EXPECT_STREQ("x", back[0].GetString());
  EXPECT_STREQ("yz", back[1].GetString());
}

TEST_F(RegistryTest, DwordAndBinaryValuesKeepTheirTypes) {
  CRegistry reg;
  CreateKey(reg);
  ASSERT_TRUE(reg.Set("Count", static_cast<DWORD>(0xA0B0C0D0u)));
  CByteArray bytes;
  for (BYTE b : {1, 2, 0, 255}) bytes.Add(b);
  ASSERT_TRUE(reg.Set("Blob", bytes));

  DWORD count = 0;
  EXPECT_TRUE(reg.Get("Count", count));
  EXPECT_EQ(0xA0B0C0D0u, count);
  CByteArray back;
  EXPECT_TRUE(reg.Get("Blob", back));
  ASSERT_EQ(4, back.GetSize());
  EXPECT_EQ(255, back[3]);

  // Reading a value as another type is a failure, never garbage.
  CString text;
  EXPECT_FALSE(reg.GetString("Count", text));
  EXPECT_TRUE(text.IsEmpty());
  DWORD notADword = 7;
  EXPECT_FALSE(reg.GetDword("Blob", notADword));
  EXPECT_EQ(7u, notADword);
}

TEST_F(RegistryTest, EveryMissingArgumentAnswers87) {
  CRegistry reg;
  CreateKey(reg);
  CString text;
  DWORD dword = 0;
  CByteArray bytes;
  CStringArray strings;
  DWORD size = 0;
  const std::vector<std::pair<const char*, std::function<BOOL()>>> calls = {
      {"OpenKey", [&] { return reg.OpenKey(nullptr); }},
      {"CreateKey", [&] { return reg.CreateKey(nullptr); }},
      {"DeleteKey", [&] { return reg.DeleteKey(nullptr); }},
      {"DeleteValue", [&] { return reg.DeleteValue(nullptr); }},
      {"GetString", [&] { return reg.GetString(nullptr, text); }},
      {"Get text", [&] { return reg.Get(nullptr, text); }},
      {"Get dword", [&] { return reg.Get(nullptr, dword); }},
      {"Get bytes", [&] { return reg.Get(nullptr, bytes); }},
      {"Get strings", [&] { return reg.Get(nullptr, strings); }},
      {"Set text", [&] { return reg.Set(nullptr, CString("x")); }},
      {"Set dword", [&] { return reg.Set(nullptr, dword); }},
      {"SetString value", [&] { return reg.SetString("name", nullptr); }},
      {"ReadValue", [&] { return reg.ReadValue(nullptr, nullptr, nullptr, &size); }},
      {"WriteValue", [&] { return reg.WriteValue(nullptr, REG_SZ, nullptr, 0); }},
      {"LoadHive", [&] { return reg.LoadHive("Hive", nullptr); }},
      {"SaveKey", [&] { return reg.SaveKey(nullptr); }},
      {"RestoreKey", [&] { return reg.RestoreKey(nullptr, 0); }},
      {"GetKeySecurity", [&] { return reg.GetKeySecurity(0, nullptr, &size); }},
  };
  for (const auto& [what, call] : calls) {
    EXPECT_FALSE(call()) << what;
    EXPECT_EQ(87, reg.GetLastResult()) << what;
  }
}

TEST_F(RegistryTest, DeleteKeyWithAMissingParentKeepsTheKeyPath) {
  CRegistry reg;
  CreateKey(reg, "Software\\KesuTest\\Child");
  EXPECT_FALSE(reg.DeleteKey("Software\\NoSuchParent\\Child"));
  EXPECT_STREQ("Software\\KesuTest\\Child", reg.GetKeyPath().GetString());
  EXPECT_NE(0, reg.GetLastResult());
}

TEST_F(RegistryTest, DeleteKeyBelowTheOpenKeyOrThroughItsParent) {
  CRegistry reg;
  CreateKey(reg, "Software\\KesuTest\\A");
  CreateKey(reg, "Software\\KesuTest\\B");
  ASSERT_TRUE(reg.OpenKey("Software\\KesuTest"));
  EXPECT_EQ(2u, reg.GetSubkeyCount());
  EXPECT_TRUE(reg.DeleteKey("A"));
  EXPECT_TRUE(reg.DeleteKey("Software\\KesuTest\\B"));
  EXPECT_STREQ("Software\\KesuTest", reg.GetKeyPath().GetString());
  ASSERT_TRUE(reg.OpenKey("Software\\KesuTest"));
  EXPECT_EQ(0u, reg.GetSubkeyCount());
  EXPECT_FALSE(reg.OpenKey("Software\\KesuTest\\A"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, reg.GetLastResult());
}

TEST_F(RegistryTest, EnumeratesSubKeysAndValues) {
  CRegistry reg;
  CreateKey(reg, "Software\\KesuTest\\Beta");
  CreateKey(reg, "Software\\KesuTest\\Alpha");
  ASSERT_TRUE(reg.OpenKey("Software\\KesuTest"));
  ASSERT_TRUE(reg.SetString("First", "1"));
  ASSERT_TRUE(reg.SetDword("Second", 2));

  std::vector<std::string> keys;
  CString name, keyClass;
  for (DWORD i = 0; reg.EnumKey(i, name, keyClass); ++i) keys.push_back(name.GetString());
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, reg.GetLastResult());
  EXPECT_EQ((std::vector<std::string>{"Alpha", "Beta"}), keys);

  std::vector<std::pair<std::string, DWORD>> values;
  for (DWORD i = 0;; ++i) {
    DWORD type = 0;
    BYTE data[64];
    DWORD size = sizeof data;
    if (!reg.EnumValue(i, name, &type, data, &size)) break;
    values.emplace_back(name.GetString(), type);
  }
  EXPECT_EQ((std::vector<std::pair<std::string, DWORD>>{{"First", REG_SZ}, {"Second", REG_DWORD}}), values);
}

TEST_F(RegistryTest, OperationsWithoutAnOpenKeyOrConnectionFailCleanly) {
  CRegistry reg;
  CString value = "x";
  EXPECT_FALSE(reg.OpenKey("Software"));
  EXPECT_FALSE(reg.GetString("Name", value));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_FALSE(reg.SetString("Name", "v"));
  EXPECT_FALSE(reg.Flush());
  EXPECT_TRUE(reg.Close());
  EXPECT_TRUE(reg.Close());
}

TEST_F(RegistryTest, CloseResetsTheObject) {
  CRegistry reg;
  CreateKey(reg);
  EXPECT_TRUE(reg.Close());
  EXPECT_TRUE(reg.GetKeyPath().IsEmpty());
  EXPECT_TRUE(reg.GetRootName().IsEmpty());
  EXPECT_TRUE(reg.GetMachineName().IsEmpty());
  EXPECT_EQ(0u, reg.GetValueCount());
}

TEST_F(RegistryTest, SecurityAndNotificationReportThePlatformsAnswer) {
  CRegistry reg;
  CreateKey(reg);
  BYTE descriptor[64];
  DWORD size = sizeof descriptor;
  EXPECT_FALSE(reg.GetKeySecurity(OWNER_SECURITY_INFORMATION, descriptor, &size));
  EXPECT_EQ(ERROR_NOT_SUPPORTED, reg.GetLastResult());
  EXPECT_FALSE(reg.WatchChanges(nullptr, REG_NOTIFY_CHANGE_LAST_SET, FALSE, FALSE));
  EXPECT_EQ(ERROR_NOT_SUPPORTED, reg.GetLastResult());
}

TEST_F(RegistryTest, SaveAndRestoreAKeyThroughAFile) {
  CRegistry reg;
  CreateKey(reg, "Software\\KesuTest\\Saved");
  ASSERT_TRUE(reg.SetString("Kept", "yes"));
  const std::string file = tree_.Win("saved.reg");
  ASSERT_TRUE(reg.SaveKey(file.c_str()));
  ASSERT_TRUE(reg.CreateKey("Software\\KesuTest\\Restored"));
  ASSERT_TRUE(reg.RestoreKey(file.c_str(), 0));
  ASSERT_TRUE(reg.OpenKey("Software\\KesuTest\\Restored"));
  EXPECT_STREQ("yes", reg.GetStringDefault("Kept", "").GetString());
}

TEST_F(RegistryTest, FixedSizeRecordsAnswerTheirDefaultForAValueOfAnotherSize) {
  CRegistry reg;
  CreateKey(reg);
  const RECT rect{1, 2, 3, 4};
  ASSERT_TRUE(reg.SetRect("Rect", rect));
  ASSERT_TRUE(reg.SetInt("Int", -5));
  ASSERT_TRUE(reg.SetLong("Long", 77));
  ASSERT_TRUE(reg.SetDouble("Double", 2.5));
  struct Placement {
    BYTE bytes[44];
  } placement{};
  placement.bytes[43] = 9;
  ASSERT_TRUE(reg.SetWindowPlacement("Placement", placement));

  const RECT none{0, 0, 0, 0};
  const RECT back = reg.GetRect("Rect", none);
  EXPECT_EQ(1, back.left);
  EXPECT_EQ(4, back.bottom);
  EXPECT_EQ(-5, reg.GetInt("Int", 0));
  EXPECT_EQ(77, reg.GetLong("Long", 0));
  EXPECT_DOUBLE_EQ(2.5, reg.GetDouble("Double", 0.0));
  EXPECT_EQ(9, reg.GetWindowPlacement("Placement", Placement{}).bytes[43]);

  // Stored shorter or longer than the record, missing, or of another type.
  CByteArray two;
  two.Add(1);
  two.Add(2);
  ASSERT_TRUE(reg.SetBinary("Short", two));
  ASSERT_TRUE(reg.SetString("Text", "12345678"));
  for (const char* name : {"Short", "Rect", "Missing", "Text"}) {
    EXPECT_DOUBLE_EQ(-1.0, reg.GetDouble(name, -1.0)) << name;
    EXPECT_EQ(-1, reg.GetInt(name, -1)) << name;
  }
  char buffer[2] = {'u', 'u'};
  EXPECT_TRUE(reg.GetBuffer("Short", buffer, 2));
  EXPECT_EQ(2, buffer[1]);
  EXPECT_FALSE(reg.GetBuffer("Int", buffer, 2));
  EXPECT_EQ(2, buffer[1]);
}

TEST(RegistryException, CutsItsMessageToTheBuffer) {
  struct Case {
    const char* message;
    UINT bufferSize;
    BOOL result;
    const char* expected;
  };
  const Case cases[] = {
      {"Registry operation failure!", 64, TRUE, "Registry operation failure!"},
      {"Registry operation failure!", 9, TRUE, "Registry"},
      {"abc", 1, TRUE, ""},
      {"", 16, FALSE, ""},
  };
  for (const Case& c : cases) {
    CRegistryException e(c.message);
    char buffer[64];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(c.result, e.GetErrorMessage(buffer, c.bufferSize)) << c.message;
    EXPECT_STREQ(c.expected, buffer) << c.message;
  }
  CRegistryException standard;
  char buffer[64];
  EXPECT_TRUE(standard.GetErrorMessage(buffer, sizeof buffer));
  EXPECT_STREQ("Registry operation failure!", buffer);
  EXPECT_TRUE(standard.IsKindOf(RUNTIME_CLASS(CException)));
}

}  // namespace
