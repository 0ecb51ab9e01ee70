// CDlgPictor and its template.
#include "image_generator/DlgPictor.h"

#include "platform/ui/dialog_template.h"

namespace {

// Both the status text and the OK button sit at the top left, and the two graphics controls
// overlap below. OnInitDialog shows only one of each pair.
const DialogItemTemplate kItems[] = {
    {"BUTTON", "Ansicht speichern", IDOK, {5, 5, 80, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"BUTTON", "Abbrechen", IDCANCEL, {91, 5, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
    {"STATIC", "", IDC_PICTOR_STATUS, {5, 7, 100, 8}, SS_LEFT},
    {PROGRESS_CLASS, "", IDC_PICTOR_PROGRESS, {110, 5, 155, 14}, WS_BORDER},
    {"{6DD8540C-96A5-4BDF-8975-056298C0C093}", "", IDC_PICTOR_VISTRAL3D, {25, 25, 305, 175},
     WS_TABSTOP},
    {"{ACFAC474-4C4B-4533-BF4D-45F99363B503}", "", IDC_PICTOR_VISTRAL2D, {5, 25, 325, 175},
     WS_TABSTOP},
};
// The outer size is in dialog units. OnInitDialog replaces it with a pixel size derived from the
// control size.
const DialogTemplate kTemplate = {IDD_PICTOR,
                                  "3D - Ansicht setzen",
                                  {0, 0, 335, 205},
                                  DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME,
                                  0,
                                  "MS Sans Serif",
                                  8,
                                  kItems};
const DialogTemplateRegistration kRegistration(kTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPictor, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

void CDlgPictor::DoDataExchange(CDataExchange* dx) {
  // The base call runs the DDX calls, which attach the template's controls to these members.
  CDialog::DoDataExchange(dx);
  // ProgressStep pushes the new status text to the static through UpdateData(FALSE).
  DDX_Text(dx, IDC_PICTOR_STATUS, m_status);
  DDX_Control(dx, IDC_PICTOR_PROGRESS, m_progress);
  DDX_Control(dx, IDC_PICTOR_VISTRAL3D, m_vistral3D);
  DDX_Control(dx, IDC_PICTOR_VISTRAL2D, m_vistral2D);
}

BOOL CDlgPictor::OnInitDialog() {
  // Must come first: the base call runs DoDataExchange, and the control members are attached only
  // after it.
  CDialog::OnInitDialog();

  // Adds two frames sideways, and downwards two frames plus three captions: one title bar and the
  // two that OnSize keeps for the button row.
  m_wndWidth = m_ctrlWidth + 2 * GetSystemMetrics(SM_CXFRAME);
  m_wndHeight =
      m_ctrlHeight + 2 * GetSystemMetrics(SM_CYFRAME) + 3 * GetSystemMetrics(SM_CYCAPTION);
  // Flags 0 let this resize send WM_SIZE, so OnSize lays out the control before the host draws.
  SetWindowPos(&wndTop, 300, 100, m_wndWidth, m_wndHeight, 0);

  if (m_draw3D != nullptr) m_draw3D(&m_vistral3D, m_userData);
  if (m_draw2D != nullptr) {
    m_draw2D(&m_vistral2D, m_userData);
    m_vistral2D.SetZoomArea(m_zoomX1, m_zoomY1, m_zoomX2, m_zoomY2);
  }

  // A batch dialog (m_modal 0) shows progress and status; a selection dialog shows OK and Cancel
  // instead.
  const int batchShow = m_modal == 0 ? SW_SHOW : SW_HIDE;
  const int modalShow = m_modal != 0 ? SW_SHOW : SW_HIDE;
  m_progress.ShowWindow(batchShow);
  GetDlgItem(IDC_PICTOR_STATUS)->ShowWindow(batchShow);
  GetDlgItem(IDOK)->ShowWindow(modalShow);
  GetDlgItem(IDCANCEL)->ShowWindow(modalShow);
  // Any m_mode other than 1 or 2 leaves both controls hidden.
  m_vistral3D.ShowWindow(m_mode == 1 ? SW_SHOW : SW_HIDE);
  m_vistral2D.ShowWindow(m_mode == 2 ? SW_SHOW : SW_HIDE);

  m_progress.SetRange32(0, m_imageCount);
  m_progress.SetStep(1);
  // The text counts from image 1, while the progress bar starts at 0.
  m_status.Format("Erzeuge Bild 1 / %ld", static_cast<long>(m_imageCount));
  return TRUE;
}

void CDlgPictor::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the window is being created, before DDX attaches the controls.
  if (m_vistral3D.m_hWnd == nullptr || m_vistral2D.m_hWnd == nullptr) return;

  const int frameX = GetSystemMetrics(SM_CXFRAME);
  const int frameY = GetSystemMetrics(SM_CYFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  CRect rect;
  GetWindowRect(&rect);
  // Taking the frames and caption off the window rectangle leaves the client area.
  rect.left += frameX;
  rect.right -= frameX;
  rect.top += frameY + caption;
  rect.bottom -= frameY;
  ScreenToClient(&rect);
  rect.DeflateRect(5, 5);
  rect.top += 2 * caption;  // the button row

  // Narrowed to shorts because UpdateControlRect passes all four as VTS_I2.
  const short left = static_cast<short>(rect.left);
  const short top = static_cast<short>(rect.top);
  // Keeps the size the user resized to; RunSelection hands it back after OK.
  m_ctrlWidth = rect.Width();
  m_ctrlHeight = rect.Height();
  const short width = static_cast<short>(m_ctrlWidth);
  const short height = static_cast<short>(m_ctrlHeight);
  if (m_mode == 1) {
    m_vistral3D.MoveWindow(&rect);
    m_vistral3D.UpdateControlRect(left, top, width, height);
  } else if (m_mode == 2) {
    m_vistral2D.MoveWindow(&rect);
    m_vistral2D.UpdateControlRect(left, top, width, height);
  }
}

void CDlgPictor::OnOK() {
  if (m_mode == 1) {
    // Read from the control before the base OnOK ends the dialog; Pictor_SelectView3D copies
    // m_projData afterwards.
    m_vistral3D.GetProjData(m_projData);
  } else if (m_mode == 2) {
    m_vistral2D.GetZoomArea(&m_zoomX1, &m_zoomY1, &m_zoomX2, &m_zoomY2);
  }
  CDialog::OnOK();
}
