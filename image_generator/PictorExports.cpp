// The exports of the view image generator. Each switches to the library's module state first
// and catches everything at its edge.
#include "image_generator/DlgPictor.h"
#include "platform/ui/app.h"

namespace {

// The dialog the exports act on; NULL when there is none.
CDlgPictor* g_current = nullptr;

template <typename Body>
void Guarded(Body body) {
  try {
    body();
  } catch (...) {
  }
}

void CreateBatch(int mode, int width, int height, int imageCount) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Guarded([=] {
    if (g_current != nullptr) {
      AfxMessageBox("Pictor.dll: Verschachtelte 'Pictor_Create' Aufrufe nicht möglich!");
      return;
    }
    auto* dialog = new CDlgPictor;
    dialog->m_ctrlWidth = width;
    dialog->m_ctrlHeight = height;
    dialog->m_imageCount = imageCount;
    dialog->m_mode = mode;
    g_current = dialog;
    if (!dialog->Create(IDD_PICTOR, nullptr)) {
      g_current = nullptr;
      delete dialog;
      return;
    }
    dialog->ShowWindow(SW_HIDE);
  });
}

// Runs a selection dialog of this mode modally as the current dialog and, on OK, hands back
// the control size. A batch dialog that was current becomes current again afterwards, so that
// a selection between two images leaves the batch going.
bool RunSelection(CDlgPictor& dialog, int mode, int* width, int* height, int userData) {
  dialog.m_mode = mode;
  dialog.m_modal = 1;
  dialog.m_ctrlWidth = *width;
  dialog.m_ctrlHeight = *height;
  dialog.m_userData = userData;
  CDlgPictor* batch = g_current;
  g_current = &dialog;
  INT_PTR result = IDCANCEL;
  try {
    result = dialog.DoModal();
  } catch (...) {
    result = IDCANCEL;
  }
  g_current = batch;
  if (result != IDOK) return false;
  *width = dialog.m_ctrlWidth;
  *height = dialog.m_ctrlHeight;
  return true;
}

}  // namespace

void Pictor_Create2D(int width, int height, int imageCount) {
  CreateBatch(2, width, height, imageCount);
}

void Pictor_Create3D(int width, int height, int imageCount) {
  CreateBatch(1, width, height, imageCount);
}

void Pictor_Destroy(void) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Guarded([] {
    // A selection dialog belongs to its export, which still runs it: a draw callback that
    // calls this must not pull the dialog from under its own modal loop.
    if (g_current == nullptr || g_current->m_modal != 0) return;
    CDlgPictor* dialog = g_current;
    g_current = nullptr;
    dialog->DestroyWindow();
    delete dialog;
  });
}

CVistral2D* Pictor_GetVistral2DPtr(void) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return g_current != nullptr ? &g_current->m_vistral2D : nullptr;
}

CVistral3D* Pictor_GetVistral3DPtr(void) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return g_current != nullptr ? &g_current->m_vistral3D : nullptr;
}

void Pictor_ProgressStep(void) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Guarded([] {
    CDlgPictor* dialog = g_current;
    if (dialog == nullptr) return;
    // Into the window order's top only: the batch dialog stays hidden.
    dialog->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    dialog->m_progress.StepIt();
    // StepIt answers the position before the step; the status shows the one after it.
    dialog->m_status.Format("Erzeuge Bild %ld / %ld", static_cast<long>(dialog->m_progress.GetPos()),
                            static_cast<long>(dialog->m_imageCount));
    dialog->UpdateData(FALSE);
  });
}

void Pictor_SelectView2D(int* width, int* height, double* x1, double* y1, double* x2, double* y2,
                         PictorDraw2D draw, int userData) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Guarded([=] {
    if (width == nullptr || height == nullptr) return;
    CDlgPictor dialog;
    dialog.m_draw2D = draw;
    if (!RunSelection(dialog, 2, width, height, userData)) return;
    if (x1 != nullptr) *x1 = dialog.m_zoomX1;
    if (y1 != nullptr) *y1 = dialog.m_zoomY1;
    if (x2 != nullptr) *x2 = dialog.m_zoomX2;
    if (y2 != nullptr) *y2 = dialog.m_zoomY2;
  });
}

void Pictor_SelectView3D(int* width, int* height, float* projection, PictorDraw3D draw,
                         int userData) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  Guarded([=] {
    if (width == nullptr || height == nullptr) return;
    CDlgPictor dialog;
    dialog.m_draw3D = draw;
    if (!RunSelection(dialog, 1, width, height, userData)) return;
    if (projection != nullptr) {
      for (int i = 0; i < CDlgPictor::kProjDataLength; ++i) projection[i] = dialog.m_projData[i];
    }
  });
}
