// The texts of the soil pages and their dialogs come from the translation
// catalogue under the wall module and each dialog's own context: a test
// catalogue marks every context differently and holds decoys under other
// modules and contexts. The one untranslated group title and button stay as
// they are. (The catalogue is read while a process starts: the checks run in
// a process started for them.)
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "KesuBomeSubDlgs.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "VAVIR.h"
#include "winhost.h"
#include "winreg.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFlag = "KESU_SOIL_TEXTS_CHILD";

// Each context's mark around a translated text.
struct Context {
  const char* name;
  const char* open;
  const char* close;
};
constexpr Context kBome{"KesuBome", "<", ">"};
constexpr Context kBowa{"KesuBowa", "[", "]"};
constexpr Context kTab{"KesuBomeAusDINTab", "{", "}"};
constexpr Context kErd{"KesuBomeErdwiderstand", "(", ")"};
constexpr Context kVerd{"KesuAusgVerd", "|", "|"};

std::string Marked(const Context& c, const char* text) { return std::string(c.open) + text + c.close; }

std::string ItemText(HWND dialog, int id) {
  char text[256] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string Caption(HWND dialog) {
  char text[256] = {};
  ::GetWindowTextA(dialog, text, sizeof text);
  return text;
}

// The texts of each context.
const std::vector<const char*> kBomeTexts = {"Nachweisart", "Grundbruch", "Sohldruck", "Gleitsicherheit",
                                             "Erdwiderstand", "bindiger Boden", "Tabellenwerte", "Norm",
                                             "Kohäsion", "b=0.5m", "b=3.0m", "Einbindetiefe",
                                             "Sohlreibungsbeiwert", "zulässiger Sohldruck [kN/m²] -DESIGNWERTE-"};
const std::vector<const char*> kBowaTexts = {"Talseite", "Bergseite", "Eingabe der delta-Werte:", "in Grad",
                                             "als Bruchteil von phi", "Tiefe   ", "Kohäsion", "Summe",
                                             "- 1/2 phi", "+ phi"};
const std::vector<const char*> kTabTexts = {"Tabellenwerte", "reiner Schluff", "Bodenzustand", "fest", "&Abbrechen"};
const std::vector<const char*> kErdTexts = {"Erdwiderstand", "mit Erdwiderstand für Kippen", "aktivierter Anteil"};
const std::vector<const char*> kVerdTexts = {"Verdichtungserddruck", "evh ermitteln", "Abbruch", "Berechnen"};

void CheckTexts() {
  CWnd host;
  host.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
  auto* dlg = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host));
  ASSERT_NE(nullptr, dlg);
  const int doc = VAVIR_OpenDoc((fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx").c_str());
  g_KesuDialogActions.setData(dlg, doc);
  dlg->m_Data.bome.boden = 3;
  dlg->m_PageBome.ExchangeData(FALSE);
  dlg->m_PageBome.UpdateControlStates();
  const HWND bome = dlg->m_PageBome.m_hWnd;
  EXPECT_EQ(Marked(kBome, "Nachweisart"), ItemText(bome, CKesuBomeDlg::IDC_NACHWEISART_GROUP));
  EXPECT_EQ(Marked(kBome, "Gleitsicherheit"), ItemText(bome, CKesuBomeDlg::IDC_GLEITSICHERHEIT));
  EXPECT_EQ(Marked(kBome, "bindiger Boden"), ItemText(bome, CKesuBomeDlg::IDC_BODEN_BINDIG));
  // The design-value title is set as it stands, whatever the catalogue says.
  EXPECT_EQ("zulässiger Sohldruck [kN/m²] -DESIGNWERTE-", ItemText(bome, CKesuBomeDlg::IDC_SOHLDRUCK_GROUP));
  EXPECT_EQ(Marked(kBome, "Kohäsion"), std::string(dlg->m_PageBome.m_GridBoke.GetItemText(0, 4)));
  EXPECT_EQ(Marked(kBome, "b=0.5m"), std::string(dlg->m_PageBome.m_GridFundbreite.GetItemText(0, 1)));
  EXPECT_EQ(Marked(kBome, "b=3.0m"), std::string(dlg->m_PageBome.m_GridFundbreite.GetItemText(0, 6)));
  EXPECT_EQ(Marked(kBome, "Einbindetiefe"), std::string(dlg->m_PageBome.m_GridErg.GetItemText(0, 1)));
  // The symbol letters are no words.
  EXPECT_EQ("j", std::string(dlg->m_PageBome.m_GridBoke.GetItemText(0, 2)));

  dlg->m_Data.in_grad = 0;
  dlg->m_PageBowa.ExchangeData(FALSE);
  const HWND bowa = dlg->m_PageBowa.m_hWnd;
  char mode[128] = {};
  ::SendDlgItemMessageA(bowa, CKesuBowaDlg::IDC_DELTA_MODE, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(mode));
  EXPECT_EQ(Marked(kBowa, "als Bruchteil von phi"), std::string(mode));
  std::vector<std::string> labels;
  for (HWND child = ::GetWindow(bowa, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char text[128] = {};
    ::GetWindowTextA(child, text, sizeof text);
    labels.push_back(text);
  }
  for (const char* label : {"Talseite", "Bergseite", "Eingabe der delta-Werte:"})
    EXPECT_NE(labels.end(), std::find(labels.begin(), labels.end(), Marked(kBowa, label))) << label;
  CZUXGridCtrl& tal = dlg->m_PageBowa.m_GridTal;
  CZUXGridCtrl& berg = dlg->m_PageBowa.m_GridBerg;
  EXPECT_EQ(Marked(kBowa, "Tiefe   "), std::string(tal.GetItemText(0, 1)));
  EXPECT_EQ(Marked(kBowa, "Kohäsion"), std::string(tal.GetItemText(0, 9)));
  EXPECT_EQ(Marked(kBowa, "Summe"), std::string(berg.GetItemText(0, 2)));
  EXPECT_EQ(Marked(kBowa, "- 1/2 phi"), std::string(berg.GetItemText(1, 9)));
  EXPECT_EQ("\\symbol g", std::string(tal.GetRichText(0, 4)));

  auto onDialog = [](UINT id, const std::function<void(HWND)>& user, const std::function<void()>& action) {
    KesuScopedModalHook hook([&](HWND window) {
      if (KesuGetDialogTemplateId(window) == id) user(window);
    });
    action();
  };
  dlg->m_Data.bome.boden = 1;
  onDialog(
      CKesuBomeAusDINTabDlg::IDD,
      [](HWND w) {
        EXPECT_EQ(Marked(kTab, "Tabellenwerte"), Caption(w));
        EXPECT_EQ(Marked(kTab, "reiner Schluff"), ItemText(w, CKesuBomeAusDINTabDlg::IDC_SCHLUFF));
        EXPECT_EQ(Marked(kTab, "Bodenzustand"), ItemText(w, CKesuBomeAusDINTabDlg::IDC_ZUSTAND_GROUP));
        EXPECT_EQ(Marked(kTab, "&Abbrechen"), ItemText(w, IDCANCEL));
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
      },
      [&] { ::SendMessageA(bome, WM_COMMAND, CKesuBomeDlg::IDC_TABELLENWERTE, 0); });
  onDialog(
      CKesuBomeErdwiderstandDlg::IDD,
      [](HWND w) {
        EXPECT_EQ(Marked(kErd, "Erdwiderstand"), Caption(w));
        EXPECT_EQ(Marked(kErd, "mit Erdwiderstand für Kippen"), ItemText(w, 21187));
        EXPECT_EQ(Marked(kErd, "aktivierter Anteil"), ItemText(w, 21063));
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
      },
      [&] { ::SendMessageA(bome, WM_COMMAND, CKesuBomeDlg::IDC_ERDWIDERSTAND, 0); });
  onDialog(
      CKesuAusgVerdDlg::IDD,
      [](HWND w) {
        EXPECT_EQ(Marked(kVerd, "Verdichtungserddruck"), Caption(w));
        EXPECT_EQ(Marked(kVerd, "Abbruch"), ItemText(w, IDCANCEL));
        auto* grid = dynamic_cast<CZUXGridCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(w, 21061)));
        ASSERT_NE(nullptr, grid);
        EXPECT_EQ(Marked(kVerd, "evh ermitteln"), std::string(grid->GetItemText(3, 0)));
        // The button's word is not translated.
        EXPECT_EQ("Berechnen", std::string(grid->GetButtonText(3, 1)));
        ::SendMessageA(w, WM_COMMAND, IDCANCEL, 0);
      },
      [&] { ::SendMessageA(bome, WM_COMMAND, CKesuBomeDlg::IDC_VERDICHTUNG, 0); });
  host.DestroyWindow();
  VAVIR_CloseDoc(doc);
}

TEST(SoilPageTexts, EveryTextIsTranslatedWithTheModuleAndItsDialogsContext) {
  if (std::getenv(kChildFlag) != nullptr) {
    CheckTexts();
    return;
  }
  std::string folder = (fs::temp_directory_path() / "kesusoiltexts-XXXXXX").string();
  ASSERT_NE(nullptr, ::mkdtemp(folder.data()));
  const fs::path root = folder;
  struct Remove {
    fs::path path;
    ~Remove() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remove{root};
  for (const auto& entry : fs::directory_iterator(KESU_DATA_DIR)) {
    if (entry.path().filename() != "startup.log") fs::create_symlink(entry.path(), root / entry.path().filename());
  }
  // Each context's own texts, then decoys under the other module and under
  // the other contexts (where a text is not also that context's own).
  const std::vector<std::pair<const Context*, const std::vector<const char*>*>> own = {
      {&kBome, &kBomeTexts}, {&kBowa, &kBowaTexts}, {&kTab, &kTabTexts}, {&kErd, &kErdTexts}, {&kVerd, &kVerdTexts}};
  auto isOwn = [&](const Context* context, const std::string& text) {
    for (const auto& [c, texts] : own) {
      if (c != context) continue;
      for (const char* t : *texts)
        if (text == t) return true;
    }
    return false;
  };
  std::string catalogue;
  for (const auto& [context, texts] : own) {
    for (const char* text : *texts) {
      catalogue += std::string("tragon_i_kesu\t") + context->name + "\t" + text + "\t" + Marked(*context, text) + "\n";
      catalogue += std::string("tragon_i_common\t") + context->name + "\t" + text + "\tfalsch\n";
      for (const auto& [other, unused] : own) {
        if (!isOwn(other, text)) catalogue += std::string("tragon_i_kesu\t") + other->name + "\t" + text + "\tfalsch\n";
      }
    }
  }
  catalogue += "tragon_i_kesu\tKesuDlg\tKohäsion\tfalsch\n";
  fs::create_directories(root / "trelo" / "testsprache");
  std::ofstream(root / "trelo" / "testsprache" / "ZUX Eingabe.trl", std::ios::binary) << catalogue;
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ZUX\\TRELO", 0, nullptr, 0, KEY_WRITE,
                                           nullptr, &key, nullptr));
  const char language[] = "testsprache";
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "ZUX Eingabe", 0, REG_SZ, reinterpret_cast<const BYTE*>(language),
                                          sizeof language));
  RegCloseKey(key);

  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    setenv("KESU_ROOT", root.c_str(), 1);
    setenv(kChildFlag, "1", 1);
    char filter[] = "--gtest_filter=SoilPageTexts.EveryTextIsTranslatedWithTheModuleAndItsDialogsContext";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter, nullptr};
    execv(self, argv);
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "the checks failed in the started process (see its output above)";
}

}  // namespace
