#include "nettransfer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kesupath.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// An HTTP server on the loopback address serving a folder, with two extra
// answers: "/truncated" promises more bytes than it sends, "/moved"
// redirects to "/hello.txt", and "/agent" answers with the request's agent
// name. It prints its port and serves until killed.
const char kHttpServer[] = R"(
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if self.path == '/truncated':
            self.send_response(200)
            self.send_header('Content-Length', '1000')
            self.end_headers()
            self.wfile.write(b'only a part')
            self.close_connection = True
            return
        if self.path == '/agent':
            body = self.headers.get('User-Agent', '').encode()
            self.send_response(200)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        if self.path == '/moved':
            self.send_response(302)
            self.send_header('Location', '/hello.txt')
            self.send_header('Content-Length', '0')
            self.end_headers()
            return
        super().do_GET()
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=sys.argv[1]))
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// An FTP server on the loopback address: user "kesu" with password
// "secret", and anonymous access, both with write permission.
const char kFtpServer[] = R"(
import logging, sys, warnings
warnings.simplefilter('ignore')
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_user('kesu', 'secret', sys.argv[1], perm='elradfmw')
authorizer.add_anonymous(sys.argv[1], perm='elradfmw')
FTPHandler.authorizer = authorizer
FTPHandler.auth_failed_timeout = 0
server = FTPServer(('127.0.0.1', 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)";

// Runs argv, stdout to `outFd` (or /dev/null) and stderr to /dev/null.
pid_t Spawn(const std::vector<std::string>& args, int outFd) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int RunQuietly(const std::vector<std::string>& args) {
  pid_t pid = Spawn(args, -1);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first Python that can import `module` (the system's first: a tool
// manager's Python on the PATH may lack the Debian packages).
std::string FindPython(const char* module) {
  for (const char* candidate : {"/usr/bin/python3", "python3"}) {
    if (RunQuietly({candidate, "-c", std::string("import ") + module}) == 0) return candidate;
  }
  return "";
}

// A server script run by Python on the loopback address; stopped when the
// object goes.
class LoopbackServer {
 public:
  LoopbackServer(const std::string& python, const char* script, const std::string& root) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = Spawn({python, "-u", "-c", script, root}, fds[1]);
    close(fds[1]);
    FILE* out = fdopen(fds[0], "r");
    if (!out) {
      close(fds[0]);
      return;
    }
    // The server prints its port once it listens; EOF means it failed.
    if (pid_ > 0 && std::fscanf(out, "%d", &port_) != 1) port_ = 0;
    std::fclose(out);
  }
  ~LoopbackServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// A served folder and a local folder, both temporary.
class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The transfers must never go through a proxy of the environment.
    setenv("no_proxy", "*", 1);
    setenv("NO_PROXY", "*", 1);
    std::string tmpl = (fs::temp_directory_path() / "transfer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    fs::create_directories(Served("dir x"));
    fs::create_directories(Local(""));
    WriteFile(Served("hello.txt"), "Hello, loopback!\n");
    WriteFile(Served("dir x/a b.bin"), std::string("\0\1\2\r\n\xff binary", 14));
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  std::string Served(const std::string& rel) const { return root_ + "/served/" + rel; }
  std::string Local(const std::string& rel) const { return root_ + "/local/" + rel; }
  // The Windows form of a local file ("sub\\file").
  CString WinLocal(const std::string& rel) const {
    std::string win = KesuToWindowsPath((root_ + "/local").c_str());
    return CString(win.c_str()) + "\\" + rel.c_str();
  }
  static void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Nothing but the named files in the local folder (no partial leftovers).
  std::vector<std::string> LocalFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root_ + "/local")) {
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), root_ + "/local").string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root_;
};

TEST(NormalizeUrl, CompletesAndCleansUrls) {
  struct Case {
    const char* text;
    const char* normalized;
  } cases[] = {
      {"ftp.example.com/pub/file.txt", "ftp://ftp.example.com/pub/file.txt"},
      {"FTP.example.com/a", "ftp://FTP.example.com/a"},
      {"www.example.com/index.html", "http://www.example.com/index.html"},
      {"http://example.com:8080/a", "http://example.com/a"},  // the port is dropped
      {"ftp://user:pw@example.com:2121/a", "ftp://example.com/a"},
      {"http://example.com/my%20dir%5Cfile.txt", "http://example.com/my dir/file.txt"},
      {"http://example.com/a\\b", "http://example.com/a/b"},
      {"HTTP://Example.com", "http://Example.com"},
      // Other schemes are not put back: server and object only.
      {"https://example.com/x", "example.com/x"},
      {"gopher://example.com:70/x", "example.com/x"},
      {"file:///etc/hostname", "/etc/hostname"},
      {"  no url here", "no url here"},
      {"C:\\dir\\file.txt", "C:/dir/file.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeUrl(c.text), c.normalized) << c.text;
}

TEST(GetUrlPath, ObjectOrThePlainPath) {
  struct Case {
    const char* text;
    const char* path;
  } cases[] = {
      {"ftp://example.com/pub/my%20file.txt", "/pub/my file.txt"},
      {"http://example.com:81/a%5Cb", "/a\\b"},
      {"http://example.com", "http://example.com"},
      {"  C:\\\\dir\\\\file.txt", "C:\\dir\\file.txt"},
      {"C:\\dir\\\\\\\\file.txt", "C:\\dir\\\\file.txt"},  // each pair once
      {"relative.txt", "relative.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetUrlPath(c.text), c.path) << c.text;
}

// Routes the loopback address's port `from` to the server's port, as the
// machine's pre-configured access would.
class Route {
 public:
  Route(int from, int to) {
    const std::string route = "127.0.0.1:" + std::to_string(from) + ":127.0.0.1:" + std::to_string(to);
    ::setenv("KESU_CONNECT_TO", route.c_str(), 1);
  }
  ~Route() { ::unsetenv("KESU_CONNECT_TO"); }
  Route(const Route&) = delete;
  Route& operator=(const Route&) = delete;
};

TEST_F(TransferTest, OtherSchemesAndBadUrlsFail) {
  EXPECT_FALSE(DownloadFile("file:///etc/hostname", WinLocal("x"), "", "", false));
  EXPECT_FALSE(DownloadFile("gopher://127.0.0.1/x", WinLocal("x"), "", "", false));
  EXPECT_FALSE(DownloadFile("not a url", WinLocal("x"), "", "", false));
  EXPECT_FALSE(HttpDownload("ftp://127.0.0.1/x", WinLocal("x")));
  EXPECT_FALSE(FtpDownload("http://127.0.0.1/x", WinLocal("x"), "", "", false));
  EXPECT_FALSE(FtpUpload(WinLocal("x"), "no url", "", "", false));
  EXPECT_FALSE(FtpUpload(WinLocal("x"), "ftp://127.0.0.1:99999/x", "", "", false));
  EXPECT_TRUE(LocalFiles().empty());
}

TEST_F(TransferTest, HttpDownloads) {
  std::string python = FindPython("http.server");
  if (python.empty()) GTEST_SKIP() << "python3 is not installed: no loopback HTTP server for the transfer tests";
  LoopbackServer server(python, kHttpServer, root_ + "/served");
  ASSERT_GT(server.Port(), 0) << "the loopback HTTP server did not start";
  // The server stands at port 80; a port the url names is not used.
  const Route route(80, server.Port());
  const std::string base = "http://127.0.0.1";

  EXPECT_TRUE(HttpDownload((base + "/hello.txt").c_str(), WinLocal("hello.txt")));
  EXPECT_EQ(ReadFile(Local("hello.txt")), "Hello, loopback!\n");
  EXPECT_TRUE(HttpDownload("http://127.0.0.1:1/hello.txt", WinLocal("port.txt")));
  EXPECT_EQ(ReadFile(Local("port.txt")), "Hello, loopback!\n");

  // Blanks written as "%20", a folder made on the way, binary bytes intact.
  EXPECT_TRUE(DownloadFile((base + "/dir%20x/a%20b.bin").c_str(), WinLocal("new\\sub\\ab.bin"), "", "", false));
  EXPECT_EQ(ReadFile(Local("new/sub/ab.bin")), ReadFile(Served("dir x/a b.bin")));

  EXPECT_TRUE(HttpDownload((base + "/moved").c_str(), WinLocal("moved.txt")));
  EXPECT_EQ(ReadFile(Local("moved.txt")), "Hello, loopback!\n");

  // An error page is no download, and a transfer that breaks off leaves
  // neither a partial file nor a damaged older one.
  WriteFile(Local("keep.txt"), "older content");
  EXPECT_FALSE(HttpDownload((base + "/missing.txt").c_str(), WinLocal("keep.txt")));
  EXPECT_FALSE(HttpDownload((base + "/truncated").c_str(), WinLocal("keep.txt")));
  EXPECT_FALSE(HttpDownload((base + "/missing.txt").c_str(), WinLocal("absent.txt")));
  EXPECT_EQ(ReadFile(Local("keep.txt")), "older content");
  EXPECT_EQ(LocalFiles(),
            (std::vector<std::string>{"hello.txt", "keep.txt", "moved.txt", "new/sub/ab.bin", "port.txt"}));

  // A local folder that can't be made (a file is in the way).
  EXPECT_FALSE(HttpDownload((base + "/hello.txt").c_str(), WinLocal("keep.txt\\x.txt")));

  // The session names itself to the server.
  EXPECT_TRUE(HttpDownload((base + "/agent").c_str(), WinLocal("agent.txt")));
  EXPECT_EQ(ReadFile(Local("agent.txt")), "InternetSession");
}

TEST_F(TransferTest, FtpDownloadsAndUploads) {
  std::string python = FindPython("pyftpdlib");
  if (python.empty()) {
    GTEST_SKIP() << "python3 with pyftpdlib (Debian package python3-pyftpdlib) is not installed: "
                    "no loopback FTP server for the transfer tests";
  }
  LoopbackServer server(python, kFtpServer, root_ + "/served");
  ASSERT_GT(server.Port(), 0) << "the loopback FTP server did not start";
  // The server stands at port 21, which every transfer takes, whatever
  // port the url names.
  const Route route(21, server.Port());
  const std::string base = "ftp://127.0.0.1";

  // Both download forms, with a user and anonymously.
  EXPECT_TRUE(FtpDownload("ftp://127.0.0.1:2121/hello.txt", WinLocal("one.txt"), "kesu", "secret", false));
  EXPECT_EQ(ReadFile(Local("one.txt")), "Hello, loopback!\n");
  EXPECT_TRUE(FtpDownloadStream((base + "/dir%20x/a%20b.bin").c_str(), WinLocal("two\\ab.bin"), "", "", false));
  EXPECT_EQ(ReadFile(Local("two/ab.bin")), ReadFile(Served("dir x/a b.bin")));
  EXPECT_TRUE(DownloadFile((base + "/hello.txt").c_str(), WinLocal("three.txt"), "", "", true));
  EXPECT_NE(ReadFile(Local("three.txt")).find("Hello, loopback!"), std::string::npos);

  // Failures: a wrong password, a missing remote file; nothing is left.
  WriteFile(Local("keep.txt"), "older content");
  EXPECT_FALSE(FtpDownload((base + "/hello.txt").c_str(), WinLocal("keep.txt"), "kesu", "wrong", false));
  EXPECT_FALSE(FtpDownloadStream((base + "/missing.txt").c_str(), WinLocal("keep.txt"), "", "", false));
  EXPECT_EQ(ReadFile(Local("keep.txt")), "older content");
  EXPECT_EQ(LocalFiles(), (std::vector<std::string>{"keep.txt", "one.txt", "three.txt", "two/ab.bin"}));

  // Uploads: the last folder of the remote path is made; existing is fine.
  EXPECT_TRUE(FtpUpload(WinLocal("two\\ab.bin"), (base + "/up/ab.bin").c_str(), "kesu", "secret", false));
  EXPECT_EQ(ReadFile(Served("up/ab.bin")), ReadFile(Served("dir x/a b.bin")));
  EXPECT_TRUE(FtpUpload(WinLocal("one.txt"), (base + "/up/one%20more.txt").c_str(), "", "", false));
  EXPECT_EQ(ReadFile(Served("up/one more.txt")), "Hello, loopback!\n");
  EXPECT_FALSE(FtpUpload(WinLocal("missing.txt"), (base + "/up/m.txt").c_str(), "", "", false));
  EXPECT_FALSE(FtpUpload(WinLocal("one.txt"), (base + "/a/b/c.txt").c_str(), "", "", false));  // one level only
  EXPECT_FALSE(FtpUpload(WinLocal("one.txt"), (base + "/up/x.txt").c_str(), "kesu", "wrong", false));
  EXPECT_FALSE(fs::exists(Served("up/m.txt")));
  EXPECT_FALSE(fs::exists(Served("up/x.txt")));
}

}  // namespace
