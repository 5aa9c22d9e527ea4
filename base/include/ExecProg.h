// Starting external programs: at once, or waiting for their end, and a
// runner that watches a started program's windows.
//
// A program that cannot be started is reported in a message box titled
// "Error" with the system's text for the failure.
#pragma once

#include "afx.h"
#include "afxtempl.h"

// Starts the program and returns at once; the result of the start.
BOOL StartProgram(LPCSTR commandLine, int showCommand);
// Starts the program, waits for its end without a time limit and returns
// its exit code; 0 when it could not be started.
DWORD RunProgramAndWait(LPCSTR commandLine, int showCommand);

// Runs one external program. With `wait` the runner waits for the program's
// end in rounds of `waitTimeout` milliseconds; without, the program's windows
// are closed when the runner goes.
class CExecProg {
 public:
  CExecProg(LPCSTR commandLine, BOOL wait, DWORD waitTimeout);
  virtual ~CExecProg();
  CExecProg(const CExecProg&) = delete;
  CExecProg& operator=(const CExecProg&) = delete;

  // Starts the program and waits until it has ended or shows a window; with
  // `wait`, then until its end. FALSE when it could not be started.
  virtual BOOL Run();
  // Called after every wait round that timed out.
  virtual void OnWaitTimeout() {}
  // Called when the waited-for program has ended.
  virtual void OnFinished() {}

  // Appends the windows seen while the program started.
  void GetWindows(CArray<HWND, HWND>& windows) const;
  // Whether one of the seen windows still exists as a top-level window with
  // a title and a rectangle of positive area.
  BOOL HasLiveWindow() const;

  // Adds one window of the program's main thread to the list.
  static BOOL CALLBACK AppendWindow(HWND window, LPARAM runner);

  CString m_strCommandLine;
  BOOL m_bWait;
  DWORD m_dwWaitTimeout;
  CArray<HWND, HWND> m_windows;
  DWORD m_dwThreadId;
};
