// Everything of the system library: files and folders, the class library's
// file classes, processes and the shell, library loading, the registry, the
// shell's special folders and the path translation.
#pragma once

#include "afxfile.h"
#include "kesupath.h"
#include "shlobj.h"
#include "winbase.h"
#include "winfiles.h"
#include "winlib.h"
#include "winproc.h"
#include "winreg.h"
