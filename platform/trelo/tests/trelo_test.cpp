// Translation: German by default, a catalogue's text when one is installed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TreloManager.h"
#include "winreg.h"
#include "winuser.h"

namespace {

// A program root and a registry of the test's own.
class Trelo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = ::testing::TempDir() + "treloXXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(tmpl.data()));
    dir_ = tmpl;
    Keep("KESU_ROOT", dir_ + "/root");
    Keep("KESU_REGISTRY", dir_ + "/registry");
  }
  void TearDown() override {
    for (auto& [name, value] : saved_) {
      if (value.first)
        ::setenv(name.c_str(), value.second.c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    std::filesystem::remove_all(dir_);
  }
  void Keep(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, {old != nullptr, old ? old : ""}});
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void ChooseLanguage(const char* catalogue, const char* language) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZUX\\TRELO", 0, nullptr, 0, KEY_WRITE,
                                             nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, catalogue, 0, REG_SZ, reinterpret_cast<const BYTE*>(language),
                                            static_cast<DWORD>(std::strlen(language) + 1)));
    RegCloseKey(key);
  }
  void Install(const std::string& language, const std::string& catalogue, const std::string& content) {
    std::filesystem::path folder = dir_ + "/root/trelo/" + language;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (catalogue + ".trl"), std::ios::binary) << content;
  }
  std::string dir_;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

// Each test uses a catalogue of its own: a catalogue is read once.
TEST_F(Trelo, GermanIsShownAsWrittenByDefault) {
  Install("deutsch", "Kat Eins", "tragon_i_kesu\tKesuData\tWand\tMauer\n");
  const char* text = "Wand";
  EXPECT_EQ(text, TRELO_Translate("Kat Eins", "tragon_i_kesu", "KesuData", text));
  EXPECT_STREQ("", TRELO_Translate("Kat Eins", "tragon_i_kesu", "KesuData", nullptr));
  EXPECT_STREQ("x", TRELO_Translate(nullptr, nullptr, nullptr, "x"));
}

TEST_F(Trelo, AnInstalledCatalogueTranslates) {
  ChooseLanguage("Kat Zwei", "englisch");
  Install("Englisch", "kat zwei",  // names match without regard to case
          "\xEF\xBB\xBF# Englisch\r\n"
          "tragon_i_kesu\tKesuData\tWand\tWall\r\n"
          "tragon_i_kesu\t\tWand\tWall (module)\n"
          "\t\tWand\tWall (catalogue)\n"
          "\t\tSchicht\tLayer\n"
          "tragon_i_common\tProgDB\tModul %s nicht gefunden\tModule %s not found\n"
          "tragon_i_kesu\tKesuData\tZeile 1\\nZeile 2\\tTab \\\\\tLine 1\\nLine 2\\tTab \\\\\n"
          "tragon_i_kesu\tKesuData\tLeer\t\n"
          "kaputt\tohne Übersetzung\n"
          "tragon_i_kesu\tKesuData\tGröße\tSize");
  struct Case {
    const char* module;
    const char* context;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"tragon_i_kesu", "KesuData", "Wand", "Wall"},
      {"tragon_i_kesu", "KesuBome", "Wand", "Wall (module)"},
      {"tragon_i_common", "BaseData", "Wand", "Wall (catalogue)"},
      {"tragon_i_kesu", "KesuData", "Schicht", "Layer"},
      {"tragon_i_common", "ProgDB", "Modul %s nicht gefunden", "Module %s not found"},
      {"tragon_i_kesu", "KesuData", "Zeile 1\nZeile 2\tTab \\", "Line 1\nLine 2\tTab \\"},
      {"tragon_i_kesu", "KesuData", "Leer", "Leer"},
      {"tragon_i_kesu", "KesuData", "Unbekannt", "Unbekannt"},
      {"tragon_i_kesu", "KesuData", "Größe", "Size"},
      {"tragon_i_kesu", "KesuData", "kaputt", "kaputt"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(c.shown, TRELO_Translate("Kat Zwei", c.module, c.context, c.text)) << c.text;
  // The translation stays valid.
  const char* first = TRELO_Translate("Kat Zwei", "tragon_i_kesu", "KesuData", "Wand");
  EXPECT_EQ(first, TRELO_Translate("Kat Zwei", "tragon_i_kesu", "KesuData", "Wand"));
}

TEST_F(Trelo, AChosenLanguageWithoutCatalogueShowsGerman) {
  ChooseLanguage("Kat Drei", "französisch");
  EXPECT_STREQ("Wand", TRELO_Translate("Kat Drei", "tragon_i_kesu", "KesuData", "Wand"));
}

TEST_F(Trelo, DialogTranslationIsHarmlessWithoutWindows) {
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_kesu", "KesuDlg", nullptr);
}

// Windows of the standard class names, enough to hold texts and styles.
void RegisterLabelClasses() {
  for (const char* name : {"Static", "Button", "Edit"}) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = name;
    RegisterClassA(&wc);
  }
}

std::string TextOf(HWND h) {
  char buffer[256] = {};
  GetWindowTextA(h, buffer, sizeof(buffer));
  return buffer;
}

TEST_F(Trelo, DialogCaptionAndLabelsAreTranslatedInPlace) {
  Install("englisch", "Kat Vier",
          "tragon_i_kesu\tKesuDlg\tWand\tWall\n"
          "tragon_i_kesu\tKesuDlg\tHöhe:\tHeight:\n"
          "tragon_i_kesu\tKesuDlg\tAbbrechen\tCancel\n"
          "tragon_i_kesu\tKesuDlg\tBerme\tBerm\n"
          "tragon_i_kesu\tKesuDlg\t3,5\tthree\n");
  ChooseLanguage("Kat Vier", "englisch");
  RegisterLabelClasses();
  HWND dlg = CreateWindowExA(0, "Static", "Wand", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dlg, nullptr);
  auto child = [&](const char* cls, const char* text, DWORD style) {
    return CreateWindowExA(0, cls, text, WS_CHILD | style, 0, 0, 50, 10, dlg, nullptr, nullptr, nullptr);
  };
  HWND label = child("Static", "Höhe:", SS_LEFT);
  HWND button = child("Button", "Abbrechen", BS_PUSHBUTTON);
  HWND group = child("Button", "Berme", BS_GROUPBOX);
  HWND unknown = child("Static", "Unbekannt", SS_LEFT);
  HWND edit = child("Edit", "3,5", 0);
  HWND icon = child("Static", "Wand", SS_ICON);
  TRELO_HWNDTranslate("Kat Vier", "tragon_i_kesu", "KesuDlg", dlg);
  EXPECT_EQ(TextOf(dlg), "Wall");
  EXPECT_EQ(TextOf(label), "Height:");
  EXPECT_EQ(TextOf(button), "Cancel");
  EXPECT_EQ(TextOf(group), "Berm");
  EXPECT_EQ(TextOf(unknown), "Unbekannt") << "a text without translation stays";
  EXPECT_EQ(TextOf(edit), "3,5") << "the contents of an edit box are the user's data";
  EXPECT_EQ(TextOf(icon), "Wand") << "an icon's text names a resource";
  // Another context leaves the texts as they are now.
  TRELO_HWNDTranslate("Kat Vier", "tragon_i_kesu", "Anderer", dlg);
  EXPECT_EQ(TextOf(label), "Height:");
  DestroyWindow(dlg);
}

}  // namespace
