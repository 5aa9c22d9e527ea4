// Telling the ways an installation's data file can be damaged apart.
#include "kesudatafile.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include <pugixml.hpp>

KesuDataFileFault KesuDiagnoseDataFile(const char* nativePath) {
  if (nativePath == nullptr || *nativePath == '\0') return kDataFileMissing;
  struct stat st;
  if (::stat(nativePath, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? kDataFileMissing : kDataFileUnreadable;
  if (!S_ISREG(st.st_mode)) return kDataFileNotAFile;
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) return kDataFileUnreadable;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return kDataFileUnreadable;
  size_t end = text.size();
  while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (end == 0) return kDataFileEmpty;
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (result) return document.document_element() ? kDataFileOk : kDataFileMalformed;
  if (result.status == pugi::status_no_document_element || text.find('<') == std::string::npos)
    return kDataFileMalformed;
  // A file cut short (a copy or a save that did not finish) stops the parser
  // at its end, or where no tag closes after it.
  const size_t at = result.offset >= 0 ? static_cast<size_t>(result.offset) : 0;
  if (at + 1 >= end || text.find('>', at) >= end) return kDataFileCutShort;
  return kDataFileMalformed;
}

const char* KesuDataFileFaultText(KesuDataFileFault fault) {
  switch (fault) {
    case kDataFileMissing:
      return "is missing";
    case kDataFileNotAFile:
      return "is not a file";
    case kDataFileUnreadable:
      return "cannot be read";
    case kDataFileEmpty:
      return "is empty";
    case kDataFileCutShort:
      return "is cut short";
    case kDataFileOk:
    case kDataFileMalformed:
      break;
  }
  return "is not a well-formed document";
}
