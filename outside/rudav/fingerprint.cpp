// RUDAV_GetFingerPrint: an MD5 digest over a canonical form of the element's subtree.
#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "outside/rudav/rudav.h"
#include "outside/rudav/rudav_internal.h"
#include "platform/digest/digest.h"

namespace {

constexpr size_t kFingerPrintSize = 16;

// Each part is a kind byte and a length before its bytes, so no two different trees can give the
// same stream.
void AppendPart(std::string& out, char kind, const std::string& bytes) {
  out += kind;
  uint64_t length = bytes.size();
  for (int i = 0; i < 8; ++i, length >>= 8) out += static_cast<char>(length & 0xFF);
  out += bytes;
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

namespace rudav {

// The canonical form: the tag, the attributes sorted by name with their values, the text runs
// that are not only whitespace, and the child elements in order. Comments, processing
// instructions and the file's encoding and layout leave no trace.
std::string CanonicalForm(xmlNode* top) {
  std::string out;
  std::string text;  // the current run of text between two elements
  const auto flushText = [&] {
    if (!IsBlank(text)) AppendPart(out, 'T', text);
    text.clear();
  };
  rudav::WalkTree(
      top,
      [&](xmlNode* node) {
        switch (node->type) {
          case XML_ELEMENT_NODE: {
            flushText();
            AppendPart(out, 'E', rudav::QualifiedName(node));
            std::vector<std::pair<std::string, std::string>> attributes;
            for (xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next)
              attributes.emplace_back(rudav::QualifiedName(attr), rudav::AttrValue(attr));
            std::sort(attributes.begin(), attributes.end());
            for (const auto& [name, value] : attributes) {
              AppendPart(out, 'A', name);
              AppendPart(out, 'V', value);
            }
            break;
          }
          case XML_TEXT_NODE:
          case XML_CDATA_SECTION_NODE:
            if (node->content != nullptr) text += reinterpret_cast<const char*>(node->content);
            break;
          case XML_ENTITY_REF_NODE: {
            xmlChar* content = xmlNodeGetContent(node);
            if (content != nullptr) text += reinterpret_cast<const char*>(content);
            xmlFree(content);
            break;
          }
          default:
            break;
        }
      },
      [&](xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) return;
        flushText();
        AppendPart(out, ')', std::string());
      });
  return out;
}

}  // namespace rudav

void RUDAV_GetFingerPrint(int element, BYTE* digest) {
  if (digest == nullptr) return;
  std::memset(digest, 0, kFingerPrintSize);
  rudav::Guarded(0, [&] {
    xmlNode* node = rudav::Handles().ElementOf(element);
    if (node == nullptr) return 0;
    rudav::SettleDocumentOf(node);
    const std::string form = rudav::CanonicalForm(node);
    const std::vector<BYTE> md5 = DigestBuffer(DigestAlgorithm::Md5, form.data(), form.size());
    if (md5.size() == kFingerPrintSize) std::memcpy(digest, md5.data(), kFingerPrintSize);
    return 0;
  });
}
