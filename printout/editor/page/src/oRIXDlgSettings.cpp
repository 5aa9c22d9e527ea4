/*
 * Runs the settings dialog and the macro dialog of the page, and the commands that open them. The
 * settings dialog loads and saves its check boxes itself through theRegSettings, while its start
 * page goes in and out through the page's data. The macro dialog works on copies of the file names
 * and the script, which RunSettingsCommand stores after OK. Ids that RunSearchCommand does not
 * know arrive in RunSettingsCommand, which answers FALSE if they are not its own either.
 */
#include "oRIXDlgSettings.h"

#include <filesystem>
#include <system_error>

#include "ProgramDirs.h"
#include "RegSettings.h"
#include "TreloManager.h"
#include "afxdlgs.h"
#include "DIZORADI.h"
#include "oRIXSubData.h"
#include "oRIXSubDlg.h"

namespace {

// Ties a check box to the name it is stored under, the value used when nothing is stored, and the
// dialog member that holds it.
struct Option {
  int id;
  const char* name;
  int defaultValue;
  int CoRIXDlgSettings::*member;
};
// Exchange, loading and saving all loop over this table, so a row added here takes part in all
// three.
constexpr Option kOptions[] = {
    {1007, "bGenErrors", 1, &CoRIXDlgSettings::bGenErrors},
    {1008, "bVariableOverwritten", 1, &CoRIXDlgSettings::bVariableOverwritten},
    {1009, "bUnknownVar", 1, &CoRIXDlgSettings::bUnknownVar},
    {1023, "ltCmd", 0, &CoRIXDlgSettings::ltCmd},
    {1024, "ltHide", 0, &CoRIXDlgSettings::ltHide},
};

}  // namespace

CoRIXDlgSettings::CoRIXDlgSettings(CWnd* pParent) : CDialog(IDD_ORIXDLGSETTINGS, pParent) {}

CoRIXDlgSettings::~CoRIXDlgSettings() = default;

void CoRIXDlgSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (const Option& option : kOptions) DDX_Check(pDX, option.id, this->*option.member);
  DDX_Text(pDX, 1025, startPage);
}

BOOL CoRIXDlgSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_oRIX", "DlgSettings", m_hWnd);
  for (const Option& option : kOptions) {
    theRegSettings.GetInt("oRIX", option.name, &(this->*option.member), option.defaultValue);
  }
  // The base class has already filled the controls with the members' initial values, so the loaded
  // ones have to be sent there again.
  UpdateData(FALSE);
  UpdateData(TRUE);
  EnableMessages();
  return TRUE;
}

// Works from the member and not from the check box, so UpdateData(TRUE) has to run before it. The
// two boxes are only greyed: they keep their state and are saved with the rest.
void CoRIXDlgSettings::EnableMessages() {
  for (const int id : {1008, 1009}) {
    if (CWnd* check = GetDlgItem(id)) check->EnableWindow(bGenErrors != 0);
  }
}

BOOL CoRIXDlgSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 1007 && HIWORD(wParam) == BN_CLICKED) {
    UpdateData(TRUE);
    EnableMessages();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CoRIXDlgSettings::OnOK() {
  // If the exchange fails, the dialog stays open and nothing is saved.
  if (!UpdateData(TRUE)) return;
  for (const Option& option : kOptions) theRegSettings.SetInt("oRIX", option.name, this->*option.member);
  CDialog::OnOK();
}

// ---------------------------------------------------------------------------

CoRIXDlgVBS::CoRIXDlgVBS(CWnd* pParent) : CDialog(IDD_ORIXDLGVBS, pParent) {}

CoRIXDlgVBS::~CoRIXDlgVBS() = default;

void CoRIXDlgVBS::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, 1009, zuxMacroFile);
  DDX_Text(pDX, 1010, userMacroFile);
}

BOOL CoRIXDlgVBS::OnInitDialog() {
  CDialog::OnInitDialog();
  TRELO_HWNDTranslate("ZUX Eingabe", "tragon_i_oRIX", "DlgVBS", m_hWnd);
  return TRUE;
}

BOOL CoRIXDlgVBS::OnCommand(WPARAM wParam, LPARAM lParam) {
  // OK and Cancel also arrive as BN_CLICKED; they fall through to the default branch and so reach
  // the base class.
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case 1011:
    case 1012:
      // The file names may just have been typed, and the edit below takes them from the members.
      UpdateData(TRUE);
      // Only a confirmed edit is written, so a cancel keeps the file.
      EditMacroFile(macroSession, LOWORD(wParam) == 1011 ? zuxMacroFile : userMacroFile, nullptr, -1, -1);
      return TRUE;
    case 1013:
      // A null result keeps the script as it was. Even an edited script stays in this dialog until
      // the caller stores it after OK.
      if (const char* edited = DIZORADI_EditMacro(macroSession, documentScript, "", -1, -1)) {
        documentScript = edited;
      }
      return TRUE;
    case 1014:
      ChooseUserMacroFile();
      return TRUE;
    case 1015:
      ShellOpenInProgramDir("vq-orix.chm");
      return TRUE;
    case 1016:
      ShellOpenInProgramDir("script56.chm");
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CoRIXDlgVBS::ChooseUserMacroFile() {
  UpdateData(TRUE);
  std::error_code error;
  // The current directory is noted before the file dialog runs and set again at the end, provided
  // it could be read here.
  const std::filesystem::path current = std::filesystem::current_path(error);
  const CString filter(TRELO_Translate("ZUX Eingabe", "tragon_i_oRIX", "DlgVBS", "Visual BasicScript Dateien|*.bas;*.vbs||"));
  CFileDialog dialog(TRUE, "*.bas", nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, filter, this);
  // "C:\\makros\\a.bas" gives the folder "C:\\makros"; a bare file name gives none, and the dialog
  // then picks its own start.
  const int slash = userMacroFile.ReverseFind('\\');
  const CString folder = slash >= 0 ? userMacroFile.Left(slash) : CString();
  // m_ofn keeps only the pointer, so folder has to live until DoModal returns.
  if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() == IDOK) {
    userMacroFile = dialog.GetPathName();
    UpdateData(FALSE);
  }
  if (!error) std::filesystem::current_path(current, error);
}

// ---------------------------------------------------------------------------
// The page's commands

BOOL CoRIXSubDlg::RunSettingsCommand(UINT id) {
  if (id == 40011) {
    if (pData == nullptr) return TRUE;
    CoRIXDlgSettings dialog(this);
    dialog.startPage = pData->iPage;
    if (dialog.DoModal() == IDOK) pData->iPage = dialog.startPage;
    return TRUE;
  }
  if (id == 40003) {
    if (pData == nullptr) return TRUE;
    // Until the macros load or the user gives up.
    for (;;) {
      // Each round builds a new dialog from the stored values, so after a failed load the user
      // sees the entries just made.
      CoRIXDlgVBS dialog(this);
      GetMacroFileNames(&dialog.zuxMacroFile, &dialog.userMacroFile);
      dialog.documentScript = pData->VBScript;
      dialog.macroSession = pData->session;
      // Cancel ends the loop but takes nothing back that an earlier round has stored.
      if (dialog.DoModal() != IDOK) break;
      theRegSettings.SetString("oRIX", "zuxMacroFile", dialog.zuxMacroFile);
      theRegSettings.SetString("oRIX", "userMacroFile", dialog.userMacroFile);
      pData->VBScript = dialog.documentScript;
      // LoadMacros gets neither the names nor the script as an argument, so both are stored before
      // the call.
      if (pData->LoadMacros(FALSE)) break;
    }
    return TRUE;
  }
  return FALSE;
}
