// The texts of the page "Steuerwerte" and of its dialogs come from the
// translation catalogue under their own module and context: a test
// catalogue gives each text a translation of its own, and decoys under
// other modules and contexts that must not be used. The crack widths are
// shown as they stand. (The catalogue is read once per process, while the
// process starts, so the checks run in a process started for them.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CatalogueProcess.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "KesuExpoDlg.h"
#include "KesuGebrDlg.h"
#include "KesuSteuAusgabesteuerungDlg.h"
#include "VAVIR.h"
#include "winhost.h"

namespace {

namespace fs = std::filesystem;

// Each text and the module and context it belongs to.
struct Text {
  const char* module;
  const char* context;
  const char* text;
};
constexpr const char* kKesu = "tragon_i_kesu";
constexpr const char* kCommon = "tragon_i_common";
const Text kTexts[] = {
    {kKesu, "KesuSteu", "Nachrechnen"},
    {kKesu, "KesuSteu", "SIA 262 / SIA 267"},
    {kKesu, "KesuSteu", "Dauerhaftigkeit"},
    {kKesu, "KesuSteu", "Erdruhedruck"},
    {kKesu, "KesuSteu", "Deutschland"},
    {kKesu, "KesuSteuAusg", "Textausgabe"},
    {kKesu, "KesuSteuAusg", "Sohldruck"},
    {kKesu, "KesuSteuAusg", "maximal"},
    {kKesu, "KesuSteuAusg", "Vorgabe:"},
    {kCommon, "ExpoDlg", "Expositionsklassen Wand"},
    {kCommon, "ExpoDlg", "Mindestwerte gemäß der ausgewählten Expositionsklassen übernehmen"},
    {kKesu, "KesuGebr", "Rissbreiten Fundament"},
    {kKesu, "KesuGebr", "Zwangsart"},
    {kKesu, "KesuGebr", "zentrischer Zwang"},
    {kKesu, "KesuGebr", "Ursache Hydratation (fct_eff wird halbiert)"},
};

std::string Shown(const char* text) { return std::string("<") + text + ">"; }

std::string WindowText(HWND window) {
  char text[256] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ComboEntry(HWND combo, int index) {
  char text[256] = {};
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  return text;
}

void WithDialog(HWND button, const std::function<void(HWND dialog)>& work) {
  bool ran = false;
  KesuScopedModalHook hook([&](HWND dialog) {
    ran = true;
    work(dialog);
    KesuClick(::GetDlgItem(dialog, IDCANCEL));
  });
  KesuClick(button);
  EXPECT_TRUE(ran);
}

// The checks, in a process started with the catalogue in place.
void CheckTexts() {
  CWnd host;
  host.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0);
  auto* dlg = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host));
  ASSERT_NE(nullptr, dlg);
  const int doc = VAVIR_OpenDoc((fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx").c_str());
  ASSERT_NE(0, doc);
  g_KesuDialogActions.setData(dlg, doc);
  dlg->SelectTab(1, &dlg->m_Tab);
  const HWND page = dlg->m_PageSteu.GetSafeHwnd();
  ::SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  EXPECT_EQ(Shown("Nachrechnen"), WindowText(::GetDlgItem(page, CKesuSteuDlg::IDC_BERART_CHECK)));
  EXPECT_EQ(Shown("SIA 262 / SIA 267"), WindowText(::GetDlgItem(page, CKesuSteuDlg::IDC_NORM_SIA)));
  EXPECT_EQ(Shown("Dauerhaftigkeit"), WindowText(::GetDlgItem(page, CKesuSteuDlg::IDC_DURABILITY_FRAME)));
  EXPECT_EQ(Shown("Erdruhedruck"), ComboEntry(::GetDlgItem(page, CKesuSteuDlg::IDC_NWSTAND), 2));
  EXPECT_EQ(Shown("Erdruhedruck"), ComboEntry(::GetDlgItem(page, CKesuSteuDlg::IDC_NWWAND), 2));
  EXPECT_EQ(Shown("Deutschland"), ComboEntry(::GetDlgItem(page, CKesuSteuDlg::IDC_COUNTRY), 0));

  WithDialog(::GetDlgItem(page, CKesuSteuDlg::IDC_AUSGABE), [](HWND dialog) {
    auto* ausgabe = dynamic_cast<CKesuSteuAusgabesteuerungDlg*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_NE(nullptr, ausgabe);
    EXPECT_EQ(Shown("Textausgabe"), std::string(ausgabe->m_TextGrid.GetItemText(0, 0)));
    EXPECT_EQ(Shown("Sohldruck"), std::string(ausgabe->m_GraphicsGrid.GetItemText(6, 0)));
    EXPECT_EQ(Shown("maximal"), ComboEntry(::GetDlgItem(dialog, CKesuSteuAusgabesteuerungDlg::IDC_PRESET), 3));
    bool label = false;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
      label = label || WindowText(child) == Shown("Vorgabe:");
    EXPECT_TRUE(label);
  });
  WithDialog(::GetDlgItem(page, CKesuSteuDlg::IDC_EXPOSITION), [](HWND dialog) {
    auto* expo = dynamic_cast<CKesuExpoDlg*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_NE(nullptr, expo);
    EXPECT_EQ(Shown("Expositionsklassen Wand"), std::string(expo->m_WallGrid.m_GroupTitle));
    EXPECT_EQ(Shown("Mindestwerte gemäß der ausgewählten Expositionsklassen übernehmen"),
              WindowText(::GetDlgItem(dialog, IDOK)));
  });
  WithDialog(::GetDlgItem(page, CKesuSteuDlg::IDC_RISSE), [](HWND dialog) {
    auto* gebr = dynamic_cast<CKesuGebrDlg*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_NE(nullptr, gebr);
    EXPECT_EQ(Shown("Rissbreiten Fundament"), std::string(gebr->m_FoundationGrid.m_GroupTitle));
    EXPECT_EQ(Shown("Zwangsart"), std::string(gebr->m_WallGrid.GetItemText(6, 0)));
    EXPECT_EQ(Shown("Ursache Hydratation (fct_eff wird halbiert)"), std::string(gebr->m_WallGrid.GetItemText(7, 0)));
    CStringArray list;
    gebr->m_WallGrid.GetComboItems(6, 1, list);
    ASSERT_EQ(2, list.GetSize());
    EXPECT_EQ(Shown("zentrischer Zwang"), std::string(list[1]));
    // The widths as they stand, though the catalogue has them.
    gebr->m_WallGrid.GetComboItems(0, 1, list);
    ASSERT_EQ(3, list.GetSize());
    EXPECT_EQ("0.2 mm", std::string(list[0]));
  });
  host.DestroyWindow();
  VAVIR_CloseDoc(doc);
}

TEST(ControlPageTexts, EveryTextIsTranslatedWithItsModuleAndContext) {
  if (std::getenv("KESU_CONTROLPAGE_TEXTS_CHILD") != nullptr) {
    CheckTexts();
    return;
  }
  std::string catalogue;
  auto entry = [&](const char* module, const char* context, const char* text, const std::string& shown) {
    catalogue += kesutexts::Entry(module, context, text, shown);
  };
  for (const Text& t : kTexts) {
    entry(t.module, t.context, t.text, Shown(t.text));
    // Decoys: the other module, and contexts of the neighbouring dialogs.
    entry(t.module == kKesu ? kCommon : kKesu, t.context, t.text, "falsch");
    for (const char* other : {"KesuSteu", "KesuSteuAusg", "ExpoDlg", "KesuGebr", "KesuDlg"})
      if (std::string(other) != t.context) entry(t.module, other, t.text, "falsch");
  }
  entry(kKesu, "KesuGebr", "0.2 mm", "falsch");
  kesutexts::RunWithCatalogue(catalogue, "ControlPageTexts.EveryTextIsTranslatedWithItsModuleAndContext",
                              "KESU_CONTROLPAGE_TEXTS_CHILD");
}

}  // namespace
