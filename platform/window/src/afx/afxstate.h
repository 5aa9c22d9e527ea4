// State of the class library's window part, shared by its source files.
#pragma once

#include <memory>
#include <unordered_map>

#include "afxwin.h"

namespace kesuafx {

struct ThreadState {
  CWnd* pWndInit = nullptr;  // the window object whose window is being created
  MSG lastSent{};  // the message AfxWndProc is handling (for Default)
  HWND lockoutNotify = nullptr;  // a dialog in UpdateData ignores control notifications
  std::unordered_map<HWND, CWnd*> permanent;
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
  std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporaryMenus;
  std::unordered_map<HMENU, CMenu*> permanentMenus;
};

ThreadState& TS();

// Sends the message to the child's window object as a reflected notification.
BOOL ReflectMessage(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

// The module instance handle every module state hands out.
HINSTANCE ModuleInstance();

}  // namespace kesuafx
