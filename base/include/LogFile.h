// The start-up log: a text file that the global objects write their
// construction steps into, one time-stamped line per call. It keeps only its
// latest lines: once it passes 64 KiB, the lines of its last 32 KiB stay, so
// that it never grows without end however often the program starts.
#pragma once

#include <string>

#include "afx.h"

class CLogFile {
 public:
  CLogFile() = default;
  explicit CLogFile(LPCSTR path) : m_path(path) {}

  // Appends "<stamp> <text>" and a line end ("\r\n", as a text file of the
  // Windows form has it). The file is opened and closed for every line
  // so that several processes can share it; when it cannot be opened within
  // ten attempts 20 ms apart the line is dropped without a word.
  void WriteLine(LPCSTR text) const;

  // The stamp of a line written at `utc`: "[dd.mm.yyyy / hh:mm:ss:mmmm]".
  static CString FormatStamp(const SYSTEMTIME& utc);

  static constexpr long kLimit = 64 * 1024;
  static constexpr long kKept = 32 * 1024;

  CString m_path;

 private:
  // Cuts the file down to its last lines when it passed kLimit.
  static void Bound(const std::string& native);
};
