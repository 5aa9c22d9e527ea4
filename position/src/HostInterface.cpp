// The module's one export. The host passes an interface document that names
// the action and carries its parameters.
#include <windows.h>

// Answers 0 to every action until the actions are dispatched.
extern "C" int interfaceFunc(int interfaceDocument) {
  (void)interfaceDocument;
  return 0;
}
