// The settings object: construction from the registry and the RTF library,
// the generic accessors, registry macros, saving and the project helpers.
#include "RegSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ExecProg.h"
#include "LogFile.h"
#include "ProgramDirs.h"
#include "Registry.h"
#include "TreloManager.h"
#include "VAVIR.h"
#include "ZODEDUR.h"
#include "afxfile.h"
#include "afxwin.h"
#include "kesufile.h"
#include "kesupath.h"
#include "shlobj.h"
#include "winsystem.h"

namespace {

constexpr LPCSTR kSuiteKey = "software\\ZUX\\Tragon2005";
constexpr LPCSTR kUserKey = "software\\ZUX\\RarovADE";

// The buffer the RTF library fills with a setting.
constexpr int kRtfSettingBuffer = 255;

// The address lines the printouts carry until the user enters their own.
constexpr LPCSTR kDefaultCustomer[5] = {"ZUX Ingenieursoftware", "Musterstraße 1", "12345 Musterstadt",
                                        "Telefon 01234 56789-0", "www.zux.example"};

constexpr LPCSTR kCustomerNames[5] = {"Customer0", "Customer1", "Customer2", "Customer3", "Customer4"};

// The number a text starts with, as "%ld" reads it, when it fits an int.
// A long is 64 bits here, so the value is checked against the int range
// instead of being cut.
bool ParseInt(LPCSTR text, int& value) {
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParseDouble(LPCSTR text, double& value) {
  char* end = nullptr;
  const double parsed = std::strtod(text, &end);
  if (end == text) return false;
  value = parsed;
  return true;
}

// `text` with its first two "%s" replaced by `first` and `second`. A
// translated message is filled this way so that a catalogue entry with other
// conversions cannot upset a printf-style call.
CString FillTwo(LPCSTR text, LPCSTR first, LPCSTR second) {
  CString result(text);
  int from = 0;
  for (LPCSTR argument : {first, second}) {
    const int at = result.Find("%s", from);
    if (at < 0) break;
    result.Delete(at, 2);
    result.Insert(at, argument);
    from = at + static_cast<int>(std::string(argument).size());
  }
  return result;
}

CString TranslateCommon(LPCSTR text) {
  return CString(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "RegSettings", text));
}

// Reads a text value into `member` only when it can be read.
void ReadText(CRegistry& reg, LPCSTR name, CString& member) {
  CString value;
  if (reg.GetString(name, value)) member = value;
}

void ReadDword(CRegistry& reg, LPCSTR name, int& member) {
  DWORD value = 0;
  if (reg.GetDword(name, value)) member = static_cast<int>(value);
}

void WriteDword(CRegistry& reg, LPCSTR name, int member) { reg.SetDword(name, static_cast<DWORD>(member)); }

// Opens `key` below HKEY_CURRENT_USER with full access, or creates it.
BOOL OpenOrCreateUserKey(CRegistry& reg, LPCSTR key) {
  if (!reg.Connect(HKEY_CURRENT_USER)) return FALSE;
  return reg.OpenKey(key, KEY_ALL_ACCESS) || reg.CreateKey(key);
}

// Calls the RTF library's setting command; the buffer holds `initial` on
// entry and the library's value on return.
CString GetRtfSetting(LPCSTR name, LPCSTR initial) {
  char buffer[kRtfSettingBuffer] = {};
  const CString start = CString(initial).Left(kRtfSettingBuffer - 1);
  std::memcpy(buffer, start.GetString(), static_cast<size_t>(start.GetLength()));
  CString command;
  command.Format("gets/%s", name);
  ZODEDUR_Command(command, buffer, kRtfSettingBuffer);
  return CString(buffer);
}

// The buffer of the RTF library's template setting in a support request.
constexpr int kSupportTemplateBuffer = 260;

// The wait cursor for as long as it lives.
class WaitCursor {
 public:
  WaitCursor() { m_target.BeginWaitCursor(); }
  ~WaitCursor() { m_target.EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  CCmdTarget m_target;
};

// Writes the lines, each followed by a line end, to a new text file.
bool WriteLines(LPCSTR path, const CStringArray& lines) {
  std::string text;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    text += lines[i].GetString();
    text += "\n";
  }
  return KesuWriteFile(KesuToNativePath(path), KesuWindowsText(text)) == 0;
}

void SetRtfSetting(LPCSTR name, const CString& value) {
  std::string text(value.GetString(), static_cast<size_t>(value.GetLength()));
  CString command;
  command.Format("sets/%s", name);
  ZODEDUR_Command(command, text.data(), 0);
}

}  // namespace

CRegSettings::CRegSettings()
    : ProjectDir("C:"),
      regRoot(kSuiteKey),
      mainWinRectX1(0),
      mainWinRectY1(0),
      mainWinRectX2(0),
      mainWinRectY2(0),
      mainSplitterPos(200),
      leftSplitterPos(540),
      leftTopSplitterPos(210),
      dispFlags(127),
      animFlag(0),
      posListCol(31),
      CreatePosWithVText(0),
      modified(0),
      bShowInfoScreen(TRUE),
      progVersion(2.42) {
  Log("CRegSettings():29");

  joinToolPath = GetProgramDir() + "\\joindoc.exe";
  Lister = joinToolPath;
  Vorlage.Format("%s\\Standard Vorlage.rtf", GetCommonDataDir().GetString());
  for (int i = 0; i < 5; ++i) Customer[i] = kDefaultCustomer[i];
  LastProject2005 = "";
  Name = "unbekannt";
  usermatdoc = "user.material.dat";
  defaultNorm = "DIN";
  Log("CRegSettings():50");

  ReadUserKey();
  Log("CRegSettings():66");

  ReadSuiteKey();
  Log("CRegSettings():86");

  ReadRtfSettings();
  Log("CRegSettings():121");

  ReadProgramVersion();
}

CRegSettings::~CRegSettings() {
  if (modified) Save();
}

void CRegSettings::Log(LPCSTR text) const { CLogFile(GetProgramRoot() + "\\startup.log").WriteLine(text); }

void CRegSettings::ReadUserKey() {
  CRegistry reg;
  if (!OpenOrCreateUserKey(reg, kUserKey)) return;
  ReadText(reg, "ProjectDir", ProjectDir);
  ReadText(reg, "LastProject2005", LastProject2005);
  ReadText(reg, "Name", Name);
  ReadText(reg, "usermatdoc", usermatdoc);
  ReadDword(reg, "CreatePosWithVText", CreatePosWithVText);
  ReadText(reg, "defaultNorm", defaultNorm);
  if (defaultNorm.IsEmpty()) defaultNorm = "DIN";
  reg.Close();
}

void CRegSettings::ReadSuiteKey() {
  CRegistry reg;
  if (!OpenOrCreateUserKey(reg, kSuiteKey)) return;
  CStringArray lru;
  if (reg.GetMultiString("projectLRU", lru)) projectLRU.Copy(lru);
  ReadDword(reg, "dispFlags", dispFlags);
  ReadDword(reg, "mainWinRectX1", mainWinRectX1);
  ReadDword(reg, "mainWinRectY1", mainWinRectY1);
  ReadDword(reg, "mainWinRectX2", mainWinRectX2);
  ReadDword(reg, "mainWinRectY2", mainWinRectY2);
  ReadDword(reg, "mainSplitterPos", mainSplitterPos);
  ReadDword(reg, "leftSplitterPos", leftSplitterPos);
  DWORD leftTop = 0;
  if (reg.GetDword("leftTopSplitterPos", leftTop)) {
    leftTopSplitterPos = static_cast<int>(leftTop);
  } else {
    // Settings from before the third splitter: its layout starts afresh.
    mainSplitterPos = 200;
    leftSplitterPos = 540;
    leftTopSplitterPos = 210;
    SetInt("", "bLeftSplitterVertical", 0);
  }
  ReadDword(reg, "animFlag", animFlag);
  ReadDword(reg, "posListCol", posListCol);
  int showInfo = 1;
  GetInt("", "bShowInfoScreen", &showInfo, 1);
  bShowInfoScreen = showInfo != 0;
  reg.Close();
}

void CRegSettings::ReadRtfSettings() {
  Lister = GetRtfSetting("Lister", "");
  for (int i = 0; i < 5; ++i) Customer[i] = GetRtfSetting(kCustomerNames[i], Customer[i]);
  Vorlage = GetRtfSetting("Vorlage", Vorlage);
}

void CRegSettings::ReadProgramVersion() {
  progVersion = 2.42;
  CString path;
  path.Format("%s\\pi\\ZevorevIvudud.pi", GetProgramRoot().GetString());
  const int doc = VAVIR_OpenDoc(path);
  if (!doc) return;
  if (const int root = VAVIR_GetRootElement(doc)) progVersion = VAVIR_GetDouble(root, "progVersion");
  VAVIR_CloseDoc(doc);
}

// ---------------------------------------------------------------------------
// Generic accessors

CString CRegSettings::KeyPath(LPCSTR section, LPCSTR root) const {
  CString key = root ? CString(root) : regRoot;
  if (section && *section) {
    key += "\\";
    key += section;
  }
  return key;
}

BOOL CRegSettings::OpenOrCreate(CRegistry& reg, const CString& key, LPCSTR name) {
  if (OpenOrCreateUserKey(reg, key)) return TRUE;
  const CString message = FillTwo(TranslateCommon("Fehler beim Anlegen des Registry-Schlüssels '%s' in '%s'"),
                                  name ? name : "", key);
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

void CRegSettings::GetInt(LPCSTR section, LPCSTR name, int* value, int defaultValue) {
  if (!value) return;
  *value = defaultValue;
  CString text;
  GetString(section, name, &text, "");
  int parsed = 0;
  if (ParseInt(text, parsed)) *value = parsed;
}

void CRegSettings::GetDouble(LPCSTR section, LPCSTR name, double* value, double defaultValue) {
  if (!value) return;
  *value = defaultValue;
  CString text;
  GetString(section, name, &text, "");
  double parsed = 0.0;
  if (ParseDouble(text, parsed)) *value = parsed;
}

void CRegSettings::GetString(LPCSTR section, LPCSTR name, CString* value, LPCSTR defaultValue, LPCSTR root) {
  if (!value) return;
  *value = defaultValue;
  if (!name) return;
  CRegistry reg;
  if (!reg.Connect(HKEY_CURRENT_USER) || !reg.OpenKey(KeyPath(section, root), KEY_ALL_ACCESS)) return;
  CString stored;
  if (reg.GetString(name, stored)) *value = stored;
}

void CRegSettings::SetInt(LPCSTR section, LPCSTR name, int value) {
  CString text;
  text.Format("%d", value);
  SetString(section, name, text);
}

void CRegSettings::SetDouble(LPCSTR section, LPCSTR name, double value) {
  CString text;
  text.Format("%lg", value);
  SetString(section, name, text);
}

void CRegSettings::SetString(LPCSTR section, LPCSTR name, LPCSTR value, LPCSTR root) {
  if (!name) return;
  CRegistry reg;
  if (!OpenOrCreate(reg, KeyPath(section, root), name)) return;
  reg.SetString(name, value ? value : "");
}

// ---------------------------------------------------------------------------
// Registry macros

void CRegSettings::ExpandRegistryMacro(CString& path) {
  const int start = path.Find("[$");
  if (start < 0) return;
  const int end = path.Find(']', start + 2);
  if (end < 0) return;  // an unclosed macro is no macro

  CString macro = path.Mid(start + 2, end - start - 2);
  const HKEY root = macro.Find("HLM\\") >= 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  macro.Replace("HLM\\", "");
  macro.Replace("HCU\\", "");

  const int slash = macro.ReverseFind('\\');
  const CString key = slash >= 0 ? macro.Left(slash) : CString();
  const CString name = slash >= 0 ? macro.Mid(slash + 1) : macro;
  CString text;
  CRegistry reg;
  if (reg.Connect(root) && reg.OpenKey(key, KEY_READ)) reg.GetString(name, text);

  path = path.Left(start) + text + path.Mid(end + 1);
}

// ---------------------------------------------------------------------------
// Saving

void CRegSettings::Save() {
  {
    CRegistry reg;
    if (reg.Connect(HKEY_CURRENT_USER) && reg.OpenKey(kUserKey, KEY_ALL_ACCESS)) {
      reg.SetString("ProjectDir", ProjectDir);
      reg.SetString("LastProject2005", LastProject2005);
      reg.SetString("Name", Name);
      reg.SetString("defaultNorm", defaultNorm);
      WriteDword(reg, "CreatePosWithVText", CreatePosWithVText);
    }
  }
  {
    CRegistry reg;
    if (reg.Connect(HKEY_CURRENT_USER) && reg.OpenKey(kSuiteKey, KEY_ALL_ACCESS)) {
      WriteDword(reg, "dispFlags", dispFlags);
      reg.SetMultiString("projectLRU", projectLRU);
      WriteDword(reg, "mainWinRectX1", mainWinRectX1);
      WriteDword(reg, "mainWinRectY1", mainWinRectY1);
      WriteDword(reg, "mainWinRectX2", mainWinRectX2);
      WriteDword(reg, "mainWinRectY2", mainWinRectY2);
      WriteDword(reg, "mainSplitterPos", mainSplitterPos);
      WriteDword(reg, "leftSplitterPos", leftSplitterPos);
      WriteDword(reg, "leftTopSplitterPos", leftTopSplitterPos);
      WriteDword(reg, "animFlag", animFlag);
      WriteDword(reg, "posListCol", posListCol);
    }
  }
  SetInt("", "bShowInfoScreen", bShowInfoScreen ? 1 : 0);

  SetRtfSetting("Lister", Lister);
  for (int i = 0; i < 5; ++i) SetRtfSetting(kCustomerNames[i], Customer[i]);
  SetRtfSetting("Vorlage", Vorlage);
}

// ---------------------------------------------------------------------------
// Projects

void CRegSettings::AddToMRU(LPCSTR path) {
  const CString entry(path);
  if (projectLRU.IsEmpty()) {
    projectLRU.Add(entry);
    return;
  }
  projectLRU.InsertAt(0, entry);
  for (INT_PTR i = projectLRU.GetSize() - 1; i > 0; --i) {
    if (projectLRU[i].CompareNoCase(entry) == 0) projectLRU.RemoveAt(i);
  }
}

int CRegSettings::GetMRUList(CStringArray& list) const {
  list.Copy(projectLRU);
  return static_cast<int>(list.GetSize());
}

void CRegSettings::MakeProjectPath(CString& name) const { name = ProjectDir + "\\" + name; }

BOOL CRegSettings::StripProjectDir(CString& path) const {
  CString dir = ProjectDir;
  while (!dir.IsEmpty() && dir[dir.GetLength() - 1] == '\\') dir = dir.Left(dir.GetLength() - 1);
  if (dir.IsEmpty() || path.GetLength() < dir.GetLength()) return FALSE;
  if (path.Left(dir.GetLength()).CompareNoCase(dir) != 0) return FALSE;
  // "C:\Proj" is no prefix of "C:\Projekte\a.csx": the folder must end there.
  if (path.GetLength() > dir.GetLength() && path[dir.GetLength()] != '\\') return FALSE;
  path = path.Mid(dir.GetLength() + 1);
  return TRUE;
}

ProjectFolderPickerProc g_pfnPickProjectFolder = nullptr;

namespace {

bool IsExistingFolder(const CString& path) {
  if (path.IsEmpty()) return false;
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

CString CRegSettings::GetProjectDir() {
  if (!IsExistingFolder(ProjectDir)) {
    CRegistry reg;
    if (reg.Connect(HKEY_LOCAL_MACHINE) && reg.OpenKey(kUserKey, KEY_READ)) ReadText(reg, "ProjectDir", ProjectDir);
  }
  if (IsExistingFolder(ProjectDir)) return ProjectDir;

  const CString title =
      TranslateCommon("Wählen Sie bitte das Verzeichnis, unter dem Ihre Projekte abgelegt werden sollen");
  CString chosen;
  if (g_pfnPickProjectFolder != nullptr && g_pfnPickProjectFolder(title, &chosen)) {
    ProjectDir = chosen;
  } else {
    char documents[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents)))
      ProjectDir = documents;
  }
  return ProjectDir;
}

void CRegSettings::GetSupportFiles(CStringArray& list) {
  char templateName[kSupportTemplateBuffer] = {};
  ZODEDUR_Command("gets/vorlage", templateName, kSupportTemplateBuffer);
  templateName[kSupportTemplateBuffer - 1] = '\0';
  list.Add(templateName);
  list.Add(usermatdoc);
  CString profile;
  GetString("", "userProfil", &profile, GetProgramRoot() + "\\userProfil.bxw", "Software\\ZUX\\RarovAde");
  list.Add(profile);

  int addInfo = 1;
  GetInt("", "bAddInfo", &addInfo, 1);
  if (!addInfo) return;

  AfxMessageBox(TranslateCommon("Es werden zunächst einige Systeminformationen ermittelt.\nDies kann einen Moment dauern."),
                MB_OK | MB_ICONINFORMATION);
  WaitCursor wait;
  // The exports are waited for, so that the files are complete when the
  // list is used.
  RunProgramAndWait("regedit.exe /e localMachine.reg HKEY_LOCAL_MACHINE\\SOFTWARE\\ZUX", SW_HIDE);
  list.Add("localMachine.reg");
  RunProgramAndWait("regedit.exe /e currentUser.reg HKEY_CURRENT_USER\\SOFTWARE\\ZUX", SW_HIDE);
  list.Add("currentUser.reg");

  char windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
  if (length > 0 && length < MAX_PATH) list.Add(CString(windows) + "\\zux.ini");

  CStringArray files;
  ListFolderFiles(GetProgramRoot(), files);
  if (WriteLines("version.dat", files)) list.Add("version.dat");
}

CString CRegSettings::GetDefaultMacroFile(LPCSTR fileName) {
  CString root = GetProgramRoot();
  if (root.IsEmpty() || root[root.GetLength() - 1] != '\\') root += "\\";
  return root + fileName;
}

void ListFolderFiles(LPCSTR folder, CStringArray& list) {
  const CString base(folder);
  list.Add(base);
  CStringArray subFolders;
  CFileFind find;
  BOOL more = find.FindFile(base + "\\*.*");
  while (more) {
    more = find.FindNextFile();
    if (find.IsDots()) continue;
    if (find.IsDirectory()) {
      subFolders.Add(find.GetFilePath());
      continue;
    }
    CTime modified;
    CString stamp;
    if (find.GetLastWriteTime(modified)) stamp = modified.Format("%d/%m/%y %H:%M:%S");
    CString size;
    size.Format("%llu", static_cast<unsigned long long>(find.GetLength()));
    CString line;
    line.Format("\t%-18s%9s %s", stamp.GetString(), size.GetString(), find.GetFileName().GetString());
    list.Add(line);
  }
  find.Close();
  for (INT_PTR i = 0; i < subFolders.GetSize(); ++i) ListFolderFiles(subFolders[i], list);
}
