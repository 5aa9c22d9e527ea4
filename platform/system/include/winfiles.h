// Files and folders under their Windows names. Every path argument may be in
// Windows form (backslashes, a drive letter, any case; see kesupath.h) or a
// native path. Paths handed back (current folder, full paths, the temporary
// folder, module file names) are in Windows form: "C:\home\me\x.txt".
//
// Drives: this system has one drive, "C:", whose root is the file system's
// root. Drive queries answer for "C:" (also given as "\" or with no root);
// any other letter is a drive that does not exist.
//
// Attributes: folders are FILE_ATTRIBUTE_DIRECTORY, plain files
// FILE_ATTRIBUTE_ARCHIVE, plus FILE_ATTRIBUTE_READONLY for a file nobody may
// write and FILE_ATTRIBUTE_HIDDEN for a name that starts with a dot.
//
// Failures return FALSE, INVALID_HANDLE_VALUE, INVALID_FILE_ATTRIBUTES or 0 and
// set the thread's last error (GetLastError) to the platform's code.
#pragma once

#include "winbase.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#ifndef _MAX_PATH
#define _MAX_PATH 260
#endif
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATA;

// Directory search. The pattern's last component may hold "*" and "?", matched
// without regard to case ("*.*" matches every name); "." and ".." are listed
// like any other entry. Entries come sorted by name without regard to case.
// No match: INVALID_HANDLE_VALUE and ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND
// when the folder is missing).
HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
BOOL FindNextFileA(HANDLE search, LPWIN32_FIND_DATAA data);  // end: ERROR_NO_MORE_FILES
BOOL FindClose(HANDLE search);
inline HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) { return FindFirstFileA(pattern, data); }
inline BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data) { return FindNextFileA(search, data); }

DWORD GetFileAttributesA(LPCSTR path);
// Only FILE_ATTRIBUTE_READONLY changes anything (the write permissions).
BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);
inline DWORD GetFileAttributes(LPCSTR path) { return GetFileAttributesA(path); }
inline BOOL SetFileAttributes(LPCSTR path, DWORD attributes) { return SetFileAttributesA(path, attributes); }

// Copies content, permissions and times. The target is replaced whole or not
// at all; a read-only target is refused (ERROR_ACCESS_DENIED).
BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
// Renames a file or folder; the target must not exist (ERROR_ALREADY_EXISTS),
// but a change of case only is allowed. Files move across file systems too.
BOOL MoveFileA(LPCSTR existing, LPCSTR target);
// A read-only file is refused (ERROR_ACCESS_DENIED), as is a folder.
BOOL DeleteFileA(LPCSTR path);
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryA(LPCSTR path);
inline BOOL CopyFile(LPCSTR existing, LPCSTR target, BOOL failIfExists) { return CopyFileA(existing, target, failIfExists); }
inline BOOL MoveFile(LPCSTR existing, LPCSTR target) { return MoveFileA(existing, target); }
inline BOOL DeleteFile(LPCSTR path) { return DeleteFileA(path); }
inline BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES security) { return CreateDirectoryA(path, security); }
inline BOOL RemoveDirectory(LPCSTR path) { return RemoveDirectoryA(path); }

// Buffer functions: the length of the text on success; when the buffer is
// too small, the size needed including the terminating zero; 0 on failure.
DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR path);  // a bare drive ("C:") keeps the folder
// The temporary folder ($TMPDIR or /tmp) with a trailing backslash.
DWORD GetTempPathA(DWORD size, LPSTR buffer);
// The Windows folder, where programs keep their own ".ini" files. Here it is
// a folder of the user's settings, beside the registry store and so as
// writable as it: "<KESU_REGISTRY>\windows" when KESU_REGISTRY is set (tests
// keep it in their own folder), else "kesu\windows" in $XDG_CONFIG_HOME
// (default ~/.config). It is created when it does not exist yet. The path
// has no trailing backslash.
// The length of the path, or, when `size` is too small, the size needed
// including the terminating zero (the buffer is then left alone).
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
// "<folder>\<prefix, 3 characters><hex number>.TMP" into `buffer` (MAX_PATH
// bytes). With `unique` 0 a new empty file of a name not used yet is created
// and its number returned; otherwise the name is only composed.
UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer);
inline DWORD GetFullPathName(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart) { return GetFullPathNameA(path, size, buffer, filePart); }
inline DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) { return GetCurrentDirectoryA(size, buffer); }
inline BOOL SetCurrentDirectory(LPCSTR path) { return SetCurrentDirectoryA(path); }
inline DWORD GetTempPath(DWORD size, LPSTR buffer) { return GetTempPathA(size, buffer); }
inline UINT GetWindowsDirectory(LPSTR buffer, UINT size) { return GetWindowsDirectoryA(buffer, size); }
inline UINT GetTempFileName(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer) { return GetTempFileNameA(folder, prefix, unique, buffer); }

// The file of a module: NULL is the program's executable, a handle of
// LoadLibraryA or GetModuleHandleExA its shared library. A buffer that is too
// small receives the cut name; the result is then `size` and the last error
// ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
inline DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) { return GetModuleFileNameA(module, buffer, size); }

// Drives and volumes (one drive, "C:"; see above). Sizes come from statvfs of
// the folder given (or of the root).
#define DRIVE_UNKNOWN 0u
#define DRIVE_NO_ROOT_DIR 1u
#define DRIVE_REMOVABLE 2u
#define DRIVE_FIXED 3u
#define DRIVE_REMOTE 4u
#define DRIVE_CDROM 5u
#define DRIVE_RAMDISK 6u
UINT GetDriveTypeA(LPCSTR root);
BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector,
                       LPDWORD freeClusters, LPDWORD totalClusters);
BOOL GetDiskFreeSpaceExA(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                         PULARGE_INTEGER totalFree);
// The volume of "C:\": no label, the file system's id as serial number, its
// longest name, FILE_CASE_PRESERVED_NAMES (and FILE_READ_ONLY_VOLUME when it
// is mounted read-only) and its type name ("ext4", "tmpfs", ...).
#define FILE_CASE_SENSITIVE_SEARCH 0x00000001u
#define FILE_CASE_PRESERVED_NAMES 0x00000002u
#define FILE_READ_ONLY_VOLUME 0x00080000u
BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize);
inline UINT GetDriveType(LPCSTR root) { return GetDriveTypeA(root); }
inline BOOL GetDiskFreeSpace(LPCSTR root, LPDWORD spc, LPDWORD bps, LPDWORD freeC, LPDWORD totalC) { return GetDiskFreeSpaceA(root, spc, bps, freeC, totalC); }
inline BOOL GetDiskFreeSpaceEx(LPCSTR folder, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total, PULARGE_INTEGER totalFree) { return GetDiskFreeSpaceExA(folder, freeToCaller, total, totalFree); }
inline BOOL GetVolumeInformation(LPCSTR root, LPSTR name, DWORD nameSize, LPDWORD serial, LPDWORD maxLen, LPDWORD flags, LPSTR fsName, DWORD fsNameSize) { return GetVolumeInformationA(root, name, nameSize, serial, maxLen, flags, fsName, fsNameSize); }

// Critical-error boxes never appear here; the mode is only kept and returned.
#define SEM_FAILCRITICALERRORS 0x0001u
#define SEM_NOGPFAULTERRORBOX 0x0002u
#define SEM_NOOPENFILEERRORBOX 0x8000u
UINT SetErrorMode(UINT mode);

// Run-time library path helpers. _splitpath writes into buffers of _MAX_DRIVE,
// _MAX_DIR, _MAX_FNAME and _MAX_EXT bytes (any may be NULL); a longer part is
// cut to its buffer. _makepath writes at most _MAX_PATH bytes.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
// 0, or -1 with errno (EEXIST, ENOENT, ...).
int _mkdir(const char* path);
// Drive numbers 1 = A:, 3 = C:. Only drive 3 exists.
int _chdrive(int drive);
int _getdrive();
