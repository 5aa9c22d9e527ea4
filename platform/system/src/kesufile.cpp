#include "kesufile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

namespace {

// The folder of a native path ("." for a bare name) and its last part.
void Split(const std::string& native, std::string& folder, std::string& name) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) {
    folder = ".";
    name = native;
  } else {
    folder = slash == 0 ? "/" : native.substr(0, slash);
    name = native.substr(slash + 1);
  }
}

// A short hidden name that no other writer uses: ".~" and ten letters or
// digits. Short, so that it fits wherever the target's name fits.
std::string TemporaryName() {
  static std::atomic<uint64_t> counter{0};
  uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) seed = 0;
  seed ^= (static_cast<uint64_t>(::getpid()) << 32) ^ counter.fetch_add(0x9E3779B97F4A7C15ull);
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = ".~";
  for (int i = 0; i < 10; ++i) {
    name += kLetters[seed % 36];
    seed /= 36;
  }
  return name;
}

// A new file of its own in `folder`, never through a link: its descriptor
// (and its path in `path`), or -1 with errno set.
int CreateTemporary(const std::string& folder, mode_t mode, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = (folder == "/" ? "" : folder) + "/" + TemporaryName();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

void KesuIgnoreFileSizeSignal() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
      current.sa_handler == SIG_DFL) {
    std::signal(SIGXFSZ, SIG_IGN);
  }
}

bool KesuIsWriteProtected(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return (st.st_mode & 0222) == 0 || ::access(native.c_str(), W_OK) != 0;
}

int KesuWriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int KesuWriteFileWith(const std::string& native, const std::function<int(int fd)>& fill) {
  KesuIgnoreFileSizeSignal();
  if (native.empty() || native.back() == '/') return EISDIR;
  std::string folder, name;
  Split(native, folder, name);
  if (name.empty() || name == "." || name == "..") return EISDIR;

  struct stat old {};
  const bool replacing = ::stat(native.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return EISDIR;
  if (replacing && KesuIsWriteProtected(native)) return KESU_WRITE_PROTECTED;

  // A new file gets the usual permissions from the umask; a replaced one
  // those of the file it replaces.
  std::string temporary;
  const int fd = CreateTemporary(folder, replacing ? 0600 : 0666, temporary);
  if (fd < 0) return errno ? errno : EIO;
  int error = 0;
  if (replacing && S_ISREG(old.st_mode)) {
    struct stat mine {};
    if (::fstat(fd, &mine) == 0 && (mine.st_uid != old.st_uid || mine.st_gid != old.st_gid)) {
      // Only root may give the file to its owner; anybody else's copy stays theirs.
      (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
  }
  if (error == 0) error = fill ? fill(fd) : 0;
  // On the disk before the rename can make it the file.
  if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), native.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  // The folder, too, so that the new name survives a crash; a failure here
  // leaves a whole file (old or new) and is not the write's.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return 0;
}

int KesuWriteFile(const std::string& native, std::string_view bytes) {
  return KesuWriteFileWith(native, [bytes](int fd) { return KesuWriteAll(fd, bytes.data(), bytes.size()); });
}

int KesuWriteFileStdio(const std::string& native, const std::function<void(FILE* file)>& fill) {
  return KesuWriteFileWith(native, [&fill](int fd) {
    const int own = ::dup(fd);
    FILE* file = own < 0 ? nullptr : ::fdopen(own, "w");
    if (!file) {
      const int error = errno ? errno : EIO;
      if (own >= 0) ::close(own);
      return error;
    }
    errno = 0;
    fill(file);
    int error = std::ferror(file) ? (errno ? errno : EIO) : 0;
    if (std::fclose(file) != 0 && error == 0) error = errno ? errno : EIO;
    return error;
  });
}

std::string KesuWindowsText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string KesuWriteErrorText(int error) {
  if (error == KESU_WRITE_PROTECTED) return "die Datei ist schreibgeschützt";
  return std::strerror(error);
}
