// Module states, the application object, menus, the control wrappers'
// helpers and the automation seam of embedded controls.
#include <cstring>
#include <set>
#include <string>

#include "afxstate.h"
#include "winlib.h"

namespace kesuafx {

// The handle is the address of a function-local static, so it is non-null, unique in the process
// and the same on each call. It serves as an identity only; the struct behind it holds nothing to
// read.
HINSTANCE ModuleInstance() {
  static HINSTANCE__ instance{0};
  return &instance;
}

namespace {

// Returns a reference, so AfxSetModuleState can assign through it. The static is shared by the
// whole process, not kept per thread, and starts as the application's state on first use.
AFX_MODULE_STATE*& CurrentState() {
  static AFX_MODULE_STATE* current = AfxGetAppModuleState();
  return current;
}

bool& OleInitialized() {
  static bool initialized = false;
  return initialized;
}

}  // namespace

}  // namespace kesuafx

using namespace kesuafx;

// ---------------------------------------------------------------------------
// Module states

AFX_MODULE_STATE::AFX_MODULE_STATE(BOOL dll, LPCSTR name) : m_bDLL(dll), m_name(name) {
  m_hCurrentInstanceHandle = ModuleInstance();
  m_hCurrentResourceHandle = ModuleInstance();
}

AFX_MODULE_STATE* AfxGetAppModuleState() {
  static AFX_MODULE_STATE state(FALSE, "application");
  return &state;
}

AFX_MODULE_STATE* AfxGetModuleState() { return CurrentState(); }

// Null selects the application's state, so the current state is never null after a switch. Callers
// keep the returned pointer and pass it back to restore the earlier state.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
  AFX_MODULE_STATE* previous = CurrentState();
  CurrentState() = state ? state : AfxGetAppModuleState();
  return previous;
}

// ---------------------------------------------------------------------------
// Threads and the application

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  // The walk through the window tree ends at the main window; without one, stop is null and no
  // window is named as the end.
  CWnd* main = GetMainWnd();
  HWND stop = main ? main->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(stop, pMsg)) return TRUE;
  // A message of another top-level window gets the main window's word too.
  if (main && main->m_hWnd && pMsg->hwnd) {
    // Climbs from the target to its top-level window. The WS_CHILD test matters because GetParent
    // returns the owner for a popup: from a button in an owned dialog the loop stops at the dialog
    // instead of going on to the main window.
    HWND top = pMsg->hwnd;
    while (top && (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD) && ::GetParent(top)) top = ::GetParent(top);
    // Messages whose top-level window is the main window skip this call, since the walk above
    // already covered that tree.
    if (top != main->m_hWnd) return main->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL CWinThread::PumpMessage() {
  MSG msg;
  // GetMessageA returns zero for WM_QUIT, and the FALSE passed on here is what ends Run.
  if (!::GetMessageA(&msg, nullptr, 0, 0)) return FALSE;
  if (!PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

// Command UI is refreshed only on the first pass of an idle period (lCount 0), while the temporary
// window objects are dropped on each pass. Pointers to temporary objects must therefore not be
// kept across idle time. Returning FALSE asks for no further pass.
BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount == 0 && m_pMainWnd && m_pMainWnd->m_hWnd) {
    m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  }
  CWnd::DeleteTempMap();
  return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  return pMsg->message != WM_PAINT && pMsg->message != WM_TIMER && pMsg->message != WM_MOUSEMOVE;
}

// While the queue is empty, OnIdle is called with 0, 1, 2 and so on until it returns FALSE or a
// message arrives. PumpMessage then blocks for the next message. With the base OnIdle there is one
// pass per empty queue. PM_NOREMOVE leaves the message for PumpMessage to fetch.
int CWinThread::Run() {
  for (;;) {
    MSG peek;
    LONG idle = 0;
    while (!::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(idle++)) break;
    }
    if (!PumpMessage()) break;
  }
  return ExitInstance();
}

CWinApp::CWinApp(LPCSTR lpszAppName, AFX_MODULE_STATE* moduleState) : m_moduleState(moduleState) {
  if (lpszAppName) {
    m_appName = lpszAppName;
    // Points into m_appName, so the string has to be set first and not be changed while this
    // pointer is in use.
    m_pszAppName = m_appName.c_str();
    KesuSetAppTitle(lpszAppName);
  }
  // The first application object in a module state keeps the place; a later one does not replace
  // it.
  if (m_moduleState && !m_moduleState->m_pCurrentWinApp) {
    m_moduleState->m_pCurrentWinApp = this;
    m_moduleState->m_lpszCurrentAppName = m_pszAppName;
  }
  AFX_MODULE_STATE* app = AfxGetAppModuleState();
  // An application built for another module state also fills the application state if that is
  // still empty, so AfxGetApp finds it whichever of the two is current.
  if (app != m_moduleState && !app->m_pCurrentWinApp) app->m_pCurrentWinApp = this;
  m_hInstance = m_moduleState ? m_moduleState->m_hCurrentInstanceHandle : ModuleInstance();
}

CWinApp::~CWinApp() {
  // Each slot is cleared only if it holds this object, so destroying a second application leaves
  // the registered one in place.
  if (m_moduleState && m_moduleState->m_pCurrentWinApp == this) m_moduleState->m_pCurrentWinApp = nullptr;
  AFX_MODULE_STATE* app = AfxGetAppModuleState();
  if (app->m_pCurrentWinApp == this) app->m_pCurrentWinApp = nullptr;
}

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd) {
  ::WinHelpA(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, m_pszHelpFilePath ? m_pszHelpFilePath : "", nCmd, dwData);
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
  return AfxMessageBox(lpszPrompt, nType, nIDPrompt);
}

CWinApp* AFXAPI AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
// The application object stands for the thread, so this is null whenever the current module state
// has no application.
CWinThread* AFXAPI AfxGetThread() { return AfxGetApp(); }

CWnd* AFXAPI AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AFXAPI AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) {
  AfxGetModuleState()->m_hCurrentResourceHandle = hInstResource;
}
// The name and type are ignored: all resources are looked up in the current state's resource
// handle.
HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR, LPCSTR) { return AfxGetResourceHandle(); }

LPCSTR AFXAPI AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : KesuGetAppTitle();
}

void AFXAPI AfxEnableControlContainer() { AfxGetModuleState()->m_bControlContainer = TRUE; }

BOOL AFXAPI AfxOleInit() {
  OleInitialized() = true;
  return TRUE;
}

BOOL AFXAPI AfxOleIsInitialized() { return OleInitialized() ? TRUE : FALSE; }
// The rich-edit classes come with their library, which stays loaded for the
// life of the process once it is found.
BOOL AFXAPI AfxInitRichEdit2() {
  // The static is initialised once, so a failed load is remembered too and later calls return
  // FALSE without trying again.
  static const bool loaded = LoadLibraryA("MSFTEDIT.DLL") != nullptr;
  return loaded ? TRUE : FALSE;
}
BOOL AFXAPI AfxInitRichEdit() { return AfxInitRichEdit2(); }

BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass) {
  if (!lpWndClass || !lpWndClass->lpszClassName) return FALSE;
  WNDCLASSA existing;
  // A class that is already registered counts as success and keeps its existing attributes; those
  // in lpWndClass are not applied to it.
  if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  return ::RegisterClassA(lpWndClass) != 0;
}

LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  // Owns the class names for the life of the process. Set nodes do not move on later inserts, so
  // the returned pointers stay valid.
  static std::set<std::string> names;
  char name[128];
  // The name is built from all four attributes, so equal requests share one class and a different
  // cursor, brush or icon gives a new one. Style 3, for example, gives a name starting with
  // "Afx:3:".
  std::snprintf(name, sizeof(name), "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
  auto [it, inserted] = names.insert(name);
  if (inserted) {
    WNDCLASSA wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = it->c_str();
    AfxRegisterClass(&wc);
  }
  return it->c_str();
}

BOOL AFXAPI AfxPumpMessage() {
  // With an application the message passes through its PreTranslateMessage; without one it is
  // fetched here and handed to KesuProcessMessage.
  if (CWinThread* thread = AfxGetThread()) return thread->PumpMessage();
  MSG msg;
  if (!::GetMessageA(&msg, nullptr, 0, 0)) return FALSE;
  KesuProcessMessage(&msg);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Menus

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() {
  // A CMenu owns the handle it holds, so destroying the object destroys the menu. Call Detach
  // first to keep the menu alive.
  if (m_hMenu) {
    ThreadState& ts = TS();
    auto it = ts.permanentMenus.find(m_hMenu);
    // The entry is erased only if it names this object, because another CMenu may have been
    // attached to the same handle since.
    if (it != ts.permanentMenus.end() && it->second == this) ts.permanentMenus.erase(it);
    ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
  }
}

// An attached object takes precedence over a temporary one. A temporary object belongs to the
// thread state's map: callers must not delete it, and a later call may free it once its menu is
// gone.
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu || !::IsMenu(hMenu)) return nullptr;
  ThreadState& ts = TS();
  auto p = ts.permanentMenus.find(hMenu);
  if (p != ts.permanentMenus.end()) return p->second;
  // Menus destroyed since their temporary objects were made go first.
  for (auto it = ts.temporaryMenus.begin(); it != ts.temporaryMenus.end();) {
    if (!::IsMenu(it->first)) {
      // Clearing the handle first keeps the destructor that erase runs from calling DestroyMenu on
      // a handle that is no longer a menu.
      it->second->m_hMenu = nullptr;
      it = ts.temporaryMenus.erase(it);
    } else {
      ++it;
    }
  }
  // operator[] adds an empty pointer for an unseen handle, which the next lines fill; a known
  // handle gets the same object back.
  auto& temp = ts.temporaryMenus[hMenu];
  if (!temp) {
    temp = std::make_unique<CMenu>();
    temp->m_hMenu = hMenu;
  }
  return temp.get();
}

BOOL CMenu::Attach(HMENU hMenu) {
  // An object that already holds a menu refuses a second one, since overwriting the handle would
  // lose the first menu.
  if (!hMenu || m_hMenu) return FALSE;
  m_hMenu = hMenu;
  TS().permanentMenus[hMenu] = this;
  return TRUE;
}

// Ownership passes to the caller, and the destructor then has nothing to destroy. Returns null if
// no menu was held.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) {
    ThreadState& ts = TS();
    auto it = ts.permanentMenus.find(h);
    if (it != ts.permanentMenus.end() && it->second == this) ts.permanentMenus.erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaching first removes the map entry and clears m_hMenu, so the destructor does not destroy
  // the menu a second time.
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // With a null buffer the call only returns the text length. The second call gets room for the
  // terminator as well: a 5-character item needs 6 bytes.
  int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = ::GetMenuStringA(m_hMenu, nIDItem, s.data(), n + 1, nFlags);
  rString = CString(s.c_str(), n);
  return n;
}

// ---------------------------------------------------------------------------
// Control wrappers

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int n = GetLBTextLen(nIndex);
  // A negative length is the list's error value, as for an index out of range; the caller then
  // gets an empty string.
  if (n < 0) {
    rString.Empty();
    return;
  }
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetLBText(nIndex, s.data());
  rString = CString(s.c_str());
}

void CListBox::GetText(int nIndex, CString& rString) const {
  int n = GetTextLen(nIndex);
  if (n < 0) {
    rString.Empty();
    return;
  }
  // One byte more than the length, because the control writes a terminating zero too.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  GetText(nIndex, s.data());
  rString = CString(s.c_str());
}

// ---------------------------------------------------------------------------
// Automation

IMPLEMENT_DYNAMIC(COleDispatchException, CException)

BOOL COleDispatchException::GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  if (!buffer || maxChars == 0) return FALSE;
  // snprintf cuts long text and still terminates it: with maxChars 8, at most 7 characters are
  // copied.
  std::snprintf(buffer, maxChars, "%s", m_strDescription.GetString());
  return TRUE;
}

// The system gives the same number for the same string to whoever registers it, so caller and
// control agree on the message without a fixed constant.
UINT KesuDispatchMessage() {
  static UINT message = ::RegisterWindowMessageA("KesuDispatchInvoke");
  return message;
}

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  try {
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, reinterpret_cast<const char*>(pbParamInfo), args);
  } catch (...) {
    // InvokeHelperV reports failures by throwing, so va_end has to run on this path as well before
    // the exception goes on.
    va_end(args);
    throw;
  }
  va_end(args);
}

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  try {
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CWnd::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo,
                         va_list args) {
  KesuDispatchCall call;
  call.dispid = dwDispID;
  call.flags = wFlags;
  call.resultType = vtRet;
  // Each byte of pbParamInfo describes one argument, and a zero byte or a null pointer ends the
  // list. The bytes must match the passed arguments in order and type, since va_arg cannot check
  // them and one mismatch spoils those after it. VT_I2 followed by VT_R8, for example, reads an
  // int and then a double.
  for (const char* p = pbParamInfo; p && *p; ++p) {
    BYTE vt = static_cast<BYTE>(*p);
    // The flag marks an argument passed by address; the remaining bits give the type it points to.
    if (vt & VT_MFCBYREF) {
      call.args.push_back(KesuVariant::Ref(static_cast<VARTYPE>(vt & ~VT_MFCBYREF), va_arg(args, void*)));
      continue;
    }
    switch (vt) {
      // Variadic calls promote short to int and float to double, so the promoted type is read and
      // then narrowed.
      case VT_I2: call.args.push_back(KesuVariant::Short(static_cast<short>(va_arg(args, int)))); break;
      case VT_I4: call.args.push_back(KesuVariant::Long(va_arg(args, long))); break;
      case VT_R4: call.args.push_back(KesuVariant::Float(static_cast<float>(va_arg(args, double)))); break;
      case VT_R8: call.args.push_back(KesuVariant::Double(va_arg(args, double))); break;
      case VT_BSTR: call.args.push_back(KesuVariant::Text(va_arg(args, const char*))); break;
      case VT_BOOL: call.args.push_back(KesuVariant::Bool(va_arg(args, int) != 0)); break;
      // Narrowing to BYTE keeps the value within 0 to 255, so 300 arrives as 44; it then travels
      // as a long.
      case VT_UI1: call.args.push_back(KesuVariant::Long(static_cast<BYTE>(va_arg(args, int)))); break;
      case VT_ERROR: call.args.push_back(KesuVariant::Long(va_arg(args, long))); break;
      case VT_VARIANT: {
        const KesuVariant* v = va_arg(args, const KesuVariant*);
        call.args.push_back(v ? *v : KesuVariant{});
        break;
      }
      case VT_DISPATCH:
      case VT_UNKNOWN:
        call.args.push_back(KesuVariant::Ref(vt, va_arg(args, void*)));
        break;
      default:
        throw new COleDispatchException("an argument of unknown type", dwDispID);
    }
  }
  if (!m_hWnd || !::IsWindow(m_hWnd)) throw new COleDispatchException("the control has no window", dwDispID);
  // The call record lives on this stack frame and only its address is sent, so the control must
  // fill in the result before SendMessageA returns and must not keep the pointer. A zero return
  // means the call was not carried out.
  if (!::SendMessageA(m_hWnd, KesuDispatchMessage(), 0, reinterpret_cast<LPARAM>(&call))) {
    // A control that refuses a call it knows says why in an error result.
    if (call.result.vt == VT_ERROR && !call.result.strVal.empty()) {
      throw new COleDispatchException(call.result.strVal.c_str(), dwDispID);
    }
    CString text;
    text.Format("the control does not know the dispatch id %ld", static_cast<long>(dwDispID));
    throw new COleDispatchException(text, dwDispID);
  }
  // Callers without interest in the result pass null. Otherwise pvRet must point to the type vtRet
  // selects below: VT_BOOL writes a full BOOL and VT_BSTR assigns a CString. A type not listed
  // leaves the target untouched.
  if (!pvRet) return;
  switch (vtRet) {
    case VT_I2: *static_cast<short*>(pvRet) = static_cast<short>(call.result.AsLong()); break;
    case VT_I4: *static_cast<long*>(pvRet) = call.result.AsLong(); break;
    case VT_R4: *static_cast<float*>(pvRet) = static_cast<float>(call.result.AsDouble()); break;
    case VT_R8: *static_cast<double*>(pvRet) = call.result.AsDouble(); break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = call.result.AsLong() ? TRUE : FALSE; break;
    case VT_BSTR: *static_cast<CString*>(pvRet) = CString(call.result.strVal.c_str()); break;
    case VT_VARIANT: *static_cast<KesuVariant*>(pvRet) = call.result; break;
    default: break;
  }
}

// Delivers a control's event to its parent through OnCmdMsg, with the control's id as the command
// id. The parent needs a permanent window object; otherwise the event is dropped and FALSE
// returned. The arguments are passed by address, so handlers may use them only during the call.
BOOL KesuFireEvent(HWND control, DISPID event, const std::vector<KesuVariant>& args) {
  if (!::IsWindow(control)) return FALSE;
  CWnd* container = CWnd::FromHandlePermanent(::GetParent(control));
  if (!container) return FALSE;
  AFX_EVENT e{event, &args, FALSE};
  return container->OnCmdMsg(static_cast<UINT>(::GetDlgCtrlID(control)), CN_EVENT, &e, nullptr);
}
