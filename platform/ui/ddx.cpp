// CDataExchange, DDX_Text, DDX_Check, DDX_Radio, DDX_CBIndex, DDX_LBIndex, DDX_Control.
#include "platform/ui/ddx.h"

#include <cerrno>
#include <cfloat>
#include <cstdio>
#include <cstdlib>

void AfxThrowUserException() {
  throw CUserException();
}

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

// A missing control only prints a note and returns NULL, which every DDX_ function here treats as
// skipping that control. m_hWndLastControl changes only on success, so a later Fail focuses the
// last control that was found.
HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd != nullptr ? m_pDlgWnd->m_hWnd : nullptr, id);
  if (control == nullptr) {
    std::fprintf(stderr, "DDX: the dialog has no control %d\n", id);
    return nullptr;
  }
  m_hWndLastControl = control;
  return control;
}

// IsWindow guards against a remembered control that was destroyed after it was prepared; with no
// such control, Fail throws without moving the focus.
void CDataExchange::Fail() {
  if (m_hWndLastControl != nullptr && ::IsWindow(m_hWndLastControl))
    ::SetFocus(m_hWndLastControl);
  AfxThrowUserException();
}

namespace {

CString ControlText(HWND control) {
  CString text;
  CWnd::FromHandle(control)->GetWindowText(text);
  return text;
}

// The whole text, blanks around it allowed, must be the number.
bool ParseWhole(const CString& text, long long* integer, double* real) {
  // Trimming first lets " 42 " pass and makes an all-blank text fail as empty instead of reading
  // as zero.
  CString trimmed(text);
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  char* end = nullptr;
  // Clearing errno lets an out-of-range value, which strtoll and strtod flag with ERANGE, fail.
  // *end must be the terminator, so "12abc" fails with end on 'a'.
  errno = 0;
  if (integer != nullptr)
    *integer = std::strtoll(trimmed, &end, 10);
  else
    *real = std::strtod(trimmed, &end);
  return errno == 0 && end != nullptr && *end == '\0';
}

// The German framework's answers to a text that is not a number.
constexpr LPCTSTR kNotAnInteger = "Geben Sie eine ganze Zahl ein.";
constexpr LPCTSTR kNotANumber = "Geben Sie eine Zahl ein.";

// Parsing into long long and checking [low, high] before narrowing makes text the type cannot hold
// fail instead of wrapping: for UINT, "-1" gives -1, which is below 0. Fail throws, so the member
// changes only on a valid parse.
template <typename Integer>
void ExchangeInteger(CDataExchange* dx, int id, Integer& value, long long low, long long high,
                     LPCTSTR format) {
  HWND control = dx->PrepareEditCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    long long parsed = 0;
    if (!ParseWhole(ControlText(control), &parsed, nullptr) || parsed < low || parsed > high) {
      AfxMessageBox(kNotAnInteger, MB_ICONEXCLAMATION);
      dx->Fail();
    }
    value = static_cast<Integer>(parsed);
  } else {
    CString text;
    text.Format(format, value);
    ::SetWindowText(control, text);
  }
}

// Parsing always goes through double. Display uses %g with the type's digits, so with FLT_DIG of
// 6, 3.14159265f shows as "3.14159".
template <typename Real>
void ExchangeReal(CDataExchange* dx, int id, Real& value, int digits) {
  HWND control = dx->PrepareEditCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate) {
    double parsed = 0;
    if (!ParseWhole(ControlText(control), nullptr, &parsed)) {
      AfxMessageBox(kNotANumber, MB_ICONEXCLAMATION);
      dx->Fail();
    }
    value = static_cast<Real>(parsed);
  } else {
    CString text;
    text.Format("%.*g", digits, static_cast<double>(value));
    ::SetWindowText(control, text);
  }
}

// Saving stores whatever the get message answers; loading sends index as the set message's wParam.
int SelectionIndex(CDataExchange* dx, int id, int& index, UINT getMessage, UINT setMessage) {
  HWND control = dx->PrepareCtrl(id);
  if (control == nullptr) return 0;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(::SendMessage(control, getMessage, 0, 0));
  else
    ::SendMessage(control, setMessage, static_cast<WPARAM>(index), 0);
  return 0;
}

}  // namespace

// Text moves as it is, blanks kept, so this overload never validates or fails.
void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate)
    value = ControlText(control);
  else
    ::SetWindowText(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  ExchangeInteger(dx, id, value, INT32_MIN, INT32_MAX, "%d");
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  ExchangeInteger(dx, id, value, 0, UINT32_MAX, "%u");
}

void DDX_Text(CDataExchange* dx, int id, long& value) {
  // A Windows long is 32 bits; values past that do not fit the member it stands for.
  ExchangeInteger(dx, id, value, INT32_MIN, INT32_MAX, "%I64d");
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  ExchangeReal(dx, id, value, DBL_DIG);
}

void DDX_Text(CDataExchange* dx, int id, float& value) {
  ExchangeReal(dx, id, value, FLT_DIG);
}

// Loading sends only 0, 1 or 2; any other value, e.g. 5 or -1, unchecks the button.
void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (control == nullptr) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
  else
    ::SendMessage(control, BM_SETCHECK, value >= 0 && value <= 2 ? value : 0, 0);
}

// Saving starts from -1, so a group with no checked button yields -1. Only controls answering
// DLGC_RADIOBUTTON advance index, so a static inside the group shifts nothing. When several
// buttons are checked, the last one wins.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = dx->PrepareCtrl(id);
  if (first == nullptr) return;
  if (dx->m_bSaveAndValidate) value = -1;
  // The group runs from the first button to the next control that starts a group.
  int index = 0;
  for (HWND control = first; control != nullptr; control = ::GetWindow(control, GW_HWNDNEXT)) {
    if (control != first && (::GetWindowLongPtr(control, GWL_STYLE) & WS_GROUP) != 0) break;
    if ((::SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) == 0) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessage(control, BM_GETCHECK, 0, 0) != 0) value = index;
    } else {
      ::SendMessage(control, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  SelectionIndex(dx, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  SelectionIndex(dx, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

// A control already attached is left alone, so repeated exchanges never subclass it twice; a
// missing id leaves it unattached.
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd != nullptr) return;
  HWND hwnd = dx->PrepareCtrl(id);
  if (hwnd != nullptr) control.SubclassWindow(hwnd);
}
