// File transfer over FTP and HTTP on libcurl.
#include "nettransfer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "kesufile.h"
#include "kesupath.h"
#include "texttools.h"

namespace {

// Time-out of each network step (connecting, waiting for data, sending).
// Uploads get it as well: the transfer library's own defaults put no limit
// on a data connection that the server stops reading, and the caller's
// thread would wait for it without end.
constexpr long kTimeoutMs = 20000;

// The names the sessions give themselves.
constexpr const char kDownloadAgent[] = "InternetSession";
constexpr const char kUploadAgent[] = "FTP-Session";

enum class Service { None, Http, Https, Ftp, File, Other };

// A url split into its parts. The object is the path (with any query) from
// its first "/" on, empty when the url names none.
struct Url {
  Service service = Service::None;
  CString server;
  CString object;
  int port = 0;  // 0 when the url names none
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool ParseUrl(const CString& text, Url* url) {
  int schemeEnd = text.Find("://");
  if (schemeEnd <= 0) return false;
  CString scheme = text.Left(schemeEnd);
  for (int i = 0; i < scheme.GetLength(); ++i) {
    char c = scheme[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && (IsDigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  scheme.MakeLower();
  Url out;
  if (scheme == "http") {
    out.service = Service::Http;
  } else if (scheme == "https") {
    out.service = Service::Https;
  } else if (scheme == "ftp") {
    out.service = Service::Ftp;
  } else if (scheme == "file") {
    out.service = Service::File;
  } else {
    out.service = Service::Other;
  }

  CString rest = text.Mid(schemeEnd + 3);
  int authorityEnd = rest.FindOneOf("/\\?#");
  if (authorityEnd < 0) authorityEnd = rest.GetLength();
  CString authority = rest.Left(authorityEnd);
  out.object = rest.Mid(authorityEnd);
  if (!out.object.IsEmpty() && out.object[0] != '/' && out.object[0] != '\\') out.object = "/" + out.object;

  // User information is not part of the address.
  int at = authority.ReverseFind('@');
  if (at >= 0) authority = authority.Mid(at + 1);
  CString host = authority;
  int colon = authority.ReverseFind(':');
  int bracket = authority.ReverseFind(']');
  if (colon >= 0 && colon > bracket) {
    host = authority.Left(colon);
    CString port = authority.Mid(colon + 1);
    if (port.IsEmpty() || port.GetLength() > 5 || !IsDigitsOnly(port)) return false;
    int value = StringToInt(port);
    if (value < 1 || value > 65535) return false;
    out.port = value;
  }
  out.server = host;
  if (out.server.IsEmpty() && out.service != Service::File) return false;
  *url = out;
  return true;
}

CString DecodeBlanks(CString text) {
  text.Replace("%5C", "\\");
  text.Replace("%20", " ");
  return text;
}

// The object as curl takes it in a url: reserved and unsafe bytes escaped.
// For FTP every "%" is a plain character of the name; for HTTP an existing
// escape sequence goes to the server as it is.
std::string EscapeObject(const CString& object, bool http) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  std::string_view text = object.View();
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(static_cast<char>(c)) ||
                c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (http) {
      keep = keep || c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' ||
             c == '+' || c == ',' || c == ';' || c == '=' || c == ':' || c == '@' || c == '?' ||
             (c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]));
    }
    if (keep) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The url curl takes, to the server at `port`.
std::string CurlUrl(const Url& url, int port) {
  std::string out = url.service == Service::Ftp ? "ftp://" : "http://";
  out += url.server.GetString();
  out += ':';
  out += std::to_string(port);
  if (url.service == Service::Ftp) {
    // "%2F" makes the path absolute on the server, as the object is.
    CString path = url.object;
    if (!path.IsEmpty() && path[0] == '/') path = path.Mid(1);
    out += "/%2F" + EscapeObject(path, false);
  } else {
    out += url.object.IsEmpty() ? std::string("/") : EscapeObject(url.object, true);
  }
  return out;
}

void InitCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One easy handle with the settings every transfer shares.
class Session {
 public:
  // `agent` is the name the session gives itself to an HTTP server.
  Session(const char* protocols, const char* agent) {
    InitCurl();
    handle_ = curl_easy_init();
    if (!handle_) return;
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(handle_, CURLOPT_USERAGENT, agent);
    curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(handle_, CURLOPT_SERVER_RESPONSE_TIMEOUT, kTimeoutMs / 1000);
    // No byte for the time-out: the transfer has stalled.
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, kTimeoutMs / 1000);
    // The machine's own way to its servers, as the platform's pre-configured
    // access has it: KESU_CONNECT_TO lists, separated by commas, where a
    // server's port is reached instead ("host:port:other host:other port",
    // curl's form).
    if (const char* routes = std::getenv("KESU_CONNECT_TO")) {
      std::string all = routes;
      for (size_t start = 0; start <= all.size();) {
        const size_t end = std::min(all.find(',', start), all.size());
        if (end > start) routes_ = curl_slist_append(routes_, all.substr(start, end - start).c_str());
        start = end + 1;
      }
      if (routes_) curl_easy_setopt(handle_, CURLOPT_CONNECT_TO, routes_);
    }
  }
  ~Session() {
    if (handle_) curl_easy_cleanup(handle_);
    curl_slist_free_all(routes_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  CURL* get() const { return handle_; }

  void SetLogin(const CString& user, const CString& password) {
    if (!user.IsEmpty()) curl_easy_setopt(handle_, CURLOPT_USERNAME, user.GetString());
    if (!password.IsEmpty()) curl_easy_setopt(handle_, CURLOPT_PASSWORD, password.GetString());
  }

 private:
  CURL* handle_ = nullptr;
  curl_slist* routes_ = nullptr;
};

// The body of a download, appended to the temporary of its local file.
size_t WriteBody(char* data, size_t size, size_t count, void* fd) {
  return KesuWriteAll(*static_cast<int*>(fd), data, size * count) == 0 ? size * count : 0;
}

// The local folder of a download; a bare file name lives in the current one.
bool MakeLocalFolder(const CString& localPath) {
  CString folder = GetDirOfPath(localPath);
  return folder.IsEmpty() || CreateDirectoryPath(folder);
}

// Steps 1 and 2 of every download: the normalised url of the expected
// service with its object's blanks restored, and the local path.
bool PrepareDownload(CString* url, CString* localPath, Service expected, Url* parsed) {
  *url = NormalizeUrl(*url);
  *localPath = GetUrlPath(*localPath);
  if (!ParseUrl(*url, parsed) || parsed->service != expected) return false;
  parsed->object.Replace("%20", " ");
  return true;
}

// Runs a download whose body goes to localPath.
bool Download(Session& session, const std::string& curlUrl, const CString& localPath, bool http) {
  if (!session.get() || !MakeLocalFolder(localPath)) return false;
  // The file is put in place only when the transfer succeeded (kesufile.h),
  // so that a failed download neither leaves a partial file nor destroys an
  // older one.
  CURL* h = session.get();
  return KesuWriteFileWith(KesuToNativePath(localPath), [&](int fd) {
           curl_easy_setopt(h, CURLOPT_URL, curlUrl.c_str());
           curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
           curl_easy_setopt(h, CURLOPT_WRITEDATA, &fd);
           if (curl_easy_perform(h) != CURLE_OK) return EIO;
           if (http) {
             long status = 0;
             curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
             if (status < 200 || status > 299) return EIO;
           }
           return 0;
         }) == 0;
}

bool FtpGet(CString url, CString localPath, CString user, CString password, bool ascii) {
  Url parsed;
  if (!PrepareDownload(&url, &localPath, Service::Ftp, &parsed)) return false;
  Session session("ftp", kDownloadAgent);
  if (!session.get()) return false;
  session.SetLogin(user, password);
  curl_easy_setopt(session.get(), CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(session.get(), CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
  // Port 21, whatever the url names.
  return Download(session, CurlUrl(parsed, 21), localPath, false);
}

size_t ReadLocal(char* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<FILE*>(file)) * size;
}

template <class F>
bool Guarded(F f) {
  try {
    return f();
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  return false;
}

}  // namespace

CString NormalizeUrl(CString text) {
  CString prefix = text.Left(4);
  if (prefix.CompareNoCase("ftp.") == 0) {
    text = "ftp://" + text;
  } else if (prefix.CompareNoCase("www.") == 0) {
    text = "http://" + text;
  }
  CString result;
  Url url;
  if (ParseUrl(text, &url)) {
    // The port is not kept: the transfers reach the server at their
    // scheme's port.
    result = url.server + url.object;
  }
  // Only the two schemes the transfers know are put back in front.
  if (result.IsEmpty()) {
    result = text;
  } else if (url.service == Service::Http) {
    result = "http://" + result;
  } else if (url.service == Service::Ftp) {
    result = "ftp://" + result;
  }
  result = DecodeBlanks(result);
  result.Replace('\\', '/');
  return TrimLeadingBlanks(result);
}

CString GetUrlPath(CString text) {
  Url url;
  CString path;
  if (ParseUrl(text, &url)) path = url.object;
  if (path.IsEmpty()) path = text;
  path = DecodeBlanks(path);
  path.Replace("\\\\", "\\");
  return TrimLeadingBlanks(path);
}

bool DownloadFile(CString url, CString localPath, CString user, CString password, bool ascii) {
  return Guarded([&] {
    url = NormalizeUrl(url);
    localPath = GetUrlPath(localPath);
    Url parsed;
    if (!ParseUrl(url, &parsed)) return false;
    if (parsed.service == Service::Ftp) return FtpDownload(url, localPath, user, password, ascii);
    if (parsed.service == Service::Http) return HttpDownload(url, localPath);
    return false;
  });
}

bool FtpDownload(CString url, CString localPath, CString user, CString password, bool ascii) {
  return Guarded([&] { return FtpGet(url, localPath, user, password, ascii); });
}

bool FtpDownloadStream(CString url, CString localPath, CString user, CString password, bool ascii) {
  return Guarded([&] { return FtpGet(url, localPath, user, password, ascii); });
}

bool HttpDownload(CString url, CString localPath) {
  return Guarded([&] {
    Url parsed;
    if (!PrepareDownload(&url, &localPath, Service::Http, &parsed)) return false;
    Session session("http", kDownloadAgent);
    if (!session.get()) return false;
    CURL* h = session.get();
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    return Download(session, CurlUrl(parsed, parsed.port != 0 ? parsed.port : 80), localPath, true);
  });
}

bool FtpUpload(CString localPath, CString url, CString user, CString password, bool ascii) {
  return Guarded([&] {
    url = NormalizeUrl(url);
    localPath = GetUrlPath(localPath);
    Url parsed;
    if (!ParseUrl(url, &parsed) || parsed.service != Service::Ftp) return false;
    parsed.object = GetUrlPath(url);
    if (parsed.object == url || parsed.object.IsEmpty()) return false;  // no remote file named

    std::string native = KesuToNativePath(localPath);
    FILE* file = std::fopen(native.c_str(), "rb");
    if (!file) return false;
    struct Closer {
      FILE* f;
      ~Closer() { std::fclose(f); }
    } closer{file};
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) return false;

    Session session("ftp", kUploadAgent);
    if (!session.get()) return false;
    CURL* h = session.get();
    session.SetLogin(user, password);
    // The last folder of the remote path, made when missing; a failure
    // (usually: it exists) is no reason to stop.
    CString folder = GetDirOfPath(parsed.object);
    struct curl_slist* quote = nullptr;
    if (!folder.IsEmpty() && folder != "/") quote = curl_slist_append(nullptr, ("*MKD " + folder).GetString());
    struct SlistFree {
      curl_slist* list;
      ~SlistFree() { curl_slist_free_all(list); }
    } quoteFree{quote};
    if (quote) curl_easy_setopt(h, CURLOPT_QUOTE, quote);
    std::string target = CurlUrl(parsed, 21);
    curl_easy_setopt(h, CURLOPT_URL, target.c_str());
    curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &ReadLocal);
    curl_easy_setopt(h, CURLOPT_READDATA, file);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    return curl_easy_perform(h) == CURLE_OK;
  });
}
