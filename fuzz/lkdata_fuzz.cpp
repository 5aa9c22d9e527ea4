// Position documents built from the bytes run through the load-combination
// data as the module runs it: read, choose the norm, rebuild the actions,
// generate, write and read again. The bytes either drive a writer of
// "lastUeberlagerung" with wild values or are a document file of their own.
// Nothing may crash or upset a sanitizer; message boxes are answered by the
// sink; every session is closed again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "FuzzBytes.h"
#include "KALVO.h"
#include "LKData.h"
#include "VAVIR.h"
#include "msgbox.h"

namespace {

using kesufuzz::Bytes;

const char* const kElementAttributes[] = {"modus", "lknorm", "version", "nachweisMitGammaInf", "mitAlternativLasten",
                                          "schneeHoehe", "GInfFactor", "psi2_kran"};
const char* const kActionAttributes[] = {"einw", "indexGruppe", "indexGruppeHHHH", "indexKategorie", "indexKLED",
                                         "alternativgruppe", "lastfallMax", "einwNichtAufteilen", "indexLuda"};

// Sets an attribute as int, double or text, as the byte says.
void Set(Bytes& in, int element, const char* name) {
  switch (in.Byte() % 4) {
    case 0: VAVIR_SetInt(element, name, in.Int()); break;
    case 1: VAVIR_SetDouble(element, name, in.Int() / 7.0); break;
    case 2: VAVIR_SetString(element, name, std::to_string(in.Int()).c_str()); break;
    default: VAVIR_SetString(element, name, "x(1)"); break;
  }
}

int Build(Bytes& in) {
  const int doc = VAVIR_CreateDoc("");
  const int input = VAVIR_AddChildElement(VAVIR_GetRootElement(doc), "input");
  const int element = VAVIR_AddChildElement(input, "lastUeberlagerung");
  int cases = 0;
  int actions = 0;
  int results = 0;
  for (int steps = 0; steps < 200 && !in.Empty(); ++steps) {
    switch (in.Byte() % 6) {
      case 0: Set(in, element, kElementAttributes[in.Byte() % 8]); break;
      case 1: {
        if (!cases) cases = VAVIR_AddChildElement(element, "lastfaelle");
        const int lf = VAVIR_AddChildElement(cases, "lastfall");
        if (in.Byte() % 8) Set(in, lf, "lf");
        if (in.Byte() % 8) Set(in, lf, "einw");
        break;
      }
      case 2: {
        if (!actions) actions = VAVIR_AddChildElement(element, "einwirkungen");
        const int a = VAVIR_AddChildElement(actions, "einwirkung");
        for (int n = in.Byte() % 6; n > 0; --n) Set(in, a, kActionAttributes[in.Byte() % 9]);
        break;
      }
      case 3: {
        if (!results) results = VAVIR_AddChildElement(element, "results");
        const int r = VAVIR_AddChildElement(results, "result");
        VAVIR_SetString(r, "regel", "1.35*(1)");
        break;
      }
      case 4: {
        const int f = VAVIR_AddChildElement(element, "sicherheitsbeiwerte");
        Set(in, f, "gamma_g_sup");
        Set(in, VAVIR_AddChildElement(f, "kombinationsbeiwerte"), "psi0");
        break;
      }
      default: VAVIR_AddChildElement(element, "fremd"); break;
    }
  }
  return doc;
}

int FromFile(const uint8_t* data, size_t size) {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("lkdatafuzz-" + std::to_string(::getpid()) + ".xml")).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const int doc = VAVIR_OpenDoc(path.c_str());
  std::remove(path.c_str());
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("KESU_ROOT", KESU_DATA_DIR, 0);
  KesuSetMessageBoxSink([](const KesuMessageBox& box) { return KesuDefaultMessageBoxAnswer(box.type); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int open = KALVO_GetNumOfOpenSessions();
  Bytes in(data + 1, size - 1);
  const int doc = data[0] % 4 == 0 ? FromFile(data + 1, size - 1) : Build(in);
  if (!doc) return 0;
  const int input = VAVIR_FindFirstChild(VAVIR_GetRootElement(doc), "input");
  {
    CLKData lk(nullptr);
    lk.ReadXml(input);
    lk.SetNorm(lk.lknorm);
    lk.SetModus(3);
    lk.mitFaktoren = data[0] & 8;
    lk.UpdateEinwFromLastfaelle();
    lk.GenerateCombinations();
    lk.WriteXml(input);
    CLKData back(lk);
    back.ReadXml(input);
  }
  VAVIR_CloseDoc(doc);
  if (KALVO_GetNumOfOpenSessions() != open) std::abort();
  return 0;
}
