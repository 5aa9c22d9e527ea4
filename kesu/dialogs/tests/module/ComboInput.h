// A choice in a drop-down list combo box as the user makes it with the
// keys: the list opened, its first entry, down to the entry, Enter.
#pragma once

#include "winhost.h"
#include "winuser.h"

namespace controlpage {

inline void Choose(HWND combo, int index) {
  ::SetFocus(combo);
  KesuKeyPress(VK_F4);
  KesuKeyPress(VK_HOME);
  for (int i = 0; i < index; ++i) KesuKeyPress(VK_DOWN);
  KesuKeyPress(VK_RETURN);
  KesuPumpMessages();
}

}  // namespace controlpage
