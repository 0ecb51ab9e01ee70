#include "graph3d/CompiledRuns.h"

#include <GL/gl.h>

#include <algorithm>
#include <typeinfo>

#include "graph3d/DCylinder.h"
#include "graph3d/DPolyline.h"
#include "graph3d/DTriangle.h"
#include "graph3d/Drawable.h"
#include "graph3d/DrawnPlacement.h"
#include "platform/gl/wgl.h"

namespace {

bool g_compiling = false;

// These classes draw from their own fields, which no one changes once the element is in the
// list; the other kinds read fonts, settings or the view, which change from frame to frame.
// A class derived from one of them may draw otherwise, so only the classes themselves count.
bool IsCompilable(const CVistral3DCtrl::CDrawable* element) {
  const std::type_info& type = typeid(*element);
  return type == typeid(CDPolyline) || type == typeid(CDTriangle) || type == typeid(CDCylinder);
}

}  // namespace

// What a run's drawing depends on and leaves behind: the current values are what its vertices
// leave when they do not set them.
struct CompiledRuns::Drawing {
  struct Current {
    GLfloat color[4];
    GLfloat normal[3];
    GLboolean edgeFlag;
    GLboolean lighting;
    bool operator==(const Current& o) const {
      return std::equal(color, color + 4, o.color) && std::equal(normal, normal + 3, o.normal) &&
             edgeFlag == o.edgeFlag && lighting == o.lighting;
    }
  };

  static Current ReadCurrent() {
    Current c{};
    glGetFloatv(GL_CURRENT_COLOR, c.color);
    glGetFloatv(GL_CURRENT_NORMAL, c.normal);
    glGetBooleanv(GL_EDGE_FLAG, &c.edgeFlag);
    c.lighting = glIsEnabled(GL_LIGHTING);
    return c;
  }
  static void Restore(const Current& c) {
    glColor4fv(c.color);
    glNormal3fv(c.normal);
    glEdgeFlag(c.edgeFlag);
    if (c.lighting)
      glEnable(GL_LIGHTING);
    else
      glDisable(GL_LIGHTING);
  }

  bool drawn = false;
  DrawnPlacement placement{};
  Current before{};
  Current after{};
};

CompiledRuns::CompiledRuns() = default;
CompiledRuns::~CompiledRuns() = default;

bool CompiledRuns::IsCompiling() {
  return g_compiling;
}

bool CompiledRuns::BeginFrame(CVistral3DCtrl* control) {
  const HGLRC current = wglGetCurrentContext();
  if (current == nullptr) return false;
  if (!m_stale.empty() && current == m_staleContext) {
    for (unsigned list : m_stale) glDeleteLists(list, 1);
    m_stale.clear();
  }
  const CArray<CVistral3DCtrl::CDrawable*, CVistral3DCtrl::CDrawable*>& list =
      control->GetDisplayList();
  if (list.GetSize() < m_covered) Clear();
  if (m_context == nullptr) m_context = current;
  if (current != m_context) return false;
  for (int i = m_covered; i < list.GetSize();) {
    if (!IsCompilable(list[i])) {
      ++i;
      continue;
    }
    int end = i + 1;
    while (end < list.GetSize() && IsCompilable(list[end])) ++end;
    Compile(control, i, end);
    i = end;
  }
  m_covered = list.GetSize();
  m_drawn.assign(m_runs.size(), Drawing());
  return true;
}

// Pass 2 draws again what passes 0 and 1 drew; where that repeat changes no pixel, only the
// current values it would leave are set.
void CompiledRuns::Play(size_t i, int pass) {
  Drawing& drawing = m_drawn[i];
  if (pass == 2 && drawing.drawn && drawing.placement.depthTest &&
      drawing.placement.RepeatChangesNothing() && Drawing::ReadCurrent() == drawing.before &&
      DrawnPlacement::Read() == drawing.placement) {
    Drawing::Restore(drawing.after);
    return;
  }
  if (pass == 2) {
    glCallList(m_runs[i].list);
    return;
  }
  drawing.placement = DrawnPlacement::Read();
  drawing.before = Drawing::ReadCurrent();
  glCallList(m_runs[i].list);
  drawing.after = Drawing::ReadCurrent();
  drawing.drawn = true;
}

// A run that cannot be compiled whole is left to the walk, which draws its elements one by one
// and so meets a failing element where it always did.
void CompiledRuns::Compile(CVistral3DCtrl* control, int first, int end) {
  const GLuint list = glGenLists(1);
  if (list == 0) return;
  glNewList(list, GL_COMPILE);
  g_compiling = true;
  try {
    for (int i = first; i < end; ++i) control->GetDisplayList()[i]->Draw(control);
  } catch (...) {
    g_compiling = false;
    glEndList();
    glDeleteLists(list, 1);
    return;
  }
  g_compiling = false;
  glEndList();
  if (glGetError() == GL_OUT_OF_MEMORY) {
    glDeleteLists(list, 1);
    return;
  }
  m_runs.push_back(Run{first, end, list});
}

void CompiledRuns::Clear() {
  if (m_context != nullptr && wglGetCurrentContext() == m_context) {
    for (const Run& run : m_runs) glDeleteLists(run.list, 1);
  } else if (!m_runs.empty()) {
    // Lists of an older context are gone with it by now.
    if (m_staleContext != m_context) m_stale.clear();
    m_staleContext = m_context;
    for (const Run& run : m_runs) m_stale.push_back(run.list);
  }
  m_runs.clear();
  m_drawn.clear();
  m_covered = 0;
  m_context = nullptr;
}

void CompiledRuns::Forget() {
  m_runs.clear();
  m_drawn.clear();
  m_stale.clear();
  m_staleContext = nullptr;
  m_covered = 0;
  m_context = nullptr;
}
