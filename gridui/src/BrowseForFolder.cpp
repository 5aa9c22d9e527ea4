/*
 * Wraps the shell's folder dialog in a class, adds a picker for project folders and registers that
 * picker for the settings object. The constructors and setters fill one BROWSEINFO structure,
 * which SelectFolder passes to the shell in a blocking call. During that call the shell reports to
 * BrowseCallback, which finds the object through lParam, stores the window handle and calls the
 * hooks. That handle decides what works: the setters act only while no dialog is open, the
 * message-sending methods only while one is.
 */
#include "BrowseForFolder.h"

#include <cstring>
#include <cwchar>

#include "RegSettings.h"
#include "TreloManager.h"

namespace {

// UTF-8 into the wide characters of the shell, into a buffer of MAX_PATH.
// FALSE for a text that is no UTF-8 or does not fit, so that a cut path
// never names another folder.
bool ToWide(LPCSTR text, wchar_t (&out)[MAX_PATH]) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  size_t n = 0;
  while (*p != 0) {
    // The lead byte gives the length and the first payload bits, each following byte adds six
    // more. For C3 BC, c starts as 3 with one byte to come and ends as (3 << 6) | 3C = FC, the
    // letter ü.
    uint32_t c = *p;
    int more = 0;
    if (c < 0x80) {
      more = 0;
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F, more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F, more = 2;
    } else if ((c & 0xF8) == 0xF0) {
      c &= 0x07, more = 3;
    } else {
      return false;
    }
    ++p;
    for (int i = 0; i < more; ++i, ++p) {
      // The terminating zero fails this test too, so a sequence cut off at the end of the text is
      // refused before anything past it is read.
      if ((*p & 0xC0) != 0x80) return false;
      c = (c << 6) | (*p & 0x3F);
    }
    if (n + 1 >= MAX_PATH) return false;
    out[n++] = static_cast<wchar_t>(c);
  }
  out[n] = L'\0';
  return true;
}

}  // namespace

// ---- CBrowseForFolder ---------------------------------------------------------

CBrowseForFolder::CBrowseForFolder(HWND hParent, LPCITEMIDLIST pidlRoot, LPCSTR title)
    : m_bi{}, m_displayName{}, m_hwnd(nullptr) {
  m_bi.hwndOwner = hParent;
  m_bi.pidlRoot = pidlRoot;
  m_bi.pszDisplayName = m_displayName;
  m_bi.ulFlags = 0;
  m_bi.lpfn = &CBrowseForFolder::BrowseCallback;
  // The shell hands this value back as the last argument of BrowseCallback, which is static and
  // has no other way to the object.
  m_bi.lParam = reinterpret_cast<LPARAM>(this);
  SetTitle(title);
}

CBrowseForFolder::CBrowseForFolder(HWND hParent, LPCITEMIDLIST pidlRoot, int titleId)
    : CBrowseForFolder(hParent, pidlRoot, "") {
  if (titleId > 0) SetTitle(titleId);
}

CBrowseForFolder::~CBrowseForFolder() = default;

void CBrowseForFolder::SetTitle(LPCSTR title) {
  if (IsOpen()) return;
  m_title = title != nullptr ? title : "";
  // The structure holds only a pointer into m_title, so it has to be set again whenever the string
  // changes.
  m_bi.lpszTitle = m_title;
}

BOOL CBrowseForFolder::SetTitle(int titleId) {
  if (IsOpen()) return FALSE;
  CString title;
  if (titleId <= 0 || !title.LoadString(static_cast<UINT>(titleId))) return FALSE;
  SetTitle(title);
  return TRUE;
}

void CBrowseForFolder::SetFlags(UINT flags) {
  if (!IsOpen()) m_bi.ulFlags = flags;
}

void CBrowseForFolder::SetOwner(HWND hwndOwner) {
  if (!IsOpen()) m_bi.hwndOwner = hwndOwner;
}

// Only the pointer is kept: the list must stay alive until SelectFolder has returned.
void CBrowseForFolder::SetRoot(LPCITEMIDLIST pidlRoot) {
  if (!IsOpen()) m_bi.pidlRoot = pidlRoot;
}

CString CBrowseForFolder::GetFolder() const { return CString(m_displayName); }

CString CBrowseForFolder::GetTitle() const { return m_title; }

BOOL CBrowseForFolder::SelectFolder() {
  LPITEMIDLIST pidl = SHBrowseForFolderA(&m_bi);
  BOOL result = FALSE;
  if (pidl != nullptr) {
    m_folder.Empty();
    if (SHGetPathFromIDListA(pidl, m_displayName)) m_folder = m_displayName;
    result = TRUE;
    LPMALLOC malloc = nullptr;
    // The shell allocated the list, so it goes back through the shell's allocator, not through
    // delete or free.
    if (SUCCEEDED(SHGetMalloc(&malloc)) && malloc != nullptr) {
      malloc->Free(pidl);
      malloc->Release();
    }
  }
  // Closed however it ended, so that the setters work again after a cancel.
  m_hwnd = nullptr;
  return result;
}

void CBrowseForFolder::OnInit() const {}

void CBrowseForFolder::OnSelChanged(LPITEMIDLIST) const {}

void CBrowseForFolder::EnableOK(bool enable) const {
  if (IsOpen()) ::SendMessageA(m_hwnd, BFFM_ENABLEOK, 0, enable ? 1 : 0);
}

void CBrowseForFolder::SetSelectionPath(LPCSTR path) const {
  if (IsOpen()) ::SendMessageA(m_hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(path));
}

void CBrowseForFolder::SetSelectionIDList(LPCITEMIDLIST pidl) const {
  if (IsOpen()) ::SendMessageA(m_hwnd, BFFM_SETSELECTION, FALSE, reinterpret_cast<LPARAM>(pidl));
}

void CBrowseForFolder::SetStatusText(LPCSTR text) const {
  if (IsOpen()) ::SendMessageA(m_hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int CALLBACK CBrowseForFolder::BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
  auto* self = reinterpret_cast<CBrowseForFolder*>(data);
  if (self == nullptr) return 0;
  // Stored on each message and before the hooks run, so that an override of OnInit can already
  // call SetSelectionPath or EnableOK.
  self->m_hwnd = hwnd;
  if (message == BFFM_INITIALIZED) {
    self->OnInit();
  } else if (message == BFFM_SELCHANGED) {
    self->OnSelChanged(reinterpret_cast<LPITEMIDLIST>(lParam));
  }
  return 0;
}

// The caller owns the list and frees it with the shell's allocator, as ~CProjectBrowser does. A
// path that is null, cannot be converted or is not parsed brings up a message box and gives null.
LPITEMIDLIST MakeItemIDList(LPCSTR path) {
  LPSHELLFOLDER desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || desktop == nullptr) return nullptr;
  LPITEMIDLIST pidl = nullptr;
  wchar_t wide[MAX_PATH];
  ULONG eaten = 0;
  if (path == nullptr || !ToWide(path, wide) ||
      FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide, &eaten, &pidl, nullptr))) {
    pidl = nullptr;
    AfxMessageBox(TRELO_Translate("ZUX Eingabe", "tragon_i_common", "BrowseForFolder",
                                  "Fehler beim Erzeugen der ItemIDList"),
                  MB_OK | MB_ICONSTOP);
  }
  desktop->Release();
  return pidl;
}

// ---- CProjectBrowser ----------------------------------------------------------

CProjectBrowser::CProjectBrowser(LPCSTR title, LPCSTR rootFolder)
    : CBrowseForFolder(nullptr, nullptr, ""), m_root(nullptr) {
  CString root(rootFolder != nullptr ? rootFolder : "");
  if (!root.IsEmpty() && root.Right(1) != "\\") root += "\\";
  m_projectTitle = title != nullptr ? title : "";
  SetTitle(m_projectTitle);
  SetFlags(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_RETURNFSANCESTORS);
  CWinApp* app = AfxGetApp();
  SetOwner(app != nullptr ? KesuSafeHwnd(app->m_pMainWnd) : nullptr);
  // Without a root folder, or when the list cannot be made, m_root is null and the dialog starts
  // at the desktop.
  if (!root.IsEmpty()) m_root = MakeItemIDList(root);
  SetRoot(m_root);
}

CProjectBrowser::~CProjectBrowser() {
  if (m_root == nullptr) return;
  LPMALLOC malloc = nullptr;
  if (SUCCEEDED(SHGetMalloc(&malloc)) && malloc != nullptr) {
    malloc->Free(m_root);
    malloc->Release();
  }
}

namespace {

// The settings object asks for the project folder with this picker once the
// framework is linked.
BOOL PickProjectFolder(LPCSTR title, CString* folder) {
  CProjectBrowser picker(title, "");
  if (!picker.SelectFolder()) return FALSE;
  // Written only after a choice, so a cancel leaves the caller's string as it was.
  if (folder != nullptr) *folder = picker.GetFolder();
  return TRUE;
}

struct InstallProjectFolderPicker {
  InstallProjectFolderPicker() { g_pfnPickProjectFolder = &PickProjectFolder; }
} installProjectFolderPicker;

}  // namespace

// Named by gridui's link options, so that every program linking the framework
// pulls this file in, and with it the installation above.
extern "C" const char kesu_gridui_project_browser = 0;
