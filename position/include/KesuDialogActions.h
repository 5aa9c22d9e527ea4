// The host's actions on the main dialog and the preview. Both dialogs live in
// the dialog library above the position core; that library installs the
// bodies here when it is linked into the module. The host interface keeps the
// dispatch, the parameter checks and the main-dialog class check, and calls a
// body only once those passed; while a body is not installed the action does
// nothing.
#pragma once

#include "afx.h"
#include "wintypes.h"

class CWnd;

struct CKesuDialogActions {
  // A new main dialog as a child of `parent`; NULL when no window could be
  // made.
  CWnd* (*createInputDlg)(CWnd* parent) = nullptr;
  // A new preview of the main dialog's data as a child of `parent`; NULL when
  // no window could be made.
  CWnd* (*createPreviewDlg)(CWnd* parent, CWnd* mainDlg) = nullptr;
  void (*setData)(CWnd* mainDlg, int document) = nullptr;
  void (*getData)(CWnd* mainDlg, int document) = nullptr;
  int (*createEmptyDoc)(CWnd* mainDlg) = nullptr;
  void (*annotation)(CWnd* mainDlg, CString* text, BOOL set) = nullptr;
  void (*posAnnotation)(CWnd* mainDlg, CString* text, BOOL set) = nullptr;
};

// The installed bodies; all null until the dialog library installs them.
extern CKesuDialogActions g_KesuDialogActions;
