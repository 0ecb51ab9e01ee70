/*
 * Renders the 3D control into an offscreen bitmap and reads the picture back. BitmapWindow makes a
 * 32-bit bitmap, lends a memory DC over it for the control's GL setup, and copies its pixels into
 * a top-down buffer on Capture, which Pixel then answers from. GlScene sets up OpenGL on that DC
 * when it is built and tears it down before deleting the control. FrameProbe, drawn as one of the
 * scene's drawables, records that frame's GL state, so Project can map world points to the same
 * top-down pixels. The free functions add faces and models to a control, and classify or count
 * pixel colours.
 */
#include "tests/graph3d/gl_scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "graph3d/DPolyline.h"
#include "platform/gdi/surface.h"

BitmapWindow::BitmapWindow(int width, int height) : m_width(width), m_height(height) {
  m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
}

BitmapWindow::~BitmapWindow() { DeleteObject(m_bitmap); }

CDC* BitmapWindow::TakeDC() {
  CDC* dc = new CDC;
  dc->CreateCompatibleDC(nullptr);
  dc->SelectObject(m_bitmap);
  // The handle is kept so Fill can draw through the DC that now holds the bitmap.
  m_lent = dc->m_hDC;
  return dc;
}

void BitmapWindow::Capture() {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = m_width;
  // A negative height makes GetDIBits write the rows top-down, so m_pixels[y * width + x] is row y
  // counted from the top, as Pixel expects.
  info.bmiHeader.biHeight = -m_height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  m_pixels.assign(static_cast<size_t>(m_width) * m_height, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, m_bitmap, 0, m_height, m_pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
}

COLORREF BitmapWindow::Pixel(int x, int y) const {
  // Coordinates outside the bitmap, or a call before any Capture, give CLR_INVALID.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixels.empty()) return CLR_INVALID;
  const uint32_t bgr = m_pixels[static_cast<size_t>(y) * m_width + x];
  // The DIB word holds blue in the low byte and red in bits 16..23, so 0x00FF0000 becomes RGB(255,
  // 0, 0).
  return RGB((bgr >> 16) & 255, (bgr >> 8) & 255, bgr & 255);
}

// A bitmap selected into the control's DC can be drawn on through that DC only.
void BitmapWindow::Fill(COLORREF color) {
  // The lent DC is used only while it still is a memory DC. Otherwise a temporary DC selects the
  // bitmap and restores the previous object before it is deleted.
  const bool lent = m_lent != nullptr && GetObjectType(m_lent) == OBJ_MEMDC;
  HDC dc = lent ? m_lent : CreateCompatibleDC(nullptr);
  HGDIOBJ saved = lent ? nullptr : SelectObject(dc, m_bitmap);
  HBRUSH brush = CreateSolidBrush(color);
  const RECT all{0, 0, m_width, m_height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  if (!lent) {
    SelectObject(dc, saved);
    DeleteDC(dc);
  }
  // Re-reads the pixels so that Pixel reports the fill.
  Capture();
}

bool BitmapWindow::SavePng(const char* name) const { return GdiSaveBitmapAsPng(m_bitmap, name); }

GlScene::GlScene(int width, int height, CVistral3DCtrl* control)
    : window(width, height), ctrl(control != nullptr ? control : new CVistral3DCtrl) {
  ctrl->SetupOpenGL(window.TakeDC());
  ctrl->GetBallController().SetRotation(quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

GlScene::~GlScene() {
  // OpenGL is torn down while the control still exists; only then is the control deleted.
  ctrl->TeardownOpenGL();
  delete ctrl;
}

// Each query reads the state in force when the control calls this drawable, so the matrices are
// the ones this frame draws with. draws counts the calls.
void FrameProbe::Draw(CVistral3DCtrl*) {
  glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetFloatv(GL_CURRENT_COLOR, color);
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  blend = glIsEnabled(GL_BLEND);
  ++draws;
}

CPoint FrameProbe::Project(float x, float y, float z) const {
  double wx, wy, wz;
  gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
  // gluProject counts y up from the viewport's bottom; the row is flipped to count from the top.
  // With a viewport 200 high, wy = 0 gives row 199. Both coordinates are truncated.
  return CPoint(static_cast<int>(wx), viewport[3] - 1 - static_cast<int>(wy));
}

CDPolyline* AddFace(CVistral3DCtrl& ctrl, const std::vector<float>& points,
                    const std::vector<float>& normal, bool backFace) {
  CDPolyline* face = new CDPolyline;
  // The normal's three floats follow the corners in the same array, but the contour size counts
  // only the corners. For example, 12 corner floats and a normal make 15 floats and a contour of
  // 4.
  for (float v : points) face->m_Points.Add(v);
  for (float v : normal) face->m_Points.Add(v);
  face->m_bFace = TRUE;
  face->m_bBackFace = backFace;
  face->m_nContours = 1;
  face->m_ContourSizes.Add(static_cast<long>(points.size() / 3));
  ctrl.AddDrawable(face);
  ctrl.ExtendSceneBox(face);
  return face;
}

void AddFrameBox(CVistral3DCtrl& ctrl, float size) {
  ctrl.SetAttributes(RGB(0, 0, 0), FALSE, "", 0, 0.0f);
  float corners[9] = {-size, -size, 0, size, -size, 0, size, size, 0};
  ctrl.DrawPolylinePtr(3, corners);
}

const TriadModel kTriadModels[5] = {{0.4f, TRUE}, {2, TRUE}, {5, TRUE}, {2, FALSE}, {50, TRUE}};

void AddTriadModel(CVistral3DCtrl& ctrl, const TriadModel& model) {
  ctrl.ResetView(2, TRUE, FALSE);
  const float s = model.size;
  // The first corner is repeated as the fifth, so the five-point polyline closes the square.
  float square[15] = {-s, -s, 0, s, -s, 0, s, s, 0, -s, s, 0, -s, -s, 0};
  ctrl.SetAttributes(RGB(0, 0, 0), model.reflective, "Arial", 14, 0.0f);
  ctrl.DrawPolylinePtr(5, square);
}

bool Reddish(COLORREF c) {
  // Red must be above 90 and more than 40 above each other channel. RGB(220, 40, 40) passes; the
  // grey RGB(191, 191, 191) fails.
  return GetRValue(c) > 90 && GetGValue(c) + 40 < GetRValue(c) && GetBValue(c) + 40 < GetRValue(c);
}
bool Greenish(COLORREF c) {
  return GetGValue(c) > 90 && GetRValue(c) + 40 < GetGValue(c) && GetBValue(c) + 40 < GetGValue(c);
}
bool Bluish(COLORREF c) {
  return GetBValue(c) > 90 && GetRValue(c) + 40 < GetBValue(c) && GetGValue(c) + 40 < GetBValue(c);
}
bool Whitish(COLORREF c) {
  return GetRValue(c) > 230 && GetGValue(c) > 230 && GetBValue(c) > 230;
}

int CountPixels(const BitmapWindow& window, const CRect& rect,
                const std::function<bool(COLORREF)>& test) {
  int count = 0;
  // Both loops are clipped to the window, so only pixels inside the bitmap count. The rectangle's
  // right and bottom edges are exclusive.
  for (int y = std::max<LONG>(0, rect.top); y < std::min<LONG>(window.Height(), rect.bottom); ++y)
    for (int x = std::max<LONG>(0, rect.left); x < std::min<LONG>(window.Width(), rect.right); ++x)
      count += test(window.Pixel(x, y)) ? 1 : 0;
  return count;
}

bool Near(const BitmapWindow& window, CPoint p, int radius,
          const std::function<bool(COLORREF)>& test) {
  // A square of side 2 * radius + 1 centred on p; a radius of 0 tests p alone.
  return CountPixels(window, CRect(p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1),
                     test) > 0;
}
