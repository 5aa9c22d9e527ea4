// What the host program and the tests need of the controls library beyond
// the control API itself.
#pragma once

#include "winhost.h"

// Registers the standard and common control classes. The library does it
// when it is loaded; calling it again does nothing more.
void KesuRegisterStandardControls();
