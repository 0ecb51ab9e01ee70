// CVistral3DCtrl: OpenGL set-up and teardown, the context guard and the frame.
#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include "graph3d/DAttributes.h"
#include "graph3d/DText3D.h"
#include "graph3d/Drawable.h"
#include "graph3d/Vistral3DCtrl.h"

namespace {

// Shared by every control of the module, so that one control's frame never runs with another
// control's context made current in between.
struct ContextGuard {
  BOOL busy = FALSE;
  CVistral3DCtrl* owner = nullptr;
};

ContextGuard& TheGuard() {
  static ContextGuard guard;
  return guard;
}

const GLfloat kModelAmbient[] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat kLightDiffuse[] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat kLightSpecular[] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat kMaterialSpecular[] = {0.5f, 0.5f, 0.5f, 1.0f};
const GLfloat kStartLightPosition[] = {0.0f, 0.0f, 75.0f, 1.0f};
const COLORREF kTrackballOutline = 0x1E5082;
const float kClearScale = 0.00390625f;

PIXELFORMATDESCRIPTOR WindowPixelFormat() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 16;
  pfd.cDepthBits = 16;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

bool IsDepthlessText(CVistral3DCtrl::CDrawable* element) {
  return element->GetKind() == DRAWABLE_TEXT3D &&
         !static_cast<CDText3D*>(element)->m_bDepthTest;
}

}  // namespace

void CVistral3DCtrl::SetupDefaults() {
  m_BallController.SetOutlineColor(kTrackballOutline);
  m_fAspect = 1.0f;
  m_fFovSetting = 10.0f;
  m_nFontLists = 256;
  m_BitmapFontBase = 0;
  m_OutlineFontBase = 0;
  delete[] m_pGlyphMetrics;
  m_pGlyphMetrics = nullptr;
  m_FontName.Empty();
  m_BitmapFontName.Empty();
  m_BitmapFontHeight = 0;
  m_fOutlineTextHeight = 5.0f;
  m_DimSettings = DimensionSettings();
  m_BackgroundColor = 0xC0C0C0;
  m_bCoordAxis = TRUE;
  m_AxisCaptions[0] = "X";
  m_AxisCaptions[1] = "Y";
  m_AxisCaptions[2] = "Z";
  m_UCS = orvGeomMatrix3d();
  ClearSceneBox();
  ResetInput();
}

void CVistral3DCtrl::SetupOpenGL(CDC* pDC) {
  SetupDefaults();
  m_pDC = pDC;
  m_bNoSwap = 0;
  if (m_pDC == nullptr) return;

  PIXELFORMATDESCRIPTOR pfd = WindowPixelFormat();
  const int format = ChoosePixelFormat(m_pDC->m_hDC, &pfd);
  if (format == 0) return;
  // Without its format the DC can carry no context.
  if (!SetPixelFormat(m_pDC->m_hDC, format, &pfd)) return;
  m_hRC = wglCreateContext(m_pDC->m_hDC);
  if (MakeContextCurrent()) SetupGLState();
  ReleaseContext();
}

void CVistral3DCtrl::SetupGLState() {
  glEnable(GL_DEPTH_TEST);
  glClearColor(0.8f, 0.8f, 0.8f, 1.0f);
  glClearDepth(1.0);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(m_Projection.m_fov, m_fAspect, m_Projection.m_near, m_Projection.m_far);
  glTranslatef(m_Projection.m_transX, m_Projection.m_transY, m_Projection.m_transZ);
  glMatrixMode(GL_MODELVIEW);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glEnable(GL_LIGHTING);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kModelAmbient);
  for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
    glLightfv(light, GL_DIFFUSE, kLightDiffuse);
    glLightfv(light, GL_SPECULAR, kLightSpecular);
    glLightfv(light, GL_POSITION, kStartLightPosition);
    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    glLightf(light, GL_SPOT_EXPONENT, 1.0f);
    glEnable(light);
  }
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glMaterialfv(GL_FRONT, GL_SPECULAR, kMaterialSpecular);
  glMateriali(GL_FRONT, GL_SHININESS, 64);
}

// The lists die with the context; only their numbers are forgotten.
void CVistral3DCtrl::TeardownOpenGL() {
  if (MakeContextCurrent()) {
    m_BallController.ReleaseOutlineList(true);
    wglDeleteContext(m_hRC);
    ReleaseContext();
  }
  m_hRC = nullptr;
  m_BallController.ReleaseOutlineList(false);
  m_CompiledRuns.Forget();
  m_BitmapFontBase = 0;
  m_OutlineFontBase = 0;
  delete m_pDC;
  m_pDC = nullptr;
}

// Lists of a context another control holds are deleted at this control's next frame.
void CVistral3DCtrl::DeleteCompiledRuns() {
  if (m_CompiledRuns.GetRuns().empty()) {
    m_CompiledRuns.Clear();
    return;
  }
  const bool held = MakeContextCurrent() != 0;
  m_CompiledRuns.Clear();
  if (held) ReleaseContext();
}

int CVistral3DCtrl::MakeContextCurrent() {
  if (m_pDC == nullptr || m_hRC == nullptr) return 0;
  ContextGuard& guard = TheGuard();
  if (guard.busy) return guard.owner == this ? 1 : 0;
  // The same context on another DC (an export's bitmap) is not current for the window.
  if (wglGetCurrentContext() != m_hRC || wglGetCurrentDC() != m_pDC->m_hDC) {
    if (!wglMakeCurrent(m_pDC->m_hDC, m_hRC)) return 0;
  }
  guard.busy = TRUE;
  guard.owner = this;
  return 1;
}

void CVistral3DCtrl::ReleaseContext() {
  ContextGuard& guard = TheGuard();
  if (guard.busy && guard.owner == this) {
    guard.busy = FALSE;
    guard.owner = nullptr;
  }
}

void CVistral3DCtrl::SetBackgroundColor(LONG rgbColor) {
  m_BackgroundColor = static_cast<COLORREF>(rgbColor);
}

void CVistral3DCtrl::EnableCoordAxis(BOOL bEnabled, LPCTSTR strX, LPCTSTR strY, LPCTSTR strZ) {
  m_bCoordAxis = bEnabled;
  m_AxisCaptions[0] = strX;
  m_AxisCaptions[1] = strY;
  m_AxisCaptions[2] = strZ;
}

void CVistral3DCtrl::RenderScene(CDC*, const CRect& rect) {
  m_LastPaintRect = rect;
  if (!MakeContextCurrent()) return;
  const int width = rect.Width();
  const int height = rect.Height();
  // An empty rectangle has no aspect ratio and nothing to draw: the picture is the background.
  if (width == 0 || height == 0) {
    ClearToBackground();
    glFinish();
    ReleaseContext();
    return;
  }
  m_fAspect = static_cast<float>(width) / static_cast<float>(height);
  m_BallController.SetClientSize(static_cast<float>(width), static_cast<float>(height));
  ComputeProjection(&m_Projection, m_fFovSetting, m_SceneMin, m_SceneMax);

  glViewport(rect.left, rect.top, width, height);
  ClearToBackground();

  const CGLProjection& p = m_Projection;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(p.m_fov, m_fAspect, p.m_near, p.m_far);
  glTranslatef(p.m_transX, p.m_transY, p.m_transZ);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  const GLfloat light0[] = {-p.m_transX - p.m_transZ, -p.m_transY - p.m_transZ, -p.m_transZ, 1};
  const GLfloat light1[] = {p.m_transZ - p.m_transX, -p.m_transY - p.m_transZ, -p.m_transZ, 1};
  const GLfloat spot0[] = {-0.5f, -0.5f, -1.0f};
  const GLfloat spot1[] = {0.5f, -0.5f, -1.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, light0);
  glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spot0);
  glLightfv(GL_LIGHT1, GL_POSITION, light1);
  glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, spot1);

  const float cx = (m_SceneMin[0] + m_SceneMax[0]) / 2.0f;
  const float cy = (m_SceneMin[1] + m_SceneMax[1]) / 2.0f;
  const float cz = GetSceneCentreZ();
  glPushMatrix();
  glTranslatef(cx, cy, cz);
  m_BallController.MultRotation();
  glTranslatef(-cx, -cy, -cz);

  glPushMatrix();
  m_BallController.DrawOverlay();
  glPopMatrix();

  if (m_bCoordAxis) DrawCoordAxis();

  m_pFrameQuadric = gluNewQuadric();
  gluQuadricOrientation(m_pFrameQuadric, GLU_OUTSIDE);
  gluQuadricDrawStyle(m_pFrameQuadric, GLU_FILL);
  glColor3f(1.0f, 0.0f, 0.0f);
  DrawDisplayList();
  gluDeleteQuadric(m_pFrameQuadric);
  m_pFrameQuadric = nullptr;
  glPopMatrix();
  glFinish();
  glFlush();

  if (!m_bNoSwap) SwapBuffers(m_pDC->m_hDC);
  ReleaseContext();
}

void CVistral3DCtrl::ClearToBackground() {
  glClearColor(GetRValue(m_BackgroundColor) * kClearScale,
               GetGValue(m_BackgroundColor) * kClearScale,
               GetBValue(m_BackgroundColor) * kClearScale, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Opaque groups in pass 0, transparent ones in pass 1, and in pass 2 everything after an
// attributes element once more plus the texts drawn without depth test. The flag carries over
// from pass to pass, so elements before the first attributes follow the list's last one.
// A compiled run holds no attributes, so the flag that stands at its start stands for all of it.
// An export's context lives for one frame only: it draws every element itself.
void CVistral3DCtrl::DrawDisplayList() {
  const bool repeatFree = m_bCompiledRuns && m_pMemDC == nullptr;
  if (repeatFree && ++m_nFrames == 0) ++m_nFrames;
  m_nRepeatFreeFrame = repeatFree ? m_nFrames : 0;
  const bool replay = repeatFree && m_CompiledRuns.BeginFrame(this);
  const std::vector<CompiledRuns::Run> noRuns;
  const std::vector<CompiledRuns::Run>& runs = replay ? m_CompiledRuns.GetRuns() : noRuns;
  bool draw = false;
  m_pWalkAttributes = nullptr;
  for (m_nRenderPass = 0; m_nRenderPass < 3; ++m_nRenderPass) {
    size_t run = 0;
    for (int i = 0; i < m_DisplayList.GetSize(); ++i) {
      if (run < runs.size() && runs[run].first == i) {
        if (draw) m_CompiledRuns.Play(run, m_nRenderPass);
        i = runs[run++].end - 1;
        continue;
      }
      CDrawable* element = m_DisplayList[i];
      const bool attributes = element->GetKind() == DRAWABLE_ATTRIBUTES;
      if (attributes) {
        const int mode = static_cast<CDAttributes*>(element)->m_TransparencyMode;
        draw = m_nRenderPass == 0 ? mode == 0 : m_nRenderPass == 1 ? mode != 0 : true;
        if (draw) m_pWalkAttributes = static_cast<CDAttributes*>(element);
      }
      const bool depthless = IsDepthlessText(element);
      if ((draw && !depthless) || (m_nRenderPass == 2 && depthless)) element->Draw(this);
    }
  }
  m_nRenderPass = 0;
  m_nRepeatFreeFrame = 0;
  m_pWalkAttributes = nullptr;
}

// The triad sits at the lower right at camera depth, keeps its size on screen and turns with
// the scene; its captions face the viewer. It is drawn unlit: its lines carry no normals of their
// own, and the scaling by the model's size would leave whatever normal came last far too long,
// turning the triad white under the specular material.
void CVistral3DCtrl::DrawCoordAxis() {
  const CGLProjection& p = m_Projection;
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glPushMatrix();
  glLoadIdentity();
  const float s = p.m_radius / 1.3f * p.m_zoom;
  // The box centre, not the half extent: the camera looks at the centre wherever the box lies.
  glTranslatef(s * m_fAspect, -s, GetSceneCentreZ());
  glTranslatef(-p.m_transX, -p.m_transY, 0.0f);
  m_BallController.MultRotation();
  const float k = p.m_radius / 6.0f * p.m_zoom;
  glScalef(k, k, k);

  struct Arm {
    GLfloat color[3];
    GLfloat lines[6][3];
  };
  static const Arm arms[] = {
      {{1, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0.9f, 0.1f, 0}, {1, 0, 0}, {0.9f, -0.1f, 0}}},
      {{0, 1, 0}, {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0.1f, 0.9f, 0}, {0, 1, 0}, {-0.1f, 0.9f, 0}}},
      {{0, 0, 1}, {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0.1f, 0.9f}, {0, 0, 1}, {0, -0.1f, 0.9f}}},
  };
  glBegin(GL_LINES);
  for (const Arm& arm : arms) {
    glColor3fv(arm.color);
    for (const GLfloat* point : arm.lines) glVertex3fv(point);
  }
  glEnd();

  static const GLfloat tips[3][3] = {{1.2f, 0, 0}, {0, 1.2f, 0}, {0, 0, 1.2f}};
  for (int axis = 2; axis >= 0; --axis) {
    glPushMatrix();
    glColor3fv(arms[axis].color);
    glCullFace(GL_BACK);
    const float w = TextWidth(m_AxisCaptions[axis]);
    glTranslatef(tips[axis][0], tips[axis][1], tips[axis][2]);
    glScalef(0.3f, 0.3f, 0.3f);
    m_BallController.MultInverseRotation();
    const float t = -(w * 0.3f) * 0.5f;
    glTranslatef(t, t, t);
    DrawOutlineText(m_AxisCaptions[axis]);
    glCullFace(GL_FRONT);
    glPopMatrix();
  }
  glPopMatrix();
  glPopAttrib();
}

void CVistral3DCtrl::DrawSphere(float x, float y, float z, float radius) {
  if (m_pFrameQuadric == nullptr) return;
  glPushMatrix();
  glTranslatef(x, y, z);
  glCullFace(GL_BACK);
  gluSphere(m_pFrameQuadric, radius, 24, 24);
  glCullFace(GL_FRONT);
  glPopMatrix();
}
