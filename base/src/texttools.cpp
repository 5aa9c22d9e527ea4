#include "texttools.h"

#include <locale.h>

#include <climits>
#include <cstdlib>

#include "windows.h"

namespace {

// Numbers are read with "." as the decimal point whatever the process locale.
locale_t CLocale() {
  static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

double ReadDouble(const char* text) { return strtod_l(text, nullptr, CLocale()); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// atoi, but saturating at the int range instead of wrapping.
int ReadInt(const char* text) {
  const char* p = text;
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

CString UnsignedToString(uint64_t value, int radix) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  char buffer[65];
  int pos = 64;
  buffer[pos] = '\0';
  do {
    buffer[--pos] = kDigits[value % static_cast<unsigned>(radix)];
    value /= static_cast<unsigned>(radix);
  } while (value != 0);
  return CString(buffer + pos);
}

CString DigitsOf(const CString& text) {
  CString digits;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (IsDigit(text[i])) digits += text[i];
  }
  return digits;
}

int64_t SecondsOf(const SYSTEMTIME& st) {
  FILETIME ft{};
  SystemTimeToFileTime(&st, &ft);
  int64_t ticks = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  // 100-ns ticks since 1601 to seconds since 1970.
  return (ticks - 116444736000000000LL) / 10000000LL;
}

}  // namespace

CString DoubleToString(double x, int decimals) {
  CString text;
  text.Format("%.*lf", decimals < 0 ? 0 : decimals, x);
  return text;
}

int DoubleToInt(double x) { return ReadInt(DoubleToString(x, 0)); }

CString IntToString(int value, int radix) {
  if (radix < 2 || radix > 36) return CString();
  if (radix == 10 && value < 0) return "-" + UnsignedToString(static_cast<uint64_t>(-static_cast<int64_t>(value)), 10);
  return UnsignedToString(static_cast<uint32_t>(value), radix);
}

CString Int64ToString(int64_t value, int radix) {
  if (radix < 2 || radix > 36) return CString();
  if (radix == 10 && value < 0) return "-" + UnsignedToString(0 - static_cast<uint64_t>(value), 10);
  return UnsignedToString(static_cast<uint64_t>(value), radix);
}

double StringToDouble(CString text) {
  text.Replace(',', '.');
  return ReadDouble(text);
}

int StringToInt(CString text) { return ReadInt(text); }

bool IsDigitsOnly(CString text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!IsDigit(text[i])) return false;
  }
  return true;
}

void ExtractInteger(CString text, int* out) {
  if (out != nullptr) *out = ReadInt("0" + DigitsOf(text));
}

void SplitLettersDigits(CString text, CString* letters, int* number) {
  CString other;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!IsDigit(text[i])) other += text[i];
  }
  if (letters != nullptr) *letters = other;
  if (number != nullptr) *number = ReadInt(DigitsOf(text));
}

void ParseDoubles(CString text, DBLVector* out) {
  if (out == nullptr) return;
  out->clear();
  auto inNumber = [](char c) { return IsDigit(c) || c == ',' || c == '.'; };
  int n = text.GetLength();
  for (int i = 0; i < n;) {
    if (!inNumber(text[i])) {
      ++i;
      continue;
    }
    int start = i;
    while (i < n && inNumber(text[i])) ++i;
    out->push_back(StringToDouble(text.Mid(start, i - start)));
  }
}

CString ReplaceCopy(CString text, CString oldText, CString newText) {
  text.Replace(oldText, newText);
  return text;
}

CString TrimLeadingBlanks(CString text) {
  text.TrimLeft(' ');
  return text;
}

CString PadString(CString text, int width, int mode, char fill, bool cut, bool mark) {
  int d = width - text.GetLength();
  if (d > 0) {
    if (mode == 1) return CString(fill, d) + text;
    if (mode == 2) {
      int side = d / 2;
      return CString(fill, side + d % 2) + text + CString(fill, side);
    }
    return text + CString(fill, d);
  }
  if (d < 0 && cut) {
    if (mark) return text.Left(width - 1) + "~";
    return text.Left(width);
  }
  return text;
}

void SplitString(CString text, char separator, CStringArray* out) {
  if (out == nullptr) return;
  out->RemoveAll();
  CString rest = text;
  while (!rest.IsEmpty()) {
    int at = rest.Find(separator);
    if (at >= 0) {
      out->Add(rest.Left(at));
      rest = rest.Mid(at + 1);
    } else {
      out->Add(rest);
      rest.Empty();
    }
    rest.Trim();
  }
}

int CountTokens(CString text, char separator) {
  CStringArray pieces;
  SplitString(text, separator, &pieces);
  return static_cast<int>(pieces.GetSize());
}

CString LoadResString(UINT id) {
  CString text;
  if (!text.LoadString(id)) text.Empty();
  return text;
}

bool IsClassName(CObject* object, CString name) {
  if (object == nullptr) return false;
  CRuntimeClass* rc = object->GetRuntimeClass();
  return rc != nullptr && rc->m_lpszClassName != nullptr && name == rc->m_lpszClassName;
}

namespace {
// Three fields of the current system time in `format`.
CString FormatSystemTime(LPCSTR format, WORD SYSTEMTIME::*first, WORD SYSTEMTIME::*second,
                         WORD SYSTEMTIME::*third) {
  SYSTEMTIME st;
  GetSystemTime(&st);
  CString text;
  text.Format(format, st.*first, st.*second, st.*third);
  return text;
}
}  // namespace

CString GetDateString(bool padded) {
  return FormatSystemTime(padded ? "%02d.%02d.%04d" : "%d.%d.%d", &SYSTEMTIME::wDay, &SYSTEMTIME::wMonth,
                          &SYSTEMTIME::wYear);
}

CString GetDateStringYMD(bool padded) {
  return FormatSystemTime(padded ? "%04d.%02d.%02d" : "%d.%d.%d", &SYSTEMTIME::wYear, &SYSTEMTIME::wMonth,
                          &SYSTEMTIME::wDay);
}

CString GetTimeString(bool padded, bool dots) {
  CString text = FormatSystemTime(padded ? "%02d:%02d:%02d" : "%d:%d:%d", &SYSTEMTIME::wHour, &SYSTEMTIME::wMinute,
                                  &SYSTEMTIME::wSecond);
  if (dots) text.Replace(':', '.');
  return text;
}

void StartStopWatch(StopWatch* watch) {
  if (watch == nullptr) return;
  // Seconds and milliseconds come from one reading of the clock, so that a
  // second boundary between two readings can't put the watch off by a second.
  SYSTEMTIME st;
  GetSystemTime(&st);
  watch->seconds = SecondsOf(st);
  watch->milliseconds = st.wMilliseconds;
}

namespace {
StopWatch Now() {
  StopWatch now{};
  StartStopWatch(&now);
  return now;
}

// Elapsed whole seconds and the millisecond part, with the borrow.
void Elapsed(StopWatch start, StopWatch end, int64_t* seconds, int* milliseconds) {
  int64_t s = end.seconds - start.seconds;
  int ms = end.milliseconds - start.milliseconds;
  if (ms < 0) {
    ms += 1000;
    s -= 1;
  }
  *seconds = s;
  *milliseconds = ms;
}
}  // namespace

int64_t StopWatchElapsedMilliseconds(StopWatch start, StopWatch end) {
  int64_t seconds;
  int milliseconds;
  Elapsed(start, end, &seconds, &milliseconds);
  return seconds * 1000 + milliseconds;
}

CString StopWatchReportText(StopWatch start, StopWatch end) {
  int64_t seconds;
  int milliseconds;
  Elapsed(start, end, &seconds, &milliseconds);
  CString report = CTimeSpan(seconds).Format("## ::StopWatch::   Total days: %D, hours: %H, mins: %M, secs: %S");
  report.AppendFormat(", milli: %d", milliseconds);
  return report;
}

int64_t GetStopWatchMilliseconds(StopWatch start) { return StopWatchElapsedMilliseconds(start, Now()); }

CString ReportStopWatch(StopWatch start, bool show) {
  CString report = StopWatchReportText(start, Now());
  if (show) AfxMessageBox(report, MB_OK);
  return report;
}

int ShowMessage(CString caption, CString text, int type) {
  return MessageBoxA(nullptr, text, caption, static_cast<UINT>(type));
}

ShowTextDialogProc g_pfnShowTextDialog = nullptr;

void ShowTextDialog(CString text, int milliseconds) {
  if (g_pfnShowTextDialog != nullptr) g_pfnShowTextDialog(text, milliseconds);
}
