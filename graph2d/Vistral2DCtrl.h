// CVistral2DCtrl: the 2D graphics control. A display list of drawable entries in world
// coordinates, shown isotropically in the control's window through a fitted view, painted into an
// off-screen bitmap with the control's own overlays, and a recorder of the calls it receives.
//
// The sources are split by concern: Vistral2DCtrl.cpp (life cycle, window, recorder switch),
// Vistral2DCtrlList.cpp (display list and UIDs), Vistral2DCtrlView.cpp (view and coordinates),
// Vistral2DCtrlPaint.cpp (paint pass and overlays), Vistral2DCtrlText.cpp (text output and
// measurement), Vistral2DCtrlSymbols.cpp (structural symbols), Vistral2DCtrlMenu.cpp (context
// menu), Vistral2DCtrlExport.cpp (metafile and DWG export); the entries are in Drawable.h.
#pragma once

#include "graph2d/PenMap.h"
#include "graph2d/Script.h"
#include "outside/orvgeometry/orvGeomMatrix3d.h"
#include "platform/base/afx.h"
#include "platform/gdi/afxgdi.h"
#include "platform/ole/class_factory.h"
#include "platform/ole/ole_control.h"
#include "platform/ole/variant.h"
#include "platform/ui/wnd.h"

// The control's own tooltip box: an owned popup beside the resting pointer, never activated.
class CToolTip2 : public CWnd {
 public:
  CToolTip2() = default;
  ~CToolTip2() override;
  BOOL CreateTip(CWnd* parent);
  // Stored without trailing blanks.
  void SetText(LPCTSTR text);
  // FALSE when the text is empty or the tip already shows.
  BOOL ShowAt(CPoint screenPoint);
  void Hide();
  // Draws the box on the tip's device and places the window above and right of the anchor.
  void PaintTip(CPoint anchor);

  CString m_Text;
  CWnd* m_pParent = nullptr;
  BOOL m_bShown = FALSE;
  CPoint m_Anchor{0, 0};
  CFont m_Font;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CVistral2DCtrl : public COleControl {
 public:
  class CDrawable;
  class CDLine;
  class CDFilledPoly;
  class CDArc;
  class CDText;
  class CDAttributes;
  class CDImage;
  class CDTriangles;

  // A rectangle in world (or user) coordinates.
  struct CWorldBox {
    double minX;
    double minY;
    double maxX;
    double maxY;
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
  };
  // A context-menu entry the container defined: a text whose levels a backslash separates.
  class menuItem {
   public:
    CString text;
    LONG id = 0;
    BOOL enabled = TRUE;
    BOOL checked = FALSE;
  };

  CVistral2DCtrl();
  ~CVistral2DCtrl() override;

  // A window of the control as a child of parent (or a top-level one for NULL); the viewport and
  // the view follow the requested size before the window exists.
  BOOL CreateControl(CWnd* parent, const RECT& rect, UINT id);

  // ---- Display list and UIDs ----------------------------------------------------------------
  void SetAttributes(LONG rgbColor, LONG penType, LONG brushType, BOOL bSelectable);
  void SetUID(LONG UID, LONG nCursor);
  void DeleteUID(LONG nUID);
  void MoveEntity(LONG UID, double dx, double dy);
  void SelectEntity(LONG UID, LONG rgbColor, LONG penType, LONG brushType);
  void DeleteDrawing();
  // Stamps the current UID, indexes the entry and appends it; the list owns it from then on.
  void AddDrawable(CDrawable* entry);
  void AddToUIDIndex(CDrawable* entry);
  // The entries of a UID in list order, or NULL.
  const CArray<CDrawable*, CDrawable*>* GetUIDEntries(LONG UID) const;
  void GrowDataBox(double x, double y);
  BOOL IsDataBoxEmpty() const { return m_DataBox.minX == 1e10; }

  // ---- Drawing operations (user coordinates in, world coordinates stored) --------------------
  void DrawLine(double x1, double y1, double x2, double y2);
  // A y array shorter than the x array throws the invalid-argument exception before anything is
  // appended.
  void DrawPolygon(const VARIANT& x, const VARIANT& y);
  void DrawPolygonPtr(LONG nSize, double* x, double* y);
  void DrawRectangle(double x1, double y1, double x2, double y2);
  void DrawArc(double mx, double my, double x1, double y1, double x2, double y2);
  // hInstance is a module handle cut to 32 bits.
  void DrawBitmapWH(LONG hInstance, LONG nID, double px, double py, double dx, double dy);
  void DrawBitmapSH(LONG hInstance, LONG nID, double px, double py, short csx, short csy);
  void DrawPoint(double x, double y, double d);
  void DrawTextWH(double x, double y, double w, double h, LPCTSTR str);
  void DrawTextSH(double x, double y, double w, short h, LPCTSTR str);
  void DrawAnnotationWH(double px, double py, double tx, double ty, double w, double h,
                        LPCTSTR str);
  void DrawAnnotationSH(double px, double py, double tx, double ty, double w, short h, LPCTSTR str);
  // Reads a VT_ARRAY | VT_R8 variant; failures are shown and leave the array as far as it got.
  void VariantToArray(const VARIANT& v, CArray<double, double>& a);
  // NULL, after showing why, when the bitmap cannot be loaded.
  HBITMAP LoadBitmapResource(LONG hInstance, LONG nID);

  // ---- Dimension lines ----------------------------------------------------------------------
  void DrawDimensioningWH(double x1, double y1, double x2, double y2, double vx, double vy,
                          double tH, double lH, LPCTSTR str, short nDigits, BOOL bFullLines,
                          short iMoveText);
  void DrawDimensioningSH(double x1, double y1, double x2, double y2, double vx, double vy,
                          short tH, double lH, LPCTSTR str, short nDigits, BOOL bFullLines,
                          short iMoveText);
  void DrawLeaderDimWH(double x1, double y1, double x2, double y2, double x3, double y3, double tH,
                       double lH, LPCTSTR str, short nDigits, short iMoveText);
  void DrawLeaderDimSH(double x1, double y1, double x2, double y2, double x3, double y3, short tH,
                       double lH, LPCTSTR str, short nDigits, short iMoveText);

  // ---- Structural symbols (user coordinates; a zero direction vector draws nothing) --------
  // The point load computes its frame, tail and head in single precision.
  void DrawPointLoadPtr(float x, float y, float vx, float vy, float F, LPCTSTR str);
  void DrawLineLoadPtr(float x1, float y1, float x2, float y2, float vx, float vy, float F1,
                       float F2, LPCTSTR str1, LPCTSTR str2);
  void DrawMoment(double px, double py, double vx, double vy, double size, LPCTSTR str);
  void DrawSupport(double x, double y, double vx, double vy, double c_vert, double c_hori,
                   double cm, BOOL bText);
  void DrawSpring(double x, double y, double vx, double vy, double c, LPCTSTR str);

  // ---- View and coordinates -----------------------------------------------------------------
  void FitView();
  void Redraw();
  void SilentRedraw();
  void SetZoomArea(double minX, double minY, double maxX, double maxY);
  void GetZoomArea(double* minX, double* minY, double* maxX, double* maxY);
  void UpdateControlRect(short x, short y, short cx, short cy);
  void SetUCS(double px, double py, double vxx, double vxy, double vyx, double vyy);
  // World to device; beyond the int range the result saturates, NaN gives 0.
  int ScreenX(double x) const;
  int ScreenY(double y) const;
  // The same in two steps: world to device before rounding, measured from the device offset,
  // and that rounded to a pixel.
  double DeviceX(double x) const;
  double DeviceY(double y) const;
  int PixelX(double deviceX) const;
  int PixelY(double deviceY) const;
  void WorldToScreen(double x, double y, int* sx, int* sy) const;
  double ScreenToWorldX(int sx) const;
  double ScreenToWorldY(int sy) const;
  void ScreenToWorld(int sx, int sy, double* x, double* y) const;
  // User coordinates to world and back, in place; directions without the translation.
  void UserToWorld(double& x, double& y) const;
  void WorldToUser(double& x, double& y) const;
  void UserToWorldDirection(double& x, double& y) const;
  void WorldToUserDirection(double& x, double& y) const;
  // The view steps of the mouse, in device pixels of the window.
  void PanStep(CPoint point);
  void ZoomDragStep(CPoint point);
  void WheelZoom(short delta, CPoint point);
  void MiddleDoubleClick(CPoint point);
  BOOL IsInViewport(CPoint point) const;

  // ---- Interaction --------------------------------------------------------------------------
  // The largest UID among the entries with a UID that the world point hits, 0 for none.
  LONG Pick(double x, double y) const;
  // The cursor the mode, the menu and the hover ask for, and setting it now.
  HCURSOR ChooseCursor() const;
  void UpdateCursor();
  // The cursor table index for the UIDs with cursors that the world point hits, 0 for none.
  LONG HoverCursorAt(double x, double y) const;

  // ---- Painting -----------------------------------------------------------------------------
  // A line or a polygon in world coordinates on the current device. Within millions of pixels
  // of the viewport its points reach the device as given; one reaching further is first cut a
  // little beyond the viewport, so that no zoom takes it out of the device's range.
  void DrawWorldLine(double x1, double y1, double x2, double y2);
  void DrawWorldPolygon(const double* x, const double* y, int count);
  // A triangle in world coordinates filled with the gradient between its corners' colours (the
  // corners' positions are not read). Cut like a polygon, it shows the colours the whole
  // triangle would show there.
  void DrawWorldGradient(const double* x, const double* y, const TRIVERTEX* corners);
  // The width x height pixels of source stretched over the pixel box (left, top)-(right, bottom),
  // whole numbers that may lie beyond the int range. A box reaching further than a polygon's
  // points may shows only the source pixels in view, each filled over its part of the view.
  void DrawWorldImage(CDC* source, int width, int height, double left, double top, double right,
                      double bottom);
  void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) override;
  void DrawTitel(LPCTSTR str, short iPos, short h);
  void SetDragLine(double x1, double y1, double x2, double y2, LONG rgbColor, LONG type);
  void SetPMMarker(double x, double y, short type);
  void DrawPMMarker();
  void EnableCoordAxis(BOOL bEnabled, BOOL bXAxisLeft, LPCTSTR strXAxis, BOOL bYAxisTop,
                       LPCTSTR strYAxis);

  // ---- Text ---------------------------------------------------------------------------------
  int OutputText(CDC* pDC, int x, int y, int escapement, int height, int width, LPCTSTR text,
                 BOOL draw);
  // Corners anchor, along the base line, up, back; stores the text's world height.
  void GetTextBox(CDText* text, double* x, double* y);
  double GetTextLengthWorld(double x, double y, double angle, double h, LPCTSTR text);
  double GetTextLengthPixel(double x, double y, double angle, int h, LPCTSTR text, double* pHeight);
  double GetTextLengthWH(double h, LPCTSTR str);
  double GetTextLengthSH(short h, LPCTSTR str);
  double GetTextHeightSH(short h, LPCTSTR str);

  // ---- Further dispatch methods ------------------------------------------------------------
  void EnableDragging(BOOL b);
  void EnableMouseMoveEvent(BOOL bEnable);
  void SetStandardCursor(LONG nCursor);
  void DrawTriangles(LONG nTriangles, double* pTri, double minR, double maxR, LONG nResult,
                     LONG nColorType);
  void DrawLevelCurve(LONG nTriangles, double* pTri, double minR, double maxR, LONG nRes,
                      LONG colorType, LPCTSTR formatStr, double txtDist, double txtHeight);
  void EnableToolTips(BOOL bEnable, LONG iMilliSec);
  void SetToolTipText(LPCTSTR sToolTipText);
  void LCCSet(LONG nTriangles, double* pTri, double minR, double maxR, LONG nRes);
  LONG LCCGetNumOfPolys(double rValue);
  void LCCGetPolySizes(double rValue, LONG* pSizes);
  void LCCReset();
  void LCCGetPolyPoints(double rValue, LONG iPoly, double* px, double* py);
  void SaveAsXML(LPCTSTR sFileName);
  // Shows the about box, dialog 1, modally.
  void AboutBox() override;
  // Keeps only the version.
  void DoPropExchange(CPropExchange* px) override;
  // The framework's flags plus pointerInactive and noFlickerActivate.
  DWORD GetControlFlags() override;

  // ---- Context menu -------------------------------------------------------------------------
  void DefineContextMenu(LPCTSTR menuStr, LONG menuID, BOOL bEnabled, BOOL bChecked);
  // Parts of text between separators; every part after the first trimmed of blanks, empty parts
  // kept.
  static void SplitMenuPath(const CString& text, char separator, CStringArray& parts);
  // The control's view commands, then the container's entries in ascending key order.
  void BuildContextMenu(CMenu& menu);
  // A built-in command, the DWG export, or the ContextMenu event for any other choice.
  void OnContextMenuChoice(LONG choice);

  // ---- Export -------------------------------------------------------------------------------
  // The display list into an enhanced metafile with the current view widened by a hundredth.
  void SaveAsEMF(LPCTSTR emfFileName);
  // Lines, polygons and texts into "test.dxf" in the current folder.
  void ExportDWG();

  // ---- Events -------------------------------------------------------------------------------
  void FirePointPicked(double worldX, double worldY);
  void FireMouseDragged(double dx, double dy);
  void FireUIDClicked(LONG UID, double dx, double dy, BOOL bCtrlKey, BOOL bShiftKey);
  void FireEndDragging();
  void FireMouseMoved(double dx, double dy);
  void FireNeedToolTipText(LONG UID, double wx, double wy);
  void FireContextMenu(LONG menuID);

  // ---- Switches and recorder ----------------------------------------------------------------
  void EnableScripting(BOOL bEnable);
  void EnablePanZoom(BOOL b);
  // Appends a block while recording is on.
  void Record(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));

  // ---- State --------------------------------------------------------------------------------
  // The members the entries, the later parts of the control and its tests read directly, as an
  // MFC control's members are.

  // Display list, UID index (UID to its entries), UID cursor map (UID to cursor table index).
  CArray<CDrawable*, CDrawable*> m_DisplayList;
  // An export pumps messages, and a handler may clear the drawing meanwhile: the entries it
  // drops wait here until the last export returns.
  int m_nExports = 0;
  CArray<CDrawable*, CDrawable*> m_ExportRetired;
  CMap<LONG, LONG, CArray<CDrawable*, CDrawable*>*, CArray<CDrawable*, CDrawable*>*> m_UIDIndex;
  CMap<LONG, LONG, LONG, LONG> m_UIDCursors;
  LONG m_CurrentUID = 0;
  COLORREF m_CurrentColor = 0;
  LONG m_CurrentPenType = 0;
  LONG m_CurrentBrushType = 3;
  BOOL m_bCurrentSelectable = FALSE;

  // View: data box (empty: minX 1e10), zoom area, viewport, mapping, fit request.
  CWorldBox m_DataBox{1e10, 1e10, -1e10, -1e10};
  CWorldBox m_Zoom{0, 0, 0, 0};
  BOOL m_bZoomExplicit = FALSE;
  CRect m_Viewport{1, 1, 198, 198};
  double m_OriginX = 0;
  double m_OriginY = 0;
  double m_ScaleX = 1;
  double m_ScaleY = -1;
  int m_OffsetX = 0;
  int m_OffsetY = 0;
  int m_FitWidth = 0;
  int m_FitHeight = 0;
  BOOL m_bFitRequest = TRUE;
  orvGeomMatrix3d m_UCS;
  orvGeomMatrix3d m_UCSInverse;
  BOOL m_bYFlipped = FALSE;
  BOOL m_bMirrored = FALSE;

  // Painting: pen and brush cache, the device entries draw into while a paint or an export
  // runs, and the pen and brush selected there (NULL for none).
  CPenMap m_PenMap;
  CDC* m_pDC = nullptr;
  CPen* m_pCurrentPen = nullptr;
  CBrush* m_pCurrentBrush = nullptr;

  // Overlays.
  CDText* m_pTitle = nullptr;
  short m_TitlePos = 0;
  BOOL m_bDragLine = FALSE;
  double m_DragX1 = 0;
  double m_DragY1 = 0;
  double m_DragX2 = 0;
  double m_DragY2 = 0;
  CDAttributes* m_pDragAttributes = nullptr;
  short m_PMMarkerType = 0;
  double m_PMMarkerX = 0;
  double m_PMMarkerY = 0;
  BOOL m_bCoordAxis = FALSE;
  BOOL m_bXAxisLeft = TRUE;
  BOOL m_bYAxisTop = FALSE;
  CString m_strXAxis = "X";
  CString m_strYAxis = "Y";

  // Switches, mouse modes and drag state of the interaction.
  BOOL m_bPanZoom = TRUE;
  BOOL m_bDragging = FALSE;
  BOOL m_bMouseMoveEvent = FALSE;
  BOOL m_bPanMode = FALSE;
  BOOL m_bZoomMode = FALSE;
  BOOL m_bZoomDrag = FALSE;
  BOOL m_bPanning = FALSE;
  BOOL m_bEntityDragging = FALSE;
  BOOL m_bToolTips = FALSE;
  LONG m_ToolTipRestTime = 1000;
  // Index into the cursor table; 0 is the arrow.
  LONG m_StandardCursor = 0;
  CPoint m_LastMousePos{-1, -1};
  CPoint m_LastDragPoint{0, 0};
  // The container's entries by position: twice the key, plus one for an item, so a separator
  // comes before an item of its key and no key can collide with another kind's.
  CMap<LONGLONG, LONGLONG, menuItem, const menuItem&> m_ContextMenu;
  BOOL m_bMenuOpen = FALSE;
  // Cursor table index of the UID under the pointer, 0 for none.
  LONG m_HoverCursor = 0;
  // The arrow, the cross and the control's cursors 206 and 207; a missing resource is NULL.
  HCURSOR m_Cursors[4] = {};
  HCURSOR m_ZoomCursor = nullptr;
  HCURSOR m_PanCursor = nullptr;
  CToolTip2 m_ToolTip;
  UINT_PTR m_ToolTipTimer = 0;
  // Tick count at the last pointer movement.
  DWORD m_RestClock = 0;

  // Recorder.
  BOOL m_bScripting = FALSE;
  CScript m_Script;

 protected:
  // The control base's calls; without a window they work on the stored rectangle.
  void InvalidateControl(const RECT* rect = nullptr, BOOL bErase = TRUE);
  void GetRectInContainer(LPRECT rect);
  void SetRectInContainer(LPCRECT rect);
  // Paints the invalid part now; nothing without a window.
  void RepaintNow();
  // The device text is measured on: a window device of the control, or the screen's while the
  // control has no window.
  virtual HDC GetMeasureDC();
  virtual void ReleaseMeasureDC(HDC dc);

  // The viewport follows the size of the window about to be made, and the view is fitted.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
  DECLARE_EVENT_MAP()
  DECLARE_OLECREATE_EX(CVistral2DCtrl)
  DECLARE_PROPPAGEIDS(CVistral2DCtrl)

 private:
  // The text entry of DrawTextWH and DrawTextSH, appended with its pick polygon.
  void AddText(double x, double y, double w, BOOL absolute, double h, LPCTSTR str);
  // The dimension line and the leader dimension in user coordinates; the text height is a world
  // height or, with absolute, a pixel height.
  void DrawDimensioning(double x1, double y1, double x2, double y2, double vx, double vy,
                        BOOL absolute, double tH, double lH, LPCTSTR str, short nDigits,
                        BOOL bFullLines, short iMoveText);
  void DrawLeaderDim(double x1, double y1, double x2, double y2, double x3, double y3,
                     BOOL absolute, double tH, double lH, LPCTSTR str, short nDigits,
                     short iMoveText);
  void ClearContextMenu();
  void LoadCursors();
  void DrawCoordAxis();
  void DrawTitleOverlay();
  void DrawDragLineOverlay();
  // Zoom area scaled by f about its centre, made explicit, invalidated.
  void ScaleZoomArea(double f);
  // The area of a view step, unless it would be no number.
  void SetStepArea(const CWorldBox& area);

  CRect m_RectInContainer{0, 0, 200, 200};
};
