// CBkDialogST: a dialog painted over a background bitmap, with its static texts drawn
// transparently over the picture.
#pragma once

#include "platform/gdi/afxgdi.h"
#include "platform/ui/afxwin.h"

class VEX_EXPORT CBkDialogST : public CDialog {
 public:
  // The bitmap drawn once, centred on the client area, over the dialog colour.
  static constexpr BYTE BKDLGST_MODE_CENTER = 1;

  enum : DWORD { BKDLGST_OK = 0, BKDLGST_INVALIDRESOURCE = 1, BKDLGST_INVALIDMODE = 2 };

  CBkDialogST() = default;
  explicit CBkDialogST(UINT templateId, CWnd* parent = nullptr);
  ~CBkDialogST() override;

  // Bitmap resource `id` of the current resource module; the picture before is freed.
  DWORD SetBitmap(UINT id);
  DWORD SetMode(BYTE mode, BOOL repaint = TRUE);
  BYTE GetMode() const { return m_mode; }
  CSize GetBitmapSize() const { return m_size; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

 private:
  // Paints the background as the client area shows it, shifted so that `origin` (in client
  // coordinates) lands at the DC's (0, 0), over `area` of the DC.
  void PaintBackground(CDC* dc, CPoint origin, const CRect& area);
  void FreeBitmap();

  HBITMAP m_bitmap = nullptr;
  CSize m_size;
  BYTE m_mode = BKDLGST_MODE_CENTER;
};
