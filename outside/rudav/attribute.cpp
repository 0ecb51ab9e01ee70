// RUDAV_GetString, RUDAV_GetInt, RUDAV_GetDouble, RUDAV_GetDoubleWithDefault, RUDAV_SetString,
// RUDAV_SetInt, RUDAV_SetDouble, RUDAV_SetBinData, RUDAV_DeleteAttr.
#include <libxml/tree.h>
#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <memory>
#include <string>

#include "outside/rudav/rudav.h"
#include "outside/rudav/rudav_internal.h"
#include "platform/base/codepage.h"

using rudav::Guarded;
using rudav::Handles;

namespace rudav {

namespace {

// An attribute or element without a prefix gives its bare local name; a prefixed one gives
// "prefix:name".
std::string WithPrefix(const xmlNs* ns, const xmlChar* name) {
  std::string text;
  if (ns != nullptr && ns->prefix != nullptr) {
    text = reinterpret_cast<const char*>(ns->prefix);
    text += ':';
  }
  text += reinterpret_cast<const char*>(name);
  return text;
}

}  // namespace

std::string QualifiedName(const xmlNode* element) {
  return WithPrefix(element->ns, element->name);
}

std::string QualifiedName(const xmlAttr* attr) {
  return WithPrefix(attr->ns, attr->name);
}

xmlAttr* FindAttr(xmlNode* element, const std::string& name) {
  for (xmlAttr* attr = element->properties; attr != nullptr; attr = attr->next) {
    // The comparison uses the full qualified name, so "xlink:href" matches only the attribute with
    // that prefix, and "href" matches only an unprefixed one.
    if (QualifiedName(attr) == name) return attr;
  }
  return nullptr;
}

std::string AttrValue(const xmlAttr* attr) {
  // The final 1 substitutes entity references into the text. The returned copy belongs to the
  // caller and is freed below.
  xmlChar* value = xmlNodeListGetString(attr->doc, attr->children, 1);
  // A null result becomes an empty string.
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

}  // namespace rudav

namespace {

// The attribute's UTF-8 value; false when the element is dead or has no such attribute.
bool ReadAttr(int element, LPCTSTR attr, std::string& value) {
  xmlNode* node = Handles().ElementOf(element);
  const std::string name = rudav::NameToUtf8(attr);
  if (node == nullptr || name.empty()) return false;
  // Settled first because WriteAttr can leave new attributes waiting outside the tree, where
  // FindAttr would not see them.
  rudav::SettleDocumentOf(node);
  xmlAttr* found = rudav::FindAttr(node, name);
  if (found == nullptr) return false;
  value = rudav::AttrValue(found);
  return true;
}

// The value is UTF-8 and ends with a zero byte.
int WriteAttr(int element, LPCTSTR attr, const char* utf8Value) {
  xmlNode* node = Handles().ElementOf(element);
  const std::string name = rudav::NameToUtf8(attr);
  if (node == nullptr || name.empty()) return 0;
  // An element without attributes in the tree lets new ones wait outside it. A prefixed name
  // goes into the tree at once, where its prefix finds the namespace bound at this moment.
  if (node->properties == nullptr && node->doc->dict != nullptr && node->doc->_private != nullptr &&
      name.find(':') == std::string::npos) {
    const xmlChar* interned =
        xmlDictLookup(node->doc->dict, reinterpret_cast<const xmlChar*>(name.c_str()), -1);
    if (interned == nullptr) return 0;
    static_cast<rudav::Document*>(node->doc->_private)
        ->pending.Set(node, element, interned, utf8Value);
    return 1;
  }
  if (node->psvi != nullptr) rudav::SettleElement(node);
  const xmlChar* value = reinterpret_cast<const xmlChar*>(utf8Value);
  // An existing attribute keeps its namespace; a new one is written as named.
  xmlAttr* existing = rudav::FindAttr(node, name);
  // Passing the existing attribute's namespace and local name keeps its prefix binding. A new
  // prefixed name is resolved against the namespaces in scope at this moment.
  xmlAttr* written = existing != nullptr
                         ? xmlSetNsProp(node, existing->ns, existing->name, value)
                         : xmlSetProp(node, reinterpret_cast<const xmlChar*>(name.c_str()), value);
  return written != nullptr ? 1 : 0;
}

// Numbers in files never follow the user's locale.
locale_t ClassicLocale() {
  // Created once and reused for every call.
  static locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return classic;
}

double LeadingDouble(const std::string& text) {
  char* end = nullptr;
  const double value = strtod_l(text.c_str(), &end, ClassicLocale());
  // Parses the leading number only, with a point as the decimal mark in every locale: "1.5cm"
  // gives 1.5, and "abc" gives 0.0.
  return end == text.c_str() ? 0.0 : value;
}

int LeadingInt(const std::string& text) {
  char* end = nullptr;
  errno = 0;
  const long long value = strtoll(text.c_str(), &end, 10);
  // Text with no digits gives 0; "12abc" gives 12.
  if (end == text.c_str()) return 0;
  // Out-of-range values are clamped: "9999999999" gives INT_MAX.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

LPCTSTR RUDAV_GetString(int element, LPCTSTR attr) {
  // The returned pointer stays valid only until the next call, which overwrites the buffer.
  static std::string buffer;
  return Guarded<LPCTSTR>("", [&]() -> LPCTSTR {
    std::string value;
    // UTF-8 is converted back to the Windows-1252 that callers use; a missing attribute gives "".
    buffer = ReadAttr(element, attr, value) ? Utf8ToCp1252(value) : std::string();
    return buffer.c_str();
  });
}

int RUDAV_GetInt(int element, LPCTSTR attr) {
  return Guarded(0, [&] {
    std::string value;
    return ReadAttr(element, attr, value) ? LeadingInt(value) : 0;
  });
}

double RUDAV_GetDouble(int element, LPCTSTR attr) {
  return RUDAV_GetDoubleWithDefault(element, attr, 0.0, 1);
}

double RUDAV_GetDoubleWithDefault(int element, LPCTSTR attr, double defaultValue, int) {
  return Guarded(defaultValue, [&] {
    std::string value;
    return ReadAttr(element, attr, value) ? LeadingDouble(value) : defaultValue;
  });
}

int RUDAV_SetString(int element, LPCTSTR attr, LPCTSTR value) {
  return Guarded(0, [&] { return WriteAttr(element, attr, rudav::ToUtf8(value).c_str()); });
}

int RUDAV_SetInt(int element, LPCTSTR attr, int value) {
  return Guarded(0, [&] {
    char text[16];
    *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
    return WriteAttr(element, attr, text);
  });
}

int RUDAV_SetDouble(int element, LPCTSTR attr, double value) {
  return Guarded(0, [&] {
    // The shortest text that reads back as the same double.
    char text[64];
    *std::to_chars(text, text + sizeof text - 1, value).ptr = '\0';
    return WriteAttr(element, attr, text);
  });
}

int RUDAV_SetBinData(int element, LPCTSTR attr, int count, const void* data, int) {
  return Guarded(0, [&] {
    // A negative count, or bytes promised with a null pointer, writes nothing and returns 0.
    if (count < 0 || (count > 0 && data == nullptr)) return 0;
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // Most values are short: those are spelled out on the stack.
    char local[1024];
    std::unique_ptr<char[]> large;
    const size_t length = static_cast<size_t>(count) * 2;
    char* text = local;
    // Two hex digits per byte plus a NUL: 511 bytes need 1023 characters and fit on the stack,
    // while 512 bytes need 1025 and go to the heap.
    if (length >= sizeof local) {
      large.reset(new char[length + 1]);
      text = large.get();
    }
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
      // Uppercase hex, high nibble first: the bytes 0x01 and 0xFF give "01FF".
      text[2 * i] = digits[bytes[i] >> 4];
      text[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    text[length] = '\0';
    return WriteAttr(element, attr, text);
  });
}

void RUDAV_DeleteAttr(int element, LPCTSTR attr) {
  Guarded(0, [&] {
    xmlNode* node = Handles().ElementOf(element);
    const std::string name = rudav::NameToUtf8(attr);
    if (node == nullptr || name.empty()) return 0;
    // Settled first so that an attribute still pending can also be found and removed.
    rudav::SettleDocumentOf(node);
    if (xmlAttr* found = rudav::FindAttr(node, name)) xmlRemoveProp(found);
    return 0;
  });
}
