#include "LogFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "kesufile.h"
#include "kesupath.h"

CString CLogFile::FormatStamp(const SYSTEMTIME& utc) {
  CString stamp;
  stamp.Format("[%02d.%02d.%04d / %02d:%02d:%02d:%04d]", utc.wDay, utc.wMonth, utc.wYear, utc.wHour,
               utc.wMinute, utc.wSecond, utc.wMilliseconds);
  return stamp;
}

void CLogFile::WriteLine(LPCSTR text) const {
  KesuIgnoreFileSizeSignal();
  const std::string native = KesuToNativePath(m_path);
  FILE* file = nullptr;
  // The log is a text file of the Windows form: appended in binary, with
  // every line break written as text mode ("at") writes it there, "\r\n".
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (!native.empty()) file = std::fopen(native.c_str(), "ab");
    if (file) break;
    if (attempt < 9) Sleep(20);
  }
  if (!file) return;

  SYSTEMTIME now;
  GetSystemTime(&now);
  std::string line = std::string(FormatStamp(now).GetString()) + " " + (text ? text : "") + "\n";
  std::string written;
  written.reserve(line.size() + 8);
  for (const char c : line) {
    if (c == '\n') written += '\r';
    written += c;
  }
  std::fwrite(written.data(), 1, written.size(), file);
  std::fclose(file);
  Bound(native);
}

void CLogFile::Bound(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) != 0 || st.st_size <= kLimit) return;
  std::string tail;
  if (FILE* file = std::fopen(native.c_str(), "rb")) {
    if (std::fseek(file, -static_cast<long>(kKept), SEEK_END) == 0) {
      tail.resize(kKept);
      tail.resize(std::fread(tail.data(), 1, tail.size(), file));
    }
    std::fclose(file);
  }
  // Only whole lines stay; a line another program appends meanwhile may be
  // lost with the older ones.
  const size_t start = tail.find('\n');
  if (start == std::string::npos) return;
  KesuWriteFile(native, std::string_view(tail).substr(start + 1));
}
