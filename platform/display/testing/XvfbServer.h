// For tests on an X display: an X server of their own (Xvfb on a free
// display number, stopped at the end), xdotool to work it as a person does,
// pictures of its screen, and waiting on conditions rather than for fixed
// times, so that a loaded machine only makes the tests slower.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kesuxtest {

// Whether a program is on the search path.
inline bool Installed(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find(':', start);
    std::string dir = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// Waits until `ready` holds, checking every few milliseconds; false after
// `seconds`.
inline bool WaitFor(const std::function<bool()>& ready, double seconds = 20) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class XvfbServer {
 public:
  // Starts Xvfb with a screen of `width` x `height` on a display number it
  // picks itself (-displayfd); Running() tells whether it came up.
  explicit XvfbServer(int width = 1600, int height = 900) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      if (c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return !name_.empty(); }
  const std::string& Name() const { return name_; }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

  // Runs xdotool on this display with the arguments (each quoted); true when
  // it succeeded.
  bool Xdotool(const std::vector<std::string>& args) const {
    std::string command = "DISPLAY=" + name_ + " xdotool";
    for (const std::string& a : args) command += " '" + a + "'";
    return std::system(command.c_str()) == 0;
  }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// An area of the screen (or of one window) as 0x00RRGGBB pixels.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint32_t> data;
  uint32_t At(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
};

inline Pixels Grab(Display* dpy, Window window, int x, int y, int width, int height) {
  Pixels p;
  XImage* image = XGetImage(dpy, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (!image) return p;
  p.width = width;
  p.height = height;
  p.data.resize(static_cast<size_t>(width) * height);
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) p.data[static_cast<size_t>(j) * width + i] = XGetPixel(image, i, j) & 0xFFFFFF;
  XDestroyImage(image);
  return p;
}

// Writes pixels as a PNG file.
inline bool WritePng(const Pixels& p, const std::string& path) {
  if (p.width <= 0 || p.height <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int j = 0; j < p.height; ++j)
    for (int i = 0; i < p.width; ++i) reinterpret_cast<uint32_t*>(data + static_cast<long>(stride) * j)[i] = p.At(i, j);
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// Gives the server's keyboard keys for the German letters and the degree
// sign, as a German layout has them (on spare key codes). Without them
// xdotool maps a spare key for each character only while it types, and the
// mapping is gone again by the time the program reads the key.
inline void AddGermanKeys(Display* dpy) {
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(dpy, &low, &high);
  KeySym* map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(low), high - low + 1, &perCode);
  const KeySym wanted[] = {0xe4 /* ä */, 0xf6 /* ö */, 0xfc /* ü */, 0xc4 /* Ä */,
                           0xd6 /* Ö */, 0xdc /* Ü */, 0xdf /* ß */, 0xb0 /* ° */};
  size_t next = 0;
  for (int code = high; code >= low && next < sizeof wanted / sizeof wanted[0]; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
    if (!empty) continue;
    KeySym sym = wanted[next++];
    XChangeKeyboardMapping(dpy, code, 1, &sym, 1);
  }
  XFree(map);
  XSync(dpy, False);
}

// The top-level X windows whose name (_NET_WM_NAME or WM_NAME) contains
// `text`, mapped ones only.
inline std::vector<Window> WindowsNamed(Display* dpy, const std::string& text) {
  std::vector<Window> found;
  Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &children, &count)) return found;
  const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable) continue;
    std::string name;
    XTextProperty prop;
    if (XGetTextProperty(dpy, children[i], &prop, netName) && prop.value) {
      name.assign(reinterpret_cast<const char*>(prop.value), prop.nitems);
      XFree(prop.value);
    }
    if (name.find(text) != std::string::npos) found.push_back(children[i]);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace kesuxtest
