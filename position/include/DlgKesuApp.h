// The module's application object. Loading the module library constructs it
// first of the module's global objects; it makes the module's window state
// and answers the host's "PreTranslateMessage".
#pragma once

#include "afxwin.h"

class CDlgKesuApp : public CWinApp {
 public:
  // Registers with the module's state, enables control containment and
  // loads the rich-edit library (a missing one is reported, and loading goes
  // on).
  CDlgKesuApp();

  DECLARE_MESSAGE_MAP()
};

extern CDlgKesuApp theApp;

// The rich-edit library the document editor and the rich-text cells need.
inline constexpr const char kRichEditLibrary[] = "MSFTEDIT.DLL";
