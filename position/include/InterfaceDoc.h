// What a module's interface routine and its callers share: the types that
// travel in an interface document and the way objects travel in it.
//
// An interface document's parameters carry 32-bit ints. An object (a
// window, a string, a message, the export list, the help callback) is passed
// as its id in the handle table, entered under the parameter's own pointer
// type: a "CWnd*" parameter under typeid(CWnd*), a "CString*" under
// typeid(CString*), and so on. The receiving side finds it with the same
// type; an id that is unknown or was entered under another type finds
// nothing and must be refused, never used as an address.
#pragma once

#include <typeinfo>
#include <vector>

#include "afx.h"
#include "handletable.h"

class CWnd;

// The host's help-tip callback: shows the help RTF file of that name.
typedef void (*TYPE_SHOWRTFTIP)(const char* fileName);

// One export target: a program code and a variant code.
struct ExportToStruct {
  CString progName;
  CString moduleName;
};
// The host's list of export targets.
typedef std::vector<ExportToStruct> vecExportToStruct;

// The id under which `object` travels as a parameter of type P (0 for NULL).
template <class P>
int KesuInterfaceId(P object) {
  return object ? CHandleTable::Add(reinterpret_cast<void*>(object), typeid(P)) : 0;
}

// The id `object` already has as a parameter of type P, or 0.
template <class P>
int KesuInterfaceIdOf(P object) {
  return object ? CHandleTable::IdOf(reinterpret_cast<const void*>(object), typeid(P)) : 0;
}

// The object behind a parameter value of type P; NULL when the id is not
// one of type P.
template <class P>
P KesuInterfaceObject(int id) {
  return reinterpret_cast<P>(CHandleTable::Find(id, typeid(P)));
}
