// CDialog: DoModal with its modal loop and the modal hook, modeless Create, EndDialog, the
// OK and Cancel handling, dialog navigation and the default button.
#include "platform/ui/dialog.h"

#include <cstdio>
#include <exception>

#include "platform/ui/app.h"
#include "platform/ui/window_stacking.h"
#include "platform/ui/window_table.h"

namespace {

ModalHook& InstalledModalHook() {
  static ModalHook hook;
  return hook;
}

}  // namespace

namespace vex::ui {

bool ModalHookInstalled() {
  return static_cast<bool>(InstalledModalHook());
}

}  // namespace vex::ui

ModalHook SetModalHook(ModalHook hook) {
  ModalHook previous = std::move(InstalledModalHook());
  InstalledModalHook() = std::move(hook);
  return previous;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_pParentWnd(parent) {}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

const DialogTemplate* CDialog::FindTemplate() const {
  if (m_template != nullptr) return m_template;
  // Templates are registered by number only.
  if (m_lpszTemplateName == nullptr || !IS_INTRESOURCE(m_lpszTemplateName)) return nullptr;
  const UINT id = static_cast<UINT>(reinterpret_cast<uintptr_t>(m_lpszTemplateName));
  return FindDialogTemplate(AfxGetResourceHandle(), id);
}

void CDialog::InitModalIndirect(const DialogTemplate& dialogTemplate, CWnd* parent) {
  m_template = &dialogTemplate;
  if (parent != nullptr) m_pParentWnd = parent;
}

INT_PTR CDialog::DoModal() {
  const DialogTemplate* dialogTemplate = FindTemplate();
  if (dialogTemplate == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  // The owner is disabled while the dialog runs, so clicks on it go nowhere.
  CWnd* ownerWnd = GetSafeOwner(m_pParentWnd);
  const HWND owner = ownerWnd != nullptr ? ownerWnd->m_hWnd : nullptr;
  const bool enableOwner = owner != nullptr && ::IsWindowEnabled(owner);
  if (enableOwner) ::EnableWindow(owner, FALSE);

  m_modalRunning = true;
  m_modalResult = -1;
  try {
    if (CreateDialogFromTemplate(*dialogTemplate, owner, this, 0) == nullptr) {
      m_modalRunning = false;
    } else if (ContinueModal()) {
      ShowWindow(SW_SHOWNORMAL);
      // A copy, so a hook that replaces itself while running stays alive until it returns.
      const ModalHook hook = InstalledModalHook();
      if (hook && ContinueModal()) hook(*this);
      RunModalLoop();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "DoModal: %s\n", error.what());
    EndModalLoop(-1);
  } catch (...) {
    std::fprintf(stderr, "DoModal: an exception ended the dialog\n");
    EndModalLoop(-1);
  }
  // The owner is enabled before the dialog goes, so it gets the activation back.
  if (enableOwner && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (m_hWnd != nullptr) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // An owner a dialog of its own still disables passes the activation on to that dialog.
    if (owner != nullptr && ::IsWindow(owner))
      if (const HWND next = vex::ui::ActivationTarget(owner)) ::SetActiveWindow(next);
    DestroyWindow();
  }
  return m_modalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  return Create(MAKEINTRESOURCE(templateId), parent);
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent) {
  m_lpszTemplateName = templateName;
  const DialogTemplate* dialogTemplate = FindTemplate();
  if (dialogTemplate == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return FALSE;
  }
  return CreateIndirect(*dialogTemplate, parent);
}

BOOL CDialog::CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* parent) {
  if (parent != nullptr) m_pParentWnd = parent;
  HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  if (owner == nullptr && AfxGetMainWnd() != nullptr) owner = AfxGetMainWnd()->m_hWnd;
  return CreateDialogFromTemplate(dialogTemplate, owner, this, 0) != nullptr;
}

void CDialog::EndDialog(int result) {
  EndModalLoop(result);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control != nullptr)
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::NextDlgCtrl() const {
  SendMessage(WM_NEXTDLGCTL, 0, FALSE);
}

void CDialog::PrevDlgCtrl() const {
  SendMessage(WM_NEXTDLGCTL, 1, FALSE);
}

void CDialog::SetDefID(UINT id) {
  SendMessage(DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const {
  return static_cast<DWORD>(SendMessage(DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT rect) const {
  ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  return ::IsDialogMessage(m_hWnd, msg);
}

BOOL CDialog::OnCmdMsg(UINT id, int code, NMHDR* notify, LRESULT* result) {
  if (CWnd::OnCmdMsg(id, code, notify, result)) return TRUE;
  // Commands nobody in the dialog handles go to the application, as in MFC.
  if (notify != nullptr || code != 0) return FALSE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code, notify, result);
}
