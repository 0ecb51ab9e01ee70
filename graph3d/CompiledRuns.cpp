#include "graph3d/CompiledRuns.h"

#include <GL/gl.h>

#include <algorithm>
#include <typeinfo>

#include "graph3d/DCylinder.h"
#include "graph3d/DPolyline.h"
#include "graph3d/DTriangle.h"
#include "graph3d/Drawable.h"
#include "graph3d/DrawnPlacement.h"
#include "graph3d/GLBuffers.h"
#include "platform/gl/wgl.h"

namespace {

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

bool CompiledRuns::BeginFrame(CVistral3DCtrl* control) {
  const HGLRC current = wglGetCurrentContext();
  if (current == nullptr || !gl_buffers::Available()) return false;
  if (!m_stale.empty() && current == m_staleContext) {
    for (unsigned buffer : m_stale) gl_buffers::Delete(buffer);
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
  const Run& run = m_runs[i];
  if (pass == 2) {
    run_drawing::Play(run.drawing, run.buffer);
    return;
  }
  drawing.placement = DrawnPlacement::Read();
  drawing.before = Drawing::ReadCurrent();
  run_drawing::Play(run.drawing, run.buffer);
  drawing.after = Drawing::ReadCurrent();
  drawing.drawn = true;
}

// A run that cannot be recorded whole is left to the walk, which draws its elements one by one
// and so meets a failing element where it always did.
void CompiledRuns::Compile(CVistral3DCtrl* control, int first, int end) {
  Run run{first, end, 0, {}};
  run_drawing::Recording& r = run.drawing;
  {
    run_drawing::Recorder recorder(r);
    try {
      for (int i = first; i < end; ++i) control->GetDisplayList()[i]->Draw(control);
    } catch (...) {
      r.failed = true;
    }
  }
  if (r.failed) return;
  run.buffer = gl_buffers::Create({{r.points.data(), r.points.size() * sizeof(GLfloat)},
                                   {r.normals.data(), r.normals.size() * sizeof(GLfloat)},
                                   {r.colours.data(), r.colours.size() * sizeof(GLfloat)}});
  if (run.buffer == 0) return;
  r.points = {};
  r.normals = {};
  r.colours = {};
  m_runs.push_back(std::move(run));
}

void CompiledRuns::Clear() {
  if (m_context != nullptr && wglGetCurrentContext() == m_context) {
    for (const Run& run : m_runs) gl_buffers::Delete(run.buffer);
  } else if (!m_runs.empty()) {
    // Buffers of an older context are gone with it by now.
    if (m_staleContext != m_context) m_stale.clear();
    m_staleContext = m_context;
    for (const Run& run : m_runs) m_stale.push_back(run.buffer);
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
