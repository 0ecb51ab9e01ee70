// The dimension methods of the 3D control: dimension lines and their settings in the list.
#include "graph3d/DDimensioning.h"
#include "graph3d/Vistral3DCtrl.h"

// The caller's arrays stay as they are; neither element widens the scene box.
void CVistral3DCtrl::DrawDimPtr(float* objPt1, float* objPt2, float* dimPos, float* dimDir,
                                LPCTSTR sText) {
  if (objPt1 == nullptr || objPt2 == nullptr || dimPos == nullptr || dimDir == nullptr) return;
  CDDimensioning* dimension = new CDDimensioning;
  const float* points[] = {objPt1, objPt2, dimPos};
  float* stored[] = {dimension->m_A, dimension->m_B, dimension->m_Q};
  for (int i = 0; i < 3; ++i) {
    orvGeomPoint3d p(points[i][0], points[i][1], points[i][2]);
    p.transformBy(m_UCS);
    stored[i][0] = static_cast<float>(p.x);
    stored[i][1] = static_cast<float>(p.y);
    stored[i][2] = static_cast<float>(p.z);
  }
  orvGeomVector3d v(dimDir[0], dimDir[1], dimDir[2]);
  v.transformBy(m_UCS);
  dimension->m_V[0] = static_cast<float>(v.x);
  dimension->m_V[1] = static_cast<float>(v.y);
  dimension->m_V[2] = static_cast<float>(v.z);
  if (sText != nullptr) dimension->m_Text = sText;
  AddStamped(dimension);
}

void CVistral3DCtrl::SetDimParams(LONG rgbLines, BOOL bObjLines, short nDigits, float fFactor) {
  CDDimParams* params = new CDDimParams;
  params->m_Settings.rgbLines = static_cast<COLORREF>(rgbLines);
  params->m_Settings.bObjLines = bObjLines;
  params->m_Settings.nDigits = nDigits;
  params->m_Settings.fFactor = fFactor;
  AddStamped(params);
}
