// The small part of the component object model the rich-edit control and its
// users need: interface identifiers, IUnknown and in-memory structured
// storages (StgCreateDocfile) for embedded objects.
#pragma once

#include <cstring>

#include "wintypes.h"

typedef GUID IID;
typedef GUID CLSID;
typedef const IID& REFIID;
typedef CLSID* LPCLSID;
inline bool IsEqualGUID(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool IsEqualIID(const IID& a, const IID& b) { return IsEqualGUID(a, b); }

#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002))
#define STG_E_INVALIDPOINTER (static_cast<HRESULT>(0x80030009))
#define STG_E_FILEALREADYEXISTS (static_cast<HRESULT>(0x80030050))
#define STG_E_INVALIDFLAG (static_cast<HRESULT>(0x800300FF))
#define STG_E_INVALIDNAME (static_cast<HRESULT>(0x800300FC))

inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// Storage modes.
#define STGM_READ 0x00000000
#define STGM_WRITE 0x00000001
#define STGM_READWRITE 0x00000002
#define STGM_SHARE_EXCLUSIVE 0x00000010
#define STGM_CREATE 0x00001000
#define STGM_TRANSACTED 0x00010000
#define STGM_DELETEONRELEASE 0x04000000

// A storage held in memory: named sub-storages, committed or not.
struct IStorage : IUnknown {
  virtual HRESULT CreateStorage(const WCHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                IStorage** storage) = 0;
  virtual HRESULT Commit(DWORD flags) = 0;
  // The number of sub-storages (ours: what a test can look at).
  virtual ULONG StorageCount() = 0;

 protected:
  ~IStorage() = default;
};
typedef IStorage* LPSTORAGE;

// A new root storage in memory (`name` must be null: a temporary one).
HRESULT StgCreateDocfile(const WCHAR* name, DWORD mode, DWORD reserved, IStorage** storage);
