// The window steps around the blocking mail call, as the framework takes them while an outside
// program has the user: wait cursor, modeless windows off, the owner and its top-level window
// disabled, the owner holding the capture and no window the focus; afterwards all undone.
#pragma once

#include "suite_services/mapi_mail.h"

class CWindowOwnerGuard : public CMapiOwnerGuard {
 public:
  // The owner is the active window, else the application's main window.
  HWND Enter() override;
  void Leave() override;

 private:
  HWND m_owner = nullptr;
  HWND m_top = nullptr;  // disabled by Enter, so Leave enables it again
  HCURSOR m_previousCursor = nullptr;
};
