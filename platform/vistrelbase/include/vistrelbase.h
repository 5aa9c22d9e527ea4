// What the drawing controls (2D and 3D) share: their automation calls decoded
// by dispatch id and argument types, the call log, refused calls, the context
// menu filled by AddMenuItem, events for the container, the window class with
// its class identifier, and the per-window state of a control.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afxwin.h"
#include "winhost.h"

namespace vistrel {

// ---------------------------------------------------------------------------
// Text

// Text as the control keeps it: valid UTF-8. Bytes that are not UTF-8 are
// read as Windows-1252 (the module's code page).
std::string ToUtf8(const std::string& text);

// ---------------------------------------------------------------------------
// The call log

// One dispatch call as the control got it. By-reference arrays are copied
// at the call (callers reuse their buffers): `arrays[i]` holds the values of
// argument i that the control read or filled.
struct CallRecord {
  DISPID id = 0;
  std::string method;
  std::vector<KesuVariant> args;
  std::map<size_t, std::vector<double>> arrays;
  bool refused = false;  // the control refused the call's input

  // "DrawLine(0, 0, 10, 5)": numbers in the shortest form that reads back,
  // texts quoted, arrays in brackets, "&" for a by-reference value not kept.
  std::string Text() const;
};

// ---------------------------------------------------------------------------
// Dispatch

// One method of a control: its dispatch id, name, parameter types (a VTS_
// string) and result type (VT_EMPTY for none).
struct Method {
  DISPID id;
  const char* name;
  const char* params;
  VARTYPE result;
};

// The call a handler works on: the arguments, checked against the method's
// parameter list before the handler runs, and the record in the log.
class Call {
 public:
  Call(KesuDispatchCall& call, const Method& method, CallRecord& record)
      : call_(call), method_(method), record_(record) {}

  const Method& method() const { return method_; }
  size_t Count() const { return call_.args.size(); }
  double Double(size_t i) const;
  long Long(size_t i) const;
  // The low 32 bits of a long: ids, counts and colours are 32-bit inside.
  int Int32(size_t i) const;
  bool Bool(size_t i) const;
  std::string Text(size_t i) const;  // UTF-8 (see ToUtf8)
  // The caller's by-reference argument i (null when the caller passed none).
  template <class T>
  T* Ref(size_t i) const {
    return i < call_.args.size() ? static_cast<T*>(call_.args[i].byref) : nullptr;
  }
  // Reads n values of the by-reference array i (double, float or long as the
  // parameter type says) and keeps them in the log. Empty for a null array.
  std::vector<double> ReadArray(size_t i, size_t n);
  // Writes the values into the by-reference array i and keeps them in the
  // log; FALSE (nothing written) for a null array.
  bool WriteArray(size_t i, const std::vector<double>& values);

  void SetResult(const KesuVariant& result) { call_.result = result; }
  // The input is refused: marks the record; the control's refusal policy
  // (log line, counter) is the dispatcher's.
  void MarkRefused() { record_.refused = true; }
  bool Refused() const { return record_.refused; }

 private:
  KesuDispatchCall& call_;
  const Method& method_;
  CallRecord& record_;
};

// A control's dispatch table. Handle() answers the dispatch message: an
// unknown id or arguments of the wrong types fail the call (InvokeHelper
// raises COleDispatchException naming the method); a known call is logged
// and handed to its handler. A handler that throws a CException fails the
// call with the exception's message.
class Dispatcher {
 public:
  using Handler = std::function<void(Call& call)>;

  // `control` names the control in log lines ("2D drawing control").
  explicit Dispatcher(const char* control) : control_(control) {}
  void Add(const Method& method, Handler handler);

  // For the window procedure: TRUE when the call was answered.
  BOOL Handle(KesuDispatchCall& call);

  // Refuses the current call's input: one window-log line naming the
  // method and the reason, the refused count grows.
  void Refuse(Call& call, const char* why);

  const std::vector<CallRecord>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  int RefusedCount() const { return refused_; }
  const Method* Find(DISPID id) const;

 private:
  std::string control_;
  std::vector<std::pair<Method, Handler>> methods_;
  std::vector<CallRecord> log_;
  int refused_ = 0;
};

// Fails a dispatch call with a message: InvokeHelper raises
// COleDispatchException with `text`.
void FailCall(KesuDispatchCall& call, const std::string& text);

// TRUE when the call's argument types fit the VTS_ parameter list exactly
// (count and types; a by-reference parameter takes any pointer).
bool ArgumentsMatch(const KesuDispatchCall& call, const char* params);

// ---------------------------------------------------------------------------
// Events

// Raises an event for the control's container (its ON_EVENT map).
BOOL FireEvent(HWND control, DISPID event, const std::vector<KesuVariant>& args);

// ---------------------------------------------------------------------------
// Context menu

// The entries added by AddMenuItem, in display order. The text "-------"
// (or the command id 2048) is a separator; "a\b" puts the entry b into the
// submenu a, one submenu per prefix, placed where its first entry came.
class ContextMenu {
 public:
  struct Entry {
    std::string text;
    long command = 0;
    bool enabled = true;
    bool checked = false;
  };
  static constexpr long kSeparatorCommand = 2048;
  static bool IsSeparator(const Entry& e);

  void Add(const std::string& text, long command, bool enabled, bool checked);
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }

  // A new popup menu with the entries (the caller destroys it).
  HMENU Build() const;
  // Shows the menu at a screen point for `owner` (TrackPopupMenu, so the
  // menu hook answers headless) and returns the chosen command, 0 when the
  // menu was dismissed or has no entries.
  long Track(HWND owner, POINT screen) const;

 private:
  std::vector<Entry> entries_;
};

// ---------------------------------------------------------------------------
// Window class and per-window state

// Registers the control's window class with `proc` and `classStyle` (CS_
// flags, e.g. CS_DBLCLKS for a control that wants double clicks) and its
// class identifier ("{...}"), so that dialog templates and
// CWnd::CreateControl make it. A class registered already is kept as it is.
void RegisterControl(const char* windowClass, const char* clsid, WNDPROC proc, UINT classStyle = 0);

// The state objects of a control class's windows, by window handle: made
// at WM_NCCREATE, dropped after WM_NCDESTROY. The window procedure holds the
// shared pointer while it works, so a container that destroys the control
// from an event handler never pulls the state from under it.
template <class T>
class Windows {
 public:
  std::shared_ptr<T> Get(HWND hwnd) const {
    auto it = map_.find(hwnd);
    return it == map_.end() ? nullptr : it->second;
  }
  std::shared_ptr<T> Make(HWND hwnd) {
    auto& slot = map_[hwnd];
    slot = std::make_shared<T>(hwnd);
    return slot;
  }
  void Drop(HWND hwnd) { map_.erase(hwnd); }

 private:
  std::map<HWND, std::shared_ptr<T>> map_;
};

// The window procedure of a control class whose state T is made from the
// window handle and offers `Dispatcher& dispatcher()` and
// `bool OnMessage(UINT, WPARAM, LPARAM, LRESULT*)` (FALSE: default
// handling). Dispatch calls go to the dispatcher.
template <class T>
LRESULT ControlWindowProc(Windows<T>& windows, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) windows.Make(hwnd);
  std::shared_ptr<T> self = windows.Get(hwnd);
  if (!self) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  if (message == KesuDispatchMessage()) {
    result = lParam ? self->dispatcher().Handle(*reinterpret_cast<KesuDispatchCall*>(lParam)) : FALSE;
  } else if (!self->OnMessage(message, wParam, lParam, &result)) {
    result = ::DefWindowProcA(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) windows.Drop(hwnd);
  return result;
}

}  // namespace vistrel
