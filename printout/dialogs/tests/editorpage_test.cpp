// The editor page as the user meets it: embedded in the printout-variables
// page with the document editor on, driven with keys, clicks, the toolbars,
// their lists and the menus.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../../kesu/dialogs/tests/catalogue/CatalogueProcess.h"
#include "EditorPageFixture.h"
#include "PageDriver.h"
#include "ProgramDirs.h"
#include "VAVIR.h"
#include "kesupath.h"
#include "winctrlhost.h"
#include "winproc.h"
#include "RegSettings.h"
#include "TreloManager.h"
#include "kesugdi.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "oRIXSubData.h"
#include "winres.h"

namespace {

using pagetest::MenuHook;
using pagetest::PageHost;
using pagetest::RecordingData;

class EditorPage : public pagetest::EditorPageTest {
 protected:
  std::pair<long, long> Sel() {
    long s = 0, e = 0;
    Editor().GetSel(s, e);
    return {s, e};
  }
  CHARFORMAT2 CharAt(long pos) {
    const auto sel = Sel();
    Editor().SetSel(pos, pos + 1);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    Editor().SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    Editor().SetSel(sel.first, sel.second);
    return cf;
  }
  PARAFORMAT2 Paragraph() {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof pf;
    Editor().SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
    return pf;
  }
  // Clicks the toolbar button of the command.
  void ClickButton(CToolBar& bar, UINT id) {
    CRect rect;
    bar.GetItemRect(bar.CommandToIndex(id), &rect);
    KesuClick(bar.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
    KesuPumpMessages();
  }
  BOOL Checked(CToolBar& bar, UINT id) { return bar.GetToolBarCtrl().IsButtonChecked(static_cast<int>(id)); }
  // Selects the whole first line with the keys.
  void SelectLine() {
    Editor().SetFocus();
    KesuKeyPress(VK_HOME, KESU_CONTROL);
    KesuKeyPress(VK_END, KESU_SHIFT);
    KesuPumpMessages();
  }
  // Opens a toolbar list with a click on its button and clicks the entry in
  // the list that drops below it.
  void ChooseInList(CComboBox& combo, int index) {
    CRect rect;
    combo.GetClientRect(&rect);
    KesuClick(combo.m_hWnd, rect.Width() - 6, 8);
    KesuPumpMessages();
    ASSERT_TRUE(combo.GetDroppedState());
    CRect field;
    combo.GetWindowRect(&field);
    const int itemHeight = static_cast<int>(combo.SendMessage(CB_GETITEMHEIGHT, 0, 0));
    KesuClickAt(POINT{field.left + 20, field.bottom + 2 + index * itemHeight + itemHeight / 2});
    KesuPumpMessages();
    ASSERT_FALSE(combo.GetDroppedState());
    ASSERT_EQ(index, combo.GetCurSel());
  }
  // Right-clicks into the editor and picks the menu entry of that text.
  UINT ContextCommand(const char* text, std::function<void(const KesuMenuChoice&)> look = nullptr) {
    UINT found = 0;
    MenuHook hook([&](const KesuMenuChoice& choice) -> UINT {
      if (look) look(choice);
      found = KesuFindMenuCommand(choice.menu, text);
      return found;
    });
    KesuRightClick(Editor().m_hWnd, 200, 40);
    KesuPumpMessages();
    return found;
  }

};

TEST_F(EditorPage, IsShownInsteadOfTheGridWithItsToolbarsAndLists) {
  EXPECT_TRUE(::IsWindowVisible(Page().m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(host_->Grid().m_hWnd));
  EXPECT_TRUE(::IsWindow(Page().firstToolBar.m_hWnd));
  EXPECT_TRUE(::IsWindow(Page().secondToolBar.m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(Page().standAloneButton.m_hWnd)) << "embedded";
  EXPECT_FALSE(Page().secondToolBar.GetToolBarCtrl().IsButtonEnabled(orixcmd::kOutput));
  EXPECT_EQ(10, Page().secondToolBar.styleCombo.GetCount());
  EXPECT_EQ(13, Page().secondToolBar.heightCombo.GetCount());
  EXPECT_EQ(19, Page().secondToolBar.zoomCombo.GetCount());
  EXPECT_EQ(9, Page().secondToolBar.zoomCombo.GetCurSel()) << "100 % without a setting";
  // The editor fills the page below the toolbars.
  CRect page, editor;
  Page().GetClientRect(&page);
  Editor().GetWindowRect(&editor);
  Page().ScreenToClient(&editor);
  EXPECT_EQ(CRect(5, 50, page.right - 5, page.bottom - 5), editor);
}

TEST_F(EditorPage, KeysAndButtonsFormatTheSelectionAndTheButtonsFollow) {
  KesuTypeText("Wandhöhe h = 3.50 m");
  SelectLine();
  KesuKeyPress('F', KESU_CONTROL);  // bold
  KesuKeyPress('K', KESU_CONTROL);  // italic
  KesuPumpMessages();
  KesuKeyPress(VK_RIGHT);
  SelectLine();
  EXPECT_TRUE(Checked(Page().firstToolBar, orixcmd::kBold));
  EXPECT_TRUE(Checked(Page().firstToolBar, orixcmd::kItalic));
  EXPECT_FALSE(Checked(Page().firstToolBar, orixcmd::kUnderline));
  EXPECT_TRUE(Page().bBold);

  // The buttons: underline on, bold off, centred, formula colour.
  ClickButton(Page().firstToolBar, orixcmd::kUnderline);
  ClickButton(Page().firstToolBar, orixcmd::kBold);
  ClickButton(Page().secondToolBar, orixcmd::kAlignCentre);
  ClickButton(Page().firstToolBar, orixcmd::kFormula);
  const CHARFORMAT2 cf = CharAt(2);
  EXPECT_TRUE(cf.dwEffects & CFE_UNDERLINE);
  EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
  EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
  EXPECT_EQ(Editor().formulaColour, cf.crTextColor);
  EXPECT_EQ(PFA_CENTER, Paragraph().wAlignment);
  EXPECT_TRUE(Checked(Page().secondToolBar, orixcmd::kAlignCentre));
  EXPECT_FALSE(Checked(Page().secondToolBar, orixcmd::kAlignLeft));
  EXPECT_EQ(1, Page().iAlignment);

  // Sub- and superscript exclude each other.
  ClickButton(Page().firstToolBar, orixcmd::kSuperscript);
  EXPECT_TRUE(CharAt(2).dwEffects & CFE_SUPERSCRIPT);
  ClickButton(Page().firstToolBar, orixcmd::kSubscript);
  EXPECT_TRUE(CharAt(2).dwEffects & CFE_SUBSCRIPT);
  EXPECT_FALSE(CharAt(2).dwEffects & CFE_SUPERSCRIPT);

  // F9 takes the formula colour away again; Ctrl+Enter puts a page break.
  KesuKeyPress(VK_F9);
  EXPECT_NE(Editor().formulaColour, CharAt(2).crTextColor);
  KesuKeyPress(VK_END);
  KesuKeyPress(VK_RETURN, KESU_CONTROL);
  EXPECT_NE(std::string::npos, Text().find("[Seitenumbruch]"));
}

TEST_F(EditorPage, TheListsSetStyleHeightAndZoom) {
  KesuTypeText("Lasten");
  SelectLine();
  ChooseInList(Page().secondToolBar.styleCombo, 1);
  EXPECT_EQ(1, Page().iStyle);
  EXPECT_EQ(-2, Paragraph().sStyle);
  ChooseInList(Page().secondToolBar.heightCombo, 6);  // 12 pt
  SelectLine();
  EXPECT_EQ(240, CharAt(1).yHeight);
  CString height;
  Page().secondToolBar.heightCombo.GetWindowText(height);
  EXPECT_STREQ("12", height);

  ChooseInList(Page().secondToolBar.zoomCombo, 13);  // 120 %
  EXPECT_EQ(120, Editor().GetZoomPercent());
  // "Seitenbreite" follows the page's width.
  ChooseInList(Page().secondToolBar.zoomCombo, 0);
  auto pageWidthZoom = [&]() {
    CRect rect;
    Editor().SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return static_cast<int>(rect.Width() / 650.0 * 100.0);
  };
  EXPECT_EQ(pageWidthZoom(), Editor().GetZoomPercent());
  const int wide = Editor().GetZoomPercent();
  host_->page.MoveWindow(0, 0, 600, 300);
  EXPECT_EQ(pageWidthZoom(), Editor().GetZoomPercent());
  EXPECT_LT(Editor().GetZoomPercent(), wide);

  // Ctrl+wheel zooms the editor; the list shows the new zoom when it has
  // an entry for it and stays as it is otherwise.
  ChooseInList(Page().secondToolBar.zoomCombo, 9);
  CComboBox& zoomList = Page().secondToolBar.zoomCombo;
  bool listed = false, unlisted = false;
  for (int turn = 0; turn < 12 && !(listed && unlisted); ++turn) {
    CString before;
    zoomList.GetLBText(zoomList.GetCurSel(), before);
    KesuWheel(Editor().m_hWnd, 50, 50, 120, KESU_CONTROL);
    CString expected;
    expected.Format("%ld %%", static_cast<long>(Editor().GetZoomPercent()));
    CString shown;
    zoomList.GetLBText(zoomList.GetCurSel(), shown);
    if (zoomList.FindStringExact(-1, expected) >= 0) {
      listed = true;
      EXPECT_STREQ(expected, shown);
    } else {
      unlisted = true;
      EXPECT_STREQ(before, shown);
    }
  }
  EXPECT_TRUE(listed);
  EXPECT_TRUE(unlisted);
}

TEST_F(EditorPage, TheContextMenuFormatsInsertsVariablesAndClearsOnlyWhenConfirmed) {
  // A printout variable makes the position's parser offer it.
  data_.m_VarDef.SetEntryCount(1);
  data_.m_VarDef.SetEntryType(0, CVarDef::kVariable);
  auto* b = static_cast<CVarDef::CVarDefVariable*>(data_.m_VarDef.entries[0]);
  b->desc = "Breite a/b";
  b->varName = "bw";
  b->val = 2.0;
  data_.UpdateVariables();
  KesuTypeText("Breite ");
  Editor().SetSel(0, 6);
  const auto before = Sel();
  EXPECT_NE(0u, ContextCommand("Fett"));
  EXPECT_EQ(before, Sel()) << "the right button leaves the caret";
  EXPECT_TRUE(CharAt(1).dwEffects & CFE_BOLD);

  CStringArray lines, symbols;
  data_.m_Parser.GetVariableMenu(lines, symbols);
  ASSERT_GT(lines.GetSize(), 0);
  INT_PTR mine = -1;
  for (INT_PTR i = 0; i < symbols.GetSize(); ++i) {
    if (symbols[i] == "bw") mine = i;
  }
  ASSERT_GE(mine, 0);
  // The description's slash opens one more submenu level.
  CString line = lines[mine];
  const int slash = line.Find('/');
  ASSERT_GE(slash, 0);
  const std::string leaf(line.Mid(slash + 1));
  Editor().SetSel(7, 7);
  std::string menuPicture;
  EXPECT_NE(0u, ContextCommand(leaf.c_str(), [&](const KesuMenuChoice& choice) {
              if (choice.window) KesuRenderWindowToPng(choice.window, kesutest::PicturePath("orixsubdlg_menu.png").c_str());
            }));
  EXPECT_EQ("Breite bw", Text().substr(0, 9));

  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDNO);
  ContextCommand("Alles Löschen");
  EXPECT_EQ("Breite bw", Text().substr(0, 9));
  boxes.Answer(IDYES);
  ContextCommand("Alles Löschen");
  EXPECT_EQ(std::string::npos, Text().find("Breite"));
  EXPECT_EQ(2u, boxes.Boxes().size());
}

TEST_F(EditorPage, NumberingLineSpacingAndIndents) {
  KesuTypeText("Punkt");
  SelectLine();
  struct Choice {
    UINT button;
    const char* item;
  };
  auto choose = [&](UINT button, const char* item, std::vector<std::string>* checked = nullptr) {
    MenuHook hook([&](const KesuMenuChoice& choice) -> UINT {
      if (checked != nullptr) {
        const int count = ::GetMenuItemCount(choice.menu);
        for (int i = 0; i < count; ++i) {
          if (::GetMenuState(choice.menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) {
            char text[64] = {};
            ::GetMenuStringA(choice.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            checked->push_back(text);
          }
        }
      }
      return KesuFindMenuCommand(choice.menu, item);
    });
    ClickButton(Page().secondToolBar, button);
  };
  ClickButton(Page().secondToolBar, orixcmd::kBullets);
  EXPECT_EQ(1, Page().iNumbering);
  EXPECT_TRUE(Checked(Page().secondToolBar, orixcmd::kBullets));
  std::vector<std::string> marks;
  choose(orixcmd::kNumbering, "(A, B, C, D, ...)", &marks);
  EXPECT_EQ(std::vector<std::string>{"Keine Numerierung"}, marks) << "bullets count as no numbering";
  EXPECT_EQ(4, Paragraph().wNumbering);
  EXPECT_EQ(567, Paragraph().dxOffset);
  choose(orixcmd::kNumbering, "Keine Numerierung");
  EXPECT_EQ(0, Paragraph().wNumbering);
  EXPECT_EQ(0, Paragraph().dxOffset);

  choose(orixcmd::kLineSpacing, "2 - facher Zeilenabstand");
  EXPECT_EQ(2, Paragraph().bLineSpacingRule);
  marks.clear();
  choose(orixcmd::kLineSpacing, "", &marks);
  EXPECT_EQ(std::vector<std::string>{"2 - facher Zeilenabstand"}, marks);

  ClickButton(Page().secondToolBar, orixcmd::kIndent);
  ClickButton(Page().secondToolBar, orixcmd::kIndent);
  EXPECT_EQ(1134, Paragraph().dxStartIndent);
  for (int i = 0; i < 3; ++i) ClickButton(Page().secondToolBar, orixcmd::kOutdent);
  EXPECT_EQ(0, Paragraph().dxStartIndent) << "never below 0";
}

TEST_F(EditorPage, StoredSettingsOutOfRangeFallBack) {
  const struct {
    int zoom, symbolH, x, y;
    int shownZoom, increase, left, top;
  } cases[] = {{25, 40, -5000, 100, 9, 32, 300, 200},
               {-1, -3, 50, 60, 9, 0, 50, 60},
               {18, 5, 100000, 100000, 18, 5, 300, 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    theRegSettings.SetInt("oRIX", "iZoom", c.zoom);
    theRegSettings.SetInt("oRIX", "symbolH", c.symbolH);
    theRegSettings.SetInt("oRIX", "symbolDlgPosX", c.x);
    theRegSettings.SetInt("oRIX", "symbolDlgPosY", c.y);
    RecordingData other;
    PageHost p(&other);
    CoRIXSubDlg& page = p.page.m_editor;
    EXPECT_EQ(c.shownZoom, page.secondToolBar.zoomCombo.GetCurSel());
    page.ShowSymbolDialog();
    EXPECT_EQ(c.increase, page.symbolDlg.sizeIncrease);
    CRect rect;
    page.symbolDlg.GetWindowRect(&rect);
    EXPECT_EQ(c.left, rect.left);
    EXPECT_EQ(c.top, rect.top);
  }
}

TEST_F(EditorPage, TheInsertMenuAndTheStyleKeys) {
  KesuTypeText("Erster Absatz");
  std::vector<std::string> items;
  {
    MenuHook hook([&](const KesuMenuChoice& choice) -> UINT {
      const int count = ::GetMenuItemCount(choice.menu);
      for (int i = 0; i < count; ++i) {
        char text[64] = {};
        ::GetMenuStringA(choice.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.emplace_back(text);
      }
      return KesuFindMenuCommand(choice.menu, "Seitenumbruch");
    });
    ClickButton(Page().firstToolBar, orixcmd::kInsertMenu);
  }
  EXPECT_EQ((std::vector<std::string>{"Sonderzeichen", "Datenbank", "Dokument", "Übernahmeprotokoll", "Seitenumbruch"}),
            items);
  EXPECT_NE(std::string::npos, Text().find("[Seitenumbruch]"));
  // Alt+digit gives the paragraph its style: 0 the standard, 1 to 9 the
  // heading levels.
  const struct {
    UINT key;
    int style;
  } keys[] = {{'3', 3}, {'9', 9}, {'0', 0}};
  for (const auto& k : keys) {
    KesuKeyPress(k.key, KESU_ALT);
    EXPECT_EQ(k.style, Page().iStyle);
    EXPECT_EQ(-(k.style + 1), Paragraph().sStyle);
  }
}

TEST_F(EditorPage, TheSpecialCharacterDialogInsertsLargerSymbolsAndFollowsThePage) {
  theRegSettings.SetInt("oRIX", "symbolH", 2);
  KesuTypeText("Winkel ");
  KesuKeyPress('S', KESU_ALT);
  ASSERT_TRUE(Page().bSymbolDlgCreated);
  CoRIXDlgSymbol& dialog = Page().symbolDlg;
  EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
  EXPECT_TRUE(KesuRenderWindowToPng(dialog.m_hWnd, kesutest::PicturePath("orixdlgsymbol11513.png").c_str()));
  const int height = CharAt(0).yHeight;
  Editor().SetSel(7, 7);
  KesuClick(::GetDlgItem(dialog.m_hWnd, 11570));  // alpha
  EXPECT_EQ(std::make_pair(8L, 8L), Sel());
  EXPECT_EQ(Editor().m_hWnd, ::GetFocus());
  KesuTypeText("x");
  // The letter itself in the "Symbol" font, as a formula reads it ("alpha").
  EXPECT_EQ("Winkel ax", Text().substr(0, 9));
  const CHARFORMAT2 symbol = CharAt(7);
  EXPECT_STREQ("Symbol", symbol.szFaceName);
  EXPECT_EQ(height + 2 * 20, symbol.yHeight);
  EXPECT_STREQ("Arial", CharAt(8).szFaceName);
  EXPECT_EQ(height, CharAt(8).yHeight);
  // A sign above the letters goes in as the private-use code of its glyph.
  Editor().SetSel(9, 9);
  KesuClick(::GetDlgItem(dialog.m_hWnd, 11622));  // code 161
  EXPECT_EQ("Winkel ax\xEF\x82\xA1", Text().substr(0, 12));

  // Hidden and shown with the page while it is open; closed it stays closed.
  host_->page.ShowWindow(SW_HIDE);
  EXPECT_FALSE(::IsWindowVisible(dialog.m_hWnd));
  host_->page.ShowWindow(SW_SHOW);
  EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));
  dialog.SetFocus();
  KesuKeyPress(VK_ESCAPE);
  EXPECT_FALSE(::IsWindowVisible(dialog.m_hWnd));
  host_->page.ShowWindow(SW_HIDE);
  host_->page.ShowWindow(SW_SHOW);
  EXPECT_FALSE(::IsWindowVisible(dialog.m_hWnd));
}

TEST_F(EditorPage, ExchangeStoresTheTextEmptinessAndZoom) {
  host_->page.UpdateData(TRUE);
  EXPECT_EQ(1, data_.m_oRIXData.isEmpty);
  Editor().SetFocus();
  KesuTypeText("Text");
  ChooseInList(Page().secondToolBar.zoomCombo, 12);  // 115 %
  host_->page.UpdateData(TRUE);
  EXPECT_EQ(0, data_.m_oRIXData.isEmpty);
  int zoom = 0;
  theRegSettings.GetInt("oRIX", "iZoom", &zoom, -1);
  EXPECT_EQ(12, zoom);

  // A new page shows the stored text at the stored zoom.
  RecordingData other;
  other.m_oRIXData.text.CopyFrom(data_.m_oRIXData.text);
  PageHost second(&other);
  CString text;
  second.page.m_editor.editor.GetWindowText(text);
  EXPECT_NE(-1, text.Find("Text"));
  EXPECT_EQ(12, second.page.m_editor.secondToolBar.zoomCombo.GetCurSel());
  EXPECT_EQ(115, second.page.m_editor.editor.GetZoomPercent());
}

TEST_F(EditorPage, AConvertedListShowsItsValuesAndLeavesTheClipboardAlone) {
  data_.m_VarDef.SetEntryCount(2);
  data_.m_VarDef.SetEntryType(0, CVarDef::kHeader);
  static_cast<CVarDef::CVarDefHeader*>(data_.m_VarDef.entries[0])->title = "Abmessungen";
  data_.m_VarDef.SetEntryType(1, CVarDef::kVariable);
  auto* v = static_cast<CVarDef::CVarDefVariable*>(data_.m_VarDef.entries[1]);
  v->desc = "Höhe";
  v->varName = "h";
  v->val = 3.0;
  data_.m_oRIXData.Clear();
  data_.m_VarDef.ConvertToDocument(&data_.m_oRIXData);
  ASSERT_TRUE(data_.m_oRIXData.bRepaste);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  const char mine[] = "meins";
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, sizeof mine);
  std::memcpy(::GlobalLock(memory), mine, sizeof mine);
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_TEXT, memory);
  ::CloseClipboard();
  host_->page.UpdateData(FALSE);
  EXPECT_FALSE(data_.m_oRIXData.bRepaste);
  EXPECT_NE(std::string::npos, Text().find("Höhe")) << Text();
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE data = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(nullptr, data);
  EXPECT_STREQ("meins", static_cast<const char*>(::GlobalLock(data)));
  ::GlobalUnlock(data);
  ::CloseClipboard();
  // A line with a Greek letter below the converted list, for the picture.
  Editor().SetFocus();
  KesuKeyPress(VK_END, KESU_CONTROL);
  KesuTypeText("\nReibungswinkel ");
  KesuKeyPress('S', KESU_ALT);
  KesuClick(::GetDlgItem(Page().symbolDlg.m_hWnd, 11575));  // phi ("f")
  KesuTypeText(" = 30.0 [°]");
  Page().symbolDlg.ShowWindow(SW_HIDE);
  EXPECT_TRUE(KesuRenderWindowToPng(host_->host.m_hWnd, kesutest::PicturePath("orixsubdlg11623.png").c_str()));
}

TEST_F(EditorPage, TooltipsComeFromTheStringTableAndFitTheirBuffer) {
  // The page's answer to a tooltip's request for the tool `id`, in the
  // narrow or the wide record.
  auto ask = [this]<class Record>(Record record, UINT code, UINT_PTR id, UINT flags = 0) {
    record.hdr.hwndFrom = Page().m_hWnd;
    record.hdr.idFrom = id;
    record.hdr.code = code;
    record.uFlags = flags;
    Page().SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record));
    return record;
  };
  EXPECT_STREQ("[Strg-F] Markierung Fett", ask(TOOLTIPTEXTA{}, TTN_NEEDTEXTA, orixcmd::kBold).szText);
  TOOLTIPTEXTW wide = ask(TOOLTIPTEXTW{}, TTN_NEEDTEXTW, 40003);
  EXPECT_EQ(static_cast<WCHAR>(0xD6), wide.szText[0]);  // "Ö"
  EXPECT_EQ(static_cast<WCHAR>('f'), wide.szText[1]);
  // A tool named by its window: the style list's text, in either record.
  const auto styles = reinterpret_cast<UINT_PTR>(Page().secondToolBar.styleCombo.GetSafeHwnd());
  ASSERT_NE(0u, styles);
  EXPECT_STREQ("Formatvorlage", ask(TOOLTIPTEXTA{}, TTN_NEEDTEXTA, styles, TTF_IDISHWND).szText);
  wide = ask(TOOLTIPTEXTW{}, TTN_NEEDTEXTW, styles, TTF_IDISHWND);
  EXPECT_EQ(static_cast<WCHAR>('F'), wide.szText[0]);
  EXPECT_EQ(static_cast<WCHAR>('o'), wide.szText[1]);
  // A text longer than the buffer is cut before a character, never inside.
  std::vector<std::string> errors;
  const std::string longText(78, 'x');
  ASSERT_TRUE(KesuLoadResourceText("tip.rc", "STRINGTABLE BEGIN 11599, \"" + longText + "ää\" END", &errors));
  EXPECT_EQ(longText, std::string(ask(TOOLTIPTEXTA{}, TTN_NEEDTEXTA, 11599).szText));
}

// Text blocks, AutoText and help: files of the installation in a root of the
// test's own.
class EditorPageFiles : public EditorPage {
 protected:
  void SetUp() override {
    tree_.Dir("root/Vorlagen");
    tree_.Dir("blocks");
    EditorPage::SetUp();
  }
  void UseShippedTemplate() {
    std::filesystem::copy_file(std::string(KESU_SOURCE_DIR) + "/data/Vorlagen/VQ-oRIX Vorbelegung.csx",
                               tree_.Path("root/Vorlagen/VQ-oRIX Vorbelegung.csx"));
  }
  kesutest::ScopedEnv root_{"KESU_ROOT", tree_.Path("root")};
};

TEST_F(EditorPageFiles, ASelectionIsSavedAsATextBlock) {
  UseShippedTemplate();
  KesuTypeText("Baustein Text");
  struct Case {
    const char* name;
    bool select;
    const char* answer;   // the save dialog's file, none when empty
    bool templateThere;
    const char* message;  // the start of the message, none when empty
    bool written;
  } cases[] = {
      {"nothing selected", false, "", true, "Bitte zunächst den gewünschten Bereich markieren!", false},
      {"saved", true, "block.csx", true, "", true},
      {"into a folder that cannot be written", true, "fehlt/block.csx", true, "Die Datei '", false},
      {"without the template", true, "ohne.csx", false, "Die Vorlage für Textbausteine fehlt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.templateThere) std::filesystem::remove(tree_.Path("root/Vorlagen/VQ-oRIX Vorbelegung.csx"));
    if (c.select) {
      Editor().SetSel(0, 8);
    } else {
      Editor().SetSel(3, 3);
    }
    KesuScriptedMessageBoxes boxes;
    int dialogs = 0;
    {
      KesuScopedModalHook hook([&](HWND dlg) {
        ++dialogs;
        KesuAnswerFileDialog(dlg, tree_.Win(std::string("blocks/") + c.answer).c_str());
      });
      ContextCommand("Als Baustein speichern");
    }
    EXPECT_EQ(*c.answer != 0 ? 1 : 0, dialogs);
    if (*c.message == 0) {
      EXPECT_TRUE(boxes.Boxes().empty());
    } else {
      ASSERT_EQ(1u, boxes.Boxes().size());
      EXPECT_EQ(0u, boxes.Boxes()[0].text.rfind(c.message, 0)) << boxes.Boxes()[0].text;
    }
    const std::string file = tree_.Path(std::string("blocks/") + c.answer);
    EXPECT_EQ(c.written, *c.answer != 0 && std::filesystem::exists(file));
    if (c.written) {
      const int doc = VAVIR_OpenDoc(tree_.Win(std::string("blocks/") + c.answer).c_str());
      ASSERT_NE(0, doc);
      const int orix = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "oRIX");
      const int length = VAVIR_GetBinDataLength(orix, "rtfData");
      std::string rtf(static_cast<size_t>(length), '\0');
      VAVIR_GetBinData(orix, "rtfData", rtf.data(), length);
      VAVIR_CloseDoc(doc);
      EXPECT_NE(std::string::npos, rtf.find("Baustein"));
      EXPECT_EQ(std::string::npos, rtf.find("Text")) << "only the selection";
    }
  }
}

TEST_F(EditorPageFiles, AutoTextEntriesAndTheirTexts) {
  struct Case {
    const char* name;
    const char* file;  // none when empty
    std::vector<std::string> lines;
    const char* text;  // of "Einfügen \AutoText\Normen\EC7"
  } cases[] = {
      {"two categories",
       "<?xml version=\"1.0\"?>\n<root>\n<cat sCat=\"Normen\" _t=\"s\">\n<item title=\"EC7\" text=\"nach EC 7\" "
       "_t=\"ss\" />\n</cat>\n<cat sCat=\"Sonst\" _t=\"s\">\n<item title=\"Gruss\" text=\"Hallo\" _t=\"ss\" />\n"
       "</cat>\n</root>\n",
       {"Einfügen \\AutoText\\Normen\\EC7", "Einfügen \\AutoText\\Sonst\\Gruss"},
       "nach EC 7"},
      {"no file", "", {}, ""},
      {"a broken file", "<root><cat sCat=", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(tree_.Path("root/Vorlagen/autoText.dat"));
    if (*c.file != 0) tree_.File("root/Vorlagen/autoText.dat", c.file);
    CoRIXSubDlg page;  // opens the file once, on first use
    CStringList lines;
    page.GetAutoTextMenu(lines);
    std::vector<std::string> got;
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) got.emplace_back(lines.GetNext(pos).GetString());
    EXPECT_EQ(c.lines, got);
    EXPECT_STREQ(c.text, page.GetAutoText("Einfügen \\AutoText\\Normen\\EC7"));
    EXPECT_STREQ("", page.GetAutoText("Einfügen \\AutoText\\Normen\\fehlt"));
  }
  EXPECT_TRUE(WriteTextFile(tree_.Win("blocks/text.txt").c_str(), "Zeile 1\nZeile 2\n"));
  EXPECT_EQ("Zeile 1\r\nZeile 2\r\n", tree_.Read("blocks/text.txt")) << "text mode";
  EXPECT_FALSE(WriteTextFile(tree_.Win("fehlt/text.txt").c_str(), "x"));
}

TEST_F(EditorPageFiles, HelpOpensOnlyWhileThePageIsVisible) {
  std::vector<std::string> opened;
  KesuShellLauncher previous = KesuSetShellLauncher([&](const std::vector<std::string>& argv, const std::string&) {
    opened.push_back(argv.empty() ? std::string() : argv.back());
    return 0;
  });
  const std::string chm = KesuToNativePath(GetProgramDir() + "\\vq-orix.chm");
  const bool made = !std::filesystem::exists(chm);
  if (made) std::ofstream(chm) << "chm";
  Editor().SetFocus();
  KesuKeyPress(VK_F1);
  host_->page.ShowWindow(SW_HIDE);
  Page().SendMessage(WM_COMMAND, orixcmd::kHelp, 0);
  KesuSetShellLauncher(previous);
  if (made) std::filesystem::remove(chm);
  ASSERT_EQ(1u, opened.size());
  EXPECT_NE(std::string::npos, opened[0].find("vq-orix.chm"));
}

}  // namespace

// The page's own texts against a translation catalogue: the catalogue is
// read once per process, so the check runs in a process of its own that
// starts with it.
namespace pagetexts {

constexpr char kChildFlag[] = "KESU_EDITORPAGE_TEXTS_CHILD";

void CheckStyleList() {
  // Read now, before the page's registry of its own hides the user's
  // language.
  ASSERT_STREQ("Normal", TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "SubDlg", "Standard"));
  kesutest::TempTree tree;
  tree.Dir("registry");
  kesutest::ScopedEnv registry{"KESU_REGISTRY", tree.Path("registry")};
  theRegSettings.SetInt("", "boRIX", 1);
  {
    pagetest::RecordingData data;
    pagetest::PageHost host(&data, 900, 420);
    CComboBox& styles = host.page.m_editor.secondToolBar.styleCombo;
    ASSERT_EQ(10, styles.GetCount());
    CString text;
    styles.GetLBText(0, text);
    EXPECT_EQ(CString("Normal"), text);
    for (int level = 1; level <= 9; ++level) {
      styles.GetLBText(level, text);
      EXPECT_EQ(CString("Heading ") + CString(std::to_string(level).c_str()), text);
    }
  }
  theRegSettings.SetInt("", "boRIX", 0);
}

// Each heading level is one text of the catalogue, as in the context menu:
// a translation may place the number where its language wants it.
TEST(EditorPageTexts, StyleListEntriesAreTranslatedWhole) {
  if (std::getenv(kChildFlag) != nullptr) {
    CheckStyleList();
    return;
  }
  std::string catalogue = kesutexts::Entry("tragon_i_oRIX", "SubDlg", "Standard", "Normal");
  for (int level = 1; level <= 9; ++level) {
    const std::string german = "Überschrift " + std::to_string(level);
    catalogue += kesutexts::Entry("tragon_i_oRIX", "SubDlg", german.c_str(), "Heading " + std::to_string(level));
  }
  // The word alone has a translation of its own, which the list never shows.
  catalogue += kesutexts::Entry("tragon_i_oRIX", "SubDlg", "Überschrift", "Kapitel");
  kesutexts::RunWithCatalogue(catalogue, "EditorPageTexts.StyleListEntriesAreTranslatedWhole", kChildFlag);
}

}  // namespace pagetexts
