// The texts of the geometry page, its grids, its questions, the
// concrete-cover dialog and the material dialog come from the translation
// catalogue under their own module and context: a test catalogue gives each
// text a translation of its own and decoys under other modules and contexts
// that must not be used. (The catalogue is read once per process, while the
// process starts, so the checks run in a process started for them.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CatalogueProcess.h"
#include "CommonMate02Dlg.h"
#include "HostInterface.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "KesuGeomBemeDlg.h"
#include "VAVIR.h"
#include "msgbox.h"
#include "winhost.h"

namespace {

namespace fs = std::filesystem;

// Every text by module and context; shown as "<text>" (page), "{text}"
// (cover dialog), "(text)" (material dialog) and "[text]" (material grids).
struct Texts {
  const char* module;
  const char* context;
  const char* open;
  const char* close;
  std::vector<const char*> texts;
};

const std::vector<Texts>& Catalogue() {
  static const std::vector<Texts> texts = {
      {"tragon_i_kesu", "KesuGeom", "<", ">",
       {"Wand", "Gelände bergseitig", "Neigung", "mit Berme", "Fundament", "Bemessung", "Material",
        "Wand und Gabionen", "Gabionengruppen", "Höhe", "Dicke oben", "Dicke unten", "spez.Gewicht", "Dicke",
        "Breite", "Rundung", "Sohlneigung", "talseitig", "mitte", "bergseitig", "max", "fest", "Bezeichnung",
        "Abstand", "Neig.d.Wand", "Neig.d.Gabionen", "Gruppe", "Füllmaterial", "Anzahl der Gabionen",
        "Breite jeder Gabione", "Höhe jeder Gabione", "KesuGeomBeme.rtf", "KesuGeomMate.rtf",
        "Sollen die veränderten, spez. Gewichte für Wand und Fundament übernommen werden?",
        "Soll das veränderte, spez. Gewicht für die Wand übernommen werden?",
        "Soll das veränderte, spez. Gewicht für das Fundament übernommen werden?",
        "Sollen die wirksamen Zugfestigkeiten fct_eff für", "Soll die wirksame Zugfestigkeit fct_eff für",
        "\nden Wandbeton von ", " MN/m² auf ", " MN/m²", " und", "\nden Fundamentbeton von ", " gesetzt werden?"}},
      {"tragon_i_kesu", "KesuGeomBeme", "{", "}", {"Bemessung", "Wand", "Fundament", "Abbrechen"}},
      {"tragon_i_common", "CommonMate02Dlg", "(", ")",
       {"Material", "Beton", "Betonstahl", "Materialeditor", "Fundament", "Wand", "Sohle", "Abbrechen"}},
      {"tragon_i_common", "CommonMate02Grid", "[", "]", {"Gruppe", "Spezifikation"}},
  };
  return texts;
}

std::string Shown(const char* open, const char* text, const char* close) { return open + std::string(text) + close; }

// A catalogue line's field: newlines and tabs as escapes.
std::string Field(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

std::string Item(HWND dialog, int id) {
  char text[512] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

std::string Caption(HWND window) {
  char text[256] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

std::vector<std::string> g_tips;
void RecordTip(const char* name) { g_tips.emplace_back(name); }

void CheckTexts() {
  g_ShowRtfTip = &RecordTip;
  CWnd host;
  host.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 400), nullptr, 0);
  auto* dlg = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host));
  ASSERT_NE(nullptr, dlg);
  const int doc = VAVIR_OpenDoc((fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx").c_str());
  g_KesuDialogActions.setData(dlg, doc);
  CKesuGeomDlg& page = dlg->m_PageGeom;
  const HWND p = page.m_hWnd;

  EXPECT_EQ("<Wand>", Item(p, CKesuGeomDlg::IDC_BOX_WALL));
  EXPECT_EQ("<mit Berme>", Item(p, CKesuGeomDlg::IDC_MIT_BERME));
  EXPECT_EQ("<Bemessung>", Item(p, CKesuGeomDlg::IDC_BEMESSUNG));
  EXPECT_EQ("<Material>", Item(p, CKesuGeomDlg::IDC_MATERIAL));
  EXPECT_EQ("<Wand und Gabionen>", Item(p, CKesuGeomDlg::IDC_BOX_GABION_WALL));
  EXPECT_EQ("<Gabionengruppen>", Item(p, CKesuGeomDlg::IDC_BOX_GABION_GROUPS));
  const char* const wall[] = {"", "<Höhe>", "<Dicke oben>", "<Dicke unten>", "<spez.Gewicht>"};
  for (int col = 1; col < 5; ++col) EXPECT_EQ(wall[col], std::string(page.m_GridWall.GetItemText(0, col)));
  const char* const foundation[] = {"",         "<Dicke>",   "<Breite>", " ",       "<Dicke>",       "<Breite>",
                                    "<Dicke>",  "<Breite>",  " ",        "<Rundung>", "<Sohlneigung>", "<spez.Gewicht>"};
  for (int col = 1; col < 12; ++col)
    EXPECT_EQ(foundation[col], std::string(page.m_GridFoundation.GetItemText(0, col))) << col;
  CGridCtrl& band = page.m_GridFoundation.GetHeaderGrid();
  std::vector<std::string> groups;
  for (int col = 0; col < band.GetColumnCount(); ++col) groups.emplace_back(band.GetItemText(0, col));
  EXPECT_NE(groups.end(), std::find(groups.begin(), groups.end(), "<talseitig>"));
  EXPECT_NE(groups.end(), std::find(groups.begin(), groups.end(), "<mitte>"));
  EXPECT_NE(groups.end(), std::find(groups.begin(), groups.end(), "<bergseitig>"));
  EXPECT_EQ("<max>", std::string(page.m_GridFoundation.GetItemText(1, 3)));
  EXPECT_EQ("<Bezeichnung>", std::string(page.m_GridBerm.GetItemText(0, 2)));
  EXPECT_EQ("<Neig.d.Wand>", std::string(page.m_GridGabionWall.GetItemText(0, 1)));
  EXPECT_EQ("<Füllmaterial>", std::string(page.m_GridGabionGroups.GetItemText(0, 2)));
  EXPECT_EQ("<Höhe jeder Gabione>", std::string(page.m_GridGabionGroups.GetItemText(0, 5)));

  // The cover dialog.
  g_tips.clear();
  {
    KesuScopedModalHook hook([](HWND window) {
      auto* covers = dynamic_cast<CKesuGeomBemeDlg*>(CWnd::FromHandlePermanent(window));
      ASSERT_NE(nullptr, covers);
      EXPECT_EQ("{Bemessung}", Caption(window));
      EXPECT_EQ("{Abbrechen}", Item(window, IDCANCEL));
      CGridCtrl& coverBand = covers->m_Grid.GetHeaderGrid();
      std::vector<std::string> titles;
      for (int col = 0; col < coverBand.GetColumnCount(); ++col) titles.emplace_back(coverBand.GetItemText(0, col));
      EXPECT_NE(titles.end(), std::find(titles.begin(), titles.end(), "{Wand}"));
      EXPECT_NE(titles.end(), std::find(titles.begin(), titles.end(), "{Fundament}"));
      EXPECT_EQ("d1", std::string(covers->m_Grid.GetItemText(0, 1)));
    });
    page.SendMessage(WM_COMMAND, CKesuGeomDlg::IDC_BEMESSUNG, 0);
  }
  EXPECT_EQ(std::vector<std::string>{"<KesuGeomBeme.rtf>"}, g_tips);

  // The material dialog and the questions after it.
  g_tips.clear();
  dlg->m_Data.riss_wand.fcteff = 3.0;
  dlg->m_Data.riss_fund.fcteff = 3.0;
  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDNO);
  boxes.Answer(IDNO);
  {
    KesuScopedModalHook hook([](HWND window) {
      auto* material = dynamic_cast<CCommonMate02Dlg*>(CWnd::FromHandlePermanent(window));
      ASSERT_NE(nullptr, material);
      EXPECT_EQ("(Material)", Caption(window));
      EXPECT_EQ("(Beton)", Item(window, 11064));
      EXPECT_EQ("(Materialeditor)", Item(window, CCommonMate02Dlg::IDC_EDITOR));
      EXPECT_EQ("(Sohle)", std::string(material->m_strSohle));
      CCommonMate02Grid01& concrete = material->m_GridConcrete;
      EXPECT_EQ("(Fundament)", std::string(concrete.GetItemText(1, 0)));
      EXPECT_EQ("(Wand)", std::string(concrete.GetItemText(2, 0)));
      EXPECT_EQ("[Gruppe]", std::string(concrete.GetItemText(0, 1)));
      EXPECT_EQ("[Spezifikation]", std::string(material->m_GridSteel.GetItemText(0, 1)));
      // Another group for the wall's concrete and a stronger one for the
      // foundation: both questions, the unit weight's for the wall alone.
      CStringArray items;
      concrete.GetComboItems(1, 2, items);
      for (INT_PTR i = 0; i < items.GetSize(); ++i)
        if (items[i] == "C45/55") concrete.SelectComboItem(1, 2, static_cast<int>(i));
      concrete.SetComboText(2, 1, "Leichtbeton");
      concrete.OnComboSelChanged(2, 1, 1);
      KesuClick(::GetDlgItem(window, IDOK));
    });
    page.SendMessage(WM_COMMAND, CKesuGeomDlg::IDC_MATERIAL, 0);
  }
  EXPECT_EQ(std::vector<std::string>{"<KesuGeomMate.rtf>"}, g_tips);
  ASSERT_EQ(2u, boxes.Boxes().size());
  // The foundation's stronger concrete weighs as much as its current one:
  // only the wall's unit weight changes.
  EXPECT_EQ("<Soll das veränderte, spez. Gewicht für die Wand übernommen werden?>", boxes.Boxes()[0].text);
  EXPECT_EQ(
      "<Soll die wirksame Zugfestigkeit fct_eff für><\nden Fundamentbeton von >3.00< MN/m² auf >3.80< MN/m²>< gesetzt "
      "werden?>",
      boxes.Boxes()[1].text);
  g_ShowRtfTip = nullptr;
  host.DestroyWindow();
  VAVIR_CloseDoc(doc);
}

TEST(GeometryTexts, EveryTextIsTranslatedWithItsModuleAndContext) {
  if (std::getenv("KESU_GEOMETRY_TEXTS_CHILD") != nullptr) {
    CheckTexts();
    return;
  }
  std::string catalogue;
  for (const Texts& group : Catalogue()) {
    for (const char* text : group.texts) {
      catalogue += std::string(group.module) + "\t" + group.context + "\t" + Field(text) + "\t" +
                   Field(Shown(group.open, text, group.close)) + "\n";
    }
  }
  // Decoys: the same texts under the main dialog's context and under the
  // other module.
  for (const Texts& group : Catalogue()) {
    for (const char* text : group.texts) {
      catalogue += std::string(group.module) + "\tKesuDlg\t" + Field(text) + "\tfalsch\n";
      const char* other = std::string(group.module) == "tragon_i_kesu" ? "tragon_i_common" : "tragon_i_kesu";
      catalogue += std::string(other) + "\t" + group.context + "\t" + Field(text) + "\tfalsch\n";
    }
  }
  kesutexts::RunWithCatalogue(catalogue, "GeometryTexts.EveryTextIsTranslatedWithItsModuleAndContext",
                              "KESU_GEOMETRY_TEXTS_CHILD");
}

}  // namespace
