// Reading a document's text into a tree, within limits that keep hostile files cheap, and the
// same limits applied to a tree before it is saved.
#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "outside/rudav/rudav_internal.h"

namespace rudav {

namespace {

struct ParserContextFree {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
using ParserContextPtr = std::unique_ptr<xmlParserCtxt, ParserContextFree>;

// libxml2 refuses entities nested deeper than this with its default limits; the huge-document
// reading keeps to it.
constexpr int kMaxEntityNesting = 40;

// What one read allows and has met so far. The huge-document option lifts libxml2's own bound
// on entity expansion, so that reading counts it here: every reference the document makes, in
// text or attribute, costs the length of the text it stands for, entities inside included, and
// every parameter entity reference the length of its text.
struct ReadState {
  xmlParserCtxt* document = nullptr;  // the document's own parser, not one of an entity's text
  bool countExpansion = false;
  size_t budget = 0;
  size_t spent = 0;
  bool refused = false;
  std::unordered_map<const xmlEntity*, size_t> expansions;  // SIZE_MAX while being measured
};

thread_local ReadState* t_read = nullptr;

void Refuse(void* context) {
  t_read->refused = true;
  for (auto* parser : {static_cast<xmlParserCtxt*>(context), t_read->document}) {
    parser->wellFormed = 0;
    xmlStopParser(parser);
  }
}

// The length of the entity's text with every reference in it replaced, more than the budget
// when it is larger, refers to itself or nests too deep.
size_t Expansion(const xmlEntity* entity, int nesting) {
  const size_t tooMuch = t_read->budget + 1;
  if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY || entity->content == nullptr) return 1;
  if (nesting > kMaxEntityNesting) return tooMuch;
  const auto [known, fresh] = t_read->expansions.emplace(entity, SIZE_MAX);
  if (!fresh) return known->second == SIZE_MAX ? tooMuch : known->second;
  const char* text = reinterpret_cast<const char*>(entity->content);
  size_t length = std::strlen(text);
  for (const char* at = std::strchr(text, '&'); at != nullptr && length <= tooMuch;
       at = std::strchr(at + 1, '&')) {
    // The name ends at the first character no name holds, so no text is scanned twice.
    const size_t nameLength = std::strcspn(at + 1, ";&<>\"' \t\r\n%");
    if (at[1] == '#' || at[1 + nameLength] != ';') continue;
    const std::string name(at + 1, nameLength);
    if (const xmlEntity* inner =
            xmlGetDocEntity(entity->doc, reinterpret_cast<const xmlChar*>(name.c_str())))
      length += Expansion(inner, nesting + 1);
  }
  length = std::min(length, tooMuch);
  t_read->expansions[entity] = length;
  return length;
}

bool Spend(size_t length) {
  t_read->spent = std::min(t_read->spent + length, t_read->budget + 1);
  return t_read->spent <= t_read->budget;
}

// An entity's text is read as markup where it is referred to: its start tags are held to the
// document's limit before libxml2 meets them.
void CheckEntityDeclaration(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                            const xmlChar* systemId, xmlChar* content) {
  if (content != nullptr &&
      HasCrowdedStartTag(reinterpret_cast<const char*>(content), kMaxAttributesPerElement)) {
    Refuse(context);
    return;
  }
  xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
}

xmlEntity* CountedEntity(void* context, const xmlChar* name) {
  xmlEntity* entity = xmlSAX2GetEntity(context, name);
  if (entity == nullptr || !t_read->countExpansion) return entity;
  // A reference inside an entity's text is counted in that entity's expansion already.
  const bool fromDocument = static_cast<xmlParserCtxt*>(context)->depth == 0;
  const size_t length = Expansion(entity, 0);
  if (length > t_read->budget || (fromDocument && !Spend(length))) {
    Refuse(context);
    return nullptr;
  }
  return entity;
}

xmlEntity* CountedParameterEntity(void* context, const xmlChar* name) {
  xmlEntity* entity = xmlSAX2GetParameterEntity(context, name);
  if (entity == nullptr || !t_read->countExpansion) return entity;
  if (!Spend(entity->content != nullptr ? std::strlen(reinterpret_cast<const char*>(entity->content))
                                        : 0)) {
    Refuse(context);
    return nullptr;
  }
  return entity;
}

// A fatal error makes the document ill-formed whatever follows, so the parser stops there.
// Going on to the end, as it would, costs time in the square of the length for some errors
// (a comment of hyphens is one error per pair). Only the document's own parser is stopped: one
// that reads an entity's text reports how it failed to its caller, which must see that
// report, not a stop, to refuse the entity.
void StopAtFatalError(void*, xmlErrorPtr error) {
  if (t_read != nullptr && error != nullptr && error->level == XML_ERR_FATAL &&
      error->ctxt != nullptr && error->ctxt == t_read->document)
    xmlStopParser(t_read->document);
}

// No network, no external entities or DTDs: a data file must not reach outside itself.
constexpr int kReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

xmlDoc* Read(const std::string& content, const std::string& url, int options, size_t budget) {
  ParserContextPtr parser(xmlNewParserCtxt());
  if (!parser || parser->sax == nullptr) return nullptr;
  parser->sax->serror = StopAtFatalError;
  parser->sax->entityDecl = CheckEntityDeclaration;
  parser->sax->getEntity = CountedEntity;
  parser->sax->getParameterEntity = CountedParameterEntity;
  ReadState state;
  state.document = parser.get();
  state.countExpansion = budget != 0;
  state.budget = budget;
  ReadState* const outer = t_read;
  t_read = &state;
  xmlDoc* doc = xmlCtxtReadMemory(parser.get(), content.data(), static_cast<int>(content.size()),
                                  url.c_str(), nullptr, options);
  t_read = outer;
  if (doc != nullptr && state.refused) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  return doc;
}

// "&" as libxml2 keeps it in a namespace name is "&#38;"; any other "&" would be written bare.
bool HoldsMarkup(const xmlChar* text) {
  if (text == nullptr) return false;
  for (const xmlChar* at = text; *at != 0; ++at) {
    if (*at == '<' || (*at == '&' && xmlStrncmp(at, BAD_CAST "&#38;", 5) != 0)) return true;
  }
  return false;
}

}  // namespace

TreeShape ShapeOf(xmlDoc* doc) {
  TreeShape shape;
  xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr) return shape;
  int depth = 0;
  WalkTree(
      root,
      [&](xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) return;
        shape.depth = std::max(shape.depth, ++depth);
        size_t attributes = 0;
        for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next)
          ++attributes;
        for (const xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) {
          ++attributes;
          if (HoldsMarkup(ns->href)) shape.markupInNamespaceNames = true;
        }
        for (auto* entry = static_cast<const PendingAttributes::Entry*>(node->psvi);
             entry != nullptr; entry = entry->next)
          ++attributes;
        shape.attributes = std::max(shape.attributes, attributes);
      },
      [&](xmlNode* node) {
        if (node->type == XML_ELEMENT_NODE) --depth;
      });
  return shape;
}

xmlDoc* ReadDocument(const std::string& content, const std::string& url) {
  if (HasCrowdedStartTag(content, kMaxAttributesPerElement)) return nullptr;
  if (xmlDoc* doc = Read(content, url, kReadOptions, 0)) return doc;
  // Attributes and texts over 10 MB and nesting over 256 levels are refused by default, yet
  // written by the same library. Such a file is read again without those limits, and with the
  // expansion of entities counted here instead: ten times the file, and 10 MB for any file.
  const size_t budget = std::max<size_t>(10 * content.size(), 10000000);
  xmlDoc* doc = Read(content, url, kReadOptions | XML_PARSE_HUGE, budget);
  if (doc != nullptr && ShapeOf(doc).depth > kMaxElementDepth) {
    xmlFreeDoc(doc);
    return nullptr;
  }
  return doc;
}

bool WithinReadingLimits(const TreeShape& shape) {
  return shape.depth <= kMaxElementDepth && shape.attributes <= kMaxAttributesPerElement;
}

bool DeclaresEntities(xmlDoc* doc) {
  for (const xmlDtd* dtd : {doc->intSubset, doc->extSubset}) {
    if (dtd != nullptr && (dtd->entities != nullptr || dtd->pentities != nullptr)) return true;
  }
  return false;
}

}  // namespace rudav
