// Writing a file whole or not at all: the one way every part of the system
// replaces a file it produces (documents, reports, pictures, protocols,
// settings, the registry store).
//
// The content goes into a new file of its own beside the target, under a
// short hidden name of its own (so that a target whose name is as long as
// the file system allows can still be written, and two programs writing the
// same file never share it), created exclusively and never through a link.
// It is flushed to the disk and then renamed over the target, so that the
// target is always the old file or the new one, whole. A failure removes the
// temporary and leaves the target as it was.
//
// A target that is there and write-protected is not replaced: neither its
// mode gives anybody the right to write it (as for root, too) nor this user
// may write it. A replaced file keeps its permissions (and, where the
// program may set them, its owner); a new one gets the usual ones (0666
// less the umask). A target that is a link is replaced by the file; the
// file the link points to is never written.
//
// Paths are native (KesuToNativePath).
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// The result when the target is write-protected; any other non-zero result
// is the errno of what failed.
constexpr int KESU_WRITE_PROTECTED = -1;

// Writes `bytes` as the file `native`: 0, KESU_WRITE_PROTECTED or an errno.
int KesuWriteFile(const std::string& native, std::string_view bytes);

// As KesuWriteFile, with `fill` writing the content into the open
// descriptor of the temporary (and answering 0 or an errno).
int KesuWriteFileWith(const std::string& native, const std::function<int(int fd)>& fill);

// As KesuWriteFile, with `fill` printing into a stream of the temporary.
int KesuWriteFileStdio(const std::string& native, const std::function<void(FILE* file)>& fill);

// `text` as a text file of the Windows form has it (as CStdioFile writes it
// in text mode): every line end that is a bare "\n" becomes "\r\n".
std::string KesuWindowsText(std::string_view text);

// Writes all `size` bytes to `fd`, again after an interruption: 0 or errno.
int KesuWriteAll(int fd, const void* data, size_t size);

// Why a write failed, for a message: "die Datei ist schreibgeschützt" or the
// system's text of the errno.
std::string KesuWriteErrorText(int error);

// Whether the file `native` is there and write-protected, as above.
bool KesuIsWriteProtected(const std::string& native);

// Makes a write beyond the file-size limit fail with EFBIG (and so be
// reported) instead of ending the program with SIGXFSZ. Leaves a handler
// the program installed itself alone. KesuWriteFile calls it; programs call
// it at their start so that every other write is covered as well.
void KesuIgnoreFileSizeSignal();
