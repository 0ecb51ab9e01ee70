// CVistral3DCtrl: the 3D graphics control. Its display list, current attributes, user coordinate
// system, scene box, projection and trackball.
#pragma once

#include "graph3d/BallController.h"
#include "graph3d/GLProjection.h"
#include "outside/orvgeometry/orvGeomMatrix3d.h"
#include "platform/base/afx.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gl/wgl.h"

class CDPolyline;
struct GLUquadric;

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
  // Filled faces; the caller's point arrays lose their collinear points.
  void DrawPolygonPtr(short num, float* farray, BOOL bDrawBackface);
  void DrawBoxPtr(float* farray, BOOL bShade, BOOL bShadeBacksides);
  // Throws CInvalidArgException for no contour or an empty one; nothing is added then.
  void DrawPolygon2Ptr(LONG nContour, LONG* num, float* p, BOOL bDrawBackface);
  LONG TriangulatePolygon(LONG num, float* farray);
  LONG GetTriangulatedPolygon(float* fpolygon);
  // Drops repeated points and collinear points of every contour of a face with holes.
  static void CleanContours(CDPolyline* element);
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

  // OpenGL set-up and frame
  // Window creation: takes the window's client DC (owned from here on) and sets up the context
  // and the per-window defaults; a control without a usable pixel format stays blank.
  void SetupOpenGL(CDC* pDC);
  // Window destruction: deletes the context and the DC.
  void TeardownOpenGL();
  // The process-wide guard: one control at a time holds the current context.
  int MakeContextCurrent();
  void ReleaseContext();
  void RenderScene(CDC* pDC, const CRect& rect);
  void SetBackgroundColor(long rgbColor);
  void EnableCoordAxis(BOOL bEnabled, LPCTSTR strX, LPCTSTR strY, LPCTSTR strZ);
  // The client size of the control's window; without a window, the size of the last paint.
  virtual CSize GetClientSize() const { return m_LastPaintRect.Size(); }

  // Fonts, built from Windows fonts selected into the window's DC
  virtual void CreateOutlineFont(LPCTSTR faceName, float extrusion, BOOL bBold, BOOL bItalic,
                                 int fillMode, float deviation);
  virtual void CreateBitmapFont(LPCTSTR faceName, int height);
  // What a CDAttributes asks of the fonts; builds only what changed.
  void ApplyFontAttributes(const CString& fontName, int bitmapHeight, float outlineHeight);
  float TextWidth(const CString& text) const;
  float DrawOutlineText(const CString& text);
  float DrawBitmapText(const CString& text);
  // Centre and radius; culls BACK faces while it draws with the frame quadric.
  void DrawSphere(float x, float y, float z, float radius);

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
  const CBallController& GetBallController() const { return m_BallController; }
  const CGLProjection& GetProjection() const { return m_Projection; }
  float GetSceneCentreZ() const { return (m_SceneMin[2] + m_SceneMax[2]) / 2.0f; }
  COLORREF GetBackgroundColor() const { return m_BackgroundColor; }
  BOOL IsCoordAxisEnabled() const { return m_bCoordAxis; }
  const CRect& GetLastPaintRect() const { return m_LastPaintRect; }
  CDC* GetWindowDC() const { return m_pDC; }
  HGLRC GetRenderingContext() const { return m_hRC; }
  // The pass of the display-list walk under way: 0, 1 or 2.
  int GetRenderPass() const { return m_nRenderPass; }
  GLUquadric* GetFrameQuadric() const { return m_pFrameQuadric; }
  unsigned GetBitmapFontBase() const { return m_BitmapFontBase; }
  unsigned GetOutlineFontBase() const { return m_OutlineFontBase; }
  const GLYPHMETRICSFLOAT* GetGlyphMetrics() const { return m_pGlyphMetrics; }
  float GetOutlineTextHeight() const { return m_fOutlineTextHeight; }
  int GetBitmapFontHeight() const { return m_BitmapFontHeight; }
  int m_bNoSwap = 0;

 private:
  // Maps a caller's point through the user coordinate system, in place.
  void MapThroughUCS(float* point) const;
  static orvGeomMatrix3d BuildUCS(const float* p, const float* vx, const float* vy,
                                  const float* vz, BOOL bNormalize);
  // The rotation ResetView sets; the identity for an axis without presets.
  static unitquaternion PresetRotation(long iVerticalAxis, BOOL bIsoView, BOOL bReverse);
  void AddText3D(float* pos, LPCTSTR str, BOOL bDepthTest);
  // The face of one outline; the count is a long so that long outlines from a face with holes
  // keep all their points.
  void AddPolygonFace(LONG num, float* farray, BOOL bDrawBackface);
  // The stored face normal of three reference points in user coordinates: mapped as a
  // vector, normalised and negated.
  void FaceNormal(const float* reference, float* normal) const;
  // Appends the normal of the reference points, maps the points and adds the face.
  void AddFace(CDPolyline* face, const float* reference);
  // Stamps the current UID and selection colour and appends.
  int AddStamped(CDrawable* element);
  void ClearSceneBox();
  void SetupDefaults();
  // The fixed state every frame relies on.
  void SetupGLState();
  void DrawCoordAxis();
  void DrawDisplayList();
  // Deletes the font lists in the own context, or forgets them when it is gone.
  void DeleteFonts();

  CArray<CDrawable*, CDrawable*> m_DisplayList;
  CMap<long, long, CArray<long, long>*, CArray<long, long>*> m_UIDIndex;
  long m_CurrentUID = 0;
  long m_CurrentSelColor = 0;
  long m_CurrentColor = 0;
  BOOL m_bCurrentReflectiv = FALSE;
  orvGeomMatrix3d m_UCS;
  float m_SceneMin[3];
  float m_SceneMax[3];
  // The last TriangulatePolygon: triangles, then the face normal.
  CArray<float, float> m_Triangulation;

  CGLProjection m_Projection;
  float m_fFovSetting = 10.0f;
  float m_fAspect = 1.0f;
  CBallController m_BallController;

  CDC* m_pDC = nullptr;
  HGLRC m_hRC = nullptr;
  COLORREF m_BackgroundColor = 0xC0C0C0;
  BOOL m_bCoordAxis = TRUE;
  CString m_AxisCaptions[3] = {"X", "Y", "Z"};
  CRect m_LastPaintRect{0, 0, 0, 0};
  GLUquadric* m_pFrameQuadric = nullptr;
  int m_nRenderPass = 0;

  unsigned m_BitmapFontBase = 0;
  unsigned m_OutlineFontBase = 0;
  int m_nFontLists = 256;
  GLYPHMETRICSFLOAT* m_pGlyphMetrics = nullptr;
  // The outline font's face; the bitmap font remembers its own, so a new face rebuilds both.
  CString m_FontName;
  CString m_BitmapFontName;
  int m_BitmapFontHeight = 0;
  float m_fOutlineTextHeight = 5.0f;
};
