// Rendering the 3D control offscreen: a control whose window DC is a memory DC over a bitmap,
// probes that capture the frame's matrices, and pixel helpers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graph3d/Drawable.h"
#include "graph3d/Vistral3DCtrl.h"

// A bitmap DC handed to SetupOpenGL, which owns the DC from then on; the bitmap outlives it.
class BitmapWindow {
 public:
  BitmapWindow(int width, int height);
  ~BitmapWindow();
  BitmapWindow(const BitmapWindow&) = delete;
  BitmapWindow& operator=(const BitmapWindow&) = delete;

  // A fresh DC over the bitmap for the control to own.
  CDC* TakeDC();
  CRect Rect() const { return CRect(0, 0, m_width, m_height); }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Reads the bitmap as it is now; Pixel answers from the latest capture.
  void Capture();
  COLORREF Pixel(int x, int y) const;
  void Fill(COLORREF color);
  bool SavePng(const char* name) const;

 private:
  int m_width;
  int m_height;
  HBITMAP m_bitmap = nullptr;
  HDC m_lent = nullptr;
  std::vector<uint32_t> m_pixels;
};

// A control set up on a bitmap window, with the view turned to look down -z (x right, y up).
struct GlScene {
  explicit GlScene(int width = 200, int height = 150, CVistral3DCtrl* control = nullptr);
  ~GlScene();
  void Paint() {
    ctrl->RenderScene(ctrl->GetRenderDC(), window.Rect());
    window.Capture();
  }

  BitmapWindow window;
  CVistral3DCtrl* ctrl;
};

// Captures the matrices and viewport of the frame where it is drawn, and the current colour and
// normal.
class FrameProbe : public CVistral3DCtrl::CDrawable {
 public:
  void Draw(CVistral3DCtrl*) override;
  // Window pixel (top-down rows) of a world point, as drawn in the probe's frame.
  CPoint Project(float x, float y, float z) const;

  double modelview[16] = {};
  double projection[16] = {};
  int viewport[4] = {};
  float color[4] = {};
  float normal[3] = {};
  bool blend = false;
  int draws = 0;
};

// Adds a face polyline: the points, then the normal.
CDPolyline* AddFace(CVistral3DCtrl& ctrl, const std::vector<float>& points,
                    const std::vector<float>& normal, bool backFace = false);
// Adds black attributes and a line along the lower and right edges of the square -size..size,
// so that the scene has a known extent.
void AddFrameBox(CVistral3DCtrl& ctrl, float size);

// The models the triad is checked beside: a square outline of half size size in z = 0 under
// black attributes, reflective or not; small ones scale the triad down.
struct TriadModel {
  float size;
  BOOL reflective;
};
extern const TriadModel kTriadModels[5];
// Sets the view from above at an angle, so that all three arms show, and adds the model.
void AddTriadModel(CVistral3DCtrl& ctrl, const TriadModel& model);

bool Reddish(COLORREF c);
bool Greenish(COLORREF c);
bool Bluish(COLORREF c);
// Every channel above 230.
bool Whitish(COLORREF c);
// Pixels in the rectangle for which the test holds.
int CountPixels(const BitmapWindow& window, const CRect& rect,
                const std::function<bool(COLORREF)>& test);
// Whether any pixel within radius of p passes.
bool Near(const BitmapWindow& window, CPoint p, int radius,
          const std::function<bool(COLORREF)>& test);
