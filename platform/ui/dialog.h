// CDialog: modal dialogs with their own message loop (DoModal), modeless dialogs (Create),
// OnInitDialog, OnOK, OnCancel, EndDialog, dialog navigation, and the modal hook tests answer
// dialogs through.
#pragma once

#include <functional>

#include "platform/ui/dialog_template.h"
#include "platform/ui/wnd.h"

class CDialog;

// Runs inside every DoModal, after OnInitDialog, with the dialog shown: it clicks, types and
// ends the dialog in place of a person. A dialog still open when the hook returns and nothing
// is left to do ends with IDCANCEL.
using ModalHook = std::function<void(CDialog& dialog)>;
// Installs hook (an empty one removes it) and returns the one installed before.
VEX_EXPORT ModalHook SetModalHook(ModalHook hook);

class VEX_EXPORT CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);

  // The dialog's result (EndDialog's value), -1 when it could not be created.
  virtual INT_PTR DoModal();
  // Modeless; the template's WS_VISIBLE decides whether it shows.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
  BOOL CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
  // DoModal runs this template instead of looking one up by id.
  void InitModalIndirect(const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

  void GotoDlgCtrl(CWnd* control);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT rect) const;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCmdMsg(UINT id, int code, NMHDR* notify, LRESULT* result) override;

  UINT m_nIDHelp = 0;
  LPCTSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;

  DECLARE_MESSAGE_MAP()

 protected:
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  const DialogTemplate* FindTemplate() const;

  const DialogTemplate* m_template = nullptr;
};
