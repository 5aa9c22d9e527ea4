// The session calls of the macro library.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "DIZORADI.h"
#include "Script.h"
#include "dizoradihost.h"
#include "handletable.h"
#include "kesupath.h"

namespace {

// Exposes the script interpreter as plain C calls on integer session ids. An id resolves through
// the handle table to a Session, which keeps the interpreter together with the last error, its
// position and the last string result. Script errors arrive as ScriptError exceptions and are
// turned here into a FALSE or 0 result plus the stored error, so a caller asks for the error after
// the call. The error and result texts are returned as pointers into the session; copy them before
// the next call on it or before ending it.
struct Session {
  dizoradi::Interpreter interpreter;
  std::string lastError;
  int line = 0;
  int column = 0;
  std::string strResult;
  std::string edited;
};

Session* Find(int id) { return id != 0 ? CHandleTable::Find<Session>(id) : nullptr; }

void ClearError(Session& s) {
  s.lastError.clear();
  s.line = 0;
  s.column = 0;
}

void SetError(Session& s, const dizoradi::ScriptError& e) {
  s.lastError = e.message;
  s.line = e.line < 0 ? 0 : e.line;
  s.column = e.line < 0 ? 0 : e.column;
}

// Checks lead bytes and their continuation bytes. In the CP1252 bytes E4 63 the E4 announces three
// bytes, but 63 does not have the form 10xxxxxx, so the answer is false. Empty text and plain
// ASCII pass.
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

// Code page 1252 to UTF-8.
std::string FromCp1252(const std::string& s) {
  static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Bytes 80 to 9F go through the table, the others equal their code point. E4 becomes C3 A4,
    // while 80 maps to 20AC and becomes E2 82 AC.
    const char32_t cp = c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// Leaves an earlier error in place on success, so callers clear it first.
BOOL Load(Session& s, const std::string& text) {
  try {
    s.interpreter.Load(text);
    return TRUE;
  } catch (const dizoradi::ScriptError& e) {
    SetError(s, e);
    return FALSE;
  }
}

}  // namespace

// Shown by the macro dialog (EditDialog.cpp).
const char* DizoradiRunEditDialog(const char* text, const char* error, int line, int column, std::string& result);

extern "C" {

int DIZORADI_StartSession() { return CHandleTable::Add(new Session()); }

void DIZORADI_EndSession(int session) {
  Session* s = Find(session);
  if (s == nullptr) return;
  // Leaves the table before it is deleted, so the id no longer resolves to a dead session.
  CHandleTable::Remove(session);
  delete s;
}

void DIZORADI_ClearSession(int session) {
  Session* s = Find(session);
  if (s == nullptr) return;
  ClearError(*s);
  s->strResult.clear();
  s->interpreter.Clear();
}

BOOL DIZORADI_LoadMacroFile(int session, const char* path) {
  Session* s = Find(session);
  if (s == nullptr) return FALSE;
  ClearError(*s);
  if (path == nullptr || *path == '\0') return TRUE;
  const std::string native = KesuToNativePath(path);
  struct stat info {};
  if (stat(native.c_str(), &info) != 0) return TRUE;  // no macro file: nothing to load
  std::ifstream in(native, std::ios::binary);
  std::ostringstream buffer;
  // A directory passes stat, so the regular-file test is what refuses it.
  if (!S_ISREG(info.st_mode) || !in || !(buffer << in.rdbuf())) {
    s->lastError = std::string("Makrodatei kann nicht gelesen werden: ") + path;
    return FALSE;
  }
  std::string text = buffer.str();
  if (in.bad()) {
    s->lastError = std::string("Makrodatei kann nicht gelesen werden: ") + path;
    return FALSE;
  }
  // The byte order mark must go before parsing, or the script would begin with three stray bytes.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  if (!IsUtf8(text)) text = FromCp1252(text);
  return Load(*s, text);
}

BOOL DIZORADI_AddMacro(int session, const char* text) {
  Session* s = Find(session);
  if (s == nullptr) return FALSE;
  ClearError(*s);
  return Load(*s, text != nullptr ? text : "");
}

const char* DIZORADI_GetLastError(int session, int* line, int* column) {
  Session* s = Find(session);
  if (line != nullptr) *line = s != nullptr ? s->line : 0;
  if (column != nullptr) *column = s != nullptr ? s->column : 0;
  return s != nullptr ? s->lastError.c_str() : "";
}

const char* DIZORADI_EditMacro(int session, const char* text, const char* error, int line, int column) {
  Session* s = Find(session);
  if (s == nullptr) return nullptr;
  ClearError(*s);
  return DizoradiRunEditDialog(text != nullptr ? text : "", error != nullptr ? error : "", line, column, s->edited);
}

double DIZORADI_Execute(int session, const char* call) {
  Session* s = Find(session);
  if (s == nullptr) return 0;
  ClearError(*s);
  s->strResult.clear();
  try {
    const dizoradi::Value v = s->interpreter.Evaluate(call != nullptr ? call : "");
    // A string result fills both answers: "42" gives the text 42 and the number 42. Other kinds
    // leave the text empty.
    if (v.kind == dizoradi::Value::kString) s->strResult = v.text;
    return dizoradi::ToNumberForResult(v);
  } catch (const dizoradi::ScriptError& e) {
    SetError(*s, e);
    return 0;
  }
}

const char* DIZORADI_GetStrResult(int session) {
  Session* s = Find(session);
  return s != nullptr ? s->strResult.c_str() : "";
}

void DIZORADI_SetStepLimit(int session, long long steps) {
  Session* s = Find(session);
  // Zero or a negative count restores the interpreter's default of ten million steps.
  if (s != nullptr) s->interpreter.stepLimit = steps > 0 ? steps : 10000000;
}

}  // extern "C"
