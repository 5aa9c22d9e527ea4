// Byte strings become call sequences over every call of the load-combination
// library: any norm name, wild numbers, non-finite variables, long texts,
// protocols into a temporary folder. Nothing may crash or upset a sanitizer,
// every refusal must be its documented code, and every session opened is
// closed again.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "KALVO.h"

namespace {

using kesufuzz::Bytes;

// The first byte modulo 5 picks the kind: 0 to 2 give NaN, infinity or a value close to the double
// limit, while 3 and 4 take a second byte for an ordinary number. A second byte of 66 gives 75,
// one of 0 gives -2400.
double Double(Bytes& in) {
  switch (in.Byte() % 5) {
    case 0: return std::nan("");
    case 1: return HUGE_VAL;
    case 2: return -1e308;
    default: return (in.Byte() - 64) * 37.5;
  }
}

// Values of the first byte below 200 pick a fixed word, so norm names, group names and formulas
// turn up often. Values from 200 to 229 repeat one byte up to 255 * 64 = 16320 times, and the rest
// copy up to 31 raw bytes. Callers pass c_str(), so a zero byte inside ends the text there.
std::string Text(Bytes& in) {
  static const char* const kWords[] = {"DIN 1055-100", "DIN 18800", "SIA 260:2003", "EC", "EC_NAD", "EC_NAF",
                                       "ständig", "veränderlich", "veränderlich (alternativ)", "außergewöhnlich",
                                       "ständig (unabhängig)", "h", "psi2_kran", "GInfFactor", "",
                                       "1.35*(1) + 1.50*(2)", "x*(", "1e308*(99999)"};
  const uint8_t kind = in.Byte();
  if (kind < 200) return kWords[kind % (sizeof kWords / sizeof kWords[0])];
  if (kind < 230) return std::string(static_cast<size_t>(in.Byte()) * 64, static_cast<char>(in.Byte()));
  std::string raw;
  for (int n = in.Byte() % 32; n > 0; --n) raw += static_cast<char>(in.Byte());
  return raw;
}

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Created on the first call and shared by later inputs. mkdtemp writes the final name into tmpl
// itself, hence the writable buffer; if it fails, the current directory serves instead.
std::string Folder() {
  static const std::string folder = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kalvofuzzXXXXXX").string();
    const char* made = ::mkdtemp(tmpl.data());
    return std::string(made ? made : ".");
  }();
  return folder;
}

}  // namespace

// The last argument 0 keeps a KESU_ROOT that the environment already sets.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("KESU_ROOT", KESU_DATA_DIR, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const int before = KALVO_GetNumOfOpenSessions();
  std::vector<int> sessions = {KALVO_StartSession(), KALVO_StartSession()};
  // Bytes from 240 up yield handles meant to be unknown, -1 for odd and 1 << 30 for even. The
  // others index the open sessions, so the vector must never be empty here: the modulo would
  // divide by zero.
  auto session = [&] {
    const uint8_t b = in.Byte();
    if (b < 240) return sessions[b % sessions.size()];
    return b % 2 ? -1 : 1 << 30;
  };
  std::vector<double> factors;
  for (int steps = 0; steps < 400 && !in.Empty(); ++steps) {
    const int s = session();
    const uint8_t op = in.Byte() % 28;
    int r = 0;
    switch (op) {
      case 0: {
        const int fresh = KALVO_StartSession();
        Check(fresh > 0);
        sessions.push_back(fresh);
        break;
      }
      case 1: {
        r = KALVO_CloseSession(s);
        Check(r == 0 || r == -1);
        // A closed handle must leave the list, or the final loop would close it a second time and
        // fail its check.
        if (r == 0) {
          for (auto it = sessions.begin(); it != sessions.end(); ++it) {
            if (*it == s) {
              sessions.erase(it);
              break;
            }
          }
          // Keeps the list filled for the next pick.
          if (sessions.empty()) sessions.push_back(KALVO_StartSession());
        }
        break;
      }
      case 2: r = KALVO_SetNorm(s, Text(in).c_str()); Check(r == 0 || r == -1); break;
      case 3: Check(KALVO_GetNumOfLastGruppen(s) >= 0); break;
      case 4: Check(KALVO_GetLastGruppe(s, in.Int()) != nullptr); break;
      case 5: r = KALVO_GetLastGruppeType(s, in.Int()); Check(r >= -1 && r <= 6); break;
      // One time in eight the text is a null pointer.
      case 6: r = KALVO_SetLastGruppe(s, in.Byte() % 8 ? Text(in).c_str() : nullptr); Check(r == 0 || r == -1); break;
      case 7: Check(KALVO_GetNumOfLastKat(s) >= 0); break;
      case 8: Check(KALVO_GetLastKat(s, in.Int()) != nullptr); break;
      case 9: {
        // The -7 marks show whether a refused call left psi[0] alone.
        double psi[3] = {-7, -7, -7};
        r = KALVO_GetPsi(s, in.Int(), in.Int(), psi);
        Check(r == 0 ? std::isfinite(psi[0]) && std::isfinite(psi[2]) : r == -1 && psi[0] == -7);
        break;
      }
      case 10: {
        double g[2] = {-7, -7};
        r = KALVO_GetGamma(s, in.Int(), in.Int(), g);
        Check(r == 0 || r == -1);
        break;
      }
      case 11: r = KALVO_SetVariable(s, Text(in).c_str(), Double(in)); Check(r == 0 || r == -1); break;
      case 12: Check(KALVO_ClearLFEW(s) >= -1); break;
      case 13: Check(KALVO_SetNoGammaPsi(s, in.Int()) >= -1); break;
      case 14: r = KALVO_SetLastfall(s, in.Int(), in.Int()); Check(r == 0 || r == -1); break;
      case 15: r = KALVO_DefEinw(s, in.Int(), in.Int(), in.Int(), in.Int()); Check(r == 0 || r == -1); break;
      case 16: r = KALVO_EnableNachweis(s, in.Int(), in.Int()); Check(r == 0 || r == -1); break;
      case 17: r = KALVO_Calc(s); Check(r >= -2 && r <= 4096); break;
      case 18: r = KALVO_GetNumOfKombi(s); Check(r >= 0 && r <= 4096); break;
      case 19: Check(KALVO_GetKombiTypStr(s, in.Int()) != nullptr); break;
      case 20: Check(KALVO_GetKombiStr(s, in.Int()) != nullptr); break;
      case 21: r = KALVO_GetNumOfFaktoren(s); Check(r >= 0 && r <= 100000); break;
      case 22: {
        // One slot more than the reported count: with 3 factors, the fourth must still hold -7
        // afterwards, which catches a write past the end. Even a count of 0 leaves an element for
        // back().
        factors.assign(static_cast<size_t>(KALVO_GetNumOfFaktoren(s)) + 1, -7.0);
        r = KALVO_GetKombi(s, in.Int(), factors.data());
        Check((r == 0 || r == -1) && factors.back() == -7.0);
        break;
      }
      case 23: r = KALVO_SetNumOfKombi(s, in.Int()); Check(r == 0 || r == -1); break;
      case 24: r = KALVO_SetKombiStr(s, in.Int(), Text(in).c_str()); Check(r == 0 || r == -1); break;
      case 25: r = KALVO_SetKombiTypStr(s, in.Int(), Text(in).c_str()); Check(r == 0 || r == -1); break;
      case 26: {
        // One time in four the path runs through a subfolder "no" that is not created here, so the
        // failure to open a file is exercised too.
        const std::string name = in.Byte() % 4 ? "C:" + Folder() + "\\p.rtf" : "C:" + Folder() + "\\no\\p.rtf";
        r = KALVO_Protokoll(s, in.Int(), in.Int(), name.c_str());
        Check(r == 0 || r == -1);
        break;
      }
      default: {
        // Any name, kept inside the temporary folder.
        std::string name = Text(in);
        // Without separators, dots and colons the name cannot climb out of the folder: "..\x"
        // becomes "___x".
        for (char& c : name) {
          if (c == '/' || c == '\\' || c == '.' || c == ':') c = '_';
        }
        r = KALVO_Protokoll(s, 1, 1, ("C:" + Folder() + "\\" + name).c_str());
        Check(r == 0 || r == -1);
        break;
      }
    }
  }
  // Each handle still listed must close successfully, which also shows that no call in between
  // ended a session unasked.
  for (int s : sessions) Check(KALVO_CloseSession(s) == 0);
  Check(KALVO_GetNumOfOpenSessions() == before);
  return 0;
}
