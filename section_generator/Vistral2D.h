// CVistral2D: the section generator's wrapper of the 2D graphics control, with the dispatch
// methods it draws with. Either the wrapper of a control it creates itself (the edit dialog's),
// or a view of a window some host made: the host's own wrapper class is of no concern, the
// calls go to its window by dispatch identifier.
#pragma once

#include "platform/ole/dispatch_args.h"
#include "platform/ole/guid.h"
#include "platform/ui/afxwin.h"

class CVistral2D : public CWnd {
 public:
  CVistral2D() = default;
  // A view that calls control's window and owns nothing; control must outlive it.
  explicit CVistral2D(CWnd* control) : m_view(control) {}
  CVistral2D(const CVistral2D&) = delete;
  CVistral2D& operator=(const CVistral2D&) = delete;

  static CLSID GetClsid();
  // Creates the registered control as a child of parent.
  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // The window the calls go to.
  HWND ControlWindow() const { return m_view != nullptr ? m_view->m_hWnd : m_hWnd; }

  void DeleteDrawing();
  void DrawPolygonPtr(LONG nSize, double* x, double* y);
  void DrawTextWH(double x, double y, double w, double h, LPCTSTR str);
  void DrawDimensioningWH(double x1, double y1, double x2, double y2, double vx, double vy,
                          double tH, double lH, LPCTSTR str, short nDigits, BOOL bFullLines,
                          short iMoveText);
  void Redraw();
  void DrawArc(double mx, double my, double x1, double y1, double x2, double y2);
  void SetAttributes(LONG rgbColor, LONG penType, LONG brushType, BOOL bSelectable);
  void SilentRedraw();

 private:
  CWnd& Target() { return m_view != nullptr ? *m_view : *this; }

  CWnd* m_view = nullptr;
};
