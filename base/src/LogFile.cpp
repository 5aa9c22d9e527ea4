#include "LogFile.h"

#include <cstdio>

#include "kesupath.h"

CString CLogFile::FormatStamp(const SYSTEMTIME& utc) {
  CString stamp;
  stamp.Format("[%02d.%02d.%04d / %02d:%02d:%02d:%04d]", utc.wDay, utc.wMonth, utc.wYear, utc.wHour,
               utc.wMinute, utc.wSecond, utc.wMilliseconds);
  return stamp;
}

void CLogFile::WriteLine(LPCSTR text) const {
  const std::string native = KesuToNativePath(m_path);
  FILE* file = nullptr;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (!native.empty()) file = std::fopen(native.c_str(), "a");
    if (file) break;
    if (attempt < 9) Sleep(20);
  }
  if (!file) return;

  SYSTEMTIME now;
  GetSystemTime(&now);
  std::fprintf(file, "%s %s\n", FormatStamp(now).GetString(), text ? text : "");
  std::fclose(file);
}
