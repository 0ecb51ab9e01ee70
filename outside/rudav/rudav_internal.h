// What the files of the XML document library share: the handle table and the text conversions.
// Private to outside/rudav; the libxml2 types stay forward-declared here.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

struct _xmlAttr;
struct _xmlDoc;
struct _xmlNode;

namespace rudav {

// Attributes set on an element that has none in the tree yet wait outside the tree, packed in
// blocks, until something reads them: a tree node per attribute costs about ten times the
// attribute's text, which for exports of some 100 MB is most of the time spent. Each element's
// waiting attributes are a list in set order that starts at the element's psvi field.
class PendingAttributes {
 public:
  struct Entry {
    Entry* next;
    const unsigned char* name;  // from the document's dictionary
    const char* Value() const { return reinterpret_cast<const char*>(this + 1); }
  };

  // Adds the attribute to the element's list, or gives it the new value in its place.
  void Set(_xmlNode* element, int handle, const unsigned char* name, const char* value);
  // Moves every waiting attribute into the tree.
  void Settle();

 private:
  Entry* NewEntry(const unsigned char* name, const char* value);

  std::vector<std::unique_ptr<char[]>> m_blocks;
  char* m_free = nullptr;
  size_t m_left = 0;
  std::vector<int> m_elements;  // handles of the elements with a list
};

struct Document {
  _xmlDoc* xml = nullptr;
  std::string linuxPath;  // absolute
  int handle = 0;
  PendingAttributes pending;
};

// The waiting attributes of the element made tree attributes, for good or (Lift, Drop) for the
// time of a save.
void SettleElement(_xmlNode* element);
void LiftElement(_xmlNode* element);
void DropLifted(_xmlNode* element);
// Every waiting attribute of the document holding the node; for callers that read attributes.
void SettleDocumentOf(_xmlNode* node);

// One table for documents and elements, so a document handle never passes for an element. A
// handle is the slot index + 1 in the low 24 bits and the slot's generation above them; a freed
// slot changes its generation and waits behind many others before it is used again, so a dead
// handle stays dead.
class HandleTable {
 public:
  ~HandleTable();  // closes every document still open

  int AddDocument(Document* document);
  Document* DocumentOf(int handle) const;
  // Closes the document and kills the handles of all its elements.
  void CloseDocument(int handle);

  // The element's handle; the first request makes one.
  int HandleOf(_xmlNode* element);
  _xmlNode* ElementOf(int handle) const;
  // Kills the handles of the element and of everything below it.
  void ReleaseSubtree(_xmlNode* top);

 private:
  enum class Kind : uint8_t { Free, Document, Element };
  struct Slot {
    Kind kind = Kind::Free;
    uint8_t generation = 1;
    void* target = nullptr;
  };

  int Allocate(Kind kind, void* target);
  void Release(uint32_t index);
  const Slot* Resolve(int handle, Kind kind) const;

  std::vector<Slot> m_slots;
  std::deque<uint32_t> m_free;
};

HandleTable& Handles();

// Null gives the empty string; characters not allowed in XML become '?', as characters outside
// Windows-1252 do on the way back.
std::string ToUtf8(LPCTSTR text);
// Tags and attribute names: the empty string when the name is not a valid XML name.
std::string NameToUtf8(LPCTSTR name);

// Names with their namespace prefix, as the file spells them; texts in UTF-8.
std::string QualifiedName(const _xmlNode* element);
std::string QualifiedName(const _xmlAttr* attr);
_xmlAttr* FindAttr(_xmlNode* element, const std::string& name);
std::string AttrValue(const _xmlAttr* attr);

// What a document may reach and still open: elements nested as deep as libxml2 reads with its
// huge-document option in the releases that limit it, and attributes on one element far beyond
// what any file of the suite holds (libxml2 checks each attribute of a tag against all before
// it, in time that grows with the square of their number).
constexpr int kMaxElementDepth = 2048;
constexpr size_t kMaxAttributesPerElement = 4096;

// Whether a start tag in the markup (or the UTF-16 text, with or without its byte order mark)
// has more attributes than allowed.
bool HasCrowdedStartTag(std::string_view markup, size_t maxAttributes);

// The document of a file's text, or null when it is ill-formed or past the limits above or the
// expansion of its entities grows too large. The caller frees it.
_xmlDoc* ReadDocument(const std::string& content, const std::string& url);
// What a save needs to know of the tree: the deepest nesting of elements, the most attributes
// on one element (namespace declarations and waiting attributes included), and whether a
// namespace name holds "&" or "<", which libxml2 writes as they are.
struct TreeShape {
  int depth = 0;
  size_t attributes = 0;
  bool markupInNamespaceNames = false;
};
TreeShape ShapeOf(_xmlDoc* doc);
// Whether the tree keeps to the limits ReadDocument holds a file to.
bool WithinReadingLimits(const TreeShape& shape);
bool DeclaresEntities(_xmlDoc* doc);

// What the fingerprint digests: tags, attributes, texts that are not only whitespace, child
// elements; no comment, layout or encoding. The element's attributes must be in the tree.
std::string CanonicalForm(_xmlNode* top);

// Guards an export: nothing may throw across it.
template <class R, class F>
R Guarded(R failure, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

}  // namespace rudav

namespace rudav {

// Visits the element and everything below it in document order without recursion, so no depth
// of tree can exhaust the stack. Only elements are entered; entity references are not, since
// their children belong to the entity's declaration.
template <class Node, class Enter, class Leave>
void WalkTree(Node* top, Enter&& enter, Leave&& leave) {
  Node* node = top;
  for (;;) {
    enter(node);
    if (node->type == 1 /* element */ && node->children != nullptr) {
      node = node->children;
      continue;
    }
    for (;;) {
      leave(node);
      if (node == top) return;
      if (node->next != nullptr) {
        node = node->next;
        break;
      }
      node = node->parent;
    }
  }
}

}  // namespace rudav
