// CWordApp: creation, the name derivation and the per-document sequences of the three tools.
#include "document_tools/CWordApp.h"

#include "platform/base/messagebox.h"
#include "platform/shell/file_find.h"

namespace {

// True only for an existing file: a missing path or a directory both give false, so the loops in
// OpenDocuments and ConvertDocuments skip them without an error.
bool FileExists(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

ToolError FromAutomation(const word::AutomationError& error) {
  return ToolError{error.number, error.description};
}

}  // namespace

DocumentNames DeriveNames(const CString& path) {
  DocumentNames names;
  const int slash = path.ReverseFind('\\');
  const int dot = path.ReverseFind('.');
  // The dot counts only after the last backslash: in C:\a.b\doc the dot (4) precedes the slash
  // (6), so the whole path is the base; in C:\a.b\doc.rtf (dot 10) the base becomes C:\a.b\doc.
  names.base = dot > slash ? path.Left(dot) : path;
  const int cut = names.base.ReverseFind('\\');
  // A base without any backslash gives an empty folder, and Mid(0) leaves the whole base as the
  // name.
  names.folder = names.base.Left(cut < 0 ? 0 : cut);
  names.name = names.base.Mid(cut + 1);
  return names;
}

CString PrefacePath(ToolKind kind, const DocumentNames& names) {
  return names.folder + "\\Vortext zu '" + names.name +
         (kind == ToolKind::Quiver ? "'.docx" : "'.doc");
}

CWordApp::CWordApp(ToolKind kind, word::Automation& automation) : m_kind(kind) {
  try {
    // Marrow retries the private instance once, and only when the failure is kCannotCreateObject;
    // any other error, or a second failure, falls to the outer catch.
    if (kind == ToolKind::Marrow) {
      try {
        m_word = automation.CreateObject(word::Instance::Private);
      } catch (const word::AutomationError& error) {
        if (error.number != word::kCannotCreateObject) throw;
        m_word = automation.CreateObject(word::Instance::Private);
      }
    } else {
      try {
        m_word = automation.GetObject();
      } catch (const word::AutomationError&) {
        m_word = automation.CreateObject(word::Instance::Shared);
      }
    }
  } catch (const word::AutomationError& error) {
    // Reached only when no object was obtained, so m_word stays empty, HasApplication() is false
    // and OpenDocuments would throw.
    m_pending = FromAutomation(error);
  }
  // Both are switched on here, over the FALSE member initialisers; a caller turns them off
  // afterwards, as frmMain does for /NoVText.
  fVortext = TRUE;
  fVTQuery = TRUE;
}

CWordApp::~CWordApp() = default;

void CWordApp::OpenDocuments(const CStrings& files) {
  if (!m_word)
    throw ToolError{word::kCannotCreateObject, "Es ist keine Textverarbeitung verfügbar."};
  if (m_kind == ToolKind::Marrow) {
    ConvertDocuments(files);
    return;
  }
  try {
    for (const CString& path : files) {
      if (FileExists(path)) UpdateDocument(path);
    }
  } catch (const word::AutomationError& error) {
    throw FromAutomation(error);
  }
}

bool CWordApp::AskForPreface(const DocumentNames& names) const {
  if (!fVTQuery) return true;
  const CString question = "Zur Position '" + names.name +
                           "' existiert ein Vortext.\nSoll er in die Ausgabe eingefügt werden?";
  return MessageBox(nullptr, question, "VX-PYLON", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CWordApp::UpdateDocument(const CString& path) {
  const DocumentNames names = DeriveNames(path);
  m_word->DocumentsOpen(path);
  if (fVortext) {
    const CString preface = PrefacePath(m_kind, names);
    // The preface is inserted into the just-opened document only when its file exists and, with
    // fVTQuery set, the user answers yes.
    if (FileExists(preface) && AskForPreface(names)) m_word->SelectionInsertFile(preface);
  }
  m_word->FieldsUpdate();
  const long tables = m_word->TablesOfContentsCount();
  for (long index = 1; index <= tables; ++index) m_word->TableOfContentsUpdatePageNumbers(index);
  m_word->SetFieldShading(0);
  m_word->Save();
  if (m_kind == ToolKind::Quiver) {
    m_word->SaveAs2(names.folder + "\\" + names.name + ".docx", word::wdFormatDocumentDefault);
  }
  m_word->SetVisible(true);
  m_word->SetWindowState(WindowState);
  m_word->Activate();
}

void CWordApp::ConvertDocuments(const CStrings& files) {
  bool documentOpen = false;
  try {
    m_word->SetDisplayAlerts(0);
    for (const CString& path : files) {
      if (FileExists(path)) ConvertDocument(path, documentOpen);
    }
    m_word->Quit();
  } catch (const word::AutomationError& error) {
    // Our own office would stay behind hidden, holding the document: let it go unsaved.
    try {
      // documentOpen says the failure came between opening and closing a document, so only then is
      // Close tried; errors of this cleanup are swallowed so the original error is the one thrown.
      if (documentOpen) m_word->Close(word::wdDoNotSaveChanges);
    } catch (const word::AutomationError&) {
    }
    try {
      m_word->Quit();
    } catch (const word::AutomationError&) {
    }
    m_word.reset();
    throw FromAutomation(error);
  }
  m_word.reset();
}

void CWordApp::ConvertDocument(const CString& path, bool& documentOpen) {
  const DocumentNames names = DeriveNames(path);
  m_word->DocumentsOpen(path, true, true);
  documentOpen = true;
  m_word->SetVisible(true);
  m_word->SetWindowState(0);
  m_word->Activate();
  m_word->FieldsUpdate();
  m_word->SetFieldShading(0);
  // The window is shown and activated for the field update, then hidden again before saving and
  // exporting.
  m_word->SetVisible(false);
  m_word->Save();
  word::FixedFormatExport pdf;
  pdf.OutputFileName = names.folder + "\\" + names.name + ".pdf";
  m_word->ExportAsFixedFormat(pdf);
  m_word->Close();
  // Cleared only after a successful Close, so a failure anywhere above leaves it true for the
  // cleanup in ConvertDocuments.
  documentOpen = false;
}
