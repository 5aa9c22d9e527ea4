#include "PosFile.h"

#include <unzip.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SuiteCodes.h"
#include "VAVIR.h"
#include "afxfile.h"
#include "kesupath.h"

namespace {

// Up to `limit` bytes from the start of the file; false when it cannot be
// opened or read.
bool ReadFileStart(LPCSTR path, UINT limit, std::string& bytes) {
  bytes.clear();
  if (!path || !*path) return false;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return false;
  std::vector<char> buffer(limit);
  UINT read = 0;
  try {
    read = file.Read(buffer.data(), limit);
  } catch (CException* e) {
    e->Delete();
    read = 0;
  }
  file.Close();
  bytes.assign(buffer.data(), read);
  return true;
}

// The text of the bytes: up to the first zero byte.
std::string AsText(const std::string& bytes) {
  const size_t zero = bytes.find('\0');
  return zero == std::string::npos ? bytes : bytes.substr(0, zero);
}

}  // namespace

CString GetHeaderAttribute(LPCSTR text, LPCSTR name) {
  if (!text || !name || !*name) return CString();
  const std::string_view view(text);
  const size_t at = view.find(name);
  if (at == std::string_view::npos) return CString();
  // Skip the name, the "=" and the opening quote.
  const size_t start = at + std::strlen(name) + 2;
  if (start > view.size()) return CString();
  const size_t end = view.find('"', start);
  if (end == std::string_view::npos) return CString();
  return CString(view.substr(start, end - start));
}

BOOL ReadPosFileHeader(LPCSTR path, CString* progname, CString* modulename, CString* version) {
  std::string bytes;
  if (!ReadFileStart(path, 128, bytes) || bytes.empty()) return TRUE;
  const std::string text = AsText(bytes);
  if (progname) *progname = GetHeaderAttribute(text.c_str(), "progname");
  if (modulename) *modulename = GetHeaderAttribute(text.c_str(), "modulename");
  if (version) {
    // The XML declaration carries a "version" of its own: the document's
    // version stands on the root element.
    const size_t root = text.find("root");
    *version = root == std::string::npos ? CString() : GetHeaderAttribute(text.c_str() + root, "version");
  }
  return TRUE;
}

CString ReadOldFormatCode(LPCSTR path) {
  std::string bytes;
  if (!ReadFileStart(path, 88, bytes) || bytes.empty()) return CString();
  std::string line = AsText(bytes);
  const size_t lineFeed = line.find('\n');
  if (lineFeed != std::string::npos) line.resize(lineFeed);

  // Seven characters from `start`, or nothing when the line is shorter.
  auto sevenFrom = [&line](size_t start) {
    return start + 7 <= line.size() ? CString(line.substr(start, 7)) : CString();
  };
  CString code;
  const size_t apostrophe = line.find('\'');
  const size_t dash = line.find('-');
  if (apostrophe != std::string::npos) {
    code = sevenFrom(apostrophe + 1);
  } else if (dash != std::string::npos) {
    if (dash >= 2) code = sevenFrom(dash - 2);
  } else if (line.find(kesu_position::kBareOldFormatCode) != std::string::npos) {
    code = CString("VQ-") + kesu_position::kBareOldFormatCode;
  }

  if (code.GetLength() >= 4) {
    const CString last = code.Right(4);
    for (const auto& pair : kesu_position::kTwoPartCodes) {
      if (last.CompareNoCase(pair.shortCode) == 0) {
        code = CString("VQ-") + pair.longCode;
        break;
      }
    }
  }
  return code;
}

LPCSTR GetZippedModelExtension() { return kesu_position::kZippedModelExtension; }

int GetZippedModuleType(LPCSTR path) {
  if (!path || !*path) return 0;
  const std::string native = KesuToNativePath(path);
  unzFile zip = unzOpen64(native.c_str());
  if (!zip) return 0;

  std::string text;
  unz_global_info64 info;
  if (unzGetGlobalInfo64(zip, &info) == UNZ_OK) {
    const size_t prefixLength = std::strlen(kesu_position::kZippedModelEntryPrefix);
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
      char name[513] = {};
      unz_file_info64 entry;
      if (unzGetCurrentFileInfo64(zip, &entry, name, 512, nullptr, 0, nullptr, 0) != UNZ_OK) break;
      if (std::strlen(name) < 10 || std::strncmp(name, kesu_position::kZippedModelEntryPrefix, prefixLength) != 0) {
        continue;
      }
      if (unzOpenCurrentFile(zip) == UNZ_OK) {
        std::vector<char> buffer(8192);
        const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (read > 0) text.assign(buffer.data(), static_cast<size_t>(read));
        // Closing checks the entry's checksum when the block held all of
        // it: damaged data gives no module type rather than a wrong one.
        if (unzCloseCurrentFile(zip) != UNZ_OK) text.clear();
      }
      break;
    }
  }
  unzClose(zip);

  text = AsText(text);
  const size_t at = text.find("ModuleType");
  if (at == std::string::npos) return 0;
  // Skip the name, the "=" and the opening quote; the number has at most
  // three digits.
  const size_t start = at + std::strlen("ModuleType") + 2;
  if (start >= text.size()) return 0;
  const std::string digits = text.substr(start, 3);
  int type = 0;
  if (std::sscanf(digits.c_str(), "%d", &type) != 1) return 0;
  return type;
}

void SetModularFlag(int document) { VAVIR_SetIntByPath(document, "info", "bModularisieren", 1); }

void SetDefaultNorm(LPCSTR path) {
  const int document = VAVIR_OpenDoc(path);
  if (!document) return;
  const int norm = VAVIR_GetIntByPath(document, "info", "norm", -999999);
  if (norm != 9 && norm != 10) {
    VAVIR_SetIntByPath(document, "info", "norm", 9);
    VAVIR_SaveDoc(document);
  }
  VAVIR_CloseDoc(document);
}
