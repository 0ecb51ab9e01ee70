/*
 * Runs a modeless progress dialog built from an in-code template, disabling its owner while it
 * exists. The owner is enabled again on destruction, or at once when creation fails. SetRange and
 * SetStep keep their values in members, so OnInitDialog can apply them once DoDataExchange has
 * bound the bar. Each position update first pumps the thread's messages, then rewrites the
 * percentage text only when it changed. A cancel press only sets a flag, which CheckCancelButton
 * reads and clears.
 */
#include "graph2d/ProgressDlg.h"

#include <cstdint>

#include "platform/ui/app.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog_template.h"

using namespace vistral2d;

namespace {

const DialogItemTemplate kProgressItems[] = {
    {"msctls_progress32", "", IDC_PROGRESS_BAR, {7, 9, 128, 10}, WS_BORDER},
    {"STATIC", " 0 %", IDC_PROGRESS_PERCENT, {141, 10, 32, 8}, SS_LEFT | SS_NOPREFIX},
    {"BUTTON", "Abbrechen", IDCANCEL, {64, 26, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kProgress = {IDD_PROGRESS,
                                  "",
                                  {0, 0, 178, 47},
                                  DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION,
                                  0,
                                  "MS Sans Serif",
                                  8,
                                  kProgressItems};
// A namespace-scope object, so the template is registered before any Create asks for IDD_PROGRESS.
const DialogTemplateRegistration kProgressRegistration(kProgress);

// A control module has no main window of its own; with no parent the dialog belongs to the
// host program's.
HWND OwnerOf(CWnd* parent) {
  HWND owner = nullptr;
  CWnd::GetSafeOwner(parent, &owner);
  // The fallback to the host's main window applies only when no parent was given; a given parent
  // without an owner leaves NULL.
  if (owner == nullptr && parent == nullptr) {
    CWinApp* host = AfxGetAppModuleState()->m_pCurrentWinApp;
    if (host != nullptr && host->m_pMainWnd != nullptr) owner = GetTopLevelWindow(host->m_pMainWnd->m_hWnd);
  }
  return owner;
}

}  // namespace

CProgressDlg::CProgressDlg(UINT captionId) : m_nCaptionID(captionId != 0 ? captionId : IDS_PROGRESS_CAPTION) {}

CProgressDlg::~CProgressDlg() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* parent) {
  m_hOwner = OwnerOf(parent);
  // Only an enabled owner is disabled and remembered, so ReEnableParent never enables a window
  // that was already disabled before.
  if (m_hOwner != nullptr && ::IsWindowEnabled(m_hOwner)) {
    ::EnableWindow(m_hOwner, FALSE);
    m_bOwnerDisabled = TRUE;
  }
  // No DestroyWindow follows a failed Create, so the owner must be given back here.
  if (!CDialog::Create(IDD_PROGRESS, parent)) {
    ReEnableParent();
    return FALSE;
  }
  return TRUE;
}

void CProgressDlg::ReEnableParent() {
  // IsWindow guards against an owner destroyed meanwhile, and clearing the flag makes a second
  // call do nothing.
  if (m_bOwnerDisabled && ::IsWindow(m_hOwner)) ::EnableWindow(m_hOwner, TRUE);
  m_bOwnerDisabled = FALSE;
}

BOOL CProgressDlg::DestroyWindow() {
  ReEnableParent();
  return CDialog::DestroyWindow();
}

void CProgressDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_PROGRESS_BAR, m_Progress);
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Values that SetRange and SetStep stored before the window existed reach the bar here.
  m_Progress.SetRange32(m_nLower, m_nUpper);
  m_Progress.SetStep(m_nStep);
  m_Progress.SetPos(m_nLower);
  // Only the module's own strings: a caption it lacks stays empty.
  char caption[256];
  if (LoadString(AfxGetResourceHandle(), m_nCaptionID, caption, sizeof caption) <= 0) caption[0] = '\0';
  SetWindowText(caption);
  return TRUE;
}

// Enter must not end the work.
void CProgressDlg::OnOK() {}

// The loop that owns the dialog asks for the flag and ends it.
void CProgressDlg::OnCancel() { m_bCancel = TRUE; }

void CProgressDlg::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  // The whole int range: a triangle count may exceed 16 bits.
  m_Progress.SetRange32(lower, upper);
}

int CProgressDlg::SetStep(int step) {
  m_nStep = step;
  return m_Progress.SetStep(step);
}

int CProgressDlg::SetPos(int pos) {
  PumpMessages();
  const int previous = m_Progress.SetPos(pos);
  UpdatePercent(pos);
  return previous;
}

int CProgressDlg::OffsetPos(int delta) {
  PumpMessages();
  const int previous = m_Progress.OffsetPos(delta);
  // OffsetPos returns the old position, so the new one is previous plus delta; for example, 40 +
  // 15 gives 55.
  UpdatePercent(previous + delta);
  return previous;
}

int CProgressDlg::StepIt() {
  PumpMessages();
  const int previous = m_Progress.StepIt();
  // The new position is the old one plus the stored step; for example, 30 + 10 gives 40.
  UpdatePercent(previous + m_nStep);
  return previous;
}

BOOL CProgressDlg::CheckCancelButton() {
  PumpMessages();
  const BOOL cancel = m_bCancel;
  // Clearing the flag makes each press report TRUE only once.
  m_bCancel = FALSE;
  return cancel;
}

void CProgressDlg::PumpMessages() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // IsDialogMessage handles the dialog's keys; Esc becomes IDCANCEL and so reaches OnCancel.
    if (m_hWnd != nullptr && ::IsDialogMessage(m_hWnd, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void CProgressDlg::UpdatePercent(int pos) {
  if (m_hWnd == nullptr) return;
  // 64 bits: the range may be a large triangle count. An empty range shows 0.
  const int64_t span = static_cast<int64_t>(m_nUpper) - m_nLower;
  // For example, range 0 to 200 at position 50 gives 50 * 100 / 200 = 25.
  int64_t percent = span != 0 ? (static_cast<int64_t>(pos) - m_nLower) * 100 / span : 0;
  // Exactly 100 is shown as 100, and other values are reduced modulo 100; for example, a computed
  // 150 shows 50.
  if (percent != 100) percent %= 100;
  CString text;
  text.Format("%d%c", static_cast<int>(percent), '%');
  CString shown;
  GetDlgItemText(IDC_PROGRESS_PERCENT, shown);
  // Setting the text only on a change avoids redrawing the static control at every step.
  if (shown != text) SetDlgItemText(IDC_PROGRESS_PERCENT, text);
}
