// CComboBox: the system class "COMBOBOX", as a drop-down list (CBS_DROPDOWNLIST) or a drop-down
// with an edit field (CBS_DROPDOWN), its list dropped in a popup of the class "ComboLBox".
#pragma once

#include "platform/ui/control_defs.h"
#include "platform/ui/wnd.h"

class VEX_EXPORT CComboBox : public CWnd {
 public:
  // rect.bottom includes the dropped list, as a dialog template gives it.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  int GetCount() const;
  int GetCurSel() const;
  // -1 or an index past the end clears the selection and gives CB_ERR.
  int SetCurSel(int index);
  // CB_ERR for an index out of range.
  int GetLBText(int index, LPTSTR buffer) const;
  // Throws CInvalidArgException for an index out of range, as MFC does.
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;

  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int FindString(int startAfter, LPCTSTR text) const;
  int FindStringExact(int startAfter, LPCTSTR text) const;
  int SelectString(int startAfter, LPCTSTR text);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const;
  int SetItemDataPtr(int index, void* data);

  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(LPRECT rect) const;
  int GetDroppedWidth() const;
  int SetDroppedWidth(UINT width);
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);

  BOOL LimitText(int maxChars);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};
