/*
 * Reads the clocks and converts between SYSTEMTIME, FILETIME and CTime on top of the C time
 * functions. Calendar fields pass through struct tm, which TmToSystemTime or FormatTm turns into
 * the result. FILETIME counts 100-ns steps from 1601 in UTC and CTime holds seconds since 1970,
 * with kFileTimeEpochOffset bridging the two. CTime's calendar getters and Format give local time,
 * FormatGmt gives UTC.
 */
#include <chrono>
#include <cstring>
#include <thread>

#include "afx.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeEpochOffset = 116444736000000000LL;

CString FormatTm(const struct tm* tm, LPCSTR format) {
  if (!tm || !format || !*format) return CString();
  std::string buffer(256, '\0');
  // strftime returns 0 for a buffer that is too small but also for an empty result, so the retries
  // are bounded: 256 bytes grow fourfold up to 4194304 on the eighth try.
  for (int attempt = 0; attempt < 8; ++attempt) {
    size_t n = std::strftime(buffer.data(), buffer.size(), format, tm);
    if (n > 0) return CString(buffer.c_str());
    buffer.resize(buffer.size() * 4);
  }
  return CString();
}

void TmToSystemTime(const struct tm& tm, int milliseconds, SYSTEMTIME* st) {
  // struct tm counts years from 1900 and months from 0; tm_wday already has Sunday as 0, as
  // SYSTEMTIME does.
  st->wYear = static_cast<WORD>(tm.tm_year + 1900);
  st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st->wDay = static_cast<WORD>(tm.tm_mday);
  st->wHour = static_cast<WORD>(tm.tm_hour);
  st->wMinute = static_cast<WORD>(tm.tm_min);
  st->wSecond = static_cast<WORD>(tm.tm_sec);
  st->wMilliseconds = static_cast<WORD>(milliseconds);
}

void NowAsSystemTime(LPSYSTEMTIME st, bool utc) {
  if (!st) return;
  auto now = std::chrono::system_clock::now();
  // One clock reading feeds both parts, so seconds and milliseconds belong together: 1500 ms gives
  // second 1 and 500 ms.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  time_t seconds = static_cast<time_t>(ms / 1000);
  struct tm tm {};
  if (utc)
    gmtime_r(&seconds, &tm);
  else
    localtime_r(&seconds, &tm);
  TmToSystemTime(tm, static_cast<int>(ms % 1000), st);
}

}  // namespace

void GetSystemTime(LPSYSTEMTIME st) { NowAsSystemTime(st, true); }
void GetLocalTime(LPSYSTEMTIME st) { NowAsSystemTime(st, false); }

// Keeps the low 32 bits, so the count starts again at 0 after 4294967296 ms, about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

ULONGLONG GetTickCount64() {
  // steady_clock doesn't follow changes to the system time, so intervals can't run backwards.
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
  if (!st || !ft || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 || st->wDay > 31 || st->wHour > 23 ||
      st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999)
    return FALSE;
  struct tm tm {};
  tm.tm_year = st->wYear - 1900;
  tm.tm_mon = st->wMonth - 1;
  tm.tm_mday = st->wDay;
  tm.tm_hour = st->wHour;
  tm.tm_min = st->wMinute;
  tm.tm_sec = st->wSecond;
  int64_t seconds = static_cast<int64_t>(timegm(&tm));
  // For 1970-01-01 00:00:01.500 this adds 10000000 and 5000000 to the offset, giving
  // 116444736015000000.
  int64_t value = seconds * 10000000LL + st->wMilliseconds * 10000LL + kFileTimeEpochOffset;
  ft->dwLowDateTime = static_cast<DWORD>(value & 0xffffffff);
  ft->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
  if (!ft || !st) return FALSE;
  int64_t value = static_cast<int64_t>((static_cast<uint64_t>(ft->dwHighDateTime) << 32) | ft->dwLowDateTime);
  if (value < 0) return FALSE;
  int64_t since1970 = value - kFileTimeEpochOffset;
  // Rounds down before 1970 too, which keeps milliseconds between 0 and 999: a since1970 of -1
  // gives second -1 and 999 ms.
  int64_t seconds = since1970 >= 0 ? since1970 / 10000000LL : -((-since1970 + 9999999) / 10000000LL);
  int milliseconds = static_cast<int>((since1970 - seconds * 10000000LL) / 10000);
  time_t t = static_cast<time_t>(seconds);
  struct tm tm {};
  if (!gmtime_r(&t, &tm)) return FALSE;
  TmToSystemTime(tm, milliseconds, st);
  return TRUE;
}

CString CTimeSpan::Format(LPCSTR format) const {
  CString out;
  if (!format) return out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    switch (*++p) {
      case 'D': out.AppendFormat("%lld", static_cast<long long>(GetDays())); break;
      case 'H': out.AppendFormat("%02ld", static_cast<long>(GetHours())); break;
      case 'M': out.AppendFormat("%02ld", static_cast<long>(GetMinutes())); break;
      case 'S': out.AppendFormat("%02ld", static_cast<long>(GetSeconds())); break;
      case '%': out += '%'; break;
      default:
        // Unknown letters keep their percent sign, so "%x" comes out unchanged.
        out += '%';
        out += *p;
    }
  }
  return out;
}

// Takes the fields as local time. A negative dst lets mktime decide whether summer time applies,
// and mktime carries fields over, so month 13 becomes January of the next year.
CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = dst;
  m_time = static_cast<int64_t>(mktime(&tm));
}

CTime::CTime(const SYSTEMTIME& st, int dst)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst) {}

CTime::CTime(const FILETIME& ft, int) {
  // FILETIME and m_time both count in UTC, so no zone shift is needed; fractions of a second are
  // dropped.
  int64_t value = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  m_time = (value - kFileTimeEpochOffset) / 10000000LL;
}

CTime CTime::GetCurrentTime() { return CTime(time(nullptr)); }

BOOL CTime::IsValidFILETIME(const FILETIME& ft) {
  SYSTEMTIME st;
  return FileTimeToSystemTime(&ft, &st);
}

// The caller supplies the storage, which avoids the C library's shared static buffer. Null comes
// back for a null out or a failed conversion.
struct tm* CTime::GetLocalTm(struct tm* out) const {
  time_t t = GetTime();
  return out ? localtime_r(&t, out) : nullptr;
}

struct tm* CTime::GetGmtTm(struct tm* out) const {
  time_t t = GetTime();
  return out ? gmtime_r(&t, out) : nullptr;
}

int CTime::GetYear() const { struct tm tm {}; GetLocalTm(&tm); return tm.tm_year + 1900; }
int CTime::GetMonth() const { struct tm tm {}; GetLocalTm(&tm); return tm.tm_mon + 1; }
int CTime::GetDay() const { struct tm tm {}; GetLocalTm(&tm); return tm.tm_mday; }
int CTime::GetHour() const { struct tm tm {}; GetLocalTm(&tm); return tm.tm_hour; }
int CTime::GetMinute() const { struct tm tm {}; GetLocalTm(&tm); return tm.tm_min; }
int CTime::GetSecond() const { struct tm tm {}; GetLocalTm(&tm); return tm.tm_sec; }
// Sunday is 1 here, one more than in SYSTEMTIME's wDayOfWeek.
int CTime::GetDayOfWeek() const { struct tm tm {}; GetLocalTm(&tm); return tm.tm_wday + 1; }

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm tm {};
  if (!GetLocalTm(&tm)) return FALSE;
  TmToSystemTime(tm, 0, &st);
  return TRUE;
}

CString CTime::Format(LPCSTR format) const {
  struct tm tm {};
  // A failed conversion passes null on, and FormatTm answers that with an empty string.
  return FormatTm(GetLocalTm(&tm), format);
}

CString CTime::FormatGmt(LPCSTR format) const {
  struct tm tm {};
  return FormatTm(GetGmtTm(&tm), format);
}
