// The window system on an X display: every visible top-level window gets an
// X window that shows what the window system painted into its off-screen
// surface, and the display's mouse and keyboard become the same input the
// simulation delivers. Without a call to KesuOpenDisplay nothing changes:
// the windows stay headless (DISPLAY set in the environment alone does not
// switch the display on).
#pragma once

#include <string>

#include "msgbox.h"
#include "winuser.h"

// Opens the display `name` (null or "": $DISPLAY) and switches the window
// system to it: message loops wait on it, modal dialogs and popup menus run
// nested loops, message boxes (through KesuDisplayMessageBox) are dialogs on
// it, and the clipboard's text is the display's CLIPBOARD selection. FALSE
// with the reason in `error` when it cannot be opened.
BOOL KesuOpenDisplay(const char* name, std::string* error);
// Destroys the X windows, closes the connection and makes the window system
// headless again.
void KesuCloseDisplay();
BOOL KesuDisplayIsOpen();

// Called once when the connection to the display breaks (the server went
// away): the place to save what would be lost. The process ends afterwards
// with one line on standard error and exit code 4 unless the handler ends it.
using KesuDisplayLostHandler = void (*)();
KesuDisplayLostHandler KesuSetDisplayLostHandler(KesuDisplayLostHandler handler);

// A message box as a modal dialog on the display (caption, text, the buttons
// of its type with German captions, the default button focused); returns the
// id of the button chosen. Headless it answers with the default button.
int KesuDisplayMessageBox(const KesuMessageBox& box);

// The X window that shows a top-level window (0 when it has none), and
// whether it shows the client area only (windows with a caption, whose frame
// the window manager draws) or the whole window.
unsigned long KesuDisplayWindowOf(HWND top);
BOOL KesuDisplayShowsClientOnly(HWND top);

// The size of the display's screen in pixels; FALSE without a display.
BOOL KesuDisplayScreenSize(SIZE* size);

// Processes what the display sent and presents what was painted, without
// waiting: for a loop that waits elsewhere and for tests.
void KesuDisplayFlush();
