/*
 * Runs one editing session on the X display, from opening the display to closing it. Message boxes
 * are routed to the display, the module is loaded, and a desk is created and driven by the display
 * loop until it reports itself closed. The desk is also kept in g_editing, since the display-lost
 * handler takes no argument.
 */
#include "Edit.h"

#include <algorithm>
#include <cstdio>

#include "Desk.h"
#include "kesudisplay.h"
#include "msgbox.h"
#include "winhost.h"

namespace kesuhost {

namespace {

Desk* g_editing = nullptr;

// The display broke: what the person changed goes to a recovery file before
// the process ends.
void DisplayLost() {
  std::string recovery = g_editing ? g_editing->SaveRecovery() : std::string();
  std::fprintf(stderr, "kesuhost: the display is gone%s%s\n", recovery.empty() ? "" : "; the changes are saved in ",
               recovery.c_str());
  std::fflush(stderr);
  // _Exit runs no destructors or exit handlers, so the desk's windows are not torn down on a
  // display that is gone.
  std::_Exit(kDisplayGone);
}

}  // namespace

int Edit(const std::string& file) {
  std::string error;
  if (!KesuOpenDisplay(nullptr, &error)) {
    Fail(error + "; kesuhost edit shows the dialogs on an X display");
    return kNoDisplay;
  }
  KesuMessageBoxSink previousSink = KesuSetMessageBoxSink(KesuDisplayMessageBox);
  int status = 0;
  {
    // This block destroys the desk first and then unloads the module, both while the display is
    // still open.
    Module module;
    if (!module.Load()) {
      KesuSetMessageBoxSink(previousSink);
      KesuCloseDisplay();
      return 1;
    }
    Desk desk(module);
    SIZE screen{Desk::kWidth, Desk::kHeight};
    KesuDisplayScreenSize(&screen);
    if (!desk.Create(std::min<int>(Desk::kWidth, screen.cx), std::min<int>(Desk::kHeight, screen.cy))) {
      Fail("the module made no input dialog");
      status = 1;
    } else {
      g_editing = &desk;
      KesuSetDisplayLostHandler(DisplayLost);
      desk.Open(file);
      KesuRunDisplayLoop([&desk] { return desk.Closed(); });
      // Unhooked before the pointer is cleared and the desk destroyed, so a later loss cannot
      // reach it.
      KesuSetDisplayLostHandler(nullptr);
      g_editing = nullptr;
    }
  }
  KesuSetMessageBoxSink(previousSink);
  KesuCloseDisplay();
  return status;
}

}  // namespace kesuhost
