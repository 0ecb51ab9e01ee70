// The handle table of the XML document library and its text conversions.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "outside/rudav/rudav_internal.h"
#include "platform/base/codepage.h"

namespace rudav {

namespace {

// A handle packs the slot index + 1 into these low 24 bits and the generation above them; slot 5
// at generation 3 gives (3 << 24) | 6 = 50331654.
constexpr uint32_t kIndexBits = 24;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
// Generations run 1 to 127 and wrap: Release turns 127 into 127 % 127 + 1 = 1, so the top byte
// stays at most 127 and bit 31 stays clear.
constexpr uint8_t kGenerations = 127;  // keeps every handle positive
// A freed slot is taken again only when this many others wait before it.
constexpr size_t kReuseDelay = 4096;

// An element's _private holds only its handle's low bits (slot index + 1), with 0 meaning no
// handle; the generation is read back from the slot.
uint32_t PrivateIndex(xmlNode* node) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(node->_private));
}

}  // namespace

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

HandleTable::~HandleTable() {
  for (uint32_t index = 0; index < m_slots.size(); ++index) {
    if (m_slots[index].kind == Kind::Document)
      CloseDocument(static_cast<Document*>(m_slots[index].target)->handle);
  }
}

// Freed slots queue in release order and one is taken only while more than kReuseDelay wait, so a
// freed index returns after at least 4096 later releases. Otherwise a new slot starts at
// generation 1.
int HandleTable::Allocate(Kind kind, void* target) {
  uint32_t index;
  if (m_free.size() > kReuseDelay) {
    index = m_free.front();
    m_free.pop_front();
  } else {
    // Past this the index + 1 would not fit the 24 bits, so 0, meaning none, is returned.
    if (m_slots.size() >= kIndexMask) return 0;
    index = static_cast<uint32_t>(m_slots.size());
    m_slots.emplace_back();
  }
  Slot& slot = m_slots[index];
  slot.kind = kind;
  slot.target = target;
  return static_cast<int>((static_cast<uint32_t>(slot.generation) << kIndexBits) | (index + 1));
}

// Changing the generation makes every handle still held for the slot fail the check in Resolve.
void HandleTable::Release(uint32_t index) {
  Slot& slot = m_slots[index];
  slot.kind = Kind::Free;
  slot.target = nullptr;
  slot.generation = static_cast<uint8_t>(slot.generation % kGenerations + 1);
  m_free.push_back(index);
}

const HandleTable::Slot* HandleTable::Resolve(int handle, Kind kind) const {
  if (handle <= 0) return nullptr;
  const uint32_t value = static_cast<uint32_t>(handle);
  // When the low bits are 0 this wraps to 0xFFFFFFFF; the explicit zero test below rejects that
  // case.
  const uint32_t index = (value & kIndexMask) - 1;
  if ((value & kIndexMask) == 0 || index >= m_slots.size()) return nullptr;
  const Slot& slot = m_slots[index];
  if (slot.kind != kind || slot.generation != (value >> kIndexBits)) return nullptr;
  return &slot;
}

int HandleTable::AddDocument(Document* document) {
  document->handle = Allocate(Kind::Document, document);
  // The xmlDoc points back at its Document so that SettleDocumentOf can reach the pending
  // attributes from any node.
  if (document->handle != 0) document->xml->_private = document;
  return document->handle;
}

Document* HandleTable::DocumentOf(int handle) const {
  const Slot* slot = Resolve(handle, Kind::Document);
  return slot != nullptr ? static_cast<Document*>(slot->target) : nullptr;
}

void HandleTable::CloseDocument(int handle) {
  Document* document = DocumentOf(handle);
  if (document == nullptr) return;
  // Element handles are dropped before xmlFreeDoc, while the nodes they point at still exist.
  for (xmlNode* node = document->xml->children; node != nullptr; node = node->next)
    ReleaseSubtree(node);
  xmlFreeDoc(document->xml);
  Release((static_cast<uint32_t>(handle) & kIndexMask) - 1);
  delete document;
}

int HandleTable::HandleOf(xmlNode* element) {
  if (element == nullptr || element->type != XML_ELEMENT_NODE) return 0;
  const uint32_t stored = PrivateIndex(element);
  // The stored index is trusted only if that slot is a live element slot aimed at this very node.
  // Otherwise a fresh handle is made, and a failed Allocate leaves _private at 0.
  if (stored != 0 && stored <= m_slots.size()) {
    const Slot& slot = m_slots[stored - 1];
    if (slot.kind == Kind::Element && slot.target == element)
      return static_cast<int>((static_cast<uint32_t>(slot.generation) << kIndexBits) | stored);
  }
  const int handle = Allocate(Kind::Element, element);
  element->_private =
      reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint32_t>(handle) & kIndexMask));
  return handle;
}

xmlNode* HandleTable::ElementOf(int handle) const {
  const Slot* slot = Resolve(handle, Kind::Element);
  return slot != nullptr ? static_cast<xmlNode*>(slot->target) : nullptr;
}

void HandleTable::ReleaseSubtree(xmlNode* top) {
  WalkTree(
      top,
      [this](xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) return;
        const uint32_t stored = PrivateIndex(node);
        if (stored != 0 && stored <= m_slots.size() && m_slots[stored - 1].kind == Kind::Element &&
            m_slots[stored - 1].target == node)
          Release(stored - 1);
        // Cleared even when no slot matched, so a later HandleOf on this node starts over.
        node->_private = nullptr;
      },
      [](xmlNode*) {});
}

std::string ToUtf8(LPCTSTR text) {
  if (text == nullptr) return {};
  std::string utf8 = Cp1252ToUtf8(text);
  for (char& ch : utf8) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    // Control bytes other than tab, newline and carriage return are not allowed in XML text. UTF-8
    // multibyte sequences use only bytes of 0x80 and above, so only single control characters
    // change.
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') ch = '?';
  }
  return utf8;
}

std::string NameToUtf8(LPCTSTR name) {
  if (name == nullptr || *name == '\0') return {};
  std::string utf8 = Cp1252ToUtf8(name);
  // The 0 asks for a name without spaces; a non-zero result marks it invalid.
  if (xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.c_str()), 0) != 0) return {};
  return utf8;
}

}  // namespace rudav
