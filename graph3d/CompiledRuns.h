// CompiledRuns: the display list's runs of elements that draw from their own data alone, compiled
// once into OpenGL display lists, which the frames then replay.
#pragma once

#include <vector>

#include "platform/base/types.h"

class CVistral3DCtrl;

class CompiledRuns {
 public:
  // Display-list positions first to end - 1, which hold no element of another kind.
  struct Run {
    int first = 0;
    int end = 0;
    unsigned list = 0;
  };

  CompiledRuns();
  ~CompiledRuns();
  CompiledRuns(const CompiledRuns&) = delete;
  CompiledRuns& operator=(const CompiledRuns&) = delete;

  // Whether a run is being compiled now. A display list splits a quad along the diagonal from
  // its second to its fourth corner, while drawing at once splits it from the first to the
  // third; so a quad drawn into a run goes as the two triangles kQuadAsTriangles, and a replayed
  // frame shows what a drawn one does, to the pixel.
  static bool IsCompiling();
  static constexpr int kQuadAsTriangles[6] = {0, 1, 2, 0, 2, 3};

  // At the start of a frame: compiles the runs among the elements added since the last frame, in
  // the current context. False when that is not the context the runs belong to: the walk then
  // draws every element itself.
  bool BeginFrame(CVistral3DCtrl* control);
  // In display-list order.
  const std::vector<Run>& GetRuns() const { return m_runs; }
  // Draws run i in the frame's pass.
  void Play(size_t i, int pass);
  // Starts over: deletes the lists now when their context is current, otherwise at the next
  // frame in that context.
  void Clear();
  // Starts over once the lists' context is gone, and the lists with it.
  void Forget();

 private:
  struct Drawing;

  void Compile(CVistral3DCtrl* control, int first, int end);

  HGLRC m_context = nullptr;
  // Lists still to delete, of the context m_context was before the last Clear.
  std::vector<unsigned> m_stale;
  HGLRC m_staleContext = nullptr;
  // The elements before this position are compiled or drawn by the walk.
  int m_covered = 0;
  std::vector<Run> m_runs;
  // Per run, how the frame under way drew it in pass 0 or 1.
  std::vector<Drawing> m_drawn;
};
