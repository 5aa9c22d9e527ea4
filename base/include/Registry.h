// Access to the registry: connect to a root key, open or create one key at a
// time below it, read and write typed values, enumerate sub keys and values,
// and the hive and security operations of the platform.
//
// No exception leaves the class: every operation answers with a BOOL and
// keeps the platform's result code of the last operation (GetLastResult).
#pragma once

#include <cstring>

#include "afx.h"
#include "afxcoll.h"
#include "winreg.h"

// A registry failure with a message. The class keeps it for callers that
// report registry errors this way; CRegistry itself never throws.
class CRegistryException : public CException {
  DECLARE_DYNAMIC(CRegistryException)
 public:
  CRegistryException();
  explicit CRegistryException(LPCSTR message);
  // Copies the message, cut to maxChars - 1 characters; FALSE when empty.
  BOOL GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;

  CString m_strMessage;
};

class CRegistry : public CObject {
  DECLARE_DYNAMIC(CRegistry)
 public:
  CRegistry();
  ~CRegistry() override;
  CRegistry(const CRegistry&) = delete;
  CRegistry& operator=(const CRegistry&) = delete;

  // Closes the open key, then the root; TRUE when nothing was open.
  virtual BOOL Close();
  // Connects to `root`, locally when `computerName` is NULL. A computer name
  // is refused for HKEY_CLASSES_ROOT and HKEY_CURRENT_USER (result 6).
  virtual BOOL Connect(HKEY root, LPCSTR computerName = nullptr);
  virtual BOOL CreateKey(LPCSTR subKey, LPCSTR keyClass = nullptr, DWORD options = REG_OPTION_NON_VOLATILE,
                         REGSAM access = KEY_ALL_ACCESS, LPSECURITY_ATTRIBUTES security = nullptr,
                         LPDWORD disposition = nullptr);
  // A path without a backslash is deleted below the open key; otherwise its
  // parent is opened (which becomes the open key) and the last part deleted.
  virtual BOOL DeleteKey(LPCSTR path);
  virtual BOOL DeleteValue(LPCSTR name);
  virtual BOOL EnumKey(DWORD index, CString& name, CString& keyClass);
  virtual BOOL EnumValue(DWORD index, CString& name, LPDWORD type, LPBYTE data, LPDWORD size);
  virtual BOOL Flush();
  virtual BOOL GetBinary(LPCSTR name, CByteArray& bytes);
  virtual CString GetKeyClass() const;
  virtual CString GetMachineName() const;
  virtual BOOL GetDword(LPCSTR name, DWORD& value);
  virtual LONG GetLastResult() const;
  virtual CString GetKeyPath() const;
  virtual DWORD GetSubkeyCount() const;
  virtual DWORD GetValueCount() const;
  virtual CString GetRootName() const;
  virtual BOOL GetKeySecurity(SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor, LPDWORD size);
  // Reads a string value; on failure the output is emptied.
  virtual BOOL GetString(LPCSTR name, CString& value);
  virtual BOOL GetMultiString(LPCSTR name, CStringArray& values);
  virtual BOOL Get(LPCSTR name, CStringArray& values);
  virtual BOOL Get(LPCSTR name, CString& value);
  virtual BOOL Get(LPCSTR name, DWORD& value);
  virtual BOOL Get(LPCSTR name, CByteArray& bytes);
  virtual BOOL LoadHive(LPCSTR subKey, LPCSTR file);
  virtual BOOL WatchChanges(HANDLE event, DWORD filter, BOOL watchSubtree, BOOL asynchronous);
  // Closes the open key, opens `subKey` below the root and reads its key
  // information. Callers pass KEY_ALL_ACCESS (0xF003F) or KEY_READ (0x20019).
  virtual BOOL OpenKey(LPCSTR subKey, REGSAM access = KEY_ALL_ACCESS);
  virtual BOOL ReadKeyInfo();
  virtual BOOL ReadValue(LPCSTR name, LPDWORD type, LPBYTE data, LPDWORD size);
  virtual BOOL ReplaceHive(LPCSTR subKey, LPCSTR newFile, LPCSTR oldFile);
  virtual BOOL RestoreKey(LPCSTR file, DWORD flags);
  virtual BOOL SaveKey(LPCSTR file, LPSECURITY_ATTRIBUTES security = nullptr);
  virtual BOOL SetBinary(LPCSTR name, const CByteArray& bytes);
  virtual BOOL SetDword(LPCSTR name, DWORD value);
  virtual BOOL SetKeySecurity(SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor);
  // Writes a REG_SZ value with its terminating zero.
  virtual BOOL SetString(LPCSTR name, LPCSTR value);
  // Writes a REG_MULTI_SZ value: every string with its zero, then one more.
  virtual BOOL SetMultiString(LPCSTR name, const CStringArray& values);
  virtual BOOL WriteValue(LPCSTR name, DWORD type, const BYTE* data, DWORD size);
  virtual BOOL Set(LPCSTR name, const CString& value);
  virtual BOOL Set(LPCSTR name, const CStringArray& values);
  virtual BOOL Set(LPCSTR name, DWORD value);
  virtual BOOL Set(LPCSTR name, const CByteArray& bytes);
  virtual BOOL UnloadHive(LPCSTR subKey);

  // The text value, or `defaultValue` when it cannot be read.
  CString GetStringDefault(LPCSTR name, LPCSTR defaultValue);

  // Fixed-size records kept as REG_BINARY values. A getter answers its
  // default when the value is missing or its size differs from the record.
  RECT GetRect(LPCSTR name, const RECT& defaultValue);
  BOOL SetRect(LPCSTR name, const RECT& value);
  int GetInt(LPCSTR name, int defaultValue);
  BOOL SetInt(LPCSTR name, int value);
  LONG GetLong(LPCSTR name, LONG defaultValue);
  BOOL SetLong(LPCSTR name, LONG value);
  double GetDouble(LPCSTR name, double defaultValue);
  BOOL SetDouble(LPCSTR name, double value);
  // The 44-byte window-placement record of the window system.
  template <class PLACEMENT>
  PLACEMENT GetWindowPlacement(LPCSTR name, const PLACEMENT& defaultValue) {
    static_assert(sizeof(PLACEMENT) == 44, "a window placement is 44 bytes");
    PLACEMENT value;
    return GetBuffer(name, &value, sizeof value) ? value : defaultValue;
  }
  template <class PLACEMENT>
  BOOL SetWindowPlacement(LPCSTR name, const PLACEMENT& value) {
    static_assert(sizeof(PLACEMENT) == 44, "a window placement is 44 bytes");
    return SetBuffer(name, &value, sizeof value);
  }
  // `length` bytes into `buffer`; FALSE (buffer untouched) unless the stored
  // value has exactly that length.
  BOOL GetBuffer(LPCSTR name, void* buffer, DWORD length);
  BOOL SetBuffer(LPCSTR name, const void* buffer, DWORD length);

 protected:
  // Closes the open key (not the root) and forgets its information.
  void CloseOpenKey();
  void ResetKeyInfo();
  // Sets the last result and answers whether it is ERROR_SUCCESS.
  BOOL Result(LONG result);
  BOOL Missing();
  // Type and size of a value of the open key.
  BOOL QueryValue(LPCSTR name, DWORD& type, DWORD& size);

  HKEY m_hKey;
  HKEY m_hRootKey;
  LONG m_lLastResult;
  CString m_strKeyClass;
  CString m_strComputerName;
  CString m_strKeyPath;
  CString m_strRootName;
  DWORD m_dwSubKeys;
  DWORD m_dwValues;
  DWORD m_dwMaxSubKeyLength;
  DWORD m_dwMaxClassLength;
  DWORD m_dwMaxValueNameLength;
  DWORD m_dwMaxValueLength;
  DWORD m_dwSecurityDescriptorLength;
  FILETIME m_ftLastWriteTime;
};
