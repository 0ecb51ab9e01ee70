// CMap, HashKey and the typed maps of MFC: CMapStringToPtr, CMapStringToString, CMapStringToOb,
// CMapWordToPtr, CMapPtrToPtr.
#pragma once

#include <type_traits>
#include <vector>

#include "platform/base/clist.h"
#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"

namespace vex_detail {
// Spreads every input bit over the result, so neighbouring integers and aligned pointers fall
// into different buckets.
inline UINT MixHashBits(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return static_cast<UINT>(x);
}
}  // namespace vex_detail

// The hash a map takes of its argument key type. Integers, enums and pointers are handled here;
// code specialises it for its own key types, as with MFC.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
  using Key = std::remove_cvref_t<ARG_KEY>;
  if constexpr (std::is_pointer_v<Key>) {
    return vex_detail::MixHashBits(reinterpret_cast<uintptr_t>(key));
  } else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
    return vex_detail::MixHashBits(static_cast<uint64_t>(key));
  } else {
    static_assert(sizeof(Key) == 0, "specialise HashKey for this key type");
    return 0;
  }
}

// Strings hash their bytes up to the first NUL (FNV-1a), case-sensitive like the comparison the
// map makes. A NULL string hashes as the empty one.
template <>
inline UINT HashKey<LPCTSTR>(LPCTSTR key) {
  UINT hash = 2166136261u;
  for (; key != nullptr && *key != '\0'; ++key) {
    hash ^= static_cast<BYTE>(*key);
    hash *= 16777619u;
  }
  return hash;
}
template <>
inline UINT HashKey<const CString&>(const CString& key) {
  return HashKey<LPCTSTR>(key.GetString());
}
template <>
inline UINT HashKey<CString>(CString key) {
  return HashKey<LPCTSTR>(key.GetString());
}

// A chained hash table whose entries are also linked in insertion order. POSITION is the entry
// itself, so a walk with GetNextAssoc visits every entry once, survives the table growing, and
// may remove the key it was just given (the usual MFC idiom). Removing the entry the position
// points at ends the walk's validity, as in MFC. Counts are int, as on 32-bit Windows.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  struct CPair {
    const KEY key;
    VALUE value;

   protected:
    explicit CPair(ARG_KEY keyValue) : key(keyValue), value() {}
  };

  CMap() = default;
  // MFC allocated entries in blocks of this many; each entry is allocated alone here.
  explicit CMap(int blockSize) { (void)blockSize; }
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;
  CMap(CMap&& other) noexcept { Take(other); }
  CMap& operator=(CMap&& other) noexcept {
    if (this != &other) {
      RemoveAll();
      Take(other);
    }
    return *this;
  }
  ~CMap() override { RemoveAll(); }

  // Count
  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }

  // Lookup
  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* assoc = Find(key, HashKey<ARG_KEY>(key));
    if (assoc == nullptr) return FALSE;
    rValue = assoc->value;
    return TRUE;
  }
  const CPair* PLookup(ARG_KEY key) const { return Find(key, HashKey<ARG_KEY>(key)); }
  CPair* PLookup(ARG_KEY key) { return Find(key, HashKey<ARG_KEY>(key)); }

  // Adding; a new key starts with a value-initialised value.
  VALUE& operator[](ARG_KEY key) {
    UINT hash = HashKey<ARG_KEY>(key);
    CAssoc* assoc = Find(key, hash);
    return assoc != nullptr ? assoc->value : Insert(key, hash)->value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

  // Removing
  BOOL RemoveKey(ARG_KEY key) {
    if (m_buckets.empty()) return FALSE;
    UINT hash = HashKey<ARG_KEY>(key);
    for (CAssoc** link = &m_buckets[hash % m_buckets.size()]; *link != nullptr; link = &(*link)->nextInBucket) {
      CAssoc* assoc = *link;
      if (assoc->hash == hash && CompareElements(&assoc->key, &key)) {
        *link = assoc->nextInBucket;
        (assoc->prev != nullptr ? assoc->prev->next : m_first) = assoc->next;
        (assoc->next != nullptr ? assoc->next->prev : m_last) = assoc->prev;
        delete assoc;
        --m_count;
        return TRUE;
      }
    }
    return FALSE;
  }
  void RemoveAll() {
    while (m_first != nullptr) {
      CAssoc* next = m_first->next;
      delete m_first;
      m_first = next;
    }
    m_last = nullptr;
    m_count = 0;
    m_buckets.clear();
  }

  // Walking; NULL when the map is empty or the walk is over.
  POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_first); }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    const CAssoc* assoc = reinterpret_cast<const CAssoc*>(rNextPosition);
    if (assoc == nullptr) AfxThrowInvalidArgException();
    rNextPosition = reinterpret_cast<POSITION>(assoc->next);
    rKey = assoc->key;
    rValue = assoc->value;
  }

  // The table grows by itself as entries are added, so the size is only a starting point;
  // allocNow makes no difference.
  UINT GetHashTableSize() const { return m_buckets.empty() ? m_hashSize : static_cast<UINT>(m_buckets.size()); }
  void InitHashTable(UINT hashSize, BOOL allocNow = TRUE) {
    (void)allocNow;
    m_hashSize = hashSize > 0 ? hashSize : 1;
    if (!m_buckets.empty()) Rehash(m_hashSize);
  }

 private:
  struct CAssoc : CPair {
    CAssoc(ARG_KEY keyValue, UINT hashValue) : CPair(keyValue), hash(hashValue) {}
    UINT hash;
    CAssoc* nextInBucket = nullptr;
    CAssoc* prev = nullptr;  // insertion order
    CAssoc* next = nullptr;
  };

  CAssoc* Find(ARG_KEY key, UINT hash) const {
    if (m_buckets.empty()) return nullptr;
    for (CAssoc* assoc = m_buckets[hash % m_buckets.size()]; assoc != nullptr; assoc = assoc->nextInBucket) {
      if (assoc->hash == hash && CompareElements(&assoc->key, &key)) return assoc;
    }
    return nullptr;
  }
  CAssoc* Insert(ARG_KEY key, UINT hash) {
    if (m_buckets.empty()) m_buckets.assign(m_hashSize, nullptr);
    CAssoc* assoc = new CAssoc(key, hash);
    CAssoc*& bucket = m_buckets[hash % m_buckets.size()];
    assoc->nextInBucket = bucket;
    bucket = assoc;
    assoc->prev = m_last;
    (m_last != nullptr ? m_last->next : m_first) = assoc;
    m_last = assoc;
    ++m_count;
    if (static_cast<size_t>(m_count) > m_buckets.size()) Rehash(2 * m_buckets.size() + 1);
    return assoc;
  }
  // Only the bucket chains change; entries stay where they are, so positions remain valid.
  void Rehash(size_t hashSize) {
    m_buckets.assign(hashSize, nullptr);
    for (CAssoc* assoc = m_first; assoc != nullptr; assoc = assoc->next) {
      CAssoc*& bucket = m_buckets[assoc->hash % hashSize];
      assoc->nextInBucket = bucket;
      bucket = assoc;
    }
  }
  void Take(CMap& other) {
    m_buckets = std::move(other.m_buckets);
    m_first = other.m_first;
    m_last = other.m_last;
    m_count = other.m_count;
    m_hashSize = other.m_hashSize;
    other.m_buckets.clear();
    other.m_first = other.m_last = nullptr;
    other.m_count = 0;
  }

  std::vector<CAssoc*> m_buckets;  // empty until the first entry, as MFC allocates lazily
  CAssoc* m_first = nullptr;
  CAssoc* m_last = nullptr;
  int m_count = 0;
  UINT m_hashSize = 17;  // MFC's default
};

// Classes, not typedefs, so that code may declare them ahead as it could with MFC.
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
 public:
  using CMap::CMap;
};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
 public:
  using CMap::CMap;
};
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
 public:
  using CMap::CMap;
};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
 public:
  using CMap::CMap;
};
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
 public:
  using CMap::CMap;
};
