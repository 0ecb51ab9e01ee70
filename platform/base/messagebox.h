// MessageBox, AfxMessageBox, the MB_* styles and ID* answers, and the hook tests answer through.
#pragma once

#include <functional>

#include "platform/base/cstring.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu

#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u

#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u

#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Gets every message box instead of the screen and returns the button pressed.
using MessageBoxHook = std::function<int(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type)>;

// Installs hook (an empty one removes it) and returns the one installed before.
VEX_EXPORT MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The button Enter would press: MB_DEFBUTTONn among the buttons of the type, the first button
// when n is past the last. 0 for an unknown type, as MessageBox fails on one.
VEX_EXPORT int MessageBoxDefaultButton(UINT type);

// The window system shows message boxes as dialogs through this; it answers 0 when no one
// can answer one (no screen and no modal hook).
using MessageBoxDialog = int (*)(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
VEX_EXPORT void SetMessageBoxDialog(MessageBoxDialog dialog);

// The hook answers first; then the window system's dialog. When neither answers, no one can:
// caption and text go to standard error and the default button is returned.
VEX_EXPORT int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

// Caption is the application's name. With no icon in type, OK and OK/Cancel boxes get the
// exclamation mark and Yes/No boxes the question mark, as in MFC.
VEX_EXPORT int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

// The application's name: the program's file name without extension until one is set.
VEX_EXPORT LPCTSTR AfxGetAppName();
VEX_EXPORT void AfxSetAppName(LPCTSTR name);
