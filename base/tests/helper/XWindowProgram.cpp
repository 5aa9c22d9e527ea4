// A program with one X window, for the tests of the program runner: it shows
// a window titled with its first argument and names its process there
// (_NET_WM_PID), as desktop programs do. Asked to close (WM_DELETE_WINDOW),
// it writes "closed" into the file its second argument names and ends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return 3;
  const int screen = DefaultScreen(dpy);
  const Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 40, 30, 240, 120, 0, BlackPixel(dpy, screen),
                                       WhitePixel(dpy, screen));
  XStoreName(dpy, w, argv[1]);
  const long pid = getpid();
  XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom closing = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(dpy, w, &closing, 1);
  XMapWindow(dpy, w);
  XFlush(dpy);
  for (;;) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == closing) break;
  }
  if (std::FILE* f = std::fopen(argv[2], "w")) {
    std::fputs("closed", f);
    std::fclose(f);
  }
  XDestroyWindow(dpy, w);
  XCloseDisplay(dpy);
  return 0;
}
