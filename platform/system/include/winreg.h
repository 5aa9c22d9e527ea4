// The registry: keys with typed values under the predefined root keys, kept
// in files.
//
// Where the store lives:
// - KESU_REGISTRY set: every root key is the file "<KESU_REGISTRY>/<root>.reg",
//   for instance ".../HKEY_CURRENT_USER.reg" (tests and CI point it at a
//   folder of their own, so they never touch a user's settings).
// - Otherwise HKEY_LOCAL_MACHINE is "<KESU_ROOT>/registry/HKEY_LOCAL_MACHINE.reg"
//   when KESU_ROOT is set and that folder can be written, and every other root
//   key (and HKEY_LOCAL_MACHINE in any other case) is
//   "<XDG_CONFIG_HOME, or ~/.config>/kesu/registry/<root>.reg".
// Reading never creates anything; the folder and file appear with the first
// change.
//
// The file is text: a line "KESU-REGISTRY 1", then one "[Key\Path]" section
// per key, each with its values, one a line:
//   "Name"=sz:"text"   "Path"=expand_sz:"%HOME%\x"   "List"=multi_sz:"a","bc"
//   "Count"=dword:0x0000000a   "Blob"=binary:0a0b0c   "Other"=hex(11):0100...
// (text in double quotes with \\ \" \n \r \t \xHH escapes; "" is the key's
// default value; "@class=" and "@time=" lines carry the key's class and last
// write time).
//
// Key and value names are matched without regard to case and keep the case
// they were created with. Sub keys enumerate in name order, values in the
// order they were created.
//
// Nothing is lost: every change locks the store (a ".lock" file beside it),
// reads the file again when another process changed it, applies the change,
// writes a temporary file and renames it over the old one. A reader always
// sees the latest complete file. A damaged store file is reported once on
// standard error, read as empty and left untouched until the next change,
// which first renames it to "<file>.damaged" (".damaged.1", ... when taken).
//
// Not supported, answering ERROR_NOT_SUPPORTED: key security
// (RegGetKeySecurity, RegSetKeySecurity) and change notification
// (RegNotifyChangeKeyValue). Remote registries: RegConnectRegistryA with
// another computer's name answers ERROR_BAD_NETPATH. RegReplaceKeyA takes
// effect at once, not at the next start. Volatile keys are stored like others.
#pragma once

#include "winbase.h"

typedef DWORD REGSAM;
typedef LONG LSTATUS;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))
#define HKEY_PERFORMANCE_DATA (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000004u)))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000005u)))
#define HKEY_DYN_DATA (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000006u)))

#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#ifndef DELETE
#define DELETE 0x00010000u
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000u
#endif
#define KEY_READ 0x00020019u
#define KEY_EXECUTE KEY_READ
#define KEY_WRITE 0x00020006u
#define KEY_ALL_ACCESS 0x000F003Fu

#define REG_OPTION_RESERVED 0x0000u
#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_OPTION_VOLATILE 0x0001u
#define REG_OPTION_CREATE_LINK 0x0002u
#define REG_OPTION_BACKUP_RESTORE 0x0004u
#define REG_CREATED_NEW_KEY 1u
#define REG_OPENED_EXISTING_KEY 2u

#define REG_WHOLE_HIVE_VOLATILE 0x0001u
#define REG_REFRESH_HIVE 0x0002u
#define REG_NO_LAZY_FLUSH 0x0004u
#define REG_FORCE_RESTORE 0x0008u

#define REG_NOTIFY_CHANGE_NAME 0x0001u
#define REG_NOTIFY_CHANGE_ATTRIBUTES 0x0002u
#define REG_NOTIFY_CHANGE_LAST_SET 0x0004u
#define REG_NOTIFY_CHANGE_SECURITY 0x0008u

#define OWNER_SECURITY_INFORMATION 0x00000001u
#define GROUP_SECURITY_INFORMATION 0x00000002u
#define DACL_SECURITY_INFORMATION 0x00000004u
#define SACL_SECURITY_INFORMATION 0x00000008u

// Every function returns ERROR_SUCCESS or the platform's error code
// (ERROR_FILE_NOT_FOUND for a missing key or value, ERROR_MORE_DATA for a
// buffer that is too small, ERROR_ACCESS_DENIED for a change through a key
// opened for reading, ERROR_INVALID_HANDLE for an unknown key handle,
// ERROR_KEY_DELETED for a handle whose key was deleted, ...).
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                     LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
// The key must have no sub keys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKeyA(HKEY key, LPCSTR subKey);
LONG RegDeleteValueA(HKEY key, LPCSTR valueName);
// `nameSize` and `classSize` count characters: the buffer's size on entry, the
// text's length (without the terminating zero) on return.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                   LPDWORD classSize, PFILETIME lastWriteTime);
LONG RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize);
LONG RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                      LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptorSize,
                      PFILETIME lastWriteTime);
// Every change is written at once; this only checks the handle.
LONG RegFlushKey(HKEY key);
// Local computer only (no name, "", or this computer's name with or without
// a leading "\\"): `result` is the predefined key itself.
LONG RegConnectRegistryA(LPCSTR machineName, HKEY key, PHKEY result);
// Hives: store files of the same format holding one key. RegLoadKeyA makes
// the file the sub key `subKey` of HKEY_LOCAL_MACHINE or HKEY_USERS (changes
// go to that file) until RegUnLoadKeyA; RegSaveKeyA writes a key with its sub
// keys to a new file; RegRestoreKeyA replaces a key's values and sub keys by
// a file's; RegReplaceKeyA replaces the file behind a loaded hive (or a root
// key), saving the old one as `oldFile`. A file that is not a store file
// gives ERROR_BADDB.
LONG RegLoadKeyA(HKEY key, LPCSTR subKey, LPCSTR file);
LONG RegUnLoadKeyA(HKEY key, LPCSTR subKey);
LONG RegSaveKeyA(HKEY key, LPCSTR file, LPSECURITY_ATTRIBUTES security);
LONG RegRestoreKeyA(HKEY key, LPCSTR file, DWORD flags);
LONG RegReplaceKeyA(HKEY key, LPCSTR subKey, LPCSTR newFile, LPCSTR oldFile);
LONG RegGetKeySecurity(HKEY key, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor,
                       LPDWORD descriptorSize);
LONG RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor);
LONG RegNotifyChangeKeyValue(HKEY key, BOOL watchSubtree, DWORD filter, HANDLE event, BOOL asynchronous);

inline LONG RegOpenKeyEx(HKEY k, LPCSTR s, DWORD o, REGSAM a, PHKEY r) { return RegOpenKeyExA(k, s, o, a, r); }
inline LONG RegCreateKeyEx(HKEY k, LPCSTR s, DWORD r, LPSTR c, DWORD o, REGSAM a, LPSECURITY_ATTRIBUTES sa, PHKEY res, LPDWORD d) { return RegCreateKeyExA(k, s, r, c, o, a, sa, res, d); }
inline LONG RegQueryValueEx(HKEY k, LPCSTR n, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD s) { return RegQueryValueExA(k, n, r, t, d, s); }
inline LONG RegSetValueEx(HKEY k, LPCSTR n, DWORD r, DWORD t, const BYTE* d, DWORD s) { return RegSetValueExA(k, n, r, t, d, s); }
inline LONG RegDeleteKey(HKEY k, LPCSTR s) { return RegDeleteKeyA(k, s); }
inline LONG RegDeleteValue(HKEY k, LPCSTR n) { return RegDeleteValueA(k, n); }
inline LONG RegEnumKeyEx(HKEY k, DWORD i, LPSTR n, LPDWORD ns, LPDWORD r, LPSTR c, LPDWORD cs, PFILETIME t) { return RegEnumKeyExA(k, i, n, ns, r, c, cs, t); }
inline LONG RegEnumValue(HKEY k, DWORD i, LPSTR n, LPDWORD ns, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD ds) { return RegEnumValueA(k, i, n, ns, r, t, d, ds); }
inline LONG RegQueryInfoKey(HKEY k, LPSTR c, LPDWORD cs, LPDWORD r, LPDWORD sk, LPDWORD msk, LPDWORD mc, LPDWORD v, LPDWORD mvn, LPDWORD mv, LPDWORD sd, PFILETIME t) { return RegQueryInfoKeyA(k, c, cs, r, sk, msk, mc, v, mvn, mv, sd, t); }
inline LONG RegConnectRegistry(LPCSTR m, HKEY k, PHKEY r) { return RegConnectRegistryA(m, k, r); }
inline LONG RegLoadKey(HKEY k, LPCSTR s, LPCSTR f) { return RegLoadKeyA(k, s, f); }
inline LONG RegUnLoadKey(HKEY k, LPCSTR s) { return RegUnLoadKeyA(k, s); }
inline LONG RegSaveKey(HKEY k, LPCSTR f, LPSECURITY_ATTRIBUTES sa) { return RegSaveKeyA(k, f, sa); }
inline LONG RegRestoreKey(HKEY k, LPCSTR f, DWORD fl) { return RegRestoreKeyA(k, f, fl); }
inline LONG RegReplaceKey(HKEY k, LPCSTR s, LPCSTR n, LPCSTR o) { return RegReplaceKeyA(k, s, n, o); }
