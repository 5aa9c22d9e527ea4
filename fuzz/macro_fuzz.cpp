// Arbitrary input split into a macro source and a call (at the first zero
// byte), loaded into a macro session and evaluated with a small step limit:
// nothing may crash, hang or upset a sanitizer, and an error always comes
// with a line inside the source (or line 0 for the call).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DIZORADI.h"
#include "dizoradihost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20000) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  const std::string source = input.substr(0, cut);
  const std::string call = cut == std::string::npos ? "F(1)" : input.substr(cut + 1);

  static const int session = DIZORADI_StartSession();
  DIZORADI_ClearSession(session);
  DIZORADI_SetStepLimit(session, 20000);
  int line = 0;
  int column = 0;
  DIZORADI_AddMacro(session, source.c_str());
  DIZORADI_GetLastError(session, &line, &column);
  int lines = 1;
  for (char c : source) lines += c == '\n' ? 1 : 0;
  if (line < 0 || line > lines + 1 || column < 0) std::abort();
  DIZORADI_Execute(session, std::string(call.c_str()).c_str());
  DIZORADI_GetLastError(session, &line, &column);
  if (line < 0 || column < 0) std::abort();
  DIZORADI_GetStrResult(session);
  return 0;
}
