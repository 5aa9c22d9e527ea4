/*
 * Carries an automation call from the window message to a control's handler and back, and supplies
 * the text, menu and window class code that goes with it. Dispatcher::Handle finds the method by
 * id, checks the argument types, appends a CallRecord and runs the handler on a Call, which reads
 * arguments and fills the caller's arrays while noting the values in the record. A failure travels
 * back in the call's own result as VT_ERROR with a text. Texts for handlers and menu entries go
 * through ToUtf8, while the log keeps the bytes as they came.
 */
#include "vistrelbase.h"
#include "kesuutf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

namespace vistrel {

// ---------------------------------------------------------------------------
// Text

namespace {

// Windows-1252's characters 0x80 to 0x9F; the five holes keep their code.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};


// The length of the valid UTF-8 sequence at s[i], 0 when there is none.
size_t Utf8SequenceAt(const std::string& s, size_t i) {
  // Read as unsigned, since plain char may be signed and 0xE0 would then compare as negative.
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned c = b(i);
  if (c < 0x80) return 1;
  // 0x80 to 0xBF only continue a sequence and 0xC0 and 0xC1 could only start overlong ones, so
  // they give 0. 0xF5 and above fall into the 3 branch here and are turned away by the next line.
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // The size check also keeps the reads below inside the text: a lone 0xC3 at the end wants 2
  // bytes, has 1, and is no sequence.
  if (n == 0 || c > 0xF4 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and code points beyond U+10FFFF.
  if (c == 0xE0 && b(i + 1) < 0xA0) return 0;
  if (c == 0xED && b(i + 1) >= 0xA0) return 0;
  if (c == 0xF0 && b(i + 1) < 0x90) return 0;
  if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
  return n;
}

// The shortest text that reads back; plain digits where they stay short
// ("0.0001" rather than "1e-04").
std::string Number(double v) {
  char buf[400];
  double a = std::fabs(v);
  // NaN and infinity fail both comparisons and take the general form, as do 1e15 ("1e+15") and
  // anything under 1e-5.
  bool plain = a == 0 || (a >= 1e-5 && a < 1e15);
  auto r = plain ? std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed)
                 : std::to_chars(buf, buf + sizeof(buf), v);
  // to_chars writes no terminating zero, so the end pointer marks the length.
  return std::string(buf, r.ptr);
}

}  // namespace

// Valid sequences win over the code page: the bytes C3 A4 stay one "ä" even if the sender meant
// two Windows-1252 characters.
std::string ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8SequenceAt(text, i);
    if (n > 0) {
      out.append(text, i, n);
      i += n;
      continue;
    }
    unsigned c = static_cast<unsigned char>(text[i]);
    // ASCII was taken as a sequence above, so c is at least 0x80 and the index runs from 0 to 31.
    // From 0xA0 up the code page equals Unicode: 0xF6 becomes U+00F6, while 0x80 takes entry 0,
    // U+20AC.
    KesuAppendUtf8(out, c >= 0xA0 ? c : kCp1252High[c - 0x80]);
    // Only one byte is given up, so a valid sequence starting at the next byte is still
    // recognised.
    ++i;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Call log

std::string CallRecord::Text() const {
  std::string s = method + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    const KesuVariant& v = args[i];
    // Looked up before the type, because a by-reference argument whose values were kept still
    // carries VT_MFCBYREF and would otherwise print as "&".
    auto array = arrays.find(i);
    if (array != arrays.end()) {
      s += "[";
      for (size_t k = 0; k < array->second.size(); ++k) s += (k ? " " : "") + Number(array->second[k]);
      s += "]";
    } else if (v.vt & VT_MFCBYREF) {
      s += "&";
    } else if (v.vt == VT_BSTR) {
      s += "\"" + v.strVal + "\"";
    } else if (v.vt == VT_R4 || v.vt == VT_R8) {
      s += Number(v.dblVal);
    } else {
      s += std::to_string(v.lVal);
    }
  }
  return s + ")";
}

// ---------------------------------------------------------------------------
// Calls

double Call::Double(size_t i) const { return i < call_.args.size() ? call_.args[i].AsDouble() : 0.0; }
long Call::Long(size_t i) const { return i < call_.args.size() ? call_.args[i].AsLong() : 0; }
// With a 64-bit long, 4294967295 becomes -1 and 4294967301 becomes 5.
int Call::Int32(size_t i) const { return static_cast<int>(static_cast<unsigned long>(Long(i)) & 0xFFFFFFFFul); }
bool Call::Bool(size_t i) const { return Long(i) != 0; }
std::string Call::Text(size_t i) const { return i < call_.args.size() ? ToUtf8(call_.args[i].strVal) : std::string(); }

// The pointer carries no length, so n must not exceed what the caller's buffer holds, and a
// handler has to rule out a negative count before converting it to size_t.
std::vector<double> Call::ReadArray(size_t i, size_t n) {
  std::vector<double> values;
  // Leaves no entry in the record, so a null array shows as "&" in the log and not as "[]".
  if (i >= call_.args.size() || !call_.args[i].byref) return values;
  const KesuVariant& a = call_.args[i];
  values.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    // The type without its by-reference flag decides the element size the pointer is stepped by.
    switch (a.vt & ~VT_MFCBYREF) {
      case VT_R4: values.push_back(static_cast<const float*>(a.byref)[k]); break;
      case VT_I4: values.push_back(static_cast<double>(static_cast<const long*>(a.byref)[k])); break;
      case VT_I2: values.push_back(static_cast<const short*>(a.byref)[k]); break;
      default: values.push_back(static_cast<const double*>(a.byref)[k]); break;
    }
  }
  record_.arrays[i] = values;
  return values;
}

bool Call::WriteArray(size_t i, const std::vector<double>& values) {
  if (i >= call_.args.size() || !call_.args[i].byref) return false;
  const KesuVariant& a = call_.args[i];
  for (size_t k = 0; k < values.size(); ++k) {
    switch (a.vt & ~VT_MFCBYREF) {
      case VT_R4: static_cast<float*>(a.byref)[k] = static_cast<float>(values[k]); break;
      case VT_I4: static_cast<long*>(a.byref)[k] = static_cast<long>(values[k]); break;
      case VT_I2: static_cast<short*>(a.byref)[k] = static_cast<short>(values[k]); break;
      default: static_cast<double*>(a.byref)[k] = values[k]; break;
    }
  }
  // Logs the values as given, before narrowing: 2.7 written to a VT_I4 array is stored as 2 but
  // logged as 2.7. For an array that was read first, this replaces the values read.
  record_.arrays[i] = values;
  return true;
}

// ---------------------------------------------------------------------------
// Dispatch

void FailCall(KesuDispatchCall& call, const std::string& text) {
  // Starts from a fresh variant so that nothing a handler had already set survives beside the
  // error.
  call.result = KesuVariant{};
  call.result.vt = VT_ERROR;
  call.result.strVal = text;
}

bool ArgumentsMatch(const KesuDispatchCall& call, const char* params) {
  // The list holds one character per parameter, so its length is the count; a null list means no
  // parameters.
  size_t n = params ? std::char_traits<char>::length(params) : 0;
  if (call.args.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (call.args[i].vt != static_cast<VARTYPE>(static_cast<unsigned char>(params[i]))) return false;
  }
  return true;
}

void Dispatcher::Add(const Method& method, Handler handler) { methods_.emplace_back(method, std::move(handler)); }

// The pointer leads into methods_ and holds only until the next Add, which may move the entries.
const Method* Dispatcher::Find(DISPID id) const {
  for (const auto& m : methods_) {
    if (m.first.id == id) return &m.first;
  }
  return nullptr;
}

BOOL Dispatcher::Handle(KesuDispatchCall& call) {
  // Points into methods_ while the handler runs, so a handler must not Add methods.
  const std::pair<Method, Handler>* entry = nullptr;
  for (const auto& m : methods_) {
    if (m.first.id == call.dispid) entry = &m;
  }
  if (!entry) {
    FailCall(call, control_ + ": no method with the dispatch id " + std::to_string(call.dispid));
    return FALSE;
  }
  const Method& method = entry->first;
  if (!ArgumentsMatch(call, method.params)) {
    FailCall(call, control_ + ": " + method.name + " called with arguments of other types");
    return FALSE;
  }
  // Reached only by calls with a known id and fitting arguments; the failures above leave no trace
  // in the log. The record is appended before the handler runs, so nested calls come after the one
  // that caused them.
  CallRecord record;
  record.id = call.dispid;
  record.method = method.name;
  record.args = call.args;
  log_.push_back(std::move(record));
  // The handler may fire events whose handlers call the control again: work
  // on a record of our own and put it in place afterwards.
  size_t index = log_.size() - 1;
  // A nested call appends to log_ and may move its elements, which would leave a reference to this
  // one dangling.
  CallRecord working = log_[index];
  call.result = KesuVariant{};
  // A handler that returns without SetResult thereby answers the zero of the declared type.
  call.result.vt = method.result;
  Call c(call, method, working);
  BOOL answered = TRUE;
  try {
    entry->second(c);
  } catch (CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    FailCall(call, text[0] ? text : control_ + ": " + method.name + " failed");
    answered = FALSE;
  } catch (const std::exception& e) {
    FailCall(call, control_ + ": " + method.name + " failed: " + e.what());
    answered = FALSE;
  }
  // If the log was cleared while the handler ran and is now too short for this index, the record
  // is dropped. A call that failed in its handler is still stored.
  if (index < log_.size()) log_[index] = std::move(working);
  return answered;
}

// Does not end the call: the handler must return by itself, and the caller then sees an answered
// call with whatever result is set, not an exception.
void Dispatcher::Refuse(Call& call, const char* why) {
  call.MarkRefused();
  ++refused_;
  KesuWindowLog("%s: %s refused: %s", control_.c_str(), call.method().name, why);
}

// ---------------------------------------------------------------------------
// Events

BOOL FireEvent(HWND control, DISPID event, const std::vector<KesuVariant>& args) {
  return KesuFireEvent(control, event, args);
}

// ---------------------------------------------------------------------------
// Context menu

bool ContextMenu::IsSeparator(const Entry& e) { return e.text == "-------" || e.command == kSeparatorCommand; }

void ContextMenu::Add(const std::string& text, long command, bool enabled, bool checked) {
  entries_.push_back(Entry{ToUtf8(text), command, enabled, checked});
}

HMENU ContextMenu::Build() const {
  HMENU root = ::CreatePopupMenu();
  // Submenus by their path ("a\", "a\b\"), so that every prefix has one.
  std::map<std::string, HMENU> submenus;
  for (const Entry& e : entries_) {
    // Separators go into the root menu, even when the entries around them belong to one submenu.
    if (IsSeparator(e)) {
      ::AppendMenuA(root, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    HMENU parent = root;
    std::string path;
    size_t start = 0;
    // Each pass takes one prefix: for "a\b\c" it finds or makes "a\" under the root, then "a\b\"
    // under that, and leaves start at "c", the entry's own text.
    for (size_t cut; (cut = e.text.find('\\', start)) != std::string::npos; start = cut + 1) {
      std::string part = e.text.substr(start, cut - start);
      path += part + "\\";
      // A path not seen before gets a null handle here, which is filled in through the reference.
      // Keying by the whole path keeps "a\x\" and "b\x\" apart.
      HMENU& sub = submenus[path];
      if (!sub) {
        sub = ::CreatePopupMenu();
        ::AppendMenuA(parent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), part.c_str());
      }
      parent = sub;
    }
    UINT flags = MF_STRING | (e.enabled ? MF_ENABLED : MF_GRAYED) | (e.checked ? MF_CHECKED : MF_UNCHECKED);
    ::AppendMenuA(parent, flags, static_cast<UINT_PTR>(static_cast<unsigned long>(e.command) & 0xFFFFFFFFul),
                  e.text.c_str() + start);
  }
  return root;
}

long ContextMenu::Track(HWND owner, POINT screen) const {
  if (entries_.empty()) return 0;
  // Destroying the root menu below destroys its submenus with it, so their handles need no cleanup
  // of their own.
  HMENU menu = Build();
  // TPM_RETURNCMD hands back the choice as the return value and TPM_NONOTIFY keeps menu messages
  // from the owner. An entry with command 0 would look the same as a dismissed menu.
  UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                   screen.x, screen.y, 0, owner, nullptr));
  ::DestroyMenu(menu);
  // Going through int restores negative ids: -1 was put into the menu as 0xFFFFFFFF and comes back
  // as -1.
  return static_cast<long>(static_cast<int>(chosen));
}

// ---------------------------------------------------------------------------
// Window class

void RegisterControl(const char* windowClass, const char* clsid, WNDPROC proc, UINT classStyle) {
  WNDCLASSA wc{};
  if (!::GetClassInfoA(nullptr, windowClass, &wc)) {
    wc = WNDCLASSA{};
    wc.style = classStyle;
    wc.lpfnWndProc = proc;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = windowClass;
    ::RegisterClassA(&wc);
  }
  // Done even when the class was there already, so the identifier is registered on every call.
  KesuRegisterControlClsid(clsid, windowClass);
}

}  // namespace vistrel
