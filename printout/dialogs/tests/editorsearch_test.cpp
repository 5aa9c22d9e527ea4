// Searching and replacing in the editor page through its dialogs, F3 and
// Alt+F3, as the user does it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "EditorPageFixture.h"
#include "RegSettings.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "oRIXDlgSearch.h"
#include "oRIXSubData.h"
#include "winres.h"

namespace {

// Every test starts with 21 typed characters and the caret behind them. The words stand at 0
// (alpha), 6 (beta), 11 (alpha) and 17 (Beta), and the selections expected below are these
// offsets.
class EditorSearch : public pagetest::EditorPageTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, since the typing needs its editor. The pump then lets the typed
    // keys take effect before a test reads the text.
    EditorPageTest::SetUp();
    KesuTypeText("alpha beta alpha Beta");
    KesuPumpMessages();
  }
  // Start and end offset of the selection; both are equal when there is only a caret.
  std::pair<long, long> Sel() {
    long s = 0, e = 0;
    Editor().GetSel(s, e);
    return {s, e};
  }
};

TEST_F(EditorSearch, TheSearchDialogStartsAtTheTopAndF3SearchesOn) {
  // Starts at 0 so that the 1 checked after the search can only have come from the dialog.
  data_.m_oRIXData.bDirection = 0;
  bool greyed = false, enabledAfterClick = false;
  UINT shown = 0;
  {
    // The hook must stand before the button is clicked, because the dialog is modal and is
    // answered from inside that click. What it sees goes into the locals outside and is checked
    // once the dialog is gone.
    KesuScopedModalHook hook([&](HWND dlg) {
      shown = KesuGetDialogTemplateId(dlg);
      greyed = !Enabled(dlg, orixsearch::kUp) && !Enabled(dlg, orixsearch::kDown);
      KesuClick(::GetDlgItem(dlg, orixsearch::kWholeText));
      enabledAfterClick = Enabled(dlg, orixsearch::kUp) && Enabled(dlg, orixsearch::kDown);
      // The second click switches the whole-text option back on, which the search from the top
      // relies on.
      KesuClick(::GetDlgItem(dlg, orixsearch::kWholeText));
      Type(dlg, orixsearch::kSearchText, "beta");
      EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("orixdlgsearch11510.png").c_str()));
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    ClickButton(11539);
  }
  EXPECT_EQ(IDD_ORIXDLGSEARCH, shown);
  EXPECT_TRUE(greyed) << "\"Gesamter Text\" greys the direction";
  EXPECT_TRUE(enabledAfterClick);
  // The caret stood at the end; the whole text is searched from the top.
  EXPECT_EQ(std::make_pair(6L, 10L), Sel());
  EXPECT_EQ("beta", std::string(data_.m_oRIXData.searchStr));
  EXPECT_EQ(1, data_.m_oRIXData.bDirection) << "the whole text is searched downwards";

  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDOK);
  // Goes on behind the selection 6 to 10 and so reaches "Beta" at 17.
  Press(VK_F3);
  EXPECT_EQ(std::make_pair(17L, 21L), Sel()) << "without case the capital one matches";
  EXPECT_TRUE(boxes.Boxes().empty());
  // The selection now ends at 21, the end of the text. The search does not wrap round to the match
  // at 6 but reports a failure.
  Press(VK_F3);
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Suchtext nicht gefunden!", boxes.Boxes()[0].text);
}

TEST_F(EditorSearch, F3BeforeAnySearchSaysSo) {
  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDOK);
  Press(VK_F3);
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Suchtext nicht gefunden!", boxes.Boxes()[0].text);
  EXPECT_EQ("alpha beta alpha Beta", Text());
}

TEST_F(EditorSearch, ReplaceAllThenAltF3AsksForEachReplacement) {
  // Set before the dialog opens, so that the ticked case box shows the document's options being
  // loaded.
  data_.m_oRIXData.bCase = TRUE;
  {
    KesuScopedModalHook hook([&](HWND dlg) {
      EXPECT_EQ(IDD_ORIXDLGREPLACE, KesuGetDialogTemplateId(dlg));
      EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(dlg, orixsearch::kCase), BM_GETCHECK, 0, 0))
          << "the stored options are offered";
      EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(dlg, orixsearch::kWholeText), BM_GETCHECK, 0, 0));
      Type(dlg, orixsearch::kSearchText, "alpha");
      Type(dlg, orixsearch::kReplaceText, "gamma");
      // With this option one OK replaces both matches, at 0 and at 11.
      KesuClick(::GetDlgItem(dlg, orixsearch::kAll));
      EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("orixdlgreplace11511.png").c_str()));
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    ClickButton(11540);
  }
  EXPECT_EQ("gamma beta gamma Beta", Text());
  EXPECT_EQ("gamma", std::string(data_.m_oRIXData.replaceStr));

  // Alt+F3 repeats with the stored texts, one question per match.
  data_.m_oRIXData.searchStr = "beta";
  // Case must be off for the second Alt+F3 to stop at "Beta". The replacement "gamma" is still the
  // one stored by the dialog.
  data_.m_oRIXData.bCase = FALSE;
  // The caret goes to the front so that the first match is "beta" at 6.
  Editor().SetSel(0, 0);
  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDYES);
  Press(VK_F3, KESU_ALT);
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Diesen Text ersetzen?", boxes.Boxes()[0].text);
  EXPECT_EQ("gamma gamma gamma Beta", Text()) << "one match, replaced after the question";
  // "gamma" is one character longer than "beta", so the next match, "Beta", has moved from 17 to
  // 18. The box count runs on from the first question, hence 2.
  boxes.Answer(IDNO);
  Press(VK_F3, KESU_ALT);
  ASSERT_EQ(2u, boxes.Boxes().size());
  EXPECT_EQ("gamma gamma gamma Beta", Text()) << "a declined match stays";

  // Cancel stores nothing.
  KesuScopedModalHook hook([&](HWND dlg) {
    Type(dlg, orixsearch::kSearchText, "x");
    KesuClick(::GetDlgItem(dlg, IDCANCEL));
  });
  // This hook lives until the end of the test, while the first was confined to its block, so the
  // two never overlap.
  ClickButton(11540);
  EXPECT_EQ("beta", std::string(data_.m_oRIXData.searchStr));
}

// Without "Gesamter Text" both dialogs search from the caret, and the chosen
// direction is what the document keeps.
TEST_F(EditorSearch, WithoutTheWholeTextTheCaretAndTheChosenDirectionStay) {
  struct Case {
    UINT command;
    UINT dialogId;
  };
  // Both rounds share one editor and one document without a new set-up. Direction and caret are
  // therefore set again at the start of each.
  for (const Case c : {Case{11539, IDD_ORIXDLGSEARCH}, Case{11540, IDD_ORIXDLGREPLACE}}) {
    SCOPED_TRACE(c.command);
    data_.m_oRIXData.bDirection = 1;
    Editor().SetSel(21, 21);
    bool greyed = false, enabledAfterClick = false;
    UINT shown = 0;
    {
      KesuScopedModalHook hook([&](HWND dlg) {
        shown = KesuGetDialogTemplateId(dlg);
        greyed = !Enabled(dlg, orixsearch::kUp) && !Enabled(dlg, orixsearch::kDown);
        // Clicked only once here, so the whole-text option stays off when OK is pressed.
        KesuClick(::GetDlgItem(dlg, orixsearch::kWholeText));
        enabledAfterClick = Enabled(dlg, orixsearch::kUp) && Enabled(dlg, orixsearch::kDown);
        EXPECT_EQ(BST_CHECKED, ::SendMessageA(::GetDlgItem(dlg, orixsearch::kDown), BM_GETCHECK, 0, 0))
            << "the stored direction is offered";
        KesuClick(::GetDlgItem(dlg, orixsearch::kUp));
        Type(dlg, orixsearch::kSearchText, "alpha");
        KesuClick(::GetDlgItem(dlg, IDOK));
      });
      // Created anew in each round, so the count of 1 applies to that dialog alone.
      KesuScriptedMessageBoxes boxes;
      boxes.Answer(IDOK);
      ClickButton(c.command);
      // "alpha" stands at 0 and 11, both before the caret at 21. A search that jumped to the top
      // would select 0 to 5 and show no message.
      ASSERT_EQ(1u, boxes.Boxes().size()) << "nothing after the caret";
      EXPECT_EQ("Suchtext nicht gefunden!", boxes.Boxes()[0].text);
    }
    EXPECT_EQ(c.dialogId, shown);
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(enabledAfterClick);
    EXPECT_EQ(std::make_pair(21L, 21L), Sel()) << "the caret is not moved to the top";
    EXPECT_EQ(0, data_.m_oRIXData.bDirection) << "upwards is kept";
    EXPECT_EQ("alpha", std::string(data_.m_oRIXData.searchStr));
    EXPECT_EQ("alpha beta alpha Beta", Text());
  }
}

}  // namespace
