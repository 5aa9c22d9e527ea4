// The collection templates: CArray, CList and CMap, with the member functions
// and the semantics MFC code relies on.
//
// - An index or POSITION that does not name an element throws
//   CInvalidArgException (thrown as a pointer, like every MFC exception).
// - CArray elements are value-initialised when the array grows (0 for
//   numbers and pointers, default-constructed otherwise).
// - None of the collections can be copied with a constructor or `=`;
//   CArray::Copy copies explicitly.
// - CMap iterates in INSERTION ORDER: GetStartPosition/GetNextAssoc visit the
//   keys in the order in which they were first added. Setting the value of an
//   existing key keeps its place; removing a key keeps the order of the rest;
//   a key removed and added again goes to the end. The same sequence of
//   insertions and removals therefore always gives the same order. Lookups
//   use a hash index and take constant time on average.
// - The block-size arguments of the constructors are accepted for
//   compatibility; memory is managed per element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "afxcoll_base.h"
#include "afxobj.h"
#include "afxstr.h"
#include "wintypes.h"

// ---------------------------------------------------------------------------
// Hashing of map keys. Integral, enumeration and pointer keys hash by value,
// texts by their bytes (a CString and the same text as const char* hash
// alike); any other key type needs a HashKey overload found by argument-
// dependent lookup, or a std::hash specialisation.

inline UINT KesuHashMix(uint64_t v) {
  v ^= v >> 33;
  v *= 0xff51afd7ed558ccdULL;
  v ^= v >> 33;
  return static_cast<UINT>(v);
}

template <class KEY>
inline UINT HashKey(const KEY& key) {
  if constexpr (std::is_integral_v<KEY> || std::is_enum_v<KEY>) {
    return KesuHashMix(static_cast<uint64_t>(key));
  } else if constexpr (std::is_pointer_v<KEY>) {
    return KesuHashMix(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)));
  } else {
    return static_cast<UINT>(std::hash<KEY>{}(key));
  }
}

// NULL hashes like the empty text, which is what a CString made from it holds.
inline UINT HashKey(const char* key) { return KesuHashBytes(key ? key : "", key ? std::strlen(key) : 0); }
inline UINT HashKey(char* key) { return HashKey(static_cast<const char*>(key)); }

// ---------------------------------------------------------------------------
// CArray

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  typedef TYPE BASE_TYPE;
  typedef ARG_TYPE BASE_ARG_TYPE;

  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;
  ~CArray() override { Release(); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }

  // Sets the number of elements; new ones are value-initialised. nGrowBy >= 0
  // sets how many elements later growth adds at least (0: a step that grows
  // with the array).
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  void FreeExtra();
  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
  TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  // Sets the element at nIndex, growing the array when needed.
  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
  // Appends; returns the new element's index.
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  // Appends the elements of src; returns the index of the first of them.
  INT_PTR Append(const CArray& src);
  void Copy(const CArray& src);

  // Inserts nCount copies of newElement at nIndex (beyond the end: the gap is
  // value-initialised).
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

 private:
  size_t Checked(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) AfxThrowInvalidArgException();
    return static_cast<size_t>(nIndex);
  }
  void Release();
  void Reallocate(INT_PTR nNewMax);

  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Release() {
  std::destroy_n(m_pData, m_nSize);
  ::operator delete(static_cast<void*>(m_pData), std::align_val_t(alignof(TYPE)));
  m_pData = nullptr;
  m_nSize = 0;
  m_nMaxSize = 0;
}

// Moves the elements into storage for nNewMax (>= m_nSize) elements.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax) {
  if (nNewMax < 0 || static_cast<size_t>(nNewMax) > SIZE_MAX / sizeof(TYPE)) AfxThrowMemoryException();
  TYPE* pNew = nullptr;
  if (nNewMax > 0) {
    pNew = static_cast<TYPE*>(::operator new(static_cast<size_t>(nNewMax) * sizeof(TYPE), std::align_val_t(alignof(TYPE))));
  }
  std::uninitialized_move_n(m_pData, m_nSize, pNew);
  std::destroy_n(m_pData, m_nSize);
  ::operator delete(static_cast<void*>(m_pData), std::align_val_t(alignof(TYPE)));
  m_pData = pNew;
  m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
  if (nNewSize < 0) AfxThrowInvalidArgException();
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
  if (nNewSize == 0) {
    Release();
    return;
  }
  if (nNewSize > m_nMaxSize) {
    INT_PTR step = m_nGrowBy;
    if (step == 0) step = std::min<INT_PTR>(1024, std::max<INT_PTR>(4, m_nSize / 8));
    INT_PTR nNewMax = m_nMaxSize + step;
    Reallocate(std::max(nNewSize, nNewMax));
  }
  if (nNewSize > m_nSize) {
    std::uninitialized_value_construct_n(m_pData + m_nSize, nNewSize - m_nSize);
  } else {
    std::destroy_n(m_pData + nNewSize, m_nSize - nNewSize);
  }
  m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize != m_nMaxSize) Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
  if (nIndex < 0) AfxThrowInvalidArgException();
  if (nIndex >= m_nSize) {
    // newElement may refer into this array; copy it before the storage moves.
    TYPE copy(newElement);
    SetSize(nIndex + 1, -1);
    m_pData[nIndex] = std::move(copy);
  } else {
    m_pData[nIndex] = newElement;
  }
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
  if (this == &src) AfxThrowInvalidArgException();
  INT_PTR nOldSize = m_nSize;
  SetSize(m_nSize + src.m_nSize, -1);
  std::copy_n(src.m_pData, src.m_nSize, m_pData + nOldSize);
  return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
  if (this == &src) return;
  SetSize(src.m_nSize, -1);
  std::copy_n(src.m_pData, src.m_nSize, m_pData);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
  if (nIndex < 0 || nCount <= 0) AfxThrowInvalidArgException();
  TYPE copy(newElement);
  if (nIndex >= m_nSize) {
    SetSize(nIndex + nCount, -1);
  } else {
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + nCount, -1);
    std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
  }
  std::fill_n(m_pData + nIndex, nCount, copy);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
  if (pNewArray == nullptr || nStartIndex < 0) AfxThrowInvalidArgException();
  if (pNewArray->m_nSize == 0) return;
  if (pNewArray == this) {
    // Inserting an array into itself: insert a snapshot.
    CArray snapshot;
    snapshot.Copy(*this);
    InsertAt(nStartIndex, &snapshot);
    return;
  }
  InsertAt(nStartIndex, pNewArray->GetAt(0), pNewArray->m_nSize);
  std::copy_n(pNewArray->m_pData, pNewArray->m_nSize, m_pData + nStartIndex);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex) AfxThrowInvalidArgException();
  std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
  std::destroy_n(m_pData + m_nSize - nCount, nCount);
  m_nSize -= nCount;
}

// ---------------------------------------------------------------------------
// CList

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 public:
  explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  // The head and tail; an empty list throws CInvalidArgException.
  TYPE& GetHead() { return NonEmpty(m_pHead)->data; }
  const TYPE& GetHead() const { return NonEmpty(m_pHead)->data; }
  TYPE& GetTail() { return NonEmpty(m_pTail)->data; }
  const TYPE& GetTail() const { return NonEmpty(m_pTail)->data; }
  TYPE RemoveHead();
  TYPE RemoveTail();

  POSITION AddHead(ARG_TYPE newElement) { return InsertNode(nullptr, m_pHead, newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return InsertNode(m_pTail, nullptr, newElement); }
  // Adds the elements of another list, in their order, before the head or
  // after the tail.
  void AddHead(const CList* pNewList);
  void AddTail(const CList* pNewList);
  void RemoveAll();

  POSITION GetHeadPosition() const { return ToPos(m_pHead); }
  POSITION GetTailPosition() const { return ToPos(m_pTail); }
  // Return the element at rPosition and move rPosition to its neighbour
  // (NULL past the end).
  TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true); }
  const TYPE& GetNext(POSITION& rPosition) const { return const_cast<CList*>(this)->Step(rPosition, true); }
  TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false); }
  const TYPE& GetPrev(POSITION& rPosition) const { return const_cast<CList*>(this)->Step(rPosition, false); }

  TYPE& GetAt(POSITION position) { return FromPos(position)->data; }
  const TYPE& GetAt(POSITION position) const { return FromPos(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { FromPos(pos)->data = newElement; }
  void RemoveAt(POSITION position);

  // Insert next to `position`; NULL inserts at the head (before) or the tail
  // (after).
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

  // The first element equal to searchValue after startAfter (from the head
  // when NULL); NULL when there is none.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
  // The position of the nIndex-th element (from 0); NULL when out of range.
  POSITION FindIndex(INT_PTR nIndex) const;

 private:
  struct Node {
    template <class A>
    explicit Node(A&& value) : data(std::forward<A>(value)) {}
    Node* pNext = nullptr;
    Node* pPrev = nullptr;
    TYPE data;
  };

  static POSITION ToPos(Node* node) { return reinterpret_cast<POSITION>(node); }
  static Node* FromPos(POSITION pos) {
    if (pos == nullptr) AfxThrowInvalidArgException();
    return reinterpret_cast<Node*>(pos);
  }
  static Node* NonEmpty(Node* node) {
    if (node == nullptr) AfxThrowInvalidArgException();
    return node;
  }
  TYPE& Step(POSITION& rPosition, bool forward) {
    Node* node = FromPos(rPosition);
    rPosition = ToPos(forward ? node->pNext : node->pPrev);
    return node->data;
  }
  POSITION InsertNode(Node* pPrev, Node* pNext, ARG_TYPE value);

  Node* m_pHead = nullptr;
  Node* m_pTail = nullptr;
  INT_PTR m_nCount = 0;
};

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertNode(Node* pPrev, Node* pNext, ARG_TYPE value) {
  Node* node = new Node(value);
  node->pPrev = pPrev;
  node->pNext = pNext;
  if (pPrev) {
    pPrev->pNext = node;
  } else {
    m_pHead = node;
  }
  if (pNext) {
    pNext->pPrev = node;
  } else {
    m_pTail = node;
  }
  ++m_nCount;
  return ToPos(node);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
  Node* node = FromPos(position);
  (node->pPrev ? node->pPrev->pNext : m_pHead) = node->pNext;
  (node->pNext ? node->pNext->pPrev : m_pTail) = node->pPrev;
  --m_nCount;
  delete node;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
  Node* node = NonEmpty(m_pHead);
  TYPE value(std::move(node->data));
  RemoveAt(ToPos(node));
  return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
  Node* node = NonEmpty(m_pTail);
  TYPE value(std::move(node->data));
  RemoveAt(ToPos(node));
  return value;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(const CList* pNewList) {
  if (pNewList == nullptr) AfxThrowInvalidArgException();
  // Walking backwards from the tail keeps the added elements in their order;
  // the count taken first makes adding a list to itself terminate.
  Node* node = pNewList->m_pTail;
  for (INT_PTR n = pNewList->m_nCount; n > 0; --n, node = node->pPrev) AddHead(node->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(const CList* pNewList) {
  if (pNewList == nullptr) AfxThrowInvalidArgException();
  Node* node = pNewList->m_pHead;
  for (INT_PTR n = pNewList->m_nCount; n > 0; --n, node = node->pNext) AddTail(node->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
  Node* node = m_pHead;
  while (node) {
    Node* next = node->pNext;
    delete node;
    node = next;
  }
  m_pHead = m_pTail = nullptr;
  m_nCount = 0;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
  if (position == nullptr) return AddHead(newElement);
  Node* node = FromPos(position);
  return InsertNode(node->pPrev, node, newElement);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
  if (position == nullptr) return AddTail(newElement);
  Node* node = FromPos(position);
  return InsertNode(node, node->pNext, newElement);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
  Node* node = startAfter ? FromPos(startAfter)->pNext : m_pHead;
  for (; node; node = node->pNext) {
    if (node->data == searchValue) return ToPos(node);
  }
  return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  Node* node = m_pHead;
  while (nIndex-- > 0) node = node->pNext;
  return ToPos(node);
}

// ---------------------------------------------------------------------------
// CMap

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  // A key and its value, as PLookup returns them.
  class CPair {
   public:
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
  };

  explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }
  UINT GetHashTableSize() const { return static_cast<UINT>(m_buckets.size()); }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const Assoc* assoc = Find(key, HashKey(key));
    if (assoc == nullptr) return FALSE;
    rValue = assoc->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const { return Find(key, HashKey(key)); }
  CPair* PLookup(ARG_KEY key) { return Find(key, HashKey(key)); }

  // The value of key; a missing key is added with a value-initialised value.
  VALUE& operator[](ARG_KEY key);
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key);
  void RemoveAll();

  // Iteration in insertion order (see the top of this header). Removing the
  // key just returned by GetNextAssoc keeps the iteration valid.
  POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_pFirst); }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

  // Sizes the hash index for about nHashSize keys. The index also grows by
  // itself, so this only saves rehashing.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

 private:
  class Assoc : public CPair {
   public:
    Assoc(ARG_KEY keyval, UINT h) : CPair(keyval), nHash(h) {}
    Assoc* pNext = nullptr;  // insertion order
    Assoc* pPrev = nullptr;
    Assoc* pChain = nullptr;  // same bucket
    UINT nHash;
  };

  Assoc* Find(ARG_KEY key, UINT nHash) const {
    if (m_buckets.empty()) return nullptr;
    for (Assoc* a = m_buckets[nHash % m_buckets.size()]; a; a = a->pChain) {
      if (a->nHash == nHash && a->key == key) return a;
    }
    return nullptr;
  }
  void Rehash(size_t nBuckets);

  static constexpr size_t kDefaultHashSize = 17;

  std::vector<Assoc*> m_buckets;
  Assoc* m_pFirst = nullptr;
  Assoc* m_pLast = nullptr;
  INT_PTR m_nCount = 0;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Rehash(size_t nBuckets) {
  std::vector<Assoc*> buckets(std::max<size_t>(nBuckets, 1), nullptr);
  for (Assoc* a = m_pFirst; a; a = a->pNext) {
    Assoc*& head = buckets[a->nHash % buckets.size()];
    a->pChain = head;
    head = a;
  }
  m_buckets.swap(buckets);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow) {
  (void)bAllocNow;
  Rehash(std::max<size_t>(hashSize, static_cast<size_t>(m_nCount)));
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  UINT nHash = HashKey(key);
  if (Assoc* found = Find(key, nHash)) return found->value;
  if (m_buckets.empty()) {
    Rehash(kDefaultHashSize);
  } else if (static_cast<size_t>(m_nCount) >= m_buckets.size()) {
    Rehash(m_buckets.size() * 2 + 1);
  }
  Assoc* a = new Assoc(key, nHash);
  a->pPrev = m_pLast;
  (m_pLast ? m_pLast->pNext : m_pFirst) = a;
  m_pLast = a;
  Assoc*& head = m_buckets[nHash % m_buckets.size()];
  a->pChain = head;
  head = a;
  ++m_nCount;
  return a->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (m_buckets.empty()) return FALSE;
  UINT nHash = HashKey(key);
  for (Assoc** link = &m_buckets[nHash % m_buckets.size()]; *link; link = &(*link)->pChain) {
    Assoc* a = *link;
    if (a->nHash == nHash && a->key == key) {
      *link = a->pChain;
      (a->pPrev ? a->pPrev->pNext : m_pFirst) = a->pNext;
      (a->pNext ? a->pNext->pPrev : m_pLast) = a->pPrev;
      --m_nCount;
      delete a;
      return TRUE;
    }
  }
  return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  Assoc* a = m_pFirst;
  while (a) {
    Assoc* next = a->pNext;
    delete a;
    a = next;
  }
  m_pFirst = m_pLast = nullptr;
  m_nCount = 0;
  m_buckets.clear();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
  if (rNextPosition == nullptr) AfxThrowInvalidArgException();
  const Assoc* a = reinterpret_cast<const Assoc*>(rNextPosition);
  rKey = a->key;
  rValue = a->value;
  rNextPosition = reinterpret_cast<POSITION>(a->pNext);
}
