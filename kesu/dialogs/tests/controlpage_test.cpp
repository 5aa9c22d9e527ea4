// The page "Steuerwerte" and its dialogs, driven as a user does: the main
// dialog on the example positions, clicks on the radio buttons, choices in
// the combos, typed increases, and the modal dialogs worked through the
// modal hook. The pictures go to $KESU_TEST_OUTPUT.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DlgAllg.h"
#include "KesuDialogActions.h"
#include "KesuDlg.h"
#include "KesuExpoDlg.h"
#include "KesuGebrDlg.h"
#include "KesuSteuAusgabesteuerungDlg.h"
#include "MateHandler.h"
#include "VAVIR.h"
#include "kesugdi.h"
#include "kesutest/DialogPlaces.h"
#include "kesutest/GridInput.h"
#include "kesutest/Pictures.h"
#include "module/ComboInput.h"
#include "msgbox.h"
#include "winhost.h"

namespace {

namespace fs = std::filesystem;
using S = CKesuSteuDlg;

// ---- the user's hands ------------------------------------------------------------

using controlpage::Choose;

void TypeInto(HWND edit, const char* text) {
  ::SetFocus(edit);
  ::SendMessageA(edit, EM_SETSEL, 0, -1);
  KesuKeyPress(VK_DELETE);
  KesuTypeText(text);
}

// Picks entry `index` of a list cell: F2 opens it, the keys move to the
// entry, Enter takes it.
void ChooseInCell(CZUXGridCtrl& grid, int row, int col, int index) {
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  KesuKeyPress(VK_HOME);
  for (int i = 0; i < index; ++i) KesuKeyPress(VK_DOWN);
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
}

// A check cell toggled with the space bar.
void ToggleCell(CZUXGridCtrl& grid, int row, int col) {
  grid.SetFocus();
  grid.SetFocusCell(row, col);
  KesuKeyPress(VK_SPACE);
  KesuPumpMessages();
}

template <class T>
T* Object(HWND dialog, int id = 0) {
  return dynamic_cast<T*>(CWnd::FromHandlePermanent(id == 0 ? dialog : ::GetDlgItem(dialog, id)));
}

std::string ComboText(HWND combo) {
  const int sel = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
  if (sel < 0) return "";
  char text[128] = {};
  ::SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text));
  return text;
}

std::string Text(HWND window) {
  char text[256] = {};
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

bool Render(HWND hwnd, const char* name) { return KesuRenderWindowToPng(hwnd, kesutest::PicturePath(name).c_str()) != FALSE; }

// ---- the fixture -----------------------------------------------------------------------

class ControlPageTest : public testing::Test {
 protected:
  void SetUp() override {
    // The program's root is known only once the test program runs, after
    // the material handler tried to open the shipped catalogue.
    g_MateHandler.EnableStandardDb(TRUE);
    dir_ = fs::temp_directory_path() / ("kesu-controlpage-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    host_.CreateEx(0, "#32770", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0);
    dlg_ = static_cast<CKesuDlg*>(g_KesuDialogActions.createInputDlg(&host_));
    ASSERT_NE(nullptr, dlg_);
    dlg_->MoveWindow(0, 0, 880, 260);
    data_ = &dlg_->m_Data;
    page_ = dlg_->m_PageSteu.GetSafeHwnd();
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    for (int doc : docs_) VAVIR_CloseDoc(doc);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A copy of an example position, changed by `edit` (on its "input")
  // before the dialog gets it, and shown on the page "Steuerwerte".
  int Load(const char* variant, const std::function<void(int input)>& edit = {}) {
    const fs::path copy = dir_ / (std::string("KESU_") + variant + ".csx");
    fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / copy.filename(), copy, fs::copy_options::overwrite_existing);
    const int doc = VAVIR_OpenDoc(copy.c_str());
    docs_.push_back(doc);
    if (edit) edit(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"));
    g_KesuDialogActions.setData(dlg_, doc);
    dlg_->SelectTab(1, &dlg_->m_Tab);
    // The tab control of the stand-in takes every click in its display
    // area; the page goes above it, as it is on screen.
    ::SetWindowPos(page_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return doc;
  }
  // The host's "GetData": every page into the data, the data into the
  // document.
  void Save(int doc) { g_KesuDialogActions.getData(dlg_, doc); }

  HWND Item(int id) const { return ::GetDlgItem(page_, id); }
  bool Shown(int id) const { return (::GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
  bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
  bool Checked(int id) const { return ::SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void Click(int id) { KesuClick(Item(id)); }
  // The picture shown; 0 when none or more than one.
  int ShownPicture() const {
    int shown = 0;
    for (int id = S::IDC_PICTURE_DIN; id <= S::IDC_PICTURE_NA_OTHER; ++id)
      if (Shown(id)) shown = shown == 0 ? id : -1;
    return shown < 0 ? 0 : shown;
  }
  int CheckedOf(std::initializer_list<int> ids) const {
    int checked = 0;
    for (int id : ids)
      if (Checked(id)) checked = checked == 0 ? id : -1;
    return checked;
  }
  int CheckedDesignCode() const { return CheckedOf({S::IDC_NORM_EN, S::IDC_NORM_DIN, S::IDC_NORM_SIA, S::IDC_NORM_NA}); }
  // Opens the dialog of a button of the page and runs `work` on it.
  template <class Dialog>
  void RunDialog(int button, const std::function<void(HWND dialog, Dialog& dlg)>& work) {
    bool ran = false;
    KesuScopedModalHook hook([&](HWND dialog) {
      auto* dlg = Object<Dialog>(dialog);
      ASSERT_NE(nullptr, dlg);
      ran = true;
      work(dialog, *dlg);
    });
    Click(button);
    EXPECT_TRUE(ran);
  }

  fs::path dir_;
  CWnd host_;
  CKesuDlg* dlg_ = nullptr;
  CKesuData* data_ = nullptr;
  HWND page_ = nullptr;
  std::vector<int> docs_;
};

// ---- the page -------------------------------------------------------------------------------

TEST_F(ControlPageTest, TheStoredDesignCodeDecidesRadioPictureCountryAndTheStoredPair) {
  struct Case {
    int norm, lknorm, country;
    int radio, picture;
    bool countryEnabled;
    const char* countryShown;
    int storedNorm, storedLk, storedCountry;
  } const cases[] = {
      {0, 3, 0, S::IDC_NORM_EN, S::IDC_PICTURE_EN, false, "Deutschland", 0, 3, 0},
      {1, 0, 0, S::IDC_NORM_DIN, S::IDC_PICTURE_DIN, false, "Deutschland", 1, 0, 0},
      {12, 2, 0, S::IDC_NORM_SIA, S::IDC_PICTURE_SIA, false, "Deutschland", 12, 2, 0},
      {30, 3, 0, S::IDC_NORM_NA, S::IDC_PICTURE_NA_DE, true, "Deutschland", 30, 3, 0},
      // A country the list lacks shows none and is kept.
      {30, 3, 1, S::IDC_NORM_NA, S::IDC_PICTURE_NA_F, true, "", 30, 3, 1},
      {30, 3, 2, S::IDC_NORM_NA, S::IDC_PICTURE_NA_OTHER, true, "", 30, 3, 2},
      {30, 3, 7, S::IDC_NORM_NA, S::IDC_PICTURE_NA_DE, true, "", 30, 3, 7},
      // The norm decides over a load norm that does not match it.
      {1, 3, 0, S::IDC_NORM_DIN, S::IDC_PICTURE_DIN, false, "Deutschland", 1, 0, 0},
      {12, 0, 0, S::IDC_NORM_SIA, S::IDC_PICTURE_SIA, false, "Deutschland", 12, 2, 0},
      // Codes outside the table are "DIN EN 1992 / 1997".
      {5, 7, 0, S::IDC_NORM_EN, S::IDC_PICTURE_EN, false, "Deutschland", 0, 3, 0},
      {-1, 2, 0, S::IDC_NORM_EN, S::IDC_PICTURE_EN, false, "Deutschland", 0, 3, 0},
  };
  Load("G1");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.norm << "/" << c.lknorm << "/" << c.country);
    data_->m_nNorm = c.norm;
    data_->m_nLKNorm = c.lknorm;
    data_->m_nLaenderCode = c.country;
    // What "SetData" runs after loading.
    dlg_->ExchangePage(1, FALSE);
    dlg_->m_PageSteu.UpdateControlStates();
    EXPECT_EQ(c.radio, CheckedDesignCode());
    EXPECT_EQ(c.picture, ShownPicture());
    EXPECT_EQ(c.countryEnabled, Enabled(S::IDC_COUNTRY));
    EXPECT_EQ(c.countryShown, ComboText(Item(S::IDC_COUNTRY)));
    EXPECT_TRUE(dlg_->ExchangePage(1, TRUE));
    EXPECT_EQ(c.storedNorm, data_->m_nNorm);
    EXPECT_EQ(c.storedLk, data_->m_nLKNorm);
    EXPECT_EQ(c.storedCountry, data_->m_nLaenderCode);
    // The load-combination data follows the stored pair.
    EXPECT_EQ(c.storedNorm == 12, data_->GetLKData()->nachweisSchalter[4]);
  }
}

TEST_F(ControlPageTest, EachVariantShowsItsControls) {
  struct Case {
    const char* variant;
    int checkedKind;
  } const cases[] = {{"G1", S::IDC_BERART_BOTH}, {"G2", S::IDC_BERART_GRAVITY}, {"G3", S::IDC_BERART_GABION}};
  // Shown by variant: G1, G2, G3.
  const std::map<int, std::vector<bool>> shown = {
      {S::IDC_BERART_FRAME, {true, false, false}},      {S::IDC_BERART_BOTH, {true, false, false}},
      {S::IDC_BERART_VALLEY, {true, false, false}},     {S::IDC_BERART_HILL, {true, false, false}},
      {S::IDC_BERART_CHECK, {true, false, false}},      {S::IDC_BERART_FRAME_SMALL, {false, true, true}},
      {S::IDC_BERART_GRAVITY, {false, true, false}},    {S::IDC_BERART_GABION, {false, false, true}},
      {S::IDC_DURABILITY_FRAME, {true, false, false}},  {S::IDC_EXPOSITION, {true, false, false}},
      {S::IDC_RISSE, {true, false, false}},             {S::IDC_NWWAND_LABEL, {true, false, true}},
      {S::IDC_NWWAND, {true, false, true}},             {S::IDC_ERHWAND_LABEL, {true, false, true}},
      {S::IDC_ERHWAND, {true, false, true}},            {S::IDC_KUMLAG, {true, false, true}},
      {S::IDC_NWSTAND, {true, true, true}},             {S::IDC_AUSGABE, {true, true, true}},
  };
  for (size_t v = 0; v < std::size(cases); ++v) {
    SCOPED_TRACE(cases[v].variant);
    Load(cases[v].variant);
    for (const auto& [id, byVariant] : shown) EXPECT_EQ(byVariant[v], Shown(id)) << id;
    EXPECT_EQ(cases[v].checkedKind, CheckedOf({S::IDC_BERART_BOTH, S::IDC_BERART_VALLEY, S::IDC_BERART_HILL,
                                               S::IDC_BERART_GRAVITY, S::IDC_BERART_CHECK, S::IDC_BERART_GABION}));
    EXPECT_TRUE(Render(dlg_->GetSafeHwnd(), (std::string("controlpage_") + cases[v].variant + ".png").c_str()));
  }
}

TEST_F(ControlPageTest, TheEarthPressureChoicesEnableTheirIncreases) {
  for (const char* variant : {"G1", "G2", "G3"}) {
    Load(variant);
    const bool designed = std::string(variant) != "G2";
    for (int index = 0; index < 4; ++index) {
      SCOPED_TRACE(testing::Message() << variant << " entry " << index);
      Choose(Item(S::IDC_NWSTAND), index);
      Choose(Item(S::IDC_NWWAND), index);
      EXPECT_EQ(index, data_->nwstand);
      const bool increase = index == 1 || index == 3;
      EXPECT_EQ(increase, Enabled(S::IDC_ERHSTAND));
      EXPECT_EQ(increase, Enabled(S::IDC_ERHSTAND_LABEL));
      EXPECT_EQ(designed && increase, Enabled(S::IDC_ERHWAND));
      EXPECT_EQ(designed && increase, Enabled(S::IDC_ERHWAND_LABEL));
      EXPECT_EQ(designed && index != 2, Enabled(S::IDC_KUMLAG));
      if (designed) {
        EXPECT_EQ(index, data_->nwwand);
      }
    }
  }
  // The texts of the entries, in order.
  const char* const texts[] = {"aktiver Erddruck", "erhöhten aktiver Erddruck", "Erdruhedruck",
                               "zwischen aktivem und Erdruhedruck"};
  for (int index = 0; index < 4; ++index) {
    ::SendMessageA(Item(S::IDC_NWWAND), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    EXPECT_EQ(texts[index], ComboText(Item(S::IDC_NWWAND)));
  }
}

TEST_F(ControlPageTest, TheRadioTextsAndTheirOrder) {
  Load("G1");
  const std::pair<int, const char*> texts[] = {
      {S::IDC_NORM_EN, "DIN EN 1992 / 1997"},
      {S::IDC_NORM_DIN, "DIN 1045-1 / DIN 1054"},
      {S::IDC_NORM_SIA, "SIA 262 / SIA 267"},
      {S::IDC_NORM_NA, "DIN EN 1992 / 1997 / NA"},
      {S::IDC_BERART_BOTH, "Dimensionierung\nbeide Sporne variabel"},
      {S::IDC_BERART_VALLEY, "Dimensionierung\ntals. Sporn variabel"},
      {S::IDC_BERART_HILL, "Dimensionierung\nbergs. Sporn variabel"},
      {S::IDC_BERART_GRAVITY, "Schwergewichts-\nmauer"},
      {S::IDC_BERART_CHECK, "Nachrechnen"},
      {S::IDC_BERART_GABION, "Gabionenwand"},
      {S::IDC_LASTFALL1, "(LF1) Ständig/vorübergeh."},
      {S::IDC_LASTFALL2, "(LF2) Zeitlich befristet"},
      {S::IDC_ERHSTAND_LABEL, "Erhöhung in %"},
      {S::IDC_NWWAND_LABEL, "Wandbemessung für"},
      {S::IDC_KUMLAG, "Erddruckumlagerung ausschließen"},
      {S::IDC_AUSGABE, "Ausgabe"},
      {S::IDC_ALLGEMEINES, "Allgemeines"},
      {S::IDC_EXPOSITION, "Expositionsklassen"},
      {S::IDC_RISSE, "Rissesicherheit"},
      {S::IDC_DURABILITY_FRAME, "Dauerhaftigkeit"},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(text, Text(Item(id))) << id;
  // A click on each radio stores its index: the kinds of calculation 0 to 5
  // in the order of the group (hidden ones shown for the click).
  const int kinds[] = {S::IDC_BERART_BOTH,  S::IDC_BERART_VALLEY, S::IDC_BERART_HILL,
                       S::IDC_BERART_GRAVITY, S::IDC_BERART_CHECK, S::IDC_BERART_GABION};
  for (int value = 0; value < 6; ++value) {
    for (int id : kinds) ::ShowWindow(Item(id), id == kinds[value] ? SW_SHOW : SW_HIDE);
    Click(kinds[value]);
    EXPECT_EQ(value, data_->berart);
    EXPECT_EQ(value, data_->steu.berart);
  }
  Click(S::IDC_LASTFALL2);
  EXPECT_EQ(1, data_->lastfall);
  EXPECT_EQ(1, data_->steu.lastfall);
  EXPECT_TRUE(data_->GetLKData()->nachweisSchalter[8]);
  Click(S::IDC_LASTFALL1);
  EXPECT_EQ(0, data_->lastfall);
  EXPECT_TRUE(data_->GetLKData()->nachweisSchalter[7]);
}

TEST_F(ControlPageTest, SwitchingToSiaReplacesTheMaterialsItLacksAndStaleResults) {
  // The wall's concrete is one the Swiss code does not know.
  const int doc = Load("G1");
  data_->mate.beton_wand_spez = "C55/67";
  // Results that fit the input.
  VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "result");
  data_->StoreInputFingerprint();
  ASSERT_FALSE(data_->IsCalculationNeeded());

  KesuScriptedMessageBoxes boxes;
  Click(S::IDC_NORM_SIA);
  // The user hears which class went.
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Der Materialkatalog (SIA 262:2003) enthält nicht alle Materialien der Position; ersetzt wurden:\n"
            "Beton der Wand \"C55/67\" durch \"C12/15\"",
            boxes.Boxes()[0].text);
  EXPECT_EQ(S::IDC_NORM_SIA, CheckedDesignCode());
  EXPECT_EQ(S::IDC_PICTURE_SIA, ShownPicture());
  EXPECT_FALSE(Enabled(S::IDC_COUNTRY));
  EXPECT_TRUE(Render(dlg_->GetSafeHwnd(), "controlpage_G1_sia.png"));
  EXPECT_TRUE(data_->IsCalculationNeeded());
  // The first concrete of the group replaces the unknown one; the others
  // exist under the Swiss code and stay.
  EXPECT_EQ("C12/15", std::string(data_->mate.beton_wand_spez));
  EXPECT_EQ("C25/30", std::string(data_->mate.beton_fund_spez));
  EXPECT_EQ("B500B", std::string(data_->mate.stahl_wand_spez));
  EXPECT_EQ(2, data_->GetLKData()->lknorm);

  Save(doc);
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  const int info = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "info");
  EXPECT_EQ(12, VAVIR_GetInt(info, "norm"));
  EXPECT_EQ(2, VAVIR_GetInt(info, "lknorm"));
  const int wall = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "mate"), "beton_wand");
  EXPECT_EQ("C12/15", std::string(VAVIR_GetString(wall, "spez")));

  // Handing a position over makes its results stale as well.
  data_->StoreInputFingerprint();
  ASSERT_FALSE(data_->IsCalculationNeeded());
  dlg_->m_PageSteu.UpdateControlStates();
  EXPECT_TRUE(data_->IsCalculationNeeded());
}

// A class no catalogue holds (and the position carries no copy of) stays
// as the user chose it through loading, showing, storing and a click on the
// code already chosen, so that the check before calculating refuses it;
// only a code the user changes replaces it, and says so.
TEST_F(ControlPageTest, LoadingKeepsAnUnknownClassAndOnlyANewCodeReplacesIt) {
  const int doc = Load("G1", [](int input) {
    const int wall = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "mate"), "beton_wand");
    VAVIR_SetString(wall, "spez", "C77/77");
    VAVIR_DeleteAllElements(wall, "objekt");
  });
  KesuScriptedMessageBoxes boxes;
  EXPECT_EQ("C77/77", std::string(data_->mate.beton_wand_spez));
  EXPECT_EQ(S::IDC_NORM_NA, CheckedDesignCode());
  // The other pages, and the control page again.
  for (int tab : {2, 3, 1}) dlg_->SelectTab(tab, &dlg_->m_Tab);
  dlg_->m_PageSteu.UpdateControlStates();
  Click(S::IDC_NORM_NA);
  EXPECT_EQ("C77/77", std::string(data_->mate.beton_wand_spez));
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;
  Save(doc);
  const int mate = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "mate");
  EXPECT_EQ("C77/77", std::string(VAVIR_GetString(VAVIR_FindFirstChild(mate, "beton_wand"), "spez")));

  Click(S::IDC_NORM_EN);
  EXPECT_EQ("C12/15", std::string(data_->mate.beton_wand_spez));
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Der Materialkatalog (EC2) enthält nicht alle Materialien der Position; ersetzt wurden:\n"
            "Beton der Wand \"C77/77\" durch \"C12/15\"",
            boxes.Boxes()[0].text);
  EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.Boxes()[0].type);
}

TEST_F(ControlPageTest, ABadIncreaseKeepsItsFieldAndLosesNoOtherInput) {
  struct Case {
    const char* name;
    const char* stability;
    const char* wall;
    double storedStability, storedWall;
    int focus;
  } const cases[] = {
      {"bad stability increase", "zehn", "7.5", 0.0, 7.5, S::IDC_ERHSTAND},
      {"bad wall increase", "12,5x", "abc", 0.0, 0.0, S::IDC_ERHSTAND},
      // The wall's increase as the exchange reads it, with a decimal comma.
      {"bad stability increase, the wall's with a comma", "zehn", "7,5", 0.0, 7.5, S::IDC_ERHSTAND},
      {"bad stability increase, the wall's no number", "zehn", "inf", 0.0, 0.0, S::IDC_ERHSTAND},
      {"both fine", "12.5", "7", 12.5, 7.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int doc = Load("G1");
    Choose(Item(S::IDC_NWSTAND), 1);
    Choose(Item(S::IDC_NWWAND), 3);
    ASSERT_TRUE(Enabled(S::IDC_ERHSTAND));
    // On screen only: a radio and the check, not yet stored.
    ::SendMessageA(Item(S::IDC_KUMLAG), BM_SETCHECK, BST_CHECKED, 0);
    TypeInto(Item(S::IDC_ERHSTAND), c.stability);
    TypeInto(Item(S::IDC_ERHWAND), c.wall);
    KesuScriptedMessageBoxes boxes;
    // The user turns to the geometry page.
    dlg_->SelectTab(2, &dlg_->m_Tab);
    const bool bad = c.focus != 0;
    EXPECT_EQ(bad ? 1u : 0u, boxes.Boxes().size());
    if (bad && !boxes.Boxes().empty()) {
      EXPECT_EQ("Bitte geben Sie eine Zahl ein.", boxes.Boxes()[0].text);
      EXPECT_EQ(Item(c.focus), ::GetFocus());
    }
    EXPECT_DOUBLE_EQ(c.storedStability, data_->erhstand);
    EXPECT_EQ(1, data_->kumlag);
    EXPECT_EQ(3, data_->nwwand);
    // "GetData" stores the rest as well.
    boxes.Clear();
    Save(doc);
    const int steu = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "steu");
    EXPECT_EQ(1, VAVIR_GetInt(steu, "kumlag"));
    EXPECT_EQ(3, VAVIR_GetInt(steu, "nwwand"));
    EXPECT_DOUBLE_EQ(c.storedStability, VAVIR_GetDouble(steu, "erhstand"));
    EXPECT_DOUBLE_EQ(c.storedWall, VAVIR_GetDouble(steu, "erhwand"));
  }
}

// ---- "Ausgabe" ----------------------------------------------------------------------------------

using A = CKesuData::CAusgValues;

std::vector<int> Checks(CZUXGridCtrl& grid) {
  std::vector<int> checks;
  for (int row = 1; row < grid.GetRowCount(); ++row) checks.push_back(grid.GetCheck(row, 1));
  return checks;
}

// The switches in the rows of the text grid and of the graphics grid.
std::vector<int> TextSwitches(const A& a) {
  return {a.systemundbelastung, a.exposition, a.schnittgroessen_boden, a.bodenmechanischenachweise,
          a.schnittgroessen_wand, a.wandbemessung, a.rissewand, a.fundamentbemessung, a.rissefund,
          a.alle_lastfaelle, a.relevante_lastfaelle, a.gleiten_wand};
}
std::vector<int> GraphicSwitches(const A& a) {
  return {a.listing_system, a.listing_erddruck_boden, a.listing_erddruck_wand, a.listing_erdwiderstand,
          a.listing_wasserdruck, a.listing_bodenpressung};
}
std::vector<int> AllSwitches(const A& a) {
  std::vector<int> all = TextSwitches(a);
  for (int v : GraphicSwitches(a)) all.push_back(v);
  all.push_back(a.vorgabe);
  return all;
}

class OutputDialogTest : public ControlPageTest {
 protected:
  void Run(const std::function<void(HWND dialog, CKesuSteuAusgabesteuerungDlg& dlg)>& work) {
    RunDialog(S::IDC_AUSGABE, work);
  }
  static void Press(HWND dialog, int id) { KesuClick(::GetDlgItem(dialog, id)); }
};

TEST_F(OutputDialogTest, OpensWithTheStoredPresetAndCancelChangesNothing) {
  Load("G1");
  data_->ausg = A();  // other values than the preset's
  data_->ausg.vorgabe = 2;
  data_->user.alle_lastfaelle = TRUE;
  const std::vector<int> before = AllSwitches(data_->ausg);
  const std::vector<int> userBefore = AllSwitches(data_->user);
  Run([&](HWND dialog, CKesuSteuAusgabesteuerungDlg& dlg) {
    EXPECT_EQ("optimal", ComboText(::GetDlgItem(dialog, dlg.IDC_PRESET)));
    const A optimal = CKesuSteuAusgabesteuerungDlg::FixedPreset(2);
    EXPECT_EQ(TextSwitches(optimal), Checks(dlg.m_TextGrid));
    EXPECT_EQ(GraphicSwitches(optimal), Checks(dlg.m_GraphicsGrid));
    EXPECT_EQ("Textausgabe", std::string(dlg.m_TextGrid.GetItemText(0, 0)));
    EXPECT_EQ("Grafische Ausgabe", std::string(dlg.m_GraphicsGrid.GetItemText(0, 0)));
    EXPECT_EQ("Gleitnachweise für Wandschnitte", std::string(dlg.m_TextGrid.GetItemText(12, 0)));
    EXPECT_FALSE(::GetWindowLongA(::GetDlgItem(dialog, dlg.IDC_ALLGEMEINES), GWL_STYLE) & WS_VISIBLE);
    // Work that "Abbrechen" throws away.
    Choose(::GetDlgItem(dialog, dlg.IDC_PRESET), 3);
    ToggleCell(dlg.m_TextGrid, 3, 1);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(before, AllSwitches(data_->ausg));
  EXPECT_EQ(userBefore, AllSwitches(data_->user));
}

TEST_F(OutputDialogTest, PresetsTogglesAndOk) {
  struct Case {
    const char* name;
    std::function<void(HWND, CKesuSteuAusgabesteuerungDlg&)> work;
    std::function<void(const CKesuData&)> check;
  };
  A opened;  // the user's selection of the example, as the dialog opens
  const std::vector<Case> cases = {
      {"maximal, then benutzerdef.",
       [](HWND dialog, CKesuSteuAusgabesteuerungDlg& dlg) {
         Choose(::GetDlgItem(dialog, dlg.IDC_PRESET), 3);
         EXPECT_EQ(TextSwitches(CKesuSteuAusgabesteuerungDlg::FixedPreset(3)), Checks(dlg.m_TextGrid));
         Choose(::GetDlgItem(dialog, dlg.IDC_PRESET), 0);
         EXPECT_EQ("benutzerdef.", ComboText(::GetDlgItem(dialog, dlg.IDC_PRESET)));
         Press(dialog, IDOK);
       },
       [&](const CKesuData& d) {
         EXPECT_EQ(TextSwitches(opened), TextSwitches(d.ausg));
         EXPECT_EQ(GraphicSwitches(opened), GraphicSwitches(d.ausg));
         EXPECT_TRUE(d.steu.skizze2d);
         EXPECT_TRUE(d.steu.skizze3d);
       }},
      {"a toggle makes it the user's own",
       [](HWND dialog, CKesuSteuAusgabesteuerungDlg& dlg) {
         Choose(::GetDlgItem(dialog, dlg.IDC_PRESET), 2);
         ToggleCell(dlg.m_GraphicsGrid, 6, 1);
         EXPECT_EQ("benutzerdef.", ComboText(::GetDlgItem(dialog, dlg.IDC_PRESET)));
         // Nothing is stored before OK.
         EXPECT_EQ(0, dlg.GetWorkingCopy().ausg.listing_bodenpressung);
         Press(dialog, IDOK);
       },
       [](const CKesuData& d) {
         A expected = CKesuSteuAusgabesteuerungDlg::FixedPreset(2);
         expected.listing_bodenpressung = TRUE;
         expected.vorgabe = 0;
         EXPECT_EQ(AllSwitches(expected), AllSwitches(d.ausg));
         EXPECT_EQ(AllSwitches(expected), AllSwitches(d.user));
       }},
      {"OK with minimal",
       [](HWND dialog, CKesuSteuAusgabesteuerungDlg& dlg) {
         Choose(::GetDlgItem(dialog, dlg.IDC_PRESET), 1);
         Press(dialog, IDOK);
       },
       [&](const CKesuData& d) {
         EXPECT_EQ(AllSwitches(CKesuSteuAusgabesteuerungDlg::FixedPreset(1)), AllSwitches(d.ausg));
         EXPECT_EQ(AllSwitches(opened), AllSwitches(d.user));
         EXPECT_FALSE(d.steu.skizze2d);
         EXPECT_FALSE(d.steu.skizze3d);
         // The crack proofs are off: the load combinations drop them.
         EXPECT_FALSE(const_cast<CKesuData&>(d).GetLKData()->nachweisSchalter[3]);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load("G1");
    data_->steu.skizze2d = data_->steu.skizze3d = TRUE;
    opened = data_->user;
    Run(c.work);
    c.check(*data_);
  }
}

TEST_F(OutputDialogTest, TheRowsOfEachVariant) {
  // Text-grid rows 1 to 12 shown for G1, G2, G3.
  const std::map<std::string, std::vector<int>> hidden = {
      {"G1", {12}}, {"G2", {2, 6, 7, 9}}, {"G3", {2, 6, 7, 9, 12}}};
  for (const auto& [variant, rows] : hidden) {
    SCOPED_TRACE(variant);
    Load(variant.c_str());
    Run([&](HWND dialog, CKesuSteuAusgabesteuerungDlg& dlg) {
      for (int row = 1; row <= 12; ++row) {
        const bool isHidden = std::find(rows.begin(), rows.end(), row) != rows.end();
        EXPECT_EQ(!isHidden, dlg.m_TextGrid.IsRowVisible(row) != FALSE) << row;
      }
      for (int row = 1; row <= 6; ++row) EXPECT_TRUE(dlg.m_GraphicsGrid.IsRowVisible(row));
      if (variant != "G3") {
        EXPECT_TRUE(Render(dialog, ("controlpage_ausgabe_" + variant + ".png").c_str()));
      }
      Press(dialog, IDCANCEL);
    });
  }
}

TEST_F(OutputDialogTest, TheDataOutlivesItsWorkingCopy) {
  Load("G1");
  // A formula naming a printout variable, in a number the dialog copies.
  data_->m_Parser.AddVariable("riss\\fkt", "", "", 1.5);
  data_->riss_wand.fcteff.SetText("fkt*2");
  ASSERT_DOUBLE_EQ(3.0, data_->riss_wand.fcteff.GetValue());
  Run([](HWND dialog, CKesuSteuAusgabesteuerungDlg&) { Press(dialog, IDOK); });
  // The copy is gone; the number evaluates through the page's parser.
  data_->m_Parser.AddVariable("riss\\fkt", "", "", 2.0);
  EXPECT_DOUBLE_EQ(4.0, data_->riss_wand.fcteff.GetValue());
  EXPECT_EQ("fkt*2", std::string(data_->riss_wand.fcteff.GetText()));
  EXPECT_EQ(&data_->m_Parser, data_->riss_wand.fcteff.GetParser());
}

// ---- "Expositionsklassen" -----------------------------------------------------------------------

class ExposureDialogTest : public ControlPageTest {
 protected:
  void Run(const std::function<void(HWND dialog, CKesuExpoDlg& dlg)>& work) { RunDialog(S::IDC_EXPOSITION, work); }
  static std::vector<std::string> Titles(CSimpleGrid& grid) {
    std::vector<std::string> titles;
    for (int row = 0; row < grid.GetRowCount(); ++row) titles.emplace_back(grid.GetItemText(row, 0));
    return titles;
  }
  // The headings the grid cuts at its size: each measured in the grid's
  // font against the room between its column's grid lines.
  static std::vector<std::string> CutTitles(CSimpleGrid& grid) {
    std::vector<std::string> cut;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
      const CString title = grid.GetItemText(row, 0);
      const int margins = 2 * static_cast<int>(grid.GetCell(row, 0)->GetMargin());
      const int need = grid.GetTextExtent(row, 0, title).cx - margins, room = grid.GetColumnWidth(0) - 2;
      if (need > room) cut.push_back(std::string(title));
    }
    return cut;
  }
};

// The dialog has its laid-out size, 410 x 297 units, with the grids and the
// buttons in their places; the one heading longer than its half of a grid
// is cut and shows whole in the tip over it.
TEST_F(ExposureDialogTest, TheDialogHasItsLaidOutSizeAndACutHeadingShowsInItsTip) {
  Load("G1");
  data_->m_nNorm = 30;
  data_->m_nLaenderCode = 0;
  Run([&](HWND dialog, CKesuExpoDlg& dlg) {
    const auto units = [&](int x, int y, int width, int height) {
      return kesutest::DialogUnits(dlg, x, y, width, height);
    };
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(units(0, 0, 410, 297).Size(), client.Size());
    const std::pair<int, CRect> controls[] = {{CKesuExpoDlg::IDC_WALL_GRID, units(7, 36, 387, 100)},
                                              {CKesuExpoDlg::IDC_FOUNDATION_GRID, units(7, 166, 387, 100)},
                                              {IDCANCEL, units(7, 276, 50, 14)},
                                              {IDOK, units(164, 276, 239, 14)}};
    for (const auto& [id, place] : controls) {
      const CRect r = kesutest::ControlPlace(dlg, id);
      // Within the pixel that rounding dialog units may give.
      for (const auto& [got, laid] : {std::pair{r.left, place.left}, std::pair{r.top, place.top},
                                      std::pair{r.right, place.right}, std::pair{r.bottom, place.bottom}})
        EXPECT_LE(std::abs(got - laid), 1) << id;
    }
    const std::string longest(GetExpoGroupText(30, "xd"));
    for (CSimpleGrid* grid : {&dlg.m_WallGrid, &dlg.m_FoundationGrid})
      EXPECT_EQ(std::vector<std::string>{longest}, CutTitles(*grid));
    CSimpleGrid& g = dlg.m_WallGrid;
    int row = 0;
    while (row < g.GetRowCount() && std::string(g.GetItemText(row, 0)) != longest) ++row;
    ASSERT_LT(row, g.GetRowCount());
    EXPECT_GT(kesutest::TitleTipOver(g, row, 0).Width(), g.GetColumnWidth(0));
    EXPECT_TRUE(Render(dialog, "controlpage_expo_tip.png"));
    KesuClick(::GetDlgItem(dialog, IDCANCEL));
  });
}

TEST_F(ExposureDialogTest, TheClassGroupsOfEachCode) {
  struct Case {
    int norm, country;
    std::vector<std::string> keys;
    const char* picture;
  } const cases[] = {
      {30, 0, {"x0", "xc", "xd", "xs", "xf", "xa", "w"}, "controlpage_expo_norm30.png"},
      {30, 1, {"x0", "xc", "xd", "xs", "xf", "xa"}, nullptr},
      {1, 0, {"x0", "xc", "xd", "xs", "xf", "xa", "xm", "w"}, "controlpage_expo_norm1.png"},
      {0, 0, {"x0", "xc", "xd", "xs", "xf", "xa"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.norm << "/" << c.country);
    Load("G1");
    data_->m_nNorm = c.norm;
    data_->m_nLaenderCode = c.country;
    Run([&](HWND dialog, CKesuExpoDlg& dlg) {
      std::vector<std::string> headings;
      for (const std::string& key : c.keys) headings.emplace_back(GetExpoGroupText(c.norm, key.c_str()));
      EXPECT_EQ(headings, Titles(dlg.m_WallGrid));
      EXPECT_EQ(headings, Titles(dlg.m_FoundationGrid));
      EXPECT_EQ("Expositionsklassen Wand", std::string(dlg.m_WallGrid.m_GroupTitle));
      EXPECT_EQ("Expositionsklassen Fundament", std::string(dlg.m_FoundationGrid.m_GroupTitle));
      // Each row offers its group's classes and shows the stored one.
      CStringArray list, shown;
      GetExpoClassTexts(c.norm, "xc", &list);
      dlg.m_WallGrid.GetComboItems(1, 1, shown);
      ASSERT_EQ(list.GetSize(), shown.GetSize());
      EXPECT_EQ(data_->expo_wand.m_nXC, dlg.m_WallGrid.FindComboIndex(1, 1));
      if (c.picture != nullptr) {
        EXPECT_TRUE(Render(dialog, c.picture));
      }
      KesuClick(::GetDlgItem(dialog, IDCANCEL));
    });
  }
}

TEST_F(ExposureDialogTest, OkTakesTheMinimumValuesOver) {
  Load("G1");
  data_->expo_wand.Reset();
  data_->expo_fund.Reset();
  data_->riss_wand.stabdurchmessergeschaetzt = 0.0;
  data_->riss_fund.stabdurchmessergeschaetzt = 16.0;
  data_->beme.bedwtal.SetText("1+2");  // a formula that gives way
  Run([](HWND dialog, CKesuExpoDlg& dlg) {
    ChooseInCell(dlg.m_WallGrid, 1, 1, 1);        // XC1
    ChooseInCell(dlg.m_FoundationGrid, 2, 1, 1);  // XD1
    EXPECT_EQ("Mindestwerte gemäß der ausgewählten Expositionsklassen übernehmen",
              Text(::GetDlgItem(dialog, IDOK)));
    KesuClick(::GetDlgItem(dialog, IDOK));
  });
  EXPECT_EQ(1, data_->expo_wand.m_nXC);
  EXPECT_EQ(1, data_->expo_fund.m_nXD);
  // The wall: XC1 with the 10 mm default bar.
  EXPECT_EQ(2, data_->riss_wand.rissweite);
  EXPECT_DOUBLE_EQ(0.4, data_->wand_riss);
  EXPECT_NEAR(2.5, data_->beme.bedwtal.GetValue(), 1e-9);
  EXPECT_FALSE(data_->beme.bedwtal.IsFormula());
  EXPECT_NEAR(2.5, data_->beme.bedwberg.GetValue(), 1e-9);
  EXPECT_NEAR(2.5, data_->wand_cnom, 1e-9);
  // The foundation: XD1 and a 16 mm bar, 40 mm + 15 mm cover.
  EXPECT_NEAR(6.3, data_->beme.bedfu.GetValue(), 1e-9);
  EXPECT_NEAR(6.3, data_->beme.bedfo.GetValue(), 1e-9);
  EXPECT_NEAR(6.3, data_->fund_cnom, 1e-9);
  EXPECT_EQ(1, data_->riss_fund.rissweite);
  EXPECT_DOUBLE_EQ(0.3, data_->fund_riss);
  // The concretes found are the position's concretes now.
  EXPECT_FALSE(data_->wand_beton.IsEmpty());
  EXPECT_EQ(data_->wand_beton, data_->mate.beton_wand_spez);
  EXPECT_EQ(data_->fund_beton, data_->mate.beton_fund_spez);
  EXPECT_DOUBLE_EQ(data_->GetDefaultFctEff(data_->mate.beton_wand_gruppe, data_->wand_beton),
                   data_->riss_wand.fcteff.GetValue());
}

TEST_F(ExposureDialogTest, WithoutAQualifyingConcreteThePositionKeepsItsOwn) {
  Load("G1");
  data_->mate.beton_wand_gruppe = "Sonderbeton";
  data_->mate.beton_wand_spez = "S1";
  data_->riss_wand.fcteff.SetText("9");
  Run([](HWND dialog, CKesuExpoDlg&) { KesuClick(::GetDlgItem(dialog, IDOK)); });
  EXPECT_EQ("S1", std::string(data_->mate.beton_wand_spez));
  EXPECT_TRUE(data_->wand_beton.IsEmpty());
  // The strength of the concrete kept (unknown here: the least value).
  EXPECT_DOUBLE_EQ(data_->GetDefaultFctEff("Sonderbeton", "S1"), data_->riss_wand.fcteff.GetValue());
}

TEST_F(ExposureDialogTest, IndexesBeyondTheListsShowNothingAndCrashNothing) {
  Load("G1");
  data_->expo_wand.m_nXC = 99;
  data_->expo_fund.m_nXD = -7;
  data_->riss_wand.rissweite = 5;
  data_->riss_wand.kc = 9;
  Run([](HWND dialog, CKesuExpoDlg& dlg) {
    EXPECT_EQ("", std::string(dlg.m_WallGrid.GetComboText(1, 1)));
    KesuClick(::GetDlgItem(dialog, IDOK));
  });
  // The derived values come from the classes the grids hold.
  EXPECT_GT(data_->beme.bedwtal.GetValue(), 0.0);
  RunDialog<CKesuGebrDlg>(S::IDC_RISSE, [](HWND dialog, CKesuGebrDlg& dlg) {
    EXPECT_EQ("", std::string(dlg.m_WallGrid.GetComboText(6, 1)));
    // An unknown kind of restraint is no centric restraint.
    dlg.m_WallGrid.SetCheck(3, 1, TRUE);
    dlg.m_WallGrid.OnComboSelChanged(6, 1, 9);
    EXPECT_TRUE(dlg.m_WallGrid.IsCellReadOnly(7, 1));
    KesuClick(::GetDlgItem(dialog, IDOK));
  });
}

// The crack width the exposure classes give is the width the serviceability
// dialog shows for the requirement they set, index 0 the narrowest: XC1
// asks for 0.4 mm and XC2 or XD1 for 0.3 mm (EN 1992-1-1, Table 7.1N, for
// reinforced members).
TEST_F(ExposureDialogTest, TheCrackWidthIsTheOneTheServiceabilityDialogShows) {
  struct Case {
    int xcWall, xdFoundation;
    double wall, foundation;
  } const cases[] = {{1, 0, 0.4, 0.3}, {2, 1, 0.3, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xcWall);
    Load("G1");
    data_->expo_wand.Reset();
    data_->expo_fund.Reset();
    Run([&](HWND dialog, CKesuExpoDlg& dlg) {
      ChooseInCell(dlg.m_WallGrid, 1, 1, c.xcWall);
      if (c.xdFoundation > 0) ChooseInCell(dlg.m_FoundationGrid, 2, 1, c.xdFoundation);
      KesuClick(::GetDlgItem(dialog, IDOK));
    });
    EXPECT_DOUBLE_EQ(c.wall, data_->wand_riss);
    EXPECT_DOUBLE_EQ(c.foundation, data_->fund_riss);
    RunDialog<CKesuGebrDlg>(S::IDC_RISSE, [&](HWND dialog, CKesuGebrDlg& dlg) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f mm", c.wall);
      EXPECT_EQ(text, std::string(dlg.m_WallGrid.GetComboText(0, 1)));
      std::snprintf(text, sizeof text, "%.1f mm", c.foundation);
      EXPECT_EQ(text, std::string(dlg.m_FoundationGrid.GetComboText(0, 1)));
      // Every index means one width in both dialogs.
      CStringArray list;
      dlg.m_WallGrid.GetComboItems(0, 1, list);
      ASSERT_EQ(3, list.GetSize());
      for (int index = 0; index < 3; ++index) {
        std::snprintf(text, sizeof text, "%.1f mm", CKesuExpoDlg::CrackWidthOf(index));
        EXPECT_EQ(std::string(list[index]), text) << index;
      }
      KesuClick(::GetDlgItem(dialog, IDCANCEL));
    });
  }
}

TEST_F(ExposureDialogTest, CancelChangesNothing) {
  Load("G1");
  const CExpoKlassen wall = data_->expo_wand;
  const double cover = data_->beme.bedwtal.GetValue();
  const CString concrete = data_->mate.beton_wand_spez;
  Run([](HWND dialog, CKesuExpoDlg& dlg) {
    ChooseInCell(dlg.m_WallGrid, 2, 1, 2);
    KesuClick(::GetDlgItem(dialog, IDCANCEL));
  });
  EXPECT_EQ(wall.m_nXD, data_->expo_wand.m_nXD);
  EXPECT_EQ(wall.m_nXC, data_->expo_wand.m_nXC);
  EXPECT_DOUBLE_EQ(cover, data_->beme.bedwtal.GetValue());
  EXPECT_EQ(concrete, data_->mate.beton_wand_spez);
}

// The shipped examples store what OK stores for their classes: the axis
// distances and minimum concretes as derived (wall XC4/XF1 with 12 mm bars:
// (25 + 15 + 6) / 10 = 4.6 cm and C25/30 by the German table; foundation XC2
// with 14 mm bars: (20 + 15 + 7) / 10 = 4.2 cm and C16/20); the user then
// chose stronger concretes and larger design heights, which OK overwrites.
TEST_F(ExposureDialogTest, TheExamplesStoreWhatOkStores) {
  for (const char* variant : {"G1", "G2"}) {
    SCOPED_TRACE(variant);
    Load(variant);
    // The file as shipped; for G2, whose page has no button, the same record
    // under the first variant's dialog.
    const double wallAxis = data_->wand_cnom, foundationAxis = data_->fund_cnom;
    const CString wallConcrete = data_->wand_beton, foundationConcrete = data_->fund_beton;
    const double heights[] = {data_->beme.bedwtal.GetValue(), data_->beme.bedwberg.GetValue(),
                              data_->beme.bedfu.GetValue(), data_->beme.bedfo.GetValue()};
    data_->m_strModuleName = "G1";
    dlg_->ExchangePage(1, FALSE);
    dlg_->m_PageSteu.UpdateControlStates();
    Run([](HWND dialog, CKesuExpoDlg&) { KesuClick(::GetDlgItem(dialog, IDOK)); });
    EXPECT_NEAR(4.6, data_->wand_cnom, 1e-9);
    EXPECT_NEAR(4.2, data_->fund_cnom, 1e-9);
    EXPECT_EQ("C25/30", std::string(data_->wand_beton));
    EXPECT_EQ("C16/20", std::string(data_->fund_beton));
    EXPECT_NEAR(data_->wand_cnom, wallAxis, 1e-9);
    EXPECT_NEAR(data_->fund_cnom, foundationAxis, 1e-9);
    EXPECT_EQ(std::string(data_->wand_beton), std::string(wallConcrete));
    EXPECT_EQ(std::string(data_->fund_beton), std::string(foundationConcrete));
    if (std::string(variant) == "G1") {
      // Raised, never lowered: the design heights at least the derived ones.
      EXPECT_GE(heights[0], data_->beme.bedwtal.GetValue());
      EXPECT_GE(heights[1], data_->beme.bedwberg.GetValue());
      EXPECT_GE(heights[2], data_->beme.bedfu.GetValue());
      EXPECT_GE(heights[3], data_->beme.bedfo.GetValue());
    }
  }
}

// One derivation of the minimum concrete, whatever the country: design code
// 30 takes the German table (XF1 25, not EN's 30) with any stored country,
// and a lightweight group gets its own class, the first of its list that
// reaches the same strength.
TEST_F(ExposureDialogTest, TheMinimumConcreteOfLightweightConcreteAndOtherCountries) {
  struct Case {
    int country;
    const char* group;
    const char* concrete;
  } const cases[] = {{0, "Normalbeton", "C25/30"},
                     {1, "Normalbeton", "C25/30"},
                     {0, "Leichtbeton", "LC25/28"},
                     {2, "Leichtbeton", "LC25/28"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.country << " " << c.group);
    Load("G1");
    data_->m_nNorm = 30;
    data_->m_nLaenderCode = c.country;
    data_->mate.beton_wand_gruppe = c.group;
    Run([](HWND dialog, CKesuExpoDlg&) { KesuClick(::GetDlgItem(dialog, IDOK)); });
    EXPECT_EQ(c.concrete, std::string(data_->wand_beton));
    EXPECT_EQ(c.concrete, std::string(data_->mate.beton_wand_spez));
  }
}

// ---- "Rissesicherheitsnachweise" -------------------------------------------------------------

class CrackDialogTest : public ControlPageTest {
 protected:
  void Run(const std::function<void(HWND dialog, CKesuGebrDlg& dlg)>& work) { RunDialog(S::IDC_RISSE, work); }
  // Which of the value cells 4 to 7 are editable, as a text of 0 and 1.
  static std::string Editable(CKesuRisseGrid& grid) {
    std::string states;
    for (int row = 4; row <= 7; ++row) states += grid.IsCellReadOnly(row, 1) ? '0' : '1';
    return states;
  }
};

TEST_F(CrackDialogTest, TitlesAndRequirementsByCode) {
  struct Case {
    int norm;
    const char* first;
    std::vector<std::string> requirements;
    std::vector<int> hidden;
    const char* picture;
  } const cases[] = {
      {1, "Rechenwert der Rissbreite", {"0.2 mm", "0.3 mm", "0.4 mm"}, {}, "controlpage_risse_norm1.png"},
      {12, "Anforderung", {"normal", "erhöht", "hoch"}, {1, 5, 6, 7}, "controlpage_risse_norm12.png"},
  };
  const char* const titles[] = {nullptr,
                                "Anzahl der Stäbe bei Stabbündel (1,2,3)",
                                "Rissenachweis infolge Last",
                                "Rissenachweis infolge Zwang",
                                "geschätzter Stabdurchmesser",
                                "wirksame Zugfestigkeit fct_eff",
                                "Zwangsart",
                                "Ursache Hydratation (fct_eff wird halbiert)"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.norm);
    Load("G1");
    data_->m_nNorm = c.norm;
    Run([&](HWND dialog, CKesuGebrDlg& dlg) {
      EXPECT_EQ("Rissbreiten Wand", std::string(dlg.m_WallGrid.m_GroupTitle));
      EXPECT_EQ("Rissbreiten Fundament", std::string(dlg.m_FoundationGrid.m_GroupTitle));
      for (CKesuRisseGrid* grid : {&dlg.m_WallGrid, &dlg.m_FoundationGrid}) {
        EXPECT_EQ(c.first, std::string(grid->GetItemText(0, 0)));
        for (int row = 1; row < 8; ++row) EXPECT_EQ(titles[row], std::string(grid->GetItemText(row, 0)));
        CStringArray list;
        grid->GetComboItems(0, 1, list);
        std::vector<std::string> shown;
        for (INT_PTR i = 0; i < list.GetSize(); ++i) shown.emplace_back(list[i]);
        EXPECT_EQ(c.requirements, shown);
        for (int row = 0; row < 8; ++row) {
          const bool isHidden = std::find(c.hidden.begin(), c.hidden.end(), row) != c.hidden.end();
          EXPECT_EQ(!isHidden, grid->IsRowVisible(row) != FALSE) << row;
        }
      }
      EXPECT_TRUE(Render(dialog, c.picture));
      KesuClick(::GetDlgItem(dialog, IDCANCEL));
    });
  }
}

TEST_F(CrackDialogTest, TheRestraintRowsFollowTheCheckAndTheKind) {
  // At opening: rows 4 to 6 with the restraint check, row 7 by the kind of
  // restraint, which is applied after the check.
  struct Case {
    int zwang, kc;
    const char* editable;
  } const cases[] = {{0, 0, "0000"}, {0, 1, "0001"}, {1, 0, "1110"}, {1, 1, "1111"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zwang << "/" << c.kc);
    Load("G1");
    data_->riss_wand.zwang = c.zwang;
    data_->riss_wand.kc = c.kc;
    data_->riss_fund.zwang = c.zwang;
    data_->riss_fund.kc = c.kc;
    Run([&](HWND dialog, CKesuGebrDlg& dlg) {
      EXPECT_EQ(c.editable, Editable(dlg.m_WallGrid));
      EXPECT_EQ(c.editable, Editable(dlg.m_FoundationGrid));
      KesuClick(::GetDlgItem(dialog, IDCANCEL));
    });
  }
  // The user's steps from "check clear, centric restraint".
  Load("G1");
  data_->riss_wand.zwang = 0;
  data_->riss_wand.kc = 1;
  Run([&](HWND dialog, CKesuGebrDlg& dlg) {
    CKesuRisseGrid& grid = dlg.m_WallGrid;
    ToggleCell(grid, 3, 1);
    EXPECT_EQ("1111", Editable(grid));
    ChooseInCell(grid, 6, 1, 0);  // "Biegezwang"
    EXPECT_EQ("1110", Editable(grid));
    ToggleCell(grid, 3, 1);
    EXPECT_EQ("0000", Editable(grid));
    // Setting the check opens all four rows again, row 7 included.
    ToggleCell(grid, 3, 1);
    EXPECT_EQ("1111", Editable(grid));
    ChooseInCell(grid, 6, 1, 0);  // "Biegezwang" once more
    EXPECT_EQ("1110", Editable(grid));
    ChooseInCell(grid, 6, 1, 1);  // "zentrischer Zwang"
    EXPECT_EQ("1111", Editable(grid));
    // The foundation's grid goes its own way.
    EXPECT_EQ("0000", Editable(dlg.m_FoundationGrid));
    KesuClick(::GetDlgItem(dialog, IDCANCEL));
  });
  // The index the selection hook is handed decides row 7, not what the cell
  // happens to show (here "Biegezwang"); an index outside the list is no
  // centric restraint.
  Load("G1");
  data_->riss_wand.zwang = 1;
  data_->riss_wand.kc = 0;
  Run([&](HWND dialog, CKesuGebrDlg& dlg) {
    CKesuRisseGrid& grid = dlg.m_WallGrid;
    const struct {
      int index;
      const char* editable;
    } picks[] = {{1, "1111"}, {0, "1110"}, {1, "1111"}, {5, "1110"}};
    for (const auto& pick : picks) {
      SCOPED_TRACE(pick.index);
      grid.OnComboSelChanged(6, 1, pick.index);
      EXPECT_EQ(pick.editable, Editable(grid));
    }
    KesuClick(::GetDlgItem(dialog, IDCANCEL));
  });
}

TEST_F(CrackDialogTest, OkWritesAllSixteenFieldsAndCancelNone) {
  auto fields = [](const CKesuData::CRissValues& r) {
    return std::vector<double>{static_cast<double>(r.last),       static_cast<double>(r.zwang),
                               static_cast<double>(r.rissweite),  static_cast<double>(r.stabbuendel),
                               CDouble(r.stabdurchmessergeschaetzt).GetValue(), CDouble(r.fcteff).GetValue(),
                               static_cast<double>(r.kc),         static_cast<double>(r.hydratation)};
  };
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Abbrechen");
    Load("G1");
    data_->m_nNorm = 12;  // rows 1, 5, 6 and 7 hidden
    data_->riss_wand.zwang = 1;
    const std::vector<double> wallBefore = fields(data_->riss_wand);
    std::vector<double> wallShown, foundationShown;
    Run([&](HWND dialog, CKesuGebrDlg& dlg) {
      ChooseInCell(dlg.m_WallGrid, 0, 1, 2);      // "hoch"
      ToggleCell(dlg.m_FoundationGrid, 2, 1);     // the load proof
      // Whatever the data holds meanwhile, OK writes what the grids hold,
      // hidden rows included.
      wallShown = fields(data_->riss_wand);
      wallShown[2] = 2;
      foundationShown = fields(data_->riss_fund);
      foundationShown[0] = !foundationShown[0];
      data_->riss_wand.stabbuendel = 3;
      data_->riss_wand.hydratation = 1;
      data_->riss_fund.fcteff = 7.0;
      data_->riss_fund.kc = 1;
      KesuClick(::GetDlgItem(dialog, ok ? IDOK : IDCANCEL));
    });
    if (ok) {
      EXPECT_EQ(wallShown, fields(data_->riss_wand));
      EXPECT_EQ(foundationShown, fields(data_->riss_fund));
    } else {
      std::vector<double> wallMeanwhile = wallBefore;
      wallMeanwhile[3] = 3;
      wallMeanwhile[7] = 1;
      EXPECT_EQ(wallMeanwhile, fields(data_->riss_wand));
      EXPECT_EQ(7.0, CDouble(data_->riss_fund.fcteff).GetValue());
    }
  }
}

// ---- the page's data reaches the document -------------------------------------------------

TEST_F(ControlPageTest, InputOfThePageAndItsDialogsReachesTheSavedDocument) {
  const int doc = Load("G1");
  Click(S::IDC_NORM_DIN);
  Choose(Item(S::IDC_NWSTAND), 3);
  TypeInto(Item(S::IDC_ERHSTAND), "15");
  Click(S::IDC_BERART_CHECK);
  RunDialog<CKesuSteuAusgabesteuerungDlg>(S::IDC_AUSGABE, [](HWND dialog, CKesuSteuAusgabesteuerungDlg& dlg) {
    Choose(::GetDlgItem(dialog, dlg.IDC_PRESET), 3);
    KesuClick(::GetDlgItem(dialog, IDOK));
  });
  RunDialog<CKesuExpoDlg>(S::IDC_EXPOSITION, [](HWND dialog, CKesuExpoDlg& dlg) {
    ChooseInCell(dlg.m_WallGrid, 2, 1, 2);  // XD2
    KesuClick(::GetDlgItem(dialog, IDOK));
  });
  RunDialog<CKesuGebrDlg>(S::IDC_RISSE, [](HWND dialog, CKesuGebrDlg& dlg) {
    ToggleCell(dlg.m_FoundationGrid, 3, 1);
    KesuClick(::GetDlgItem(dialog, IDOK));
  });
  {
    // "Allgemeines" works on the page's data directly.
    KesuScopedModalHook hook([](HWND dialog) {
      EXPECT_EQ(517u, KesuGetDialogTemplateId(dialog));
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog, IDC_DLGALLG_THICKLINES)));
      KesuClick(::GetDlgItem(dialog, IDOK));
    });
    Click(S::IDC_ALLGEMEINES);
  }
  Save(doc);
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  const int info = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "info");
  EXPECT_EQ(1, VAVIR_GetInt(info, "norm"));
  EXPECT_EQ(0, VAVIR_GetInt(info, "lknorm"));
  const int steu = VAVIR_FindFirstChild(input, "steu");
  EXPECT_EQ(3, VAVIR_GetInt(steu, "nwstand"));
  EXPECT_DOUBLE_EQ(15.0, VAVIR_GetDouble(steu, "erhstand"));
  EXPECT_EQ(4, VAVIR_GetInt(steu, "berart"));
  const int ausg = VAVIR_FindFirstChild(input, "ausg");
  EXPECT_EQ(3, VAVIR_GetInt(ausg, "vorgabe"));
  EXPECT_EQ(1, VAVIR_GetInt(ausg, "listing_wasserdruck"));
  EXPECT_EQ(2, data_->expo_wand.m_nXD);
  EXPECT_EQ(1, data_->riss_fund.zwang);
  const int riss = VAVIR_FindFirstChild(input, "rissenachweis");
  EXPECT_EQ(1, VAVIR_GetInt(VAVIR_FindFirstChild(riss, "fund"), "zwang"));
}

}  // namespace
