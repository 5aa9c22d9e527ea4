// The setting commands of the RTF writing library and its table of
// ordinals; the writing routines are in writer.cpp.
#include "ZODEDUR.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "winlib.h"
#include "winreg.h"

// Callers fetch the routines by number through GetProcAddress, so each number has to stay with its
// name.
KESU_ORDINAL_TABLE = {{1, "ZODEDUR_Open"},        {2, "ZODEDUR_Close"},      {3, "ZODEDUR_AddRtf"},
                      {7, "ZODEDUR_AddStyledText"}, {9, "ZODEDUR_AddPicture"}, {11, "ZODEDUR_BeginTable"},
                      {12, "ZODEDUR_SetHeaderRow"}, {14, "ZODEDUR_EndTable"},  {18, "ZODEDUR_AddText"},
                      {23, "ZODEDUR_Command"},      {30, "ZODEDUR_Reset"},     {31, "ZODEDUR_SetFileName"},
                      {0, nullptr}};

namespace {

constexpr const char* kSettingsKey = "Software\\ZUX\\ZODEDUR";

// The settings the library keeps, in the spelling they are stored with.
constexpr const char* kSettings[] = {"Lister",    "Vorlage",   "Customer0", "Customer1",
                                     "Customer2", "Customer3", "Customer4"};

// Returns the table's own spelling, or nullptr for a name it does not hold. Passing that spelling
// on makes "sets/VORLAGE" and "gets/vorlage" work on the one value "Vorlage".
const char* KnownSetting(const char* name) {
  for (const char* setting : kSettings) {
    if (strcasecmp(setting, name) == 0) return setting;
  }
  return nullptr;
}

// Asks for the size first, then for the data. `value` is assigned only when both queries succeed
// on a text type; otherwise it stays as it was.
bool ReadSetting(const char* name, std::string& value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  bool read = false;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    std::vector<char> buffer(size + 1, '\0');
    DWORD length = size;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &length) ==
        ERROR_SUCCESS) {
      // Registry text can be stored without its closing zero, so the search for it is bounded by
      // the bytes read.
      value.assign(buffer.data(), strnlen(buffer.data(), length));
      read = true;
    }
  }
  RegCloseKey(key);
  return read;
}

bool WriteSetting(const char* name, const char* text) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // REG_SZ data counts its closing zero, so an empty text is stored as one byte.
  const DWORD size = static_cast<DWORD>(std::strlen(text) + 1);
  const bool written =
      RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return written;
}

// The length of `value` cut to `room` bytes without splitting a UTF-8
// sequence.
size_t FittingLength(const std::string& value, size_t room) {
  if (value.size() <= room) return value.size();
  // value[length] is the first byte dropped; while it is a continuation byte, the cut moves back.
  // For "Straße 12" and room 5 that byte is the second half of ß, so 4 bytes remain.
  size_t length = room;
  while (length > 0 && (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80) --length;
  return length;
}

}  // namespace

// `text` is the input of "sets/" and the output buffer of "gets/"; `size` matters only for the
// latter. A failed read leaves `text` untouched, so a default placed there beforehand survives.
extern "C" __attribute__((visibility("default"))) BOOL ZODEDUR_Command(const char* command, char* text, int size) {
  if (!command || !text) return FALSE;
  const bool get = std::strncmp(command, "gets/", 5) == 0;
  const bool set = std::strncmp(command, "sets/", 5) == 0;
  if (!get && !set) return FALSE;
  const char* setting = KnownSetting(command + 5);
  if (!setting) return FALSE;

  if (set) return WriteSetting(setting, text) ? TRUE : FALSE;

  // Comes after the set branch, since a set may pass 0, and before size - 1 becomes unsigned,
  // where a negative number would turn huge.
  if (size < 1) return FALSE;
  std::string value;
  if (!ReadSetting(setting, value)) return FALSE;
  const size_t length = FittingLength(value, static_cast<size_t>(size) - 1);
  std::memcpy(text, value.data(), length);
  text[length] = '\0';
  return TRUE;
}
