// Dialog data exchange: CDataExchange and the DDX_ functions that move values between a
// dialog's members and its controls, with the validation failure MFC signals by throwing.
#pragma once

#include "platform/base/exceptions.h"
#include "platform/ui/wnd.h"

// Thrown by CDataExchange::Fail after the user was told what is wrong; UpdateData catches it.
class VEX_EXPORT CUserException : public CException {};
[[noreturn]] VEX_EXPORT void AfxThrowUserException();

class VEX_EXPORT CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;

  // The control with this id, remembered as the one to give the focus to on failure; NULL
  // (and a note on standard error) when the dialog has no such control.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
  // Puts the focus on the last control prepared and throws CUserException.
  [[noreturn]] void Fail();
};

VEX_EXPORT void DDX_Text(CDataExchange* dx, int id, CString& value);
// Numbers as MFC formats and parses them; text that is not a number tells the user and fails.
VEX_EXPORT void DDX_Text(CDataExchange* dx, int id, int& value);
VEX_EXPORT void DDX_Text(CDataExchange* dx, int id, UINT& value);
VEX_EXPORT void DDX_Text(CDataExchange* dx, int id, long& value);
VEX_EXPORT void DDX_Text(CDataExchange* dx, int id, double& value);
VEX_EXPORT void DDX_Text(CDataExchange* dx, int id, float& value);
VEX_EXPORT void DDX_Check(CDataExchange* dx, int id, int& value);
// value is the index of the checked button in the group that starts at id, -1 for none.
VEX_EXPORT void DDX_Radio(CDataExchange* dx, int id, int& value);
// List and combo boxes answer CB_GETCURSEL/LB_GETCURSEL; they come with the control set.
VEX_EXPORT void DDX_CBIndex(CDataExchange* dx, int id, int& index);
VEX_EXPORT void DDX_LBIndex(CDataExchange* dx, int id, int& index);
// Subclasses the control into control the first time; later calls do nothing.
VEX_EXPORT void DDX_Control(CDataExchange* dx, int id, CWnd& control);

#define CB_GETCURSEL 0x0147
#define CB_SETCURSEL 0x014E
#define LB_GETCURSEL 0x0188
#define LB_SETCURSEL 0x0186
