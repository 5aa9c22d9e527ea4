// The window part of the class library: command targets and message maps,
// CWnd, the application object and module states, dialogs with data
// exchange, menus, command-state updates, the thin wrappers of the standard
// controls, and the automation seam of embedded controls (InvokeHelper,
// event-sink maps).
//
// Handlers in message maps are given as member pointers, "&CMyDlg::OnOK";
// ON_EVENT takes the qualified name without "&", "CMyDlg::OnItemClick".
//
// The drawing library defines the members that hand out its objects
// (CWnd::GetDC, ReleaseDC, BeginPaint, EndPaint, GetFont, SetFont, GetWindowDC):
// they are declared here and work when it is linked.
#pragma once

#include <cstdarg>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "afx.h"
#include "winhost.h"
#include "winres.h"
#include "winuser.h"

// Supplies the window layer that programs written for the MFC class library compile against.
// Messages and commands travel from a window procedure through virtual routing methods to tables
// that the map macros build per class, linked base-ward by function pointers; an entry's thunk
// unpacks the raw parameters and calls the member handler. Events of embedded controls take a
// parallel route by dispatch id, with arguments in tagged values that are converted to the
// handler's parameter types. Window, menu and control classes hold a plain handle and forward to
// the system call or control message of the same purpose, so they need an existing window. Module
// states select whose application object and resources are current, and must be switched at
// library entry points before resources are loaded.
class CCmdTarget;
class CWnd;
class CCmdUI;
class CDC;
class CFont;
class CRgn;
class CMenu;
class CScrollBar;
class CDataExchange;
class CWinThread;
class CWinApp;
class CFile;
struct CCreateContext {};

#define afx_msg

// ---------------------------------------------------------------------------
// Command routing codes (the nCode of OnCmdMsg)
#define CN_COMMAND 0
// As an int this is -1, and CN_EVENT below is -3. The notification code of WM_COMMAND is a 16-bit
// unsigned value, so neither can be mistaken for one that a control sends that way. KESU_ON_CMD
// casts the code back to UINT, which restores 0xFFFFFFFF in the table.
#define CN_UPDATE_COMMAND_UI (static_cast<int>(0xFFFFFFFF))
#define CN_EVENT (static_cast<int>(0xFFFFFFFD))
// Reflected messages come back to the control that caused them with this
// offset (ON_NOTIFY_REFLECT, ON_CONTROL_REFLECT, ON_WM_CTLCOLOR_REFLECT).
#define WM_REFLECT_BASE 0xBC00
// Sent by the framework to update the command states of a dialog's controls.
#define WM_IDLEUPDATECMDUI 0x0363
// Control bars (toolbars) place themselves when CWnd::RepositionBars sends
// them WM_SIZEPARENT: each takes its part of `rect` and leaves the rest; with
// a null hDWP they only tell how much they need.
#define WM_SIZEPARENT 0x0361
// Travels by pointer in the lParam of WM_SIZEPARENT, from one bar to the next. The rect shrinks as
// bars take their share, so the order in which the children are asked decides the layout: in a
// rect 300 high, a toolbar taking 30 from the top leaves 270 to the bar asked after it.
struct AFX_SIZEPARENTPARAMS {
  void* hDWP;
  RECT rect;
  SIZE sizeTotal;
  BOOL bStretch;
};
// Bars occupy the ids 0xE800 to 0xE8FF, 256 in all, and the toolbar and status bar are the first
// two of them. The first pane id, 0xE900, lies just past the range, so a RepositionBars call over
// the bar range does not take the pane for a bar and can name it as nIDLeftOver.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
};

// What a WM_NOTIFY handler is given (pExtra of OnCmdMsg).
struct AFX_NOTIFY {
  // The handlers of ON_NOTIFY return nothing, so the reply that goes back to the control is
  // written through this pointer. The BOOL of the _EX handlers is a different thing: it says
  // whether the notification was handled.
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// ---------------------------------------------------------------------------
// Automation values: the arguments of InvokeHelper calls and control events.
typedef LONG DISPID;
typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
// True has all bits set, -1 in a 16-bit value, and not 1. KesuVariant keeps booleans as 0 or 1
// instead, so test for nonzero rather than for equality when a value may have come from either
// side.
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))
#define VT_EMPTY 0
#define VT_NULL 1
#define VT_I2 2
#define VT_I4 3
#define VT_R4 4
#define VT_R8 5
#define VT_BSTR 8
#define VT_DISPATCH 9
#define VT_ERROR 10
#define VT_BOOL 11
#define VT_VARIANT 12
#define VT_UNKNOWN 13
#define VT_UI1 17
// This by-reference mark fits beside the type in a single byte, which the one-character parameter
// codes below need; the system's VT_BYREF, 0x4000, would not fit. A by-reference long is 3 | 0x40
// = 0x43, the same number as VTS_PI4.
#define VT_MFCBYREF 0x40
#define VT_BYREF 0x4000
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
// Parameter lists of InvokeHelper and ON_EVENT, as in the class library.
#define VTS_NONE ""
// Each non-empty code is one character holding the VT_ number of the parameter. Written side by
// side the literals join, so VTS_I4 VTS_BSTR becomes the two characters 3 and 8. Hex escapes are
// resolved before literals are joined, so a code cannot swallow the one that follows it.
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"

// One automation value. Texts are UTF-8; by-reference values point at the
// caller's variable or array.
struct KesuVariant {
  // The tag decides which of the fields below means anything; the others keep their defaults. Code
  // that builds a value by hand has to set the tag and the matching field together, as the factory
  // functions do.
  VARTYPE vt = VT_EMPTY;
  long lVal = 0;  // VT_I2, VT_I4, VT_BOOL (0 or 1), VT_UI1
  double dblVal = 0;  // VT_R4, VT_R8
  std::string strVal;  // VT_BSTR
  void* byref = nullptr;  // VT_MFCBYREF | type

  // The factories keep tag and field in step. Integers and booleans go to lVal, both floating
  // types to dblVal, texts to strVal and addresses to byref, so a reader has to distinguish four
  // storage places rather than all the types.
  static KesuVariant Long(long v) { KesuVariant k; k.vt = VT_I4; k.lVal = v; return k; }
  static KesuVariant Short(short v) { KesuVariant k; k.vt = VT_I2; k.lVal = v; return k; }
  // Any true input is stored as 1, not as VARIANT_TRUE, which is what the lVal field promises for
  // VT_BOOL.
  static KesuVariant Bool(bool v) { KesuVariant k; k.vt = VT_BOOL; k.lVal = v ? 1 : 0; return k; }
  static KesuVariant Double(double v) { KesuVariant k; k.vt = VT_R8; k.dblVal = v; return k; }
  static KesuVariant Float(float v) { KesuVariant k; k.vt = VT_R4; k.dblVal = v; return k; }
  // The text is copied into the value, so the caller's buffer may go away afterwards. A null
  // pointer becomes an empty text instead of reaching std::string, which may not be built from
  // null.
  static KesuVariant Text(const char* v) { KesuVariant k; k.vt = VT_BSTR; k.strVal = v ? v : ""; return k; }
  // Stores the address without copying or owning what it points at, so the variable must outlive
  // the value. The pointer is untyped: the type argument has to name the real type of the
  // variable, because a receiver casts according to it. Ref(VT_I4, &n) yields the tag 0x43.
  static KesuVariant Ref(VARTYPE type, void* p) { KesuVariant k; k.vt = static_cast<VARTYPE>(type | VT_MFCBYREF); k.byref = p; return k; }

  // Converts between the two numeric stores. Floating values are cut toward zero, so 2.9 gives 2
  // and -2.9 gives -2, and have to fit a long. Texts, empty values and references answer lVal,
  // which the factories leave at 0 for them; no text is parsed.
  long AsLong() const { return (vt == VT_R4 || vt == VT_R8) ? static_cast<long>(dblVal) : lVal; }
  double AsDouble() const { return (vt == VT_R4 || vt == VT_R8) ? dblVal : static_cast<double>(lVal); }
};

// An InvokeHelper call as the control's window gets it: the registered
// message "KesuDispatchInvoke" with lParam pointing at this record. A control
// that knows the dispatch id fills `result` and answers TRUE. A control that
// fails a call answers FALSE with a `VT_ERROR` result whose `strVal` says why:
// InvokeHelper raises COleDispatchException with that text.
struct KesuDispatchCall {
  DISPID dispid = 0;
  WORD flags = 0;
  // The arguments in the order of the parameter list. The list holds values, but an entry made
  // with Ref still points at the caller's variable, and that is how a control can hand back more
  // than the one result.
  std::vector<KesuVariant> args;
  // The type the caller wants back, while the tag inside result says what the control really
  // supplied. Since the answer is read from this same record, the message has to be sent and not
  // posted.
  VARTYPE resultType = VT_EMPTY;
  KesuVariant result;
};
// The number is given out at run time for the registered name, so it cannot stand in a table as a
// constant. To handle it through ON_REGISTERED_MESSAGE, store it in a UINT variable first, because
// that macro takes the variable's address.
UINT KesuDispatchMessage();

// Raised by InvokeHelper when the control does not answer the call.
class COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  // The description is copied into a CString, so the text passed in need not outlive the throw.
  // The dispatch id is kept beside it to tell a catcher which member of the control was being
  // called.
  COleDispatchException(LPCSTR description, DISPID dispid) : m_strDescription(description), m_dispid(dispid) {}
  BOOL GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
  CString m_strDescription;
  DISPID m_dispid;
};

// A control raises an event for its container: the container's event-sink
// map (ON_EVENT) gets it. Returns TRUE when a handler took it.
BOOL KesuFireEvent(HWND control, DISPID event, const std::vector<KesuVariant>& args);

// ---------------------------------------------------------------------------
// Message maps

// One message being routed to a handler.
struct KesuMsgCall {
  // One record serves all kinds of map entries. Window messages use wParam and lParam, commands
  // and notifications use nID, nCode and pExtra, and the color entries combine both by reading the
  // kind of control from nCode. The thunk writes result, which starts at 0 for handlers that
  // return nothing.
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  UINT nID = 0;
  int nCode = 0;
  void* pExtra = nullptr;
};
// All thunks share this signature, so a table can hold handlers of different shapes. The real
// signature is known inside the thunk, where the member call is compiled normally; a handler with
// unsuitable parameters is therefore a compile error instead of a bad call at run time. The return
// value says whether the entry took the message.
typedef BOOL (*AFX_PMSG_THUNK)(CCmdTarget* target, KesuMsgCall& call);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // the window message, WM_COMMAND, WM_NOTIFY or WM_REFLECT_BASE + message
  UINT nCode;  // notification code
  UINT nID;  // first control or command id
  UINT nLastID;  // last id
  // An address rather than a number, because the variable may be filled after the table was built.
  // Such entries have 0 in nMessage, so a search must look here before it compares nMessage, and
  // must not take the 0 for the end of the table.
  const UINT* pnRegistered;  // ON_REGISTERED_MESSAGE: the variable with the message
  AFX_PMSG_THUNK pfn;
};

struct AFX_MSGMAP {
  // The base map is reached by calling a function, not through a stored address. The tables are
  // statics inside those functions and come into being on first use, so no class depends on the
  // start-up order of another source file. A search tries the entries of one class and then
  // follows this link to its base.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Declares two ways to the same table: the static function names the map of exactly this class, as
// a derived map's base link needs it, and the virtual one finds the map of the object's real
// class. The macro leaves the access at protected, so members declared after it need their own
// access label.
#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

// Opens the function that owns the table; the ON_ macros then add array elements until
// END_MESSAGE_MAP closes it. As the thunks are lambdas inside a member function, they may call
// protected and private handlers of the class. ThisClass is the name by which the thunks know it.
// Nothing but map entries may stand between the two macros.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
  const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                              \
    using ThisClass [[maybe_unused]] = theClass;                                        \
    using TheBaseClass [[maybe_unused]] = baseClass;                                    \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// Adds the closing entry, whose handler pointer is null. That null is the dependable end mark,
// since registered-message entries also have 0 as their message. TheBaseClass has to be the direct
// base that has a map: naming a more distant one would leave out the handlers in between.
#define END_MESSAGE_MAP()                                                               \
  {0, 0, 0, 0, nullptr, nullptr}};                                                      \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                   \
  }

// A window message handled by `call` (an expression with `self` and `c`).
#define KESU_ON_MSG(msg, call)                                                          \
  {static_cast<UINT>(msg), 0, 0, 0, nullptr, [](CCmdTarget* t, [[maybe_unused]] KesuMsgCall& c) -> BOOL { \
     [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(t);                     \
     call;                                                                              \
     return TRUE;                                                                       \
   }},
#define KESU_POINT(l) CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))

// Expects a handler LRESULT (WPARAM, LPARAM) and passes both values untouched. Its return value
// becomes the answer to the sender. Like the other entries made with KESU_ON_MSG it counts as
// handled once the handler has run; to let default processing happen too, the handler has to ask
// for it.
#define ON_MESSAGE(message, memberFxn) KESU_ON_MSG(message, c.result = (self->*(memberFxn))(c.wParam, c.lParam))
// Takes the name of a variable, since its address goes into the table and its value is looked up
// later. The handler shape is the same as for ON_MESSAGE.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                     \
  {0, 0, 0, 0, &(nMessageVariable), [](CCmdTarget* t, [[maybe_unused]] KesuMsgCall& c) -> BOOL {                \
     c.result = (static_cast<ThisClass*>(t)->*(memberFxn))(c.wParam, c.lParam);                 \
     return TRUE;                                                                              \
   }},

// The handler's int is the answer to WM_CREATE: 0 lets creation go on and -1 makes it fail.
// OnNcCreate below works the other way round, where FALSE is what stops the creation.
#define ON_WM_CREATE() \
  KESU_ON_MSG(WM_CREATE, c.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)))
#define ON_WM_NCCREATE() \
  KESU_ON_MSG(WM_NCCREATE, c.result = self->OnNcCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)))
#define ON_WM_DESTROY() KESU_ON_MSG(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() KESU_ON_MSG(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() KESU_ON_MSG(WM_CLOSE, self->OnClose())
// Width and height are taken as unsigned 16-bit halves of lParam, so they range from 0 to 65535.
// Positions in the move entry below need the signed reading instead.
#define ON_WM_SIZE() \
  KESU_ON_MSG(WM_SIZE, self->OnSize(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_SIZING() \
  KESU_ON_MSG(WM_SIZING, self->OnSizing(static_cast<UINT>(c.wParam), reinterpret_cast<LPRECT>(c.lParam)))
// The casts to short keep the sign. A window 10 pixels left of the origin arrives with a low word
// of 0xFFF6, which would read as 65526 without the cast and is -10 with it.
#define ON_WM_MOVE() \
  KESU_ON_MSG(WM_MOVE, self->OnMove(static_cast<short>(LOWORD(c.lParam)), static_cast<short>(HIWORD(c.lParam))))
#define ON_WM_WINDOWPOSCHANGING() \
  KESU_ON_MSG(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(c.lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
  KESU_ON_MSG(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c.lParam)))
#define ON_WM_GETMINMAXINFO() \
  KESU_ON_MSG(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c.lParam)))
#define ON_WM_SHOWWINDOW() \
  KESU_ON_MSG(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)))
#define ON_WM_ENABLE() KESU_ON_MSG(WM_ENABLE, self->OnEnable(static_cast<BOOL>(c.wParam)))
// The low word of wParam holds the kind of activation and the high word the minimized state. The
// other window comes from lParam and may be missing, for instance when it belongs to another
// program, so a handler should check the pointer before use.
#define ON_WM_ACTIVATE()                                                                  \
  KESU_ON_MSG(WM_ACTIVATE, self->OnActivate(LOWORD(c.wParam), CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)), \
                                            HIWORD(c.wParam)))
#define ON_WM_PAINT() KESU_ON_MSG(WM_PAINT, self->OnPaint())
#define ON_WM_NCPAINT() KESU_ON_MSG(WM_NCPAINT, self->OnNcPaint())
// The handler's own signature supplies the device-context class to KesuDCFromHandle, which is why
// its address is passed along. For that the name OnEraseBkgnd must not be overloaded in the class.
// The returned BOOL answers the message: nonzero means the background has been erased.
#define ON_WM_ERASEBKGND() \
  KESU_ON_MSG(WM_ERASEBKGND, c.result = self->OnEraseBkgnd(KesuDCFromHandle(&ThisClass::OnEraseBkgnd, c.wParam)))
// Written out instead of using KESU_ON_MSG, because the handler's brush has to be cast to the
// message result and the kind of control comes from nCode. One handler thus serves all kinds of
// controls and tells them apart by its last parameter.
#define ON_WM_CTLCOLOR()                                                                     \
  {WM_CTLCOLOR, 0, 0, 0, nullptr, [](CCmdTarget* t, [[maybe_unused]] KesuMsgCall& c) -> BOOL {                \
     ThisClass* self = static_cast<ThisClass*>(t);                                           \
     c.result = reinterpret_cast<LRESULT>(self->OnCtlColor(KesuDCFromHandle(&ThisClass::OnCtlColor, c.wParam), \
                                                           CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam)), \
                                                           static_cast<UINT>(c.nCode)));                    \
     return TRUE;                                                                            \
   }},
// Here the control itself is asked for its brush, so the handler gets no window argument. A null
// brush makes the thunk answer FALSE: the control declines although its handler ran, and the color
// can still be decided elsewhere, normally by the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                             \
  {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, nullptr, [](CCmdTarget* t, [[maybe_unused]] KesuMsgCall& c) -> BOOL { \
     ThisClass* self = static_cast<ThisClass*>(t);                                           \
     HBRUSH brush = self->CtlColor(KesuDCFromHandle(&ThisClass::CtlColor, c.wParam), static_cast<UINT>(c.nCode)); \
     c.result = reinterpret_cast<LRESULT>(brush);                                            \
     return brush != nullptr;                                                                \
   }},
#define ON_WM_TIMER() KESU_ON_MSG(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(c.wParam)))
#define ON_WM_SETFOCUS() \
  KESU_ON_MSG(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
#define ON_WM_KILLFOCUS() \
  KESU_ON_MSG(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam))))
// Splits the key message: wParam is the character or key, the low word of lParam the repeat count,
// the high word the scan code and state bits. For lParam 0x401E0001 the handler gets a count of 1
// and flags 0x401E, where 0x4000 says that the key was already down. The macro stands for three
// arguments, so it belongs inside a call's parentheses.
#define KESU_KEY_ARGS static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)
#define ON_WM_CHAR() KESU_ON_MSG(WM_CHAR, self->OnChar(KESU_KEY_ARGS))
#define ON_WM_KEYDOWN() KESU_ON_MSG(WM_KEYDOWN, self->OnKeyDown(KESU_KEY_ARGS))
#define ON_WM_KEYUP() KESU_ON_MSG(WM_KEYUP, self->OnKeyUp(KESU_KEY_ARGS))
#define ON_WM_SYSKEYDOWN() KESU_ON_MSG(WM_SYSKEYDOWN, self->OnSysKeyDown(KESU_KEY_ARGS))
#define ON_WM_SYSKEYUP() KESU_ON_MSG(WM_SYSKEYUP, self->OnSysKeyUp(KESU_KEY_ARGS))
#define ON_WM_SYSCHAR() KESU_ON_MSG(WM_SYSCHAR, self->OnSysChar(KESU_KEY_ARGS))
// Two arguments in one macro: the button and key flags, and the point. KESU_POINT reads the
// coordinates as signed, so lParam 0x0014FFFB gives x = -5, y = 20. Negative values are ordinary
// while the mouse is captured and dragged out of the window.
#define KESU_MOUSE_ARGS static_cast<UINT>(c.wParam), KESU_POINT(c.lParam)
#define ON_WM_MOUSEMOVE() KESU_ON_MSG(WM_MOUSEMOVE, self->OnMouseMove(KESU_MOUSE_ARGS))
#define ON_WM_LBUTTONDOWN() KESU_ON_MSG(WM_LBUTTONDOWN, self->OnLButtonDown(KESU_MOUSE_ARGS))
#define ON_WM_LBUTTONUP() KESU_ON_MSG(WM_LBUTTONUP, self->OnLButtonUp(KESU_MOUSE_ARGS))
#define ON_WM_LBUTTONDBLCLK() KESU_ON_MSG(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(KESU_MOUSE_ARGS))
#define ON_WM_RBUTTONDOWN() KESU_ON_MSG(WM_RBUTTONDOWN, self->OnRButtonDown(KESU_MOUSE_ARGS))
#define ON_WM_RBUTTONUP() KESU_ON_MSG(WM_RBUTTONUP, self->OnRButtonUp(KESU_MOUSE_ARGS))
#define ON_WM_RBUTTONDBLCLK() KESU_ON_MSG(WM_RBUTTONDBLCLK, self->OnRButtonDblClk(KESU_MOUSE_ARGS))
#define ON_WM_MBUTTONDOWN() KESU_ON_MSG(WM_MBUTTONDOWN, self->OnMButtonDown(KESU_MOUSE_ARGS))
#define ON_WM_MBUTTONUP() KESU_ON_MSG(WM_MBUTTONUP, self->OnMButtonUp(KESU_MOUSE_ARGS))
// Here wParam is split: the low word has the key flags and the high word the signed wheel
// distance, normally a multiple of 120 and negative when the wheel turns toward the user. Unlike
// the button messages, the point is in screen coordinates.
#define ON_WM_MOUSEWHEEL()                                                                          \
  KESU_ON_MSG(WM_MOUSEWHEEL, c.result = self->OnMouseWheel(GET_KEYSTATE_WPARAM(c.wParam),           \
                                                           GET_WHEEL_DELTA_WPARAM(c.wParam), KESU_POINT(c.lParam)))
#define ON_WM_MOUSELEAVE() KESU_ON_MSG(WM_MOUSELEAVE, self->OnMouseLeave())
// The answer decides whether the click activates the window and whether the click itself is still
// delivered. The hit-test code and the mouse message share lParam as its low and high words.
#define ON_WM_MOUSEACTIVATE()                                                                     \
  KESU_ON_MSG(WM_MOUSEACTIVATE, c.result = self->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), \
                                                                 LOWORD(c.lParam), HIWORD(c.lParam)))
// The point is in screen coordinates, as in the non-client mouse entries below, so convert it
// before comparing it with client rectangles. The result names the part of the window under the
// mouse and so steers the messages that follow.
#define ON_WM_NCHITTEST() KESU_ON_MSG(WM_NCHITTEST, c.result = self->OnNcHitTest(KESU_POINT(c.lParam)))
#define KESU_NCMOUSE_ARGS static_cast<UINT>(c.wParam), KESU_POINT(c.lParam)
#define ON_WM_NCMOUSEMOVE() KESU_ON_MSG(WM_NCMOUSEMOVE, self->OnNcMouseMove(KESU_NCMOUSE_ARGS))
#define ON_WM_NCLBUTTONDOWN() KESU_ON_MSG(WM_NCLBUTTONDOWN, self->OnNcLButtonDown(KESU_NCMOUSE_ARGS))
#define ON_WM_NCLBUTTONUP() KESU_ON_MSG(WM_NCLBUTTONUP, self->OnNcLButtonUp(KESU_NCMOUSE_ARGS))
#define ON_WM_NCLBUTTONDBLCLK() KESU_ON_MSG(WM_NCLBUTTONDBLCLK, self->OnNcLButtonDblClk(KESU_NCMOUSE_ARGS))
// A TRUE answer says the cursor has been set and ends the matter. A handler that does not set one
// should return what the base class returns, or the default cursor is not applied.
#define ON_WM_SETCURSOR()                                                                        \
  KESU_ON_MSG(WM_SETCURSOR, c.result = self->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), \
                                                         LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_GETDLGCODE() KESU_ON_MSG(WM_GETDLGCODE, c.result = self->OnGetDlgCode())
// The position goes through a signed 16-bit value, so tracking beyond 32767 does not arrive
// intact; use GetScrollInfo with its 32-bit fields for long ranges. A handler taking the position
// as UINT sees -1 as 0xFFFFFFFF and gets -1 back by casting to int. For the window's own scroll
// bar lParam holds no control.
#define ON_WM_HSCROLL()                                                                          \
  KESU_ON_MSG(WM_HSCROLL, self->OnHScroll(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)), \
                                          CWnd::KesuScrollBarOf(reinterpret_cast<HWND>(c.lParam))))
#define ON_WM_VSCROLL()                                                                          \
  KESU_ON_MSG(WM_VSCROLL, self->OnVScroll(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)), \
                                          CWnd::KesuScrollBarOf(reinterpret_cast<HWND>(c.lParam))))
// The reflected form calls HScroll on the control that scrolled, so there is no scroll-bar
// argument. Adding WM_REFLECT_BASE keeps the entry apart from ON_WM_HSCROLL, and one class can
// have both.
#define ON_WM_HSCROLL_REFLECT()                                                                   \
  KESU_ON_MSG(WM_REFLECT_BASE + WM_HSCROLL, self->HScroll(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam))))
#define ON_WM_VSCROLL_REFLECT()                                                                   \
  KESU_ON_MSG(WM_REFLECT_BASE + WM_VSCROLL, self->VScroll(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam))))
// The point is in screen coordinates. When the menu is asked for from the keyboard, lParam is -1
// and the point becomes (-1, -1), so the handler has to choose a place of its own.
#define ON_WM_CONTEXTMENU() \
  KESU_ON_MSG(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), KESU_POINT(c.lParam)))
#define ON_WM_HELPINFO() KESU_ON_MSG(WM_HELP, c.result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(c.lParam)))
#define ON_WM_CAPTURECHANGED() \
  KESU_ON_MSG(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(c.lParam))))
#define ON_WM_CANCELMODE() KESU_ON_MSG(WM_CANCELMODE, self->OnCancelMode())
// wParam is passed whole. The system uses its low four bits for its own purposes, so compare (nID
// & 0xFFF0) with the SC_ constants and hand the unchanged value on to the base class.
#define ON_WM_SYSCOMMAND() KESU_ON_MSG(WM_SYSCOMMAND, self->OnSysCommand(static_cast<UINT>(c.wParam), c.lParam))
#define ON_WM_SYSCOLORCHANGE() KESU_ON_MSG(WM_SYSCOLORCHANGE, self->OnSysColorChange())
#define ON_WM_SETTINGCHANGE() \
  KESU_ON_MSG(WM_SETTINGCHANGE, self->OnSettingChange(static_cast<UINT>(c.wParam), reinterpret_cast<LPCSTR>(c.lParam)))
#define ON_WM_DRAWITEM() \
  KESU_ON_MSG(WM_DRAWITEM, self->OnDrawItem(static_cast<int>(c.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(c.lParam)))
#define ON_WM_MEASUREITEM() \
  KESU_ON_MSG(WM_MEASUREITEM, self->OnMeasureItem(static_cast<int>(c.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(c.lParam)))
// Comes just before the popup is shown, the right moment to bring its items up to date. The low
// word of lParam is the popup's position in its parent menu, the high word tells whether it is the
// window menu.
#define ON_WM_INITMENUPOPUP()                                                                  \
  KESU_ON_MSG(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(c.wParam)), \
                                                      LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_DROPFILES() KESU_ON_MSG(WM_DROPFILES, self->OnDropFiles(reinterpret_cast<HDROP>(c.wParam)))
#define ON_WM_PARENTNOTIFY() KESU_ON_MSG(WM_PARENTNOTIFY, self->OnParentNotify(LOWORD(c.wParam), c.lParam))
// The cast to int brings back the negative index that says which styles changed, -16 for GWL_STYLE
// or -20 for GWL_EXSTYLE. The structure carries the old and the new bits.
#define ON_WM_STYLECHANGED() \
  KESU_ON_MSG(WM_STYLECHANGED, self->OnStyleChanged(static_cast<int>(c.wParam), reinterpret_cast<LPSTYLESTRUCT>(c.lParam)))

// Commands and notifications. `id` ranges are inclusive.
#define KESU_ON_CMD(msg, code, id, lastId, call)                                               \
  {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId), nullptr, \
   [](CCmdTarget* t, [[maybe_unused]] KesuMsgCall& c) -> BOOL {                                                 \
     [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(t);                            \
     call;                                                                                     \
   }},
// The fixed TRUE ends the routing once the handler has run. Use ON_COMMAND_EX when the handler
// should be able to decline: there its own BOOL is returned, and FALSE lets the search for a
// handler go on.
#define ON_COMMAND(id, memberFxn) \
  KESU_ON_CMD(WM_COMMAND, CN_COMMAND, id, id, (self->*(memberFxn))(); return TRUE)
#define ON_COMMAND_EX(id, memberFxn) \
  KESU_ON_CMD(WM_COMMAND, CN_COMMAND, id, id, return (self->*(memberFxn))(c.nID))
// A single entry covers the range, and the handler learns from its argument which command it was.
// With the range 100 to 104 and command 102, it is called with 102 and can use 102 - 100 = 2 as an
// index. The ids must therefore be consecutive for such arithmetic.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  KESU_ON_CMD(WM_COMMAND, CN_COMMAND, id, idLast, (self->*(memberFxn))(c.nID); return TRUE)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
  KESU_ON_CMD(WM_COMMAND, CN_COMMAND, id, idLast, return (self->*(memberFxn))(c.nID))
// The flag is cleared before the call, so a handler counts as having settled the state unless it
// calls ContinueRouting, which makes the entry answer FALSE. Clearing it here also stops a request
// made by one handler from leaking into the next. pExtra has to point at a CCmdUI for this code.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                      \
  KESU_ON_CMD(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, CCmdUI* ui = static_cast<CCmdUI*>(c.pExtra); \
              ui->m_bContinueRouting = FALSE; (self->*(memberFxn))(ui); return !ui->m_bContinueRouting)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                        \
  KESU_ON_CMD(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, CCmdUI* ui = static_cast<CCmdUI*>(c.pExtra); \
              ui->m_bContinueRouting = FALSE; (self->*(memberFxn))(ui); return !ui->m_bContinueRouting)
// Codes are unique just within one kind of control, which is why the id is part of the match. The
// handler gets no arguments; for several controls with one handler use the range form, which
// passes the id.
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  KESU_ON_CMD(WM_COMMAND, wNotifyCode, id, id, (self->*(memberFxn))(); return TRUE)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
  KESU_ON_CMD(WM_COMMAND, wNotifyCode, id, idLast, (self->*(memberFxn))(c.nID); return TRUE)
// The id range is 0 to 0 because the entry sits in the control's own map: the notification already
// reached the control that caused it, whatever its id is. With the _EX form the control can return
// FALSE and leave the notification to its parent.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  KESU_ON_CMD(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, (self->*(memberFxn))(); return TRUE)
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
  KESU_ON_CMD(WM_REFLECT_BASE + WM_COMMAND, wNotifyCode, 0, 0, return (self->*(memberFxn))())
// pExtra must point at an AFX_NOTIFY, whose header and result pointers are handed to the handler.
// The header is normally the beginning of a larger structure that depends on the code, and the
// handler casts it accordingly. The notification is always treated as handled.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                  \
  KESU_ON_CMD(WM_NOTIFY, wNotifyCode, id, id, AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra); \
              (self->*(memberFxn))(n->pNMHDR, n->pResult); return TRUE)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                    \
  KESU_ON_CMD(WM_NOTIFY, wNotifyCode, id, idLast, AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra); \
              (self->*(memberFxn))(c.nID, n->pNMHDR, n->pResult); return TRUE)
// Differs from ON_NOTIFY in two ways: the handler also gets the control id, and its BOOL decides
// whether the search ends. With FALSE a further handler can still see the same notification,
// including what was already written to the result.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                               \
  KESU_ON_CMD(WM_NOTIFY, wNotifyCode, id, id, AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra); \
              return (self->*(memberFxn))(c.nID, n->pNMHDR, n->pResult))
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                 \
  KESU_ON_CMD(WM_NOTIFY, wNotifyCode, id, idLast, AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra); \
              return (self->*(memberFxn))(c.nID, n->pNMHDR, n->pResult))
// Lets a control class react to its own notifications, so the behaviour comes with the class
// instead of being repeated in the dialogs that use it. This form reports the notification as
// handled; use the _EX form if the parent should have its turn.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                              \
  KESU_ON_CMD(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0,                                  \
              AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra);                              \
              (self->*(memberFxn))(n->pNMHDR, n->pResult); return TRUE)
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                           \
  KESU_ON_CMD(WM_REFLECT_BASE + WM_NOTIFY, wNotifyCode, 0, 0,                                  \
              AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(c.pExtra);                              \
              return (self->*(memberFxn))(n->pNMHDR, n->pResult))

// BN_CLICKED is 0, the same value as CN_COMMAND, so this makes the same kind of entry as
// ON_COMMAND. A button and a menu item that share an id can therefore be served by one entry of
// either form.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// A handler's device-context argument comes from the drawing library; the
// conversion is resolved where the map is compiled.
template <class C, class R, class D, class... A>
inline D* KesuDCFromHandle(R (C::*)(D*, A...), WPARAM hdc) {
  // The class D is deduced from the first parameter of the handler, and its FromHandle is looked
  // up when a map uses it. This header thus gets by with a forward declaration of CDC, while a
  // source file with such an entry must include the drawing library. A zero handle gives a null
  // pointer without a lookup.
  return hdc ? D::FromHandle(reinterpret_cast<HDC>(hdc)) : nullptr;
}

// ---------------------------------------------------------------------------
// Event-sink maps: events of embedded controls by dispatch id.
struct AFX_EVENTSINKMAP_ENTRY {
  // An event matches when its control id lies in this range, both ends included, and the dispatch
  // id agrees. Dispatch ids are numbered separately by each control class, so the id range is what
  // keeps equal numbers of different controls apart.
  UINT nCtrlIDFirst;
  UINT nCtrlIDLast;
  DISPID dispid;
  // The parameter list from the map entry. The thunks do not read it: they convert according to
  // the handler's C++ parameter types, so those types are what must suit the arguments that the
  // control sends.
  const char* pbParams;
  BOOL (*pfn)(CCmdTarget* target, UINT nID, const std::vector<KesuVariant>& args);
};

struct AFX_EVENTSINKMAP {
  // Linked like the message maps: a function of the base class rather than an address, so a search
  // can go on through the bases and the tables need no start-up order.
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
  const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

#define DECLARE_EVENTSINK_MAP()                                  \
 protected:                                                      \
  static const AFX_EVENTSINKMAP* PASCAL GetThisEventSinkMap();   \
  const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

// Same construction as BEGIN_MESSAGE_MAP, but without an alias for the class itself, since
// ON_EVENT is given the class by name. The names of the table and of its functions differ from
// those of message maps, so one class can have both.
#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                              \
  const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
  const AFX_EVENTSINKMAP* PASCAL theClass::GetThisEventSinkMap() {                            \
    using TheBaseClass [[maybe_unused]] = baseClass;                                          \
    static const AFX_EVENTSINKMAP_ENTRY _eventsinkEntries[] = {
// The entry with a null handler ends the table. Ids and dispatch id are 0 there too, but the null
// handler is the mark that a real entry cannot have.
#define END_EVENTSINK_MAP()                                                                  \
  {0, 0, 0, nullptr, nullptr}};                                                              \
  static const AFX_EVENTSINKMAP eventsinkMap = {&TheBaseClass::GetThisEventSinkMap, &_eventsinkEntries[0]}; \
  return &eventsinkMap;                                                                      \
  }

// Converts an automation value to a handler's parameter type.
template <class T>
inline T KesuFromVariant(const KesuVariant& v) {
  using U = std::remove_cv_t<std::remove_reference_t<T>>;
  // Pointers are sorted out first, because they need different sources: texts come from the string
  // and all other pointers from byref. The tests run at compile time, so the branches that do not
  // fit T are dropped and need not compile for it.
  if constexpr (std::is_pointer_v<U>) {
    if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
      // The handler gets the value's own characters and no copy. They stay valid only while the
      // value exists and is unchanged, so a handler that keeps the text beyond the event must copy
      // it.
      return const_cast<U>(v.strVal.c_str());
    } else {
      // A handler parameter such as long* receives the address stored by Ref, and writing through
      // it changes the control's variable. If the argument was not passed by reference, the
      // pointer is null. The cast trusts the handler's type and does not compare it with the tag.
      return static_cast<U>(v.byref);
    }
  } else if constexpr (std::is_same_v<U, CString>) {
    return CString(v.strVal.c_str());
  } else if constexpr (std::is_same_v<U, KesuVariant>) {
    return v;
  } else if constexpr (std::is_floating_point_v<U>) {
    return static_cast<U>(v.AsDouble());
  } else {
    // Covers integers, BOOL and enumerations. The long is narrowed to the parameter type, so a
    // parameter of type short receives just what fits it, and a floating argument loses its
    // fraction on the way, 2.9 becoming 2.
    return static_cast<U>(v.AsLong());
  }
}

// Expands the argument vector into a real parameter list. The index pack runs beside the parameter
// types, so for a handler (long, const char*) the call is built from args[0] as long and args[1]
// as const char*. The count comes from the handler, not from the vector.
template <class C, class R, class... A, size_t... I>
inline BOOL KesuCallEvent(C* self, R (C::*pmf)(A...), const std::vector<KesuVariant>& args, std::index_sequence<I...>) {
  // Stands in for arguments that the control did not send: such a parameter becomes 0, an empty
  // text or a null pointer, and the vector is not read past its end. Surplus arguments are
  // ignored. Being static, it is still there after the call when a pointer to its text was handed
  // out.
  static const KesuVariant empty;
  if constexpr (std::is_void_v<R>) {
    (self->*pmf)(KesuFromVariant<A>(I < args.size() ? args[I] : empty)...);
    // A handler that returns nothing cannot decline, so the event counts as handled. In the other
    // branch the handler's result decides.
    return TRUE;
  } else {
    return (self->*pmf)(KesuFromVariant<A>(I < args.size() ? args[I] : empty)...) ? TRUE : FALSE;
  }
}

// T is the class named in the map and has to be given explicitly; C is deduced from the member
// pointer and is a base of T when the handler is inherited.
template <class T, class C, class R, class... A>
inline BOOL KesuInvokeEvent(CCmdTarget* target, R (C::*pmf)(A...), const std::vector<KesuVariant>& args) {
  // First down to the class that owns the map, which the target really is because its own map was
  // searched, and then to the class that declares the handler. Both steps are unchecked casts, so
  // naming a wrong class in ON_EVENT would go unnoticed here.
  return KesuCallEvent<C, R, A...>(static_cast<C*>(static_cast<T*>(target)), pmf, args, std::index_sequence_for<A...>{});
}

// The macro puts the & in front of the handler name itself, so the name must be qualified and
// stand without one. A single id becomes a range with equal ends. The list in vtsParams is stored
// with the entry and has no influence on the conversion.
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams)                                       \
  {static_cast<UINT>(id), static_cast<UINT>(id), static_cast<DISPID>(dispid), vtsParams,             \
   [](CCmdTarget* t, UINT, const std::vector<KesuVariant>& a) -> BOOL {                              \
     return KesuInvokeEvent<theClass>(t, &pfnHandler, a);                                           \
   }},
// Puts the id of the control in front of the event's arguments, so the handler needs a leading id
// parameter. If control 1005 sends ("a", 2), the handler is called with (1005, "a", 2). The
// arguments are copied into a new vector, but references among them still point at the control's
// variables.
#define ON_EVENT_RANGE(theClass, idFirst, idLast, dispid, pfnHandler, vtsParams)                   \
  {static_cast<UINT>(idFirst), static_cast<UINT>(idLast), static_cast<DISPID>(dispid), vtsParams,   \
   [](CCmdTarget* t, UINT nID, const std::vector<KesuVariant>& a) -> BOOL {                         \
     std::vector<KesuVariant> withId;                                                               \
     withId.push_back(KesuVariant::Long(static_cast<long>(nID)));                                   \
     withId.insert(withId.end(), a.begin(), a.end());                                               \
     return KesuInvokeEvent<theClass>(t, &pfnHandler, withId);                                      \
   }},

// What OnCmdMsg gets for CN_EVENT.
struct AFX_EVENT {
  // Carries an event through the general command route. args is a borrowed pointer, valid while
  // the event is being delivered. handled takes the handler's answer separately from the BOOL of
  // the routing call.
  DISPID dispid;
  const std::vector<KesuVariant>* args;
  BOOL handled;
};

// ---------------------------------------------------------------------------
// Module states. AFX_MANAGE_STATE(AfxGetStaticModuleState()) switches to the
// state of the library it is compiled into for the rest of the scope and
// switches back on every exit path.
class AFX_MODULE_STATE {
 public:
  explicit AFX_MODULE_STATE(BOOL dll, LPCSTR name);
  // The application object of this library or program. Together with the handles below it is what
  // changes when another state is made current, so code that asks for the current application or
  // resources gets an answer that depends on the state in force at that moment.
  CWinApp* m_pCurrentWinApp = nullptr;
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  // Like m_name below, a plain pointer that owns nothing: the text has to live as long as the
  // state does.
  LPCSTR m_lpszCurrentAppName = nullptr;
  BOOL m_bDLL = FALSE;
  LPCSTR m_name = nullptr;
  BOOL m_bControlContainer = FALSE;
};

AFX_MODULE_STATE* AfxGetModuleState();
AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes `state` the current one and returns the previous.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

// Each shared library (and the program) has its own static state.
__attribute__((visibility("hidden"))) inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  // The hidden visibility is what makes this one object per library. With default visibility the
  // dynamic linker could merge the copies of this inline function, and the libraries would share
  // one state. The object is created on first use, so constructors of global objects may already
  // ask for it.
  static AFX_MODULE_STATE state(TRUE, "module");
  return &state;
}

struct AFX_MAINTAIN_STATE2 {
  // Switches in the initializer and keeps the state that was current before. If A is current and B
  // is given, A is stored here and set again by the destructor, also when the scope is left by an
  // exception. Nested switches undo themselves in reverse order.
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_pPrevModuleState(AfxSetModuleState(state)) {}
  ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevModuleState); }
  // A copy would restore the earlier state a second time, possibly after somebody else had
  // switched again, so copying is ruled out.
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MODULE_STATE* m_pPrevModuleState;
};
// Declares a named local object, because an unnamed one would be destroyed at the end of the
// statement and switch back at once. The fixed name allows one use per scope. Place it before the
// first statement that loads resources or asks for the application.
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

// ---------------------------------------------------------------------------
// Command targets

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Routes a command, a control notification, a command-state update or an
  // event through the message maps (see the CN_ codes).
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();
  void EnableAutomation() {}

 protected:
  // Written out by hand instead of with DECLARE_MESSAGE_MAP: the search chains end in this class,
  // and its virtual functions have nothing to override. Derived maps refer to these static
  // functions as their base link, so they must be accessible to subclasses.
  static const AFX_MSGMAP* PASCAL GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_EVENTSINKMAP* PASCAL GetThisEventSinkMap();
  virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;
  // The event-sink entry for a control event (CN_EVENT), searched through
  // the class's maps.
  BOOL OnEvent(UINT idCtrl, AFX_EVENT* event, AFX_CMDHANDLERINFO* handlerInfo);

  // Lets CWnd call the protected map functions on any command target, not just on windows.
  friend class CWnd;
};

// The command state of a menu item or control, set by ON_UPDATE_COMMAND_UI
// handlers.
class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCSTR lpszText);
  // For a handler that looked at the command but does not want to decide its state. The update
  // entries clear the flag before the handler runs and read it afterwards, so the call has an
  // effect only from inside the handler.
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  // A menu item is addressed through the menu pointers and the index, a control through m_pOther.
  // Both kinds go through the same handler, which should therefore use Enable, SetCheck and
  // SetText and not reach for a menu that may be null.
  CMenu* m_pMenu = nullptr;
  CMenu* m_pSubMenu = nullptr;
  CMenu* m_pParentMenu = nullptr;
  CWnd* m_pOther = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  UINT m_nIndexMax = 0;
};

// ---------------------------------------------------------------------------
// Windows

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd() = default;
  // Just stores the handle: the constructor does not enter the object into the map that FromHandle
  // searches, nor does it subclass the window. Use Attach or SubclassWindow when messages or
  // lookups should find this object.
  explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}
  ~CWnd() override;
  // Two objects claiming the same window would both feel responsible for it, so windows are passed
  // by pointer or reference.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  // Allows a CWnd object to be passed where the system functions want a handle. It works on
  // objects; a CWnd pointer is not converted, and KesuSafeHwnd is there for that case.
  operator HWND() const { return m_hWnd; }
  // Not for null pointers: KesuSafeHwnd(pWnd) is.
  HWND GetSafeHwnd() const { return m_hWnd; }
  // Compares windows and not objects: a temporary and a permanent object of one window are equal.
  // Two objects without a window are equal as well, since both handles are null.
  BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
  BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // The window object of a handle: the permanent one (attached, subclassed,
  // created by the class library), else a temporary one that lives as long
  // as the window.
  static CWnd* PASCAL FromHandle(HWND hWnd);
  static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  // Creation
  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  // An embedded control by class identifier ("{...}") through the control
  // registry of winhost.h.
  BOOL CreateControl(const GUID& clsid, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE, LPCSTR bstrLicKey = nullptr);
  BOOL CreateControl(LPCSTR pszClass, LPCSTR pszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                     UINT nID, CFile* pPersist = nullptr, BOOL bStorage = FALSE, LPCSTR bstrLicKey = nullptr);
  virtual BOOL DestroyWindow();
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow();
  virtual void PostNcDestroy();
  virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);

  // Automation calls to an embedded control (see KesuDispatchCall).
  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
  // The types of the variable arguments are known solely from the parameter list, so list and
  // arguments must agree exactly in number and type. Small types are widened on the way: a float
  // arrives as double, a short as int. pvRet must point at a variable that suits vtRet.
  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo, ...);
  // The form for callers that already hold a va_list. After the call the list may have been used
  // up, so it must not be read again without a fresh va_start or a copy taken beforehand.
  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo,
                     va_list args);

  // Messages
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Separates two answers: the return value says whether a handler was found, and *pResult carries
  // that handler's result. They must not be mixed up, since 0 is a proper result of a handled
  // message.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The receiving end of reflection: a control can deal here with a message that it sent to its
  // parent. Answering FALSE leaves the message to the parent.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
  LRESULT Default();
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL SendNotifyMessage(UINT message, WPARAM wParam, LPARAM lParam) const;
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                BOOL bOnlyPerm = FALSE);
  static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
  BOOL IsDialogMessage(LPMSG lpMsg) { return ::IsDialogMessageA(m_hWnd, lpMsg); }
  // Modal loops of the class library (CDialog::DoModal).
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);
  int RunModalLoop(DWORD dwFlags = 0);

  // Relations
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* pWndNewParent);
  CWnd* GetOwner() const;
  // Keeps the owner's handle and not its object, so the temporary or permanent object may go away
  // in the meantime. A null pointer removes the explicit owner.
  void SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr; }
  CWnd* GetTopLevelParent() const;
  CWnd* GetParentOwner() const;
  CWnd* GetParentFrame() const { return nullptr; }
  static CWnd* PASCAL GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);
  CWnd* GetDlgItem(int nID) const;
  void GetDlgItem(int nID, HWND* phWnd) const;
  CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  int SetDlgCtrlID(int nID);
  // Returns an object for whatever window the handle names, through FromHandle. An object obtained
  // this way may be a temporary one that goes away with its window, so do not keep the pointer in
  // a member. The other relation functions built on FromHandle behave alike.
  CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
  CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
  CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
  CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
  // Accepts a null pointer and answers FALSE for it, so the result of a lookup can be passed
  // without a test of its own.
  BOOL IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }
  CWnd* ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
  CWnd* ChildWindowFromPoint(POINT point, UINT nFlags) const {
    return FromHandle(::ChildWindowFromPointEx(m_hWnd, point, nFlags));
  }
  static CWnd* PASCAL WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

  // State
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL EnableToolTips(BOOL bEnable = TRUE);
  BOOL ToolTipsEnabled() const { return m_bToolTips; }
  // ModifyStyleEx takes the bits to remove first and those to add second, so the two conditions
  // are opposites: TRUE removes nothing and adds WS_EX_ACCEPTFILES, FALSE removes the bit and adds
  // nothing.
  void DragAcceptFiles(BOOL bAccept = TRUE) { ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0); }

  // Text
  void SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount); }
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
  void SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
  int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
  }
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
  // 0 is returned both for the number 0 and for a text that is no number. Pass lpTrans to tell the
  // two apart.
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
  }
  void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
  UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
  void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) { ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck); }
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
  }
  int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

  // Geometry
  void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
  void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
  void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
  void ScreenToClient(LPRECT lpRect) const;
  // A null target stands for the screen, so the points are converted from this window's client
  // area to screen coordinates. The array is changed in place and must hold nCount points.
  void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
  }
  // A RECT is laid out as two points, left/top and right/bottom, so it is converted as an array of
  // two. Both are mapped together in one call rather than corner by corner.
  void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
  }
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
  }
  // Turns edges into a position and a size: the rectangle 10, 20, 110, 70 moves the window to (10,
  // 20) with width 100 and height 50. For a child window the coordinates are those of the parent's
  // client area, so a rectangle from GetWindowRect has to be converted first.
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
  }
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2, reposNoPosLeftOver = 0x8000 };
  // Lets the control bars among the children with ids nIDFirst..nIDLast take
  // their place (WM_SIZEPARENT) and gives the rest to the child nIDLeftOver.
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

  // Painting bookkeeping
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
  void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
  // Sends a message instead of setting a member, so the control or window class itself has to
  // respect the flag. Pair FALSE with a later TRUE, and invalidate the window afterwards to show
  // what was changed in between.
  void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
  BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
  // Passing null lifts the lock and names no window. The object used for the call is therefore
  // irrelevant, and a lock set through another window ends as well.
  void UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
  int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate, LPRECT lpRectUpdate,
                     UINT flags);
  void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr) {
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
  }
  // Defined by the drawing library.
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
  void EndPaint(LPPAINTSTRUCT lpPaint);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;

  // Scroll bars
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
  int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
  }
  void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
  }
  BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) {
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // The system function returns the scroll position, and a position of 0 would look like a
    // failure to callers that expect a BOOL. So its value is dropped and TRUE is returned.
    return TRUE;
  }
  BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) {
    // Size and mask are filled in here, because the system function uses them to tell which fields
    // to write. The caller may pass a fresh structure, and whatever it had put into these two
    // fields is overwritten.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
  }
  int GetScrollLimit(int nBar);
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }
  BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH) {
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
  }
  // Shows or hides the bar through ShowScrollBar and does not gray its arrows; that is the work of
  // EnableScrollBar.
  void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE) { ShowScrollBar(static_cast<UINT>(nBar), bEnable); }
  virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
  static CScrollBar* KesuScrollBarOf(HWND hWnd);

  // Focus, activation, capture, timers
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  // The focus is asked of the system, not of an object, so no window is needed. The result can be
  // null when no window of the calling thread has the focus.
  static CWnd* PASCAL GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  static CWnd* PASCAL GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  static CWnd* PASCAL GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* PASCAL GetCapture() { return FromHandle(::GetCapture()); }
  // With a null function pointer the ticks arrive as WM_TIMER and reach OnTimer with this
  // identifier. With a function given, it is called instead and OnTimer stays silent. Setting an
  // identifier again that is already running replaces that timer.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
  }
  BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

  // Menus, icons and help
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* pMenu);
  // The flag goes out unchanged as the icon kind, where 1 is the big and 0 the small icon, so pass
  // TRUE or FALSE and no other nonzero value. The return value is the icon used before, which the
  // caller may still have to release if it created it.
  HICON SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_SETICON, bBigIcon, reinterpret_cast<LPARAM>(hIcon)));
  }
  HICON GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(::SendMessageA(m_hWnd, WM_GETICON, bBigIcon, 0));
  }
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

  // Where the procedure the window had before the class library took it is
  // kept.
  virtual WNDPROC* GetSuperWndProcAddr() { return &m_pfnSuper; }

  // Command states of the child controls, from the handlers of `pTarget`.
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
  // Data exchange between the controls and the members (DoDataExchange):
  // FALSE when a value could not be taken (the control has the focus then).
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // Handlers (the message maps name them); the defaults do Default().
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnNcDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSizing(UINT nSide, LPRECT lpRect);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  // The point is in screen coordinates, unlike that of the button handlers above. The handler
  // returns TRUE when it has used the wheel.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseLeave();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg UINT OnGetDlgCode();
  // For a thumb drag the position is valid with the tracking codes; with the line and page codes
  // the handler has to work out the new position itself and set it with SetScrollPos or
  // SetScrollInfo. pScrollBar tells which scroll-bar control it was, if it was one.
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnCancelMode();
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnSysColorChange();
  afx_msg void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg void OnParentNotify(UINT message, LPARAM lParam);
  afx_msg void OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct);

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the procedure the window had before the class library took it
  HWND m_hWndOwner = nullptr;
  UINT m_nFlags = 0;
  BOOL m_bToolTips = FALSE;
  int m_nModalResult = 0;

  // Does nothing here, so a window without exchange needs no override. An override lists its DDX_
  // and DDV_ calls once, and the same list serves both directions, since the exchange object tells
  // each call which way to move the value.
  virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd);

  DECLARE_MESSAGE_MAP()

  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  // A derived class may touch the protected members of CWnd only through objects of its own type.
  // The friendship lets CDialog reach them in plain CWnd objects too.
  friend class CDialog;
};

// Flags of CWnd::m_nFlags.
#define WF_TEMPORARY 0x0002
#define WF_CONTINUEMODAL 0x0004
#define WF_MODALLOOP 0x0008
#define WF_TOOLTIPS 0x0001

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The class library's windows are subclassed to AfxWndProc while this hook is
// set (CWnd::CreateEx does it).
void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
// Ends what AfxHookWindowCreate began and belongs right after the creating call, also when that
// call failed. The hook has to be set beforehand because a window receives its first messages
// before the creating call returns its handle.
BOOL AFXAPI AfxUnhookWindowCreate();

// For pointers that may be null, such as an optional parent: null turns into a null handle, where
// calling GetSafeHwnd on the pointer would not be allowed.
inline HWND KesuSafeHwnd(const CWnd* pWnd) { return pWnd ? pWnd->m_hWnd : nullptr; }

// ---------------------------------------------------------------------------
// Dialogs and data exchange

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
  // The control window of a dialog item; a missing item is a programming
  // fault that is reported and fails the exchange.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Shows nothing itself: puts the focus back on the control that failed
  // (selecting an edit's text) and ends the exchange with CUserException.
  [[noreturn]] void Fail();

  // TRUE moves values from the controls to the members, FALSE from the members to the controls.
  // Code written directly into DoDataExchange should test it, so that a calculation meant for
  // saving does not run while the dialog is being filled.
  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  // The control that the latest exchange prepared; m_bEditLastControl says whether it is an edit.
  // Fail relies on the two to find the control that gets the focus back.
  UINT m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

// Texts and numbers. Saving an unreadable number shows a message, keeps the
// dialog open and focuses the control (CDataExchange::Fail). Numbers accept
// a decimal comma.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The overloads are chosen by the type of the member, so changing a member from int to short also
// changes how its text is read. The value is passed by reference and serves as source or target
// depending on the direction.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC names the first button of the group, and the value is the position of the checked one,
// counted from 0: with the second of three buttons checked it is 1. With none checked it is -1.
// The first button has to carry the group style.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The validation functions get the value but no control id, so a failure is charged to the control
// exchanged last. Place each of them directly after the DDX_ call of the same control; with
// another exchange in between, the focus would go to the wrong control.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless: the window from the template; FALSE when the template is
  // missing or creation fails.
  // The window-class form of CWnd::Create stays visible beside these.
  using CWnd::Create;
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // Modal: the headless modal loop of winhost.h; -1 without a template.
  virtual INT_PTR DoModal();
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  // Does nothing by default; the argument is marked as used to keep compilers quiet.
  virtual void OnSetFont(CFont* pFont) { (void)pFont; }
  virtual void OnOK();
  virtual void OnCancel();
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  // Converts dialog units, which depend on the dialog's font, into pixels. It therefore needs the
  // dialog's window, so call it from OnInitDialog on and not from the constructor.
  void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // This and m_lpDialogTemplate are plain pointers that own nothing: what they refer to must
  // remain valid for as long as the dialog may still use it to create its window.
  LPCSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  virtual void PreInitDialog() {}
  // Has the shape that ON_MESSAGE requires, two raw parameters and an LRESULT, and not the
  // friendlier one of OnInitDialog, which is the function for dialogs to override.
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  const KesuDialogTemplate* FindTemplate() const;
  UINT m_nIDTemplate = 0;

  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------
// Threads and the application

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)
 public:
  CWinThread() = default;
  CWnd* m_pMainWnd = nullptr;
  CWnd* m_pActiveWnd = nullptr;
  BOOL m_bAutoDelete = FALSE;
  // The default reports success, so a program without an override goes on. In the usual protocol
  // FALSE means that the program should end without entering its message loop.
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  // The message loop of a program: until WM_QUIT (or until no message can
  // arrive any more, headless).
  virtual int Run();
  // Walks PreTranslateMessage from the message's window up to its top-level
  // window, then the main window.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL PumpMessage();
  virtual BOOL OnIdle(LONG lCount);
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // Virtual, so that a class can name another window as the main one without changing m_pMainWnd.
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }
};

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // The application object registers with the state of the library (or
  // program) that constructs it.
  explicit CWinApp(LPCSTR lpszAppName = nullptr) : CWinApp(lpszAppName, AfxGetStaticModuleState()) {}
  // The public one-argument constructor supplies the state through a call in this header. It is
  // therefore compiled into the library that creates the object and finds that library's hidden
  // state; moved into the class library's own source, it would find the class library's state
  // instead.
  CWinApp(LPCSTR lpszAppName, AFX_MODULE_STATE* moduleState);
  ~CWinApp() override;

  LPCSTR m_pszAppName = nullptr;
  LPCSTR m_pszExeName = nullptr;
  LPCSTR m_pszHelpFilePath = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  LPCSTR m_pszRegistryKey = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;

  // Loads from the instance of this application object. The MAKEINTRESOURCE macro packs the number
  // into a pointer, so the result is not a text and must not be read as one. LoadMenu of CMenu
  // takes another path: it uses the current resource handle.
  HICON LoadIcon(UINT nIDResource) const { return ::LoadIconA(m_hInstance, MAKEINTRESOURCE(nIDResource)); }
  HICON LoadIcon(LPCSTR lpszResourceName) const { return ::LoadIconA(m_hInstance, lpszResourceName); }
  // A null instance stands for the system's own icons, so lpszIconName must be one of the IDI_
  // constants and not a resource of the program. LoadStandardCursor does the same with the IDC_
  // constants.
  HICON LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
  HCURSOR LoadCursor(UINT nIDResource) const { return ::LoadCursorA(m_hInstance, MAKEINTRESOURCE(nIDResource)); }
  HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }
  virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

 private:
  AFX_MODULE_STATE* m_moduleState;
  std::string m_appName;
};

CWinApp* AFXAPI AfxGetApp();
CWinThread* AFXAPI AfxGetThread();
CWnd* AFXAPI AfxGetMainWnd();
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
LPCSTR AFXAPI AfxGetAppName();
// Control containment, OLE and the rich-edit classes. Headless they only
// record that they were asked for; they always succeed.
void AFXAPI AfxEnableControlContainer();
BOOL AFXAPI AfxOleInit();
BOOL AFXAPI AfxOleIsInitialized();
BOOL AFXAPI AfxInitRichEdit();
BOOL AFXAPI AfxInitRichEdit2();
BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass);
LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                                  HICON hIcon = nullptr);
BOOL AFXAPI AfxPumpMessage();

// ---------------------------------------------------------------------------
// Menus

class CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
 public:
  CMenu() = default;
  ~CMenu() override;
  // The object stands for a menu handle, and two copies would both be in charge of the same menu.
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* PASCAL FromHandle(HMENU hMenu);
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  // The new handle goes straight into Attach, which connects it with this object, and the result
  // is that of Attach. Use an object that does not hold a menu yet, or the earlier handle is no
  // longer reachable through it.
  BOOL CreateMenu() { return Attach(::CreateMenu()); }
  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  // Loads from the current resource handle, which depends on the module state. Code called from
  // outside a library must switch with AFX_MANAGE_STATE first, or the menu is looked for in the
  // caller's resources.
  BOOL LoadMenu(UINT nIDResource) { return Attach(::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource))); }
  BOOL DestroyMenu();

  // What nIDNewItem and lpszNewItem mean depends on the flags: with MF_POPUP the first is the
  // handle of a submenu instead of a command id, and with MF_SEPARATOR both are ignored. That is
  // why the id has the width of a pointer.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr) {
    return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr) {
    return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  // Takes the item out but leaves an attached submenu alive for reuse. DeleteMenu below destroys
  // the submenu too. In both, the flags say whether nPosition is a command id or a position
  // counted from 0.
  BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
  // A failure value of -1 turns into 0xFFFFFFFF through the cast. Check the menu handle before
  // using the result as the limit of a loop.
  UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
  UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
  UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
  }
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  // The submenu still belongs to this menu and is destroyed with it, so the returned object must
  // be used as a mere view. A position without a submenu yields what FromHandle gives for a null
  // handle.
  CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
  // Returns the state before the change. An item that does not exist gives -1 in the system call
  // and therefore 0xFFFFFFFF here.
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
  }
  // Checks nIDItem and unchecks the others between nIDFirst and nIDLast, so the group must be
  // consecutive. The flags decide for all three numbers alike whether they are ids or positions.
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
  }
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
  // Headless: the menu hook of winhost.h chooses.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr) {
    // The 0 is a reserved parameter of the system call. With TPM_RETURNCMD in the flags the result
    // is the id of the chosen command rather than a success flag, and 0 then means that nothing
    // was chosen.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, KesuSafeHwnd(pWnd), lpRect);
  }
};

// ---------------------------------------------------------------------------
// The standard controls as the class library wraps them: thin senders of the
// controls' messages. The controls themselves are window classes of the
// controls library.

class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  using CWnd::Create;
  BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff) {
    return CWnd::Create("Static", lpszText, dwStyle, rect, pParentWnd, nID);
  }
  // Sets the picture that the control shows, and returns the earlier one. It hides the
  // two-argument SetIcon of CWnd, which sets the icon of a window; call that one as CWnd::SetIcon
  // if it is needed.
  HICON SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0));
  }
  HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON, 0, 0)); }
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    // The control is given the handle and not a copy of the picture, so keep the bitmap alive
    // while it is shown. The returned handle is the earlier bitmap, and releasing it is left to
    // the caller.
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, 0 /* IMAGE_BITMAP */, reinterpret_cast<LPARAM>(hBitmap)));
  }
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  using CWnd::Create;
  BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The class name selects the window class of the control, and the kind of button, such as push
    // button or check box, comes from the BS_ bits in dwStyle. The object has to outlive the
    // window or be detached from it.
    return CWnd::Create("Button", lpszCaption, dwStyle, rect, pParentWnd, nID);
  }
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK, 0, 0)); }
  void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE, 0, 0)); }
  void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }
  // The low 16 bits of a style belong to the control class, the high 16 are common to all windows.
  // A visible check box with style 0x50010003 gives 0x0003 here, which is BS_AUTOCHECKBOX.
  UINT GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFF); }
  // Replaces the button bits, with the redraw flag travelling in lParam. Changing them through
  // ModifyStyle would bypass the message by which the button learns of its new kind.
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    // Bitmaps and icons use the same message and differ in wParam alone, 0 here and 1 in SetIcon.
    // The number must match the kind of handle, because the button has no other way to know it.
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, 0 /* IMAGE_BITMAP */, reinterpret_cast<LPARAM>(hBitmap)));
  }
  HICON SetIcon(HICON hIcon) {
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, 1 /* IMAGE_ICON */, reinterpret_cast<LPARAM>(hIcon)));
  }
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("Edit", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE) {
    // Positions count characters from 0, with the end not included, so 2 and 5 select three
    // characters. 0 and -1 select the whole text, and a start of -1 removes the selection.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    // Has to follow the selection, since it brings the caret into view where the selection has
    // just put it. Pass TRUE to leave the view where it is.
    if (!bNoScroll) SendMessage(EM_SCROLLCARET, 0, 0);
  }
  void GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0, end = 0;
    // The limits are fetched through pointers because the message's return value packs them into
    // 16 bits each and cannot express longer texts. The variables start at 0, so a window that
    // does not answer yields an empty selection at the beginning.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
  }
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) {
    // With nothing selected the text is inserted at the caret. bCanUndo decides whether the user
    // can take the change back; the default is that it cannot be undone.
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
  }
  // Does the same as LimitText below. The limit concerns what the user types or pastes; text set
  // by the program is not cut by it.
  void SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax, 0); }
  void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0); }
  UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT, 0, 0)); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly, 0)); }
  BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY, 0, 0)); }
  void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified, 0); }
  int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT, 0, 0)); }
  BOOL CanUndo() const { return static_cast<BOOL>(SendMessage(EM_CANUNDO, 0, 0)); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO, 0, 0)); }
  void Clear() { SendMessage(WM_CLEAR, 0, 0); }
  void Copy() { SendMessage(WM_COPY, 0, 0); }
  void Cut() { SendMessage(WM_CUT, 0, 0); }
  void Paste() { SendMessage(WM_PASTE, 0, 0); }
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT, 0, 0)); }
  // Answers -1 when nothing is selected, and also while the text in the edit part matches no
  // chosen item. Test for that before using the value as an index.
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL, 0, 0)); }
  // The index passes through an unsigned parameter, and -1 comes out as -1 again on the other
  // side; it clears the selection. For that call the return value is -1 as well, which is no sign
  // of failure.
  int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0)); }
  // Returns the position that the item got, which in a sorted box need not be the last one. Use
  // this value, not the count, for a following SetItemData. Negative values report a failure.
  int AddString(LPCSTR lpszString) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
  }
  int InsertString(int nIndex, LPCSTR lpszString) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
  }
  int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex, 0)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT, 0, 0); }
  int FindString(int nStartAfter, LPCSTR lpszString) const {
    // Finds items that begin with the text, while FindStringExact compares the whole item. The
    // search starts after the given index and wraps around, so -1 searches from the first item.
    return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
  }
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
  }
  int SelectString(int nStartAfter, LPCSTR lpszString) {
    // Combines a search by beginning with the selection of the item found. If nothing fits, it
    // returns -1 and the selection stays as it was.
    return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
  }
  int GetLBTextLen(int nIndex) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0)); }
  int GetLBText(int nIndex, LPSTR lpszText) const {
    // Writes without knowing the size of the buffer, so provide at least GetLBTextLen(nIndex) + 1
    // characters. The overload with a CString spares the caller this.
    return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
  }
  void GetLBText(int nIndex, CString& rString) const;
  DWORD_PTR GetItemData(int nIndex) const {
    // An invalid index gives -1, which as a DWORD_PTR has all bits set and looks just like an item
    // whose stored data is -1. Check the index first if such data can occur.
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
  }
  void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt, 0); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE, 0, 0)); }
  int SetDroppedWidth(UINT nWidth) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, nWidth, 0)); }
  BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars), 0)); }
  // Both ends come packed in one number, the start in the low word and the end in the high word:
  // 0x00050002 means a selection from 2 to 5. Split it with LOWORD and HIWORD.
  DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL, 0, 0)); }
  BOOL SetEditSel(int nStartChar, int nEndChar) {
    // Unlike in an edit, both positions share lParam, so 2 and 5 become 0x00050002. Positions
    // therefore have to fit 16 bits, and -1 becomes 0xFFFF.
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
  }
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ListBox", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT, 0, 0)); }
  // Meant for lists with single selection, where -1 says that nothing is selected. With multiple
  // selection use GetSel and GetSelCount.
  int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL, 0, 0)); }
  int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0)); }
  int AddString(LPCSTR lpszItem) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem))); }
  int InsertString(int nIndex, LPCSTR lpszItem) {
    // Puts the item exactly at nIndex, even in a sorted list, and -1 appends it. The later items
    // move up by one, so indexes that the caller has remembered are no longer right.
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
  }
  int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex, 0)); }
  void ResetContent() { SendMessage(LB_RESETCONTENT, 0, 0); }
  int GetText(int nIndex, LPSTR lpszBuffer) const {
    // The buffer needs room for GetTextLen(nIndex) + 1 characters, as no size is passed along.
    return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
  }
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0)); }
  int FindString(int nStartAfter, LPCSTR lpszItem) const {
    return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
  }
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
  }
  int SelectString(int nStartAfter, LPCSTR lpszItem) {
    return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
  }
  DWORD_PTR GetItemData(int nIndex) const {
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
  }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
  }
  int GetSel(int nIndex) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex), 0)); }
  // The parameters are the other way round from the neighbouring messages: the state is in wParam
  // and the index in lParam. An index of -1 applies the state to all items. It is meant for lists
  // with multiple selection.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, bSelect, nIndex)); }
  int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT, 0, 0)); }
  int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX, 0, 0)); }
  int SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0)); }
};

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("ScrollBar", nullptr, dwStyle, rect, pParentWnd, nID);
  }
  // The scroll-bar control is itself the window addressed, so SB_CTL is fixed here and the caller
  // gives no bar. These methods hide those of CWnd with the same names, which take a bar number
  // for a window's own scroll bars.
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) {
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
  }
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) {
    ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
    // As in CWnd, the system function's result is a position that may be 0, so it is not used as a
    // sign of success.
    return TRUE;
  }
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) {
    // The structure is prepared before the call, as in CWnd. The mask limits which fields are
    // filled, and the others keep what the caller had in them.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
  }
};
