// The sketches' entry points run their drawing through this: a control
// call that raises aborts the sketch with one log line and leaves the
// control as it is, so that nothing escapes into the page or the host.
#pragma once

#include <exception>

#include "afx.h"
#include "winhost.h"

namespace kesu_drawings {

template <class Draw>
bool RunGuarded(const char* what, Draw draw) {
  try {
    draw();
    return true;
  } catch (CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    KesuWindowLog("%s aborted: %s", what, text);
  } catch (const std::exception& e) {
    KesuWindowLog("%s aborted: %s", what, e.what());
  }
  return false;
}

}  // namespace kesu_drawings
