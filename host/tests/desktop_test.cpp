// kesuhost edit on an X server of the test's own, worked with xdotool as a
// person works it: the same steps are also taken on the same desk headless
// in the test itself, which tells where to click and what the window and
// the saved position must look like afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Desk.h"
#include "ExampleCopy.h"
#include "Edit.h"
#include "ExampleCopy.h"
#include "VAVIR.h"
#include "commctrl.h"
#include "commdlg.h"
#include "kesugdi.h"
#include "kesutest/DamagedCatalogue.h"
#include "kesutest/TreeItems.h"
#include "msgbox.h"
#include "vistrel2d.h"
#include "winhost.h"
// Xlib last: its macros (Bool, None, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include "XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using kesuhost::Desk;
using kesuxtest::WaitFor;

constexpr int kMainTab = 21001;
constexpr int kGeometryTab = 2;
constexpr int kWallGrid = 21000;
constexpr int kInPlaceEditor = 8;
constexpr int kControlTab = 1;
constexpr int kLoadsTab = 5;
constexpr int kCoversButton = 21004;  // "Bemessung" on the geometry page
constexpr int kMaterialButton = 21003;  // "Material" on the geometry page
constexpr int kCoverGrid = 13374;     // its dialog's grid of covers
constexpr int kStabilityCombo = 21021;
constexpr int kLoadGrid = 21047;
constexpr int kResultsPage = 6;
constexpr int kPreviewTab = 21342;  // the preview's tab control
constexpr int kPreviewGraph2D = 21345;  // its 2D sketch
constexpr int kPrintoutTab = 2;     // its tab "Vorschau Ausgabe"
constexpr int kResultTab = 3;       // its tab "Ergebnis Ausgabe"
constexpr int kPreviewResultGraph = 13375;  // that tab's 2D graph
constexpr int kEditButton = 11051;  // "bearbeiten"
constexpr int kPrintButton = 11052; // "drucken"
constexpr int kPrintoutText = 10002;  // the printout tab's Rich Textbox
constexpr int kConcreteGrid = 11065;  // the material dialog's grid of concretes
constexpr int kCracksButton = 21041;  // "Risse" on the control page
constexpr int kSlopeEdit = 21018;     // the slope of the ground on the geometry page
constexpr int kResultsTree = 53034;   // the results page's tree
constexpr int kResultsMessage = 11126;  // its field of the calculation's message

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A number of an element of the position's input (NAN when the file can't
// be read).
double InputNumber(const fs::path& position, const char* element, const char* name) {
  const int doc = VAVIR_OpenDoc(position.c_str());
  if (!doc) return NAN;
  const int e = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), element);
  const double value = VAVIR_GetDouble(e, name);
  VAVIR_CloseDoc(doc);
  return value;
}

double WallHeight(const fs::path& position) { return InputNumber(position, "geom", "wand_hw"); }

// The loads of a position: load case and name of each, in order.
std::vector<std::string> Loads(const fs::path& position) {
  std::vector<std::string> loads;
  const int doc = VAVIR_OpenDoc(position.c_str());
  if (!doc) return loads;
  const int last = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "last");
  for (int load = VAVIR_FindFirstChild(last, "gruppe"); load; load = VAVIR_FindNextChild(load, "gruppe")) {
    const char* name = VAVIR_GetString(load, "bez");
    loads.push_back(std::to_string(VAVIR_GetInt(load, "lf")) + " " + (name ? name : ""));
  }
  VAVIR_CloseDoc(doc);
  return loads;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
POINT Offset(POINT p, POINT by) { return POINT{p.x + by.x, p.y + by.y}; }

// The screen point of a window's client corner.
POINT ClientCorner(HWND hwnd) {
  POINT corner{0, 0};
  ClientToScreen(hwnd, &corner);
  return corner;
}

RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

// A step of a person at the desk, taken on the display (xdotool) or
// headless (the input simulation).
struct Step {
  enum Kind { Click, RightClick, Key, Type } kind;
  POINT at{};
  std::string keys;  // xdotool's key names, or the text typed
};

UINT VirtualKey(const std::string& name, UINT* modifiers) {
  *modifiers = 0;
  std::string key = name;
  for (const auto& [prefix, modifier] : {std::pair{"ctrl+", KESU_CONTROL}, std::pair{"alt+", KESU_ALT},
                                         std::pair{"shift+", KESU_SHIFT}}) {
    const std::string p = prefix;
    if (key.rfind(p, 0) == 0) {
      *modifiers |= modifier;
      key = key.substr(p.size());
    }
  }
  if (key == "F2") return VK_F2;
  if (key == "F4") return VK_F4;
  if (key == "F6") return VK_F6;
  if (key == "Up") return VK_UP;
  if (key == "Down") return VK_DOWN;
  if (key == "Left") return VK_LEFT;
  if (key == "Right") return VK_RIGHT;
  if (key == "Next") return VK_NEXT;
  if (key == "Prior") return VK_PRIOR;
  if (key == "End") return VK_END;
  if (key == "BackSpace") return VK_BACK;
  if (key == "Return") return VK_RETURN;
  if (key == "Escape") return VK_ESCAPE;
  if (key == "Tab") return VK_TAB;
  if (key == "space") return VK_SPACE;
  if (key.size() == 1) return static_cast<UINT>(std::toupper(static_cast<unsigned char>(key[0])));
  ADD_FAILURE() << "no key " << name;
  return 0;
}

void Headless(const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::Click: KesuClickAt(s.at); break;
      case Step::RightClick: KesuClickAt(s.at, KESU_RIGHT); break;
      case Step::Key: {
        UINT modifiers = 0;
        const UINT vk = VirtualKey(s.keys, &modifiers);
        KesuKeyPress(vk, modifiers);
        break;
      }
      case Step::Type: KesuTypeText(s.keys.c_str()); break;
    }
    KesuPumpMessages();
  }
}

class HeadlessDesk;

// The screen of the test's X server and of the headless desk.
SIZE& TestScreen() {
  static SIZE screen{Desk::kWidth, Desk::kHeight};
  return screen;
}

class DeskTest : public testing::Test {
 protected:
  void SetUp() override {
    TestScreen() = SIZE{Desk::kWidth, Desk::kHeight};
    // The user's data of this test program (the user's material catalogue
    // among it), for the host and the headless desk alike, so that the
    // catalogue of the person running the tests never takes part.
    static const struct UserData {
      fs::path folder = fs::temp_directory_path() / ("kesudesk-" + std::to_string(getpid()) + "-data");
      UserData() {
        fs::create_directories(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
      }
      ~UserData() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
      }
    } userData;
    dir_ = fs::temp_directory_path() / ("kesudesk-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "display");
    fs::create_directories(dir_ / "headless");
    home_ = fs::current_path();
  }
  void TearDown() override {
    // The headless desk entered the position's folder.
    fs::current_path(home_);
    StopHost();
    if (x_) XCloseDisplay(x_);
    server_.reset();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // An X server with a screen of `screen` (the frame's own size by
  // default), which the headless desk then has too.
  bool StartServer(SIZE screen = SIZE{Desk::kWidth, Desk::kHeight}) {
    if (!kesuxtest::Installed("Xvfb") || !kesuxtest::Installed("xdotool")) return false;
    TestScreen() = screen;
    server_ = std::make_unique<kesuxtest::XvfbServer>(screen.cx, screen.cy);
    if (!server_->Running()) return false;
    x_ = XOpenDisplay(server_->Name().c_str());
    // The windows watched here belong to the host's process and may go at
    // any moment (a menu chosen, a dialog ended): a request about a window
    // that is gone is no failure, any other X error is.
    XSetErrorHandler([](Display*, XErrorEvent* e) {
      if (e->error_code != BadWindow) {
        ADD_FAILURE() << "X error " << static_cast<int>(e->error_code) << " for request "
                      << static_cast<int>(e->request_code);
      }
      return 0;
    });
    return x_ != nullptr;
  }

  // A copy of the G1 example in `folder` (display/ or headless/).
  fs::path Example(const char* folder) {
    const fs::path copy = dir_ / folder / "KESU_G1.csx";
    fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx", copy, fs::copy_options::overwrite_existing);
    return copy;
  }

  // kesuhost edit on the test's display; its output goes to host.log.
  void StartHost(const std::string& file, const char* display = nullptr) {
    const std::string log = (dir_ / "host.log").string();
    host_ = fork();
    if (host_ == 0) {
      if (display) {
        setenv("DISPLAY", display, 1);
      } else {
        unsetenv("DISPLAY");
      }
      freopen(log.c_str(), "w", stdout);
      dup2(fileno(stdout), 2);
      // Without the leak checker, whose tracer now and then crashes at the
      // host's exit and so hides its exit status; the desk's code is checked
      // for leaks in the headless desk that runs in the test's own process.
      const char* asan = std::getenv("ASAN_OPTIONS");
      setenv("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str(), 1);
      if (file.empty()) {
        execl(KESUHOST_PATH, KESUHOST_PATH, "edit", static_cast<char*>(nullptr));
      } else {
        execl(KESUHOST_PATH, KESUHOST_PATH, "edit", file.c_str(), static_cast<char*>(nullptr));
      }
      _exit(127);
    }
  }

  // The host's exit code once it ended, or -1 when it still runs after
  // `seconds`.
  int WaitForExit(double seconds = 30) {
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(host_, &status, WNOHANG) == host_; }, seconds);
    if (!ended) return -1;
    host_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  void StopHost() {
    if (host_ > 0) {
      kill(host_, SIGKILL);
      waitpid(host_, nullptr, 0);
      host_ = -1;
    }
  }
  bool HostRuns() { return host_ > 0 && waitpid(host_, nullptr, WNOHANG) == 0; }
  std::string HostLog() { return Read(dir_ / "host.log"); }
  std::string Listing() {
    std::string names;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) names += " " + e.path().string();
    return names;
  }

  // The X window whose name is exactly `name` (or contains it), once shown.
  Window WaitForWindow(const std::string& name, bool exact = false, double seconds = 60) {
    Window found = 0;
    WaitFor(
        [&] {
          for (Window w : kesuxtest::WindowsNamed(x_, name)) {
            if (!exact || Name(w) == name) found = w;
          }
          return found != 0 || (host_ > 0 && waitpid(host_, nullptr, WNOHANG) != 0);
        },
        seconds);
    return found;
  }
  // A message box: a dialog named `caption` (the host's boxes are named
  // "DlgKesu") over another window.
  Window WaitForBox(double seconds = 30, const std::string& caption = "DlgKesu") {
    Window found = 0;
    WaitFor(
        [&] {
          for (Window w : kesuxtest::WindowsNamed(x_, caption)) {
            Window owner = 0;
            if (Name(w) == caption && XGetTransientForHint(x_, w, &owner) && owner) found = w;
          }
          return found != 0;
        },
        seconds);
    return found;
  }
  // The popup shown now (a menu, a dropped list: a window the window
  // manager leaves alone), or 0.
  Window Popup() {
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned int count = 0;
    XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
      const XWindowAttributes a = Attributes(children[i]);
      if (a.override_redirect && a.map_state == IsViewable) found = children[i];
    }
    if (children) XFree(children);
    return found;
  }
  Window WaitForPopup() {
    Window popup = 0;
    WaitFor([&] { return (popup = Popup()) != 0; });
    return popup;
  }

  // kesuhost edit on a copy of the G1 example (shown_), and the same desk
  // headless on another copy (headlessCopy_); the frame once it shows.
  Window OpenBoth(HeadlessDesk& headless);
  // The frame on the display resized to a client area of `size`, as a
  // window manager does it, and the headless desk's frame with it.
  void ResizeBoth(Window frame, HeadlessDesk& headless, SIZE size);

  // Ctrl+S on the display; returns once the file is written again (it is
  // removed first, so that what is read afterwards is this save's).
  bool SaveOnDisplay() {
    fs::remove(shown_);
    return server_->Xdotool({"key", "ctrl+s"}) && WaitFor([&] { return fs::exists(shown_); });
  }
  void ClickOnDisplay(POINT at) { OnDisplay({{Step::Click, at, ""}}); }
  // A picture of the whole screen once it has settled, into the test output
  // (when there is one).
  void Snapshot(const char* name) {
    const char* out = std::getenv("KESU_TEST_OUTPUT");
    if (!out || !*out) return;
    kesuxtest::WritePng(SettledScreen(RECT{0, 0, Desk::kWidth, Desk::kHeight}), (fs::path(out) / name).string());
  }
  std::string Name(Window w) {
    const Atom netName = XInternAtom(x_, "_NET_WM_NAME", False);
    XTextProperty prop;
    std::string name;
    if (XGetTextProperty(x_, w, &prop, netName) && prop.value) {
      name.assign(reinterpret_cast<const char*>(prop.value), prop.nitems);
      XFree(prop.value);
    }
    return name;
  }
  XWindowAttributes Attributes(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(x_, w, &a);
    return a;
  }

  void OnDisplay(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::Click:
        case Step::RightClick:
          ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(s.at.x), std::to_string(s.at.y), "click",
                                        s.kind == Step::Click ? "1" : "3"}));
          break;
        case Step::Key: ASSERT_TRUE(server_->Xdotool({"key", s.keys})); break;
        case Step::Type: ASSERT_TRUE(server_->Xdotool({"type", "--delay", "0", s.keys})); break;
      }
    }
  }

  // The screen's pixels of an area (screen coordinates).
  kesuxtest::Pixels Screen(const RECT& r) {
    return kesuxtest::Grab(x_, DefaultRootWindow(x_), r.left, r.top, r.right - r.left, r.bottom - r.top);
  }

  // An area once the host has shown it: the same picture twice in a row,
  // not all black.
  kesuxtest::Pixels SettledScreen(const RECT& r) {
    kesuxtest::Pixels last;
    WaitFor([&] {
      kesuxtest::Pixels now = Screen(r);
      const bool painted = std::any_of(now.data.begin(), now.data.end(), [](uint32_t p) { return p != 0; });
      const bool settled = painted && now.data == last.data;
      last = std::move(now);
      if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return settled;
    });
    return last;
  }

  // Chooses an item of the frame's file menu with the mouse: "Datei" at the
  // left of the menu strip, then the item, counted with the separators
  // above it (the items are of equal height, the separators 9 pixels, inside
  // a 3-pixel border).
  void ChooseFromFileMenu(Window frame, int item, int separatorsAbove) {
    const XWindowAttributes f = Attributes(frame);
    Window menu = 0;
    auto menuShown = [&] {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
      for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a = Attributes(children[i]);
        if (a.override_redirect && a.map_state == IsViewable && a.y >= f.y + Desk::kMenuHeight - 1) menu = children[i];
      }
      if (children) XFree(children);
      return menu != 0;
    };
    // No menu is showing (the program is not busy with the last choice).
    ASSERT_TRUE(WaitFor([&] {
      menu = 0;
      return !menuShown();
    }, 60));
    ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(f.x + 20), std::to_string(f.y + 10), "click", "1"}));
    ASSERT_TRUE(WaitFor(menuShown));
    const XWindowAttributes m = Attributes(menu);
    const double height = (m.height - 6 - 2 * 9) / 7.0;  // seven items, two separators
    const int y = m.y + 3 + separatorsAbove * 9 + static_cast<int>(height * (item + 0.5));
    ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(m.x + 30), std::to_string(y), "click", "1"}));
  }

  // `caption`: the frame's, by default that of the example's file.
  Window EditWallHeight(const fs::path& position, const char* text,
                        const std::string& caption = "KESU_G1.csx - DlgKesu");

  // Asks the frame to close as the window manager's close box does.
  void Close(Window frame) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = frame;
    e.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
    XSendEvent(x_, frame, False, 0, &e);
    XSync(x_, False);
  }

  // A button of a message box on the display: the buttons sit side by side
  // in the middle of its bottom (50 x 14 dialog units, 6 apart, 10 from the
  // bottom; a dialog unit is 6/4 pixels across and 13/8 down).
  POINT BoxButton(Window box, int index, int count) {
    const XWindowAttributes a = Attributes(box);
    const double across = (index - (count - 1) / 2.0) * 56 * 6 / 4.0;
    return POINT{a.x + a.width / 2 + static_cast<int>(std::lround(across)), a.y + a.height - 17 * 13 / 8};
  }

  fs::path dir_;
  fs::path home_;
  fs::path shown_, headlessCopy_;
  std::unique_ptr<kesuxtest::XvfbServer> server_;
  Display* x_ = nullptr;
  pid_t host_ = -1;
};

// The same desk headless in the test: where things are, and what they look
// like after the same steps.
class HeadlessDesk {
 public:
  HeadlessDesk() : desk_(Loaded()) {}
  bool Open(const fs::path& position) {
    // The screen of the test's display, where dialogs and menus must fit;
    // the frame as large as the host makes it there.
    const SIZE screen = TestScreen();
    KesuSetScreenSize(screen.cx, screen.cy);
    if (!Loaded().IsLoaded() ||
        !desk_.Create(std::min<int>(Desk::kWidth, screen.cx), std::min<int>(Desk::kHeight, screen.cy))) {
      return false;
    }
    desk_.Open(position.string());
    KesuPumpMessages();
    return true;
  }
  Desk& desk() { return desk_; }
  HWND Main() { return desk_.MainDialog(); }

  POINT TabHeader(int index) { return Centre(TabHeaderRect(index)); }
  RECT TabHeaderRect(int index) {
    HWND tab = GetDlgItem(Main(), kMainTab);
    RECT r{};
    SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // The inside of a tab's header, which the chosen tab beside it (raised,
  // with the focus frame) does not reach into.
  RECT TabHeaderInside(int index) {
    RECT r = TabHeaderRect(index);
    InflateRect(&r, -4, -3);
    return r;
  }
  // The page of the main dialog that holds control `id`.
  HWND Page(int id) {
    for (HWND child = GetWindow(Main(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (GetDlgItem(child, id)) return child;
    }
    return nullptr;
  }
  // The control `id` of the page on tab `tab`, which is chosen first.
  HWND Control(int tab, int id) {
    KesuClickAt(TabHeader(tab));
    KesuPumpMessages();
    HWND page = Page(id);
    return page ? GetDlgItem(page, id) : nullptr;
  }
  // The first cell of the grid's first row as its in-place editor covers it.
  bool FirstCell(int gridId, RECT* cell) {
    HWND page = Page(gridId);
    HWND grid = page ? GetDlgItem(page, gridId) : nullptr;
    if (!grid) return false;
    RECT r = ScreenRect(grid);
    // A click into the row below the titles, in the first value column
    // (the grid's row titles are narrow).
    return CellAt(grid, POINT{r.left + (r.right - r.left) * 15 / 100, r.top + (r.bottom - r.top) * 3 / 4}, cell);
  }
  // The cell of `grid` that a click at `at` chooses, as the in-place editor
  // that F2 opens there covers it; `text` (when given) gets the cell's text.
  static bool CellAt(HWND grid, POINT at, RECT* cell, std::string* text = nullptr) {
    KesuClickAt(at);
    KesuKeyPress(VK_F2);
    KesuPumpMessages();
    HWND editor = GetDlgItem(grid, kInPlaceEditor);
    if (!editor) return false;
    *cell = ScreenRect(editor);
    if (text) {
      char shown[256] = {};
      GetWindowTextA(editor, shown, sizeof shown);
      *text = shown;
    }
    KesuKeyPress(VK_ESCAPE);
    KesuPumpMessages();
    return GetDlgItem(grid, kInPlaceEditor) == nullptr;
  }
  // Runs `act` in the modal dialog that a click at `at` opens (a dialog
  // still open afterwards is cancelled); false when none opened.
  static bool InDialog(POINT at, const std::function<void(HWND)>& act) {
    bool opened = false;
    KesuScopedModalHook hook([&](HWND dialog) {
      opened = true;
      act(dialog);
    });
    KesuClickAt(at);
    KesuPumpMessages();
    return opened;
  }

  // Where the file dialog of "Speichern unter..." has its name field.
  RECT SaveAsNameField() {
    RECT field{};
    KesuScopedModalHook hook([&field](HWND dialog) {
      if (HWND edit = GetDlgItem(dialog, edt1)) field = ScreenRect(edit);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    desk_.SaveAs();
    return field;
  }

  // Steps that type `text` as the wall's new height into its grid (the
  // geometry tab, the cell, F2, the old text erased, Return, Esc).
  std::vector<Step> TypeWallHeight(const char* text) {
    const POINT tab = TabHeader(kGeometryTab);
    KesuClickAt(tab);
    RECT cell{};
    EXPECT_TRUE(FirstCell(kWallGrid, &cell));
    std::vector<Step> steps = {{Step::Click, tab, ""}};
    for (const Step& s : TypeIntoCell(Centre(cell), text)) steps.push_back(s);
    steps.push_back({Step::Key, {}, "Escape"});
    return steps;
  }
  // Steps that type `text` into the grid cell at `cell` in place of what it
  // holds (F2, the old text erased, Return).
  static std::vector<Step> TypeIntoCell(POINT cell, const char* text) {
    std::vector<Step> steps = {{Step::Click, cell, ""}, {Step::Key, {}, "F2"}, {Step::Key, {}, "End"}};
    for (int i = 0; i < 12; ++i) steps.push_back({Step::Key, {}, "BackSpace"});
    steps.push_back({Step::Type, {}, text});
    steps.push_back({Step::Key, {}, "Return"});
    return steps;
  }

 private:
  // The module stays loaded for the whole test program: the window classes
  // it registers live as long as the window system.
  static kesuhost::Module& Loaded() {
    static kesuhost::Module* module = [] {
      auto* m = new kesuhost::Module;
      m->Load();
      return m;
    }();
    return *module;
  }
  Desk desk_;
};

// The frames of a window's visible descendants, the bottom of the z-order
// first.
void PaintFrames(HWND window) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!IsWindowVisible(*it)) continue;
    KesuPaintNonClient(*it);
    PaintFrames(*it);
  }
}

// The pixels against the window's part of its top-level window's surface as
// it was last painted.
// Both are written to the test output when they differ.
bool SameAsPainted(const kesuxtest::Pixels& shown, HWND window, int* differing, const char* name = nullptr) {
  *differing = 0;
  kesuxtest::Pixels painted = shown;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const COLORREF c = KesuGetWindowPixel(window, x, y);
      const uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      painted.data[static_cast<size_t>(y) * shown.width + x] = rgb;
      *differing += rgb != shown.At(x, y);
    }
  }
  const char* out = std::getenv("KESU_TEST_OUTPUT");
  if (*differing && name && out && *out) {
    kesuxtest::WritePng(shown, (fs::path(out) / (std::string(name) + "-display.png")).string());
    kesuxtest::WritePng(painted, (fs::path(out) / (std::string(name) + "-painted.png")).string());
  }
  return *differing == 0;
}

void WriteScreenshot(const kesuxtest::Pixels& screen, const char* name) {
  const char* out = std::getenv("KESU_TEST_OUTPUT");
  if (out && *out) kesuxtest::WritePng(screen, (fs::path(out) / name).string());
}

// kesuhost edit on `position`, and a new wall height typed into its
// geometry page; the frame once the sketch shows the typed value (0 when
// something failed, which is reported).
Window DeskTest::EditWallHeight(const fs::path& position, const char* text, const std::string& caption) {
  StartHost(position.string(), server_->Name().c_str());
  HeadlessDesk headless;
  EXPECT_TRUE(headless.Open(Example("headless")));
  const Window frame = WaitForWindow(caption);
  EXPECT_NE(0u, frame) << HostLog();
  if (!frame) return 0;
  const RECT preview = ScreenRect(headless.desk().Preview());
  const std::vector<Step> steps = headless.TypeWallHeight(text);
  const kesuxtest::Pixels sketchBefore = SettledScreen(preview);
  OnDisplay(steps);
  const bool arrived = WaitFor([&] { return Screen(preview).data != sketchBefore.data; });
  EXPECT_TRUE(arrived) << "the sketch did not change";
  return arrived ? frame : 0;
}

void DeskTest::ResizeBoth(Window frame, HeadlessDesk& headless, SIZE size) {
  RECT whole{}, client{};
  GetWindowRect(headless.desk().Frame(), &whole);
  GetClientRect(headless.desk().Frame(), &client);
  ASSERT_TRUE(server_->Xdotool({"windowsize", std::to_string(frame), std::to_string(size.cx), std::to_string(size.cy)}));
  SetWindowPos(headless.desk().Frame(), nullptr, 0, 0, size.cx + (whole.right - whole.left) - client.right,
               size.cy + (whole.bottom - whole.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  KesuPumpMessages();
  ASSERT_TRUE(WaitFor([&] { return Attributes(frame).width == size.cx && Attributes(frame).height == size.cy; }));
}

Window DeskTest::OpenBoth(HeadlessDesk& headless) {
  shown_ = Example("display");
  headlessCopy_ = Example("headless");
  StartHost(shown_.string(), server_->Name().c_str());
  EXPECT_TRUE(headless.Open(headlessCopy_));
  return WaitForWindow("KESU_G1.csx - DlgKesu");
}

// The first load's case in the loads grid, as its in-place editor covers it
// (the grid headless on the loads page).
RECT FirstLoadCase(HeadlessDesk& headless) {
  HWND grid = headless.Control(kLoadsTab, kLoadGrid);
  const RECT r = ScreenRect(grid);
  // Past the row titles and the kind of load, in the first row below the
  // column titles.
  RECT cell{};
  std::string text;
  EXPECT_TRUE(HeadlessDesk::CellAt(grid, POINT{r.left + (r.right - r.left) * 17 / 100, r.top + 31}, &cell, &text));
  EXPECT_EQ("1", text) << "not the first load's case";
  return cell;
}

TEST_F(DeskTest, WithoutADisplayItSaysSoInOneLine) {
  for (const char* display : {static_cast<const char*>(nullptr), ":97"}) {
    StartHost(Example("display").string(), display);
    EXPECT_EQ(kesuhost::kNoDisplay, WaitForExit());
    const std::string log = HostLog();
    EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
    EXPECT_NE(std::string::npos, log.find("display")) << log;
  }
}

// The G1 example at the desk: the geometry tab, a new wall height typed
// into its grid with a decimal comma, the sketch redrawn, Ctrl+S. The saved
// height and the window's pixels are those of the same steps headless.
TEST_F(DeskTest, ANewWallHeightIsTypedShownAndSaved) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path shown = Example("display");
  StartHost(shown.string(), server_->Name().c_str());
  HeadlessDesk headless;
  const fs::path headlessCopy = Example("headless");
  ASSERT_TRUE(headless.Open(headlessCopy));
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();

  const RECT preview = ScreenRect(headless.desk().Preview());
  std::vector<Step> steps = headless.TypeWallHeight("4,5");
  steps.push_back({Step::Key, {}, "ctrl+s"});
  const kesuxtest::Pixels sketchBefore = SettledScreen(preview);

  OnDisplay(steps);
  Headless(steps);
  ASSERT_NEAR(4.5, WallHeight(headlessCopy), 1e-9)
      << "the steps did not give the wall height headless";
  ASSERT_TRUE(WaitFor([&] { return std::abs(WallHeight(shown) - 4.5) < 1e-9; })) << HostLog();
  // The sketch in the preview shows the higher wall.
  EXPECT_TRUE(WaitFor([&] { return Screen(preview).data != sketchBefore.data; }));

  // The windows show what the same desk painted headless after the same
  // steps, with the frames (client edges, scroll bars) that the display
  // draws for every window it shows. Not a picture painted afresh: that
  // paints every window in z-order, which the steps did not.
  for (HWND window : {headless.Main(), headless.desk().Preview()}) {
    PaintFrames(window);
  }
  for (HWND window : {headless.Main(), headless.desk().Preview()}) {
    const RECT r = ScreenRect(window);
    int differing = -1;
    const bool same = WaitFor([&] { return SameAsPainted(Screen(r), window, &differing); }, 10) ||
                      SameAsPainted(Screen(r), window, &differing, window == headless.Main() ? "desk-main" : "desk-preview");
    EXPECT_TRUE(same) << differing << " pixels differ";
  }
  const kesuxtest::Pixels desktop = Screen(RECT{0, 0, Desk::kWidth, Desk::kHeight});
  WriteScreenshot(desktop, "desktop-edit.png");

  // Closing after saving asks nothing.
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
}

std::string GeometryOf(const fs::path& position) {
  const int doc = VAVIR_OpenDoc(position.c_str());
  if (!doc) return "";
  const int geom = VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "geom");
  std::string text;
  for (int attr = VAVIR_GetFirstAttrHandle(geom); attr; attr = VAVIR_GetNextAttrHandle(attr)) {
    text += std::string(VAVIR_GetAttrNameByHandle(attr)) + "=" + VAVIR_GetStringByHandle(attr) + " ";
  }
  VAVIR_CloseDoc(doc);
  return text;
}

// A German letter typed into the number cell (the keyboard has it, as a
// German layout does) reaches the cell as the same text as typed headless,
// and the position stores what the headless desk stores.
TEST_F(DeskTest, AnUmlautTypedIntoANumberCellIsStoredAsHeadless) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  kesuxtest::AddGermanKeys(x_);
  const fs::path shown = Example("display");
  StartHost(shown.string(), server_->Name().c_str());
  HeadlessDesk headless;
  const fs::path headlessCopy = Example("headless");
  ASSERT_TRUE(headless.Open(headlessCopy));
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  std::vector<Step> steps = headless.TypeWallHeight("ä2,5");
  steps.push_back({Step::Key, {}, "ctrl+s"});
  const std::string before = Read(shown);
  OnDisplay(steps);
  Headless(steps);
  const std::string expected = GeometryOf(headlessCopy);
  ASSERT_NE(GeometryOf(fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx"), expected) << "the steps changed nothing";
  ASSERT_TRUE(WaitFor([&] { return Read(shown) != before; })) << HostLog();
  EXPECT_EQ(expected, GeometryOf(shown));
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
}

TEST_F(DeskTest, ClosingWithChangesAsksAndCancelKeepsEverything) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path shown = Example("display");
  const std::string original = Read(shown);
  const Window frame = EditWallHeight(shown, "3,25");
  ASSERT_NE(0u, frame);

  Close(frame);
  Window box = WaitForBox();
  ASSERT_NE(0u, box) << HostLog();
  // "Ja", "Nein", "Abbrechen": cancel.
  const POINT cancel = BoxButton(box, 2, 3);
  ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(cancel.x), std::to_string(cancel.y), "click", "1"}));
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "DlgKesu").size() == 1; }));
  EXPECT_TRUE(HostRuns());
  EXPECT_EQ(original, Read(shown)) << "nothing is saved when the person cancels";

  // The change is still there: saving now writes it, and then the frame
  // closes without a question.
  ASSERT_TRUE(server_->Xdotool({"key", "ctrl+s"}));
  ASSERT_TRUE(WaitFor([&] { return Read(shown) != original; }));
  EXPECT_NEAR(3.25, WallHeight(shown), 1e-9);
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
}

TEST_F(DeskTest, AnUnreadableFileIsSaidAndANewPositionOpens) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path broken = dir_ / "display" / "kaputt.csx";
  std::ofstream(broken) << "<root progname=\"KESU\"><input";
  StartHost(broken.string(), server_->Name().c_str());
  const Window box = WaitForBox();
  ASSERT_NE(0u, box) << HostLog();
  const POINT ok = BoxButton(box, 0, 1);
  ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(ok.x), std::to_string(ok.y), "click", "1"}));
  const Window frame = WaitForWindow("Neue Position - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  EXPECT_TRUE(HostRuns());
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
  EXPECT_EQ("<root progname=\"KESU\"><input", Read(broken));
}

// The file menu chosen with the mouse; "Speichern unter..." opens the file
// dialog, which Esc closes without saving and Return ends with the name
// typed.
TEST_F(DeskTest, TheFileMenuAndItsDialogWorkWithMouseAndKeys) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path shown = Example("display");
  StartHost(shown.string(), server_->Name().c_str());
  HeadlessDesk headless;
  ASSERT_TRUE(headless.Open(Example("headless")));
  const RECT nameField = headless.SaveAsNameField();
  ASSERT_FALSE(IsRectEmpty(&nameField));
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  auto chooseSaveAs = [&] { ChooseFromFileMenu(frame, 3, 0); };
  auto dialogCount = [&] { return kesuxtest::WindowsNamed(x_, "Speichern unter").size(); };
  chooseSaveAs();
  ASSERT_TRUE(WaitFor([&] { return dialogCount() == 1; })) << HostLog();
  ASSERT_TRUE(server_->Xdotool({"key", "Escape"}));
  ASSERT_TRUE(WaitFor([&] { return dialogCount() == 0; }));
  chooseSaveAs();
  ASSERT_TRUE(WaitFor([&] { return dialogCount() == 1; }));
  // The name field: the old name erased, the new one typed.
  const POINT field = Centre(nameField);
  ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(field.x), std::to_string(field.y), "click", "1"}));
  std::vector<std::string> erase = {"key", "End"};
  for (int i = 0; i < 15; ++i) erase.push_back("BackSpace");
  ASSERT_TRUE(server_->Xdotool(erase));
  ASSERT_TRUE(server_->Xdotool({"type", "--delay", "0", "Kopie"}));
  ASSERT_TRUE(server_->Xdotool({"key", "Return"}));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_ / "display" / "Kopie.csx"); })) << HostLog() << Listing();
  EXPECT_TRUE(WaitForWindow("Kopie.csx - DlgKesu") != 0);
  // The dialog opens with the focus in the name field and the name
  // selected: what is typed at once replaces it.
  chooseSaveAs();
  ASSERT_TRUE(WaitFor([&] { return dialogCount() == 1; }));
  ASSERT_TRUE(server_->Xdotool({"type", "--delay", "0", "Zweite"}));
  ASSERT_TRUE(server_->Xdotool({"key", "Return"}));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_ / "display" / "Zweite.csx"); })) << HostLog() << Listing();
  EXPECT_TRUE(WaitForWindow("Zweite.csx - DlgKesu") != 0);
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
}

// "Berechnen" calculates as the results page does; "Ausgabe öffnen" says
// when there is no output, says when no program shows the output's type and
// starts nothing then, and otherwise opens the output in the program that
// shows it.
TEST_F(DeskTest, CalculateAndOpenTheOutputFromTheMenu) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  // The host searches only this folder for programs; a stand-in viewer of
  // RTF files put there notes what it was given.
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", bin.c_str(), 1);
  const fs::path shown = Example("display");
  StartHost(shown.string(), server_->Name().c_str());
  setenv("PATH", path.c_str(), 1);
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();

  ChooseFromFileMenu(frame, 4, 1);  // "Berechnen"
  // The calculation exports the wall's sketches beside the position.
  EXPECT_TRUE(WaitFor([&] { return fs::exists(dir_ / "display" / "KESU_G12D.emf"); }, 60)) << HostLog() << Listing();
  ChooseFromFileMenu(frame, 5, 1);  // "Ausgabe öffnen", without an output yet
  const Window box = WaitForBox();
  ASSERT_NE(0u, box) << HostLog();
  const POINT ok = BoxButton(box, 0, 1);
  ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(ok.x), std::to_string(ok.y), "click", "1"}));
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "DlgKesu").size() == 1; }));
  EXPECT_FALSE(fs::exists(dir_ / "opened.txt"));

  std::ofstream(dir_ / "display" / "KESU_G1.rtf") << "{\\rtf1 Ausgabe}";
  // No program shows RTF files: the shell says so (in a box named after the
  // file), nothing starts.
  ChooseFromFileMenu(frame, 5, 1);
  const Window noViewer = WaitForBox(30, "KESU_G1.rtf");
  ASSERT_NE(0u, noViewer) << HostLog();
  Snapshot("desktop-noviewer.png");
  ClickOnDisplay(BoxButton(noViewer, 0, 1));
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "DlgKesu").size() == 1; }));
  EXPECT_FALSE(fs::exists(dir_ / "opened.txt"));
  std::ofstream(bin / "libreoffice") << "#!/bin/sh\necho \"$1\" > \"" << (dir_ / "opened.txt").string() << "\"\n";
  fs::permissions(bin / "libreoffice", fs::perms::owner_all);
  ChooseFromFileMenu(frame, 5, 1);
  ASSERT_TRUE(WaitFor([&] { return !Read(dir_ / "opened.txt").empty(); })) << HostLog();
  EXPECT_EQ((dir_ / "display" / "KESU_G1.rtf").string() + "\n", Read(dir_ / "opened.txt"));
  ChooseFromFileMenu(frame, 6, 2);  // "Beenden"
  const Window question = WaitForBox(5);
  if (question) {
    // The calculation may have changed what the position holds: not saved.
    const POINT no = BoxButton(question, 1, 3);
    ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(no.x), std::to_string(no.y), "click", "1"}));
  }
  EXPECT_EQ(0, WaitForExit()) << HostLog();
}

TEST_F(DeskTest, WhenTheDisplayGoesTheChangesGoToARecoveryFile) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path shown = Example("display");
  const std::string original = Read(shown);
  ASSERT_NE(0u, EditWallHeight(shown, "5,5"));
  // Then the server goes.
  XCloseDisplay(x_);
  x_ = nullptr;
  server_->Stop();
  EXPECT_EQ(kesuhost::kDisplayGone, WaitForExit());
  const std::string log = HostLog();
  EXPECT_NE(std::string::npos, log.find("KESU_G1.recovery.csx")) << log;
  EXPECT_NEAR(5.5, WallHeight(dir_ / "display" / "KESU_G1.recovery.csx"), 1e-9) << log;
  EXPECT_EQ(original, Read(shown));
}

// The geometry page's "Bemessung" opens the covers dialog over the desk. A
// cover typed and OK reaches the position; a cover typed and Esc changes
// nothing, so that the desk closes without a question afterwards.
TEST_F(DeskTest, ASubDialogKeepsItsChangeWithOkAndDropsItWithEsc) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const POINT tab = headless.TabHeader(kGeometryTab);
  HWND coversButton = headless.Control(kGeometryTab, kCoversButton);
  const POINT button = Centre(ScreenRect(coversButton));
  // The wall's first cover and OK, from the dialog's client corner.
  POINT cover{}, ok{};
  ASSERT_TRUE(HeadlessDesk::InDialog(button, [&](HWND dialog) {
    HWND grid = GetDlgItem(dialog, kCoverGrid);
    const RECT r = ScreenRect(grid);
    const POINT corner = ClientCorner(dialog), back{-corner.x, -corner.y};
    RECT cell{};
    EXPECT_TRUE(HeadlessDesk::CellAt(grid, POINT{r.left + (r.right - r.left) / 8, r.top + (r.bottom - r.top) * 3 / 4}, &cell));
    cover = Offset(Centre(cell), back);
    ok = Offset(Centre(ScreenRect(GetDlgItem(dialog, IDOK))), back);
  }));
  auto steps = [&](POINT corner, bool keep) {
    std::vector<Step> s = HeadlessDesk::TypeIntoCell(Offset(cover, corner), keep ? "7,5" : "9");
    // Return went on to edit the next cover: the first Esc ends that
    // editing, the second the dialog.
    if (keep) {
      s.push_back({Step::Click, Offset(ok, corner), ""});
    } else {
      s.insert(s.end(), 2, Step{Step::Key, {}, "Escape"});
    }
    return s;
  };
  for (const bool keep : {true, false}) {
    ASSERT_TRUE(HeadlessDesk::InDialog(button, [&](HWND dialog) {
      Headless(steps(ClientCorner(dialog), keep));
      EXPECT_FALSE(IsWindowVisible(dialog)) << "the steps did not end the dialog headless";
    }));
  }
  ASSERT_TRUE(headless.desk().Save());
  ASSERT_NEAR(7.5, InputNumber(headlessCopy_, "beme", "bedwberg"), 1e-9) << "the steps did not work headless";
  // The focus is back on the button: the space bar opens the dialog again.
  EXPECT_EQ(coversButton, GetFocus());

  for (const bool keep : {true, false}) {
    OnDisplay({{Step::Click, tab, ""}, {Step::Click, button, ""}});
    const Window dialog = WaitForWindow("Bemessung", true, 30);
    ASSERT_NE(0u, dialog) << HostLog();
    const XWindowAttributes a = Attributes(dialog);
    if (keep) Snapshot("desktop-subdialog.png");
    OnDisplay(steps(POINT{a.x, a.y}, keep));
    ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Bemessung").empty(); }))
        << (keep ? "OK" : "Esc") << " did not end the dialog";
    if (keep) {
      ASSERT_TRUE(SaveOnDisplay()) << HostLog();
      EXPECT_NEAR(7.5, InputNumber(shown_, "beme", "bedwberg"), 1e-9);
    }
  }
  OnDisplay({{Step::Key, {}, "space"}});
  EXPECT_NE(0u, WaitForWindow("Bemessung", true, 20)) << "the focus did not come back to the button";
  OnDisplay({{Step::Key, {}, "Escape"}});
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Bemessung").empty(); }));
  Close(frame);
  EXPECT_EQ(0, WaitForExit(20)) << "the desk asked before closing: Esc kept a change\n" << HostLog();
  EXPECT_NEAR(7.5, InputNumber(shown_, "beme", "bedwberg"), 1e-9);
}

// A drop-down list of the control page: a click drops it and Esc closes it
// without a choice; Alt+Down and F4 drop it, the arrow keys move and Return
// chooses. Each choice reaches the position as it does headless.
TEST_F(DeskTest, AComboBoxOfAPageIsChosenWithTheKeyboard) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const POINT tab = headless.TabHeader(kControlTab);
  const POINT combo = Centre(ScreenRect(headless.Control(kControlTab, kStabilityCombo)));
  ASSERT_EQ(0, InputNumber(shown_, "steu", "nwstand"));
  struct Case {
    bool click;
    const char* drop;  // the key that drops the list, or ""
    std::vector<std::string> keys;
    int chosen;
  };
  const Case cases[] = {
      {true, "", {"Escape"}, 0},
      {false, "alt+Down", {"Down", "Return"}, 1},
      {false, "F4", {"Down", "Down", "Return"}, 3},
      {false, "F4", {"Up", "Return"}, 2},
  };
  OnDisplay({{Step::Click, tab, ""}});
  Headless({{Step::Click, tab, ""}});
  // A dropped list is a window of its own: the first tab's header, far from
  // it, stays as it is.
  const RECT header = headless.TabHeaderInside(0);
  const kesuxtest::Pixels unchanged = SettledScreen(header);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.drop) + (c.click ? "click" : ""));
    std::vector<Step> drop, choose;
    if (c.click) drop.push_back({Step::Click, combo, ""});
    if (*c.drop) drop.push_back({Step::Key, {}, c.drop});
    for (const std::string& key : c.keys) choose.push_back({Step::Key, {}, key});
    Headless(drop);
    Headless(choose);
    ASSERT_TRUE(headless.desk().Save());
    ASSERT_EQ(c.chosen, InputNumber(headlessCopy_, "steu", "nwstand")) << "headless";

    OnDisplay(drop);
    EXPECT_NE(0u, WaitForPopup()) << "the list did not drop";
    if (c.chosen == 1) Snapshot("desktop-combo.png");
    EXPECT_TRUE(unchanged.data == SettledScreen(header).data) << "the list shows where it is not";
    OnDisplay(choose);
    EXPECT_TRUE(WaitFor([&] { return Popup() == 0; })) << "the list stayed";
    ASSERT_TRUE(SaveOnDisplay()) << HostLog();
    EXPECT_EQ(c.chosen, InputNumber(shown_, "steu", "nwstand"));
  }
}

// A load case out of range typed into the loads grid: the module says so
// in a message box, which a click on its OK answers; the load keeps its
// case.
TEST_F(DeskTest, AMessageBoxOfTheModuleIsAnsweredWithAClick) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const std::vector<std::string> loads = Loads(shown_);
  ASSERT_EQ(2u, loads.size());
  std::vector<Step> steps = {{Step::Click, headless.TabHeader(kLoadsTab), ""}};
  for (const Step& s : HeadlessDesk::TypeIntoCell(Centre(FirstLoadCase(headless)), "300")) steps.push_back(s);
  std::string caption;
  {
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Headless(steps);
    ASSERT_EQ(1u, boxes.Boxes().size()) << "no box headless";
    EXPECT_EQ("Die Lastfallnummer muss zwischen 1 und 256 liegen.", boxes.Boxes()[0].text);
    caption = boxes.Boxes()[0].caption;
  }
  ASSERT_TRUE(headless.desk().Save());
  ASSERT_EQ(loads, Loads(headlessCopy_));

  OnDisplay(steps);
  const Window box = WaitForBox(30, caption);
  ASSERT_NE(0u, box) << HostLog();
  Snapshot("desktop-messagebox.png");
  ClickOnDisplay(BoxButton(box, 0, 1));
  ASSERT_TRUE(WaitFor([&] { return WaitForBox(0, caption) == 0; })) << "the click did not answer the box";
  EXPECT_TRUE(HostRuns());
  ASSERT_TRUE(SaveOnDisplay()) << HostLog();
  EXPECT_EQ(loads, Loads(shown_));
}

// The loads grid's row commands: a right click on the first load opens
// them, a click on "Zeile löschen" deletes that load.
TEST_F(DeskTest, APopupMenuOfAGridIsChosenWithTheMouse) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const std::vector<Step> open = {{Step::Click, headless.TabHeader(kLoadsTab), ""},
                                  {Step::RightClick, Centre(FirstLoadCase(headless)), ""}};
  // Headless: what the menu holds, and the command chosen.
  std::vector<std::string> items;
  KesuMenuHook previous = KesuSetMenuHook([&items](const KesuMenuChoice& choice) {
    for (int i = 0; i < GetMenuItemCount(choice.menu); ++i) {
      char text[128] = {};
      GetMenuStringA(choice.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.push_back(text);
    }
    return KesuFindMenuCommand(choice.menu, "Zeile löschen");
  });
  Headless(open);
  KesuSetMenuHook(previous);
  ASSERT_FALSE(items.empty()) << "no menu headless";
  ASSERT_EQ("Zeile löschen", items[0]);
  // Items of one height (no separators) inside a 3-pixel border.
  ASSERT_TRUE(std::none_of(items.begin(), items.end(), [](const std::string& t) { return t.empty(); }));
  ASSERT_TRUE(headless.desk().Save());
  const std::vector<std::string> left = Loads(headlessCopy_);
  ASSERT_EQ(std::vector<std::string>{"2 Verkehrslast"}, left);

  OnDisplay({open[0]});
  // The menu is a window of its own: the first tab's header, far from it,
  // stays as it is.
  const RECT header = headless.TabHeaderInside(0);
  const kesuxtest::Pixels unchanged = SettledScreen(header);
  OnDisplay({open[1]});
  const Window menu = WaitForPopup();
  ASSERT_NE(0u, menu) << HostLog();
  Snapshot("desktop-popupmenu.png");
  EXPECT_TRUE(unchanged.data == SettledScreen(header).data) << "the menu shows where it is not";
  const XWindowAttributes m = Attributes(menu);
  const int height = (m.height - 6) / static_cast<int>(items.size());
  ClickOnDisplay(POINT{m.x + 30, m.y + 3 + height / 2});
  EXPECT_TRUE(WaitFor([&] { return Popup() == 0; })) << "the menu stayed";
  ASSERT_TRUE(SaveOnDisplay()) << HostLog();
  EXPECT_EQ(left, Loads(shown_));
}

// A window painted afresh, as pixels.
kesuxtest::Pixels Rendered(HWND window) {
  kesuxtest::Pixels p;
  RECT r{};
  GetWindowRect(window, &r);
  HBITMAP picture = KesuRenderWindow(window);
  if (!picture) return p;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  p.width = r.right - r.left;
  p.height = r.bottom - r.top;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      p.data.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(picture);
  return p;
}

// The list of a grid's list cell as a click on the cell and F2 drop it;
// null when none dropped.
HWND DropListAt(POINT cell) {
  KesuClickAt(cell);
  KesuKeyPress(VK_F2);
  KesuPumpMessages();
  HWND dropped = nullptr;
  for (HWND w = FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr); w; w = FindWindowExA(nullptr, w, "ComboLBox", nullptr)) {
    if (IsWindowVisible(w)) dropped = w;
  }
  return dropped;
}

// The concrete classes of the wall ("Spezifikation" of the row "Wand" in
// the material dialog) as the dropped list must show them with each one
// current: every class in its row, in order, the current one marked. Each
// picture is that of a plain list box of the dropped list's size, font and
// item height holding the same entries. Also the point of the wall's
// class cell and of each row of the dropped list, from the dialog's client
// corner, and the entries.
struct ConcreteList {
  std::vector<std::string> entries;
  std::vector<kesuxtest::Pixels> shown;  // by current entry
  std::vector<int> tops;                 // the first row shown, by current entry
  int page = 0;                          // the rows the list shows
  POINT cell{};
  std::vector<POINT> rows;               // by row shown
};

ConcreteList ExpectedConcreteList(HWND dialog) {
  ConcreteList list;
  HWND grid = GetDlgItem(dialog, kConcreteGrid);
  const RECT r = ScreenRect(grid);
  const POINT corner = ClientCorner(dialog), back{-corner.x, -corner.y};
  // The wall's row is the last, its class the last column (weights 30, 60,
  // 40).
  const POINT cell{r.left + (r.right - r.left) * 78 / 100, r.top + (r.bottom - r.top) * 5 / 6};
  list.cell = Offset(cell, back);
  HWND dropped = DropListAt(cell);
  EXPECT_NE(nullptr, dropped) << "F2 did not drop the list";
  if (!dropped) return list;
  const int count = static_cast<int>(SendMessageA(dropped, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    SendMessageA(dropped, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    list.entries.emplace_back(text);
  }
  const RECT shown = ScreenRect(dropped);
  const int itemHeight = static_cast<int>(SendMessageA(dropped, LB_GETITEMHEIGHT, 0, 0));
  // Inside the list's one-pixel border.
  list.page = std::max(1, static_cast<int>((shown.bottom - shown.top - 2) / itemHeight));
  for (int i = 0; i < list.page; ++i) {
    list.rows.push_back(Offset(POINT{shown.left + 20, shown.top + 1 + itemHeight * i + itemHeight / 2}, back));
  }
  HWND plain = CreateWindowExA(WS_EX_TOOLWINDOW, "ListBox", "", WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                               0, 0, shown.right - shown.left, shown.bottom - shown.top, nullptr, nullptr, nullptr, nullptr);
  SendMessageA(plain, WM_SETFONT, SendMessageA(dropped, WM_GETFONT, 0, 0), FALSE);
  SendMessageA(plain, LB_SETITEMHEIGHT, 0, itemHeight);
  for (const std::string& e : list.entries) SendMessageA(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
  ShowWindow(plain, SW_SHOWNOACTIVATE);
  // Scrolled from the first entry just so far that the current one shows.
  for (int current = 0; current < count; ++current) {
    SendMessageA(plain, LB_SETTOPINDEX, 0, 0);
    SendMessageA(plain, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    list.tops.push_back(static_cast<int>(SendMessageA(plain, LB_GETTOPINDEX, 0, 0)));
    list.shown.push_back(Rendered(plain));
  }
  DestroyWindow(plain);
  KesuKeyPress(VK_ESCAPE);
  KesuPumpMessages();
  return list;
}

// The material dialog's list of the wall's concrete classes with each class
// current: every class is drawn in its row in order, the list scrolled just
// so far that the current one shows, marked; a click on a row takes that
// row's class (the next drop marks it). The clicks take the first class not
// yet current among the rows shown, else the last row shown, until every
// class was current.
TEST_F(DeskTest, TheConcreteListShowsEveryClassInOrderWhateverIsCurrent) {
  if (!StartServer(SIZE{1024, 600})) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const POINT tab = headless.TabHeader(kGeometryTab);
  const POINT button = Centre(ScreenRect(headless.Control(kGeometryTab, kMaterialButton)));
  ConcreteList expected;
  ASSERT_TRUE(HeadlessDesk::InDialog(button, [&](HWND dialog) { expected = ExpectedConcreteList(dialog); }));
  const int count = static_cast<int>(expected.entries.size());
  ASSERT_GE(count, 14);
  ASSERT_EQ("C12/15", expected.entries.front());
  const auto start = std::find(expected.entries.begin(), expected.entries.end(), "C30/37");
  ASSERT_NE(expected.entries.end(), start) << "the example's wall concrete";

  OnDisplay({{Step::Click, tab, ""}, {Step::Click, button, ""}});
  const Window dialog = WaitForWindow("Material", true, 30);
  ASSERT_NE(0u, dialog) << HostLog();
  const XWindowAttributes d = Attributes(dialog);
  const POINT corner{d.x, d.y};
  int current = static_cast<int>(start - expected.entries.begin());
  std::set<int> seen;
  for (int round = 0; round <= 3 * count && static_cast<int>(seen.size()) < count; ++round) {
    SCOPED_TRACE(expected.entries[static_cast<size_t>(current)] + " current");
    seen.insert(current);
    OnDisplay({{Step::Click, Offset(expected.cell, corner), ""}, {Step::Key, {}, "F2"}});
    const Window popup = WaitForPopup();
    ASSERT_NE(0u, popup) << "the list did not drop";
    const XWindowAttributes a = Attributes(popup);
    const kesuxtest::Pixels& want = expected.shown[static_cast<size_t>(current)];
    ASSERT_EQ(want.width, a.width);
    ASSERT_EQ(want.height, a.height);
    const RECT area{a.x, a.y, a.x + a.width, a.y + a.height};
    const bool same = WaitFor([&] { return Screen(area).data == want.data; }, 10);
    EXPECT_TRUE(same) << "the list does not show every class in order with the current one marked";
    if (!same || round == 0 || current == count - 1) {
      const std::string name = "desktop-concretes-" + std::to_string(current) + (same ? "" : "-wrong");
      WriteScreenshot(Screen(area), (name + ".png").c_str());
      if (!same) WriteScreenshot(want, (name + "-expected.png").c_str());
    }
    if (static_cast<int>(seen.size()) == count) {
      OnDisplay({{Step::Key, {}, "Escape"}});
      break;
    }
    const int top = expected.tops[static_cast<size_t>(current)];
    int next = -1;
    for (int i = top; i < std::min(count, top + expected.page) && next < 0; ++i) {
      if (!seen.count(i)) next = i;
    }
    if (next < 0) next = std::min(count, top + expected.page) - 1;
    ClickOnDisplay(Offset(expected.rows[static_cast<size_t>(next - top)], corner));
    ASSERT_TRUE(WaitFor([&] { return Popup() == 0; })) << "the click did not close the list";
    current = next;
  }
  EXPECT_EQ(count, static_cast<int>(seen.size())) << "not every class was current";
  ASSERT_TRUE(WaitFor([&] { return Popup() == 0; }));
  // Esc leaves the dialog without a change.
  OnDisplay({{Step::Key, {}, "Escape"}});
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Material").empty(); })) << "Esc did not end the dialog";
}

// The display against the headless desk's picture painted afresh: the
// window's area of the screen once it equals it (written to the test output
// when it does not).
void ExpectShownAsRendered(const std::function<kesuxtest::Pixels(const RECT&)>& screen, HWND frame, HWND window,
                           const char* name) {
  HBITMAP picture = KesuRenderWindow(frame);
  ASSERT_NE(nullptr, picture);
  DeleteObject(picture);
  const RECT r = ScreenRect(window);
  int differing = -1;
  const bool same = WaitFor([&] { return SameAsPainted(screen(r), window, &differing); }, 20) ||
                    SameAsPainted(screen(r), window, &differing, name);
  EXPECT_TRUE(same) << name << ": " << differing << " pixels differ";
}

// The frame made smaller and larger again, as a window manager does it:
// every window shows all of itself at once, as the same desk headless
// painted afresh at that size. Every page of the main dialog is pictured at
// the default size.
TEST_F(DeskTest, AfterResizingTheFrameEveryWindowShowsAllOfItself) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const int pages = static_cast<int>(SendMessageA(GetDlgItem(headless.Main(), kMainTab), TCM_GETITEMCOUNT, 0, 0));
  for (int page = 0; page < pages; ++page) {
    if (page == kResultsPage) continue;  // it calculates
    OnDisplay({{Step::Click, headless.TabHeader(page), ""}});
    Headless({{Step::Click, headless.TabHeader(page), ""}});
    const std::string name = "desktop-page" + std::to_string(page) + ".png";
    ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(),
                          headless.Main(), ("page" + std::to_string(page)).c_str());
    Snapshot(name.c_str());
  }
  const std::vector<Step> geometry = {{Step::Click, headless.TabHeader(kGeometryTab), ""}};
  OnDisplay(geometry);
  Headless(geometry);
  RECT whole{}, client{};
  GetWindowRect(headless.desk().Frame(), &whole);
  GetClientRect(headless.desk().Frame(), &client);
  const RECT main = ScreenRect(headless.Main());
  for (const SIZE size : {SIZE{1150, 640}, SIZE{Desk::kWidth - 100, Desk::kHeight - 60}}) {
    SCOPED_TRACE(size.cx);
    ASSERT_TRUE(server_->Xdotool({"windowsize", std::to_string(frame), std::to_string(size.cx), std::to_string(size.cy)}));
    SetWindowPos(headless.desk().Frame(), nullptr, 0, 0, size.cx + (whole.right - whole.left) - client.right,
                 size.cy + (whole.bottom - whole.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    KesuPumpMessages();
    ASSERT_TRUE(WaitFor([&] { return Attributes(frame).width == size.cx && Attributes(frame).height == size.cy; }));
    for (HWND window : {headless.Main(), headless.desk().Preview()}) {
      ExpectShownAsRendered([this](const RECT& r) { return Screen(r); }, headless.desk().Frame(), window,
                            window == headless.Main() ? "resized-main" : "resized-preview");
    }
    if (size.cx == 1150) Snapshot("desktop-resized.png");
  }
  // Wide enough again, the input dialog has all of its own width back.
  const RECT wide = ScreenRect(headless.Main());
  EXPECT_EQ(main.right - main.left, wide.right - wide.left);
}

// The control of a page of a window (the preview's drawing controls).
HWND PageControl(HWND window, int id) {
  for (HWND page = GetWindow(window, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT)) {
    if (HWND control = GetDlgItem(page, id)) return control;
  }
  return nullptr;
}

// A frame as narrow as a small laptop's leaves the preview a strip, and the
// wall's height typed there redraws the sketch for the strip. Made large
// again, the frame shows the sketch drawn for the large preview, as the
// same desk headless shows it and as the sketch drawn afresh there (the
// preview's 3D tab and back), not the strip's drawing stretched; its texts
// stand clear of one another. The printout, shown then without a visit to
// the results, holds both sketches.
TEST_F(DeskTest, ASketchRedrawnInANarrowFrameFitsTheLargeFrameAgainAndThePrintoutHoldsIt) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  auto resize = [&](SIZE size) { ResizeBoth(frame, headless, size); };
  const HWND preview = headless.desk().Preview();
  const HWND graph = PageControl(preview, kPreviewGraph2D);
  ASSERT_NE(nullptr, graph);
  const HWND previewTab = GetDlgItem(preview, kPreviewTab);
  auto header = [&](int index) {
    RECT r{};
    SendMessageA(previewTab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(previewTab, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return Centre(r);
  };
  resize(SIZE{1000, 650});
  const std::vector<Step> edit = headless.TypeWallHeight("3,5");
  OnDisplay(edit);
  Headless(edit);
  Snapshot("desktop-narrow-edited.png");
  // As large as the screen holds the frame with its border.
  resize(SIZE{Desk::kWidth - 100, Desk::kHeight - 60});
  ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(), preview,
                        "grown-preview");
  Snapshot("desktop-grown-again.png");
  const std::string shown = vistrel2d::Dump(graph);
  const std::vector<vistrel2d::TextCell> cells = vistrel2d::TextCells(graph);
  Headless({{Step::Click, header(0), ""}, {Step::Click, header(1), ""}});
  EXPECT_EQ(shown, vistrel2d::Dump(graph)) << "the sketch shown is not the one drawn for the large preview";
  EXPECT_GE(cells.size(), 10u);
  for (size_t i = 0; i < cells.size(); ++i) {
    for (size_t k = i + 1; k < cells.size(); ++k) {
      const auto box = [](const vistrel2d::TextCell& c) {
        vistrel2d::Rect b{c.corners[0].x, c.corners[0].y, c.corners[0].x, c.corners[0].y};
        for (const auto& p : c.corners) {
          b.x1 = std::min(b.x1, p.x), b.y1 = std::min(b.y1, p.y), b.x2 = std::max(b.x2, p.x), b.y2 = std::max(b.y2, p.y);
        }
        return b;
      };
      const vistrel2d::Rect a = box(cells[i]), b = box(cells[k]);
      EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
          << "\"" << cells[i].text << "\" on \"" << cells[k].text << "\"";
    }
  }
  ASSERT_TRUE(headless.desk().Save());
  EXPECT_NEAR(3.5, WallHeight(headlessCopy_), 1e-9) << "the steps did not give the wall height headless";

  // The printout without a visit to the results.
  const fs::path output = dir_ / "display" / "KESU_G1.rtf";
  const RECT previewRect = ScreenRect(preview);
  const kesuxtest::Pixels before = SettledScreen(previewRect);
  OnDisplay({{Step::Click, header(kPrintoutTab), ""}});
  EXPECT_TRUE(WaitFor([&] { return Read(output).find("\\pngblip") != std::string::npos; }, 90))
      << "no 3D view in the output\n" << HostLog();
  EXPECT_NE(std::string::npos, Read(output).find("\\emfblip")) << "no 2D sketch in the output";
  for (const char* picture : {"KESU_G12D.emf", "KESU_G13D.bmp"}) EXPECT_TRUE(fs::exists(dir_ / "display" / picture));
  EXPECT_TRUE(WaitFor([&] { return SettledScreen(previewRect).data != before.data; }, 30)) << "no printout shown";
  Snapshot("desktop-printout-pictures.png");
}

// Keyboard alone: the desk opens with the keys on the input dialog's page
// tabs, where the arrows turn the pages; Tab leads into the page, and from
// there Ctrl+Tab and Ctrl+PageDown turn to the next page, Ctrl+PageUp and
// Ctrl+Shift+Tab to the previous one, each putting the keys back on the
// tabs. The display ends on the page the same desk headless shows, not
// the one it started on.
TEST_F(DeskTest, ThePageTabsAreReachedAndTurnedWithTheKeyboardAlone) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const HWND tab = GetDlgItem(headless.Main(), kMainTab);
  EXPECT_EQ(tab, GetFocus()) << "the keys do not start on the page tabs";
  ASSERT_EQ(kGeometryTab, SendMessageA(tab, TCM_GETCURSEL, 0, 0));
  const struct {
    const char* keys;
    int page;
    bool onTabs;
  } steps[] = {{"Right", 3, true},         {"Left", 2, true},       {"Tab", 2, false},
               {"ctrl+Tab", 3, true},      {"ctrl+Next", 4, true},  {"Tab", 4, false},
               {"ctrl+shift+Tab", 3, true}, {"ctrl+Prior", 2, true}, {"ctrl+Next", 3, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    OnDisplay({{Step::Key, {}, step.keys}});
    Headless({{Step::Key, {}, step.keys}});
    EXPECT_EQ(step.page, SendMessageA(tab, TCM_GETCURSEL, 0, 0));
    EXPECT_EQ(step.onTabs, GetFocus() == tab);
  }
  // The display went the same way.
  ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(), headless.Main(),
                        "keys-main");
  Snapshot("desktop-keys.png");
}

// Keyboard alone between the desk's panes: F6 takes the keys from the
// input dialog to the preview's tabs, where the arrows turn its pages
// (the printout, chosen, takes the keys as a click on its tab gives them)
// and Tab and Shift+Tab reach its tabs, its text and, on the printout, its
// buttons; Shift+F6 and F6 take them back to where they were in the other
// pane. The display goes the same way as the same desk headless.
TEST_F(DeskTest, TheKeysMoveBetweenThePanesAndReachThePreviewsTabsAndButtons) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const HWND preview = headless.desk().Preview();
  const HWND mainTabs = GetDlgItem(headless.Main(), kMainTab), previewTabs = GetDlgItem(preview, kPreviewTab);
  const HWND edit = GetDlgItem(preview, kEditButton), print = GetDlgItem(preview, kPrintButton);
  const HWND text = PageControl(preview, kPrintoutText);
  ASSERT_TRUE(mainTabs && previewTabs && edit && print && text);
  ASSERT_EQ(mainTabs, GetFocus());
  const int mainPage = static_cast<int>(SendMessageA(mainTabs, TCM_GETCURSEL, 0, 0));
  ASSERT_EQ(1, SendMessageA(previewTabs, TCM_GETCURSEL, 0, 0)) << "the preview opens on its 2D sketch";
  const struct {
    const char* keys;
    int previewPage;
    HWND focus;
  } steps[] = {{"F6", 1, previewTabs},        {"Right", 2, text},          {"shift+Tab", 2, previewTabs},
               {"shift+Tab", 2, print},       {"shift+Tab", 2, edit},      {"shift+F6", 2, mainTabs},
               {"F6", 2, edit},               {"Tab", 2, print},           {"Tab", 2, previewTabs},
               {"Tab", 2, text},              {"shift+Tab", 2, previewTabs}, {"Left", 1, previewTabs},
               {"Left", 0, previewTabs},      {"F6", 0, mainTabs},         {"F6", 0, previewTabs}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    OnDisplay({{Step::Key, {}, step.keys}});
    Headless({{Step::Key, {}, step.keys}});
    EXPECT_EQ(step.previewPage, SendMessageA(previewTabs, TCM_GETCURSEL, 0, 0));
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == step.focus || IsChild(step.focus, focus)) << "the keys are on " << GetDlgCtrlID(focus);
    EXPECT_EQ(mainPage, SendMessageA(mainTabs, TCM_GETCURSEL, 0, 0)) << "the input dialog's page changed";
    if (step.focus == print) Snapshot("desktop-panes-print.png");
  }
  // The display went the same way.
  ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(), preview,
                        "keys-preview");
  Snapshot("desktop-panes.png");
}

// A laptop's frame of 1024 x 600 pixels: the geometry page shows whole,
// its buttons "Bemessung" and "Material" among it, and they work; the
// preview has what is left.
TEST_F(DeskTest, ALaptopFrameShowsTheGeometryPageWhole) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const std::vector<Step> geometry = {{Step::Click, headless.TabHeader(kGeometryTab), ""}};
  const SIZE size{1024, 600};
  ResizeBoth(frame, headless, size);
  if (HasFatalFailure()) return;
  OnDisplay(geometry);
  Headless(geometry);
  RECT shown = ScreenRect(headless.Main());
  RECT frameClient{0, 0, size.cx, size.cy};
  MapWindowPoints(headless.desk().Frame(), nullptr, reinterpret_cast<POINT*>(&frameClient), 2);
  IntersectRect(&shown, &shown, &frameClient);
  HWND page = headless.Page(kMaterialButton);
  ASSERT_NE(nullptr, page);
  // Every control of the page lies inside what the frame shows of the
  // input dialog.
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!IsWindowVisible(c)) continue;
    const RECT r = ScreenRect(c);
    RECT inside{};
    IntersectRect(&inside, &r, &shown);
    EXPECT_TRUE(EqualRect(&inside, &r)) << "control " << GetDlgCtrlID(c) << " is cut: " << r.left << "," << r.top << " - "
                                        << r.right << "," << r.bottom;
  }
  const RECT preview = ScreenRect(headless.desk().Preview());
  EXPECT_GT(preview.right - preview.left, 0) << "the preview keeps a strip";
  for (const int id : {kCoversButton, kMaterialButton}) {
    ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(),
                          GetDlgItem(page, id), id == kCoversButton ? "laptop-covers" : "laptop-material");
  }
  WriteScreenshot(SettledScreen(frameClient), "desktop-1024x600.png");
  // The buttons work where they show.
  ClickOnDisplay(Centre(ScreenRect(GetDlgItem(page, kMaterialButton))));
  ASSERT_NE(0u, WaitForWindow("Material", true, 30)) << HostLog();
  OnDisplay({{Step::Key, {}, "Escape"}});
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Material").empty(); }));
  ClickOnDisplay(Centre(ScreenRect(GetDlgItem(page, kCoversButton))));
  ASSERT_NE(0u, WaitForWindow("Bemessung", true, 30)) << HostLog();
  OnDisplay({{Step::Key, {}, "Escape"}});
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Bemessung").empty(); }));
}

// The printout tab of the preview shows its buttons "bearbeiten" and
// "drucken" on the display, as in the headless picture.
TEST_F(DeskTest, ThePrintoutButtonsShowOnTheDisplay) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  HWND tab = GetDlgItem(headless.desk().Preview(), kPreviewTab);
  ASSERT_NE(nullptr, tab);
  RECT header{};
  SendMessageA(tab, TCM_GETITEMRECT, kPrintoutTab, reinterpret_cast<LPARAM>(&header));
  MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&header), 2);
  const std::vector<Step> steps = {{Step::Click, Centre(header), ""}};
  OnDisplay(steps);
  Headless(steps);
  for (const int id : {kEditButton, kPrintButton}) {
    HWND button = GetDlgItem(headless.desk().Preview(), id);
    ASSERT_TRUE(button && IsWindowVisible(button)) << id;
    ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(), button,
                          id == kEditButton ? "button-edit" : "button-print");
  }
  Snapshot("desktop-printout.png");
}

// "drucken" on the printout tab: without a printer the shell says so in a
// box named after the output; with one the output goes to the print
// service as PDF, converted by the office suite. The print service and the
// office suite are stand-ins on the search path; the printer is there once
// a file says so.
TEST_F(DeskTest, ThePrintButtonPrintsThroughThePrintServiceOrSaysWhy) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path bin = dir_ / "bin";
  fs::create_directories(bin);
  const fs::path printer = dir_ / "printer", printed = dir_ / "printed.txt";
  auto script = [&](const char* name, const std::string& body) {
    std::ofstream(bin / name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(bin / name, fs::perms::owner_all);
  };
  script("lpstat", "[ -f '" + printer.string() + "' ] && [ \"$1\" = -d ] && echo 'system default destination: Buero'");
  script("soffice",
         "while [ $# -gt 0 ]; do case \"$1\" in --outdir) out=\"$2\"; shift;; *.rtf) in=\"$1\";; esac; shift; done\n"
         "echo \"PDF of $in\" > \"$out/$(basename \"$in\" .rtf).pdf\"");
  script("lp", "{ printf '%s\\n' \"$@\"; cat \"$3\"; } > '" + printed.string() + ".part' && mv '" + printed.string() +
                   ".part' '" + printed.string() + "'");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const fs::path output = dir_ / "display" / "KESU_G1.rtf";
  std::ofstream(output) << "{\\rtf1 Ausgabe}";
  std::ofstream(dir_ / "headless" / "KESU_G1.rtf") << "{\\rtf1 Ausgabe}";
  HWND tab = GetDlgItem(headless.desk().Preview(), kPreviewTab);
  ASSERT_NE(nullptr, tab);
  RECT header{};
  SendMessageA(tab, TCM_GETITEMRECT, kPrintoutTab, reinterpret_cast<LPARAM>(&header));
  MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&header), 2);
  Headless({{Step::Click, Centre(header), ""}});
  const POINT print = Centre(ScreenRect(GetDlgItem(headless.desk().Preview(), kPrintButton)));
  {
    // Headless, without a printer: the shell's message.
    KesuScriptedMessageBoxes boxes;
    Headless({{Step::Click, print, ""}});
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Die Datei '" + (dir_ / "headless" / "KESU_G1.rtf").string() +
                  "' kann nicht gedruckt werden: Es ist kein Drucker eingerichtet.",
              boxes.Boxes()[0].text);
    EXPECT_EQ("KESU_G1.rtf", boxes.Boxes()[0].caption);
  }
  setenv("PATH", path.c_str(), 1);

  OnDisplay({{Step::Click, Centre(header), ""}, {Step::Click, print, ""}});
  const Window box = WaitForBox(30, "KESU_G1.rtf");
  ASSERT_NE(0u, box) << "no message without a printer\n" << HostLog();
  Snapshot("desktop-noprinter.png");
  ClickOnDisplay(BoxButton(box, 0, 1));
  ASSERT_TRUE(WaitFor([&] { return WaitForBox(0, "KESU_G1.rtf") == 0; }));
  EXPECT_FALSE(fs::exists(printed));

  std::ofstream(printer) << "Buero";
  ClickOnDisplay(print);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(printed); }, 30)) << "nothing printed\n" << HostLog();
  EXPECT_EQ("-d\nBuero\n", Read(printed).substr(0, 9));
  EXPECT_NE(std::string::npos, Read(printed).find("KESU_G1.pdf\nPDF of " + output.string())) << Read(printed);
  EXPECT_EQ(0u, WaitForBox(2, "KESU_G1.rtf")) << "a message although it printed";
}

// What differs between two files, as diff says it (for a failure's message).
std::string Differences(const fs::path& a, const fs::path& b) {
  const fs::path out = fs::temp_directory_path() / ("kesudesk-diff-" + std::to_string(getpid()));
  const std::string command = "diff '" + a.string() + "' '" + b.string() + "' > '" + out.string() + "' 2>&1";
  if (std::system(command.c_str()) == -1) return "diff did not run";
  std::string text = Read(out);
  fs::remove(out);
  return text.substr(0, 4000);
}

// A position calculated and saved, opened again and only looked at: the
// material and the crack dialogs opened and cancelled, the results page
// (which calculates again) and the output shown. The position holds no
// change: the desk closes without asking.
TEST_F(DeskTest, LookingAtAPositionLeavesItUnchanged) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  headlessCopy_ = Example("headless");
  ASSERT_TRUE(headless.Open(headlessCopy_));
  const POINT geometry = headless.TabHeader(kGeometryTab);
  const POINT material = Centre(ScreenRect(headless.Control(kGeometryTab, kMaterialButton)));
  const POINT control = headless.TabHeader(kControlTab);
  const POINT cracks = Centre(ScreenRect(headless.Control(kControlTab, kCracksButton)));
  const POINT results = headless.TabHeader(kResultsPage);
  HWND tab = GetDlgItem(headless.desk().Preview(), kPreviewTab);
  ASSERT_NE(nullptr, tab);
  RECT header{};
  SendMessageA(tab, TCM_GETITEMRECT, kPrintoutTab, reinterpret_cast<LPARAM>(&header));
  MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&header), 2);
  const POINT output = Centre(header);
  // The position as its user saved it: calculated, with its results (its
  // sketches beside it; each copy in its own folder).
  shown_ = Example("display");
  for (const fs::path& copy : {shown_, headlessCopy_}) {
    headless.desk().Open(copy.string());
    Headless({{Step::Click, results, ""}, {Step::Click, geometry, ""}});
    ASSERT_TRUE(headless.desk().Save());
  }
  const fs::path original = dir_ / "original.csx";
  fs::copy_file(headlessCopy_, original);
  headless.desk().Open(headlessCopy_.string());
  StartHost(shown_.string(), server_->Name().c_str());
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();

  auto unchanged = [&](const char* after) {
    if (!headless.desk().Modified()) return true;
    headless.desk().Save();
    ADD_FAILURE() << "changed after " << after << ":\n" << Differences(original, headlessCopy_);
    fs::copy_file(original, headlessCopy_, fs::copy_options::overwrite_existing);
    headless.desk().Open(headlessCopy_.string());
    return false;
  };
  EXPECT_TRUE(unchanged("opening"));
  auto cancel = [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); };
  Headless({{Step::Click, geometry, ""}});
  ASSERT_TRUE(HeadlessDesk::InDialog(material, cancel));
  EXPECT_TRUE(unchanged("the material dialog"));
  Headless({{Step::Click, control, ""}});
  ASSERT_TRUE(HeadlessDesk::InDialog(cracks, cancel));
  EXPECT_TRUE(unchanged("the crack dialog"));
  Headless({{Step::Click, results, ""}});
  EXPECT_TRUE(unchanged("the results page"));
  Headless({{Step::Click, output, ""}});
  EXPECT_TRUE(unchanged("the output"));

  for (const auto& [page, button, caption] : {std::tuple{geometry, material, "Material"},
                                              std::tuple{control, cracks, "Rissesicherheitsnachweise"}}) {
    OnDisplay({{Step::Click, page, ""}, {Step::Click, button, ""}});
    ASSERT_NE(0u, WaitForWindow(caption, true, 30)) << HostLog();
    OnDisplay({{Step::Key, {}, "Escape"}});
    ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, caption).empty(); })) << caption;
  }
  const auto before = fs::last_write_time(dir_ / "display" / "KESU_G12D.emf");
  OnDisplay({{Step::Click, results, ""}});
  // The calculation writes its sketches beside the position again.
  EXPECT_TRUE(WaitFor([&] { return fs::last_write_time(dir_ / "display" / "KESU_G12D.emf") != before; }, 60))
      << HostLog();
  OnDisplay({{Step::Click, output, ""}});
  Close(frame);
  const int exit = WaitForExit(20);
  if (exit != 0) {
    Snapshot("desktop-lookedat-asks.png");
    OnDisplay({{Step::Key, {}, "Escape"}});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (SaveOnDisplay()) ADD_FAILURE() << Differences(original, shown_);
  }
  EXPECT_EQ(0, exit) << "the desk asked whether to save\n" << HostLog();
}

// The shipped example, opened from a folder of its own and only looked at:
// the results page (which calculates and exports the sketches beside the
// position), every tab of the preview with the output, and the material
// dialog cancelled. Leaving it asks nothing; a value typed in asks.
TEST_F(DeskTest, LookingAtTheShippedExampleNeverAsksAndAChangeDoes) {
  HeadlessDesk headless;
  headlessCopy_ = Example("headless");
  ASSERT_TRUE(headless.Open(headlessCopy_));
  Desk& desk = headless.desk();
  const POINT material = Centre(ScreenRect(headless.Control(kGeometryTab, kMaterialButton)));
  HWND previewTab = GetDlgItem(desk.Preview(), kPreviewTab);
  ASSERT_NE(nullptr, previewTab);
  auto previewHeader = [&](int index) {
    RECT r{};
    SendMessageA(previewTab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(previewTab, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return Centre(r);
  };
  KesuScriptedMessageBoxes boxes;
  EXPECT_FALSE(desk.Modified()) << "opening";
  Headless({{Step::Click, headless.TabHeader(kResultsPage), ""}});
  EXPECT_FALSE(desk.Modified()) << "the results page";
  EXPECT_TRUE(fs::exists(dir_ / "headless" / "KESU_G12D.emf")) << "the results page exported no sketch";
  for (int tab : {0, 1, kPrintoutTab, 3}) {
    Headless({{Step::Click, previewHeader(tab), ""}});
    EXPECT_FALSE(desk.Modified()) << "the preview's tab " << tab;
  }
  Headless({{Step::Click, headless.TabHeader(kGeometryTab), ""}});
  ASSERT_TRUE(HeadlessDesk::InDialog(
      material, [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }));
  EXPECT_FALSE(desk.Modified()) << "the material dialog cancelled";
  EXPECT_TRUE(desk.MayDropPosition());
  EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().text;

  Headless(headless.TypeWallHeight("3,25"));
  EXPECT_TRUE(desk.Modified());
  boxes.Answer(IDCANCEL);
  EXPECT_FALSE(desk.MayDropPosition());
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Sollen die Änderungen gespeichert werden?", boxes.Boxes()[0].text);

  // The other variants' examples, looked at in the same way.
  for (const char* variant : {"G2", "G3"}) {
    SCOPED_TRACE(variant);
    const fs::path copy = dir_ / "headless" / (std::string("KESU_") + variant + ".csx");
    fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / copy.filename(), copy);
    ASSERT_TRUE(desk.Open(copy.string()));
    // Straight to the printout, which exports the sketches it prints, then
    // the results.
    Headless({{Step::Click, previewHeader(kPrintoutTab), ""}});
    EXPECT_FALSE(desk.Modified()) << "the printout before the results";
    Headless({{Step::Click, headless.TabHeader(kResultsPage), ""}});
    EXPECT_FALSE(desk.Modified());
  }
}

// A file nested deeper than any position (saving it would indent each line
// by its depth) is refused with the reason; the file stays as it was.
TEST_F(DeskTest, ADocumentNestedTooDeeplyIsRefusedWithTheReason) {
  const fs::path deep = dir_ / "headless" / "tief.csx";
  fs::create_directories(deep.parent_path());
  std::string nested = "<root progname=\"KESU\" modulename=\"G1\">";
  for (int i = 0; i < 200000; ++i) nested += "<x>";
  for (int i = 0; i < 200000; ++i) nested += "</x>";
  nested += "</root>";
  std::ofstream(deep) << nested;
  HeadlessDesk headless;
  KesuScriptedMessageBoxes boxes;
  ASSERT_TRUE(headless.Open(deep));
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Die Position \"" + deep.string() +
                "\" kann nicht geöffnet werden: die Datei ist keine Position (Elemente tiefer als 256 Ebenen "
                "verschachtelt). Eine neue Position wird angelegt.",
            boxes.Boxes()[0].text);
  EXPECT_EQ("", headless.desk().Path());
  EXPECT_EQ(nested, Read(deep));
}

// A number attribute whose text is no whole number ("3,5", which would be
// read as 3 and saved so) refuses the position by element, attribute and
// text; the file stays as it is. Headless the box's text is read, on the
// display the desk started on such a file says so and opens a new position.
TEST_F(DeskTest, ANumberTheFileCannotHoldIsRefusedByName) {
  for (const kesuhosttest::UnholdableNumber& c : kesuhosttest::kUnholdableNumbers) {
    SCOPED_TRACE(c.variant);
    const fs::path file = dir_ / "headless" / (std::string("Komma_") + c.variant + ".csx");
    const std::string text = kesuhosttest::CopyExampleEdited(c, file);
    ASSERT_NE("", text);
    HeadlessDesk headless;
    KesuScriptedMessageBoxes boxes;
    ASSERT_TRUE(headless.Open(file));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Die Position \"" + file.string() + "\" kann nicht geöffnet werden: die Datei ist keine Position (" +
                  c.said + "). Eine neue Position wird angelegt.",
              boxes.Boxes()[0].text);
    EXPECT_EQ("", headless.desk().Path());
    EXPECT_EQ(text, Read(file));
  }

  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path file = dir_ / "display" / "Komma.csx";
  const std::string text = kesuhosttest::CopyExampleEdited(kesuhosttest::kUnholdableNumbers[0], file);
  StartHost(file.string(), server_->Name().c_str());
  const Window box = WaitForBox();
  ASSERT_NE(0u, box) << HostLog();
  Snapshot("desktop-number-refused.png");
  ClickOnDisplay(BoxButton(box, 0, 1));
  const Window frame = WaitForWindow("Neue Position - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
  EXPECT_EQ(text, Read(file));
}

// "Öffnen" on a file that is no position (here the report beside it) says so
// and keeps the open position, changed and unsaved as it is; only a desk
// with no position yet starts a new one.
TEST_F(DeskTest, AFailedOpenKeepsTheOpenPosition) {
  const fs::path report = dir_ / "headless" / "KESU_G1.rtf";
  std::ofstream(report) << "{\\rtf1 Bericht}";
  HeadlessDesk headless;
  Desk& desk = headless.desk();
  {
    KesuScriptedMessageBoxes boxes;
    ASSERT_TRUE(headless.Open(report));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Die Position \"" + report.string() +
                  "\" kann nicht geöffnet werden: die Datei ist keine Position (kein wohlgeformtes XML). Eine neue "
                  "Position wird angelegt.",
              boxes.Boxes()[0].text);
    EXPECT_EQ("", desk.Path());
  }
  headlessCopy_ = Example("headless");
  ASSERT_TRUE(desk.Open(headlessCopy_.string()));
  Headless(headless.TypeWallHeight("3,25"));
  ASSERT_TRUE(desk.Modified());
  const int document = desk.Document();

  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDNO);  // not saved first
  KesuScopedModalHook chooseReport([&](HWND dialog) {
    SetDlgItemTextA(dialog, edt1, report.c_str());
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  SendMessageA(desk.Frame(), WM_COMMAND, Desk::kOpen, 0);
  KesuPumpMessages();
  ASSERT_EQ(2u, boxes.Boxes().size());
  EXPECT_EQ("Sollen die Änderungen gespeichert werden?", boxes.Boxes()[0].text);
  EXPECT_EQ("Die Position \"" + report.string() + "\" kann nicht geöffnet werden: die Datei ist keine Position (kein wohlgeformtes XML).",
            boxes.Boxes()[1].text);
  EXPECT_EQ(headlessCopy_.string(), desk.Path());
  EXPECT_EQ(document, desk.Document());
  char caption[256] = {};
  GetWindowTextA(desk.Frame(), caption, sizeof caption);
  EXPECT_STREQ("KESU_G1.csx - DlgKesu", caption);
  EXPECT_TRUE(desk.Modified()) << "the change was dropped";
  EXPECT_FALSE(desk.Open(report.string()));
  EXPECT_EQ(headlessCopy_.string(), desk.Path());
}

// A position of a variant the module does not have is refused as a
// damaged file is, naming the variant: the open position stays.
TEST_F(DeskTest, APositionOfAnUnknownVariantOrADoubledElementIsRefusedAndTheOpenOneStays) {
  HeadlessDesk headless;
  Desk& desk = headless.desk();
  headlessCopy_ = Example("headless");
  ASSERT_TRUE(headless.Open(headlessCopy_));
  const int document = desk.Document();
  struct Case {
    const char* variant;
    std::string why;
  };
  const Case cases[] = {
      {"G9", "die Variante \"G9\" der Stützwand ist unbekannt"},
      {"", "die Position nennt keine Variante der Stützwand"},
  };
  // The example as a position of another variant.
  auto asVariant = [&](const char* variant) {
    const fs::path other = dir_ / "headless" / (std::string("Variante") + variant + ".csx");
    const int doc = VAVIR_OpenDoc(headlessCopy_.c_str());
    VAVIR_SetString(VAVIR_GetRootElement(doc), "modulename", variant);
    EXPECT_TRUE(VAVIR_SaveDocAs(doc, other.c_str()));
    VAVIR_CloseDoc(doc);
    return other;
  };
  // A position holding an element twice would lose one of them when saved.
  for (const char* element : {"input", "geom"}) {
    const fs::path doubled = dir_ / "headless" / (std::string("Doppelt_") + element + ".csx");
    const int doc = VAVIR_OpenDoc(headlessCopy_.c_str());
    const int root = VAVIR_GetRootElement(doc);
    const int input = VAVIR_FindFirstChild(root, "input");
    VAVIR_CloneElementTree(std::string(element) == "input" ? input : VAVIR_FindFirstChild(input, element),
                           std::string(element) == "input" ? root : input);
    EXPECT_TRUE(VAVIR_SaveDocAs(doc, doubled.c_str()));
    VAVIR_CloseDoc(doc);
    KesuScriptedMessageBoxes boxes;
    EXPECT_FALSE(desk.Open(doubled.string()));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Die Position \"" + doubled.string() + "\" kann nicht geöffnet werden: die Position enthält das Element \"" +
                  element + "\" zweimal, und eines ginge beim Speichern verloren.",
              boxes.Boxes()[0].text);
    EXPECT_EQ(document, desk.Document());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    const fs::path other = asVariant(c.variant);
    KesuScriptedMessageBoxes boxes;
    EXPECT_FALSE(desk.Open(other.string()));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Die Position \"" + other.string() + "\" kann nicht geöffnet werden: " + c.why + ".",
              boxes.Boxes()[0].text);
    EXPECT_EQ(headlessCopy_.string(), desk.Path());
    EXPECT_EQ(document, desk.Document());
  }
  // The variants it has open, whatever their case, under the name the
  // module finds its program entry by.
  const fs::path lower = asVariant("g2");
  KesuScriptedMessageBoxes boxes;
  EXPECT_TRUE(desk.Open(lower.string()));
  EXPECT_EQ(lower.string(), desk.Path());
  EXPECT_STREQ("G2", VAVIR_GetString(VAVIR_GetRootElement(desk.Document()), "modulename"));
}

// F10 or Alt select the menu strip's "Datei" and Return opens it; Alt+D
// opens it at once; Esc closes it. Its items show their shortcut keys.
TEST_F(DeskTest, TheFileMenuOpensWithF10AltAndAltD) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path shown = Example("display");
  StartHost(shown.string(), server_->Name().c_str());
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  const std::vector<std::vector<std::string>> openers = {{"F10", "Return"}, {"alt+d"}, {"Alt_L", "Down"}};
  for (const auto& keys : openers) {
    SCOPED_TRACE(keys[0]);
    ASSERT_TRUE(WaitFor([&] { return Popup() == 0; }));
    std::vector<std::string> args = {"key"};
    args.insert(args.end(), keys.begin(), keys.end());
    ASSERT_TRUE(server_->Xdotool(args));
    const Window menu = WaitForPopup();
    ASSERT_NE(0u, menu) << HostLog();
    const XWindowAttributes m = Attributes(menu), f = Attributes(frame);
    EXPECT_EQ(f.x, m.x);
    EXPECT_EQ(f.y + Desk::kMenuHeight, m.y);
    if (keys[0] == "alt+d") Snapshot("desktop-filemenu.png");
    ASSERT_TRUE(server_->Xdotool({"key", "Escape"}));
    ASSERT_TRUE(WaitFor([&] { return Popup() == 0; })) << "Esc did not close the menu";
  }
  // A mnemonic chooses: Alt+D, then "S" saves.
  fs::remove(shown);
  ASSERT_TRUE(server_->Xdotool({"key", "alt+d"}));
  ASSERT_NE(0u, WaitForPopup());
  ASSERT_TRUE(server_->Xdotool({"key", "s"}));
  EXPECT_TRUE(WaitFor([&] { return fs::exists(shown); })) << HostLog();
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
}

// The module's dialogs "Bemessung" and "Material" and the file dialog open
// in the middle of the frame, where the same desk headless puts them.
TEST_F(DeskTest, DialogsOpenInTheMiddleOfTheFrame) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const RECT f = ScreenRect(headless.desk().Frame());
  auto middle = [&f](HWND dialog) {
    const RECT r = ScreenRect(dialog);
    EXPECT_LE(std::abs((r.left + r.right) - (f.left + f.right)), 2);
    EXPECT_LE(std::abs((r.top + r.bottom) - (f.top + f.bottom)), 2);
    return ClientCorner(dialog);
  };
  const POINT tab = headless.TabHeader(kGeometryTab);
  const POINT button = Centre(ScreenRect(headless.Control(kGeometryTab, kCoversButton)));
  const POINT materialButton = Centre(ScreenRect(headless.Control(kGeometryTab, kMaterialButton)));
  POINT covers{}, material{}, saveAs{};
  ASSERT_TRUE(HeadlessDesk::InDialog(button, [&](HWND dialog) {
    covers = middle(dialog);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }));
  ASSERT_TRUE(HeadlessDesk::InDialog(materialButton, [&](HWND dialog) {
    material = middle(dialog);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }));
  {
    KesuScopedModalHook hook([&](HWND dialog) {
      saveAs = middle(dialog);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    headless.desk().SaveAs();
  }
  OnDisplay({{Step::Click, tab, ""}, {Step::Click, button, ""}});
  Window dialog = WaitForWindow("Bemessung", true, 30);
  ASSERT_NE(0u, dialog) << HostLog();
  EXPECT_EQ(covers.x, Attributes(dialog).x);
  EXPECT_EQ(covers.y, Attributes(dialog).y);
  Snapshot("desktop-covers.png");
  OnDisplay({{Step::Key, {}, "Escape"}});
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Bemessung").empty(); }));
  OnDisplay({{Step::Click, materialButton, ""}});
  dialog = WaitForWindow("Material", true, 30);
  ASSERT_NE(0u, dialog) << HostLog();
  EXPECT_EQ(material.x, Attributes(dialog).x);
  EXPECT_EQ(material.y, Attributes(dialog).y);
  Snapshot("desktop-material.png");
  OnDisplay({{Step::Key, {}, "Escape"}});
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Material").empty(); }));
  ChooseFromFileMenu(frame, 3, 0);
  dialog = WaitForWindow("Speichern unter", true, 30);
  ASSERT_NE(0u, dialog) << HostLog();
  EXPECT_EQ(saveAs.x, Attributes(dialog).x);
  EXPECT_EQ(saveAs.y, Attributes(dialog).y);
  Snapshot("desktop-saveas.png");
  OnDisplay({{Step::Key, {}, "Escape"}});
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Speichern unter").empty(); }));
}

// The 2D sketch's context menu: its submenu "Schriftgröße (100%)" opens
// when the pointer rests on it and on a click; Left and Esc close it, Right
// opens it again, a second Esc closes the menu.
TEST_F(DeskTest, TheSketchSubmenuOpensWithPointerClickAndKeys) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const POINT sketch = Centre(ScreenRect(headless.desk().Preview()));
  std::vector<std::string> items;
  KesuMenuHook previous = KesuSetMenuHook([&items](const KesuMenuChoice& choice) {
    for (int i = 0; i < GetMenuItemCount(choice.menu); ++i) {
      char text[128] = {};
      GetMenuStringA(choice.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      items.push_back(text);
    }
    return 0u;
  });
  Headless({{Step::RightClick, sketch, ""}});
  KesuSetMenuHook(previous);
  const auto found = std::find(items.begin(), items.end(), std::string("Schriftgröße (100%)"));
  ASSERT_NE(items.end(), found) << "no font size submenu headless";
  const int separators = static_cast<int>(std::count(items.begin(), items.end(), std::string()));
  const int above = static_cast<int>(std::count(items.begin(), found, std::string()));
  const int index = static_cast<int>(found - items.begin()) - above;
  // The submenu's item within the menu window (items of one height,
  // separators 9 pixels, inside a 3-pixel border).
  auto item = [&](Window menu) {
    const XWindowAttributes m = Attributes(menu);
    const double height = (m.height - 6 - 9 * separators) / static_cast<double>(items.size() - separators);
    return POINT{m.x + 30, m.y + 3 + 9 * above + static_cast<int>(height * (index + 0.5))};
  };
  auto popups = [this] {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0, shown = 0;
    XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
      const XWindowAttributes a = Attributes(children[i]);
      shown += a.override_redirect && a.map_state == IsViewable;
    }
    if (children) XFree(children);
    return shown;
  };
  auto key = [this](const char* name) { ASSERT_TRUE(server_->Xdotool({"key", name})); };
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "pointer");
    ASSERT_TRUE(WaitFor([&] { return popups() == 0; }));
    OnDisplay({{Step::RightClick, sketch, ""}});
    const Window menu = WaitForPopup();
    ASSERT_NE(0u, menu) << HostLog();
    const POINT at = item(menu);
    if (click) {
      ClickOnDisplay(at);
    } else {
      ASSERT_TRUE(server_->Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y)}));
    }
    ASSERT_TRUE(WaitFor([&] { return popups() == 2; })) << "the submenu did not open";
    if (!click) Snapshot("desktop-submenu.png");
    key(click ? "Left" : "Escape");
    ASSERT_TRUE(WaitFor([&] { return popups() == 1; })) << "the submenu did not close";
    key("Right");
    ASSERT_TRUE(WaitFor([&] { return popups() == 2; })) << "Right did not open the submenu";
    key("Escape");
    ASSERT_TRUE(WaitFor([&] { return popups() == 1; }));
    key("Escape");
    ASSERT_TRUE(WaitFor([&] { return popups() == 0; })) << "Esc did not close the menu";
  }
  EXPECT_TRUE(HostRuns());
}

// ---- What the user enters is what the desk keeps -----------------------------------------------

// A copy of the G1 example in `folder`, its "input" changed by `change`.
fs::path ChangedExample(const fs::path& folder, const std::function<void(int input)>& change) {
  const fs::path copy = folder / "KESU_G1.csx";
  const int doc = VAVIR_OpenDoc((fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx").c_str());
  change(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"));
  EXPECT_TRUE(VAVIR_SaveDocAs(doc, copy.c_str()));
  VAVIR_CloseDoc(doc);
  return copy;
}

// The element of a position's input at `path` ("mate/beton_wand"), on an
// open document.
int InputElement(int doc, const std::string& path) {
  int element = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  std::string rest = path;
  while (element && !rest.empty()) {
    const size_t slash = rest.find('/');
    element = VAVIR_FindFirstChild(element, rest.substr(0, slash).c_str());
    rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
  }
  return element;
}

// A text attribute of the saved position, or the formula ("exp" of the
// child element of that name) when `formula` is set; "?" when missing.
std::string InputText(const fs::path& position, const std::string& path, const char* name, bool formula = false) {
  const int doc = VAVIR_OpenDoc(position.c_str());
  if (!doc) return "?";
  int element = InputElement(doc, path);
  if (formula) element = VAVIR_FindFirstChild(element, name);
  const char* text = element ? VAVIR_GetString(element, formula ? "exp" : name) : nullptr;
  const std::string value = text ? text : "?";
  VAVIR_CloseDoc(doc);
  return value;
}

double InputValue(const fs::path& position, const std::string& path, const char* name) {
  const int doc = VAVIR_OpenDoc(position.c_str());
  if (!doc) return NAN;
  const int element = InputElement(doc, path);
  const double value = element ? VAVIR_GetDouble(element, name) : NAN;
  VAVIR_CloseDoc(doc);
  return value;
}

// A wall concrete no catalogue holds, of which the position carries no
// copy: opening, calculating and saving at the desk keep it. The
// calculation is refused with the message naming it, and the jump from the
// message opens the material dialog; opened again and saved, the position
// still names it.
TEST_F(DeskTest, AClassNoCatalogueHoldsIsKeptRefusedAndSavedAsEntered) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const auto unknown = [](int input) {
    const int wall = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "mate"), "beton_wand");
    VAVIR_SetString(wall, "spez", "C77/77");
    VAVIR_DeleteAllElements(wall, "objekt");
  };
  shown_ = ChangedExample(dir_ / "display", unknown);
  headlessCopy_ = ChangedExample(dir_ / "headless", unknown);
  HeadlessDesk headless;
  ASSERT_TRUE(headless.Open(headlessCopy_));
  const POINT results = headless.TabHeader(kResultsPage);
  // Headless: the results page's check with the message, which is chosen,
  // and the jump, which opens the material dialog (cancelled); the places
  // of the clicks from the check's client corner.
  const std::string refusal = "Beton der Wand \"C77/77\" ist nicht im Materialkatalog (Normalbeton, EC2 NA (DE))";
  std::vector<UINT> opened;
  POINT item{}, jump{};
  {
    KesuScopedModalHook hook([&](HWND dialog) {
      opened.push_back(KesuGetDialogTemplateId(dialog));
      if (opened.back() != 518) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
      }
      HWND tree = GetDlgItem(dialog, 10098);
      const HTREEITEM message = kesutest::FindTreeItem(tree, nullptr, refusal);
      RECT r{};
      if (!message || !TreeView_GetItemRect(tree, message, &r, TRUE)) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
      }
      MapWindowPoints(tree, nullptr, reinterpret_cast<POINT*>(&r), 2);
      const POINT corner = ClientCorner(dialog), back{-corner.x, -corner.y};
      item = Offset(Centre(r), back);
      jump = Offset(Centre(ScreenRect(GetDlgItem(dialog, 11116))), back);
      KesuClickAt(Offset(item, corner));
      KesuPumpMessages();
      KesuClickAt(Offset(jump, corner));
    });
    Headless({{Step::Click, results, ""}});
  }
  ASSERT_EQ((std::vector<UINT>{518, 516}), opened)
      << "the check did not refuse the class, or its jump opened nothing";
  ASSERT_TRUE(headless.desk().Save());
  EXPECT_EQ("C77/77", InputText(headlessCopy_, "mate/beton_wand", "spez"));

  StartHost(shown_.string(), server_->Name().c_str());
  Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  ClickOnDisplay(results);
  const Window check = WaitForWindow("Plausibilitätskontrolle", false, 60);
  ASSERT_NE(0u, check) << "the desk calculated the unknown class\n" << HostLog();
  Snapshot("desktop-unknown-class.png");
  const XWindowAttributes a = Attributes(check);
  OnDisplay({{Step::Click, Offset(item, POINT{a.x, a.y}), ""}, {Step::Click, Offset(jump, POINT{a.x, a.y}), ""}});
  ASSERT_NE(0u, WaitForWindow("Material", true, 30)) << "the jump did not open the material dialog";
  OnDisplay({{Step::Key, {}, "Escape"}});
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Material").empty(); }));
  ASSERT_TRUE(SaveOnDisplay()) << HostLog();
  EXPECT_EQ("C77/77", InputText(shown_, "mate/beton_wand", "spez"));
  Close(frame);
  EXPECT_EQ(0, WaitForExit(20)) << HostLog();

  // Opened again and saved at once.
  StartHost(shown_.string(), server_->Name().c_str());
  frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  ASSERT_TRUE(SaveOnDisplay()) << HostLog();
  EXPECT_EQ("C77/77", InputText(shown_, "mate/beton_wand", "spez"));
  Close(frame);
  EXPECT_EQ(0, WaitForExit(20)) << HostLog();
}

// Ctrl+S on a program root whose material catalogue is missing, empty, cut
// short or malformed keeps the position's copies of its material objects,
// a class only the position holds among them.
TEST_F(DeskTest, CtrlSOnADamagedCatalogueKeepsTheMaterialObjects) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const std::vector<kesutest::CatalogueDamage> damages = kesutest::CatalogueDamages();
  int index = 0;
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    const fs::path root = dir_ / ("root" + std::to_string(index++));
    fs::create_directories(root);
    for (const char* folder : {"pi", "Stoffe", "Kalvo"})
      fs::copy(fs::path(KESU_DATA_DIR) / folder, root / folder, fs::copy_options::recursive);
    fs::remove(root / "Stoffe" / "Standard.xml");
    if (damage.content) std::ofstream(root / "Stoffe" / "Standard.xml", std::ios::binary) << *damage.content;
    shown_ = ChangedExample(dir_ / "display", [](int input) {
      const int wall = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "mate"), "beton_wand");
      VAVIR_SetString(wall, "spez", "C31/38 Werk");
      VAVIR_SetString(VAVIR_FindFirstChild(wall, "objekt"), "Name", "C31/38 Werk");
    });
    const std::vector<std::string> carried = kesuhosttest::MaterialCopies(shown_);
    ASSERT_EQ(4u, carried.size());
    // The desk on the damaged root keeps its user's data and settings of its
    // own, so that nothing of it reaches the other tests' desks.
    std::vector<std::pair<std::string, std::optional<std::string>>> kept;
    for (const char* name : {"KESU_ROOT", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "KESU_REGISTRY"}) {
      const char* value = std::getenv(name);
      kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("KESU_ROOT", root.c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("KESU_REGISTRY", (root / "registry").c_str(), 1);
    StartHost(shown_.string(), server_->Name().c_str());
    for (const auto& [name, value] : kept) {
      if (value) setenv(name.c_str(), value->c_str(), 1); else unsetenv(name.c_str());
    }
    const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
    ASSERT_NE(0u, frame) << HostLog();
    ASSERT_TRUE(SaveOnDisplay()) << HostLog();
    EXPECT_EQ(carried, kesuhosttest::MaterialCopies(shown_)) << HostLog();
    Close(frame);
    EXPECT_EQ(0, WaitForExit(20)) << HostLog();
    StopHost();
  }
}

// The slope typed into its edit is what the position keeps, also when the
// text typed is the one the edit showed for a slope with more decimals, and
// after another value was typed before.
TEST_F(DeskTest, ATypedSlopeIsSavedAsTyped) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const auto slope = [](int input) { VAVIR_SetDouble(VAVIR_FindFirstChild(input, "geom"), "gela_neigung", 12.34); };
  shown_ = ChangedExample(dir_ / "display", slope);
  headlessCopy_ = ChangedExample(dir_ / "headless", slope);
  HeadlessDesk headless;
  ASSERT_TRUE(headless.Open(headlessCopy_));
  const POINT tab = headless.TabHeader(kGeometryTab);
  const POINT edit = Centre(ScreenRect(headless.Control(kGeometryTab, kSlopeEdit)));
  StartHost(shown_.string(), server_->Name().c_str());
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  // Into the edit, its text erased, the new one typed, and out with Tab.
  auto type = [&](const char* text) {
    std::vector<Step> steps = {{Step::Click, edit, ""}, {Step::Key, {}, "End"}};
    for (int i = 0; i < 8; ++i) steps.push_back({Step::Key, {}, "BackSpace"});
    steps.push_back({Step::Type, {}, text});
    steps.push_back({Step::Key, {}, "Tab"});
    return steps;
  };
  struct Case {
    std::vector<const char*> typed;
    double saved;
  };
  const Case cases[] = {
      {{"12.3"}, 12.3},
      {{"20", "12.3"}, 12.3},
      {{"12,3"}, 12.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.back());
    std::vector<Step> steps = {{Step::Click, tab, ""}};
    for (const char* text : c.typed) {
      for (const Step& s : type(text)) steps.push_back(s);
    }
    steps.push_back({Step::Key, {}, "ctrl+s"});
    Headless(steps);
    ASSERT_NEAR(c.saved, InputValue(headlessCopy_, "geom", "gela_neigung"), 1e-9) << "headless";
    const double before = InputValue(shown_, "geom", "gela_neigung");
    fs::remove(shown_);
    OnDisplay(steps);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(shown_); })) << HostLog();
    EXPECT_NEAR(c.saved, InputValue(shown_, "geom", "gela_neigung"), 1e-9) << "was " << before;
    // The next case starts from 12.34 again, loaded in the same desk.
    for (const fs::path& copy : {shown_, headlessCopy_}) {
      const int doc = VAVIR_OpenDoc(copy.c_str());
      VAVIR_SetDouble(InputElement(doc, "geom"), "gela_neigung", 12.34);
      VAVIR_SaveDoc(doc);
      VAVIR_CloseDoc(doc);
    }
    ASSERT_TRUE(headless.desk().Open(headlessCopy_.string()));
    KesuPumpMessages();
    Close(frame);
    ASSERT_EQ(0, WaitForExit(20)) << HostLog();
    StartHost(shown_.string(), server_->Name().c_str());
    ASSERT_NE(0u, WaitForWindow("KESU_G1.csx - DlgKesu")) << HostLog();
  }
}

// A concrete chosen in the material dialog at the desk, as the person does
// it: its cell clicked, the list dropped with F2, the arrows to the class,
// Return; then OK, and each question answered with a click on "Ja". The
// steps from the dialog's client corner, worked out headless on the
// dialog's list; empty when the class is not in the list.
struct ClassChoice {
  int row;  // 1 the foundation, 2 the wall
  int col;  // 1 the group, 2 the class
  const char* text;
};

std::vector<Step> ChooseClasses(HWND dialog, const std::vector<ClassChoice>& choices) {
  std::vector<Step> steps;
  HWND grid = GetDlgItem(dialog, kConcreteGrid);
  const RECT r = ScreenRect(grid);
  const POINT corner = ClientCorner(dialog), back{-corner.x, -corner.y};
  for (const ClassChoice& c : choices) {
    // Columns weighted 30, 60, 40; the title row and the two rows of equal
    // height.
    const POINT cell{r.left + (r.right - r.left) * (c.col == 1 ? 46 : 80) / 100,
                     r.top + (r.bottom - r.top) * (2 * c.row + 1) / 6};
    HWND dropped = DropListAt(cell);
    if (!dropped) return {};
    const int current = static_cast<int>(SendMessageA(dropped, LB_GETCURSEL, 0, 0));
    const int wanted = static_cast<int>(SendMessageA(dropped, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                     reinterpret_cast<LPARAM>(c.text)));
    KesuKeyPress(VK_ESCAPE);
    KesuPumpMessages();
    if (wanted < 0) return {};
    steps.push_back({Step::Click, Offset(cell, back), ""});
    steps.push_back({Step::Key, {}, "F2"});
    for (int i = std::max(current, 0); i != wanted; i += wanted > i ? 1 : -1)
      steps.push_back({Step::Key, {}, wanted > i ? "Down" : "Up"});
    steps.push_back({Step::Key, {}, "Return"});
  }
  steps.push_back({Step::Click, Offset(Centre(ScreenRect(GetDlgItem(dialog, IDOK))), back), ""});
  return steps;
}

// The questions after the material dialog name the parts whose values
// change, and "Ja" sets only those: a foundation of a higher class leaves
// the wall's effective tensile strength, a formula, as it is; a wall of
// light concrete takes its unit weight while the foundation, of a concrete
// no catalogue holds, keeps its own.
TEST_F(DeskTest, TheMaterialQuestionsSetOnlyThePartsTheyName) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  struct Case {
    const char* name;
    std::function<void(int input)> change;
    std::vector<ClassChoice> choices;
    std::string question;
    std::function<void(const fs::path&)> expect;
  };
  const Case cases[] = {
      {"tensile strength",
       [](int input) {
         const int wall = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "rissenachweis"), "wand");
         VAVIR_SetString(VAVIR_AddChildElement(wall, "fcteff"), "exp", "1.5*2");
       },
       {{1, 2, "C45/55"}},
       "Soll die wirksame Zugfestigkeit fct_eff für\nden Fundamentbeton von 3.00 MN/m² auf 3.80 MN/m² gesetzt werden?",
       [](const fs::path& saved) {
         EXPECT_EQ("1.5*2", InputText(saved, "rissenachweis/wand", "fcteff", true));
         EXPECT_NEAR(3.7955, InputValue(saved, "rissenachweis/fund", "fcteff"), 1e-4);
         EXPECT_EQ("?", InputText(saved, "rissenachweis/fund", "fcteff", true));
       }},
      {"unit weight",
       [](int input) {
         const int foundation = VAVIR_FindFirstChild(VAVIR_FindFirstChild(input, "mate"), "beton_fundament");
         VAVIR_SetString(foundation, "gruppe", "Sonderbeton");
         VAVIR_SetString(foundation, "spez", "S 40");
         VAVIR_DeleteAllElements(foundation, "objekt");
       },
       {{2, 1, "Leichtbeton"}},
       "Soll das veränderte, spez. Gewicht für die Wand übernommen werden?",
       [](const fs::path& saved) {
         EXPECT_NEAR(19.0, InputValue(saved, "geom", "wand_spezgew"), 1e-9);
         EXPECT_NEAR(25.0, InputValue(saved, "geom", "fund_spezgew"), 1e-9);
         EXPECT_EQ("S 40", InputText(saved, "mate/beton_fundament", "spez"));
       }},
      // The wall's concrete gives the 25 kN/m³ its formula holds: only the
      // foundation's 24 is asked for, and the formula stays.
      {"unit weight of one part",
       [](int input) {
         const int geom = VAVIR_FindFirstChild(input, "geom");
         VAVIR_SetString(VAVIR_AddChildElement(geom, "wand_spezgew"), "exp", "20+5");
         VAVIR_SetDouble(geom, "fund_spezgew", 24.0);
       },
       {{2, 2, "C30/37"}, {1, 2, "C25/30"}},
       "Soll das veränderte, spez. Gewicht für das Fundament übernommen werden?",
       [](const fs::path& saved) {
         EXPECT_EQ("20+5", InputText(saved, "geom", "wand_spezgew", true));
         EXPECT_NEAR(25.0, InputValue(saved, "geom", "wand_spezgew"), 1e-9);
         EXPECT_NEAR(25.0, InputValue(saved, "geom", "fund_spezgew"), 1e-9);
         EXPECT_EQ("?", InputText(saved, "geom", "fund_spezgew", true));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "display");
    fs::remove_all(dir_ / "headless");
    fs::create_directories(dir_ / "display");
    fs::create_directories(dir_ / "headless");
    shown_ = ChangedExample(dir_ / "display", c.change);
    headlessCopy_ = ChangedExample(dir_ / "headless", c.change);
    HeadlessDesk headless;
    ASSERT_TRUE(headless.Open(headlessCopy_));
    const POINT tab = headless.TabHeader(kGeometryTab);
    const POINT button = Centre(ScreenRect(headless.Control(kGeometryTab, kMaterialButton)));
    std::vector<Step> steps;
    std::string caption;
    {
      KesuScriptedMessageBoxes boxes;
      boxes.Answer(IDYES);
      ASSERT_TRUE(HeadlessDesk::InDialog(button, [&](HWND dialog) {
        steps = ChooseClasses(dialog, c.choices);
        if (steps.empty()) return;
        std::vector<Step> here = steps;
        const POINT corner = ClientCorner(dialog);
        for (Step& s : here) s.at = Offset(s.at, corner);
        Headless(here);
      }));
      ASSERT_FALSE(steps.empty()) << "a class is not in its list";
      ASSERT_EQ(1u, boxes.Boxes().size()) << "headless";
      EXPECT_EQ(c.question, boxes.Boxes()[0].text);
      caption = boxes.Boxes()[0].caption;
    }
    ASSERT_TRUE(headless.desk().Save());
    c.expect(headlessCopy_);

    StartHost(shown_.string(), server_->Name().c_str());
    const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
    ASSERT_NE(0u, frame) << HostLog();
    OnDisplay({{Step::Click, tab, ""}, {Step::Click, button, ""}});
    const Window dialog = WaitForWindow("Material", true, 30);
    ASSERT_NE(0u, dialog) << HostLog();
    const XWindowAttributes a = Attributes(dialog);
    // As a person does it: the next cell is clicked once the list has
    // closed. A click sent while the dropped list still holds the pointer
    // goes to the list, which the Return about to be read closes.
    for (Step s : steps) {
      s.at = Offset(s.at, POINT{a.x, a.y});
      OnDisplay({s});
      if (s.keys == "F2") {
        ASSERT_NE(0u, WaitForPopup()) << "the list did not drop";
      }
      if (s.keys == "Return") {
        ASSERT_TRUE(WaitFor([&] { return Popup() == 0; })) << "the list stayed";
      }
    }
    const Window box = WaitForBox(30, caption);
    ASSERT_NE(0u, box) << "no question\n" << HostLog();
    Snapshot(("desktop-question-" + std::to_string(&c - cases) + ".png").c_str());
    ClickOnDisplay(BoxButton(box, 0, 2));  // "Ja"
    ASSERT_TRUE(WaitFor([&] { return WaitForBox(0, caption) == 0; })) << "the click did not answer the box";
    EXPECT_EQ(0u, WaitForBox(2, caption)) << "a second question";
    ASSERT_TRUE(SaveOnDisplay()) << HostLog();
    c.expect(shown_);
    Close(frame);
    EXPECT_EQ(0, WaitForExit(20)) << HostLog();
  }
}

// A wall higher than the calculation takes: the results page says there
// are no results and, beside it, the calculation's messages with the
// reason; the display shows what the same desk shows headless.
TEST_F(DeskTest, AStoppedCalculationShowsWhyOnTheResultsPage) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  std::vector<Step> steps = headless.TypeWallHeight("33,25");
  steps.push_back({Step::Click, headless.TabHeader(kResultsPage), ""});
  Headless(steps);
  HWND page = headless.Page(kResultsTree);
  ASSERT_NE(nullptr, page);
  HWND tree = GetDlgItem(page, kResultsTree);
  HWND message = GetDlgItem(page, kResultsMessage);
  ASSERT_TRUE(IsWindowVisible(page));
  const HTREEITEM root = kesutest::NextTreeItem(tree, nullptr, TVGN_ROOT);
  EXPECT_EQ("Keine Rechenergebnisse", kesutest::TreeItemText(tree, root));
  EXPECT_EQ(nullptr, kesutest::NextTreeItem(tree, root, TVGN_NEXT));
  ASSERT_TRUE(IsWindowVisible(message));
  char text[4096] = {};
  GetWindowTextA(message, text, sizeof text);
  EXPECT_NE(nullptr, std::strstr(text, "Wandhöhe ungültig: 33,25 m")) << text;

  OnDisplay(steps);
  const RECT area = ScreenRect(headless.Main());
  PaintFrames(headless.Main());
  int differing = -1;
  const bool same = WaitFor([&] { return SameAsPainted(Screen(area), headless.Main(), &differing); }, 60) ||
                    SameAsPainted(Screen(area), headless.Main(), &differing, "desk-stopped-results");
  EXPECT_TRUE(same) << differing << " pixels differ\n" << HostLog();
  WriteScreenshot(Screen(RECT{0, 0, Desk::kWidth, Desk::kHeight}), "desktop-stopped-results.png");
}

// The screen point at the middle of a tab control's header `index`.
POINT TabHeaderCentre(HWND tab, int index) {
  RECT r{};
  SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return Centre(r);
}

// The dark pixels of a 2D graph inside its title's box, as the window was
// last painted: the letters of the caption (black on the white drawing).
int DarkPixelsInTitle(HWND graph) {
  const std::vector<vistrel2d::TextCell> cells = vistrel2d::TextCells(graph);
  if (cells.empty() || cells.back().item != vistrel2d::Items(graph).size()) return 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  vistrel2d::WorldToClient(graph, cells.back().corners[0].x, cells.back().corners[0].y, &x1, &y1);
  vistrel2d::WorldToClient(graph, cells.back().corners[2].x, cells.back().corners[2].y, &x2, &y2);
  int dark = 0;
  for (int y = static_cast<int>(std::min(y1, y2)); y <= static_cast<int>(std::max(y1, y2)); ++y) {
    for (int x = static_cast<int>(std::min(x1, x2)); x <= static_cast<int>(std::max(x1, x2)); ++x) {
      const COLORREF c = KesuGetWindowPixel(graph, x, y);
      dark += c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96;
    }
  }
  return dark;
}

// The same stopped run seen in the preview: a person turns to the 2D sketch
// and back to "Ergebnis Ausgabe", which calculates again. The result graph
// says that there are no results, and keeps saying it when the preview is
// painted again, on the display as headless.
TEST_F(DeskTest, AStoppedCalculationLeavesItsMessageInThePreviewsResultTab) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  const HWND preview = headless.desk().Preview();
  const HWND previewTab = GetDlgItem(preview, kPreviewTab);
  const HWND graph = PageControl(preview, kPreviewResultGraph);
  ASSERT_NE(nullptr, previewTab);
  ASSERT_NE(nullptr, graph);
  auto header = [&](int index) { return TabHeaderCentre(previewTab, index); };
  std::vector<Step> steps = headless.TypeWallHeight("33,25");
  steps.push_back({Step::Click, headless.TabHeader(kResultsPage), ""});
  steps.push_back({Step::Click, header(1), ""});
  steps.push_back({Step::Click, header(kResultTab), ""});
  Headless(steps);
  ASSERT_EQ(kResultTab, SendMessageA(previewTab, TCM_GETCURSEL, 0, 0));
  ASSERT_TRUE(IsWindowVisible(graph));
  const char* message = "Es liegen keine Rechenergebnisse vor...";
  EXPECT_EQ(message, vistrel2d::ShownTitle(graph).text);
  std::vector<std::string> painted;
  for (const vistrel2d::PaintedText& t : vistrel2d::PaintedTexts(graph)) painted.push_back(t.text);
  EXPECT_EQ(std::vector<std::string>{message}, painted);
  EXPECT_GT(DarkPixelsInTitle(graph), 50) << "the caption was not painted";
  // Painted again from scratch, as when the window is uncovered.
  RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  KesuPumpMessages();
  EXPECT_GT(DarkPixelsInTitle(graph), 50) << "a repaint lost the caption";
  const char* out = std::getenv("KESU_TEST_OUTPUT");
  if (out && *out) {
    EXPECT_TRUE(KesuRenderWindowToPng(preview, (fs::path(out) / "desktop-stopped-preview-headless.png").c_str()));
    EXPECT_GT(DarkPixelsInTitle(graph), 50) << "rendering lost the caption";
  }

  OnDisplay(steps);
  PaintFrames(preview);
  const RECT area = ScreenRect(graph);
  int differing = -1;
  const bool same = WaitFor([&] { return SameAsPainted(Screen(area), graph, &differing); }, 60) ||
                    SameAsPainted(Screen(area), graph, &differing, "desk-stopped-preview");
  EXPECT_TRUE(same) << differing << " pixels differ\n" << HostLog();
  WriteScreenshot(Screen(ScreenRect(preview)), "desktop-stopped-preview.png");
}

}  // namespace

// ---------------------------------------------------------------------------
// Saving over files that are protected or changed meanwhile, and the
// snapshots that tell a change.

// A file's checksum, compared before and after what might have written it.
size_t Sum(const fs::path& path) { return std::hash<std::string>{}(Read(path)); }

std::string Caption(HWND window) {
  char caption[512] = {};
  GetWindowTextA(window, caption, sizeof caption);
  return caption;
}

// The file dialog answered as a person does: "Schreibgeschützt öffnen"
// ticked with a click when asked, the name typed, the dialog's OK.
std::function<void(HWND)> ChooseFile(const fs::path& name, bool readOnly = false) {
  return [name, readOnly](HWND dialog) {
    if (readOnly) {
      KesuClickAt(Centre(ScreenRect(GetDlgItem(dialog, chx1))));
      KesuPumpMessages();
      EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, chx1));
    }
    SetDlgItemTextA(dialog, edt1, name.c_str());
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
}

// A file without any write permission (the superuser, whom the system lets
// write it, is refused too) and a position opened with "Schreibgeschützt
// öffnen": the caption says "(schreibgeschützt)" for both; Ctrl+S leaves
// the file as it is and says why, naming it; "Nein"
// keeps the change unsaved, "Ja" saves it under the name chosen in
// "Speichern unter", and the desk works on that file from then on.
TEST_F(DeskTest, AProtectedFileIsNotSavedOverButUnderAnotherName) {
  HeadlessDesk headless;
  Desk& desk = headless.desk();
  ASSERT_TRUE(headless.Open(Example("headless")));
  struct Case {
    const char* name;
    bool withoutWritePermission;
    bool openedReadOnly;
  };
  const Case cases[] = {{"Schutz", true, false}, {"Ansicht", false, true}, {"Beides", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / "headless" / (std::string(c.name) + ".csx");
    const fs::path copy = dir_ / "headless" / (std::string(c.name) + "-Kopie.csx");
    fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx", file);
    if (c.withoutWritePermission) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto mode = fs::status(file).permissions();
    if (c.openedReadOnly) {
      KesuScopedModalHook open(ChooseFile(file, true));
      SendMessageA(desk.Frame(), WM_COMMAND, Desk::kOpen, 0);
      KesuPumpMessages();
    } else {
      ASSERT_TRUE(desk.Open(file.string()));
    }
    ASSERT_EQ(file.string(), desk.Path());
    EXPECT_EQ(c.openedReadOnly, desk.ReadOnly());
    // Either way the caption says so, as the file dialog's tick does.
    EXPECT_EQ(file.filename().string() + " (schreibgeschützt) - DlgKesu", Caption(desk.Frame()));
    const size_t before = Sum(file);
    Headless(headless.TypeWallHeight("3,25"));
    ASSERT_TRUE(desk.Modified());
    const std::string said =
        c.openedReadOnly
            ? "Die Position \"" + file.string() +
                  "\" wurde schreibgeschützt geöffnet und kann nur unter einem anderen Namen gespeichert werden.\n\n"
                  "Soll sie unter einem anderen Namen gespeichert werden?"
            : "Die Position kann nicht gespeichert werden: die Datei \"" + file.string() +
                  "\" ist schreibgeschützt.\n\nSoll sie unter einem anderen Namen gespeichert werden?";
    {
      KesuScriptedMessageBoxes boxes;
      boxes.Answer(IDNO);
      Headless({{Step::Key, {}, "ctrl+s"}});
      ASSERT_EQ(1u, boxes.Boxes().size());
      EXPECT_EQ(said, boxes.Boxes()[0].text);
      EXPECT_EQ(before, Sum(file));
      EXPECT_EQ(mode, fs::status(file).permissions());
      EXPECT_TRUE(desk.Modified()) << "the change was dropped";
    }
    {
      KesuScriptedMessageBoxes boxes;
      boxes.Answer(IDYES);
      KesuScopedModalHook saveAs(ChooseFile(copy.filename()));
      Headless({{Step::Key, {}, "ctrl+s"}});
      ASSERT_EQ(1u, boxes.Boxes().size());
      EXPECT_EQ(said, boxes.Boxes()[0].text);
    }
    EXPECT_EQ(before, Sum(file));
    EXPECT_NEAR(3.25, WallHeight(copy), 1e-9) << Listing();
    EXPECT_EQ(copy.string(), desk.Path());
    EXPECT_FALSE(desk.ReadOnly());
    EXPECT_EQ(copy.filename().string() + " - DlgKesu", Caption(desk.Frame()));
    EXPECT_FALSE(desk.Modified());
  }

  // "Speichern unter" onto the file of a position opened read-only: the
  // file dialog asks whether to replace it, the desk then says that it
  // stays as it is, as Ctrl+S does.
  const fs::path file = dir_ / "headless" / "Ansicht.csx";
  {
    KesuScopedModalHook open(ChooseFile(file, true));
    SendMessageA(desk.Frame(), WM_COMMAND, Desk::kOpen, 0);
    KesuPumpMessages();
  }
  ASSERT_TRUE(desk.ReadOnly());
  const size_t before = Sum(file);
  Headless(headless.TypeWallHeight("3,5"));
  KesuScriptedMessageBoxes boxes;
  boxes.Answer(IDYES);  // replace it, in the file dialog
  boxes.Answer(IDNO);   // no other name
  KesuScopedModalHook saveAs(ChooseFile(file.filename()));
  SendMessageA(desk.Frame(), WM_COMMAND, Desk::kSaveAs, 0);
  KesuPumpMessages();
  ASSERT_EQ(2u, boxes.Boxes().size());
  EXPECT_EQ("Die Position \"" + file.string() +
                "\" wurde schreibgeschützt geöffnet und kann nur unter einem anderen Namen gespeichert werden.\n\n"
                "Soll sie unter einem anderen Namen gespeichert werden?",
            boxes.Boxes()[1].text);
  EXPECT_EQ(before, Sum(file));
  EXPECT_TRUE(desk.ReadOnly());
  EXPECT_TRUE(desk.Modified());
}

// The position's file written by someone else (another desk, another
// program) after it was opened: Ctrl+S asks, and "Ja" overwrites, "Nein"
// saves under another name, "Abbrechen" saves nothing. A change that keeps
// the file's size and time is noticed too; a file only touched is no
// change.
TEST_F(DeskTest, AFileChangedOnDiskSinceOpeningIsOverwrittenOnlyWhenAskedTo) {
  HeadlessDesk headless;
  Desk& desk = headless.desk();
  ASSERT_TRUE(headless.Open(Example("headless")));
  const fs::path file = dir_ / "headless" / "Position.csx";
  const fs::path other = dir_ / "headless" / "Meine.csx";
  // Another desk's save: the wall 6 m high, written to a new file renamed
  // over this one.
  auto anotherDesk = [&] {
    const int doc = VAVIR_OpenDoc(file.c_str());
    VAVIR_SetDouble(VAVIR_FindFirstChild(VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input"), "geom"),
                    "wand_hw", 6.0);
    EXPECT_TRUE(VAVIR_SaveDocAs(doc, file.c_str()));
    VAVIR_CloseDoc(doc);
  };
  // Another program writing into the file in place, with as many bytes, and
  // giving it back its time.
  auto inPlace = [&] {
    const auto time = fs::last_write_time(file);
    std::string text = Read(file);
    const size_t at = text.find("wand_hw=\"3\"");
    ASSERT_NE(std::string::npos, at);
    text[at + 9] = '7';
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).write(text.data(), text.size());
    fs::last_write_time(file, time);
  };
  auto touched = [&] { fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(1)); };
  struct Case {
    const char* change;
    std::function<void()> make;
    int answer;  // 0: no question
    double height;  // of the file afterwards
    bool savedUnderOtherName;
  };
  const std::vector<Case> cases = {
      {"another desk, Ja", anotherDesk, IDYES, 3.25, false},
      {"another desk, Nein", anotherDesk, IDNO, 6.0, true},
      {"another desk, Abbrechen", anotherDesk, IDCANCEL, 6.0, false},
      {"in place, Abbrechen", inPlace, IDCANCEL, 7.0, false},
      {"in place, Ja", inPlace, IDYES, 3.25, false},
      {"touched", touched, 0, 3.25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx", file, fs::copy_options::overwrite_existing);
    fs::remove(other);
    ASSERT_TRUE(desk.Open(file.string()));
    Headless(headless.TypeWallHeight("3,25"));
    c.make();
    const size_t changed = Sum(file);
    KesuScriptedMessageBoxes boxes;
    if (c.answer) boxes.Answer(c.answer);
    KesuScopedModalHook saveAs(ChooseFile(other.filename()));
    Headless({{Step::Key, {}, "ctrl+s"}});
    if (c.answer) {
      ASSERT_EQ(1u, boxes.Boxes().size());
      EXPECT_EQ("Die Datei \"" + file.string() +
                    "\" wurde geändert, seit die Position geöffnet oder zuletzt gespeichert wurde, wohl von einem "
                    "anderen Programm.\n\nJa: die Datei überschreiben (die andere Änderung geht verloren).\n"
                    "Nein: die Position unter einem anderen Namen speichern.\nAbbrechen: nicht speichern.",
                boxes.Boxes()[0].text);
      EXPECT_EQ(MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3, boxes.Boxes()[0].type);
    } else {
      EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    }
    EXPECT_NEAR(c.height, WallHeight(file), 1e-9);
    if (c.height != 3.25) {
      EXPECT_EQ(changed, Sum(file));
    }
    EXPECT_EQ(c.savedUnderOtherName, fs::exists(other));
    if (c.savedUnderOtherName) {
      EXPECT_NEAR(3.25, WallHeight(other), 1e-9);
    }
    EXPECT_EQ(c.answer == IDCANCEL, desk.Modified());
    EXPECT_EQ((c.savedUnderOtherName ? other : file).string(), desk.Path());
    if (c.answer == IDCANCEL) continue;
    // What this desk saved itself is no change by someone else.
    boxes.Clear();
    Headless(headless.TypeWallHeight("4,5"));
    Headless({{Step::Key, {}, "ctrl+s"}});
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
    EXPECT_NEAR(4.5, WallHeight(desk.Path()), 1e-9);
  }
}

// An environment variable for a scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The snapshots that tell whether the position changed are written into
// the temporary folder TMPDIR names, and removed again.
TEST_F(DeskTest, TheSnapshotsGoIntoTheTemporaryFolderOfTMPDIR) {
  HeadlessDesk headless;
  ASSERT_TRUE(headless.Open(Example("headless")));
  const fs::path temporary = dir_ / "temporary";
  fs::create_directories(temporary);
  ScopedEnvironment tmpdir("TMPDIR", temporary.string());
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, temporary.c_str(), IN_CREATE), 0);
  EXPECT_FALSE(headless.desk().Modified());
  std::vector<std::string> made;
  alignas(inotify_event) char events[8192];
  for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if (event->len) made.push_back(event->name);
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](const std::string& n) { return n.rfind("kesudesk", 0) == 0; }))
      << made.size() << " files made";
  EXPECT_TRUE(fs::is_empty(temporary)) << Listing();
}

// Runs `work` in a child process, after `prepare`; its result, or why
// there is none.
std::string InChild(const std::function<bool()>& prepare, const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const std::string result = prepare() ? work() : "not prepared";
    for (size_t done = 0; done < result.size();) {
      const ssize_t n = write(pipeEnds[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += "\nthe child ended with status " + std::to_string(status);
  return result;
}

// `work` in a child process whose files cannot grow past `bytes` (a full
// disk: writes come up short, SIGXFSZ ignored).
std::string OnAFullDisk(rlim_t bytes, const std::function<std::string()>& work) {
  return InChild(
      [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      work);
}

// `work` in a child process of an unprivileged user (nobody), with the
// home `home` (its temporary folder, settings and data inside).
std::string AsUnprivileged(const fs::path& home, const std::function<std::string()>& work) {
  return InChild(
      [home] {
        for (const char* folder : {"tmp", "config", "data", "registry"}) fs::create_directories(home / folder);
        if (std::system(("chown -R 65534:65534 '" + home.string() + "'").c_str()) != 0) return false;
        setenv("HOME", home.c_str(), 1);
        setenv("TMPDIR", (home / "tmp").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("KESU_REGISTRY", (home / "registry").c_str(), 1);
        return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
               setresuid(65534, 65534, 65534) == 0;
      },
      work);
}

// The desk on a full disk, where no snapshot of the position can be
// written: it says so once, naming the folder and the system's reason; the
// position counts as changed, so closing asks; a save that fails leaves the
// file whole, says why and offers another name; and once there is room
// again the change is saved.
TEST_F(DeskTest, ASnapshotThatCannotBeWrittenIsSaidOnceAndNothingIsLost) {
  headlessCopy_ = Example("headless");
  const size_t original = Sum(headlessCopy_);
  const fs::path temporary = dir_ / "temporary";
  fs::create_directories(temporary);
  ScopedEnvironment tmpdir("TMPDIR", temporary.string());
  const std::string seen = OnAFullDisk(4096, [&] {
    std::ostringstream seen;
    KesuScriptedMessageBoxes boxes;
    auto said = [&] {
      for (const KesuMessageBox& box : boxes.Boxes()) seen << "  box: " << box.text << "\n";
      boxes.Clear();
    };
    HeadlessDesk headless;
    Desk& desk = headless.desk();
    if (!headless.Open(headlessCopy_)) return std::string("not opened");
    seen << "opened, changed " << desk.Modified() << "\n";
    said();
    Headless(headless.TypeWallHeight("3,25"));
    seen << "typed, changed " << desk.Modified() << "\n";
    said();
    boxes.Answer(IDCANCEL);
    seen << "may close " << desk.MayDropPosition() << "\n";
    said();
    boxes.Answer(IDNO);  // no other name
    Headless({{Step::Key, {}, "ctrl+s"}});
    seen << "saved on the full disk, the file whole " << (Sum(headlessCopy_) == original) << "\n";
    said();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
    Headless({{Step::Key, {}, "ctrl+s"}});
    seen << "saved with room, wall " << WallHeight(headlessCopy_) << ", changed " << desk.Modified() << "\n";
    said();
    return seen.str();
  });
  const std::string folder =
      "Im temporären Ordner \"" + temporary.string() + "\" kann nicht geschrieben werden: Die Datei ist zu groß. ";
  EXPECT_EQ("opened, changed 1\n"
            "  box: " + folder +
                "Daher lässt sich nicht prüfen, ob die Position geändert wurde. Es geht nichts verloren: Die Position "
                "gilt als geändert, und vor dem Schließen wird gefragt, ob sie gespeichert werden soll.\n"
                "typed, changed 1\n"
                "may close 0\n"
                "  box: Sollen die Änderungen gespeichert werden?\n"
                "saved on the full disk, the file whole 1\n"
                "  box: Die Position kann nicht in \"" +
                headlessCopy_.string() +
                "\" gespeichert werden: Die Datei ist zu groß.\n\n"
                "Soll sie unter einem anderen Namen gespeichert werden?\n"
                "saved with room, wall 3.25, changed 0\n",
            seen);
  EXPECT_TRUE(fs::is_empty(temporary)) << Listing();
}

// On the display: Ctrl+S on a file without write permission shows the box
// that names it; "Nein" leaves the file as it was, and closing then asks
// about the change that is not saved.
TEST_F(DeskTest, OnTheDisplayAReadOnlyFileIsRefusedWithABox) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path shown = Example("display");
  fs::permissions(shown, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const size_t before = Sum(shown);
  const Window frame = EditWallHeight(shown, "3,25", "KESU_G1.csx (schreibgeschützt) - DlgKesu");
  ASSERT_NE(0u, frame);
  ASSERT_TRUE(server_->Xdotool({"key", "ctrl+s"}));
  const Window box = WaitForBox();
  ASSERT_NE(0u, box) << HostLog();
  Snapshot("desktop-readonly-file.png");
  ClickOnDisplay(BoxButton(box, 1, 2));  // "Nein"
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "DlgKesu").size() == 1; }));
  EXPECT_EQ(before, Sum(shown));
  Close(frame);
  const Window question = WaitForBox();
  ASSERT_NE(0u, question) << HostLog();
  ClickOnDisplay(BoxButton(question, 1, 3));  // "Nein": not saved
  EXPECT_EQ(0, WaitForExit()) << HostLog();
  EXPECT_EQ(before, Sum(shown));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::status(shown).permissions());
}

// Two desks on one file, the one on the display and the one headless: each
// notices the other's save before it overwrites it, and asks.
TEST_F(DeskTest, TwoDesksOnOneFileAskBeforeOverwritingEachOthersSave) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  shown_ = Example("display");
  StartHost(shown_.string(), server_->Name().c_str());
  HeadlessDesk headless;
  ASSERT_TRUE(headless.Open(shown_));
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  auto height = [&](double metres) { return WaitFor([&] { return std::abs(WallHeight(shown_) - metres) < 1e-9; }); };

  // The display's desk saves first.
  std::vector<Step> steps = headless.TypeWallHeight("4,5");
  steps.push_back({Step::Key, {}, "ctrl+s"});
  OnDisplay(steps);
  ASSERT_TRUE(height(4.5)) << HostLog();
  const size_t first = Sum(shown_);

  // The headless desk's change: asked about, cancelled, then saved over it.
  Headless(headless.TypeWallHeight("3,25"));
  {
    KesuScriptedMessageBoxes boxes;
    boxes.Answer(IDCANCEL);
    Headless({{Step::Key, {}, "ctrl+s"}});
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(0u, boxes.Boxes()[0].text.find("Die Datei \"" + shown_.string() + "\" wurde geändert"))
        << boxes.Boxes()[0].text;
    EXPECT_EQ(first, Sum(shown_));
    boxes.Answer(IDYES);
    Headless({{Step::Key, {}, "ctrl+s"}});
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_NEAR(3.25, WallHeight(shown_), 1e-9);
  }
  const size_t second = Sum(shown_);

  // The display's desk then: its next save asks; "Abbrechen" keeps the
  // other desk's save, "Ja" overwrites it.
  steps = headless.TypeWallHeight("5,5");
  steps.push_back({Step::Key, {}, "ctrl+s"});
  OnDisplay(steps);
  Window box = WaitForBox();
  ASSERT_NE(0u, box) << HostLog();
  Snapshot("desktop-changed-on-disk.png");
  ClickOnDisplay(BoxButton(box, 2, 3));  // "Abbrechen"
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "DlgKesu").size() == 1; }));
  EXPECT_FALSE(WaitFor([&] { return Sum(shown_) != second; }, 2)) << "saved although cancelled";
  ASSERT_TRUE(server_->Xdotool({"key", "ctrl+s"}));
  box = WaitForBox();
  ASSERT_NE(0u, box) << HostLog();
  ClickOnDisplay(BoxButton(box, 0, 3));  // "Ja"
  EXPECT_TRUE(height(5.5)) << HostLog();
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
}

// kesuhost edit on a full disk (files cannot grow past 4 KB): no snapshot
// of the position can be written. The desk says so once when it opens;
// closing asks whether to save, and "Abbrechen" keeps the desk open, so
// that nothing is dropped unasked. The file stays as it was.
TEST_F(DeskTest, OnAFullDiskTheDeskSaysSoOnceAndAsksBeforeClosing) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path shown = Example("display");
  const size_t before = Sum(shown);
  {
    // The host inherits the limit and the ignored SIGXFSZ; the test has its
    // own back at once.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit own = limit;
    limit.rlim_cur = 4096;
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limit));
    StartHost(shown.string(), server_->Name().c_str());
    setrlimit(RLIMIT_FSIZE, &own);
    signal(SIGXFSZ, previous);
  }
  const Window told = WaitForBox();
  ASSERT_NE(0u, told) << HostLog();
  Snapshot("desktop-snapshot-full-disk.png");
  ClickOnDisplay(BoxButton(told, 0, 1));
  const Window frame = WaitForWindow("KESU_G1.csx - DlgKesu");
  ASSERT_NE(0u, frame) << HostLog();
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "DlgKesu").size() == 1; }));
  for (int answer : {2, 1}) {  // "Abbrechen", then "Nein"
    Close(frame);
    const Window question = WaitForBox();
    ASSERT_NE(0u, question) << HostLog();
    ClickOnDisplay(BoxButton(question, answer, 3));
    if (answer == 2) {
      ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "DlgKesu").size() == 1; }));
      EXPECT_TRUE(HostRuns());
    }
  }
  EXPECT_EQ(0, WaitForExit()) << HostLog();
  EXPECT_EQ(before, Sum(shown));
}

// A pipe in the position's place: opening it says it is no file and does
// not wait for a writer; a pipe put there after the position was opened is
// neither waited on nor replaced by Ctrl+S.
TEST_F(DeskTest, APipeInThePositionsPlaceNeitherBlocksNorIsReplaced) {
  HeadlessDesk headless;
  Desk& desk = headless.desk();
  const fs::path file = Example("headless");
  const fs::path pipe = dir_ / "headless" / "Rohr.csx";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0644));
  {
    KesuScriptedMessageBoxes boxes;
    ASSERT_TRUE(headless.Open(file));
    EXPECT_FALSE(desk.Open(pipe.string()));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Die Position \"" + pipe.string() + "\" kann nicht geöffnet werden: es ist keine Datei.",
              boxes.Boxes()[0].text);
  }
  Headless(headless.TypeWallHeight("3,25"));
  fs::remove(file);
  ASSERT_EQ(0, mkfifo(file.c_str(), 0644));
  KesuScriptedMessageBoxes boxes;
  Headless({{Step::Key, {}, "ctrl+s"}});
  ASSERT_EQ(1u, boxes.Boxes().size());
  EXPECT_EQ("Die Position kann nicht gespeichert werden: \"" + file.string() + "\" ist keine Datei.",
            boxes.Boxes()[0].text);
  EXPECT_TRUE(fs::is_fifo(file));
  EXPECT_TRUE(desk.Modified());
}

namespace {

// A folder without write permission, by its mode (which holds for the
// superuser too), for this user and for an unprivileged one: Ctrl+S and
// "Speichern unter" into it write nothing there; the box names the folder
// and offers another name, under which the position is then saved.
TEST_F(DeskTest, AReadOnlyFolderIsNotSavedIntoButUnderAnotherName) {
  std::vector<std::pair<std::string, bool>> users = {{"this user", false}};
  if (getuid() == 0) users.push_back({"an unprivileged user", true});
  for (const auto& [who, unprivileged] : users) {
    SCOPED_TRACE(who);
    const fs::path work = dir_ / (unprivileged ? "nobody" : "eigen");
    const fs::path folder = work / "zu";
    const fs::path file = folder / "Position.csx";
    const fs::path other = work / "offen" / "Anders.csx";
    fs::create_directories(folder);
    fs::create_directories(other.parent_path());
    fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx", file);
    if (unprivileged) {
      ASSERT_EQ(0, std::system(("chown -R 65534:65534 '" + work.string() + "'").c_str()));
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const size_t before = Sum(file);
    auto act = [&] {
      std::ostringstream seen;
      KesuScriptedMessageBoxes boxes;
      auto said = [&] {
        for (const KesuMessageBox& box : boxes.Boxes())
          seen << "  box: " << box.text << (box.type == (MB_YESNO | MB_ICONEXCLAMATION) ? " (Ja, Nein)" : "") << "\n";
        boxes.Clear();
      };
      HeadlessDesk headless;
      Desk& desk = headless.desk();
      if (!headless.Open(file)) return std::string("not opened");
      said();
      Headless(headless.TypeWallHeight("3,25"));
      boxes.Answer(IDNO);
      Headless({{Step::Key, {}, "ctrl+s"}});
      seen << "Ctrl+S, Nein: the file whole " << (Sum(file) == before) << ", changed " << desk.Modified() << "\n";
      said();
      {
        boxes.Answer(IDNO);
        KesuScopedModalHook saveAs(ChooseFile(folder / "Neu.csx"));
        SendMessageA(desk.Frame(), WM_COMMAND, Desk::kSaveAs, 0);
        KesuPumpMessages();
      }
      seen << "Speichern unter into the folder, Nein: written " << fs::exists(folder / "Neu.csx") << "\n";
      said();
      {
        boxes.Answer(IDYES);
        KesuScopedModalHook saveAs(ChooseFile(other));
        Headless({{Step::Key, {}, "ctrl+s"}});
      }
      seen << "Ctrl+S, Ja: saved as " << desk.Path() << ", wall " << WallHeight(other) << ", changed "
           << desk.Modified() << ", the file whole " << (Sum(file) == before) << "\n";
      said();
      return seen.str();
    };
    const std::string seen =
        unprivileged ? AsUnprivileged(dir_ / "nobody-home", act) : InChild([] { return true; }, act);
    const std::string box = "  box: Die Position kann nicht gespeichert werden: der Ordner \"" + folder.string() +
                            "\" ist schreibgeschützt.\n\nSoll sie unter einem anderen Namen gespeichert werden? "
                            "(Ja, Nein)\n";
    EXPECT_EQ("Ctrl+S, Nein: the file whole 1, changed 1\n" + box +
                  "Speichern unter into the folder, Nein: written 0\n" + box + "Ctrl+S, Ja: saved as " +
                  other.string() + ", wall 3.25, changed 0, the file whole 1\n" + box,
              seen);
    EXPECT_EQ((std::vector<std::string>{"Position.csx"}), [&] {
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
      return names;
    }());
    fs::permissions(folder, fs::perms::owner_all);
  }
}

// On the display, a disk that is full (a small file system of its own,
// filled up): Ctrl+S leaves the file whole, the box gives the system's
// reason and offers another name; "Ja" and a name typed into the file
// dialog save the change there.
TEST_F(DeskTest, OnTheDisplayAFullDiskSaysWhyAndSavesUnderAnotherName) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  const fs::path full = dir_ / "voll";
  fs::create_directories(full);
  if (getuid() != 0 || std::system(("mount -t tmpfs -o size=64k tmpfs '" + full.string() + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no file system of its own can be mounted here";
  }
  // Detached at the end even while the host still has its folder open.
  struct Unmount {
    fs::path at;
    ~Unmount() { std::system(("umount -l '" + at.string() + "'").c_str()); }
  } unmount{full};
  const fs::path shown = full / "KESU_G1.csx";
  fs::copy_file(fs::path(KESU_DATA_DIR) / "examples" / "KESU_G1.csx", shown);
  {
    std::FILE* filler = std::fopen((full / "Füllung").c_str(), "wb");
    const std::string block(1024, 'x');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
  }
  const size_t before = Sum(shown);
  const Window frame = EditWallHeight(shown, "3,25");
  ASSERT_NE(0u, frame);
  ASSERT_TRUE(server_->Xdotool({"key", "ctrl+s"}));
  const Window box = WaitForBox();
  ASSERT_NE(0u, box) << HostLog();
  Snapshot("desktop-full-disk-save.png");
  EXPECT_EQ(before, Sum(shown));
  ClickOnDisplay(BoxButton(box, 0, 2));  // "Ja"
  ASSERT_TRUE(WaitFor([&] { return kesuxtest::WindowsNamed(x_, "Speichern unter").size() == 1; })) << HostLog();
  // The dialog opens with the name selected: what is typed replaces it.
  const fs::path saved = dir_ / "display" / "Gerettet.csx";
  ASSERT_TRUE(server_->Xdotool({"type", "--delay", "0", saved.string()}));
  ASSERT_TRUE(server_->Xdotool({"key", "Return"}));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(saved); })) << HostLog() << Listing();
  EXPECT_NE(0u, WaitForWindow("Gerettet.csx - DlgKesu"));
  EXPECT_NEAR(3.25, WallHeight(saved), 1e-9);
  EXPECT_EQ(before, Sum(shown));
  Close(frame);
  EXPECT_EQ(0, WaitForExit()) << HostLog();
}

}  // namespace

// A desk of 1000 x 650 leaves the preview's tabs no room for all four: the
// arrows at the right end of its strip scroll them, clicked on the display
// as on the same desk headless, until "Ergebnis Ausgabe" shows whole and
// its click turns the preview to the result.
TEST_F(DeskTest, AtANarrowDeskThePreviewsArrowsBringEveryTabInReach) {
  if (!StartServer()) GTEST_SKIP() << "Xvfb and xdotool are needed (./kesu.sh deps installs them)";
  HeadlessDesk headless;
  const Window frame = OpenBoth(headless);
  ASSERT_NE(0u, frame) << HostLog();
  ResizeBoth(frame, headless, SIZE{1000, 650});
  if (HasFatalFailure()) return;

  const HWND preview = headless.desk().Preview();
  const HWND tabs = GetDlgItem(preview, kPreviewTab);
  ASSERT_NE(nullptr, tabs);
  const HWND arrows = FindWindowExA(tabs, nullptr, UPDOWN_CLASSA, nullptr);
  ASSERT_TRUE(arrows != nullptr && IsWindowVisible(arrows)) << "no arrows beside the preview's cut tabs";
  ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(), preview,
                        "narrow-preview-tabs");
  Snapshot("desktop-narrow-preview-tabs.png");
  // What shows of a tab's header on the screen, left of the arrows (the
  // strip may be narrower than a header), and whether that is its start
  // and enough to be clicked.
  auto header = [&](int index) {
    RECT r{};
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
    r.right = std::min(r.right, ScreenRect(arrows).left);
    return r;
  };
  auto inView = [&](int index) {
    const RECT r = header(index);
    return r.left >= ScreenRect(tabs).left && r.right - r.left >= 20;
  };
  const int result = 3;
  ASSERT_FALSE(inView(result));
  for (int click = 0; click < 4 && !inView(result); ++click) {
    const RECT a = ScreenRect(arrows);
    const std::vector<Step> right = {{Step::Click, POINT{a.right - 4, (a.top + a.bottom) / 2}, ""}};
    OnDisplay(right);
    Headless(right);
  }
  ASSERT_TRUE(inView(result)) << "the arrows do not bring \"Ergebnis Ausgabe\" into view";
  ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(), preview,
                        "narrow-preview-scrolled");
  Snapshot("desktop-narrow-preview-scrolled.png");
  const std::vector<Step> choose = {{Step::Click, Centre(header(result)), ""}};
  OnDisplay(choose);
  Headless(choose);
  EXPECT_EQ(result, SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
  ExpectShownAsRendered([this](const RECT& r) { return SettledScreen(r); }, headless.desk().Frame(), preview,
                        "narrow-preview-result");
  Snapshot("desktop-narrow-preview-result.png");
}
