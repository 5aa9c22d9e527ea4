// Where an object's address or a handle has to travel as a 32-bit int
// (interface-document parameters, document and element handles, item data),
// the object is entered here and gets a small non-zero id. Ids are never
// reused while the process lives, so a stale id finds nothing; an unknown,
// stale or zero id, or one registered for another type, resolves to nullptr.
#pragma once

#include <typeinfo>

class CHandleTable {
 public:
  // Enters `object` under the type tag `type` and returns its id; an object
  // that is already entered under that tag keeps its id.
  static int Add(void* object, const std::type_info& type);
  // The object behind `id`, when it was entered under `type`.
  static void* Find(int id, const std::type_info& type);
  // The id of `object` under `type`, or 0.
  static int IdOf(const void* object, const std::type_info& type);
  // Removes the entry; later look-ups of the id find nothing.
  static bool Remove(int id);
  // Removes every entry of `object`, under any type.
  static void RemoveObject(const void* object);
  // Number of live entries (for tests and leak checks).
  static int Count();

  template <class T>
  static int Add(T* object) {
    return Add(static_cast<void*>(object), typeid(T));
  }
  template <class T>
  static T* Find(int id) {
    return static_cast<T*>(Find(id, typeid(T)));
  }
  template <class T>
  static int IdOf(const T* object) {
    return IdOf(static_cast<const void*>(object), typeid(T));
  }
};
