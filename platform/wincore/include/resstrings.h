// The module's string table. Resources register their strings at start-up;
// CString::LoadString and LoadStringA find them here.
#pragma once

#include "wintypes.h"

// Returns the text of string resource `id`, or nullptr when there is none.
const char* KesuFindStringResource(UINT id);
// Adds or replaces string resource `id`.
void KesuRegisterStringResource(UINT id, const char* text);

// Registers a table of strings when constructed (for static tables).
struct KesuStringTable {
  struct Entry {
    UINT id;
    const char* text;
  };
  template <size_t N>
  explicit KesuStringTable(const Entry (&entries)[N]) {
    for (const Entry& e : entries) KesuRegisterStringResource(e.id, e.text);
  }
};
