// The preview's calls into its controls and the calculation run guarded: a
// control that raises must not take the preview or the host with it. One
// log line, and the page stays usable.
#pragma once

#include <exception>

#include "afx.h"
#include "winhost.h"

template <class Handler>
void RunPreviewGuarded(const char* what, Handler handler) {
  try {
    handler();
  } catch (CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    KesuWindowLog("preview: %s aborted: %s", what, text);
  } catch (const std::exception& e) {
    KesuWindowLog("preview: %s aborted: %s", what, e.what());
  }
}
