// What the combo box and its drop-down list tell each other.
#pragma once

#include "winuser.h"

namespace kesuctl {

// The registered message a dropped list sends its combo box, with one of
// these in wParam (and the item in lParam).
UINT ComboListMessage();
#define KESU_COMBOLIST_CHOSEN 1  // a click chose the item
#define KESU_COMBOLIST_CANCEL 2  // a click outside the list closes it
#define KESU_COMBOLIST_MOVED 3   // the keyboard moved the selection

}  // namespace kesuctl
