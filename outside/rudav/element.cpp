// RUDAV_GetParentElement, RUDAV_FindFirstChild, RUDAV_FindNextChild,
// RUDAV_FindFirstChildWithAttr, RUDAV_FindNextChildWithAttr, RUDAV_AddChildElement,
// RUDAV_CloneElementTree, RUDAV_DeleteElement.
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "outside/rudav/rudav.h"
#include "outside/rudav/rudav_internal.h"

using rudav::Guarded;
using rudav::Handles;

namespace {

bool HasTag(xmlNode* node, const std::string& tag) {
  return node->type == XML_ELEMENT_NODE && rudav::QualifiedName(node) == tag;
}

bool HasAttrValue(xmlNode* node, const std::string& attr, const std::string& value) {
  if (node->type != XML_ELEMENT_NODE) return false;
  xmlAttr* found = rudav::FindAttr(node, attr);
  return found != nullptr && rudav::AttrValue(found) == value;
}

// The first element from `node` on (itself included) among its siblings that matches.
template <class Match>
int FirstFrom(xmlNode* node, Match&& match) {
  for (; node != nullptr; node = node->next) {
    if (match(node)) return Handles().HandleOf(node);
  }
  return 0;
}

int FindByTag(xmlNode* start, LPCTSTR tag) {
  const std::string name = rudav::NameToUtf8(tag);
  if (name.empty()) return 0;
  return FirstFrom(start, [&](xmlNode* n) { return HasTag(n, name); });
}

int FindByAttr(xmlNode* start, LPCTSTR attr, LPCTSTR value) {
  const std::string name = rudav::NameToUtf8(attr);
  const std::string wanted = rudav::ToUtf8(value);
  if (name.empty()) return 0;
  return FirstFrom(start, [&](xmlNode* n) { return HasAttrValue(n, name, wanted); });
}

xmlNode* FirstChildOf(int element) {
  xmlNode* node = Handles().ElementOf(element);
  return node != nullptr ? node->children : nullptr;
}

xmlNode* NextSiblingOf(int element) {
  xmlNode* node = Handles().ElementOf(element);
  return node != nullptr ? node->next : nullptr;
}

// Finds the target's binding of the attribute's namespace, declaring it there when missing.
xmlNs* NamespaceFor(xmlNode* target, xmlNs* ns) {
  if (ns == nullptr) return nullptr;
  xmlNs* found = xmlSearchNsByHref(target->doc, target, ns->href);
  return found != nullptr ? found : xmlNewNs(target, ns->href, ns->prefix);
}

// The target's declaration of an entity the source document declares, added from the source's
// when the target has none, with the declarations its own text refers to. Null when neither
// document declares the name.
xmlEntity* DeclareEntity(xmlDoc* to, xmlDoc* from, const xmlChar* name) {
  if (xmlEntity* own = xmlGetDocEntity(to, name)) return own;
  xmlEntity* source = xmlGetDocEntity(from, name);
  if (source == nullptr) return nullptr;
  if (to->intSubset == nullptr) {
    xmlNode* root = xmlDocGetRootElement(to);
    if (xmlCreateIntSubset(to, root != nullptr ? root->name : BAD_CAST "root", nullptr, nullptr) ==
        nullptr)
      return nullptr;
  }
  xmlEntity* added = xmlAddDocEntity(to, name, source->etype, source->ExternalID, source->SystemID,
                                     source->content);
  if (added == nullptr) return nullptr;
  // Declared before its references are followed, so no chain of references can loop.
  for (xmlNode* child = source->children; child != nullptr; child = child->next) {
    rudav::WalkTree(
        child,
        [&](xmlNode* n) {
          if (n->type == XML_ENTITY_REF_NODE) DeclareEntity(to, from, n->name);
        },
        [](xmlNode*) {});
  }
  // Its text as parsed, which reads of the references see, as after opening the saved file.
  added->children = xmlDocCopyNodeList(to, source->children);
  added->owner = 1;
  for (xmlNode* child = added->children; child != nullptr; child = child->next) {
    child->parent = reinterpret_cast<xmlNode*>(added);
    added->last = child;
  }
  return added;
}

// An entity reference stands for a declaration of its own document; a copy in another document
// takes the declaration along, so that the copy saves as a file that opens again. A reference
// nothing declares keeps its text. Returns the copy, which a reference at its top replaced.
xmlNode* TakeEntityDeclarations(xmlNode* copy, xmlDoc* from) {
  std::vector<xmlNode*> references;
  rudav::WalkTree(
      copy,
      [&](xmlNode* n) {
        if (n->type == XML_ENTITY_REF_NODE) references.push_back(n);
        if (n->type != XML_ELEMENT_NODE) return;
        // An attribute's value keeps its references as children of the attribute.
        for (xmlAttr* attr = n->properties; attr != nullptr; attr = attr->next) {
          for (xmlNode* part = attr->children; part != nullptr; part = part->next) {
            if (part->type == XML_ENTITY_REF_NODE) references.push_back(part);
          }
        }
      },
      [](xmlNode*) {});
  for (xmlNode* reference : references) {
    if (xmlEntity* declared = DeclareEntity(copy->doc, from, reference->name)) {
      reference->children = reference->last = reinterpret_cast<xmlNode*>(declared);
      continue;
    }
    std::string text = "&";
    text.append(reinterpret_cast<const char*>(reference->name)).append(";");
    xmlNode* replacement = xmlNewDocText(copy->doc, reinterpret_cast<const xmlChar*>(text.c_str()));
    if (replacement == nullptr) continue;
    xmlReplaceNode(reference, replacement);
    if (reference == copy) copy = replacement;
    xmlFreeNode(reference);
  }
  return copy;
}

}  // namespace

int RUDAV_GetParentElement(int element) {
  return Guarded(0, [&] {
    xmlNode* node = Handles().ElementOf(element);
    return node != nullptr ? Handles().HandleOf(node->parent) : 0;
  });
}

int RUDAV_FindFirstChild(int element, LPCTSTR tag) {
  return Guarded(0, [&] { return FindByTag(FirstChildOf(element), tag); });
}

int RUDAV_FindNextChild(int element, LPCTSTR tag) {
  return Guarded(0, [&] { return FindByTag(NextSiblingOf(element), tag); });
}

int RUDAV_FindFirstChildWithAttr(int element, LPCTSTR attr, LPCTSTR value) {
  return Guarded(0, [&] {
    rudav::SettleDocumentOf(Handles().ElementOf(element));
    return FindByAttr(FirstChildOf(element), attr, value);
  });
}

int RUDAV_FindNextChildWithAttr(int element, LPCTSTR attr, LPCTSTR value) {
  return Guarded(0, [&] {
    rudav::SettleDocumentOf(Handles().ElementOf(element));
    return FindByAttr(NextSiblingOf(element), attr, value);
  });
}

int RUDAV_AddChildElement(int element, LPCTSTR tag) {
  return Guarded(0, [&] {
    xmlNode* parent = Handles().ElementOf(element);
    const std::string name = rudav::NameToUtf8(tag);
    if (parent == nullptr || name.empty()) return 0;
    xmlNode* child = xmlNewDocNode(parent->doc, nullptr,
                                   reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
    if (child == nullptr) return 0;
    xmlAddChild(parent, child);
    return Handles().HandleOf(child);
  });
}

void RUDAV_CloneElementTree(int source, int target) {
  Guarded(0, [&] {
    xmlNode* from = Handles().ElementOf(source);
    xmlNode* to = Handles().ElementOf(target);
    if (from == nullptr || to == nullptr) return 0;
    rudav::SettleDocumentOf(from);
    rudav::SettleDocumentOf(to);

    // Everything is copied before anything is attached, so a source inside the target (or the
    // target itself) is copied as it was and the copy ends.
    struct Attribute {
      xmlNs* ns;
      std::string name;
      std::string value;
    };
    std::vector<Attribute> attributes;
    for (xmlAttr* attr = from->properties; attr != nullptr; attr = attr->next) {
      attributes.push_back(
          {attr->ns, reinterpret_cast<const char*>(attr->name), rudav::AttrValue(attr)});
    }
    std::vector<xmlNode*> children;
    for (xmlNode* child = from->children; child != nullptr; child = child->next) {
      // Each child is copied on its own, so its namespaces travel with it.
      xmlNode* copy = xmlDocCopyNode(child, to->doc, 1);
      if (copy == nullptr) continue;
      if (to->doc != from->doc) copy = TakeEntityDeclarations(copy, from->doc);
      rudav::WalkTree(
          copy, [](xmlNode* n) { n->_private = nullptr; }, [](xmlNode*) {});
      children.push_back(copy);
    }

    for (const Attribute& attr : attributes) {
      xmlSetNsProp(to, NamespaceFor(to, attr.ns),
                   reinterpret_cast<const xmlChar*>(attr.name.c_str()),
                   reinterpret_cast<const xmlChar*>(attr.value.c_str()));
    }
    for (xmlNode* copy : children) {
      // Adjacent text merges into the target's last text node, which frees the copy.
      xmlAddChild(to, copy);
    }
    return 0;
  });
}

void RUDAV_DeleteElement(int element) {
  Guarded(0, [&] {
    xmlNode* node = Handles().ElementOf(element);
    if (node == nullptr) return 0;
    Handles().ReleaseSubtree(node);
    xmlUnlinkNode(node);
    xmlFreeNode(node);
    return 0;
  });
}
