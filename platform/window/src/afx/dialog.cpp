// CDialog and the dialog data exchange.
#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "afxstate.h"
#include "wininternal.h"

using namespace kesuafx;

// Runs modal and modeless dialogs from templates and moves values between their controls and
// variables. DoModal disables the owner, creates the dialog hidden, runs the loop until EndDialog
// and then undoes these steps in order. WM_INITDIALOG leads to OnInitDialog, which fills the
// controls with UpdateData(FALSE); OnOK reads them back with UpdateData(TRUE). The DDX functions
// fetch controls through CDataExchange, which remembers the last one for Fail and DDV_MaxChars, so
// a DDV check belongs directly after the DDX call for its control. Failed input leaves the
// exchange by exception.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd),
      m_nIDTemplate(nIDTemplate) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {
  // A "name" made by MAKEINTRESOURCE is a number in pointer form: MAKEINTRESOURCE(101) sets both
  // IDs to 101. It must not be read as text.
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    m_nIDHelp = m_nIDTemplate;
  }
}

CDialog::~CDialog() {
  // The window is destroyed only if the permanent map ties the handle to this object. Virtual
  // calls made from here no longer reach overrides in derived classes.
  if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

const KesuDialogTemplate* CDialog::FindTemplate() const {
  // A template given in memory wins over a name, and a name over a number.
  if (m_lpDialogTemplate) return m_lpDialogTemplate;
  if (m_lpszTemplateName) return KesuFindDialogTemplate(m_lpszTemplateName);
  return m_nIDTemplate ? KesuFindDialogTemplate(m_nIDTemplate) : nullptr;
}

BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  if (!lpDialogTemplate) return FALSE;
  // The hook ties the window to this object while it is being created, so that early messages such
  // as WM_INITDIALOG already reach its message map. If the hook was never used, no window will
  // send the final destroy message, and PostNcDestroy is called by hand.
  AfxHookWindowCreate(this);
  HWND h = kesuwin::CreateDialogInternal(lpDialogTemplate, KesuSafeHwnd(pParentWnd), nullptr, 0, false);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return h != nullptr && m_hWnd == h;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDTemplate = nIDTemplate;
  m_nIDHelp = nIDTemplate;
  return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDTemplate = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  const KesuDialogTemplate* t = KesuFindDialogTemplate(lpszTemplateName);
  if (!t) {
    KesuWindowLog("dialog template %u does not exist: the dialog is not created", m_nIDTemplate);
    return FALSE;
  }
  return CreateIndirect(t, pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  m_pParentWnd = pParentWnd;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  // Only the pointer is kept, so the template must stay alive until DoModal has read it.
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr;
}

INT_PTR CDialog::DoModal() {
  const KesuDialogTemplate* t = FindTemplate();
  if (!t) {
    KesuWindowLog("dialog template %u does not exist: DoModal returns -1", m_nIDTemplate);
    return -1;
  }
  // The modal loop shows the dialog once it is initialised.
  KesuDialogTemplate hidden = *t;
  // Changing a copy leaves the shared template as it was for the next use.
  hidden.style &= ~WS_VISIBLE;
  HWND hWndTop = nullptr;
  CWnd* owner = CWnd::GetSafeOwner(m_pParentWnd, &hWndTop);
  HWND hOwner = KesuSafeHwnd(owner);
  BOOL enableOwner = FALSE;
  // Recorded before the owner is disabled, since disabling a window can take the focus away from
  // it.
  const HWND focus = kesuwin::FocusBeforeModal();
  // An owner that was already disabled, for example by an outer modal dialog, is left alone here
  // and is not enabled again at the end.
  if (hOwner && ::IsWindowEnabled(hOwner)) {
    ::EnableWindow(hOwner, FALSE);
    enableOwner = TRUE;
  }
  // The result stays -1 if creation fails, so callers can tell this from IDOK or IDCANCEL.
  m_nModalResult = -1;
  // Set before creation because OnInitDialog runs inside it and may already call EndDialog, which
  // tests this flag. A dialog that ended that early skips the loop below.
  m_nFlags |= WF_CONTINUEMODAL;
  try {
    if (CreateDlgIndirect(&hidden, owner)) {
      if (m_nFlags & WF_CONTINUEMODAL) RunModalLoop();
    } else {
      m_nFlags &= ~WF_CONTINUEMODAL;
    }
  } catch (CException* e) {
    e->Delete();
    m_nModalResult = -1;
  }
  m_nFlags &= ~WF_CONTINUEMODAL;
  // The owner must be enabled before the dialog is hidden and destroyed; otherwise Windows finds
  // no enabled owner to activate and may bring another application to the front. IsWindow covers
  // an owner that was destroyed meanwhile.
  if (enableOwner && ::IsWindow(hOwner)) ::EnableWindow(hOwner, TRUE);
  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    if (hOwner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hOwner);
    DestroyWindow();
  }
  kesuwin::ReturnFocusAfterModal(focus);
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  // Either flag marks a modal run, whether its loop is already running or still to start. A
  // modeless dialog has neither and only gets the system call. The window of a modal dialog lives
  // on until DoModal destroys it, so its members can still be used here.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  PreInitDialog();
  // The position is taken after PreInitDialog and before OnInitDialog, so a move made in
  // OnInitDialog shows up as a difference.
  RECT before{};
  ::GetWindowRect(m_hWnd, &before);
  const bool shownBefore = (GetStyle() & WS_VISIBLE) != 0;
  Default();
  const LRESULT result = OnInitDialog();
  // A modal dialog that did not place itself while it started opens in the
  // middle of its owner (of the screen without one).
  if (!shownBefore && ::IsWindow(m_hWnd) && !(GetStyle() & (WS_VISIBLE | WS_CHILD))) {
    RECT after{};
    ::GetWindowRect(m_hWnd, &after);
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // Only the top left corner counts: a dialog that merely resized itself is still centred, one
    // that moved is not. An enabled owner means the dialog is not modal to it, and then the
    // template's position stands.
    if (after.left == before.left && after.top == before.top && (!owner || !::IsWindowEnabled(owner))) {
      CenterWindow();
    }
  }
  return result;
}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    KesuWindowLog("dialog %u: the data exchange failed while the dialog started", m_nIDTemplate);
    // This runs while DoModal is still creating the window, so the loop is skipped and DoModal
    // returns -1.
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  // When validation fails, the dialog stays open for the user to correct the input.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// With a zero lParam, wParam gives the direction: 0 for the next control, nonzero for the previous
// one.
void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // TRUE as lParam tells the dialog that wParam is a window handle and not a direction.
  if (pWndCtrl && pWndCtrl->m_hWnd) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT nID) { ::SendMessageA(m_hWnd, DM_SETDEFID, nID, 0); }

// The value is passed on raw: the ID is in the low word, DC_HASDEFID in the high word, and it is 0
// without a default button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // Only key messages are offered to IsDialogMessageA, which handles Tab, Enter, Escape and the
  // like. It dispatches what it processes, so TRUE means the caller must not dispatch the message
  // again.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hWnd) {
    return ::IsDialogMessageA(m_hWnd, pMsg);
  }
  return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Control notifications and IDs from 0xF000 up, the range of the system menu commands, stay
  // within the window and are not offered to the thread object.
  if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID >= 0xF000) return FALSE;
  // The application has the last word on commands.
  CWinThread* thread = AfxGetThread();
  return thread && thread != static_cast<CCmdTarget*>(this) && thread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------
// Data exchange

namespace {

void Prompt(const char* text) { AfxMessageBox(text, MB_ICONEXCLAMATION); }

std::string TextOf(HWND h) {
  int n = ::GetWindowTextLengthA(h);
  // One character more for the terminating null that GetWindowTextA writes. The string is then cut
  // to the count really copied, as the reported length may be too large.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = ::GetWindowTextA(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(got));
  return s;
}

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A whole number of the given range; FALSE for anything else.
bool ParseInteger(const std::string& text, long long minValue, long long maxValue, long long* out) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  const char* first = t.c_str();
  // std::from_chars accepts a minus sign but no plus sign.
  if (*first == '+') ++first;
  long long v = 0;
  auto [end, ec] = std::from_chars(first, t.c_str() + t.size(), v);
  // The whole text must be used up, so "12a" and "3.5" fail. A number too large for long long is
  // reported through ec.
  if (ec != std::errc() || end != t.c_str() + t.size()) return false;
  if (v < minValue || v > maxValue) return false;
  *out = v;
  return true;
}

// A number with "." or "," as decimal separator.
bool ParseNumber(const std::string& text, double* out) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  // std::from_chars knows only the point, so "1,5" is read as "1.5". Text with both signs or
  // several commas, such as "1.234,5", is rejected, because grouping is not supported; "1,234"
  // therefore means 1.234.
  if (t.find(',') != std::string::npos) {
    if (t.find('.') != std::string::npos || t.find(',') != t.rfind(',')) return false;
    t[t.find(',')] = '.';
  }
  const char* first = t.c_str();
  if (*first == '+') ++first;
  double v = 0;
  auto [end, ec] = std::from_chars(first, t.c_str() + t.size(), v);
  if (ec != std::errc() || end != t.c_str() + t.size()) return false;
  // "inf" and "nan" read as numbers here, but no field holds them.
  if (!std::isfinite(v)) return false;
  *out = v;
  return true;
}

template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long minValue, long long maxValue, const char* prompt) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseInteger(TextOf(h), minValue, maxValue, &v)) {
      Prompt(prompt);
      // Fail throws, so the variable keeps its old value and the cast below sees only numbers
      // within the range given for T.
      pDX->Fail();
    }
    value = static_cast<T>(v);
  } else {
    std::string text = std::to_string(static_cast<long long>(value));
    ::SetWindowTextA(h, text.c_str());
  }
}

template <class T>
void ExchangeFloat(CDataExchange* pDX, int nIDC, T& value, int digits) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    // A number beyond the field's type is no number for it either.
    if (!ParseNumber(TextOf(h), &v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
      Prompt("Bitte geben Sie eine Zahl ein.");
      pDX->Fail();
    }
    // The check above keeps this cast in range: 1e39 fits a double but is refused for a float
    // field, whose largest value is about 3.4e38.
    value = static_cast<T>(v);
  } else {
    char text[64];
    // The digits match the precision of the type, so a float 0.1 appears as "0.1" and not with the
    // digits that widening to double brings out.
    std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
    ::SetWindowTextA(h, text);
  }
}

std::string NumberText(double v, int digits) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.*g", digits, v);
  return text;
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// Throws for a missing control and never returns null, which is why the exchange functions use the
// handle without a check. The control is remembered only once it has been found.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
  if (!h) {
    KesuWindowLog("data exchange of dialog %u: there is no control %d",
                  m_pDlgWnd ? KesuGetDialogTemplateId(m_pDlgWnd->m_hWnd) : 0u, nIDC);
    AfxThrowUserException();
  }
  m_idLastControl = static_cast<UINT>(nIDC);
  m_bEditLastControl = FALSE;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  // Must come after PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return h;
}

// Never returns. While saving, it first puts the focus on the last prepared control and selects
// its text if it was prepared as an edit field, so the user can type over the wrong entry. While
// loading, it only throws.
void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_idLastControl != 0 && m_pDlgWnd) {
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl));
    if (h) {
      ::SetFocus(h);
      if (m_bEditLastControl) ::SendMessageA(h, EM_SETSEL, 0, -1);
    }
  }
  AfxThrowUserException();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = CString(TextOf(h));
  } else {
    ::SetWindowTextA(h, value);
  }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, "Bitte geben Sie eine ganze Zahl ein.");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, "Bitte geben Sie eine positive ganze Zahl ein.");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, "Bitte geben Sie eine ganze Zahl ein.");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
  // The limits are those of the type, so 40000 in a short field brings up the message instead of
  // wrapping to a negative number.
  ExchangeInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, "Bitte geben Sie eine ganze Zahl zwischen -32768 und 32767 ein.");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
  // A BYTE is exchanged as a number: the text "65" gives 65, not the letter A.
  ExchangeInteger(pDX, nIDC, value, 0, 255, "Bitte geben Sie eine ganze Zahl zwischen 0 und 255 ein.");
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value) { ExchangeFloat(pDX, nIDC, value, FLT_DIG); }
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) { ExchangeFloat(pDX, nIDC, value, DBL_DIG); }

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageA(h, BM_GETCHECK, 0, 0));
  } else {
    // The parameter is a reference, so this also corrects the caller's variable.
    if (value < 0 || value > 2) value = 0;  // only unchecked, checked and indeterminate exist
    ::SendMessageA(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

// Numbers the radio buttons of a group from 0, following the sibling order from the given control.
// With three buttons and the second one checked, saving gives 1; with none checked it gives -1.
// Loading -1 clears them all. Other controls in between are skipped and do not count.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND first = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // The next control with WS_GROUP starts another group. The first one is exempt because it
    // normally carries that style itself.
    if (h != first && (::GetWindowLongA(h, GWL_STYLE) & WS_GROUP)) break;
    if (!kesuwin::IsRadioButton(h)) continue;
    if (pDX->m_bSaveAndValidate) {
      if (::SendMessageA(h, BM_GETCHECK, 0, 0) != 0) value = index;
    } else {
      ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // Without a selection this is CB_ERR, which is -1; loading -1 clears the selection again.
    index = static_cast<int>(::SendMessageA(h, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

namespace {
// Serves combo boxes and list boxes alike, as their length and text messages take the same
// arguments. A bad index makes the length negative and gives an empty string.
std::string ComboItemText(HWND h, UINT lenMessage, UINT textMessage, int index) {
  LRESULT n = ::SendMessageA(h, lenMessage, static_cast<WPARAM>(index), 0);
  if (n < 0) return std::string();
  std::string s(static_cast<size_t>(n) + 1, '\0');
  ::SendMessageA(h, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  // The reported length may exceed the real text, so the string is cut at the terminating null.
  s.resize(std::strlen(s.c_str()));
  return s;
}
}  // namespace

// Loading selects the first item that begins with the value, so "Ab" can select "Abend";
// DDX_CBStringExact is there for whole matches.
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // The two lowest style bits hold the combo box type as a number from 1 to 3, so they are
    // compared as a whole. A drop-down list has no edit part, and its text comes from the selected
    // item.
    if ((::GetWindowLongA(h, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) {
      int sel = static_cast<int>(::SendMessageA(h, CB_GETCURSEL, 0, 0));
      value = sel < 0 ? CString() : CString(ComboItemText(h, CB_GETLBTEXTLEN, CB_GETLBTEXT, sel));
    } else {
      value = CString(TextOf(h));
    }
  } else if (::SendMessageA(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    ::SetWindowTextA(h, value);  // the edit part shows it (a drop-down list ignores it)
  }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  if (pDX->m_bSaveAndValidate) {
    DDX_CBString(pDX, nIDC, value);
    return;
  }
  HWND h = pDX->PrepareEditCtrl(nIDC);
  // Starts at the top of the list and matches the whole item, ignoring case. Saving does not
  // differ from DDX_CBString.
  LRESULT i = ::SendMessageA(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  if (i < 0) {
    ::SetWindowTextA(h, value);
  } else {
    ::SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessageA(h, LB_GETCURSEL, 0, 0));
  } else {
    ::SendMessageA(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

// Loading matches by the beginning of an item, as in DDX_CBString. If nothing matches, the
// selection is cleared so that no stale item remains marked.
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    int sel = static_cast<int>(::SendMessageA(h, LB_GETCURSEL, 0, 0));
    value = sel < 0 ? CString() : CString(ComboItemText(h, LB_GETTEXTLEN, LB_GETTEXT, sel));
  } else if (::SendMessageA(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString())) == LB_ERR) {
    ::SendMessageA(h, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    // SB_CTL means that h is itself the scroll bar control. Its range must be set before a
    // position is loaded, since Windows limits the position to that range.
    value = ::GetScrollPos(h, SB_CTL);
  } else {
    ::SetScrollPos(h, SB_CTL, value, TRUE);
  }
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // The exchange runs again with each UpdateData, but attaching happens once. This early return
  // also leaves the remembered control unchanged.
  if (rControl.m_hWnd) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(h)) {
    KesuWindowLog("data exchange: control %d has a window object already", nIDC);
    AfxThrowNotSupportedException();
  }
}

// Acts on the control prepared last. While loading, it limits what the user can type; while
// saving, it checks the length, because text set by the program is not bound by that limit. With
// nChars 10, ten characters pass and eleven fail.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  HWND h = pDX->m_pDlgWnd ? ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, static_cast<int>(pDX->m_idLastControl)) : nullptr;
  if (!pDX->m_bSaveAndValidate) {
    if (h) {
      // Combo boxes and edit fields take different limit messages, so the class name decides.
      char cls[32] = "";
      ::GetClassNameA(h, cls, sizeof(cls));
      ::SendMessageA(h, _stricmp(cls, "ComboBox") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
    return;
  }
  if (value.GetLength() > nChars) {
    CString text;
    text.Format("Bitte geben Sie höchstens %d Zeichen ein.", nChars);
    Prompt(text);
    pDX->Fail();
  }
}

namespace {
template <class T>
void CheckIntegerRange(CDataExchange* pDX, T value, T minVal, T maxVal) {
  // Nothing is checked while loading, so a variable that starts out of range is still shown. Both
  // limits are allowed values.
  if (!pDX->m_bSaveAndValidate) return;
  if (value < minVal || value > maxVal) {
    CString text;
    // long long holds the full range of each type used here, including DWORD up to 4294967295, so
    // one format fits them all.
    text.Format("Bitte geben Sie eine ganze Zahl zwischen %lld und %lld ein.", static_cast<long long>(minVal),
                static_cast<long long>(maxVal));
    Prompt(text);
    pDX->Fail();
  }
}

void CheckNumberRange(CDataExchange* pDX, double value, double minVal, double maxVal, int digits) {
  if (!pDX->m_bSaveAndValidate) return;
  if (value < minVal || value > maxVal) {
    CString text;
    // The temporary strings live until the end of the whole statement, so their pointers remain
    // valid during Format.
    text.Format("Bitte geben Sie eine Zahl zwischen %s und %s ein.", NumberText(minVal, digits).c_str(),
                NumberText(maxVal, digits).c_str());
    Prompt(text);
    pDX->Fail();
  }
}
}  // namespace

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  CheckIntegerRange(pDX, value, minVal, maxVal);
}
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal) {
  // Widening to double is exact and does not change the comparison; FLT_DIG keeps a limit of 0.1
  // readable as "0.1" in the message.
  CheckNumberRange(pDX, value, minVal, maxVal, FLT_DIG);
}
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  CheckNumberRange(pDX, value, minVal, maxVal, DBL_DIG);
}
