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

// 5280 by 1710 twips at 15 twips a pixel, the whole window.
constexpr int kWidth = 352;
constexpr int kHeight = 114;

}  // namespace

BEGIN_MESSAGE_MAP(frmMain, CWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

frmMain::frmMain(ToolStart start, word::Automation& automation)
    : m_start(std::move(start)), m_automation(automation) {}

frmMain::~frmMain() = default;

void frmMain::Prepare() {
  const ToolKind kind = m_start.kind;
  CreateEx(0, nullptr, ToolCaption(kind), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
           CRect(0, 0, kWidth, kHeight), nullptr, 0);
  CRect client;
  GetClientRect(&client);
  const int width = client.Width() - 24;
  lblMoment.Create(ToolMomentText(kind), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                   CRect(12, 8, 12 + width, 28), this, IDC_LBL_MOMENT);
  lblStarte.Create(ToolStarteText(kind), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                   CRect(12, 32, 12 + width, client.bottom - 4), this, IDC_LBL_STARTE);
  // A form's labels have the form's font, MS Sans Serif 8 unless set otherwise; the window's
  // own system font is bold and wider, and the first label's text would not fit its line.
  m_font.CreatePointFont(80, "MS Sans Serif");
  lblMoment.SetFont(&m_font, FALSE);
  lblStarte.SetFont(&m_font, FALSE);
  CenterWindow();
}

void frmMain::ShowStatus() {
  ShowWindow(SW_SHOW);
  // The form draws its labels with itself, and the work that follows keeps the program from
  // painting until it ends: all of it shows now.
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void frmMain::Form_Load() {
  const ToolKind kind = m_start.kind;
  Prepare();
  try {
    CallVxInit();
  } catch (const ToolError& error) {
    m_pending = error;
  }
  if (m_start.arguments.empty()) {
    lblMoment.SetWindowText("Es wurden keine Startparameter angegeben.");
    lblStarte.SetWindowText(UsageText(m_start.programFileName));
    ShowStatus();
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
    lblStarte.SetWindowText("Starte \"Microsoft Word View\"");
    ShowStatus();
    try {
      StartWordViewer(files);
    } catch (const ToolError& error) {
      if (error.number == kWordViewerNotStarted) {
        ::MessageBox(m_hWnd, "WordView konnte nicht gestartet werden!", "VX-PYLON", MB_OK);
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
    ::MessageBox(m_hWnd, "Microsoft Word 2007 oder neuer erforderlich!", ToolName(m_start.kind),
                 MB_OK);
    return;
  }
  ProcessDocuments("\"Konvertierung rtf nach pdf in Bearbeitung\"", files);
}

void frmMain::ProcessDocuments(LPCTSTR starte, const CStrings& files) {
  lblStarte.SetWindowText(starte);
  ShowStatus();
  m_word->WindowState = kStartWindowState;
  try {
    m_word->OpenDocuments(files);
  } catch (const ToolError& error) {
    ShowError(error);
  }
}

void frmMain::ShowError(const ToolError& error) {
  CString text;
  text.Format("Ein Fehler ist aufgetreten.\n\nNummer: %ld\nBeschreibung:",
              static_cast<LONG>(error.number));
  ::MessageBox(m_hWnd, text + error.description, ToolName(m_start.kind), MB_OK | MB_ICONSTOP);
}

void frmMain::Unload() {
  // The office object goes with the window, as a form's objects do.
  m_word.reset();
  DestroyWindow();
  m_unloaded = true;
}

void frmMain::OnDestroy() {
  CWnd::OnDestroy();
  // The program ends with its only window.
  PostQuitMessage(0);
}
