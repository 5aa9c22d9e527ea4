// Loading the module library as the host does, and writing interface
// documents for its export.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "VAVIR.h"
#include "winlib.h"

namespace kesu_module_test {

using InterfaceProc = int (*)(int);

// The module library, loaded once per process and kept.
inline HMODULE Module() {
  static HMODULE module = LoadLibraryA("DlgKesu.dll");
  return module;
}

inline InterfaceProc Interface() {
  return Module() ? reinterpret_cast<InterfaceProc>(GetProcAddress(Module(), "interfaceFunc")) : nullptr;
}

// One parameter: its "num", type text and value.
struct Param {
  int num;
  const char* type;
  int value;
};

// An interface document for `action` with the parameters as given and
// "numOfParams" = `count` (-1: the number of parameters given).
inline int InterfaceDoc(const char* action, std::initializer_list<Param> params, int count = -1,
                        bool notImplementedWarning = true) {
  const int doc = VAVIR_CreateDoc("");
  const int root = VAVIR_GetRootElement(doc);
  VAVIR_SetString(root, "action", action);
  if (notImplementedWarning) VAVIR_SetInt(root, "NotImplementedWarning", 1);
  VAVIR_SetInt(root, "numOfParams", count < 0 ? static_cast<int>(params.size()) : count);
  for (const Param& p : params) {
    const int param = VAVIR_AddChildElement(root, "param");
    VAVIR_SetInt(param, "num", p.num);
    VAVIR_SetString(param, "type", p.type);
    VAVIR_SetInt(param, "value", p.value);
  }
  return doc;
}

// Calls interfaceFunc with a document for `action` and closes it.
inline int Call(const char* action, std::initializer_list<Param> params, int count = -1) {
  const int doc = InterfaceDoc(action, params, count);
  const int result = Interface()(doc);
  VAVIR_CloseDoc(doc);
  return result;
}

}  // namespace kesu_module_test
