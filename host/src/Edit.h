// kesuhost edit: the module's dialogs on the X display for a person.
#pragma once

#include <string>

namespace kesuhost {

// Exit codes of the edit command beyond the host's own.
constexpr int kDisplayGone = 4;  // the display went away while editing
constexpr int kNoDisplay = 5;    // no display could be opened

// Opens the desk on the display with the position `file` (a new position
// when empty) and runs until the person closes it.
int Edit(const std::string& file);

}  // namespace kesuhost
