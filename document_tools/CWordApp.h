// CWordApp: drives the word processor over the listed documents for one of the tools.
#pragma once

#include <memory>
#include <optional>

#include "document_tools/CStrings.h"
#include "document_tools/ToolError.h"
#include "document_tools/ToolKind.h"
#include "outside/word/word.h"

// The names a listed path gives: base is the path without its extension (cut at the last dot of
// the file name, nothing cut when it has none), folder the base up to its last backslash and
// name the base after it.
struct DocumentNames {
  CString base;
  CString folder;
  CString name;
};
DocumentNames DeriveNames(const CString& path);
// folder\Vortext zu 'name'.doc, ".docx" for Quiver.
CString PrefacePath(ToolKind kind, const DocumentNames& names);

class CWordApp {
 public:
  // Tessel and Quiver attach to a running office, else create one; Marrow creates its own and
  // tries once more when that fails. Errors are trapped: when no object was obtained, the error
  // stays in PendingError().
  CWordApp(ToolKind kind, word::Automation& automation);
  ~CWordApp();
  CWordApp(const CWordApp&) = delete;
  CWordApp& operator=(const CWordApp&) = delete;

  bool HasApplication() const { return m_word != nullptr; }
  const std::optional<ToolError>& PendingError() const { return m_pending; }

  // Processes the existing files in order; the first failing call ends it with a ToolError.
  void OpenDocuments(const CStrings& files);

  BOOL fVortext = FALSE;  // insert preface documents
  BOOL fVTQuery = FALSE;  // ask before inserting one
  long WindowState = 0;   // 0 normal, 1 maximised, 2 minimised

 private:
  void UpdateDocument(const CString& path);
  void ConvertDocument(const CString& path, bool& documentOpen);
  void ConvertDocuments(const CStrings& files);
  bool AskForPreface(const DocumentNames& names) const;

  ToolKind m_kind;
  std::unique_ptr<word::Application> m_word;
  std::optional<ToolError> m_pending;
};
