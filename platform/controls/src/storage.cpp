// Structured storages held in memory: the rich-edit control's containers give
// each embedded object a sub-storage; nothing reaches a file.
#include <map>
#include <memory>
#include <string>

#include "objidl.h"

namespace {

// Keeps a tree of reference-counted storages in memory, each node mapping names to its children.
// StgCreateDocfile makes a root, and CreateStorage adds children below it. Each parent holds one
// reference on every child in its map, and callers hold their own.
class MemoryStorage final : public IStorage {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown)) return E_NOINTERFACE;
    *object = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    // Deletion has to come last: left is a local, so returning it touches no member.
    if (left == 0) delete this;
    return left;
  }
  HRESULT CreateStorage(const WCHAR* name, DWORD mode, DWORD, DWORD, IStorage** storage) override {
    if (!storage) return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!name || !*name) return STG_E_INVALIDNAME;
    const std::wstring key(name);
    auto it = children_.find(key);
    if (it != children_.end()) {
      if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
      // Drops only the map's reference; a caller still holding the replaced child keeps it alive.
      it->second->Release();
      children_.erase(it);
    }
    auto* child = new MemoryStorage;
    children_.emplace(key, child);  // the parent's reference
    // A new child starts at 1, which the map takes; this makes it 2, so either side may release
    // first.
    child->AddRef();                // the caller's
    *storage = child;
    return S_OK;
  }
  HRESULT Commit(DWORD) override { return S_OK; }
  ULONG StorageCount() override { return static_cast<ULONG>(children_.size()); }

 private:
  // Private, so that outside code must end a storage through Release.
  ~MemoryStorage() {
    for (auto& [name, child] : children_) child->Release();
  }
  ULONG refs_ = 1;
  std::map<std::wstring, MemoryStorage*> children_;
};

}  // namespace

HRESULT StgCreateDocfile(const WCHAR* name, DWORD mode, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  // Only temporary storages: a named file is beyond what the containers need.
  if (name) return STG_E_INVALIDNAME;
  // Any mode bit outside this list is refused before anything is allocated.
  if (mode & ~(STGM_READWRITE | STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_TRANSACTED |
               STGM_DELETEONRELEASE))
    return STG_E_INVALIDFLAG;
  *storage = new MemoryStorage;
  return S_OK;
}
