/*
 * Hands out int ids for object pointers and resolves them again, checking the type each time. byId
 * and byObject mirror each other, so additions and removals touch both under the one mutex. The
 * table stores bare pointers and never deletes the objects.
 */
#include "handletable.h"

#include <climits>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace {

struct Entry {
  void* object;
  std::type_index type;
};

struct Table {
  std::mutex mutex;
  std::unordered_map<int, Entry> byId;
  // Every id of an object, by type (an object is rarely entered under more
  // than one type).
  std::unordered_map<const void*, std::vector<std::pair<std::type_index, int>>> byObject;

  // The pointer leads into the vector, so it is good only while the caller holds the mutex.
  int* IdSlot(const void* object, std::type_index type) {
    auto it = byObject.find(object);
    if (it == byObject.end()) return nullptr;
    for (auto& [t, id] : it->second)
      if (t == type) return &id;
    return nullptr;
  }
  void Forget(const void* object, int id) {
    auto it = byObject.find(object);
    if (it == byObject.end()) return;
    std::erase_if(it->second, [id](const auto& e) { return e.second == id; });
    // Dropping the empty list keeps byObject from growing with objects that have no id left.
    if (it->second.empty()) byObject.erase(it);
  }
  int lastId = 0;

  // The next id: counts up, skips ids still in use after a wrap-around.
  int NextId() {
    do {
      // Starts at 1, because 0 means "no handle". Counting on instead of reusing freed ids keeps
      // an old id unknown until the counter wraps.
      lastId = lastId == INT_MAX ? 1 : lastId + 1;
    } while (byId.count(lastId));
    return lastId;
  }
};

Table& TheTable() {
  static Table* table = new Table;  // outlives every static that releases handles
  return *table;
}

}  // namespace

int CHandleTable::Add(void* object, const std::type_info& type) {
  if (!object) return 0;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Adding the same object under the same type again returns its old id; under another type it
  // gets a second one.
  if (int* existing = t.IdSlot(object, type)) return *existing;
  int id = t.NextId();
  t.byId.emplace(id, Entry{object, std::type_index(type)});
  t.byObject[object].emplace_back(std::type_index(type), id);
  return id;
}

void* CHandleTable::Find(int id, const std::type_info& type) {
  if (id == 0) return nullptr;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.byId.find(id);
  if (it == t.byId.end() || it->second.type != std::type_index(type)) return nullptr;
  return it->second.object;
}

int CHandleTable::IdOf(const void* object, const std::type_info& type) {
  if (!object) return 0;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  int* id = t.IdSlot(object, type);
  return id ? *id : 0;
}

bool CHandleTable::Remove(int id) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.byId.find(id);
  if (it == t.byId.end()) return false;
  // Has to run before the erase, which destroys the entry that it points to.
  t.Forget(it->second.object, id);
  t.byId.erase(it);
  return true;
}

// Drops the object's ids under all types. Without this, a new object at the same address and of
// the same type would get the old id from Add.
void CHandleTable::RemoveObject(const void* object) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.byObject.find(object);
  if (it == t.byObject.end()) return;
  for (const auto& entry : it->second) t.byId.erase(entry.second);
  t.byObject.erase(it);
}

int CHandleTable::Count() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Counts ids, so an object entered under two types counts twice.
  return static_cast<int>(t.byId.size());
}
