/*
 * Answers whether a path may be written, puts errno values into German, and copies a file whole.
 * The functions share no state; failures travel as errno values, so a result of CopyWhole can be
 * handed to SystemReason.
 */
#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kesufile.h"

namespace kesuhost {

// A path that stat cannot reach for whatever reason counts as unprotected, which leaves the error
// to the write itself.
bool WriteProtected(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return false;
  // Mode 0444 ends here even for the superuser, for whom access() would succeed.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
}

std::string SystemReason(int error) {
  // The texts of the C library's German translation; the programs run in
  // the C locale, whose texts are English.
  switch (error) {
    case 0: return "";
    case ENOSPC: return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
    case EFBIG: return "Die Datei ist zu groß";
    case EDQUOT: return "Der zugewiesene Plattenplatz (Quota) ist überschritten";
    case EACCES: return "Keine Berechtigung";
    case EPERM: return "Die Operation ist nicht erlaubt";
    case EROFS: return "Das Dateisystem ist nur lesbar";
    case ENAMETOOLONG: return "Der Dateiname ist zu lang";
    case ENOENT: return "Datei oder Verzeichnis nicht gefunden";
    case ENOTDIR: return "Ist kein Verzeichnis";
    case EISDIR: return "Ist ein Verzeichnis";
    case ELOOP: return "Zu viele Ebenen aus symbolischen Links";
    case EIO: return "Eingabe-/Ausgabefehler";
    case EMFILE:
    case ENFILE: return "Zu viele offene Dateien";
    default: return std::strerror(error);
  }
}

int CopyWhole(const std::string& source, const std::string& target) {
  // O_NONBLOCK keeps the open from waiting for a writer when the source is a FIFO; the
  // regular-file test below then turns it into EINVAL.
  const int in = open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat st;
  int error = fstat(in, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
  // Written as every file is (kesufile.h).
  if (error == 0) {
    // The callback gives 0 at end of file or the errno of the failed read or write. A 150000-byte
    // file typically passes as 65536, 65536 and 18928 bytes.
    error = KesuWriteFileWith(target, [in](int out) {
      char buffer[65536];
      for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (const int failed = KesuWriteAll(out, buffer, static_cast<size_t>(n))) return failed;
      }
    });
  }
  close(in);
  // KESU_WRITE_PROTECTED is translated because callers word the result as an errno value.
  return error == KESU_WRITE_PROTECTED ? EACCES : error;
}

}  // namespace kesuhost
