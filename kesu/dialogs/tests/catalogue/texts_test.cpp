// The texts of the main dialog and the preview come from the translation
// catalogue under their own module and context: a test catalogue gives
// every text a translation of its own, and decoys under other modules and
// contexts that must not be used. (The catalogue is read once per process,
// while the process starts, so the checks run in a process started for them.)
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogueProcess.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "KesuPreviewDlg.h"
#include "HostInterface.h"
#include "TreloManager.h"
#include "commctrl.h"
#include "winreg.h"

namespace {

namespace fs = std::filesystem;

std::string TabText(HWND dialog, int tabId, int index) {
  char text[128] = {};
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(GetDlgItem(dialog, tabId), TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return text;
}

std::vector<std::string> g_tips;
void RecordTip(const char* name) { g_tips.push_back(name); }

// The checks, in a process started with the catalogue in place: the
// program database translates while the process starts.
void CheckTexts() {
  g_ShowRtfTip = &RecordTip;
  ASSERT_STREQ("<Geometrie>", TRELO_Translate("ZUX Eingabe", "tragon_i_kesu", "KesuDlg", "Geometrie"));
  CWnd host;
  host.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0);
  auto* dlg = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host));
  ASSERT_NE(nullptr, dlg);
  auto* preview = static_cast<CKesuPreviewDlg*>(g_KesuDialogActions.createPreviewDlg(&host, dlg));
  ASSERT_NE(nullptr, preview);
  const HWND main = dlg->GetSafeHwnd();
  const char* const shownTabs[] = {"<Vortexttabelle>", "<Steuerwerte>", "<Geometrie>", "<Bodenmechanik>",
                                   "<Boden- und Wandaufbau>", "<Belastung>", "<Ergebnisse>"};
  for (int tab = 0; tab < 7; ++tab) EXPECT_EQ(shownTabs[tab], TabText(main, CKesuDlg::IDC_TAB, tab));
  const char* const shownPreviewTabs[] = {"[3D - Ansicht]", "[2D - Ansicht]", "[Vorschau Ausgabe]",
                                          "[Ergebnis Ausgabe]"};
  for (int tab = 0; tab < 4; ++tab)
    EXPECT_EQ(shownPreviewTabs[tab], TabText(preview->GetSafeHwnd(), CKesuPreviewDlg::IDC_TAB, tab));
  char text[64] = {};
  GetDlgItemTextA(preview->GetSafeHwnd(), CKesuPreviewDlg::IDC_EDIT, text, sizeof text);
  EXPECT_STREQ("[bearbeiten]", text);
  GetDlgItemTextA(preview->GetSafeHwnd(), CKesuPreviewDlg::IDC_PRINT, text, sizeof text);
  EXPECT_STREQ("[drucken]", text);

  // The help names are translated as well.
  g_tips.clear();
  dlg->SelectTab(2, &dlg->m_Tab);
  dlg->SelectTab(1, &dlg->m_Tab);
  preview->SelectTab(1, TRUE);
  EXPECT_EQ((std::vector<std::string>{"<KesuGeomDlg.rtf>", "<KesuSteuDlg.rtf>", "[Kesu2DDlg.rtf]"}), g_tips);
  g_ShowRtfTip = nullptr;
  host.DestroyWindow();
}


TEST(DialogTexts, EveryTextIsTranslatedWithItsModuleAndContext) {
  if (std::getenv("KESU_TEXTS_CHILD") != nullptr) {
    CheckTexts();
    return;
  }
  std::string catalogue;
  auto entry = [&](const char* module, const char* context, const char* text, const std::string& shown) {
    catalogue += kesutexts::Entry(module, context, text, shown);
  };
  const char* const mainTexts[] = {"Steuerwerte", "Geometrie", "Bodenmechanik", "Boden- und Wandaufbau",
                                   "Belastung", "Ergebnisse", "KesuGeomDlg.rtf", "KesuSteuDlg.rtf"};
  for (const char* text : mainTexts) {
    entry("tragon_i_kesu", "KesuDlg", text, std::string("<") + text + ">");
    entry("tragon_i_kesu", "KesuPreview", text, "falsch");
    entry("tragon_i_common", "KesuDlg", text, "falsch");
  }
  entry("tragon_i_common", "BaseData", "Vortexttabelle", "<Vortexttabelle>");
  entry("tragon_i_kesu", "KesuDlg", "Vortexttabelle", "falsch");
  const char* const previewTexts[] = {"3D - Ansicht", "2D - Ansicht", "Vorschau Ausgabe", "Ergebnis Ausgabe",
                                      "bearbeiten",   "drucken",      "Kesu2DDlg.rtf"};
  for (const char* text : previewTexts) {
    entry("tragon_i_kesu", "KesuPreview", text, std::string("[") + text + "]");
    entry("tragon_i_kesu", "KesuDlg", text, "falsch");
  }
  kesutexts::RunWithCatalogue(catalogue, "DialogTexts.EveryTextIsTranslatedWithItsModuleAndContext",
                              "KESU_TEXTS_CHILD");
}

}  // namespace
