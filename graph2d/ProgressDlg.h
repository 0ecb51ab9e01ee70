// CProgressDlg: a small modeless dialog with a progress bar, its percentage and a cancel button.
// While it is up its owner is disabled, and every update pumps the thread's messages, so a long
// loop on the user-interface thread keeps the windows alive.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/progress.h"

namespace vistral2d {

enum ProgressResource : UINT {
  IDD_PROGRESS = 102,
  IDS_PROGRESS_CAPTION = 103,
  IDC_PROGRESS_BAR = 1003,
  IDC_PROGRESS_PERCENT = 1004,
};

}  // namespace vistral2d

class CProgressDlg : public CDialog {
 public:
  // 0 keeps the default caption string.
  explicit CProgressDlg(UINT captionId = 0);
  ~CProgressDlg() override;

  BOOL Create(CWnd* parent = nullptr);
  BOOL DestroyWindow() override;
  // Gives the owner back while the dialog stays.
  void ReEnableParent();

  void SetRange(int lower, int upper);
  int SetStep(int step);
  // Each pumps the waiting messages first and returns the bar's previous position.
  int SetPos(int pos);
  int OffsetPos(int delta);
  int StepIt();
  // TRUE once per press of the cancel button.
  BOOL CheckCancelButton();
  void PumpMessages();

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CProgressCtrl m_Progress;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void UpdatePercent(int pos);

  UINT m_nCaptionID;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 10;
  BOOL m_bCancel = FALSE;
  HWND m_hOwner = nullptr;
  BOOL m_bOwnerDisabled = FALSE;
};
