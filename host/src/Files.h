// What the host's commands and its desk share about the files they write:
// which file or folder must not be written, the system's reason when a write
// failed, and a copy that replaces its target only whole.
#pragma once

#include <string>

namespace kesuhost {

// Whether the file or folder at `path` must not be written: one without any
// write permission bit (its owner protected it: that holds for the superuser
// too, whom the system lets write anything), one this user may not write,
// or one on a read-only file system. FALSE when there is nothing at `path`.
// The programs write through a new file renamed over the old one, which the
// folder's permission alone would allow: the file and its folder are both
// checked.
bool WriteProtected(const std::string& path);

// The system's reason for the failure `error` (an errno value) as a German
// system says it ("Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
// "" for 0.
std::string SystemReason(int error);

// Copies the file `source` to `target` through a new file beside the target
// (never following a link put there) that is renamed over it once it is
// whole: a failure, such as a full disk, leaves an earlier `target` as it
// was and nothing else behind. The copy keeps the permissions of the file it
// replaces, else it gets those of a new file. 0, or the errno value of the
// failure.
int CopyWhole(const std::string& source, const std::string& target);

}  // namespace kesuhost
