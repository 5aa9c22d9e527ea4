// Automation: the values, InvokeHelper and the event-sink maps are in
// afxwin.h.
#pragma once

#include "afxwin.h"

// The plain automation value of the system's interface is our KesuVariant;
// clearing it empties it and answers S_OK (E_INVALIDARG without a value).
typedef KesuVariant VARIANT;
inline void VariantInit(VARIANT* v) {
  if (v) *v = KesuVariant{};
}
inline HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  *v = KesuVariant{};
  return S_OK;
}
// Objects handed through a dispatch interface stay opaque here.
struct IDispatch;
typedef IDispatch* LPDISPATCH;
