// CVistral3DCtrl: the 3D graphics control. Its display list, current attributes, user coordinate
// system, scene box, projection and trackball, its window and its dispatch interface.
//
// The sources are split by concern: Vistral3DCtrl.cpp (display list), Vistral3DCtrlView.cpp
// (projection and view), Vistral3DCtrlGL.cpp (OpenGL set-up and frame), Vistral3DCtrlFont.cpp
// (fonts), Vistral3DCtrlWnd.cpp (window messages and the container's rectangle),
// Vistral3DCtrlMenu.cpp (context menu), Vistral3DCtrlImage.cpp (image export),
// Vistral3DModule.cpp (interface, events, methods of later parts, registration).
#pragma once

#include <cstdio>

#include "graph3d/BallController.h"
#include "graph3d/CompiledRuns.h"
#include "graph3d/DimensionGeometry.h"
#include "graph3d/GLProjection.h"
#include "outside/orvgeometry/orvGeomMatrix3d.h"
#include "platform/base/afx.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gl/wgl.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/ole_control.h"

class CDAttributes;
class CDPolyline;
class CDTriangle;
struct GLUquadric;

class CVistral3DCtrl : public COleControl {
 public:
  // The display-list element; the kinds derive from it (Drawable.h).
  class CDrawable;
  // A stored cross-section (Profile.h).
  class CProfile;

  CVistral3DCtrl();
  CVistral3DCtrl(const CVistral3DCtrl&) = delete;
  CVistral3DCtrl& operator=(const CVistral3DCtrl&) = delete;
  ~CVistral3DCtrl() override;

  // Display list
  int AddDrawable(CDrawable* element);
  void ExtendSceneBox(const CDPolyline* polyline);
  // Widens the scene box by count points of three floats each.
  void ExtendSceneBox(const float* points, int count);
  void DrawPolylinePtr(short num, float* farray);
  // Builders of world points, which skip the user coordinate system: for symbols whose points
  // are computed in world coordinates. A polyline widens the scene box only when asked to.
  void AddWorldPolyline(int num, const float* points, BOOL bWidenBox);
  void AddWorldPolygonFace(LONG num, float* points, BOOL bDrawBackface);
  void AddWorldText3D(const float* pos, LPCTSTR str, BOOL bDepthTest);
  // A cylinder or cone; cylinders never widen the scene box.
  void AddCylinder(const float* base, const float* direction, float r1, float r2, float length);
  // Drops repeated points and collinear points of every contour of a face with holes.
  static void CleanContours(CDPolyline* element);
  void DrawText2DPtr(float* pos, LPCTSTR str);
  void DrawText3DPtr(float* pos, LPCTSTR str);
  void DrawText3D2Ptr(float* pos, LPCTSTR str, BOOL bDepthTest);
  void DrawTitle(short iPosition, LPCTSTR sText);
  // Result triangles: farray holds x, y, z, value per vertex, three vertices per triangle; the
  // transformed coordinates are written back. nRes 1 to 32 cuts them into class bands, any
  // other count colours them smoothly.
  void DrawTriangles(LONG nTriangles, float* farray, float minRes, float maxRes, LONG nRes,
                     LONG colorType);
  // Contour lines with value labels of triangles given as x, y, value per vertex.
  void DrawLevelCurve(LONG nTriangles, double* pTri, double minR, double maxR, LONG nRes,
                      LONG colorType, LPCTSTR formatStr, double txtDist);
  void SetAttributes(LONG rgbColor, BOOL bReflectiv, LPCTSTR sFont, short iHeight, float fHeight);
  void SetUID(LONG UID, LONG rgbSelected);
  void SetUCSPtr(float* p, float* vx, float* vy, float* vz, BOOL bNormalize);
  void AddUCSPtr(float* p, float* vx, float* vy, float* vz, BOOL bNormalize);
  void DeleteGraphic(BOOL bResetView, BOOL bIsoView, BOOL bReverseZ);

  // Projection and view
  void Redraw();
  LONG GetProjDataLength();
  void GetProjData(float* f);
  void SetProjData(float* f);
  void ResetView(LONG iVerticalAxis, BOOL bIsoView, BOOL bReverse);
  static void ComputeProjection(CGLProjection* projection, float fov, const float* sceneMin,
                                const float* sceneMax);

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
  void SetBackgroundColor(LONG rgbColor);
  void EnableCoordAxis(BOOL bEnabled, LPCTSTR strX, LPCTSTR strY, LPCTSTR strZ);
  // The client size of the control's window; without a window, the size of the last paint.
  virtual CSize GetClientSize() const;
  // On (the default), frames replay the compiled runs of the elements that draw from their own
  // data alone, and their last pass leaves out the depth-tested texts an earlier pass drew at
  // the same place; off, every element draws itself in every pass, as picking always does.
  void EnableCompiledRuns(BOOL bEnabled) { m_bCompiledRuns = bEnabled; }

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
  LONG GetCurrentUID() const { return m_CurrentUID; }
  LONG GetCurrentSelColor() const { return m_CurrentSelColor; }
  LONG GetCurrentColor() const { return m_CurrentColor; }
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
  // The window's client DC the context draws on.
  CDC* GetRenderDC() const { return m_pDC; }
  HGLRC GetRenderingContext() const { return m_hRC; }
  // The pass of the display-list walk under way: 0, 1 or 2.
  int GetRenderPass() const { return m_nRenderPass; }
  // The number of the frame under way when its last pass may leave out what it would only draw
  // again where it stands; 0 when every element draws itself in every pass.
  unsigned GetRepeatFreeFrame() const { return m_nRepeatFreeFrame; }
  // Counts the outline fonts built, so that a text can tell its glyphs from those of another.
  unsigned GetOutlineFontBuilds() const { return m_nOutlineFontBuilds; }
  GLUquadric* GetFrameQuadric() const { return m_pFrameQuadric; }
  unsigned GetBitmapFontBase() const { return m_BitmapFontBase; }
  unsigned GetOutlineFontBase() const { return m_OutlineFontBase; }
  const GLYPHMETRICSFLOAT* GetGlyphMetrics() const { return m_pGlyphMetrics; }
  float GetOutlineTextHeight() const { return m_fOutlineTextHeight; }
  int GetBitmapFontHeight() const { return m_BitmapFontHeight; }
  int m_bNoSwap = 0;

  // ---- Profiles -----------------------------------------------------------------------------
  LONG GetProfileCount() const { return m_Profiles.GetSize(); }
  // The profile of this number (position + 1), or NULL.
  const CProfile* GetProfile(LONG number) const;
  // Drops the latest profile, so a temporary one leaves the numbering as it was.
  void RemoveLastProfile();

  // ---- Container and window -----------------------------------------------------------------
  // A window of the control as a child of parent, or a top-level one for NULL.
  BOOL CreateControl(CWnd* parent, const RECT& rect, UINT id);
  // Moves and sizes the control in its container; 0xFFFF keeps a value.
  void UpdateControlRect(short x, short y, short sx, short sy);
  // A virtual-key code from the container, for the trackball.
  void KeyPressed(short nKey);
  // Shows the about box, dialog 1, modally.
  void AboutBox() override;
  // Keeps only the version.
  void DoPropExchange(CPropExchange* px) override;
  // The framework's flags plus noFlickerActivate.
  DWORD GetControlFlags() override;

  // ---- Methods other parts of the control fill in; until then they do nothing --------------
  void DrawPolygonPtr(short num, float* farray, BOOL bDrawBackface);
  void DrawBoxPtr(float* farray, BOOL bShade, BOOL bShadeBacksides);
  LONG DefineProfilePtr(LONG num, float* farray2D);
  void ExtrudePtr(float* point1, float* point2, LONG profNum1, LONG profNum2, float w);
  void ExtrudeAlongPolyPtr(LONG num, float* poly, LONG profNr, float w);
  void DrawPointLoadPtr(float* pos, float* normal, float radiusHead, float length, LPCTSTR sText);
  void DrawLineLoadPtr(float* pt1, float* pt2, float* normal, float radiusHead, float length1,
                       float length2, LONG nBetween, LPCTSTR sText1, LPCTSTR sText2);
  void DrawAreaLoadPtr(LONG num, float* pos, float* normal, float radiusArrow, float* length,
                       LPCTSTR sText);
  void DrawDimPtr(float* objPt1, float* objPt2, float* dimPos, float* dimDir, LPCTSTR sText);
  void SetDimParams(LONG rgbLines, BOOL bObjLines, short nDigits, float fFactor);
  void DrawMoment(float* pos, float* moment, float arrowSize, LPCTSTR sMx, LPCTSTR sMy,
                  LPCTSTR sMz);
  void DrawSupport(float* pos, float* c, float* cm, float size, BOOL bText);
  void ExtrudeAlongPolyExPtr(LONG num, float* poly, LONG* profNr, float* w);
  void DrawPolygon2Ptr(LONG nContour, LONG* num, float* p, BOOL bDrawBackface);
  LONG DefineProfile2Ptr(LONG nContour, LONG* num, float* farray2D);
  void DrawCylinder(float* pos, float* dir, float r1, float r2);
  LONG TriangulatePolygon(LONG num, float* farray);
  LONG GetTriangulatedPolygon(float* fpolygon);
  void DrawSpring(float* pos, float* dir, float size, LPCTSTR str, BOOL bArrow);

  // ---- Dimension lines ---------------------------------------------------------------------
  const DimensionSettings& GetDimSettings() const { return m_DimSettings; }
  void SetDimSettings(const DimensionSettings& settings) { m_DimSettings = settings; }
  // The attributes element the walk under way drew last, or NULL before any.
  const CDAttributes* GetWalkAttributes() const { return m_pWalkAttributes; }

  // ---- Input, picking and selection ---------------------------------------------------------
  // With selSet NULL, rebuilds the set from the elements' flags and returns its size.
  LONG GetSelectionSet(LONG* selSet);
  // Replaces the set and moves the elements' selected flags with it; fires no event.
  void SetSelectionSet(LONG num, LONG* selSet);
  LONG SetInputMode(LONG iMode);
  // Sets the selected flag of every element of every UID in the set.
  void MarkSelected(BOOL flag);
  // The set becomes the UIDs whose first element is selected, in the index's order.
  void RebuildSelectionSet();
  // Picks the nearest element under point. A click toggles its UID's selection; hovering only
  // sets the UID under the cursor. Returns the UID, 0 for none.
  long PickAt(CPoint point, BOOL hover);
  LONG GetInputMode() const { return m_InputMode; }
  const CArray<long, long>& GetSelection() const { return m_SelectionSet; }
  long GetUIDUnderCursor() const { return m_UIDUnderCursor; }
  BOOL IsRotating() const { return m_bRotating; }
  BOOL IsPanning() const { return m_bPanning; }
  BOOL IsZooming() const { return m_bZooming; }
  // The resource id of the cursor the control set last, 0 before any.
  UINT GetCursorId() const { return m_CursorId; }
  BOOL m_bMenuOpen = FALSE;

  // ---- Context menu and image export ---------------------------------------------------------
  // Adds or replaces an entry; a separator (2048) is keyed one above the highest id so far.
  void DefineContextMenu(LPCTSTR menuStr, LONG menuID, BOOL bEnabled, BOOL bChecked);
  // Renders the view once more off screen and writes it as a 24-bit .bmp file.
  void SaveAsBMP(LPCTSTR sFileName);
  // One entry the container defined for the context menu.
  struct menuItem {
    CString text;
    long id = 0;
    BOOL enabled = TRUE;
    BOOL checked = FALSE;
  };
  // The container's entries under their keys; a separator's key follows the highest id.
  const CMap<int, int, menuItem, const menuItem&>& GetContextMenuEntries() const {
    return m_ContextMenu;
  }
  // Cuts text at each separator; every part after the first loses the white space at its ends
  // but for the trailing blanks before the next separator.
  static void SplitMenuPath(const CString& text, TCHAR separator, CStringArray& parts);
  static int CountMenuPathParts(const CString& text, TCHAR separator);
  // The popup menu of the built-in entries and the container's, which the caller destroys.
  HMENU BuildContextMenu();
  // The save-image command: captures the client area and writes it under name, or under the
  // name a save dialog asks for when name is empty.
  void SaveImageAs(LPCTSTR name);
  // A packed DIB of the window's rectangle (mode 1) or client area (mode 2) as the screen
  // shows it, or NULL.
  static HGLOBAL CaptureWindowToDIB(CWnd* pWnd, int mode);
  static HGLOBAL CopyScreenToDIB(const CRect& screenRect);
  static HGLOBAL BitmapToDIB(HBITMAP bitmap, HPALETTE palette);
  // Writes the DIB as a .bmp file to the open file and frees it.
  static BOOL WriteDIBFile(HGLOBAL dib, FILE* file);

  // ---- Events -------------------------------------------------------------------------------
  void FireContextMenu(LONG menuID);
  void FireSelectionSetChanged();
  void FireUIDClicked(LONG UID);

 protected:
  // Creation sets up OpenGL on a client DC of the window and refreshes; destruction tears it
  // down before the framework's handling.
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMButtonDown(UINT flags, CPoint point);
  afx_msg void OnMButtonUp(UINT flags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  // Builds and tracks the context menu at the screen point and acts on the choice.
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
  DECLARE_EVENT_MAP()
  DECLARE_OLECREATE_EX(CVistral3DCtrl)
  DECLARE_PROPPAGEIDS(CVistral3DCtrl)

 private:
  // Maps a caller's point through the user coordinate system, in place.
  void MapThroughUCS(float* point) const;
  static orvGeomMatrix3d BuildUCS(const float* p, const float* vx, const float* vy, const float* vz,
                                  BOOL bNormalize);
  // The rotation ResetView sets; the identity for an axis without presets.
  static unitquaternion PresetRotation(long iVerticalAxis, BOOL bIsoView, BOOL bReverse);
  void AddText3D(float* pos, LPCTSTR str, BOOL bDepthTest);
  // The face of one outline; the count is a long so that long outlines from a face with holes
  // keep all their points. The points are user coordinates, or those that system maps to the
  // world when it is given.
  void AddPolygonFace(LONG num, float* farray, BOOL bDrawBackface);
  void AddPolygonFace(LONG num, float* farray, BOOL bDrawBackface, const orvGeomMatrix3d& system);
  // The stored face normal of three reference points in the coordinates of system (the user
  // coordinate system unless given): mapped as a vector, normalised and negated.
  void FaceNormal(const float* reference, float* normal) const;
  static void FaceNormal(const float* reference, float* normal, const orvGeomMatrix3d& system);
  // Appends the normal of the reference points, maps the points and adds the face.
  void AddFace(CDPolyline* face, const float* reference);
  void AddFace(CDPolyline* face, const float* reference, const orvGeomMatrix3d& system);
  // The symbols: an arrow head whose tip is the world point tip, along the unit vector n.
  void AddArrowHead(const float* tip, const float* n, float radiusHead);
  // One axis of a support at the world node p along the mapped axis a.
  void DrawSupportAxis(const float* p, const float* a, float c, float cm, float s);
  // The square pyramid of a support, base at height s/2, apex at the node, in frame coordinates.
  void DrawSupportPyramid(float s);
  void FillSmooth(CDTriangle* element, LONG nTriangles, const float* farray, float minRes,
                  float maxRes, LONG nRes, LONG colorType);
  void FillBands(CDTriangle* element, LONG nTriangles, const float* farray, float minRes,
                 float maxRes, LONG nRes, LONG colorType);
  // Stamps the current UID and selection colour and appends.
  int AddStamped(CDrawable* element);
  void ClearSceneBox();
  void SetupDefaults();
  // The fixed state every frame relies on.
  void SetupGLState();
  void DrawCoordAxis();
  void DrawDisplayList();
  // The whole drawing surface in the background colour, depth cleared.
  void ClearToBackground();
  // Deletes the font lists in the own context, or forgets them when it is gone.
  void DeleteFonts();
  // The same for the compiled runs.
  void DeleteCompiledRuns();
  void SelectionClick(UINT flags, CPoint point);
  void UpdateCursor();
  void ResetInput();
  void DeleteProfiles();

  CArray<CDrawable*, CDrawable*> m_DisplayList;
  CMap<long, long, CArray<long, long>*, CArray<long, long>*> m_UIDIndex;
  LONG m_CurrentUID = 0;
  LONG m_CurrentSelColor = 0;
  LONG m_CurrentColor = 0;
  BOOL m_bCurrentReflectiv = FALSE;
  orvGeomMatrix3d m_UCS;
  float m_SceneMin[3];
  float m_SceneMax[3];
  // The last TriangulatePolygon: triangles, then the face normal.
  CArray<float, float> m_Triangulation;
  CArray<CProfile*, CProfile*> m_Profiles;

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
  CompiledRuns m_CompiledRuns;
  BOOL m_bCompiledRuns = TRUE;
  unsigned m_nFrames = 0;
  unsigned m_nRepeatFreeFrame = 0;
  unsigned m_nOutlineFontBuilds = 0;
  CMap<int, int, menuItem, const menuItem&> m_ContextMenu{10};
  // The off-screen image of SaveAsBMP, only while it runs.
  CDC* m_pMemDC = nullptr;
  HBITMAP m_hDIBSection = nullptr;
  void* m_pDIBBits = nullptr;
  BITMAPINFOHEADER m_DIBHeader{};
  // The capture of SaveImageAs, only while it runs; 2 takes the client area.
  HGLOBAL m_hCapture = nullptr;
  int m_nCaptureMode = 2;

  unsigned m_BitmapFontBase = 0;
  unsigned m_OutlineFontBase = 0;
  int m_nFontLists = 256;
  GLYPHMETRICSFLOAT* m_pGlyphMetrics = nullptr;
  // The outline font's face; the bitmap font remembers its own, so a new face rebuilds both.
  CString m_FontName;
  CString m_BitmapFontName;
  int m_BitmapFontHeight = 0;
  float m_fOutlineTextHeight = 5.0f;

  DimensionSettings m_DimSettings;
  const CDAttributes* m_pWalkAttributes = nullptr;

  LONG m_InputMode = 0;
  BOOL m_bRotating = FALSE;
  BOOL m_bPanning = FALSE;
  BOOL m_bZooming = FALSE;
  CPoint m_LastMouse{0, 0};
  long m_UIDUnderCursor = 0;
  CArray<long, long> m_SelectionSet;
  UINT m_CursorId = 0;
};
