// CVistral2DCtrl: the drawing as an enhanced metafile with the current view, and its lines,
// polygons and texts through the DWG writer.
#include <cstdlib>
#include <vector>

#include "graph2d/Drawable.h"
#include "outside/draftel/draftel.h"

namespace {

// The entries draw into the metafile only while the export runs; afterwards nothing may reach
// the destroyed device.
class CurrentDevice {
 public:
  CurrentDevice(CVistral2DCtrl& ctrl, CDC* dc) : m_ctrl(ctrl) { m_ctrl.m_pDC = dc; }
  ~CurrentDevice() { m_ctrl.m_pDC = nullptr; }
  CurrentDevice(const CurrentDevice&) = delete;
  CurrentDevice& operator=(const CurrentDevice&) = delete;

 private:
  CVistral2DCtrl& m_ctrl;
};

}  // namespace

// ---- Metafile ----------------------------------------------------------------------------

void CVistral2DCtrl::SaveAsEMF(LPCTSTR emfFileName) {
  if (emfFileName == nullptr) emfFileName = "";
  // Reference device: the screen. A file that cannot be created leaves the device without a
  // handle; every step still runs and draws nothing.
  CMetaFileDC metafile;
  metafile.CreateEnhanced(nullptr, emfFileName, nullptr, nullptr);

  // A hundredth of the view on every side, so lines at the drawing's edge are not cut.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetZoomArea(&x1, &y1, &x2, &y2);
  const double dx = (x2 - x1) * 0.01;
  const double dy = (y2 - y1) * 0.01;
  SetZoomArea(x1 - dx, y1 - dy, x2 + dx, y2 + dy);
  Redraw();

  {
    CurrentDevice current(*this, &metafile);
    metafile.SetMapMode(MM_TEXT);
    metafile.IntersectClipRect(&m_Viewport);
    // A white frame round the data fixes the picture's extent and does not show on paper.
    CDAttributes(0xFFFFFF, 0, 3, FALSE).Draw(this);
    const double left = m_DataBox.minX - dx, right = m_DataBox.maxX + dx;
    const double bottom = m_DataBox.minY - dy, top = m_DataBox.maxY + dy;
    CDLine(left, bottom, right, bottom).Draw(this);
    CDLine(right, bottom, right, top).Draw(this);
    CDLine(right, top, left, top).Draw(this);
    CDLine(left, top, left, bottom).Draw(this);
    for (int i = 0; i < m_DisplayList.GetSize(); ++i) {
      CDrawable* entry = m_DisplayList[i];
      if (entry->m_bVisible && !entry->m_bDeleted) entry->Draw(this);
    }
  }
  if (HENHMETAFILE closed = metafile.CloseEnhanced()) ::DeleteEnhMetaFile(closed);

  if (m_bScripting) {
    CString scriptName;
    scriptName.Format("%s.txt", emfFileName);
    m_Script.Save(scriptName);
  }
}

// ---- DWG ---------------------------------------------------------------------------------

void CVistral2DCtrl::ExportDWG() {
  const int drawing = DWG_OpenFile("test.dxf", 0);
  for (int i = 0; i < m_DisplayList.GetSize(); ++i) {
    CDrawable* entry = m_DisplayList[i];
    if (entry->m_bVisible && !entry->m_bDeleted) entry->WriteDWG(drawing);
  }
  DWG_CloseFile(drawing);
}

void CVistral2DCtrl::CDAttributes::WriteDWG(int drawing) {
  // The entry's own colour is not used: each attributes entry draws a colour of its own.
  DWG_SetLayer(drawing, "export");
  DWG_SetColor(drawing, std::rand() % 256);
}

void CVistral2DCtrl::CDFilledPoly::WriteDWG(int drawing) {
  const int n = static_cast<int>(m_x.GetSize());
  const std::vector<double> z(static_cast<size_t>(n), 0.0);
  if (n <= 4)
    DWG_Add3DFace(drawing, n, m_x.GetData(), m_y.GetData(), z.data());
  else
    DWG_AddPolyline3D(drawing, n, m_x.GetData(), m_y.GetData(), z.data(), 1);
}

void CVistral2DCtrl::CDLine::WriteDWG(int drawing) { DWG_AddLine2D(drawing, m_x1, m_y1, m_x2, m_y2); }

void CVistral2DCtrl::CDText::WriteDWG(int drawing) {
  // The stored angle turns clockwise; the writer wants it counterclockwise, both in radians.
  DWG_AddText2D(drawing, m_x, m_y, m_WorldHeight / 2, -m_Angle, m_Text);
}
