// CArray and the typed arrays of MFC: CStringArray, CDWordArray, CUIntArray, CWordArray,
// CByteArray, CPtrArray, CObArray.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"

// Sizes and indexes are int, not INT_PTR: the system was written for 32-bit Windows, where they
// were the same, and passes GetSize() to "%d" and into int variables.
//
// A bad index throws CInvalidArgException, as the framework does; callers catch it to detect a
// bad index. Every check runs before anything changes, so a throwing call leaves the array as it
// was.
//
// MFC arrays cannot be copied (CObject forbids it); Copy() copies, and moving is allowed so an
// array can be returned from a function or kept in a standard container.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
  // std::vector<bool> hands out proxies, so ElementAt and GetData could not return TYPE& and
  // TYPE*; the Windows code uses BOOL anyway.
  static_assert(!std::is_same_v<TYPE, bool>, "use CArray<BOOL, BOOL>");

 public:
  CArray() = default;
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;
  CArray(CArray&& other) noexcept : m_data(std::move(other.m_data)) { other.m_data.clear(); }
  CArray& operator=(CArray&& other) noexcept {
    m_data = std::move(other.m_data);
    other.m_data.clear();
    return *this;
  }

  // Size
  int GetSize() const { return static_cast<int>(m_data.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return m_data.empty(); }
  // New elements are value-initialised (zero for numbers and pointers), as MFC zeroes them.
  // growBy only tuned MFC's own reallocation; the vector grows geometrically by itself.
  void SetSize(int newSize, int growBy = -1) {
    (void)growBy;
    if (newSize < 0) AfxThrowInvalidArgException();
    m_data.resize(static_cast<size_t>(newSize));
  }
  void RemoveAll() { m_data.clear(); }
  void FreeExtra() { m_data.shrink_to_fit(); }

  // Access
  const TYPE& GetAt(int index) const { return m_data[Checked(index)]; }
  TYPE& GetAt(int index) { return m_data[Checked(index)]; }
  void SetAt(int index, ARG_TYPE newElement) { m_data[Checked(index)] = newElement; }
  TYPE& ElementAt(int index) { return m_data[Checked(index)]; }
  const TYPE& ElementAt(int index) const { return m_data[Checked(index)]; }
  const TYPE& operator[](int index) const { return GetAt(index); }
  TYPE& operator[](int index) { return ElementAt(index); }
  // NULL while the array is empty, as in MFC.
  const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
  TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

  // Growing. newElement may refer into this array, so it is copied before storage moves.
  void SetAtGrow(int index, ARG_TYPE newElement) {
    if (index < 0) AfxThrowInvalidArgException();
    if (index >= GetSize()) {
      TYPE copy(newElement);
      m_data.resize(static_cast<size_t>(index) + 1);
      m_data[static_cast<size_t>(index)] = std::move(copy);
    } else {
      m_data[static_cast<size_t>(index)] = newElement;
    }
  }
  int Add(ARG_TYPE newElement) {
    m_data.push_back(TYPE(newElement));
    return GetUpperBound();
  }
  // Returns the old size, the index of the first appended element. MFC refuses to append an
  // array to itself.
  int Append(const CArray& src) {
    if (this == &src) AfxThrowInvalidArgException();
    int oldSize = GetSize();
    m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    return oldSize;
  }
  void Copy(const CArray& src) {
    if (this != &src) m_data = src.m_data;
  }

  // Inserting at or past the end grows the array first; the gap is value-initialised.
  void InsertAt(int index, ARG_TYPE newElement, int count = 1) {
    if (index < 0 || count <= 0) AfxThrowInvalidArgException();
    TYPE copy(newElement);
    if (index > GetSize()) m_data.resize(static_cast<size_t>(index));
    m_data.insert(m_data.begin() + index, static_cast<size_t>(count), copy);
  }
  // An empty or NULL source inserts nothing, even past the end; MFC only checks the index.
  void InsertAt(int startIndex, const CArray* newArray) {
    if (newArray == nullptr || startIndex < 0) AfxThrowInvalidArgException();
    if (newArray->IsEmpty()) return;
    std::vector<TYPE> copy(newArray->m_data);
    if (startIndex > GetSize()) m_data.resize(static_cast<size_t>(startIndex));
    m_data.insert(m_data.begin() + startIndex, std::make_move_iterator(copy.begin()),
                  std::make_move_iterator(copy.end()));
  }
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count < 0 || count > GetSize() - index) AfxThrowInvalidArgException();
    m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
  }

 private:
  size_t Checked(int index) const {
    if (index < 0 || index >= GetSize()) AfxThrowInvalidArgException();
    return static_cast<size_t>(index);
  }

  std::vector<TYPE> m_data;
};

// The typed arrays are classes, not typedefs, so that code may declare them ahead
// ("class CStringArray;") as it could with MFC.
class CStringArray : public CArray<CString, const CString&> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
