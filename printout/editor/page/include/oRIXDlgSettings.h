// The editor's settings (formula messages, the load take-over protocol, the
// start page) and the macro dialog with its three sources of functions.
#pragma once

#include "afxwin.h"

constexpr UINT IDD_ORIXDLGSETTINGS = 103;
constexpr UINT IDD_ORIXDLGVBS = 104;

class CoRIXDlgSettings : public CDialog {
 public:
  explicit CoRIXDlgSettings(CWnd* pParent = nullptr);
  ~CoRIXDlgSettings() override;

  int bGenErrors = 0;
  int bVariableOverwritten = 0;
  int bUnknownVar = 0;
  int ltCmd = 0;
  int ltHide = 0;
  int startPage = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  // The two messages about variables only count while errors are written.
  void EnableMessages();
};

class CoRIXDlgVBS : public CDialog {
 public:
  explicit CoRIXDlgVBS(CWnd* pParent = nullptr);
  ~CoRIXDlgVBS() override;

  CString zuxMacroFile;
  CString userMacroFile;
  CString documentScript;
  int macroSession = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ChooseUserMacroFile();
};
