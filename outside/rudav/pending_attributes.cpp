// Attributes waiting outside the tree: kept in set order, replaced in place, moved into the tree.
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "outside/rudav/rudav_internal.h"

namespace rudav {

namespace {

using Entry = PendingAttributes::Entry;

// A value whose entry takes more than a quarter of this gets a block of its own.
constexpr size_t kBlockSize = size_t{1} << 20;

Entry* FirstOf(xmlNode* element) {
  return static_cast<Entry*>(element->psvi);
}

void AddToTree(xmlNode* element) {
  for (Entry* entry = FirstOf(element); entry != nullptr; entry = entry->next)
    xmlSetProp(element, entry->name, reinterpret_cast<const xmlChar*>(entry->Value()));
}

}  // namespace

Entry* PendingAttributes::NewEntry(const xmlChar* name, const char* value) {
  const size_t length = std::strlen(value) + 1;
  // Each entry is its header followed by the value with its terminating zero, rounded up so the
  // next entry stays aligned. With a 16-byte, 8-aligned Entry, "abc" takes (16 + 4 + 7) & ~7 = 24
  // bytes.
  const size_t size = (sizeof(Entry) + length + alignof(Entry) - 1) & ~(alignof(Entry) - 1);
  char* place;
  if (size > kBlockSize / 4) {
    // A long value gets a block of its own, so the shared block goes on being filled.
    m_blocks.push_back(std::unique_ptr<char[]>(new char[size]));
    place = m_blocks.back().get();
  } else {
    // The unused rest of the current block is abandoned, not split.
    if (size > m_left) {
      m_blocks.push_back(std::unique_ptr<char[]>(new char[kBlockSize]));
      m_free = m_blocks.back().get();
      m_left = kBlockSize;
    }
    place = m_free;
    m_free += size;
    m_left -= size;
  }
  Entry* entry = new (place) Entry{nullptr, name};
  std::memcpy(entry + 1, value, length);
  return entry;
}

void PendingAttributes::Set(xmlNode* element, int handle, const xmlChar* name, const char* value) {
  Entry* fresh = NewEntry(name, value);
  Entry* previous = nullptr;
  for (Entry* entry = FirstOf(element); entry != nullptr; previous = entry, entry = entry->next) {
    // Names come from the document's dictionary, so equal names are the same pointer.
    if (entry->name != name) continue;
    // A replaced entry keeps its place in the list; the old one stays unreferenced in its block
    // until Settle frees the blocks.
    fresh->next = entry->next;
    if (previous != nullptr)
      previous->next = fresh;
    else
      element->psvi = fresh;
    return;
  }
  if (previous != nullptr) {
    previous->next = fresh;
    return;
  }
  element->psvi = fresh;
  // Only a list's first entry records the handle, so each element appears once in m_elements.
  m_elements.push_back(handle);
}

void PendingAttributes::Settle() {
  for (const int handle : m_elements) {
    // Elements are looked up by handle, so one deleted since its Set is skipped.
    if (xmlNode* element = Handles().ElementOf(handle)) SettleElement(element);
  }
  std::vector<int>().swap(m_elements);
  m_blocks.clear();
  m_free = nullptr;
  m_left = 0;
}

void SettleElement(xmlNode* element) {
  AddToTree(element);
  element->psvi = nullptr;
}

void LiftElement(xmlNode* element) {
  // Unlike SettleElement, this leaves psvi in place, so the list survives for DropLifted.
  AddToTree(element);
}

void DropLifted(xmlNode* element) {
  if (element->psvi == nullptr) return;
  // The whole property list goes, which relies on the element having had no tree attributes when
  // its list began.
  xmlFreePropList(element->properties);
  element->properties = nullptr;
}

void SettleDocumentOf(xmlNode* node) {
  if (node == nullptr || node->doc == nullptr || node->doc->_private == nullptr) return;
  static_cast<Document*>(node->doc->_private)->pending.Settle();
}

}  // namespace rudav
