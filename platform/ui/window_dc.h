// The DCs of a window, as MFC wraps them: CPaintDC for WM_PAINT (BeginPaint and EndPaint),
// CClientDC over the client area and CWindowDC over the whole window (GetDC, GetWindowDC and
// ReleaseDC).
#pragma once

#include "platform/gdi/afxgdi.h"
#include "platform/ui/winuser.h"

class CWnd;

class VEX_EXPORT CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd = nullptr;
};

class VEX_EXPORT CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

class VEX_EXPORT CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
