// Runtime classes, the object base and the exception classes. Exceptions are
// thrown as pointers, as callers expect: `catch (CException* e) { e->Delete(); }`.
#pragma once

#include "wintypes.h"

// Gives classes an identity at run time, by which objects can be tested, looked up by name and
// created, and builds the exception hierarchy on it. A class that uses the macros owns one static
// CRuntimeClass, which reaches its base's record through a function pointer. A file-scope
// registrar hands that record to CRuntimeClass::Register during static initialisation. A DECLARE
// macro inside a class needs its IMPLEMENT counterpart in exactly one source file.
class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  // Null for classes implemented with IMPLEMENT_DYNAMIC, which have no factory.
  CObject* (*m_pfnCreateObject)();
  // A function instead of a pointer to the record: the base's record is built on first call, so
  // the initialisation order of source files does not matter.
  CRuntimeClass* (*m_pfnGetBaseClass)();

  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;
  // Classes declared dynamic are found by their name.
  static CRuntimeClass* FromName(LPCSTR className);
  static CObject* CreateObject(LPCSTR className);
  static void Register(CRuntimeClass* rc);
};

class CObject {
 public:
  virtual ~CObject() = default;
  // A derived class without a DECLARE macro inherits this override and reports its nearest base
  // that has one.
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* rc) const;
  virtual BOOL IsSerializable() const { return FALSE; }
  virtual void AssertValid() const {}
  static CRuntimeClass* GetThisClass();

 protected:
  // Protected, so a plain CObject cannot be created or copied on its own, while derived classes
  // still can.
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

struct KesuRuntimeClassRegistrar {
  explicit KesuRuntimeClassRegistrar(CRuntimeClass* rc) { CRuntimeClass::Register(rc); }
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// Leaves the access at public for whatever follows it in the class.
#define DECLARE_DYNAMIC(class_name)           \
 public:                                      \
  static CRuntimeClass* GetThisClass();       \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

// Declares nothing beyond DECLARE_DYNCREATE; only the IMPLEMENT side differs, by taking a schema.
#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

// The class name is pasted into the registrar's identifier, so it must be a plain name without
// `::` or template arguments. For example, (CUserException, CSimpleException) stores the text
// "CUserException" and the address of CSimpleException::GetThisClass.
#define KESU_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, creator)                        \
  CRuntimeClass* class_name::GetThisClass() {                                                      \
    static CRuntimeClass rc = {#class_name, static_cast<int>(sizeof(class_name)), schema, creator, \
                               &base_name::GetThisClass};                                          \
    return &rc;                                                                                    \
  }                                                                                                \
  CRuntimeClass* class_name::GetRuntimeClass() const { return class_name::GetThisClass(); }        \
  static KesuRuntimeClassRegistrar kesu_runtime_class_##class_name(class_name::GetThisClass());

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
  KESU_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, nullptr)

// Needs a default constructor and a class that is not abstract; the created object comes from
// `new`, so whoever receives it has to delete it.
#define IMPLEMENT_DYNCREATE(class_name, base_name)                                 \
  CObject* class_name::CreateObject() { return new class_name; }                  \
  KESU_IMPLEMENT_RUNTIMECLASS(class_name, base_name, 0xFFFF, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_name, schema)                            \
  CObject* class_name::CreateObject() { return new class_name; }                  \
  KESU_IMPLEMENT_RUNTIMECLASS(class_name, base_name, schema, &class_name::CreateObject)

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
  // Frees an exception that was thrown with `new`.
  void Delete();
  // Copies the message into `buffer` (at most `maxChars` bytes with the
  // terminating zero); FALSE when there is no message.
  virtual BOOL GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const;
  // Shows the message in a message box; without one, the string resource
  // `messageId`, or a general text.
  virtual int ReportError(UINT type = 0x30 /* MB_ICONEXCLAMATION */, UINT messageId = 0) const;

  // TRUE by default, which fits exceptions made with `new`; an object in static or automatic
  // storage must not be deleted and is built with FALSE.
  BOOL m_bAutoDelete;
};

class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  explicit CSimpleException(BOOL autoDelete = TRUE) : CException(autoDelete) {}
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException() = default;
  BOOL GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException() = default;
  BOOL GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException() = default;
  BOOL GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException() = default;
  BOOL GetErrorMessage(LPSTR buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
};

// Has no message override of its own, so GetErrorMessage is the one inherited from CException.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException() = default;
};

// [[noreturn]] lets checks such as CArray::Checked carry on after the test without a fallback
// return; a definition that returned would be undefined behaviour.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
