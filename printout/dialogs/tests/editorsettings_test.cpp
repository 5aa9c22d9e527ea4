// The editor page's settings and macro dialogs, opened from its toolbars and
// answered as the user does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EditorPageFixture.h"
#include "RegSettings.h"
#include "dizoradihost.h"
#include "kesutest/Pictures.h"
#include "kesutest/TempTree.h"
#include "msgbox.h"
#include "oRIXDlgSettings.h"
#include "oRIXSubData.h"
#include "winres.h"

namespace {

using EditorSettings = pagetest::EditorPageTest;

TEST_F(EditorSettings, TheSettingsGreyTheMessagesAndStoreTheStartPageInTheDocument) {
  // The document starts with page 1, so the dialog must show "1" and the later 3 must come from
  // its OK.
  data_.m_oRIXData.iPage = 1;
  theRegSettings.SetInt("oRIX", "bUnknownVar", 0);
  bool enabledFirst = false, greyedAfterClick = false;
  std::string caption;
  // The answer has to be ready before the dialog opens, because the message about the bad page
  // appears while the hook is still running.
  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDOK);
  {
    KesuScopedModalHook hook([&](HWND dlg) {
      caption = Caption(dlg);
      enabledFirst = Enabled(dlg, 1008) && Enabled(dlg, 1009);
      EXPECT_EQ("1", ItemText(dlg, 1025));
      KesuClick(::GetDlgItem(dlg, 1007));
      greyedAfterClick = !Enabled(dlg, 1008) && !Enabled(dlg, 1009);
      KesuClick(::GetDlgItem(dlg, 1024));
      Type(dlg, 1025, "drei");
      KesuClick(::GetDlgItem(dlg, IDOK));
      EXPECT_TRUE(::IsWindowVisible(dlg)) << "a page that is no number keeps the dialog open";
      // The same dialog is still open after the refused OK, so the hook simply corrects the page
      // and confirms again.
      Type(dlg, 1025, "3");
      EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("orixdlgsettings103.png").c_str()));
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    ClickButton(40011);
  }
  EXPECT_EQ("VQ-oRIX Einstellungen", caption);
  EXPECT_TRUE(enabledFirst);
  EXPECT_TRUE(greyedAfterClick);
  // One message for "drei" and none for "3".
  EXPECT_EQ(1u, boxes.Boxes().size()) << "the data-exchange message";
  EXPECT_EQ(3, data_.m_oRIXData.iPage);
  const struct {
    const char* name;
    int expected;
  } stored[] = {{"bGenErrors", 0}, {"bVariableOverwritten", 1}, {"bUnknownVar", 0}, {"ltCmd", 0}, {"ltHide", 1}};
  for (const auto& s : stored) {
    // -1 is also the default of the read, so an entry that was never written fails instead of
    // passing for a 0.
    int value = -1;
    theRegSettings.GetInt("oRIX", s.name, &value, -1);
    EXPECT_EQ(s.expected, value) << s.name;
  }

  // Cancel keeps everything.
  KesuScopedModalHook hook([&](HWND dlg) {
    KesuClick(::GetDlgItem(dlg, 1024));
    // A page other than the stored 3, so that a Cancel which stored it would show.
    Type(dlg, 1025, "9");
    KesuClick(::GetDlgItem(dlg, IDCANCEL));
  });
  ClickButton(40011);
  EXPECT_EQ(3, data_.m_oRIXData.iPage);
  int hide = -1;
  theRegSettings.GetInt("oRIX", "ltHide", &hide, -1);
  EXPECT_EQ(1, hide);
}

TEST_F(EditorSettings, TheDocumentScriptIsEditedUntilItLoadsAndItsFunctionServesFormulas) {
  // One hook answers both kinds of dialog and tells them apart by caption; this list records the
  // order in which they came up.
  std::vector<std::string> seen;
  std::string zuxFile, userFile, errorShown;
  int macroDialogs = 0, editors = 0;
  {
    KesuScopedModalHook hook([&](HWND dlg) {
      if (Caption(dlg) == "Makro bearbeiten") {
        ++editors;
        seen.push_back("editor");
        // The first text lacks the right operand of "x *" in its second line and cannot load. The
        // second round reads the reported error before it puts in the corrected script.
        if (editors == 1) {
          ::SetDlgItemTextA(dlg, DIZORADI_IDC_TEXT, "Function Dbl(x)\r\n  Dbl = x *\r\nEnd Function\r\n");
        } else {
          errorShown = ItemText(dlg, DIZORADI_IDC_ERROR);
          ::SetDlgItemTextA(dlg, DIZORADI_IDC_TEXT, "Function Dbl(x)\r\n  Dbl = x * 2\r\nEnd Function\r\n");
        }
        KesuClick(::GetDlgItem(dlg, IDOK));
        return;
      }
      ++macroDialogs;
      seen.push_back(Caption(dlg));
      // Only the first macro dialog asks for the editor through 1013. When the dialog returns
      // after the correction it is just confirmed, otherwise the editor would open once more.
      if (macroDialogs == 1) {
        zuxFile = ItemText(dlg, 1009);
        userFile = ItemText(dlg, 1010);
        KesuClick(::GetDlgItem(dlg, 1013));
        EXPECT_TRUE(KesuRenderWindowToPng(dlg, kesutest::PicturePath("orixdlgvbs104.png").c_str()));
      }
      KesuClick(::GetDlgItem(dlg, IDOK));
    });
    ClickButton(40003);
  }
  // The faulty script brings the editor back at its error, then the dialog.
  EXPECT_EQ((std::vector<std::string>{"Visual Basic Scripting", "editor", "editor", "Visual Basic Scripting"}), seen);
  EXPECT_NE(std::string::npos, errorShown.find("Zeile 2")) << errorShown;
  EXPECT_NE(std::string::npos, zuxFile.find("VBScriptZUX.bas")) << zuxFile;
  EXPECT_NE(std::string::npos, userFile.find("VBScriptUSER.bas")) << userFile;
  CString stored;
  theRegSettings.GetString("oRIX", "userMacroFile", &stored, "");
  // The test never changes the path, so OK must have stored the one the dialog offered.
  EXPECT_EQ(userFile, std::string(stored));
  // Find gives -1 when the text is absent. Only the corrected script contains "x * 2".
  EXPECT_NE(-1, data_.m_oRIXData.VBScript.Find("x * 2"));

  // Keys go to the window with the focus, which the dialogs had taken.
  Editor().SetFocus();
  KesuKeyPress(VK_F9);
  // Typed with the result 0.00, so the 8.00 found after F5 must have been calculated: Dbl(4) is 4
  // * 2.
  KesuTypeText("y = @Dbl(4) = 0.00");
  KesuKeyPress(VK_F9);
  KesuKeyPress(VK_F5);
  KesuPumpMessages();
  EXPECT_NE(std::string::npos, Text().find("y = @Dbl(4) = 8.00")) << Text();
}

TEST_F(EditorSettings, CancelInTheMacroDialogEndsTheLoop) {
  // This script cannot load. If Cancel still tried to load it, further dialogs would follow and
  // the count would exceed 1.
  data_.m_oRIXData.VBScript = "Function Bad(\r\n";
  int shown = 0;
  KesuScopedModalHook hook([&](HWND dlg) {
    ++shown;
    KesuClick(::GetDlgItem(dlg, IDCANCEL));
  });
  ClickButton(40003);
  EXPECT_EQ(1, shown);
  EXPECT_EQ("Function Bad(\r\n", std::string(data_.m_oRIXData.VBScript));
}

TEST_F(EditorSettings, AMacroFileIsWrittenOnlyWhenItsEditIsConfirmed) {
  // The file does not exist yet; the first round depends on that.
  const std::string file = tree_.Path("eigene.bas");
  theRegSettings.SetString("oRIX", "userMacroFile", file.c_str());
  // Cancel has to come first, because the file written after OK would still be there and spoil the
  // check for its absence.
  for (const int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    KesuScopedModalHook hook([&](HWND dlg) {
      if (Caption(dlg) == "Makro bearbeiten") {
        ::SetDlgItemTextA(dlg, DIZORADI_IDC_TEXT, "Function Neu()\r\n  Neu = 1\r\nEnd Function\r\n");
        KesuClick(::GetDlgItem(dlg, answer));
        return;
      }
      KesuClick(::GetDlgItem(dlg, 1012));
      // The macro dialog itself is cancelled in both rounds, so the file can only come from
      // confirming the edit.
      KesuClick(::GetDlgItem(dlg, IDCANCEL));
    });
    ClickButton(40003);
    EXPECT_EQ(answer == IDOK, tree_.Exists("eigene.bas"));
  }
}

}  // namespace
