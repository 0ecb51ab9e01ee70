// CRichEditCtrl: the rich edit classes "RichEdit20A" and "RICHEDIT". They show formatted
// text streamed in as RTF (EM_STREAMIN), take typing as plain text when not read-only, and
// keep the last stream as it came for tests.
#pragma once

#include "platform/ui/control_defs.h"
#include "platform/ui/wnd.h"

#define EM_EXLIMITTEXT (WM_USER + 53)
#define EM_GETTEXTRANGE (WM_USER + 75)

// Loads the rich edit classes; they are always there, so it only answers TRUE.
VEX_EXPORT BOOL AfxInitRichEdit();
VEX_EXPORT BOOL AfxInitRichEdit2();

class VEX_EXPORT CRichEditCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // format: SF_RTF or SF_TEXT, with SFF_SELECTION to replace the selection only. The
  // characters read in.
  long StreamIn(int format, EDITSTREAM& stream);
  // bSysColor: back to the window colour. The colour before.
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF color);
  BOOL SetReadOnly(BOOL readOnly = TRUE);

  void GetSel(CHARRANGE& range) const;
  void GetSel(long& start, long& end) const;
  void SetSel(CHARRANGE& range);
  void SetSel(long start, long end);
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  long GetTextLength() const;
  void LimitText(long limit = 0);
};
