// CListBox: the system class "LISTBOX", single, multiple and extended selection, sorted or
// not, with item data; LBN_SELCHANGE and LBN_DBLCLK with LBS_NOTIFY.
#pragma once

#include "platform/ui/control_defs.h"
#include "platform/ui/wnd.h"

class VEX_EXPORT CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const;
  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetText(int index, LPTSTR buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;

  // Single selection
  int GetCurSel() const;
  int SetCurSel(int index);
  // Multiple selection
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  int GetSelItems(int maxItems, int* items) const;
  int SelItemRange(BOOL select, int first, int last);

  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR text);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const;
  int SetItemDataPtr(int index, void* data);

  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetItemRect(int index, LPRECT rect) const;
  // The nearest item; outside is set when the point lies outside the client area.
  UINT ItemFromPoint(CPoint point, BOOL& outside) const;
  int SetCaretIndex(int index, BOOL scroll = TRUE);
  int GetCaretIndex() const;
};
