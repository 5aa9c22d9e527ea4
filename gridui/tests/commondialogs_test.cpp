#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BrowseForFolder.h"
#include "RegSettings.h"
#include "ShortInfoDlg.h"
#include "commdlg.h"
#include "kesutest/TempTree.h"
#include "kesugdi.h"
#include "msgbox.h"
#include "texttools.h"
#include "winctrlhost.h"
#include "winhost.h"
#include "winres.h"

namespace {

// A temporary folder tree; folders made and named in Windows form.
class Folders : public kesutest::TempTree {
 public:
  std::string Make(const std::string& rel) const {
    Dir(rel);
    return Win(rel);
  }
};

std::string ItemText(HWND dialog, int id) {
  char text[1024] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Collects the window system's log while it lives.
class LogLines {
 public:
  LogLines() : previous_(KesuSetWindowLogSink([this](const std::string& line) { lines_.push_back(line); })) {}
  ~LogLines() { KesuSetWindowLogSink(std::move(previous_)); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  bool Mentions(const std::string& part) const {
    for (const std::string& line : lines_)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  std::vector<std::string> lines_;
  KesuWindowLogSink previous_;
};

// ---- CShortInfoDlg ----------------------------------------------------------------

// Records when the dialog ends as with OK.
class TimedShortInfoDlg : public CShortInfoDlg {
 public:
  DWORD closedAt = 0;
  bool closed = false;

 protected:
  void OnOK() override {
    closed = true;
    closedAt = KesuGetClock();
    CShortInfoDlg::OnOK();
  }
};

TEST(ShortInfoDlg, ShowsItsTextAndClosesItselfWhenItsTimeIsUp) {
  KesuAdvanceClock(0);  // time moves only when the test says so
  TimedShortInfoDlg dialog;
  dialog.SetInfo("Die Berechnung wurde gestartet.\nBitte warten.", 1000);
  DWORD openedAt = 0;
  bool closedEarly = true;
  std::string shown;
  INT_PTR result = 0;
  {
    KesuScopedModalHook hook([&](HWND h) {
      EXPECT_EQ(KesuGetDialogTemplateId(h), IDD_SHORTINFO);
      shown = ItemText(h, IDC_SHORTINFO_TEXT);
      openedAt = KesuGetClock();
      KesuAdvanceClock(999);
      KesuPumpMessages();
      closedEarly = dialog.closed;
      KesuAdvanceClock(1);
      KesuPumpMessages();
    });
    LogLines log;
    result = dialog.DoModal();
    EXPECT_FALSE(log.Mentions("ended with IDCANCEL"));
  }
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(shown, "Die Berechnung wurde gestartet.\nBitte warten.");
  EXPECT_FALSE(closedEarly);
  ASSERT_TRUE(dialog.closed);
  EXPECT_EQ(dialog.closedAt - openedAt, 1000u);
}

TEST(ShortInfoDlg, OkButtonClosesItEarlierAndAnotherTimerDoesNot) {
  KesuAdvanceClock(0);
  TimedShortInfoDlg dialog;
  dialog.SetInfo("kurz", 5000);
  bool closedByOtherTimer = true;
  KesuScopedModalHook hook([&](HWND h) {
    // A timer of another id leaves the dialog open.
    SetTimer(h, 1, 10, nullptr);
    KesuAdvanceClock(10);
    KesuPumpMessages();
    closedByOtherTimer = dialog.closed;
    KesuClick(GetDlgItem(h, IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_FALSE(closedByOtherTimer);
  EXPECT_TRUE(dialog.closed);
}

TEST(ShowTextDialog, ShowsTheShortInfoWindowAndReturnsWhenItHasClosed) {
  KesuAdvanceClock(0);
  std::string shown;
  UINT templateId = 0;
  bool openAfterHalf = false;
  bool openAfterAll = true;
  {
    KesuScopedModalHook hook([&](HWND h) {
      templateId = KesuGetDialogTemplateId(h);
      shown = ItemText(h, IDC_SHORTINFO_TEXT);
      KesuAdvanceClock(250);
      KesuPumpMessages();
      openAfterHalf = IsWindowVisible(h) != FALSE;
      KesuAdvanceClock(250);
      KesuPumpMessages();
      openAfterAll = IsWindow(h) && IsWindowVisible(h);
    });
    LogLines log;
    ShowTextDialog("Daten gespeichert", 500);
    EXPECT_FALSE(log.Mentions("ended with IDCANCEL"));
  }
  EXPECT_EQ(templateId, IDD_SHORTINFO);
  EXPECT_EQ(shown, "Daten gespeichert");
  EXPECT_TRUE(openAfterHalf);
  EXPECT_FALSE(openAfterAll);
}

// A negative time does not wrap to weeks: the window goes after the shortest
// timer interval (10 ms).
TEST(ShowTextDialog, NegativeTimeClosesAtOnce) {
  KesuAdvanceClock(0);
  bool openAfterPump = true;
  KesuScopedModalHook hook([&](HWND h) {
    KesuAdvanceClock(10);
    KesuPumpMessages();
    openAfterPump = IsWindow(h) && IsWindowVisible(h);
  });
  LogLines log;
  ShowTextDialog("weg", -1);
  EXPECT_FALSE(openAfterPump);
  EXPECT_FALSE(log.Mentions("ended with IDCANCEL"));
}

// ---- CBrowseForFolder and CProjectBrowser -----------------------------------------

// What a picker heard from its open dialog.
class RecordingBrowser : public CBrowseForFolder {
 public:
  explicit RecordingBrowser(LPCSTR title) : CBrowseForFolder(nullptr, nullptr, title) {}
  ~RecordingBrowser() override = default;

  mutable int inits = 0;
  mutable std::vector<std::string> selections;
  // Done when the dialog has opened.
  std::function<void(const RecordingBrowser&)> onInit;

 protected:
  void OnInit() const override {
    ++inits;
    if (onInit) onInit(*this);
  }
  void OnSelChanged(LPITEMIDLIST pidl) const override {
    char path[MAX_PATH] = {};
    SHGetPathFromIDListA(pidl, path);
    selections.push_back(path);
  }
};

TEST(BrowseForFolder, AnsweredPickerGivesTheFolderAndTellsTheCallback) {
  Folders folders;
  const std::string chosen = folders.Make("Projekte/Bürohaus");
  RecordingBrowser picker("Ordner wählen");
  std::string title;
  UINT templateId = 0;
  KesuScopedModalHook hook([&](HWND h) {
    templateId = KesuGetDialogTemplateId(h);
    title = ItemText(h, stc1);
    EXPECT_TRUE(KesuAnswerFolderDialog(h, chosen.c_str()));
  });
  ASSERT_TRUE(picker.SelectFolder());
  EXPECT_EQ(templateId, static_cast<UINT>(KESU_IDD_FOLDERDIALOG));
  EXPECT_EQ(title, "Ordner wählen");
  EXPECT_EQ(std::string(picker.GetFolder()), chosen);
  EXPECT_EQ(picker.inits, 1);
  ASSERT_FALSE(picker.selections.empty());
  EXPECT_EQ(picker.selections.back(), chosen);
}

TEST(BrowseForFolder, WhileOpenTheCallbackDrivesTheDialogAndTheSettingsStay) {
  Folders folders;
  const std::string start = folders.Make("a");
  RecordingBrowser picker("Titel");
  picker.SetFlags(BIF_STATUSTEXT);
  picker.onInit = [&](const RecordingBrowser& self) {
    self.SetStatusText("Bitte wählen");
    self.SetSelectionPath(start.c_str());
    self.EnableOK(false);
    // Settings are ignored while the dialog is open.
    const_cast<RecordingBrowser&>(self).SetTitle("anders");
    const_cast<RecordingBrowser&>(self).SetFlags(0);
  };
  std::string status;
  std::string selected;
  BOOL okEnabled = TRUE;
  KesuScopedModalHook hook([&](HWND h) {
    status = ItemText(h, stc2);
    selected = ItemText(h, edt1);
    okEnabled = IsWindowEnabled(GetDlgItem(h, IDOK));
    KesuClick(GetDlgItem(h, IDCANCEL));
  });
  EXPECT_FALSE(picker.SelectFolder());
  EXPECT_EQ(status, "Bitte wählen");
  EXPECT_EQ(selected, start);
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(std::string(picker.GetTitle()), "Titel");
  ASSERT_FALSE(picker.selections.empty());
  EXPECT_EQ(picker.selections.back(), start);
}

TEST(BrowseForFolder, AfterACancelTheSettingsWorkAgainAndTheOpenOnlyOperationsDoNothing) {
  RecordingBrowser picker("vorher");
  {
    KesuScopedModalHook hook([](HWND h) { KesuClick(GetDlgItem(h, IDCANCEL)); });
    EXPECT_FALSE(picker.SelectFolder());
  }
  picker.SetTitle("nachher");
  EXPECT_EQ(std::string(picker.GetTitle()), "nachher");
  // No dialog: nothing is sent anywhere.
  picker.EnableOK(true);
  picker.SetSelectionPath("C:\\");
  picker.SetSelectionIDList(nullptr);
  picker.SetStatusText("x");
}

TEST(BrowseForFolder, TitleFromTheStringTable) {
  ASSERT_TRUE(KesuLoadResourceText("gridui_test_strings.rc", "STRINGTABLE BEGIN 64711, \"Projektordner\" END"));
  RecordingBrowser picker("");
  EXPECT_TRUE(picker.SetTitle(64711));
  EXPECT_EQ(std::string(picker.GetTitle()), "Projektordner");
  EXPECT_FALSE(picker.SetTitle(64712));
  EXPECT_FALSE(picker.SetTitle(0));
  EXPECT_EQ(std::string(picker.GetTitle()), "Projektordner");

  class ById : public CBrowseForFolder {
   public:
    explicit ById(int id) : CBrowseForFolder(nullptr, nullptr, id) {}
  };
  EXPECT_EQ(std::string(ById(64711).GetTitle()), "Projektordner");
  EXPECT_EQ(std::string(ById(-5).GetTitle()), "");
}

TEST(MakeItemIDList, ExistingFoldersGiveTheirListOthersAMessage) {
  Folders folders;
  const std::string umlaut = folders.Make("Prüfung");
  {
    KesuScriptedMessageBoxes boxes;
    LPITEMIDLIST pidl = MakeItemIDList(umlaut.c_str());
    ASSERT_NE(pidl, nullptr);
    char path[MAX_PATH] = {};
    EXPECT_TRUE(SHGetPathFromIDListA(pidl, path));
    EXPECT_EQ(std::string(path), umlaut);
    ILFree(pidl);
    EXPECT_TRUE(boxes.Boxes().empty());
  }
  const std::string tooLong = folders.Win(std::string(300, 'x'));
  for (const std::string& bad : {folders.Win("fehlt"), tooLong, std::string("\xff\xfe")}) {
    KesuScriptedMessageBoxes boxes;
    EXPECT_EQ(MakeItemIDList(bad.c_str()), nullptr) << bad;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << bad;
    EXPECT_EQ(boxes.Boxes()[0].text, "Fehler beim Erzeugen der ItemIDList");
  }
}

TEST(ProjectBrowser, StartsAtItsRootWithABackslashAndAsksForFileSystemFolders) {
  Folders folders;
  const std::string root = folders.Make("Projekte");
  folders.Make("Projekte/Brücke");
  CProjectBrowser picker("Projektordner wählen", root.c_str());
  EXPECT_EQ(std::string(picker.GetTitle()), "Projektordner wählen");
  std::string start;
  std::string title;
  BOOL statusShown = FALSE;
  HWND owner = reinterpret_cast<HWND>(1);
  KesuScopedModalHook hook([&](HWND h) {
    start = ItemText(h, edt1);
    title = ItemText(h, stc1);
    statusShown = IsWindowVisible(GetDlgItem(h, stc2));
    owner = GetWindow(h, GW_OWNER);
    KesuAnswerFolderDialog(h, (root + "\\Brücke").c_str());
  });
  ASSERT_TRUE(picker.SelectFolder());
  EXPECT_EQ(start, root + "\\");
  EXPECT_EQ(title, "Projektordner wählen");
  EXPECT_TRUE(statusShown);
  EXPECT_EQ(owner, nullptr);  // no main window in the tests
  EXPECT_EQ(std::string(picker.GetFolder()), root + "\\Brücke");
}

TEST(ProjectBrowser, MissingRootIsReportedAndLeavesThePickerFree) {
  Folders folders;
  KesuScriptedMessageBoxes boxes;
  CProjectBrowser picker("t", folders.Win("gibtsnicht").c_str());
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "Fehler beim Erzeugen der ItemIDList");
  const std::string elsewhere = folders.Make("woanders");
  KesuScopedModalHook hook([&](HWND h) { KesuAnswerFolderDialog(h, elsewhere.c_str()); });
  ASSERT_TRUE(picker.SelectFolder());
  EXPECT_EQ(std::string(picker.GetFolder()), elsewhere);
}

TEST(ProjectBrowser, EmptyRootAsksNoItemList) {
  KesuScriptedMessageBoxes boxes;
  CProjectBrowser picker("t", "");
  EXPECT_TRUE(boxes.Boxes().empty());
}

// The settings object asks with the project-folder picker once the framework
// is linked: an answer becomes the project folder, a cancel gives the user's
// documents folder.
TEST(ProjectBrowser, SettingsAskForTheProjectFolderWithIt) {
  Folders folders;
  kesutest::ScopedEnv registry("KESU_REGISTRY", folders.Path("registry"));
  kesutest::ScopedEnv root("KESU_ROOT", folders.Path("root"));
  kesutest::ScopedEnv home("HOME", folders.Path("home"));
  folders.Dir("root");
  const std::string documents = folders.Make("home/Documents");
  const std::string chosen = folders.Make("Projekte");
  ASSERT_NE(g_pfnPickProjectFolder, nullptr);

  CRegSettings settings;
  settings.ProjectDir = folders.Win("fehlt").c_str();
  std::string title;
  {
    KesuScopedModalHook hook([&](HWND h) {
      title = ItemText(h, stc1);
      KesuAnswerFolderDialog(h, chosen.c_str());
    });
    EXPECT_EQ(std::string(settings.GetProjectDir()), chosen);
  }
  EXPECT_EQ(title, "Wählen Sie bitte das Verzeichnis, unter dem Ihre Projekte abgelegt werden sollen");
  // The folder exists now: no more questions.
  {
    int asked = 0;
    KesuScopedModalHook hook([&](HWND) { ++asked; });
    EXPECT_EQ(std::string(settings.GetProjectDir()), chosen);
    EXPECT_EQ(asked, 0);
  }

  settings.ProjectDir = folders.Win("fehlt").c_str();
  {
    KesuScopedModalHook hook([&](HWND h) { KesuClick(GetDlgItem(h, IDCANCEL)); });
    EXPECT_EQ(std::string(settings.GetProjectDir()), documents);
  }
  EXPECT_EQ(std::string(settings.ProjectDir), documents);
}

// The two windows as pictures (KESU_GRIDUI_PICTURES names a folder to keep
// them in; otherwise they go to a temporary folder).
TEST(CommonDialogPictures, ShortInfoAndPickerRender) {
  Folders folders;
  const char* keep = std::getenv("KESU_GRIDUI_PICTURES");
  const std::string dir = keep != nullptr ? std::string(keep) : folders.Root();
  const std::string projects = folders.Make("Projekte");
  folders.Make("Projekte/Brücke");
  folders.Make("Projekte/Halle");
  BOOL pickerDrawn = FALSE;
  BOOL infoDrawn = FALSE;
  {
    KesuScopedModalHook hook([&](HWND h) {
      pickerDrawn = KesuRenderWindowToPng(h, (dir + "/projectbrowser.png").c_str());
      KesuAnswerFolderDialog(h, projects.c_str());
    });
    CProjectBrowser picker("Wählen Sie bitte das Verzeichnis, unter dem Ihre Projekte abgelegt werden sollen",
                           projects.c_str());
    picker.SelectFolder();
  }
  {
    KesuScopedModalHook hook([&](HWND h) {
      infoDrawn = KesuRenderWindowToPng(h, (dir + "/shortinfo.png").c_str());
      KesuClick(GetDlgItem(h, IDOK));
    });
    ShowTextDialog("Die Daten wurden gespeichert.", 1000);
  }
  EXPECT_TRUE(pickerDrawn);
  EXPECT_TRUE(infoDrawn);
}

}  // namespace
