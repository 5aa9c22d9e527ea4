/*
 * Keeps a name-to-descriptor registry for runtime class checks and creation by name, and
 * implements the exception classes with their message texts. Register fills the map under a mutex
 * and FromName reads it; creation by name goes through FromName to the descriptor's factory. The
 * AfxThrow functions throw heap pointers, so a handler has to release what it catches with
 * Delete(). ReportError asks the exception for its text through GetErrorMessage before it falls
 * back to other wording.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "afx.h"

namespace {

// Built on first use and never destroyed, so registration works during static initialisation in
// whatever order, and lookups still work while other statics are torn down.
std::map<std::string, CRuntimeClass*>& Registry() {
  static auto* registry = new std::map<std::string, CRuntimeClass*>;
  return *registry;
}
std::mutex& RegistryMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// Copies `text` into a caller's buffer of `maxChars` bytes, cutting it short.
BOOL CopyMessage(const char* text, LPSTR buffer, UINT maxChars) {
  // A cut text still counts as success and stays terminated: with maxChars 5, "Out of memory."
  // becomes "Out " plus the zero.
  if (!buffer || maxChars == 0) return FALSE;
  std::snprintf(buffer, maxChars, "%s", text);
  return TRUE;
}

}  // namespace

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// Compares descriptor addresses, not names, on the way up the base chain. The walk starts at this
// class, so a class counts as derived from itself.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  if (!base) return FALSE;
  for (const CRuntimeClass* rc = this; rc; rc = rc->m_pfnGetBaseClass ? rc->m_pfnGetBaseClass() : nullptr)
    if (rc == base) return TRUE;
  return FALSE;
}

void CRuntimeClass::Register(CRuntimeClass* rc) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  // A second class with the same name replaces the first. The map keeps only the pointer, so rc
  // has to outlive later lookups.
  Registry()[rc->m_lpszClassName] = rc;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  // std::string can't be built from null, so this test has to come before find.
  if (!className) return nullptr;
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(className);
  return it == Registry().end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
  // FromName has released the mutex by the time the factory runs, so a constructor may look up
  // classes itself without deadlocking.
  CRuntimeClass* rc = FromName(className);
  return rc ? rc->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetThisClass() {
  // The null base pointer ends the walk in IsDerivedFrom.
  static CRuntimeClass rc = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
  return &rc;
}
CRuntimeClass* CObject::GetRuntimeClass() const { return CObject::GetThisClass(); }
static KesuRuntimeClassRegistrar kesu_runtime_class_CObject(CObject::GetThisClass());

BOOL CObject::IsKindOf(const CRuntimeClass* rc) const { return GetRuntimeClass()->IsDerivedFrom(rc); }

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  // Leaves an empty string along with FALSE, so a caller that prints the buffer anyway doesn't
  // read uninitialised bytes.
  if (buffer && maxChars) buffer[0] = '\0';
  return FALSE;
}

int CException::ReportError(UINT type, UINT messageId) const {
  char message[1024];
  // messageId counts only when the exception has no text of its own.
  if (GetErrorMessage(message, sizeof message)) return AfxMessageBox(message, type);
  const char* text = messageId ? KesuFindStringResource(messageId) : nullptr;
  return AfxMessageBox(text ? text : "An unspecified error occurred.", type);
}

BOOL CMemoryException::GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  return CopyMessage("Out of memory.", buffer, maxChars);
}

BOOL CInvalidArgException::GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  return CopyMessage("Invalid argument.", buffer, maxChars);
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  return CopyMessage("The operation is not supported.", buffer, maxChars);
}

BOOL CResourceException::GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  return CopyMessage("A required resource was unavailable.", buffer, maxChars);
}

CFileException::CFileException(int cause, LONG osError, LPCSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : "") {}

BOOL CFileException::GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext) const {
  // Indexed by the cause, so the order has to follow the cause enum. Entries are sentence pieces:
  // some go before the file name, some after it.
  static const char* const kCauses[] = {
      "No error occurred.",
      "An unspecified error occurred",
      "was not found.",
      "contains an invalid path.",
      "could not be opened because there are too many open files.",
      "Access to %s was denied.",
      "An invalid file handle was associated with",
      "could not be removed because it is the current directory.",
      "could not be created because the directory is full.",
      "Seek failed on",
      "A hardware I/O error was reported while accessing",
      "A sharing violation occurred while accessing",
      "A locking violation occurred while accessing",
      "Disk full while accessing",
      "An attempt was made to access beyond the end of",
  };
  if (helpContext) *helpContext = 0;
  if (!buffer || maxChars == 0) return FALSE;
  // An unknown cause becomes genericException, which keeps the index inside the table.
  int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
  const char* name = m_strFileName.IsEmpty() ? "an unnamed file" : static_cast<const char*>(m_strFileName);
  // The name's place depends on the cause: for a.txt, fileNotFound gives "a.txt was not found."
  // and diskFull gives "Disk full while accessing a.txt."
  if (cause == accessDenied)
    std::snprintf(buffer, maxChars, "Access to %s was denied.", name);
  else if (cause == none)
    std::snprintf(buffer, maxChars, "%s", kCauses[cause]);
  else if (cause == fileNotFound || cause == badPath || cause == tooManyOpenFiles || cause == removeCurrentDir ||
           cause == directoryFull)
    std::snprintf(buffer, maxChars, "%s %s", name, kCauses[cause]);
  else
    std::snprintf(buffer, maxChars, "%s %s.", kCauses[cause], name);
  return TRUE;
}

// Several errno values share a cause, so the result can't be turned back into errno. EINVAL counts
// as badSeek; lseek reports it for a negative target offset.
int CFileException::ErrnoToCause(int e) {
  switch (e) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    default: return genericException;
  }
}

void AfxThrowMemoryException() { throw new CMemoryException(); }
void AfxThrowInvalidArgException() { throw new CInvalidArgException(); }
void AfxThrowNotSupportedException() { throw new CNotSupportedException(); }
void AfxThrowResourceException() { throw new CResourceException(); }
void AfxThrowUserException() { throw new CUserException(); }
void AfxThrowFileException(int cause, LONG osError, LPCSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}
