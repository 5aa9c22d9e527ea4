// The minimum concrete of a part's exposure classes, derived as the
// module's exposure dialog derives it: the same rules with the concretes of
// the installation's material catalogues.
#include <string>
#include <utility>
#include <vector>

#include "DIRozu.h"
#include "ExpoRules.h"
#include "KesuRtfExposure.h"
#include "VAVIR.h"

namespace {

// The largest list place a catalogue entry may claim, as the module's.
constexpr int kMaxListPriority = 9999;

std::string Attr(int element, const char* name) { return element ? VAVIR_GetString(element, name) : ""; }

// The children `tag` of `parent` named `name`, in document order.
template <typename F>
void ForEachNamed(int parent, const char* tag, const std::string& name, F f) {
  for (int c = VAVIR_FindFirstChild(parent, tag); c; c = VAVIR_FindNextChild(c, tag)) {
    if (Attr(c, "Name") == name) f(c);
  }
}

double Fck(int objekt) {
  for (int e = VAVIR_FindFirstChild(objekt, "Eigenschaft"); e; e = VAVIR_FindNextChild(e, "Eigenschaft")) {
    if (Attr(e, "Kurzname") == "fck") return VAVIR_GetDouble(e, "Wert01");
  }
  return 0.0;
}

// The concretes of a group under a norm as the material dialog lists them:
// the standard catalogue's, then the user's, each placed at its priority (a
// name met again takes the later one; one without a priority follows the
// last), the fck of the standard catalogue's object where it has it.
std::vector<kesu_expo::Concrete> CatalogueConcretes(const std::string& group, const std::string& norm) {
  struct Entry {
    std::string name;
    int priority;
    double fck;
    bool fromStandard;
  };
  std::vector<Entry> entries;
  int next = 0;
  // Without the standard catalogue the user's entries have no tree to
  // extend: nothing is found, as in the module.
  const int standard = DIROZU_OpenStandard();
  const int open[2] = {standard, standard ? DIROZU_OpenUser(0) : 0};
  for (int r = 0; r < 2 && open[r]; ++r) {
    ForEachNamed(open[r], "Kategorie", "Beton", [&](int k) {
      ForEachNamed(k, "Unterkategorie", group, [&](int u) {
        ForEachNamed(u, "Norm", norm, [&](int n) {
          for (int o = VAVIR_FindFirstChild(n, "Objekt"); o; o = VAVIR_FindNextChild(o, "Objekt")) {
            const std::string name = Attr(o, "Name");
            const int priority = Attr(o, "Prioritaet").empty() ? next : VAVIR_GetInt(o, "Prioritaet");
            bool known = false;
            for (Entry& entry : entries) {
              if (entry.name != name) continue;
              entry.priority = priority;
              if (!entry.fromStandard) entry.fck = Fck(o);
              known = true;
            }
            if (!known) entries.push_back({name, priority, Fck(o), r == 0});
            if (priority + 1 > next && priority <= kMaxListPriority) next = priority + 1;
          }
        });
      });
    });
  }
  for (const int root : open) {
    if (root) DIROZU_Close(root);
  }
  std::vector<kesu_expo::Concrete> placed(static_cast<size_t>(next));
  std::vector<bool> taken(static_cast<size_t>(next), false);
  std::vector<kesu_expo::Concrete> overflow;
  for (const Entry& entry : entries) {
    if (entry.priority >= next) continue;  // beyond the list: left out
    if (entry.priority >= 0 && entry.priority < next && !taken[static_cast<size_t>(entry.priority)]) {
      taken[static_cast<size_t>(entry.priority)] = true;
      placed[static_cast<size_t>(entry.priority)] = {entry.name, entry.fck};
    } else {
      overflow.push_back({entry.name, entry.fck});
    }
  }
  std::vector<kesu_expo::Concrete> list;
  for (size_t i = 0; i < placed.size(); ++i) {
    if (taken[i]) list.push_back(placed[i]);
  }
  list.insert(list.end(), overflow.begin(), overflow.end());
  return list;
}

}  // namespace

std::string KesuMinimumConcrete(int normCode, const int (&classes)[7], const std::string& group) {
  // The dialog derives with the annex's table wherever the norm has one.
  return kesu_expo::MinimumConcrete(normCode, false, classes, group,
                                    CatalogueConcretes(group, kesu_expo::ConcreteNorm(normCode)));
}
