// The desk on an X display (an Xvfb of its own): from a mouse click on a
// grid cell to the repaint presented on the X window, against the headless
// desk doing the same click (goal: ratio <= 1.15), and the CPU an idle desk
// showing the G1 example uses over 10 seconds (goal: < 1% of one core).
// Beside the click, the floor of the machine: a bare X client that only
// takes the click from the server and puts one rectangle back, with as much
// work between as the headless click, so that a reader sees which part of
// the ratio is the server's way and which is the display's own.
// Plain main, one run; skipped with a line where Xvfb is missing.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRun.h"
#include "Desk.h"
#include "commctrl.h"
#include "kesudisplay.h"
#include "winhost.h"
// Xlib last: its macros (Bool, None, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include "XvfbServer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Two cells of the geometry page's wall grid (screen coordinates).
bool WallCells(HWND main, POINT cells[2]) {
  HWND tab = GetDlgItem(main, 21001);
  RECT header{};
  SendMessageA(tab, TCM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&header));
  MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&header), 2);
  KesuClickAt(POINT{(header.left + header.right) / 2, (header.top + header.bottom) / 2});
  for (HWND page = GetWindow(main, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT)) {
    if (HWND grid = GetDlgItem(page, 21000); grid && IsWindowVisible(grid)) {
      RECT r{};
      GetWindowRect(grid, &r);
      const int y = r.top + (r.bottom - r.top) * 3 / 4;
      cells[0] = POINT{r.left + (r.right - r.left) * 15 / 100, y};
      cells[1] = POINT{r.left + (r.right - r.left) * 40 / 100, y};
      return true;
    }
  }
  return false;
}

// Keeps this core busy for `seconds`, as painting would (a core that sleeps
// meanwhile wakes more slowly for what the server sends).
void Work(double seconds) {
  const Clock::time_point start = Clock::now();
  while (Seconds(start) < seconds) {
  }
}

// A click sent to the X window under the point, as the server delivers one.
void SendClick(Display* x, Window target, POINT at, const RECT& shown) {
  for (int type : {ButtonPress, ButtonRelease}) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.window = target;
    e.xbutton.root = DefaultRootWindow(x);
    e.xbutton.x = at.x - shown.left;
    e.xbutton.y = at.y - shown.top;
    e.xbutton.x_root = at.x;
    e.xbutton.y_root = at.y;
    e.xbutton.button = Button1;
    e.xbutton.same_screen = True;
    XSendEvent(x, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &e);
  }
  XSync(x, False);
}

// The server's share of a click: a window of a second connection gets the
// click as the desk's does (sent, then waited for), then one rectangle is
// put on it and waited for, each after as much work as the headless click.
class ServerWay {
 public:
  explicit ServerWay(const char* name) : sender_(XOpenDisplay(name)), client_(XOpenDisplay(name)) {
    if (!sender_ || !client_) return;
    // In the screen's corner, where it hides as little of the desk as can be.
    const int screen = DefaultScreen(client_);
    window_ = XCreateSimpleWindow(client_, DefaultRootWindow(client_), DisplayWidth(client_, screen) - kSide,
                                  DisplayHeight(client_, screen) - kSide, kSide, kSide, 0, 0, 0);
    XSelectInput(client_, window_, ButtonPressMask | ButtonReleaseMask);
    XMapWindow(client_, window_);
    XSync(client_, False);
    image_ = XCreateImage(client_, DefaultVisual(client_, DefaultScreen(client_)), 24, ZPixmap, 0, pixels_.data(),
                          kSide, kSide, 32, kSide * 4);
  }
  ~ServerWay() {
    if (image_) {
      image_->data = nullptr;  // the vector's
      XDestroyImage(image_);
    }
    if (client_) XCloseDisplay(client_);
    if (sender_) XCloseDisplay(sender_);
  }
  ServerWay(const ServerWay&) = delete;
  ServerWay& operator=(const ServerWay&) = delete;

  // Seconds of one click's way, -1 without a server.
  double Click(double work) {
    if (!image_) return -1;
    Work(work);
    Clock::time_point start = Clock::now();
    SendClick(sender_, window_, POINT{10, 10}, RECT{});
    while (XPending(client_) > 0) {
      XEvent e;
      XNextEvent(client_, &e);
    }
    const double in = Seconds(start);
    Work(work);
    start = Clock::now();
    XPutImage(client_, window_, DefaultGC(client_, DefaultScreen(client_)), image_, 0, 0, 0, 0, kSide, kSide);
    XSync(client_, False);
    return in + Seconds(start);
  }

 private:
  static constexpr int kSide = 60;
  Display* sender_;
  Display* client_;
  Window window_ = 0;
  std::vector<char> pixels_ = std::vector<char>(static_cast<size_t>(kSide) * kSide * 4, '\x7f');
  XImage* image_ = nullptr;
};

}  // namespace

int main() {
  ::setenv("KESU_ROOT", KESU_DATA_DIR, 0);
  if (!kesuxtest::Installed("Xvfb")) {
    std::printf("desktop: skipped, Xvfb is not installed\n");
    return 0;
  }
  kesuxtest::XvfbServer server(kesuhost::Desk::kWidth, kesuhost::Desk::kHeight);
  std::string error;
  if (!server.Running() || !KesuOpenDisplay(server.Name().c_str(), &error)) {
    std::fprintf(stderr, "desktop: no display: %s\n", error.c_str());
    return 1;
  }
  char folder[] = "/tmp/desktopbenchXXXXXX";
  if (!::mkdtemp(folder)) return 1;
  const std::string position = std::string(folder) + "/KESU_G1.csx";
  std::filesystem::copy_file(std::string(KESU_DATA_DIR) + "/examples/KESU_G1.csx", position);

  kesuhost::Module module;
  if (!module.Load()) return 1;
  {
    kesuhost::Desk desk(module);
    if (!desk.Create()) return 1;
    desk.Open(position);
    POINT cells[2];
    if (!WallCells(desk.MainDialog(), cells)) {
      std::fprintf(stderr, "desktop: the geometry page has no wall grid\n");
      return 1;
    }
    KesuDisplayFlush();
    Display* x = XOpenDisplay(server.Name().c_str());
    const Window target = KesuDisplayWindowOf(desk.Frame());
    RECT shown{};
    GetClientRect(desk.Frame(), &shown);
    MapWindowPoints(desk.Frame(), nullptr, reinterpret_cast<POINT*>(&shown), 2);

    // The two paths take turns, click by click (the display on one cell,
    // headless on the other, so that every click moves the selection), and
    // each is the median of its clicks, so that a busy machine weighs on
    // both alike.
    const int kClicks = kesubench::Runs(60);
    std::vector<double> onDisplay, headless;
    for (int i = 0; i < kClicks; ++i) {
      // On the display: the click goes through the server and the repaint
      // onto the X window (the display's flush reads, paints, presents and
      // waits for the server).
      Clock::time_point start = Clock::now();
      SendClick(x, target, cells[0], shown);
      KesuDisplayFlush();
      onDisplay.push_back(Seconds(start));
      // Headless: the same click simulated, painted into the surface (what
      // it painted is then taken off the display's list unseen).
      start = Clock::now();
      KesuClickAt(cells[1]);
      KesuPumpMessages();
      headless.push_back(Seconds(start));
      KesuDisplayFlush();
    }
    const double displayMs = Median(onDisplay) * 1000, headlessMs = Median(headless) * 1000;
    const double ratio = headlessMs > 0 ? displayMs / headlessMs : -1;
    std::printf("desktop: click on a grid cell to the repaint shown: %.2f ms on the display, %.2f ms headless, "
                "ratio %.2f (goal <= 1.15)\n",
                displayMs, headlessMs, ratio);
    // The bare client's clicks come after the desk's: taken in turns with
    // them, its busy work slowed the desk's clicks down.
    std::vector<double> serverWay;
    {
      ServerWay bare(server.Name().c_str());
      for (int i = 0; i < kClicks; ++i) {
        if (const double way = bare.Click(Median(headless)); way >= 0) serverWay.push_back(way);
      }
    }
    if (!serverWay.empty() && headlessMs > 0) {
      const double serverMs = Median(serverWay) * 1000;
      std::printf("desktop: the server's way alone (a bare client: the click in, one rectangle out, the same work "
                  "between): %.2f ms, ratio %.2f; the display's own share %.2f ms\n",
                  serverMs, (headlessMs + serverMs) / headlessMs, displayMs - headlessMs - serverMs);
    }

    // Idle: the desk shows the example and waits for 10 seconds (a smoke
    // run: a fifth of one).
    KesuDisplayFlush();
    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    bool over = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, kesubench::Smoke() ? 200 : 10000, nullptr);
    MSG m;
    while (!over) {
      if (!GetMessageA(&m, nullptr, 0, 0)) break;
      over = m.message == WM_TIMER && m.hwnd == nullptr;
      KesuProcessMessage(&m);
    }
    KillTimer(nullptr, timer);
    const double share = (CpuSeconds() - cpuBefore) / Seconds(start) * 100;
    std::printf("desktop: idle with the G1 example for %.1f s: %.2f%% of one core (goal < 1%%)\n", Seconds(start),
                share);
    XCloseDisplay(x);
  }
  KesuCloseDisplay();
  std::filesystem::remove_all(folder);
  return 0;
}
