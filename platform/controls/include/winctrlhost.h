// What the host program and the tests need of the controls library beyond
// the control API itself.
#pragma once

#include "winhost.h"

// Registers the standard and common control classes. The library does it
// when it is loaded; calling it again does nothing more.
void KesuRegisterStandardControls();

// The command id of the enabled menu item at a path of item texts joined
// with backslashes ("Ansicht\\Bemaßung"; the "&" marks and the shortcut text
// after a tab do not count), or 0. A menu hook can choose by it.
UINT KesuFindMenuPath(HMENU menu, const char* path);
