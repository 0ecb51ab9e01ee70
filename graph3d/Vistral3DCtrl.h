// CVistral3DCtrl: the 3D graphics control. Its display list, current attributes, user coordinate
// system, scene box, projection and trackball.
#pragma once

#include "graph3d/BallController.h"
#include "graph3d/GLProjection.h"
#include "outside/orvgeometry/orvGeomMatrix3d.h"
#include "platform/base/afx.h"

class CDPolyline;

class CVistral3DCtrl {
 public:
  // The display-list element; the kinds derive from it (Drawable.h).
  class CDrawable;

  CVistral3DCtrl();
  CVistral3DCtrl(const CVistral3DCtrl&) = delete;
  CVistral3DCtrl& operator=(const CVistral3DCtrl&) = delete;
  virtual ~CVistral3DCtrl();

  // Display list
  int AddDrawable(CDrawable* element);
  void ExtendSceneBox(const CDPolyline* polyline);
  void DrawPolylinePtr(short num, float* farray);
  void DrawText2DPtr(float* pos, LPCTSTR str);
  void DrawText3DPtr(float* pos, LPCTSTR str);
  void DrawText3D2Ptr(float* pos, LPCTSTR str, BOOL bDepthTest);
  void DrawTitle(short iPosition, LPCTSTR sText);
  void SetAttributes(long rgbColor, BOOL bReflectiv, LPCTSTR sFont, short iHeight, float fHeight);
  void SetUID(long UID, long rgbSelected);
  void SetUCSPtr(float* p, float* vx, float* vy, float* vz, BOOL bNormalize);
  void AddUCSPtr(float* p, float* vx, float* vy, float* vz, BOOL bNormalize);
  void DeleteGraphic(BOOL bResetView, BOOL bIsoView, BOOL bReverseZ);

  // Projection and view
  void Redraw();
  long GetProjDataLength();
  void GetProjData(float* f);
  void SetProjData(float* f);
  void ResetView(long iVerticalAxis, BOOL bIsoView, BOOL bReverse);
  static void ComputeProjection(CGLProjection* projection, float fov, const float* sceneMin,
                                const float* sceneMax);

  // FIXME: repaints once the control has its window; until then there is nothing to invalidate.
  void InvalidateControl(const RECT* rect = nullptr, BOOL bErase = TRUE);

  const CArray<CDrawable*, CDrawable*>& GetDisplayList() const { return m_DisplayList; }
  // The display-list positions of a UID's elements, or NULL.
  const CArray<long, long>* GetUIDPositions(long UID) const;
  long GetCurrentUID() const { return m_CurrentUID; }
  long GetCurrentSelColor() const { return m_CurrentSelColor; }
  long GetCurrentColor() const { return m_CurrentColor; }
  BOOL GetCurrentReflectiv() const { return m_bCurrentReflectiv; }
  const orvGeomMatrix3d& GetUCS() const { return m_UCS; }
  const float* GetSceneMin() const { return m_SceneMin; }
  const float* GetSceneMax() const { return m_SceneMax; }
  CGLProjection& GetProjection() { return m_Projection; }
  float GetFovSetting() const { return m_fFovSetting; }
  float GetAspectRatio() const { return m_fAspect; }
  CBallController& GetBallController() { return m_BallController; }

 private:
  // Maps a caller's point through the user coordinate system, in place.
  void MapThroughUCS(float* point) const;
  static orvGeomMatrix3d BuildUCS(const float* p, const float* vx, const float* vy,
                                  const float* vz, BOOL bNormalize);
  // The rotation ResetView sets; the identity for an axis without presets.
  static unitquaternion PresetRotation(long iVerticalAxis, BOOL bIsoView, BOOL bReverse);
  void AddText3D(float* pos, LPCTSTR str, BOOL bDepthTest);
  // Stamps the current UID and selection colour and appends.
  int AddStamped(CDrawable* element);
  void ClearSceneBox();

  CArray<CDrawable*, CDrawable*> m_DisplayList;
  CMap<long, long, CArray<long, long>*, CArray<long, long>*> m_UIDIndex;
  long m_CurrentUID = 0;
  long m_CurrentSelColor = 0;
  long m_CurrentColor = 0;
  BOOL m_bCurrentReflectiv = FALSE;
  orvGeomMatrix3d m_UCS;
  float m_SceneMin[3];
  float m_SceneMax[3];

  CGLProjection m_Projection;
  float m_fFovSetting = 10.0f;
  float m_fAspect = 1.0f;
  CBallController m_BallController;
};
