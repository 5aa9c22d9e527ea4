#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "GridCellCombo.h"
#include "PageDriver.h"
#include "RegSettings.h"
#include "VAVIR.h"
#include "kesugdi.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "winctrlhost.h"

namespace {

using pagetest::PageHost;
using pagetest::RecordingData;

template <typename T>
T* As(CVarDef& list, int index) {
  return static_cast<T*>(list.entries[index]);
}

// The list as text, one line per entry: kind and the members the grid edits.
std::vector<std::string> Describe(CVarDef& list) {
  std::vector<std::string> lines;
  for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* e = list.entries[i];
    if (e == nullptr) {
      lines.push_back("(none)");
      continue;
    }
    CString line;
    switch (e->type) {
      case CVarDef::kVariable: {
        const auto* v = static_cast<const CVarDef::CVarDefVariable*>(e);
        line.Format("variable %s %s=%s %s%s", v->desc.GetString(), v->varName.GetString(), v->val.GetText().GetString(),
                    v->unit.GetString(), v->bExported ? " export" : "");
        break;
      }
      case CVarDef::kHeader:
        line.Format("heading %s", static_cast<const CVarDef::CVarDefHeader*>(e)->title.GetString());
        break;
      case CVarDef::kFormula: {
        const auto* f = static_cast<const CVarDef::CVarDefFormula*>(e);
        line.Format("formula %s =%s %s", f->desc.GetString(), f->val.GetText().GetString(), f->unit.GetString());
        break;
      }
      case CVarDef::kText:
        line.Format("text %s", static_cast<const CVarDef::CVarDefText*>(e)->text.GetString());
        break;
      case CVarDef::kPicture: {
        const auto* p = static_cast<const CVarDef::CVarDefPicture*>(e);
        line.Format("picture %s %d bytes %.1fx%.1f", p->fileName.GetString(), p->fileLength, p->dWidth, p->dHeight);
        break;
      }
      case CVarDef::kSkizze: {
        const auto* s = static_cast<const CVarDef::CVarDefSkizze*>(e);
        line.Format("sketch %d bytes %.1fx%.1f", s->fileLength, s->dWidth, s->dHeight);
        break;
      }
      case CVarDef::kImpVal: {
        const auto* v = static_cast<const CVarDef::CVarDefImpVal*>(e);
        line.Format("imported %s %s=%.2f %s", v->value.varPath.GetString(), v->value.varName.GetString(),
                    v->value.value, v->value.unit.GetString());
        break;
      }
      case CVarDef::kTableSum: {
        const auto* t = static_cast<const CVarDef::CVarDefTableSum*>(e);
        line.Format("sum %s %s=%.2f %s%s", t->desc.GetString(), t->varName.GetString(), t->val, t->unit.GetString(),
                    t->bExported ? " export" : "");
        break;
      }
      default:
        line = "?";
    }
    CString format;
    format.Format(" [f%d d%d s%d]", e->format, e->digits, e->textHeight);
    lines.emplace_back((line + format).GetString());
  }
  return lines;
}

// The list as the document stores it.
std::string Stored(CVarDef& list) {
  const int doc = VAVIR_CreateDoc("");
  list.WriteData(VAVIR_GetRootElement(doc));
  kesutest::TempTree tree;
  const std::string path = tree.Win("list.xml");
  VAVIR_SaveDocAs(doc, path.c_str());
  VAVIR_CloseDoc(doc);
  return tree.Read("list.xml");
}

const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};

// A list with an entry of every kind, filled as a user would have left it.
void FillEveryKind(CVarDef& list) {
  list.SetEntryCount(CVarDef::kEntryTypeCount);
  for (int kind = 0; kind < CVarDef::kEntryTypeCount; ++kind) list.SetEntryType(kind, kind);
  auto* v = As<CVarDef::CVarDefVariable>(list, 0);
  v->desc = "Breite";
  v->varName = "b";
  v->val.SetText("2.5");
  v->unit = "m";
  v->bExported = TRUE;
  v->format = CVarDef::kBold | CVarDef::kRight;
  v->digits = 3;
  As<CVarDef::CVarDefHeader>(list, 1)->title = "Lasten";
  As<CVarDef::CVarDefHeader>(list, 1)->textHeight = 14;
  auto* f = As<CVarDef::CVarDefFormula>(list, 2);
  f->desc = "Fläche";
  f->val.SetText("b*4");
  f->unit = "m²";
  As<CVarDef::CVarDefText>(list, 3)->text = "Die Wand steht frei.";
  auto* p = As<CVarDef::CVarDefPicture>(list, 4);
  p->fileName = "bild.png";
  p->SetBytes(kPng, sizeof kPng);
  p->dWidth = 8.0;
  p->dHeight = 4.5;
  auto* s = As<CVarDef::CVarDefSkizze>(list, 5);
  s->SetBytes(kPng, 4);
  s->dWidth = 6.0;
  s->dHeight = 3.0;
  auto& imported = As<CVarDef::CVarDefImpVal>(list, 6)->value;
  imported.varPath = "12 Wall\\Lasten\\Höhe";
  imported.desc = "Höhe";
  imported.varName = "P_12_Wall_h";
  imported.value = 3.25;
  imported.unit = "m";
  auto* t = As<CVarDef::CVarDefTableSum>(list, 7);
  t->desc = "Summe";
  t->varName = "S";
  t->unit = "kN";
}

class VarDefPage : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.Dir("registry");
    theRegSettings.SetInt("", "boRIX", 0);
  }
  kesutest::TempTree tree_;
  kesutest::ScopedEnv registry_{"KESU_REGISTRY", tree_.Path("registry")};
  kesutest::ScopedCurrentDir current_{tree_.Path("")};
};

TEST_F(VarDefPage, TheUserBuildsAListRowByRowAndSeesValuesAndSums) {
  RecordingData data;
  PageHost p(&data);
  ASSERT_EQ(2, p.Rows());  // the header and the empty row
  // Two variables, a formula over them and the table's sum.
  const int kinds[] = {CVarDef::kVariable, CVarDef::kVariable, CVarDef::kFormula, CVarDef::kTableSum};
  for (int i = 0; i < 4; ++i) {
    p.ChooseKind(i + 1, kinds[i]);
    ASSERT_EQ(i + 1, data.m_VarDef.entries.GetSize()) << "the chosen kind makes the entry";
    ASSERT_EQ(i + 3, p.Rows()) << "and a new empty row";
    EXPECT_EQ("", p.Text(i + 2, 0));
  }
  p.Type(1, 1, "Breite");
  p.Type(1, 2, "b");
  p.Type(1, 3, "2");
  p.Type(2, 2, "h");
  p.Type(2, 3, "3");
  p.Type(3, 1, "Fläche");
  data.calls.clear();
  p.Type(3, 3, "b*h");
  EXPECT_EQ("6.00", p.Text(3, 3));
  EXPECT_EQ("11.00", p.Text(4, 3)) << "the sum of the rows above";
  EXPECT_EQ((std::vector<std::string>{"UpdateVariables", "Draw2DSketch 0", "Draw3DSketch 0", "RefreshSketches 0"}),
            data.calls);
  p.Type(2, 3, "4");
  EXPECT_EQ("8.00", p.Text(3, 3));
  EXPECT_EQ("14.00", p.Text(4, 3));
  EXPECT_EQ((std::vector<std::string>{"variable Breite b=2  [f0 d2 s0]", "variable  h=4  [f0 d2 s0]",
                                      "formula Fläche =b*h  [f0 d2 s0]", "sum  =14.00  [f0 d2 s0]"}),
            Describe(data.m_VarDef));

  // An edit that leaves the entry as it is recalculates nothing; the same
  // value by another formula counts as no change either.
  data.calls.clear();
  p.Type(1, 1, "Breite");
  p.Type(2, 3, "2*2");
  EXPECT_TRUE(data.calls.empty());
}

TEST_F(VarDefPage, EachKindGetsItsCellsAndTheTitlesFollowTheSelectedRow) {
  RecordingData data;
  FillEveryKind(data.m_VarDef);
  PageHost p(&data);
  CVarDefGrid& g = p.Grid();
  ASSERT_EQ(CVarDef::kEntryTypeCount + 2, p.Rows());
  struct Case {
    int kind;
    std::vector<std::string> cells;  // columns 0 to 5 as shown
    std::vector<bool> editable;      // columns 1 to 5; buttons are clicked, not edited
    std::vector<std::string> titles;
  } cases[] = {
      {CVarDef::kVariable,
       {"Variable", "Breite", "b", "2.50", "m", ""},
       {true, true, true, true, true},
       {"Typ", "Beschreibung (Rechte Maustaste für Formatierungen)", "Variable", "Wert/Formel", "Einheit", "Export"}},
      {CVarDef::kHeader,
       {"Überschrift", "Lasten", "", "", "", ""},
       {true, false, false, false, false},
       {"Typ", "Überschrift (Rechte Maustaste für Formatierungen)", "-", "-", "-", "-"}},
      {CVarDef::kFormula,
       {"Berechnung", "Fläche", "", "10.00", "m²", ""},
       {true, false, true, true, false},
       {"Typ", "Beschreibung (Rechte Maustaste für Formatierungen)", "-", "Formel", "-", "-"}},
      {CVarDef::kText,
       {"Freier Text", "Die Wand steht frei.", "", "", "", ""},
       {true, false, false, false, false},
       {"Typ", "Text (Rechte Maustaste für Formatierungen)", "-", "-", "-", "-"}},
      {CVarDef::kPicture,
       {"Abbildung", "bild.png", "Datei wählen", "8.0 cm", "4.5 cm", ""},
       {false, false, true, true, false},
       {"Typ", "Dateiname", "-", "Breite", "Höhe", "-"}},
      {CVarDef::kSkizze,
       {"Skizze", "", "Erstellen", "6.0 cm", "3.0 cm", ""},
       {false, false, true, true, false},
       {"Typ", "-", "-", "Breite", "Höhe", "-"}},
      {CVarDef::kImpVal,
       {"Wert Übernahme", "12 Wall - Lasten - Höhe", "P_12_Wall_h", "3.25", "m", "Auswahl"},
       {false, false, false, false, false},
       {"Typ", "Beschreibung (Rechte Maustaste für Formatierungen)", "Variable", "Wert", "Einheit", "Auswahl"}},
      {CVarDef::kTableSum,
       {"Summe Tabelle", "Summe", "S", "3.25", "kN", ""},
       {true, true, false, true, true},
       {"Typ", "Beschreibung (Rechte Maustaste für Formatierungen)", "Variable", "Wert", "Einheit", "Auswahl"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int row = c.kind + 1;
    p.Click(row, 1);
    std::vector<std::string> cells, titles;
    std::vector<bool> editable;
    for (int col = 0; col < CVarDefGrid::kColumnCount; ++col) {
      cells.push_back(g.GetCellType(row, col) == CZUXGridCtrl::cellButton ? std::string(g.GetButtonText(row, col))
                                                                          : p.Text(row, col));
      titles.push_back(p.Text(0, col));
      if (col > 0) editable.push_back(g.IsCellEditable(row, col) != FALSE);
    }
    EXPECT_EQ(c.cells, cells);
    EXPECT_EQ(c.editable, editable);
    EXPECT_EQ(c.titles, titles);
    const LOGFONT* font = g.GetItemFont(row, 1);
    ASSERT_NE(nullptr, font);
    EXPECT_STREQ("Arial", font->lfFaceName);
    EXPECT_EQ(c.kind == CVarDef::kHeader ? 700 : 400, font->lfWeight);
  }
  // The unit list of a variable row, in its order.
  CStringArray units;
  ASSERT_EQ(12, g.GetComboItems(1, 4, units));
  EXPECT_STREQ("m", units[0]);
  EXPECT_STREQ("kN/cm²", units[6]);
  EXPECT_STREQ("°", units[11]);
  // The formula cell keeps its formula behind the value.
  EXPECT_STREQ("b*4", g.GetCellDouble(3, 3).GetText());
}

TEST_F(VarDefPage, ChangingARowsKindStartsAnEmptyEntry) {
  RecordingData data;
  FillEveryKind(data.m_VarDef);
  PageHost p(&data);
  p.ChooseKind(1, CVarDef::kHeader);
  ASSERT_EQ(CVarDef::kHeader, data.m_VarDef.entries[0]->type);
  EXPECT_STREQ("", As<CVarDef::CVarDefHeader>(data.m_VarDef, 0)->title);
  EXPECT_EQ("", p.Text(1, 1));
  EXPECT_EQ("", p.Text(1, 2)) << "the typed texts of the old kind are gone";
  EXPECT_EQ(CVarDef::kEntryTypeCount + 2, p.Rows());
  EXPECT_EQ(700, p.Grid().GetItemFont(1, 1)->lfWeight);
}

// The empty last row can be typed into before its kind is chosen: the
// chosen kind takes what was typed.
TEST_F(VarDefPage, WhatWasTypedInTheEmptyRowStaysWhenItsKindIsChosen) {
  struct Case {
    int kind;
    std::string entry;
    std::vector<std::string> cells;  // columns 1 to 3 afterwards
  } cases[] = {
      {CVarDef::kVariable, "variable Breite b=2.5  [f0 d2 s0]", {"Breite", "b", "2.50"}},
      {CVarDef::kHeader, "heading Breite [f0 d2 s0]", {"Breite", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    RecordingData data;
    PageHost p(&data);
    p.Type(1, 1, "Breite");
    p.Type(1, 2, "b");
    p.Type(1, 3, "2.5");
    EXPECT_EQ(0, data.m_VarDef.entries.GetSize()) << "no kind, no entry";
    p.ChooseKind(1, c.kind);
    ASSERT_EQ(1, data.m_VarDef.entries.GetSize());
    EXPECT_EQ(std::vector<std::string>{c.entry}, Describe(data.m_VarDef));
    EXPECT_EQ(c.cells, (std::vector<std::string>{p.Text(1, 1), p.Text(1, 2), p.Text(1, 3)}));
    EXPECT_EQ(3, p.Rows()) << "and a new empty row";
  }
}

TEST_F(VarDefPage, ContextMenuCommandsOnFirstMiddleAndLastRows) {
  struct Case {
    const char* name;
    int row, col;
    const char* item;
    bool offered;
    std::vector<std::string> after;  // the symbols, formats in brackets
  } cases[] = {
      {"delete", 2, 0, "Zeile löschen", true, {"a[f1 d3 s14]", "c"}},
      {"copy gets the standard format", 1, 1, "Zeile kopieren", true, {"a[f1 d3 s14]", "a", "b", "c"}},
      {"up", 2, 1, "Zeile nach oben schieben", true, {"b", "a[f1 d3 s14]", "c"}},
      {"the first row never moves up", 1, 1, "Zeile nach oben schieben", false, {"a[f1 d3 s14]", "b", "c"}},
      {"to the top", 3, 2, "Zeile an den Anfang schieben", true, {"c", "a[f1 d3 s14]", "b"}},
      {"down", 1, 0, "Zeile nach unten schieben", true, {"b", "a[f1 d3 s14]", "c"}},
      {"the last row never moves down", 3, 1, "Zeile nach unten schieben", false, {"a[f1 d3 s14]", "b", "c"}},
      {"to the end", 1, 3, "Zeile ans Ende schieben", true, {"b", "c", "a[f1 d3 s14]"}},
      {"the empty row has no row commands", 4, 0, "Zeile löschen", false, {"a[f1 d3 s14]", "b", "c"}},
      {"bold toggles off", 1, 1, "Fett", true, {"a[f0 d3 s14]", "b", "c"}},
      {"centred and right stay together", 1, 1, "Zentriert", true, {"a[f9 d3 s14]", "b", "c"}},
      {"justified", 2, 1, "Blocksatz", true, {"a[f1 d3 s14]", "b[f32 d2 s0]", "c"}},
      {"text size 8", 2, 1, "8", true, {"a[f1 d3 s14]", "b[f0 d2 s8]", "c"}},
      {"text size 22", 2, 1, "22", true, {"a[f1 d3 s14]", "b[f0 d2 s22]", "c"}},
      {"standard size", 1, 1, "Standard", true, {"a[f1 d3 s0]", "b", "c"}},
      {"no decimals", 3, 3, "Keine", true, {"a[f1 d3 s14]", "b", "c[f0 d0 s0]"}},
      {"six decimals", 3, 3, "6", true, {"a[f1 d3 s14]", "b", "c[f0 d6 s0]"}},
      {"formats only in column 1", 2, 2, "Fett", false, {"a[f1 d3 s14]", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingData data;
    CVarDef& list = data.m_VarDef;
    list.SetEntryCount(3);
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      list.SetEntryType(i, CVarDef::kVariable);
      As<CVarDef::CVarDefVariable>(list, i)->varName = names[i];
      As<CVarDef::CVarDefVariable>(list, i)->val = i + 1.0;
    }
    list.entries[0]->format = CVarDef::kBold;
    list.entries[0]->digits = 3;
    list.entries[0]->textHeight = 14;
    PageHost p(&data);
    data.calls.clear();
    EXPECT_EQ(c.offered, p.Command(c.row, c.col, c.item));
    std::vector<std::string> after;
    for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
      const CVarDef::CVarDefEntry* e = list.entries[i];
      std::string text = static_cast<const CVarDef::CVarDefVariable*>(e)->varName.GetString();
      if (e->format != 0 || e->digits != 2 || e->textHeight != 0) {
        text += "[f" + std::to_string(e->format) + " d" + std::to_string(e->digits) + " s" +
                std::to_string(e->textHeight) + "]";
      }
      after.push_back(text);
    }
    EXPECT_EQ(c.after, after);
    // Every command refills the rows and refreshes.
    EXPECT_EQ(static_cast<int>(list.entries.GetSize()) + 2, p.Rows());
    for (INT_PTR i = 0; i < list.entries.GetSize(); ++i) {
      EXPECT_EQ(static_cast<const CVarDef::CVarDefVariable*>(list.entries[i])->varName.GetString(),
                p.Text(static_cast<int>(i) + 1, 2));
    }
    EXPECT_EQ(c.offered, !data.calls.empty());
  }
}

TEST_F(VarDefPage, TheMenuMarksTheEntrysStateAndKeepsSeparatorNames) {
  RecordingData data;
  FillEveryKind(data.m_VarDef);
  PageHost p(&data);
  const auto& items = p.Grid().GetMenuItems();
  auto checked = [&](int row, int col, const char* text) {
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      if (items[i].range.InRange(CCellID(row, col)) && items[i].text == text) return items[i].checked != FALSE;
    }
    ADD_FAILURE() << text << " not offered at " << row << "," << col;
    return false;
  };
  EXPECT_TRUE(checked(1, 1, "Format\\Fett"));
  EXPECT_FALSE(checked(1, 1, "Format\\Kursiv"));
  EXPECT_TRUE(checked(1, 1, "Format\\Rechtsbündig"));
  EXPECT_TRUE(checked(1, 1, "Schriftgrad\\Standard"));
  EXPECT_TRUE(checked(2, 1, "Schriftgrad\\14"));
  EXPECT_TRUE(checked(1, 3, "Nachkommastellen\\3"));
  EXPECT_TRUE(checked(3, 3, "Nachkommastellen\\2"));
  EXPECT_FALSE(checked(1, 1, "SeparatorFormat"));
  EXPECT_FALSE(checked(1, 3, "SeparatorDigits"));
  // Rows without a value have no decimal places.
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    EXPECT_FALSE(items[i].range.InRange(CCellID(2, 3)) && items[i].text.Find("Nachkommastellen") == 0);
  }

  // The page with its context menu open, for a person to look at.
  std::string menuPicture;
  {
    pagetest::MenuHook hook([&](const KesuMenuChoice& choice) -> UINT {
      if (choice.window != nullptr) KesuRenderWindowToPng(choice.window, kesutest::PicturePath("vardef509_menu.png").c_str());
      menuPicture = "shown";
      return 0;
    });
    p.RightClick(1, 1);
  }
  EXPECT_EQ("shown", menuPicture);
  EXPECT_TRUE(KesuRenderWindowToPng(p.host.m_hWnd, kesutest::PicturePath("vardef509.png").c_str()));
}

TEST_F(VarDefPage, StoringAndLoadingKeepEveryKindAndTheEditorLeavesTheGridAlone) {
  RecordingData data;
  FillEveryKind(data.m_VarDef);
  data.m_VarDef.Recalculate();
  const std::string before = Stored(data.m_VarDef);
  PageHost p(&data);
  EXPECT_TRUE(p.page.UpdateData(TRUE));
  EXPECT_EQ(before, Stored(data.m_VarDef));
  EXPECT_TRUE(p.page.UpdateData(FALSE));
  EXPECT_TRUE(p.page.UpdateData(TRUE));
  EXPECT_EQ(before, Stored(data.m_VarDef));
  EXPECT_TRUE(::IsWindowVisible(p.Grid().m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(p.page.m_editor.m_hWnd));

  // With the document editor on the page shows the editor and exchanges only
  // it: what the grid holds never reaches the list.
  theRegSettings.SetInt("", "boRIX", 1);
  p.Grid().SetItemText(1, 1, "geändert");
  p.page.UpdateData(FALSE);
  p.page.UpdateData(TRUE);
  EXPECT_EQ(before, Stored(data.m_VarDef));
  EXPECT_FALSE(::IsWindowVisible(p.Grid().m_hWnd));
  EXPECT_TRUE(::IsWindowVisible(p.page.m_editor.m_hWnd));
  EXPECT_EQ(&p.page.m_editor, data.m_oRIXData.editorPage);
  EXPECT_EQ(&data.m_oRIXData, p.page.m_editor.pData);
  // Hidden and shown with the page.
  p.page.ShowWindow(SW_HIDE);
  EXPECT_FALSE(::IsWindowVisible(p.page.m_editor.m_hWnd));
  p.page.ShowWindow(SW_SHOW);
  EXPECT_TRUE(::IsWindowVisible(p.page.m_editor.m_hWnd));
  theRegSettings.SetInt("", "boRIX", 0);

  // Enter and Escape leave the page open.
  p.page.SetFocus();
  KesuKeyPress(VK_RETURN);
  KesuKeyPress(VK_ESCAPE);
  EXPECT_TRUE(::IsWindow(p.page.m_hWnd));
}

TEST_F(VarDefPage, TheGridFollowsThePagesSize) {
  RecordingData data;
  PageHost p(&data, 700, 300);
  CRect page, grid;
  p.page.GetClientRect(&page);
  p.Grid().GetWindowRect(&grid);
  p.page.ScreenToClient(&grid);
  EXPECT_EQ(CRect(5, 5, page.right - 5, page.bottom - 5), grid);
  p.page.MoveWindow(0, 0, 500, 200);
  p.Grid().GetWindowRect(&grid);
  p.page.ScreenToClient(&grid);
  EXPECT_EQ(CRect(5, 5, 495, 195), grid);
  CRect editor;
  p.page.m_editor.GetWindowRect(&editor);
  p.page.ScreenToClient(&editor);
  EXPECT_EQ(CRect(5, 1, 495, 195), editor);
}

// ---------------------------------------------------------------------------
// Pictures and sketches

class VarDefFiles : public VarDefPage {
 protected:
  void SetUp() override {
    VarDefPage::SetUp();
    tree_.Dir("root/Abbildungen");
    tree_.Dir("project");
    tree_.File("root/Abbildungen/neu.png", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng) + "rest");
    tree_.File("root/Abbildungen/notiz.txt", "kein Bild");
  }
  kesutest::ScopedEnv root_{"KESU_ROOT", tree_.Path("root")};
};

TEST_F(VarDefFiles, APictureIsTakenOnlyWhenItsFileCanBeRead) {
  {
    std::ofstream big(tree_.Path("root/Abbildungen/riesig.png"), std::ios::binary);
    big.write(reinterpret_cast<const char*>(kPng), sizeof kPng);
  }
  std::filesystem::resize_file(tree_.Path("root/Abbildungen/riesig.png"), 64ull * 1024 * 1024 + 1);
  struct Case {
    const char* answer;
    const char* name;  // shown and stored afterwards: always the chosen one
    int bytes;
    const char* message;  // the start of the message, none when empty
  } cases[] = {
      {"neu.png", "neu.png", static_cast<int>(sizeof kPng) + 4, ""},
      // A file that cannot be read: the new name, the old picture.
      {"fehlt.png", "fehlt.png", static_cast<int>(sizeof kPng), "Die Datei '"},
      // Any readable file: the printout decides what it can show.
      {"notiz.txt", "notiz.txt", 9, ""},
      {"riesig.png", "riesig.png", static_cast<int>(sizeof kPng), "Die Datei '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    RecordingData data;
    FillEveryKind(data.m_VarDef);
    PageHost p(&data);
    kesutest::ScopedCurrentDir project(tree_.Path("project"));
    const std::string before = std::filesystem::current_path().string();
    KesuScriptedMessageBoxes boxes;
    {
      KesuScopedModalHook hook([&](HWND dlg) { KesuAnswerFileDialog(dlg, c.answer); });
      p.Click(5, 2);
    }
    EXPECT_EQ(before, std::filesystem::current_path().string());
    EXPECT_EQ(c.name, p.Text(5, 1));
    p.page.UpdateData(TRUE);
    const auto* picture = As<CVarDef::CVarDefPicture>(data.m_VarDef, 4);
    EXPECT_STREQ(c.name, picture->fileName);
    EXPECT_EQ(c.bytes, picture->fileLength);
    if (*c.message == 0) {
      EXPECT_TRUE(boxes.Boxes().empty());
    } else {
      ASSERT_EQ(1u, boxes.Boxes().size());
      EXPECT_EQ(0u, boxes.Boxes()[0].text.rfind(c.message, 0)) << boxes.Boxes()[0].text;
      EXPECT_NE(std::string::npos, boxes.Boxes()[0].text.find(c.answer));
    }
  }
}

TEST_F(VarDefFiles, TheSketchProgramDrawsInAFolderOfItsOwn) {
  // The sketch program of the tests: it writes its drawing into the folder
  // it runs in and notes where that was.
  tree_.File("bin/skizze", "#!/bin/sh\nprintf 'EMF-SKIZZE' > xxxx.emf\npwd > \"" + tree_.Path("ran-in") + "\"\n");
  std::filesystem::permissions(tree_.Path("bin/skizze"), std::filesystem::perms::owner_all);
  tree_.File("project/xxxx.emf", "fremd");
  tree_.File("project/.rtf", "fremd");
  const char* path = std::getenv("PATH");
  struct Case {
    const char* name;
    bool program;
    int bytes;  // the sketch's bytes afterwards
  } cases[] = {{"the program draws", true, 10}, {"the program is missing", false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kesutest::ScopedEnv search("PATH", c.program ? tree_.Path("bin") + ":" + (path ? path : "") : tree_.Path("none"));
    RecordingData data;
    FillEveryKind(data.m_VarDef);
    PageHost p(&data);
    kesutest::ScopedCurrentDir project(tree_.Path("project"));
    KesuScriptedMessageBoxes boxes;
    data.calls.clear();
    p.Click(6, 2);
    const auto* sketch = As<CVarDef::CVarDefSkizze>(data.m_VarDef, 5);
    EXPECT_EQ(c.bytes, sketch->fileLength);
    EXPECT_EQ(c.program, !data.calls.empty());
    EXPECT_EQ(c.program ? 0u : 1u, boxes.Boxes().size());
    // The user's files in the project folder are neither read nor removed.
    EXPECT_EQ("fremd", tree_.Read("project/xxxx.emf"));
    EXPECT_EQ("fremd", tree_.Read("project/.rtf"));
    EXPECT_EQ(tree_.Path("project"), std::filesystem::current_path().string());
    if (c.program) {
      std::string folder = tree_.Read("ran-in");
      while (!folder.empty() && folder.back() == '\n') folder.pop_back();
      EXPECT_NE(tree_.Path("project"), folder);
      EXPECT_FALSE(std::filesystem::exists(folder)) << "the program's folder is removed";
    }
  }
}

TEST_F(VarDefPage, TheImportButtonOpensTheValueTakeOver) {
  struct Case {
    int button;
    int refills;
  } cases[] = {{IDOK, 1}, {IDCANCEL, 0}};
  for (const Case& c : cases) {
    RecordingData data;
    FillEveryKind(data.m_VarDef);
    PageHost p(&data);
    UINT shown = 0;
    data.calls.clear();
    {
      KesuScopedModalHook hook([&](HWND dlg) {
        shown = KesuGetDialogTemplateId(dlg);
        KesuClick(::GetDlgItem(dlg, c.button));
      });
      p.Click(7, 5);
    }
    EXPECT_EQ(522u, shown);
    // OK with every value still chosen keeps the entry and refreshes.
    EXPECT_EQ(CVarDef::kImpVal, data.m_VarDef.entries[6]->type);
    EXPECT_EQ(c.refills == 1, std::count(data.calls.begin(), data.calls.end(), "RefreshSketches 0") == 1);
  }
}

// Random input: kinds chosen, cells typed, menu commands. Nothing crashes,
// and storing after loading changes nothing.
TEST_F(VarDefPage, RandomInputKeepsTheListConsistent) {
  RecordingData data;
  PageHost p(&data);
  std::mt19937 random(4711);
  const char* texts[] = {"a", "b", "1.5", "a*2", "x+", "Höhe", "", "3"};
  const char* items[] = {"Zeile löschen", "Zeile kopieren", "Zeile nach oben schieben", "Zeile nach unten schieben",
                         "Zeile an den Anfang schieben", "Zeile ans Ende schieben", "Fett", "Zentriert", "12", "Keine"};
  // Pictures, sketches and imported values open dialogs and programs: the
  // random user keeps to the kinds typed by hand.
  const int kinds[] = {CVarDef::kVariable, CVarDef::kHeader, CVarDef::kFormula, CVarDef::kText, CVarDef::kTableSum};
  for (int step = 0; step < 50; ++step) {
    const int row = 1 + static_cast<int>(random() % static_cast<unsigned>(p.Rows() - 1));
    switch (random() % 3) {
      case 0:
        p.ChooseKind(row, kinds[random() % 5]);
        break;
      case 1: {
        const int col = 1 + static_cast<int>(random() % 3);
        if (p.Grid().IsCellEditable(row, col)) p.Type(row, col, texts[random() % 8]);
        break;
      }
      default:
        p.Command(row, static_cast<int>(random() % 4), items[random() % 10]);
        break;
    }
    ASSERT_EQ(data.m_VarDef.entries.GetSize() + 2, p.Rows()) << "step " << step;
  }
  p.page.UpdateData(TRUE);
  const std::vector<std::string> stored = Describe(data.m_VarDef);
  p.page.UpdateData(FALSE);
  p.page.UpdateData(TRUE);
  EXPECT_EQ(stored, Describe(data.m_VarDef));
}

}  // namespace
