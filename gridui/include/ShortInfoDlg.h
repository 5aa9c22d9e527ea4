// A message window that closes itself after a time: it shows a text, starts
// a timer when it opens and ends as with OK when the timer fires. Its OK
// button closes it earlier.
#pragma once

#include "afxwin.h"

// The dialog resource and its text.
constexpr UINT IDD_SHORTINFO = 508;
constexpr int IDC_SHORTINFO_TEXT = 13368;

class CShortInfoDlg : public CDialog {
 public:
  explicit CShortInfoDlg(CWnd* pParent = nullptr);

  // The text to show and how long the window stays (milliseconds).
  void SetInfo(LPCSTR text, UINT milliseconds);

  BOOL OnInitDialog() override;

  // The id of the timer that closes the window.
  static constexpr UINT kTimerId = 4660;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_text;
  UINT m_duration;
  UINT m_timerId;
};
