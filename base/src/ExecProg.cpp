// Starting external programs.
#include "ExecProg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "winsystem.h"
#include "winuser.h"

namespace {

// Shows the system's text for `error` in the "Error" box.
void ReportStartFailure(DWORD error) {
  char text[1024] = {};
  if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr) == 0)
    std::snprintf(text, sizeof text, "Error %lu", static_cast<unsigned long>(error));
  MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONINFORMATION);
}

// Starts the program of `commandLine`. The command line travels in a buffer
// of its own length, so it may be of any length the platform accepts.
BOOL StartProcess(LPCSTR commandLine, int showCommand, PROCESS_INFORMATION& info) {
  const char* text = commandLine ? commandLine : "";
  std::vector<char> buffer(text, text + std::strlen(text) + 1);
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showCommand);
  std::memset(&info, 0, sizeof info);
  SetLastError(0);
  if (CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                     &startup, &info))
    return TRUE;
  const DWORD error = GetLastError();
  if (error != 0) ReportStartFailure(error);
  return FALSE;
}

// Gives the process back to the platform, which reaps it once it ends.
void Release(PROCESS_INFORMATION& info) {
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  info.hThread = info.hProcess = nullptr;
}

}  // namespace

BOOL StartProgram(LPCSTR commandLine, int showCommand) {
  PROCESS_INFORMATION info;
  if (!StartProcess(commandLine, showCommand, info)) return FALSE;
  Release(info);
  return TRUE;
}

DWORD RunProgramAndWait(LPCSTR commandLine, int showCommand) {
  PROCESS_INFORMATION info;
  if (!StartProcess(commandLine, showCommand, info)) return 0;
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(info.hProcess, &exitCode)) exitCode = 0;
  Release(info);
  return exitCode;
}

CExecProg::CExecProg(LPCSTR commandLine, BOOL wait, DWORD waitTimeout)
    : m_strCommandLine(commandLine), m_bWait(wait), m_dwWaitTimeout(waitTimeout), m_dwThreadId(0) {}

CExecProg::~CExecProg() {
  // A program started without waiting goes with its runner: every window
  // seen of it that still exists is asked to close.
  if (m_bWait) return;
  for (INT_PTR i = 0; i < m_windows.GetSize(); ++i) {
    if (::IsWindow(m_windows[i])) ::SendMessageA(m_windows[i], WM_CLOSE, 0, 0);
  }
}

BOOL CExecProg::Run() {
  PROCESS_INFORMATION info;
  if (!StartProcess(m_strCommandLine, SW_SHOWNORMAL, info)) return FALSE;
  m_dwThreadId = info.dwThreadId;

  // Until the program has ended or shows a window of its own: every round
  // lists the windows of its main thread again (those seen before once
  // more). A round waits on the process, so an ended program is noticed at
  // once. Without a display a started program shows no window this process
  // can see, and it is followed until its end.
  for (;;) {
    const bool ended = WaitForSingleObject(info.hProcess, 250) != WAIT_TIMEOUT;
    EnumThreadWindows(m_dwThreadId, &CExecProg::AppendWindow, reinterpret_cast<LPARAM>(this));
    if (ended || HasLiveWindow()) break;
  }

  if (m_bWait) {
    while (WaitForSingleObject(info.hProcess, m_dwWaitTimeout) == WAIT_TIMEOUT) OnWaitTimeout();
    OnFinished();
  }
  Release(info);
  return TRUE;
}

BOOL CALLBACK CExecProg::AppendWindow(HWND window, LPARAM runner) {
  reinterpret_cast<CExecProg*>(runner)->m_windows.Add(window);
  return TRUE;
}

void CExecProg::GetWindows(CArray<HWND, HWND>& windows) const {
  for (INT_PTR i = 0; i < m_windows.GetSize(); ++i) windows.Add(m_windows[i]);
}

// The program counts as ready once one of its seen windows still exists as a
// top-level window with a title and a rectangle of some area.
BOOL CExecProg::HasLiveWindow() const {
  for (INT_PTR i = 0; i < m_windows.GetSize(); ++i) {
    const HWND window = m_windows[i];
    if (!::IsWindow(window) || ::GetParent(window) != nullptr) continue;
    if (::GetWindowTextLengthA(window) <= 0) continue;
    RECT rect{};
    if (!::GetWindowRect(window, &rect)) continue;
    if (rect.right > rect.left && rect.bottom > rect.top) return TRUE;
  }
  return FALSE;
}
