// The module names files in Windows form: backslashes, sometimes a drive
// letter, and names whose case differs between places. These functions are
// the one place where such a name becomes a path of this operating system.
//
// - "\" and "/" are both separators.
// - A drive root ("C:\", any letter) is the file system's root "/".
// - Where the exact name does not exist, each component is matched against
//   the folder's entries without regard to case; components that match
//   nothing (a file about to be created) are kept as given.
#pragma once

#include <string>

// The native path for a path in Windows form (relative paths stay relative).
std::string KesuToNativePath(const char* windowsPath);
// The Windows form of a native path: "/a/b" becomes "C:\a\b".
std::string KesuToWindowsPath(const char* nativePath);
