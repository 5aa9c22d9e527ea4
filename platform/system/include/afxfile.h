// The class library's files: CFile (a file of the operating system),
// CStdioFile (buffered, with text lines), CMemFile (a file in memory),
// CFileFind (directory search) and CFileStatus. File names may be in Windows
// form (see kesupath.h). Failures throw CFileException* with its cause, the
// operating system's error number and the file's name, except where a
// function says it answers FALSE.
#pragma once

#include <cstdio>
#include <string>

#include "afx.h"
#include "winfiles.h"

struct CFileStatus {
  CTime m_ctime;        // creation
  CTime m_mtime;        // last modification
  CTime m_atime;        // last access
  ULONGLONG m_size;     // bytes
  BYTE m_attribute;     // low byte of the FILE_ATTRIBUTE_* bits
  BYTE m_padding;
  char m_szFullName[_MAX_PATH];  // full path in Windows form
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  // Open flags. Sharing: shareExclusive and shareDenyRead take an exclusive
  // lock on the file, shareDenyWrite an exclusive lock when writing and a
  // shared one when reading, so two CFiles that deny each other's access
  // (in this process or another) meet CFileException::sharingViolation.
  // shareDenyNone and shareCompat take no lock.
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
  static const HANDLE hFileNull;

  CFile();
  // Opens the file; throws CFileException* when it can't.
  CFile(LPCSTR fileName, UINT openFlags);
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // FALSE on failure; `error` (when given) receives the cause.
  virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG newLength);
  virtual void Flush();
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();

  // Name as given to Open, its last component, and the name without
  // extension.
  virtual CString GetFilePath() const { return m_strFileName; }
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual void SetFilePath(LPCSTR path) { m_strFileName = path; }

  BOOL GetStatus(CFileStatus& status) const;
  // FALSE when the file or folder does not exist; never throws.
  static BOOL GetStatus(LPCSTR fileName, CFileStatus& status);
  // Sets the read-only attribute and, when not 0, the modification and access
  // times; throws CFileException* on failure.
  static void SetStatus(LPCSTR fileName, const CFileStatus& status);
  static void Rename(LPCSTR oldName, LPCSTR newName);
  static void Remove(LPCSTR fileName);

  // HANDLE of the open file; hFileNull when none is open.
  HANDLE m_hFile;

 protected:
  // The operating system's descriptor; -1 when closed.
  int m_fd = -1;
  BOOL m_bCloseOnDelete = FALSE;
  UINT m_openFlags = 0;
  CString m_strFileName;
  std::string m_nativeName;

  [[noreturn]] void ThrowErrno(int err) const;
};

// Buffered file with text lines. In text mode (the default; typeBinary turns
// it off) WriteString writes each "\n" as CR LF, and ReadString reads lines
// that end in LF or CR LF alike.
class CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
 public:
  CStdioFile();
  explicit CStdioFile(FILE* openStream);
  CStdioFile(LPCSTR fileName, UINT openFlags);
  ~CStdioFile() override;

  BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  // The next line without its line end; FALSE at the end of the file.
  virtual BOOL ReadString(CString& line);
  // At most `max - 1` bytes of the next line, with its "\n" (a CR LF end
  // becomes "\n" in text mode); NULL at the end of the file.
  virtual LPSTR ReadString(LPSTR buffer, UINT max);
  virtual void WriteString(LPCSTR text);

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  ULONGLONG GetLength() const override;
  void SetLength(ULONGLONG newLength) override;
  void Flush() override;
  void Close() override;
  void Abort() override;

  FILE* m_pStream;

 private:
  bool m_text = true;
};

// A file in memory that grows by `growBytes` (or over a caller's buffer that
// does not grow when growBytes is 0).
class CMemFile : public CFile {
  DECLARE_DYNAMIC(CMemFile)
 public:
  explicit CMemFile(UINT growBytes = 1024);
  CMemFile(BYTE* buffer, UINT size, UINT growBytes = 0);
  ~CMemFile() override;

  void Attach(BYTE* buffer, UINT size, UINT growBytes = 0);
  // Hands the buffer to the caller (who frees it with free()) and empties the file.
  BYTE* Detach();

  BOOL Open(LPCSTR, UINT, CFileException* error = nullptr) override;
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override { return m_position; }
  ULONGLONG GetLength() const override { return m_fileSize; }
  void SetLength(ULONGLONG newLength) override;
  void Flush() override {}
  void Close() override;
  void Abort() override { Close(); }

 private:
  void Grow(size_t newSize);

  BYTE* m_buffer = nullptr;
  size_t m_bufferSize = 0;
  size_t m_fileSize = 0;
  size_t m_position = 0;
  UINT m_growBytes = 1024;
  bool m_autoDelete = true;
};

// Directory search: FindFile starts it, each FindNextFile moves to the next
// entry and answers FALSE when that entry is the last one; call it once
// before reading the first entry.
class CFileFind : public CObject {
  DECLARE_DYNAMIC(CFileFind)
 public:
  CFileFind();
  ~CFileFind() override;

  virtual BOOL FindFile(LPCSTR name = nullptr, DWORD unused = 0);
  virtual BOOL FindNextFile();
  void Close();

  ULONGLONG GetLength() const;
  virtual CString GetFileName() const;
  virtual CString GetFilePath() const;
  virtual CString GetFileTitle() const;
  virtual CString GetRoot() const;
  virtual BOOL GetLastWriteTime(CTime& time) const;
  virtual BOOL GetLastAccessTime(CTime& time) const;
  virtual BOOL GetCreationTime(CTime& time) const;
  virtual BOOL GetLastWriteTime(FILETIME* time) const;
  virtual BOOL GetLastAccessTime(FILETIME* time) const;
  virtual BOOL GetCreationTime(FILETIME* time) const;
  virtual BOOL IsDots() const;
  virtual BOOL MatchesMask(DWORD mask) const;
  BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
  BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
  BOOL IsCompressed() const { return FALSE; }
  BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
  BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
  BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
  BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
  BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

 private:
  HANDLE m_hFind = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAA m_found{};
  WIN32_FIND_DATAA m_next{};
  bool m_haveNext = false;
  bool m_haveFound = false;
  CString m_root;
};
