// frmMain's load: the usage text without arguments, the choice between the office and the word
// viewer, and the error messages.
#include "document_tools/frmMain.h"

#include "document_tools/CommandLine.h"
#include "document_tools/SuiteInfo.h"
#include "document_tools/WordViewer.h"
#include "platform/base/messagebox.h"

namespace {

// A started program has no window state of its own here, so it counts as started normal.
constexpr long kStartWindowState = 0;

}  // namespace

frmMain::frmMain(ToolStart start, StatusWindow& window, word::Automation& automation)
    : m_start(std::move(start)), m_window(window), m_automation(automation) {}

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
  const ToolKind kind = m_start.kind;
  m_window.Prepare(ToolCaption(kind), ToolMomentText(kind), ToolStarteText(kind));
  try {
    CallVxInit();
  } catch (const ToolError& error) {
    m_pending = error;
  }
  if (m_start.arguments.empty()) {
    m_window.SetMoment("Es wurden keine Startparameter angegeben.");
    m_window.SetStarte(UsageText(m_start.programFileName));
    return;
  }
  BOOL preface = TRUE;
  const CStrings files = ParseCommandLine(m_start.arguments, m_start.currentFolder, preface);
  m_word = std::make_unique<CWordApp>(kind, m_automation);
  if (m_word->PendingError()) m_pending = m_word->PendingError();
  if (!preface) m_word->fVortext = FALSE;
  if (kind == ToolKind::Marrow) {
    RunPdfTool(files);
  } else {
    RunWordTool(files);
  }
  Unload();
}

void frmMain::RunWordTool(const CStrings& files) {
  if (!m_word->HasApplication()) {
    m_window.SetStarte("Starte \"Microsoft Word View\"");
    m_window.Show();
    try {
      StartWordViewer(files);
    } catch (const ToolError& error) {
      if (error.number == kWordViewerNotStarted) {
        MessageBox(m_window.Handle(), "WordView konnte nicht gestartet werden!", "VX-PYLON", MB_OK);
      } else {
        ShowError(error);
      }
    }
    return;
  }
  if (m_pending) {
    ShowError(*m_pending);
    return;
  }
  ProcessDocuments("Starte \"Word\"", files);
}

void frmMain::RunPdfTool(const CStrings& files) {
  if (!m_word->HasApplication()) {
    MessageBox(m_window.Handle(), "Microsoft Word 2007 oder neuer erforderlich!", ToolName(m_start.kind), MB_OK);
    return;
  }
  ProcessDocuments("\"Konvertierung rtf nach pdf in Bearbeitung\"", files);
}

void frmMain::ProcessDocuments(LPCTSTR starte, const CStrings& files) {
  m_window.SetStarte(starte);
  m_window.Show();
  m_word->WindowState = kStartWindowState;
  try {
    m_word->OpenDocuments(files);
  } catch (const ToolError& error) {
    ShowError(error);
  }
}

void frmMain::ShowError(const ToolError& error) {
  CString text;
  text.Format("Ein Fehler ist aufgetreten.\n\nNummer: %ld\nBeschreibung:", static_cast<LONG>(error.number));
  MessageBox(m_window.Handle(), text + error.description, ToolName(m_start.kind), MB_OK | MB_ICONSTOP);
}

void frmMain::Unload() {
  // The office object goes with the window, as a form's objects do.
  m_word.reset();
  m_window.Close();
  m_closed = true;
}
