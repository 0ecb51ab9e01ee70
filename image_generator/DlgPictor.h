// CDlgPictor: the dialog around one graphics control, hidden for a batch of images or modal
// for the choice of a view.
#pragma once

#include "image_generator/Pictor.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/progress.h"

enum : UINT {
  IDD_PICTOR = 31000,
  IDC_PICTOR_VISTRAL3D = 31001,
  IDC_PICTOR_PROGRESS = 31002,
  IDC_PICTOR_STATUS = 31003,
  IDC_PICTOR_VISTRAL2D = 31006,
};

class CDlgPictor : public CDialog {
 public:
  static constexpr int kProjDataLength = 15;

  CDlgPictor() : CDialog(IDD_PICTOR) {}

  int m_mode = 0;   // 1: 3D, 2: 2D
  int m_modal = 0;  // 1 while a selection export runs it
  int m_ctrlWidth = 500;
  int m_ctrlHeight = 300;
  int m_wndWidth = 0;
  int m_wndHeight = 0;
  int m_imageCount = 0;
  float m_projData[kProjDataLength] = {};
  double m_zoomX1 = 0, m_zoomY1 = 0, m_zoomX2 = 0, m_zoomY2 = 0;
  PictorDraw3D m_draw3D = nullptr;
  PictorDraw2D m_draw2D = nullptr;
  int m_userData = 0;

  CString m_status;
  CProgressCtrl m_progress;
  CVistral3D m_vistral3D;
  CVistral2D m_vistral2D;

  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSize(UINT type, int cx, int cy);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
