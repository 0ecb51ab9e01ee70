// CWindowOwnerGuard.
#include "suite_services/mapi_owner_guard.h"

#include "platform/ui/afxwin.h"

// Leave undoes these steps in reverse order: cursor, modeless windows, top-level window, then
// owner. Enter hands back NULL when there is neither an active window nor a main window, and then
// no window is disabled or captured.
HWND CWindowOwnerGuard::Enter() {
  m_previousCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
  if (CWinApp* app = AfxGetApp()) app->EnableModeless(FALSE);

  m_owner = ::GetActiveWindow();
  if (m_owner == nullptr) {
    CWnd* main = CWnd::GetSafeOwner(nullptr);
    m_owner = main != nullptr ? main->m_hWnd : nullptr;
  }
  // The owner's own owners up to the top-level one go quiet with it.
  m_top = nullptr;
  // Walks GetParent to the last ancestor, so m_top ends as the outermost window above the owner.
  // It stays NULL when the owner has no parent.
  for (HWND up = m_owner != nullptr ? ::GetParent(m_owner) : nullptr; up != nullptr;
       up = ::GetParent(up))
    m_top = up;
  // A top-level window that was already disabled before Enter is left alone and forgotten, so
  // Leave does not enable it.
  if (m_top != nullptr && ::IsWindowEnabled(m_top))
    ::EnableWindow(m_top, FALSE);
  else
    m_top = nullptr;

  if (m_owner != nullptr) {
    ::EnableWindow(m_owner, FALSE);
    ::SetCapture(m_owner);
    ::SetFocus(nullptr);
  }
  return m_owner;
}

void CWindowOwnerGuard::Leave() {
  if (m_owner != nullptr) {
    ::ReleaseCapture();
    ::EnableWindow(m_owner, TRUE);
    ::SetActiveWindow(m_owner);
    ::SetFocus(m_owner);
  }
  if (m_top != nullptr) ::EnableWindow(m_top, TRUE);
  if (CWinApp* app = AfxGetApp()) app->EnableModeless(TRUE);
  ::SetCursor(m_previousCursor != nullptr ? m_previousCursor : ::LoadCursor(nullptr, IDC_ARROW));
  // Cleared so that a later Leave without Enter changes neither window's enabled state.
  m_owner = nullptr;
  m_top = nullptr;
}
