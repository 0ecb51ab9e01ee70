// CList and the typed lists of MFC: CStringList, CPtrList, CObList; POSITION and CompareElements.
#pragma once

#include <utility>

#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"

// Where a walk through a list or map stands; NULL after the last element.
typedef struct __POSITION* POSITION;

// How lists and maps compare a stored element with an argument; code may specialise it for its
// own key types, as with MFC.
template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* element1, const ARG_TYPE* element2) {
  return *element1 == *element2;
}

// A doubly linked list whose POSITION is the node itself, so a position stays valid until its own
// element is removed. An empty list or a NULL position throws CInvalidArgException, where MFC
// would fail an assertion or crash. Counts are int, as on 32-bit Windows.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 public:
  CList() = default;
  // MFC allocated nodes in blocks of this many; each node is allocated alone here.
  explicit CList(int blockSize) { (void)blockSize; }
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  CList(CList&& other) noexcept { Take(other); }
  CList& operator=(CList&& other) noexcept {
    if (this != &other) {
      RemoveAll();
      Take(other);
    }
    return *this;
  }
  ~CList() override { RemoveAll(); }

  // Count
  int GetCount() const { return m_count; }
  int GetSize() const { return m_count; }
  BOOL IsEmpty() const { return m_count == 0; }

  // Head and tail
  TYPE& GetHead() { return Checked(m_head)->data; }
  const TYPE& GetHead() const { return Checked(m_head)->data; }
  TYPE& GetTail() { return Checked(m_tail)->data; }
  const TYPE& GetTail() const { return Checked(m_tail)->data; }
  TYPE RemoveHead() {
    CNode* node = Checked(m_head);
    TYPE data(std::move(node->data));
    Unlink(node);
    return data;
  }
  TYPE RemoveTail() {
    CNode* node = Checked(m_tail);
    TYPE data(std::move(node->data));
    Unlink(node);
    return data;
  }
  POSITION AddHead(ARG_TYPE newElement) { return LinkBefore(m_head, newElement); }
  POSITION AddTail(ARG_TYPE newElement) { return LinkAfter(m_tail, newElement); }
  // The other list's elements keep their order. Its count is taken first, so a list may be added
  // to itself.
  void AddHead(CList* newList) {
    if (newList == nullptr) AfxThrowInvalidArgException();
    CNode* node = newList->m_tail;
    for (int left = newList->m_count; left > 0; --left, node = node->prev) AddHead(node->data);
  }
  void AddTail(CList* newList) {
    if (newList == nullptr) AfxThrowInvalidArgException();
    CNode* node = newList->m_head;
    for (int left = newList->m_count; left > 0; --left, node = node->next) AddTail(node->data);
  }
  void RemoveAll() {
    while (m_head != nullptr) {
      CNode* next = m_head->next;
      delete m_head;
      m_head = next;
    }
    m_tail = nullptr;
    m_count = 0;
  }

  // Walking
  POSITION GetHeadPosition() const { return ToPosition(m_head); }
  POSITION GetTailPosition() const { return ToPosition(m_tail); }
  TYPE& GetNext(POSITION& position) { return Step(position, &CNode::next)->data; }
  const TYPE& GetNext(POSITION& position) const { return Step(position, &CNode::next)->data; }
  TYPE& GetPrev(POSITION& position) { return Step(position, &CNode::prev)->data; }
  const TYPE& GetPrev(POSITION& position) const { return Step(position, &CNode::prev)->data; }

  // At a position
  TYPE& GetAt(POSITION position) { return Checked(FromPosition(position))->data; }
  const TYPE& GetAt(POSITION position) const { return Checked(FromPosition(position))->data; }
  void SetAt(POSITION position, ARG_TYPE newElement) { Checked(FromPosition(position))->data = newElement; }
  void RemoveAt(POSITION position) { Unlink(Checked(FromPosition(position))); }
  // A NULL position inserts at the head or tail, as MFC does.
  POSITION InsertBefore(POSITION position, ARG_TYPE newElement) {
    return LinkBefore(position == nullptr ? m_head : FromPosition(position), newElement);
  }
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement) {
    return LinkAfter(position == nullptr ? m_tail : FromPosition(position), newElement);
  }

  // Searching: NULL when not found. Find starts after startAfter, or at the head.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const {
    CNode* node = startAfter == nullptr ? m_head : FromPosition(startAfter)->next;
    for (; node != nullptr; node = node->next) {
      if (CompareElements<TYPE>(&node->data, &searchValue)) return ToPosition(node);
    }
    return nullptr;
  }
  POSITION FindIndex(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    CNode* node = m_head;
    while (index-- > 0) node = node->next;
    return ToPosition(node);
  }

 private:
  struct CNode {
    template <class ARG>
    explicit CNode(ARG&& value) : data(std::forward<ARG>(value)) {}
    CNode* next = nullptr;
    CNode* prev = nullptr;
    TYPE data;
  };

  static POSITION ToPosition(CNode* node) { return reinterpret_cast<POSITION>(node); }
  static CNode* FromPosition(POSITION position) { return reinterpret_cast<CNode*>(position); }
  static CNode* Checked(CNode* node) {
    if (node == nullptr) AfxThrowInvalidArgException();
    return node;
  }
  static CNode* Step(POSITION& position, CNode* CNode::*link) {
    CNode* node = Checked(FromPosition(position));
    position = ToPosition(node->*link);
    return node;
  }

  // before == NULL links at the tail.
  POSITION LinkBefore(CNode* before, ARG_TYPE newElement) {
    CNode* node = new CNode(newElement);
    node->next = before;
    node->prev = before != nullptr ? before->prev : m_tail;
    (node->prev != nullptr ? node->prev->next : m_head) = node;
    (before != nullptr ? before->prev : m_tail) = node;
    ++m_count;
    return ToPosition(node);
  }
  POSITION LinkAfter(CNode* after, ARG_TYPE newElement) {
    return LinkBefore(after != nullptr ? after->next : m_head, newElement);
  }
  void Unlink(CNode* node) {
    (node->prev != nullptr ? node->prev->next : m_head) = node->next;
    (node->next != nullptr ? node->next->prev : m_tail) = node->prev;
    delete node;
    --m_count;
  }
  void Take(CList& other) {
    m_head = other.m_head;
    m_tail = other.m_tail;
    m_count = other.m_count;
    other.m_head = other.m_tail = nullptr;
    other.m_count = 0;
  }

  CNode* m_head = nullptr;
  CNode* m_tail = nullptr;
  int m_count = 0;
};

// Classes, not typedefs, so that code may declare them ahead as it could with MFC.
class CStringList : public CList<CString, const CString&> {
 public:
  using CList::CList;
};
class CPtrList : public CList<void*, void*> {
 public:
  using CList::CList;
};
class CObList : public CList<CObject*, CObject*> {
 public:
  using CList::CList;
};
