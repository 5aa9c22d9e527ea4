// What the host program and the tests need of the window system beyond the
// window API itself: the clock that timers run on, the message pump, the
// headless modal loop and its hook, popup-menu choices, simulated input, the
// log, and the seams where the drawing library and the class library plug in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "winuser.h"

// ---------------------------------------------------------------------------
// Clock. Timers and message times run on this clock (milliseconds). It follows
// the real monotonic time until a test advances it; from then on it moves only
// when advanced.
DWORD KesuGetClock();
void KesuAdvanceClock(DWORD milliseconds);

// ---------------------------------------------------------------------------
// Message pump. Processes every message that is waiting now (posted and input
// messages, WM_PAINT, due timers) the way a message loop does: the
// pre-translate hook (or IsDialogMessage for the dialog the message is for),
// then TranslateMessage and DispatchMessage. Returns the number of messages
// processed. A pump that finds more than `limit` messages in a row stops and
// logs it, so that a message that keeps posting itself cannot hang a run.
int KesuPumpMessages(int limit = 100000);

// Processes one message through the pre-translate hook, TranslateMessage and
// DispatchMessage (what KesuPumpMessages does with each message).
void KesuProcessMessage(MSG* msg);

// The class library installs this hook: it returns TRUE when it handled the
// message itself (pre-translation, dialog keys).
using KesuPreTranslateHook = BOOL (*)(MSG* msg);
KesuPreTranslateHook KesuSetPreTranslateHook(KesuPreTranslateHook hook);

// ---------------------------------------------------------------------------
// Modal dialogs. A modal loop never blocks: it shows the dialog, processes its
// start-up messages, then calls the modal hook with the dialog, which may work
// its controls (messages, simulated input) and end it. A dialog that is still
// open after the hook (or without a hook) is ended with IDCANCEL, and the log
// says so.
using KesuModalHook = std::function<void(HWND dialog)>;
// Installs `hook` (an empty function removes it) and returns the previous one.
KesuModalHook KesuSetModalHook(KesuModalHook hook);

// Installs a hook while it lives and restores the previous one afterwards.
class KesuScopedModalHook {
 public:
  explicit KesuScopedModalHook(KesuModalHook hook) : previous_(KesuSetModalHook(std::move(hook))) {}
  ~KesuScopedModalHook() { KesuSetModalHook(std::move(previous_)); }
  KesuScopedModalHook(const KesuScopedModalHook&) = delete;
  KesuScopedModalHook& operator=(const KesuScopedModalHook&) = delete;

 private:
  KesuModalHook previous_;
};

// Runs the modal loop for a dialog window that exists already (hidden or
// shown): shows it, processes messages, calls the hook, falls back to
// IDCANCEL. `ended` tells whether the dialog has been ended (EndDialog or the
// class library's own flag); `end` ends it with a result. Returns when the
// dialog has ended or its window is gone.
void KesuRunModalLoop(HWND dialog, const std::function<bool()>& ended, const std::function<void(INT_PTR)>& end);

// The number of modal loops running now (nested dialogs count each).
int KesuModalDepth();

// The resource id of the template a dialog was created from (0 when it was
// made from a named or an in-memory template).
UINT KesuGetDialogTemplateId(HWND dialog);

// ---------------------------------------------------------------------------
// Popup menus. TrackPopupMenu asks the menu hook which command the user
// chooses (0 = the menu is dismissed). Without a hook every menu is dismissed.
struct KesuMenuChoice {
  HMENU menu;   // the menu that is tracked
  HWND owner;   // its owner window
  POINT point;  // where it opens, screen coordinates
  // The window that shows the menu while the hook chooses (a picture of the
  // screen shows it); null when no popup-menu window class ("#32768") is
  // registered.
  HWND window = nullptr;
};
using KesuMenuHook = std::function<UINT(const KesuMenuChoice& choice)>;
KesuMenuHook KesuSetMenuHook(KesuMenuHook hook);
// The command id of the first enabled item (searching submenus) whose text
// equals `text` (the "&" marks of the text are ignored), or 0.
UINT KesuFindMenuCommand(HMENU menu, const char* text);

// ---------------------------------------------------------------------------
// A display. Headless, nothing ever waits and modal dialogs and popup menus
// are answered by their hooks. A display backend that shows the windows on a
// screen installs its wait here; from then on message loops wait for real
// input, modal dialogs and popup menus run a nested loop until they end, and
// the modal hook and the menu hook are not asked.
//
// The wait presents what was painted, takes the display's input (which it
// feeds through the simulated input below, so that real and simulated input
// go one way) and returns once input came or `timeoutMs` passed (-1: no
// limit). It returns false when the display is gone.
using KesuDisplayWait = bool (*)(int timeoutMs);
// Installs `wait` (null: headless again) and returns the previous one.
KesuDisplayWait KesuSetDisplayWait(KesuDisplayWait wait);
BOOL KesuDisplayActive();
// The display's presenting alone (windows brought up to date and painted
// areas copied, no input taken): called when a modal dialog or a popup menu
// has ended, so that it leaves the screen before whatever its choice starts.
using KesuDisplayPresent = void (*)();
KesuDisplayPresent KesuSetDisplayPresent(KesuDisplayPresent present);
// A message loop on the display: processes the messages waiting, then waits
// for input or the next timer, until `done` says so. FALSE when it stopped
// for another reason: WM_QUIT was posted (it stays posted for the loop that
// owns it), the display is gone, or there is no display.
BOOL KesuRunDisplayLoop(const std::function<bool()>& done);
// The windows of other programs on the display, for EnumThreadWindows:
// `list` names the top-level windows the display shows for a process,
// `close` asks one of them to close, as its close box would.
struct KesuForeignWindow {
  unsigned long id = 0;  // the display's own name of the window
  std::string title;     // UTF-8
  RECT rect{};           // on the screen
};
struct KesuForeignWindows {
  std::vector<KesuForeignWindow> (*list)(unsigned long processId);
  void (*close)(unsigned long id);
};
// Installs `source` (null: none, as headless) and returns the previous one.
const KesuForeignWindows* KesuSetForeignWindows(const KesuForeignWindows* source);
// The popup-menu window that a menu tracked on the display shows (it takes
// the keys while it is open), or null; the window ends the menu with the
// command chosen (0: dismissed).
HWND KesuTrackedMenuWindow();
void KesuEndPopupMenu(UINT command);
// The size of the screen the system metrics and the work area report
// (1024 x 768 until a display or a test sets its own).
void KesuSetScreenSize(int width, int height);

// ---------------------------------------------------------------------------
// Simulated input, for tests and for the host. Every event goes the way real
// input goes: it is posted to the queue of the window under the point (hit
// testing with WM_NCHITTEST; the capture window takes all mouse input), or of
// the focus window for keys, with the key state kept up to date, and then the
// queue is pumped (KesuPumpMessages). Points given with a window are in its
// client coordinates.
#define KESU_LEFT 0
#define KESU_RIGHT 1
#define KESU_MIDDLE 2
#define KESU_SHIFT 0x1u
#define KESU_CONTROL 0x2u
#define KESU_ALT 0x4u

void KesuMouseMove(POINT screen);
void KesuMouseDown(POINT screen, int button = KESU_LEFT);
void KesuMouseUp(POINT screen, int button = KESU_LEFT);
// A click in `hwnd` at (x, y); x and y of -1 mean the centre of its client area.
void KesuClick(HWND hwnd, int x = -1, int y = -1, UINT modifiers = 0);
void KesuRightClick(HWND hwnd, int x = -1, int y = -1, UINT modifiers = 0);
void KesuDoubleClick(HWND hwnd, int x = -1, int y = -1, UINT modifiers = 0);
void KesuClickAt(POINT screen, int button = KESU_LEFT, UINT modifiers = 0);
// Presses the button at `from`, moves in `steps` steps to `to` and releases.
void KesuDrag(HWND hwnd, POINT from, POINT to, int steps = 4, int button = KESU_LEFT);
// A wheel turn of `delta` (120 per notch) over the point.
void KesuWheel(HWND hwnd, int x, int y, int delta, UINT modifiers = 0);
void KesuKeyDown(UINT virtualKey);
void KesuKeyUp(UINT virtualKey);
// Presses and releases a key, with the modifier keys held around it.
void KesuKeyPress(UINT virtualKey, UINT modifiers = 0);
// Types text at the focus window: each character as key down, WM_CHAR and key
// up; a character outside ASCII arrives as one WM_CHAR per UTF-8 byte.
void KesuTypeText(const char* text);
// Releases every key and button the simulation holds down.
void KesuResetInput();

// ---------------------------------------------------------------------------
// The drawing library's seam. It owns device contexts, brushes and fonts; the
// window system owns the windows and their invalid areas and asks these hooks
// when it needs a context or a brush. Any hook may be null.
struct KesuDrawingHooks {
  // A context for the client area (wholeWindow FALSE) or the whole window,
  // clipped to `clip` (client coordinates) when that is not null.
  HDC (*getDC)(HWND hwnd, BOOL wholeWindow, const RECT* clip);
  int (*releaseDC)(HWND hwnd, HDC hdc);
  // Fills the client area (or the paint rectangle) with the brush.
  BOOL (*eraseBackground)(HWND hwnd, HDC hdc, HBRUSH brush);
  HBRUSH (*sysColorBrush)(int colorIndex);
  // The font of a dialog template (the dialog deletes it when it is
  // destroyed). The dialog units don't depend on it: they follow the
  // template's font name and size.
  HFONT (*createDialogFont)(const char* face, int pointSize, int weight, BOOL italic);
  void (*deleteFont)(HFONT font);
  HWND (*windowFromDC)(HDC hdc);
  // SystemParametersInfoA's answers that need the drawing types
  // (SPI_GETNONCLIENTMETRICS, SPI_GETICONTITLELOGFONT); FALSE for others.
  BOOL (*systemParameters)(UINT action, UINT param, PVOID data);
  // DestroyIcon of an icon the drawing library made; FALSE when the icon is
  // not one of its own.
  BOOL (*destroyIcon)(HICON icon);
};
void KesuSetDrawingHooks(const KesuDrawingHooks* hooks);
const KesuDrawingHooks* KesuGetDrawingHooks();

// ---------------------------------------------------------------------------
// The class library's seam: called for every new window after its object
// exists and before WM_NCCREATE (the place to attach a window object and
// subclass it), and after a window is gone (after WM_NCDESTROY).
using KesuCreateHook = void (*)(HWND hwnd, CREATESTRUCTA* create);
KesuCreateHook KesuSetCreateHook(KesuCreateHook hook);
using KesuFreedHook = void (*)(HWND hwnd);
KesuFreedHook KesuSetFreedHook(KesuFreedHook hook);

// The class library's tooltips of a window (CWnd::EnableToolTips): the
// controls library installs the relay that owns the tooltip controls. While a
// window of the class library has its tooltips on, every mouse message for it
// or for one of its descendants goes to the relay with that window as
// `owner` before it is dispatched; the relay shows the text the owner gives
// for the child control under the mouse (TTN_NEEDTEXT). A null `msg` tells
// that the owner turned its tooltips off.
using KesuToolTipRelay = void (*)(HWND owner, const MSG* msg);
KesuToolTipRelay KesuSetToolTipRelay(KesuToolTipRelay relay);

// ---------------------------------------------------------------------------
// Controls known by a class identifier (a "{...}" class name in a dialog
// template, or CWnd::CreateControl): they are windows of a registered window
// class. The drawing controls register theirs here.
void KesuRegisterControlClsid(const char* clsid, const char* windowClass);
// The window class of a class identifier ("{...}", case-insensitive), or
// nullptr.
const char* KesuControlClassOf(const char* clsid);

// ---------------------------------------------------------------------------
// Log. The window system writes what a user would not see but a developer
// wants to know (dialogs ended headless, unknown window classes, stuck
// pumps) to standard error, or to the sink installed here.
using KesuWindowLogSink = std::function<void(const std::string& line)>;
KesuWindowLogSink KesuSetWindowLogSink(KesuWindowLogSink sink);
void KesuWindowLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------------------
// Inspection and test support.
// TRUE when the window was made from a dialog template whose class was not
// registered (it is a plain window that keeps the class name).
BOOL KesuIsPlaceholderWindow(HWND hwnd);
// The number of live windows, and of posted messages waiting.
int KesuWindowCount();
int KesuPendingMessageCount();
// Destroys every window, drops waiting messages and timers, releases focus,
// capture and keys: a clean state between tests. Hooks stay installed.
void KesuResetWindowSystem();
