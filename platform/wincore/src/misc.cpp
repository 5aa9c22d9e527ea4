/*
 * Keeps a last-error code per thread and a process-wide, mutex-guarded table of string resources,
 * and offers case-insensitive compares that read null as empty text. Registration fills the table;
 * LoadStringA looks an id up, copies the text into the caller's buffer and records an error when
 * the id is unknown.
 */
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "afx.h"

namespace {

thread_local DWORD t_lastError = 0;

struct StringTable {
  std::mutex mutex;
  // Texts are kept for the life of the process, also when replaced, so that
  // a pointer handed out stays valid.
  std::deque<std::string> texts;
  std::unordered_map<UINT, const char*> strings;
};
StringTable& Strings() {
  // Allocated once and not deleted, so lookups still work from destructors that run at process
  // exit.
  static auto* table = new StringTable;
  return *table;
}

}  // namespace

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

const char* KesuFindStringResource(UINT id) {
  StringTable& t = Strings();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.strings.find(id);
  return it == t.strings.end() ? nullptr : it->second;
}

void KesuRegisterStringResource(UINT id, const char* text) {
  StringTable& t = Strings();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Growing a deque at its end does not move existing strings, so the c_str() pointers stored in
  // the map stay valid.
  t.texts.emplace_back(text ? text : "");
  t.strings[id] = t.texts.back().c_str();
}

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int bufferMax) {
  const char* text = KesuFindStringResource(id);
  if (!buffer || bufferMax <= 0) return 0;
  if (!text) {
    buffer[0] = '\0';
    SetLastError(ERROR_NOT_FOUND);
    return 0;
  }
  // Cuts the text to bufferMax - 1 characters plus a terminator: "Erddruck" into 5 bytes gives
  // "Erdd" and the result 4.
  std::snprintf(buffer, static_cast<size_t>(bufferMax), "%s", text);
  return static_cast<int>(std::strlen(buffer));
}

int _stricmp(const char* a, const char* b) { return strcasecmp(a ? a : "", b ? b : ""); }
int _strnicmp(const char* a, const char* b, size_t n) { return strncasecmp(a ? a : "", b ? b : "", n); }
int lstrcmpiA(LPCSTR a, LPCSTR b) { return _stricmp(a, b); }
