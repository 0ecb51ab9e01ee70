// RUDAV_OpenDoc, RUDAV_CreateDoc, RUDAV_SaveDoc, RUDAV_CloseDoc, RUDAV_GetDocument,
// RUDAV_GetCompleteFileName, RUDAV_GetRootElement.
#include <fcntl.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "outside/rudav/rudav.h"
#include "outside/rudav/rudav_internal.h"
#include "platform/base/codepage.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/sibling_temporary.h"

using rudav::Document;
using rudav::Guarded;
using rudav::Handles;

namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

std::string AbsoluteLinuxPath(LPCTSTR insidePath) {
  const std::string path = PathToLinux(insidePath);
  if (path.empty()) return {};
  return std::filesystem::absolute(path).lexically_normal().string();
}

bool ReadWholeFile(const std::string& path, std::string& content) {
  // Not blocking: opening a named pipe would wait for a writer.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  char block[65536];
  for (;;) {
    const ssize_t count = read(file.get(), block, sizeof block);
    if (count == 0) return true;
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.append(block, static_cast<size_t>(count));
  }
}

bool IsBlank(const xmlChar* text) {
  for (; text != nullptr && *text != 0; ++text) {
    if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r') return false;
  }
  return true;
}

// Whitespace between elements is layout, not content; dropping it lets the save indent afresh.
void DropBlankText(xmlDoc* doc) {
  xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr) return;
  std::vector<xmlNode*> blanks;
  rudav::WalkTree(
      root,
      [&blanks](xmlNode* node) {
        if (node->type == XML_TEXT_NODE && IsBlank(node->content)) blanks.push_back(node);
      },
      [](xmlNode*) {});
  for (xmlNode* node : blanks) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
  }
}

int Register(DocPtr xml, std::string linuxPath) {
  auto document = std::make_unique<Document>();
  document->xml = xml.get();
  document->linuxPath = std::move(linuxPath);
  const int handle = Handles().AddDocument(document.get());
  if (handle == 0) return 0;
  xml.release();
  document.release();
  return handle;
}

class TempFile {
 public:
  // A new file beside the target, so the final rename never crosses a file system. It stays
  // locked until it is renamed or removed, so that no other save takes it for a leftover.
  explicit TempFile(const std::string& target)
      : m_file(CreateSiblingTemporary(target, true, m_path, m_lock)) {
    if (m_file.get() < 0) m_path.clear();
  }
  ~TempFile() {
    if (!m_path.empty()) unlink(m_path.c_str());
    if (m_lock >= 0) close(m_lock);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return m_file.get(); }
  const std::string& path() const { return m_path; }

  // Gives the file the old file's mode (or the default of a new file), makes it durable and
  // renames it over the target.
  bool Commit(const std::string& target) {
    struct stat old {};
    mode_t mode;
    if (stat(target.c_str(), &old) == 0) {
      mode = old.st_mode & 07777;
    } else {
      const mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
    if (fchmod(fd(), mode) != 0 || fsync(fd()) != 0) return false;
    if (close(m_file.release()) != 0) return false;
    if (rename(m_path.c_str(), target.c_str()) != 0) return false;
    m_path.clear();
    return true;
  }

 private:
  std::string m_path;
  int m_lock = -1;
  FileDescriptor m_file;
};

const char* DeclaredEncoding(const xmlDoc* doc) {
  return doc->encoding != nullptr ? reinterpret_cast<const char*>(doc->encoding) : "UTF-8";
}

bool WriteWholeDocument(xmlDoc* doc, int fd, const char* encoding) {
  xmlSaveCtxt* save = xmlSaveToFd(fd, encoding, XML_SAVE_FORMAT);
  if (save == nullptr) return false;
  const bool written = xmlSaveDoc(save, doc) >= 0;
  return xmlSaveClose(save) >= 0 && written;
}

// A document that is one root element with element children and nothing declared beyond
// version 1.0 can be written a child at a time, with the same bytes as the whole.
bool WritableByChildren(xmlDoc* doc) {
  const xmlNode* root = xmlDocGetRootElement(doc);
  if (root == nullptr || doc->children != root || root->next != nullptr) return false;
  if (doc->encoding != nullptr || doc->standalone != -1 || doc->intSubset != nullptr) return false;
  if (doc->version == nullptr ||
      !xmlStrEqual(doc->version, reinterpret_cast<const xmlChar*>("1.0")))
    return false;
  if (root->children == nullptr) return false;
  for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) return false;
  }
  return true;
}

// While the whole document is written, it names the file's encoding, and attribute text is
// written for that encoding; so is each piece here.
class WritingAsUtf8 {
 public:
  explicit WritingAsUtf8(xmlDoc* doc) : m_doc(doc) {
    m_doc->encoding = reinterpret_cast<const xmlChar*>("UTF-8");
  }
  ~WritingAsUtf8() { m_doc->encoding = nullptr; }
  WritingAsUtf8(const WritingAsUtf8&) = delete;
  WritingAsUtf8& operator=(const WritingAsUtf8&) = delete;

 private:
  xmlDoc* m_doc;
};

// The root's start tag as the whole document writes it: the empty root's "/>" made ">".
std::string RootStartTag(xmlDoc* doc, xmlNode* root) {
  xmlNode* children = root->children;
  xmlNode* last = root->last;
  root->children = root->last = nullptr;
  xmlBuffer* text = xmlBufferCreate();
  if (text != nullptr) xmlNodeDump(text, doc, root, 0, 1);
  root->children = children;
  root->last = last;
  if (text == nullptr) return {};
  std::string tag(reinterpret_cast<const char*>(xmlBufferContent(text)),
                  static_cast<size_t>(xmlBufferLength(text)));
  xmlBufferFree(text);
  if (tag.size() < 2 || tag.compare(tag.size() - 2, 2, "/>") != 0) return {};
  tag.replace(tag.size() - 2, 2, ">\n");
  return tag;
}

// Attribute text as the whole document writes it for a file in UTF-8.
void AppendEscaped(std::string& out, const char* value) {
  for (; *value != '\0'; ++value) {
    switch (*value) {
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += *value;
    }
  }
}

// An element without children, namespaces or attributes in the tree is written from its
// waiting attributes directly; false for any other.
bool WriteWaitingLeaf(xmlOutputBuffer* out, const xmlNode* element, std::string& text) {
  if (element->children != nullptr || element->properties != nullptr || element->ns != nullptr ||
      element->nsDef != nullptr || element->psvi == nullptr)
    return false;
  text.assign("  <").append(reinterpret_cast<const char*>(element->name));
  for (auto* entry = static_cast<const rudav::PendingAttributes::Entry*>(element->psvi);
       entry != nullptr; entry = entry->next) {
    text.append(" ").append(reinterpret_cast<const char*>(entry->name)).append("=\"");
    AppendEscaped(text, entry->Value());
    text += '"';
  }
  text += "/>\n";
  xmlOutputBufferWrite(out, static_cast<int>(text.size()), text.c_str());
  return true;
}

// Each child's waiting attributes enter the tree only while the child is written, so the
// document never holds them all as tree nodes at once.
bool WriteByChildren(xmlDoc* doc, int fd) {
  xmlNode* root = xmlDocGetRootElement(doc);
  rudav::SettleElement(root);
  const WritingAsUtf8 asUtf8(doc);
  const std::string startTag = RootStartTag(doc, root);
  if (startTag.empty()) return false;
  xmlOutputBuffer* out = xmlOutputBufferCreateFd(fd, nullptr);
  if (out == nullptr) return false;
  xmlOutputBufferWriteString(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  xmlOutputBufferWrite(out, static_cast<int>(startTag.size()), startTag.c_str());
  std::string leaf;
  std::vector<xmlNode*> lifted;
  const auto dropLifted = [&lifted] {
    for (xmlNode* node : lifted) rudav::DropLifted(node);
    lifted.clear();
  };
  try {
    for (xmlNode* child = root->children; child != nullptr; child = child->next) {
      if (WriteWaitingLeaf(out, child, leaf)) continue;
      rudav::WalkTree(
          child,
          [&lifted](xmlNode* node) {
            if (node->type != XML_ELEMENT_NODE || node->psvi == nullptr) return;
            lifted.push_back(node);
            rudav::LiftElement(node);
          },
          [](xmlNode*) {});
      xmlOutputBufferWrite(out, 2, "  ");
      xmlNodeDumpOutput(out, doc, child, 1, 1, "UTF-8");
      xmlOutputBufferWrite(out, 1, "\n");
      dropLifted();
    }
  } catch (...) {
    dropLifted();
    xmlOutputBufferClose(out);
    throw;
  }
  const std::string endTag = "</" + rudav::QualifiedName(root) + ">\n";
  xmlOutputBufferWrite(out, static_cast<int>(endTag.size()), endTag.c_str());
  return xmlOutputBufferClose(out) >= 0;
}

// A namespace name is written as it is, so one holding "<" (which a file declares as "&lt;")
// would make a file that does not open. libxml2 keeps an "&amp;" of the file as "&#38;", which
// writes well; only a bare "&" needs escaping. While a document is written, such names hold
// their escaped form.
class EscapedNamespaceNames {
 public:
  EscapedNamespaceNames(xmlDoc* doc, bool needed) {
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!needed || root == nullptr) return;
    rudav::WalkTree(
        root,
        [this](xmlNode* node) {
          if (node->type != XML_ELEMENT_NODE) return;
          for (xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) Escape(ns);
        },
        [](xmlNode*) {});
  }
  ~EscapedNamespaceNames() {
    for (const auto& [ns, original] : m_originals) {
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = original;
    }
  }
  EscapedNamespaceNames(const EscapedNamespaceNames&) = delete;
  EscapedNamespaceNames& operator=(const EscapedNamespaceNames&) = delete;

 private:
  void Escape(xmlNs* ns) {
    const char* href = reinterpret_cast<const char*>(ns->href);
    if (href == nullptr || std::strpbrk(href, "&<") == nullptr) return;
    std::string escaped;
    for (; *href != '\0'; ++href) {
      if (*href == '&' && std::strncmp(href, "&#38;", 5) != 0)
        escaped += "&amp;";
      else if (*href == '<')
        escaped += "&lt;";
      else
        escaped += *href;
    }
    xmlChar* copy = xmlStrdup(reinterpret_cast<const xmlChar*>(escaped.c_str()));
    if (copy == nullptr) throw std::bad_alloc();
    m_originals.emplace_back(ns, ns->href);
    ns->href = copy;
  }

  std::vector<std::pair<xmlNs*, const xmlChar*>> m_originals;
};

bool WriteDocument(Document& document, int fd, bool escapeNamespaceNames) {
  const EscapedNamespaceNames escaped(document.xml, escapeNamespaceNames);
  if (WritableByChildren(document.xml)) return WriteByChildren(document.xml, fd);
  document.pending.Settle();
  return WriteWholeDocument(document.xml, fd, DeclaredEncoding(document.xml));
}

// A document whose saved file may not read back as it is: one that declares entities (their
// expansion is counted against the file's size when it needs the huge-document reading, and
// references copied many times can outgrow that) or an encoding other than UTF-8 (libxml2 ends
// the file without a word at a character that some of iconv's encoders cannot write).
bool DeclaresOtherThanUtf8(const xmlDoc* doc) {
  return xmlStrcasecmp(reinterpret_cast<const xmlChar*>(DeclaredEncoding(doc)),
                       reinterpret_cast<const xmlChar*>("UTF-8")) != 0;
}

bool MayNotReadBack(xmlDoc* doc) {
  return rudav::DeclaresEntities(doc) || DeclaresOtherThanUtf8(doc);
}

// Whether the file opens as a document of the same content as the one saved.
bool ReadsBackAs(const std::string& path, xmlDoc* saved) {
  std::string content;
  if (!ReadWholeFile(path, content) || content.size() > static_cast<size_t>(INT_MAX)) return false;
  const DocPtr back(rudav::ReadDocument(content, path));
  if (!back || xmlDocGetRootElement(back.get()) == nullptr) return false;
  DropBlankText(back.get());
  return rudav::CanonicalForm(xmlDocGetRootElement(back.get())) ==
         rudav::CanonicalForm(xmlDocGetRootElement(saved));
}

// The file saved once more in UTF-8, which holds every character.
bool RewriteInUtf8(xmlDoc* doc, int fd, bool escapeNamespaceNames) {
  const EscapedNamespaceNames escaped(doc, escapeNamespaceNames);
  return ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 &&
         WriteWholeDocument(doc, fd, "UTF-8");
}

}  // namespace

int RUDAV_OpenDoc(LPCTSTR path) {
  return Guarded(0, [&] {
    const std::string linuxPath = AbsoluteLinuxPath(path);
    std::string content;
    if (linuxPath.empty()) return 0;
    // What a killed save of this file left beside it goes at the next open or save.
    RemoveStaleSiblingTemporaries(linuxPath, true);
    if (!ReadWholeFile(linuxPath, content)) return 0;
    if (content.size() > static_cast<size_t>(INT_MAX)) return 0;
    DocPtr xml(rudav::ReadDocument(content, linuxPath));
    if (!xml || xmlDocGetRootElement(xml.get()) == nullptr) return 0;
    DropBlankText(xml.get());
    return Register(std::move(xml), linuxPath);
  });
}

int RUDAV_CreateDoc(LPCTSTR path) {
  return Guarded(0, [&] {
    const std::string linuxPath = AbsoluteLinuxPath(path);
    if (linuxPath.empty()) return 0;
    DocPtr xml(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!xml) return 0;
    // Tags and attribute names are few and repeat: kept once each, as a parsed document does.
    xml->dict = xmlDictCreate();
    if (xml->dict == nullptr) return 0;
    xmlNode* root =
        xmlNewDocNode(xml.get(), nullptr, reinterpret_cast<const xmlChar*>("root"), nullptr);
    if (root == nullptr) return 0;
    xmlDocSetRootElement(xml.get(), root);
    return Register(std::move(xml), linuxPath);
  });
}

int RUDAV_SaveDoc(int doc) {
  return Guarded(0, [&] {
    Document* document = Handles().DocumentOf(doc);
    // A document without a root would be written as a file that no parser accepts, one past
    // the reading limits as one that would not open again.
    if (document == nullptr || xmlDocGetRootElement(document->xml) == nullptr) return 0;
    const rudav::TreeShape shape = rudav::ShapeOf(document->xml);
    if (!rudav::WithinReadingLimits(shape)) return 0;
    const bool escape = shape.markupInNamespaceNames;
    TempFile temp(document->linuxPath);
    if (temp.fd() < 0 || !WriteDocument(*document, temp.fd(), escape)) return 0;
    // A character the declared encoding cannot take is no reason to lose the document.
    xmlDoc* xml = document->xml;
    if (MayNotReadBack(xml) && !ReadsBackAs(temp.path(), xml) &&
        !(DeclaresOtherThanUtf8(xml) && RewriteInUtf8(xml, temp.fd(), escape) &&
          ReadsBackAs(temp.path(), xml)))
      return 0;
    return temp.Commit(document->linuxPath) ? 1 : 0;
  });
}

void RUDAV_CloseDoc(int doc) {
  Guarded(0, [&] {
    Handles().CloseDocument(doc);
    return 0;
  });
}

int RUDAV_GetDocument(int element) {
  return Guarded(0, [&] {
    xmlNode* node = Handles().ElementOf(element);
    if (node == nullptr || node->doc == nullptr || node->doc->_private == nullptr) return 0;
    return static_cast<Document*>(node->doc->_private)->handle;
  });
}

LPCTSTR RUDAV_GetCompleteFileName(int doc) {
  static CString buffer;
  return Guarded<LPCTSTR>("", [&]() -> LPCTSTR {
    Document* document = Handles().DocumentOf(doc);
    buffer = document != nullptr ? PathFromLinux(document->linuxPath) : CString();
    return buffer;
  });
}

int RUDAV_GetRootElement(int doc) {
  return Guarded(0, [&] {
    Document* document = Handles().DocumentOf(doc);
    return document != nullptr ? Handles().HandleOf(xmlDocGetRootElement(document->xml)) : 0;
  });
}
