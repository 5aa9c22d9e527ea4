// The position-file readers on arbitrary bytes: the ".csx" header reader,
// the old-format code reader and the zipped-model reader must answer an
// empty text or 0 for anything they cannot use, never read outside the bytes
// or crash. The same bytes are given to each reader as a file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzFolder.h"
#include "PosFile.h"

namespace {

void Write(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// A value read from a header lies inside the text and holds no quote.
void CheckValue(const CString& value, const std::string& text) {
  if (value.Find('"') >= 0) std::abort();
  if (!value.IsEmpty() && text.find(value.GetString()) == std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/in.bin";
  Write(path, data, size);
  const std::string windowsPath = "C:" + path;

  const std::string start(reinterpret_cast<const char*>(data), size < 128 ? size : 128);
  CString progname, modulename, version;
  ReadPosFileHeader(windowsPath.c_str(), &progname, &modulename, &version);
  CheckValue(progname, start);
  CheckValue(modulename, start);
  CheckValue(version, start);

  const CString code = ReadOldFormatCode(windowsPath.c_str());
  if (!code.IsEmpty() && code.GetLength() != 7 && code.GetLength() != 10) std::abort();

  const int type = GetZippedModuleType(windowsPath.c_str());
  if (type < -99 || type > 999) std::abort();

  // The attribute helper on the bytes as text, with a name taken from them.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string name = text.substr(0, text.size() < 4 ? text.size() : 4);
  const std::string textOnly = std::string(text.c_str());
  if (!name.empty() && name.find('\0') == std::string::npos) CheckValue(GetHeaderAttribute(text.c_str(), name.c_str()), textOnly);
  return 0;
}
